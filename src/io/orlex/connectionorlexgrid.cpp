// The reaction grid: structures with two reaction coordinates put in order
// row by row and given their grid indices.
#include "io/orlex/connectionorlex.h"

#include "io/results/orlexresultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/core/trace.h"

#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Two grid values no further apart than this count as equal, in the comparisons of values and at
// the ends of an angle window alike.
constexpr double GridTolerance = 1e-11;

bool GridUnbounded(double low, double high)
{
    return std::fabs(low) == HUGE_VAL || std::fabs(high) == HUGE_VAL;
}

// The smallest difference between neighbours of the sorted values, a zero
// difference giving way to the next one; 0 for fewer than two values.
double GridStep(std::vector<double> values)
{
    // The values are passed by copy, so sorting leaves the caller's order alone. For 0, 0, 10, 15
    // the differences 0, 10, 5 make the step 0, then 10, then 5.
    std::sort(values.begin(), values.end());
    double step = 0.0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double difference = values[i] - values[i - 1];
        step = step == 0.0 ? difference : std::min(step, difference);
    }
    return step;
}

// Whether grid point a comes before point b: by the first value, then by the
// second, each by more than the tolerance.
bool GridBefore(const std::pair<double, double>& a, const std::pair<double, double>& b)
{
    if (a.first < b.first - GridTolerance)
        return true;
    // Points equal in both values within the tolerance come before each other in neither
    // direction, so the sort leaves such a pair unswapped.
    return std::fabs(a.first - b.first) <= GridTolerance && a.second < b.second - GridTolerance;
}

} // namespace

double CConnectionOrlex::NormalizeGridAngle(double angle, double low, double high)
{
    if (std::fabs(angle + 180.0) <= GridTolerance)
        angle = 180.0;
    if (GridUnbounded(low, high))
        return angle;
    // The ends are widened by the tolerance so that an angle lying on the edge of the window is
    // not turned away by rounding.
    const double lowest = low - GridTolerance;
    const double highest = high + GridTolerance;
    auto inside = [lowest, highest](double value) { return value >= lowest && value <= highest; };
    // At most one turn is made, and only when it lands inside: in the window [160, 200], -170
    // becomes 190, while 100 stays 100 because 460 is outside.
    if (angle < lowest && inside(angle + 360.0))
        angle += 360.0;
    if (angle > highest && inside(angle - 360.0))
        angle -= 360.0;
    return angle;
}

void CConnectionOrlex::ReadGridData()
{
    const std::size_t count = m_Records.size();
    if (count == 0)
        return;
    std::vector<COrlexResultData*> records;
    // All or nothing: a single record of another kind, without atoms, or with a number of reaction
    // coordinates other than two ends the call before any record is changed or moved.
    for (CResultData* record : m_Records) {
        COrlexResultData* orlex = record ? record->AsOrlexResultData() : nullptr;
        if (!orlex || !orlex->atomList || orlex->atomList->CountNegativeOptFlags() != 2)
            return;
        records.push_back(orlex);
    }

    bool angular[2] = { true, true };
    // The first structure alone decides which of the two coordinates are angles, and its answer is
    // applied to all the others.
    records.front()->atomList->ReactionCoordinateKinds(&angular[0], &angular[1]);
    std::vector<std::pair<double, double>> raw(count);
    for (std::size_t i = 0; i < count; ++i)
        records[i]->atomList->ReactionCoordinateValues(&raw[i].first, &raw[i].second);

    // Windows that keep an angular coordinate in one piece across +-180.
    double low[2] = { -HUGE_VAL, -HUGE_VAL };
    double high[2] = { HUGE_VAL, HUGE_VAL };
    // With no angle, or a single structure, the windows stay unbounded and the normalising below
    // only turns -180 into 180.
    if ((angular[0] || angular[1]) && count > 1) {
        auto unbounded = [&angular](int c, double value) {
            return angular[c] ? NormalizeGridAngle(value, -HUGE_VAL, HUGE_VAL) : value;
        };
        // The first structure is the reference point. Structures sharing its second value supply
        // the values of the first coordinate, and the other way round, so a full grid of 3 by 4
        // gives lists of 3 and 4 whose product is the count of 12.
        const double first = unbounded(0, raw[0].first);
        const double second = unbounded(1, raw[0].second);
        std::vector<double> firstValues{ first };
        std::vector<double> secondValues{ second };
        for (std::size_t i = 1; i < count; ++i) {
            const double s = unbounded(0, raw[i].first);
            const double t = unbounded(1, raw[i].second);
            if (std::fabs(t - second) <= GridTolerance)
                firstValues.push_back(s);
            if (std::fabs(s - first) <= GridTolerance)
                secondValues.push_back(t);
        }
        // A mismatch is only traced; the ordering goes on with the windows the lists give.
        if (count != firstValues.size() * secondValues.size())
            qCDebug(VelorixTrace, "Inconsistency in grid dimensions!  ndim1 %d, ndim2 %d, ngeom %d",
                    int(firstValues.size()), int(secondValues.size()), int(count));
        // The window reaches (n - 1) / 2 whole steps, in integer division, to each side of the
        // first structure's value. With 180 first and 160, 170, -170, -160 after it, the step is
        // 10 and the half width 20, so the window is [160, 200] and the negative angles become 190
        // and 200.
        const double halfFirst = double((firstValues.size() - 1) / 2) * GridStep(firstValues);
        const double halfSecond = double((secondValues.size() - 1) / 2) * GridStep(secondValues);
        low[0] = first - halfFirst;
        high[0] = first + halfFirst;
        low[1] = second - halfSecond;
        high[1] = second + halfSecond;
    }

    std::vector<std::pair<double, double>> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = raw[i];
        if (angular[0])
            values[i].first = NormalizeGridAngle(raw[i].first, low[0], high[0]);
        if (angular[1])
            values[i].second = NormalizeGridAngle(raw[i].second, low[1], high[1]);
    }

    // Row by row: a selection sort, as stable against near-equal values as
    // the tolerance makes it.
    for (std::size_t position = 0; position + 1 < count; ++position) {
        std::size_t best = position + 1;
        for (std::size_t q = position + 2; q < count; ++q) {
            if (GridBefore(values[q], values[best]))
                best = q;
        }
        if (GridBefore(values[best], values[position])) {
            // The three arrays are swapped together, so that one index keeps meaning the same
            // structure in all of them. Swapping m_Records changes the order of the connection's
            // own records.
            std::swap(values[best], values[position]);
            std::swap(records[best], records[position]);
            std::swap(m_Records[best], m_Records[position]);
        }
    }

    int row = 0;
    int column = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            // Neighbours are compared, so the spacing need not be even: (1, 5), (1, 6), (2, 5) get
            // row and column (0, 0), (0, 1), (1, 0). A repeated point takes the next column.
            if (std::fabs(values[i].first - values[i - 1].first) > GridTolerance) {
                ++row;
                column = 0;
            } else {
                ++column;
            }
        }
        // The record receives the normalised values, such as 190 for an angle read as -170, so
        // they rise steadily along the grid.
        records[i]->SetRxnGridPoint(row, column, values[i].first, values[i].second);
    }
}
