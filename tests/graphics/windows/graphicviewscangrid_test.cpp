// A view window's 3-D plot of a two-coordinate scan: opened only for a record
// with a scan grid, bound to the window's group and molecule, following them
// only while it shows, switching the window to a picked geometry, counted as
// showing results, and gone with the window.

#include "../viewsupport.h"
#include "dialogs/surfaces/dataplot3ddialog.h"
#include "io/results/duvarresultdata.h"
#include "utils/plots/dataplot3d.h"
#include "utils/widgets/showhidegroup.h"

#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testviews::ViewWindows;

// Records of a 2 x 2 scan for every molecule of the group (x running
// fastest), or of a one-coordinate scan, or none.
enum class Records { Grid, LineScan, None };

CMolGroup* ScanGroup(Records kind)
{
    CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
    for (int position = 0; position < 4; ++position) {
        CMolecule* molecule = group->NewMolecule(false, true, nullptr);
        if (kind == Records::None)
            continue;
        auto* record = new CDuvarResultData();
        if (kind == Records::Grid) {
            record->SetNumScanVar(2);
            record->SetScanGridPoint(position % 2, position / 2, 1.0 + 0.1 * (position % 2),
                                     100.0 + 10.0 * (position / 2));
        } else {
            record->SetNumScanVar(1);
            record->SetScanPoint(0, position, 1.0 + 0.1 * position);
            record->hasScan = true;
        }
        record->energy = -40.0 - position;
        molecule->SetResultData(record, false, true);
    }
    return group;
}

CDataPlot3dDialog* GridWindow(CGraphicView* view)
{
    return qobject_cast<CDataPlot3dDialog*>(view->ToolWindow(CGraphicView::ScanGridPlotWindow));
}

class ScanGridOpening : public ViewWindows, public ::testing::WithParamInterface<Records>
{
};

TEST_P(ScanGridOpening, OnlyARecordWithAScanGridOpensThePlot)
{
    CGraphicView* view = Open(ScanGroup(GetParam()));
    view->ShowScanGridPlot();
    EXPECT_EQ(GridWindow(view) != nullptr, GetParam() == Records::Grid);
}

INSTANTIATE_TEST_SUITE_P(Records, ScanGridOpening,
                         ::testing::Values(Records::Grid, Records::LineScan, Records::None));

TEST_F(ViewWindows, TheScanGridPlotOpensBesideTheWindowBoundToItsGroup)
{
    CMolGroup* group = ScanGroup(Records::Grid);
    CGraphicView* view = Open(group, 1);
    EXPECT_FALSE(view->ResultsShowing());
    view->ShowScanGridPlot();
    CDataPlot3dDialog* plot = GridWindow(view);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->objectName(), QStringLiteral("m_pDuvarScanGridPlot"));
    EXPECT_TRUE(plot->isVisible());
    EXPECT_GE(view->ShowHideGroup()->FindSlave(plot), 0);
    EXPECT_EQ(plot->windowTitle(), view->CaptionPrefix() + QStringLiteral("Korvane Scan Grid Plot"));
    EXPECT_EQ(plot->MolGroup(), group);
    EXPECT_EQ(plot->Molecule(), group->MoleculeAt(1));
    EXPECT_EQ(plot->Plot()->Molecule(), group->MoleculeAt(1));
    EXPECT_TRUE(view->ResultsShowing());

    // Opened again: the same window.
    view->ShowScanGridPlot();
    EXPECT_EQ(GridWindow(view), plot);

    QPointer<CDataPlot3dDialog> watched = plot;
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(watched.isNull());
}

struct PickCase
{
    int position;
    int expectedNumber; // the geometry the window shows afterwards
};

class ScanGridPick : public ViewWindows, public ::testing::WithParamInterface<PickCase>
{
};

TEST_P(ScanGridPick, APickedNodeSwitchesTheWindowToItsGeometry)
{
    CMolGroup* group = ScanGroup(Records::Grid);
    CGraphicView* view = Open(group);
    view->ShowScanGridPlot();
    CDataPlot3dDialog* plot = GridWindow(view);
    ASSERT_NE(plot, nullptr);
    emit plot->Plot()->MoleculeSelected(GetParam().position);
    EXPECT_EQ(view->Molecule(), group->MoleculeAt(GetParam().expectedNumber - 1));
    EXPECT_EQ(plot->Molecule(), view->Molecule());
}

INSTANTIATE_TEST_SUITE_P(Positions, ScanGridPick,
                         ::testing::Values(PickCase{ 2, 3 }, PickCase{ 3, 4 }, PickCase{ 4, 1 }, PickCase{ -1, 1 }));

TEST_F(ViewWindows, TheScanGridPlotFollowsOnlyWhileItShows)
{
    CMolGroup* group = ScanGroup(Records::Grid);
    CGraphicView* view = Open(group);
    view->ShowScanGridPlot();
    CDataPlot3dDialog* plot = GridWindow(view);
    ASSERT_NE(plot, nullptr);
    view->SetMolNum(2);
    EXPECT_EQ(plot->Molecule(), group->MoleculeAt(1));
    EXPECT_EQ(plot->Plot()->Molecule(), group->MoleculeAt(1));

    ASSERT_TRUE(plot->close());
    EXPECT_FALSE(view->ResultsShowing());
    view->SetMolNum(3);
    // Hidden, the window keeps its own binding and the plot has none.
    EXPECT_EQ(plot->Molecule(), group->MoleculeAt(1));
    EXPECT_EQ(plot->Plot()->MolGroup(), nullptr);

    // Shown again through the view: bound to what the view shows now.
    view->ShowScanGridPlot();
    EXPECT_EQ(GridWindow(view), plot);
    EXPECT_TRUE(plot->isVisible());
    EXPECT_EQ(plot->Plot()->MolGroup(), group);
    EXPECT_EQ(plot->Plot()->Molecule(), group->MoleculeAt(2));
    // Molecule 3 sits at node (1, 2).
    EXPECT_TRUE(plot->statusBar()->currentMessage().startsWith(
        QStringLiteral("Current node (1,2) of 2x2, Molecule 3 of 4")))
        << plot->statusBar()->currentMessage().toStdString();
}

} // namespace
