/*
 * Produces the vertex index list in which a mesh's triangles are drawn, either copied as stored or
 * arranged by depth along a view direction. A caller picks setUnsorted() or sort() and then reads
 * order(). Both keep the last result and return early when it still applies, judging by the stored
 * direction and the sizes of the work vectors. An all-zero direction marks the stored order. The
 * exact sort and the bucket sort share the vertex depths and triangle keys, and differ in how they
 * arrange the triangles.
 */
#include "graphics/surfaces/triindexarray.h"

#include "graphics/surfaces/trimesh.h"
#include "graphics/surfaces/vertexarrays.h"
#include "utils/core/trace.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The negated projection makes an ascending sort start with the farthest point: along (0, 0, 1), z
// = 2 gives -2 and comes before z = -1 with 1.
double Depth(const float* position, const double* direction)
{
    return -(double(position[0]) * direction[0] + double(position[1]) * direction[1]
             + double(position[2]) * direction[2]);
}

} // namespace

void CTriIndexArray::setUnsorted(const CTriMesh& mesh)
{
    // Whatever happens here, the next sort recomputes.
    m_Buckets.clear();
    const double zero[3] = { 0, 0, 0 };
    const std::size_t count = 3 * std::size_t(mesh.triangleCount());
    if (SameCoordinates(m_Direction, zero) && m_Order.size() == count)
        return;
    m_Order.assign(mesh.triangles(), mesh.triangles() + count);
    std::fill(m_Direction, m_Direction + 3, 0.0);
}

// Compares direction, mode and sizes, not coordinates. After setUnsorted() it fails, because the
// emptied m_Buckets can't match a count of at least 1.
bool CTriIndexArray::isCurrent(const CTriMesh& mesh, const double* direction, int buckets, bool exact) const
{
    const std::size_t triangles = std::size_t(mesh.triangleCount());
    return SameCoordinates(direction, m_Direction) && exact == m_Exact && m_Buckets.size() == std::size_t(buckets)
        && m_VertexDepths.size() == std::size_t(mesh.vertexCount()) && m_TriangleKeys.size() == triangles
        && m_Pairs.size() == triangles && m_Order.size() == 3 * triangles;
}

void CTriIndexArray::sort(const CTriMesh& mesh, const double* direction, int buckets, bool exact)
{
    buckets = std::max(buckets, 1);
    if (isCurrent(mesh, direction, buckets, exact))
        return;
    std::copy(direction, direction + 3, m_Direction);
    m_Exact = exact;
    const std::size_t triangles = std::size_t(mesh.triangleCount());
    try {
        m_Buckets.resize(std::size_t(buckets));
        m_Pairs.resize(triangles);
        m_TriangleKeys.resize(triangles);
        m_VertexDepths.resize(std::size_t(mesh.vertexCount()));
        // Reserving inside the try block means the later inserts into m_Order need no new memory.
        m_Order.reserve(3 * triangles);
    } catch (const std::bad_alloc&) {
        qCDebug(VelorixTrace) << "CTriIndexArray::sort() memory allocation failed!";
        // A vector that could not grow keeps its old size, so isCurrent() fails and the next call
        // tries again.
        return;
    }
    if (exact)
        sortExactly(mesh, direction);
    else
        sortInBuckets(mesh, direction);
}

// Needs m_VertexDepths filled for this direction. Depths 1, 2 and 6 give (1 + 6) / 2 = 3.5, not
// their mean of 3.
float CTriIndexArray::triangleKey(const int* triangles, int t) const
{
    const float a = m_VertexDepths[std::size_t(triangles[3 * t])];
    const float b = m_VertexDepths[std::size_t(triangles[3 * t + 1])];
    const float c = m_VertexDepths[std::size_t(triangles[3 * t + 2])];
    return float((double(std::min({ a, b, c })) + double(std::max({ a, b, c }))) / 2.0);
}

void CTriIndexArray::sortExactly(const CTriMesh& mesh, const double* direction)
{
    for (int v = 0; v < mesh.vertexCount(); ++v)
        m_VertexDepths[std::size_t(v)] = float(Depth(mesh.positions() + 3 * v, direction));
    const int count = mesh.triangleCount();
    for (int t = 0; t < count; ++t) {
        m_Pairs[std::size_t(t)] = Pair { -1, t };
        m_TriangleKeys[std::size_t(t)] = triangleKey(mesh.triangles(), t);
    }
    // Stability keeps triangles of equal depth in mesh order, so they don't swap places between
    // sorts.
    std::stable_sort(m_Pairs.begin(), m_Pairs.end(), [this](const Pair& a, const Pair& b) {
        return m_TriangleKeys[std::size_t(a.triangle)] < m_TriangleKeys[std::size_t(b.triangle)];
    });
    m_Order.clear();
    for (const Pair& pair : m_Pairs)
        m_Order.insert(m_Order.end(), mesh.triangles() + 3 * pair.triangle, mesh.triangles() + 3 * pair.triangle + 3);
}

// Avoids comparison sorting: each triangle is dropped into a depth slot, and the slots are read
// out in order. Within a slot the depth order is only approximate.
void CTriIndexArray::sortInBuckets(const CTriMesh& mesh, const double* direction)
{
    std::fill(m_Buckets.begin(), m_Buckets.end(), Bucket());
    double smallest = 0.0;
    double largest = 0.0;
    for (int v = 0; v < mesh.vertexCount(); ++v) {
        const double depth = Depth(mesh.positions() + 3 * v, direction);
        if (v == 0 || depth < smallest)
            smallest = depth;
        if (v == 0 || depth > largest)
            largest = depth;
        m_VertexDepths[std::size_t(v)] = float(depth);
    }
    const int n = int(m_Buckets.size());
    // Spreads the depth range over the slots. With depths from -2 to 2 and 5 buckets the scale is
    // 1, so a key of 0.5 lands at 2.5, in bucket 2. A flat mesh gets scale 0 and puts everything
    // in bucket 0.
    const double scale = largest == smallest ? 0.0 : (n - 1) / (largest - smallest);
    const int count = mesh.triangleCount();
    for (int t = 0; t < count; ++t) {
        const int* triangle = mesh.triangles() + 3 * t;
        const int lobe = mesh.values()[triangle[0]] >= 0.0f ? 1 : 0;
        const float key = triangleKey(mesh.triangles(), t);
        m_TriangleKeys[std::size_t(t)] = key;
        const double place = (double(key) - smallest) * scale;
        // A float key may fall a rounding below the smallest depth.
        const int index = place >= 0.0 ? int(std::min(place, double(n - 1))) : 0;
        Bucket& bucket = m_Buckets[std::size_t(index)];
        // m_Pairs is indexed by triangle here and threads a linked list per bucket and lobe. New
        // triangles go to the front, so a list reads out in reverse mesh order.
        m_Pairs[std::size_t(t)] = Pair { bucket.head[lobe], t };
        bucket.head[lobe] = t;
        ++bucket.count[lobe];
    }
    // Alternating the lobe order keeps one lobe together across bucket borders.
    m_Order.clear();
    for (int b = 0; b < n; ++b) {
        // Three buckets holding both lobes come out as + - - + + -, four runs instead of six,
        // which saves material changes while drawing.
        const int lists[2] = { b % 2 == 0 ? 1 : 0, b % 2 == 0 ? 0 : 1 };
        for (int list : lists)
            for (int p = m_Buckets[std::size_t(b)].head[list]; p >= 0; p = m_Pairs[std::size_t(p)].next)
                m_Order.insert(m_Order.end(), mesh.triangles() + 3 * p, mesh.triangles() + 3 * p + 3);
    }
}

// Counts capacity rather than size, so memory kept after a clear() is included.
long long CTriIndexArray::memorySize() const
{
    return static_cast<long long>(m_Order.capacity() * sizeof(int) + m_Buckets.capacity() * sizeof(Bucket)
                                  + m_Pairs.capacity() * sizeof(Pair) + m_VertexDepths.capacity() * sizeof(float)
                                  + m_TriangleKeys.capacity() * sizeof(float));
}
