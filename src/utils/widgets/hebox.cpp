/*
 * Lines up widgets by giving them a common minimum width in a row, or a common minimum height in a
 * column. A widget made inside a box joins its layout on ChildAdded, and a later LayoutRequest
 * measures the visible children and hands them to EqualizeMinimumSizes. The free-standing list
 * uses the same function for widgets with different parents, but there the caller decides when to
 * run it.
 */
#include "utils/widgets/hebox.h"

#include <QBoxLayout>
#include <QChildEvent>
#include <QEvent>

#include <algorithm>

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
        if (child->isWidgetType() && m_layout && m_layout->indexOf(static_cast<QWidget*>(child)) < 0)
            m_layout->addWidget(static_cast<QWidget*>(child));
    } else if (event->type() == QEvent::LayoutRequest) {
        // The request comes when a child is shown, hidden or reports a new size hint, the moments
        // when the common size can change.
        equalizeChildren();
    }
    return QWidget::event(event);
}

void EqualizeMinimumSizes(const QList<QWidget*>& widgets, bool horizontal)
{
    // Both stay negative for an empty list or when all hints are invalid, since an invalid QSize
    // is -1 by -1. Hints of 60, 85 and 70 give 85; current minimums are not measured, so the
    // common size can shrink again.
    int widest = -1;
    int tallest = -1;
    for (const QWidget* widget : widgets) {
        const QSize hint = widget->sizeHint();
        widest = qMax(widest, hint.width());
        tallest = qMax(tallest, hint.height());
    }
    if (widest < 0 || tallest < 0)
        return;
    for (QWidget* widget : widgets) {
        if (horizontal && widget->minimumWidth() != widest)
            widget->setMinimumWidth(widest);
        else if (!horizontal && widget->minimumHeight() != tallest)
            widget->setMinimumHeight(tallest);
    }
}

void RHEBox::equalizeChildren()
{
    // Setting a minimum size can ask for a new layout; the flag keeps a nested request from
    // starting a second pass.
    if (m_busy)
        return;
    m_busy = true;
    QList<QWidget*> visible;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(this))
            visible.append(child);
    EqualizeMinimumSizes(visible, m_horizontal);
    m_busy = false;
}

RVEBox::RVEBox(QWidget* parent, int spacing, const char* name, Qt::WindowFlags flags)
    : RHEBox(false, parent, spacing, name, flags)
{
}

REqualSizeList::REqualSizeList(bool horizontal)
    : m_horizontal(horizontal)
{
}

void REqualSizeList::append(QWidget* widget)
{
    if (widget)
        m_widgets.append(widget);
}

int REqualSizeList::count() const
{
    return static_cast<int>(std::count_if(m_widgets.begin(), m_widgets.end(),
                                          [](const QPointer<QWidget>& widget) { return !widget.isNull(); }));
}

void REqualSizeList::Equalize()
{
    QList<QWidget*> visible;
    // isHidden reads the widget's own state, so a widget on a page not yet shown still takes part.
    for (const QPointer<QWidget>& widget : m_widgets)
        if (widget && !widget->isHidden())
            visible.append(widget);
    EqualizeMinimumSizes(visible, m_horizontal);
}
