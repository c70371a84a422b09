/*
 * Provides window commands limited to the visible molecule groups, a submenu that shows or hides
 * groups, and a list of open views at the end of each menu it fills. The commands for several
 * windows hand m_VisibleGroups to the view control, so UpdateVisibleMG has to run after groups
 * change and before a command uses the list. Update does that and then sets the enabled states
 * that the command slots test. The submenu and the view list are rebuilt whenever their menu is
 * about to show, and a chosen entry comes back as an integer id that is an index into the list of
 * that moment.
 */
#include "main/actions/windowaction.h"

#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "utils/widgets/accel.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

// Ids of the Molecule Groups submenu: the two switches, then one per group
// at 3 + its index.
enum { ShowAllId = 0, ShowNoneId = 1, FirstGroupId = 3 };

// The isValid test matters for id 0: an action without data also converts to 0 and would otherwise
// be taken for the Show All entry.
QAction* ItemWithId(QMenu* menu, int id)
{
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == id)
            return action;
    return nullptr;
}

// The group entries of the submenu in id order.
QList<QAction*> GroupItems(QMenu* menu)
{
    QList<QAction*> items;
    // No isValid test is needed here, since missing data converts to 0, which is below
    // FirstGroupId.
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->data().toInt() >= FirstGroupId)
            items.append(action);
    return items;
}

} // namespace

CWindowAction::CWindowAction(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
    // NewAction also connects each action to its slot, so nothing further is wired up here. An
    // empty key sequence leaves the action without a shortcut.
    m_Cascade = NewAction("window_cascade_action", "&Cascade", "Cascade Views", QKeySequence(), &CWindowAction::Cascade);
    m_Close = NewAction("window_close_action", "Cl&ose", "Close Active View", QKeySequence(QStringLiteral("Ctrl+W")),
                        &CWindowAction::Close);
    m_CloseAll = NewAction("window_closeall_action", "Close &All", "Close All Views", QKeySequence(),
                           &CWindowAction::CloseAll);
    m_MinimizeAll = NewAction("window_minimizeall_action", "&Minimize All", "Minimize All Views", QKeySequence(),
                              &CWindowAction::MinimizeAll);
    m_Restore = NewAction("window_restore_action", "Re&store", "Raise Active View", QKeySequence(),
                          &CWindowAction::Restore);
    m_RestoreAll = NewAction("window_restoreall_action", "&Restore All", "Raise All Views", QKeySequence(),
                             &CWindowAction::RestoreAll);
    m_Next = NewAction("window_next_action", "&Next", "Next View", QKeySequence(Qt::Key_PageDown), &CWindowAction::Next);
    m_Previous = NewAction("window_previous_action", "&Previous", "Previous View", QKeySequence(Qt::Key_PageUp),
                           &CWindowAction::Previous);
    m_Tile = NewAction("window_tile_action", "&Tile", "Tile Views", QKeySequence(QStringLiteral("Ctrl+T")),
                       &CWindowAction::Tile);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CWindowAction::LoadIcons);
    // Must follow the creation of the actions, because LoadIcons uses their pointers.
    LoadIcons();
}

QAction* CWindowAction::NewAction(const char* objectName, const char* menuText, const char* description,
                                  const QKeySequence& key, void (CWindowAction::*slot)())
{
    auto* action = new QAction(tr(menuText), this);
    action->setObjectName(QLatin1String(objectName));
    action->setToolTip(tr(description));
    action->setStatusTip(tr(description));
    if (!key.isEmpty())
        action->setShortcut(key);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QAction* CWindowAction::Action(const char* objectName) const
{
    // Finds only actions made by NewAction; entries added to a menu are children of that menu, not
    // of this object.
    return findChild<QAction*>(QLatin1String(objectName), Qt::FindDirectChildrenOnly);
}

void CWindowAction::LoadIcons()
{
    IconFactory* icons = GlobalIconFactory();
    // These are the same four actions that AddToToolBar places.
    const std::pair<QAction*, const char*> named[] = {
        {m_Cascade, "cascadeview"}, {m_Next, "forward"}, {m_Previous, "back"}, {m_Tile, "tileview"}};
    for (const auto& entry : named)
        entry.first->setIcon(
            icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QLatin1String(entry.second), QString()));
}

void CWindowAction::AddToMenu(QMenu* menu, bool mainWindow)
{
    if (!menu)
        return;
    AddMolGroupMenu(menu);
    menu->addSeparator();
    menu->addAction(m_MinimizeAll);
    menu->addAction(m_Restore);
    menu->addAction(m_RestoreAll);
    if (mainWindow) {
        menu->addAction(m_Close);
        menu->addAction(m_CloseAll);
    } else {
        // The view's own menu gets a Close All of its own text.
        QAction* others = menu->addAction(tr("Close &All Others"));
        // This item belongs to the menu and keeps its text, whereas the text of m_CloseAll changes
        // with the active view.
        others->setObjectName(QStringLiteral("window_closeallothers_item"));
        others->setEnabled(m_CloseAll->isEnabled());
        connect(others, &QAction::triggered, this, &CWindowAction::CloseAll);
        // The item copies its enabled state from m_CloseAll. With the item as context object, the
        // connection ends when the item is deleted.
        connect(m_CloseAll, &QAction::changed, others, [others, this] { others->setEnabled(m_CloseAll->isEnabled()); });
    }
    for (QAction* action : {m_Previous, m_Next, m_Cascade, m_Tile})
        menu->addAction(action);
    // Has to come last: LoadViewItems removes everything after the menu's last separator, so an
    // entry added later would vanish when the menu opens.
    AddViewList(menu);
}

void CWindowAction::AddMolGroupMenu(QMenu* menu)
{
    auto* submenu = new QMenu(tr("Molecule &Groups"), menu);
    submenu->setObjectName(QStringLiteral("molgroup_menu"));
    // The submenu stays empty until it is about to show, so it reflects the groups that exist at
    // that time.
    connect(submenu, &QMenu::aboutToShow, this, &CWindowAction::LoadMolGroupMenu);
    connect(submenu, &QMenu::triggered, this, [this, submenu](QAction* action) {
        if (!action->data().isValid())
            return;
        // MolGroupMenu receives only an id, so the submenu is remembered for the length of the
        // call in case sender() yields no menu there.
        m_TriggeredMenu = submenu;
        MolGroupMenu(action->data().toInt());
        m_TriggeredMenu = nullptr;
    });
    menu->addMenu(submenu);
}

void CWindowAction::AddViewList(QMenu* menu)
{
    // Marks where the list begins; LoadViewItems clears back to it.
    menu->addSeparator();
    connect(menu, &QMenu::aboutToShow, this, &CWindowAction::LoadViewItems);
    // QMenu also emits triggered for entries of its submenus. Without the two tests, the group
    // entry with id 3 would activate the fourth listed view.
    connect(menu, &QMenu::triggered, this, [this, menu](QAction* action) {
        // Only the listed views carry an id in this menu itself.
        if (action->property("view_item").toBool() && menu->actions().contains(action))
            ViewItem(action->data().toInt());
    });
}

void CWindowAction::AddToToolBar(QToolBar* toolBar)
{
    if (!toolBar)
        return;
    for (QAction* action : {m_Cascade, m_Tile, m_Previous, m_Next})
        toolBar->addAction(action);
}

void CWindowAction::AddAccelerators(TAccel* accelerators)
{
    if (!accelerators)
        return;
    // The keys repeat those given to the actions in the constructor, so a change must be made in
    // both places. The slots are named as text and are not checked by the compiler.
    const std::pair<QKeySequence, const char*> keys[] = {
        {QKeySequence(QStringLiteral("Ctrl+W")), SLOT(Close())},
        {QKeySequence(QStringLiteral("Ctrl+T")), SLOT(Tile())},
        {QKeySequence(Qt::Key_PageUp), SLOT(Previous())},
        {QKeySequence(Qt::Key_PageDown), SLOT(Next())},
    };
    for (const auto& key : keys) {
        const int id = accelerators->insertItem(key.first);
        if (id >= 0)
            accelerators->connectItem(id, this, key.second);
    }
}

// ---- Window commands

void CWindowAction::Cascade()
{
    // This slot and its siblings are also reached by accelerators and direct calls, which bypass
    // the disabled action, so each one tests its own action first.
    if (m_Cascade->isEnabled())
        GlobalViewCtrl()->Cascade(&m_VisibleGroups);
}

void CWindowAction::Tile()
{
    if (m_Tile->isEnabled())
        GlobalViewCtrl()->Tile(&m_VisibleGroups);
}

void CWindowAction::MinimizeAll()
{
    if (m_MinimizeAll->isEnabled())
        GlobalViewCtrl()->MinimizeAll(&m_VisibleGroups);
}

void CWindowAction::RestoreAll()
{
    if (m_RestoreAll->isEnabled())
        GlobalViewCtrl()->RestoreAll(&m_VisibleGroups);
}

void CWindowAction::CloseAll()
{
    if (m_CloseAll->isEnabled())
        GlobalViewCtrl()->CloseViews(&m_VisibleGroups);
}

void CWindowAction::Next()
{
    if (m_Next->isEnabled())
        GlobalViewCtrl()->NextView(&m_VisibleGroups);
}

void CWindowAction::Previous()
{
    if (m_Previous->isEnabled())
        GlobalViewCtrl()->PreviousView(&m_VisibleGroups);
}

void CWindowAction::Close()
{
    if (!m_Close->isEnabled())
        return;
    // The active view is fetched again, since the enabled state was worked out earlier and there
    // may be no active view now.
    if (CGraphicView* view = GlobalViewCtrl()->ActiveView())
        GlobalViewCtrl()->CloseWindow(view);
}

void CWindowAction::Restore()
{
    if (!m_Restore->isEnabled())
        return;
    if (CGraphicView* view = GlobalViewCtrl()->ActiveView())
        view->RaiseWindow(true);
}

// ---- Enabled states

void CWindowAction::UpdateVisibleMG()
{
    // Rebuilt from nothing each time, in the order of the group control's list.
    m_VisibleGroups.clear();
    for (CMolGroup* group : GlobalMolGroupCtrl()->Groups())
        if (group->IsVisible())
            m_VisibleGroups.append(group);
}

void CWindowAction::UpdateCloseActions()
{
    CGraphicView* active = GlobalViewCtrl()->ActiveView();
    const CGLViewWidget* glView = active ? active->CurrentGLView() : nullptr;
    // With an active view whose GL view has its menu showing, Close is disabled and the other
    // action reads Close All Others. With no active view, Close is disabled too, but the text
    // stays Close All.
    const bool closable = active && !(glView && glView->menuShowing);
    m_Close->setEnabled(closable);
    m_CloseAll->setText(active && !closable ? tr("Close &All Others") : tr("Close &All"));
}

void CWindowAction::Update()
{
    // Comes first because ViewCount below is given this list. With one view that is active,
    // Restore All and Close All are enabled, while Next and Previous need a count of at least two.
    UpdateVisibleMG();
    CViewCtrl* views = GlobalViewCtrl();
    const bool active = views->ActiveView() != nullptr;
    const int count = views->ViewCount(&m_VisibleGroups);
    for (QAction* action : {m_MinimizeAll, m_Restore, m_Tile, m_Cascade})
        action->setEnabled(active);
    m_RestoreAll->setEnabled(count > 0);
    m_CloseAll->setEnabled(count > 0);
    m_Next->setEnabled(active && count > 1);
    m_Previous->setEnabled(active && count > 1);
    UpdateCloseActions();
}

// ---- Molecule Groups submenu

void CWindowAction::UpdateShowAllNone(QMenu* menu)
{
    // With three groups of which two are checked, both entries are enabled and neither is checked.
    // With all three checked, Show All is checked and disabled. With no groups, both are disabled
    // and unchecked.
    const QList<QAction*> items = GroupItems(menu);
    int checked = 0;
    for (const QAction* item : items)
        checked += item->isChecked() ? 1 : 0;
    const int all = items.size();
    if (QAction* showAll = ItemWithId(menu, ShowAllId)) {
        showAll->setEnabled(checked < all);
        showAll->setChecked(all > 0 && checked == all);
    }
    if (QAction* showNone = ItemWithId(menu, ShowNoneId)) {
        showNone->setEnabled(checked > 0);
        showNone->setChecked(all > 0 && checked == 0);
    }
}

void CWindowAction::LoadMolGroupMenu()
{
    // Relies on sender(), so it works as a slot of the submenu's aboutToShow; a plain call finds
    // no menu and returns.
    auto* menu = qobject_cast<QMenu*>(sender());
    if (!menu)
        return;
    menu->clear();
    for (const auto& entry : {std::make_pair(ShowAllId, "Show &All"), std::make_pair(ShowNoneId, "Show &None")}) {
        QAction* item = menu->addAction(tr(entry.second));
        item->setData(entry.first);
        item->setCheckable(true);
    }
    menu->addSeparator();
    const QList<CMolGroup*>& groups = GlobalMolGroupCtrl()->Groups();
    for (int i = 0; i < groups.size(); ++i) {
        CMolGroup* group = groups.at(i);
        QAction* item = menu->addAction(QIcon(group->Icon(0)), QStringLiteral("Show ") + group->Name());
        // The second group, i = 1, gets id 4, and MolGroupMenu takes 3 off again to find index 1.
        item->setData(FirstGroupId + i);
        item->setCheckable(true);
        item->setChecked(group->IsVisible());
    }
    // Counts the checked group entries, so it has to wait until they have all been added.
    UpdateShowAllNone(menu);
    UpdateVisibleMG();
}

void CWindowAction::MolGroupMenu(int id)
{
    auto* menu = qobject_cast<QMenu*>(sender());
    if (!menu)
        menu = m_TriggeredMenu;
    // A call that arrives while another is still showing or hiding groups is dropped. Any return
    // added below must clear m_Busy first, or the submenu would stop responding.
    if (m_Busy || !menu)
        return;
    m_Busy = true;
    const QList<QAction*> items = GroupItems(menu);
    if (id == ShowAllId || id == ShowNoneId) {
        // setChecked emits toggled but not triggered, so these changes do not call this method
        // again through the submenu.
        for (QAction* item : items)
            item->setChecked(id == ShowAllId);
    }
    // Other ids: the checkable entry has toggled itself already.
    const QList<CMolGroup*> groups = GlobalMolGroupCtrl()->Groups();
    CViewCtrl* views = GlobalViewCtrl();
    // Goes through all group entries, not just the chosen one, so the check marks decide what is
    // shown.
    for (QAction* item : items) {
        // value() gives null for an index past the end, so an entry whose group is no longer in
        // the list is skipped.
        CMolGroup* group = groups.value(item->data().toInt() - FirstGroupId);
        if (!group)
            continue;
        if (item->isChecked())
            views->ShowGroupViews(group);
        else
            views->HideGroupViews(group);
    }
    UpdateShowAllNone(menu);
    // Runs after the loop, so that IsVisible is asked once the views have been shown or hidden.
    UpdateVisibleMG();
    m_Busy = false;
}

// ---- View list

void CWindowAction::LoadViewItems()
{
    auto* menu = qobject_cast<QMenu*>(sender());
    if (!menu)
        return;
    // Back to the last separator, which stays.
    QList<QAction*> actions = menu->actions();
    // Relies on the separator from AddViewList; in a menu without one, this would remove every
    // entry.
    while (!actions.isEmpty() && !actions.last()->isSeparator()) {
        QAction* item = actions.takeLast();
        menu->removeAction(item);
        // removeAction only detaches. Entries created by the menu are its children and are deleted
        // here; an action owned by another object would survive.
        if (item->parent() == menu)
            delete item;
    }
    // Shared by all menus filled from here, so the ids belong to the menu that was opened last.
    m_ListedViews.clear();
    UpdateVisibleMG();
    CViewCtrl* views = GlobalViewCtrl();
    QStringList captions;
    views->ViewCaptions(captions, &m_VisibleGroups);
    if (captions.isEmpty()) {
        // The placeholder takes index 0 in m_ListedViews as well, and ViewItem ignores it by its
        // text.
        QAction* none = menu->addAction(tr("None"));
        none->setData(0);
        none->setProperty("view_item", true);
        none->setEnabled(false);
        m_ListedViews << QStringLiteral("None");
    } else {
        CGraphicView* active = views->ActiveView();
        const int activePosition = active ? captions.indexOf(active->windowTitle()) : -1;
        for (const QString& caption : captions) {
            CGraphicView* view = views->FindViewByCaption(caption);
            if (!view)
                continue;
            CMolGroup* group = view->MolGroup();
            QAction* item = menu->addAction(group ? QIcon(group->Icon(0)) : QIcon(), caption);
            // The size before the caption is appended is the index it will get: 0 for the first
            // view, 1 for the second.
            item->setData(m_ListedViews.size());
            item->setProperty("view_item", true);
            item->setCheckable(true);
            m_ListedViews << caption;
        }
        if (activePosition >= 0) {
            // The views are the last entries of the menu: with 15 actions and 3 listed views,
            // mid(12) returns just those three.
            const QList<QAction*> listed = menu->actions().mid(menu->actions().size() - m_ListedViews.size());
            if (QAction* item = listed.value(activePosition)) {
                item->setChecked(true);
                menu->setActiveAction(item);
            }
        }
    }
    UpdateCloseActions();
}

void CWindowAction::ViewItem(int id)
{
    // Rejects ids that do not fit the current list, which may have become shorter since the entry
    // was made.
    if (id < 0 || id >= m_ListedViews.size())
        return;
    const QString caption = m_ListedViews.at(id);
    if (!caption.isEmpty() && caption != QLatin1String("None"))
        GlobalViewCtrl()->ActivateViewByCaption(caption);
}
