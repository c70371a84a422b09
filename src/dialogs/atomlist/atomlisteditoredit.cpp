// The atom list editor's entries into the cell edits: an ended cell edit, a
// click or Return on a Highlight cell, a changed Display or Layer choice, and
// a Shift + right click on an atom in a view.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/atomlist/atomlistcelledit.h"
#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "main/app/isotopes.h"

#include <QPushButton>

void CAtomListEditor::CellUpdatedSlot(int row, int col)
{
    CAtomListCellEdit(*this, row, col).Run();
}

void CAtomListEditor::CellClickedSlot(int row, int col, int button)
{
    if (button == Qt::LeftButton && col == 1 && row >= 0 && row < m_Table->numRows() - 1)
        CellUpdatedSlot(row, 1);
}

void CAtomListEditor::ReturnPressedSlot(int row, int col)
{
    if (col == 1 && row >= 0 && row < m_Table->numRows() - 1)
        CellUpdatedSlot(row, 1);
}

void CAtomListEditor::ValueChangedSlot(int row, int col)
{
    const int addRow = m_Table->numRows() - 1;
    if (row >= 0 && row < addRow && (col == 2 || col == 24)) {
        CellUpdatedSlot(row, col);
        // Applied now: the commit that follows must not apply it again.
        TBaseTableItem* item = m_Table->item(row, col);
        if (item && item->rtti() == 1001)
            static_cast<TComboTableItem*>(item)->SyncText();
        return;
    }
    if (row != addRow || col != 4)
        return;
    const TBaseTableItem* item = m_Table->item(row, col);
    QString symbol;
    if (item && item->rtti() == 1001)
        symbol = static_cast<const TComboTableItem*>(item)->currentText();
    else
        symbol = m_Table->text(row, col);
    const int z = AtomicNumberFromSymbol(symbol.trimmed());
    m_AddButton->setEnabled(z >= 1 && z <= 115);
}

int CAtomListEditor::HighlightAtomRow(CAtom* atom)
{
    int row = -1;
    for (int r = 0; atom && r < int(m_RowAtoms.size()); ++r) {
        if (m_RowAtoms[size_t(r)] == atom && AtomOfRow(r) == atom) {
            row = r;
            break;
        }
    }
    if (row < 0)
        return -1;
    if (m_Table->isRowHidden(row))
        return 0;
    m_Table->clearSelection();
    m_Table->setCurrentCell(row, 1);
    CellUpdatedSlot(row, 1);
    return 1;
}
