// The Columns menu with its group submenus and the column tool bar's group
// toggles: what a click on an item or a toggle does to the menus.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/tables/table.h"
#include "utils/widgets/action.h"

#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <algorithm>
#include <iterator>

namespace {

// The items inside each group submenu, as (first id, count) runs.
struct GroupRange
{
    // A group may own several runs, as the ONIOM one does, so a lookup has to scan the whole table
    // instead of stopping at the first match.
    int group;
    int first;
    // Ids in a run are consecutive: first to first + count - 1 index m_ColumnItems directly,
    // without the range check that ColumnItem makes.
    int count;
};

// The four model type items are listed under their own nested group and not under ONIOM, so
// switching ONIOM has to deal with them separately.
const GroupRange ColumnGroups[] = {
    { CAtomListEditor::MassGroupItem, CAtomListEditor::FirstMassItem, 6 },
    { CAtomListEditor::ZMatrixGroupItem, CAtomListEditor::ConnectivityItem, 2 },
    { CAtomListEditor::FractionalGroupItem, CAtomListEditor::FractionalAItem, 3 },
    { CAtomListEditor::OniomGroupItem, CAtomListEditor::LayerItem, 3 },
    { CAtomListEditor::OniomGroupItem, CAtomListEditor::LinkItem, 2 },
    { CAtomListEditor::ModelMMTypesGroupItem, CAtomListEditor::FirstModelMMItem, 4 },
    { CAtomListEditor::MMTypesGroupItem, CAtomListEditor::FirstMMItem, 5 },
    { CAtomListEditor::PDBGroupItem, CAtomListEditor::FirstPDBItem, 6 },
};

} // namespace

// Gives ToggleCount for an id without a tool bar toggle, such as ModelMMTypesGroupItem. That value
// is no index into m_ColumnToggles, so only ids with a case here may have their result passed to
// SetToggle.
CAtomListEditor::ColumnToggle CAtomListEditor::ToggleOfGroup(int id)
{
    switch (id) {
    case CAtomListEditor::MassGroupItem:
        return CAtomListEditor::MassToggle;
    case CAtomListEditor::ZMatrixGroupItem:
        return CAtomListEditor::ZMatrixToggle;
    case CAtomListEditor::CartesianItem:
        return CAtomListEditor::CartesianToggle;
    case CAtomListEditor::FractionalGroupItem:
        return CAtomListEditor::FractionalToggle;
    case CAtomListEditor::OniomGroupItem:
        return CAtomListEditor::OniomToggle;
    case CAtomListEditor::MMTypesGroupItem:
        return CAtomListEditor::MMTypesToggle;
    case CAtomListEditor::PDBGroupItem:
        return CAtomListEditor::PDBToggle;
    default:
        return CAtomListEditor::ToggleCount;
    }
}

// The range check lets ids read back from action data or passed in by a slot be looked up
// directly; an id outside the range gives null.
QAction* CAtomListEditor::ColumnItem(int id) const
{
    return id >= 0 && id < ColumnItemCount ? m_ColumnItems[id] : nullptr;
}

// Setting the check emits toggled but not triggered, and the menus are connected to triggered, so
// this never starts ColumnViewMenuActivatedSlot.
void CAtomListEditor::SetChecked(int id, bool on)
{
    if (QAction* item = ColumnItem(id))
        item->setChecked(on);
}

bool CAtomListEditor::IsChecked(int id) const
{
    const QAction* item = ColumnItem(id);
    return item && item->isChecked();
}

// Adds a submenu whose own item is checkable and stands for the whole group. The item is stored
// under its id like a plain column item, and the submenu gets one handler that serves everything
// added to it later.
QMenu* CAtomListEditor::AddColumnGroup(QMenu* menu, const QString& text, int id)
{
    auto* group = new QMenu(text, menu);
    QAction* item = menu->addMenu(group);
    item->setData(id);
    item->setCheckable(true);
    m_ColumnItems[id] = item;
    connect(group, &QMenu::triggered, this, [this, group](QAction* action) {
        // A trigger reaches every menu on the way up; only the item's own
        // menu handles it, so that it toggles once.
        if (action->menu() || !group->actions().contains(action))
            return;
        // The toolkit has already flipped the check; the slot flips it itself.
        action->setChecked(!action->isChecked());
        // For a checked item, the toolkit has unchecked it, the line above checks it again, and
        // the slot then reads it as checked and switches it off.
        ColumnViewMenuActivatedSlot(action->data().toInt());
    });
    return group;
}

// Builds the menu, sets the starting checks and only then connects and installs the filters. The
// menu bar must already exist, since the finished menu is added to it at the end.
void CAtomListEditor::CreateColumnsMenu()
{
    m_ColumnsMenu = new QMenu(QStringLiteral("&Columns"), this);
    m_ColumnsMenu->setObjectName(QStringLiteral("columns_menu"));
    // Items get no connection of their own: the triggered signal of the menu that holds them finds
    // the column through the id in their data.
    auto item = [this](QMenu* menu, const QString& text, int id) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        action->setCheckable(true);
        m_ColumnItems[id] = action;
    };
    item(m_ColumnsMenu, QStringLiteral("&Row"), RowItem);
    item(m_ColumnsMenu, QStringLiteral("&Highlight"), HighlightItem);
    item(m_ColumnsMenu, QStringLiteral("Atom &Display"), DisplayItem);
    item(m_ColumnsMenu, QStringLiteral("&Tag"), TagItem);
    item(m_ColumnsMenu, QStringLiteral("&Symbol"), SymbolItem);

    QMenu* mass = AddColumnGroup(m_ColumnsMenu, QStringLiteral("&Mass"), MassGroupItem);
    // The number doubles as the shortcut key, from &0 to &5, and as the offset from FirstMassItem.
    for (int i = 0; i < 6; ++i)
        item(mass, QStringLiteral("Mass (Isotopologue &%1)").arg(i), FirstMassItem + i);
    QMenu* zmatrix = AddColumnGroup(m_ColumnsMenu, QStringLiteral("&Z-Matrix"), ZMatrixGroupItem);
    item(zmatrix, QStringLiteral("&Connectivity"), ConnectivityItem);
    item(zmatrix, QStringLiteral("C&oordinates"), ZCoordinatesItem);
    item(m_ColumnsMenu, QStringLiteral("&Cartesian Coordinates"), CartesianItem);
    item(m_ColumnsMenu, QStringLiteral("F&reeze"), FreezeItem);
    QMenu* fractional =
        AddColumnGroup(m_ColumnsMenu, QStringLiteral("&Fractional Coordinates"), FractionalGroupItem);
    item(fractional, QStringLiteral("&a"), FractionalAItem);
    // The items for b and c are reached by offset alone, so their ids must directly follow
    // FractionalAItem.
    item(fractional, QStringLiteral("&b"), FractionalAItem + 1);
    item(fractional, QStringLiteral("&c"), FractionalAItem + 2);
    QMenu* oniom = AddColumnGroup(m_ColumnsMenu, QStringLiteral("O&niom Data"), OniomGroupItem);
    item(oniom, QStringLiteral("&Layer"), LayerItem);
    item(oniom, QStringLiteral("Model &Symbol"), ModelSymbolItem);
    QMenu* modelTypes = AddColumnGroup(oniom, QStringLiteral("Model MM &Types"), ModelMMTypesGroupItem);
    // Shared by the ONIOM model types and the MM Types submenu, so a change in order here must
    // match the id order of both runs.
    const QString typeTexts[] = { QStringLiteral("&UFF"), QStringLiteral("&Dreiding"), QStringLiteral("&AMBER"),
                                  QStringLiteral("MM &Charge") };
    for (int i = 0; i < 4; ++i)
        item(modelTypes, typeTexts[i], FirstModelMMItem + i);
    item(oniom, QStringLiteral("Lin&k #"), LinkItem);
    item(oniom, QStringLiteral("Model &Distance"), ModelDistanceItem);
    QMenu* mmTypes = AddColumnGroup(m_ColumnsMenu, QStringLiteral("&MM Types"), MMTypesGroupItem);
    for (int i = 0; i < 4; ++i)
        item(mmTypes, typeTexts[i], FirstMMItem + i);
    item(mmTypes, QStringLiteral("AMBER &Fragment"), AmberFragmentItem);
    QMenu* pdb = AddColumnGroup(m_ColumnsMenu, QStringLiteral("&PDB Data"), PDBGroupItem);
    const QString pdbTexts[] = { QStringLiteral("&Atom Name"), QStringLiteral("&Residue"),
                                 QStringLiteral("Residue &Symbol"), QStringLiteral("Residue &#"),
                                 QStringLiteral("&Insertion Code"), QStringLiteral("&Chain ID") };
    for (int i = 0; i < 6; ++i)
        item(pdb, pdbTexts[i], FirstPDBItem + i);
    item(m_ColumnsMenu, QStringLiteral("&Korvane Fragment"), KorvaneFragmentItem);

    // Goes over the whole array with no null test, so a new id needs its item created above this
    // point.
    for (QAction* action : m_ColumnItems)
        action->setChecked(true);
    SetChecked(DisplayItem, false);
    SetChecked(FreezeItem, false);
    SetChecked(KorvaneFragmentItem, false);
    // Of the six isotopologue masses only number 0 starts out checked.
    for (int i = 1; i < 6; ++i)
        SetChecked(FirstMassItem + i, false);

    // Triggers from the submenus arrive here too. They are dropped because their action is not
    // among this menu's own actions, and the submenu's handler has dealt with them.
    connect(m_ColumnsMenu, &QMenu::triggered, this, [this](QAction* action) {
        if (action->menu() || !m_ColumnsMenu->actions().contains(action))
            return;
        action->setChecked(!action->isChecked());
        ColumnViewMenuActivatedSlot(action->data().toInt());
    });
    // A submenu's own item opens it but never triggers; these filters make a
    // click on it toggle the group.
    m_ColumnsMenu->installEventFilter(this);
    // Of the submenus, only this one holds a further group, Model MM Types, so the others need no
    // filter.
    oniom->installEventFilter(this);
    m_MenuBar->addMenu(m_ColumnsMenu)->setData(int(ColumnsMenuId));
}

void CAtomListEditor::CreateColumnViewToolBar()
{
    m_ColumnViewToolBar = new QToolBar(this);
    m_ColumnViewToolBar->setObjectName(QStringLiteral("columnview_toolbar"));
    struct ToggleSpec
    {
        ColumnToggle toggle;
        const char* text;
        const char* menuText;
        const char* name;
        // Takes no argument, so the state sent by toggled is dropped. The slot flips the menu item
        // instead, which is right only while toggle and item agree beforehand.
        void (CAtomListEditor::*slot)();
    };
    // Tool-bar order: Z-Matrix, Cartesian, Fractional, ONIOM, MM Types, PDB, Mass.
    const ToggleSpec specs[] = {
        { ZMatrixToggle, "Show Z-Matrix Columns", "&Z-Matrix", "columnviewaction_zmat",
          &CAtomListEditor::ColumnViewActionSlot_ZMat },
        { CartesianToggle, "Show Cartesian Coordinate Columns", "&Cartesian Coordinates", "columnviewaction_cart",
          &CAtomListEditor::ColumnViewActionSlot_Cart },
        { FractionalToggle, "Show Fractional Coordinate Columns", "&Fractional Coordinates",
          "columnviewaction_fract", &CAtomListEditor::ColumnViewActionSlot_Fract },
        { OniomToggle, "Show ONIOM Columns", "O&niom", "columnviewaction_oniom",
          &CAtomListEditor::ColumnViewActionSlot_Oniom },
        { MMTypesToggle, "Show MM Types Columns", "&MM Types", "columnviewaction_mmtypes",
          &CAtomListEditor::ColumnViewActionSlot_MMTypes },
        { PDBToggle, "Show PDB Columns", "&PDB", "columnviewaction_pdb", &CAtomListEditor::ColumnViewActionSlot_PDB },
        { MassToggle, "Show Mass Columns", "&Mass", "columnviewaction_mass",
          &CAtomListEditor::ColumnViewActionSlot_Mass },
    };
    for (const ToggleSpec& spec : specs) {
        auto* action = new TAction(QLatin1String(spec.text), QLatin1String(spec.menuText), QKeySequence(), this,
                                   spec.name, true);
        // Every group starts on, as its menu item does.
        action->SetOn(true);
        connect(action, &QAction::toggled, this, spec.slot);
        // Stored by toggle and not by position, so the tool bar order can change without affecting
        // SetToggle.
        m_ColumnToggles[spec.toggle] = action;
        m_ColumnViewToolBar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, m_ColumnViewToolBar);
}

// Acts as a click on the group's menu item. When the user switches the toggle off, the item is
// still checked, so the shared slot unchecks it and sets the toggle to off, the state it already
// has.
void CAtomListEditor::ColumnViewActionSlot_ZMat()
{
    ColumnViewMenuActivatedSlot(ZMatrixGroupItem);
}

void CAtomListEditor::ColumnViewActionSlot_Cart()
{
    // Cartesian is a plain item without a submenu, so no other items have to be enabled or
    // disabled with it.
    ColumnViewMenuActivatedSlot(CartesianItem);
}

void CAtomListEditor::ColumnViewActionSlot_Fract()
{
    ColumnViewMenuActivatedSlot(FractionalGroupItem);
}

void CAtomListEditor::ColumnViewActionSlot_Oniom()
{
    ColumnViewMenuActivatedSlot(OniomGroupItem);
}

void CAtomListEditor::ColumnViewActionSlot_MMTypes()
{
    ColumnViewMenuActivatedSlot(MMTypesGroupItem);
}

void CAtomListEditor::ColumnViewActionSlot_PDB()
{
    ColumnViewMenuActivatedSlot(PDBGroupItem);
}

void CAtomListEditor::ColumnViewActionSlot_Mass()
{
    ColumnViewMenuActivatedSlot(MassGroupItem);
}

// The toggle is used as an index without a range check, so ToggleCount must not be passed. A null
// entry is skipped.
void CAtomListEditor::SetToggle(ColumnToggle toggle, bool on)
{
    // SetOn emits nothing, so the toggle's slot does not run again.
    if (TAction* action = m_ColumnToggles[toggle])
        action->SetOn(on);
}

// Changes only whether the items can be clicked. Their checks stay, so a group that is switched
// off and on again comes back with the same choice of columns. For ONIOM both runs match, which
// makes 3 + 2 items.
void CAtomListEditor::SetGroupItemsEnabled(int group, bool on)
{
    for (const GroupRange& range : ColumnGroups) {
        if (range.group != group)
            continue;
        for (int i = 0; i < range.count; ++i)
            m_ColumnItems[range.first + i]->setEnabled(on);
    }
}

bool CAtomListEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The menu lookup needs the ONIOM item to exist, which holds because CreateColumnsMenu
    // installs the filters after creating it.
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == m_ColumnsMenu || watched == ColumnItem(OniomGroupItem)->menu())) {
        auto* menu = static_cast<QMenu*>(watched);
        // The position is relative to the watched menu, as actionAt expects; it gives null where
        // there is no item.
        QAction* action = menu->actionAt(static_cast<QMouseEvent*>(event)->pos());
        // CartesianItem is left out because it has no submenu and triggers normally.
        static const int columnsGroups[] = { ZMatrixGroupItem, FractionalGroupItem, MassGroupItem, OniomGroupItem,
                                             MMTypesGroupItem, PDBGroupItem };
        bool group = false;
        // A disabled group is not toggled, for example Model MM Types while ONIOM is off.
        if (action && action->isEnabled() && action->menu()) {
            const int id = action->data().toInt();
            if (watched == m_ColumnsMenu)
                group = std::find(std::begin(columnsGroups), std::end(columnsGroups), id) != std::end(columnsGroups);
            else
                group = id == ModelMMTypesGroupItem;
        }
        if (group) {
            ColumnViewMenuActivatedSlot(action->data().toInt());
            // Consumed, so that the menu does not act on the same release as well.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Menu triggers, the event filter and the tool bar toggles all end here. The item must still have
// its old check on entry, because the new state is taken as its opposite.
void CAtomListEditor::ColumnViewMenuActivatedSlot(int id)
{
    QAction* item = ColumnItem(id);
    if (!item)
        return;
    const bool on = !item->isChecked();
    item->setChecked(on);
    switch (id) {
    case MassGroupItem:
    case FractionalGroupItem:
    case PDBGroupItem: {
        // Items of unavailable columns stay disabled when the group comes on.
        SetToggle(ToggleOfGroup(id), on);
        // PDB is the last branch of these three choices, so another group added to the cases above
        // would be treated as PDB unless all three are extended.
        const int first = id == MassGroupItem ? FirstMassItem : id == FractionalGroupItem ? FractionalAItem
                                                                                           : FirstPDBItem;
        // Index of the group's first entry in m_Columns. Items and columns run in step: the PDB
        // item with i = 2, Residue Symbol, goes with column 39.
        const int firstColumn = id == MassGroupItem ? 5 : id == FractionalGroupItem ? 21 : 37;
        const int count = id == MassGroupItem ? 6 : id == FractionalGroupItem ? 3 : 6;
        for (int i = 0; i < count; ++i)
            m_ColumnItems[first + i]->setEnabled(on && m_Columns[firstColumn + i].m_editable);
        break;
    }
    case ZMatrixGroupItem:
    case MMTypesGroupItem:
        SetToggle(ToggleOfGroup(id), on);
        // Here the items follow the group alone, with no look at m_editable.
        SetGroupItemsEnabled(id, on);
        break;
    case CartesianItem:
        SetToggle(CartesianToggle, on);
        break;
    case OniomGroupItem:
        SetToggle(OniomToggle, on);
        SetGroupItemsEnabled(OniomGroupItem, on);
        ColumnItem(ModelMMTypesGroupItem)->setEnabled(on);
        // The type items follow their own group's check and not ONIOM's, so an unchecked Model MM
        // Types keeps them disabled when ONIOM comes on.
        SetGroupItemsEnabled(ModelMMTypesGroupItem, IsChecked(ModelMMTypesGroupItem));
        break;
    case ModelMMTypesGroupItem:
        // This group has no tool bar toggle to keep in step.
        SetGroupItemsEnabled(ModelMMTypesGroupItem, on);
        break;
    default:
        break;
    }
    // Runs last, for grouped and plain columns alike, when checks, toggles and enabled states
    // already agree.
    ApplyColumnVisibility(RecordsShownColumns());
}
