/*
 * Finds the desktop's plain-text editor from its association lists and desktop entries, and holds
 * the small parsers this takes. DefaultTextEditor drives the search: PlainTextEntries gives
 * candidate entry names in order of preference, EntryFile finds the file behind a name, and
 * KeyFileValue reads its keys. The command then goes through UnescapeEntryValue before
 * SplitEntryCommand, because the file's escapes wrap those of the quoting. A candidate that fails
 * a check is passed over and the next one tried. Nothing is cached, so each call reads the
 * environment and the files afresh.
 */
#include "platform/desktopapps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace {

const QString PlainText = QStringLiteral("text/plain");

// Editors that hand a file to an instance already running unless told to
// stay: the option that makes them stay until the file is closed (or, for one
// that has no such option, run an instance of their own).
struct WaitOption
{
    const char* program;
    const char* option;
};
const WaitOption WaitOptions[] = {
    {"gedit", "--wait"},
    {"kate", "--block"},
    {"code", "--wait"},
    {"gnome-text-editor", "--standalone"},
};

QString EnvironmentValue(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// Empty pieces are dropped, so "/a::/b" gives "/a" and "/b"; a value of colons alone gives no
// directories, as the fallback stands in only for an unset or empty variable.
QStringList EnvironmentDirectories(const char* name, const QString& fallback)
{
    return EnvironmentValue(name, fallback).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString DataHome()
{
    return EnvironmentValue("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
}

QStringList DataDirectories()
{
    return EnvironmentDirectories("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
}

// The directories that hold association lists, most important first.
QStringList AssociationDirectories()
{
    QStringList directories{EnvironmentValue("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"))};
    directories += EnvironmentDirectories("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    directories.append(DataHome() + QStringLiteral("/applications"));
    for (const QString& directory : DataDirectories())
        directories.append(directory + QStringLiteral("/applications"));
    return directories;
}

// The desktop entries named for plain text, in the desktop's order: the
// defaults of every association list, then the applications that declare
// the type.
QStringList PlainTextEntries()
{
    QStringList lists;
    // The variable may list several names and only the first counts: "ubuntu:GNOME" gives
    // "ubuntu", so the file looked for is "ubuntu-mimeapps.list".
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").section(QLatin1Char(':'), 0, 0).toLower();
    for (const QString& directory : AssociationDirectories()) {
        if (!desktop.isEmpty())
            lists.append(directory + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"));
        lists.append(directory + QStringLiteral("/mimeapps.list"));
    }
    QStringList entries;
    for (const QString& list : lists)
        entries += DesktopApps::KeyFileValue(list, QStringLiteral("Default Applications"), PlainText)
                       .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The caches follow the whole set of defaults, so an application that merely declares the type
    // is tried after a chosen one. Repeated entries are kept: the caller stops at the first usable
    // one.
    QStringList caches{DataHome() + QStringLiteral("/applications/mimeinfo.cache")};
    for (const QString& directory : DataDirectories())
        caches.append(directory + QStringLiteral("/applications/mimeinfo.cache"));
    for (const QString& cache : caches)
        entries += DesktopApps::KeyFileValue(cache, QStringLiteral("MIME Cache"), PlainText)
                       .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return entries;
}

// The first directory that has the file wins, so an entry in the user's data folder hides one of
// the same name further down, including when the user's copy says Hidden=true.
QString EntryFile(const QString& entry)
{
    QStringList directories{DataHome()};
    directories += DataDirectories();
    for (const QString& directory : directories) {
        const QString path = directory + QStringLiteral("/applications/") + entry;
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QString ExecutablePath(const QString& program)
{
    const QString path = QDir::isAbsolutePath(program) ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

} // namespace

namespace DesktopApps {

QString Opener()
{
    const QString opener = ExecutablePath(QStringLiteral("xdg-open"));
    return opener.isEmpty() ? QStringLiteral("/usr/bin/xdg-open") : opener;
}

QStringList SplitEntryCommand(const QString& command)
{
    QStringList words;
    QString word;
    // Kept apart from word so that a pair of quotes with nothing between them still counts as an
    // empty argument.
    bool inWord = false;
    bool quoted = false;
    for (int i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        // Quotes can open and close inside a word: a"b c"d becomes the one word ab cd.
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && i + 1 < command.size())
                word += command.at(++i);
            else
                word += c;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    QStringList kept;
    // By now the quotes are gone, so a quoted "%f" is dropped as well. "%%" also has two
    // characters, but its second is a percent sign, so it stays and becomes "%".
    for (QString& w : words) {
        // A field code stands for the file, which our command adds itself.
        if (w.size() == 2 && w.at(0) == QLatin1Char('%') && w.at(1) != QLatin1Char('%'))
            continue;
        kept.append(w.replace(QStringLiteral("%%"), QStringLiteral("%")));
    }
    return kept;
}

QString KeyFileValue(const QString& fileName, const QString& group, const QString& key)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    bool inGroup = false;
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Set anew at each header, so a group that appears twice is searched in both places.
            inGroup = line == header;
            continue;
        }
        if (!inGroup)
            continue;
        // Only the first equals sign divides the line: "Exec=env A=1 ed" gives "env A=1 ed". A
        // line that begins with one has no key and is passed over.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}

QString UnescapeEntryValue(const QString& value)
{
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': text += QLatin1Char(' '); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'r': text += QLatin1Char('\r'); break;
        // The file's \\$ leaves here as \$, which SplitEntryCommand turns into $ inside quotes:
        // two layers, undone one after the other.
        case '\\': text += QLatin1Char('\\'); break;
        default: // the command's quoting escapes, read by SplitEntryCommand
            text += c;
            text += next;
            break;
        }
    }
    return text;
}

bool DefaultTextEditor(QString& program, QStringList& arguments)
{
    // Cleared first so that a false return leaves both empty; they are filled only once a
    // candidate has passed all checks.
    program.clear();
    arguments.clear();
    for (const QString& entry : PlainTextEntries()) {
        const QString file = EntryFile(entry);
        if (file.isEmpty() || KeyFileValue(file, QStringLiteral("Desktop Entry"), QStringLiteral("Hidden"))
                                  == QLatin1String("true"))
            continue;
        // A terminal editor started without a terminal ends at once, unseen.
        if (KeyFileValue(file, QStringLiteral("Desktop Entry"), QStringLiteral("Terminal")) == QLatin1String("true"))
            continue;
        QStringList words = SplitEntryCommand(
            UnescapeEntryValue(KeyFileValue(file, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"))));
        if (words.isEmpty())
            continue;
        const QString path = ExecutablePath(words.takeFirst());
        if (path.isEmpty())
            continue;
        const QString name = QFileInfo(path).fileName();
        // Added at the end, where it still precedes the file, and not a second time if the entry
        // has it: "gedit %U" gives the program gedit with the one argument --wait.
        for (const WaitOption& wait : WaitOptions)
            if (name == QLatin1String(wait.program) && !words.contains(QLatin1String(wait.option)))
                words.append(QLatin1String(wait.option));
        program = path;
        arguments = words;
        return true;
    }
    return false;
}

} // namespace DesktopApps
