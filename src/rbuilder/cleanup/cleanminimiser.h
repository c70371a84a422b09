#ifndef VELORIX_RBUILDER_CLEANUP_CLEANMINIMISER_H
#define VELORIX_RBUILDER_CLEANUP_CLEANMINIMISER_H

#include <cstddef>
#include <functional>

// The eight control values that the geometry clean-up hands to either
// minimiser, in their fixed order; filled from the clean-up settings.
struct CleanMinimiserParams
{
    double relativeStepTolerance = 1e-8; // scaled by the length of the coordinate vector
    double absoluteStepTolerance = 1e-8;
    double goldsteinConstant = 1e-4;     // sufficient-decrease constant of the line searches
    double gradientTolerance = 1e-9;
    double expectedMinimumEnergy = 0.0;  // sets the quasi-Newton method's first step
    double initialHessianScale = 1.0;    // diagonal of the first inverse-Hessian guess
    double maximumCycles = 150;          // evaluations (quasi-Newton) or iterations (conjugate gradients)
    double maximumTime = 60.0;           // seconds of wall-clock time
};

// How a minimiser run ended. Running out of cycles or time, convergence and
// a lost descent direction all count as Finished: the point reached stays.
enum class CleanRunOutcome
{
    Finished,
    Cancelled,
    OutOfMemory, // a work array could not be had; no step was made
};

// What a minimiser minimises, and the run flag through which a user cancels
// it. The molecule implements it for its clean-up; tests implement it with
// functions of known minimum.
class CCleanObjective
{
public:
    virtual ~CCleanObjective() = default;

    // The energy at coordinates (n values); when gradient is given, it is
    // overwritten with dE/dx. viewUpdateCycle is the minimiser's iteration
    // number when the views may be redrawn, else 0.
    virtual double CleanEnergy(const double* coordinates, double* gradient, int viewUpdateCycle) = 0;

    // The clean run flag: set by the minimiser at its start, cleared by a
    // cancel, cleared again by the minimiser at its end.
    virtual bool IsCleanRunning() const = 0;
    virtual void SetCleanRunning(bool running) = 0;

    // Runs pending GUI work once per iteration, so that a cancel can arrive.
    virtual void ProcessPendingEvents() = 0;
};

// Variable-metric minimisation with a packed inverse-Hessian guess (n (n + 1)
// / 2 doubles), for small runs. x holds n coordinates and keeps the point of
// the last evaluation; finalEnergy (may be null) receives the energy reached
// when the run was not cancelled.
CleanRunOutcome QNMin(CCleanObjective& objective, int n, double* x, const CleanMinimiserParams& params,
                      double* finalEnergy);

// Polak-Ribiere conjugate gradients with bracketing and a derivative-using
// line minimisation, O(n) memory, for large runs. Same contract as QNMin.
CleanRunOutcome CGMin(CCleanObjective& objective, int n, double* x, const CleanMinimiserParams& params,
                      double* finalEnergy);

// Minimises energy along a line without its slope, within the bracket a, b,
// c (b between the others, energy(b) below both ends), to the relative
// tolerance. Returns the lowest energy found and its abscissa; past
// iterationLimit iterations it warns and keeps the middle point b with its
// energy. Kept beside the slope-using line minimisation of CGMin for energies
// without a gradient.
double BrentLineMinimum(const std::function<double(double)>& energy, double a, double b, double c,
                        double tolerance, int iterationLimit, double* abscissa);

// Every work array of the clean-up is sized through this check, which throws
// std::bad_alloc past the cap that a test may set (0, the default, means no
// cap), so the out-of-memory path can be exercised.
void CheckCleanAllocation(std::size_t bytes);
void SetCleanAllocationCap(std::size_t bytes);

#endif
