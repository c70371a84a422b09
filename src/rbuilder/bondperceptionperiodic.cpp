// The periodic part of bond perception: each waiting atom against the atoms
// of the list near it in the home cell and its neighbour cells. A grid over
// the positions limits each image to the atoms within bonding reach, so a
// supercell of tens of thousands of atoms takes about linear time.

#include "rbuilder/bondperception.h"

#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/element.h"
#include "rbuilder/pbcdata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Room beyond the bond reach for the rounding of image positions.
const double ReachMargin = 0.1;
// Cells in the grid at most per atom, so scattered positions cost no memory.
const std::int64_t CellsPerAtom = 4;

// The atoms of a list binned by position in cubes at least reach wide:
// every atom within reach of a point lies in the point's cube or one of
// the 26 around it. Atoms without a finite position are left out: they bond
// nothing.
class CPositionGrid
{
public:
    CPositionGrid(const CAtomList& list, double reach)
    {
        double low[3] = { 0, 0, 0 };
        double high[3] = { 0, 0, 0 };
        bool any = false;
        for (int i = 0; i < list.Count(); ++i) {
            const double* p = list.AtomAt(i)->Position();
            if (!IsFinite(p))
                continue;
            for (int k = 0; k < 3; ++k) {
                low[k] = any ? std::min(low[k], p[k]) : p[k];
                high[k] = any ? std::max(high[k], p[k]) : p[k];
            }
            any = true;
        }
        if (!any)
            return;
        const std::int64_t cap = std::max<std::int64_t>(64, CellsPerAtom * list.Count());
        m_Size = reach;
        for (;;) {
            std::int64_t total = 1;
            bool fits = true;
            for (int k = 0; k < 3; ++k) {
                const double span = std::floor((high[k] - low[k]) / m_Size) + 1;
                fits = fits && std::isfinite(span) && span <= double(cap);
                m_Dims[k] = fits ? int(span) : 1;
                total *= m_Dims[k];
            }
            if (fits && total <= cap)
                break;
            m_Size *= 2;
            if (!std::isfinite(m_Size))
                return; // positions too far apart to bin: the caller scans all
        }
        std::copy(low, low + 3, m_Low);
        // Counting sort into cells, each cell's atoms in list order.
        m_Start.assign(std::size_t(m_Dims[0]) * m_Dims[1] * m_Dims[2] + 1, 0);
        std::vector<int> cellOf(std::size_t(list.Count()), -1);
        for (int i = 0; i < list.Count(); ++i) {
            const double* p = list.AtomAt(i)->Position();
            if (!IsFinite(p))
                continue;
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = std::min(m_Dims[k] - 1, std::max(0, int(std::floor((p[k] - m_Low[k]) / m_Size))));
            cellOf[std::size_t(i)] = Flat(c);
            ++m_Start[std::size_t(cellOf[std::size_t(i)]) + 1];
        }
        for (std::size_t c = 1; c < m_Start.size(); ++c)
            m_Start[c] += m_Start[c - 1];
        m_Atoms.resize(std::size_t(m_Start.back()));
        std::vector<int> fill(m_Start.begin(), m_Start.end() - 1);
        for (int i = 0; i < list.Count(); ++i)
            if (cellOf[std::size_t(i)] >= 0)
                m_Atoms[std::size_t(fill[std::size_t(cellOf[std::size_t(i)])]++)] = i;
        m_Built = true;
    }

    bool IsBuilt() const { return m_Built; }

    // The list indices of the atoms that may lie within reach of point,
    // ascending.
    void Near(const double* point, std::vector<int>& indices) const
    {
        indices.clear();
        if (!IsFinite(point))
            return;
        int from[3];
        int to[3];
        for (int k = 0; k < 3; ++k) {
            const double c = std::floor((point[k] - m_Low[k]) / m_Size);
            if (c < -1 || c > m_Dims[k])
                return;
            from[k] = std::max(0, int(c) - 1);
            to[k] = std::min(m_Dims[k] - 1, int(c) + 1);
        }
        int c[3];
        for (c[0] = from[0]; c[0] <= to[0]; ++c[0])
            for (c[1] = from[1]; c[1] <= to[1]; ++c[1])
                for (c[2] = from[2]; c[2] <= to[2]; ++c[2]) {
                    const int flat = Flat(c);
                    indices.insert(indices.end(), m_Atoms.begin() + m_Start[std::size_t(flat)],
                                   m_Atoms.begin() + m_Start[std::size_t(flat) + 1]);
                }
        std::sort(indices.begin(), indices.end());
    }

private:
    static bool IsFinite(const double* p)
    {
        return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    }
    int Flat(const int* c) const { return (c[0] * m_Dims[1] + c[1]) * m_Dims[2] + c[2]; }

    bool m_Built = false;
    double m_Low[3] = { 0, 0, 0 };
    double m_Size = 1;
    int m_Dims[3] = { 1, 1, 1 };
    std::vector<int> m_Start;
    std::vector<int> m_Atoms;
};

} // namespace

double CBondPerception::BondReach() const
{
    double radius = 0;
    for (int i = 0; i < m_List.Count(); ++i)
        radius = std::max(radius, ElementBondRadius(m_List.AtomAt(i)->AtomicNumber()));
    double factor = 0;
    for (int band : { CBondDistanceFactors::Cutoff, CBondDistanceFactors::AromaticBand,
                      CBondDistanceFactors::DoubleBand, CBondDistanceFactors::TripleBand })
        factor = std::max(factor, m_Factors[band]);
    const double reach = 2 * radius * factor;
    // Odd factors or radii (not finite) leave the pair test's own cap.
    return std::isfinite(reach) ? std::min(reach, FarthestBond) : FarthestBond;
}

bool CBondPerception::FindPeriodicBonds(const CPBCData& cell, bool replace, bool inCell)
{
    bool changed = false;
    const int neighbours = cell.NeighbourCount();
    std::vector<double> shifts(std::size_t(3 * neighbours), 0.0);
    for (int n = 0; n < neighbours; ++n)
        cell.LatticeVectorSum(cell.NeighbourFlagsOfIndex(n), &shifts[std::size_t(3 * n)], false);
    const CPositionGrid grid(m_List, BondReach() + ReachMargin);
    std::vector<int> candidates;
    if (!grid.IsBuilt()) {
        candidates.resize(std::size_t(m_List.Count()));
        for (int j = 0; j < m_List.Count(); ++j)
            candidates[std::size_t(j)] = j;
    }
    m_Bonds.Reserve(std::size_t(m_List.Count()));
    for (int i = 0; i < m_List.Count(); ++i) {
        CAtom* outer = m_List.AtomAt(i);
        if (!IsOuterAtom(outer, replace, false))
            continue;
        // The home cell (index 0) first, when in-cell bonds are wanted; the
        // partners of each image in list order, as the bonds' order shows.
        for (int n = inCell ? 0 : 1; n < neighbours; ++n) {
            const int code = cell.NeighbourFlagsOfIndex(n);
            const int opposite = CPBCData::OppositeFlags(code);
            const double* shift = &shifts[std::size_t(3 * n)];
            if (grid.IsBuilt()) {
                // Partners whose image lies near the outer atom lie near
                // the outer atom moved back by the image's shift.
                const double* o = outer->Position();
                const double back[3] = { o[0] - shift[0], o[1] - shift[1], o[2] - shift[2] };
                grid.Near(back, candidates);
            }
            for (int j : candidates) {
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
