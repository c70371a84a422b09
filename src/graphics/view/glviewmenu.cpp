// The context menu of the molecule view and its display-format dialog. A
// plain view offers the main window's menus; a fragment or surface preview
// offers its own few commands and display switches. The menu opens only
// when a right-button release and the toolkit's context-menu event meet at
// one point without a drag or a used click in between, in either order.

#include "graphics/view/glviewwidget.h"

#include "dialogs/preferences/viewformat.h"
#include "graphics/view/displaydata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/syncview.h"
#include "icons/iconfactory.h"
#include "main/actions/builderaction.h"
#include "main/actions/calcaction.h"
#include "main/actions/editaction.h"
#include "main/actions/fileaction.h"
#include "main/actions/helpaction.h"
#include "main/actions/resultaction.h"
#include "main/actions/viewaction.h"
#include "main/actions/windowaction.h"
#include "main/window/appwindow.h"
#include "utils/widgets/popupmenu.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>

#include <climits>

namespace {

// The preview menu's item ids.
enum PreviewItem {
    PrintItem = 8,
    SaveImageItem = 9,
    CenterItem = 11,
    // Ids from here to PositioningToolsItem must stay consecutive, because OpenContextMenu walks
    // that range to set the check marks. SynchronizeItem lies inside it but has no display flag.
    HydrogensItem = 12,
    DummiesItem = 13,
    LabelsItem = 14,
    SymbolsItem = 15,
    BondsItem = 16,
    SynchronizeItem = 17,
    AxesItem = 18,
    StereochemistryItem = 19,
    PositioningToolsItem = 20,
    DisplayFormatItem = 21,
};

// Returns the address of the flag itself, so OpenContextMenu can read it and RunPreviewMenuItem
// can flip it through one mapping. Null means the id has no flag, as with SynchronizeItem and the
// plain commands; data itself must not be null.
bool* DisplaySwitch(CDisplayData* data, int id)
{
    switch (id) {
    case HydrogensItem: return &data->m_ShowHydrogens;
    case DummiesItem: return &data->m_ShowDummies;
    case LabelsItem: return &data->m_ShowTags;
    case SymbolsItem: return &data->m_ShowSymbols;
    case BondsItem: return &data->m_ShowBonds;
    case AxesItem: return &data->m_ShowCartesianAxes;
    case StereochemistryItem: return &data->m_ShowStereochemistry;
    case PositioningToolsItem: return &data->m_ShowPositioningTools;
    default: return nullptr;
    }
}

// The search is recursive, so it reaches actions inside the File and View submenus. Null means no
// action carries the id.
QAction* FindItem(QMenu* menu, int id)
{
    for (QAction* action : menu->findChildren<QAction*>()) {
        // An action without data converts to 0, so the validity test keeps separators from
        // matching an id of 0.
        if (action->data().isValid() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

QAction* AddItem(QMenu* menu, const char* text, int id, bool checkable)
{
    QAction* action = menu->addAction(QLatin1String(text));
    // The id is the item's only link to its command: nothing is connected to the action here, and
    // RunPreviewMenuItem gets the id back from the chosen action.
    action->setData(id);
    action->setCheckable(checkable);
    return action;
}

} // namespace

// Handles the toolkit's half of the pairing. INT_MAX in menuX or menuY means no point is waiting,
// so this event's point is stored for the other half. With (120, 80) stored, an event at (120, 80)
// opens the menu, while one at (121, 80) only clears the point. INT_MIN refuses this one event and
// is then cleared as well, as is any point when the event did not come from the mouse.
void CGLViewWidget::contextMenuEvent(QContextMenuEvent* e)
{
    contextPending = false;
    if (e->reason() == QContextMenuEvent::Mouse && menuX != INT_MIN && menuY != INT_MIN) {
        if (menuX == INT_MAX || menuY == INT_MAX) {
            menuX = e->x();
            menuY = e->y();
            contextPending = true;
            return;
        }
        if (menuX == e->x() && menuY == e->y()) {
            // Cleared before opening, since events are handled while the menu is up and must find
            // no old point. The view may also be gone when the call returns, so no member is
            // touched after it.
            menuX = menuY = INT_MAX;
            OpenContextMenu();
            return;
        }
    }
    menuX = menuY = INT_MAX;
}

QMenu* CGLViewWidget::BuildContextMenu()
{
    // The menu is built once and then reused, so the submenus are not filled a second time.
    if (contextMenu)
        return contextMenu;
    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("context_menu"));
    if (!preview) {
        const char* const names[] = {"&Builder", "&File", "&Edit", "&View", "&Calculate", "&Results", "&Windows", "&Help"};
        AppWindow* window = ExistingAppWindow();
        // The id is both the index into names and the key of the tests below, so the two must
        // change together: id 4 is "&Calculate" and is filled by CalcAction.
        for (int id = 0; id < 8; ++id) {
            QMenu* sub = contextMenu->addMenu(QLatin1String(names[id]));
            sub->menuAction()->setData(id);
            // The main window's menu action groups fill their namesakes;
            // groups not built yet leave theirs empty.
            if (id == 0 && window && window->BuilderAction())
                window->BuilderAction()->AddToMenu(sub);
            if (id == 1 && window && window->FileAction())
                window->FileAction()->AddToMenu(sub, false); // the view's menu has no Exit
            if (id == 2 && window && window->EditAction())
                window->EditAction()->AddToMenu(sub);
            if (id == 3 && window && window->ViewAction())
                window->ViewAction()->AddToMenu(sub);
            if (id == 4 && window && window->CalcAction())
                window->CalcAction()->AddToMenu(sub);
            if (id == 5 && window && window->ResultAction())
                window->ResultAction()->AddToMenu(sub);
            if (id == 6 && window && window->WindowAction())
                window->WindowAction()->AddToMenu(sub, false);
            if (id == 7 && window && window->HelpAction())
                window->HelpAction()->AddToMenu(sub);
            if (id == 0)
                contextMenu->addSeparator();
        }
        return contextMenu;
    }
    QMenu* file = contextMenu->addMenu(QStringLiteral("&File"));
    AddItem(file, "Print...", PrintItem, false);
    AddItem(file, "Save Image File...", SaveImageItem, false);
    QMenu* view = contextMenu->addMenu(QStringLiteral("&View"));
    AddItem(view, "Center", CenterItem, false);
    view->addSeparator();
    AddItem(view, "Hydrogens", HydrogensItem, true);
    AddItem(view, "Dummies", DummiesItem, true);
    AddItem(view, "Labels", LabelsItem, true);
    AddItem(view, "Symbols", SymbolsItem, true);
    AddItem(view, "Bonds", BondsItem, true);
    AddItem(view, "Synchronize", SynchronizeItem, true);
    AddItem(view, "Cartesian Axes", AxesItem, true);
    AddItem(view, "Stereochemistry", StereochemistryItem, true);
    AddItem(view, "Positioning Tools", PositioningToolsItem, true);
    view->addSeparator();
    AddItem(view, "Display Format ...", DisplayFormatItem, false);
    // Has to follow the items, because the icons are assigned by looking the ids up in the
    // finished menu.
    LoadIconsSlot();
    // Icons are made again whenever the factory's size changes.
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CGLViewWidget::LoadIconsSlot,
            Qt::UniqueConnection);
    return contextMenu;
}

// Does nothing until the menu exists, nor in a plain view, whose menu is not built from the
// preview ids.
void CGLViewWidget::LoadIconsSlot()
{
    if (!contextMenu || !preview)
        return;
    IconFactory* icons = GlobalIconFactory();
    const std::pair<int, const char*> named[] = {
        {PrintItem, "print"}, {SaveImageItem, "saveimage"}, {CenterItem, "center"}, {DisplayFormatItem, "displayformat"}};
    for (const auto& item : named) {
        if (QAction* action = FindItem(contextMenu, item.first))
            action->setIcon(icons->makeIconSet(IconFactory::MenuUse, IconFactory::MenuUse,
                                               QLatin1String(item.second), QString()));
    }
}

void CGLViewWidget::OpenContextMenu()
{
    QMenu* menu = BuildContextMenu();
    if (preview && displayData) {
        // Refreshes the check marks at each opening, since the flags can change elsewhere. Id 17
        // yields null and is set further down; FindItem needs no null test because
        // BuildContextMenu adds every id in the range.
        for (int id = HydrogensItem; id <= PositioningToolsItem; ++id) {
            if (bool* on = DisplaySwitch(displayData, id))
                FindItem(menu, id)->setChecked(*on);
        }
    }
    if (preview) {
        // Without a main window there is nothing to synchronise with.
        const CSyncView* sync = GlobalSyncView();
        QAction* synchronize = FindItem(menu, SynchronizeItem);
        synchronize->setEnabled(sync != nullptr);
        synchronize->setChecked(sync && sync->Contains(this));
    }
    menuShowing = true;
    // The view can be destroyed while the menu is open. The guard then turns null and the method
    // leaves without touching a member.
    QPointer<CGLViewWidget> self(this);
    bool triggered = false;
    // Records whether the chosen action has already fired, so that a plain view does not trigger
    // it twice. The lambda refers to a local variable and must be disconnected before this method
    // ends; if the view is destroyed, the connection goes with it.
    const QMetaObject::Connection watch
        = connect(menu, &QMenu::triggered, this, [&triggered](QAction*) { triggered = true; });
    QAction* chosen = ExecPopupMenu(*menu, QCursor::pos());
    if (!self)
        return;
    disconnect(watch);
    if (chosen && preview)
        RunPreviewMenuItem(chosen->data().toInt());
    else if (chosen && !triggered)
        chosen->trigger(); // an answer given in place of the user
    // Handling pending events can destroy the view too, hence the second test of the guard. The
    // event queue takes ownership of the posted event.
    QCoreApplication::processEvents();
    if (self)
        QCoreApplication::postEvent(this, new TGenEvent);
}

// Print and Save Image need the main window's file actions. Without them id 8 or 9 falls through
// to the last branch, where DisplaySwitch returns null and nothing happens.
void CGLViewWidget::RunPreviewMenuItem(int id)
{
    CFileAction* files = ExistingAppWindow() ? ExistingAppWindow()->FileAction() : nullptr;
    if (id == PrintItem && files) {
        files->Print(this);
    } else if (id == SaveImageItem && files) {
        files->SaveImage(this);
    } else if (id == CenterItem) {
        FitToWindow(true, false);
    } else if (id == DisplayFormatItem) {
        ShowDisplayFormat();
    } else if (id == SynchronizeItem) {
        if (CSyncView* sync = GlobalSyncView())
            sync->Contains(this) ? sync->RemoveView(this) : sync->AddView(this);
    } else if (bool* on = displayData ? DisplaySwitch(displayData, id) : nullptr) {
        *on = !*on;
        // Sent after the flag has changed, so that listeners read the new value.
        displayData->NotifyChanged();
    }
}

// A view inside a graphic view uses that window's dialog. Otherwise the view creates its own on
// first use and afterwards only moves it to the cursor and shows it again.
void CGLViewWidget::ShowDisplayFormat()
{
    if (!displayData)
        return;
    if (graphicView) {
        graphicView->ShowViewFormat();
        return;
    }
    if (!viewFormat) {
        const int kind = preview ? 1 : 0;
        viewFormat = new CViewFormat(kind, displayData, this, "view_format");
        viewFormat->setCaption(kind == 1 ? QStringLiteral("Fragment View - ") : window()->windowTitle() + QStringLiteral(" - "));
    }
    viewFormat->move(QCursor::pos());
    viewFormat->show();
}
