// The vibration dialog's movie export in a real view window: frames per
// period and their displacements, the names the file dialogs accept, what
// each kind of recording leaves behind, a cancelled one, the overwrite
// question, files that cannot be written, a TIFF frame whose view is
// resized during the grab and a window or dialog that goes while the
// recording runs.

#include "../viewsupport.h"
#include "vibresults.h"

#include "dialogs/plots/vibdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/glviewwidget.h"
#include "main/app/gapp.h"
#include "utils/core/modalanswer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <string>

namespace {

// Drives the dialog's SaveMovieSlot() with scripted answers and judges each run mostly by what is
// left in a temporary directory. The fixture opens the window and dialog and makes that directory
// current. Record() installs a hook that answers file dialogs and message boxes, then stays inside
// the slot until the recording is over. WhileRecording() has to be called before Record(), because
// its timer is what gets to look at the view, or disturb it, from the events the recording runs.
// The parameterised suites share the fixture and differ in slider positions, names, taken files or
// the window that goes.
const char GifFilter[] = "GIF Movie File (*.gif)";
const char PngFrames[] = "PNG Files (*.png)";

// Numbers start at 0 and are padded to four digits, so Numbered("shot", ".tif", 4) runs from
// shot0000.tif to shot0003.tif. The padding makes name order equal number order, which lets the
// result be compared directly with the sorted list from Written().
QStringList Numbered(const QString& base, const QString& suffix, int count)
{
    QStringList names;
    for (int k = 0; k < count; ++k)
        names << base + QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0')) + suffix;
    return names;
}

// A shown view window of one three-atom molecule with one mode, its
// vibration dialog open, and a directory of its own to record into.
class VibMovie : public testviews::ViewWindows
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs an X display with OpenGL";
        ASSERT_TRUE(m_dir.isValid());
        m_savedRecord = GlobalPrefData()->record;
        // Both movie preferences are pinned so that the outcome doesn't depend on the values the
        // global record happens to hold.
        GlobalPrefData()->record.m_MovieCaptureResolution = 1;
        GlobalPrefData()->record.m_MovieCaptureGrayScale = false;
        // The tests hand over bare names such as "movie" and look for the results in m_dir, so the
        // recording has to start from this directory.
        QDir::setCurrent(m_dir.path());
        // The first look for the engine's directory, which a recording's
        // check of the current directory makes, warns once per process.
        GApp::DuvarExeDir();
        CMolGroup* group = Group(1);
        vibtest::GiveVibrations(group->MoleculeAt(0), {500.0});
        m_window = Open(group);
        m_window->resize(320, 240);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        m_window->ShowVibDialog();
        m_dialog = qobject_cast<CVibDialog*>(m_window->ToolWindow(CGraphicView::VibrationWindow));
        ASSERT_NE(m_dialog, nullptr);
        m_view = m_window->CurrentGLView();
        ASSERT_NE(m_view, nullptr);
        // A layout change still under way would alter the view's size later, and the TIFF test
        // takes that size before it records.
        testviews::WaitForSteadyViewSize(m_view);
        // Frequency 100 gives a period of four frames, the shortest in the period table, so tests
        // that don't set the sliders themselves stay quick.
        SetSliders(100, 100);
    }
    void TearDown() override
    {
        GlobalPrefData()->record = m_savedRecord;
        ViewWindows::TearDown();
        // The directory is left last, and before m_dir's destructor removes it, so the process
        // doesn't stay in a directory that is gone.
        QDir::setCurrent(m_previous);
    }

    void SetSliders(int frequency, int amplitude)
    {
        // The sliders are told apart by range alone: 1 to 100 is the frequency and a minimum of 2
        // the amplitude. If the dialog's ranges change, this finds nothing and sets nothing,
        // without any failure here.
        for (QSlider* slider : m_dialog->findChildren<QSlider*>()) {
            if (slider->minimum() == 1 && slider->maximum() == 100)
                slider->setValue(frequency);
            else if (slider->minimum() == 2)
                slider->setValue(amplitude);
        }
    }

    // Records with the id, the file dialogs answered in turn with a filter
    // and a name, and the boxes with the answers; returns the boxes asked.
    std::vector<testsupport::AskedQuestion> Record(int id, std::deque<std::pair<QString, QString>> files,
                                                   std::deque<int> boxAnswers = {})
    {
        // The hook captures this call's parameters and locals by reference, so it must not stay
        // installed after Record() returns.
        testsupport::ScopedModalAnswers restoreOnExit;
        std::vector<testsupport::AskedQuestion> boxes;
        SetModalAnswerHook([&](QDialog& dialog) {
            if (auto* chooser = qobject_cast<QFileDialog*>(&dialog)) {
                // A file dialog beyond the scripted ones is rejected, as if the user had cancelled
                // it.
                if (files.empty())
                    return int(QDialog::Rejected);
                chooser->selectNameFilter(files.front().first);
                chooser->selectFile(files.front().second);
                files.pop_front();
                return int(QDialog::Accepted);
            }
            // The box is noted before its answer is looked up, so one that the test didn't expect
            // still appears in the returned list.
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                boxes.push_back({box->objectName(), box->windowTitle(), box->text()});
            // Once the answers are used up a box gets 0, which is no button at all. A test that
            // expects a final error box therefore needs no answer for it.
            if (boxAnswers.empty())
                return 0;
            const int answer = boxAnswers.front();
            boxAnswers.pop_front();
            return answer;
        });
        // Id 0 records a movie, 1 single frames and 2 both. With 2 the movie's file dialog comes
        // first and the frames' second, so the names must be queued in that order.
        m_dialog->SaveMovieSlot(id);
        return boxes;
    }

    // Calls back on every pass of events while the progress box is up.
    void WhileRecording(std::function<void(QProgressDialog*)> step)
    {
        // The box belongs to the recording and exists only for part of it, so each tick looks it
        // up again by object name, and ticks without a visible one do nothing. The connection
        // lasts as long as m_ticker: a second call in one test would add a step, not replace the
        // first.
        QObject::connect(&m_ticker, &QTimer::timeout, [this, step]() {
            QProgressDialog* shown = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(widget);
                if (progress && progress->objectName() == QLatin1String("progress") && progress->isVisible())
                    shown = progress;
            }
            // The step may delete windows of that list.
            if (shown)
                step(shown);
        });
        m_ticker.start(0);
    }

    // Directories are listed too, because the unwritable cases put directories where files should
    // go. Sorting by name gives the order that the expected lists rely on.
    QStringList Written() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QStringList FrameDirectories()
    {
        return QDir(GApp::AppTempDir()).entryList({QStringLiteral("vibration_movie_frames*")}, QDir::AllEntries);
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Taken when the fixture is constructed, so before SetUp() changes the directory.
    QString m_previous = QDir::currentPath();
    QTemporaryDir m_dir;
    CPrefRecord m_savedRecord;
    CGraphicView* m_window = nullptr;
    CVibDialog* m_dialog = nullptr;
    CGLViewWidget* m_view = nullptr;
    QTimer m_ticker;
};

struct PeriodCase
{
    int frequency;
    int frames;
    std::vector<double> factors; // displacement of each frame; empty: not checked
};

class VibMoviePeriod : public VibMovie, public ::testing::WithParamInterface<PeriodCase>
{
};

// The view holds frame k's displacement while the box shows k + 1.
TEST_P(VibMoviePeriod, OnePeriodOfFramesAtTheirDisplacements)
{
    const PeriodCase& c = GetParam();
    SetSliders(c.frequency, 100);
    int steps = 0;
    std::map<int, double> shown;
    // The timer can fire many times while the box stays at one value, so only the first
    // displacement seen for each value is kept. Values above the frame count belong to the steps
    // after the last frame and are passed over.
    WhileRecording([&](QProgressDialog* progress) {
        steps = progress->maximum();
        if (progress->value() >= 1 && progress->value() <= c.frames && !shown.count(progress->value()))
            shown[progress->value()] = m_view->manualValue;
    });
    EXPECT_TRUE(Record(1, {{QLatin1String(PngFrames), QStringLiteral("frames.png")}}).empty());
    // The typed "frames.png" is a pattern: the number goes in before the extension, and no file of
    // the plain name is written.
    EXPECT_EQ(Written(), Numbered(QStringLiteral("frames"), QStringLiteral(".png"), c.frames));
    // The box counts four steps more than there are frames, so a period of 4 frames has a maximum
    // of 8 and one of 64 has 68.
    EXPECT_EQ(steps, c.frames + 4);
    // Frame k was stored under k + 1, the value the box showed for it. Cases without factors skip
    // the loop and check only the counts and the state afterwards.
    for (size_t k = 0; k < c.factors.size(); ++k)
        EXPECT_NEAR(shown[int(k) + 1], c.factors[k], 1e-12) << "frame " << k;
    // Afterwards the view shows the molecule at rest.
    EXPECT_FALSE(m_view->manualDraw);
    EXPECT_EQ(m_view->manualValue, 0.0);
    EXPECT_FALSE(m_dialog->Animating());
    EXPECT_FALSE(m_view->IsDynamicOn());
    EXPECT_EQ(m_dialog->findChild<QPushButton*>(QStringLiteral("start_button"))->text(),
              QStringLiteral("&Start Animation"));
    EXPECT_EQ(m_view->CaptureKindValue(), RGLWidget::NoCapture);
    EXPECT_EQ(m_view->OffScreenStateValue(), RGLWidget::OnScreen);
}

// The four displacements follow 1.5 times the sine of k quarter turns: 0, 1.5, 0 and -1.5 for k
// from 0 to 3. A lower frequency setting spreads the period over more frames, 64 at 50 and 120 at
// 1.
INSTANTIATE_TEST_SUITE_P(Sliders, VibMoviePeriod,
                         ::testing::Values(PeriodCase{100, 4, {0.0, 1.5, 0.0, -1.5}}, PeriodCase{50, 64, {}},
                                           PeriodCase{1, 120, {}}));

struct NameCase
{
    const char* label;
    int id;
    const char* filter;
    const char* typed;
    const char* written; // the first file written; empty: refused
};

class VibMovieName : public VibMovie, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(VibMovieName, TheFilterDecidesTheExtension)
{
    const NameCase& c = GetParam();
    const auto boxes = Record(c.id, {{QLatin1String(c.filter), QLatin1String(c.typed)}});
    if (*c.written) {
        EXPECT_TRUE(boxes.empty());
        ASSERT_FALSE(Written().isEmpty());
        // Written() is sorted, so for numbered frames its first entry is number 0000, and one
        // comparison is enough for both kinds of recording.
        EXPECT_EQ(Written().first(), QLatin1String(c.written));
    } else {
        // A refused name must produce this single box and no file. Should the slot ask for another
        // name, Record() has none left and rejects the dialog.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Invalid File Name"));
        EXPECT_EQ(boxes[0].text, QStringLiteral("Movie file names must have either a \".gif\" or \".mng\" extension"));
        EXPECT_TRUE(Written().isEmpty());
    }
}

// A bare "movie" gains the filter's extension, while a name that already has another one is
// refused and not corrected. The comparison is case-sensitive, so "movie.GIF" fails under the GIF
// filter. For frames the number goes before the first dot, not the last, which turns
// "my.frames.png" into "my0000.frames.png".
INSTANTIATE_TEST_SUITE_P(Names, VibMovieName,
                         ::testing::Values(NameCase{"GifAdded", 0, GifFilter, "movie", "movie.gif"},
                                           NameCase{"OtherFilter", 0, GifFilter, "movie.mng", ""},
                                           NameCase{"UpperCase", 0, GifFilter, "movie.GIF", ""},
                                           NameCase{"NumberBeforeTheFirstDot", 1, PngFrames, "my.frames.png",
                                                    "my0000.frames.png"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST_F(VibMovie, AMovieAloneLeavesNoFramesAndLoopsForever)
{
    SetSliders(50, 100);
    // The lists before and after are compared, not checked for being empty, so directories that
    // were already there don't matter.
    const QStringList before = FrameDirectories();
    EXPECT_TRUE(Record(0, {{QLatin1String(GifFilter), QStringLiteral("movie")}}).empty());
    EXPECT_EQ(Written(), QStringList{"movie.gif"});
    EXPECT_EQ(FrameDirectories(), before);

    QImageReader reader(Path("movie.gif"));
    ASSERT_TRUE(reader.canRead());
    // Frequency 50 means 64 frames, so the movie holds exactly one period and its last image leads
    // back into its first.
    EXPECT_EQ(reader.imageCount(), 64);
    EXPECT_EQ(reader.loopCount(), -1); // without end
    // The delay belongs to the image just read, so one has to be read before it is asked for.
    reader.read();
    EXPECT_EQ(reader.nextImageDelay(), 50); // 5 hundredths of a second
}

// The sliders stay at the fixture's setting, hence four frames. The movie comes first in the
// expected list only because "movie.gif" sorts before "shot0000.tif".
TEST_F(VibMovie, BothKeepsTheFramesBesideTheMovie)
{
    EXPECT_TRUE(Record(2, {{QLatin1String(GifFilter), QStringLiteral("movie")},
                           {QStringLiteral("TIFF Files (*.tif)"), QStringLiteral("shot")}})
                    .empty());
    EXPECT_EQ(Written(), QStringList("movie.gif") + Numbered(QStringLiteral("shot"), QStringLiteral(".tif"), 4));
}

// The grab runs events, and a resize of the view among them must not change
// the size the pixels already read are written at.
TEST_F(VibMovie, ATiffFrameKeepsTheSizeItsPixelsWereReadAt)
{
    // Taken before the recording, as the resize below changes these members.
    const QSize read(m_view->viewWidth, m_view->viewHeight);
    bool resized = false;
    WhileRecording([&](QProgressDialog*) {
        // The capturing flag limits the resize to a moment inside a grab, and the local flag
        // limits it to one, since halving again on every tick would shrink the view away.
        if (m_view->capturing && !resized) {
            resized = true;
            m_view->resize(m_view->width() / 2, m_view->height() / 2);
        }
    });
    EXPECT_TRUE(Record(1, {{QStringLiteral("TIFF Files (*.tif)"), QStringLiteral("shot")}}).empty());
    // Without this the test would pass even if no tick had ever fallen into a grab.
    ASSERT_TRUE(resized) << "the view was never resized during a grab";
    // Only the first frame is compared, because later ones may properly be read at the new,
    // smaller size.
    EXPECT_EQ(QImageReader(Path("shot0000.tif")).size(), read);
}

TEST_F(VibMovie, CancelAfterTenFramesLeavesNeitherMovieNorFrames)
{
    SetSliders(50, 100);
    WhileRecording([this](QProgressDialog* progress) {
        // The maximum is 68 here, 64 frames and 4 further steps, so a value of 10 lies well inside
        // the run, with frames already made that must be removed again.
        if (progress->value() >= 10 && !progress->wasCanceled()) {
            progress->cancel();
            // Stopping the timer also serves as the record that the cancel happened, which the
            // check after Record() reads.
            m_ticker.stop();
        }
    });
    EXPECT_TRUE(Record(2, {{QLatin1String(GifFilter), QStringLiteral("movie")},
                           {QLatin1String(PngFrames), QStringLiteral("frames")}})
                    .empty());
    EXPECT_FALSE(m_ticker.isActive()) << "never cancelled";
    EXPECT_TRUE(Written().isEmpty()) << qPrintable(Written().join(' '));
    EXPECT_FALSE(m_view->manualDraw);
}

TEST_F(VibMovie, ExistingFramesAreReplacedOnlyAfterYes)
{
    // The file that is in the way is the third of four, so the question has to come from a look at
    // every name to be written, not just the first.
    QFile kept(Path("frames0002.png"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("keep me");
    kept.close();
    const auto boxes = Record(1, {{QLatin1String(PngFrames), QStringLiteral("frames")}}, {QMessageBox::No});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Save Vibration Movie"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("File already exists.  Overwrite it?"));
    // After No the run must not have written the three names that were free either.
    EXPECT_EQ(Written(), QStringList{"frames0002.png"});
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    kept.close();

    Record(1, {{QLatin1String(PngFrames), QStringLiteral("frames")}}, {QMessageBox::Yes});
    EXPECT_EQ(Written(), Numbered(QStringLiteral("frames"), QStringLiteral(".png"), 4));
}

// What each kind of recording was asked to write is taken by directories:
// the run reports its failure once, and leaves the directories alone.
struct UnwritableCase
{
    const char* label;
    int id;
    bool movieTaken;
    bool framesTaken;
};

class VibMovieUnwritable : public VibMovie, public ::testing::WithParamInterface<UnwritableCase>
{
};

TEST_P(VibMovieUnwritable, TheFailureIsReportedOnce)
{
    const UnwritableCase& c = GetParam();
    QStringList taken;
    if (c.movieTaken)
        taken << QStringLiteral("movie.gif");
    if (c.framesTaken)
        taken << Numbered(QStringLiteral("frames"), QStringLiteral(".png"), 4);
    // A directory of the target's name both triggers the overwrite question and makes opening the
    // file fail, whatever rights the test runs with.
    for (const QString& name : taken)
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(name));
    std::deque<std::pair<QString, QString>> files;
    // Only the file dialogs that the id brings up get a name, with the movie's first, since
    // Record() hands them out in order.
    if (c.id != 1)
        files.push_back({QLatin1String(GifFilter), QStringLiteral("movie")});
    if (c.id != 0)
        files.push_back({QLatin1String(PngFrames), QStringLiteral("frames")});
    const auto boxes = Record(c.id, files, {QMessageBox::Yes});
    // One question and one error, even where four frame names are taken. Yes is used up by the
    // question, so the error box is closed with 0.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("File already exists.  Overwrite it?"));
    EXPECT_EQ(boxes[1].caption, QStringLiteral("Error"));
    EXPECT_TRUE(boxes[1].text.contains(QLatin1String("Failure writing image file"))) << qPrintable(boxes[1].text);
    taken.sort();
    // Nothing may be added to the directories. With id 2 the movie's name was free, yet a failure
    // of the frames must not leave a movie behind.
    EXPECT_EQ(Written(), taken);
}

INSTANTIATE_TEST_SUITE_P(Taken, VibMovieUnwritable,
                         ::testing::Values(UnwritableCase{"MovieAlone", 0, true, false},
                                           UnwritableCase{"FramesAlone", 1, false, true},
                                           UnwritableCase{"EveryFrameOfBoth", 2, false, true}),
                         [](const ::testing::TestParamInfo<UnwritableCase>& info) {
                             return std::string(info.param.label);
                         });

// What goes, and when: the view window (and with it the dialog and the GL
// view) or the dialog alone, once the second frame is on disk or while a
// frame's pixels are being read (the read runs events of its own).
struct GoneCase
{
    const char* label;
    bool wholeWindow;
    bool duringGrab;
};

class VibMovieGone : public VibMovie, public ::testing::WithParamInterface<GoneCase>
{
};

TEST_P(VibMovieGone, TheRecordingEndsAsOnCancel)
{
    const bool wholeWindow = GetParam().wholeWindow;
    const bool duringGrab = GetParam().duringGrab;
    SetSliders(50, 100);
    // m_window keeps its old value after the delete below, so only this pointer can tell whether
    // the window is gone.
    QPointer<CGraphicView> window(m_window);
    testsupport::ScopedFreedMemoryFill freedMemoryFill;
    WhileRecording([&](QProgressDialog*) {
        // The second frame's file shows that the recording is well under way, with output to clean
        // up. The grab cases wait further, until a tick falls inside the reading of a later frame.
        if (!QFile::exists(Path("frames0001.png")) || (duringGrab && !m_view->capturing))
            return;
        // This has to come before the delete: a further tick would read m_view, which goes with
        // the window.
        m_ticker.stop();
        // Either delete destroys the dialog while its own SaveMovieSlot() is still running further
        // up the stack, so the slot must notice this when its event pass returns.
        if (wholeWindow)
            delete m_window;
        else
            delete m_dialog;
        m_dialog = nullptr;
    });
    const auto boxes = Record(2, {{QLatin1String(GifFilter), QStringLiteral("movie")}, {QLatin1String(PngFrames), QStringLiteral("frames")}});
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(m_ticker.isActive()) << "nothing went";
    EXPECT_TRUE(Written().isEmpty()) << qPrintable(Written().join(' '));
    // Deleting the dialog alone must leave the window standing.
    EXPECT_EQ(window.isNull(), wholeWindow);
    // The view can be examined only where the window survived. It must then be back in its normal
    // state, although the dialog that started the capture is no longer there to reset it.
    if (!wholeWindow) {
        EXPECT_FALSE(m_view->manualDraw);
        EXPECT_FALSE(m_view->capturing);
        EXPECT_EQ(m_view->CaptureKindValue(), RGLWidget::NoCapture);
        EXPECT_EQ(m_view->OffScreenStateValue(), RGLWidget::OnScreen);
        EXPECT_FALSE(m_view->HasPixelBuffer() || m_view->HasPixmapTarget()) << "off-screen target kept";
    }
}

INSTANTIATE_TEST_SUITE_P(WhatAndWhen, VibMovieGone,
                         ::testing::Values(GoneCase{"WindowBetweenFrames", true, false},
                                           GoneCase{"DialogBetweenFrames", false, false},
                                           GoneCase{"WindowDuringAGrab", true, true},
                                           GoneCase{"DialogDuringAGrab", false, true}),
                         [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.label); });

} // namespace
