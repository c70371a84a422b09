// The geometry clean-up on distorted alkane chains of about 100 and 1000
// atoms with the default settings (both sizes take conjugate gradients):
// wall time per clean-up, iterations, energy evaluations and the energy
// reached, for
// comparison with a standard UFF minimiser on the same structures.

#include "dialogs/builder/cleandata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/cleanup/cleanforcefield.h"
#include "rbuilder/cleanup/cleanminimiser.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>
#include <memory>
#include <random>

namespace {

void AddBond(CAtom* a, CAtom* b)
{
    for (auto [owner, partner] : { std::pair { a, b }, std::pair { b, a } }) {
        CBondList bonds = owner->GetBondList();
        bonds.AddBond(owner, partner, CBond::Single, 0);
        owner->SetBondList(bonds);
    }
}

// C(n)H(2n+2) as a zig-zag chain with every atom moved up to 0.25
// Angstrom at random (a fixed seed, so every run cleans the same input).
void DistortedAlkane(CAtomList& list, int carbons)
{
    list.Reset(3 * carbons + 2);
    std::mt19937 generator(4711u + unsigned(carbons));
    std::uniform_real_distribution<double> jitter(-0.25, 0.25);
    int next = 0;
    auto place = [&](int element, double x, double y, double z) {
        CAtom* atom = list.AtomAt(next++);
        atom->Set(element, x + jitter(generator), y + jitter(generator), z + jitter(generator));
        atom->SetTag(next);
        return atom;
    };
    CAtom* previous = nullptr;
    for (int i = 0; i < carbons; ++i) {
        const double x = 1.26 * i;
        const double y = (i % 2) ? 0.89 : 0.0;
        const double side = (i % 2) ? 1.0 : -1.0;
        CAtom* carbon = place(6, x, y, 0.0);
        AddBond(carbon, place(1, x, y + 0.63 * side, 0.89));
        AddBond(carbon, place(1, x, y + 0.63 * side, -0.89));
        if (i == 0)
            AddBond(carbon, place(1, x - 1.0, y - 0.4, 0.0));
        if (i == carbons - 1)
            AddBond(carbon, place(1, x + 1.0, y + 0.4 * side, 0.0));
        if (previous)
            AddBond(previous, carbon);
        previous = carbon;
    }
}

// Counts the evaluations of a run over a force field; no GUI work.
class CountingObjective : public CCleanObjective
{
public:
    explicit CountingObjective(CleanInfo& info)
        : m_Info(info)
    {
    }
    double CleanEnergy(const double* x, double* gradient, int) override
    {
        ++evaluations;
        return m_Info.Energy(x, gradient);
    }
    bool IsCleanRunning() const override { return m_Running; }
    void SetCleanRunning(bool running) override { m_Running = running; }
    void ProcessPendingEvents() override { ++iterations; } // once per iteration

    long evaluations = 0;
    long iterations = 0;

private:
    CleanInfo& m_Info;
    bool m_Running = false;
};

// The settings objects live in the application's object tree.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "velorix_bench";
    static char* argv[] = { name, nullptr };
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

void BM_CleanAlkane(benchmark::State& state)
{
    EnsureApplication();
    const int carbons = int(state.range(0));
    CAtomList list;
    CCleanData settings;
    settings.LoadDefaultData();
    // Besides the default cycle limit, a run to convergence (argument 1).
    if (state.range(1)) {
        settings.record.maximumCycles = 100000;
        settings.record.maximumTime = 600.0;
    }
    double energy = 0.0;
    long evaluations = 0;
    long iterations = 0;
    int atoms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DistortedAlkane(list, carbons);
        std::unique_ptr<CleanInfo> info = CleanInfo::Build(list, true, &settings);
        CountingObjective objective(*info);
        CleanMinimiserParams params;
        params.maximumCycles = settings.record.maximumCycles;
        params.maximumTime = settings.record.maximumTime;
        atoms = info->MovableCount();
        state.ResumeTiming();

        auto minimiser = atoms >= 50 ? CGMin : QNMin;
        minimiser(objective, 3 * atoms, info->coordinates.data(), params, &energy);
        evaluations = objective.evaluations;
        iterations = objective.iterations;
    }
    state.counters["atoms"] = atoms;
    state.counters["evaluations"] = double(evaluations);
    state.counters["iterations"] = double(iterations);
    state.counters["energy"] = energy;
}

} // namespace

BENCHMARK(BM_CleanAlkane)->Args({ 33, 0 })->Args({ 333, 0 })->Args({ 33, 1 })->Args({ 333, 1 })->Unit(benchmark::kMillisecond);
