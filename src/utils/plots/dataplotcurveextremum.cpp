// The band's extrema near its highest and lowest sticks, which bound the
// drawn curve: overlapping bands peak between their sticks.
#include "utils/plots/dataplotcurve.h"

#include <algorithm>
#include <cmath>

namespace {

// Finds where the band really peaks or dips near a given stick, so that UpdateBounds can enclose
// it. RefineExtremum walks from the stick in the direction the slope indicates until the slope's
// sign changes, then passes the stretch walked to FindExtremum, which narrows it by parabolic and
// golden-section steps. A maximum is sought as the minimum of the negated band.
int Sign(double value)
{
    return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0);
}

} // namespace

void CustomPlotCurve::RefineExtremum(double& x, double& y) const
{
    if (m_halfWidth == 0.0 || dataSize() == 0)
        return;
    const bool maximum = y - baseline() > 0.0;
    const int t = Sign(Derivative(x));
    if (t == 0)
        return;
    // Towards rising values for a maximum, falling ones for a minimum.
    const bool forward = maximum ? t == 1 : t == -1;
    // With half-width 2 the step is 0.05, and the cap of 400 steps ends the walk after 20, ten
    // half-widths.
    const double step = forward ? m_halfWidth / 40.0 : -m_halfWidth / 40.0;
    double end = x;
    int steps = 0;
    do {
        end += step;
        ++steps;
    } while (Sign(Derivative(end)) == t && steps < 400);
    x = FindExtremum(x, end, 0.0, maximum);
    y = Value(x);
}

double CustomPlotCurve::FindExtremum(double a, double b, double tolerance, bool maximum) const
{
    double lo = std::min(a, b);
    double hi = std::max(a, b);
    if (lo == hi)
        return lo;
    const auto f = [this, maximum](double at) { return maximum ? -Value(at) : Value(at); };
    const double golden = (3.0 - std::sqrt(5.0)) / 2.0;
    const double eps = tolerance > 0.0 ? tolerance : 2.22045e-16;

    double x = lo + golden * (hi - lo);
    double v = x;
    double w = x;
    double fx = f(x);
    double fv = fx;
    double fw = fx;
    double d = 0.0;
    double e = 0.0;
    for (;;) {
        const double middle = 0.5 * (lo + hi);
        // Relative to x, because near a flat extremum smaller moves change the value by less than
        // rounding does.
        const double tol1 = eps / 3.0 + 1.49012e-08 * std::fabs(x);
        const double tol2 = 2.0 * tol1;
        // The left side is the distance from x to the farther end of the interval.
        if (std::fabs(x - middle) + 0.5 * (hi - lo) <= tol2)
            break;
        bool goldenStep = true;
        // The first pass has e = 0 and x, w and v equal, so it takes a golden step.
        if (std::fabs(e) > tol1) {
            // A parabola through x, w and v.
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0)
                p = -p;
            q = std::fabs(q);
            r = e;
            e = d;
            // The parabola's step must be under half the step before last and land inside the
            // interval. With q = 0 the last two tests cannot both hold, so p / q is never a
            // division by zero.
            if (std::fabs(p) < std::fabs(0.5 * q * r) && p > q * (lo - x) && p < q * (hi - x)) {
                d = p / q;
                const double u = x + d;
                // Not too near the ends.
                if (u - lo < tol2 || hi - u < tol2)
                    d = middle >= x ? tol1 : -tol1;
                goldenStep = false;
            }
        }
        if (goldenStep) {
            // Steps into the larger part: on 0 to 1 with x = 0.382, e is 0.618 and u about 0.618.
            e = x >= middle ? lo - x : hi - x;
            d = golden * e;
        }
        const double u = std::fabs(d) >= tol1 ? x + d : x + (d >= 0.0 ? tol1 : -tol1);
        const double fu = f(u);
        if (fu <= fx) {
            if (u >= x)
                lo = x;
            else
                hi = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            if (u < x)
                lo = u;
            else
                hi = u;
            // x holds the best point, w the second best and v the one before; the equality tests
            // replace points that still coincide.
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    return x;
}
