// The Calculate menu's current-jobs entry: its place at the end of the menu
// and the tool bar, never disabled, and showing the Job Manager.

#include "main/calcaction.h"

#include "dialogs/jobdialog.h"
#include "main/appwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// The entries' texts, "-" for a separator.
QStringList Entries(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST(CalcActionJobs, CurrentJobsEndsTheMenuAndTheToolBar)
{
    CCalcAction* calc = GlobalAppWindow()->CalcAction();
    ASSERT_NE(calc, nullptr);
    QAction* jobs = calc->JobsAction();
    ASSERT_NE(jobs, nullptr);
    EXPECT_EQ(jobs->objectName(), QStringLiteral("jobs_action"));
    EXPECT_EQ(jobs->text(), QStringLiteral("Current &Jobs..."));
    EXPECT_EQ(jobs->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
    EXPECT_FALSE(jobs->icon().isNull());

    auto* menu = GlobalAppWindow()->findChild<QMenu*>(QStringLiteral("calc_menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&Calculate"));
    const QStringList expected{ QStringLiteral("&Korvane Calculation Setup..."), QStringLiteral("-"),
                                QStringLiteral("Current &Jobs...") };
    EXPECT_EQ(Entries(menu->actions()), expected);
    auto* bar = GlobalAppWindow()->findChild<QToolBar*>(QStringLiteral("calc_toolbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Entries(bar->actions()), expected);
}

TEST(CalcActionJobs, CurrentJobsIsNeverDisabledAndShowsTheJobManager)
{
    testsupport::ScopedMessageCapture quiet;
    DeleteGlobalJobDialog();
    CCalcAction* calc = GlobalAppWindow()->CalcAction();
    // Without a view nothing can be set up, but the jobs can still be seen.
    calc->UpdateSlot();
    EXPECT_FALSE(calc->SetupAction()->isEnabled());
    EXPECT_TRUE(calc->JobsAction()->isEnabled());

    calc->JobsAction()->trigger();
    CJobDialog* dialog = GlobalJobDialog(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->List(), nullptr);
    DeleteGlobalJobDialog();
}

} // namespace
