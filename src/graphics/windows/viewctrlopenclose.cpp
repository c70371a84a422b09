/*
 * Creates and closes the graphic windows and keeps m_Views, m_ActiveView and the captions in step
 * with them. Closing several windows, or those of an emptied group, goes through CloseView, which
 * may refuse. Message boxes, signals and deletions can destroy views or groups along the way, so
 * pointers needed afterwards are held in QPointer and tested again before use.
 */
#include "graphics/windows/viewctrl.h"

#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "main/app/product.h"
#include "main/groups/molgroup.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"

CGraphicView* CViewCtrl::CreateView(CMolecule* molecule)
{
    auto* view = new CGraphicView(nullptr, "molecule_viewer", Qt::Window);
    // Without a molecule there is no group; the search below then does not run and the view goes
    // to the end of the list.
    CMolGroup* group = molecule ? molecule->Group() : nullptr;
    // A group's windows stay together: a new one goes after the group's last.
    int position = m_Views.size();
    // Searches from the back for the group's last window. For a list of A, A, B, a new view of A
    // gets position 2 and B moves to 3.
    for (int i = m_Views.size() - 1; group && i >= 0; --i) {
        if (m_Views.at(i)->MolGroup() == group) {
            position = i + 1;
            break;
        }
    }
    m_Views.insert(position, view);
    view->SetMolecule(molecule);
    view->CreateAtomSelectionWidget();
    UpdateCaptions(group);
    PlaceNewView(view);
    view->show();
    view->RaiseWindow(false);
    // The activation event that follows reaches SetActiveView.
    view->activateWindow();
    emit SigNewViewCreated(view);
    if (!AppShuttingDown()) {
        if (AppWindow* window = ExistingAppWindow())
            window->UpdateActions();
    }
    return view;
}

// Returns false when the view stays open, which is the case while its menu is showing or when the
// user cancels. A true result with deleteView false means the view is hidden and out of the list
// but still exists.
bool CViewCtrl::CloseView(CGraphicView* view, bool deleteView)
{
    if (!view)
        return false;
    if (CGLViewWidget* glView = view->CurrentGLView()) {
        if (glView->menuShowing)
            return false;
    }
    QPointer<CGraphicView> watched = view;
    QPointer<CMolGroup> group = view->MolGroup();
    QString directory;
    // Asks only when this is the group's last view, since another view of the group would keep the
    // job monitored.
    if (group && GroupViewCount(group) == 1 && group->RunningJobText(directory)) {
        const QString text =
            QStringLiteral("A quick launch job is currently running for the molecule (group) in this view window.\n"
                           "There are no other view windows for this molecule (group).\n"
                           "If this view window is closed, the job will no longer be monitored by %1.\n\n"
                           "The directory path for the job is:  %2")
                .arg(ProductName(), directory);
        const int answer = report_warning_mb(view->windowTitle() + QStringLiteral(" - Quick Launch Job Still Running"),
                                             text, 6);
        QString stillRunning;
        // A closed box is Cancel; a job that ended meanwhile, or a window or
        // group gone meanwhile, leaves everything as it is.
        if (answer == MessageBoxCancel || !watched || !group || !group->RunningJobText(stillRunning))
            return false;
        group->DetachJobs(answer == MessageBoxKillJob);
    }

    view->hide();
    // Sent while the view is still in m_Views. A listener may delete it, and then the view must
    // not be touched again.
    emit ViewClosing(view);
    if (!watched)
        return true;
    if (view == m_ActiveView) {
        if (CDisplayData* data = view->GetDisplayData())
            disconnect(data, &CDisplayData::dataChanged, this, &CViewCtrl::ActiveDisplayDataChangedSlot);
        m_ActiveView = nullptr;
    }
    // Leaves the list before ActivateLastVisibleView runs, so the closed view cannot be chosen
    // again.
    m_Views.removeAll(view);
    if (deleteView)
        delete view;
    ActivateLastVisibleView();
    // The group may have gone with its last window: no caption changes then.
    if (group)
        UpdateCaptions(group);
    return true;
}

void CViewCtrl::CloseViews(const GroupList* groups)
{
    // Collects the views first, because CloseView changes m_Views. One close may also take others
    // with it, so each is checked again before its turn; a refused close does not stop the rest.
    QList<QPointer<CGraphicView>> closing;
    for (CGraphicView* view : m_Views) {
        if (Listed(view, groups))
            closing.append(view);
    }
    for (const QPointer<CGraphicView>& view : closing) {
        if (view && m_Views.contains(view.data()))
            CloseView(view.data(), true);
    }
}

// Brings the group's windows in line with its molecules: an empty group closes them, a view whose
// molecule is still present is redrawn, and a view whose molecule has left changes to the current
// one.
void CViewCtrl::UpdateGroupViews(CMolGroup* group)
{
    if (!group)
        return;
    QList<QPointer<CGraphicView>> views;
    for (CGraphicView* view : m_Views) {
        if (view->MolGroup() == group)
            views.append(view);
    }
    QPointer<CMolGroup> watched = group;
    for (const QPointer<CGraphicView>& view : views) {
        // Closing an earlier view may have ended the group as well, so both are tested before
        // group is used.
        if (!view || !watched)
            continue;
        if (group->MoleculeCount() == 0) {
            CloseView(view.data(), true);
        } else if (group->Contains(view->Molecule())) {
            for (CGLViewWidget* glView : view->SingleAndActiveTileViews())
                glView->Refresh(false);
        } else {
            view->SetMolecule(group->CurrentMolecule());
        }
    }
}
