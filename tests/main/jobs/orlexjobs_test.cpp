// The second engine's jobs on stand-in programs: the illegal-call box of the
// switched-off support, the engine job's output checks and offers, the cube
// job and its series, the frequency utility's input file and the help job's
// web address; the priority word of the built-in scripts.

#include "main/jobs/olxhelpjob.h"
#include "main/jobs/olxjobsupport.h"
#include "main/jobs/olxvibtabjob.h"
#include "main/jobs/olxvoxmakejob.h"
#include "main/jobs/olxvoxmakeseriesjob.h"
#include "main/jobs/orlexjob.h"

#include "../jobrunfixture.h"
#include "dialogs/common/selectfromlist.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/surfaces/cube.h"
#include "io/cubes/cubefile.h"
#include "main/app/gapp.h"
#include "main/jobs/process.h"
#include "utils/widgets/filestreamviewer.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>

#include <sys/stat.h>

namespace {

using testsupport::ScopedModalAnswers;

// Writes a word as the stubs record an argument, so that a split or trimmed one does not compare
// equal.
QString Argument(const QString& text)
{
    return QLatin1Char('<') + text + QLatin1Char('>');
}

// Gives every test a checked custom command on the stub engine, an input "w/mol.dat" and the name
// of the output expected beside it. The stub's behaviour is chosen through VX_TEST_ENGINE, which
// is saved first and put back at the end.
class OrlexJobTest : public JobRunFixture
{
protected:
    void SetUp() override
    {
        JobRunFixture::SetUp();
        m_saved = qgetenv("VX_TEST_ENGINE");
        qunsetenv("VX_TEST_ENGINE");
        UseCustomCommand(JobKind::Orlex, Stub("stubengine.sh") + QStringLiteral(" @INFILE @OUTFILE"));
        // The argument true makes the check look at the command just set; a kept answer from
        // earlier settings would otherwise decide whether a job may start.
        ASSERT_TRUE(CheckOrlexCommand(true));
        m_input = MakeFile(QStringLiteral("w/mol.dat"));
        m_output = m_dir.filePath(QStringLiteral("w/mol.out"));
        UseEngineDirectory();
    }

    void TearDown() override
    {
        // The hook is global and may hold references to locals of the test that set it, so it must
        // not outlive that test.
        SetSelectFromListAnswerHook(nullptr);
        qputenv("VX_TEST_ENGINE", m_saved);
        JobRunFixture::TearDown();
        // The kept answers follow the restored settings.
        for (bool (*check)(bool) : { CheckOrlexCommand, CheckOlxVoxmakeCommand, CheckOlxVibtabCommand,
                                     CheckOrlexHelpCommand })
            check(true);
    }

    // An unwaited engine job on the input, the stand-in engine doing what
    // mode says; the spy sees its Done.
    COrlexJob* StartJob(const char* mode, int submissionMode)
    {
        // Set before the start, because the child takes its environment from this process when it
        // is launched.
        qputenv("VX_TEST_ENGINE", mode);
        auto* job = new COrlexJob(m_input, QString(), false, submissionMode, nullptr, QStringLiteral("mol"));
        m_done = std::make_unique<QSignalSpy>(job, &COrlexJob::Done);
        // A refused start gives null, because the job is then already gone and its pointer must
        // not be used.
        return job->Start() ? job : nullptr;
    }
    // Waits for Done and gives its second argument, or -1 when none comes in time; a second Done
    // is an error as well.
    int DoneCode()
    {
        if (!WaitUntil([this] { return m_done->count() > 0; }))
            return -1;
        EXPECT_EQ(m_done->count(), 1);
        return m_done->front().at(1).toInt();
    }

    QByteArray m_saved;
    QString m_input;
    QString m_output;
    std::unique_ptr<QSignalSpy> m_done;
};

// The constructor raises a box about an illegal call, but the job stays usable: it is listed,
// runs, and offers its output at the end.
TEST_F(OrlexJobTest, ConstructingReportsTheIllegalCallAndARunStillOffersItsOneResult)
{
    QStringList offered;
    // Takes the place of the user at the selection window: it notes the entries and cancels, so no
    // file is opened.
    SetSelectFromListAnswerHook([&offered](CSelectFromList& window) {
        for (int i = 0; i < window.listBox()->count(); ++i)
            offered << window.listBox()->item(i)->text();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Orlex Job Completed"));
        return int(CSelectFromList::Cancelled);
    });
    ScopedModalAnswers answers;
    COrlexJob* job = StartJob("log", COrlexJob::OrdinarySubmission);
    ASSERT_NE(job, nullptr);
    // The box belongs to the constructor, so it is there before the run has ended. In the other
    // tests of this engine job it is likewise entry 0, and boxes raised by the run itself begin at
    // entry 1.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("COrlexJob::COrlexJob() Illegally Called"));
    EXPECT_EQ(answers.Asked()[0].text,
              QStringLiteral("COrlexJob::COrlexJob() should never be called when G_APP is defined!"));
    EXPECT_EQ(job->OutputFile(), m_output);
    const QString hex = QString::number(job->Process()->ProcessId(), 16);
    ASSERT_EQ(m_list->count(), 1);
    EXPECT_EQ(m_list->item(0)->text(), QStringLiteral("  %1  Orlex %2").arg(hex, m_input));
    EXPECT_TRUE(Logged().contains(QStringLiteral("Executing Orlex =>\n")));
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Orlex Submission Complete.\n  File: %1").arg(m_input)));

    EXPECT_EQ(DoneCode(), COrlexJob::Succeeded);
    // One result is still put up for selection and not opened unasked.
    EXPECT_EQ(offered, QStringList({ m_output }));
    EXPECT_EQ(answers.Asked().size(), 1u);
}

TEST_F(OrlexJobTest, RelativeNamesAreTakenFromWhereTheRequesterStandsNotFromTheWorkingDirectory)
{
    ScopedModalAnswers answers;
    qputenv("VX_TEST_ENGINE", "log");
    const QString work = Dir(QStringLiteral("work"));
    // Input and working directory are both given relative to this directory, and the job must
    // complete them before it makes "work" current.
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    auto* job = new COrlexJob(QStringLiteral("w/mol.dat"), QStringLiteral("work"), false, 1, nullptr,
                              QStringLiteral("mol"));
    m_done = std::make_unique<QSignalSpy>(job, &COrlexJob::Done);
    ASSERT_TRUE(job->Start());
    EXPECT_EQ(job->OutputFile(), m_output);
    EXPECT_EQ(job->WorkingDirectory(), work);
    EXPECT_EQ(QDir::currentPath(), work);
    EXPECT_EQ(DoneCode(), COrlexJob::Succeeded);
    // Only the illegal-call box: the engine wrote the output beside its input.
    EXPECT_EQ(answers.Asked().size(), 1u);
    QFile output(m_output);
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    // The stub writes the input name it was given into the output, so this line shows that it
    // received the full path, not "w/mol.dat".
    EXPECT_EQ(QString::fromUtf8(output.readAll()).trimmed(), QStringLiteral("run of ") + m_input);
}

TEST_F(OrlexJobTest, TheJobManagerFollowsARunningJobsOutputUntilItEnds)
{
    ScopedModalAnswers answers;
    // Puts an output in place beforehand, so there is a file to follow while the engine is still
    // running.
    MakeFile(QStringLiteral("w/mol.out"), "Entering the engine\n");
    COrlexJob* job = StartJob("stay", COrlexJob::OrdinarySubmission);
    ASSERT_NE(job, nullptr);
    CJobDialog* dialog = GlobalJobDialog(true);
    ASSERT_EQ(m_list->count(), 1);
    // Streaming works on the selected entry, so the one running job has to be made current first.
    m_list->setCurrentRow(0);
    EXPECT_TRUE(dialog->StreamButton()->isEnabled());

    dialog->StreamOutputFileSlot();
    QPointer<CFileStreamViewer> viewer;
    // The slot does not hand back the window it opens, so it is looked for among the top-level
    // widgets.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CFileStreamViewer*>(widget))
            viewer = found;
    ASSERT_FALSE(viewer.isNull());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("ORLEX Output File Stream:  ") + m_output);

    job->Kill();
    EXPECT_EQ(DoneCode(), COrlexJob::Killed);
    // The viewer is still the test's to remove after the job has ended. Should it be gone already,
    // the QPointer is null and the delete does nothing.
    delete viewer.data();
}

// The output counts only if this run wrote it. A missing output is reported in a box but does not
// change the result: the engine exited normally, so Done still says Succeeded.
TEST_F(OrlexJobTest, AnOldOutputNotRewrittenCountsAsNoneAndDoneFollowsTheExitCode)
{
    QFile old(m_output);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier run\n");
    // Puts the file an hour back, 3600 seconds, so that it is plainly older than the run; one
    // written a moment ago could pass for the run's own. setFileTime needs the file open, so it
    // comes before close.
    old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    old.close();
    ScopedModalAnswers answers;
    ASSERT_NE(StartJob("nolog", COrlexJob::OrdinarySubmission), nullptr);
    EXPECT_EQ(DoneCode(), COrlexJob::Succeeded);
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[1].caption, QStringLiteral("Orlex Job"));
    EXPECT_EQ(answers.Asked()[1].text, QStringLiteral("Orlex Job terminated without producing an output file"));
}

// Which end an error meets by submission mode: the output offered (No
// declines it) or nothing.
struct OrlexErrorCase
{
    int submissionMode;
    bool offered;
};

class OrlexErrorTest : public OrlexJobTest, public ::testing::WithParamInterface<OrlexErrorCase>
{
};

TEST_P(OrlexErrorTest, AnErrorOffersTheOutputUnlessTheRequesterReadsItItself)
{
    // The answers are used up in the order the boxes appear: Ok for the constructor's box, No for
    // the offer to view the output.
    ScopedModalAnswers answers({ QMessageBox::Ok, QMessageBox::No });
    ASSERT_NE(StartJob("error", GetParam().submissionMode), nullptr);
    EXPECT_EQ(DoneCode(), COrlexJob::Failed);
    // The constructor's box is in both counts, so 1 means that the run itself asked nothing.
    ASSERT_EQ(answers.Asked().size(), GetParam().offered ? 2u : 1u);
    if (GetParam().offered) {
        EXPECT_EQ(answers.Asked()[1].text, QStringLiteral("Orlex Job terminated with an error for input file:\n\n%1\n\n"
                                                          "Would you like to view the output file?")
                                               .arg(m_input));
    }
}

// Modes 0 and 1 lead to the offer; with mode 2 the failure is told through Done alone.
INSTANTIATE_TEST_SUITE_P(Modes, OrlexErrorTest,
                         ::testing::Values(OrlexErrorCase{ 0, true }, OrlexErrorCase{ 1, true }, OrlexErrorCase{ 2, false }));

// Where the editor shows a failed run's output when the job ran in another
// directory: the output still there, or gone and picked from elsewhere.
struct EditorCase
{
    bool outputGone;
};

class OrlexEditorTest : public OrlexJobTest, public ::testing::WithParamInterface<EditorCase>
{
};

// Input, running directory and picked file lie in three different directories, so the directory
// the editor records tells which one it was started in.
TEST_P(OrlexEditorTest, TheEditorRunsInTheShownFilesOwnDirectory)
{
    UseCustomCommand(JobKind::FileEditor, EditorStubCommand(QStringLiteral("@INFILE")));
    ASSERT_TRUE(CheckEditorCommand(true));
    const QString running = Dir(QStringLiteral("run"));
    const QString picked = MakeFile(QStringLiteral("elsewhere/picked.out"), "picked");
    const QString shown = GetParam().outputGone ? picked : m_output;
    // Ok is for the constructor's box, Yes for viewing the output. Accepted is for the file
    // dialog, which comes up only when the output has gone.
    ScopedModalAnswers answers({ QMessageBox::Ok, QMessageBox::Yes, QDialog::Accepted });
    answers.SetInspector([this, &running, &picked](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            // The output is removed while the error box is up: the job has found it at the end of
            // the run and misses it only when it comes to show it. The title keeps the
            // constructor's box from setting this off too early.
            if (GetParam().outputGone && box->windowTitle() == QStringLiteral("Orlex Job"))
                QFile::remove(m_output);
        } else if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            // The search for a lost output begins where the job ran, not beside its input.
            EXPECT_EQ(files->directory().absolutePath(), running);
            EXPECT_EQ(files->nameFilters(), QStringList({ QStringLiteral("Orlex Output Files (*.out)"),
                                                          QStringLiteral("All Files (*.*)") }));
            files->selectFile(picked);
        }
    });
    qputenv("VX_TEST_ENGINE", "error");
    auto* job = new COrlexJob(m_input, running, false, COrlexJob::OrdinarySubmission, nullptr, QString());
    m_done = std::make_unique<QSignalSpy>(job, &COrlexJob::Done);
    ASSERT_TRUE(job->Start());
    EXPECT_EQ(DoneCode(), COrlexJob::Failed);
    // The editor is a process of its own and can still be at work after Done, so the test waits
    // for the last entry of its record.
    ASSERT_TRUE(WaitUntil([this] { return Recorded().contains(QStringLiteral("end")); }));
    const QStringList recorded = Recorded();
    // The first entry is the editor's current directory. Comparing canonical paths lets it match
    // even if the temporary directory is reached through a link.
    EXPECT_EQ(recorded.value(0), QFileInfo(QFileInfo(shown).absolutePath()).canonicalFilePath());
    EXPECT_EQ(recorded.value(1), Argument(shown));
}

INSTANTIATE_TEST_SUITE_P(Outputs, OrlexEditorTest, ::testing::Values(EditorCase{ false }, EditorCase{ true }));

// The output name for "w/x.out" is that same file, so a run would write over its own input. Start
// must refuse before it touches the file, and the content is read back to prove it.
TEST_F(OrlexJobTest, AnInputThatWouldBeItsOwnOutputIsRefused)
{
    const QString input = MakeFile(QStringLiteral("w/x.out"), "input");
    ScopedModalAnswers answers;
    QPointer<COrlexJob> job = new COrlexJob(input, QString(), false, 0, nullptr, QString());
    EXPECT_FALSE(job->Start());
    EXPECT_TRUE(job.isNull());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Orlex Submission Failed!\n  File: %1").arg(input)));
    QFile kept(input);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("input"));
}

// The built-in script templates of the second engine are empty: each kind's
// start only logs that it cannot run.
struct OrlexScriptModeCase
{
    int kind;
    std::function<bool(const QString& file)> start;
    const char* line;
};

class OrlexScriptModeTest : public OrlexJobTest, public ::testing::WithParamInterface<OrlexScriptModeCase>
{
};

TEST_P(OrlexScriptModeTest, StartOnlyLogsThatTheKindCannotRun)
{
    SetExecutionMode(GetParam().kind, ScriptExecution);
    // SetUp kept a passing answer for the custom engine command. The checks must look again, or
    // the start would still go by that answer and not by the script mode just set.
    for (bool (*check)(bool) : { CheckOrlexCommand, CheckOlxVoxmakeCommand, CheckOlxVibtabCommand,
                                 CheckOrlexHelpCommand })
        check(true);
    ScopedModalAnswers answers;
    EXPECT_FALSE(GetParam().start(m_input));
    EXPECT_TRUE(Logged().endsWith(QLatin1String(GetParam().line)));
    // "=>" ends the line logged when a command is executed, so its absence shows that the start
    // never got as far as a command.
    EXPECT_FALSE(Logged().contains(QLatin1String("=>")));
    EXPECT_EQ(m_list->count(), 0);
}

// The four jobs have different constructors, so each row carries a function that builds its own
// job and returns what Start says. Each kind has its own wording in the log.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OrlexScriptModeTest,
    ::testing::Values(
        OrlexScriptModeCase{ JobKind::Orlex,
                        [](const QString& file) {
                            return (new COrlexJob(file, QString(), false, 0, nullptr, QString()))->Start();
                        },
                        "Can't execute Orlex" },
        OrlexScriptModeCase{ JobKind::OlxVoxmake,
                        [](const QString& file) {
                            return (new COlxVoxmakeJob(QString(), QString(), 0, file, file + QStringLiteral(".cube"),
                                                       QString(), 0.0, QString(), -1, false))
                                ->Start();
                        },
                        "Can't execute Orlex olxvoxmake utility" },
        OrlexScriptModeCase{ JobKind::OlxVibTab,
                        [](const QString& file) { return (new COlxVibtabJob(file, QString(), false))->Start(); },
                        "Can't execute Orlex olxvibtab utility" },
        OrlexScriptModeCase{ JobKind::OrlexHelp, [](const QString&) { return (new COlxHelpJob())->Start(); },
                        "Can't execute Orlex help" }));

// The priority word behind a built-in script's command, by the kind's
// process priority.
struct PriorityCase
{
    int mode;
    int priority;
    const char* command;
};

// The test overwrites priorities and modes of several kinds, so the whole preference record is
// copied first and put back afterwards.
class PriorityWordTest : public ::testing::TestWithParam<PriorityCase>
{
protected:
    void SetUp() override { m_saved = std::make_unique<CPrefRecord>(GlobalPrefData()->record); }
    void TearDown() override { GlobalPrefData()->record = *m_saved; }
    std::unique_ptr<CPrefRecord> m_saved;
};

TEST_P(PriorityWordTest, OnlyTheBuiltInScriptGetsTheWordOfItsKindsPriority)
{
    for (int kind : { JobKind::Orlex, JobKind::OlxVoxmake, JobKind::OlxVibTab }) {
        CPrefRecord& record = GlobalPrefData()->record;
        // Every slot is set to normal first. If the priority were read from a wrong slot, the low
        // and high rows would get "/normal" and fail.
        for (int& priority : record.m_JobPriority)
            priority = NormalPriority;
        // Priorities are stored three places after the kind's number, while the execution modes on
        // the next line use the number itself.
        record.m_JobPriority[3 + kind] = GetParam().priority;
        record.m_ExecutionMode[kind] = GetParam().mode;
        QString command = QStringLiteral("run");
        AppendPriorityWord(command, kind, true);
        EXPECT_EQ(command, QLatin1String(GetParam().command)) << "kind " << kind;
        command = QStringLiteral("run");
        // With false as the last argument nothing is added, whatever the mode and priority are.
        AppendPriorityWord(command, kind, false);
        EXPECT_EQ(command, QStringLiteral("run"));
    }
}

// The value 7 has no word, yet the blank before the word is still added, giving "run ". A custom
// command is left entirely alone, without even the blank.
INSTANTIATE_TEST_SUITE_P(Priorities, PriorityWordTest,
                         ::testing::Values(PriorityCase{ ScriptExecution, LowPriority, "run /low" },
                                           PriorityCase{ ScriptExecution, NormalPriority, "run /normal" },
                                           PriorityCase{ ScriptExecution, HighPriority, "run /high" },
                                           PriorityCase{ ScriptExecution, 7, "run " },
                                           PriorityCase{ CustomExecution, HighPriority, "run" }));

// Adds a stub cube utility to the engine set-up. Its variables are kept in a list of its own, also
// called m_saved, which hides the base's single value; the base's TearDown still restores that
// one.
class OlxVoxmakeTest : public OrlexJobTest
{
protected:
    void SetUp() override
    {
        OrlexJobTest::SetUp();
        // The stand-in copies the cube to its fourth argument.
        UseCustomCommand(JobKind::OlxVoxmake,
                         Stub("stubvoxutility.sh") + QStringLiteral(" @OPT @KIND @INFILE @OUTFILE @GEO @NPTS @CUT"));
        ASSERT_TRUE(CheckOlxVoxmakeCommand(true));
        m_saved.emplace_back("VX_TEST_CUBE", qgetenv("VX_TEST_CUBE"));
        m_saved.emplace_back("VX_TEST_PER_KIND", qgetenv("VX_TEST_PER_KIND"));
        // Cleared so that only the series test, which sets it, gets that behaviour from the stub.
        qunsetenv("VX_TEST_PER_KIND");
        qputenv("VX_TEST_CUBE",
                QFile::encodeName(testsupport::TestDataPath(QStringLiteral("io/cube/density.cube"))));
    }
    void TearDown() override
    {
        for (const auto& saved : m_saved)
            qputenv(saved.first, saved.second);
        // The base goes last, so this class takes down what it set up before the settings beneath
        // it are restored.
        OrlexJobTest::TearDown();
    }

    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

TEST_F(OlxVoxmakeTest, TheValuesGoInAsGivenAndTheCubeComesBack)
{
    ScopedModalAnswers answers;
    const QString output = m_dir.filePath(QStringLiteral("w/out.cube"));
    // Building the job raises the box at once, before Start, as with the engine job.
    auto* job = new COlxVoxmakeJob(QStringLiteral("-den"), QStringLiteral("total"), 3, m_input, output,
                                   QStringLiteral("80"), 0.25, QString(), -1, false);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("COlxVoxmakeJob::COlxVoxmakeJob() Illegally Called"));
    std::vector<CCube*> received;
    QObject::connect(job, &COlxVoxmakeJob::Done, [&received](CCube* cube) { received.push_back(cube); });
    ASSERT_TRUE(job->Start());
    ASSERT_TRUE(WaitUntil([&received] { return !received.empty(); }));
    // Done can come without a cube, so the pointer is asserted before it is used.
    ASSERT_NE(received[0], nullptr);
    EXPECT_EQ(received[0]->CubeFile()->FileName(), output);
    // The receiver of Done owns the cube and has to free it.
    CCube::DeleteChain(received[0]);
    const QStringList recorded = Recorded();
    // Entry 0 is skipped and the next seven are compared in the order of the command template. The
    // 3 given to the constructor arrives at "@GEO", the "80" at "@NPTS", and the threshold 0.25 is
    // written with six decimals, "0.250000".
    EXPECT_EQ(recorded.mid(1, 7), QStringList({ Argument(QStringLiteral("-den")), Argument(QStringLiteral("total")),
                                                Argument(m_input), Argument(output), Argument(QStringLiteral("3")),
                                                Argument(QStringLiteral("80")), Argument(QStringLiteral("0.250000")) }));
    EXPECT_TRUE(Logged().contains(QStringLiteral("Executing Orlex OlxVoxmake =>")));
    EXPECT_EQ(answers.Asked().size(), 1u);
}

TEST_F(OlxVoxmakeTest, ACubeNobodyWaitsForAnyLongerIsNotKeptAlive)
{
    // The requester went during the run (a molecule closed meanwhile): the
    // cube is not left without an owner, and its output file goes with it.
    ScopedModalAnswers answers;
    const QString output = m_dir.filePath(QStringLiteral("w/gone.cube"));
    auto* job = new COlxVoxmakeJob(QStringLiteral("-den"), QStringLiteral("total"), 3, m_input, output,
                                   QStringLiteral("80"), 0.25, QString(), -1, false);
    auto* requester = new QObject;
    // The requester is the context object of this connection, so deleting it also drops the
    // connection. The function that would have freed the cube is then not called.
    QObject::connect(job, &COlxVoxmakeJob::Done, requester, [](CCube* cube) { CCube::DeleteChain(cube); });
    ASSERT_TRUE(job->Start());
    delete requester;
    // With the receiver gone there is no signal to wait for, so the end of the run is read from
    // the log and from the list becoming empty.
    ASSERT_TRUE(WaitUntil([] { return Logged().contains(QStringLiteral("OlxVoxmake Job Completed")); }));
    ASSERT_TRUE(WaitUntil([this] { return m_list->count() == 0; }));
    EXPECT_FALSE(QFileInfo::exists(output));
}

// With "-Array" the output is a text file of points and there is no cube to hand over. The run
// still ends in the log and leaves the list, which is why the test waits on the list and not on
// Done.
TEST_F(OlxVoxmakeTest, PointsModeEmitsNothing)
{
    ScopedModalAnswers answers;
    auto* job = new COlxVoxmakeJob(QStringLiteral("-Array"), QStringLiteral("pts"), 0, m_input,
                                   m_dir.filePath(QStringLiteral("w/out.txt")), QString(), 0.0, QString(), -1, false);
    int calls = 0;
    QObject::connect(job, &COlxVoxmakeJob::Done, [&calls](CCube*) { ++calls; });
    ASSERT_TRUE(job->Start());
    ASSERT_TRUE(WaitUntil([this] { return m_list->count() == 0; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Logged().contains(QStringLiteral("OlxVoxmake Job Completed (PID = ")));
}

TEST_F(OlxVoxmakeTest, ASeriesReportsTheIllegalCallOncePerRunAndChainsTheCubes)
{
    qputenv("VX_TEST_PER_KIND", "1");
    ScopedModalAnswers answers;
    const std::vector<QString> outputs{ m_dir.filePath(QStringLiteral("w/a.cube")),
                                        m_dir.filePath(QStringLiteral("w/b.cube")) };
    // The first argument is the number of runs, and the lists after the empty one hold one entry
    // for each run, matched by position.
    auto* series = new COlxVoxmakeSeriesJob(2, {}, { QStringLiteral("-den"), QStringLiteral("-den") },
                                            { QStringLiteral("a"), QStringLiteral("b") }, { 0, 0 },
                                            { m_input, m_input }, outputs, { QStringLiteral("40"), QStringLiteral("40") },
                                            { 0.0, 0.0 }, { QString(), QString() }, -1, false);
    // The series raises no box of its own; the two counted below come from the single jobs it
    // builds while it runs.
    EXPECT_TRUE(answers.Asked().empty());
    std::vector<CCube*> received;
    QObject::connect(series, &COlxVoxmakeSeriesJob::Done, [&received](CCube* cube) { received.push_back(cube); });
    ASSERT_TRUE(series->Start());
    // Done comes with the finished chain, so the first cube received already has the second one
    // behind it.
    ASSERT_TRUE(WaitUntil([&received] { return !received.empty(); }));
    ASSERT_EQ(answers.Asked().size(), 2u);
    for (const auto& asked : answers.Asked())
        EXPECT_EQ(asked.caption, QStringLiteral("COlxVoxmakeJob::COlxVoxmakeJob() Illegally Called"));
    ASSERT_NE(received[0], nullptr);
    ASSERT_NE(received[0]->next, nullptr);
    // The chain keeps the order of the requests: the first output heads it and the second follows
    // at next.
    EXPECT_EQ(received[0]->CubeFile()->FileName(), outputs[0]);
    EXPECT_EQ(received[0]->next->CubeFile()->FileName(), outputs[1]);
    // Freeing from the head takes the linked cubes along, so the second one must not be deleted
    // separately.
    CCube::DeleteChain(received[0]);
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("OlxVoxmake Series Job Completed")));
}

class OlxVibtabTest : public OrlexJobTest
{
protected:
    void SetUp() override
    {
        OrlexJobTest::SetUp();
        UseCustomCommand(JobKind::OlxVibTab, Stub("stubeditor.sh") + QStringLiteral(" @INFILE @VISFILE @FREQFILE"));
        ASSERT_TRUE(CheckOlxVibtabCommand(true));
        m_vis = MakeFile(QStringLiteral("w/mol.vis"));
    }
    QString m_vis;
};

// A line break takes the place of the separator after items 20 and 40, counted from 0. The first
// line is therefore one longer than the second: 21, 20 and 4 items make the 45, with no line feed
// after the last.
TEST(OlxVibtabInput, FortyFiveItemsBreakAfterItemsTwentyAndFortyAndEndBare)
{
    QStringList items;
    for (int i = 0; i < 45; ++i)
        items << QStringLiteral("m%1").arg(i);
    // Three lines: items 0-20, 21-40, 41-44.
    const QByteArray expected = items.mid(0, 21).join(QStringLiteral(", ")).toLatin1() + '\n'
        + items.mid(21, 20).join(QStringLiteral(", ")).toLatin1() + '\n'
        + items.mid(41).join(QStringLiteral(", ")).toLatin1();
    EXPECT_EQ(COlxVibtabJob::InputText(items), expected);
    // The text is written as Latin-1: U+00E9 becomes the single byte E9, where UTF-8 would give
    // two.
    EXPECT_EQ(COlxVibtabJob::InputText({ QStringLiteral("\xe9") }), QByteArray("\xe9"));
}

TEST_F(OlxVibtabTest, TheInputFileIsPrivateWrittenAndPassedWholeWithoutABox)
{
    ScopedModalAnswers answers;
    auto* job = new COlxVibtabJob(m_vis, QString(), false);
    // Unlike the engine and cube jobs, this one is built without a box.
    EXPECT_TRUE(answers.Asked().empty());
    job->SetItems({ QStringLiteral("1"), QStringLiteral("2") });
    // Both names are known before the start. They are read now because the job need not exist any
    // longer once Done has come.
    const QString input = job->InputFile();
    const QString frequencies = job->FrequencyFile();
    EXPECT_TRUE(GApp::IsAppTempDir(QFileInfo(input).absolutePath()));
    EXPECT_TRUE(input.endsWith(QLatin1String(".iso")));
    EXPECT_TRUE(QFileInfo(input).fileName().startsWith(QLatin1String("olxvibtab")));
    EXPECT_TRUE(frequencies.endsWith(QLatin1String(".frq")));
    QSignalSpy done(job, &COlxVibtabJob::Done);
    ASSERT_TRUE(job->Start());
    ASSERT_TRUE(WaitUntil([&done] { return done.count() > 0; }));
    EXPECT_EQ(done.front().at(1).toInt(), COlxVibtabJob::Succeeded);
    EXPECT_EQ(Recorded().mid(1, 3), QStringList({ Argument(input), Argument(m_vis), Argument(frequencies) }));
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The items are joined by a comma and a blank, with nothing after the last one.
    EXPECT_EQ(file.readAll(), QByteArray("1, 2"));
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(input).constData(), &status), 0);
    // The mask keeps only the permission bits; 0600 lets the owner read and write and gives nobody
    // else access.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_TRUE(answers.Asked().empty());
}

// If the job wrote through the link, the "1" of its items would replace the content of the target.
// It has to give up instead, remove itself and leave the target as it was.
TEST_F(OlxVibtabTest, ALinkPutInPlaceOfTheInputFileIsNotFollowed)
{
    ScopedModalAnswers answers;
    const QString target = MakeFile(QStringLiteral("w/target.txt"), "kept");
    QPointer<COlxVibtabJob> job = new COlxVibtabJob(m_vis, QString(), false);
    job->SetItems({ QStringLiteral("1") });
    // Whatever stands at the name is removed first, because QFile::link does not replace an
    // existing file.
    QFile::remove(job->InputFile());
    ASSERT_TRUE(QFile::link(target, job->InputFile()));
    EXPECT_FALSE(job->Start());
    EXPECT_TRUE(job.isNull());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Input file for OlxVibtab cannot be written")));
    // The constructor raises no box, so this one comes from the failed write.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("COlxVibtab Job"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept"));
}

// A waited run is over when Start returns. The log can therefore be read at once, and the job can
// live on the stack because it does not delete itself.
TEST_F(OlxVibtabTest, AWaitedRunEmitsNothing)
{
    COlxVibtabJob job(m_vis, QString(), true);
    QSignalSpy done(&job, &COlxVibtabJob::Done);
    ASSERT_TRUE(job.Start());
    EXPECT_TRUE(Logged().contains(QStringLiteral("OlxVibtab Job Completed (PID = ")));
    EXPECT_EQ(done.count(), 0);
}

// The help command's web address as the browser gets it.
struct AddressCase
{
    // The words that follow the program in the custom command, and below them the words the stub
    // must receive.
    const char* arguments;
    QStringList received;
};

class OlxHelpTest : public OrlexJobTest, public ::testing::WithParamInterface<AddressCase>
{
};

TEST_P(OlxHelpTest, ASingleSlashAfterTheSchemeIsDoubledUnlessTheWholeFormIsThere)
{
    UseCustomCommand(JobKind::OrlexHelp, Stub("stubeditor.sh") + QLatin1Char(' ')
                                             + QLatin1String(GetParam().arguments));
    ASSERT_TRUE(CheckOrlexHelpCommand(true));
    ScopedModalAnswers answers;
    auto* job = new COlxHelpJob();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text,
              QStringLiteral("COlxHelpJob::COlxHelpJob() should never be called when G_APP is defined!"));
    ASSERT_TRUE(job->Start());
    // Read right after the start, while the job is sure to exist. The closing line of the help job
    // shows the id in decimal, unlike the hexadecimal id in the engine job's list entry.
    const QString processId = QString::number(job->Process()->ProcessId());
    ASSERT_TRUE(WaitUntil([this] { return Recorded().contains(QStringLiteral("end")); }));
    // The stub's record and the job's own ending are two events. The closing log line is sure to
    // be there only after the second, when the entry has left the list.
    ASSERT_TRUE(WaitUntil([this] { return m_list->count() == 0; }));
    QStringList expected;
    for (const QString& word : GetParam().received)
        expected << Argument(word);
    // Skips the recorded directory and compares as many words as the row expects.
    EXPECT_EQ(Recorded().mid(1, expected.size()), expected);
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Orlex Help Job Completed (PID = %1, status = 0)").arg(processId)));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OlxHelpTest,
    ::testing::Values(AddressCase{ "http:/example.org/manual", { QStringLiteral("http://example.org/manual") } },
                      AddressCase{ "http:/a http://b", { QStringLiteral("http:/a"), QStringLiteral("http://b") } }));

} // namespace
