#ifndef VELORIX_GRAPHICS_SURFACES_MESHBUILDDATA_H
#define VELORIX_GRAPHICS_SURFACES_MESHBUILDDATA_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct MeshTriangle;

// The triangles at one vertex, in the order they joined. Marching cubes gives
// a vertex some six, so a short list lives in place and only a longer one
// moves to the heap: a mesh has a million vertices, and a heap block for each
// was a good part of a build's time.
class MeshTriangleList
{
public:
    MeshTriangleList() = default;
    ~MeshTriangleList();
    MeshTriangleList(const MeshTriangleList&) = delete;
    MeshTriangleList& operator=(const MeshTriangleList&) = delete;

    MeshTriangle** begin() { return m_Data; }
    MeshTriangle** end() { return m_Data + m_Size; }
    MeshTriangle* const* begin() const { return m_Data; }
    MeshTriangle* const* end() const { return m_Data + m_Size; }
    std::size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    MeshTriangle* operator[](std::size_t i) const { return m_Data[i]; }

    void push_back(MeshTriangle* triangle);
    // Takes the entry out, the others keeping their order.
    void remove(const MeshTriangle* triangle);
    void clear() { m_Size = 0; }

private:
    static constexpr std::uint32_t InlineCount = 6;
    // m_Inline, or a heap array of m_Capacity entries that the list owns.
    MeshTriangle** m_Data = m_Inline;
    std::uint32_t m_Size = 0;
    std::uint32_t m_Capacity = InlineCount;
    MeshTriangle* m_Inline[InlineCount];
};

// A vertex of a mesh under construction: its triangles, where it is, and the
// level and grid cell that made it (the key of vertex sharing).
struct MeshVertex
{
    MeshTriangleList triangles;
    double position[3] = { 0, 0, 0 };
    // Set once thinning is over, and written as floats: singles suffice.
    float normal[3] = { 0, 0, 0 };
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
    // Takes the triangle out of the list.
    void removeTriangle(MeshTriangle* triangle) { triangles.remove(triangle); }
};

// A triangle of a mesh under construction, V1 V2 V3 in this order.
struct MeshTriangle
{
    MeshVertex* vertex[3] = { nullptr, nullptr, nullptr };
    // (V2 - V1) x (V3 - V1), not normalised; scaled to unit length once
    // thinning is over, for the vertex normals.
    double normal[3] = { 0, 0, 0 };
    bool visited = false;
    bool deleted = false;
    // A thinning pass found neither a short edge nor a low corner, and no
    // corner has moved since: visiting it again would change nothing.
    bool settled = false;

    // All three vertices set and distinct.
    bool isValid() const;
    // Valid, with a normal and both edges from V1 at least 1e-11 long and the
    // two edges not collinear.
    bool isNonDegenerate() const;
    void computeNormal();
    bool contains(const MeshVertex* v) const { return vertex[0] == v || vertex[1] == v || vertex[2] == v; }
    // Puts to in place of from and moves the triangle from from's list into
    // to's, so that no list ever names a triangle that no longer uses it;
    // the triangle is no longer settled.
    void replaceVertex(MeshVertex* from, MeshVertex* to);
    // Takes the triangle out of the lists of its vertices.
    void detach();
};

// Records made in blocks that never move: the lists hold plain pointers to
// them, and a record taken off its list stays in its block, unused, until the
// build data goes.
template <class Record>
class MeshRecordStore
{
public:
    Record* make()
    {
        if (m_Used == BlockSize) {
            // Default-initialised: each record sets its own fields, and the
            // block is not cleared first.
            m_Blocks.push_back(std::unique_ptr<Record[]>(new Record[BlockSize]));
            m_Used = 0;
        }
        return &m_Blocks.back()[m_Used++];
    }

private:
    static constexpr std::size_t BlockSize = 4096;
    std::vector<std::unique_ptr<Record[]>> m_Blocks;
    std::size_t m_Used = BlockSize;
};

// The linked form of a mesh while triangles arrive and while it is thinned;
// owns every vertex and triangle it lists. The lists grow geometrically, so a
// build of millions of triangles copies each entry a few times at most.
// Deleted entries become null until the end of a pass compacts the lists, so
// visiting loops never shift them.
class MeshBuildData
{
public:
    MeshBuildData() = default;
    MeshBuildData(const MeshBuildData&) = delete;
    MeshBuildData& operator=(const MeshBuildData&) = delete;

    // A new triangle, a copy of source when given (its vertices and normal,
    // entered in their lists); null after reporting when memory runs out.
    MeshTriangle* newTriangle(const MeshTriangle* source = nullptr);
    // A new vertex, or the merge of a and b (position and normal averaged,
    // key of a, locked when both are, deleted when either is).
    MeshVertex* newVertex(const MeshVertex* a = nullptr, const MeshVertex* b = nullptr);
    // Takes the record of entry index out of use and empties the entry.
    void deleteTriangle(std::size_t index);
    void deleteVertex(std::size_t index);
    // Drop the null entries, keeping the order of the rest.
    void compactTriangles();
    void compactVertices();

    std::vector<MeshTriangle*>& triangles() { return m_Triangles; }
    std::vector<MeshVertex*>& vertices() { return m_Vertices; }
    int liveTriangles() const { return m_LiveTriangles; }
    int liveVertices() const { return m_LiveVertices; }
    // Percentage of the processing work done, 0..100.
    int progress() const;

    // Incremented once per triangle or vertex visited while processing.
    long long work = 0;

private:
    MeshRecordStore<MeshTriangle> m_TriangleStore;
    MeshRecordStore<MeshVertex> m_VertexStore;
    std::vector<MeshTriangle*> m_Triangles;
    std::vector<MeshVertex*> m_Vertices;
    int m_LiveTriangles = 0;
    int m_LiveVertices = 0;
};

#endif
