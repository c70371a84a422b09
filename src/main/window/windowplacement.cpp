/*
 * Computes positions for top-level windows on the primary screen's available area. Sizes are
 * widened by the window frame before they are compared, because the final move sets the frame's
 * corner and not that of the content. Both functions that place a window beside another fall back
 * to centring without a reference, and otherwise choose a side and clamp the result to the screen.
 */
#include "main/window/windowplacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Frame size: the geometry (or size hint) plus the window frame around it.
QSize FrameSize(QWidget* widget, bool useSizeHint)
{
    // Pending layout and resize events are delivered first, so the sizes read below are current.
    if (widget->isVisible() || widget->testAttribute(Qt::WA_Resized))
        QApplication::sendPostedEvents(widget, 0);
    // A widget that has not been polished has no meaningful size yet, so its hint is used.
    const bool hint = useSizeHint || !widget->testAttribute(Qt::WA_WState_Polished);
    const QSize inner = hint ? widget->sizeHint() : widget->size();
    const QRect frame = widget->frameGeometry();
    const QRect geometry = widget->geometry();
    const int border = geometry.left() - frame.left();
    const int title = geometry.top() - frame.top();
    // The left border also stands for the right and bottom ones: content of 400 x 300 lying 4
    // right of and 24 below the frame's corner gives 408 x 328.
    return QSize(inner.width() + 2 * border, inner.height() + title + border);
}

void MoveFrameTo(QWidget* widget, int x, int y)
{
    widget->move(x, y);
}

} // namespace

QRect DesktopAvailableRect()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QSize FitStoredWindowSize(const QSize& stored)
{
    const QRect area = DesktopAvailableRect();
    // With an available area of 1920 x 1040, a stored 5000 x 700 becomes 1920 x 700.
    return QSize(qMin(stored.width(), qMax(area.width(), 200)), qMin(stored.height(), qMax(area.height(), 200)));
}

void CenterWidgetOnDesktop(QWidget* widget)
{
    if (!widget || !QCoreApplication::instance())
        return;
    const QRect desktop = DesktopAvailableRect();
    const QSize frame = FrameSize(widget, false);
    // A frame larger than the desktop gets offset 0, which keeps its top left corner on the
    // screen.
    MoveFrameTo(widget, desktop.left() + qMax(0, (desktop.width() - frame.width()) / 2),
                desktop.top() + qMax(0, (desktop.height() - frame.height()) / 2));
}

void PlaceWidgetNear(QWidget* widget, QWidget* reference, int sideMask, int alignment, bool tryAllSides,
                     bool useSizeHint)
{
    if (!widget || !QCoreApplication::instance())
        return;
    if (!reference) {
        CenterWidgetOnDesktop(widget);
        return;
    }
    QWidget* window = reference->window();
    QRect r = window->frameGeometry();
    if (r.width() == 0 || r.height() == 0 || !window->testAttribute(Qt::WA_WState_Polished))
        r.setSize(FrameSize(window, true));
    QSize frame = FrameSize(widget, useSizeHint);
    // A window not shown yet has no frame: the reference's stands in for
    // it, or the frame it gets would overlap the reference.
    if (!widget->isVisible() && widget->frameGeometry().topLeft() == widget->geometry().topLeft()) {
        const QRect inner = window->geometry();
        const QRect outer = window->frameGeometry();
        frame += QSize(inner.left() - outer.left() + outer.right() - inner.right(),
                       inner.top() - outer.top() + outer.bottom() - inner.bottom());
    }
    const int w = frame.width();
    const int h = frame.height();
    const QRect d = DesktopAvailableRect();

    enum Side { Above = 1, Below = 2, Left = 4, Right = 8 };
    // A widget at least as wide as the reference tries above and below first, a narrower one left
    // and right. The order settles ties, and decides the side when the search stops early.
    const int order[4] = {w >= r.width() ? Above : Left, w >= r.width() ? Below : Right,
                          w >= r.width() ? Left : Above, w >= r.width() ? Right : Below};
    auto room = [&](int side) {
        switch (side) {
        case Above:
            return r.top() - h;
        case Below:
            return d.height() - r.height() - r.top() - h;
        case Left:
            return r.left() - w;
        default:
            return d.width() - r.width() - r.left() - w;
        }
    };
    // Starts far below any real room, so an allowed side is chosen even when the widget does not
    // fit there.
    int best = -99999;
    int chosen = 0;
    for (int side : order) {
        if ((sideMask & side) && room(side) > best) {
            best = room(side);
            chosen = side;
        }
        // With room 50 on the left and 300 on the right, tried in that order, the search stops at
        // the left; with tryAllSides it goes on and takes the right.
        if (!tryAllSides && chosen && best >= 0)
            break;
    }
    auto alignedX = [&] {
        // For a reference at 100 that is 500 wide and a widget 300 wide, the start gives 100, the
        // end 300 and the centre 200.
        return alignment == 1 ? r.left() + r.width() - w : alignment == 2 ? r.left() + (r.width() - w) / 2 : r.left();
    };
    auto alignedY = [&] {
        return alignment == 1 ? r.top() + r.height() - h : alignment == 2 ? r.top() + (r.height() - h) / 2 : r.top();
    };
    int x = r.left();
    int y = r.top();
    switch (chosen) {
    case Above:
        x = alignedX();
        y = r.top() - h;
        break;
    case Below:
        x = alignedX();
        y = r.top() + r.height();
        break;
    case Left:
        x = r.left() - w;
        y = alignedY();
        break;
    case Right:
        x = r.left() + r.width();
        y = alignedY();
        break;
    // No side was allowed by the mask: the reference's own corner is kept.
    default:
        break;
    }
    // The lower bound is applied last, so a window too large for the desktop still shows its left
    // and top edges.
    x = qMax(qMin(x, d.right() - w), d.left());
    y = qMax(qMin(y, d.bottom() - h), d.top());
    MoveFrameTo(widget, x, y);
}

void PlaceToolWindowBeside(QWidget* widget, QWidget* reference, const QWidget* keepClear, bool fitContent)
{
    if (!widget || !QCoreApplication::instance())
        return;
    if (!reference) {
        CenterWidgetOnDesktop(widget);
        return;
    }
    const QRect d = DesktopAvailableRect();
    const QWidget* window = reference->window();
    const QRect r = window->frameGeometry();
    // A window not shown yet has no frame: the reference's stands in for it.
    const QMargins frame(window->geometry().left() - r.left(), window->geometry().top() - r.top(),
        r.right() - window->geometry().right(), r.bottom() - window->geometry().bottom());
    // The style must be applied before the size hints are read, since it can change them.
    widget->ensurePolished();
    QSize inner = widget->size();
    if (fitContent || !widget->testAttribute(Qt::WA_Resized)) {
        inner = widget->sizeHint().expandedTo(widget->minimumSizeHint());
        // A size set earlier is only ever enlarged here: 500 x 200 with a hint of 300 x 400
        // becomes 500 x 400.
        if (widget->testAttribute(Qt::WA_Resized))
            inner = inner.expandedTo(widget->size());
    }
    // The frame is taken off the available area, so that content and frame together fit on the
    // screen.
    inner = inner.boundedTo(
        QSize(d.width() - frame.left() - frame.right(), d.height() - frame.top() - frame.bottom()));
    widget->resize(inner);
    const QSize outer(
        inner.width() + frame.left() + frame.right(), inner.height() + frame.top() + frame.bottom());

    // A hidden or minimized window covers nothing; the empty rectangle is not valid and switches
    // off the tests against it.
    const QRect clear = keepClear && keepClear->isVisible() && !keepClear->isMinimized()
        ? keepClear->frameGeometry()
        : QRect();
    // Listed in order of preference. QRect's right and bottom are the last pixels inside, so the
    // added 1 makes the windows touch without overlapping.
    const QRect candidates[4] = {
        QRect(QPoint(r.right() + 1, r.top()), outer), // right
        QRect(QPoint(r.left() - outer.width(), r.top()), outer), // left
        QRect(QPoint(r.left(), r.bottom() + 1), outer), // below
        QRect(QPoint(r.left(), r.top() - outer.height()), outer), // above
    };
    const auto clampInto = [&d](QRect place) {
        // The added 1 lets a window end exactly on the last pixel of the area.
        place.moveLeft(qMax(qMin(place.left(), d.right() + 1 - place.width()), d.left()));
        place.moveTop(qMax(qMin(place.top(), d.bottom() + 1 - place.height()), d.top()));
        return place;
    };
    QRect chosen;
    for (const QRect& place : candidates) {
        if (d.contains(place) && !place.intersects(r) && !(clear.isValid() && place.intersects(clear))) {
            chosen = place;
            break;
        }
    }
    if (chosen.isNull()) {
        // No side has room: each side's place pushed onto the screen (and
        // below the window to keep clear where it then fits); the one that
        // covers the least of the reference wins, one clear of the other
        // window before any that is not.
        qint64 best = -1;
        for (const QRect& side : candidates) {
            QRect place = clampInto(side);
            if (clear.isValid() && place.intersects(clear)
                && clear.bottom() + 1 + place.height() <= d.bottom() + 1)
                place.moveTop(clear.bottom() + 1);
            const QRect covered = place.intersected(r);
            // Counted after the move above, which may have changed how much of the reference is
            // covered.
            qint64 cost = qint64(covered.width()) * covered.height();
            if (clear.isValid() && place.intersects(clear))
                cost += qint64(d.width()) * d.height();
            // A negative best means no place has been rated yet; on equal cost the earlier side
            // stays.
            if (best < 0 || cost < best) {
                best = cost;
                chosen = place;
            }
        }
    }
    chosen = clampInto(chosen);
    MoveFrameTo(widget, chosen.left(), chosen.top());
}
