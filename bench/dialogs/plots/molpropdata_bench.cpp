// A property plot over a long trajectory: every geometry's value, then the
// availability answers and the title that walk all plotted geometries. The
// cost must stay about linear in the number of geometries.

#include "dialogs/plots/molpropdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include "../../benchapp.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A group of count geometries of a 20-atom chain, every position plotted.
std::unique_ptr<CMolGroup> Trajectory(int count, CMolPropData::PositionList& positions)
{
    auto group = std::make_unique<CMolGroup>(0);
    positions = std::make_shared<std::vector<int>>();
    for (int g = 0; g < count; ++g) {
        CMolecule* molecule = group->NewMolecule(false, false);
        for (int i = 0; i < 20; ++i)
            molecule->GetAtomList()->AddAtomCopy(CAtom(i % 5 ? 6 : 1, 1.5 * i, 0.01 * g, 0.0), false, false);
        positions->push_back(g);
    }
    return group;
}

void BM_PropertyValuesOverATrajectory(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolPropData::PositionList positions;
    const auto group = Trajectory(int(state.range(0)), positions);
    CMolPropData data(group.get(), positions);
    data.kind = CMolPropData::DihedralAngle;
    for (auto _ : state) {
        double sum = 0.0;
        for (int position : *positions)
            sum += data.ValueAt(position);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(data.IsKindAvailable(CMolPropData::DipoleVector));
        benchmark::DoNotOptimize(data.Title());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PropertyValuesOverATrajectory)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
