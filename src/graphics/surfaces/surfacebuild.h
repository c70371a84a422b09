#ifndef VELORIX_GRAPHICS_SURFACES_SURFACEBUILD_H
#define VELORIX_GRAPHICS_SURFACES_SURFACEBUILD_H

#include "graphics/surfaces/buildqueue.h"
#include "graphics/surfaces/safestring.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class CSurface;
struct CCubeFuncDef;

// What one surface build needs besides the surface: the files to read, the
// function to map and the poll's timer. The worker holds the mutex for its
// whole build; the poll frees the record only once it is free.
struct SurfaceBuildRecord
{
    SurfaceBuildRecord() = default;
    ~SurfaceBuildRecord();
    SurfaceBuildRecord(const SurfaceBuildRecord&) = delete;
    SurfaceBuildRecord& operator=(const SurfaceBuildRecord&) = delete;

    QMutex mutex;
    CSafeString cubeFileName;
    CSafeString mapCubeFileName;
    QString lastProgressText;
    // Shared so that a mapping through the cube utility keeps it alive when
    // the surface goes during the utility's run.
    std::shared_ptr<CCubeFuncDef> function;
    // A child of the surface.
    QTimer* timer = nullptr;
    int cubeIndex = 0;
    int mapCubeIndex = 0;
};

class CSurfaceBuildThread : public BuildThread<CSurface>
{
public:
    explicit CSurfaceBuildThread(CSurface* surface) : BuildThread(surface, "CSurfaceBuildThread") {}
};

// The process-wide queue of surface builds, a child of the main window.
class CSurfaceBuildManager : public QObject
{
    Q_OBJECT

public:
    explicit CSurfaceBuildManager(QObject* parent = nullptr);
    ~CSurfaceBuildManager() override;

    void add(CSurface* surface);
    int RunningCount() const { return m_Queue.RunningCount(); }
    int PendingCount() const { return m_Queue.PendingCount(); }
    bool Holds(const CSurface* surface) const { return m_Queue.Holds(surface); }

public slots:
    void remove(CSurface* surface);
    void update();

private:
    BuildQueue<CSurface, CSurfaceBuildThread> m_Queue;
};

// The single manager, made on first use as a child of the main window. With
// create false only an existing one is returned: a surface being destroyed
// never makes one (at exit the manager may be gone with the main window).
CSurfaceBuildManager* GlobalSurfaceBuildManager(bool create = true);

#endif
