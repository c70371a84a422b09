// Binding the editor to a molecule and keeping its rows in step: the row
// order, the refresh, the add row, the go-to box and the sublist checks.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/atomlist/atomfilterwidget.h"
#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "main/app/gapp.h"
#include "main/app/isotopes.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/atoms/atomfilterdata.h"
#include "utils/widgets/action.h"
#include "utils/widgets/listview.h"
#include "utils/widgets/spinbox.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

// Binds the editor to one molecule and maps table rows to its atoms. Each update signal runs
// MoleculeUpdatedSlot, which first rebuilds m_RowAtoms and m_RowPositions and then brings the
// table, menus, add row and marks in line with them. The two vectors run in parallel: entry r
// holds the atom shown in row r and its place in the atom list, and LiveAtomOfRow uses the pair to
// tell whether the row is still current. The table has one row more than there are atoms, the last
// being the add row for the list's pending atom. Sublist checks and filter changes only show or
// hide rows and leave the row order alone.
CMolecule* CAtomListEditor::Molecule() const
{
    return m_Molecule.data();
}

void CAtomListEditor::SetMolecule(CMolecule* molecule)
{
    // Has to come before the assignment, since it finds the old molecule through m_Molecule.
    DisconnectMolecule();
    m_Molecule = molecule;
    if (molecule)
        ConnectMolecule(molecule);
    if (auto* filterWindow = findChild<CAtomFilterWidget*>(QString(), Qt::FindDirectChildrenOnly))
        filterWindow->SetMolecule(molecule);
    // Runs for a null molecule as well; the rows are then emptied and only the add row remains.
    MoleculeUpdatedSlot();
}

void CAtomListEditor::ConnectMolecule(CMolecule* molecule)
{
    connect(molecule, &CMolecule::signalUpdate, this, &CAtomListEditor::MoleculeUpdatedSlot);
    // The cell sends its own signal, apart from the molecule's, so it needs its own connection
    // here and its own disconnect later.
    if (CPBCData* cell = molecule->GetPBCData())
        connect(cell, &CPBCData::cellUpdated, this, &CAtomListEditor::MoleculeUpdatedSlot);
    connect(molecule, &QObject::destroyed, this, &CAtomListEditor::MoleculeDestroyedSlot);
}

void CAtomListEditor::DisconnectMolecule()
{
    CMolecule* molecule = m_Molecule.data();
    if (!molecule)
        return;
    // Drops every connection from the molecule to this editor in one call, the destroyed signal
    // included, so binding the same molecule again does not make each slot run twice.
    molecule->disconnect(this);
    if (CPBCData* cell = molecule->GetPBCData())
        cell->disconnect(this);
}

void CAtomListEditor::MoleculeDestroyedSlot()
{
    // The molecule is half destroyed: nothing of it is read any more.
    m_Molecule = nullptr;
    m_SeenList = nullptr;
    // With no molecule the update takes the empty path and clears the row atoms without reading
    // them.
    MoleculeUpdatedSlot();
}

void CAtomListEditor::MoleculeUpdatedSlot()
{
    // The row vectors come first because UpdateRows sizes the table from them and looks its atoms
    // up through them. UpdateAddRow comes after UpdateRows because it finds the add row as the
    // table's last row.
    ResynchroniseRows();
    UpdateColumnAvailability();
    UpdateRows();
    UpdateColumnMenus();
    ApplyColumnVisibility(RecordsShownColumns());
    UpdateAddRow();
    UpdateEditMenuSlot();
    ApplyHighlightMarks();
}

// Rebuilds the row vectors so that each atom of the list has exactly one row, keeping the user's
// row order where possible. With rows C, A, B, after B is deleted and D is put at the front, the
// list is D, A, C; the rows become C, A, D with positions 2, 1, 0.
void CAtomListEditor::ResynchroniseRows()
{
    CAtomList* list = m_Molecule ? m_Molecule->GetAtomList() : nullptr;
    const int count = list ? list->Count() : 0;
    if (count == 0) {
        m_RowAtoms.clear();
        m_RowPositions.clear();
        m_SeenList = list;
        m_SeenResetCount = list ? list->ResetCount() : -1;
        m_HighestLayer = -1;
        return;
    }
    // Where each atom of the list stands; the row entries are looked up here
    // by address only, so an atom that has left the list is never read.
    QHash<const CAtom*, int> positions;
    positions.reserve(count);
    int low = 0, medium = 0, high = 0;
    for (int i = 0; i < count; ++i) {
        CAtom* atom = list->AtomAt(i);
        positions.insert(atom, i);
    }
    list->CountLayers(low, medium, high);
    // The highest layer in use: 2 for high, 1 for medium, 0 for low, -1 for none. Counts of 5 low,
    // 3 medium and 0 high give 1.
    m_HighestLayer = high > 0 ? 2 : (medium > 0 ? 1 : (low > 0 ? 0 : -1));

    // Undo, redo and reloads rewrite the atoms in place: the list shows in
    // its own order again then, as for a new list.
    const bool replaced = list != m_SeenList.data() || list->ResetCount() != m_SeenResetCount;
    m_SeenList = list;
    m_SeenResetCount = list->ResetCount();

    std::vector<CAtom*> rows;
    std::vector<int> rowPositions;
    rows.reserve(size_t(count));
    rowPositions.reserve(size_t(count));
    std::vector<char> shown(size_t(count), 0);
    if (!replaced) {
        // Kept atoms in their row order, each once.
        for (CAtom* atom : m_RowAtoms) {
            // Skips atoms that have left the list and a second entry for an atom already placed.
            auto found = positions.constFind(atom);
            if (found == positions.constEnd() || shown[size_t(*found)])
                continue;
            shown[size_t(*found)] = 1;
            rows.push_back(atom);
            rowPositions.push_back(*found);
        }
    }
    // Then every atom not yet shown, in list order: a new atom placed anywhere
    // in the list gets one row, and no kept row is doubled.
    for (int i = 0; i < count; ++i) {
        if (shown[size_t(i)])
            continue;
        rows.push_back(list->AtomAt(i));
        rowPositions.push_back(i);
    }
    m_RowAtoms.swap(rows);
    m_RowPositions.swap(rowPositions);
}

// Returns the row's atom only if the list still holds that same address at the noted position. The
// row's pointer is compared but never dereferenced, so a deleted atom gives null. An atom that has
// merely moved in the list also gives null until the rows are resynchronised.
CAtom* CAtomListEditor::LiveAtomOfRow(int row) const
{
    if (!m_Molecule || row < 0 || size_t(row) >= m_RowAtoms.size())
        return nullptr;
    const CAtomList* list = m_Molecule->GetAtomList();
    if (!list || list != m_SeenList.data())
        return nullptr;
    const int position = m_RowPositions[size_t(row)];
    if (position >= list->Count())
        return nullptr;
    CAtom* atom = m_RowAtoms[size_t(row)];
    return list->AtomAt(position) == atom ? atom : nullptr;
}

CAtom* CAtomListEditor::AtomOfRow(int row) const
{
    if (!m_Molecule || !m_Table)
        return nullptr;
    const int rows = m_Table->numRows();
    // Rows 0 to rows - 2 are atoms. With 10 atoms the table has 11 rows, and row 10 is the add
    // row, which stands for the pending atom.
    if (row >= 0 && row < rows - 1)
        return LiveAtomOfRow(row);
    if (row == rows - 1) {
        const CAtomList* list = m_Molecule->GetAtomList();
        return list ? list->PendingAtom() : nullptr;
    }
    return nullptr;
}

// Precondition: the table already has its add row as the last row, and count includes it.
void CAtomListEditor::ResizeTable(int count)
{
    const int before = m_Table->numRows();
    if (count == before)
        return;
    // The add row's own cells (its Add button and "-") travel with it.
    if (count > before) {
        // When growing, the new rows must exist before the add row can be swapped to the end. When
        // shrinking, the swap comes first, or the add row would be cut off with the surplus. The
        // row that becomes last may have been hidden by the filter, so it is shown explicitly.
        m_Table->setNumRows(count);
        m_Table->swapRows(before - 1, count - 1);
        m_Table->showRow(count - 1);
    } else {
        m_Table->swapRows(before - 1, count - 1);
        m_Table->setNumRows(count);
        m_Table->showRow(count - 1);
    }
}

void CAtomListEditor::UpdateRows()
{
    const int n = int(m_RowAtoms.size());
    // Taken from the add row before the resize, so that rows created by it get the same height.
    const int height = m_Table->rowHeight(m_Table->numRows() - 1);
    if (height > 0)
        m_Table->verticalHeader()->setDefaultSectionSize(height);
    ResizeTable(n + 1);

    m_Table->SetColumnView(true);
    const bool showSublist = MenuItem(m_SublistMenu, ShowSublistItem)->isChecked();
    const bool showOthers = MenuItem(m_SublistMenu, ShowNonSublistItem)->isChecked();
    for (int row = 0; row < n; ++row) {
        // Equal checks need no filter: both on shows every atom row, both off hides every one.
        // With just one on, a row shows if its match equals showSublist, so with only the
        // non-sublist check on, an atom that does not match gives false == false and is shown.
        bool show = showSublist && showOthers;
        if (showSublist != showOthers) {
            const CAtom* atom = LiveAtomOfRow(row);
            if (!atom)
                continue;
            show = m_FilterData->Matches(atom) == showSublist;
        }
        if (show)
            m_Table->showRow(row);
        else
            m_Table->hideRow(row);
    }
    m_Table->viewport()->update();
    m_Table->SetColumnView(false);

    const int current = m_Table->currentRow();
    // A current cell in a row just hidden moves to the first visible row, going to column 0 if it
    // was in the Highlight column.
    if (current >= 0 && m_Table->isRowHidden(current)) {
        const int first = m_Table->FirstVisibleRow();
        const int col = m_Table->currentColumn() == 1 ? 0 : m_Table->currentColumn();
        if (first >= 0)
            m_Table->setCurrentCell(first, col);
    }
}

void CAtomListEditor::UpdateAddRow()
{
    const CAtomList* list = m_Molecule ? m_Molecule->GetAtomList() : nullptr;
    const CAtom* pending = list ? list->PendingAtom() : nullptr;
    // The pending atom has atomic number 0 until an element is chosen, and again after it has been
    // added, which keeps the button off.
    m_AddButton->setEnabled(pending && pending->AtomicNumber() >= 1);
    const int addRow = m_Table->numRows() - 1;
    TBaseTableItem* tag = m_Table->item(addRow, 3);
    if (!tag) {
        tag = new TTableItem(m_Table, TBaseTableItem::Never, QString());
        m_Table->setItem(addRow, 3, tag);
    }
    tag->setText(QStringLiteral("-"));
    m_Table->viewport()->update();
}

bool CAtomListEditor::IsColumnShown(int col) const
{
    return col >= 0 && col < m_Table->numCols() && !m_Table->isColumnHidden(col) && m_Table->columnWidth(col) > 0;
}

void CAtomListEditor::SetSortActionTexts(const QString& title, bool enabled)
{
    m_AscendingAction->setText(QStringLiteral("&Ascending by ") + title);
    m_AscendingAction->setToolTip(QStringLiteral("Sort Selected Rows - Ascending by ") + title);
    m_DescendingAction->setText(QStringLiteral("&Descending by ") + title);
    m_DescendingAction->setToolTip(QStringLiteral("Sort Selected Rows - Descending by ") + title);
    m_AscendingAction->setEnabled(enabled);
    m_DescendingAction->setEnabled(enabled);
}

void CAtomListEditor::CurrentCellChangedSlot(int row, int col)
{
    if (col > CALEColumn::KindCount - 1)
        return;
    const bool usable = col > 0 && IsColumnShown(col);
    SetSortActionTexts(usable ? m_Columns[col].m_title : QStringLiteral("..."), usable);
    // The box counts rows from 1. Its signals are blocked so that showing the new row does not set
    // off a go-to.
    const QSignalBlocker blocker(m_GoToBox);
    m_GoToBox->setValue(row + 1);
}

void CAtomListEditor::CurRowSlot(int value)
{
    const int rows = m_Table->numRows();
    int row = value - 1;
    if (row < 0)
        row = 0;
    else if (row >= rows)
        row = rows > 1 ? rows - 2 : 0;
    const int current = m_Table->currentRow();
    // A hidden row cannot be made current, so the box returns to the current row's number.
    if (m_Table->isRowHidden(row)) {
        const QSignalBlocker blocker(m_GoToBox);
        m_GoToBox->setValue(current + 1);
        m_Table->setFocus();
        return;
    }
    if (row == current) {
        m_Table->setFocus();
        m_Table->scrollTo(m_Table->model()->index(row, std::max(m_Table->currentColumn(), 0)));
        return;
    }
    const int addRow = rows - 1;
    const bool neitherAddRow = row != addRow && current != addRow && current >= 0;
    const int keys = GApp::ButtonState();
    // Shift extends the selection over the rows between and wins over Control; Control keeps the
    // selection as it is. Without either key, or when the add row is the start or the target, the
    // selection is cleared.
    if ((keys & ShiftCode) && neitherAddRow) {
        int first = std::min(row, current);
        int last = std::max(row, current);
        m_Table->AddRowRangeSelection(first, last);
    } else if (!((keys & ControlCode) && neitherAddRow)) {
        m_Table->clearSelection();
    }
    m_Table->setCurrentCell(row, std::max(m_Table->currentColumn(), 0));
    m_Table->setFocus();
}

void CAtomListEditor::RowViewMenuSublistSlot(int id)
{
    if (id != ShowSublistItem && id != ShowNonSublistItem)
        return;
    QAction* item = MenuItem(m_SublistMenu, id);
    // The check is flipped before UpdateRows, which reads both checks from the menu.
    item->setChecked(!item->isChecked());
    UpdateRows();
}

void CAtomListEditor::FilterDataChangedSlot()
{
    UpdateRows();
    if (QAction* sublist = MenuItem(m_RowsMenu, SublistItem))
        sublist->setEnabled(m_FilterData->HasActiveFilter());
    m_FilterLine->setText(m_FilterData->Description());
}
