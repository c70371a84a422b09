// CAtom: the neighbour lists of the priority classification behind the R/S
// and E/Z descriptors.

#include "rbuilder/atoms/atom.h"

#include "rbuilder/atoms/bond.h"
#include "rbuilder/perception/stereogeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The bonding pattern code from the numbers of single and double bonds.
int PatternCode(int singles, int doubles)
{
    static const int codes[3][3] = {
        // doubles: 0  1  2
        { 8, 4, 5 }, // no single bond
        { 0, 2, 6 }, // one
        { 1, 3, 7 }, // two
    };
    if (singles > 2 || doubles > 2 || singles + doubles == 0)
        return 8;
    return codes[singles][doubles];
}

} // namespace

int CAtom::GetCIPNeighbours(std::vector<CAtom*>& out, bool withOrders, const CAtom* excluded1,
                            const CAtom* excluded2) const
{
    out.clear();
    std::vector<double> orders;
    const CBondList& bonds = GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        const CBond* bond = bonds.GetBond(i);
        CAtom* partner = bond->m_SecondAtom;
        if (!TakesPartInStereo(partner) || partner == excluded1 || partner == excluded2)
            continue;
        out.push_back(partner);
        orders.push_back(bond->m_Order);
    }
    if (!withOrders)
        return 8;

    // Lower bond orders first; among equal orders the higher priority.
    const int count = int(out.size());
    for (int r = 0; r < count; ++r) {
        const double wholeOrder = std::floor(orders[size_t(r)]);
        int chosen = -1;
        for (int j = r + 1; j < count; ++j) {
            if (orders[size_t(j)] < wholeOrder
                || (orders[size_t(j)] == wholeOrder && out[size_t(j)]->m_CIPPriority > out[size_t(r)]->m_CIPPriority))
                chosen = j;
        }
        if (chosen >= 0) {
            std::swap(out[size_t(r)], out[size_t(chosen)]);
            std::swap(orders[size_t(r)], orders[size_t(chosen)]);
        }
    }

    int singles = 0;
    int doubles = 0;
    for (double order : orders) {
        if (order == 1.0)
            ++singles;
        else if (order == 2.0)
            ++doubles;
        else
            return 8;
    }
    return PatternCode(singles, doubles);
}

void CAtom::BuildCIPNeighbourPriorities(int iteration)
{
    m_CIPNeighbourPriorities.clear();
    if (!HasBondList())
        return;
    const CBondList& bonds = GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        const CBond* bond = bonds.GetBond(i);
        const CAtom* partner = bond->m_SecondAtom;
        if (!TakesPartInStereo(partner))
            continue;
        // Twice the bond order, halves rounded up: a multiple bond counts its
        // partner once per half order, duplicates standing below every real
        // atom after the first iteration.
        // An order read from a file may be any number: it counts at most a
        // triple bond's six entries.
        const double halves = std::floor(2.0 * bond->m_Order + 0.5);
        const int entries = halves > 0.0 ? int(std::min(halves, 6.0)) : 0;
        for (int e = 0; e < entries; ++e)
            m_CIPNeighbourPriorities.append((iteration <= 1 || e < 2) ? partner->m_CIPPriority : 0);
    }
    std::sort(m_CIPNeighbourPriorities.begin(), m_CIPNeighbourPriorities.end(), std::greater<int>());
}
