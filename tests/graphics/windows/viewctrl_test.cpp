// The view manager over real view windows: list order and captions, the
// temporary-file caption and the current directory on activation, tiling
// and cascading (which leave the stored default geometry alone), Next and
// Previous, and closing: the group's last window, the quick-launch question.

#include "../viewsupport.h"

#include "../../rbuilder/resultsupport.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/view/glviewwidget.h"
#include "main/app/gapp.h"
#include "main/jobs/duvarjob.h"
#include "main/window/appwindow.h"
#include "utils/core/messagebox.h"
#include "utils/widgets/showhidegroup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using testresults::OpenRecords;
using testresults::Record;
using testviews::ViewWindows;

namespace {

// Opens real windows through the global view manager and checks how it lists, captions, places,
// activates and closes them. The tests share process-wide state: the lists of views and groups,
// the preference record, the current directory and the job runner. Fixtures that change such state
// put it back in TearDown(), where the order matters because closing a window can itself write
// preferences or ask a question. The type registered here lets a signal spy store the group
// pointer that a closing group announces.
[[maybe_unused]] const int GroupType = qRegisterMetaType<CMolGroup*>();

// Without a group list the captions of all windows come back, in the manager's order; with one,
// only those of the listed groups.
QStringList Captions(const CViewCtrl::GroupList* groups = nullptr)
{
    QStringList captions;
    GlobalViewCtrl()->ViewCaptions(captions, groups);
    return captions;
}

void Touch(const QString& name)
{
    QFile file(name);
    // A failed assertion leaves only this helper, not the test that called it. The file is closed
    // by the destructor and stays empty.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A molecule of a new group that shows a record read from the file.
CMolecule* MoleculeOfFile(const QString& path)
{
    CMolecule* molecule = GlobalMolGroupCtrl()->NewGroup()->NewMolecule();
    CResultData* record = Record({{6, 0, 0, 0}});
    // On failure the caller gets null and has to check for it; the new group and molecule stay in
    // the global list.
    if (!OpenRecords(5, 0, {record}, path))
        return nullptr;
    molecule->SetResultData(record, false, true);
    return molecule;
}

} // namespace

TEST_F(ViewWindows, AGroupsWindowsStayTogetherAndAreNumberedWithinTheGroup)
{
    CMolGroup* a = Group(1);
    CMolGroup* b = Group(1);
    CGraphicView* first = Open(a);
    CGraphicView* other = Open(b);
    CGraphicView* second = Open(a);
    // The windows were opened in the order a, b, a, but the third is listed directly behind the
    // first, beside its own group.
    EXPECT_EQ(GlobalViewCtrl()->Views(), (QList<CGraphicView*>{first, second, other}));
    // The V number counts within a group: the second window of the first group is V2, and the
    // other group starts again at V1.
    EXPECT_EQ(Captions(), (QStringList{"G1:M1:V1 - New", "G1:M1:V2 - New", "G2:M1:V1 - New"}));
    const CViewCtrl::GroupList onlyB{b};
    EXPECT_EQ(Captions(&onlyB), QStringList{"G2:M1:V1 - New"});
    EXPECT_EQ(GlobalViewCtrl()->FindViewByCaption(QStringLiteral("G1:M1:V2 - New")), second);
    // Captions are matched with case, so the same text in lower case finds nothing.
    EXPECT_EQ(GlobalViewCtrl()->FindViewByCaption(QStringLiteral("g1:m1:v2 - new")), nullptr);
    // Prefix and title together make up the whole caption, here "G1:M1:V2 - " and "New".
    EXPECT_EQ(second->CaptionPrefix(), QStringLiteral("G1:M1:V2 - "));
    EXPECT_EQ(second->CaptionTitle(), QStringLiteral("New"));
    EXPECT_EQ(GlobalViewCtrl()->GroupViewCount(a), 2);
    EXPECT_EQ(GlobalViewCtrl()->ViewCount(&onlyB), 1);
    EXPECT_EQ(GlobalViewCtrl()->ViewCount(), 3);
}

struct FileCaptionCase
{
    bool temporary;
    const char* marker;
};

class FileCaption : public ViewWindows, public ::testing::WithParamInterface<FileCaptionCase>
{
protected:
    void TearDown() override
    {
        ViewWindows::TearDown();
        testresults::CloseAllConnections();
        // Activation changes the directory of the whole process. In the ordinary case it is left
        // in the test's temporary directory, which has been removed by the time this runs.
        QDir::setCurrent(m_start);
    }
    QString m_start = QDir::currentPath();
};

TEST_P(FileCaption, ShowsTheFileAndMakesItsDirectoryCurrentUnlessItIsTemporary)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString directory = GetParam().temporary ? GApp::AppTempDir() : elsewhere.path();
    ASSERT_FALSE(directory.isEmpty());
    const QString path = QDir(directory).filePath(QStringLiteral("water.com"));
    Touch(path);
    CMolecule* molecule = MoleculeOfFile(path);
    ASSERT_NE(molecule, nullptr);
    // The expected caption uses the path as the record reports it, which need not be spelled like
    // the one passed in.
    const QString full = molecule->ResultData()->FileName(true);
    CGraphicView* view = GlobalViewCtrl()->CreateView(molecule);
    EXPECT_EQ(view->windowTitle(),
              QStringLiteral("G1:M1:V1 - ") + QLatin1String(GetParam().marker) + "water.com (" + full + ")");

    // Creating the view may already have changed the directory, so it is moved to the root first.
    // Whatever is found afterwards then comes from the activation below.
    QDir::setCurrent(QDir::rootPath());
    // Clearing the active view first makes the next call a real change of window, not a repeat for
    // one that is already active.
    GlobalViewCtrl()->SetActiveView(nullptr, false, false);
    GlobalViewCtrl()->SetActiveView(view, false, false);
    EXPECT_EQ(GlobalViewCtrl()->ActiveView(), view);
    EXPECT_EQ(GlobalViewCtrl()->ActiveMolecule(), molecule);
    // A temporary file must leave the directory where it was, at the root.
    const QString expected = GetParam().temporary ? QDir::rootPath() : QFileInfo(full).absolutePath();
    // Canonical paths are compared because the temporary directory may be reached through a
    // symbolic link.
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
    // In the temporary case the file lies in the application's own directory, which no
    // QTemporaryDir of this test cleans up.
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Files, FileCaption,
                         ::testing::Values(FileCaptionCase{false, ""}, FileCaptionCase{true, "TEMP FILE:  "}));

// ---- Arranging

class Arranging : public ViewWindows
{
protected:
    void SetUp() override
    {
        m_saved = GlobalPrefData()->record;
        CPrefRecord& record = GlobalPrefData()->record;
        // These four values are recognisable, so a tiled or cascaded geometry that finds its way
        // into the stored defaults shows up in ExpectDefaultsKept().
        record.m_ViewX = 123;
        record.m_ViewY = 45;
        record.m_ViewWidth = 300;
        record.m_ViewHeight = 200;
        // Windows record their geometry only while the main window shows.
        GlobalAppWindow()->show();
    }
    void TearDown() override
    {
        ViewWindows::TearDown();
        GlobalAppWindow()->hide();
        // The record goes back last, so that geometry stored while the windows close is
        // overwritten too.
        GlobalPrefData()->record = m_saved;
    }
    // Opens n windows of one group and lets the window system settle.
    QList<CGraphicView*> OpenWindows(int n)
    {
        CMolGroup* group = Group(1);
        QList<CGraphicView*> views;
        for (int i = 0; i < n; ++i)
            views.append(Open(group));
        // Move and resize events arrive from the window system with a delay. They are let through
        // here so that they don't mix with those of the arranging under test.
        QTest::qWait(50);
        return views;
    }
    static void ExpectDefaultsKept()
    {
        // An unwanted write would come from a late geometry event, so checking at once could miss
        // it.
        QTest::qWait(100);
        const CPrefRecord& record = GlobalPrefData()->record;
        EXPECT_EQ(record.m_ViewX, 123);
        EXPECT_EQ(record.m_ViewY, 45);
        EXPECT_EQ(record.m_ViewWidth, 300);
        EXPECT_EQ(record.m_ViewHeight, 200);
    }

    CPrefRecord m_saved;
};

struct TileCase
{
    int windows;
    int columns;
    int rows;
};

class Tiling : public Arranging, public ::testing::WithParamInterface<TileCase>
{
};

TEST_P(Tiling, FillsTheCellsRowByRowAndKeepsTheStoredDefaults)
{
    const TileCase& c = GetParam();
    const QList<CGraphicView*> views = OpenWindows(c.windows);
    GlobalViewCtrl()->Tile(nullptr);
    const QRect area = GlobalViewCtrl()->ViewArea();
    // QRect's right() is left() + width() - 1, so this span is one pixel less than the width. An
    // area 1001 pixels wide gives 1000, and three columns of 333 with the remainder left over at
    // the right.
    const int cellWidth = (area.right() - area.left()) / c.columns;
    const int cellHeight = (area.bottom() - area.top()) / c.rows;
    for (int i = 0; i < c.windows; ++i) {
        const QRect frame = views.at(i)->frameGeometry();
        // The index runs along a row first: with three columns, window 4 stands in column 1 of row
        // 1.
        EXPECT_EQ(frame.topLeft(), QPoint(area.left() + (i % c.columns) * cellWidth,
                                          area.top() + (i / c.columns) * cellHeight))
            << "window " << i;
        EXPECT_EQ(frame.size(), QSize(cellWidth, cellHeight)) << "window " << i;
    }
    ExpectDefaultsKept();
}

// The columns are the square root of the count, rounded up, and the rows as many as are then
// needed. Three windows in 2 by 2 cells and five in 3 by 2 each leave the last cell empty.
INSTANTIATE_TEST_SUITE_P(Counts, Tiling,
                         ::testing::Values(TileCase{2, 2, 1}, TileCase{3, 2, 2}, TileCase{5, 3, 2}));

TEST_F(Arranging, CascadingOneWindowFillsTheViewAreaAndAUserMoveBecomesTheDefault)
{
    CGraphicView* view = OpenWindows(1).first();
    // Below a main window at the top of the desktop.
    const QRect mainFrame = GlobalAppWindow()->frameGeometry();
    const QRect area = GlobalViewCtrl()->ViewArea();
    EXPECT_EQ(area.top(), mainFrame.y() + mainFrame.height());
    GlobalViewCtrl()->Cascade(nullptr);
    // A single window gets the same size as one tile of a 1 by 1 grid, including the pixel that
    // right() minus left() drops.
    EXPECT_EQ(view->frameGeometry(),
              QRect(area.left(), area.top(), area.right() - area.left(), area.bottom() - area.top()));
    ExpectDefaultsKept();

    // A move made outside Tile() and Cascade() counts as the user's. For a top-level window move()
    // places the frame, so the stored position is that of the frame, not of the contents.
    view->move(area.left() + 40, area.top() + 30);
    QTest::qWait(100);
    EXPECT_EQ(GlobalPrefData()->record.m_ViewX, area.left() + 40);
    EXPECT_EQ(GlobalPrefData()->record.m_ViewY, area.top() + 30);
}

TEST_F(Arranging, ANewWindowStepsPastOneAlreadyAtTheDefaultPosition)
{
    const QList<CGraphicView*> views = OpenWindows(2);
    // The stored position applies to the frame but the stored size to the contents, hence
    // frameGeometry() here and size() below.
    EXPECT_EQ(views.at(0)->frameGeometry().topLeft(), QPoint(123, 45));
    EXPECT_EQ(views.at(0)->size(), QSize(300, 200));
    const int step = TitleBarHeight(views.at(1));
    // The step is one title bar in both directions. With a bar of 20 pixels the second window
    // would stand at 143, 65, leaving the first one's title in sight.
    EXPECT_EQ(views.at(1)->frameGeometry().topLeft(), QPoint(123 + step, 45 + step));
    ExpectDefaultsKept();
}

// ---- Stepping through the windows

TEST_F(ViewWindows, NextAndPreviousWrapWithinTheListedGroups)
{
    CMolGroup* a = Group(1);
    CMolGroup* b = Group(1);
    CGraphicView* a1 = Open(a);
    CGraphicView* a2 = Open(a);
    CGraphicView* b1 = Open(b);
    CViewCtrl* views = GlobalViewCtrl();

    // The list is a1, a2, b1. Next from the last wraps to a1 and goes on to a2; two steps back
    // pass a1 and wrap to b1.
    views->SetActiveView(b1, false, false);
    views->NextView(nullptr);
    EXPECT_EQ(views->ActiveView(), a1);
    views->NextView(nullptr);
    EXPECT_EQ(views->ActiveView(), a2);
    views->PreviousView(nullptr);
    views->PreviousView(nullptr);
    EXPECT_EQ(views->ActiveView(), b1);

    const CViewCtrl::GroupList onlyA{a};
    views->SetActiveView(a2, false, false);
    // With only the first group listed, the step from a2 skips b1 and wraps to a1.
    views->NextView(&onlyA);
    EXPECT_EQ(views->ActiveView(), a1);

    // With no active window the two start from opposite ends: Next takes the last window and
    // Previous the first.
    views->SetActiveView(nullptr, false, false);
    views->NextView(nullptr);
    EXPECT_EQ(views->ActiveView(), b1);
    views->SetActiveView(nullptr, false, false);
    views->PreviousView(nullptr);
    EXPECT_EQ(views->ActiveView(), a1);
}

TEST_F(ViewWindows, AMoleculesToolWindowActivatedActivatesAWindowOfTheMolecule)
{
    CMolGroup* a = Group(1);
    CMolGroup* b = Group(1);
    CGraphicView* a1 = Open(a);
    CGraphicView* a2 = Open(a);
    CGraphicView* b1 = Open(b);
    CViewCtrl* views = GlobalViewCtrl();
    CMolecule* molecule = a->MoleculeAt(0);

    views->SetActiveView(b1, false, false);
    // The signal is emitted directly in place of a real tool window being activated. The active
    // window belongs to another molecule, so the first window of this one is chosen.
    emit molecule->GetWindowGroup()->SlaveActivated();
    EXPECT_EQ(views->ActiveView(), a1);
    // A window that shows the molecule and is active stays so.
    views->SetActiveView(a2, false, false);
    emit molecule->GetWindowGroup()->SlaveActivated();
    EXPECT_EQ(views->ActiveView(), a2);
}

TEST_F(ViewWindows, HidingAGroupsWindowsActivatesAVisibleOneAndShowingBringsThemBack)
{
    CMolGroup* a = Group(1);
    CMolGroup* b = Group(1);
    CGraphicView* a1 = Open(a);
    CGraphicView* b1 = Open(b);
    CViewCtrl* views = GlobalViewCtrl();
    views->SetActiveView(b1, false, false);
    // The group's window was the active one, so the activation has to move to a window that can
    // still be seen. Hiding destroys nothing, and b1 stays valid for the checks that follow.
    views->HideGroupViews(b);
    EXPECT_FALSE(b1->isVisible());
    EXPECT_FALSE(b->IsVisible());
    EXPECT_EQ(views->ActiveView(), a1);
    // Only windows on the screen are counted here; the hidden one is still the manager's.
    EXPECT_EQ(views->VisibleViewCount(), 1);
    views->ShowGroupViews(b);
    EXPECT_TRUE(b1->isVisible());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_EQ(views->ActiveView(), b1);
}

// ---- Closing

TEST_F(ViewWindows, ClosingTheOnlyWindowAnnouncesItWhileTheGroupExistsThenTheGroupGoes)
{
    CMolGroup* group = Group(2);
    QPointer<CMolGroup> watched = group;
    CMolGroup* other = Group(1);
    CGraphicView* kept = Open(other);
    CGraphicView* view = Open(group);
    // Kept for the end of the test: the removal of one group must not renumber or retitle the
    // windows of another.
    const QString keptCaption = kept->windowTitle();
    GlobalViewCtrl()->SetActiveView(view, false, false);
    // The group list learns of the closing from the window, which still has
    // its group then, and closes the group.
    QSignalSpy groupClosing(GlobalMolGroupCtrl(), &CMolGroupCtrl::MolGroupClosing);
    EXPECT_TRUE(GlobalViewCtrl()->CloseWindow(view));
    ASSERT_EQ(groupClosing.count(), 1);
    // The spy holds a copy of the pointer and constData() gives its address. Only the pointer's
    // value is compared, since the group itself has been deleted.
    EXPECT_EQ(*static_cast<CMolGroup* const*>(groupClosing.at(0).at(0).constData()), group); // gone now
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(GlobalViewCtrl()->Views(), QList<CGraphicView*>{kept});
    EXPECT_EQ(GlobalViewCtrl()->ActiveView(), kept);
    EXPECT_EQ(kept->windowTitle(), keptCaption);
}

TEST_F(ViewWindows, TheWindowsOwnCloseLeavesTheListAtOnceUnlessItsViewShowsItsMenu)
{
    CMolGroup* group = Group(1);
    QPointer<CMolGroup> watchedGroup = group;
    CGraphicView* view = Open(group);
    QPointer<CGraphicView> watched = view;
    QSignalSpy closing(GlobalViewCtrl(), &CViewCtrl::ViewClosing);

    view->CurrentGLView()->menuShowing = true;
    // Both ways of closing, through the manager and through the window itself, have to refuse
    // while the menu is up, and neither may announce a closing.
    EXPECT_FALSE(GlobalViewCtrl()->CloseWindow(view));
    EXPECT_FALSE(view->close());
    EXPECT_TRUE(GlobalViewCtrl()->ContainsView(view));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(closing.count(), 0);

    view->CurrentGLView()->menuShowing = false;
    view->close();
    EXPECT_FALSE(GlobalViewCtrl()->ContainsView(view));
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(watchedGroup.isNull());
    // The window leaves the list and its group goes at once, but its own deletion is deferred.
    // This delivers it, and only then does the pointer become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ViewWindows, AWindowWhoseLastMoleculeLeavesShowsTheNewLastAndAnEmptyGroupClosesItsWindows)
{
    CMolGroup* group = Group(3);
    CMolecule* leaving = group->MoleculeAt(2);
    CGraphicView* first = Open(group, 0);
    CGraphicView* second = Open(group, 2);
    ASSERT_EQ(second->Molecule(), leaving);
    // RemoveMolecule() only takes the molecule out of the group, so the test has to delete it.
    // DeleteMolecule(), used further down, does both.
    ASSERT_TRUE(group->RemoveMolecule(leaving));
    delete leaving;
    // The number box is cut back to the new count: the window stays at the
    // end of the group rather than wrapping round to its start.
    EXPECT_EQ(second->Molecule(), group->MoleculeAt(1));
    // The box counts from 1: after the cut from three molecules to two it shows 2, which is the
    // molecule at index 1.
    EXPECT_EQ(second->findChild<QSpinBox*>(QStringLiteral("molnum"))->value(), 2);
    EXPECT_EQ(first->Molecule(), group->MoleculeAt(0));

    QPointer<CGraphicView> watchedFirst = first, watchedSecond = second;
    // The remaining molecules move up after each deletion, so index 0 is valid until the group is
    // empty.
    while (group->MoleculeCount() > 0)
        group->DeleteMolecule(group->MoleculeAt(0));
    GlobalViewCtrl()->UpdateGroupViews(group);
    EXPECT_TRUE(watchedFirst.isNull());
    EXPECT_TRUE(watchedSecond.isNull());
    EXPECT_EQ(GlobalViewCtrl()->ViewCount(), 0);
}

// A quick-launch job that stands for the engine runs for the molecule.
class RunningJob : public ViewWindows
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString input = m_dir.filePath(QStringLiteral("run.com"));
        Touch(input);
        m_molecule = MoleculeOfFile(input);
        ASSERT_NE(m_molecule, nullptr);
        // The runner takes the place of starting the engine. It notes the job and returns true, so
        // SubmitJob() succeeds, and as nothing ever finishes the job it counts as running until a
        // test or TearDown() ends it.
        CDuvarJob::SetRunner([this](CDuvarJob& job) {
            m_jobs.push_back(&job);
            return true;
        });
        ASSERT_TRUE(m_molecule->SubmitJob(QStringLiteral("opt1")));
        m_view = GlobalViewCtrl()->CreateView(m_molecule);
    }
    void TearDown() override
    {
        // Let the jobs go first, so that closing asks nothing.
        GlobalMolGroupCtrl()->DetachAllJobs(false);
        ViewWindows::TearDown();
        // The runner captures the fixture, so it must be taken out before the fixture is
        // destroyed.
        CDuvarJob::SetRunner(nullptr);
        testresults::CloseAllConnections();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Jobs that were let go belong to nobody the test can reach. The pointers of those already
        // deleted are null, and deleting null does nothing.
        for (const QPointer<CDuvarJob>& job : m_jobs)
            delete job.data();
    }

    QTemporaryDir m_dir;
    CMolecule* m_molecule = nullptr;
    CGraphicView* m_view = nullptr;
    std::vector<QPointer<CDuvarJob>> m_jobs;
};

TEST_F(RunningJob, ClosingTheGroupsLastWindowAsksAndAClosedBoxKeepsTheWindowAndTheJob)
{
    const QString caption = m_view->windowTitle();
    {
        testsupport::ScopedModalAnswers answers({0}); // closed unanswered
        // A box closed with no button counts as a refusal: the call returns false, and window,
        // caption and job must be as they were before.
        EXPECT_FALSE(GlobalViewCtrl()->CloseWindow(m_view));
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, caption + " - Quick Launch Job Still Running");
        EXPECT_TRUE(answers.Asked()[0].text.startsWith(
            "A quick launch job is currently running for the molecule (group) in this view window.\n"));
        EXPECT_TRUE(answers.Asked()[0].text.endsWith("The directory path for the job is:  " + m_dir.path()));
    }
    EXPECT_TRUE(GlobalViewCtrl()->ContainsView(m_view));
    EXPECT_EQ(m_view->windowTitle(), caption);
    EXPECT_TRUE(m_molecule->HasJob());
}

TEST_F(RunningJob, OkLetsTheJobRunOnAndClosesTheWindow)
{
    QPointer<CGraphicView> view = m_view;
    // Fetched before the closing, because the group goes with its last window and the molecule
    // with the group.
    QPointer<CDuvarJob> job = m_molecule->RunningJob();
    {
        testsupport::ScopedModalAnswers answers({QMessageBox::Ok});
        EXPECT_TRUE(GlobalViewCtrl()->CloseWindow(m_view));
    }
    EXPECT_TRUE(view.isNull());
    // The job must outlive its molecule. TearDown() deletes it later through m_jobs.
    EXPECT_FALSE(job.isNull());
}

TEST_F(RunningJob, WithASecondWindowOfTheGroupNothingIsAsked)
{
    CGraphicView* second = GlobalViewCtrl()->CreateView(m_molecule);
    testsupport::ScopedModalAnswers answers;
    // The question depends on the group losing its last window. Here m_view still shows the
    // molecule, so the job keeps its group and the closing goes straight through.
    EXPECT_TRUE(GlobalViewCtrl()->CloseWindow(second));
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_TRUE(m_molecule->HasJob());
}

TEST_F(RunningJob, TheCancelButtonAsksAndKillsTheJobOnlyOnYes)
{
    {
        testsupport::ScopedModalAnswers answers({QMessageBox::No});
        // CancelSlot() asks before it acts, so No must leave the job untouched. The second round
        // repeats the call with Yes and ends it.
        m_view->CancelSlot();
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Kill Quick Launch Job"));
        EXPECT_EQ(answers.Asked()[0].text,
                  "Are you sure want to kill the Quick Launch job running in the directory:\n\n" + m_dir.path());
    }
    EXPECT_TRUE(m_molecule->HasJob());
    {
        testsupport::ScopedModalAnswers answers({QMessageBox::Yes});
        m_view->CancelSlot();
    }
    EXPECT_FALSE(m_molecule->HasJob());
}

TEST_F(RunningJob, TheCancelButtonSurvivesItsMoleculeBeingReplacedWhileItAsks)
{
    // Fetched now, because the molecule is replaced in the middle of the question and can't be
    // asked for its group then.
    CMolGroup* group = m_molecule->Group();
    CMolecule* fresh = new CMolecule();
    testsupport::ScopedModalAnswers answers({QMessageBox::Yes});
    // The job's results arrive while the question is open and take the
    // molecule's place.
    answers.SetInspector([&](QDialog&) {
        ASSERT_TRUE(group->ReplaceMolecule(m_molecule, fresh, true));
        // The old molecule is out of the group from here on, so the fixture must not use its
        // pointer again.
        m_molecule = nullptr;
    });
    // The slot starts with one molecule and comes back from its question with another in the
    // window. Yes then meets a molecule without a job, so anything the slot looked up before
    // asking must not be used afterwards.
    m_view->CancelSlot();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(m_view->Molecule(), fresh);
    EXPECT_FALSE(fresh->HasJob());
}
