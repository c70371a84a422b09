/*
 * Checks how a log window merges text queued by other threads with text appended directly.
 * AppendFromThread only queues; a later AppendText, show or showSlot brings the queued text into
 * the text area, ahead of any new line. Buttons are looked up by object name and clicked, so those
 * names are part of what is tested. The windows live on the stack without a parent, except the
 * shared one from GlobalStatusWindow, which the last test deletes itself.
 */
#include "utils/statuswindow.h"

#include "main/appwindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A window whose text area is not built yet reads as empty, so a comparison fails with a message
// instead of following a null pointer.
QString Shown(const CStatusWindow& window)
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
    // The join puts both pieces in the queue before the checks, so the expected order does not
    // depend on thread timing.
    child.join();
    EXPECT_EQ(window.TextArea(), nullptr) << "nothing is built before it is needed";
    window.AppendText(QStringLiteral("Job finished"));
    // "step 2" ends without a newline, yet "Job finished" starts its own line, while the newline
    // after "step 1" leaves no blank line.
    EXPECT_EQ(Shown(window), QStringLiteral("step 1\nstep 2\nJob finished"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Job Log"));
}

TEST(StatusWindow, EmptyFlushAddsNoParagraph)
{
    CStatusWindow window(nullptr, "log", false, false);
    window.AppendText(QStringLiteral("a"));
    window.Flush();
    window.Flush();
    EXPECT_EQ(window.TextArea()->blockCount(), 1);
}

TEST(StatusWindow, ClearDropsQueuedTextAndCloseKeepsEverything)
{
    CStatusWindow window(nullptr, "log", false, false);
    // Clearing must also work before the text area exists.
    window.clearSlot();
    window.AppendFromThread("kept before build");
    window.show();
    EXPECT_EQ(Shown(window), QStringLiteral("kept before build"));
    window.AppendFromThread("never shown");
    window.findChild<QPushButton*>(QStringLiteral("clear_button"))->click();
    window.AppendText(QStringLiteral("after clear"));
    EXPECT_EQ(Shown(window), QStringLiteral("after clear"));

    // Closing only hides the window: the old text stays, and output queued meanwhile appears at
    // the next showSlot.
    window.findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    EXPECT_FALSE(window.isVisible());
    window.AppendFromThread("while hidden");
    window.showSlot();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Shown(window), QStringLiteral("after clear\nwhile hidden"));
}

TEST(StatusWindow, OkayModeHasOneButton)
{
    CStatusWindow window(nullptr, "log", false, true);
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
    // Deleting the window must also reset what GlobalStatusWindow remembers, or the next call
    // would return a dangling pointer. The new address is not compared with the old one, since the
    // allocator may reuse it.
    delete log;
    CStatusWindow* next = GlobalStatusWindow();
    EXPECT_NE(next, nullptr);
    delete next;
}

} // namespace
