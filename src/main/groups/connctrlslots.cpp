#include "main/groups/connctrl.h"

// Nothing to do for a new molecule; the open-file list learns of its file
// when the molecule takes a result record.
void CConnCtrl::SlotNewMolCreated(CMolecule*)
{
}

// A closing molecule lets go of its file, and of its job directory.
void CConnCtrl::SlotMolClosing(CMolecule* molecule)
{
    Release(molecule, true, false);
}
