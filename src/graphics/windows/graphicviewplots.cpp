// The view window's multi-geometry plots: optimisation, scan, reaction path
// and trajectory, each opened only for a record with that series, bound to
// the window's group and current molecule and following both.

#include "graphics/windows/graphicview.h"

#include "dialogs/plots/duvarmultiplot.h"
#include "io/results/duvarresultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"

namespace {

// FollowMultiGeomPlots walks this list, so a kind missing from it would keep its old group and
// molecule. The scan grid plot is not listed; SetMolGroup updates it by a separate call.
const CGraphicView::ToolWindowKind MultiGeomPlotKinds[] = {
    CGraphicView::ScanPlotWindow,
    CGraphicView::TrajectoryPlotWindow,
    CGraphicView::OptPlotWindow,
    CGraphicView::IRCPlotWindow,
};

} // namespace

// Null when no window of this kind is open or the one held is not a multi-geometry plot.
CMultiGeomPlot* CGraphicView::MultiGeomPlot(ToolWindowKind kind) const
{
    return qobject_cast<CMultiGeomPlot*>(m_ToolWindows[kind].data());
}

// Plot must derive from CMultiGeomPlot and take a parent and an object name. The selection signal
// is connected where the plot is created, not where it is bound, so binding again adds no second
// connection.
template <class Plot>
void CGraphicView::OpenMultiGeomPlot(ToolWindowKind kind, const char* objectName, void (CGraphicView::*selected)(int))
{
    OpenToolWindow(
        kind, objectName,
        [this, objectName, selected](QWidget* parent) {
            auto* plot = new Plot(parent, objectName);
            connect(plot, &CMultiGeomPlot::moleculeSelected, this, selected);
            return plot;
        },
        [this](QWidget* window) {
            auto* plot = static_cast<CMultiGeomPlot*>(window);
            plot->SetMolGroup(m_Group.data());
            plot->SetCurrentMolecule(m_Molecule.data());
        });
}

void CGraphicView::ShowOptPlot()
{
    const CResultData* record = m_Molecule ? m_Molecule->ResultData() : nullptr;
    if (!record || !record->HasOptimization())
        return;
    OpenMultiGeomPlot<CDuvarOptPlot>(OptPlotWindow, "duvar_opt_plot", &CGraphicView::DuvarOptPlotUpdated);
}

void CGraphicView::ShowScanPlot()
{
    const CResultData* record = m_Molecule ? m_Molecule->ResultData() : nullptr;
    const CDuvarResultData* scan = record ? record->AsDuvarResultData() : nullptr;
    if (!scan)
        return;
    // The grid is tested first, so a record that has both a grid and a plain scan opens the grid
    // plot.
    if (scan->HasScanGrid()) {
        ShowScanGridPlot();
        return;
    }
    if (!scan->HasScan())
        return;
    OpenMultiGeomPlot<CDuvarScanPlot>(ScanPlotWindow, "m_pDuvarScanPlot", &CGraphicView::DuvarScanPlotUpdated);
}

void CGraphicView::ShowIRCPlot()
{
    const CResultData* record = m_Molecule ? m_Molecule->ResultData() : nullptr;
    // Needs the Duvar form of the record as well as the series, unlike the optimisation and
    // trajectory plots.
    if (!record || !record->HasIRC() || !record->AsDuvarResultData())
        return;
    OpenMultiGeomPlot<CDuvarIRCPlot>(IRCPlotWindow, "duvar_irc_plot", &CGraphicView::DuvarIRCPlotUpdated);
}

void CGraphicView::ShowTrajectoryPlot()
{
    const CResultData* record = m_Molecule ? m_Molecule->ResultData() : nullptr;
    if (!record || !record->HasTrajectory())
        return;
    OpenMultiGeomPlot<CDuvarTrajPlot>(TrajectoryPlotWindow, "duvar_traj_plot", &CGraphicView::DuvarTrajPlotUpdated);
}

// Updates one side per call: true passes on the group, false the current molecule. Kinds without
// an open plot are skipped.
void CGraphicView::FollowMultiGeomPlots(bool group)
{
    for (ToolWindowKind kind : MultiGeomPlotKinds) {
        CMultiGeomPlot* plot = MultiGeomPlot(kind);
        if (!plot)
            continue;
        if (group)
            plot->SetMolGroup(m_Group.data());
        else
            plot->SetCurrentMolecule(m_Molecule.data());
    }
}
