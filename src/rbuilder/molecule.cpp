/*
 * Measures distances, angles and dihedrals between atoms, and maps replica-extended atom numbers
 * back to the home atom. The measuring methods fetch coordinates through ReplicaPosition, so the
 * treatment of cell numbers is decided there alone. PairCoordinateValue builds on the angle and
 * dihedral methods. In those, HUGE_VAL stands for a missing atom, while a value the math helper
 * cannot give reads as 0.
 */
#include "rbuilder/molecule.h"

#include "rbuilder/atom.h"
#include "rbuilder/modredundant.h"
#include "rbuilder/pbcdata.h"
#include "utils/mathutil.h"

#include <cmath>

CMolecule::CMolecule()
    : m_AtomList(std::make_unique<CAtomList>()),
      m_PBCData(std::make_unique<CPBCData>())
{
    m_ModRedundant = new CModRedundant(this, this, QStringLiteral("mod_redundant"));
}

CMolecule::~CMolecule()
{
    // Deleted here because the QObject base would delete this child only after m_AtomList and
    // m_PBCData are gone. Deletion also takes it off the parent's child list, so the base does not
    // delete it again.
    delete m_ModRedundant;
    m_ModRedundant = nullptr;
}

bool CMolecule::IsValidReplicaAtomNumber(int n) const
{
    return n >= 1 && n <= m_AtomList->Count() * m_PBCData->NeighbourCount();
}

int CMolecule::HomeAtomNumber(int n) const
{
    if (!IsValidReplicaAtomNumber(n))
        return -1;
    // Numbers count from 1, hence the shift before and after the modulo: with 5 atoms, n = 12
    // gives 11 % 5 + 1 = 2. The check above rejects every n for an empty list, so the divisor is
    // never 0.
    const int home = (n - 1) % m_AtomList->Count() + 1;
    return m_AtomList->IsValidTag(home) ? home : -1;
}

// The least form knows only the home cell: every replica sits at its atom.
void CMolecule::ReplicaPosition(const CAtom* atom, int /*cell*/, double* position) const
{
    const double* p = atom->Position();
    position[0] = p[0];
    position[1] = p[1];
    position[2] = p[2];
}

double CMolecule::ReplicaDistance(const CRepAtom& pick1, const CRepAtom& pick2) const
{
    if (!pick1.atom || !pick2.atom)
        return HUGE_VAL;
    double p[3], q[3];
    ReplicaPosition(pick1.atom, pick1.replica, p);
    ReplicaPosition(pick2.atom, pick2.replica, q);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

double CMolecule::ReplicaAngle(CAtom* a1, CAtom* a2, CAtom* a3, int cell1, int cell2, int cell3) const
{
    if (!a1 || !a2 || !a3)
        return HUGE_VAL;
    double p[3], q[3], r[3];
    ReplicaPosition(a1, cell1, p);
    ReplicaPosition(a2, cell2, q);
    ReplicaPosition(a3, cell3, r);
    const double angle = CMathUtil::AngleDegrees(p, q, r, 3);
    return angle == HUGE_VAL ? 0.0 : angle;
}

double CMolecule::ReplicaDihedral(CAtom* a1, CAtom* a2, CAtom* a3, CAtom* a4, int cell1, int cell2, int cell3,
                                  int cell4) const
{
    if (!a1 || !a2 || !a3 || !a4)
        return HUGE_VAL;
    double p[3], q[3], r[3], s[3];
    ReplicaPosition(a1, cell1, p);
    ReplicaPosition(a2, cell2, q);
    ReplicaPosition(a3, cell3, r);
    ReplicaPosition(a4, cell4, s);
    const double dihedral = CMathUtil::DihedralDegrees(p, q, r, s);
    return dihedral == HUGE_VAL ? 0.0 : dihedral;
}

double CMolecule::PairCoordinateValue(CAtom* a1, CAtom* a2, CAtom* a3, CAtom* a4, bool sum, int cell1, int cell2,
                                      int cell3, int cell4) const
{
    if (!a2 || !a3 || !a4)
        return HUGE_VAL;
    if (sum)
        return ReplicaAngle(a1, a2, a4, cell1, cell2, cell4) + ReplicaAngle(a3, a2, a4, cell3, cell2, cell4);
    double d1 = ReplicaDihedral(a1, a2, a4, a3, cell1, cell2, cell4, cell3);
    double d2 = ReplicaDihedral(a1, a4, a2, a3, cell1, cell4, cell2, cell3);
    if (d1 < 0)
        d1 += 360.0;
    if (d2 < 0)
        d2 += 360.0;
    // With d1 = -170 raised to 190 and d2 = 170, the result is 20 * 0.5 + 180 = 190. Raising
    // negative angles first puts both on the 0 to 360 scale before they are compared.
    double value = (d1 - d2) * 0.5 + 180.0;
    if (value < 0)
        value += 360.0;
    return value;
}
