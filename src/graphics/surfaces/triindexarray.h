#ifndef VELORIX_GRAPHICS_SURFACES_TRIINDEXARRAY_H
#define VELORIX_GRAPHICS_SURFACES_TRIINDEXARRAY_H

#include <vector>

class CTriMesh;

// The triangles of one surface's mesh in drawing order: as stored, or along a
// view direction for transparent drawing, exactly (a stable sort of depth
// keys) or quickly (depth buckets, each split into the surface's two lobes).
// Owned by the surface; used on the GUI thread while drawing, recomputed only
// when the direction, mode, bucket count or mesh counts change.
class CTriIndexArray
{
public:
    CTriIndexArray() = default;

    // The mesh's own order.
    void setUnsorted(const CTriMesh& mesh);
    // Farthest along direction first; buckets must be at least 1 when the
    // mesh has triangles.
    void sort(const CTriMesh& mesh, const double* direction, int buckets, bool exact);
    long long memorySize() const;

    // Three vertex indices per triangle, as many triangles as the mesh has.
    const int* order() const { return m_Order.data(); }
    int triangleCount() const { return int(m_Order.size() / 3); }

private:
    struct Bucket
    {
        int head[2] = { -1, -1 };
        int count[2] = { 0, 0 };
    };
    struct Pair
    {
        int next = -1;
        int triangle = 0;
    };

    bool isCurrent(const CTriMesh& mesh, const double* direction, int buckets, bool exact) const;
    void sortExactly(const CTriMesh& mesh, const double* direction);
    void sortInBuckets(const CTriMesh& mesh, const double* direction);
    // Key of triangle t: the middle of its smallest and largest vertex depth.
    float triangleKey(const int* triangles, int t) const;

    std::vector<int> m_Order;
    std::vector<Bucket> m_Buckets;
    std::vector<Pair> m_Pairs;
    std::vector<float> m_VertexDepths;
    std::vector<float> m_TriangleKeys;
    double m_Direction[3] = { 0, 0, 0 };
    bool m_Exact = false;
};

#endif
