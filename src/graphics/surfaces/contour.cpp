/*
 * Manages a contour's links to its molecule and display data, its reset and the queries on its
 * grid. A worker may be filling the grid while the GUI thread asks, so the radius and level
 * queries return 0 until the grid reports Built. Destruction has a fixed order: cancel, withdraw
 * from the build manager, then free the record and the grid.
 */
#include "graphics/surfaces/contour.h"

#include "graphics/surfaces/contourbuild.h"
#include "graphics/surfaces/cubegrid.h"
#include "graphics/view/displaydata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"

CContour::CContour(CMolecule* molecule, const QString& label) : m_Label(label), m_Molecule(molecule)
{
    Reset();
    if (molecule)
        connect(molecule, &QObject::destroyed, this, &CContour::MoleculeDestroyedSlot);
}

CContour::~CContour()
{
    const int state = BuildState();
    if (state != BuildDone && state != Cancelled) {
        qCDebug(VelorixTrace, "~CContour(%lx)::about to cancel build",
            static_cast<unsigned long>(quintptr(this)));
        SetBuildState(Cancelled);
    }
    // In every state: a worker still leaving RunBuild holds the record's
    // mutex and must be waited for before anything is freed.
    if (CContourBuildManager* manager = GlobalContourBuildManager(false))
        manager->remove(this);
    Reset();
}

// Frees the record and the grid, so no worker may still be inside RunBuild when this is called.
void CContour::Reset()
{
    m_Levels.clear();
    m_ColourIndex = 12;
    m_BuildState.store(Idle);
    m_MONumber = 0;
    m_Record.reset();
    m_CubeGrid.reset();
}

CMolecule* CContour::Molecule() const
{
    return m_Molecule.data();
}

void CContour::SetDisplayData(CDisplayData* data)
{
    // Setting the same data again must not add a second connection.
    if (data == m_DisplayData.data())
        return;
    // The slot clears whichever data is current, so a connection left on the old object would drop
    // the new data when the old one is destroyed.
    if (m_DisplayData)
        disconnect(m_DisplayData.data(), &QObject::destroyed, this, &CContour::DisplayDataDestroyedSlot);
    m_DisplayData = data;
    if (data)
        connect(data, &QObject::destroyed, this, &CContour::DisplayDataDestroyedSlot);
}

void CContour::MoleculeDestroyedSlot()
{
    m_Molecule.clear();
}

void CContour::DisplayDataDestroyedSlot()
{
    m_DisplayData.clear();
}

double CContour::BoundingRadius(const double* centre) const
{
    if (!m_CubeGrid || m_CubeGrid->Done() != CCubeGrid::Built)
        return 0.0;
    return m_CubeGrid->BoundingRadius(centre);
}

double CContour::IsoValueAt(int element) const
{
    // The lines are read only once built: a worker may still be adding them.
    if (!m_CubeGrid || m_CubeGrid->Done() != CCubeGrid::Built || element <= 0
        || element > m_CubeGrid->Lines().lineCount())
        return 0.0;
    const CLineArray& lines = m_CubeGrid->Lines();
    // Each line takes two entries, its vertex indices, and the level is read at the first: element
    // 3 looks up entry 4.
    return double(lines.values()[lines.lines()[2 * (element - 1)]]);
}

long long CContour::MemoryReport() const
{
    const long long grid = m_CubeGrid ? m_CubeGrid->MemorySize() : 0;
    // Counts the object itself but not the heap storage of its levels or label. The int casts
    // below affect only the trace; the returned sum keeps its full width.
    const long long self = sizeof(CContour);
    qCDebug(VelorixTrace, "Contour Memory Allocated (bytes):");
    qCDebug(VelorixTrace, "  Vertex Count   = %d", m_CubeGrid ? m_CubeGrid->PointCount() : 0);
    qCDebug(VelorixTrace, "  Triangle Count = %d", m_CubeGrid ? m_CubeGrid->TriangleCount() : 0);
    qCDebug(VelorixTrace, "  CContour       = %d", int(self));
    qCDebug(VelorixTrace, "  m_CubeGrid      = %d", int(grid));
    qCDebug(VelorixTrace, "  Total Memory   = %d Kb", int((grid + self) / 1024));
    return grid + self;
}
