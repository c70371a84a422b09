// The view window's 3-D plot of a two-coordinate scan: opened only for a
// record that holds the scan grid, and kept bound to the window's molecule
// and group only while it shows, since binding reloads the whole grid.

#include "graphics/windows/graphicview.h"

#include "dialogs/surfaces/dataplot3ddialog.h"
#include "io/results/duvarresultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"

void CGraphicView::ShowScanGridPlot()
{
    const CResultData* record = m_Molecule ? m_Molecule->ResultData() : nullptr;
    const CDuvarResultData* scan = record ? record->AsDuvarResultData() : nullptr;
    if (!scan || !scan->HasScanGrid())
        return;
    OpenToolWindow(
        ScanGridPlotWindow, "m_pDuvarScanGridPlot",
        [this](QWidget* parent) {
            auto* plot = new CDuvarScanGridDialog(parent, "m_pDuvarScanGridPlot");
            connect(plot, &CDataPlot3dDialog::moleculeSelected, this, &CGraphicView::DuvarScanGridPlotUpdated);
            return plot;
        },
        [this](QWidget* window) {
            auto* plot = static_cast<CDataPlot3dDialog*>(window);
            plot->SetMolGroup(m_Group.data());
            plot->SetMolecule(m_Molecule.data());
        });
}

void CGraphicView::FollowScanGridPlot(bool group)
{
    auto* plot = qobject_cast<CDataPlot3dDialog*>(m_ToolWindows[ScanGridPlotWindow].data());
    if (!plot || !plot->isVisible())
        return;
    if (group)
        plot->SetMolGroup(m_Group.data());
    else
        plot->SetMolecule(m_Molecule.data());
}
