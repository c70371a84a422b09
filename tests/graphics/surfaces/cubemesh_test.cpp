// Isosurface builds from cube files: both lobes and their orientation, the
// failures and their texts, cancelling, and the release of the file.
#include "../cubefield.h"

#include "graphics/surfaces/cubemesh.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

const double Step = 0.2; // bohr
// Mesh positions are in angstrom; dividing by this brings them back to grid units, in which the
// fields below are defined.
const double StepAngstrom = Step * 0.529177249;

// A positive and a negative bell-shaped lobe side by side, in grid units.
double TwoLobes(double x, double y, double z, double gradient[3])
{
    // The centres lie off the grid points and differ slightly in y and z, so the two lobes are not
    // mirror images that could hide a mixed-up axis.
    const double c[2][3] = { { 7.5, 10.2, 9.7 }, { 12.5, 9.8, 10.3 } };
    double value = 0.0;
    for (int k = 0; k < 3; ++k)
        gradient[k] = 0.0;
    for (int lobe = 0; lobe < 2; ++lobe) {
        const double d[3] = { x - c[lobe][0], y - c[lobe][1], z - c[lobe][2] };
        const double sign = lobe == 0 ? 1.0 : -1.0;
        const double g = sign * std::exp(-(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / 8.0);
        value += g;
        // The derivative of exp(-r²/8) along one axis is -2d/8 times the bell, that is -d/4. The
        // sign of the lobe is already in g.
        for (int k = 0; k < 3; ++k)
            gradient[k] += g * -d[k] / 4.0;
    }
    return value;
}

// The first number N0 of "Total triangles removed = X of N0".
int TrianglesBeforeThinning(const QStringList& messages)
{
    // The count removed may carry a minus sign and is not captured. From "Total triangles removed
    // = 12 of 340" the result is 340.
    const QRegularExpression report(QStringLiteral("^Total triangles removed = -?\\d+ of (\\d+)$"));
    for (const QString& message : messages) {
        const QRegularExpressionMatch match = report.match(message);
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    // Cannot be a real count, so a build that did not report differs from one with zero triangles.
    return -1;
}

// An ammonia-like density in grid units: a nitrogen bell with three smaller
// hydrogen bells around and below it.
double CubeMeshAmmoniaLike(double x, double y, double z)
{
    // Position and weight. The weight sets both the height of a bell and, times 6, its width, so
    // the bells of weight 0.6 are lower and narrower. The sum is positive everywhere, so this
    // field has no negative lobe.
    const double sites[4][4] = { { 10.0, 10.0, 11.0, 1.0 },
                                 { 13.4, 10.0, 8.9, 0.6 },
                                 { 8.3, 12.9, 8.9, 0.6 },
                                 { 8.3, 7.1, 8.9, 0.6 } };
    double value = 0.0;
    for (const double* site : sites) {
        const double d[3] = { x - site[0], y - site[1], z - site[2] };
        value += site[3] * std::exp(-(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / (site[3] * 6.0));
    }
    return value;
}

// Drops the gradient so that the field fits the function pointer in FarFieldCase.
double CubeMeshTwoLobes(double x, double y, double z)
{
    double gradient[3];
    return TwoLobes(x, y, z, gradient);
}

// The edges of the final triangles that are not shared by exactly two.
int CubeMeshBoundaryEdges(const CTriMesh& mesh)
{
    std::map<std::pair<int, int>, int> uses;
    for (int t = 0; t < mesh.triangleCount(); ++t)
        for (int k = 0; k < 3; ++k) {
            const int a = mesh.triangles()[3 * t + k];
            const int b = mesh.triangles()[3 * t + (k + 1) % 3];
            // Neighbouring triangles run along a shared edge in opposite directions; ordering the
            // two vertices gives both the same key.
            ++uses[std::minmax(a, b)];
        }
    // One use is a rim or a slit, three or more a place where sheets meet. A closed surface gives
    // 0, a lone triangle 3.
    return int(std::count_if(uses.begin(), uses.end(), [](const auto& edge) { return edge.second != 2; }));
}

struct FarFieldCase
{
    const char* name;
    double (*field)(double, double, double);
    double isovalue;
    // At 80 bohr, about 42 angstrom, neighbouring floats are roughly 4e-6 apart, against less than
    // 1e-6 below 8 angstrom.
    double origin; // bohr, on each axis
};

class CubeMeshFarFromOriginTest : public ::testing::TestWithParam<FarFieldCase>
{
};

} // namespace

// Cells on either side of a grid edge must put its point on the same bits:
// far from the origin one unit in the last place exceeds the sharing
// tolerance, and a missed share leaves a slit that reports the surface open.
TEST_P(CubeMeshFarFromOriginTest, StaysClosedWithTheTrianglesItHasAtTheOrigin)
{
    const FarFieldCase& c = GetParam();
    // The results go out by reference because ASSERT_TRUE needs a function that returns void. A
    // failed assertion leaves just this lambda, and the test body carries on.
    const auto build = [&c](double origin, int& beforeThinning, int& boundary, bool& open) {
        CubeField field;
        field.counts[0] = field.counts[1] = field.counts[2] = 21;
        field.step = Step;
        field.origin[0] = field.origin[1] = field.origin[2] = origin;
        // The values depend on the indices alone, so moving the origin changes the positions but
        // not which cells are cut. That is why the two triangle counts have to agree.
        field.value = [&c](int i, int j, int k, int) { return c.field(i, j, k); };
        CCubeMesh mesh;
        // Has to exist before the build starts, since the count is taken from a message sent
        // during it.
        testsupport::ScopedMessageCapture capture;
        ASSERT_TRUE(mesh.BuildFromCube(field.Write(), c.isovalue, 0)) << mesh.ErrorText().toStdString();
        beforeThinning = TrianglesBeforeThinning(capture.Messages());
        boundary = CubeMeshBoundaryEdges(mesh.Mesh());
        open = mesh.Mesh().isOpen();
    };
    // These starting values fail the checks below, so a build that breaks off early cannot pass
    // unnoticed.
    int atOrigin = 0;
    int far = 0;
    int boundary = 0;
    bool open = true;
    build(0.0, atOrigin, boundary, open);
    // Without this an empty mesh would pass: it has no boundary edges and equals another empty
    // one.
    ASSERT_GT(atOrigin, 100);
    EXPECT_FALSE(open);
    EXPECT_EQ(boundary, 0);
    build(c.origin, far, boundary, open);
    EXPECT_EQ(far, atOrigin);
    EXPECT_FALSE(open);
    EXPECT_EQ(boundary, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CubeMeshFarFromOriginTest,
    ::testing::Values(FarFieldCase { "twoLobes20", CubeMeshTwoLobes, 0.05, 20.0 },
                      FarFieldCase { "twoLobes40", CubeMeshTwoLobes, 0.05, 40.0 },
                      FarFieldCase { "twoLobes80", CubeMeshTwoLobes, 0.05, 80.0 },
                      FarFieldCase { "ammonia20", CubeMeshAmmoniaLike, 0.1, 20.0 },
                      FarFieldCase { "ammonia40", CubeMeshAmmoniaLike, 0.1, 40.0 },
                      FarFieldCase { "ammonia80", CubeMeshAmmoniaLike, 0.1, 80.0 }),
    [](const ::testing::TestParamInfo<FarFieldCase>& info) { return std::string(info.param.name); });

TEST(CubeMeshTest, ATwoLobeFieldGivesBothLobesNegativeFirstFacingOutwards)
{
    CubeField field;
    // A lone lobe falls to 0.05 at sqrt(8 ln 20), about 4.9 steps from its centre. With centres at
    // 7.5 and 12.5 along x both surfaces end between planes 0 and 20, so nothing is cut off and
    // the mesh can close.
    field.counts[0] = field.counts[1] = field.counts[2] = 21;
    field.step = Step;
    field.value = [](int i, int j, int k, int) {
        double gradient[3];
        return TwoLobes(i, j, k, gradient);
    };
    const QString path = field.Write();
    CCubeMesh mesh;
    ASSERT_TRUE(mesh.BuildFromCube(path, 0.05, 0)) << mesh.ErrorText().toStdString();
    EXPECT_EQ(mesh.Status(), CCubeMesh::Built);
    const CTriMesh& m = mesh.Mesh();
    ASSERT_GT(m.triangleCount(), 100);
    EXPECT_FALSE(m.isOpen());
    // The -0.05 vertices first, then the +0.05 ones, both present.
    int negative = 0;
    // Exact comparison works because a vertex carries the level itself as a float, not an
    // interpolated value.
    while (negative < m.vertexCount() && m.values()[negative] == -0.05f)
        ++negative;
    EXPECT_GT(negative, 0);
    EXPECT_LT(negative, m.vertexCount());
    for (int v = negative; v < m.vertexCount(); ++v)
        ASSERT_EQ(m.values()[v], 0.05f) << v;
    // Every normal points away from the values beyond its level: down the
    // gradient on the positive lobe, up it on the negative one.
    for (int t = 0; t < m.triangleCount(); ++t) {
        const int* index = m.triangles() + 3 * t;
        const float* p[3] = { m.positions() + 3 * index[0], m.positions() + 3 * index[1],
                              m.positions() + 3 * index[2] };
        double u[3];
        double w[3];
        double centre[3];
        for (int c = 0; c < 3; ++c) {
            u[c] = double(p[1][c]) - p[0][c];
            w[c] = double(p[2][c]) - p[0][c];
            // The centroid in grid units. No origin is subtracted, so the field has to start at
            // zero.
            centre[c] = (double(p[0][c]) + p[1][c] + p[2][c]) / 3.0 / StepAngstrom;
        }
        // The cross product of two edges follows the winding of the triangle. It is not
        // normalised, since just the sign of the product with the gradient is used.
        const double n[3] = { u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0] };
        double gradient[3];
        TwoLobes(centre[0], centre[1], centre[2], gradient);
        const double along = n[0] * gradient[0] + n[1] * gradient[1] + n[2] * gradient[2];
        // The value of the first corner tells the lobe. The gradient points into the positive
        // lobe, so an outward normal runs against it. On the negative lobe values rise outwards
        // towards 0, so an outward normal runs along it.
        if (m.values()[index[0]] > 0)
            EXPECT_LT(along, 0.0) << "triangle " << t;
        else
            EXPECT_GT(along, 0.0) << "triangle " << t;
    }
}

// A plane between layers 2 and 3 cuts every one of the 9 x 9 cells of that
// slab in two triangles; at isovalue 0 there is no second, negative pass.
TEST(CubeMeshTest, IsovalueZeroRunsOnePassAndACutSurfaceIsOpen)
{
    CubeField field;
    field.value = [](int i, int, int, int) { return i - 2.5; };
    const QString path = field.Write();
    CCubeMesh mesh;
    testsupport::ScopedMessageCapture capture;
    ASSERT_TRUE(mesh.BuildFromCube(path, 0.0, 0));
    // That is 162. A second pass would cut the same plane again and double the number.
    EXPECT_EQ(TrianglesBeforeThinning(capture.Messages()), 2 * 9 * 9);
    // The plane ends at the faces of the cube, so the edges along its rim belong to one triangle
    // each.
    EXPECT_TRUE(mesh.Mesh().isOpen());
    for (int v = 0; v < mesh.Mesh().vertexCount(); ++v)
        EXPECT_EQ(mesh.Mesh().values()[v], 0.0f);
}

struct FailureCase
{
    const char* name;
    // With a single point the axis has no cell, so there is nothing to cut although the file
    // itself reads well.
    int firstAxisPoints;
    double isovalue;
    bool emptyPath;
    bool missingFile;
    const char* text;
};

class CubeMeshFailureTest : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(CubeMeshFailureTest, FailsWithItsLineAndReleasesTheFile)
{
    const FailureCase& c = GetParam();
    CubeField field;
    field.counts[0] = c.firstAxisPoints;
    // Reaches 2.7 on a grid of 10 points per axis: 0.5 is crossed, while 100 lies above every
    // value and -100 below.
    field.value = [](int i, int j, int k, int) { return 0.1 * (i + j + k); };
    // Written in the path cases too, so the directory exists and what fails is the name alone.
    QString path = field.Write();
    if (c.emptyPath)
        path.clear();
    if (c.missingFile)
        path = field.dir.filePath(QStringLiteral("none.cube"));
    CCubeMesh mesh;
    EXPECT_FALSE(mesh.BuildFromCube(path, c.isovalue, 0));
    EXPECT_EQ(mesh.Status(), CCubeMesh::NotBuilt);
    EXPECT_TRUE(mesh.ErrorText().startsWith(QString::fromLatin1(c.text))) << mesh.ErrorText().toStdString();
    CCubeFile* file = CCubeFileFactory::Get(path);
    // Where the factory gives a file, the one use is the test's own and the build has returned its
    // share. For a path without a file the pointer is null and the count 0.
    EXPECT_EQ(CCubeFileFactory::UseCount(file), file ? 1 : 0);
    CCubeFileFactory::Release(file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CubeMeshFailureTest,
    ::testing::Values(FailureCase { "onePointOnAnAxis", 1, 0.5, false, false, "Processing mesh\n" },
                      FailureCase { "isovalueAboveEveryValue", 10, 100.0, false, false, "Processing mesh\n" },
                      FailureCase { "noFileName", 10, 0.5, true, false, "Creating cube object\n" },
                      FailureCase { "noSuchFile", 10, 0.5, false, true, "Reading cube file\n" }),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The cache holds planes 0 to 4 only: plane 5 of 40 does not read.
TEST(CubeMeshTest, APlaneThatDoesNotReadEndsTheBuildAndClosesAndReleasesTheFile)
{
    CubeField field;
    field.counts[0] = 40;
    field.counts[1] = field.counts[2] = 4;
    // At i = 0 the values already run from 0 to 0.6 and cross 0.3, so the build has surface pieces
    // in hand when the read fails.
    field.value = [](int i, int j, int k, int) { return std::sin(0.7 * i) + 0.1 * (j + k); };
    const QString path = field.Write();
    // Holding a use keeps the file object, and the cache made through it, in place until the build
    // asks for the same path.
    CCubeFile* file = CCubeFileFactory::Get(path);
    ASSERT_NE(file, nullptr);
    CCubeFile::DataStream* stream = nullptr;
    // Creating the stream is what writes the cache. The stream is given back before the cache is
    // cut short, and the check below makes sure that the cache outlives it.
    ASSERT_TRUE(file->CreateDataStream(stream, true));
    file->DeleteDataStream(stream);
    QFile cache(file->GridCachePath());
    ASSERT_TRUE(cache.exists());
    // A plane is 4 x 4 doubles of 8 bytes, 128 bytes, so the cache keeps 640 of the 5120 bytes
    // that 40 planes take.
    ASSERT_TRUE(cache.resize(5 * 4 * 4 * 8));

    CCubeMesh mesh;
    EXPECT_FALSE(mesh.BuildFromCube(path, 0.3, 0));
    EXPECT_TRUE(mesh.ErrorText().startsWith(QStringLiteral("Reading layer\n"))) << mesh.ErrorText().toStdString();
    // The remaining use is the one taken at the start of the test; the build has released its own
    // despite failing midway.
    EXPECT_EQ(CCubeFileFactory::UseCount(file), 1);
    CCubeFileFactory::Release(file);
}

TEST(CubeMeshTest, ACancelledBuildEndsWithoutALineAndReleasesTheFile)
{
    CubeField field;
    field.value = [](int i, int j, int k, int) { return 0.1 * (i + j + k); };
    const QString path = field.Write();
    CCubeMesh mesh;
    // A request made before the build starts counts: BuildFromCube does not clear it on entry.
    mesh.RequestCancel();
    EXPECT_EQ(mesh.Status(), CCubeMesh::CancelRequested);
    EXPECT_FALSE(mesh.BuildFromCube(path, 0.5, 0));
    // An empty text is what tells a cancelled build from a failed one, as both return false.
    EXPECT_TRUE(mesh.ErrorText().isEmpty());
    EXPECT_EQ(mesh.Mesh().triangleCount(), 0);
    CCubeFile* file = CCubeFileFactory::Get(path);
    EXPECT_EQ(CCubeFileFactory::UseCount(file), 1);
    CCubeFileFactory::Release(file);
}

TEST(CubeMeshTest, ABuiltMeshIgnoresACancelAndARebuildStartsUnbuilt)
{
    CubeField field;
    // Runs from -4.5 to 4.5, so level 0 gives a surface and the later level of 100 gives none.
    field.value = [](int i, int, int, int) { return i - 4.5; };
    const QString path = field.Write();
    CCubeMesh mesh;
    ASSERT_TRUE(mesh.BuildFromCube(path, 0.0, 0));
    mesh.RequestCancel();
    EXPECT_EQ(mesh.Status(), CCubeMesh::Built);
    EXPECT_FALSE(mesh.BuildFromCube(path, 100.0, 0));
    // The failed rebuild must not keep the Built status of the first one, or a caller would take
    // the old result for the new one.
    EXPECT_EQ(mesh.Status(), CCubeMesh::NotBuilt);
}
