/*
 * Measures one molecular property on the geometries of a molecule group and works out which
 * properties and charge kinds those geometries can supply. Questions of availability go through
 * PlottedMolecules, which turns the shared position list into molecules afresh at each call, so a
 * list refilled by its owner is followed without notice. Values take another path: ValueOf and
 * ValueAt make sure that the molecule belongs to the group, then hand it to Measure, which reads
 * kind, atoms, component and chargeKind. HUGE_VAL stands for a value that cannot be had, so
 * callers must compare with it before they use a number.
 */
#include "dialogs/plots/molpropdata.h"

#include "io/results/resultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Indexed by charge kind, so the order must match the cases of HasChargeKind: entry 3 is the NBO
// charge, entry 6 the Coulson charge. ChargeKindCount has to follow the length of the table,
// because ChargeKindName checks its index against it.
const char* const ChargeKindNames[] = { "Mulliken Charge", "APT Charge", "ESP Charge", "NBO Charge",
                                        "AIM Charge",      "Unknown",    "Coulson Charge" };
const int ChargeKindCount = 7;

const char* const LengthUnits = "Angstroms;Bohr=1.889726;nm=0.1";
const char* const AngleUnits = "Degrees;Radians=0.017453";
const char* const DipoleUnits = "Debye";

// Whether a result record carries charges of the kind; the MM partial charge
// (5) is never offered for a plot.
bool HasChargeKind(const CResultData& result, int chargeKind)
{
    switch (chargeKind) {
    case 0: return result.hasMullikenCharges;
    case 1: return result.hasAPTCharges;
    case 2: return result.hasESPCharges;
    case 3: return result.hasNBOCharges;
    case 4: return result.hasAIMCharges;
    case 6: return result.hasCoulsonCharges;
    default: return false;
    }
}

} // namespace

// Going through SetMolGroup, rather than setting the two members, also gives a new descriptor a
// charge kind that its geometries have.
CMolPropData::CMolPropData(CMolGroup* group, PositionList positions)
{
    SetMolGroup(group, std::move(positions));
}

// The result never exceeds 4, the size of the atoms array, so callers may use it as a loop bound
// there. It is 0 for the two dipole kinds and for unknown kinds, which makes Title leave out the
// atom list.
int CMolPropData::AtomCountOfKind(unsigned kind)
{
    switch (kind) {
    case CartesianCoordinate:
    case AtomicCharge: return 1;
    case BondLength: return 2;
    case BondAngle: return 3;
    case DihedralAngle: return 4;
    default: return 0;
    }
}

// The molecules come in the order of the position list, and there are none when the group is gone
// or the list is null. A skipped position shortens the result, so an index into it is not an index
// into positions.
std::vector<CMolecule*> CMolPropData::PlottedMolecules() const
{
    std::vector<CMolecule*> molecules;
    if (!group || !positions)
        return molecules;
    for (int position : *positions) {
        if (CMolecule* molecule = group->MoleculeAt(position))
            molecules.push_back(molecule);
    }
    return molecules;
}

void CMolPropData::SetMolGroup(CMolGroup* newGroup, PositionList newPositions)
{
    group = newGroup;
    positions = std::move(newPositions);
    // Without a group or geometries there is nothing to judge by, and a current kind that at least
    // one geometry carries is kept. In both cases chargeKind stays as it is.
    if (!group || !positions || positions->empty() || IsChargeKindAvailable(chargeKind))
        return;
    const std::vector<CMolecule*> molecules = PlottedMolecules();
    const bool anyCharges = std::any_of(molecules.begin(), molecules.end(), [](const CMolecule* molecule) {
        return molecule->ResultData() && molecule->ResultData()->HasCharges();
    });
    if (!anyCharges)
        return;
    // Coulson charges (6) are never picked by this default.
    for (int candidate = 0; candidate <= 5; ++candidate) {
        // The lowest kind found wins: with chargeKind 0 and just NBO and AIM charges present,
        // candidates 0, 1 and 2 fail and 3 is taken.
        if (IsChargeKindAvailable(candidate)) {
            chargeKind = candidate;
            return;
        }
    }
}

// Every plotted geometry counts, the first one too: a plot over a single
// geometry still offers what that geometry has.
int CMolPropData::MaxAtomCount() const
{
    // Stays 0 when no molecule is plotted, which SameAtomsInAll reads as nothing to compare.
    int largest = 0;
    for (const CMolecule* molecule : PlottedMolecules())
        largest = std::max(largest, molecule->GetAtomList()->Count());
    return largest;
}

bool CMolPropData::IsKindAvailable(unsigned propertyKind) const
{
    if (!group)
        return false;
    // The enum puts the four geometric kinds first, so one comparison covers them. If the largest
    // geometry has 3 atoms, a bond angle is offered (3 >= 3) but a dihedral angle is not (3 >= 4
    // fails).
    if (propertyKind <= DihedralAngle)
        return MaxAtomCount() >= AtomCountOfKind(propertyKind);
    if (propertyKind > DipoleVector)
        return false;
    // One geometry with the result is enough, so a property can be offered although other plotted
    // geometries lack it.
    for (const CMolecule* molecule : PlottedMolecules()) {
        const CResultData* result = molecule->ResultData();
        if (!result)
            continue;
        if ((propertyKind == AtomicCharge && result->HasCharges())
            || (propertyKind == DipoleMoment && result->HasDipoleMoment())
            || (propertyKind == DipoleVector && result->HasDipoleVector()))
            return true;
    }
    return false;
}

bool CMolPropData::IsChargeKindAvailable(int candidate) const
{
    if (!group)
        return false;
    for (const CMolecule* molecule : PlottedMolecules()) {
        if (molecule->ResultData() && HasChargeKind(*molecule->ResultData(), candidate))
            return true;
    }
    return false;
}

bool CMolPropData::SameAtomsInAll() const
{
    // Taking the largest count, not that of the first molecule, lets a longer later geometry be
    // noticed: with 3 atoms first and 5 later the loop runs up to 5, and a null from AtomAt on the
    // shorter side ends it with false. A count above 0 also proves that there is a molecule for
    // front() to return.
    const int count = MaxAtomCount();
    if (!group || count == 0)
        return false;
    const std::vector<CMolecule*> molecules = PlottedMolecules();
    const CAtomList* reference = molecules.front()->GetAtomList();
    // A single geometry skips this loop and counts as matching. Elements are compared, not
    // positions, since the geometries are expected to differ there.
    for (size_t m = 1; m < molecules.size(); ++m) {
        const CAtomList* other = molecules[m]->GetAtomList();
        for (int i = 0; i < count; ++i) {
            const CAtom* mine = reference->AtomAt(i);
            const CAtom* theirs = other->AtomAt(i);
            if (!mine || !theirs || mine->AtomicNumber() != theirs->AtomicNumber())
                return false;
        }
    }
    return true;
}

double CMolPropData::ValueOf(CMolecule* molecule) const
{
    // Measure relies on its molecule being in the group, so a foreign one is turned away here.
    if (!group || !molecule || !group->Contains(molecule))
        return HUGE_VAL;
    return Measure(molecule);
}

double CMolPropData::ValueAt(int position) const
{
    if (!group || position < 0 || position >= group->MoleculeCount())
        return HUGE_VAL;
    // A molecule taken from the group needs no search for it there: a plot
    // over a long trajectory stays linear.
    CMolecule* molecule = group->MoleculeAt(position);
    return molecule ? Measure(molecule) : HUGE_VAL;
}

double CMolPropData::Measure(CMolecule* molecule) const
{
    const CAtomList* list = molecule->GetAtomList();
    const CPBCData* cell = molecule->GetPBCData();
    const CAtom* atom[4];
    // A tag that cannot be resolved leaves a null entry and is no failure yet: a bond length needs
    // just the first two, so a missing fourth atom in a three-atom molecule must not spoil it. The
    // cases below check the entries they use.
    for (int i = 0; i < 4; ++i) {
        // A tag above INT_MAX names no atom.
        const int tag = atoms[i] <= unsigned(INT_MAX) ? molecule->UnitCellTag(int(atoms[i])) : -1;
        atom[i] = tag > 0 ? list->AtomByTag(tag) : nullptr;
    }
    // Every atom is measured where it stands in the home cell.
    const int home = cell->HomeCellIndex();
    const CResultData* result = molecule->ResultData();
    switch (kind) {
    case CartesianCoordinate: {
        if (!atom[0] || component < 0 || component > 2)
            return HUGE_VAL;
        double translation[3] = { 0.0, 0.0, 0.0 };
        // The value is the atom's own position plus the shift of the home cell: 1.2 with a
        // translation of 5.0 gives 6.2.
        cell->ReplicaTranslation(home, translation, false);
        return atom[0]->Position()[component] + translation[component];
    }
    case BondLength:
        if (!atom[0] || !atom[1])
            return HUGE_VAL;
        return molecule->AtomDistance(atom[0], atom[1], home, home);
    case BondAngle:
        if (!atom[0] || !atom[1] || !atom[2])
            return HUGE_VAL;
        return molecule->BondAngle(atom[0], atom[1], atom[2], home, home, home);
    case DihedralAngle:
        if (!atom[0] || !atom[1] || !atom[2] || !atom[3])
            return HUGE_VAL;
        return molecule->DihedralAngle(atom[0], atom[1], atom[2], atom[3], home, home, home, home);
    case AtomicCharge:
        return atom[0] ? atom[0]->GetMMData().Charge(chargeKind) : HUGE_VAL;
    case DipoleMoment:
        return result ? result->dipoleMagnitude : HUGE_VAL;
    case DipoleVector:
        // component is a public member without a setter, so its range is checked here, where it
        // becomes an index.
        if (!result || component < 0 || component > 2)
            return HUGE_VAL;
        return result->dipole[size_t(component)];
    default: return HUGE_VAL;
    }
}

QString CMolPropData::ChargeKindName() const
{
    // The chooser stores -1 when its charge box has no selection, so the range must be checked
    // before the table is read.
    if (chargeKind < 0 || chargeKind >= ChargeKindCount)
        return QStringLiteral("Unknown");
    return QLatin1String(ChargeKindNames[chargeKind]);
}

QString CMolPropData::Name() const
{
    switch (kind) {
    case CartesianCoordinate: return QStringLiteral("Cartesian Coordinate");
    case BondLength: return QStringLiteral("Bond Length");
    case BondAngle: return QStringLiteral("Bond Angle");
    case DihedralAngle: return QStringLiteral("Dihedral Angle");
    case AtomicCharge: return ChargeKindName();
    case DipoleMoment: return QStringLiteral("Dipole Moment");
    case DipoleVector: return QStringLiteral("Dipole Vector");
    default: return QString();
    }
}

QString CMolPropData::Units() const
{
    switch (kind) {
    case CartesianCoordinate:
    case BondLength: return QLatin1String(LengthUnits);
    case BondAngle:
    case DihedralAngle: return QLatin1String(AngleUnits);
    case DipoleMoment:
    case DipoleVector: return QLatin1String(DipoleUnits);
    // An atomic charge ends up here too and gets an empty unit string.
    default: return QString();
    }
}

QString CMolPropData::Title() const
{
    static const char* const Axes[] = { "X", "Y", "Z" };
    static const char* const AxisLetters[] = { "x", "y", "z" };
    QString title;
    if (kind == DipoleVector)
        title = component >= 0 && component <= 2
                    ? QStringLiteral("Dipole Vector %1-Component").arg(QLatin1String(Axes[component]))
                    : QStringLiteral("Dipole Vector");
    else if (kind > DipoleVector)
        title = QStringLiteral("Unknown");
    else
        title = Name();

    const int count = AtomCountOfKind(kind);
    // Atoms are named by the first geometry, which is right for the whole plot just when the
    // elements agree in all of them. A bond between atoms 1 and 2, carbon and hydrogen, then reads
    // "Bond Length (1C, 2H)".
    if (count == 0 || !SameAtomsInAll())
        return title;
    const CMolecule* first = PlottedMolecules().front();
    QStringList parts;
    for (int i = 0; i < count; ++i) {
        QString part = QString::number(atoms[i]);
        const int tag = atoms[i] <= unsigned(INT_MAX) ? first->UnitCellTag(int(atoms[i])) : -1;
        // A number that resolves to no atom still appears, without a symbol.
        if (const CAtom* atom = tag > 0 ? first->GetAtomList()->AtomByTag(tag) : nullptr)
            part += QLatin1String(atom->GetSymbol());
        // The axis letter follows the symbol, as in "Cartesian Coordinate (1Cx)" for component 0.
        if (kind == CartesianCoordinate && component >= 0 && component <= 2)
            part += QLatin1String(AxisLetters[component]);
        parts << part;
    }
    return title + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}
