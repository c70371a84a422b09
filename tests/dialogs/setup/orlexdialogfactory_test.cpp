// The pool of the second engine's setup dialogs: five wait and a sixth is
// deleted, the last one returned comes out first, one deleted by its hidden
// parent leaves the pool, and null or a waiting dialog is not pooled again.
#include "../../common/testsupport.h"
#include "dialogs/setup/orlexdialog.h"
#include "dialogs/setup/orlexdialogfactory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Takes dialogs from a pool, hands them back, and checks how many the pool keeps and in which
// order it gives them out again. Take notes each dialog in m_made through a QPointer, so a test
// can see when one has been deleted and TearDown deletes only those still alive. The last test
// works on the shared global pool instead of the fixture's own.
class OrlexDialogPoolTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const QPointer<COrlexDialog>& dialog : m_made)
            delete dialog.data();
        // No event loop runs between tests, so pending deferred deletes are delivered here and do
        // not reach into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<COrlexDialog*> Take(int count)
    {
        std::vector<COrlexDialog*> dialogs;
        for (int i = 0; i < count; ++i) {
            dialogs.push_back(m_pool.GetDialog());
            m_made.emplace_back(dialogs.back());
        }
        return dialogs;
    }

    testsupport::ScopedModalAnswers m_answers;
    testsupport::ScopedMessageCapture m_quiet;
    COrlexDialogFactory m_pool { nullptr, "pool" };
    // Kept in the order of taking, so after Take(6) the sixth dialog is m_made[5].
    std::vector<QPointer<COrlexDialog>> m_made;
};

TEST_F(OrlexDialogPoolTest, KeepsFiveDeletesTheSixthAndHandsOutTheLastReturnedFirst)
{
    const std::vector<COrlexDialog*> dialogs = Take(6);
    int reported = 0;
    for (const testsupport::AskedQuestion& asked : m_answers.Asked())
        reported += asked.caption == QLatin1String("COrlexDialog::COrlexDialog() Illegally Called") ? 1 : 0;
    // One report for each dialog made: six reports mean that none of the six came from the pool.
    EXPECT_EQ(reported, 6);
    for (COrlexDialog* dialog : dialogs) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("orlex_dialog"));
        ASSERT_NE(dialog->parentWidget(), nullptr);
        EXPECT_TRUE(dialog->parentWidget()->isHidden());
    }
    EXPECT_NE(dialogs[0]->parentWidget(), dialogs[1]->parentWidget());
    for (COrlexDialog* dialog : dialogs)
        m_pool.ReleaseDialog(dialog);
    EXPECT_EQ(m_pool.PoolCount(), 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_made[5].isNull());
    // Returned as 0 to 5 with 5 turned away, so the pool gives back 4, 3, 2, 1, 0.
    for (int i = 4; i >= 0; --i)
        EXPECT_EQ(m_pool.GetDialog(), dialogs[std::size_t(i)]) << i;
    EXPECT_EQ(m_pool.PoolCount(), 0);
    // An empty pool makes a new one (the deleted sixth's address may come
    // back).
    COrlexDialog* fresh = Take(1).front();
    // These five are out of the pool but alive, so a new dialog cannot share an address with them.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NE(fresh, dialogs[i]) << i;
}

TEST_F(OrlexDialogPoolTest, ADialogDeletedByItsHiddenParentLeavesThePool)
{
    const std::vector<COrlexDialog*> dialogs = Take(3);
    for (COrlexDialog* dialog : dialogs)
        m_pool.ReleaseDialog(dialog);
    // Qt deletes a widget's children with it, so the dialog goes without ReleaseDialog being told.
    delete dialogs[1]->parentWidget();
    EXPECT_TRUE(m_made[1].isNull());
    EXPECT_EQ(m_pool.PoolCount(), 2);
    // With the middle one gone, the order of the rest holds: 2 was returned after 0.
    EXPECT_EQ(m_pool.GetDialog(), dialogs[2]);
    EXPECT_EQ(m_pool.GetDialog(), dialogs[0]);
    EXPECT_EQ(m_pool.PoolCount(), 0);
}

TEST_F(OrlexDialogPoolTest, NullAndAWaitingDialogAreNotPooledAgain)
{
    COrlexDialog* dialog = Take(1).front();
    m_pool.ReleaseDialog(nullptr);
    m_pool.ReleaseDialog(dialog);
    // A second entry for the same dialog would hand it to two callers.
    m_pool.ReleaseDialog(dialog);
    EXPECT_EQ(m_pool.PoolCount(), 1);
    EXPECT_EQ(m_pool.GetDialog(), dialog);
    COrlexDialog* next = Take(1).front();
    EXPECT_NE(next, dialog);
}

TEST(OrlexDialogPoolGlobal, OnePoolUntilItIsDestroyed)
{
    testsupport::ScopedModalAnswers answers;
    testsupport::ScopedMessageCapture messages;
    COrlexDialogFactory* pool = GlobalOrlexDialogFactory();
    ASSERT_FALSE(answers.Asked().empty());
    EXPECT_EQ(answers.Asked().back().caption,
        QStringLiteral("COrlexDialogFactory::COrlexDialogFactory() Illegally Called"));
    EXPECT_EQ(GlobalOrlexDialogFactory(), pool);
    EXPECT_EQ(pool->objectName(), QStringLiteral("global_orlexdialog_factory"));
    EXPECT_EQ(pool->parent(), QCoreApplication::instance());
    EXPECT_TRUE(messages.Contains(QStringLiteral("Creating COrlexDialogFactory")));
    delete pool;
    EXPECT_TRUE(messages.Contains(QStringLiteral("Destroying COrlexDialogFactory")));
    COrlexDialogFactory* next = GlobalOrlexDialogFactory();
    ASSERT_NE(next, nullptr);
    // The new address is not compared with the old one, because freed memory may be used again.
    EXPECT_EQ(next->objectName(), QStringLiteral("global_orlexdialog_factory"));
}

} // namespace
