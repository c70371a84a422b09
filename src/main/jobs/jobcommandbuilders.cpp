// The builders of the job kinds: which "@" variables each resolves, to which
// programs, and where it looks for them.

#include "main/jobs/jobcommandcheck.h"

#include "main/app/appregistry.h"
#include "main/jobs/helppages.h"
#include "utils/text/fileutil.h"
#include "utils/text/textlist.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

// Says how Build finds the value of a variable: by searching for program names, by asking the
// registry for a browser or an editor, or by calling the rules' helpPage function.
enum class Source { Candidates, Browser, Editor, HelpPage };

// One "@" variable that a kind's command may contain. Only the field that belongs to its source is
// read: candidates for Candidates, index for Browser and Editor.
struct Variable
{
    // Compared with a whole word, quotes removed, so "@KXX" does not match inside "@KXXW".
    const char* name;
    Source source;
    QStringList candidates; // Candidates: the names tried in order
    int index = 0;          // Browser, Editor: which of the registry's programs
};

// All that distinguishes one kind's builder from another; Build itself contains nothing that
// belongs to a single kind.
struct BuilderRules
{
    // Passed to FindExecutable, and also selects the directory hint in the failure message.
    int scope;
    bool fileMessages; // "file" rather than "executable" in failure messages
    std::vector<Variable> variables;
    // Needed only by rules with a HelpPage variable. It is called when that variable is met in a
    // command, so other commands cost no page lookup.
    QString (*helpPage)() = nullptr;
};

// A value that could not come back from a command line as one argument.
bool FitsOneArgument(const QString& text)
{
    // A double quote would end a quoted argument early, and a line break would end the command
    // line itself. Blanks are allowed, because quoting takes care of them. An empty text passes as
    // well, so this test alone does not show that anything was found.
    return !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r'));
}

// A web address goes into the command as written: preparing it as a path
// would fold its "//".
bool IsWebAddress(const QString& text)
{
    // An existing file wins even when its name reads as an address; it is then prepared like any
    // other path.
    return IsValidUrl(text) && !QFileInfo::exists(text);
}

// The names a failed lookup tried, as the programs here are named (without
// the ".exe" of the other system's table), and where they were looked for.
QString BuilderTriedNames(const QStringList& candidates, int scope)
{
    // Names are compared after ".exe" is cut off, so "kv4.exe" listed twice is shown once as
    // "kv4". The length test keeps a name that consists of nothing but ".exe".
    QStringList names;
    for (const QString& candidate : candidates) {
        QString name = candidate.trimmed();
        if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) && name.size() > 4)
            name.chop(4);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    QString where;
    if (!candidates.isEmpty() && QDir::isAbsolutePath(candidates.first()))
        where.clear(); // a path given in full is looked for there only
    else if (scope == SearchScope::Engine)
        where = QStringLiteral(" in the Korvane directory (set DUVAR_EXEDIR to it) and on PATH");
    else if (scope == SearchScope::SecondEngine)
        where = QStringLiteral(" in the Orlex directory (set ORLEX_DIR to it) and on PATH");
    else
        where = QStringLiteral(" on PATH");
    return names.join(QStringLiteral(", ")) + where;
}

// Replaces the known variables in words with program paths or pages, in place, and writes one
// message for each word it handled. It goes on after a failure, so a single call reports every
// word that could not be resolved; such words keep their text and the result is false. The number
// of words never changes, which lets the caller join them again with the separators it got from
// splitting.
bool Build(const BuilderRules& rules, QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    messages.clear();
    if (words.isEmpty()) {
        messages.append(QStringLiteral("Empty command line"));
        return false;
    }
    bool result = true;
    for (int i = 0; i < words.size(); ++i) {
        const QString word = StripQuotes(words.at(i));
        const Variable* variable = nullptr;
        // A help page in first place is not accepted as a variable, because the first word has to
        // be a program. It is then searched for as a program under its own name, like any other
        // first word.
        for (const Variable& candidate : rules.variables)
            if (word == QLatin1String(candidate.name)
                && !(candidate.source == Source::HelpPage && i == 0)) {
                variable = &candidate;
                break;
            }
        if (!variable && i > 0)
            continue; // options and data variables are the kind's business

        // Stays empty for registry programs and pages, which skips the search below and leaves the
        // "Tried" part out of their failure messages.
        QStringList candidates;
        QString resolved; // the word's replacement, prepared for the command line
        QString arguments;
        if (!variable) {
            // The first word of a custom command is always a program.
            candidates.append(word);
        } else if (variable->source == Source::Candidates) {
            candidates = variable->candidates;
        } else if (variable->source == Source::HelpPage) {
            const QString page = rules.helpPage ? rules.helpPage() : QString();
            // A local page takes the other branch, where it is prepared as a file argument with
            // the quoting the caller asked for.
            if (IsWebAddress(page) && FitsOneArgument(page))
                resolved = page;
            else if (!page.isEmpty())
                PrepareFileArgument(page, quote, resolved);
        } else {
            // The registry can supply arguments along with the program; they are added after the
            // path is prepared, so they are never quoted as part of it.
            const QString path = variable->source == Source::Browser
                ? GlobalAppRegistry()->BrowserPath(variable->index, arguments)
                : GlobalAppRegistry()->EditorPath(variable->index, arguments);
            if (FitsOneArgument(path))
                resolved = WIN32::GetShortPathName(path, quote, shortForm);
        }
        if (!candidates.isEmpty()) {
            // A path that cannot be one argument leaves resolved empty, so it is reported in the
            // same way as a program that was not found.
            const QString path = FindExecutable(candidates, rules.scope);
            if (FitsOneArgument(path))
                resolved = WIN32::GetShortPathName(path, quote, shortForm);
        }

        // With the path "/opt/browse" and the arguments "-n", the word "@BROWSER" becomes
        // "/opt/browse -n". That is still one entry of words although it holds two arguments, so
        // the list must not be treated as one argument per entry afterwards.
        if (!resolved.isEmpty()) {
            const QString tail = arguments.isEmpty() ? QString() : QLatin1Char(' ') + arguments;
            messages.append(word + QStringLiteral(" = ") + resolved + tail);
            words[i] = resolved + tail;
            continue;
        }
        QString message = (rules.fileMessages ? QStringLiteral("Can't locate a file path for:  ")
                                              : QStringLiteral("Can't locate an executable file path for:  "))
            + word;
        if (!candidates.isEmpty())
            message += QStringLiteral("\nTried ") + word + QStringLiteral(" = ")
                + BuilderTriedNames(candidates, rules.scope);
        messages.append(message);
        // Only the result is marked; the loop continues with the next word.
        result = false;
    }
    return result;
}

// The rules of a kind whose programs are one executable and one script.
BuilderRules ProgramRules(int scope, const char* program, const char* executable, const char* script,
                          const char* scriptFile)
{
    // The first variable serves commands that run the program directly, the second those that go
    // through a script. Each has a single candidate, and helpPage keeps its null default.
    return BuilderRules{scope,
                        false,
                        {Variable{program, Source::Candidates, {QLatin1String(executable)}},
                         Variable{script, Source::Candidates, {QLatin1String(scriptFile)}}}};
}

// The rules of a help kind: its script, the two browsers and its page.
BuilderRules HelpRules(const char* script, const char* scriptFile, const char* page, QString (*helpPage)())
{
    // With no engine directory in scope, a failed search for the script names only PATH. The
    // indexes 0 and 1 are the numbers the registry's BrowserPath receives and must agree with it.
    return BuilderRules{SearchScope::None,
                        true,
                        {Variable{script, Source::Candidates, {QLatin1String(scriptFile)}},
                         Variable{"@BROWSER", Source::Browser, {}, 0},
                         Variable{"@IEXPLORE", Source::Browser, {}, 1},
                         Variable{page, Source::HelpPage, {}}},
                        helpPage};
}

// The engine's program names after the engine's directory: "kv4w" asks for
// "kv4" as the plain program and "kv4w" as the windowed one.
QStringList EngineCandidates(bool windowed)
{
    // For a directory ending in "kv3w" the plain list starts with "kv3.exe", followed by
    // "kv4.exe", "kv3.exe", "kvd.exe" and so on. The directory's own name comes first so that an
    // installed edition is preferred to the fixed order; the repeated name does no harm, since the
    // failure message drops duplicates.
    QStringList candidates;
    QString name = QFileInfo(EngineDirectory()).fileName();
    // Only the plain program loses the "w"; the windowed one keeps the directory's name as it is.
    if (!windowed && (name.endsWith(QLatin1Char('w')) || name.endsWith(QLatin1Char('W'))))
        name.chop(1);
    // A directory path that is empty or ends in a slash has no file name, and then only the fixed
    // names are tried.
    if (!name.isEmpty())
        candidates.append(name + QStringLiteral(".exe"));
    for (const char* root : {"kv4", "kv3", "kvd", "kv2", "kv1"})
        candidates.append(QLatin1String(root) + (windowed ? QStringLiteral("w.exe") : QStringLiteral(".exe")));
    return candidates;
}

} // namespace

// Uses the second engine's scope, so a failure message points to ORLEX_DIR rather than
// DUVAR_EXEDIR.
bool MakeOrlexCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    return Build(ProgramRules(SearchScope::SecondEngine, "@ORLEX", "orlex_sf.exe", "@ORLEX_SCRIPT",
                              "ogui_orlex_orlex.bat"),
                 words, messages, quote, shortForm);
}

bool MakeOlxVoxmakeCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    return Build(ProgramRules(SearchScope::SecondEngine, "@OLXVOXMAKE", "olxvoxmake.exe", "@OLXVOXMAKE_SCRIPT",
                              "ogui_orlex_olxvoxmake.bat"),
                 words, messages, quote, shortForm);
}

bool MakeOlxVibtabCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    return Build(ProgramRules(SearchScope::SecondEngine, "@OLXVIBTAB", "olxvibtab.exe", "@OLXVIBTAB_SCRIPT",
                              "ogui_orlex_olxvibtab.bat"),
                 words, messages, quote, shortForm);
}

// Hands over OrlexManualPage itself, not its result, so the page is looked up only if the command
// contains "@ORLEXHELP_URL".
bool MakeOrlexHelpCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    return Build(HelpRules("@ORLEXHELP_SCRIPT", "ogui_orlex_help.bat", "@ORLEXHELP_URL", OrlexManualPage), words,
                 messages, quote, shortForm);
}

bool MakeKorvaneCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    // The candidates are worked out anew at each call, so a change of the engine's directory takes
    // effect with the next command. Both lists are made even if the command names only one of the
    // programs.
    const BuilderRules rules{SearchScope::Engine,
                             false,
                             {Variable{"@KXX", Source::Candidates, EngineCandidates(false)},
                              Variable{"@KXXW", Source::Candidates, EngineCandidates(true)},
                              Variable{"@KXX_SCRIPT", Source::Candidates, {QStringLiteral("vx_kxx.bat")}}}};
    return Build(rules, words, messages, quote, shortForm);
}

bool MakeVoxmakeCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    return Build(ProgramRules(SearchScope::Engine, "@VOXMAKE", "voxmake.exe", "@VOXMAKE_SCRIPT", "vx_voxmake.bat"),
                 words, messages, quote, shortForm);
}

bool MakeVoxMixCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    return Build(ProgramRules(SearchScope::Engine, "@VOXMIX", "voxmix.exe", "@VOXMIX_SCRIPT", "vx_voxmix.bat"),
                 words, messages, quote, shortForm);
}

// Called before the file names are filled in: "@INFILE" and "@OUTFILE" are not in these rules and
// pass through unchanged, provided they are not the first word.
bool MakePtxconvCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    return Build(ProgramRules(SearchScope::Engine, "@PTXCONV", "ptxconv.exe", "@PTXCONV_SCRIPT", "vx_ptxconv.bat"),
                 words, messages, quote, shortForm);
}

// The option variables, such as "@TEMP" and "@ISO", also pass through here; CFreqJob::Start fills
// them in after the words are joined again.
bool MakeVibscanCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    return Build(ProgramRules(SearchScope::Engine, "@VIBSCAN", "vibscan.exe", "@VIBSCAN_SCRIPT", "vx_vibscan.bat"),
                 words, messages, quote, shortForm);
}

bool MakeKMMCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    return Build(ProgramRules(SearchScope::Engine, "@KMM", "mm.exe", "@KMM_SCRIPT", "vx_mm.bat"), words, messages,
                 quote, shortForm);
}

// Works like the other help kind but with the engine's page, which may be a local file or a web
// address; Build treats the two differently.
bool MakeKorvaneHelpCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    return Build(HelpRules("@KORVANEHELP_SCRIPT", "vx_korvanehelp.bat", "@KORVANEHELP_URL", EngineHelpPage), words,
                 messages, quote, shortForm);
}

bool MakeEditorCommand(QStringList& words, QStringList& messages, bool quote, bool shortForm)
{
    // The three editors differ only in the index handed to the registry's EditorPath, so the
    // numbers must keep agreeing with its order. The script is the one entry here that is searched
    // for by name.
    const BuilderRules rules{SearchScope::None,
                             false,
                             {Variable{"@FILEEDITOR_SCRIPT", Source::Candidates, {QStringLiteral("vx_fileeditor.bat")}},
                              Variable{"@FILEEDITOR", Source::Editor, {}, 0},
                              Variable{"@WORDPAD", Source::Editor, {}, 1},
                              Variable{"@NOTEPAD", Source::Editor, {}, 2}}};
    return Build(rules, words, messages, quote, shortForm);
}
