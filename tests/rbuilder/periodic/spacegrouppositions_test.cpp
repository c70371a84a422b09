// A group's operations applied to fractional points: images with duplicates
// removed, inverse images, symmetrisation, and the operations as texts.

#include "rbuilder/periodic/spacegroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The tests share the global tables and none of them calls InitPBCTables(), so they rely on
// FindSpaceGroup() to supply loaded groups. The tables are freed after the last test of a suite,
// which also discards changes made to a shared entry.
class SpaceGroupPositionsTest : public ::testing::Test
{
protected:
    static void TearDownTestSuite() { FreePBCTables(); }

    // Dereferences without a check, so the ID must be an existing plane group.
    static const CSpaceGroup& PlaneGroup(int id) { return *FindSpaceGroup(id, 2); }
    // Searches all 530 settings for an exact match of the extended symbol and returns the first,
    // or null when there is none.
    static const CSpaceGroup* Setting(const char* extendedSymbol)
    {
        for (int id = 1; id <= 530; ++id)
            if (FindSpaceGroup(id, 3)->m_extendedSymbol == QLatin1String(extendedSymbol))
                return FindSpaceGroup(id, 3);
        return nullptr;
    }
};

// Measures how far the difference is from the nearest whole number, so points on opposite cell
// edges agree: for 0.9999999999 and 0 the difference rounds to 1 and about 1e-10 remains.
bool PositionsSameModuloOne(double a, double b, double tolerance)
{
    const double d = std::abs(a - b);
    return std::abs(d - std::round(d)) < tolerance;
}

TEST_F(SpaceGroupPositionsTest, AMirrorPointHasOneImageAndAGeneralPointTwo)
{
    const CSpaceGroup& pm = PlaneGroup(3);   // p 1 m 1
    std::vector<CSpaceGroup::Point> images;
    std::vector<int> operations;
    // The mirror turns x into -x, so x = 0 is its own image and the second operation adds nothing.
    const double onMirror[3] = {0, 0.3, 0};
    EXPECT_EQ(pm.EquivalentPositions(onMirror, &images, true, &operations, 1e-4, 0), 1);
    EXPECT_EQ(images.size(), 1u);

    const double general[3] = {0.2, 0.3, 0};
    ASSERT_EQ(pm.EquivalentPositions(general, &images, true, &operations, 1e-4, 0), 2);
    EXPECT_EQ(operations, (std::vector<int>{0, 1}));
    // The image of x = 0.2 is -0.2, which is brought into the cell as 0.8. The operation list
    // names the operation behind each image, in the same order.
    EXPECT_NEAR(images[1][0], 0.8, 1e-12);
    EXPECT_NEAR(images[1][1], 0.3, 1e-12);

    // The last argument caps the number of images, with 0 for no limit. Going over it returns 0,
    // not a shortened list, and missing pointers or a group of dimension 0 give 0 too.
    EXPECT_EQ(pm.EquivalentPositions(general, &images, true, nullptr, 1e-4, 1), 0) << "more images than allowed";
    EXPECT_EQ(pm.EquivalentPositions(nullptr, &images, true, nullptr, 1e-4, 0), 0);
    EXPECT_EQ(pm.EquivalentPositions(general, nullptr, true, nullptr, 1e-4, 0), 0);
    EXPECT_EQ(FindSpaceGroup(1, 0)->EquivalentPositions(general, &images, true, nullptr, 1e-4, 0), 0);
}

// 0.99998 and its mirror image 0.00002 lie one whole cell apart within the
// tolerance; the first image is the point itself, brought into the cell.
TEST_F(SpaceGroupPositionsTest, ImagesAcrossTheCellEdgeAreOne)
{
    const CSpaceGroup& pm = PlaneGroup(3);
    std::vector<CSpaceGroup::Point> images;
    const double nearEdge[3] = {0.99998, 1.25, 0};
    ASSERT_EQ(pm.EquivalentPositions(nearEdge, &images, true, nullptr, 1e-4, 0), 1);
    EXPECT_NEAR(images[0][1], 0.25, 1e-12);
    // Without wrapping, y keeps its 1.25, yet duplicates are still compared modulo whole cells:
    // 0.99998 and its image differ from a whole cell by 4e-5, below the tolerance of 1e-4.
    EXPECT_EQ(pm.EquivalentPositions(nearEdge, &images, false, nullptr, 1e-4, 0), 1);
    EXPECT_EQ(images[0][1], 1.25);
}

// Independent counts: a general point of F m -3 m has 192 images, the
// origin 4 (the face centres), a point of the 32f position x,x,x 32.
TEST_F(SpaceGroupPositionsTest, OrbitSizesInACubicGroup)
{
    const CSpaceGroup* fm3m = Setting("F m -3 m");
    ASSERT_NE(fm3m, nullptr);
    std::vector<CSpaceGroup::Point> images;
    // Three unrelated coordinates keep the point off every symmetry element. On the diagonal six
    // operations fix the point, giving 192 / 6 = 32 images, and at the origin 48 do, giving 4.
    const double general[3] = {0.11, 0.23, 0.37};
    const double origin[3] = {0, 0, 0};
    const double diagonal[3] = {0.1, 0.1, 0.1};
    EXPECT_EQ(fm3m->EquivalentPositions(general, &images, true, nullptr, 1e-4, 0), 192);
    EXPECT_EQ(fm3m->EquivalentPositions(origin, &images, true, nullptr, 1e-4, 0), 4);
    EXPECT_EQ(fm3m->EquivalentPositions(diagonal, &images, true, nullptr, 1e-4, 0), 32);
}

TEST_F(SpaceGroupPositionsTest, ApplyingTheInverseImageGivesThePointBack)
{
    // The fixed seed makes a failure repeatable, and the range reaches beyond the cell on both
    // sides.
    std::mt19937 generator(21u);
    std::uniform_real_distribution<double> coordinate(-1.5, 2.5);
    for (int id = 1; id <= 530; ++id) {
        const CSpaceGroup* group = FindSpaceGroup(id, 3);
        ASSERT_NE(group, nullptr);
        for (int op = 0; op < group->m_operationCount; ++op) {
            const double p[3] = {coordinate(generator), coordinate(generator), coordinate(generator)};
            double source[3] = {0, 0, 0};
            ASSERT_TRUE(group->InverseImage(op, p, source)) << id << " " << op;
            double back[3] = {0, 0, 0};
            ASSERT_TRUE(group->ApplyOperation(op, source, back));
            for (int k = 0; k < 3; ++k) {
                // ApplyOperation() brings its result into the cell while p may lie outside it, so
                // the two can only agree modulo whole cells.
                EXPECT_TRUE(PositionsSameModuloOne(back[k], p[k], 1e-9)) << id << " " << op;
                EXPECT_GE(back[k], 0);
                EXPECT_LT(back[k], 1);
                // Operation 0 hands the point back without wrapping it, so the range holds for the
                // later operations only.
                if (op > 0) {
                    EXPECT_GE(source[k], 0);
                    EXPECT_LT(source[k], 1);
                }
            }
        }
    }
}

TEST_F(SpaceGroupPositionsTest, InverseImageEdges)
{
    const CSpaceGroup& p2 = PlaneGroup(2);
    const double outside[3] = {1.5, -0.25, 7};
    double out[3] = {9, 9, 9};
    ASSERT_TRUE(p2.InverseImage(0, outside, out));
    EXPECT_EQ(out[0], 1.5) << "operation 0 leaves the point as it is";
    EXPECT_EQ(out[1], -0.25);
    ASSERT_TRUE(p2.InverseImage(1, outside, out));
    // Operation 1 is -x,-y: 1.5 becomes -1.5 and is wrapped to 0.5, and -0.25 becomes 0.25.
    EXPECT_DOUBLE_EQ(out[0], 0.5);
    EXPECT_DOUBLE_EQ(out[1], 0.25);
    // The group has two operations, so 2 is the first index past the end.
    EXPECT_FALSE(p2.InverseImage(2, outside, out));
    EXPECT_FALSE(p2.InverseImage(-1, outside, out));
    EXPECT_FALSE(p2.ApplyOperation(2, outside, out));

    // A group filled in by hand: operation 0 is the identity, and operation 1 has an all-zero
    // rotation that sends each point to 0.5,0.5,0.5. On failure the output must keep its old
    // values.
    CSpaceGroup flat;
    flat.m_dimension = 2;
    flat.m_operationCount = 2;
    for (int k = 0; k < 3; ++k) {
        flat.m_operations[k] = {CPosFactors(k == 0, k == 1, k == 2, 0), CPosFactors(0, 0, 0, 0.5)};
    }
    double kept[3] = {4, 5, 6};
    EXPECT_FALSE(flat.InverseImage(1, outside, kept)) << "a singular rotation has no inverse";
    EXPECT_EQ(kept[0], 4);
}

struct SymmetrizeCase
{
    const char* name;
    double x, y;
    double tolerance;
    double expectedX, expectedY;
};

// The base fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in Test a second time.
class SymmetrizePointTest : public SpaceGroupPositionsTest, public ::testing::WithParamInterface<SymmetrizeCase>
{
};

TEST_P(SymmetrizePointTest, InP2)
{
    const SymmetrizeCase& c = GetParam();
    double p[3] = {c.x, c.y, 0};
    PlaneGroup(2).SymmetrizePoint(p, c.tolerance);
    EXPECT_NEAR(p[0], c.expectedX, 1e-12);
    EXPECT_NEAR(p[1], c.expectedY, 1e-12);
    EXPECT_EQ(p[2], 0);
}

// The point is averaged with those images that lie within the tolerance. For x = 0.50001 the image
// is 0.49999, 2e-5 away, and the mean is 0.5. For 1.2,0.3 the image 0.8,0.7 is too far off, so
// only the wrapping to 0.2 remains.
INSTANTIATE_TEST_SUITE_P(Cases, SymmetrizePointTest, ::testing::Values(
    SymmetrizeCase{"NearTheCentreMovesOntoIt", 0.5 + 1e-5, 0.5, 1e-3, 0.5, 0.5},
    // The image of a point beside the origin is brought in on the far side.
    SymmetrizeCase{"BesideTheOriginStays", 1e-5, 0, 1e-3, 1e-5, 0},
    SymmetrizeCase{"GeneralPointIsOnlyWrapped", 1.2, 0.3, 1e-3, 0.2, 0.3},
    // Nothing counts without a positive tolerance: the point stays.
    SymmetrizeCase{"ZeroToleranceLeavesItUnchanged", 1.2, 0.3, 0, 1.2, 0.3},
    SymmetrizeCase{"NegativeToleranceLeavesItUnchanged", 0.5, 0.5, -1, 0.5, 0.5}),
    [](const ::testing::TestParamInfo<SymmetrizeCase>& info) { return std::string(info.param.name); });

// The tolerance decides which operations fix the site, not how far q may move. The mirror x to -x
// fixes 0,0.3, so q is averaged with its mirror image: 0.02 and -0.02 give 0, while y is free
// along the mirror and stays 0.31.
TEST_F(SpaceGroupPositionsTest, SymmetrizeAtSiteUsesTheSiteStabiliser)
{
    const CSpaceGroup& p2mm = PlaneGroup(6);
    const double site[3] = {0, 0.3, 0};
    double q[3] = {0.02, 0.31, 0};
    p2mm.SymmetrizeAtSite(site, q, 1e-3);
    EXPECT_NEAR(q[0], 0, 1e-12);
    EXPECT_NEAR(q[1], 0.31, 1e-12);

    double unchanged[3] = {0.02, 0.31, 0};
    p2mm.SymmetrizeAtSite(site, unchanged, 0);
    EXPECT_EQ(unchanged[0], 0.02);
    // The site has to lie in the cell: x = -3 equals 0 modulo whole cells but still leaves the
    // point unchanged.
    const double outside[3] = {-3, 0.3, 0};
    p2mm.SymmetrizeAtSite(outside, unchanged, 1e-3);
    EXPECT_EQ(unchanged[0], 0.02);
    EXPECT_EQ(unchanged[1], 0.31);
}

// Plane groups use the letters a and b, space groups also c, and the shift follows the letter.
// Dimension 0 gives an empty list.
TEST_F(SpaceGroupPositionsTest, OperationTextsInCellLetters)
{
    EXPECT_EQ(PlaneGroup(7).OperationTexts(),
              (QStringList{QStringLiteral("a,b"), QStringLiteral("-a,-b"), QStringLiteral("-a+1/2,b"),
                           QStringLiteral("a+1/2,-b")}));
    EXPECT_EQ(FindSpaceGroup(2, 3)->OperationTexts(), (QStringList{QStringLiteral("a,b,c"), QStringLiteral("-a,-b,-c")}));
    EXPECT_TRUE(FindSpaceGroup(1, 0)->OperationTexts().isEmpty());
}

TEST_F(SpaceGroupPositionsTest, SpecialPositionTextsNeedTheExpansion)
{
    CSpaceGroup* p1 = FindSpaceGroup(2, 3);   // P -1: eight inversion centres
    // The expansion alters the shared table entry, so this check fails if an earlier test of the
    // suite has already expanded the group.
    ASSERT_FALSE(p1->m_expanded);
    EXPECT_TRUE(p1->SpecialPositionTexts().isEmpty());
    p1->ExpandSpecialPositions();
    // Each coordinate of an inversion centre is 0 or 1/2, which gives 2 x 2 x 2 = 8 positions.
    EXPECT_EQ(p1->SpecialPositionTexts().size(), 8);
    EXPECT_EQ(p1->SpecialPositionTexts().size(), p1->m_specialPositionCount);
}

} // namespace
