#ifndef VELORIX_UTILS_PLOTS_DATAPLOTPRINTFILTER_H
#define VELORIX_UTILS_PLOTS_DATAPLOTPRINTFILTER_H

#include <QColor>

#include <qwt_plot_renderer.h>

class QPrinter;
class QwtPlot;

// Renders a plot for printing: everything as shown, no frame around the
// scales, but the title, the axis scales and the axis titles in the colours
// color() gives (black), so that a dark-themed window still prints legibly on
// white paper. The plot's own colours are put back afterwards.
class TPlotPrintFilter : public QwtPlotRenderer
{
public:
    enum Item { Title, AxisScale, AxisTitle, Other };

    TPlotPrintFilter();

    // The colour an item is printed in, given the colour it is shown in.
    virtual QColor color(const QColor& colour, Item item) const;

    void Print(QwtPlot* plot, QPrinter& printer) const;
};

#endif
