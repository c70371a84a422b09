// The File menu's output of a view: movie names and their refusals, the
// frames of a group in playing order, what a movie, frames, both and a
// cancelled run leave behind, the overwrite questions, Save Image File's
// errors, printing (magnification, placement on the page, tiles, a page
// printed to PDF), a view that goes under their dialogs, and the main
// window's ways in: a preview's menu and load-and-print.

#include "main/actions/fileaction.h"

#include "../../graphics/viewsupport.h"
#include "../../rbuilder/resultsupport.h"
#include "dialogs/images/printdialog.h"
#include "dialogs/images/saveimagehook.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/actions/printlayout.h"
#include "main/app/gapp.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/popupmenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <string>

using testresults::CTestConnection;
using testsupport::ScopedMessageCapture;
using testsupport::ScopedModalAnswers;

namespace {

// Plays the user for every dialog of one command: file dialogs get the next
// filter and name, message boxes the next answer (and are recorded), the
// printer set-up prints to the PDF file (or is cancelled without one).
class OutputPlayer
{
public:
    // The hook keeps a pointer to this object, so the player has to stay alive and in place for as
    // long as a command may open a dialog. The member m_restoreOnExit is already constructed when
    // this body runs, so the hook is set under its guard.
    OutputPlayer()
    {
        SetModalAnswerHook([this](QDialog& dialog) { return Answer(dialog); });
    }

    // Used up from the front, one pair for each file dialog. Once it is empty the next file dialog
    // is rejected, so a command that asks again ends instead of waiting.
    std::deque<std::pair<QString, QString>> files; // filter, name
    // Used up from the front, one for each message box. A box that only informs needs no entry,
    // because an empty queue answers 0.
    std::deque<int> answers;                       // message-box buttons
    QString pdf;                                   // empty: the set-up is cancelled
    std::vector<std::pair<QString, QString>> boxes; // caption, text
    QStringList dialogs;                           // object names of the dialogs shown

private:
    // Logs the dialog before answering it, so a cancelled dialog is listed too. It then tells the
    // dialogs apart by cast: message boxes first, then the printer set-up, then file dialogs. The
    // returned number stands for the user's answer, and a dialog of any other kind gets 0, which
    // is the value of QDialog::Rejected.
    int Answer(QDialog& dialog)
    {
        dialogs << dialog.objectName();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            // The caption and text are copied now, as the box need not exist any longer when the
            // test looks at them.
            boxes.emplace_back(box->windowTitle(), box->text());
            if (answers.empty())
                return 0;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        if (auto* setup = qobject_cast<QPrintDialog*>(&dialog)) {
            if (pdf.isEmpty())
                return QDialog::Rejected;
            // Printing to a PDF file makes the result independent of the printers installed on the
            // machine and leaves a file that the test can inspect.
            setup->printer()->setOutputFormat(QPrinter::PdfFormat);
            setup->printer()->setOutputFileName(pdf);
            return QDialog::Accepted;
        }
        if (auto* files_ = qobject_cast<QFileDialog*>(&dialog)) {
            // The trailing underscore in files_ keeps the dialog apart from the queue files, which
            // is still needed in this branch.
            if (files.empty())
                return QDialog::Rejected;
            files_->selectNameFilter(files.front().first);
            files_->selectFile(files.front().second);
            files.pop_front();
            return QDialog::Accepted;
        }
        return 0;
    }

    ScopedModalAnswers m_restoreOnExit;
};

// These texts go to selectNameFilter, so they have to match a filter that the dialog offers,
// character for character.
const char GifFilter[] = "GIF Movie File (*.gif)";
const char MngFilter[] = "MNG Movie File (*.mng)";
const char PngFrames[] = "PNG Files (*.png)";

// A view window on a group of three molecules that look different (three
// atoms each: a chain of carbons, a bent nitrogen chain, an upright oxygen
// chain), the second one shown.
class ViewOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs an X display with OpenGL";
        ASSERT_TRUE(m_dir.isValid());
        m_savedRecord = GlobalPrefData()->record;
        CPrefRecord& prefs = GlobalPrefData()->record;
        // Frames are compared pixel by pixel with Reference(), which grabs with 1 as its first
        // argument. These two settings hold the movie capture to the same resolution and to
        // colour, whatever the user's preferences say.
        prefs.m_MovieCaptureResolution = 1;
        prefs.m_MovieCaptureGrayScale = false;
        // The reader looks at neither the name nor the contents of the file: any load yields the
        // same three records. They are built afresh on each call, so no two connections share
        // them.
        GlobalConnCtrl()->SetReaderFactory([](int type, const QString& name, const CFileOpenInfo& info, bool) {
            std::vector<CResultData*> records{
                testresults::Record({{6, 0.0, 0.0, 0.0}, {6, 1.5, 0.0, 0.0}, {6, 3.0, 0.0, 0.0}}),
                testresults::Record({{7, 0.0, 0.0, 0.0}, {7, 1.4, 1.0, 0.0}, {7, 2.8, 0.0, 0.0}}),
                testresults::Record({{8, 0.0, 0.0, 0.0}, {8, 0.0, 1.3, 0.0}, {8, 0.0, 2.6, 0.0}})};
            return std::unique_ptr<CConnection>(new CTestConnection(name, info, type, records));
        });
        const QString input = m_dir.filePath(QStringLiteral("three.pdb"));
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement. Nothing has to be in it, because the atoms come from the reader
        // factory above.
        QFile(input).open(QIODevice::WriteOnly);
        ASSERT_TRUE(m_files.LoadFile(input, CFileOpenInfo(), 11, CFileAction::SingleGroup, true));
        // The tests type bare names such as "film" and then look for the results in m_dir, so the
        // current directory has to be the test directory before a command runs.
        QDir::setCurrent(m_dir.path());
        ASSERT_EQ(GlobalViewCtrl()->Views().size(), 1);
        m_window = GlobalViewCtrl()->Views().first();
        // SaveMovieSlot is given a number and no view, so the window must be the active view for
        // the movie tests to act on it.
        GlobalViewCtrl()->SetActiveView(m_window, false, true);
        ASSERT_EQ(GlobalViewCtrl()->ActiveView(), m_window);
        m_group = m_window->Molecule()->Group();
        ASSERT_EQ(m_group->MoleculeCount(), 3);
        m_window->resize(320, 240);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        // Starting at the second of three molecules makes playing order, 2, 3, 1, differ from file
        // order, 1, 2, 3. It also lets ShownNumber() reveal a run that leaves the view on another
        // molecule.
        m_window->SetMolNum(2);
        m_view = m_window->CurrentGLView();
        ASSERT_TRUE(m_view);
        // Tests compare picture sizes and pixels taken at different moments, so the size must have
        // settled before any of them starts.
        testviews::WaitForSteadyViewSize(m_view);
        ASSERT_TRUE(m_view->viewWidth > 0 && m_view->viewHeight > 0);
    }
    void TearDown() override
    {
        GlobalPrefData()->record = m_savedRecord;
        GlobalViewCtrl()->CloseViews(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        // The list is read again on each turn because RemoveGroup shortens it. Walking over the
        // list while removing from it would skip groups or use a stale iterator.
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        testresults::CloseAllConnections();
        GlobalConnCtrl()->SetReaderFactory(nullptr);
        // Objects given to deleteLater() wait for an event loop, and none runs between tests.
        // Sending their events here destroys them now and keeps them from reaching into the next
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The current directory must leave m_dir before the fixture's members are destroyed, since
        // QTemporaryDir removes its directory in its destructor.
        QDir::setCurrent(m_previous);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // The files of the test directory other than the loaded one.
    QStringList Written() const
    {
        // Directories are listed as well as files, which UnwritableMovieTest relies on for its
        // blocked names. The result is sorted by name, so expected lists have to be written in
        // that order.
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(QStringLiteral("three.pdb"));
        return names;
    }
    static QStringList FrameDirectories()
    {
        // This looks in the application's temporary directory, not in m_dir. Something may be
        // there before a test starts, so callers compare the list from before a run with the one
        // after it instead of expecting none.
        return QDir(GApp::AppTempDir()).entryList({QStringLiteral("molgroup_movie_frames*")}, QDir::AllEntries);
    }
    // Numbers count from 1, as in SetMolNum: after SetUp the answer is 2.
    int ShownNumber() const { return m_group->MoleculeNumber(m_window->Molecule()); }
    // The view as a movie frame shows molecule n.
    QImage Reference(int n)
    {
        // This changes the molecule shown and does not change it back, so a test has to check
        // ShownNumber() before it asks for a reference picture.
        m_window->SetMolNum(n);
        m_view->SetCaptureKind(RGLWidget::MovieCapture);
        const QImage image = m_view->GrabImage(1, true, false, false);
        m_view->SetCaptureKind(RGLWidget::NoCapture);
        // QImage counts pictures of different formats as unequal even when their pixels agree.
        // Both the grabbed picture and the frame read from disk are therefore brought to RGB32
        // before they are compared.
        return image.convertToFormat(QImage::Format_RGB32);
    }
    static QByteArray Head(const QString& name, int bytes)
    {
        QFile file(name);
        // A short file gives just the bytes it has, and one that cannot be opened gives an empty
        // array. Asking for more than expected thus checks the whole content: with 16 bytes asked,
        // "keep me" matches only if the file still holds those 7 bytes and nothing after them.
        return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
    }

    ScopedMessageCapture m_quiet;
    // Read while the fixture is constructed, which is before SetUp moves the current directory.
    QString m_previous = QDir::currentPath();
    QTemporaryDir m_dir;
    CPrefRecord m_savedRecord;
    CFileAction m_files{nullptr, "app_file_action"};
    // A test that deletes the window itself sets this to null afterwards, so that no stale pointer
    // remains here.
    CGraphicView* m_window = nullptr;
    CMolGroup* m_group = nullptr;
    // The view goes with m_window, as ViewGoneTest checks, and this plain pointer is not cleared
    // by that. It must not be used once a test has deleted the window.
    CGLViewWidget* m_view = nullptr;
};

// ---- Movie file names

struct MovieNameCase
{
    const char* label;
    const char* typed;
    const char* filter;
    const char* written; // empty: refused
};

// The parameter comes from WithParamInterface and not from TestWithParam, because ViewOutputTest
// already derives from ::testing::Test and TestWithParam would bring in that base a second time.
class MovieNameTest : public ViewOutputTest, public ::testing::WithParamInterface<MovieNameCase>
{
};

// An accepted name must produce exactly the expected file without a message; a refused one must
// produce one message and no file. For example, "film" under the GIF filter becomes film.gif,
// while "film.mng" under the same filter is refused although .mng is a movie extension. In both
// cases the temporary frames are gone and molecule 2 is shown again.
TEST_P(MovieNameTest, ExtensionFollowsTheFilterExactlyAndNoFramesStay)
{
    const MovieNameCase& c = GetParam();
    const QStringList framesBefore = FrameDirectories();
    OutputPlayer player;
    player.files = {{QLatin1String(c.filter), QLatin1String(c.typed)}};
    m_files.SaveMovieSlot(0);
    if (*c.written) {
        EXPECT_TRUE(player.boxes.empty());
        EXPECT_EQ(Written(), QStringList{QLatin1String(c.written)});
        // GIF8 is the common start of GIF87a and GIF89a. The MNG signature begins with the byte
        // 0x8A; the hexadecimal escape ends before the M, which is no hexadecimal digit, so the
        // literal holds four bytes.
        const QByteArray signature = QByteArray(c.written).endsWith(".gif") ? QByteArray("GIF8")
                                                                          : QByteArray("\x8aMNG", 4);
        EXPECT_EQ(Head(Path(QLatin1String(c.written)), 4), signature);
    } else {
        ASSERT_EQ(player.boxes.size(), 1u);
        EXPECT_EQ(player.boxes[0].first, QStringLiteral("Invalid File Name"));
        EXPECT_EQ(player.boxes[0].second,
                  QStringLiteral("Movie file names must have either a \".gif\" or \".mng\" extension"));
        EXPECT_TRUE(Written().isEmpty());
    }
    EXPECT_EQ(FrameDirectories(), framesBefore);
    EXPECT_EQ(ShownNumber(), 2);
}

INSTANTIATE_TEST_SUITE_P(Names, MovieNameTest,
                         ::testing::Values(MovieNameCase{"GifAdded", "film", GifFilter, "film.gif"},
                                           MovieNameCase{"MngAdded", "film", MngFilter, "film.mng"},
                                           MovieNameCase{"UpperCase", "film.GIF", GifFilter, ""},
                                           MovieNameCase{"OtherFilter", "film.mng", GifFilter, ""}),
                         [](const ::testing::TestParamInfo<MovieNameCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(ViewOutputTest, FramesRunOnceThroughTheGroupFromTheActiveMolecule)
{
    OutputPlayer player;
    player.files = {{QLatin1String(PngFrames), QStringLiteral("movie.png")}};
    // Kind 1 writes frames alone, so one file dialog is enough and no movie name is asked for.
    m_files.SaveMovieSlot(1);
    EXPECT_TRUE(player.boxes.empty());
    const QStringList frames{"movie0000.png", "movie0001.png", "movie0002.png"};
    ASSERT_EQ(Written(), frames);
    // This has to come before the loop below, where Reference() switches the molecule.
    EXPECT_EQ(ShownNumber(), 2);
    EXPECT_EQ(m_view->CaptureKindValue(), RGLWidget::NoCapture);
    EXPECT_EQ(m_view->OffScreenStateValue(), RGLWidget::OnScreen);
    // The run starts at the molecule shown and wraps round at the end of the group: movie0000.png
    // shows molecule 2, movie0001.png molecule 3 and movie0002.png molecule 1.
    const int order[] = {2, 3, 1};
    QList<QImage> shown;
    for (int k = 0; k < 3; ++k) {
        const QImage frame = QImage(Path(frames[k])).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(frame, Reference(order[k])) << "frame " << k;
        shown << frame;
    }
    // The molecules look different, so the order is seen in the pictures.
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_NE(shown[0], shown[2]);
}

TEST_F(ViewOutputTest, BothKeepsTheFramesBesideTheMovie)
{
    OutputPlayer player;
    // Kind 2 asks twice, first for the movie and then for the frames, and the queue must hold the
    // answers in that order. The name "shot" has no extension, so .tif comes from the chosen
    // filter and the frame number goes before it.
    player.files = {{QLatin1String(GifFilter), QStringLiteral("film.gif")},
                    {QStringLiteral("TIFF Files (*.tif)"), QStringLiteral("shot")}};
    m_files.SaveMovieSlot(2);
    EXPECT_TRUE(player.boxes.empty());
    EXPECT_EQ(Written(), QStringList({"film.gif", "shot0000.tif", "shot0001.tif", "shot0002.tif"}));
    EXPECT_EQ(Head(Path("film.gif"), 4), QByteArray("GIF8"));
    // "II" is the byte-order mark of a little-endian TIFF file.
    EXPECT_EQ(Head(Path("shot0001.tif"), 2), QByteArray("II"));
}

TEST_F(ViewOutputTest, CancelDuringCaptureLeavesNoFramesNoMovieAndTheViewAsItWas)
{
    OutputPlayer player;
    player.files = {{QLatin1String(GifFilter), QStringLiteral("film")},
                    {QLatin1String(PngFrames), QStringLiteral("movie")}};
    // Cancel once the first frame is written.
    QTimer clicker;
    // With an interval of 0 the timer fires whenever events are processed, and here that happens
    // inside SaveMovieSlot. This is how the test gets to act in the middle of a call that has not
    // returned.
    QObject::connect(&clicker, &QTimer::timeout, [&]() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            // The file is tested as well as the progress value, so that the cancel arrives when
            // there is already a frame on disk to be cleaned up.
            if (progress && progress->objectName() == QLatin1String("progress") && progress->value() >= 1
                && QFile::exists(Path("movie0000.png"))) {
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                // Stopping the timer prevents a second click and also records that the cancel took
                // place, which the test checks after the run.
                clicker.stop();
            }
        }
    });
    clicker.start(0);
    m_files.SaveMovieSlot(2);
    EXPECT_FALSE(clicker.isActive()) << "the run was never cancelled";
    EXPECT_TRUE(Written().isEmpty()) << qPrintable(Written().join(' '));
    EXPECT_EQ(m_view->CaptureKindValue(), RGLWidget::NoCapture);
    EXPECT_EQ(m_view->OffScreenStateValue(), RGLWidget::OnScreen);
    EXPECT_EQ(ShownNumber(), 2);
}

// A window that goes while the run passes events ends the run without
// touching the window, its view or the progress box: once the first frame is
// written, inside the box's own update for the second frame, and while the
// second frame's pixels are read (the read runs events between its tiles).
struct WindowGoneCase
{
    const char* label;
    int progress; // the box's value when the window goes
    const char* written; // the last frame file on disk by then
    // When set, the window goes only while the view reports that it is capturing. The progress
    // value and the file alone would already hold before the second grab starts.
    bool duringGrab;
};

class WindowGoneTest : public ViewOutputTest, public ::testing::WithParamInterface<WindowGoneCase>
{
};

TEST_P(WindowGoneTest, TheRunEndsAndLeavesNoFrames)
{
    const WindowGoneCase& c = GetParam();
    OutputPlayer player;
    player.files = {{QLatin1String(GifFilter), QStringLiteral("film")},
                    {QLatin1String(PngFrames), QStringLiteral("movie")}};
    bool boxKept = false;
    testsupport::ScopedFreedMemoryFill freedMemoryFill;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&]() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            // The conditions pick the moment. Value 1 with movie0000.png on disk is the time after
            // the first frame, value 2 with movie0001.png is the second update, and value 1 with
            // the view capturing is the second grab. The view is read last and only for that last
            // case; it still exists then, since the timer stops at the first hit.
            if (progress && progress->objectName() == QLatin1String("progress") && progress->value() >= c.progress
                && QFile::exists(Path(QLatin1String(c.written))) && (!c.duringGrab || m_view->capturing)) {
                // The timer stops before the window is deleted, because another call of this
                // handler could read m_view after it has gone.
                closer.stop();
                // The guarded pointer turns null if deleting the window takes the box along, for
                // instance as one of its children.
                const QPointer<QProgressDialog> box(progress);
                delete m_window;
                m_window = nullptr;
                // The run may be inside the box's own update: the box must outlive the window.
                boxKept = !box.isNull();
                // The handler must leave the loop here: the list of top-level widgets was made
                // before the deletion and may still hold pointers to widgets that went with the
                // window.
                return;
            }
        }
    });
    closer.start(0);
    m_files.SaveMovieSlot(2);
    EXPECT_FALSE(closer.isActive()) << "the window was never deleted";
    EXPECT_TRUE(boxKept);
    // Only files can be checked here. The view's capture state, which the cancel test also looks
    // at, went with the window.
    EXPECT_TRUE(Written().isEmpty()) << qPrintable(Written().join(' '));
}

INSTANTIATE_TEST_SUITE_P(Moments, WindowGoneTest,
                         ::testing::Values(WindowGoneCase{"AfterTheFirstFrame", 1, "movie0000.png", false},
                                           WindowGoneCase{"DuringTheBoxsUpdate", 2, "movie0001.png", false},
                                           WindowGoneCase{"DuringAGrab", 1, "movie0000.png", true}),
                         [](const ::testing::TestParamInfo<WindowGoneCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(ViewOutputTest, AnExistingMovieIsOverwrittenOnlyAfterYes)
{
    QFile kept(Path("film.mng"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("keep me");
    // Closing writes the buffered text to disk, so the command finds the finished file and Head()
    // can read it back later.
    kept.close();
    OutputPlayer player;
    // The extension the filter adds makes the name of the existing file.
    player.files = {{QLatin1String(MngFilter), QStringLiteral("film")}};
    player.answers = {QMessageBox::No};
    m_files.SaveMovieSlot(0);
    ASSERT_EQ(player.boxes.size(), 1u);
    EXPECT_EQ(player.boxes[0].first, QStringLiteral("Save Molecule Group Movie"));
    EXPECT_EQ(Written(), QStringList{"film.mng"});
    EXPECT_EQ(Head(Path("film.mng"), 16), QByteArray("keep me"));
}

TEST_F(ViewOutputTest, AnExistingFrameIsOverwrittenOnlyAfterYes)
{
    QFile kept(Path("movie0001.png"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("keep me");
    kept.close();
    {
        OutputPlayer player;
        player.files = {{QLatin1String(PngFrames), QStringLiteral("movie.png")}};
        player.answers = {QMessageBox::No};
        m_files.SaveMovieSlot(1);
        ASSERT_EQ(player.boxes.size(), 1u);
        EXPECT_EQ(player.boxes[0],
                  std::make_pair(QStringLiteral("Save Molecule Group Movie"),
                                 QStringLiteral("File already exists.  Overwrite it?")));
        // Only the second frame's file existed beforehand, yet movie0000.png is missing too:
        // answering No leaves no part of the run behind, not even frames whose names were free.
        EXPECT_EQ(Written(), QStringList{"movie0001.png"});
        EXPECT_EQ(Head(Path("movie0001.png"), 16), QByteArray("keep me"));
    }
    // A new player is needed because the first one has used up its file name and its answer.
    OutputPlayer player;
    player.files = {{QLatin1String(PngFrames), QStringLiteral("movie.png")}};
    player.answers = {QMessageBox::Yes};
    m_files.SaveMovieSlot(1);
    EXPECT_EQ(Written(), QStringList({"movie0000.png", "movie0001.png", "movie0002.png"}));
    EXPECT_EQ(Head(Path("movie0001.png"), 4), QByteArray("\x89PNG"));
}

// What the run was asked to write is taken by directories: the failure is
// reported once, and the directories are left alone.
struct UnwritableMovieCase
{
    const char* label;
    // The number given to SaveMovieSlot: 0 makes the movie alone, 1 the frames alone and 2 both.
    int kind;
    const char* filter;
    const char* name;
    // Serves twice, as the directories to create and as the expected listing afterwards, so the
    // names must be in sorted order.
    QStringList taken;
};

class UnwritableMovieTest : public ViewOutputTest, public ::testing::WithParamInterface<UnwritableMovieCase>
{
};

TEST_P(UnwritableMovieTest, TheFailureIsReportedOnce)
{
    const UnwritableMovieCase& c = GetParam();
    // A directory of the same name counts as existing, which brings up the overwrite question, and
    // it cannot be opened for writing, which makes the run fail after the answer Yes.
    for (const QString& name : c.taken)
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(name));
    OutputPlayer player;
    player.files = {{QLatin1String(c.filter), QLatin1String(c.name)}};
    player.answers = {QMessageBox::Yes};
    m_files.SaveMovieSlot(c.kind);
    // One question and one error are expected even with three blocked frames. The single Yes goes
    // to the question; the error box finds the queue empty and gets 0.
    ASSERT_EQ(player.boxes.size(), 2u);
    EXPECT_EQ(player.boxes[0].second, QStringLiteral("File already exists.  Overwrite it?"));
    EXPECT_EQ(player.boxes[1].first, QStringLiteral("Error"));
    EXPECT_TRUE(player.boxes[1].second.contains(QLatin1String("Failure writing image file")));
    EXPECT_EQ(Written(), c.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Taken, UnwritableMovieTest,
    ::testing::Values(UnwritableMovieCase{"MovieAlone", 0, GifFilter, "film", {"film.gif"}},
                      UnwritableMovieCase{"FramesAlone", 1, PngFrames, "movie.png",
                                          {"movie0000.png", "movie0001.png", "movie0002.png"}}),
    [](const ::testing::TestParamInfo<UnwritableMovieCase>& info) { return std::string(info.param.label); });

// ---- Save Image File

// Answers the save-image dialog with a filter and a name.
int AnswerSaveImage(QDialog& dialog, const QString& filter, const QString& name)
{
    auto* hook = qobject_cast<CSaveImageHook*>(&dialog);
    // Returning 0 for other dialogs lets a hook pass anything on to this function without checking
    // the type first.
    if (!hook)
        return 0;
    hook->selectNameFilter(filter);
    hook->selectFile(name);
    return QDialog::Accepted;
}

TEST_F(ViewOutputTest, SaveImageRefusesAnUnknownTypeAndAsksBeforeOverwriting)
{
    std::vector<std::pair<QString, QString>> boxes;
    int overwrite = QMessageBox::No;
    QString typed = QStringLiteral("picture.xyz");
    // Declared after the variables that the hook captures by reference, so it is destroyed before
    // them.
    ScopedModalAnswers restore;
    SetModalAnswerHook([&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            boxes.emplace_back(box->windowTitle(), box->text());
            // Both overwrite and typed are captured by reference, so the test changes the answers
            // between its three runs without setting a new hook.
            return overwrite;
        }
        return AnswerSaveImage(dialog, QStringLiteral("PNG Files (*.png)"), typed);
    });
    m_files.SaveImage(m_view);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::make_pair(QStringLiteral("Error"),
                                       QStringLiteral("AppWindow::SaveImage().  Bad file name or unknown file type")));
    EXPECT_TRUE(Written().isEmpty());

    QFile existing(Path("picture.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("older picture");
    existing.close();
    boxes.clear();
    // The filter completes this to picture.png, the file just created, so the question must be
    // about the completed name and not the typed one.
    typed = QStringLiteral("picture");
    m_files.SaveImage(m_view);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::make_pair(QStringLiteral("Saving Image"),
                                       QStringLiteral("File already exists.  Overwrite it?")));
    EXPECT_EQ(Head(Path("picture.png"), 32), QByteArray("older picture"));

    overwrite = QMessageBox::Yes;
    // The size is noted before the command runs, so the saved picture is measured against the view
    // as it was then.
    const QSize viewSize(m_view->viewWidth, m_view->viewHeight);
    m_files.SaveImage(m_view);
    // Naming the format makes the load fail if the file still holds the older text. The picture
    // would then be null with size 0 x 0, and the size check would catch it.
    const QImage saved(Path("picture.png"), "PNG");
    const int factor = GlobalPrefData()->record.m_ImageCaptureResolution;
    // The factor applies to both sides: with a factor of 2, a view of 300 x 200 would have to give
    // 600 x 400.
    EXPECT_EQ(saved.size(), viewSize * factor);
    EXPECT_EQ(m_view->CaptureKindValue(), RGLWidget::NoCapture);
}

TEST_F(ViewOutputTest, SaveImageWritesVectorOutputOfTheShownMolecule)
{
    ScopedModalAnswers restore;
    int asked = 0;
    SetModalAnswerHook([&](QDialog& dialog) {
        ++asked;
        return AnswerSaveImage(dialog, QStringLiteral("Vector Image Files (*.eps* *.ps)"), QStringLiteral("picture"));
    });
    m_files.SaveImage(m_view);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Written(), QStringList({QStringLiteral("picture.eps")}));
    // The limit is 1,048,576 bytes. The whole file has to fit in it, since the last check looks at
    // how the text ends.
    const QByteArray text = Head(Path("picture.eps"), 1 << 20);
    EXPECT_TRUE(text.startsWith("%!PS-Adobe-3.0 EPSF-3.0\n"));
    // The leading line break restricts the count to lines that begin with the marker. With the
    // molecule shown, three such lines are expected, one for each atom.
    EXPECT_EQ(text.count("\n%Atom "), m_view->Molecule()->GetAtomList()->Count());
    EXPECT_TRUE(text.endsWith("%%Trailer\n%%EOF\n"));
}

// ---- Printing

TEST_F(ViewOutputTest, PrintCapturesAtTheLimitedMagnificationOntoOnePdfPage)
{
    CPrefRecord& prefs = GlobalPrefData()->record;
    prefs.m_PrinterCaptureAutoResolution = true;
    // With a maximum of 1, automatic magnification comes to 1 whatever the printer's resolution
    // is, which makes the message checked below predictable.
    prefs.m_PrinterCaptureMaxResolution = 1;
    {
        ScopedMessageCapture messages;
        OutputPlayer player; // the set-up is cancelled
        m_files.Print(m_view);
        EXPECT_EQ(player.dialogs, QStringList{"print_dialog"});
        // The magnification must not be announced when the user cancels the set-up: the command
        // ends before it captures anything.
        EXPECT_FALSE(messages.Contains(QStringLiteral("Magnify = 1")));
    }
    ScopedMessageCapture messages;
    OutputPlayer player;
    player.pdf = Path("page.pdf");
    m_files.Print(m_view);
    EXPECT_TRUE(messages.Contains(QStringLiteral("Magnify = 1")));
    EXPECT_EQ(Head(player.pdf, 5), QByteArray("%PDF-"));
    EXPECT_EQ(m_view->CaptureKindValue(), RGLWidget::NoCapture);
    // No override cursor may be left behind, otherwise the application would go on showing it
    // after printing.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- A view that goes while a dialog is open

// Print and Save Image File end quietly when the view goes while one of their
// dialogs waits for the user: nothing is captured, written or asked after it.
struct ViewGoneCase
{
    const char* label;
    bool print;
    // Compared with the exact class name from the dialog's meta-object, so a subclass that has its
    // own Q_OBJECT would not match.
    const char* goneDuring; // class of the dialog during which the window goes
    bool existing;          // picture.png is there before
};

class ViewGoneTest : public ViewOutputTest, public ::testing::WithParamInterface<ViewGoneCase>
{
};

TEST_P(ViewGoneTest, TheCommandEndsWithoutTouchingTheView)
{
    const ViewGoneCase& c = GetParam();
    if (c.existing) {
        // The file object ends with this block, which closes it and puts the text on disk before
        // the command starts.
        QFile existing(Path("picture.png"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("older picture");
    }
    QStringList shown;
    ScopedModalAnswers restore;
    SetModalAnswerHook([&](QDialog& dialog) {
        const QString kind = QString::fromLatin1(dialog.metaObject()->className());
        shown << kind;
        // Answered as a user would go on, then the window goes under it.
        int answer = QMessageBox::Yes;
        if (auto* setup = qobject_cast<QPrintDialog*>(&dialog)) {
            setup->printer()->setOutputFormat(QPrinter::PdfFormat);
            setup->printer()->setOutputFileName(Path("page.pdf"));
            answer = QDialog::Accepted;
        } else if (qobject_cast<CSaveImageHook*>(&dialog)) {
            answer = AnswerSaveImage(dialog, QStringLiteral("PNG Files (*.png)"), QStringLiteral("picture"));
        }
        // The window is deleted while the dialog is still being answered, and the answer remains
        // one that tells the command to go on. In the last case the save dialog gives "picture",
        // the existing picture.png brings up the question, and Yes comes back from it with no view
        // left; the old file must survive all the same.
        if (kind == QLatin1String(c.goneDuring)) {
            delete m_window;
            m_window = nullptr;
        }
        return answer;
    });
    // The test needs its own guarded pointer, because m_view keeps its old value when the view is
    // destroyed.
    const QPointer<CGLViewWidget> view(m_view);
    if (c.print)
        m_files.Print(m_view);
    else
        m_files.SaveImage(m_view);
    EXPECT_TRUE(view.isNull());
    // The dialog that lost the view must be the last one shown, so a later question or error
    // message fails the test.
    EXPECT_EQ(shown.last(), QLatin1String(c.goneDuring)) << qPrintable(shown.join(' '));
    EXPECT_EQ(Written(), c.existing ? QStringList{"picture.png"} : QStringList());
    if (c.existing) {
        EXPECT_EQ(Head(Path("picture.png"), 32), QByteArray("older picture"));
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ViewGoneTest,
    ::testing::Values(ViewGoneCase{"PrinterSetUp", true, "QPrintDialog", false},
                      ViewGoneCase{"SaveDialog", false, "CSaveImageHook", false},
                      ViewGoneCase{"OverwriteQuestion", false, "QMessageBox", true}),
    [](const ::testing::TestParamInfo<ViewGoneCase>& info) { return std::string(info.param.label); });

// ---- The main window's ways into the output

// The class of every dialog one command shows, each cancelled.
class DialogClasses
{
public:
    DialogClasses()
    {
        // Returning 0 rejects each dialog, so a command gets no further than a cancelling user
        // would. As in OutputPlayer, the hook refers to this object, which must outlive the
        // command.
        SetModalAnswerHook([this](QDialog& dialog) {
            shown << QString::fromLatin1(dialog.metaObject()->className());
            return 0;
        });
    }
    QStringList shown;

private:
    ScopedModalAnswers m_restoreOnExit;
};

class MainWindowOutputTest : public ViewOutputTest
{
protected:
    void TearDown() override
    {
        // The popup hook refers to local variables of the test that has just ended, so it is
        // removed before anything else is taken down.
        SetPopupMenuAnswerHook(nullptr);
        // The main window goes before the base class closes the views and removes the groups.
        DestroyGlobalAppWindow();
        ViewOutputTest::TearDown();
    }
};

TEST_F(MainWindowOutputTest, APreviewsMenuPrintsAndSavesImagesOfItsOwnView)
{
    ASSERT_NE(GlobalAppWindow(), nullptr);
    m_view->preview = true;
    const std::pair<const char*, const char*> routes[] = {{"Print...", "QPrintDialog"},
                                                          {"Save Image File...", "CSaveImageHook"}};
    for (const auto& route : routes) {
        SCOPED_TRACE(route.first);
        // The hook is set again for each route because it captures the route by reference. A
        // missing or disabled entry gives null, so nothing is chosen, no dialog appears and the
        // comparison below fails.
        SetPopupMenuAnswerHook([&](QMenu& menu) -> QAction* {
            for (QAction* action : menu.findChildren<QAction*>()) {
                if (action->text() == QLatin1String(route.first))
                    return action->isEnabled() ? action : nullptr;
            }
            return nullptr;
        });
        DialogClasses dialogs;
        const QPoint at(30, 30);
        QTest::mousePress(m_view, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(m_view, Qt::RightButton, Qt::NoModifier, at);
        // Qt delivers a request for a context menu as an event of its own, so it is sent here in
        // addition to the press and release of the right button.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_view->mapToGlobal(at));
        QApplication::sendEvent(m_view, &event);
        QCoreApplication::sendPostedEvents(m_view, 0); // the menu's closing
        EXPECT_EQ(dialogs.shown, QStringList{QLatin1String(route.second)});
    }
}

TEST_F(MainWindowOutputTest, TheStatusBarTellsOfAnEpsWriteOfMoreThan500Atoms)
{
    AppWindow* app = GlobalAppWindow();
    ASSERT_NE(app, nullptr);
    // The two counts lie on either side of the limit: 500 atoms must pass without a message, while
    // 501 must be announced.
    for (const int atoms : {500, 501}) {
        SCOPED_TRACE(atoms);
        CAtomList list;
        // The atoms form a grid of 25 to a row, 1.5 apart, so no two coincide. Atom 27, for
        // example, is in column 2 of row 1, at (3.0, 1.5).
        for (int i = 0; i < atoms; ++i)
            list.AddAtom(new CAtom(6, 1.5 * (i % 25), 1.5 * (i / 25), 0.0), false, false);
        m_view->Molecule()->AssignAtomList(&list, false);
        // The spy starts after the atoms are assigned, so it records only what the status bar
        // shows during the write. The empty text expected last is the message being cleared.
        QSignalSpy messages(app->statusBar(), &QStatusBar::messageChanged);
        CPrintDialog::DoEPS(m_view, Path(QStringLiteral("many.eps")), true);
        QStringList shown;
        for (const QList<QVariant>& message : messages)
            shown << message.at(0).toString();
        if (atoms > 500)
            EXPECT_EQ(shown, QStringList({QStringLiteral("Writing EPS file ..."), QString()}));
        else
            EXPECT_TRUE(shown.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("many.eps"))));
    }
}

TEST_F(MainWindowOutputTest, LoadAndPrintPrintsOnlyAResultFileThatStillExists)
{
    AppWindow* app = GlobalAppWindow();
    // The test reader serves any name, existing or not.
    const std::pair<const char*, bool> cases[] = {{"three.pdb", true}, {"gone.pdb", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        DialogClasses dialogs;
        // The load succeeds in both cases, since the reader does not need the file; only the print
        // set-up depends on whether the file is there.
        EXPECT_TRUE(app->LoadAndPrint(Path(QLatin1String(c.first)), CFileOpenInfo(), 0, 0));
        EXPECT_EQ(dialogs.shown.contains(QStringLiteral("QPrintDialog")), c.second);
    }
}

} // namespace

// ---- Print layout (no view needed)

struct MagnificationCase
{
    double scale;
    bool automatic;
    int maximum;
    // The fixed magnification, which applies when automatic is off.
    int resolution;
    int expected;
};

// Derives from the plain test class and not from ViewOutputTest, so these cases also run on the
// offscreen platform, where the view tests are skipped.
class PrintMagnificationTest : public ::testing::TestWithParam<MagnificationCase>
{
};

TEST_P(PrintMagnificationTest, AutomaticTakesTheCeilingWithinTheMaximum)
{
    const MagnificationCase& c = GetParam();
    EXPECT_EQ(PrintMagnification(c.scale, c.automatic, c.maximum, c.resolution), c.expected);
}

// The ratio 600/96 is 6.25, whose ceiling 7 is cut to the maximum 4, or to 1 when that is the
// maximum. 2.01 goes up to 3, and 0.5 to 1. With automatic off the result is the fixed 3, whatever
// the ratio. A maximum of 0 still gives 1, so the result never falls to zero here.
INSTANTIATE_TEST_SUITE_P(Cases, PrintMagnificationTest,
                         ::testing::Values(MagnificationCase{600.0 / 96.0, true, 4, 3, 4},
                                           MagnificationCase{600.0 / 96.0, true, 1, 3, 1},
                                           MagnificationCase{2.01, true, 4, 3, 3},
                                           MagnificationCase{0.5, true, 4, 3, 1},
                                           MagnificationCase{600.0 / 96.0, false, 4, 3, 3},
                                           MagnificationCase{600.0 / 96.0, true, 0, 3, 1}));

struct PlacementCase
{
    const char* label;
    // The image size is in captured pixels and is divided by the magnification to get back to
    // screen pixels, so a finer capture does not print larger.
    int imageWidth, imageHeight, magnification;
    // Printed units for one screen pixel, separately across and down, as a printer's two
    // resolutions may differ.
    double sx, sy;
    int pageWidth, pageHeight;
    QRectF expected;
};

class PrintPlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

// The printed size is the image size divided by the magnification and multiplied by sx or sy. It
// is reduced if it exceeds the page but not enlarged to fill it, and half of the space left over
// goes before it. For the wide case y is (1000 - 125) / 2 = 437.5; for the one that fits, x is
// (1000 - 200) / 2 = 400 and y is (1000 - 50) / 2 = 475.
TEST_P(PrintPlacementTest, ShrinksToThePageKeepingTheAspectAndCentres)
{
    const PlacementCase& c = GetParam();
    const QRectF place
        = PrintPlacement(c.imageWidth, c.imageHeight, c.magnification, c.sx, c.sy, c.pageWidth, c.pageHeight);
    EXPECT_DOUBLE_EQ(place.x(), c.expected.x());
    EXPECT_DOUBLE_EQ(place.y(), c.expected.y());
    EXPECT_DOUBLE_EQ(place.width(), c.expected.width());
    EXPECT_DOUBLE_EQ(place.height(), c.expected.height());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintPlacementTest,
    ::testing::Values(
        // 800 x 200 on a 500-wide page: 500 x 125, centred down the page.
        PlacementCase{"Wide", 400, 100, 1, 2.0, 2.0, 500, 1000, QRectF(0.0, 437.5, 500.0, 125.0)},
        // 200 x 800 on a 500-high page: 125 x 500, centred across.
        PlacementCase{"Tall", 100, 400, 1, 2.0, 2.0, 1000, 500, QRectF(437.5, 0.0, 125.0, 500.0)},
        // A tile is 50 x 25 screen pixels: 200 x 50 printed.
        PlacementCase{"Fits", 100, 50, 2, 4.0, 2.0, 1000, 1000, QRectF(400.0, 475.0, 200.0, 50.0)},
        // 1000 x 1000: first to 500 x 500, then to 300 x 300.
        PlacementCase{"Both", 1000, 1000, 1, 1.0, 1.0, 500, 300, QRectF(100.0, 0.0, 300.0, 300.0)}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.label); });

// The arguments are the view's width and height, the number of tiles along each side, and the
// column and row. A 10 x 8 view in 2 x 2 tiles has steps of 5 and 4. The first tile is one pixel
// larger each way, 6 x 5, so it shares pixel column 5 and pixel row 4 with its neighbours. The
// last column and row get no extra pixel, as they would reach past the view.
TEST(PrintTile, TilesOverlapByOnePixelExceptAtTheLastColumnAndRow)
{
    EXPECT_EQ(PrintTile(10, 8, 2, 0, 0), QRect(0, 0, 6, 5));
    EXPECT_EQ(PrintTile(10, 8, 2, 1, 0), QRect(5, 0, 5, 5));
    EXPECT_EQ(PrintTile(10, 8, 2, 0, 1), QRect(0, 4, 6, 4));
    EXPECT_EQ(PrintTile(10, 8, 2, 1, 1), QRect(5, 4, 5, 4));
    // With one tile to a side, the first is also the last, so it is the whole view without any
    // extra pixel.
    EXPECT_EQ(PrintTile(7, 5, 1, 0, 0), QRect(0, 0, 7, 5));
}
