#include "graphics/surfaces/trimesh.h"

#include "graphics/surfaces/meshbuilddata.h"
#include "graphics/surfaces/vertexarrays.h"
#include "graphics/view/glviewwidget.h"
#include "utils/core/trace.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <new>

CTriMesh::CTriMesh() = default;

CTriMesh::~CTriMesh() = default;

void CTriMesh::clear()
{
    m_BuildData.reset();
    m_VertexIndex.clear();
    FreeArrays(m_Positions, m_Normals, m_Values, m_Triangles);
    m_RadiusCache.Clear();
    m_ShortestEdge = 0.0;
    m_VertexCount = 0;
    m_TriangleCount = 0;
    m_Open = false;
    m_State = Collecting;
}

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
    if (m_VertexIndex.answers(layer, row, column))
        m_VertexIndex.find(m_BuildData->vertices(), level, layer, row, column, points, found);
    else
        FindSharedVertices(m_BuildData->vertices(), level, layer, row, column, points, found);

    for (int k = 0; k < 3; ++k) {
        if (found[k])
            continue;
        MeshVertex* vertex = m_BuildData->newVertex();
        if (!vertex)
            return;
        std::copy(points[k], points[k] + 3, vertex->position);
        vertex->level = level;
        vertex->layer = layer;
        vertex->row = row;
        vertex->column = column;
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

bool CTriMesh::buildArrayData()
{
    if (m_State != Processing || !m_BuildData)
        return false;
    std::vector<MeshVertex*> vertices
        = KeptElements(m_BuildData->vertices(), [](const MeshVertex& vertex) { return !vertex.deleted; });
    std::vector<MeshTriangle*> triangles = KeptElements(
        m_BuildData->triangles(), [](const MeshTriangle& triangle) { return !triangle.deleted && triangle.isValid(); });
    if (!allocateArrayData(int(vertices.size()), int(triangles.size())))
        return false;

    const auto firstVertex = [](const MeshTriangle& triangle) { return triangle.vertex[0]; };
    FillVertexArrays(vertices, triangles, firstVertex, m_Positions, m_Values);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k)
            m_Normals[3 * i + k] = float(vertices[i]->normal[k]);
    for (std::size_t t = 0; t < triangles.size(); ++t)
        for (int k = 0; k < 3; ++k)
            m_Triangles[3 * t + std::size_t(k)] = triangles[t]->vertex[k]->number;
    return true;
}

double CTriMesh::boundingRadius(const double* centre) const
{
    return m_RadiusCache.Radius(m_State == Done, m_Positions, m_VertexCount, centre);
}

long long CTriMesh::memorySize() const
{
    return static_cast<long long>((m_Positions.capacity() + m_Normals.capacity() + m_Values.capacity()) * sizeof(float)
                                  + m_Triangles.capacity() * sizeof(int));
}

int CTriMesh::progress() const
{
    if (m_State == Done)
        return 100;
    return m_State == Processing && m_BuildData ? m_BuildData->progress() : 0;
}
