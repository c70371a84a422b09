/*
 * Paints two items of the energy-level diagram: a polygon whose fill and outline are drawn in
 * separate passes, and a raised frame. The polygon reports wider bounds than its points need,
 * because Qt expects an item to paint inside its bounding rectangle.
 */
#include "dialogs/orbitals/mocanvasitems.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

RCanvasPolygon::RCanvasPolygon(QGraphicsItem* parent)
    : QGraphicsPolygonItem(parent)
{
}

QRectF RCanvasPolygon::boundingRect() const
{
    QRectF rect = QGraphicsPolygonItem::boundingRect();
    if (rect.isValid()) {
        // A pen of width 1 widens each side by 2 * 1 + 2 = 4 units.
        const qreal widen = 2 * pen().widthF() + 2;
        rect.adjust(-widen, -widen, widen, widen);
    }
    return rect;
}

void RCanvasPolygon::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option);
    Q_UNUSED(widget);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    painter->drawPolygon(polygon());
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    // A polyline does not join the last point to the first: three distinct points give a filled
    // triangle with two outlined sides.
    painter->drawPolyline(polygon());
}

QCElecShadeBox::QCElecShadeBox(QGraphicsItem* parent)
    : QGraphicsRectItem(parent)
{
}

void QCElecShadeBox::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option);
    Q_UNUSED(widget);
    QPalette palette = QApplication::palette();
    palette.setCurrentColorGroup(QPalette::Active);
    // Without a fill brush only the frame is drawn, so the level beneath stays visible.
    qDrawShadePanel(painter, rect().toRect(), palette, false, 1, nullptr);
}
