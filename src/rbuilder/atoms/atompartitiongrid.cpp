/*
 * Sorts the finite atoms of one class within a cell into small cubic bins and hands them out
 * nearest first from a given point. The constructor picks the bin edge from the number and spread
 * of the atoms and stores the bins as one flat array with start offsets. A Walk visits the bins in
 * cubic shells around the point's bin, queues the accepted atoms, and releases the nearest once no
 * unvisited bin can hold one as near. The walk refers to the grid and the grid to the cell's atom
 * vector, so both must outlive the walk.
 */
#include "rbuilder/atoms/atompartitiongrid.h"

#include "rbuilder/atoms/atom.h"
#include "utils/math/mathutil.h"
#include "utils/math/vector3.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// About this many filed atoms per bin.
constexpr double AtomsPerBin = 2.0;

} // namespace

CALPartitionGrid::CALPartitionGrid(const std::vector<CAtom*>& atoms, bool terminal)
    : m_Atoms(atoms)
{
    std::vector<int> filed;
    double high[3] = { -HUGE_VAL, -HUGE_VAL, -HUGE_VAL };
    for (double& low : m_Low)
        low = HUGE_VAL;
    for (size_t i = 0; i < atoms.size(); ++i) {
        const double* p = atoms[i]->Position();
        if (atoms[i]->IsHalogen(true) != terminal || !IsFinite3(p))
            continue;
        filed.push_back(int(i));
        for (int a = 0; a < 3; ++a) {
            m_Low[a] = std::min(m_Low[a], p[a]);
            high[a] = std::max(high[a], p[a]);
        }
    }
    double extent[3] = { 0, 0, 0 };
    double largest = 0.0;
    double farthest = 0.0;
    for (int a = 0; a < 3; ++a) {
        // With nothing filed the bounds are still infinite; zeroing them leaves a single empty
        // bin.
        if (filed.empty())
            m_Low[a] = high[a] = 0.0;
        extent[a] = high[a] - m_Low[a];
        largest = std::max(largest, extent[a]);
        farthest = std::max({ farthest, std::abs(m_Low[a]), std::abs(high[a]) });
    }
    // Halve the bins while they stay no more than the atoms call for; an
    // extent that overflows or vanishes leaves one bin.
    if (largest > 0.0 && std::isfinite(largest)) {
        const double target = std::max(1.0, double(filed.size()) / AtomsPerBin);
        auto binsFor = [&](double edge) {
            return (std::floor(extent[0] / edge) + 1) * (std::floor(extent[1] / edge) + 1)
                * (std::floor(extent[2] / edge) + 1);
        };
        // For 100 atoms filling a unit cube the target is 50 bins: edge 0.5 needs 3 * 3 * 3 = 27
        // and is taken, edge 0.25 would need 125 and is not. The 1e-6 limit keeps the longest axis
        // to about a million bins.
        m_Edge = largest;
        while (m_Edge / 2 > largest * 1e-6 && binsFor(m_Edge / 2) <= target)
            m_Edge /= 2;
        for (int a = 0; a < 3; ++a)
            m_Bins[a] = int(std::floor(extent[a] / m_Edge)) + 1;
    }
    m_Slack = 1e-12 * (farthest + m_Edge);

    const int binCount = m_Bins[0] * m_Bins[1] * m_Bins[2];
    std::vector<int> binOf(filed.size());
    // Counts are stored one slot up so that the running sum turns them into start offsets: bins of
    // 2, 0 and 3 atoms give 0, 2, 0, 3 and then 0, 2, 2, 5.
    m_Start.assign(size_t(binCount) + 1, 0);
    for (size_t k = 0; k < filed.size(); ++k) {
        const double* p = atoms[size_t(filed[k])]->Position();
        binOf[k] = Index(BinOf(p[0], 0), BinOf(p[1], 1), BinOf(p[2], 2));
        ++m_Start[size_t(binOf[k]) + 1];
    }
    for (int b = 0; b < binCount; ++b)
        m_Start[size_t(b) + 1] += m_Start[size_t(b)];
    m_Entries.resize(filed.size());
    // A working copy holds the next free slot of each bin, leaving m_Start intact. Since filed is
    // ascending, the entries within a bin are too.
    std::vector<int> fill(m_Start.begin(), m_Start.end() - 1);
    for (size_t k = 0; k < filed.size(); ++k)
        m_Entries[size_t(fill[size_t(binOf[k])]++)] = filed[k];
}

int CALPartitionGrid::BinOf(double coordinate, int axis) const
{
    // Clamping to the border bins lets a walk start from a point outside the grid; a NaN quotient
    // goes to bin 0.
    const double quotient = (coordinate - m_Low[axis]) / m_Edge;
    if (!(quotient >= 0.0))
        return 0;
    if (quotient >= double(m_Bins[axis] - 1))
        return m_Bins[axis] - 1;
    return int(quotient);
}

CALPartitionGrid::Walk::Walk(
    const CALPartitionGrid& grid, const double* point, std::function<bool(const CAtom*)> accept)
    : m_Grid(grid)
    , m_Accept(std::move(accept))
{
    for (int a = 0; a < 3; ++a) {
        m_Point[a] = point[a];
        m_Centre[a] = grid.BinOf(point[a], a);
        // The last ring is the one reaching the farthest border: with 5 bins and centre 1 it is
        // max(1, 3) = 3.
        m_LastRing = std::max({ m_LastRing, m_Centre[a], grid.m_Bins[a] - 1 - m_Centre[a] });
    }
}

// Every atom in a bin not yet visited differs from the point by at least
// the edge times (ring - 1) along some axis, less the rounding of the bins.
double CALPartitionGrid::Walk::UnvisitedBound2() const
{
    // The point may lie right at the side of its own bin, so only ring - 1 whole bins are sure to
    // separate it from the next ring. With edge 0.5 and rings 0 and 1 visited, the bound is just
    // under 0.5, so a squared distance of 0.2 is released while 0.3 waits for ring 2.
    const double bound = (m_Ring - 1) * m_Grid.m_Edge * (1 - 1e-9) - m_Grid.m_Slack;
    return bound > 0.0 ? bound * bound : 0.0;
}

bool CALPartitionGrid::Walk::Next(Found& found)
{
    for (;;) {
        // A waiting atom strictly nearer than any unvisited one is next;
        // an equally near one could still be preceded by an earlier atom.
        if (!m_Waiting.empty() && (m_Ring > m_LastRing || m_Waiting.top().distance2 < UnvisitedBound2())) {
            found = m_Waiting.top();
            m_Waiting.pop();
            return true;
        }
        if (m_Ring > m_LastRing)
            return false;
        VisitRing();
        ++m_Ring;
    }
}

void CALPartitionGrid::Walk::VisitRing()
{
    const int r = m_Ring;
    const int* n = m_Grid.m_Bins;
    const int* c = m_Centre;
    for (int x = std::max(c[0] - r, 0); x <= std::min(c[0] + r, n[0] - 1); ++x) {
        for (int y = std::max(c[1] - r, 0); y <= std::min(c[1] + r, n[1] - 1); ++y) {
            // On an x or y face of the shell the whole z column belongs to the ring; elsewhere
            // only its two ends do. Ring 0 takes this branch and visits the centre bin once.
            if (std::abs(x - c[0]) == r || std::abs(y - c[1]) == r) {
                for (int z = std::max(c[2] - r, 0); z <= std::min(c[2] + r, n[2] - 1); ++z)
                    VisitBin(x, y, z);
            } else {
                if (c[2] - r >= 0)
                    VisitBin(x, y, c[2] - r);
                if (r > 0 && c[2] + r <= n[2] - 1)
                    VisitBin(x, y, c[2] + r);
            }
        }
    }
}

void CALPartitionGrid::Walk::VisitBin(int x, int y, int z)
{
    const int bin = m_Grid.Index(x, y, z);
    for (int k = m_Grid.m_Start[size_t(bin)]; k < m_Grid.m_Start[size_t(bin) + 1]; ++k) {
        const int order = m_Grid.m_Entries[size_t(k)];
        CAtom* atom = m_Grid.m_Atoms[size_t(order)];
        // Acceptance is decided when the bin is visited, not when the atom is handed out.
        if (!m_Accept(atom))
            continue;
        const double distance2 = CMathUtil::DistanceSquared(m_Point, atom->Position(), 3);
        if (distance2 < DBL_MAX)
            m_Waiting.push({ distance2, order, atom });
    }
}
