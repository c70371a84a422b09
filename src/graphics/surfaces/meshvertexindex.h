#ifndef VELORIX_GRAPHICS_SURFACES_MESHVERTEXINDEX_H
#define VELORIX_GRAPHICS_SURFACES_MESHVERTEXINDEX_H

#include <vector>

struct MeshVertex;

// Finds the vertex that the mesh's backward vertex search would find, without
// walking the vertex list. Marching cubes makes the vertices of one cell one
// after the other, so the index keeps, for each cell of the last three layers,
// the run of vertices it made, in a table by row and column. It answers only
// while vertices arrive layer by layer and cell by cell (as marching cubes
// delivers them) and the query names its cell; otherwise the mesh walks the
// list itself.
class MeshVertexIndex
{
public:
    void clear();
    // Whether find gives exactly what the walk gives for a query at this cell.
    bool answers(int layer, int row, int column) const;
    // To be called for every vertex appended to the mesh's list, in order,
    // with its position in the list.
    void add(const MeshVertex* vertex, int position);
    // For each point, the earliest listed vertex of the level within one
    // layer, row and column of the cell whose position is the point's; found
    // entries are left alone where nothing matches.
    void find(const std::vector<MeshVertex*>& vertices, double level, int layer, int row, int column,
              const double* const points[3], MeshVertex* found[3]) const;

private:
    // The vertices a cell made: positions begin..end of the mesh's list,
    // valid while layer is the cell's layer.
    struct CellRun
    {
        int layer = -1;
        int begin = 0;
        int end = 0;
    };

    // The run of (layer, row, column) in the table, or null outside it.
    const CellRun* run(int layer, int row, int column) const;
    // Makes the table hold the row and column; false when it cannot.
    bool reach(int row, int column);
    void giveWay();

    // Three layers of rows of columns; layer l uses slot l % 3.
    std::vector<CellRun> m_Runs;
    // The vertices of the cells around the last cell asked for, at its level:
    // a cell's triangles come one after the other and share them. Only the
    // cell itself gains vertices meanwhile, and its run is read afresh.
    struct Around
    {
        bool valid = false;
        double level = 0.0;
        int layer = 0;
        int row = 0;
        int column = 0;
        std::vector<int> entries;
    };
    mutable Around m_Around;
    int m_Rows = 0;
    int m_Columns = 0;
    int m_LastLayer = 0;
    bool m_Empty = true;
    bool m_Ordered = true;
};

#endif
