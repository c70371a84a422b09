// The frame of the PDB table editors: construction, menus, tool bars, the
// table, binding, the row map and its refresh, column views, go-to and
// sorting. Marks and row selections are in pdbeditorsmarks.cpp, undo and the
// table's text in pdbeditorsdata.cpp; the editors' own columns and cells
// live in their files.

#include "dialogs/pdb/pdbeditors.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "icons/iconfactory.h"
#include "main/app/gapp.h"
#include "main/window/windowplacement.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/widgets/action.h"
#include "utils/widgets/listview.h"
#include "utils/widgets/spinbox.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// CustomizeWindowHint switches off the default title-bar hints, so the buttons and the system menu
// must be listed one by one; a hint left out here is a control the window lacks.
Qt::WindowFlags PDBEditorWindowFlags(bool topLevel)
{
    if (!topLevel)
        return Qt::Widget;
    // The system menu brings the close control, which only hides the window.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

// The id travels as the action's data. MenuItem searches by it and the menu-wide triggered
// handlers read it back, so it must be unique within its menu.
QAction* PDBEditorMenuItem(QMenu* menu, const QString& text, int id)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

} // namespace

// Stores the settings and builds nothing. The layout asks virtual methods for the columns, and
// during base construction those calls would reach the empty defaults here, so the derived
// constructor calls BuildLayout once its columns exist.
CPDBTableEditor::CPDBTableEditor(QWidget* parent, const char* name, bool topLevel, const QString& title)
    : QMainWindow(parent, PDBEditorWindowFlags(topLevel)), m_Title(title), m_EditorID(true), m_TopLevel(topLevel)
{
    // QMainWindow adds the Window flag to whatever its constructor is given, so an embedded editor
    // has to take it off again to be a child widget.
    if (!topLevel)
        setWindowFlags(Qt::Widget);
    if (name)
        setObjectName(QLatin1String(name));
}

CPDBTableEditor::~CPDBTableEditor()
{
    // The connections are cut before the members go, because the connected slots use the row map
    // and the table.
    DisconnectMolecule();
}

// Runs once, from the derived constructor, after its AddColumnAction calls. Actions come first
// because the menus and tool bars take them in, and the table comes before m_Built, which opens
// the refresh slots that use it.
void CPDBTableEditor::BuildLayout()
{
    CreateActions();
    CreateMenuBar();
    CreateToolBars();
    auto* central = new QFrame(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(5, 5, 5, 5);
    CreateTable(central);
    layout->addWidget(m_Table);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(m_TopLevel);
    // Set ahead of the LoadIconsSlot call below, which returns at once while the flag is off.
    m_Built = true;
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CPDBTableEditor::LoadIconsSlot);
    LoadIconsSlot();
    setCaption(QString());
    UpdateEditMenuSlot();
}

// The order of the calls gives the column number: the first action belongs to column 0, the next
// to column 1.
void CPDBTableEditor::AddColumnAction(TAction* action)
{
    m_ColumnActions.push_back(action);
}

TAction* CPDBTableEditor::ColumnAction(int col) const
{
    // The sign is tested before the cast, since -1 as a size_t would be a huge index.
    return col >= 0 && size_t(col) < m_ColumnActions.size() ? m_ColumnActions[size_t(col)] : nullptr;
}

// Searches this menu's own actions and does not go down into submenus, though a submenu's entry is
// found by the id set on it, as with DeleteItem. Returns the first match, or null for a null menu
// or an unknown id.
QAction* CPDBTableEditor::MenuItem(const QMenu* menu, int id)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        // An action without data would read as 0, which is a real id (Undo, Exclusive, column 0),
        // so the data must be valid before it is compared.
        if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

// The actions are children of the editor and are shared by the menus and the tool bars, so
// enabling or renaming one changes it in both places.
void CPDBTableEditor::CreateActions()
{
    m_ExportAction = new TAction(QStringLiteral("Export data in visible columns of selected rows"),
                                 QStringLiteral("&Export Data"), QKeySequence(), this, "export data");
    m_PrintAction = new TAction(QStringLiteral("Print data in visible columns of selected rows"),
                                QStringLiteral("&Print"), QKeySequence(Qt::CTRL + Qt::Key_P), this, "print");
    m_CloseAction = new TAction(QStringLiteral("Close this ") + m_Title + QStringLiteral(" window"),
                                QStringLiteral("&Close"), QKeySequence(), this, "close");
    connect(m_CloseAction, &QAction::triggered, this, &CPDBTableEditor::CloseSlot);
    m_CopyAction = new TAction(QStringLiteral("Copy data in visible columns of selected rows to clipboard"),
                               QStringLiteral("&Copy Data"), QKeySequence(Qt::CTRL + Qt::Key_C), this, "copydata");
    connect(m_CopyAction, &QAction::triggered, this, &CPDBTableEditor::CopyDataSlot);
    connect(m_ExportAction, &QAction::triggered, this, &CPDBTableEditor::ExportDataSlot);
    connect(m_PrintAction, &QAction::triggered, this, &CPDBTableEditor::PrintSlot);
    m_AscendingAction = new TAction(QStringLiteral("Ascending"), QStringLiteral("&Ascending"), QKeySequence(), this,
                                    "rowviewaction_sort_ascending");
    connect(m_AscendingAction, &QAction::triggered, this, &CPDBTableEditor::RowViewActionSlot_Sort_Ascending);
    m_DescendingAction = new TAction(QStringLiteral("Descending"), QStringLiteral("&Descending"), QKeySequence(),
                                     this, "rowviewaction_sort_descending");
    connect(m_DescendingAction, &QAction::triggered, this, &CPDBTableEditor::RowViewActionSlot_Sort_Descending);
}

void CPDBTableEditor::CreateMenuBar()
{
    // The menu bar rides in a tool bar, which an embedded editor can move.
    m_MenuBarDock = new QToolBar(this);
    m_MenuBarDock->setObjectName(QStringLiteral("menubar_dock"));
    m_MenuBar = new QMenuBar(m_MenuBarDock);
    // Keeps the menu bar inside the tool bar on platforms that would otherwise move it to the
    // screen's global menu.
    m_MenuBar->setNativeMenuBar(false);
    m_MenuBarDock->addWidget(m_MenuBar);
    m_MenuBarDock->setMovable(!m_TopLevel);

    m_FileMenu = new QMenu(QStringLiteral("&File"), this);
    m_FileMenu->addAction(m_ExportAction);
    m_FileMenu->addAction(m_PrintAction);
    m_FileMenu->addAction(m_CloseAction);
    // Closing means hiding the window, so an embedded editor has the item greyed out.
    m_CloseAction->setEnabled(m_TopLevel);
    m_MenuBar->addMenu(m_FileMenu)->setData(int(FileMenuId));

    m_EditMenu = new QMenu(QStringLiteral("&Edit"), this);
    connect(PDBEditorMenuItem(m_EditMenu, QStringLiteral("&Undo"), UndoItem), &QAction::triggered, this,
            &CPDBTableEditor::UndoSlot);
    connect(PDBEditorMenuItem(m_EditMenu, QStringLiteral("&Redo"), RedoItem), &QAction::triggered, this,
            &CPDBTableEditor::RedoSlot);
    m_EditMenu->addSeparator();
    m_EditMenu->addAction(m_CopyAction);
    m_EditMenu->addSeparator();
    m_DeleteMenu = new QMenu(QStringLiteral("&Delete"), m_EditMenu);
    QAction* deleteItem = m_EditMenu->addMenu(m_DeleteMenu);
    deleteItem->setData(int(DeleteItem));
    // Virtual: the editor puts its own entries into both menus here, after the shared Undo, Redo,
    // Copy and Delete entries are in place.
    AddEditItems(m_EditMenu, m_DeleteMenu);
    // The entries are brought up to date on each opening, in addition to the updates after
    // refreshes and selection changes.
    connect(m_EditMenu, &QMenu::aboutToShow, this, &CPDBTableEditor::UpdateEditMenuSlot);
    m_MenuBar->addMenu(m_EditMenu)->setData(int(EditMenuId));

    m_ViewMenu = new QMenu(QStringLiteral("&View"), this);
    QAction* exclusive = PDBEditorMenuItem(m_ViewMenu, QStringLiteral("&Exclusive Highlighting"), ExclusiveItem);
    exclusive->setCheckable(true);
    m_ViewMenu->addSeparator();
    PDBEditorMenuItem(m_ViewMenu, QStringLiteral("&Center Hilighted Residues in View"), CenterItem);
    m_ViewMenu->addSeparator();
    PDBEditorMenuItem(m_ViewMenu, QStringLiteral("&Select Atoms of Hilighted Residues"), SelectHighlightedItem);
    PDBEditorMenuItem(m_ViewMenu, QStringLiteral("&Deselect Atoms of Hilighted Residues"), DeselectHighlightedItem);
    // Qt flips a checkable item before it emits triggered. Flipping it back hands the slot the
    // state from before the click: an unticked option arrives unticked, and the slot decides.
    connect(m_ViewMenu, &QMenu::triggered, this, [this](QAction* action) {
        // The slot sets the check itself.
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        ViewMenuActivatedSlot(action->data().toInt());
    });
    m_MenuBar->addMenu(m_ViewMenu)->setData(int(ViewMenuId));

    m_RowsMenu = new QMenu(QStringLiteral("&Rows"), this);
    m_SortMenu = new QMenu(QStringLiteral("&Sort Selected"), m_RowsMenu);
    m_SortMenu->addAction(m_AscendingAction);
    m_SortMenu->addAction(m_DescendingAction);
    m_RowsMenu->addMenu(m_SortMenu)->setData(int(SortSelectedItem));
    connect(PDBEditorMenuItem(m_RowsMenu, QStringLiteral("Select &All"), SelectAllItem), &QAction::triggered, this,
            &CPDBTableEditor::SelectAllSlot);
    connect(PDBEditorMenuItem(m_RowsMenu, QStringLiteral("&Invert Selection"), InvertSelectionItem),
            &QAction::triggered, this, &CPDBTableEditor::InvertSelectionSlot);
    m_RowsMenu->addSeparator();
    connect(PDBEditorMenuItem(m_RowsMenu, QStringLiteral("Select Rows of Selected Atoms"),
                              SelectRowsOfSelectedAtomsItem),
            &QAction::triggered, this, &CPDBTableEditor::SelectRowsOfGenerallySelectedAtoms);
    connect(PDBEditorMenuItem(m_RowsMenu, QStringLiteral("Select Atoms of Selected Rows"),
                              SelectAtomsOfSelectedRowsItem),
            &QAction::triggered, this, &CPDBTableEditor::GenerallySelectAtomsOfSelectedRows);
    m_MenuBar->addMenu(m_RowsMenu)->setData(int(RowsMenuId));

    m_ColumnsMenu = new QMenu(QStringLiteral("&Columns"), this);
    // The item id is the column number, so MenuItem(m_ColumnsMenu, col) finds a column directly.
    // The checks in this menu decide which columns ApplyColumnMenu shows.
    const int columns = FrameColumnCount();
    for (int col = 0; col < columns; ++col) {
        // The text comes from the column's toggle action, which is why the editor must add those
        // before BuildLayout; a column without one gets an empty entry.
        QAction* item = PDBEditorMenuItem(m_ColumnsMenu, ColumnAction(col) ? ColumnAction(col)->text() : QString(), col);
        item->setCheckable(true);
        // A starting state with column 2 off. SetColumnView with mode 0 or 1 replaces it, with all
        // columns or the shared set.
        item->setChecked(col != 2);
    }
    connect(m_ColumnsMenu, &QMenu::triggered, this, [this](QAction* action) {
        // The toolkit has flipped the check already; the slot flips it.
        action->setChecked(!action->isChecked());
        ColumnViewMenuActivatedSlot(action->data().toInt());
    });
    m_MenuBar->addMenu(m_ColumnsMenu)->setData(int(ColumnsMenuId));

    m_HelpMenu = new QMenu(QStringLiteral("&Help"), this);
    QAction* help = PDBEditorMenuItem(m_HelpMenu, QStringLiteral("&Help"), 0);
    help->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_H));
    connect(help, &QAction::triggered, this, &CPDBTableEditor::HelpSlot);
    m_MenuBar->addMenu(m_HelpMenu)->setData(int(HelpMenuId));

    // The height is worked out for a bar as wide as the usable desktop. heightForWidth gives -1
    // when the layout has no such dependence, and then the size hint is used.
    const int width = DesktopAvailableRect().width();
    const int height = m_MenuBar->heightForWidth(width);
    m_MenuBar->setFixedHeight(height > 0 ? height : m_MenuBar->sizeHint().height());
    addToolBar(Qt::TopToolBarArea, m_MenuBarDock);
}

void CPDBTableEditor::CreateToolBars()
{
    m_RowViewToolBar = new QToolBar(this);
    m_RowViewToolBar->setObjectName(QStringLiteral("rowview_toolbar"));
    auto* frame = new QFrame(m_RowViewToolBar);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(5);
    layout->addWidget(new QLabel(QStringLiteral("Go To"), frame));
    layout->addSpacing(5);
    // Row numbers are 1-based for the user. The range is left at the full int range rather than
    // following the row count; CurRowSlot clamps the value to the rows there are.
    m_GoToBox = new TSpinBox(1, 2147483647, 1, frame, "goto_row");
    // Ten digits wide, as many as the largest allowed value has.
    m_GoToBox->setFixedWidth(m_GoToBox->fontMetrics().horizontalAdvance(QStringLiteral("0123456789")));
    connect(m_GoToBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &CPDBTableEditor::CurRowSlot);
    layout->addWidget(m_GoToBox);
    layout->addSpacing(5);
    m_RowViewToolBar->addWidget(frame);
    m_RowViewToolBar->addAction(m_AscendingAction);
    m_RowViewToolBar->addAction(m_DescendingAction);
    addToolBar(Qt::TopToolBarArea, m_RowViewToolBar);

    // Added last, it sits at the end of the tool-bar row.
    m_ColumnViewToolBar = new QToolBar(this);
    m_ColumnViewToolBar->setObjectName(QStringLiteral("columnview_toolbar"));
    addToolBar(Qt::TopToolBarArea, m_ColumnViewToolBar);
}

// The table starts with one row so that row 0 can be measured for column widths and row height;
// SyncRows later sets the real count. FrameColumn must return a descriptor for each number below
// FrameColumnCount, as the results are dereferenced unchecked.
void CPDBTableEditor::CreateTable(QWidget* parent)
{
    const int columns = FrameColumnCount();
    m_Table = new TTable(true, 1, columns, parent, "pdb_table");
    m_Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_Table->SetSortMode(2);
    m_Table->SetOwner(this);
    for (int col = 0; col < columns; ++col)
        m_Table->SetColumn(col, *FrameColumn(col));
    m_Table->verticalHeader()->hide();
    m_Table->horizontalHeader()->setSectionsClickable(true);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A plain click selects its row alone, Ctrl adds one, Shift extends.
    m_Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int col = 0; col < columns; ++col)
        m_Table->SetHeaderLabel(col, FrameColumn(col)->m_title);

    // The palette is a copy and takes effect with setPalette. The active highlight is a pale
    // yellow, so its text is set to black; a style's usual white would be unreadable on it.
    QPalette colours = m_Table->palette();
    colours.setColor(QPalette::Active, QPalette::Highlight, QColor(255, 255, 200));
    colours.setColor(QPalette::Active, QPalette::Link, QColor(225, 255, 225));
    colours.setColor(QPalette::Active, QPalette::LinkVisited, QColor(225, 225, 255));
    colours.setColor(QPalette::Inactive, QPalette::Link, Qt::darkGray);
    colours.setColor(QPalette::Inactive, QPalette::LinkVisited, Qt::darkGray);
    colours.setColor(QPalette::Active, QPalette::HighlightedText, Qt::black);
    m_Table->setPalette(colours);

    const QFontMetrics metrics = m_Table->fontMetrics();
    for (int col = 0; col < columns; ++col) {
        const CTableColumn& column = *FrameColumn(col);
        // The header's width is measured with a star and spaces around the title, so the label
        // still fits with that much added.
        int width = metrics.horizontalAdvance(QStringLiteral("  ") + column.m_title.trimmed() + QStringLiteral("*  "));
        if (QWidget* widget = m_Table->cellWidget(0, col))
            width = std::max(width, widget->sizeHint().width());
        if (TBaseTableItem* item = m_Table->item(0, col))
            width = std::max(width, item->sizeHint().width());
        // The final width is the largest of header, first cell and sample text. Cell kinds 3 and 4
        // need a scroll bar's extent beside the text: a 60 pixel sample with a 16 pixel extent
        // asks for 76, and a 90 pixel header would still win.
        int sample = metrics.horizontalAdvance(column.m_widthSample);
        if (column.m_cellKind == 3 || column.m_cellKind == 4)
            sample += m_Table->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m_Table->horizontalHeader()->setSectionResizeMode(col, QHeaderView::Interactive);
        m_Table->setColumnWidth(col, std::max(width, sample));
    }
    // A tenth more than the natural height, cut to whole pixels: 17 becomes 18.7 and is kept as
    // 18. SyncRows reuses the value for new rows.
    m_RowHeight = int(m_Table->rowHeight(0) * 1.1);
    m_Table->setRowHeight(0, m_RowHeight);
    // Rows added later take the kept height without a call per row.
    m_Table->verticalHeader()->setDefaultSectionSize(m_RowHeight);

    // Cells hold no stored text; the table asks for a cell's content when it needs it, and the
    // editor's override answers.
    connect(m_Table, &TTable::NeedTmpCellItem, this, &CPDBTableEditor::NeedTmpCellItemSlot);
    connect(m_Table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CPDBTableEditor::UpdateEditMenuSlot);
    connect(m_Table, &TTable::ReturnPressed, this, &CPDBTableEditor::ReturnPressedSlot);
    connect(m_Table, QOverload<int, int>::of(&TTable::currentChanged), this,
            &CPDBTableEditor::CurrentCellChangedSlot);
}

void CPDBTableEditor::setCaption(const QString& text)
{
    // The text goes in front as it is, so the caller supplies any separator: "X: " with the title
    // "T" gives "X: T", and the first tool bar becomes "X: T - Menu Bar". The null checks let it
    // run before the tool bars exist.
    const QString caption = text + m_Title;
    setWindowTitle(caption);
    if (m_MenuBarDock)
        m_MenuBarDock->setWindowTitle(caption + QStringLiteral(" - Menu Bar"));
    if (m_RowViewToolBar)
        m_RowViewToolBar->setWindowTitle(caption + QStringLiteral(" - Row View Tools"));
    if (m_ColumnViewToolBar)
        m_ColumnViewToolBar->setWindowTitle(caption + QStringLiteral(" - Column View Tools"));
}

// ---- what an editor supplies ----

int CPDBTableEditor::ItemCount() const
{
    return 0;
}

int CPDBTableEditor::FrameColumnCount() const
{
    return 0;
}

// An override returns true when it changed the row map; SortRows refreshes the table on that
// answer alone.
bool CPDBTableEditor::SortItems(int, bool, bool)
{
    return false;
}

QString CPDBTableEditor::HelpPage() const
{
    return QString();
}

// Null means there is nothing to share: SetColumnChecks then ticks all columns and ApplyColumnMenu
// stores nothing.
bool* CPDBTableEditor::SharedShownColumns() const
{
    return nullptr;
}

// Null counts as the option being off in ApplySharedSettings.
bool* CPDBTableEditor::SharedExclusiveOption() const
{
    return nullptr;
}

void CPDBTableEditor::AddEditItems(QMenu*, QMenu*)
{
}

CTableColumn* CPDBTableEditor::HighlightColumn()
{
    return nullptr;
}

// With -1, or with no descriptor, ApplyExclusiveOption leaves the table alone.
int CPDBTableEditor::HighlightColumnNumber() const
{
    return -1;
}

void CPDBTableEditor::ApplyExclusiveHighlighting()
{
}

void CPDBTableEditor::ItemsOfAtom(const CAtom*, std::vector<int>&) const
{
}

void CPDBTableEditor::AtomsOfItem(int, std::vector<CAtom*>&) const
{
}

void CPDBTableEditor::MoleculeChanged()
{
}

// Answers two kinds of request. With a text pointer the caller wants the cell's string, so that
// alone is filled; without one it wants an item, handed over through SetTmpItem. The default gives
// an empty string or no item.
void CPDBTableEditor::NeedTmpCellItemSlot(int, int, bool, QString* text)
{
    if (text)
        text->clear();
    else if (m_Table)
        m_Table->SetTmpItem(nullptr);
}

void CPDBTableEditor::ReturnPressedSlot(int, int)
{
}

// ---- binding and refresh ----

void CPDBTableEditor::SetMolecule(CMolecule* molecule)
{
    // Must come before m_Molecule changes, because it works on the molecule still stored there. It
    // also keeps binding the same molecule twice from doubling the connections.
    DisconnectMolecule();
    m_Molecule = molecule;
    if (molecule) {
        ConnectMolecule(molecule);
        // Marks left inactive by an earlier hiding count again while the
        // editor shows them.
        if (m_Built)
            SetMarksShown(isVisible());
    }
    // Runs for null too, so that the table is brought in line with having no molecule.
    MoleculeUpdatedSlot();
}

void CPDBTableEditor::ConnectMolecule(CMolecule* molecule)
{
    connect(molecule, &CMolecule::signalUpdate, this, &CPDBTableEditor::MoleculeUpdatedSlot);
    if (CPBCData* cell = molecule->GetPBCData())
        connect(cell, &CPBCData::cellUpdated, this, &CPDBTableEditor::MoleculeUpdatedSlot);
    connect(molecule, &QObject::destroyed, this, &CPDBTableEditor::MoleculeDestroyedSlot);
}

// Drops every connection from the molecule and its cell data to this editor but leaves m_Molecule
// set; the caller replaces it. The QPointer is null once the molecule has been destroyed, and then
// there is nothing to do.
void CPDBTableEditor::DisconnectMolecule()
{
    CMolecule* molecule = m_Molecule.data();
    if (!molecule)
        return;
    molecule->disconnect(this);
    if (CPBCData* cell = molecule->GetPBCData())
        cell->disconnect(this);
}

void CPDBTableEditor::MoleculeDestroyedSlot()
{
    // The molecule is half destroyed: nothing of it is read any more.
    m_Molecule = nullptr;
    MoleculeUpdatedSlot();
}

// Items count from 1, which leaves 0 free to mean none. The second check covers a map older than
// the molecule: with the map 3, 1, 2 row 0 gives item 3, but if the count has dropped to 2 it
// gives 0 until the map is rebuilt.
int CPDBTableEditor::ItemOfRow(int row) const
{
    if (row < 0 || size_t(row) >= m_RowMap.size())
        return 0;
    const int item = m_RowMap[size_t(row)];
    return item >= 1 && item <= ItemCount() ? item : 0;
}

// Keeps the user's sort order across updates. With the map 3, 1, 4, 2 and 3 items left the result
// is 3, 1, 2; if the count then grows to 5 it becomes 3, 1, 2, 4, 5. Entries are item numbers, so
// what survives is the order of numbers, and afterwards the map holds each of 1 to n once.
void CPDBTableEditor::RebuildRowMap()
{
    const int n = ItemCount();
    if (n <= 0) {
        m_RowMap.clear();
        return;
    }
    // Kept entries in their order, each item once; then the items not yet
    // shown, in index order.
    std::vector<char> shown(size_t(n) + 1, 0);
    // The flags have n + 1 places so that the 1-based item numbers index them directly.
    std::vector<int> rows;
    rows.reserve(size_t(n));
    for (int item : m_RowMap) {
        if (item >= 1 && item <= n && !shown[size_t(item)]) {
            shown[size_t(item)] = 1;
            rows.push_back(item);
        }
    }
    for (int item = 1; item <= n; ++item) {
        if (!shown[size_t(item)])
            rows.push_back(item);
    }
    m_RowMap.swap(rows);
}

// The full refresh, and its order matters. Derived data is dropped first so that the item count is
// taken afresh, the map is rebuilt from that count, SyncRows takes the number of rows from the
// map, and the highlight rules run on the finished rows. Before BuildLayout is done there is no
// table to refresh.
void CPDBTableEditor::MoleculeUpdatedSlot()
{
    if (!m_Built)
        return;
    MoleculeChanged();
    RebuildRowMap();
    SyncRows();
    ApplyColumnMenu(RemembersColumns());
    UpdateEditMenuSlot();
    ApplyHighlightRules();
}

bool CPDBTableEditor::RemembersColumns() const
{
    return m_Molecule && m_TopLevel;
}

// Fits the table to the row map: row count, heights of added rows, all rows shown, and a usable
// current cell. It does not check the map, so that must be up to date.
void CPDBTableEditor::SyncRows()
{
    const int n = int(m_RowMap.size());
    const int rows = m_Table->numRows();
    if (rows != n)
        m_Table->setNumRows(n);
    // Covers added rows alone: going from 10 to 12 sets rows 10 and 11, and when the table shrinks
    // the loop does not run.
    for (int row = rows; row < n; ++row)
        m_Table->setRowHeight(row, m_RowHeight);
    m_Table->SetColumnView(true);
    for (int row = 0; row < n; ++row)
        m_Table->showRow(row);
    m_Table->viewport()->update();
    m_Table->SetColumnView(false);

    const int current = m_Table->currentRow();
    // The current cell is replaced when there is none, when its row is gone, or when that row has
    // no height. The column is kept, except that the Highlight column or no column gives way to
    // column 0.
    if (n > 0 && (current < 0 || current >= n || m_Table->rowHeight(current) == 0)) {
        const int first = m_Table->FirstVisibleRow();
        int col = m_Table->currentColumn();
        if (col == HighlightColumnNumber() || col < 0)
            col = 0;
        if (first >= 0)
            m_Table->setCurrentCell(first, col);
    }
}

// The lighter refresh for when only the row order changed, as after a sort: the molecule's derived
// data and the map stay as they are.
void CPDBTableEditor::RefreshAll()
{
    SyncRows();
    ApplyColumnMenu(RemembersColumns());
    UpdateEditMenuSlot();
}

// ---- column views ----

bool CPDBTableEditor::IsColumnShown(int col) const
{
    // A column dragged to zero width counts as hidden, just like one hidden through the menu.
    return col >= 0 && col < m_Table->numCols() && !m_Table->isColumnHidden(col) && m_Table->columnWidth(col) > 0;
}

// Carries the checks of the Columns menu over to the table; a column without a menu item is
// hidden. With remember set, the resulting state is written to the shared array, which must have
// room for FrameColumnCount entries.
void CPDBTableEditor::ApplyColumnMenu(bool remember)
{
    bool* shared = SharedShownColumns();
    const int columns = FrameColumnCount();
    for (int col = 0; col < columns; ++col) {
        const QAction* item = MenuItem(m_ColumnsMenu, col);
        if (item && item->isChecked())
            m_Table->showColumn(col);
        else
            m_Table->hideColumn(col);
        if (remember && shared)
            shared[col] = IsColumnShown(col);
    }
}

// Sets menu items and toggle actions together so that they agree; null ticks them all. setChecked
// does not emit triggered, so the Columns menu's handler stays out of it. The table changes with
// the next ApplyColumnMenu.
void CPDBTableEditor::SetColumnChecks(const bool* shown)
{
    const int columns = FrameColumnCount();
    for (int col = 0; col < columns; ++col) {
        const bool on = shown ? shown[col] : true;
        if (QAction* item = MenuItem(m_ColumnsMenu, col))
            item->setChecked(on);
        if (TAction* action = ColumnAction(col))
            action->SetOn(on);
    }
}

void CPDBTableEditor::SetColumnView(int mode)
{
    // The mode is recorded even before the layout exists. Other values leave both mode and checks
    // alone and fall through to the refresh.
    if (mode == 0 || mode == 1)
        m_ColumnViewMode = mode;
    if (!m_Built)
        return;
    if (mode == 1)
        SetColumnChecks(SharedShownColumns());
    else if (mode == 0)
        SetColumnChecks(nullptr);
    SyncRows();
    ApplyColumnMenu(RemembersColumns());
    UpdateEditMenuSlot();
    // The width follows the new set of columns while the user's height is kept. Before the first
    // showing this is left to setVisible, which sizes the whole window.
    if (m_ShownOnce)
        resize(sizeHint().width(), height());
}

// Expects the check as it was before the click and flips it, then copies the result to the toggle
// action. The menu's handler has undone Qt's own flip for this reason; without that the two would
// cancel out.
void CPDBTableEditor::ColumnViewMenuActivatedSlot(int id)
{
    QAction* item = MenuItem(m_ColumnsMenu, id);
    if (!item || id >= FrameColumnCount())
        return;
    item->setChecked(!item->isChecked());
    if (TAction* action = ColumnAction(id))
        action->SetOn(item->isChecked());
    ApplyColumnMenu(RemembersColumns());
}

void CPDBTableEditor::ColumnActionToggled(int col)
{
    QAction* item = MenuItem(m_ColumnsMenu, col);
    if (!item)
        return;
    // The menu's check is the reference: it is flipped, and the action takes its state from it
    // rather than the other way round.
    item->setChecked(!item->isChecked());
    if (TAction* action = ColumnAction(col))
        action->SetOn(item->isChecked());
    ApplyColumnMenu(RemembersColumns());
}

// Needs the finished layout, as it uses the table and the menus. The first editor of a run with no
// stored columns starts with all of them; in the other cases the shared set is taken.
void CPDBTableEditor::ApplySharedSettings(bool firstEditor, bool columnsRead)
{
    if (!firstEditor || columnsRead)
        SetColumnView(1);
    else
        SetColumnView(0);
    // The shared columns always hold the newest editor's.
    ApplyColumnMenu(true);
    const bool* exclusive = SharedExclusiveOption();
    MenuItem(m_ViewMenu, ExclusiveItem)->setChecked(exclusive && *exclusive);
    ApplyExclusiveOption();
}

void CPDBTableEditor::ApplyExclusiveOption()
{
    CTableColumn* column = HighlightColumn();
    const int col = HighlightColumnNumber();
    if (!column || col < 0 || col >= m_Table->numCols())
        return;
    // The two are opposites: exclusive highlighting allows one highlighted item, so an edit in
    // that column must not spread to the other selected rows. The changed descriptor is then
    // handed to the table again.
    column->m_multiRowEdit = !MenuItem(m_ViewMenu, ExclusiveItem)->isChecked();
    m_Table->SetColumn(col, *column);
}

// ---- rows ----

void CPDBTableEditor::CurrentCellChangedSlot(int row, int col)
{
    if (col < 0 || col >= FrameColumnCount())
        return;
    // Column 0 and hidden columns cannot be sorted by, so both sort actions are disabled and show
    // "..." in place of a title.
    const bool usable = col != 0 && IsColumnShown(col);
    const QString title = usable ? FrameColumn(col)->m_title : QStringLiteral("...");
    m_AscendingAction->setText(QStringLiteral("&Ascending by ") + title);
    m_AscendingAction->setIconText(QStringLiteral("Sort Selected Rows - Ascending by ") + title);
    m_DescendingAction->setText(QStringLiteral("&Descending by ") + title);
    m_DescendingAction->setIconText(QStringLiteral("Sort Selected Rows - Descending by ") + title);
    m_AscendingAction->setEnabled(usable);
    m_DescendingAction->setEnabled(usable);
    // Without the blocker, setting the number would call CurRowSlot, which changes the selection
    // and takes the focus.
    const QSignalBlocker blocker(m_GoToBox);
    m_GoToBox->setValue(row + 1);
}

void CPDBTableEditor::CurRowSlot(int value)
{
    const int rows = m_Table->numRows();
    if (rows == 0)
        return;
    // Turns the 1-based number into a row and clamps it: 50 in a table of 12 rows goes to row 11,
    // the last one.
    const int row = std::min(std::max(value - 1, 0), rows - 1);
    const int current = m_Table->currentRow();
    // A hidden row cannot be gone to, so the box returns to the current row's number, with its
    // signal blocked to keep this slot from running again.
    if (m_Table->isRowHidden(row)) {
        const QSignalBlocker blocker(m_GoToBox);
        m_GoToBox->setValue(current + 1);
        return;
    }
    const int col = std::max(m_Table->currentColumn(), 0);
    // Already there: the row is scrolled into view and the selection is left as it is.
    if (row == current) {
        m_Table->setFocus();
        m_Table->scrollTo(m_Table->model()->index(row, col));
        return;
    }
    const int keys = GApp::ButtonState();
    // Shift extends from the current row to the target in either direction, so the range is
    // ordered first: from row 8 to row 3 it adds 3 to 8. It must be taken before the current cell
    // moves.
    if ((keys & ShiftCode) && current >= 0) {
        int first = std::min(row, current);
        int last = std::max(row, current);
        m_Table->AddRowRangeSelection(first, last);
        m_Table->setCurrentCell(row, col);
    } else if (keys & ControlCode) {
        m_Table->setCurrentCell(row, col);
    } else {
        m_Table->clearSelection();
        m_Table->setCurrentCell(row, col);
    }
    m_Table->setFocus();
}

void CPDBTableEditor::RowViewActionSlot_Sort_Ascending()
{
    SortRows(m_Table->currentColumn(), true, false);
}

void CPDBTableEditor::RowViewActionSlot_Sort_Descending()
{
    SortRows(m_Table->currentColumn(), false, false);
}

// The editor's SortItems does the sorting, by reordering the row map; this method guards it and
// refreshes the table afterwards. Fewer than two items leave nothing to sort.
void CPDBTableEditor::SortRows(int col, bool ascending, bool allRows)
{
    if (col < 0 || col >= FrameColumnCount() || ItemCount() < 2)
        return;
    // An open cell edit is ended first, since its row may show another item after the sort.
    m_Table->FinishEditing(true);
    statusBar()->showMessage(QStringLiteral("Sorting selected rows in ")
                             + (ascending ? QStringLiteral("ascending") : QStringLiteral("descending"))
                             + QStringLiteral(" order by ") + FrameColumn(col)->m_title
                             + QStringLiteral(".  Please wait ..."));
    // Input is off while the map is being reordered. The override cursor is a stack in Qt, so this
    // call needs its matching restore at the end.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool changed = SortItems(col, ascending, allRows);
    setEnabled(true);
    statusBar()->clearMessage();
    if (changed)
        RefreshAll();
    QApplication::restoreOverrideCursor();
}

std::vector<int>& CPDBTableEditor::RowMapForSort()
{
    // A sort may reorder the entries but must keep them a permutation of the items: SyncRows takes
    // the row count from the size, and ItemOfRow trusts the entries as they stand.
    return m_RowMap;
}

// ---- the window ----

void CPDBTableEditor::setVisible(bool visible)
{
    // The first showing of a separate window gives it its preferred size. Later showings keep the
    // user's size, and an embedded editor is left to its parent's layout.
    if (visible && !m_ShownOnce && !isVisible() && isWindow())
        resize(sizeHint());
    QMainWindow::setVisible(visible);
    if (visible)
        m_ShownOnce = true;
}

void CPDBTableEditor::closeEvent(QCloseEvent* event)
{
    if (m_Table)
        m_Table->FinishEditing(true);
    QMainWindow::closeEvent(event);
}

void CPDBTableEditor::CloseSlot()
{
    // Hides without destroying, so the molecule, the row order and the column choice are still
    // there when the editor is shown again.
    hide();
}

void CPDBTableEditor::HelpSlot()
{
    const QString page = HelpPage();
    if (!page.isEmpty())
        GlobalHelpDialog()->ShowPage(page, true, true);
}

// Runs at the end of BuildLayout and again whenever the icon factory reports a new size.
void CPDBTableEditor::LoadIconsSlot()
{
    if (!m_Built)
        return;
    IconFactory* icons = GlobalIconFactory();
    auto iconOf = [icons](const char* name) {
        const QString key = QLatin1String(name);
        return icons->makePlainIconSet(IconFactory::MenuUse, IconFactory::ToolUse, key, key);
    };
    m_PrintAction->setIcon(iconOf("print"));
    m_AscendingAction->setIcon(iconOf("movedown"));
    m_DescendingAction->setIcon(iconOf("moveup"));
    // Tool bars take the new icon size only when shown again.
    for (QToolBar* bar : { m_MenuBarDock, m_RowViewToolBar, m_ColumnViewToolBar }) {
        // Bars that are hidden are passed over, so that an icon change does not bring back one the
        // user has put away.
        if (bar && bar->isVisible()) {
            bar->hide();
            bar->show();
        }
    }
}
