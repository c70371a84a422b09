#ifndef VELORIX_GRAPHICS_SURFACES_TRIMESH_H
#define VELORIX_GRAPHICS_SURFACES_TRIMESH_H

#include "graphics/surfaces/meshvertexindex.h"
#include "graphics/surfaces/vertexarrays.h"

#include <functional>
#include <memory>
#include <vector>

class MeshBuildData;
struct MeshTriangle;
struct MeshVertex;

// The triangles of one isosurface. Marching cubes adds them one at a time; the
// mesh shares the vertices of neighbouring cells, and one processing step
// removes broken triangles, thins slivers and tiny triangles, computes vertex
// normals and packs everything into flat float arrays for drawing. Owned by
// the surface's build record; built on a worker thread, read on the GUI thread
// only once done.
class CTriMesh
{
public:
    enum State { Collecting = 0, Processing = 1, Done = 2 };

    CTriMesh();
    ~CTriMesh();
    CTriMesh(const CTriMesh&) = delete;
    CTriMesh& operator=(const CTriMesh&) = delete;

    void clear();
    // Layer, row and column of the cell that made the triangle; -1 where not
    // given. Points within 2.22e-15 of a vertex of the same level made by a
    // cell at most one layer, row and column away reuse that vertex.
    void addTriangle(const double* p0, const double* p1, const double* p2, double level, int layer, int row,
                     int column);
    // Finishes the mesh; false, nothing changed, when no triangle was ever
    // added. cancelled is asked between the thinning passes: when it answers
    // true the mesh is emptied and the result is false.
    bool process(double tolerance, const std::function<bool()>& cancelled = {});
    // One pass of edge collapse and edge split; only while processing.
    void decimate(double tolerance);
    bool buildArrayData();
    bool allocateArrayData(int vertexCount, int triangleCount);

    // The largest distance of a final vertex from centre; cached per centre.
    double boundingRadius(const double* centre) const;
    long long memorySize() const;
    // Percentage of the processing done.
    int progress() const;

    int state() const { return m_State; }
    int vertexCount() const { return m_VertexCount; }
    int triangleCount() const { return m_TriangleCount; }
    const float* positions() const { return m_Positions.data(); }
    const float* normals() const { return m_Normals.data(); }
    const float* values() const { return m_Values.data(); }
    const int* triangles() const { return m_Triangles.data(); }
    double shortestEdge() const { return m_ShortestEdge; }
    // Some vertex lies on an edge not shared by exactly two triangles.
    bool isOpen() const { return m_Open; }
    // The linked form while collecting and processing; null otherwise.
    MeshBuildData* buildData() const { return m_BuildData.get(); }

private:
    void markLockedVertices();
    void removeInitiallyBrokenTriangles();
    void removeBrokenTriangles();
    void computeVertexNormals();
    // Removes G by moving H to the middle of the edge, unless G is locked or
    // a triangle of G would turn over; counts the triangles it removes.
    void collapseEdge(MeshVertex* g, MeshVertex* h, int& removed);
    // Splits the edge (f, g) of every triangle that has it at a new middle
    // vertex; false when no vertex could be made.
    bool splitEdge(MeshVertex* f, MeshVertex* g, int& splits);
    // Deletes what the pass flagged and compacts the lists.
    void finishPass();

    std::unique_ptr<MeshBuildData> m_BuildData;
    MeshVertexIndex m_VertexIndex;
    // The triangles around a vertex while a collapse or split changes them.
    std::vector<MeshTriangle*> m_Around;
    std::vector<float> m_Positions;
    std::vector<float> m_Normals;
    std::vector<float> m_Values;
    std::vector<int> m_Triangles;
    mutable BoundingRadiusCache m_RadiusCache;
    double m_ShortestEdge = 0.0;
    int m_VertexCount = 0;
    int m_TriangleCount = 0;
    bool m_Open = false;
    int m_State = Collecting;
};

#endif
