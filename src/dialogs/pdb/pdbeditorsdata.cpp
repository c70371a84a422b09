// The PDB table editors' Edit menu and output: undo and redo through the
// molecule, the menu's enabled state, and the visible columns of the selected
// rows as text on the clipboard, in a text file or on paper.

#include "dialogs/pdb/pdbeditors.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/action.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QStringList>

// ---- undo and the Edit menu ----

void CPDBTableEditor::UndoSlot()
{
    // A tool that is modifying the molecule holds its atoms: undo would
    // replace them under it.
    if (m_Molecule && !m_Molecule->IsModifying())
        m_Molecule->Undo();
}

void CPDBTableEditor::RedoSlot()
{
    if (m_Molecule && !m_Molecule->IsModifying())
        m_Molecule->Redo();
}

void CPDBTableEditor::UpdateEditMenuSlot()
{
    if (!m_Built)
        return;
    const bool free = m_Molecule && !m_Molecule->IsModifying();
    MenuItem(m_EditMenu, UndoItem)->setEnabled(free && m_Molecule->CanUndo());
    MenuItem(m_EditMenu, RedoItem)->setEnabled(free && m_Molecule->CanRedo());
    m_CopyAction->setEnabled(m_Table->selectionModel()->hasSelection());
    // The editor's items: residues, or secondary-structure items.
    const bool items = ItemCount() > 0;
    for (int id : { DeleteItem, AddHydrogensItem }) {
        if (QAction* item = MenuItem(m_EditMenu, id))
            item->setEnabled(items);
    }
}

// ---- the table as text ----

void CPDBTableEditor::DataLines(QStringList& lines) const
{
    lines.clear();
    const int first = m_Table->FirstVisibleRow();
    if (first < 0)
        return;
    std::vector<int> columns;
    QStringList fields;
    for (int col = 0; col < m_Table->numCols(); ++col) {
        if (IsColumnShown(col)) {
            columns.push_back(col);
            fields << FrameColumn(col)->m_title;
        }
    }
    lines << fields.join(QLatin1Char('\t'));
    const int last = m_Table->LastVisibleRow();
    for (int row = first; row <= last; ++row) {
        if (!m_Table->IsVisibleRowSelected(row))
            continue;
        fields.clear();
        for (int col : columns)
            fields << m_Table->CellText(row, col);
        lines << fields.join(QLatin1Char('\t'));
    }
}

void CPDBTableEditor::CopyDataSlot()
{
    QClipboard* clipboard = QApplication::clipboard();
    QStringList lines;
    DataLines(lines);
    if (clipboard && !lines.isEmpty())
        clipboard->setText(lines.join(QStringLiteral("\r\n")));
}

void CPDBTableEditor::ExportDataSlot()
{
    const QPointer<CPDBTableEditor> alive(this);
    const QString name = AskExportTextFileName(this);
    if (!alive || name.isEmpty())
        return;
    QStringList lines;
    DataLines(lines);
    if (lines.isEmpty())
        return;
    // Written whole or not at all: a full disk keeps any earlier file.
    if (!WriteTextLines(name, lines))
        report_error_mb(QStringLiteral("Can't Write File"), name + QStringLiteral(" can't be written."));
}

void CPDBTableEditor::PrintSlot()
{
    // The Highlight column's balls do not belong on paper.
    const int col = HighlightColumnNumber();
    const bool highlightShown = col >= 0 && IsColumnShown(col);
    if (highlightShown)
        m_Table->hideColumn(col);
    const QPointer<CPDBTableEditor> alive(this);
    m_Table->PrintTable();
    if (alive && highlightShown)
        m_Table->showColumn(col);
}
