// The atoms of a periodic structure after its cell changed (they keep their
// fractional coordinates, or the new cell is filled from the old crystal),
// and the trimming of the cell contents.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/cell/pbcdialog.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/positionindex.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/symmetryoperation.h"
#include "utils/core/trace.h"
#include "utils/math/mathutil.h"

#include <QtGlobal>
#include <algorithm>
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

// The whole steps of the saved lattice, per axis from lower[k] to upper[k],
// that can carry one of the first count atoms to a place inside the current
// cell. Saved step k moves the current cell's fractional coordinates by the
// column k of a matrix M; an atom from within [fmin, fmax] lands in [0, 1)
// after a move of d in [-fmax, 1 - fmin], so the steps are M^-1 d, bounded
// term by term and widened by one against rounding. False when M is singular
// (a 2-D cell turned so that a saved direction runs straight across it, whose
// copies never leave) or its inverse not finite.
bool SavedStepRange(const CPBCData* cell, const CAtomList* atoms, int count, long long* lower, long long* upper)
{
    const int dim = cell->LatticeDimension();
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < dim; ++k) {
        double point[3], f[3] = {0, 0, 0};
        CMathUtil::VectorAdd(cell->CellOrigin(false), cell->RefLatticeVector(k), point, 3);
        cell->CartesianToFractional(point, f, false);
        for (int i = 0; i < dim; ++i)
            m[i][k] = f[i];
    }
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                       - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                       + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (det == 0 || !std::isfinite(det))
        return false;
    double inverse[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The cofactor of m[j][i], from the rows and columns that remain.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            inverse[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }

    double fmin[3] = {0, 0, 0}, fmax[3] = {0, 0, 0};
    for (int n = 0; n < count; ++n) {
        double f[3] = {0, 0, 0};
        cell->CartesianToFractional(atoms->AtomAt(n)->Position(), f, false);
        for (int i = 0; i < dim; ++i) {
            fmin[i] = n == 0 ? f[i] : std::min(fmin[i], f[i]);
            fmax[i] = n == 0 ? f[i] : std::max(fmax[i], f[i]);
        }
    }
    for (int k = 0; k < dim; ++k) {
        double low = 0, high = 0;
        for (int i = 0; i < dim; ++i) {
            const double a = inverse[k][i] * (-fmax[i] - Tolerance), b = inverse[k][i] * (1 - fmin[i] + Tolerance);
            low += std::min(a, b);
            high += std::max(a, b);
        }
        // So many steps would exceed the limit on copies anyway; refused
        // here, before they overflow an integer.
        constexpr double Far = 1e12;
        if (!(low > -Far && high < Far))
            return false;
        lower[k] = static_cast<long long>(std::floor(low)) - 1;
        upper[k] = static_cast<long long>(std::ceil(high)) + 1;
    }
    return true;
}

// Copies of the first crystalAtoms atoms along every whole step of the saved
// lattice into the places of the cell still empty; false when none. Stepping
// along single neighbour translations misses the copies along combined ones
// (a cell grown threefold along a and b lacks a + 2b).
bool FillFromSavedLattice(CMolecule* molecule, int crystalAtoms)
{
    CAtomList* atoms = molecule->GetAtomList();
    const CPBCData* cell = molecule->GetPBCData();
    const int dim = cell->LatticeDimension();
    long long lower[3] = {0, 0, 0}, upper[3] = {0, 0, 0};
    if (crystalAtoms == 0 || !SavedStepRange(cell, atoms, crystalAtoms, lower, upper))
        return false;
    // A huge typed length would ask for more copies than a cell may hold.
    double steps = crystalAtoms;
    for (int k = 0; k < dim; ++k)
        steps *= double(upper[k] - lower[k] + 1);
    if (steps > double(CPBCDialog::MaxCombinedAtoms))
        return false;

    CPositionIndex index(*atoms);
    bool added = false;
    long long n[3] = {0, 0, 0};
    for (n[0] = lower[0]; n[0] <= upper[0]; ++n[0])
        for (n[1] = lower[1]; n[1] <= upper[1]; ++n[1])
            for (n[2] = lower[2]; n[2] <= upper[2]; ++n[2]) {
                if (n[0] == 0 && n[1] == 0 && n[2] == 0)
                    continue;
                double translation[3] = {0, 0, 0};
                for (int k = 0; k < dim; ++k)
                    for (int i = 0; i < 3; ++i)
                        translation[i] += double(n[k]) * cell->RefLatticeVector(k)[i];
                for (int i = 0; i < crystalAtoms; ++i) {
                    const CAtom* atom = atoms->AtomAt(i);
                    double q[3];
                    for (int k = 0; k < 3; ++k)
                        q[k] = atom->Position()[k] + translation[k];
                    if (!cell->IsInsideCell(q[0], q[1], q[2]) || cell->IsOnUpperFace(q[0], q[1], q[2])
                        || index.HasNear(q))
                        continue;
                    auto copy = new CAtom(*atom);
                    copy->DeleteBondList();
                    copy->SetPosition(q);
                    molecule->InsertAtom(copy, false, true);
                    index.Add(q);
                    added = true;
                }
            }
    return added;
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
                qCDebug(VelorixTrace, "Adding atom");
                added = changed = true;
            }
            if (!added)
                break;
        }
    }
    changed |= FillFromSavedLattice(this, crystalAtoms);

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
