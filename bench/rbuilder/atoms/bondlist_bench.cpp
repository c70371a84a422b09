// Copying an atom's bond list, as every atom copy and every store of a
// changed list does. A copy merges a repeated partner and cell code into the
// first record; the time per bond should stay about the same from a usual
// atom's few bonds to a hub atom with thousands of them.

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

void BM_BondListCopy(benchmark::State& state)
{
    const int count = int(state.range(0));
    CAtom hub(26, 0, 0, 0);
    std::vector<std::unique_ptr<CAtom>> partners;
    CBondList bonds;
    for (int i = 0; i < count; ++i) {
        partners.push_back(std::make_unique<CAtom>(1, double(i), 0, 0));
        bonds.AddBondByOrder(&hub, partners.back().get(), 1.0, 0);
    }
    for (auto _ : state) {
        CBondList copy(bonds);
        benchmark::DoNotOptimize(copy.CountBonds());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BondListCopy)->Arg(4)->Arg(16)->Arg(1000)->Arg(10000);

} // namespace
