#include "utils/plots/mgdataplot.h"

#include "dialogs/plots/molpropdata.h"

#include <QMenu>
#include <cmath>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

CMGDataPlot::CMGDataPlot(QWidget* parent, const char* name)
    : CDataPlot(parent, name)
{
}

CMGDataPlot::CMGDataPlot(const CMolPropData& descriptor, QWidget* parent, const char* name)
    : CDataPlot(parent, name)
    , m_descriptor(std::make_unique<CMolPropData>(descriptor))
{
}

CMGDataPlot::~CMGDataPlot() = default;

void CMGDataPlot::SetPropertyDescriptor(const CMolPropData* descriptor)
{
    if (!descriptor) {
        m_descriptor.reset();
        return;
    }
    if (m_descriptor)
        *m_descriptor = *descriptor;
    else
        m_descriptor = std::make_unique<CMolPropData>(*descriptor);
}

void CMGDataPlot::Edit()
{
    emit signalEdit(this);
}

void CMGDataPlot::HideOtherPlots()
{
    emit signalHideOthers(this);
}

void CMGDataPlot::AddMenuItems()
{
    if (!ContextMenu() || m_changePlotAction || !m_descriptor)
        return;
    m_changePlotAction = ContextMenu()->addAction(tr("Change Plot..."), this, &CMGDataPlot::Edit);
}

void CMGDataPlot::RemoveBackwardSteps(QVector<double>& p)
{
    if (p.size() < 2)
        return;
    double previous = p.at(0);
    double correction = 0.0;
    int direction = 0;
    for (int i = 1; i < p.size(); ++i) {
        // An abscissa that cannot be plotted (a damaged value) stays as it
        // is and takes no part: as the previous value it would turn every
        // later one into the same infinity or hide a restart behind it.
        if (!std::isfinite(p.at(i)))
            continue;
        if (!std::isfinite(previous)) {
            previous = p.at(i) + correction;
            p[i] = previous;
            continue;
        }
        double shifted = p.at(i) + correction;
        const int step = shifted > previous ? 1 : (shifted < previous ? -1 : 0);
        if (direction == 0)
            direction = step;
        if (step != 0 && step != direction) {
            // Measured from the raw value, the correction keeps every earlier
            // restart's shift, so a second restart loses no step.
            correction = previous - p.at(i);
            shifted = previous;
        }
        p[i] = shifted;
        previous = shifted;
    }
}

void CMGDataPlot::BuildCurves()
{
    // A curve that is not rebuilt leaves no points to click on.
    m_plotX.clear();
    m_plotY.clear();
    if (m_dataX.isEmpty() || m_dataX.size() != m_dataY.size())
        return;
    if (!m_mainCurve) {
        m_mainCurve = new QwtPlotCurve(QStringLiteral("Line Curve"));
        m_mainCurve->setStyle(QwtPlotCurve::Lines);
        m_mainCurve->setPen(QPen(Qt::black, 0, Qt::SolidLine));
        m_mainCurve->setSymbol(new QwtSymbol(
            QwtSymbol::Ellipse, QBrush(Qt::lightGray, Qt::SolidPattern), QPen(Qt::blue, 0), QSize(5, 5)));
        m_mainCurve->setAxes(xBottom, yLeft);
        m_mainCurve->attach(this);
    }
    m_plotX.reserve(m_dataX.size());
    m_plotY.reserve(m_dataY.size());
    for (int i = 0; i < m_dataX.size(); ++i) {
        m_plotX.append(TransformX(m_dataX.at(i)));
        m_plotY.append(TransformY(m_dataY.at(i)));
    }
    if (m_fixDiscontinuity)
        RemoveBackwardSteps(m_plotX);
    m_mainCurve->setSamples(m_plotX, m_plotY);
}
