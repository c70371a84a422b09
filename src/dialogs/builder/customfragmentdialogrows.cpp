// The rows of the custom fragment window and what the library edits share:
// making rows, the selection as text, the group an edit acts on, and letting
// the builder go of a fragment file before the file changes.

#include "dialogs/builder/customfragmentdialog.h"

#include "dialogs/builder/customfragmentitems.h"
#include "dialogs/builder/customfragmentstore.h"
#include "dialogs/builder/fragment.h"
#include "main/actions/builderaction.h"
#include "main/window/appwindow.h"
#include "utils/core/messagebox.h"
#include "utils/widgets/listview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

namespace {

} // namespace

// The new row must get its entry in m_GroupPaths at the same top-level index, because
// GroupRenamedSlot looks the directory up by that index.
QTreeWidgetItem* CCustomFragmentDialog::AddGroupRow(QTreeWidgetItem* after, const QString& text)
{
    auto* row = new CListViewFragmentGroupItem(m_ListView, after, text);
    // The top group is the library itself: it keeps its name.
    const bool top = m_ListView->indexOfTopLevelItem(row) == 0;
    // GroupRenamedSlot turns down index 0 as well, so the top group stays put even if an edit of
    // it gets that far.
    row->setRenameEnabled(0, !top);
    row->setFlags(row->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    row->m_paintFocus = false;
    row->setExpanded(true);
    connect(row, &TListItemBase::RenamedSignal, this, &CCustomFragmentDialog::GroupRenamedSlot);
    connect(row, &TListItemBase::DropRequestedSignal, this, &CCustomFragmentDialog::DropRequestedSlot);
    return row;
}

// Column 0 stays empty and closed to editing. Columns 1 and 2 hold name and description, the two
// columns MemberEditedSlot accepts; it tells them apart by the column number.
QTreeWidgetItem* CCustomFragmentDialog::AddFragmentRow(QTreeWidgetItem* group, QTreeWidgetItem* after,
                                                       const QString& name, const QString& description)
{
    auto* row = new CListViewFragmentItem(group, after, name, description);
    row->setRenameEnabled(1, true);
    row->setRenameEnabled(2, true);
    row->SetColumnGrid(1, true);
    row->SetColumnGrid(2, true);
    row->setFlags(row->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    row->m_paintFocus = false;
    connect(row, &TListItemBase::RenamedSignal, this, &CCustomFragmentDialog::MemberEditedSlot);
    connect(row, &TListItemBase::DropRequestedSignal, this, &CCustomFragmentDialog::DropRequestedSlot);
    return row;
}

// Writes one line for each selected row, in list order: G, group index and name, or F, fragment
// number, name and description, joined by CustomFragmentSeparator. With nothing selected the text
// is empty.
QString CCustomFragmentDialog::SelectionText() const
{
    QString text;
    int record = 0;
    for (int i = 0; i < m_ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_ListView->topLevelItem(i);
        if (group->isSelected())
            text += QStringLiteral("G") + CustomFragmentSeparator + QString::number(i) + CustomFragmentSeparator
                    + group->text(0) + '\n';
        // The number counts unselected fragments too and runs on across groups: with two fragments
        // in the first group, the first fragment of the second group is number 2.
        for (int j = 0; j < group->childCount(); ++j, ++record) {
            QTreeWidgetItem* row = group->child(j);
            if (row->isSelected())
                text += QStringLiteral("F") + CustomFragmentSeparator + QString::number(record)
                        + CustomFragmentSeparator + row->text(1) + CustomFragmentSeparator + row->text(2) + '\n';
        }
    }
    return text.trimmed();
}

// Rows come in list order, not in the order they were clicked. A selected group does not bring its
// fragments along; they are listed only if selected themselves.
QList<QTreeWidgetItem*> CCustomFragmentDialog::SelectedRows() const
{
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < m_ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_ListView->topLevelItem(i);
        if (group->isSelected())
            rows << group;
        for (int j = 0; j < group->childCount(); ++j)
            if (group->child(j)->isSelected())
                rows << group->child(j);
    }
    return rows;
}

// A selected group wins over selected fragments, wherever they stand: with group A and a fragment
// of group C selected, the result is A. Among several of one kind the lowest in the list counts.
QTreeWidgetItem* CCustomFragmentDialog::TargetGroupRow() const
{
    QTreeWidgetItem* lastGroup = nullptr;
    QTreeWidgetItem* lastFragmentGroup = nullptr;
    for (QTreeWidgetItem* row : SelectedRows()) {
        if (row->parent())
            lastFragmentGroup = row->parent();
        else
            lastGroup = row;
    }
    if (lastGroup)
        return lastGroup;
    if (lastFragmentGroup)
        return lastFragmentGroup;
    // Without a selection the last group is taken; null comes back only for an empty list, so
    // callers have to check.
    const int count = m_ListView->topLevelItemCount();
    return count > 0 ? m_ListView->topLevelItem(count - 1) : nullptr;
}

// Takes away the row alone: m_Records, m_GroupPaths and the files on disk are left for the caller
// to bring into step. The pointer is dead afterwards.
void CCustomFragmentDialog::RemoveRow(QTreeWidgetItem* row)
{
    // The list repaints while a row leaves it; a row half destroyed would be
    // painted as what it no longer is.
    if (QTreeWidgetItem* parent = row->parent())
        parent->takeChild(parent->indexOfChild(row));
    else
        m_ListView->takeTopLevelItem(m_ListView->indexOfTopLevelItem(row));
    // Taking the row out handed its ownership to this method, so it has to be deleted here; a
    // group's child rows go with it.
    delete row;
}

// The extra pixels are added to the width just fitted: contents 80 wide with an extra of 15 give a
// column of 95.
void CCustomFragmentDialog::FitColumn(int column, int extra)
{
    m_ListView->resizeColumnToContents(column);
    m_ListView->setColumnWidth(column, m_ListView->columnWidth(column) + extra);
}

// Has to run before a file or directory is renamed or rewritten, while the fragment's path still
// holds. Without a window, builder or fragment there is nothing to let go.
void CCustomFragmentDialog::ReleaseBuilderFragment()
{
    AppWindow* window = ExistingAppWindow();
    CBuilderAction* builder = window ? window->BuilderAction() : nullptr;
    CFragment* fragment = builder ? builder->Fragment() : nullptr;
    if (!fragment)
        return;
    // Saving comes first, while the fragment has not yet been invalidated.
    fragment->Save();
    fragment->Invalidate();
}

// A path is free when nothing on disk has it and no record claims it. The records matter because a
// fragment not yet written has a path but no file.
QString CCustomFragmentDialog::FreeFragmentPath(const QString& directory, const QString& baseName) const
{
    QSet<QString> held;
    for (const CFragmentData& record : m_Records)
        held.insert(QDir::cleanPath(record.m_Path));
    // QFileInfo::exists follows links and reports a dangling one as missing, hence the separate
    // link test. Cleaned paths make "lib//a.frg" and "lib/a.frg" count as the same.
    auto isFree = [&held](const QString& path) {
        return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink() && !held.contains(QDir::cleanPath(path));
    };
    const QString plain = directory + QLatin1Char('/') + baseName + QStringLiteral(".frg");
    if (isFree(plain))
        return plain;
    // Five random characters, one more each time the name is taken; no file
    // is made, as a new fragment has none until it is written.
    static const char Characters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int length = 5;; ++length) {
        QString suffix;
        // The bound is the number of characters in the table, ten digits and 26 letters; a change
        // to one needs a change to the other.
        for (int i = 0; i < length; ++i)
            suffix += QLatin1Char(Characters[QRandomGenerator::global()->bounded(36)]);
        const QString path = directory + QLatin1Char('/') + baseName + suffix + QStringLiteral(".frg");
        if (isFree(path))
            return path;
    }
}

// Only the last level is made, so the parent must exist, and a directory already there counts as a
// failure.
bool CCustomFragmentDialog::MakeGroupDirectory(const QString& path)
{
    if (!QDir().mkdir(path)) {
        report_error_mb(tr("Creating Directory for Fragment Group"),
                        tr("The following directory could not be created:\n\n") + path);
        return false;
    }
    // Creating the empty order file also proves that the directory can be written to.
    QFile order(path + QLatin1Char('/') + CustomFragmentOrderFile);
    if (!order.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        report_error_mb(tr("Creating Writable Directory for Custom Fragment Group"),
                        tr("The following directory could not be created as writable:\n\n") + path);
        // rmdir removes only an empty directory, so a failed attempt leaves no half-made group and
        // deletes no files.
        QDir().rmdir(path);
        return false;
    }
    return true;
}

// The cast is unchecked: m_ListView has to be created as a CFragmentListView.
bool CCustomFragmentDialog::OwnDragRunning() const
{
    return static_cast<CFragmentListView*>(m_ListView)->OwnDragRunning();
}

// This only shows the message; the caller itself has to leave the group as it was.
void CCustomFragmentDialog::ReportTopGroupChange()
{
    report_error_mb(tr("Illegal Change to \"./\" custom fragment group"),
                    tr("The \"./\" custom fragment group cannot be renamed,\ndeleted, cut or moved from the top of "
                       "the list."));
}
