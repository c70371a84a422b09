/*
 * Describes the columns of the secondary-structure table and does the work behind them: ApplyEdit
 * sets highlight and display marks on the atoms of structure items, and Sort reorders the items
 * shown. Both depend on the caller's row map, which gives the item number for each table row and
 * must be as long as the table. ApplyEdit reads the map and changes atom marks; Sort reads the
 * atoms and PDB data and rewrites the map. Neither redraws the table or the views, so that is left
 * to the caller.
 */
#include "dialogs/pdb/pdbssecolumn.h"

#include "dialogs/pdb/pdbsseditor.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbdata.h"

#include <QByteArray>
#include <algorithm>

namespace {

// The sort key of one item: text keys compare byte by byte, number keys as
// numbers; ties go to the lower item number in both directions.
struct PDBSSEColumnSortKey
{
    // A column fills either text or number; the other keeps its default in every key, compares
    // equal and has no effect on the order.
    QByteArray text;
    int number = 0;
    int item = 0;
};

} // namespace

CPDBSSEColumn::CPDBSSEColumn()
{
    SetWidthSampleByType();
    m_ChangesMolecule = 0;
}

CPDBSSEColumn::CPDBSSEColumn(unsigned dataType, bool emptyAllowed, bool editable, int columnId,
                             const QString& title, bool readOnly, int editKind, bool multiRowEdit,
                             int changesMolecule)
    : CTableColumn(dataType, emptyAllowed, editable, columnId, title, readOnly, editKind, multiRowEdit)
    , m_ChangesMolecule(changesMolecule)
{
    // The sample depends on the data type, so it is set once the base class has received that
    // type.
    SetWidthSampleByType();
}

CPDBSSEColumn::CPDBSSEColumn(const CPDBSSEColumn& other)
    : CTableColumn(other), m_ChangesMolecule(other.m_ChangesMolecule)
{
}

// Starts from the default descriptor, so a number outside the range can simply return and leave a
// usable column.
CPDBSSEColumn::CPDBSSEColumn(int col) : CPDBSSEColumn()
{
    // The position is the column number, which Sort and the switch below use too; the order must
    // not change on its own.
    static const char* const titles[ColumnCount] = {
        "Row", "Type", "Subtype", "Highlight", "Display", "Tag", "Number", "ID", "Init Residue ID",
        "End Residue ID", "Length", "Cur Conn Atom", "Cur Conn Res", "Prev Conn Atom", "Prev Conn Res", "Comment"
    };
    if (col < 0 || col >= ColumnCount)
        return;
    const QString title = QLatin1String(titles[col]);
    // Each case assigns a complete temporary descriptor, so settings beyond the constructor's
    // arguments, such as the choices of column 4, have to follow the assignment.
    switch (col) {
    case 0:
        *this = CPDBSSEColumn(6, false, true, col, title, true, 1, false, 0);
        break;
    case 3:
        *this = CPDBSSEColumn(1, true, true, col, title, true, 5, true, 0);
        break;
    // Display is the one column built with readOnly false, and it is edited through its list of
    // choices.
    case 4:
        *this = CPDBSSEColumn(15, false, true, col, title, false, 3, true, 1);
        m_choices = QStringList{ QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("Hide Others") };
        break;
    case 5:
        *this = CPDBSSEColumn(6, false, true, col, title, true, 1, false, 1);
        break;
    case 6:
        *this = CPDBSSEColumn(9, false, true, col, title, true, 1, false, 1);
        break;
    case 10:
        *this = CPDBSSEColumn(9, true, true, col, title, true, 1, false, 1);
        break;
    default: // 1, 2, 7 .. 9, 11 .. 15
        *this = CPDBSSEColumn(14, true, true, col, title, true, 1, false, 1);
        break;
    }
    // These columns replace the sample chosen by type with a longer text of their own. This comes
    // after the switch, whose assignments supply a new descriptor.
    if (col == 1)
        m_widthSample = QStringLiteral("  Sheet Strand  ");
    else if (col == 2)
        m_widthSample = QStringLiteral("  AntiParallel  ");
    else if (col == 15)
        m_widthSample = QStringLiteral("0123456789012345678901234567890123456789");
}

CPDBSSEColumn::~CPDBSSEColumn() = default;

CPDBSSEColumn& CPDBSSEColumn::operator=(const CPDBSSEColumn& other)
{
    // Goes through the virtual AssignColumn, so a derived class that overrides it is served by
    // this operator too. Inside the constructor above, the call still resolves to this class.
    AssignColumn(other);
    return *this;
}

void CPDBSSEColumn::SetDefaults()
{
    CTableColumn::SetDefaults();
    m_ChangesMolecule = 0;
}

void CPDBSSEColumn::CopyColumn(const CPDBSSEColumn& other)
{
    Copy(other);
    m_ChangesMolecule = other.m_ChangesMolecule;
}

void CPDBSSEColumn::AssignColumn(const CPDBSSEColumn& other)
{
    if (this != &other) {
        CTableColumn::operator=(other);
        m_ChangesMolecule = other.m_ChangesMolecule;
    }
}

bool CPDBSSEColumn::EqualColumn(const CPDBSSEColumn& other) const
{
    return CTableColumn::operator==(other) && m_ChangesMolecule == other.m_ChangesMolecule;
}

bool CPDBSSEColumn::NotEqualColumn(const CPDBSSEColumn& other) const
{
    // Defined through EqualColumn, so an override of that method keeps the two answers opposite.
    return !EqualColumn(other);
}

int CPDBSSEColumn::ApplyEdit(int item, const QVariant& value, bool allRows, CPDBSecondaryStructureEditor* editor,
                             std::vector<int>* rowMap, const QVariant& option, const QVariant&,
                             const QVariant&) const
{
    // The map and the table must have equal length because the loop below uses one row number for
    // both. Column 0, item 0 and an invalid value change nothing.
    if (!editor || !editor->Table() || !editor->Molecule() || m_columnId == 0 || !rowMap
        || int(rowMap->size()) != editor->Table()->numRows() || item == 0 || !value.isValid())
        return 0;
    CAtomList* list = editor->Molecule()->GetAtomList();
    const CPDBSSEAtomIndex* index = editor->ItemAtoms();
    if (!list || !index)
        return 0;
    TTable* table = editor->Table();
    // The items are all named before the first mark changes.
    std::vector<int> items{ item };
    if (m_multiRowEdit) {
        for (int row = 0; row < int(rowMap->size()); ++row) {
            const int other = (*rowMap)[size_t(row)];
            if (other != 0 && other != item && (allRows || table->IsVisibleRowSelected(row)))
                items.push_back(other);
        }
    }
    const int count = int(items.size());
    const BRUtil_UniqueID& id = editor->EditorID();
    // Marks are changed on a copy and set back as a whole, which leaves the atom's marks for other
    // editors' ids as they were.
    auto mark = [](CAtom* atom, auto change) {
        CAtomMarkMap marks = atom->GetMarks();
        change(marks);
        atom->SetMarks(marks);
    };

    switch (m_columnId) {
    case HighlightColumn: {
        // The types must match exactly, with no conversion: an int 1 is refused, and so is a
        // missing option even if exclusive highlighting is not wanted.
        if (value.type() != QVariant::Bool || option.type() != QVariant::Bool)
            return 0;
        const bool on = value.toBool();
        const bool exclusive = option.toBool();
        // Clearing must precede the loop, or it would wipe the marks just set.
        if (exclusive)
            list->ClearMarkFlags(id);
        for (int n : items) {
            const std::vector<CAtom*>& atoms = index->Atoms(n);
            // An item without atoms is passed over before the break below, so it does not use up
            // the single exclusive highlight.
            if (atoms.empty())
                continue;
            for (CAtom* atom : atoms)
                mark(atom, [on, &id](CAtomMarkMap& marks) { marks.SetHighlighted(on, id); });
            if (exclusive)
                break;
        }
        // Counts the items named, not those marked: with three items and exclusive on, the result
        // is 3 although one was highlighted.
        return count;
    }
    case DisplayColumn: {
        if (value.type() != QVariant::Int)
            return 0;
        const int state = value.toInt();
        for (int n : items) {
            for (CAtom* atom : index->Atoms(n))
                mark(atom, [state, &id](CAtomMarkMap& marks) { marks.SetDisplayState(state, id); });
        }
        return count;
    }
    default:
        return count;
    }
}

bool CPDBSSEColumn::Sort(bool ascending, bool allRows, CPDBSecondaryStructureEditor* editor,
                         std::vector<int>* rowMap) const
{
    // Column 0 is refused, as it has no sort key.
    if (!editor || !editor->Molecule() || !rowMap || m_columnId <= 0 || m_columnId >= ColumnCount)
        return false;
    const CAtomList* list = editor->Molecule()->GetAtomList();
    TTable* table = editor->Table();
    if (!list || !list->HasPDBData() || !table || int(rowMap->size()) != table->numRows())
        return false;
    const CPDBData& data = list->GetPDBData();
    const CPDBSSEAtomIndex* index = editor->ItemAtoms();
    if (!index)
        return false;

    // The row positions taking part, in ascending order. Their items are exchanged among these
    // positions and the rest of the map is not touched.
    std::vector<int> rows;
    for (int row = 0; row < int(rowMap->size()); ++row) {
        if (allRows || table->IsVisibleRowSelected(row))
            rows.push_back(row);
    }
    if (rows.size() < 2)
        return false;
    std::vector<int>& map = *rowMap;
    const BRUtil_UniqueID& id = editor->EditorID();

    // Highlight and Display: two groups, each in its old order.
    if (m_columnId == HighlightColumn || m_columnId == DisplayColumn) {
        std::vector<int> first, second;
        for (int row : rows) {
            const int item = map[size_t(row)];
            const CAtom* atom = index->FirstAtom(item);
            // An item without atoms, or whose first atom has no marks, counts as lacking the
            // property.
            bool flag = false;
            if (atom && atom->HasMarks())
                flag = m_columnId == HighlightColumn ? atom->GetMarks().IsMarkShown(id)
                                                     : atom->GetMarks().DisplayState(id) == 1;
            // Ascending puts the items without the property first.
            (flag == ascending ? second : first).push_back(item);
        }
        // Reports a possible change, not a proven one: if the second group has items, the result
        // is true even when they were already in place.
        const bool changed = !second.empty();
        first.insert(first.end(), second.begin(), second.end());
        for (size_t i = 0; i < rows.size(); ++i)
            map[size_t(rows[i])] = first[i];
        return changed;
    }

    // Each key taken once; key then item number is a total order, so one sort
    // gives the rows an exchange of every out-of-order pair would.
    std::vector<PDBSSEColumnSortKey> keys;
    keys.reserve(rows.size());
    for (int row : rows) {
        PDBSSEColumnSortKey key;
        const int n = map[size_t(row)];
        key.item = n;
        // Text keys compare as bytes, so in column 7 an ID "10" comes before "2"; columns 5, 6 and
        // 10 use numbers and put 2 first.
        switch (m_columnId) {
        case 1:
            key.text = data.SecondaryStructureKindName(n).toLatin1();
            break;
        case 2:
            key.text = data.SecondaryStructureClassText(n).toLatin1();
            break;
        case 5:
            key.number = n;
            break;
        case 6:
            key.number = data.SecondaryStructureSerial(n);
            break;
        case 7:
            key.text = data.SecondaryStructureID(n).toLatin1();
            break;
        case 8:
            key.text = data.SecondaryStructureStartLabel(n, true).toLatin1();
            break;
        case 9:
            key.text = data.SecondaryStructureEndLabel(n, true).toLatin1();
            break;
        case 10:
            key.number = data.SecondaryStructureLength(n);
            break;
        case 11:
            key.text = data.RegistrationAtom(n).toLatin1();
            break;
        case 12:
            key.text = data.RegistrationResidueLabel(n, true).toLatin1();
            break;
        case 13:
            key.text = data.RegistrationPreviousAtom(n).toLatin1();
            break;
        case 14:
            key.text = data.RegistrationPreviousResidueLabel(n, true).toLatin1();
            break;
        default: // 15
            key.text = data.SecondaryStructureComment(n).toLatin1();
            break;
        }
        keys.push_back(std::move(key));
    }
    auto before = [ascending](const PDBSSEColumnSortKey& a, const PDBSSEColumnSortKey& b) {
        const int byText = a.text == b.text ? 0 : (a.text < b.text ? -1 : 1);
        const int byKey = byText != 0 ? byText : (a.number == b.number ? 0 : (a.number < b.number ? -1 : 1));
        // The direction reverses the key alone. Items 1, 2, 3 with keys 5, 5, 3 become 3, 1, 2
        // ascending and 1, 2, 3 descending, with 1 before 2 both times.
        if (byKey != 0)
            return ascending ? byKey < 0 : byKey > 0;
        return a.item < b.item;
    };
    std::sort(keys.begin(), keys.end(), before);
    bool changed = false;
    // The sorted items go back into the same positions: if rows 2 and 5 were chosen, the first
    // goes to row 2 and the second to row 5. Here changed is exact, set when an entry really
    // differs.
    for (size_t i = 0; i < rows.size(); ++i) {
        int& entry = map[size_t(rows[i])];
        if (entry != keys[i].item) {
            entry = keys[i].item;
            changed = true;
        }
    }
    return changed;
}
