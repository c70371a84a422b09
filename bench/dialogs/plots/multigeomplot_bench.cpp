// The optimisation plot over long runs: binding the window to the group
// (its default plots filled), adding a bond-length plot and moving the
// current geometry a thousand times. Each must stay about linear in the
// number of geometries.

#include "dialogs/plots/duvarmultiplot.h"
#include "io/results/duvarresultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include "../../benchapp.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<CMolGroup> Optimization(int count)
{
    auto group = std::make_unique<CMolGroup>(0);
    for (int g = 0; g < count; ++g) {
        auto* record = new CDuvarResultData;
        record->atomList = std::make_unique<CAtomList>();
        record->atomList->AddAtomCopy(CAtom(6, 0.0, 0.0, 0.0), false, false);
        record->atomList->AddAtomCopy(CAtom(8, 1.2 + 1e-5 * g, 0.0, 0.0), false, false);
        record->hasOptimization = true;
        record->seriesCoordinate = g + 1;
        record->energy = -100.0 - 1e-4 * g;
        record->rmsGradientNorm = 0.01 / (g + 1);
        group->NewMolecule(false, false, record);
    }
    return group;
}

class PlotProbe : public CDuvarOptPlot
{
public:
    using CDuvarOptPlot::AddPlot;
};

void BM_OptimizationPlotOverALongRun(benchmark::State& state)
{
    PrepareBenchApplication();
    const int count = int(state.range(0));
    const auto group = Optimization(count);
    for (auto _ : state) {
        PlotProbe window;
        window.SetMolGroup(group.get());
        CMolPropData bond(group.get(), std::make_shared<std::vector<int>>(window.PlottedPositions()));
        benchmark::DoNotOptimize(window.AddPlot(CMultiGeomPlot::PropertyQuantity, &bond));
        for (int k = 0; k < 1000; ++k)
            window.SetCurrentMolecule(group->MoleculeAt(int((long long)(k) * count / 1000)));
        benchmark::DoNotOptimize(window.CurrentPosition());
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_OptimizationPlotOverALongRun)->Arg(1000)->Arg(15000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
