// The drawn periodic table: which element a cell and a point hold, the
// scale after a resize, the dimmed background, and the pointer and clicks
// through the picker dialog.

#include "graphics/widgets/glperiodicdialog.h"
#include "graphics/widgets/glperiodictable.h"
#include "testsupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the periodic table at two levels. The lookups by cell and by point and the dimming are
// static calls, tested from value tables with no widget. The scale, pointer and click tests need a
// shown table. The dialog tests share a fixture that shows a fresh dialog each time: At turns a
// table position into a pixel, and MoveTo or QTest sends the mouse there. A value of -1 stands for
// "no element" in the lookups and in the pointer signal.
struct CellCase
{
    int row;
    int column;
    int element;
};

class PeriodicCell : public ::testing::TestWithParam<CellCase>
{
};

TEST_P(PeriodicCell, HoldsItsElement)
{
    EXPECT_EQ(CGLPeriodicTable::ElementAt(GetParam().row, GetParam().column), GetParam().element);
}

INSTANTIATE_TEST_SUITE_P(Table, PeriodicCell,
    ::testing::Values(CellCase{0, 0, 1}, CellCase{0, 17, 2}, CellCase{0, 6, 110}, CellCase{0, 7, 111},
                      CellCase{1, 0, 3}, CellCase{0, 3, -1}, CellCase{9, 0, -1}, CellCase{0, 18, -1},
                      CellCase{-1, 0, -1}));

struct PointCase
{
    double x;
    // y grows upwards while rows count downwards, so 3.45, just under hydrogen's lower edge at
    // 3.5, already lies in row 1 and gives lithium.
    double y;
    int element;
};

class PeriodicPoint : public ::testing::TestWithParam<PointCase>
{
};

// The drawn cell decides: H spans x -9 to -8, y 3.5 to 4.5.
TEST_P(PeriodicPoint, PicksTheDrawnCell)
{
    EXPECT_EQ(CGLPeriodicTable::ElementAtPoint(GetParam().x, GetParam().y), GetParam().element);
}

INSTANTIATE_TEST_SUITE_P(Table, PeriodicPoint,
    ::testing::Values(PointCase{-8.5, 3.55, 1}, PointCase{-8.5, 4.55, -1}, PointCase{-8.05, 4.0, 1},
                      PointCase{-9.05, 4.0, -1}, PointCase{8.5, 4.0, 2}, PointCase{-8.5, 3.45, 3}));

struct DimCase
{
    float in[4];
    float out[4];
};

class PeriodicDim : public ::testing::TestWithParam<DimCase>
{
};

// A colour channel drops by 0.1 and stops at 0: 0.5 gives 0.4 and 0.05 gives 0, not -0.05. Black
// cannot get darker, so it is expected to come out lighter, at 0.1.
TEST_P(PeriodicDim, DimsEachChannelAndKeepsAlpha)
{
    float out[4];
    CGLPeriodicTable::DimColor(GetParam().in, out);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(out[k], GetParam().out[k], 1e-6) << k;
}

INSTANTIATE_TEST_SUITE_P(Table, PeriodicDim,
    ::testing::Values(DimCase{{0, 0, 0, 1}, {0.1f, 0.1f, 0.1f, 1}}, DimCase{{0.5f, 0.05f, 1, 0.3f}, {0.4f, 0, 0.9f, 0.3f}}));

struct ScaleCase
{
    int w;
    int h;
    double halfWidth;
    double halfHeight;
};

class PeriodicScale : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P(PeriodicScale, FitsTheTableAndMeasuresFiftyPixelsPerUnit)
{
    CGLPeriodicTable table;
    table.resize(200, 100);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // resizeGL is called directly here, so the GL context has to be made current by hand first.
    table.makeCurrent();
    table.resizeGL(GetParam().w, GetParam().h);
    EXPECT_NEAR(table.PixelsPerUnit(), 50.0, 1e-4);
    EXPECT_NEAR(table.VisibleBox()[1], GetParam().halfWidth, 1e-9);
    EXPECT_NEAR(table.VisibleBox()[3], GetParam().halfHeight, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, PeriodicScale,
    ::testing::Values(ScaleCase{910, 460, 9.1, 4.6}, ScaleCase{1820, 460, 18.2, 4.6}));

class PeriodicDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dialog = std::make_unique<CGLPeriodicDialog>(nullptr, "element selector");
        m_dialog->resize(930, 500);
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        m_table = m_dialog->Table();
        // Lets pending resize and paint events run, so that At projects with the final scale.
        QTest::qWait(50);
    }

    QPoint At(double x, double y) const
    {
        const double point[3] = {x, y, 0.0};
        double window[3];
        m_table->ProjectPoint(point, window);
        // Adding 0.5 before the cut to int rounds to the nearest pixel, which holds for
        // coordinates that are not negative.
        return QPoint(int(window[0] + 0.5), int(window[1] + 0.5));
    }

    void MoveTo(const QPoint& at)
    {
        // QApplication drops moves without a held button for a widget that has no mouse tracking,
        // so this also relies on the table having it on.
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_table, &move);
    }

    std::unique_ptr<CGLPeriodicDialog> m_dialog;
    CGLPeriodicTable* m_table = nullptr;
};

TEST_F(PeriodicDialogTest, AnInvalidSizeOnlyWarns)
{
    testsupport::ScopedMessageCapture messages;
    const double box = m_table->VisibleBox()[1];
    m_table->makeCurrent();
    m_table->resizeGL(0, 100);
    EXPECT_TRUE(messages.Contains(QStringLiteral("CGLPeriodicTable::resizeGL( 0, 100 ) invalid dimensions")));
    EXPECT_EQ(m_table->VisibleBox()[1], box);
}

TEST_F(PeriodicDialogTest, ThePointerNamesTheElementAndLeavingClearsItOnce)
{
    QSignalSpy on(m_table, &CGLPeriodicTable::mouseOnElement);
    MoveTo(At(-8.5, 3.0)); // lithium
    ASSERT_EQ(on.count(), 1);
    EXPECT_EQ(on.at(0).at(0).toInt(), 3);
    EXPECT_EQ(m_dialog->StatusBar()->currentMessage(), QStringLiteral("Lithium"));
    MoveTo(At(-6.5, 4.0)); // empty cell
    // Going from one empty cell to another must not emit -1 again, hence two signals after three
    // moves.
    MoveTo(At(-5.5, 4.0)); // empty too
    ASSERT_EQ(on.count(), 2);
    EXPECT_EQ(on.at(1).at(0).toInt(), -1);
    EXPECT_TRUE(m_dialog->StatusBar()->currentMessage().isEmpty());
}

TEST_F(PeriodicDialogTest, AShortClickSelectsAndALongPressDoesNot)
{
    QSignalSpy selected(m_dialog.get(), &CGLPeriodicDialog::elementSelected);
    const QPoint dummy = At(-2.5, 4.0); // row 0, column 6: X
    QTest::mouseClick(m_table, Qt::LeftButton, {}, dummy);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 110);
    QTest::mousePress(m_table, Qt::LeftButton, {}, dummy);
    // Holds the press past the limit for a click: with a double-click interval of 400 ms the wait
    // is 300 ms.
    QTest::qWait(QApplication::doubleClickInterval() / 2 + 100);
    QTest::mouseRelease(m_table, Qt::LeftButton, {}, dummy);
    EXPECT_EQ(selected.count(), 1);
}

} // namespace
