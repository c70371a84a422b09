// Copies of a molecule part by part (by copy flags) and the undo history of
// snapshots taken after each edit.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/builder/pointgroupdata.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/periodic/pbcdata.h"

void CMolecule::CopyFrom(const CMolecule* source, int flags)
{
    if (!source || source == this)
        return;
    if (flags & CopyAtoms) {
        const CDuvarDialogData* sourceJob = source->GetDuvarDialogData();
        const int charge = sourceJob->Charge();
        const int multiplicity = sourceJob->Multiplicity();
        m_AtomList->CopyFrom(*source->m_AtomList);
        m_ElectronCount = source->m_ElectronCount;
        GetDuvarDialogData()->SetChargeAndMultiplicity(charge, multiplicity);
    }
    if (flags & CopyModifiedState)
        m_Modified = source->m_Modified != 0 ? 1 : 0;
    if (flags & CopyCell)
        m_PBCData->AssignCell(*source->m_PBCData);
    if (flags & CopyPointGroup) {
        // The on/off switch of point-group symmetry stays as it is.
        m_AlwaysTrackPointGroup = source->m_AlwaysTrackPointGroup;
        m_IgnoreDummies = source->m_IgnoreDummies;
        m_RebondAfterSymmetrize = source->m_RebondAfterSymmetrize;
        *m_PointGroupData = *source->m_PointGroupData;
    }
    if (flags & CopyOrbitals)
        SetMOData(source->m_MOData);
    if (flags & CopyRedundantCoordinates)
        m_ModRedundant->ReadFrom(source->m_ModRedundant->ToInputLines());
    if (flags & CopyJobDescription)
        GetDuvarDialogData()->CopyFrom(*source->GetDuvarDialogData());
}

void CMolecule::SaveUndo(int flags)
{
    auto snapshot = std::make_unique<CMolecule>();
    // The snapshot's own setup is a fresh one: the active space it would
    // select must not reach the orbitals an undo gives back.
    snapshot->m_UndoSnapshot = true;
    snapshot->CopyFrom(this, flags);
    snapshot->m_AtomList->ClearAllMarks();
    auto entry = std::make_unique<CMoleculeUndo>(std::move(snapshot), flags);
    if (!m_UndoList.empty())
        m_UndoList.erase(m_UndoList.begin() + (m_UndoIndex + 1), m_UndoList.end());
    m_UndoList.push_back(std::move(entry));
    m_UndoIndex = int(m_UndoList.size()) - 1;
    RefreshMainWindowActions();
}

bool CMolecule::CanUndo() const
{
    return !IsBusy() && m_UndoIndex > 0;
}

bool CMolecule::CanRedo() const
{
    return !IsBusy() && m_UndoIndex < int(m_UndoList.size()) - 1;
}

bool CMolecule::Undo()
{
    // A long edit that lets the event loop run still holds atom pointers:
    // copying a snapshot over the atoms now would pull them from under it.
    if (!CanUndo())
        return false;
    --m_UndoIndex;
    const CMoleculeUndo& entry = *m_UndoList[size_t(m_UndoIndex)];
    CopyFrom(entry.Snapshot(), entry.Flags());
    Update(false);
    return true;
}

bool CMolecule::Redo()
{
    if (!CanRedo())
        return false;
    ++m_UndoIndex;
    const CMoleculeUndo& entry = *m_UndoList[size_t(m_UndoIndex)];
    CopyFrom(entry.Snapshot(), entry.Flags());
    Update(false);
    return true;
}

const CAtomList* CMolecule::UndoSnapshotAtoms(int n) const
{
    const int index = int(m_UndoList.size()) - 1 - n;
    if (n < 0 || index < 0)
        return nullptr;
    const CMolecule* snapshot = m_UndoList[size_t(index)]->Snapshot();
    return snapshot ? snapshot->GetAtomList() : nullptr;
}
