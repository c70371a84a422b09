/*
 * Shows the molecules of a group as tiles in a scrolled area, while OpenGL views are lent to the
 * tiles that need one. A tile without a view keeps its view state and gets it back with the next
 * loan, so a few views can serve many tiles. SyncTilesWithGroup matches the tiles to the group,
 * the geometry methods place them, and UpdateVisibleTiles then hands the views round after
 * scrolling, moving or resizing. One tile is active and takes part in the synchronisation with
 * other windows. ForEachTile applies an operation to the tiles without a view through one hidden
 * utility view.
 */
#include "graphics/windows/glmgview.h"

#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/syncview.h"
#include "graphics/windows/tilingoptionsdialog.h"
#include "io/results/resultdata.h"
#include "main/groups/molgroup.h"
#include "main/window/windowplacement.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/modalanswer.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Layout sums may exceed an int with the spin boxes' range: they are done in
// 64 bits and clamped to what widget geometry accepts.
int ClampCoordinate(int64_t value)
{
    // Both signs are limited, so a sum of 20000000 comes back as 16777215 and -20000000 as
    // -16777215, and the conversion to int cannot overflow.
    constexpr int64_t limit = 16777215; // QWIDGETSIZE_MAX
    return int(std::max<int64_t>(-limit, std::min<int64_t>(limit, value)));
}

int CountOfGLViewsCreated = 0;

// Marks a view as free again. The object name is the marker: "0" is free and "1", set by
// SetGLView, is lent. UpdateVisibleTiles looks for the leading 0 when it needs a view, so a view
// given back without this call would not be lent again.
void TakeBack(CGLViewWidget* view)
{
    view->setObjectName(QStringLiteral("0"));
    view->hide();
}

} // namespace

// ---- TGLMGViewChild

TGLMGViewChild::TGLMGViewChild(TGLMGView* owner, QWidget* parent, int number, bool borders, bool captions,
                               bool titles, bool numbers)
    : QFrame(parent), m_Owner(owner), m_Number(number)
{
    // Closing a tile also deletes it, which is how CloseTile gets rid of one; a closed tile must
    // not be used any more.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    // The undimmed colour is kept because SetActiveLook derives both looks from it. Starting from
    // the current palette instead would darken the tile further with each call.
    m_Colour = palette().color(QPalette::Active, QPalette::Window);
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(5, 5, 5, 5);
    m_Layout->setSpacing(5);
    m_Caption = new QLabel(this);
    m_Caption->setAlignment(Qt::AlignCenter);
    m_Caption->setMinimumHeight(m_Caption->sizeHint().height());
    m_Layout->addWidget(m_Caption);
    m_Inner = new QFrame(this);
    m_Layout->addWidget(m_Inner, 1);
    m_Titles = titles;
    m_Numbers = numbers;
    // A tile made while borders or captions are off takes them at once, so
    // that all tiles of the view look alike.
    SetBorders(borders);
    SetCaptions(captions);
    UpdateCaption();
}

CMolecule* TGLMGViewChild::Molecule() const
{
    return m_Molecule.data();
}

void TGLMGViewChild::SetNumber(int number)
{
    m_Number = number;
    UpdateCaption();
}

// With number 3 and title "Water" this gives "3.  Water" for both options, "Water" for titles
// alone, "3." for numbers alone and an empty text for neither.
QString TGLMGViewChild::Caption() const
{
    const QString number = QString::number(m_Number);
    if (m_Titles && m_Numbers)
        return number + QStringLiteral(".  ") + m_Title;
    if (m_Titles)
        return m_Title;
    if (m_Numbers)
        return number + QLatin1Char('.');
    return QString();
}

void TGLMGViewChild::UpdateCaption()
{
    m_Caption->setText(Caption());
}

// A saved state belongs to one molecule, so another molecule makes it invalid and the next loan
// fits the view afresh. If a view is on loan now, it is switched and fitted at once and its new
// state saved. Without a molecule or a result record the title becomes empty.
void TGLMGViewChild::SetMolecule(CMolecule* molecule)
{
    if (m_Molecule != molecule)
        m_StateValid = false;
    m_Molecule = molecule;
    if (m_GLView && m_GLView->Molecule() != molecule) {
        m_GLView->SetMolecule(molecule);
        m_GLView->FitToWindow(true, false);
        SaveState();
    }
    CResultData* record = molecule ? molecule->ResultData() : nullptr;
    m_Title = record ? record->Title() : QString();
    UpdateCaption();
}

// The view is a sibling of the tile, not its child, so its place is given in the coordinates of
// their common parent: a tile at (200, 100) with its inner frame at (5, 30) puts the view at (205,
// 130). The layout is activated first because a pending change would leave the inner frame with
// its old geometry.
QRect TGLMGViewChild::GLViewRect() const
{
    if (layout())
        layout()->activate();
    return QRect(pos() + m_Inner->pos(), m_Inner->size());
}

void TGLMGViewChild::SaveState()
{
    if (!m_GLView)
        return;
    // The cast copies just the state part of the view into the tile, without the widget around it.
    m_State = static_cast<const CGLViewStateData&>(*m_GLView);
    m_StateValid = true;
}

// Lends a view to the tile, or takes the present one away when view is null. The tile does not own
// the view: it is marked free and hidden on return, and the caller decides what becomes of it.
// Passing the view the tile already has changes nothing.
void TGLMGViewChild::SetGLView(CGLViewWidget* view)
{
    if (view == m_GLView)
        return;
    if (m_GLView) {
        // Giving the view up is the last chance to keep its rotation and zoom, since the next tile
        // will overwrite them.
        if (!view)
            SaveState();
        TakeBack(m_GLView);
    }
    m_GLView = view;
    if (!view)
        return;
    // The geometry comes before the molecule and the state, so that restoring or fitting already
    // works at the size this tile gives the view.
    const QRect r = GLViewRect();
    view->move(r.topLeft());
    if (view->size() != r.size())
        view->resize(r.size());
    view->setObjectName(QStringLiteral("1"));
    if (view->Molecule() != m_Molecule)
        view->SetMolecule(m_Molecule);
    // A tile that had a view before continues where it was left. Otherwise the molecule is fitted
    // to the window and that first state saved, so later loans restore it.
    if (m_StateValid) {
        view->CopyViewState(m_State, true);
    } else {
        view->FitToWindow(true, false);
        SaveState();
    }
    // Without an active tile the index is -1 and Tile returns null, which never equals this tile,
    // so the view comes up inactive.
    view->SetActive(m_Owner->Tile(m_Owner->ActiveTileIndex()) == this);
    // The utility view is borrowed just to run an operation and must stay hidden, or it would
    // flash over each tile in turn.
    if (view != m_Owner->UtilityGLView()) {
        view->show();
        RaiseGLView();
    }
}

void TGLMGViewChild::RaiseGLView()
{
    if (!m_GLView || !parentWidget() || m_GLView->parentWidget() != parentWidget())
        return;
    // Right above this tile rather than above every tile: tiles moved over
    // one another then cover each other together with their views.
    const QObjectList& siblings = parentWidget()->children();
    // Qt keeps sibling widgets in stacking order, the lowest first. The first widget after the
    // tile is therefore the one directly above it: if that is the view, nothing is to be done,
    // otherwise the view goes just below it. Siblings that are not widgets are passed over.
    for (int i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        auto* above = qobject_cast<QWidget*>(siblings[i]);
        if (!above)
            continue;
        if (above != m_GLView)
            m_GLView->stackUnder(above);
        return;
    }
    // No widget lies above the tile, so the view can simply go to the top.
    m_GLView->raise();
}

// Brings the lent view back over the inner frame after the tile or its layout has changed. Size
// and position are set only when they differ, which avoids needless resizing of an OpenGL surface,
// and a hidden view is left where it is in the stack.
void TGLMGViewChild::FitGLView(bool updateGeometry)
{
    if (!m_GLView)
        return;
    if (updateGeometry && layout())
        layout()->activate();
    const QRect r = GLViewRect();
    if (m_GLView->size() != r.size())
        m_GLView->resize(r.size());
    if (m_GLView->pos() != r.topLeft())
        m_GLView->move(r.topLeft());
    if (m_GLView->isVisible())
        RaiseGLView();
}

// An inactive tile gets each channel at 0.8 of the stored colour, so 240 becomes 192. Active and
// Inactive are both set to keep the look the same when the window loses the focus.
void TGLMGViewChild::SetActiveLook(bool active)
{
    QPalette p = palette();
    QColor colour = m_Colour;
    if (!active)
        colour = QColor(int(colour.red() * 0.8), int(colour.green() * 0.8), int(colour.blue() * 0.8));
    p.setColor(QPalette::Active, QPalette::Window, colour);
    p.setColor(QPalette::Inactive, QPalette::Window, colour);
    setPalette(p);
    if (active) {
        // Raising the tile puts it above its own view as well, so the view has to follow.
        raise();
        if (m_GLView && m_GLView->isVisible())
            RaiseGLView();
    }
}

// The space of 5 or 0 pixels goes round the contents and between caption and inner frame. The
// inner frame changes size while the tile does not, so no resize event of the tile would move the
// view: it is fitted here.
void TGLMGViewChild::SetBorders(bool on)
{
    m_Borders = on;
    const int space = on ? 5 : 0;
    m_Layout->setContentsMargins(space, space, space, space);
    m_Layout->setSpacing(space);
    FitGLView();
}

void TGLMGViewChild::SetCaptions(bool on)
{
    m_Captions = on;
    m_Caption->setVisible(on);
    FitGLView();
}

void TGLMGViewChild::SetTitles(bool on)
{
    m_Titles = on;
    UpdateCaption();
}

void TGLMGViewChild::SetNumbers(bool on)
{
    m_Numbers = on;
    UpdateCaption();
}

// The view is not inside the tile and does not follow it by itself, so both this event and
// moveEvent carry it along. The owner then adapts the contents and the loans, unless it is placing
// tiles itself.
void TGLMGViewChild::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    FitGLView(false);
    m_Owner->TileGeometryChanged();
}

void TGLMGViewChild::moveEvent(QMoveEvent* event)
{
    QFrame::moveEvent(event);
    FitGLView(false);
    m_Owner->TileGeometryChanged();
}

// A press on the frame or caption of a tile with a view makes its molecule the current one of the
// graphic window, provided the window's group contains it and it is not current already. The left
// button also arms a drag, which mouseMoveEvent carries out if the tile is movable.
void TGLMGViewChild::mousePressEvent(QMouseEvent* event)
{
    if (m_GLView) {
        CGraphicView* window = m_GLView->GraphicView();
        CMolecule* molecule = m_GLView->Molecule();
        CMolGroup* group = window ? window->MolGroup() : nullptr;
        if (window && molecule && group && group->Contains(molecule) && window->Molecule() != molecule)
            window->SetMolNum(group->MoleculeNumber(molecule));
    }
    m_DragArmed = false;
    if (event->button() == Qt::LeftButton) {
        m_PressPos = event->globalPos();
        m_DragArmed = true;
    }
    QFrame::mousePressEvent(event);
}

void TGLMGViewChild::mouseReleaseEvent(QMouseEvent* event)
{
    m_DragArmed = false;
    QFrame::mouseReleaseEvent(event);
}

void TGLMGViewChild::mouseMoveEvent(QMouseEvent* event)
{
    if (m_DragArmed && m_Movable) {
        // Global positions are used because the tile moves under the pointer and local ones would
        // shift with it. The reference point advances with each step, so the offset is the way
        // since the last event, not since the press.
        const QPoint offset = event->globalPos() - m_PressPos;
        if (!offset.isNull()) {
            // Kept in the contents: a tile dragged past the top or left edge
            // could not be scrolled back to.
            move(std::max(0, x() + offset.x()), std::max(0, y() + offset.y()));
            m_PressPos = event->globalPos();
            // The tile in hand goes over the others.
            raise();
            RaiseGLView();
        }
    }
    QFrame::mouseMoveEvent(event);
}

// ---- TGLMGView

TGLMGView::TGLMGView(CChargeData* chargeData, CDisplayData* displayData, CViewVibData* vibData, QWidget* parent)
    : QScrollArea(parent), m_ChargeData(chargeData), m_DisplayData(displayData), m_VibData(vibData)
{
    setObjectName(QStringLiteral("tiled_view"));
    // The contents keep the size UpdateContentsSize gives them; a resizable widget would be
    // stretched to the viewport instead.
    setWidgetResizable(false);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("tiled_contents"));
    setWidget(contents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Scrolling brings other tiles into sight, and these need views from the ones that left it.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdateVisibleTiles(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdateVisibleTiles(); });
}

TGLMGView::~TGLMGView()
{
    if (m_Synchronized && GlobalSyncView() && ActiveGLView())
        GlobalSyncView()->RemoveView(ActiveGLView());
    CloseAllChildrenSlot();
}

TGLMGViewChild* TGLMGView::Tile(int index) const
{
    return index >= 0 && index < TileCount() ? m_Tiles[size_t(index)] : nullptr;
}

// Gives -1 when there is no active tile, which Tile turns into null, so the two can be chained
// without a check.
int TGLMGView::ActiveTileIndex() const
{
    const auto it = std::find(m_Tiles.begin(), m_Tiles.end(), m_Active);
    return it == m_Tiles.end() ? -1 : int(it - m_Tiles.begin());
}

CGLViewWidget* TGLMGView::NewGLView(const char* name)
{
    auto* view = new CGLViewWidget(m_DisplayData, m_ChargeData, m_VibData, widget(), name);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setMouseTracking(false);
    view->SetActive(false);
    return view;
}

// Made on first demand and kept out of the pool, so UpdateVisibleTiles never lends it to a visible
// tile.
void TGLMGView::CreateUtilityGLView()
{
    if (m_Utility)
        return;
    qDebug("TGLMGView::CreateUtilityGLView: Creating a utility CGLViewWidget for TGLMGView");
    m_Utility = NewGLView("0");
    m_Utility->hide();
}

CMolGroup* TGLMGView::MolGroup() const
{
    return m_Group.data();
}

void TGLMGView::SetMolGroup(CMolGroup* group)
{
    // The cell size is worked out only for a different group. The tiles are matched in either
    // case, as the same group may have gained or lost molecules since.
    if (group != m_Group) {
        m_Group = group;
        ComputeCellSize();
    }
    SyncTilesWithGroup();
}

// Closes a tile together with its view. Callers take the tile out of m_Tiles first, so that
// nothing reaches it through the list once it is closing.
void TGLMGView::CloseTile(TGLMGViewChild* tile)
{
    if (CGLViewWidget* view = tile->GLView()) {
        tile->SetGLView(nullptr);
        if (m_Synchronized && tile == m_Active && GlobalSyncView())
            GlobalSyncView()->RemoveView(view);
        // The view leaves the pool before it is deleted; otherwise UpdateVisibleTiles would read
        // the name of a deleted widget in its search.
        m_Pool.erase(std::remove(m_Pool.begin(), m_Pool.end(), view), m_Pool.end());
        view->hide();
        delete view;
    }
    if (tile == m_Active)
        m_Active = nullptr;
    tile->close();
}

// Makes tile i show molecule i of the group, numbered from 1. Existing tiles are reused in order,
// missing ones are added at the end and surplus ones closed from the end, so with 5 tiles and 3
// molecules the last two go. A null or empty group closes them all.
void TGLMGView::SyncTilesWithGroup()
{
    // Moving and resizing a tile reports back to TileGeometryChanged. While this flag is set those
    // reports are ignored, and the contents and loans are settled once rather than for each tile.
    const QScopedValueRollback<bool> placing(m_Placing, true);
    CMolGroup* group = m_Group.data();
    const int n = group ? group->MoleculeCount() : 0;
    if (n > 0) {
        const int t = TileCount();
        for (int i = 0; i < std::min(t, n); ++i) {
            m_Tiles[size_t(i)]->SetNumber(i + 1);
            m_Tiles[size_t(i)]->SetMolecule(group->MoleculeAt(i));
        }
        if (t < n) {
            int64_t x = int64_t(margin) + 1, y = int64_t(margin) + 1;
            // EffectiveColumns is 0 while there are no tiles, and the remainder below needs a
            // divisor of at least 1.
            const int columns = std::max(1, EffectiveColumns(false));
            for (int j = t; j < n; ++j) {
                auto* tile = new TGLMGViewChild(this, widget(), j + 1, borders, captions, titles, numbers);
                tile->SetResizable(resizableTiles);
                tile->SetMovable(movableTiles);
                tile->SetMolecule(group->MoleculeAt(j));
                tile->SetActiveLook(false);
                m_Tiles.push_back(tile);
                tile->move(ClampCoordinate(x), ClampCoordinate(y));
                tile->resize(m_CellWidth, m_CellHeight);
                tile->show();
                x += int64_t(m_CellWidth) + horizontalSpacing;
                if ((j + 1) % columns == 0) {
                    x = margin;
                    y += int64_t(verticalSpacing) + m_CellHeight;
                }
            }
            // Tiles already there may have been moved by hand and keep their places; the new ones
            // are laid out below them. With no earlier tiles the places given above stand.
            if (t > 0)
                LayoutTilesFrom(t);
            else
                UpdateContentsSize();
        } else {
            while (TileCount() > n) {
                TGLMGViewChild* tile = m_Tiles.back();
                m_Tiles.pop_back();
                CloseTile(tile);
            }
        }
    } else {
        CloseAllChildrenSlot();
    }
    if (m_Shown) {
        UpdateVisibleTiles();
        UpdateContentsSize();
    }
}

void TGLMGView::CloseAllChildrenSlot()
{
    // The list is emptied before the first tile closes, so anything that walks m_Tiles meanwhile
    // finds no half-closed tile.
    std::vector<TGLMGViewChild*> tiles;
    tiles.swap(m_Tiles);
    for (TGLMGViewChild* tile : tiles)
        CloseTile(tile);
    m_Active = nullptr;
}

void TGLMGView::ManuallyMovableChildrenSlot()
{
    movableTiles = !movableTiles;
    for (TGLMGViewChild* tile : m_Tiles)
        tile->SetMovable(movableTiles);
}

void TGLMGView::ManuallyResizableChildrenSlot()
{
    resizableTiles = !resizableTiles;
    for (TGLMGViewChild* tile : m_Tiles) {
        tile->SetResizable(resizableTiles);
        tile->FitGLView();
    }
}

// Activates the first tile that holds the molecule. If there is none, the active tile stays as it
// is.
void TGLMGView::SetMolecule(CMolecule* molecule, bool activeLook)
{
    for (int i = 0; i < TileCount(); ++i) {
        if (m_Tiles[size_t(i)]->Molecule() == molecule) {
            SetActiveTile(i, activeLook);
            m_Tiles[size_t(i)]->FitGLView();
            return;
        }
    }
}

CGLViewWidget* TGLMGView::ActiveGLView() const
{
    return m_Active ? m_Active->GLView() : nullptr;
}

CMolecule* TGLMGView::CurrentMolecule() const
{
    CGLViewWidget* view = ActiveGLView();
    return view ? view->Molecule() : nullptr;
}

bool TGLMGView::IsActive() const
{
    CGLViewWidget* view = ActiveGLView();
    return view && view->active;
}

void TGLMGView::SetActive(bool on)
{
    if (CGLViewWidget* view = ActiveGLView())
        view->SetActive(on);
}

// Null asks for the active view. A molecule whose tile has no view on loan gives null just like
// one without a tile, so callers must expect null for a molecule that is merely scrolled out of
// sight.
CGLViewWidget* TGLMGView::FindGLView(CMolecule* molecule) const
{
    if (!molecule)
        return ActiveGLView();
    for (TGLMGViewChild* tile : m_Tiles)
        if (tile->Molecule() == molecule)
            return tile->GLView();
    return nullptr;
}

void TGLMGView::RefreshMoleculeViews(CMolecule* molecule, bool rebuild)
{
    for (TGLMGViewChild* tile : m_Tiles)
        if (tile->GLView() && tile->GLView()->isVisible() && tile->GLView()->Molecule() == molecule)
            tile->GLView()->Refresh(rebuild);
}

void TGLMGView::SetReferenceMolecule(CMolecule* molecule)
{
    for (TGLMGViewChild* tile : m_Tiles)
        if (tile->GLView())
            tile->GLView()->SetReferenceMolecule(molecule);
}

// ---- Geometry

int TGLMGView::EffectiveRows() const
{
    // Finds the smallest number of rows that holds the tiles, up to visibleRows, so that a few
    // tiles get taller cells. With 3 rows and 3 columns visible, 5 tiles do not fit in one row but
    // do in two, which gives 2; 10 tiles give 3. Without tiles it is visibleRows.
    const int64_t count = TileCount();
    if (count > 0 && visibleRows > 1)
        for (int k = 1; k < visibleRows; ++k)
            if (count <= int64_t(k) * visibleColumns)
                return k;
    return visibleRows;
}

int TGLMGView::EffectiveColumns(bool forced) const
{
    const int count = TileCount();
    if (count <= visibleColumns)
        return count;
    if (forced || scrollVertically)
        return visibleColumns;
    // Scrolling sideways, the rows are fixed and the columns grow, rounded up. With 2 rows of 3
    // visible, 10 tiles give (10 + 1) / 2 = 5 columns.
    const int rows = std::max(1, EffectiveRows());
    return (count + rows - 1) / rows;
}

void TGLMGView::ComputeCellSize()
{
    const QSize hint = viewport()->sizeHint();
    const QRect desktop = DesktopAvailableRect();
    // The viewport has its real size only once shown. Before that its size hint is used, and the
    // desktop area if the hint is empty.
    int64_t w = m_Shown && viewport()->width() > 0 ? viewport()->width()
                : hint.width() > 0                 ? hint.width()
                                                   : desktop.width();
    int64_t h = m_Shown && viewport()->height() > 0 ? viewport()->height()
                : hint.height() > 0                 ? hint.height()
                                                    : desktop.height();
    const int64_t k = TileCount() > 0 ? std::min(visibleColumns, TileCount()) : visibleColumns;
    const int64_t r = std::max(1, EffectiveRows());
    // Margins on both sides and the gaps between cells are taken off before dividing. A width of
    // 620 with margin 5, spacing 10 and 3 columns gives (620 - 10 - 20) / 3 = 196. A viewport too
    // small for the gaps gives 0, not a negative size.
    m_CellWidth = ClampCoordinate(std::max<int64_t>(0, (w - 2 * int64_t(margin) - (k - 1) * horizontalSpacing) / std::max<int64_t>(1, k)));
    m_CellHeight = ClampCoordinate(std::max<int64_t>(0, (h - 2 * int64_t(margin) - (r - 1) * verticalSpacing) / r));
}

// Lays out the tiles from index on in rows, all in the current cell size. x0 counts for the first
// row alone; the later ones start at the margin.
void TGLMGView::PlaceTilesFrom(int index, int x0, int y0)
{
    int64_t x = x0, y = y0;
    const int columns = std::max(1, EffectiveColumns(false));
    for (int i = index; i < TileCount(); ++i) {
        TGLMGViewChild* tile = m_Tiles[size_t(i)];
        tile->move(ClampCoordinate(x), ClampCoordinate(y));
        tile->resize(m_CellWidth, m_CellHeight);
        x += int64_t(m_CellWidth) + horizontalSpacing;
        // Columns are counted from index, not from the first tile, so a partial layout starts with
        // a full row: from index 4 with 3 columns, the row ends after tile 6.
        if ((i - index + 1) % columns == 0) {
            x = margin;
            y += int64_t(verticalSpacing) + m_CellHeight;
        }
    }
}

// Lays out all tiles anew, dropping places and sizes set by hand. The order matters: the cell size
// is needed for placing, the places for the contents size, and the contents must have their size
// before the active tile can be scrolled to. Views are lent last, when it is settled what is in
// sight.
void TGLMGView::TileSlot()
{
    const QScopedValueRollback<bool> placing(m_Placing, true);
    m_Fitting = true;
    ComputeCellSize();
    PlaceTilesFrom(0, ClampCoordinate(int64_t(margin) + 1), ClampCoordinate(int64_t(margin) + 1));
    UpdateContentsSize();
    EnsureTileVisible(m_Active);
    m_Fitting = false;
    UpdateVisibleTiles();
}

void TGLMGView::LayoutTilesFrom(int index)
{
    const QScopedValueRollback<bool> placing(m_Placing, true);
    int64_t bottom = 0;
    // The lowest edge of the tiles that stay is sought over all of them, as a tile moved by hand
    // may reach below the last one. An edge at 300 and a margin of 5 start the new tiles at 306.
    for (int i = 0; i < std::min(index, TileCount()); ++i)
        bottom = std::max<int64_t>(bottom, int64_t(m_Tiles[size_t(i)]->y()) + m_Tiles[size_t(i)]->height());
    PlaceTilesFrom(index, ClampCoordinate(int64_t(margin) + 1), ClampCoordinate(bottom + margin + 1));
    UpdateContentsSize();
    UpdateVisibleTiles();
}

void TGLMGView::TileGeometryChanged()
{
    if (m_Placing)
        return;
    UpdateContentsSize();
    UpdateVisibleTiles();
}

// Fits the contents round the outermost tile edges plus one spacing, which also sets how far the
// area scrolls. Tiles reaching to x = 620 with a spacing of 10 give a width of 630.
void TGLMGView::UpdateContentsSize()
{
    int64_t right = 0, bottom = 0;
    for (TGLMGViewChild* tile : m_Tiles) {
        right = std::max<int64_t>(right, int64_t(tile->x()) + tile->width());
        bottom = std::max<int64_t>(bottom, int64_t(tile->y()) + tile->height());
    }
    widget()->resize(ClampCoordinate(right + horizontalSpacing), ClampCoordinate(bottom + verticalSpacing));
}

void TGLMGView::EnsureTileVisible(TGLMGViewChild* tile)
{
    if (!m_Shown || !tile)
        return;
    const int w = tile->width() / 2, h = tile->height() / 2;
    // Aiming at the centre with half the size plus the margin brings the whole tile into sight. A
    // tile from 200 to 300 with margin 5 asks for 55 pixels on either side of 250, that is 195 to
    // 305.
    ensureVisible(tile->x() + w, tile->y() + h, ClampCoordinate(int64_t(w) + margin),
                  ClampCoordinate(int64_t(h) + margin));
}

void TGLMGView::UpdateVisibleTiles()
{
    // Lending can resize the contents and so scroll: no nested pass.
    if (m_Updating)
        return;
    m_Updating = true;
    // The visible part is taken in the coordinates of the contents, the same as those of the
    // tiles. The corners are inclusive, hence the 1 less: a width of 300 covers 0 to 299.
    const QRect visible(widget()->mapFrom(viewport(), QPoint(0, 0)),
                        widget()->mapFrom(viewport(), QPoint(viewport()->width() - 1, viewport()->height() - 1)));
    // A tile needs a view when it is in sight, active, or has a view with dynamics running. The
    // last two keep theirs when scrolled away, so the active view stays reachable and a running
    // motion goes on.
    std::vector<bool> needs(m_Tiles.size());
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        TGLMGViewChild* tile = m_Tiles[i];
        needs[i] = tile->geometry().intersects(visible) || tile == m_Active
                   || (tile->GLView() && tile->GLView()->IsDynamicOn());
    }
    // All views no longer needed come back before any is lent. In a single pass a tile early in
    // the list would get a new view while a later one still held a spare.
    for (size_t i = 0; i < m_Tiles.size(); ++i)
        if (!needs[i] && m_Tiles[i]->GLView()) {
            CGLViewWidget* view = m_Tiles[i]->GLView();
            m_Tiles[i]->SetGLView(nullptr);
            TakeBack(view);
        }
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        if (!needs[i])
            continue;
        TGLMGViewChild* tile = m_Tiles[i];
        if (CGLViewWidget* view = tile->GLView()) {
            if (view->isHidden())
                view->show();
            tile->RaiseGLView();
            continue;
        }
        CGLViewWidget* free = nullptr;
        for (CGLViewWidget* view : m_Pool)
            if (view->objectName().startsWith(QLatin1Char('0'))) {
                free = view;
                break;
            }
        // The pool grows only when no view is free, so scrolling back and forth reuses the views
        // already made.
        if (!free) {
            free = NewGLView("0");
            m_Pool.push_back(free);
            qDebug("TGLMGView::UpdateVisibleTiles: Creating a new CGLViewWidget for TGLMGView, cnt = %d",
                   ++CountOfGLViewsCreated);
        }
        tile->SetGLView(free);
    }
    m_Updating = false;
}

// ---- The active tile

void TGLMGView::SetActiveTile(int index, bool activeLook)
{
    // Makes the tile at index active; an index out of range changes nothing. activeLook tells
    // whether its view becomes active too, while the tile gets the active frame colour in either
    // case.
    TGLMGViewChild* tile = Tile(index);
    if (!tile)
        return;
    CSyncView* sync = m_Synchronized ? GlobalSyncView() : nullptr;
    if (sync && ActiveGLView())
        sync->RemoveView(ActiveGLView());
    // Scrolling to the tile and lending it a view come first, while the old tile still counts as
    // active and so keeps its view, which can then be told that it is no longer active.
    EnsureTileVisible(tile);
    UpdateVisibleTiles();
    if (CGLViewWidget* old = ActiveGLView())
        old->SetActive(false);
    for (TGLMGViewChild* other : m_Tiles) {
        other->SetActiveLook(other == tile);
        if (other != tile && other->GLView()) {
            // Its next press only activates it; a drag in progress ends.
            other->GLView()->ignoreMouse = true;
            other->GLView()->dragging = false;
        }
    }
    m_Active = tile;
    EnsureTileVisible(tile);
    if (CGLViewWidget* view = tile->GLView()) {
        view->SetActive(activeLook);
        view->ignoreMouse = false;
    }
    // The former active tile has lost its claim to a view, so if it is out of sight the view
    // returns to the pool here.
    UpdateVisibleTiles();
    // Added last, when the new tile is sure to be the active one and to have its view.
    if (sync && ActiveGLView())
        sync->AddView(ActiveGLView());
}

void TGLMGView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Set before the calls below because scrolling to a tile and measuring the viewport both
    // depend on it.
    m_Shown = true;
    UpdateVisibleTiles();
    for (int i = 0; i < TileCount(); ++i) {
        if (m_Tiles[size_t(i)] == m_Active) {
            SetActiveTile(i, true);
            break;
        }
        m_Tiles[size_t(i)]->FitGLView();
    }
    // The full layout is made on the first show alone; repeating it would undo places set by hand
    // whenever the window comes back.
    if (!m_EverShown) {
        m_EverShown = true;
        TileSlot();
    }
}

void TGLMGView::hideEvent(QHideEvent* event)
{
    if (m_Dialog && m_Dialog->isVisible())
        m_Dialog->close();
    QScrollArea::hideEvent(event);
}

// With autoFit the tiles are laid out again for the new size. Otherwise they stay where they are
// and just the views are handed round, since a larger viewport may uncover more tiles.
void TGLMGView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (m_Shown && autoFit)
        TileSlot();
    else
        UpdateVisibleTiles();
}

// ---- Operations on every tile

template <typename Operation>
void TGLMGView::ForEachTile(Operation operation, CGLViewWidget* skipSource)
{
    // Runs the operation on the active view first and then on the other tiles, whether they have a
    // view or not. skipSource is left out because it has already handled the event being passed
    // on; null leaves none out.
    CGLViewWidget* active = ActiveGLView();
    if (active && active != skipSource)
        operation(active);
    bool anyWithout = false;
    for (TGLMGViewChild* tile : m_Tiles)
        anyWithout = anyWithout || !tile->GLView();
    if (anyWithout)
        CreateUtilityGLView();
    // A replayed event may end the group; the tiles are walked by index.
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        TGLMGViewChild* tile = m_Tiles[i];
        if (tile == m_Active)
            continue;
        if (CGLViewWidget* view = tile->GLView()) {
            if (view != skipSource)
                operation(view);
            continue;
        }
        // The loan loads the tile's molecule and state into the utility view, the operation
        // changes them there, and saving puts the result back into the tile. The tile shows it
        // when it next gets a view of its own.
        tile->SetGLView(m_Utility);
        operation(m_Utility);
        tile->SaveState();
        // Detached without saving again: the state was just taken.
        tile->SetGLView(nullptr);
        TakeBack(m_Utility);
    }
    if (m_Utility)
        m_Utility->hide();
}

void TGLMGView::RotateAll(const double* axis, double angle, bool aboutCentre)
{
    // Capturing by reference is enough here and in the methods below, as ForEachTile finishes
    // before they return.
    ForEachTile([&](CGLViewWidget* view) { view->Rotate(axis, angle, aboutCentre); }, nullptr);
}

void TGLMGView::TranslateZoomAll(const double* vector, bool windowUnits)
{
    ForEachTile([&](CGLViewWidget* view) { view->TranslateZoom(vector, windowUnits); }, nullptr);
}

void TGLMGView::CentreAll(bool horizontal, bool vertical, bool fit)
{
    ForEachTile([&](CGLViewWidget* view) { view->CentreMolecule(horizontal, vertical, fit); }, nullptr);
}

void TGLMGView::ViewAlongAll(const double* direction)
{
    ForEachTile([&](CGLViewWidget* view) { view->ViewAlong(direction); }, nullptr);
}

void TGLMGView::RelayEventToTiles(CGLViewWidget* source, QEvent* event)
{
    ForEachTile([&](CGLViewWidget* view) { view->RelayEvent(source, event); }, source);
}

// ---- Menus

QMenu* TGLMGView::CreateMenu(QToolButton* button)
{
    // Asking for a button's menu first makes the context menu, so both exist afterwards. The inner
    // call passes null and does not recurse again.
    if (button && !m_ContextMenu)
        m_ContextMenu = CreateMenu(nullptr);
    auto* menu = new QMenu(button ? static_cast<QWidget*>(button) : this);
    QAction* options = menu->addAction(QStringLiteral("Options..."), this, &TGLMGView::TilingOptionsSlot);
    options->setData(1);
    QAction* fit = menu->addAction(QStringLiteral("Fit"), this, &TGLMGView::TileSlot);
    fit->setData(2);
    QAction* sync = menu->addAction(QStringLiteral("Synchronize"), this, &TGLMGView::SynchronizeSlot);
    // The number identifies this entry: UpdateMenu finds it by 5, whatever its text or place, so
    // the two must be changed together.
    sync->setData(5);
    sync->setCheckable(true);
    sync->setChecked(m_Synchronized);
    connect(menu, &QMenu::aboutToShow, this, &TGLMGView::UpdateMenuSlot);
    return menu;
}

void TGLMGView::UpdateMenu(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* action : menu->actions())
        if (action->data().toInt() == 5)
            action->setChecked(m_Synchronized);
}

void TGLMGView::UpdateMenuSlot()
{
    // Works through the connection to aboutToShow, where the sender is the menu being opened.
    // Called directly there is no sender, and UpdateMenu ignores the null.
    UpdateMenu(qobject_cast<QMenu*>(sender()));
}

void TGLMGView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_ContextMenu)
        m_ContextMenu = CreateMenu(nullptr);
    m_ContextMenu->popup(event->globalPos());
}

void TGLMGView::SynchronizeSlot()
{
    // A menu click has already toggled its own item; the flag follows the
    // click, and both menus show it.
    m_Synchronized = !m_Synchronized;
    // The context menu is updated at once; a button's menu catches up when it is about to open.
    UpdateMenu(m_ContextMenu);
    CSyncView* sync = GlobalSyncView();
    if (sync && ActiveGLView()) {
        if (m_Synchronized)
            sync->AddView(ActiveGLView());
        else
            sync->RemoveView(ActiveGLView());
    }
}

void TGLMGView::BackgroundColorSlot()
{
    QColorDialog dialog(viewport()->palette().color(QPalette::Window), this);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    const QColor colour = dialog.currentColor();
    if (!colour.isValid())
        return;
    // The area, its viewport and the contents each hold a palette of their own, so the colour is
    // set on all three to leave no strip in the old one.
    for (QWidget* w : {static_cast<QWidget*>(this), viewport(), widget()}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
    }
}

// ---- Options

void TGLMGView::ShowChildrenBordersSlot()
{
    for (TGLMGViewChild* tile : m_Tiles)
        tile->SetBorders(borders);
    UpdateVisibleTiles();
}

void TGLMGView::ShowChildrenCaptionsSlot()
{
    for (TGLMGViewChild* tile : m_Tiles)
        tile->SetCaptions(captions);
    UpdateVisibleTiles();
}

void TGLMGView::ShowChildrenTitlesSlot()
{
    for (TGLMGViewChild* tile : m_Tiles)
        tile->SetTitles(titles);
}

void TGLMGView::ShowChildrenNumbersSlot()
{
    for (TGLMGViewChild* tile : m_Tiles)
        tile->SetNumbers(numbers);
}

void TGLMGView::TilingOptionsSlot()
{
    // Dialog and connection are made once, so Apply is not handled several times after repeated
    // opening. The options are loaded each time, which replaces edits that were not applied.
    if (!m_Dialog) {
        m_Dialog = new CTilingOptionsDialog(this);
        connect(m_Dialog, &CTilingOptionsDialog::ApplySignal, this, &TGLMGView::ApplyTilingOptionsSlot);
    }
    m_Dialog->SetOptions(CurrentTilingOptions());
    m_Dialog->show();
}

CTilingOptions TGLMGView::CurrentTilingOptions() const
{
    CTilingOptions o;
    o.margin = margin;
    o.horizontalSpacing = horizontalSpacing;
    o.verticalSpacing = verticalSpacing;
    o.visibleRows = visibleRows;
    o.visibleColumns = visibleColumns;
    o.scrollVertically = scrollVertically;
    o.scrollHorizontally = scrollHorizontally;
    o.autoFit = autoFit;
    o.borders = borders;
    o.captions = captions;
    o.titles = titles;
    o.numbers = numbers;
    return o;
}

void TGLMGView::ApplyTilingOptionsSlot()
{
    if (!m_Dialog)
        return;
    const CTilingOptions o = m_Dialog->GetOptions();
    margin = o.margin;
    horizontalSpacing = o.horizontalSpacing;
    verticalSpacing = o.verticalSpacing;
    // Rows and columns are held to at least 1, as the layout divides by them.
    visibleRows = std::max(1, o.visibleRows);
    visibleColumns = std::max(1, o.visibleColumns);
    scrollVertically = o.scrollVertically;
    scrollHorizontally = o.scrollHorizontally;
    autoFit = o.autoFit;
    // Compared before the members are overwritten, because the slots below take no arguments and
    // read the new values from the members.
    const bool bordersChanged = borders != o.borders, captionsChanged = captions != o.captions;
    const bool titlesChanged = titles != o.titles, numbersChanged = numbers != o.numbers;
    borders = o.borders;
    captions = o.captions;
    titles = o.titles;
    numbers = o.numbers;
    if (bordersChanged)
        ShowChildrenBordersSlot();
    if (captionsChanged)
        ShowChildrenCaptionsSlot();
    if (titlesChanged)
        ShowChildrenTitlesSlot();
    if (numbersChanged)
        ShowChildrenNumbersSlot();
    // The bar for the chosen direction is shown and the other hidden. This precedes TileSlot
    // because a bar takes room from the viewport that the cell size is worked out from.
    setHorizontalScrollBarPolicy(scrollVertically ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(scrollVertically ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    TileSlot();
}
