// Drawing the band: one value per pixel column of the visible range, the
// polyline shortened where it runs straight.
#include "utils/plots/dataplotcurve.h"

#include <QPainter>

#include <qwt_scale_map.h>

#include <algorithm>
#include <cmath>

// Samples the band once per whole pixel along its abscissa axis, thins the resulting polyline and
// strokes it with the curve's pen. drawCurve clips the band's extent to the visible pixels, fills
// the shared buffer m_points through Value, and has Decimate compact it in place before painting.
// Until the last step the points are held as (along, across), whatever the orientation.
void CustomPlotCurve::drawCurve(QPainter* painter, int style, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                const QRectF& canvasRect, int from, int to) const
{
    if (style < UserCurve) {
        QwtPlotCurve::drawCurve(painter, style, xMap, yMap, canvasRect, from, to);
        return;
    }
    const int count = static_cast<int>(dataSize());
    if (to < 0)
        to = count - 1;
    from = std::max(from, 0);
    to = std::min(to, count - 1);
    if (!painter || from > to)
        return;

    double lower = m_minX;
    double upper = m_maxX;
    // For part of the data the stored bounds are too wide, so the extent is taken from these
    // sticks. Value is not told of from and to, so they limit only the stretch drawn.
    if (from > 0 || to < count - 1) {
        lower = upper = Abscissa(from);
        for (int i = from + 1; i <= to; ++i) {
            lower = std::min(lower, Abscissa(i));
            upper = std::max(upper, Abscissa(i));
        }
        lower -= 6.0 * m_halfWidth;
        upper += 6.0 * m_halfWidth;
    }

    // A curve of x as a function of y runs along the y map.
    const bool transposed = orientation() == Qt::Horizontal;
    const QwtScaleMap& along = transposed ? yMap : xMap;
    const QwtScaleMap& across = transposed ? xMap : yMap;
    double start = along.transform(lower);
    double end = along.transform(upper);
    if (start > end)
        std::swap(start, end);
    start = std::max(start, std::min(along.p1(), along.p2()));
    end = std::min(end, std::max(along.p1(), along.p2()));
    // Negated so that a NaN from the scale transform also ends the drawing here.
    if (!(start <= end))
        return;
    const int firstColumn = static_cast<int>(std::ceil(start));
    const int lastColumn = static_cast<int>(std::floor(end));
    const int columns = lastColumn - firstColumn + 1;
    if (columns < 2)
        return;

    // The buffer only grows, so entries past columns may be left from an earlier drawing; the
    // counts passed on keep them out.
    if (m_points.size() < columns)
        m_points.resize(columns);
    for (int k = 0; k < columns; ++k) {
        const double pixel = firstColumn + k;
        m_points[k] = QPointF(pixel, across.transform(Value(along.invTransform(pixel))));
    }
    const int kept = columns > 2 ? Decimate(m_points, 0, columns - 1, 1.0) : columns;
    // Swapped only after Decimate, which measures its tolerance in y and so needs the band value
    // there.
    if (transposed) {
        for (int k = 0; k < kept; ++k)
            m_points[k] = QPointF(m_points.at(k).y(), m_points.at(k).x());
    }
    painter->setPen(pen());
    painter->drawPolyline(m_points.constData(), kept);
}

int CustomPlotCurve::Decimate(QPolygonF& points, int first, int last, double tolerance)
{
    if (first < 0 || last >= points.size() || last < first)
        return 0;
    for (int sweep = 0; sweep < 100; ++sweep) {
        bool dropped = false;
        int kept = first; // the last point kept, P
        int candidate = first + 1; // Q, followed by R
        while (candidate < last) {
            const QPointF p = points.at(kept);
            const QPointF q = points.at(candidate);
            const QPointF r = points.at(candidate + 1);
            // The height of the line P-R at Q, less Q's own. For P (0,0), Q (1,3), R (2,4) it is 2
            // - 3 = -1, just within a tolerance of 1. The first case avoids dividing by zero.
            const double deviation = r.x() == p.x() ? q.x() - p.x()
                                                    : (r.y() - p.y()) * (q.x() - p.x()) / (r.x() - p.x()) + p.y() - q.y();
            if (std::fabs(deviation) <= tolerance) {
                // R is kept untested and becomes the next P, so a sweep drops at most every other
                // point: five points in a line shrink to three, then two.
                points[++kept] = r;
                candidate += 2;
                dropped = true;
            } else {
                points[++kept] = q;
                candidate += 1;
            }
        }
        // The final point always stays.
        if (candidate == last)
            points[++kept] = points.at(last);
        last = kept;
        if (!dropped)
            break;
    }
    return last - first + 1;
}
