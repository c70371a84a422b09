/*
 * Checks that a CStatusWindow brings together two sources of text, output queued by
 * AppendFromThread and lines added by AppendText, without loss or change of order. Queued output
 * waits until something needs it, such as an added line, a flush, a save or showing the window,
 * and it then comes before the new text. The text area is built late, so the tests also use
 * windows that have none yet. Long output is moved over in parts by the event loop, which the test
 * has to run itself.
 */
#include "utils/widgets/statuswindow.h"

#include "main/window/appwindow.h"

#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QTextStream>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Gives an empty string for a window whose text area is not built yet, so it cannot tell that
// state from an empty log.
QString StatusShown(const CStatusWindow& window)
{
    return window.TextArea() ? window.TextArea()->toPlainText() : QString();
}

TEST(StatusWindow, ThreadOutputComesFirstThenTheLine)
{
    CStatusWindow window(nullptr, "log", false, false);
    std::thread child([&window] {
        window.AppendFromThread("step 1\n");
        window.AppendFromThread("step 2");
    });
    // After the join both pieces are queued, so the checks below do not depend on timing.
    child.join();
    EXPECT_EQ(window.TextArea(), nullptr) << "nothing is built before it is needed";
    window.AppendText(QStringLiteral("Job finished"));
    // The pieces are put together as they came, with the only break between them from "step 1\n".
    // AppendText then starts a line of its own.
    EXPECT_EQ(StatusShown(window), QStringLiteral("step 1\nstep 2\nJob finished"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Job Log"));
}

// Megabytes of child output reach the log in slices, each on its own turn of
// the event loop: other events are served in between, and lines appended
// meanwhile (and a save) still come after the output, whole and in order.
TEST(StatusWindow, LongOutputGoesInSlicesAndKeepsItsOrder)
{
    CStatusWindow window(nullptr, "log", false, false);
    QByteArray output;
    for (int i = 0; output.size() < 3 * 1024 * 1024; ++i)
        output += "line " + QByteArray::number(i) + " of a long job output\n";
    // The bytes C3 A9 are one character in UTF-8, so the log must decode the bytes as UTF-8 to
    // match the expected text.
    output += "caf\xc3\xa9 last";
    window.AppendFromThread(output.constData());
    window.AppendText(QStringLiteral("Job finished"));
    window.AppendText(QStringLiteral("Loading results"));
    const QString expected = QString::fromUtf8(output) + QStringLiteral("\nJob finished\nLoading results");

    EXPECT_TRUE(window.HasPendingOutput());
    // Less than a quarter may be shown before the event loop has run; otherwise the calls above
    // did the whole work at once.
    EXPECT_LT(StatusShown(window).size(), expected.size() / 4);
    QString saved;
    QTextStream stream(&saved);
    // The save must contain the text still waiting, yet leave it waiting, as the timer below
    // expects pending output.
    window.WriteTo(stream);
    stream.flush();
    EXPECT_EQ(saved, expected + QLatin1Char('\n'));

    bool servedBetween = false;
    // Runs on a turn of the event loop and records true only if some output is still waiting at
    // that moment.
    QTimer::singleShot(0, [&] { servedBetween = window.HasPendingOutput(); });
    // The limit on the turns makes a queue that never empties fail the test instead of hanging it.
    for (int turns = 0; window.HasPendingOutput() && turns < 10000; ++turns)
        QCoreApplication::processEvents();
    EXPECT_FALSE(window.HasPendingOutput());
    EXPECT_TRUE(servedBetween) << "the event loop waited for the whole output";
    EXPECT_EQ(StatusShown(window), expected);
}

TEST(StatusWindow, EmptyFlushAddsNoParagraph)
{
    CStatusWindow window(nullptr, "log", false, false);
    window.AppendText(QStringLiteral("a"));
    window.Flush();
    window.Flush();
    // Appending an empty text to a QPlainTextEdit would add an empty paragraph, so each flush
    // without output would raise the count.
    EXPECT_EQ(window.TextArea()->blockCount(), 1);
}

TEST(StatusWindow, ClearDropsQueuedTextAndCloseKeepsEverything)
{
    CStatusWindow window(nullptr, "log", false, false);
    // Clearing must also work before the text area exists.
    window.clearSlot();
    window.AppendFromThread("kept before build");
    window.show();
    EXPECT_EQ(StatusShown(window), QStringLiteral("kept before build"));
    window.AppendFromThread("never shown");
    window.findChild<QPushButton*>(QStringLiteral("clear_button"))->click();
    // AppendText brings queued output in first, so "never shown" would appear here if the button
    // had cleared only the visible text.
    window.AppendText(QStringLiteral("after clear"));
    EXPECT_EQ(StatusShown(window), QStringLiteral("after clear"));

    window.findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    EXPECT_FALSE(window.isVisible());
    window.AppendFromThread("while hidden");
    window.showSlot();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(StatusShown(window), QStringLiteral("after clear\nwhile hidden"));
}

TEST(StatusWindow, ReplacingTheTextDropsTheQueuedOutput)
{
    CStatusWindow window(nullptr, "log", false, false);
    window.AppendText(QStringLiteral("old line"));
    window.AppendFromThread("stale output");
    window.SetText(QStringLiteral("fresh\ntext"));
    window.Flush();
    EXPECT_EQ(StatusShown(window), QStringLiteral("fresh\ntext"));
    // "fresh", the line break and "text" make 5 + 1 + 4 = 10 characters.
    EXPECT_EQ(window.TextArea()->textCursor().position(), 10) << "the cursor stands at the end";
}

TEST(StatusWindow, StreamsInLineByLineAndOutWithAnEndOfLine)
{
    CStatusWindow window(nullptr, "log", false, false);
    QString saved;
    QTextStream empty(&saved);
    window.WriteTo(empty);
    EXPECT_EQ(saved, QStringLiteral("\n")) << "an unbuilt window has no text";

    window.AppendFromThread("queued");
    QString input = QStringLiteral("first\nsecond\n");
    QTextStream in(&input);
    window.ReadFrom(in);
    // The queued output comes before the lines read, and the end of line after "second" makes no
    // empty third line. Writing adds that end of line again.
    EXPECT_EQ(StatusShown(window), QStringLiteral("queued\nfirst\nsecond"));

    saved.clear();
    QTextStream out(&saved);
    window.WriteTo(out);
    EXPECT_EQ(saved, QStringLiteral("queued\nfirst\nsecond\n"));
}

TEST(StatusWindow, ClearWithTheKeepFlagKeepsEverything)
{
    CStatusWindow window(nullptr, "log", false, false);
    window.AppendText(QStringLiteral("line"));
    window.AppendFromThread("queued");
    // With true the call changes nothing, neither the line shown nor the queued text; with false
    // below both are dropped.
    window.Clear(true);
    window.Flush();
    EXPECT_EQ(StatusShown(window), QStringLiteral("line\nqueued"));
    window.AppendFromThread("more");
    window.Clear(false);
    window.Flush();
    EXPECT_EQ(StatusShown(window), QString());
}

TEST(StatusWindow, OkayModeHasOneButton)
{
    CStatusWindow window(nullptr, "log", false, true);
    // The buttons are looked up after show(), since the contents of the window are built only when
    // needed.
    window.show();
    EXPECT_NE(window.findChild<QPushButton*>(QStringLiteral("okay_button")), nullptr);
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("close_button")), nullptr);
}

TEST(StatusWindow, GlobalWindowIsOneChildOfTheMainWindowAndForgottenWhenGone)
{
    CStatusWindow* log = GlobalStatusWindow();
    EXPECT_EQ(GlobalStatusWindow(), log);
    EXPECT_EQ(log->parentWidget(), GlobalAppWindow());
    EXPECT_EQ(log->objectName(), QStringLiteral("global_status_window"));
    delete log;
    // Must create a new window and not return the deleted one. The two pointers are not compared,
    // because the new window may get the same address.
    CStatusWindow* next = GlobalStatusWindow();
    EXPECT_NE(next, nullptr);
    delete next;
}

} // namespace
