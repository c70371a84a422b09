// A view window's optimisation, scan, reaction-path and trajectory plots:
// each opened only for a record of its series (a scan grid goes to its own
// plot), bound to the window's group and molecule and following both,
// switching the window to a picked geometry, counted as showing results,
// and gone with the window.

#include "../viewsupport.h"
#include "dialogs/plots/duvarmultiplot.h"
#include "dialogs/surfaces/dataplot3ddialog.h"
#include "io/results/duvarresultdata.h"
#include "main/window/appwindow.h"
#include "main/window/windowplacement.h"
#include "utils/widgets/showhidegroup.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testviews::ViewWindows;

// Selects which marks SeriesGroup puts on its records. ScanGrid is a scan over two variables, and
// None means molecules without any record.
enum class Series { Optimization, Scan, ScanGrid, IRC, Trajectory, None };

// Three geometries of the series, numbered 1, 2, 3 along it.
CMolGroup* SeriesGroup(Series series)
{
    CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
    for (int position = 0; position < 3; ++position) {
        CMolecule* molecule = group->NewMolecule(false, true, nullptr);
        // Leaves the molecule with no result data at all, which is a different case from a record
        // that lacks the wanted series.
        if (series == Series::None)
            continue;
        auto* record = new CDuvarResultData();
        // The values differ from geometry to geometry: energies -40, -41 and -42, coordinates 1, 2
        // and 3, times 0, 0.5 and 1.
        record->energy = -40.0 - position;
        record->seriesCoordinate = position + 1;
        record->time = 0.5 * position;
        switch (series) {
        case Series::Optimization: record->hasOptimization = true; break;
        case Series::Scan: record->hasScan = true; break;
        case Series::ScanGrid:
            // A grid carries the same scan flag as a plain scan, and the two scan variables set it
            // apart. ShowScanPlot has to tell them apart, because each goes to a different window.
            record->hasScan = true;
            record->SetNumScanVar(2);
            record->SetScanGridPoint(position, 0, 1.0 + position, 2.0);
            break;
        case Series::IRC: record->hasIRC = true; break;
        case Series::Trajectory:
            // A trajectory is marked by its number and kinetic energy here, not by a flag of its
            // own as the other series are.
            record->trajectoryNumber = 1;
            record->nuclearKineticEnergy = 0.1;
            break;
        case Series::None: break;
        }
        molecule->SetResultData(record, false, true);
    }
    return group;
}

// One opener tried on one series. A null objectName means that nothing may open, and then kind and
// kindTitle are not read.
struct OpenCase
{
    void (CGraphicView::*open)();
    Series series;
    CGraphicView::ToolWindowKind kind; // the window that opens
    const char* objectName;
    const char* kindTitle;
};

// ViewWindows itself takes no parameter, so WithParamInterface is mixed in to give TEST_P both the
// window helpers and GetParam.
class PlotOpening : public ViewWindows, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(PlotOpening, EachOpenerNeedsItsSeriesAndBindsThePlotBesideTheWindow)
{
    const OpenCase& c = GetParam();
    CMolGroup* group = SeriesGroup(c.series);
    CGraphicView* view = Open(group, 1);
    (view->*c.open)();
    // Counts the open plots of all five kinds, each adding 0 or 1. A count of 1 together with the
    // check of the expected kind shows that no other plot opened as well; a grid, for example,
    // must not also open the plain scan plot.
    int open = 0;
    for (CGraphicView::ToolWindowKind kind : { CGraphicView::OptPlotWindow, CGraphicView::ScanPlotWindow,
                                               CGraphicView::ScanGridPlotWindow, CGraphicView::IRCPlotWindow,
                                               CGraphicView::TrajectoryPlotWindow })
        open += view->ToolWindow(kind) != nullptr;
    // Returns before the null strings of such a case could reach the comparisons below.
    if (!c.objectName) {
        EXPECT_EQ(open, 0);
        EXPECT_FALSE(view->ResultsShowing());
        return;
    }
    EXPECT_EQ(open, 1);
    QWidget* window = view->ToolWindow(c.kind);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QLatin1String(c.objectName));
    EXPECT_TRUE(window->isVisible());
    EXPECT_GE(view->ShowHideGroup()->FindSlave(window), 0);
    EXPECT_EQ(window->windowTitle(), view->CaptionPrefix() + QLatin1String(c.kindTitle));
    EXPECT_TRUE(view->ResultsShowing());
    // A null result skips these checks without failing, so they apply only to kinds that have a
    // multi-geometry plot. The view was opened at position 1, and the plot must start there and
    // not at 0.
    if (CMultiGeomPlot* plot = view->MultiGeomPlot(c.kind)) {
        EXPECT_EQ(plot->MolGroup(), group);
        EXPECT_EQ(plot->CurrentPosition(), 1);
    }
    // Opened again: the same window.
    (view->*c.open)();
    EXPECT_EQ(view->ToolWindow(c.kind), window);
}

// Each opener is paired with its own series and with one that it must refuse, so a plot that
// opened for any record would be caught. ShowScanPlot has a third case, the grid, which must land
// in a window of another kind.
INSTANTIATE_TEST_SUITE_P(
    Openers, PlotOpening,
    ::testing::Values(
        OpenCase{ &CGraphicView::ShowOptPlot, Series::Optimization, CGraphicView::OptPlotWindow, "duvar_opt_plot",
                  "Optimization Plot" },
        OpenCase{ &CGraphicView::ShowOptPlot, Series::IRC, CGraphicView::OptPlotWindow, nullptr, nullptr },
        OpenCase{ &CGraphicView::ShowScanPlot, Series::Scan, CGraphicView::ScanPlotWindow, "m_pDuvarScanPlot",
                  "Scan Plot" },
        OpenCase{ &CGraphicView::ShowScanPlot, Series::ScanGrid, CGraphicView::ScanGridPlotWindow,
                  "m_pDuvarScanGridPlot", "Korvane Scan Grid Plot" },
        OpenCase{ &CGraphicView::ShowScanPlot, Series::None, CGraphicView::ScanPlotWindow, nullptr, nullptr },
        OpenCase{ &CGraphicView::ShowIRCPlot, Series::IRC, CGraphicView::IRCPlotWindow, "duvar_irc_plot",
                  "IRC Plot" },
        OpenCase{ &CGraphicView::ShowIRCPlot, Series::Scan, CGraphicView::IRCPlotWindow, nullptr, nullptr },
        OpenCase{ &CGraphicView::ShowTrajectoryPlot, Series::Trajectory, CGraphicView::TrajectoryPlotWindow,
                  "duvar_traj_plot", "Trajectory Plot" },
        OpenCase{ &CGraphicView::ShowTrajectoryPlot, Series::Optimization, CGraphicView::TrajectoryPlotWindow,
                  nullptr, nullptr }));

// The optimisation plot opens beside its view window at the size its content
// asks for, on a side where it covers neither the view nor the main window
// (here below: above the view the main window stands), inside the screen.
TEST_F(ViewWindows, APlotOpensBesideTheWindowClearOfTheMainWindowAtItsContentsSize)
{
    const QRect screen = DesktopAvailableRect();
    // The layout below needs this height. The view ends about 600 pixels down, so a screen of 900
    // leaves about 300 beneath it for the plot.
    ASSERT_GE(screen.height(), 900);
    AppWindow* main = GlobalAppWindow();
    main->setGeometry(screen.left(), screen.top(), screen.width() - 100, 120);
    main->show();
    CGraphicView* view = Open(SeriesGroup(Series::Optimization), 1);
    // Leaves 150 pixels free at the left and right and about 280 between the main window and the
    // view, which makes the space below the roomiest.
    view->setGeometry(screen.left() + 150, screen.top() + 400, screen.width() - 300, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    view->ShowOptPlot();
    QWidget* plot = view->ToolWindow(CGraphicView::OptPlotWindow);
    ASSERT_NE(plot, nullptr);
    // The frame geometry includes the window manager's decorations, so it is read only after the
    // plot has been exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plot));
    const QRect placed = plot->frameGeometry();
    EXPECT_FALSE(placed.intersects(view->frameGeometry())) << "not over the molecule";
    EXPECT_FALSE(placed.intersects(main->frameGeometry())) << "not over the main tool bar";
    EXPECT_TRUE(screen.contains(placed));
    // The size hint is a lower bound here: a larger plot passes, one that cuts its content does
    // not.
    EXPECT_GE(plot->width(), plot->sizeHint().width());
    EXPECT_GE(plot->height(), plot->sizeHint().height());
    // The main window is the global one and is not deleted here, so it is hidden to keep it off
    // the screen for later tests.
    main->hide();
}

TEST_F(ViewWindows, APlotFollowsTheWindowAndAPickMovesTheWindow)
{
    CMolGroup* group = SeriesGroup(Series::Optimization);
    CGraphicView* view = Open(group);
    view->ShowOptPlot();
    CMultiGeomPlot* plot = view->MultiGeomPlot(CGraphicView::OptPlotWindow);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->CurrentPosition(), 0);
    // Molecule numbers count from 1 and plot positions from 0, so number 3 is position 2.
    view->SetMolNum(3);
    EXPECT_EQ(plot->CurrentPosition(), 2);

    // Stands in for a pick with the mouse. The argument is a position counted from 0, so 1 means
    // MoleculeAt(1). The window must switch to it, and the plot's own position must then follow
    // the window.
    emit plot->moleculeSelected(1);
    EXPECT_EQ(view->Molecule(), group->MoleculeAt(1));
    EXPECT_EQ(plot->CurrentPosition(), 1);

    // A molecule of another group brings its group to the plot.
    CMolGroup* other = SeriesGroup(Series::Optimization);
    // The molecule arrives without any call on the plot, which must take over both the new group
    // and the position inside it.
    view->SetMolecule(other->MoleculeAt(2));
    EXPECT_EQ(plot->MolGroup(), other);
    EXPECT_EQ(plot->CurrentPosition(), 2);

    // The plot is still read after closing, so closing must hide it and not destroy it. The
    // molecule keeps its record, which shows that ResultsShowing depends on the open plot and not
    // on the data.
    ASSERT_TRUE(plot->close());
    EXPECT_FALSE(plot->isVisible());
    EXPECT_FALSE(view->ResultsShowing());
}

TEST_F(ViewWindows, ThePlotsGoWithTheWindow)
{
    CMolGroup* group = SeriesGroup(Series::Trajectory);
    CGraphicView* view = Open(group);
    view->ShowTrajectoryPlot();
    // Tracks the plot through its destruction. It is checked directly after CloseWindow with no
    // event processing between, so a deletion left for later would fail.
    QPointer<CMultiGeomPlot> plot = view->MultiGeomPlot(CGraphicView::TrajectoryPlotWindow);
    ASSERT_FALSE(plot.isNull());
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(plot.isNull());
}

} // namespace
