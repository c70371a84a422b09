// The cell editor turning a real view window to look along a Cartesian axis,
// whatever the cell and however the view was turned before.

#include "../viewsupport.h"
#include "dialogs/cell/pbcdialog.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QMenu>

#include <cmath>

namespace {

// The turn is applied before the menu entry is used, so each row checks a different starting
// direction as well as a different cell.
struct AlongCase
{
    const char* name;
    int dimension;
    double angles[3];    // alpha, beta, gamma in degrees
    double turnAxis[3];  // how the view was turned before
    double turnDegrees;
};

class PBCViewAlong : public testviews::ViewWindows, public ::testing::WithParamInterface<AlongCase>
{
};

// The unit direction from the scene towards the viewer at the window's centre.
std::array<double, 3> TowardsViewer(CGLViewWidget* view)
{
    // Both points share the window's centre and differ only in depth. Depth 0 is nearest to the
    // viewer, so front minus middle points towards the viewer.
    const double front[3] = {view->viewWidth / 2.0, view->viewHeight / 2.0, 0.0};
    const double middle[3] = {view->viewWidth / 2.0, view->viewHeight / 2.0, 0.5};
    double f[3], m[3];
    view->Unproject(front, f);
    view->Unproject(middle, m);
    std::array<double, 3> d{{f[0] - m[0], f[1] - m[1], f[2] - m[2]}};
    // The raw length depends on the depth range of the view, so it is divided out.
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& x : d)
        x /= length;
    return d;
}

TEST_P(PBCViewAlong, ZLooksAlongTheCartesianZAxis)
{
    const AlongCase& c = GetParam();
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    molecule->InsertAtom(new CAtom(6, 0.3, 0.2, 0.1), false, false);
    CPBCData* cell = molecule->GetPBCData();
    cell->SetLatticeDimension(c.dimension, false);
    for (int k = 0; k < 3; ++k)
        cell->SetCellAngle(k, c.angles[k], false, false);
    CGraphicView* window = Open(group);
    ASSERT_NE(window, nullptr);
    window->show();
    CGLViewWidget* view = window->CurrentGLView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // TowardsViewer reads the view's width and height, so the size must have settled first.
    testviews::WaitForSteadyViewSize(view);
    view->Rotate(c.turnAxis, c.turnDegrees, true);

    CPBCDialog dialog(nullptr, "PBC Dialog");
    dialog.SetMolecule(molecule);
    auto* menu = dialog.findChild<QMenu*>(QStringLiteral("View Along Menu"));
    ASSERT_NE(menu, nullptr);
    // value() gives null when the menu is too short, and the text check then confirms that this
    // entry is the z one.
    QAction* z = menu->actions().value(5);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->text(), QStringLiteral("z"));
    z->trigger();

    const std::array<double, 3> d = TowardsViewer(view);
    EXPECT_NEAR(d[0], 0.0, 1e-6);
    EXPECT_NEAR(d[1], 0.0, 1e-6);
    // The sign matters: a view looking along z from behind would give -1. The row turned by 180
    // degrees about y tests that.
    EXPECT_NEAR(d[2], 1.0, 1e-6);
}

// The names become part of the test names, which allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PBCViewAlong,
    ::testing::Values(AlongCase{"cube", 3, {90, 90, 90}, {1, 1, 0}, 50},
                      AlongCase{"oblique", 3, {70, 100, 115}, {0.2, 1, 0.3}, 120},
                      AlongCase{"chain", 1, {90, 90, 90}, {1, 0, 0}, 30},
                      AlongCase{"facing_away", 3, {80, 95, 60}, {0, 1, 0}, 180}),
    [](const ::testing::TestParamInfo<AlongCase>& info) { return std::string(info.param.name); });

} // namespace
