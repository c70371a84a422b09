// The custom fragment window's image of a library on disk: the known
// libraries, reading a library into group paths, records and rows, and the
// order files that keep the user's order of groups and fragments.

#include "dialogs/builder/customfragmentdialog.h"

#include "dialogs/builder/customfragmentitems.h"
#include "dialogs/builder/customfragmentstore.h"
#include "main/app/appregistry.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/listview.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a library folder into two parallel lists, m_GroupPaths and m_Records, and into the rows of
// m_ListView. InitLibraryPaths fills the library box from the settings. Choosing an entry runs
// LibsSlot, and LoadLibrary then writes the order files of the library being left, reads the new
// one through ReadLibrary and ApplyOrderFiles, and lets BuildRows show it. Group 0 is the library
// folder itself, and group i has top-level row i. Fragment rows counted from top to bottom match
// m_Records index for index, so whoever moves, adds or removes a row must change the lists in the
// same way.
const QString BuilderGroup = QStringLiteral("Builder");
const QString PathsKey = QStringLiteral("Custom Fragment Library Paths");
const QString CurrentPathKey = QStringLiteral("Current Custom Fragment Library Path");
// Order-file lines are names; longer lines are no names of ours.
const qint64 MaxOrderLine = 1 << 16;

// Files and directories, most recently changed first, equal times by name.
QFileInfoList SortedEntries(const QString& directory, QDir::Filters filters, const QStringList& nameFilters)
{
    QDir dir(directory);
    // Hidden also lists names that start with a dot; CaseSensitive keeps "*.frg" from matching a
    // file such as "A.FRG".
    dir.setFilter(filters | QDir::Hidden | QDir::CaseSensitive);
    dir.setNameFilters(nameFilters);
    dir.setSorting(QDir::Unsorted);
    QFileInfoList entries = dir.entryInfoList();
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime timeA = a.lastModified();
        const QDateTime timeB = b.lastModified();
        if (timeA != timeB)
            return timeA > timeB;
        return a.fileName() < b.fileName();
    });
    return entries;
}

QFileInfoList FragmentFiles(const QString& directory)
{
    return SortedEntries(directory, QDir::Files, {QStringLiteral("*.frg")});
}

// An order file alone makes a folder a group, so a group without fragments is still found on the
// next read; WriteOrderFiles puts one into each group, empty ones included. Without an order file
// at least one fragment file is needed.
bool IsGroupDirectory(const QString& directory)
{
    return QFileInfo::exists(directory + QLatin1Char('/') + CustomFragmentOrderFile)
           || !QDir(directory, QStringLiteral("*.frg"), QDir::NoSort,
                    QDir::Files | QDir::Hidden | QDir::CaseSensitive)
                   .isEmpty();
}

// The stripped lines of a directory's order file; none when it is missing.
QStringList OrderLines(const QString& directory)
{
    QStringList lines;
    const QString path = directory + QLatin1Char('/') + CustomFragmentOrderFile;
    // Only a plain file: a pipe in its place would block the window and a
    // device such as /dev/zero never end.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return lines;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(MaxOrderLine);
        // A blank line still holds its newline, so an empty array together with an error means the
        // read failed. atEnd() may stay false after that, and without the break the loop would not
        // end.
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            break;
        lines << QString::fromUtf8(line).trimmed();
    }
    return lines;
}

// Writes one name per line in UTF-8, the form OrderLines reads back. False means the new order is
// not in place; the old file, if there was one, is then still whole.
bool WriteOrderFile(const QString& directory, const QStringList& names)
{
    QByteArray text;
    for (const QString& name : names)
        text += name.toUtf8() + '\n';
    // Through a temporary file and a rename, so a failed write keeps the old
    // order. The rename replaces a link in the order file's place instead of
    // writing through it: a library others can write to must not make us
    // overwrite a file of ours elsewhere.
    const QString path = directory + QLatin1Char('/') + CustomFragmentOrderFile;
    QString temporary;
    int fd = -1;
    // O_EXCL makes open fail when the name is taken, by a link too, so nothing existing is written
    // to. Only that failure is worth another random name; others, such as a folder without write
    // permission, would repeat and end the attempt at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = directory + QStringLiteral("/.") + CustomFragmentOrderFile + QLatin1Char('.')
                    + QString::number(QRandomGenerator::global()->generate(), 36);
        // 0666 less the umask, as any new file of the user's.
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = true;
    struct stat old;
    // An order file that is there keeps its permissions.
    if (::lstat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // write may take only part of the data: of 10 bytes it may accept 6, and the next turn sends
    // the remaining 4 from offset 6. An interrupted call is repeated; zero or another error clears
    // ok and ends the loop.
    for (qint64 done = 0; ok && done < text.size();) {
        const ssize_t written = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        done += written;
    }
    // close stands first in the expression so that the descriptor is released even when writing
    // failed. It can itself report a late write error, so its result counts before the rename.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

// Finds the group of each record's directory, as SameDirectory decides (links
// resolved, case counts, a missing directory matching none), looking each
// directory up once.
class GroupFinder
{
public:
    explicit GroupFinder(const QStringList& groupPaths)
    {
        for (int i = 0; i < groupPaths.size(); ++i) {
            const QString key = Key(groupPaths.at(i));
            // If two paths lead to the same folder, the lower index keeps it. A missing folder has
            // an empty canonical path and is left out, or all missing folders would count as one.
            if (!key.isEmpty() && !m_groups.contains(key))
                m_groups.insert(key, i);
        }
    }

    // The group index of the file's directory; -1 for none.
    int GroupOf(const QString& filePath)
    {
        const QString directory = QFileInfo(filePath).absolutePath();
        auto cached = m_cache.constFind(directory);
        if (cached != m_cache.constEnd())
            return cached.value();
        const QString key = Key(directory);
        const int group = key.isEmpty() ? -1 : m_groups.value(key, -1);
        m_cache.insert(directory, group);
        return group;
    }

private:
    static QString Key(const QString& directory) { return QFileInfo(directory).canonicalFilePath(); }

    // Canonical group folder to group index, filled once by the constructor; a finder therefore
    // serves one state of the group list and must be made anew after the list changes.
    QHash<QString, int> m_groups;
    // Folder as written in a record's path to its result, -1 included, so that many fragments in
    // one folder cost one lookup on disk.
    QHash<QString, int> m_cache;
};

} // namespace

// ---- Known libraries

QString CCustomFragmentDialog::DefaultLibraryParent()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velorix");
}

// Fills the library box from three sources in turn: a converted old library, the stored paths
// whose folders exist, and a newly made folder when neither gives any. The settings are written
// here only if a library was added, so merely finding a stored folder absent does not remove it
// from them at this point.
void CCustomFragmentDialog::InitLibraryPaths()
{
    m_LibraryBox->clear();
    CAppRegistry* store = GlobalAppRegistry();

    QString legacy;
    bool converted = false;
    if (store->ReadGroupString(QStringLiteral("General Preferences"), QStringLiteral("Custom Fragment Directory"),
                               legacy)
        && IsUnconvertedLibrary(legacy))
        converted = ConvertOldLibrary(legacy);

    QStringList libraries;
    QString text;
    store->ReadGroupString(BuilderGroup, PathsKey, text);
    for (const QString& path : text.split(CustomFragmentSeparator, Qt::SkipEmptyParts))
        if (DirectoryExists(path, false))
            libraries << path;

    QString current;
    store->ReadGroupString(BuilderGroup, CurrentPathKey, current);
    // indexOf gives -1 when the stored current library is not in the list, which becomes 0, the
    // first entry. With a, b, c in the list and b stored, the index is 1.
    int index = qMax(0, libraries.indexOf(current));

    bool added = false;
    if (converted) {
        // The converted library goes to the front and becomes current, so the index found above,
        // which counted without it, is replaced.
        libraries.prepend(legacy + QStringLiteral("/fragments"));
        index = 0;
        added = true;
    }
    if (libraries.isEmpty()) {
        // The user's own data folder, not the shared temporary directory where
        // another user could take the name first and cleaning would lose it.
        const QString parent = DefaultLibraryParent();
        if (QDir().mkpath(parent))
            QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString path = QDir::cleanPath(
            parent + QStringLiteral("/fragments-")
            + QDateTime::currentDateTime().toString(QStringLiteral("M_d_yyyy_hh_mm_ss")));
        QDir().mkdir(path);
        // The folder itself is tested, not the result of mkdir, so one that already has this name
        // serves as well. If it can't be made, the list stays empty and the box is disabled below.
        if (QFileInfo(path).isDir()) {
            libraries << path;
            index = 0;
            added = true;
        }
    }

    if (!libraries.isEmpty()) {
        m_LibraryBox->insertStringList(libraries);
        m_LibraryBox->setEnabled(true);
        m_LibraryBox->setCurrentIndex(index);
    } else {
        m_LibraryBox->setEnabled(false);
    }
    if (added)
        SaveLibraryPaths();
}

// The box is the source for both settings, so its list and its current entry must be up to date
// before the call.
void CCustomFragmentDialog::SaveLibraryPaths()
{
    CAppRegistry* store = GlobalAppRegistry();
    store->WriteGroupString(BuilderGroup, PathsKey, m_LibraryBox->stringList().join(CustomFragmentSeparator));
    store->WriteGroupString(BuilderGroup, CurrentPathKey, m_LibraryBox->currentText());
}

bool CCustomFragmentDialog::HasValidLibrary() const
{
    return m_LibraryBox->count() > 0 && DirectoryExists(m_LibraryBox->currentText(), false);
}

// LoadLibrary comes first: it still finds the old library's lists in memory and saves their order.
// The signal goes out last, when rows, records and selection belong to the new library.
void CCustomFragmentDialog::LibsSlot(int index)
{
    Q_UNUSED(index);
    LoadLibrary();
    SaveLibraryPaths();
    emit FragmentChangedSignal();
}

// ---- Reading a library

void CCustomFragmentDialog::ReadLibrary(const QString& root, QStringList& groupPaths, QList<CFragmentData>& records)
{
    groupPaths.clear();
    records.clear();
    groupPaths << root;
    for (const QFileInfo& file : FragmentFiles(root))
        records << CFragmentData(file.filePath());
    const QFileInfoList directories = SortedEntries(root, QDir::Dirs | QDir::NoDotAndDotDot, QStringList());
    // A folder reached twice (a link to a group or back to the root) is one
    // group, the real folder before a link to it: two groups on one folder
    // would list its fragments twice and overwrite each other's order file.
    QSet<QString> taken{QFileInfo(root).canonicalFilePath()};
    // Collected before the main loop because entries come sorted by time: a link newer than its
    // folder is met first and must already be known as a duplicate. Of two links to one folder
    // elsewhere, taken lets only the first through.
    QSet<QString> real;
    for (const QFileInfo& directory : directories)
        if (!directory.isSymLink())
            real.insert(directory.canonicalFilePath());
    for (const QFileInfo& directory : directories) {
        const QString path = QDir::cleanPath(directory.absoluteFilePath());
        const QString key = directory.canonicalFilePath();
        const bool twice = !key.isEmpty() && (taken.contains(key) || (directory.isSymLink() && real.contains(key)));
        if (twice || !IsGroupDirectory(path))
            continue;
        taken.insert(key);
        groupPaths << path;
        for (const QFileInfo& file : FragmentFiles(path))
            records << CFragmentData(file.filePath());
    }
    ApplyOrderFiles(groupPaths, records);
}

// Sorts the groups by the root's order file and the fragments of each group by that group's own
// file. Afterwards the records lie group by group in the order of groupPaths, which the row
// counting in FragmentIndex relies on. A record whose folder belongs to no group is dropped.
void CCustomFragmentDialog::ApplyOrderFiles(QStringList& groupPaths, QList<CFragmentData>& records)
{
    if (groupPaths.isEmpty())
        return;
    // Each group's records in the order read.
    GroupFinder finder(groupPaths);
    QVector<QList<CFragmentData>> runs(groupPaths.size());
    for (const CFragmentData& record : records) {
        const int group = finder.GroupOf(record.m_Path);
        if (group >= 0)
            runs[group] << record;
    }

    // The order a file lists first, then the rest as read.
    auto order = [](const QStringList& lines, const QStringList& names) {
        QHash<QString, int> position;
        // Runs backwards because insert replaces an earlier value, so a name that occurs twice
        // ends up with its lowest index; the other one is added by the last loop.
        for (int i = names.size() - 1; i >= 0; --i)
            position.insert(names.at(i), i);
        QVector<bool> placed(names.size(), false);
        QVector<int> result;
        result.reserve(names.size());
        for (const QString& line : lines) {
            auto found = position.constFind(line);
            if (found == position.constEnd() || placed[found.value()])
                continue;
            placed[found.value()] = true;
            result << found.value();
        }
        for (int i = 0; i < names.size(); ++i)
            if (!placed[i])
                result << i;
        return result;
    };
    auto fileNames = [](const QList<CFragmentData>& run) {
        QStringList names;
        for (const CFragmentData& record : run)
            names << QFileInfo(record.m_Path).fileName();
        return names;
    };

    // The root's file names the groups and the top group's fragments.
    const QStringList rootLines = OrderLines(groupPaths.at(0));
    QStringList groupNames;
    for (int i = 1; i < groupPaths.size(); ++i)
        groupNames << QFileInfo(groupPaths.at(i)).fileName();
    // groupNames leaves out the root, so these indexes are one lower than those in groupPaths,
    // hence the index + 1 below. If the file lists the second of two groups first, groupOrder is
    // 1, 0 and runOrder becomes 0, 2, 1.
    const QVector<int> groupOrder = order(rootLines, groupNames);

    QStringList newPaths{groupPaths.at(0)};
    QVector<int> runOrder{0};
    for (int index : groupOrder) {
        newPaths << groupPaths.at(index + 1);
        runOrder << index + 1;
    }

    QList<CFragmentData> ordered;
    ordered.reserve(records.size());
    // runs and groupPaths still have the old numbering here, and runOrder holds old indexes;
    // groupPaths may be replaced only after this loop.
    for (int group : runOrder) {
        const QList<CFragmentData>& run = runs.at(group);
        if (run.isEmpty())
            continue;
        const QStringList lines = group == 0 ? rootLines : OrderLines(groupPaths.at(group));
        for (int index : order(lines, fileNames(run)))
            ordered << run.at(index);
    }
    groupPaths = newPaths;
    records = ordered;
}

// The reverse of ApplyOrderFiles: the root's file gets the group names first and then the root's
// fragments, each other file its group's fragments in the order of records. A group whose file
// can't be written doesn't keep the others from being written.
void CCustomFragmentDialog::WriteOrderFiles(const QStringList& groupPaths, const QList<CFragmentData>& records)
{
    if (groupPaths.isEmpty())
        return;
    GroupFinder finder(groupPaths);
    QVector<QStringList> names(groupPaths.size());
    for (int i = 1; i < groupPaths.size(); ++i)
        names[0] << QFileInfo(groupPaths.at(i)).fileName();
    for (const CFragmentData& record : records) {
        const int group = finder.GroupOf(record.m_Path);
        if (group >= 0)
            names[group] << QFileInfo(record.m_Path).fileName();
    }
    for (int i = 0; i < groupPaths.size(); ++i)
        WriteOrderFile(groupPaths.at(i), names.at(i));
}

void CCustomFragmentDialog::SyncOrderFiles(bool write)
{
    if (write)
        WriteOrderFiles(m_GroupPaths, m_Records);
    else
        ApplyOrderFiles(m_GroupPaths, m_Records);
}

void CCustomFragmentDialog::LoadLibrary()
{
    // Must come before the lists are cleared. It goes by m_GroupPaths, not by the box, which may
    // already show the next library. On the first load the lists are empty and nothing is written.
    SyncOrderFiles(true);
    m_GroupPaths.clear();
    m_Records.clear();
    // The records are already gone while the rows are being removed, so a selection change in
    // between would have no record to refer to.
    m_SelectionGuard = true;
    m_ListView->clear();
    m_SelectionGuard = false;

    const QString root = m_LibraryBox->currentText();
    // Leaves lists and rows empty, so the next SyncOrderFiles has nothing to write and
    // NewGroupSlot refuses to add a group.
    if (root.isEmpty() || !DirectoryExists(root, false))
        return;
    ReadLibrary(root, m_GroupPaths, m_Records);
    BuildRows();
    m_ListView->resizeColumnToContents(0);
    m_ListView->setColumnWidth(0, m_ListView->columnWidth(0) + 5);
    m_ListView->resizeColumnToContents(1);
    m_ListView->setColumnWidth(1, m_ListView->columnWidth(1) + 15);

    // Selects the first fragment of the first group that has one; in a library without fragments,
    // the root's row.
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < m_ListView->topLevelItemCount() && !first; ++i)
        if (m_ListView->topLevelItem(i)->childCount() > 0)
            first = m_ListView->topLevelItem(i)->child(0);
    if (first)
        SelectOnly(first, true);
    else if (QTreeWidgetItem* top = m_ListView->topLevelItem(0))
        SelectOnly(top, false);
    m_ListView->setFocus();
}

// Needs m_Records sorted group by group, as ApplyOrderFiles leaves them. lastRows holds the latest
// fragment row of each group, null before its first, so that each new row goes below the one
// before it.
void CCustomFragmentDialog::BuildRows()
{
    QVector<QTreeWidgetItem*> groupRows;
    QVector<QTreeWidgetItem*> lastRows;
    QTreeWidgetItem* previous = nullptr;
    for (int i = 0; i < m_GroupPaths.size(); ++i) {
        const QString text = i == 0 ? QStringLiteral("./") : QFileInfo(m_GroupPaths.at(i)).fileName();
        previous = AddGroupRow(previous, text);
        groupRows << previous;
        lastRows << nullptr;
    }
    GroupFinder finder(m_GroupPaths);
    for (const CFragmentData& record : m_Records) {
        const int group = finder.GroupOf(record.m_Path);
        if (group < 0)
            continue;
        lastRows[group] = AddFragmentRow(groupRows[group], lastRows[group], record.m_Name, record.m_Description);
    }
    for (QTreeWidgetItem* row : groupRows)
        row->setExpanded(true);
}

// ---- Rows and records

int CCustomFragmentDialog::FragmentIndex(QTreeWidgetItem* row) const
{
    QTreeWidgetItem* group = row ? row->parent() : nullptr;
    if (!group || group->treeWidget() != m_ListView)
        return -1;
    int index = group->indexOfChild(row);
    for (int i = m_ListView->indexOfTopLevelItem(group) - 1; i >= 0; --i)
        index += m_ListView->topLevelItem(i)->childCount();
    return index;
}

// The reverse of FragmentIndex: index 3 with 2 fragments in group 0 leaves 1, the second child of
// group 1. An index past the last fragment gives null.
QTreeWidgetItem* CCustomFragmentDialog::FragmentRow(int index) const
{
    if (index < 0)
        return nullptr;
    for (int i = 0; i < m_ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_ListView->topLevelItem(i);
        if (index < group->childCount())
            return group->child(index);
        index -= group->childCount();
    }
    return nullptr;
}

// A selected fragment wins over a selected group, even if the group stands above it, so the search
// goes on after a group was found. With group 0 of 2 fragments and the second fragment of group 1
// both selected, the result is 3, not 0. A selected group counts as its first fragment, an empty
// one not at all; -1 if nothing fits.
int CCustomFragmentDialog::CurrentFragmentIndex() const
{
    int firstOfGroup = -1;
    int index = 0;
    for (int i = 0; i < m_ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_ListView->topLevelItem(i);
        const int count = group->childCount();
        if (firstOfGroup < 0 && count > 0 && group->isSelected())
            firstOfGroup = index;
        for (int j = 0; j < count; ++j)
            if (group->child(j)->isSelected())
                return index + j;
        index += count;
    }
    return firstOfGroup;
}
