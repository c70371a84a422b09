// The standard orientation of a molecule: the principal frame of an
// asymmetric top, the main axis on +z and the reference element at its
// azimuth for symmetric and spherical tops, handedness kept, and the turn of
// a direction onto y by its signed angle whatever quadrant it lies in.

#include "dialogs/builder/pointgroupdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "symmetrymolecules.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace symmetrymolecules;

namespace {

const double* At(const CMolecule& molecule, int i)
{
    return molecule.GetAtomList()->AtomAt(i)->Position();
}

// Whether every atom has an atom of its element at the image (x, y, z) ->
// transform(x, y, z).
template <typename Transform>
bool IsSymmetricUnder(const CMolecule& molecule, Transform transform, double tol)
{
    const CAtomList& atoms = *molecule.GetAtomList();
    for (int i = 0; i < atoms.Count(); ++i) {
        double image[3];
        transform(atoms.AtomAt(i)->Position(), image);
        bool found = false;
        for (int j = 0; j < atoms.Count() && !found; ++j)
            found = atoms.AtomAt(j)->AtomicNumber() == atoms.AtomAt(i)->AtomicNumber()
                && std::hypot(image[0] - At(molecule, j)[0], image[1] - At(molecule, j)[1],
                       image[2] - At(molecule, j)[2])
                    < tol;
        if (!found)
            return false;
    }
    return true;
}

double TripleProduct(const CMolecule& molecule, int a, int b, int c, int d)
{
    double u[3], v[3], w[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = At(molecule, b)[k] - At(molecule, a)[k];
        v[k] = At(molecule, c)[k] - At(molecule, a)[k];
        w[k] = At(molecule, d)[k] - At(molecule, a)[k];
    }
    return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0])
        + u[2] * (v[0] * w[1] - v[1] * w[0]);
}

void PlaceTurned(CMolecule& molecule, const Sites& sites, const double* axis, double degrees)
{
    const double shift[3] = { 2.5, -1.0, 4.0 };
    Place(molecule, sites, RotationMatrix(axis, degrees), shift);
}

} // namespace

TEST(MoleculePointGroup, AsymmetricTopEndsCentredInItsPrincipalFrame)
{
    CMolecule molecule;
    const double axis[3] = { 1, 2, 3 };
    PlaceTurned(molecule, Bromochlorofluoromethane(), axis, 40);
    EXPECT_EQ(molecule.FindPointGroup(0.0001, 3), 0);
    // Centre and off-diagonal moments under atomic-number weighting vanish.
    double centre[3] = { 0, 0, 0 }, moments[3][3] = {};
    double total = 0;
    const CAtomList& atoms = *molecule.GetAtomList();
    for (int i = 0; i < atoms.Count(); ++i) {
        const double w = atoms.AtomAt(i)->AtomicNumber();
        total += w;
        for (int r = 0; r < 3; ++r) {
            centre[r] += w * At(molecule, i)[r];
            for (int c = 0; c < 3; ++c)
                moments[r][c] += w * At(molecule, i)[r] * At(molecule, i)[c];
        }
    }
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(centre[r] / total, 0, 1e-12);
        for (int c = 0; c < r; ++c)
            EXPECT_NEAR(moments[r][c] / total, 0, 1e-12);
    }
}

TEST(MoleculePointGroup, MethaneEndsWithOneBondOnZAndAnotherOverY)
{
    CMolecule molecule;
    const double axis[3] = { -0.3, 0.8, 0.1 };
    PlaceTurned(molecule, Methane(), axis, 77);
    EXPECT_EQ(molecule.FindPointGroup(0.0001, 3), 0);
    EXPECT_NEAR(At(molecule, 0)[0], 0, 1e-9);
    EXPECT_NEAR(At(molecule, 0)[1], 0, 1e-9);
    EXPECT_NEAR(At(molecule, 0)[2], 0, 1e-9);
    int onZ = 0, overY = 0;
    for (int i = 1; i < 5; ++i) {
        const double* h = At(molecule, i);
        if (std::fabs(h[0]) < 1e-9 && std::fabs(h[1]) < 1e-9 && std::fabs(h[2] - 1.09) < 1e-9)
            ++onZ;
        else if (std::fabs(h[0]) < 1e-9 && h[1] > 0.5)
            ++overY;
    }
    EXPECT_EQ(onZ, 1);
    EXPECT_EQ(overY, 1);
}

TEST(MoleculePointGroup, SingleAtomIsOnlyCentredAndNoAtomsMoveNothing)
{
    CMolecule molecule;
    Place(molecule, { { 18, 1.0, 2.0, -3.0 } });
    EXPECT_EQ(molecule.FindPointGroup(0.0001, 3), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(At(molecule, 0)[k], 0, 1e-12);
    CMolecule empty;
    EXPECT_EQ(empty.FindPointGroup(0.0001, 3), 3);
}

// A symmetric top without three atoms of one element at one distance: the
// azimuth stays free.
TEST(MoleculePointGroup, SymmetricTopWithoutAShellReturnsTwo)
{
    CMolecule molecule;
    const double axis[3] = { 1, 1, 0 };
    PlaceTurned(molecule, HydrogenCyanide(), axis, 30);
    EXPECT_EQ(molecule.FindPointGroup(0.0001, 3), 2);
    // The molecular axis lies along z.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(At(molecule, i)[0], 0, 1e-9);
        EXPECT_NEAR(At(molecule, i)[1], 0, 1e-9);
    }
}

// The sign of a triple product tells a chiral molecule from its mirror image.
TEST(MoleculePointGroup, ChiralMoleculesKeepTheirHandedness)
{
    const double axis[3] = { 0.2, -0.7, 0.4 };
    struct Case
    {
        Sites sites;
        int a, b, c, d;
    };
    const Case cases[] = { { Bromochlorofluoromethane(), 1, 2, 3, 4 }, { TwistedPrism(), 0, 1, 3, 4 },
        { SkewPeroxide(), 0, 1, 2, 3 } };
    for (const Case& c : cases) {
        for (double degrees : { 0.0, 50.0, 135.0, 260.0 }) {
            CMolecule molecule;
            PlaceTurned(molecule, c.sites, axis, degrees);
            const double before = TripleProduct(molecule, c.a, c.b, c.c, c.d);
            molecule.FindPointGroup(0.0001, 3);
            EXPECT_NEAR(TripleProduct(molecule, c.a, c.b, c.c, c.d), before, 1e-9) << degrees;
        }
    }
}

// The reference element of each molecule ends on the table's axes whatever
// its starting azimuth: every 10 degrees around z.
class TurnedAboutZ : public testing::TestWithParam<int>
{
};

TEST_P(TurnedAboutZ, OctahedronEndsWithItsFourfoldAxesOnXYAndZ)
{
    CMolecule molecule;
    Place(molecule, SulfurHexafluoride(GetParam()));
    molecule.FindPointGroup(0.0001, 3);
    for (int i = 1; i < 7; ++i) {
        int zeros = 0;
        for (int k = 0; k < 3; ++k)
            zeros += std::fabs(At(molecule, i)[k]) < 1e-9 ? 1 : 0;
        EXPECT_EQ(zeros, 2) << "F " << i;
    }
    CPointGroupData data;
    data.DetectGroup(&molecule);
    EXPECT_EQ(data.GroupNumber(), 77);
    data.DetectGroup(nullptr);
    Place(molecule, SulfurHexafluoride(GetParam()));
    data.DetectGroup(&molecule);
    EXPECT_EQ(data.GroupNumber(), 77);
}

TEST_P(TurnedAboutZ, TwistedPrismEndsWithATwofoldAxisAlongY)
{
    CMolecule molecule;
    Place(molecule, TwistedPrism(GetParam()));
    molecule.FindPointGroup(0.0001, 3);
    auto twofoldY = [](const double* p, double* q) { q[0] = -p[0], q[1] = p[1], q[2] = -p[2]; };
    EXPECT_TRUE(IsSymmetricUnder(molecule, twofoldY, 1e-6));
    CPointGroupData data;
    Place(molecule, TwistedPrism(GetParam()));
    data.DetectGroup(&molecule);
    EXPECT_EQ(data.GroupNumber(), 14);
}

TEST_P(TurnedAboutZ, HexagonEndsWithAnAtomOnY)
{
    CMolecule molecule;
    Place(molecule, Hexagon(GetParam()));
    EXPECT_EQ(molecule.FindPointGroup(0.0001, 3), 0);
    int onY = 0;
    for (int i = 0; i < 6; ++i)
        onY += std::fabs(At(molecule, i)[0]) < 1e-9 && At(molecule, i)[1] > 1 ? 1 : 0;
    EXPECT_EQ(onY, 1);
    CPointGroupData data;
    Place(molecule, Hexagon(GetParam()));
    data.DetectGroup(&molecule);
    EXPECT_EQ(data.GroupNumber(), 67);
}

INSTANTIATE_TEST_SUITE_P(MoleculePointGroup, TurnedAboutZ, testing::Range(0, 360, 10));

// A cube of atoms ends with its four-fold axes on x, y and z, even where
// the atoms that the search starts from lie off those axes.
class CubicBlockFrame : public testing::TestWithParam<int>
{
};

TEST_P(CubicBlockFrame, EndsWithItsFourfoldAxesOnXYAndZ)
{
    const double axis[3] = { 0.3, -0.8, 0.5 };
    CMolecule molecule;
    PlaceTurned(molecule, CubicBlock(GetParam()), axis, 37);
    EXPECT_EQ(molecule.FindPointGroup(0.0001, 3), 0);
    auto fourfoldZ = [](const double* p, double* q) { q[0] = -p[1], q[1] = p[0], q[2] = p[2]; };
    auto fourfoldX = [](const double* p, double* q) { q[0] = p[0], q[1] = -p[2], q[2] = p[1]; };
    EXPECT_TRUE(IsSymmetricUnder(molecule, fourfoldZ, 1e-6));
    EXPECT_TRUE(IsSymmetricUnder(molecule, fourfoldX, 1e-6));
}

INSTANTIATE_TEST_SUITE_P(MoleculePointGroup, CubicBlockFrame, testing::Range(3, 11));

TEST(MoleculePointGroup, OrientToPointGroupFrameTurnsIntoTheFoundOrientation)
{
    CMolecule molecule;
    const double axis[3] = { 0.5, 0.1, -0.9 };
    PlaceTurned(molecule, Water(), axis, 63);
    CPointGroupData& data = *molecule.GetPointGroupData();
    data.DetectGroup(&molecule);
    ASSERT_EQ(data.GroupNumber(), 7);
    molecule.OrientToPointGroupFrame(0.0001, 3);
    EXPECT_EQ(data.OrientationIndex(), 0);
    // Now the table's C2v holds as the molecule stands: the two-fold axis
    // along z and the plane x = 0 a mirror.
    EXPECT_EQ(CPointGroupData::FindAxisOrder(&molecule, 0.0001, 1), 2);
    EXPECT_TRUE(CPointGroupData::HasMirrorPlane(&molecule, 0.0001));
    auto mirrorY = [](const double* p, double* q) { q[0] = p[0], q[1] = -p[1], q[2] = p[2]; };
    EXPECT_TRUE(IsSymmetricUnder(molecule, mirrorY, 1e-6));
}
