/*
 * Creates one action per result entry and connects each to a slot that opens the matching window
 * of the active view. Update reads the active molecule's result record and enables the entries it
 * can serve; the slots rely on those states through OpeningView. The text table, the handler list,
 * the action array and the enabled list are all indexed by Entry, so a new entry has to be put at
 * the same position in each.
 */
#include "main/actions/resultaction.h"

#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "io/results/duvarresultdata.h"
#include "io/results/resultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

// Menu text and tool tip pass through tr when the actions are made; the object name stays as it
// is, because Action looks entries up by it.
struct EntryText
{
    const char* objectName;
    const char* menuText;
    const char* toolTip;
};

// In the order of CResultAction's Entry.
const EntryText ResultEntries[] = {
    { "summary_action", "Su&mmary...", "Summary" },
    { "charges_action", "&Charge Distribution...", "Charge Distribution" },
    { "vibrations_action", "&Vibrations...", "Vibrations" },
    { "surfaces_action", "S&urfaces/Contours...", "Surfaces/Contours" },
    { "scan_action", "&Scan...", "Scan" },
    { "irc_path_action", "&IRC/Path...", "IRC/Path" },
    { "trajectory_action", "&Trajectory...", "Trajectory" },
    { "opt_action", "&Optimization...", "Optimization" },
    { "NMR_action", "&NMR...", "NMR" },
    { "UVVIS_action", "&UV-VIS...", "UV-VIS" },
    { "viewfile_action", "View &File", "View File" },
    { "streamfile_action", "&Stream Output File", "Stream Output File" },
};

// Gives null unless there is a view controller, an active view and a molecule in it, so callers
// need only one test.
CGraphicView* ActiveView()
{
    CViewCtrl* views = ExistingViewCtrl();
    CGraphicView* view = views ? views->ActiveView() : nullptr;
    return view && view->Molecule() ? view : nullptr;
}

} // namespace

CResultAction::CResultAction(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
    // Follows the order of Entry. All handlers have the same signature, so a swapped pair would
    // still compile but open the wrong window. Index 5, for example, is IRCPathEntry, the text
    // irc_path_action and the slot IRC_Path.
    void (CResultAction::*const handlers[])() = {
        &CResultAction::Summary, &CResultAction::Charges,    &CResultAction::Vibrations, &CResultAction::Surfaces,
        &CResultAction::Scan,    &CResultAction::IRC_Path,   &CResultAction::Trajectory, &CResultAction::Opt,
        &CResultAction::NMR,     &CResultAction::UVVIS,      &CResultAction::ViewFile,   &CResultAction::StreamFile,
    };
    for (int entry = 0; entry < EntryCount; ++entry) {
        auto* action = new QAction(tr(ResultEntries[entry].menuText), this);
        action->setObjectName(QLatin1String(ResultEntries[entry].objectName));
        action->setToolTip(tr(ResultEntries[entry].toolTip));
        connect(action, &QAction::triggered, this, handlers[entry]);
        m_Actions[entry] = action;
    }
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CResultAction::LoadIcons);
    // Comes after the loop because LoadIcons uses the actions without a null test.
    LoadIcons();
}

// The match is exact and case-sensitive, as in NMR_action; an unknown name gives null.
QAction* CResultAction::Action(const char* objectName) const
{
    for (QAction* action : m_Actions)
        if (action->objectName() == QLatin1String(objectName))
            return action;
    return nullptr;
}

void CResultAction::AddToMenu(QMenu* menu)
{
    if (!menu)
        return;
    // The menu order differs from Entry, and EntryCount, which is no entry, marks a separator. The
    // groups are molecule results, spectra and vibrations, multi-molecule plots, and file entries.
    const Entry order[] = { SummaryEntry,  ChargesEntry, SurfacesEntry,   EntryCount,    VibrationsEntry,
                            NMREntry,      UVVISEntry,   EntryCount,      ScanEntry,     IRCPathEntry,
                            TrajectoryEntry, OptEntry,   EntryCount,      ViewFileEntry, StreamFileEntry };
    for (Entry entry : order) {
        if (entry == EntryCount)
            menu->addSeparator();
        else
            menu->addAction(m_Actions[entry]);
    }
}

// Adds the same action objects as the menu, so enabling, icons and triggering stay common to both
// places.
void CResultAction::AddToToolBar(QToolBar* toolBar)
{
    if (!toolBar)
        return;
    toolBar->addAction(m_Actions[ViewFileEntry]);
    toolBar->addAction(m_Actions[StreamFileEntry]);
}

void CResultAction::LoadIcons()
{
    IconFactory* icons = GlobalIconFactory();
    m_Actions[ViewFileEntry]->setIcon(
        icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("viewfile"), QString()));
    m_Actions[StreamFileEntry]->setIcon(
        icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("streamfile"), QString()));
}

// Sets all entries from the active view's molecule. The conditions build on each other: fileRule
// needs a record and an unmodified molecule, base adds atoms and no modification in progress, and
// multi adds a group of more than one molecule.
void CResultAction::Update()
{
    CGraphicView* view = ActiveView();
    CMolecule* molecule = view ? view->Molecule() : nullptr;
    const CResultData* record = molecule ? molecule->ResultData() : nullptr;
    // Without a record (R) nothing here can be enabled.
    const bool fileRule = record && !molecule->IsModified();
    // Results describe the molecule as it was calculated, so one without atoms or with changes
    // gets none of the result windows.
    const bool base = fileRule && !molecule->IsModifying() && molecule->GetAtomList()
                      && molecule->GetAtomList()->Count() > 0;
    const bool multi = base && molecule->Group() && molecule->Group()->MoleculeCount() > 1;
    // Null when the record is not of this kind, which turns off the scan and NMR entries.
    const CDuvarResultData* engine = record ? record->AsDuvarResultData() : nullptr;
    // In the order of Entry. The left operand of each && guards the right one: record is used only
    // once fileRule, or a condition built on it, holds. Streaming does not test IsModifying, so it
    // can stay enabled while viewing the file is not.
    const bool enabled[EntryCount] = {
        base && record->HasSummary(),
        base && (record->HasCharges() || record->HasDipoleMoment()),
        base && (record->HasVibrations() || record->NeedsVibScan()),
        base && record->CanMakeSurfaces(),
        multi && engine && (engine->HasScan() || engine->HasScanGrid()),
        multi && (record->HasIRC() || record->HasSDPath()),
        multi && record->HasTrajectory(),
        multi && record->HasOptimization(),
        base && engine && engine->hasNMRData,
        base && record->HasUVVis(),
        fileRule && !molecule->IsModifying() && record->CanViewFile(),
        fileRule && record->CanStreamFile(),
    };
    for (int entry = 0; entry < EntryCount; ++entry)
        m_Actions[entry]->setEnabled(enabled[entry]);
}

// The enabled state dates from the last Update, but the view is looked up now. If the active view
// has closed since, this gives null and the slot does nothing.
CGraphicView* CResultAction::OpeningView(Entry entry) const
{
    return m_Actions[entry]->isEnabled() ? ActiveView() : nullptr;
}

void CResultAction::Summary()
{
    if (CGraphicView* view = OpeningView(SummaryEntry))
        view->ShowSummary();
}

void CResultAction::Charges()
{
    if (CGraphicView* view = OpeningView(ChargesEntry))
        view->ShowChargeDialog();
}

// The entry is also enabled when the record has no vibrations yet but reports NeedsVibScan, so the
// dialog can be opened in that state.
void CResultAction::Vibrations()
{
    if (CGraphicView* view = OpeningView(VibrationsEntry))
        view->ShowVibDialog();
}

void CResultAction::Surfaces()
{
    if (CGraphicView* view = OpeningView(SurfacesEntry))
        view->ShowSurfDialog();
}

// Reached only for a record that yields a CDuvarResultData with hasNMRData set.
void CResultAction::NMR()
{
    if (CGraphicView* view = OpeningView(NMREntry))
        view->ShowNMRSpectra();
}

void CResultAction::UVVIS()
{
    if (CGraphicView* view = OpeningView(UVVISEntry))
        view->ShowUVVisSpectra();
}

// This slot and the three after it depend on the multi condition in Update. For a group with a
// single molecule their entries are disabled, so OpeningView gives null and no plot opens, even if
// the record holds the data.
void CResultAction::Scan()
{
    if (CGraphicView* view = OpeningView(ScanEntry))
        view->ShowScanPlot();
}

void CResultAction::IRC_Path()
{
    if (CGraphicView* view = OpeningView(IRCPathEntry))
        view->ShowIRCPlot();
}

void CResultAction::Trajectory()
{
    if (CGraphicView* view = OpeningView(TrajectoryEntry))
        view->ShowTrajectoryPlot();
}

// Needs HasOptimization as well as the group of several molecules; a trajectory or path in the
// record does not enable it.
void CResultAction::Opt()
{
    if (CGraphicView* view = OpeningView(OptEntry))
        view->ShowOptPlot();
}
