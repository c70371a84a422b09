// Axis titles, label formats, stored ranges and the zoom stack of CDataPlot.
#include "utils/plots/dataplot.h"

#include "utils/plots/dataplotscaledraw.h"

#include <qwt_interval.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace {

// The bounds of a curve's finite values, each coordinate on its own.
void FinitePointBounds(const QwtPlotCurve& curve, QwtInterval& x, QwtInterval& y)
{
    x = y = QwtInterval();
    const auto widen = [](QwtInterval& span, double value) {
        if (std::isfinite(value))
            span = span.isValid() ? span.extend(value) : QwtInterval(value, value);
    };
    for (size_t i = 0; i < curve.dataSize(); ++i) {
        const QPointF point = curve.sample(static_cast<int>(i));
        widen(x, point.x());
        widen(y, point.y());
    }
}

} // namespace

QList<int> CDataPlot::AutoscaleFiniteAxes()
{
    // An infinite or undefined value (a zero energy shown as a wavelength,
    // "inf" read from a damaged file) cannot be placed on an axis: from an
    // infinite range the library's autoscale builds ticks without end, and
    // an undefined one drops the whole curve from it. The axes of an item
    // with such values are scaled here as the library would, from the finite
    // values only, and held while the library draws.
    QwtInterval spans[axisCnt];
    bool bad[axisCnt] = {};
    for (const QwtPlotItem* item : itemList()) {
        if (!item->testItemAttribute(QwtPlotItem::AutoScale) || !item->isVisible())
            continue;
        if (!axisAutoScale(item->xAxis()) && !axisAutoScale(item->yAxis()))
            continue;
        const QRectF rect = item->boundingRect();
        const bool badX = !std::isfinite(rect.left()) || !std::isfinite(rect.width());
        const bool badY = !std::isfinite(rect.top()) || !std::isfinite(rect.height());
        QwtInterval x;
        QwtInterval y;
        if (badX || badY) {
            // Other kinds of item leave that direction out.
            if (const auto* curve = dynamic_cast<const QwtPlotCurve*>(item))
                FinitePointBounds(*curve, x, y);
        }
        if (!badX && rect.width() >= 0.0)
            x = QwtInterval(rect.left(), rect.right());
        if (!badY && rect.height() >= 0.0)
            y = QwtInterval(rect.top(), rect.bottom());
        spans[item->xAxis()] |= x;
        spans[item->yAxis()] |= y;
        bad[item->xAxis()] = bad[item->xAxis()] || badX;
        bad[item->yAxis()] = bad[item->yAxis()] || badY;
    }
    QList<int> held;
    for (int axis = 0; axis < axisCnt; ++axis) {
        if (!bad[axis] || !axisAutoScale(axis))
            continue;
        if (spans[axis].isValid()) {
            QwtScaleEngine* engine = axisScaleEngine(axis);
            double lower = spans[axis].minValue();
            double upper = spans[axis].maxValue();
            double step = 0.0;
            engine->autoScale(axisMaxMajor(axis), lower, upper, step);
            setAxisScaleDiv(axis, engine->divideScale(lower, upper, axisMaxMajor(axis), axisMaxMinor(axis), step));
        } else {
            // Nothing finite to show: the scale stays as it is.
            setAxisScaleDiv(axis, QwtScaleDiv(axisScaleDiv(axis)));
        }
        held << axis;
    }
    return held;
}

void CDataPlot::replot()
{
    UpdateAxisTitles();
    // Holding and releasing axes must not replot from inside this replot.
    const bool autoReplotOn = autoReplot();
    setAutoReplot(false);
    const QList<int> held = AutoscaleFiniteAxes();
    // The label formats follow the scales this replot will show, so the
    // scales are settled first.
    updateAxes();
    UpdateAxisLabelFormats();
    QwtPlot::replot();
    for (int axis : held)
        setAxisAutoScale(axis, true);
    setAutoReplot(autoReplotOn);
}

QString CDataPlot::TitleWithNotes(const QString& title, double shift, const QString& unit, bool scaled) const
{
    QString text = title;
    if (shift > 0.0)
        text += QStringLiteral(" (- %1)").arg(QString::number(std::fabs(shift)));
    else if (shift < 0.0)
        text += QStringLiteral(" (+ %1)").arg(QString::number(std::fabs(shift)));
    if (!unit.isEmpty())
        text += QStringLiteral(" (%1)").arg(unit);
    else if (scaled)
        text += QStringLiteral(" (Scaled)");
    return text;
}

void CDataPlot::UpdateAxisTitles()
{
    const JPlotPropData& p = m_properties;
    axisScaleEngine(xBottom)->setAttribute(QwtScaleEngine::Inverted, XAxisInverted());
    axisScaleEngine(yLeft)->setAttribute(QwtScaleEngine::Inverted, p.YInvert());
    axisScaleEngine(yRight)->setAttribute(QwtScaleEngine::Inverted, p.YInvert());
    // Only a free factor that is in force scales the data.
    const bool xScaled = p.IsXScaleEntry() && p.XScaleFactor() != 1.0;
    const bool yScaled = p.IsYScaleEntry() && p.YScaleFactor() != 1.0;
    SetAxisTitleText(xBottom, TitleWithNotes(m_xTitle, p.XOrigin(), p.XUnitLabel(), xScaled));
    SetAxisTitleText(yLeft, TitleWithNotes(m_yTitle, p.YOrigin(), p.YUnitLabel(), yScaled));
}

void CDataPlot::UpdateAxisLabelFormats()
{
    for (int axis : {int(xBottom), int(yLeft), int(yRight)}) {
        if (axis == yRight && !m_rightAxisOn)
            continue;
        auto* draw = dynamic_cast<CDataPlotScaleDraw*>(axisScaleDraw(axis));
        if (!draw)
            continue;
        const double range = std::fabs(axisScaleDiv(axis).range());
        int decimals = 0;
        if (range > 0.0 && std::isfinite(range)) {
            // A range of exactly a power of ten must not gain a decimal from
            // rounding in the logarithm.
            decimals = static_cast<int>(std::ceil(-std::log10(0.1 * range) - 1e-9));
            decimals = std::max(decimals, 0);
        }
        if (decimals > 6)
            draw->SetLabelFormat('e', 2);
        else
            draw->SetLabelFormat('f', decimals);
    }
}

void CDataPlot::EnableRightAxis(bool on)
{
    m_rightAxisOn = on;
    enableAxis(yRight, on);
    if (on)
        SetupAxis(yRight, 2);
}

void CDataPlot::SetSymmetricYAxes(bool on)
{
    m_symmetricYAxes = on;
    axisScaleEngine(yLeft)->setAttribute(QwtScaleEngine::Symmetric, on);
    axisScaleEngine(yRight)->setAttribute(QwtScaleEngine::Symmetric, on);
    replot();
}

bool CDataPlot::XAxisInverted() const
{
    return m_properties.XInvert();
}

void CDataPlot::ApplyStoredRange(int axis, double minimum, double maximum)
{
    if (maximum > minimum) {
        const bool inverted = axis == xBottom ? XAxisInverted() : m_properties.YInvert();
        if (inverted)
            setAxisScale(axis, maximum, minimum);
        else
            setAxisScale(axis, minimum, maximum);
    } else {
        setAxisAutoScale(axis, true);
    }
}

void CDataPlot::SetXRange(double minimum, double maximum)
{
    m_xMinimum = minimum;
    m_xMaximum = maximum;
    UndoAllZoom();
}

void CDataPlot::SetYRange(double minimum, double maximum)
{
    m_yMinimum = minimum;
    m_yMaximum = maximum;
    UndoAllZoom();
}

void CDataPlot::SetY2Range(double minimum, double maximum)
{
    m_y2Minimum = minimum;
    m_y2Maximum = maximum;
    UndoAllZoom();
}

void CDataPlot::UndoAllZoom()
{
    ApplyStoredRange(xBottom, m_xMinimum, m_xMaximum);
    ApplyStoredRange(yLeft, m_yMinimum, m_yMaximum);
    if (m_rightAxisOn)
        ApplyStoredRange(yRight, m_y2Minimum, m_y2Maximum);
    for (QList<int>* stack : {&m_zoomLeft, &m_zoomRight, &m_zoomTop, &m_zoomBottom, &m_zoomTop2, &m_zoomBottom2})
        stack->clear();
    replot();
}

void CDataPlot::ScaleAxisFromPixels(int axis, int startPixel, int endPixel)
{
    const QwtScaleMap map = canvasMap(axis);
    setAxisScale(axis, map.invTransform(startPixel), map.invTransform(endPixel));
}

void CDataPlot::UndoLastZoom()
{
    const int entries = m_zoomLeft.size();
    if (entries < 2) {
        UndoAllZoom();
        return;
    }
    ApplyStoredRange(xBottom, m_xMinimum, m_xMaximum);
    ApplyStoredRange(yLeft, m_yMinimum, m_yMaximum);
    if (m_rightAxisOn)
        ApplyStoredRange(yRight, m_y2Minimum, m_y2Maximum);
    replot();
    // Each entry is in the pixels of the scales current when it was pushed,
    // so the entries are replayed in order.
    for (int i = 0; i < entries - 1; ++i) {
        ScaleAxisFromPixels(xBottom, m_zoomLeft.at(i), m_zoomRight.at(i));
        ScaleAxisFromPixels(yLeft, m_zoomBottom.at(i), m_zoomTop.at(i));
        if (m_rightAxisOn)
            ScaleAxisFromPixels(yRight, m_zoomBottom2.at(i), m_zoomTop2.at(i));
        replot();
    }
    for (QList<int>* stack : {&m_zoomLeft, &m_zoomRight, &m_zoomTop, &m_zoomBottom, &m_zoomTop2, &m_zoomBottom2})
        stack->removeLast();
}
