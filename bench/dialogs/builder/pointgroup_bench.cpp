// Point-group detection as it runs at every update with symmetry on: the
// strict group and the candidates at the default tolerance, on
// buckminsterfullerene (Ih, every group test passes far) and on molecules of
// 2 000 to 32 000 atoms without symmetry (every test fails early), and on
// cubic blocks of 512 to 8 000 atoms (Oh, a large shell: many candidate axes
// for the orientation, and every atom's 48 images to match). The label names
// the group found.

#include "../../../tests/common/symmetrymolecules.h"
#include "../../benchapp.h"
#include "dialogs/builder/pointgroupdata.h"
#include "rbuilder/molecule/molecule.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace symmetrymolecules;

// Atoms of four elements scattered at random in a box of liquid density.
Sites Disordered(int count)
{
    QRandomGenerator random(45);
    const double edge = std::cbrt(count * 10.0);
    const int elements[4] = { 1, 6, 7, 8 };
    Sites sites;
    for (int i = 0; i < count; ++i)
        sites.push_back({ elements[i % 4], edge * random.generateDouble(), edge * random.generateDouble(),
            edge * random.generateDouble() });
    return sites;
}

void Detect(benchmark::State& state, const Sites& sites, int expected)
{
    PrepareBenchApplication();
    CMolecule molecule;
    Place(molecule, sites);
    CPointGroupData data;
    for (auto _ : state) {
        data.DetectGroup(&molecule);
        data.DetectCandidates(&molecule);
        benchmark::DoNotOptimize(data.DetectedGroupNumber());
    }
    const std::string found = data.CurrentGroup()->Name().toStdString();
    state.SetLabel(data.GroupNumber() == expected
            ? found
            : found + " (expected " + CPointGroup::GroupName(expected).toStdString() + ")");
    state.SetItemsProcessed(state.iterations() * int64_t(sites.size()));
}

void BM_DetectPointGroupFullerene(benchmark::State& state)
{
    Detect(state, Fullerene(), 79);
}
BENCHMARK(BM_DetectPointGroupFullerene)->Unit(benchmark::kMillisecond);

void BM_DetectPointGroupWithoutSymmetry(benchmark::State& state)
{
    Detect(state, Disordered(int(state.range(0))), 1);
}
BENCHMARK(BM_DetectPointGroupWithoutSymmetry)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond);

void BM_DetectPointGroupCubicBlock(benchmark::State& state)
{
    const int n = int(state.range(0));
    Detect(state, CubicBlock(n), 77);
}
BENCHMARK(BM_DetectPointGroupCubicBlock)->Arg(8)->Arg(13)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
