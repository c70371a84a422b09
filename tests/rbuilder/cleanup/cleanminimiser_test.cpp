// The two clean-up minimisers on functions of known minimum: convergence,
// the first quasi-Newton step, cycle and time limits, cancellation through
// the run flag, and running out of memory.

#include "rbuilder/cleanup/cleanminimiser.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Minimiser = CleanRunOutcome (*)(CCleanObjective&, int, double*, const CleanMinimiserParams&, double*);

// An objective from an energy-and-gradient function, recording every point
// evaluated and the run flag as a molecule keeps it.
class FunctionObjective : public CCleanObjective
{
public:
    using Function = std::function<double(const std::vector<double>&, std::vector<double>&)>;

    FunctionObjective(int n, Function function)
        : m_n(n)
        , m_function(std::move(function))
    {
    }

    double CleanEnergy(const double* coordinates, double* gradient, int) override
    {
        std::vector<double> x(coordinates, coordinates + m_n);
        std::vector<double> g(size_t(m_n), 0.0);
        points.push_back(x);
        const double energy = m_function(x, g);
        if (gradient)
            std::copy(g.begin(), g.end(), gradient);
        return energy;
    }
    bool IsCleanRunning() const override { return running; }
    void SetCleanRunning(bool on) override { running = on; }
    void ProcessPendingEvents() override
    {
        ++eventRounds;
        if (onEvents)
            onEvents(*this);
    }

    double EnergyAt(const std::vector<double>& x) const
    {
        std::vector<double> g(size_t(m_n), 0.0);
        return m_function(x, g);
    }

    bool running = false;
    int eventRounds = 0;
    std::function<void(FunctionObjective&)> onEvents;
    std::vector<std::vector<double>> points;

private:
    int m_n;
    Function m_function;
};

// sum of w_i (x_i - c_i)^2 + offset, minimum offset at c.
FunctionObjective::Function Bowl(std::vector<double> weights, std::vector<double> centre, double offset = 0.0)
{
    return [=](const std::vector<double>& x, std::vector<double>& g) {
        double e = offset;
        for (size_t i = 0; i < x.size(); ++i) {
            const double d = x[i] - centre[i];
            e += weights[i] * d * d;
            g[i] = 2.0 * weights[i] * d;
        }
        return e;
    };
}

// (1 - x)^2 + 100 (y - x^2)^2, minimum 0 at (1, 1) in a curved valley.
double Rosenbrock(const std::vector<double>& x, std::vector<double>& g)
{
    const double a = 1.0 - x[0];
    const double b = x[1] - x[0] * x[0];
    g[0] = -2.0 * a - 400.0 * x[0] * b;
    g[1] = 200.0 * b;
    return a * a + 100.0 * b * b;
}

CleanMinimiserParams Params(double cycles, double seconds = 60.0)
{
    CleanMinimiserParams p;
    p.maximumCycles = cycles;
    p.maximumTime = seconds;
    return p;
}

struct MinimiserCase
{
    const char* name;
    Minimiser minimiser;
};

class BothMinimisers : public ::testing::TestWithParam<MinimiserCase>
{
};

TEST_P(BothMinimisers, FindTheMinimumOfAnAnisotropicBowl)
{
    FunctionObjective objective(3, Bowl({ 1.0, 10.0, 0.5 }, { 1.0, -2.0, 3.0 }, 0.25));
    std::vector<double> x { 4.0, 1.0, -1.0 };
    double energy = -1.0;
    EXPECT_EQ(GetParam().minimiser(objective, 3, x.data(), Params(500), &energy), CleanRunOutcome::Finished);
    EXPECT_NEAR(x[0], 1.0, 1e-3);
    EXPECT_NEAR(x[1], -2.0, 1e-3);
    EXPECT_NEAR(x[2], 3.0, 1e-3);
    EXPECT_NEAR(energy, 0.25, 1e-6);
    EXPECT_FALSE(objective.running);
}

TEST_P(BothMinimisers, FollowACurvedValley)
{
    FunctionObjective objective(2, Rosenbrock);
    std::vector<double> x { -1.2, 1.0 };
    double energy = -1.0;
    EXPECT_EQ(GetParam().minimiser(objective, 2, x.data(), Params(2000), &energy), CleanRunOutcome::Finished);
    EXPECT_NEAR(x[0], 1.0, 1e-2);
    EXPECT_NEAR(x[1], 1.0, 2e-2);
    EXPECT_LT(energy, 1e-4);
}

TEST_P(BothMinimisers, CancelViaTheRunFlagStopsAfterTheIteration)
{
    FunctionObjective objective(2, Rosenbrock);
    objective.onEvents = [](FunctionObjective& o) { o.running = false; };
    std::vector<double> x { -1.2, 1.0 };
    double energy = -1.0;
    EXPECT_EQ(GetParam().minimiser(objective, 2, x.data(), Params(2000), &energy), CleanRunOutcome::Cancelled);
    // Pending events ran once; the flag, found cleared at the end of the
    // next iteration, ends the run without a final energy.
    EXPECT_EQ(objective.eventRounds, 1);
    EXPECT_EQ(energy, -1.0);
    EXPECT_FALSE(objective.running);
    // The coordinates are those of the last evaluation.
    EXPECT_EQ(x, objective.points.back());
}

TEST_P(BothMinimisers, RunningOutOfMemoryMakesNoStep)
{
    SetCleanAllocationCap(sizeof(double));
    FunctionObjective objective(3, Bowl({ 1, 1, 1 }, { 0, 0, 0 }));
    std::vector<double> x { 1.0, 2.0, 3.0 };
    double energy = -1.0;
    const CleanRunOutcome outcome = GetParam().minimiser(objective, 3, x.data(), Params(100), &energy);
    SetCleanAllocationCap(0);
    EXPECT_EQ(outcome, CleanRunOutcome::OutOfMemory);
    EXPECT_TRUE(objective.points.empty());
    EXPECT_EQ(x, (std::vector<double> { 1.0, 2.0, 3.0 }));
    EXPECT_FALSE(objective.running);
}

TEST_P(BothMinimisers, StopWhenTheTimeHasRunOut)
{
    // A limit that has passed before the first check: the quasi-Newton loop
    // tests the time at the end of an iteration, so it makes one; the
    // conjugate-gradient loop tests it before, so it makes none.
    FunctionObjective objective(2, Rosenbrock);
    std::vector<double> x { -1.2, 1.0 };
    EXPECT_EQ(GetParam().minimiser(objective, 2, x.data(), Params(2000, 1e-12), nullptr), CleanRunOutcome::Finished);
    EXPECT_LE(objective.eventRounds, 1);
}

INSTANTIATE_TEST_SUITE_P(Clean, BothMinimisers,
                         ::testing::Values(MinimiserCase { "QNMin", QNMin }, MinimiserCase { "CGMin", CGMin }),
                         [](const ::testing::TestParamInfo<MinimiserCase>& info) { return info.param.name; });

struct FirstStepCase
{
    double weight;   // E = weight x^2
    double start;
    double expected; // start + t dir with t = min(1, -2 E / (dir . g)), dir = -g
};

class QuasiNewtonFirstStep : public ::testing::TestWithParam<FirstStepCase>
{
};

TEST_P(QuasiNewtonFirstStep, AimsAtTheExpectedMinimumButAtMostAFullStep)
{
    const FirstStepCase c = GetParam();
    // Two coordinates, so that iteration 1 lies below n (from iteration n
    // on the full step is tried first); the second stays at its minimum.
    FunctionObjective objective(2, Bowl({ c.weight, c.weight }, { 0.0, 0.0 }));
    std::vector<double> x { c.start, 0.0 };
    QNMin(objective, 2, x.data(), Params(10), nullptr);
    ASSERT_GE(objective.points.size(), 2u);
    EXPECT_DOUBLE_EQ(objective.points[0][0], c.start);
    EXPECT_DOUBLE_EQ(objective.points[1][0], c.expected);
}

// E = 1 at x = 1 with g = 2: t = -2 / -4 = 0.5, x = 1 - 0.5 * 2 = 0.
// E = 10 at x = 10 (weight 0.1) with g = 2: t = min(1, 20 / 4) = 1, x = 8.
INSTANTIATE_TEST_SUITE_P(Clean, QuasiNewtonFirstStep,
                         ::testing::Values(FirstStepCase { 1.0, 1.0, 0.0 }, FirstStepCase { 0.1, 10.0, 8.0 }));

TEST(QuasiNewtonMinimiser, OneEvaluationOfBudgetMakesNoStep)
{
    FunctionObjective objective(2, Rosenbrock);
    std::vector<double> x { -1.2, 1.0 };
    double energy = -1.0;
    EXPECT_EQ(QNMin(objective, 2, x.data(), Params(1), &energy), CleanRunOutcome::Finished);
    EXPECT_EQ(objective.points.size(), 1u);
    EXPECT_EQ(x, (std::vector<double> { -1.2, 1.0 }));
    EXPECT_DOUBLE_EQ(energy, 24.2); // 2.2^2 + 100 (1 - 1.44)^2
}

TEST(QuasiNewtonMinimiser, KeepsToTheEvaluationBudget)
{
    FunctionObjective objective(2, Rosenbrock);
    std::vector<double> x { -1.2, 1.0 };
    QNMin(objective, 2, x.data(), Params(7), nullptr);
    EXPECT_LE(objective.points.size(), 7u);
    EXPECT_EQ(x, objective.points.back());
}

TEST(ConjugateGradientMinimiser, NoCyclesWarnsAndLeavesTheCoordinates)
{
    testsupport::ScopedMessageCapture messages;
    FunctionObjective objective(2, Rosenbrock);
    std::vector<double> x { -1.2, 1.0 };
    EXPECT_EQ(CGMin(objective, 2, x.data(), Params(0), nullptr), CleanRunOutcome::Finished);
    EXPECT_TRUE(messages.Contains(QStringLiteral("Clean Optimization Warning: Too many iterations in CGMin")));
    EXPECT_EQ(x, (std::vector<double> { -1.2, 1.0 }));
    EXPECT_EQ(objective.points.size(), 1u);
}

TEST(ConjugateGradientMinimiser, ExhaustedLineSearchReportsAnEnergyItComputed)
{
    // One cycle leaves the line minimisation no iteration of its own: it
    // gives up at the bracket's middle point, and the energy reported must
    // be the one there, not zero (the bowl's floor is 5).
    testsupport::ScopedMessageCapture messages;
    FunctionObjective objective(2, Bowl({ 1.0, 3.0 }, { 3.0, -1.0 }, 5.0));
    std::vector<double> x { 0.0, 0.0 };
    double energy = -1.0;
    EXPECT_EQ(CGMin(objective, 2, x.data(), Params(1), &energy), CleanRunOutcome::Finished);
    EXPECT_TRUE(messages.Contains(QStringLiteral("Clean Optimization Warning: Too many iterations in DBrent")));
    EXPECT_GE(energy, 5.0);
    EXPECT_DOUBLE_EQ(energy, objective.EnergyAt(x));
}

} // namespace

// The derivative-free line minimisation: a smooth asymmetric well from a wide
// bracket, a kinked one (where parabolas mislead and golden sections must
// carry it), and the iteration limit keeping the bracket's middle point.
TEST(BrentLineMinimum, FindsTheMinimumWithoutSlopes)
{
    double x = 0.0;
    const auto well = [](double t) { return std::exp(t - 2.0) - (t - 2.0) + 1.0; }; // minimum 2 at t = 2
    EXPECT_NEAR(BrentLineMinimum(well, 0.0, 1.0, 7.0, 1e-8, 100, &x), 2.0, 1e-12);
    EXPECT_NEAR(x, 2.0, 1e-6);

    const auto kink = [](double t) { return std::fabs(t - 0.3); };
    EXPECT_NEAR(BrentLineMinimum(kink, 1.0, 0.5, -2.0, 1e-8, 100, &x), 0.0, 1e-6);
    EXPECT_NEAR(x, 0.3, 1e-6);
}

TEST(BrentLineMinimum, TooManyIterationsKeepTheMiddlePoint)
{
    testsupport::ScopedMessageCapture messages;
    double x = 0.0;
    const auto parabola = [](double t) { return (t - 2.0) * (t - 2.0) + 1.0; };
    EXPECT_DOUBLE_EQ(BrentLineMinimum(parabola, 0.0, 1.0, 5.0, 1e-12, 1, &x), 2.0);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_TRUE(messages.Contains(QStringLiteral("Clean Optimization Warning: Too many iterations in Brent")));
}
