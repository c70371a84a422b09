// The contour's build: the build functions, the worker's lines and the GUI
// thread's poll that makes a function's grid, reports and emits Done.
#include "graphics/surfaces/contour.h"

#include "graphics/surfaces/contourbuild.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/cubegrid.h"
#include "graphics/surfaces/cubemap.h"
#include "graphics/view/displaydata.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"

#include <QPointer>
#include <QTimer>

#include <new>

bool CContour::StartBuild(std::unique_ptr<CGridPlaneDef> definition, bool hasSource,
                          const std::vector<double>& levels)
{
    // Refused while an earlier build is queued or running, or its worker has
    // not left yet: a reset would free what the worker uses.
    const int state = BuildState();
    if (!definition || !hasSource || state == Queued || state == Contouring || WorkerInside())
        return false;
    if (!GlobalContourBuildManager())
        return false;
    Reset();
    m_Record.reset(new (std::nothrow) ContourBuildRecord);
    if (!m_Record)
        return false;
    m_Levels = levels;
    m_Record->planeDefinition = std::move(definition);
    return true;
}

void CContour::StartTimer()
{
    m_Record->timer = new QTimer(this);
    connect(m_Record->timer, &QTimer::timeout, this, &CContour::TimeEvent);
    m_Record->timer->start(500);
}

bool CContour::BuildFromCube(CGridPlaneDef* definition, const CCube* cube, const std::vector<double>& levels)
{
    std::unique_ptr<CGridPlaneDef> owned(definition);
    if (!StartBuild(std::move(owned), cube && cube->CubeFile(), levels))
        return false;
    // Made here rather than on the worker, so that a cancel from the GUI
    // thread never races with its creation.
    m_CubeGrid.reset(new (std::nothrow) CCubeGrid);
    m_MONumber = cube->MONumber();
    SetBuildState(Queued);
    m_Record->cubeFileName.setText(cube->CubeFile()->FileName());
    m_Record->cubeIndex = cube->Index();
    StartTimer();
    GlobalContourBuildManager()->add(this);
    return true;
}

bool CContour::BuildFromFunction(CGridPlaneDef* definition, CCubeFuncDef* function,
                                 const std::vector<double>& levels)
{
    std::unique_ptr<CGridPlaneDef> ownedDefinition(definition);
    std::shared_ptr<CCubeFuncDef> ownedFunction(function);
    if (!StartBuild(std::move(ownedDefinition), ownedFunction != nullptr, levels))
        return false;
    m_MONumber = function->m_Orbital;
    SetBuildState(Queued);
    m_Record->function = ownedFunction;
    // Queued by the poll once it has made the grid.
    StartTimer();
    return true;
}

void CContour::SetBuildState(int state)
{
    int current = m_BuildState.load();
    while ((current != Cancelled || state == Idle) && !m_BuildState.compare_exchange_weak(current, state)) {
    }
    if (m_BuildState.load() == Cancelled && m_CubeGrid)
        m_CubeGrid->RequestCancel();
}

void CContour::RunBuild()
{
    BuildWorkerExit exit(m_WorkerInside);
    if (!m_Record || !m_Record->planeDefinition || BuildState() == Cancelled)
        return;
    QMutexLocker locker(&m_Record->mutex);
    if (m_CubeGrid) {
        const QString name = m_Record->cubeFileName.text();
        if (!name.isEmpty()) {
            m_CubeGrid->SetDefinition(*m_Record->planeDefinition);
            if (CCubeFile* file = CCubeFileFactory::Get(name)) {
                m_ColourIndex = file->Kind();
                CCubeFileFactory::Release(file);
            }
            SetBuildState(Contouring);
            m_CubeGrid->BuildFromCube(name, m_Levels, m_Record->cubeIndex);
        } else if (m_Record->function) {
            SetBuildState(Contouring);
            m_CubeGrid->BuildContours(m_Levels);
        }
    }
    SetBuildState(BuildDone);
}

void CContour::ShowProgress(const QString& text)
{
    ShowBuildProgress(m_DisplayData.data(), m_Record->lastProgressText, text);
}

void CContour::TimeEvent()
{
    if (!m_Record)
        return;
    switch (BuildState()) {
    case Queued:
        if (m_Record->function && !m_CubeGrid)
            MakeFunctionGrid();
        break;
    case Contouring:
        ShowProgress(QStringLiteral("Generating Contour..."));
        break;
    case BuildDone:
    case Cancelled:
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

void CContour::MakeFunctionGrid()
{
    const QPointer<CContour> self(this);
    try {
        // Held here: the cube utility runs in a nested event loop, where the
        // contour may be deleted; the polls entered meanwhile find the grid.
        const std::shared_ptr<CCubeGrid> grid(new CCubeGrid);
        const std::shared_ptr<CCubeFuncDef> function = m_Record->function;
        m_CubeGrid = grid;
        grid->SetDefinition(*m_Record->planeDefinition);
        ShowProgress(QStringLiteral("Generating Grid..."));
        m_ColourIndex = function->m_Kind;
        grid->MapFromFunction(function.get());
        if (!self)
            return;
        // A build cancelled meanwhile is finished by the next poll; one started
        // again has a grid of its own, made and queued by its own poll.
        if (BuildState() != Queued || m_CubeGrid != grid)
            return;
        if (CContourBuildManager* manager = GlobalContourBuildManager())
            manager->add(this);
    } catch (...) {
        if (self)
            qCDebug(VelorixTrace, "CContour::TimeEvent() exception");
    }
}

void CContour::FinishBuild()
{
    m_Record.reset();
    const bool ok = m_CubeGrid && m_CubeGrid->Done() == CCubeGrid::Built && m_CubeGrid->TriangleCount() > 0;
    if (ok) {
        MemoryReport();
        if (CDisplayData* display = m_DisplayData.data()) {
            if (!display->m_SurfacesShown) {
                display->m_SurfacesShown = true;
                display->NotifyChanged();
            }
            display->ShowMessage(QString(), 0);
        }
    } else {
        QString text = QStringLiteral("Contour build failed!\n");
        if (m_CubeGrid) {
            text += m_CubeGrid->ErrorText();
            if (m_CubeGrid->TriangleCount() <= 0)
                text += QStringLiteral("No data to plot.\nIsoValue may be out of range.\n");
        }
        m_CubeGrid.reset();
        const QPointer<CContour> self(this);
        report_warning_mb(QStringLiteral("Warning"), text, 1);
        // The box waits in an event loop, where the contour may go.
        if (!self)
            return;
        if (m_DisplayData)
            m_DisplayData->ShowMessage(QStringLiteral("Contour build failed!"), 0);
    }
    emit Done(this, ok);
}

void CContour::FinishCancelled()
{
    Reset();
    m_BuildState.store(Cancelled);
    const QPointer<CContour> self(this);
    report_warning_mb(QStringLiteral("Warning"), QStringLiteral("Contour build cancelled!\n"), 1);
    if (!self)
        return;
    if (m_DisplayData)
        m_DisplayData->ShowMessage(QStringLiteral("Contour build cancelled!"), 0);
    emit Done(this, false);
}
