// The PDB secondary-structure editor's edits: clicks on Highlight cells,
// the Display choices, and the Edit menu's deletion of the selected items
// with their residues and atoms, or of their hydrogens only.

#include "dialogs/pdb/pdbsseditor.h"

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
#include <QStatusBar>
#include <algorithm>

namespace {

// Applies the table's edits to the atoms' marks and deletes the atoms of selected items. A left
// click on a Highlight cell and a new Display choice both lead to CellUpdatedSlot, which edits
// through the column's ApplyEdit, reports in the status bar and refreshes what changed. Both
// deletions first ask RefusalText, then turn the selected visible rows into item numbers, collect
// the atoms carrying them and pass these to RemoveAtomsOfList. Deleting whole items also removes
// their residues from the PDB data, so the numbers held by the atoms are rewritten before the
// atoms go.
constexpr int PDBSSEMessageTime = 3000;
// Begins with a space because it is appended to a message that ends in an item number.
const QString PDBSSEOthers = QStringLiteral(" (and other selected secondary structures)");

} // namespace

// An empty result means that the edit may go on. It is also empty without a molecule, so callers
// that need one test for it themselves. When both reasons apply, the one about results is
// reported.
QString CPDBSecondaryStructureEditor::RefusalText() const
{
    const CMolecule* molecule = Molecule();
    if (!molecule)
        return QString();
    const bool results = GlobalViewCtrl()->ResultsShowing(molecule);
    if (results)
        return QStringLiteral("Molecule cannot be modified because results are currently showing.");
    if (molecule->IsModifying())
        return QStringLiteral("Molecule cannot modified here because it is currently being modified elsewhere.");
    return QString();
}

void CPDBSecondaryStructureEditor::CellClickedSlot(int row, int col, int button)
{
    // The click itself is the edit for Highlight, which has no editor to commit a value; clicks
    // elsewhere are ignored here.
    if (col == CPDBSSEColumn::HighlightColumn && row >= 0 && row < Table()->numRows() && button == Qt::LeftButton)
        CellUpdatedSlot(row, col);
}

void CPDBSecondaryStructureEditor::ValueChangedSlot(int row, int col)
{
    if (col != CPDBSSEColumn::DisplayColumn)
        return;
    // Must run before SyncText, since it reads the new choice from the combo box in the cell.
    CellUpdatedSlot(row, col);
    // Applied now: the commit that follows must not apply it again.
    TBaseTableItem* item = Table()->item(row, col);
    // The rtti value is checked before the cast, because the cell may hold no item or one of
    // another class.
    if (item && item->rtti() == 1001)
        static_cast<TComboTableItem*>(item)->SyncText();
}

void CPDBSecondaryStructureEditor::CellUpdatedSlot(int row, int col)
{
    TTable* table = Table();
    // Becomes 0 for a position outside the table as well as for a row without an item, so one test
    // covers both.
    const int n = row >= 0 && row < table->numRows() && col >= 0 && col < CPDBSSEColumn::ColumnCount
                      ? ItemOfRow(row)
                      : 0;
    if (n == 0) {
        table->SetTmpItem(nullptr);
        return;
    }
    CMolecule* molecule = Molecule();
    const CPDBSSEColumn& column = m_Columns[col];
    QString error;
    QString status;
    // Asks for a full molecule update at the end. It is set when more than the edited cell has to
    // change on screen: several items shown or hidden, or "Hide Others".
    bool update = false;

    // The items the messages speak of: n, then those of the other selected rows.
    int named = 1;
    // The other rows count only if the edited row is itself selected. With rows 2, 5 and 6
    // selected, all of them holding items, an edit in row 5 gives 3 and an edit in row 8 gives 1.
    if (column.m_multiRowEdit && table->IsVisibleRowSelected(row)) {
        for (int other = 0; other < table->numRows(); ++other) {
            if (other != row && table->IsVisibleRowSelected(other) && RowMap()[size_t(other)] != 0)
                ++named;
        }
    }
    if (column.m_ChangesMolecule)
        error = RefusalText();

    // ApplyEdit is given the address of this copy, so whatever it does to the map leaves the
    // editor's own row order untouched.
    std::vector<int> rowMap = RowMap();
    if (error.isEmpty() && col == CPDBSSEColumn::HighlightColumn) {
        // The new state is the opposite of the first atom's, and the same value goes to every item
        // of the edit. If the clicked item is highlighted, the edit turns highlighting off, even
        // for selected items that were not highlighted.
        const CAtom* first = ItemAtoms()->FirstAtom(n);
        const bool on = !first || !first->GetMarks().IsHighlighted(EditorID());
        const bool exclusive = MenuItem(ViewMenu(), ExclusiveItem)->isChecked();
        const int k = column.ApplyEdit(n, QVariant(on), false, this, &rowMap, QVariant(exclusive), QVariant(),
                                       QVariant());
        if (k > 0) {
            // Swaps the ball directly in an item already present in the cell, so the click shows
            // at once; rtti 1000 is checked before the cast to TTableItem.
            if (TBaseTableItem* item = table->item(row, col)) {
                if (item->rtti() == 1000)
                    static_cast<TTableItem*>(item)->setPixmap(GlobalIconFactory()->findPixmap(
                        -1, on ? QStringLiteral("ball-aqua_10") : QStringLiteral("ball-gray_10"),
                        IconFactory::Plain));
            }
            status = QString::asprintf(on ? "Highlighting secondary structure %d"
                                          : "Unhighlighting secondary structure %d",
                                       n)
                     + (k > 1 ? PDBSSEOthers : QString());
            ApplyHighlightRules();
        }
    } else if (error.isEmpty() && col == CPDBSSEColumn::DisplayColumn) {
        const TBaseTableItem* item = table->item(row, col);
        // Without a combo box in the cell there is no choice to read, and the edit ends with
        // neither message nor change.
        if (item && item->rtti() == 1001) {
            const QString choice = static_cast<const TComboTableItem*>(item)->currentText();
            if (choice == QLatin1String("Show") || choice == QLatin1String("Hide")) {
                // State 1 hides and state 0 shows, which agrees with CellText reading state 0 as
                // "Show".
                const int state = choice == QLatin1String("Hide") ? 1 : 0;
                const int k = column.ApplyEdit(n, QVariant(state), false, this, &rowMap, QVariant(), QVariant(),
                                               QVariant());
                if (k > 0) {
                    status = QString::asprintf(state == 1 ? "Hiding secondary structure %d"
                                                          : "Displaying secondary structure %d",
                                               n);
                    if (k > 1) {
                        status += PDBSSEOthers;
                        update = true;
                    }
                    ApplyHighlightRules();
                }
            } else if (choice == QLatin1String("Hide Others")) {
                CAtomList* list = molecule->GetAtomList();
                const BRUtil_UniqueID& id = EditorID();
                // Hides every atom first, also those that belong to no item, and lets the
                // ApplyEdit below show the edited items again. In the opposite order the items
                // just shown would be hidden too.
                for (int i = 0; i < list->Count(); ++i) {
                    CAtom* atom = list->AtomAt(i);
                    if (atom->GetMarks().DisplayState(id) == 1)
                        continue;
                    // The marks are changed in a copy and set back whole. Atoms already hidden
                    // were skipped above, which spares them the copying.
                    CAtomMarkMap marks = atom->GetMarks();
                    marks.SetDisplayState(1, id);
                    atom->SetMarks(marks);
                }
                column.ApplyEdit(n, QVariant(0), false, this, &rowMap, QVariant(), QVariant(), QVariant());
                update = true;
                status = QString::asprintf(named >= 2 ? "\"Show\" secondary structure %d (and other selected "
                                                        "secondary structures) and \"Hide\" all other secondary "
                                                        "structures"
                                                      : "\"Show\" secondary structure %d and \"Hide\" all other "
                                                        "secondary structures",
                                           n);
                ApplyHighlightRules();
            } else {
                error = QStringLiteral("Unrecognized string for secondary structure display");
            }
        }
    }

    // An error takes precedence over a status text. The timeout given to showMessage is in
    // milliseconds, so either message disappears after 3 seconds.
    if (!error.isEmpty()) {
        Beep();
        statusBar()->showMessage(error, PDBSSEMessageTime);
    } else if (!status.isEmpty()) {
        statusBar()->showMessage(status, PDBSSEMessageTime);
    }
    if (update && molecule) {
        molecule->Update(false);
    } else if (!error.isEmpty() && molecule) {
        // The cell shows its unchanged value again.
        table->updateCell(row, col);
        molecule->UpdateViews(false, false);
    }
}

// ---- deletions ----

void CPDBSecondaryStructureEditor::RemoveAtomsOfList(const std::vector<CAtom*>& atoms)
{
    // Compares counts only, so the atoms must be distinct and belong to this list; with a repeated
    // atom the count could match while others should stay. Both callers ensure this by walking the
    // list once and leaving the inner loop at an atom's first match.
    CAtomList* list = Molecule()->GetAtomList();
    if (int(atoms.size()) == list->Count())
        list->Clear(true);
    else
        list->RemoveAtoms(CAtomPointerList(atoms.begin(), atoms.end()), true, false);
}

void CPDBSecondaryStructureEditor::DeleteSelectedSecondaryStructuresSlot()
{
    CMolecule* molecule = Molecule();
    CAtomList* list = molecule ? molecule->GetAtomList() : nullptr;
    if (!list || !list->HasPDBData())
        return;
    // A running tool holds these atoms, and results describe them.
    const QString refusal = RefusalText();
    if (!refusal.isEmpty()) {
        Beep();
        statusBar()->showMessage(refusal, PDBSSEMessageTime);
        return;
    }
    TTable* table = Table();
    // Taken before anything is removed. Item numbers below refer to this first numbering unless
    // stated otherwise.
    const int itemCount = list->GetPDBData().SecondaryStructureCount();
    std::vector<int> selected;
    for (int row = 0; row < table->numRows(); ++row) {
        const int item = ItemOfRow(row);
        if (item != 0 && table->IsVisibleRowSelected(row))
            selected.push_back(item);
    }
    // Sorting puts equal numbers side by side, which std::unique needs to drop repeats.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    if (selected.empty())
        return;
    std::vector<char> isSelected(size_t(itemCount) + 1, 0);
    for (int item : selected)
        isSelected[size_t(item)] = 1;

    // One selected item is enough to doom an atom, even if it also belongs to items that are not
    // selected.
    std::vector<CAtom*> doomed;
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (!atom->HasPDBData())
            continue;
        const CPDBAtomData& pdb = atom->GetPDBData();
        for (int k = 0; k < pdb.StructureItemCount(); ++k) {
            const int item = pdb.StructureItem(k);
            if (item >= 1 && item <= itemCount && isSelected[size_t(item)]) {
                doomed.push_back(atom);
                break;
            }
        }
    }
    // Selected items without any atoms end the deletion here, and their PDB data stays as it is.
    if (doomed.empty())
        return;

    // The removals work on a copy. The list keeps its old data until SetPDBData, so the old
    // residue count can still be read from it further down.
    CPDBData data = list->GetPDBData();
    QVector<int> residues;
    for (auto item = selected.rbegin(); item != selected.rend(); ++item)
        data.ResiduesOfSecondaryStructure(*item - 1, residues, false);
    // Selected items can share residues, such as a chain and a helix within it. A number left in
    // twice would remove a second residue, the one that had moved into the first one's place.
    std::sort(residues.begin(), residues.end());
    residues.erase(std::unique(residues.begin(), residues.end()), residues.end());

    // Residues go from the highest to the lowest; each call names the items
    // it makes stale in the numbering of that moment. alive[k] is the number
    // before the deletion of the item that is now k + 1, so every removal is
    // taken back to the first numbering and the atoms are renumbered once.
    std::vector<int> alive(static_cast<size_t>(itemCount));
    for (int k = 0; k < itemCount; ++k)
        alive[size_t(k)] = k + 1;
    QVector<int> stale;
    for (int i = residues.size() - 1; i >= 0; --i) {
        stale.clear();
        // RemoveResidue takes an index from 0, while the collected residue numbers start at 1.
        data.RemoveResidue(residues[i] - 1, stale, false);
        // Going backwards keeps the smaller positions valid while larger ones are erased. With
        // alive 1, 2, 3, 4 and stale 2, 3, first 3 and then 2 is erased, leaving 1, 4; going
        // forwards would erase 2 and then 4.
        for (int j = stale.size() - 1; j >= 0; --j) {
            const int now = stale[j];
            if (now < 1 || size_t(now) > alive.size())
                continue;
            alive.erase(alive.begin() + (now - 1));
        }
    }
    // The new number of every first number, 0 for a removed item.
    std::vector<int> newNumber(size_t(itemCount) + 1, 0);
    // If alive has come down to 1, 4, item 1 keeps its number, item 4 becomes 2, and items 2 and 3
    // keep the 0 that marks them as removed.
    for (size_t k = 0; k < alive.size(); ++k)
        newNumber[size_t(alive[k])] = int(k) + 1;

    const int residueCount = list->GetPDBData().ResidueCount();
    std::vector<char> removedResidue(size_t(residueCount) + 1, 0);
    for (int residue : residues) {
        if (residue >= 1 && residue <= residueCount)
            removedResidue[size_t(residue)] = 1;
    }
    // below[r]: removed residues under residue index r.
    std::vector<int> below(size_t(residueCount) + 2, 0);
    // A running sum. With residues 2 and 4 of 5 removed, below is 0, 0, 1, 1, 2 for residues 1 to
    // 5, so residue 3 becomes 2 and residue 5 becomes 3.
    for (int r = 1; r <= residueCount + 1; ++r)
        below[size_t(r)] = below[size_t(r - 1)] + (r - 1 >= 1 && removedResidue[size_t(r - 1)] ? 1 : 0);

    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (!atom->HasPDBData())
            continue;
        const CPDBAtomData& old = atom->GetPDBData();
        const int residue = old.m_ResidueIndex;
        int newResidue = residue;
        if (residue >= 1 && residue <= residueCount) {
            // An atom left behind by its removed residue points at no residue
            // rather than at the one that took its place.
            newResidue = removedResidue[size_t(residue)] ? 0 : residue - below[size_t(residue)];
        }
        QVector<int> items;
        bool itemsChanged = false;
        for (int k = 0; k < old.StructureItemCount(); ++k) {
            const int item = old.StructureItem(k);
            // A number outside the first numbering has no entry in newNumber and is kept
            // unchanged; a removed item gives 0 and is left out of the atom's list.
            const int renumbered = item >= 1 && item <= itemCount ? newNumber[size_t(item)] : item;
            if (renumbered != item)
                itemsChanged = true;
            if (renumbered != 0)
                items.append(renumbered);
        }
        // Atoms whose numbers all stay the same are not written again.
        if (newResidue == residue && !itemsChanged)
            continue;
        CPDBAtomData pdb = old;
        pdb.m_ResidueIndex = newResidue;
        pdb.m_StructureItems = items;
        atom->SetPDBData(pdb);
    }

    // The atoms already carry the new numbers here, so they and the new data agree before the
    // removal starts.
    list->SetPDBData(data);
    RemoveAtomsOfList(doomed);
    molecule->SetModified(true, false);
    molecule->Update(true);
}

void CPDBSecondaryStructureEditor::DeleteHydrogensOfSelectedSecondaryStructuresSlot()
{
    CMolecule* molecule = Molecule();
    CAtomList* list = molecule ? molecule->GetAtomList() : nullptr;
    if (!list)
        return;
    const QString refusal = RefusalText();
    if (!refusal.isEmpty()) {
        Beep();
        statusBar()->showMessage(refusal, PDBSSEMessageTime);
        return;
    }
    TTable* table = Table();
    // ItemCount gives 0 without PDB data, so this slot needs no separate test for it.
    const int itemCount = ItemCount();
    std::vector<char> isSelected(size_t(std::max(itemCount, 0)) + 1, 0);
    bool any = false;
    for (int row = 0; row < table->numRows(); ++row) {
        const int item = ItemOfRow(row);
        if (item != 0 && table->IsVisibleRowSelected(row)) {
            isSelected[size_t(item)] = 1;
            any = true;
        }
    }
    if (!any)
        return;
    std::vector<CAtom*> hydrogens;
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        // Atomic number 1 selects hydrogens. The PDB data test comes before the item numbers are
        // read from the atom.
        if (atom->AtomicNumber() != 1 || !atom->HasPDBData())
            continue;
        const CPDBAtomData& pdb = atom->GetPDBData();
        for (int k = 0; k < pdb.StructureItemCount(); ++k) {
            const int item = pdb.StructureItem(k);
            if (item >= 1 && item <= itemCount && isSelected[size_t(item)]) {
                hydrogens.push_back(atom);
                break;
            }
        }
    }
    if (hydrogens.empty())
        return;
    // Just atoms go: items and residues stay in the PDB data, so unlike the deletion above nothing
    // has to be renumbered.
    RemoveAtomsOfList(hydrogens);
    molecule->SetModified(true, false);
    molecule->Update(true);
}
