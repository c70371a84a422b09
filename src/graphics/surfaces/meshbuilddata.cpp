/*
 * Keeps a mesh under construction linked both ways: a triangle points to its corners, and a corner
 * lists the triangles that use it. Both sides must change together, which replaceVertex and detach
 * do. Deleting a triangle empties its entry but leaves the corners' lists alone, so it has to be
 * detached as well. Positions in the main lists hold until a compaction closes the gaps.
 */
#include "graphics/surfaces/meshbuilddata.h"

#include "utils/core/trace.h"
#include "graphics/surfaces/meshgeometry.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <new>

// ---- MeshTriangleList

MeshTriangleList::~MeshTriangleList()
{
    if (m_Data != m_Inline)
        delete[] m_Data;
}

void MeshTriangleList::push_back(MeshTriangle* triangle)
{
    // Capacity goes 6, 12, 24 and so on. The old array is freed after the copy, so a failed
    // allocation leaves the list as it was.
    if (m_Size == m_Capacity) {
        const std::uint32_t capacity = 2 * m_Capacity;
        auto* grown = new MeshTriangle*[capacity];
        std::copy(m_Data, m_Data + m_Size, grown);
        if (m_Data != m_Inline)
            delete[] m_Data;
        m_Data = grown;
        m_Capacity = capacity;
    }
    m_Data[m_Size++] = triangle;
}

void MeshTriangleList::remove(const MeshTriangle* triangle)
{
    // Later entries shift down, so a loop over this list must not remove from it as it goes. An
    // unlisted triangle changes nothing.
    MeshTriangle** kept = std::remove(m_Data, m_Data + m_Size, triangle);
    m_Size = std::uint32_t(kept - m_Data);
}

// ---- MeshVertex

void MeshVertex::addTriangle(MeshTriangle* triangle)
{
    if (std::find(triangles.begin(), triangles.end(), triangle) == triangles.end())
        triangles.push_back(triangle);
}

// ---- MeshTriangle

bool MeshTriangle::isValid() const
{
    return vertex[0] && vertex[1] && vertex[2] && vertex[0] != vertex[1] && vertex[0] != vertex[2]
        && vertex[1] != vertex[2];
}

bool MeshTriangle::isNonDegenerate() const
{
    using namespace MeshGeometry;
    // Reads the stored normal, so computeNormal must have run since a corner last moved.
    if (!isValid() || Length(normal) < Tiny)
        return false;
    double u[3];
    double w[3];
    Subtract(vertex[1]->position, vertex[0]->position, u);
    Subtract(vertex[2]->position, vertex[0]->position, w);
    const double lengthU = Length(u);
    const double lengthW = Length(w);
    if (lengthU < Tiny || lengthW < Tiny)
        return false;
    // Edges (1,0,0) and (0,1,0) give cosine 0 and pass; parallel or opposite edges give 1 or -1,
    // and both end near 0 and fail.
    const double cosine = Dot(u, w) / (lengthU * lengthW);
    return std::fabs(1.0 - std::fabs(cosine)) >= Tiny;
}

void MeshTriangle::computeNormal()
{
    MeshGeometry::Normal(vertex[0]->position, vertex[1]->position, vertex[2]->position, normal);
}

void MeshTriangle::replaceVertex(MeshVertex* from, MeshVertex* to)
{
    // from must be a corner, or to would list a triangle that does not use it. The normal is not
    // recomputed here. If to is already a corner, the triangle stops being valid.
    for (MeshVertex*& corner : vertex)
        if (corner == from)
            corner = to;
    settled = false;
    if (from)
        from->removeTriangle(this);
    if (to)
        to->addTriangle(this);
}

void MeshTriangle::detach()
{
    for (MeshVertex* corner : vertex)
        if (corner)
            corner->removeTriangle(this);
}

// ---- MeshBuildData

MeshTriangle* MeshBuildData::newTriangle(const MeshTriangle* source)
{
    MeshTriangle* triangle = nullptr;
    try {
        triangle = m_TriangleStore.make();
        // If this throws, the record stays unused in its block and is not counted.
        m_Triangles.push_back(triangle);
    } catch (const std::bad_alloc&) {
        qCDebug(VelorixTrace) << "MeshBuildData::newTriangle() failed!";
        return nullptr;
    }
    if (source) {
        for (int i = 0; i < 3; ++i)
            triangle->vertex[i] = source->vertex[i];
        std::copy(source->normal, source->normal + 3, triangle->normal);
        for (MeshVertex* corner : triangle->vertex)
            if (corner)
                corner->addTriangle(triangle);
    }
    ++m_LiveTriangles;
    return triangle;
}

MeshVertex* MeshBuildData::newVertex(const MeshVertex* a, const MeshVertex* b)
{
    MeshVertex* vertex = nullptr;
    try {
        vertex = m_VertexStore.make();
        m_Vertices.push_back(vertex);
    } catch (const std::bad_alloc&) {
        qCDebug(VelorixTrace) << "MeshBuildData::newVertex() failed!";
        return nullptr;
    }
    // The merge starts with an empty triangle list. Opposite normals cancel and leave the zero
    // vector.
    if (a && b) {
        MeshGeometry::Midpoint(a->position, b->position, vertex->position);
        double normal[3];
        for (int i = 0; i < 3; ++i)
            normal[i] = (double(a->normal[i]) + double(b->normal[i])) * 0.5;
        MeshGeometry::Normalize(normal);
        std::copy(normal, normal + 3, vertex->normal);
        vertex->level = a->level;
        vertex->layer = a->layer;
        vertex->row = a->row;
        vertex->column = a->column;
        vertex->locked = a->locked && b->locked;
        vertex->deleted = a->deleted || b->deleted;
    }
    ++m_LiveVertices;
    return vertex;
}

void MeshBuildData::deleteTriangle(std::size_t index)
{
    if (m_Triangles[index]) {
        m_Triangles[index] = nullptr;
        --m_LiveTriangles;
    }
}

void MeshBuildData::deleteVertex(std::size_t index)
{
    if (m_Vertices[index]) {
        m_Vertices[index] = nullptr;
        --m_LiveVertices;
    }
}

void MeshBuildData::compactTriangles()
{
    m_Triangles.erase(std::remove(m_Triangles.begin(), m_Triangles.end(), nullptr), m_Triangles.end());
}

void MeshBuildData::compactVertices()
{
    // Positions change here, so those kept from before, such as the runs of MeshVertexIndex, no
    // longer fit.
    m_Vertices.erase(std::remove(m_Vertices.begin(), m_Vertices.end(), nullptr), m_Vertices.end());
}

int MeshBuildData::progress() const
{
    // The 1 keeps the divisor above zero for an empty mesh. 100 triangles and 50 vertices give
    // 1451, so work of 725 shows as 49. Deletions shrink the total but not the work, hence the
    // clamp.
    const double total = 11.0 * m_LiveTriangles + 7.0 * m_LiveVertices + 1.0;
    return int(std::clamp(100.0 * double(work) / total, 0.0, 100.0));
}
