/*
 * Opens the charge dialog for the window's molecule, but only if its result record has charges or
 * a dipole moment; with no molecule, no record or neither quantity, the request ends without a
 * window.
 */
#include "graphics/windows/graphicview.h"

#include "dialogs/preferences/chargedialog.h"
#include "io/results/resultdata.h"
#include "rbuilder/molecule/molecule.h"

void CGraphicView::ShowChargeDialog()
{
    CMolecule* molecule = m_Molecule.data();
    const CResultData* result = molecule ? molecule->ResultData() : nullptr;
    if (!result || !(result->HasCharges() || result->HasDipoleMoment()))
        return;
    OpenToolWindow(
        ChargeWindow, "charge_dialog",
        [this](QWidget* parent) {
            return new CChargeDialog(this, parent, "charge_dialog", CChargeDialog::DefaultFlags());
        },
        [molecule](QWidget* window) { static_cast<CChargeDialog*>(window)->SetMolecule(molecule, false); });
}
