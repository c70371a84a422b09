// The tool state machine of the builder tools: switching, the tool slots and
// the refresh that makes the tools follow the active molecule.

#include "main/actions/builderaction.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/builder/abstractfragdialog.h"
#include "dialogs/builder/biofragdialog.h"
#include "dialogs/builder/customfragmentdialog.h"
#include "dialogs/builder/fragmentdialog.h"
#include "dialogs/builder/periodictable.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"
#include "utils/widgets/action.h"
#include "utils/widgets/combobox.h"

#include <QEvent>

namespace {

// The tool that shows an action mode; mode 2 (Build) goes to the last
// fragment tool, modes not listed to None.
int ToolForMode(int mode)
{
    // BuildAction would fall to the default here; Update deals with it first and uses
    // m_LastFragmentTool.
    switch (mode) {
    case CMolecule::ModifyBondAction:
        return CBuilderAction::BondTool;
    case CMolecule::ModifyAngleAction:
        return CBuilderAction::AngleTool;
    case CMolecule::ModifyDihedralAction:
        return CBuilderAction::DihedralTool;
    case CMolecule::InquireAction:
        return CBuilderAction::InquireTool;
    case CMolecule::AddValenceAction:
        return CBuilderAction::AddValenceTool;
    case CMolecule::DeleteAtomAction:
        return CBuilderAction::DeleteAtomTool;
    case CMolecule::InvertAction:
        return CBuilderAction::InvertAtomTool;
    case CMolecule::ClickSelectionAction:
        return CBuilderAction::ClickSelectionTool;
    case CMolecule::RubberBandSelectionAction:
        return CBuilderAction::RubberbandSelectionTool;
    default:
        return CBuilderAction::NoTool;
    }
}

CMolecule* ActiveMolecule()
{
    CViewCtrl* views = ExistingViewCtrl();
    return views ? views->ActiveMolecule() : nullptr;
}

} // namespace

// Does nothing for the tool already current or for a plain command such as HelpTool. It does not
// ask whether the action is enabled, so Update can follow the molecule while the tools are
// disabled; the slots make that test themselves.
bool CBuilderAction::SwitchTool(int tool)
{
    TAction* action = Action(tool);
    if (tool == m_CurrentTool || !action || !action->isCheckable())
        return false;
    m_CurrentTool = tool;
    // CustomDialog makes the window if needed, so it exists before ChangePalette loads from it.
    if (tool == CustomTool)
        ChangePalette(nullptr, CustomDialog() != nullptr);
    else
        SetPalette(PaletteOf(tool));
    // Asked after the palette change, when it holds only for a fragment tool. Going from Rings to
    // Bond leaves RingsTool remembered, and Update returns to it when the molecule is in build
    // mode.
    if (HasPalette())
        m_LastFragmentTool = tool;
    // Raised only around the check, so a tool slot called from there returns at once. It is still
    // down during the palette change above, where ChangePalette may need ShowDialog to work.
    m_InSlot = true;
    if (!action->isChecked())
        action->setChecked(true);
    m_InSlot = false;
    emit currentActionChanged();
    return true;
}

void CBuilderAction::SetTool(int tool)
{
    SwitchTool(tool);
}

// The default mode is set even when SwitchTool reports no change, so choosing the current tool
// again restores its mode.
void CBuilderAction::ModeTool(int tool, int mode)
{
    TAction* action = Action(tool);
    if (m_InSlot || !action || !action->isEnabled())
        return;
    SwitchTool(tool);
    CMolecule::SetDefaultAction(mode);
}

void CBuilderAction::FragmentTool(int tool)
{
    TAction* action = Action(tool);
    if (m_InSlot || !action || !action->isEnabled())
        return;
    // Has to be read before SwitchTool makes the two equal. Coming from Bond, the first click on
    // Rings finds false and only switches; the second finds true and opens the palette.
    const bool wasCurrent = m_CurrentTool == tool;
    SwitchTool(tool);
    CMolecule::SetDefaultAction(CMolecule::BuildAction);
    // A second click on the tool opens its palette.
    if (wasCurrent)
        ShowDialog();
}

// Unlike the mode tools this leaves the program-wide default action as it was.
void CBuilderAction::None()
{
    TAction* action = Action(NoTool);
    if (m_InSlot || !action || !action->isEnabled())
        return;
    SwitchTool(NoTool);
}

void CBuilderAction::AddValence()
{
    ModeTool(AddValenceTool, CMolecule::AddValenceAction);
}

void CBuilderAction::Angle()
{
    ModeTool(AngleTool, CMolecule::ModifyAngleAction);
}

void CBuilderAction::Bond()
{
    ModeTool(BondTool, CMolecule::ModifyBondAction);
}

void CBuilderAction::DeleteAtom()
{
    ModeTool(DeleteAtomTool, CMolecule::DeleteAtomAction);
}

void CBuilderAction::InvertAtom()
{
    ModeTool(InvertAtomTool, CMolecule::InvertAction);
}

void CBuilderAction::Dihedral()
{
    ModeTool(DihedralTool, CMolecule::ModifyDihedralAction);
}

void CBuilderAction::Inquire()
{
    ModeTool(InquireTool, CMolecule::InquireAction);
}

void CBuilderAction::GeneralSelection_Click()
{
    ModeTool(ClickSelectionTool, CMolecule::ClickSelectionAction);
}

void CBuilderAction::GeneralSelection_Rubberband()
{
    ModeTool(RubberbandSelectionTool, CMolecule::RubberBandSelectionAction);
}

void CBuilderAction::Elements()
{
    FragmentTool(ElementsTool);
}

void CBuilderAction::Rgroups()
{
    FragmentTool(RgroupsTool);
}

void CBuilderAction::Rings()
{
    FragmentTool(RingsTool);
}

void CBuilderAction::Biologicals()
{
    FragmentTool(BiologicalsTool);
}

void CBuilderAction::CustomSlot()
{
    SelectCustomTool(true);
}

// The tool is switched before the enabled test. If the action turns out disabled, the previous
// tool is put back and the default mode stays untouched, though the custom window has been made by
// then.
void CBuilderAction::SelectCustomTool(bool show)
{
    TAction* action = Action(CustomTool);
    if (m_InSlot || !action)
        return;
    const int previous = m_CurrentTool;
    SwitchTool(CustomTool);
    if (action->isEnabled()) {
        CMolecule::SetDefaultAction(CMolecule::BuildAction);
        if (show && previous == CustomTool)
            ShowDialog();
    } else {
        SwitchTool(previous);
    }
}

void CBuilderAction::ShowDialog()
{
    TAction* action = Action(ShowDialogTool);
    if (m_InSlot || !action || !action->isEnabled())
        return;
    if (!HasPalette()) {
        Beep();
        return;
    }
    QWidget* window = m_CurrentPalette;
    // HasPalette held above, so without a palette the custom window must exist.
    if (m_CurrentPalette) {
        m_CurrentPalette->ShowCurrentItem(true);
    } else {
        m_CustomDialog->m_OpenedByBuilder = true;
        window = m_CustomDialog;
    }
    // QWidget::show is not virtual, so the custom window is told apart and shown through its own
    // type.
    if (window->isVisible())
        window->raise();
    else if (window == m_CustomDialog)
        // Its own show places and sizes the window.
        m_CustomDialog->show();
    else
        window->show();
}

void CBuilderAction::SetPalette(CAbstractFragDialog* palette)
{
    ChangePalette(palette, false);
}

void CBuilderAction::ChangePalette(CAbstractFragDialog* palette, bool custom)
{
    // Nothing to do if the custom window stays current or the same palette does. Bond to Angle is
    // such a case: both have a null palette, so the fragment is not loaded again.
    if (custom == m_CustomCurrent && (custom || palette == m_CurrentPalette))
        return;
    // The old source gives up its mark or flag in either case, but is hidden only if it is not set
    // to stay up.
    if (CAbstractFragDialog* old = m_CurrentPalette) {
        old->ShowCurrentItem(false);
        if (!old->IsPinned())
            old->hide();
    } else if (m_CustomCurrent && m_CustomDialog) {
        m_CustomDialog->m_OpenedByBuilder = false;
        if (!m_CustomDialog->m_StaysUp)
            m_CustomDialog->hide();
    }
    m_CurrentPalette = custom ? nullptr : palette;
    m_CustomCurrent = custom;
    // Runs after both members are set, since it reads the new source from them.
    loadFragment();
    const bool pinned = custom ? m_CustomDialog && m_CustomDialog->m_StaysUp : palette && palette->IsPinned();
    if (pinned)
        ShowDialog();
}

// With no active molecule and no results showing, editing counts as allowed, so a tool can be
// chosen before a molecule is there.
bool CBuilderAction::EditingAllowed() const
{
    CMolecule* molecule = ActiveMolecule();
    CViewCtrl* views = ExistingViewCtrl();
    if (views && views->ResultsShowing(molecule))
        return false;
    return !molecule || !molecule->IsModifying();
}

void CBuilderAction::Update()
{
    // SetTool below emits currentActionChanged; a receiver that calls Update again is turned away
    // here.
    if (m_InUpdate)
        return;
    m_InUpdate = true;
    const bool editable = EditingAllowed();
    for (int tool : {AddValenceTool, AngleTool, BiologicalsTool, BondTool, CustomTool, DeleteAtomTool,
                     InvertAtomTool, DihedralTool, ElementsTool, RgroupsTool, RingsTool, ClickSelectionTool,
                     RubberbandSelectionTool})
        if (TAction* action = Action(tool))
            action->setEnabled(editable);
    CMolecule* molecule = ActiveMolecule();
    // Overrides what the loop above has just set: Inquire stays available while results are
    // showing, but needs a molecule that is not being modified.
    if (TAction* inquire = Action(InquireTool))
        inquire->setEnabled(molecule && !molecule->IsModifying());
    for (CAbstractFragDialog* palette : std::initializer_list<CAbstractFragDialog*>{
             m_ElementPalette, m_BioPalette, m_RgroupPalette, m_RingPalette})
        if (palette)
            palette->setEnabled(editable);
    if (m_CustomDialog)
        m_CustomDialog->setEnabled(editable);
    // Without a molecule the current tool stays. With one, build mode selects the last fragment
    // tool and ModifyBondAction, for instance, selects BondTool; the default action mode is not
    // changed by this.
    if (molecule) {
        const int mode = molecule->CurrentActionMode();
        SetTool(mode == CMolecule::BuildAction ? m_LastFragmentTool : ToolForMode(mode));
    }
    // This and the two tests below come after SetTool, which may have changed whether there is a
    // palette.
    if (TAction* showDialog = Action(ShowDialogTool))
        showDialog->setEnabled(HasPalette());
    if (m_FragmentComboBox)
        m_FragmentComboBox->setEnabled(editable && HasPalette());
    if (TAction* centroid = Action(PlaceAtCentroidTool))
        centroid->setEnabled(editable && HasPalette() && molecule);
    m_InUpdate = false;
}

// Receives the events of the windows that PaletteOf and CustomDialog have registered. The test of
// m_CurrentTool matters: without it, activating the current tool's own palette would count as a
// second click and call ShowDialog. The event is passed on, so the window still handles it.
bool CBuilderAction::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        // Working in a palette chooses its tool.
        if (watched == m_BioPalette && m_CurrentTool != BiologicalsTool)
            Biologicals();
        else if (watched == m_ElementPalette && m_CurrentTool != ElementsTool)
            Elements();
        else if (watched == m_RgroupPalette && m_CurrentTool != RgroupsTool)
            Rgroups();
        else if (watched == m_RingPalette && m_CurrentTool != RingsTool)
            Rings();
        else if (watched == m_CustomDialog && m_CurrentTool != CustomTool)
            SelectCustomTool(true);
    }
    return QObject::eventFilter(watched, event);
}

// A plain command on the active selection editor: it changes neither the current tool nor the
// default mode, and does nothing when there is no editor.
void CBuilderAction::GeneralSelection_None()
{
    if (CAtomSelectionWidget* editor = ActiveSelectionEditor())
        editor->DeselectAllAtomsSlot();
}

void CBuilderAction::GeneralSelection_All()
{
    if (CAtomSelectionWidget* editor = ActiveSelectionEditor())
        editor->SelectAllAtomsSlot();
}
