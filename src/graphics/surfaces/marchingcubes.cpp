#include "graphics/surfaces/marchingcubes.h"

#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

const double MarchTiny = 1e-11;

// The edges again, each from its corner of lower grid index: the cells on
// either side of a grid edge then compute its point with the same operands
// and get the same bits, which vertex sharing needs where one unit in the
// last place exceeds its tolerance (some 16 Angstrom from the origin).
const int MarchingEdgeFromLowerCorner[12][2] = { { 0, 1 }, { 1, 2 }, { 3, 2 }, { 0, 3 }, { 4, 5 }, { 5, 6 },
                                                 { 7, 6 }, { 4, 7 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 } };

} // namespace

const int CellEdgeCorners[12][2] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 },
                                     { 6, 7 }, { 7, 4 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 } };

int CellCaseIndex(const GridCell& cell)
{
    int index = 0;
    for (int k = 0; k < 8; ++k)
        if (cell.level <= cell.value[k])
            index |= 1 << k;
    return index;
}

CellPoint InterpolateEdge(const GridCell& cell, int a, int b)
{
    const double va = cell.value[a];
    const double vb = cell.value[b];
    const double t = va == vb ? 0.0 : (cell.level - va) / (vb - va);
    CellPoint point;
    // A corner at the level is that corner exactly, whichever of its edges
    // reaches it (a + (b - a) need not give the bits of b).
    if (t == 1.0) {
        std::copy(cell.position[b], cell.position[b] + 3, point.begin());
        return point;
    }
    for (int k = 0; k < 3; ++k)
        point[std::size_t(k)] = cell.position[a][k] + t * (cell.position[b][k] - cell.position[a][k]);
    return point;
}

int TriangulateCell(const GridCell& cell, CellTriangle out[5], int winding)
{
    const int* row = MarchingCubesTriangles[CellCaseIndex(cell)];
    int kept = 0;
    for (int i = 0; i < 15 && row[i] != -1; i += 3) {
        CellTriangle triangle;
        for (int k = 0; k < 3; ++k) {
            const int edge = row[i + (winding == -1 ? 2 - k : k)];
            triangle[std::size_t(k)]
                = InterpolateEdge(cell, MarchingEdgeFromLowerCorner[edge][0], MarchingEdgeFromLowerCorner[edge][1]);
        }
        double u[3];
        double w[3];
        CMathUtil::VectorSubtract(triangle[1].data(), triangle[0].data(), u, 3);
        CMathUtil::VectorSubtract(triangle[2].data(), triangle[0].data(), w, 3);
        const double lengthU = CMathUtil::VectorLength(u, 3);
        const double lengthW = CMathUtil::VectorLength(w, 3);
        if (lengthU < MarchTiny || lengthW < MarchTiny)
            continue;
        const double cosine = CMathUtil::DotProduct(u, w, 3) / (lengthU * lengthW);
        if (std::fabs(1.0 - std::fabs(cosine)) < MarchTiny)
            continue;
        out[kept++] = triangle;
    }
    return kept;
}
