// Neighbour searches of an atom list on large structures: the Z-matrix row
// update after an edit and the close-contact list of the atom list editor.
// Both visit only the partition cells next to each atom, so the atoms per
// second should stay about the same from 10 000 to 100 000 atoms.

#include "rbuilder/atomlist.h"
#include "utils/error.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Carbons on a slightly shaken cubic grid of 1.5 Angstrom, listed row by
// row as a reader would list a large structure; tags 1, 2, ...
void FillGrid(CAtomList& list, int count)
{
    const int side = int(std::ceil(std::cbrt(double(count))));
    std::mt19937 random(2026u);
    std::uniform_real_distribution<double> shake(-0.1, 0.1);
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        const int x = i % side;
        const int y = (i / side) % side;
        const int z = i / (side * side);
        list.AtomAt(i)->Set(6, 1.5 * x + shake(random), 1.5 * y + shake(random), 1.5 * z + shake(random));
        list.AtomAt(i)->SetTag(i + 1);
    }
    list.SetCoordinateSource(4);
}

void BM_ZMatrixUpdate(benchmark::State& state)
{
    CAtomList list;
    const int count = int(state.range(0));
    FillGrid(list, count);
    for (auto _ : state) {
        const std::unique_ptr<CError> warning = list.UpdateInternalCoordinateData(true, 0, -1, 180.0, false);
        benchmark::DoNotOptimize(warning.get());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ZMatrixUpdate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CloseContacts(benchmark::State& state)
{
    CAtomList list;
    const int count = int(state.range(0));
    FillGrid(list, count);
    std::vector<int> pairs;
    for (auto _ : state) {
        list.FindCloseContacts(1.6, pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CloseContacts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
