// The builder's Fragment submenu: the sixth entry of the builder menu, it
// lists the current palette's items with ids in order, checks the builder
// fragment's name (a biological item's label), and a choice picks that item
// in the palette only while editing is allowed.

#include "main/actions/builderaction.h"

#include "dialogs/builder/abstractfragdialog.h"
#include "dialogs/builder/fragment.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/widgets/action.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Checks the Fragment submenu without showing a menu: the builder adds its entries to a plain
// QMenu, and Items() raises aboutToShow by hand, which makes the submenu fill itself from the
// current palette. The tests compare that list with the palette, trigger one of its entries and
// look at the palette and the builder's fragment. The list has to be fetched again after a choice,
// as the check marks are set when it is filled. Views, groups and the default mode are global and
// are put back after each test.
class FragmentMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Builder = std::make_unique<CBuilderAction>(nullptr, "app_builder_action");
        m_Builder->AddToMenu(&m_Menu);
    }
    void TearDown() override
    {
        // The builder goes before the menu it added its entries to, and before the views and
        // groups are cleared.
        m_Builder.reset();
        GlobalViewCtrl()->CloseViews(nullptr);
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CMolecule::DefaultActionMode = m_DefaultMode;
    }

    // Counts from 0, so 5 is the sixth entry. The builder's entries must already be in the menu.
    QMenu* Submenu() const { return m_Menu.actions().at(5)->menu(); }
    // The submenu as it is about to show.
    QList<QAction*> Items() const
    {
        emit Submenu()->aboutToShow();
        return Submenu()->actions();
    }

    testsupport::ScopedSettingsStore m_Settings;
    testsupport::ScopedMessageCapture m_Quiet;
    int m_DefaultMode = CMolecule::DefaultActionMode;
    QMenu m_Menu;
    std::unique_ptr<CBuilderAction> m_Builder;
};

TEST_F(FragmentMenuTest, TheSixthEntryIsTheFragmentSubmenu)
{
    // Index 6 is read below, so there must be at least seven entries.
    ASSERT_GT(m_Menu.actions().size(), 6);
    QAction* item = m_Menu.actions().at(5);
    EXPECT_EQ(item->text(), QStringLiteral("&Fragment"));
    ASSERT_NE(item->menu(), nullptr);
    EXPECT_EQ(m_Builder->FragmentMenuItem(), item);
    EXPECT_EQ(m_Menu.actions().at(4), static_cast<QAction*>(m_Builder->Action(CBuilderAction::CustomTool)));
    EXPECT_TRUE(m_Menu.actions().at(6)->isSeparator());
    // Without a palette it lists nothing.
    EXPECT_TRUE(Items().isEmpty());
}

TEST_F(FragmentMenuTest, ListsThePalettesItemsAndAChoicePicksOne)
{
    m_Builder->Elements();
    CAbstractFragDialog* palette = m_Builder->CurrentPalette();
    ASSERT_NE(palette, nullptr);
    const QStringList names = palette->ItemNames();
    ASSERT_GT(names.size(), 2);
    const QList<QAction*> items = Items();
    ASSERT_EQ(items.size(), names.size());
    const QString current = m_Builder->Fragment()->GetName();
    for (int id = 0; id < items.size(); ++id) {
        EXPECT_EQ(items[id]->text(), names[id]);
        // The id is the item's position in the palette's list, which lets a choice find its item
        // again.
        EXPECT_EQ(items[id]->data().toInt(), id);
        EXPECT_EQ(items[id]->isChecked(), names[id] == current) << id;
    }
    // A name that came twice would be checked twice, and the count of one at the end could not
    // hold.
    ASSERT_EQ(names.count(current), 1);

    // The choice must differ from the current item, or nothing would change: entry 2 is taken, or
    // entry 1 when 2 is already current. Both exist, since there are more than two names.
    const int chosen = names.indexOf(current) == 2 ? 1 : 2;
    items[chosen]->trigger();
    EXPECT_EQ(palette->CurrentItemName(), names[chosen]);
    EXPECT_EQ(m_Builder->Fragment()->GetName(), names[chosen]);
    // Shown again, it is refilled with the new choice checked.
    const QList<QAction*> again = Items();
    ASSERT_EQ(again.size(), names.size());
    EXPECT_TRUE(again[chosen]->isChecked());
    // Exactly one check mark shows that the earlier item lost its own.
    EXPECT_EQ(std::count_if(again.begin(), again.end(), [](QAction* a) { return a->isChecked(); }), 1);
}

// The biological palette lists its items by their labels, which are not the
// fragments' names: the check goes by the label there.
TEST_F(FragmentMenuTest, TheBiologicalPalettesCurrentItemIsCheckedByItsLabel)
{
    m_Builder->Biologicals();
    ASSERT_NE(m_Builder->CurrentPalette(), nullptr);
    QList<QAction*> items = Items();
    ASSERT_GT(items.size(), 70);
    items[70]->trigger();
    ASSERT_EQ(m_Builder->Fragment()->GetLabel(), QStringLiteral("DA3"));
    items = Items();
    QStringList checked;
    for (QAction* item : items)
        if (item->isChecked())
            checked << item->text();
    // All the checked texts are collected, so a second mark left on another item would fail the
    // test too.
    EXPECT_EQ(checked, QStringList{QStringLiteral("DA3")});
}

TEST_F(FragmentMenuTest, AChoiceWhileResultsShowPicksNothing)
{
    m_Builder->Elements();
    CAbstractFragDialog* palette = m_Builder->CurrentPalette();
    ASSERT_NE(palette, nullptr);
    CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
    CGraphicView* view = GlobalViewCtrl()->CreateView(group->NewMolecule(false, true, nullptr));
    GlobalViewCtrl()->SetActiveView(view, false, true);
    QWidget* summary = view->OpenToolWindow(
        CGraphicView::SummaryWindow, "stand_in", [](QWidget* parent) { return new QWidget(parent, Qt::Window); },
        nullptr);
    summary->show();
    // Makes sure that the visible summary really blocks editing; otherwise the unchanged item
    // below would prove nothing.
    ASSERT_FALSE(m_Builder->EditingAllowed());
    const QString before = palette->CurrentItemName();
    const QList<QAction*> items = Items();
    ASSERT_GT(items.size(), 2);
    // Picks an entry other than the current one, so that a choice wrongly carried out would show.
    items[items[2]->text() == before ? 1 : 2]->trigger();
    EXPECT_EQ(palette->CurrentItemName(), before);
    EXPECT_EQ(m_Builder->Fragment()->GetName(), before);
}

} // namespace
