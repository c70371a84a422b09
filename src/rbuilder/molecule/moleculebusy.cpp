// The guard of long edits. Several edits (hydrogen addition, the clean-up
// minimisers, fragment merging) let the event loop run while they hold atom
// pointers; an undo, redo or deletion that arrived meanwhile would free the
// atoms under them. While such an edit runs the molecule is busy: undo and
// redo are refused, and a deletion waits until the last edit ends. A
// clean-up's Cancel (CancelClean) only clears the run flag and always gets
// through.

#include "rbuilder/molecule/molecule.h"

#include <QEvent>

void CMolecule::EnterBusy()
{
    ++m_BusyDepth;
}

void CMolecule::LeaveBusy()
{
    if (m_BusyDepth == 0)
        return;
    if (--m_BusyDepth > 0)
        return;
    // A command that waited for the end (a close) may ask for deletion while
    // it hears of it; the edit's caller may still touch the molecule on its
    // way out, so every deferred deletion runs from the event loop.
    const bool wasEnding = m_EndingBusy;
    m_EndingBusy = true;
    emit BusyEnded();
    m_EndingBusy = wasEnding;
    // Undo and Redo were refused while the edit ran, and the snapshot it
    // recorded could not enable them then: the menu catches up now.
    RefreshMainWindowActions();
    if (m_DeletionPending && !IsBusy())
        deleteLater();
}

void CMolecule::DeleteWhenIdle()
{
    if (IsBusy() || m_EndingBusy)
        m_DeletionPending = true;
    else
        delete this;
}

bool CMolecule::event(QEvent* event)
{
    if (event->type() == QEvent::DeferredDelete && IsBusy()) {
        m_DeletionPending = true;
        return true;
    }
    return QObject::event(event);
}

CMoleculeBusyGuard::CMoleculeBusyGuard(CMolecule* molecule)
    : m_Molecule(molecule)
{
    if (m_Molecule)
        m_Molecule->EnterBusy();
}

CMoleculeBusyGuard::~CMoleculeBusyGuard()
{
    if (m_Molecule)
        m_Molecule->LeaveBusy();
}
