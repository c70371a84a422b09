// Deleting groups and fragments in the custom fragment window, with their
// files, and the selection on the clipboard (copy, cut, paste).

#include "dialogs/builder/customfragmentdialog.h"

#include "dialogs/builder/customfragmentstore.h"
#include "utils/core/beep.h"
#include "utils/core/messagebox.h"
#include "utils/widgets/listview.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>

namespace {

// Removes what makes the directory a group, its fragment files and its order
// file, and then the directory when nothing else is left in it. A group may be
// any folder of the user's (the library root can be the home folder): other
// files are theirs.
void RemoveGroupDirectory(const QString& path)
{
    QDir dir(path, QStringLiteral("*.frg"), QDir::NoSort, QDir::Files | QDir::Hidden | QDir::System
                                                            | QDir::CaseSensitive);
    for (const QString& name : dir.entryList())
        QFile::remove(dir.filePath(name));
    QFile::remove(dir.filePath(CustomFragmentOrderFile));
    // Fails while anything else is in it.
    QDir().rmdir(path);
}

} // namespace

void CCustomFragmentDialog::DeleteSlot()
{
    DeleteSelection(true);
}

void CCustomFragmentDialog::DeleteSelection(bool confirm)
{
    const QList<QTreeWidgetItem*> selected = SelectedRows();
    if (selected.isEmpty()) {
        Beep();
        return;
    }
    QTreeWidgetItem* top = m_ListView->topLevelItem(0);
    if (top && top->isSelected()) {
        ReportTopGroupChange();
        return;
    }
    if (confirm) {
        bool groupWithFragments = false;
        for (QTreeWidgetItem* row : selected)
            groupWithFragments = groupWithFragments || (!row->parent() && row->childCount() > 0);
        if (groupWithFragments
            && report_warning_mb(tr("Deleting Fragment Group"),
                                 tr("Deleting a fragment group will delete all of the fragments in the group."), 3)
                   == MessageBoxCancel)
            return;
    }

    m_SelectionGuard = true;
    ReleaseBuilderFragment();

    QTreeWidgetItem* next = nullptr;
    // A fragment row goes with its file and record; the row that follows it,
    // else its group (when it was the only one) or its group's first row.
    auto deleteFragment = [this, &next](QTreeWidgetItem* row) {
        QTreeWidgetItem* group = row->parent();
        const int at = group->indexOfChild(row);
        if (at + 1 < group->childCount())
            next = group->child(at + 1);
        else
            next = group->childCount() == 1 ? group : group->child(0);
        const int index = FragmentIndex(row);
        if (index >= 0 && index < m_Records.size()) {
            m_Records.at(index).RemoveFile();
            m_Records.removeAt(index);
        }
        RemoveRow(row);
    };

    QList<QTreeWidgetItem*> groups;
    for (int i = 0; i < m_ListView->topLevelItemCount(); ++i)
        groups << m_ListView->topLevelItem(i);
    for (QTreeWidgetItem* group : groups) {
        if (!group->isSelected()) {
            QList<QTreeWidgetItem*> rows;
            for (int j = 0; j < group->childCount(); ++j)
                if (group->child(j)->isSelected())
                    rows << group->child(j);
            for (QTreeWidgetItem* row : rows)
                deleteFragment(row);
            continue;
        }
        const int index = m_ListView->indexOfTopLevelItem(group);
        while (group->childCount() > 0)
            deleteFragment(group->child(0));
        if (index + 1 < m_ListView->topLevelItemCount())
            next = m_ListView->topLevelItem(index + 1);
        else
            next = index == 0 ? nullptr : m_ListView->topLevelItem(0);
        if (index >= 0 && index < m_GroupPaths.size()) {
            RemoveGroupDirectory(m_GroupPaths.at(index));
            m_GroupPaths.removeAt(index);
        }
        RemoveRow(group);
    }

    if (!next) {
        for (int i = 0; i < m_ListView->topLevelItemCount() && !next; ++i)
            if (m_ListView->topLevelItem(i)->childCount() > 0)
                next = m_ListView->topLevelItem(i)->child(0);
    }
    if (!next)
        next = m_ListView->topLevelItem(0);
    if (next)
        SelectOnly(next, true);
    m_SelectionGuard = false;
    emit FragmentChangedSignal();
}

void CCustomFragmentDialog::CopySlot()
{
    if (SelectedRows().isEmpty()) {
        Beep();
        return;
    }
    QApplication::clipboard()->setText(SelectionText());
}

void CCustomFragmentDialog::CutSlot()
{
    if (SelectedRows().isEmpty()) {
        Beep();
        return;
    }
    QApplication::clipboard()->setText(SelectionText());
    DeleteSelection(false);
}

void CCustomFragmentDialog::PasteMergeSlot()
{
    // Nothing is merged from the clipboard; the text is only read.
    const QString text = QApplication::clipboard()->text();
    Q_UNUSED(text);
}
