#include "rbuilder/perception/stereogeometry.h"

#include "rbuilder/atoms/atom.h"

#include <cmath>
#include <gtest/gtest.h>

// Descriptors read from coordinates: tetrahedral centres, double bonds and
// axial chains, with the undecided and unmeasurable cases.

namespace {

// A centre at the origin with its lowest neighbour along -z and the other
// three at 90, -30 and 210 degrees around z, slightly above the plane: seen
// from +z (the lowest neighbour pointing away), the first, second and third
// follow each other clockwise, which is R.
struct Tetrahedron
{
    CAtom centre{ 6, 0, 0, 0 };
    CAtom first{ 35, 0, 0.94, 0.33 };
    CAtom second{ 17, 0.814, -0.47, 0.33 };
    CAtom third{ 9, -0.814, -0.47, 0.33 };
    CAtom lowest{ 1, 0, 0, -1 };

    void Mirror()
    {
        for (CAtom* atom : { &centre, &first, &second, &third, &lowest }) {
            const double* p = atom->Position();
            atom->SetPosition(-p[0], p[1], p[2]);
        }
    }
};

TEST(StereoGeometry, TetrahedralCentreAndItsMirrorImage)
{
    Tetrahedron t;
    EXPECT_EQ(RSFromGeometry(&t.centre, &t.first, &t.second, &t.third, &t.lowest), 'R');
    // Swapping two neighbours in the order inverts the reading.
    EXPECT_EQ(RSFromGeometry(&t.centre, &t.second, &t.first, &t.third, &t.lowest), 'S');
    t.Mirror();
    EXPECT_EQ(RSFromGeometry(&t.centre, &t.first, &t.second, &t.third, &t.lowest), 'S');
}

TEST(StereoGeometry, FlatOrCoincidentCentresGiveNoLetter)
{
    Tetrahedron t;
    // The lowest neighbour on the centre: no dihedral can be measured.
    t.lowest.SetPosition(0, 0, 0);
    EXPECT_EQ(RSFromGeometry(&t.centre, &t.first, &t.second, &t.third, &t.lowest), 0);
    // Two neighbours in the same place turn equally: undecided.
    Tetrahedron same;
    same.second.SetPosition(same.third.Position());
    EXPECT_EQ(RSFromGeometry(&same.centre, &same.first, &same.second, &same.third, &same.lowest), '?');
}

// a-b=c-d in the xy plane, d turned about the b-c axis by a dihedral angle.
int EZAtDihedral(double degrees, double substituentAngle = 120.0)
{
    const double angle = substituentAngle * M_PI / 180.0;
    const double turn = degrees * M_PI / 180.0;
    CAtom b(6, 0, 0, 0);
    CAtom c(6, 1.34, 0, 0);
    CAtom a(6, -1.5 * std::cos(M_PI - angle), 1.5 * std::sin(M_PI - angle), 0);
    const double reach = 1.5 * std::sin(M_PI - angle);
    CAtom d(6, 1.34 + 1.5 * std::cos(M_PI - angle), reach * std::cos(turn), reach * std::sin(turn));
    return EZFromGeometry(&a, &b, &c, &d);
}

TEST(StereoGeometry, DoubleBondDescriptorFollowsTheDihedral)
{
    EXPECT_EQ(EZAtDihedral(0), 'Z');
    EXPECT_EQ(EZAtDihedral(89.0), 'Z');
    EXPECT_EQ(EZAtDihedral(90.0), '?');
    EXPECT_EQ(EZAtDihedral(91.0), 'E');
    EXPECT_EQ(EZAtDihedral(180.0), 'E');
    EXPECT_EQ(EZAtDihedral(-170.0), 'E');
    // A substituent nearly in line with the double bond.
    EXPECT_EQ(EZAtDihedral(0, 175.0), '?');
}

TEST(StereoGeometry, AxialDescriptorTakesTheSignOfTheDihedral)
{
    CAtom left(6, 0, 0, 0);
    CAtom right(6, 2.6, 0, 0);
    CAtom a(1, -0.6, 0.9, 0);
    CAtom d(1, 3.2, 0, 0.9); // +90 degrees about left -> right
    EXPECT_EQ(AxialRSFromGeometry(&a, &left, &right, &d), 'S');
    d.SetPosition(3.2, 0, -0.9);
    EXPECT_EQ(AxialRSFromGeometry(&a, &left, &right, &d), 'R');
    d.SetPosition(3.5, 0, 0); // in line with the axis
    EXPECT_EQ(AxialRSFromGeometry(&a, &left, &right, &d), '?');
}

} // namespace
