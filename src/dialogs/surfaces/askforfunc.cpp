// The function chooser's kinds, results and cube arithmetic.

#include "dialogs/surfaces/askforfunc.h"

#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>

namespace {

// KindFuncSlot hands these values to the stacked widget as indexes, so they must match the order
// in which the pages are added to it.
enum Page { OrbitalPage = 0, DensityPage = 1, FieldPage = 2, ShieldingPage = 3, CubePage = 4 };

} // namespace

void CAskForFunc::SetResultInfo(int engineKind, int alphaOccupied, int betaOccupied, int orbitalCount,
                                int orbitalFlags, int densityBits, int spinDensityBits, int secondEngineSpin,
                                bool multipleOrbitals, bool propertyDensities, int atomCount)
{
    m_EngineKind = engineKind;
    m_AlphaOccupied = alphaOccupied;
    m_BetaOccupied = betaOccupied;
    m_OrbitalCount = orbitalCount;
    m_OrbitalFlags = orbitalFlags;
    m_DensityBits = densityBits;
    m_SpinDensityBits = spinDensityBits;
    m_SecondEngineSpin = secondEngineSpin;
    m_MultipleOrbitals = multipleOrbitals;
    m_PropertyDensities = propertyDensities;
    m_AtomCount = atomCount;
    // Works from the members, so all of them must be set by now; the checks that follow depend on
    // the selectable kinds and the atom count it leaves behind.
    ApplyResultInfo();
    // An atom kept from a larger molecule would name one this one lacks.
    ShieldingAtomSlot();
    // The kind stays unless the new results no longer support it.
    UpdateCubeKinds();
    // The text changed validity through new results and not through typing, so an invalid one is
    // replaced without a warning box.
    CheckOrbitalText(false);
    OrbitalTypeSlot();
}

void CAskForFunc::SetCubeList(const QStringList& names)
{
    m_CubeNames = names;
    // Both combos get the same list in the same order, so an index from either one is a position
    // in names.
    m_Cube1Combo->setStringList(names);
    m_Cube2Combo->setStringList(names);
    UpdateCubeKinds();
}

void CAskForFunc::UpdateCubeKinds()
{
    if (m_CubeArithmetic) {
        for (int kind = SubtractCubes; kind <= SquareCube; ++kind)
            m_TypeCombo->setSelectable(kind, KindSelectable(kind));
    }
    // When the current kind has lost its support, the first selectable one in combo order takes
    // over; if none is selectable, the current kind stays.
    if (!m_TypeCombo->isSelectable(m_TypeCombo->currentIndex())) {
        for (int kind = 0; kind < m_TypeCombo->count(); ++kind) {
            if (m_TypeCombo->isSelectable(kind)) {
                m_TypeCombo->setCurrentIndex(kind);
                break;
            }
        }
    }
    const int cubes = m_CubeNames.size();
    const int first = m_Cube1Combo->currentIndex();
    // Keeps the two operands from starting on the same cube by moving the second to the next
    // entry, with wrap-around: of 3 cubes, first 0 gives second 1, and first 2 gives second 0.
    if (cubes >= 2 && first == m_Cube2Combo->currentIndex())
        m_Cube2Combo->setCurrentIndex(first + 1 < cubes ? first + 1 : 0);
    // Called even when the index did not move, so KindChanged can be emitted without a change of
    // kind.
    KindFuncSlot();
}

void CAskForFunc::SetKind(int kind)
{
    // Only a kind that the results support can be made current.
    m_TypeCombo->setCurrentItem(kind);
    // Reads the kind back from the combo instead of using the argument, so a refused kind leaves
    // the page of the old one showing.
    KindFuncSlot();
}

int CAskForFunc::Kind() const
{
    return m_TypeCombo->currentIndex();
}

void CAskForFunc::KindFuncSlot()
{
    // Until the controls are built the pointers below may be null; returning here also holds back
    // KindChanged.
    if (!m_Built)
        return;
    const int kind = Kind();
    switch (kind) {
    case MolecularOrbital:
        m_Pages->setCurrentIndex(OrbitalPage);
        break;
    case TotalDensity:
    case AlphaDensity:
    case BetaDensity:
    case SpinDensity:
    case ElectrostaticPotential:
        m_Pages->setCurrentIndex(DensityPage);
        // For other engine kinds the box's visibility is left untouched here.
        if (m_EngineKind == 1)
            m_FullDensityCheck->setVisible(kind != ElectrostaticPotential);
        break;
    case CurrentDensity:
        m_Pages->setCurrentIndex(FieldPage);
        break;
    case ShieldingDensity:
        m_Pages->setCurrentIndex(ShieldingPage);
        break;
    default:
        // An index of -1, with nothing selected, also lands in this default case; it keeps the
        // current page but still emits KindChanged.
        if (kind >= SubtractCubes) {
            m_Pages->setCurrentIndex(CubePage);
            const bool scaled = kind == ScaleCube;
            // Within this branch the kind is at least 8, so the test holds for SubtractCubes and
            // AddCubes alone. ScaleCube shows the scale field instead, and SquareCube shows just
            // the first cube.
            const bool twoCubes = kind <= AddCubes;
            m_ScaleLabel->setVisible(scaled);
            m_ScaleField->setVisible(scaled);
            m_Cube2Label->setVisible(twoCubes);
            m_Cube2Combo->setVisible(twoCubes);
        }
        break;
    }
    emit KindChanged();
}

int CAskForFunc::DensityType() const
{
    return m_DensityCombo->currentIndex();
}

bool CAskForFunc::UseFullDensity() const
{
    return m_FullDensityCheck->isChecked();
}

int CAskForFunc::FieldDirection() const
{
    return m_FieldCombo->currentIndex();
}

int CAskForFunc::TensorComponent() const
{
    return m_TensorCombo->currentIndex();
}

int CAskForFunc::ShieldingAtom() const
{
    // Counts atoms from 1; a text that is no integer gives 0.
    return m_AtomField->text().trimmed().toInt();
}

void CAskForFunc::ShieldingAtomSlot()
{
    bool ok = false;
    const int atom = m_AtomField->text().trimmed().toInt(&ok);
    // With 12 atoms, "0", "13" and "abc" all become "1", while "12" stays. With an atom count of 0
    // every text is replaced by "1".
    if (!ok || atom < 1 || atom > m_AtomCount) {
        m_AtomField->setText(QStringLiteral("1"));
        m_AtomField->setLastAcceptedText(QStringLiteral("1"));
    }
}

// Which pointers are needed depends on the kind: cube1 for each, cube2 for subtracting and adding,
// scale for scaling; the others may be null. The cubes come back as combo positions from 0, in the
// order of SetCubeList's names.
bool CAskForFunc::GetCubeArithmetic(int* cube1, int* cube2, double* scale) const
{
    if (!m_CubeArithmetic || m_Cube1Combo->currentIndex() < 0)
        return false;
    switch (Kind()) {
    case SubtractCubes:
    case AddCubes:
        if (!cube1 || !cube2 || m_Cube2Combo->currentIndex() < 0)
            return false;
        *cube1 = m_Cube1Combo->currentIndex();
        *cube2 = m_Cube2Combo->currentIndex();
        return true;
    case ScaleCube: {
        if (!cube1 || !scale)
            return false;
        *cube1 = m_Cube1Combo->currentIndex();
        bool ok = false;
        // By now cube1 has been written, even if the text turns out to be no number; callers must
        // go by the return value and not by changed outputs.
        const double value = m_ScaleField->validText().toDouble(&ok);
        if (ok)
            *scale = value;
        return ok;
    }
    case SquareCube:
        if (!cube1)
            return false;
        *cube1 = m_Cube1Combo->currentIndex();
        return true;
    default:
        return false;
    }
}

// The orbital number matters for MolecularOrbital alone: kind 0 with orbital 7 gives "Molecular
// Orbital 7". The names are plain literals that do not pass through tr().
QString CubeFunctionName(int kind, int orbitalNumber)
{
    switch (kind) {
    case CAskForFunc::MolecularOrbital: return QString::asprintf("Molecular Orbital %d", orbitalNumber);
    case CAskForFunc::TotalDensity: return QStringLiteral("Total Density");
    case CAskForFunc::AlphaDensity: return QStringLiteral("Alpha Density");
    case CAskForFunc::BetaDensity: return QStringLiteral("Beta Density");
    case CAskForFunc::SpinDensity: return QStringLiteral("Spin Density");
    case CAskForFunc::ElectrostaticPotential: return QStringLiteral("ESP");
    case CAskForFunc::CurrentDensity: return QStringLiteral("Current Density");
    case CAskForFunc::ShieldingDensity: return QStringLiteral("Shielding Density");
    default: return QString();
    }
}
