#ifndef VELORIX_TESTS_COMMON_PLOTMENU_H
#define VELORIX_TESTS_COMMON_PLOTMENU_H

#include "utils/plots/dataplot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

// Builds a plot's context menu as the user's first right click does, and
// closes it again; entries that exist only with the menu are then there.
inline QMenu* BuildPlotMenu(CDataPlot& plot)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), plot.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&plot, &event);
    if (QMenu* menu = plot.ContextMenu()) {
        menu->hide();
        return menu;
    }
    return nullptr;
}

#endif
