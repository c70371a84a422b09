#include "utils/text/fileutil.h"

#include "utils/text/stringutil.h"
#include "utils/text/textlist.h"

#include "main/app/gapp.h"
#include "main/groups/connctrl.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

QString RandomNameChars(int count)
{
    QString chars;
    for (int i = 0; i < count; ++i)
        chars += QLatin1Char(RandomAlnumChar());
    return chars;
}

// The next sub-directory suffix: a ... z, aa ... az, ba ... zz, aaa ...
QString NextSuffix(QString suffix)
{
    for (int i = suffix.size() - 1; i >= 0; --i) {
        if (suffix[i] != QLatin1Char('z')) {
            suffix[i] = QChar(suffix[i].unicode() + 1);
            return suffix;
        }
        suffix[i] = QLatin1Char('a');
    }
    return QLatin1Char('a') + suffix;
}

QByteArray EncodedPath(const QString& path)
{
    return QFile::encodeName(path);
}

// The path made absolute but not cleaned: ".." after a link leads out of the
// link's target, which cleaning the text would miss.
QFileInfo AbsoluteInfo(const QString& path)
{
    return QFileInfo(QDir::current().absoluteFilePath(path.trimmed()));
}

int CountFilesBelow(const QString& directory, const QStringList& filters, bool recursive,
                    QSet<QString>& visited)
{
    const QDir dir(directory);
    // A link back to a directory above must not make the count endless.
    if (visited.contains(dir.canonicalPath()))
        return 0;
    visited.insert(dir.canonicalPath());

    int count = dir.entryList(filters, QDir::Files).size();
    if (recursive) {
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            count += CountFilesBelow(dir.filePath(sub), filters, recursive, visited);
    }
    return count;
}

} // namespace

QString WIN32::GetShortPathName(const QString& path, bool quote, bool /*shortForm*/)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('"')))
        return path;
    QString prepared = QDir::toNativeSeparators(QDir::cleanPath(path.trimmed()));
    if (quote)
        prepared = QLatin1Char('"') + prepared + QLatin1Char('"');
    return prepared;
}

QString GetUniqueFileName(const QString& prefix, const QString& extension, const QString& directory,
                          bool inSubDirectory)
{
    QString base = directory.isEmpty() ? QString() : directory + QLatin1Char('/');
    if (inSubDirectory) {
        const QDate today = QDate::currentDate();
        const QString stem = base + prefix + QString::number(today.month()) + QString::number(today.day());
        QString subDirectory;
        for (QString suffix = QStringLiteral("a");; suffix = NextSuffix(suffix)) {
            subDirectory = stem + suffix;
            if (::mkdir(EncodedPath(subDirectory).constData(), 0700) == 0)
                break;
            if (errno != EEXIST) {
                // The name then lies in a directory that does not exist, and
                // the caller's write reports it.
                qWarning("GetUniqueFileName - cannot create %s: %s", qUtf8Printable(subDirectory),
                         std::strerror(errno));
                break;
            }
        }
        base = subDirectory + QStringLiteral("/t_") + RandomNameChars(3);
    } else {
        base += prefix + RandomNameChars(5);
    }

    const QString dotExtension = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    for (;;) {
        const QString candidate = base + dotExtension;
        // Created exclusively: an existing file or directory of that name, or
        // one made by someone else meanwhile, is never taken over.
        const int fd = ::open(EncodedPath(candidate).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST) {
            qWarning("GetUniqueFileName - cannot create %s: %s", qUtf8Printable(candidate), std::strerror(errno));
            return candidate;
        }
        base += QLatin1Char(RandomAlnumChar());
    }
}

void ClearDirectory(QDir* dir)
{
    if (!dir)
        return;
    // Hidden and special files too, so that the directory can be removed.
    dir->setFilter(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : dir->entryList())
        dir->remove(name);
}

bool DirectoryExists(const QString& path, bool fix)
{
    const QString stripped = path.trimmed();
    bool exists = false;
    if (!stripped.isEmpty())
        exists = QFileInfo(ExpandEnvVars(StripQuotes(stripped))).isDir();
    if (!exists && fix)
        QDir::setCurrent(GApp::AppExeDir());
    return exists;
}

bool FileExists(const QString& name)
{
    const QString stripped = name.trimmed();
    if (stripped.isEmpty())
        return false;
    const QString unquoted = StripQuotes(stripped);
    return !unquoted.isEmpty() && QFileInfo::exists(unquoted);
}

bool FileDirectoryExists(const QString& name)
{
    const QString stripped = name.trimmed();
    if (stripped.isEmpty())
        return false;
    return DirectoryExists(QFileInfo(stripped).absolutePath(), false);
}

bool SameDirectory(const QString& first, const QString& second)
{
    // Two missing paths may well be written alike, but nothing is there; and
    // a missing path is never one directory with an existing one.
    const QFileInfo a = AbsoluteInfo(first);
    const QFileInfo b = AbsoluteInfo(second);
    return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
}

bool SameFile(const QString& first, const QString& second)
{
    const QFileInfo a = AbsoluteInfo(first);
    const QFileInfo b = AbsoluteInfo(second);
    if (a.exists() || b.exists())
        return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
    // Files yet to be written: the same name in one existing directory.
    return a.fileName() == b.fileName() && SameDirectory(a.path(), b.path());
}

bool CopyFileIfDifferent(const QString& source, const QString& destination)
{
    // A missing source is not "already copied".
    if (SameFile(source, destination))
        return FileExists(source);

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            break;
        }
    }
    if (in.error() != QFileDevice::NoError)
        out.cancelWriting();
    if (!CommitSaveFile(out))
        return false;
    QFile::setPermissions(destination, in.permissions());
    return true;
}

bool CommitSaveFile(QSaveFile& file)
{
    // Small writes wait in the buffer, and a short write when it is flushed
    // is not seen by the commit, which would put a cut file in place of the
    // old one.
    if (file.isOpen() && !file.flush())
        file.cancelWriting();
    return file.commit();
}

bool WriteTextLines(const QString& name, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toLatin1();
        bytes += '\n';
    }
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return CommitSaveFile(file);
}

bool IsTempFile(const QString& name)
{
    const QString native = QDir::toNativeSeparators(name);
    return FileExists(native) && GApp::IsAppTempDir(QFileInfo(native).absolutePath());
}

bool IsValidFileNameChar(char c)
{
    static const char invalid[] = "!?*\"'`;/$<>()|{}[]\\:";
    const unsigned char code = static_cast<unsigned char>(c);
    if (code >= 128 || code < 32 || code == 127)
        return false;
    return std::strchr(invalid, c) == nullptr;
}

bool IsValidFileName(const QString& name)
{
    const QString stripped = name.trimmed();
    if (stripped.isEmpty())
        return false;
    // Characters outside Latin-1 become '?' here and fail.
    for (const char c : stripped.toLatin1())
        if (!IsValidFileNameChar(c))
            return false;
    return true;
}

bool CheckCurrentDirectory(bool fix, bool skipTempTest)
{
    const QString current = QDir::currentPath();
    if (!skipTempTest && (GApp::IsAppTempDir(current) || GApp::IsTempJobDir(current))) {
        if (fix) {
            const QString recent = GlobalConnCtrl()->RecentDirectory();
            QDir::setCurrent(recent.isEmpty() ? GApp::AppExeDir() : recent);
        }
        return false;
    }
    return DirectoryExists(current, fix);
}

int CountFiles(const QString& directory, const QString& filter, bool recursive)
{
    QSet<QString> visited;
    return CountFilesBelow(directory, QDir::nameFiltersFromString(filter), recursive, visited);
}

bool IsValidUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}
