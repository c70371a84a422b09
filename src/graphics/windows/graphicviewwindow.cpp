/*
 * Handles what happens to the view window as a window: its caption, activation, closing, geometry
 * and dropped files. Activation by the user is passed to the global view controller, while
 * SetActive applies the active state to the single view or the tiles and raises the tool windows.
 * Closing also goes through the controller, which may refuse it. Moves and resizes by the user
 * become the default geometry for new windows, and a drop is judged by the state that the
 * preceding drag entry left in m_DragState.
 */
#include "graphics/windows/graphicview.h"
#include "graphics/windows/glmgview.h"

#include "dialogs/plots/viewpostool.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/appicon.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/filetype.h"
#include "utils/widgets/listview.h"
#include "utils/widgets/popupmenu.h"
#include "utils/widgets/showhidegroup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>

// ---- Caption

void CGraphicView::setCaption(const QString& caption)
{
    // The title is set first because CaptionPrefix reads it back from the window.
    setWindowTitle(caption);
    const QString prefix = CaptionPrefix();
    m_ShowHideGroup->setCaption(prefix);
    if (m_PosTool)
        m_PosTool->setWindowTitle(prefix + CViewPosTool::Label());
}

QString CGraphicView::CaptionPrefix() const
{
    const QString caption = windowTitle();
    const int at = caption.indexOf(QLatin1String("- "));
    // The split is at the first dash followed by a blank, and the prefix keeps both. For "V1-
    // Water" the dash is at 2, so the prefix is the first 4 characters and CaptionTitle returns
    // "Water". Without a separator both parts are empty.
    return at < 0 ? QString() : caption.left(at + 2);
}

QString CGraphicView::CaptionTitle() const
{
    const QString caption = windowTitle();
    const int at = caption.indexOf(QLatin1String("- "));
    return at < 0 ? QString() : caption.mid(at + 2);
}

QPixmap CGraphicView::WindowIcon() const
{
    return m_Molecule ? m_Molecule->Icon() : AppIcon(3);
}

void CGraphicView::CreatePositioningToolBar()
{
    m_PosTool = new CViewPosTool(this, "positioning_tools");
    m_PosTool->setWindowTitle(CaptionPrefix() + CViewPosTool::Label());
    m_PosTool->hide();
}

// ---- Activation

void CGraphicView::SetActive(bool on)
{
    // The active window is noted before the raising and activating below can change it.
    // Deactivation leaves the earlier note in place.
    if (on)
        m_RememberedWindow = QApplication::activeWindow();
    m_ShowHideGroup->RaiseSlaves();
    if (m_MultiView && m_TGLMGView)
        m_TGLMGView->SetActive(on);
    else
        m_GLView->SetActive(on);
    if (!on)
        return;
    if (!isActiveWindow())
        activateWindow();
    // The tool window the user was working in stays on top.
    if (QWidget* remembered = m_RememberedWindow.data()) {
        // Only a tool window of this view's own group is raised again, not this window or one that
        // belongs to another view.
        if (remembered != this && m_ShowHideGroup->FindSlave(remembered) >= 0)
            remembered->raise();
    }
}

void CGraphicView::RaiseWindow(bool withTools)
{
    // Only the minimized bit is cleared, so a window that was maximized before comes back
    // maximized.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    if (!withTools)
        return;
    m_ShowHideGroup->RaiseSlaves();
    if (m_Molecule)
        m_Molecule->RaiseTools();
}

void CGraphicView::ActivateGroupSlot()
{
    GlobalViewCtrl()->SetActiveView(this, false, true);
}

bool CGraphicView::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        CViewCtrl* views = GlobalViewCtrl();
        // Windows outside the manager's list (stand-ins) are never active.
        if (views->ContainsView(this)) {
            views->SetActiveView(this, true, false);
            update();
        }
    }
    return QMainWindow::event(event);
}

bool CGraphicView::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the inactive single view leaves the tiled display. Presses that arrive while the
    // view's relaying flag is set are left out, and the event itself still goes on to the view.
    if (watched == m_GLView && event->type() == QEvent::MouseButtonPress && !m_GLView->active
        && !m_GLView->relaying)
        enableMultiView(0);
    return QMainWindow::eventFilter(watched, event);
}

void CGraphicView::showMinimized()
{
    QMainWindow::showMinimized();
    // Tool windows under a hidden parent are not minimized along with this window, so the group
    // has to hide them.
    m_ShowHideGroup->HideSlaves();
}

void CGraphicView::closeEvent(QCloseEvent* event)
{
    CViewCtrl* views = GlobalViewCtrl();
    // A window the controller does not list has nothing to leave, and the base class closes it in
    // the ordinary way.
    if (!views->ContainsView(this)) {
        QMainWindow::closeEvent(event);
        return;
    }
    m_ShowHideGroup->HideSlaves();
    // The window leaves the list now and is deleted once the close event is
    // over, so that nothing touches it after its deletion.
    event->ignore();
    // When the controller refuses, the ignored event keeps the window open and its tool windows
    // come back.
    if (views->CloseView(this, false))
        deleteLater();
    else
        m_ShowHideGroup->ShowSlaves();
}

// ---- Geometry as the default for new windows

void CGraphicView::StoreGeometryAsDefault()
{
    // A maximized or minimized size would be a poor default, so only the normal geometry of a
    // visible window is stored.
    if (!isVisible() || isMaximized() || isMinimized())
        return;
    AppWindow* window = ExistingAppWindow();
    if (!window || !window->isVisible())
        return;
    CViewCtrl* views = ExistingViewCtrl();
    // Geometry given by an arrangement of the windows is not the user's choice. It is skipped both
    // while the arrangement runs and afterwards, for as long as the window still has exactly that
    // rectangle.
    if ((views && views->Arranging()) || geometry() == m_ArrangedGeometry)
        return;
    CPrefRecord& record = GlobalPrefData()->record;
    // In Qt x and y include the window frame while width and height leave it out, which matches
    // what move and resize expect.
    record.m_ViewX = x();
    record.m_ViewY = y();
    record.m_ViewWidth = width();
    record.m_ViewHeight = height();
}

void CGraphicView::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    StoreGeometryAsDefault();
}

void CGraphicView::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    StoreGeometryAsDefault();
}

// ---- Dropped files

void CGraphicView::dragEnterEvent(QDragEnterEvent* event)
{
    m_DragState = AcceptFileDrag(event);
}

void CGraphicView::dropEvent(QDropEvent* event)
{
    if (!IsFileDropState(m_DragState))
        return;
    const QStringList names = DroppedFileNames(event->mimeData());
    if (names.isEmpty())
        return;
    event->acceptProposedAction();
    // LoadFile receives a name and a target but not this window, so the window is made the active
    // view before loading.
    GlobalViewCtrl()->SetActiveView(this, false, false);
    // A drop with the left button skips the menu and uses 3, the same target as the menu's entry
    // for adding to this molecule group.
    int target = 3;
    if (m_DragState != LeftButtonCode) {
        QMenu menu(this);
        std::vector<std::pair<const char*, int>> choices;
        if (names.size() == 1) {
            choices = {{"Add file to this molecule group", 3},
                       {"Append file to this molecule", 2},
                       {"Separate new molecule group for file", 0}};
        } else {
            choices = {{"Add all files to this molecule group", 3},
                       {"Append all files to this molecule", 2},
                       {"Separate new molecule group for each file", 0},
                       {"Single new molecule group for all files", 1},
                       {"Single new molecule for all files", 4}};
        }
        for (const auto& choice : choices)
            menu.addAction(QLatin1String(choice.first))->setData(choice.second);
        QAction* chosen = ExecPopupMenu(menu, QCursor::pos());
        // Dismissing the menu loads nothing, although the drop has been accepted and the window
        // activated by then.
        if (!chosen)
            return;
        target = chosen->data().toInt();
    }
    LoadDroppedFiles(names, target, [](const QString& name, int fileTarget) {
        return GlobalAppWindow()->LoadFile(name, CFileOpenInfo(), 0, fileTarget);
    });
}
