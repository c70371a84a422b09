// Marching squares over a contour plane's grid: the segments of one square
// and the pass over every square at a level and at its negative.

#include "graphics/surfaces/cubegrid.h"

#include <cmath>

namespace {

const double ContourTiny = 1e-11;
// Edges 0 (corners 0-1), 1 (1-2), 2 (2-3) and 3 (3-0), each interpolated
// from its corner of lower grid index, so that the squares on either side of
// a grid edge compute the same bits for its point.
const int SquareEdgeCorners[4][2] = { { 0, 1 }, { 1, 2 }, { 3, 2 }, { 0, 3 } };

// Edge pairs by case index; -1 ends a row. The ambiguous cases 5 and 10 are
// settled by the saddle value apart.
const int SquareSegments[16][4] = {
    { -1, -1, -1, -1 }, { 0, 3, -1, -1 }, { 1, 0, -1, -1 }, { 1, 3, -1, -1 },
    { 2, 1, -1, -1 },   { -1, -1, -1, -1 }, { 2, 0, -1, -1 }, { 2, 3, -1, -1 },
    { 3, 2, -1, -1 },   { 0, 2, -1, -1 },  { -1, -1, -1, -1 }, { 1, 2, -1, -1 },
    { 3, 1, -1, -1 },   { 0, 1, -1, -1 },  { 3, 0, -1, -1 },  { -1, -1, -1, -1 },
};

// The value of the bilinear interpolant at its saddle point; the level when
// the interpolant has none.
double SaddleValue(const GridCell& cell)
{
    const double* v = cell.value;
    const double denominator = v[0] + v[2] - v[1] - v[3];
    return denominator == 0.0 ? cell.level : (v[0] * v[2] - v[1] * v[3]) / denominator;
}

bool Crosses(int caseIndex)
{
    return caseIndex >= 1 && caseIndex <= 14;
}

} // namespace

int ContourCell(const GridCell& cell, CellSegment out[2])
{
    int index = 0;
    for (int k = 0; k < 4; ++k)
        if (cell.level <= cell.value[k])
            index |= 1 << k;
    int edges[4] = { -1, -1, -1, -1 };
    if (index == 5 || index == 10) {
        const bool saddleAbove = SaddleValue(cell) >= cell.level;
        static const int Five[2][4] = { { 0, 3, 2, 1 }, { 0, 1, 2, 3 } };
        static const int Ten[2][4] = { { 3, 2, 1, 0 }, { 1, 2, 3, 0 } };
        const int(&row)[4] = index == 5 ? Five[saddleAbove] : Ten[saddleAbove];
        std::copy(row, row + 4, edges);
    } else {
        std::copy(SquareSegments[index], SquareSegments[index] + 4, edges);
    }
    int kept = 0;
    for (int s = 0; s < 4 && edges[s] != -1; s += 2) {
        CellSegment segment;
        for (int end = 0; end < 2; ++end) {
            const int edge = edges[s + end];
            segment[std::size_t(end)]
                = InterpolateEdge(cell, SquareEdgeCorners[edge][0], SquareEdgeCorners[edge][1]);
        }
        double squared = 0.0;
        for (std::size_t k = 0; k < 3; ++k) {
            const double d = segment[1][k] - segment[0][k];
            squared += d * d;
        }
        if (std::sqrt(squared) < ContourTiny)
            continue;
        out[kept++] = segment;
    }
    return kept;
}

void CCubeGrid::ContourLevel(const float* points, const float* values, double level, int rowCount, int columnCount)
{
    GridCell cell;
    CellSegment segments[2];
    for (int r = 1; r < rowCount; ++r) {
        if (IsCancelRequested())
            return;
        for (int c = 1; c < columnCount; ++c) {
            // Corners (r-1, c-1), (r, c-1), (r, c), (r-1, c).
            const std::size_t at[4] = { std::size_t(r - 1) * std::size_t(columnCount) + std::size_t(c - 1),
                                        std::size_t(r) * std::size_t(columnCount) + std::size_t(c - 1),
                                        std::size_t(r) * std::size_t(columnCount) + std::size_t(c),
                                        std::size_t(r - 1) * std::size_t(columnCount) + std::size_t(c) };
            int positive = 0;
            int negative = 0;
            for (int k = 0; k < 4; ++k) {
                const double value = values[at[k]];
                cell.value[k] = value;
                if (value >= level)
                    positive |= 1 << k;
                if (value >= -level)
                    negative |= 1 << k;
            }
            // At level 0 the negative pass would find the same crossings again.
            const bool crossesPositive = Crosses(positive);
            const bool crossesNegative = level != 0.0 && Crosses(negative);
            if (!crossesPositive && !crossesNegative)
                continue;
            for (int k = 0; k < 4; ++k)
                for (int x = 0; x < 3; ++x)
                    cell.position[k][x] = double(points[3 * at[k] + std::size_t(x)]);
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 0 ? !crossesPositive : !crossesNegative)
                    continue;
                cell.level = pass == 0 ? level : -level;
                const int count = ContourCell(cell, segments);
                for (int s = 0; s < count; ++s)
                    m_Lines.addSegment(segments[s][0].data(), segments[s][1].data(), cell.level, -1, r, c);
            }
        }
    }
}
