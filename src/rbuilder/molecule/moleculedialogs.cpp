/*
 * Shows or hides the molecule's window group as one; a successful hide also ends the modifying
 * state and announces it.
 */
#include "rbuilder/molecule/molecule.h"

#include "utils/widgets/showhidegroup.h"

void CMolecule::ShowDialogs()
{
    m_WindowGroup->ShowSlaves();
}

void CMolecule::HideDialogs()
{
    if (!m_WindowGroup->HideSlaves())
        return;
    if (m_Modifying) {
        m_Modifying = false;
        emit ModifyingSignal(false, m_ActionMode == ReadOnlyAction, false, false);
    }
    RefreshMainWindowActions();
}
