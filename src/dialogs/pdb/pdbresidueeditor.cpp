// The PDB residue editor: its 13 columns and their toggles, the cell texts
// and items made from the bound molecule's residues, the sort keys' index of
// residue atoms and the settings that all residue editors of a run share.

#include "dialogs/pdb/pdbeditors.h"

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
#include <memory>

namespace {

const char PDBResidueSettingsGroup[] = "PDB Residue Editor";
const char PDBResidueHiliteKey[] = "Last Hilite Options";
// The value holds one character per column in column order, '1' for a set flag: "1110000000000"
// sets columns 0 to 2. ReadSettings ignores a string of any other length, so changing the number
// of columns discards what was stored.
const char PDBResidueColumnsKey[] = "Last Show Column";

// Both pointers are null until the first editor allocates them and again after WriteSettings, so
// code that reads them through the Shared methods has to expect null.
std::unique_ptr<bool> s_PDBResidueExclusive;
std::unique_ptr<bool[]> s_PDBResidueColumns;
bool s_PDBResidueSettingsRead = false;

// What the constructor needs to build one column toggle. The slot is a member function pointer, so
// that all toggles can be connected in a single loop.
struct PDBResidueColumnAction
{
    const char* text;
    const char* menuText;
    const char* name;
    void (CPDBResidueEditor::*slot)();
};

// Entry i belongs to column i, and its slot passes the same i to ColumnActionToggled. The order
// has to match CPDBREColumn::ForColumn. The array has a fixed size, so a missing entry would
// compile and leave null pointers at the end.
const PDBResidueColumnAction PDBResidueColumnActions[CPDBREColumn::ColumnCount] = {
    { "Show Row Column", "&Row", "columnviewaction_row", &CPDBResidueEditor::ColumnViewActionSlot_Row },
    { "Show Highlight Column", "&Highlight", "columnviewaction_highlight",
      &CPDBResidueEditor::ColumnViewActionSlot_Hilite },
    { "Show Residue Display Column", "Residue &Display", "columnviewaction_display",
      &CPDBResidueEditor::ColumnViewActionSlot_Display },
    { "Show Tag Column", "&Tag", "columnviewaction_tag", &CPDBResidueEditor::ColumnViewActionSlot_Tag },
    { "Show ID Column", "&ID", "columnviewaction_uniqueid", &CPDBResidueEditor::ColumnViewActionSlot_UniqueID },
    { "Show Name Column", "&Name", "columnviewaction_name", &CPDBResidueEditor::ColumnViewActionSlot_Name },
    { "Show Number Column", "N&umber", "columnviewaction_number", &CPDBResidueEditor::ColumnViewActionSlot_Number },
    { "Show Insertion Code Column", "Insertion &Code", "columnviewaction_insertioncode",
      &CPDBResidueEditor::ColumnViewActionSlot_InsertionCode },
    { "Show Chain ID Column", "Chain I&D", "columnviewaction_chainid",
      &CPDBResidueEditor::ColumnViewActionSlot_ChainID },
    { "Show Type Column", "&Type", "columnviewaction_type", &CPDBResidueEditor::ColumnViewActionSlot_Type },
    { "Show Amino-Terminal Protonated Column", "&Amino-Terminal Protonated",
      "columnviewaction_aminoterminalprotonated", &CPDBResidueEditor::ColumnViewActionSlot_AminoTerminalProtonated },
    { "Show Carboxyl-Terminal Protonated Column", "Carbo&xyl-Terminal Protonated",
      "columnviewaction_carboxylterminalprotonated",
      &CPDBResidueEditor::ColumnViewActionSlot_CarboxylTerminalProtonated },
    { "Show Sidechain Protonated Column", "&Sidechain Protonated", "columnviewaction_sidechainprotonated",
      &CPDBResidueEditor::ColumnViewActionSlot_SidechainProtonated },
};

} // namespace

CPDBResidueEditor::CPDBResidueEditor(QWidget* parent, const char* name, bool topLevel)
    : CPDBTableEditor(parent, name, topLevel, QStringLiteral("PDB Residue Editor"))
{
    // The list index is the column number. HighlightColumn and CellText index this list without a
    // check, so it has to be complete before either is used.
    for (int col = 0; col < CPDBREColumn::ColumnCount; ++col)
        m_Columns.append(CPDBREColumn::ForColumn(col));
    // Has to come before ReadSettings, which writes through the shared pointers without testing
    // them.
    AllocateSettings();
    for (const PDBResidueColumnAction& entry : PDBResidueColumnActions) {
        auto* action = new TAction(QLatin1String(entry.text), QLatin1String(entry.menuText), QKeySequence(), this,
                                   entry.name, true);
        connect(action, &QAction::toggled, this, entry.slot);
        AddColumnAction(action);
    }
    BuildLayout();
    connect(Table(), &TTable::cellUpdated, this, &CPDBResidueEditor::CellUpdatedSlot);
    connect(Table(), &TTable::valueChanged, this, &CPDBResidueEditor::ValueChangedSlot);
    // The lambda drops the mouse position, which CellClickedSlot does not take.
    connect(Table(), &TTable::clicked, this,
            [this](int row, int col, int button, const QPoint&) { CellClickedSlot(row, col, button); });
    ReadSettings();
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

// The shared settings outlive the editor; WriteSettings is what stores and frees them.
CPDBResidueEditor::~CPDBResidueEditor() = default;

// ---- settings shared by the residue editors of a run ----

void CPDBResidueEditor::AllocateSettings()
{
    // Each block is made only when it is missing, so a second editor keeps the values the first
    // one is using. The trailing () on the array sets all column flags to false.
    if (!s_PDBResidueExclusive)
        s_PDBResidueExclusive.reset(new bool(false));
    if (!s_PDBResidueColumns)
        s_PDBResidueColumns.reset(new bool[CPDBREColumn::ColumnCount]());
}

const bool* CPDBResidueEditor::SharedExclusiveHighlighting()
{
    return s_PDBResidueExclusive.get();
}

const bool* CPDBResidueEditor::SharedColumns()
{
    return s_PDBResidueColumns.get();
}

// Returns a writable pointer from a const method because the flags belong to the whole run and not
// to this editor. A change made through it is seen by the other residue editors too.
bool* CPDBResidueEditor::SharedShownColumns() const
{
    return s_PDBResidueColumns.get();
}

bool* CPDBResidueEditor::SharedExclusiveOption() const
{
    return s_PDBResidueExclusive.get();
}

void CPDBResidueEditor::ReadSettings()
{
    // Only the first editor since the start or since the last WriteSettings reads the store; later
    // ones take over the shared values as they stand.
    const bool first = !s_PDBResidueSettingsRead;
    // Tells ApplySharedSettings whether the column flags came from the store. On a first read
    // without a usable string it stays false, and so do all the flags.
    bool columnsRead = false;
    if (first) {
        CAppRegistry* store = GlobalAppRegistry();
        const QString group = QLatin1String(PDBResidueSettingsGroup);
        // Exclusive highlighting is on only when the stored text is exactly "1"; a missing key or
        // any other text turns it off.
        QString text;
        *s_PDBResidueExclusive = store->ReadGroupString(group, QLatin1String(PDBResidueHiliteKey), text)
                                 && text.size() == 1 && text == QLatin1String("1");
        text.clear();
        if (store->ReadGroupString(group, QLatin1String(PDBResidueColumnsKey), text)
            && text.size() == CPDBREColumn::ColumnCount) {
            // Any character other than '1' counts as a cleared flag.
            for (int col = 0; col < CPDBREColumn::ColumnCount; ++col)
                s_PDBResidueColumns[col] = text.at(col) == QLatin1Char('1');
            columnsRead = true;
        }
        // Set even when nothing usable was stored, so that a later editor does not read the store
        // again and overwrite what was toggled during the run.
        s_PDBResidueSettingsRead = true;
    }
    ApplySharedSettings(first, columnsRead);
}

void CPDBResidueEditor::WriteSettings()
{
    // Each setting is written only while it is allocated and is freed right after, so a second
    // call in a row stores nothing. From here until the next editor is constructed the Shared
    // methods return null, also for editors that are still open.
    CAppRegistry* store = GlobalAppRegistry();
    const QString group = QLatin1String(PDBResidueSettingsGroup);
    if (s_PDBResidueExclusive) {
        store->WriteGroupString(group, QLatin1String(PDBResidueHiliteKey),
                                *s_PDBResidueExclusive ? QStringLiteral("1") : QStringLiteral("0"));
        s_PDBResidueExclusive.reset();
    }
    if (s_PDBResidueColumns) {
        QString text;
        for (int col = 0; col < CPDBREColumn::ColumnCount; ++col)
            text.append(QLatin1Char(s_PDBResidueColumns[col] ? '1' : '0'));
        store->WriteGroupString(group, QLatin1String(PDBResidueColumnsKey), text);
        s_PDBResidueColumns.reset();
    }
    // An editor made after this reads what was just stored, not freed state.
    s_PDBResidueSettingsRead = false;
}

// ---- what the frame asks of the editor ----

int CPDBResidueEditor::ItemCount() const
{
    // The items of this editor are residues numbered from 1 to this count; 0 stands for no
    // residue. A missing molecule, atom list or PDB data gives an empty table.
    const CMolecule* molecule = Molecule();
    const CAtomList* list = molecule ? molecule->GetAtomList() : nullptr;
    if (!list || !list->HasPDBData())
        return 0;
    return list->GetPDBData().ResidueCount();
}

int CPDBResidueEditor::FrameColumnCount() const
{
    return CPDBREColumn::ColumnCount;
}

const CTableColumn* CPDBResidueEditor::FrameColumn(int col) const
{
    // The pointer refers to an element of m_Columns and stays the editor's property; callers must
    // not delete it.
    return col >= 0 && col < m_Columns.size() ? &m_Columns[col] : nullptr;
}

CTableColumn* CPDBResidueEditor::HighlightColumn()
{
    // The 1 here, in HighlightColumnNumber, in the toggle table and in the cell code all mean the
    // same column and have to change together.
    return &m_Columns[1];
}

int CPDBResidueEditor::HighlightColumnNumber() const
{
    return 1;
}

void CPDBResidueEditor::ApplyExclusiveHighlighting()
{
    // Walks the atoms in list order and keeps the residue of the first highlighted one. With
    // highlighted atoms in residues 4, 4 and 7, residue 4 stays and the atom of 7 loses this
    // editor's flags. Needs a bound molecule; a missing atom list counts as empty.
    CAtomList* list = Molecule()->GetAtomList();
    const int count = list ? list->Count() : 0;
    const BRUtil_UniqueID& id = EditorID();
    bool met = false;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        CAtom* atom = list->AtomAt(i);
        // Atoms without flags for this editor's ID are skipped, so marks set under other IDs stay
        // untouched.
        if (!atom->HasMarks() || !atom->GetMarks().HasFlags(id))
            continue;
        // Atoms without PDB data count together as residue 0.
        const int residue = atom->HasPDBData() ? atom->GetPDBData().m_ResidueIndex : 0;
        // Once a residue is kept, a flagged atom of any other residue is cleared even if it is not
        // highlighted itself. Flagged atoms met before the first highlighted one keep their flags.
        if (met && residue != kept) {
            // The marks are changed in a copy and handed back through SetMarks, not edited in
            // place.
            CAtomMarkMap marks = atom->GetMarks();
            marks.ClearFlags(id);
            atom->SetMarks(marks);
            continue;
        }
        if (atom->GetMarks().IsHighlighted(id)) {
            met = true;
            kept = residue;
        }
    }
}

void CPDBResidueEditor::ItemsOfAtom(const CAtom* atom, std::vector<int>& items) const
{
    // Residue index 0 means that the atom belongs to no residue. The result is appended, so what
    // the vector already holds is kept.
    if (atom && atom->HasPDBData() && atom->GetPDBData().m_ResidueIndex != 0)
        items.push_back(atom->GetPDBData().m_ResidueIndex);
}

void CPDBResidueEditor::AtomsOfItem(int item, std::vector<CAtom*>& atoms) const
{
    // Appends as well; without PDB data there is no index and the vector stays as it was.
    if (const CPDBResidueAtomIndex* index = ResidueAtoms()) {
        const std::vector<CAtom*>& ofResidue = index->Atoms(item);
        atoms.insert(atoms.end(), ofResidue.begin(), ofResidue.end());
    }
}

QString CPDBResidueEditor::HelpPage() const
{
    return QStringLiteral("dialogs/pdbresidueeditor");
}

void CPDBResidueEditor::AddEditItems(QMenu* editMenu, QMenu* deleteMenu)
{
    QAction* selected = deleteMenu->addAction(QStringLiteral("&Selected Residues"));
    selected->setData(int(DeleteSelectedItem));
    connect(selected, &QAction::triggered, this, &CPDBResidueEditor::DeleteSelectedResiduesSlot);
    QAction* hydrogens = deleteMenu->addAction(QStringLiteral("Hydrogens of Selected Residues"));
    hydrogens->setData(int(DeleteHydrogensItem));
    connect(hydrogens, &QAction::triggered, this, &CPDBResidueEditor::DeleteHydrogensOfSelectedResiduesSlot);
    // No behaviour is defined for adding hydrogens to residues: the item is kept hidden.
    QAction* add = editMenu->addAction(QStringLiteral("Add &Hydrogens to Selected Residues"));
    add->setData(int(AddHydrogensItem));
    add->setVisible(false);
    connect(add, &QAction::triggered, this, &CPDBResidueEditor::AddHydrogensToSelectedResiduesSlot);
}

void CPDBResidueEditor::AddHydrogensToSelectedResiduesSlot()
{
}

void CPDBResidueEditor::MoleculeChanged()
{
    // ResidueAtoms compares only the list's address and atom count, so a change that keeps both,
    // such as an atom moved to another residue, is noticed only through this reset. The index is
    // rebuilt at the next request.
    m_ResidueAtoms.reset();
    m_IndexedList = nullptr;
    m_IndexedCount = -1;
}

const CPDBResidueAtomIndex* CPDBResidueEditor::ResidueAtoms() const
{
    // Builds the index on first use and keeps it for later calls. The returned pointer is good
    // only until the next rebuild or MoleculeChanged, so callers fetch it anew and do not store
    // it.
    const CMolecule* molecule = Molecule();
    const CAtomList* list = molecule ? molecule->GetAtomList() : nullptr;
    if (!list || !list->HasPDBData())
        return nullptr;
    // A list replaced or resized since the index was built is indexed anew,
    // so that no cell reads an atom that has left it.
    if (!m_ResidueAtoms || m_IndexedList != list || m_IndexedCount != list->Count()) {
        m_ResidueAtoms = std::make_unique<CPDBResidueAtomIndex>(list->GetPDBData(), list);
        // List and count are recorded together with the index they describe; otherwise the test
        // above would rebuild it on every call or miss a change.
        m_IndexedList = list;
        m_IndexedCount = list->Count();
    }
    return m_ResidueAtoms.get();
}

bool CPDBResidueEditor::SortItems(int col, bool ascending, bool allRows)
{
    if (col < 0 || col >= m_Columns.size())
        return false;
    // The column does the sorting and writes the new residue order straight into the row map it is
    // given.
    return m_Columns[col].Sort(ascending, allRows, this, RowMapForSort());
}

// ---- cells ----

QString CPDBResidueEditor::CellText(int residue, int row, int col) const
{
    // Needs a molecule with PDB data, a residue from 1 up and a valid column; NeedTmpCellItemSlot
    // checks these before it calls.
    const CAtomList* list = Molecule()->GetAtomList();
    const CPDBData& data = list->GetPDBData();
    const CPDBResidueAtomIndex* index = ResidueAtoms();
    const std::vector<CAtom*>& atoms = index->Atoms(residue);
    // The first atom speaks for the whole residue in the Highlight and Display columns. A residue
    // without atoms reads "No" and "Hide".
    const CAtom* first = atoms.empty() ? nullptr : atoms.front();
    // The PDB data counts residues from 0 and the atom index from 1: residue 5 is Atoms(5) but
    // ResidueName(4).
    const int i = residue - 1;
    const CPDBREColumn& column = m_Columns[col];
    switch (col) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return first && first->HasMarks() && first->GetMarks().IsHighlighted(EditorID()) ? QStringLiteral("Yes")
                                                                                           : QStringLiteral("No");
    case 2:
        // An atom without marks gives "Show", as does one whose display state is zero for this
        // editor; any other state gives "Hide".
        return !first || (first->HasMarks() && !first->GetMarks().IsDisplayStateZero(EditorID()))
                   ? QStringLiteral("Hide")
                   : QStringLiteral("Show");
    case 3:
        return QString::number(residue);
    case 4:
        return data.ResidueLabel(i, false);
    case 5:
        return data.ResidueName(i);
    case 6:
        return QString::number(data.ResidueNumber(i));
    case 7:
        return data.ResidueInsertionCodeText(i);
    case 8:
        return data.ResidueChainIDText(i);
    case 9:
        // A kind outside the list of choices gives an empty text, because value() checks the
        // range.
        return column.m_choices.value(data.ResidueKind(i));
    case 10:
    case 11:
        // Subtracting 9 turns columns 10 and 11 into sites 1 and 2 of ProtonationState; column 12
        // asks for site 3.
        return column.m_choices.value(data.ProtonationState(*index, col - 9, i));
    case 12: {
        // For histidine the states from 3 up are found in the second list, shifted by 2: state 3
        // is its entry 1 and state 4 its entry 2. States below 2 show entry 0. Other residues use
        // the state itself as the index.
        const int state = data.ProtonationState(*index, 3, i);
        if (data.IsHistidine(i))
            return column.m_secondList.value(state >= 2 ? state - 2 : 0);
        return column.m_choices.value(state);
    }
    default:
        return QString();
    }
}

void CPDBResidueEditor::NeedTmpCellItemSlot(int row, int col, bool forEditing, QString* text)
{
    // Answers in one of two ways: with a text pointer it fills in only the text and creates no
    // item, without one it builds an item and hands it to the table.
    TTable* table = Table();
    const int residue = ItemOfRow(row);
    // These tests guard CellText, which checks nothing itself. A cell that fails them gets an
    // empty text or no item, so nothing is left over from the cell asked for before.
    if (!table || row < 0 || row >= table->numRows() || col < 0 || col >= CPDBREColumn::ColumnCount
        || residue == 0 || !ResidueAtoms()) {
        if (text)
            text->clear();
        else if (table)
            table->SetTmpItem(nullptr);
        return;
    }
    const QString cell = CellText(residue, row, col);
    if (text) {
        *text = cell;
        return;
    }
    const CPDBREColumn& column = m_Columns[col];
    TBaseTableItem::EditType editType = column.ItemEditType();
    TBaseTableItem* item = nullptr;
    // The drop-down's choices and current entry; none for a cell that is
    // not edited in one.
    QStringList choices;
    int current = -1;
    if (col == 2) {
        choices = column.m_choices;
        // Relies on the column's choices being in the order Show, Hide, and on CellText using
        // exactly these words.
        current = cell == QLatin1String("Hide") ? 1 : 0;
    } else if (col >= 10) {
        const CPDBData& data = Molecule()->GetAtomList()->GetPDBData();
        const int state = data.ProtonationState(*ResidueAtoms(), col - 9, residue - 1);
        const bool two = col == 12 && data.IsHistidine(residue - 1);
        if (state == 0) {
            // Not applicable: nothing to choose.
            editType = TBaseTableItem::Never;
        } else {
            // Entry 0 belongs to state 0 and is not offered, so the remaining entries move down by
            // one: state 2 selects entry 1. In the second list, where states are already shifted
            // by 2, state 3 selects entry 0.
            choices = (two ? column.m_secondList : column.m_choices).mid(1);
            current = two ? state - 3 : state - 1;
        }
    }
    // The drop-down is built only for editing; painting the same cell takes the plain item below.
    // A state of 0 left the choices empty, so such a cell never gets one.
    if (forEditing && !choices.isEmpty() && column.m_editable && editType == TBaseTableItem::WhenCurrent) {
        auto* combo = new TComboTableItem(table, choices, false);
        // A histidine state of 1 or 2 gives -2 or -1 here, which is raised to the first choice.
        combo->setCurrentItem(std::max(current, 0));
        combo->SyncText();
        item = combo;
    } else if (col == 1) {
        // The highlight state appears only as the colour of the ball; the item's text is the
        // column's default and not "Yes" or "No".
        const bool on = cell == QLatin1String("Yes");
        const QPixmap ball = GlobalIconFactory()->findPixmap(
            -1, on ? QStringLiteral("ball-aqua_10") : QStringLiteral("ball-gray_10"), IconFactory::Plain);
        item = new TTableItem(table, editType, column.m_defaultText, ball);
    } else {
        item = new TTableItem(table, editType, cell);
    }
    table->SetTmpItem(item);
}

// ---- column toggles ----

void CPDBResidueEditor::ColumnViewActionSlot_Row()
{
    // The toggled signal does not say which column it is for, so each column has a slot of its own
    // that supplies the number. The signal's checked state is dropped, as these slots take no
    // argument.
    ColumnActionToggled(0);
}

void CPDBResidueEditor::ColumnViewActionSlot_Hilite()
{
    ColumnActionToggled(1);
}

void CPDBResidueEditor::ColumnViewActionSlot_Display()
{
    ColumnActionToggled(2);
}

void CPDBResidueEditor::ColumnViewActionSlot_Tag()
{
    ColumnActionToggled(3);
}

void CPDBResidueEditor::ColumnViewActionSlot_UniqueID()
{
    ColumnActionToggled(4);
}

void CPDBResidueEditor::ColumnViewActionSlot_Name()
{
    ColumnActionToggled(5);
}

void CPDBResidueEditor::ColumnViewActionSlot_Number()
{
    ColumnActionToggled(6);
}

void CPDBResidueEditor::ColumnViewActionSlot_InsertionCode()
{
    ColumnActionToggled(7);
}

void CPDBResidueEditor::ColumnViewActionSlot_ChainID()
{
    ColumnActionToggled(8);
}

void CPDBResidueEditor::ColumnViewActionSlot_Type()
{
    ColumnActionToggled(9);
}

void CPDBResidueEditor::ColumnViewActionSlot_AminoTerminalProtonated()
{
    // Columns 10 to 12 are the ones whose cells come from ProtonationState; moving them also means
    // changing the col - 9 arithmetic in the cell code.
    ColumnActionToggled(10);
}

void CPDBResidueEditor::ColumnViewActionSlot_CarboxylTerminalProtonated()
{
    ColumnActionToggled(11);
}

void CPDBResidueEditor::ColumnViewActionSlot_SidechainProtonated()
{
    // The last column, ColumnCount - 1. A further column needs a higher count, a toggle entry, a
    // slot like this one and a case in CellText.
    ColumnActionToggled(12);
}
