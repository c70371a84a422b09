// One thinning pass of a mesh: edges shorter than the tolerance collapse,
// slivers lower than half of it are split at their long side.

#include "graphics/surfaces/meshbuilddata.h"
#include "graphics/surfaces/trimesh.h"

#include "utils/core/trace.h"
#include "graphics/surfaces/meshgeometry.h"

#include <QDebug>

#include <algorithm>
#include <vector>

namespace {

// Splits may outrun the removals of a pass by this many.
const int SplitAllowance = 200;

double VertexDistanceSquared(const MeshVertex* a, const MeshVertex* b)
{
    return MeshGeometry::DistanceSquared(a->position, b->position);
}

// Squared distance of p from the line through a and b.
double SquaredHeight(const MeshVertex* p, const MeshVertex* a, const MeshVertex* b)
{
    return MeshGeometry::SquaredHeight(p->position, a->position, b->position);
}

// The normal a triangle would have with moved in place of vertex.
void NormalWithMovedVertex(const MeshTriangle* triangle, const MeshVertex* vertex, const double* moved,
                           double* normal)
{
    const double* p[3];
    for (int k = 0; k < 3; ++k)
        p[k] = triangle->vertex[k] == vertex ? moved : triangle->vertex[k]->position;
    MeshGeometry::Normal(p[0], p[1], p[2], normal);
}

bool DecimateTouches(const MeshVertex* vertex, const MeshVertex* other)
{
    for (const MeshTriangle* triangle : vertex->triangles)
        if (triangle->contains(other))
            return true;
    return false;
}

bool DecimateHasTriangleWith(const MeshVertex* vertex, const MeshVertex* a, const MeshVertex* b)
{
    for (const MeshTriangle* triangle : vertex->triangles)
        if (triangle->contains(a) && triangle->contains(b))
            return true;
    return false;
}

// The link condition: whether pulling g onto h would leave an edge in more
// than two triangles or a triangle twice. Every neighbour of g (a vertex
// joined to it by a triangle) becomes a neighbour of h; one that h has
// already, besides the two across the edge, would get its edge to h twice.
// And when the two across the edge make a triangle with g and another with
// h (a closed group of four triangles), the two would become one triangle
// twice.
bool DecimateBreaksLink(const MeshVertex* g, const MeshVertex* h)
{
    const MeshVertex* shared[2] = { nullptr, nullptr };
    int count = 0;
    const MeshTriangleList& around = g->triangles;
    for (std::size_t i = 0; i < around.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const MeshVertex* v = around[i]->vertex[k];
            if (v == g || v == h)
                continue;
            // Each neighbour once: skip it where an earlier corner named it.
            bool seen = false;
            for (int j = 0; j < k && !seen; ++j)
                seen = around[i]->vertex[j] == v;
            for (std::size_t e = 0; e < i && !seen; ++e)
                seen = around[e]->contains(v);
            if (seen || !DecimateTouches(h, v))
                continue;
            if (count == 2)
                return true;
            shared[count++] = v;
        }
    return count == 2 && DecimateHasTriangleWith(g, shared[0], shared[1])
        && DecimateHasTriangleWith(h, shared[0], shared[1]);
}

} // namespace

void CTriMesh::decimate(double tolerance)
{
    if (m_State != Processing || !m_BuildData)
        return;
    const double x2 = tolerance * tolerance;
    const double h2 = x2 / 4.0;
    int removed = 0;
    int splits = 0;
    auto& triangles = m_BuildData->triangles();
    // The flag means "visited in this pass".
    for (MeshTriangle* triangle : triangles)
        if (triangle)
            triangle->visited = false;

    // Triangles that splits append are visited in the same pass.
    for (std::size_t position = 0; position < triangles.size(); ++position) {
        ++m_BuildData->work;
        MeshTriangle* triangle = triangles[position];
        if (!triangle || triangle->visited || triangle->deleted)
            continue;
        triangle->visited = true;
        if (triangle->settled)
            continue;
        if (!triangle->isValid()) {
            qCDebug(VelorixTrace) << "CTriMesh::decimate() invalid triangle detected!";
            triangle->detach();
            triangle->deleted = true;
            continue;
        }
        MeshVertex* const v1 = triangle->vertex[0];
        MeshVertex* const v2 = triangle->vertex[1];
        MeshVertex* const v3 = triangle->vertex[2];
        const double d12 = VertexDistanceSquared(v1, v2);
        const double d13 = VertexDistanceSquared(v1, v3);
        const double d23 = VertexDistanceSquared(v2, v3);

        // Shortest edge (p, q) and its opposite r; the first of equals wins.
        MeshVertex* p = v1;
        MeshVertex* q = v2;
        MeshVertex* r = v3;
        double shortest = d12;
        if (d13 < shortest) {
            shortest = d13;
            q = v3;
            r = v2;
        }
        if (d23 < shortest) {
            shortest = d23;
            p = v2;
            q = v3;
            r = v1;
        }
        if (shortest < x2) {
            // The end strictly closer to r goes; of equals the later one.
            if (VertexDistanceSquared(p, r) < VertexDistanceSquared(q, r))
                collapseEdge(p, q, removed);
            else
                collapseEdge(q, p, removed);
            continue;
        }
        // Heights matter only where no edge collapses.
        const double hA = SquaredHeight(v1, v2, v3);
        const double hB = SquaredHeight(v2, v3, v1);
        const double hC = SquaredHeight(v3, v1, v2);
        double lowest = hA;
        MeshVertex* f = v2;
        MeshVertex* g = v3;
        if (hB < lowest) {
            lowest = hB;
            f = v3;
            g = v1;
        }
        if (hC < lowest) {
            lowest = hC;
            f = v1;
            g = v2;
        }
        if (lowest >= h2)
            triangle->settled = true;
        else if (splits <= removed + SplitAllowance && !splitEdge(f, g, splits))
            break;
    }
    finishPass();
    qCDebug(VelorixTrace, "decimate = %d, split = %d", removed, splits);
}

void CTriMesh::collapseEdge(MeshVertex* g, MeshVertex* h, int& removed)
{
    if (g == h || g->locked || DecimateBreaksLink(g, h))
        return;
    double old[3];
    std::copy(h->position, h->position + 3, old);
    MeshGeometry::Midpoint(old, g->position, h->position);
    for (const MeshTriangle* triangle : g->triangles) {
        if (triangle->contains(h) || !triangle->isValid())
            continue;
        double moved[3];
        NormalWithMovedVertex(triangle, g, h->position, moved);
        if (MeshGeometry::Dot(triangle->normal, moved) <= 0.0) {
            std::copy(old, old + 3, h->position);
            return;
        }
    }
    // H has moved: its triangles may thin now.
    for (MeshTriangle* triangle : h->triangles)
        triangle->settled = false;
    m_Around.assign(g->triangles.begin(), g->triangles.end());
    for (MeshTriangle* triangle : m_Around) {
        triangle->visited = false;
        triangle->replaceVertex(g, h);
        if (triangle->isValid()) {
            triangle->computeNormal();
        } else {
            triangle->detach();
            triangle->deleted = true;
            ++removed;
        }
    }
    g->triangles.clear();
    g->deleted = true;
}

bool CTriMesh::splitEdge(MeshVertex* f, MeshVertex* g, int& splits)
{
    MeshVertex* middle = m_BuildData->newVertex(f, g);
    if (!middle)
        return false;
    m_Around.assign(f->triangles.begin(), f->triangles.end());
    for (MeshTriangle* triangle : m_Around) {
        if (!triangle->contains(g))
            continue;
        MeshTriangle* copy = m_BuildData->newTriangle(triangle);
        if (!copy)
            continue;
        ++splits;
        triangle->replaceVertex(g, middle);
        copy->replaceVertex(f, middle);
        triangle->visited = false;
        copy->visited = false;
    }
    return true;
}

void CTriMesh::finishPass()
{
    auto& triangles = m_BuildData->triangles();
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] && triangles[i]->deleted)
            m_BuildData->deleteTriangle(i);
    m_BuildData->compactTriangles();
    // The lists of the vertices left hold no removed triangle: removal takes
    // a triangle out of them at once.
    auto& vertices = m_BuildData->vertices();
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (vertices[i] && vertices[i]->deleted)
            m_BuildData->deleteVertex(i);
    m_BuildData->compactVertices();
}
