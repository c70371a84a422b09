// The triangle mesh: vertex sharing, the removal of broken triangles, the
// thinning passes and their limits, and cancelling.
#include "meshfield.h"

#include "graphics/surfaces/meshbuilddata.h"
#include "graphics/surfaces/trimesh.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

struct SharingCase
{
    const char* name;
    double shift;     // added to x of the shared point
    double level;     // of the second triangle (the first is at 1)
    int cell[3];      // of the second triangle (the first is at 5, 5, 5)
    bool shared;
};

class VertexSharingTest : public ::testing::TestWithParam<SharingCase>
{
};

// The passes' reports "decimate = removed, split = splits", in order.
std::vector<std::pair<int, int>> PassReports(const QStringList& messages)
{
    std::vector<std::pair<int, int>> passes;
    const QRegularExpression report(QStringLiteral("^decimate = (-?\\d+), split = (\\d+)$"));
    for (const QString& message : messages) {
        const QRegularExpressionMatch match = report.match(message);
        if (match.hasMatch())
            passes.emplace_back(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return passes;
}

} // namespace

TEST_P(VertexSharingTest, APointReusesAVertexOnlyOfItsLevelAndNeighbourCells)
{
    const SharingCase& c = GetParam();
    const double a[3] = { 1.5, 2.0, 3.0 };
    const double b[3] = { 4.0, 2.0, 3.0 };
    const double d[3] = { 1.5, 5.0, 3.0 };
    const double moved[3] = { a[0] + c.shift, a[1], a[2] };
    const double e[3] = { 9.0, 9.0, 9.0 };
    const double f[3] = { 9.0, 7.0, 9.0 };
    CTriMesh mesh;
    const bool given = c.cell[0] >= 0;
    mesh.addTriangle(a, b, d, 1.0, given ? 5 : -1, given ? 5 : -1, given ? 5 : -1);
    mesh.addTriangle(moved, e, f, c.level, c.cell[0], c.cell[1], c.cell[2]);
    ASSERT_NE(mesh.buildData(), nullptr);
    EXPECT_EQ(mesh.buildData()->liveVertices(), c.shared ? 5 : 6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VertexSharingTest,
    ::testing::Values(SharingCase { "sameCell", 0.0, 1.0, { 5, 5, 5 }, true },
                      SharingCase { "withinTolerance", 1e-15, 1.0, { 5, 5, 5 }, true },
                      SharingCase { "beyondTolerance", 1e-14, 1.0, { 5, 5, 5 }, false },
                      SharingCase { "otherLevel", 0.0, -1.0, { 5, 5, 5 }, false },
                      SharingCase { "oneAwayEverywhere", 0.0, 1.0, { 6, 6, 6 }, true },
                      SharingCase { "twoRowsAway", 0.0, 1.0, { 5, 7, 5 }, false },
                      SharingCase { "twoColumnsAway", 0.0, 1.0, { 5, 5, 7 }, false },
                      SharingCase { "twoLayersAway", 0.0, 1.0, { 7, 5, 5 }, false },
                      SharingCase { "noCellGiven", 0.0, 1.0, { -1, -1, -1 }, true }),
    [](const ::testing::TestParamInfo<SharingCase>& info) { return std::string(info.param.name); });

TEST(TriMeshTest, TwoEqualPointsAreDroppedAsCollapsedOrInvalid)
{
    const double a[3] = { 0, 0, 0 };
    const double b[3] = { 1, 0, 0 };
    const double c[3] = { 0, 1, 0 };
    const double far[3] = { 5, 5, 5 };
    {
        // Two new vertices at one place.
        CTriMesh mesh;
        mesh.addTriangle(a, a, b, 1.0, 1, 1, 1);
        EXPECT_EQ(mesh.buildData()->liveVertices(), 3);
        testsupport::ScopedMessageCapture capture;
        EXPECT_TRUE(mesh.process(0.0));
        EXPECT_TRUE(capture.Contains(QStringLiteral("Triangle is Initially Collapsed!")));
        EXPECT_EQ(mesh.triangleCount(), 0);
    }
    {
        // One existing vertex twice.
        CTriMesh mesh;
        mesh.addTriangle(a, b, c, 1.0, 1, 1, 1);
        mesh.addTriangle(a, a, far, 1.0, 1, 1, 1);
        EXPECT_EQ(mesh.buildData()->liveVertices(), 4);
        testsupport::ScopedMessageCapture capture;
        EXPECT_TRUE(mesh.process(0.0));
        EXPECT_TRUE(capture.Contains(QStringLiteral("Triangle is Initially Invalid!")));
        EXPECT_EQ(mesh.triangleCount(), 1);
        EXPECT_EQ(mesh.vertexCount(), 3);
    }
}

TEST(TriMeshTest, AMeshWithoutTrianglesDoesNotProcess)
{
    CTriMesh mesh;
    EXPECT_FALSE(mesh.process(0.5));
    EXPECT_EQ(mesh.state(), CTriMesh::Collecting);
    EXPECT_EQ(mesh.triangleCount(), 0);
}

// Lone slivers (all vertices on their boundary, edges longer than the
// tolerance, the apex 0.1 off the long edge) are split in the first pass
// until the splits exceed the pass's removals (none) by more than 200; the
// pass added triangles, so it is the only one.
TEST(TriMeshTest, SplitsOfAPassStopOnceTheyExceedItsRemovalsByMoreThan200)
{
    CTriMesh mesh;
    for (int s = 0; s < 300; ++s) {
        const double z = 3.0 * s;
        const double f[3] = { 0, 0, z };
        const double g[3] = { 10, 0, z };
        const double apex[3] = { 5, 0.1, z };
        mesh.addTriangle(f, g, apex, 1.0, s, 0, 0);
    }
    testsupport::ScopedMessageCapture capture;
    ASSERT_TRUE(mesh.process(1.0));
    const auto passes = PassReports(capture.Messages());
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0], std::make_pair(0, 201));
    EXPECT_EQ(mesh.triangleCount(), 300 + 201);
    EXPECT_TRUE(mesh.isOpen());
}

// Passes go on while they remove triangles: every pass but the last removed
// more than it split, the last one did not.
TEST(TriMeshTest, ThinningStopsAfterAPassThatRemovesNothing)
{
    CTriMesh mesh;
    MarchField(
        40, 0.0, [](int l, int r, int c) { return 18.0 * 18.0 - ((l - 20) * (l - 20) + (r - 20) * (r - 20) + (c - 20) * (c - 20)); },
        [&mesh](const CellTriangle& t, int l, int r, int c) {
            mesh.addTriangle(t[0].data(), t[1].data(), t[2].data(), 0.0, l, r, c);
        });
    testsupport::ScopedMessageCapture capture;
    ASSERT_TRUE(mesh.process(2.5));
    const auto passes = PassReports(capture.Messages());
    ASSERT_GE(passes.size(), 2u);
    ASSERT_LE(passes.size(), 7u);
    for (std::size_t k = 0; k + 1 < passes.size(); ++k)
        EXPECT_GT(passes[k].first, passes[k].second) << k;
    EXPECT_LE(passes.back().first, passes.back().second);
    EXPECT_FALSE(mesh.isOpen());
    EXPECT_GT(mesh.triangleCount(), 0);
}

TEST(TriMeshTest, ACancelBetweenPassesEmptiesTheMesh)
{
    CTriMesh mesh;
    MarchField(
        12, 0.0, [](int l, int r, int c) { return 25.0 - ((l - 6) * (l - 6) + (r - 6) * (r - 6) + (c - 6) * (c - 6)); },
        [&mesh](const CellTriangle& t, int l, int r, int c) {
            mesh.addTriangle(t[0].data(), t[1].data(), t[2].data(), 0.0, l, r, c);
        });
    int asked = 0;
    EXPECT_FALSE(mesh.process(0.5, [&asked] { return ++asked == 2; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(mesh.buildData(), nullptr);
    EXPECT_EQ(mesh.state(), CTriMesh::Collecting);
    EXPECT_EQ(mesh.triangleCount(), 0);
}

// No thinning step may leave a triangle turned against its neighbours: on a
// closed sphere every final triangle faces away from the centre.
TEST(TriMeshTest, ThinningTurnsNoTriangleOver)
{
    CTriMesh mesh;
    MarchField(
        24, 0.0, [](int l, int r, int c) { return 100.0 - ((l - 12) * (l - 12) + (r - 12.3) * (r - 12.3) + (c - 11.8) * (c - 11.8)); },
        [&mesh](const CellTriangle& t, int l, int r, int c) {
            mesh.addTriangle(t[0].data(), t[1].data(), t[2].data(), 0.0, l, r, c);
        });
    ASSERT_TRUE(mesh.process(0.5));
    ASSERT_GT(mesh.triangleCount(), 100);
    const float* p = mesh.positions();
    const int* t = mesh.triangles();
    const double centre[3] = { 12, 12.3, 11.8 };
    for (int k = 0; k < mesh.triangleCount(); ++k) {
        const float* v[3] = { p + 3 * t[3 * k], p + 3 * t[3 * k + 1], p + 3 * t[3 * k + 2] };
        double u[3];
        double w[3];
        double m[3];
        for (int c = 0; c < 3; ++c) {
            u[c] = double(v[1][c]) - v[0][c];
            w[c] = double(v[2][c]) - v[0][c];
            m[c] = (double(v[0][c]) + v[1][c] + v[2][c]) / 3.0 - centre[c];
        }
        const double n[3] = { u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0] };
        EXPECT_GT(n[0] * m[0] + n[1] * m[1] + n[2] * m[2], 0.0) << "triangle " << k;
    }
}

// A lone triangle lies on the boundary with all three vertices: its edge 0.2
// long is below the tolerance, yet no end of it may be collapsed away.
TEST(TriMeshTest, ACollapseNeverRemovesALockedVertex)
{
    CTriMesh mesh;
    const double a[3] = { 0, 0, 0 };
    const double b[3] = { 0.2, 0, 0 };
    const double c[3] = { 0.1, 3, 0 };
    mesh.addTriangle(a, b, c, 1.0, 0, 0, 0);
    ASSERT_TRUE(mesh.process(1.0));
    EXPECT_TRUE(mesh.isOpen());
    ASSERT_EQ(mesh.triangleCount(), 1);
    ASSERT_EQ(mesh.vertexCount(), 3);
    const float* p = mesh.positions();
    const double* expected[3] = { a, b, c };
    for (int k = 0; k < 3; ++k)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(p[3 * mesh.triangles()[k] + axis], float(expected[k][axis])) << k << " " << axis;
}

// Noise gives many short edges whose ends share a third neighbour besides
// the two across the edge; collapsing one would join that neighbour to the
// kept end twice. No edge may end up in more than two triangles and no
// triangle may be there twice.
TEST(TriMeshTest, ThinningANoisyFieldLeavesNoEdgeOfThreeTrianglesAndNoTriangleTwice)
{
    const int n = 40;
    std::mt19937 random(145);
    std::vector<double> values(std::size_t(n * n * n));
    for (double& value : values)
        value = double(random()) / 4294967296.0;
    CTriMesh mesh;
    MarchField(
        n, 0.3, [&values, n](int l, int r, int c) { return values[std::size_t((l * n + r) * n + c)]; },
        [&mesh](const CellTriangle& t, int l, int r, int c) {
            mesh.addTriangle(t[0].data(), t[1].data(), t[2].data(), 0.3, l, r, c);
        });
    ASSERT_TRUE(mesh.process(0.5));
    ASSERT_GT(mesh.triangleCount(), 10000);
    std::map<std::pair<int, int>, int> edgeUses;
    std::set<std::array<int, 3>> corners;
    int twice = 0;
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        std::array<int, 3> v = { mesh.triangles()[3 * t], mesh.triangles()[3 * t + 1], mesh.triangles()[3 * t + 2] };
        for (int k = 0; k < 3; ++k)
            ++edgeUses[std::minmax(v[std::size_t(k)], v[std::size_t((k + 1) % 3)])];
        std::sort(v.begin(), v.end());
        if (!corners.insert(v).second)
            ++twice;
    }
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(std::count_if(edgeUses.begin(), edgeUses.end(), [](const auto& edge) { return edge.second > 2; }), 0);
}
