/*
 * Finds the directories a run works with, makes its private temporary directory, keeps the list of
 * temporary job directories and expands environment references in text. A lookup marks its record
 * in one process-wide state as tried, takes its candidates in order and stores a path only once
 * that path is accepted. The lookups build on each other: the temporary directory asks for the
 * engine's scratch directory, which asks for the engine directory, which may ask for the program
 * directory. A failed lookup gives an empty string, so callers have to test for that before they
 * build a path on it.
 */
#include "main/app/gapp.h"

#include "dialogs/preferences/prefdata.h"
#include "main/app/appregistry.h"
#include "main/app/product.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/text/stringutil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

// One location: whether it was looked for, and what was found.
struct DirectoryLookup
{
    // With tried set, an empty path means that the search failed; callers then get the empty path
    // back without a second search or message.
    bool tried = false;
    QString path;
};

struct AppDirectories
{
    DirectoryLookup exeDir;
    DirectoryLookup dataDir;
    DirectoryLookup helpDir;
    DirectoryLookup tempDir;
    DirectoryLookup duvarExeDir;
    DirectoryLookup duvarScrDir;
    DirectoryLookup orlexExeDir;
    // Null until worked out; DuvarRoot tests for null where the other locations test tried.
    QString duvarRoot;
    // May hold a directory more than once, since entries are appended without a check.
    QStringList tempJobDirs;
    // Every run temporary directory made, removed at exit.
    QStringList madeTempDirs;
    // Stays set after the first registration, so the exit routine is added once however many
    // directories are made.
    bool removalRegistered = false;
};

AppDirectories& DirectoryState()
{
    static AppDirectories state;
    return state;
}

// Lines of the data and ini files are read up to this length.
constexpr qint64 MaximumLineLength = 512;

// Runs as a post routine while the application object is being destroyed. It also takes the
// directories that MoveAppTempDir left behind, because those stay in madeTempDirs.
void RemoveAppTempDirs()
{
    // Recursively, without following links out of the directory.
    for (const QString& path : DirectoryState().madeTempDirs)
        QDir(path).removeRecursively();
    DirectoryState().madeTempDirs.clear();
    // Without this reset a later AppTempDir call would hand out the path of a directory just
    // deleted.
    DirectoryState().tempDir = DirectoryLookup();
}

bool IsUsable(const QString& path)
{
    return !path.isEmpty() && DirectoryExists(path, false);
}

bool IsReadableAndWritable(const QString& path)
{
    // Judges the directory that a value such as "$(HOME)/tmp" names, not the unexpanded text.
    const QFileInfo info(ExpandEnvVars(path));
    return info.isReadable() && info.isWritable();
}

// Makes base/name exclusively and private to the user; a name already taken
// gets random characters appended until one is free. Empty when nothing
// could be made.
QString MakePrivateDirectory(const QString& base, const QString& name)
{
    // The absolute form keeps a base of "." pointing to the same place when the current directory
    // changes later.
    QString path = QDir(QDir::cleanPath(base + QLatin1Char('/') + name)).absolutePath();
    // The random characters add up, so after "vx-1" come names like "vx-1a" and "vx-1ab"; the loop
    // gives up after 1000 tries.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // mkdir fails on any existing name, a link included, so what it makes
        // is ours alone.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
            return path;
        // Only a taken name is worth another try; a missing base or a refused permission would
        // stop the longer names as well.
        if (errno != EEXIST)
            return QString();
        path += QLatin1Char(RandomAlnumChar());
    }
    return QString();
}

void RememberTempDir(const QString& path)
{
    AppDirectories& state = DirectoryState();
    state.madeTempDirs.append(path);
    if (!state.removalRegistered) {
        state.removalRegistered = true;
        qAddPostRoutine(RemoveAppTempDirs);
    }
}

// The first line of file, trimmed and with environment references expanded;
// empty when the file does not open.
QString FirstLineOf(const QString& file)
{
    QFile input(file);
    if (!input.exists() || !input.open(QIODevice::ReadOnly))
        return QString();
    // A longer line is cut at the limit. Trimming also drops the line end, which would otherwise
    // become part of the path.
    const QString line = QString::fromLocal8Bit(input.readLine(MaximumLineLength)).trimmed();
    return ExpandEnvVars(line);
}

} // namespace

// The link /proc/self/exe has to be resolved to its target, or the result would be the directory
// of the link and not that of the program.
QString ExecutableDir()
{
    // Before the application object exists (library paths are set first)
    // the system tells where the running program is.
    const QFileInfo executable(QCoreApplication::instance()
                                   ? QCoreApplication::applicationFilePath()
                                   : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    if (!executable.exists())
        return QString();
    return executable.absolutePath();
}

void ReportIllegalCall(const QString& name)
{
    report_error_mb(name + QStringLiteral(" Illegally Called"),
                    name + QStringLiteral(" should never be called when G_APP is defined!"));
}

// A value of 32766 characters still passes, while one of 32767 comes back empty as if the variable
// were unset. Callers can therefore go on to their next source on a plain isEmpty test.
QString GApp::EnvironmentVariable(const QString& name)
{
    const QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
    if (value.isEmpty() || value.size() > 32766)
        return QString();
    return value;
}

// Leaves madeTempDirs and removalRegistered alone, since the removal at exit depends on them, and
// keeps the temporary job directories too. Clearing duvarRoot makes it null again, which is the
// state DuvarRoot looks for.
void GApp::ForgetDirectories()
{
    AppDirectories& state = DirectoryState();
    state.exeDir = DirectoryLookup();
    state.dataDir = DirectoryLookup();
    state.helpDir = DirectoryLookup();
    state.tempDir = DirectoryLookup();
    state.duvarExeDir = DirectoryLookup();
    state.duvarScrDir = DirectoryLookup();
    state.orlexExeDir = DirectoryLookup();
    state.duvarRoot.clear();
}

QString GApp::AppExeDir()
{
    DirectoryLookup& location = DirectoryState().exeDir;
    if (location.tried)
        return location.path;
    // Set before the search so that a failure is remembered too: the error box appears once, and
    // later calls just return the empty path.
    location.tried = true;

    // The first source with a non-empty text decides. If VX_DIR names a directory that does not
    // exist, the executable's own directory is not tried and the lookup fails.
    QString path = EnvironmentVariable(QStringLiteral("VX_DIR"));
    if (path.isEmpty())
        path = ExecutableDir();
    if (path.isEmpty())
        path = GlobalAppRegistry()->InstallPath();
    // QDir takes an empty path for the current directory, so an empty one is kept empty here and
    // not made absolute.
    const QString absolute = path.isEmpty() ? QString() : QDir(path).absolutePath();
    if (!absolute.isEmpty() && DirectoryExists(absolute, false)) {
        location.path = absolute;
        return location.path;
    }
    qWarning("GApp::AppExeDir bad exeDir = %s", qUtf8Printable(path));
    report_error_mb(QStringLiteral("Error"), QStringLiteral("Failed to locate main %1 directory").arg(ProductName()));
    // This only asks a running event loop to end and returns at once, so the caller carries on and
    // has to check for the empty result.
    QCoreApplication::exit(1);
    return QString();
}

QString GApp::AppDataDir()
{
    DirectoryLookup& location = DirectoryState().dataDir;
    if (location.tried)
        return location.path;
    location.tried = true;
    const QString program = AppExeDir();
    const QString path = QDir(program + QStringLiteral("/data")).absolutePath();
    // Without a program directory the path would be "/data" at the root of the file system; the
    // test on program keeps that from being accepted.
    if (!program.isEmpty() && QFileInfo(path).isDir()) {
        location.path = path;
        return location.path;
    }
    qWarning("GApp::AppDataDir bad path = %s", qUtf8Printable(path));
    report_error_mb(QStringLiteral("Error"), QStringLiteral("Failed to locate %1").arg(path));
    QCoreApplication::exit(1);
    return QString();
}

// Works like AppDataDir, but the run can go on without help files, so a failure does not ask the
// event loop to end.
QString GApp::AppHelpDir()
{
    DirectoryLookup& location = DirectoryState().helpDir;
    if (location.tried)
        return location.path;
    location.tried = true;
    const QString program = AppExeDir();
    const QString path = QDir(program + QStringLiteral("/help")).absolutePath();
    if (!program.isEmpty() && QFileInfo(path).isDir()) {
        location.path = path;
        return location.path;
    }
    qWarning("GApp::AppHelpDir bad path = %s", qUtf8Printable(path));
    report_warning_mb(QStringLiteral("Missing Directory"),
                      QStringLiteral("Failed to locate %1's help directory").arg(ProductName()), 1);
    return QString();
}

QStringList GApp::HelpMimeSourceFactory()
{
    const QString help = AppHelpDir();
    return help.isEmpty() ? QStringList() : QStringList(help);
}

// Only puts the path together; whether the directory exists is left to the caller.
QString GApp::AppBinDir()
{
    const QString program = AppExeDir();
    return program.isEmpty() ? QString() : QDir(program + QStringLiteral("/bin")).absolutePath();
}

QString GApp::TempBaseDir(const QString& preferredBase)
{
    QString value = ExpandEnvVars(preferredBase.trimmed());
    // Each step keeps a usable value that it may read and write, blanks a
    // usable one that it may not, and replaces an unusable one by its own
    // candidate.
    const auto step = [&value](const QString& candidate) {
        // For example, a preferred base that exists but may not be written is blanked by the first
        // step, and the second finds nothing usable and takes TEMP; the engine scratch directory
        // is passed over in that case. If TEMP names no directory, the third step replaces it by
        // TMP.
        if (IsUsable(value)) {
            if (!IsReadableAndWritable(value))
                value.clear();
        } else {
            value = candidate;
        }
    };
    // The argument is worked out before the step runs, so the engine lookups and their possible
    // warnings happen even when the preferred base is good.
    step(DuvarScrDir());
    step(EnvironmentVariable(QStringLiteral("TEMP")));
    step(EnvironmentVariable(QStringLiteral("TMP")));
    step(EnvironmentVariable(QStringLiteral("TMPDIR")));
    step(QDir::tempPath());
    // No later step has tested the last candidate, so the value is checked once more before the
    // current directory is tried.
    if (!IsUsable(value) || !IsReadableAndWritable(value)) {
        value = QStringLiteral(".");
        if (!IsReadableAndWritable(value))
            value.clear();
    }
    // One trailing separator goes, "/tmp/" becoming "/tmp"; the size test keeps the root "/" from
    // turning into an empty string.
    if (value.size() > 1 && (value.endsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('\\'))))
        value.chop(1);
    return value;
}

QString GApp::AppTempDir()
{
    DirectoryLookup& location = DirectoryState().tempDir;
    if (location.tried)
        return location.path;
    location.tried = true;

    const QString base = TempBaseDir(GlobalPrefData()->ScratchDirectory());
    // The stamp is exact to the second, so two runs started within one second ask for the same
    // name and MakePrivateDirectory gives the later one a longer name.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("M_d_yyyy_hh_mm_ss"));
    const QString path = base.isEmpty() ? QString() : MakePrivateDirectory(base, QStringLiteral("vx-") + stamp);
    if (path.isEmpty()) {
        qWarning("GApp::AppTempDir bad tempPath = %s ", qUtf8Printable(base + QStringLiteral("/vx-") + stamp));
        report_error_mb(QStringLiteral("Error"), QStringLiteral("Failed to establish a temp directory."));
        QCoreApplication::exit(1);
        return QString();
    }
    RememberTempDir(path);
    location.path = path;
    return location.path;
}

// Makes the temporary directory if it has not been asked for before, since AppTempDir does so on
// its first call.
bool GApp::IsAppTempDir(const QString& dir)
{
    return SameDirectory(AppTempDir(), dir);
}

// Nothing is copied: files in the old directory stay there until it is removed at exit, and paths
// handed out earlier still point to it. TempBaseDir may settle on another base than the preferred
// one, so true does not prove that preferredBase itself is in use. On false the directory in use
// is unchanged.
bool GApp::MoveAppTempDir(const QString& preferredBase)
{
    const QString current = AppTempDir();
    if (current.isEmpty())
        return false;
    const QString base = TempBaseDir(preferredBase);
    if (base.isEmpty())
        return false;
    // The base already in use: the directory stays, and so does everything
    // in it as temporary; a sibling would orphan it.
    if (SameDirectory(base, QFileInfo(current).absolutePath()))
        return true;
    const QString path = MakePrivateDirectory(base, QFileInfo(current).fileName());
    if (path.isEmpty())
        return false;
    RememberTempDir(path);
    // The AppTempDir call above has already set tried, so only the path has to change.
    DirectoryState().tempDir.path = path;
    return true;
}

QString GApp::AppTempParentDir()
{
    const QString temp = AppTempDir();
    return temp.isEmpty() ? QString() : QFileInfo(temp).absolutePath();
}

QString GApp::DuvarExeDir()
{
    DirectoryLookup& location = DirectoryState().duvarExeDir;
    if (location.tried)
        return location.path;
    location.tried = true;

    QString path;
    // Empty parts are dropped, so "/a:/b:" gives "/b" and not an empty path.
    const QStringList parts =
        EnvironmentVariable(QStringLiteral("DUVAR_EXEDIR")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        path = parts.last();
    if (path.isEmpty())
        path = GlobalAppRegistry()->KorvaneInstallPath();
    if (path.isEmpty()) {
        // Only the text from this file gets its environment references expanded here; the values
        // of the two earlier sources are used as they come.
        const QString program = AppExeDir();
        if (!program.isEmpty())
            path = FirstLineOf(program + QStringLiteral("/data/kpath.txt"));
    }
    if (path.isEmpty()) {
        report_warning_mb(QStringLiteral("Warning"), QStringLiteral("Korvane is not installed"), 1);
        return QString();
    }
    const QString absolute = QDir(path).absolutePath();
    if (!DirectoryExists(absolute, false)) {
        qWarning("GApp::DuvarExeDir() bad path = %s", qUtf8Printable(absolute));
        report_warning_mb(QStringLiteral("Warning"), QStringLiteral("Failed to locate main Korvane directory"), 1);
        return QString();
    }
    location.path = absolute;
    return location.path;
}

QString GApp::DuvarRoot()
{
    QString& root = DirectoryState().duvarRoot;
    // Without an engine directory the root stays null and DuvarExeDir is asked again, which then
    // only returns its kept result.
    if (root.isNull()) {
        const QString engine = DuvarExeDir();
        // An engine directory "/opt/abcw" gives "abc"; DuvarScrDir puts a "w" back to reach
        // "/opt/abcw/abcw.ini".
        if (!engine.isEmpty())
            root = QFileInfo(engine).fileName().toLower().remove(QLatin1Char('w'));
    }
    return root;
}

QString GApp::DuvarScrDir()
{
    DirectoryLookup& location = DirectoryState().duvarScrDir;
    if (location.tried)
        return location.path;
    location.tried = true;

    QString path;
    const QString engine = DuvarExeDir();
    if (!engine.isEmpty()) {
        QFile ini(engine + QLatin1Char('/') + DuvarRoot() + QStringLiteral("w.ini"));
        if (ini.exists() && ini.open(QIODevice::ReadOnly)) {
            while (!ini.atEnd()) {
                const QString line = QString::fromLocal8Bit(ini.readLine(MaximumLineLength));
                // The key may stand anywhere in the line and in any case. The first line that
                // holds it ends the search, even when its value is empty.
                if (line.contains(QLatin1String("ScratchDir_Path="), Qt::CaseInsensitive)) {
                    path = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
                    break;
                }
            }
        } else {
            report_warning_mb(QStringLiteral("Warning"),
                              QStringLiteral("Failed to locate .ini file in Korvane directory"), 1);
        }
    }
    // The variable is the fallback for a missing engine, an ini file that does not open and an ini
    // file without a value.
    if (path.isEmpty())
        path = EnvironmentVariable(QStringLiteral("DUVAR_SCRDIR"));
    // Having no scratch directory set at all is not treated as a failure, so this case gives no
    // warning.
    if (path.isEmpty())
        return QString();
    // A value "/scratch,2GB" becomes "/scratch"; a value without a comma passes whole.
    path = path.section(QLatin1Char(','), 0, 0);
    // An empty first part names no directory; as a path it would silently
    // be the current one.
    const QString absolute = path.trimmed().isEmpty() ? QString() : QDir(path).absolutePath();
    if (absolute.isEmpty() || !DirectoryExists(absolute, false)) {
        qWarning("GApp::DuvarScrDir bad path = %s", qUtf8Printable(absolute));
        report_warning_mb(QStringLiteral("Warning"), QStringLiteral("Failed to locate Korvane scratch directory."), 1);
        return QString();
    }
    location.path = absolute;
    return location.path;
}

// The report comes before the kept result is looked at, so it appears on each call, while the
// search and its own warnings run only once. The sources follow the order of DuvarExeDir, but the
// variable is not split at ":".
QString GApp::OrlexExeDir()
{
    ReportIllegalCall(QStringLiteral("GApp::OrlexExeDir()"));
    DirectoryLookup& location = DirectoryState().orlexExeDir;
    if (location.tried)
        return location.path;
    location.tried = true;

    QString path = EnvironmentVariable(QStringLiteral("ORLEX_DIR"));
    if (path.isEmpty())
        path = GlobalAppRegistry()->OrlexInstallPath();
    if (path.isEmpty()) {
        const QString program = AppExeDir();
        if (!program.isEmpty())
            path = FirstLineOf(program + QStringLiteral("/data/olxpath.txt"));
    }
    if (path.isEmpty()) {
        report_warning_mb(QStringLiteral("Warning"), QStringLiteral("Orlex is not installed"), 1);
        return QString();
    }
    const QString absolute = QDir(path).absolutePath();
    if (!DirectoryExists(absolute, false)) {
        report_warning_mb(QStringLiteral("Warning"), QStringLiteral("Failed to locate main Orlex directory"), 1);
        return QString();
    }
    // An existing directory is not enough: without this file in it the location stays empty.
    if (!QFileInfo::exists(absolute + QStringLiteral("/orlex_sf.exe"))) {
        qWarning("Failed to locate Orlex executable files in Orlex directory:  %s", qUtf8Printable(absolute));
        report_warning_mb(QStringLiteral("Warning"),
                          QStringLiteral("Failed to locate Orlex executable files in Orlex directory"), 1);
        return QString();
    }
    location.path = absolute;
    return location.path;
}

void GApp::AddTempJobDir(const QString& dir)
{
    DirectoryState().tempJobDirs.append(dir);
}

void GApp::RemoveTempJobDir(const QString& dir)
{
    QStringList& dirs = DirectoryState().tempJobDirs;
    // Goes from the end so that removing an entry does not shift those still to be looked at. A
    // directory that was added twice loses both entries.
    for (int i = dirs.size() - 1; i >= 0; --i)
        if (SameDirectory(dirs.at(i), dir))
            dirs.removeAt(i);
}

bool GApp::IsTempJobDir(const QString& dir)
{
    for (const QString& listed : DirectoryState().tempJobDirs)
        if (SameDirectory(listed, dir))
            return true;
    return false;
}

bool GApp::IsInTempJobDir(const QString& fileName)
{
    const QString name = QDir::toNativeSeparators(fileName);
    if (!FileExists(name))
        return false;
    // Only the file's own directory is compared: with "/t/job" listed, "/t/job/a.log" counts and
    // "/t/job/sub/a.log" does not.
    return IsTempJobDir(QFileInfo(name).absolutePath());
}

QString ExpandEnvVars(const QString& text)
{
    static const QRegularExpression parenthesised(QStringLiteral("\\$\\([^\\)]+\\)"));
    static const QRegularExpression percent(QStringLiteral("%[^%]+%"));
    constexpr int MaximumReplacements = 52;

    QString expanded = text;
    int replacements = 0;
    for (;;) {
        // Each round takes the leftmost $(NAME); %NAME% gets its turn only when no $(NAME) is
        // left. With A set to "%B%" and B to "x", "$(A)/t" becomes "%B%/t" and then "x/t".
        QRegularExpressionMatch match = parenthesised.match(expanded);
        int nameOffset = 2;
        if (!match.hasMatch()) {
            match = percent.match(expanded);
            nameOffset = 1;
        }
        if (!match.hasMatch())
            break;
        const QString reference = match.captured(0);
        // Cuts off the marks: "$(HOME)" has 7 characters, so offset 2 and length 7 - 2 - 1 = 4
        // leave "HOME"; for "%TMP%" offset 1 and length 3 leave "TMP".
        const QString name = reference.mid(nameOffset, reference.size() - nameOffset - 1);
        // Before the application object exists the name itself takes the place of the value, so
        // "$(HOME)/x" becomes "HOME/x".
        const QString value = QCoreApplication::instance() ? GApp::EnvironmentVariable(name) : name;
        expanded.replace(match.capturedStart(0), match.capturedLength(0), value);
        // A value that refers to itself would never end.
        if (++replacements >= MaximumReplacements) {
            qWarning("Bad Environment variable: %s", qUtf8Printable(value));
            // The text goes back as far as it was expanded and may still hold references.
            break;
        }
    }
    return expanded;
}
