/*
 * Checks how TAction changes state and behaves in a tool bar, and how TAccel keeps key entries
 * that are switched on and off without being removed. An entry is addressed by the id from
 * insertItem or by its key. The last test sends key events and needs an active window.
 */
#include "utils/widgets/accel.h"
#include "utils/widgets/action.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(TActionTest, SetOnChangesTheStateWithoutRunningTheAction)
{
    TAction action(QStringLiteral("Labels"), QStringLiteral("&Labels"), QKeySequence(), nullptr, "labels", true);
    QMenu menu;
    action.addTo(&menu);
    // Both spies are in place before SetOn, which must leave them empty.
    QSignalSpy toggled(&action, &QAction::toggled);
    QSignalSpy triggered(&action, &QAction::triggered);
    action.SetOn(true);
    EXPECT_TRUE(action.isChecked());
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_EQ(triggered.count(), 0);
    // A block left on would silence later clicks by the user as well.
    EXPECT_FALSE(action.signalsBlocked());
    EXPECT_EQ(action.objectName(), QStringLiteral("labels"));
    EXPECT_EQ(action.text(), QStringLiteral("&Labels"));
}

TEST(TActionTest, ToolButtonKeepsTheToolkitsOwnHandling)
{
    TAction action(QStringLiteral("Run"), QStringLiteral("&Run"), QKeySequence(), nullptr, "run", false);
    QToolBar bar;
    EXPECT_TRUE(action.addTo(&bar));
    EXPECT_FALSE(action.addTo(nullptr));
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(&action));
    ASSERT_NE(button, nullptr);
    QSignalSpy triggered(&action, &QAction::triggered);
    button->click();
    // Exactly one: a second connection made by addTo would show here as 2.
    EXPECT_EQ(triggered.count(), 1);
}

TEST(TAccelTest, EntriesSwitchOnAndOffByTheirKey)
{
    QWidget window;
    TAccel accel(&window, "view_accel");
    const int id = accel.insertItem(QKeySequence(Qt::CTRL + Qt::Key_L));
    // Failure is reported as -1, so valid ids start at 0.
    ASSERT_GE(id, 0);
    EXPECT_EQ(accel.insertItem(QKeySequence(Qt::CTRL + Qt::Key_L)), -1); // one entry per key
    EXPECT_EQ(accel.findKey(QKeySequence(Qt::CTRL + Qt::Key_L)), id);
    EXPECT_EQ(accel.findKey(QKeySequence(Qt::Key_F5)), -1);

    accel.AccelItemUpdated(Qt::CTRL + Qt::Key_L, false);
    EXPECT_FALSE(accel.isItemEnabled(id));
    accel.AccelItemUpdated(Qt::CTRL + Qt::Key_L, true);
    EXPECT_TRUE(accel.isItemEnabled(id));
    accel.AccelItemUpdated(Qt::Key_F5, false); // no entry: nothing happens
    EXPECT_TRUE(accel.isItemEnabled(id));
}

TEST(TAccelTest, PressingTheKeyRunsTheConnectedSlotOnlyWhileEnabled)
{
    QWidget window;
    QAction target(nullptr);
    TAccel accel(&window);
    const int id = accel.insertItem(QKeySequence(Qt::Key_F5));
    ASSERT_TRUE(accel.connectItem(id, &target, SLOT(trigger())));
    window.show();
    window.activateWindow();
    // Shortcuts fire only in an active window; without the wait the key press could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy triggered(&target, &QAction::triggered);
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(triggered.count(), 1);
    accel.setItemEnabled(id, false);
    QTest::keyClick(&window, Qt::Key_F5);
    // Still 1, because the spy counts both presses and the second must add nothing.
    EXPECT_EQ(triggered.count(), 1);
}

} // namespace
