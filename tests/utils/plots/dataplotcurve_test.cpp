// The band curves over stick spectra: values of each line shape, the window
// of sticks that count, the switch to exact mode for unordered sticks, the
// bounds with their refined extrema, drawing and polyline decimation.

#include "utils/plots/dataplotcurve.h"

#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <qwt_scale_map.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using testsupport::ScopedMessageCapture;

const QString kUnorderedWarning = QStringLiteral(
    "Warning: data for curve must be ordered by increasing or decreasing Xi or use exact.  Turning on exact.");

// Opens the drawing to the tests.
template <typename Shape>
class Exposed : public Shape
{
public:
    using Shape::Shape;
    using Shape::drawCurve;
};

// Owns the stick arrays the curve reads in place, as the plots do.
struct Band
{
    Band(std::unique_ptr<CustomPlotCurve> shape, QVector<double> at, QVector<double> height, double w,
         bool exact = false)
        : curve(std::move(shape)),
          x(std::move(at)),
          y(std::move(height))
    {
        curve->SetHalfWidth(w);
        curve->SetExact(exact);
        curve->setRawSamples(x.constData(), y.constData(), x.size());
    }
    std::unique_ptr<CustomPlotCurve> curve;
    QVector<double> x;
    QVector<double> y;
};

enum ShapeKind { Lorentzian, Normal, LorentzianMod, NormalMod };

std::unique_ptr<CustomPlotCurve> MakeShape(ShapeKind kind, double d = 0.0)
{
    switch (kind) {
    case Lorentzian:
        return std::make_unique<Exposed<LorentzianPlotCurve>>();
    case Normal:
        return std::make_unique<Exposed<NormalPlotCurve>>();
    case LorentzianMod:
        return std::make_unique<Exposed<LorentzianModPlotCurve>>();
    case NormalMod: {
        auto curve = std::make_unique<Exposed<NormalModPlotCurve>>();
        curve->SetWavelengthWidth(d);
        return curve;
    }
    }
    return nullptr;
}

struct ValueCase
{
    const char* name;
    ShapeKind kind;
    QVector<double> sticks;
    QVector<double> heights;
    double w;
    double d;
    bool exact;
    double x;
    double expected; // worked out by hand from the shape
};

class BandValueTest : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(BandValueTest, SumsTheShapesOfTheSticksNearX)
{
    const ValueCase& c = GetParam();
    Band band(MakeShape(c.kind, c.d), c.sticks, c.heights, c.w, c.exact);
    EXPECT_NEAR(band.curve->Value(c.x), c.expected, 1e-7 * std::max(1.0, std::fabs(c.expected)));
}

// E = 1239.84185 eV nm; a band of 0.1 eV at 500 nm halves where E/x is
// 0.1 eV above E/500, at 480.6177788 nm.
const double kD = 1239.84185 / 0.1;

INSTANTIATE_TEST_SUITE_P(
    Shapes, BandValueTest,
    ::testing::Values(
        // 2 / (4 pi), half of it one half-width away.
        ValueCase{"LorentzPeak", Lorentzian, {1000.0}, {2.0}, 4.0, 0.0, false, 1000.0, 0.1591549431},
        ValueCase{"LorentzHalf", Lorentzian, {1000.0}, {2.0}, 4.0, 0.0, false, 1004.0, 0.0795774715},
        // 161 is beyond 40 w: outside the window, but summed in exact mode.
        ValueCase{"LorentzFar", Lorentzian, {1000.0}, {2.0}, 4.0, 0.0, false, 1161.0, 0.0},
        ValueCase{"LorentzFarExact", Lorentzian, {1000.0}, {2.0}, 4.0, 0.0, true, 1161.0, 9.81793997e-05},
        // Two sticks 1 apart: each contributes 1/pi at its own place and
        // 1/(2 pi) at the other's.
        ValueCase{"LorentzPair", Lorentzian, {0.0, 1.0}, {1.0, 1.0}, 1.0, 0.0, false, 0.0, 0.4774648293},
        ValueCase{"LorentzFalling", Lorentzian, {1.0, 0.0}, {1.0, 1.0}, 1.0, 0.0, false, 1.0, 0.4774648293},
        // sqrt(ln 2) / sqrt(pi), half of it at the half-width.
        ValueCase{"BellPeak", Normal, {0.0}, {1.0}, 1.0, 0.0, false, 0.0, 0.469718639},
        ValueCase{"BellHalf", Normal, {0.0}, {1.0}, 1.0, 0.0, false, 1.0, 0.2348593197},
        ValueCase{"BellHalfLeft", Normal, {0.0}, {1.0}, 1.0, 0.0, false, -1.0, 0.2348593197},
        ValueCase{"ReciprocalLorentzPeak", LorentzianMod, {400.0}, {1.0}, 2.0, 0.0, false, 400.0, 0.1591549431},
        ValueCase{"ReciprocalLorentzStickAtZero", LorentzianMod, {0.0}, {1.0}, 2.0, 0.0, true, 0.5, 0.0},
        ValueCase{"ReciprocalLorentzAtZero", LorentzianMod, {1.0}, {1.0}, 2.0, 0.0, true, 0.0, 0.0},
        ValueCase{"ReciprocalBellPeak", NormalMod, {500.0}, {1.0}, 10.0, kD, false, 500.0, 0.0469718639},
        ValueCase{"ReciprocalBellHalf", NormalMod, {500.0}, {1.0}, 10.0, kD, false, 480.6177788385, 0.0234859320},
        ValueCase{"ReciprocalBellAtZero", NormalMod, {500.0}, {1.0}, 10.0, kD, true, 0.0, 0.0},
        ValueCase{"ReciprocalBellStickAtZero", NormalMod, {0.0}, {1.0}, 10.0, kD, true, 3.0, 0.0}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(BandCurve, ThePlainShapesHaveASlopeOfZeroAtALoneStickAndChangeSignThere)
{
    for (ShapeKind kind : {Lorentzian, Normal}) {
        SCOPED_TRACE(kind);
        Band band(MakeShape(kind), {10.0}, {3.0}, 2.0);
        EXPECT_DOUBLE_EQ(band.curve->Derivative(10.0), 0.0);
        EXPECT_GT(band.curve->Derivative(9.0), 0.0);
        EXPECT_LT(band.curve->Derivative(11.0), 0.0);
        // The slope is that of the values.
        const double h = 1e-5;
        EXPECT_NEAR(band.curve->Derivative(11.3), (band.curve->Value(11.3 + h) - band.curve->Value(11.3 - h)) / (2 * h),
                    1e-7);
    }
}

TEST(BandCurve, TheReciprocalShapesSlopeIsThatOfTheirValues)
{
    for (ShapeKind kind : {LorentzianMod, NormalMod}) {
        SCOPED_TRACE(kind);
        Band band(MakeShape(kind, kD), {480.0, 500.0}, {1.0, 2.0}, 10.0);
        const double h = 1e-4;
        for (double x : {470.0, 492.0, 515.0})
            EXPECT_NEAR(band.curve->Derivative(x), (band.curve->Value(x + h) - band.curve->Value(x - h)) / (2 * h),
                        1e-8);
    }
}

TEST(BandCurve, TheBoundsHoldTheBandMaximumBetweenOverlappingSticks)
{
    // Two sticks of height 1 at 0 and 1, w = 1: the sum peaks midway at
    // 2 / (pi 1.25), above its value at either stick, 1.5 / pi.
    Band band(MakeShape(Lorentzian), {0.0, 1.0}, {1.0, 1.0}, 1.0);
    const QRectF bounds = band.curve->boundingRect();
    EXPECT_NEAR(bounds.bottom(), 0.5092958179, 1e-9);
    EXPECT_DOUBLE_EQ(bounds.top(), 0.0);
    EXPECT_DOUBLE_EQ(bounds.left(), -6.0);
    EXPECT_DOUBLE_EQ(bounds.right(), 7.0);

    // Negative sticks: the minimum likewise.
    Band dip(MakeShape(Normal), {0.0, 1.0}, {-1.0, -1.0}, 1.0);
    const double midway = dip.curve->Value(0.5);
    EXPECT_LT(midway, dip.curve->Value(0.0));
    EXPECT_NEAR(dip.curve->boundingRect().top(), midway, 1e-9);
    EXPECT_DOUBLE_EQ(dip.curve->boundingRect().bottom(), 0.0);
}

struct OrderCase
{
    const char* name;
    QVector<double> sticks;
    bool switchesToExact;
};

class BandOrderTest : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(BandOrderTest, UnorderedSticksSwitchToExactModeWithAWarning)
{
    const OrderCase& c = GetParam();
    ScopedMessageCapture messages;
    Band band(MakeShape(Lorentzian), c.sticks, QVector<double>(c.sticks.size(), 1.0), 0.5);
    EXPECT_EQ(band.curve->IsExact(), c.switchesToExact);
    EXPECT_EQ(messages.Contains(kUnorderedWarning), c.switchesToExact);
    // Either way each value is the sum over every stick (all are near).
    double expected = 0.0;
    for (double xi : c.sticks)
        expected += 0.25 / ((2.0 - xi) * (2.0 - xi) + 0.25) / (3.14159265358979 * 0.5);
    EXPECT_NEAR(band.curve->Value(2.0), expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BandOrderTest,
    ::testing::Values(OrderCase{"RiseThenFall", {1.0, 3.0, 2.0}, true}, OrderCase{"AllEqual", {2.0, 2.0, 2.0}, true},
                      OrderCase{"RisingWithEqualNeighbours", {1.0, 2.0, 2.0, 3.0}, false},
                      OrderCase{"FallingWithEqualNeighbours", {3.0, 2.0, 2.0, 1.0}, false},
                      OrderCase{"OneStick", {2.0}, false}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(BandCurve, AHalfWidthOfZeroOrLessIsIgnored)
{
    Band flat(MakeShape(Lorentzian), {0.0}, {1.0}, -1.0);
    EXPECT_EQ(flat.curve->HalfWidth(), 0.0);
    EXPECT_EQ(flat.curve->Value(0.0), 0.0);
    EXPECT_EQ(flat.curve->Derivative(0.5), 0.0);

    Band band(MakeShape(Lorentzian), {0.0}, {1.0}, 2.0);
    const double peak = band.curve->Value(0.0);
    band.curve->SetHalfWidth(0.0);
    band.curve->SetHalfWidth(-3.0);
    EXPECT_EQ(band.curve->HalfWidth(), 2.0);
    EXPECT_EQ(band.curve->Value(0.0), peak);
}

// Draws the whole band with x values 0..10 over pixel columns 0..200.
int PaintedPixels(CustomPlotCurve& curve, double xLower = 0.0, double xUpper = 10.0)
{
    QImage image(220, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QwtScaleMap xMap;
    xMap.setPaintInterval(0.0, 200.0);
    xMap.setScaleInterval(xLower, xUpper);
    QwtScaleMap yMap;
    yMap.setPaintInterval(110.0, 10.0);
    yMap.setScaleInterval(0.0, 1.0);
    QPainter painter(&image);
    static_cast<Exposed<LorentzianPlotCurve>&>(curve).drawCurve(&painter, curve.style(), xMap, yMap,
                                                                 QRectF(image.rect()), 0, -1);
    painter.end();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += image.pixel(x, y) != QColor(Qt::white).rgb();
    return painted;
}

TEST(BandCurve, DrawsOnlyARangeOfAtLeastTwoPixelColumns)
{
    Band band(MakeShape(Lorentzian), {5.0}, {1.0}, 0.5);
    EXPECT_GT(PaintedPixels(*band.curve), 100);
    // Half-width 0.001: the band spans 0.012 of x, well under one column.
    Band narrow(MakeShape(Lorentzian), {5.0}, {1.0}, 0.001);
    EXPECT_EQ(PaintedPixels(*narrow.curve), 0);
    // The visible part only: a band right of the scale draws nothing.
    EXPECT_EQ(PaintedPixels(*band.curve, -20.0, -10.0), 0);
}

// A stick with an infinite or undefined abscissa or height (a zero energy
// shown as a wavelength, a damaged file) has no band: the band of the others,
// its bounds and its drawing are those without that stick, in either mode.
struct NonFiniteStickCase
{
    const char* name;
    bool inAbscissa;
    int index;
    double value;
};

class BandNonFiniteTest : public ::testing::TestWithParam<NonFiniteStickCase>
{
};

TEST_P(BandNonFiniteTest, TheStickTakesNoPart)
{
    const NonFiniteStickCase& c = GetParam();
    const QVector<double> sticks{2.0, 5.0, 8.0};
    const QVector<double> heights{0.5, 1.0, 0.8};
    QVector<double> badSticks = sticks;
    QVector<double> badHeights = heights;
    (c.inAbscissa ? badSticks : badHeights)[c.index] = c.value;
    QVector<double> otherSticks = sticks;
    QVector<double> otherHeights = heights;
    otherSticks.remove(c.index);
    otherHeights.remove(c.index);

    for (bool exact : {false, true}) {
        ScopedMessageCapture messages;
        Band band(MakeShape(Lorentzian), badSticks, badHeights, 0.5, exact);
        Band others(MakeShape(Lorentzian), otherSticks, otherHeights, 0.5, exact);
        const QRectF bounds = band.curve->boundingRect();
        const QRectF expected = others.curve->boundingRect();
        EXPECT_DOUBLE_EQ(bounds.left(), expected.left()) << exact;
        EXPECT_DOUBLE_EQ(bounds.right(), expected.right()) << exact;
        EXPECT_NEAR(bounds.top(), expected.top(), 1e-12) << exact;
        EXPECT_NEAR(bounds.bottom(), expected.bottom(), 1e-12) << exact;
        for (double x : {1.0, 2.0, 4.9, 8.0})
            EXPECT_NEAR(band.curve->Value(x), others.curve->Value(x), 1e-12) << exact << " at " << x;
        EXPECT_EQ(PaintedPixels(*band.curve), PaintedPixels(*others.curve)) << exact;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sticks, BandNonFiniteTest,
    ::testing::Values(NonFiniteStickCase{"PlusInfFirstAbscissa", true, 0, HUGE_VAL},
                      NonFiniteStickCase{"MinusInfFirstAbscissa", true, 0, -HUGE_VAL},
                      NonFiniteStickCase{"NanFirstAbscissa", true, 0, std::nan("")},
                      NonFiniteStickCase{"NanMiddleAbscissa", true, 1, std::nan("")},
                      NonFiniteStickCase{"PlusInfFirstHeight", false, 0, HUGE_VAL},
                      NonFiniteStickCase{"NanFirstHeight", false, 0, std::nan("")},
                      NonFiniteStickCase{"MinusInfMiddleHeight", false, 1, -HUGE_VAL},
                      NonFiniteStickCase{"NanMiddleHeight", false, 1, std::nan("")}),
    [](const ::testing::TestParamInfo<NonFiniteStickCase>& info) { return std::string(info.param.name); });

struct DecimateCase
{
    const char* name;
    QVector<QPointF> points;
    QVector<QPointF> kept;
};

class DecimateTest : public ::testing::TestWithParam<DecimateCase>
{
};

TEST_P(DecimateTest, DropsPointsWithinAPixelOfTheLineAndKeepsTheLast)
{
    QPolygonF points = GetParam().points;
    const int count = CustomPlotCurve::Decimate(points, 0, points.size() - 1, 1.0);
    EXPECT_EQ(QVector<QPointF>(points.mid(0, count)), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Polylines, DecimateTest,
    ::testing::Values(
        DecimateCase{"Straight", {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}}, {{0, 0}, {4, 8}}},
        // (1, 0.5) lies half a pixel off the line to (2, 0); the peak stays.
        DecimateCase{"Bump", {{0, 0}, {1, 0.5}, {2, 0}, {3, 10}, {4, 0}}, {{0, 0}, {2, 0}, {3, 10}, {4, 0}}},
        DecimateCase{"ZigZag", {{0, 0}, {1, 5}, {2, 0}, {3, 5}}, {{0, 0}, {1, 5}, {2, 0}, {3, 5}}},
        DecimateCase{"TwoPoints", {{0, 0}, {1, 7}}, {{0, 0}, {1, 7}}}),
    [](const ::testing::TestParamInfo<DecimateCase>& info) { return std::string(info.param.name); });

} // namespace
