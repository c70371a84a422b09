// The scheme editor's editing of its tree (new groups and schemes, the name
// rules, deleting) and how the tree goes back into the stored scheme lists
// when the window closes.

#include "dialogs/schemes/schemedialog.h"

#include "dialogs/schemes/schemeitems.h"
#include "dialogs/setup/duvardialogdata.h"
#include "utils/core/beep.h"
#include "utils/core/messagebox.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/listview.h"

#include <QHeaderView>
#include <QPointer>
#include <QRegularExpression>

namespace {

// Joins group and scheme name into one stored string, such as "Group A_/_Scheme B". Both rename
// slots refuse names containing it, because such a string could no longer be split in one way
// only.
const char* const SchemeEditGroupSeparator = "_/_";
// Stands in for the scheme of a group without rows: "Group A" is then saved as "Group
// A_/_(Empty)", which keeps the group in lists that otherwise hold one entry per scheme.
const char* const SchemeEditEmpty = "(Empty)";

// Names are compared without surrounding blanks and letter case.
QString SchemeEditNameKey(const QString& name)
{
    return name.trimmed().toLower();
}

// "A" ... "Z", then "A1" ... "Z1", "A2" and so on.
QString SchemeEditGeneratedSuffix(int serial)
{
    // Serial 25 gives pass 0 and "Z"; 26 gives pass 1 and "A1"; 52 gives pass 2 and "A2". No two
    // serials share a suffix, even in lower case.
    const int pass = serial / 26;
    QString suffix(QChar(QLatin1Char('A').unicode() + serial % 26));
    if (pass > 0)
        suffix += QString::number(pass);
    return suffix;
}

// The first of prefix + suffix whose name key none of the taken keys has.
QString SchemeEditFreeName(const QString& prefix, const QStringList& takenKeys)
{
    // Ends without an upper bound on serial, since each turn tries a new name and the taken list
    // is finite. With "group a" taken, the prefix "Group " yields "Group B".
    for (int serial = 0;; ++serial) {
        const QString name = prefix + SchemeEditGeneratedSuffix(serial);
        if (!takenKeys.contains(SchemeEditNameKey(name)))
            return name;
    }
}

// The lists the tree is saved as.
struct SchemeEditSavedForm
{
    // Entries at the same index belong to the same row, so every list in use must grow together.
    // For Orlex, link0s and addInputs get only the placeholders of empty groups and are neither
    // compared nor stored.
    QStringList names;
    QStringList keywords;
    QStringList link0s;
    QStringList titles;
    QStringList addInputs;
    QStringList lastUsed;
};

} // namespace

QString CSchemeDialog::Link0Lines(const QString& oneLine)
{
    // A command starts at a "!", "@" or "%" that begins the text or follows
    // white space; inside a value (a path "/w/u@h/a.chk") it is no command.
    static const QRegularExpression commandStart(QStringLiteral("\\s+(?=[!@%])"));
    // Only the white space before a command is replaced, because the lookahead leaves the command
    // character in place. "%chk=a.chk %mem=1GB" becomes two lines, with a further line break in
    // front since the text begins with a command. An empty text stays empty.
    QString lines = oneLine.trimmed();
    lines.replace(commandStart, QStringLiteral("\n"));
    if (lines.startsWith(QLatin1Char('!')) || lines.startsWith(QLatin1Char('@'))
        || lines.startsWith(QLatin1Char('%')))
        lines.prepend(QLatin1Char('\n'));
    return lines;
}

bool CSchemeDialog::IsFixedRow(const QTreeWidgetItem* row) const
{
    // The null test comes first because the fixed row pointers start as null, and a null row would
    // otherwise match one of them.
    return row && (row == m_mainGroup || row == m_unnamedItem || row == m_defaultItem);
}

void CSchemeDialog::SelectOnly(QTreeWidgetItem* row)
{
    m_tree->clearSelection();
    if (!row)
        return;
    // NoUpdate moves the current row without touching the selection, which the next call then sets
    // explicitly. A null row has already returned by now, leaving nothing selected.
    m_tree->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    row->setSelected(true);
    m_tree->scrollToItem(row);
}

void CSchemeDialog::AdjustColumnWidth(int column)
{
    // Only the group and scheme name columns are fitted to their contents; the columns of scheme
    // texts keep the width they have.
    if (column != 0 && column != 1)
        return;
    m_tree->resizeColumnToContents(column);
    m_tree->setColumnWidth(column, m_tree->columnWidth(column) + (column == 0 ? 5 : 15));
}

// ---- saving and closing ----

bool CSchemeDialog::SaveSchemes(bool* differs)
{
    const bool korvane = m_engineKind == 1;
    SchemeEditSavedForm form;
    const QString separator = QLatin1String(SchemeEditGroupSeparator);
    const QString empty = QLatin1String(SchemeEditEmpty);
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = m_tree->topLevelItem(i);
        // Tests for rows of any sort, fixed ones included. "Main" holding just its two fixed rows
        // therefore gets no placeholder and adds nothing to the lists.
        if (group->childCount() == 0) {
            form.names << group->text(0) + separator + empty;
            form.keywords << empty;
            form.link0s << empty;
            form.titles << empty;
            form.addInputs << empty;
            form.lastUsed << empty;
            continue;
        }
        for (int j = 0; j < group->childCount(); ++j) {
            const QTreeWidgetItem* row = group->child(j);
            // The fixed rows show the caller's setup and the defaults, so they are not part of the
            // stored schemes and editing their texts does not count as a difference.
            if (row == m_unnamedItem || row == m_defaultItem)
                continue;
            form.names << group->text(0) + separator + row->text(1);
            form.keywords << row->text(2);
            // The columns after the keywords depend on the engine: Korvane has Link 0, title,
            // additional input and last use in 3 to 6, while Orlex has title and last use in 3 and
            // 4.
            if (korvane) {
                form.link0s << Link0Lines(row->text(3));
                form.titles << row->text(4);
                form.addInputs << row->text(5);
                form.lastUsed << row->text(6);
            } else {
                form.titles << row->text(3);
                form.lastUsed << row->text(4);
            }
        }
    }

    CPersistentData* lists = GlobalPersistentData();
    if (differs) {
        // Every list the user can edit counts, titles too; a use stamp only
        // changes the last-used texts.
        if (korvane) {
            // Stored Link 0 texts take the same way through one line and back as those in the
            // tree, so that a mere difference in line breaks or blanks does not look like an edit.
            QStringList storedLink0s;
            for (const QString& link0 : lists->GetDuvarSchemeLink0s(false))
                storedLink0s << (link0 == empty ? link0 : Link0Lines(Link0OneLine(link0)));
            *differs = form.names != lists->GetDuvarSchemeNames(false)
                       || form.keywords != lists->GetDuvarSchemeRoutes(false) || form.link0s != storedLink0s
                       || form.titles != lists->GetDuvarSchemeTitles(false)
                       || form.addInputs != lists->GetDuvarSchemeAddInputs(false);
        } else {
            *differs = form.names != lists->GetOrlexSchemeNames(false)
                       || form.keywords != lists->GetOrlexSchemeKeywords(false)
                       || form.titles != lists->GetOrlexSchemeTitles(false);
        }
        // Here true only means that the question was answered; the result is in differs.
        return true;
    }

    // A change notice arriving during the write must not reload the tree, whose rows are still
    // needed for the numbering below. StoredSchemesChangedSlot() returns at once while this is
    // set.
    m_savingLists = true;
    const bool stored = korvane ? lists->SetDuvarSchemes(form.names, form.keywords, form.link0s, form.titles,
                                                         form.addInputs, form.lastUsed, true)
                                : lists->SetOrlexSchemes(form.names, form.keywords, form.titles, form.lastUsed, true);
    m_savingLists = false;
    if (stored)
        NumberStoredRows();
    return stored;
}

bool CSchemeDialog::CloseAllowed()
{
    // OkaySlot() and CancelSlot() have already decided and skip the question. Without differences
    // the mode stays 2, so neither branch below runs: nothing is written, reloaded or signalled
    // here.
    if (m_closeMode == 2) {
        bool differs = false;
        SaveSchemes(&differs);
        if (differs) {
            const QString engine = m_engineKind == 1 ? QStringLiteral("Korvane") : QStringLiteral("Orlex");
            const int answer = report_warning_mb(engine + QStringLiteral(" Scheme Data Changed"),
                                                 QStringLiteral("Do you wish to keep the changes to your ") + engine
                                                     + QStringLiteral(" scheme data?"),
                                                 5);
            if (answer == MessageBoxYes)
                m_closeMode = 0;
            else if (answer == MessageBoxNo)
                m_closeMode = 1;
            else
                return false;
        }
    }
    if (m_closeMode == 1) {
        // Discarding replaces the edited tree with the stored lists, so the edits do not reappear
        // at the next show.
        LoadSchemes();
    } else if (m_closeMode == 0) {
        // Lists the store refused stay in the tree, for the user to mend.
        if (!SaveSchemes(nullptr)) {
            // Back to asking: a later close would otherwise try to save again without a question.
            m_closeMode = 2;
            return false;
        }
        // The window can still be visible while the receivers of DoneSignal() run. The flag lets a
        // store change they cause reload the tree, which is harmless since the edits are already
        // written.
        m_closingAfterSave = true;
        emit DoneSignal();
        m_closingAfterSave = false;
    }
    return true;
}

void CSchemeDialog::StoredSchemesChangedSlot()
{
    // A hidden editor follows the store, so that it never saves an older
    // tree over newer lists; a shown one keeps the user's edits.
    if (m_savingLists)
        return;
    if (!isVisible() || m_closingAfterSave)
        LoadSchemes();
}

void CSchemeDialog::OkaySlot()
{
    // Must be set before close(), as the mode decides whether closing asks, saves or discards.
    m_closeMode = 0;
    close();
}

void CSchemeDialog::CancelSlot()
{
    m_closeMode = 1;
    close();
}

// ---- new rows ----

void CSchemeDialog::NewSchemeGroupSlot()
{
    QStringList taken;
    QTreeWidgetItem* after = nullptr;
    // Collects the names in use and finds the place in one pass. With several groups selected the
    // last one wins; failing that, the group of the last selected scheme is used, then the last
    // group.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_tree->topLevelItem(i);
        taken << SchemeEditNameKey(group->text(0));
        if (group->isSelected())
            after = group;
    }
    if (!after) {
        QTreeWidgetItem* scheme = LastSelectedScheme(nullptr);
        after = scheme ? scheme->parent() : nullptr;
    }
    if (!after)
        after = LastGroup();
    CListViewSchemeGroupItem* row = CreateGroupItem(nullptr, after, SchemeEditFreeName(QStringLiteral("Group "), taken));
    AdjustColumnWidth(0);
    SelectOnly(row);
}

void CSchemeDialog::NewSchemeSlot()
{
    QTreeWidgetItem* group = nullptr;
    // The last selected group takes the new scheme, ahead of the group of a selected scheme. Only
    // a tree without groups ends in the beep.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->isSelected())
            group = m_tree->topLevelItem(i);
    if (!group) {
        if (QTreeWidgetItem* scheme = LastSelectedScheme(nullptr))
            group = scheme->parent();
        else
            group = LastGroup();
    }
    if (!group) {
        Beep();
        return;
    }
    // Only this group's names count, so "Scheme A" may exist in several groups at once.
    QStringList taken;
    for (int i = 0; i < group->childCount(); ++i)
        taken << SchemeEditNameKey(group->child(i)->text(1));
    QString keywords;
    QString link0;
    QString title;
    QString additionalInput;
    DefaultSchemeTexts(keywords, link0, title, additionalInput);
    QTreeWidgetItem* after = LastSelectedScheme(group);
    if (!after)
        after = LastScheme(group);
    // Keeps "(Default Scheme)" directly behind "(Unnamed Scheme)". With only the latter selected,
    // the new scheme becomes the third row of "Main".
    if (after && after == m_unnamedItem)
        after = m_defaultItem;
    CListViewSchemeItem* row = CreateSchemeItem(group, after, QString(), SchemeEditFreeName(QStringLiteral("Scheme "), taken),
                                                keywords, link0, title, additionalInput, QString());
    AdjustColumnWidth(1);
    SelectOnly(row);
}

// ---- renaming ----

void CSchemeDialog::SchemeGroupRenamedSlot(QTreeWidgetItem* row, int column, const QString& oldText,
                                           const QString& newText)
{
    if (column != 0 || !row)
        return;
    const QString key = SchemeEditNameKey(newText);
    // A change in letter case or outer blanks alone, such as "Group A" to "group a", needs no
    // check and stays as typed.
    if (key == SchemeEditNameKey(oldText))
        return;
    QString refusal;
    if (key.isEmpty()) {
        refusal = QStringLiteral("Scheme group names cannot be empty");
    } else if (newText.contains(QLatin1String(SchemeEditGroupSeparator))) {
        refusal = QStringLiteral("Scheme group names cannot contain the substring \"_/_\"");
    } else {
        // The renamed row is left out because it already carries the new text and would match
        // itself. That is also why a refusal has to put the old text back.
        for (int i = 0; i < m_tree->topLevelItemCount() && refusal.isEmpty(); ++i) {
            const QTreeWidgetItem* other = m_tree->topLevelItem(i);
            if (other != row && SchemeEditNameKey(other->text(0)) == key)
                refusal = QStringLiteral("Scheme group names must be unique");
        }
    }
    if (!refusal.isEmpty()) {
        report_error_mb(QStringLiteral("Illegal Scheme Group Name"), refusal);
        row->setText(0, oldText);
        return;
    }
    AdjustColumnWidth(0);
}

void CSchemeDialog::SchemeRenamedSlot(QTreeWidgetItem* row, int column, const QString& oldText,
                                      const QString& newText)
{
    // The other texts are taken as typed.
    if (column != 1 || !row)
        return;
    const QString key = SchemeEditNameKey(newText);
    if (key == SchemeEditNameKey(oldText))
        return;
    QString refusal;
    if (key.isEmpty()) {
        refusal = QStringLiteral("Scheme names cannot be empty");
    } else if (newText.contains(QLatin1String(SchemeEditGroupSeparator))) {
        refusal = QStringLiteral("Scheme names cannot contain the substring \"_/_\"");
    } else if (QTreeWidgetItem* group = row->parent()) {
        // Fixed and hidden rows take part too, so in "Main" a scheme cannot be called "(default
        // scheme)".
        for (int i = 0; i < group->childCount() && refusal.isEmpty(); ++i) {
            const QTreeWidgetItem* other = group->child(i);
            if (other != row && SchemeEditNameKey(other->text(1)) == key)
                refusal = QStringLiteral("Scheme names must be unique within a group");
        }
    }
    if (!refusal.isEmpty()) {
        report_error_mb(QStringLiteral("Illegal Scheme Name"), refusal);
        row->setText(1, oldText);
        return;
    }
    if (row == m_unnamedItem && m_mainGroup) {
        // Naming the current setup makes it a scheme of its own in "Main".
        const bool korvane = m_engineKind == 1;
        // The copy goes to the end of "Main" with the texts moved to the engine's columns: an
        // Orlex title comes from column 3, a Korvane title from column 4.
        CListViewSchemeItem* named =
            CreateSchemeItem(m_mainGroup, LastScheme(m_mainGroup), QString(), newText, row->text(2),
                             korvane ? row->text(3) : QString(), korvane ? row->text(4) : row->text(3),
                             korvane ? row->text(5) : QString(), korvane ? row->text(6) : row->text(4));
        // The fixed row is hidden rather than deleted, so m_unnamedItem stays valid. It is
        // deselected while still selectable, and its label is restored because the edit has
        // overwritten it.
        row->setSelected(false);
        row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
        row->setHidden(true);
        row->setText(1, QStringLiteral("(Unnamed Scheme)"));
        SelectOnly(named);
    }
    AdjustColumnWidth(1);
}

// ---- deleting ----

void CSchemeDialog::ReportFixedMainGroup()
{
    const QString engine = m_engineKind == 1 ? QStringLiteral("Korvane") : QStringLiteral("ORLEX");
    report_error_mb(QStringLiteral("Illegal Change to \"Main\" ") + engine + QStringLiteral(" scheme group"),
                    QStringLiteral("The \"Main\" ") + engine
                        + QStringLiteral(" scheme group and / or its first two schemes cannot be renamed,\n"
                                         "deleted, cut or moved from the top of the list."));
}

void CSchemeDialog::DeleteSlot()
{
    DeleteSelected(true);
}

QTreeWidgetItem* CSchemeDialog::DeleteSchemeItem(QTreeWidgetItem* row)
{
    QTreeWidgetItem* group = row ? row->parent() : nullptr;
    if (!group || IsFixedRow(row))
        return nullptr;
    // The successor is chosen while the row still has its place: the row below, else the group's
    // first row, else the group itself. Of three rows, deleting the second gives the third, and
    // deleting the third gives the first.
    const int index = group->indexOfChild(row);
    QTreeWidgetItem* next = nullptr;
    if (index + 1 < group->childCount())
        next = group->child(index + 1);
    else if (group->child(0) != row)
        next = group->child(0);
    else
        next = group;
    delete row;
    return next;
}

QTreeWidgetItem* CSchemeDialog::DeleteGroupItem(QTreeWidgetItem* group)
{
    if (!group || group->parent() || IsFixedRow(group))
        return nullptr;
    const int index = m_tree->indexOfTopLevelItem(group);
    QTreeWidgetItem* next = index + 1 < m_tree->topLevelItemCount() ? m_tree->topLevelItem(index + 1)
                                                                    : m_tree->topLevelItem(0);
    // Deleting the item also takes it out of the tree and deletes its schemes, so pointers to
    // those rows must not be used afterwards.
    delete group;
    return next;
}

bool CSchemeDialog::DeleteSelected(bool ask)
{
    int selected = 0;
    CountItems(nullptr, nullptr, nullptr, nullptr, nullptr, &selected);
    if (selected == 0) {
        Beep();
        return false;
    }
    // One fixed row in the selection refuses the whole deletion, before any other row has gone.
    for (const QTreeWidgetItem* fixed : { static_cast<QTreeWidgetItem*>(m_mainGroup),
                                          static_cast<QTreeWidgetItem*>(m_unnamedItem),
                                          static_cast<QTreeWidgetItem*>(m_defaultItem) })
        if (fixed && fixed->isSelected()) {
            ReportFixedMainGroup();
            return false;
        }
    if (ask && SelectedNonEmptyGroupCount() > 0
        && report_warning_mb(QStringLiteral("Deleting Scheme Group"),
                             QStringLiteral("Deleting a scheme group will delete all of the schemes in the group."), 3)
               == MessageBoxCancel)
        return false;

    // A row chosen by one deletion may go with a later one: it is followed.
    QPointer<TListItemBase> candidate;
    // The guarded pointer becomes null when its row is deleted. A null result is ignored, so the
    // last row actually proposed remains the candidate.
    const auto follow = [&candidate](QTreeWidgetItem* row) {
        if (row)
            candidate = static_cast<TListItemBase*>(row);
    };
    // The index advances only past rows that stay, since a deletion moves the next sibling into
    // the same place: with 1 and 2 selected, the second is found at 1 again.
    for (int i = 0; i < m_tree->topLevelItemCount();) {
        QTreeWidgetItem* group = m_tree->topLevelItem(i);
        // A selected group goes with all its schemes, so they are not visited singly. The test for
        // fixed rows matters to the loop: a refused deletion would leave the index where it is
        // forever.
        if (group->isSelected() && !IsFixedRow(group)) {
            follow(DeleteGroupItem(group));
            continue;
        }
        for (int j = 0; j < group->childCount();) {
            QTreeWidgetItem* row = group->child(j);
            if (row->isSelected() && !IsFixedRow(row))
                follow(DeleteSchemeItem(row));
            else
                ++j;
        }
        ++i;
    }
    QTreeWidgetItem* next = candidate.data();
    // Deleting the last scheme of "Main" proposes its first row, "(Unnamed Scheme)". When that row
    // is hidden and not selectable, the default scheme is selected instead, as it is when the
    // candidate was itself deleted.
    if (!next || (next == m_unnamedItem && !(next->flags() & Qt::ItemIsSelectable)))
        next = m_defaultItem;
    SelectOnly(next);
    return true;
}
