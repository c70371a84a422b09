#ifndef VELORIX_RBUILDER_CLEANUP_CLEANMINIMISERWORK_H
#define VELORIX_RBUILDER_CLEANUP_CLEANMINIMISERWORK_H

#include "rbuilder/cleanup/cleanminimiser.h"

#include <QtGlobal>

#include <chrono>
#include <cmath>
#include <new>
#include <vector>

// Small pieces shared by the two minimisers' implementations.
namespace cleanwork {

using Vector = std::vector<double>;

// Sizes a work vector to count zeros through the clean-up's allocation
// check; throws std::bad_alloc when it cannot be had.
void SizeVector(Vector& v, std::size_t count);

inline double Dot(const Vector& a, const Vector& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += a[i] * b[i];
    return sum;
}

inline double Length(const double* v, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += v[i] * v[i];
    return std::sqrt(sum);
}

inline double Length(const Vector& v)
{
    return Length(v.data(), int(v.size()));
}

// Wall-clock seconds since construction.
class Stopwatch
{
public:
    double Seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// The limit of a count parameter held as a double ("Max. Cycles").
inline int CycleLimit(double value)
{
    return int(std::fabs(value) + 0.01);
}

// The frame of a minimiser run: sets the run flag, runs, reports a failed
// allocation, and tells a cancel (the flag found cleared) from a finish.
template <typename Run>
CleanRunOutcome RunMinimiser(CCleanObjective& objective, int n, double* x, const CleanMinimiserParams& params,
                             double* finalEnergy, const char* outOfMemoryMessage)
{
    objective.SetCleanRunning(true);
    double energy = 0.0;
    try {
        Run run(objective, n, x, params);
        energy = run.Run();
    } catch (const std::bad_alloc&) {
        qWarning("%s", outOfMemoryMessage);
        objective.SetCleanRunning(false);
        return CleanRunOutcome::OutOfMemory;
    }
    const bool cancelled = !objective.IsCleanRunning();
    objective.SetCleanRunning(false);
    if (cancelled)
        return CleanRunOutcome::Cancelled;
    if (finalEnergy)
        *finalEnergy = energy;
    return CleanRunOutcome::Finished;
}

} // namespace cleanwork

#endif
