// Cube objects' names and descriptions, and the plane-basis vector functions.
#include "../cubefield.h"

#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/planevectors.h"
#include "io/cubes/cubefile.h"

#include <gtest/gtest.h>

TEST(CubeTest, OrbitalCubesAreNamedByTheirOrbitalAndPastTheListByZero)
{
    CubeField field;
    field.counts[0] = field.counts[1] = field.counts[2] = 2;
    // Two orbital numbers in one file: the cube made for index 0 must link a second one through
    // next, numbered 13.
    field.orbitals = { 12, 13 };
    field.title2 = "MO coefficients of orbital";
    const QString path = field.Write();
    CCube* head = new CCube(path, 0);
    ASSERT_NE(head->next, nullptr);
    EXPECT_EQ(head->flag, 0);
    EXPECT_EQ(head->ShortName(), QStringLiteral("mo12"));
    EXPECT_EQ(head->next->ShortName(), QStringLiteral("mo13"));
    // The grid step of 0.2 Bohr in Angstrom, 0.105835 as %f prints it.
    const double res = 0.2 * 0.529177249;
    EXPECT_EQ(head->Description(),
              QString::asprintf("mo (mo = 12 ; npts = 2,2,2 ; res (A) = %f,%f,%f)", res, res, res));
    // Index 5 is past both orbitals, so the number falls back to 0; ShortName still prints it,
    // while Description drops the "mo = " part.
    CCube beyond(path, 5);
    EXPECT_EQ(beyond.next, nullptr);
    EXPECT_EQ(beyond.ShortName(), QStringLiteral("mo0"));
    EXPECT_EQ(beyond.Description(),
              QString::asprintf("mo (npts = 2,2,2 ; res (A) = %f,%f,%f)", res, res, res));
    // Frees the heap-made head and the cubes linked after it; beyond is on the stack and not in
    // that chain.
    CCube::DeleteChain(head);
}

TEST(CubeTest, ADensityCubeIsNamedByItsKindAloneAndACubeWithoutFileByNothing)
{
    CubeField field;
    field.counts[0] = field.counts[1] = field.counts[2] = 2;
    CCube density(field.Write(), 0);
    EXPECT_EQ(density.ShortName(), QStringLiteral("den"));
    CCube none(QString(), 0);
    EXPECT_EQ(none.ShortName(), QString());
    EXPECT_EQ(none.Description(), QString());
    EXPECT_EQ(none.MONumber(), 0);
    EXPECT_EQ(none.next, nullptr);
}

TEST(PlaneVectorsTest, CrossProductFollowsTheRightHandAndMayOverwriteItsInput)
{
    double x[3] = { 1, 0, 0 };
    const double y[3] = { 0, 1, 0 };
    double out[3];
    // The result goes in the middle argument, between the two operands; swapping the operands
    // would give z = -1.
    CrossVec3(x, out, y);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 1.0);
    const double a[3] = { 2, 3, 4 };
    const double b[3] = { 5, 6, 7 };
    CrossVec3(a, out, b);
    EXPECT_DOUBLE_EQ(out[0], 3 * 7 - 4 * 6);
    EXPECT_DOUBLE_EQ(out[1], 4 * 5 - 2 * 7);
    EXPECT_DOUBLE_EQ(out[2], 2 * 6 - 3 * 5);
    // Output over the first operand: storing out[0] = 0 before x[0] is last read would turn z into
    // 0 * 1 - 0 * 0 = 0.
    CrossVec3(x, x, y);
    EXPECT_EQ(x[2], 1.0);
}

TEST(PlaneVectorsTest, ZeroStaysZeroAndOthersBecomeUnitVectors)
{
    const double zero[3] = { 0, 0, 0 };
    // Sevens show that the zeros are really written, not left over.
    double out[3] = { 7, 7, 7 };
    EXPECT_EQ(UnitVec3(zero, out), out);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 0.0);
    double v[3] = { 0, 0, 0 };
    // Dividing by the zero length would give NaN, which fails the comparison with 0.
    NormalizeVec3(v);
    EXPECT_EQ(v[0], 0.0);
    // Length 5, so 3 / 5 and 4 / 5.
    const double w[3] = { 3, 0, 4 };
    UnitVec3(w, out);
    EXPECT_DOUBLE_EQ(out[0], 0.6);
    EXPECT_DOUBLE_EQ(out[2], 0.8);
    // Dividing by the length 2 keeps the sign.
    double u[3] = { 0, -2, 0 };
    NormalizeVec3(u);
    EXPECT_DOUBLE_EQ(u[1], -1.0);
}
