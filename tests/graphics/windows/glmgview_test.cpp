// The tiled multi-view: the grid a group gives with the default options and
// with horizontal scrolling, and the captions; GL views lent only to the
// tiles in sight and reused on scrolling; a turn of all tiles reaching the
// tiles without a view; tiles following the group; the options dialog with
// live changes and "Cancel"; and synchronised input in a view window.

#include "../viewsupport.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/plots/vibdialog.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/surface.h"
#include "graphics/windows/glmgview.h"
#include "graphics/windows/syncview.h"
#include "graphics/windows/tilingoptionsdialog.h"
#include "io/results/resultdata.h"
#include "main/actions/viewaction.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <set>

using testviews::ViewWindows;

namespace {

// Drives the tiled view through its slots and through mouse events, then reads the outcome from
// tiles, pool and dialogs. AtomGroup supplies the molecules except in the caption test, where
// TitledResult gives a result with a known title. ShownTiledView fixes the viewport size first, so
// that grid positions and the set of tiles in sight can be worked out by hand. The window tests
// compare a window's single view, its active tile and a further tile, to see which of them an
// action reaches. The sync view and the help dialog are global, so the tests that use them
// unregister or hide them at the end.
class TitledResult : public CResultData
{
public:
    explicit TitledResult(const QString& text) { title = text; }
};

// A group of small bent molecules, each a little different.
CMolGroup* AtomGroup(int molecules)
{
    CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
    for (int i = 0; i < molecules; ++i) {
        CMolecule* molecule = group->NewMolecule(false, true, nullptr);
        CAtomList atoms;
        atoms.AddAtom(new CAtom(8, 0.0, 0.0, 0.0), false, false);
        atoms.AddAtom(new CAtom(1, 0.96, 0.0, 0.0), false, false);
        // The index shifts this atom a little: y is 0.93 in the first molecule and 0.98 in the
        // sixth.
        atoms.AddAtom(new CAtom(1, -0.24, 0.93 + 0.01 * i, 0.0), false, false);
        molecule->AssignAtomList(&atoms, false);
        // Comes after the atoms are assigned, so that the molecule starts the test as unmodified.
        molecule->SetModified(false, false);
    }
    return group;
}

// A shown tiled view on its own whose viewport is w x h.
std::unique_ptr<TGLMGView> ShownTiledView(CMolGroup* group, int w, int h)
{
    auto view = std::make_unique<TGLMGView>(nullptr, nullptr, nullptr);
    view->resize(w, h);
    view->show();
    // EXPECT rather than ASSERT, because the fatal form can only be used in a function that
    // returns void.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Fix the viewport itself to the asked size (frame and bar around it).
    view->resize(w + (view->width() - view->viewport()->width()), h + (view->height() - view->viewport()->height()));
    // The resize has to be processed before the group is set, or the tiles would be laid out
    // against the old viewport.
    QTest::qWait(50);
    view->SetMolGroup(group);
    view->TileSlot();
    return view;
}

// Counts the pool's views that are marked as held by a tile; the mark is the object name "1". Each
// comparison adds 0 or 1.
int Lent(const TGLMGView& view)
{
    int lent = 0;
    for (CGLViewWidget* gl : view.Pool())
        lent += gl->objectName() == QLatin1String("1");
    return lent;
}

// The grid expected in a 400 x 310 viewport, counted from the distinct tile positions.
struct GridCase
{
    int molecules;
    bool horizontal;
    int columns;
    int rows;
};

// ViewWindows is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TiledGrid : public ViewWindows, public ::testing::WithParamInterface<GridCase>
{
};

} // namespace

// Two tiles are checked to the pixel. With W = 400 a cell is (400 - 15) / 2 = 192 wide, the odd
// pixel being dropped by the integer division, and the second tile starts at 11 + 192 = 203.
// Larger groups are checked by the number of columns and rows.
TEST_P(TiledGrid, DefaultsLayTheGroupOutInColumnsAndRows)
{
    const GridCase c = GetParam();
    auto view = ShownTiledView(AtomGroup(c.molecules), 400, 310);
    if (c.horizontal) {
        // Opens the options dialog, which the lines below read from and write to.
        view->TilingOptionsSlot();
        // Starting from the dialog's present values changes the scroll direction alone and leaves
        // margins, spacing and counts as they were.
        CTilingOptions options = view->OptionsDialog()->GetOptions();
        options.scrollVertically = false;
        options.scrollHorizontally = true;
        view->OptionsDialog()->SetOptions(options);
        view->ApplyTilingOptionsSlot();
    }
    // Sets keep each coordinate once, so their sizes are the numbers of columns and rows.
    std::set<int> xs, ys;
    for (int i = 0; i < view->TileCount(); ++i) {
        xs.insert(view->Tile(i)->x());
        ys.insert(view->Tile(i)->y());
    }
    // The first row starts one pixel right of the others: count columns by
    // the later rows when there are any.
    std::set<int> laterXs;
    // Tiles level with tile 0 form the first row and are left out. With a single row this leaves
    // the set empty, and the count falls back to xs.
    for (int i = 0; i < view->TileCount(); ++i)
        if (view->Tile(i)->y() != view->Tile(0)->y())
            laterXs.insert(view->Tile(i)->x());
    EXPECT_EQ(int(laterXs.empty() ? xs.size() : laterXs.size()), c.columns);
    EXPECT_EQ(int(ys.size()), c.rows);
    const int W = view->viewport()->width(), H = view->viewport()->height();
    if (c.molecules == 2) {
        EXPECT_EQ(view->CellWidth(), (W - 15) / 2);
        EXPECT_EQ(view->CellHeight(), H - 10);
        EXPECT_EQ(view->Tile(0)->pos(), QPoint(6, 6));
        EXPECT_EQ(view->Tile(1)->pos(), QPoint(11 + view->CellWidth(), 6));
    }
    if (c.molecules == 20 && !c.horizontal) {
        // With three columns, tile 3 opens the second row and so lacks the extra pixel of the
        // first row, where x is 6.
        EXPECT_EQ(view->Tile(3)->x(), 5);
    }
}

// Twenty tiles in three columns need seven rows, the last holding two. Horizontal scrolling swaps
// this to three rows and seven columns.
INSTANTIATE_TEST_SUITE_P(Cases, TiledGrid,
                         ::testing::Values(GridCase{2, false, 2, 1}, GridCase{20, false, 3, 7},
                                           GridCase{20, true, 7, 3}));

// The steps set a public flag and then call the slot that brings the existing tiles in line. The
// same tile pointer is read throughout, so its caption has to change in place. The separator goes
// with the part that is missing: "2.  Water" becomes "2." without the title and "Water" without
// the number.
TEST_F(ViewWindows, CaptionsShowNumberAndTitleAsChosen)
{
    CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
    group->NewMolecule(false, true, nullptr);
    group->NewMolecule(false, true, new TitledResult(QStringLiteral("Water")));
    TGLMGView view(nullptr, nullptr, nullptr);
    view.SetMolGroup(group);
    TGLMGViewChild* tile = view.Tile(1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->CaptionLabel()->text(), QStringLiteral("2.  Water"));
    view.titles = false;
    view.ShowChildrenTitlesSlot();
    EXPECT_EQ(tile->CaptionLabel()->text(), QStringLiteral("2."));
    view.numbers = false;
    view.ShowChildrenNumbersSlot();
    EXPECT_EQ(tile->CaptionLabel()->text(), QString());
    view.titles = true;
    view.ShowChildrenTitlesSlot();
    EXPECT_EQ(tile->CaptionLabel()->text(), QStringLiteral("Water"));
    // A tile made while captions and borders are off has neither from the
    // start.
    view.captions = false;
    view.borders = false;
    group->NewMolecule(false, true, nullptr);
    view.SyncTilesWithGroup();
    // isHidden is asked instead of isVisible, because this view is never shown and isVisible would
    // be false for the label in any case.
    EXPECT_TRUE(view.Tile(2)->CaptionLabel()->isHidden());
    EXPECT_EQ(view.Tile(2)->layout()->contentsMargins(), QMargins());
    EXPECT_EQ(view.Tile(2)->layout()->spacing(), 0);
}

// Nine views serve twenty tiles. At the top, rows 1 to 3 hold tiles 1 to 9. At the bottom, the
// last three rows hold tiles 13 to 20, which is eight, and the active tile 1 keeps its view
// although it is out of sight: again nine, so the pool does not grow.
TEST_F(ViewWindows, OnlyTilesInSightHoldGLViewsAndScrollingReusesThem)
{
    // H - 20 divisible by 3: exactly three rows fill the viewport.
    auto view = ShownTiledView(AtomGroup(20), 400, 320);
    view->SetActiveTile(0, true);
    // With a remainder, part of a fourth row could show and the counts of nine below would no
    // longer fit. For a height of 320 each row gets 300 / 3 = 100 pixels.
    ASSERT_EQ((view->viewport()->height() - 20) % 3, 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(view->Tile(i)->GLView() != nullptr, i < 9) << "tile " << i + 1;
    EXPECT_EQ(view->Pool().size(), 9u);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(view->Tile(i)->GLView() != nullptr, i == 0 || i >= 12) << "tile " << i + 1;
    EXPECT_EQ(view->Pool().size(), 9u);
    EXPECT_EQ(Lent(*view), 9);
}

// Tiles out of sight have no GL view to turn, so their saved state has to take the rotation. The
// last tile is the witness: its state must change while it has no view, and the view it gets on
// scrolling must start from that state.
TEST_F(ViewWindows, RotatingAllTurnsTheTilesWithoutAView)
{
    auto view = ShownTiledView(AtomGroup(20), 400, 320);
    view->SetActiveTile(0, true);
    std::vector<CGLViewStateData> before;
    for (int i = 0; i < 20; ++i) {
        view->Tile(i)->SetGLView(view->Tile(i)->GLView()); // no change
        before.push_back(view->Tile(i)->SavedState());
    }
    const double axis[3] = {0.0, 1.0, 0.0};
    view->RotateAll(axis, 90.0, true);
    EXPECT_NE(view->UtilityGLView(), nullptr);
    // The helper view must not show up among the tiles, so it has to stay hidden.
    EXPECT_TRUE(view->UtilityGLView()->isHidden());
    // Tile 20 has no view: its saved state turned; scrolled into view it
    // shows the turn.
    ASSERT_EQ(view->Tile(19)->GLView(), nullptr);
    EXPECT_NE(view->Tile(19)->SavedState(), before[19]);
    // Copied before the scroll, so that the comparison does not depend on what happens to the
    // saved state once the tile gets a view.
    const CGLViewStateData turned = view->Tile(19)->SavedState();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    ASSERT_NE(view->Tile(19)->GLView(), nullptr);
    // The matrix is stored by columns, as in OpenGL, so element 2 checked after the loop is the z
    // part of the turned x axis: -sin 90 = -1.
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(view->Tile(19)->GLView()->modelView[k], turned.modelView[k], 1e-9);
    // A quarter turn about y sends x to -z.
    EXPECT_NEAR(turned.modelView[2], -1.0, 1e-6);
}

// Covers two removals. When the active tile is the last one and its molecule goes, no tile is
// active any more. When an earlier molecule goes, the active index stays and the contents move up
// by one.
TEST_F(ViewWindows, TilesFollowMoleculesLeavingTheGroup)
{
    CMolGroup* group = AtomGroup(4);
    auto view = ShownTiledView(group, 400, 320);
    view->SetActiveTile(3, true);
    group->RemoveMolecule(group->MoleculeAt(3));
    // The group is changed directly, so the test itself asks the view to catch up.
    view->SyncTilesWithGroup();
    EXPECT_EQ(view->TileCount(), 3);
    EXPECT_EQ(view->ActiveTileIndex(), -1);

    view->SetActiveTile(1, true);
    // Taken before the removal, since this molecule then moves from index 2 to index 1.
    CMolecule* third = group->MoleculeAt(2);
    group->RemoveMolecule(group->MoleculeAt(0));
    view->SyncTilesWithGroup();
    ASSERT_EQ(view->TileCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(view->Tile(i)->Molecule(), group->MoleculeAt(i));
        EXPECT_EQ(view->Tile(i)->Number(), i + 1);
    }
    // The active tile stays active and now shows the molecule after the gap.
    EXPECT_EQ(view->ActiveTileIndex(), 1);
    EXPECT_EQ(view->Tile(1)->Molecule(), third);
    // The tile's GL view has to switch molecule as well, not just the tile.
    EXPECT_EQ(view->ActiveGLView()->Molecule(), third);
}

// Goes through the dialog's three ways out in order: OK makes two columns the accepted state,
// Cancel undoes later live changes back to it, and closing the window accepts what is set at that
// moment. The spin box pointers are used across all three openings, so the dialog has to be reused
// and not built anew.
TEST_F(ViewWindows, OptionsApplyLiveAndCancelReturnsToTheLastOk)
{
    auto view = ShownTiledView(AtomGroup(6), 400, 320);
    view->TilingOptionsSlot();
    CTilingOptionsDialog* dialog = view->OptionsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_GE(dialog->width(), 200);
    for (QWidget* w : dialog->MoreWidgets())
        EXPECT_TRUE(w->isHidden());
    QTest::mouseClick(dialog->MoreButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->MoreButton()->text(), QStringLiteral("Less..."));
    for (QWidget* w : dialog->MoreWidgets())
        EXPECT_FALSE(w->isHidden());

    // The boxes are told apart only by the order in which findChildren returns them: rows first,
    // then columns. Another spin box placed ahead of them in the dialog would break this.
    auto* rows = dialog->findChildren<QSpinBox*>().at(0);
    auto* columns = dialog->findChildren<QSpinBox*>().at(1);
    columns->setValue(2);
    EXPECT_EQ(view->visibleColumns, 2); // live
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    // Kept to show that Cancel also lays the tiles out again, and does not just put the numbers
    // back.
    const int okWidth = view->CellWidth();

    view->TilingOptionsSlot();
    columns->setValue(1);
    rows->setValue(6);
    EXPECT_EQ(view->visibleColumns, 1);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    EXPECT_EQ(view->visibleColumns, 2);
    // Six molecules in two columns make three rows; the 6 typed before Cancel must be gone.
    EXPECT_EQ(view->visibleRows, 3);
    EXPECT_EQ(view->CellWidth(), okWidth);

    // Closing the window keeps its values as the accepted ones.
    view->TilingOptionsSlot();
    columns->setValue(3);
    dialog->close();
    EXPECT_EQ(dialog->RememberedOptions().visibleColumns, 3);
    EXPECT_EQ(view->visibleColumns, 3);

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("help")), Qt::LeftButton);
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("viewwindow/multiview"));
    // The help dialog is shared, so it is hidden again and does not stay open for later tests.
    GlobalHelpDialog()->hide();
}

// Uses the largest 32-bit int for spacing and counts. Added in plain int, a margin and a spacing
// of this size would overflow, typically to -2, and tiles would land at negative positions.
// Positions and cell sizes therefore must not fall below 0.
TEST_F(ViewWindows, HugeOptionsDoNotOverflowTheLayout)
{
    auto view = ShownTiledView(AtomGroup(3), 400, 320);
    view->TilingOptionsSlot();
    CTilingOptions options;
    options.margin = options.horizontalSpacing = options.verticalSpacing = 2147483647;
    options.visibleRows = options.visibleColumns = 2147483647;
    view->OptionsDialog()->SetOptions(options);
    view->ApplyTilingOptionsSlot();
    for (int i = 0; i < view->TileCount(); ++i) {
        EXPECT_GE(view->Tile(i)->x(), 0);
        EXPECT_GE(view->Tile(i)->y(), 0);
    }
    EXPECT_GE(view->CellWidth(), 0);
    EXPECT_GE(view->CellHeight(), 0);
}

namespace {

// Compares the 16 matrix elements only, with a small tolerance for rounding; other parts of the
// state, such as the zoom, may differ.
bool SameModelView(const CGLViewStateData& a, const CGLViewStateData& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.modelView[i] - b.modelView[i]) > 1e-9)
            return false;
    return true;
}

} // namespace

// Follows an input through two links: between the tiles of one window, and between registered
// views of different windows. The active tile is the one registered for its window, so it takes
// input from outside without passing it on to its neighbours, and a drag inside the tiled view
// does not leave the window. The order matters, since each step starts from the state and
// registration the previous one left.
TEST_F(ViewWindows, SynchronisedTilesReachOnlyTheirOwnWindow)
{
    CSyncView* sync = GlobalAppWindow()->ViewAction()->SyncView();
    ASSERT_EQ(GlobalSyncView(), sync);
    CGraphicView* window = Open(AtomGroup(6));
    window->resize(700, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(window->MultiViewButton()->isEnabled());
    window->MultiViewButton()->click();
    ASSERT_TRUE(window->MultiView());
    EXPECT_FALSE(window->RunButton()->isEnabled());
    EXPECT_EQ(window->MultiViewButton()->popupMode(), QToolButton::MenuButtonPopup);
    TGLMGView* tiled = window->MultiViewWidget();
    ASSERT_NE(tiled, nullptr);
    QTest::qWait(50);
    // Switches on the linking of tiles and registers the active tile's view with the sync view, as
    // checked below.
    tiled->SynchronizeSlot();
    CGLViewWidget* active = tiled->ActiveGLView();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(sync->Contains(active));

    // The single view of another window, registered too.
    CGraphicView* other = Open(AtomGroup(1));
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
    sync->AddView(other->SingleGLView());

    CGLViewWidget* secondTile = tiled->Tile(1)->GLView();
    ASSERT_NE(secondTile, nullptr);
    ASSERT_EQ(tiled->ActiveGLView(), active);
    // The lambda returns by value, so this copies the state part of the widget. A reference would
    // follow the view, and a before-and-after comparison would always find them equal.
    auto state = [](CGLViewWidget* view) { return static_cast<const CGLViewStateData&>(*view); };
    auto drag = [](CGLViewWidget* view) {
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 20));
        // Built by hand so that the move carries the held left button; without it the view would
        // see a plain hover and not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(70, 45), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(70, 45));
    };
    CGLViewStateData otherBefore = state(other->SingleGLView());
    CGLViewStateData secondBefore = state(secondTile);
    drag(active);
    EXPECT_TRUE(SameModelView(state(other->SingleGLView()), otherBefore));
    EXPECT_FALSE(SameModelView(state(secondTile), secondBefore));

    // A drag in the other window reaches the active tile only.
    const CGLViewStateData activeBefore = state(active);
    // Taken again, because the first drag has already turned this tile.
    secondBefore = state(secondTile);
    drag(other->SingleGLView());
    EXPECT_FALSE(SameModelView(state(active), activeBefore));
    EXPECT_TRUE(SameModelView(state(secondTile), secondBefore));

    // A click on tile 5 moves the registration to its view.
    CGLViewWidget* fifth = tiled->Tile(4)->GLView();
    ASSERT_NE(fifth, nullptr);
    QTest::mouseClick(fifth, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(tiled->ActiveTileIndex(), 4);
    // Making a tile active also changes the molecule of the whole window.
    EXPECT_EQ(window->Molecule(), window->MolGroup()->MoleculeAt(4));
    EXPECT_FALSE(sync->Contains(active));
    EXPECT_TRUE(sync->Contains(fifth));

    // A group operation turns the tiles once, whether the window's single
    // view is registered as well or not.
    CGLViewWidget* first = tiled->Tile(0)->GLView();
    const CGLViewStateData tileBefore = state(first);
    const double axis[3] = {0.0, 0.0, 1.0};
    sync->Rotate(axis, 90.0, true);
    const CGLViewStateData once = state(first);
    EXPECT_FALSE(SameModelView(once, tileBefore));
    // Puts this one tile back to its start, so that the second rotation can be compared with the
    // first. If the extra registration turned it twice, it would end at 180 degrees instead of 90.
    first->CopyViewState(tileBefore, false);
    sync->AddView(window->SingleGLView());
    sync->Rotate(axis, 90.0, true);
    EXPECT_TRUE(SameModelView(state(first), once));

    window->MultiViewButton()->click();
    EXPECT_FALSE(window->MultiView());
    EXPECT_EQ(window->MultiViewButton()->menu(), nullptr);
    EXPECT_NE(window->MultiViewButton()->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_TRUE(window->RunButton()->isEnabled());
    EXPECT_TRUE(window->SingleGLView()->active);
    // The sync view outlives this test's windows, so what was registered here is taken out again.
    // The last call removes tile 5's view, the active one since the click.
    sync->RemoveView(window->SingleGLView());
    sync->RemoveView(other->SingleGLView());
    sync->RemoveView(tiled->ActiveGLView());
}

namespace {

struct ActiveTileCase
{
    // Becomes the last part of the test's name, for which GoogleTest wants letters and digits
    // only.
    const char* name;
    // Multi-view switched off again after it was on: the tiled view stays,
    // hidden, and its active tile keeps in step with the single view.
    bool shown;
};

class WindowReachesActiveTile : public ViewWindows, public ::testing::WithParamInterface<ActiveTileCase>
{
};

} // namespace

// Sends the same actions through the window with multi-view on and switched off again. Each time
// the single view and the active tile must both change and tile 2, which shows another molecule,
// must not.
TEST_P(WindowReachesActiveTile, SurfacesFitAndVibrationDisplacementsReachTheActiveTileOnly)
{
    CMolGroup* group = AtomGroup(3);
    CGraphicView* window = Open(group);
    window->resize(700, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->MultiViewButton()->click();
    QTest::qWait(50);
    // A second click leaves multi-view, but the tiled view has been built by then and can still be
    // asked for its tiles.
    if (!GetParam().shown)
        window->MultiViewButton()->click();
    ASSERT_EQ(window->MultiView(), GetParam().shown);
    TGLMGView* tiled = window->MultiViewWidget();
    ASSERT_NE(tiled, nullptr);
    CGLViewWidget* single = window->SingleGLView();
    CGLViewWidget* active = window->ActiveTileGLView();
    CGLViewWidget* other = tiled->Tile(1)->GLView();
    ASSERT_NE(active, nullptr);
    ASSERT_NE(other, nullptr);
    // The three views have to be different objects, or the checks below would compare a view with
    // itself.
    ASSERT_NE(active, single);
    ASSERT_EQ(active->Molecule(), window->Molecule());

    CMolecule* molecule = window->Molecule();
    auto* surface = new CSurface(molecule, QStringLiteral("surface"));
    auto* contour = new CContour(molecule, QStringLiteral("contour"));
    molecule->AddSurface(surface, false);
    molecule->AddContour(contour, false);
    // Adding to the molecule alone is not enough here: the window is told as well, and passes the
    // surface on to its views.
    window->AddSurface(surface);
    window->AddContour(contour);
    for (CGLViewWidget* view : {single, active}) {
        EXPECT_EQ(view->surfaces.size(), 1u);
        EXPECT_EQ(view->contours.size(), 1u);
    }
    EXPECT_TRUE(other->surfaces.empty());
    window->RemoveSurface(surface);
    window->RemoveContour(contour);
    for (CGLViewWidget* view : {single, active}) {
        EXPECT_FALSE(view->ShowsSurface(surface));
        EXPECT_FALSE(view->ShowsContour(contour));
    }

    // Starts the three views from the same zoom other than 1, so a view that FitToWindow reached
    // can be told from one it did not.
    active->zoom = single->zoom = other->zoom = 3.0;
    window->FitToWindow();
    EXPECT_EQ(single->zoom, 1.0);
    EXPECT_EQ(active->zoom, 1.0);
    EXPECT_EQ(other->zoom, 3.0);

    SetWindowManualDisplacement(window, true, 0.25);
    for (CGLViewWidget* view : {single, active}) {
        EXPECT_TRUE(view->manualDraw);
        EXPECT_EQ(view->manualValue, 0.25);
    }
    EXPECT_FALSE(other->manualDraw);
    // Manual displacement is switched off before the dynamic drawing is tested, so that the two do
    // not mix.
    SetWindowManualDisplacement(window, false, 0.0);
    EXPECT_FALSE(active->manualDraw);

    SetWindowDynamicDrawing(window, true, 5, 3);
    EXPECT_TRUE(single->IsDynamicOn());
    EXPECT_TRUE(active->IsDynamicOn());
    EXPECT_FALSE(other->IsDynamicOn());
    // Off also stops an active tile that no longer shows the window's
    // molecule (out of multi-view the tiles do not follow the molecule).
    if (!GetParam().shown) {
        window->SetMolNum(2);
        // The window now shows another molecule while its active tile is the same view as before,
        // still drawing. Stopping by molecule alone would miss it.
        ASSERT_EQ(window->ActiveTileGLView(), active);
    }
    SetWindowDynamicDrawing(window, false, 5, 3);
    EXPECT_FALSE(single->IsDynamicOn());
    EXPECT_FALSE(active->IsDynamicOn());
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowReachesActiveTile,
                         ::testing::Values(ActiveTileCase{"MultiView", true}, ActiveTileCase{"SingleAgain", false}),
                         [](const ::testing::TestParamInfo<ActiveTileCase>& info) { return info.param.name; });

namespace {

struct TileDragCase
{
    // Names the case in the test's name, so it has letters only.
    const char* name;
    bool movable;
    QPoint offset;
    // Where the tile ends, from its start; the contents' edge when clamped.
    QPoint expected;
    // False when the drag takes the tile out of the viewport, where it must give its GL view back.
    bool keepsView;
};

class TileDrag : public ViewWindows, public ::testing::WithParamInterface<TileDragCase>
{
};

// Takes a global position and works out the local one at each call, because the tile moves between
// events and a local point would move with it. As Qt has it, a move names no button of its own,
// and buttons holds what is still pressed after the event, so a release passes none.
void SendTileMouse(QWidget* tile, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
{
    const QPointF local = tile->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(tile, &event);
}

} // namespace

// Drags tile 2 by its frame in two steps and checks where the tile ends, where its GL view lies
// and what is on top. A tile that is not movable must ignore the same events.
TEST_P(TileDrag, AMovableTileFollowsADragOnItsFrameWithItsView)
{
    const TileDragCase c = GetParam();
    auto view = ShownTiledView(AtomGroup(6), 400, 320);
    view->SetActiveTile(0, true);
    // The slot is a toggle: one call switches moving on for the tiles.
    if (c.movable)
        view->ManuallyMovableChildrenSlot();
    TGLMGViewChild* tile = view->Tile(1);
    const QPoint start = tile->pos();
    // On the frame, outside the caption and the GL view.
    const QPoint press = tile->mapToGlobal(QPoint(2, 2));
    SendTileMouse(tile, QEvent::MouseButtonPress, press, Qt::LeftButton);
    // A stop halfway shows that steps do not add up wrongly: for an offset of (30, 20) the tile
    // goes to (15, 10) and must end at (30, 20), not at (45, 30).
    SendTileMouse(tile, QEvent::MouseMove, press + c.offset / 2, Qt::LeftButton);
    SendTileMouse(tile, QEvent::MouseMove, press + c.offset, Qt::LeftButton);
    SendTileMouse(tile, QEvent::MouseButtonRelease, press + c.offset, Qt::NoButton);
    // A negative expected x is a marker, not an offset: the drag by -500 went past the top left,
    // and the tile must stop at the contents' corner (0, 0).
    const QPoint expected = c.expected.x() < 0 ? QPoint(0, 0) : start + c.expected;
    EXPECT_EQ(tile->pos(), expected);
    EXPECT_EQ(tile->GLView() != nullptr, c.keepsView);
    if (tile->GLView()) {
        // The view's rectangle is in the contents' coordinates, so it has to be moved along with
        // the tile.
        EXPECT_EQ(tile->GLView()->geometry(), tile->GLViewRect());
        // Moved over a neighbour, the tile covers it together with its view,
        // also once the views are lent again (as on a scroll).
        view->UpdateVisibleTiles();
        // Four corners are probed, since a neighbour lying on top might cover just one side of the
        // view.
        const QRect inner = tile->GLViewRect();
        for (const QPoint& corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
            EXPECT_EQ(view->Contents()->childAt(corner), tile->GLView()) << corner.x() << "," << corner.y();
    }
    // The contents still hold the tile, so it can be scrolled to.
    EXPECT_GE(view->Contents()->height(), tile->y() + tile->height());
}

// The viewport is about 320 pixels high, so a tile dragged 2000 down is out of sight and loses its
// view, while the contents grow to keep it within reach.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileDrag,
    ::testing::Values(TileDragCase{"Fixed", false, QPoint(30, 20), QPoint(0, 0), true},
                      TileDragCase{"Movable", true, QPoint(30, 20), QPoint(30, 20), true},
                      TileDragCase{"PastTheTopLeft", true, QPoint(-500, -500), QPoint(-1, -1), true},
                      TileDragCase{"OutOfSight", true, QPoint(0, 2000), QPoint(0, 2000), false}),
    [](const ::testing::TestParamInfo<TileDragCase>& info) { return info.param.name; });

// Both options are switched on before the fifth molecule is added, so a tile made later has to
// take them over as well.
TEST_F(ViewWindows, TileOptionsReachEveryTileAndAResizedTileKeepsItsView)
{
    CMolGroup* group = AtomGroup(4);
    auto view = ShownTiledView(group, 400, 320);
    view->ManuallyMovableChildrenSlot();
    view->ManuallyResizableChildrenSlot();
    group->NewMolecule(false, true, nullptr);
    view->SyncTilesWithGroup();
    ASSERT_EQ(view->TileCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(view->Tile(i)->Movable()) << "tile " << i + 1;
        EXPECT_TRUE(view->Tile(i)->Resizable()) << "tile " << i + 1;
    }
    // The second call toggles moving off again, and this must reach the late tile too.
    view->ManuallyMovableChildrenSlot();
    EXPECT_FALSE(view->Tile(4)->Movable());

    // Grown past the bottom of the contents: the view follows the inner
    // frame and the contents grow to hold the tile.
    TGLMGViewChild* tile = view->Tile(1);
    ASSERT_NE(tile->GLView(), nullptr);
    const QSize before = tile->size();
    // The arguments are added to the size, they are not the new size. Growing by 400 makes the
    // tile taller than the 320 pixel viewport.
    tile->ChangeSizeSlot(40, 400);
    EXPECT_EQ(tile->size(), before + QSize(40, 400));
    EXPECT_EQ(tile->GLView()->geometry(), tile->GLViewRect());
    EXPECT_GE(view->Contents()->height(), tile->y() + tile->height());
}

// Runs the colour dialog twice without a user. The inspector picks a colour before the prepared
// answer is given, so the cancelled run has a different colour at hand that must not be applied.
TEST_F(ViewWindows, TheBackgroundColourIsAskedThroughTheAnswerHook)
{
    auto view = ShownTiledView(AtomGroup(2), 400, 320);
    const QColor before = view->viewport()->palette().color(QPalette::Window);
    {
        // The inner block ends this set of answers before the second one is installed.
        testsupport::ScopedModalAnswers cancelled({QDialog::Rejected});
        cancelled.SetInspector([](QDialog& dialog) {
            if (auto* colours = qobject_cast<QColorDialog*>(&dialog))
                colours->setCurrentColor(QColor(200, 10, 10));
        });
        view->BackgroundColorSlot();
        // Without this, an unchanged background would prove nothing, because the dialog might
        // never have opened.
        ASSERT_EQ(cancelled.Asked().size(), 1u);
    }
    EXPECT_EQ(view->viewport()->palette().color(QPalette::Window), before);
    testsupport::ScopedModalAnswers chosen({QDialog::Accepted});
    chosen.SetInspector([&](QDialog& dialog) {
        auto* colours = qobject_cast<QColorDialog*>(&dialog);
        ASSERT_NE(colours, nullptr);
        // The dialog has to open on the present background colour.
        EXPECT_EQ(colours->currentColor(), before);
        colours->setCurrentColor(QColor(10, 20, 200));
    });
    view->BackgroundColorSlot();
    EXPECT_EQ(view->viewport()->palette().color(QPalette::Window), QColor(10, 20, 200));
    EXPECT_EQ(view->palette().color(QPalette::Window), QColor(10, 20, 200));
}
