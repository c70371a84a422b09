#ifndef VELORIX_TESTS_UTILS_PLOTS_STICKPLOT_H
#define VELORIX_TESTS_UTILS_PLOTS_STICKPLOT_H

#include "utils/plots/dataplot.h"

#include <qwt_plot_curve.h>

// The smallest plot kind: one stick (or another curve style) per data point,
// with the base's state open to the tests.
class CStickPlot : public CDataPlot
{
public:
    using CDataPlot::CDataPlot;
    using CDataPlot::m_currentPointCurve;
    using CDataPlot::m_labelsAvailable;
    using CDataPlot::m_plotX;
    using CDataPlot::m_plotY;
    using CDataPlot::ItemOfPoint;

    QwtPlotCurve::CurveStyle style = QwtPlotCurve::Sticks;

protected:
    void BuildCurves() override
    {
        m_plotX.clear();
        m_plotY.clear();
        for (int i = 0; i < m_dataX.size() && i < m_dataY.size(); ++i) {
            m_plotX.append(TransformX(m_dataX.at(i)));
            m_plotY.append(TransformY(m_dataY.at(i)));
        }
        m_mainCurve = new QwtPlotCurve(QStringLiteral("sticks"));
        m_mainCurve->setStyle(style);
        m_mainCurve->setSamples(m_plotX, m_plotY);
        m_mainCurve->attach(this);
    }
};

#endif
