#ifndef VELORIX_PLATFORM_MEMORYFILE_H
#define VELORIX_PLATFORM_MEMORYFILE_H

#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryFile;

// Bytes held in memory that a file reader can open by path, for readers that
// only know how to read files. Nothing is written to a shared directory: the
// bytes live in an anonymous memory file of this process (or, where the
// system has none, in a private temporary file removed with the object).
class CMemoryFile
{
public:
    explicit CMemoryFile(const QByteArray& bytes);
    ~CMemoryFile();
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    bool IsValid() const { return !m_Path.isEmpty(); }
    QString Path() const { return m_Path; }

private:
    int m_Descriptor = -1;
    std::unique_ptr<QTemporaryFile> m_Fallback;
    QString m_Path;
};

#endif
