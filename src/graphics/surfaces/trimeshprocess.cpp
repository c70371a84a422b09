// Finishing a mesh: lock marks, removal of broken triangles, thinning passes,
// vertex normals and the final arrays.

#include "graphics/surfaces/meshbuilddata.h"
#include "graphics/surfaces/trimesh.h"

#include "utils/core/trace.h"
#include "graphics/surfaces/meshgeometry.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// An upper bound only: the loop in process stops earlier, at the first pass that does not lower
// the number of live triangles.
const int MaximumPasses = 7;

} // namespace

// A finished mesh has dropped its build data, so a second call returns false and leaves the arrays
// as they are.
bool CTriMesh::process(double tolerance, const std::function<bool()>& cancelled)
{
    if (!m_BuildData)
        return false;
    // Set before the steps below because decimate and buildArrayData return at once in another
    // state.
    m_State = Processing;
    m_BuildData->work = 0;
    // Counted on the mesh as collected: done after the next step, the gaps left by broken
    // triangles would count as borders and lock the vertices around them.
    markLockedVertices();
    removeInitiallyBrokenTriangles();

    const int initialCount = m_BuildData->liveTriangles();
    // A tolerance of zero or less skips thinning, while the other steps still run.
    for (int pass = 0; tolerance > 0.0 && pass < MaximumPasses; ++pass) {
        if (cancelled && cancelled()) {
            clear();
            return false;
        }
        const int before = m_BuildData->liveTriangles();
        decimate(tolerance);
        // Splits add triangles, so a pass can end with no fewer than it began. From 1000 to 940
        // the loop goes on; from 940 to 945 it stops, and the changes of that last pass stay.
        if (m_BuildData->liveTriangles() >= before)
            break;
    }
    // Asked once more because the loop can end right after a pass, without reaching its own
    // question again.
    if (cancelled && cancelled()) {
        clear();
        return false;
    }
    qCDebug(VelorixTrace, "Total triangles removed = %d of %d", initialCount - m_BuildData->liveTriangles(),
        initialCount);

    // The order matters: this step brings the triangle normals to unit length, the next sums them
    // per vertex, and the arrays copy the result. The build data may go only after that.
    removeBrokenTriangles();
    computeVertexNormals();
    buildArrayData();
    m_BuildData.reset();
    m_VertexIndex.clear();
    m_State = Done;
    return true;
}

// In a closed fan of six triangles each neighbour of the vertex is held by two of them, so it
// stays free. On a border the two outer neighbours are held by one, and an edge with three
// triangles gives a count of three; both lock the vertex, and collapseEdge then refuses to remove
// it.
void CTriMesh::markLockedVertices()
{
    // For each vertex, how many of its triangles hold each vertex they name
    // (itself included): the count of "triangles with both the vertex and
    // A" for every A at once.
    std::vector<std::pair<const MeshVertex*, int>> holding;
    for (MeshVertex* vertex : m_BuildData->vertices()) {
        if (!vertex)
            continue;
        ++m_BuildData->work;
        holding.clear();
        for (const MeshTriangle* triangle : vertex->triangles)
            for (int k = 0; k < 3; ++k) {
                const MeshVertex* other = triangle->vertex[k];
                // Counted once per triangle, as a triangle holds a vertex or not.
                if ((k > 0 && other == triangle->vertex[0]) || (k > 1 && other == triangle->vertex[1]))
                    continue;
                auto entry = std::find_if(holding.begin(), holding.end(),
                                          [other](const auto& held) { return held.first == other; });
                if (entry == holding.end())
                    holding.emplace_back(other, 1);
                else
                    ++entry->second;
            }
        const auto count = [&holding](const MeshVertex* other) {
            for (const auto& held : holding)
                if (held.first == other)
                    return held.second;
            return 0;
        };
        for (const MeshTriangle* triangle : vertex->triangles) {
            // The two other vertices in the triangle's cyclic order from this one.
            int place = 0;
            // Stops at 2 without a test, since a vertex at neither 0 nor 1 must be the last
            // corner. From place 1, a is corner 2 and b is corner 0.
            while (place < 2 && triangle->vertex[place] != vertex)
                ++place;
            const MeshVertex* a = triangle->vertex[(place + 1) % 3];
            const MeshVertex* b = triangle->vertex[(place + 2) % 3];
            if (count(a) != 2 || count(b) != 2) {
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
        MeshTriangle* triangle = triangles[i];
        if (!triangle)
            continue;
        ++m_BuildData->work;
        if (!triangle->isValid())
            qCDebug(VelorixTrace) << "Triangle is Initially Invalid!";
        else if (!triangle->isNonDegenerate())
            qCDebug(VelorixTrace) << "Triangle is Initially Collapsed!";
        else
            continue;
        // Detached first, because the corner vertices list their triangles by plain pointer and
        // would keep one to a deleted triangle.
        triangle->detach();
        m_BuildData->deleteTriangle(i);
    }
}

void CTriMesh::removeBrokenTriangles()
{
    auto& triangles = m_BuildData->triangles();
    // Negative means no edge measured yet; a real squared length cannot be.
    double shortest = -1.0;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        MeshTriangle* triangle = triangles[i];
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
        for (double edge : { MeshGeometry::DistanceSquared(v[0]->position, v[1]->position),
                             MeshGeometry::DistanceSquared(v[0]->position, v[2]->position),
                             MeshGeometry::DistanceSquared(v[1]->position, v[2]->position) })
            if (shortest < 0.0 || edge < shortest)
                shortest = edge;
        // From here on the vertex normals want it at unit length only.
        MeshGeometry::Normalize(triangle->normal);
    }
    m_BuildData->compactTriangles();
    // The loop compares squares and the root is taken once: 0.0004 becomes 0.02. A mesh with no
    // triangle left reports 0.
    m_ShortestEdge = shortest < 0.0 ? 0.0 : std::sqrt(shortest);
}

void CTriMesh::computeVertexNormals()
{
    auto& vertices = m_BuildData->vertices();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        MeshVertex* vertex = vertices[i];
        if (!vertex)
            continue;
        ++m_BuildData->work;
        // Without triangles a vertex has no normal and no use in the arrays; collapses and removed
        // triangles can leave such vertices behind.
        if (vertex->deleted || vertex->triangles.empty()) {
            qCDebug(VelorixTrace) << "Invalid Vertex!";
            m_BuildData->deleteVertex(i);
            continue;
        }
        // The triangle normals have unit length by now, so each weighs the same whatever its area:
        // (1, 0, 0) and (0, 1, 0) give about (0.707, 0.707, 0).
        double sum[3] = { 0, 0, 0 };
        for (const MeshTriangle* triangle : vertex->triangles)
            for (int k = 0; k < 3; ++k)
                sum[k] = sum[k] + triangle->normal[k];
        MeshGeometry::Normalize(sum);
        for (int k = 0; k < 3; ++k)
            vertex->normal[k] = float(sum[k]);
    }
    m_BuildData->compactVertices();
}
