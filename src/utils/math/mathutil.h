#ifndef VELORIX_UTILS_MATH_MATHUTIL_H
#define VELORIX_UTILS_MATH_MATHUTIL_H

// The angle constants of the whole program, computed once from acos(-1)
// before main and never changed.
extern const double Pi;
extern const double DegreesToRadians;   // Pi / 180
extern const double RadiansToDegrees;   // 180 / Pi

// The numeric toolbox: static operations on plain arrays of doubles, used by
// the atom model, the views, the cell code, the surfaces and the readers.
// Never instantiated; keeps no state, so every operation may run on any thread.
//
// - A vector is a pointer and a length n; the "3-vector" operations read and
//   write exactly three components.
// - A 4x4 matrix is 16 doubles in the graphics library's column-major order:
//   row i, column j at 4j + i; 12..14 hold the translation.
// - A 3x3 or n x n matrix is an array of row pointers.
// - Scalar results report failure as HUGE_VAL; operations with a vector result
//   do nothing on a null pointer or n below 1.
// - Lengths, angles in radians and cosines are compared with 1e-11.
class CMathUtil
{
public:
    CMathUtil() = delete;

    // --- n-vectors
    static void VectorAdd(const double* a, const double* b, double* out, int n);
    static void VectorSubtract(const double* a, const double* b, double* out, int n);
    static void VectorAddScaled(const double* a, double s, const double* b, double* out, int n);
    static void VectorScale(double s, double* v, int n);
    static void VectorScaleCopy(double s, const double* v, double* out, int n);
    static void VectorLinearCombination(double s1, const double* a, double s2, const double* b,
                                        double* out, int n);
    static void VectorCopy(const double* source, double* destination, int n);
    static void VectorFill(double value, double* v, int n);
    static void VectorZero(double* v, int n);
    static void VectorSwap(double* a, double* b, int n);
    static void Midpoint(const double* a, const double* b, double* out, int n);
    static double DotProduct(const double* a, const double* b, int n);
    static double DistanceSquared(const double* a, const double* b, int n);
    static double Distance(const double* a, const double* b, int n);
    // HUGE_VAL when the sum of squares overflows.
    static double VectorLength(const double* v, int n);
    // True also for a null vector or n below 1.
    static bool IsZeroVector(const double* v, int n);
    // A vector shorter than 1e-11 becomes all zeros.
    static void VectorNormalize(double* v, int n);
    // out = the part of v perpendicular to w; zero when w is (nearly) zero.
    static void OrthogonalComponent(const double* v, const double* w, double* out, int n);

    // --- 3-vectors and points
    // out = a x b; false when it is shorter than 1e-11.
    static bool CrossProduct(const double* a, const double* b, double* out);
    // out = a x b normalised; zero and false when it is shorter than 1e-11.
    static bool UnitCrossProduct(const double* a, const double* b, double* out);
    // Some unit vector perpendicular to v; zero for a (nearly) zero v.
    static void PerpendicularVector(const double* v, double* out);
    // a x b normalised, or a perpendicular of a when a and b are (anti)parallel.
    static void UnitNormal(const double* a, const double* b, double* out);
    // Unit normal of the plane through p, q, r (UnitNormal of p - q and r - q).
    static void PlaneNormal(const double* p, const double* q, const double* r, double* out);
    static void Centroid3(const double* a, const double* b, const double* c, double* out, int n);
    // v = M v, or M^T v when transposed.
    static void MultiplyMatrix3Vector(const double* const* rows, double* v, bool transposed);
    // Angle between a and b in radians (0..Pi); HUGE_VAL when one is (nearly) zero.
    static double VectorAngle(const double* a, const double* b, int n);
    static double VectorAngleDegrees(const double* a, const double* b, int n);
    // Angle p-q-r at q.
    static double Angle(const double* p, const double* q, const double* r, int n);
    static double AngleDegrees(const double* p, const double* q, const double* r, int n);
    // True unless the angle p-q-r is measurable and away from 0 and Pi.
    static bool AreCollinear(const double* p, const double* q, const double* r, int n);
    // Signed dihedral p-q-r-s (IUPAC): positive when, looking along q->r, the
    // bond r->s is turned clockwise from q->p.
    static double Dihedral(const double* p, const double* q, const double* r, const double* s);
    static double DihedralDegrees(const double* p, const double* q, const double* r, const double* s);
    // Dihedral between the bond vectors a = p - q, b = r - q and c = s - r.
    static double DihedralOfVectors(const double* a, const double* b, const double* c);
    static double DihedralOfVectorsDegrees(const double* a, const double* b, const double* c);
    // Unit vectors r perpendicular to normal with reference . r = cos(angle):
    // count (1 or 2) solutions into out, 3 doubles each.
    static bool GetVectorInPlane(const double* reference, const double* normal, double angle,
                                 double* out, int count);
    // Distance to travel from point against direction until the sphere of
    // radius around the origin is reached; HUGE_VAL when it never is.
    static double DistanceToSphere(const double* point, const double* direction, double radius,
                                   bool reverse, bool negate);
    // The change of a lattice length along direction that brings the
    // difference vector v of two images to the target length: the smaller
    // non-negative root, negated when shrinking; minusSide says the far
    // image lies on the negative side. HUGE_VAL when no change reaches it.
    static double LengthChangeForDistance(const double* v, const double* direction, double target,
                                          bool minusSide, bool shrinking);

    // --- 4x4 matrices
    static double* Identity4x4(double* m);
    // mode 0 rotation, 1 rotation and translation, 2 and 3 the same followed by
    // the projective division.
    static void TransformPoint(const double* m, double* v, int mode);
    // Right-handed rotation by angle degrees about the axis from axisStart
    // towards axisEnd; axisStart stays fixed.
    static void RotationAboutAxis(double angle, const double* axisEnd, const double* axisStart,
                                  double* out);
    static void RotatePointAboutAxis(double angle, const double* direction,
                                     const double* pointOnAxis, double* point);
    // Rotation about q that turns the direction q->p onto q->r.
    static void RotationBetweenVectors(const double* p, const double* q, const double* r,
                                       double* out);

    // --- scalars
    static bool IsEqual(double a, double b, double tolerance);
    static double Clamp(double value, double low, double high);
    static int Sign(double x);
    static double SafeSqrt(double x);
    // Nearest multiple of step, halves away from zero; value itself when step <= 0.
    static double RoundToMultiple(double value, double step);
    // The smallest square not below n, or without roundUp the largest not above it.
    static long long PerfectSquare(int n, bool roundUp);
    static double ArcCos(double c);
    static double ArcCosDegrees(double c);
    // mode 0 to [0, 360), 1 to [-180, 180], 2 to [0, 180]; snap pulls values
    // within 1e-11 of 0, +-180 and 360 onto them.
    static double NormalizeAngle(double angle, int mode, bool snap);
    // A small fraction for x (denominator up to 100) for display.
    static bool ToFraction(double x, int& numerator, int& denominator);

    // --- linear systems (rows: n row pointers of the n x n matrix)
    // Jordan elimination with full pivoting: the matrix becomes its inverse and
    // b the solution; false for a pivot below tolerance.
    static bool SolveLinearSystem(int n, double** rows, double* b, double tolerance);
    // Crout factorisation without pivoting: the matrix becomes its factors and
    // b the solution; false when a pivot is zero or not finite.
    static bool SolveLinearSystemCrout(int n, double** rows, double* b);
};

#endif
