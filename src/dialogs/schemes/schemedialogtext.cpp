// The scheme editor's schemes as plain text: one writer for files, the
// clipboard and drags, one reader for what comes back through them.

#include "dialogs/schemes/schemedialog.h"

#include "dialogs/schemes/schemeitems.h"
#include "dialogs/setup/duvardialogdata.h"
#include "main/app/product.h"
#include "platform/useraccount.h"
#include "utils/core/beep.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/listview.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Turns the selected schemes into text and text back into tree rows. SchemeText writes one record
// per scheme, as group_/_name_=_keywords followed by tagged fields, and serves saving, copying,
// cutting and dragging. Opening, pasting and dropping all end in ReadSchemeText, which parses
// every record before it changes the tree, then creates missing groups and finally the rows. The
// selection steers both directions: it decides what is written and, on a merge, which group takes
// records that name none.
const char* const SchemeTextEquals = "_=_";
const char* const SchemeTextGroup = "_/_";
const char* const SchemeTextLink0 = "_Link0_";
const char* const SchemeTextTitle = "_Title_";
const char* const SchemeTextAddInp = "_AddInp_";
const char* const SchemeTextLastUsed = "_LastUsed_";
const char* const SchemeTextFilter = "Text Files (*.txt);;All Files (*)";

// One scheme read from the text.
struct SchemeTextRecord
{
    QString group;      // empty: the target group's
    QString name;
    QString keywords;
    // Filled from the default sections when Korvane text has no link0 tag. A tag with nothing
    // after it stays empty.
    QString link0;
    QString title;
    // May hold several lines; its line feeds are restored once the record has been split.
    QString additionalInput;
    QString lastUsed;
};

// Splits at the tags that are present, in order: the text before the first
// is the first field, the text after each tag its own field.
void SchemeTextSplitFields(QString rest, const QList<QPair<const char*, QString*>>& tags, QString* first)
{
    // Points to the field that the text now being read belongs to. With the tags link0, title and
    // last used, "opt_Title_Water_LastUsed_x" puts "opt" in the first field, skips link0, then
    // gives "Water" and "x". The tags must be listed in the order they have in the text, as the
    // search never goes back.
    QString* field = first;
    for (const auto& tag : tags) {
        const int at = rest.indexOf(QLatin1String(tag.first));
        if (at < 0)
            continue;
        *field = rest.left(at);
        rest = rest.mid(at + int(qstrlen(tag.first)));
        field = tag.second;
    }
    *field = rest;
}

} // namespace

// A selected group brings all its schemes except the fixed rows, each with the group's name in
// front. A scheme selected by itself is written without a group, so a merge puts it into the
// target group.
QString CSchemeDialog::SchemeText() const
{
    if (SelectedItemCount() == 0)
        return QString();
    const bool korvane = m_engineKind == 1;
    const QString equals = QLatin1String(SchemeTextEquals);
    QString records;
    // The fields come in a fixed order for both engines: keywords, link0, title, additional input,
    // last used. Without Korvane, the second and fourth are not written.
    const auto add = [&](const QString& name, const QStringList& fields) {
        records += name + equals + fields.value(0);
        if (korvane)
            records += QLatin1String(SchemeTextLink0) + fields.value(1) + QLatin1String(SchemeTextTitle)
                       + fields.value(2) + QLatin1String(SchemeTextAddInp) + fields.value(3);
        else
            records += QLatin1String(SchemeTextTitle) + fields.value(2);
        records += QLatin1String(SchemeTextLastUsed) + fields.value(4) + QLatin1Char('\n');
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = m_tree->topLevelItem(i);
        const QString groupName = group->text(0) + QLatin1String(SchemeTextGroup);
        if (group->childCount() == 0) {
            if (group->isSelected()) {
                const QString empty = QStringLiteral("(Empty)");
                add(groupName + empty, { empty, empty, empty, empty, empty });
            }
            continue;
        }
        for (int j = 0; j < group->childCount(); ++j) {
            const QTreeWidgetItem* row = group->child(j);
            if (IsFixedRow(row) || (!group->isSelected() && !row->isSelected()))
                continue;
            // The tree has fewer columns without Korvane: title is column 3 and last used column
            // 4, where Korvane has them in 4 and 6. Blanks fill the gaps so that the order
            // expected by add holds.
            const QStringList fields = korvane ? QStringList{ row->text(2), row->text(3), row->text(4),
                                                              row->text(5), row->text(6) }
                                               : QStringList{ row->text(2), QString(), row->text(3), QString(),
                                                              row->text(4) };
            add(group->isSelected() ? groupName + row->text(1) : row->text(1), fields);
        }
    }
    // The reader has no rule for "###". It drops these heading lines because they do not split
    // into two pieces at "_=_".
    const QString header = korvane ? QStringLiteral("### Korvane Calculation Schemes\n")
                                   : QStringLiteral("### ORLEX Calculation Schemes\n");
    return header + QStringLiteral("### ") + ProductFullVersionString() + QLatin1Char('\n') + QStringLiteral("### ")
           + UserAndComputerName() + QLatin1Char('\n') + QStringLiteral("### ")
           + QLocale().toString(QDateTime::currentDateTime()) + QLatin1Char('\n') + records;
}

// With merge false the user is asked first, and the tree is emptied only after at least one record
// has been read. The source is used only in the error message.
void CSchemeDialog::ReadSchemeText(const QString& input, bool merge, const QString& source)
{
    if (!merge && m_tree->topLevelItemCount() > 0
        && report_warning_mb(QStringLiteral("Replacing Scheme Data"),
                             QStringLiteral("Are you sure you want to replace the current scheme data?"), 2)
               != MessageBoxYes)
        return;
    QString text = input;
    // The pair has to go first; otherwise its carriage return would become a second line feed and
    // split the text once more.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // An additional input keeps its line breaks as carriage returns until
    // the record is split into fields.
    const QString addInp = QLatin1String(SchemeTextAddInp);
    // In "_AddInp_a", line feed, "b_LastUsed_x", the line feed between a and b becomes a carriage
    // return, so the split into lines below keeps the record whole. The line feed after x lies
    // beyond the tag and still ends the record.
    for (int at = text.indexOf(addInp); at >= 0; at = text.indexOf(addInp, at + 1)) {
        int end = text.indexOf(QLatin1String(SchemeTextLastUsed), at + 1);
        if (end < 0)
            end = text.indexOf(QLatin1String(SchemeTextEquals), at + 1);
        if (end < 0)
            end = text.size();
        // One character replaces one character, so the positions found above stay valid.
        for (int i = at + 1; i < end; ++i)
            if (text.at(i) == QLatin1Char('\n'))
                text[i] = QLatin1Char('\r');
    }

    const bool korvane = m_engineKind == 1;
    QList<SchemeTextRecord> records;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // A record needs exactly one "_=_" with text on both sides. Headings, blank lines and a
        // bare "name_=_" are passed over without a message.
        const QStringList pieces = line.split(QLatin1String(SchemeTextEquals), Qt::SkipEmptyParts);
        if (pieces.size() != 2)
            continue;
        const QString& fullName = pieces.at(0);
        // These two names belong to the fixed rows, which the writer leaves out and the reader
        // must not create a second time.
        if (fullName.endsWith(QLatin1String("(Unnamed Scheme)"), Qt::CaseInsensitive)
            || fullName.endsWith(QLatin1String("(Default Scheme)"), Qt::CaseInsensitive))
            continue;
        // "Tests_/_Opt" gives the group "Tests" and the name "Opt"; "Opt" alone leaves the group
        // empty, to be settled once the target is known.
        const QStringList nameParts = fullName.split(QLatin1String(SchemeTextGroup), Qt::SkipEmptyParts);
        // Separators alone name nothing.
        if (nameParts.isEmpty())
            continue;
        SchemeTextRecord record;
        record.group = nameParts.size() > 1 ? nameParts.at(0) : QString();
        record.name = nameParts.size() > 1 ? nameParts.at(1) : nameParts.at(0);
        QString rest = pieces.at(1);
        if (korvane) {
            const bool hasLink0 = rest.contains(QLatin1String(SchemeTextLink0));
            // The additional input is cut out before the other tags are split.
            // "k_Link0_l_Title_t_AddInp_a_LastUsed_u" leaves "k_Link0_l_Title_t_LastUsed_u", which
            // has just the tags the splitter is given.
            const int addAt = rest.indexOf(addInp);
            if (addAt >= 0) {
                int end = rest.indexOf(QLatin1String(SchemeTextLastUsed), addAt);
                if (end < 0)
                    end = rest.size();
                record.additionalInput = rest.mid(addAt, end - addAt);
                record.additionalInput.remove(addInp);
                record.additionalInput.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                rest.remove(addAt, end - addAt);
            }
            SchemeTextSplitFields(rest,
                                  { { SchemeTextLink0, &record.link0 },
                                    { SchemeTextTitle, &record.title },
                                    { SchemeTextLastUsed, &record.lastUsed } },
                                  &record.keywords);
            if (!hasLink0) {
                QString route;
                CLink0Data link0;
                QString title;
                QString additionalInput;
                // The call fills four sections, but only link0 is taken; a title or additional
                // input absent from the text stays empty.
                CDuvarDialogData::GetDefaultSections(route, link0, title, additionalInput);
                record.link0 = link0.Link0String(true, false);
            }
        } else {
            SchemeTextSplitFields(rest, { { SchemeTextTitle, &record.title }, { SchemeTextLastUsed, &record.lastUsed } },
                                  &record.keywords);
        }
        records << record;
    }
    // Nothing to read leaves the tree as it is: a replace by nothing would
    // let the next Ok wipe every stored scheme.
    if (records.isEmpty()) {
        report_error_mb(merge ? QStringLiteral("Merging Scheme Data") : QStringLiteral("Replacing Scheme Data"),
                        QStringLiteral("Data from ") + source + QStringLiteral(" is not valid scheme data."));
        return;
    }

    // On a merge the target is the last selected group in tree order, else the group of the last
    // selected scheme, else the last group. A replace has no target, so its records without a
    // group go to "Main".
    QTreeWidgetItem* target = nullptr;
    if (merge) {
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            if (m_tree->topLevelItem(i)->isSelected())
                target = m_tree->topLevelItem(i);
        if (!target) {
            if (QTreeWidgetItem* scheme = LastSelectedScheme(nullptr))
                target = scheme->parent();
            else
                target = LastGroup();
        }
    }
    // Each group name is listed once, in order of first appearance, so new groups are created in
    // the order of the text.
    QStringList groups;
    for (SchemeTextRecord& record : records) {
        if (record.group.isEmpty() && !target)
            record.group = QStringLiteral("Main");
        const QString group = record.group.isEmpty() ? target->text(0) : record.group;
        if (!groups.contains(group))
            groups << group;
    }
    if (!merge) {
        ResetTree();
        target = nullptr;
    }

    // Each new group becomes the anchor for the next one, so they follow the target in sequence.
    // Groups that already exist stay where they are and take the new schemes in.
    QTreeWidgetItem* anchor = target ? target : LastGroup();
    QTreeWidgetItem* firstGroup = nullptr;
    for (const QString& name : groups) {
        if (FindGroup(name))
            continue;
        anchor = CreateGroupItem(nullptr, anchor, name);
        if (!firstGroup)
            firstGroup = anchor;
    }
    QTreeWidgetItem* firstScheme = nullptr;
    for (const SchemeTextRecord& record : records) {
        if (record.name == QLatin1String("(Empty)"))
            continue;
        QTreeWidgetItem* group = record.group.isEmpty() ? target : FindGroup(record.group);
        if (!group)
            continue;
        QString name = record.name;
        // A taken name gets the first free number: with "Opt" and "Opt(2)" in the group, another
        // "Opt" becomes "Opt(3)". Rows are added as the loop goes, so duplicates within the text
        // are numbered too.
        for (int serial = 2; FindScheme(name, group); ++serial)
            name = record.name + QStringLiteral("(%1)").arg(serial);
        QTreeWidgetItem* after = LastSelectedScheme(group);
        if (!after)
            after = LastScheme(group);
        // Keeps a new scheme from being placed straight after the unnamed row; it goes after the
        // default row instead.
        if (after && after == m_unnamedItem)
            after = m_defaultItem;
        QTreeWidgetItem* row = CreateSchemeItem(group, after, QString(), name, record.keywords,
                                                korvane ? record.link0 : QString(), record.title,
                                                korvane ? record.additionalInput : QString(), record.lastUsed);
        if (!firstScheme)
            firstScheme = row;
    }
    AdjustColumnWidth(0);
    AdjustColumnWidth(1);
    // A merge selects the first scheme it added, or the first new group if it added only groups. A
    // replace, or a merge that added neither, falls back to the default row or else the first
    // top-level row.
    QTreeWidgetItem* selected = merge ? (firstScheme ? firstScheme : firstGroup) : nullptr;
    if (!selected)
        selected = m_defaultItem ? static_cast<QTreeWidgetItem*>(m_defaultItem) : m_tree->topLevelItem(0);
    SelectOnly(selected);
}

// ---- channels ----

void CSchemeDialog::SaveSlot()
{
    // The dialog below starts in the current directory, so the check has to come before it is
    // built.
    CheckCurrentDirectory(true, false);
    QFileDialog dialog(this, QStringLiteral("Specify a Text File To Export Scheme Data To"), QDir::currentPath(),
                       QLatin1String(SchemeTextFilter));
    dialog.setObjectName(QStringLiteral("scheme_save_dialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question below asks about an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    QString name = dialog.selectedFiles().value(0).trimmed();
    if (name.isEmpty() || !FileDirectoryExists(name))
        return;
    const QString folder = QFileInfo(name).absolutePath();
    if (DirectoryExists(folder, false))
        QDir::setCurrent(folder);
    // The extension is added before the test for an existing file, so that the question is about
    // the file really written: "water" is tested as "water.txt".
    if (QFileInfo(name).suffix().isEmpty())
        ChangeFileExtension(name, QStringLiteral(".txt"));
    if (QFileInfo::exists(name)
        && report_warning_mb(QStringLiteral("File Exists"), QStringLiteral("File already exists.  Overwrite it?"), 2)
               != MessageBoxYes)
        return;
    // QSaveFile writes to a temporary file, so an existing file keeps its contents until the
    // commit.
    QSaveFile file(name);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (written) {
        QTextStream out(&file);
        out << SchemeText();
        // The stream buffers its output. Without the flush, the status would be read and the file
        // committed before the last text had been written.
        out.flush();
        written = out.status() == QTextStream::Ok && CommitSaveFile(file);
    }
    if (!written)
        report_error_mb(QStringLiteral("Can't Write File"), name + QStringLiteral(" can't be written."));
}

void CSchemeDialog::OpenSchemeFile(bool merge)
{
    CheckCurrentDirectory(true, false);
    QFileDialog dialog(this, QStringLiteral("Select a Text File To Import Scheme Data From"), QDir::currentPath(),
                       QLatin1String(SchemeTextFilter));
    dialog.setObjectName(QStringLiteral("scheme_open_dialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.selectedFiles().value(0).trimmed();
    if (name.isEmpty())
        return;
    // Read as it is: the reader takes every kind of line end.
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        report_error_mb(QStringLiteral("Opening Text File"),
                        QStringLiteral("The following file could not be opened:\n\n     ") + name);
        return;
    }
    // The folder is remembered only once the file has opened. The next open or save dialog then
    // starts there.
    QDir::setCurrent(QFileInfo(name).absolutePath());
    QTextStream in(&file);
    const QString text = in.readAll();
    file.close();
    ReadSchemeText(text, merge, QStringLiteral("File"));
}

void CSchemeDialog::OpenMergeSlot()
{
    OpenSchemeFile(true);
}

void CSchemeDialog::CopySlot()
{
    // Returning early keeps what is on the clipboard; SchemeText would give an empty string here
    // and overwrite it.
    if (SelectedItemCount() == 0) {
        Beep();
        return;
    }
    QApplication::clipboard()->setText(SchemeText());
}

void CSchemeDialog::CutSlot()
{
    if (SelectedItemCount() == 0) {
        Beep();
        return;
    }
    // The copy must come first, since the text is made from the selected rows that the next call
    // deletes.
    CopySlot();
    DeleteSelected(false);
}

void CSchemeDialog::PasteMergeSlot()
{
    ReadSchemeText(QApplication::clipboard()->text(), true, QStringLiteral("Clipboard"));
}

void CSchemeDialog::DragRequestedSlot()
{
    // The text is made from the selection at the moment the tree asks for it.
    m_tree->SetDragText(SchemeText());
}

void CSchemeDialog::DropRequestedSlot(QTreeWidgetItem* row, const QString& text, bool move)
{
    // A drop onto the dragged rows, or into a dragged group, is no drop: a
    // move would delete the very row the text is read into.
    if (!row || row->isSelected() || (row->parent() && row->parent()->isSelected()))
        return;
    // Only a drag from this tree moves; a drop from elsewhere is a copy and
    // leaves this tree's selection alone.
    if (move && m_tree->DropFromThisList() && !DeleteSelected(false))
        return;
    // Selecting the row makes its group the target that ReadSchemeText looks for. This has to
    // follow the deletion above, which works on the dragged selection. The default row stands in
    // for the unnamed one.
    SelectOnly(row == m_unnamedItem ? m_defaultItem : row);
    ReadSchemeText(text, true, QStringLiteral("Drag and Drop"));
}
