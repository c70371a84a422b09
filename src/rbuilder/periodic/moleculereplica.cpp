// Atom numbers across the replica cells of a periodic molecule (atom n of
// replica cell k is numbered k x atom count + n), and measures between atoms
// each taken in its own replica cell.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/math/mathutil.h"

#include <cmath>

// Converts between atom numbers that run on through the replica cells and the pair of cell index
// and home atom, and measures distances, angles and dihedrals between atoms shifted into their
// replica cells. The measures build on one another: PairCoordinateValue combines two angles or two
// dihedrals from the methods above it. A missing atom gives HUGE_VAL in the distance, angle and
// dihedral, while degenerate geometry in the latter two gives 0.
bool CMolecule::IsValidReplicaAtomNumber(int n) const
{
    return n >= 1 && n <= m_AtomList->Count() * m_PBCData->NeighbourCount();
}

int CMolecule::ReplicaCellOfAtomNumber(int n) const
{
    const int count = m_AtomList->Count();
    if (!IsValidReplicaAtomNumber(n) || count == 0)
        return -1;
    // Numbers start at 1, hence the subtraction: with 10 atoms, 10 is still in cell 0 and 23 is in
    // cell 2.
    const int cell = (n - 1) / count;
    return cell <= m_PBCData->NeighbourCount() ? cell : -1;
}

int CMolecule::HomeAtomNumber(int n) const
{
    if (!IsValidReplicaAtomNumber(n))
        return -1;
    // Subtracting before the remainder and adding after keeps the result within 1 to the atom
    // count: with 10 atoms, 23 gives 3 and 20 gives 10, not 0. The validity check above has
    // already ruled out an empty list, so the remainder never divides by zero.
    const int home = (n - 1) % m_AtomList->Count() + 1;
    return m_AtomList->IsValidTag(home) ? home : -1;
}

namespace {
// The atom's position moved into a replica cell.
void ReplicaPosition(const CPBCData& cell, const CAtom* atom, int replica, double* out)
{
    double translation[3] = { 0.0, 0.0, 0.0 };
    cell.ReplicaTranslation(replica, translation, false);
    CMathUtil::VectorAdd(atom->Position(), translation, out, 3);
}
} // namespace

double CMolecule::ReplicaDistance(const CRepAtom& pick1, const CRepAtom& pick2) const
{
    if (!pick1.atom || !pick2.atom)
        return HUGE_VAL;
    double p1[3], p2[3];
    ReplicaPosition(*m_PBCData, pick1.atom, pick1.replica, p1);
    ReplicaPosition(*m_PBCData, pick2.atom, pick2.replica, p2);
    return CMathUtil::Distance(p1, p2, 3);
}

// The angle is measured at a2, between the arms to a1 and a3.
double CMolecule::ReplicaAngle(const CAtom* a1, const CAtom* a2, const CAtom* a3, int cell1, int cell2,
                               int cell3) const
{
    if (!a1 || !a2 || !a3)
        return HUGE_VAL;
    double p1[3], p2[3], p3[3], arm1[3], arm2[3];
    ReplicaPosition(*m_PBCData, a1, cell1, p1);
    ReplicaPosition(*m_PBCData, a2, cell2, p2);
    ReplicaPosition(*m_PBCData, a3, cell3, p3);
    CMathUtil::VectorSubtract(p1, p2, arm1, 3);
    CMathUtil::VectorSubtract(p3, p2, arm2, 3);
    // An arm of zero length has no direction and could not be normalised.
    if (CMathUtil::VectorLength(arm1, 3) == 0.0 || CMathUtil::VectorLength(arm2, 3) == 0.0)
        return 0.0;
    CMathUtil::VectorNormalize(arm1, 3);
    CMathUtil::VectorNormalize(arm2, 3);
    // Rounding can push the product of two unit vectors slightly past 1, where the arc cosine is
    // undefined.
    return CMathUtil::ArcCosDegrees(CMathUtil::Clamp(CMathUtil::DotProduct(arm1, arm2, 3), -1.0, 1.0));
}

double CMolecule::ReplicaDihedral(const CAtom* a1, const CAtom* a2, const CAtom* a3, const CAtom* a4, int cell1,
                                  int cell2, int cell3, int cell4) const
{
    if (!a1 || !a2 || !a3 || !a4)
        return HUGE_VAL;
    double p1[3], p2[3], p3[3], p4[3];
    ReplicaPosition(*m_PBCData, a1, cell1, p1);
    ReplicaPosition(*m_PBCData, a2, cell2, p2);
    ReplicaPosition(*m_PBCData, a3, cell3, p3);
    ReplicaPosition(*m_PBCData, a4, cell4, p4);
    const double dihedral = CMathUtil::DihedralDegrees(p1, p2, p3, p4);
    // A vanishing arm or plane normal leaves the dihedral undefined: 0.
    return dihedral == HUGE_VAL ? 0.0 : dihedral;
}

// Both forms treat a2-a4 as the axis, with a1 and a3 on either side, so the cell indices are
// reordered along with the atoms. The sum adds the angles at a2 that a1 and a3 make with a4.
double CMolecule::PairCoordinateValue(const CAtom* a1, const CAtom* a2, const CAtom* a3, const CAtom* a4, bool sum,
                                      int cell1, int cell2, int cell3, int cell4) const
{
    if (!a2 || !a3 || !a4)
        return HUGE_VAL;
    if (sum)
        return ReplicaAngle(a1, a2, a4, cell1, cell2, cell4) + ReplicaAngle(a3, a2, a4, cell3, cell2, cell4);
    double d1 = ReplicaDihedral(a1, a2, a4, a3, cell1, cell2, cell4, cell3);
    double d2 = ReplicaDihedral(a1, a4, a2, a3, cell1, cell4, cell2, cell3);
    if (d1 < 0.0)
        d1 += 360.0;
    if (d2 < 0.0)
        d2 += 360.0;
    // Half the difference of the dihedrals taken along the axis in both directions, centred on
    // 180: -90 is first raised to 270, and with d2 = 90 the value is 90 + 180 = 270.
    double value = (d1 - d2) * 0.5 + 180.0;
    if (value < 0.0)
        value += 360.0;
    return value;
}
