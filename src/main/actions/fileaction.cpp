// The File menu's actions: creating them, putting them into menus, tool bars
// and shortcut sets, their icons and their enabled states.

#include "main/actions/fileaction.h"

#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "io/results/resultdata.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/accel.h"

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QToolBar>

#include <functional>

// Builds the File menu's actions once and hands the same objects to menus and tool bars, so a
// state set by Update or an icon set by LoadIcons shows wherever an action appears. CreateActions
// has to come first, since the other methods use the action pointers without a null test. Icons
// are loaded at construction and again whenever the icon factory reports a new size. The recent
// and related file lists are submenus, filled when they open, whose choices come back as integer
// ids.
CFileAction::CFileAction(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
    CreateActions();
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CFileAction::LoadIcons);
    LoadIcons();
}

// The actions are children of this object and are deleted by QObject. The menus of the two group
// actions follow through the destroyed connection made in NewGroup.
CFileAction::~CFileAction() = default;

// The object name is the key by which Action finds the result, so it must be unique among the
// children and changes to it must reach the callers of Action. An empty key sets no shortcut, and
// a null slot leaves the action unconnected.
QAction* CFileAction::NewAction(const char* objectName, const char* menuText, const char* text,
                                const QKeySequence& key, void (CFileAction::*slot)())
{
    auto* action = new QAction(tr(menuText), this);
    action->setObjectName(QLatin1String(objectName));
    action->setToolTip(tr(text));
    action->setStatusTip(tr(text));
    if (!key.isEmpty())
        action->setShortcut(key);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

// A group is an action whose menu holds its members: a submenu in a menu, a
// button with a drop-down list on a tool bar.
static QAction* NewGroup(QObject* parent, const char* objectName, const QString& menuText, const QString& text)
{
    auto* group = new QAction(menuText, parent);
    group->setObjectName(QLatin1String(objectName));
    group->setToolTip(text);
    group->setStatusTip(text);
    // QMenu takes only a widget as parent, which this action's parent need not be, and setMenu
    // does not take ownership. Without the next connection the menu would outlive its action.
    group->setMenu(new QMenu(menuText));
    QObject::connect(group, &QObject::destroyed, group->menu(), &QObject::deleteLater);
    return group;
}

void CFileAction::CreateActions()
{
    m_ExitAction = NewAction("exit_action", "E&xit", "Exit", QKeySequence(), &CFileAction::Exit);
    m_NewAction = NewGroup(this, "new_action", tr("&New"), tr("New"));
    m_New0Action = NewAction("new0_action", "&Create Molecule Group", "Create Molecule Group",
                             QKeySequence(QStringLiteral("Ctrl+N")), &CFileAction::New0Slot);
    m_New1Action = NewAction("new1_action", "&Add to Molecule Group", "Add to Molecule Group",
                             QKeySequence(QStringLiteral("Ctrl+Shift+N")), &CFileAction::New1Slot);
    // The members are children of this object, not of the menu, so Action finds them by name like
    // the top-level ones.
    m_NewAction->menu()->addAction(m_New0Action);
    m_NewAction->menu()->addAction(m_New1Action);
    m_OpenAction = NewAction("open_action", "&Open...", "Open File", QKeySequence(QStringLiteral("Ctrl+O")),
                             &CFileAction::Open);
    m_PreferencesAction
        = NewAction("preferences_action", "Pre&ferences...", "Preferences", QKeySequence(), &CFileAction::Preferences);
    m_PrintAction
        = NewAction("print_action", "&Print...", "Print", QKeySequence(QStringLiteral("Ctrl+P")), &CFileAction::PrintSlot);
    m_SaveAction
        = NewAction("save_action", "&Save...", "Save File", QKeySequence(QStringLiteral("Ctrl+S")), &CFileAction::Save);
    m_SaveImageAction = NewAction("saveimage_action", "Save &Image File...", "Save Image File", QKeySequence(),
                                  &CFileAction::SaveImageSlot);
    m_SaveMovieAction = NewGroup(this, "savemovie_action", tr("Save &Movie"), tr("Save Movie"));
    m_SaveMovieFileAction = NewAction("savemoviefile_action", "Save Movie File...", "Save Movie File...",
                                      QKeySequence(), &CFileAction::SaveMovieFileSlot);
    m_SaveMovieFrameFilesAction = NewAction("savemovieframefiles_action", "Save Movie Frame Files...",
                                            "Save Movie Frame Files...", QKeySequence(),
                                            &CFileAction::SaveMovieFrameFilesSlot);
    m_SaveMovieBothAction = NewAction("savemovieboth_action", "Save Both...", "Save Both...", QKeySequence(),
                                      &CFileAction::SaveMovieBothSlot);
    for (QAction* member : {m_SaveMovieFileAction, m_SaveMovieFrameFilesAction, m_SaveMovieBothAction})
        m_SaveMovieAction->menu()->addAction(member);
    m_SaveTempFileGroupAction = NewAction("savetempfilegroup_action", "Save &Temp Files...", "Save Temp Files",
                                          QKeySequence(), &CFileAction::SaveTempFileGroupSlot);
    m_RefreshAction
        = NewAction("refresh_action", "&Refresh", "Reload Current File", QKeySequence(), &CFileAction::Refresh);
}

// Returns null when no action has that name. Only direct children are searched, which covers the
// group members too.
QAction* CFileAction::Action(const char* objectName) const
{
    return findChild<QAction*>(QLatin1String(objectName), Qt::FindDirectChildrenOnly);
}

void CFileAction::LoadIcons()
{
    IconFactory* icons = GlobalIconFactory();
    // Pairs each action with its icon name. Actions not listed here, such as Refresh, Exit and the
    // members of the two groups, get no icon from this method.
    const std::pair<QAction*, const char*> named[] = {
        {m_NewAction, "new"},         {m_OpenAction, "open"},           {m_PreferencesAction, "prefs"},
        {m_PrintAction, "print"},     {m_SaveAction, "save"},           {m_SaveImageAction, "saveimage"},
        {m_SaveMovieAction, "savemovie"},
    };
    for (const auto& entry : named)
        entry.first->setIcon(
            icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QLatin1String(entry.second), QString()));
}

// Can be called for several menus: QMenu does not own actions added this way, so they are shared.
// The two file lists are the exception, with new submenus made for each menu.
void CFileAction::AddToMenu(QMenu* menu, bool withExit)
{
    if (!menu)
        return;
    menu->addAction(m_NewAction);
    menu->addSeparator();
    menu->addAction(m_OpenAction);
    AddRecentFilesMenu(menu);
    AddRelatedFilesMenu(menu);
    menu->addSeparator();
    menu->addAction(m_RefreshAction);
    menu->addSeparator();
    menu->addAction(m_SaveAction);
    menu->addAction(m_SaveTempFileGroupAction);
    menu->addSeparator();
    menu->addAction(m_PrintAction);
    menu->addAction(m_SaveImageAction);
    menu->addAction(m_SaveMovieAction);
    menu->addSeparator();
    menu->addAction(m_PreferencesAction);
    if (withExit) {
        menu->addSeparator();
        menu->addAction(m_ExitAction);
    }
}

namespace {
// A submenu whose entries carry their id; choosing one calls chosen(id).
QMenu* AddListMenu(QMenu* menu, const QString& text, CFileAction* owner, void (CFileAction::*check)(),
                   void (CFileAction::*load)(), const std::function<void(int)>& chosen)
{
    auto* submenu = new QMenu(text, menu);
    // Two moments are used: check runs when the parent menu is about to show, while the submenu
    // entry can still be adjusted, and load runs only when the submenu itself opens.
    QObject::connect(menu, &QMenu::aboutToShow, owner, check);
    QObject::connect(submenu, &QMenu::aboutToShow, owner, load);
    // The id travels in the action's data, so load must store one in each entry; an entry without
    // it would arrive as 0. The callback is copied into the lambda because the parameter is gone
    // by the time an entry is chosen, and having owner as context ends the connection when owner
    // is destroyed.
    QObject::connect(submenu, &QMenu::triggered, owner, [chosen](QAction* action) { chosen(action->data().toInt()); });
    menu->addMenu(submenu);
    return submenu;
}
} // namespace

// The submenu belongs to the given menu and is deleted with it; a null menu is ignored.
void CFileAction::AddRecentFilesMenu(QMenu* menu)
{
    if (menu)
        AddListMenu(menu, tr("&Recent Files"), this, &CFileAction::CheckRecentFilesSlot,
                    &CFileAction::LoadRecentFilesMenuSlot, [this](int id) { RecentFileSlot(id); });
}

void CFileAction::AddRelatedFilesMenu(QMenu* menu)
{
    if (menu)
        AddListMenu(menu, tr("R&elated Files"), this, &CFileAction::CheckRelatedFilesSlot,
                    &CFileAction::LoadRelatedFilesMenuSlot, [this](int id) { RelatedFilesSlot(id); });
}

void CFileAction::AddToToolBar(QToolBar* toolBar)
{
    if (!toolBar)
        return;
    // The order of this list is the order of the buttons. New and Save Movie appear with their
    // drop-down menus.
    for (QAction* action : {m_NewAction, m_OpenAction, m_SaveAction, m_PrintAction, m_SaveImageAction,
                            m_SaveMovieAction, m_PreferencesAction})
        toolBar->addAction(action);
}

void CFileAction::AddAccelerators(TAccel* accelerators)
{
    if (!accelerators)
        return;
    // These five keys repeat the shortcuts given in CreateActions, so a changed shortcut has to be
    // changed in both places.
    const std::pair<const char*, const char*> keys[] = {
        {"Ctrl+N", SLOT(New0Slot())}, {"Ctrl+Shift+N", SLOT(New1Slot())}, {"Ctrl+O", SLOT(Open())},
        {"Ctrl+P", SLOT(PrintSlot())}, {"Ctrl+S", SLOT(Save())},
    };
    for (const auto& key : keys) {
        const int id = accelerators->insertItem(QKeySequence(QLatin1String(key.first)));
        // A negative id means that no item was inserted, so there is nothing to connect.
        if (id >= 0)
            accelerators->connectItem(id, this, key.second);
    }
}

// Recomputes the enabled states from the active view and molecule. It sets them only when called,
// so it has to run again after either of these, or the molecule's content, changes.
void CFileAction::Update()
{
    CViewCtrl* views = GlobalViewCtrl();
    CGraphicView* view = views->ActiveView();
    CMolecule* molecule = views->ActiveMolecule();
    // Both are required: a view without an active molecule counts as no view.
    const bool hasView = view && molecule;
    const bool hasAtoms = hasView && molecule->GetAtomList()->Count() > 0;
    CResultData* result = molecule ? molecule->ResultData() : nullptr;
    const bool unmodified = !molecule || !molecule->IsModified();
    const bool notModifying = !molecule || !molecule->IsModifying();
    // Implies a molecule and a result record, which is why the tests below may call
    // result->HasTempFiles after base without a null check of their own. The order within those
    // conditions matters.
    const bool base = hasView && result && unmodified;

    m_SaveTempFileGroupAction->setEnabled(base && notModifying && result->HasTempFiles());
    const CMolGroup* group = molecule ? molecule->Group() : nullptr;
    // Stricter than the molecule's own state: edits anywhere in the group, as GroupHasEdits
    // reports them, also disable Refresh.
    m_RefreshAction->setEnabled(base && notModifying && !GroupHasEdits(group));
    m_New1Action->setEnabled(hasView);
    m_SaveImageAction->setEnabled(hasView);
    // A movie needs at least two molecules in the group: one leaves the action disabled, two
    // enable it.
    m_SaveMovieAction->setEnabled(hasView && group && group->MoleculeCount() > 1);
    // Print and Save need at least one atom, while Save Image above is content with an empty
    // molecule in a view.
    m_PrintAction->setEnabled(hasAtoms);
    m_SaveAction->setEnabled(hasAtoms);
}
