#ifndef VELORIX_MAIN_JOBS_JOBCOMMANDCHECK_H
#define VELORIX_MAIN_JOBS_JOBCOMMANDCHECK_H

#include <QString>
#include <QStringList>

#include <vector>

// How every external job turns its command template into a command line: the
// template's words, the programs its "@" variables name, whether the kind
// runs a script, and the checks that tell the menus and the jobs whether a
// kind can be run at all.

// Where FindExecutable looks first for a relative name.
namespace SearchScope {
constexpr int None = 0;
constexpr int Engine = 1;       // the engine's directory
constexpr int SecondEngine = 2; // the second engine's directory
} // namespace SearchScope

// The full path of the first candidate found as an executable file, or empty.
// A first candidate that is an absolute path is the only one tried.
QString FindExecutable(const QStringList& candidates, int scope);

// The engine's directory: the last of the directories in "DUVAR_EXEDIR" when
// set, else the one the application found.
QString EngineDirectory();

// The kind's template in its execution mode of the preferences.
QString JobCommandTemplate(int kind);

// Whether a kind runs as a script: execution mode 1, or a custom command whose
// first word is a ".bat" file or the kind's script variable.
bool JobScriptMode(int kind);

// A template's words and the white space before each (a trailing run is one
// extra entry). Quotes stay on the words, so a quoted argument comes back as
// one argument when the words are joined again; line feeds stay in the
// separators.
void SplitJobCommand(const QString& command, QStringList& words, QStringList& separators);
QString JoinJobCommand(const QStringList& words, const QStringList& separators);

// A file name made fit for a command line or an answer line: absolute (no name
// reads as an option, and it names the same file after the job changes
// directory) and, with quote, between double quotes. False for a name that
// holds a double quote or a line feed: it could not come back as one argument
// or one line.
bool PrepareFileArgument(const QString& file, bool quote, QString& argument);

// A "@" variable of a job's template and what it stands for: a text put in as
// it is, or a file put in as PrepareFileArgument makes it (quoted on a command
// line, plain on an answer line).
struct JobVariable
{
    QString name;
    QString value;     // the text, or the file name
    bool file = false;
    bool quote = false;
};
JobVariable TextVariable(const QString& name, const QString& value);
JobVariable FileVariable(const QString& name, const QString& file, bool quote);

// Every listed variable in text replaced in one pass: at each "@" the longest
// listed name found there ("@INFILE1" before "@INFILE"). A value put in is
// never scanned again, so a file name holding "@OUTFILE" reaches the child as
// that name; a "@" word not listed stays as written. False, with text
// unchanged, when a file whose variable occurs cannot be prepared.
bool FillJobVariables(QString& text, const std::vector<JobVariable>& variables);

// The builders, one per job kind: the words naming programs are replaced by
// their paths (between double quotes with quote), a plain first word included.
// messages is cleared and then gets one line per resolved word or failure.
// False when a word could not be resolved; that word stays as it was.
bool MakeOrlexCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);
bool MakeOlxVoxmakeCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);
bool MakeOlxVibtabCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);
bool MakeOrlexHelpCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);
bool MakeKorvaneCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);
bool MakeVoxmakeCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);
bool MakeVoxMixCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);
bool MakePtxconvCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);
bool MakeVibscanCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);
bool MakeKMMCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);
bool MakeKorvaneHelpCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);
bool MakeEditorCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm);

// The checks, one per job kind: whether the kind's command can be built. The
// answer is kept for the whole run; recheck looks again.
bool CheckOrlexCommand(bool recheck);
bool CheckOlxVoxmakeCommand(bool recheck);
bool CheckOlxVibtabCommand(bool recheck);
bool CheckOrlexHelpCommand(bool recheck);
// With report, a failure is explained in a box (and looked at again even when
// a failure is kept).
bool CheckKorvaneCommand(bool report, bool recheck);
bool CheckVoxmakeCommand(bool recheck);
bool CheckVoxMixCommand(bool recheck);
bool CheckPtxconvCommand(bool recheck);
bool CheckVibscanCommand(bool recheck);
bool CheckKMMCommand(bool recheck);
bool CheckKorvaneHelpCommand(bool recheck);
bool CheckEditorCommand(bool recheck);

#endif
