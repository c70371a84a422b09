/*
 * Compares cell conversions, face and image tests, lattice-type fits and polygon ordering with
 * reference values worked out in the tests. The parameterized tests run on the shapes in Cells:
 * the fixture builds a cell from the shape, and the results are held against points the shape
 * itself computes from fractions. The other tests place their own cells to reach the limits, such
 * as a cell without a lattice, tolerances just met or just missed, and coordinates that are huge
 * or not a number. The image search is also compared with a slower search written out here.
 */
#include "../cellsupport.h"
#include "rbuilder/periodic/cellgeometry.h"
#include "rbuilder/periodic/pbcdata.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using cellsupport::Add;
using cellsupport::CellShape;
using cellsupport::PlaceCell;
using cellsupport::Scale;
using cellsupport::Vec;

namespace {

// Cells in every orientation: b and c have to be turned about a by various
// angles to reach the aligned frame, and the origins are away from zero.
const CellShape Cells[] = {
    {"cube", 3, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}},
    {"triclinic", 3, {1.5, -2, 0.5}, {4.1, 0.3, -0.2}, {1.0, 5.2, 0.4}, {-0.7, 1.1, 6.3}},
    {"a down, b along x", 3, {-3, 2, 7}, {0, 0, -3}, {2, 0, 0}, {0.5, -4, 1}},
    {"a along -x", 3, {1, 0, -1}, {-3, 0, 0}, {0, 2, 1}, {0.5, 1, -3}},
    {"b along -z", 3, {0, 0, 0}, {3, 0, 0}, {0, 0, -4}, {1, 5, 0.5}},
    {"b nearly opposite y", 3, {2, 2, 2}, {3, 0, 0}, {0, -4, 0.1}, {0.2, 0, -5}},
    {"hexagonal", 3, {0, 1, 0}, {3, 0, 0}, {-1.5, 1.5 * std::sqrt(3.0), 0}, {0, 0, 5}},
    {"large oblique", 3, {0, 0, 0}, {61.5, -10.25, 15.25}, {-18.75, 45.75, -5.5}, {15.25, -19.5, 50}},
    {"slab", 2, {1, 1, 1}, {3, 1, 0.5}, {-1, 2, 2}, {}},
    {"slab upside down", 2, {0, 0, 0}, {0, 3, 0}, {2, 0, 0}, {}},
    {"polymer", 1, {0.5, -1, 2}, {1, 2, -2}, {}, {}},
};

class CellConversions : public ::testing::TestWithParam<CellShape>
{
protected:
    // gtest builds a new fixture object for each test and shape, so the cell starts out
    // default-constructed each time and a change made by one test can't reach the next.
    void SetUp() override { PlaceCell(cell, GetParam()); }
    CPBCData cell;
};

TEST_P(CellConversions, LatticePointsHaveWholeFractionalCoordinates)
{
    const CellShape& shape = GetParam();
    const std::vector<Vec> fractions = {
        {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0.2, 0.3, 0.7}, {-1.5, 2.25, 0.5},
    };
    for (const Vec& expected : fractions) {
        const Vec p = shape.PointAt(expected);
        // 9 is a marker that none of the expected fractions equals. For a slab f[2] must still be
        // 9 afterwards, for a polymer f[1] and f[2] too.
        double f[3] = {9, 9, 9};
        cell.CartesianToFractional(p.data(), f, false);
        for (int i = 0; i < 3; ++i) {
            if (i < shape.dim)
                EXPECT_NEAR(f[i], expected[i], 1e-9) << "coordinate " << i;
            else
                EXPECT_EQ(f[i], 9) << "nothing is written beyond the dimension";
        }
    }
}

// All three fractions are passed in for slabs and polymers as well. Their missing vectors are zero
// in the shape, so a third fraction of 2.1 adds nothing to the expected point and must add nothing
// to the cell's result either.
TEST_P(CellConversions, FractionalToCartesianGivesThePointOfTheLattice)
{
    const CellShape& shape = GetParam();
    for (const Vec& f : std::vector<Vec>{{0.5, 0.5, 0.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-0.3, 1.7, 2.1}}) {
        double p[3];
        cell.FractionalToCartesian(f.data(), p, false);
        const Vec expected = shape.PointAt(f);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], expected[k], 1e-9) << "component " << k;
    }
}

TEST_P(CellConversions, RoundTripReturnsTheStartingPoint)
{
    const CellShape& shape = GetParam();
    // Points on the lattice's own directions survive the round trip; a
    // component out of the plane or off the line is dropped, so only points
    // of the lattice are used.
    for (const Vec& f : std::vector<Vec>{{0.1, 0.9, 0.4}, {3.2, -2.7, 0.05}, {-0.001, 0.5, 12}}) {
        const Vec start = shape.PointAt(f);
        double fractional[3];
        double back[3];
        cell.CartesianToFractional(start.data(), fractional, false);
        cell.FractionalToCartesian(fractional, back, false);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(back[k], start[k], 1e-9);
    }
}

// The centre is the origin plus half of each vector the dimension has. For the polymer that is
// (0.5, -1, 2) + (0.5, 1, -1) = (1, 0, 1), so an origin left out would show.
TEST_P(CellConversions, CentreIsHalfWayAlongEveryVector)
{
    const CellShape& shape = GetParam();
    double centre[3];
    cell.CellCentre(centre);
    const Vec expected = shape.PointAt({0.5, 0.5, 0.5});
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(centre[k], expected[k], 1e-9);
}

// A shape added to Cells needs a positive a x b . c if it has three dimensions. For "a down, b
// along x", a x b is (0, -6, 0), and its product with c = (0.5, -4, 1) is 24.
TEST_P(CellConversions, CellsBuiltFromRightHandedVectorsAreRightHanded)
{
    EXPECT_TRUE(cell.IsRightHanded());
}

// gtest joins tests and shapes when the program starts, so the TEST_P further down,
// PeriodicImagesAgreeWithTheFullSearch, runs on these shapes as well although it is defined after
// this line.
INSTANTIATE_TEST_SUITE_P(Shapes, CellConversions, ::testing::ValuesIn(Cells));

TEST(CellGeometry, PointsOffTheLatticeProjectOntoIt)
{
    CPBCData cell;
    // A slab in the xy-plane: a height above it changes nothing.
    PlaceCell(cell, CellShape{"slab", 2, {1, 1, 0}, {3, 0, 0}, {1, 2, 0}, {}});
    // This is origin + 0.25 a + 0.5 b = (2.25, 2, 0), raised to z = 7. The two fractions must come
    // out as if the height were not there.
    const double above[3] = {1 + 0.25 * 3 + 0.5 * 1, 1 + 0.5 * 2, 7};
    double f[3];
    cell.CartesianToFractional(above, f, false);
    EXPECT_NEAR(f[0], 0.25, 1e-12);
    EXPECT_NEAR(f[1], 0.5, 1e-12);
    double inPlane[3];
    cell.FractionalToCartesian(f, inPlane, false);
    EXPECT_NEAR(inPlane[2], 0, 1e-12) << "the Cartesian point lies in the plane of a and b";

    // A polymer along (1, 1, 0): only the distance along it counts.
    PlaceCell(cell, CellShape{"polymer", 1, {0, 0, 0}, {2, 2, 0}, {}, {}});
    // (0.6, 0.6, 0) is 0.3 of the vector (2, 2, 0), and the added (3, -3, 5) is perpendicular to
    // it. The projection is (3.6 * 2 - 2.4 * 2) / 8 = 0.3.
    const double beside[3] = {0.6 + 3, 0.6 - 3, 5};
    cell.CartesianToFractional(beside, f, false);
    EXPECT_NEAR(f[0], 0.3, 1e-12);
}

// The output keeps its marker 9 through all three calls, so a caller has to set its own default
// before converting with a cell that may have no lattice.
TEST(CellGeometry, ConversionsWriteNothingWithoutALattice)
{
    CPBCData cell;
    const double p[3] = {1, 2, 3};
    double out[3] = {9, 9, 9};
    cell.CartesianToFractional(p, out, false);
    cell.FractionalToCartesian(p, out, false);
    cell.CellCentre(out);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 9);
    EXPECT_EQ(out[2], 9);

    // With a dimension set, the calls can no longer end early for want of a lattice, so the null
    // pointers themselves have to be handled. The call with a null output only has to return.
    cell.SetLatticeDimension(3, false);
    cell.CartesianToFractional(nullptr, out, false);
    cell.CartesianToFractional(p, nullptr, false);
    cell.FractionalToCartesian(nullptr, out, false);
    EXPECT_EQ(out[0], 9);
}

// The cases pin the tolerance of the faces in fractional units: 0.00009 beyond a face still counts
// as on it and inside, 0.0002 beyond is outside and on no face.
TEST(CellGeometry, InsideAndFaceTests)
{
    CPBCData cell;
    const CellShape shape{"triclinic", 3, {1.5, -2, 0.5}, {4.1, 0.3, -0.2}, {1.0, 5.2, 0.4}, {-0.7, 1.1, 6.3}};
    PlaceCell(cell, shape);
    const struct
    {
        Vec f;
        // Points on a face count as inside. The upper face wins over the lower one: (0, 1, 0.5)
        // lies on both kinds, so lowerOnly is false and upper is true.
        bool inside, lowerOnly, upper;
    } cases[] = {
        {{0.5, 0.5, 0.5}, true, false, false},
        {{0, 0.5, 0.5}, true, true, false},
        {{1, 0.5, 0.5}, true, false, true},
        {{0, 1, 0.5}, true, false, true},      // a corner on both kinds of face
        {{0, 0, 0}, true, true, false},
        {{1.00009, 0.5, 0.5}, true, false, true},
        {{1.0002, 0.5, 0.5}, false, false, false},
        {{0.5, -0.00009, 0.5}, true, true, false},
        {{0.5, -0.0002, 0.5}, false, false, false},
        {{0.5, 0.5, 2.5}, false, false, false},
    };
    for (const auto& c : cases) {
        const Vec p = shape.PointAt(c.f);
        EXPECT_EQ(cell.IsInsideCell(p[0], p[1], p[2]), c.inside) << c.f[0] << " " << c.f[1] << " " << c.f[2];
        EXPECT_EQ(cell.IsOnLowerFaceOnly(p[0], p[1], p[2]), c.lowerOnly) << c.f[0] << " " << c.f[1] << " " << c.f[2];
        EXPECT_EQ(cell.IsOnUpperFace(p[0], p[1], p[2]), c.upper) << c.f[0] << " " << c.f[1] << " " << c.f[2];
    }

    // Without a lattice every point is inside and none is on a face.
    CPBCData molecule;
    EXPECT_TRUE(molecule.IsInsideCell(100, -100, 5));
    EXPECT_FALSE(molecule.IsOnLowerFaceOnly(0, 0, 0));
    EXPECT_FALSE(molecule.IsOnUpperFace(4, 4, 4));
}

// a x b is (0, 0, 16) and c points down, which gives 16 * -4 = -64. The 0.5 in c along x doesn't
// affect the sign.
TEST(CellGeometry, LeftHandedCellIsNotRightHanded)
{
    CPBCData cell;
    PlaceCell(cell, CellShape{"mirror", 3, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0.5, 0, -4}});
    EXPECT_FALSE(cell.IsRightHanded());
    // The vectors stay as they were; only the dimension drops to 2, so c must no longer be looked
    // at.
    cell.SetLatticeDimension(2, false);
    EXPECT_TRUE(cell.IsRightHanded()) << "a plane has no handedness";
}

TEST(CellGeometry, PeriodicImages)
{
    CPBCData cell;
    const CellShape shape{"triclinic", 3, {1.5, -2, 0.5}, {4.1, 0.3, -0.2}, {1.0, 5.2, 0.4}, {-0.7, 1.1, 6.3}};
    PlaceCell(cell, shape);
    const Vec p = {0.3, 0.2, -0.1};
    // 2a - b + 3c = (5.1, -1.3, 18.1). The steps differ in size and sign along the three
    // directions, so a search of only the next cells or of one sign would miss this image.
    const Vec shift = Add(Add(Scale(2, shape.a), Scale(-1, shape.b)), Scale(3, shape.c));
    const Vec image = Add(p, shift);
    // The offset has the length sqrt(0.0006), about 0.0245, which lies between the two tolerances
    // 0.05 and 0.01 used below.
    const Vec nearImage = Add(image, {0.01, -0.01, 0.02});

    // The tolerance is inclusive: with 0 a point still matches itself. A negative tolerance, tried
    // further down, matches nothing, not even the same point.
    EXPECT_TRUE(cell.IsPeriodicImageNear(p.data(), p.data(), 0));
    EXPECT_TRUE(cell.IsPeriodicImageNear(p.data(), image.data(), 1e-6));
    EXPECT_TRUE(cell.IsPeriodicImageNear(p.data(), nearImage.data(), 0.05));
    EXPECT_FALSE(cell.IsPeriodicImageNear(p.data(), nearImage.data(), 0.01));
    const Vec halfWay = Add(p, Scale(0.5, shape.a));
    EXPECT_FALSE(cell.IsPeriodicImageNear(p.data(), halfWay.data(), 0.1));
    EXPECT_FALSE(cell.IsPeriodicImageNear(nullptr, p.data(), 0.1));
    EXPECT_FALSE(cell.IsPeriodicImageNear(p.data(), p.data(), -1));

    // A tolerance longer than every lattice vector only compares the points
    // directly: the image one c away is not searched for.
    CPBCData cube;
    PlaceCell(cube, CellShape{"cube", 3, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}});
    const double origin[3] = {0, 0, 0};
    const double farAbove[3] = {0, 0, 5.5};
    EXPECT_FALSE(cube.IsPeriodicImageNear(origin, farAbove, 5));
    // 1.6 is shorter than c, so images are searched: the one at z = 4 is 1.5 away from 5.5. The
    // smaller tolerance therefore succeeds where 5 fails.
    EXPECT_TRUE(cube.IsPeriodicImageNear(origin, farAbove, 1.6));

    // Directions beyond the dimension give no images.
    cube.SetLatticeDimension(1, false);
    const double alongB[3] = {0, 4, 0};
    const double alongA[3] = {8, 0, 0};
    EXPECT_FALSE(cube.IsPeriodicImageNear(origin, alongB, 0.1));
    EXPECT_TRUE(cube.IsPeriodicImageNear(origin, alongA, 0.1));
}

// The search for an image as plainly stated: the points within tol along
// each axis, else every image up to floor(d / length + 1) steps along each
// direction longer than tol.
bool ImageNearByFullSearch(const CellShape& shape, const Vec& p, const Vec& q, double tol)
{
    const Vec* vectors[3] = {&shape.a, &shape.b, &shape.c};
    const Vec d = Add(q, Scale(-1, p));
    // The test per axis comes first and accepts more than the distance does: with tol 1 a
    // difference of (0.9, 0.9, 0.9) passes, although its length is about 1.56. It is strict, so
    // equal points with tol 0 are left to the distance test below.
    if (std::abs(d[0]) < tol && std::abs(d[1]) < tol && std::abs(d[2]) < tol)
        return true;
    const double distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (distance <= tol)
        return true;
    // Directions beyond the dimension, and those no longer than tol, keep 0 steps, so their loops
    // run once and add nothing to the point.
    int n[3] = {0, 0, 0};
    for (int i = 0; i < shape.dim; ++i) {
        const Vec& v = *vectors[i];
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // For points 5.5 apart and a vector of length 4 this gives floor(1.375 + 1) = 2 steps each
        // way. With tol 5 the count stays 0 and only the direct distance decides.
        if (tol < length)
            n[i] = int(std::floor(distance / length + 1));
    }
    for (int i = -n[0]; i <= n[0]; ++i)
        for (int j = -n[1]; j <= n[1]; ++j)
            for (int k = -n[2]; k <= n[2]; ++k) {
                // Here p is moved and q stays. The ranges run equally far both ways, so moving q
                // instead would find the same matches.
                const Vec r = Add(Add(Add(p, Scale(i, shape.a)), Scale(j, shape.b)), Scale(k, shape.c));
                const Vec e = Add(r, Scale(-1, q));
                if (std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]) <= tol)
                    return true;
            }
    return false;
}

// Holds the cell's answer against the plain search for 300 pairs of points per shape. The search
// above is the reference, so a change of the matching rule has to be made in both places.
TEST_P(CellConversions, PeriodicImagesAgreeWithTheFullSearch)
{
    const CellShape& shape = GetParam();
    // Points a few cells apart, some of them near an image; tolerances from
    // tiny to longer than a lattice vector.
    unsigned state = 12345;
    // A small generator with a fixed seed, so a failing trial number means the same points on
    // every run. The unsigned state wraps around by design of the language, and 16 of its bits
    // give a value from 0 to 1 inclusive.
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return double((state >> 8) & 0xffff) / 65535.0;
    };
    int near = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const Vec p = shape.PointAt({next() * 2 - 1, next() * 2 - 1, next() * 2 - 1});
        Vec q = shape.PointAt({next() * 6 - 3, next() * 6 - 3, next() * 6 - 3});
        // Random points seldom fall near an image, so every third trial builds one: p moved by
        // whole lattice steps, then shifted by at most 0.1 along each axis.
        if (trial % 3 == 0) {
            const Vec whole = {std::round(next() * 6 - 3), std::round(next() * 6 - 3), std::round(next() * 6 - 3)};
            // Both PointAt and p contain the origin, so it is taken off once. Otherwise q would be
            // off by the origin for each shape that doesn't start at zero.
            q = Add(shape.PointAt(whole), Add(p, Scale(-1, shape.origin)));
            q = Add(q, {next() * 0.2 - 0.1, next() * 0.2 - 0.1, next() * 0.2 - 0.1});
        }
        // 2.5 is longer than some vectors in Cells, such as b = (2, 0, 0), which reaches the rule
        // that such directions are not searched. The other tolerances stay between 0 and 0.3.
        const double tol = trial % 7 == 0 ? 2.5 : next() * 0.3;
        const bool expected = ImageNearByFullSearch(shape, p, q, tol);
        near += expected ? 1 : 0;
        EXPECT_EQ(cell.IsPeriodicImageNear(p.data(), q.data(), tol), expected)
            << "trial " << trial << " tolerance " << tol;
    }
    // Two searches that both said no to everything would agree too. This keeps the comparison from
    // passing without any real matches.
    EXPECT_GT(near, 20) << "the trials should include images that are found";
}

TEST(CellGeometry, FarApartPointsAreComparedAtOnce)
{
    // A small cell and points a hundred thousand cells apart: the image is
    // found (or not) without walking every cell in between.
    CPBCData cube;
    PlaceCell(cube, CellShape{"cube", 3, {0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}});
    const double origin[3] = {0.1, 0.2, 0.3};
    // 100000 steps along a, -70000 along b and 3 along c, then 0.01 off in z: within 0.02 but not
    // within 0.005.
    const double image[3] = {0.1 + 0.5 * 100000, 0.2 - 0.5 * 70000, 0.3 + 0.5 * 3 + 0.01};
    // 0.25 is half of the 0.5 edge, so this point is as far from the images along a as it can be,
    // and 0.1 must not reach one.
    const double between[3] = {0.1 + 0.5 * 100000 + 0.25, 0.2, 0.3};
    EXPECT_TRUE(cube.IsPeriodicImageNear(origin, image, 0.02));
    EXPECT_FALSE(cube.IsPeriodicImageNear(origin, image, 0.005));
    EXPECT_FALSE(cube.IsPeriodicImageNear(origin, between, 0.1));

    // Squaring 1e300 overflows a double, and a comparison with NaN is false. Neither may upset the
    // step counts: the answer is a plain no.
    const double huge[3] = {1e300, 0, 0};
    const double notANumber[3] = {std::nan(""), 0, 0};
    EXPECT_FALSE(cube.IsPeriodicImageNear(origin, huge, 0.1));
    EXPECT_FALSE(cube.IsPeriodicImageNear(origin, notANumber, 0.1));
}

// A cell and the complete list of types it fits. A type left out of the list is expected to be
// refused, so a new type number has to be entered for each shape it fits.
struct LatticeFit
{
    CellShape shape;
    std::vector<int> fittingTypes;   // lattice types the cell fits (unique axis b for monoclinic)
};

TEST(CellGeometry, CellFitsLatticeTypes)
{
    const double s = std::sqrt(3.0);
    // A rhombohedral cell: three vectors of length 5 at 80 degrees to each other.
    const double c80 = std::cos(80 * M_PI / 180);
    const double s80 = std::sin(80 * M_PI / 180);
    // c must make 80 degrees with both a and b. a . c gives cx, b . c = 25 * c80 solved for the y
    // component gives cy, and cz fills up the length to 5: about (0.868, 0.729, 4.870).
    const double cx = 5 * c80;
    const double cy = 5 * (c80 - c80 * c80) / s80;
    const double cz = std::sqrt(25 - cx * cx - cy * cy);
    const double monoclinicBeta = 100 * M_PI / 180;

    // More regular cells also fit the types of less regular ones: the tetragonal cell adds 12 and
    // 13 to the orthorhombic list. The numbers are read per dimension, so 3 fits the square net
    // but not the rectangular one, while in space it fits the orthorhombic cell.
    const LatticeFit fits[] = {
        {{"cubic", 3, {}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20}},
        {{"tetragonal", 3, {}, {4, 0, 0}, {0, 4, 0}, {0, 0, 6}}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {{"orthorhombic", 3, {}, {3, 0, 0}, {0, 4, 0}, {0, 0, 6}}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {{"hexagonal", 3, {}, {3, 0, 0}, {-1.5, 1.5 * s, 0}, {0, 0, 5}}, {0, 16, 17}},
        {{"monoclinic", 3, {}, {3, 0, 0}, {0, 4, 0}, {5 * std::cos(monoclinicBeta), 0, 5 * std::sin(monoclinicBeta)}},
         {0, 1, 2, 3, 4, 5}},
        {{"rhombohedral", 3, {}, {5, 0, 0}, {5 * c80, 5 * s80, 0}, {cx, cy, cz}}, {0, 14, 15}},
        {{"triclinic", 3, {}, {4.1, 0.3, -0.2}, {1.0, 5.2, 0.4}, {-0.7, 1.1, 6.3}}, {0}},
        {{"oblique", 2, {}, {3, 0, 0}, {1, 4, 0}, {}}, {0}},
        {{"rectangular", 2, {}, {3, 0, 0}, {0, 4, 0}, {}}, {0, 1, 2}},
        {{"square", 2, {}, {3, 0, 0}, {0, 3, 0}, {}}, {0, 1, 2, 3}},
        {{"hexagonal net", 2, {}, {3, 0, 0}, {-1.5, 1.5 * s, 0}, {}}, {0, 4}},
        {{"line", 1, {}, {3, 0, 0}, {}, {}}, {0}},
    };
    CPBCData cell;
    for (const LatticeFit& fit : fits) {
        PlaceCell(cell, fit.shape);
        // The loop goes one past 20, the highest number in the lists, so 21 must be refused for
        // every shape.
        for (int type = 0; type <= 21; ++type) {
            const bool expected =
                std::find(fit.fittingTypes.begin(), fit.fittingTypes.end(), type) != fit.fittingTypes.end();
            EXPECT_EQ(cell.CellFitsLatticeType(type, 2, 1e-4), expected) << fit.shape.name << " type " << type;
        }
    }
}

TEST(CellGeometry, MonoclinicFitDependsOnTheUniqueAxis)
{
    CPBCData cell;
    // beta is not right: only b may be the unique axis.
    const double beta = 100 * M_PI / 180;
    PlaceCell(cell, CellShape{"b unique", 3, {}, {3, 0, 0}, {0, 4, 0}, {5 * std::cos(beta), 0, 5 * std::sin(beta)}});
    // The index is the unique-axis argument. 2 and 5 both accept this cell, while 0 and 6, at the
    // ends of the loop, are refused like the remaining values.
    const bool expectedForAxis[7] = {false, false, true, false, false, true, false};
    for (int axis = 0; axis <= 6; ++axis)
        EXPECT_EQ(cell.CellFitsLatticeType(1, axis, 1e-4), expectedForAxis[axis]) << "unique axis " << axis;

    // Within the tolerance the fit holds, beyond it not.
    PlaceCell(cell, CellShape{"nearly tetragonal", 3, {}, {4, 0, 0}, {0, 4.00005, 0}, {0, 0, 6}});
    // The lengths 4 and 4.00005 differ by 0.00005, which is within 1e-4 and beyond 1e-5.
    EXPECT_TRUE(cell.CellFitsLatticeType(12, 0, 1e-4));
    EXPECT_FALSE(cell.CellFitsLatticeType(12, 0, 1e-5));
}

// The flags pick the values that count: with only the first and third set, the mean is (3 + 12) /
// 2 = 7.5. No flag or all flags give the mean of everything, (3 + 6 + 12) / 3 = 7.
TEST(CellGeometry, ConstrainedMeans)
{
    EXPECT_EQ(ConstrainedMean2(2, 4, true, false), 2);
    EXPECT_EQ(ConstrainedMean2(2, 4, false, true), 4);
    EXPECT_EQ(ConstrainedMean2(2, 4, true, true), 3);
    EXPECT_EQ(ConstrainedMean2(2, 4, false, false), 3);

    EXPECT_EQ(ConstrainedMean3(3, 6, 12, false, false, false), 7);
    EXPECT_EQ(ConstrainedMean3(3, 6, 12, true, false, true), 7.5);
    EXPECT_EQ(ConstrainedMean3(3, 6, 12, false, true, false), 6);
    EXPECT_EQ(ConstrainedMean3(3, 6, 12, true, true, true), 7);
}

// Neighbours along a walk around a convex polygon are adjacent corners:
// consecutive points (and last to first) are one edge length apart.
void ExpectWalkAround(const std::vector<double>& points, double edge)
{
    const int n = int(points.size() / 3);
    for (int i = 0; i < n; ++i) {
        // The remainder leads from the last corner back to the first, so an open path with a long
        // closing step fails too.
        const int j = (i + 1) % n;
        double d2 = 0;
        for (int k = 0; k < 3; ++k)
            d2 += (points[3 * i + k] - points[3 * j + k]) * (points[3 * i + k] - points[3 * j + k]);
        EXPECT_NEAR(std::sqrt(d2), edge, 1e-9) << "corners " << i << " and " << j;
    }
}

TEST(CellGeometry, PolygonCornersAreOrderedIntoAWalk)
{
    // A unit square in a tilted plane, given with its diagonal corners adjacent.
    std::vector<double> square = {0, 0, 0, 1, 0.6, 0.8, 1, 0, 0, 0, 0.6, 0.8};
    // The first two corners are sqrt(2) apart, so the input isn't a walk with steps of 1 until
    // they are reordered.
    OrderPolygonCorners(4, square.data());
    ExpectWalkAround(square, 1);

    // A regular hexagon of side 2, shuffled.
    std::vector<double> hexagon;
    // The numbers are positions around the hexagon. 0 is followed by its opposite corner 3, which
    // is 4 away instead of 2. Corner 0 comes first and lies at x = 5 + 2 = 7, which is checked
    // after the ordering.
    for (int k : {0, 3, 1, 5, 2, 4}) {
        hexagon.push_back(5 + 2 * std::cos(k * M_PI / 3));
        hexagon.push_back(-1 + 2 * std::sin(k * M_PI / 3));
        hexagon.push_back(3);
    }
    OrderPolygonCorners(6, hexagon.data());
    ExpectWalkAround(hexagon, 2);
    EXPECT_NEAR(hexagon[0], 7, 1e-12) << "the first corner stays first";

    // Three points are left as they are.
    std::vector<double> triangle = {0, 0, 0, 2, 0, 0, 0, 1, 0};
    const std::vector<double> unchanged = triangle;
    // Any order of three corners already runs around the triangle, so the values are compared
    // exactly, without a tolerance.
    OrderPolygonCorners(3, triangle.data());
    EXPECT_EQ(triangle, unchanged);
}

} // namespace
