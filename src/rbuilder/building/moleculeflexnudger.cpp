// The Flexnudge slider of a molecule: opening it for a bond, angle or
// dihedral, its four slots, and applying each slider value to the geometry
// (live, on OK with one undo step, or back to the saved atoms on Cancel).

#include "rbuilder/molecule/molecule.h"

#include "dialogs/builder/flexnudgerdialog.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/gapp.h"
#include "main/window/windowplacement.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/error.h"
#include "utils/widgets/showhidegroup.h"

#include <cmath>

namespace {
// ApplyFlexnudgerValue changes geometry in these three action states alone; the state picks the
// branch, and the kind constants below say whether a value is live, final or a way back.
constexpr int AdjustingBondState = 5, AdjustingAngleState = 9, AdjustingDihedralState = 14;
constexpr int LiveChange = 0, OkChange = 1, CancelChange = 2;
} // namespace

// The cast gives null when no dialog is held, so callers test the result before they use it.
CFlexnudgerDialog* CMolecule::Flexnudger() const
{
    return qobject_cast<CFlexnudgerDialog*>(m_FlexnudgerDialog.data());
}

// Kinds 3, 4 and 5 map to a bond, angle and dihedral slide; another kind returns before the dialog
// or the molecule is touched. The dialog is built once, kept in m_FlexnudgerDialog and set up
// again for each later slide. When its set-up fails, the Cancel slot runs, so the molecule does
// not stay in a slide without a slider.
void CMolecule::OpenFlexnudger(int kind, int value1, int value2, double low, double high, double current,
                               CGraphicView*)
{
    int mode = 0;
    switch (kind) {
    case 3: mode = CFlexnudgerDialog::BondSlide; break;
    case 4: mode = CFlexnudgerDialog::AngleSlide; break;
    case 5: mode = CFlexnudgerDialog::DihedralSlide; break;
    default: return;
    }
    CFlexnudgerDialog* dialog = Flexnudger();
    if (!dialog) {
        dialog = new CFlexnudgerDialog(GApp::NewHiddenParent(), "Slider Dialog");
        if (!dialog->CreateControls(mode, low, high, 0.1, current)) {
            // A kept dialog without controls would break the next slide.
            delete dialog;
            FlexnudgerCancelSlot();
            return;
        }
        // Connected at creation only. Connecting again on reuse would run each slot twice per
        // signal.
        connect(dialog, &CFlexnudgerDialog::signalSliderAdjusted, this, &CMolecule::FlexnudgerAdjustedSlot);
        connect(dialog, &CFlexnudgerDialog::signalOk, this, &CMolecule::FlexnudgerOKSlot);
        connect(dialog, &CFlexnudgerDialog::signalCancel, this, &CMolecule::FlexnudgerCancelSlot);
        connect(dialog, &CFlexnudgerDialog::signalBondTypeChanged, this, &CMolecule::FlexnudgerBondTypeChangedSlot);
        m_FlexnudgerDialog = dialog;
    } else if (dialog->isHidden()) {
        // The flags go along because Qt's one-argument setParent resets the window type, which
        // would turn the dialog into an embedded child widget.
        dialog->setParent(GApp::NewHiddenParent(), CFlexnudgerDialog::WindowFlags());
    }
    dialog->SetMode(mode);
    SetModifying(true, false, false);

    CGraphicView* shown = GlobalViewCtrl()->ActivateMoleculeView(this);
    PlaceWidgetNear(dialog, shown ? shown->window() : nullptr, 15, 2, false, false);
    if (dialog->Initialize(mode, value2, value1, low, high, 0.1, current))
        m_WindowGroup->AddSlave(dialog, true);
    else
        FlexnudgerCancelSlot();
}

void CMolecule::FlexnudgerAdjustedSlot(double value)
{
    ApplyFlexnudgerValue(value, LiveChange);
}

// HUGE_VAL stands for "no length given": the bond branch of ApplyFlexnudgerValue then sets the
// bond type and returns before it changes the distance.
void CMolecule::FlexnudgerBondTypeChangedSlot()
{
    ApplyFlexnudgerValue(HUGE_VAL, LiveChange);
}

// The modifying flag is cleared ahead of the early return, so it goes even when the dialog is gone
// or already hidden. In that case the value is not applied.
void CMolecule::FlexnudgerOKSlot()
{
    SetModifying(false, false, false);
    CFlexnudgerDialog* dialog = Flexnudger();
    if (!dialog || !dialog->isVisible())
        return;
    SetModified(true, true);
    ApplyFlexnudgerValue(dialog->Value(), OkChange);
    SetModified(true, false);
    // Forced: the slide is over, so there is no tool left for the guard of
    // a molecule that is not the active one to keep; unforced, that molecule
    // would stay "Adjusting..." with its picks shown and ignore every mode
    // change until clicked.
    SetAction(CurrentActionMode(), true);
}

// Also the way out when OpenFlexnudger cannot set up its dialog. The 0.0 is a filler: a cancel
// returns from ApplyFlexnudgerValue before the value is read.
void CMolecule::FlexnudgerCancelSlot()
{
    SetModifying(false, false, false);
    ApplyFlexnudgerValue(0.0, CancelChange);
    Update(false);
    // Forced, as after OK.
    SetAction(CurrentActionMode(), true);
}

// The saved atoms are copied back only if their count equals the live count; otherwise the
// geometry stays as it is. The saved list is reset in both cases, so a slide's copy serves for one
// restore.
void CMolecule::RestoreSavedAtoms()
{
    if (m_ModRedundant)
        m_ModRedundant->UpdateAll();
    // The saved atoms take the live pick marks, so that the picks stay shown.
    if (m_WorkAtomList->Count() == m_AtomList->Count()) {
        for (int i = 0; i < m_AtomList->Count(); ++i)
            m_WorkAtomList->AtomAt(i)->SetMarks(m_AtomList->AtomAt(i)->GetMarks());
        // Taken by value before CopyFrom, which works on the very list that owns the picks, and
        // written back afterwards.
        const QList<CRepAtom> picks = m_AtomList->RepAtoms();
        m_AtomList->CopyFrom(*m_WorkAtomList);
        // The same atom objects stay in place, so the picks still name them.
        m_AtomList->RepAtoms() = picks;
    }
    m_WorkAtomList->Reset(0);
}

// The common path of live changes, OK and Cancel. It measures the present value, asks the matching
// Change method for the new one, and on an error shows the text and puts the slider back to the
// measured value.
void CMolecule::ApplyFlexnudgerValue(double value, int kind)
{
    const int state = CurrentActionState();
    CFlexnudgerDialog* dialog = Flexnudger();
    const QList<CRepAtom>& picks = m_AtomList->RepAtoms();
    const bool adjusting
        = state == AdjustingBondState || state == AdjustingAngleState || state == AdjustingDihedralState;
    // Outside a slide nothing is changed, but an OK still drops the saved atoms.
    if (!adjusting) {
        if (kind == OkChange)
            m_WorkAtomList->Reset(0);
        return;
    }
    if (kind == CancelChange) {
        RestoreSavedAtoms();
        if (state == AdjustingBondState)
            m_PBCData->RestoreCellLengths();
        // RestoreSavedAtoms calls UpdateAll before its copy; ResolveAll has to follow the copy,
        // when the restored atoms are in place.
        if (m_ModRedundant)
            m_ModRedundant->ResolveAll();
        return;
    }
    if (!dialog)
        return;
    const bool commit = kind == OkChange;
    std::unique_ptr<CError> error;
    double before = 0.0;
    if (state == AdjustingBondState) {
        if (picks.size() < 2)
            return;
        // Copies, because picks refers to the live list and the calls below change the molecule.
        const CRepAtom first = picks.at(0), second = picks.at(1);
        // A plain live slide skips this block, so the bond type is set only when it changes and
        // once more on OK. After a type change the method ends here; on OK it goes on to the
        // length.
        if (value == HUGE_VAL || commit) {
            // The offset is asked for in both directions, and a negative answer is passed to
            // SetBond as 0.
            const int forward = m_PBCData->CellOffsetFlags(first.replica, second.replica);
            const int backward = m_PBCData->CellOffsetFlags(second.replica, first.replica);
            if (SetBond(dialog->SelectedBondType(), first.atom, second.atom, forward < 0 ? 0 : forward,
                        backward < 0 ? 0 : backward, false)
                && !commit)
                UpdateViews(false, false);
            if (!commit)
                return;
        }
        // Measured before the change, since a failed change needs it to reset the slider. The
        // angle and dihedral branches do the same.
        before = ReplicaDistance(first, second);
        error = ChangeBondLength(value, first, second, dialog->DisplacementType(0), dialog->DisplacementType(1),
                                 commit);
    } else if (state == AdjustingAngleState) {
        if (picks.size() < 3)
            return;
        const CRepAtom a = picks.at(0), b = picks.at(1), c = picks.at(2);
        before = ReplicaAngle(a.atom, b.atom, c.atom, a.replica, b.replica, c.replica);
        error = ChangeBondAngle(value, a, b, c, dialog->DisplacementType(0), dialog->DisplacementType(1),
                                dialog->DisplacementType(2), dialog->ReferenceNormal(), commit);
    } else {
        if (picks.size() < 4)
            return;
        const CRepAtom a = picks.at(0), b = picks.at(1), c = picks.at(2), d = picks.at(3);
        before = ReplicaDihedral(a.atom, b.atom, c.atom, d.atom, a.replica, b.replica, c.replica, d.replica);
        // Only the settings of the two end atoms, 0 and 3, are passed; the angle branch passes
        // those of its three atoms.
        error = ChangeDihedral(value, a, b, c, d, dialog->DisplacementType(0), dialog->DisplacementType(3), commit);
    }
    if (error) {
        dialog->ShowStatusMessage(error->GetFullText());
        error.reset();
        dialog->SetValue(before);
        if (commit)
            Update(true);
        else
            UpdateViews(false, false);
    } else if (!commit) {
        UpdateViews(false, false);
    }
    // Live changes keep the saved atoms, because a later Cancel still needs them; OK ends that
    // need.
    if (commit)
        m_WorkAtomList->Reset(0);
}
