// The View menu: what is enabled with no window, an empty molecule and atoms;
// the show switches follow the active window without changing any window and
// change only the active one; Synchronize registers and unregisters the
// active window's view; Builder shows and hides the palette; Ctrl+D opens the
// active window's display format from a view window and from the palette.

#include "main/actions/viewaction.h"

#include "../../graphics/viewsupport.h"
#include "dialogs/builder/builderdialog.h"
#include "graphics/view/displaydata.h"
#include "graphics/windows/syncview.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "utils/widgets/accel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

namespace {

// Entries that need a view window but no atoms: with an empty molecule they are on while those of
// AtomEntries are still off.
const char* const ShownWindowEntries[] = {
    "add_view_action",      "show_hydrogens_action",        "show_dummies_action",  "show_labels_action",
    "show_symbols_action",  "show_bonds_action",            "display_format_action", "show_cartaxes_action",
    "show_stereochemistry_action", "show_postools_action"};
const char* const AtomEntries[] = {"center_action", "synchronize_action"};

// The helpers reach one CViewAction through the global main window, so check states and registered
// views would carry over from one test to the next; for that reason TearDown empties the sync list
// and hides the palette.
class ViewActionTest : public testviews::ViewWindows
{
protected:
    // The main window first: view windows and the palette take its
    // shortcuts when made.
    void SetUp() override
    {
        GlobalAppWindow();
        GlobalBuilderDialog();
    }
    void TearDown() override
    {
        CSyncView* sync = Actions()->SyncView();
        // Views() is read afresh on each pass, so no iterator is held over a removal; the loop
        // ends because RemoveView shortens the list.
        while (!sync->Views().isEmpty())
            sync->RemoveView(sync->Views().first());
        if (RBuilderDialog* palette = ExistingBuilderDialog())
            palette->hide();
        ViewWindows::TearDown();
    }

    static CViewAction* Actions() { return GlobalAppWindow()->ViewAction(); }
    static QAction* Entry(const char* name) { return Actions()->Action(name); }
    // A window on a new group whose molecule holds the number of atoms, made
    // the active one.
    static CGraphicView* Window(int atoms)
    {
        CGraphicView* window = Open(Group(1));
        CAtomList list;
        // For two atoms the second arguments are 0.0 and 1.5, so the atoms do not coincide; for
        // zero the loop adds nothing and an empty list is assigned.
        for (int i = 0; i < atoms; ++i)
            list.AddAtom(new CAtom(6, 1.5 * i, 0.0, 0.0), false, false);
        window->Molecule()->AssignAtomList(&list, false);
        // Comes after the atoms are assigned, since the Update() in it sets the enabled states
        // from the molecule as it then stands.
        Activate(window);
        return window;
    }
    static void Activate(CGraphicView* window)
    {
        GlobalViewCtrl()->SetActiveView(window, false, true);
        Actions()->Update();
    }
};

// -1 is no view window.
struct ViewEnabledCase
{
    const char* name;
    int atoms;
    bool shown;
    bool withAtoms;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by name instead of
// as raw bytes.
void PrintTo(const ViewEnabledCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewEntriesEnabled : public ViewActionTest, public ::testing::WithParamInterface<ViewEnabledCase>
{
};

TEST_P(ViewEntriesEnabled, FollowTheActiveWindowAndItsAtoms)
{
    const ViewEnabledCase& c = GetParam();
    // Minus one opens nothing, so Update() has to be called here; zero and above go through
    // Window(), which ends in the same call.
    if (c.atoms >= 0)
        Window(c.atoms);
    else
        Actions()->Update();
    for (const char* name : ShownWindowEntries)
        EXPECT_EQ(Entry(name)->isEnabled(), c.shown) << name;
    for (const char* name : AtomEntries)
        EXPECT_EQ(Entry(name)->isEnabled(), c.withAtoms) << name;
    EXPECT_TRUE(Entry("show_builder_action")->isEnabled());
}

// The last argument names the cases, so the first runs as
// Table/ViewEntriesEnabled.FollowTheActiveWindowAndItsAtoms/NoWindow; GoogleTest needs such names
// to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, ViewEntriesEnabled,
                         ::testing::Values(ViewEnabledCase{"NoWindow", -1, false, false},
                                           ViewEnabledCase{"EmptyMolecule", 0, true, false},
                                           ViewEnabledCase{"TwoAtoms", 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewActionTest, SwitchingWindowsFlipsTheChecksAndChangesNoWindow)
{
    CGraphicView* showing = Window(2);
    CGraphicView* hiding = Window(2);
    // The two flags are set opposite ways in the two windows, so an entry stuck on or off fails in
    // one of them.
    showing->GetDisplayData()->m_ShowHydrogens = true;
    hiding->GetDisplayData()->m_ShowHydrogens = false;
    showing->GetDisplayData()->m_ShowStereochemistry = false;
    hiding->GetDisplayData()->m_ShowStereochemistry = true;
    // The spies start after the flags are set, so their counts cover the switching alone.
    QSignalSpy showingChanged(showing->GetDisplayData(), &CDisplayData::dataChanged);
    QSignalSpy hidingChanged(hiding->GetDisplayData(), &CDisplayData::dataChanged);
    // Going back to the first window makes both entries change in both directions: hydrogens reads
    // true, false, true and stereochemistry false, true, false.
    for (CGraphicView* window : {showing, hiding, showing}) {
        Activate(window);
        EXPECT_EQ(Entry("show_hydrogens_action")->isChecked(), window == showing);
        EXPECT_EQ(Entry("show_stereochemistry_action")->isChecked(), window == hiding);
    }
    // QAction emits toggled() when code changes its check too, so an update could write the old
    // window's state into the new one; the flags and the zero counts rule that out.
    EXPECT_TRUE(showing->GetDisplayData()->m_ShowHydrogens);
    EXPECT_FALSE(hiding->GetDisplayData()->m_ShowHydrogens);
    EXPECT_FALSE(showing->GetDisplayData()->m_ShowStereochemistry);
    EXPECT_TRUE(hiding->GetDisplayData()->m_ShowStereochemistry);
    EXPECT_EQ(showingChanged.count(), 0);
    EXPECT_EQ(hidingChanged.count(), 0);
}

TEST_F(ViewActionTest, AShowSwitchChangesOnlyTheActiveWindow)
{
    CGraphicView* other = Window(2);
    CGraphicView* active = Window(2);
    for (CGraphicView* window : {other, active})
        window->GetDisplayData()->m_ShowTags = true;
    // The flag was set after Window() had updated the entries, so they are brought in line again;
    // trigger() flips the entry's own check, which has to start as true.
    Activate(active);
    ASSERT_TRUE(Entry("show_labels_action")->isChecked());
    QSignalSpy updated(active->GetDisplayData(), &CDisplayData::dataUpdated);
    Entry("show_labels_action")->trigger(); // as a click on the menu entry
    EXPECT_FALSE(active->GetDisplayData()->m_ShowTags);
    EXPECT_TRUE(other->GetDisplayData()->m_ShowTags);
    EXPECT_EQ(updated.count(), 1);
    // Called with a state the entry does not show, the slot first brings the
    // entry along, which then changes the window once.
    const bool bonds = active->GetDisplayData()->m_ShowBonds;
    Actions()->ShowBonds(!bonds);
    EXPECT_EQ(Entry("show_bonds_action")->isChecked(), !bonds);
    EXPECT_EQ(active->GetDisplayData()->m_ShowBonds, !bonds);
    // The spy's count is cumulative: one signal from the click, one more from ShowBonds.
    EXPECT_EQ(updated.count(), 2);
}

TEST_F(ViewActionTest, ShowSwitchesDoNothingWithoutAWindow)
{
    Actions()->Update();
    QAction* hydrogens = Entry("show_hydrogens_action");
    // The check state without a window may be left from an earlier test, so it is read rather than
    // assumed, and the call asks for the opposite.
    const bool was = hydrogens->isChecked();
    Actions()->ShowHydrogens(!was);
    EXPECT_EQ(hydrogens->isChecked(), was);
    Actions()->Center();
    Actions()->Add();
    Actions()->DisplayFormat();
    EXPECT_EQ(GlobalViewCtrl()->ViewCount(), 0);
}

TEST_F(ViewActionTest, SynchronizeRegistersTheActiveWindowsViewUntilTurnedOff)
{
    CSyncView* sync = Actions()->SyncView();
    ASSERT_EQ(sync->objectName(), QStringLiteral("sync_view"));
    ASSERT_EQ(sync->parent(), GlobalAppWindow());
    CGraphicView* first = Window(2);
    CGraphicView* second = Window(2);
    QAction* synchronize = Entry("synchronize_action");

    Activate(first);
    // The entry is checkable, so the first trigger registers the view and the second takes it out
    // again.
    synchronize->trigger();
    EXPECT_TRUE(sync->Contains(first->CurrentGLView()));
    synchronize->trigger();
    EXPECT_FALSE(sync->Contains(first->CurrentGLView()));
    EXPECT_TRUE(sync->Views().isEmpty());

    // Leaves the first view registered; the check then drops on switching because it tells whether
    // the active window's view is in the list.
    synchronize->trigger();
    Activate(second);
    EXPECT_FALSE(synchronize->isChecked());
    synchronize->trigger();
    EXPECT_EQ(sync->Views(), (QList<CGLViewWidget*>{first->CurrentGLView(), second->CurrentGLView()}));
    Activate(first);
    EXPECT_TRUE(synchronize->isChecked());

    // A closed window's view leaves the list.
    GlobalViewCtrl()->CloseView(second, true);
    // Objects passed to deleteLater() wait for an event loop, which the test does not run, so the
    // deletions are sent by hand before the list is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sync->Views(), QList<CGLViewWidget*>{first->CurrentGLView()});
}

TEST_F(ViewActionTest, AddViewOpensAnotherWindowOnTheMolecule)
{
    CGraphicView* window = Window(2);
    Entry("add_view_action")->trigger();
    ASSERT_EQ(GlobalViewCtrl()->ViewCount(), 2);
    CGraphicView* added = GlobalViewCtrl()->Views().last();
    EXPECT_NE(added, window);
    EXPECT_EQ(added->Molecule(), window->Molecule());
}

TEST_F(ViewActionTest, BuilderShowsAndHidesThePaletteAndFollowsItsClosing)
{
    RBuilderDialog* palette = GlobalBuilderDialog();
    // Brings the check in line with the palette, which an earlier test's TearDown may have hidden.
    Actions()->Update();
    QAction* builder = Entry("show_builder_action");
    ASSERT_FALSE(palette->isVisible());
    ASSERT_FALSE(builder->isChecked());
    builder->trigger();
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(builder->isChecked());
    // Closed from its own side and not through the entry, which has to follow.
    palette->close();
    EXPECT_FALSE(palette->isVisible());
    EXPECT_FALSE(builder->isChecked());
    Actions()->ShowBuilder(true);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(builder->isChecked());
}

TEST_F(ViewActionTest, MenuAndToolBarHoldTheEntriesInOrder)
{
    QMenu menu;
    Actions()->AddToMenu(&menu);
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, QStringList({"&Add View", "&Center", "-", "&Builder", "&Hydrogens", "Du&mmies", "&Labels",
                                  "&Symbols", "B&onds", "S&ynchronize", "Cartesian A&xes", "Stereoche&mistry",
                                  "&Positioning Tools", "-", "&Display Format..."}));
    EXPECT_EQ(Entry("display_format_action")->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    auto* bar = GlobalAppWindow()->findChild<QToolBar*>(QStringLiteral("view_toolbar"));
    ASSERT_NE(bar, nullptr);
    QStringList names;
    for (QAction* action : bar->actions())
        names << action->objectName();
    // The Results menu's file entries follow the View entries.
    EXPECT_EQ(names, QStringList({"add_view_action", "center_action", "display_format_action", "",
                                  "viewfile_action", "streamfile_action"}));
}

// Shortcuts need an active window of a real display.
class ViewActionOnScreenTest : public ViewActionTest
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns before the base set-up and the test body does not run, but TearDown
        // still does.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs an X display";
        ViewActionTest::SetUp();
    }
};

TEST_F(ViewActionOnScreenTest, CtrlDOpensTheActiveWindowsDisplayFormatFromAViewOrThePalette)
{
    CGraphicView* window = Window(2);
    // A key event is matched against the shortcuts of the active window, so the window has to be
    // active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Activate(window);
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
    QWidget* format = window->ToolWindow(CGraphicView::ViewFormatWindow);
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(format->isVisible());
    // Hidden so that the second Ctrl+D has to show it anew.
    format->hide();

    RBuilderDialog* palette = GlobalBuilderDialog();
    palette->show();
    palette->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(palette));
    // The palette has the focus here, yet the format window of the view made active above is the
    // one that opens.
    QTest::keyClick(palette, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(format->isVisible());
}

} // namespace
