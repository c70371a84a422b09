// The line shapes of the band curves.
#include "utils/plots/dataplotcurve.h"

#include <cmath>

namespace {

constexpr double ShapePi = 3.14159265358979;
constexpr double SqrtPi = 1.77245385090552;
// Links the half width to the Gaussian scale s: at a distance of HalfWidth() from the stick, r
// equals SqrtLn2 and exp(-ln 2) is one half.
constexpr double SqrtLn2 = 0.832554611157698;

} // namespace

// The shape has unit area: with w = 2 it is 1 / (2 pi), about 0.159, on the stick and half of that
// at a distance of 2. The half width is a divisor, so it must not be 0.
double LorentzianPlotCurve::Value(double x) const
{
    const double w = HalfWidth();
    return Sum(x, [w](double at, double xi) {
        const double d = at - xi;
        return w * w / (d * d + w * w) / (ShapePi * w);
    });
}

// The analytic slope of the shape in Value(), so the two formulas have to change together.
double LorentzianPlotCurve::Derivative(double x) const
{
    const double w = HalfWidth();
    return Sum(x, [w](double at, double xi) {
        const double d = at - xi;
        const double denominator = d * d + w * w;
        return -2.0 * d * w * w / (denominator * denominator) / (ShapePi * w);
    });
}

double NormalPlotCurve::Value(double x) const
{
    const double s = HalfWidth() / SqrtLn2;
    return Sum(x, [s](double at, double xi) {
        const double r = (at - xi) / s;
        return std::exp(-r * r) / (s * SqrtPi);
    });
}

double NormalPlotCurve::Derivative(double x) const
{
    const double s = HalfWidth() / SqrtLn2;
    return Sum(x, [s](double at, double xi) {
        const double r = (at - xi) / s;
        return -2.0 * r / s * std::exp(-r * r) / (s * SqrtPi);
    });
}

// The reciprocal forms are singular at x = 0 and for a stick at 0; neither
// is a wavelength a band can sit at, so both give 0 there.

double LorentzianModPlotCurve::Value(double x) const
{
    const double w = HalfWidth();
    return Sum(x, [w](double at, double xi) {
        if (at == 0.0 || xi == 0.0)
            return 0.0;
        const double d = at - xi;
        return (at / xi) * w * w / (w * w + d * d) / (ShapePi * w);
    });
}

double LorentzianModPlotCurve::Derivative(double x) const
{
    const double w = HalfWidth();
    return Sum(x, [w](double at, double xi) {
        if (at == 0.0 || xi == 0.0)
            return 0.0;
        const double d = at - xi;
        const double denominator = w * w + d * d;
        // Product rule: the first term comes from the factor at / xi, the second from the
        // Lorentzian. Because of the first, the slope on the stick itself is not 0.
        return (w * w / denominator / xi - (at / xi) * 2.0 * d * w * w / (denominator * denominator)) / (ShapePi * w);
    });
}

double NormalModPlotCurve::Value(double x) const
{
    const double norm = (HalfWidth() / SqrtLn2) * SqrtPi;
    const double d = m_wavelengthWidth;
    return Sum(x, [norm, d](double at, double xi) {
        if (at == 0.0 || xi == 0.0)
            return 0.0;
        // The Gaussian runs over reciprocal positions: where 1 / at and 1 / xi differ by 1 / d,
        // the band is at half height. HalfWidth() enters only through norm, which sets the height.
        const double q = (1.0 / at - 1.0 / xi) * SqrtLn2 * d;
        return std::exp(-q * q) / norm;
    });
}

double NormalModPlotCurve::Derivative(double x) const
{
    const double norm = (HalfWidth() / SqrtLn2) * SqrtPi;
    const double d = m_wavelengthWidth;
    return Sum(x, [norm, d](double at, double xi) {
        if (at == 0.0 || xi == 0.0)
            return 0.0;
        const double q = (1.0 / at - 1.0 / xi) * SqrtLn2 * d;
        // The inner derivative of 1 / at is -1 / (at * at), which turns the minus of -2 q into a
        // plus.
        return 2.0 * q * SqrtLn2 * d / (at * at) * std::exp(-q * q) / norm;
    });
}
