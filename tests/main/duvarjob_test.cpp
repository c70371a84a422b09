// The engine job's own rules: the log name derived from the input name, a
// start without an engine, and a kill that ends the job once.

#include "main/duvarjob.h"

#include "testsupport.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct LogNameCase
{
    const char* input;
    const char* log;
};

class DuvarJobLogName : public ::testing::TestWithParam<LogNameCase>
{
};

TEST_P(DuvarJobLogName, ReplacesFourCharactersFromTheLastDot)
{
    EXPECT_EQ(CDuvarJob::LogFileName(QString::fromLatin1(GetParam().input)), QString::fromLatin1(GetParam().log));
}

// The last dot counts wherever it stands: in /jobs.dir/water it lies in the directory name, so
// ".dir" becomes ".log" and the file name stays. A name with fewer than four characters from the
// dot, such as /jobs/w.c, loses what there is, and one without a dot gets ".log" appended.
INSTANTIATE_TEST_SUITE_P(Names, DuvarJobLogName,
                         ::testing::Values(LogNameCase{ "/jobs/water.com", "/jobs/water.log" },
                                           LogNameCase{ "/jobs/water.kjf", "/jobs/water.log" },
                                           LogNameCase{ "/jobs/water", "/jobs/water.log" },
                                           LogNameCase{ "/jobs.dir/water", "/jobs.log/water" },
                                           LogNameCase{ "/jobs/w.c", "/jobs/w.log" }));

TEST(DuvarJob, WithoutAnEngineStartFailsAndAnUnwaitedJobGoes)
{
    testsupport::ScopedMessageCapture messages;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("a.com"));
    QFile(input).open(QIODevice::WriteOnly);
    // Nothing in the test deletes this job, so after the failed start it has to arrange its own
    // deletion; the QPointer turns null once that has happened.
    QPointer<CDuvarJob> job = new CDuvarJob(input, QString(), false, true, nullptr, QStringLiteral("a"));
    EXPECT_FALSE(job->Start());
    EXPECT_TRUE(messages.Contains(QStringLiteral("Can't execute Korvane")));
    // No event loop runs here, and deferred deletions wait for one unless they are sent by their
    // type as here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(job.isNull());
}

TEST(DuvarJob, KillEndsTheJobOnceWithCodeTwo)
{
    CDuvarJob job(QStringLiteral("/x/a.com"), QString(), true, true, nullptr, QStringLiteral("a"));
    QSignalSpy done(&job, &CDuvarJob::Done);
    // The second call must not emit Done again, since a receiver would then handle the same end
    // twice. The signal's second argument carries the code.
    job.Kill();
    job.Kill();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.front().at(1).toInt(), CDuvarJob::Killed);
}

TEST(DuvarJob, ForgetsItsMoleculeWhenItIsDestroyed)
{
    auto* molecule = new QObject();
    CDuvarJob job(QStringLiteral("/x/a.com"), QString(), true, true, molecule, QStringLiteral("a"));
    EXPECT_EQ(job.Molecule(), molecule);
    // The job holds the molecule without owning it. When the molecule goes first, the job must
    // answer null and not a dangling pointer.
    delete molecule;
    EXPECT_EQ(job.Molecule(), nullptr);
}

} // namespace
