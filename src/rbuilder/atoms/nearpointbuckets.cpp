/*
 * Narrows a search for near points to a grid, so that not every pair has to be measured. The
 * constructor sizes the cells per axis, gives each filed point a key of group and cell, and sorts
 * the filed indices so that each bucket is one contiguous range. A query then gathers the ranges
 * of the point's own and neighbouring cells and adds the points that could not be filed. It
 * returns only indices above the queried one, so a pair comes up once, from its lower index. The
 * result is a list of candidates; no distance is tested here.
 */
#include "rbuilder/atoms/nearpointbuckets.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Beyond these the bucket index of a point loses the exactness the reach
// margin relies on: an open-axis quotient keeps 2^-16 of precision, and the
// fraction of a periodic coordinate stays exact for any finite value.
constexpr double OpenLimit = 68719476736.0;         // 2^36 cell widths
constexpr double PeriodicLimit = 1125899906842624.0; // 2^50
constexpr std::int64_t MostPeriodicCells = 1 << 20;

// The dot product gives the coordinate along an axis. On a periodic axis one period is one unit of
// it, since only the fraction is used later.
double Along(const double* direction, const double* p)
{
    return direction[0] * p[0] + direction[1] * p[1] + direction[2] * p[2];
}

} // namespace

std::size_t CNearPointBuckets::KeyHash::operator()(const Key& key) const
{
    // Equal keys must hash alike, but different ones may collide, as the map still compares whole
    // keys.
    std::uint64_t h = std::uint64_t(std::uint32_t(key.group)) * 0x9E3779B97F4A7C15ull;
    for (std::int64_t c : key.cell) {
        h ^= std::uint64_t(c) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    }
    return std::size_t(h ^ (h >> 31));
}

CNearPointBuckets::CNearPointBuckets(const std::vector<const double*>& points, const std::vector<int>& groups,
                                     std::vector<Filing> filing, const std::vector<Axis>& axes)
    : m_Filing(std::move(filing))
{
    for (std::size_t k = 0; k < axes.size() && k < 3; ++k) {
        AxisCells cells { axes[k], 1, 0.0 };
        const double reach = axes[k].reach;
        // An axis whose reach is no usable width files every point in one cell.
        if (reach > 0 && std::isfinite(reach)) {
            if (axes[k].periodic) {
                // Cells are at least 1.25 times the reach wide: a reach of 0.1 gives 8 cells of
                // 0.125. A reach of 0.3 gives 2, and the axis stays one cell, because with two
                // cells the left and right neighbours would be the same bucket, listed twice.
                const double count = std::floor(0.8 / reach);
                if (count >= 3)
                    cells.count = std::min<std::int64_t>(MostPeriodicCells, std::int64_t(count));
            } else if (std::isfinite(1.25 * reach)) {
                // With a reach of 2 the width is 2.5, so points within reach are at most 0.8 cells
                // apart and lie in the same or adjacent cells. Count 0 marks the axis as open,
                // with unlimited cells.
                cells.width = 1.25 * reach;
                cells.count = 0;
            }
        }
        m_Axes.push_back(cells);
    }

    const int n = int(m_Filing.size());
    m_Keys.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        // Without axes, or with a coordinate that has no reliable cell, a point is set apart and
        // will be offered against all others rather than lost.
        if (m_Filing[std::size_t(i)] == File && (m_Axes.empty() || !CellOf(points[std::size_t(i)], m_Keys[std::size_t(i)].cell)))
            m_Filing[std::size_t(i)] = Apart;
        m_Keys[std::size_t(i)].group = groups[std::size_t(i)];
        if (m_Filing[std::size_t(i)] == File)
            m_Filed.push_back(i);
        else if (m_Filing[std::size_t(i)] == Apart)
            m_Apart.push_back(i);
        // Indices are appended in rising order, which the binary searches in the query depend on.
        if (m_Filing[std::size_t(i)] != Skip)
            m_Taking.push_back(i);
    }
    // The index comes last in the comparison, so each bucket's range is ascending as well.
    auto order = [&](int a, int b) {
        const Key& ka = m_Keys[std::size_t(a)];
        const Key& kb = m_Keys[std::size_t(b)];
        return std::tie(ka.group, ka.cell, a) < std::tie(kb.group, kb.cell, b);
    };
    std::sort(m_Filed.begin(), m_Filed.end(), order);
    m_Buckets.reserve(m_Filed.size());
    for (int begin = 0; begin < int(m_Filed.size());) {
        const Key& key = m_Keys[std::size_t(m_Filed[std::size_t(begin)])];
        int end = begin + 1;
        while (end < int(m_Filed.size()) && m_Keys[std::size_t(m_Filed[std::size_t(end)])] == key)
            ++end;
        m_Buckets.emplace(key, Range { begin, end });
        begin = end;
    }
}

bool CNearPointBuckets::CellOf(const double* p, std::array<std::int64_t, 3>& cell) const
{
    cell = { 0, 0, 0 };
    for (std::size_t k = 0; k < m_Axes.size(); ++k) {
        const AxisCells& axis = m_Axes[k];
        const double g = Along(axis.axis.direction, p);
        if (axis.count == 0) {
            const double q = g / axis.width;
            // Written as a negated comparison so that NaN is refused too.
            if (!(std::abs(q) <= OpenLimit))
                return false;
            cell[k] = std::int64_t(std::floor(q));
        } else {
            if (!(std::abs(g) <= PeriodicLimit))
                return false;
            // g - floor(g) is exact, so the wrap adds no error.
            const double fraction = g - std::floor(g);
            // With 8 cells, -0.25 has the fraction 0.75 and falls in cell 6. The minimum holds a
            // product that reaches the count in the last cell.
            cell[k] = std::min(axis.count - 1, std::int64_t(fraction * double(axis.count)));
        }
    }
    return true;
}

void CNearPointBuckets::AddRange(const Key& key, int after, std::vector<int>& out) const
{
    const auto found = m_Buckets.find(key);
    if (found == m_Buckets.end())
        return;
    const auto first = m_Filed.begin() + found->second.begin;
    const auto last = m_Filed.begin() + found->second.end;
    // The range is ascending, so the search skips the point itself and all lower indices.
    out.insert(out.end(), std::upper_bound(first, last, after), last);
}

void CNearPointBuckets::Candidates(int i, std::vector<int>& out) const
{
    out.clear();
    if (i < 0 || i >= int(m_Filing.size()))
        return;
    // A point without a cell has no neighbourhood to search, so it gets every later point that is
    // not skipped, whatever its group.
    if (m_Filing[std::size_t(i)] != File) {
        out.assign(std::upper_bound(m_Taking.begin(), m_Taking.end(), i), m_Taking.end());
        return;
    }
    // The neighbouring cells along each axis, each once (a periodic axis of
    // at least three cells has three distinct ones, an axis of one cell one).
    std::array<std::array<std::int64_t, 3>, 3> steps {};
    std::array<int, 3> stepCount { { 1, 1, 1 } };
    const Key& own = m_Keys[std::size_t(i)];
    for (std::size_t k = 0; k < 3; ++k) {
        steps[k] = { own.cell[k], 0, 0 };
        if (k >= m_Axes.size() || m_Axes[k].count == 1)
            continue;
        const std::int64_t c = own.cell[k];
        const std::int64_t count = m_Axes[k].count;
        if (count == 0)
            steps[k] = { c - 1, c, c + 1 };
        else
            steps[k] = { (c + count - 1) % count, c, (c + 1) % count };
        stepCount[k] = 3;
    }
    Key key { own.group, { 0, 0, 0 } };
    for (int a = 0; a < stepCount[0]; ++a) {
        key.cell[0] = steps[0][std::size_t(a)];
        for (int b = 0; b < stepCount[1]; ++b) {
            key.cell[1] = steps[1][std::size_t(b)];
            for (int c = 0; c < stepCount[2]; ++c) {
                key.cell[2] = steps[2][std::size_t(c)];
                AddRange(key, i, out);
            }
        }
    }
    // Points set apart are in no bucket and must be added to every query; their group is not
    // compared.
    out.insert(out.end(), std::upper_bound(m_Apart.begin(), m_Apart.end(), i), m_Apart.end());
    // Buckets arrive in cell order, so sorting restores the ascending order that the other branch
    // also returns.
    std::sort(out.begin(), out.end());
}
