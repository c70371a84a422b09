// The cell editor's whole-cell fits: the cell sized to its contents and
// moved so that the contents sit in its middle.

#include "dialogs/cell/pbcdialog.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/molecule/molecule.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Empty space on each side of the contents along a fitted axis.
const double FitCushion = 0.5;
// Element-number weights of the centre of nuclear charge.
const int NuclearChargeWeighting = 3;
// Every atom counts alike.
const int UnitWeighting = 0;

} // namespace

void CPBCDialog::FitCell(bool withUndo)
{
    CMolecule* molecule = BoundMolecule();
    CPBCData* data = CurrentData();
    const int n = data->LatticeDimension();
    const CAtomList* atoms = molecule ? molecule->GetAtomList() : nullptr;
    if (!atoms || atoms->Count() == 0 || n <= 0)
        return;

    if (atoms->Count() == 1) {
        const CAtom* atom = atoms->AtomAt(0);
        // An element without a bonding radius (a dummy atom) would give a
        // cell of no length; it gets the cushions alone instead.
        const double diameter = 2.0 * ElementBondRadius(atom->AtomicNumber());
        const double length = diameter > 0 ? diameter : 2.0 * FitCushion;
        for (int i = 0; i < n; ++i)
            data->SetCellLength(i, length, false, false);
        const double* origin = data->CellOrigin(false);
        const double* p = atom->Position();
        data->TranslateCell(p[0] - origin[0], p[1] - origin[1], p[2] - origin[2], true, true);
        molecule->Update(false);
    } else {
        double lengths[3] = {0, 0, 0};
        for (int i = 0; i < n; ++i) {
            const double* vector = data->LatticeVector(i);
            const double norm = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
            double low = std::numeric_limits<double>::max();
            double high = std::numeric_limits<double>::lowest();
            for (int k = 0; k < atoms->Count(); ++k) {
                const double* p = atoms->AtomAt(k)->Position();
                const double along = (p[0] * vector[0] + p[1] * vector[1] + p[2] * vector[2]) / norm;
                low = std::min(low, along);
                high = std::max(high, along);
            }
            lengths[i] = high - low + 2.0 * FitCushion;
        }
        for (int i = 0; i < n; ++i)
            data->SetCellLength(i, lengths[i], false, false);
        CenterContents();
    }
    if (withUndo && BoundMolecule())
        BoundMolecule()->SaveUndo(CMolecule::UndoCopyFlags);
    UpdateControls();
}

void CPBCDialog::CenterContents()
{
    CMolecule* molecule = BoundMolecule();
    CPBCData* data = CurrentData();
    if (!molecule || data->LatticeDimension() <= 0)
        return;
    const CAtomList* atoms = molecule->GetAtomList();
    double charge = 0;
    for (int i = 0; i < atoms->Count(); ++i)
        charge += CAtomList::AtomWeight(atoms->AtomAt(i), NuclearChargeWeighting);
    // Dummy atoms carry no charge: contents of them alone have no centre of
    // charge (it would come out as the origin) and are centred by position.
    double centre[3] = {0, 0, 0};
    atoms->GetCenter(centre, charge > 0 ? NuclearChargeWeighting : UnitWeighting, true);
    double cellCentre[3] = {0, 0, 0};
    data->CellCentre(cellCentre);
    data->TranslateCell(centre[0] - cellCentre[0], centre[1] - cellCentre[1], centre[2] - cellCentre[2], true, true);
    molecule->Update(false);
}
