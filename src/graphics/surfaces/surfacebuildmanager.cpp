/*
 * Runs surface builds through one queue for the process: adding a surface updates the queue, and
 * each Done that the surface emits updates it again, so that waiting builds can move on.
 */
#include "graphics/surfaces/surfacebuild.h"

#include "graphics/surfaces/cubemap.h"
#include "graphics/surfaces/surface.h"
#include "main/window/appwindow.h"

#include <QPointer>

SurfaceBuildRecord::~SurfaceBuildRecord()
{
    // The record is freed from the timer's own timeout: it goes later.
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
}

CSurfaceBuildManager::CSurfaceBuildManager(QObject* parent) : QObject(parent), m_Queue(this, "CSurfaceBuildManager")
{
}

CSurfaceBuildManager::~CSurfaceBuildManager()
{
    m_Queue.StopAll();
}

void CSurfaceBuildManager::add(CSurface* surface)
{
    if (!surface)
        return;
    // A surface built again is added again; the unique connection keeps it at one update per Done.
    connect(surface, &CSurface::Done, this, &CSurfaceBuildManager::update, Qt::UniqueConnection);
    m_Queue.Append(surface);
    update();
}

void CSurfaceBuildManager::update()
{
    m_Queue.Update();
}

void CSurfaceBuildManager::remove(CSurface* surface)
{
    m_Queue.Remove(surface);
}

CSurfaceBuildManager* GlobalSurfaceBuildManager(bool create)
{
    // Turns null when the main window deletes the manager, so a dangling pointer is never
    // returned.
    static QPointer<CSurfaceBuildManager> m_BuildManager;
    if (!m_BuildManager && create && !AppShuttingDown()) {
        if (AppWindow* window = GlobalAppWindow())
            m_BuildManager = new CSurfaceBuildManager(window);
    }
    if (!m_BuildManager && create)
        qWarning("ASSERT: \"%s\" in %s (%d)", "m_BuildManager", __FILE__, __LINE__);
    return m_BuildManager.data();
}
