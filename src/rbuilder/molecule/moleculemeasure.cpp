// The measures of the property plots: an atom tag of the displayed replica
// block mapped to its unit-cell atom, and distances, angles and dihedrals of
// atoms each taken in a replica cell of their own.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/math/mathutil.h"

#include <cmath>

namespace {

// Below this length a direction counts as none.
const double ZeroLength = 1e-11;

void PositionInCell(const CPBCData& cell, const CAtom* atom, int replica, double* out)
{
    double translation[3] = { 0.0, 0.0, 0.0 };
    cell.ReplicaTranslation(replica, translation, false);
    CMathUtil::VectorAdd(atom->Position(), translation, out, 3);
}

} // namespace

int CMolecule::UnitCellTag(int tag) const
{
    const int count = m_AtomList->Count();
    if (tag <= 0 || count == 0)
        return -1;
    // 64 bits: a large block of a large cell must not overflow the bound.
    if (qint64(tag) > qint64(m_PBCData->ReplicaCellCount()) * count)
        return -1;
    const int home = (tag - 1) % count + 1;
    return m_AtomList->IsValidTag(home) ? home : -1;
}

double CMolecule::AtomDistance(const CAtom* a1, const CAtom* a2, int cell1, int cell2) const
{
    if (!a1 || !a2)
        return HUGE_VAL;
    double p1[3], p2[3];
    PositionInCell(*m_PBCData, a1, cell1, p1);
    PositionInCell(*m_PBCData, a2, cell2, p2);
    return CMathUtil::Distance(p1, p2, 3);
}

double CMolecule::BondAngle(const CAtom* a1, const CAtom* a2, const CAtom* a3, int cell1, int cell2,
                            int cell3) const
{
    // Any missing atom, also the first, gives no value.
    if (!a1 || !a2 || !a3)
        return HUGE_VAL;
    double p1[3], p2[3], p3[3], arm1[3], arm2[3];
    PositionInCell(*m_PBCData, a1, cell1, p1);
    PositionInCell(*m_PBCData, a2, cell2, p2);
    PositionInCell(*m_PBCData, a3, cell3, p3);
    CMathUtil::VectorSubtract(p1, p2, arm1, 3);
    CMathUtil::VectorSubtract(p3, p2, arm2, 3);
    if (CMathUtil::VectorLength(arm1, 3) < ZeroLength || CMathUtil::VectorLength(arm2, 3) < ZeroLength)
        return 0.0;
    CMathUtil::VectorNormalize(arm1, 3);
    CMathUtil::VectorNormalize(arm2, 3);
    return CMathUtil::ArcCosDegrees(CMathUtil::Clamp(CMathUtil::DotProduct(arm1, arm2, 3), -1.0, 1.0));
}

double CMolecule::DihedralAngle(const CAtom* a1, const CAtom* a2, const CAtom* a3, const CAtom* a4, int cell1,
                                int cell2, int cell3, int cell4) const
{
    if (!a1 || !a2 || !a3 || !a4)
        return HUGE_VAL;
    double p1[3], p2[3], p3[3], p4[3];
    PositionInCell(*m_PBCData, a1, cell1, p1);
    PositionInCell(*m_PBCData, a2, cell2, p2);
    PositionInCell(*m_PBCData, a3, cell3, p3);
    PositionInCell(*m_PBCData, a4, cell4, p4);
    const double dihedral = CMathUtil::DihedralDegrees(p1, p2, p3, p4);
    // A vanishing arm or plane normal leaves the dihedral undefined: 0.
    return dihedral == HUGE_VAL ? 0.0 : dihedral;
}
