// The Windows menu: what is enabled with no, one and two view windows, the
// view list, Close and Close All while a view's own pop-up menu runs, and
// hiding a group from the Molecule Groups submenu.

#include "main/actions/windowaction.h"

#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// The commands that go off when there is no view window; Next and Previous need two.
const char* const WindowCommands[] = {"window_close_action",       "window_closeall_action", "window_next_action",
                                      "window_previous_action",    "window_tile_action",     "window_cascade_action",
                                      "window_restore_action",     "window_restoreall_action",
                                      "window_minimizeall_action"};

// Works on a CWindowAction without a parent and a menu of its own, not on those of the main
// window; the view and group controllers are the global ones, so TearDown has to empty them.
class WindowActionTest : public ::testing::Test
{
protected:
    void SetUp() override { m_windows.AddToMenu(&m_menu, true); }
    void TearDown() override
    {
        GlobalViewCtrl()->CloseViews(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        // The list is read again on each pass, so removing its first group does not upset a
        // running iteration.
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static CGraphicView* OpenGroup()
    {
        CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
        CGraphicView* view = GlobalViewCtrl()->CreateView(group->NewMolecule(false, true, nullptr));
        // The view opened last is the active one, which the tests count on.
        GlobalViewCtrl()->SetActiveView(view, false, true);
        return view;
    }
    bool Enabled(const char* name) const { return m_windows.Action(name)->isEnabled(); }
    // The entries after the menu's last separator.
    QStringList ListedTexts() const
    {
        QStringList texts;
        for (QAction* action : m_menu.actions()) {
            // A separator drops what was collected so far: for A, separator, B, C the result is B,
            // C.
            if (action->isSeparator())
                texts.clear();
            else
                texts << action->text();
        }
        return texts;
    }

    // Declared first and so destroyed last: messages from the destruction of the actions and the
    // menu are still caught.
    testsupport::ScopedMessageCapture m_quiet;
    CWindowAction m_windows{nullptr, "app_window_action"};
    QMenu m_menu;
};

TEST_F(WindowActionTest, WithoutViewsEveryCommandIsOffAndTheListShowsADisabledNone)
{
    m_windows.Update();
    for (const char* name : WindowCommands)
        EXPECT_FALSE(Enabled(name)) << name;
    // No menu is popped up, so the signal Qt sends before showing one is emitted by hand; the view
    // list is filled then.
    emit m_menu.aboutToShow();
    EXPECT_EQ(ListedTexts(), QStringList{QStringLiteral("None")});
    QAction* none = m_menu.actions().last();
    EXPECT_FALSE(none->isEnabled());
    EXPECT_EQ(m_windows.ListedViews(), QStringList{QStringLiteral("None")});
}

TEST_F(WindowActionTest, StepsOnlyWithTwoViewsAndListsTheirCaptions)
{
    CGraphicView* first = OpenGroup();
    m_windows.Update();
    // One view is enough to close and to tile, but not to step to another.
    EXPECT_TRUE(Enabled("window_close_action"));
    EXPECT_TRUE(Enabled("window_tile_action"));
    EXPECT_FALSE(Enabled("window_next_action"));
    EXPECT_FALSE(Enabled("window_previous_action"));
    CGraphicView* second = OpenGroup();
    m_windows.Update();
    EXPECT_TRUE(Enabled("window_next_action"));
    EXPECT_TRUE(Enabled("window_previous_action"));

    emit m_menu.aboutToShow();
    EXPECT_EQ(ListedTexts(), (QStringList{first->windowTitle(), second->windowTitle()}));
    // The active window's entry is checked; choosing the other activates it.
    QAction* firstItem = m_menu.actions().at(m_menu.actions().size() - 2);
    QAction* secondItem = m_menu.actions().last();
    EXPECT_TRUE(secondItem->isChecked());
    firstItem->trigger();
    EXPECT_EQ(GlobalViewCtrl()->ActiveView(), first);
}

TEST_F(WindowActionTest, WhileTheViewsOwnMenuRunsCloseIsOffAndCloseAllSparesIt)
{
    CGraphicView* view = OpenGroup();
    // Set by hand in place of a running menu; Update() reads it, so the entries change at the next
    // call.
    view->CurrentGLView()->menuShowing = true;
    m_windows.Update();
    EXPECT_FALSE(Enabled("window_close_action"));
    EXPECT_TRUE(Enabled("window_closeall_action"));
    EXPECT_EQ(m_windows.Action("window_closeall_action")->text(), QStringLiteral("Close &All Others"));
    // Called directly, since a disabled entry would not trigger: the view must survive that way
    // too.
    m_windows.Close();
    EXPECT_TRUE(GlobalViewCtrl()->ContainsView(view));
    view->CurrentGLView()->menuShowing = false;
    m_windows.Update();
    EXPECT_TRUE(Enabled("window_close_action"));
    EXPECT_EQ(m_windows.Action("window_closeall_action")->text(), QStringLiteral("Close &All"));
}

TEST_F(WindowActionTest, TheViewsOwnMenuHasNoCloseAndItsCloseAllReadsOthers)
{
    QMenu viewMenu;
    m_windows.AddToMenu(&viewMenu, false);
    QStringList texts;
    for (QAction* action : viewMenu.actions())
        texts << action->text();
    EXPECT_FALSE(texts.contains(QStringLiteral("Cl&ose")));
    // No view is open here, so the wording comes from the second argument of AddToMenu and not
    // from menuShowing.
    EXPECT_TRUE(texts.contains(QStringLiteral("Close &All Others")));
}

// The view's own pop-up menu holds the Windows commands and a File menu
// without Exit: the actions themselves are read, not only the titles.
TEST_F(WindowActionTest, TheViewsPopUpMenuHoldsTheWindowCommandsAndAFileMenuWithoutExit)
{
    AppWindow* main = GlobalAppWindow();
    CGraphicView* view = OpenGroup();
    main->UpdateActions();
    // Built without being shown, so the test does not block in a running menu.
    QMenu* context = view->CurrentGLView()->BuildContextMenu();
    QMenu* windows = nullptr;
    QMenu* file = nullptr;
    // The titles are compared with their mnemonic ampersands. A title that is not found leaves its
    // pointer null, and the asserts stop the test before it is used.
    for (QAction* action : context->actions()) {
        if (action->text() == QLatin1String("&Windows"))
            windows = action->menu();
        if (action->text() == QLatin1String("&File"))
            file = action->menu();
    }
    ASSERT_NE(windows, nullptr);
    ASSERT_NE(file, nullptr);
    // A submenu is known by the object name of its menu, not of its action, hence molgroup_menu at
    // the head of the expected list.
    const auto names = [](QMenu* menu) {
        QStringList out;
        for (QAction* action : menu->actions())
            out << (action->isSeparator() ? QStringLiteral("-")
                    : action->menu()      ? action->menu()->objectName()
                                          : action->objectName());
        return out;
    };
    // The list ends in a separator because the views are filled in at aboutToShow; there is no
    // window_close_action, and Close All Others has an item of its own.
    ASSERT_EQ(names(windows),
        QStringList({ "molgroup_menu", "-", "window_minimizeall_action", "window_restore_action",
            "window_restoreall_action", "window_closeallothers_item", "window_previous_action",
            "window_next_action", "window_cascade_action", "window_tile_action", "-" }));
    CWindowAction* commands = main->WindowAction();
    // The menu holds the main window's own action, not a copy, so its enabled state is shared.
    EXPECT_TRUE(windows->actions().contains(commands->Action("window_tile_action")));
    emit windows->aboutToShow();
    ASSERT_FALSE(windows->actions().last()->isSeparator());
    // Just the end is compared, so text ahead of the title passes.
    EXPECT_TRUE(windows->actions().last()->text().endsWith(view->windowTitle())) << "the view is listed";

    const QStringList fileNames = names(file);
    EXPECT_TRUE(fileNames.contains(QStringLiteral("open_action")));
    EXPECT_TRUE(fileNames.contains(QStringLiteral("preferences_action")));
    EXPECT_FALSE(fileNames.contains(QStringLiteral("exit_action")));
    // Leaving out Exit must not leave a separator at the end.
    EXPECT_NE(fileNames.last(), QStringLiteral("-"));
}

TEST_F(WindowActionTest, HidingAGroupTakesItsViewsOffTheList)
{
    CGraphicView* first = OpenGroup();
    CGraphicView* second = OpenGroup();
    QMenu* groups = m_menu.findChild<QMenu*>(QStringLiteral("molgroup_menu"));
    ASSERT_NE(groups, nullptr);
    emit groups->aboutToShow();
    QStringList texts;
    for (QAction* action : groups->actions())
        texts << action->text();
    const QString firstName = QStringLiteral("Show ") + first->MolGroup()->Name();
    // The third entry has no text, so the groups start at index 3: that is why at(3) below is the
    // first group.
    ASSERT_EQ(texts, (QStringList{QStringLiteral("Show &All"), QStringLiteral("Show &None"), QString(), firstName,
                                  QStringLiteral("Show ") + second->MolGroup()->Name()}));
    EXPECT_FALSE(groups->actions().at(0)->isEnabled()); // all are shown
    groups->actions().at(3)->trigger();                  // hide the first group
    EXPECT_FALSE(first->MolGroup()->IsVisible());
    EXPECT_TRUE(groups->actions().at(0)->isEnabled());
    emit m_menu.aboutToShow();
    EXPECT_EQ(ListedTexts(), QStringList{second->windowTitle()});
    m_windows.Update();
    // Two views exist but one is shown, so there is nothing to step to.
    EXPECT_FALSE(Enabled("window_next_action"));

    groups->actions().at(1)->trigger(); // Show None
    EXPECT_FALSE(second->MolGroup()->IsVisible());
    // The choice already in force is checked and disabled, so a second click cannot turn it off.
    EXPECT_TRUE(groups->actions().at(1)->isChecked());
    EXPECT_FALSE(groups->actions().at(1)->isEnabled());
    EXPECT_TRUE(groups->actions().at(0)->isEnabled());
}

} // namespace
