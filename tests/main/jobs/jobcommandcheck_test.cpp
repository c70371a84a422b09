// Command templates: script mode, the executable look-up, the builders'
// words and messages, the filling of the "@" variables, the kept checks and
// the engine check's report.

#include "main/jobs/jobcommandcheck.h"

#include "../commandfixture.h"
#include "dialogs/preferences/prefdata.h"
#include "main/app/gapp.h"
#include "utils/widgets/statuswindow.h"

#include <QFileInfo>

#include <vector>

namespace {

using testsupport::ScopedModalAnswers;

// One row of the table: a job kind, its execution mode, its custom command line, and the answer
// JobScriptMode must give for them.
struct ScriptModeCase
{
    int kind;
    int mode;
    const char* customLine;
    bool script;
};

// CommandFixture already brings the ::testing::Test base, so the parameters come in through
// WithParamInterface; TestWithParam would add a second such base.
class ScriptModeTest : public CommandFixture, public ::testing::WithParamInterface<ScriptModeCase>
{
};

TEST_P(ScriptModeTest, FollowsTheModeAndTheCustomCommandsFirstWord)
{
    const ScriptModeCase& c = GetParam();
    // Mode and custom line are both written before the call, so a row can show which of them
    // decides: "/x/run.bat -a" is no script under DirectExecution and is one under
    // CustomExecution.
    GlobalPrefData()->record.m_ExecutionMode[c.kind] = c.mode;
    GlobalPrefData()->record.m_CustomCommandLine[c.kind] = QLatin1String(c.customLine);
    EXPECT_EQ(JobScriptMode(c.kind), c.script);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ScriptModeTest,
    ::testing::Values(ScriptModeCase{VoxmakeJobKind, ScriptExecution, "", true},
                      ScriptModeCase{VoxmakeJobKind, DirectExecution, "/x/run.bat -a", false},
                      ScriptModeCase{VoxmakeJobKind, CustomExecution, "/x/run.bat -a", true},
                      ScriptModeCase{VoxmakeJobKind, CustomExecution, "  /x/run.bat", true},
                      ScriptModeCase{VoxmakeJobKind, CustomExecution, "run.bat2 -a", false},
                      ScriptModeCase{VoxmakeJobKind, CustomExecution, ".bat -a", false},
                      ScriptModeCase{VoxmakeJobKind, CustomExecution, "RUN.BAT -a", false},
                      ScriptModeCase{VoxmakeJobKind, CustomExecution, "/x/a.bat/run.bat -a", true},
                      ScriptModeCase{VoxmakeJobKind, CustomExecution, "/x/a.bat/run -a", false},
                      ScriptModeCase{VoxMixJobKind, CustomExecution, "/x/run.bat\n@KIND\n@INFILE1\ny\n", true},
                      ScriptModeCase{VoxMixJobKind, CustomExecution, "/x/run\n@KIND.bat", false},
                      ScriptModeCase{KorvaneJobKind, CustomExecution, "@KXX_SCRIPT @KXXW", true},
                      ScriptModeCase{VoxmakeJobKind, CustomExecution, "@KXX_SCRIPT @KXXW", false},
                      ScriptModeCase{FileEditorJobKind, CustomExecution, "@FILEEDITOR_SCRIPT @INFILE", true}));

using FindExecutableTest = CommandFixture;

// A full path in first place ends the search even when it fails. "later" is installed and named
// second in both failing calls, yet a file that cannot be run and a file that is missing each give
// an empty result.
TEST_F(FindExecutableTest, AnAbsoluteFirstNameIsTheOnlyOneTried)
{
    Install(Dir(QStringLiteral("path")), QStringLiteral("later"));
    const QString notExecutable = m_dir.filePath(QStringLiteral("plain"));
    // Opening for writing is only a way to create the file. It gets no execute permission, so it
    // exists and still is no program.
    QFile(notExecutable).open(QIODevice::WriteOnly);
    EXPECT_TRUE(FindExecutable({notExecutable, QStringLiteral("later")}, SearchScope::None).isEmpty());
    EXPECT_TRUE(FindExecutable({m_dir.filePath(QStringLiteral("none")), QStringLiteral("later")}, SearchScope::None)
                    .isEmpty());
    // The counterpart of the two failures: an absolute path to an installed program comes back
    // unchanged under the same scope.
    const QString program = Install(m_dir.path(), QStringLiteral("prog"));
    EXPECT_EQ(FindExecutable({program}, SearchScope::None), program);
}

// The same program name is installed in the engine directory and on the search path, so the
// returned path tells which of the two was looked at first.
TEST_F(FindExecutableTest, TheEngineDirectoryComesBeforeTheSearchPathAndOnlyForItsScope)
{
    const QString engine = Dir(QStringLiteral("kv4w"));
    const QString inEngine = Install(engine, QStringLiteral("voxmake"));
    const QString onPath = Install(Dir(QStringLiteral("path")), QStringLiteral("voxmake"));
    // Several directories name the engine's by the last.
    qputenv("DUVAR_EXEDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("other")) + QLatin1Char(':') + engine));
    // The names are asked for with ".exe" although the installed files have no ending, so the
    // look-up must also drop it: "voxmake.exe" finds "voxmake".
    EXPECT_EQ(FindExecutable({QStringLiteral("voxmake.exe")}, SearchScope::Engine), inEngine);
    EXPECT_EQ(FindExecutable({QStringLiteral("voxmake.exe")}, SearchScope::None), onPath);
    // Bare names are tried in order. The blank one and the missing one are passed over and the
    // third is found, whereas an absolute first name would have ended the search.
    EXPECT_EQ(FindExecutable({QStringLiteral(" "), QStringLiteral("missing"), QStringLiteral("voxmake")},
                             SearchScope::Engine),
              inEngine);
    EXPECT_TRUE(FindExecutable({QStringLiteral("missing.exe")}, SearchScope::Engine).isEmpty());
}

// "~" is replaced by the value HOME has at the time of the call, so "~/bin/tool" must come back as
// the full path of the tool under the temporary "home".
TEST_F(FindExecutableTest, ATildeNamesTheHomeDirectory)
{
    const QString program = Install(Dir(QStringLiteral("home/bin")), QStringLiteral("tool"));
    qputenv("HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home"))));
    EXPECT_EQ(FindExecutable({QStringLiteral("~/bin/tool")}, SearchScope::None), program);
}

// One engine directory: its name, the "@" word to resolve, the files installed in it, and the file
// that must be picked.
struct EngineCase
{
    const char* directory;
    const char* word;
    std::vector<const char*> installed;
    const char* expected;
};

class EngineProgramTest : public CommandFixture, public ::testing::WithParamInterface<EngineCase>
{
};

// The directory's own name is the first guess for the program. "@KXXW" takes it whole and "@KXX"
// without its closing "w", so in "kv4w" the first gives "kv4w" and the second "kv4", even with
// both installed.
TEST_P(EngineProgramTest, TheEngineDirectorysNameComesFirst)
{
    const EngineCase& c = GetParam();
    const QString engine = Dir(QLatin1String(c.directory));
    for (const char* name : c.installed)
        Install(engine, QLatin1String(name));
    qputenv("DUVAR_EXEDIR", QFile::encodeName(engine));
    QStringList words{QLatin1String(c.word), QStringLiteral("@INFILE")};
    QStringList messages;
    // The messages are printed on failure because they list the names that were tried.
    ASSERT_TRUE(MakeKorvaneCommand(words, messages, false, false)) << qPrintable(messages.join('\n'));
    // cleanPath removes the doubled separator that a directory written as "kv9w/" could leave
    // before the program's name. "@INFILE" must pass through untouched: a builder resolves
    // programs only, and the file variables are left for FillJobVariables.
    EXPECT_EQ(words, QStringList({QDir::cleanPath(engine + QLatin1Char('/') + QLatin1String(c.expected)),
                                  QStringLiteral("@INFILE")}));
}

// The "KV9" rows also install a "kv4" or "kv4w" to show that the directory's name goes before the
// usual names, with its case kept. A directory called "engine" gives no such hint, so the usual
// names are tried in their own order: "kv3" wins over "kv2" although "kv2" is installed first.
INSTANTIATE_TEST_SUITE_P(Directories, EngineProgramTest,
                         ::testing::Values(EngineCase{"kv4w", "@KXX", {"kv4w", "kv4", "kv3"}, "kv4"},
                                           EngineCase{"kv4w", "@KXXW", {"kv4", "kv4w"}, "kv4w"},
                                           EngineCase{"KV9W", "@KXX", {"kv4", "KV9"}, "KV9"},
                                           EngineCase{"KV9W", "@KXXW", {"kv4w", "KV9W"}, "KV9W"},
                                           // Written with a closing separator, as a directory often is.
                                           EngineCase{"kv9w/", "@KXX", {"kv4", "kv9"}, "kv9"},
                                           EngineCase{"engine", "@KXX", {"kv2", "kv3"}, "kv3"},
                                           EngineCase{"engine", "@KXX_SCRIPT", {"vx_kxx.bat"}, "vx_kxx.bat"}));

using BuilderTest = CommandFixture;

// The builder starts with fresh messages even when there is nothing to build, so "old" must be
// gone and not stand before the new line.
TEST_F(BuilderTest, NoWordsIsAnEmptyCommandLine)
{
    QStringList words;
    QStringList messages{QStringLiteral("old")};
    EXPECT_FALSE(MakeVoxmakeCommand(words, messages, true, true));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Empty command line")});
}

// The builder does not stop at the first failure: one call gives a message for each program it
// could not find, in the order of the words. "@INFILE" is not a program and gets none.
TEST_F(BuilderTest, EveryUnresolvedProgramIsReportedAndLeftAsWritten)
{
    qputenv("DUVAR_EXEDIR", QFile::encodeName(Dir(QStringLiteral("kv4w"))));
    QStringList words{QStringLiteral("@VOXMAKE_SCRIPT"), QStringLiteral("@VOXMAKE"), QStringLiteral("@INFILE")};
    // The builder edits the words in place, so a copy is needed to show that a failed build leaves
    // them as they were.
    const QStringList written = words;
    QStringList messages;
    EXPECT_FALSE(MakeVoxmakeCommand(words, messages, true, true));
    EXPECT_EQ(words, written);
    EXPECT_EQ(messages,
        QStringList({ QStringLiteral("Can't locate an executable file path for:  @VOXMAKE_SCRIPT\n"
                                     "Tried @VOXMAKE_SCRIPT = vx_voxmake.bat in the Korvane directory "
                                     "(set DUVAR_EXEDIR to it) and on PATH"),
            QStringLiteral("Can't locate an executable file path for:  @VOXMAKE\n"
                           "Tried @VOXMAKE = voxmake in the Korvane directory (set DUVAR_EXEDIR "
                           "to it) and on PATH") }));
}

// The blank in "kv 4w" is there on purpose: without the quotes the program's path would fall apart
// into two words. "@VOXMAKE_SCRIPT2" only begins like a known variable, so it is neither resolved
// nor reported as missing, and the build still succeeds.
TEST_F(BuilderTest, ResolvedProgramsAreQuotedAndOptionsLeftAlone)
{
    const QString engine = Dir(QStringLiteral("kv 4w"));
    const QString program = Install(engine, QStringLiteral("voxmake"));
    qputenv("DUVAR_EXEDIR", QFile::encodeName(engine));
    QStringList words{QStringLiteral("@VOXMAKE"), QStringLiteral("-x"), QStringLiteral("@VOXMAKE_SCRIPT2")};
    QStringList messages;
    EXPECT_TRUE(MakeVoxmakeCommand(words, messages, true, false));
    const QString quoted = QLatin1Char('"') + program + QLatin1Char('"');
    EXPECT_EQ(words, QStringList({quoted, QStringLiteral("-x"), QStringLiteral("@VOXMAKE_SCRIPT2")}));
    // A successful build leaves a message too, naming the variable and the quoted path it became.
    EXPECT_EQ(messages, QStringList{QStringLiteral("@VOXMAKE = ") + quoted});
}

// The first word is looked up as a program whatever it looks like, with or without "@".
TEST_F(BuilderTest, ACustomCommandsFirstWordIsAlwaysAProgram)
{
    const QString program = Install(Dir(QStringLiteral("path")), QStringLiteral("myedit"));
    QStringList words{QStringLiteral("myedit"), QStringLiteral("@INFILE")};
    QStringList messages;
    EXPECT_TRUE(MakeEditorCommand(words, messages, false, false));
    EXPECT_EQ(words.first(), program);

    // A leading "-" does not exempt the first word: "-rf" is looked up on PATH and fails, while
    // the "-x" in second place in the test before is left alone. The messages list is reused, so
    // the exact comparison also shows that nothing from the first call stays in it.
    words = QStringList{QStringLiteral("-rf"), QStringLiteral("@INFILE")};
    EXPECT_FALSE(MakeEditorCommand(words, messages, false, false));
    EXPECT_EQ(messages,
        QStringList {
            QStringLiteral("Can't locate an executable file path for:  -rf\nTried -rf = -rf on PATH") });
}

// Words and the separators between them are kept in two lists. The builder can therefore swap a
// word for a longer path, and the join still puts back the line feeds that a program reading its
// answers line by line depends on.
TEST_F(BuilderTest, LineFeedsAndQuotedArgumentsSurviveSplitBuildAndJoin)
{
    const QString program = Install(Dir(QStringLiteral("kv4w")), QStringLiteral("voxmix"));
    qputenv("DUVAR_EXEDIR", QFile::encodeName(Dir(QStringLiteral("kv4w"))));
    const QString rest = QStringLiteral("\n@KIND\n\"my file\"\ny\n@SCALE\n");
    QStringList words;
    QStringList separators;
    SplitJobCommand(QStringLiteral("@VOXMIX") + rest, words, separators);
    // Joining before the build shows that the split alone loses nothing, so a difference further
    // down could only come from the builder.
    EXPECT_EQ(JoinJobCommand(words, separators), QStringLiteral("@VOXMIX") + rest);
    QStringList messages;
    ASSERT_TRUE(MakeVoxMixCommand(words, messages, false, false));
    EXPECT_EQ(JoinJobCommand(words, separators), program + rest);
}

// One file name, whether quotes are asked for, and whether the name can be made into an argument
// at all.
struct FileArgumentCase
{
    const char* name;
    bool quote;
    bool accepted;
    const char* expected; // after the current directory and "/"
};

class FileArgumentTest : public CommandFixture, public ::testing::WithParamInterface<FileArgumentCase>
{
};

// Making the name absolute keeps a file called "-rf" from being read as an option, since the
// argument then begins with the directory.
TEST_P(FileArgumentTest, IsAbsoluteQuotedAndOneArgument)
{
    const FileArgumentCase& c = GetParam();
    // Relative names are completed from the current directory, so it must be a known one before
    // the call.
    QDir::setCurrent(m_dir.path());
    QString argument;
    ASSERT_EQ(PrepareFileArgument(QString::fromUtf8(c.name), c.quote, argument), c.accepted);
    // A refused name has no argument to compare, so those rows end here.
    if (!c.accepted)
        return;
    // The current directory may be reported with its links resolved. The expected path is built
    // from the canonical form, or the test would fail wherever the temporary directory is reached
    // through a link.
    const QString path = QDir(m_dir.path()).canonicalPath() + QLatin1Char('/') + QString::fromUtf8(c.expected);
    const QString expected = c.quote ? QLatin1Char('"') + path + QLatin1Char('"') : path;
    EXPECT_EQ(QDir(argument).path(), QDir(expected).path());
}

// A double quote or a line feed in the name is refused, and so is an empty name. A blank is
// accepted, because the quotes hold "a b.log" together as one argument.
INSTANTIATE_TEST_SUITE_P(Names, FileArgumentTest,
                         ::testing::Values(FileArgumentCase{"-rf", true, true, "-rf"},
                                           FileArgumentCase{"sub/../a b.log", true, true, "a b.log"},
                                           FileArgumentCase{"a.log", false, true, "a.log"},
                                           // Blanks at either end belong to the name.
                                           FileArgumentCase{" a.log ", true, true, " a.log "},
                                           FileArgumentCase{"a.log ", false, true, "a.log "},
                                           FileArgumentCase{"a\"b.log", true, false, ""},
                                           FileArgumentCase{"a\nb.log", true, false, ""},
                                           FileArgumentCase{"", true, false, ""}));

// One template, whether the fill succeeds, and the resulting text; for a failed fill that is the
// template unchanged.
struct FillCase
{
    const char* text;
    bool filled;
    const char* expected; // the text as it is after the call
};

// The variables of every filling case: shorter names listed before the longer
// ones they begin, and values that hold "@" words of their own.
std::vector<JobVariable> FillingVariables()
{
    // The flag of FileVariable asks for quotes: "@OUTFILE" goes in quoted, "@ANSWERFILE" goes in
    // bare despite its blank. "@BADFILE" holds a double quote, so it cannot be made into one
    // argument.
    return {TextVariable(QStringLiteral("@VOXMAKE"), QStringLiteral("prog")),
            TextVariable(QStringLiteral("@VOXMAKE_SCRIPT"), QStringLiteral("script")),
            FileVariable(QStringLiteral("@INFILE"), QStringLiteral("/d/x@OUTFILE.gjf"), true),
            FileVariable(QStringLiteral("@INFILE1"), QStringLiteral("/d/first@INFILE"), true),
            FileVariable(QStringLiteral("@OUTFILE"), QStringLiteral("/d/out.log"), true),
            FileVariable(QStringLiteral("@ANSWERFILE"), QStringLiteral("/d/a b.log"), false),
            FileVariable(QStringLiteral("@BADFILE"), QStringLiteral("/d/a\"b.log"), true),
            TextVariable(QStringLiteral("@KIND"), QStringLiteral("k@")),
            TextVariable(QStringLiteral("@NPTS"), QStringLiteral("40@HEADER")),
            TextVariable(QStringLiteral("@HEADER"), QStringLiteral("h"))};
}

class FillTest : public ::testing::TestWithParam<FillCase>
{
};

// The template is gone through once and inserted values are not searched again: "@NPTS @HEADER"
// becomes "40@HEADER h", where the "@HEADER" that came in with the first value stays.
TEST_P(FillTest, PutsEachValueInOnceAtTheLongestListedName)
{
    const FillCase& c = GetParam();
    // The text is changed in place, so it is compared after a failed fill as well: "@INFILE
    // @BADFILE" must come back whole, without the "@INFILE" that could have been filled.
    QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(FillJobVariables(text, FillingVariables()), c.filled);
    EXPECT_EQ(text, QString::fromUtf8(c.expected));
}

// The longest listed name wins whatever the order of the list, so "@INFILE1" is not taken as
// "@INFILE" followed by "1". A name needs no word end: "@KINDOUTFILE" is "@KIND" and the plain
// text "OUTFILE". Unlisted names and a lone "@" stay as written.
INSTANTIATE_TEST_SUITE_P(
    Templates, FillTest,
    ::testing::Values(
        FillCase{"@VOXMAKE_SCRIPT @VOXMAKE", true, "script prog"},
        FillCase{"@INFILE1 @INFILE", true, "\"/d/first@INFILE\" \"/d/x@OUTFILE.gjf\""},
        FillCase{"-inp=@INFILE -out=@OUTFILE", true, "-inp=\"/d/x@OUTFILE.gjf\" -out=\"/d/out.log\""},
        FillCase{"@NPTS @HEADER", true, "40@HEADER h"},
        // A value ending in "@" does not join the text after it into a name.
        FillCase{"@KINDOUTFILE @KIND@OUTFILE", true, "k@OUTFILE k@\"/d/out.log\""},
        FillCase{"@ANSWERFILE\n@KIND\n", true, "/d/a b.log\nk@\n"},
        FillCase{"@MEMORY x@y @@INFILE @", true, "@MEMORY x@y @\"/d/x@OUTFILE.gjf\" @"},
        // A file that cannot be one argument fails only where it is asked for.
        FillCase{"@BADFIL @OUTFILE", true, "@BADFIL \"/d/out.log\""},
        FillCase{"@INFILE @BADFILE", false, "@INFILE @BADFILE"}));

using CommandCheckTest = CommandFixture;

// The argument true looks again and keeps the answer; false only repeats the kept one. The program
// is installed between the two, so the second call is wrong about the disk by design and the third
// puts it right.
TEST_F(CommandCheckTest, AKeptFailureHoldsUntilRecheck)
{
    const QString engine = Dir(QStringLiteral("kv4w"));
    qputenv("DUVAR_EXEDIR", QFile::encodeName(engine));
    GlobalPrefData()->record.m_ExecutionMode[PtxConvJobKind] = DirectExecution;
    EXPECT_FALSE(CheckPtxconvCommand(true));
    Install(engine, QStringLiteral("ptxconv"));
    EXPECT_FALSE(CheckPtxconvCommand(false));
    EXPECT_TRUE(CheckPtxconvCommand(true));
    EXPECT_TRUE(CheckPtxconvCommand(false));
}

TEST_F(CommandCheckTest, TheEnginesReportNamesTheCommandAndEveryReason)
{
    qputenv("DUVAR_EXEDIR", QFile::encodeName(Dir(QStringLiteral("kv4w"))));
    UseCustomCommand(KorvaneJobKind, QStringLiteral("@KXX_SCRIPT @KXXW -run"));
    // Answers the modal boxes, which would otherwise block the test, and records the caption and
    // text of each.
    ScopedModalAnswers answers;
    EXPECT_FALSE(CheckKorvaneCommand(true, true));
    // Both unresolved programs must share one box, and the size is asserted before the first entry
    // is read.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Korvane Job Execution"));
    // The command is shown as the user wrote it, followed by the builder's messages. "-run" is an
    // option and gives no reason. "kv4w" heads the names tried for "@KXXW" and stands there once,
    // although the directory has that name too.
    EXPECT_EQ(answers.Asked()[0].text,
        QStringLiteral(
            "Will not be able to execute Korvane using the following command-line:\n\n"
            "@KXX_SCRIPT @KXXW -run\n\nReason:\n\n"
            "Can't locate an executable file path for:  @KXX_SCRIPT\n"
            "Tried @KXX_SCRIPT = vx_kxx.bat in the Korvane directory (set DUVAR_EXEDIR to it) "
            "and on PATH\n"
            "Can't locate an executable file path for:  @KXXW\n"
            "Tried @KXXW = kv4w, kv3w, kvdw, kv2w, kv1w in the Korvane directory (set DUVAR_EXEDIR "
            "to it) and on PATH"));
    // Kept: only a report looks again.
    EXPECT_FALSE(CheckKorvaneCommand(false, false));
    // Without a report the failure is returned and no box is added; the report in the next call
    // brings the second one.
    EXPECT_EQ(answers.Asked().size(), 1u);
    EXPECT_FALSE(CheckKorvaneCommand(true, false));
    EXPECT_EQ(answers.Asked().size(), 2u);
}

// Asking for a report raises no box by itself: with "kv4w" installed in the directory of that name
// there is nothing to tell.
TEST_F(CommandCheckTest, TheEngineCheckPassesSilentlyWhenItsProgramIsFound)
{
    const QString engine = Dir(QStringLiteral("kv4w"));
    Install(engine, QStringLiteral("kv4w"));
    qputenv("DUVAR_EXEDIR", QFile::encodeName(engine));
    GlobalPrefData()->record.m_ExecutionMode[KorvaneJobKind] = DirectExecution;
    ScopedModalAnswers answers;
    EXPECT_TRUE(CheckKorvaneCommand(true, true));
    EXPECT_TRUE(answers.Asked().empty());
}

} // namespace
