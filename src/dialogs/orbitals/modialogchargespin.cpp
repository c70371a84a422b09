// The orbital editor's charge and spin row: it edits the orbitals when the
// molecule has them, else the molecule's calculation setup.

#include "dialogs/orbitals/modialog.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/moview.h"
#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QStackedWidget>

#include <limits>

// Reverses ShowMultiplicity: index 2 reads as 5 on the odd page and as 6 on the even one. It
// relies on m_spinParity matching the visible page.
int CMODialog::ShownMultiplicity() const
{
    return m_spinParity == 0 ? 2 * m_oddSpin->currentIndex() + 1 : 2 * m_evenSpin->currentIndex() + 2;
}

// The parity of the number picks the page: 4 goes to the even list at (4 - 2) / 2 = 1, Quartet. A
// value below 1 resets both lists to their first entry and keeps the current page.
void CMODialog::ShowMultiplicity(int multiplicity)
{
    // Read before the page changes, because hiding the focused list moves the focus away and
    // keyboard users would lose their place.
    const bool hadFocus = m_spinStack->currentWidget() && m_spinStack->currentWidget()->hasFocus();
    if (multiplicity < 1) {
        m_oddSpin->setCurrentIndex(0);
        m_evenSpin->setCurrentIndex(0);
    } else if (multiplicity % 2 == 1) {
        m_oddSpin->setCurrentIndex((multiplicity - 1) / 2);
        m_spinParity = 0;
    } else {
        m_evenSpin->setCurrentIndex((multiplicity - 2) / 2);
        m_spinParity = 1;
    }
    m_spinStack->setCurrentIndex(m_spinParity);
    if (hadFocus)
        m_spinStack->currentWidget()->setFocus();
}

void CMODialog::UpdateSpin()
{
    const CMOData* data = MOData();
    const int multiplicity = data ? data->Multiplicity() : 0;
    if (multiplicity > 0)
        ShowMultiplicity(multiplicity);
    else
        UpdateChargeSpinFromSetup();
}

// Does nothing when there are orbitals, since the row then shows their electrons and the setup
// must not overwrite it. ApplyChargeSpinToSetup has the same guard for the other direction.
void CMODialog::UpdateChargeSpinFromSetup()
{
    if (!m_Molecule || HasMOs())
        return;
    const CDuvarDialogData* setup = m_Molecule->GetDuvarDialogData();
    m_chargeField->setText(QString::number(setup->Charge()));
    ShowMultiplicity(setup->Multiplicity());
}

void CMODialog::ApplyChargeSpinToSetup()
{
    if (!m_Molecule || HasMOs())
        return;
    bool ok = false;
    int charge = m_chargeField->text().toInt(&ok);
    if (!ok)
        charge = 0;
    m_Molecule->GetDuvarDialogData()->SetChargeAndMultiplicity(charge, ShownMultiplicity());
}

void CMODialog::ChargeSlot()
{
    const int charge = m_chargeField->validText().toInt();
    if (CMOData* data = MOData()) {
        // Counted wide: a charge near the integer limit must not wrap round
        // to a count the orbitals could take.
        const long long electrons = static_cast<long long>(NuclearCharge()) - charge;
        if (electrons >= 0 && electrons <= std::numeric_limits<int>::max())
            data->SetElectronCount(int(electrons), true);
        if (m_Molecule)
            m_Molecule->GetDuvarDialogData()->Refresh(true, false);
        UpdateAll(true);
    } else {
        ApplyChargeSpinToSetup();
        // Read back from the setup, so that the row shows the values it now holds.
        UpdateSpin();
    }
}

void CMODialog::SpinSlot()
{
    CMOData* data = MOData();
    if (!data) {
        ApplyChargeSpinToSetup();
        return;
    }
    data->SetMultiplicity(ShownMultiplicity());
    if (m_Molecule)
        m_Molecule->GetDuvarDialogData()->Refresh(true, false);
    UpdateAll(true);
}

void CMODialog::ViewMOs_OccChangedSlot(bool rebuild)
{
    const CMOData* data = MOData();
    if (!data)
        return;
    // The reverse of ChargeSlot: nuclear charge 10 with 9 electrons shows as charge 1.
    m_chargeField->setText(QString::number(NuclearCharge() - data->ElectronCount(true)));
    UpdateSpin();
    SurfaceMOs_AddTypeSlot();
    UpdatePermTypes();
    UpdatePermList();
    if (rebuild)
        m_diagram->Rebuild();
}

void CMODialog::ViewMOs_SelectedChangedSlot(bool rebuild)
{
    // When the last highlight goes, a type that depended on it falls back to HomoType; any other
    // choice of the user is kept.
    if (MOData()) {
        // Selected orbitals are what the user means to look at next.
        if (HasHighlightedOrbitals())
            SetAddType(HighlightedType);
        else if (m_addType->currentIndex() == HighlightedType)
            SetAddType(HomoType);
    }
    SurfaceMOs_AddTypeSlot();
    UpdatePermList();
    if (rebuild)
        m_diagram->Rebuild();
}
