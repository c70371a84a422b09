// Finishing a mesh: lock marks, removal of broken triangles, thinning passes,
// vertex normals and the final arrays.

#include "graphics/surfaces/meshbuilddata.h"
#include "graphics/surfaces/trimesh.h"

#include "utils/core/trace.h"
#include "utils/math/mathutil.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

const int MaximumPasses = 7;

int CountTrianglesWith(const MeshVertex& vertex, const MeshVertex* other)
{
    return int(std::count_if(vertex.triangles.begin(), vertex.triangles.end(),
                             [other](const MeshTriangle* t) { return t && t->contains(other); }));
}

double SquaredEdge(const MeshVertex* a, const MeshVertex* b)
{
    return CMathUtil::DistanceSquared(a->position, b->position, 3);
}

} // namespace

bool CTriMesh::process(double tolerance, const std::function<bool()>& cancelled)
{
    if (!m_BuildData)
        return false;
    m_State = Processing;
    m_BuildData->work = 0;
    markLockedVertices();
    removeInitiallyBrokenTriangles();

    const int initialCount = m_BuildData->liveTriangles();
    for (int pass = 0; tolerance > 0.0 && pass < MaximumPasses; ++pass) {
        if (cancelled && cancelled()) {
            clear();
            return false;
        }
        const int before = m_BuildData->liveTriangles();
        decimate(tolerance);
        if (m_BuildData->liveTriangles() >= before)
            break;
    }
    if (cancelled && cancelled()) {
        clear();
        return false;
    }
    qCDebug(VelorixTrace, "Total triangles removed = %d of %d", initialCount - m_BuildData->liveTriangles(),
        initialCount);

    removeBrokenTriangles();
    computeVertexNormals();
    buildArrayData();
    m_BuildData.reset();
    m_VertexIndex.clear();
    m_State = Done;
    return true;
}

void CTriMesh::markLockedVertices()
{
    for (const auto& vertex : m_BuildData->vertices()) {
        if (!vertex)
            continue;
        ++m_BuildData->work;
        for (const MeshTriangle* triangle : vertex->triangles) {
            if (!triangle)
                continue;
            // The two other vertices in the triangle's cyclic order from this one.
            int place = 0;
            while (place < 2 && triangle->vertex[place] != vertex.get())
                ++place;
            const MeshVertex* a = triangle->vertex[(place + 1) % 3];
            const MeshVertex* b = triangle->vertex[(place + 2) % 3];
            if (CountTrianglesWith(*vertex, a) != 2 || CountTrianglesWith(*vertex, b) != 2) {
                vertex->locked = true;
                m_Open = true;
                break;
            }
        }
    }
}

void CTriMesh::removeInitiallyBrokenTriangles()
{
    auto& triangles = m_BuildData->triangles();
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        MeshTriangle* triangle = triangles[i].get();
        if (!triangle)
            continue;
        ++m_BuildData->work;
        if (!triangle->isValid())
            qCDebug(VelorixTrace) << "Triangle is Initially Invalid!";
        else if (!triangle->isNonDegenerate())
            qCDebug(VelorixTrace) << "Triangle is Initially Collapsed!";
        else
            continue;
        triangle->detach();
        m_BuildData->deleteTriangle(i);
    }
}

void CTriMesh::removeBrokenTriangles()
{
    auto& triangles = m_BuildData->triangles();
    double shortest = -1.0;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        MeshTriangle* triangle = triangles[i].get();
        if (!triangle)
            continue;
        ++m_BuildData->work;
        if (triangle->deleted || !triangle->isNonDegenerate()) {
            qCDebug(VelorixTrace) << "Triangle is Invalid!";
            triangle->detach();
            m_BuildData->deleteTriangle(i);
            continue;
        }
        MeshVertex* const* v = triangle->vertex;
        for (double edge : { SquaredEdge(v[0], v[1]), SquaredEdge(v[0], v[2]), SquaredEdge(v[1], v[2]) })
            if (shortest < 0.0 || edge < shortest)
                shortest = edge;
    }
    m_BuildData->compactTriangles();
    m_ShortestEdge = shortest < 0.0 ? 0.0 : std::sqrt(shortest);
}

void CTriMesh::computeVertexNormals()
{
    auto& vertices = m_BuildData->vertices();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        MeshVertex* vertex = vertices[i].get();
        if (!vertex)
            continue;
        ++m_BuildData->work;
        vertex->cleanTriangleList();
        if (vertex->deleted || vertex->triangles.empty()) {
            qCDebug(VelorixTrace) << "Invalid Vertex!";
            m_BuildData->deleteVertex(i);
            continue;
        }
        double sum[3] = { 0, 0, 0 };
        for (const MeshTriangle* triangle : vertex->triangles) {
            double unit[3];
            CMathUtil::VectorCopy(triangle->normal, unit, 3);
            CMathUtil::VectorNormalize(unit, 3);
            CMathUtil::VectorAdd(sum, unit, sum, 3);
        }
        CMathUtil::VectorNormalize(sum, 3);
        CMathUtil::VectorCopy(sum, vertex->normal, 3);
    }
    m_BuildData->compactVertices();
}
