/*
 * Finds the program directory, makes the run's temporary directory, lists temporary job
 * directories and expands environment references in text. One shared record holds the results, and
 * a flag set before each of the two lookups makes a failure final for the run. A failed lookup
 * tells the user, asks the event loop to end and still returns, so callers must cope with an empty
 * path.
 */
#include "main/gapp.h"

#include "utils/stringutil.h"

#include "utils/fileutil.h"
#include "utils/messagebox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

const char ProductName[] = "Velorix";

// The flags tell a location not yet looked for from one looked for and not found, since the path
// is empty in both cases.
struct Directories
{
    bool exeDirTried = false;
    QString exeDir;
    bool tempDirTried = false;
    QString tempDir;
    QStringList tempJobDirs;
};

Directories& State()
{
    static Directories state;
    return state;
}

// Runs as the application object goes away. The contents go first because rmdir takes only an
// empty directory. The tried flag stays set, so a later AppTempDir returns empty instead of making
// a new directory.
void RemoveAppTempDir()
{
    const QString path = State().tempDir;
    if (path.isEmpty())
        return;
    QDir dir(path);
    ClearDirectory(&dir);
    QDir().rmdir(path);
    State().tempDir.clear();
}

} // namespace

QString ExecutableDir()
{
    if (!QCoreApplication::instance())
        return QString();
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    if (!executable.exists())
        return QString();
    return executable.absolutePath();
}

QString GApp::EnvironmentVariable(const QString& name)
{
    const QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
    // A value longer than 32766 characters counts as unset.
    if (value.isEmpty() || value.size() > 32766)
        return QString();
    return value;
}

QString GApp::AppExeDir()
{
    Directories& state = State();
    if (state.exeDirTried)
        return state.exeDir;
    state.exeDirTried = true;

    QString path = EnvironmentVariable(QStringLiteral("VX_DIR"));
    // The fallback serves an empty result only; a VX_DIR that names a missing directory ends in
    // the error below.
    if (path.isEmpty())
        path = ExecutableDir();
    // QDir takes an empty path as the working directory, so an empty path is kept empty here.
    const QString absolute = path.isEmpty() ? QString() : QDir(path).absolutePath();
    if (!absolute.isEmpty() && DirectoryExists(absolute, false)) {
        state.exeDir = absolute;
        return state.exeDir;
    }
    qWarning("GApp::AppExeDir bad exeDir = %s", qUtf8Printable(path));
    report_error_mb(QStringLiteral("Error"),
                    QStringLiteral("Failed to locate main %1 directory").arg(QLatin1String(ProductName)));
    QCoreApplication::exit(1);
    return QString();
}

QString GApp::AppTempDir()
{
    Directories& state = State();
    if (state.tempDirTried)
        return state.tempDir;
    state.tempDirTried = true;

    // 5 March 2024 at 14:07:09 gives 3_5_2024_14_07_09.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("M_d_yyyy_hh_mm_ss"));
    QString path = QDir(QDir::cleanPath(QDir::tempPath() + QStringLiteral("/vx-") + stamp)).absolutePath();
    // Made exclusively and private; a name already taken (another run in the
    // same second) gets one more random character.
    int made = -1;
    // mkdir tests and creates in one step, so two runs cannot both take a name. An error other
    // than EEXIST ends the loop at once.
    while ((made = ::mkdir(QFile::encodeName(path).constData(), 0700)) != 0 && errno == EEXIST)
        path += QLatin1Char(RandomAlnumChar());
    if (made != 0 || !QFileInfo(path).isDir()) {
        qWarning("GApp::AppTempDir bad tempPath = %s ", qUtf8Printable(path));
        report_error_mb(QStringLiteral("Error"), QStringLiteral("Failed to establish a temp directory."));
        QCoreApplication::exit(1);
        return QString();
    }
    state.tempDir = path;
    qAddPostRoutine(RemoveAppTempDir);
    return state.tempDir;
}

bool GApp::IsAppTempDir(const QString& dir)
{
    // The first request for the temporary directory makes it, even when it comes from this test.
    return SameDirectory(AppTempDir(), dir);
}

void GApp::AddTempJobDir(const QString& dir)
{
    State().tempJobDirs.append(dir);
}

void GApp::RemoveTempJobDir(const QString& dir)
{
    QStringList& dirs = State().tempJobDirs;
    // Backwards, so that a removal does not shift entries still to be checked.
    for (int i = dirs.size() - 1; i >= 0; --i)
        if (SameDirectory(dirs.at(i), dir))
            dirs.removeAt(i);
}

bool GApp::IsTempJobDir(const QString& dir)
{
    for (const QString& listed : State().tempJobDirs)
        if (SameDirectory(listed, dir))
            return true;
    return false;
}

QString ExpandEnvVars(const QString& text)
{
    static const QRegularExpression parenthesised(QStringLiteral("\\$\\([^\\)]+\\)"));
    static const QRegularExpression percent(QStringLiteral("%[^%]+%"));
    constexpr int MaximumReplacements = 52;

    QString expanded = text;
    int replacements = 0;
    for (;;) {
        QRegularExpressionMatch match = parenthesised.match(expanded);
        int nameOffset = 2;
        if (!match.hasMatch()) {
            match = percent.match(expanded);
            nameOffset = 1;
        }
        if (!match.hasMatch())
            break;
        const QString reference = match.captured(0);
        // Cuts off the delimiters: $(HOME) has 7 characters, so mid(2, 4) gives HOME; %TEMP% has
        // 6, so mid(1, 4) gives TEMP.
        const QString name = reference.mid(nameOffset, reference.size() - nameOffset - 1);
        // Without an application object the name itself goes in, so $(HOME) becomes HOME.
        const QString value = QCoreApplication::instance() ? GApp::EnvironmentVariable(name) : name;
        expanded.replace(match.capturedStart(0), match.capturedLength(0), value);
        // A value that refers to itself would never end.
        if (++replacements >= MaximumReplacements) {
            qWarning("Bad Environment variable: %s", qUtf8Printable(value));
            break;
        }
    }
    return expanded;
}
