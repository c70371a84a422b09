#ifndef VELORIX_UTILS_TEXT_FILEUTIL_H
#define VELORIX_UTILS_TEXT_FILEUTIL_H

#include <QString>

class QDir;
class QFile;
class QSaveFile;
class QStringList;

// File and path helpers through which the program tests, compares, copies and
// names files and directories. Paths compare as the file system does: letter
// case counts, and existing paths are compared after resolving links.

namespace WIN32 {
// A path made ready for a child process's command line: stripped of blanks
// and cleaned, and between double quotes when asked. There are no short forms
// here, so shortForm changes nothing and no file is made. An empty path, or
// one that starts with a double quote, comes back unchanged.
QString GetShortPathName(const QString& path, bool quote, bool shortForm);
} // namespace WIN32

// A new, empty file in directory (the current directory when empty): prefix,
// five random characters of 0-9a-z (more after a collision) and, when not
// empty, "." and the extension. With inSubDirectory the file goes into a new
// private sub-directory prefix + month and day + a letter suffix, and is named
// "t_" and three random characters. The file is made exclusively, private to
// the user, so the name is the caller's alone; the caller overwrites it.
QString GetUniqueFileName(const QString& prefix, const QString& extension, const QString& directory,
                          bool inSubDirectory);

// Removes the files that dir lists (its name filter applies), not its
// sub-directories. Null does nothing.
void ClearDirectory(QDir* dir);

// Whether the directory exists, after quotes are stripped and environment
// references expanded. With fix, a missing directory (or a blank path) makes
// the program directory current.
bool DirectoryExists(const QString& path, bool fix);
// Whether the file exists (quotes stripped, nothing expanded).
bool FileExists(const QString& name);
// Whether the directory that holds the file exists.
bool FileDirectoryExists(const QString& name);

// Whether two paths name one directory. Two paths that do not exist are never
// the same.
bool SameDirectory(const QString& first, const QString& second);
// Whether two paths name one file: the same name in the same directory, or
// one existing file reached through links.
bool SameFile(const QString& first, const QString& second);
// Copies source over destination unless both are one file; true when the
// destination then holds the source. The destination is replaced whole or not
// at all.
bool CopyFileIfDifferent(const QString& source, const QString& destination);

// Puts what was written to the save file in place of the old file; the one
// way every save ends. False, with the old file kept and no temporary left,
// when any write failed, including one still waiting in the file's buffer.
bool CommitSaveFile(QSaveFile& file);
// Writes each line (Latin-1) and a line break through a temporary file that
// replaces the named one only when all of it was written: a full disk or a
// failed rename leaves any earlier file as it was and is reported as false.
bool WriteTextLines(const QString& name, const QStringList& lines);

// Whether the file exists in the run's temporary directory.
bool IsTempFile(const QString& name);

// File-name characters: printable ASCII except ! ? * " ' ` ; / $ < > ( ) | { } [ ] \ :
bool IsValidFileNameChar(char c);
bool IsValidFileName(const QString& name);

// Keeps the current directory out of the temporary directories: false when it
// is the run's temporary directory or a temporary job directory (unless
// skipTempTest), and with fix then moves to the most recent file's directory or
// the program directory; otherwise whether the current directory exists.
bool CheckCurrentDirectory(bool fix, bool skipTempTest);

// The number of plain files in directory that match the wildcard filter, with
// recursive at every depth below it too.
int CountFiles(const QString& directory, const QString& filter, bool recursive);

// Whether text is a valid URL with a scheme (a file path is none).
bool IsValidUrl(const QString& text);

// Open for writing, or write bytes over, a file that GetUniqueFileName made:
// the name is never created again and a link put in its place is not
// followed. False when the file cannot be opened or not all bytes were
// written.
bool OpenMadeFile(const QString& name, QFile& file);
bool WriteMadeFile(const QString& name, const QByteArray& bytes);

#endif
