// The atom list editor's row selections and the rows' own order: Select All,
// Invert Selection, the exchanges with the view's atom selection editor,
// sorting the rows by a column, and the add row's Add button.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/tables/table.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QStatusBar>

namespace {

// Under the molecule's selection key: the selected mark, or a selection
// entry that is selected or seeds growth.
bool IsGenerallySelected(const CAtom* atom, const BRUtil_UniqueID& key)
{
    // The key confines the test to this molecule's selection; marks under other keys, such as the
    // editor's highlights, do not count.
    if (atom->HasMarks() && atom->GetMarks().IsSelected(key))
        return true;
    if (!atom->HasSelectionData())
        return false;
    const auto entry = atom->GetSelectionData().find(key);
    return entry != atom->GetSelectionData().end() && (entry->m_Selected || entry->m_Level != 0);
}

// Distance within which an atom to be added counts as sitting on an existing one. It absorbs
// rounding: positions 5e-7 apart are taken as the same.
constexpr double DuplicateDistance = 1e-6;

} // namespace

void CAtomListEditor::CreateRowsSelectionItems()
{
    auto item = [this](const QString& text, int id, void (CAtomListEditor::*slot)()) {
        QAction* action = m_RowsMenu->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, slot);
    };
    item(QStringLiteral("Select &All"), SelectAllItem, &CAtomListEditor::SelectAllSlot);
    item(QStringLiteral("&Invert Selection"), InvertSelectionItem, &CAtomListEditor::InvertSelectionSlot);
    m_RowsMenu->addSeparator();
    item(QStringLiteral("Select Rows of Selected Atoms"), SelectRowsOfSelectedAtomsItem,
         &CAtomListEditor::SelectRowsOfGenerallySelectedAtoms);
    item(QStringLiteral("Select Atoms of Selected Rows"), SelectAtomsOfSelectedRowsItem,
         &CAtomListEditor::GenerallySelectAtomsOfSelectedRows);
}

// Joins neighbouring rows into ranges so that each run costs one call: 2, 3, 4, 7 becomes 2 to 4
// and 7 to 7. The rows must be in ascending order without repeats, otherwise the runs break up.
// The ranges add to the selection, so a caller that wants to replace it clears it first.
void CAtomListEditor::SelectRowRuns(const std::vector<int>& rows)
{
    size_t i = 0;
    while (i < rows.size()) {
        size_t end = i;
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1)
            ++end;
        int first = rows[i], last = rows[end];
        m_Table->AddRowRangeSelection(first, last);
        i = end + 1;
    }
}

void CAtomListEditor::SelectAllSlot()
{
    m_Table->SelectAllVisibleRows();
    RefreshTable();
}

void CAtomListEditor::InvertSelectionSlot()
{
    const int current = m_Table->currentRow();
    const int addRow = m_Table->numRows() - 1;
    int col = m_Table->currentColumn();
    // Collects the visible atom rows that are not selected, leaving out the add row and the row
    // given as except; -1 leaves out none. It reads the live selection, so it must run before
    // anything is cleared.
    auto unselectedRows = [this, addRow](int except) {
        std::vector<int> rows;
        for (int row = 0; row < addRow; ++row) {
            if (row != except && !m_Table->isRowHidden(row) && !m_Table->IsVisibleRowSelected(row))
                rows.push_back(row);
        }
        return rows;
    };

    // With nothing selected, or with the add row selected, the inverse is all visible atom rows.
    // The add row is deselected last, after the current cell has moved off it. If no row can be
    // selected, everything stays as it was.
    if (!m_Table->selectionModel()->hasSelection() || AddRowSelected()) {
        const std::vector<int> rows = unselectedRows(-1);
        SelectRowRuns(rows);
        if (!rows.empty()) {
            m_Table->setCurrentCell(rows.front(), col);
            m_Table->DeselectRow(addRow);
        }
        return;
    }
    // The current row counts as selected, so it is always left out of the inverse. With rows 0 to
    // 4, rows 1 and 2 selected and row 2 current, this gives 0, 3 and 4, and row 0 becomes
    // current.
    const std::vector<int> rows = unselectedRows(current);
    m_Table->selectionModel()->clearSelection();
    SelectRowRuns(rows);
    if (!rows.empty()) {
        m_Table->setCurrentCell(rows.front(), col);
    } else {
        // Nothing is left to select, so the current cell goes to the add row. It avoids the
        // Highlight column by starting again from column 0, then moves right to the first shown
        // column, stopping at the last column at the latest.
        if (col == 1 || col < 0)
            col = 0;
        while (col < m_Table->numCols() - 1 && !IsColumnShown(col))
            ++col;
        m_Table->setCurrentCell(addRow, col);
    }
    m_Table->DeselectRow(current);
}

// Adds the rows of the atoms selected in the view to the table's selection; rows already selected
// stay so.
void CAtomListEditor::SelectRowsOfGenerallySelectedAtoms()
{
    // Only the active view's selection speaks for this molecule's atoms.
    if (!MoleculeInActiveView())
        return;
    CAtomSelectionWidget* selection = GlobalViewCtrl()->ActiveView()->AtomSelectionWidget();
    if (!selection || selection->Molecule() != m_Molecule.data() || selection->CountSelectedAtoms(false) == 0)
        return;
    const BRUtil_UniqueID& key = m_Molecule->ID();
    std::vector<int> rows;
    const int atomRows = m_Table->numRows() - 1;
    for (int row = 0; row < atomRows; ++row) {
        const CAtom* atom = LiveAtomOfRow(row);
        // Rows hidden by the sublist filter are left out, even if their atom is selected in the
        // view.
        if (atom && !m_Table->isRowHidden(row) && IsGenerallySelected(atom, key))
            rows.push_back(row);
    }
    SelectRowRuns(rows);
    UpdateEditMenuSlot();
}

void CAtomListEditor::GenerallySelectAtomsOfSelectedRows()
{
    // A second view's selection editor would mark these atoms under its own
    // molecule's key.
    if (!MoleculeInActiveView())
        return;
    CAtomSelectionWidget* selection = GlobalViewCtrl()->ActiveView()->AtomSelectionWidget();
    if (!selection || selection->Molecule() != m_Molecule.data())
        return;
    selection->SelectAtoms(LiveRowAtoms(true));
    m_Molecule->UpdateViews(false, false);
}

void CAtomListEditor::RowViewActionSlot_Sort_Ascending()
{
    SortRows(m_Table->currentColumn(), true, false);
}

void CAtomListEditor::RowViewActionSlot_Sort_Descending()
{
    SortRows(m_Table->currentColumn(), false, false);
}

// Sorts only the editor's rows; the molecule's atom list keeps its order until one of the by-row
// reorders is run. Unless allRows is set, the sort is confined to the selected rows.
void CAtomListEditor::SortRows(int col, bool ascending, bool allRows)
{
    if (col < 0 || col >= CALEColumn::KindCount || !m_Molecule || m_Molecule->GetAtomList()->Count() < 2)
        return;
    // An open cell edit is completed while its row still shows the atom it was begun on.
    m_Table->FinishEditing(true);
    statusBar()->showMessage(QStringLiteral("Sorting selected rows in ") + (ascending ? "ascending" : "descending")
                             + QStringLiteral(" order by ") + m_Columns[col].m_title
                             + QStringLiteral(".  Please wait ..."));
    // Disabling the editor keeps input away while the rows are rearranged; the enabled state and
    // the cursor are both restored below, whether or not anything was sorted.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // Each atom keeps the list position noted for its row wherever it goes.
    QHash<const CAtom*, int> positions;
    positions.reserve(int(m_RowAtoms.size()));
    for (size_t row = 0; row < m_RowAtoms.size(); ++row)
        positions.insert(m_RowAtoms[row], m_RowPositions[row]);
    // Sort rearranges m_RowAtoms in place, so the positions have to be rebuilt to match: A, B, C
    // at 0, 1, 2 sorted to C, A, B gives 2, 0, 1. Without this LiveAtomOfRow would find a
    // different atom at the noted position and treat the moved rows as dead.
    const bool sorted = m_Columns[col].Sort(ascending, allRows, this, m_RowAtoms);
    for (size_t row = 0; row < m_RowAtoms.size(); ++row)
        m_RowPositions[row] = positions.value(m_RowAtoms[row], -1);

    setEnabled(true);
    statusBar()->clearMessage();
    if (sorted)
        RefreshTable();
    QApplication::restoreOverrideCursor();
}

// Turns the pending atom into a real one. It stops without a change when no element has been
// chosen or the position is already taken, and the typed values stay in the add row for
// correction.
void CAtomListEditor::AddApplySlot()
{
    // The add row's open editor holds the last value typed for the new atom.
    if (!BeginChange())
        return;
    CAtomList* list = m_Molecule->GetAtomList();
    CAtom* pending = list->PendingAtom();
    if (!pending || pending->AtomicNumber() == 0)
        return;
    const double* p = pending->Position();
    if (const CAtom* found = list->FindAtomNear(p, DuplicateDistance, false)) {
        report_error_mb(QStringLiteral("Error:  Duplicate Atom Position Requested"),
                        QStringLiteral("An atom (Tag = %1) already exists at:  x = %2, y = %3, z = %4")
                            .arg(found->Tag())
                            .arg(p[0], 0, 'g', 6)
                            .arg(p[1], 0, 'g', 6)
                            .arg(p[2], 0, 'g', 6));
        return;
    }
    m_Table->setCurrentCell(m_Table->numRows() - 1, 1);
    // The molecule gets a copy, because the pending atom remains with the list and serves the next
    // addition.
    m_Molecule->InsertAtom(new CAtom(*pending), true, true);
    m_Molecule->Update(true);
    // Atomic number 0 marks the add row as empty again. UpdateAddRow then disables the button, so
    // a second click cannot add the same atom.
    pending->SetAtomicNumber(0);
    UpdateAddRow();
}
