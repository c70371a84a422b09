#ifndef VELORIX_GRAPHICS_SURFACES_CONTOURBUILD_H
#define VELORIX_GRAPHICS_SURFACES_CONTOURBUILD_H

#include "graphics/surfaces/buildqueue.h"
#include "graphics/surfaces/cubegrid.h"
#include "graphics/surfaces/safestring.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class CContour;
struct CCubeFuncDef;

// What one contour build needs besides the contour: the plane, the cube file
// or the function, and the poll's timer. The worker holds the mutex for its
// whole build; the poll frees the record only once it is free.
struct ContourBuildRecord
{
    ContourBuildRecord() = default;
    ~ContourBuildRecord();
    ContourBuildRecord(const ContourBuildRecord&) = delete;
    ContourBuildRecord& operator=(const ContourBuildRecord&) = delete;

    QMutex mutex;
    // Empty for a function contour.
    CSafeString cubeFileName;
    QString lastProgressText;
    std::unique_ptr<CGridPlaneDef> planeDefinition;
    // Shared so that the poll's run of the cube utility keeps it alive when
    // the contour goes meanwhile.
    std::shared_ptr<CCubeFuncDef> function;
    // A child of the contour.
    QTimer* timer = nullptr;
    int cubeIndex = 0;
};

class CContourBuildThread : public BuildThread<CContour>
{
public:
    explicit CContourBuildThread(CContour* contour) : BuildThread(contour, "CContourBuildThread") {}
};

// The process-wide queue of contour builds, a child of the main window.
class CContourBuildManager : public QObject
{
    Q_OBJECT

public:
    explicit CContourBuildManager(QObject* parent = nullptr);
    ~CContourBuildManager() override;

    void add(CContour* contour);
    int RunningCount() const { return m_Queue.RunningCount(); }
    int PendingCount() const { return m_Queue.PendingCount(); }
    bool Holds(const CContour* contour) const { return m_Queue.Holds(contour); }

public slots:
    void remove(CContour* contour);
    void update();

private:
    BuildQueue<CContour, CContourBuildThread> m_Queue;
};

// The single manager, made on first use as a child of the main window. With
// create false only an existing one is returned: a contour being destroyed
// never makes one.
CContourBuildManager* GlobalContourBuildManager(bool create = true);

#endif
