// Jacobi diagonalisation of dense symmetric matrices larger than the 3x3
// tensors it mostly sees, to watch how it scales.

#include "utils/math/arrayutil.h"
#include "utils/math/eigenvalues.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<double> RandomSymmetric(int n)
{
    std::mt19937 generator(20240611u + static_cast<unsigned>(n));
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> m(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            m[i * n + j] = m[j * n + i] = value(generator);
    return m;
}

void BM_JacobiDiagonalize(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> source = RandomSymmetric(n);
    double** rows = AllocDoubleMatrix(n, n, false);
    double* values = AllocDoubleArray(n, false);
    int rotations = 0;
    for (auto _ : state) {
        // Refilling costs n^2 against the routine's n^3 per sweep.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                rows[i][j] = source[i * n + j];
        rotations = JacobiDiagonalize(n, rows, values, 1e-12, 1);
        benchmark::DoNotOptimize(values);
        benchmark::ClobberMemory();
    }
    if (rotations < 0)
        state.SkipWithError("did not converge");
    state.counters["rotations"] = rotations;
    FreeDoubleArray(values);
    FreeDoubleMatrix(rows, n);
}

} // namespace

BENCHMARK(BM_JacobiDiagonalize)->Arg(3)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
