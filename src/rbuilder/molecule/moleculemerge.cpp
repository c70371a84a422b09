// Merging a placed, pasted or loaded structure into the molecule: join
// bonds of ideal length, valence completion or trimming at the joined atoms,
// the best dihedral about the new bond, and the spin multiplicity for the new
// electron count.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/spinmultiplicity.h"
#include "utils/core/error.h"
#include "utils/math/mathutil.h"

#include <algorithm>


// Moves the fragment's atoms into the molecule, bonds hotAtom to the targets, restores the
// valences, and only then places the fragment and recounts the electrons. hotAtom belongs to the
// fragment, the targets to the molecule; bondTypes and previousOrders run parallel to the targets.
// The fragment list gives up its atoms, except when the molecule is empty.
void CMolecule::MergeFragment(CAtomList* fragmentAtoms, bool update, CAtom* hotAtom, QList<CAtom*>* targetBondAtoms,
                              QList<CBond::BondType>* bondTypes, bool optimizeDihedral, bool addHydrogens,
                              bool deleteValenceAtoms, bool deleteTerminals, double hotPreviousOrder,
                              QList<double>* previousOrders, bool cleanHot)
{
    if (!fragmentAtoms || fragmentAtoms->Count() == 0)
        return;
    // Valence completion and the clean-up let the event loop run.
    CMoleculeBusyGuard busy(this);
    CAtomList* atoms = GetAtomList();
    const int previousCount = atoms->Count();
    // With nothing to join to, the atoms are copied, the caller's list keeps its own, and the
    // bonding arguments are ignored.
    if (previousCount == 0) {
        atoms->CopyFrom(*fragmentAtoms);
        SetModified(true, false);
        if (update)
            Update(true);
        return;
    }

    // The job's multiplicity reads the parity of the electron count, so it is
    // taken while that count still describes the structure before the merge.
    CDuvarDialogData* job = GetDuvarDialogData();
    const int charge = job->Charge();
    const int multiplicityBefore = job->Multiplicity();

    const QList<CAtom*> targets = targetBondAtoms ? *targetBondAtoms : QList<CAtom*>();
    std::vector<CAtom*> fragment;
    double correction[3] = { 0, 0, 0 };
    // Ownership passes from the taken list to the molecule through InsertAtom. The fragment vector
    // only points at the atoms, to move them as one body later.
    for (std::unique_ptr<CAtom>& owned : fragmentAtoms->TakeAtoms()) {
        CAtom* atom = owned.release();
        fragment.push_back(atom);
        InsertAtom(atom, false, false);
        if (atom != hotAtom || !bondTypes)
            continue;
        for (int i = 0; i < targets.size() && i < bondTypes->size(); ++i) {
            CAtom* target = targets[i];
            const int type = bondTypes->at(i);
            // Bond lists are changed as copies and set back. The bond is entered on both sides,
            // each time with the list's own atom first.
            CBondList hotBonds = atom->GetBondList();
            hotBonds.AddBond(atom, target, type, 0);
            atom->SetBondList(hotBonds);
            CBondList targetBonds = target->GetBondList();
            targetBonds.AddBond(target, atom, type, 0);
            target->SetBondList(targetBonds);
            const double distance = CMathUtil::Distance(atom->Position(), target->Position(), 3);
            const double ideal = CBond::IdealLength(atom->AtomicNumber(), target->AtomicNumber(), type);
            // The correction points along the bond. At distance 2.0 and ideal length 1.5 it is 0.5
            // long and draws the hot atom towards the target. Coinciding atoms give no direction,
            // and the test avoids a division by zero.
            if (distance != ideal && distance > 0) {
                for (int k = 0; k < 3; ++k)
                    correction[k] = (ideal - distance) * (atom->Position()[k] - target->Position()[k]) / distance;
            }
        }
    }

    // Completes or trims the valence of a joined atom back to its order
    // before the placement. The joined atoms themselves are never trimmed
    // away: later steps still work on them.
    auto restoreOrder = [&](CAtom* atom, double previousOrder, double order) {
        // A total that fell from 4 to 3 is filled up with valence atoms until it is 4 again. The
        // loop ends only through AddValenceAtom raising the total.
        if (order < previousOrder && addHydrogens) {
            while (atom->GetBondList().TotalBondOrder() < previousOrder)
                AddValenceAtom(atom, false, true);
            return;
        }
        if (!(order > previousOrder) || !(deleteValenceAtoms || deleteTerminals))
            return;
        // The index advances only past a bond that is kept; after a removal the next bond has
        // moved into the same place.
        for (int b = 0; b < atom->GetBondList().CountBonds(false);) {
            const CBond* bond = atom->GetBondList().GetBond(b);
            CAtom* partner = bond->m_SecondAtom;
            const double bondOrder = CBond::BondOrderForType(bond->m_Type);
            // Only a partner with no other bond may go, and without deleteTerminals only a
            // hydrogen or a dummy.
            const bool qualifies = partner->GetBondList().CountBonds(false) == 1
                                   && (deleteTerminals || partner->AtomicNumber() <= 1 || partner->IsDummy())
                                   && partner != hotAtom && !targets.contains(partner);
            // A removal must not take the total below the earlier order. With 4 before and 5 now,
            // a singly bonded partner goes, while a doubly bonded one would leave 3 and stays.
            if (!qualifies || bondOrder <= 0 || order - bondOrder < previousOrder) {
                ++b;
                continue;
            }
            // Taken out of the vector first, since the loops below move every atom it points to.
            fragment.erase(std::remove(fragment.begin(), fragment.end(), partner), fragment.end());
            atoms->RemoveAtom(partner, true);
            order -= bondOrder;
            if (order <= previousOrder)
                break;
        }
    };
    if (hotAtom)
        restoreOrder(hotAtom, hotPreviousOrder, hotAtom->GetBondList().TotalBondOrder());
    std::vector<double> newOrders;
    for (CAtom* target : targets)
        newOrders.push_back(target->GetBondList().TotalBondOrder());
    for (int i = 0; i < targets.size(); ++i) {
        if (previousOrders && i < previousOrders->size())
            restoreOrder(targets[i], previousOrders->at(i), newOrders[size_t(i)]);
    }

    double transform[16];
    // One shift can give only one bond its ideal length, so the correction is applied for a single
    // target. With two the fragment is only rotated, and with more it stays where it was placed.
    if (targets.size() == 1) {
        for (CAtom* atom : fragment) {
            const double* p = atom->Position();
            atom->SetPosition(p[0] + correction[0], p[1] + correction[1], p[2] + correction[2]);
        }
        // Searched after the shift, so that the torsion is judged at the final bond length.
        if (optimizeDihedral && hotAtom && targets[0]) {
            CAtomList::FindBestTorsion(true, hotAtom, targets[0], transform, GetPBCData());
            for (CAtom* atom : fragment)
                atom->ApplyMatrix(transform, 1);
        }
    } else if (targets.size() == 2 && optimizeDihedral && hotAtom) {
        CAtomList::FindBestTwoAnchorRotation(hotAtom, targets[0], targets[1], transform);
        for (CAtom* atom : fragment)
            atom->ApplyMatrix(transform, 1);
    }
    if (hotAtom && !targets.isEmpty() && cleanHot)
        CleanTerminalNeighbours(hotAtom);

    // Must come before the multiplicity, which needs the count including the new atoms and the
    // valence changes. The charge is taken off here: a count of 43 with charge 1 gives 42.
    RecountElectrons();
    const int multiplicity = AdjustMultiplicity(multiplicityBefore, ElectronCount() - charge);
    if (!targets.isEmpty() && ReorderAtomsByBonding(previousCount))
        Update(false);
    // Runs after the reordering, so that the internal coordinates are built on the final atom
    // order.
    atoms->UpdateInternalCoordinateData(false, 0, -1, 180.0, false);
    SetModified(true, false);
    // The charge goes back unchanged; only the multiplicity may differ from before the merge.
    job->SetChargeAndMultiplicity(charge, multiplicity);
    if (update)
        Update(true);
}
