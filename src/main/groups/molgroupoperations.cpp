/*
 * Applies one operation to the molecules of a group, copies molecules between groups, and shows or
 * hides what belongs to a group. The loops walk the member list itself, so nothing called inside
 * them may add or remove molecules; UpdateInternalCoordinates holds its error boxes back for that
 * reason. Copying a group or cloning it comes down to CopyMolecule for each pair.
 */
#include "main/groups/molgroup.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/error.h"
#include "utils/widgets/showhidegroup.h"

void CMolGroup::SetModifying(bool modifying)
{
    for (CMolecule* molecule : m_Molecules)
        molecule->SetModifying(modifying, false, false);
}

void CMolGroup::ReorderHydrogensLast()
{
    for (CMolecule* molecule : m_Molecules)
        molecule->ReorderHydrogensLast();
}

void CMolGroup::ReorderAtomsByBonding()
{
    for (CMolecule* molecule : m_Molecules) {
        // A molecule whose call returns false is not updated.
        if (molecule->ReorderAtomsByBonding(0))
            molecule->Update(true);
    }
}

void CMolGroup::UpdateInternalCoordinates()
{
    // Every molecule first, then the errors: a box lets events run, which may
    // add molecules to the group, take them out or end the group.
    std::vector<std::unique_ptr<CError>> errors;
    for (CMolecule* molecule : m_Molecules) {
        if (std::unique_ptr<CError> error = molecule->GetAtomList()->UpdateInternalCoordinateData(true, 0, -1, 180.0, false))
            errors.push_back(std::move(error));
    }
    // Reads only the local list, so it can go on even if a box has ended the group.
    for (const std::unique_ptr<CError>& error : errors)
        error->Report();
}

void CMolGroup::SetOptimizationFlags(bool on)
{
    for (CMolecule* molecule : m_Molecules) {
        if (on)
            molecule->GetAtomList()->SetAllOptFlags(true);
        else
            molecule->GetAtomList()->ClearAllOptFlags();
    }
}

void CMolGroup::UpdateAll(bool saveUndo)
{
    for (CMolecule* molecule : m_Molecules)
        molecule->Update(saveUndo);
}

void CMolGroup::SetConnectionEditorMode(bool on)
{
    for (CMolecule* molecule : m_Molecules) {
        // Switching off resets every molecule; switching on passes over those already in the mode,
        // so their action is not set again.
        if (!on)
            molecule->SetAction(CMolecule::DefaultAction, true);
        else if (molecule->CurrentActionMode() != CMolecule::ConnectionEditorAction)
            molecule->SetAction(CMolecule::ConnectionEditorAction, false);
    }
}

void CMolGroup::ClearConnectionEditorMarks()
{
    for (CMolecule* molecule : m_Molecules) {
        CAtomList* atoms = molecule->GetAtomList();
        // Marks and reference atom are cleared before UpdateViews, so the views draw without them.
        atoms->ClearMarkFlags(atoms->ClientID());
        molecule->SetRefAtom(0);
        molecule->UpdateViews(false, false);
    }
}

bool CMolGroup::RunningJobText(QString& text) const
{
    for (const CMolecule* molecule : m_Molecules) {
        if (molecule->JobStatusText(text))
            return true;
    }
    return false;
}

void CMolGroup::DetachJobs(bool kill)
{
    for (CMolecule* molecule : m_Molecules)
        molecule->DetachJob(kill);
}

bool CMolGroup::CopyMolecule(CMolecule* source, CMolecule* target, int copyFlags)
{
    if (!source || !target)
        return false;
    target->CopyFrom(source, copyFlags);
    target->SetModified(true, false);
    // Comes last, so that the update works on the copied data and the modified state.
    target->Update(true);
    return true;
}

void CMolGroup::CopyGroup(CMolGroup* source, CMolGroup* target, int copyFlags)
{
    if (!source || !target)
        return;
    // With 5 source and 3 target molecules the first 3 are copied; surplus molecules on either
    // side stay untouched.
    const int count = std::min(source->MoleculeCount(), target->MoleculeCount());
    for (int i = 0; i < count; ++i)
        CopyMolecule(source->MoleculeAt(i), target->MoleculeAt(i), copyFlags);
}

CMolGroup* CMolGroup::CloneGroup(CMolGroup* source, int copyFlags)
{
    if (!source)
        return nullptr;
    // The group list does not know the clone, so the caller has to delete it.
    auto* clone = new CMolGroup(0);
    const int count = source->MoleculeCount();
    for (int i = 0; i < count; ++i) {
        // Each new molecule becomes current and the next goes in behind it, which keeps the source
        // order. Only the last is announced: of 4 copies, the one at index 3.
        CMolecule* copy = clone->NewMolecule(true, i == count - 1, nullptr);
        CopyMolecule(source->MoleculeAt(i), copy, copyFlags);
    }
    return clone;
}

void CMolGroup::ShowViews()
{
    m_WindowGroup->ShowSlaves();
    for (CMolecule* molecule : m_Molecules)
        molecule->ShowDialogs();
}

void CMolGroup::HideViews()
{
    // Modifying ends only when HideSlaves returns true; the molecules' dialogs are hidden either
    // way.
    if (m_WindowGroup->HideSlaves())
        SetModifying(false);
    for (CMolecule* molecule : m_Molecules)
        molecule->HideDialogs();
}

void CMolGroup::SetVisible(bool visible)
{
    // Set here alone: calling ShowViews or HideViews directly leaves IsVisible() as it was.
    m_Visible = visible;
    if (visible)
        ShowViews();
    else
        HideViews();
}
