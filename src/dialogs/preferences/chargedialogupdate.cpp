/*
 * Brings the charge dialog's controls and its charge data into line with the results of the
 * molecule it is given. SetMolecule is the entry: it stores the molecule and, on a built dialog,
 * refreshes the kinds, the range and the dipole fields. The Has... queries check the pointers on
 * the way to the results, and the other methods rely on them before dereferencing. Display
 * switches that the molecule cannot support are turned off, remembered in member flags and turned
 * on again when a later molecule supports them.
 */
#include "dialogs/preferences/chargedialog.h"

#include "dialogs/preferences/chargedata.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include <cmath>

namespace {

// A kind's number is at once its list entry, its case in KindPresent and the argument to Charge in
// UpdateRange, so the three have to keep the same order.
const int KindsListed = 6; // Mulliken, APT, ESP, NBO, AIM, MM

bool KindPresent(const CResultData* result, int kind)
{
    if (!result)
        return false;
    switch (kind) {
    case 0:
        return result->hasMullikenCharges;
    case 1:
        return result->hasAPTCharges;
    case 2:
        return result->hasESPCharges;
    case 3:
        return result->hasNBOCharges;
    case 4:
        return result->hasAIMCharges;
    case 5:
        return result->hasMMCharges;
    default:
        return false;
    }
}

} // namespace

CMolecule* CChargeDialog::Molecule() const
{
    return m_Molecule.data();
}

CChargeData* CChargeDialog::ChargeData() const
{
    return m_ChargeData.data();
}

bool CChargeDialog::HasChargeResults() const
{
    const CMolecule* molecule = m_Molecule.data();
    return molecule && molecule->ResultData() && molecule->ResultData()->HasCharges();
}

bool CChargeDialog::HasDipoleMoment() const
{
    const CMolecule* molecule = m_Molecule.data();
    return molecule && molecule->ResultData() && molecule->ResultData()->HasDipoleMoment();
}

bool CChargeDialog::HasDipoleVector() const
{
    return HasDipoleMoment() && m_Molecule->ResultData()->HasDipoleVector();
}

void CChargeDialog::UpdateChargeKinds()
{
    const CResultData* result = HasChargeResults() ? m_Molecule->ResultData() : nullptr;
    // The choice starts afresh for each molecule: Mulliken when present,
    // else the first present kind, unless the kind remembered before is
    // available again.
    const int previous = m_ChargeKind;
    int chosen = NoChargeKind;
    for (int kind = 0; kind < KindsListed; ++kind) {
        const bool present = KindPresent(result, kind);
        m_KindList->setSelectable(kind, present);
        // With only APT (1) and NBO (3) present, 1 is chosen and 3 leaves it alone. Mulliken is
        // tested first, so no later kind displaces it.
        if (present && (kind == 0 || chosen == NoChargeKind))
            chosen = kind;
    }
    // Reads the selectable flags that the loop has just set, so it has to follow the loop.
    if (previous != NoChargeKind && m_KindList->isSelectable(previous))
        chosen = previous;
    m_ChargeKind = chosen;
    CChargeData* data = m_ChargeData.data();
    // A kind already held in the data wins over m_ChargeKind as long as it can be selected;
    // without results it is left as it was.
    if (result
        && (data->chargeKind < 0 || data->chargeKind >= KindsListed || !m_KindList->isSelectable(data->chargeKind)))
        data->chargeKind = m_ChargeKind;
    // A kind of 7 (none available) shows no entry.
    m_KindList->setCurrentIndex(data->chargeKind >= 0 && data->chargeKind < KindsListed ? data->chargeKind : -1);
}

void CChargeDialog::UpdateRange()
{
    CChargeData* data = m_ChargeData.data();
    const CAtomList* atoms = m_Molecule ? m_Molecule->GetAtomList() : nullptr;
    const bool hasCharges = HasChargeResults() && atoms && atoms->Count() > 0;
    for (QWidget* control : std::initializer_list<QWidget*>{m_LowerField, m_UpperField, m_KindList, m_ShowNumbers,
                                                             m_ShowColors, m_Symmetric, m_FixedRange})
        control->setEnabled(hasCharges);

    const int kind = m_KindList->currentIndex();
    // The tick counts even if the box was disabled just above, so the fixed limits apply without
    // charges too.
    if (m_FixedRange->isChecked()) {
        data->rangeLow = data->settings.lowerLimit;
        data->rangeHigh = data->settings.upperLimit;
    } else if (kind >= 0 && kind < KindsListed && hasCharges) {
        // Atoms without a charge of the kind take no part: their unset
        // marker would stretch the range to infinity. Without any charge of
        // the kind the range stays.
        double low = HUGE_VAL;
        double high = -HUGE_VAL;
        for (int i = 0; i < atoms->Count(); ++i) {
            const double charge = atoms->AtomAt(i)->GetMMData().Charge(kind);
            if (charge == HUGE_VAL)
                continue;
            low = std::min(low, charge);
            high = std::max(high, charge);
        }
        // If no charge was found, low is still HUGE_VAL and high -HUGE_VAL, so the test fails and
        // the old range survives.
        if (low <= high) {
            // Keeps the range from collapsing to a point: charges that are all 0.5 give 0.499 to
            // 0.501.
            if (std::fabs(high - low) < 0.002) {
                high += 0.001;
                low -= 0.001;
            }
            data->rangeLow = low;
            data->rangeHigh = high;
        }
    }
    if (m_Symmetric->isChecked())
        forceSymmChargeRangeSlot();
    ShowRange();
}

void CChargeDialog::UpdateDipole()
{
    const QString none = QStringLiteral("NA");
    const bool moment = HasDipoleMoment();
    const bool vector = HasDipoleVector();
    // Null without a moment. A vector implies a moment, so neither conditional below dereferences
    // the null.
    const CResultData* result = moment ? m_Molecule->ResultData() : nullptr;
    m_Magnitude->setText(moment ? QString::asprintf("%12.4lf", result->dipoleMagnitude) : none);
    for (int i = 0; i < 3; ++i)
        m_Components[i]->setText(vector ? QString::asprintf("%12.4lf", result->dipole[size_t(i)]) : none);
    m_ShowVector->setEnabled(vector);
    m_Scale->setEnabled(vector);
    m_OriginList->setEnabled(vector);
    UpdateScaleLabel();
}

void CChargeDialog::SetMolecule(CMolecule* molecule, bool adjustVisibility)
{
    m_Molecule = molecule;
    if (!m_Built) {
        BuildControls();
    } else {
        // The kinds come before the range, because UpdateRange reads the current entry of the kind
        // list.
        UpdateChargeKinds();
        UpdateRange();
        UpdateDipole();
    }
    CChargeData* data = m_ChargeData.data();
    ChargeSettings& s = data->settings;
    const bool hasCharges = HasChargeResults();
    // Only a switch that was on is remembered, so one that was off stays off when charges return.
    if (!hasCharges) {
        if (s.showNumbers) {
            s.showNumbers = false;
            data->NotifyChanged();
            m_NumbersRemembered = true;
        }
        if (s.showColors) {
            s.showColors = false;
            data->NotifyChanged();
            m_ColorsRemembered = true;
        }
    }
    const bool hasDipole = HasDipoleMoment();
    const bool hasVector = HasDipoleVector();
    if (!hasVector && s.showDipole) {
        s.showDipole = false;
        data->NotifyChanged();
        m_DipoleRemembered = true;
    }
    if (adjustVisibility) {
        const bool modified = molecule && molecule->IsModified();
        if ((!(hasCharges || hasDipole) || modified)) {
            // Only a dialog that was visible is marked, so this call does not mark one that was
            // already closed.
            if (isVisible()) {
                hide();
                m_AutoHidden = true;
            }
        } else if (m_AutoHidden) {
            show();
        }
    }
    if (hasCharges) {
        if (m_NumbersRemembered) {
            s.showNumbers = true;
            data->NotifyChanged();
            m_NumbersRemembered = false;
        }
        if (m_ColorsRemembered) {
            s.showColors = true;
            data->NotifyChanged();
            m_ColorsRemembered = false;
        }
    }
    if (hasVector && m_DipoleRemembered) {
        s.showDipole = true;
        data->NotifyChanged();
        m_DipoleRemembered = false;
    }
    // Follows the switching off and the restoring above, so the box shows the final state.
    m_ShowVector->setChecked(s.showDipole);
    setMaximumHeight(sizeHint().height());
}
