// The conjugate-gradient minimiser of the clean-up, for runs too large for
// the quasi-Newton method's matrix: Polak-Ribiere directions, each followed
// by a line minimisation that first brackets the minimum (golden-section
// growth with parabolic extrapolation) and then closes in on it with Brent's
// method using the slope along the line.

#include "rbuilder/cleanup/cleanminimiser.h"
#include "rbuilder/cleanup/cleanminimiserwork.h"

#include <algorithm>
#include <cmath>

using namespace cleanwork;

namespace {

const double GoldenRatio = 1.618034;
const double GrowthLimit = 100.0;        // parabolic steps reach at most this many brackets out
const double TinyDenominator = 1e-20;
const double RelativeTestFloor = std::ldexp(1.0, -51); // absolute floor of every relative test
const double InitialLineTolerance = 0.0002;

// A point on the search line with what is known there.
struct Probe
{
    double t = 0.0;
    double energy = 0.0;
    double slope = 0.0;
};

// Three abscissae a, b, c with b between the others and E(b) below both.
struct Bracket
{
    Probe a, b, c;
};

// The state of the line minimisation: the line's start point and direction,
// and the trial point and gradient of its evaluations.
struct CleanLineState
{
    explicit CleanLineState(int n)
    {
        SizeVector(trialPoint, std::size_t(n));
        SizeVector(trialGradient, std::size_t(n));
    }

    int dimension() const { return int(trialPoint.size()); }

    const double* start = nullptr;     // the run's coordinate vector
    const double* direction = nullptr; // the run's search direction
    Vector trialPoint;
    Vector trialGradient;
};

class ConjugateGradientRun
{
public:
    ConjugateGradientRun(CCleanObjective& objective, int n, double* x, const CleanMinimiserParams& params)
        : m_objective(objective)
        , m_n(n)
        , m_x(x)
        , m_params(params)
        , m_line(n)
    {
        for (Vector* v : { &m_g, &m_h, &m_xi })
            SizeVector(*v, std::size_t(n));
    }

    double Run();

private:
    double LineMinimise(double tolerance);
    void SetTrialPoint(double t);
    double EnergyAlong(double t);
    Probe ProbeAlong(double t);
    Bracket BracketMinimum(double first, double second);
    Probe MinimiseInBracket(const Bracket& bracket, double tolerance);

    CCleanObjective& m_objective;
    int m_n;
    double* m_x;
    const CleanMinimiserParams& m_params;
    Vector m_g;
    Vector m_h;
    Vector m_xi; // the gradient after an evaluation, the search direction before a line minimisation
    CleanLineState m_line;
    int m_iterationLimit = 0;
};

void ConjugateGradientRun::SetTrialPoint(double t)
{
    for (int i = 0; i < m_line.dimension(); ++i)
        m_line.trialPoint[std::size_t(i)] = m_line.start[i] + t * m_line.direction[i];
}

double ConjugateGradientRun::EnergyAlong(double t)
{
    SetTrialPoint(t);
    return m_objective.CleanEnergy(m_line.trialPoint.data(), nullptr, 0);
}

Probe ConjugateGradientRun::ProbeAlong(double t)
{
    SetTrialPoint(t);
    Probe probe;
    probe.t = t;
    probe.energy = m_objective.CleanEnergy(m_line.trialPoint.data(), m_line.trialGradient.data(), 0);
    probe.slope = 0.0;
    for (int i = 0; i < m_line.dimension(); ++i)
        probe.slope += m_line.trialGradient[std::size_t(i)] * m_line.direction[i];
    return probe;
}

Bracket ConjugateGradientRun::BracketMinimum(double first, double second)
{
    Probe a { first, EnergyAlong(first), 0.0 };
    Probe b { second, EnergyAlong(second), 0.0 };
    if (b.energy > a.energy)
        std::swap(a, b); // walk downhill from a through b
    auto at = [this](double t) { return Probe { t, EnergyAlong(t), 0.0 }; };
    Probe c = at(b.t + GoldenRatio * (b.t - a.t));

    while (b.energy > c.energy) {
        // The vertex of the parabola through a, b and c.
        const double r = (b.t - a.t) * (b.energy - c.energy);
        const double q = (b.t - c.t) * (b.energy - a.energy);
        double denominator = q - r;
        if (std::fabs(denominator) < TinyDenominator)
            denominator = std::copysign(TinyDenominator, denominator);
        const double vertex = b.t - ((b.t - c.t) * q - (b.t - a.t) * r) / (2.0 * denominator);
        const double limit = b.t + GrowthLimit * (c.t - b.t);
        Probe u;
        if ((b.t - vertex) * (vertex - c.t) > 0.0) {
            u = at(vertex); // between b and c
            if (u.energy < c.energy)
                return { b, u, c };
            if (u.energy > b.energy)
                return { a, b, u };
            u = at(c.t + GoldenRatio * (c.t - b.t));
        } else if ((c.t - vertex) * (vertex - limit) > 0.0) {
            u = at(vertex); // beyond c, within the limit
            if (u.energy < c.energy) {
                b = c;
                c = u;
                u = at(c.t + GoldenRatio * (c.t - b.t));
            }
        } else if ((vertex - limit) * (limit - c.t) >= 0.0) {
            u = at(limit);
        } else {
            u = at(c.t + GoldenRatio * (c.t - b.t));
        }
        a = b;
        b = c;
        c = u;
    }
    return { a, b, c };
}

Probe ConjugateGradientRun::MinimiseInBracket(const Bracket& bracket, double tolerance)
{
    double low = std::min(bracket.a.t, bracket.c.t);
    double high = std::max(bracket.a.t, bracket.c.t);
    const Probe middle = ProbeAlong(bracket.b.t);
    Probe best = middle;   // lowest energy so far
    Probe second = middle; // next lowest
    Probe third = middle;  // the previous value of second
    double step = 0.0;
    double previousStep = 0.0; // the step before the last one

    const int maximumIterations = m_iterationLimit / 2;
    for (int iteration = 1; iteration <= maximumIterations; ++iteration) {
        const double centre = 0.5 * (low + high);
        const double tol1 = tolerance * std::fabs(best.t) + RelativeTestFloor;
        const double tol2 = 2.0 * tol1;
        if (std::fabs(best.t - centre) <= tol2 - 0.5 * (high - low))
            return best;

        bool interpolated = false;
        if (std::fabs(previousStep) > tol1) {
            // Where the slope would vanish by the secant through best and
            // second, and through best and third; take the shorter step that
            // stays inside and goes downhill.
            double toSecond = 2.0 * (high - low);
            double toThird = toSecond;
            if (second.slope != best.slope)
                toSecond = (second.t - best.t) * best.slope / (best.slope - second.slope);
            if (third.slope != best.slope)
                toThird = (third.t - best.t) * best.slope / (best.slope - third.slope);
            auto usable = [&](double d) {
                const double u = best.t + d;
                return (low - u) * (u - high) > 0.0 && best.slope * d <= 0.0;
            };
            const bool secondUsable = usable(toSecond);
            const bool thirdUsable = usable(toThird);
            const double stepBefore = previousStep;
            previousStep = step;
            if (secondUsable || thirdUsable) {
                double d;
                if (secondUsable && thirdUsable)
                    d = std::fabs(toSecond) < std::fabs(toThird) ? toSecond : toThird;
                else
                    d = secondUsable ? toSecond : toThird;
                // Interpolation must at least halve the step of two rounds
                // ago, else it is not converging fast enough.
                if (std::fabs(d) <= std::fabs(0.5 * stepBefore)) {
                    const double u = best.t + d;
                    if (u - low < tol2 || high - u < tol2)
                        d = std::copysign(tol1, centre - best.t);
                    step = d;
                    interpolated = true;
                }
            }
        }
        if (!interpolated) {
            // Bisect the side into which the slope points downhill.
            previousStep = best.slope >= 0.0 ? low - best.t : high - best.t;
            step = 0.5 * previousStep;
        }

        Probe u;
        if (std::fabs(step) >= tol1) {
            u = ProbeAlong(best.t + step);
        } else {
            u = ProbeAlong(best.t + std::copysign(tol1, step));
            if (u.energy > best.energy)
                return best; // the smallest meaningful step goes uphill: done
        }

        if (u.energy <= best.energy) {
            if (u.t >= best.t)
                low = best.t;
            else
                high = best.t;
            third = second;
            second = best;
            best = u;
        } else {
            if (u.t < best.t)
                low = u.t;
            else
                high = u.t;
            if (u.energy <= second.energy || second.t == best.t) {
                third = second;
                second = u;
            } else if (u.energy < third.energy || third.t == best.t || third.t == second.t) {
                third = u;
            }
        }
    }
    qWarning("Clean Optimization Warning: Too many iterations in DBrent");
    // Keep the bracket's middle point, with the energy computed there.
    return middle;
}

double ConjugateGradientRun::LineMinimise(double tolerance)
{
    m_line.start = m_x;
    m_line.direction = m_xi.data();
    const Bracket bracket = BracketMinimum(0.0, 1.0);
    const Probe minimum = MinimiseInBracket(bracket, tolerance);
    for (int i = 0; i < m_n; ++i) {
        m_xi[std::size_t(i)] *= minimum.t;
        m_x[i] += m_xi[std::size_t(i)];
    }
    return minimum.energy;
}

double ConjugateGradientRun::Run()
{
    const Stopwatch clock;
    const double ftol = std::fabs(m_params.absoluteStepTolerance);
    const double gtol = std::fabs(m_params.gradientTolerance);
    const double maximumTime = std::fabs(m_params.maximumTime);
    m_iterationLimit = CycleLimit(m_params.maximumCycles);
    double lineTolerance = InitialLineTolerance;

    double fp = m_objective.CleanEnergy(m_x, m_xi.data(), 0);
    double previousGG = 0.0;
    for (int i = 0; i < m_n; ++i) {
        const std::size_t k = std::size_t(i);
        m_g[k] = -m_xi[k];
        m_h[k] = m_g[k];
        m_xi[k] = m_g[k];
        previousGG += m_g[k] * m_g[k];
    }

    double fret = fp;
    for (int its = 1;; ++its) {
        if (its > m_iterationLimit) {
            qWarning("Clean Optimization Warning: Too many iterations in CGMin");
            break;
        }
        if (clock.Seconds() >= maximumTime)
            break;
        fret = LineMinimise(lineTolerance);
        if (2.0 * std::fabs(fret - fp) <= ftol * (std::fabs(fret) + std::fabs(fp) + RelativeTestFloor))
            break;
        const double fpBefore = fp;
        fp = m_objective.CleanEnergy(m_x, m_xi.data(), previousGG > 0.01 ? its : 0);

        double gg = 0.0;
        double dgg = 0.0;
        for (int i = 0; i < m_n; ++i) {
            const std::size_t k = std::size_t(i);
            gg += m_g[k] * m_g[k];
            dgg += (m_xi[k] + m_g[k]) * m_xi[k];
        }
        previousGG = gg;
        if (gg < gtol)
            break;
        const double gamma = dgg / gg;
        for (int i = 0; i < m_n; ++i) {
            const std::size_t k = std::size_t(i);
            m_g[k] = -m_xi[k];
            m_h[k] = m_g[k] + gamma * m_h[k];
            m_xi[k] = m_h[k];
        }

        const double change = 2.0 * std::fabs(fret - fpBefore);
        lineTolerance = (change < ftol && ftol < InitialLineTolerance) ? ftol : InitialLineTolerance;
        lineTolerance = std::max(lineTolerance, std::sqrt(RelativeTestFloor));

        if (!m_objective.IsCleanRunning())
            break;
        m_objective.ProcessPendingEvents();
    }
    return fret;
}

} // namespace

CleanRunOutcome CGMin(CCleanObjective& objective, int n, double* x, const CleanMinimiserParams& params,
                      double* finalEnergy)
{
    return RunMinimiser<ConjugateGradientRun>(objective, n, x, params, finalEnergy, "CGMin: Clean Optimization failed. Not enough memory.");
}
