// Editing with the mouse on the energy-level diagram: dragging electrons and
// pairs between levels, toggling electrons with a right click or Control-
// click, clicking levels into the active space and choosing the level whose
// surface is shown. Each edit changes a level and its list together, so the
// arrows shown always match the occupations.

#include "dialogs/orbitals/moview.h"

#include "dialogs/orbitals/mocanvasitems.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/moitem.h"
#include "dialogs/orbitals/molist.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>

namespace {

// On restricted data a lone electron is stored as UpElectron, so this is also true for any singly
// occupied level there.
bool HoldsUp(int state)
{
    return state == CMOItem::UpElectron || state == CMOItem::ElectronPair;
}

bool HoldsDown(int state)
{
    return state == CMOItem::DownElectron || state == CMOItem::ElectronPair;
}

// The electron that leaves a level holding one or a pair: a pair keeps its
// up electron.
int AfterOneLeaves(int state)
{
    return state == CMOItem::ElectronPair ? CMOItem::UpElectron : CMOItem::NoElectron;
}

} // namespace

// Returns the shown level under a scene point, or null. With withMark the surface mark beside the
// level counts as part of it, which presses and releases need; hovering asks for the level's own
// rectangle only.
CMOItem* CMOView::ItemAt(const QPoint& point, bool withMark) const
{
    CMOItem* found = nullptr;
    for (const ItemVector* items : {&m_alphaItems, &m_betaItems}) {
        for (const auto& item : *items) {
            if (item && item->IsShown() && (withMark ? item->ItemRectWithMark() : item->ItemRect()).contains(point)) {
                found = item.get();
                // Leaves only the inner loop: the beta column is still searched, and a hit there
                // replaces one found in the alpha column.
                break;
            }
        }
    }
    return found;
}

// The index is shared by a column's items and its CMOList, so the result can be passed straight to
// the list. It is -1 for an item in neither column, and beta is then left unwritten. An empty
// entry would match a null item, so callers rule out null first.
int CMOView::PositionOf(const CMOItem* item, bool* beta) const
{
    for (const ItemVector* items : {&m_alphaItems, &m_betaItems}) {
        for (size_t p = 0; p < items->size(); ++p) {
            if ((*items)[p].get() == item) {
                if (beta)
                    *beta = items == &m_betaItems;
                return int(p);
            }
        }
    }
    return -1;
}

// The pointer is compared but not dereferenced, so the question may be asked of an item that a
// rebuild has already dropped.
bool CMOView::IsLevel(const CMOItem* item) const
{
    return item && PositionOf(item, nullptr) >= 0;
}

// Judges by the left edge of the level's rectangle, both ends of the column's extent included. The
// item must not be null.
bool CMOView::InAlphaColumn(const CMOItem* item) const
{
    const int x = item->ItemRect().x();
    return x >= m_alphaExtents.left && x <= m_alphaExtents.right;
}

// Without a beta list this is false whatever the geometry, so beta extents left from earlier data
// cannot match.
bool CMOView::InBetaColumn(const CMOItem* item) const
{
    const int x = item->ItemRect().x();
    return m_MOData && m_MOData->BetaList() && x >= m_betaExtents.left && x <= m_betaExtents.right;
}

// Decides from the part pressed and the electrons there what the press may drag, and sets at most
// one of the four drag flags. mouseMoveEvent moves the arrows by these flags and DropElectrons
// reads them on release. Needs a non-null m_pressedItem. A part whose state test fails falls
// through to the next: pressing the left part of an empty level starts no electron drag.
void CMOView::StartDrag(const QPoint& point)
{
    CMOItem* level = m_pressedItem;
    const int state = level->ElectronState();
    const QRect box = level->BoxRect();
    QRect patch;
    if (level->LeftPartRect().contains(point) && HoldsUp(state)) {
        m_dragAlpha = true;
        const QRect part = level->LeftPartRect();
        patch = QRect(part.x() + 1, part.y() + 1, box.width() / 2, part.height() - 2);
    } else if (level->RightPartRect().contains(point) && HoldsDown(state)) {
        m_dragBeta = true;
        const QRect part = level->RightPartRect();
        patch = QRect(box.x() + box.width() / 2, part.y() + 1, box.width() / 2, part.height() - 2);
    } else if (level->MiddlePartRect().contains(point) && state == CMOItem::ElectronPair) {
        m_dragPair = true;
        patch = QRect(box.x() + 1, box.y() + 1, box.width() - 2, box.height() - 2);
    } else if (level->MarkRect().contains(point) && level->MarkState() == 0) {
        // Only a mark in state 0 can be picked up: state 1 is already the chosen surface, and
        // ShowHoverFrame treats -1 as having no usable mark.
        m_dragMark = true;
        patch = level->MarkRect();
    } else {
        // With no flag set the patch stays hidden, and DropElectrons will find nothing to move.
        return;
    }
    m_dragPatch->setRect(patch);
    m_dragPatch->show();
}

// Records where and on what the press landed, for the move and release handlers to work from.
// Buttons other than the left stop after that, since their edit happens wholly on release in
// ToggleElectrons.
void CMOView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = mapToScene(event->pos()).toPoint();
    // A second button pressed while another is still held takes over the
    // press: the first one's look, patch and drag would otherwise stay on a
    // level no release is left to restore.
    if (event->buttons() & ~event->button())
        EndPressFeedback();
    m_pressPosition = point;
    m_pressedItem = ItemAt(point, true);
    // The look to go back to is the one before this press, wherever on the
    // level it landed.
    if (m_pressedItem)
        m_wasSelected = m_pressedItem->IsSelected();
    if (event->button() != Qt::LeftButton)
        return;
    // Read on release to tell a quick click, which selects, from a slow press.
    m_pressTimer.start();
    // The starting point for the first offset in mouseMoveEvent; without it the arrows would jump
    // by the distance from the previous drag.
    m_lastMovePosition = point;
    if (CMOItem* level = m_pressedItem) {
        StartDrag(point);
        // Lights the level up for the time of the press only, and must follow StartDrag, which
        // sets m_dragMark. EndPressFeedback puts the old look back and ItemClickedSlot makes the
        // lasting change.
        if (level->ItemRect().contains(point) && !level->BoxRect().contains(point) && !m_dragMark)
            level->SetSelected(true);
    }
    m_canvas->update();
}

// Each click of a double click edits as a single click would; without a
// press here the release would finish the first press over again.
void CMOView::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

// Frames the part a click would act on. The side parts are framed whatever they hold, because a
// click can fill an empty one, while the middle is framed only for an empty level or a pair, the
// two states ToggleElectrons changes from there. It never hides the frame, so the caller must do
// that first.
void CMOView::ShowHoverFrame(CMOItem* level, const QPoint& point)
{
    const QRect box = level->BoxRect();
    const QRect left = level->LeftPartRect();
    const QRect right = level->RightPartRect();
    const int state = level->ElectronState();
    QRect frame;
    if (left.contains(point))
        frame = QRect(left.x() + 1, left.y() + 1, box.width() / 2, left.height() - 2);
    else if (right.contains(point))
        frame = QRect(box.x() + box.width() / 2 + 1, right.y() + 1, box.width() / 2, right.height() - 2);
    else if (level->MiddlePartRect().contains(point) &&
             (state == CMOItem::NoElectron || state == CMOItem::ElectronPair))
        frame = QRect(box.x() + 1, box.y() + 1, box.width() - 2, box.height() - 2);
    else if (level->MarkRect().contains(point) && level->MarkState() != -1)
        frame = level->MarkRect();
    else
        return;
    m_hoverFrame->setRect(frame);
    m_hoverFrame->show();
}

void CMOView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = mapToScene(event->pos()).toPoint();
    CMOItem* under = ItemAt(point, false);
    if (event->buttons() & Qt::LeftButton) {
        // While the left button is down the band shows which level a drop would land on.
        if (under) {
            const QRect rect = under->ItemRect();
            m_hoverBand->setRect(rect.x() - 1, rect.y() - 1, rect.width() + 4, rect.height() + 4);
            m_hoverBand->show();
        } else {
            m_hoverBand->hide();
        }
        if (m_pressedItem) {
            // Arrows move by the step since the last event, not by the distance from the press: a
            // drag from x 100 over 103 to 110 shifts them by 3 and then by 7. The last position
            // must therefore be updated on every move.
            const QPoint offset = point - m_lastMovePosition;
            if (m_dragAlpha)
                m_pressedItem->MoveArrowsBy(offset.x(), offset.y(), CMOItem::UpArrow);
            if (m_dragBeta)
                m_pressedItem->MoveArrowsBy(offset.x(), offset.y(), CMOItem::DownArrow);
            if (m_dragPair)
                m_pressedItem->MoveArrowsBy(offset.x(), offset.y(), CMOItem::BothArrows);
        }
        m_lastMovePosition = point;
    }
    // Hidden before each test, as ShowHoverFrame returns without touching it when the pointer is
    // over no part.
    m_hoverFrame->hide();
    if (event->buttons() == Qt::NoButton && under)
        ShowHoverFrame(under, point);
    m_canvas->update();
}

// Moves the dragged electrons from the pressed level to the one under the release, and returns
// whether anything changed. Each accepted move updates both items and their lists with as many
// additions as removals, so the total is kept. It reads the drag flags and must run before
// EndPressFeedback clears them.
bool CMOView::DropElectrons()
{
    CMOList* alpha = m_MOData ? m_MOData->AlphaList() : nullptr;
    CMOList* beta = m_MOData ? m_MOData->BetaList() : nullptr;
    CMOItem* from = m_pressedItem;
    CMOItem* to = m_releaseItem;
    // A release on the same level is no drop, which leaves the press free to count as a click.
    if (!alpha || !from || !to || from == to)
        return false;
    const int fromPosition = PositionOf(from, nullptr);
    const int toPosition = PositionOf(to, nullptr);
    const int fromState = from->ElectronState();
    const int toState = to->ElectronState();
    const bool fromAlpha = InAlphaColumn(from);
    const bool toAlpha = InAlphaColumn(to);
    const bool fromBeta = InBetaColumn(from);
    const bool toBeta = InBetaColumn(to);

    if (fromAlpha && toAlpha) {
        // With a beta list an alpha level holds one electron at most, so only an empty target is
        // accepted. On restricted data a half-filled target becomes a pair: dragging one electron
        // off a pair onto a single one turns 2 and 1 into 1 and 2.
        if (m_dragAlpha && (toState == CMOItem::NoElectron || (toState == CMOItem::UpElectron && !beta))) {
            to->SetElectrons(toState == CMOItem::NoElectron ? CMOItem::UpElectron : CMOItem::ElectronPair);
            from->SetElectrons(AfterOneLeaves(fromState));
            alpha->AddElectron(toPosition);
            alpha->RemoveElectron(fromPosition);
            return true;
        }
        // On restricted data the down arrow is the second electron of a pair.
        if (m_dragBeta && !beta && (toState == CMOItem::NoElectron || toState == CMOItem::UpElectron)) {
            to->SetElectrons(toState == CMOItem::NoElectron ? CMOItem::UpElectron : CMOItem::ElectronPair);
            from->SetElectrons(CMOItem::UpElectron);
            alpha->AddElectron(toPosition);
            alpha->RemoveElectron(fromPosition);
            return true;
        }
        // A pair needs an empty target, and the lists count single electrons, hence the doubled
        // calls below.
        if (m_dragPair && toState == CMOItem::NoElectron) {
            to->SetElectrons(fromState);
            from->SetElectrons(CMOItem::NoElectron);
            alpha->AddElectron(toPosition);
            alpha->AddElectron(toPosition);
            alpha->RemoveElectron(fromPosition);
            alpha->RemoveElectron(fromPosition);
            return true;
        }
    }
    // From here on the data is unrestricted and the target empty; what remains are moves within
    // beta and moves that change the spin.
    if (!beta || toState != CMOItem::NoElectron)
        return false;
    // No count is checked: a move within beta keeps both totals, and one into alpha only adds to
    // alpha's lead.
    if (m_dragBeta && fromBeta && fromState == CMOItem::DownElectron && (toBeta || toAlpha)) {
        // Into the alpha column the electron changes its spin.
        to->SetElectrons(toBeta ? CMOItem::DownElectron : CMOItem::UpElectron);
        from->SetElectrons(CMOItem::NoElectron);
        (toBeta ? beta : alpha)->AddElectron(toPosition);
        beta->RemoveElectron(fromPosition);
        return true;
    }
    // An alpha electron turns beta only while alpha keeps at least as many.
    if (m_dragAlpha && fromAlpha && toBeta && fromState == CMOItem::UpElectron &&
        alpha->OccupiedCount() - 1 >= beta->OccupiedCount() + 1) {
        // With 5 alpha and 3 beta levels occupied the flip gives 4 and 4 and is allowed; with 5
        // and 4 it would give 4 and 5 and is refused.
        to->SetElectrons(CMOItem::DownElectron);
        from->SetElectrons(CMOItem::NoElectron);
        beta->AddElectron(toPosition);
        alpha->RemoveElectron(fromPosition);
        return true;
    }
    return false;
}

// Clears every set mark in both columns, then marks the pressed level, so one surface is chosen at
// a time. Returns the number of marks changed, for which the release handler emits one signal
// each: 2 when the mark moves from another level, 1 when none was set.
int CMOView::MoveSurfaceMark()
{
    int changes = 0;
    const std::pair<ItemVector*, CMOList*> columns[] = {{&m_alphaItems, m_MOData->AlphaList()},
                                                        {&m_betaItems, m_MOData->BetaList()}};
    CMOList* pressedList = nullptr;
    for (const auto& column : columns) {
        if (!column.second)
            continue;
        for (size_t p = 0; p < column.first->size(); ++p) {
            CMOItem* level = (*column.first)[p].get();
            if (level == m_pressedItem)
                pressedList = column.second;
            if (level && level->MarkState() == 1) {
                level->SetMark(0);
                column.second->SetSurfaceMark(int(p), 0);
                ++changes;
            }
        }
    }
    // Stays null when the pressed item was not met in a column that has a list; then no new mark
    // is set.
    if (pressedList) {
        m_pressedItem->SetMark(1);
        pressedList->SetSurfaceMark(PositionOf(m_pressedItem, nullptr), 1);
        ++changes;
    }
    return changes;
}

// Adds or removes electrons at the pressed level by the part clicked. The total may change here,
// unlike in DropElectrons.
void CMOView::ToggleElectrons(const QPoint& release)
{
    CMOItem* level = m_pressedItem;
    CMOList* alpha = m_MOData ? m_MOData->AlphaList() : nullptr;
    CMOList* beta = m_MOData ? m_MOData->BetaList() : nullptr;
    if (!level || !alpha)
        return;
    // Press and release must fall in the same part, so sliding off before letting go cancels the
    // edit.
    const auto clean = [this, &release](const QRect& part) {
        return part.contains(m_pressPosition) && part.contains(release);
    };
    const int position = PositionOf(level, nullptr);
    const int state = level->ElectronState();
    const bool side = clean(level->LeftPartRect()) || clean(level->RightPartRect());
    // With separate lists both halves of a level act alike, and alpha may not fall below beta. At
    // 4 alpha and 4 beta neither removing an alpha nor adding a beta electron passes; at 5 and 4
    // either does. Adding alpha or removing beta needs no test, as it widens the lead.
    if (beta) {
        if (InAlphaColumn(level) && side) {
            if (state == CMOItem::NoElectron) {
                level->SetElectrons(CMOItem::UpElectron);
                alpha->AddElectron(position);
            } else if (state == CMOItem::UpElectron && alpha->OccupiedCount() - 1 >= beta->OccupiedCount()) {
                level->SetElectrons(CMOItem::NoElectron);
                alpha->RemoveElectron(position);
            }
        } else if (InBetaColumn(level) && side) {
            if (state == CMOItem::DownElectron) {
                level->SetElectrons(CMOItem::NoElectron);
                beta->RemoveElectron(position);
            } else if (state == CMOItem::NoElectron && alpha->OccupiedCount() >= beta->OccupiedCount() + 1) {
                level->SetElectrons(CMOItem::DownElectron);
                beta->AddElectron(position);
            }
        }
    } else {
        // The new state and the electrons it adds (negative: removes), for
        // the part clicked and the state before.
        int next = state;
        // The left part empties a single level and turns an empty one or a pair into a single; the
        // right part makes a single into a pair and anything else into a single.
        if (clean(level->LeftPartRect()))
            next = state == CMOItem::UpElectron ? CMOItem::NoElectron : CMOItem::UpElectron;
        else if (clean(level->RightPartRect()))
            next = state == CMOItem::UpElectron ? CMOItem::ElectronPair : CMOItem::UpElectron;
        else if (clean(level->MiddlePartRect()))
            next = state == CMOItem::NoElectron ? CMOItem::ElectronPair
                   : state == CMOItem::ElectronPair ? CMOItem::NoElectron
                                                    : state;
        const auto electrons = [](int s) { return s == CMOItem::ElectronPair ? 2 : s == CMOItem::NoElectron ? 0 : 1; };
        // The lists take one electron per call, so the difference is counted down to zero: a pair
        // clicked empty gives -2 and two removals.
        for (int change = electrons(next) - electrons(state); change != 0; change += change > 0 ? -1 : 1) {
            if (change > 0)
                alpha->AddElectron(position);
            else
                alpha->RemoveElectron(position);
        }
        level->SetElectrons(next);
    }
}

// Takes back all temporary looks of a press: bands, shifted arrows, highlight and drag flags.
// Edits that depend on the flags must be made before it.
void CMOView::EndPressFeedback()
{
    m_hoverBand->hide();
    m_dragPatch->hide();
    m_hoverFrame->hide();
    if (m_pressedItem) {
        m_pressedItem->PlaceArrows();
        m_pressedItem->SetSelected(m_wasSelected);
    }
    m_dragAlpha = m_dragBeta = m_dragPair = m_dragMark = false;
}

void CMOView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = mapToScene(event->pos()).toPoint();
    // The keypad bit is set aside so that it cannot spoil the exact comparisons below. A left
    // release with any other modifier, such as Shift, edits nothing and only ends the feedback.
    const Qt::KeyboardModifiers keys = event->modifiers() & ~Qt::KeypadModifier;
    const bool left = event->button() == Qt::LeftButton;
    bool occupationsChanged = false;
    int markChanges = 0;
    CMOItem* clicked = nullptr;
    if (left && keys == Qt::NoModifier) {
        m_releaseItem = ItemAt(point, true);
        occupationsChanged = DropElectrons();
        if (CMOItem* level = m_pressedItem) {
            if (level->MarkRect().contains(point) && level->MarkState() == 0 && m_dragMark)
                markChanges = MoveSurfaceMark();
            // Half the double-click interval is the limit: at 400 ms, a press held up to 200 ms
            // counts as a click.
            const bool quick = m_pressTimer.isValid() &&
                               m_pressTimer.elapsed() <= QApplication::doubleClickInterval() / 2;
            // A press in the box edits electrons, never the selection.
            if (level->ItemRect().contains(point) && !level->BoxRect().contains(m_pressPosition) && !m_dragMark &&
                quick)
                clicked = level;
        }
        EndPressFeedback();
    } else if (event->button() == Qt::RightButton || (left && keys == Qt::ControlModifier)) {
        ToggleElectrons(point);
        // ToggleElectrons reports nothing back, so any press that hit a level counts as a change.
        occupationsChanged = m_pressedItem != nullptr && m_MOData;
        EndPressFeedback();
    } else if (left) {
        EndPressFeedback();
    }
    // The window hears of the edits only once the levels are settled: what
    // it does in return may lay the diagram out again.
    if (occupationsChanged)
        m_MOData->EmitOccChanged(false);
    for (int i = 0; i < markChanges && m_MOData; ++i)
        m_MOData->EmitSurfModeChanged();
    if (clicked)
        emit ItemClicked(clicked);
    RebuildWhenStale();
    m_canvas->update();
}

// Flips the selection of a clicked level in the item and its list alike. An item no longer in
// either column gets position -1 and is ignored.
void CMOView::ItemClickedSlot(CMOItem* item)
{
    bool beta = false;
    const int position = item ? PositionOf(item, &beta) : -1;
    CMOList* list = !m_MOData ? nullptr : beta ? m_MOData->BetaList() : m_MOData->AlphaList();
    if (position < 0 || !list)
        return;
    // Based on the look before the press, which the press highlight may have covered.
    const bool selected = !m_wasSelected;
    item->SetSelected(selected);
    list->SetSelected(position, selected);
    m_MOData->EmitSelectedChanged(false);
    RebuildWhenStale();
    m_canvas->update();
}

// Rebuilds only when the items no longer mirror the lists, so it is cheap to call after every
// signal that might have changed the data.
void CMOView::RebuildWhenStale()
{
    const auto stale = [](const ItemVector& items, const CMOList* list) {
        if (!list)
            return !items.empty();
        // Must come before the loop, which indexes the items by the list's count.
        if (int(items.size()) != list->Count())
            return true;
        for (int p = 0; p < list->Count(); ++p) {
            // Numbers shown start at 1 and file indices at 0, so file index 4 must show as 5. This
            // catches a reordering that leaves the count unchanged.
            if (!items[size_t(p)] || items[size_t(p)]->Number() != list->FileIndex(p) + 1)
                return true;
        }
        return false;
    };
    const CMOList* alpha = m_MOData ? m_MOData->AlphaList() : nullptr;
    const CMOList* beta = m_MOData ? m_MOData->BetaList() : nullptr;
    if (stale(m_alphaItems, alpha) || stale(m_betaItems, beta))
        Rebuild();
}
