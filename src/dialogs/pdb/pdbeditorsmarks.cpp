// The PDB table editors' marks and row selections: the highlight rules and
// the View menu, marks that leave the views with a hidden editor and come
// back with it, Select All, Invert Selection and the exchange of selections
// with the active view's atom selection editor.

#include "dialogs/pdb/pdbeditors.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/tables/table.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/math/intvectorutil.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <algorithm>
#include <unordered_set>

// ---- highlight rules and the View menu ----

void CPDBTableEditor::ApplyHighlightRules()
{
    if (!m_Built || !m_Molecule)
        return;
    // The option is shared by the editors of a run; each takes it up here.
    QAction* exclusive = MenuItem(m_ViewMenu, ExclusiveItem);
    if (const bool* shared = SharedExclusiveOption())
        exclusive->setChecked(*shared);
    ApplyExclusiveOption();
    if (exclusive->isChecked())
        ApplyExclusiveHighlighting();
    m_Molecule->UpdateViews(false, false);

    const int col = HighlightColumnNumber();
    if (col < 0 || col >= m_Table->numCols())
        return;
    // Leaving the cell and coming back builds its item anew.
    const int row = m_Table->currentRow();
    if (m_Table->currentColumn() == col && row >= 0 && col + 1 < m_Table->numCols()) {
        m_Table->setCurrentCell(row, col + 1);
        m_Table->setCurrentCell(row, col);
    }
    m_Table->UpdateColumn(col);
}

std::vector<CAtom*> CPDBTableEditor::MarkedAtoms() const
{
    std::vector<CAtom*> atoms;
    const CAtomList* list = m_Molecule ? m_Molecule->GetAtomList() : nullptr;
    const int count = list ? list->Count() : 0;
    for (int i = 0; i < count; ++i) {
        CAtom* atom = list->AtomAt(i);
        if (atom->HasMarks() && atom->GetMarks().HasFlags(m_EditorID))
            atoms.push_back(atom);
    }
    return atoms;
}

bool CPDBTableEditor::MoleculeInActiveView() const
{
    const CGraphicView* view = GlobalViewCtrl()->ActiveView();
    return m_Molecule && view && view->Molecule() == m_Molecule.data();
}

void CPDBTableEditor::ViewMenuActivatedSlot(int id)
{
    switch (id) {
    case ExclusiveItem: {
        QAction* item = MenuItem(m_ViewMenu, ExclusiveItem);
        item->setChecked(!item->isChecked());
        if (bool* exclusive = SharedExclusiveOption())
            *exclusive = item->isChecked();
        ApplyHighlightRules();
        break;
    }
    case CenterItem: {
        if (!MoleculeInActiveView())
            return;
        const std::vector<CAtom*> atoms = MarkedAtoms();
        if (atoms.empty())
            return;
        double centre[3] = { 0.0, 0.0, 0.0 };
        for (const CAtom* atom : atoms) {
            for (int k = 0; k < 3; ++k)
                centre[k] += atom->Position()[k];
        }
        for (double& value : centre)
            value /= double(atoms.size());
        if (CGLViewWidget* view = GlobalViewCtrl()->ActiveView()->CurrentGLView())
            view->CenterOn(centre[0], centre[1], centre[2]);
        break;
    }
    case SelectHighlightedItem:
    case DeselectHighlightedItem: {
        if (!MoleculeInActiveView())
            return;
        CAtomSelectionWidget* selection = GlobalViewCtrl()->ActiveView()->AtomSelectionWidget();
        if (!selection || selection->Molecule() != m_Molecule.data())
            return;
        const std::vector<CAtom*> atoms = MarkedAtoms();
        if (id == SelectHighlightedItem)
            selection->SelectAtoms(atoms);
        else
            selection->DeselectAtoms(atoms);
        break;
    }
    default:
        break;
    }
}

// ---- marks of a hidden editor ----

void CPDBTableEditor::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    SetMarksShown(false);
}

void CPDBTableEditor::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Hiding made the marks inactive; a shown editor's marks show again, so
    // that a view window minimised and restored keeps its highlights.
    SetMarksShown(true);
}

void CPDBTableEditor::SetMarksShown(bool shown)
{
    if (!m_Molecule)
        return;
    if (CAtomList* list = m_Molecule->GetAtomList())
        list->SetMarksActive(shown, &m_EditorID);
    m_Molecule->UpdateViews(false, false);
}

// ---- row selections ----

void CPDBTableEditor::SelectRowRuns(const std::vector<int>& rows)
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

void CPDBTableEditor::SelectAllSlot()
{
    m_Table->SelectAllVisibleRows();
    RefreshAll();
}

void CPDBTableEditor::InvertSelectionSlot()
{
    const int rows = m_Table->numRows();
    if (rows == 0)
        return;
    const int current = m_Table->currentRow();
    int col = std::max(m_Table->currentColumn(), 0);
    auto visibleRowsOutside = [this, rows](int except) {
        std::vector<int> found;
        for (int row = 0; row < rows; ++row) {
            if (row != except && !m_Table->isRowHidden(row) && m_Table->rowHeight(row) > 0
                && !m_Table->IsVisibleRowSelected(row))
                found.push_back(row);
        }
        return found;
    };

    if (!m_Table->selectionModel()->hasSelection()) {
        const std::vector<int> all = visibleRowsOutside(-1);
        SelectRowRuns(all);
        if (!all.empty())
            m_Table->setCurrentCell(all.front(), col);
        return;
    }
    // The current row counts as selected.
    const std::vector<int> inverse = visibleRowsOutside(current);
    m_Table->selectionModel()->clearSelection();
    SelectRowRuns(inverse);
    if (!inverse.empty()) {
        m_Table->setCurrentCell(inverse.front(), col);
        m_Table->DeselectRow(current);
        return;
    }
    if (col == HighlightColumnNumber())
        col = 0;
    // A hidden column cannot hold the current cell.
    while (col < m_Table->numCols() - 1 && !IsColumnShown(col))
        ++col;
    m_Table->setCurrentCell(0, col);
    if (current != 0)
        m_Table->DeselectRow(current);
}

void CPDBTableEditor::SelectRowsOfGenerallySelectedAtoms()
{
    // Only the active view's selection speaks for this molecule's atoms.
    if (!MoleculeInActiveView())
        return;
    CAtomSelectionWidget* selection = GlobalViewCtrl()->ActiveView()->AtomSelectionWidget();
    if (!selection || selection->Molecule() != m_Molecule.data() || selection->CountSelectedAtoms(false) == 0)
        return;
    // The row of each item, looked up rather than searched for.
    std::vector<int> rowOfItem(size_t(ItemCount()) + 1, -1);
    for (size_t row = 0; row < m_RowMap.size(); ++row) {
        const int item = m_RowMap[row];
        if (item >= 1 && size_t(item) < rowOfItem.size() && rowOfItem[size_t(item)] < 0)
            rowOfItem[size_t(item)] = int(row);
    }
    const CAtomList* list = m_Molecule->GetAtomList();
    const int count = list ? list->Count() : 0;
    std::vector<int> rows;
    std::vector<int> items;
    for (int i = 0; i < count; ++i) {
        const CAtom* atom = list->AtomAt(i);
        if (!selection->IsGenerallySelected(atom))
            continue;
        items.clear();
        ItemsOfAtom(atom, items);
        for (int item : items) {
            if (item < 1 || size_t(item) >= rowOfItem.size())
                continue;
            const int row = rowOfItem[size_t(item)];
            if (row >= 0 && row < m_Table->numRows() && !m_Table->isRowHidden(row) && m_Table->rowHeight(row) > 0)
                rows.push_back(row);
        }
    }
    RemoveDuplicates(rows);
    SelectRowRuns(rows);
}

void CPDBTableEditor::GenerallySelectAtomsOfSelectedRows()
{
    // Another view's selection editor would mark these atoms under its own
    // molecule's key.
    if (!MoleculeInActiveView())
        return;
    CAtomSelectionWidget* selection = GlobalViewCtrl()->ActiveView()->AtomSelectionWidget();
    if (!selection || selection->Molecule() != m_Molecule.data())
        return;
    std::vector<CAtom*> atoms;
    std::unordered_set<const CAtom*> listed;
    std::vector<CAtom*> ofItem;
    const int rows = m_Table->numRows();
    for (int row = 0; row < rows; ++row) {
        if (!m_Table->IsVisibleRowSelected(row))
            continue;
        const int item = ItemOfRow(row);
        if (item == 0)
            continue;
        ofItem.clear();
        AtomsOfItem(item, ofItem);
        // An atom of several selected items is listed once, at its first place.
        for (CAtom* atom : ofItem) {
            if (listed.insert(atom).second)
                atoms.push_back(atom);
        }
    }
    selection->SelectAtoms(atoms);
    m_Molecule->UpdateViews(false, false);
}
