/*
 * Holds a surface's lifetime, its links to the molecule and the display data, and the queries on
 * its mesh and map. Destruction cancels an unfinished build, has the build manager remove the
 * surface, and only then frees the parts through Reset, which also gives a new surface its
 * starting values. Queries about single triangles or the extent go through IsBuiltMesh first and
 * fall back to the isovalue or zero.
 */
#include "graphics/surfaces/surface.h"

#include "graphics/surfaces/cubemap.h"
#include "graphics/surfaces/cubemesh.h"
#include "graphics/surfaces/surfacebuild.h"
#include "graphics/surfaces/triindexarray.h"
#include "graphics/view/displaydata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"

#include <algorithm>
#include <cmath>

CSurface::CSurface(CMolecule* molecule, const QString& label) : m_Label(label), m_Molecule(molecule)
{
    Reset();
    if (molecule)
        connect(molecule, &QObject::destroyed, this, &CSurface::MoleculeDestroyedSlot);
}

CSurface::~CSurface()
{
    const int state = BuildState();
    // Cancelled before the manager removes the surface: SetBuildState asks mesh and map to stop,
    // so a running build can end early instead of being waited out in full.
    if (state != BuildDone && state != Cancelled) {
        qCDebug(VelorixTrace, "~CSurface(%lx)::about to cancel build",
            static_cast<unsigned long>(quintptr(this)));
        SetBuildState(Cancelled);
    }
    // In every state: a worker still leaving RunBuild holds the record's
    // mutex and must be waited for before anything is freed.
    if (CSurfaceBuildManager* manager = GlobalSurfaceBuildManager(false))
        manager->remove(this);
    Reset();
}

// Frees what a worker uses, so no worker may be inside: StartBuild and TimeEvent test for that,
// and the destructor removes the surface from the queue first. The range given with SetMapping and
// the links to molecule and display data stay.
void CSurface::Reset()
{
    m_IsoValue = 0.0;
    m_BucketCount = 0;
    m_Mapped = false;
    m_MONumber = 0;
    m_ColourIndex = 12;
    m_BuildState.store(Idle);
    // Ends the poll too, as the record's destructor stops the timer.
    m_Record.reset();
    m_CubeMap.reset();
    m_CubeMesh.reset();
    m_TriSortArray.reset();
}

CMolecule* CSurface::Molecule() const
{
    return m_Molecule.data();
}

void CSurface::SetDisplayData(CDisplayData* data)
{
    // Setting the same data again would connect its destroyed signal a second time.
    if (data == m_DisplayData.data())
        return;
    // Without this, the end of the old data would clear the link to the new one.
    if (m_DisplayData)
        disconnect(m_DisplayData.data(), &QObject::destroyed, this, &CSurface::DisplayDataDestroyedSlot);
    m_DisplayData = data;
    if (data)
        connect(data, &QObject::destroyed, this, &CSurface::DisplayDataDestroyedSlot);
}

void CSurface::MoleculeDestroyedSlot()
{
    m_Molecule.clear();
}

void CSurface::DisplayDataDestroyedSlot()
{
    m_DisplayData.clear();
}

void CSurface::SetMapping(bool mapped, double minimum, double maximum)
{
    m_Mapped = mapped;
    m_MapMin = minimum;
    m_MapMax = maximum;
}

double CSurface::MapRangeMin() const
{
    return m_CubeMap ? double(m_CubeMap->Minimum()) : m_MapMin;
}

double CSurface::MapRangeMax() const
{
    return m_CubeMap ? double(m_CubeMap->Maximum()) : m_MapMax;
}

bool CSurface::IsOpen() const
{
    return IsBuiltMesh() && m_CubeMesh->Mesh().isOpen();
}

bool CSurface::IsBuiltMesh() const
{
    return m_CubeMesh && m_CubeMesh->Status() == CCubeMesh::Built;
}

double CSurface::MappedMagnitude() const
{
    if (!m_CubeMap)
        return 0.0;
    return std::max(std::fabs(double(m_CubeMap->Minimum())), std::fabs(double(m_CubeMap->Maximum())));
}

double CSurface::BoundingRadius(const double* centre) const
{
    return IsBuiltMesh() ? m_CubeMesh->Mesh().boundingRadius(centre) : 0.0;
}

double CSurface::IsoValueAt(int element) const
{
    // The mesh is read only once built: a worker may still be adding to it.
    if (!IsBuiltMesh() || element <= 0 || element > m_CubeMesh->Mesh().triangleCount())
        return m_IsoValue;
    const CTriMesh& mesh = m_CubeMesh->Mesh();
    // Element 5 starts at triangle index 12; the value at its first corner stands for the whole
    // triangle.
    return double(mesh.values()[mesh.triangles()[3 * (element - 1)]]);
}

double CSurface::MapValueAt(int element) const
{
    if (!IsBuiltMesh() || element <= 0 || !m_Mapped || !m_CubeMap || m_CubeMap->State() != CCubeMap::Done
        || element > m_CubeMesh->Mesh().triangleCount())
        return 0.0;
    const CTriMesh& mesh = m_CubeMesh->Mesh();
    const std::vector<float>& values = m_CubeMap->Values();
    // Element 2 reads the corners at indices 3, 4 and 5; mapped values 0.1, 0.2 and 0.6 there give
    // 0.3.
    double sum = 0.0;
    for (int corner = 0; corner < 3; ++corner) {
        const int vertex = mesh.triangles()[3 * (element - 1) + corner];
        // A map shorter than the mesh is never kept; this guards the reads.
        if (vertex < 0 || std::size_t(vertex) >= values.size())
            return 0.0;
        sum += double(values[std::size_t(vertex)]);
    }
    return sum / 3.0;
}

long long CSurface::MemoryReport() const
{
    const long long map = m_CubeMap ? m_CubeMap->MemorySize() : 0;
    const long long mesh = m_CubeMesh ? m_CubeMesh->MemorySize() : 0;
    const long long order = m_TriSortArray ? m_TriSortArray->memorySize() : 0;
    const long long self = sizeof(CSurface);
    const long long total = self + map + mesh + order;
    qCDebug(VelorixTrace, "Surface Memory Allocated (bytes):");
    qCDebug(VelorixTrace, "  Vertex Count   = %d", m_CubeMesh ? m_CubeMesh->Mesh().vertexCount() : 0);
    qCDebug(VelorixTrace, "  Triangle Count = %d", m_CubeMesh ? m_CubeMesh->Mesh().triangleCount() : 0);
    qCDebug(VelorixTrace, "  CSurface       = %d", int(self));
    qCDebug(VelorixTrace, "  m_CubeMap      = %d", int(map));
    qCDebug(VelorixTrace, "  m_CubeMesh     = %d", int(mesh));
    qCDebug(VelorixTrace, "  m_TriSortArray = %d", int(order));
    // Whole Kb, rounded down: 2047 bytes print as 1, while the return value stays in bytes.
    qCDebug(VelorixTrace, "  Total Memory   = %d Kb", int(total / 1024));
    return total;
}
