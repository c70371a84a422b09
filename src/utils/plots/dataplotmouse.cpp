// Mouse handling of CDataPlot: clicks select the nearest point, drags zoom.
#include "utils/plots/dataplot.h"

#include "utils/core/beep.h"
#include "utils/plots/dataplotoutline.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

#include <qwt_scale_map.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Only gestures of the left button alone count: the buttons held before or
// after the event must be exactly the left one.
bool LeftButtonOnly(const QMouseEvent& event)
{
    // Qt's buttons() gives the state after the event, so the state before it is rebuilt from
    // button(). Releasing the left button, for example, leaves no button after but the left one
    // before, and so counts.
    Qt::MouseButtons before = event.buttons();
    const Qt::MouseButtons after = event.buttons();
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick)
        before &= ~event.button();
    else if (event.type() == QEvent::MouseButtonRelease)
        before |= event.button();
    return before == Qt::LeftButton || after == Qt::LeftButton;
}

} // namespace

bool CDataPlot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == canvas()) {
        switch (event->type()) {
        // The second press of a quick pair comes as a double click; it still
        // starts a click or a drag.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            plotMousePressedSlot(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            plotMouseReleasedSlot(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            plotMouseMovedSlot(*static_cast<QMouseEvent*>(event));
            break;
        default:
            break;
        }
    } else if (watched == this && event->type() == QEvent::ContextMenu) {
        // Returning true ends the handling here; otherwise the event would go on to
        // contextMenuEvent() and open the menu a second time.
        PopupMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    // Mouse events on the canvas are only observed: they still go on to the base class and the
    // canvas.
    return QwtPlot::eventFilter(watched, event);
}

void CDataPlot::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu(event->globalPos());
}

void CDataPlot::plotMouseMovedSlot(const QMouseEvent& event)
{
    if (!LeftButtonOnly(event))
        return;
    emit mousePositionString(PositionText(canvasMap(xBottom).invTransform(event.pos().x()),
                                          canvasMap(yLeft).invTransform(event.pos().y())));
    // m_pressX is -1 while no press is pending. A drag may run left or up, hence normalized().
    if (m_pressX >= 0)
        ShowOutline(QRect(QPoint(m_pressX, m_pressY), event.pos()).normalized());
}

void CDataPlot::plotMousePressedSlot(const QMouseEvent& event)
{
    if (!LeftButtonOnly(event))
        return;
    emit mousePositionString(PositionText(canvasMap(xBottom).invTransform(event.pos().x()),
                                          canvasMap(yLeft).invTransform(event.pos().y())));
    m_pressX = event.pos().x();
    m_pressY = event.pos().y();
    // The release reads this timer to tell a click from a drag.
    m_pressTime.start();
    // Sets a one-pixel rectangle at once, so that the outline does not appear with the area of the
    // previous drag.
    ShowOutline(QRect(event.pos(), event.pos()));
}

void CDataPlot::ShowOutline(const QRect& rect)
{
    m_outline->SetRect(rect);
    m_outline->show();
}

void CDataPlot::plotMouseReleasedSlot(const QMouseEvent& event)
{
    if (!LeftButtonOnly(event))
        return;
    const double releaseX = canvasMap(xBottom).invTransform(event.pos().x());
    const double releaseY = canvasMap(yLeft).invTransform(event.pos().y());
    emit mousePositionString(PositionText(releaseX, releaseY));
    // Without a pending press the release only reports its position.
    if (m_pressX < 0)
        return;
    m_outline->hide();
    const int x0 = std::min(m_pressX, event.pos().x());
    const int x1 = std::max(m_pressX, event.pos().x());
    const int y0 = std::min(m_pressY, event.pos().y());
    const int y1 = std::max(m_pressY, event.pos().y());
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const qint64 elapsed = m_pressTime.elapsed();
    // Forgets the press before any of the exits below, so that later moves draw no outline and a
    // stray release cannot zoom.
    m_pressX = -1;
    m_pressY = -1;
    // A click is both quick and nearly still: with a double-click interval of 400 ms it may last
    // up to 200 ms and move at most 4 pixels each way.
    if (elapsed <= QApplication::doubleClickInterval() / 2 && dx < 5 && dy < 5) {
        emit clicked(releaseX, releaseY);
        return;
    }
    // What is neither a click nor more than 10 pixels in both directions resets the zoom. That
    // includes a slow press without movement, and a drag of 200 by 8 pixels.
    if (dx <= 10 || dy <= 10) {
        Beep();
        UndoAllZoom();
        return;
    }
    // Pixels grow downwards: the y scale starts at the bottom edge.
    ScaleAxisFromPixels(xBottom, x0, x1);
    ScaleAxisFromPixels(yLeft, y1, y0);
    if (m_rightAxisOn)
        ScaleAxisFromPixels(yRight, y1, y0);
    // The lists grow together, one entry per zoom, in canvas pixels. The second pair of y lists is
    // filled even with the right axis off, which keeps all six in step.
    m_zoomLeft.append(x0);
    m_zoomRight.append(x1);
    m_zoomTop.append(y0);
    m_zoomBottom.append(y1);
    m_zoomTop2.append(y0);
    m_zoomBottom2.append(y1);
    replot();
}

void CDataPlot::plotClickedSlot(double x, double /*y*/)
{
    // The shorter list sets the limit, so each index is valid in both; without points nothing is
    // emitted.
    const int count = std::min(m_plotX.size(), m_plotY.size());
    if (count == 0)
        return;
    int nearest = 0;
    // Only the x distance counts. The strict comparison below keeps the first of equally near
    // points: for x = 2.5 and points at 2 and 3 the one at 2 wins if it is stored first.
    double distance = std::fabs(x - m_plotX.at(0));
    for (int k = 1; k < count; ++k) {
        const double d = std::fabs(x - m_plotX.at(k));
        if (d < distance) {
            distance = d;
            nearest = k;
        }
    }
    emit pointSelected(ItemOfPoint(nearest));
    emit plotClickedString(PositionText(m_plotX.at(nearest), m_plotY.at(nearest)));
    emit plotClickedPoint(m_plotX.at(nearest), m_plotY.at(nearest));
}
