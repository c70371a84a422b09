#ifndef VELORIX_TESTS_DIALOGS_PLOTS_SPECTRAWINDOWS_H
#define VELORIX_TESTS_DIALOGS_PLOTS_SPECTRAWINDOWS_H

// Looking at a spectra window's plots and menu as a user would.

#include "dialogs/plots/plotcolumnwindow.h"
#include "utils/plots/dataplot.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <qwt_plot_curve.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

namespace spectratest {

inline QwtPlotCurve* Curve(const QwtPlot& plot, const QString& title)
{
    const QwtPlotItemList items = plot.itemList(QwtPlotItem::Rtti_PlotCurve);
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&title](const QwtPlotItem* item) { return item->title().text() == title; });
    return found == items.end() ? nullptr : static_cast<QwtPlotCurve*>(*found);
}

// The x of the marked stick; NaN when the plot marks none.
inline double MarkedX(const QwtPlot& plot)
{
    const QwtPlotCurve* marker = Curve(plot, QStringLiteral("Current Point"));
    if (!marker || marker->dataSize() == 0 || !marker->symbol() || marker->symbol()->pen().style() == Qt::NoPen)
        return std::nan("");
    return marker->sample(0).x();
}

// The stick x values as plotted.
inline QVector<double> StickXs(const QwtPlot& plot)
{
    QVector<double> xs;
    if (const QwtPlotCurve* sticks = Curve(plot, QStringLiteral("Stick Curve"))) {
        for (size_t i = 0; i < sticks->dataSize(); ++i)
            xs.append(sticks->sample(i).x());
    }
    return xs;
}

// Opened as the user opens it: loaded first, separators as "".
inline QStringList MenuTexts(CPlotColumnWindow& window)
{
    emit window.PlotsMenu()->aboutToShow();
    QStringList texts;
    for (QAction* action : window.PlotsMenu()->actions())
        texts.append(action->text());
    return texts;
}

inline QAction* MenuAction(CPlotColumnWindow& window, const QString& text)
{
    for (QAction* action : window.PlotsMenu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// A click on the canvas of a shown plot at the data x of a stick.
inline void ClickAt(CDataPlot& plot, double x)
{
    const QwtScaleMap map = plot.canvasMap(QwtPlot::xBottom);
    const int pixel = qRound(map.transform(x));
    QTest::mouseClick(plot.canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(pixel, plot.canvas()->height() / 2));
}

inline QStringList VisiblePlotTitles(const CPlotColumnWindow& window)
{
    QStringList titles;
    for (int i = 0; i < window.PlotCount(); ++i) {
        if (!window.PlotAt(i)->isHidden())
            titles.append(window.PlotAt(i)->title().text());
    }
    return titles;
}

} // namespace spectratest

#endif
