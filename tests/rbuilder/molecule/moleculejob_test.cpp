// The quick-launch engine job of a molecule: a submission without an engine
// fails cleanly; a running job (started by a stand-in runner) loads the
// checkpoint or the log when it ends, replaces the group's other molecules
// by the file's structures, and is forgotten when it is killed or detached.

#include "../resultsupport.h"
#include "testsupport.h"

#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "main/jobs/duvarjob.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testresults::OpenRecords;
using testresults::Record;
using testsupport::ScopedMessageCapture;

namespace {

// Timed job messages the molecule posted: message(text, timeout).
class PostedMessages
{
public:
    // The overload with a timeout is chosen on purpose: CMolecule also has a one-argument message
    // signal, and posts through that one are not recorded here.
    explicit PostedMessages(CMolecule* molecule)
        : m_Spy(molecule, qOverload<const QString&, int>(&CMolecule::message))
    {
    }
    // Gives a null string when nothing was posted, so a comparison with an expected text fails
    // instead of reading past an empty list.
    QString Last() const { return m_Spy.isEmpty() ? QString() : m_Spy.last().at(0).toString(); }
    // The -1 for no message cannot be mistaken for the 5000 the tests expect.
    int LastTimeout() const { return m_Spy.isEmpty() ? -1 : m_Spy.last().at(1).toInt(); }
    int Count() const { return m_Spy.count(); }

private:
    // Recording starts at construction, so the object has to be built before the step whose
    // messages are wanted.
    QSignalSpy m_Spy;
};

// A molecule of group 1 read from an engine input file "run.com" in a
// temporary directory, so that it can submit a job.
class MoleculeJob : public ::testing::Test
{
protected:
    // The input file is created before the record is opened under its name, because a submission
    // needs that file on disk. The record holds one atom of element 2; a test that still finds 2
    // in the molecule knows that no results were loaded.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_input = m_dir.filePath(QStringLiteral("run.com"));
        Touch(m_input);
        m_molecule = m_group.NewMolecule();
        CResultData* record = Record({ { 2, 0, 0, 0 } });
        ASSERT_NE(OpenRecords(5, 0, { record }, m_input), nullptr);
        m_molecule->SetResultData(record, false, true);
    }
    void TearDown() override
    {
        CDuvarJob::SetRunner(nullptr);
        testresults::CloseAllConnections();
        // The jobs end here as the Job Manager would release them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Jobs already scheduled for deletion went in the step before, which turned their
        // QPointers null, and deleting null does nothing. The loop therefore frees just the jobs
        // that are left, without deleting one twice.
        for (const QPointer<CDuvarJob>& job : s_started)
            delete job.data();
        s_started.clear();
    }

    static void Touch(const QString& name)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Lets every job start without running anything.
    static void RunJobsWithoutEngine()
    {
        // Returning true reports a successful start. Nothing ends such a job by itself, so each
        // test emits Done by hand when it wants the end.
        CDuvarJob::SetRunner([](CDuvarJob& job) {
            s_started.push_back(&job);
            return true;
        });
    }
    // Static because the runner captures nothing and is set from a static method. It outlives a
    // single test, which is why TearDown clears it.
    static std::vector<QPointer<CDuvarJob>> s_started;
    // A reader for the job's results that offers elements 3, 4, 5, ...
    // one structure each, and notes the file type it was asked for.
    testresults::ScopedReaders ResultReader(int structures, int* askedType)
    {
        // The count and the pointer are captured by value, so the int behind askedType must live
        // as long as the returned readers. It is written just when a file is opened; a caller that
        // starts it at 0 can tell afterwards whether any was.
        return testresults::ScopedReaders([structures, askedType](int type, const QString& name,
                                                                   const CFileOpenInfo& info, bool) {
            *askedType = type;
            std::vector<CResultData*> records;
            for (int i = 0; i < structures; ++i)
                records.push_back(Record({ { 3 + i, 0, 0, 0 } }));
            return std::unique_ptr<CConnection>(new testresults::CTestConnection(name, info, type, records));
        });
    }
    // The first atom's element tells which structure a molecule now holds: 2 for the one from
    // SetUp, 3 and up for those of ResultReader.
    int Element(int molecule) const
    {
        return m_group.MoleculeAt(molecule)->GetAtomList()->AtomAt(0)->AtomicNumber();
    }

    // Members are destroyed in reverse order: the group goes before the temporary directory, and
    // the message capture goes last, so it still covers whatever the others print while they are
    // torn down.
    ScopedMessageCapture m_quiet;
    QTemporaryDir m_dir;
    QString m_input;
    CMolGroup m_group{ 1 };
    CMolecule* m_molecule = nullptr;
};

std::vector<QPointer<CDuvarJob>> MoleculeJob::s_started;

// No runner is set here, so the start itself fails. The molecule must end up as if nothing had
// been submitted: no job, not modifying and not read-only.
TEST_F(MoleculeJob, WithoutAnEngineASubmissionFailsWithTheJobMessage)
{
    PostedMessages posted(m_molecule);
    EXPECT_FALSE(m_molecule->SubmitJob(QStringLiteral("opt1")));
    EXPECT_FALSE(m_molecule->HasJob());
    EXPECT_FALSE(m_molecule->IsModifying());
    EXPECT_NE(m_molecule->CurrentActionMode(), int(CMolecule::ReadOnlyAction));
    EXPECT_EQ(posted.Last(), QStringLiteral("Korvane \"opt1\" job failed.  No results loaded."));
    EXPECT_EQ(posted.LastTimeout(), 5000);
}

TEST_F(MoleculeJob, ARunningJobMakesTheMoleculeReadOnlyAndReportsItsDirectory)
{
    RunJobsWithoutEngine();
    // The waiting text comes through the overload without a timeout, unlike the timed end messages
    // that PostedMessages records.
    QSignalSpy held(m_molecule, qOverload<const QString&>(&CMolecule::message));
    ASSERT_TRUE(m_molecule->SubmitJob(QStringLiteral("opt1")));
    ASSERT_TRUE(m_molecule->HasJob());
    EXPECT_EQ(m_molecule->CurrentActionMode(), int(CMolecule::ReadOnlyAction));
    EXPECT_TRUE(m_molecule->IsModifying());
    ASSERT_FALSE(held.isEmpty());
    EXPECT_EQ(held.last().at(0).toString(),
              QStringLiteral("Korvane \"opt1\" job is running.  Waiting for final results ..."));
    QString directory;
    ASSERT_TRUE(m_molecule->JobStatusText(directory));
    // Canonical paths are compared because the temporary directory may be reached through a
    // symbolic link and so be spelled in two ways.
    EXPECT_EQ(QFileInfo(directory).canonicalFilePath(), QFileInfo(m_dir.path()).canonicalFilePath());
    EXPECT_EQ(m_molecule->RunningJob()->OutputFile(), m_dir.filePath(QStringLiteral("run.log")));
    // A second job is refused while one runs.
    EXPECT_FALSE(m_molecule->SubmitJob(QStringLiteral("opt2")));
}

struct JobEndCase
{
    // Becomes the suffix of the test's name, so it may hold only characters that are valid in an
    // identifier.
    const char* name;
    bool checkpoint;
    bool log;
    int loadedType; // 0: nothing loaded
};

class MoleculeJobEnd : public MoleculeJob, public ::testing::WithParamInterface<JobEndCase>
{
};

TEST_P(MoleculeJobEnd, LoadsTheCheckpointElseTheLog)
{
    const JobEndCase& c = GetParam();
    RunJobsWithoutEngine();
    ASSERT_TRUE(m_molecule->SubmitJob(QStringLiteral("sp")));
    CDuvarJob* job = m_molecule->RunningJob();
    // This sets the name only; whether the file exists is decided by the case below.
    job->SetChkFile(m_dir.filePath(QStringLiteral("run.chk")));
    if (c.checkpoint)
        Touch(job->ChkFile());
    if (c.log)
        Touch(job->OutputFile());
    int askedType = 0;
    auto readers = ResultReader(1, &askedType);
    PostedMessages posted(m_molecule);
    // The results are checked right after the emit with no event loop in between, so the molecule
    // has to handle the end of the job synchronously.
    emit job->Done(job, CDuvarJob::Succeeded);

    EXPECT_FALSE(m_molecule->HasJob());
    EXPECT_FALSE(m_molecule->IsModifying());
    // In the case without files this stays 0, which shows that no reader was even asked for.
    EXPECT_EQ(askedType, c.loadedType);
    if (c.loadedType != 0) {
        EXPECT_EQ(Element(0), 3);
        EXPECT_EQ(posted.Last(), QStringLiteral("Korvane \"sp\" job completed.  Results successfully loaded."));
    } else {
        EXPECT_EQ(Element(0), 2);
        EXPECT_EQ(posted.Last(), QStringLiteral("Korvane \"sp\" job completed, but loading of new results failed."));
    }
    EXPECT_EQ(posted.LastTimeout(), 5000);
}

INSTANTIATE_TEST_SUITE_P(
    ResultFiles, MoleculeJobEnd,
    ::testing::Values(JobEndCase{ "CheckpointAndLog", true, true, 7 }, JobEndCase{ "LogOnly", false, true, 6 },
                      JobEndCase{ "Neither", false, false, 0 }),
    [](const ::testing::TestParamInfo<JobEndCase>& info) { return std::string(info.param.name); });

// The group has three molecules and the file three structures, with elements 3, 4 and 5. The
// submitting molecule stays the same object in first place and takes the first structure; the
// other two places are filled from the rest of the file.
TEST_F(MoleculeJob, AnOutputOfThreeStructuresReplacesTheOtherMoleculesOfTheGroup)
{
    CMolecule* other = m_group.NewMolecule();
    m_group.NewMolecule();
    ASSERT_EQ(m_group.MoleculeCount(), 3);
    Q_UNUSED(other);
    RunJobsWithoutEngine();
    ASSERT_TRUE(m_molecule->SubmitJob(QStringLiteral("scan")));
    CDuvarJob* job = m_molecule->RunningJob();
    Touch(job->OutputFile());
    int askedType = 0;
    auto readers = ResultReader(3, &askedType);
    QSignalSpy updated(&m_group, &CMolGroup::Updated);
    emit job->Done(job, CDuvarJob::Succeeded);

    ASSERT_EQ(m_group.MoleculeCount(), 3);
    EXPECT_EQ(m_group.MoleculeAt(0), m_molecule);
    EXPECT_EQ(Element(0), 3);
    EXPECT_EQ(Element(1), 4);
    EXPECT_EQ(Element(2), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_group.MoleculeAt(i)->ChangedSinceLoad());
    EXPECT_FALSE(updated.isEmpty());
}

TEST_F(MoleculeJob, AFailedJobLoadsNothing)
{
    RunJobsWithoutEngine();
    ASSERT_TRUE(m_molecule->SubmitJob(QStringLiteral("freq")));
    CDuvarJob* job = m_molecule->RunningJob();
    // The log exists, so the failed status alone must keep it from being loaded.
    Touch(job->OutputFile());
    PostedMessages posted(m_molecule);
    emit job->Done(job, CDuvarJob::Failed);
    EXPECT_FALSE(m_molecule->HasJob());
    EXPECT_EQ(Element(0), 2);
    EXPECT_EQ(posted.Last(), QStringLiteral("Korvane \"freq\" job failed.  No results loaded."));
}

TEST_F(MoleculeJob, AKilledJobsLaterEndChangesNothing)
{
    RunJobsWithoutEngine();
    ASSERT_TRUE(m_molecule->SubmitJob(QStringLiteral("opt")));
    CDuvarJob* job = m_molecule->RunningJob();
    Touch(job->OutputFile());
    PostedMessages posted(m_molecule);
    // True kills the job. Its object has to survive this call, since the test emits from it
    // further down.
    m_molecule->DetachJob(true);
    EXPECT_FALSE(m_molecule->HasJob());
    EXPECT_FALSE(m_molecule->IsModifying());
    EXPECT_EQ(posted.Last(), QStringLiteral("Korvane \"opt\" job killed for this molecule.  No results loaded."));
    // Count and mode are taken after the kill, so any reaction to the two late ends below would
    // show as a difference.
    const int count = posted.Count();
    const int mode = m_molecule->CurrentActionMode();
    emit job->Done(job, CDuvarJob::Killed);
    emit job->Done(job, CDuvarJob::Succeeded);
    EXPECT_EQ(posted.Count(), count);
    EXPECT_EQ(m_molecule->CurrentActionMode(), mode);
    EXPECT_EQ(Element(0), 2);
}

TEST_F(MoleculeJob, ADetachedJobRunsOnAndKeepsItsDirectory)
{
    RunJobsWithoutEngine();
    ASSERT_TRUE(m_molecule->SubmitJob(QStringLiteral("opt")));
    // A QPointer turns null if the object is deleted, which lets the check below prove that
    // detaching left the job alive.
    QPointer<CDuvarJob> job = m_molecule->RunningJob();
    Touch(job->OutputFile());
    m_molecule->DetachJob(false);
    EXPECT_FALSE(m_molecule->HasJob());
    ASSERT_FALSE(job.isNull());
    QStringList kept;
    for (const QString& directory : GlobalConnCtrl()->DetachedJobDirectories())
        kept << QFileInfo(directory).canonicalFilePath();
    EXPECT_TRUE(kept.contains(QFileInfo(m_dir.path()).canonicalFilePath()));
    const std::vector<CFileOpenInfo> recent = GlobalConnCtrl()->RecentFiles();
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(QFileInfo(recent.front().Name()).canonicalFilePath(), QFileInfo(m_input).canonicalFilePath());
    // The spy is created after the detach, so it counts just what the late end causes.
    PostedMessages posted(m_molecule);
    emit job->Done(job, CDuvarJob::Succeeded);
    EXPECT_EQ(posted.Count(), 0);
}

// The runner would accept any job, so both refusals come from the molecule: the first has no
// engine input at all, the second has lost its file since it was opened.
TEST_F(MoleculeJob, OnlyAMoleculeWithAnExistingEngineInputSubmits)
{
    RunJobsWithoutEngine();
    CMolecule empty;
    EXPECT_FALSE(empty.SubmitJob(QStringLiteral("a")));
    QFile::remove(m_input);
    EXPECT_FALSE(m_molecule->SubmitJob(QStringLiteral("a")));
    EXPECT_FALSE(m_molecule->HasJob());
}

} // namespace
