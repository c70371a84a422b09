// The energy-level diagram's layout: levels on their heights, degenerate ones
// side by side, the columns of open-shell data, the zero line and the texts
// over and under the columns.

#include "moviewfixture.h"

#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>

#include <algorithm>
#include <set>

namespace {

using moviewtest::Ladder;
using moviewtest::MOViewTest;
using moviewtest::Orbitals;

// Reads back the geometry, visibility and texts that the view gives its items after SetMOData or
// Rebuild. Most tests go through the fixture's Show, which orders the data by energy, so position
// 0 is the lowest level. The zero line test builds data and view itself, because it has to choose
// the arrangement before the layout. Scene y grows downwards, so a higher level has the smaller
// top.
int Top(const CMOItem* level)
{
    return level->ItemRect().top();
}

struct ThresholdCase
{
    double threshold;
    int heights;     // distinct heights of the three levels
    bool lowestPair; // the two lowest levels side by side
};

class MOViewThresholdTest : public MOViewTest, public ::testing::WithParamInterface<ThresholdCase>
{
};

TEST_P(MOViewThresholdTest, LevelsWithinTheThresholdShareAHeightSideBySide)
{
    const ThresholdCase& c = GetParam();
    // Two energies are exactly equal, yet threshold 0.0 must still give three heights. At 0.01 the
    // pair shares one height and two remain.
    Show(Orbitals({-0.5, -0.5, 0.1}, {2, 2}), nullptr, c.threshold);
    std::set<int> heights;
    int widest = 0;
    for (int p = 0; p < 3; ++p) {
        heights.insert(Top(Alpha(p)));
        widest = std::max(widest, Alpha(p)->Width());
    }
    EXPECT_EQ(int(heights.size()), c.heights);
    // Energy rises upwards.
    EXPECT_GT(Top(Alpha(0)), Top(Alpha(2)));
    // With 10 taken off, the extents must be as wide as the levels alone: one level, or two and a
    // gap of a third. For a widest level of 90 the pair needs 2 * 90 + 30 = 210.
    const int columnWidth = view->AlphaExtents().width - 10;
    if (c.lowestPair) {
        EXPECT_EQ(Top(Alpha(0)), Top(Alpha(1)));
        EXPECT_GT(Alpha(1)->ItemRect().left(), Alpha(0)->ItemRect().right()) << "side by side, not overlapping";
        EXPECT_EQ(columnWidth, 2 * widest + widest / 3);
    } else {
        EXPECT_EQ(columnWidth, widest);
    }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, MOViewThresholdTest,
                         ::testing::Values(ThresholdCase{0.0, 3, false}, ThresholdCase{0.01, 2, true}));

struct NumberCase
{
    int count;
    const char* first;
    const char* last;
};

class MOViewNumberTest : public MOViewTest, public ::testing::WithParamInterface<NumberCase>
{
};

TEST_P(MOViewNumberTest, NumbersAreRightJustifiedToTheLargest)
{
    const NumberCase& c = GetParam();
    // The parentheses pick the vector constructor that takes a count and a value; braces would ask
    // for a list of elements instead.
    Show(Ladder(std::vector<int>(size_t(c.count), 0)));
    EXPECT_EQ(Alpha(0)->NumberText(), QLatin1String(c.first));
    EXPECT_EQ(Alpha(c.count - 1)->NumberText(), QLatin1String(c.last));
    // The levels of one column line up on the right.
    EXPECT_EQ(Alpha(0)->ItemRect().right(), Alpha(c.count - 1)->ItemRect().right());
}

// Ten is the first count with two digits, so the 1 gets a leading blank to match the width of 10.
// With nine levels no padding is needed.
INSTANTIATE_TEST_SUITE_P(Counts, MOViewNumberTest,
                         ::testing::Values(NumberCase{9, "1", "9"}, NumberCase{10, " 1", "10"}));

TEST_F(MOViewTest, OpenShellDataShowTwoColumnsWithUpAndDownArrows)
{
    const CMOList alpha = Ladder({1, 1, 0});
    const CMOList beta = Ladder({1, 0, 0});
    Show(alpha, &beta);
    EXPECT_TRUE(view->AlphaTitle()->isVisible());
    EXPECT_EQ(view->AlphaTitle()->text(), QStringLiteral("Alpha MOs"));
    EXPECT_TRUE(view->BetaTitle()->isVisible());
    EXPECT_EQ(view->BetaTitle()->text(), QStringLiteral("Beta MOs"));
    ASSERT_TRUE(view->ColumnSeparator()->isVisible());
    const int separator = int(view->ColumnSeparator()->line().x1());
    EXPECT_LT(Alpha(0)->ItemRect().right(), separator);
    EXPECT_GT(Beta(0)->ItemRect().left(), separator);
    EXPECT_TRUE(Alpha(0)->ArrowShown(CMOItem::UpArrow));
    EXPECT_FALSE(Alpha(0)->ArrowShown(CMOItem::DownArrow));
    EXPECT_FALSE(Beta(0)->ArrowShown(CMOItem::UpArrow));
    EXPECT_TRUE(Beta(0)->ArrowShown(CMOItem::DownArrow));
    EXPECT_FALSE(Alpha(2)->ArrowShown(CMOItem::UpArrow));

    // Back to restricted data: one column, and the canvas shrinks to it.
    data->SetOpenShell(false);
    // The diagram follows the switch to restricted data through this call. The lowest orbital,
    // which had one electron in each column, then shows both arrows on its alpha level.
    view->Rebuild();
    EXPECT_TRUE(Alpha(0)->ArrowShown(CMOItem::UpArrow));
    EXPECT_TRUE(Alpha(0)->ArrowShown(CMOItem::DownArrow));
    EXPECT_TRUE(view->BetaItems().empty());
    EXPECT_FALSE(view->BetaTitle()->isVisible());
    EXPECT_FALSE(view->ColumnSeparator()->isVisible());
    EXPECT_EQ(int(view->scene()->width()), view->AlphaExtents().right);
}

struct ZeroLineCase
{
    std::vector<double> energies;
    bool byEnergy;
    int levelBelow; // position of the level the line runs above; -1 no line
};

class MOViewZeroLineTest : public MOViewTest, public ::testing::WithParamInterface<ZeroLineCase>
{
};

TEST_P(MOViewZeroLineTest, OnlyTheEnergyArrangementDrawsTheZeroLine)
{
    const ZeroLineCase& c = GetParam();
    const CMOList list = Orbitals(c.energies);
    // Show would order the list by energy and set the data before the arrangement could be chosen.
    // The view need not be on screen, since a scene item's isVisible does not depend on a shown
    // view.
    data = std::make_unique<CMOData>(&list, nullptr);
    view = std::make_unique<CMOView>();
    view->SetByEnergy(c.byEnergy);
    view->SetMOData(data.get());
    QGraphicsLineItem* line = view->AlphaZeroLine();
    // This must stop the test on a mismatch, because the lines below use levelBelow as a position.
    ASSERT_EQ(line->isVisible(), c.levelBelow >= 0);
    if (c.levelBelow < 0)
        return;
    EXPECT_EQ(line->pen().color(), QColor(0, 255, 0));
    EXPECT_EQ(line->pen().style(), Qt::DotLine);
    const int y = int(line->line().y1());
    EXPECT_LT(y, Top(Alpha(c.levelBelow)));
    // Together with the check above, this holds the line to a gap of less than 8 units over the
    // level's top.
    EXPECT_GT(y, Top(Alpha(c.levelBelow)) - 8);
}

// In the first case -0.2 at position 1 is the last energy under zero, so the line runs just above
// it. With no energy under zero it is expected above position 0.
INSTANTIATE_TEST_SUITE_P(Arrangements, MOViewZeroLineTest,
                         ::testing::Values(ZeroLineCase{{-0.5, -0.2, 0.1, 0.3}, true, 1},
                                           ZeroLineCase{{0.2, 0.3, 0.4}, true, 0},
                                           ZeroLineCase{{-0.5, -0.2, 0.1, 0.3}, false, -1}));

TEST_F(MOViewTest, FrozenCoreTextsShowUnderTheColumnsThatHaveThem)
{
    CMOList alpha = Ladder({1, 0});
    alpha.SetFrozenCoreElectrons(10);
    const CMOList beta = Ladder({1, 0});
    Show(alpha, &beta);
    EXPECT_TRUE(view->AlphaFrozenCoreText()->isVisible());
    EXPECT_EQ(view->AlphaFrozenCoreText()->text(), QStringLiteral("10 Frozen Core Electrons"));
    // Position 0 is the lowest level, so a larger y than its bottom puts the text under the whole
    // column.
    EXPECT_GT(view->AlphaFrozenCoreText()->y(), Alpha(0)->ItemRect().bottom());
    EXPECT_FALSE(view->BetaFrozenCoreText()->isVisible());
}

TEST_F(MOViewTest, HiddenOrbitalsLeaveNoLevelsToEdit)
{
    Show(Ladder({2, 1, 0}));
    ASSERT_EQ(view->AlphaItems().size(), 3u);
    // After this and the Rebuild the view holds no levels, so the right click below has nothing to
    // hit.
    data->SetWfnType(0);
    view->Rebuild();
    EXPECT_TRUE(view->AlphaItems().empty());
    EXPECT_FALSE(view->AlphaTitle()->isVisible());
    // A click where a level stood changes nothing and does not crash.
    Click(QPoint(40, 60), Qt::RightButton);
    // Null data must be accepted as well, here by a view whose levels are already gone.
    view->SetMOData(nullptr);
    EXPECT_TRUE(view->AlphaItems().empty());
}

// Data handed over again and again, as each rebind of the window does,
// leave no pile of hidden parts behind.
TEST_F(MOViewTest, NewDataReusesTheLevelsOfTheDataBefore)
{
    Show(Ladder({2, 2, 1, 0, 0}));
    // QGraphicsScene::items also returns hidden items, so levels that were put aside instead of
    // reused would raise this count.
    const int parts = view->scene()->items().size();
    for (int i = 0; i < 3; ++i)
        view->SetMOData(data.get());
    EXPECT_EQ(view->scene()->items().size(), parts);
    EXPECT_EQ(Alpha(4)->NumberText(), QStringLiteral("5"));
    // An equal item count would also hold if reused levels stayed hidden, so the last one must be
    // shown again with its number.
    EXPECT_TRUE(Alpha(4)->IsShown());
}

} // namespace
