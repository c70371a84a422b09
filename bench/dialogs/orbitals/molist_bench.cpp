// Orbital lists of a large calculation: the permutation checks and texts the
// setup and the input writer ask for, and an electron change, each of which
// re-sorts the list. Each must stay well under 10 ms at 10 000 orbitals.

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// count orbitals with rising energies in pairs of degenerate ones, the lower
// 40 % doubly occupied, every tenth near the frontier selected, and a few
// occupations swapped so that both orders differ from the natural one.
CMOList LargeList(int count)
{
    CMOList list(count, 1);
    const int occupied = count * 2 / 5;
    for (int i = 0; i < count; ++i) {
        list.SetEnergy(i, -20.0 + 0.01 * (i / 2));
        list.SetOccupation(i, i < occupied ? CMOList::Double : CMOList::Empty);
        if (i > occupied - 200 && i < occupied + 200 && i % 10 == 0)
            list.SetSelected(i, true);
    }
    for (int i = 0; i < 50; ++i) {
        list.SetOccupation(occupied - 1 - 3 * i, CMOList::Empty);
        list.SetOccupation(occupied + 3 * i, CMOList::Double);
    }
    return list;
}

void BM_OrbitalDataIsPermuted(benchmark::State& state)
{
    const CMOList list = LargeList(int(state.range(0)));
    const CMOData data(&list, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(data.IsPermuted());
}

void BM_OccupancyPermutationText(benchmark::State& state)
{
    const CMOList list = LargeList(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(list.OccupancyPermutationList());
}

void BM_ActiveSpacePermutationText(benchmark::State& state)
{
    const CMOList list = LargeList(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(list.CIPermutationList());
}

// Ten electrons in and out again, the list shown by occupancy, so that each
// change re-sorts twice (energy order for the work, occupancy to show).
void BM_ChangeElectronCount(benchmark::State& state)
{
    CMOList list = LargeList(int(state.range(0)));
    list.OrderByOccupancy();
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.ChangeElectronCount(10, true));
        benchmark::DoNotOptimize(list.ChangeElectronCount(-10, true));
    }
}

} // namespace

BENCHMARK(BM_OrbitalDataIsPermuted)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccupancyPermutationText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActiveSpacePermutationText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeElectronCount)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
