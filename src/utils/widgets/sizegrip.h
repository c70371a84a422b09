#ifndef VELORIX_UTILS_WIDGETS_SIZEGRIP_H
#define VELORIX_UTILS_WIDGETS_SIZEGRIP_H

#include <QPoint>
#include <QSize>
#include <QSizeGrip>

// A size grip that resizes its window itself, by the mouse movement while the
// left button is held, instead of leaving the drag to the window system.
// Owned by its parent widget.
class CSizeGrip : public QSizeGrip
{
    Q_OBJECT

public:
    explicit CSizeGrip(QWidget* parent, const char* name = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the drag started and the window's size then.
    QPoint m_pressed;
    QSize m_startSize;
};

#endif
