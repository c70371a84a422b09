/*
 * Registers the program as the opener of its file kinds and tells which kinds are registered, for
 * the user (scope 0) or the whole computer (scope 1). Apply writes a type package, a desktop entry
 * and, for the user, mimeapps.list, then the icons, and runs the database tools last because they
 * read what was written. Query reads the same files back through the same path functions and
 * accepts a kind only when they agree. The vector of wanted flags runs parallel to that of kinds,
 * so it must be at least as long. Between calls only the tool runner is remembered.
 */
#include "platform/desktopassociations.h"

#include "platform/desktopapps.h"
#include "utils/text/fileutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <map>
#include <set>

namespace {

const QString AssociationDefaultGroup = QStringLiteral("Default Applications");
const QString AssociationAddedGroup = QStringLiteral("Added Associations");

// Built at its first use, so it can be set at any point of the program's start; the reference lets
// SetToolRunner assign to it. An empty runner means the real tools are run.
DesktopAssociations::ToolRunner& AssociationToolRunner()
{
    static DesktopAssociations::ToolRunner runner;
    return runner;
}

// A folder named by the environment; a relative one is no folder at all
// (files would land wherever the program was started).
QString AssociationEnvironment(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() || QDir::isRelativePath(value) ? fallback : value;
}

// The file's base name must stay equal to the icon name that AssociationPackage writes, or the
// desktop finds no image for the type.
QString AssociationIconFile(int scope, int icon)
{
    return DesktopAssociations::DataFolder(scope)
           + QStringLiteral("/icons/hicolor/32x32/mimetypes/velorix-icon-%1.png").arg(icon);
}

QByteArray AssociationReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes only a changed content, atomically; records whether it wrote.
bool AssociationWriteFile(const QString& path, const QByteArray& content, bool& changed)
{
    // The test for a file is needed because a missing one also reads as empty and would pass for
    // unchanged when the content is empty.
    if (QFileInfo(path).isFile() && AssociationReadFile(path) == content)
        return true;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    // QSaveFile writes beside the target, so a return before the commit leaves the old file as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !CommitSaveFile(file))
        return false;
    changed = true;
    return true;
}

bool AssociationRemoveFile(const QString& path, bool& changed)
{
    if (!QFileInfo::exists(path))
        return true;
    changed = true;
    return QFile::remove(path);
}

// Type -> globs the scope's package defines.
std::map<QString, std::set<QString>> AssociationPackageTypes(const QString& path)
{
    std::map<QString, std::set<QString>> types;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return types;
    QXmlStreamReader xml(&file);
    QString type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("mime-type")) {
            type = xml.attributes().value(QLatin1String("type")).toString();
            types[type];
        } else if (xml.isStartElement() && xml.name() == QLatin1String("glob") && !type.isEmpty()) {
            types[type].insert(xml.attributes().value(QLatin1String("pattern")).toString());
        } else if (xml.isEndElement() && xml.name() == QLatin1String("mime-type")) {
            type.clear();
        }
    }
    // A damaged package defines nothing we can rely on.
    if (xml.hasError())
        types.clear();
    return types;
}

// Writes one type per kind name and gathers under it the patterns of the wanted kinds that share
// the name: kinds "Note" with ".nt" and "Note" with ".note" give one type with the globs *.nt and
// *.note. Comment, icon and parent type come from the first of them. Equal input gives equal
// bytes, which AssociationWriteFile needs to recognise an unchanged package.
QByteArray AssociationPackage(const std::vector<DesktopAssociations::FileKind>& kinds, const std::vector<bool>& wanted)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("mime-info"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    QStringList written;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (!wanted[i] || written.contains(kinds[i].kindName))
            continue;
        written.append(kinds[i].kindName);
        xml.writeStartElement(QStringLiteral("mime-type"));
        xml.writeAttribute(QStringLiteral("type"), DesktopAssociations::MimeType(kinds[i].kindName));
        xml.writeTextElement(QStringLiteral("comment"), kinds[i].kindName);
        xml.writeEmptyElement(QStringLiteral("icon"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("velorix-icon-%1").arg(kinds[i].icon));
        if (kinds[i].plainText) {
            xml.writeEmptyElement(QStringLiteral("sub-class-of"));
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("text/plain"));
        }
        // Starting at i misses nothing: an earlier wanted kind of this name would have written the
        // type already.
        for (size_t j = i; j < kinds.size(); ++j) {
            if (!wanted[j] || kinds[j].kindName != kinds[i].kindName)
                continue;
            xml.writeEmptyElement(QStringLiteral("glob"));
            // Query builds the same pattern to look a kind up, so both must change together. No
            // dot is added: the extension brings its own.
            xml.writeAttribute(QStringLiteral("pattern"), QLatin1Char('*') + kinds[j].extension);
            // Above the standard's default weight of 50, so the pattern beats an equal one of
            // another type that names no weight.
            xml.writeAttribute(QStringLiteral("weight"), QStringLiteral("60"));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

// The lines of a key file split into its groups, every line kept as read.
struct AssociationKeyFile
{
    QStringList lines;

    // Index of the line "key=..." in group, -1 when absent; groupEnd is the
    // line after the group's last line, -1 without the group.
    int Find(const QString& group, const QString& key, int* groupEnd = nullptr) const
    {
        const QString header = QLatin1Char('[') + group + QLatin1Char(']');
        bool inGroup = false;
        int found = -1;
        int end = -1;
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                // The next header ends the search, so only the group's first appearance counts.
                if (inGroup)
                    break;
                inGroup = line == header;
                if (inGroup)
                    end = i + 1;
                continue;
            }
            if (!inGroup)
                continue;
            // Blank lines do not move the end, so a new key lands above the gap before the next
            // group: for "[A]", "x=1", "", "[B]" the end of A is 2, right after "x=1".
            if (!line.isEmpty())
                end = i + 1;
            const int equals = line.indexOf(QLatin1Char('='));
            if (found < 0 && equals > 0 && line.left(equals).trimmed() == key)
                found = i;
        }
        if (groupEnd)
            *groupEnd = end;
        return found;
    }

    QStringList Entries(const QString& group, const QString& key) const
    {
        const int line = Find(group, key);
        if (line < 0)
            return QStringList();
        return lines[line].mid(lines[line].indexOf(QLatin1Char('=')) + 1).trimmed().split(QLatin1Char(';'),
                                                                                          Qt::SkipEmptyParts);
    }

    // Sets the key's list; an empty list removes the line.
    void SetEntries(const QString& group, const QString& key, const QStringList& entries)
    {
        int groupEnd = -1;
        const int line = Find(group, key, &groupEnd);
        const QString text = key + QLatin1Char('=') + entries.join(QLatin1Char(';')) + QLatin1Char(';');
        if (line >= 0) {
            if (entries.isEmpty())
                lines.removeAt(line);
            else
                lines[line] = text;
            return;
        }
        if (entries.isEmpty())
            return;
        // A missing group goes to the end of the file, set off by a blank line unless the file is
        // empty or already ends in one.
        if (groupEnd < 0) {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(QLatin1Char('[') + group + QLatin1Char(']'));
            lines.append(text);
        } else {
            lines.insert(groupEnd, text);
        }
    }
};

AssociationKeyFile AssociationReadKeyFile(const QString& path)
{
    AssociationKeyFile file;
    const QByteArray content = AssociationReadFile(path);
    if (!content.isEmpty()) {
        file.lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
        // Text ending in a newline splits into one empty piece too many: "a\nb\n" gives "a", "b"
        // and "", and the last is dropped.
        if (file.lines.last().isEmpty())
            file.lines.removeLast();
    }
    return file;
}

QByteArray AssociationKeyFileContent(const AssociationKeyFile& file)
{
    return file.lines.isEmpty() ? QByteArray() : (file.lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QString AssociationEntryValue(const QString& entryFile, const QString& key)
{
    return DesktopApps::KeyFileValue(entryFile, QStringLiteral("Desktop Entry"), key);
}

// Whether the scope's entry exists and starts a program other than ours.
bool AssociationEntryIsForeign(const QString& entryFile, const DesktopAssociations::Program& program)
{
    // No entry, or one whose command names no program, is not foreign, so Apply may remove it.
    if (!QFileInfo(entryFile).isFile())
        return false;
    const QString started = DesktopAssociations::ExecProgram(AssociationEntryValue(entryFile, QStringLiteral("Exec")));
    return !started.isEmpty() && !SameFile(started, program.path);
}

void AssociationRunTools(const QString& folder, bool package, bool entry)
{
    const auto run = [](const QString& tool, const QStringList& arguments) {
        if (AssociationToolRunner()) {
            AssociationToolRunner()(tool, arguments);
            return;
        }
        const QString path = QStandardPaths::findExecutable(tool);
        if (path.isEmpty())
            return; // the desktop reads the files themselves, later
        QProcess process;
        process.start(path, arguments);
        // Blocks the caller for up to 30 seconds per tool; a tool still running then is killed
        // when process is destroyed. Its result is not examined, so a failing tool does not change
        // what Apply returns.
        process.waitForFinished(30000);
    };
    if (package)
        run(QStringLiteral("update-mime-database"), { folder + QStringLiteral("/mime") });
    if (entry)
        run(QStringLiteral("update-desktop-database"), { folder + QStringLiteral("/applications") });
}

// Shared by both passes Apply can make through AssociationWriteScope, so that files written and
// then taken back still lead to a run of the matching tool.
struct AssociationChanges
{
    bool package = false;
    bool entry = false;
};

// Whether another version's package is in the scope's folder.
bool AssociationOtherPackages(int scope, const DesktopAssociations::Program& program)
{
    const QFileInfo ours(DesktopAssociations::PackageFile(scope, program));
    const QStringList packages = ours.dir().entryList(QStringList{ QStringLiteral("velorix-*.xml") }, QDir::Files);
    // Our own file is discounted only if it is there: two packages with ours among them give 2 >
    // 1, ours alone 1 > 1, a single other one 1 > 0.
    return packages.size() > (packages.contains(ours.fileName()) ? 1 : 0);
}

// Makes the scope's package, entry and (for the user) mimeapps.list say
// exactly the wanted kinds; none wanted removes the package and the entry.
// False when a file could not be written or removed.
bool AssociationWriteScope(int scope, const std::vector<DesktopAssociations::FileKind>& kinds,
                           const std::vector<bool>& wanted, const DesktopAssociations::Program& program,
                           AssociationChanges& changes)
{
    QStringList types;
    QStringList wantedTypes;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const QString type = DesktopAssociations::MimeType(kinds[i].kindName);
        if (!types.contains(type))
            types.append(type);
        if (wanted[i] && !wantedTypes.contains(type))
            wantedTypes.append(type);
    }

    bool ok = true;
    const QString packageFile = DesktopAssociations::PackageFile(scope, program);
    const QString entryFile = DesktopAssociations::EntryFile(scope, program);
    if (!wantedTypes.isEmpty()) {
        ok = AssociationWriteFile(packageFile, AssociationPackage(kinds, wanted), changes.package);
        AssociationKeyFile entry;
        entry.lines = QStringList{ QStringLiteral("[Desktop Entry]"),
                                   QStringLiteral("Type=Application"),
                                   QStringLiteral("Name=") + program.name,
                                   QStringLiteral("Exec=") + DesktopAssociations::EntryExec(program.path),
                                   QStringLiteral("MimeType=") + wantedTypes.join(QLatin1Char(';')) + QLatin1Char(';'),
                                   QStringLiteral("NoDisplay=true"),
                                   QStringLiteral("Terminal=false") };
        // The entry is not written once the package has failed, and the return below comes before
        // the user's choices are touched.
        ok = ok && AssociationWriteFile(entryFile, AssociationKeyFileContent(entry), changes.entry);
        if (!ok)
            return false; // taken back by the caller
    } else {
        // The &= form evaluates its right side in either case, so the entry's removal is tried
        // although the package's has failed.
        ok &= AssociationRemoveFile(packageFile, changes.package);
        ok &= AssociationRemoveFile(entryFile, changes.entry);
    }
    if (scope != 0)
        return ok;

    // The user's choices: every line but our types' is kept as it was.
    AssociationKeyFile choices = AssociationReadKeyFile(DesktopAssociations::MimeAppsFile());
    // Compared in rewritten form and not with the raw file, so a mere missing newline at the end
    // does not cause a write.
    const QByteArray before = AssociationKeyFileContent(choices);
    const QString id = DesktopAssociations::EntryId(0, program);
    for (const QString& type : types) {
        for (const QString& group : { AssociationDefaultGroup, AssociationAddedGroup }) {
            QStringList entries = choices.Entries(group, type);
            // Removing before prepending puts the id first exactly once: with "velorix-1.desktop"
            // wanted, "other.desktop;velorix-1.desktop;" becomes
            // "velorix-1.desktop;other.desktop;". The user's other choices keep their order and
            // return to first place when ours is withdrawn.
            entries.removeAll(id);
            if (wantedTypes.contains(type))
                entries.prepend(id);
            choices.SetEntries(group, type, entries);
        }
    }
    const QByteArray after = AssociationKeyFileContent(choices);
    if (after == before)
        return ok;
    // Kept out of changes: the database tools do not read mimeapps.list, so a new choice alone
    // needs no run.
    bool changed = false;
    ok &= after.isEmpty() ? AssociationRemoveFile(DesktopAssociations::MimeAppsFile(), changed)
                          : AssociationWriteFile(DesktopAssociations::MimeAppsFile(), after, changed);
    return ok;
}

} // namespace

namespace DesktopAssociations {

// Lower case with hyphens for blanks: "Big Note" gives "application/x-velorix-big-note". This
// string ties package, entry and mimeapps.list together.
QString MimeType(const QString& kindName)
{
    return QStringLiteral("application/x-velorix-") + kindName.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

QString DataFolder(int scope)
{
    // The first absolute folder is taken: "share:/opt/share:/usr/share" gives "/opt/share". Values
    // other than 1 mean the user's folder.
    if (scope == 1) {
        for (const QString& folder : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
            if (!QDir::isRelativePath(folder))
                return folder;
        return QStringLiteral("/usr/local/share");
    }
    return AssociationEnvironment("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
}

// The version in the name lets packages of several versions stand side by side;
// AssociationOtherPackages finds them by the prefix, so the two must agree.
QString PackageFile(int scope, const Program& program)
{
    return DataFolder(scope) + QStringLiteral("/mime/packages/velorix-") + program.version + QStringLiteral(".xml");
}

QString EntryId(int scope, const Program& program)
{
    // The desktop takes an entry of the user's folder in place of one of the
    // same name in the computer's: the computer's needs a name of its own.
    return QStringLiteral("velorix-") + program.version + (scope == 1 ? QStringLiteral("-system") : QString())
           + QStringLiteral(".desktop");
}

QString EntryFile(int scope, const Program& program)
{
    return DataFolder(scope) + QStringLiteral("/applications/") + EntryId(scope, program);
}

QString MimeAppsFile()
{
    return AssociationEnvironment("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"))
           + QStringLiteral("/mimeapps.list");
}

QString EntryExec(const QString& programPath)
{
    // The quoting rule first, then the string rule doubles every backslash.
    QString quoted;
    for (const QChar c : programPath) {
        // These four keep a special meaning inside double quotes and need a backslash there. For
        // /opt/a$b/ed the quoted text holds a\$b, and the value written is "/opt/a\\$b/ed" %f.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    QString value = QLatin1Char('"') + quoted + QLatin1Char('"');
    // Must come before the three below, which add backslashes of their own: doubled, the \n of a
    // line break would read back as a backslash and an n.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value + QStringLiteral(" %f");
}

// Undoes EntryExec layer by layer and returns the first word, the program's path; empty when the
// command has no words.
QString ExecProgram(const QString& execValue)
{
    return DesktopApps::SplitEntryCommand(DesktopApps::UnescapeEntryValue(execValue)).value(0);
}

std::vector<bool> Query(int scope, const std::vector<FileKind>& kinds, const Program& program)
{
    std::vector<bool> found(kinds.size(), false);
    const QString entryFile = EntryFile(scope, program);
    const auto types = AssociationPackageTypes(PackageFile(scope, program));
    if (types.empty() || !QFileInfo(entryFile).isFile())
        return found;
    const QString started = ExecProgram(AssociationEntryValue(entryFile, QStringLiteral("Exec")));
    if (started.isEmpty() || !SameFile(started, program.path))
        return found;
    const QStringList listed =
        AssociationEntryValue(entryFile, QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QString id = EntryId(0, program);
    const auto chosen = [](const QString& group, const QString& type) {
        return DesktopApps::KeyFileValue(MimeAppsFile(), group, type).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    };
    for (size_t i = 0; i < kinds.size(); ++i) {
        const QString type = MimeType(kinds[i].kindName);
        const auto defined = types.find(type);
        // Types are shared but patterns are not: a kind whose own extension is missing from the
        // package is not registered, even if another kind of its type is.
        if (defined == types.end() || !defined->second.count(QLatin1Char('*') + kinds[i].extension)
            || !listed.contains(type))
            continue;
        // The user's default is the first entry of the list.
        if (scope == 0
            && (chosen(AssociationDefaultGroup, type).value(0) != id
                || !chosen(AssociationAddedGroup, type).contains(id)))
            continue;
        found[i] = true;
    }
    return found;
}

bool Apply(int scope, const std::vector<FileKind>& kinds, const std::vector<bool>& wanted, const Program& program,
           const QByteArray& icon1, const QByteArray& icon2)
{
    if (DataFolder(scope).isEmpty())
        return false;
    const bool any = std::find(wanted.begin(), wanted.end(), true) != wanted.end();
    // Another copy's registrations are its own: nothing wanted leaves them.
    if (!any && AssociationEntryIsForeign(EntryFile(scope, program), program))
        return true;

    AssociationChanges changes;
    bool ok = AssociationWriteScope(scope, kinds, wanted, program, changes);
    // A registration only partly made is taken back whole, so that the
    // desktop neither offers an entry that is missing nor types files that
    // nothing opens.
    if (!ok && any && !AssociationEntryIsForeign(EntryFile(scope, program), program))
        AssociationWriteScope(scope, kinds, std::vector<bool>(kinds.size(), false), program, changes);
    // False after a take-back too, so the icons are then treated as in a removal.
    const bool registered = ok && any;

    // Every version's package shows these icons: they go with the last one.
    bool iconChanged = false;
    for (int icon = 1; icon <= 2; ++icon) {
        const QByteArray& image = icon == 1 ? icon1 : icon2;
        if (registered && !image.isEmpty())
            ok &= AssociationWriteFile(AssociationIconFile(scope, icon), image, iconChanged);
        else if (!registered && !AssociationOtherPackages(scope, program))
            ok &= AssociationRemoveFile(AssociationIconFile(scope, icon), iconChanged);
    }
    // One run after the last write covers both passes; an icon change alone starts no tool.
    if (changes.package || changes.entry)
        AssociationRunTools(DataFolder(scope), changes.package, changes.entry);
    // Stays false after a take-back, however well that went, since the second pass's result is not
    // added.
    return ok;
}

void SetToolRunner(ToolRunner runner)
{
    AssociationToolRunner() = std::move(runner);
}

} // namespace DesktopAssociations
