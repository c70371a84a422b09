// The multi-geometry plot: its line through the geometries' values, the fix
// of backward abscissa steps, "Change Plot..." for property plots and the
// group position a click reports.

#include "dialogs/plots/molpropdata.h"
#include "utils/plots/mgdataplot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <qwt_plot_curve.h>
#include <qwt_scale_map.h>

namespace {

// Finds the curve by its title, or gives null if there is none. The cast is sound because the list
// holds plot curves alone. The plot owns the curve, and new data can remove it, so look it up
// again after SetDataXY.
QwtPlotCurve* LineCurve(const QwtPlot& plot)
{
    for (QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
        if (item->title().text() == QStringLiteral("Line Curve"))
            return static_cast<QwtPlotCurve*>(item);
    return nullptr;
}

QVector<QPointF> Samples(const QwtPlotCurve& curve)
{
    QVector<QPointF> points;
    for (size_t i = 0; i < curve.dataSize(); ++i)
        points.append(curve.sample(static_cast<int>(i)));
    return points;
}

// Gives an empty list as long as the plot has built no menu.
QStringList MgMenuTexts(const CDataPlot& plot)
{
    QStringList texts;
    if (plot.ContextMenu())
        for (const QAction* action : plot.ContextMenu()->actions())
            texts << action->text();
    return texts;
}

// Sends the event directly, so the handler has run and the menu exists when the call returns. It
// is then hidden so that no open popup is left in the way of later steps.
void OpenMenu(CDataPlot& plot)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(&plot, &event);
    plot.ContextMenu()->hide();
}

const double kNaN = std::nan("");

struct FixCase
{
    // The abscissas as given, and below them those expected on the curve, in the same number.
    QVector<double> x;
    bool fix;
    QVector<double> plotted;
};

class MGDataPlotFixTest : public ::testing::TestWithParam<FixCase>
{
};

TEST_P(MGDataPlotFixTest, PlottedAbscissasLoseTheirBackwardStepsOnlyWithTheFix)
{
    const FixCase& c = GetParam();
    QVector<double> y;
    // The values -3, 7, 17 and so on all differ, so a dropped or swapped point would show.
    for (int i = 0; i < c.x.size(); ++i)
        y.append(10.0 * i - 3.0);
    CMGDataPlot plot;
    // Set before the data, the one order these tests cover.
    plot.SetFixDiscontinuity(c.fix);
    plot.SetDataXY(c.x, y);
    QwtPlotCurve* curve = LineCurve(plot);
    ASSERT_NE(curve, nullptr);
    const QVector<QPointF> points = Samples(*curve);
    ASSERT_EQ(points.size(), c.plotted.size());
    for (int i = 0; i < points.size(); ++i) {
        // NaN equals nothing, not even itself, so it needs its own check.
        if (std::isnan(c.plotted.at(i)))
            EXPECT_TRUE(std::isnan(points.at(i).x())) << "point " << i;
        else
            EXPECT_DOUBLE_EQ(points.at(i).x(), c.plotted.at(i)) << "point " << i;
        EXPECT_DOUBLE_EQ(points.at(i).y(), y.at(i)) << "the values stay, point " << i;
    }
}

// In the first case the step from 2 back to 1 adds a shift of 1 to that point and the ones after
// it, so 1, 2, 3 become 2, 3, 4 and the restart lands on the last plotted abscissa. In the case
// with a NaN, the 1 after it is compared with the 2 before it, which still reveals the restart.
INSTANTIATE_TEST_SUITE_P(Abscissas, MGDataPlotFixTest,
    ::testing::Values(FixCase { {0, 1, 2, 1, 2, 3}, true, {0, 1, 2, 2, 3, 4} },
        // A second restart keeps the first one's shift.
        FixCase { {0, 1, 2, 1, 2, 1, 2}, true, {0, 1, 2, 2, 3, 3, 4} },
        // A scan run backwards, and one that restarts.
        FixCase { {5, 4, 3, 2}, true, {5, 4, 3, 2} },
        FixCase { {3, 2, 1, 2, 1, 0}, true, {3, 2, 1, 1, 0, -1} },
        // The direction is that of the first step that moves.
        FixCase { {1, 1, 2, 1}, true, {1, 1, 2, 2} }, FixCase { {7}, true, {7} },
        // A damaged abscissa stays, and neither hides a restart nor carries
        // over to the points after it.
        FixCase { {0, 1, HUGE_VAL, 2, 3}, true, {0, 1, HUGE_VAL, 2, 3} },
        FixCase { {0, 1, -HUGE_VAL, 2, 1, 2}, true, {0, 1, -HUGE_VAL, 2, 2, 3} },
        FixCase { {0, 1, 2, kNaN, 1, 2}, true, {0, 1, 2, kNaN, 2, 3} },
        FixCase { {kNaN, 0, 1, 0}, true, {kNaN, 0, 1, 1} },
        FixCase { {0, 1, 2, 1, 2, 3}, false, {0, 1, 2, 1, 2, 3} }));

TEST(MGDataPlotTest, TheFixWorksOnThePlottedAbscissas)
{
    // With the axis inverted by a reciprocal unit, rising data fall on the
    // plot, and the fix follows the plotted direction.
    CMGDataPlot plot;
    plot.SetXAxisUnits(QStringLiteral("a;b=&12"));
    plot.PlotPropData().SetXUnitIndex(1);
    plot.SetFixDiscontinuity(true);
    plot.SetDataXY({1, 2, 3, 2, 3}, {0, 0, 0, 0, 0});
    const QVector<QPointF> points = Samples(*LineCurve(plot));
    ASSERT_EQ(points.size(), 5);
    // 12 / x gives 12, 6, 4, 6, 4. The plotted data fall, so the rise from 4 to 6 is the backward
    // step, and a shift of -2 makes the last two 4 and 2.
    const double expected[] = {12, 6, 4, 4, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(points.at(i).x(), expected[i]) << "point " << i;
}

TEST(MGDataPlotTest, UnequalArraysDrawNoCurveAndOfferNoPoint)
{
    CMGDataPlot plot;
    plot.resize(400, 300);
    plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    plot.SetDataXY({0, 1, 2}, {5, 6, 7});
    // The curve has to exist first, so that its absence below shows the unequal arrays removed it.
    ASSERT_NE(LineCurve(plot), nullptr);
    plot.SetXAxisTitle(QStringLiteral("Step"));
    plot.SetDataXY({0, 1, 2}, {5, 6});
    EXPECT_EQ(LineCurve(plot), nullptr);
    QSignalSpy items(&plot, &CDataPlot::pointSelected);
    // The signal is sent by hand at (1, 6), a point of the earlier data, which a leftover list of
    // points would still select.
    emit plot.clicked(1.0, 6.0);
    EXPECT_EQ(items.count(), 0) << "the earlier data's points are gone";
    EXPECT_EQ(plot.axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Step"));
}

TEST(MGDataPlotTest, AClickReportsTheGroupPositionOfTheClickedGeometry)
{
    QApplication::setDoubleClickInterval(400);
    CMGDataPlot plot;
    plot.resize(600, 400);
    plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    // Geometries 0..4 of the group; 1 and 3 have no value.
    plot.SetDataXY({0.0, 2.0, 4.0}, {-1.0, -3.0, -2.0});
    // The two arrays are inverse maps. The first leads from group position to plotted point, with
    // -1 where there is no value; the second leads from plotted point to group position, so point
    // 2 is geometry 4.
    plot.SetIndexArrays({0, -1, 1, -1, 2}, {0, 2, 4});
    ASSERT_EQ(Samples(*LineCurve(plot)).size(), 3);
    QSignalSpy items(&plot, &CDataPlot::pointSelected);
    // Turns plot coordinates into canvas pixels with the current scales, so it is to be called
    // after the data are set and the plot is shown.
    const auto pixel = [&plot](double x, double y) {
        return QPoint(qRound(plot.canvasMap(QwtPlot::xBottom).transform(x)),
            qRound(plot.canvasMap(QwtPlot::yLeft).transform(y)));
    };
    // Both clicks fall slightly beside a point and must take the nearest: x = 3.8 picks the third
    // point, reported as 4, and x = 2.2 the second, reported as 2.
    QTest::mouseClick(plot.canvas(), Qt::LeftButton, Qt::NoModifier, pixel(3.8, -2.0));
    QTest::mouseClick(plot.canvas(), Qt::LeftButton, Qt::NoModifier, pixel(2.2, -3.0));
    ASSERT_EQ(items.count(), 2);
    EXPECT_EQ(items.at(0).at(0).toInt(), 4);
    EXPECT_EQ(items.at(1).at(0).toInt(), 2);
}

TEST(MGDataPlotTest, ChangePlotIsOfferedOnlyWithADescriptorAndAsksForAnEdit)
{
    CMGDataPlot plain;
    OpenMenu(plain);
    EXPECT_FALSE(MgMenuTexts(plain).contains(QStringLiteral("Change Plot...")));
    // A descriptor arriving after the menu was built adds nothing.
    CMolPropData descriptor;
    plain.SetPropertyDescriptor(&descriptor);
    OpenMenu(plain);
    EXPECT_FALSE(MgMenuTexts(plain).contains(QStringLiteral("Change Plot...")));

    descriptor.kind = CMolPropData::DihedralAngle;
    // Here the descriptor is there from the start, before the first menu is built, and that is
    // what brings the entry in.
    CMGDataPlot property(descriptor);
    OpenMenu(property);
    const QStringList texts = MgMenuTexts(property);
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.at(texts.size() - 2), QStringLiteral("Change Plot..."));
    EXPECT_EQ(texts.last(), QStringLiteral("Properties..."));
    EXPECT_EQ(texts.count(QStringLiteral("Change Plot...")), 1);

    QSignalSpy edits(&property, &CMGDataPlot::signalEdit);
    // The entry sits just before "Properties...", hence the second to last; it is triggered
    // without opening the menu.
    property.ContextMenu()->actions().at(texts.size() - 2)->trigger();
    ASSERT_EQ(edits.count(), 1);
    // The signal carries the plot itself, so a receiver can tell which one is to be edited.
    EXPECT_EQ(edits.at(0).at(0).value<CMGDataPlot*>(), &property);

    // Removing the descriptor leaves the entry in place.
    property.SetPropertyDescriptor(nullptr);
    EXPECT_EQ(property.PropertyDescriptor(), nullptr);
    OpenMenu(property);
    EXPECT_TRUE(MgMenuTexts(property).contains(QStringLiteral("Change Plot...")));
}

TEST(MGDataPlotTest, ThePlotKeepsItsOwnCopyOfTheDescriptor)
{
    CMolPropData descriptor;
    descriptor.kind = CMolPropData::BondAngle;
    descriptor.atoms[2] = 7;
    CMGDataPlot plot;
    plot.SetPropertyDescriptor(&descriptor);
    const CMolPropData* copy = plot.PropertyDescriptor();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &descriptor);
    // Changing the source after the call shows that the plot does not share it.
    descriptor.kind = CMolPropData::AtomicCharge;
    EXPECT_EQ(copy->kind, unsigned(CMolPropData::BondAngle));
    EXPECT_EQ(copy->atoms[2], 7u);
    // A second descriptor's values go into the same copy.
    plot.SetPropertyDescriptor(&descriptor);
    // The address stays the same across a second descriptor, so a pointer obtained earlier sees
    // the new values.
    EXPECT_EQ(plot.PropertyDescriptor(), copy);
    EXPECT_EQ(copy->kind, unsigned(CMolPropData::AtomicCharge));
}

TEST(MGDataPlotTest, HideOtherPlotsNamesThisPlot)
{
    CMGDataPlot plot;
    QSignalSpy hide(&plot, &CMGDataPlot::signalHideOthers);
    // The plot hides nothing itself here; it sends one signal naming itself as the plot to keep.
    plot.HideOtherPlots();
    ASSERT_EQ(hide.count(), 1);
    EXPECT_EQ(hide.at(0).at(0).value<CMGDataPlot*>(), &plot);
}

} // namespace
