// Writable access to the snapshot of the current undo step, for the editors
// whose changes (atom groups, for one) must survive an undo and a redo.

#include "rbuilder/molecule/molecule.h"

CAtomList* CMolecule::CurrentUndoSnapshotAtoms()
{
    // The current step, not the newest: after undoing, the newest is a step
    // that a redo brings back, and an edit written there would be lost.
    if (m_UndoIndex < 0 || m_UndoIndex >= int(m_UndoList.size()))
        return nullptr;
    CMolecule* snapshot = m_UndoList[size_t(m_UndoIndex)]->Snapshot();
    return snapshot ? snapshot->GetAtomList() : nullptr;
}
