#include "rbuilder/atoms/atompartition.h"

#include "rbuilder/atoms/atom.h"
#include "utils/math/mathutil.h"
#include "utils/math/vector3.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <utility>

bool CALPartitionOuterWalk::Applies(const CALPartitionVector& partition, const CALPartition* cell,
                                    const double* point)
{
    return partition.IsExact() && cell && point && IsFinite3(point) && partition.CellContains(cell, point);
}

CALPartitionOuterWalk::CALPartitionOuterWalk(const CALPartitionVector& partition, const CALPartition* cell,
                                             const double* point, int last,
                                             std::function<bool(const CAtom*)> accept)
    : m_Partition(partition)
    , m_Last(last)
    , m_Accept(std::move(accept))
{
    const int centre[3] = { cell->m_IX, cell->m_IY, cell->m_IZ };
    const int counts[3] = { partition.NX(), partition.NY(), partition.NZ() };
    for (int a = 0; a < 3; ++a) {
        m_Point[a] = point[a];
        m_Centre[a] = centre[a];
        m_LastRing = std::max({ m_LastRing, centre[a], counts[a] - 1 - centre[a] });
    }
    // Looking up the rings' cells one by one pays while they are fewer than
    // the stored cells; beyond that ranking the stored cells is cheaper.
    m_LookupsLeft = partition.NonEmptyCount();
}

// The box positions of a ring, the cube of that half-width less the one
// inside it, both cut to the partition's box.
qint64 CALPartitionOuterWalk::RingLookups(int ring) const
{
    const int counts[3] = { m_Partition.NX(), m_Partition.NY(), m_Partition.NZ() };
    auto cube = [&](int halfWidth) {
        qint64 positions = 1;
        for (int a = 0; a < 3; ++a)
            positions *= std::min(m_Centre[a] + halfWidth, counts[a] - 1) - std::max(m_Centre[a] - halfWidth, 0) + 1;
        return positions;
    };
    return cube(ring) - cube(ring - 1);
}

// Every atom of a cell not yet visited is farther than this from the
// point, less the rounding of the cell boxes: by ring, (ring - 1) edges
// along some axis; once ranked, the distance to the next cell's box.
double CALPartitionOuterWalk::UnvisitedBound2() const
{
    if (m_Ranking)
        return m_Ranked[m_NextRanked].bound2;
    const double bound = (m_Ring - 1) * m_Partition.Length() - 4 * m_Partition.Slack();
    return bound > 0.0 ? bound * bound : 0.0;
}

bool CALPartitionOuterWalk::Next(Found& found)
{
    for (;;) {
        const bool allVisited = m_Ranking ? m_NextRanked == m_Ranked.size() : m_Ring > m_LastRing;
        // A waiting atom strictly nearer than any unvisited one is next; an
        // equally near one could still be preceded by an earlier atom.
        if (!m_Waiting.empty() && (allVisited || m_Waiting.top().distance2 < UnvisitedBound2())) {
            found = m_Waiting.top();
            m_Waiting.pop();
            return true;
        }
        if (allVisited)
            return false;
        if (m_Ranking) {
            VisitCell(m_Ranked[m_NextRanked++].cell);
            continue;
        }
        const qint64 lookups = RingLookups(m_Ring);
        if (lookups > m_LookupsLeft) {
            RankCellsLeft();
            continue;
        }
        m_LookupsLeft -= lookups;
        VisitRing();
        ++m_Ring;
    }
}

void CALPartitionOuterWalk::VisitRing()
{
    const int r = m_Ring;
    const int n[3] = { m_Partition.NX(), m_Partition.NY(), m_Partition.NZ() };
    const int* c = m_Centre;
    // The faces of the cube of half-width r that lie inside the box; a ring
    // cut down to a few faces (a long, thin box) costs only those.
    const int low[3] = { std::max(c[0] - r, 0), std::max(c[1] - r, 0), std::max(c[2] - r, 0) };
    const int high[3] = { std::min(c[0] + r, n[0] - 1), std::min(c[1] + r, n[1] - 1), std::min(c[2] + r, n[2] - 1) };
    bool faces[3];
    for (int a = 0; a < 3; ++a)
        faces[a] = c[a] - r >= 0 || c[a] + r <= n[a] - 1;
    auto visitColumn = [&](int x, int y) {
        for (int z = low[2]; z <= high[2]; ++z)
            VisitCell(m_Partition.CellAt(x, y, z));
    };
    auto visitZFaces = [&](int x, int y) {
        if (c[2] - r >= 0)
            VisitCell(m_Partition.CellAt(x, y, c[2] - r));
        if (c[2] + r <= n[2] - 1)
            VisitCell(m_Partition.CellAt(x, y, c[2] + r));
    };
    auto visitSlab = [&](int x) {
        for (int y = low[1]; y <= high[1]; ++y)
            visitColumn(x, y);
    };
    // Inside the x faces only the y faces and the z faces are left.
    auto visitInterior = [&](int x) {
        if (faces[2]) {
            for (int y = low[1]; y <= high[1]; ++y) {
                if (std::abs(y - c[1]) == r)
                    visitColumn(x, y);
                else
                    visitZFaces(x, y);
            }
            return;
        }
        if (c[1] - r >= 0)
            visitColumn(x, c[1] - r);
        if (c[1] + r <= n[1] - 1)
            visitColumn(x, c[1] + r);
    };
    if (faces[1] || faces[2]) {
        for (int x = low[0]; x <= high[0]; ++x) {
            if (std::abs(x - c[0]) == r)
                visitSlab(x);
            else
                visitInterior(x);
        }
        return;
    }
    if (c[0] - r >= 0)
        visitSlab(c[0] - r);
    if (c[0] + r <= n[0] - 1)
        visitSlab(c[0] + r);
}

void CALPartitionOuterWalk::RankCellsLeft()
{
    m_Ranking = true;
    const double length = m_Partition.Length();
    const double slack = 4 * m_Partition.Slack();
    for (int i = 0; i < m_Partition.NonEmptyCount(); ++i) {
        const CALPartition* cell = m_Partition.NonEmptyCell(i);
        const int ring = std::max({ std::abs(cell->m_IX - m_Centre[0]), std::abs(cell->m_IY - m_Centre[1]),
                                    std::abs(cell->m_IZ - m_Centre[2]) });
        if (ring < m_Ring || cell->m_MinTag - 1 > m_Last)
            continue;
        double gap2 = 0.0;
        for (int a = 0; a < 3; ++a) {
            const double gap
                = std::max({ 0.0, cell->m_Origin[a] - m_Point[a], m_Point[a] - cell->m_Origin[a] - length });
            gap2 += gap * gap;
        }
        const double bound = std::sqrt(gap2) - slack;
        m_Ranked.push_back({ bound > 0.0 ? bound * bound : 0.0, cell });
    }
    std::sort(m_Ranked.begin(), m_Ranked.end(),
              [](const RankedCell& a, const RankedCell& b) { return a.bound2 < b.bound2; });
}

void CALPartitionOuterWalk::VisitCell(const CALPartition* cell)
{
    if (!cell || cell->m_MinTag - 1 > m_Last)
        return;
    for (CAtom* atom : cell->Atoms()) {
        if (!m_Accept(atom))
            continue;
        const double distance2 = CMathUtil::DistanceSquared(m_Point, atom->Position(), 3);
        // A scan keeps only atoms nearer than its starting bound.
        if (distance2 < DBL_MAX)
            m_Waiting.push({ distance2, atom->Tag() - 1, atom });
    }
}
