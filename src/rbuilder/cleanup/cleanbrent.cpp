// Derivative-free line minimisation: golden sections of the bracket, with a
// parabola through the three best points taken instead wherever it falls
// safely inside and shrinks fast enough.

#include "rbuilder/cleanup/cleanminimiser.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

const double GoldenSection = 0.381966;
const double PrecisionFloor = std::ldexp(1.0, -51);

} // namespace

double BrentLineMinimum(const std::function<double(double)>& energy, double a, double b, double c,
                        double tolerance, int iterationLimit, double* abscissa)
{
    double low = std::min(a, c);
    double high = std::max(a, c);
    double best = b, second = b, third = b; // lowest, next lowest, previous next lowest
    const double middleEnergy = energy(b);
    double fBest = middleEnergy, fSecond = middleEnergy, fThird = middleEnergy;
    double step = 0.0;
    double previousStep = 0.0;

    for (int iteration = 1; iteration <= iterationLimit; ++iteration) {
        const double centre = 0.5 * (low + high);
        const double tol1 = tolerance * std::fabs(best) + PrecisionFloor;
        const double tol2 = 2.0 * tol1;
        if (std::fabs(best - centre) <= tol2 - 0.5 * (high - low)) {
            if (abscissa)
                *abscissa = best;
            return fBest;
        }

        bool parabolic = false;
        if (std::fabs(previousStep) > tol1) {
            double r = (best - second) * (fBest - fThird);
            double q = (best - third) * (fBest - fSecond);
            double p = (best - third) * q - (best - second) * r;
            q = 2.0 * (q - r);
            if (q > 0.0)
                p = -p;
            q = std::fabs(q);
            const double stepBefore = previousStep;
            previousStep = step;
            // The parabola's step must stay inside the bracket and be less
            // than half the step of two rounds ago.
            if (std::fabs(p) < std::fabs(0.5 * q * stepBefore) && p > q * (low - best) && p < q * (high - best)) {
                step = p / q;
                const double u = best + step;
                if (u - low < tol2 || high - u < tol2)
                    step = std::copysign(tol1, centre - best);
                parabolic = true;
            }
        }
        if (!parabolic) {
            previousStep = best >= centre ? low - best : high - best;
            step = GoldenSection * previousStep;
        }

        const double u = std::fabs(step) >= tol1 ? best + step : best + std::copysign(tol1, step);
        const double fU = energy(u);
        if (fU <= fBest) {
            if (u >= best)
                low = best;
            else
                high = best;
            third = second, fThird = fSecond;
            second = best, fSecond = fBest;
            best = u, fBest = fU;
        } else {
            if (u < best)
                low = u;
            else
                high = u;
            if (fU <= fSecond || second == best) {
                third = second, fThird = fSecond;
                second = u, fSecond = fU;
            } else if (fU <= fThird || third == best || third == second) {
                third = u, fThird = fU;
            }
        }
    }
    qWarning("Clean Optimization Warning: Too many iterations in Brent");
    // Keep the bracket's middle point with the energy computed there.
    if (abscissa)
        *abscissa = b;
    return middleEnergy;
}
