// The pool of setup dialogs: at most five wait, the last one returned comes
// out first, a full pool deletes what it cannot keep, and a dialog destroyed
// while it waits never comes out again.

#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogfactory.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Owns the pool under test and follows the dialogs taken through Take. Dialogs in the pool and in
// use are both deleted at the end, whichever way a test left them.
class DuvarDialogPoolTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs while the pool still exists. A dialog that is already gone has a null QPointer, and
        // deleting null does nothing.
        for (const QPointer<CDuvarDialog>& dialog : m_made)
            delete dialog.data();
        // No event loop runs in these tests, so pending deleteLater requests have to be delivered
        // by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Dialogs made by the pool itself, which watches each of them.
    std::vector<CDuvarDialog*> Take(int count)
    {
        std::vector<CDuvarDialog*> dialogs;
        for (int i = 0; i < count; ++i) {
            dialogs.push_back(m_pool.GetDialog());
            m_made.emplace_back(dialogs.back());
        }
        return dialogs;
    }

    // Declared before the pool, hence destroyed after it, so the message the pool writes on
    // destruction is captured too.
    testsupport::ScopedMessageCapture m_quiet;
    CDuvarDialogFactory m_pool{nullptr, "pool"};
    std::vector<QPointer<CDuvarDialog>> m_made;
};

TEST_F(DuvarDialogPoolTest, KeepsFiveAndHandsOutTheLastReturnedFirst)
{
    const std::vector<CDuvarDialog*> dialogs = Take(6);
    for (CDuvarDialog* dialog : dialogs) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("duvar_dialog"));
    }
    // Returned in order 0 to 5. The first five fill the pool and the sixth finds it full.
    for (CDuvarDialog* dialog : dialogs)
        m_pool.ReleaseDialog(dialog);
    EXPECT_EQ(m_pool.PoolCount(), 5);
    // The surplus dialog is deleted through a deferred event, so it vanishes only once that is
    // delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_made[5].isNull());
    // Last in, first out: 4, 3, 2, 1, 0.
    for (int i = 4; i >= 0; --i)
        EXPECT_EQ(m_pool.GetDialog(), dialogs[std::size_t(i)]) << i;
    EXPECT_EQ(m_pool.PoolCount(), 0);
    // An empty pool makes a new one.
    CDuvarDialog* fresh = Take(1).front();
    for (CDuvarDialog* dialog : dialogs)
        EXPECT_NE(fresh, dialog);
}

TEST_F(DuvarDialogPoolTest, DialogDestroyedWhileWaitingLeavesThePool)
{
    const std::vector<CDuvarDialog*> dialogs = Take(3);
    for (CDuvarDialog* dialog : dialogs)
        m_pool.ReleaseDialog(dialog);
    // Deleted from the middle of the waiting dialogs. The pool must drop its pointer at once, or a
    // later GetDialog would hand out a dead object; the other two keep their order.
    delete dialogs[1];
    EXPECT_EQ(m_pool.PoolCount(), 2);
    EXPECT_EQ(m_pool.GetDialog(), dialogs[2]);
    EXPECT_EQ(m_pool.GetDialog(), dialogs[0]);
    EXPECT_EQ(m_pool.PoolCount(), 0);
}

TEST_F(DuvarDialogPoolTest, NullAndAWaitingDialogAreNotPooledAgain)
{
    CDuvarDialog* dialog = Take(1).front();
    m_pool.ReleaseDialog(nullptr);
    m_pool.ReleaseDialog(dialog);
    // A second entry for the same dialog would let two callers hold it at once.
    m_pool.ReleaseDialog(dialog);
    EXPECT_EQ(m_pool.PoolCount(), 1);
    EXPECT_EQ(m_pool.GetDialog(), dialog);
    EXPECT_NE(m_pool.GetDialog(), dialog);
}

TEST(DuvarDialogPoolGlobal, OnePoolUntilItIsDestroyed)
{
    testsupport::ScopedMessageCapture messages;
    CDuvarDialogFactory* pool = GlobalDuvarDialogFactory();
    EXPECT_EQ(GlobalDuvarDialogFactory(), pool);
    EXPECT_EQ(pool->objectName(), QStringLiteral("global_korvadialog_factory"));
    EXPECT_EQ(pool->parent(), QCoreApplication::instance());
    // Deleting the global pool by hand must also clear the stored pointer, so that the next call
    // builds a new one.
    delete pool;
    EXPECT_TRUE(messages.Contains(QStringLiteral("Destroying CDuvarDialogFactory")));
    CDuvarDialogFactory* next = GlobalDuvarDialogFactory();
    // Not compared with the old pointer, because the new pool may be given the same address.
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->objectName(), QStringLiteral("global_korvadialog_factory"));
}

} // namespace
