// The refresh of a molecule after an edit (CMolecule::Update) and the
// attaching of a read structure (CMolecule::SetResultData) on structures of
// thousands of atoms, with and without bonds. Both must grow about linearly
// with the atoms: users open files of tens of thousands of them. Atoms on a
// line, far apart, are the hard case of the Z-matrix reference search, which
// the update runs: no reference set of theirs is acceptable.

#include "io/results/resultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include "../../benchapp.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>

namespace {

// Carbons on a slightly shaken cubic grid, listed row by row: 1.5 Angstrom
// apart they bond to their neighbours, 5 Angstrom apart nothing bonds.
void FillUpdateGrid(CAtomList& list, int count, double spacing)
{
    const int side = int(std::ceil(std::cbrt(double(count))));
    std::mt19937 random(2026u);
    std::uniform_real_distribution<double> shake(-0.1, 0.1);
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        const int x = i % side;
        const int y = (i / side) % side;
        const int z = i / (side * side);
        list.AtomAt(i)->Set(6, spacing * x + shake(random), spacing * y + shake(random), spacing * z + shake(random));
        list.AtomAt(i)->SetTag(i + 1);
    }
    list.SetCoordinateSource(4);
}

// Carbons 4 Angstrom apart on the x axis, and with beside the last one moved
// off the line: its search finds NA and NB but never an NC.
void FillUpdateLine(CAtomList& list, int count, bool beside)
{
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        list.AtomAt(i)->Set(6, 4.0 * i, beside && i == count - 1 ? 3.0 : 0.0, 0.0);
        list.AtomAt(i)->SetTag(i + 1);
    }
    list.SetCoordinateSource(4);
}

constexpr double BondedSpacing = 1.5;
constexpr double UnbondedSpacing = 5.0;

void RunUpdate(benchmark::State& state, double spacing)
{
    PrepareBenchApplication();
    const int count = int(state.range(0));
    CMolecule molecule;
    auto* record = new CResultData();
    FillUpdateGrid(*record->atomList, count, spacing);
    molecule.SetResultData(record, false, true);
    for (auto _ : state)
        molecule.Update(true);
    state.counters["bonds"] = double(molecule.GetAtomList()->HasBonds());
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_MoleculeUpdateBonded(benchmark::State& state)
{
    RunUpdate(state, BondedSpacing);
}
BENCHMARK(BM_MoleculeUpdateBonded)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MoleculeUpdateUnbonded(benchmark::State& state)
{
    RunUpdate(state, UnbondedSpacing);
}
BENCHMARK(BM_MoleculeUpdateUnbonded)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void RunAttach(benchmark::State& state, const CAtomList& atoms)
{
    PrepareBenchApplication();
    for (auto _ : state) {
        state.PauseTiming();
        auto molecule = std::make_unique<CMolecule>();
        auto* record = new CResultData();
        *record->atomList = atoms;
        state.ResumeTiming();
        molecule->SetResultData(record, false, true);
        state.PauseTiming();
        molecule.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * atoms.Count());
}

void RunAttachGrid(benchmark::State& state, double spacing)
{
    CAtomList atoms;
    FillUpdateGrid(atoms, int(state.range(0)), spacing);
    RunAttach(state, atoms);
}

void BM_AttachResultBonded(benchmark::State& state)
{
    RunAttachGrid(state, BondedSpacing);
}
BENCHMARK(BM_AttachResultBonded)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AttachResultUnbonded(benchmark::State& state)
{
    RunAttachGrid(state, UnbondedSpacing);
}
BENCHMARK(BM_AttachResultUnbonded)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AttachResultLine(benchmark::State& state)
{
    CAtomList atoms;
    FillUpdateLine(atoms, int(state.range(0)), false);
    RunAttach(state, atoms);
}
BENCHMARK(BM_AttachResultLine)->Arg(200)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_AttachResultBesideALine(benchmark::State& state)
{
    CAtomList atoms;
    FillUpdateLine(atoms, int(state.range(0)), true);
    RunAttach(state, atoms);
}
BENCHMARK(BM_AttachResultBesideALine)->Arg(200)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

