// The periodic part of bond perception: each waiting atom against the atoms
// of the list near it in the home cell and its neighbour cells. A grid over
// the positions limits each image to the atoms within bonding reach, so a
// supercell of tens of thousands of atoms takes about linear time.

#include "rbuilder/perception/bondperception.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/periodic/pbcdata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// Room beyond the bond reach for the rounding of image positions.
const double ReachMargin = 0.1;
// Cube coordinates are clamped to this, so that a neighbour's coordinate
// (one more) still fits in an int. Near points stay in one cube or adjacent
// ones, and rounding short of the clamp (some 1e10 Angstrom out at most)
// stays far below the margin.
const double FarthestCube = std::numeric_limits<int>::max() - 1;

bool IsFinite(const double* p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The atoms of a list binned by position in cubes at least reach wide:
// every atom within reach of a point lies in the point's cube or one of
// the 26 around it. Only cubes with an atom in that neighbourhood are kept,
// each with the neighbourhood's atoms, so a stray atom far from the rest
// costs 27 cubes, not the empty space between, and a look-up costs one
// search of the map. Atoms without a finite position are left out: they
// bond nothing.
class CPositionGrid
{
public:
    CPositionGrid(const CAtomList& list, double size)
        : m_Size(size)
    {
        // The atoms by the cube they lie in, each cube's in list order.
        std::unordered_map<CubeKey, std::vector<int>, CubeHash> atomsOf;
        for (int i = 0; i < list.Count(); ++i) {
            const double* p = list.AtomAt(i)->Position();
            if (IsFinite(p))
                atomsOf[KeyOf(p)].push_back(i);
        }
        // Each cube's atoms go to the lists of the 27 cubes around it.
        std::vector<int> counts;
        for (const auto& cube : atomsOf)
            ForEachAround(cube.first, [&](const CubeKey& key) {
                // A cube met for the first time takes the next number.
                const int number = m_Cubes.emplace(key, int(counts.size())).first->second;
                if (number == int(counts.size()))
                    counts.push_back(0);
                counts[std::size_t(number)] += int(cube.second.size());
            });
        m_Start.assign(counts.size() + 1, 0);
        for (std::size_t c = 0; c < counts.size(); ++c)
            m_Start[c + 1] = m_Start[c] + counts[c];
        m_Atoms.resize(std::size_t(m_Start.back()));
        std::vector<int> fill(m_Start.begin(), m_Start.end() - 1);
        for (const auto& cube : atomsOf)
            ForEachAround(cube.first, [&](const CubeKey& key) {
                int& next = fill[std::size_t(m_Cubes.find(key)->second)];
                std::copy(cube.second.begin(), cube.second.end(), m_Atoms.begin() + next);
                next += int(cube.second.size());
            });
        for (std::size_t c = 0; c < counts.size(); ++c)
            std::sort(m_Atoms.begin() + m_Start[c], m_Atoms.begin() + m_Start[c + 1]);
    }

    // The list indices of the atoms that may lie within reach of point,
    // ascending.
    void Near(const double* point, std::vector<int>& indices) const
    {
        indices.clear();
        if (!IsFinite(point))
            return;
        const auto found = m_Cubes.find(KeyOf(point));
        if (found == m_Cubes.end())
            return;
        const std::size_t cube = std::size_t(found->second);
        indices.assign(m_Atoms.begin() + m_Start[cube], m_Atoms.begin() + m_Start[cube + 1]);
    }

private:
    struct CubeKey
    {
        std::array<int, 3> c;
        bool operator==(const CubeKey& other) const { return c == other.c; }
    };
    struct CubeHash
    {
        std::size_t operator()(const CubeKey& key) const
        {
            std::uint64_t h = 0;
            for (int k : key.c)
                h = (h ^ std::uint32_t(k)) * 0x9e3779b97f4a7c15ull;
            return std::size_t(h ^ (h >> 32));
        }
    };

    template <typename Visit>
    static void ForEachAround(const CubeKey& centre, Visit visit)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz)
                    visit(CubeKey{ { centre.c[0] + dx, centre.c[1] + dy, centre.c[2] + dz } });
    }

    CubeKey KeyOf(const double* p) const
    {
        CubeKey key;
        for (std::size_t k = 0; k < 3; ++k)
            key.c[k] = int(std::max(-FarthestCube, std::min(FarthestCube, std::floor(p[k] / m_Size))));
        return key;
    }

    double m_Size;
    // Each kept cube's number n; the atoms around it are
    // m_Atoms[m_Start[n] .. m_Start[n + 1]), ascending.
    std::unordered_map<CubeKey, int, CubeHash> m_Cubes;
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
            // Partners whose image lies near the outer atom lie near the
            // outer atom moved back by the image's shift.
            const double* o = outer->Position();
            const double back[3] = { o[0] - shift[0], o[1] - shift[1], o[2] - shift[2] };
            grid.Near(back, candidates);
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
