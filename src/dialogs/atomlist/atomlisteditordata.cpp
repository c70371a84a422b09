// The editor's table as plain text for other programs: the visible columns of
// the selected rows, tab-separated, on the clipboard or in a text file; and
// the MM charges dialog that the Edit menu opens.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/mmchargesdialog.h"
#include "dialogs/tables/table.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStringList>

void CAtomListEditor::SelectedRowsText(QStringList& lines)
{
    lines.clear();
    if (m_Table->FirstVisibleRow() < 0)
        return;
    // The column views hide a column by giving its section no width.
    const QHeaderView* header = m_Table->horizontalHeader();
    std::vector<int> columns;
    QStringList titles;
    for (int col = 0; col < CALEColumn::KindCount; ++col) {
        if (header->sectionSize(col) >= 1) {
            columns.push_back(col);
            titles << m_Columns[col].m_title;
        }
    }
    lines << titles.join(QLatin1Char('\t'));
    const int last = m_Table->LastVisibleRow();
    for (int row = m_Table->FirstVisibleRow(); row <= last; ++row) {
        if (!m_Table->IsVisibleRowSelected(row))
            continue;
        QStringList fields;
        for (int col : columns) {
            QString text;
            NeedTmpCellItemSlot(row, col, false, &text);
            fields << text;
        }
        lines << fields.join(QLatin1Char('\t'));
    }
}

void CAtomListEditor::CopyDataSlot()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    QStringList lines;
    SelectedRowsText(lines);
    if (lines.isEmpty())
        return;
    clipboard->setText(lines.join(QStringLiteral("\r\n")));
}

void CAtomListEditor::ExportDataSlot()
{
    const QPointer<CAtomListEditor> alive(this);
    const QString name = AskExportTextFileName(this);
    if (!alive || name.isEmpty())
        return;
    QStringList lines;
    SelectedRowsText(lines);
    if (lines.isEmpty())
        return;
    if (!WriteTextLines(name, lines))
        report_error_mb(QStringLiteral("Can't Write File"), name + QStringLiteral(" can't be written."));
}

void CAtomListEditor::AMBERChargesSlot()
{
    if (!BeginChange())
        return;
    // Closing the view deletes the editor, and the dialog with it, while the
    // dialog runs; neither is touched after that.
    QPointer<CMMChargesDialog> dialog = new CMMChargesDialog(this, m_Molecule);
    ExecModal(*dialog);
    delete dialog.data();
}
