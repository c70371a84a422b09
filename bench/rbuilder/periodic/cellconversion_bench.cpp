// Cartesian <-> fractional conversions of a triclinic cell, which drawing and
// bonding call once per atom and replica image.

#include "rbuilder/periodic/pbcdata.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Times the conversion of many points each way between Cartesian and fractional coordinates of one
// skewed cell. Both benchmarks set up the cell, input and output buffer before the timed loop, so
// the measured time is that of the conversion calls.
void PlaceTriclinicCell(CPBCData& cell)
{
    cell.SetLatticeDimension(3, false);
    // Absolute corner positions, row by row in the order of types; O is off the origin, so the
    // edge from O to A is (5.6 - 1.5, -1.7 + 2, 0.3 - 0.5) = (4.1, 0.3, -0.2).
    const double corners[4][3] = {{1.5, -2, 0.5}, {5.6, -1.7, 0.3}, {2.5, 3.2, 0.9}, {0.8, -0.9, 6.8}};
    const int types[4] = {CPBCVert::O, CPBCVert::A, CPBCVert::B, CPBCVert::C};
    for (int i = 0; i < 4; ++i)
        cell.VertexOfType(types[i])->SetPos(corners[i]);
    cell.UpdateCell(5, false);
}

std::vector<double> RandomPoints(int count)
{
    // The fixed seed gives both benchmarks the same numbers on every run.
    std::mt19937 generator(4711u);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0);
    std::vector<double> points(3 * static_cast<std::size_t>(count));
    for (double& x : points)
        x = coordinate(generator);
    return points;
}

void BM_CartesianToFractional(benchmark::State& state)
{
    CPBCData cell;
    PlaceTriclinicCell(cell);
    const int count = static_cast<int>(state.range(0));
    const std::vector<double> points = RandomPoints(count);
    std::vector<double> fractional(points.size());
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            cell.CartesianToFractional(&points[3 * i], &fractional[3 * i], false);
        benchmark::DoNotOptimize(fractional.data());
    }
    // One item is a point of three coordinates, so the rate reads as points per second.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CartesianToFractional)->Arg(100000);

void BM_FractionalToCartesian(benchmark::State& state)
{
    CPBCData cell;
    PlaceTriclinicCell(cell);
    const int count = static_cast<int>(state.range(0));
    // The same range now counts cell edges, so points lie up to 20 cells out along each axis.
    const std::vector<double> points = RandomPoints(count);
    std::vector<double> cartesian(points.size());
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            cell.FractionalToCartesian(&points[3 * i], &cartesian[3 * i], false);
        benchmark::DoNotOptimize(cartesian.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FractionalToCartesian)->Arg(100000);

} // namespace
