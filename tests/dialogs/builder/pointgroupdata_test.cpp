// A molecule's point-group data: the standard orientations, strict and
// approximate detection of real molecules placed anywhere in space, the
// candidates and the choice among them, subgroups, and the axis and mirror
// tests on a molecule as it stands.

#include "dialogs/builder/pointgroupdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "symmetrymolecules.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace symmetrymolecules;

namespace {

struct KnownMolecule
{
    const char* name;
    Sites (*build)();
    int group;
};

Sites StaggeredEthane()
{
    return Ethane(60);
}

Sites EclipsedEthane()
{
    return Ethane(0);
}

Sites D3Prism()
{
    return TwistedPrism();
}

Sites Octahedral()
{
    return SulfurHexafluoride();
}

Sites FlatHexagon()
{
    return Hexagon();
}

Sites SquareBlock()
{
    return Block(4, 4, 6);
}

// Vanadium between two seven-membered carbon rings (C-C 1.40) 1.6 above and
// below it, the lower ring turned by twist degrees: 180/7 staggered (D7d), 10
// a chiral twist (D7). The two-fold axes pass between the rings, through no
// atom.
Sites HeptagonSandwich(double twist)
{
    Sites s = { { 23, 0, 0, 0 } };
    Ring(s, 6, 7, 1.613, 1.6, 0);
    Ring(s, 6, 7, 1.613, -1.6, twist);
    return s;
}

Sites StaggeredHeptagonSandwich()
{
    return HeptagonSandwich(180.0 / 7);
}

Sites TwistedHeptagonSandwich()
{
    return HeptagonSandwich(10);
}

// Point groups from the chemistry literature.
const KnownMolecule KnownMolecules[] = {
    { "bromochlorofluoromethane", Bromochlorofluoromethane, 1 },
    { "hypochlorous_acid", HypochlorousAcid, 2 },
    { "skew_peroxide", SkewPeroxide, 4 },
    { "trans_dichloroethylene", TransDichloroethylene, 6 },
    { "water", Water, 7 },
    { "S4_cluster", FourfoldRotoreflection, 9 },
    { "ammonia", Ammonia, 13 },
    { "twisted_prism", D3Prism, 14 },
    { "xenon_tetrafluoride", XenonTetrafluoride, 46 },
    { "tetracyanonickelate", Tetracyanonickelate, 46 },
    { "square_block", SquareBlock, 46 },
    { "ethylene", Ethylene, 21 },
    { "allene", Allene, 22 },
    { "eclipsed_ethane", EclipsedEthane, 32 },
    { "staggered_ethane", StaggeredEthane, 33 },
    { "methane", Methane, 65 },
    { "chiral_octahedral_cluster", ChiralOctahedralCluster, 66 },
    { "benzene", Benzene, 67 },
    { "staggered_heptagon_sandwich", StaggeredHeptagonSandwich, 70 },
    { "twisted_heptagon_sandwich", TwistedHeptagonSandwich, 43 },
    { "hexagon", FlatHexagon, 67 },
    { "sulfur_hexafluoride", Octahedral, 77 },
    { "fullerene", Fullerene, 79 },
    { "hydrogen_cyanide", HydrogenCyanide, 80 },
    { "carbon_dioxide", CarbonDioxide, 81 },
};

class KnownGroup : public testing::TestWithParam<KnownMolecule>
{
};

// Turns by a random rotation and shift, the same for a given seed.
void PlaceAnywhere(CMolecule& molecule, const Sites& sites, quint32 seed)
{
    QRandomGenerator random(seed);
    const double axis[3]
        = { random.generateDouble() - 0.5, random.generateDouble() - 0.5, random.generateDouble() - 0.5 };
    const double shift[3] = { 10 * random.generateDouble(), -5 * random.generateDouble(), 3.0 };
    Place(molecule, sites, RotationMatrix(axis, 360 * random.generateDouble()), shift);
}

std::vector<double> Coordinates(const CMolecule& molecule)
{
    std::vector<double> all;
    const CAtomList& atoms = *molecule.GetAtomList();
    for (int i = 0; i < atoms.Count(); ++i)
        all.insert(all.end(), atoms.AtomAt(i)->Position(), atoms.AtomAt(i)->Position() + 3);
    return all;
}

} // namespace

TEST_P(KnownGroup, IsFoundStrictlyAndAsTheBestCandidateWhereverTheMoleculeLies)
{
    const KnownMolecule& known = GetParam();
    for (quint32 seed : { 1u, 2u, 3u }) {
        CMolecule molecule;
        PlaceAnywhere(molecule, known.build(), seed);
        const std::vector<double> before = Coordinates(molecule);
        CPointGroupData data;
        data.DetectGroup(&molecule);
        EXPECT_EQ(data.GroupNumber(), known.group)
            << known.name << " seed " << seed << ": " << data.CurrentGroup()->Name().toStdString();
        EXPECT_EQ(data.CurrentGroup()->Number(), known.group);
        data.DetectCandidates(&molecule);
        EXPECT_EQ(data.DetectedGroupNumber(), known.group) << known.name << " seed " << seed;
        EXPECT_TRUE(data.CandidateGroups().isEmpty());
        EXPECT_TRUE(data.HasGroup(known.group, &molecule, 0.0001));
        EXPECT_TRUE(data.HasGroup(1, &molecule, 0.0001));
        // Detection works on a copy.
        EXPECT_EQ(Coordinates(molecule), before);
    }
}

INSTANTIATE_TEST_SUITE_P(PointGroupData, KnownGroup, testing::ValuesIn(KnownMolecules),
    [](const testing::TestParamInfo<KnownMolecule>& info) { return std::string(info.param.name); });

// Cubes of n x n x n atoms: the shells of most sizes hold no atom on a
// four-fold axis, so the search meets diagonal two-fold axes and mirrors
// before the four-fold axes perpendicular to the main one.
class CubicBlockGroup : public testing::TestWithParam<int>
{
};

TEST_P(CubicBlockGroup, IsOctahedralAsBuiltAndTurnedAnywhere)
{
    const int n = GetParam();
    CMolecule molecule;
    Place(molecule, CubicBlock(n));
    CPointGroupData data;
    data.DetectGroup(&molecule);
    EXPECT_EQ(data.GroupNumber(), 77) << n << ": " << data.CurrentGroup()->Name().toStdString();
    for (quint32 seed : { 1u, 2u }) {
        PlaceAnywhere(molecule, CubicBlock(n), seed);
        data.DetectGroup(&molecule);
        EXPECT_EQ(data.GroupNumber(), 77) << n << " seed " << seed;
        data.DetectCandidates(&molecule);
        EXPECT_EQ(data.DetectedGroupNumber(), 77) << n << " seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(PointGroupData, CubicBlockGroup, testing::Range(3, 11));

TEST(PointGroupData, StandardOrientationsAreTheTwentyFourTurnsOfTheCube)
{
    ASSERT_EQ(CPointGroupData::OrientationCount(), 24);
    CPosMatrix identity;
    identity.SetIdentity();
    EXPECT_TRUE(CPointGroupData::StandardOrientation(0).Equals(identity, 1e-15));
    for (int i = 0; i < 24; ++i) {
        const CPosMatrix m = CPointGroupData::StandardOrientation(i);
        EXPECT_TRUE(CPosMatrix::Product(m, CPointGroupData::InverseOrientation(i)).Equals(identity, 1e-12))
            << i;
        // Each maps the axes onto axes, keeping handedness.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(std::fabs(m.At(r, c)) * (1 - std::fabs(m.At(r, c))), 0, 1e-12);
        double det = m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1))
            - m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0))
            + m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
        EXPECT_NEAR(det, 1, 1e-12);
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(m.Equals(CPointGroupData::StandardOrientation(j), 1e-6)) << i << " repeats " << j;
    }
    // Points are turned only by the orientations other than the identity.
    double points[6] = { 1, 2, 3, 4, 5, 6 };
    CPointGroupData::RotateByOrientation(24, 2, points);
    CPointGroupData::RotateByOrientation(0, 2, points);
    EXPECT_EQ(points[0], 1);
    CPointGroupData::RotateByOrientation(5, 2, points);
    CPointGroupData::RotatePoints(CPointGroupData::InverseOrientation(5), 2, points);
    EXPECT_NEAR(points[5], 6, 1e-12);
}

TEST(PointGroupData, WithoutAtomsTheGroupIsC1)
{
    CPointGroupData data;
    data.SetGroup(7);
    CMolecule empty;
    const CMolecule* molecules[] = { nullptr, &empty };
    for (const CMolecule* molecule : molecules) {
        data.DetectGroup(molecule);
        EXPECT_EQ(data.GroupNumber(), 1);
        EXPECT_EQ(data.OrientationIndex(), 0);
        data.DetectCandidates(molecule);
        EXPECT_EQ(data.DetectedGroupNumber(), 1);
        EXPECT_TRUE(data.CandidateGroups().isEmpty());
        EXPECT_TRUE(data.HasGroup(1, molecule, 0.01));
        EXPECT_FALSE(data.HasGroup(2, molecule, 0.01));
        EXPECT_FALSE(data.HasGroup(0, molecule, 0.01));
        EXPECT_EQ(CPointGroupData::FindAxisOrder(molecule, 0.01, 2), 1);
        EXPECT_FALSE(CPointGroupData::HasMirrorPlane(molecule, 0.01));
    }
}

TEST(PointGroupData, OneAtomLiesOnEverySymmetryElement)
{
    CMolecule molecule;
    Place(molecule, { { 18, 1.0, 2.0, -3.0 } });
    CPointGroupData data;
    data.DetectGroup(&molecule);
    data.DetectCandidates(&molecule);
    EXPECT_EQ(data.GroupNumber(), 81);
    EXPECT_EQ(data.DetectedGroupNumber(), 81);
    EXPECT_TRUE(data.CandidateGroups().isEmpty());
}

// Water with one hydrogen moved 0.03 along its own plane keeps only that
// plane; at a tolerance of 0.1 it is still C2v.
namespace {

// Carbon and oxygen pairs on perpendicular axes, spaced so that two of the
// principal moments lie 0.0014 apart: D2h exactly, no higher group near.
Sites NearlySquareRhombus()
{
    return { { 6, 1.5, 0, 0 }, { 6, -1.5, 0, 0 }, { 8, 0, 1.3, 0 }, { 8, 0, -1.3, 0 } };
}

struct BlurredMolecule
{
    const char* name;
    Sites (*build)();
    double noise; // each atom moved by up to this, in A
    int group;
};

const BlurredMolecule BlurredMolecules[] = {
    { "benzene", Benzene, 0.002, 67 },
    { "sulfur_hexafluoride", Octahedral, 0.001, 77 },
    { "methane", Methane, 0.002, 65 },
    { "exact_rhombus_with_close_moments", NearlySquareRhombus, 0, 21 },
};

class BlurredGroup : public testing::TestWithParam<BlurredMolecule>
{
};

} // namespace

// At the default tolerance of 0.01 a molecule whose atoms lie within a few
// thousandths of an A of a group is found in that group wherever it lies,
// and Symmetrize then makes it exactly so.
TEST_P(BlurredGroup, IsFoundAtTheDefaultToleranceWhereverItLies)
{
    const BlurredMolecule& blurred = GetParam();
    QRandomGenerator noise(4242);
    for (quint32 seed = 1; seed <= 30; ++seed) {
        CMolecule molecule;
        PlaceAnywhere(molecule, blurred.build(), seed);
        CAtomList& atoms = *molecule.GetAtomList();
        for (int i = 0; i < atoms.Count(); ++i) {
            // A shift of up to the noise in any direction: a point drawn in
            // the unit ball.
            double d[3], length2 = 2;
            while (length2 > 1) {
                for (double& x : d)
                    x = 2 * noise.generateDouble() - 1;
                length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            }
            const double* p = atoms.AtomAt(i)->Position();
            const double moved[3]
                = { p[0] + blurred.noise * d[0], p[1] + blurred.noise * d[1], p[2] + blurred.noise * d[2] };
            atoms.AtomAt(i)->SetPosition(moved);
        }
        CPointGroupData& data = *molecule.GetPointGroupData();
        ASSERT_EQ(data.Tolerance(), 0.01);
        data.DetectCandidates(&molecule);
        ASSERT_EQ(data.DetectedGroupNumber(), blurred.group) << blurred.name << " placement " << seed;
        if (seed % 10 == 0) {
            molecule.SymmetrizePointGroup();
            data.DetectGroup(&molecule);
            EXPECT_EQ(data.GroupNumber(), blurred.group) << blurred.name << " placement " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PointGroupData, BlurredGroup, testing::ValuesIn(BlurredMolecules),
    [](const testing::TestParamInfo<BlurredMolecule>& info) { return std::string(info.param.name); });

TEST(PointGroupData, NearlySymmetricWaterOffersC2vAsCandidate)
{
    Sites sites = Water();
    sites[1].y += 0.03;
    CMolecule molecule;
    PlaceAnywhere(molecule, sites, 7);
    CPointGroupData data;
    data.DetectGroup(&molecule);
    EXPECT_EQ(data.GroupNumber(), 2);
    data.SetTolerance(0.1);
    data.DetectCandidates(&molecule);
    EXPECT_EQ(data.DetectedGroupNumber(), 7);
    ASSERT_FALSE(data.CandidateGroups().isEmpty());
    EXPECT_EQ(data.CandidateGroups().first(), 7);
    EXPECT_EQ(data.CandidateGroupNames().first(), QString("C2v"));
    EXPECT_EQ(data.CandidateGroups(), QList<int>({ 7, 4 }));
    EXPECT_TRUE(data.HasGroup(7, &molecule, 0.1));
    EXPECT_FALSE(data.HasGroup(7, &molecule, 0.0001));

    data.SetCandidateIndex(5);
    EXPECT_EQ(data.CandidateIndex(), 0);
    data.SetCandidateIndex(1);
    EXPECT_EQ(data.CandidateIndex(), 1);
    const int orientation = data.DetectedOrientation();
    data.ChooseCandidate(0);
    EXPECT_EQ(data.GroupNumber(), 7);
    EXPECT_EQ(data.OrientationIndex(), orientation);
    EXPECT_EQ(data.SubgroupNumber(), 1);
    EXPECT_EQ(data.DetectedGroupNumber(), 0);
    EXPECT_EQ(data.CandidateIndex(), 0);
    EXPECT_TRUE(data.CandidateGroups().isEmpty());
    // With nothing to choose from nothing changes.
    data.ChooseCandidate(0);
    EXPECT_EQ(data.GroupNumber(), 7);
}

TEST(PointGroupData, SetGroupKeepsOrResetsTheConstraintSubgroup)
{
    CPointGroupData data;
    data.SetGroup(21);
    EXPECT_EQ(data.SubgroupIndex(), data.GroupRecord()->SubgroupCount() - 1);
    EXPECT_EQ(data.SubgroupNumber(), 1);
    EXPECT_FALSE(data.SelectSubgroup(-1));
    EXPECT_FALSE(data.SelectSubgroup(data.GroupRecord()->SubgroupCount()));
    ASSERT_TRUE(data.SelectSubgroup(4)); // C2v {0, 3, 4, 7}
    EXPECT_EQ(data.SubgroupNumber(), 7);
    EXPECT_EQ(data.CurrentGroup()->ActiveOperationCount(), 4);
    data.SetGroup(21);
    EXPECT_EQ(data.SubgroupIndex(), 4);
    data.SetGroup(22);
    EXPECT_EQ(data.GroupNumber(), 22);
    EXPECT_EQ(data.SubgroupNumber(), 1);
    EXPECT_EQ(data.CurrentGroup()->Number(), 22);
    data.SetGroup(82);
    EXPECT_EQ(data.GroupNumber(), 22);
}

TEST(PointGroupData, AssignmentCopiesTheCurrentGroupRecord)
{
    CPointGroupData source;
    source.SetGroup(21);
    source.SelectSubgroup(1);
    source.SetTolerance(0.2);
    CPointGroupData copy;
    copy = source;
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.SubgroupNumber(), 8);
    copy.SelectSubgroup(2);
    EXPECT_EQ(source.SubgroupNumber(), 8);
    EXPECT_EQ(source.CurrentGroup()->SubgroupIndex(), 1);
}

// Water in the yz plane with its two-fold axis along z.
TEST(PointGroupData, AxisAndMirrorTestsLookAtTheMoleculeAsItStands)
{
    CMolecule molecule;
    Place(molecule, Water());
    EXPECT_EQ(CPointGroupData::FindAxisOrder(&molecule, 0.001, 1), 2);
    EXPECT_EQ(CPointGroupData::FindAxisOrder(&molecule, 0.001, -2), 2);
    EXPECT_EQ(CPointGroupData::FindAxisOrder(&molecule, 0.001, 3), 1);
    EXPECT_EQ(CPointGroupData::FindAxisOrder(&molecule, 0.001, -3), 1);
    for (int k : { 0, -1, 7, -7 })
        EXPECT_EQ(CPointGroupData::FindAxisOrder(&molecule, 0.001, k), 1) << k;
    EXPECT_TRUE(CPointGroupData::HasMirrorPlane(&molecule, 0.001));

    // Benzene with an atom on x: a six-fold axis along z, a mirror plane yz.
    Place(molecule, Benzene());
    EXPECT_EQ(CPointGroupData::FindAxisOrder(&molecule, 0.001, 1), 6);
    EXPECT_EQ(CPointGroupData::FindAxisOrder(&molecule, 0.001, -3), 3);
    EXPECT_EQ(CPointGroupData::FindAxisOrder(&molecule, 0.001, -4), 1);
    EXPECT_TRUE(CPointGroupData::HasMirrorPlane(&molecule, 0.001));

    // Turned by 10 degrees the plane x = 0 is no mirror any more.
    const double z[3] = { 0, 0, 1 }, none[3] = { 0, 0, 0 };
    Place(molecule, Benzene(), RotationMatrix(z, 10), none);
    EXPECT_FALSE(CPointGroupData::HasMirrorPlane(&molecule, 0.001));
    EXPECT_EQ(CPointGroupData::FindAxisOrder(&molecule, 0.001, 1), 6);
}

// Images must land on distinct atoms of the same element.
TEST(PointGroupData, TestGroupMatchesImagesToDistinctAtomsOfTheirElement)
{
    // Two atoms on the x axis, symmetric under the two-fold axis along z.
    const double coordinates[6] = { 1, 0, 0, -1, 0, 0 };
    const int sameElement[2] = { 6, 6 };
    const int counts[2] = { 2, 2 };
    const int otherElements[2] = { 6, 7 };
    const int ones[2] = { 1, 1 };
    double images[3 * CPointGroup::MaxOperationCount];
    bool matched[2];
    EXPECT_TRUE(CPointGroupData::TestGroup(4, 2, sameElement, counts, coordinates, images, matched, 1e-4));
    EXPECT_FALSE(CPointGroupData::TestGroup(4, 2, otherElements, ones, coordinates, images, matched, 1e-4));
    EXPECT_FALSE(CPointGroupData::TestGroup(5, 2, sameElement, counts, coordinates, images, matched, 1e-4));
    EXPECT_FALSE(CPointGroupData::TestGroup(0, 2, sameElement, counts, coordinates, images, matched, 1e-4));
    EXPECT_FALSE(CPointGroupData::TestGroup(4, 0, sameElement, counts, coordinates, images, matched, 1e-4));
    EXPECT_FALSE(CPointGroupData::TestGroup(4, 2, nullptr, counts, coordinates, images, matched, 1e-4));
    // An image counts when it lies within the tolerance of an atom.
    const double close[6] = { 1, 0, 0, -1.00005, 0, 0 };
    EXPECT_TRUE(CPointGroupData::TestGroup(4, 2, sameElement, counts, close, images, matched, 1e-4));
    EXPECT_FALSE(CPointGroupData::TestGroup(4, 2, sameElement, counts, close, images, matched, 1e-5));
}

// A dummy atom off every symmetry element spoils the group unless the
// molecule ignores dummy atoms.
TEST(PointGroupData, IgnoredDummyAtomsTakeNoPartInTheTests)
{
    Sites sites = Water();
    sites.push_back({ 110, 0.4, 0.9, 1.3 });
    CMolecule molecule;
    PlaceAnywhere(molecule, sites, 11);
    CPointGroupData data;
    data.DetectGroup(&molecule);
    EXPECT_EQ(data.GroupNumber(), 1);
    molecule.SetIgnoreDummiesForPointGroup(true);
    data.DetectGroup(&molecule);
    EXPECT_EQ(data.GroupNumber(), 7);
    data.DetectCandidates(&molecule);
    EXPECT_EQ(data.DetectedGroupNumber(), 7);
    // Only dummy atoms: nothing is counted.
    Place(molecule, { { 110, 1, 0, 0 }, { 110, 0, 2, 0 } });
    data.DetectCandidates(&molecule);
    EXPECT_EQ(data.DetectedGroupNumber(), 1);
    EXPECT_EQ(data.DetectedOrientation(), 0);
}
