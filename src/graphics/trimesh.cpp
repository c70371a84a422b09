/*
 * Collects triangles into a linked mesh with shared vertices and later packs that mesh into flat
 * arrays. addTriangle looks for each corner among the vertices made before and creates only those
 * it does not find. buildArrayData works only in the Processing state, on the linked form;
 * boundingRadius and memorySize read just the arrays, and clear takes the object back to its
 * starting state.
 */
#include "graphics/trimesh.h"

#include "graphics/glviewwidget.h"
#include "graphics/meshbuilddata.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

const double SameCoordinate = 2.220446049250313e-15;

// The order of the final arrays: level, then layer, then column (the row is
// not compared), so each lobe comes out whole and in layer order.
bool KeyLess(const MeshVertex* a, const MeshVertex* b)
{
    // Layer 3, column 9 comes before layer 4, column 1 of the same level. Vertices equal in all
    // three keys keep their list order, as the sorts are stable.
    if (a->level != b->level)
        return a->level < b->level;
    if (a->layer != b->layer)
        return a->layer < b->layer;
    return a->column < b->column;
}

} // namespace

CTriMesh::CTriMesh() = default;

// Defaulted here, where MeshBuildData is a complete type, which deleting it through the unique_ptr
// requires.
CTriMesh::~CTriMesh() = default;

void CTriMesh::clear()
{
    m_BuildData.reset();
    // The index refers to places in the vertex list that went with the build data, so the two are
    // dropped together.
    m_VertexIndex.clear();
    m_Positions = {};
    m_Normals = {};
    m_Values = {};
    m_Triangles = {};
    std::fill(m_RadiusCentre, m_RadiusCentre + 3, 0.0);
    m_Radius = 0.0;
    m_ShortestEdge = 0.0;
    m_VertexCount = 0;
    m_TriangleCount = 0;
    m_Open = false;
    m_State = Collecting;
}

void CTriMesh::addTriangle(const double* p0, const double* p1, const double* p2, double level, int layer,
                           int row, int column)
{
    // Adding to a finished mesh starts a new linked form; the old arrays stay until they are
    // allocated again or cleared.
    m_State = Collecting;
    if (!m_BuildData) {
        m_BuildData = std::make_unique<MeshBuildData>();
        m_VertexIndex.clear();
    }
    const double* const points[3] = { p0, p1, p2 };
    MeshVertex* found[3] = { nullptr, nullptr, nullptr };
    if (m_VertexIndex.answers(layer, row, column))
        m_VertexIndex.find(m_BuildData->vertices(), level, layer, row, column, points, found);
    else
        walkForVertices(level, layer, row, column, points, found);

    // The search ran before any of these is made, so two equal corners that are both new become
    // two separate vertices.
    for (int k = 0; k < 3; ++k) {
        if (found[k])
            continue;
        MeshVertex* vertex = m_BuildData->newVertex();
        // Corners made before a failure stay without a triangle; computeVertexNormals deletes such
        // vertices.
        if (!vertex)
            return;
        std::copy(points[k], points[k] + 3, vertex->position);
        vertex->level = level;
        vertex->layer = layer;
        vertex->row = row;
        vertex->column = column;
        // Added once its keys are set, with its place in the list: newVertex has just appended it,
        // so that is the size less one.
        m_VertexIndex.add(vertex, int(m_BuildData->vertices().size()) - 1);
        found[k] = vertex;
    }
    MeshTriangle* triangle = m_BuildData->newTriangle();
    if (!triangle)
        return;
    for (int k = 0; k < 3; ++k) {
        triangle->vertex[k] = found[k];
        found[k]->addTriangle(triangle);
    }
    triangle->computeNormal();
}

// The walk relies on vertices being made in order of the leading key: the layer, or the row if the
// layer is -1, or the column if both are. For layer 7 it passes over layers 8 to 6 and ends at the
// first vertex of layer 5.
void CTriMesh::walkForVertices(double level, int a, int b, int c, const double* const points[3],
                               MeshVertex* found[3]) const
{
    const auto& vertices = m_BuildData->vertices();
    for (auto entry = vertices.rbegin(); entry != vertices.rend(); ++entry) {
        const MeshVertex* vertex = entry->get();
        if (!vertex)
            continue;
        // Widened before subtracting so that the difference cannot overflow an int. A key of -1
        // gives distance 0 and so excludes nothing.
        const long long da = a == -1 ? 0 : std::llabs(static_cast<long long>(vertex->layer) - a);
        const long long db = b == -1 ? 0 : std::llabs(static_cast<long long>(vertex->row) - b);
        const long long dc = c == -1 ? 0 : std::llabs(static_cast<long long>(vertex->column) - c);
        if (da > 1 || (a == -1 && db > 1) || (a == -1 && b == -1 && dc > 1))
            return;
        // Levels are compared exactly, so the triangles of one surface must be given the identical
        // value. A far row or column only skips the vertex, as nearer ones may lie further back in
        // the same layer.
        if (vertex->level != level || db > 1 || dc > 1)
            continue;
        // Walking backwards, the earliest made of several matches wins.
        for (int k = 0; k < 3; ++k)
            if (CGLViewWidget::SamePoint(vertex->position, points[k]))
                found[k] = entry->get();
    }
}

bool CTriMesh::allocateArrayData(int vertexCount, int triangleCount)
{
    // Emptied before the check, so a refused or failed call leaves no arrays or counts of an
    // earlier mesh.
    m_Positions = {};
    m_Normals = {};
    m_Values = {};
    m_Triangles = {};
    m_VertexCount = 0;
    m_TriangleCount = 0;
    if (vertexCount <= 0 || triangleCount <= 0)
        return false;
    try {
        // Widened first, as three times a large vertex count would not fit an int.
        m_Positions.resize(3 * std::size_t(vertexCount));
        m_Normals.resize(3 * std::size_t(vertexCount));
        m_Values.resize(std::size_t(vertexCount));
        m_Triangles.resize(3 * std::size_t(triangleCount));
    } catch (const std::bad_alloc&) {
        qDebug() << "CTriMesh::allocateArrayData() failed!";
        m_Positions = {};
        m_Normals = {};
        m_Values = {};
        m_Triangles = {};
        return false;
    }
    // Set only after all four arrays have their size, so the counts never promise more than the
    // arrays hold.
    m_VertexCount = vertexCount;
    m_TriangleCount = triangleCount;
    return true;
}

bool CTriMesh::buildArrayData()
{
    if (m_State != Processing || !m_BuildData)
        return false;
    std::vector<MeshVertex*> vertices;
    for (const auto& vertex : m_BuildData->vertices())
        if (vertex && !vertex->deleted)
            vertices.push_back(vertex.get());
    std::vector<MeshTriangle*> triangles;
    for (const auto& triangle : m_BuildData->triangles())
        if (triangle && !triangle->deleted && triangle->isValid())
            triangles.push_back(triangle.get());
    if (!allocateArrayData(int(vertices.size()), int(triangles.size())))
        return false;

    // Only these local pointer lists are sorted; the lists of the build data keep their order.
    std::stable_sort(vertices.begin(), vertices.end(), KeyLess);
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const MeshTriangle* a, const MeshTriangle* b) { return KeyLess(a->vertex[0], b->vertex[0]); });
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        MeshVertex* vertex = vertices[i];
        // The number is the vertex's place after sorting, and the triangle loop below reads it, so
        // this loop must finish first. The third vertex gets number 2 and fills floats 6 to 8 of
        // the positions and normals.
        vertex->number = int(i);
        for (int k = 0; k < 3; ++k) {
            m_Positions[3 * i + std::size_t(k)] = float(vertex->position[k]);
            m_Normals[3 * i + std::size_t(k)] = float(vertex->normal[k]);
        }
        m_Values[i] = float(vertex->level);
    }
    for (std::size_t t = 0; t < triangles.size(); ++t)
        for (int k = 0; k < 3; ++k)
            m_Triangles[3 * t + std::size_t(k)] = triangles[t]->vertex[k]->number;
    return true;
}

double CTriMesh::boundingRadius(const double* centre) const
{
    // The kept answer holds only for a finished mesh and the same centre; a radius of 0 means none
    // is kept.
    if (m_State == Done && m_Radius > 0.0 && std::fabs(centre[0] - m_RadiusCentre[0]) <= SameCoordinate
        && std::fabs(centre[1] - m_RadiusCentre[1]) <= SameCoordinate
        && std::fabs(centre[2] - m_RadiusCentre[2]) <= SameCoordinate)
        return m_Radius;
    // For a centre at the origin, a vertex at (3, 4, 0) gives the square 25 and so a radius of 5.
    double largest = 0.0;
    for (int i = 0; i < m_VertexCount; ++i) {
        double squared = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double d = double(m_Positions[3 * std::size_t(i) + std::size_t(k)]) - centre[k];
            squared += d * d;
        }
        largest = std::max(largest, squared);
    }
    m_Radius = std::sqrt(largest);
    std::copy(centre, centre + 3, m_RadiusCentre);
    return m_Radius;
}

long long CTriMesh::memorySize() const
{
    // Counts the storage reserved for the final arrays, in bytes; the linked form and the index
    // are left out.
    return static_cast<long long>((m_Positions.capacity() + m_Normals.capacity() + m_Values.capacity()) * sizeof(float)
                                  + m_Triangles.capacity() * sizeof(int));
}

int CTriMesh::progress() const
{
    if (m_State == Done)
        return 100;
    // Collecting reports 0, and 100 is kept for Done above.
    return m_State == Processing && m_BuildData ? m_BuildData->progress() : 0;
}
