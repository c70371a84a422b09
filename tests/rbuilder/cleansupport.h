#ifndef VELORIX_TESTS_RBUILDER_CLEANSUPPORT_H
#define VELORIX_TESTS_RBUILDER_CLEANSUPPORT_H

#include "atomlistsupport.h"

#include "utils/math/mathutil.h"

#include <cmath>

// Molecules in ideal or chosen geometries for the clean-up tests.
namespace testclean {

using testatomlist::Bond;
using testatomlist::Fill;

// Lone electrons as the molecule's electron count leaves them.
inline void CountLoneElectrons(CAtomList& list)
{
    for (int i = 0; i < list.Count(); ++i) {
        CBondSummary summary;
        list.AtomAt(i)->BondSummary(summary);
        list.AtomAt(i)->SetLoneElectrons(summary.loneElectrons);
    }
}

inline double Length(int z1, int z2, int type = CBond::Single)
{
    return CBond::IdealLength(z1, z2, type);
}

// Ethane along z with tetrahedral carbons; the second methyl turned by
// twist degrees from staggered.
inline void Ethane(CAtomList& list, double twist = 0.0)
{
    const double cc = Length(6, 6);
    const double ch = Length(6, 1);
    const double c = 1.0 / 3.0;
    const double s = std::sqrt(8.0 / 9.0);
    Fill(list, { { 6, 0, 0, 0 }, { 6, 0, 0, cc } });
    list.SetAtomCount(8);
    for (int k = 0; k < 3; ++k) {
        const double phi = (120.0 * k) * DegreesToRadians;
        const double psi = (120.0 * k + 60.0 + twist) * DegreesToRadians;
        list.AtomAt(2 + k)->Set(1, ch * s * std::cos(phi), ch * s * std::sin(phi), -ch * c);
        list.AtomAt(5 + k)->Set(1, ch * s * std::cos(psi), ch * s * std::sin(psi), cc + ch * c);
    }
    for (int i = 0; i < 8; ++i)
        list.AtomAt(i)->SetTag(i + 1);
    Bond(list, 1, 2);
    for (int k = 0; k < 3; ++k) {
        Bond(list, 1, 3 + k);
        Bond(list, 2, 6 + k);
    }
    CountLoneElectrons(list);
}

// Planar ethylene in the xy plane.
inline void Ethylene(CAtomList& list)
{
    const double cc = Length(6, 6, CBond::Double);
    const double ch = Length(6, 1);
    const double hx = ch * std::cos(60.0 * DegreesToRadians);
    const double hy = ch * std::sin(60.0 * DegreesToRadians);
    Fill(list, { { 6, 0, 0, 0 }, { 6, cc, 0, 0 }, { 1, -hx, hy, 0 }, { 1, -hx, -hy, 0 }, { 1, cc + hx, hy, 0 },
                 { 1, cc + hx, -hy, 0 } });
    Bond(list, 1, 2, CBond::Double);
    Bond(list, 1, 3);
    Bond(list, 1, 4);
    Bond(list, 2, 5);
    Bond(list, 2, 6);
    CountLoneElectrons(list);
}

// The H-C-C-H dihedral between hydrogens of the two carbons of Ethane,
// unsigned, in degrees.
inline double EthaneDihedral(const CAtomList& list, int first, int second)
{
    return std::fabs(CMathUtil::DihedralDegrees(list.AtomAt(first)->Position(), list.AtomAt(0)->Position(),
                                                list.AtomAt(1)->Position(), list.AtomAt(second)->Position()));
}

// C(n)H(2n+2) as a rough zig-zag chain: carbons 1..n first, then the
// hydrogens, every C-H bond along a slightly skewed direction.
inline void Alkane(CAtomList& list, int carbons)
{
    const int count = 3 * carbons + 2;
    list.Reset(count);
    for (int i = 0; i < carbons; ++i)
        list.AtomAt(i)->Set(6, 1.3 * i, (i % 2) ? 0.9 : 0.0, 0.0);
    int next = carbons;
    auto addHydrogen = [&](int carbon, double dx, double dy, double dz) {
        const double* p = list.AtomAt(carbon)->Position();
        list.AtomAt(next)->Set(1, p[0] + dx, p[1] + dy, p[2] + dz);
        ++next;
    };
    for (int i = 0; i < carbons; ++i) {
        const double side = (i % 2) ? 1.0 : -1.0;
        addHydrogen(i, 0.1, 0.6 * side, 0.9);
        addHydrogen(i, -0.1, 0.6 * side, -0.9);
    }
    addHydrogen(0, -1.0, -0.4, 0.1);
    addHydrogen(carbons - 1, 1.0, 0.4, -0.1);
    for (int i = 0; i < count; ++i)
        list.AtomAt(i)->SetTag(i + 1);
    for (int i = 1; i < carbons; ++i)
        Bond(list, i, i + 1);
    for (int i = 0; i < carbons; ++i) {
        Bond(list, i + 1, carbons + 2 * i + 1);
        Bond(list, i + 1, carbons + 2 * i + 2);
    }
    Bond(list, 1, 3 * carbons + 1);
    Bond(list, carbons, 3 * carbons + 2);
    CountLoneElectrons(list);
}

} // namespace testclean

#endif
