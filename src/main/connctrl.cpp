/*
 * Keeps a short list of files, newest at the front, and answers from it which directory was used
 * last. Asking for the directory also prunes the list, so both calls change shared state. The
 * control is made on first request and belongs to the application object.
 */
#include "main/connctrl.h"

#include "main/gapp.h"
#include "utils/fileutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {
// The length of the recent-file list until the preferences supply it.
constexpr int MaximumRecentFiles = 5;
} // namespace

CConnCtrl::CConnCtrl(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("global_connection_control"));
}

void CConnCtrl::AddRecentFile(const QString& name, int fileType, int openFlags, bool allowTempJobDirs)
{
    if (name.isEmpty() || !FileExists(name))
        return;
    const QString directory = QFileInfo(name).absolutePath();
    if (GApp::IsAppTempDir(directory))
        return;
    if (!allowTempJobDirs && GApp::IsTempJobDir(directory))
        return;

    const QString cleaned = QDir::cleanPath(name);
    const auto same = std::find_if(m_RecentFiles.begin(), m_RecentFiles.end(),
        [&cleaned](const RecentFile& entry) { return SameFile(entry.name, cleaned); });
    // Erasing the old entry keeps names unique and the count unchanged; only a new name on a full
    // list of five pushes out the last entry.
    if (same != m_RecentFiles.end())
        m_RecentFiles.erase(same);
    else if (static_cast<int>(m_RecentFiles.size()) >= MaximumRecentFiles)
        m_RecentFiles.pop_back();
    m_RecentFiles.insert(m_RecentFiles.begin(), RecentFile{openFlags, cleaned, fileType});
}

QString CConnCtrl::RecentDirectory()
{
    while (!m_RecentFiles.empty()) {
        const QString& name = m_RecentFiles.front().name;
        if (FileDirectoryExists(name) && FileExists(name))
            return QFileInfo(name).absolutePath();
        // The name above refers into this element, so it must not be used after the erase.
        m_RecentFiles.erase(m_RecentFiles.begin());
    }
    return QString();
}

CConnCtrl* GlobalConnCtrl()
{
    // The guarded pointer turns null when the application deletes its child, so no stale address
    // is returned.
    static QPointer<CConnCtrl> instance;
    if (!instance) {
        qDebug("Creating CConnCtrl");
        instance = new CConnCtrl(QCoreApplication::instance());
        QObject::connect(instance, &QObject::destroyed, [] { qDebug("Destroying CConnCtrl"); });
    }
    return instance;
}
