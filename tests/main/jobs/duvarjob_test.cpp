// The engine job on a stand-in engine: the log name, the refused and failed
// starts, the log lines and list entry of a run, the checks of its end (no
// new log, an error, quiet, killed), the result files offered and loaded, the
// search path and a requester molecule that goes while the engine runs.

#include "main/jobs/duvarjob.h"

#include "../../rbuilder/resultsupport.h"
#include "../childstub.h"
#include "../commandfixture.h"
#include "../jobrunfixture.h"
#include "dialogs/common/selectfromlist.h"
#include "dialogs/setup/jobdialog.h"
#include "graphics/windows/viewctrl.h"
#include "main/actions/fileaction.h"
#include "main/app/gapp.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/process.h"
#include "main/window/appwindow.h"
#include "utils/widgets/statuswindow.h"

#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>

namespace {

using testsupport::ScopedModalAnswers;

struct LogNameCase
{
    const char* input;
    const char* log;
};

// Runs one name pair per test, with no engine, since LogFileName is a static function of the path
// alone.
class DuvarJobLogName : public ::testing::TestWithParam<LogNameCase>
{
};

TEST_P(DuvarJobLogName, ReplacesTheFilesOwnExtension)
{
    EXPECT_EQ(CDuvarJob::LogFileName(QString::fromLatin1(GetParam().input)), QString::fromLatin1(GetParam().log));
}

// Only a dot in the last path component starts an extension: /a.b/job keeps its directory as it is
// and gains .log. The last pair maps a name to itself, which is the input that Start has to
// refuse.
INSTANTIATE_TEST_SUITE_P(Names, DuvarJobLogName,
                         ::testing::Values(LogNameCase{ "/w/water.com", "/w/water.log" },
                                           LogNameCase{ "/w/water.kjf", "/w/water.log" },
                                           LogNameCase{ "/w/job", "/w/job.log" },
                                           LogNameCase{ "/a.b/job", "/a.b/job.log" },
                                           LogNameCase{ "/w/x.log", "/w/x.log" }));

// Common ground for the engine tests: a shell script takes the engine's place and the environment
// variable VX_TEST_ENGINE tells it what to do. A test starts a job with StartJob, then waits in
// DoneCode for its Done signal, and looks at the log, the list and the boxes afterwards.
class DuvarJobTest : public JobRunFixture
{
protected:
    void SetUp() override
    {
        JobRunFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for here before its members are used.
        if (HasFatalFailure())
            return;
        // The script path is quoted so that a blank in it does not split the command. arg() fills
        // %1 only; @INFILE and @OUTFILE stay in the text for the job to replace.
        UseCustomCommand(JobKind::Korvane,
                         QStringLiteral("/bin/sh \"%1\" @INFILE @OUTFILE")
                             .arg(testsupport::TestDataPath(QStringLiteral("main/stubengine.sh"))));
        // A job starts on the outcome of this check, so it has to come after the command is set. A
        // test that sets another command checks again.
        ASSERT_TRUE(CheckKorvaneCommand(false, true));
        // The editor stands ready for the tests that answer Yes to viewing the log. It writes the
        // arguments it gets into m_record.
        UseCustomCommand(JobKind::FileEditor, EditorStubCommand(QStringLiteral("@INFILE")));
        ASSERT_TRUE(CheckEditorCommand(true));
        // Kept before StartJob overwrites it, so that TearDown can put the earlier value back.
        m_saved.emplace_back("VX_TEST_ENGINE", qgetenv("VX_TEST_ENGINE"));
        m_input = MakeFile(QStringLiteral("w/water.com"));
        m_log = m_dir.filePath(QStringLiteral("w/water.log"));
    }

    void TearDown() override
    {
        // The hooks set by the tests capture locals of the test body by reference. These are gone
        // by now, so the hook has to go before anything else can call it.
        SetSelectFromListAnswerHook(nullptr);
        for (const auto& saved : m_saved)
            qputenv(saved.first, saved.second);
        JobRunFixture::TearDown();
    }

    // Starts an unwaited job on the input with the stand-in engine doing
    // what mode says; the spy sees its Done.
    CDuvarJob* StartJob(const char* mode, bool quiet, QObject* molecule = nullptr)
    {
        // The engine inherits the environment when it is started, so the mode has to be set before
        // Start.
        qputenv("VX_TEST_ENGINE", mode);
        // The empty second argument gives no working directory, and the false after it makes the
        // job unwaited, so it belongs to itself and not to the test.
        auto* job = new CDuvarJob(m_input, QString(), false, quiet, molecule, QStringLiteral("water"));
        // The spy is connected before Start so that no Done can be missed. A second StartJob in
        // the same test replaces it, which starts the count again at zero.
        m_done = std::make_unique<QSignalSpy>(job, &CDuvarJob::Done);
        // An unwaited job deletes itself when its start fails, so null is returned and there is
        // nothing to delete.
        return job->Start() ? job : nullptr;
    }

    // The completion code of the one Done, -1 when none came.
    int DoneCode()
    {
        // WaitUntil lets events run, and the job notices the end of its engine in them. A wait
        // that gives up turns into -1, which the callers' comparison then reports.
        if (!WaitUntil([this] { return m_done->count() > 0; }))
            return -1;
        // Catches a job that reports its end twice.
        EXPECT_EQ(m_done->count(), 1);
        // The completion code is the second argument of Done, hence index 1.
        return m_done->front().at(1).toInt();
    }

    QString m_input;
    // Where the log of m_input is expected: same directory and base name, extension .log.
    QString m_log;
    std::unique_ptr<QSignalSpy> m_done;
    // Variable names with the values to restore. The names are string literals, so the bare
    // pointers stay valid.
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

TEST_F(DuvarJobTest, WithoutAnEngineStartFailsAndTheJobGoes)
{
    UseCustomCommand(JobKind::Korvane, QStringLiteral("/nowhere/engine @INFILE"));
    ASSERT_FALSE(CheckKorvaneCommand(false, true));
    // The QPointer turns null when the job is deleted, which is how the test sees that the failed
    // start removed it.
    QPointer<CDuvarJob> job = new CDuvarJob(m_input, QString(), false, true, nullptr, QString());
    EXPECT_FALSE(job->Start());
    EXPECT_TRUE(job.isNull());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Can't execute Korvane")));
}

// LogFileName turns w/x.log into itself, so a run would write its log over its own input. Start
// has to refuse before the engine runs: the file is still empty and nothing is listed.
TEST_F(DuvarJobTest, AnInputThatWouldBeItsOwnLogIsRefused)
{
    const QString input = MakeFile(QStringLiteral("w/x.log"));
    QPointer<CDuvarJob> job = new CDuvarJob(input, QString(), false, false, nullptr, QString());
    EXPECT_FALSE(job->Start());
    EXPECT_TRUE(job.isNull());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Korvane Submission Failed!\n  File: %1").arg(input)));
    EXPECT_EQ(QFileInfo(input).size(), 0);
    EXPECT_EQ(m_list->count(), 0);
}

// Follows one run from start to loaded molecules. The hook answers the selection window, the
// reader factory replaces real file reading, and both note the names they see, so the offered and
// the loaded files can be compared in order.
TEST_F(DuvarJobTest, ASuccessfulRunLogsListsAndOffersTheCheckpointThenTheLog)
{
    const QString checkpoint = MakeFile(QStringLiteral("w/water.fch"));
    // The alternative exists as well, yet it must not be offered, because the checkpoint itself is
    // there.
    MakeFile(QStringLiteral("scratch/water.fch"));
    QStringList offered;
    QStringList requested;
    // Stands in for the user: notes each offered file, selects it, and changes the target from the
    // preset separate groups to a single group before accepting.
    SetSelectFromListAnswerHook([&offered](CSelectFromList& window) {
        for (int i = 0; i < window.listBox()->count(); ++i) {
            offered << window.listBox()->item(i)->text();
            window.listBox()->item(i)->setSelected(true);
        }
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvane Job Completed"));
        EXPECT_EQ(window.GetTargetIndex(), CFileAction::SeparateGroups);
        window.SetTargetIndex(CFileAction::SingleGroup);
        return int(CSelectFromList::Okay);
    });
    // The result files hold nothing a real reader could use, so every request is answered with a
    // made-up connection of one record. The requested name is noted first.
    GlobalConnCtrl()->SetReaderFactory([&requested](int type, const QString& name, const CFileOpenInfo& info, bool) {
        requested << name;
        std::vector<CResultData*> records{ testresults::Record({ { 8, 0.0, 0.0, 0.0 } }) };
        return std::unique_ptr<CConnection>(new testresults::CTestConnection(name, info, type, records));
    });
    GlobalAppWindow();
    ScopedModalAnswers answers;

    CDuvarJob* job = StartJob("log", false);
    ASSERT_NE(job, nullptr);
    // Setting the names after Start is in time, because the job handles the end of its engine in a
    // later pass of the event loop, and none has run yet.
    job->SetChkFile(checkpoint);
    job->SetAltChkFile(m_dir.filePath(QStringLiteral("scratch/water.fch")));
    const quint32 processId = job->Process()->ProcessId();
    // The list entry and the closing log line both show the process id in hexadecimal. It is taken
    // now, while the job surely exists.
    const QString hex = QString::number(processId, 16);
    EXPECT_EQ(job->OutputFile(), m_log);
    ASSERT_EQ(m_list->count(), 1);
    EXPECT_EQ(m_list->item(0)->text(), QStringLiteral("  %1  Korvane %2").arg(hex, m_input));
    const QString started = Logged();
    EXPECT_TRUE(started.contains(QStringLiteral("Executing Korvane =>\n")));
    EXPECT_TRUE(started.contains(m_input));
    EXPECT_TRUE(started.endsWith(QStringLiteral("Korvane Submission Complete.\n  File: %1").arg(m_input)));

    EXPECT_EQ(DoneCode(), CDuvarJob::Succeeded);
    EXPECT_TRUE(Logged().contains(QStringLiteral("Korvane Job Completed (PID = %1, status = 0)").arg(hex)));
    // A run that succeeds and leaves a log asks through the selection window alone, without a
    // message box.
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(offered, QStringList({ checkpoint, m_log }));
    EXPECT_EQ(requested, QStringList({ checkpoint, m_log }));
    // The second file joins the group that the first one made.
    CMolGroupCtrl* groups = GlobalMolGroupCtrl();
    ASSERT_EQ(groups->Groups().size(), 1);
    EXPECT_EQ(groups->Groups().first()->MoleculeCount(), 2);

    // The views, groups and connections made by the load are global and would reach into the next
    // test, so they are taken down here one after the other.
    GlobalViewCtrl()->CloseViews(nullptr);
    while (!groups->Groups().isEmpty())
        groups->RemoveGroup(groups->Groups().first());
    // The test connections go before the factory that made them is reset.
    testresults::CloseAllConnections();
    GlobalConnCtrl()->SetReaderFactory(nullptr);
    // The list entry outlives Done by a moment, so the test waits for it to go before it destroys
    // the window.
    ASSERT_TRUE(WaitUntil([this] { return m_list->count() == 0; }));
    DestroyGlobalAppWindow();
}

// Which result files exist at the end of the run, and which of them the window has to offer, as
// letters in order.
struct OfferCase
{
    bool checkpoint;
    bool alternative;
    const char* offered; // c: the checkpoint, a: the alternative, l: the log
};

class DuvarJobOffer : public DuvarJobTest, public ::testing::WithParamInterface<OfferCase>
{
};

// The checkpoint, or else its alternative in the scratch directory, then the
// log; the alternative only stands in for a missing checkpoint.
TEST_P(DuvarJobOffer, OffersTheResultFilesThatExist)
{
    // Both paths are handed to the job in every case; only the existence of the files differs.
    // That makes the job, not the test, choose between them.
    const QString checkpoint = m_dir.filePath(QStringLiteral("w/water.fch"));
    const QString alternative = m_dir.filePath(QStringLiteral("scratch/water.fch"));
    if (GetParam().checkpoint)
        MakeFile(QStringLiteral("w/water.fch"));
    if (GetParam().alternative)
        MakeFile(QStringLiteral("scratch/water.fch"));
    QStringList offered;
    SetSelectFromListAnswerHook([&offered](CSelectFromList& window) {
        for (int i = 0; i < window.listBox()->count(); ++i)
            offered << window.listBox()->item(i)->text();
        // Cancelling loads nothing, so this test needs neither a reader factory nor the clean-up
        // of groups and views.
        return int(CSelectFromList::Cancelled);
    });
    ScopedModalAnswers answers;
    CDuvarJob* job = StartJob("log", false);
    ASSERT_NE(job, nullptr);
    job->SetChkFile(checkpoint);
    job->SetAltChkFile(alternative);
    EXPECT_EQ(DoneCode(), CDuvarJob::Succeeded);
    // Spells the letters out as paths: "al" becomes the alternative followed by m_log. Comparing
    // whole lists checks the order too and rejects an extra file.
    QStringList expected;
    for (const char* file = GetParam().offered; *file; ++file)
        expected << (*file == 'c' ? checkpoint : *file == 'a' ? alternative : m_log);
    EXPECT_EQ(offered, expected);
}

// With both files present the result is "cl", the same as with the checkpoint alone. With neither,
// the log is still offered by itself.
INSTANTIATE_TEST_SUITE_P(Cases, DuvarJobOffer,
                         ::testing::Values(OfferCase{ true, true, "cl" }, OfferCase{ false, true, "al" },
                                           OfferCase{ true, false, "cl" }, OfferCase{ false, false, "l" }));

// A log left by an earlier run must not pass for the output of this one. The completion code still
// says Succeeded, since it tells how the engine ended; the missing log shows only in the box.
TEST_F(DuvarJobTest, AnOldLogNotRewrittenCountsAsNoLog)
{
    QFile old(m_log);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier run\n");
    old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    old.close();
    ScopedModalAnswers answers;
    ASSERT_NE(StartJob("nolog", false), nullptr);
    EXPECT_EQ(DoneCode(), CDuvarJob::Succeeded);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Korvane Job"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Korvane Job terminated without producing a log file"));
}

// The job is quiet, yet the question appears: quiet holds back the windows of a success, not those
// of an error.
TEST_F(DuvarJobTest, AnErrorOffersTheLogAndYesOpensItInTheEditor)
{
    ScopedModalAnswers answers({ QMessageBox::Yes });
    ASSERT_NE(StartJob("error", true), nullptr);
    EXPECT_EQ(DoneCode(), CDuvarJob::Failed);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text,
              QStringLiteral("Korvane Job terminated with an error for input file:\n\n%1\n\n"
                             "Would you like to view the log file?")
                  .arg(m_input));
    // The editor got the log.
    ASSERT_TRUE(WaitUntil([this] {
        QFile file(m_record);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("end");
    }));
    QFile record(m_record);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    // The record puts each argument in angle brackets, so finding the log name directly between
    // them proves it arrived as one whole argument.
    EXPECT_TRUE(QString::fromUtf8(record.readAll()).contains(QLatin1Char('<') + m_log + QLatin1Char('>')));
}

TEST_F(DuvarJobTest, ALogGoneBeforeYesIsAskedForInTheWorkingDirectory)
{
    const QString other = MakeFile(QStringLiteral("w/other.out"));
    const QString directory = QFileInfo(m_input).absolutePath();
    // The answers are used in order: Yes to the question about the log, then acceptance of the
    // file dialog that takes the place of the lost log.
    ScopedModalAnswers answers({ QMessageBox::Yes, QDialog::Accepted });
    // The inspector sees each dialog before it is answered. Removing the log while the question is
    // open means that it existed when the job ended and is gone when Yes is acted on, which is the
    // gap under test.
    answers.SetInspector([this, &other, &directory](QDialog& dialog) {
        if (qobject_cast<QMessageBox*>(&dialog)) {
            QFile::remove(m_log);
        } else if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            // The dialog has to start where the input lies, as the job was given no working
            // directory of its own.
            EXPECT_EQ(files->directory().absolutePath(), directory);
            EXPECT_EQ(files->nameFilters(), QStringList({ QStringLiteral("Korvane Output Files (*.out *.log)"),
                                                          QStringLiteral("All Files (*.*)") }));
            files->selectFile(other);
        }
    });
    ASSERT_NE(StartJob("error", true), nullptr);
    EXPECT_EQ(DoneCode(), CDuvarJob::Failed);
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[1].caption, QStringLiteral("Select Korvane Output File for Viewing"));
    ASSERT_TRUE(WaitUntil([this] {
        QFile file(m_record);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("end");
    }));
    QFile record(m_record);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(record.readAll()).contains(QLatin1Char('<') + other + QLatin1Char('>')));
}

TEST_F(DuvarJobTest, AQuietSuccessAsksNothing)
{
    bool selectionShown = false;
    // Only notes that a selection window came up. Should that happen, Cancelled closes it without
    // loading anything.
    SetSelectFromListAnswerHook([&selectionShown](CSelectFromList&) {
        selectionShown = true;
        return int(CSelectFromList::Cancelled);
    });
    ScopedModalAnswers answers;
    ASSERT_NE(StartJob("log", true), nullptr);
    EXPECT_EQ(DoneCode(), CDuvarJob::Succeeded);
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_FALSE(selectionShown);
}

// Start changes the current directory, so both names have to be made absolute before that. Taken
// afterwards, w/water.com would mean work/w/water.com, which does not exist.
TEST_F(DuvarJobTest, RelativeNamesAreTakenFromWhereTheRequesterStandsNotFromTheWorkingDirectory)
{
    const QString work = Dir(QStringLiteral("work"));
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    qputenv("VX_TEST_ENGINE", "log");
    // Built by hand because StartJob passes the absolute m_input and no working directory, while
    // both have to be relative here.
    auto* job = new CDuvarJob(QStringLiteral("w/water.com"), QStringLiteral("work"), false, true, nullptr,
                              QStringLiteral("water"));
    m_done = std::make_unique<QSignalSpy>(job, &CDuvarJob::Done);
    ASSERT_TRUE(job->Start());
    EXPECT_EQ(QDir::currentPath(), work);
    EXPECT_EQ(DoneCode(), CDuvarJob::Succeeded);
    QFile log(m_log);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).trimmed(), QStringLiteral("run of ") + m_input);
}

// A kind of requester and directory, and whether the current directory is back at its old place
// once Start returns.
struct DirectoryCase
{
    bool quiet;
    bool temporary;
    bool backToPrevious;
};

class DuvarJobDirectory : public DuvarJobTest, public ::testing::WithParamInterface<DirectoryCase>
{
};

// Only a quiet requester's temporary directory is left again after the start.
TEST_P(DuvarJobDirectory, TheCurrentDirectoryAfterTheStart)
{
    // The current directory is reported with symbolic links resolved, so the expected path has to
    // be resolved the same way.
    const QString directory = QDir(Dir(QStringLiteral("job"))).canonicalPath();
    // With no working directory given, the job runs in the directory of its input, so moving the
    // input moves the run.
    m_input = MakeFile(QStringLiteral("job/water.com"));
    if (GetParam().temporary)
        GApp::AddTempJobDir(directory);
    const QString previous = QDir::currentPath();
    ASSERT_NE(StartJob("log", GetParam().quiet), nullptr);
    // Looked at before any waiting, so it is the state that Start itself leaves behind.
    EXPECT_EQ(QDir::currentPath(), GetParam().backToPrevious ? previous : directory);
    EXPECT_EQ(DoneCode(), CDuvarJob::Succeeded);
    // The list of temporary directories belongs to the program, not to the test, so the entry must
    // not stay for the next case.
    GApp::RemoveTempJobDir(directory);
}

// Going back takes both flags: a temporary directory without quiet, or quiet without a temporary
// directory, leaves the program in the job's directory.
INSTANTIATE_TEST_SUITE_P(Cases, DuvarJobDirectory,
                         ::testing::Values(DirectoryCase{ true, true, true }, DirectoryCase{ false, true, false },
                                           DirectoryCase{ true, false, false }));

TEST_F(DuvarJobTest, AKilledEngineEndsWithCodeTwoAndNoBox)
{
    ScopedModalAnswers answers;
    CDuvarJob* job = StartJob("stay", false);
    ASSERT_NE(job, nullptr);
    // Read before the kill, because the job may be gone by the time its last log line is checked.
    const QString hex = QString::number(job->Process()->ProcessId(), 16);
    job->Kill();
    EXPECT_EQ(DoneCode(), CDuvarJob::Killed);
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Korvane Job Killed (PID = %1)").arg(hex)));
    EXPECT_TRUE(answers.Asked().empty());
}

// The job only watches the molecule and does not own it: after the delete, Molecule() gives null
// instead of a dangling pointer, and the run still ends normally.
TEST_F(DuvarJobTest, AMoleculeDestroyedWhileTheEngineRunsLeavesTheJobToComplete)
{
    auto* molecule = new QObject();
    CDuvarJob* job = StartJob("log", true, molecule);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->Molecule(), molecule);
    delete molecule;
    EXPECT_EQ(job->Molecule(), nullptr);
    EXPECT_EQ(DoneCode(), CDuvarJob::Succeeded);
}

TEST_F(DuvarJobTest, TwoJobsPutTheEngineDirectoryInFrontOfThePathOnce)
{
    const QString engine = Dir(QStringLiteral("engine"));
    qputenv("DUVAR_EXEDIR", QFile::encodeName(engine));
    // Directories already looked up are forgotten, so that the value just set is the one used.
    GApp::ForgetDirectories();
    const QByteArray before = qgetenv("PATH");
    ASSERT_NE(StartJob("log", true), nullptr);
    EXPECT_EQ(DoneCode(), CDuvarJob::Succeeded);
    ASSERT_NE(StartJob("log", true), nullptr);
    EXPECT_EQ(DoneCode(), CDuvarJob::Succeeded);
    // After two runs the path is engine:before and not engine:engine:before; a program that starts
    // many jobs would otherwise grow its path with each one.
    EXPECT_EQ(qgetenv("PATH"), QFile::encodeName(engine) + ':' + before);
}

TEST_F(DuvarJobTest, AnEmptyPathIsLeftAlone)
{
    qputenv("DUVAR_EXEDIR", QFile::encodeName(Dir(QStringLiteral("engine"))));
    GApp::ForgetDirectories();
    qputenv("PATH", "");
    // Called directly, with no job, since an engine could hardly be run through a shell with an
    // empty path.
    CDuvarJob::PutEngineDirectoryInPath();
    EXPECT_TRUE(qgetenv("PATH").isEmpty());
}

} // namespace
