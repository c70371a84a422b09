/*
 * Keeps the recent-file list in memory, newest first, between reading it from the settings and
 * writing it back. Construction reads and cleans the stored list, then trims it to the preferred
 * length, and a preference change trims it again. Entries whose file has gone are dropped when the
 * list or its newest directory is asked for, so these queries change the list too.
 */
#include "main/groups/connctrl.h"

#include "dialogs/preferences/prefdata.h"
#include "io/connection/connection.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "utils/core/trace.h"
#include "utils/text/fileutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {
// "Maximum Recent Files"; a limit of 0 or less keeps the list empty.
int MaximumRecentFiles()
{
    return GlobalPrefData()->record.m_MaxRecentFiles;
}
} // namespace

CConnCtrl::CConnCtrl(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("global_connection_control"));
    ReadRecentFiles();
    connect(GlobalPrefData(), &CPrefData::dataUpdated, this, &CConnCtrl::RegUpdatedSlot);
    // The signal reports later changes only, so the list just read is trimmed by a direct call.
    RegUpdatedSlot();
}

void CConnCtrl::RegUpdatedSlot()
{
    // The oldest entries go: the list keeps what the user opened last.
    const std::size_t limit = std::size_t(std::max(0, MaximumRecentFiles()));
    // A negative limit was raised to 0 before the conversion, as -1 would turn into a huge
    // unsigned number and trim nothing.
    if (m_RecentFiles.size() > limit)
        m_RecentFiles.resize(limit);
}

namespace {
bool IsStale(const CFileOpenInfo& entry)
{
    return !FileDirectoryExists(entry.Name()) || !FileExists(entry.Name());
}
} // namespace

void CConnCtrl::ReadRecentFiles()
{
    m_RecentFiles = GlobalAppRegistry()->ReadRecentFiles();
    for (CFileOpenInfo& entry : m_RecentFiles)
        entry.SetName(QDir::cleanPath(entry.Name()));
    // Until a pass removes nothing: entries whose file is gone, and entries
    // that a later entry names again.
    for (bool removed = true; removed;) {
        removed = false;
        for (std::size_t i = 0; i < m_RecentFiles.size(); ++i) {
            bool repeated = false;
            for (std::size_t j = i + 1; j < m_RecentFiles.size() && !repeated; ++j)
                repeated = SameFile(m_RecentFiles[i].Name(), m_RecentFiles[j].Name());
            if (repeated || IsStale(m_RecentFiles[i])) {
                // Of A, B, A the first A goes and B, A remains. The erase shifts the later
                // indices, so the search leaves the loop and starts over.
                m_RecentFiles.erase(m_RecentFiles.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
}

std::vector<CFileOpenInfo> CConnCtrl::RecentFiles()
{
    m_RecentFiles.erase(std::remove_if(m_RecentFiles.begin(), m_RecentFiles.end(), IsStale), m_RecentFiles.end());
    return m_RecentFiles;
}

void CConnCtrl::WriteRecentFiles()
{
    GlobalAppRegistry()->WriteRecentFiles(m_RecentFiles);
}

void CConnCtrl::AddRecentFile(const QString& name, int fileType, int openFlags, bool allowTempJobDirs)
{
    // A missing file changes nothing; an entry it already has stays until a query drops it.
    if (name.isEmpty() || !FileExists(name))
        return;
    const QString directory = QFileInfo(name).absolutePath();
    if (GApp::IsAppTempDir(directory))
        return;
    if (!allowTempJobDirs && GApp::IsTempJobDir(directory))
        return;

    const QString cleaned = QDir::cleanPath(name);
    const auto same = std::find_if(m_RecentFiles.begin(), m_RecentFiles.end(),
        [&cleaned](const CFileOpenInfo& entry) { return SameFile(entry.Name(), cleaned); });
    // The old entry goes before room is made, so reopening a listed file pushes no other out: with
    // a limit of 3, opening C in A, B, C gives C, A, B.
    if (same != m_RecentFiles.end())
        m_RecentFiles.erase(same);
    const int limit = MaximumRecentFiles();
    // Must come before the loop below, whose condition would hold for an empty list at limit 0 and
    // pop from it.
    if (limit <= 0) {
        m_RecentFiles.clear();
        return;
    }
    // Stops one short of the limit, leaving the place for the new entry.
    while (static_cast<int>(m_RecentFiles.size()) >= limit)
        m_RecentFiles.pop_back();
    m_RecentFiles.insert(m_RecentFiles.begin(), CFileOpenInfo(cleaned, fileType, openFlags));
}

QString CConnCtrl::RecentDirectory()
{
    // Stops at the first entry that still exists; those behind it are not checked.
    while (!m_RecentFiles.empty()) {
        if (!IsStale(m_RecentFiles.front()))
            return QFileInfo(m_RecentFiles.front().Name()).absolutePath();
        m_RecentFiles.erase(m_RecentFiles.begin());
    }
    return QString();
}

CConnCtrl* GlobalConnCtrl()
{
    // QPointer turns null when the application object deletes its child, so a later call makes a
    // new list instead of returning a dangling pointer.
    static QPointer<CConnCtrl> instance;
    if (!instance) {
        qCDebug(VelorixTrace, "Creating CConnCtrl");
        instance = new CConnCtrl(QCoreApplication::instance());
        QObject::connect(
            instance, &QObject::destroyed, [] { qCDebug(VelorixTrace, "Destroying CConnCtrl"); });
    }
    return instance;
}
