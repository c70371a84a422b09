/*
 * Builds the tool-bar menu and arranges the main window's tool bars, which are found as its direct
 * children on every call. The menu's last two entries lead to the two layout slots. The default
 * layout first gives each bar its area and visibility, then hands over to the lining up, which
 * removes the row breaks.
 */
#include "main/window/appwindow.h"

#include <QMenu>
#include <QToolBar>

namespace {
QList<QToolBar*> ToolBarsOf(const QMainWindow* window)
{
    return window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
}
} // namespace

QMenu* AppWindow::createPopupMenu()
{
    auto* menu = new QMenu(this);
    for (QToolBar* bar : ToolBarsOf(this)) {
        QAction* entry = menu->addAction(bar->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(bar->isVisible());
        // Connected after the check mark is set, so filling the menu neither shows nor hides a
        // bar.
        connect(entry, &QAction::toggled, bar, &QToolBar::setVisible);
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Line Up")), &QAction::triggered, this, &AppWindow::LineUpToolBars);
    connect(menu->addAction(QStringLiteral("Default")), &QAction::triggered, this,
            &AppWindow::DefaultToolBarStateSlot);
    return menu;
}

void AppWindow::LineUpToolBars()
{
    for (QToolBar* bar : ToolBarsOf(this)) {
        const Qt::ToolBarArea area = toolBarArea(bar);
        if (area == Qt::NoToolBarArea)
            continue; // floating
        removeToolBarBreak(bar);
        // Read before the bar is added again and put back afterwards.
        const bool visible = bar->isVisible();
        addToolBar(area, bar); // moves it to the end of its area's row
        bar->setVisible(visible);
    }
}

void AppWindow::DefaultToolBarStateSlot()
{
    for (QToolBar* bar : ToolBarsOf(this)) {
        if (bar->windowTitle() == QLatin1String("Positioning Tools")) {
            addToolBar(Qt::BottomToolBarArea, bar);
            bar->hide();
        } else {
            addToolBar(Qt::TopToolBarArea, bar);
            bar->show();
        }
    }
    LineUpToolBars();
}
