// The connection editor's clicks in the group's view (reference atom and tag
// swaps) and its Z-matrix tools.

#include "dialogs/atomlist/connectioneditor.h"

#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/error.h"
#include "utils/core/messagebox.h"

#include <QCheckBox>

namespace {

// Turns picks in the group's view into reference atom choices and tag swaps, and runs the Z-matrix
// menu's steps on the whole group or on the current molecule. A click supplies one tag and
// m_RefAtom the other, and SwapWithRef works on the pair. Steps that alter the group set
// m_Modified, because CancelSlot writes the saved copy back only when it is set. Steps that can
// renumber atoms also clear the reference atom and run SetAutoFix again, since an old tag may then
// name another atom.
constexpr int LeftClick = 1;
constexpr int MiddleClick = 2; // also Shift with the left button
constexpr int RightClick = 3;

// BuildWidgets stores these values as plain numbers in the menu's actions, so both lists must stay
// in step: Reorder is 2 here and "&Reorder" carries 2 there.
enum ZMatTool { SortHydrogens = 1, Reorder, Reconnect, OptAll, OptNone };

constexpr int ToolMessageTime = 2000;

} // namespace

// Returns true only when the pick hit an atom of the current molecule. A miss clears the reference
// atom but still raises the editor.
bool CConnectionEditor::HandleClick(double x, double y, double z, int clickKind, CGraphicView* view)
{
    if (!m_MolGroup)
        return false;
    CMolecule* molecule = m_MolGroup->CurrentMolecule();
    CAtom* atom = molecule ? molecule->PickAtom(x, y, z, view).atom : nullptr;
    if (!atom) {
        SetRefAtomSlot(0);
        raise();
        return false;
    }
    const int tag = atom->Tag();
    const int position = m_MolGroup->IndexOf(molecule);
    switch (clickKind) {
    case LeftClick:
        SetRefAtomSlot(tag);
        break;
    case MiddleClick: {
        // Successive clicks give the clicked atoms consecutive tags.
        int next = m_RefAtom + 1;
        // In a molecule of 12 atoms a reference of 12 gives 13, which becomes 0: that click only
        // clears the reference, and the next one starts again at 1.
        if (next > molecule->GetAtomList()->Count())
            next = 0;
        SetRefAtomSlot(next);
        // With reference 4, a click on tag 9 first moves the reference to 5 and then swaps with
        // tag 9. The member is read back because SetRefAtomSlot decides what is stored.
        if (m_RefAtom != 0) {
            SwapWithRef(position, tag);
            m_Modified = true;
        }
        break;
    }
    case RightClick:
        if (m_RefAtom == 0) {
            SetRefAtomSlot(tag);
        } else {
            SwapWithRef(position, tag);
            m_Modified = true;
        }
        break;
    default:
        break;
    }
    raise();
    return true;
}

// Holds the current molecule or nothing. The pointers are borrowed, so a list must be fetched
// again after anything that lets events run.
std::vector<CMolecule*> CConnectionEditor::ToolMolecules() const
{
    if (!m_MolGroup)
        return {};
    if (CMolecule* current = m_MolGroup->CurrentMolecule())
        return {current};
    return {};
}

void CConnectionEditor::ZMatActionSlot(int id)
{
    if (!m_MolGroup)
        return;
    // The group-wide forms, or the same step on the current molecule only.
    const bool wholeGroup = !m_GroupFlag || m_GroupFlag->isChecked();
    std::vector<CMolecule*> current = ToolMolecules();
    switch (id) {
    case SortHydrogens:
        SetStatusMessage(tr("Moving Hydrogens to the bottom of the list"), false, ToolMessageTime);
        if (wholeGroup)
            m_MolGroup->ReorderHydrogensLast();
        else
            for (CMolecule* molecule : current)
                molecule->ReorderHydrogensLast();
        m_Modified = true;
        SetRefAtomSlot(0);
        SetAutoFix();
        break;
    case Reorder:
        // Without earlier changes there is nothing to lose, so the question is skipped.
        if (m_Modified) {
            // The question runs an event loop: a finished job may take
            // molecules, the group or this editor away meanwhile.
            const QPointer<CConnectionEditor> self(this);
            // The order of the tests matters: self must be checked before m_MolGroup, which is a
            // member of an editor that may be gone.
            if (report_warning_mb(tr("Reorder Warning"), tr("Reorder may undo previous changes.  Continue?"), 2)
                    != MessageBoxYes
                || !self || !m_MolGroup)
                return;
            current = ToolMolecules();
        }
        SetStatusMessage(tr("Reorder atoms based on connectivity"), false, ToolMessageTime);
        if (wholeGroup)
            m_MolGroup->ReorderAtomsByBonding();
        else
            for (CMolecule* molecule : current) {
                if (molecule->ReorderAtomsByBonding(0))
                    molecule->Update(true);
            }
        m_Modified = true;
        SetRefAtomSlot(0);
        SetAutoFix();
        break;
    case Reconnect:
        SetStatusMessage(tr("Redefining NA, NB, NC"), false, ToolMessageTime);
        // Noted before a warning is shown: its box lets events run, and a
        // Cancel meanwhile must put back what was reconnected.
        m_Modified = true;
        if (wholeGroup)
            m_MolGroup->UpdateInternalCoordinates();
        else
            for (CMolecule* molecule : current) {
                // The returned error is owned here and freed after its report; the loop then goes
                // on to the next molecule.
                if (std::unique_ptr<CError> error =
                        molecule->GetAtomList()->UpdateInternalCoordinateData(true, 0, -1, 180.0, false))
                    error->Report();
            }
        break;
    case OptAll:
    // Flags do not renumber atoms, so the reference atom stays as it is.
    case OptNone:
        SetStatusMessage(id == OptAll ? tr("Setting All Optimization Flags to 1")
                                      : tr("Setting All Optimization Flags to 0"),
                         false, ToolMessageTime);
        if (wholeGroup)
            m_MolGroup->SetOptimizationFlags(id == OptAll);
        else
            for (CMolecule* molecule : current) {
                if (id == OptAll)
                    molecule->GetAtomList()->SetAllOptFlags(true);
                else
                    molecule->GetAtomList()->ClearAllOptFlags();
            }
        m_Modified = true;
        break;
    default:
        break;
    }
}
