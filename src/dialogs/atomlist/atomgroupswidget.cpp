// The atom group editor's window: its controls, the molecule binding, the
// followed selection identities, showing, sizing and closing.

#include "dialogs/atomlist/atomgroupswidget.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "main/app/appicon.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/sizegrip.h"
#include "utils/widgets/widgetutil.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

// Builds the atom group table with its class and group menus, and keeps it in step with one bound
// molecule. SetMolecule connects the molecule's update signal and its atom list's selection
// signal; an update then refills the class combo box if the class names differ, and the table in
// any case. OnBothLists and SnapshotGroup let an edit reach the current undo snapshot as well as
// the live atom list. The controls must exist before anything else runs, which the constructor
// sees to and m_Built records. Closing the window also drops the active class unless the user
// asked for persistent visuals.
const int InitialRows = 20;

// The index is the multiplicity minus one, which is also the number of unpaired electrons: index 2
// is Triplet. The ten written names cover 1 to 10 and the loop adds 11-et to 20-et, 20 entries in
// all. Inserting or dropping a name would shift the meaning of each index after it.
QStringList BuildMultiplicityNames()
{
    QStringList names{QStringLiteral("Singlet"), QStringLiteral("Doublet"), QStringLiteral("Triplet"),
                      QStringLiteral("Quartet"), QStringLiteral("Quintet"), QStringLiteral("Sextet"),
                      QStringLiteral("Septet"),  QStringLiteral("Octet"),   QStringLiteral("Nonet"),
                      QStringLiteral("Dectet")};
    for (int m = 11; m <= 20; ++m)
        names.append(QStringLiteral("%1-et").arg(m));
    return names;
}

// Takes every second name beginning at index first. With 0 that gives Singlet, Triplet and so on
// to 19-et, with 1 Doublet, Quartet and so on to 20-et, ten names each. An index into the result
// is not an index into the full list: entry i stands for multiplicity 2 * i + first + 1.
QStringList EveryOther(int first)
{
    QStringList names;
    const QStringList& all = CAtomGroupsWidget::MultiplicityNames();
    for (int i = first; i < all.size(); i += 2)
        names.append(all.at(i));
    return names;
}

// Each action carries its position in texts as its data, and the action slots receive that number.
// Reordering or inserting a text therefore changes which command a slot sees. QPushButton does not
// take ownership of a menu set on it, so the menu is made a child of the button.
QMenu* MakeMenu(QPushButton* button, const QStringList& texts)
{
    auto* menu = new QMenu(button);
    for (int id = 0; id < texts.size(); ++id)
        menu->addAction(texts.at(id))->setData(id);
    button->setMenu(menu);
    return menu;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
// Being local statics, the three lists cannot be used before they are filled, even though two of
// them are derived from this one.
const QStringList& CAtomGroupsWidget::MultiplicityNames()
{
    static const QStringList names = BuildMultiplicityNames();
    return names;
}

// Odd refers to the multiplicity, not to the index: Singlet, Triplet, Quintet and so on. These are
// the multiplicities possible with an even number of electrons.
const QStringList& CAtomGroupsWidget::OddMultiplicityNames()
{
    static const QStringList names = EveryOther(0);
    return names;
}

// The multiplicities possible with an odd number of electrons, beginning with Doublet.
const QStringList& CAtomGroupsWidget::EvenMultiplicityNames()
{
    static const QStringList names = EveryOther(1);
    return names;
}

// CustomizeWindowHint switches off the default title bar buttons, so the window has just the
// title, system menu and close button listed here. The controls are built at once, so the other
// methods can use them before the first showing.
CAtomGroupsWidget::CAtomGroupsWidget(QWidget* parent, const char* name)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    if (name)
        setObjectName(QLatin1String(name));
    BuildControls();
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

CAtomGroupsWidget::~CAtomGroupsWidget() = default;

// The prefix is put directly before the title with no separator, so the caller has to include one:
// "X - " gives "X - Atom Group Editor".
void CAtomGroupsWidget::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + tr("Atom Group Editor"));
}

void CAtomGroupsWidget::BuildControls()
{
    // Both the constructor and setVisible call this. Without the guard, each showing would create
    // a second set of controls and connections.
    if (m_Built)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);

    auto* classFrame = new QFrame(this);
    layout->addWidget(classFrame);
    auto* classRow = new QHBoxLayout(classFrame);
    classRow->setContentsMargins(0, 0, 0, 0);
    classRow->addWidget(new QLabel(tr("Atom Group Class:  "), classFrame));
    m_ClassCombo = new TComboBox(classFrame, "atom_group_class");
    m_ClassCombo->setMaxVisibleItems(5);
    classRow->addWidget(m_ClassCombo);
    m_Exclusive = new QCheckBox(tr("Exclusive"), classFrame);
    classRow->addWidget(m_Exclusive);
    m_ClassActions = new QPushButton(tr("Class Actions ..."), classFrame);
    // The measured text has trailing blanks, so the button stays wider than its label and leaves
    // room for the menu indicator.
    m_ClassActions->setMinimumWidth(m_ClassActions->fontMetrics().horizontalAdvance(tr("Class Actions ...      ")));
    // The order fixes the ids handed to AtomGroupClassActionSlot: New is 0, Reset 1, Remove 2 and
    // Rename 3. The group menu below is numbered the same way, from 0 for New Group to 5 for
    // Deselect Atoms of Selected Group.
    m_ClassMenu = MakeMenu(m_ClassActions, {tr("New"), tr("Reset"), tr("Remove"), tr("Rename")});
    classRow->addWidget(m_ClassActions);
    classRow->addStretch();
    m_GroupActions = new QPushButton(tr("Group Actions ..."), classFrame);
    m_GroupActions->setMinimumWidth(m_GroupActions->fontMetrics().horizontalAdvance(tr("Group Actions ...      ")));
    m_GroupMenu = MakeMenu(m_GroupActions,
                           {tr("New Group"), tr("Remove Selected Group"), tr("Add Selected Atoms to Selected Group"),
                            tr("Remove Selected Atoms from Selected Group"), tr("Select Atoms of Selected Group"),
                            tr("Deselect Atoms of Selected Group")});
    classRow->addWidget(m_GroupActions);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto* tableFrame = new QFrame(this);
    layout->addWidget(tableFrame, 1);
    auto* tableLayout = new QVBoxLayout(tableFrame);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    m_Table = new TTable(false, InitialRows, ColumnCount, tableFrame, "atom_group_table");
    m_Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_Table->SetSortMode(0);
    m_Table->horizontalHeader()->setSectionsClickable(false);
    m_Table->SetExtraRow(false);
    m_Table->verticalHeader()->hide();
    m_Table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->horizontalHeader()->setStretchLastSection(false);
    // This is a copy, so nothing changes until setPalette below. LinkVisited is kept equal to
    // Highlight in both states: the same pale yellow when active, and the style's own highlight
    // colour when inactive. A change to one needs the same change to the other.
    QPalette colours = m_Table->palette();
    colours.setColor(QPalette::Active, QPalette::Highlight, QColor(255, 255, 200));
    colours.setColor(QPalette::Active, QPalette::HighlightedText, Qt::black);
    colours.setColor(QPalette::Active, QPalette::Link, QColor(225, 255, 225));
    colours.setColor(QPalette::Active, QPalette::LinkVisited, QColor(255, 255, 200));
    colours.setColor(QPalette::Inactive, QPalette::Link, Qt::darkGray);
    colours.setColor(QPalette::Inactive, QPalette::LinkVisited, colours.color(QPalette::Inactive, QPalette::Highlight));
    m_Table->setPalette(colours);
    // Texts are matched to columns by position alone, so their order must follow the column
    // constants that MakeRow uses. A new column without a text here would leave a null pointer at
    // the end of the array.
    const char* const headers[ColumnCount] = {"Group ID",    "Highlight", "Display",    "Atom Tags",      "Atom Count",
                                              "Charge",      "Electrons", "Spin Mult.", "Unpaired Spins", "Selected Atoms"};
    for (int col = 0; col < ColumnCount; ++col)
        m_Table->SetHeaderLabel(col, tr(headers[col]));
    for (int row = 0; row < InitialRows; ++row)
        MakeRow(row);
    tableLayout->addWidget(m_Table);

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    m_PersistentVisuals = new QCheckBox(tr("Persistent Visuals"), this);
    bottom->addWidget(m_PersistentVisuals);
    bottom->addStretch();
    m_Ok = new QPushButton(tr("Ok"), this);
    m_Help = new QPushButton(tr("Help"), this);
    bottom->addWidget(m_Ok);
    bottom->addWidget(m_Help);
    bottom->addStretch();
    bottom->addWidget(new CSizeGrip(this), 0, Qt::AlignBottom);

    // The table is connected only after its first rows are filled, so filling them cannot reach
    // the edit slots. For the combo box and the check box, activated and clicked are used because
    // they report the user's actions only; code can set either control without starting an edit.
    connect(m_ClassCombo, QOverload<int>::of(&QComboBox::activated), this, [this](int) { AtomGroupClassSlot(); });
    connect(m_Exclusive, &QCheckBox::clicked, this, [this] { AtomGroupClassExclusiveSlot(); });
    connect(m_ClassMenu, &QMenu::triggered, this,
            [this](QAction* action) { AtomGroupClassActionSlot(action->data().toInt()); });
    connect(m_GroupMenu, &QMenu::triggered, this,
            [this](QAction* action) { AtomGroupActionSlot(action->data().toInt()); });
    connect(m_Table, &TTable::cellUpdated, this, &CAtomGroupsWidget::Table_CellEditedSlot);
    connect(m_Table, &TTable::valueChanged, this, &CAtomGroupsWidget::Table_ValueChangedSlot);
    connect(m_Table, QOverload<int, int>::of(&TTable::currentChanged), this,
            &CAtomGroupsWidget::Table_CurrentCellChangedSlot);
    connect(m_Table, &TTable::clicked, this,
            [this](int row, int col, int button, const QPoint&) { Table_CellClickedSlot(row, col, button); });
    connect(m_Table, &TTable::ReturnPressed, this, &CAtomGroupsWidget::Table_ReturnPressedSlot);
    connect(m_Ok, &QPushButton::clicked, this, &CAtomGroupsWidget::OkaySlot);
    connect(m_Help, &QPushButton::clicked, this, &CAtomGroupsWidget::HelpSlot);
    m_Built = true;
}

// Fills every cell of one row and records its two buttons. The group id shown is the row number
// plus one, so row 0 reads 1.
void CAtomGroupsWidget::MakeRow(int row)
{
    m_Table->setItem(row, GroupIdColumn, new TTableItem(m_Table, TBaseTableItem::Never, QString::number(row + 1)));
    auto* highlight = new TCheckTableItem(m_Table, QString());
    // A left click toggles it; it never opens an editor.
    highlight->setEditType(TBaseTableItem::Never);
    m_Table->setItem(row, HighlightColumn, highlight);
    m_Table->setItem(row, DisplayColumn,
                     new TComboTableItem(m_Table, {tr("Show"), tr("Hide"), tr("Hide Others")}, false));
    m_Table->setItem(row, AtomTagsColumn, new TTableItem(m_Table, TBaseTableItem::WhenCurrent));
    m_Table->setItem(row, AtomCountColumn, new TTableItem(m_Table, TBaseTableItem::Never));
    auto* charge = new TTableItem(m_Table, TBaseTableItem::WhenCurrent, QStringLiteral("0"));
    charge->Commit();
    m_Table->setItem(row, ChargeColumn, charge);
    m_Table->setItem(row, ElectronsColumn, new TTableItem(m_Table, TBaseTableItem::Never));
    m_Table->setItem(row, SpinMultColumn, new TComboTableItem(m_Table, MultiplicityNames(), false));
    m_Table->setItem(row, UnpairedSpinsColumn, new TComboTableItem(m_Table, {tr("Alpha"), tr("Beta")}, false));
    // The casts are unchecked and hold only because these three columns were given TComboTableItem
    // cells just above. Giving one of them another item type means taking it out of this list.
    for (int col : {DisplayColumn, SpinMultColumn, UnpairedSpinsColumn})
        static_cast<TComboTableItem*>(m_Table->item(row, col))->SyncText();

    auto* frame = new QFrame;
    auto* buttons = new QHBoxLayout(frame);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    auto* add = new QToolButton(frame);
    add->setIcon(TextIconSet(QStringLiteral("+")));
    add->setToolTip(tr("Add Selected Atoms to Atom Group"));
    auto* remove = new QToolButton(frame);
    remove->setIcon(TextIconSet(QStringLiteral("-")));
    remove->setToolTip(tr("Remove Selected Atoms from Atom Group"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    m_Table->insertWidget(row, SelectedAtomsColumn, frame);
    // The buttons of every row share these two slots, and clicked carries no row number. The
    // vectors filled below keep the link between a row and its buttons.
    connect(add, &QToolButton::clicked, this, &CAtomGroupsWidget::AddSelectionToAtomGroupSlot);
    connect(remove, &QToolButton::clicked, this, &CAtomGroupsWidget::RemoveSelectionFromAtomGroupSlot);
    // Only the first vector's size is tested, so the two must always grow together. Rows skipped
    // on the way get null: with 20 entries, row 22 makes the size 23 and leaves 20 and 21 null.
    if (int(m_AddButtons.size()) <= row) {
        m_AddButtons.resize(size_t(row) + 1, nullptr);
        m_RemoveButtons.resize(size_t(row) + 1, nullptr);
    }
    m_AddButtons[size_t(row)] = add;
    m_RemoveButtons[size_t(row)] = remove;
}

// Null for a row out of range, and also for a row within range whose buttons were never made.
QToolButton* CAtomGroupsWidget::AddButton(int row) const
{
    return row >= 0 && row < int(m_AddButtons.size()) ? m_AddButtons[size_t(row)] : nullptr;
}

QToolButton* CAtomGroupsWidget::RemoveButton(int row) const
{
    return row >= 0 && row < int(m_RemoveButtons.size()) ? m_RemoveButtons[size_t(row)] : nullptr;
}

// True only with a live molecule and finished controls. The molecule pointer turns null by itself
// when the molecule is deleted, so ask again on each use and do not store the answer.
bool CAtomGroupsWidget::Ready() const
{
    return m_Molecule && m_Built;
}

CAtomList* CAtomGroupsWidget::Atoms() const
{
    return m_Molecule ? m_Molecule->GetAtomList() : nullptr;
}

// Null without a molecule, and the callers here also allow for a molecule that has no current
// snapshot.
CAtomList* CAtomGroupsWidget::SnapshotAtoms() const
{
    return m_Molecule ? m_Molecule->CurrentUndoSnapshotAtoms() : nullptr;
}

// Runs change on the live list first and then on the snapshot, so it may be called twice, once or
// not at all. The callback must do the same to each list: work out a toggle's new state
// beforehand, because flipping a captured flag inside it would give the two lists opposite states.
void CAtomGroupsWidget::OnBothLists(const std::function<void(CAtomList* atoms)>& change) const
{
    if (CAtomList* atoms = Atoms())
        change(atoms);
    if (CAtomList* snapshot = SnapshotAtoms())
        change(snapshot);
}

// Gives the snapshot's counterpart of the live group at index, or null if either list is missing
// or too short. Class name and group name must both match: if index 2 is group A in the live list
// and group B of the same class in the snapshot, the result is null. The pointer leads to the
// snapshot's own group, not to a copy.
CAtomGroup* CAtomGroupsWidget::SnapshotGroup(int index) const
{
    CAtomList* snapshot = SnapshotAtoms();
    CAtomList* atoms = Atoms();
    if (!snapshot || !atoms || index < 0 || index >= snapshot->GetGroups().GroupCount()
        || index >= atoms->GetGroups().GroupCount())
        return nullptr;
    // Another group at that index (the lists went apart) is left alone: the
    // edit is meant for this one, and a wrong group would come back on redo.
    CAtomGroup& mirror = snapshot->GetGroups()[size_t(index)];
    const CAtomGroup& group = atoms->GetGroups()[size_t(index)];
    if (mirror.m_ClassName != group.m_ClassName || mirror.m_Name != group.m_Name)
        return nullptr;
    return &mirror;
}

// Works on the molecule bound at the time of the call, so it must be switched off before
// m_Molecule changes and on afterwards. Does nothing without a molecule; Qt itself drops the
// connections of a deleted object.
void CAtomGroupsWidget::ConnectMolecule(bool on)
{
    if (!m_Molecule)
        return;
    if (on) {
        connect(m_Molecule.data(), &CMolecule::signalUpdate, this, &CAtomGroupsWidget::MoleculeUpdatedSlot);
        // Remembered because the molecule may hand out another list later; disconnecting has to
        // address the list that was connected.
        m_ConnectedAtoms = m_Molecule->GetAtomList();
        if (m_ConnectedAtoms)
            connect(m_ConnectedAtoms.data(), &CAtomList::SelectionChangedSignal, this,
                    &CAtomGroupsWidget::SelectionChangedSlot);
    } else {
        // The null arguments remove every connection from the molecule to this window, including
        // any made elsewhere.
        disconnect(m_Molecule.data(), nullptr, this, nullptr);
        if (m_ConnectedAtoms)
            disconnect(m_ConnectedAtoms.data(), nullptr, this, nullptr);
        m_ConnectedAtoms = nullptr;
    }
}

// Passing the molecule already bound keeps the connections and the class choice but still refills
// the table, so it also serves as a refresh.
void CAtomGroupsWidget::SetMolecule(CMolecule* molecule)
{
    // A bound molecule that was deleted reads as none: its classes still
    // fill the combo box and are cleared here.
    if (molecule != m_Molecule.data() || (!molecule && m_ClassCombo->count() > 0)) {
        ConnectMolecule(false);
        m_Molecule = molecule;
        ConnectMolecule(true);
        FillClassCombo();
    }
    FillGroupTable();
    UpdateActions();
    // Called directly because binding a molecule sends no selection signal, and the selection
    // state shown would otherwise be that of the earlier molecule.
    SelectionChangedSlot();
}

// An id already followed is ignored without a refresh. The list thus holds no duplicates, and one
// UnfollowSelectionId undoes any number of calls with the same id.
void CAtomGroupsWidget::FollowSelectionId(const BRUtil_UniqueID& id)
{
    if (std::find(m_FollowedIds.begin(), m_FollowedIds.end(), id) != m_FollowedIds.end())
        return;
    m_FollowedIds.push_back(id);
    SelectionChangedSlot();
}

// An id that is not followed leaves the list as it is; the selection is refreshed either way.
void CAtomGroupsWidget::UnfollowSelectionId(const BRUtil_UniqueID& id)
{
    m_FollowedIds.erase(std::remove(m_FollowedIds.begin(), m_FollowedIds.end(), id), m_FollowedIds.end());
    SelectionChangedSlot();
}

// show() and hide() both arrive here. The first showing also picks the starting class and the
// window's size; later showings keep what the user left.
void CAtomGroupsWidget::setVisible(bool visible)
{
    if (!visible) {
        QWidget::setVisible(false);
        return;
    }
    BuildControls();
    const bool first = !m_ShownOnce;
    if (first) {
        // setCurrentIndex does not send activated, so AtomGroupClassSlot does not run and the
        // table has to be filled by hand.
        m_ClassCombo->setCurrentIndex(FragmentClass);
        FillGroupTable();
    }
    QWidget::setVisible(true);
    if (first)
        resize(sizeHint());
    // Set only after the first resize, because resize(int, int) treats calls made before this
    // point differently.
    m_ShownOnce = true;
    m_Visible = true;
    UpdateActions();
    m_Table->setFocus();
}

// The width comes from the table instead of the layout. The 10 added pixels are the layout's left
// and right margins of 5 each, so a table hint of 800 gives 810. The table is tested because Qt
// may ask for the hint before it exists.
QSize CAtomGroupsWidget::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (m_Table)
        hint.setWidth(m_Table->sizeHint().width() + 10);
    return hint;
}

QSize CAtomGroupsWidget::minimumSizeHint() const
{
    return QWidget::minimumSizeHint();
}

// Until the first showing is done the width grows by 10, so 600 becomes 610; after that sizes are
// used as given. QWidget::resize is not virtual, so a call through a QWidget pointer skips this.
void CAtomGroupsWidget::resize(int w, int h)
{
    QWidget::resize(m_ShownOnce ? w : w + 10, h);
}

// The active class has to be dropped on the snapshot as well as on the live list, hence the call
// that covers both. With Persistent Visuals ticked it stays in force after closing. hide() sends
// no close event and so leaves the class alone.
void CAtomGroupsWidget::closeEvent(QCloseEvent* event)
{
    if (m_Molecule && !m_PersistentVisuals->isChecked())
        SetActiveClassOnBoth(QString());
    QWidget::closeEvent(event);
    m_Visible = false;
}

void CAtomGroupsWidget::OkaySlot()
{
    // Goes through close() and not hide(), so that closeEvent runs and deals with the active
    // class.
    close();
}

void CAtomGroupsWidget::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/atomgroupeditor"), true, true);
}

void CAtomGroupsWidget::MoleculeUpdatedSlot()
{
    if (!Ready())
        return;
    // An undo, a redo or a file read may bring other classes than the combo
    // box holds: the shown class stays by name, else by position.
    QStringList shown;
    for (int i = 0; i < m_ClassCombo->count(); ++i)
        shown.append(m_ClassCombo->itemText(i));
    // Compares names and order, so the combo box is rebuilt only when the classes really differ,
    // and an ordinary update leaves it untouched.
    if (shown != Atoms()->GetGroups().GetClassNames()) {
        // Name and position must be read before FillClassCombo replaces the entries. If B at
        // position 1 of A, B, C was renamed to D, the name is not found and position 1 selects D.
        // If neither fits, the choice made by FillClassCombo stands.
        const QString current = m_ClassCombo->currentText();
        const int position = m_ClassCombo->currentIndex();
        FillClassCombo();
        const int found = m_ClassCombo->findText(current);
        if (found >= 0)
            m_ClassCombo->setCurrentIndex(found);
        else if (position >= 0 && position < m_ClassCombo->count())
            m_ClassCombo->setCurrentIndex(position);
    }
    // Done even when the class names are unchanged, since the groups within a class may have
    // changed.
    FillGroupTable();
    UpdateActions();
}
