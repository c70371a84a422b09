// The cube utility jobs on a stand-in utility: the command and the fed points,
// the cube chain handed back with beta orbitals renumbered, failures and
// their boxes, the series and its receivers, and the cube arithmetic answers.

#include "main/jobs/voxmakejob.h"
#include "main/jobs/voxmakeseriesjob.h"
#include "main/jobs/voxmixjob.h"

#include "../childstub.h"
#include "../commandfixture.h"
#include "../jobrunfixture.h"
#include "dialogs/setup/jobdialog.h"
#include "graphics/surfaces/cube.h"
#include "io/cubes/cubefile.h"
#include "jobmemory.h"
#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/jobinputguard.h"
#include "utils/widgets/statuswindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

namespace {

using testsupport::ScopedModalAnswers;

// Takes over every cube handed to it.
class CubeReceiver : public QObject
{
    Q_OBJECT

public:
    // Cubes kept here belong to this object, so a test that checks a delivered cube or its
    // temporary file must do so while the receiver is alive. A receiver destroyed before any
    // delivery has nothing to free.
    ~CubeReceiver() override
    {
        for (CCube* cube : cubes)
            CCube::DeleteChain(cube);
    }
    std::vector<CCube*> cubes;
    // Counts every delivery, including a null one, so it can exceed the size of cubes.
    int calls = 0;

public slots:
    void AddCubeSlot(CCube* cube)
    {
        ++calls;
        if (cube)
            cubes.push_back(cube);
    }
};

// The cubes of a chain as (file name, orbital number) pairs.
std::vector<std::pair<QString, int>> ChainOf(const CCube* cube)
{
    // A null chain gives an empty list, and a cube without a file gives an empty name, so callers
    // can compare the result without checking for null first.
    std::vector<std::pair<QString, int>> chain;
    for (; cube; cube = cube->next)
        chain.emplace_back(cube->CubeFile() ? cube->CubeFile()->FileName() : QString(), cube->MONumber());
    return chain;
}

class CubeJobTest : public JobRunFixture
{
protected:
    void SetUp() override
    {
        // An ASSERT that fails in the base SetUp only leaves that function, so the check after it
        // is what keeps this one from going on with a half-built fixture.
        JobRunFixture::SetUp();
        if (HasFatalFailure())
            return;
        UseEngineDirectory();
        qunsetenv("VX_TEST_PER_KIND");
        qunsetenv("VX_TEST_OUT");
        qputenv("VX_TEST_CUBE", QFile::encodeName(Fixture(QStringLiteral("orbitals.cube"))));
        // The order of these words fixes the indexes used with Arguments(): 0 memory, 1 kind, 2
        // input, 3 output, 4 points, 5 header. Adding or moving a word here shifts the
        // expectations of the tests that use this command.
        UseCustomCommand(JobKind::Voxmake,
                         Stub() + QStringLiteral(" @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER"));
        ASSERT_TRUE(CheckVoxmakeCommand(true));
        m_input = MakeFile(QStringLiteral("calc/result.fchk"), "checkpoint");
        m_output = m_dir.filePath(QStringLiteral("calc/out.cube"));
    }

    static QString Fixture(const QString& name)
    {
        return testsupport::TestDataPath(QStringLiteral("io/cube/") + name);
    }
    static QString Stub()
    {
        return QStringLiteral("/bin/sh \"%1\"").arg(testsupport::TestDataPath(QStringLiteral("main/stubvoxutility.sh")));
    }
    // The stand-in's arguments (without its directory and memory line).
    QStringList Arguments(const QString& suffix = QString()) const
    {
        QFile file(m_record + suffix);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList arguments;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1Char('<')))
                arguments << line.mid(1, line.size() - 2);
        return arguments;
    }
    QString RecordLine(const QString& prefix) const
    {
        // Returns the rest of the first line that starts with the prefix, or a null string if
        // there is none. With "memdef=" the line "memdef=unset" gives "unset".
        QFile file(m_record);
        file.open(QIODevice::ReadOnly);
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        return QString();
    }
    QByteArray Fed() const
    {
        QFile file(m_record + QStringLiteral(".in"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Starts a job whose Done lands in received; true once Done came.
    template <typename Job>
    bool RunUntilDone(Job* job, std::vector<CCube*>& received, int& calls)
    {
        // Connected before Start, because a job may emit Done from within Start, as an empty
        // series does. The lambda holds references to the caller's locals, so these must outlive
        // the job's last signal. A null cube is stored as well, which lets tests tell "Done
        // without a cube" from "no Done". The caller owns the cubes it receives and has to delete
        // their chains.
        QObject::connect(job, &Job::Done, [&received, &calls](CCube* cube) {
            ++calls;
            received.push_back(cube);
        });
        // A job that refuses to start may never emit Done, so waiting for it would be pointless.
        if (!job->Start())
            return false;
        return WaitUntil([&calls] { return calls > 0; });
    }

    // An engine directory with the named stand-ins, the ".bat" ones being the
    // recording utility.
    QString EngineWith(const QStringList& names)
    {
        const QString engine = Dir(QStringLiteral("engine"));
        QFile stub(testsupport::TestDataPath(QStringLiteral("main/stubvoxutility.sh")));
        stub.open(QIODevice::ReadOnly);
        const QByteArray script = stub.readAll();
        for (const QString& name : names) {
            const QString path = Install(engine, name);
            // Only the ".bat" files get the recording script, since in script mode they are what
            // runs, and the ".exe" path is merely passed to them as an argument. Rewriting the
            // installed file in place keeps the permissions it already has.
            if (name.endsWith(QLatin1String(".bat"))) {
                QFile file(path);
                file.open(QIODevice::WriteOnly | QIODevice::Truncate);
                file.write(script);
            }
        }
        return engine;
    }

    QString m_input;
    QString m_output;
};

TEST_F(CubeJobTest, ACubeOfTwoOrbitalsComesBackAsAChainAndTheCommandHoldsTheValues)
{
    SetJobMemory(JobKind::Voxmake, 0, 4);
    std::vector<CCube*> received;
    int calls = 0;
    // The last three arguments but one decide much in these tests: -1 is an unknown basis count,
    // false means the job is not waited for and reports through Done, and true asks for the
    // header, which reaches the command as "h".
    auto* job = new CVoxmakeJob(m_input, m_output, QFileInfo(m_input).absolutePath(), QStringLiteral("mo=5"), 40,
                                -1, false, true, QString());
    ASSERT_TRUE(RunUntilDone(job, received, calls));
    // Two orbitals still make one Done: the signal brings the head of the chain, and the second
    // cube hangs on its next pointer. Both name the same file.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(ChainOf(received[0]), (std::vector<std::pair<QString, int>>{ { m_output, 5 }, { m_output, 6 } }));
    EXPECT_TRUE(received[0]->CubeFile()->IsTemporary());
    CCube::DeleteChain(received[0]);
    EXPECT_EQ(Arguments(), QStringList({ QStringLiteral("0"), QStringLiteral("mo=5"), m_input, m_output,
                                         QStringLiteral("40"), QStringLiteral("h") }));
    EXPECT_TRUE(Fed().isEmpty());
    EXPECT_TRUE(Logged().contains(QStringLiteral("Executing Korvane Voxmake =>")));
    EXPECT_TRUE(Logged().contains(QStringLiteral("Voxmake Job Completed (PID = ")));
}

TEST_F(CubeJobTest, FileNamesHoldingVariablesReachTheUtilityAsTheyAre)
{
    SetJobMemory(JobKind::Voxmake, 0, 4);
    // Each name holds variables that are filled after its own.
    const QString input = MakeFile(QStringLiteral("calc/x@OUTFILE@NPTS.fchk"), "checkpoint");
    const QString output = m_dir.filePath(QStringLiteral("calc/o@HEADER.cube"));
    std::vector<CCube*> received;
    int calls = 0;
    auto* job = new CVoxmakeJob(input, output, QFileInfo(input).absolutePath(), QStringLiteral("mo=5"), 40, -1,
                                false, true, QString());
    ASSERT_TRUE(RunUntilDone(job, received, calls));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(ChainOf(received[0]), (std::vector<std::pair<QString, int>>{ { output, 5 }, { output, 6 } }));
    CCube::DeleteChain(received[0]);
    EXPECT_EQ(Arguments(), QStringList({ QStringLiteral("0"), QStringLiteral("mo=5"), input, output,
                                         QStringLiteral("40"), QStringLiteral("h") }));
}

TEST_F(CubeJobTest, MemoryGoesToTheChildAndAJobWithoutItRemovesTheProgramsValue)
{
    // Cleared first so that a value seen by the child can only come from the job and not from the
    // shell that started the tests.
    qunsetenv("DUVAR_MEMDEF");
    SetJobMemory(JobKind::Voxmake, 400, 4); // megabytes
    // With the wait flag true, Start returns after the run has ended. That is why the job can live
    // on the stack and its record be read on the next line without waiting.
    CVoxmakeJob first(m_input, m_output, QString(), QStringLiteral("mo=5"), 40, -1, true, false,
                      QString());
    QObject::connect(&first, &CVoxmakeJob::Done, &CCube::DeleteChain);
    ASSERT_TRUE(first.Start());
    // 400 MB are 50 million words of 8 bytes.
    EXPECT_EQ(Arguments().value(0), QStringLiteral("50000000"));
    EXPECT_EQ(RecordLine(QStringLiteral("memdef=")), QStringLiteral("50000000"));
    // The header flag is false in this job, which the command shows as "n" instead of "h".
    EXPECT_EQ(Arguments().value(5), QStringLiteral("n"));

    SetJobMemory(JobKind::Voxmake, 0, 4);
    CVoxmakeJob second(m_input, m_output, QString(), QStringLiteral("mo=5"), 40, -1, true, false,
                       QString());
    QObject::connect(&second, &CVoxmakeJob::Done, &CCube::DeleteChain);
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(Arguments().value(0), QStringLiteral("0"));
    EXPECT_EQ(RecordLine(QStringLiteral("memdef=")), QStringLiteral("unset"));
}

struct BetaCase
{
    // Written into the cube's second title line, the text from which the job tells beta orbitals
    // from alpha ones.
    const char* label;
    // The number of basis functions handed to the job; -1 stands for unknown.
    int basisCount;
    // The number expected on the first cube of the chain; the second one is always one higher.
    int expectedFirst;
};

class BetaOrbitalTest : public CubeJobTest, public ::testing::WithParamInterface<BetaCase>
{
};

// Beta orbitals follow the alpha ones: a beta cube's listed numbers move up
// by the basis count unless that is unknown or the numbers lie above it.
TEST_P(BetaOrbitalTest, ListedNumbersMoveOnlyForBetaOrbitalsOfAKnownBasis)
{
    QFile source(Fixture(QStringLiteral("orbitals.cube")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = source.readAll().split('\n');
    // Index 1 is the second title line. Index 9 is the orbital list, a count of 2 followed by the
    // numbers 7 and 8. It sits there because two title lines, four grid lines and three atom lines
    // come before it, so a fixture with another number of atoms would need another index.
    lines[1] = GetParam().label;
    lines[9] = "    2    7    8";
    const QString cube = MakeFile(QStringLiteral("beta.cube"), lines.join('\n'));
    qputenv("VX_TEST_CUBE", QFile::encodeName(cube));
    std::vector<CCube*> received;
    int calls = 0;
    auto* job = new CVoxmakeJob(m_input, m_output, QString(), QStringLiteral("mo=7"), 40,
                                GetParam().basisCount, false, true, QString());
    ASSERT_TRUE(RunUntilDone(job, received, calls));
    ASSERT_EQ(received.size(), 1u);
    const int first = GetParam().expectedFirst;
    EXPECT_EQ(ChainOf(received[0]),
              (std::vector<std::pair<QString, int>>{ { m_output, first }, { m_output, first + 1 } }));
    CCube::DeleteChain(received[0]);
}

// Every file lists 7 first. With a basis of 120 it becomes 7 + 120 = 127. With a basis of 7 it
// becomes 14, because 7 is not above 7, while with a basis of 6 the number already lies above it
// and stays 7. The second case also pins that the label is matched without regard to case, and the
// last that an alpha label leaves the number alone whatever the basis.
INSTANTIATE_TEST_SUITE_P(Labels, BetaOrbitalTest,
                         ::testing::Values(BetaCase { "Beta MO coefficients", 120, 127 },
                                           BetaCase { "BETA MO coefficients", 7, 14 },
                                           BetaCase { "Beta MO coefficients", -1, 7 },
                                           BetaCase { "Beta MO coefficients", 6, 7 },
                                           BetaCase { "Alpha MO coefficients", 120, 7 }));

TEST_F(CubeJobTest, PointsAreFedWithATerminatingNulAndTheWaitedJobEmitsNothing)
{
    const QString points = MakeFile(QStringLiteral("calc/points.txt"), "0.0 0.0 0.0\n1.0 2.0 3.0\n");
    // This job is waited for, so its result is read from ExitCode once Start returns. The counter
    // is there to show that Done stays silent.
    int calls = 0;
    CVoxmakeJob job(m_input, m_output, QString(), QStringLiteral("esp"), CVoxmakeJob::PointsMode, -1, true, true,
                    points);
    QObject::connect(&job, &CVoxmakeJob::Done, [&calls](CCube*) { ++calls; });
    ASSERT_TRUE(job.Start());
    EXPECT_EQ(job.ExitCode(), 0);
    // The length is given because the expected bytes end in a NUL: two lines of 12 characters make
    // 24, and the terminator is added as a separate character, since a plain literal would stop
    // before it.
    EXPECT_EQ(Fed(), QByteArray("0.0 0.0 0.0\n1.0 2.0 3.0\n", 24) + '\0');
    // PointsMode travels in the place of the point count and shows up as "-5". Six arguments in
    // all mean the points file is not named on a custom command; its contents go through standard
    // input instead.
    EXPECT_EQ(Arguments().value(4), QStringLiteral("-5"));
    EXPECT_EQ(Arguments().size(), 6);
    EXPECT_EQ(calls, 0);
}

TEST_F(CubeJobTest, ScriptModePassesThePointsFileAsTheLastWordAndFeedsNothing)
{
    // Both files are needed: the script that is run and the program whose path it receives as its
    // first word. The command checked in SetUp was the custom one, so it is checked again after
    // the mode has changed.
    const QString engine = EngineWith({ QStringLiteral("voxmake.exe"), QStringLiteral("vx_voxmake.bat") });
    SetExecutionMode(JobKind::Voxmake, 1);
    ASSERT_TRUE(CheckVoxmakeCommand(true));
    // The blank in the name shows that the path arrives as one word and is not split on its way
    // through the script.
    const QString points = MakeFile(QStringLiteral("calc/my points.txt"), "0 0 0\n");
    CVoxmakeJob job(m_input, m_output, QString(), QStringLiteral("esp"), CVoxmakeJob::PointsMode, -1, true, true,
                    points);
    ASSERT_TRUE(job.Start());
    EXPECT_EQ(Arguments(), QStringList({ engine + QStringLiteral("/voxmake.exe"), QStringLiteral("0"),
                                         QStringLiteral("esp"), m_input, m_output, QStringLiteral("-5"),
                                         QStringLiteral("h"), points }));
    EXPECT_TRUE(Fed().isEmpty());
}

struct FailedRunCase
{
    const char* kind;
    const char* caption;
    const char* text;
};

class FailedRunTest : public CubeJobTest, public ::testing::WithParamInterface<FailedRunCase>
{
};

TEST_P(FailedRunTest, AFailedRunIsReportedOnceAndDoneBringsNoCube)
{
    // Has to exist before the job starts: it answers the message boxes and records them, where a
    // real box would hold up the test.
    ScopedModalAnswers answers;
    std::vector<CCube*> received;
    int calls = 0;
    auto* job = new CVoxmakeJob(m_input, m_output, QString(), QString::fromLatin1(GetParam().kind), 40, -1,
                                false, true, QString());
    ASSERT_TRUE(RunUntilDone(job, received, calls));
    // Exactly one Done with a null cube. A requester therefore learns of the end of a failed run
    // as well and need not wait forever.
    EXPECT_EQ(received, std::vector<CCube*>({ nullptr }));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QString::fromLatin1(GetParam().caption));
    EXPECT_EQ(answers.Asked()[0].text, QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FailedRunTest,
    ::testing::Values(FailedRunCase { "fail", "Voxmake Job",
                                      "The Cube Generator Failed.\nCheck the Job Log Window for further information!" },
                      FailedRunCase { "bad", "Reading Cube File", "Failed reading cube file" }));

TEST_F(CubeJobTest, StartChecksReportTheirCauseAndRunNothing)
{
    // One recorder serves all three starts, so the expected number of boxes grows from 0 to 1 to
    // 2. The empty kind is only logged, while a missing input and an output in a directory that
    // does not exist each bring a box as well.
    ScopedModalAnswers answers;
    auto* emptyKind = new CVoxmakeJob(m_input, m_output, QString(), QString(), 40, -1, false, true, QString());
    EXPECT_FALSE(emptyKind->Start());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Bad voxmake input:  m_kind")));
    EXPECT_TRUE(answers.Asked().empty());

    const QString missing = m_dir.filePath(QStringLiteral("none.fchk"));
    auto* noInput = new CVoxmakeJob(missing, m_output, QString(), QStringLiteral("mo=1"), 40, -1, false, true,
                                    QString());
    EXPECT_FALSE(noInput->Start());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Bad Voxmake input:  input file does not exist")));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Voxmake Job"));
    EXPECT_EQ(answers.Asked()[0].text, missing + QStringLiteral(" does not exist"));

    const QString nowhere = m_dir.filePath(QStringLiteral("no/dir/out.cube"));
    auto* noDirectory = new CVoxmakeJob(m_input, nowhere, QString(), QStringLiteral("mo=1"), 40, -1, false, true,
                                        QString());
    EXPECT_FALSE(noDirectory->Start());
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[1].text, QStringLiteral("Cannot create ") + nowhere);
    EXPECT_FALSE(QFileInfo::exists(m_record));
}

// A series of one single-orbital cube per run, runs told apart by their kind.
class SeriesTest : public CubeJobTest
{
protected:
    void SetUp() override
    {
        // The base SetUp clears the per-kind variable and points the cube at the two-orbital
        // fixture, so both have to be set after it. With the per-kind variable set, each run
        // records under its own suffix, such as ".c" for kind "c", and later runs do not overwrite
        // earlier ones.
        CubeJobTest::SetUp();
        qputenv("VX_TEST_CUBE", QFile::encodeName(Fixture(QStringLiteral("density.cube"))));
        qputenv("VX_TEST_PER_KIND", "1");
    }

    CVoxmakeSeriesJob* Series(const std::vector<QString>& kinds, const std::vector<QObject*>& receivers = {})
    {
        // The per-run lists all get the length of kinds; only the receivers may be fewer. The
        // closing -1 and false mean an unknown basis count and a series that is not waited for, so
        // its end comes through Done.
        const int count = int(kinds.size());
        std::vector<QString> outputs;
        for (int i = 0; i < count; ++i)
            outputs.push_back(Output(i));
        return new CVoxmakeSeriesJob(count, receivers, std::vector<QString>(std::size_t(count), m_input), outputs,
                                     kinds, std::vector<QString>(std::size_t(count)),
                                     std::vector<int>(std::size_t(count), 40),
                                     std::vector<QString>(std::size_t(count)),
                                     std::vector<bool>(std::size_t(count), true), -1, false);
    }
    QString Output(int i) const { return m_dir.filePath(QStringLiteral("calc/out%1.cube").arg(i)); }
};

TEST_F(SeriesTest, ARunThatFailsIsReportedAndTheOthersStillBringTheirCubes)
{
    ScopedModalAnswers answers;
    std::vector<CCube*> received;
    int calls = 0;
    ASSERT_TRUE(RunUntilDone(Series({ QStringLiteral("a"), QStringLiteral("fail"), QStringLiteral("c") }), received,
                             calls));
    ASSERT_EQ(received.size(), 1u);
    // Runs 0 and 2 are linked directly, with no empty place for the failed run 1. The orbital
    // number is 0 because the density cube lists no orbitals.
    EXPECT_EQ(ChainOf(received[0]), (std::vector<std::pair<QString, int>>{ { Output(0), 0 }, { Output(2), 0 } }));
    CCube::DeleteChain(received[0]);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Voxmake Job"));
    EXPECT_EQ(answers.Asked()[0].text,
              QStringLiteral("The Cube Generator Failed.\nCheck the Job Log Window for further information!"));
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Voxmake Series Job Completed")));
}

TEST_F(SeriesTest, ARunThatCannotStartEndsTheSeriesWithTheCubesSoFar)
{
    ScopedModalAnswers answers;
    std::vector<CCube*> received;
    int calls = 0;
    ASSERT_TRUE(
        RunUntilDone(Series({ QStringLiteral("a"), QString(), QStringLiteral("c") }), received, calls));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(ChainOf(received[0]), (std::vector<std::pair<QString, int>>{ { Output(0), 0 } }));
    CCube::DeleteChain(received[0]);
    // The empty kind is only logged by the job itself, so the single box is the one of the series.
    // Runs are counted from 0: "job 1" is the second.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Voxmake Series Job Termination"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Voxmake job 1 failed"));
    EXPECT_TRUE(Logged().contains(QStringLiteral("Voxmake series job terminated:  Voxmake job 1 failed")));
    // The third run would have left a record ending in ".c"; without one it was never launched.
    EXPECT_FALSE(QFileInfo::exists(m_record + QStringLiteral(".c")));
}

TEST_F(SeriesTest, AnEmptySeriesIsDoneAtOnce)
{
    std::vector<CCube*> received;
    int calls = 0;
    // Connected by hand and checked right after Start with no waiting, because the point is that
    // Done comes before Start returns.
    auto* series = Series({});
    QObject::connect(series, &CVoxmakeSeriesJob::Done, [&](CCube* cube) {
        ++calls;
        received.push_back(cube);
    });
    EXPECT_TRUE(series->Start());
    EXPECT_EQ(received, std::vector<CCube*>({ nullptr }));
}

TEST_F(SeriesTest, WithReceiversEachCubeGoesToItsOwnAndDoneBringsNone)
{
    CubeReceiver first;
    CubeReceiver second;
    std::vector<CCube*> received;
    int calls = 0;
    ASSERT_TRUE(RunUntilDone(Series({ QStringLiteral("a"), QStringLiteral("b") }, { &first, &second }), received,
                             calls));
    // The cubes have been handed to the receivers, which now own them. Passing them through Done
    // too would give them a second owner, so it brings null.
    EXPECT_EQ(received, std::vector<CCube*>({ nullptr }));
    ASSERT_EQ(first.cubes.size(), 1u);
    ASSERT_EQ(second.cubes.size(), 1u);
    EXPECT_EQ(ChainOf(first.cubes[0]), (std::vector<std::pair<QString, int>>{ { Output(0), 0 } }));
    EXPECT_EQ(ChainOf(second.cubes[0]), (std::vector<std::pair<QString, int>>{ { Output(1), 0 } }));
}

TEST_F(SeriesTest, ACubeWhoseReceiverIsMissingIsNotKeptAlive)
{
    CubeReceiver first;
    std::vector<CCube*> received;
    int calls = 0;
    // The receivers list is shorter than the series: run 1 has none.
    ASSERT_TRUE(RunUntilDone(Series({ QStringLiteral("a"), QStringLiteral("b") }, { &first }), received, calls));
    EXPECT_EQ(received, std::vector<CCube*>({ nullptr }));
    ASSERT_EQ(first.cubes.size(), 1u);
    EXPECT_EQ(ChainOf(first.cubes[0]), (std::vector<std::pair<QString, int>>{ { Output(0), 0 } }));
    // Run 1's cube had no owner: it is gone, and its temporary file with it.
    EXPECT_TRUE(QFileInfo::exists(Output(0)));
    // The file of run 0 is still there only because first holds its cube; it would be gone once
    // that receiver is destroyed.
    EXPECT_FALSE(QFileInfo::exists(Output(1)));
}

// The requester that was to take the cube has gone during the run (a molecule
// closed meanwhile): the cube is not left without an owner, and its temporary
// file goes with it.
enum class Requester { Single, Mix, Series };

class GoneRequesterTest : public SeriesTest, public ::testing::WithParamInterface<Requester>
{
};

TEST_P(GoneRequesterTest, ACubeNobodyWaitsForAnyLongerIsNotKeptAlive)
{
    const QString mixInput = MakeFile(QStringLiteral("cubes/a.cube"), "x");
    // Kept as a plain QObject so that one connect and one start below serve three different job
    // classes.
    QObject* job = nullptr;
    QString output = Output(0);
    switch (GetParam()) {
    case Requester::Single:
        job = new CVoxmakeJob(m_input, output, QString(), QStringLiteral("a"), 40, -1, false, true, QString());
        break;
    case Requester::Mix:
        UseCustomCommand(JobKind::VoxMix, Stub() + QStringLiteral("\n@KIND\n@INFILE1\ny\n@OUTFILE\ny\n@SCALE\n"));
        ASSERT_TRUE(CheckVoxMixCommand(true));
        output = m_dir.filePath(QStringLiteral("cubes/mix.cub"));
        qputenv("VX_TEST_OUT", QFile::encodeName(output));
        job = new CVoxMixJob(mixInput, QString(), output, QString(), CVoxMixJob::Scale, 2.0, false);
        break;
    case Requester::Series:
        job = Series({ QStringLiteral("a"), QStringLiteral("b") });
        break;
    }
    auto* requester = new CubeReceiver;
    // The signal is connected by name because a QObject pointer does not offer Done as a member. A
    // name that does not match is only found at run time, hence the assertion.
    ASSERT_TRUE(QObject::connect(job, SIGNAL(Done(CCube*)), requester, SLOT(AddCubeSlot(CCube*))));
    ASSERT_TRUE(dynamic_cast<CJob*>(job)->Start());
    // Deleted straight after Start, before the event loop has run again to deliver the result. Qt
    // drops the connection along with the receiver, so Done finds nobody to take the cube.
    delete requester;
    ASSERT_TRUE(WaitUntil([] { return Logged().contains(QStringLiteral(" Completed")); }));
    // The log line alone is not enough: the job also has to leave the Job Manager's list. Objects
    // handed to deleteLater may still be pending then, so their deletion is forced before the
    // files are looked for.
    ASSERT_TRUE(WaitUntil([this] { return m_list && m_list->count() == 0; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFileInfo::exists(output));
    if (GetParam() == Requester::Series) {
        EXPECT_FALSE(QFileInfo::exists(Output(1)));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GoneRequesterTest,
                         ::testing::Values(Requester::Single, Requester::Mix, Requester::Series));

struct MixCase
{
    // 0 subtracts, 1 adds, 2 scales and 3 squares, as the expected answers show.
    int operation;
    // Whether a second input file is given; scaling and squaring take only one.
    bool second;
    double factor;
    bool longOutput;
    const char* answers; // <A>, <B> and <OUT> stand for the files
};

class VoxMixTest : public CubeJobTest, public ::testing::WithParamInterface<MixCase>
{
};

TEST_P(VoxMixTest, TheAnswersNameTheOperationAndTheFilesWhole)
{
    // The template asks for everything, and the job leaves out what an operation has no use for.
    // For a scale by 0.5 the @INFILE2 line goes together with the "y" after it; for add and
    // subtract the @SCALE line goes; for a square both do.
    UseCustomCommand(JobKind::VoxMix, Stub() + QStringLiteral("\n@KIND\n@INFILE1\ny\n@INFILE2\ny\n@OUTFILE\ny\n@SCALE\n"));
    ASSERT_TRUE(CheckVoxMixCommand(true));
    const QString a = MakeFile(QStringLiteral("cubes/a b.cube"), "x");
    const QString b = GetParam().second ? MakeFile(QStringLiteral("cubes/b.cube"), "x") : QString();
    // A long name: more than 600 characters in all.
    const QString longName = QString(200, QLatin1Char('d')) + QLatin1Char('/') + QString(200, QLatin1Char('e'))
        + QLatin1Char('/') + QString(200, QLatin1Char('o')) + QStringLiteral(".cub");
    const QString name = GetParam().longOutput ? longName : QStringLiteral("mix.cub");
    const QString out = m_dir.filePath(QStringLiteral("cubes/") + name);
    // The long name consists of nested directories, each part short enough for a file system to
    // accept. They have to exist beforehand, because a job does not create the directory of its
    // output.
    QDir().mkpath(QFileInfo(out).absolutePath());
    qputenv("VX_TEST_OUT", QFile::encodeName(out));
    std::vector<CCube*> received;
    int calls = 0;
    auto* job = new CVoxMixJob(a, b, out, QFileInfo(a).absolutePath(), GetParam().operation, GetParam().factor,
                               false);
    ASSERT_TRUE(RunUntilDone(job, received, calls));
    QString expected = QString::fromLatin1(GetParam().answers);
    expected.replace(QStringLiteral("<OUT>"), out).replace(QStringLiteral("<A>"), a).replace(QStringLiteral("<B>"), b);
    // The answers end in a NUL, like the fed points. The names stand in them without quotes, even
    // the one with a blank.
    EXPECT_EQ(Fed(), QFile::encodeName(expected) + '\0');
    EXPECT_TRUE(Arguments().isEmpty());
    ASSERT_EQ(received.size(), 1u);
    ASSERT_NE(received[0], nullptr);
    EXPECT_EQ(ChainOf(received[0]).front().first, out);
    CCube::DeleteChain(received[0]);
}

// The factor is written with up to six significant digits: 0.5 stays "0.5" and one third becomes
// "0.333333". The last case repeats the subtraction with the long output name, which must arrive
// uncut.
INSTANTIATE_TEST_SUITE_P(Operations, VoxMixTest,
                         ::testing::Values(MixCase { 0, true, 0.0, false, "subtract\n<A>\ny\n<B>\ny\n<OUT>\ny\n" },
                                           MixCase { 1, true, 0.0, false, "add\n<A>\ny\n<B>\ny\n<OUT>\ny\n" },
                                           MixCase { 2, false, 0.5, false, "scale\n<A>\ny\n<OUT>\ny\n0.5\n" },
                                           MixCase { 2, false, 1.0 / 3.0, false, "scale\n<A>\ny\n<OUT>\ny\n0.333333\n" },
                                           MixCase { 3, false, 0.0, false, "square\n<A>\ny\n<OUT>\ny\n" },
                                           MixCase { 0, true, 0.0, true, "subtract\n<A>\ny\n<B>\ny\n<OUT>\ny\n" }));

TEST_F(CubeJobTest, ScriptSquareGetsTheTemporaryFileTheProgramAndItsFilesOnly)
{
    const QString engine = EngineWith({ QStringLiteral("voxmix.exe"), QStringLiteral("vx_voxmix.bat") });
    SetExecutionMode(JobKind::VoxMix, 1);
    ASSERT_TRUE(CheckVoxMixCommand(true));
    const QString a = MakeFile(QStringLiteral("cubes/a.cube"), "x");
    const QString out = m_dir.filePath(QStringLiteral("cubes/sq.cub"));
    qputenv("VX_TEST_OUT", QFile::encodeName(out));
    qunsetenv("VX_TEST_CUBE");
    CVoxMixJob job(a, QString(), out, QString(), CVoxMixJob::Square, 0.0, true);
    ScopedModalAnswers answers; // the stand-in writes no cube
    ASSERT_TRUE(job.Start());
    const QStringList arguments = Arguments();
    // Five words: temporary file, program, operation, input and output. Neither a second input nor
    // a scale factor is passed, not even as an empty word.
    ASSERT_EQ(arguments.size(), 5);
    EXPECT_TRUE(GApp::IsAppTempDir(QFileInfo(arguments[0]).absolutePath())) << qPrintable(arguments[0]);
    EXPECT_TRUE(QFileInfo(arguments[0]).fileName().startsWith(QLatin1String("voxmix")));
    EXPECT_EQ(arguments.mid(1), QStringList({ engine + QStringLiteral("/voxmix.exe"), QStringLiteral("square"), a, out }));
    EXPECT_TRUE(Fed().isEmpty());
}

// Counts the input that reaches it.
class InputCounter : public QWidget
{
public:
    int keys = 0;

protected:
    // The base class is not called, so the key event stays accepted and does not travel on to the
    // parent widget.
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

TEST(JobInputGuardTest, WhileAJobIsWaitedForOnlyTheJobManagerTakesInput)
{
    InputCounter elsewhere;
    InputCounter* inManager = new InputCounter;
    // Made a child of the Job Manager, and not a window of its own, so that the guard sees it as
    // part of that dialog. The dialog is shared by the whole program, so the test deletes the
    // child itself at the end.
    inManager->setParent(GlobalJobDialog(true), Qt::Widget);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    {
        CJobInputGuard guard;
        QApplication::sendEvent(&elsewhere, &key);
        QApplication::sendEvent(inManager, &key);
        QPaintEvent paint(QRect(0, 0, 1, 1));
        // Painting must not count as input, or windows would stop being redrawn during a wait.
        EXPECT_FALSE(CJobInputGuard::IsUserInput(paint.type()));
    }
    QApplication::sendEvent(&elsewhere, &key);
    // The same key was sent to this widget twice, once under the guard and once after its scope
    // had closed. A count of 1 shows that the first was held back and that the guard lifts its
    // block when destroyed.
    EXPECT_EQ(elsewhere.keys, 1) << "only the key sent after the wait";
    EXPECT_EQ(inManager->keys, 1);
    delete inManager;
}

TEST(JobInputGuardTest, AModalWindowOpenBeforeTheWaitIsHeldButABoxShownMeanwhileIsNot)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    InputCounter requester;
    requester.setWindowModality(Qt::ApplicationModal);
    requester.show();
    // Makes sure the window really is the active modal one before the guard is created, since what
    // was open at that moment is what the guard has to hold back.
    ASSERT_EQ(QApplication::activeModalWidget(), &requester);
    {
        CJobInputGuard guard;
        QApplication::sendEvent(&requester, &key);
        // Created after the guard, as a message box raised by the running job would be. It must
        // take input, or nobody could close it and the wait would not end.
        InputCounter box;
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &box);
        QApplication::sendEvent(&box, &key);
        EXPECT_EQ(box.keys, 1);
    }
    EXPECT_EQ(requester.keys, 0) << "the requester's window took input during the wait";
    requester.hide();
}

TEST(JobInputGuardTest, UnderAModalWindowTheJobManagerShownDuringTheWaitTakesClicks)
{
    InputCounter requester;
    requester.setWindowModality(Qt::ApplicationModal);
    requester.show();
    CJobDialog* manager = GlobalJobDialog(true);
    {
        CJobInputGuard guard;
        // The requester's modal window would normally block the manager, so showing it during a
        // wait has to lift it above that block as well.
        guard.ShowJobManager();
        ASSERT_TRUE(manager->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(manager));
        auto* close = manager->findChild<QPushButton*>(QStringLiteral("close_button"));
        ASSERT_NE(close, nullptr);
        // Through the window system, as a real click comes: a window blocked
        // by a modal one never sees it. The move lets the layout settle first.
        QTest::mouseMove(manager->windowHandle(), close->mapTo(manager, close->rect().center()));
        // The button's centre is mapped to the dialog because the event is sent to the dialog's
        // window and needs that window's coordinates.
        QTest::mouseClick(manager->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          close->mapTo(manager, close->rect().center()));
        EXPECT_FALSE(manager->isVisible()) << "Close was out of reach under the requester's modal window";
        // Shown again after Close has hidden it, so that the checks after the scope can tell
        // whether the end of the wait hides it.
        manager->show();
    }
    // Whatever modality the wait gave the shared dialog has to be undone; otherwise it would go on
    // blocking other windows after the job. The requester is then the active modal window again.
    EXPECT_EQ(manager->windowModality(), Qt::NonModal);
    EXPECT_TRUE(manager->isVisible()) << "the wait's end keeps the Job Manager where the user left it";
    EXPECT_EQ(QApplication::activeModalWidget(), &requester);
    // The dialog outlives the test, so it is hidden here to leave later tests a clean start.
    manager->hide();
    requester.hide();
}

} // namespace

#include "cubejobs_test.moc"
