// The periodic part of bond perception: each waiting atom against every
// atom of the list in the home cell and its neighbour cells.

#include "rbuilder/bondperception.h"

#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/pbcdata.h"

bool CBondPerception::FindPeriodicBonds(const CPBCData& cell, bool replace, bool inCell)
{
    bool changed = false;
    const int neighbours = cell.NeighbourCount();
    m_Bonds.Reserve(std::size_t(m_List.Count()));
    for (int i = 0; i < m_List.Count(); ++i) {
        CAtom* outer = m_List.AtomAt(i);
        if (!IsOuterAtom(outer, replace, false))
            continue;
        // The home cell (index 0) first, when in-cell bonds are wanted.
        for (int n = inCell ? 0 : 1; n < neighbours; ++n) {
            const int code = cell.NeighbourFlagsOfIndex(n);
            const int opposite = CPBCData::OppositeFlags(code);
            double shift[3] = { 0, 0, 0 };
            cell.LatticeVectorSum(code, shift, false);
            for (int j = 0; j < m_List.Count(); ++j) {
                CAtom* candidate = m_List.AtomAt(j);
                if (n == 0 && candidate == outer)
                    continue;
                const double* p = candidate->Position();
                const double image[3] = { p[0] + shift[0], p[1] + shift[1], p[2] + shift[2] };
                changed |= TryPair(outer, candidate, image, code, opposite, false);
            }
        }
    }
    m_Bonds.Store();
    return changed;
}
