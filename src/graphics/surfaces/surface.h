#ifndef VELORIX_GRAPHICS_SURFACES_SURFACE_H
#define VELORIX_GRAPHICS_SURFACES_SURFACE_H

#include "graphics/view/displaydata.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <atomic>
#include <memory>

class CCube;
class CCubeMap;
class CCubeMesh;
class CGLViewWidget;
class CMolecule;
class CTriIndexArray;
struct CCubeFuncDef;
struct CGLObjectEntry;
struct SurfaceBuildRecord;

// The isosurface of one data set of a cube file at +isovalue and, unless it is
// 0, at -isovalue, optionally carrying a mapped value per vertex. Listed and
// deleted by its molecule; the mesh is built on a worker thread through the
// surface build queue while a 500 ms poll on the GUI thread maps the values,
// reports and emits Done.
class CSurface : public QObject
{
    Q_OBJECT

public:
    // The build states: cancelled, idle, queued, meshing, mapping needed, done.
    enum BuildStateValue { Cancelled = 0, Idle = 1, Queued = 2, Meshing = 3, MappingNeeded = 4, BuildDone = 5 };

    explicit CSurface(CMolecule* molecule = nullptr, const QString& label = QString());
    ~CSurface() override;

    CMolecule* Molecule() const;
    QString Label() const { return m_Label; }
    void SetLabel(const QString& label) { m_Label = label; }
    bool IsMapped() const { return m_Mapped; }
    // The range of the mapped values: the map's once built, else the one
    // given with SetMapping.
    double MapRangeMin() const;
    double MapRangeMax() const;
    // An open sheet shows its back face, so it asks for two-sided drawing.
    bool IsOpen() const;
    // The larger of |minimum| and |maximum| of the map; 0 without a map.
    double MappedMagnitude() const;
    // The largest distance of the built mesh from the centre (0 while empty).
    double BoundingRadius(const double* centre) const;
    // The level of the sheet of triangle element (1-based): the isovalue or
    // its negative; the isovalue for 0, a number past the mesh or no mesh.
    double IsoValueAt(int element) const;
    // The mean mapped value of the triangle's corners; 0 where there is none.
    double MapValueAt(int element) const;
    // Takes its colours from the display data of the view it is shown in.
    void SetDisplayData(CDisplayData* data);

    // Drawing in a view (surfacedraw.cpp): the whole surface in the view's
    // style, through the entry's display list where one may be used.
    void Draw(CGLViewWidget* view, CGLObjectEntry& entry);
    // The triangles in drawing order with the lobes' materials or the map's
    // colours; called by Draw.
    void DrawTriangles();
    // Every triangle of a shown lobe under its own name (1-based, in stored
    // order); called by Draw in selection mode.
    void DrawForSelection();
    // The current colour of a vertex with mapped value v.
    void SetMapColor(double value);
    // Depth buckets for a mesh of the given bounding radius, shortest edge
    // and vertex count: 10 r / e, or the vertex count when that is 0 or more.
    static unsigned int BucketCountFor(double radius, double shortestEdge, int vertexCount);
    unsigned int BucketCount() const { return m_BucketCount; }
    int IndexLimit() const { return m_IndexLimit; }

    // Set by creators that give values without a build (and by tests).
    void SetMapping(bool mapped, double minimum, double maximum);
    void SetIsoValue(double value) { m_IsoValue = value; }
    // The orbital number of the cube the surface was built from (0 when the
    // cube is no orbital); the build takes it when it starts.
    int MONumber() const { return m_MONumber; }
    void SetMONumber(int number) { m_MONumber = number; }

    // Isovalue 0, unmapped, colour 12, idle; frees record, map, mesh, order.
    void Reset();
    // The build functions: each refuses, changing nothing, without a cube
    // file (or a map cube file, or a description), without a build manager,
    // or while an earlier build is queued or still running.
    bool BuildFromCube(const CCube* cube, double isovalue);
    bool BuildMappedFromCube(const CCube* cube, const CCube* mapCube, double isovalue);
    // Takes the description, also when it refuses.
    bool BuildMappedFromFunction(const CCube* cube, CCubeFuncDef* function, double isovalue);
    // The one way the state changes. A cancelled surface stays cancelled
    // until 1 revives it; state 0 asks the mesh and the map to stop.
    void SetBuildState(int state);
    int BuildState() const { return m_BuildState.load(); }
    // The worker's whole build, under the record's lock.
    void RunBuild();
    // Set by the queue before it starts the worker; the worker clears it as
    // it leaves RunBuild, so the poll never frees what the worker may use.
    void MarkWorkerAssigned() { m_WorkerInside.store(true); }

    // Writes the memory report to the debug output; returns the total bytes.
    long long MemoryReport() const;

    double IsoValue() const { return m_IsoValue; }
    int ColourIndex() const { return m_ColourIndex; }
    const CCubeMesh* CubeMesh() const { return m_CubeMesh.get(); }
    const CCubeMap* CubeMap() const { return m_CubeMap.get(); }
    const CTriIndexArray* TriSortArray() const { return m_TriSortArray.get(); }
    bool HasBuildRecord() const { return m_Record != nullptr; }

    // How many orbital lists hold this surface; 0 when made.
    int flag = 0;
    // One more holder; the last holder's release deletes the surface once
    // control returns to the event loop, so a caller still inside one of
    // its slots or builds is not cut short.
    static void AddReference(CSurface* surface);
    static void ReleaseReference(CSurface* surface);

signals:
    void Done(CSurface* surface, bool built);

public slots:
    void TimeEvent();
    void MoleculeDestroyedSlot();
    void DisplayDataDestroyedSlot();

private:
    // Steps 1 to 7 of every build function; false when refused.
    bool StartBuild(const CCube* cube, double isovalue, bool mapped);
    // The poll's steps in states 4, 5 and 0.
    void MapValues();
    void FinishBuild();
    void FinishCancelled();
    // Shows a progress text through the display data when it changed.
    void ShowProgress(const QString& text);
    bool WorkerInside() const { return m_WorkerInside.load(); }
    bool IsBuiltMesh() const;

    QString m_Label;
    // Shared so that a poll mapping through the cube utility keeps what it
    // works on alive when the surface is deleted during the utility's run.
    std::shared_ptr<CCubeMap> m_CubeMap;
    std::shared_ptr<CCubeMesh> m_CubeMesh;
    QPointer<CDisplayData> m_DisplayData;
    QPointer<CMolecule> m_Molecule;
    std::unique_ptr<CTriIndexArray> m_TriSortArray;
    std::unique_ptr<SurfaceBuildRecord> m_Record;
    double m_IsoValue = 0.0;
    double m_MapMin = 0.0;
    double m_MapMax = 0.0;
    std::atomic<int> m_BuildState { Idle };
    int m_ColourIndex = 12;
    int m_MONumber = 0;
    bool m_Mapped = false;
    std::atomic<bool> m_WorkerInside { false };
    // Drawing state: the direction of the view that drew last, the depth
    // buckets chosen at the first transparent draw, the view's index limit.
    double m_ViewDir[3] = { 0.0, 0.0, 0.0 };
    unsigned int m_BucketCount = 0;
    int m_IndexLimit = 1000;
    bool m_UseDisplayLists = true;
};

// The map colour ramp: red at 0, yellow at 0.25, green at 0.5, cyan at 0.75,
// blue at 1 (and beyond); alpha 1.
std::array<float, 4> RampColor(double t);

#endif
