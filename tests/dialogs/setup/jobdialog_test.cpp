// The Job Manager window: made only on request, its buttons built once and
// enabled by the list and the current job, ended jobs deleted once on the
// next pass, Kill on the current job, the jobs log, and the stream viewer on
// an engine job's log that ends with the job and closes with the file.

#include "dialogs/setup/jobdialog.h"

#include "../../main/stubjob.h"
#include "io/connection/connection.h"
#include "io/results/resultdata.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/jobs/duvarjob.h"
#include "main/jobs/job.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/filestreamviewer.h"
#include "utils/widgets/statuswindow.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A job that never runs, of a chosen kind, and counts its deletions.
class CountedJob : public CJob
{
public:
    // The counter is kept by reference, so the int handed in must outlive the job; each test
    // declares it before the jobs that use it.
    CountedJob(int& deleted, bool waited = false, int kind = JobKind::None)
        : CJob(QStringLiteral("Starting Counted Job..."), waited), m_deleted(deleted), m_kind(kind)
    {
    }
    // Counts every way a job can go, whether through the dialog's pass, the dialog's own
    // destruction or a plain delete, so a test can compare the total with the jobs it made.
    ~CountedJob() override { ++m_deleted; }
    int Kind() const override { return m_kind; }

private:
    int& m_deleted;
    int m_kind;
};

// Every test starts without a Job Manager and leaves none behind, nor a
// stream viewer.
class JobDialogTest : public ::testing::Test
{
protected:
    // The dialog is global and outlives a single test, so one left by earlier code is deleted here
    // to let GlobalJobDialog(false) start at null.
    void SetUp() override { DeleteGlobalJobDialog(); }

    void TearDown() override
    {
        // Viewers() returns its own vector, so deleting a viewer does not disturb the loop, though
        // the application's list of top-level widgets shrinks meanwhile.
        for (CFileStreamViewer* viewer : Viewers())
            delete viewer;
        DeleteGlobalJobDialog();
    }

    static std::vector<CFileStreamViewer*> Viewers()
    {
        std::vector<CFileStreamViewer*> viewers;
        // Viewers are looked for among the application's windows, not the dialog's children, so
        // one embedded in another widget would not be found.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<CFileStreamViewer*>(widget))
                viewers.push_back(viewer);
        return viewers;
    }

    static QPushButton* Button(CJobDialog* dialog, const QString& text)
    {
        // The text must match exactly, including the ampersand that marks the shortcut key; null
        // comes back when no button has it.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    // As a fixture member it is constructed before SetUp and destroyed after TearDown, so its
    // scope covers both as well as the test body.
    testsupport::ScopedMessageCapture m_quiet;
};

TEST_F(JobDialogTest, MadeOnlyOnRequestAndForgottenWhenDeleted)
{
    EXPECT_EQ(GlobalJobDialog(false), nullptr);
    // The second call would reveal a first one that returned null and yet left a dialog behind.
    EXPECT_EQ(GlobalJobDialog(false), nullptr) << "asking without create makes nothing";
    CJobDialog* dialog = GlobalJobDialog(true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GlobalJobDialog(true), dialog);
    EXPECT_EQ(GlobalJobDialog(false), dialog);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("global_job_dialog"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Job Manager"));
    EXPECT_EQ(dialog->parentWidget(), GlobalAppWindow());
    EXPECT_FALSE(dialog->isModal());
    // A dialog with title, system menu and close button only.
    const Qt::WindowFlags flags = dialog->windowFlags();
    // Qt keeps the window type in the bits under WindowType_Mask and the hints in the rest.
    // Comparing the two parts separately and exactly makes an added hint, such as a maximize
    // button, fail as surely as a lost one.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_EQ(flags & ~Qt::WindowType_Mask,
              Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The dialog object exists before its widgets do. List() is null until showing the dialog or
    // adding a job builds them, so a non-null dialog does not promise a list.
    EXPECT_EQ(dialog->List(), nullptr) << "no widget before it is needed";
    DeleteGlobalJobDialog();
    EXPECT_EQ(GlobalJobDialog(false), nullptr);
}

TEST_F(JobDialogTest, ShowingBuildsTheWindowOnceWithItsButtonsInOrder)
{
    CJobDialog* dialog = GlobalJobDialog(true);
    dialog->show();
    EXPECT_TRUE(dialog->isVisible());
    QListWidget* list = dialog->findChild<QListWidget*>(QStringLiteral("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, dialog->List());
    auto* line = dialog->findChild<QFrame*>(QStringLiteral("hline"));
    ASSERT_NE(line, nullptr);
    // frameStyle() joins the frame's shape and shadow in one int, so this single comparison pins
    // both.
    EXPECT_EQ(line->frameStyle(), 52);

    auto* box = dialog->findChild<QWidget*>(QStringLiteral("hequal_boxlayout"));
    ASSERT_NE(box, nullptr);
    // Only direct children are taken, and Qt returns them in child order, so the index of a button
    // can be matched with the three arrays below.
    const QList<QPushButton*> buttons = box->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 4);
    const char* const texts[] = { "&Stream Output File", "&Kill", "Jobs &Log...", "&Close" };
    const char* const names[] = { "", "kill_button", "log_button", "close_button" };
    // Stream and Kill start disabled because the list is still empty; the log and Close do not
    // depend on a job.
    const bool enabled[] = { false, false, true, true };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->text(), QLatin1String(texts[i]));
        EXPECT_EQ(buttons[i]->objectName(), QLatin1String(names[i]));
        EXPECT_EQ(buttons[i]->isEnabled(), enabled[i]) << texts[i];
    }
    EXPECT_EQ(buttons[0], dialog->StreamButton());

    // The count takes in descendants at every depth, so a second list, layout or button made by
    // the explicit Construct() or by showing again would raise it.
    const int children = dialog->findChildren<QObject*>().size();
    dialog->Construct();
    dialog->hide();
    dialog->show();
    EXPECT_EQ(dialog->findChildren<QObject*>().size(), children) << "built once";

    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(GlobalJobDialog(false), dialog) << "Close only hides";
}

TEST_F(JobDialogTest, JobsLogOpensTheJobLog)
{
    CJobDialog* dialog = GlobalJobDialog(true);
    dialog->show();
    // The status window is global and may already be open. Hiding it first means that the visible
    // state checked below comes from the click.
    GlobalStatusWindow()->hide();
    QTest::mouseClick(Button(dialog, QStringLiteral("Jobs &Log...")), Qt::LeftButton);
    EXPECT_TRUE(GlobalStatusWindow()->isVisible());
    GlobalStatusWindow()->hide();
}

TEST_F(JobDialogTest, EndedJobsGoTogetherOnTheNextPassAndWaitedOnesStay)
{
    int deleted = 0;
    auto* first = new CountedJob(deleted);
    auto* second = new CountedJob(deleted);
    auto* waited = new CountedJob(deleted, true);
    CJobDialog* dialog = GlobalJobDialog(true);
    dialog->addJob(first);
    dialog->addJob(second);
    dialog->addJob(waited);
    // The dialog was never shown here: adding the first job is what built the list, so List() may
    // be read only after addJob().
    QListWidget* list = dialog->List();
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("kill_button"))->isEnabled());

    dialog->removeJob(first, false);
    dialog->removeJob(second, false);
    // The second argument repeats the waited flag the job was made with. Passing true leaves the
    // job alive and listed, for its requester to delete.
    dialog->removeJob(waited, true);
    EXPECT_EQ(deleted, 0) << "nothing is deleted inside removeJob";
    EXPECT_EQ(list->count(), 3);
    // Released jobs are deleted from the event loop, so without this call the count would stay at
    // 0. Of three jobs two are deleted and one stays.
    QCoreApplication::processEvents();
    EXPECT_EQ(deleted, 2) << "one pass takes both";
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0), waited);

    // Its requester deletes the waited job after the wait: the list is
    // empty, and Kill goes with its last entry.
    auto* kill = dialog->findChild<QPushButton*>(QStringLiteral("kill_button"));
    // A job is itself the list's item, so deleting it also takes out its entry: the count drops
    // from 1 to 0 with no call to removeJob().
    delete waited;
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(kill->isEnabled());

    // A further run finds the trash empty and only updates the buttons.
    kill->setEnabled(true);
    // Kill was switched on by hand just before, so finding it disabled afterwards proves that this
    // run updated the buttons even with nothing to delete.
    dialog->emptyTrashSlot();
    EXPECT_EQ(deleted, 3);
    EXPECT_FALSE(kill->isEnabled());
}

TEST_F(JobDialogTest, AJobReleasedTwiceIsStillDeletedOnce)
{
    int deleted = 0;
    auto* job = new CountedJob(deleted);
    CJobDialog* dialog = GlobalJobDialog(true);
    dialog->addJob(job);
    dialog->removeJob(job, false);
    // The second release comes before the pass has run. If the job were queued twice, the pass
    // would delete it again through a dangling pointer.
    dialog->removeJob(job, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(dialog->List()->count(), 0);
}

TEST_F(JobDialogTest, TheGoingWindowDeletesItsJobsOnceButLeavesAWaitedOneToItsRequester)
{
    int deleted = 0;
    CJobDialog* dialog = GlobalJobDialog(true);
    auto* listed = new CountedJob(deleted);
    auto* trashed = new CountedJob(deleted);
    auto* waited = new CountedJob(deleted, true);
    dialog->addJob(listed);
    dialog->addJob(trashed);
    dialog->addJob(waited);
    // No events are processed between this release and the deletion of the dialog, so the job is
    // still pending. It must be deleted once, not once as a list entry and again as a released
    // job.
    dialog->removeJob(trashed, false);
    DeleteGlobalJobDialog();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(GlobalJobDialog(false), nullptr);
    // The waited job outlives the window, so its links to the list and the manager must be
    // cleared; its destructor would otherwise reach into destroyed objects.
    EXPECT_EQ(waited->listWidget(), nullptr);
    EXPECT_EQ(waited->Manager(), nullptr);
    delete waited;
    EXPECT_EQ(deleted, 3);
}

TEST_F(JobDialogTest, KillDoesNothingOnAnEmptyListAndEndsTheCurrentJob)
{
    CJobDialog* dialog = GlobalJobDialog(true);
    dialog->show();
    auto* kill = dialog->findChild<QPushButton*>(QStringLiteral("kill_button"));
    EXPECT_FALSE(kill->isEnabled());
    // The slot is called directly because a click on a disabled button never reaches it. It has to
    // cope by itself with having no current job.
    dialog->killSlot();
    EXPECT_EQ(dialog->List()->count(), 0);

    // The record is separate from the job and declared before it, so the outcome can still be read
    // once the job has been deleted.
    StubJobRecord record;
    QPointer<StubJob> job = new StubJob(StubCommand(QStringLiteral("sleep")), false, record);
    ASSERT_TRUE(job->Start());
    ASSERT_EQ(dialog->List()->count(), 1);
    EXPECT_TRUE(kill->isEnabled());
    // Kill acts on the current job, so the row is made current explicitly instead of relying on
    // what the list selects by itself.
    dialog->List()->setCurrentRow(0);
    QTest::mouseClick(kill, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return record.finished > 0; }));
    EXPECT_TRUE(record.killed);
    // Finishing and deletion are waited for separately, since an ended job is deleted only on a
    // later pass. The QPointer turns null when that happens.
    ASSERT_TRUE(WaitUntil([&] { return job.isNull(); }));
    EXPECT_EQ(dialog->List()->count(), 0);
    EXPECT_FALSE(kill->isEnabled());
}

// An engine job that "runs" for a molecule of group 1 without an engine:
// listed, with its log named after a real input file.
class EngineJobTest : public JobDialogTest
{
protected:
    void SetUp() override
    {
        JobDialogTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        // The groups are global. They are emptied so that the new group gets number 1, which the
        // "G1:M1" titles expected below depend on. first() is read afresh each round because
        // removal changes the list.
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        m_group = groups->NewGroup();
        ASSERT_EQ(m_group->GroupNumber(), 1);
        m_molecule = m_group->NewMolecule(false, true, nullptr);
        ASSERT_NE(m_molecule, nullptr);
        m_input = m_dir.filePath(QStringLiteral("water.com"));
        // Only the path is set here. The log does not exist until WriteLog() runs, so a test can
        // check the state before and after it appears.
        m_log = m_dir.filePath(QStringLiteral("water.log"));
        QFile input(m_input);
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        // The runner takes the place of launching an engine: it sets the text, lists the job with
        // its manager and reports success. No process exists, so a test must signal the job's end
        // itself.
        CDuvarJob::SetRunner([](CDuvarJob& job) {
            job.setText(CJob::RunningText(0xabc, QStringLiteral("Korvane ") + job.InputFile()));
            job.Manager()->addJob(&job);
            return true;
        });
    }

    void TearDown() override
    {
        // The order matters: the job is released and its deletion pass run while the dialog still
        // exists, then the dialog goes, and the groups with their molecules last.
        CDuvarJob::SetRunner(nullptr);
        if (m_job)
            m_job->Release();
        QCoreApplication::processEvents();
        JobDialogTest::TearDown();
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        // processEvents() outside a running event loop does not carry out deleteLater(), so those
        // deletions are sent explicitly to keep them from reaching into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CDuvarJob* StartJob(QObject* molecule)
    {
        auto* job = new CDuvarJob(m_input, QString(), false, true, molecule, QStringLiteral("water"));
        if (!job->Start())
            return nullptr;
        // Remembered only after a successful start, for TearDown to release. Just the latest job
        // is tracked, so a test that starts several must see to the earlier ones.
        m_job = job;
        return job;
    }

    void WriteLog()
    {
        // The file is closed when this local goes out of scope, so the text is on disk by the time
        // the function returns.
        QFile log(m_log);
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("Entering the engine\n");
    }

    QTemporaryDir m_dir;
    CMolGroup* m_group = nullptr;
    CMolecule* m_molecule = nullptr;
    QString m_input;
    QString m_log;
    // A QPointer, so that TearDown skips the release when the job has already been deleted.
    QPointer<CDuvarJob> m_job;
};

TEST_F(EngineJobTest, StreamNeedsACurrentEngineJobWhoseLogExists)
{
    CJobDialog* dialog = GlobalJobDialog(true);
    dialog->show();
    int deleted = 0;
    auto* editor = new CountedJob(deleted, false, JobKind::FileEditor);
    dialog->addJob(editor);
    CDuvarJob* job = StartJob(m_molecule);
    ASSERT_NE(job, nullptr);
    QListWidget* list = dialog->List();
    ASSERT_EQ(list->count(), 2);
    QPushButton* stream = dialog->StreamButton();

    list->setCurrentItem(editor);
    EXPECT_FALSE(stream->isEnabled()) << "an editor job has no output to follow";
    list->setCurrentItem(job);
    EXPECT_FALSE(stream->isEnabled()) << "no log yet";
    // Calling the slot directly passes by the disabled button, so the slot itself must check that
    // the log exists before opening a viewer.
    dialog->StreamOutputFileSlot();
    EXPECT_TRUE(Viewers().empty());

    WriteLog();
    // Writing the file does not change the current item. Moving to the editor and back gives the
    // dialog a change on which to work out the button's state again.
    list->setCurrentItem(editor);
    list->setCurrentItem(job);
    EXPECT_TRUE(stream->isEnabled());
    list->setCurrentItem(editor);
    EXPECT_FALSE(stream->isEnabled());
    // The job must go before the test returns: it counts into the local int, which would be gone
    // by the time TearDown deletes the dialog and its jobs.
    delete editor;
}

TEST_F(EngineJobTest, TheViewerFollowsTheLogUntilTheJobEndsAndClosesWithTheFile)
{
    // The connection lives on the stack while the molecule's result data points to it, so the data
    // has to be taken off the molecule before this function ends.
    CConnection connection(CFileOpenInfo(), true);
    auto* record = new CResultData();
    record->SetConnection(&connection);
    m_molecule->SetResultData(record, false, true);
    ASSERT_EQ(m_molecule->ResultData()->Connection(), &connection);

    CJobDialog* dialog = GlobalJobDialog(true);
    dialog->show();
    CDuvarJob* job = StartJob(m_molecule);
    ASSERT_NE(job, nullptr);
    WriteLog();
    dialog->List()->setCurrentItem(job);
    ASSERT_TRUE(dialog->StreamButton()->isEnabled());
    QTest::mouseClick(dialog->StreamButton(), Qt::LeftButton);

    ASSERT_EQ(Viewers().size(), 1u);
    QPointer<CFileStreamViewer> viewer = Viewers().front();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("G1:M1 - Korvane Output File Stream:  ") + m_log);
    EXPECT_EQ(viewer->UpdateInterval(), 2000);
    // The Stream button passes no widget to place the viewer by, unlike StreamJobOutputFor() in
    // the next test.
    EXPECT_EQ(viewer->Placement(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->IsFollowing());
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("Entering the engine")));

    // Emitted by hand, since the runner started no process that could report the end.
    emit job->Done(job, CDuvarJob::Succeeded);
    EXPECT_FALSE(viewer->IsFollowing());
    EXPECT_TRUE(viewer->isVisible()) << "an ended job leaves its output to read";

    emit connection.ClosingSignal();
    // The viewer is removed by a deferred deletion, so the QPointer turns null only after these
    // events are sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull()) << "closing deletes the viewer";
    // Drops the record that points to the local connection; the molecule itself lives on until
    // TearDown.
    m_molecule->SetResultData(nullptr, false, true);
}

TEST_F(EngineJobTest, StreamForAMoleculeUsesTheGivenPrefixAndPlacement)
{
    QWidget view;
    CJobDialog* dialog = GlobalJobDialog(true);
    CMolecule* other = m_group->NewMolecule(false, true, nullptr);
    // The first listed engine job of the molecule is the one followed.
    CDuvarJob* job = StartJob(m_molecule);
    ASSERT_NE(job, nullptr);
    WriteLog();

    dialog->StreamJobOutputFor(&view, nullptr, QStringLiteral("P - "));
    // This molecule is in the same group but has no job, so jobs must be matched by molecule and
    // not by group.
    dialog->StreamJobOutputFor(&view, other, QStringLiteral("P - "));
    EXPECT_TRUE(Viewers().empty()) << "no molecule, or none of its jobs: nothing";

    dialog->StreamJobOutputFor(&view, m_molecule, QStringLiteral("P - "));
    ASSERT_EQ(Viewers().size(), 1u);
    CFileStreamViewer* viewer = Viewers().front();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("P - Korvane Output File Stream:  ") + m_log);
    EXPECT_EQ(viewer->Placement(), &view);
    // Deleted so that the next call's viewer is the only one counted.
    delete viewer;

    // Without a prefix the title falls back to the group and molecule label, as it does for the
    // Stream button.
    dialog->StreamJobOutputFor(&view, m_molecule, QString());
    ASSERT_EQ(Viewers().size(), 1u);
    EXPECT_EQ(Viewers().front()->windowTitle(), QStringLiteral("G1:M1 - Korvane Output File Stream:  ") + m_log);
}

} // namespace
