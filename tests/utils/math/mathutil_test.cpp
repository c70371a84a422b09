/*
 * Checks the angle constants and the scalar, vector, angle and 4x4 transform helpers of CMathUtil.
 * Hand-worked cases are compared exactly or within a tolerance, while random geometries from fixed
 * seeds are checked against an independent formula or by a round trip. Many undefined results are
 * expected as HUGE_VAL, other failures as false or a zero vector. The transform tests go through
 * two helpers, one applying a matrix to a copy of a point and one comparing component by
 * component. A scoped message handler catches the Qt output of the one test that expects a
 * warning.
 */
#include "utils/math/mathutil.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <type_traits>

namespace {

using Vec3 = std::array<double, 3>;

// Read by this file's own start-up code, before main: the constants must
// already hold their values then.
const double kPiSeenAtStartUp = Pi;
// The order of start-up code between source files is not fixed, so a constant computed by another
// file's start-up code could still read as 0 here.
const double kRadiansToDegreesSeenAtStartUp = RadiansToDegrees;

// Collects the program's warning output while alive.
class CapturedWarnings
{
public:
    // s_current is set before the handler is installed, because Handler uses it without a null
    // check.
    CapturedWarnings()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(Handler);
    }
    // Goes in the opposite order to the constructor: the old handler is back in place before
    // s_current becomes null, so no message from this thread can reach Handler without a
    // collector.
    ~CapturedWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    const QStringList& Messages() const { return m_messages; }

private:
    // Static because Qt takes a plain function pointer. The message type is ignored, so debug
    // output is collected too, and nothing is passed on to the previous handler.
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        s_current->m_messages.append(message);
    }
    // There is one slot for the whole program, so two collectors must not be alive at once: the
    // inner one's end would leave the outer one without a target.
    static inline CapturedWarnings* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

// Dihedral p-q-r-s by the textbook atan2 formula, as an independent reference.
double ReferenceDihedralDegrees(const Vec3& p, const Vec3& q, const Vec3& r, const Vec3& s)
{
    auto sub = [](const Vec3& a, const Vec3& b) { return Vec3{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
    auto cross = [](const Vec3& a, const Vec3& b) {
        return Vec3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    auto dot = [](const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    // The three bonds in order along the chain; each normal below is perpendicular to the plane of
    // two neighbouring bonds.
    const Vec3 b1 = sub(q, p), b2 = sub(r, q), b3 = sub(s, r);
    const Vec3 n1 = cross(b1, b2), n2 = cross(b2, b3);
    const double b2Length = std::sqrt(dot(b2, b2));
    // Both arguments of atan2 carry the same positive factor of bond lengths and sines, so it
    // cancels and only the signed angle remains. For p = (1,0,0), q = (0,0,0), r = (0,1,0), s =
    // (0,1,1) they are -1 and 0, which gives -90. The conversion avoids RadiansToDegrees, so the
    // reference does not depend on a constant under test.
    return std::atan2(b2Length * dot(b1, n2), dot(n1, n2)) * 180.0 / std::acos(-1.0);
}

// --- angle constants

TEST(AngleConstants, ComeFromTheArcCosineOfMinusOneAndAreReadOnly)
{
    // These are checked while compiling: a constant that became writable would stop the build and
    // not just fail a test.
    static_assert(std::is_const_v<decltype(Pi)>);
    static_assert(std::is_const_v<decltype(DegreesToRadians)>);
    static_assert(std::is_const_v<decltype(RadiansToDegrees)>);
    const double pi = std::acos(-1.0);
    EXPECT_EQ(Pi, pi);
    EXPECT_EQ(DegreesToRadians, pi / 180.0);
    EXPECT_EQ(RadiansToDegrees, 180.0 / pi);
    EXPECT_EQ(kPiSeenAtStartUp, pi);
    EXPECT_EQ(kRadiansToDegreesSeenAtStartUp, 180.0 / pi);
}

// --- dihedrals and angles

TEST(Dihedral, SignFollowsTheClockwiseRule)
{
    const double p[3] = {1, 0, 0}, q[3] = {0, 0, 0}, r[3] = {0, 1, 0}, s[3] = {0, 1, 1};
    EXPECT_NEAR(CMathUtil::DihedralDegrees(p, q, r, s), -90.0, 1e-12);
    // Exchanging only the two end points flips the sign.
    EXPECT_NEAR(CMathUtil::DihedralDegrees(s, q, r, p), 90.0, 1e-12);
}

TEST(Dihedral, CisIsZeroAndTransIsPlusHalfTurn)
{
    const double p[3] = {1, 0, 0}, q[3] = {0, 0, 0}, r[3] = {0, 1, 0};
    const double cis[3] = {1, 1, 0}, trans[3] = {-1, 1, 0};
    EXPECT_NEAR(CMathUtil::DihedralDegrees(p, q, r, cis), 0.0, 1e-12);
    // For a flat trans chain +180 and -180 describe the same geometry. The exact comparison pins
    // the positive one.
    EXPECT_EQ(CMathUtil::DihedralDegrees(p, q, r, trans), 180.0);
}

TEST(Dihedral, AgreesWithTheTextbookFormulaOnRandomGeometries)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
    for (int trial = 0; trial < 200; ++trial) {
        Vec3 points[4];
        for (auto& point : points)
            for (double& c : point)
                c = coordinate(generator);
        // Four random points are practically never collinear, so both formulas are defined here;
        // the degenerate cases have a test of their own.
        const double expected = ReferenceDihedralDegrees(points[0], points[1], points[2], points[3]);
        const double measured = CMathUtil::DihedralDegrees(points[0].data(), points[1].data(),
                                                           points[2].data(), points[3].data());
        EXPECT_NEAR(measured, expected, 1e-9) << "trial " << trial;
    }
}

TEST(Dihedral, UndefinedForCollinearOrCoincidentPoints)
{
    const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0}, r[3] = {2, 0, 0}, s[3] = {2, 1, 0};
    EXPECT_EQ(CMathUtil::Dihedral(p, q, r, s), HUGE_VAL);   // p, q, r on one line
    EXPECT_EQ(CMathUtil::Dihedral(s, r, r, p), HUGE_VAL);   // zero middle bond
    // A null point is answered with HUGE_VAL and must not be read.
    EXPECT_EQ(CMathUtil::DihedralDegrees(nullptr, q, r, s), HUGE_VAL);
    // Two atoms read as "nan" (stored as HUGE_VAL) leave a bond that is not a number.
    const double lost[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    // Infinity minus infinity is NaN, so the middle bond has neither a length nor a direction.
    EXPECT_EQ(CMathUtil::Dihedral(p, lost, lost, s), HUGE_VAL);
    const double notANumber[3] = {std::nan(""), 0, 0};
    EXPECT_EQ(CMathUtil::DihedralDegrees(notANumber, q, r, s), HUGE_VAL);
}

TEST(Angles, MeasuredAtTheMiddlePoint)
{
    const double p[3] = {1, 0, 0}, q[3] = {0, 0, 0}, r[3] = {0, 2, 0}, far[3] = {-3, 0, 0};
    EXPECT_NEAR(CMathUtil::AngleDegrees(p, q, r, 3), 90.0, 1e-12);
    // The arms have lengths 1 and 3 and point in opposite directions; the straight angle must come
    // out as exactly Pi.
    EXPECT_EQ(CMathUtil::Angle(p, q, far, 3), Pi);
    // The third point coincides with the middle one, so one arm has no length and the angle is
    // undefined.
    EXPECT_EQ(CMathUtil::Angle(p, q, q, 3), HUGE_VAL);
    EXPECT_EQ(CMathUtil::AngleDegrees(p, q, q, 3), HUGE_VAL);

    // Longer vectors too.
    const double a[5] = {1, 0, 0, 0, 1}, o[5] = {0, 0, 0, 0, 0}, b[5] = {0, 0, 0, 1, 0};
    // The only non-zero component of b is its fourth, so a routine that stopped after three would
    // see a zero vector and report no angle.
    EXPECT_NEAR(CMathUtil::AngleDegrees(a, o, b, 5), 90.0, 1e-12);
}

TEST(Angles, ReadOnlyTheComponentsTheyAreGiven)
{
    const double nan = std::nan("");
    // The NaN sits just past the count of 2, so reading one component too many would spoil the
    // result.
    const double a[3] = {1, 0, nan}, b[3] = {0, 1, nan};
    EXPECT_NEAR(CMathUtil::VectorAngleDegrees(a, b, 2), 90.0, 1e-12);
}

TEST(Angles, CollinearUnlessMeasurablyBent)
{
    const double q[3] = {0, 0, 0}, x[3] = {1, 0, 0}, minusX[3] = {-2, 0, 0}, twoX[3] = {2, 0, 0};
    // This is off the straight line by about 0.057 degrees, which must already count as bent.
    const double bent[3] = {1, 1e-3, 0};
    EXPECT_TRUE(CMathUtil::AreCollinear(x, q, minusX, 3));
    // Both arms point the same way, an angle of 0, and that is as collinear as 180.
    EXPECT_TRUE(CMathUtil::AreCollinear(x, q, twoX, 3));
    // Where no angle can be measured, with a coincident or a null point, the answer is true. False
    // therefore means that a real bend was found.
    EXPECT_TRUE(CMathUtil::AreCollinear(x, q, q, 3));
    EXPECT_TRUE(CMathUtil::AreCollinear(nullptr, q, x, 3));
    EXPECT_FALSE(CMathUtil::AreCollinear(x, q, bent, 3));
}

// --- vectors

TEST(Vectors, ArithmeticOnNVectors)
{
    const double a[4] = {1, 2, 3, 4}, b[4] = {4, 3, 2, 1};
    double out[4];
    // The first component is 1 + 2 * 4 = 9.
    CMathUtil::VectorAddScaled(a, 2.0, b, out, 4);
    EXPECT_EQ((std::array<double, 4>{out[0], out[1], out[2], out[3]}), (std::array<double, 4>{9, 8, 7, 6}));
    // The first component is 2 * 1 - 4 = -2.
    CMathUtil::VectorLinearCombination(2.0, a, -1.0, b, out, 4);
    EXPECT_EQ((std::array<double, 4>{out[0], out[1], out[2], out[3]}), (std::array<double, 4>{-2, 1, 4, 7}));
    EXPECT_EQ(CMathUtil::DotProduct(a, b, 4), 20.0);
    // The differences are -3, -1, 1 and 3, and their squares add up to 9 + 1 + 1 + 9 = 20.
    EXPECT_EQ(CMathUtil::DistanceSquared(a, b, 4), 20.0);
    // A count of 0 is treated as invalid input, not as an empty sum of 0.
    EXPECT_EQ(CMathUtil::DotProduct(a, b, 0), HUGE_VAL);
    EXPECT_EQ(CMathUtil::Distance(nullptr, b, 4), HUGE_VAL);

    double c[2] = {1, 2}, d[2] = {3, 4};
    CMathUtil::VectorSwap(c, d, 2);
    EXPECT_EQ(c[0], 3);
    EXPECT_EQ(d[1], 2);
}

TEST(Vectors, LengthOverflowAndNearZeroVectors)
{
    // The true length, about 1.4e200, would fit a double, but the squares of 1e400 do not, and the
    // overflow is expected to show as HUGE_VAL.
    const double huge[2] = {1e200, 1e200};
    EXPECT_EQ(CMathUtil::VectorLength(huge, 2), HUGE_VAL);

    // A vector this short counts as zero, so normalising clears it instead of blowing rounding
    // noise up to unit length.
    double tiny[3] = {1e-12, 0, 0};
    EXPECT_TRUE(CMathUtil::IsZeroVector(tiny, 3));
    CMathUtil::VectorNormalize(tiny, 3);
    EXPECT_EQ(tiny[0], 0.0);
    EXPECT_TRUE(CMathUtil::IsZeroVector(nullptr, 3));

    double v[3] = {3, 0, 4};
    CMathUtil::VectorNormalize(v, 3);
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[2], 0.8);
}

TEST(Vectors, OrthogonalComponentRemovesTheProjection)
{
    const double v[3] = {2, 3, 4}, w[3] = {0, 2, 0}, zero[3] = {0, 0, 0};
    double out[3];
    // The projection is (v.w / w.w) w = (6 / 4) * (0, 2, 0) = (0, 3, 0), and taking it from v
    // leaves (2, 0, 4).
    CMathUtil::OrthogonalComponent(v, w, out, 3);
    EXPECT_EQ((Vec3{out[0], out[1], out[2]}), (Vec3{2, 0, 4}));
    // Without a direction to project on, the result is the zero vector and not v itself.
    CMathUtil::OrthogonalComponent(v, zero, out, 3);
    EXPECT_EQ((Vec3{out[0], out[1], out[2]}), (Vec3{0, 0, 0}));
}

TEST(Vectors, CrossProductsAndNormals)
{
    const double x[3] = {2, 0, 0}, y[3] = {0, 3, 0}, alsoX[3] = {-5, 0, 0};
    double out[3];
    EXPECT_TRUE(CMathUtil::CrossProduct(x, y, out));
    EXPECT_EQ((Vec3{out[0], out[1], out[2]}), (Vec3{0, 0, 6}));
    EXPECT_TRUE(CMathUtil::UnitCrossProduct(x, y, out));
    EXPECT_EQ((Vec3{out[0], out[1], out[2]}), (Vec3{0, 0, 1}));
    // Antiparallel vectors span no plane: the call returns false and also clears the output, which
    // still held the previous result.
    EXPECT_FALSE(CMathUtil::UnitCrossProduct(x, alsoX, out));
    EXPECT_EQ((Vec3{out[0], out[1], out[2]}), (Vec3{0, 0, 0}));

    // Parallel vectors fall back to some unit perpendicular of the first.
    CMathUtil::UnitNormal(x, alsoX, out);
    EXPECT_NEAR(CMathUtil::VectorLength(out, 3), 1.0, 1e-15);
    EXPECT_NEAR(CMathUtil::DotProduct(out, x, 3), 0.0, 1e-15);

    const double p[3] = {1, 0, 0}, q[3] = {0, 0, 0}, r[3] = {0, 1, 0};
    // The normal is (p - q) x (r - q), here x cross y, so the order of the points decides which
    // way it faces.
    CMathUtil::PlaneNormal(p, q, r, out);
    EXPECT_EQ((Vec3{out[0], out[1], out[2]}), (Vec3{0, 0, 1}));
}

TEST(Vectors, PerpendicularVectorIsAUnitPerpendicular)
{
    // The axis-aligned cases matter most: a fixed recipe that crosses v with one chosen axis would
    // give zero when v lies along that axis.
    const Vec3 cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {-2, 1, 0.5}, {0.1, -3, 2}, {0, 0, -7}};
    for (const Vec3& v : cases) {
        double out[3];
        CMathUtil::PerpendicularVector(v.data(), out);
        EXPECT_NEAR(CMathUtil::VectorLength(out, 3), 1.0, 1e-14) << v[0] << " " << v[1] << " " << v[2];
        EXPECT_NEAR(CMathUtil::DotProduct(out, v.data(), 3), 0.0, 1e-14) << v[0] << " " << v[1] << " " << v[2];
    }
    const double tiny[3] = {1e-12, 0, 0};
    // The 9s show that the zeros are really written for a vector too short to have a direction.
    double out[3] = {9, 9, 9};
    CMathUtil::PerpendicularVector(tiny, out);
    EXPECT_EQ((Vec3{out[0], out[1], out[2]}), (Vec3{0, 0, 0}));
}

TEST(Vectors, MatrixTimesVectorAndItsTranspose)
{
    double row0[3] = {1, 2, 3}, row1[3] = {4, 5, 6}, row2[3] = {7, 8, 10};
    double* rows[3] = {row0, row1, row2};
    double v[3] = {1, 0, -1};
    // The vector is replaced in place. The rows give 1 - 3 = -2, 4 - 6 = -2 and 7 - 10 = -3.
    CMathUtil::MultiplyMatrix3Vector(rows, v, false);
    EXPECT_EQ((Vec3{v[0], v[1], v[2]}), (Vec3{-2, -2, -3}));
    double w[3] = {1, 0, -1};
    // With the transpose the columns are used: 1 - 7 = -6, 2 - 8 = -6 and 3 - 10 = -7. The matrix
    // is not symmetric, so mixing up the two modes would show.
    CMathUtil::MultiplyMatrix3Vector(rows, w, true);
    EXPECT_EQ((Vec3{w[0], w[1], w[2]}), (Vec3{-6, -6, -7}));
}

TEST(Vectors, CentroidOfThreePoints)
{
    const double a[3] = {0, 0, 0}, b[3] = {3, 0, 0}, c[3] = {0, 3, 6};
    double out[3] = {5, 5, 5};
    CMathUtil::Centroid3(a, b, c, out, 3);
    EXPECT_EQ((Vec3{out[0], out[1], out[2]}), (Vec3{1, 1, 2}));
    double untouched[3] = {5, 5, 5};
    // With a count of 0 nothing is written.
    CMathUtil::Centroid3(a, b, c, untouched, 0);
    EXPECT_EQ(untouched[0], 5);
}

// --- vectors at an angle in a plane

TEST(VectorInPlane, TwoSolutionsAtRightAngles)
{
    const double reference[3] = {1, 0, 0}, normal[3] = {0, 0, 1};
    // Each solution takes three consecutive values, so two solutions fill all six.
    double out[6];
    ASSERT_TRUE(CMathUtil::GetVectorInPlane(reference, normal, 90.0, out, 2));
    EXPECT_NEAR(out[0], 0.0, 1e-12);
    EXPECT_NEAR(out[1], 1.0, 1e-12);
    EXPECT_NEAR(out[2], 0.0, 1e-12);
    EXPECT_NEAR(out[3], 0.0, 1e-12);
    EXPECT_NEAR(out[4], -1.0, 1e-12);
    EXPECT_NEAR(out[5], 0.0, 1e-12);
}

TEST(VectorInPlane, StraightAnglesGiveTheReferenceItselfOrItsOpposite)
{
    const double reference[3] = {0.6, 0.8, 0}, normal[3] = {0, 0, 1};
    double out[6] = {};
    // At multiples of 180 degrees the result is the reference or its negative, compared exactly
    // because no rounding is expected.
    ASSERT_TRUE(CMathUtil::GetVectorInPlane(reference, normal, 360.0, out, 1));
    EXPECT_EQ((Vec3{out[0], out[1], out[2]}), (Vec3{0.6, 0.8, 0}));
    ASSERT_TRUE(CMathUtil::GetVectorInPlane(reference, normal, -180.0, out, 1));
    EXPECT_EQ((Vec3{out[0], out[1], out[2]}), (Vec3{-0.6, -0.8, 0}));
    // At 180 degrees the two solutions coincide, so a request for two fails although a request for
    // one succeeds.
    EXPECT_FALSE(CMathUtil::GetVectorInPlane(reference, normal, 180.0, out, 2));
    // Only one or two solutions can be asked for, and out has no room for a third.
    EXPECT_FALSE(CMathUtil::GetVectorInPlane(reference, normal, 90.0, out, 3));
}

TEST(VectorInPlane, ParallelNormalFailsWithAWarning)
{
    const double reference[3] = {1, 0, 0}, normal[3] = {2, 0, 0};
    double out[6];
    // Must exist before the call, or the warning would go to the ordinary handler and the list
    // would stay empty.
    CapturedWarnings warnings;
    EXPECT_FALSE(CMathUtil::GetVectorInPlane(reference, normal, 60.0, out, 2));
    EXPECT_EQ(warnings.Messages(), QStringList{"Warning:  CMathUtil::GetVectorInPlane() failed."});
    // The failing call still fills both slots: the negated reference first, then the negated
    // normal at its given length.
    EXPECT_EQ((Vec3{out[0], out[1], out[2]}), (Vec3{-1, 0, 0}));
    EXPECT_EQ((Vec3{out[3], out[4], out[5]}), (Vec3{-2, 0, 0}));
}

// Every orientation, axis-aligned ones included, gives unit vectors in the
// plane at the asked angle; the first solution is the one higher along z (or
// along y when the normal itself lies along z).
TEST(VectorInPlane, SolutionsLieInThePlaneAtTheAngleForEveryOrientation)
{
    const struct
    {
        Vec3 reference, normal;
        double angle;
    } cases[] = {
        {{0, 1, 0}, {0, 0, 1}, 120},   // a molecule drawn in the xy plane
        {{0, 0, 1}, {1, 0, 0}, 109.47},
        {{0, 0, 1}, {0, 1, 0}, 60},
        {{1, 0, 0}, {0, 1, 0}, 30},
        {{0, -1, 0}, {0, 0, -1}, 150},
        {{0.3, -0.2, 0.9}, {1, 2, 0.5}, 75},
        {{1, 1, 0}, {0, 0, 1}, 45},
    };
    for (const auto& c : cases) {
        double out[6];
        ASSERT_TRUE(CMathUtil::GetVectorInPlane(c.reference.data(), c.normal.data(), c.angle, out, 2))
            << "angle " << c.angle;
        double unitNormal[3] = {c.normal[0], c.normal[1], c.normal[2]};
        CMathUtil::VectorNormalize(unitNormal, 3);
        // The in-plane part of the reference fixes the angle.
        double inPlane[3];
        CMathUtil::OrthogonalComponent(c.reference.data(), unitNormal, inPlane, 3);
        // The expected value is the cosine alone, while the dot product below uses the reference
        // as given, without dividing by its length.
        const double expectedDot = std::cos(c.angle * std::acos(-1.0) / 180.0);
        for (int k = 0; k < 2; ++k) {
            const double* r = out + 3 * k;
            EXPECT_NEAR(CMathUtil::VectorLength(r, 3), 1.0, 1e-12) << c.angle << " solution " << k;
            EXPECT_NEAR(CMathUtil::DotProduct(r, unitNormal, 3), 0.0, 1e-12) << c.angle;
            EXPECT_NEAR(CMathUtil::DotProduct(r, c.reference.data(), 3), expectedDot, 1e-12) << c.angle;
        }
        // When the normal lies along z every vector in the plane has z = 0, so z cannot order the
        // solutions and y takes over.
        const bool normalAlongZ = c.normal[0] == 0 && c.normal[1] == 0;
        const int orderAxis = normalAlongZ ? 1 : 2;
        EXPECT_GE(out[orderAxis], out[3 + orderAxis]) << "angle " << c.angle;
        // Without this a routine that wrote the same solution twice would pass every check above.
        EXPECT_GT(CMathUtil::Distance(out, out + 3, 3), 1e-6) << "angle " << c.angle;
    }
}

// --- distance to a sphere

TEST(DistanceToSphere, TravelsAgainstTheDirectionToTheSurface)
{
    // For the point x = 3 and radius 1, going back by d reaches the surface where |3 - d| = 1, at
    // d = 2 or 4, and the nearer one counts. Reversing the direction gives d = -2 or -4, which is
    // HUGE_VAL unless negate asks for negative distances; then the answer is -2. Negate without
    // reverse finds no negative solution.
    const struct
    {
        Vec3 point;
        Vec3 direction;
        double radius;
        bool reverse, negate;
        double expected;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 2.0, false, false, 2.0},    // from the centre
        {{3, 0, 0}, {1, 0, 0}, 1.0, false, false, 2.0},    // from x = 3 back to x = 1
        {{3, 0, 0}, {5, 0, 0}, 1.0, false, false, 2.0},    // direction need not be unit
        {{3, 0, 0}, {1, 0, 0}, 1.0, true, false, HUGE_VAL}, // reversed: moving away
        {{3, 0, 0}, {1, 0, 0}, 1.0, false, true, HUGE_VAL},
        {{3, 0, 0}, {1, 0, 0}, 1.0, true, true, -2.0},
        {{3, 5, 0}, {1, 0, 0}, 1.0, false, false, HUGE_VAL}, // line misses the sphere
        {{1, 0, 0}, {1, 0, 0}, 1.0, false, false, 0.0},     // on the surface already
        {{0, 0, 0}, {1, 0, 0}, 0.0, false, false, HUGE_VAL}, // no sphere
    };
    for (const auto& c : cases) {
        const double d = CMathUtil::DistanceToSphere(c.point.data(), c.direction.data(), c.radius,
                                                     c.reverse, c.negate);
        // The difference of two infinities is NaN, which no tolerance can judge, so this case is
        // compared exactly.
        if (c.expected == HUGE_VAL)
            EXPECT_EQ(d, HUGE_VAL) << c.point[0] << " r" << c.reverse << " n" << c.negate;
        else
            EXPECT_NEAR(d, c.expected, 1e-12) << c.point[0] << " r" << c.reverse << " n" << c.negate;
    }
}

// --- 4x4 transforms

Vec3 Transformed(const double* m, Vec3 v, int mode = 3)
{
    // v is passed by value, so the in-place change stays in this copy and the caller's point can
    // be used again.
    CMathUtil::TransformPoint(m, v.data(), mode);
    return v;
}

void ExpectNear(const Vec3& actual, const Vec3& expected, double tolerance, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " component " << i;
}

TEST(Transforms, ModesApplyRotationTranslationAndProjection)
{
    // Column-major: rotation diag(2, 3, 4), translation (1, 1, 1), w = 0.5x + 1.
    double m[16];
    CMathUtil::Identity4x4(m);
    m[0] = 2;
    m[5] = 3;
    m[10] = 4;
    m[12] = m[13] = m[14] = 1;
    m[3] = 0.5;
    const Vec3 v{2, 1, 1};   // w = 2
    // Mode 0 only rotates: (2*2, 3*1, 4*1). Mode 1 adds the translation, mode 2 divides the
    // rotated point by w = 2, mode 3 does both, and an unknown mode leaves the point alone.
    EXPECT_EQ(Transformed(m, v, 0), (Vec3{4, 3, 4}));
    EXPECT_EQ(Transformed(m, v, 1), (Vec3{5, 4, 5}));
    EXPECT_EQ(Transformed(m, v, 2), (Vec3{2, 1.5, 2}));
    EXPECT_EQ(Transformed(m, v, 3), (Vec3{2.5, 2, 2.5}));
    EXPECT_EQ(Transformed(m, v, 4), v);
}

TEST(Transforms, RotationAboutAxisIsRightHandedAndKeepsTheAxisStart)
{
    const double start[3] = {1, 1, 0}, end[3] = {1, 1, 5};
    double m[16];
    // The end of the axis comes before its start in the argument list; swapping them would reverse
    // the turn.
    CMathUtil::RotationAboutAxis(90.0, end, start, m);
    // Seen from the axis the point lies at (1, 0), and a quarter turn about +z takes it to (0, 1),
    // which is (1, 2, 0) in full coordinates.
    ExpectNear(Transformed(m, {2, 1, 0}), {1, 2, 0}, 1e-15, "quarter turn");
    ExpectNear(Transformed(m, {1, 1, 3}), {1, 1, 3}, 1e-15, "point on the axis");
    // With these four elements at exactly 0, 0, 0 and 1, w is 1 for every point, so the projection
    // in mode 3 changes nothing.
    EXPECT_EQ(m[3], 0.0);
    EXPECT_EQ(m[7], 0.0);
    EXPECT_EQ(m[11], 0.0);
    EXPECT_EQ(m[15], 1.0);

    // A zero-length axis is no rotation at all.
    CMathUtil::RotationAboutAxis(90.0, start, start, m);
    double identity[16];
    CMathUtil::Identity4x4(identity);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], identity[i]) << i;
}

TEST(Transforms, RotationAndItsNegativeReturnEveryPoint)
{
    std::mt19937 generator(3);
    std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
    // Angles of up to two full turns either way are included, so the routine must cope with more
    // than one turn.
    std::uniform_real_distribution<double> degrees(-720.0, 720.0);
    for (int trial = 0; trial < 50; ++trial) {
        Vec3 start, end;
        for (int i = 0; i < 3; ++i) {
            start[i] = coordinate(generator);
            end[i] = coordinate(generator);
        }
        const double angle = degrees(generator);
        double forward[16], back[16];
        CMathUtil::RotationAboutAxis(angle, end.data(), start.data(), forward);
        CMathUtil::RotationAboutAxis(-angle, end.data(), start.data(), back);
        ExpectNear(Transformed(forward, start), start, 1e-12, "axis start");
        for (int k = 0; k < 5; ++k) {
            const Vec3 point{coordinate(generator), coordinate(generator), coordinate(generator)};
            ExpectNear(Transformed(back, Transformed(forward, point)), point, 1e-12, "round trip");
        }
    }
}

TEST(Transforms, RotatePointAboutAxisThroughAPoint)
{
    const double direction[3] = {0, 0, 2}, onAxis[3] = {1, 0, 0};
    double point[3] = {2, 0, 7};
    // The point sits 1 beyond the axis at x = 1 and ends up 1 before it, at x = 0, with z kept.
    // The direction has length 2, so it need not be a unit vector.
    CMathUtil::RotatePointAboutAxis(180.0, direction, onAxis, point);
    ExpectNear({point[0], point[1], point[2]}, {0, 0, 7}, 1e-15, "half turn");
    const Vec3 before{point[0], point[1], point[2]};
    // A zero angle must leave the point exactly as it was, without rounding.
    CMathUtil::RotatePointAboutAxis(0.0, direction, onAxis, point);
    EXPECT_EQ((Vec3{point[0], point[1], point[2]}), before);
}

TEST(Transforms, RotationBetweenVectorsTurnsOneDirectionOntoTheOther)
{
    // For opposite directions the cross product vanishes and gives no rotation axis, so any
    // perpendicular has to serve. The last case lies close to that limit without reaching it.
    const struct
    {
        Vec3 p, q, r;
    } cases[] = {
        {{2, 1, 1}, {1, 1, 1}, {1, 3, 1}},          // 90 degrees about z through q
        {{0.3, -1, 2}, {-1, 0.5, 0.2}, {2, 2, -1}}, // general
        {{3, 0, 0}, {1, 0, 0}, {-4, 0, 0}},         // opposite directions
        {{1, 1e-3, 0}, {0, 0, 0}, {-1, 0, 0}},      // almost opposite
    };
    for (const auto& c : cases) {
        double m[16];
        CMathUtil::RotationBetweenVectors(c.p.data(), c.q.data(), c.r.data(), m);
        // q stays where it is; p lands on the ray from q through r at its own distance.
        ExpectNear(Transformed(m, c.q), c.q, 1e-12, "centre");
        const double pDistance = CMathUtil::Distance(c.p.data(), c.q.data(), 3);
        const double rDistance = CMathUtil::Distance(c.r.data(), c.q.data(), 3);
        Vec3 expected;
        // The first case has distances 1 and 2, so p lands halfway from q to r, at (1, 2, 1).
        for (int i = 0; i < 3; ++i)
            expected[i] = c.q[i] + (c.r[i] - c.q[i]) * pDistance / rDistance;
        ExpectNear(Transformed(m, c.p), expected, 1e-9, "turned point");
    }
}

TEST(Transforms, RotationBetweenEqualDirectionsIsTheIdentity)
{
    const double p[3] = {2, 2, 2}, q[3] = {1, 1, 1}, r[3] = {3, 3, 3};
    double m[16], identity[16];
    // Seen from q the points lie at (1, 1, 1) and (2, 2, 2), the same direction at different
    // lengths, so the result is exactly the identity.
    CMathUtil::RotationBetweenVectors(p, q, r, m);
    CMathUtil::Identity4x4(identity);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], identity[i]) << i;
}

// --- scalar helpers

TEST(Scalars, NormalizeAngleModesAndSnapping)
{
    // Mode 0 brings angles into 0 to 360 and modes 1 and 2 into -180 to 180. An unlisted mode such
    // as 7 only removes full turns and keeps the sign. Snapping just below 360 in mode 0 gives 0,
    // not 360.
    const struct
    {
        double angle;
        int mode;
        bool snap;
        double expected;
    } cases[] = {
        {-400, 1, false, -40},
        {-90, 0, false, 270},
        {540, 2, false, 180},
        {179.999999999999, 2, true, 180},
        {-179.999999999999, 1, true, -180},
        {359.999999999999, 0, true, 0},
        {-1e-12, 0, true, 0},
        {190, 1, false, -170},
        {-190, 2, false, 170},
        {725, 7, false, 5},
        {-725, 7, false, -5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CMathUtil::NormalizeAngle(c.angle, c.mode, c.snap), c.expected, 1e-9)
            << c.angle << " mode " << c.mode;
    // The tolerance above is wider than the snapping distance and cannot tell whether snapping
    // took place, so one case is compared exactly.
    EXPECT_EQ(CMathUtil::NormalizeAngle(179.999999999999, 2, true), 180.0);
}

TEST(Scalars, ArcCosToleratesRoundingOnly)
{
    // Rounding can push a computed cosine slightly past 1, where std::acos gives NaN; an excess of
    // 5e-12 is read as exactly 1, while 1e-4 is refused.
    EXPECT_EQ(CMathUtil::ArcCos(1.000000000005), 0.0);
    EXPECT_EQ(CMathUtil::ArcCos(-1.000000000005), Pi);
    EXPECT_EQ(CMathUtil::ArcCos(1.0001), HUGE_VAL);
    EXPECT_EQ(CMathUtil::ArcCos(-1.0001), HUGE_VAL);
    EXPECT_DOUBLE_EQ(CMathUtil::ArcCosDegrees(0.5), 60.0);
    EXPECT_EQ(CMathUtil::ArcCosDegrees(2.0), HUGE_VAL);
    // Just outside the snapping band but inside the accepted one.
    EXPECT_FALSE(std::isnan(CMathUtil::ArcCos(1.0 + 1e-11)));
    // A cosine that is not a number fails rather than reading as 180 degrees.
    EXPECT_EQ(CMathUtil::ArcCos(std::nan("")), HUGE_VAL);
    const double notANumber[3] = {std::nan(""), 0, 0};
    const double x[3] = {1, 0, 0};
    // A NaN in a vector component must come through as a failure too, not just one passed straight
    // to ArcCos.
    EXPECT_EQ(CMathUtil::VectorAngle(notANumber, x, 3), HUGE_VAL);
}

TEST(Scalars, ToFractionFindsSmallFractions)
{
    // Fractions come out in lowest terms with the sign on the numerator, whole numbers over 1, and
    // a value as small as 5e-11 as 0/1.
    const struct
    {
        double x;
        bool found;
        int numerator, denominator;
    } cases[] = {
        {1.0 / 3.0, true, 1, 3},
        {2.5, true, 5, 2},
        {0.05, true, 1, 20},
        {250, true, 250, 1},
        {-0.125, true, -1, 8},
        {0.00000000005, true, 0, 1},
        {0.75, true, 3, 4},
        {0.01, true, 1, 100},
        {13, true, 13, 1},
    };
    for (const auto& c : cases) {
        int numerator = -99, denominator = -99;
        EXPECT_EQ(CMathUtil::ToFraction(c.x, numerator, denominator), c.found) << c.x;
        EXPECT_EQ(numerator, c.numerator) << c.x;
        EXPECT_EQ(denominator, c.denominator) << c.x;
    }
}

TEST(Scalars, ToFractionGivesUpWithoutTouchingTheOutputs)
{
    // Every d * x falls just below a whole number and is truncated; pi has no
    // small denominator; the last two no longer fit an int.
    for (double x : {0.333333333, 3.14159265358979, 5e9, 3e12}) {
        // The -99 markers show that a failure writes neither output. For 0.333333333, three times
        // x is 0.999999999, which truncates to 0, so 1/3 is not found.
        int numerator = -99, denominator = -99;
        EXPECT_FALSE(CMathUtil::ToFraction(x, numerator, denominator)) << x;
        EXPECT_EQ(numerator, -99) << x;
        EXPECT_EQ(denominator, -99) << x;
    }
}

TEST(Scalars, RoundingClampingAndSquares)
{
    // True asks for the next square up and false for the next one down; a number that is already a
    // square stays as it is.
    EXPECT_EQ(CMathUtil::PerfectSquare(10, true), 16);
    EXPECT_EQ(CMathUtil::PerfectSquare(10, false), 9);
    EXPECT_EQ(CMathUtil::PerfectSquare(9, false), 9);
    EXPECT_EQ(CMathUtil::PerfectSquare(9, true), 9);
    EXPECT_EQ(CMathUtil::PerfectSquare(0, false), 0);
    // Rounding 0 up gives 1, although 0 stays 0 when rounding down.
    EXPECT_EQ(CMathUtil::PerfectSquare(0, true), 1);
    // 46341 squared is 2147488281, just past the largest int, so the result needs a wider type.
    EXPECT_EQ(CMathUtil::PerfectSquare(2147483647, true), 46341LL * 46341LL);

    // Halves are rounded away from zero on both sides.
    EXPECT_EQ(CMathUtil::RoundToMultiple(-2.5, 1), -3);
    EXPECT_EQ(CMathUtil::RoundToMultiple(2.5, 1), 3);
    // A multiple of 0 would mean a division by zero, so the value comes back unchanged.
    EXPECT_EQ(CMathUtil::RoundToMultiple(7, 0), 7);
    EXPECT_DOUBLE_EQ(CMathUtil::RoundToMultiple(0.74, 0.5), 0.5);
    // The value is beyond the range of int, so rounding must not pass through one.
    EXPECT_EQ(CMathUtil::RoundToMultiple(1e12, 1), 1e12);

    EXPECT_EQ(CMathUtil::Clamp(5, 0, 3), 3);
    EXPECT_EQ(CMathUtil::Clamp(-1, 0, 3), 0);
    // When the bounds are crossed, the lower one wins.
    EXPECT_EQ(CMathUtil::Clamp(1, 4, 3), 4);

    EXPECT_EQ(CMathUtil::Sign(-0.1), -1);
    EXPECT_EQ(CMathUtil::Sign(2), 1);
    EXPECT_EQ(CMathUtil::Sign(0), 0);
    // NaN is neither above nor below zero, so it has no sign.
    EXPECT_EQ(CMathUtil::Sign(std::nan("")), 0);

    // Even the smallest negative input is refused; unlike ArcCos, no allowance is made for
    // rounding.
    EXPECT_EQ(CMathUtil::SafeSqrt(-1e-300), HUGE_VAL);
    EXPECT_EQ(CMathUtil::SafeSqrt(HUGE_VAL), HUGE_VAL);
    EXPECT_EQ(CMathUtil::SafeSqrt(6.25), 2.5);
    EXPECT_TRUE(CMathUtil::IsEqual(1.0, 1.0 + 1e-9, 1e-8));
    // In binary, 1.1 - 1.0 comes out slightly above 0.1, so the difference lies outside the
    // tolerance.
    EXPECT_FALSE(CMathUtil::IsEqual(1.0, 1.1, 0.1));
}

} // namespace
