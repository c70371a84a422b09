#ifndef VELORIX_GRAPHICS_SURFACES_CUBEMESH_H
#define VELORIX_GRAPHICS_SURFACES_CUBEMESH_H

#include "graphics/surfaces/safestring.h"
#include "graphics/surfaces/trimesh.h"

#include <QString>

#include <atomic>
#include <vector>

class CCubeFile;

// The isosurface build of one surface: streams one data set of a cube file
// plane by plane, runs marching cubes between consecutive planes at the
// isovalue and, unless it is 0, at its negative, and finishes the triangles
// into a shared, thinned mesh. Created and deleted by its surface; built on
// the surface's worker thread while the GUI thread may read the error text
// and request a cancel.
class CCubeMesh
{
public:
    enum Status { NotBuilt = 0, Built = 1, CancelRequested = 2 };

    CCubeMesh() = default;
    CCubeMesh(const CCubeMesh&) = delete;
    CCubeMesh& operator=(const CCubeMesh&) = delete;

    // True when the mesh was built (status 1); then the mesh is final. The
    // status is read between planes and between thinning passes: a cancel
    // request ends the build at once with false and no error line.
    bool BuildFromCube(const QString& fileName, double isovalue, int index);
    // Marching cubes over the cells between planes layer-1 and layer.
    void TriangulateSlab(const CCubeFile& file, const std::vector<double>& current,
                         const std::vector<double>& previous, int layer);
    long long MemorySize() const;
    QString ErrorText() const { return m_Text.text(); }

    // The surface's cancel: status 2 unless the mesh is already built. Safe
    // from any thread.
    void RequestCancel();
    int Status() const { return m_Status.load(); }
    double IsoValue() const { return m_IsoValue; }
    const CTriMesh& Mesh() const { return m_Mesh; }

private:
    bool IsCancelRequested() const { return m_Status.load() == CancelRequested; }

    double m_IsoValue = 0.0;
    CTriMesh m_Mesh;
    CSafeString m_Text;
    std::atomic<int> m_Status { NotBuilt };
};

#endif
