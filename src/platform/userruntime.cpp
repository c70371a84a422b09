/*
 * Provides a private per-user folder and the user ids needed to tell who is at the other end of a
 * local socket. Folder ownership and CurrentUserId both use the effective user id, so they agree
 * with each other.
 */
#include "platform/userruntime.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserRuntime {

QString PrivateDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        return QString();
    const QString path = base + QStringLiteral("/velorix");
    const QByteArray encoded = QFile::encodeName(path);
    // An entry that already exists is no failure yet: the checks below decide whether it is
    // acceptable, whoever made it.
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // lstat, so that a link planted in place of the folder is refused rather
    // than followed.
    struct stat info {};
    // Any group or other permission bit refuses the folder: 0750 & 077 leaves 050, while 0700
    // leaves 0.
    if (::lstat(encoded.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & 077) != 0) {
        qWarning("UserRuntime::PrivateDirectory refused %s", qUtf8Printable(path));
        return QString();
    }
    return path;
}

bool PeerUserId(qintptr socketDescriptor, uint* userId)
{
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    // The kernel supplies these credentials, not the peer's messages. On failure userId is left
    // unwritten.
    if (socketDescriptor < 0
        || ::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof(credentials))
        return false;
    *userId = credentials.uid;
    return true;
}

uint CurrentUserId()
{
    return ::geteuid();
}

} // namespace UserRuntime
