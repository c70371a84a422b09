// Bond perception without a lattice: a cubic grid of carbons 1.5 Angstrom
// apart (six neighbours each, the usual case) and a cluster of atoms lying
// on one point, where every atom bonds every other one, as a damaged file
// with zeroed coordinates gives.

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/perception/bondperception.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PerceiveGrid(benchmark::State& state)
{
    const int side = int(state.range(0));
    CAtomList list;
    for (auto _ : state) {
        state.PauseTiming();
        list.Reset(side * side * side);
        int next = 0;
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j)
                for (int k = 0; k < side; ++k) {
                    list.AtomAt(next)->Set(6, 1.5 * i, 1.5 * j, 1.5 * k);
                    list.AtomAt(next)->SetTag(next + 1);
                    ++next;
                }
        state.ResumeTiming();
        CBondPerception(list, GlobalBondDistanceFactors()).FindBonds(true, false);
    }
    state.counters["atoms"] = side * side * side;
}

void BM_PerceiveCoincident(benchmark::State& state)
{
    const int atoms = int(state.range(0));
    CAtomList list;
    for (auto _ : state) {
        state.PauseTiming();
        list.Reset(atoms);
        for (int i = 0; i < atoms; ++i) {
            list.AtomAt(i)->Set(6, 0.0, 0.0, 0.0);
            list.AtomAt(i)->SetTag(i + 1);
        }
        state.ResumeTiming();
        CBondPerception(list, GlobalBondDistanceFactors()).FindBonds(true, false);
    }
    state.counters["atoms"] = atoms;
}

} // namespace

BENCHMARK(BM_PerceiveGrid)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerceiveCoincident)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
