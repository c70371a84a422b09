// The cell editor on large cells: a reduction gathering images from the 26
// neighbour cells of a 2000-atom crystal (every image looked up among the
// atoms present), supercells up to 5 x 5 x 5 of a bonded 200-atom cell (25 000
// atoms; the molecule update after the bond rebuild dominates: its ring walk
// over six bonds per carbon) and the central update with a 100 000-atom
// crystal bound, which runs at every molecule update.

#include "../../benchapp.h"
#include "dialogs/cell/pbcdialog.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// nx * ny * nz carbon atoms on a grid of the given spacing, filling a 3-D
// cell of the grid's size.
std::unique_ptr<CMolecule> GridCrystal(int nx, int ny, int nz, double spacing)
{
    auto molecule = std::make_unique<CMolecule>();
    CPBCData* cell = molecule->GetPBCData();
    cell->SetLatticeDimension(3, false);
    const int counts[3] = { nx, ny, nz };
    for (int x = 0; x < 3; ++x)
        cell->SetCellLength(x, counts[x] * spacing, false, false);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nz; ++k)
                molecule->InsertAtom(
                    new CAtom(6, (i + 0.5) * spacing, (j + 0.5) * spacing, (k + 0.5) * spacing), false,
                    false);
    molecule->Update(false);
    return molecule;
}

void BM_ReduceFromNeighbourCells(benchmark::State& state)
{
    PrepareBenchApplication();
    CPBCDialog dialog(nullptr, "PBC Dialog");
    for (auto _ : state) {
        state.PauseTiming();
        auto molecule = GridCrystal(10, 10, 20, 2.0);
        dialog.SetMolecule(molecule.get());
        molecule->GetPBCData()->SetMillerIndex(2, 1);
        state.ResumeTiming();
        dialog.ReduceSlot(0);
        state.PauseTiming();
        dialog.SetMolecule(nullptr);
        molecule.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReduceFromNeighbourCells)->Unit(benchmark::kMillisecond);

void BM_CombineBondedCell(benchmark::State& state)
{
    PrepareBenchApplication();
    CPBCDialog dialog(nullptr, "PBC Dialog");
    for (auto _ : state) {
        state.PauseTiming();
        auto molecule = GridCrystal(5, 5, 8, 1.5);
        molecule->UpdateBonds(true, true, true, false, false);
        dialog.SetMolecule(molecule.get());
        // state.range(0) cells shown along +a, +b and +c.
        for (int x = 0; x < 3; ++x)
            molecule->GetPBCData()->SetReplicationCount(x, int(state.range(0)) + 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(dialog.CombineCells());
        state.PauseTiming();
        dialog.SetMolecule(nullptr);
        molecule.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CombineBondedCell)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_CentralUpdateWithLargeCrystal(benchmark::State& state)
{
    PrepareBenchApplication();
    auto molecule = GridCrystal(50, 50, 40, 2.0);
    CPBCDialog dialog(nullptr, "PBC Dialog");
    dialog.SetMolecule(molecule.get());
    for (auto _ : state)
        dialog.UpdateControls();
    dialog.SetMolecule(nullptr);
}
BENCHMARK(BM_CentralUpdateWithLargeCrystal)->Unit(benchmark::kMillisecond);

} // namespace
