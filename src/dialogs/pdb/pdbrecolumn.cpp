/*
 * Defines the columns of the residue table and carries out sorting and editing for them. ForColumn
 * builds a column by number, and that number later selects the branch in Sort and ApplyEdit, so
 * the three must agree on it. Sort reorders the caller's row map, which holds a one-based residue
 * index per table row, and leaves the molecule alone. ApplyEdit reads the same map to find further
 * selected rows and writes to the atoms' marks or the PDB data. Both refuse to work when the map
 * and the table differ in row count.
 */
#include "dialogs/pdb/pdbrecolumn.h"

#include "dialogs/pdb/pdbeditors.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbdata.h"

#include <QByteArray>
#include <QPointer>
#include <algorithm>

namespace {

// The sort key of one residue: text keys compare byte by byte, number keys
// as numbers; ties go to the lower residue index in both directions.
struct PDBREColumnSortKey
{
    QByteArray text;
    // Columns without a text key leave text empty, so their texts tie and this number decides.
    int number = 0;
    // One-based, as in the row map; it is both the tie-breaker and the value written back after
    // sorting.
    int residue = 0;
};

} // namespace

CPDBREColumn::CPDBREColumn()
{
    SetWidthSampleByType();
    m_ChangesMolecule = 0;
}

CPDBREColumn::CPDBREColumn(unsigned dataType, bool emptyAllowed, bool editable, int columnId, const QString& title,
                           bool readOnly, int editKind, bool multiRowEdit, int changesMolecule)
    : CTableColumn(dataType, emptyAllowed, editable, columnId, title, readOnly, editKind, multiRowEdit)
    , m_ChangesMolecule(changesMolecule)
{
    // Runs after the base constructor has taken the data type, on which the sample depends.
    SetWidthSampleByType();
}

CPDBREColumn::CPDBREColumn(const CPDBREColumn& other) : CTableColumn(other), m_ChangesMolecule(other.m_ChangesMolecule)
{
}

CPDBREColumn::~CPDBREColumn() = default;

// Goes through AssignColumn, which makes self-assignment harmless and carries m_ChangesMolecule
// along with the base part.
CPDBREColumn& CPDBREColumn::operator=(const CPDBREColumn& other)
{
    AssignColumn(other);
    return *this;
}

// Returns the column by value; a number outside 0 to ColumnCount - 1 gives a default-constructed
// column instead of an error.
CPDBREColumn CPDBREColumn::ForColumn(int col)
{
    // Indexed by column number, so the order of the titles must follow the case labels below.
    const QString title[ColumnCount] = {
        QStringLiteral("Row"), QStringLiteral("Highlight"), QStringLiteral("Display"), QStringLiteral("Tag"),
        QStringLiteral("Residue ID"), QStringLiteral("Residue Name"), QStringLiteral("Residue #"),
        QStringLiteral("Insertion Code"), QStringLiteral("Chain ID"), QStringLiteral("Residue Type"),
        QStringLiteral("NT Protonated"), QStringLiteral("CT Protonated"), QStringLiteral("R Protonated")
    };
    if (col < 0 || col >= ColumnCount)
        return CPDBREColumn();
    CPDBREColumn column;
    switch (col) {
    case 0:
        column = CPDBREColumn(6, false, true, col, title[col], true, 1, false, 0);
        break;
    case 1:
        column = CPDBREColumn(1, true, true, col, title[col], true, 5, true, 0);
        break;
    case 2:
        column = CPDBREColumn(15, false, true, col, title[col], false, 3, true, 1);
        column.m_choices = QStringList{ QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("Hide Others") };
        column.m_widthSample = QStringLiteral("  Hide Others  ");
        break;
    case 3:
        column = CPDBREColumn(6, false, true, col, title[col], true, 1, false, 1);
        break;
    case 10:
    case 11:
    case 12:
        column = CPDBREColumn(15, false, true, col, title[col], false, 3, true, 1);
        column.m_choices = QStringList{ QString(), QStringLiteral("No"), QStringLiteral("Yes") };
        // Only the R column has a second list. Its filled entries stand at positions 1 to 3, the
        // same range ApplyEdit accepts when option2 is true.
        if (col == 12)
            column.m_secondList = QStringList{ QString(), QStringLiteral("No/Yes"), QStringLiteral("Yes/No"),
                                               QStringLiteral("Yes/Yes") };
        break;
    default: // 4 .. 9
        column = CPDBREColumn(14, true, true, col, title[col], true, 1, false, 1);
        if (col == 9) {
            column.m_choices = QStringList{ QStringLiteral("Unknown"), QStringLiteral("Central AA"),
                                            QStringLiteral("Amino-Terminal AA"), QStringLiteral("Carboxyl-Terminal AA"),
                                            QStringLiteral("Free AA"), QStringLiteral("Central NS"),
                                            QStringLiteral("C3'-Terminal NS"), QStringLiteral("C5'-Terminal NS"),
                                            QStringLiteral("Free NS"), QStringLiteral("Water") };
            // The longest of the choices, padded with two spaces on each side.
            column.m_widthSample = QStringLiteral("  Carboxyl-Terminal AA  ");
        }
        break;
    }
    return column;
}

void CPDBREColumn::SetDefaults()
{
    CTableColumn::SetDefaults();
    m_ChangesMolecule = 0;
}

// Takes the base part over with Copy, where AssignColumn uses the base assignment operator.
void CPDBREColumn::CopyColumn(const CPDBREColumn& other)
{
    Copy(other);
    m_ChangesMolecule = other.m_ChangesMolecule;
}

void CPDBREColumn::AssignColumn(const CPDBREColumn& other)
{
    if (this != &other) {
        CTableColumn::operator=(other);
        m_ChangesMolecule = other.m_ChangesMolecule;
    }
}

bool CPDBREColumn::EqualColumn(const CPDBREColumn& other) const
{
    return CTableColumn::operator==(other) && m_ChangesMolecule == other.m_ChangesMolecule;
}

bool CPDBREColumn::NotEqualColumn(const CPDBREColumn& other) const
{
    return !CTableColumn::operator==(other);
}

// Rewrites rowMap in place and does not redraw the table. A false result covers refused input and
// fewer than two rows to sort; column 0 is refused because it has no sort key.
bool CPDBREColumn::Sort(bool ascending, bool allRows, CPDBResidueEditor* editor, std::vector<int>& rowMap) const
{
    if (!editor || !editor->Molecule() || m_columnId <= 0 || m_columnId >= ColumnCount)
        return false;
    const CAtomList* list = editor->Molecule()->GetAtomList();
    TTable* table = editor->Table();
    if (!list || !list->HasPDBData() || !table || int(rowMap.size()) != table->numRows())
        return false;
    const CPDBData& data = list->GetPDBData();
    const CPDBResidueAtomIndex* index = editor->ResidueAtoms();
    if (!index)
        return false;

    // Only these rows exchange residues; the others keep theirs. With rowMap {5, 2, 9, 1}, rows 0,
    // 2 and 3 selected and an ascending Tag sort, the result is {1, 2, 5, 9}: row 1 still holds 2.
    std::vector<int> rows;
    for (int row = 0; row < int(rowMap.size()); ++row) {
        if (allRows || table->IsVisibleRowSelected(row))
            rows.push_back(row);
    }
    if (rows.size() < 2)
        return false;

    const BRUtil_UniqueID& id = editor->EditorID();
    // A residue's first atom stands for the whole residue; one without atoms gives null and counts
    // as lacking the property.
    auto firstAtom = [index](int residue) -> const CAtom* {
        const std::vector<CAtom*>& atoms = index->Atoms(residue);
        return atoms.empty() ? nullptr : atoms.front();
    };

    // Highlight and Display: two groups, each in its old order.
    if (m_columnId == 1 || m_columnId == 2) {
        // For residues 4, 7, 2 with only 7 highlighted, ascending gives 4, 2, 7 and descending
        // gives 7, 4, 2.
        std::vector<int> first, second;
        for (int row : rows) {
            const int residue = rowMap[size_t(row)];
            const CAtom* atom = firstAtom(residue);
            bool flag = false;
            if (atom && atom->HasMarks())
                flag = m_columnId == 1 ? atom->GetMarks().IsMarkShown(id) : atom->GetMarks().DisplayState(id) == 1;
            // Ascending puts the residues without the property first.
            (flag == ascending ? second : first).push_back(residue);
        }
        const bool changed = !second.empty();
        first.insert(first.end(), second.begin(), second.end());
        for (size_t i = 0; i < rows.size(); ++i)
            rowMap[size_t(rows[i])] = first[i];
        return changed;
    }

    // Each key taken once; key then residue index is a total order, so one
    // sort gives the rows an exchange of every out-of-order pair would.
    std::vector<PDBREColumnSortKey> keys;
    keys.reserve(rows.size());
    for (int row : rows) {
        PDBREColumnSortKey key;
        key.residue = rowMap[size_t(row)];
        // The row map counts residues from one, the PDB data calls from zero.
        const int i = key.residue - 1;
        switch (m_columnId) {
        case 3:
            key.number = key.residue;
            break;
        case 4:
            key.text = data.ResidueLabel(i, false).toLatin1();
            break;
        case 5:
            key.text = data.ResidueName(i).toLatin1();
            break;
        case 6:
            key.number = data.ResidueNumber(i);
            break;
        case 7:
            // The cast fixes the order whatever the platform's plain char is: codes from 128 up
            // turn negative and sort before ASCII, so 0xE9 counts as -23.
            key.number = static_cast<signed char>(data.ResidueInsertionCode(i));
            break;
        case 8:
            key.number = static_cast<signed char>(data.ResidueChainID(i));
            break;
        case 9:
            // Orders by the kind's number, not by the alphabet of the titles shown.
            key.number = data.ResidueKind(i);
            break;
        default: // 10 .. 12
            // Columns 10, 11 and 12 become parts 1, 2 and 3, the same mapping ApplyEdit uses.
            key.number = data.ProtonationState(*index, m_columnId - 9, i);
            break;
        }
        keys.push_back(std::move(key));
    }
    auto before = [ascending](const PDBREColumnSortKey& a, const PDBREColumnSortKey& b) {
        const int byText = a.text == b.text ? 0 : (a.text < b.text ? -1 : 1);
        const int byKey = byText != 0 ? byText : (a.number == b.number ? 0 : (a.number < b.number ? -1 : 1));
        // Only the key comparison is turned round for descending order. Residues 3 and 8 with
        // equal names therefore stay 3, 8 both ways, which also keeps the result definite although
        // std::sort is not stable.
        if (byKey != 0)
            return ascending ? byKey < 0 : byKey > 0;
        return a.residue < b.residue;
    };
    std::sort(keys.begin(), keys.end(), before);
    bool changed = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        int& entry = rowMap[size_t(rows[i])];
        // Only a row that receives a different residue counts, so sorting an already sorted table
        // again reports no change.
        if (entry != keys[i].residue) {
            entry = keys[i].residue;
            changed = true;
        }
    }
    return changed;
}

// Applies one edited value to the given one-based residue and, for multi-row columns, to the other
// selected rows or all rows. Returns how many residues the edit covered, or 0 if it was refused or
// the molecule vanished on the way.
int CPDBREColumn::ApplyEdit(int residue, const QVariant& value, bool allRows, CPDBResidueEditor* editor,
                            const std::vector<int>& rowMap, const QVariant& option1, const QVariant& option2,
                            const QVariant& option3) const
{
    Q_UNUSED(option3);
    TTable* table = editor ? editor->Table() : nullptr;
    CMolecule* molecule = editor ? editor->Molecule() : nullptr;
    CAtomList* list = molecule ? molecule->GetAtomList() : nullptr;
    if (!table || !list || m_columnId == 0 || int(rowMap.size()) != table->numRows() || residue == 0
        || !value.isValid())
        return 0;
    // An option2 that is not set counts as false; one of another type refuses the edit, whichever
    // column it is.
    if (option2.isValid() && option2.type() != QVariant::Bool)
        return 0;
    const bool two = option2.isValid() && option2.toBool();

    // Collected before the first change: a protonation change updates the
    // molecule between hydrogens, which refreshes the table and its selection.
    std::vector<int> residues{ residue };
    // The edited residue stays first in the list, which matters for exclusive highlighting. Map
    // entries of 0 stand for no residue and are passed over.
    if (m_multiRowEdit) {
        for (int row = 0; row < int(rowMap.size()); ++row) {
            const int other = rowMap[size_t(row)];
            if (other != 0 && other != residue && (allRows || table->IsVisibleRowSelected(row)))
                residues.push_back(other);
        }
    }
    const int n = int(residues.size());
    const BRUtil_UniqueID id = editor->EditorID();
    std::vector<CAtom*> atoms;
    // Changes a copy of each atom's marks and sets it back, starting from an empty map for an
    // unmarked atom. The result tells whether the residue had any atoms to mark.
    auto setMarks = [&](int r, auto change) {
        list->GetPDBData().AtomsOfResidue(r, list, atoms);
        for (CAtom* atom : atoms) {
            CAtomMarkMap marks = atom->HasMarks() ? atom->GetMarks() : CAtomMarkMap();
            change(marks);
            atom->SetMarks(marks);
        }
        return !atoms.empty();
    };

    switch (m_columnId) {
    case 1: {
        if (value.type() != QVariant::Bool || option1.type() != QVariant::Bool)
            return 0;
        const bool on = value.toBool();
        const bool exclusive = option1.toBool();
        // Clearing has to come before marking, or the new highlight would be wiped as well.
        if (exclusive)
            list->ClearMarkFlags(id);
        for (int r : residues) {
            // In exclusive mode the first residue that has atoms ends the loop. If residue 12 is
            // edited but has none, the next collected one gets the mark.
            const bool marked = setMarks(r, [&](CAtomMarkMap& marks) { marks.SetHighlighted(on, id); });
            if (exclusive && marked)
                break;
        }
        return n;
    }
    case 2: {
        if (value.type() != QVariant::Int)
            return 0;
        const int state = value.toInt();
        for (int r : residues)
            setMarks(r, [&](CAtomMarkMap& marks) { marks.SetDisplayState(state, id); });
        return n;
    }
    case 10:
    case 11:
    case 12: {
        if (value.type() != QVariant::Int)
            return 0;
        int state = value.toInt();
        // Two-part states follow the single ones: values 1 to 3 become states 3 to 5, while single
        // states stay 1 or 2. The value 0, where the lists have their empty entry, is refused
        // either way.
        if (m_columnId == 12 && two) {
            if (state < 1 || state > 3)
                return 0;
            state += 2;
        } else if (state != 1 && state != 2) {
            return 0;
        }
        const int part = m_columnId - 9;
        // Setting a state can update the molecule and so run other code; the guard notices if the
        // molecule is deleted meanwhile.
        const QPointer<CMolecule> guarded(molecule);
        // The loop works on its own copy, which is stored once at the end; if the molecule goes
        // away first, the copy is simply dropped.
        CPDBData copy = list->GetPDBData();
        int skipped = 0;
        for (int r : residues) {
            if (!guarded)
                return 0;
            // Two-part values fit histidines only, and single values only the other residues. With
            // option2 true and one histidine among three residues, two are skipped and 1 is
            // returned.
            if (m_columnId == 12 && copy.IsHistidine(r - 1) != two) {
                ++skipped;
                continue;
            }
            copy.SetProtonationState(guarded.data(), part, r - 1, state);
        }
        if (!guarded)
            return 0;
        // The atom list is fetched again through the guard, since the earlier pointer may be out
        // of date after the updates.
        guarded->GetAtomList()->SetPDBData(copy);
        return n - skipped;
    }
    default:
        // The remaining columns store nothing here; only the number of collected residues goes
        // back.
        return n;
    }
}
