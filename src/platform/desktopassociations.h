#ifndef VELORIX_PLATFORM_DESKTOPASSOCIATIONS_H
#define VELORIX_PLATFORM_DESKTOPASSOCIATIONS_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Our stand-in for the desktop's file-type registrations: which kinds of
// file the desktop opens with this program, kept in the freedesktop files.
// Scope 0 (the user) lives under $XDG_DATA_HOME with its choices in
// $XDG_CONFIG_HOME/mimeapps.list; scope 1 (the computer) under the first
// folder of $XDG_DATA_DIRS. Per program version and scope there is one MIME
// package ("mime/packages/velorix-<version>.xml", a type per kind name with a
// glob per extension) and one desktop entry ("applications/velorix-<version>.desktop",
// the computer's "velorix-<version>-system.desktop") whose command starts the
// program with the file.
namespace DesktopAssociations {

struct FileKind
{
    QString kindName;  // kinds of one name share a type
    QString extension; // ".com"
    int icon = 1;      // 1 or 2
    bool plainText = true;
};

struct Program
{
    QString name;    // the entry's shown name
    QString version; // in the file names
    QString path;    // the executable the entry starts
};

// The type that stands for a kind name: "application/x-velorix-" and the
// name in lower case with blanks as "-".
QString MimeType(const QString& kindName);
QString DataFolder(int scope);
QString PackageFile(int scope, const Program& program);
// The entry's desktop file name in the scope.
QString EntryId(int scope, const Program& program);
QString EntryFile(int scope, const Program& program);
QString MimeAppsFile();

// The entry's "Exec" value: the program quoted and escaped as desktop
// entries require, then the file's field code.
QString EntryExec(const QString& programPath);
// The program an entry's "Exec" value starts (first word, unescaped).
QString ExecProgram(const QString& execValue);

// For each kind whether the scope's files open it with the program: the
// package defines its type with its glob, the entry lists the type and
// starts the program, and, for the user, mimeapps.list makes the entry the
// type's default and an added association.
std::vector<bool> Query(int scope, const std::vector<FileKind>& kinds, const Program& program);

// Rewrites the scope's files so that exactly the wanted kinds open with the
// program. A file is written (atomically) only when its content changes and
// the desktop's caches are updated only then. With no kind wanted the files
// are removed, unless the entry starts another copy of the program, which
// keeps its registrations; so is a registration that could not be written
// whole. The icons are PNG images (empty: none written), kept while another
// version's package shows them. False when a file could not be written or
// removed.
bool Apply(int scope, const std::vector<FileKind>& kinds, const std::vector<bool>& wanted, const Program& program,
           const QByteArray& icon1, const QByteArray& icon2);

// Runs the desktop's cache tools (update-mime-database, update-desktop-database);
// tests record the calls instead. Null restores running them when installed.
using ToolRunner = std::function<void(const QString& tool, const QStringList& arguments)>;
void SetToolRunner(ToolRunner runner);

} // namespace DesktopAssociations

#endif
