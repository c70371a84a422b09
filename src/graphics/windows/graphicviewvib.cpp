// The window's vibration display: opened for a result record with vibrations
// or one that still needs the frequency utility (for any other record an open
// display is only bound again), bound to the window's molecule, and counted
// as showing results while it draws a mode.

#include "graphics/windows/graphicview.h"

#include "dialogs/plots/vibdialog.h"
#include "dialogs/plots/viewvibdata.h"
#include "graphics/view/glviewwidget.h"
#include "io/results/resultdata.h"
#include "rbuilder/molecule/molecule.h"

CVibDialog* CGraphicView::VibDialog() const
{
    return qobject_cast<CVibDialog*>(m_ToolWindows[VibrationWindow].data());
}

void CGraphicView::ShowVibDialog()
{
    CMolecule* molecule = m_Molecule.data();
    const CResultData* result = molecule ? molecule->ResultData() : nullptr;
    if (!result || !(result->HasVibrations() || result->NeedsVibScan())) {
        // The record's sets may be gone (a frequency run whose output could
        // not be read frees them): a dialog still open must not keep one.
        if (CVibDialog* dialog = VibDialog())
            dialog->SetMolecule(molecule, true);
        return;
    }
    OpenToolWindow(
        VibrationWindow, "vib_dialog",
        [this](QWidget* parent) { return new CVibDialog(this, parent, "vib_dialog"); },
        [molecule](QWidget* window) { static_cast<CVibDialog*>(window)->SetMolecule(molecule, false); }, false);
}

void CGraphicView::FollowVibDialog()
{
    if (CVibDialog* dialog = VibDialog())
        dialog->SetMolecule(m_Molecule.data(), true);
}

void CGraphicView::VibMoleculeUpdatedSlot()
{
    CVibDialog* dialog = VibDialog();
    if (dialog && dialog->isVisible())
        dialog->SetMolecule(m_Molecule.data(), true);
}

bool CGraphicView::VibrationShowing() const
{
    const CGLViewWidget* view = CurrentGLView();
    if (!VibDialog() || !m_ViewVibData || !m_ViewVibData->m_active || !view)
        return false;
    return (m_ViewVibData->m_showDisplacementVectors && view->DisplacementVectors())
           || (m_ViewVibData->m_showDipoleDerivativeVector && view->DipoleDerivativeVector())
           || view->IsDynamicOn();
}
