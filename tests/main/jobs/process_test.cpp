/*
 * Tests a runner that starts a child process, feeds it input, and sends its output to a log window
 * or a file. The fixture owns a log, a runner pointing at that log, and a count of the ends
 * reported. A typical test starts a small stub program with Run, waits until an end is counted,
 * then flushes the log and reads its text. Run returns while the child may still be going, so exit
 * codes and final output can be checked only after the wait. A separate group at the top covers
 * the in-place removal of carriage returns.
 */
#include "main/jobs/process.h"

#include "../childstub.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Removing carriage returns that stand before a line feed, and only those.
struct CarriageReturnCase
{
    const char* text;
    const char* expected;
};

class StripCarriageReturnsTest : public ::testing::TestWithParam<CarriageReturnCase>
{
};

TEST_P(StripCarriageReturnsTest, KeepsEverythingButTheReturnBeforeALineFeed)
{
    // The text is edited in place, so it needs a writable copy. The std::string keeps its old
    // length afterwards, and comparing through c_str() stops at the moved terminator.
    std::string text = GetParam().text;
    StripCarriageReturns(&text[0]);
    EXPECT_STREQ(text.c_str(), GetParam().expected);
}

// "\r\r\n" must become "\r\n": the one return that stood before the line feed goes, and the new
// pair this forms is not stripped again.
INSTANTIATE_TEST_SUITE_P(Texts, StripCarriageReturnsTest,
                         ::testing::Values(CarriageReturnCase{"a\r\nb", "a\nb"}, CarriageReturnCase{"a\rb", "a\rb"},
                                           CarriageReturnCase{"\r\r\n", "\r\n"},
                                           CarriageReturnCase{"x\r\n\r\ny\r", "x\n\ny\r"},
                                           CarriageReturnCase{"", ""}));

TEST(StripCarriageReturns, NoTextIsNoOperation)
{
    StripCarriageReturns(nullptr);
}

// A runner with a log of its own, counting its ends.
class ProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log comes first because the runner is given a bare pointer to it.
        m_log = std::make_unique<CStatusWindow>(nullptr, "log", false, false);
        m_process = std::make_unique<CProcess>(QString(), QString(), nullptr, m_log.get());
        QObject::connect(m_process.get(), &CProcess::runFinished, [this](bool killed) {
            ++m_finished;
            m_killed = killed;
        });
    }

    QString Logged()
    {
        // Output is held back until a flush, and before the first one TextArea() may still be
        // null, so the flush has to come before the text is read.
        m_log->Flush();
        return m_log->TextArea()->toPlainText();
    }

    // Starts the command without waiting for its end, so true means only that the child was
    // started. Tests that need run() to wait call it directly.
    bool Run(const QString& command, const char* input = nullptr, const char* outputFile = nullptr,
             bool hidden = false, int priority = 1)
    {
        m_process->SetCommandLine(command);
        return m_process->run(false, hidden, priority, input, outputFile, false);
    }

    // The count is not reset between runs, so this suits a single completed run per test. A second
    // wait in the same test would return at once.
    bool WaitForEnd() { return WaitUntil([this] { return m_finished > 0; }); }

    // Declared before the runner so that it is destroyed after it, and the runner's pointer to the
    // log stays valid through normal teardown.
    std::unique_ptr<CStatusWindow> m_log;
    std::unique_ptr<CProcess> m_process;
    // A count rather than a flag, so that an end reported twice is noticed.
    int m_finished = 0;
    bool m_killed = false;
};

// What a child writes, as the log shows it, and the exit code it reports.
struct OutputCase
{
    const char* arguments;
    const char* logged;
    int exitCode;
};

// The parameter comes in through WithParamInterface because ProcessTest already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class ProcessOutputTest : public ProcessTest, public ::testing::WithParamInterface<OutputCase>
{
};

TEST_P(ProcessOutputTest, ReachesTheLogAtItsNextFlushWithTheExitCode)
{
    ASSERT_TRUE(Run(StubCommand(QString::fromUtf8(GetParam().arguments))));
    EXPECT_NE(m_process->ProcessId(), 0u);
    // Holds even if the child is already gone, because the runner learns of an end only when it
    // polls, and no poll has run yet.
    EXPECT_EQ(m_process->ExitCode(), -1) << "not ended yet";
    ASSERT_TRUE(WaitForEnd());
    // Has to stand before Logged(), whose flush would create the text area.
    EXPECT_EQ(m_log->TextArea(), nullptr) << "the output waits for the next flush";
    EXPECT_EQ(Logged(), QString::fromUtf8(GetParam().logged));
    EXPECT_EQ(m_process->ExitCode(), GetParam().exitCode);
    EXPECT_FALSE(m_killed);
    EXPECT_FALSE(m_process->IsRunning());
    // Later polls find nothing more to complete.
    m_process->ManualTimer();
    EXPECT_FALSE(m_process->IsRunning());
    EXPECT_EQ(m_finished, 1);
}

// Exit code 3 cannot be mistaken for -1 (not ended), 0 (success) or 1 (killed by the runner). The
// signal case expects 128 + 15 = 143.
INSTANTIATE_TEST_SUITE_P(
    Children, ProcessOutputTest,
    ::testing::Values(OutputCase{"crlf", "a\nb", 3}, OutputCase{"nul", "xy\nz", 0},
                      OutputCase{"both", "out\nerr\n", 0},
                      // Double quotes group words and go; nothing is read by a shell.
                      OutputCase{"args \"two  words\" plain $HOME;echo `x` 'q'", "<two  words>\n<plain>\n<$HOME;echo>\n<`x`>\n<'q'>\n", 0},
                      // A child ended by a signal: 128 plus SIGTERM, never success.
                      OutputCase{"signal", "", 128 + SIGTERM},
                      // A pipeline whose reader stops early ends: its writer
                      // is stopped by the broken pipe as usual.
                      OutputCase{"pipe-head", "x\n", 0}));

TEST_F(ProcessTest, RunRefusesAnEmptyCommandAndASecondChild)
{
    EXPECT_FALSE(Run(QString()));
    EXPECT_EQ(m_process->ProcessId(), 0u);
    EXPECT_EQ(m_process->ExitCode(), -1);
    // A pair of quotes is not an empty string, but once the quotes are dropped no program name
    // remains.
    EXPECT_FALSE(Run(QStringLiteral("\"\"")));
    EXPECT_EQ(m_process->ProcessId(), 0u);
    EXPECT_FALSE(Run(QStringLiteral("/nonexistent/program")));
    EXPECT_EQ(m_process->ProcessId(), 0u);

    ASSERT_TRUE(Run(StubCommand(QStringLiteral("sleep"))));
    const quint32 running = m_process->ProcessId();
    // Run sets the new command line before run() refuses it, so this also shows that changing the
    // command leaves the running child alone.
    EXPECT_FALSE(Run(StubCommand(QStringLiteral("crlf"))));
    EXPECT_EQ(m_process->ProcessId(), running);
    EXPECT_TRUE(m_process->IsRunning());
    m_process->Kill();
    ASSERT_TRUE(WaitForEnd());
    // One end for the one child that started: the refused runs report none.
    EXPECT_EQ(m_finished, 1);
}

TEST_F(ProcessTest, KillEndsTheWholeGroupAndReportsOne)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("grandchild"));
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("sleep-with-child \"%1\"").arg(pidFile))));
    // A new QFileInfo is made at each check because an existing one may keep the size it first
    // saw. Waiting for content, not mere existence, avoids reading the file before the id is in
    // it.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(pidFile).size() > 0; }));
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 grandchild = file.readAll().trimmed().toLongLong();
    ASSERT_GT(grandchild, 0);

    m_process->Kill();
    EXPECT_TRUE(m_process->WasKilled());
    EXPECT_EQ(m_finished, 0) << "the end is found by the next poll";
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(m_killed);
    // A kill through the runner gives 1, unlike a signal from elsewhere, which gives 128 plus its
    // number.
    EXPECT_EQ(m_process->ExitCode(), 1);
    EXPECT_TRUE(WaitUntil([&] { return ProcessHasExited(grandchild); })) << "the script's own child ends too";
}

TEST_F(ProcessTest, KillOnAnEndedChildCompletesWithoutKilling)
{
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("crlf"))));
    const qint64 child = m_process->ProcessId();
    ASSERT_TRUE(WaitUntil([&] { return ProcessHasExited(child); }));
    m_process->Kill();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_FALSE(m_killed);
    EXPECT_FALSE(m_process->WasKilled());
    // The child's own code survives the late Kill(); a real kill would have given 1.
    EXPECT_EQ(m_process->ExitCode(), 3);
}

TEST_F(ProcessTest, InputArrivesWithItsNulAndEndsThere)
{
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("count-input")), "abc"));
    ASSERT_TRUE(WaitForEnd());
    // Three letters and the terminating NUL make 4 bytes.
    EXPECT_EQ(Logged(), QStringLiteral("4\n"));
}

TEST_F(ProcessTest, AChildThatEndsBeforeReadingItsInputHasStillRun)
{
    // More input than a pipe holds: the child is gone before most of it is
    // written.
    const std::string input(1 << 20, 'x');
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("ignore-input")), input.c_str()));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(m_process->ExitCode(), 0);
}

TEST_F(ProcessTest, WaitedRunReturnsOnceTheChildHasEnded)
{
    m_process->SetCommandLine(StubCommand(QStringLiteral("crlf")));
    ASSERT_TRUE(m_process->run(true, false, 1, nullptr, nullptr, false));
    // No WaitForEnd() here: the end must already have been reported by the time run() returns.
    EXPECT_EQ(m_finished, 1);
    EXPECT_FALSE(m_process->IsWaiting());
    EXPECT_EQ(m_process->ExitCode(), 3);
}

TEST_F(ProcessTest, WorkingDirectoryIsTheChildsCurrentDirectory)
{
    QTemporaryDir dir;
    m_process->SetWorkingDirectory(dir.path());
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("pwd"))));
    ASSERT_TRUE(WaitForEnd());
    // Both sides are made canonical because the temporary directory may be reached through a
    // symbolic link, which the child's answer may have resolved.
    EXPECT_EQ(QFileInfo(Logged().trimmed()).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
}

TEST_F(ProcessTest, ACharacterSplitBetweenTwoReadsReachesTheLogWhole)
{
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("utf8"))));
    // Flushes while the child waits between the two halves of the character.
    WaitUntil([this] { return !Logged().isEmpty(); });
    ASSERT_TRUE(WaitForEnd());
    // The last letter is two bytes in UTF-8. Decoding each read by itself would turn both halves
    // into replacement characters.
    QString shown = Logged();
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter)) << qPrintable(shown);
    EXPECT_EQ(shown.remove(QLatin1Char('\n')), QString::fromUtf8("caf\u00e9"));
}

TEST_F(ProcessTest, StandardOutputGoesToTheFileAndErrorsToTheLog)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("report"));
    // The encoded name is a temporary that lives only until this statement ends, so the runner
    // cannot rely on the pointer after run() returns.
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("both")), nullptr, QFile::encodeName(name).constData()));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Logged(), QStringLiteral("err\n"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("out\n"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "made for the user only";
}

TEST_F(ProcessTest, AnExistingOutputFileIsEmptiedFirst)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("report"));
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("a much longer earlier report\n");
    old.close();
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("both")), nullptr, QFile::encodeName(name).constData()));
    ASSERT_TRUE(WaitForEnd());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old report has 29 bytes and the new one 4, so without emptying the file 25 old bytes
    // would follow.
    EXPECT_EQ(file.readAll(), QByteArray("out\n"));
}

TEST_F(ProcessTest, AnOutputFileThatCannotBeOpenedSafelyFailsTheRun)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(target, link));

    EXPECT_FALSE(Run(StubCommand(QStringLiteral("both")), nullptr, QFile::encodeName(link).constData()))
        << "a link is not followed";
    EXPECT_FALSE(Run(StubCommand(QStringLiteral("both")), nullptr, QFile::encodeName(dir.path()).constData()));
    EXPECT_FALSE(
        Run(StubCommand(QStringLiteral("both")), nullptr,
            QFile::encodeName(dir.filePath(QStringLiteral("missing/report"))).constData()));
    EXPECT_EQ(m_process->ProcessId(), 0u) << "no child was started";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The refusal must come before the link's target is emptied or written to.
    EXPECT_EQ(file.readAll(), QByteArray("keep"));

    // Hidden, the file is not used: everything reaches the log.
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("both")), nullptr, QFile::encodeName(link).constData(), true));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Logged(), QStringLiteral("out\nerr\n"));
}

// Priority 0 runs at the lowest priority unless hidden; every other value
// runs as the program itself does.
struct ProcessPriorityCase
{
    bool hidden;
    int priority;
    bool lowest;
};

class ProcessPriorityTest : public ProcessTest, public ::testing::WithParamInterface<ProcessPriorityCase>
{
};

TEST_P(ProcessPriorityTest, ChildRunsAtTheNicenessOfItsPriority)
{
    // getpriority() can return -1 as a genuine niceness, so only errno, cleared beforehand, tells
    // a failure apart.
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    // 19 is the highest niceness and so the lowest priority; otherwise the child should share the
    // niceness of the test program.
    const int expected = GetParam().lowest ? 19 : own;
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("nice")), nullptr, nullptr, GetParam().hidden, GetParam().priority));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Logged(), QStringLiteral("%1\n").arg(expected));
}

INSTANTIATE_TEST_SUITE_P(Priorities, ProcessPriorityTest,
                         ::testing::Values(ProcessPriorityCase{false, 0, true}, ProcessPriorityCase{false, 1, false},
                                           ProcessPriorityCase{false, 2, false}, ProcessPriorityCase{true, 0, false}));

TEST_F(ProcessTest, ARunnerThatGoesLeavesItsChildRunning)
{
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("sleep"))));
    // Taken before the runner is destroyed. The id also names the child's process group, which is
    // what killpg() needs to reach the child's own children.
    const auto child = static_cast<pid_t>(m_process->ProcessId());
    m_process.reset();
    EXPECT_EQ(m_finished, 0);
    EXPECT_FALSE(ProcessHasExited(child));
    // Tidy up the child and its sleep.
    ::killpg(child, SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return ProcessHasExited(child); }));
}

// Writing to a pipe without a reader normally ends the writer with SIGPIPE. The child must outlive
// that here, while the pipe-head case above still needs the signal to stop a pipeline's writer.
TEST_F(ProcessTest, AChildLeftRunningSurvivesWritingToItsClosedOutput)
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    const QString written = dir.filePath(QStringLiteral("written"));
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("write-late \"%1\" \"%2\"").arg(go, written))));
    const auto child = static_cast<pid_t>(m_process->ProcessId());
    m_process.reset();
    // Only now, with nobody reading its output any more, does the child write.
    QFile(go).open(QIODevice::WriteOnly);
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo::exists(written); }, 5000)) << "the write ended the child";
    EXPECT_FALSE(ProcessHasExited(child));
    ::killpg(child, SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return ProcessHasExited(child); }));
}

TEST_F(ProcessTest, ALogThatGoesFirstStopsTheOutputSafely)
{
    ASSERT_TRUE(Run(StubCommand(QStringLiteral("chatter"))));
    // Makes sure output is already flowing before the log is taken away.
    ASSERT_TRUE(WaitUntil([this] { return !Logged().isEmpty(); }));
    m_log.reset();
    // The child goes on writing for a while with no log to take it.
    WaitUntil([] { return false; }, 300);
    // Without a log the runner must still be able to kill its child and report the end.
    m_process->Kill();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(m_killed);
}

} // namespace
