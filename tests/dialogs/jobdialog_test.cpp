/*
 * Follows jobs through the one global job window: they are added as items of its list, marked as
 * ended, and deleted later by the event loop unless somebody waits for them. A job that counts
 * deletions shows when each one goes and that none goes twice. The window outlives a test, so a
 * test that needs a fresh one calls DeleteJobDialog first.
 */
#include "dialogs/jobdialog.h"

#include "main/appwindow.h"
#include "main/job.h"

#include <QListWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A job that never runs and says when it is deleted.
class CountedJob : public CJob
{
public:
    // The counter is held by reference and has to outlive the job, including jobs deleted by the
    // window.
    explicit CountedJob(int& deleted) : CJob(QStringLiteral("Starting Counted Job..."), false), m_deleted(deleted) {}
    ~CountedJob() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST(JobDialog, MadeOnlyOnRequestAndForgottenWhenDeleted)
{
    // Removes a window that an earlier test may have left behind.
    DeleteJobDialog();
    EXPECT_EQ(GlobalJobDialog(false), nullptr);
    CJobDialog* dialog = GlobalJobDialog(true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GlobalJobDialog(false), dialog);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("global_job_dialog"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Job Manager"));
    EXPECT_EQ(dialog->parentWidget(), GlobalAppWindow());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->List(), nullptr) << "no widget before it is needed";
    DeleteJobDialog();
    EXPECT_EQ(GlobalJobDialog(false), nullptr);
}

TEST(JobDialog, EndedJobsGoOnTheNextPassAndWaitedOnesStay)
{
    int deleted = 0;
    auto* first = new CountedJob(deleted);
    auto* second = new CountedJob(deleted);
    auto* waited = new CountedJob(deleted);
    CJobDialog* dialog = GlobalJobDialog(true);
    dialog->addJob(first);
    dialog->addJob(second);
    dialog->addJob(waited);
    QListWidget* list = dialog->findChild<QListWidget*>(QStringLiteral("list"));
    ASSERT_EQ(list, dialog->List());
    ASSERT_EQ(list->count(), 3);

    dialog->removeJob(first, false);
    dialog->removeJob(second, false);
    // With true the job belongs to its waiter: it stays listed and is not deleted by the window.
    dialog->removeJob(waited, true);
    EXPECT_EQ(deleted, 0) << "nothing is deleted before the next pass";
    EXPECT_EQ(list->count(), 3);
    // Runs the event loop until both deletions have happened, for at most ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleted == 2; }, 10000));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0), waited);
    // An empty trash only has nothing to do.
    dialog->emptyTrashSlot();
    EXPECT_EQ(deleted, 2);

    // A list item takes itself out of its list when it is deleted.
    delete waited;
    EXPECT_EQ(list->count(), 0);
}

TEST(JobDialog, GoingWindowDeletesEachJobOnce)
{
    int deleted = 0;
    CJobDialog* dialog = GlobalJobDialog(true);
    auto* listed = new CountedJob(deleted);
    auto* trashed = new CountedJob(deleted);
    dialog->addJob(listed);
    dialog->addJob(trashed);
    // The job is now both in the list and due for deletion, so a total of 3 below would mean it
    // was deleted twice.
    dialog->removeJob(trashed, false);
    DeleteJobDialog();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(GlobalJobDialog(false), nullptr);
}

} // namespace
