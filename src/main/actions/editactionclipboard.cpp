// The Edit menu's clipboard: Copy and Cut into the private clipboard
// molecule, and the three ways of pasting it (or the builder's fragment).

#include "main/actions/editaction.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/builder/customfragmentdialog.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/actions/builderaction.h"
#include "main/actions/fileaction.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QAction>
#include <QActionGroup>

// Moves structures between the active molecule and the private clipboard molecule. Copy fills a
// fresh molecule and then drops the atoms that are not selected. Cut does the same and calls
// Delete when ActiveSelection finds selected atoms; otherwise it takes the molecule object itself
// out of its group. Both finish in AnnounceClipboard, so the clipboard must be in place before
// that call. The pastes read PasteSource: Paste0 replaces the active molecule, Paste2 adds one to
// its group, and Paste1 inserts atoms into the active molecule.
CAtomSelectionWidget* CEditAction::ActiveSelection()
{
    CGraphicView* view = ActiveView();
    CMolecule* molecule = ActiveMolecule();
    CAtomSelectionWidget* selection = view ? view->AtomSelectionWidget() : nullptr;
    // A selection editor bound to another molecule says nothing about the
    // atoms of this one.
    if (!selection || !molecule || selection->Molecule() != molecule || selection->CountSelectedAtoms(false) == 0)
        return nullptr;
    return selection;
}

// Asks the view directly instead of ActiveSelection, which gives null for an editor that has no
// atoms selected or is bound to another molecule. Such an editor is still cleared here when its
// own option asks for it.
void CEditAction::ClearSelectionAfterUse()
{
    CGraphicView* view = ActiveView();
    CAtomSelectionWidget* selection = view ? view->AtomSelectionWidget() : nullptr;
    if (selection && selection->ClearSelectionsAfterUse())
        selection->DeselectAllAtomsSlot();
}

// Takes ownership of the molecule, which must not be the current clipboard: that one is deleted
// first. Going through ReleaseClipboard matters, since a bare reset would delete a cut molecule
// without letting go of its file.
void CEditAction::TakeClipboard(CMolecule* molecule)
{
    ReleaseClipboard();
    m_Clipboard.reset(molecule);
}

void CEditAction::ReleaseClipboard()
{
    // A cut molecule still holds its file open, as a group member does until
    // it closes: let go of the file as the group would.
    if (m_Clipboard && m_Clipboard->ResultData())
        GlobalConnCtrl()->SlotMolClosing(m_Clipboard.get());
    m_Clipboard.reset();
}

// Needs a clipboard; Copy and Cut each call TakeClipboard beforehand.
void CEditAction::AnnounceClipboard()
{
    m_Clipboard->GetAtomList()->ClearAllMarks();
    m_Clipboard->SetGroup(nullptr);
    // The enabled states depend on the last Update, so it runs once the new clipboard is in place.
    Update();
    AppWindow* window = ExistingAppWindow();
    CBuilderAction* builder = window ? window->BuilderAction() : nullptr;
    if (CCustomFragmentDialog* custom = builder ? builder->CustomFragmentWindow() : nullptr) {
        // This runs at each Copy and Cut, and the unique connection keeps the dialog's slot from
        // running once per earlier call: after three copies it would otherwise run three times.
        // Connecting before the emit lets a dialog opened since the last copy hear this one.
        connect(this, &CEditAction::ClipboardMolChangedSignal, custom, &CCustomFragmentDialog::ClipboardMolChangedSlot,
                Qt::UniqueConnection);
        if (custom->HasValidLibrary())
            builder->SelectCustomTool(false);
    }
    emit ClipboardMolChangedSignal(m_Clipboard.get());
}

void CEditAction::CopySlot()
{
    if (Allowed(m_Copy))
        Copy(true);
}

// Does not test whether the Copy action is enabled; CopySlot does that. Cut passes false because
// Delete still needs the selection afterwards.
void CEditAction::Copy(bool clearSelection)
{
    CMolecule* molecule = ActiveMolecule();
    if (!molecule)
        return;
    TakeClipboard(new CMolecule());
    // The whole structure is copied first, so that KeepSelectedAtoms can match original and copy
    // by position.
    CMolGroup::CopyMolecule(molecule, m_Clipboard.get(), CMolecule::StructureCopyFlags);
    KeepSelectedAtoms();
    AnnounceClipboard();
    if (clearSelection)
        ClearSelectionAfterUse();
}

void CEditAction::KeepSelectedAtoms()
{
    CMolecule* molecule = ActiveMolecule();
    if (!m_Clipboard || !ActiveView() || !molecule)
        return;
    const CAtomList* atoms = molecule->GetAtomList();
    CAtomList* copied = m_Clipboard->GetAtomList();
    // The same elements in the same order let index i stand for the same atom in both lists. If
    // they differ, the clipboard stays whole.
    if (atoms->Count() == 0 || !atoms->HasSameElements(*copied))
        return;
    CAtomSelectionWidget* selection = ActiveSelection();
    if (!selection)
        return;
    // Collected first and removed in one go, since removing inside the loop would shift the later
    // indices. With three atoms and only atom 0 selected, copies 1 and 2 are listed and one atom
    // remains.
    CAtomPointerList unselected;
    for (int i = 0; i < atoms->Count(); ++i)
        if (!selection->IsGenerallySelected(atoms->AtomAt(i)))
            unselected.append(copied->AtomAt(i));
    if (unselected.isEmpty())
        return;
    copied->RemoveAtoms(unselected, false, true);
    m_Clipboard->SetModified(true, false);
}

// The molecule must have a group. When deleteOld is false the caller becomes responsible for the
// old molecule, as Cut does by making it the clipboard. If the group refuses, the unused empty
// molecule is deleted here.
bool CEditAction::ReplaceByEmpty(CMolecule* molecule, bool deleteOld)
{
    auto* empty = new CMolecule();
    empty->SaveUndo(CMolecule::UndoCopyFlags);
    if (molecule->Group()->ReplaceMolecule(molecule, empty, deleteOld))
        return true;
    delete empty;
    return false;
}

void CEditAction::Cut()
{
    if (!Allowed(m_Cut))
        return;
    if (ActiveSelection()) {
        Copy(false);
        Delete();
        ClearSelectionAfterUse();
        return;
    }
    CMolecule* molecule = ActiveMolecule();
    CMolGroup* group = molecule->Group();
    // The molecule itself moves into the clipboard; one that no group holds
    // could not leave its view.
    if (!group)
        return;
    // With two or more molecules the group can simply lose one; a single molecule needs an empty
    // one in its place.
    if (group->MoleculeCount() < 2) {
        if (!ReplaceByEmpty(molecule, false))
            return;
    } else if (!group->RemoveMolecule(molecule)) {
        return;
    }
    // Only after the molecule has left its group, so that it never has two owners. A refused
    // removal returns above and keeps the previous clipboard.
    TakeClipboard(molecule);
    GlobalViewCtrl()->UpdateGroupViews(group);
    GlobalMolGroupCtrl()->RemoveGroupIfEmpty(group);
    AnnounceClipboard();
}

// Shared by the three pastes, which each test their own action first. The group is needed to
// replace or add a molecule and to update the views.
bool CEditAction::PastePreconditions() const
{
    CMolecule* molecule = ActiveMolecule();
    return PasteSource() && m_PasteGroup->isEnabled() && molecule && molecule->Group();
}

void CEditAction::FillPasted(CMolecule* molecule) const
{
    // The generic record goes first: attaching a record takes its geometry.
    AttachGenericConnection(molecule);
    CMolGroup::CopyMolecule(PasteSource(), molecule, CMolecule::StructureCopyFlags);
    molecule->GetAtomList()->ClearAllMarks();
}

void CEditAction::Paste0()
{
    if (!m_Paste0->isEnabled() || !PastePreconditions())
        return;
    CMolecule* active = ActiveMolecule();
    CMolGroup* group = active->Group();
    auto* molecule = new CMolecule();
    FillPasted(molecule);
    // On success the group deletes the old molecule, so active must not be used below. On failure
    // the new molecule is still owned here.
    if (!group->ReplaceMolecule(active, molecule, true)) {
        delete molecule;
        return;
    }
    molecule->SetAction(CMolecule::BuildAction, false);
    GlobalViewCtrl()->UpdateGroupViews(group);
    if (CGraphicView* view = ActiveView())
        if (CGLViewWidget* gl = view->CurrentGLView())
            gl->Refresh(false);
}

void CEditAction::Paste2()
{
    if (!m_Paste2->isEnabled() || !PastePreconditions())
        return;
    CMolecule* active = ActiveMolecule();
    // No atoms alone is not enough: a molecule with a lattice dimension of 3, or with a result
    // record, is kept and the paste becomes a new group member.
    const bool empty = active->GetAtomList()->Count() == 0 && !active->ResultData()
                       && active->GetPBCData()->LatticeDimension() == 0;
    if (empty) {
        // An empty molecule is replaced, as Replace Molecule does (the group
        // enables both alike).
        Paste0();
        return;
    }
    CMolGroup* group = active->Group();
    CMolecule* molecule = group->NewMolecule(true, true, nullptr);
    FillPasted(molecule);
    molecule->SetAction(CMolecule::BuildAction, false);
    GlobalViewCtrl()->UpdateGroupViews(group);
}

void CEditAction::Paste1()
{
    if (!m_Paste1->isEnabled() || !PastePreconditions())
        return;
    CMolecule* active = ActiveMolecule();
    // A temporary copy takes the mark and flag changes, so neither the paste source nor the atoms
    // already in the active molecule are touched by them.
    std::unique_ptr<CMolecule> atoms(new CMolecule());
    CMolGroup::CopyMolecule(PasteSource(), atoms.get(), CMolecule::CopyAtoms);
    atoms->GetAtomList()->ClearAllMarks();
    atoms->GetAtomList()->SetAllOptFlags(true);
    active->InsertAtomList(atoms->GetAtomList(), false, true);
    atoms.reset();
    active->SetAction(CMolecule::BuildAction, false);
    GlobalViewCtrl()->UpdateGroupViews(active->Group());
}
