// The engine's checkpoint-conversion and frequency-reanalysis jobs run on
// stub utilities: where their files go, the command and answers the utility
// receives, and how a run ends.

#include "../commandfixture.h"
#include "dialogs/setup/jobdialog.h"
#include "main/app/gapp.h"
#include "main/jobs/fchkjob.h"
#include "main/jobs/freqjob.h"
#include "main/jobs/job.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/jobinputguard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// Runs CFchkJob and CFreqJob against small shell scripts in place of the engine's utilities. The
// fixture writes an input file, and InstallUtility creates a script that stores its arguments and
// standard input in record files, which Recorded reads back. The third constructor argument
// chooses the mode: with true, Start returns after the run has ended, with false it returns at
// once and Done reports the end. Output names are settled when a job is constructed, so a test can
// compare them without starting anything, and it removes those files itself.
class ConversionJobs : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        m_Record = m_dir.filePath(QStringLiteral("record"));
        m_Input = m_dir.filePath(QStringLiteral("water.fchk"));
        QFile input(m_Input);
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        input.write("checkpoint\n");
    }

    // A utility in an engine directory of the third edition's name that
    // records its arguments and what it reads, then runs more.
    void InstallUtility(const QString& name, const QByteArray& more = QByteArray())
    {
        const QString engine = Dir(QStringLiteral("KV3W"));
        QFile file(engine + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray record = QFile::encodeName(m_Record);
        // The script first reads its input to the end, then stores the arguments, then prints
        // "report". The extra commands come last, so a script that sleeps has already recorded
        // everything.
        file.write("#!/bin/sh\n/bin/cat > '" + record + ".in'\necho \"$@\" > '" + record + ".args'\necho report\n"
                   + more + "\n");
        // Closing writes out the buffered text and must come before the run: Linux refuses to
        // execute a file that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("DUVAR_EXEDIR", QFile::encodeName(engine));
        // The checks have to follow the change of DUVAR_EXEDIR, so that they look in the new
        // engine directory and find the script just written.
        CheckPtxconvCommand(true);
        CheckVibscanCommand(true);
    }

    QByteArray Recorded(const char* what) const
    {
        QFile file(m_Record + QLatin1Char('.') + QLatin1String(what));
        file.open(QIODevice::ReadOnly);
        QByteArray text = file.readAll();
        // The answers may end with the terminator the runner sends.
        if (text.endsWith('\0'))
            text.chop(1);
        return text;
    }

    QString m_Record;
    QString m_Input;
};

TEST_F(ConversionJobs, UsersCheckpointConvertsToANewTemporaryFile)
{
    CFchkJob first(m_Input, m_dir.path(), true);
    // Both jobs exist at once and neither has run, so the names must already differ at
    // construction.
    CFchkJob second(m_Input, m_dir.path(), true);
    EXPECT_TRUE(GApp::IsAppTempDir(QFileInfo(first.OutputFile()).absolutePath()));
    EXPECT_TRUE(first.OutputFile().endsWith(QLatin1String(".fch")));
    EXPECT_NE(first.OutputFile(), second.OutputFile());
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("water.fch"))));
}

TEST_F(ConversionJobs, TemporaryCheckpointConvertsBesideItUnlessThatFileExists)
{
    const QString temp = GApp::AppTempDir();
    const QString checkpoint = temp + QStringLiteral("/quick.chk");
    const QString beside = temp + QStringLiteral("/quick.fch");
    // An empty file is enough, since no conversion is started here. The unnamed QFile closes it at
    // the end of the statement.
    QFile(checkpoint).open(QIODevice::WriteOnly);
    {
        // The block ends the first job before its output name is taken by a foreign file, so the
        // second job meets just that file.
        CFchkJob job(checkpoint, temp, true);
        EXPECT_EQ(job.OutputFile(), beside);
    }
    // Taken: the next conversion goes elsewhere and leaves it as it is.
    QFile taken(beside);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    taken.write("kept");
    taken.close();
    CFchkJob job(checkpoint, temp, true);
    EXPECT_NE(job.OutputFile(), beside);
    // The new name differs from quick.fch but stays in the checkpoint's own directory.
    EXPECT_EQ(QFileInfo(job.OutputFile()).absolutePath(), QFileInfo(temp).absoluteFilePath());
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("kept"));
    // These files are in the application's temporary directory and not in the test's own, so they
    // are removed by hand.
    QFile::remove(beside);
    QFile::remove(checkpoint);
    QFile::remove(job.OutputFile());
}

// Counts the keys that reach it.
class KeyCounter : public QWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

TEST_F(ConversionJobs, WaitedConversionTakesInputOnlyInTheJobManager)
{
    InstallUtility(QStringLiteral("ptxconv"));
    KeyCounter elsewhere;
    auto* inManager = new KeyCounter;
    // The Qt::Widget flag makes the counter a plain child of the Job Manager instead of a window
    // of its own, so its keys count as input to the Job Manager.
    inManager->setParent(GlobalJobDialog(true), Qt::Widget);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    CFchkJob job(m_Input, m_dir.path(), true);
    bool sentWhileWaiting = false;
    // The timer cannot fire before an event loop runs, and the next one is the loop inside Start,
    // so the keys are sent in the middle of the wait.
    QTimer::singleShot(0, [&] {
        sentWhileWaiting = job.IsWaited();
        QApplication::sendEvent(&elsewhere, &key);
        QApplication::sendEvent(inManager, &key);
    });
    ASSERT_TRUE(job.Start());
    EXPECT_TRUE(sentWhileWaiting);
    EXPECT_EQ(elsewhere.keys, 0);
    EXPECT_EQ(inManager->keys, 1);
    // Start has returned, so the same key, held back a moment ago, must now arrive.
    QApplication::sendEvent(&elsewhere, &key);
    EXPECT_EQ(elsewhere.keys, 1) << "input reaches every window again after the conversion";
    delete inManager;
    QFile::remove(job.OutputFile());
}

TEST_F(ConversionJobs, HungWaitedConversionCanBeKilledFromTheJobManager)
{
    InstallUtility(QStringLiteral("ptxconv"), "/bin/sleep 30");
    CJobDialog* manager = GlobalJobDialog(true);
    // Hidden at the outset, so that a visible Job Manager later shows that the wait itself brought
    // it up.
    manager->hide();
    CFchkJob job(m_Input, m_dir.path(), true);
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The poll does nothing until the job is being waited for and the Job Manager has come up,
        // and it acts once.
        if (!job.IsWaited() || clicked || !manager->isVisible())
            return;
        // The user picks the job and presses Kill: real clicks, which reach
        // only the Job Manager meanwhile.
        auto* list = manager->findChild<QListWidget*>(QStringLiteral("list"));
        auto* kill = manager->findChild<QPushButton*>(QStringLiteral("kill_button"));
        ASSERT_TRUE(list && kill);
        // The job is itself the item in the Job Manager's list, so its address selects it.
        list->setCurrentItem(&job);
        // Set before the click, because handling the click may process events and let this timer
        // fire again.
        clicked = true;
        QTest::mouseClick(kill, Qt::LeftButton);
    });
    poll.start(100);
    // Without a way to the Job Manager the test must still end.
    QTimer::singleShot(4 * CJobInputGuard::JobManagerDelay, &poll, [&] { job.Kill(); });
    ASSERT_TRUE(job.Start());
    EXPECT_TRUE(clicked) << "the Job Manager never came up while the conversion hung";
    EXPECT_NE(job.ExitCode(), 0);
    manager->hide();
    QFile::remove(job.OutputFile());
}

struct EditionCase
{
    const char* name;
    const char* custom; // empty: the built-in template
    // In these strings %1 is the input file and %2 the output file.
    const char* arguments;
};

class ConversionEdition : public ConversionJobs, public ::testing::WithParamInterface<EditionCase>
{
};

TEST_P(ConversionEdition, ExchangesTheFormatOptionOnlyInTheBuiltInTemplate)
{
    InstallUtility(QStringLiteral("ptxconv"));
    if (*GetParam().custom)
        UseCustomCommand(JobKind::PtxConv, QString::fromLatin1(GetParam().custom));
    CFchkJob job(m_Input, m_dir.path(), true);
    ASSERT_TRUE(job.Start());
    EXPECT_EQ(job.ExitCode(), 0);
    // The two-argument form of arg replaces both places in one pass, so a percent sign in the
    // first path is not taken for a placeholder.
    const QString expected = QString::fromLatin1(GetParam().arguments).arg(m_Input, job.OutputFile());
    EXPECT_EQ(QString::fromUtf8(Recorded("args")).trimmed(), expected);
    QFile::remove(job.OutputFile());
}

// For this engine directory the built-in template yields /C, while the /3 of the custom template
// must arrive exactly as written.
INSTANTIATE_TEST_SUITE_P(
    Templates, ConversionEdition,
    ::testing::Values(EditionCase{ "builtIn", "", "/C %1 %2" },
                      EditionCase{ "custom", "@PTXCONV /3 @INFILE @OUTFILE", "/3 %1 %2" }),
    [](const ::testing::TestParamInfo<EditionCase>& info) { return std::string(info.param.name); });

struct AnswerCase
{
    const char* name;
    QStringList isotopes;
    bool select;
    QString selection;
    const char* arguments; // %1 the input file
    QByteArray answers;
};

class ReanalysisAnswers : public ConversionJobs, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(ReanalysisAnswers, ReachTheUtilityWhole)
{
    InstallUtility(QStringLiteral("vibscan"));
    CFreqJob job(m_Input, m_dir.path(), true);
    // The options are set between construction and Start, since the answers have to be complete
    // when the utility runs.
    job.isotopeLines = GetParam().isotopes;
    job.selectModesFlag = GetParam().select;
    job.selectionText = GetParam().selection;
    ASSERT_TRUE(job.Start());
    EXPECT_EQ(job.ExitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(Recorded("args")).trimmed(), QString::fromLatin1(GetParam().arguments).arg(m_Input));
    EXPECT_EQ(Recorded("in"), GetParam().answers);
    QFile report(job.OutputFileName());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The report file holds what the script printed to standard output, and nothing from the
    // answers.
    EXPECT_EQ(report.readAll(), QByteArray("report\n"));
    report.remove();
}

// A single answer of 700 characters, to show that a long line is passed on uncut.
const QString LongSelection = QString(700, QLatin1Char('1'));

// The cases differ from the default in two places. Isotope lines turn the "y" into "n" and follow
// it one per line, an empty entry as an empty line. The selection replaces the empty last line and
// adds -sel, but with the flag off its text is ignored. Names such as @INFILE inside a selection
// stay as typed, although a command template would replace them.
INSTANTIATE_TEST_SUITE_P(
    Options, ReanalysisAnswers,
    ::testing::Values(
        AnswerCase{ "defaults", {}, false, QString(), "%1", "n\n0\n0\n0\ny\nn\n\n" },
        AnswerCase{ "isotopes", { QString(), QStringLiteral("2.014") }, false, QString(), "%1",
                    "n\n0\n0\n0\nn\n\n2.014\nn\n\n" },
        AnswerCase{ "selection", {}, true, QStringLiteral("1,2\n3"), "%1 -sel", "n\n0\n0\n0\ny\nn\n1,2\n3\n" },
        AnswerCase{ "selectionWithoutFlag", {}, false, QStringLiteral("1,2"), "%1", "n\n0\n0\n0\ny\nn\n\n" },
        AnswerCase{ "selectionHoldingFileVariables", {}, true, QStringLiteral("1,@INFILE\n@OUTFILE"), "%1 -sel",
                    "n\n0\n0\n0\ny\nn\n1,@INFILE\n@OUTFILE\n" },
        AnswerCase{ "longAnswer", {}, true, LongSelection, "%1 -sel",
                    "n\n0\n0\n0\ny\nn\n" + LongSelection.toLatin1() + "\n" }),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(ConversionJobs, ScriptGetsTheAnswersInAPrivateArgumentFileAndNothingOnItsInput)
{
    InstallUtility(QStringLiteral("vibscan"));
    // A second script beside the first, with the same record files. It also copies the file named
    // by its first argument, which is how the answers arrive in this mode.
    InstallUtility(QStringLiteral("vx_vibscan.bat"),
                   "/bin/cat \"$1\" > '" + QFile::encodeName(m_Record) + ".answers'");
    SetExecutionMode(JobKind::VibScan, 1);
    // Checked again because InstallUtility ran its checks before the execution mode was changed.
    ASSERT_TRUE(CheckVibscanCommand(true));
    CFreqJob job(m_Input, m_dir.path(), true);
    job.isotopeLines = QStringList({ QString(), QStringLiteral("2.014") });
    ASSERT_TRUE(job.Start());
    EXPECT_EQ(job.ExitCode(), 0);
    // Splitting at blanks works as long as none of the paths holds one; the count of 4 below would
    // catch that.
    const QStringList arguments = QString::fromUtf8(Recorded("args")).trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(arguments.size(), 4);
    const QFileInfo argumentFile(arguments[0]);
    EXPECT_TRUE(GApp::IsAppTempDir(argumentFile.absolutePath())) << qPrintable(arguments[0]);
    EXPECT_TRUE(argumentFile.fileName().startsWith(QLatin1String("vibscan")));
    EXPECT_TRUE(argumentFile.fileName().endsWith(QLatin1String(".inp")));
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(argumentFile.permissions() & others, QFile::Permissions()) << "private to the user";
    const QString utility = Dir(QStringLiteral("KV3W")) + QStringLiteral("/vibscan");
    EXPECT_EQ(arguments.mid(1), QStringList({ utility, m_Input, job.OutputFileName() }));
    // The same text that the "isotopes" case receives on standard input, here delivered through
    // the argument file.
    EXPECT_EQ(Recorded("answers"), QByteArray("n\n0\n0\n0\nn\n\n2.014\nn\n\n"));
    EXPECT_TRUE(Recorded("in").isEmpty());
    QFile::remove(arguments[0]);
    QFile::remove(job.OutputFileName());
}

TEST_F(ConversionJobs, OneInputRunTwiceAtOnceGetsTwoReports)
{
    CFreqJob first(m_Input, m_dir.path(), true);
    CFreqJob second(m_Input, m_dir.path(), true);
    // Both jobs are constructed before either starts, so the second must avoid a name that is
    // taken but not yet filled with a report.
    EXPECT_NE(first.OutputFileName(), second.OutputFileName());
    QFile::remove(first.OutputFileName());
    QFile::remove(second.OutputFileName());
}

TEST_F(ConversionJobs, KilledRunIsDoneWithStatusTwo)
{
    InstallUtility(QStringLiteral("vibscan"), "/bin/sleep 30");
    // Not waited for, so Start returns while the script sleeps. The job is on the heap and watched
    // by a QPointer because it may be deleted once it has ended.
    QPointer<CFreqJob> job = new CFreqJob(m_Input, m_dir.path(), false);
    QSignalSpy done(job.data(), &CFreqJob::Done);
    ASSERT_TRUE(job->Start());
    // Read before the kill, since the job may no longer exist when the file is removed.
    const QString report = job->OutputFileName();
    job->Kill();
    // Polled: an earlier test may leave the application quitting, when no
    // new event loop runs.
    QElapsedTimer clock;
    clock.start();
    // The wait ends after 10 seconds at the latest, well short of the script's 30, so an end seen
    // here comes from the kill.
    while (done.count() == 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    ASSERT_EQ(done.count(), 1);
    // The second argument of Done carries the status, which tells a killed run from one that ended
    // by itself.
    EXPECT_EQ(done.front().at(1).toInt(), int(CFreqJob::Killed));
    QFile::remove(report);
}

TEST_F(ConversionJobs, WaitedRunIsNotDone)
{
    InstallUtility(QStringLiteral("vibscan"));
    CFreqJob job(m_Input, m_dir.path(), true);
    QSignalSpy done(&job, &CFreqJob::Done);
    ASSERT_TRUE(job.Start());
    // Start has returned with the run over. Processing events gives a queued Done the chance to
    // arrive before the count is taken.
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 0);
    QFile::remove(job.OutputFileName());
}

} // namespace
