/*
 * Builds the atom list editor window: its actions, menus, tool bars and table, and the signal
 * connections that drive it. The constructor creates the filter data, builds the interface, loads
 * the settings and then fills the view for the current molecule, an order in which each step finds
 * what the earlier ones made. The same class serves as a window of its own and as a child inside
 * another widget, and m_TopLevel decides the window flags, the movable menu bar and the Close
 * action. The table starts with a single row that is first filled with sample cells to measure the
 * columns and then stays as the row with the Add button.
 */
#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "utils/atoms/atomfilterdata.h"
#include "utils/widgets/action.h"
#include "utils/widgets/spinbox.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// CustomizeWindowHint switches off the default frame controls, so each wanted one has to be
// listed.
Qt::WindowFlags EditorWindowFlags(bool topLevel)
{
    if (!topLevel)
        return Qt::Widget;
    // The system menu brings the close control: without its hint the window
    // manager offers no way to close the window from its frame.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

// An item of a menu that carries its id.
QAction* AddMenuItem(QMenu* menu, const QString& text, int id)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

} // namespace

CAtomListEditor::CAtomListEditor(QWidget* parent, const char* name, bool topLevel)
    : QMainWindow(parent, EditorWindowFlags(topLevel)), m_MarksClient(true), m_TopLevel(topLevel)
{
    // Runs before anything is built, so the shared settings are ready for the steps below.
    InitSharedSettings();
    // The main window makes itself a window; an embedded editor is a child.
    if (!topLevel)
        setWindowFlags(Qt::Widget);
    if (name)
        setObjectName(QLatin1String(name));
    // Owned by the editor through Qt's parent link. It is connected before the settings are
    // loaded, so a change made while loading already reaches the slot.
    m_FilterData = new CAtomFilterData(this);
    connect(m_FilterData, &CAtomFilterData::dataChanged, this, &CAtomListEditor::FilterDataChangedSlot);
    // BuildInterface sets m_Built, so the widgets and their connections are made once.
    if (!m_Built)
        BuildInterface();
    LoadSettings();
    setWindowIcon(QIcon(AppIcon(0)));
    setCaption(QString());
    // Called last, because the table must exist and the settings must be loaded before the
    // molecule's atoms are shown.
    MoleculeUpdatedSlot();
}

CAtomListEditor::~CAtomListEditor()
{
    // Done while the child widgets still exist: Qt deletes them later, in the base class
    // destructor, and no molecule signal should reach a half-destroyed editor.
    DisconnectMolecule();
}

// Finds an item by id among the menu's direct entries, and returns null for a null menu or an
// unknown id. Submenus are not searched, but a submenu's own entry is found if it was given an id
// with setData.
QAction* CAtomListEditor::MenuItem(const QMenu* menu, int id)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        // An action without data would convert to 0, which is also the id of the Help item, so
        // isValid has to be tested before the number is compared.
        if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

void CAtomListEditor::BuildInterface()
{
    // The actions come first, because the menus and the row tool bar add them by pointer.
    CreateActions();
    CreateMenuBarDock();
    CreateRowViewToolBar();
    CreateColumnViewToolBar();

    auto* central = new QFrame(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(5, 5, 5, 5);
    // The table is set up before it joins the layout, and the filter label sits on a line below
    // it, held to the left by the stretch.
    SetUpTable(central);
    layout->addWidget(m_Table);
    auto* lineLayout = new QHBoxLayout;
    m_FilterLine = new QLabel(central);
    lineLayout->addWidget(m_FilterLine);
    lineLayout->addStretch();
    layout->addLayout(lineLayout);
    setCentralWidget(central);
    // The size grip makes sense only on a window of its own; an embedded editor is sized by its
    // parent.
    statusBar()->setSizeGripEnabled(m_TopLevel);

    m_Built = true;
    // Icons are loaded once here and again whenever the icon factory reports a new size.
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CAtomListEditor::LoadIconsSlot);
    LoadIconsSlot();
}

// Creates the commands that menus and tool bars share. Since each is one action object, enabling
// or disabling it takes effect everywhere it appears.
void CAtomListEditor::CreateActions()
{
    m_ExportAction = new TAction(QStringLiteral("Export data in visible columns of selected rows"),
                                 QStringLiteral("&Export Data"), QKeySequence(), this, "export data");
    connect(m_ExportAction, &QAction::triggered, this, &CAtomListEditor::ExportDataSlot);
    m_CopyDataAction = new TAction(QStringLiteral("Copy data in visible columns of selected rows to clipboard"),
                                   QStringLiteral("&Copy Data"), QKeySequence(Qt::CTRL + Qt::Key_C), this,
                                   "copydata");
    connect(m_CopyDataAction, &QAction::triggered, this, &CAtomListEditor::CopyDataSlot);
    m_PrintAction = new TAction(QStringLiteral("Print data in visible columns of selected rows"),
                                QStringLiteral("&Print"), QKeySequence(Qt::CTRL + Qt::Key_P), this, "print");
    connect(m_PrintAction, &QAction::triggered, this, &CAtomListEditor::PrintSlot);
    m_CloseAction = new TAction(QStringLiteral("Close this Atom List Editor window"), QStringLiteral("&Close"),
                                QKeySequence(), this, "close");
    connect(m_CloseAction, &QAction::triggered, this, &CAtomListEditor::CloseSlot);
    m_AscendingAction = new TAction(QStringLiteral("Ascending"), QStringLiteral("&Ascending"), QKeySequence(), this,
                                    "rowviewaction_sort_ascending");
    connect(m_AscendingAction, &QAction::triggered, this, &CAtomListEditor::RowViewActionSlot_Sort_Ascending);
    m_DescendingAction = new TAction(QStringLiteral("Descending"), QStringLiteral("&Descending"), QKeySequence(),
                                     this, "rowviewaction_sort_descending");
    connect(m_DescendingAction, &QAction::triggered, this, &CAtomListEditor::RowViewActionSlot_Sort_Descending);
}

void CAtomListEditor::CreateMenuBarDock()
{
    // The menu bar rides in a tool bar so that an embedded editor can move it.
    m_MenuBarDock = new QToolBar(this);
    m_MenuBarDock->setObjectName(QStringLiteral("menubar_dock"));
    m_MenuBar = new QMenuBar(m_MenuBarDock);
    // A native menu bar, as on macOS, would leave the tool bar and move to the top of the screen.
    m_MenuBar->setNativeMenuBar(false);
    m_MenuBarDock->addWidget(m_MenuBar);
    m_MenuBarDock->setMovable(!m_TopLevel);

    m_FileMenu = new QMenu(QStringLiteral("&File"), this);
    m_FileMenu->setObjectName(QStringLiteral("file_menu"));
    m_FileMenu->addAction(m_ExportAction);
    m_FileMenu->addAction(m_PrintAction);
    m_FileMenu->addAction(m_CloseAction);
    // The menu's entry in the bar carries its id too, so MenuItem's way of matching works for
    // whole menus. The cast makes the stored value a plain int that toInt reads back.
    m_MenuBar->addMenu(m_FileMenu)->setData(int(FileMenuId));
    CreateEditMenu();
    CreateViewMenu();

    m_RowsMenu = new QMenu(QStringLiteral("&Rows"), this);
    m_RowsMenu->setObjectName(QStringLiteral("rows_menu"));
    // Ids let other code reach these items through MenuItem without a member for each one.
    QAction* filters = AddMenuItem(m_RowsMenu, QStringLiteral("Sublist &Filters ..."), SublistFiltersItem);
    connect(filters, &QAction::triggered, this, &CAtomListEditor::ShowAtomFilterWidgetSlot);
    m_SortMenu = new QMenu(QStringLiteral("&Sort Selected"), m_RowsMenu);
    m_SortMenu->addAction(m_AscendingAction);
    m_SortMenu->addAction(m_DescendingAction);
    m_RowsMenu->addMenu(m_SortMenu)->setData(int(SortSelectedItem));
    m_SublistMenu = new QMenu(QStringLiteral("Sub&list"), m_RowsMenu);
    QAction* showSublist = AddMenuItem(m_SublistMenu, QStringLiteral("Show &Sublist Atoms"), ShowSublistItem);
    showSublist->setCheckable(true);
    // The view starts with sublist atoms shown and the others hidden; the checks are set before
    // the menu's signal is connected, so this starts no slot.
    showSublist->setChecked(true);
    QAction* showOthers = AddMenuItem(m_SublistMenu, QStringLiteral("Show &Non-Sublist Atoms"), ShowNonSublistItem);
    showOthers->setCheckable(true);
    // One connection serves both items, told apart by id. Clicking a checked item goes from
    // checked to unchecked by Qt, back to checked here, and to unchecked again in the slot, so the
    // slot always starts from the state before the click.
    connect(m_SublistMenu, &QMenu::triggered, this, [this](QAction* action) {
        // The toolkit has already flipped the check; the slot flips it itself.
        action->setChecked(!action->isChecked());
        RowViewMenuSublistSlot(action->data().toInt());
    });
    QAction* sublist = m_RowsMenu->addMenu(m_SublistMenu);
    sublist->setData(int(SublistItem));
    // The submenu starts disabled, so its checks cannot be changed until it is enabled.
    sublist->setEnabled(false);
    CreateRowsSelectionItems();
    m_MenuBar->addMenu(m_RowsMenu)->setData(int(RowsMenuId));
    CreateColumnsMenu();

    m_HelpMenu = new QMenu(QStringLiteral("&Help"), this);
    m_HelpMenu->setObjectName(QStringLiteral("help_menu"));
    QAction* help = AddMenuItem(m_HelpMenu, QStringLiteral("&Help"), 0);
    help->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_H));
    connect(help, &QAction::triggered, this, &CAtomListEditor::HelpSlot);
    m_MenuBar->addMenu(m_HelpMenu)->setData(int(HelpMenuId));

    const QRect desktop = QApplication::desktop()->availableGeometry(this);
    // The height is taken for a bar as wide as the screen, where the menus need the fewest lines,
    // and then fixed. When heightForWidth gives no positive answer, the size hint is used instead.
    m_MenuBar->setFixedHeight(m_MenuBar->heightForWidth(desktop.width()) > 0
                                  ? m_MenuBar->heightForWidth(desktop.width())
                                  : m_MenuBar->sizeHint().height());
    addToolBar(Qt::TopToolBarArea, m_MenuBarDock);
    // An embedded editor has no window of its own to close.
    m_CloseAction->setEnabled(m_TopLevel);
}

void CAtomListEditor::CreateRowViewToolBar()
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
    // The top of the range is the largest 32-bit int, so the box itself does not limit the row to
    // the number of atoms.
    m_GoToBox = new TSpinBox(1, 2147483647, 1, frame, "goto_row");
    // The sample text has ten digits, as many as 2147483647, the largest value of the box.
    m_GoToBox->setFixedWidth(m_GoToBox->fontMetrics().horizontalAdvance(QStringLiteral("0123456789")));
    // valueChanged also fires when code sets a new value, not only on typing, so CurRowSlot runs
    // then too unless signals are blocked.
    connect(m_GoToBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &CAtomListEditor::CurRowSlot);
    layout->addWidget(m_GoToBox);
    layout->addSpacing(5);
    m_RowViewToolBar->addWidget(frame);
    m_RowViewToolBar->addAction(m_AscendingAction);
    m_RowViewToolBar->addAction(m_DescendingAction);
    addToolBar(Qt::TopToolBarArea, m_RowViewToolBar);
}

// Prepares the table in a fixed order: column descriptions, sample cells, widths and row height
// measured from them, then the samples cleared and the signals connected.
void CAtomListEditor::SetUpTable(QWidget* parent)
{
    m_Table = new TTable(true, 1, CALEColumn::KindCount, parent, "atom_list_table");
    // With the scroll bar always there, the room for the columns does not jump as rows come and
    // go.
    m_Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_Table->SetSortMode(2);
    m_Table->SetExtraRow(true);
    m_Table->SetOwner(this);
    for (int col = 0; col < CALEColumn::KindCount; ++col)
        m_Table->SetColumn(col, m_Columns[col]);
    m_Table->verticalHeader()->hide();
    m_Table->horizontalHeader()->setSectionsClickable(true);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A plain click selects its row alone, Ctrl adds one, Shift extends: a
    // click that only toggled would pile up rows for the selected-row commands.
    m_Table->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // The selection colour is a pale yellow, so the selected text is set to black to stay readable
    // on it.
    QPalette colours = m_Table->palette();
    colours.setColor(QPalette::Active, QPalette::Highlight, QColor(255, 255, 200));
    colours.setColor(QPalette::Active, QPalette::Link, QColor(225, 255, 225));
    colours.setColor(QPalette::Active, QPalette::LinkVisited, QColor(225, 225, 255));
    colours.setColor(QPalette::Inactive, QPalette::Link, Qt::darkGray);
    colours.setColor(QPalette::Inactive, QPalette::LinkVisited, Qt::darkGray);
    colours.setColor(QPalette::Active, QPalette::HighlightedText, Qt::black);
    m_Table->setPalette(colours);
    for (int col = 0; col < CALEColumn::KindCount; ++col)
        m_Table->SetHeaderLabel(col, m_Columns[col].m_title);

    // The widths below are taken from the cells of this row, so it has to be filled before
    // ColumnWidth is called.
    FillMeasuringRow();
    for (int col = 0; col < CALEColumn::KindCount; ++col) {
        m_Table->horizontalHeader()->setSectionResizeMode(col, QHeaderView::Interactive);
        m_Table->setColumnWidth(col, ColumnWidth(col));
    }
    const int addRow = m_Table->numRows() - 1;
    // Ten percent more than the measured height, cut to a whole pixel: 24 becomes 26.
    const int height = int(m_Table->rowHeight(addRow) * 1.1);
    m_Table->setRowHeight(addRow, height);
    // New rows take the add row's height without a call per row.
    m_Table->verticalHeader()->setDefaultSectionSize(height);
    // The samples have served their purpose. Column 1 keeps its Add button and column 3 its
    // read-only cell; the other cells of the add row become empty.
    for (int col = 0; col < CALEColumn::KindCount; ++col) {
        if (col != 1 && col != 3)
            m_Table->clearCell(addRow, col);
    }
    // Connected last, so signals raised while the row was filled and cleared reach no slot of the
    // editor.
    ConnectTable();
}

// Puts in each column the kind of cell it will use, so that the size hints match real rows. The
// column numbers here have to stay in step with the column descriptions in m_Columns.
void CAtomListEditor::FillMeasuringRow()
{
    for (int col = 0; col < CALEColumn::KindCount; ++col) {
        const CALEColumn& column = m_Columns[col];
        TBaseTableItem* item = nullptr;
        if (col == 1) {
            m_AddButton = new QPushButton(QStringLiteral("Add"));
            m_AddButton->setObjectName(QStringLiteral("add_button"));
            connect(m_AddButton, &QPushButton::clicked, this, &CAtomListEditor::AddApplySlot);
            m_Table->insertWidget(0, col, m_AddButton);
            // The button is a widget set into the cell, so this column gets no table item.
            continue;
        }
        if (col == 0 || col == 3) {
            item = new TTableItem(m_Table, TBaseTableItem::Never, QString());
        } else if (col == 2 || col == 24) {
            item = new TComboTableItem(m_Table, column.m_choices, false);
        } else if ((col >= 4 && col <= 10) || (col >= 20 && col <= 23) || col == 25 || col == 43) {
            item = new TComboTableItem(m_Table, column.m_choices, !column.m_readOnly);
        } else {
            // Either mark is enough to bar editing: a column must be editable and not read-only to
            // open an editor on its current cell.
            const bool never = column.m_readOnly || !column.m_editable;
            item = new TTableItem(m_Table, never ? TBaseTableItem::Never : TBaseTableItem::WhenCurrent, QString());
        }
        m_Table->setItem(0, col, item);
    }
}

// The widest of the title, a few marker characters, the add row's widget or item and the sample
// text. For a title of 40 pixels, an item of 55 and a sample of 50, the width is 55; for cell kind
// 3 or 4 with an extent of 16 the sample counts as 66 and wins.
int CAtomListEditor::ColumnWidth(int col) const
{
    const QFontMetrics metrics = m_Table->fontMetrics();
    const CALEColumn& column = m_Columns[col];
    int width = metrics.horizontalAdvance(QStringLiteral("  "));
    width = std::max(width, metrics.horizontalAdvance(column.m_title.trimmed()));
    width = std::max(width, metrics.horizontalAdvance(QStringLiteral("*  ")));
    // Must run before the add row is cleared, or the item hints are gone and only text widths
    // count.
    const int addRow = m_Table->numRows() - 1;
    if (QWidget* widget = m_Table->cellWidget(addRow, col))
        width = std::max(width, widget->sizeHint().width());
    if (TBaseTableItem* item = m_Table->item(addRow, col))
        width = std::max(width, item->sizeHint().width());
    int sample = metrics.horizontalAdvance(column.m_widthSample);
    // The extra room goes to the sample text alone, not to the title or the size hints.
    if (column.m_cellKind == 3 || column.m_cellKind == 4)
        sample += m_Table->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return std::max(width, sample);
}

// Routes what happens in the table to the editor's slots. Finished cell edits arrive through
// cellUpdated, which leads to CellUpdatedSlot and from there to CAtomListCellEdit.
void CAtomListEditor::ConnectTable()
{
    connect(m_Table, &TTable::NeedTmpCellItem, this, &CAtomListEditor::NeedTmpCellItemSlot);
    connect(m_Table, &TTable::clicked, this,
            [this](int row, int col, int button, const QPoint&) { CellClickedSlot(row, col, button); });
    connect(m_Table, &TTable::valueChanged, this, &CAtomListEditor::ValueChangedSlot);
    connect(m_Table, &TTable::cellUpdated, this, &CAtomListEditor::CellUpdatedSlot);
    connect(m_Table, &TTable::ReturnPressed, this, &CAtomListEditor::ReturnPressedSlot);
    // currentChanged is overloaded, so the version with row and column has to be named.
    connect(m_Table, QOverload<int, int>::of(&TTable::currentChanged), this,
            &CAtomListEditor::CurrentCellChangedSlot);
}
