/*
 * Positions the graphic windows on the desktop and steps through, minimizes, restores, hides or
 * shows them. Placing, tiling and cascading hold m_Arranging true while they run, take their free
 * rectangle from ViewArea and report the result through NoteArrangedGeometry. The group list
 * handed in acts as a filter through Listed, while m_Views supplies the order in which windows are
 * laid out and stepped through. Several loops walk a copy of m_Views, so the walk does not depend
 * on the list staying unchanged during the window calls.
 */
#include "graphics/windows/viewctrl.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/windows/graphicview.h"
#include "main/groups/molgroup.h"
#include "main/window/appwindow.h"
#include "main/window/windowplacement.h"

#include <cmath>

namespace {

// Sets the arranging flag for one operation.
class ArrangingScope
{
public:
    explicit ArrangingScope(bool& flag) : m_Flag(flag), m_Old(flag) { m_Flag = true; }
    // Puts back the earlier value instead of false, so an operation nested in another one does not
    // end the outer one's flag.
    ~ArrangingScope() { m_Flag = m_Old; }
    ArrangingScope(const ArrangingScope&) = delete;
    ArrangingScope& operator=(const ArrangingScope&) = delete;

private:
    bool& m_Flag;
    bool m_Old;
};

// Gives the window's frame the size and top-left corner.
void SetFrame(CGraphicView* view, int x, int y, int width, int height)
{
    // A widget's resize() sets the size without the frame, while its move() places the frame's
    // corner. The border is therefore measured and taken off the size only: a 400 wide target with
    // 8 pixels of border gives a 392 wide widget. The lower bound of 1 keeps a cell smaller than
    // the border from giving a zero or negative size.
    const QRect frame = view->frameGeometry();
    const int borderWidth = frame.width() - view->width();
    const int borderHeight = frame.height() - view->height();
    view->resize(std::max(1, width - borderWidth), std::max(1, height - borderHeight));
    view->move(x, y);
    // Must follow both the resize and the move, so that the finished geometry is the one noted.
    view->NoteArrangedGeometry();
}

// The first pixel past the frame's right or bottom edge.
int FrameRight(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    return frame.x() + frame.width();
}

} // namespace

// Returns the desktop rectangle, cut down by the application window when that lies near the top or
// bottom. The window counts only while it is visible and not minimized.
QRect CViewCtrl::ViewArea() const
{
    const QRect desktop = DesktopAvailableRect();
    const int x1 = desktop.left(), y1 = desktop.top(), x2 = desktop.right(), y2 = desktop.bottom();
    const int w = x2 - x1 + 1;
    const int h = y2 - y1 + 1;
    int left = x1, right = x2, top = y1, bottom = y2;
    // The builder palette narrows the area from the side it sits on once it
    // exists (w is kept for it).
    (void)w;
    if (AppWindow* window = ExistingAppWindow()) {
        if (window->isVisible() && !window->isMinimized()) {
            const QRect frame = window->frameGeometry();
            const int frameBottom = frame.y() + frame.height();
            // A window ending in the top third gives up the space above its lower edge; one
            // starting in the bottom third gives up the space below its upper edge. With a desktop
            // from 0 to 899, a frame ending at 120 moves the top to 120, and a frame starting at
            // 700 moves the bottom to 700. A window in between changes nothing.
            if (frameBottom < y1 + h / 3)
                top = frameBottom;
            else if (frame.top() > y1 + 2 * h / 3)
                bottom = frame.top();
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Sizes the view from the preferences and looks for a spot where its corner does not nearly cover
// another window's corner. CreateView calls this before the view is shown but after it is in
// m_Views, which is why the search has to leave the view itself out.
void CViewCtrl::PlaceNewView(CGraphicView* view)
{
    if (!view)
        return;
    ArrangingScope arranging(m_Arranging);
    const QRect area = ViewArea();
    const QRect desktop = DesktopAvailableRect();
    const int x1 = desktop.left(), y1 = desktop.top(), x2 = desktop.right(), y2 = desktop.bottom();
    const CPrefRecord& preferences = GlobalPrefData()->record;
    // A negative preference asks for a third of the desktop: on one 1920 pixels wide, 640.
    const int width = preferences.m_ViewWidth < 0 ? (x2 - x1 + 1) / 3 : preferences.m_ViewWidth;
    const int height = preferences.m_ViewHeight < 0 ? (y2 - y1 + 1) / 3 : preferences.m_ViewHeight;
    const int defaultX = preferences.m_ViewX < 0 ? x1 + x2 / 2 - width / 2 : preferences.m_ViewX;
    const int defaultY = preferences.m_ViewY < 0 ? y1 + y2 / 2 - height / 2 : preferences.m_ViewY;
    view->resize(std::max(1, width), std::max(1, height));

    auto isOther = [view](const CGraphicView* other) {
        return other != view && other->isVisible() && !other->isMinimized();
    };
    bool othersShown = false;
    for (const CGraphicView* other : m_Views)
        othersShown = othersShown || isOther(other);
    int x = defaultX, y = defaultY;
    if (othersShown) {
        // Step down and right past windows already there, column by column.
        const int step = TitleBarHeight(view);
        const QRect frame = view->frameGeometry();
        const int frameWidth = std::max(1, frame.width());
        const int frameHeight = std::max(1, frame.height());
        // Starts one frame width left of the area, so the first change of column lands exactly on
        // its left edge.
        int column = area.left() - frameWidth;
        for (;;) {
            // Past the bottom, the search goes on at the default height in the next column. This
            // test comes before the one for the right edge, because the new column may itself be
            // too far right.
            if (y + frameHeight > area.bottom()) {
                column += frameWidth;
                x = column;
                y = defaultY;
            }
            // No column is left, so the default position is used even if a window is already
            // there. This also ends the search.
            if (x + frameWidth > area.right()) {
                x = defaultX;
                y = defaultY;
                break;
            }
            bool taken = false;
            for (const CGraphicView* other : m_Views) {
                // A spot is taken only when both corner distances are below one title bar. With a
                // step of 30 and a window at 640,300, that spot is refused and 670,330 is
                // accepted, since a distance of 30 is no longer below the step.
                if (isOther(other) && std::abs(other->frameGeometry().x() - x) < step
                    && std::abs(other->frameGeometry().y() - y) < step) {
                    taken = true;
                    break;
                }
            }
            if (!taken)
                break;
            x += step;
            y += step;
        }
    }
    view->move(x, y);
    view->NoteArrangedGeometry();
}

// Puts the listed, visible windows into a grid, row by row from the top left, in m_Views order.
void CViewCtrl::Tile(const GroupList* groups)
{
    const int n = VisibleViewCount(groups);
    if (n < 1)
        return;
    ArrangingScope arranging(m_Arranging);
    const QRect area = ViewArea();
    const int width = area.right() - area.left();
    const int height = area.bottom() - area.top();
    // Finds the smallest square grid that holds n windows, then drops one row if the rest still
    // suffices. Five windows need 3 columns, and 3 * 2 = 6 holds them, so there are 2 rows; seven
    // need all 3 rows.
    int columns = 1;
    while (columns * columns < n)
        ++columns;
    const int rows = columns * (columns - 1) >= n ? columns - 1 : columns;
    const int cellWidth = width / columns;
    const int cellHeight = height / rows;
    int x = area.left(), y = area.top(), placed = 0;
    const QList<CGraphicView*> views = m_Views;
    for (CGraphicView* view : views) {
        if (!Listed(view, groups) || view->isMinimized() || !view->isVisible())
            continue;
        // Leaves the maximized state first, so SetFrame measures and sizes a normal window.
        if (view->isMaximized())
            view->showNormal();
        SetFrame(view, x, y, cellWidth, cellHeight);
        view->RaiseWindow(false);
        x += cellWidth;
        // The count covers placed windows only, so skipped ones leave no holes in the grid.
        if (++placed % columns == 0) {
            x = area.left();
            y += cellHeight;
        }
    }
}

// Stacks the windows in diagonal steps of one title bar, in as many columns as needed, each column
// starting again at the top.
void CViewCtrl::Cascade(const GroupList* groups)
{
    const int n = VisibleViewCount(groups);
    if (n < 1 || m_Views.isEmpty())
        return;
    ArrangingScope arranging(m_Arranging);
    const QRect area = ViewArea();
    const int width = area.right() - area.left();
    const int height = area.bottom() - area.top();
    const int step = TitleBarHeight(m_Views.first());
    int windowHeight = (3 * height) / 5;
    // The number of windows that fit before the lowest one would leave the area. With a height of
    // 1000 and a step of 25, windows are 600 high and 400 / 25 + 1 = 17 fit, the last one ending
    // at 1000.
    const int perColumn = (height - windowHeight) / step + 1;
    const int columns = (n + perColumn - 1) / perColumn;
    // The width leaves room for the sideways steps. In the same example 20 windows need 2 columns,
    // and a width of 1800 gives 900 - 25 * 16 = 500 each; 5 windows in one column get 1800 - 25 *
    // 4 = 1700.
    int windowWidth = columns > 1 ? int(double(width) / columns - double(step) * (perColumn - 1))
                                  : width - step * (n - 1);
    if (n == 1) {
        windowWidth = width;
        windowHeight = height;
    }
    int x = area.left(), y = area.top(), placed = 0;
    bool overflowed = false;
    const QList<CGraphicView*> views = m_Views;
    for (CGraphicView* view : views) {
        if (!Listed(view, groups) || view->isMinimized() || !view->isVisible())
            continue;
        if (view->isMaximized())
            view->showNormal();
        SetFrame(view, x, y, windowWidth, windowHeight);
        view->RaiseWindow(false);
        ++placed;
        if (overflowed)
            continue;
        const int titleBar = TitleBarHeight(view);
        // Checks the frame as it really came out, since a minimum size can keep a window wider
        // than asked. Up to half a title bar past the right edge is tolerated.
        if (FrameRight(view) > area.right() + titleBar / 2) {
            // From here on every window stays in the corner.
            overflowed = true;
            x = area.left();
            y = area.top();
            SetFrame(view, x, y, windowWidth, windowHeight);
            continue;
        }
        x += titleBar;
        y += titleBar;
        // The column is full, so the next one starts flush with the right edge of its last window,
        // replacing the step just added.
        if (placed % perColumn == 0) {
            x = FrameRight(view);
            y = area.top();
        }
    }
}

// Activates the next listed view in m_Views order and wraps from the end to FirstView. Without a
// listed active view it starts at LastView; PreviousView mirrors both rules.
void CViewCtrl::NextView(const GroupList* groups)
{
    CGraphicView* target = nullptr;
    if (m_ActiveView && Listed(m_ActiveView, groups)) {
        if (m_ActiveView == m_Views.last() || m_ActiveView == LastView(groups)) {
            target = FirstView(groups);
        } else {
            for (int i = m_Views.indexOf(m_ActiveView) + 1; i < m_Views.size() && !target; ++i) {
                if (Listed(m_Views.at(i), groups))
                    target = m_Views.at(i);
            }
        }
    } else {
        target = LastView(groups);
    }
    if (target)
        SetActiveView(target, false, false);
}

void CViewCtrl::PreviousView(const GroupList* groups)
{
    CGraphicView* target = nullptr;
    if (m_ActiveView && Listed(m_ActiveView, groups)) {
        if (m_ActiveView == m_Views.first() || m_ActiveView == FirstView(groups)) {
            target = LastView(groups);
        } else {
            for (int i = m_Views.indexOf(m_ActiveView) - 1; i >= 0 && !target; --i) {
                if (Listed(m_Views.at(i), groups))
                    target = m_Views.at(i);
            }
        }
    } else {
        target = FirstView(groups);
    }
    if (target)
        SetActiveView(target, false, false);
}

void CViewCtrl::MinimizeAll(const GroupList* groups)
{
    const QList<CGraphicView*> views = m_Views;
    for (CGraphicView* view : views) {
        if (Listed(view, groups) && !view->isMinimized())
            view->showMinimized();
    }
}

// Restores in one pass and raises in a second, so windows that needed no restoring are raised in
// the same list order as the others.
void CViewCtrl::RestoreAll(const GroupList* groups)
{
    const QList<CGraphicView*> views = m_Views;
    for (CGraphicView* view : views) {
        if (Listed(view, groups) && (view->isMinimized() || view->isMaximized())) {
            view->hide();
            view->showNormal();
        }
    }
    for (CGraphicView* view : views) {
        if (Listed(view, groups))
            view->RaiseWindow(true);
    }
}

void CViewCtrl::HideGroupViews(CMolGroup* group)
{
    if (!group)
        return;
    bool activeHidden = false;
    for (CGraphicView* view : m_Views) {
        if (view->MolGroup() == group && view->isVisible()) {
            view->hide();
            activeHidden = activeHidden || view == m_ActiveView;
        }
    }
    // Waits until the whole group is hidden; inside the loop, the replacement could be a view of
    // this group that is about to be hidden too.
    if (activeHidden)
        ActivateLastVisibleView();
    group->SetVisible(false);
}

void CViewCtrl::ShowGroupViews(CMolGroup* group)
{
    if (!group)
        return;
    const QList<CGraphicView*> views = m_Views;
    for (CGraphicView* view : views) {
        if (view->MolGroup() == group && view->isHidden()) {
            // Runs for each hidden view in list order, so the last one shown is also the last one
            // made active.
            SetActiveView(view, false, false);
            view->show();
        }
    }
    group->SetVisible(true);
}
