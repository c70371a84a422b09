/*
 * Keeps the ordered list of open view windows and tracks the active one. The Activate calls search
 * the list and hand the result to SetActiveView, which moves the active state from the old window
 * to the new. The queries walk m_Views, many with Listed as group filter, and the refresh methods
 * pass requests on to the windows or their GL views. List order decides which window is found
 * first and the number in its caption. The pointers are plain, so a window has to leave the list
 * before it is gone.
 */
#include "graphics/windows/viewctrl.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "io/results/duvarresultdata.h"
#include "io/results/resultdata.h"
#include "main/app/gapp.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"
#include "utils/text/fileutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Reached from activation and from data changes, which can happen during shutdown or without a
// main window; both cases are passed over.
void UpdateMainWindowActions()
{
    if (AppShuttingDown())
        return;
    if (AppWindow* window = ExistingAppWindow())
        window->UpdateActions();
}

} // namespace

// The height is the gap between frame and client area: a client top of 130 in a frame starting at
// 100 gives 30. Equal tops give 0 and so 50, as does a null window.
int TitleBarHeight(const QWidget* window)
{
    const int height = window ? window->geometry().top() - window->frameGeometry().top() : 0;
    return height < 1 ? 50 : height;
}

// The application object is the parent and so deletes the manager with itself.
CViewCtrl::CViewCtrl()
    : QObject(QCoreApplication::instance())
{
    setObjectName(QStringLiteral("global_view_control"));
    connect(GlobalPrefData(), &CPrefData::dataUpdated, this, &CViewCtrl::PrefDataUpdated);
}

CViewCtrl::~CViewCtrl()
{
    // Null stands for all groups. This has to happen while the members still exist, since closing
    // works on the list.
    CloseViews(nullptr);
    // From here on only a QObject is left, which a slot of this class must
    // not be called on: the instance is forgotten now.
    globalDestroyed();
}

// A null list means no filter, whereas an empty list matches no view.
bool CViewCtrl::Listed(const CGraphicView* view, const GroupList* groups)
{
    return !groups || groups->contains(view->MolGroup());
}

// Qt counts a minimized window as visible, so both tests are needed.
bool CViewCtrl::ShownNormally(const CGraphicView* view)
{
    return view->isVisible() && !view->isMinimized();
}

// Clears the active view directly instead of through SetActiveView, which would still call methods
// of the departing window. No other view is activated, and m_ActiveMolecule stays, so
// ActiveMolecule answers with it from then on.
void CViewCtrl::ForgetView(CGraphicView* view)
{
    if (view == m_ActiveView)
        m_ActiveView = nullptr;
    m_Views.removeAll(view);
}

// ---- Activation

CMolecule* CViewCtrl::ActiveMolecule() const
{
    // An active view without a molecule gives null; the remembered molecule counts only when no
    // view is active.
    if (m_ActiveView)
        return m_ActiveView->Molecule();
    // The QPointer gives null once the molecule has been deleted.
    return m_ActiveMolecule.data();
}

void CViewCtrl::SetActiveMolecule(CMolecule* molecule)
{
    if (molecule && ActivateMoleculeView(molecule))
        return;
    // Only the remembered molecule changes here. While a view is active, ActiveMolecule goes on
    // answering with that view's molecule.
    m_ActiveMolecule = molecule;
}

void CViewCtrl::SetActiveView(CGraphicView* view, bool onlyIfNotActiveWindow, bool noRaise)
{
    // With no active view, a null argument is no change, and a molecule set by SetActiveMolecule
    // survives the call. With one active, null deactivates it and clears m_ActiveMolecule as well.
    const bool changed = view != m_ActiveView;
    if (changed) {
        if (CGraphicView* old = m_ActiveView) {
            old->SetActive(false);
            if (CMolecule* molecule = old->Molecule())
                molecule->UpdateResultsMode(false);
            // Only the active view's display data may drive the main window's actions, so the old
            // connection goes before the new one is made.
            if (CDisplayData* data = old->GetDisplayData())
                disconnect(data, &CDisplayData::dataChanged, this, &CViewCtrl::ActiveDisplayDataChangedSlot);
        }
        // Stored before the window is raised: if raising leads back here for the same view, that
        // call finds nothing changed and does not switch again.
        m_ActiveView = view;
        m_ActiveMolecule = view ? view->Molecule() : nullptr;
        if (view) {
            // UniqueConnection keeps one change of the data from calling the slot twice.
            if (CDisplayData* data = view->GetDisplayData())
                connect(data, &CDisplayData::dataChanged, this, &CViewCtrl::ActiveDisplayDataChangedSlot,
                        Qt::UniqueConnection);
        }
    }
    if (!m_ActiveView)
        return;
    CGraphicView* active = m_ActiveView;
    // noRaise rules out raising altogether; onlyIfNotActiveWindow rules it out just when the
    // window already has the focus. With both false the window is raised even if it was the active
    // view before.
    if (!noRaise && !(onlyIfNotActiveWindow && active->isActiveWindow())) {
        active->RaiseWindow(false);
        // Activating a hidden or minimized view therefore also brings it back on screen.
        if (active->isMinimized() || !active->isVisible())
            active->showNormal();
    }

    // The directory of the active molecule's file becomes the current one,
    // unless it is one of the program's temporary directories.
    if (CMolecule* molecule = active->Molecule()) {
        if (CResultData* record = molecule->ResultData()) {
            const QString path = record->FileName(true);
            const QString directory = QFileInfo(path).absolutePath();
            // The current directory belongs to the whole process, so relative paths resolve
            // against it from then on. A record without a path, or whose file no longer exists,
            // leaves it as it was.
            if (!path.isEmpty() && QFileInfo::exists(path) && DirectoryExists(directory, false)
                && !GApp::IsAppTempDir(directory) && !GApp::IsTempJobDir(directory))
                QDir::setCurrent(directory);
        }
    }
    UpdateMainWindowActions();
    // A repeated call for the active view with both flags false raises it and renews the actions,
    // but does not run SetActive and UpdateResultsMode again.
    if (changed || (onlyIfNotActiveWindow && !active->isActiveWindow())) {
        active->SetActive(true);
        if (CMolecule* molecule = active->Molecule())
            molecule->UpdateResultsMode(true);
    }
}

// The active view wins when it shows the molecule, even if another one comes earlier in the list,
// and it is returned without being raised. Otherwise the first match is activated; null means no
// window shows the molecule.
CGraphicView* CViewCtrl::ActivateMoleculeView(CMolecule* molecule)
{
    if (!molecule)
        return nullptr;
    if (m_ActiveView && m_ActiveView->Molecule() == molecule)
        return m_ActiveView;
    for (CGraphicView* view : m_Views) {
        if (view->Molecule() == molecule) {
            SetActiveView(view, false, false);
            return view;
        }
    }
    return nullptr;
}

// The same search by group: an active view of the group is kept, whichever of the group's
// molecules it shows.
CGraphicView* CViewCtrl::ActivateGroupView(CMolGroup* group)
{
    if (!group)
        return nullptr;
    if (m_ActiveView && m_ActiveView->MolGroup() == group)
        return m_ActiveView;
    for (CGraphicView* view : m_Views) {
        if (view->MolGroup() == group) {
            SetActiveView(view, false, false);
            return view;
        }
    }
    return nullptr;
}

void CViewCtrl::ActivateLastVisibleView()
{
    // Searches from the end of the list. Minimized and hidden windows are skipped, since
    // SetActiveView would bring them back on screen.
    for (int i = m_Views.size() - 1; i >= 0; --i) {
        if (ShownNormally(m_Views.at(i))) {
            SetActiveView(m_Views.at(i), false, false);
            return;
        }
    }
    // With no window left on screen the active view is given up.
    SetActiveView(nullptr, false, false);
}

// Unlike the searches by molecule and group, this one passes a match to SetActiveView even when it
// is already active, so the window is raised.
CGraphicView* CViewCtrl::ActivateViewByCaption(const QString& caption)
{
    CGraphicView* view = FindViewByCaption(caption);
    if (view)
        SetActiveView(view, false, false);
    return view;
}

// ---- Queries

int CViewCtrl::GroupViewCount(const CMolGroup* group) const
{
    // Without this test, null would count the views that have no group.
    if (!group)
        return 0;
    int count = 0;
    for (const CGraphicView* view : m_Views)
        count += view->MolGroup() == group ? 1 : 0;
    return count;
}

int CViewCtrl::ViewCount(const GroupList* groups) const
{
    int count = 0;
    for (const CGraphicView* view : m_Views)
        count += Listed(view, groups) ? 1 : 0;
    return count;
}

int CViewCtrl::VisibleViewCount(const GroupList* groups) const
{
    int count = 0;
    // The condition covers both tests before the choice of 1 or 0: of three listed views with one
    // minimized, two are counted.
    for (const CGraphicView* view : m_Views)
        count += Listed(view, groups) && ShownNormally(view) ? 1 : 0;
    return count;
}

CGraphicView* CViewCtrl::FirstView(const GroupList* groups) const
{
    for (CGraphicView* view : m_Views) {
        if (Listed(view, groups))
            return view;
    }
    return nullptr;
}

CGraphicView* CViewCtrl::LastView(const GroupList* groups) const
{
    // Runs backwards so that the first match is the last one in list order.
    for (int i = m_Views.size() - 1; i >= 0; --i) {
        if (Listed(m_Views.at(i), groups))
            return m_Views.at(i);
    }
    return nullptr;
}

// Replaces the caller's list. The captions keep list order, with one entry for each listed view,
// even where two titles are the same.
void CViewCtrl::ViewCaptions(QStringList& captions, const GroupList* groups) const
{
    captions.clear();
    for (const CGraphicView* view : m_Views) {
        if (Listed(view, groups))
            captions.append(view->windowTitle());
    }
}

// The title must match exactly, including case; of several equal titles the first in list order is
// taken.
CGraphicView* CViewCtrl::FindViewByCaption(const QString& caption) const
{
    for (CGraphicView* view : m_Views) {
        if (view->windowTitle() == caption)
            return view;
    }
    return nullptr;
}

// A modified molecule answers false whatever its windows show. Otherwise one window showing
// results is enough.
bool CViewCtrl::ResultsShowing(const CMolecule* molecule) const
{
    if (!molecule || molecule->IsModified())
        return false;
    for (const CGraphicView* view : m_Views) {
        if (view->Molecule() == molecule && view->ResultsShowing())
            return true;
    }
    return false;
}

// One window with the setting on is enough. Unlike ResultsShowing, this does not depend on whether
// the molecule was modified.
bool CViewCtrl::StereochemistryShown(const CMolecule* molecule) const
{
    if (!molecule)
        return false;
    for (const CGraphicView* view : m_Views) {
        if (view->Molecule() == molecule && view->GetDisplayData()
            && view->GetDisplayData()->m_ShowStereochemistry)
            return true;
    }
    return false;
}

// ---- Captions

QString CViewCtrl::CaptionOf(CGraphicView* view, CMolGroup* group, int viewNumber)
{
    // The view must have a molecule, which UpdateGroupCaptions checks. The third window on
    // molecule 1 of group 2 starts with "G2:M1:V3 - "; a record with the path /data/a.out, no view
    // title and no temporary mark adds "a.out (/data/a.out)".
    CMolecule* molecule = view->Molecule();
    CResultData* record = molecule->ResultData();
    QString prefix;
    // Null when there is no such record; the caption then uses the plain prefix, as the trajectory
    // number can only be read from this type.
    const CDuvarResultData* engineRecord = record ? record->AsDuvarResultData() : nullptr;
    if (record && record->HasTrajectory() && engineRecord) {
        prefix = QString::asprintf("G%d:M%d:V%d (Traj #%d) - ", group->GroupNumber(),
                                   group->MoleculeNumber(molecule), viewNumber, engineRecord->trajectoryNumber);
    } else {
        prefix = QString::asprintf("G%d:M%d:V%d - ", group->GroupNumber(), group->MoleculeNumber(molecule),
                                   viewNumber);
    }
    const QString title = view->ViewTitle();
    // A title of the view's own replaces the file part, the mark for temporary files included.
    if (!title.isEmpty())
        return prefix + title;
    if (record && record->IsTempFile())
        prefix += QStringLiteral("TEMP FILE:  ");
    const QString path = record ? record->FileName(true) : QString();
    if (path.isEmpty())
        return prefix + QStringLiteral("New");
    return prefix + QFileInfo(path).fileName() + QStringLiteral(" (") + path + QLatin1Char(')');
}

void CViewCtrl::UpdateGroupCaptions(CMolGroup* group)
{
    int viewNumber = 0;
    // A caption may reach tool windows that call back; walk a copy.
    const QList<CGraphicView*> views = m_Views;
    for (CGraphicView* view : views) {
        if (view->MolGroup() != group || !m_Views.contains(view))
            continue;
        // Counted before the molecule test, so a window without a molecule uses up a number: if
        // the second of three has none, the others become V1 and V3. The numbers are positions and
        // shift at the next update after a window leaves.
        ++viewNumber;
        if (view->Molecule())
            view->setCaption(CaptionOf(view, group, viewNumber));
    }
}

// A group that the group controller does not list is passed over.
void CViewCtrl::UpdateCaptions(CMolGroup* group)
{
    const QList<CMolGroup*> groups = GlobalMolGroupCtrl()->Groups();
    if (!group) {
        for (CMolGroup* listed : groups)
            UpdateGroupCaptions(listed);
    } else if (groups.contains(group)) {
        UpdateGroupCaptions(group);
    }
}

// ---- Passed on to the windows

void CViewCtrl::RefreshViews(CMolecule* molecule, bool rebuild, bool fit)
{
    // Each window gets the request, whatever molecule it shows; there is no filter at this level.
    for (CGraphicView* view : m_Views)
        view->RefreshViews(molecule, rebuild, fit);
}

void CViewCtrl::UpdateSurfDialogs(CMolecule* molecule)
{
    for (CGraphicView* view : m_Views) {
        if (view->Molecule() == molecule)
            view->UpdateSurfDialog();
    }
}

void CViewCtrl::PurgeSurfaceLists(CMolecule* molecule, bool refresh)
{
    for (CGraphicView* view : m_Views) {
        if (view->Molecule() != molecule)
            continue;
        // One list serves both passes, so the surfaces of all these GL views are purged before the
        // first contours are.
        const QList<CGLViewWidget*> glViews = view->SingleAndActiveTileViews();
        for (CGLViewWidget* glView : glViews)
            glView->PurgeSurfaces(refresh);
        for (CGLViewWidget* glView : glViews)
            glView->PurgeContours(refresh);
    }
}

void CViewCtrl::RefreshAllViews(bool rebuild)
{
    for (CGraphicView* view : m_Views) {
        for (CGLViewWidget* glView : view->SingleAndActiveTileViews())
            glView->Refresh(rebuild);
    }
}

// ---- Slots

void CViewCtrl::PrefDataUpdated()
{
    // The slot is not told which preference changed, so the views are refreshed with the rebuild
    // flag set.
    RefreshAllViews(true);
}

void CViewCtrl::ResultsShowingChanged()
{
    // Asks the active view and not ActiveMolecule, so a molecule that was only named by
    // SetActiveMolecule is left alone.
    CMolecule* molecule = m_ActiveView ? m_ActiveView->Molecule() : nullptr;
    if (!molecule)
        return;
    molecule->UpdateResultsMode(true);
    UpdateMainWindowActions();
}

void CViewCtrl::ActiveDisplayDataChangedSlot()
{
    UpdateMainWindowActions();
}

// Only writes a trace message. The QPointer behind ExistingViewCtrl becomes null by itself when
// the QObject part is destroyed.
void CViewCtrl::globalDestroyed()
{
    qCDebug(VelorixTrace, "Destroying CViewCtrl");
}

namespace {
// Shared by ExistingViewCtrl and GlobalViewCtrl; the reference lets the latter store the new
// manager in it.
QPointer<CViewCtrl>& ViewCtrlInstance()
{
    static QPointer<CViewCtrl> instance;
    return instance;
}
} // namespace

CViewCtrl* ExistingViewCtrl()
{
    return ViewCtrlInstance().data();
}

CAtomSelectionWidget* ActiveSelectionEditor()
{
    // Uses the existing manager, so that asking for the editor does not create one.
    CViewCtrl* views = ExistingViewCtrl();
    CGraphicView* view = views ? views->ActiveView() : nullptr;
    return view ? view->AtomSelectionWidget() : nullptr;
}

// Because the QPointer empties itself, a call after the manager's destruction makes a new one.
CViewCtrl* GlobalViewCtrl()
{
    static int callDepth = 0;
    QPointer<CViewCtrl>& instance = ViewCtrlInstance();
    if (instance)
        return instance;
    qCDebug(VelorixTrace, "Creating CViewCtrl");
    if (!QCoreApplication::instance())
        qWarning("ASSERT: \"%s\" in %s (%d)", "qApp", __FILE__, __LINE__);
    // The instance is stored only after the constructor returns. A call from within the
    // constructor would still find none and start a second manager; callDepth detects that and a
    // warning is printed.
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    instance = new CViewCtrl();
    --callDepth;
    return instance;
}
