// The group database: the full build on the first crystal file (all 530
// settings read from the table), and the images of many points under the
// largest cubic group, as a structure read from a crystal file asks for.

#include "rbuilder/periodic/spacegroup.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <random>
#include <vector>

namespace {

// The table lies in the data directory beside the program; without an
// application object the program directory is named through "VX_DIR".
void FindProgramDirectory()
{
    if (!qEnvironmentVariableIsSet("VX_DIR"))
        qputenv("VX_DIR", QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()));
}

void BM_FullSpaceGroupDatabase(benchmark::State& state)
{
    FindProgramDirectory();
    for (auto _ : state) {
        FreeSpaceGroupDatabase();
        benchmark::DoNotOptimize(SpaceGroupDatabase(true));
    }
    state.SetLabel(MaxSpaceGroupOperationCount() == 192 ? "530 settings" : "table missing");
}
BENCHMARK(BM_FullSpaceGroupDatabase)->Unit(benchmark::kMillisecond);

void BM_EquivalentPositionsFm3m(benchmark::State& state)
{
    FindProgramDirectory();
    const CSpaceGroup* group = nullptr;
    for (int id = 1; id <= GroupCount(3) && !group; ++id) {
        const CSpaceGroup* candidate = FindSpaceGroup(id, 3);
        if (candidate->m_extendedSymbol == QLatin1String("F m -3 m"))
            group = candidate;
    }
    if (!group) {
        state.SkipWithError("no F m -3 m in the table");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    std::mt19937 generator(4711u);
    std::uniform_real_distribution<double> coordinate(0.0, 1.0);
    std::vector<double> points(3 * static_cast<std::size_t>(count));
    for (double& x : points)
        x = coordinate(generator);
    std::vector<CSpaceGroup::Point> images;
    for (auto _ : state) {
        long total = 0;
        for (int i = 0; i < count; ++i)
            total += group->EquivalentPositions(&points[3 * std::size_t(i)], &images, true, nullptr, 1e-4, 0);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EquivalentPositionsFm3m)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
