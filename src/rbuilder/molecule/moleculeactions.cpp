// The builder action of a molecule: the mode and the state of the fixed
// state table, the application-wide default mode, and the switches between
// them.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/atomlist/connectioneditor.h"
#include "dialogs/pdb/selectdialog.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/actionstate.h"

#include <QWidget>

// Until SetDefaultAction is called, a request for DefaultAction resolves to DefaultAction itself.
int CMolecule::DefaultActionMode = CMolecule::DefaultAction;

void CMolecule::SetDefaultAction(int mode)
{
    DefaultActionMode = mode;
    // The mode is stored first because DefaultActionChanged takes it from DefaultActionMode, not
    // from an argument.
    if (CDefaultActionSignal* shared = CDefaultActionSignal::Instance(false))
        shared->Activate();
}

void CMolecule::DefaultActionChanged()
{
    SetAction(DefaultActionMode, false);
}

namespace {
// The states in which a tool window drives the molecule: the three
// "Adjusting..." states, the two editors, inversion, layers and selection.
bool IsToolActiveState(int state)
{
    switch (state) {
    case 5: case 9: case 14: case 21: case 22: case 23: case 24: case 27: case 28:
        return true;
    default:
        return false;
    }
}
} // namespace

// Enters the first state of the mode, with DefaultAction resolved to the application-wide one.
// Asking for the current mode again still has an effect: it returns to the first state and drops
// the picks, which DeleteAtomClick relies on after a deletion.
void CMolecule::SetAction(int mode, bool force)
{
    // Hot Atom is permanent: the builder palette's fragment preview uses it.
    if (m_ActionMode == HotAtomAction)
        mode = HotAtomAction;
    else if (mode == DefaultAction)
        mode = DefaultActionMode;

    // This tests the state being left, so it must come before SetActionState. Without force, a
    // molecule that is not the active one keeps its tool state and ignores the request, so a
    // caller cannot assume that the mode has changed.
    if (IsToolActiveState(m_ActionState)) {
        if (!force && !IsActiveMolecule())
            return;
        EndActiveTool();
    }

    SetActionState(FirstStateOfMode(mode));
    PostStatusMessage(QString(), 0);
    // The picks are emptied before the loop, which in Hot Atom mode lists the marked atoms again.
    m_AtomList->RepAtoms().clear();

    const BRUtil_UniqueID& own = m_AtomList->ClientID();
    bool redraw = false;
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        CAtomMarkMap marks = atom->GetMarks();
        // Read before the marks are cleared below; afterwards nothing would tell that the views
        // need a redraw.
        if (marks.AnyPickNumberShown() || marks.AnyBuilderPick())
            redraw = true;
        atom->SetFlag(CAtom::CleanFixedFlag, false);
        atom->SetFlag(CAtom::FragmentMoveFlag, true);
        if (mode == HotAtomAction && marks.AnyHotAtom()) {
            const CRepAtom pick{ atom, 0, 0 };
            if (!m_AtomList->RepAtoms().contains(pick))
                m_AtomList->RepAtoms().append(pick);
        } else {
            marks.SetHotAtom(false, own);
        }
        // The marks are a local copy, so these changes reach the atom only through SetMarks.
        marks.SetPickNumberShown(false, own);
        marks.SetBuilderPick(false, own);
        atom->SetMarks(marks);
    }
    if (redraw)
        UpdateViews(false, false);
    m_WorkAtomList->Reset(0);
    RefreshMainWindowActions();
    emit currentActionChanged();
}

void CMolecule::SetActionState(int state)
{
    const CActionState& row = ActionStateAt(state);
    // State and mode come from the same row and are both stored before the signals, so a slot that
    // asks for them sees the new pair.
    m_ActionState = row.state;
    m_ActionMode = row.mode;
    emit actionMessage(QString::fromLatin1(row.modeName));
    emit nextStepMessage(QString::fromLatin1(row.prompt));
}

QString CMolecule::ActionModeName() const
{
    // A state outside 0 to ActionStateCount - 1 gives an empty name and never reaches the table
    // lookup.
    if (m_ActionState < 0 || m_ActionState >= ActionStateCount)
        return QString();
    return QString::fromLatin1(ActionStateAt(m_ActionState).modeName);
}

QString CMolecule::ActionPrompt() const
{
    if (m_ActionState < 0 || m_ActionState >= ActionStateCount)
        return QString();
    return QString::fromLatin1(ActionStateAt(m_ActionState).prompt);
}

void CMolecule::EndActiveTool()
{
    // The slider's own cancel, the group's connection editor and the layer
    // selection tool's close-for-another-tool join here with their windows.
    if (m_FlexnudgerDialog && m_FlexnudgerDialog->isVisible())
        QMetaObject::invokeMethod(m_FlexnudgerDialog.data(), "slotCancel");
    if (CConnectionEditor* editor = m_Group ? m_Group->ConnectionEditor() : nullptr; editor && editor->isVisible())
        editor->CancelSlot();
    if (CSelectDialog* dialog = SelectDialog(); dialog && dialog->isVisible())
        dialog->CloseForOtherTool();
}

void CMolecule::UpdateResultsMode(bool raiseTools)
{
    // While results show, only a molecule in Inquire that is not being modified stays in Inquire;
    // one in Build, for example, becomes read-only. Once they no longer show, read-only goes back
    // to Inquire and other modes are left alone.
    if (GlobalViewCtrl()->ResultsShowing(this)) {
        if (m_Modifying || m_ActionMode != InquireAction)
            SetAction(ReadOnlyAction, false);
        else
            SetAction(InquireAction, false);
    } else if (m_ActionMode == ReadOnlyAction) {
        SetAction(InquireAction, false);
    }
    if (raiseTools) {
        for (QWidget* window : { m_FlexnudgerDialog.data(), m_CleanDialog.data(), m_SelectDialog.data() }) {
            if (window && window->isVisible())
                window->raise();
        }
        RaiseTools();
        if (CConnectionEditor* editor = m_Group ? m_Group->ConnectionEditor() : nullptr; editor && editor->isVisible())
            editor->raise();
    }
}

void CMolecule::SetModRedAction(bool on)
{
    SetAction(on ? RedundantCoordinateAction : DefaultAction, false);
}
