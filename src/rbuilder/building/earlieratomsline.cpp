#include "rbuilder/building/earlieratomsline.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/math/vector3.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sine of the largest angle by which a point may stray from the line as seen
// from another point. AreCollinear takes angles whose cosine is within 1e-11
// of +-1 as collinear, that is below about 4.5e-6 radians; this stays far
// inside that, so rounding in either computation cannot tip a decision.
constexpr double LineSine = 1e-6;

// A cheap test that rejects most structures at their second atom: the point
// seen from the origin along nearly the direction of the first point, or
// against it.
bool RoughlyAlong(const std::vector<const double*>& points, const double* origin, const double* point)
{
    double v[3];
    Subtract3(point, origin, v);
    const double v2 = Dot3(v, v);
    if (!(v2 > 0.0))
        return false; // coinciding or undefined positions are left to the full search
    if (points.empty())
        return true;
    double r[3];
    Subtract3(points.front(), origin, r);
    const double cross[3] = { v[1] * r[2] - v[2] * r[1], v[2] * r[0] - v[0] * r[2], v[0] * r[1] - v[1] * r[0] };
    return Dot3(cross, cross) <= LineSine * LineSine * v2 * Dot3(r, r);
}

} // namespace

bool EarlierAtomsOnOneLine(const CAtomList& list, const CAtom* atom, int last, bool withAtom)
{
    if (!atom)
        return false;
    // The line is measured from the atom, or else from the first earlier atom.
    const double* origin = withAtom ? atom->Position() : nullptr;
    std::vector<const double*> points;
    for (int i = 0; i < list.Count(); ++i) {
        const CAtom* candidate = list.AtomAt(i);
        if (candidate == atom || (i > last && candidate->Tag() - 1 > last))
            continue;
        if (!origin) {
            origin = candidate->Position();
            continue;
        }
        if (!RoughlyAlong(points, origin, candidate->Position()))
            return false;
        points.push_back(candidate->Position());
    }
    if (points.size() < 2)
        return false;

    // The line through the atom and the point farthest from it.
    const double* farthest = points.front();
    double extent2 = 0.0;
    for (const double* point : points) {
        double v[3];
        Subtract3(point, origin, v);
        if (Dot3(v, v) > extent2) {
            extent2 = Dot3(v, v);
            farthest = point;
        }
    }
    const double extent = std::sqrt(extent2);
    double u[3];
    Subtract3(farthest, origin, u);
    for (double& component : u)
        component /= extent;

    // Widest distance from the line, widened by a generous rounding margin,
    // and each point's place along it.
    const double scale = extent + std::max({ std::abs(origin[0]), std::abs(origin[1]), std::abs(origin[2]) });
    double offLine = 1e-13 * scale;
    std::vector<double> along { 0.0 };
    along.reserve(points.size() + 1);
    for (const double* point : points) {
        double v[3];
        Subtract3(point, origin, v);
        const double t = Dot3(v, u);
        double perpendicular[3];
        for (int k = 0; k < 3; ++k)
            perpendicular[k] = v[k] - t * u[k];
        offLine = std::max(offLine, std::sqrt(Dot3(perpendicular, perpendicular)) + 1e-13 * scale);
        along.push_back(t);
    }
    std::sort(along.begin(), along.end());
    double closest = HUGE_VAL;
    for (size_t k = 1; k < along.size(); ++k)
        closest = std::min(closest, along[k] - along[k - 1]);

    // Two points at least closest apart, each within offLine of the line, see
    // each other at most 2 * offLine / closest off its direction; an angle at
    // a vertex strays by at most twice that.
    return std::isfinite(offLine) && closest > 0.0 && 4.0 * offLine <= LineSine * closest;
}
