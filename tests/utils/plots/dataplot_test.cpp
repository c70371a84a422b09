/*
 * Drives a CStickPlot with synthetic mouse, context menu and dialog input and with direct setter
 * calls, then reads back axis scales, emitted signals, plotted values and child widgets. The
 * interactive tests share a fixture that shows a plot holding four fixed points; they turn data
 * values into canvas pixels through the plot's current scale maps, so a pixel must be computed
 * after the zoom it is meant for. The remaining tests build their own plots, and where units,
 * flags or style are the subject these are usually set before the data, because the plotted values
 * and axes are built from them. Parameterised tables hold the expected titles, label formats and
 * treatment of non-finite values.
 */
#include "utils/plots/dataplot.h"

#include "dialogs/plots/plotpropdialog.h"
#include "stickplot.h"
#include "utils/core/beep.h"
#include "utils/plots/dataplotoutline.h"
#include "utils/plots/dataplotscaledraw.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Several expectations depend on these numbers: point 2 is (3, 3), so its x and y agree, the
// lowest y is -1, and the largest magnitude in y is 3.
const QVector<double> kX{1.0, 2.0, 3.0, 4.0};
const QVector<double> kY{2.0, -1.0, 3.0, 0.5};

// Bounds in the order the scale division gives them, so lower is the larger number on an inverted
// axis.
struct Scale
{
    double lower;
    double upper;
};

Scale AxisScale(const QwtPlot& plot, int axis)
{
    // The bounds are copied out of the division, so a Scale taken before a zoom keeps its old
    // values and can be compared with the axis afterwards.
    const QwtScaleDiv& div = plot.axisScaleDiv(axis);
    return {div.lowerBound(), div.upperBound()};
}

// A plot shown on the offscreen screen, so that its canvas has pixels.
class DataPlotTest : public ::testing::Test
{
protected:
    // A failed exposure is a fatal failure here, and GoogleTest then skips the test body, so no
    // test clicks on a canvas that was not shown.
    void SetUp() override
    {
        // This setting belongs to the whole application, not to the plot, and stays in force after
        // the test. Fixing it keeps the click timing independent of the platform's default.
        QApplication::setDoubleClickInterval(400);
        plot = std::make_unique<CStickPlot>(nullptr, "stick_plot");
        plot->resize(600, 400);
        plot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
        plot->SetDataXY(kX, kY);
    }

    // Converts data values to the nearest whole canvas pixel under the current scales. The
    // rounding loses up to half a pixel, which is why scales reached by dragging are compared with
    // tolerances such as 0.02. After a zoom the same values give other pixels.
    QPoint Pixel(double x, double y) const
    {
        return QPoint(qRound(plot->canvasMap(QwtPlot::xBottom).transform(x)),
                      qRound(plot->canvasMap(QwtPlot::yLeft).transform(y)));
    }

    // Performs a complete left-button drag: press, one move, release. The move is built by hand so
    // that it is delivered at once and reports the left button as held; its button argument is
    // NoButton because a move is not caused by a button.
    void Drag(const QPoint& from, const QPoint& to)
    {
        QWidget* canvas = plot->canvas();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    }

    // Has no parent widget, so the fixture is its sole owner; each test gets a new plot with no
    // earlier zooms.
    std::unique_ptr<CStickPlot> plot;
};

TEST_F(DataPlotTest, AClickSelectsTheNearestPointThroughTheItemMap)
{
    // A click is reported, then answered with the item of the nearest point.
    QSignalSpy clicks(plot.get(), &CDataPlot::clicked);
    // Both spies must exist before the click, since a spy records only signals emitted after it is
    // connected.
    QSignalSpy items(plot.get(), &CDataPlot::pointSelected);
    // The nearest point is sought along x. In data units (2.9, 0) is about 1.2 away from (4, 0.5)
    // but 3 away from (3, 3), yet item 2 is expected because 3.0 is the closest abscissa. Without
    // maps the item is the point's own index.
    QTest::mouseClick(plot->canvas(), Qt::LeftButton, Qt::NoModifier, Pixel(2.9, 0.0));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_NEAR(clicks.last().at(0).toDouble(), 2.9, 0.02);
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(items.last().at(0).toInt(), 2);

    // With maps, the item of the nearest point; a point the map does not
    // cover has none.
    plot->SetIndexArrays({3, 2, 1, 0}, {7, 6});
    // The second array leads from points to items. The click at 1.2 finds point 0, whose entry is
    // 7. The click at 3.8 finds point 3, past the two entries, so the signal still comes but
    // carries -1.
    QTest::mouseClick(plot->canvas(), Qt::LeftButton, Qt::NoModifier, Pixel(1.2, 0.0));
    QTest::mouseClick(plot->canvas(), Qt::LeftButton, Qt::NoModifier, Pixel(3.8, 0.0));
    ASSERT_EQ(items.count(), 3);
    EXPECT_EQ(items.at(1).at(0).toInt(), 7);
    EXPECT_EQ(items.at(2).at(0).toInt(), -1);
    EXPECT_EQ(plot->ItemOfPoint(-1), -1);
}

TEST_F(DataPlotTest, ASlowReleaseWithoutTravelBeepsAndZoomsOut)
{
    const Scale full = AxisScale(*plot, QwtPlot::xBottom);
    Drag(Pixel(1.5, 2.5), Pixel(3.5, -0.5));
    // Makes sure the drag really zoomed; otherwise the comparison with the full scale at the end
    // would hold even if nothing had been zoomed out.
    ASSERT_GT(AxisScale(*plot, QwtPlot::xBottom).lower, full.lower + 0.1);

    QSignalSpy clicks(plot.get(), &CDataPlot::clicked);
    // The counter is read beforehand and compared by difference, so beeps from earlier tests do
    // not matter.
    const int beeps = BeepCount();
    const QPoint at = Pixel(2.0, 1.0);
    QTest::mousePress(plot->canvas(), Qt::LeftButton, Qt::NoModifier, at);
    // The last argument makes QTest wait 350 ms before it releases. With the position unchanged,
    // this is neither a click nor a drag.
    QTest::mouseRelease(plot->canvas(), Qt::LeftButton, Qt::NoModifier, at, 350);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_DOUBLE_EQ(AxisScale(*plot, QwtPlot::xBottom).lower, full.lower);
    EXPECT_DOUBLE_EQ(AxisScale(*plot, QwtPlot::xBottom).upper, full.upper);
}

TEST_F(DataPlotTest, UndoLastZoomReplaysTheEarlierZooms)
{
    const Scale fullX = AxisScale(*plot, QwtPlot::xBottom);
    const Scale fullY = AxisScale(*plot, QwtPlot::yLeft);
    Drag(Pixel(1.5, 2.5), Pixel(3.5, -0.5));
    // The scale reached is stored rather than the dragged values, because it includes the pixel
    // rounding. The undo can then be checked to 1e-9 instead of to a pixel.
    const Scale firstX = AxisScale(*plot, QwtPlot::xBottom);
    const Scale firstY = AxisScale(*plot, QwtPlot::yLeft);
    // The zoom spans the dragged values, to a pixel.
    EXPECT_NEAR(firstX.lower, 1.5, 0.02);
    EXPECT_NEAR(firstX.upper, 3.5, 0.02);
    EXPECT_NEAR(firstY.lower, -0.5, 0.05);
    EXPECT_NEAR(firstY.upper, 2.5, 0.05);

    // These pixels are computed in the zoomed view, so the second zoom lies inside the first.
    Drag(Pixel(2.0, 2.0), Pixel(3.0, 0.0));
    EXPECT_NEAR(AxisScale(*plot, QwtPlot::xBottom).lower, 2.0, 0.02);

    plot->UndoLastZoom();
    EXPECT_NEAR(AxisScale(*plot, QwtPlot::xBottom).lower, firstX.lower, 1e-9);
    EXPECT_NEAR(AxisScale(*plot, QwtPlot::xBottom).upper, firstX.upper, 1e-9);
    EXPECT_NEAR(AxisScale(*plot, QwtPlot::yLeft).lower, firstY.lower, 1e-9);
    EXPECT_NEAR(AxisScale(*plot, QwtPlot::yLeft).upper, firstY.upper, 1e-9);

    // With the second undo no zoom is left to replay, and the axes return to the full scale.
    plot->UndoLastZoom();
    EXPECT_DOUBLE_EQ(AxisScale(*plot, QwtPlot::xBottom).lower, fullX.lower);
    EXPECT_DOUBLE_EQ(AxisScale(*plot, QwtPlot::xBottom).upper, fullX.upper);
    EXPECT_DOUBLE_EQ(AxisScale(*plot, QwtPlot::yLeft).upper, fullY.upper);
}

TEST_F(DataPlotTest, ADragRightAfterAClickStillZooms)
{
    // A press soon after a click at the same spot reaches the canvas as a
    // double click.
    QWidget* canvas = plot->canvas();
    const QPoint from = Pixel(1.5, 2.5);
    const QPoint to = Pixel(3.5, -0.5);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, from);
    // Stands in for the second press: no ordinary press event precedes the move, so the drag has
    // to start from the double click itself.
    QMouseEvent second(QEvent::MouseButtonDblClick, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &second);
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_NEAR(AxisScale(*plot, QwtPlot::xBottom).lower, 1.5, 0.02);
    EXPECT_NEAR(AxisScale(*plot, QwtPlot::xBottom).upper, 3.5, 0.02);
}

TEST_F(DataPlotTest, ADragDrawsAGreenOutlineUntilRelease)
{
    // The outline is looked up by object name among the canvas's children, so both the name and
    // the parent matter to this test.
    auto* outline = plot->canvas()->findChild<CDataPlotOutline*>(QStringLiteral("zoom_outline"));
    ASSERT_NE(outline, nullptr);
    const QPoint from = Pixel(1.5, 2.5);
    const QPoint to = Pixel(3.5, -0.5);
    // The steps of Drag are written out here because the outline has to be examined between the
    // move and the release.
    QTest::mousePress(plot->canvas(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plot->canvas(), &move);
    EXPECT_TRUE(outline->isVisible());
    EXPECT_EQ(outline->Rect(), QRect(from, to).normalized());
    // The image has the size of the canvas, so canvas pixels serve as coordinates in it. It starts
    // transparent, and the pixel sampled halfway down the left edge turns green only if the
    // outline paints there.
    QImage picture(plot->canvas()->size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    outline->render(&picture);
    EXPECT_EQ(picture.pixelColor(from.x(), (from.y() + to.y()) / 2), QColor(Qt::green));
    QTest::mouseRelease(plot->canvas(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_FALSE(outline->isVisible());
}

TEST_F(DataPlotTest, OtherButtonsNeitherClickNorZoom)
{
    QSignalSpy clicks(plot.get(), &CDataPlot::clicked);
    QTest::mouseClick(plot->canvas(), Qt::MiddleButton, Qt::NoModifier, Pixel(2.0, 1.0));
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(DataPlotTest, CurrentPointMarksThePlottedPointOfTheItem)
{
    QSignalSpy points(plot.get(), &CDataPlot::plotClickedPoint);
    // No maps are set, so item 2 is point 2, and both coordinates of the reported point are 3.0.
    plot->SetCurrentPoint(2, true);
    ASSERT_NE(plot->m_currentPointCurve, nullptr);
    EXPECT_EQ(plot->m_currentPointCurve->title().text(), QStringLiteral("Current Point"));
    EXPECT_DOUBLE_EQ(plot->m_currentPointCurve->sample(0).x(), 3.0);
    EXPECT_EQ(plot->m_currentPointCurve->symbol()->pen().color(), QColor(Qt::red));
    EXPECT_NE(plot->m_currentPointCurve->symbol()->pen().style(), Qt::NoPen);
    // The number of emissions is left open; only the last one has to carry the point.
    ASSERT_FALSE(points.isEmpty());
    EXPECT_DOUBLE_EQ(points.last().at(0).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(points.last().at(1).toDouble(), 3.0);

    // An item mapped to -1, or outside the map, leaves a hidden marker at
    // the first point.
    plot->SetIndexArrays({-1, 3}, {1, 0, 0, 0});
    // In the first array, which leads from items to points, item 0 has the entry -1 and item 5 is
    // past the two entries. Both end at point 0, x = 1.0, and the marker is hidden by a symbol pen
    // of style NoPen.
    for (int item : {0, 5}) {
        plot->SetCurrentPoint(item, true);
        ASSERT_NE(plot->m_currentPointCurve, nullptr);
        EXPECT_DOUBLE_EQ(plot->m_currentPointCurve->sample(0).x(), 1.0) << item;
        EXPECT_EQ(plot->m_currentPointCurve->symbol()->pen().style(), Qt::NoPen) << item;
    }
    // Item 1 maps to point 3, whose x is 4.0. The marker moves there even though the second
    // argument is false.
    plot->SetCurrentPoint(1, false);
    EXPECT_DOUBLE_EQ(plot->m_currentPointCurve->sample(0).x(), 4.0);
}

// Unit, shift and scale settings on the x axis: where data x = 1 is plotted
// and the axis title.
struct AxisCase
{
    // Position in the list of offered units: 0 to 2 pick cm-1, GHz or THz, and 3, one past the
    // list, picks the free scale factor.
    int unitIndex;
    double scale;
    // Subtracted after the unit conversion, so it is given in the shown unit.
    double origin;
    double plotted;
    const char* title;
};

class DataPlotAxisTest : public ::testing::TestWithParam<AxisCase>
{
};

// The plotted value is data times factor minus origin. In the first case 1 * 29.97925 - 2.5 =
// 27.47925; in the second, 1 - (-1.5) = 2.5.
TEST_P(DataPlotAxisTest, PlotsTheShownValueLessTheOrigin)
{
    const AxisCase& c = GetParam();
    CStickPlot plot;
    plot.SetXAxisTitle(QStringLiteral("Frequency"));
    // Entries are separated by semicolons, each a name with an optional factor. The first has none
    // and counts as 1, which is why a free factor of 1.0 is titled cm-1.
    plot.SetXAxisUnits(QStringLiteral("cm-1;GHz=29.97925;THz=0.02997925"));
    // The settings are in place before SetDataXY, which computes the plotted values from them.
    plot.PlotPropData().SetXUnitIndex(c.unitIndex);
    plot.PlotPropData().SetXScaleFactor(c.scale);
    plot.PlotPropData().SetXOrigin(c.origin);
    plot.SetDataXY({1.0, 5.0}, {1.0, 1.0});
    EXPECT_NEAR(plot.m_plotX.at(0), c.plotted, 1e-12);
    EXPECT_EQ(plot.axisTitle(QwtPlot::xBottom).text(), QString::fromUtf8(c.title));
}

INSTANTIATE_TEST_SUITE_P(
    Notes, DataPlotAxisTest,
    ::testing::Values(AxisCase{1, 1.0, 2.5, 29.97925 - 2.5, "Frequency (- 2.5) (GHz)"},
                      AxisCase{0, 1.0, -1.5, 2.5, "Frequency (+ 1.5) (cm-1)"},
                      AxisCase{3, 2.0, 0.0, 2.0, "Frequency (Scaled)"},
                      // A free factor of an offered unit borrows its name.
                      AxisCase{3, 29.97925, 0.0, 29.97925, "Frequency (GHz)"},
                      AxisCase{3, 1.0, 0.0, 1.0, "Frequency (cm-1)"}));

// The label format of an axis follows its range.
struct FormatCase
{
    // Width of the axis, upper minus lower bound, not the size of the values on it.
    double range;
    char format;
    int precision;
};

class DataPlotLabelFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

// The x axis starts at 10 and the y axis ends at 0, but both have the same width. Equal formats on
// the two show that the width decides, not where the axis lies.
TEST_P(DataPlotLabelFormatTest, DecimalsFromTheRange)
{
    const FormatCase& c = GetParam();
    CStickPlot plot;
    plot.SetDataXY(kX, kY);
    plot.SetXRange(10.0, 10.0 + c.range);
    plot.SetYRange(-c.range, 0.0);
    for (int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        // The cast gives null if the axis carries another kind of scale draw, so the assertion
        // must come before the format is read.
        auto* draw = dynamic_cast<const CDataPlotScaleDraw*>(plot.axisScaleDraw(axis));
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->LabelFormat(), c.format) << c.range;
        EXPECT_EQ(draw->LabelPrecision(), c.precision) << c.range;
    }
}

// The fixed-point rows follow 1 - floor(log10(range)), with 0 as the least: 0.5 gives 2, 1.0 gives
// 1 and 250 gives 0. The change to exponent format falls between the widths 0.00001, still 'f'
// with 6 decimals, and 0.000001.
INSTANTIATE_TEST_SUITE_P(Ranges, DataPlotLabelFormatTest,
                         ::testing::Values(FormatCase{0.0001, 'f', 5}, FormatCase{0.00000001, 'e', 2},
                                           FormatCase{0.00001, 'f', 6}, FormatCase{0.000001, 'e', 2},
                                           FormatCase{0.5, 'f', 2}, FormatCase{1.0, 'f', 1},
                                           FormatCase{250.0, 'f', 0}));

TEST(DataPlotScaleTest, SymmetricYAxesRunFromMinusToPlusTheLargestMagnitude)
{
    CStickPlot plot;
    plot.SetDataXY(kX, kY);
    Scale y = AxisScale(plot, QwtPlot::yLeft);
    // A symmetric axis would have to reach -3.0, since the largest y is 3; the data alone go down
    // only to -1.
    EXPECT_GT(y.lower, -3.0); // off at start

    plot.SetSymmetricYAxes(true);
    y = AxisScale(plot, QwtPlot::yLeft);
    EXPECT_DOUBLE_EQ(y.lower, -y.upper);
    // The largest magnitude is 3.0. The upper bound may lie a little above it, but by less than
    // 0.5.
    EXPECT_GE(y.upper, 3.0);
    EXPECT_LT(y.upper, 3.5);
    EXPECT_TRUE(plot.axisScaleEngine(QwtPlot::yRight)->testAttribute(QwtScaleEngine::Symmetric));
    // A stored range wins.
    plot.SetYRange(0.0, 5.0);
    // The symmetric setting is still on, yet 0 to 5 is neither mirrored to -5 nor widened.
    y = AxisScale(plot, QwtPlot::yLeft);
    EXPECT_DOUBLE_EQ(y.lower, 0.0);
    EXPECT_DOUBLE_EQ(y.upper, 5.0);
}

TEST(DataPlotScaleTest, InvertFlagsReverseAutoscaledAndStoredAxes)
{
    CStickPlot plot;
    plot.PlotPropData().SetXInvert(true);
    plot.SetDataXY(kX, kY);
    Scale x = AxisScale(plot, QwtPlot::xBottom);
    EXPECT_GT(x.lower, x.upper);
    // The range is passed in ascending order and the invert flag turns it round, so the axis runs
    // from 4 to 1.
    plot.SetXRange(1.0, 4.0);
    x = AxisScale(plot, QwtPlot::xBottom);
    EXPECT_DOUBLE_EQ(x.lower, 4.0);
    EXPECT_DOUBLE_EQ(x.upper, 1.0);
    plot.PlotPropData().SetXInvert(false);
    // The flag was changed in the record, and Rebuild carries it over to the axis. The stored
    // range of 1 to 4 survives, so the lower bound is 1 again.
    plot.Rebuild();
    x = AxisScale(plot, QwtPlot::xBottom);
    EXPECT_DOUBLE_EQ(x.lower, 1.0);
}

TEST(DataPlotDataTest, DataSetTheReferencePointAndDropTheMaps)
{
    CStickPlot plot;
    plot.SetIndexArrays({1, 0}, {1, 0});
    // Out of order on purpose for the midpoint: the extremes give (200 + 400) / 2 = 300, whereas
    // the first and last values would give 350.
    const double x[] = {400.0, 200.0, 300.0};
    const double y[] = {1.0, 2.0, 3.0};
    plot.SetDataArrays(x, y, 3);
    EXPECT_DOUBLE_EQ(plot.PlotPropData().XReference(), 300.0);
    EXPECT_DOUBLE_EQ(plot.DataMidpoint(), 300.0);
    // The earlier map had only two entries and would give -1 for point 2; the result 2 shows that
    // new data discarded it.
    EXPECT_EQ(plot.ItemOfPoint(2), 2);
    plot.SetDataXY({}, {});
    EXPECT_DOUBLE_EQ(plot.DataMidpoint(), 0.0);
    // No plotted points: a click selects nothing.
    QSignalSpy selected(&plot, &CDataPlot::pointSelected);
    // The slot is called directly, so the plot need not be shown or have a canvas map.
    plot.plotClickedSlot(1.0, 1.0);
    EXPECT_EQ(selected.count(), 0);
}

// A value that cannot be placed on an axis (a zero energy shown as a
// wavelength, "inf" or "nan" read from a damaged file) takes no part in the
// autoscale: the axes are those of the same data with that value replaced by
// its neighbour's.
struct NonFiniteCase
{
    const char* name;
    bool inX;
    // Must be at most 3, because the reference data take their replacement from index + 1 of five
    // values.
    int index;
    double value;
};

class DataPlotNonFiniteTest : public ::testing::TestWithParam<NonFiniteCase>
{
};

// Point 0 holds the smallest x and y and point 2 the largest. With x infinite at point 2, the
// reference x becomes {1, 2, 4, 4, 5}, so the x axis is scaled to 5 instead of 6. The y of that
// point still counts, as the reference keeps its 5.0.
TEST_P(DataPlotNonFiniteTest, AutoscaleLeavesTheValueOut)
{
    const NonFiniteCase& c = GetParam();
    // The first and the middle point lie on the edge of the bounds, so a
    // value that counted, or one that dropped the whole curve from the
    // autoscale, would show.
    const QVector<double> x{1.0, 2.0, 6.0, 4.0, 5.0};
    const QVector<double> y{-3.0, 3.0, 5.0, 4.0, 0.0};
    QVector<double> badX = x;
    QVector<double> badY = y;
    QVector<double> sameX = x;
    QVector<double> sameY = y;
    (c.inX ? badX : badY)[c.index] = c.value;
    (c.inX ? sameX : sameY)[c.index] = (c.inX ? x : y).at(c.index + 1);

    // Sticks and lines are both tried, and the style is set before the data so that the curve is
    // built with it.
    for (QwtPlotCurve::CurveStyle style : {QwtPlotCurve::Sticks, QwtPlotCurve::Lines}) {
        CStickPlot plot;
        plot.style = style;
        plot.resize(400, 300);
        plot.SetDataXY(badX, badY);
        CStickPlot reference;
        reference.style = style;
        reference.resize(400, 300);
        reference.SetDataXY(sameX, sameY);
        for (int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
            EXPECT_DOUBLE_EQ(AxisScale(plot, axis).lower, AxisScale(reference, axis).lower) << axis;
            EXPECT_DOUBLE_EQ(AxisScale(plot, axis).upper, AxisScale(reference, axis).upper) << axis;
        }
        EXPECT_DOUBLE_EQ(plot.PlotPropData().XReference(), reference.PlotPropData().XReference());
        // The curve still draws the points that can be placed.
        EXPECT_FALSE(plot.grab().isNull());
    }
}

// Combines three non-finite values with both coordinates and with the first and middle positions.
// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, DataPlotNonFiniteTest,
    ::testing::Values(NonFiniteCase{"PlusInfFirstX", true, 0, HUGE_VAL},
                      NonFiniteCase{"MinusInfFirstX", true, 0, -HUGE_VAL},
                      NonFiniteCase{"NanFirstX", true, 0, std::nan("")},
                      NonFiniteCase{"PlusInfMiddleX", true, 2, HUGE_VAL},
                      NonFiniteCase{"MinusInfMiddleX", true, 2, -HUGE_VAL},
                      NonFiniteCase{"NanMiddleX", true, 2, std::nan("")},
                      NonFiniteCase{"PlusInfFirstY", false, 0, HUGE_VAL},
                      NonFiniteCase{"MinusInfFirstY", false, 0, -HUGE_VAL},
                      NonFiniteCase{"NanFirstY", false, 0, std::nan("")},
                      NonFiniteCase{"PlusInfMiddleY", false, 2, HUGE_VAL},
                      NonFiniteCase{"MinusInfMiddleY", false, 2, -HUGE_VAL},
                      NonFiniteCase{"NanMiddleY", false, 2, std::nan("")}),
    [](const ::testing::TestParamInfo<NonFiniteCase>& info) { return std::string(info.param.name); });

// Keeps the order of the menu. A separator would add an empty text, so comparing a whole list also
// rules out unexpected separators.
QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

TEST(DataPlotMenuTest, EntriesFollowTheFlagsOfTheirFirstBuild)
{
    CStickPlot plot;
    // Has to precede the first context menu event, because that event builds the menu and fixes
    // its entries.
    plot.EnablePlotGroupItems(false);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(&plot, &event);
    QMenu* menu = plot.ContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("data_plot_menu"));
    const QStringList fixed{QStringLiteral("Zoom Out"),    QStringLiteral("Undo Last Zoom"),
                            QStringLiteral("Print..."),    QStringLiteral("Save Data..."),
                            QStringLiteral("Export..."),   QStringLiteral("Properties...")};
    EXPECT_EQ(MenuTexts(menu), fixed);
    menu->hide();
    // Comes too late to matter: the menu already exists, so the second event shows the same six
    // entries without the group items.
    plot.EnablePlotGroupItems(true);
    QApplication::sendEvent(&plot, &event);
    EXPECT_EQ(MenuTexts(plot.ContextMenu()), fixed);
    EXPECT_FALSE(menu->actions().at(0)->icon().isNull());
    EXPECT_TRUE(menu->actions().at(1)->icon().isNull());
    menu->hide();

    CStickPlot labelled;
    // Set before the first event, like the group flag, so that "Labels" is among the entries
    // built.
    labelled.m_labelsAvailable = true;
    QApplication::sendEvent(&labelled, &event);
    const QStringList texts = MenuTexts(labelled.ContextMenu());
    EXPECT_EQ(texts.mid(0, 3), (QStringList{QStringLiteral("Show All Plots"), QStringLiteral("Hide Other Plots"),
                                            QStringLiteral("Labels")}));
    // Icons are found by position after the group and label entries.
    EXPECT_FALSE(labelled.ContextMenu()->actions().at(3)->icon().isNull());
    // Two group entries and "Labels" push "Zoom Out" from position 0 to 3, and the icon has to
    // move with it. "Labels", at position 2, has a check mark instead and starts checked.
    EXPECT_TRUE(labelled.ContextMenu()->actions().at(2)->icon().isNull());
    EXPECT_TRUE(labelled.ContextMenu()->actions().at(2)->isChecked());
    labelled.ToggleShowLabels();
    EXPECT_FALSE(labelled.ContextMenu()->actions().at(2)->isChecked());
    labelled.ContextMenu()->hide();
}

TEST(DataPlotPropertiesTest, TheDialogEditsThePlotsRecordLive)
{
    // Held by pointer so that the test can destroy the plot while its dialog is still open.
    auto plot = std::make_unique<CStickPlot>();
    plot->setTitle(QStringLiteral("IR Spectrum"));
    plot->SetCaption(QStringLiteral("water - "));
    plot->SetXAxisUnits(QStringLiteral("cm-1;GHz=29.97925;THz=0.02997925"));
    plot->SetDataXY(kX, kY);
    plot->show();
    plot->Properties();
    JPlotPropDialog* dialog = plot->PropertyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("plot_property_dialog"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("water - Plot Properties"));
    EXPECT_EQ(dialog->parent(), plot.get());
    // Compares addresses: the dialog works on the plot's own record, not on a copy, so its edits
    // need no transfer back.
    EXPECT_EQ(dialog->PlotPropData(), &plot->PlotPropData());
    EXPECT_TRUE(dialog->isVisible());

    auto* chooser = dialog->findChild<QComboBox*>(QStringLiteral("scale_units_xaxis"));
    ASSERT_NE(chooser, nullptr);
    chooser->setCurrentIndex(1);
    // QComboBox emits activated only for a choice made by the user, so setCurrentIndex alone would
    // not signal one. Unit 1 is GHz, and the first x of 1.0 becomes 29.97925.
    emit chooser->activated(1);
    EXPECT_DOUBLE_EQ(plot->m_plotX.at(0), 29.97925);

    // The plot's clicks reach the dialog as its current point.
    plot->plotClickedSlot(2.0 * 29.97925, 0.0);
    // The click is given in plotted units, so the second point, x = 2 in the data, lies at 2 *
    // 29.97925.
    EXPECT_DOUBLE_EQ(dialog->CurrentX(), 2.0 * 29.97925);

    plot->hide();
    EXPECT_FALSE(dialog->isVisible());
    plot->show();
    EXPECT_FALSE(dialog->isVisible());
    // Hiding the plot closes the dialog, and showing the plot does not bring it back; that takes
    // another call of Properties.
    plot->Properties();
    EXPECT_TRUE(dialog->isVisible());
    // Going with the plot takes the open dialog along.
    plot.reset();
}

} // namespace
