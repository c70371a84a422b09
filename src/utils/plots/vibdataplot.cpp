/*
 * Draws sticks with a Lorentzian band on a second axis, or the sticks alone on the left axis once
 * UseSingleAxis was called. BuildCurves reuses curves that still exist, while RemoveCurves
 * discards the band so that the next build takes up the current width. Whether a band exists also
 * decides what saving writes: the band table or the plain data.
 */
#include "utils/plots/vibdataplot.h"

#include "dialogs/plots/plotpropdialog.h"
#include "utils/plots/dataplotcurve.h"
#include "utils/plots/dataplotspectrum.h"

#include <algorithm>
#include <qwt_plot_curve.h>

CVibDataPlot::CVibDataPlot(QWidget* parent, const char* name)
    : CDataPlot(parent, name)
{
    EnableRightAxis(true);
}

void CVibDataPlot::UseSingleAxis()
{
    // The flag has to change before Rebuild, because BuildCurves reads it to choose the axis and
    // to decide about the band.
    m_twoAxes = false;
    EnableRightAxis(false);
    Rebuild();
}

void CVibDataPlot::RemoveBand()
{
    delete m_bandCurve;
    m_bandCurve = nullptr;
}

void CVibDataPlot::RemoveCurves()
{
    // Every rebuild makes the band anew with the width then in force.
    RemoveBand();
    CDataPlot::RemoveCurves();
}

void CVibDataPlot::BuildCurves()
{
    const JPlotPropData& p = PlotPropData();
    const double w = p.IRHalfWidth();
    const double a = p.IRHalfWidthBase();
    // A width that has no size in the data unit (a reciprocal unit around 0)
    // leaves the heights as they are instead of making them infinite.
    const double ratio = a != 0.0 ? w / a : 1.0;

    // The ratio scales the heights with the width: a width of 10 on a base of 5 gives 2.
    const int bandCount = FillStickArrays(ratio);

    // Pen and axis are chosen only when the curve is created; a curve that is kept gets new
    // samples and nothing else.
    if (!m_mainCurve) {
        m_mainCurve = new QwtPlotCurve(QStringLiteral("Stick Curve"));
        m_mainCurve->setStyle(QwtPlotCurve::Sticks);
        m_mainCurve->setPen(QPen(m_twoAxes ? Qt::blue : Qt::black, 0));
        m_mainCurve->setAxes(xBottom, m_twoAxes ? yRight : yLeft);
        m_mainCurve->attach(this);
    }
    m_mainCurve->setSamples(m_plotX, m_plotY);

    // A band left from the two-axis mode must go, or WriteSpectrum would still write its table.
    if (!m_twoAxes) {
        RemoveBand();
        return;
    }
    // The width is set only on creation, which is why RemoveCurves has to drop the band before a
    // new width can show.
    if (!m_bandCurve) {
        m_bandCurve = new LorentzianPlotCurve(QStringLiteral("Lorentzian Curve"));
        m_bandCurve->SetHalfWidth(w);
        m_bandCurve->attach(this);
        m_bandCurve->setPen(QPen(Qt::black, 0));
        m_bandCurve->setAxes(xBottom, yLeft);
    }
    m_bandCurve->setSamples(m_plotX.mid(0, bandCount), m_plotZ);
}

void CVibDataPlot::UpdateCurrentPoint(double x, double y, bool hidden)
{
    // The markers follow the sticks, which change to the left axis in single-axis mode.
    DataPlotSpectrum::PlaceStickMarkers(*this, m_currentPointCurve, m_secondPointCurve, x, y, hidden,
        m_twoAxes ? yRight : yLeft, PlotPropData().YInvert());
}

void CVibDataPlot::RemoveCurrentPoint()
{
    delete m_currentPointCurve;
    m_currentPointCurve = nullptr;
    delete m_secondPointCurve;
    m_secondPointCurve = nullptr;
}

void CVibDataPlot::HideOtherPlots()
{
    emit signalHideOthers(this);
}

void CVibDataPlot::Properties()
{
    CDataPlot::Properties();
    PropertyDialog()->ShowIRHalfWidth(true);
    PropertyDialog()->EnableXOrigin(false);
    PropertyDialog()->EnableYOrigin(false);
}

bool CVibDataPlot::WriteSpectrum(QIODevice* device, double from, double to, double step)
{
    if (m_bandCurve)
        return DataPlotSpectrum::WriteTable(device, *this, *m_bandCurve, from, to, step);
    // Without a band there is nothing to sample, so from, to and step are ignored, the plotted
    // points are written and the result is true.
    WriteData(device);
    return true;
}

void CVibDataPlot::SaveData()
{
    DataPlotSpectrum::Save(*this, [this](QIODevice* device, double from, double to, double step) {
        return WriteSpectrum(device, from, to, step);
    });
}
