// The electronic spectrum plot: a band bell-shaped in energy on every x
// unit, its width and height ratio, the axis direction, state labels and
// the band table.

#include "dialogs/plots/plotpropdialog.h"
#include "utils/plots/dataplotcurve.h"
#include "utils/plots/uvvisdataplot.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_map.h>

namespace {

// Checks the electronic spectrum plot by giving it a few wavelengths and comparing the resulting
// curves, markers and text with values worked out here. MakeSpectrum picks the x unit before data
// arrive, and the same wavelengths are then judged on nanometres, wavenumbers or electronvolts.
// Expected band widths are derived from one energy width, since the band is symmetric in energy
// and not in wavelength. Sticks belong to the right axis and the band to the left, so tests find
// curves by title and check their axis as well.
const QString kUnits = QStringLiteral("nm;cm-1=&10000000.0;eV=&1239.84185");
// Links wavelength and energy through a reciprocal: a unit written "=&f" is plotted as f divided
// by the wavelength, so 300 nm becomes 1239.84185 / 300, about 4.133 eV.
constexpr double EVNanometres = 1239.84185;
constexpr double WidthEV = 0.333;
// The same width in wavenumbers, rounded: 0.333 * 1e7 / 1239.84185 is 2685.826. Band heights are
// scaled relative to this number.
constexpr double WidthCM = 2685.83;

// Returns null when no curve has the title, so callers assert on the result before using it.
QwtPlotCurve* UvVisCurveTitled(const QwtPlot& plot, const QString& title)
{
    for (QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
        if (item->title().text() == title)
            return static_cast<QwtPlotCurve*>(item);
    return nullptr;
}

// The markers belong to the plot. Fetch the list anew after labels or data change instead of
// keeping old pointers.
QList<QwtPlotMarker*> Markers(const QwtPlot& plot)
{
    QList<QwtPlotMarker*> markers;
    for (QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotMarker))
        markers.append(static_cast<QwtPlotMarker*>(item));
    return markers;
}

// The unit index counts through kUnits: 0 for nm, 1 for cm-1, 2 for eV. It is set ahead of the
// data, so the first build of the curves already uses it.
std::unique_ptr<CUVVisDataPlot> MakeSpectrum(int unitIndex)
{
    auto plot = std::make_unique<CUVVisDataPlot>(nullptr, "uvvis_plot");
    plot->SetXAxisUnits(kUnits);
    plot->PlotPropData().SetXUnitIndex(unitIndex);
    return plot;
}

// One x unit with the band expected for a single state at 300 nm.
struct UnitCase
{
    int unitIndex;
    const char* bandTitle;
    double halfWidth; // a, in the plotted unit
    double stick; // the stick at 300 nm, plotted
    // Below and above refer to the plotted x. On nanometres the lower x is the higher energy, so
    // there the width is added to the energy here and subtracted for halfAbove.
    double halfBelow; // where the band falls to half, plotted
    double halfAbove;
};

const double kStickEnergy = EVNanometres / 300.0;
const double kWavenumbersPerEV = 1e7 / EVNanometres;

class UVVisDataPlotUnitTest : public ::testing::TestWithParam<UnitCase>
{
};

// A band that is symmetric in energy drops to half its peak one width away in energy, wherever
// that falls on the plotted axis. The checks cover the curve class, the width, the scaled height
// and finally the shape.
TEST_P(UVVisDataPlotUnitTest, TheBandHalvesWhereTheEnergyDiffersByTheWidth)
{
    const UnitCase& c = GetParam();
    auto plot = MakeSpectrum(c.unitIndex);
    plot->SetDataXYZ({300.0}, {0.2}, {1.5});
    auto* band = dynamic_cast<CustomPlotCurve*>(UvVisCurveTitled(*plot, QLatin1String(c.bandTitle)));
    ASSERT_NE(band, nullptr);
    // Nanometres need the modified curve because equal energy steps are unequal in wavelength; the
    // two units proportional to energy get the plain one.
    EXPECT_EQ(dynamic_cast<NormalModPlotCurve*>(band) != nullptr, c.unitIndex == 0);
    EXPECT_TRUE(band->IsExact());
    EXPECT_EQ(band->yAxis(), int(QwtPlot::yLeft));
    EXPECT_NEAR(band->HalfWidth(), c.halfWidth, 1e-9 * c.halfWidth);
    ASSERT_EQ(band->dataSize(), 1u);
    EXPECT_NEAR(band->sample(0).x(), c.stick, 1e-9 * c.stick);
    // The height is the strength times a / 2685.83. On nanometres that is 1.5 * 24.17 / 2685.83,
    // about 0.0135.
    EXPECT_NEAR(band->sample(0).y(), 1.5 * c.halfWidth / WidthCM, 1e-12);

    QwtPlotCurve* sticks = UvVisCurveTitled(*plot, QStringLiteral("Stick Curve"));
    ASSERT_NE(sticks, nullptr);
    EXPECT_EQ(sticks->yAxis(), int(QwtPlot::yRight));
    // Stick heights stay as given; the scaling applies to the band.
    EXPECT_DOUBLE_EQ(sticks->sample(0).y(), 0.2);

    // Dividing by the peak takes the height scaling out, so what remains is a test of shape alone.
    const double peak = band->Value(c.stick);
    EXPECT_NEAR(band->Value(c.halfBelow) / peak, 0.5, 1e-6);
    EXPECT_NEAR(band->Value(c.halfAbove) / peak, 0.5, 1e-6);
}

// The state lies at 4.133 eV. On nanometres the half points are at about 277.6 and 326.3, thus
// 22.4 below and 26.3 above the stick, which a symmetric curve could not meet.
INSTANTIATE_TEST_SUITE_P(Units, UVVisDataPlotUnitTest,
    ::testing::Values(
        // nm: a = 300^2 W / 1239.84185, about 24.17 nm.
        UnitCase { 0, "NormalMod Curve", 300.0 * 300.0 * WidthEV / EVNanometres, 300.0,
            EVNanometres / (kStickEnergy + WidthEV), EVNanometres / (kStickEnergy - WidthEV) },
        // cm-1: a is the width in cm-1, so the height ratio is 1.
        UnitCase { 1, "Normal Curve", WidthEV* kWavenumbersPerEV, 1e7 / 300.0,
            (kStickEnergy - WidthEV) * kWavenumbersPerEV, (kStickEnergy + WidthEV) * kWavenumbersPerEV },
        UnitCase {
            2, "Normal Curve", WidthEV, kStickEnergy, kStickEnergy - WidthEV, kStickEnergy + WidthEV }));

// Compares with plain numbers, as the parameterized test works out its widths by formula.
TEST(UVVisDataPlotTest, OnNanometresTheWidthIsAbout24AndOnWavenumbersTheRatioIsOne)
{
    auto nm = MakeSpectrum(0);
    nm->SetDataXYZ({300.0}, {0.2}, {1.0});
    auto* band = dynamic_cast<CustomPlotCurve*>(UvVisCurveTitled(*nm, QStringLiteral("NormalMod Curve")));
    ASSERT_NE(band, nullptr);
    EXPECT_NEAR(band->HalfWidth(), 24.17, 0.005);

    auto cm = MakeSpectrum(1);
    cm->SetDataXYZ({300.0}, {0.2}, {1.0});
    band = dynamic_cast<CustomPlotCurve*>(UvVisCurveTitled(*cm, QStringLiteral("Normal Curve")));
    ASSERT_NE(band, nullptr);
    // The tolerance leaves room for the rounded width: 2685.826 / 2685.83 falls short of 1 by
    // about 1.3e-6.
    EXPECT_NEAR(band->sample(0).y(), 1.0, 1e-5);
}

// A unit and the axis settings under which two states, at 200 and 400 nm, must keep their sides.
struct UvVisDirectionCase
{
    int unitIndex;
    bool invert;
    bool storedRange; // a fixed x range instead of autoscaling
    bool zeroEnergyState = false; // an infinite wavelength, left out of the fit
};

class UVVisDataPlotDirectionTest : public ::testing::TestWithParam<UvVisDirectionCase>
{
};

TEST_P(UVVisDataPlotDirectionTest, WithoutInvertAxisLongWavelengthsAreOnTheLeft)
{
    auto plot = MakeSpectrum(GetParam().unitIndex);
    plot->PlotPropData().SetXInvert(GetParam().invert);
    plot->resize(600, 400);
    plot->show();
    // Pixel positions are compared below, so the window must be up and laid out before the canvas
    // map is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
    // An infinite wavelength is plotted at infinity on nanometres and at zero on the energy units.
    if (GetParam().zeroEnergyState)
        plot->SetDataXYZ({200.0, 400.0, HUGE_VAL}, {0.5, 0.5, 0.5}, {1.0, 1.0, 1.0});
    else
        plot->SetDataXYZ({200.0, 400.0}, {0.5, 0.5}, {1.0, 1.0});
    QwtPlotCurve* sticks = UvVisCurveTitled(*plot, QStringLiteral("Stick Curve"));
    ASSERT_NE(sticks, nullptr);
    if (GetParam().storedRange) {
        const double a = sticks->sample(0).x();
        const double b = sticks->sample(1).x();
        // Wide enough for both sticks, for example 100 to 600 on nanometres. The direction must
        // hold for a fixed range as it does for a fitted one.
        plot->SetXRange(0.5 * std::min(a, b), 1.5 * std::max(a, b));
    }
    const QwtScaleMap map = plot->canvasMap(QwtPlot::xBottom);
    const double short200 = map.transform(sticks->sample(0).x());
    const double long400 = map.transform(sticks->sample(1).x());
    // The map yields pixels, which grow to the right, so the smaller value is the stick further
    // left.
    EXPECT_EQ(long400 < short200, !GetParam().invert);
    // One infinite x taken into the fit would make the whole range infinite.
    EXPECT_TRUE(std::isfinite(plot->axisScaleDiv(QwtPlot::xBottom).range()));
}

INSTANTIATE_TEST_SUITE_P(Units, UVVisDataPlotDirectionTest,
                         ::testing::Values(UvVisDirectionCase{0, false, false}, UvVisDirectionCase{0, true, false},
                                           UvVisDirectionCase{1, false, false}, UvVisDirectionCase{2, false, false},
                                           UvVisDirectionCase{2, true, false}, UvVisDirectionCase{0, false, true},
                                           UvVisDirectionCase{2, false, true}, UvVisDirectionCase{2, true, true},
                                           UvVisDirectionCase{0, false, false, true}, UvVisDirectionCase{0, true, false, true},
                                           UvVisDirectionCase{2, false, false, true}));

// A label sits 1% beyond the larger of stick and band value at its state. Blanks and line ends
// around the label texts are trimmed.
TEST(UVVisDataPlotTest, LabelsStandOverTheHigherOfStickAndBand)
{
    auto plot = MakeSpectrum(2);
    // A tall stick, and a low one under a negative band.
    plot->SetDataXYZLabels(
        {300.0, 200.0}, {100.0, -1.0}, {1.0, -1.0}, {QStringLiteral(" S1 "), QStringLiteral("S2\n")});
    EXPECT_TRUE(plot->LabelsAvailable());
    auto* band = dynamic_cast<CustomPlotCurve*>(UvVisCurveTitled(*plot, QStringLiteral("Normal Curve")));
    ASSERT_NE(band, nullptr);
    const QList<QwtPlotMarker*> markers = Markers(*plot);
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers.at(0)->label().text(), QStringLiteral("S1"));
    // The stick of 100 towers over the band, so the label is at 101.
    EXPECT_DOUBLE_EQ(markers.at(0)->yValue(), 1.01 * 100.0);
    EXPECT_TRUE(markers.at(0)->labelAlignment() & Qt::AlignTop);
    EXPECT_EQ(markers.at(1)->label().text(), QStringLiteral("S2"));
    const double x2 = EVNanometres / 200.0;
    EXPECT_DOUBLE_EQ(markers.at(1)->xValue(), x2);
    const double raised = band->Value(x2);
    // These two lines secure the premise: the band is negative but above the stick's -1, hence the
    // larger of the two values.
    ASSERT_LT(raised, 0.0);
    ASSERT_GT(raised, -1.0) << "the band is higher than the stick";
    EXPECT_DOUBLE_EQ(markers.at(1)->yValue(), 1.01 * raised);
    // Below zero the 1% leads downwards, so the text hangs under its point instead of standing on
    // it.
    EXPECT_TRUE(markers.at(1)->labelAlignment() & Qt::AlignBottom);

    // The "Labels" entry switches them off.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    // The menu is reached through a context menu event, and hidden at once so that no popup stays
    // open during the rest of the test.
    QApplication::sendEvent(plot.get(), &event);
    plot->ContextMenu()->hide();
    QAction* labels = nullptr;
    for (QAction* action : plot->ContextMenu()->actions())
        if (action->text() == QStringLiteral("Labels"))
            labels = action;
    ASSERT_NE(labels, nullptr);
    labels->trigger();
    EXPECT_TRUE(Markers(*plot).isEmpty());
}

// One label for two states can't be assigned, so the labels are dropped as a whole while both
// sticks stay.
TEST(UVVisDataPlotTest, LabelsOfTheWrongCountOrPlainDataDropTheLabelsButKeepTheData)
{
    auto plot = MakeSpectrum(0);
    plot->SetDataXYZLabels({300.0, 250.0}, {1.0, 2.0}, {1.0, 1.0}, {QStringLiteral("S1")});
    EXPECT_FALSE(plot->LabelsAvailable());
    EXPECT_TRUE(plot->Labels().isEmpty());
    EXPECT_TRUE(Markers(*plot).isEmpty());
    QwtPlotCurve* sticks = UvVisCurveTitled(*plot, QStringLiteral("Stick Curve"));
    ASSERT_NE(sticks, nullptr);
    EXPECT_EQ(sticks->dataSize(), 2u);

    plot->SetDataXYZLabels(
        {300.0, 250.0}, {1.0, 2.0}, {1.0, 1.0}, {QStringLiteral("S1"), QStringLiteral("S2")});
    EXPECT_EQ(Markers(*plot).size(), 2);
    // Data set without labels must clear the earlier ones; otherwise two old labels would stand
    // over three new states.
    plot->SetDataXYZ({300.0, 250.0, 200.0}, {1.0, 2.0, 3.0}, {1.0, 1.0, 1.0});
    EXPECT_FALSE(plot->LabelsAvailable());
    EXPECT_TRUE(Markers(*plot).isEmpty());
}

// The sticks are drawn against the right axis, so their markers must use it too or they would miss
// the stick's ends. For 250 nm both sit at x = 4.959 eV, one at the height 2.0 and one at the
// foot.
TEST(UVVisDataPlotTest, TheCurrentStickIsMarkedOnTheRightAxis)
{
    auto plot = MakeSpectrum(2);
    plot->SetDataXYZ({300.0, 250.0}, {1.0, 2.0}, {1.0, 1.0});
    plot->SetCurrentPoint(1, false);
    QwtPlotCurve* down = UvVisCurveTitled(*plot, QStringLiteral("Current Point"));
    QwtPlotCurve* up = UvVisCurveTitled(*plot, QStringLiteral("Current Point2"));
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(down->yAxis(), int(QwtPlot::yRight));
    EXPECT_EQ(up->yAxis(), int(QwtPlot::yRight));
    EXPECT_EQ(down->sample(0), QPointF(EVNanometres / 250.0, 2.0));
    EXPECT_EQ(up->sample(0), QPointF(EVNanometres / 250.0, 0.0));
}

TEST(UVVisDataPlotTest, TheTableNeedsABand)
{
    CUVVisDataPlot empty;
    QBuffer nothing;
    nothing.open(QIODevice::WriteOnly);
    // Without data there is no band, and not even a header is written.
    empty.WriteSpectrum(&nothing, 0.0, 10.0, 1.0);
    EXPECT_TRUE(nothing.data().isEmpty());

    auto plot = MakeSpectrum(2);
    plot->setTitle(QStringLiteral("UV-Vis"));
    plot->SetDataXYZ({300.0}, {1.0}, {1.0});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    plot->WriteSpectrum(&buffer, 4.0, 4.5, 0.25);
    const QList<QByteArray> lines = buffer.data().split('\n');
    // The upper bound is excluded, so 4.5 gets no row. Splitting at newlines adds one empty piece
    // after the last row.
    ASSERT_EQ(lines.size(), 4 + 2 + 1) << "header, rows at 4.0 and 4.25, and the empty rest";
    EXPECT_EQ(lines.at(0), QByteArray("# UV-Vis"));
    EXPECT_TRUE(lines.at(3).endsWith("DY/DX"));
    EXPECT_TRUE(lines.at(4).startsWith(QString::number(4.0, 'f', 10).rightJustified(20).toLatin1()));
}

// The dialog is shared between plot kinds, so the plot has to bring up its own width field. The
// origin of y is locked while that of x stays editable.
TEST(UVVisDataPlotTest, PropertiesShowTheUVWidthAndLockTheYOrigin)
{
    auto plot = MakeSpectrum(0);
    plot->SetDataXYZ({300.0}, {1.0}, {1.0});
    plot->Properties();
    JPlotPropDialog* dialog = plot->PropertyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("get_uv_peak_width_ev"))->isVisible());
    EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("origin_yaxis"))->isEnabled());
    EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("origin_xaxis"))->isEnabled());
    plot->HidePropertyDialog();
}

// The signal carries the sending plot, which lets a receiver hide the others and spare this one.
TEST(UVVisDataPlotTest, HideOtherPlotsNamesThisPlot)
{
    CUVVisDataPlot plot;
    QSignalSpy hide(&plot, &CUVVisDataPlot::signalHideOthers);
    plot.HideOtherPlots();
    ASSERT_EQ(hide.count(), 1);
    EXPECT_EQ(hide.at(0).at(0).value<CUVVisDataPlot*>(), &plot);
}

} // namespace
