/*
 * Turns a job kind's command template from the preferences into words, tells whether the programs
 * it names can be found, and fills "@" variables in text. The checks share one path: the template
 * is split, the kind's builder resolves the words, and the yes or no goes into a cache with one
 * slot per kind. FindExecutable is a search by candidate names that ends at the first executable
 * file. FillJobVariables stands apart from the checks and passes file values through
 * PrepareFileArgument. A kept answer does not notice changed preferences, so after such a change a
 * check needs recheck.
 */
#include "main/jobs/jobcommandcheck.h"

#include "dialogs/preferences/prefdata.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"
#include "utils/text/fileutil.h"
#include "utils/text/textlist.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Indexed by job kind, so the order must follow the kind numbers. A list shorter than JobKindCount
// would still compile and leave null pointers at its end.
const char* const ScriptVariables[JobKindCount] = {
    "@ORLEX_SCRIPT",   "@OLXVOXMAKE_SCRIPT", "@OLXVIBTAB_SCRIPT", "@ORLEXHELP_SCRIPT",
    "@KXX_SCRIPT",     "@VOXMAKE_SCRIPT",    "@VOXMIX_SCRIPT",    "@PTXCONV_SCRIPT",
    "@VIBSCAN_SCRIPT", "@KMM_SCRIPT",        "@KORVANEHELP_SCRIPT", "@FILEEDITOR_SCRIPT",
};

using Builder = bool (*)(QStringList&, QStringList&, bool, bool);

// One answer per kind for the whole run: -1 not checked, 0 failed, 1 passed.
int& CheckCache(int kind)
{
    // Each kind needs its own -1 here: an entry left out would start as 0, which reads as a check
    // that has already failed.
    static int cache[JobKindCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    return cache[kind];
}

bool IsExecutableFile(const QString& path)
{
    // Follows links: a link to an executable file counts.
    const QFileInfo info(path);
    // isFile keeps directories out, which usually carry the execute permission too.
    return info.isFile() && info.isExecutable();
}

// The names a candidate stands for: the programs here carry no ".exe", so a
// name ending in it is tried first without.
QStringList NameVariants(const QString& name)
{
    const QString suffix = QStringLiteral(".exe");
    // The size test keeps a bare ".exe" from yielding an empty name. "Tool.EXE" gives "Tool", then
    // "Tool.EXE".
    if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive))
        return {name.left(name.size() - suffix.size()), name};
    return {name};
}

QString FirstExecutableIn(const QString& directory, const QList<QStringList>& names)
{
    // Candidates are the outer loop, so both spellings of the first one are tried before the
    // second candidate gets a turn.
    for (const QStringList& variants : names)
        for (const QString& name : variants) {
            const QString path = WIN32::GetShortPathName(directory + QLatin1Char('/') + name, false, false);
            if (IsExecutableFile(path))
                return QFileInfo(path).absoluteFilePath();
        }
    return QString();
}

int KindExecutionMode(int kind)
{
    // No range check here: callers must pass a kind from 0 to JobKindCount - 1.
    return GlobalPrefData()->record.m_ExecutionMode[kind];
}

// The kind's template built with its builder, for a check: quote and short
// form off, as the preferences dialog shows the command.
bool BuildForCheck(int kind, Builder builder, QString& command, QStringList& messages)
{
    // Only the split words are changed by the builder; command keeps the template as written, and
    // that is what a failure report shows.
    command = JobCommandTemplate(kind);
    QStringList words;
    QStringList separators;
    SplitJobCommand(command, words, separators);
    return builder(words, messages, false, false);
}

bool RunCheck(int kind, Builder builder, bool recheck)
{
    // A reference into the cache, so the assignments below are what later calls see. The builder's
    // messages are dropped; only the yes or no is kept.
    int& cached = CheckCache(kind);
    if (recheck)
        cached = -1;
    else if (cached >= 0)
        return cached == 1;
    QString command;
    QStringList messages;
    const bool built = BuildForCheck(kind, builder, command, messages);
    cached = built ? 1 : 0;
    return built;
}

} // namespace

// With "/opt/a:/opt/b/" the answer is "/opt/b". A value of colons alone has no parts left and
// counts as not set.
QString EngineDirectory()
{
    // Several directories, as a search path, name the engine's by the last.
    const QStringList parts =
        GApp::EnvironmentVariable(QStringLiteral("DUVAR_EXEDIR")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Cleaned: a closing separator would leave the engine's program names
    // without the directory's name.
    if (!parts.isEmpty())
        return QDir::cleanPath(parts.last());
    return GApp::DuvarExeDir();
}

QString FindExecutable(const QStringList& candidates, int scope)
{
    QList<QStringList> names;
    for (const QString& candidate : candidates) {
        if (candidate.trimmed().isEmpty())
            continue;
        QString name = candidate;
        // Only a leading "~" stands for the home directory. It is replaced before the variables
        // are expanded, so a "~" that comes out of a variable stays as it is.
        if (name.startsWith(QLatin1Char('~')))
            name.replace(0, 1, GApp::EnvironmentVariable(QStringLiteral("HOME")));
        names.append(NameVariants(ExpandEnvVars(name)));
    }
    // Blank candidates were skipped above, so the list can be empty; the first() calls below rely
    // on this return.
    if (names.isEmpty())
        return QString();

    // A path given in full means that program and no other.
    if (QDir::isAbsolutePath(names.first().first())) {
        for (const QString& name : names.first())
            if (IsExecutableFile(name))
                return name;
        return QString();
    }

    QString directory;
    if (scope == SearchScope::SecondEngine)
        directory = GApp::OrlexExeDir();
    else if (scope == SearchScope::Engine)
        directory = EngineDirectory();
    // Every candidate is tried in this directory before the wider search starts, so a later
    // candidate found here wins over an earlier one that only CAppRegistry knows.
    if (!directory.isEmpty()) {
        const QString found = FirstExecutableIn(directory, names);
        if (!found.isEmpty())
            return found;
    }
    for (const QStringList& variants : names)
        for (const QString& name : variants) {
            const QString found = CAppRegistry::AppPath(name);
            if (!found.isEmpty())
                return found;
        }
    const QString binDirectory = GApp::AppBinDir();
    return binDirectory.isEmpty() ? QString() : FirstExecutableIn(binDirectory, names);
}

QString JobCommandTemplate(int kind)
{
    // The preferences arrays are indexed by kind without a check of their own, so a kind out of
    // range ends here with an empty template.
    if (kind < 0 || kind >= JobKindCount)
        return QString();
    return GlobalPrefData()->GetJobCommandLine(KindExecutionMode(kind), kind);
}

bool JobScriptMode(int kind)
{
    if (kind < 0 || kind >= JobKindCount)
        return false;
    const int mode = KindExecutionMode(kind);
    if (mode == ScriptExecution)
        return true;
    // Past this point only a custom command is left, and its own text decides.
    if (mode != CustomExecution)
        return false;
    QString word = GlobalPrefData()->record.m_CustomCommandLine[kind].trimmed();
    // Any white space ends the word: a template's lines are split like its
    // blanks.
    const auto blank = std::find_if(word.cbegin(), word.cend(), [](QChar c) { return c.isSpace(); });
    // For "run.bat @INFILE" this leaves "run.bat", which the next test takes as a script; a ".bat"
    // further along the line does not count.
    word.truncate(int(blank - word.cbegin()));
    const QString script = QStringLiteral(".bat");
    if (word.size() > script.size() && word.endsWith(script))
        return true;
    return word.startsWith(QLatin1String(ScriptVariables[kind]));
}

void SplitJobCommand(const QString& command, QStringList& words, QStringList& separators)
{
    SplitCommandLine(command, words, separators, true);
}

QString JoinJobCommand(const QStringList& words, const QStringList& separators)
{
    return JoinCommandLine(words, separators);
}

bool PrepareFileArgument(const QString& file, bool quote, QString& argument)
{
    // Cleared first, so that a refused name leaves an empty argument and not the caller's old
    // value.
    argument.clear();
    if (file.contains(QLatin1Char('"')) || file.contains(QLatin1Char('\n')) || file.contains(QLatin1Char('\r')))
        return false;
    if (file.trimmed().isEmpty())
        return false;
    // Not trimmed: blanks at either end belong to the name, and dropping them
    // would name another file.
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    argument = quote ? QLatin1Char('"') + path + QLatin1Char('"') : path;
    return true;
}

JobVariable TextVariable(const QString& name, const QString& value)
{
    return JobVariable{name, value, false, false};
}

JobVariable FileVariable(const QString& name, const QString& file, bool quote)
{
    return JobVariable{name, file, true, quote};
}

bool FillJobVariables(QString& text, const std::vector<JobVariable>& variables)
{
    // The result grows in a string of its own and replaces text only at the end, which is how a
    // failure halfway leaves text untouched.
    QString filled;
    int copied = 0; // text before this is in filled
    int at = text.indexOf(QLatin1Char('@'));
    while (at >= 0) {
        const JobVariable* match = nullptr;
        // An empty name must be passed over: it would match at each "@" without moving copied
        // forward, and the loop would never end. Of two equal names the first listed wins, as only
        // a longer one replaces a match.
        for (const JobVariable& variable : variables)
            if (!variable.name.isEmpty() && (!match || variable.name.size() > match->name.size())
                && text.midRef(at).startsWith(variable.name))
                match = &variable;
        if (!match) {
            // copied stays where it was, so the unlisted "@" word goes over with the next stretch
            // of plain text.
            at = text.indexOf(QLatin1Char('@'), at + 1);
            continue;
        }
        filled += text.midRef(copied, at - copied);
        if (match->file) {
            QString argument;
            if (!PrepareFileArgument(match->value, match->quote, argument))
                return false;
            filled += argument;
        } else {
            filled += match->value;
        }
        // Positions count in the unchanged text, not in filled. With "run @INFILE1 x" the match is
        // at 4, "run " is copied, and copied becomes 4 + 8 = 12, where the search goes on.
        copied = at + match->name.size();
        at = text.indexOf(QLatin1Char('@'), copied);
    }
    filled += text.midRef(copied);
    text = filled;
    return true;
}

bool CheckOrlexCommand(bool recheck)
{
    return RunCheck(OrlexJobKind, MakeOrlexCommand, recheck);
}

bool CheckOlxVoxmakeCommand(bool recheck)
{
    return RunCheck(OlxVoxmakeJobKind, MakeOlxVoxmakeCommand, recheck);
}

bool CheckOlxVibtabCommand(bool recheck)
{
    return RunCheck(OlxVibTabJobKind, MakeOlxVibtabCommand, recheck);
}

bool CheckOrlexHelpCommand(bool recheck)
{
    return RunCheck(OrlexHelpJobKind, MakeOrlexHelpCommand, recheck);
}

bool CheckVoxmakeCommand(bool recheck)
{
    return RunCheck(VoxmakeJobKind, MakeVoxmakeCommand, recheck);
}

bool CheckVoxMixCommand(bool recheck)
{
    return RunCheck(VoxMixJobKind, MakeVoxMixCommand, recheck);
}

bool CheckPtxconvCommand(bool recheck)
{
    return RunCheck(PtxConvJobKind, MakePtxconvCommand, recheck);
}

bool CheckVibscanCommand(bool recheck)
{
    return RunCheck(VibScanJobKind, MakeVibscanCommand, recheck);
}

bool CheckKMMCommand(bool recheck)
{
    return RunCheck(KorvaneMMJobKind, MakeKMMCommand, recheck);
}

bool CheckKorvaneHelpCommand(bool recheck)
{
    return RunCheck(KorvaneHelpJobKind, MakeKorvaneHelpCommand, recheck);
}

bool CheckEditorCommand(bool recheck)
{
    return RunCheck(FileEditorJobKind, MakeEditorCommand, recheck);
}

bool CheckKorvaneCommand(bool report, bool recheck)
{
    int& cached = CheckCache(KorvaneJobKind);
    // A kept pass is returned even with report. A kept failure with report is built again, because
    // the reasons were not kept with it.
    if (recheck)
        cached = -1;
    else if (cached == 1 || (cached == 0 && !report))
        return cached == 1;
    QString command;
    QStringList messages;
    if (BuildForCheck(KorvaneJobKind, MakeKorvaneCommand, command, messages)) {
        cached = 1;
        return true;
    }
    cached = 0;
    if (report) {
        QString reasons;
        for (const QString& message : messages)
            reasons += message + QLatin1Char('\n');
        const QString text = QStringLiteral("Will not be able to execute Korvane using the following command-line:\n\n")
            + command + QStringLiteral("\n\nReason:\n\n") + reasons.trimmed();
        // Passed through "%s", so a percent sign in the command is not read as a format.
        qCDebug(VelorixTrace, "%s", qUtf8Printable(text));
        report_warning_mb(QStringLiteral("Korvane Job Execution"), text, 1);
    }
    return false;
}
