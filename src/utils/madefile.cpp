/*
 * Replaces the content of an existing file; without O_CREAT a missing one fails, and O_NOFOLLOW
 * refuses a symbolic link as the final name.
 */
#include "utils/fileutil.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

bool WriteMadeFile(const QString& name, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // One write() may take fewer bytes than asked, so the loop continues from there.
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    // close() comes first in the test, so the descriptor is released after a short write too.
    return ::close(fd) == 0 && written == bytes.size();
}
