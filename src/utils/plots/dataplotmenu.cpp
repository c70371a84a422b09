// The context menu of CDataPlot and its property dialog.
#include "utils/plots/dataplot.h"

#include "dialogs/plots/plotpropdialog.h"
#include "icons/iconfactory.h"
#include "main/window/windowplacement.h"

#include <QMenu>

// The order of the entries matters: LoadIconsSlot() finds them by position, counted from Zoom Out.
// A new fixed entry before Export shifts those positions and needs a matching change there.
void CDataPlot::BuildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("data_plot_menu"));
    m_menuHasGroupEntries = m_plotGroup;
    if (m_plotGroup) {
        m_menu->addAction(tr("Show All Plots"), this, &CDataPlot::ShowAllPlots);
        m_menu->addAction(tr("Hide Other Plots"), this, &CDataPlot::HideOtherPlots);
    }
    if (m_labelsAvailable) {
        m_labelsAction = m_menu->addAction(tr("Labels"));
        m_labelsAction->setCheckable(true);
        // The slot flips the mark itself, as it does when called directly.
        connect(m_labelsAction, &QAction::triggered, this, [this]() { ToggleShowLabels(); });
    }
    m_menu->addAction(tr("Zoom Out"), this, &CDataPlot::UndoAllZoom);
    m_menu->addAction(tr("Undo Last Zoom"), this, &CDataPlot::UndoLastZoom);
    m_menu->addAction(tr("Print..."), this, &CDataPlot::Print);
    m_menu->addAction(tr("Save Data..."), this, &CDataPlot::SaveData);
    m_menu->addAction(tr("Export..."), this, &CDataPlot::ExportPicture);
    // Added after Export so that extra entries do not move the ones that get icons.
    AddMenuItems();
    m_menu->addAction(tr("Properties..."), this, &CDataPlot::Properties);
    // Has to come last, since icons can only be set on entries that exist.
    LoadIconsSlot();
}

void CDataPlot::PopupMenu(const QPoint& globalPosition)
{
    // The menu is built on first use and then kept, so later openings show the same entries.
    if (!m_menu)
        BuildMenu();
    // Brings the mark in line with m_labelsShown before the menu is seen.
    if (m_labelsAction)
        m_labelsAction->setChecked(m_labelsShown);
    m_menu->popup(globalPosition);
}

void CDataPlot::LoadIconsSlot()
{
    if (!m_menu)
        return;
    // By the entries the menu was built with: the group flag may have changed
    // since.
    const int first = (m_menuHasGroupEntries ? 2 : 0) + (m_labelsAction ? 1 : 0);
    const QList<QAction*> actions = m_menu->actions();
    // Offsets from Zoom Out; 1, Undo Last Zoom, gets no icon. With both group entries and Labels
    // present first is 3, so Print is found at position 5.
    const std::pair<int, const char*> icons[] = {{0, "zoomout"}, {2, "print"}, {3, "save"}, {4, "saveplot"}};
    for (const auto& icon : icons) {
        const int position = first + icon.first;
        if (position < actions.size())
            actions.at(position)->setIcon(GlobalIconFactory()->makeIconSet(
                IconFactory::MenuUse, IconFactory::ToolUse, QLatin1String(icon.second), QString()));
    }
}

void CDataPlot::ToggleShowLabels()
{
    if (!m_menu || !m_labelsAction)
        return;
    const bool shown = !m_labelsShown;
    // After a click on the entry Qt has already flipped the mark and this changes nothing; after a
    // direct call it does the flip. setChecked() does not emit triggered, so the slot is not
    // entered again.
    m_labelsAction->setChecked(shown);
    if (shown != m_labelsShown) {
        m_labelsShown = shown;
        RemoveMarkers();
        BuildMarkers();
    }
}

void CDataPlot::ShowAllPlots()
{
    emit signalShowAll();
}

void CDataPlot::HideOtherPlots()
{
    emit signalHideOthers(this);
}

void CDataPlot::Properties()
{
    // Created once and reused, so the two connections are made a single time and one change or
    // click is not delivered twice.
    if (!m_propertyDialog) {
        m_propertyDialog = new JPlotPropDialog(this, "plot_property_dialog", false);
        m_propertyDialog->setCaption(m_caption);
        m_propertyDialog->SetSubtitle(title().text());
        connect(m_propertyDialog, &JPlotPropDialog::DialogChanged, this, &CDataPlot::PlotPropertiesUpdated);
        connect(this, &CDataPlot::plotClickedPoint, m_propertyDialog, &JPlotPropDialog::CurrentPointSlot);
    }
    // The dialog gets a pointer to the plot's own record, not a copy, so the record has to outlive
    // the dialog's use of it.
    m_propertyDialog->SetPlotPropData(&m_properties);
    PlaceWidgetNear(m_propertyDialog, window(), 1 | 2 | 4 | 8, 2, true, true);
    m_propertyDialog->show();
    m_dialogOpen = true;
}
