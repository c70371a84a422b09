/*
 * Checks a viewer that follows a growing file: how much text it keeps, pausing, ending, closing,
 * its update interval, stored settings, searching and help. Most tests write to a temporary file,
 * open the viewer with interval 0 and trigger each further read by hand, so timing plays no part.
 * Settings go through the application registry, with a scoped store set up for each test. The last
 * window geometry is kept by the class and outlives a single viewer.
 */
#include "utils/widgets/filestreamviewer.h"

#include "dialogs/common/findtextdialog.h"
#include "dialogs/common/helpdialog.h"
#include "main/app/appregistry.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The registry group under which the viewer keeps its settings; the tests write and read it
// directly.
const QString Group = QStringLiteral("File Stream Viewer");

// Text whose every position can be told apart: letters cycling, a line break
// every 80 characters.
QString Sample(int from, int count)
{
    // Characters depend on the absolute position i and not on the offset, so Sample(0, 1000)
    // followed by Sample(1000, 500) equals Sample(0, 1500). Position 80 is a line break, and 81
    // gives 'a' + 81 % 26, which is 'd'.
    QString text;
    text.reserve(count);
    for (int i = from; i < from + count; ++i)
        text += (i % 81 == 80) ? QLatin1Char('\n') : QLatin1Char('a' + i % 26);
    return text;
}

class FileStreamViewerTest : public ::testing::Test
{
protected:
    // append = false starts the file afresh. The QFile closes as it goes out of scope, so the data
    // is in the file before a viewer looks. Latin-1 makes one byte per character, which keeps file
    // sizes and text lengths equal.
    void Write(const QString& text, bool append = true)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(append ? QIODevice::Append : QIODevice::WriteOnly));
        file.write(text.toLatin1());
    }

    // A viewer that reads once when shown and then only when asked.
    CFileStreamViewer* Open()
    {
        // On the heap because a viewer of an opened file deletes itself when closed; a test that
        // does not close it has to delete it.
        auto* viewer = new CFileStreamViewer(nullptr, path, QStringLiteral("job.log"), 0);
        EXPECT_TRUE(viewer->OpenAndShow());
        return viewer;
    }

    // Calls the slot by name through the meta-object. Viewer and test share a thread, so the read
    // is finished when this returns.
    static void Update(CFileStreamViewer* viewer) { QMetaObject::invokeMethod(viewer, "UpdateSlot"); }

    testsupport::ScopedSettingsStore store;
    QTemporaryDir dir;
    // Initialised from dir, so it must stay declared after it.
    QString path = dir.filePath(QStringLiteral("job.log"));
};

struct CutCase
{
    int present;
    int added;
    int shownFrom; // position in the whole sample where the shown text starts
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class FileStreamViewerCut : public FileStreamViewerTest, public ::testing::WithParamInterface<CutCase>
{
};

TEST_P(FileStreamViewerCut, KeepsAtMostTwoHundredThousandCharacters)
{
    const CutCase c = GetParam();
    Write(Sample(0, c.present), false);
    CFileStreamViewer* viewer = Open();
    Write(Sample(c.present, c.added));
    Update(viewer);
    // The shown text runs from shownFrom to the end of the file: 210000 - 110000 leaves 100000
    // characters in the second case.
    EXPECT_EQ(viewer->toPlainText(), Sample(c.shownFrom, c.present + c.added - c.shownFrom));
    delete viewer;
}

// 1500 characters are under the limit and stay whole. Passing 200000 by adding to shown text cuts
// back to the last 100000, so that not every further read has to cut again.
INSTANTIATE_TEST_SUITE_P(Sizes, FileStreamViewerCut,
                         ::testing::Values(CutCase{1000, 500, 0},
                                           // 210000 in all: the last 100000 stay.
                                           CutCase{150000, 60000, 110000},
                                           // one piece of 250000: its last 200000.
                                           CutCase{0, 250000, 50000}));

// Outputs of gigabytes (here sparse files that take no disk) show their end
// without being read whole: more than two thousand million characters do not
// even fit one string.
TEST_F(FileStreamViewerTest, AHugeOutputShowsItsEndWithoutBeingReadWhole)
{
    // The LL suffix makes the product 64 bits wide; 3 * 1024 * 1024 * 1024 does not fit a 32-bit
    // int.
    const qint64 gigabyte = 1024LL * 1024 * 1024;
    // ReadWrite keeps what is already there, and resize extends the file without writing the gap.
    // A failed ASSERT leaves just the lambda, not the test.
    const auto grow = [this](qint64 size) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(size));
    };
    grow(3 * gigabyte);
    // Longer than the 200000 characters that can be shown, so nothing from the unwritten gap
    // belongs in the expected text.
    const QString firstEnd = Sample(0, 300000) + QStringLiteral("the end of the first part\n");
    Write(firstEnd);
    CFileStreamViewer* viewer = Open();
    EXPECT_EQ(viewer->toPlainText(), firstEnd.right(200000));

    grow(5 * gigabyte);
    const QString secondEnd = Sample(7, 300000) + QStringLiteral("the end of the second part\n");
    Write(secondEnd);
    Update(viewer);
    // Text was already shown this time, so the cut goes down to 100000, as in the second case
    // above.
    EXPECT_EQ(viewer->toPlainText(), secondEnd.right(100000));
    delete viewer;
}

TEST_F(FileStreamViewerTest, PausedTicksReadNothingAndUnpauseCatchesUp)
{
    Write(QStringLiteral("first\n"), false);
    CFileStreamViewer* viewer = Open();
    // The same slot pauses and resumes, and the first menu entry names what the next call will do.
    QMetaObject::invokeMethod(viewer, "PauseSlot");
    EXPECT_EQ(viewer->ContextMenu()->actions().first()->text(), QStringLiteral("Unpause"));
    Write(QStringLiteral("second\n"));
    Update(viewer);
    EXPECT_EQ(viewer->toPlainText(), QStringLiteral("first\n"));
    QMetaObject::invokeMethod(viewer, "PauseSlot");
    EXPECT_EQ(viewer->ContextMenu()->actions().first()->text(), QStringLiteral("Pause"));
    // Resuming is followed by an explicit update, which must deliver what was written during the
    // pause.
    Update(viewer);
    EXPECT_EQ(viewer->toPlainText(), QStringLiteral("first\nsecond\n"));
    delete viewer;
}

TEST_F(FileStreamViewerTest, EndingReadsTheLastOutputAndTheNextViewerStartsWhereThisOneWas)
{
    Write(QStringLiteral("start\n"), false);
    CFileStreamViewer* first = Open();
    first->resize(420, 310);
    // Written after the last read, so EndStreamSlot itself has to fetch it.
    Write(QStringLiteral("last words\n"));
    first->EndStreamSlot();
    EXPECT_FALSE(first->IsFollowing());
    EXPECT_EQ(first->toPlainText(), QStringLiteral("start\nlast words\n"));
    Write(QStringLiteral("after the end\n"));
    // Once ended, the viewer ignores further updates even though the file has grown.
    Update(first);
    EXPECT_EQ(first->toPlainText(), QStringLiteral("start\nlast words\n"));

    // A stored width that must lose: the geometry of a viewer used earlier in this run goes before
    // the registry.
    GlobalAppRegistry()->WriteGroupString(Group, QStringLiteral("Width"), QStringLiteral("640"));
    CFileStreamViewer second(nullptr, path, QStringLiteral("again"), 0);
    EXPECT_EQ(second.sizeHint(), QSize(420, 310));
    delete first;
}

TEST_F(FileStreamViewerTest, EndingWhilePausedStillShowsTheLastOutput)
{
    Write(QStringLiteral("start\n"), false);
    CFileStreamViewer* viewer = Open();
    QMetaObject::invokeMethod(viewer, "PauseSlot");
    Write(QStringLiteral("final results\n"));
    viewer->EndStreamSlot();
    EXPECT_EQ(viewer->toPlainText(), QStringLiteral("start\nfinal results\n"));
    // Ending clears the pause too, so the menu entry goes back to "Pause".
    EXPECT_FALSE(viewer->IsPaused());
    EXPECT_EQ(viewer->ContextMenu()->actions().first()->text(), QStringLiteral("Pause"));
    delete viewer;
}

TEST_F(FileStreamViewerTest, ClosingWhileFollowingStopsAndKeepsTheGeometry)
{
    Write(QStringLiteral("x\n"), false);
    CFileStreamViewer* viewer = Open();
    viewer->resize(450, 333);
    QPointer<CFileStreamViewer> watched(viewer);
    viewer->CloseSlot();
    // The deletion is deferred, so it has to be delivered explicitly; no event loop runs here that
    // would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "a viewer of an opened file deletes itself when closed";
    // Read from the class, since the viewer is gone; SaveSettings then writes this geometry to the
    // registry.
    EXPECT_EQ(CFileStreamViewer::LastGeometry().size(), QSize(450, 333));
    CFileStreamViewer::SaveSettings();
    QString width;
    GlobalAppRegistry()->ReadGroupString(Group, QStringLiteral("Width"), width);
    EXPECT_EQ(width, QStringLiteral("450"));
}

TEST_F(FileStreamViewerTest, ANewIntervalTakesEffectAtTheNextLook)
{
    Write(QStringLiteral("a"), false);
    auto* viewer = new CFileStreamViewer(nullptr, path, QStringLiteral("job.log"), 20);
    ASSERT_TRUE(viewer->OpenAndShow());
    Write(QStringLiteral("b"));
    // Polls for up to five seconds instead of sleeping for a fixed time, so a slow machine does
    // not fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewer->toPlainText() == QStringLiteral("ab"); }, 5000));

    // 0: the look already due reads once more, then the looks stop.
    viewer->SetUpdateInterval(0);
    Write(QStringLiteral("c"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewer->toPlainText() == QStringLiteral("abc"); }, 5000));
    Write(QStringLiteral("d"));
    // Fifteen times the old interval of 20 ms, enough for a look that had not been stopped to show
    // "d".
    QTest::qWait(300);
    EXPECT_EQ(viewer->toPlainText(), QStringLiteral("abc"));
    delete viewer;
}

TEST_F(FileStreamViewerTest, AnEndedViewerKeepsNoInterval)
{
    Write(QStringLiteral("x\n"), false);
    CFileStreamViewer* viewer = Open();
    viewer->EndStreamSlot();
    viewer->SetUpdateInterval(20);
    // The new interval is not stored; -1 is what an ended viewer reports.
    EXPECT_EQ(viewer->UpdateInterval(), -1);
    delete viewer;
}

TEST_F(FileStreamViewerTest, AFileThatCannotBeOpenedShowsNothing)
{
    CFileStreamViewer viewer(nullptr, dir.filePath(QStringLiteral("missing.log")), QStringLiteral("x"), 2000);
    EXPECT_FALSE(viewer.OpenAndShow());
    EXPECT_FALSE(viewer.isVisible());
}

struct FontCase
{
    const char* stored;
    const char* family;
    int pointSize; // -1: not checked
};

class FileStreamViewerFont : public FileStreamViewerTest, public ::testing::WithParamInterface<FontCase>
{
};

// The pieces are separated by "_;_". Three pieces instead of four, or "big" where a number
// belongs, discard the whole entry, so the family falls back to Courier New as well.
TEST_P(FileStreamViewerFont, FourPiecesWithNumbersReplaceTheDefault)
{
    GlobalAppRegistry()->WriteGroupString(Group, QStringLiteral("Font"), QString::fromLatin1(GetParam().stored));
    CFileStreamViewer viewer(nullptr, path, QStringLiteral("x"), 0);
    EXPECT_EQ(viewer.font().family(), QString::fromLatin1(GetParam().family));
    if (GetParam().pointSize > 0) {
        EXPECT_EQ(viewer.font().pointSize(), GetParam().pointSize);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, FileStreamViewerFont,
                         ::testing::Values(FontCase{"DejaVu Sans Mono_;_13_;_75_;_1", "DejaVu Sans Mono", 13},
                                           FontCase{"DejaVu Sans Mono_;_13_;_75", "Courier New", -1},
                                           FontCase{"DejaVu Sans Mono_;_big_;_75_;_0", "Courier New", -1},
                                           FontCase{"", "Courier New", -1}));

// The two colours are judged separately: three numbers set the text colour, while a background
// with just two leaves the palette's own base colour.
TEST_F(FileStreamViewerTest, StoredColoursApplyWhenAllThreeAreNumbers)
{
    GlobalAppRegistry()->WriteGroupString(Group, QStringLiteral("Text Color"), QStringLiteral("10_;_20_;_30"));
    GlobalAppRegistry()->WriteGroupString(Group, QStringLiteral("Background Color"), QStringLiteral("1_;_2"));
    CFileStreamViewer viewer(nullptr, path, QStringLiteral("x"), 0);
    EXPECT_EQ(viewer.palette().color(QPalette::Text), QColor(10, 20, 30));
    EXPECT_EQ(viewer.palette().color(QPalette::Base), QPalette().color(QPalette::Base));
}

TEST_F(FileStreamViewerTest, FindWrapsToTheStartAndRemembersTheHistory)
{
    // Two separators in a row enclose an empty piece, which is gone from the history written back
    // below.
    GlobalAppRegistry()->WriteGroupString(Group, QStringLiteral("FindHistory"), QStringLiteral("gamma_;__;_beta"));
    Write(QStringLiteral("alpha\nbeta\ngamma\n"), false);
    CFileStreamViewer* viewer = Open();
    // From the end of the text "alpha" can be found only by wrapping to the start.
    viewer->moveCursor(QTextCursor::End);
    QMetaObject::invokeMethod(viewer, "FindDialogSlot");
    auto* dialog = viewer->findChild<CFindTextDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetText(), QStringLiteral("gamma"));
    auto* combo = dialog->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setEditText(QStringLiteral("alpha"));
    // Emits the dialog's own signal in place of a click on its button.
    emit dialog->FindSignal();
    EXPECT_EQ(viewer->textCursor().selectedText(), QStringLiteral("alpha"));
    QString history;
    GlobalAppRegistry()->ReadGroupString(Group, QStringLiteral("FindHistory"), history);
    // The new search text goes to the front and the older ones keep their order.
    EXPECT_EQ(history, QStringLiteral("alpha_;_gamma_;_beta"));

    combo->setEditText(QStringLiteral("delta"));
    emit dialog->FindSignal();
    EXPECT_EQ(viewer->textCursor().selectedText(), QStringLiteral("alpha")) << "a miss leaves the selection";
    delete viewer;
}

TEST_F(FileStreamViewerTest, HelpAsksForTheViewersPage)
{
    CFileStreamViewer viewer(nullptr, path, QStringLiteral("x"), 0);
    // The action is found by its menu text, so renaming the entry would leave the help request
    // unmade and fail the check below.
    for (QAction* action : viewer.ContextMenu()->actions()) {
        if (action->text() == QStringLiteral("Help..."))
            action->trigger();
    }
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("dialogs/filestreamviewer"));
}

} // namespace
