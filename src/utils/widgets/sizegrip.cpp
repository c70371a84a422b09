/*
 * Resizes the window by a drag that starts with a left press, which records the global mouse
 * position and the window's size; moves apply the total movement to that size, and the release
 * ends the drag.
 */
#include "utils/widgets/sizegrip.h"

#include <QMouseEvent>

CSizeGrip::CSizeGrip(QWidget* parent, const char* name)
    : QSizeGrip(parent)
{
    setObjectName(QLatin1String(name));
}

void CSizeGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Global coordinates, because the grip itself moves along as the window grows.
    m_pressed = event->globalPos();
    m_startSize = window()->size();
}

void CSizeGrip::mouseMoveEvent(QMouseEvent* event)
{
    // An invalid start size means that no drag is under way.
    if (!(event->buttons() & Qt::LeftButton) || !m_startSize.isValid())
        return;
    const QPoint moved = event->globalPos() - m_pressed;
    // resize() keeps the window within its minimum and maximum size.
    window()->resize(m_startSize.width() + moved.x(), m_startSize.height() + moved.y());
}

void CSizeGrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_startSize = QSize();
    else
        QWidget::mouseReleaseEvent(event);
}
