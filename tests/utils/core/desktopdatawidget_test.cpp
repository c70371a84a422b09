// The "Desktop" preferences page: the boxes of the file kinds per scope,
// written into the attached associations, and the defaults shown without.

#include "testsupport.h"
#include "utils/core/desktopdata.h"
#include "utils/core/desktopdatawidget.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

// In Qt setCurrentIndex does not emit activated, which is kept for a user's choice, so the signal
// is sent by hand to take the same path as a real pick.
void ChooseScope(CDesktopDataWidget& page, int scope)
{
    page.ScopeBox()->setCurrentIndex(scope);
    emit page.ScopeBox()->activated(scope);
}

// The boxes' states, kind by kind.
std::vector<bool> Shown(const CDesktopDataWidget& page)
{
    std::vector<bool> states;
    for (int kind = 0; kind < CDesktopDataWidget::KindCount; ++kind)
        states.push_back(page.KindBox(kind)->isChecked());
    return states;
}

// The engine's seven kinds and the first two of the others (cube and
// formatted checkpoint conversions) on, the rest off.
const std::vector<bool> Defaults = { true, true, true, true, true, true, true, true, true, false, false,
    false, false, false, false, false, false };

TEST(DesktopDataWidget, WithoutDataTheBoxesShowTheDefaultsOnTwoTabs)
{
    CDesktopDataWidget page;
    EXPECT_EQ(page.Data(), nullptr);
    EXPECT_EQ(Shown(page), Defaults);
    QTabWidget* tabs = page.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Korvane Files"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Other Files"));
    EXPECT_EQ(page.FirstPage()->findChildren<QCheckBox*>().size(), 7);
    EXPECT_EQ(page.SecondPage()->findChildren<QCheckBox*>().size(), 10);
    EXPECT_EQ(page.KindBox(0)->text(), FileKindText(0, 0));
    EXPECT_EQ(page.ScopeBox()->itemText(0), QStringLiteral("Current User"));
    EXPECT_EQ(page.ScopeBox()->itemText(1), QStringLiteral("System Default"));
}

TEST(DesktopDataWidget, ClicksGoToTheShownScopeAndSurviveASwitch)
{
    CDesktopData data;
    data.ResetToDefaults();
    CDesktopDataWidget page;
    page.SetData(&data);
    page.show();
    // The click goes near the left edge, onto the check mark: a QCheckBox takes clicks on its mark
    // and label but not on the empty space to their right, where the middle of a wide box may lie.
    QTest::mouseClick(page.KindBox(10), Qt::LeftButton, {}, QPoint(6, page.KindBox(10)->height() / 2));
    page.KindBox(2)->setChecked(false); // left unwritten until the switch
    EXPECT_TRUE(data.TestFlags(0, 10, AssociationTable::AssociatedFlag));
    // setChecked does not emit clicked, so the data still has kind 2 on, while the real click on
    // kind 10 was written at once.
    EXPECT_TRUE(data.TestFlags(0, 2, AssociationTable::AssociatedFlag));

    ChooseScope(page, 1);
    // The switch writes the boxes into the scope being left, which is what saves the change to
    // kind 2. Scope 1 was untouched and so shows the defaults.
    EXPECT_FALSE(data.TestFlags(0, 2, AssociationTable::AssociatedFlag));
    EXPECT_EQ(Shown(page), Defaults);
    page.KindBox(16)->click();
    EXPECT_TRUE(data.TestFlags(1, 16, AssociationTable::AssociatedFlag));
    EXPECT_FALSE(data.TestFlags(0, 16, AssociationTable::AssociatedFlag));

    ChooseScope(page, 0);
    EXPECT_TRUE(page.KindBox(10)->isChecked());
    EXPECT_FALSE(page.KindBox(2)->isChecked());
    EXPECT_FALSE(page.KindBox(16)->isChecked());
}

TEST(DesktopDataWidget, OnlyTheWholeComputersChoicesNeedTheSuperUser)
{
    CDesktopDataWidget page;
    EXPECT_TRUE(page.FirstPage()->isEnabled());
    EXPECT_TRUE(page.SecondPage()->isEnabled());
    ChooseScope(page, 1);
    // The expected state depends on who runs the tests. The scope box stays enabled in both cases,
    // or there would be no way back to the user's own scope.
    const bool root = geteuid() == 0;
    EXPECT_EQ(page.FirstPage()->isEnabled(), root);
    EXPECT_EQ(page.SecondPage()->isEnabled(), root);
    EXPECT_TRUE(page.ScopeBox()->isEnabled());
    ChooseScope(page, 0);
    EXPECT_TRUE(page.FirstPage()->isEnabled());
}

TEST(DesktopDataWidget, DestroyedDataLeavesTheDefaultsShown)
{
    auto data = std::make_unique<CDesktopData>();
    data->ResetToDefaults();
    // Clears a kind that is on by default, so that boxes showing the data and boxes showing the
    // defaults can be told apart.
    data->ClearFlags(0, 0, AssociationTable::AssociatedFlag, false);
    CDesktopDataWidget page;
    page.SetData(data.get());
    EXPECT_FALSE(page.KindBox(0)->isChecked());
    // The page outlives its data here and must drop the pointer by itself, then show kind 0 ticked
    // again.
    data.reset();
    EXPECT_EQ(page.Data(), nullptr);
    EXPECT_EQ(Shown(page), Defaults);
    page.KindBox(0)->click(); // nothing to write into
    page.UpdateDataSlot();
}

} // namespace
