#include "graphics/surfaces/meshbuilddata.h"

#include "utils/core/trace.h"
#include "utils/math/mathutil.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

const double MeshTiny = 1e-11;
const std::size_t ListStep = 10000;

} // namespace

// ---- MeshVertex

void MeshVertex::addTriangle(MeshTriangle* triangle)
{
    if (std::find(triangles.begin(), triangles.end(), triangle) == triangles.end())
        triangles.push_back(triangle);
}

void MeshVertex::removeTriangle(MeshTriangle* triangle)
{
    for (MeshTriangle*& entry : triangles)
        if (entry == triangle)
            entry = nullptr;
}

void MeshVertex::cleanTriangleList()
{
    triangles.erase(std::remove(triangles.begin(), triangles.end(), nullptr), triangles.end());
}

// ---- MeshTriangle

bool MeshTriangle::isValid() const
{
    return vertex[0] && vertex[1] && vertex[2] && vertex[0] != vertex[1] && vertex[0] != vertex[2]
        && vertex[1] != vertex[2];
}

bool MeshTriangle::isNonDegenerate() const
{
    if (!isValid() || CMathUtil::VectorLength(normal, 3) < MeshTiny)
        return false;
    double u[3];
    double w[3];
    CMathUtil::VectorSubtract(vertex[1]->position, vertex[0]->position, u, 3);
    CMathUtil::VectorSubtract(vertex[2]->position, vertex[0]->position, w, 3);
    const double lengthU = CMathUtil::VectorLength(u, 3);
    const double lengthW = CMathUtil::VectorLength(w, 3);
    if (lengthU < MeshTiny || lengthW < MeshTiny)
        return false;
    const double cosine = CMathUtil::DotProduct(u, w, 3) / (lengthU * lengthW);
    return std::fabs(1.0 - std::fabs(cosine)) >= MeshTiny;
}

void MeshTriangle::computeNormal()
{
    double u[3];
    double w[3];
    CMathUtil::VectorSubtract(vertex[1]->position, vertex[0]->position, u, 3);
    CMathUtil::VectorSubtract(vertex[2]->position, vertex[0]->position, w, 3);
    normal[0] = u[1] * w[2] - u[2] * w[1];
    normal[1] = u[2] * w[0] - u[0] * w[2];
    normal[2] = u[0] * w[1] - u[1] * w[0];
}

bool MeshTriangle::contains(const MeshVertex* v) const
{
    return vertex[0] == v || vertex[1] == v || vertex[2] == v;
}

void MeshTriangle::replaceVertex(MeshVertex* from, MeshVertex* to)
{
    for (MeshVertex*& corner : vertex)
        if (corner == from)
            corner = to;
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

MeshBuildData::MeshBuildData()
{
    m_Triangles.reserve(ListStep);
    m_Vertices.reserve(ListStep);
}

template <typename T>
void MeshBuildData::growInSteps(std::vector<T>& list)
{
    if (list.size() == list.capacity())
        list.reserve(list.capacity() + ListStep);
}

MeshTriangle* MeshBuildData::newTriangle(const MeshTriangle* source)
{
    try {
        growInSteps(m_Triangles);
        auto triangle = std::make_unique<MeshTriangle>();
        if (source) {
            for (int i = 0; i < 3; ++i)
                triangle->vertex[i] = source->vertex[i];
            CMathUtil::VectorCopy(source->normal, triangle->normal, 3);
            for (MeshVertex* corner : triangle->vertex)
                if (corner)
                    corner->addTriangle(triangle.get());
        }
        m_Triangles.push_back(std::move(triangle));
    } catch (const std::bad_alloc&) {
        qCDebug(VelorixTrace) << "MeshBuildData::newTriangle() failed!";
        return nullptr;
    }
    ++m_LiveTriangles;
    return m_Triangles.back().get();
}

MeshVertex* MeshBuildData::newVertex(const MeshVertex* a, const MeshVertex* b)
{
    try {
        growInSteps(m_Vertices);
        auto vertex = std::make_unique<MeshVertex>();
        if (a && b) {
            CMathUtil::Midpoint(a->position, b->position, vertex->position, 3);
            CMathUtil::Midpoint(a->normal, b->normal, vertex->normal, 3);
            CMathUtil::VectorNormalize(vertex->normal, 3);
            vertex->level = a->level;
            vertex->layer = a->layer;
            vertex->row = a->row;
            vertex->column = a->column;
            vertex->locked = a->locked && b->locked;
            vertex->deleted = a->deleted || b->deleted;
        }
        m_Vertices.push_back(std::move(vertex));
    } catch (const std::bad_alloc&) {
        qCDebug(VelorixTrace) << "MeshBuildData::newVertex() failed!";
        return nullptr;
    }
    ++m_LiveVertices;
    return m_Vertices.back().get();
}

void MeshBuildData::deleteTriangle(std::size_t index)
{
    if (m_Triangles[index]) {
        m_Triangles[index].reset();
        --m_LiveTriangles;
    }
}

void MeshBuildData::deleteVertex(std::size_t index)
{
    if (m_Vertices[index]) {
        m_Vertices[index].reset();
        --m_LiveVertices;
    }
}

void MeshBuildData::compactTriangles()
{
    m_Triangles.erase(std::remove(m_Triangles.begin(), m_Triangles.end(), nullptr), m_Triangles.end());
}

void MeshBuildData::compactVertices()
{
    m_Vertices.erase(std::remove(m_Vertices.begin(), m_Vertices.end(), nullptr), m_Vertices.end());
}

int MeshBuildData::progress() const
{
    const double total = 11.0 * m_LiveTriangles + 7.0 * m_LiveVertices + 1.0;
    return int(std::clamp(100.0 * double(work) / total, 0.0, 100.0));
}
