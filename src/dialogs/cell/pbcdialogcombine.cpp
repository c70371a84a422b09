// The cell editor's supercell: the replicas shown on the View page become one
// larger cell.

#include "dialogs/cell/pbcdialog.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"

#include <limits>
#include <vector>

void CPBCDialog::CombineCellsSlot()
{
    CMolecule* molecule = BoundMolecule();
    // A long edit (a clean-up, say) holds the atoms while it lets this
    // click through: it would go on moving the originals away from their
    // copies, or on Cancel put back its own atoms in the grown cell. The
    // command is refused until it ends.
    if (!molecule || molecule->IsBusy() || !CombineCells())
        return;
    // The copies carry their originals' links to the smaller cell's group;
    // the constraint steps would move them by those. Linked afresh in the
    // new cell before the undo step records it.
    molecule->ClearSpaceGroupSources();
    molecule->Update(false);
    if (molecule->SpaceGroupChosen())
        molecule->SymmetrizeCellAtoms(true);
    molecule->SaveUndo(0xA4D);
    UpdateControls();
}

bool CPBCDialog::CombineCells()
{
    CMolecule* molecule = BoundMolecule();
    CPBCData* data = CurrentData();
    const int n = data->LatticeDimension();
    if (!molecule || n <= 0)
        return false;
    int plus[3] = { 0, 0, 0 };
    int minus[3] = { 0, 0, 0 };
    bool anything = false;
    long long cells = 1;
    for (int x = 0; x < n; ++x) {
        plus[x] = data->RepCount(x) - 1;
        minus[x] = data->RepCount(x + 3) - 1;
        anything = anything || plus[x] > 1 || minus[x] > 0;
        cells *= plus[x] + minus[x];
    }
    if (!anything)
        return false;
    // Refused before anything changes: tags are ints and the copies would
    // exhaust memory long before the largest replication is reached.
    const long long total = cells * molecule->GetAtomList()->Count();
    if (total > MaxCombinedAtoms) {
        report_warning_mb(tr("Combine Cells"),
            tr("Combining the displayed cells would make %1 atoms, more than the %2 a cell may "
               "hold.\nNothing was changed.")
                .arg(total)
                .arg(MaxCombinedAtoms),
            1);
        return false;
    }
    // A grown length past the largest number is refused by the cell, which
    // would keep its size while the copies went in at lattice images of
    // their originals.
    for (int x = 0; x < n; ++x) {
        const double length = data->CellLength(unsigned(x)) * (plus[x] + minus[x]);
        if (!(length <= std::numeric_limits<double>::max())) {
            report_warning_mb(tr("Combine Cells"),
                tr("Combining the displayed cells would make a cell edge too long to represent.\nNothing was "
                   "changed."),
                1);
            return false;
        }
    }

    data->SaveReferenceCell();
    CAtomList* atoms = molecule->GetAtomList();
    const bool bonded = atoms->BondCount(false) > 0;
    for (int x = 0; x < n; ++x) {
        if (plus[x] <= 1 && minus[x] <= 0)
            continue;
        data->SetReplicationCount(x, 2);
        data->SetReplicationCount(x + 3, 1);
        const int count = plus[x] + minus[x];
        double v[3] = { 0, 0, 0 };
        data->LatticeVectorSum(1 << x, v, false);
        // Copies made for an earlier axis are copied along this one too.
        std::vector<const CAtom*> originals;
        originals.reserve(size_t(atoms->Count()));
        for (int i = 0; i < atoms->Count(); ++i)
            originals.push_back(atoms->AtomAt(i));
        for (const CAtom* atom : originals) {
            const double* p = atom->Position();
            for (int i = 1; i < count; ++i) {
                auto* copy = new CAtom(*atom);
                copy->SetPosition(p[0] + i * v[0], p[1] + i * v[1], p[2] + i * v[2]);
                molecule->InsertAtom(copy, false, false);
            }
        }
        data->SetCellLength(x, data->CellLength(unsigned(x)) * count, true, false);
    }
    // Once for the whole block: each rebuild replaces every bond, and the
    // periodic bond search is the costly step on large cells.
    if (bonded)
        molecule->UpdateBonds(true, true, true, false, false);
    return true;
}
