/*
 * Checks widgets that give their children equal sizes, and also a slider and a combo box that
 * switches pages. Buttons with a known natural size are put into a box or a list, and the minimum
 * sizes set on them are compared with the largest natural size among those taking part. The boxes
 * react to events, so their tests show them and let the events run first, while the list acts only
 * when Equalize is called.
 */
#include "utils/widgets/combobox.h"
#include "utils/widgets/combowidget.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/slider.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A button whose natural size is fixed, so the expected widths are known.
class FixedHintButton : public QPushButton
{
public:
    FixedHintButton(int width, QWidget* parent)
        : QPushButton(parent)
        , m_width(width)
    {
    }
    // The height follows from the width, so both directions have known and different values: 60
    // gives 26, 75 gives 27 (integer division) and 90 gives 29.
    QSize sizeHint() const override { return QSize(m_width, 20 + m_width / 10); }

private:
    int m_width;
};

void LetLayoutSettle()
{
    // Handling one layout event can post another, so a single pass might stop before the sizes are
    // final.
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
}

TEST(RHEBoxTest, GivesEveryVisibleChildTheLargestNaturalWidth)
{
    RHEBox box(nullptr, -1, "buttons");
    auto* narrow = new FixedHintButton(60, &box);
    auto* middle = new FixedHintButton(75, &box);
    auto* wide = new FixedHintButton(90, &box);
    // Having the box as parent is enough to be in its layout, even before the box is shown or any
    // event has run.
    EXPECT_EQ(box.boxLayout()->count(), 3);
    box.show();
    LetLayoutSettle();
    EXPECT_EQ(narrow->minimumWidth(), 90);
    EXPECT_EQ(middle->minimumWidth(), 90);
    EXPECT_EQ(wide->minimumWidth(), 90);
    EXPECT_EQ(narrow->minimumHeight(), 0); // only widths in a horizontal box

    // A hidden child takes no part: the others shrink back to the next widest.
    wide->hide();
    LetLayoutSettle();
    // The minimum has to come down again from 90 to max(60, 75) = 75, so a width set earlier must
    // not feed into the next calculation.
    EXPECT_EQ(narrow->minimumWidth(), 75);
    EXPECT_EQ(middle->minimumWidth(), 75);
}

TEST(RHEBoxTest, VerticalVariantEqualizesHeights)
{
    RVEBox box;
    auto* low = new FixedHintButton(60, &box);  // height 26
    auto* high = new FixedHintButton(90, &box); // height 29
    box.show();
    LetLayoutSettle();
    EXPECT_EQ(low->minimumHeight(), 29);
    EXPECT_EQ(high->minimumHeight(), 29);
    EXPECT_EQ(low->minimumWidth(), 0);
}

TEST(RHEBoxTest, NegativeSpacingKeepsTheDefaultAndZeroMakesChildrenTouch)
{
    RHEBox plain(nullptr, -1);
    RHEBox tight(nullptr, 0);
    RHEBox reference;
    // Compared with a default-made box instead of a number, because the default spacing depends on
    // the style.
    EXPECT_EQ(plain.boxLayout()->spacing(), reference.boxLayout()->spacing());
    EXPECT_EQ(tight.boxLayout()->spacing(), 0);

    auto* first = new FixedHintButton(60, &tight);
    auto* second = new FixedHintButton(60, &tight);
    tight.show();
    LetLayoutSettle();
    // QRect::right() is the last pixel inside, left + width - 1. A button at 10 with width 60 ends
    // at 69, so a touching neighbour starts at 70.
    EXPECT_EQ(first->geometry().right() + 1, second->geometry().left());
}

TEST(RHEBoxTest, NullEventIsRefused)
{
    struct Probe : RHEBox
    {
        // event() is protected in the box, so a derived type is needed to hand it a null pointer
        // directly.
        bool sendNull() { return event(nullptr); }
    } box;
    EXPECT_FALSE(box.sendNull());
}

TEST(REqualSizeListTest, EqualizesVisibleWidgetsWhereverTheySit)
{
    QWidget left;
    QWidget right;
    auto* narrow = new FixedHintButton(60, &left);
    auto* middle = new FixedHintButton(75, &right);
    auto* wide = new FixedHintButton(90, &right);
    REqualSizeList list;
    list.append(narrow);
    list.append(middle);
    list.append(wide);
    // Neither parent is ever shown, yet all three widgets count. What excludes a widget is an
    // explicit hide(), not the lack of a visible window.
    list.Equalize();
    EXPECT_EQ(narrow->minimumWidth(), 90);
    EXPECT_EQ(middle->minimumWidth(), 90);
    EXPECT_EQ(narrow->minimumHeight(), 0); // only widths in a horizontal list

    wide->hide();
    list.Equalize();
    EXPECT_EQ(narrow->minimumWidth(), 75);
    EXPECT_EQ(wide->minimumWidth(), 90) << "a hidden widget is left as it is";

    // A deleted widget leaves the list by itself, bringing the count from 3 to 2. The hidden 90
    // wide button is still counted but not measured, so the largest width left is 60.
    delete middle;
    EXPECT_EQ(list.count(), 2);
    list.Equalize();
    EXPECT_EQ(narrow->minimumWidth(), 60);
}

TEST(REqualSizeListTest, VerticalListEqualizesHeights)
{
    QWidget holder;
    auto* low = new FixedHintButton(60, &holder);  // height 26
    auto* high = new FixedHintButton(90, &holder); // height 29
    // Passing false makes the list compare heights: 20 + 60 / 10 = 26 against 20 + 90 / 10 = 29.
    REqualSizeList list(false);
    list.append(low);
    list.append(high);
    list.Equalize();
    EXPECT_EQ(low->minimumHeight(), 29);
    EXPECT_EQ(low->minimumWidth(), 0);
}

TEST(TSliderTest, TakesItsRangeAndTurnsWithItsToolBar)
{
    TSlider slider(0, 100, 10, 40, Qt::Horizontal, nullptr, "nudge");
    EXPECT_EQ(slider.minimum(), 0);
    EXPECT_EQ(slider.maximum(), 100);
    EXPECT_EQ(slider.pageStep(), 10);
    EXPECT_EQ(slider.value(), 40);
    EXPECT_EQ(slider.objectName(), QStringLiteral("nudge"));
    slider.OrientationChangedSlot(Qt::Vertical);
    EXPECT_EQ(slider.orientation(), Qt::Vertical);
}

TEST(TComboWidgetTest, ChoosingAnEntryRaisesItsPage)
{
    TComboWidget widget(QStringLiteral("Surface:"));
    auto* first = new QWidget;
    auto* second = new QWidget;
    widget.addPage(first, QStringLiteral("Density"));
    widget.addPage(second, QStringLiteral("Potential"));
    EXPECT_EQ(widget.comboBox()->itemText(1), QStringLiteral("Potential"));
    widget.show();
    EXPECT_EQ(widget.currentWidget(), first);
    // Made after the pages are added, so that only the change caused by the key press is counted.
    QSignalSpy changed(&widget, &TComboWidget::CurrentWidgetChanged);
    // Down moves the combo box from entry 0 to entry 1, and the page has to follow the entry's
    // index.
    QTest::keyClick(widget.comboBox(), Qt::Key_Down);
    EXPECT_EQ(widget.currentWidget(), second);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().value<QWidget*>(), second);
}

} // namespace
