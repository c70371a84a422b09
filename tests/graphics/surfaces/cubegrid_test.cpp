// Contour plane grids: sizes, in-plane axes, definitions that give no grid,
// marching squares in one square, and contour lines built from a cube.
#include "../cubefield.h"

#include "graphics/surfaces/cubegrid.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

const double BohrToAngstrom = 0.529177249;

CGridPlaneDef UnitGrid(double a, double b, double c)
{
    CGridPlaneDef def;
    def.a = a;
    def.b = b;
    def.c = c;
    def.rowLast = 1;
    def.columnLast = 1;
    def.rowSpacing = 1.0;
    def.columnSpacing = 1.0;
    def.origin[0] = 1.0;
    def.origin[1] = 2.0;
    def.origin[2] = 3.0;
    return def;
}

// Point (r, c) of the grid less the origin.
std::array<double, 3> Offset(const CCubeGrid& grid, int r, int c)
{
    const int columns = int(grid.Definition().ColumnCount());
    const float* p = grid.Points() + 3 * (r * columns + c);
    const double* o = grid.Definition().origin;
    return { p[0] - o[0], p[1] - o[1], p[2] - o[2] };
}

double Dot(const std::array<double, 3>& x, const double* y)
{
    return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
}

} // namespace

TEST(CubeGridTest, RowAndColumnRangesGiveTheCountsOfPointsAndTriangles)
{
    CGridPlaneDef def = UnitGrid(0, 0, 1);
    def.rowFirst = 0;
    def.rowLast = 10;
    def.rowStep = 2;
    def.columnFirst = -5;
    def.columnLast = 5;
    def.columnStep = 1;
    EXPECT_EQ(def.RowCount(), 6);
    EXPECT_EQ(def.ColumnCount(), 11);
    CCubeGrid grid;
    grid.SetDefinition(def);
    grid.CreateGrid();
    ASSERT_EQ(grid.PointCount(), 66);
    ASSERT_EQ(grid.TriangleCount(), 100);
    // Point (r, c) lies at (row first + r step, column first + c step); the
    // first square's triangles are (A, P, D) and (A, B, P).
    EXPECT_NEAR(Offset(grid, 5, 0)[0], 10.0, 1e-6);
    EXPECT_NEAR(Offset(grid, 0, 0)[1], -5.0, 1e-6);
    const std::vector<int> first(grid.Triangles(), grid.Triangles() + 6);
    EXPECT_EQ(first, std::vector<int>({ 0, 12, 11, 0, 1, 12 }));
}

struct AxesCase
{
    double normal[3];
    double u[3];
    double v[3];
};

class CubeGridAxesTest : public ::testing::TestWithParam<AxesCase>
{
};

TEST_P(CubeGridAxesTest, RowsRunAlongUAndColumnsAlongV)
{
    const AxesCase& c = GetParam();
    CCubeGrid grid;
    grid.SetDefinition(UnitGrid(c.normal[0], c.normal[1], c.normal[2]));
    grid.CreateGrid();
    ASSERT_EQ(grid.PointCount(), 4);
    const auto u = Offset(grid, 1, 0);
    const auto v = Offset(grid, 0, 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(u[std::size_t(k)], c.u[k], 1e-6) << k;
        EXPECT_NEAR(v[std::size_t(k)], c.v[k], 1e-6) << k;
    }
    // Both in the plane and square to each other.
    EXPECT_NEAR(Dot(u, c.normal), 0.0, 1e-6);
    EXPECT_NEAR(Dot(v, c.normal), 0.0, 1e-6);
    EXPECT_NEAR(Dot(u, v.data()), 0.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Normals, CubeGridAxesTest,
                         ::testing::Values(AxesCase { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } },
                                           AxesCase { { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } },
                                           AxesCase { { 0, 0, 5 }, { 1, 0, 0 }, { 0, 1, 0 } },
                                           // |y| <= |x|: u = (z, 0, -x) normalised, v = n x u normalised.
                                           AxesCase { { 1, 1, 0 },
                                                      { 0, 0, -1 },
                                                      { -M_SQRT1_2, M_SQRT1_2, 0 } }));

struct InvalidCase
{
    const char* name;
    CGridPlaneDef def;
    const char* text; // what CreateGrid reports, "" for nothing
};

class CubeGridInvalidTest : public ::testing::TestWithParam<InvalidCase>
{
};

TEST_P(CubeGridInvalidTest, GivesNoGridAndTheBuildFails)
{
    CCubeGrid grid;
    grid.SetDefinition(GetParam().def);
    grid.CreateGrid();
    EXPECT_EQ(grid.PointCount(), 0);
    EXPECT_EQ(grid.TriangleCount(), 0);
    EXPECT_EQ(grid.ErrorText(), QString::fromLatin1(GetParam().text));
    // The builds go on to the map, which has no points.
    CubeField field;
    EXPECT_FALSE(grid.BuildFromCube(field.Write(), { 0.5 }, 0));
    EXPECT_EQ(grid.ErrorText(), QString::fromLatin1(GetParam().text) + QStringLiteral("No data to generate map\n"));
    EXPECT_EQ(grid.Done(), CCubeGrid::NotBuilt);
}

CGridPlaneDef With(void (*change)(CGridPlaneDef&))
{
    CGridPlaneDef def = UnitGrid(0, 0, 1);
    change(def);
    return def;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CubeGridInvalidTest,
    ::testing::Values(
        InvalidCase { "zeroStep", With([](CGridPlaneDef& d) { d.rowStep = 0; }), "" },
        InvalidCase { "rangeAgainstStep", With([](CGridPlaneDef& d) { d.columnLast = -3; }), "" },
        InvalidCase { "zeroSpacing", With([](CGridPlaneDef& d) { d.columnSpacing = 0; }), "" },
        InvalidCase { "tinyNormal", With([](CGridPlaneDef& d) { d.c = 1e-12; }), "" },
        // The dialog lets the resolution be any positive number: counts
        // beyond what the point indices hold fail instead of wrapping.
        InvalidCase { "pointsBeyondIndices",
                      With([](CGridPlaneDef& d) { d.rowLast = d.columnLast = 100000; }), "Creating Grid\n" },
        InvalidCase { "rangeBeyond32Bits",
                      With([](CGridPlaneDef& d) {
                          d.rowFirst = INT_MIN;
                          d.rowLast = INT_MAX;
                      }),
                      "Creating Grid\n" }),
    [](const ::testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.name); });

// ---- One square

struct SquareCase
{
    const char* name;
    double values[4];
    std::vector<std::pair<int, int>> segments; // edge to edge
};

class ContourCellTest : public ::testing::TestWithParam<SquareCase>
{
};

// Corners 0 (0, 0), 1 (1, 0), 2 (1, 1), 3 (0, 1) in the (row, column) frame.
GridCell UnitSquare(const double values[4], double level)
{
    GridCell cell;
    const double corners[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    for (int k = 0; k < 4; ++k) {
        cell.position[k][0] = corners[k][0];
        cell.position[k][1] = corners[k][1];
        cell.value[k] = values[k];
    }
    cell.level = level;
    return cell;
}

// Where the level crosses the edge, by linear interpolation of its corners.
std::array<double, 2> Crossing(const GridCell& cell, int edge)
{
    const int a = edge;
    const int b = (edge + 1) % 4;
    const double t = (cell.level - cell.value[a]) / (cell.value[b] - cell.value[a]);
    return { cell.position[a][0] + t * (cell.position[b][0] - cell.position[a][0]),
             cell.position[a][1] + t * (cell.position[b][1] - cell.position[a][1]) };
}

TEST_P(ContourCellTest, GivesTheSegmentsOfTheCaseWithTheHighCornersOnTheLeft)
{
    const SquareCase& c = GetParam();
    const GridCell cell = UnitSquare(c.values, 0.0);
    CellSegment out[2];
    const int count = ContourCell(cell, out);
    ASSERT_EQ(count, int(c.segments.size()));
    for (int s = 0; s < count; ++s) {
        const auto from = Crossing(cell, c.segments[std::size_t(s)].first);
        const auto to = Crossing(cell, c.segments[std::size_t(s)].second);
        EXPECT_NEAR(out[s][0][0], from[0], 1e-12) << s;
        EXPECT_NEAR(out[s][0][1], from[1], 1e-12) << s;
        EXPECT_NEAR(out[s][1][0], to[0], 1e-12) << s;
        EXPECT_NEAR(out[s][1][1], to[1], 1e-12) << s;
        // The corners of the two crossed edges: those at or above the level
        // on the left of the segment, the others on its right.
        const double d[2] = { to[0] - from[0], to[1] - from[1] };
        for (int edge : { c.segments[std::size_t(s)].first, c.segments[std::size_t(s)].second })
            for (int corner : { edge, (edge + 1) % 4 }) {
                const double side = d[0] * (cell.position[corner][1] - from[1])
                    - d[1] * (cell.position[corner][0] - from[0]);
                EXPECT_EQ(side > 0, cell.value[corner] >= cell.level) << "corner " << corner;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContourCellTest,
    ::testing::Values(SquareCase { "none", { 1, 2, 3, 4 }, {} },
                      SquareCase { "case1", { 1, -1, -1, -1 }, { { 0, 3 } } },
                      SquareCase { "case3", { 1, 2, -1, -1 }, { { 1, 3 } } },
                      SquareCase { "case7", { 1, 2, 3, -1 }, { { 2, 3 } } },
                      SquareCase { "case9", { 1, -1, -1, 2 }, { { 0, 2 } } },
                      SquareCase { "case14", { -1, 1, 2, 3 }, { { 3, 0 } } },
                      // Saddle (1 - 1) / 4 = 0: at the level, which counts as above.
                      SquareCase { "case5SaddleAtLevel", { 1, -1, 1, -1 }, { { 0, 1 }, { 2, 3 } } },
                      // Saddle (1 - 9) / 8 = -1: below.
                      SquareCase { "case5SaddleBelow", { 1, -3, 1, -3 }, { { 0, 3 }, { 2, 1 } } },
                      // Saddle (3 - 4) / (-4 - 4) = 0.125: above.
                      SquareCase { "case10SaddleAbove", { -1, 2, -3, 2 }, { { 1, 2 }, { 3, 0 } } },
                      // Saddle (9 - 1) / (-6 - 2) = -1: below.
                      SquareCase { "case10SaddleBelow", { -3, 1, -3, 1 }, { { 3, 2 }, { 1, 0 } } }),
    [](const ::testing::TestParamInfo<SquareCase>& info) { return std::string(info.param.name); });

// ---- Contours from a cube

namespace {

// A cube of 11 planes per axis whose values grow by one per plane of the
// first axis, zero at plane zero (a fraction); its planes lie along x.
struct GridRampCube
{
    explicit GridRampCube(double zero)
    {
        field.counts[0] = field.counts[1] = field.counts[2] = 11;
        field.step = 0.2;
        field.value = [zero](int i, int, int, int) { return double(i) - zero; };
        path = field.Write();
    }
    double Spacing() const { return field.step * BohrToAngstrom; }

    CubeField field;
    QString path;
};

// A grid in the plane z = 0.5 Angstrom, rows along x, inside the cube.
CGridPlaneDef GridInside(double spacing)
{
    CGridPlaneDef def;
    def.c = 1.0;
    def.rowLast = 19;
    def.columnLast = 19;
    def.rowSpacing = def.columnSpacing = spacing / 2;
    def.origin[0] = def.origin[1] = 0.05;
    def.origin[2] = 0.5;
    return def;
}

} // namespace

TEST(CubeGridTest, ALevelAndItsNegativeGiveTwoStraightLinesNegativeFirst)
{
    GridRampCube cube(5.3);
    CCubeGrid grid;
    grid.SetDefinition(GridInside(cube.Spacing()));
    ASSERT_TRUE(grid.BuildFromCube(cube.path, { 1.0 }, 0)) << grid.ErrorText().toStdString();
    EXPECT_EQ(grid.Done(), CCubeGrid::Built);
    const CLineArray& lines = grid.Lines();
    // Each line crosses all 19 squares of its row band.
    ASSERT_EQ(lines.lineCount(), 38);
    ASSERT_EQ(lines.vertexCount(), 40);
    for (int i = 0; i < lines.vertexCount(); ++i) {
        const float level = lines.values()[i];
        EXPECT_EQ(level, i < 20 ? -1.0f : 1.0f) << i;
        EXPECT_NEAR(lines.positions()[3 * i], (5.3 + level) * cube.Spacing(), 1e-5) << i;
    }
}

TEST(CubeGridTest, ContoursFollowTheGridLaidOutNotADefinitionSetLater)
{
    GridRampCube cube(5.3);
    CCubeGrid grid;
    grid.SetDefinition(GridInside(cube.Spacing()));
    ASSERT_TRUE(grid.MapFromCube(cube.path, 0)) << grid.ErrorText().toStdString();
    // As many points, but 40 rows of 10: read so, the values would cross.
    CGridPlaneDef later = GridInside(cube.Spacing());
    later.rowLast = 39;
    later.columnLast = 9;
    grid.SetDefinition(later);
    ASSERT_TRUE(grid.BuildContours({ 1.0 }));
    const CLineArray& lines = grid.Lines();
    ASSERT_EQ(lines.lineCount(), 38);
    ASSERT_EQ(lines.vertexCount(), 40);
    for (int i = 0; i < lines.vertexCount(); ++i)
        EXPECT_NEAR(lines.positions()[3 * i], (5.3 + lines.values()[i]) * cube.Spacing(), 1e-5) << i;
}

TEST(CubeGridTest, LevelZeroIsContouredOnce)
{
    GridRampCube cube(5.3);
    CCubeGrid grid;
    grid.SetDefinition(GridInside(cube.Spacing()));
    ASSERT_TRUE(grid.BuildFromCube(cube.path, { 0.0 }, 0));
    EXPECT_EQ(grid.Lines().lineCount(), 19);
    EXPECT_EQ(grid.Lines().vertexCount(), 20);
}

TEST(CubeGridTest, AnEmptyLevelListOrALevelNoValueReachesIsBuiltWithoutLines)
{
    GridRampCube cube(5.3);
    for (const std::vector<double>& levels : { std::vector<double>(), std::vector<double>({ 100.0 }) }) {
        CCubeGrid grid;
        grid.SetDefinition(GridInside(cube.Spacing()));
        EXPECT_TRUE(grid.BuildFromCube(cube.path, levels, 0));
        EXPECT_EQ(grid.Done(), CCubeGrid::Built);
        EXPECT_EQ(grid.Lines().lineCount(), 0);
        EXPECT_EQ(grid.PointCount(), 400);
        EXPECT_TRUE(grid.ErrorText().isEmpty());
    }
}

TEST(CubeGridTest, ACancelledBuildEndsWithoutLinesOrText)
{
    GridRampCube cube(5.3);
    CCubeGrid grid;
    grid.SetDefinition(GridInside(cube.Spacing()));
    grid.RequestCancel();
    EXPECT_FALSE(grid.BuildFromCube(cube.path, { 1.0 }, 0));
    EXPECT_EQ(grid.Done(), CCubeGrid::CancelRequested);
    EXPECT_EQ(grid.Lines().lineCount(), 0);
    EXPECT_TRUE(grid.ErrorText().isEmpty());
    // A built grid keeps done 1 through a late cancel.
    CCubeGrid built;
    built.SetDefinition(GridInside(cube.Spacing()));
    ASSERT_TRUE(built.BuildFromCube(cube.path, { 1.0 }, 0));
    built.RequestCancel();
    EXPECT_EQ(built.Done(), CCubeGrid::Built);
}

namespace {

struct FarPlaneCase
{
    const char* name;
    double distance; // Angstrom, on each axis
};

class CubeGridFarPlaneTest : public ::testing::TestWithParam<FarPlaneCase>
{
};

} // namespace

// An egg-crate field fills the plane with closed loops around its highs and
// lows, thousands of vertices at nine levels and their negatives. Far from
// the origin one unit in the last place exceeds the sharing tolerance, so
// squares on either side of a grid edge must compute its point to the same
// bits, or the loops fall apart into pieces with ends of their own. Only
// loops cut by the plane's border may end, and only there.
TEST_P(CubeGridFarPlaneTest, ContoursEndOnlyAtThePlanesBorder)
{
    const double distance = GetParam().distance;
    CubeField field;
    field.counts[0] = field.counts[1] = field.counts[2] = 41;
    field.step = 0.5;
    for (double& axis : field.origin)
        axis = distance / BohrToAngstrom;
    field.value = [](int i, int j, int, int) { return std::cos(M_PI * i / 4.0) * std::cos(M_PI * j / 4.0); };
    const QString path = field.Write();
    CGridPlaneDef def;
    def.c = 1.0;
    def.rowLast = def.columnLast = 199;
    def.rowSpacing = def.columnSpacing = 0.05;
    def.origin[0] = def.origin[1] = distance + 0.03;
    def.origin[2] = distance + 20.3 * field.step * BohrToAngstrom;
    CCubeGrid grid;
    grid.SetDefinition(def);
    const std::vector<double> levels = { 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9 };
    ASSERT_TRUE(grid.BuildFromCube(path, levels, 0)) << grid.ErrorText().toStdString();
    const CLineArray& lines = grid.Lines();
    ASSERT_GT(lines.lineCount(), 10000);
    std::vector<int> uses(std::size_t(lines.vertexCount()), 0);
    for (int l = 0; l < 2 * lines.lineCount(); ++l)
        ++uses[std::size_t(lines.lines()[l])];
    const double low = def.origin[0];
    const double high = def.origin[0] + def.rowLast * def.rowSpacing;
    const auto onBorder = [low, high](double x) { return std::fabs(x - low) < 1e-4 || std::fabs(x - high) < 1e-4; };
    int inside = 0;
    for (int v = 0; v < lines.vertexCount(); ++v) {
        const float* p = lines.positions() + 3 * v;
        if (uses[std::size_t(v)] != 2 && !onBorder(p[0]) && !onBorder(p[1]))
            ++inside;
    }
    EXPECT_EQ(inside, 0);
}

INSTANTIATE_TEST_SUITE_P(Distances, CubeGridFarPlaneTest,
                         ::testing::Values(FarPlaneCase { "at20", 20.0 }, FarPlaneCase { "at35", 35.0 },
                                           FarPlaneCase { "at50", 50.0 }),
                         [](const ::testing::TestParamInfo<FarPlaneCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CubeGridTest, TheBoundingRadiusReachesTheFarthestGridPoint)
{
    CGridPlaneDef def = UnitGrid(0, 0, 1);
    def.origin[0] = def.origin[1] = def.origin[2] = 0.0;
    def.rowLast = 3;
    def.columnLast = 4;
    CCubeGrid grid;
    grid.SetDefinition(def);
    grid.CreateGrid();
    const double centre[3] = { 0, 0, 0 };
    EXPECT_DOUBLE_EQ(grid.BoundingRadius(centre), 5.0);
    const double other[3] = { 3, 4, 0 };
    EXPECT_DOUBLE_EQ(grid.BoundingRadius(other), 5.0);
    const double middle[3] = { 1.5, 2, 0 };
    EXPECT_DOUBLE_EQ(grid.BoundingRadius(middle), 2.5);
}
