#ifndef VELORIX_TESTS_GRAPHICS_SURFACES_MESHFIELD_H
#define VELORIX_TESTS_GRAPHICS_SURFACES_MESHFIELD_H

#include "graphics/surfaces/marchingcubes.h"

#include <functional>

// Feeds the triangles of a field on an n^3 grid of unit steps (position =
// layer, row, column) at one level to add, cell by cell in layer order as the
// cube build does, with the winding of the positive level.
inline void MarchField(int n, double level, const std::function<double(int, int, int)>& field,
                       const std::function<void(const CellTriangle&, int, int, int)>& add)
{
    const int offsets[8][3] = { { 1, 1, 1 }, { 1, 0, 1 }, { 1, 0, 0 }, { 1, 1, 0 },
                                { 0, 1, 1 }, { 0, 0, 1 }, { 0, 0, 0 }, { 0, 1, 0 } };
    GridCell cell;
    cell.level = level;
    CellTriangle triangles[5];
    for (int l = 1; l < n; ++l)
        for (int i = 1; i < n; ++i)
            for (int j = 1; j < n; ++j) {
                for (int k = 0; k < 8; ++k) {
                    const int p[3] = { l - offsets[k][0], i - offsets[k][1], j - offsets[k][2] };
                    for (int c = 0; c < 3; ++c)
                        cell.position[k][c] = p[c];
                    cell.value[k] = field(p[0], p[1], p[2]);
                }
                const int count = TriangulateCell(cell, triangles, -1);
                for (int t = 0; t < count; ++t)
                    add(triangles[t], l, i, j);
            }
}

#endif
