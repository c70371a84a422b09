// The band curve's data: stick order, the window of sticks near a point and
// the bounds of the drawn band.
#include "utils/plots/dataplotcurve.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

// Keeps what the band needs before it can be evaluated or drawn: the direction of the stick
// abscissas, the exact flag and the rectangle the band fills. A change of data or width runs
// through dataChanged into UpdateBounds, which settles the order and the flag and then samples
// Value at the sticks. FindWindow and Lookup bisect by that stored order, so it must match the
// current data. boundingRect and drawCurve reuse the stored bounds.
CustomPlotCurve::CustomPlotCurve(const QString& title)
    : QwtPlotCurve(title)
{
    setStyle(UserCurve);
}

void CustomPlotCurve::SetHalfWidth(double w)
{
    // The negated test also turns away NaN, which w <= 0.0 would let through.
    if (!(w > 0.0))
        return;
    m_halfWidth = w;
    dataChanged();
}

void CustomPlotCurve::SetExact(bool exact)
{
    if (exact == m_exact)
        return;
    m_exact = exact;
    // Unordered sticks make UpdateBounds set the flag again, so SetExact(false) does not last for
    // them.
    UpdateBounds();
}

void CustomPlotCurve::dataChanged()
{
    // The bounds first: the library's bookkeeping may replot at once.
    UpdateBounds();
    QwtPlotCurve::dataChanged();
}

QRectF CustomPlotCurve::boundingRect() const
{
    if (style() < UserCurve)
        return QwtPlotCurve::boundingRect();
    if (orientation() == Qt::Horizontal)
        return QRectF(m_minY, m_minX, m_maxY - m_minY, m_maxX - m_minX);
    return QRectF(m_minX, m_minY, m_maxX - m_minX, m_maxY - m_minY);
}

double CustomPlotCurve::Abscissa(int i) const
{
    const QPointF point = sample(i);
    return orientation() == Qt::Horizontal ? point.y() : point.x();
}

double CustomPlotCurve::Height(int i) const
{
    const QPointF point = sample(i);
    return orientation() == Qt::Horizontal ? point.x() : point.y();
}

int CustomPlotCurve::OrderOfData() const
{
    const int count = static_cast<int>(dataSize());
    if (count < 2)
        return 1;
    // Equal neighbours leave the order open: 1, 1, 3 gives 1 and 3, 1, 2 gives 0. If all abscissas
    // are equal the result stays 0.
    int order = 0;
    for (int i = 1; i < count; ++i) {
        // The bisection cannot pass an undefined abscissa.
        if (std::isnan(Abscissa(i)) || std::isnan(Abscissa(i - 1)))
            return 0;
        const double step = Abscissa(i) - Abscissa(i - 1);
        const int sign = step > 0.0 ? 1 : (step < 0.0 ? -1 : 0);
        if (sign == 0)
            continue;
        if (order == 0)
            order = sign;
        else if (sign != order)
            return 0;
    }
    return order;
}

int CustomPlotCurve::Lookup(double x) const
{
    const int count = static_cast<int>(dataSize());
    if (count < 2)
        return 0;
    const int order = m_order;
    if (order == 0) {
        qWarning("Lookup called with unordered list!");
        return 0;
    }
    // Multiplying by the order lets one comparison serve both directions. With 30, 20, 10 and x =
    // 25, the middle stick 20 lies beyond x, so hi becomes 1 and the result is 0.
    if ((x - Abscissa(0)) * order <= 0.0)
        return 0;
    if ((x - Abscissa(count - 1)) * order >= 0.0)
        return count - 1;
    int lo = 0;
    int hi = count - 1;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if ((Abscissa(mid) - x) * order > 0.0)
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

void CustomPlotCurve::FindWindow(double x, double e, int& first, int& last) const
{
    first = 0;
    last = -1;
    const int count = static_cast<int>(dataSize());
    if (count == 0)
        return;
    int i = Lookup(x);
    // Lookup gives the stick before x, but the nearer one may follow: for sticks 0, 10, 20 with x
    // = 9 and e = 2, index 0 is out of reach and index 1 is taken.
    if (std::fabs(x - Abscissa(i)) > e) {
        ++i;
        if (i >= count || std::fabs(x - Abscissa(i)) > e)
            return;
    }
    first = i;
    for (int n = i - 1; n >= 0 && std::fabs(x - Abscissa(n)) <= e; --n)
        first = n;
    last = i;
    for (int n = i + 1; n < count && std::fabs(Abscissa(n) - x) <= e; ++n)
        last = n;
}

void CustomPlotCurve::UpdateBounds()
{
    m_minX = m_minY = m_maxX = m_maxY = 0.0;
    const int count = static_cast<int>(dataSize());
    if (count == 0)
        return;
    // Must precede the calls of Value below, since Sum picks its sticks by m_order and m_exact.
    m_order = OrderOfData();
    if (m_order == 0 && !m_exact) {
        qWarning("Warning: data for curve must be ordered by increasing or decreasing Xi or use exact.  "
                 "Turning on exact.");
        m_exact = true;
    }
    const double base = baseline();
    m_minY = m_maxY = base;
    int peak = -1;
    int valley = -1;
    double peakValue = base;
    double valleyValue = base;
    // Sticks without a band take no part in its bounds.
    double smallest = HUGE_VAL;
    double largest = -HUGE_VAL;
    for (int i = 0; i < count; ++i) {
        const double xi = Abscissa(i);
        if (!std::isfinite(xi) || !std::isfinite(Height(i)))
            continue;
        smallest = std::min(smallest, xi);
        largest = std::max(largest, xi);
        const double v = Value(xi);
        m_minY = std::min(m_minY, v);
        m_maxY = std::max(m_maxY, v);
        if (v > peakValue) {
            peak = i;
            peakValue = v;
        }
        if (v < valleyValue) {
            valley = i;
            valleyValue = v;
        }
    }
    // Still crossed over when no stick was finite; the heights, already set to the baseline, go
    // back to an empty rectangle.
    if (smallest > largest) {
        m_minY = m_maxY = 0.0;
        return;
    }
    // The margin leaves room for the tails: sticks at 100 and 200 with half-width 5 give 70 to
    // 230.
    m_minX = smallest - 6.0 * m_halfWidth;
    m_maxX = largest + 6.0 * m_halfWidth;
    if (valley >= 0) {
        double x = Abscissa(valley);
        double y = valleyValue;
        RefineExtremum(x, y);
        // Taking the minimum keeps the stick's own value if the refined one is no lower.
        m_minY = std::min(m_minY, y);
    }
    if (peak >= 0) {
        double x = Abscissa(peak);
        double y = peakValue;
        RefineExtremum(x, y);
        m_maxY = std::max(m_maxY, y);
    }
}
