/*
 * Copies the bytes into an anonymous memory file or, failing that, a temporary one; the path is
 * set only after a complete write.
 */
#include "platform/memoryfile.h"

#include <QTemporaryFile>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

CMemoryFile::CMemoryFile(const QByteArray& bytes)
{
#if defined(__linux__) && defined(MFD_CLOEXEC)
    m_Descriptor = memfd_create("velorix-memory-file", MFD_CLOEXEC);
    if (m_Descriptor >= 0) {
        qint64 written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(m_Descriptor, bytes.constData() + written, std::size_t(bytes.size() - written));
            if (n <= 0)
                break;
            written += n;
        }
        if (written == bytes.size()) {
            // Opening the descriptor's path gives the reader its own offset.
            m_Path = QStringLiteral("/proc/self/fd/%1").arg(m_Descriptor);
            return;
        }
        ::close(m_Descriptor);
        // Back to -1, so the destructor does not close a number that may by then belong to another
        // file.
        m_Descriptor = -1;
    }
#endif
    m_Fallback = std::make_unique<QTemporaryFile>();
    // Flushed because a reader opening the file by name would miss bytes still in Qt's buffer.
    if (m_Fallback->open() && m_Fallback->write(bytes) == bytes.size() && m_Fallback->flush())
        m_Path = m_Fallback->fileName();
}

CMemoryFile::~CMemoryFile()
{
#if defined(__linux__)
    if (m_Descriptor >= 0)
        ::close(m_Descriptor);
#endif
}
