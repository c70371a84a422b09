#include "main/connctrl.h"

// Nothing to do for a new molecule; the open-file list learns of its file
// when the molecule takes a result record.
void CConnCtrl::SlotNewMolCreated(CMolecule*)
{
}

// The molecule's file references come with the connection list.
void CConnCtrl::SlotMolClosing(CMolecule*)
{
}
