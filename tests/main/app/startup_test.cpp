/*
 * Follows a run from its command line to its closing. Options are applied while parsing, other
 * items wait in a queue together with the directory they were given in, and the queue is loaded
 * once the main window shows. Further tests cover the refusal of a low screen depth, a second
 * start that hands its files to the running copy, and open commands arriving from outside. Run
 * state, queue and trace switch are shared by the whole process, so the fixture forgets the run
 * around each test, and tests that change the trace switch put it back themselves.
 */
#include "main/app/gapp.h"

#include "isolatedrun.h"
#include "main/app/singleinstance.h"
#include "main/window/appwindow.h"
#include "testsupport.h"
#include "utils/core/trace.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StartUpTest : public IsolatedRunTest
{
protected:
    // Creates an empty file in the test's working directory and returns its full path; the file is
    // closed when the local QFile goes out of scope.
    QString Touch(const QString& name)
    {
        QFile file(m_work.filePath(name));
        file.open(QIODevice::WriteOnly);
        return file.fileName();
    }

    // Loads are observed through the messages they print, so a capture must be active while the
    // files are being loaded.
    static QStringList LoadRequests(const testsupport::ScopedMessageCapture& capture)
    {
        QStringList requests;
        for (const QString& message : capture.Messages())
            // The request lines, not the load's own error texts.
            if (message.startsWith(QStringLiteral("CFileAction::LoadFile("))
                && !message.startsWith(QStringLiteral("CFileAction::LoadFile()")))
                requests.append(message);
        return requests;
    }

    testsupport::ScopedModalAnswers m_answers;
};

TEST_F(StartUpTest, OptionsAreMatchedInAnyCaseAndOtherItemsQueuedWithTheDirectoryOfTheParse)
{
    testsupport::ScopedMessageCapture capture;
    // The first item is the program's own name and is not queued. Of the other four, two are
    // options, one of them unknown, which leaves two files.
    GApp::ParseCommandLine({QStringLiteral("/opt/velorix"), QStringLiteral("-STANDALONE"), QStringLiteral("-x"),
                            QStringLiteral("first.kjf"), QStringLiteral("sub/second")});
    EXPECT_TRUE(GApp::IsStandalone());
    EXPECT_EQ(DebugLevel(), 0);
    EXPECT_TRUE(capture.Contains(QStringLiteral("Unknown command line option: -x")));
    const QList<AppFileItem> queue = GApp::FileQueue();
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(queue.at(0).fileName, QStringLiteral("first.kjf"));
    EXPECT_EQ(queue.at(1).fileName, QStringLiteral("sub/second"));
    // The directory is stored apart from the name, so "sub/second" keeps its relative form in the
    // queue.
    EXPECT_EQ(queue.at(1).directory, QDir::currentPath());
    EXPECT_FALSE(queue.at(1).print);
}

TEST_F(StartUpTest, DebugFileTakesPrefixedLinesAndIsOpenedOnce)
{
    SetVelorixTraceOn(false); // as in a plain run: the option turns the trace on
    {
        // The debug option puts its own handler in place of the current one; this scope brings the
        // former handler back.
        testsupport::ScopedMessageCapture restoresTheHandler;
        GApp::ParseCommandLine(
            {QStringLiteral("velorix"), QStringLiteral("-DebugFile"), QStringLiteral("-debugfile")});
        EXPECT_EQ(DebugLevel(), 1);
        qCDebug(VelorixTrace, "one");
        qWarning("two");
        // The run is forgotten before the file is read back below, while the scope is still open.
        GApp::ForgetRun();
    }
    QFile file(m_work.filePath(QStringLiteral("VXDEBUG.TXT")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The ColorSpec line appears once although the option was given twice. Both prefixes are
    // padded to nine characters, so the texts line up.
    EXPECT_EQ(file.readAll(), QByteArray("Debug:   ColorSpec = 0\nDebug:   one\nWarning: two\n"));
    // The switch belongs to the process, and later tests expect the trace to be on.
    SetVelorixTraceOn(true);
}

// The developer's trace is off in a plain run: its lines do not reach the
// message output, warnings do. "-debug" turns it on and the lines go through
// the debug handler as before.
TEST_F(StartUpTest, TheDevelopersTraceIsOffUnlessTheCommandLineAsksForIt)
{
    SetVelorixTraceOn(false);
    {
        testsupport::ScopedMessageCapture plain;
        GApp::ParseCommandLine({QStringLiteral("velorix"), QStringLiteral("-standalone")});
        qCDebug(VelorixTrace, "Creating CSomething");
        qWarning("a warning the user may act on");
        // The exact list shows both halves of the rule: the trace line is missing and the warning
        // got through.
        EXPECT_EQ(plain.Messages(), QStringList{QStringLiteral("a warning the user may act on")});
    }
    // Ends the first run, so that the second command line is parsed as that of a new one.
    GApp::ForgetRun();
    {
        testsupport::ScopedMessageCapture restoresTheHandler;
        GApp::ParseCommandLine({QStringLiteral("velorix"), QStringLiteral("-DEBUG")});
        EXPECT_TRUE(VelorixTrace().isDebugEnabled());
        GApp::ForgetRun();
    }
    SetVelorixTraceOn(true); // as the test programs run
}

TEST_F(StartUpTest, QueuedFilesLoadAfterTheWindowShowsAgainstTheirOwnDirectory)
{
    // "abc" takes ".kjf" before ".com"; "def" has only ".com"; "ghi" stays.
    Touch(QStringLiteral("abc.kjf"));
    Touch(QStringLiteral("abc.com"));
    Touch(QStringLiteral("def.com"));
    GApp::ParseCommandLine({QStringLiteral("velorix"), QStringLiteral("abc"), QStringLiteral("def"),
                            QStringLiteral("ghi")});
    QTemporaryDir elsewhere;
    // The current directory changes between parsing and loading, so names resolved against it at
    // load time would not find the files.
    QDir::setCurrent(elsewhere.path());
    testsupport::ScopedMessageCapture capture;
    ASSERT_TRUE(RunStartUp(32));
    EXPECT_EQ(GApp::RunState(), GApp::Running);
    // The temporary directory may be reached through a symbolic link, so the requests may carry
    // either the canonical or the absolute form of its path.
    const QString dir = QDir(m_work.path()).canonicalPath();
    const QString work = QDir(m_work.path()).absolutePath();
    const QStringList requests = LoadRequests(capture);
    ASSERT_EQ(requests.size(), 3) << qPrintable(capture.Messages().join(QLatin1Char('\n')));
    EXPECT_TRUE(requests.at(0).contains(work) || requests.at(0).contains(dir)) << qPrintable(requests.at(0));
    for (const QString& base : {work, dir})
        if (requests.at(0).contains(base)) {
            EXPECT_EQ(requests.at(0), QStringLiteral("CFileAction::LoadFile(%1/abc.kjf, 0, 0)").arg(base));
            EXPECT_EQ(requests.at(1), QStringLiteral("CFileAction::LoadFile(%1/def.com, 0, 0)").arg(base));
            // "ghi" matches no file with either ending, yet it is still requested under its plain
            // name.
            EXPECT_EQ(requests.at(2), QStringLiteral("CFileAction::LoadFile(%1/ghi, 0, 0)").arg(base));
        }
    // Messages are kept in the order they arrived, so comparing positions proves that the window
    // was shown before the first load.
    const int shown = capture.Messages().indexOf(QStringLiteral("Showing application window"));
    const int loaded = capture.Messages().indexOf(requests.at(0));
    EXPECT_LT(shown, loaded);
    EXPECT_TRUE(GApp::FileQueue().isEmpty());
    // Loading against another directory must leave the current one where it was.
    EXPECT_EQ(QDir::currentPath(), QDir(elsewhere.path()).absolutePath());
}

struct DepthCase
{
    int depth;
    bool goesOn;
};

class ScreenDepthTest : public StartUpTest, public ::testing::WithParamInterface<DepthCase>
{
};

TEST_P(ScreenDepthTest, BelowSixteenBitsTheStartUpIsRefused)
{
    testsupport::ScopedMessageCapture quiet;
    // A window left by an earlier test would make the last check meaningless, so it is removed
    // before the start-up.
    DestroyGlobalAppWindow();
    EXPECT_EQ(RunStartUp(GetParam().depth), GetParam().goesOn);
    bool toldHighColor = false;
    // The refusal is recognised by the text of the question put to the user, which must appear
    // exactly when the start-up doesn't go on.
    for (const testsupport::AskedQuestion& asked : m_answers.Asked())
        toldHighColor = toldHighColor || asked.text.contains(QStringLiteral("\"High Color\""));
    EXPECT_EQ(toldHighColor, !GetParam().goesOn);
    // A refused start-up ends before the main window is made.
    EXPECT_EQ(ExistingAppWindow() != nullptr, GetParam().goesOn);
}

// The two depths on either side of the limit: 16 passes and 15 is refused.
INSTANTIATE_TEST_SUITE_P(Depths, ScreenDepthTest, ::testing::Values(DepthCase{16, true}, DepthCase{15, false}));

TEST_F(StartUpTest, WhileClosingNothingIsQueuedOrLoaded)
{
    testsupport::ScopedMessageCapture capture;
    ASSERT_TRUE(RunStartUp(32));
    GApp::CleanUp();
    EXPECT_EQ(GApp::RunState(), GApp::Closing);
    // The file really exists, so it is the closing state that keeps it from being loaded, not a
    // missing file.
    GApp::LoadOrQueueFile(Touch(QStringLiteral("late.kjf")), QString(), false);
    EXPECT_TRUE(GApp::FileQueue().isEmpty());
    EXPECT_TRUE(LoadRequests(capture).isEmpty());
}

TEST_F(StartUpTest, ASecondStartHandsItsFilesAndDirectoryToTheRunningCopy)
{
    // With no other copy running nothing is handed over, and false tells the caller to start
    // normally.
    EXPECT_FALSE(SendToRunningInstance(QStringLiteral("ignored")));
    // From here on this process answers as the running copy, so the offer below ends up in its own
    // queue.
    RegisterDdeTopics();
    QTemporaryDir second;
    // The first part is the directory and the rest are files. The text "_;__;_" holds an empty
    // part between two separators, which is skipped, so two files are queued and both get the
    // sender's directory.
    EXPECT_TRUE(OfferToRunningInstance(second.path() + QStringLiteral("_;_one.kjf_;__;_two.kjf")));
    const QList<AppFileItem> queue = GApp::FileQueue();
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(queue.at(0).fileName, QStringLiteral("one.kjf"));
    EXPECT_EQ(queue.at(1).fileName, QStringLiteral("two.kjf"));
    EXPECT_EQ(QDir(queue.at(0).directory).canonicalPath(), QDir(second.path()).canonicalPath());
    EXPECT_EQ(QDir(queue.at(1).directory).canonicalPath(), QDir(second.path()).canonicalPath());
}

TEST_F(StartUpTest, WhileAnotherCopyHoldsTheLockThisOneIsTheSecond)
{
    QLockFile other(InstanceLockFileName());
    // Qt then doesn't treat the lock as stale because of its age, so it holds for the whole test.
    other.setStaleLockTime(0);
    ASSERT_TRUE(other.tryLock(0));
    // Nobody answers here: the second copy still ends.
    EXPECT_TRUE(SendToRunningInstance(QDir::currentPath() + QStringLiteral("_;_a")));
    EXPECT_TRUE(GApp::FileQueue().isEmpty());
}

TEST_F(StartUpTest, TheSystemTopicOpensTheFirstCommandInAnyCase)
{
    const QString first = Touch(QStringLiteral("first.kjf"));
    const QString second = Touch(QStringLiteral("second.kjf"));
    // Of two commands in one message the first is carried out. Blanks around the message and the
    // letter case of "open" don't matter.
    EXPECT_TRUE(DdeSystemTopic(QStringLiteral("  [OPEN(\"%1\")][open(\"%2\")]  ").arg(first, second)));
    // A missing file and, below, a command without its closing bracket are still answered with
    // true, but neither adds to the queue.
    EXPECT_TRUE(DdeSystemTopic(QStringLiteral("[open(\"%1\")]").arg(m_work.filePath(QStringLiteral("missing")))));
    EXPECT_TRUE(DdeSystemTopic(QStringLiteral("[open(\"%1\"").arg(second)));
    const QList<AppFileItem> queue = GApp::FileQueue();
    ASSERT_EQ(queue.size(), 1);
    EXPECT_EQ(queue.at(0).fileName, first);
    // The command gave a full path, so there is no directory to remember.
    EXPECT_TRUE(queue.at(0).directory.isEmpty());
}

TEST(LibraryPaths, TheProgramDirectoryGoesBeforeTheToolkitsOwnPathsOnce)
{
    // "/opt/vx" is already among the toolkit's paths but appears once in the result, moved to the
    // front with its plugins directory behind it.
    EXPECT_EQ(LibraryPathsWith(QStringLiteral("/opt/vx"), {QStringLiteral("/usr/lib/qt5/plugins"),
                                                           QStringLiteral("/opt/vx")}),
              (QStringList{QStringLiteral("/opt/vx"), QStringLiteral("/opt/vx/plugins"),
                           QStringLiteral("/usr/lib/qt5/plugins")}));
    const QStringList before = QCoreApplication::libraryPaths();
    SetLibraryPaths();
    const QStringList once = QCoreApplication::libraryPaths();
    // The paths known before must all remain, wherever they now stand in the list.
    for (const QString& path : before)
        EXPECT_TRUE(once.contains(path)) << qPrintable(path);
    // A second call must not add the program's directories again or change the order.
    SetLibraryPaths();
    EXPECT_EQ(QCoreApplication::libraryPaths(), once);
}

} // namespace
