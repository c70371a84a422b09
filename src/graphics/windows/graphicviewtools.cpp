/*
 * Opens, finds, rebinds and deletes the tool windows held in m_ToolWindows, one slot for each
 * kind. OpenToolWindow is the common path: it creates a window for an empty slot, binds and places
 * it, adds it to the show and hide group and reports result kinds to the view controller.
 * FollowMolecule hands a new molecule to the windows that exist, and a selection in a plot comes
 * back through ShowPlotSelection to change the molecule shown. DeleteToolWindows unbinds and
 * deletes them in a fixed order.
 */
#include "graphics/windows/graphicview.h"

#include "dialogs/atomlist/atomgroupswidget.h"
#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/plots/multigeomplot.h"
#include "dialogs/plots/nmrspectra.h"
#include "dialogs/plots/uvvisspectra.h"
#include "dialogs/plots/vibdialog.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/chargedialog.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/preferences/viewformat.h"
#include "dialogs/surfaces/dataplot3ddialog.h"
#include "dialogs/surfaces/surfdialog.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/gapp.h"
#include "main/window/appwindow.h"
#include "main/window/windowplacement.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/showhidegroup.h"

namespace {

// The order in which the tool windows are torn down.
const CGraphicView::ToolWindowKind TearDownOrder[] = {
    CGraphicView::ChargeWindow,       CGraphicView::VibrationWindow,
    CGraphicView::SurfaceWindow,      CGraphicView::ScanPlotWindow,
    CGraphicView::ScanGridPlotWindow, CGraphicView::OptPlotWindow,
    CGraphicView::IRCPlotWindow,      CGraphicView::TrajectoryPlotWindow,
    CGraphicView::NMRWindow,          CGraphicView::UVVisWindow,
    CGraphicView::SummaryWindow,      CGraphicView::AtomListWindow,
    CGraphicView::PBCWindow,          CGraphicView::PointGroupWindow,
    CGraphicView::AtomSelectionWindow, CGraphicView::AtomGroupsWindow,
    CGraphicView::PDBResidueWindow,   CGraphicView::PDBSecondaryStructureWindow,
    CGraphicView::CompareMoleculesWindow, CGraphicView::ViewFormatWindow,
};

} // namespace

QWidget* CGraphicView::ToolWindowParent()
{
    // A child window stays above its parent, which gives the effect of the preference. Under a
    // hidden parent the tool window can instead be covered by this one.
    if (GlobalPrefData()->record.m_ViewDialogsOnTop)
        return this;
    return GApp::NewHiddenParent();
}

// Both the notification in OpenToolWindow and the visibility test in ResultsShowing depend on this
// list. A kind that is not named here counts as no result, so a new result window has to be added.
bool CGraphicView::IsResultWindow(ToolWindowKind kind)
{
    switch (kind) {
    case ChargeWindow:
    case VibrationWindow:
    case SurfaceWindow:
    case SummaryWindow:
    case OptPlotWindow:
    case ScanPlotWindow:
    case ScanGridPlotWindow:
    case IRCPlotWindow:
    case TrajectoryPlotWindow:
    case NMRWindow:
    case UVVisWindow:
        return true;
    default:
        return false;
    }
}

// The create function runs only while the slot is empty, but the bind function runs at every call,
// so opening a window again also points it at the current molecule. Callers cast the window
// statically in their bind function, which holds only as long as each slot receives one family of
// classes. The result is null when nothing could be created, and the slot then stays empty.
QWidget* CGraphicView::OpenToolWindow(ToolWindowKind kind, const char* objectName,
                                      const std::function<QWidget*(QWidget* parent)>& create,
                                      const std::function<void(QWidget* window)>& bind, bool place)
{
    QWidget* window = m_ToolWindows[kind].data();
    if (!window) {
        window = create(ToolWindowParent());
        if (!window)
            return nullptr;
        if (objectName)
            window->setObjectName(QLatin1String(objectName));
        m_ToolWindows[kind] = window;
    }
    if (bind)
        bind(window);
    // Beside this window, clear of the main window, inside the screen: at
    // every opening when placed, at the first one only (where the user may
    // move it from) otherwise; the first opening gives it the size its
    // content needs.
    static const char* const placedProperty = "velorix_tool_window_placed";
    // The mark is kept on the window itself, so a window created anew after a deletion reads as
    // not yet placed and is sized again. The same holds for one made by CreateAtomSelectionWidget,
    // which sets no mark.
    const bool first = !window->property(placedProperty).toBool();
    if (place || first) {
        PlaceToolWindowBeside(window, this, ExistingAppWindow(), first);
        window->setProperty(placedProperty, true);
    }
    m_ShowHideGroup->AddSlave(window, true);
    if (IsResultWindow(kind))
        GlobalViewCtrl()->ResultsShowingChanged();
    return window;
}

CViewFormat* CGraphicView::ViewFormat() const
{
    // The cast passes null through, so an empty slot yields null and needs no test of its own.
    return qobject_cast<CViewFormat*>(m_ToolWindows[ViewFormatWindow].data());
}

CAtomSelectionWidget* CGraphicView::AtomSelectionWidget() const
{
    return qobject_cast<CAtomSelectionWidget*>(m_ToolWindows[AtomSelectionWindow].data());
}

void CGraphicView::ShowViewFormat()
{
    // There is no bind function: the display data is handed over once, at creation, and
    // DeleteToolWindows takes it away again.
    OpenToolWindow(
        ViewFormatWindow, "view_format",
        [this](QWidget* parent) { return new CViewFormat(0, m_DisplayData, parent, "view_format"); }, nullptr);
}

void CGraphicView::CreateAtomSelectionWidget()
{
    // This fills the slot without placing the window or adding it to the show and hide group.
    // ShowAtomSelectionEditor later finds it there and does both.
    if (!m_ToolWindows[AtomSelectionWindow])
        m_ToolWindows[AtomSelectionWindow] = new CAtomSelectionWidget(ToolWindowParent());
    AtomSelectionWidget()->SetMolecule(m_Molecule.data());
}

void CGraphicView::ShowAtomSelectionEditor()
{
    OpenToolWindow(
        AtomSelectionWindow, nullptr, [](QWidget* parent) { return new CAtomSelectionWidget(parent); },
        [this](QWidget* window) { static_cast<CAtomSelectionWidget*>(window)->SetMolecule(m_Molecule.data()); });
    // The atom group editor takes its members from this selection.
    if (CAtomGroupsWidget* groups = AtomGroupsWidget(); groups && m_Molecule)
        groups->FollowSelectionId(m_Molecule->ID());
}

// Each call made here reads m_Molecule, so it must already hold the new molecule, or null, when
// this runs.
void CGraphicView::FollowMolecule()
{
    // Each result and tool window follows here as it comes to exist.
    if (CAtomSelectionWidget* selection = AtomSelectionWidget())
        selection->SetMolecule(m_Molecule.data());
    if (auto* charges = qobject_cast<CChargeDialog*>(m_ToolWindows[ChargeWindow].data()))
        charges->SetMolecule(m_Molecule.data(), true);
    FollowCompareMolecules();
    FollowPointGroupDialog();
    FollowDuvarDialog();
    FollowAtomListEditor();
    // False asks the plot to take the molecule only, which leaves its group as it was.
    FollowScanGridPlot(false);
    FollowMultiGeomPlots(false);
    FollowAtomGroupsEditor();
    FollowUVVisSpectra();
    FollowNMRSpectra();
    FollowSummary();
    FollowCellAndPDBEditors();
    UpdateSurfDialog();
    FollowVibDialog();
}

bool CGraphicView::ResultsShowing() const
{
    // A modified molecule outranks every test below, so even an open result window does not count
    // for it.
    if (m_Molecule && m_Molecule->IsModified())
        return false;
    for (int kind = 0; kind < ToolWindowKindCount; ++kind) {
        QWidget* window = m_ToolWindows[kind].data();
        // A window that exists but is hidden does not count here.
        if (window && window->isVisible() && IsResultWindow(ToolWindowKind(kind)))
            return true;
    }
    // Charges are drawn in the view itself, so they count while the charge window merely exists,
    // even hidden, provided that the data is active and numbers or colours are switched on.
    if (m_ChargeData && m_ChargeData->active && m_ToolWindows[ChargeWindow]
        && (m_ChargeData->settings.showNumbers || m_ChargeData->settings.showColors))
        return true;
    if (VibrationShowing())
        return true;
    CGLViewWidget* view = CurrentGLView();
    return view && (view->ShowsAnySurface() || view->ShowsAnyContour());
}

void CGraphicView::ShowPlotSelection(ToolWindowKind kind, int index)
{
    // Plots count their points from 0 and molecules are numbered from 1: index 0 shows molecule 1
    // and index 4 shows molecule 5. An index of -1, or a plot whose slot is already empty, changes
    // nothing.
    if (m_ToolWindows[kind] && index >= 0)
        SetMolNum(index + 1);
}

void CGraphicView::DuvarScanPlotUpdated(int index)
{
    ShowPlotSelection(ScanPlotWindow, index);
}

void CGraphicView::DuvarScanGridPlotUpdated(int index)
{
    ShowPlotSelection(ScanGridPlotWindow, index);
}

void CGraphicView::DuvarOptPlotUpdated(int index)
{
    ShowPlotSelection(OptPlotWindow, index);
}

void CGraphicView::DuvarIRCPlotUpdated(int index)
{
    ShowPlotSelection(IRCPlotWindow, index);
}

void CGraphicView::DuvarTrajPlotUpdated(int index)
{
    ShowPlotSelection(TrajectoryPlotWindow, index);
}

void CGraphicView::DeleteToolWindows()
{
    // Only kinds listed in TearDownOrder are deleted here, so a new kind needs an entry there as
    // well.
    for (ToolWindowKind kind : TearDownOrder) {
        QWidget* window = m_ToolWindows[kind].data();
        if (!window)
            continue;
        window->hide();
        // The casts go by class and not by kind, so one branch serves all plots that share a
        // class. A window that matches none of them is deleted without being unbound.
        if (CViewFormat* format = qobject_cast<CViewFormat*>(window))
            format->SetDisplayData(nullptr);
        if (auto* charges = qobject_cast<CChargeDialog*>(window))
            charges->SetMolecule(nullptr, true);
        if (auto* vib = qobject_cast<CVibDialog*>(window))
            vib->SetMolecule(nullptr, true);
        if (auto* nmr = qobject_cast<CNmrSpectra*>(window))
            nmr->SetMolecule(nullptr);
        if (auto* grid = qobject_cast<CDataPlot3dDialog*>(window)) {
            grid->SetMolGroup(nullptr);
            grid->SetMolecule(nullptr);
        }
        if (auto* spectra = qobject_cast<CUVVisSpectra*>(window))
            spectra->SetMolecule(nullptr);
        if (auto* surfaces = qobject_cast<CSurfDialog*>(window))
            surfaces->SetMolecule(nullptr);
        if (auto* plot = qobject_cast<CMultiGeomPlot*>(window)) {
            plot->SetMolGroup(nullptr);
            plot->SetCurrentMolecule(nullptr);
        }
        // The slot is emptied before the deletion, so a lookup made while the window is being
        // destroyed finds null.
        m_ToolWindows[kind] = nullptr;
        delete window;
    }
}
