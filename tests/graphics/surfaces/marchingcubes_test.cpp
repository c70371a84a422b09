// Marching cubes on single cells: the table rows, edge interpolation, winding
// and the dropping of degenerate triangles.
#include "graphics/surfaces/marchingcubes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The unit cube: corners 0-3 at x = 0 (the lower layer), 4-7 at x = 1; in
// each layer (y, z) = (0,0), (1,0), (1,1), (0,1).
GridCell UnitCell(const std::vector<double>& values, double level)
{
    const int yz[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    GridCell cell;
    for (int k = 0; k < 8; ++k) {
        cell.position[k][0] = k < 4 ? 0.0 : 1.0;
        cell.position[k][1] = yz[k % 4][0];
        cell.position[k][2] = yz[k % 4][1];
        cell.value[k] = values[std::size_t(k)];
    }
    cell.level = level;
    return cell;
}

std::vector<int> Row(int caseIndex)
{
    std::vector<int> edges;
    for (int i = 0; i < 16 && MarchingCubesTriangles[caseIndex][i] != -1; ++i)
        edges.push_back(MarchingCubesTriangles[caseIndex][i]);
    return edges;
}

struct TableRow
{
    int caseIndex;
    std::vector<int> edges;
};

class TriangleTableTest : public ::testing::TestWithParam<TableRow>
{
};

} // namespace

TEST_P(TriangleTableTest, RowHoldsTheKnownEdges)
{
    EXPECT_EQ(Row(GetParam().caseIndex), GetParam().edges);
}

INSTANTIATE_TEST_SUITE_P(KnownRows, TriangleTableTest,
                         ::testing::Values(TableRow { 0, {} }, TableRow { 1, { 0, 8, 3 } },
                                           TableRow { 2, { 0, 1, 9 } }, TableRow { 3, { 1, 8, 3, 9, 8, 1 } },
                                           TableRow { 254, { 0, 3, 8 } }, TableRow { 255, {} }));

TEST(MarchingCubesTest, EveryRowIsWholeTrianglesOfRealEdges)
{
    for (int c = 0; c < 256; ++c) {
        const std::vector<int> edges = Row(c);
        EXPECT_EQ(edges.size() % 3, 0u) << c;
        EXPECT_LE(edges.size(), 15u) << c;
        for (int e : edges)
            EXPECT_TRUE(e >= 0 && e < 12) << c;
    }
}

TEST(MarchingCubesTest, EdgesAreInterpolatedLinearlyAndEqualValuesGiveTheFirstCorner)
{
    GridCell cell = UnitCell({ 0, 0, 0, 0, 4, 0, 0, 0 }, 1.0);
    // Corner 0 (value 0) to corner 4 (value 4) along x: the level 1 is a quarter of the way.
    const CellPoint p = InterpolateEdge(cell, 0, 4);
    EXPECT_DOUBLE_EQ(p[0], 0.25);
    EXPECT_DOUBLE_EQ(p[1], 0.0);
    const CellPoint back = InterpolateEdge(cell, 4, 0);
    EXPECT_DOUBLE_EQ(back[0], 0.25);
    const CellPoint same = InterpolateEdge(cell, 0, 1);
    EXPECT_EQ(same[0], 0.0);
    EXPECT_EQ(same[1], 0.0);
}

// Case 1: only corner 0 reaches the level; its triangle cuts edges 0, 8 and 3
// at a quarter of their lengths. Winding -1 reverses the points.
TEST(MarchingCubesTest, WindingPicksTheOrderOfTheTrianglePoints)
{
    const GridCell cell = UnitCell({ 4, 0, 0, 0, 0, 0, 0, 0 }, 3.0);
    EXPECT_EQ(CellCaseIndex(cell), 1);
    CellTriangle forward[5];
    CellTriangle reversed[5];
    ASSERT_EQ(TriangulateCell(cell, forward, 1), 1);
    ASSERT_EQ(TriangulateCell(cell, reversed, -1), 1);
    const CellPoint edge0 = { 0, 0.25, 0 };
    const CellPoint edge8 = { 0.25, 0, 0 };
    const CellPoint edge3 = { 0, 0, 0.25 };
    EXPECT_EQ(forward[0][0], edge0);
    EXPECT_EQ(forward[0][1], edge8);
    EXPECT_EQ(forward[0][2], edge3);
    EXPECT_EQ(reversed[0][0], edge3);
    EXPECT_EQ(reversed[0][1], edge8);
    EXPECT_EQ(reversed[0][2], edge0);
}

// A corner exactly at the level counts as reached; when the other corners of
// its edges lie below, the three points coincide and the triangle goes.
TEST(MarchingCubesTest, ACornerAtTheLevelIsReachedAndItsPointTriangleIsDropped)
{
    const GridCell cell = UnitCell({ 2, 0, 0, 0, 0, 0, 0, 0 }, 2.0);
    EXPECT_EQ(CellCaseIndex(cell), 1);
    CellTriangle out[5];
    EXPECT_EQ(TriangulateCell(cell, out, 1), 0);
    const GridCell all = UnitCell({ 5, 5, 5, 5, 5, 5, 5, 5 }, 2.0);
    EXPECT_EQ(CellCaseIndex(all), 255);
    EXPECT_EQ(TriangulateCell(all, out, 1), 0);
}
