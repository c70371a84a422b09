/*
 * Collects triangles as linked records with shared vertices, then flattens them into plain arrays
 * of positions, normals, values and indices for drawing. addTriangle() fills the records while the
 * state is Collecting; buildArrayData() runs only in the Processing state and numbers the vertices
 * and triangles so that neighbours in level, layer and column lie together. Vertices and triangles
 * marked as deleted are left out of the arrays. The state also decides what progress() reports,
 * and clear() returns everything to the start.
 */
#include "graphics/surfaces/trimesh.h"

#include "graphics/surfaces/meshbuilddata.h"
#include "graphics/surfaces/vertexarrays.h"
#include "graphics/view/glviewwidget.h"
#include "utils/core/trace.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

CTriMesh::CTriMesh() = default;

// Defaulted here, where MeshBuildData is a complete type, as destroying m_BuildData requires.
CTriMesh::~CTriMesh() = default;

void CTriMesh::clear()
{
    m_BuildData.reset();
    // The index describes the records just released, so the two must be emptied together.
    m_VertexIndex.clear();
    FreeArrays(m_Positions, m_Normals, m_Values, m_Triangles);
    m_RadiusCache.Clear();
    m_ShortestEdge = 0.0;
    m_VertexCount = 0;
    m_TriangleCount = 0;
    m_Open = false;
    m_State = Collecting;
}

// Reuses a vertex wherever an earlier triangle already made one at the same place, so two
// triangles with a common edge need 4 vertices instead of 6. The sharing also lets each vertex
// know its triangles.
void CTriMesh::addTriangle(const double* p0, const double* p1, const double* p2, double level, int layer,
                           int row, int column)
{
    m_State = Collecting;
    if (!m_BuildData) {
        m_BuildData = std::make_unique<MeshBuildData>();
        m_VertexIndex.clear();
    }
    const double* const points[3] = { p0, p1, p2 };
    MeshVertex* found[3] = { nullptr, nullptr, nullptr };
    // The index is asked when it covers this cell; otherwise the vertex list itself is searched.
    // Either way, corners without a match stay null and get a new vertex below.
    if (m_VertexIndex.answers(layer, row, column))
        m_VertexIndex.find(m_BuildData->vertices(), level, layer, row, column, points, found);
    else
        FindSharedVertices(m_BuildData->vertices(), level, layer, row, column, points, found);

    for (int k = 0; k < 3; ++k) {
        if (found[k])
            continue;
        MeshVertex* vertex = m_BuildData->newVertex();
        // When no record can be had the triangle is dropped; vertices already created for it stay
        // in the list.
        if (!vertex)
            return;
        std::copy(points[k], points[k] + 3, vertex->position);
        vertex->level = level;
        vertex->layer = layer;
        vertex->row = row;
        vertex->column = column;
        // The index gets the vertex along with its position in the list, which is the last one at
        // this moment.
        m_VertexIndex.add(vertex, int(m_BuildData->vertices().size()) - 1);
        found[k] = vertex;
    }
    MeshTriangle* triangle = m_BuildData->newTriangle();
    if (!triangle)
        return;
    for (int k = 0; k < 3; ++k) {
        triangle->vertex[k] = found[k];
        // Links both ways: the triangle knows its corners and each corner its triangles. The
        // normal is computed afterwards, since it needs all three corners.
        found[k]->addTriangle(triangle);
    }
    triangle->computeNormal();
}

// Empties the arrays and counts first and sets the counts only after all four arrays have their
// size, so a failure leaves an empty mesh rather than a half-sized one. Zero vertices or triangles
// count as failure too.
bool CTriMesh::allocateArrayData(int vertexCount, int triangleCount)
{
    m_Positions = {};
    m_Normals = {};
    m_Values = {};
    m_Triangles = {};
    m_VertexCount = 0;
    m_TriangleCount = 0;
    if (vertexCount <= 0 || triangleCount <= 0)
        return false;
    try {
        m_Positions.resize(3 * std::size_t(vertexCount));
        m_Normals.resize(3 * std::size_t(vertexCount));
        m_Values.resize(std::size_t(vertexCount));
        m_Triangles.resize(3 * std::size_t(triangleCount));
    } catch (const std::bad_alloc&) {
        qCDebug(VelorixTrace) << "CTriMesh::allocateArrayData() failed!";
        FreeArrays(m_Positions, m_Normals, m_Values, m_Triangles);
        return false;
    }
    m_VertexCount = vertexCount;
    m_TriangleCount = triangleCount;
    return true;
}

namespace {

// The order of the final arrays groups the vertices by level, layer and
// column. Where the levels are few and the layers and columns span a modest
// range, as marching cubes makes them, each group gets a dense number and a
// counting sort places every vertex and triangle in one pass without moving
// any record: a build of millions of triangles otherwise spends much of its
// time sorting.
class TriMeshArrayGroups
{
public:
    // False when the vertices do not fit dense numbers.
    bool Fit(const std::vector<MeshVertex*>& vertices)
    {
        // False until the first kept vertex, which sets the layer and column ranges instead of
        // widening the initial zeros.
        bool any = false;
        for (const MeshVertex* vertex : vertices) {
            if (!vertex || vertex->deleted)
                continue;
            // NaN equals nothing, not even itself, so a lookup among the levels could never find
            // it.
            if (vertex->level != vertex->level)
                return false;
            if (std::find(m_Levels.begin(), m_Levels.end(), vertex->level) == m_Levels.end()) {
                if (m_Levels.size() == MaximumLevels)
                    return false;
                m_Levels.push_back(vertex->level);
            }
            m_FirstLayer = any ? std::min(m_FirstLayer, vertex->layer) : vertex->layer;
            m_LastLayer = any ? std::max(m_LastLayer, vertex->layer) : vertex->layer;
            m_FirstColumn = any ? std::min(m_FirstColumn, vertex->column) : vertex->column;
            m_LastColumn = any ? std::max(m_LastColumn, vertex->column) : vertex->column;
            any = true;
        }
        // Ascending levels give the dense numbers the same order as the key sort that
        // buildArrayData() falls back on.
        std::sort(m_Levels.begin(), m_Levels.end());
        // Widened before subtracting, because the span of two ints may not fit an int.
        m_Layers = (long long)m_LastLayer - m_FirstLayer + 1;
        m_Columns = (long long)m_LastColumn - m_FirstColumn + 1;
        return !any || (long long)m_Levels.size() * m_Layers * m_Columns <= MaximumGroups;
    }
    std::size_t Count() const { return std::size_t((long long)m_Levels.size() * m_Layers * m_Columns); }
    // Numbers a group as digits of level, layer and column. With 3 layers from 5, 10 columns from
    // 0 and the second level, layer 6 and column 4 give (1 * 3 + 1) * 10 + 4 = 44. Valid only for
    // vertices that Fit() has taken in.
    std::size_t Of(const MeshVertex* vertex) const
    {
        const long long level = std::find(m_Levels.begin(), m_Levels.end(), vertex->level) - m_Levels.begin();
        return std::size_t((level * m_Layers + (vertex->layer - m_FirstLayer)) * m_Columns
                           + (vertex->column - m_FirstColumn));
    }

private:
    // Levels are searched one by one for each vertex, so their number is kept small.
    static constexpr std::size_t MaximumLevels = 16;
    // The counting tables have one int per group, so this limit bounds each at about 64 MiB with
    // four-byte ints.
    static constexpr long long MaximumGroups = 1LL << 24;
    std::vector<double> m_Levels;
    int m_FirstLayer = 0;
    int m_LastLayer = 0;
    int m_FirstColumn = 0;
    int m_LastColumn = 0;
    long long m_Layers = 0;
    long long m_Columns = 0;
};

} // namespace

// Counts what is kept, sizes the arrays, numbers the vertices, fills in their data and finally
// places the triangles, whose indices are those vertex numbers. Returns false in any state but
// Processing, or when nothing is left to draw or memory runs out.
bool CTriMesh::buildArrayData()
{
    if (m_State != Processing || !m_BuildData)
        return false;
    const std::vector<MeshVertex*>& vertices = m_BuildData->vertices();
    const std::vector<MeshTriangle*>& triangles = m_BuildData->triangles();
    const auto keptVertex = [](const MeshVertex* vertex) { return vertex && !vertex->deleted; };
    const auto keptTriangle
        = [](const MeshTriangle* triangle) { return triangle && !triangle->deleted && triangle->isValid(); };
    const std::size_t vertexCount = std::size_t(std::count_if(vertices.begin(), vertices.end(), keptVertex));
    const std::size_t triangleCount = std::size_t(std::count_if(triangles.begin(), triangles.end(), keptTriangle));
    if (!allocateArrayData(int(vertexCount), int(triangleCount)))
        return false;

    // The order of the arrays: level, layer, column, then list order; the
    // triangles by the key of their first vertex, then list order.
    std::vector<std::size_t> groupOfNumber;
    TriMeshArrayGroups groups;
    if (groups.Fit(vertices)) {
        // Counts are stored one slot late, so that the running sum turns next[g] into the first
        // number of group g. Group sizes 2, 0 and 3 become 0, 2, 0, 3 and then 0, 2, 2, 5: group 2
        // starts at 2.
        std::vector<int> next(groups.Count() + 1, 0);
        for (const MeshVertex* vertex : vertices)
            if (keptVertex(vertex))
                ++next[groups.Of(vertex) + 1];
        std::partial_sum(next.begin(), next.end(), next.begin());
        // Going through the list in its own order keeps that order within each group, which the
        // other branch gets from the entry number.
        for (MeshVertex* vertex : vertices)
            if (keptVertex(vertex))
                vertex->number = next[groups.Of(vertex)]++;
    } else {
        // Sorted as keys side by side rather than through the records.
        struct VertexKey
        {
            double level;
            int layer;
            int column;
            int entry;
        };
        std::vector<VertexKey> keys;
        keys.reserve(vertexCount);
        for (std::size_t i = 0; i < vertices.size(); ++i)
            if (keptVertex(vertices[i]))
                keys.push_back({ vertices[i]->level, vertices[i]->layer, vertices[i]->column, int(i) });
        std::sort(keys.begin(), keys.end(), [](const VertexKey& a, const VertexKey& b) {
            if (a.level != b.level)
                return a.level < b.level;
            if (a.layer != b.layer)
                return a.layer < b.layer;
            if (a.column != b.column)
                return a.column < b.column;
            // The entry breaks ties, so std::sort, which isn't stable, still gives one definite
            // order.
            return a.entry < b.entry;
        });
        // A group is known by the number of its first vertex.
        groupOfNumber.resize(keys.size());
        // Three keys of groups A, A, B give 0, 0, 2. The gaps do no harm: the triangle count below
        // just finds those groups empty.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const VertexKey& key = keys[i];
            const bool sameGroup = i > 0 && keys[i - 1].level == key.level && keys[i - 1].layer == key.layer
                && keys[i - 1].column == key.column;
            groupOfNumber[i] = sameGroup ? groupOfNumber[i - 1] : i;
            vertices[std::size_t(key.entry)]->number = int(i);
        }
    }
    for (const MeshVertex* vertex : vertices) {
        if (!keptVertex(vertex))
            continue;
        const std::size_t i = std::size_t(vertex->number);
        for (std::size_t k = 0; k < 3; ++k) {
            m_Positions[3 * i + k] = float(vertex->position[k]);
            m_Normals[3 * i + k] = vertex->normal[k];
        }
        // The value of a vertex is its level, and its sign later tells the two lobes apart.
        m_Values[i] = float(vertex->level);
    }

    // An empty groupOfNumber means the dense numbers were used. The other branch always fills it,
    // as allocateArrayData() has already refused a mesh without vertices.
    const auto groupOf = [&](const MeshTriangle* triangle) {
        return groupOfNumber.empty() ? groups.Of(triangle->vertex[0])
                                     : groupOfNumber[std::size_t(triangle->vertex[0]->number)];
    };
    // The same counting sort again, now for triangles, grouped by their first vertex.
    std::vector<int> next((groupOfNumber.empty() ? groups.Count() : groupOfNumber.size()) + 1, 0);
    for (const MeshTriangle* triangle : triangles)
        if (keptTriangle(triangle))
            ++next[groupOf(triangle) + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    for (const MeshTriangle* triangle : triangles) {
        if (!keptTriangle(triangle))
            continue;
        const std::size_t t = std::size_t(next[groupOf(triangle)]++);
        for (std::size_t k = 0; k < 3; ++k)
            m_Triangles[3 * t + k] = triangle->vertex[k]->number;
    }
    return true;
}

// The first argument tells the cache whether the mesh is finished; clear() empties the cache along
// with the arrays.
double CTriMesh::boundingRadius(const double* centre) const
{
    return m_RadiusCache.Radius(m_State == Done, m_Positions, m_VertexCount, centre);
}

// Covers the final arrays only; the build records and the vertex index are not counted.
long long CTriMesh::memorySize() const
{
    return static_cast<long long>((m_Positions.capacity() + m_Normals.capacity() + m_Values.capacity()) * sizeof(float)
                                  + m_Triangles.capacity() * sizeof(int));
}

// Stays at 0 while triangles are collected, follows the build data during processing and is 100
// once done.
int CTriMesh::progress() const
{
    if (m_State == Done)
        return 100;
    return m_State == Processing && m_BuildData ? m_BuildData->progress() : 0;
}
