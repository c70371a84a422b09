#ifndef VELORIX_GRAPHICS_SURFACES_MESHBUILDDATA_H
#define VELORIX_GRAPHICS_SURFACES_MESHBUILDDATA_H

#include <memory>
#include <vector>

struct MeshTriangle;

// A vertex of a mesh under construction: its triangles, where it is, and the
// level and grid cell that made it (the key of vertex sharing).
struct MeshVertex
{
    // A removed triangle leaves a null entry until the list is cleaned.
    std::vector<MeshTriangle*> triangles;
    double position[3] = { 0, 0, 0 };
    double normal[3] = { 0, 0, 0 };
    double level = 0.0;
    int layer = -1;
    int row = -1;
    int column = -1;
    // On a boundary or non-manifold edge: never removed by an edge collapse.
    bool locked = false;
    bool deleted = false;
    // Its place in the final arrays, while they are written.
    int number = -1;

    // Adds the triangle unless it is listed already.
    void addTriangle(MeshTriangle* triangle);
    // Empties the triangle's entry.
    void removeTriangle(MeshTriangle* triangle);
    void cleanTriangleList();
};

// A triangle of a mesh under construction, V1 V2 V3 in this order.
struct MeshTriangle
{
    MeshVertex* vertex[3] = { nullptr, nullptr, nullptr };
    // (V2 - V1) x (V3 - V1), not normalised.
    double normal[3] = { 0, 0, 0 };
    bool visited = false;
    bool deleted = false;

    // All three vertices set and distinct.
    bool isValid() const;
    // Valid, with a normal and both edges from V1 at least 1e-11 long and the
    // two edges not collinear.
    bool isNonDegenerate() const;
    void computeNormal();
    bool contains(const MeshVertex* v) const;
    // Puts to in place of from and moves the triangle from from's list into
    // to's, so that no list ever names a triangle that no longer uses it.
    void replaceVertex(MeshVertex* from, MeshVertex* to);
    // Takes the triangle out of the lists of its vertices.
    void detach();
};

// The linked form of a mesh while triangles arrive and while it is thinned;
// owns every vertex and triangle it lists. Deleted entries become null until
// the end of a pass compacts the lists, so visiting loops never shift them.
class MeshBuildData
{
public:
    MeshBuildData();

    // A new triangle, a copy of source when given (its vertices and normal,
    // entered in their lists); null after reporting when memory runs out.
    MeshTriangle* newTriangle(const MeshTriangle* source = nullptr);
    // A new vertex, or the merge of a and b (position and normal averaged,
    // key of a, locked when both are, deleted when either is).
    MeshVertex* newVertex(const MeshVertex* a = nullptr, const MeshVertex* b = nullptr);
    // Deletes the record of entry index and empties the entry.
    void deleteTriangle(std::size_t index);
    void deleteVertex(std::size_t index);
    // Drop the null entries, keeping the order of the rest.
    void compactTriangles();
    void compactVertices();

    std::vector<std::unique_ptr<MeshTriangle>>& triangles() { return m_Triangles; }
    std::vector<std::unique_ptr<MeshVertex>>& vertices() { return m_Vertices; }
    int liveTriangles() const { return m_LiveTriangles; }
    int liveVertices() const { return m_LiveVertices; }
    // Percentage of the processing work done, 0..100.
    int progress() const;

    // Incremented once per triangle or vertex visited while processing.
    long long work = 0;

private:
    template <typename T>
    static void growInSteps(std::vector<T>& list);

    std::vector<std::unique_ptr<MeshTriangle>> m_Triangles;
    std::vector<std::unique_ptr<MeshVertex>> m_Vertices;
    int m_LiveTriangles = 0;
    int m_LiveVertices = 0;
};

#endif
