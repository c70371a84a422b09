/*
 * Checks where a group box puts its markup title, how it paints it, and how it arranges child
 * widgets in strips. Title tests read the title document and its rectangle back from the box and
 * compare them with numbers worked out from the current style, so they do not depend on one
 * desktop theme. Strip tests create buttons with the box as parent, show it, let the events run
 * and only then turn pixel positions into column and row numbers. A strip count of zero is covered
 * too and must leave the box without a layout.
 */
#include "utils/widgets/groupbox.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// The frame rectangle and frame width the box paints with.
struct FrameGeometry
{
    int width;
    int frameWidth;
};

// Asks the box's own style with an option filled in by hand. The title and the label subcontrol
// are part of the option because a style may place the frame differently when there is a heading.
FrameGeometry Geometry(const RGroupBox& box)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box);
    return {frame.width(), box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box)};
}

TEST(RGroupBoxTest, EmptyTitleLeavesNoRichTitle)
{
    RGroupBox box(QString(), nullptr, "options");
    EXPECT_EQ(box.richTitle(), nullptr);
    EXPECT_TRUE(box.richTitleRect().isNull());
    box.resize(200, 100);
    EXPECT_FALSE(box.grab().isNull()); // paints the bare frame
}

TEST(RGroupBoxTest, MarkupIsInterpretedAndKeptUntilTheNextTitle)
{
    RGroupBox box(QStringLiteral("Use <b>bold</b> text"));
    ASSERT_NE(box.richTitle(), nullptr);
    EXPECT_EQ(box.richTitle()->toPlainText(), QStringLiteral("Use bold text"));
    EXPECT_EQ(box.title(), QStringLiteral("Use <b>bold</b> text"));

    // A copy taken before the font change. The existing document must keep it, as a new box font
    // reaches the title only through the next setTitle call.
    const QFont before = box.richTitle()->defaultFont();
    QFont larger = box.font();
    larger.setPointSize(larger.pointSize() + 10);
    box.setFont(larger);
    EXPECT_EQ(box.richTitle()->defaultFont(), before);
    box.setTitle(QStringLiteral("Other"));
    EXPECT_EQ(box.richTitle()->toPlainText(), QStringLiteral("Other"));
    EXPECT_EQ(box.richTitle()->defaultFont().pointSize(), larger.pointSize());
    box.setTitle(QString());
    EXPECT_EQ(box.richTitle(), nullptr);
}

TEST(RGroupBoxTest, ALongTitleStaysOnOneLine)
{
    RGroupBox shortBox(QStringLiteral("<nobr>Group:"));
    RGroupBox longBox(QStringLiteral("<nobr>Approximate Space Groups of the Structure Within the Tolerance:"));
    // Equal heights show that nothing wrapped. The long text has 63 characters against 6, so a
    // factor of four leaves ample room for uneven letter widths.
    EXPECT_EQ(longBox.richTitle()->size().height(), shortBox.richTitle()->size().height());
    EXPECT_GT(longBox.richTitle()->size().width(), 4 * shortBox.richTitle()->size().width());
}

TEST(RGroupBoxTest, TitlePositionFollowsTheAlignment)
{
    RGroupBox box(QStringLiteral("Title"));
    box.resize(300, 100);
    const FrameGeometry frame = Geometry(box);
    const int width = box.richTitleRect().width();
    ASSERT_GT(width, 0);

    // With a frame width of 1 the title starts at 2 * 1 + 8 = 10. On the right the same 10 pixels
    // stay free: in a 300 wide frame a 40 wide title starts at 250.
    EXPECT_EQ(box.richTitleRect().left(), 2 * frame.frameWidth + 8);
    box.setAlignment(Qt::AlignRight);
    EXPECT_EQ(box.richTitleRect().left() + width, frame.width - (2 * frame.frameWidth + 8));
    box.setAlignment(Qt::AlignHCenter);
    // Both halves are rounded down separately. For a frame of 300 and a title of 41 this gives 150
    // - 20 = 130, whereas (300 - 41) / 2 would give 129.
    EXPECT_EQ(box.richTitleRect().left(), frame.width / 2 - width / 2);
}

TEST(RGroupBoxTest, WideTitleIsNoWiderThanTheFrame)
{
    RGroupBox box(QStringLiteral("A title that is much wider than the narrow box it heads"));
    box.setAlignment(Qt::AlignHCenter);
    box.resize(60, 60);
    const FrameGeometry frame = Geometry(box);
    // The title rectangle is cut to the frame width, so centring gives width / 2 - width / 2 = 0
    // and never a negative left edge.
    EXPECT_EQ(box.richTitleRect().width(), frame.width);
    EXPECT_EQ(box.richTitleRect().left(), 0);
}

TEST(RGroupBoxTest, TitleIsPaintedOverTheFrame)
{
    RGroupBox box(QStringLiteral("<b>Charges</b>"));
    box.resize(200, 80);
    const QImage image = box.grab().toImage();
    const QRect title = box.richTitleRect();
    const QColor ground = box.palette().color(box.backgroundRole());
    int inked = 0;
    // Counts pixels more than 80 grey levels darker than the background: on a ground of 240 only
    // values below 160 count, which leaves out faint shading. This presumes dark text on a light
    // ground and one image pixel per widget pixel.
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            inked += qGray(image.pixel(x, y)) < qGray(ground.rgb()) - 80;
    EXPECT_GT(inked, 0);
}

// ---- strip boxes ----

struct StripCase
{
    // The number of columns for a horizontal box and of rows for a vertical one; the other
    // direction grows as widgets are added.
    int strips;
    Qt::Orientation orientation;
    std::vector<QPoint> cells; // (column, row) of the widgets in the order made
};

class RGroupBoxStrips : public ::testing::TestWithParam<StripCase>
{
};

// The index of value among the distinct values.
int Rank(const std::set<int>& values, int value)
{
    // The value has to be in the set, otherwise the result is the set's size. With {9, 95} the
    // value 95 has rank 1.
    return static_cast<int>(std::distance(values.begin(), values.find(value)));
}

TEST_P(RGroupBoxStrips, WidgetsFillTheStripsInOrder)
{
    const StripCase c = GetParam();
    RGroupBox box(c.strips, c.orientation, QStringLiteral("<i>Options</i>"));
    std::vector<QPushButton*> buttons;
    // The buttons are only given the box as parent. Nothing adds them to a layout here, so their
    // placing is entirely the box's work.
    for (std::size_t i = 0; i < c.cells.size(); ++i)
        buttons.push_back(new QPushButton(QStringLiteral("Button"), &box));
    box.show();
    QApplication::processEvents();

    // Ranks of distinct positions stand in for pixels: widgets in one column share an x and those
    // in one row share a y, whatever the button size and margins.
    std::set<int> columns;
    std::set<int> rows;
    for (const QPushButton* button : buttons) {
        columns.insert(button->x());
        rows.insert(button->y());
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const QPoint cell(Rank(columns, buttons[i]->x()), Rank(rows, buttons[i]->y()));
        EXPECT_EQ(cell, c.cells[i]) << "button " << i;
        EXPECT_GT(buttons[i]->y(), box.richTitleRect().bottom()) << "below the title";
    }
}

// Five widgets in two strips leave the last line half filled, which shows the filling order: the
// horizontal box starts a new row after two widgets, the vertical one a new column.
INSTANTIATE_TEST_SUITE_P(Layouts, RGroupBoxStrips,
                         ::testing::Values(StripCase{2, Qt::Horizontal, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
                                           StripCase{2, Qt::Vertical, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
                                           StripCase{1, Qt::Horizontal, {{0, 0}, {0, 1}, {0, 2}}}));

TEST(RGroupBoxTest, NoStripsPlacesNothing)
{
    RGroupBox box(0, Qt::Horizontal, nullptr, "free");
    new QPushButton(QStringLiteral("Button"), &box);
    EXPECT_EQ(box.layout(), nullptr);
    EXPECT_EQ(box.objectName(), QStringLiteral("free"));
}

} // namespace
