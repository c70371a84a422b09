// Bond perception of a molecule (UpdateBonds): the bonds recomputed from the
// positions of the atoms, with the periodic images of a cell.

#include "rbuilder/molecule/molecule.h"

#include "main/window/appwindow.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/perception/bondperception.h"
#include "rbuilder/periodic/pbcdata.h"

namespace {

// Above this many atoms the status bar says that bonds are being updated.
const int QuietAtomCount = 500;

} // namespace

void CMolecule::UpdateBonds(bool replace, bool inCell, bool interCell, bool saveUndo, bool residueBonds)
{
    RebondAtoms(replace, inCell, interCell, saveUndo, residueBonds, true);
}

bool CMolecule::RebondAtoms(bool replace, bool inCell, bool interCell, bool saveUndo, bool residueBonds,
                            bool refresh)
{
    if (m_AtomList->Count() == 0)
        return false;
    const int dimension = m_PBCData->LatticeDimension();
    const bool periodic = interCell && dimension >= 1 && dimension <= 3;
    if (!inCell && !periodic)
        return false;
    // The status text is painted at once, which lets queued events run.
    CMoleculeBusyGuard busy(this);
    const bool showStatus = m_AtomList->Count() > QuietAtomCount;
    if (showStatus)
        GlobalAppWindow()->StatusMessage(QStringLiteral("Updating Bonds ..."), -1);
    SetModifying(true, false, false);

    bool changed = false;
    if (replace)
        changed = m_AtomList->RemoveBonds(inCell, interCell, CBondList::Bonded);
    CBondPerception perception(*m_AtomList, m_BondDistanceFactors);
    if (periodic)
        changed |= perception.FindPeriodicBonds(*m_PBCData, replace, inCell);
    else
        changed |= perception.FindBonds(replace, residueBonds);
    m_AtomList->RemoveBonds(false, false, CBondList::Bonded); // every atom's bonds are now up to date

    if (changed) {
        SetModified(true, false);
        if (refresh)
            Update(saveUndo);
    }
    SetModifying(false, false, false);
    if (showStatus)
        GlobalAppWindow()->StatusMessage(QString(), -1);
    return changed;
}
