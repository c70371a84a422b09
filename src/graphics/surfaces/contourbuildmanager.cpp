/*
 * Runs the process's contour builds through one queue. A contour passed to add is queued, and its
 * Done signal leads back to update, so each finished or cancelled build makes the queue look for
 * the next one to run. Callers reach the queue through a single manager that is made on demand and
 * belongs to the main window.
 */
#include "graphics/surfaces/contourbuild.h"

#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/cubegrid.h"
#include "graphics/surfaces/cubemap.h"
#include "main/window/appwindow.h"

#include <QPointer>

ContourBuildRecord::~ContourBuildRecord()
{
    // The record is freed from the timer's own timeout: it goes later.
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
}

CContourBuildManager::CContourBuildManager(QObject* parent) : QObject(parent), m_Queue(this, "CContourBuildManager")
{
}

CContourBuildManager::~CContourBuildManager()
{
    m_Queue.StopAll();
}

void CContourBuildManager::add(CContour* contour)
{
    if (!contour)
        return;
    // A contour can be built, and so added, more than once; without the unique connection each
    // Done would call update once for every earlier add.
    connect(contour, &CContour::Done, this, &CContourBuildManager::update, Qt::UniqueConnection);
    m_Queue.Append(contour);
    update();
}

void CContourBuildManager::update()
{
    m_Queue.Update();
}

void CContourBuildManager::remove(CContour* contour)
{
    m_Queue.Remove(contour);
}

CContourBuildManager* GlobalContourBuildManager(bool create)
{
    // The pointer turns null when the main window deletes its child, so a later call never returns
    // a dangling manager.
    static QPointer<CContourBuildManager> m_BuildManager;
    if (!m_BuildManager && create && !AppShuttingDown()) {
        if (AppWindow* window = GlobalAppWindow())
            m_BuildManager = new CContourBuildManager(window);
    }
    if (!m_BuildManager && create)
        qWarning("ASSERT: \"%s\" in %s (%d)", "m_BuildManager", __FILE__, __LINE__);
    return m_BuildManager.data();
}
