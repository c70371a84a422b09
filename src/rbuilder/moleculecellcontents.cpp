// The atoms of a periodic structure after its cell changed (they keep their
// fractional coordinates, or the new cell is filled from the old crystal),
// and the trimming of the cell contents.

#include "rbuilder/molecule.h"

#include "rbuilder/atomlist.h"
#include "rbuilder/pbcdata.h"
#include "rbuilder/symmetryoperation.h"
#include "utils/mathutil.h"

#include <QtGlobal>
#include <cmath>
#include <vector>

namespace {

constexpr double DuplicateTolerance = 0.01;
constexpr double Tolerance = CPBCData::PBCTolerance;

bool HasEditableCell(const CAtomList* atoms, const CPBCData* cell)
{
    const int dim = cell ? cell->LatticeDimension() : 0;
    return atoms->Count() > 0 && dim >= 1 && dim <= 3;
}

// Whether a lattice translation moves any fractional coordinate of the
// current cell. A 2-D cell turned out of the plane of the saved one can
// have a saved direction that runs straight across it: its copies would all
// land inside, for ever.
bool MovesWithinCell(const CPBCData* cell, const double* translation)
{
    double point[3], f[3] = {0, 0, 0};
    CMathUtil::VectorAdd(cell->CellOrigin(false), translation, point, 3);
    cell->CartesianToFractional(point, f, false);
    for (int i = 0; i < cell->LatticeDimension(); ++i)
        if (std::abs(f[i]) > Tolerance)
            return true;
    return false;
}

bool StrictlyInside(const CPBCData* cell, const double* f)
{
    for (int i = 0; i < cell->LatticeDimension(); ++i)
        if (!(f[i] > -Tolerance && f[i] < 1 - Tolerance))
            return false;
    return true;
}

} // namespace

bool CMolecule::AdjustCellContents(int mode)
{
    CAtomList* atoms = GetAtomList();
    CPBCData* cell = GetPBCData();
    if (!HasEditableCell(atoms, cell) || (mode != 1 && mode != 2))
        return false;

    if (mode == 1) {
        for (int i = 0; i < atoms->Count(); ++i) {
            CAtom* atom = atoms->AtomAt(i);
            double f[3] = {0, 0, 0}, now[3], before[3];
            cell->CartesianToFractional(atom->Position(), f, true);
            cell->FractionalToCartesian(f, now, false);
            cell->FractionalToCartesian(f, before, true);
            const double* p = atom->Position();
            atom->SetPosition(p[0] + now[0] - before[0], p[1] + now[1] - before[1], p[2] + now[2] - before[2]);
        }
        return true;
    }

    CAtomPointerList outside;
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        const double* p = atom->Position();
        if (!cell->IsInsideCell(p[0], p[1], p[2]))
            outside.append(atom);
    }
    bool changed = !outside.isEmpty();
    if (changed)
        atoms->RemoveAtoms(outside, true, false);

    const int crystalAtoms = atoms->Count();
    for (int c = 1; c < cell->NeighbourCount(); ++c) {
        double translation[3];
        cell->LatticeVectorSum(cell->NeighbourFlagsOfIndex(c), translation, true);
        if (!MovesWithinCell(cell, translation))
            continue;
        // The steps that land inside form one run from g = 1: every atom
        // starts inside and moves along a straight line.
        for (int g = 1;; ++g) {
            bool added = false;
            for (int i = 0; i < crystalAtoms; ++i) {
                const CAtom* atom = atoms->AtomAt(i);
                double q[3];
                for (int k = 0; k < 3; ++k)
                    q[k] = atom->Position()[k] + g * translation[k];
                if (!cell->IsInsideCell(q[0], q[1], q[2]) || cell->IsOnUpperFace(q[0], q[1], q[2]))
                    continue;
                auto copy = new CAtom(*atom);
                // The copy's bonds would point one way only; the rebond
                // below makes them anew.
                copy->DeleteBondList();
                copy->SetPosition(q);
                InsertAtom(copy, false, true);
                qDebug("Adding atom");
                added = changed = true;
            }
            if (!added)
                break;
        }
    }

    if (changed) {
        atoms->RemoveDuplicateAtoms(DuplicateTolerance, nullptr, nullptr, true);
        if (atoms->HasBonds())
            UpdateBonds(true, true, true, false, false);
    }
    return changed;
}

bool CMolecule::TrimCellContents(unsigned mode)
{
    CAtomList* atoms = GetAtomList();
    CPBCData* cell = GetPBCData();
    if (!HasEditableCell(atoms, cell) || mode > 2)
        return false;

    bool changed = false;
    if (mode == 0) {
        CAtomPointerList outside;
        for (int i = 0; i < atoms->Count(); ++i) {
            CAtom* atom = atoms->AtomAt(i);
            double f[3] = {0, 0, 0};
            cell->CartesianToFractional(atom->Position(), f, false);
            if (!StrictlyInside(cell, f))
                outside.append(atom);
        }
        if (!outside.isEmpty()) {
            atoms->RemoveAtoms(outside, true, false);
            changed = true;
        }
        changed |= atoms->RemoveDuplicateAtoms(DuplicateTolerance, cell, nullptr, true);
    }

    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        double f[3] = {0, 0, 0};
        cell->CartesianToFractional(atom->Position(), f, false);
        if (StrictlyInside(cell, f))
            continue;
        double wrapped[3] = {f[0], f[1], f[2]};
        WrapFractionalCoordinates(wrapped, cell->LatticeDimension(), false, Tolerance);
        double from[3], to[3];
        cell->FractionalToCartesian(f, from, false);
        cell->FractionalToCartesian(wrapped, to, false);
        const double* p = atom->Position();
        atom->SetPosition(p[0] + to[0] - from[0], p[1] + to[1] - from[1], p[2] + to[2] - from[2]);
        changed = true;
    }

    if (mode <= 1 && changed)
        atoms->RemoveDuplicateAtoms(DuplicateTolerance, cell, nullptr, true);
    return changed;
}
