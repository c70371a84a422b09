// The standard orientation of a periodic structure: the cell origin at
// (0, 0, 0), a along x, b in the xy plane, and the atoms turned with it.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/periodic/pbcdata.h"

#include <algorithm>

void CMolecule::AlignCellAxes()
{
    CPBCData* cell = GetPBCData();
    const int dim = cell ? cell->LatticeDimension() : 0;
    if (dim < 1 || dim > 3)
        return;

    const double* origin = cell->CellOrigin(false);
    const double shift[3] = {-origin[0], -origin[1], -origin[2]};
    cell->TranslateCell(shift[0], shift[1], shift[2], true, true);
    // The turns that bring each lattice direction into its standard place,
    // taken before the cell forgets its present orientation.
    CPBCData::CellTransformBlock turns;
    std::copy(&cell->ToCellTransforms(false)[0][0], &cell->ToCellTransforms(false)[0][0] + 48, &turns[0][0]);

    CAtomList* atoms = GetAtomList();
    atoms->Translate(shift);
    cell->UpdateCell(4, true);
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        for (int k = 0; k < dim; ++k)
            atom->ApplyMatrix(turns[k], 3);
    }
    Update(false);
}
