// The molecular-mechanics job on stand-in programs: its output name, the
// command and list entry of a run, its completion codes, the refused and
// failed starts, and the current directory it leaves.

#include "main/jobs/kmmjob.h"

#include "../jobrunfixture.h"
#include "main/jobs/process.h"

#include <QPointer>
#include <QSignalSpy>

namespace {

struct OutputNameCase
{
    const char* input;
    const char* output;
};

class KMMJobOutputName : public ::testing::TestWithParam<OutputNameCase>
{
};

// OutputFileName is called without a job, so the naming rule is tested with no file or process
// behind it.
TEST_P(KMMJobOutputName, ReplacesOnlyTheFilesOwnExtension)
{
    EXPECT_EQ(CKMMJob::OutputFileName(QString::fromLatin1(GetParam().input)),
              QString::fromLatin1(GetParam().output));
}

// An extension of any of these lengths is replaced, and a name without one gets ".mmm" added. In
// "/a.b/job" the dot belongs to the directory and must not be cut at.
INSTANTIATE_TEST_SUITE_P(Names, KMMJobOutputName,
                         ::testing::Values(OutputNameCase{ "/w/x", "/w/x.mmm" },
                                           OutputNameCase{ "/w/x.abcdef", "/w/x.mmm" },
                                           OutputNameCase{ "/w/x.com", "/w/x.mmm" },
                                           OutputNameCase{ "/w/x.c", "/w/x.mmm" },
                                           OutputNameCase{ "/a.b/job", "/a.b/job.mmm" }));

// Keeps the input in "w" and the working directory in "work", so a job that confuses the two is
// caught. The spy is made before Start, since a Done sent earlier would be missed.
class KMMJobTest : public JobRunFixture
{
protected:
    void SetUp() override
    {
        JobRunFixture::SetUp();
        m_input = MakeFile(QStringLiteral("w/mol.com"));
        m_work = Dir(QStringLiteral("work"));
        // A mode left in the environment would steer the stub engine, so each test begins without
        // one.
        qunsetenv("VX_TEST_ENGINE");
    }

    // An unwaited job on the input in the work directory; the spy sees its Done.
    CKMMJob* NewJob(const QString& input)
    {
        // No test deletes the job: it is made with new and goes by itself, as the null pointers
        // after the refused starts show.
        auto* job = new CKMMJob(input, m_work, false, true);
        m_done = std::make_unique<QSignalSpy>(job, &CKMMJob::Done);
        return job;
    }
    // Gives the second argument of Done, or -1 when none came in time, which matches no completion
    // code. Done must have come exactly once.
    int DoneCode()
    {
        if (!WaitUntil([this] { return m_done->count() > 0; }))
            return -1;
        EXPECT_EQ(m_done->count(), 1);
        return m_done->front().at(1).toInt();
    }

    QString m_input;
    QString m_work;
    std::unique_ptr<QSignalSpy> m_done;
};

TEST_F(KMMJobTest, ARunGetsBothFilesWholeIsListedAndEndsWithCodeOne)
{
    UseCustomCommand(JobKind::KorvaneMM, Stub("stubeditor.sh") + QStringLiteral(" @INFILE @OUTFILE"));
    ASSERT_TRUE(CheckKMMCommand(true));
    CKMMJob* job = NewJob(m_input);
    ASSERT_TRUE(job->Start());
    const QString output = m_dir.filePath(QStringLiteral("w/mol.mmm"));
    EXPECT_EQ(job->OutputFile(), output);
    EXPECT_EQ(QDir::currentPath(), m_work);
    // The id is read while the process has just been started; the list entry and the closing log
    // line both show it in hexadecimal.
    const QString hex = QString::number(job->Process()->ProcessId(), 16);
    ASSERT_EQ(m_list->count(), 1);
    EXPECT_EQ(m_list->item(0)->text(), QStringLiteral("  %1  MM %2").arg(hex, m_input));
    EXPECT_TRUE(Logged().contains(QStringLiteral("Executing MM utility =>\n")));

    EXPECT_EQ(DoneCode(), CKMMJob::Succeeded);
    // The stub records its current directory, then each argument between "<" and ">", then "end".
    // An argument split on the way would show up as an extra entry.
    EXPECT_EQ(Recorded(), QStringList({ m_work, QLatin1Char('<') + m_input + QLatin1Char('>'),
                                        QLatin1Char('<') + output + QLatin1Char('>'), QStringLiteral("end") }));
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("MM Job Completed (PID = %1, status = 0)").arg(hex)));
}

TEST_F(KMMJobTest, RelativeNamesAreTakenFromWhereTheRequesterStandsNotFromTheWorkingDirectory)
{
    UseCustomCommand(JobKind::KorvaneMM, Stub("stubeditor.sh") + QStringLiteral(" @INFILE @OUTFILE"));
    ASSERT_TRUE(CheckKMMCommand(true));
    // Both names are relative to this directory. If they were completed only after the job had
    // moved to "work", the input would be looked for in "work/w".
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    auto* job = new CKMMJob(QStringLiteral("w/mol.com"), QStringLiteral("work"), false, true);
    m_done = std::make_unique<QSignalSpy>(job, &CKMMJob::Done);
    ASSERT_TRUE(job->Start());
    const QString output = m_dir.filePath(QStringLiteral("w/mol.mmm"));
    EXPECT_EQ(job->OutputFile(), output);
    EXPECT_EQ(QDir::currentPath(), m_work);
    EXPECT_EQ(DoneCode(), CKMMJob::Succeeded);
    EXPECT_EQ(Recorded(), QStringList({ m_work, QLatin1Char('<') + m_input + QLatin1Char('>'),
                                        QLatin1Char('<') + output + QLatin1Char('>'), QStringLiteral("end") }));
}

TEST_F(KMMJobTest, ANonZeroExitGivesCodeZeroAndAKillCodeTwo)
{
    UseCustomCommand(JobKind::KorvaneMM, Stub("stubengine.sh") + QStringLiteral(" @INFILE @OUTFILE"));
    ASSERT_TRUE(CheckKMMCommand(true));
    qputenv("VX_TEST_ENGINE", "error");
    ASSERT_TRUE(NewJob(m_input)->Start());
    EXPECT_EQ(DoneCode(), CKMMJob::Failed);
    // The exit status and the code of Done are separate: the log shows status 2 while Done carries
    // Failed.
    EXPECT_TRUE(Logged().endsWith(QStringLiteral(", status = 2)")));

    // This mode keeps the stub engine running, so there is a process left to kill.
    qputenv("VX_TEST_ENGINE", "stay");
    CKMMJob* job = NewJob(m_input);
    ASSERT_TRUE(job->Start());
    const QString hex = QString::number(job->Process()->ProcessId(), 16);
    job->Kill();
    EXPECT_EQ(DoneCode(), CKMMJob::Killed);
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("MM Job Killed (PID = %1)").arg(hex)));
}

TEST_F(KMMJobTest, StartsThatCannotRunSayWhyAndTheJobGoes)
{
    UseCustomCommand(JobKind::KorvaneMM, QStringLiteral("/nowhere/mm @INFILE @OUTFILE"));
    ASSERT_FALSE(CheckKMMCommand(true));
    // A QPointer turns null when its object is destroyed, so it can be asked after a failed start,
    // where a plain pointer would dangle.
    QPointer<CKMMJob> job = NewJob(m_input);
    EXPECT_FALSE(job->Start());
    EXPECT_TRUE(job.isNull());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Can't execute MM")));

    UseCustomCommand(JobKind::KorvaneMM, Stub("stubeditor.sh") + QStringLiteral(" @INFILE @OUTFILE"));
    ASSERT_TRUE(CheckKMMCommand(true));
    job = NewJob(m_dir.filePath(QStringLiteral("w/missing.com")));
    EXPECT_FALSE(job->Start());
    EXPECT_TRUE(job.isNull());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Can't execute MM utility:  input file does not exist")));

    // An input that would be its own output is never overwritten.
    const QString own = MakeFile(QStringLiteral("w/old.mmm"), "input");
    // The output name only swaps the extension for ".mmm", so for "w/old.mmm" it is the input
    // itself.
    job = NewJob(own);
    EXPECT_FALSE(job->Start());
    EXPECT_TRUE(job.isNull());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("MM execution Failed!")));
    QFile kept(own);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("input"));
    // Covers all three refused starts: no stub ran, so there is no record, and no entry was left
    // in the list.
    EXPECT_FALSE(QFileInfo::exists(m_record));
    EXPECT_EQ(m_list->count(), 0);
}

// Here the kept check passes and the failure comes only when the child is launched. By then the
// job has already moved to its working directory, and it does not move back.
TEST_F(KMMJobTest, AChildThatCannotStartStillLeavesTheWorkingDirectoryCurrent)
{
    const QString program = Install(m_dir.filePath(QStringLiteral("bin")), QStringLiteral("mm"));
    UseCustomCommand(JobKind::KorvaneMM, program + QStringLiteral(" @INFILE @OUTFILE"));
    ASSERT_TRUE(CheckKMMCommand(true));
    QFile(program).remove(); // gone between the check and the start
    QPointer<CKMMJob> job = NewJob(m_input);
    EXPECT_FALSE(job->Start());
    EXPECT_TRUE(job.isNull());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("MM execution Failed!")));
    EXPECT_EQ(QDir::currentPath(), m_work);

    // A working directory that does not exist is the input's.
    auto* other = new CKMMJob(m_input, m_dir.filePath(QStringLiteral("gone")), false, false);
    EXPECT_FALSE(other->Start());
    EXPECT_EQ(QDir::currentPath(), m_dir.filePath(QStringLiteral("w")));
}

} // namespace
