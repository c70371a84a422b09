// Bond perception in a periodic supercell: a grid of carbons 1.5 Angstrom
// apart filling a 3-D cell, so every atom near a face bonds an image across
// it. Sizes as a built supercell gives them, up to 25 000 atoms; then a
// crystal with one stray atom far away, as a mistyped coordinate leaves it,
// which must not stretch the search over the empty space between.

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/perception/bondperception.h"
#include "rbuilder/periodic/pbcdata.h"

#include <benchmark/benchmark.h>

namespace {

const double Spacing = 1.5;

void PlaceSupercell(CPBCData& cell, int side, int depth)
{
    cell.SetLatticeDimension(3, false);
    const double corners[4][3] = {
        {0, 0, 0}, {side * Spacing, 0, 0}, {0, side * Spacing, 0}, {0, 0, depth * Spacing}};
    const int types[4] = {CPBCVert::O, CPBCVert::A, CPBCVert::B, CPBCVert::C};
    for (int i = 0; i < 4; ++i)
        cell.VertexOfType(types[i])->SetPos(corners[i]);
    cell.UpdateCell(5, false);
}

// The carbons of the supercell, then the stray atom when strayDistance is
// not 0, that far out along the cell's diagonal.
void PlaceAtoms(CAtomList& list, int side, int depth, double strayDistance)
{
    list.Reset(side * side * depth + (strayDistance != 0 ? 1 : 0));
    int next = 0;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            for (int k = 0; k < depth; ++k) {
                list.AtomAt(next)->Set(6, Spacing * (i + 0.25), Spacing * (j + 0.25), Spacing * (k + 0.25));
                list.AtomAt(next)->SetTag(next + 1);
                ++next;
            }
    if (strayDistance != 0) {
        list.AtomAt(next)->Set(6, strayDistance, strayDistance, strayDistance);
        list.AtomAt(next)->SetTag(next + 1);
    }
}

// The third argument is the stray atom's distance from the origin along
// each axis, in Angstrom, 0 for none.
void BM_PerceivePeriodicSupercell(benchmark::State& state)
{
    const int side = int(state.range(0));
    const int depth = int(state.range(1));
    const double strayDistance = double(state.range(2));
    CPBCData cell;
    PlaceSupercell(cell, side, depth);
    CAtomList list;
    for (auto _ : state) {
        state.PauseTiming();
        PlaceAtoms(list, side, depth, strayDistance);
        state.ResumeTiming();
        CBondPerception(list, GlobalBondDistanceFactors()).FindPeriodicBonds(cell, true, true);
    }
    state.counters["atoms"] = list.Count();
}

} // namespace

// 1 600, 5 400 and 25 000 atoms; then 4 097 and 10 649 atoms with the stray
// 1 000 Angstrom and 1e12 Angstrom out.
BENCHMARK(BM_PerceivePeriodicSupercell)
    ->Args({10, 16, 0})
    ->Args({15, 24, 0})
    ->Args({25, 40, 0})
    ->Args({16, 16, 1000})
    ->Args({22, 22, 1000})
    ->Args({16, 16, 1000000000000})
    ->Args({22, 22, 1000000000000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
