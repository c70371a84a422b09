// Edits under a space group on rock salt, 5 x 5 x 5 conventional cells (1000
// atoms) in one cubic cell with F m -3 m chosen: symmetrising the cell's
// atoms (every parent's images matched against every atom) and one
// constrained move (the constraint step, then the group re-detected, or the
// step alone). Both are quadratic in the atoms; this shows how far that
// reaches.

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include "../../benchapp.h"

#include <benchmark/benchmark.h>

namespace {

const int Repeats = 5;
const double ConventionalEdge = 5.64;

void PrepareRockSalt(CMolecule& molecule)
{
    CPBCData& cell = *molecule.GetPBCData();
    cell.SetLatticeDimension(3, false);
    const double edge = Repeats * ConventionalEdge;
    const double origin[3] = { 0, 0, 0 };
    cell.VertexOfType(CPBCVert::O)->SetPos(origin);
    cell.VertexOfType(CPBCVert::A)->SetPos(edge, 0, 0);
    cell.VertexOfType(CPBCVert::B)->SetPos(0, edge, 0);
    cell.VertexOfType(CPBCVert::C)->SetPos(0, 0, edge);
    cell.UpdateCell(5, false);

    // Sodium where the half-cell indices sum to an even number, chlorine
    // where they sum to an odd one.
    const int steps = 2 * Repeats;
    for (int element : { 11, 17 })
        for (int i = 0; i < steps; ++i)
            for (int j = 0; j < steps; ++j)
                for (int k = 0; k < steps; ++k)
                    if ((i + j + k) % 2 == (element == 11 ? 0 : 1)) {
                        const double h = ConventionalEdge / 2;
                        molecule.GetAtomList()->AddAtom(new CAtom(element, i * h, j * h, k * h), false, false);
                    }

    cell.SetSymmetryEnabled(true);
    const int group = cell.SpaceGroupIdForNumber(3, 225);
    cell.SetActiveSpaceGroup(group, false, nullptr);
    cell.SetActivePossibleSpaceGroupByNumber(group, false, -1);
}

void BM_SymmetrizeRockSaltCell(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    PrepareRockSalt(molecule);
    for (auto _ : state)
        molecule.SymmetrizeCellAtoms(true);
    state.SetLabel(molecule.SymmetryStatusText().toStdString());
}
BENCHMARK(BM_SymmetrizeRockSaltCell)->Unit(benchmark::kMillisecond);

void BM_MoveAtomUnderFm3m(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    PrepareRockSalt(molecule);
    molecule.SymmetrizeCellAtoms(true);
    // Argument 0: the group is not re-detected after the move, which leaves
    // the constraint step alone.
    if (state.range(0) == 0)
        molecule.SetAlwaysTrackSpaceGroup(false);
    // The sodium at fractional (0, 1/10, 1/10): its site keeps moves along
    // (0, 1, 1), so the move stays and all its images follow.
    CAtom* atom = molecule.GetAtomList()->AtomAt(Repeats);
    double step = 0.05;
    for (auto _ : state) {
        const double* p = atom->Position();
        molecule.MoveAtomTo(atom, p[0], p[1] + step, p[2] + step);
        step = -step;
    }
    state.SetLabel(molecule.SymmetryStatusText().toStdString());
}
BENCHMARK(BM_MoveAtomUnderFm3m)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
