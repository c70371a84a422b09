/*
 * Lines up child widgets in a row or a column and gives the shown ones a common minimum size along
 * that direction. Both steps hang on event(): an added child widget is put into the layout, and a
 * layout request runs equalizeChildren(). The vertical class differs only in the direction it
 * passes on.
 */
#include "utils/hebox.h"

#include <QBoxLayout>
#include <QChildEvent>
#include <QEvent>

RHEBox::RHEBox(QWidget* parent, int spacing, const char* name, Qt::WindowFlags flags)
    : RHEBox(true, parent, spacing, name, flags)
{
}

RHEBox::RHEBox(bool horizontal, QWidget* parent, int spacing, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_horizontal(horizontal)
{
    setObjectName(QLatin1String(name));
    m_layout = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // A negative spacing leaves the layout at the style's default.
    if (spacing >= 0)
        m_layout->setSpacing(spacing);
}

bool RHEBox::event(QEvent* event)
{
    if (!event)
        return false;
    if (event->type() == QEvent::ChildAdded) {
        // A widget made with the box as parent takes its place at the end of
        // the row, as in a plain box of the toolkit.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // The layout is itself a child object, so non-widgets are passed over; indexOf() keeps a
        // widget from being added twice.
        if (child->isWidgetType() && m_layout && m_layout->indexOf(static_cast<QWidget*>(child)) < 0)
            m_layout->addWidget(static_cast<QWidget*>(child));
    } else if (event->type() == QEvent::LayoutRequest) {
        equalizeChildren();
    }
    return QWidget::event(event);
}

// Raises or lowers each shown child's minimum to the largest size hint: widths 60, 80 and 75 all
// become 80.
void RHEBox::equalizeChildren()
{
    // Setting a minimum can cause another layout request, so a nested call returns at once.
    if (m_busy)
        return;
    m_busy = true;
    const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    int widest = -1;
    int tallest = -1;
    for (QWidget* child : children) {
        // isVisibleTo() ignores whether the box itself is shown yet, so sizes can be settled
        // before it appears.
        if (!child->isVisibleTo(this))
            continue;
        const QSize hint = child->sizeHint();
        widest = qMax(widest, hint.width());
        tallest = qMax(tallest, hint.height());
    }
    if (widest >= 0 && tallest >= 0) {
        for (QWidget* child : children) {
            if (!child->isVisibleTo(this))
                continue;
            if (m_horizontal && child->minimumWidth() != widest)
                child->setMinimumWidth(widest);
            else if (!m_horizontal && child->minimumHeight() != tallest)
                child->setMinimumHeight(tallest);
        }
    }
    m_busy = false;
}

RVEBox::RVEBox(QWidget* parent, int spacing, const char* name, Qt::WindowFlags flags)
    : RHEBox(false, parent, spacing, name, flags)
{
}
