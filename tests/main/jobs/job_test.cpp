/*
 * Runs real child processes through a small stub job and checks the life of a job from start to
 * removal. Start launches the child and enters the job in the list; a poll driven by the event
 * loop later notices the end, finishes the job once and logs it. An unwaited job then deletes
 * itself on a following pass, while a waited one blocks inside Start and stays with its requester.
 * Each stub writes its outcome into a record owned by the test, which can therefore be read after
 * the job is gone. Log and list are global, so every test has to leave the list empty.
 */
#include "main/jobs/job.h"

#include "../stubjob.h"
#include "dialogs/setup/jobdialog.h"
#include "main/jobs/process.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Jobs report into the program's job log and list themselves in its Job
// Manager; each test starts with both empty.
class JobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GlobalStatusWindow()->SetText(QString());
        m_list = GlobalJobDialog(true)->List();
        // The list is null until the dialog has been constructed, which the first test to run
        // takes care of.
        if (!m_list) {
            GlobalJobDialog(true)->Construct();
            m_list = GlobalJobDialog(true)->List();
        }
        ASSERT_EQ(m_list->count(), 0);
    }

    // Waiting runs the events in which ended jobs remove themselves, so a job that is still
    // closing down does not fail the next SetUp.
    void TearDown() override { EXPECT_TRUE(WaitUntil([this] { return m_list->count() == 0; })); }

    static QString Logged() { return GlobalStatusWindow()->TextArea()->toPlainText(); }

    QListWidget* m_list = nullptr;
    // Outlives the job that fills it, so the tests can read the outcome after the job has deleted
    // itself.
    StubJobRecord m_record;
};

TEST(JobKinds, TwelveNamesIndexedByKind)
{
    EXPECT_STREQ(JobKindName(JobKind::Orlex), "Orlex");
    EXPECT_STREQ(JobKindName(JobKind::OrlexHelp), "Orlex Help");
    EXPECT_STREQ(JobKindName(JobKind::Korvane), "Korvane");
    EXPECT_STREQ(JobKindName(JobKind::PtxConv), "PtxConv");
    EXPECT_STREQ(JobKindName(JobKind::KorvaneMM), "Korvane MM");
    EXPECT_STREQ(JobKindName(JobKind::FileEditor), "File Editor");
    // None and Count lie outside the table of names and give null instead of reading beyond it.
    EXPECT_EQ(JobKindName(JobKind::None), nullptr);
    EXPECT_EQ(JobKindName(JobKind::Count), nullptr);
}

TEST(JobText, RunningTextShowsTheProcessIdInHexadecimal)
{
    // 2748 is 10*256 + 11*16 + 12, which is abc in hexadecimal.
    EXPECT_TRUE(CJob::RunningText(2748, QStringLiteral("Stub")).startsWith(QStringLiteral("  abc  ")));
}

TEST_F(JobTest, EndedJobIsFinishedOnceLoggedAndGoneOnePassLater)
{
    QPointer<StubJob> job = new StubJob(StubCommand(QStringLiteral("crlf")), false, m_record);
    EXPECT_EQ(job->listWidget(), nullptr) << "not listed before it runs";
    ASSERT_TRUE(job->Start());
    ASSERT_EQ(m_list->count(), 1);
    // A job is itself the list item, so the pointers can be compared once the stub is seen as its
    // base class.
    EXPECT_EQ(m_list->item(0), static_cast<CJob*>(job.data()));
    EXPECT_EQ(job->text(), QStringLiteral("  %1  Stub").arg(job->Process()->ProcessId(), 0, 16));

    ASSERT_TRUE(WaitUntil([this] { return m_record.finished > 0; }));
    EXPECT_FALSE(m_record.killed);
    EXPECT_EQ(m_record.exitCode, 3);
    EXPECT_TRUE(m_record.listedAtFinish) << "the entry goes only on the next pass";
    // The child ends its lines with carriage return and line feed; the log has to show plain line
    // breaks, without blank lines between them.
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("a\nb\nStub Job Completed"))) << qPrintable(Logged());
    EXPECT_TRUE(Logged().contains(StubCommand(QStringLiteral("crlf"))));
    ASSERT_TRUE(WaitUntil([&] { return job.isNull(); }));
    EXPECT_EQ(m_list->count(), 0);
    // Checked again after the deletion, since a further poll could have finished the job a second
    // time.
    EXPECT_EQ(m_record.finished, 1);
}

TEST_F(JobTest, KillOnARunningChildFinishesKilledWithExitCodeOne)
{
    QPointer<StubJob> job = new StubJob(StubCommand(QStringLiteral("sleep")), false, m_record);
    ASSERT_TRUE(job->Start());
    job->Kill();
    // Kill only ends the child. Finishing inside Kill could delete the job while its caller still
    // uses it.
    EXPECT_EQ(m_record.finished, 0) << "the end comes with the next poll";
    ASSERT_TRUE(WaitUntil([this] { return m_record.finished > 0; }));
    EXPECT_TRUE(m_record.killed);
    EXPECT_EQ(m_record.exitCode, 1);
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Stub Job Killed")));
    EXPECT_TRUE(WaitUntil([&] { return job.isNull(); }));
}

TEST_F(JobTest, KillOnAnEndedChildCompletesUnkilled)
{
    QPointer<StubJob> job = new StubJob(StubCommand(QStringLiteral("crlf")), false, m_record);
    ASSERT_TRUE(job->Start());
    // Kept apart from the job, because the wait below may see the job go.
    const qint64 child = job->Process()->ProcessId();
    ASSERT_TRUE(WaitUntil([&] { return ProcessHasExited(child); }));
    // The wait runs events, so a poll may already have finished and deleted the job. If it is
    // still there, the kill comes too late and the child's own exit code 3 has to stand.
    if (job)
        job->Kill();
    ASSERT_TRUE(WaitUntil([this] { return m_record.finished > 0; }));
    EXPECT_FALSE(m_record.killed);
    EXPECT_EQ(m_record.exitCode, 3);
}

TEST_F(JobTest, WaitedJobWhoseChildIsKilledStaysWithItsRequester)
{
    auto* job = new StubJob(StubCommand(QStringLiteral("sleep")), true, m_record);
    // Runs inside the job's wait, once the job is listed.
    QTimer::singleShot(0, [job] { job->Kill(); });
    EXPECT_TRUE(job->Start());
    EXPECT_EQ(m_record.finished, 1);
    EXPECT_TRUE(m_record.killed);
    EXPECT_EQ(job->ExitCode(), 1);
    // The wait is over once Start returns, though the job still belongs to its requester.
    EXPECT_FALSE(job->IsWaited());
    // Other passes do not take it from its requester.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_list->count(), 1);
    EXPECT_EQ(m_list->item(0), static_cast<CJob*>(job));
    // Deleting the job takes its entry out of the list, as deleting a list item does.
    delete job;
    EXPECT_EQ(m_list->count(), 0);
}

TEST_F(JobTest, AWaitedJobStillEndsWhileTheApplicationQuits)
{
    // Quitting stops every event loop and lets no new one run; the wait must
    // neither return early nor spin.
    QCoreApplication::exit(0);
    auto* job = new StubJob(StubCommand(QStringLiteral("crlf")), true, m_record);
    EXPECT_TRUE(job->Start());
    EXPECT_EQ(m_record.finished, 1);
    EXPECT_EQ(job->ExitCode(), 3);
    delete job;
}

TEST_F(JobTest, FailedStartDeletesAnUnwaitedJobAndLeavesAWaitedOne)
{
    QPointer<StubJob> unwaited = new StubJob(QStringLiteral("/nonexistent/program"), false, m_record);
    EXPECT_FALSE(unwaited->Start());
    EXPECT_TRUE(unwaited.isNull());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Executing Stub =>\n/nonexistent/program\nStub Execution Failed!")));

    auto* waited = new StubJob(QStringLiteral("/nonexistent/program"), true, m_record);
    EXPECT_FALSE(waited->Start());
    EXPECT_EQ(waited->listWidget(), nullptr) << "a job that did not start is never listed";
    // -1 means that no child has ever ended for this job.
    EXPECT_EQ(waited->ExitCode(), -1);
    delete waited;
    EXPECT_EQ(m_list->count(), 0);
    EXPECT_EQ(m_record.finished, 0);
}

TEST_F(JobTest, TwoJobsRunSideBySideEachWithItsOwnEntry)
{
    // Separate records, so that an end credited to the wrong job would show as a count of 2 and 0.
    StubJobRecord second;
    QPointer<StubJob> first = new StubJob(StubCommand(QStringLiteral("sleep")), false, m_record);
    QPointer<StubJob> other = new StubJob(StubCommand(QStringLiteral("sleep")), false, second);
    ASSERT_TRUE(first->Start());
    ASSERT_TRUE(other->Start());
    ASSERT_EQ(m_list->count(), 2);
    EXPECT_NE(first->Process()->ProcessId(), other->Process()->ProcessId());
    EXPECT_NE(m_list->item(0)->text(), m_list->item(1)->text());
    first->Kill();
    other->Kill();
    // Both end in the same poll round; both entries go.
    ASSERT_TRUE(WaitUntil([&] { return first.isNull() && other.isNull(); }));
    EXPECT_EQ(m_record.finished, 1);
    EXPECT_EQ(second.finished, 1);
    EXPECT_EQ(m_list->count(), 0);
}

} // namespace
