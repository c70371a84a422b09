// The Plots menu of the multi-geometry window: hiding and showing plots, the
// discontinuity fix and the molecular property plots.

#include "dialogs/plots/multigeomplot.h"

#include "dialogs/plots/molpropdialog.h"
#include "icons/iconfactory.h"
#include "main/groups/molgroup.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/plots/mgdataplot.h"
#include "utils/text/textlist.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

// Ids of the fixed entries; plots take their indices, which are never
// negative, so no fixed entry can share a plot's id.
const int ShowAllGeometriesId = -2;
const int FixId = -3;
const int PropertyId = -4;
const int CloseId = -5;

} // namespace

QString CMultiGeomPlot::PlainTitle(int index) const
{
    return RemoveSupSubTags(Plot(index)->title().text());
}

QAction* CMultiGeomPlot::EntryOf(int id) const
{
    for (QAction* action : m_plotsMenu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

void CMultiGeomPlot::AddPlotEntry(int index)
{
    auto* action = new QAction(PlainTitle(index), m_plotsMenu);
    action->setData(index);
    action->setCheckable(true);
    action->setChecked(true);
    // Plot entries stand before the separator, in plot order.
    QAction* before = nullptr;
    const QList<QAction*> actions = m_plotsMenu->actions();
    if (index < actions.size())
        before = actions.at(index);
    m_plotsMenu->insertAction(before, action);
}

void CMultiGeomPlot::LoadPlotsMenu()
{
    if (m_menuLoaded)
        return;
    m_plotsMenu->clear();
    for (int i = 0; i < PlotCount(); ++i) {
        AddPlotEntry(i);
        // Rebuilding the menu brings every plot back.
        Plot(i)->show();
    }
    m_plotsMenu->addSeparator();
    const auto addFixed = [this](const QString& text, int id) {
        QAction* action = m_plotsMenu->addAction(text);
        action->setData(id);
        return action;
    };
    addFixed(tr("&Show All Plots"), ShowAllGeometriesId);
    QAction* fix = addFixed(tr("&Fix Discontinuity"), FixId);
    fix->setCheckable(true);
    fix->setEnabled(HasDiscontinuity());
    fix->setChecked(m_fixOn);
    addFixed(tr("&Plot Molecular Property..."), PropertyId);
    addFixed(tr("&Close"), CloseId);
    m_showAllId = ShowAllGeometriesId;
    m_fixId = FixId;
    m_propertyId = PropertyId;
    m_closeId = CloseId;
    m_menuLoaded = true;
    LoadIconsSlot();
}

void CMultiGeomPlot::OnMenuTriggered(QAction* action)
{
    // Qt has already flipped a checkable entry; the menu's own rules decide
    // its mark.
    if (action->isCheckable())
        action->setChecked(!action->isChecked());
    TogglePlotVisible(action->data().toInt());
}

int CMultiGeomPlot::CheckedPlotEntries() const
{
    int checked = 0;
    for (int i = 0; i < PlotCount(); ++i) {
        if (QAction* entry = EntryOf(i); entry && entry->isChecked())
            ++checked;
    }
    return checked;
}

void CMultiGeomPlot::TogglePlotVisible(int id)
{
    // Fixed ids are negative and keep their meaning while an update has
    // marked the open menu stale; before the first rebuild they are 0.
    const bool fixed = id < 0;
    if (fixed && id == m_showAllId) {
        ShowAllSlot();
    } else if (fixed && id == m_fixId) {
        FixPlotSlot();
    } else if (fixed && id == m_propertyId) {
        PlotProperty();
    } else if (fixed && id == m_closeId) {
        close();
    } else if (QAction* entry = id >= 0 ? EntryOf(id) : nullptr; entry && Plot(id)) {
        const int checked = CheckedPlotEntries();
        // The last visible plot cannot be hidden from the menu.
        if (checked == 0 || (checked == 1 && entry->isChecked()))
            return;
        const bool wasChecked = entry->isChecked();
        entry->setChecked(!wasChecked);
        Plot(id)->setVisible(!wasChecked);
    }
}

void CMultiGeomPlot::ShowAllSlot()
{
    LoadPlotsMenu();
    for (int i = 0; i < PlotCount(); ++i) {
        if (QAction* entry = EntryOf(i))
            entry->setChecked(true);
        Plot(i)->show();
    }
}

void CMultiGeomPlot::HideOthersSlot(CMGDataPlot* plot)
{
    const auto found = std::find(m_plots.begin(), m_plots.end(), plot);
    if (found == m_plots.end())
        return;
    LoadPlotsMenu();
    for (int i = 0; i < PlotCount(); ++i) {
        if (QAction* entry = EntryOf(i))
            entry->setChecked(false);
        Plot(i)->hide();
    }
    const int index = int(found - m_plots.begin());
    if (QAction* entry = EntryOf(index))
        entry->setChecked(true);
    plot->show();
}

void CMultiGeomPlot::FixPlotSlot()
{
    LoadPlotsMenu();
    m_fixOn = !m_fixOn;
    if (QAction* fix = EntryOf(m_fixId))
        fix->setChecked(m_fixOn);
    for (CMGDataPlot* plot : m_plots) {
        QString title = YTitle(plot->QuantityIndex(), plot->PropertyDescriptor());
        if (m_fixOn)
            title += QStringLiteral(" (Modified)");
        plot->setTitle(title);
        plot->SetFixDiscontinuity(m_fixOn);
        plot->Rebuild();
    }
    m_menuLoaded = false;
}

void CMultiGeomPlot::PlotProperty()
{
    // Bound to the window's one list, so the plot follows later updates.
    CMolPropData descriptor(m_group.data(), m_positions);
    CMolPropDialog dialog(tr("Choose Molecular Property"), this, "molprop_dialog");
    dialog.SetMolPropData(&descriptor);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    const int index = AddPlot(PropertyQuantity, &descriptor);
    if (index < 0) {
        report_warning_mb(tr("Plot Failure"), tr("Unable to build molecular property plot"), 1);
        return;
    }
    if (m_menuLoaded)
        AddPlotEntry(index);
    Plot(index)->show();
}

void CMultiGeomPlot::EditSlot(CMGDataPlot* plot)
{
    const auto found = std::find(m_plots.begin(), m_plots.end(), plot);
    if (found == m_plots.end() || !plot->PropertyDescriptor())
        return;
    // The dialog edits a copy; a cancelled edit leaves the plot as it was.
    CMolPropData edited = *plot->PropertyDescriptor();
    CMolPropDialog dialog(tr("Edit Molecular Property"), this, "molprop_dialog");
    dialog.SetMolPropData(&edited);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    plot->SetPropertyDescriptor(&edited);
    ApplyTitles(plot);
    const int index = int(found - m_plots.begin());
    FillPlot(index);
    plot->SetCurrentPoint(m_currentPosition, false);
    plot->replot();
    plot->show();
    if (QAction* entry = EntryOf(index)) {
        entry->setText(PlainTitle(index));
        entry->setChecked(true);
    }
}

void CMultiGeomPlot::LoadIconsSlot()
{
    IconFactory* icons = GlobalIconFactory();
    if (QAction* property = m_menuLoaded ? EntryOf(m_propertyId) : nullptr)
        property->setIcon(icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse,
                                             QStringLiteral("addplot"), QString()));
    m_helpButton->setIcon(
        icons->makeIconSet(IconFactory::MenuUse, IconFactory::MenuUse, QStringLiteral("help"), QString()));
    // Hidden and shown again, the button takes the new size.
    m_helpButton->hide();
    m_helpButton->show();
}
