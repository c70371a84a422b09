/*
 * Stores the rectangle set from outside and has Qwt repaint the overlay with it. The overlay
 * starts hidden, so its user has to show it.
 */
#include "utils/plots/dataplotoutline.h"

#include <QPainter>
#include <QPen>

CDataPlotOutline::CDataPlotOutline(QWidget* canvas)
    : QwtWidgetOverlay(canvas)
{
    setObjectName(QStringLiteral("zoom_outline"));
    hide();
}

void CDataPlotOutline::SetRect(const QRect& rect)
{
    m_rect = rect;
    updateOverlay();
}

void CDataPlotOutline::drawOverlay(QPainter* painter) const
{
    painter->setPen(QPen(Qt::green, 0, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
}
