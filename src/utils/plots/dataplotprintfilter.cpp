/*
 * Prints by recolouring the live plot for a moment, because the renderer draws from the plot's
 * current state. Print() first saves titles and palettes in a SavedColours object, then passes
 * each shown colour through color() and sets the result, and finally renders. When the method
 * ends, the destructor of that object puts the saved values back.
 */
#include "utils/plots/dataplotprintfilter.h"

#include <QPalette>
#include <QPrinter>

#include <qwt_plot.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

namespace {

// The colours the renderer takes from the plot, kept while the plot is
// recoloured for printing and put back when it goes.
class SavedColours
{
public:
    explicit SavedColours(QwtPlot* plot)
        : m_plot(plot),
          m_title(plot->title())
    {
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
            // The whole text is kept, not just its colour, so a text without a colour of its own
            // goes back to following the palette.
            m_axisTitles[axis] = plot->axisTitle(axis);
            m_palettes[axis] = plot->axisWidget(axis)->palette();
        }
    }
    ~SavedColours()
    {
        m_plot->setTitle(m_title);
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
            m_plot->setAxisTitle(axis, m_axisTitles[axis]);
            m_plot->axisWidget(axis)->setPalette(m_palettes[axis]);
        }
    }
    // A copy would restore the plot a second time, when it is destroyed.
    SavedColours(const SavedColours&) = delete;
    SavedColours& operator=(const SavedColours&) = delete;

private:
    QwtPlot* m_plot;
    QwtText m_title;
    QwtText m_axisTitles[QwtPlot::axisCnt];
    QPalette m_palettes[QwtPlot::axisCnt];
};

// A text's own colour, or the one it is drawn in without one.
QColor ShownColour(const QwtText& text, const QWidget* widget)
{
    return text.testPaintAttribute(QwtText::PaintUsingTextColor) ? text.color()
                                                                  : widget->palette().color(QPalette::Text);
}

} // namespace

TPlotPrintFilter::TPlotPrintFilter()
{
    setDiscardFlags(DiscardNone);
    setLayoutFlags(DefaultLayout);
}

QColor TPlotPrintFilter::color(const QColor& colour, Item item) const
{
    switch (item) {
    case Title:
    case AxisScale:
    case AxisTitle:
        return QColor(Qt::black);
    case Other:
        break;
    }
    return colour;
}

void TPlotPrintFilter::Print(QwtPlot* plot, QPrinter& printer) const
{
    // Has to stand before the first change and live until rendering is done; its destructor also
    // restores the plot if an exception leaves this method.
    SavedColours saved(plot);
    QwtText title = plot->title();
    // The colour on screen is passed in for overrides of color(); the version here ignores it for
    // titles and scales.
    title.setColor(color(ShownColour(title, plot->titleLabel()), Title));
    plot->setTitle(title);
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        QwtScaleWidget* scale = plot->axisWidget(axis);
        QwtText axisTitle = plot->axisTitle(axis);
        axisTitle.setColor(color(ShownColour(axisTitle, scale), AxisTitle));
        plot->setAxisTitle(axis, axisTitle);
        // Ticks and backbone use the window text, the labels the text.
        QPalette palette = scale->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
            palette.setColor(role, color(palette.color(role), AxisScale));
        scale->setPalette(palette);
    }
    renderTo(plot, printer);
}
