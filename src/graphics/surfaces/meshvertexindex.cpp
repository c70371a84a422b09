#include "graphics/surfaces/meshvertexindex.h"

#include "graphics/surfaces/meshbuilddata.h"
#include "graphics/view/glviewwidget.h"

#include <climits>

namespace {

// Beyond this many levels the walk is cheaper than keeping them apart.
const std::size_t MaximumLevels = 16;

bool InCellRange(int index)
{
    return index >= 0 && index < INT_MAX;
}

} // namespace

std::size_t MeshVertexIndex::CellHash::operator()(const CellKey& key) const
{
    const std::size_t h = std::size_t(unsigned(key.row)) * 73856093u ^ std::size_t(unsigned(key.column)) * 19349663u;
    return h ^ std::size_t(unsigned(key.level)) * 83492791u;
}

void MeshVertexIndex::clear()
{
    m_Levels.clear();
    m_Layers.clear();
    m_LastLayer = 0;
    m_Empty = true;
    m_Ordered = true;
}

bool MeshVertexIndex::answers(int layer, int row, int column) const
{
    return m_Ordered && InCellRange(layer) && InCellRange(row) && InCellRange(column)
        && (m_Empty || layer >= m_LastLayer - 1);
}

int MeshVertexIndex::levelNumber(double level) const
{
    for (std::size_t i = 0; i < m_Levels.size(); ++i)
        if (m_Levels[i] == level)
            return int(i);
    return -1;
}

void MeshVertexIndex::add(const MeshVertex* vertex, int position)
{
    if (!m_Ordered)
        return;
    if (!m_Empty && vertex->layer < m_LastLayer) {
        // Out of layer order: from now on only the walk finds the same vertex.
        m_Ordered = false;
        m_Layers.clear();
        return;
    }
    if (m_Empty || vertex->layer > m_LastLayer) {
        m_LastLayer = vertex->layer;
        m_Empty = false;
        for (auto layer = m_Layers.begin(); layer != m_Layers.end();) {
            if (layer->first < m_LastLayer - 2)
                layer = m_Layers.erase(layer);
            else
                ++layer;
        }
    }
    int level = levelNumber(vertex->level);
    if (level < 0) {
        if (vertex->level != vertex->level)
            return; // NaN equals no level, so no search can find it
        if (m_Levels.size() == MaximumLevels) {
            m_Ordered = false;
            m_Layers.clear();
            return;
        }
        m_Levels.push_back(vertex->level);
        level = int(m_Levels.size()) - 1;
    }
    m_Layers[vertex->layer][CellKey { level, vertex->row, vertex->column }].push_back(position);
}

void MeshVertexIndex::find(const std::vector<std::unique_ptr<MeshVertex>>& vertices, double level, int layer,
                           int row, int column, const double* const points[3], MeshVertex* found[3]) const
{
    const int number = levelNumber(level);
    if (number < 0)
        return;
    int earliest[3] = { -1, -1, -1 };
    for (int l = layer - 1; l <= layer + 1; ++l) {
        const auto cells = m_Layers.find(l);
        if (cells == m_Layers.end())
            continue;
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = column - 1; c <= column + 1; ++c) {
                const auto cell = cells->second.find(CellKey { number, r, c });
                if (cell == cells->second.end())
                    continue;
                for (int position : cell->second) {
                    const MeshVertex* vertex = vertices[std::size_t(position)].get();
                    for (int k = 0; k < 3; ++k)
                        if ((earliest[k] < 0 || position < earliest[k])
                            && CGLViewWidget::SamePoint(vertex->position, points[k]))
                            earliest[k] = position;
                }
            }
    }
    for (int k = 0; k < 3; ++k)
        if (earliest[k] >= 0)
            found[k] = vertices[std::size_t(earliest[k])].get();
}
