// The tiled multi-view: the grid a group gives with the default options and
// with horizontal scrolling, and the captions; GL views lent only to the
// tiles in sight and reused on scrolling; a turn of all tiles reaching the
// tiles without a view; tiles following the group; the options dialog with
// live changes and "Cancel"; and synchronised input in a view window.

#include "../viewsupport.h"

#include "dialogs/common/helpdialog.h"
#include "graphics/windows/glmgview.h"
#include "graphics/windows/syncview.h"
#include "graphics/windows/tilingoptionsdialog.h"
#include "io/results/resultdata.h"
#include "main/actions/viewaction.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

#include <QComboBox>
#include <QLabel>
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
        atoms.AddAtom(new CAtom(1, -0.24, 0.93 + 0.01 * i, 0.0), false, false);
        molecule->AssignAtomList(&atoms, false);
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
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Fix the viewport itself to the asked size (frame and bar around it).
    view->resize(w + (view->width() - view->viewport()->width()), h + (view->height() - view->viewport()->height()));
    QTest::qWait(50);
    view->SetMolGroup(group);
    view->TileSlot();
    return view;
}

int Lent(const TGLMGView& view)
{
    int lent = 0;
    for (CGLViewWidget* gl : view.Pool())
        lent += gl->objectName() == QLatin1String("1");
    return lent;
}

struct GridCase
{
    int molecules;
    bool horizontal;
    int columns;
    int rows;
};

class TiledGrid : public ViewWindows, public ::testing::WithParamInterface<GridCase>
{
};

} // namespace

TEST_P(TiledGrid, DefaultsLayTheGroupOutInColumnsAndRows)
{
    const GridCase c = GetParam();
    auto view = ShownTiledView(AtomGroup(c.molecules), 400, 310);
    if (c.horizontal) {
        view->TilingOptionsSlot();
        CTilingOptions options = view->OptionsDialog()->GetOptions();
        options.scrollVertically = false;
        options.scrollHorizontally = true;
        view->OptionsDialog()->SetOptions(options);
        view->ApplyTilingOptionsSlot();
    }
    std::set<int> xs, ys;
    for (int i = 0; i < view->TileCount(); ++i) {
        xs.insert(view->Tile(i)->x());
        ys.insert(view->Tile(i)->y());
    }
    // The first row starts one pixel right of the others: count columns by
    // the later rows when there are any.
    std::set<int> laterXs;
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
        EXPECT_EQ(view->Tile(3)->x(), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TiledGrid,
                         ::testing::Values(GridCase{2, false, 2, 1}, GridCase{20, false, 3, 7},
                                           GridCase{20, true, 7, 3}));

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
    // A tile made while captions are off has none from the start.
    view.captions = false;
    group->NewMolecule(false, true, nullptr);
    view.SyncTilesWithGroup();
    EXPECT_TRUE(view.Tile(2)->CaptionLabel()->isHidden());
}

TEST_F(ViewWindows, OnlyTilesInSightHoldGLViewsAndScrollingReusesThem)
{
    // H - 20 divisible by 3: exactly three rows fill the viewport.
    auto view = ShownTiledView(AtomGroup(20), 400, 320);
    view->SetActiveTile(0, true);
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
    EXPECT_TRUE(view->UtilityGLView()->isHidden());
    // Tile 20 has no view: its saved state turned; scrolled into view it
    // shows the turn.
    ASSERT_EQ(view->Tile(19)->GLView(), nullptr);
    EXPECT_NE(view->Tile(19)->SavedState(), before[19]);
    const CGLViewStateData turned = view->Tile(19)->SavedState();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    ASSERT_NE(view->Tile(19)->GLView(), nullptr);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(view->Tile(19)->GLView()->modelView[k], turned.modelView[k], 1e-9);
    // A quarter turn about y sends x to -z.
    EXPECT_NEAR(turned.modelView[2], -1.0, 1e-6);
}

TEST_F(ViewWindows, TilesFollowMoleculesLeavingTheGroup)
{
    CMolGroup* group = AtomGroup(4);
    auto view = ShownTiledView(group, 400, 320);
    view->SetActiveTile(3, true);
    group->RemoveMolecule(group->MoleculeAt(3));
    view->SyncTilesWithGroup();
    EXPECT_EQ(view->TileCount(), 3);
    EXPECT_EQ(view->ActiveTileIndex(), -1);

    view->SetActiveTile(1, true);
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
    EXPECT_EQ(view->ActiveGLView()->Molecule(), third);
}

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

    auto* rows = dialog->findChildren<QSpinBox*>().at(0);
    auto* columns = dialog->findChildren<QSpinBox*>().at(1);
    columns->setValue(2);
    EXPECT_EQ(view->visibleColumns, 2); // live
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    const int okWidth = view->CellWidth();

    view->TilingOptionsSlot();
    columns->setValue(1);
    rows->setValue(6);
    EXPECT_EQ(view->visibleColumns, 1);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    EXPECT_EQ(view->visibleColumns, 2);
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
    GlobalHelpDialog()->hide();
}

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

bool SameModelView(const CGLViewStateData& a, const CGLViewStateData& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.modelView[i] - b.modelView[i]) > 1e-9)
            return false;
    return true;
}

} // namespace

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
    auto state = [](CGLViewWidget* view) { return static_cast<const CGLViewStateData&>(*view); };
    auto drag = [](CGLViewWidget* view) {
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 20));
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
    secondBefore = state(secondTile);
    drag(other->SingleGLView());
    EXPECT_FALSE(SameModelView(state(active), activeBefore));
    EXPECT_TRUE(SameModelView(state(secondTile), secondBefore));

    // A click on tile 5 moves the registration to its view.
    tiled->SetActiveTile(4, true);
    EXPECT_FALSE(sync->Contains(active));
    EXPECT_TRUE(sync->Contains(tiled->ActiveGLView()));

    // A group operation turns the tiles once, whether the window's single
    // view is registered as well or not.
    CGLViewWidget* first = tiled->Tile(0)->GLView();
    const CGLViewStateData tileBefore = state(first);
    const double axis[3] = {0.0, 0.0, 1.0};
    sync->Rotate(axis, 90.0, true);
    const CGLViewStateData once = state(first);
    EXPECT_FALSE(SameModelView(once, tileBefore));
    first->CopyViewState(tileBefore, false);
    sync->AddView(window->SingleGLView());
    sync->Rotate(axis, 90.0, true);
    EXPECT_TRUE(SameModelView(state(first), once));

    window->MultiViewButton()->click();
    EXPECT_FALSE(window->MultiView());
    EXPECT_TRUE(window->RunButton()->isEnabled());
    EXPECT_TRUE(window->SingleGLView()->active);
    sync->RemoveView(window->SingleGLView());
    sync->RemoveView(other->SingleGLView());
    sync->RemoveView(tiled->ActiveGLView());
}
