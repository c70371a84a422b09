// The energy-level diagram of a large calculation: handing over 5 000
// restricted MOs (the levels of the data before dropped, reused and laid
// out) and laying out again over the levels already there, as after every
// edit in the orbital editor.
#include "../../benchapp.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/orbitals/moview.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Rising energies with every third pair degenerate, the lower half doubly
// occupied, a few selected and labelled.
CMOList LargeOrbitalList(int count)
{
    CMOList list(count, 1);
    for (int i = 0; i < count; ++i) {
        list.SetEnergy(i, -20.0 + 0.01 * (i % 3 == 1 ? i - 1 : i));
        list.SetOccupation(i, i < count / 2 ? CMOList::Double : CMOList::Empty);
        list.SetSymmetry(i, i % 2 ? QStringLiteral("A1") : QStringLiteral("B2G"));
        list.SetSelected(i, i % 50 == 0);
    }
    return list;
}

struct Diagram
{
    explicit Diagram(int count)
        : list(LargeOrbitalList(count))
        , data(&list, nullptr)
    {
        PrepareBenchApplication();
        data.SetDegeneracyThreshold(0.001);
        data.OrderByEnergy();
        view = std::make_unique<CMOView>();
    }
    CMOList list;
    CMOData data;
    std::unique_ptr<CMOView> view;
};

void BM_MOViewSetMOData(benchmark::State& state)
{
    Diagram diagram(int(state.range(0)));
    for (auto _ : state)
        diagram.view->SetMOData(&diagram.data);
}

void BM_MOViewRebuildReusingLevels(benchmark::State& state)
{
    Diagram diagram(int(state.range(0)));
    diagram.view->SetMOData(&diagram.data);
    for (auto _ : state)
        diagram.view->Rebuild();
}

} // namespace

BENCHMARK(BM_MOViewSetMOData)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MOViewRebuildReusingLevels)->Arg(5000)->Unit(benchmark::kMillisecond);
