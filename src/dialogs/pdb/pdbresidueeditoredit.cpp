// The PDB residue editor's edits: a clicked Highlight cell, a chosen Display
// or protonation state, an atom picked in a view, and the deletion of the
// selected residues or of their hydrogens.

#include "dialogs/pdb/pdbeditors.h"

#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/core/beep.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <algorithm>
#include <unordered_set>

namespace {

// Milliseconds that a message stays in the status bar.
constexpr int PDBREMessageTime = 3000;

// Both balls come from the shared icon factory by name; the aqua one stands for a highlighted
// residue, the gray one for a plain one.
QPixmap PDBREBall(bool on)
{
    return GlobalIconFactory()->findPixmap(-1, on ? QStringLiteral("ball-aqua_10") : QStringLiteral("ball-gray_10"),
                                           IconFactory::Plain);
}

// The text a drop-down cell holds now, or a null text when the cell holds none.
QString PDBREComboText(const TTable* table, int row, int col)
{
    const TBaseTableItem* item = table->item(row, col);
    // The type test must come before the cast: a cell whose rtti is not 1001 is not treated as a
    // TComboTableItem.
    if (!item || item->rtti() != 1001)
        return QString();
    const QString text = static_cast<const TComboTableItem*>(item)->currentText();
    // An empty text is kept apart from a null one. In CellUpdatedSlot a null text leaves the case
    // quietly, while an empty text matches no known choice and ends in an "Unrecognized string"
    // error.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// Column 1 has no text to commit, so a left click is itself the edit: it runs CellUpdatedSlot,
// which flips the highlight. Other buttons, other columns and rows outside the table do nothing.
void CPDBResidueEditor::CellClickedSlot(int row, int col, int button)
{
    if (button == Qt::LeftButton && col == 1 && row >= 0 && row < Table()->numRows())
        CellUpdatedSlot(row, 1);
}

// Applies a Display choice as soon as the drop-down changes. The protonation columns 10 to 12 are
// not handled here; they go through CellUpdatedSlot when it is called for them.
void CPDBResidueEditor::ValueChangedSlot(int row, int col)
{
    if (col != 2)
        return;
    CellUpdatedSlot(row, col);
    // Applied now: the commit that follows must not apply it again.
    TBaseTableItem* item = Table()->item(row, col);
    if (item && item->rtti() == 1001)
        static_cast<TComboTableItem*>(item)->SyncText();
}

// Tells why the molecule may not be changed now; a null text means no objection. It is null
// without a molecule too, so the delete slots test the molecule themselves before asking.
QString CPDBResidueEditor::RefusalText() const
{
    const CMolecule* molecule = Molecule();
    if (!molecule)
        return QString();
    const bool resultsShowing = GlobalViewCtrl()->ResultsShowing(molecule);
    if (resultsShowing)
        return QStringLiteral("Molecule cannot be modified because results are currently showing.");
    if (molecule->IsModifying())
        return QStringLiteral("Molecule cannot modified here because it is currently being modified elsewhere.");
    return QString();
}

// Lists the selected residues in table order, which need not be ascending, and names a residue
// once even when several rows show it. Rows of zero height and rows whose item is 0 are left out.
std::vector<int> CPDBResidueEditor::SelectedResidues() const
{
    // From the selection's ranges: asking row by row costs rows times ranges.
    const TTable* table = Table();
    const int rows = table->numRows();
    // One flag per row, so overlapping ranges merge: ranges 2 to 4 and 4 to 6 mark rows 2 to 6
    // once.
    std::vector<char> selected(size_t(std::max(rows, 0)), 0);
    for (const QItemSelectionRange& range : table->selectionModel()->selection()) {
        // The range is clipped to the table at both ends, as the flags cover rows 0 to rows - 1.
        for (int row = std::max(range.top(), 0); row <= range.bottom() && row < rows; ++row)
            selected[size_t(row)] = 1;
    }
    std::vector<int> residues;
    std::unordered_set<int> listed;
    for (int row = 0; row < rows; ++row) {
        if (!selected[size_t(row)] || table->rowHeight(row) <= 0)
            continue;
        const int residue = ItemOfRow(row);
        if (residue != 0 && listed.insert(residue).second)
            residues.push_back(residue);
    }
    return residues;
}

// Carries out the edit in one cell. The switch works out the change, hands it to the column's
// ApplyEdit, and records the outcome in error, status and three flags; the code after the switch
// then shows one message and updates the molecule. A case that leaves early with neither text set
// has no message and no update.
void CPDBResidueEditor::CellUpdatedSlot(int row, int col)
{
    TTable* table = Table();
    const int residue = ItemOfRow(row);
    if (row < 0 || row >= table->numRows() || col < 0 || col >= CPDBREColumn::ColumnCount || residue == 0
        || !ResidueAtoms()) {
        table->SetTmpItem(nullptr);
        return;
    }
    // A QPointer turns null if the molecule is destroyed while the edit runs; the test after the
    // messages depends on that.
    QPointer<CMolecule> molecule(Molecule());
    const CPDBREColumn& column = m_Columns[col];
    QString error;
    QString status;
    // Columns without this flag may be edited while results are showing or a tool holds the
    // molecule.
    if (column.m_ChangesMolecule)
        error = RefusalText();

    // The residues the messages speak of.
    std::vector<int> listed{ residue };
    // The edit spreads to the selection if the edited row belongs to it. Editing a row outside the
    // selection concerns that row's residue alone.
    if (column.m_multiRowEdit && table->IsVisibleRowSelected(row)) {
        for (int other : SelectedResidues()) {
            if (other != residue)
                listed.push_back(other);
        }
    }
    // Read before any change: a protonation change refreshes the table.
    const QString choice = PDBREComboText(table, row, col);
    const QString number = QString::number(residue);
    const BRUtil_UniqueID id = EditorID();
    // A copy rather than a reference, so that a table refresh during the edit cannot alter the map
    // that ApplyEdit is reading.
    const std::vector<int> rowMap = RowMap();
    bool markModified = false;
    bool update = false;
    bool undo = false;
    CAtomList* list = molecule->GetAtomList();
    const CPDBData& data = list->GetPDBData();

    if (error.isEmpty()) {
        switch (col) {
        case 1: {
            const std::vector<CAtom*>& atoms = ResidueAtoms()->Atoms(residue);
            // The new state is the opposite of the first atom's, and this one value goes to
            // ApplyEdit for the whole edit, so a mixed selection is not flipped residue by
            // residue. A residue without atoms asks for on.
            const bool on = atoms.empty() || !atoms.front()->GetMarks().IsHighlighted(id);
            const QAction* option = MenuItem(ViewMenu(), ExclusiveItem);
            const bool exclusive = option && option->isChecked();
            const int n = column.ApplyEdit(residue, on, false, this, rowMap, exclusive, QVariant(), QVariant());
            // The result is the number of residues the edit covers: 0 means nothing was applied
            // and leaves the cell and the status bar alone, and above 1 the message mentions the
            // selection.
            if (n > 0) {
                if (TBaseTableItem* item = table->item(row, col))
                    item->setPixmap(PDBREBall(on));
                status = (on ? QStringLiteral("Highlighting residue ") : QStringLiteral("Unhighlighting residue "))
                         + number;
                if (n > 1)
                    status += QStringLiteral(" (and other selected residues)");
                ApplyHighlightRules();
            }
            break;
        }
        case 2: {
            if (choice.isNull())
                break;
            if (choice == QLatin1String("Show") || choice == QLatin1String("Hide")) {
                // Display state 1 hides and 0 shows; the "Hide Others" loop below tests and sets
                // the same 1.
                const int state = choice == QLatin1String("Hide") ? 1 : 0;
                const int n = column.ApplyEdit(residue, state, false, this, rowMap, QVariant(), QVariant(), QVariant());
                if (n > 0) {
                    status = (state == 1 ? QStringLiteral("\"Hide\" residue ") : QStringLiteral("\"Show\" residue "))
                             + number;
                    // With a single residue update stays false, so the molecule's full Update is
                    // skipped and ApplyHighlightRules is the last step. Two or more residues
                    // request both.
                    if (n >= 2) {
                        status += QStringLiteral(" (and other selected residues)");
                        update = true;
                    }
                    ApplyHighlightRules();
                }
            } else if (choice == QLatin1String("Hide Others")) {
                // Hiding has to come first. The loop hides the atoms of the whole list, including
                // those in no residue, and the ApplyEdit after it shows the chosen residues again;
                // in the reverse order these would end up hidden as well.
                for (int i = 0; i < list->Count(); ++i) {
                    CAtom* atom = list->AtomAt(i);
                    // Atoms already hidden are passed over, which saves copying their marks and
                    // setting them again.
                    if (atom->GetMarks().DisplayState(id) != 1) {
                        CAtomMarkMap marks = atom->GetMarks();
                        marks.SetDisplayState(1, id);
                        atom->SetMarks(marks);
                    }
                }
                column.ApplyEdit(residue, 0, false, this, rowMap, QVariant(), QVariant(), QVariant());
                // The count comes from the list gathered before the change, since the result of
                // ApplyEdit is not used in this case.
                status = QStringLiteral("\"Show\" residue ") + number
                         + (listed.size() >= 2 ? QStringLiteral(" (and other selected residues)") : QString())
                         + QStringLiteral(" and \"Hide\" all other residues");
                update = true;
                ApplyHighlightRules();
            } else {
                error = QStringLiteral("Unrecognized string for residue display");
            }
            break;
        }
        case 10:
        case 11: {
            if (choice.isNull())
                break;
            const QString end = col == 10 ? QStringLiteral("amino-terminal") : QStringLiteral("carboxyl-terminal");
            int wanted = 0;
            if (choice == QLatin1String("No"))
                wanted = 1;
            else if (choice == QLatin1String("Yes"))
                wanted = 2;
            else {
                error = QStringLiteral("Unrecognized string for protonation state");
                break;
            }
            // Column 10 asks for terminus 1 and column 11 for terminus 2; column 12 below uses 3
            // for the sidechain. Residue numbers start at 1 in the table and at 0 in this call,
            // hence residue - 1. The answer is 0 if the residue has no such group, else 1 for "No"
            // and 2 for "Yes".
            const int current = data.ProtonationState(*ResidueAtoms(), col - 9, residue - 1);
            if (current == 0) {
                error = QStringLiteral("Residue %1 is not ").arg(residue)
                        + (col == 10 ? QStringLiteral("an amino-terminal AA") : QStringLiteral("an carboxyl-terminal AA"));
                break;
            }
            // Choosing the state the residue already has stops before ApplyEdit, so it creates no
            // undo step and does not reach the other selected residues.
            if (wanted == current)
                break;
            const int n = column.ApplyEdit(residue, wanted, false, this, rowMap, QVariant(), QVariant(), QVariant());
            if (n > 0) {
                // The old state needs no lookup: there are two states and the equal case has left
                // already, so "Yes" must come from "No" and the reverse.
                status = QStringLiteral("Changing ") + end
                         + (wanted == 2 ? QStringLiteral(" protonation state from \"No\" to \"Yes\" for AA residue ")
                                        : QStringLiteral(" protonation state from \"Yes\" to \"No\" for AA residue "))
                         + number;
                if (n > 1)
                    status += QStringLiteral(" (and other selected ") + end + QStringLiteral(" AA residues)");
                // These three go together: the molecule is marked modified, then updated with an
                // undo step.
                markModified = update = undo = true;
            }
            break;
        }
        case 12: {
            if (choice.isNull())
                break;
            // A histidine offers three sidechain states, other residues two, so the same drop-down
            // position means different things and the names must be picked first.
            const bool two = data.IsHistidine(residue - 1);
            const QStringList names = two ? QStringList{ QStringLiteral("No/Yes"), QStringLiteral("Yes/No"),
                                                         QStringLiteral("Yes/Yes") }
                                          : QStringList{ QStringLiteral("No"), QStringLiteral("Yes") };
            const int position = names.indexOf(choice);
            if (position < 0) {
                error = QStringLiteral("Unrecognized string for protonation state");
                break;
            }
            // States 1 and 2 are "No" and "Yes", 3 to 5 the histidine pairs. "Yes/No" is at
            // position 1, which gives 1 + 3 = 4.
            const int wanted = position + (two ? 3 : 1);
            const int current = data.ProtonationState(*ResidueAtoms(), 3, residue - 1);
            if (current == 0) {
                error = QStringLiteral("Residue %1 is not an AA with an acidic or basic sidechain").arg(residue);
                break;
            }
            if (wanted == current)
                break;
            // ApplyEdit takes a histidine state counted from 1, with the flag two to tell it
            // apart: 4 is passed as 2. Without the flag that 2 would read as a plain "Yes".
            const int n = column.ApplyEdit(residue, two ? wanted - 2 : wanted, false, this, rowMap, QVariant(), two,
                                           QVariant());
            if (n > 0) {
                // Indexed by wanted - 1, so the order must follow the state numbers: state 4 picks
                // the fourth text, "Yes/No".
                static const char* const texts[5] = {
                    "Changing sidechain protonation state from \"Yes\" to \"No\" for AA residue ",
                    "Changing sidechain protonation state from \"No\" to \"Yes\" for AA residue ",
                    "Changing sidechain protonation state to \"No/Yes\" for AA residue ",
                    "Changing sidechain protonation state to \"Yes/No\" for AA residue ",
                    "Changing sidechain protonation state to \"Yes/Yes\" for AA residue ",
                };
                status = QLatin1String(texts[wanted - 1]) + number;
                if (n > 1)
                    status += QStringLiteral(" (and other selected AA residues)");
                markModified = update = undo = true;
            }
            break;
        }
        default:
            break;
        }
    }

    // An error takes precedence over a status text and is the one case that beeps.
    if (!error.isEmpty()) {
        Beep();
        statusBar()->showMessage(error, PDBREMessageTime);
    } else if (!status.isEmpty()) {
        statusBar()->showMessage(status, PDBREMessageTime);
    }
    if (!molecule)
        return;
    if (markModified)
        molecule->SetModified(true, false);
    // An update is set only after a successful edit, so it rules out the error branch, which
    // merely puts the cell back.
    if (update) {
        molecule->Update(undo);
    } else if (!error.isEmpty()) {
        // The cell shows its old value again.
        table->updateCell(row, col);
        molecule->UpdateViews(false, false);
    }
}

// Flips the highlight of a residue picked outside the table, using the same path as a click on its
// cell. Returns -1 if no row shows the residue, 0 if its row is hidden, which leaves the highlight
// alone, and 1 after the toggle.
int CPDBResidueEditor::ToggleResidueHighlight(int residue)
{
    TTable* table = Table();
    int row = -1;
    const std::vector<int>& rowMap = RowMap();
    for (int r = 0; r < int(rowMap.size()); ++r) {
        // The row map and the table's own item must agree, so a map entry that does not match what
        // the row shows is not taken.
        if (rowMap[size_t(r)] == residue && ItemOfRow(r) == residue) {
            row = r;
            break;
        }
    }
    if (row < 0)
        return -1;
    if (table->isRowHidden(row) || table->rowHeight(row) == 0)
        return 0;
    // The old selection goes first: if it held this row, CellUpdatedSlot would spread the toggle
    // to the other selected residues.
    table->clearSelection();
    table->setCurrentCell(row, 1);
    CellUpdatedSlot(row, 1);
    return 1;
}

// ---- deleting ----

void CPDBResidueEditor::RemoveMoleculeAtoms(const std::vector<CAtom*>& atoms)
{
    CAtomList* list = Molecule()->GetAtomList();
    // Comparing counts is enough to recognize "the whole list" as long as atoms holds distinct
    // atoms of this molecule. Both callers gather it in one pass over the list, which ensures
    // that.
    if (int(atoms.size()) == list->Count())
        list->Clear(true);
    else
        list->RemoveAtoms(CAtomPointerList(atoms.begin(), atoms.end()), true, false);
}

// Removes the selected residues from the PDB data and their atoms from the molecule, as one undo
// step. Atoms refer to residues and structure items by number, so the surviving atoms must be
// renumbered to fit the shortened data.
void CPDBResidueEditor::DeleteSelectedResiduesSlot()
{
    CMolecule* molecule = Molecule();
    if (!molecule)
        return;
    // A tool that is modifying the molecule holds some of its atoms.
    const QString refusal = RefusalText();
    if (!refusal.isEmpty()) {
        Beep();
        statusBar()->showMessage(refusal, PDBREMessageTime);
        return;
    }
    CAtomList* list = molecule->GetAtomList();
    if (!list || !list->HasPDBData())
        return;
    std::vector<int> residues = SelectedResidues();
    // The selection comes in table order, which a sort by column can change; the removal below
    // needs ascending numbers.
    std::sort(residues.begin(), residues.end());
    const int residueCount = list->GetPDBData().ResidueCount();
    // Indexed by residue number, which starts at 1; slot 0 stays clear and stands for atoms
    // without a residue.
    std::vector<char> deleted(size_t(residueCount) + 1, 0);
    for (int r : residues)
        deleted[size_t(r)] = 1;
    // The atoms are collected as pointers before the renumbering, because afterwards the index no
    // longer tells them apart: with residue 2 deleted, its atoms keep index 2 and those of residue
    // 3 become 2 as well.
    std::vector<CAtom*> doomed;
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        const int r = atom->HasPDBData() ? atom->GetPDBData().m_ResidueIndex : 0;
        if (r >= 1 && r <= residueCount && deleted[size_t(r)])
            doomed.push_back(atom);
    }
    if (doomed.empty())
        return;

    // The residues go from the highest down, each call reporting its stale
    // items in the numbering before it. The atoms follow all calls at once:
    // a residue index drops by the deleted residues below it, an item number
    // maps through the surviving items of every call.
    CPDBData copy = list->GetPDBData();
    const int itemCount = copy.SecondaryStructureCount();
    // Position k holds the original number of the item that is now number k + 1. With four items,
    // removing item 2 leaves 1, 3, 4; a second call that reports item 2 then means original item
    // 3, and 1, 4 remain.
    std::vector<int> survivors(static_cast<size_t>(itemCount));
    for (int item = 1; item <= itemCount; ++item)
        survivors[size_t(item - 1)] = item;
    int removedItems = 0;
    QVector<int> removed;
    // Going downwards keeps the numbers still to be removed valid: after 7 is gone, 3 is still 3,
    // whereas removing 3 first would turn 7 into 6.
    for (auto it = residues.rbegin(); it != residues.rend(); ++it) {
        removed.clear();
        copy.RemoveResidue(*it - 1, removed, false);
        std::sort(removed.begin(), removed.end());
        // An item reported twice in one call must be erased once, or the second erase would hit
        // its neighbour.
        removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
        for (int k = removed.size() - 1; k >= 0; --k) {
            const int item = removed[k];
            if (item >= 1 && item <= int(survivors.size())) {
                survivors.erase(survivors.begin() + (item - 1));
                ++removedItems;
            }
        }
    }
    // Maps an original item number to its new one, with 0 for a removed item. Survivors 1 and 4
    // give newItem[1] = 1 and newItem[4] = 2.
    std::vector<int> newItem(size_t(itemCount) + 1, 0);
    for (size_t k = 0; k < survivors.size(); ++k)
        newItem[size_t(survivors[k])] = int(k) + 1;
    // Deleted residues below each index.
    std::vector<int> below(size_t(residueCount) + 2, 0);
    // A running count. With 5 residues and 2 and 4 deleted, below is 0, 0, 1, 1, 2 for residues 1
    // to 5, so residue 5 becomes 3. The extra slot at residueCount + 1 holds the full total.
    for (int r = 1; r <= residueCount + 1; ++r)
        below[size_t(r)] = below[size_t(r - 1)] + (r - 1 >= 1 && r - 1 <= residueCount && deleted[size_t(r - 1)]);
    const int deletedCount = int(residues.size());

    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (!atom->HasPDBData())
            continue;
        const CPDBAtomData& old = atom->GetPDBData();
        const int r = old.m_ResidueIndex;
        // Indexes of 0 or less stay as they are, and those past the table drop by the total.
        const int lower = r <= 0 ? 0 : (r <= residueCount + 1 ? below[size_t(r)] : deletedCount);
        bool itemsChange = false;
        for (int item : old.m_StructureItems) {
            if (item >= 1 && (item > itemCount || newItem[size_t(item)] != item)) {
                itemsChange = true;
                break;
            }
        }
        // An atom whose numbers stay the same keeps its data without a copy.
        if (lower == 0 && !itemsChange)
            continue;
        CPDBAtomData pdb = old;
        pdb.m_ResidueIndex = r - lower;
        if (itemsChange) {
            QVector<int> items;
            items.reserve(pdb.m_StructureItems.size());
            for (int item : pdb.m_StructureItems) {
                // Numbers below 1 are kept, those beyond the known items shift down by the number
                // removed, and references to removed items are dropped.
                if (item < 1)
                    items.append(item);
                else if (item > itemCount)
                    items.append(item - removedItems);
                else if (newItem[size_t(item)] != 0)
                    items.append(newItem[size_t(item)]);
            }
            pdb.m_StructureItems = items;
        }
        atom->SetPDBData(pdb);
    }
    // The renumbered data replaces the old once the atoms have been changed to match it.
    list->SetPDBData(copy);
    RemoveMoleculeAtoms(doomed);
    molecule->SetModified(true, false);
    molecule->Update(true);
}

// Removes atoms alone: the residues and their numbers stay in the PDB data, so nothing has to be
// renumbered here.
void CPDBResidueEditor::DeleteHydrogensOfSelectedResiduesSlot()
{
    CMolecule* molecule = Molecule();
    if (!molecule)
        return;
    const QString refusal = RefusalText();
    if (!refusal.isEmpty()) {
        Beep();
        statusBar()->showMessage(refusal, PDBREMessageTime);
        return;
    }
    CAtomList* list = molecule->GetAtomList();
    if (!list || !list->HasPDBData())
        return;
    const std::vector<int> residues = SelectedResidues();
    // SelectedResidues leaves out 0, so hydrogens with residue index 0 are not matched.
    const std::unordered_set<int> chosen(residues.begin(), residues.end());
    // Gathered first and removed afterwards, as removing atoms inside the loop would shift the
    // positions it walks.
    std::vector<CAtom*> hydrogens;
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (atom->AtomicNumber() == 1 && atom->HasPDBData() && chosen.count(atom->GetPDBData().m_ResidueIndex))
            hydrogens.push_back(atom);
    }
    if (hydrogens.empty())
        return;
    RemoveMoleculeAtoms(hydrogens);
    molecule->SetModified(true, false);
    molecule->Update(true);
}
