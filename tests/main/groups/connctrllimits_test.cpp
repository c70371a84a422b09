// The open-file list under the preferences' "Maximum Recent Files", and the
// job directory of a quick-launch job when its last open file closes.

#include "main/groups/connctrl.h"

#include "../../rbuilder/resultsupport.h"
#include "dialogs/preferences/prefdata.h"
#include "io/connection/connection.h"
#include "main/app/gapp.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Ten existing files and the preference put back afterwards.
class RecentLimitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The files are created for real because a missing file would not enter the recent list.
        for (int i = 0; i < 10; ++i) {
            QFile file(Name(i));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override { SetLimit(m_saved); }

    QString Name(int i) const { return m_dir.filePath(QStringLiteral("f%1.log").arg(i)); }
    static void SetLimit(int limit)
    {
        // The notification has to follow the write, so that whoever listens reads the new limit
        // and not the old one.
        GlobalPrefData()->record.m_MaxRecentFiles = limit;
        GlobalPrefData()->NotifyChanged();
    }
    // Gives the bare file names in list order, without the temporary directory, which differs from
    // run to run.
    QStringList Names()
    {
        QStringList names;
        for (const CFileOpenInfo& entry : m_list.RecentFiles())
            names << QFileInfo(entry.Name()).fileName();
        return names;
    }

    // Read while the fixture is built, before a test can change the limit, so TearDown puts back
    // the value found at the start.
    int m_saved = GlobalPrefData()->record.m_MaxRecentFiles;
    QTemporaryDir m_dir;
    CConnCtrl m_list;
};

TEST_F(RecentLimitTest, ALoweredLimitKeepsTheMostRecentEntries)
{
    // Set first so that all ten files fit, whatever limit the preferences held. Lowering it to 8
    // must then drop the two oldest, f0 and f1.
    SetLimit(10);
    for (int i = 0; i < 10; ++i)
        m_list.AddRecentFile(Name(i), 6, 0, false);
    SetLimit(8);
    // Most recent first: f9 down to f2.
    QStringList expected;
    for (int i = 9; i >= 2; --i)
        expected << QStringLiteral("f%1.log").arg(i);
    EXPECT_EQ(Names(), expected);
}

TEST_F(RecentLimitTest, ALimitOfZeroOrLessKeepsTheListEmpty)
{
    SetLimit(3);
    // Gives the limit of 0 an entry to remove. Each round then also checks that a new file cannot
    // enter; -2 has to act like 0.
    m_list.AddRecentFile(Name(0), 6, 0, false);
    for (int limit : {0, -2}) {
        SetLimit(limit);
        EXPECT_TRUE(Names().isEmpty());
        m_list.AddRecentFile(Name(1), 6, 0, false);
        EXPECT_TRUE(Names().isEmpty());
    }
}

// A quick-launch job's directory holding its log and a checkpoint; the log
// is opened through the open-file list and its molecule closes.
struct JobDirectoryCase
{
    const char* name;
    const char* otherOpen; // a file of the job directory that stays open, or none
    // Used only when otherOpen names a file.
    int otherType;
    bool detached;
    // The expected outcome: the directory, its contents and its registration as a job directory go
    // together or stay together.
    bool cleared;
};

class JobDirectoryTest : public ::testing::TestWithParam<JobDirectoryCase>
{
protected:
    void TearDown() override
    {
        // Connections a case left open are closed while the directory is still registered. The
        // current directory changes back before m_dir is deleted with the fixture, so the program
        // does not stand in a removed directory.
        testresults::CloseAllConnections();
        GApp::RemoveTempJobDir(m_job);
        QDir::setCurrent(m_previous);
    }
    CConnection* Open(const QString& name, int type)
    {
        // The structure comes from a record made here, which is why the files on the disk can be
        // empty.
        return testresults::OpenRecords(type, 0, {testresults::Record({{1, 0, 0, 0}})}, name);
    }

    testsupport::ScopedMessageCapture m_quiet;
    QTemporaryDir m_dir;
    QString m_previous = QDir::currentPath();
    QString m_job;
};

TEST_P(JobDirectoryTest, GoesWithTheLastOpenFileUnlessDetachedOrStillUsed)
{
    const JobDirectoryCase& c = GetParam();
    m_job = m_dir.filePath(QStringLiteral("KQL_job"));
    ASSERT_TRUE(QDir().mkpath(m_job));
    // mine.mol2 does not carry the job's name. It shows that the whole directory is removed and
    // not only the files called job.
    for (const char* file : {"job.log", "job.fchk", "job.kjf", "mine.mol2"}) {
        QFile f(m_job + QLatin1Char('/') + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    GApp::AddTempJobDir(m_job);
    CConnCtrl* list = GlobalConnCtrl();
    // Must come before the close, because closing the log is what decides the directory's fate.
    if (c.detached)
        list->AddDetachedJobDirectory(m_job);
    CConnection* log = Open(m_job + QStringLiteral("/job.log"), 6);
    ASSERT_NE(log, nullptr);
    if (c.otherOpen) {
        ASSERT_NE(Open(m_job + QLatin1Char('/') + QLatin1String(c.otherOpen), c.otherType), nullptr);
    }
    // The program stands in the job directory: it has to move out first.
    QDir::setCurrent(m_job);

    list->CloseConnection(log, true);
    EXPECT_EQ(QFileInfo::exists(m_job), !c.cleared);
    EXPECT_EQ(QFileInfo::exists(m_job + QStringLiteral("/mine.mol2")), !c.cleared);
    // A directory that stays also stays registered as a job directory.
    EXPECT_EQ(GApp::IsTempJobDir(m_job), !c.cleared);
    if (c.cleared) {
        EXPECT_FALSE(QDir::currentPath().startsWith(m_job));
    }
}

// One other open file is enough to keep the directory, whether it is a result of the job or not. A
// detached job keeps it even when nothing else is open.
INSTANTIATE_TEST_SUITE_P(Jobs, JobDirectoryTest,
                         ::testing::Values(JobDirectoryCase{"finished", nullptr, 0, false, true},
                                           JobDirectoryCase{"other result open", "job.fchk", 8, false, false},
                                           JobDirectoryCase{"other file open", "mine.mol2", 20, false, false},
                                           JobDirectoryCase{"detached", nullptr, 0, true, false}),
                         [](const ::testing::TestParamInfo<JobDirectoryCase>& info) {
                             // Test names may not contain spaces, so "other file open" becomes
                             // "otherfileopen".
                             QString name = QLatin1String(info.param.name);
                             return name.remove(QLatin1Char(' ')).toStdString();
                         });

} // namespace
