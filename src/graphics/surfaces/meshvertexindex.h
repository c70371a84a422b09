#ifndef VELORIX_GRAPHICS_SURFACES_MESHVERTEXINDEX_H
#define VELORIX_GRAPHICS_SURFACES_MESHVERTEXINDEX_H

#include <memory>
#include <unordered_map>
#include <vector>

struct MeshVertex;

// Finds the vertex that the mesh's backward vertex search would find, without
// walking the vertex list: the vertices of the last layers are kept by level
// and cell. It answers only while vertices arrive layer by layer (as marching
// cubes delivers them) and the query names its cell; otherwise the mesh walks
// the list itself.
class MeshVertexIndex
{
public:
    void clear();
    // Whether find gives exactly what the walk gives for a query at this cell.
    bool answers(int layer, int row, int column) const;
    // To be called for every vertex appended to the mesh's list, in order.
    void add(const MeshVertex* vertex, int position);
    // For each point, the earliest listed vertex of the level within one
    // layer, row and column of the cell whose position is the point's; found
    // entries are left alone where nothing matches.
    void find(const std::vector<std::unique_ptr<MeshVertex>>& vertices, double level, int layer, int row,
              int column, const double* const points[3], MeshVertex* found[3]) const;

private:
    struct CellKey
    {
        int level;
        int row;
        int column;
        bool operator==(const CellKey& other) const
        {
            return level == other.level && row == other.row && column == other.column;
        }
    };
    struct CellHash
    {
        std::size_t operator()(const CellKey& key) const;
    };
    using LayerCells = std::unordered_map<CellKey, std::vector<int>, CellHash>;

    // The small number given to a level, -1 for one not seen (or NaN).
    int levelNumber(double level) const;

    std::vector<double> m_Levels;
    // Only the layers that a query may still reach are kept.
    std::unordered_map<int, LayerCells> m_Layers;
    int m_LastLayer = 0;
    bool m_Empty = true;
    bool m_Ordered = true;
};

#endif
