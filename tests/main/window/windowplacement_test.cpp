#include "main/window/windowplacement.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct PlaceCase
{
    QPoint referenceAt;
    int sideMask;
    int alignment;
    QPoint expected; // relative to the desktop's top-left; (-1, -1): clamp to its bottom-right
};

class WindowPlacement : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(WindowPlacement, ChoosesTheRoomiestAllowedSideAndStaysOnTheDesktop)
{
    const PlaceCase c = GetParam();
    const QRect desktop = DesktopAvailableRect();
    // Frameless, so that its frame is its geometry on every platform.
    QWidget reference(nullptr, Qt::FramelessWindowHint);
    reference.setGeometry(QRect(desktop.topLeft() + c.referenceAt, QSize(200, 100)));
    reference.show();
    QWidget placed;
    placed.ensurePolished();
    placed.resize(100, 50);
    PlaceWidgetNear(&placed, &reference, c.sideMask, c.alignment, false, false);
    QPoint expected = desktop.topLeft() + c.expected;
    if (c.expected == QPoint(-1, -1))
        expected = QPoint(desktop.right() - 100, desktop.bottom() - 50);
    EXPECT_EQ(placed.pos(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, WindowPlacement,
    ::testing::Values(
        // Narrower than the reference: left first; its room of 0 is enough.
        PlaceCase{{100, 100}, 15, 2, {0, 125}},
        PlaceCase{{100, 100}, 8, 2, {300, 125}},
        PlaceCase{{100, 100}, 2, 0, {100, 200}},
        PlaceCase{{100, 100}, 2, 1, {200, 200}},
        // No side allowed: the reference's top-left corner.
        PlaceCase{{100, 100}, 0, 0, {100, 100}},
        // Off the bottom-right: clamped into the desktop.
        PlaceCase{{2000, 2000}, 8, 0, {-1, -1}}));

// A window placed before it was ever shown has no frame yet; once shown
// with one, its frame still keeps clear of the reference's.
TEST(WindowPlacement, AWindowNotShownYetKeepsItsComingFrameClearOfTheReference)
{
    const QRect desktop = DesktopAvailableRect();
    QWidget reference;
    reference.setGeometry(QRect(desktop.topLeft() + QPoint(300, 100), QSize(200, 100)));
    reference.show();
    QWidget placed;
    placed.ensurePolished();
    placed.resize(100, 50);
    PlaceWidgetNear(&placed, &reference, 4, 0, false, false);
    placed.show();
    EXPECT_LT(placed.frameGeometry().right(), reference.frameGeometry().left())
        << placed.frameGeometry().right() << " " << reference.frameGeometry().left();
}

TEST(WindowPlacement, WithoutAReferenceTheWindowIsCentred)
{
    const QRect desktop = DesktopAvailableRect();
    QWidget placed;
    placed.ensurePolished();
    placed.resize(100, 50);
    PlaceWidgetNear(&placed, nullptr, 15, 2, false, false);
    EXPECT_EQ(placed.pos(), QPoint(desktop.left() + (desktop.width() - 100) / 2,
                                   desktop.top() + (desktop.height() - 50) / 2));
}

TEST(StoredWindowSize, IsCutToTheAvailableAreaAndOtherwiseKept)
{
    const QSize area = DesktopAvailableRect().size();
    ASSERT_GE(area.width(), 200);
    ASSERT_GE(area.height(), 200);
    EXPECT_EQ(FitStoredWindowSize(QSize(400, 300)), QSize(400, 300));
    EXPECT_EQ(FitStoredWindowSize(area), area);
    EXPECT_EQ(FitStoredWindowSize(QSize(100000, 300)), QSize(area.width(), 300));
    EXPECT_EQ(FitStoredWindowSize(QSize(400, 2147483647)), QSize(400, area.height()));
}

} // namespace
