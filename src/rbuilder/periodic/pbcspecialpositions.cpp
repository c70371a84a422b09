// The special (Wyckoff) positions of the chosen possible group of a
// CPBCData cell as points, segments and faces for the molecule view.

#include "rbuilder/periodic/pbcdata.h"

#include "rbuilder/periodic/spacegroup.h"

#include <cmath>
#include <vector>

namespace {

// Coordinates are not reduced modulo one: 0 and 1 count as different, which keeps both ends of a
// segment that crosses the cell.
bool SameFractionalPoint(const CPBCData::Point& p, const CPBCData::Point& q, int dim)
{
    for (int k = 0; k < dim; ++k)
        if (std::abs(p[k] - q[k]) >= CPBCData::PBCTolerance)
            return false;
    return true;
}

double PointDistanceSquared(const CPBCData::Point& p, const CPBCData::Point& q)
{
    double sum = 0;
    for (int k = 0; k < 3; ++k)
        sum += (p[k] - q[k]) * (p[k] - q[k]);
    return sum;
}

// The fractional points of one entry: a fixed point, or the distinct
// corners its free parameters reach at 0 and 1, walked nearest first.
std::vector<CPBCData::Point> EntryPoints(const CSpaceGroup& group, int entry, int dim)
{
    const CPosFactors* rows[3] = {nullptr, nullptr, nullptr};
    for (int r = 0; r < dim; ++r) {
        if (entry >= int(group.m_specialPositions[r].size()))
            return {};
        rows[r] = &group.m_specialPositions[r][size_t(entry)];
    }

    std::vector<CPBCData::Point> members;
    const int candidateCount = 1 << dim;
    for (int n = 0; n < candidateCount; ++n) {
        // x varies slowest, the last parameter fastest.
        double parameters[3] = {0, 0, 0};
        // The bits of n are the parameters, the first one highest: in three dimensions n = 5 is
        // binary 101 and gives 1, 0, 1.
        for (int p = 0; p < dim; ++p)
            parameters[p] = (n >> (dim - 1 - p)) & 1;
        CPBCData::Point point = {0, 0, 0};
        for (int r = 0; r < dim; ++r) {
            const CPosFactors& row = *rows[r];
            // The fourth factor is the constant term; the first ones multiply the free parameters.
            point[r] = row[3];
            for (int p = 0; p < dim; ++p)
                point[r] += parameters[p] * row[p];
        }
        // Parameters that an entry does not use produce repeats. For (x, 1/2, z) the eight
        // candidates reduce to four corners, and a fixed point reduces to one.
        bool known = false;
        for (const auto& member : members)
            known = known || SameFractionalPoint(member, point, dim);
        if (!known)
            members.push_back(point);
    }

    // The corners (0, 0), (0, 1), (1, 0), (1, 1) in x and z would cross the face in that order.
    // Walking to the nearest unplaced corner gives (0, 0), (0, 1), (1, 1), (1, 0), which goes
    // round its edge; on a tie the earlier corner wins.
    std::vector<CPBCData::Point> path;
    std::vector<bool> placed(members.size(), false);
    path.push_back(members[0]);
    placed[0] = true;
    for (size_t step = 1; step < members.size(); ++step) {
        size_t nearest = 0;
        double best = HUGE_VAL;
        for (size_t m = 0; m < members.size(); ++m) {
            if (placed[m])
                continue;
            const double d = PointDistanceSquared(path.back(), members[m]);
            if (d < best) {
                best = d;
                nearest = m;
            }
        }
        placed[nearest] = true;
        path.push_back(members[nearest]);
    }
    return path;
}

} // namespace

CPBCData::Point CPBCData::SitePoint(int i) const
{
    if (i < 0 || i >= m_sitePointCount)
        return {0, 0, 0};
    return {m_sitePointsX[i], m_sitePointsY[i], m_sitePointsZ[i]};
}

int CPBCData::SitePointTag(int i) const
{
    return i >= 0 && i < m_sitePointCount ? m_sitePointTags[i] : 0;
}

// Rebuilds the displayed points from the chosen possible group, its entry and the view mode.
// Clearing comes first, so every early return leaves an empty set instead of the points of an
// earlier group.
void CPBCData::UpdateSpecialPositions()
{
    m_sitePointsX.clear();
    m_sitePointsY.clear();
    m_sitePointsZ.clear();
    m_sitePointTags.clear();
    m_sitePointCount = 0;

    const int dim = m_latticeDim;
    if (dim < 1 || dim > 3)
        return;
    const CSpaceGroup* group = ActivePossibleSpaceGroupRecord(-1);
    // The chosen entry must be valid in every mode, even in mode 3, which lists all entries.
    if (!group || m_specialPosEntry < 0 || m_specialPosEntry >= group->m_specialPositionCount)
        return;

    std::vector<int> entries;
    switch (m_viewSpecialPosMode) {
    case 1: entries.push_back(m_specialPosEntry); break;
    case 2: {
        // Mode 2 widens the choice to all entries that share its Wyckoff value.
        const int wyckoff = group->SpecialPositionWyckoff(m_specialPosEntry);
        for (int i = 0; i < group->m_specialPositionCount; ++i)
            if (group->SpecialPositionWyckoff(i) == wyckoff)
                entries.push_back(i);
        break;
    }
    case 3:
        for (int i = 0; i < group->m_specialPositionCount; ++i)
            entries.push_back(i);
        break;
    default: return;
    }

    for (int entry : entries) {
        const std::vector<Point> points = EntryPoints(*group, entry, dim);
        for (const Point& f : points) {
            double p[3] = {0, 0, 0};
            FractionalToCartesian(f.data(), p, false);
            m_sitePointsX.append(p[0]);
            m_sitePointsY.append(p[1]);
            m_sitePointsZ.append(p[2]);
            // Each point carries the number of points in its own entry, so a reader can split the
            // flat arrays again: 1 is a single point, 2 a segment, 4 a face, and the next entry
            // starts that many places further on.
            m_sitePointTags.append(int(points.size()));
        }
        m_sitePointCount += int(points.size());
    }
}
