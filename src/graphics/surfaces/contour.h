#ifndef VELORIX_GRAPHICS_SURFACES_CONTOUR_H
#define VELORIX_GRAPHICS_SURFACES_CONTOUR_H

#include "graphics/view/displaydata.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class CCube;
class CCubeGrid;
class CGLViewWidget;
class CMolecule;
struct CCubeFuncDef;
struct CGLObjectEntry;
struct CGridPlaneDef;
struct ContourBuildRecord;

// The lines on one plane where a cube or a function of the cube utility
// reaches a list of levels and their negatives. Listed and deleted by its
// molecule; built like a surface: a worker through the contour build queue,
// a 500 ms poll on the GUI thread that makes a function's grid, reports and
// emits Done.
class CContour : public QObject
{
    Q_OBJECT

public:
    // The build states: cancelled, idle, queued, contouring, done.
    enum BuildStateValue { Cancelled = 0, Idle = 1, Queued = 2, Contouring = 3, BuildDone = 4 };

    explicit CContour(CMolecule* molecule = nullptr, const QString& label = QString());
    ~CContour() override;

    CMolecule* Molecule() const;
    QString Label() const { return m_Label; }
    void SetLabel(const QString& label) { m_Label = label; }
    // The largest distance of the built grid from the centre; 0 unbuilt.
    double BoundingRadius(const double* centre) const;
    // The level of line element (1-based); 0 for 0, a number past the
    // lines or no grid.
    double IsoValueAt(int element) const;
    void SetDisplayData(CDisplayData* data);

    // Drawing in a view (contourdraw.cpp): the lines in the view's style,
    // directly every frame (contours hold few vertices).
    void Draw(CGLViewWidget* view, CGLObjectEntry& entry);
    void DrawLines();
    // Every line of a shown lobe under its own name (1-based, stored order).
    void DrawForSelection();
    int IndexLimit() const { return m_IndexLimit; }

    // No levels, colour 12, orbital 0, idle; frees the record and the grid.
    void Reset();
    // The build functions take the definition (and the description), also
    // when they refuse: without a cube file or a description, without a
    // build manager, or while an earlier build is queued or running.
    bool BuildFromCube(CGridPlaneDef* definition, const CCube* cube, const std::vector<double>& levels);
    bool BuildFromFunction(CGridPlaneDef* definition, CCubeFuncDef* function, const std::vector<double>& levels);
    // As the surface's: a cancelled contour stays cancelled until 1 revives
    // it; state 0 asks the grid to stop.
    void SetBuildState(int state);
    int BuildState() const { return m_BuildState.load(); }
    void RunBuild();
    // Set by the queue before it starts the worker; cleared as the worker
    // leaves RunBuild.
    void MarkWorkerAssigned() { m_WorkerInside.store(true); }

    long long MemoryReport() const;

    const std::vector<double>& Levels() const { return m_Levels; }
    int ColourIndex() const { return m_ColourIndex; }
    int MONumber() const { return m_MONumber; }
    const CCubeGrid* CubeGrid() const { return m_CubeGrid.get(); }
    bool HasBuildRecord() const { return m_Record != nullptr; }

signals:
    void Done(CContour* contour, bool built);

public slots:
    void TimeEvent();
    void MoleculeDestroyedSlot();
    void DisplayDataDestroyedSlot();

private:
    // The shared steps of both build functions; false when refused.
    bool StartBuild(std::unique_ptr<CGridPlaneDef> definition, bool hasSource, const std::vector<double>& levels);
    void StartTimer();
    // The poll's steps in states 2 (function grid), 4 and 0.
    void MakeFunctionGrid();
    void FinishBuild();
    void FinishCancelled();
    void ShowProgress(const QString& text);
    bool WorkerInside() const { return m_WorkerInside.load(); }

    QString m_Label;
    // Shared so that the poll's run of the cube utility keeps the grid alive
    // when the contour is deleted meanwhile.
    std::shared_ptr<CCubeGrid> m_CubeGrid;
    QPointer<CDisplayData> m_DisplayData;
    QPointer<CMolecule> m_Molecule;
    std::unique_ptr<ContourBuildRecord> m_Record;
    std::vector<double> m_Levels;
    std::atomic<int> m_BuildState { Idle };
    int m_ColourIndex = 12;
    int m_MONumber = 0;
    std::atomic<bool> m_WorkerInside { false };
    // The direction of the view that drew last (its negative is the lines'
    // normal) and that view's index limit.
    double m_ViewDir[3] = { 0.0, 0.0, 0.0 };
    int m_IndexLimit = 1000;
};

#endif
