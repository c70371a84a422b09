/*
 * Shows excitation sticks and a band summed over them in one plot, with optional labels at the
 * peaks. The data setters settle the labels first and then pass the values to the base class.
 * BuildCurves fills the shared plotted arrays, gives them to the sticks on the right axis and
 * makes a new band on the left one. BuildMarkers reads those arrays and the band for its label
 * heights, so it belongs after BuildCurves. Saving writes the band, not the sticks.
 */
#include "utils/plots/uvvisdataplot.h"

#include "dialogs/plots/plotpropdialog.h"
#include "utils/plots/dataplotcurve.h"
#include "utils/plots/dataplotspectrum.h"

#include <algorithm>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>

CUVVisDataPlot::CUVVisDataPlot(QWidget* parent, const char* name)
    : CDataPlot(parent, name)
{
    EnableRightAxis(true);
    m_labelsAvailable = false;
}

void CUVVisDataPlot::DropLabels()
{
    m_labelsAvailable = false;
    m_labels.clear();
}

void CUVVisDataPlot::SetDataXYZ(const QVector<double>& x, const QVector<double>& y, const QVector<double>& z)
{
    // Labels belong to points by position alone. They go before the base class gets the new
    // values, so that a redraw started there can't pair old labels with new points.
    DropLabels();
    CDataPlot::SetDataXYZ(x, y, z);
}

void CUVVisDataPlot::SetDataXY(const QVector<double>& x, const QVector<double>& y)
{
    DropLabels();
    CDataPlot::SetDataXY(x, y);
}

void CUVVisDataPlot::SetDataArrays(const double* x, const double* y, int count)
{
    DropLabels();
    CDataPlot::SetDataArrays(x, y, count);
}

void CUVVisDataPlot::SetDataXYZLabels(
    const QVector<double>& x, const QVector<double>& y, const QVector<double>& z, const QStringList& labels)
{
    // One label per x value is required, because BuildMarkers matches them by index. Two empty
    // lists have equal sizes too, but offer nothing to show and count as no labels.
    if (labels.size() == x.size() && !labels.isEmpty()) {
        m_labels = labels;
        m_labelsAvailable = true;
    } else {
        DropLabels();
    }
    // Calls the base class directly: this class's own SetDataXYZ would drop the labels just
    // stored.
    CDataPlot::SetDataXYZ(x, y, z);
}

void CUVVisDataPlot::RemoveCurves()
{
    // Deleting a plot item also detaches it from the plot. The pointer must become null, as
    // BuildMarkers and WriteSpectrum test it to see whether there is a band.
    delete m_bandCurve;
    m_bandCurve = nullptr;
    CDataPlot::RemoveCurves();
}

void CUVVisDataPlot::BuildCurves()
{
    const JPlotPropData& p = PlotPropData();
    const double a = p.UVHalfWidthDisplay();
    // The band's heights then do not depend on the x unit: on cm-1 a is the
    // width in cm-1 and the ratio 1.
    const double ratio = p.UVHalfWidthCM() != 0.0 ? a / p.UVHalfWidthCM() : 1.0;

    // Besides filling the plotted arrays this returns how many leading points feed the band. The
    // ratio passed in is 1 when the width in cm-1 is 0, which avoids a division by zero.
    const int bandCount = FillStickArrays(ratio);

    if (!m_mainCurve) {
        m_mainCurve = new QwtPlotCurve(QStringLiteral("Stick Curve"));
        m_mainCurve->setStyle(QwtPlotCurve::Sticks);
        m_mainCurve->setPen(QPen(Qt::blue, 0));
        m_mainCurve->setAxes(xBottom, yRight);
        m_mainCurve->attach(this);
    }
    m_mainCurve->setSamples(m_plotX, m_plotY);

    // The stick curve is reused, but the band is made anew each time, since its class depends on
    // the x unit and its width may have changed.
    delete m_bandCurve;
    m_bandCurve = nullptr;
    // The band is bell-shaped in energy: plainly so on an energy axis, through
    // the reciprocal form on a wavelength one.
    if (p.IsXReciprocal()) {
        m_bandCurve = new NormalPlotCurve(QStringLiteral("Normal Curve"));
        m_bandCurve->SetHalfWidth(a);
    } else {
        auto* band = new NormalModPlotCurve(QStringLiteral("NormalMod Curve"));
        band->SetHalfWidth(a);
        band->SetWavelengthWidth(p.UVHalfWidthWavelength());
        m_bandCurve = band;
    }
    m_bandCurve->SetExact(true);
    m_bandCurve->attach(this);
    m_bandCurve->setPen(QPen(Qt::black, 0));
    m_bandCurve->setAxes(xBottom, yLeft);
    m_bandCurve->setSamples(m_plotX.mid(0, bandCount), m_plotZ);
}

bool CUVVisDataPlot::XAxisInverted() const
{
    // Without "Invert Axis" the energy grows to the right on every unit, so
    // a wavelength axis runs from long to short.
    const JPlotPropData& p = PlotPropData();
    // With "Invert Axis" off this gives false for an energy axis and true for a wavelength axis;
    // switching it on swaps both.
    return p.IsXReciprocal() ? p.XInvert() : !p.XInvert();
}

void CUVVisDataPlot::UpdateCurrentPoint(double x, double y, bool hidden)
{
    // The sticks are drawn against the right axis, so their markers must use the same one to sit
    // on them.
    DataPlotSpectrum::PlaceStickMarkers(
        *this, m_currentPointCurve, m_secondPointCurve, x, y, hidden, yRight, PlotPropData().YInvert());
}

void CUVVisDataPlot::RemoveCurrentPoint()
{
    delete m_currentPointCurve;
    m_currentPointCurve = nullptr;
    delete m_secondPointCurve;
    m_secondPointCurve = nullptr;
}

void CUVVisDataPlot::BuildMarkers()
{
    if (m_labelsShown && m_labelsAvailable && !m_labels.isEmpty()) {
        // The three lists may differ in length; labels past the end of the shortest are not drawn.
        const int count = std::min(m_plotX.size(), m_labels.size());
        for (int k = 0; k < std::min(count, m_plotY.size()); ++k) {
            // The label goes by the higher of the stick's value and the band at that x, so that it
            // clears the band where peaks overlap. The factor 1.01 moves it slightly away from
            // zero: 200 becomes 202 with the text above, and -50 becomes -50.5 with the text
            // below.
            double h = m_plotY.at(k);
            if (m_bandCurve)
                h = std::max(h, m_bandCurve->Value(m_plotX.at(k)));
            auto* marker = new QwtPlotMarker;
            marker->setLabel(QwtText(m_labels.at(k).trimmed()));
            marker->setLabelAlignment(Qt::AlignHCenter | (h >= 0.0 ? Qt::AlignTop : Qt::AlignBottom));
            marker->setValue(m_plotX.at(k), m_labelHeightFactor * h);
            marker->setAxes(xBottom, yLeft);
            marker->attach(this);
            m_labelMarkers.append(marker);
        }
    }
    // Runs without labels as well, so the plot is redrawn when they have just been switched off.
    replot();
}

void CUVVisDataPlot::RemoveMarkers()
{
    // The list must be cleared after the deletion, or the next call would delete the same markers
    // again.
    qDeleteAll(m_labelMarkers);
    m_labelMarkers.clear();
}

void CUVVisDataPlot::HideOtherPlots()
{
    emit signalHideOthers(this);
}

void CUVVisDataPlot::Properties()
{
    CDataPlot::Properties();
    PropertyDialog()->ShowUVHalfWidth(true);
    PropertyDialog()->EnableYOrigin(false);
}

bool CUVVisDataPlot::WriteSpectrum(QIODevice* device, double from, double to, double step)
{
    // Without a band the result is true and the device stays untouched: having nothing to write is
    // not a failure.
    return !m_bandCurve || DataPlotSpectrum::WriteTable(device, *this, *m_bandCurve, from, to, step);
}

void CUVVisDataPlot::SaveData()
{
    // The choice of the grid is left to Save, which passes it to the callback. Going through the
    // virtual WriteSpectrum lets a derived class change what is written.
    DataPlotSpectrum::Save(*this, [this](QIODevice* device, double from, double to, double step) {
        return WriteSpectrum(device, from, to, step);
    });
}
