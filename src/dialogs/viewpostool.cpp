/*
 * Docks a tool bar at the top of its main window and finds the GL view it works on.
 */
#include "dialogs/viewpostool.h"

#include "graphics/glviewwidget.h"
#include "graphics/graphicview.h"

#include <QMainWindow>

CViewPosTool::CViewPosTool(QMainWindow* mainWindow, const char* name)
    : QToolBar(Label(), mainWindow)
{
    if (name)
        setObjectName(QLatin1String(name));
    if (mainWindow)
        mainWindow->addToolBar(Qt::TopToolBarArea, this);
}

CGLViewWidget* CViewPosTool::CurrentGLView() const
{
    // Without a QMainWindow as parent the answer is null, even if a view was set.
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (!window)
        return nullptr;
    if (auto* view = qobject_cast<CGraphicView*>(window))
        return view->CurrentGLView();
    return m_pGLView.data();
}
