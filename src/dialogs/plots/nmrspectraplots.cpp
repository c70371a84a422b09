// The NMR spectra window's plots: the "&Plots" menu, showing and hiding
// plots, and the current point common to all of them.
#include "dialogs/plots/nmrspectra.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/plots/nmrdataplot.h"
#include "utils/text/textlist.h"

#include <QAction>
#include <QMenu>

// Pushes the shared m_currentPoint into every plot. A value of -1 means no point, and then the
// atom marks held under m_markId are cleared from the molecule too. Only plot 0 may announce, so
// several plots never compete with their texts.
void CNmrSpectra::UpdateCurrentPoint(bool announce)
{
    if (m_currentPoint == -1 && m_molecule && m_molecule->GetAtomList()) {
        m_molecule->GetAtomList()->ClearMarkFlags(m_markId);
        m_molecule->UpdateViews(false, false);
    }
    for (int i = 0; i < m_plots.size(); ++i) {
        CNMRDataPlot* plot = m_plots.at(i);
        plot->EnablePlotGroupItems(m_plots.size() > 1);
        plot->SetCurrentPoint(m_currentPoint, announce && i == 0);
        plot->replot();
    }
}

// Makes the point chosen in one plot the point of them all; passing -1 therefore also clears the
// molecule's marks.
void CNmrSpectra::PointSelectedSlot(int point)
{
    m_currentPoint = point;
    UpdateCurrentPoint(false);
}

// Does nothing until the loaded flag is down. A rebuild shows all plots again, whatever was hidden
// before.
void CNmrSpectra::LoadPlotsMenu()
{
    if (m_plotsMenuLoaded)
        return;
    m_plotsMenu->clear();
    m_plotActions.clear();
    const int count = m_plots.size();
    for (int i = 0; i < count; ++i) {
        QAction* action = m_plotsMenu->addAction(RemoveSupSubTags(m_plots.at(i)->title().text()));
        action->setCheckable(true);
        action->setData(i);
        m_plotActions.append(action);
        // The action must already be in m_plotActions, as SetPlotShown() ticks it from there.
        SetPlotShown(i, true);
    }
    m_plotsMenu->addSeparator();
    m_showAllId = -1;
    if (count > 1) {
        m_showAllId = count;
        m_plotsMenu->addAction(tr("&Show All Plots"))->setData(m_showAllId);
    }
    // With three plots the ids are 0 to 2 for plots, 3 for showing all and 4 for closing. With one
    // plot m_showAllId stays -1 and closing is 2.
    m_closeId = count + 1;
    m_plotsMenu->addAction(tr("&Close"))->setData(m_closeId);
    m_plotsMenuLoaded = true;
}

void CNmrSpectra::SetPlotShown(int index, bool shown)
{
    if (index < 0 || index >= m_plots.size())
        return;
    m_plots.at(index)->setVisible(shown);
    if (index < m_plotActions.size())
        m_plotActions.at(index)->setChecked(shown);
}

void CNmrSpectra::TogglePlotVisible(int id)
{
    LoadPlotsMenu();
    if (id == m_showAllId && id >= 0) {
        ShowAllSlot();
        return;
    }
    if (id == m_closeId) {
        close();
        return;
    }
    if (id < 0 || id >= m_plots.size())
        return;
    // A plot's tick is whether it is shown; the menu has already flipped the
    // tick of a chosen entry, so each tick is set from the plot again.
    int ticked = 0;
    // isHidden() reports only an explicit hide, so plots in a window not yet on screen still count
    // as shown.
    for (CNMRDataPlot* plot : qAsConst(m_plots))
        ticked += plot->isHidden() ? 0 : 1;
    const bool shown = !m_plots.at(id)->isHidden();
    // The last shown plot cannot be hidden: choosing it just puts its tick back.
    if (ticked == 0 || (ticked == 1 && shown))
        SetPlotShown(id, shown);
    else
        SetPlotShown(id, !shown);
}

void CNmrSpectra::ShowAllSlot()
{
    LoadPlotsMenu();
    for (int i = 0; i < m_plots.size(); ++i)
        SetPlotShown(i, true);
}

void CNmrSpectra::HideOthersSlot(CNMRDataPlot* plot)
{
    const int index = m_plots.indexOf(plot);
    if (index < 0)
        return;
    // A first load shows every plot, so it has to come before the hiding or it would undo it.
    LoadPlotsMenu();
    for (int i = 0; i < m_plots.size(); ++i)
        SetPlotShown(i, false);
    SetPlotShown(index, true);
}
