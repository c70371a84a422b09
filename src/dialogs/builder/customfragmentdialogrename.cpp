// Renaming groups and editing fragment names and descriptions in place in the
// custom fragment window: the texts are checked, then the directory or file
// follows and the fragment's header line is written again.

#include "dialogs/builder/customfragmentdialog.h"

#include "dialogs/builder/customfragmentstore.h"
#include "dialogs/builder/fragment.h"
#include "main/actions/builderaction.h"
#include "main/window/appwindow.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/listview.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool HasRejectedCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 128 || !IsValidFileNameChar(char(c.unicode())))
            return true;
    return false;
}

bool IsBuilderFragmentFile(const QString& path)
{
    AppWindow* window = ExistingAppWindow();
    CBuilderAction* builder = window ? window->BuilderAction() : nullptr;
    CFragment* fragment = builder ? builder->Fragment() : nullptr;
    return fragment && SameFile(fragment->GetFileName(), path);
}

} // namespace

void CCustomFragmentDialog::GroupRenamedSlot(QTreeWidgetItem* row, int column, const QString& oldText,
                                             const QString& newText)
{
    if (!row || column != 0 || newText == oldText)
        return;
    const QString stripped = newText.trimmed();
    const QString caption = tr("Illegal Group Name");
    bool refused = false;
    if (stripped.isEmpty()) {
        report_error_mb(caption, tr("Group names cannot be empty"));
        refused = true;
    } else if (HasRejectedCharacter(stripped)) {
        report_error_mb(caption, tr("Group names must consist of ASCII characters, excluding\n\nASCII control "
                                    "characters and:  !?*\"'`;/$<>()|{}[]\\:"));
        refused = true;
    }
    for (int i = 0; i < m_ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = m_ListView->topLevelItem(i);
        if (other != row && other->text(0).trimmed().compare(stripped, Qt::CaseInsensitive) == 0) {
            report_error_mb(caption, tr("Group names must be unique"));
            refused = true;
            break;
        }
    }
    const int index = m_ListView->indexOfTopLevelItem(row);
    if (refused || index <= 0 || index >= m_GroupPaths.size()) {
        row->setText(0, oldText);
        return;
    }

    ReleaseBuilderFragment();
    const QString path = m_LibraryBox->currentText() + QLatin1Char('/') + newText;
    if (!QDir().rename(m_GroupPaths.at(index), path)) {
        row->setText(0, oldText);
        return;
    }
    for (int i = 0; i < row->childCount(); ++i) {
        const int record = FragmentIndex(row->child(i));
        if (record >= 0 && record < m_Records.size())
            m_Records[record].ChangeDirectory(path, CFragmentData::PathOnly);
    }
    m_GroupPaths[index] = path;
    emit FragmentChangedSignal();
    FitColumn(0, 5);
}

void CCustomFragmentDialog::MemberEditedSlot(QTreeWidgetItem* row, int column, const QString& oldText,
                                             const QString& newText)
{
    if (!row || !row->parent() || (column != 1 && column != 2) || newText == oldText)
        return;
    const bool name = column == 1;
    const QString caption = name ? tr("Illegal Fragment Name") : tr("Illegal Fragment Description");
    const QString stripped = newText.trimmed();
    if (stripped.isEmpty()) {
        report_error_mb(caption, name ? tr("Fragment names cannot be empty")
                                      : tr("Fragment descriptions cannot be empty"));
        row->setText(column, oldText);
        return;
    }
    // The header line joins description, name and label by this separator: a
    // text holding it would come back split.
    if (newText.contains(CustomFragmentSeparator)) {
        report_error_mb(caption, name ? tr("Fragment names cannot contain \"_;_\"")
                                      : tr("Fragment descriptions cannot contain \"_;_\""));
        row->setText(column, oldText);
        return;
    }
    QTreeWidgetItem* group = row->parent();
    if (name) {
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* other = group->child(i);
            if (other != row && other->text(1).trimmed().compare(stripped, Qt::CaseInsensitive) == 0) {
                report_error_mb(caption, tr("Fragment names should be unique within a group"));
                row->setText(column, oldText);
                return;
            }
        }
    }
    const int index = FragmentIndex(row);
    if (index < 0 || index >= m_Records.size())
        return;
    CFragmentData& record = m_Records[index];
    // The builder writes a fragment it has read back with the texts it read:
    // after a description edit too, that would bring the old header back.
    if (IsBuilderFragmentFile(record.m_Path))
        ReleaseBuilderFragment();
    if (name) {
        record.m_Name = newText;
        const QFileInfo file(record.m_Path);
        if (!file.exists() && !file.isSymLink()) {
            // A row not yet written follows its name, so that the name it
            // had is free for another fragment's file.
            record.m_Path = FreeFragmentPath(file.absolutePath(), CFragmentData::FileNameFromName(newText));
        } else {
            // A failed rename keeps the file and the path.
            record.RenameFileToName(CFragmentData::MoveFile);
        }
    } else {
        record.m_Description = newText;
    }
    record.WriteHeaderLine();
    emit FragmentChangedSignal();
    if (name)
        FitColumn(1, 15);
}
