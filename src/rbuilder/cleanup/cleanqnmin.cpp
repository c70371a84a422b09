// The quasi-Newton minimiser of the clean-up: an inverse-Hessian guess H,
// updated after every step by the BFGS or the DFP formula (Fletcher's
// switch on delta.y against y.H.y), steps along -H g, and a cubic
// interpolation line search with the Goldstein acceptance test whenever a
// trial step does not decrease the energy enough.

#include "rbuilder/cleanup/cleanminimiser.h"
#include "rbuilder/cleanup/cleanminimiserwork.h"

#include <algorithm>
#include <cmath>

using namespace cleanwork;

namespace {

// A symmetric n x n matrix kept as its lower triangle, row after row.
class PackedSymmetric
{
public:
    explicit PackedSymmetric(int n)
        : m_n(n)
    {
        SizeVector(m_values, std::size_t(n) * std::size_t(n + 1) / 2);
    }

    void SetScaledIdentity(double scale)
    {
        std::fill(m_values.begin(), m_values.end(), 0.0);
        for (int i = 0; i < m_n; ++i)
            At(i, i) = scale;
    }

    // out = H v.
    void Multiply(const Vector& v, Vector& out) const
    {
        for (int i = 0; i < m_n; ++i) {
            double sum = 0.0;
            for (int j = 0; j < m_n; ++j)
                sum += Get(i, j) * v[std::size_t(j)];
            out[std::size_t(i)] = sum;
        }
    }

    // H += a u u^T + b (u w^T + w u^T) + c w w^T.
    void AddSymmetricProducts(double a, const Vector& u, double b, const Vector& w, double c)
    {
        for (int i = 0; i < m_n; ++i) {
            const double ui = u[std::size_t(i)];
            const double wi = w[std::size_t(i)];
            for (int j = 0; j <= i; ++j) {
                const double uj = u[std::size_t(j)];
                const double wj = w[std::size_t(j)];
                At(i, j) += a * ui * uj + b * (ui * wj + wi * uj) + c * wi * wj;
            }
        }
    }

private:
    double& At(int i, int j) { return m_values[std::size_t(i) * std::size_t(i + 1) / 2 + std::size_t(j)]; }
    double Get(int i, int j) const
    {
        if (j > i)
            std::swap(i, j);
        return m_values[std::size_t(i) * std::size_t(i + 1) / 2 + std::size_t(j)];
    }

    int m_n;
    Vector m_values;
};

// One evaluated point on the search line x0 + step dir.
struct LinePoint
{
    double step = 0.0;
    double energy = 0.0;
    double slope = 0.0; // dir . gradient
};

// The state of one run, so that the line search can share the vectors.
class QuasiNewtonRun
{
public:
    QuasiNewtonRun(CCleanObjective& objective, int n, double* x, const CleanMinimiserParams& params)
        : m_objective(objective)
        , m_n(n)
        , m_x(x)
        , m_params(params)
        , m_inverseHessian(n)
    {
        for (Vector* v : { &m_gradient, &m_savedX, &m_savedGradient, &m_direction, &m_work })
            SizeVector(*v, std::size_t(n));
    }

    double Run();

private:
    // Energy and gradient at savedX + step dir, which becomes x.
    LinePoint EvaluateAlongLine(double step, int viewUpdateCycle);
    // Energy and gradient at x.
    double Evaluate(int viewUpdateCycle);
    // The smallest step along dir that still moves x by the step tolerance.
    double MinimumStep() const { return StepTolerance() / Length(m_direction); }
    double StepTolerance() const
    {
        return Length(m_x, m_n) * m_params.relativeStepTolerance + m_params.absoluteStepTolerance;
    }
    // Refines the step from start along dir until the Goldstein test
    // accepts it; first is the trial already evaluated. Returns the last
    // point evaluated, where x, the energy and the gradient now are.
    LinePoint LineSearch(const LinePoint& start, LinePoint first, int budget, int& used);
    void UpdateInverseHessian(double step, double slopeBefore, double slopeAfter);

    CCleanObjective& m_objective;
    int m_n;
    double* m_x;
    const CleanMinimiserParams& m_params;
    Vector m_gradient;
    Vector m_savedX;
    Vector m_savedGradient;
    Vector m_direction;
    Vector m_work;
    PackedSymmetric m_inverseHessian;
};

double QuasiNewtonRun::Evaluate(int viewUpdateCycle)
{
    return m_objective.CleanEnergy(m_x, m_gradient.data(), viewUpdateCycle);
}

LinePoint QuasiNewtonRun::EvaluateAlongLine(double step, int viewUpdateCycle)
{
    for (int i = 0; i < m_n; ++i)
        m_x[i] = m_savedX[std::size_t(i)] + step * m_direction[std::size_t(i)];
    LinePoint point;
    point.step = step;
    point.energy = Evaluate(viewUpdateCycle);
    point.slope = Dot(m_direction, m_gradient);
    return point;
}

LinePoint QuasiNewtonRun::LineSearch(const LinePoint& start, LinePoint current, int budget, int& used)
{
    const double c = m_params.goldsteinConstant;
    // The ratio of the actual decrease to the one the start slope promises.
    auto decreaseRatio = [&](const LinePoint& p) { return (p.energy - start.energy) / (p.step * start.slope); };

    used = 0;
    LinePoint low = start;
    LinePoint last = current;
    if (budget <= 0)
        return last;
    double width = current.step - low.step; // distance from the low end to the current point
    double minStep = MinimumStep();
    double ratio = decreaseRatio(current);
    bool extrapolating = true;

    for (;;) {
        if (extrapolating)
            extrapolating = current.slope < 0.0 && ratio > c;

        double offset; // of the next trial from the low end
        if (current.slope >= 0.0) {
            // The minimum lies between the low end and the current point:
            // the minimum of the cubic through both values and slopes.
            const double z = 3.0 * (low.energy - current.energy) / width + low.slope + current.slope;
            const double w = std::sqrt(std::max(0.0, z * z - low.slope * current.slope));
            offset = width * (1.0 - (current.slope + w - z) / (current.slope - low.slope + 2.0 * w));
            if (offset < minStep)
                offset = minStep;
            if (offset > width - minStep)
                offset = width - minStep;
        } else if (extrapolating) {
            // Still going down with enough decrease: double the total step.
            low = current;
            offset = current.step;
        } else {
            offset = width / 2.0;
        }

        const LinePoint trial = EvaluateAlongLine(low.step + offset, 0);
        ++used;
        last = trial;
        minStep = MinimumStep();
        ratio = decreaseRatio(trial);

        if ((!extrapolating && ratio >= c && ratio <= 1.0 - c) || used >= budget)
            break;
        if (extrapolating || trial.slope > 0.0 || ratio < c) {
            current = trial;
            width = offset;
        } else {
            low = trial;
            width -= offset;
        }
        if (2.0 * minStep >= width)
            break;
    }
    return last;
}

void QuasiNewtonRun::UpdateInverseHessian(double step, double slopeBefore, double slopeAfter)
{
    // delta = step dir (dir is scaled in place), y = g - saved g.
    for (double& d : m_direction)
        d *= step;
    Vector& y = m_savedGradient;
    for (int i = 0; i < m_n; ++i)
        y[std::size_t(i)] = m_gradient[std::size_t(i)] - m_savedGradient[std::size_t(i)];
    Vector& hy = m_work;
    m_inverseHessian.Multiply(y, hy);
    const double yHy = Dot(y, hy);
    const double deltaY = (slopeAfter - slopeBefore) * step;
    if (deltaY <= 0.0)
        return; // the update would lose positive definiteness
    if (deltaY >= yHy) {
        // BFGS: H + ((1 + yHy / dy) dd^T - d Hy^T - Hy d^T) / dy
        m_inverseHessian.AddSymmetricProducts((1.0 + yHy / deltaY) / deltaY, m_direction, -1.0 / deltaY, hy, 0.0);
    } else {
        // DFP: H + dd^T / dy - Hy Hy^T / yHy
        m_inverseHessian.AddSymmetricProducts(1.0 / deltaY, m_direction, 0.0, hy, -1.0 / yHy);
    }
}

double QuasiNewtonRun::Run()
{
    const Stopwatch clock;
    const int maximumEvaluations = int(m_params.maximumCycles);

    double energy = Evaluate(0);
    int evaluations = 1;
    m_inverseHessian.SetScaledIdentity(m_params.initialHessianScale);

    auto newDirection = [&] {
        m_inverseHessian.Multiply(m_gradient, m_direction);
        for (double& d : m_direction)
            d = -d;
    };
    newDirection();
    double slope = Dot(m_direction, m_gradient);
    double gradientLength = Length(m_gradient);
    double previousStepLength = 0.0;
    int iteration = 1;
    double elapsed = 0.0;

    while ((StepTolerance() < Length(m_direction) || m_params.gradientTolerance < gradientLength)
           && evaluations < maximumEvaluations && elapsed < m_params.maximumTime) {
        m_savedX.assign(m_x, m_x + m_n);
        m_savedGradient = m_gradient;
        const double directionLength = Length(m_direction);

        double step;
        if (iteration >= m_n)
            step = 1.0;
        else if (iteration == 1)
            step = std::min(1.0, 2.0 * (m_params.expectedMinimumEnergy - energy) / slope);
        else
            step = previousStepLength / directionLength;
        if (!(step > 0.0))
            step = 1.0; // an energy at or below the expected minimum gives no step of its own

        const LinePoint start { 0.0, energy, slope };
        LinePoint reached = EvaluateAlongLine(step, gradientLength > 0.01 ? iteration : 0);
        ++evaluations;
        if (iteration == 1 || reached.energy > start.energy + m_params.goldsteinConstant * step * slope) {
            int used = 0;
            reached = LineSearch(start, reached, maximumEvaluations - evaluations, used);
            evaluations += used;
        }
        energy = reached.energy;

        UpdateInverseHessian(reached.step, slope, reached.slope);
        previousStepLength = directionLength * reached.step;
        newDirection();
        gradientLength = Length(m_gradient);
        slope = Dot(m_direction, m_gradient);
        if (slope > 0.0)
            break; // no longer a descent direction: keep the point reached

        elapsed = clock.Seconds();
        ++iteration;
        if (!m_objective.IsCleanRunning())
            break;
        m_objective.ProcessPendingEvents();
    }
    return energy;
}

} // namespace

CleanRunOutcome QNMin(CCleanObjective& objective, int n, double* x, const CleanMinimiserParams& params,
                      double* finalEnergy)
{
    return RunMinimiser<QuasiNewtonRun>(objective, n, x, params, finalEnergy, "QNMin: Failure in allocate_d_vector().");
}
