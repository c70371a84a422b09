// Edits under a point group on 1000 atoms of D3 symmetry, the full group in
// force and the group re-detected after each move: one move (the constraint
// step over every parent and the re-detection) and one bond set with its
// images (every atom pair tested per image of the bond's midpoint). Both are
// quadratic in the atoms; this shows how far that reaches.

#include "dialogs/builder/pointgroupdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"

#include "../../benchapp.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// 166 general orbits of six atoms (a ring of three above, its two-fold images
// below) and two pairs on the axis: 1000 atoms, D3 and no higher group.
void FillD3(CAtomList& atoms)
{
    const double pi = std::acos(-1.0);
    int tag = 0;
    auto add = [&atoms, &tag](int element, double x, double y, double z) {
        CAtom* atom = new CAtom(element, x, y, z);
        atom->SetTag(++tag);
        atoms.AddAtom(atom, false, false);
    };
    for (int k = 0; k < 166; ++k) {
        const double r = 2.0 + 1.7 * (k % 10);
        const double z = 0.9 + 1.6 * (k / 10);
        const double twist = (11.0 + 2.0 * (k % 7)) * pi / 180;
        for (int j = 0; j < 3; ++j) {
            const double a = twist + 2 * pi * j / 3;
            add(6, r * std::cos(a), r * std::sin(a), z);
            // The two-fold turn about x: (x, y, z) -> (x, -y, -z).
            add(6, r * std::cos(a), -r * std::sin(a), -z);
        }
    }
    for (double z : { 3.3, 7.1 }) {
        add(8, 0, 0, z);
        add(8, 0, 0, -z);
    }
}

void PrepareD3(CMolecule& molecule)
{
    FillD3(*molecule.GetAtomList());
    molecule.SymmetrizePointGroup();
    molecule.GetPointGroupData()->SelectSubgroup(0);
    molecule.GetPointGroupData()->SetConstraintMode(1);
    molecule.SetAlwaysTrackPointGroup(true);
}

void BM_MoveAtomUnderD3(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    PrepareD3(molecule);
    CAtom* atom = molecule.GetAtomList()->AtomAt(500);
    double step = 0.05;
    for (auto _ : state) {
        const double* p = atom->Position();
        molecule.MoveAtomTo(atom, p[0] + step, p[1], p[2] + step);
        step = -step;
    }
    state.SetLabel(molecule.SymmetryStatusText().toStdString());
}
BENCHMARK(BM_MoveAtomUnderD3)->Unit(benchmark::kMillisecond);

void BM_SetBondWithImagesUnderD3(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    PrepareD3(molecule);
    // The last orbit: the pair search runs through nearly every pair first.
    CAtom* a = molecule.GetAtomList()->AtomAt(990);
    CAtom* b = molecule.GetAtomList()->AtomAt(992);
    int type = CBond::Single;
    for (auto _ : state) {
        molecule.SetBond(type, a, b, 0, 0, false);
        type = type == CBond::Single ? CBond::NoBond : CBond::Single;
    }
    state.SetLabel(molecule.SymmetryStatusText().toStdString());
}
BENCHMARK(BM_SetBondWithImagesUnderD3)->Unit(benchmark::kMillisecond);

} // namespace
