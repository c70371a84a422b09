// Corners of the reduced-lattice plane, line or point where the Miller
// indices cut the displayed block.

#include "../cellsupport.h"
#include "rbuilder/periodic/pbcdata.h"

#include <gtest/gtest.h>
#include <vector>

using cellsupport::CellShape;
using cellsupport::PlaceCell;
using cellsupport::Vec;

namespace {

// A skewed cell off the origin, so that mixing up O, vectors or vertices shows.
const CellShape ReducedSkewed{"skewed", 3, {1, 2, 3}, {3, 0.5, 0}, {0.5, 4, 0.2}, {0.3, -0.4, 5}};

// One block and one set of Miller values with the corners they must give. An intercept in lattice
// units is multiple / index: index 2 with multiple 1 cuts a at 0.5, and index 1 with multiple 2
// cuts c at 2.
struct ReducedCase
{
    const char* name;
    int dim;
    // A zero index leaves the plane parallel to that axis, so its corners run along the block's
    // extent there instead of meeting an intercept.
    int hkl[3];
    int multiples[3];
    // Plus and minus counts include an undisplayed outer layer. The displayed block spans 1 -
    // minus to plus - 1, so 2 and 1 leave just the home cell, 0 to 1.
    int plus[3];
    int minus[3];
    // Corners in units of the lattice vectors from O, and the corner count
    // of their polygon.
    std::vector<Vec> corners;
    // 1 for a point, 2 for a line, 3 or 4 for a plane, and 0 where nothing is cut.
    int cornerCount;
};

// GoogleTest picks this up to name the case in its messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const ReducedCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReducedCellCorners : public ::testing::TestWithParam<ReducedCase>
{};

TEST_P(ReducedCellCorners, CornersFollowIndicesMultiplesAndBlock)
{
    const ReducedCase& c = GetParam();
    CellShape shape = ReducedSkewed;
    // Lowering the dimension before placing the cell turns the same skewed shape into a line or
    // plane.
    shape.dim = c.dim;
    CPBCData cell;
    PlaceCell(cell, shape);
    for (int i = 0; i < 3; ++i) {
        cell.SetReplicationCount(i, c.plus[i]);
        cell.SetReplicationCount(i + 3, c.minus[i]);
        cell.SetMillerMultiple(i, c.multiples[i]);
        cell.SetMillerIndex(i, c.hkl[i]);
    }
    // A larger block may give further polygons after the listed one, so the total is a lower
    // bound. It is fatal because the loop below reads that many points.
    ASSERT_GE(cell.MillerPointCount(), int(c.corners.size()));
    // The bound above holds for any count when no corners are listed, so zero has to be demanded
    // separately.
    if (c.corners.empty()) {
        EXPECT_EQ(cell.MillerPointCount(), 0);
    }
    for (size_t n = 0; n < c.corners.size(); ++n) {
        const Vec expected = shape.PointAt(c.corners[n]);
        const double* p = cell.MillerPoint(int(n));
        ASSERT_NE(p, nullptr);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], expected[k], 1e-12) << "corner " << n << " component " << k;
        EXPECT_EQ(cell.MillerCornerCount(int(n)), c.cornerCount) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReducedCellCorners,
    ::testing::Values(
        ReducedCase{"point at half of a", 1, {2, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1}, {{0.5, 0, 0}}, 1},
        ReducedCase{"line 11", 2, {1, 1, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1}, {{1, 0, 0}, {0, 1, 0}}, 2},
        ReducedCase{"line 10", 2, {1, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1}, {{1, 0, 0}, {1, 1, 0}}, 2},
        ReducedCase{"line 10, one more cell below b", 2, {1, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 2, 1},
                    {{1, -1, 0}, {1, 1, 0}}, 2},
        ReducedCase{"line 12", 2, {1, 2, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1}, {{1, 0, 0}, {0, 0.5, 0}}, 2},
        // The step search walks a's intercept one step along the line.
        ReducedCase{"line 11 in a larger block", 2, {1, 1, 0}, {1, 1, 1}, {3, 2, 2}, {1, 2, 1},
                    {{2, -1, 0}, {0, 1, 0}}, 2},
        ReducedCase{"plane 100", 3, {1, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1},
                    {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, 4},
        ReducedCase{"plane 010", 3, {0, 1, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1},
                    {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, 4},
        ReducedCase{"plane 110", 3, {1, 1, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1},
                    {{1, 0, 0}, {1, 0, 1}, {0, 1, 1}, {0, 1, 0}}, 4},
        ReducedCase{"plane 111", 3, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1},
                    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 3},
        ReducedCase{"plane 111, multiple 2 on c", 3, {1, 1, 1}, {1, 1, 2}, {2, 2, 2}, {1, 1, 1},
                    {{1, 0, 0}, {0, 1, 0}, {0, 0, 2}}, 3},
        ReducedCase{"no indices", 3, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1}, {}, 0},
        ReducedCase{"a negative index", 3, {-1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1}, {}, 0}));

// Computing the home cell's corners must not overwrite the point list or the counts of the larger
// block, so both are compared after the call.
TEST(ReducedCell, HomeCellCornersLeaveTheDisplayedBlockInPlace)
{
    CPBCData cell;
    PlaceCell(cell, ReducedSkewed);
    for (int i = 0; i < 3; ++i) {
        cell.SetReplicationCount(i, 3);
        cell.SetReplicationCount(i + 3, 2);
        cell.SetMillerIndex(i, 1);
    }
    const int blockCorners = cell.MillerPointCount();
    EXPECT_GT(blockCorners, 3) << "the plane cuts further displayed cells";

    std::vector<double> corners;
    cell.ReducedCellCorners(corners);
    // Three corners of three components; fatal, because the loop below indexes up to element 8.
    ASSERT_EQ(corners.size(), 9u) << "only the home cell's triangle";
    const Vec expected[3] = {ReducedSkewed.PointAt({1, 0, 0}), ReducedSkewed.PointAt({0, 1, 0}), ReducedSkewed.PointAt({0, 0, 1})};
    for (int n = 0; n < 3; ++n)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(corners[size_t(3 * n + k)], expected[n][k], 1e-12);
    EXPECT_EQ(cell.MillerPointCount(), blockCorners);
    EXPECT_EQ(cell.RepCount(0), 3);
}

} // namespace
