// The molecule-group list: numbers, names and colours of new groups, the
// current group after a removal, groups that die with their last view, and
// the group menu entry.

#include "main/groups/molgroupctrl.h"

#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupmenuitem.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Exercises CMolGroupCtrl, which creates, numbers, colours and owns molecule groups, and the menu
// item that draws a group's entry. NewGroup makes the new group current, and RemoveGroup destroys
// a group and picks a new current one. Views reach the list through signals of the global view
// controller, so a group can also end when its last view closes. Pointers taken from the list are
// therefore compared but not read once their group is removed.
TEST(MolGroupCtrl, NumbersPassTheLargestAndStartAgainWhenEmpty)
{
    CMolGroupCtrl list;
    CMolGroup* first = list.NewGroup();
    CMolGroup* second = list.NewGroup();
    CMolGroup* third = list.NewGroup();
    EXPECT_EQ(third->GroupNumber(), 3);
    EXPECT_EQ(second->Name(), QStringLiteral("G2"));
    ASSERT_TRUE(list.RemoveGroup(second));
    // Number 2 is free again, but a new number is one more than the largest in the list: 3 is
    // still there, so the next is 4.
    CMolGroup* fourth = list.NewGroup();
    EXPECT_EQ(fourth->GroupNumber(), 4);
    EXPECT_EQ(fourth->Name(), QStringLiteral("G4"));
    for (CMolGroup* group : {first, third, fourth})
        ASSERT_TRUE(list.RemoveGroup(group));
    EXPECT_EQ(list.MaxGroupNumber(), 0);
    // With the list empty the largest number is 0, so counting starts again at 1.
    EXPECT_EQ(list.NewGroup()->GroupNumber(), 1);
    EXPECT_FALSE(list.RemoveGroup(nullptr));
    // The stranger lives on the stack, so the list must refuse it without deleting it.
    CMolGroup stranger(9);
    EXPECT_FALSE(list.RemoveGroup(&stranger));
}

struct CurrentCase
{
    int groups;
    int removed;  // 0-based; the current group
    int current;  // 0-based in the old list, -1 for none
};

class CurrentAfterRemovalTest : public ::testing::TestWithParam<CurrentCase>
{
};

TEST_P(CurrentAfterRemovalTest, IsTheFollowingGroupElseThePrevious)
{
    CMolGroupCtrl list;
    QList<CMolGroup*> groups;
    for (int i = 0; i < GetParam().groups; ++i)
        groups.append(list.NewGroup());
    EXPECT_EQ(list.CurrentGroup(), groups.last());
    ASSERT_TRUE(list.SetCurrentGroup(groups.at(GetParam().removed)));
    ASSERT_TRUE(list.RemoveGroup(groups.at(GetParam().removed)));
    // -1 stands for no group and must not reach at(), which needs a valid index. The expected
    // pointer is compared and not followed.
    const CMolGroup* expected = GetParam().current < 0 ? nullptr : groups.at(GetParam().current);
    EXPECT_EQ(list.CurrentGroup(), expected);
}

// Removing group 1 of three makes group 2 current. Removing the last one, group 2, leaves no
// follower, so group 1 becomes current, and removing a sole group leaves none.
INSTANTIATE_TEST_SUITE_P(Lists, CurrentAfterRemovalTest,
                         ::testing::Values(CurrentCase{3, 1, 2}, CurrentCase{3, 0, 1}, CurrentCase{3, 2, 1},
                                           CurrentCase{1, 0, -1}));

TEST(MolGroupCtrl, AnotherGroupsRemovalKeepsTheCurrentGroup)
{
    CMolGroupCtrl list;
    CMolGroup* first = list.NewGroup();
    CMolGroup* second = list.NewGroup();
    // The second group is current because it was created last. Removing one in front of it shifts
    // its index but must not change the choice.
    ASSERT_TRUE(list.RemoveGroup(first));
    EXPECT_EQ(list.CurrentGroup(), second);
    CMolGroup stranger(5);
    EXPECT_FALSE(list.SetCurrentGroup(&stranger));
    EXPECT_EQ(list.CurrentGroup(), second);
}

TEST(MolGroupCtrl, ColoursFollowThePaletteUntilItEndsThenWhite)
{
    // White is no palette colour: giving it back only warns.
    testsupport::ScopedMessageCapture capture;
    CMolGroupCtrl list;
    for (int i = 0; i < CColorTag::ColorCount(); ++i) {
        // Colours are handed out in table order, so the group with number i + 1 gets entry i.
        EXPECT_EQ(list.NewGroup()->Color(), QColor(QLatin1String(CColorTag::colortable[i].value)))
            << "group " << i + 1;
    }
    CMolGroup* extra = list.NewGroup();
    // The loop used one group per table entry, so 118 means 117 palette colours, and this is the
    // first group without one.
    EXPECT_EQ(extra->GroupNumber(), 118);
    EXPECT_EQ(extra->Color(), QColor(Qt::white));
    // A released colour is handed out again.
    const QColor freed = list.Groups().at(5)->Color();
    list.RemoveGroup(list.Groups().at(5));
    EXPECT_EQ(list.NewGroup()->Color(), freed);
}

// A view window of a group that the view manager announces.
struct GroupView : CGraphicView
{
    explicit GroupView(CMolGroup* group) { SetMolGroup(group); }
    // Qt signals are public member functions, so the test can emit them in the controller's place
    // and reach the list without opening a window.
    void Open() { emit GlobalViewCtrl()->SigNewViewCreated(this); }
    void Close() { emit GlobalViewCtrl()->ViewClosing(this); }
};

TEST(MolGroupCtrl, AGroupDiesWithItsLastView)
{
    CMolGroupCtrl list;
    CMolGroup* group = list.NewGroup();
    CMolGroup* other = list.NewGroup();
    QPointer<CMolGroup> watch = group;
    GroupView first(group);
    GroupView second(group);
    GroupView elsewhere(other);
    first.Open();
    second.Open();
    elsewhere.Open();
    first.Close();
    // The second view still shows the group, so closing the first must not end it. The view of the
    // other group has no say in this.
    EXPECT_FALSE(watch.isNull());
    second.Close();
    // No events are processed in between, so the group has to be destroyed while the closing
    // signal is being handled.
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(list.Groups(), QList<CMolGroup*>{other});
}

TEST(MolGroupCtrl, EmptyGroupsGoOnRequestAndNoJobsMeanNoTexts)
{
    CMolGroupCtrl list;
    CMolGroup* empty = list.NewGroup();
    CMolGroup* full = list.NewGroup();
    full->NewMolecule();
    list.RemoveGroupIfEmpty(full);
    list.RemoveGroupIfEmpty(empty);
    EXPECT_EQ(list.Groups(), QList<CMolGroup*>{full});
    QStringList texts;
    EXPECT_FALSE(list.RunningJobTexts(texts));
    EXPECT_TRUE(texts.isEmpty());
}

TEST(MolGroupCtrl, TheListIsOneChildOfTheApplication)
{
    CMolGroupCtrl* list = GlobalMolGroupCtrl();
    EXPECT_EQ(GlobalMolGroupCtrl(), list);
    EXPECT_EQ(list->objectName(), QStringLiteral("global_molgroup_control"));
    // As a child of the application object, the list is destroyed together with it.
    EXPECT_EQ(list->parent(), QCoreApplication::instance());
}

TEST(MolGroupMenuItem, IsSizedAndDrawnBesideItsPicture)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    QFont font;
    font.setPointSize(12);
    CMolGroupMenuItem item(QStringLiteral("G&1 - water"), font, Qt::blue, picture);
    // TextShowMnemonic treats the ampersand as a marker for the underlined letter, so it adds no
    // width of its own.
    const QSize text = QFontMetrics(font).size(Qt::TextShowMnemonic, QStringLiteral("G&1 - water"));
    EXPECT_EQ(item.Gap(), 6);
    EXPECT_EQ(item.Margin(), 0);
    // The picture's width and the gap are reserved on both sides of the text, 2 * (16 + 6) = 44
    // pixels in all. The height is that of the taller of text and picture.
    EXPECT_EQ(item.sizeHint(), QSize(text.width() + 2 * (16 + 6), std::max(text.height(), 16)));

    QImage canvas(200, 40, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::black);
        item.paint(&painter, QRect(10, 5, 180, 30));
    }
    EXPECT_EQ(canvas.pixelColor(10, 5), QColor(Qt::red));
    // The 16 pixel picture starts at the rectangle's corner (10, 5), so its last pixel is (25,
    // 20).
    EXPECT_EQ(canvas.pixelColor(25, 20), QColor(Qt::red));
    // Nothing between the picture and the text's start, 6 pixels later.
    for (int x = 26; x < 32; ++x) {
        for (int y = 5; y < 35; ++y)
            ASSERT_EQ(canvas.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
    // Glyph shapes depend on the installed fonts, so one pixel that is not white anywhere in the
    // text area is enough.
    bool inked = false;
    for (int x = 32; x < 190 && !inked; ++x) {
        for (int y = 5; y < 35 && !inked; ++y)
            inked = canvas.pixelColor(x, y) != QColor(Qt::white);
    }
    EXPECT_TRUE(inked);
}

} // namespace
