// Axis titles, label formats, stored ranges and the zoom stack of CDataPlot.
#include "utils/dataplot.h"

#include "utils/dataplotscaledraw.h"

#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_map.h>

#include <cmath>

// Brings titles, axis direction and label formats in line with the current properties before the
// base class draws.
void CDataPlot::replot()
{
    // Must run before updateAxes(): besides the titles it sets the scale engines' Inverted
    // attribute, which an autoscaled axis reads when its scale is computed.
    UpdateAxisTitles();
    // The label formats follow the scales this replot will show, so the
    // scales are settled first.
    updateAxes();
    UpdateAxisLabelFormats();
    QwtPlot::replot();
}

// Builds the shown title from the base title, the origin shift and the unit. Title "Energy", shift
// 2.5 and unit "eV" give "Energy (- 2.5) (eV)"; a shift of -2.5 gives "(+ 2.5)" and zero adds
// nothing.
QString CDataPlot::TitleWithNotes(const QString& title, double shift, const QString& unit, bool scaled) const
{
    QString text = title;
    if (shift > 0.0)
        text += QStringLiteral(" (- %1)").arg(QString::number(std::fabs(shift)));
    else if (shift < 0.0)
        text += QStringLiteral(" (+ %1)").arg(QString::number(std::fabs(shift)));
    // A unit label takes precedence: "(Scaled)" appears only when there is no unit to show.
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

// Picks the decimals that resolve a tenth of the axis range. It reads the scale divisions, so
// updateAxes() must have run.
void CDataPlot::UpdateAxisLabelFormats()
{
    for (int axis : {int(xBottom), int(yLeft), int(yRight)}) {
        if (axis == yRight && !m_rightAxisOn)
            continue;
        auto* draw = dynamic_cast<CDataPlotScaleDraw*>(axisScaleDraw(axis));
        if (!draw)
            continue;
        // An inverted axis has a negative range, hence the absolute value.
        const double range = std::fabs(axisScaleDiv(axis).range());
        int decimals = 0;
        // A range of 5 gives ceil(0.30) = 1 decimal and 0.02 gives ceil(2.70) = 3. A zero or
        // non-finite range keeps 0, as its logarithm would be useless.
        if (range > 0.0 && std::isfinite(range)) {
            // A range of exactly a power of ten must not gain a decimal from
            // rounding in the logarithm.
            decimals = static_cast<int>(std::ceil(-std::log10(0.1 * range) - 1e-9));
            // Wide ranges come out negative: 100 gives -1, shown as 0 decimals.
            decimals = std::max(decimals, 0);
        }
        // Ranges below about 1e-5 would need more than six decimals, so they switch to exponent
        // form.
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

// An explicit scale does not follow the engine's Inverted attribute, so an inverted axis gets its
// ends swapped: 0 to 10 is set as 10 to 0.
void CDataPlot::ApplyStoredRange(int axis, double minimum, double maximum)
{
    if (maximum > minimum) {
        const bool inverted = axis == xBottom ? XAxisInverted() : m_properties.YInvert();
        if (inverted)
            setAxisScale(axis, maximum, minimum);
        else
            setAxisScale(axis, minimum, maximum);
    } else {
        // Equal, reversed or NaN limits mean that no range is stored, and the axis follows its
        // data.
        setAxisAutoScale(axis, true);
    }
}

// The stored range is the unzoomed state, so setting it also drops the zoom steps of the other
// axes.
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

// The map is taken before the scale changes, so both pixels are converted with the same old scale.
void CDataPlot::ScaleAxisFromPixels(int axis, int startPixel, int endPixel)
{
    const QwtScaleMap map = canvasMap(axis);
    setAxisScale(axis, map.invTransform(startPixel), map.invTransform(endPixel));
}

// Steps back one zoom by starting from the stored ranges and replaying all but the last entry:
// with three entries, 0 and 1 are replayed and the third is dropped.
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
    // Makes the stored ranges current before the first entry's pixels are converted.
    replot();
    // Each entry is in the pixels of the scales current when it was pushed,
    // so the entries are replayed in order.
    for (int i = 0; i < entries - 1; ++i) {
        ScaleAxisFromPixels(xBottom, m_zoomLeft.at(i), m_zoomRight.at(i));
        // Pixel rows grow downwards, so the bottom pixel gives the start of the scale and the top
        // one its end.
        ScaleAxisFromPixels(yLeft, m_zoomBottom.at(i), m_zoomTop.at(i));
        if (m_rightAxisOn)
            ScaleAxisFromPixels(yRight, m_zoomBottom2.at(i), m_zoomTop2.at(i));
        replot();
    }
    // The six lists run in parallel and must keep equal lengths, also while the right axis is off.
    for (QList<int>* stack : {&m_zoomLeft, &m_zoomRight, &m_zoomTop, &m_zoomBottom, &m_zoomTop2, &m_zoomBottom2})
        stack->removeLast();
}
