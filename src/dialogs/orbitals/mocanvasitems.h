#ifndef VELORIX_DIALOGS_ORBITALS_MOCANVASITEMS_H
#define VELORIX_DIALOGS_ORBITALS_MOCANVASITEMS_H

#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>

// A filled polygon that also strokes its points as an open line, so that a
// half arrowhead keeps a crisp outline along its open side. The energy-level
// diagram's levels own them as their arrowheads.
class RCanvasPolygon : public QGraphicsPolygonItem
{
public:
    enum { Type = UserType + 1001 };

    explicit RCanvasPolygon(QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }
    // Room for the outline drawn over the polygon's edge.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

// The raised frame that the energy-level diagram puts over the part of a level
// under the pointer, showing what a click there would act on. Owned by the
// diagram's scene.
class QCElecShadeBox : public QGraphicsRectItem
{
public:
    enum { Type = UserType + 1002 };

    explicit QCElecShadeBox(QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

#endif
