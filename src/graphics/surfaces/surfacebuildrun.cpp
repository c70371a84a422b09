// The surface's build: the build functions, the worker's mesh build and the
// GUI thread's poll that maps, reports and emits Done.
#include "graphics/surfaces/surface.h"

#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/cubemap.h"
#include "graphics/surfaces/cubemesh.h"
#include "graphics/surfaces/surfacebuild.h"
#include "graphics/surfaces/triindexarray.h"
#include "graphics/view/displaydata.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"

#include <QPointer>
#include <QTimer>

#include <new>

namespace {

bool HasCubeFile(const CCube* cube)
{
    return cube && cube->CubeFile();
}

} // namespace

// Does what the three build functions share. On true the state is Queued, but nothing polls or
// builds yet: the caller still has to store its map source, start the timer and add the surface to
// the queue, in that order.
bool CSurface::StartBuild(const CCube* cube, double isovalue, bool mapped)
{
    // Refused while an earlier build is queued or running, or its worker has
    // not left yet: a reset would free what the worker uses.
    const int state = BuildState();
    // Idle, BuildDone and Cancelled pass the state test; 2 to 4 are refused. A cancelled surface
    // can still have its worker inside, hence the separate test.
    if (!HasCubeFile(cube) || (state >= Queued && state <= MappingNeeded) || WorkerInside())
        return false;
    CSurfaceBuildManager* manager = GlobalSurfaceBuildManager();
    if (!manager)
        return false;
    // Comes after the checks, so that a call they refuse leaves the earlier surface whole. It also
    // takes a cancelled surface back to Idle, without which SetBuildState(Queued) would have no
    // effect.
    Reset();
    m_Record.reset(new (std::nothrow) SurfaceBuildRecord);
    if (!m_Record)
        return false;
    // Made here rather than on the worker, so that a cancel from the GUI
    // thread never races with their creation; a part that cannot be made
    // reads as a failed build at the end.
    m_CubeMesh.reset(new (std::nothrow) CCubeMesh);
    m_TriSortArray.reset(new (std::nothrow) CTriIndexArray);
    if (mapped)
        m_CubeMap.reset(new (std::nothrow) CCubeMap);
    m_IsoValue = isovalue;
    m_Mapped = mapped;
    m_MONumber = cube->MONumber();
    SetBuildState(Queued);
    m_Record->cubeFileName.setText(cube->CubeFile()->FileName());
    m_Record->cubeIndex = cube->Index();
    return true;
}

bool CSurface::BuildFromCube(const CCube* cube, double isovalue)
{
    if (!StartBuild(cube, isovalue, false))
        return false;
    m_Record->timer = new QTimer(this);
    connect(m_Record->timer, &QTimer::timeout, this, &CSurface::TimeEvent);
    m_Record->timer->start(500);
    // Last, once the record is complete, because the queue may start the worker from here on.
    GlobalSurfaceBuildManager()->add(this);
    return true;
}

bool CSurface::BuildMappedFromCube(const CCube* cube, const CCube* mapCube, double isovalue)
{
    // The map cube is tested first: after StartBuild the old surface would already be gone.
    if (!HasCubeFile(mapCube) || !StartBuild(cube, isovalue, true))
        return false;
    m_Record->mapCubeFileName.setText(mapCube->CubeFile()->FileName());
    m_Record->mapCubeIndex = mapCube->Index();
    m_Record->timer = new QTimer(this);
    connect(m_Record->timer, &QTimer::timeout, this, &CSurface::TimeEvent);
    m_Record->timer->start(500);
    GlobalSurfaceBuildManager()->add(this);
    return true;
}

bool CSurface::BuildMappedFromFunction(const CCube* cube, CCubeFuncDef* function, double isovalue)
{
    // Owned from the start, so a refusal frees the description too; the caller must not delete it
    // or pass it again.
    std::shared_ptr<CCubeFuncDef> owned(function);
    if (!owned || !StartBuild(cube, isovalue, true))
        return false;
    m_Record->function = owned;
    m_Record->timer = new QTimer(this);
    connect(m_Record->timer, &QTimer::timeout, this, &CSurface::TimeEvent);
    m_Record->timer->start(500);
    GlobalSurfaceBuildManager()->add(this);
    return true;
}

void CSurface::SetBuildState(int state)
{
    int current = m_BuildState.load();
    // A failed exchange loads the newest state into current, so each retry tests it again. A
    // worker going from Meshing to MappingNeeded that loses to a cancel finds 0 and leaves it.
    while ((current != Cancelled || state == Idle) && !m_BuildState.compare_exchange_weak(current, state)) {
    }
    if (m_BuildState.load() != Cancelled)
        return;
    // Both builds test these between steps and end early.
    if (CCubeMap* map = m_CubeMap.get())
        map->RequestCancel();
    if (CCubeMesh* mesh = m_CubeMesh.get())
        mesh->RequestCancel();
}

void CSurface::RunBuild()
{
    // Declared before the locker and so destroyed after it: the mutex is free again by the time
    // the worker counts as gone.
    BuildWorkerExit exit(m_WorkerInside);
    if (!m_Record || BuildState() == Cancelled)
        return;
    QMutexLocker locker(&m_Record->mutex);
    if (m_CubeMesh && m_TriSortArray) {
        const QString fileName = m_Record->cubeFileName.text();
        // Without a file the colour stays at the 12 set by Reset.
        if (CCubeFile* file = CCubeFileFactory::Get(fileName)) {
            m_ColourIndex = file->Kind();
            CCubeFileFactory::Release(file);
        }
        SetBuildState(Meshing);
        const bool ok = m_CubeMesh->BuildFromCube(fileName, m_IsoValue, m_Record->cubeIndex);
        // Only a mesh with triangles and a map to fill is handed to the poll for mapping.
        // Unmapped, failed and empty builds go on to BuildDone, where FinishBuild tells them
        // apart.
        if (BuildState() == Meshing && ok && m_CubeMap && m_Mapped && m_CubeMesh->Mesh().triangleCount() > 0) {
            SetBuildState(MappingNeeded);
            return;
        }
    }
    // Failure ends in BuildDone as well, but a cancel that came first is kept.
    int state = m_BuildState.load();
    while (state != Cancelled && !m_BuildState.compare_exchange_weak(state, BuildDone)) {
    }
    if (BuildState() == Cancelled)
        SetBuildState(Cancelled);
}

// Needs m_Record, which TimeEvent has tested before it calls this or MapValues.
void CSurface::ShowProgress(const QString& text)
{
    ShowBuildProgress(m_DisplayData.data(), m_Record->lastProgressText, text);
}

void CSurface::TimeEvent()
{
    if (!m_Record)
        return;
    switch (BuildState()) {
    case Meshing:
        ShowProgress(QStringLiteral("Generating Mesh..."));
        break;
    case MappingNeeded:
        // MapValues reads the mesh without taking the record's mutex, so it waits for the worker
        // to leave.
        if (!WorkerInside())
            MapValues();
        break;
    case BuildDone:
    case Cancelled:
        // Too early a tick changes nothing; the timer brings the next one 500 ms later.
        if (!BuildWorkerHasLeft(WorkerInside(), m_Record->mutex))
            return;
        if (BuildState() == BuildDone)
            FinishBuild();
        else
            FinishCancelled();
        break;
    default:
        break;
    }
}

void CSurface::MapValues()
{
    ShowProgress(QStringLiteral("Generating Map..."));
    // Held here: mapping through the cube utility waits for it in a nested
    // event loop, where the surface may be deleted.
    const std::shared_ptr<CCubeMap> map = m_CubeMap;
    const std::shared_ptr<CCubeMesh> mesh = m_CubeMesh;
    const std::shared_ptr<CCubeFuncDef> function = m_Record->function;
    // Timer ticks can arrive while a mapping waits in its nested event loop; a map that is no
    // longer Idle is not started again.
    if (!map || map->State() != CCubeMap::Idle || !m_Mapped || !mesh || mesh->Mesh().triangleCount() <= 0)
        return;
    const CTriMesh& triangles = mesh->Mesh();
    const QPointer<CSurface> self(this);
    // An invalid description leads to the file branch, where a function build has no file name.
    // Nothing is mapped then, yet the state becomes BuildDone and FinishBuild reports the failed
    // map.
    if (function && function->m_Valid) {
        map->MapFunction(function.get(), triangles.positions(), triangles.vertexCount());
    } else {
        const QString mapFile = m_Record->mapCubeFileName.text();
        if (!mapFile.isEmpty())
            map->MapFromCube(mapFile, triangles.positions(), triangles.vertexCount(), m_Record->mapCubeIndex);
    }
    // A build cancelled and started again meanwhile has a map of its own:
    // ending this mapping must not end it.
    if (self && m_CubeMap == map)
        SetBuildState(BuildDone);
}

void CSurface::FinishBuild()
{
    // Freed first, which stops the timer: no tick of this build comes in while a message box below
    // runs its event loop.
    m_Record.reset();
    CDisplayData* display = m_DisplayData.data();
    const bool ok = m_CubeMesh && m_CubeMesh->Status() == CCubeMesh::Built && m_CubeMesh->Mesh().triangleCount() > 0;
    // An unmapped surface has no map that could fail, so it counts as good here.
    bool mapOk = !m_Mapped;
    const QPointer<CSurface> self(this);
    if (ok) {
        MemoryReport();
        if (m_Mapped) {
            // Mapped values are looked up by vertex number, so a map is kept only with exactly one
            // value per vertex.
            if (m_CubeMap && m_CubeMap->State() == CCubeMap::Done
                && m_CubeMap->Values().size() == std::size_t(m_CubeMesh->Mesh().vertexCount())) {
                mapOk = true;
                // The display range is made symmetric about zero: a map from -0.02 to 0.05 gives m
                // = 0.05 and the range -0.05 to 0.05.
                const double m = MappedMagnitude();
                qCDebug(VelorixTrace, "mamv = %f", m);
                // Told, so that every view of this display, hidden ones too,
                // drops the lists its mapped surfaces compiled under the old range.
                if (display && (display->m_MapRangeMin != -m || display->m_MapRangeMax != m)) {
                    display->m_MapRangeMin = -m;
                    display->m_MapRangeMax = m;
                    display->NotifyChanged();
                }
            } else {
                mapOk = false;
                // A failed map does not fail the surface: it stays as an unmapped one, and Done
                // still carries true.
                m_Mapped = false;
                QString text = QStringLiteral("Surface map failed!\n");
                if (m_CubeMap)
                    text += m_CubeMap->ErrorText();
                m_CubeMap.reset();
                report_warning_mb(QStringLiteral("Warning"), text, 1);
                // The box waits in an event loop, where the surface may go.
                if (!self)
                    return;
                // Read again, since the display data may have gone while the box was open.
                display = m_DisplayData.data();
                if (display)
                    display->ShowMessage(QStringLiteral("Surface map failed!"), 0);
            }
        }
        if (display && !display->m_SurfacesShown) {
            display->m_SurfacesShown = true;
            display->NotifyChanged();
        }
    } else {
        QString text = QStringLiteral("Surface build failed!\n");
        if (m_CubeMesh) {
            text += m_CubeMesh->ErrorText();
            // Also covers a build that ran without error but found no triangle at this isovalue.
            if (m_CubeMesh->Mesh().triangleCount() <= 0)
                text += QStringLiteral("No data to plot.\nIsoValue may be out of range.\n");
        }
        m_CubeMesh.reset();
        report_warning_mb(QStringLiteral("Warning"), text, 1);
        if (!self)
            return;
        display = m_DisplayData.data();
        if (display)
            display->ShowMessage(QStringLiteral("Surface build failed!"), 0);
    }
    // Only full success replaces the progress text with an empty one; after a failure the message
    // shown above must stay.
    if (display && ok && mapOk)
        display->ShowMessage(QString(), 0);
    emit Done(this, ok);
}

void CSurface::FinishCancelled()
{
    Reset();
    // Reset has left the state at Idle, so the cancel is put back for those who ask after Done.
    // StartBuild accepts this state for a new build.
    m_BuildState.store(Cancelled);
    const QPointer<CSurface> self(this);
    report_warning_mb(QStringLiteral("Warning"), QStringLiteral("Surface build cancelled!\n"), 1);
    if (!self)
        return;
    if (m_DisplayData)
        m_DisplayData->ShowMessage(QStringLiteral("Surface build cancelled!"), 0);
    emit Done(this, false);
}
