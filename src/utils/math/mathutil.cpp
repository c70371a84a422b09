/*
 * Carries out the vector, geometry, 4x4 matrix and scalar operations of CMathUtil, which keep no
 * state between calls. Missing input or an undefined angle comes back as HUGE_VAL from the
 * functions that measure, and the degree variants wrap the radian ones and pass that value on. The
 * angle functions form difference vectors, measure them and end in ArcCos or atan2. The rotation
 * functions build a column-major matrix, which TransformPoint applies to a point.
 */
#include "utils/math/mathutil.h"

#include "utils/math/arrayutil.h"
#include "utils/math/vector3.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cmath>

// Plain constant initialisers: the compiler folds them, so they are in place
// before any other file's start-up code can read them.
const double Pi = std::acos(-1.0);
// Derived from Pi, so it has to stay below it: constants of one file are initialised in the order
// in which they are written.
const double DegreesToRadians = Pi / 180.0;
const double RadiansToDegrees = 180.0 / Pi;

namespace {

// One number serves lengths, a squared length, cosines, radians and degrees alike, so a change
// here shifts the tests for zero vectors, collinear points and snapped angles together.
constexpr double kTolerance = 1e-11;

// Normalises v in place; a vector shorter than the tolerance, or whose length
// is not a number, becomes zero and the result is false.
bool Normalize3(double* v)
{
    const double length = Length3(v);
    if (!(length >= kTolerance)) {
        v[0] = v[1] = v[2] = 0;
        return false;
    }
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
    return true;
}

// Keeps the failure value as it is, so that a caller can compare a result in degrees with HUGE_VAL
// just as it would one in radians.
double ScaleUnlessHuge(double value, double factor)
{
    return value == HUGE_VAL ? HUGE_VAL : value * factor;
}

} // namespace

// --- n-vectors

void CMathUtil::VectorAdd(const double* a, const double* b, double* out, int n)
{
    // A null argument leaves out unwritten, so the caller goes on with whatever it held. As
    // elements are handled one by one, out may be a or b itself.
    if (!a || !b || !out)
        return;
    for (int i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

void CMathUtil::VectorSubtract(const double* a, const double* b, double* out, int n)
{
    if (!a || !b || !out)
        return;
    for (int i = 0; i < n; ++i)
        out[i] = a[i] - b[i];
}

void CMathUtil::VectorAddScaled(const double* a, double s, const double* b, double* out, int n)
{
    if (!a || !b || !out)
        return;
    for (int i = 0; i < n; ++i)
        out[i] = a[i] + s * b[i];
}

void CMathUtil::VectorScale(double s, double* v, int n)
{
    if (!v)
        return;
    for (int i = 0; i < n; ++i)
        v[i] *= s;
}

void CMathUtil::VectorScaleCopy(double s, const double* v, double* out, int n)
{
    if (!v || !out)
        return;
    for (int i = 0; i < n; ++i)
        out[i] = s * v[i];
}

void CMathUtil::VectorLinearCombination(double s1, const double* a, double s2, const double* b,
                                        double* out, int n)
{
    if (!a || !b || !out)
        return;
    for (int i = 0; i < n; ++i)
        out[i] = s1 * a[i] + s2 * b[i];
}

void CMathUtil::VectorCopy(const double* source, double* destination, int n)
{
    if (!source || !destination || n < 1)
        return;
    std::copy_n(source, n, destination);
}

void CMathUtil::VectorFill(double value, double* v, int n)
{
    if (!v || n < 1)
        return;
    std::fill_n(v, n, value);
}

void CMathUtil::VectorZero(double* v, int n)
{
    VectorFill(0.0, v, n);
}

void CMathUtil::VectorSwap(double* a, double* b, int n)
{
    // The two ranges must not overlap, as std::swap_ranges requires.
    if (!a || !b || n < 1)
        return;
    std::swap_ranges(a, a + n, b);
}

void CMathUtil::Midpoint(const double* a, const double* b, double* out, int n)
{
    if (!a || !b || !out)
        return;
    for (int i = 0; i < n; ++i)
        out[i] = (a[i] + b[i]) * 0.5;
}

double CMathUtil::DotProduct(const double* a, const double* b, int n)
{
    // HUGE_VAL rather than 0, because 0 is a genuine answer for perpendicular vectors.
    if (!a || !b || n < 1)
        return HUGE_VAL;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}

double CMathUtil::DistanceSquared(const double* a, const double* b, int n)
{
    if (!a || !b || n < 1)
        return HUGE_VAL;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double d = a[i] - b[i];
        sum += d * d;
    }
    return sum;
}

double CMathUtil::Distance(const double* a, const double* b, int n)
{
    const double squared = DistanceSquared(a, b, n);
    return squared == HUGE_VAL ? HUGE_VAL : std::sqrt(squared);
}

double CMathUtil::VectorLength(const double* v, int n)
{
    if (!v || n < 1)
        return HUGE_VAL;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += v[i] * v[i];
    // The squares are summed unscaled, so a component of 1e200 overflows the sum and gives
    // HUGE_VAL. A sum that is not a number passes through to the result.
    if (sum < 0 || std::isinf(sum))
        return HUGE_VAL;
    return std::sqrt(sum);
}

bool CMathUtil::IsZeroVector(const double* v, int n)
{
    // A missing or empty vector counts as zero, so false also tells the caller that there are
    // elements to work with.
    if (!v || n < 1)
        return true;
    return VectorLength(v, n) < kTolerance;
}

void CMathUtil::VectorNormalize(double* v, int n)
{
    if (!v || n < 1)
        return;
    const double length = VectorLength(v, n);
    // A vector too short to have a direction becomes zero. Nothing is returned to say so; a caller
    // that needs to know has to test the vector.
    if (length < kTolerance) {
        std::fill_n(v, n, 0.0);
        return;
    }
    for (int i = 0; i < n; ++i)
        v[i] /= length;
}

// Takes from v its projection on w. For v = (3, 4) and w = (2, 0), ww is 4, the dot product 6 and
// factor 1.5, which leaves (0, 4). The factor is fixed before out is written, so out may be v or
// w.
void CMathUtil::OrthogonalComponent(const double* v, const double* w, double* out, int n)
{
    if (!v || !w || !out || n < 1)
        return;
    const double ww = DotProduct(w, w, n);
    // ww is a squared length, so a w shorter than about 3.2e-6 already counts as zero. Written as
    // a negation, the test also catches a ww that is not a number.
    if (!(ww > kTolerance)) {
        std::fill_n(out, n, 0.0);
        return;
    }
    const double factor = DotProduct(v, w, n) / ww;
    for (int i = 0; i < n; ++i)
        out[i] = v[i] - factor * w[i];
}

// --- 3-vectors and points

bool CMathUtil::CrossProduct(const double* a, const double* b, double* out)
{
    if (!a || !b || !out)
        return false;
    Cross3(a, b, out);
    // False marks parallel or very short vectors, but out holds the product all the same;
    // UnitCrossProduct sets it to zero in that case.
    return Length3(out) >= kTolerance;
}

bool CMathUtil::UnitCrossProduct(const double* a, const double* b, double* out)
{
    if (!a || !b || !out)
        return false;
    Cross3(a, b, out);
    return Normalize3(out);
}

// Sets two components to 1 and solves the third so that the dot product with v vanishes. For v =
// (2, 1, 1) the first becomes (-1 - 1) / 2 = -1, and (-1, 1, 1) is then normalised. The components
// are copied first, so out may be v.
void CMathUtil::PerpendicularVector(const double* v, double* out)
{
    if (!v || !out)
        return;
    const double x = v[0], y = v[1], z = v[2];
    if (Length3(v) < kTolerance) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    // Dividing by the component of largest magnitude keeps the quotient between -2 and 2 and rules
    // out a division by zero. On a tie x goes before y and y before z.
    if (ay <= ax && az <= ax) {
        out[0] = (-y - z) / x;
        out[1] = 1;
        out[2] = 1;
    } else if (ay >= ax && az <= ay) {
        out[0] = 1;
        out[1] = (-x - z) / y;
        out[2] = 1;
    } else {
        out[0] = 1;
        out[1] = 1;
        out[2] = (-x - y) / z;
    }
    Normalize3(out);
}

void CMathUtil::UnitNormal(const double* a, const double* b, double* out)
{
    if (!a || !b || !out)
        return;
    // Parallel vectors have no unique normal, so one perpendicular to a is taken instead; a zero a
    // gives a zero out. Since out has been overwritten by then, it must not be the same array as
    // a.
    if (!UnitCrossProduct(a, b, out))
        PerpendicularVector(a, out);
}

void CMathUtil::PlaneNormal(const double* p, const double* q, const double* r, double* out)
{
    if (!p || !q || !r || !out)
        return;
    // The differences are formed against q, so swapping p and r turns the normal round. Points on
    // one line still get a normal, through the fallback in UnitNormal.
    double a[3], b[3];
    Subtract3(p, q, a);
    Subtract3(r, q, b);
    UnitNormal(a, b, out);
}

void CMathUtil::Centroid3(const double* a, const double* b, const double* c, double* out, int n)
{
    if (!a || !b || !c || !out || n < 1)
        return;
    for (int i = 0; i < 3; ++i)
        out[i] = (a[i] + b[i] + c[i]) / 3.0;
}

void CMathUtil::MultiplyMatrix3Vector(const double* const* rows, double* v, bool transposed)
{
    if (!rows || !rows[0] || !rows[1] || !rows[2] || !v)
        return;
    // Collected apart from v, because the components of v are needed again for the next element of
    // the result.
    double result[3];
    for (int j = 0; j < 3; ++j) {
        result[j] = 0;
        for (int k = 0; k < 3; ++k)
            result[j] += transposed ? v[k] * rows[k][j] : rows[j][k] * v[k];
    }
    std::copy_n(result, 3, v);
}

double CMathUtil::VectorAngle(const double* a, const double* b, int n)
{
    if (!a || !b || n < 1)
        return HUGE_VAL;
    // Lengths over the same n components as the dot product, so that no
    // element beyond n is ever read.
    const double lengthA = VectorLength(a, n);
    const double lengthB = VectorLength(b, n);
    // A zero vector has no direction, and an overflowed length would turn the quotient into a
    // meaningless cosine.
    if (lengthA < kTolerance || lengthB < kTolerance || lengthA == HUGE_VAL || lengthB == HUGE_VAL)
        return HUGE_VAL;
    return ArcCos(DotProduct(a, b, n) / (lengthA * lengthB));
}

double CMathUtil::VectorAngleDegrees(const double* a, const double* b, int n)
{
    return ScaleUnlessHuge(VectorAngle(a, b, n), RadiansToDegrees);
}

double CMathUtil::Angle(const double* p, const double* q, const double* r, int n)
{
    if (!p || !q || !r || n < 1)
        return HUGE_VAL;
    // Points are 3-vectors in every use; only longer vectors need the heap.
    double local[2][3];
    double* a = local[0];
    double* b = local[1];
    if (n > 3) {
        a = AllocDoubleArray(n, false);
        b = AllocDoubleArray(n, false);
        // One of the two allocations may have succeeded, so both are given back; freeing accepts
        // the null one.
        if (!a || !b) {
            FreeDoubleArray(a);
            FreeDoubleArray(b);
            return HUGE_VAL;
        }
    }
    VectorSubtract(p, q, a, n);
    VectorSubtract(r, q, b, n);
    const double angle = VectorAngle(a, b, n);
    if (n > 3) {
        FreeDoubleArray(a);
        FreeDoubleArray(b);
    }
    return angle;
}

double CMathUtil::AngleDegrees(const double* p, const double* q, const double* r, int n)
{
    return ScaleUnlessHuge(Angle(p, q, r, n), RadiansToDegrees);
}

// True as well when the angle cannot be formed, for instance because p or r coincides with q.
// ArcCos turns cosines within 1e-11 of 1 or -1 into exactly 0 or Pi, so the points pass when the
// bend is below about 4.5e-6 radians, far wider than the comparison here suggests.
bool CMathUtil::AreCollinear(const double* p, const double* q, const double* r, int n)
{
    const double angle = Angle(p, q, r, n);
    if (angle == HUGE_VAL || !std::isfinite(angle))
        return true;
    return std::fabs(angle) < kTolerance || std::fabs(angle - Pi) < kTolerance;
}

double CMathUtil::Dihedral(const double* p, const double* q, const double* r, const double* s)
{
    if (!p || !q || !r || !s)
        return HUGE_VAL;
    double a[3], b[3], c[3];
    Subtract3(p, q, a);
    Subtract3(r, q, b);
    Subtract3(s, r, c);
    return DihedralOfVectors(a, b, c);
}

double CMathUtil::DihedralDegrees(const double* p, const double* q, const double* r,
                                  const double* s)
{
    return ScaleUnlessHuge(Dihedral(p, q, r, s), RadiansToDegrees);
}

// The angle between the normals of the planes a, b and b, c, with a sign for the side to which c
// turns. With a = (1, 0, 0) and b = (0, 0, 1), c = (1, 0, 0) gives 0, c = (0, 1, 0) gives Pi / 2
// and c = (0, -1, 0) gives -Pi / 2.
double CMathUtil::DihedralOfVectors(const double* a, const double* b, const double* c)
{
    if (!a || !b || !c)
        return HUGE_VAL;
    double unitA[3] = {a[0], a[1], a[2]};
    double unitB[3] = {b[0], b[1], b[2]};
    double unitC[3] = {c[0], c[1], c[2]};
    // With unit vectors, the lengths of the cross products below are sines, so the test for a
    // straight arrangement does not depend on how long the input vectors are.
    if (!Normalize3(unitA) || !Normalize3(unitB) || !Normalize3(unitC))
        return HUGE_VAL;

    double u[3], w[3];
    const double minusB[3] = {-unitB[0], -unitB[1], -unitB[2]};
    Cross3(unitA, unitB, u);
    Cross3(minusB, unitC, w);
    const bool haveU = Normalize3(u);
    const bool haveW = Normalize3(w);
    if (!haveU || !haveW)
        return HUGE_VAL;

    // atan2 rather than the arc cosine, which loses turns of a few
    // microradians.
    double uw[3];
    Cross3(u, w, uw);
    const double phi = std::atan2(Length3(uw), Dot3(u, w));
    // atan2 of a length gives 0 to Pi without a sign. t is perpendicular to w and to b, and the
    // side of it on which u lies supplies the sign.
    double t[3];
    Cross3(w, unitB, t);
    Normalize3(t);
    return Dot3(t, u) < 0 ? -phi : phi;
}

double CMathUtil::DihedralOfVectorsDegrees(const double* a, const double* b, const double* c)
{
    return ScaleUnlessHuge(DihedralOfVectors(a, b, c), RadiansToDegrees);
}

bool CMathUtil::GetVectorInPlane(const double* reference, const double* normal, double angle,
                                 double* out, int count)
{
    // out needs room for 3 values when count is 1 and for 6 when it is 2.
    if (!reference || !normal || !out || (count != 1 && count != 2))
        return false;

    const double theta = NormalizeAngle(angle, 2, true);
    // The exact comparisons rely on the snapping in NormalizeAngle. Here the two solutions fall
    // together, so a request for two fails with out unwritten.
    if (theta == 0 || theta == 180) {
        if (count != 1)
            return false;
        const double sign = theta == 0 ? 1.0 : -1.0;
        for (int i = 0; i < 3; ++i)
            out[i] = sign * reference[i];
        return true;
    }

    // The solutions lie in the plane perpendicular to normal, spanned by the
    // in-plane part of reference and by C = reference x normal:
    // r = alpha * inPlane + beta * C / |C|, with |inPlane| = |C| / |normal|.
    // Working with these vectors instead of solving for two coordinates from a
    // 2x2 determinant keeps every orientation solvable (a reference along y in
    // a plane with normal z leaves such a determinant zero in any axis frame
    // chosen from the normal alone).
    const double l = std::cos(theta * DegreesToRadians);
    double c[3];
    Cross3(reference, normal, c);
    const double cLengthSquared = Dot3(c, c);
    const double normalLengthSquared = Dot3(normal, normal);
    bool solved = false;
    double solutions[2][3];
    if (cLengthSquared > 0 && normalLengthSquared > 0) {
        // inPlane = normal x C / |normal|^2 = reference - (reference.n) n / |n|^2.
        double inPlane[3];
        Cross3(normal, c, inPlane);
        for (double& component : inPlane)
            component /= normalLengthSquared;
        const double inPlaneLength = Length3(inPlane);
        const double cLength = std::sqrt(cLengthSquared);
        const double alpha = inPlaneLength > 0 ? l / inPlaneLength : HUGE_VAL;
        // Negative when reference is tilted out of the plane by more than the angle allows. With
        // an in-plane length of 0.5 and 30 degrees, alpha is 1.73 and no unit vector in the plane
        // fits.
        const double betaSquared = 1.0 - alpha * alpha;
        if (inPlaneLength > 0 && betaSquared >= 0) {
            // The first solution is the one with the larger third coordinate of
            // the axis frame in which the normal is not along z (the frame
            // turned to (z, x, y) when it is), as callers have always had it.
            const bool normalAlongZ = std::fabs(normal[0]) < 1e-6 && std::fabs(normal[1]) < 1e-6;
            const double frameThirdOfC = normalAlongZ ? c[1] : c[2];
            const double beta = std::sqrt(betaSquared) * (frameThirdOfC < 0 ? -1.0 : 1.0);
            for (int k = 0; k < 2; ++k) {
                const double signedBeta = k == 0 ? beta : -beta;
                for (int i = 0; i < 3; ++i)
                    solutions[k][i] =
                        alpha * inPlane[i] / inPlaneLength + signedBeta * c[i] / cLength;
            }
            solved = true;
        }
    }

    // out is filled even on failure, with the reversed reference and, for count 2, the reversed
    // normal, so the result has to be checked to tell these from solutions.
    if (!solved) {
        qWarning("Warning:  CMathUtil::GetVectorInPlane() failed.");
        for (int i = 0; i < 3; ++i) {
            out[i] = -reference[i];
            if (count == 2)
                out[3 + i] = -normal[i];
        }
        return false;
    }
    for (int k = 0; k < count; ++k)
        std::copy_n(solutions[k], 3, out + 3 * k);
    return true;
}

// Finds the smallest step m, zero or more, for which point - m * unit lies on the sphere about the
// origin. For point (5, 0, 0), direction (1, 0, 0) and radius 2, t is 5, h is 4 and the roots are
// 7 and 3, so the answer is 3.
double CMathUtil::DistanceToSphere(const double* point, const double* direction, double radius,
                                   bool reverse, bool negate)
{
    if (!point || !direction || radius <= kTolerance)
        return HUGE_VAL;
    double unit[3] = {direction[0], direction[1], direction[2]};
    Normalize3(unit);
    double t = Dot3(point, unit);
    // Either flag alone turns the direction round and both together cancel; negate also makes the
    // returned distance negative.
    if (reverse != negate)
        t = -t;

    const double f = -2.0 * t;
    const double h = SafeSqrt(f * f - 4.0 * (Dot3(point, point) - radius * radius));
    // SafeSqrt gives HUGE_VAL for a negative discriminant, which means that the line misses the
    // sphere.
    if (h == HUGE_VAL)
        return HUGE_VAL;
    double m = (h - f) / 2.0;
    double mPrime = (-h - f) / 2.0;
    // A point already on the sphere should give 0; rounding could otherwise make that root
    // slightly negative and have it passed over.
    if (std::fabs(m) <= kTolerance)
        m = 0;
    if (std::fabs(mPrime) <= kTolerance)
        mPrime = 0;

    double distance;
    // h is not negative, so m is the larger root. Once it is below 0 the sphere lies behind; from
    // inside the sphere mPrime is negative and m is taken.
    if (m < 0)
        distance = mPrime >= 0 ? mPrime : HUGE_VAL;
    else
        distance = (mPrime >= 0 && mPrime < m) ? mPrime : m;
    if (distance == HUGE_VAL)
        return HUGE_VAL;
    return negate ? -distance : distance;
}

double CMathUtil::LengthChangeForDistance(const double* v, const double* direction, double target,
                                          bool minusSide, bool shrinking)
{
    // Moving the far image by s along the direction is travelling from v
    // against it until the sphere of the target radius is reached.
    return DistanceToSphere(v, direction, target, minusSide, shrinking);
}

// --- 4x4 matrices

double* CMathUtil::Identity4x4(double* m)
{
    if (!m)
        return m;
    std::fill_n(m, 16, 0.0);
    m[0] = m[5] = m[10] = m[15] = 1.0;
    return m;
}

// Mode 0 applies the 3x3 part alone, 1 adds the translation, 2 divides by w without the
// translation and 3 does both. Another mode leaves v as it is.
void CMathUtil::TransformPoint(const double* m, double* v, int mode)
{
    if (!m || !v || mode < 0 || mode > 3)
        return;
    const double x = v[0], y = v[1], z = v[2];
    double result[3];
    for (int i = 0; i < 3; ++i) {
        result[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z;
        if (mode == 1 || mode == 3)
            result[i] += m[12 + i];
    }
    if (mode >= 2) {
        const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
        for (double& component : result)
            component /= w;
    }
    std::copy_n(result, 3, v);
}

void CMathUtil::RotationAboutAxis(double angle, const double* axisEnd, const double* axisStart,
                                  double* out)
{
    if (!axisEnd || !axisStart || !out)
        return;
    double u[3];
    Subtract3(axisEnd, axisStart, u);
    // Written before the length test, so that an axis of zero length yields the identity rather
    // than an unset matrix.
    Identity4x4(out);
    const double length = Length3(u);
    if (length == 0)
        return;
    for (double& component : u)
        component /= length;

    const double radians = angle * DegreesToRadians;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1.0 - c;
    // R = c I + s [u]x + t u u^T, stored column-major (row i, column j at 4j + i).
    const double rotation[3][3] = {
        {c + t * u[0] * u[0], t * u[0] * u[1] - s * u[2], t * u[0] * u[2] + s * u[1]},
        {t * u[1] * u[0] + s * u[2], c + t * u[1] * u[1], t * u[1] * u[2] - s * u[0]},
        {t * u[2] * u[0] - s * u[1], t * u[2] * u[1] + s * u[0], c + t * u[2] * u[2]},
    };
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out[4 * j + i] = rotation[i][j];
        // This translation keeps the points of the axis in place. For 90 degrees about the z
        // direction through (1, 0, 0), the rotation takes that point to (0, 1, 0), so the
        // translation is (1, -1, 0).
        out[12 + i] = axisStart[i] - Dot3(rotation[i], axisStart);
    }
}

void CMathUtil::RotatePointAboutAxis(double angle, const double* direction,
                                     const double* pointOnAxis, double* point)
{
    if (angle == 0 || !direction || !pointOnAxis || !point)
        return;
    // direction may have a length other than 1, because RotationAboutAxis normalises the
    // difference of the two axis points.
    double axisEnd[3];
    VectorAdd(pointOnAxis, direction, axisEnd, 3);
    double matrix[16];
    RotationAboutAxis(angle, axisEnd, pointOnAxis, matrix);
    TransformPoint(matrix, point, 3);
}

// Builds the turn about q that brings the direction of p onto that of r. Unusable input or a
// negligible angle leaves the identity in out.
void CMathUtil::RotationBetweenVectors(const double* p, const double* q, const double* r,
                                       double* out)
{
    if (!out)
        return;
    Identity4x4(out);
    if (!p || !q || !r)
        return;
    double a[3], b[3];
    Subtract3(p, q, a);
    Subtract3(r, q, b);
    if (Length3(a) <= kTolerance || Length3(b) <= kTolerance)
        return;
    // atan2 keeps small angles: through the arc cosine, whose argument snaps
    // near 1, a turn of a few microradians would be lost, which misplaces
    // points tens of angstroms away.
    double normal[3];
    CrossProduct(a, b, normal);
    const double angle = std::atan2(Length3(normal), DotProduct(a, b, 3));
    const double degrees = angle * RadiansToDegrees;
    if (std::fabs(degrees) < kTolerance)
        return;
    double axis[3];
    // For opposite directions the cross product vanishes; UnitNormal then supplies a perpendicular
    // axis, so that a half turn is still defined.
    UnitNormal(a, b, axis);
    double axisEnd[3];
    VectorAdd(q, axis, axisEnd, 3);
    RotationAboutAxis(degrees, axisEnd, q, out);
}

// --- scalars

bool CMathUtil::IsEqual(double a, double b, double tolerance)
{
    // The comparison is strict: with tolerance 0 even equal values fail, and so do two equal
    // infinities, whose difference is not a number.
    return std::fabs(a - b) < tolerance;
}

double CMathUtil::Clamp(double value, double low, double high)
{
    // The lower bound is applied last, so it wins when low is above high, and a value that is not
    // a number comes out as low.
    return std::max(low, std::min(value, high));
}

int CMathUtil::Sign(double x)
{
    if (x > 0)
        return 1;
    if (x < 0)
        return -1;
    return 0;
}

double CMathUtil::SafeSqrt(double x)
{
    if (x < 0 || x == HUGE_VAL)
        return HUGE_VAL;
    return std::sqrt(x);
}

double CMathUtil::RoundToMultiple(double value, double step)
{
    if (!(step > 0))
        return value;
    // Rounded in floating point, so that quotients beyond the int range still
    // round instead of overflowing.
    const double quotient = value / step;
    // Halves go away from zero: with step 5, 7.5 gives 10 and -7.5 gives -10.
    const double k = value >= 0 ? std::trunc(quotient + 0.5) : std::trunc(quotient - 0.5);
    return step * k;
}

long long CMathUtil::PerfectSquare(int n, bool roundUp)
{
    // Wider than int because the next square can exceed it: for the largest int, rounding up gives
    // 46341 squared, 2147488281.
    long long c = 1;
    if (n > 1) {
        c = static_cast<long long>(std::sqrt(static_cast<double>(n)));
        // These two loops correct a root that was cut off or rounded, so that c is the smallest
        // number whose square reaches n. For n = 10, c goes from 3 to 4: 16 when rounding up, and
        // 9 after the step down below.
        while (c * c < n)
            ++c;
        while (c > 1 && (c - 1) * (c - 1) >= n)
            --c;
    }
    if (!roundUp && c * c != n)
        --c;
    return c * c;
}

double CMathUtil::ArcCos(double c)
{
    // Written so that a cosine that is not a number (from coordinates that are
    // not) fails too instead of reading as a straight angle.
    if (!(c <= 1.00000000001 && c >= -1.00000000001))
        return HUGE_VAL;
    // Near 1 the cosine hardly changes with the angle, so rounding noise is read as no angle at
    // all. Callers that need turns of microradians use atan2 instead.
    if (std::fabs(c - 1.0) < kTolerance)
        return 0.0;
    if (std::fabs(c + 1.0) < kTolerance)
        return Pi;
    // Values just past +-1 that escaped both tests above still have an answer.
    return std::acos(std::max(-1.0, std::min(c, 1.0)));
}

double CMathUtil::ArcCosDegrees(double c)
{
    return ScaleUnlessHuge(ArcCos(c), RadiansToDegrees);
}

// Mode 0 gives 0 to 360, mode 1 -180 to 180 and mode 2 the magnitude of that; another mode keeps
// the sign and removes whole turns alone. 270 becomes 270, -90 and 90 in modes 0, 1 and 2.
double CMathUtil::NormalizeAngle(double angle, int mode, bool snap)
{
    double b = angle - 360.0 * std::trunc(angle / 360.0);
    if (mode == 0) {
        if (b < 0)
            b += 360.0;
    } else if (mode == 1 || mode == 2) {
        if (b > 180.0)
            b -= 360.0;
        else if (b < -180.0)
            b += 360.0;
        if (mode == 2)
            b = std::fabs(b);
    }
    // In mode 0 a tiny negative angle such as -1e-15 rounds to 360 itself when 360 is added; the
    // last test folds it back to 0.
    if (snap) {
        if (std::fabs(b) < kTolerance)
            b = 0.0;
        else if (std::fabs(b - 180.0) < kTolerance)
            b = 180.0;
        else if (std::fabs(b + 180.0) < kTolerance)
            b = -180.0;
        else if (std::fabs(b - 360.0) < kTolerance)
            b = 0.0;
    }
    return b;
}

// Scales x by a power of ten, tries denominators up to 100 and undoes the scaling in the fraction.
// For 0.05, e is -1, r is 10 and y is 0.5; d = 2 fits with whole = 1, which gives 1/20.
bool CMathUtil::ToFraction(double x, int& numerator, int& denominator)
{
    const double magnitude = std::fabs(x);
    if (magnitude < 1e-10) {
        numerator = 0;
        denominator = 1;
        return true;
    }
    if (!std::isfinite(magnitude))
        return false;

    const int e = static_cast<int>(std::trunc(std::log10(magnitude) + 1e-10));
    // Beyond 1e9 the scale factor and the numerator no longer fit an int.
    if (e > 9)
        return false;
    long long r = 1;   // scales small values up
    long long o = 1;   // scales large values down
    for (int i = 0; i < std::abs(e); ++i)
        (e < 0 ? r : o) *= 10;
    const double y = e < 0 ? static_cast<double>(r) * magnitude : magnitude / static_cast<double>(o);

    long long d = 1;
    long long whole = 0;
    for (; d <= 100; ++d) {
        // The small addend keeps a product such as 0.9999999999999 from being cut down to 0.
        whole = static_cast<long long>(std::trunc(static_cast<double>(d) * y + 1e-10));
        if (std::fabs(static_cast<double>(whole) / static_cast<double>(d) - y) < 1e-8)
            break;
    }
    if (d > 100)
        return false;

    long long num, den;
    // Here d and o would cancel, so both are left out: 11 has o = 10 and y = 1.1, d = 10 fits with
    // whole = 11, and the result is 11/1.
    if (d == o) {
        num = whole;
        den = r;
    } else {
        num = whole * o;
        den = d * r;
    }
    if (x < 0)
        num = -num;
    // Counting down takes out the largest common factor up to 100: 250 arrives as 500/2 and leaves
    // as 250/1.
    for (long long g = 100; g >= 2; --g)
        if (num % g == 0 && den % g == 0) {
            num /= g;
            den /= g;
            break;
        }
    if (num > INT_MAX || num < -INT_MAX || den > INT_MAX)
        return false;
    numerator = static_cast<int>(num);
    denominator = static_cast<int>(den);
    // The outputs are already written here, so false can come with a valid fraction whose
    // denominator is above 100; the earlier failures leave them untouched.
    return den <= 100;
}
