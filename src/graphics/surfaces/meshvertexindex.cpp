/*
 * Looks up already made vertices by grid cell, storing positions in the mesh's vertex list rather
 * than pointers. Vertices are entered as they are appended, and a lookup scans the cell and its
 * neighbours in a table that holds three layers in rotation. The first vertex that breaks the
 * expected order, or does not fit the table, switches the index off until it is cleared. A caller
 * must therefore ask answers before find, and the list must not be compacted in between.
 */
#include "graphics/surfaces/meshvertexindex.h"

#include "graphics/surfaces/meshbuilddata.h"
#include "graphics/view/glviewwidget.h"

#include <algorithm>
#include <climits>

namespace {

// Beyond this many cells in the three layers the walk is used instead of a
// table (some 50 MB).
const long long MeshVertexIndexLargestTable = 1LL << 22;
// Grid indices stay well below this, so that neighbours never overflow.
const int MeshVertexIndexLargestIndex = 1 << 30;

} // namespace

void MeshVertexIndex::clear()
{
    // With no rows or columns left, reach builds the table anew for the next vertex.
    m_Runs.clear();
    m_Around.valid = false;
    m_Rows = 0;
    m_Columns = 0;
    m_LastLayer = 0;
    m_Empty = true;
    m_Ordered = true;
}

void MeshVertexIndex::giveWay()
{
    // Out of order: from now on only the walk finds the same vertex.
    m_Ordered = false;
    // The table empties but its dimensions stay, so run must not be reached again before clear;
    // answers sees to that by returning false.
    m_Runs = {};
    m_Around = Around();
}

bool MeshVertexIndex::answers(int layer, int row, int column) const
{
    // A lookup needs the layers on both sides. With last layer 7, layer 6 needs 5 to 7, which are
    // held; layer 5 would need 4, whose slot 7 has taken over.
    return m_Ordered && layer >= 0 && layer < MeshVertexIndexLargestIndex && row >= 0
        && row < MeshVertexIndexLargestIndex && column >= 0 && column < MeshVertexIndexLargestIndex
        && (m_Empty || layer >= m_LastLayer - 1);
}

bool MeshVertexIndex::reach(int row, int column)
{
    if (row < m_Rows && column < m_Columns)
        return true;
    // Only the short dimension grows, at least doubling: 4 rows asked for row 4 become 8. The
    // caller's index limit keeps the product below within 64 bits.
    const int rows = row < m_Rows ? m_Rows : std::max(row + 1, 2 * m_Rows);
    const int columns = column < m_Columns ? m_Columns : std::max(column + 1, 2 * m_Columns);
    if (3LL * rows * columns > MeshVertexIndexLargestTable)
        return false;
    std::vector<CellRun> runs(std::size_t(3) * std::size_t(rows) * std::size_t(columns));
    // Copied row by row, because a row's offset depends on both dimensions. New cells carry layer
    // -1 and so match no layer.
    for (int slot = 0; slot < 3; ++slot)
        for (int r = 0; r < m_Rows; ++r)
            std::copy_n(m_Runs.begin() + (std::ptrdiff_t(slot) * m_Rows + r) * m_Columns, m_Columns,
                        runs.begin() + (std::ptrdiff_t(slot) * rows + r) * columns);
    m_Runs.swap(runs);
    m_Rows = rows;
    m_Columns = columns;
    return true;
}

const MeshVertexIndex::CellRun* MeshVertexIndex::run(int layer, int row, int column) const
{
    // Rows and columns sit one place on, so that -1 (none given) has a place.
    ++row;
    ++column;
    if (row < 0 || row >= m_Rows || column < 0 || column >= m_Columns)
        return nullptr;
    // In an 8 by 8 table, layer 5, row 2, column 3 is entry (2 * 8 + 3) * 8 + 4 = 156. A slot
    // still holding an older layer fails the check below and counts as empty.
    const CellRun& cell = m_Runs[(std::size_t(layer % 3) * std::size_t(m_Rows) + std::size_t(row))
                                     * std::size_t(m_Columns)
                                 + std::size_t(column)];
    return cell.layer == layer ? &cell : nullptr;
}

void MeshVertexIndex::add(const MeshVertex* vertex, int position)
{
    if (!m_Ordered)
        return;
    const int layer = vertex->layer;
    const int row = vertex->row + 1;
    const int column = vertex->column + 1;
    // The range tests come before reach, so that it never grows the table for an index out of
    // bounds.
    if ((!m_Empty && layer < m_LastLayer) || layer < 0 || layer >= MeshVertexIndexLargestIndex || row < 0
        || row >= MeshVertexIndexLargestIndex || column < 0 || column >= MeshVertexIndexLargestIndex
        || !reach(row, column)) {
        giveWay();
        return;
    }
    // A vertex from another cell may belong among the cached neighbours, so the cache is dropped.
    if (m_Around.valid
        && (m_Around.layer != layer || m_Around.row != vertex->row || m_Around.column != vertex->column))
        m_Around.valid = false;
    m_LastLayer = layer;
    m_Empty = false;
    const int entry = position;
    CellRun& cell = m_Runs[(std::size_t(layer % 3) * std::size_t(m_Rows) + std::size_t(row)) * std::size_t(m_Columns)
                           + std::size_t(column)];
    // Positions 10 and 11 make the run 10 to 12, end excluded. If another cell takes 12, this
    // cell's 13 no longer continues it.
    if (cell.layer != layer) {
        cell = CellRun { layer, entry, entry + 1 };
    } else if (cell.end == entry) {
        ++cell.end;
    } else {
        // The cell made vertices before another cell did: its run would
        // miss them.
        giveWay();
    }
}

void MeshVertexIndex::find(const std::vector<MeshVertex*>& vertices, double level, int layer, int row, int column,
                           const double* const points[3], MeshVertex* found[3]) const
{
    // The cache is written although the method is const, so calls on one index must not run at the
    // same time.
    Around& around = m_Around;
    if (!around.valid || around.level != level || around.layer != layer || around.row != row
        || around.column != column) {
        around.valid = true;
        around.level = level;
        around.layer = layer;
        around.row = row;
        around.column = column;
        around.entries.clear();
        for (int l = std::max({ layer - 1, m_LastLayer - 2, 0 }); l <= layer + 1 && l <= m_LastLayer; ++l)
            for (int r = row - 1; r <= row + 1; ++r)
                for (int c = column - 1; c <= column + 1; ++c) {
                    const CellRun* cell = run(l, r, c);
                    // The cell itself is left out because it may gain vertices while the cache
                    // stays valid.
                    if (!cell || (l == layer && r == row && c == column))
                        continue;
                    for (int entry = cell->begin; entry < cell->end; ++entry)
                        if (vertices[std::size_t(entry)]->level == level)
                            around.entries.push_back(entry);
                }
    }
    // INT_MAX marks a point without a match. Neighbours are not visited in list order, so the
    // smallest position is kept rather than the first hit.
    int earliest[3] = { INT_MAX, INT_MAX, INT_MAX };
    const auto consider = [&](int entry) {
        const MeshVertex* vertex = vertices[std::size_t(entry)];
        for (int k = 0; k < 3; ++k)
            if (entry < earliest[k] && CGLViewWidget::SamePoint(vertex->position, points[k]))
                earliest[k] = entry;
    };
    for (int entry : around.entries)
        consider(entry);
    if (const CellRun* own = run(layer, row, column))
        for (int entry = own->begin; entry < own->end; ++entry)
            if (vertices[std::size_t(entry)]->level == level)
                consider(entry);
    for (int k = 0; k < 3; ++k)
        if (earliest[k] != INT_MAX)
            found[k] = vertices[std::size_t(earliest[k])];
}
