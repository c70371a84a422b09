// The PDB secondary-structure editor: its 16 columns and their toggles, the
// cell texts and items made from the bound molecule's chains, helices, sheet
// strands and turns, the index of item atoms and the settings that all
// secondary-structure editors of a run share. Edits and deletions are in
// pdbsseedits.cpp.

#include "dialogs/pdb/pdbsseditor.h"

#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "main/app/appregistry.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/widgets/action.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace {

// Turns the secondary-structure items of the bound molecule into table cells and keeps two
// choices, the shown columns and exclusive highlighting, in state common to the editors of a run.
// The constructor makes the columns, allocates that state, adds one toggle per column and then
// reads the settings, which needs the state to exist. A cell is filled by mapping its row to an
// item number, letting CellText read the PDB data and the item's first atom, and wrapping the
// result in a temporary table item. First atoms come from an index built on demand and dropped
// when the molecule changes. WriteSettings stores and frees the shared state, after which a new
// editor allocates and reads it again.
const char PDBSSESettingsGroup[] = "PDB Secondary Structure Editor";
const char PDBSSEHiliteKey[] = "Last Hilite Options";
const char PDBSSEColumnsKey[] = "Last Show Column";

// Null until the first editor is constructed and null again after WriteSettings, so the accessors
// below can return null.
std::unique_ptr<bool> s_PDBSSEExclusive;
std::unique_ptr<bool[]> s_PDBSSEColumns;
// Set once the stored settings were looked up. It keeps a second editor from overwriting choices
// made since the first one opened.
bool s_PDBSSESettingsRead = false;

// Texts, object name and slot of one column toggle, so that the constructor can create and connect
// them all in one loop.
struct PDBSSEColumnAction
{
    const char* text;
    const char* menuText;
    const char* name;
    // Connected to QAction::toggled. The slot takes no argument, so Qt drops the checked state and
    // the slot passes on a column number instead.
    void (CPDBSecondaryStructureEditor::*slot)();
};

using SSE = CPDBSecondaryStructureEditor;

// Entry k belongs to column k: the slot named here passes k, and the constructor looks up the menu
// items by column number. A column added in the middle must therefore move the entries, the slots'
// numbers and the cases of CellText together. An entry left out at the end would still compile,
// with null texts and a null slot.
const PDBSSEColumnAction PDBSSEColumnActions[CPDBSSEColumn::ColumnCount] = {
    { "Show Row Column", "&Row", "columnviewaction_row", &SSE::ColumnViewActionSlot_Row },
    { "Show Type Column", "&Type", "columnviewaction_type", &SSE::ColumnViewActionSlot_Type },
    { "Show SubType Column", "&SubType", "columnviewaction_subtype", &SSE::ColumnViewActionSlot_SubType },
    { "Show Highlight Column", "&Highlight", "columnviewaction_highlight", &SSE::ColumnViewActionSlot_Hilite },
    { "Show Secondary Structure Display Column", "Secondary Structure &Display", "columnviewaction_display",
      &SSE::ColumnViewActionSlot_Display },
    { "Show Tag Column", "T&ag", "columnviewaction_tag", &SSE::ColumnViewActionSlot_Tag },
    { "Show Number Column", "N&umber", "columnviewaction_number", &SSE::ColumnViewActionSlot_Number },
    { "Show ID Column", "&ID", "columnviewaction_id", &SSE::ColumnViewActionSlot_ID },
    { "Show Initial Residue ID Column", "I&nitial Residue ID", "columnviewaction_initresuniqueid",
      &SSE::ColumnViewActionSlot_InitResUniqueID },
    { "Show End Residue ID Column", "&End Residue ID", "columnviewaction_endresuniqueid",
      &SSE::ColumnViewActionSlot_EndResUniqueID },
    { "Show Length Column", "&Length", "columnviewaction_length", &SSE::ColumnViewActionSlot_Length },
    { "Show Connecting Atom Name (Current Strand) Column", "&Connecting Atom Name (Current Strand)",
      "columnviewaction_curstrandconnatomname", &SSE::ColumnViewActionSlot_CurStrandConnAtomName },
    { "Show Connecting Residue ID (Current Strand) Column", "C&onnecting Residue ID (Current Strand)",
      "columnviewaction_curstrandconnresuniqueid", &SSE::ColumnViewActionSlot_CurStrandConnResUniqueID },
    { "Show Connecting Atom Name (Previous Strand) Column", "Connecting Atom Name (&Previous Strand)",
      "columnviewaction_prevstrandconnatomname", &SSE::ColumnViewActionSlot_PrevStrandConnAtomName },
    { "Show Connecting Residue ID (Previous Strand) Column", "Connecting Residue ID (Pre&vious Strand)",
      "columnviewaction_prevstrandconnresuniqueid", &SSE::ColumnViewActionSlot_PrevStrandConnResUniqueID },
    { "Show Comment Column", "Co&mment", "columnviewaction_comment", &SSE::ColumnViewActionSlot_Comment },
};

// Atoms returns a reference, so its empty answer needs a vector that outlives the call.
const std::vector<CAtom*> PDBSSENoAtoms;

} // namespace

// ---- the index of item atoms ----

CPDBSSEAtomIndex::CPDBSSEAtomIndex(int itemCount, const CAtomList* list)
    : m_Atoms(size_t(std::max(itemCount, 0)) + 1)
{
    // The index has one slot more than there are items, so item n sits at position n and slot 0
    // stays empty. A negative count is raised to 0 before it becomes a size, and a null list
    // leaves every slot empty.
    const int count = list ? list->Count() : 0;
    for (int i = 0; i < count; ++i) {
        CAtom* atom = list->AtomAt(i);
        if (!atom->HasPDBData())
            continue;
        const CPDBAtomData& pdb = atom->GetPDBData();
        for (int k = 0; k < pdb.StructureItemCount(); ++k) {
            // The number comes from the atom, not from the PDB data's count, so its range is
            // tested before it is used as a position. Comparing with the last entry is enough to
            // find a repeat, because one atom is finished before the next begins: for an atom that
            // lists 3, 5, 3, the second 3 finds the atom at the end of slot 3.
            const int item = pdb.StructureItem(k);
            // An atom listed twice under one item is kept once.
            if (item >= 1 && item <= itemCount
                && (m_Atoms[size_t(item)].empty() || m_Atoms[size_t(item)].back() != atom))
                m_Atoms[size_t(item)].push_back(atom);
        }
    }
}

// With 4 items the vector holds 5 slots, so 1 to 4 are answered from it and 0, 5 or a negative
// number gives the empty vector. The reference is good for as long as this index lives, which ends
// when the editor rebuilds it.
const std::vector<CAtom*>& CPDBSSEAtomIndex::Atoms(int item) const
{
    return item >= 1 && size_t(item) < m_Atoms.size() ? m_Atoms[size_t(item)] : PDBSSENoAtoms;
}

// The first atom in list order, or null for an item without atoms. The Highlight and Display cells
// let this one atom speak for its whole item.
CAtom* CPDBSSEAtomIndex::FirstAtom(int item) const
{
    const std::vector<CAtom*>& atoms = Atoms(item);
    return atoms.empty() ? nullptr : atoms.front();
}

// ---- the editor ----

CPDBSecondaryStructureEditor::CPDBSecondaryStructureEditor(QWidget* parent, const char* name, bool topLevel)
    : CPDBTableEditor(parent, name, topLevel, QStringLiteral("PDB Secondary Structure Editor"))
{
    // Appended in number order, because m_Columns is later indexed directly by column number.
    for (int col = 0; col < CPDBSSEColumn::ColumnCount; ++col)
        m_Columns.append(CPDBSSEColumn(col));
    // ReadSettings writes through both shared pointers without testing them, so this has to come
    // first.
    AllocateSettings();
    for (const PDBSSEColumnAction& entry : PDBSSEColumnActions) {
        auto* action = new TAction(QLatin1String(entry.text), QLatin1String(entry.menuText), QKeySequence(), this,
                                   entry.name, true);
        connect(action, &QAction::toggled, this, entry.slot);
        AddColumnAction(action);
    }
    BuildLayout();
    MenuItem(ViewMenu(), CenterItem)->setText(QStringLiteral("&Center Hilighted Secondary Structures in View"));
    MenuItem(ViewMenu(), SelectHighlightedItem)
        ->setText(QStringLiteral("&Select Atoms of Hilighted Secondary Structures"));
    MenuItem(ViewMenu(), DeselectHighlightedItem)
        ->setText(QStringLiteral("&Deslect Atoms of Hilighted Secondary Structures"));
    // Built with every column checked but Display; the column view sets them.
    for (int col = 0; col < CPDBSSEColumn::ColumnCount; ++col)
        MenuItem(ColumnsMenu(), col)->setChecked(col != CPDBSSEColumn::DisplayColumn);
    TTable* table = Table();
    // The lambda leaves out the mouse position, which CellClickedSlot does not take. Naming this
    // as context ends the connection when the editor is destroyed.
    connect(table, &TTable::clicked, this,
            [this](int row, int col, int button, const QPoint&) { CellClickedSlot(row, col, button); });
    connect(table, &TTable::valueChanged, this, &CPDBSecondaryStructureEditor::ValueChangedSlot);
    connect(table, &TTable::cellUpdated, this, &CPDBSecondaryStructureEditor::CellUpdatedSlot);
    ReadSettings();
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

// Leaves the shared settings alone, since other editors may still be using them; WriteSettings is
// what frees them.
CPDBSecondaryStructureEditor::~CPDBSecondaryStructureEditor() = default;

// ---- settings shared by the secondary-structure editors of a run ----

void CPDBSecondaryStructureEditor::AllocateSettings()
{
    // Each value is made only when absent, so opening another editor keeps the current choices.
    if (!s_PDBSSEExclusive)
        s_PDBSSEExclusive.reset(new bool(false));
    // The trailing parentheses set all the flags to false. Without them the array would hold
    // indeterminate values whenever no usable column text is stored.
    if (!s_PDBSSEColumns)
        s_PDBSSEColumns.reset(new bool[CPDBSSEColumn::ColumnCount]());
}

const bool* CPDBSecondaryStructureEditor::SharedExclusiveHighlighting()
{
    return s_PDBSSEExclusive.get();
}

const bool* CPDBSecondaryStructureEditor::SharedColumns()
{
    return s_PDBSSEColumns.get();
}

// Hands out the shared array itself, not a copy: a write through it is seen by all editors
// although the method is const. The array stays owned here, must not be deleted by the caller and
// is gone after WriteSettings.
bool* CPDBSecondaryStructureEditor::SharedShownColumns() const
{
    return s_PDBSSEColumns.get();
}

// Works like SharedShownColumns, for the single exclusive highlighting flag.
bool* CPDBSecondaryStructureEditor::SharedExclusiveOption() const
{
    return s_PDBSSEExclusive.get();
}

void CPDBSecondaryStructureEditor::ReadSettings()
{
    // Only the first editor after a start or after WriteSettings reads the store. Later ones go
    // straight to ApplySharedSettings with the values already in memory.
    const bool first = !s_PDBSSESettingsRead;
    bool columnsRead = false;
    if (first) {
        CAppRegistry* store = GlobalAppRegistry();
        const QString group = QLatin1String(PDBSSESettingsGroup);
        // Exclusive highlighting is turned on by the stored text "1" and nothing else; a missing
        // key, an empty text or "0" turns it off.
        QString text;
        *s_PDBSSEExclusive = store->ReadGroupString(group, QLatin1String(PDBSSEHiliteKey), text)
                             && text.size() == 1 && text == QLatin1String("1");
        text.clear();
        // The text must have exactly one character per column, so one stored for another number of
        // columns is ignored as a whole instead of being applied to the wrong columns.
        if (store->ReadGroupString(group, QLatin1String(PDBSSEColumnsKey), text)
            && text.size() == CPDBSSEColumn::ColumnCount) {
            // Any character but '1' hides its column: "1110000000000000" shows columns 0, 1 and 2.
            for (int col = 0; col < CPDBSSEColumn::ColumnCount; ++col)
                s_PDBSSEColumns[col] = text.at(col) == QLatin1Char('1');
            // Tells ApplySharedSettings that the array holds stored flags and not just the zeros
            // of its allocation.
            columnsRead = true;
        }
        // Set even when nothing usable was stored, so that the lookup is not repeated by the next
        // editor.
        s_PDBSSESettingsRead = true;
    }
    ApplySharedSettings(first, columnsRead);
}

void CPDBSecondaryStructureEditor::WriteSettings()
{
    CAppRegistry* store = GlobalAppRegistry();
    const QString group = QLatin1String(PDBSSESettingsGroup);
    // Without an editor in this run there is nothing in memory to store, and the values stored
    // earlier stay as they are.
    if (s_PDBSSEExclusive) {
        store->WriteGroupString(group, QLatin1String(PDBSSEHiliteKey),
                                *s_PDBSSEExclusive ? QStringLiteral("1") : QStringLiteral("0"));
        s_PDBSSEExclusive.reset();
    }
    if (s_PDBSSEColumns) {
        QString text;
        // Writes the format that ReadSettings expects, column 0 first: with only Row and Highlight
        // shown, the text is "1001000000000000".
        for (int col = 0; col < CPDBSSEColumn::ColumnCount; ++col)
            text.append(QLatin1Char(s_PDBSSEColumns[col] ? '1' : '0'));
        store->WriteGroupString(group, QLatin1String(PDBSSEColumnsKey), text);
        s_PDBSSEColumns.reset();
    }
    // An editor made after this reads what was just stored, not freed state.
    s_PDBSSESettingsRead = false;
}

// ---- what the frame asks of the editor ----

int CPDBSecondaryStructureEditor::ItemCount() const
{
    // The molecule, its list and the PDB data may each be absent; the count is then 0 instead of
    // an error.
    const CMolecule* molecule = Molecule();
    const CAtomList* list = molecule ? molecule->GetAtomList() : nullptr;
    if (!list || !list->HasPDBData())
        return 0;
    return list->GetPDBData().SecondaryStructureCount();
}

int CPDBSecondaryStructureEditor::FrameColumnCount() const
{
    return CPDBSSEColumn::ColumnCount;
}

const CTableColumn* CPDBSecondaryStructureEditor::FrameColumn(int col) const
{
    // The pointer leads into m_Columns, which gets its entries in the constructor; appending to
    // the list later could leave such pointers dangling.
    return col >= 0 && col < m_Columns.size() ? &m_Columns[col] : nullptr;
}

CTableColumn* CPDBSecondaryStructureEditor::HighlightColumn()
{
    return &m_Columns[CPDBSSEColumn::HighlightColumn];
}

int CPDBSecondaryStructureEditor::HighlightColumnNumber() const
{
    return CPDBSSEColumn::HighlightColumn;
}

// Appends without clearing the vector, and passes on an item that the atom lists twice. A null
// atom or one without PDB data adds nothing.
void CPDBSecondaryStructureEditor::ItemsOfAtom(const CAtom* atom, std::vector<int>& items) const
{
    if (!atom || !atom->HasPDBData())
        return;
    const CPDBAtomData& pdb = atom->GetPDBData();
    for (int k = 0; k < pdb.StructureItemCount(); ++k)
        items.push_back(pdb.StructureItem(k));
}

// The reverse of ItemsOfAtom, answered from the index. It also appends, so a caller that collects
// several items gets an atom once for each of them it belongs to, as with a helix and the chain
// around it.
void CPDBSecondaryStructureEditor::AtomsOfItem(int item, std::vector<CAtom*>& atoms) const
{
    if (const CPDBSSEAtomIndex* index = ItemAtoms()) {
        const std::vector<CAtom*>& ofItem = index->Atoms(item);
        atoms.insert(atoms.end(), ofItem.begin(), ofItem.end());
    }
}

QString CPDBSecondaryStructureEditor::HelpPage() const
{
    return QStringLiteral("dialogs/pdbsecondarystructureeditor");
}

void CPDBSecondaryStructureEditor::AddEditItems(QMenu* editMenu, QMenu* deleteMenu)
{
    // The enum value stored in each action identifies it independently of its text, which can then
    // be reworded freely.
    QAction* selected = deleteMenu->addAction(QStringLiteral("&Selected Secondary Structures"));
    selected->setData(int(DeleteSelectedItem));
    connect(selected, &QAction::triggered, this, &CPDBSecondaryStructureEditor::DeleteSelectedSecondaryStructuresSlot);
    QAction* hydrogens = deleteMenu->addAction(QStringLiteral("Hydrogens of Selected Secondary Structures"));
    hydrogens->setData(int(DeleteHydrogensItem));
    connect(hydrogens, &QAction::triggered, this,
            &CPDBSecondaryStructureEditor::DeleteHydrogensOfSelectedSecondaryStructuresSlot);
    // No behaviour is defined for adding hydrogens to items: the item is kept hidden.
    QAction* add = editMenu->addAction(QStringLiteral("Add &Hydrogens to Selected Secondary Structures"));
    add->setData(int(AddHydrogensItem));
    add->setVisible(false);
    connect(add, &QAction::triggered, this, &CPDBSecondaryStructureEditor::AddHydrogensToSelectedSecondaryStructuresSlot);
}

void CPDBSecondaryStructureEditor::AddHydrogensToSelectedSecondaryStructuresSlot()
{
}

void CPDBSecondaryStructureEditor::ShowSecondaryStructureFilterWidgetSlot()
{
}

// Forgets the index along with the values it was built for. ItemAtoms cannot detect a change that
// keeps the list's address, atom count and item count, so such a change depends on this reset.
void CPDBSecondaryStructureEditor::MoleculeChanged()
{
    m_ItemAtoms.reset();
    m_IndexedList = nullptr;
    m_IndexedCount = -1;
    m_IndexedItems = -1;
}

// Builds the index on first use and keeps it in mutable members, because const methods such as
// CellText need it. The result may be replaced by any later call, so it should be fetched anew
// rather than stored.
const CPDBSSEAtomIndex* CPDBSecondaryStructureEditor::ItemAtoms() const
{
    const CMolecule* molecule = Molecule();
    const CAtomList* list = molecule ? molecule->GetAtomList() : nullptr;
    if (!list || !list->HasPDBData())
        return nullptr;
    const int items = list->GetPDBData().SecondaryStructureCount();
    // A list replaced or resized since the index was built is indexed anew,
    // so that no cell reads an atom that has left it.
    if (!m_ItemAtoms || m_IndexedList != list || m_IndexedCount != list->Count() || m_IndexedItems != items) {
        m_ItemAtoms = std::make_unique<CPDBSSEAtomIndex>(items, list);
        m_IndexedList = list;
        m_IndexedCount = list->Count();
        m_IndexedItems = items;
    }
    return m_ItemAtoms.get();
}

bool CPDBSecondaryStructureEditor::SortItems(int col, bool ascending, bool allRows)
{
    if (col < 0 || col >= m_Columns.size())
        return false;
    return m_Columns[col].Sort(ascending, allRows, this, &RowMapForSort());
}

// ---- cells ----

QString CPDBSecondaryStructureEditor::CellText(int item, int row, int col) const
{
    // Expects a molecule with PDB data and a valid item number. NeedTmpCellItemSlot ensures the
    // former by testing ItemAtoms, which is null if any of them is absent.
    const CPDBData& data = Molecule()->GetAtomList()->GetPDBData();
    const CAtom* first = ItemAtoms()->FirstAtom(item);
    switch (col) {
    case 0:
        // Row is the position in the table and Tag, in column 5, is the item number. If sorting
        // brings item 7 to the top, its row reads 1 and its tag still reads 7.
        return QString::number(row + 1);
    case 1:
        return data.SecondaryStructureKindName(item);
    case 2:
        return data.SecondaryStructureClassText(item);
    case 3:
        // Marks are kept per editor, hence the EditorID. An item without atoms, or whose first
        // atom has no marks, reads "No".
        return first && first->HasMarks() && first->GetMarks().IsHighlighted(EditorID()) ? QStringLiteral("Yes")
                                                                                           : QStringLiteral("No");
    case 4:
        // An atom without marks counts as displayed, so it reads "Show", as does display state 0.
        // An item without atoms reads "Hide".
        return first && (!first->HasMarks() || first->GetMarks().IsDisplayStateZero(EditorID()))
                   ? QStringLiteral("Show")
                   : QStringLiteral("Hide");
    case 5:
        return QString::number(item);
    case 6:
        return QString::number(data.SecondaryStructureSerial(item));
    case 7:
        return data.SecondaryStructureID(item);
    case 8:
        return data.SecondaryStructureStartLabel(item, false);
    case 9:
        return data.SecondaryStructureEndLabel(item, false);
    case 10:
        return QString::number(data.SecondaryStructureLength(item));
    case 11:
        return data.RegistrationAtom(item);
    case 12:
        return data.RegistrationResidueLabel(item, false);
    case 13:
        return data.RegistrationPreviousAtom(item);
    case 14:
        return data.RegistrationPreviousResidueLabel(item, false);
    case 15:
        return data.SecondaryStructureComment(item);
    default:
        return QString();
    }
}

// Serves two kinds of request. With a text pointer it delivers just the cell's string and makes no
// item; with null it gives the table a temporary item to draw or edit.
void CPDBSecondaryStructureEditor::NeedTmpCellItemSlot(int row, int col, bool forEditing, QString* text)
{
    TTable* table = Table();
    const int item = ItemOfRow(row);
    if (!table || row < 0 || row >= table->numRows() || col < 0 || col >= CPDBSSEColumn::ColumnCount || item == 0
        || !ItemAtoms()) {
        // A row without an item, a position outside the table or absent PDB data gives an empty
        // answer in whichever form was asked for, so nothing of an earlier cell is left.
        if (text)
            text->clear();
        else if (table)
            table->SetTmpItem(nullptr);
        return;
    }
    const QString cell = CellText(item, row, col);
    if (text) {
        *text = cell;
        return;
    }
    const CPDBSSEColumn& column = m_Columns[col];
    const TBaseTableItem::EditType editType = column.ItemEditType();
    TBaseTableItem* made = nullptr;
    // The item shows a coloured ball with the column's default text, while a text request for the
    // same cell has already returned "Yes" or "No" above.
    if (col == CPDBSSEColumn::HighlightColumn) {
        const bool on = cell == QLatin1String("Yes");
        const QPixmap ball = GlobalIconFactory()->findPixmap(
            -1, on ? QStringLiteral("ball-aqua_10") : QStringLiteral("ball-gray_10"), IconFactory::Plain);
        made = new TTableItem(table, editType, column.m_defaultText, ball);
    } else if (col == CPDBSSEColumn::DisplayColumn && forEditing && editType != TBaseTableItem::Never) {
        // The combo box is made just for editing; for drawing, the same cell gets the plain item
        // below.
        auto* combo = new TComboTableItem(table, column.m_choices, false);
        combo->setEditType(editType);
        // Takes choice 0 as "Show" and choice 1 as "Hide", so the column's m_choices must keep
        // these two in front and in this order.
        combo->setCurrentItem(cell == QLatin1String("Show") ? 0 : 1);
        combo->SyncText();
        made = combo;
    } else {
        made = new TTableItem(table, editType, cell);
    }
    table->SetTmpItem(made);
}

// ---- column toggles ----

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_Row()
{
    // QAction::toggled tells the new state but not which column it is for, so each column has a
    // slot of its own with a fixed number. The numbers follow PDBSSEColumnActions.
    ColumnActionToggled(0);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_Type()
{
    ColumnActionToggled(1);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_SubType()
{
    ColumnActionToggled(2);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_Hilite()
{
    ColumnActionToggled(3);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_Display()
{
    ColumnActionToggled(4);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_Tag()
{
    // Column 5 shows the item number itself; column 6, just below, shows the serial number held in
    // the PDB data.
    ColumnActionToggled(5);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_Number()
{
    ColumnActionToggled(6);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_ID()
{
    ColumnActionToggled(7);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_InitResUniqueID()
{
    ColumnActionToggled(8);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_EndResUniqueID()
{
    ColumnActionToggled(9);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_Length()
{
    ColumnActionToggled(10);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_CurStrandConnAtomName()
{
    // Columns 11 and 12 hold the connecting atom and residue of the current strand, 13 and 14
    // those of the previous strand, matching the registration cases of CellText.
    ColumnActionToggled(11);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_CurStrandConnResUniqueID()
{
    ColumnActionToggled(12);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_PrevStrandConnAtomName()
{
    ColumnActionToggled(13);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_PrevStrandConnResUniqueID()
{
    ColumnActionToggled(14);
}

void CPDBSecondaryStructureEditor::ColumnViewActionSlot_Comment()
{
    // The last column: 15 is one less than the column count.
    ColumnActionToggled(15);
}
