#include "dialogs/builder/fragmentdata.h"

#include "dialogs/builder/fragmentwriter.h"
#include "utils/text/fileutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString HeaderSeparator = QStringLiteral("_;_");
// A header line longer than this is no header the store wrote; reading stops
// there so that a file without line ends is not read whole.
const qint64 MaxHeaderLine = 1 << 20;

// Moves or copies source onto target. A target that exists is the empty
// placeholder GetUniqueFileName made for us and is replaced.
bool TransferFile(const QString& source, const QString& target, bool copy, bool replacePlaceholder)
{
    if (copy)
        return CopyFileIfDifferent(source, target);
    if (replacePlaceholder)
        return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
    // QFile::rename never replaces an existing file.
    return QFile::rename(source, target);
}

// A free path for a file of this base name and extension in directory: the
// plain name when nothing stands there, else the name with random characters
// appended. Either is made (empty) at once by exclusive creation, so that
// nobody else takes it and a link planted under the name, even a broken one,
// is never written through.
QString FreePath(const QString& directory, const QString& base, const QString& extension, bool* placeholder)
{
    const QString plain = directory + QLatin1Char('/') + base
                          + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    *placeholder = true;
    const int fd = ::open(QFile::encodeName(plain).constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd >= 0) {
        ::close(fd);
        return plain;
    }
    return GetUniqueFileName(base, extension, directory, false);
}

} // namespace

CFragmentData::CFragmentData(const QString& label, const QString& path, const QString& name,
                             const QString& description)
    : m_Label(label)
    , m_Path(path)
    , m_Name(name)
    , m_Description(description)
{
}

CFragmentData::CFragmentData(const QString& path)
    : m_Path(path)
{
    const QString fileName = QFileInfo(path).fileName();
    const QString base = fileName.left(fileName.indexOf(QLatin1Char('.')));
    m_Name = m_Description = m_Label = base;

    // Only a plain file: opening a pipe in a library would wait for ever.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    const QString line = QString::fromUtf8(file.readLine(MaxHeaderLine)).trimmed();
    if (line.isEmpty())
        return;
    const QStringList parts = line.split(HeaderSeparator, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    m_Description = parts.at(0);
    if (parts.size() >= 2)
        m_Name = parts.at(1);
    m_Label = parts.size() >= 3 ? parts.at(2) : m_Name;
}

QString CFragmentData::HeaderLine() const
{
    QString line = m_Description + HeaderSeparator + m_Name + HeaderSeparator + m_Label;
    // A line break in a text would end the header early.
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QString CFragmentData::GroupName() const
{
    return QFileInfo(QFileInfo(m_Path).absolutePath()).fileName();
}

QString CFragmentData::DisplayName(bool withGroup) const
{
    return withGroup ? GroupName() + QLatin1Char('/') + m_Name : m_Name;
}

bool CFragmentData::ChangeDirectory(const QString& directory, int mode)
{
    const QFileInfo current(m_Path);
    QString target = directory + QLatin1Char('/') + current.fileName();
    if (mode == PathOnly) {
        m_Path = target;
        return true;
    }
    if (SameFile(target, m_Path))
        return true;
    bool placeholder = false;
    // Neither a copy nor a move ever overwrites another fragment.
    target = FreePath(directory, current.completeBaseName(), current.suffix(), &placeholder);
    if (!TransferFile(m_Path, target, mode == CopyFile, placeholder)) {
        if (placeholder)
            QFile::remove(target);
        return false;
    }
    m_Path = target;
    return true;
}

QString CFragmentData::FileNameFromName(const QString& name)
{
    QString result = name;
    for (QChar& c : result) {
        const ushort code = c.unicode();
        if (code >= 128 || !IsValidFileNameChar(char(code)))
            c = QLatin1Char('_');
    }
    return result;
}

bool CFragmentData::RenameFileToName(int mode)
{
    const QString result = FileNameFromName(m_Name);
    const QFileInfo current(m_Path);
    if (result == current.completeBaseName())
        return true;
    bool placeholder = false;
    const QString target = FreePath(current.absolutePath(), result, current.suffix(), &placeholder);
    if (!TransferFile(m_Path, target, mode == CopyFile, placeholder)) {
        if (placeholder)
            QFile::remove(target);
        return false;
    }
    m_Path = target;
    return true;
}

bool CFragmentData::WriteHeaderLine() const
{
    QFile file(m_Path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    file.close();
    // The whole first line goes, however long; the rest stays byte for byte.
    const int end = content.indexOf('\n');
    const QByteArray rest = end < 0 ? QByteArray() : content.mid(end + 1);
    return CFragmentWriter::Save(m_Path, HeaderLine().toUtf8() + '\n' + rest, true);
}

bool CFragmentData::RemoveFile() const
{
    return QFile::remove(m_Path);
}
