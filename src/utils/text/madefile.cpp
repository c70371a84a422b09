/*
 * Overwrites a file that must already exist: the flags leave out O_CREAT, so a missing name fails,
 * as does a symbolic link in the last path component.
 */
#include "utils/text/fileutil.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

bool OpenMadeFile(const QString& name, QFile& file)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool WriteMadeFile(const QString& name, const QByteArray& bytes)
{
    QFile file;
    if (!OpenMadeFile(name, file))
        return false;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    // A failure in closing counts too, hence error() is asked afterwards.
    return written && file.error() == QFileDevice::NoError;
}
