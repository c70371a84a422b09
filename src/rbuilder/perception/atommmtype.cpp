// CAtom: the UFF and Dreiding type rules, and the per-atom typing that runs
// the three force fields' rules where an atom has no type yet.

#include "rbuilder/atoms/atom.h"

#include "rbuilder/atoms/bond.h"
#include "rbuilder/perception/mmtypes.h"
#include "utils/math/mathutil.h"

namespace {

// Guards the element tables, which are indexed by atomic number. Numbers outside the range, such
// as the open valences 112 to 115, get type 0 without a look-up.
bool HasRealElement(int atomicNumber)
{
    return atomicNumber >= 1 && atomicNumber <= 109;
}

} // namespace

// Adds up sigma bonds, lone pairs and the bonds still free to form. With 2 sigma bonds, 4 lone
// electrons and no remaining valence the code is 0 + 2 + 2 = 4; with 1 sigma bond, 5 lone
// electrons and 1 remaining it is 1 + 1 + 2 = 4 as well.
int CAtom::WantedGeometryCode(int& remainingValence) const
{
    CBondSummary summary;
    BondSummary(summary);
    int used = summary.sigmaCount + summary.piCount;
    if (summary.excessPi != 0) {
        const CBondList& bonds = GetBondList();
        bool cumulated = false;
        if (used == 2 && bonds.CountBonds(false) >= 2) {
            const CAtom* first = bonds.GetBond(0)->m_SecondAtom;
            const CAtom* second = bonds.GetBond(1)->m_SecondAtom;
            cumulated = first && second
                        && CMathUtil::AreCollinear(m_Position, first->Position(), second->Position(), 3);
        }
        // Excess pi is counted for an atom in line with its first two neighbours, or when more
        // than 3 valences are used; otherwise it is left out.
        if (cumulated)
            used = summary.excessPi + 2;
        else if (used > 3)
            used += summary.excessPi;
    }
    remainingValence = RemainingValence(used);
    const int unpaired = summary.loneElectrons - remainingValence;
    const int lonePairs = unpaired >= 2 ? unpaired / 2 : 0;
    return remainingValence + summary.sigmaCount + lonePairs;
}

void CAtom::AssignUFFType()
{
    if (!HasRealElement(m_atomicNumber)) {
        SetMMType(0, UFFForceField, TypeByRules);
        return;
    }
    int remaining = 0;
    int geometry = WantedGeometryCode(remaining);
    if (HasFlag(ResonantFlag))
        geometry = 1;
    const CMMElementIndex& rows = UFFElementTable[m_atomicNumber];
    int closest = 0;
    // The first fitting row wins, so the table order decides between several. A 0 in a row's
    // geometry or oxidation number matches any atom. The first row that fits by geometry alone is
    // kept as the fallback; without one the type stays unchanged.
    for (int row = rows.firstRow; row < rows.firstRow + rows.rowCount; ++row) {
        const CUFFType& type = UFFTypeTable[row];
        if (type.geometry != geometry && type.geometry != 0)
            continue;
        if (type.oxidationNumber == m_OxidationNumber || type.oxidationNumber == 0) {
            SetMMType(row, UFFForceField, TypeByRules);
            return;
        }
        if (closest == 0)
            closest = row;
    }
    if (closest != 0)
        SetMMType(closest, UFFForceField, TypeClosestMatch);
}

void CAtom::AssignDreidingType()
{
    if (!HasRealElement(m_atomicNumber)) {
        SetMMType(0, DreidingForceField, TypeByRules);
        return;
    }
    int remaining = 0;
    const int geometry = WantedGeometryCode(remaining);
    const bool resonant = HasFlag(ResonantFlag);
    const CMMElementIndex& rows = DreidingElementTable[m_atomicNumber];
    int closest = 0;
    for (int row = rows.firstRow; row < rows.firstRow + rows.rowCount; ++row) {
        const CDreidingType& type = DreidingTypeTable[row];
        // An exact hit needs geometry, resonance and hydrogen count together, the remaining
        // valence being matched against the implicit hydrogens. The fallback below asks for the
        // geometry alone.
        if (type.geometry == geometry && (type.resonance != 0) == resonant && type.implicitHydrogens == remaining) {
            SetMMType(row, DreidingForceField, TypeByRules);
            return;
        }
        if (closest == 0 && (type.geometry == geometry || type.geometry == 0))
            closest = row;
    }
    if (closest != 0)
        SetMMType(closest, DreidingForceField, TypeClosestMatch);
}

// Type 0 means untyped, so a type set earlier is kept, and an atom whose rules gave 0 is tried
// again at the next call.
void CAtom::AssignMMTypes()
{
    if (GetMMType(UFFForceField) == 0)
        AssignUFFType();
    if (GetMMType(DreidingForceField) == 0)
        AssignDreidingType();
    if (GetMMType(AMBERForceField) == 0)
        AssignAmberType();
}
