// Dragging rows of the custom fragment window onto other rows: the selection
// is moved or copied to the row dropped on, groups as a whole and fragments
// into the target's group, with their files.

#include "dialogs/builder/customfragmentdialog.h"

#include "utils/text/fileutil.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/listview.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// "<name> copy", "<name> copy 2", ...: the first that none of the taken
// names equals, letter case ignored, and that free() accepts.
template <typename Free>
QString FirstFreeCopyName(const QString& name, const QStringList& taken, Free free)
{
    for (int number = 1;; ++number) {
        const QString candidate = name + QStringLiteral(" copy")
                                  + (number > 1 ? QLatin1Char(' ') + QString::number(number) : QString());
        bool used = false;
        for (const QString& other : taken)
            used = used || other.trimmed().compare(candidate, Qt::CaseInsensitive) == 0;
        if (!used && free(candidate))
            return candidate;
    }
}

} // namespace

// What a drop carries from row to row: each row's record or group path, so
// that after the rows have moved the lists are rebuilt in row order.
struct CCustomFragmentDialog::DropState
{
    bool move = false;
    QTreeWidgetItem* destination = nullptr;
    QTreeWidgetItem* insertAfter = nullptr;
    QTreeWidgetItem* anchor = nullptr;
    QHash<QTreeWidgetItem*, CFragmentData> records;
    QHash<QTreeWidgetItem*, QString> paths;
};

void CCustomFragmentDialog::DragRequestedSlot()
{
    m_ListView->SetDragText(SelectionText());
}

void CCustomFragmentDialog::DropRequestedSlot(QTreeWidgetItem* target, const QString& text, bool move)
{
    // What moves is this window's own selection, so only a drag of its own
    // counts: a text dragged in from elsewhere would move the selection.
    Q_UNUSED(text);
    if (!OwnDragRunning() || !target || target->isSelected() || target->treeWidget() != m_ListView)
        return;
    QTreeWidgetItem* top = m_ListView->topLevelItem(0);
    if (move && top && top->isSelected()) {
        ReportTopGroupChange();
        return;
    }

    m_SelectionGuard = true;
    DropState state;
    state.move = move;
    if (!target->parent()) {
        state.destination = target;
        const int count = target->childCount();
        state.insertAfter = count > 0 ? target->child(count - 1) : nullptr;
    } else {
        state.destination = target->parent();
        state.insertAfter = target;
    }
    state.anchor = state.destination;
    QList<QTreeWidgetItem*> groups;
    for (int i = 0; i < m_ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_ListView->topLevelItem(i);
        groups << group;
        state.paths.insert(group, m_GroupPaths.value(i));
        for (int j = 0; j < group->childCount(); ++j) {
            const int index = FragmentIndex(group->child(j));
            if (index >= 0 && index < m_Records.size())
                state.records.insert(group->child(j), m_Records.at(index));
        }
    }

    ReleaseBuilderFragment();
    for (QTreeWidgetItem* group : groups) {
        if (group->isSelected()) {
            DropGroup(state, group);
            continue;
        }
        QList<QTreeWidgetItem*> rows;
        for (int j = 0; j < group->childCount(); ++j)
            if (group->child(j)->isSelected())
                rows << group->child(j);
        for (QTreeWidgetItem* row : rows)
            DropFragment(state, row);
    }

    m_GroupPaths.clear();
    m_Records.clear();
    for (int i = 0; i < m_ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_ListView->topLevelItem(i);
        group->setDisabled(false);
        group->setExpanded(true);
        m_GroupPaths << state.paths.value(group);
        for (int j = 0; j < group->childCount(); ++j) {
            group->child(j)->setDisabled(false);
            m_Records << state.records.value(group->child(j));
        }
    }
    SelectOnly(target, true);
    m_SelectionGuard = false;
    emit FragmentChangedSignal();
}

void CCustomFragmentDialog::DropGroup(DropState& state, QTreeWidgetItem* group)
{
    if (state.move) {
        if (group != state.anchor) {
            m_ListView->takeTopLevelItem(m_ListView->indexOfTopLevelItem(group));
            m_ListView->insertTopLevelItem(m_ListView->indexOfTopLevelItem(state.anchor) + 1, group);
            group->setExpanded(true);
        }
        group->setDisabled(true);
        state.anchor = group;
        return;
    }
    // The top group is the library itself and is not copied as a group.
    if (m_ListView->indexOfTopLevelItem(group) == 0)
        return;
    // A copy gets a directory and files of its own, so that deleting either
    // leaves the other whole.
    const QString root = m_LibraryBox->currentText();
    QStringList taken;
    for (int i = 0; i < m_ListView->topLevelItemCount(); ++i)
        taken << m_ListView->topLevelItem(i)->text(0);
    const QString name = FirstFreeCopyName(group->text(0).trimmed(), taken, [&root](const QString& candidate) {
        const QFileInfo info(root + QLatin1Char('/') + candidate);
        return !info.exists() && !info.isSymLink();
    });
    const QString path = root + QLatin1Char('/') + name;
    if (!MakeGroupDirectory(path))
        return;
    QTreeWidgetItem* copy = AddGroupRow(state.anchor, name);
    state.paths.insert(copy, path);
    QTreeWidgetItem* last = nullptr;
    for (int i = 0; i < group->childCount(); ++i) {
        QTreeWidgetItem* row = group->child(i);
        CFragmentData record = state.records.value(row);
        if (!record.ChangeDirectory(path, CFragmentData::CopyFile))
            continue;
        last = AddFragmentRow(copy, last, row->text(1), row->text(2));
        state.records.insert(last, record);
    }
    copy->setDisabled(true);
    state.anchor = copy;
}

void CCustomFragmentDialog::DropFragment(DropState& state, QTreeWidgetItem* row)
{
    QTreeWidgetItem* group = row->parent();
    QTreeWidgetItem* destination = state.destination;
    if (group == destination && state.move) {
        // Within the group only the order changes.
        if (row != state.insertAfter) {
            destination->takeChild(destination->indexOfChild(row));
            const int at = state.insertAfter ? destination->indexOfChild(state.insertAfter) + 1 : 0;
            destination->insertChild(at, row);
        }
        row->setDisabled(true);
        state.insertAfter = row;
        return;
    }

    CFragmentData record = state.records.value(row);
    QString name = row->text(1);
    if (group == destination) {
        // A copy in its own group: a file and a name of its own.
        QStringList taken;
        for (int i = 0; i < group->childCount(); ++i)
            taken << group->child(i)->text(1);
        name = FirstFreeCopyName(name.trimmed(), taken, [](const QString&) { return true; });
        record.m_Name = name;
        const QString source = record.m_Path;
        if (!record.RenameFileToName(CFragmentData::CopyFile))
            return;
        // A source file that already bears the copy's name is not copied by
        // the rename: the copy still needs a file of its own, or its header
        // and later its deletion would reach the source.
        if (record.m_Path == source) {
            record.m_Path = FreeFragmentPath(QFileInfo(source).absolutePath(),
                                             CFragmentData::FileNameFromName(name));
            if (!CopyFileIfDifferent(source, record.m_Path))
                return;
        }
        record.WriteHeaderLine();
    } else if (!record.ChangeDirectory(state.paths.value(destination), CFragmentData::CopyFile)) {
        // Not copied: the fragment stays where it was.
        return;
    }
    QTreeWidgetItem* added = AddFragmentRow(destination, state.insertAfter, name, row->text(2));
    state.records.insert(added, record);
    added->setDisabled(true);
    state.insertAfter = added;
    if (state.move) {
        state.records.value(row).RemoveFile();
        state.records.remove(row);
        RemoveRow(row);
    } else {
        row->setDisabled(true);
    }
}
