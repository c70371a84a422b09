#ifndef VELORIX_GRAPHICS_SURFACES_MARCHINGCUBES_H
#define VELORIX_GRAPHICS_SURFACES_MARCHINGCUBES_H

#include <array>

// One cell of marching cubes (or, with four corners, of marching squares):
// corners 0-3 on the lower layer, 4-7 on the upper one, each layer in the
// order (row-1, col-1), (row, col-1), (row, col), (row-1, col).
struct GridCell
{
    double position[8][3] = {};
    double value[8] = {};
    // The value the surface passes through in this cell.
    double level = 0.0;
    // Layer, row and column of the cell, -1 where it does not apply.
    int layer = -1;
    int row = -1;
    int column = -1;
};

using CellPoint = std::array<double, 3>;
using CellTriangle = std::array<CellPoint, 3>;

// Edge e joins corners CellEdgeCorners[e][0] and [1].
extern const int CellEdgeCorners[12][2];
// The triangle table, by case index: triples of edges ended by -1.
extern const int MarchingCubesTriangles[256][16];

// The case index of the cell at its level: bit k when level <= value k.
int CellCaseIndex(const GridCell& cell);
// The triangles of the cell at its level into out (filled from the front),
// points reversed when winding is -1; each edge is interpolated from its
// corner of lower grid index, so neighbouring cells agree on the bits of
// their shared points. Triangles with an edge from the first
// point shorter than 1e-11 or with collinear edges are dropped. Returns how
// many were kept (0 to 5).
int TriangulateCell(const GridCell& cell, CellTriangle out[5], int winding);
// The point of the edge from corner a to corner b where the linear
// interpolation of the two values meets the level (corner a when they are
// equal, corner b exactly when b's value is the level).
CellPoint InterpolateEdge(const GridCell& cell, int a, int b);

#endif
