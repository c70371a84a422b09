// Drawing orders of a mesh's triangles: stored, exact depth order and depth
// buckets split by lobe, with the cache of the last order.
#include "graphics/surfaces/triindexarray.h"
#include "graphics/surfaces/trimesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Triangles k = 0..count-1, each on its own layer k (so the mesh keeps this
// order), lying in the plane z = heights[k]; the first lobe1 of them at
// level +1, the rest at -1 (which the mesh puts first).
void MakeMesh(CTriMesh& mesh, const std::vector<double>& heights, double level)
{
    for (std::size_t k = 0; k < heights.size(); ++k) {
        const double x = 10.0 * double(k);
        const double a[3] = { x, 0, heights[k] };
        const double b[3] = { x + 1, 0, heights[k] };
        const double c[3] = { x, 1, heights[k] };
        mesh.addTriangle(a, b, c, level, int(k), 0, 0);
    }
    ASSERT_TRUE(mesh.process(0.0));
}

// The mesh triangle (by its first vertex index, 3 per triangle here) at each
// place of the order.
std::vector<int> Triangles(const CTriIndexArray& array)
{
    std::vector<int> triangles;
    for (int t = 0; t < array.triangleCount(); ++t)
        triangles.push_back(array.order()[3 * t] / 3);
    return triangles;
}

const double Up[3] = { 0, 0, 1 };

} // namespace

TEST(TriIndexArrayTest, ExactOrderDrawsTheFarthestAlongTheDirectionFirst)
{
    CTriMesh mesh;
    MakeMesh(mesh, { 1.0, 3.0, 2.0, 3.0 }, 1.0);
    CTriIndexArray array;
    array.sort(mesh, Up, 4, true);
    // Keys -z: 3, 3 (stable: 1 before 3), then 2, then 1.
    EXPECT_EQ(Triangles(array), (std::vector<int> { 1, 3, 2, 0 }));
    array.setUnsorted(mesh);
    EXPECT_EQ(Triangles(array), (std::vector<int> { 0, 1, 2, 3 }));
    // After the stored order a sort always recomputes.
    array.sort(mesh, Up, 4, true);
    EXPECT_EQ(Triangles(array), (std::vector<int> { 1, 3, 2, 0 }));
}

// All at one depth: bucket 0 holds everything, lobe 1 (value >= 0) first,
// each lobe in reverse index order; one bucket gives the same two groups.
TEST(TriIndexArrayTest, EqualDepthsGiveLobeOneThenLobeZeroEachInReverse)
{
    CTriMesh mesh;
    for (int k = 0; k < 4; ++k) {
        const double x = 10.0 * k;
        const double a[3] = { x, 0, 0 };
        const double b[3] = { x + 1, 0, 0 };
        const double c[3] = { x, 1, 0 };
        mesh.addTriangle(a, b, c, k < 2 ? -1.0 : 1.0, k, 0, 0);
    }
    ASSERT_TRUE(mesh.process(0.0));
    // The mesh holds the -1 triangles 0, 1 and then the +1 triangles 2, 3.
    for (int buckets : { 5, 1 }) {
        CTriIndexArray array;
        array.sort(mesh, Up, buckets, false);
        EXPECT_EQ(Triangles(array), (std::vector<int> { 3, 2, 1, 0 })) << buckets;
    }
}

TEST(TriIndexArrayTest, BucketsFollowDepthAndAlternateTheLobeOrder)
{
    CTriMesh mesh;
    // -1 triangles 0 (z 4) and 1 (z 0); +1 triangles 2 (z 4) and 3 (z 0).
    const double heights[4] = { 4, 0, 4, 0 };
    for (int k = 0; k < 4; ++k) {
        const double x = 10.0 * k;
        const double a[3] = { x, 0, heights[k] };
        const double b[3] = { x + 1, 0, heights[k] };
        const double c[3] = { x, 1, heights[k] };
        mesh.addTriangle(a, b, c, k < 2 ? -1.0 : 1.0, k, 0, 0);
    }
    ASSERT_TRUE(mesh.process(0.0));
    CTriIndexArray array;
    array.sort(mesh, Up, 2, false);
    // Bucket 0 (z 4): lobe 1 then lobe 0; bucket 1 (z 0): lobe 0 then lobe 1.
    EXPECT_EQ(Triangles(array), (std::vector<int> { 2, 0, 1, 3 }));
}

// The cache looks at the direction (to 2.2e-15), mode, bucket count and the
// mesh's counts only: a mesh of the same counts keeps the old order.
TEST(TriIndexArrayTest, ASameDirectionWithinTheToleranceChangesNothing)
{
    CTriMesh first;
    MakeMesh(first, { 1.0, 2.0, 3.0 }, 1.0);
    CTriMesh second;
    MakeMesh(second, { 3.0, 2.0, 1.0 }, 1.0);
    CTriIndexArray array;
    array.sort(first, Up, 3, true);
    EXPECT_EQ(Triangles(array), (std::vector<int> { 2, 1, 0 }));
    const double nearly[3] = { 1e-15, 0, 1 };
    array.sort(second, nearly, 3, true);
    EXPECT_EQ(Triangles(array), (std::vector<int> { 2, 1, 0 }));
    const double off[3] = { 1e-14, 0, 1 };
    array.sort(second, off, 3, true);
    EXPECT_EQ(Triangles(array), (std::vector<int> { 0, 1, 2 }));
}

TEST(TriIndexArrayTest, AnEmptyMeshGivesAnEmptyOrder)
{
    CTriMesh mesh;
    CTriIndexArray array;
    array.sort(mesh, Up, 1, true);
    EXPECT_EQ(array.triangleCount(), 0);
    array.sort(mesh, Up, 1, false);
    EXPECT_EQ(array.triangleCount(), 0);
    array.setUnsorted(mesh);
    EXPECT_EQ(array.triangleCount(), 0);
}
