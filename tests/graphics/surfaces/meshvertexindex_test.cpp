// The vertex index finds exactly the vertex that the backward walk over the
// vertex list finds, for triangles arriving layer by layer.
#include "meshfield.h"

#include "graphics/surfaces/meshbuilddata.h"
#include "graphics/surfaces/meshvertexindex.h"
#include "graphics/surfaces/trimesh.h"
#include "graphics/view/glviewwidget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

// The backward walk: same level, at most one layer, row and column away,
// the earliest made of several matches; stops at the first vertex more than
// one layer away.
MeshVertex* Walk(const std::vector<std::unique_ptr<MeshVertex>>& vertices, double level, int a, int b, int c,
                 const double* point)
{
    MeshVertex* found = nullptr;
    for (auto v = vertices.rbegin(); v != vertices.rend(); ++v) {
        // Breaking off is right because vertices arrive in rising layers: going backwards,
        // whatever comes after this one lies at least as far away.
        if (std::abs((*v)->layer - a) > 1)
            break;
        // A match does not end the walk; a later match overwrites it, and walking backwards that
        // is the vertex made earlier.
        if ((*v)->level == level && std::abs((*v)->row - b) <= 1 && std::abs((*v)->column - c) <= 1
            && CGLViewWidget::SamePoint((*v)->position, point))
            found = v->get();
    }
    return found;
}

} // namespace

TEST(MeshVertexIndexTest, FindsWhatTheWalkFindsOnRandomCubes)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int cube = 0; cube < 6; ++cube) {
        const int n = 7 + cube;
        std::vector<double> field(std::size_t(n * n * n));
        for (double& v : field)
            v = value(random);
        std::vector<std::unique_ptr<MeshVertex>> vertices;
        std::vector<MeshVertex*> listed;
        // A new index for each cube, since its layers start again at 1 and the index does not
        // answer for layers that go back.
        MeshVertexIndex index;
        int compared = 0;
        int shared = 0;
        auto add = [&](const CellTriangle& t, int l, int r, int c, double level) {
            ASSERT_TRUE(index.answers(l, r, c));
            const double* points[3] = { t[0].data(), t[1].data(), t[2].data() };
            MeshVertex* found[3] = { nullptr, nullptr, nullptr };
            // The index looks up three corners in one call before any is added, while Walk runs
            // corner by corner between additions. The two can agree only because the corners of
            // one triangle are distinct points.
            index.find(listed, level, l, r, c, points, found);
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(found[k], Walk(vertices, level, l, r, c, points[k]));
                ++compared;
                if (found[k]) {
                    ++shared;
                    continue;
                }
                auto vertex = std::make_unique<MeshVertex>();
                std::copy(points[k], points[k] + 3, vertex->position);
                vertex->level = level;
                vertex->layer = l;
                vertex->row = r;
                vertex->column = c;
                vertices.push_back(std::move(vertex));
                listed.push_back(vertices.back().get());
                // The index gets the position of the vertex in listed, the list handed to find, so
                // the push must come first.
                index.add(listed.back(), int(listed.size()) - 1);
            }
        };
        // Both levels of each cell in turn, as the cube build delivers them.
        const auto at = [&](int l, int r, int c) { return field[std::size_t((l * n + r) * n + c)]; };
        const int offsets[8][3] = { { 1, 1, 1 }, { 1, 0, 1 }, { 1, 0, 0 }, { 1, 1, 0 },
                                    { 0, 1, 1 }, { 0, 0, 1 }, { 0, 0, 0 }, { 0, 1, 0 } };
        CellTriangle triangles[5];
        for (int l = 1; l < n; ++l)
            for (int r = 1; r < n; ++r)
                for (int c = 1; c < n; ++c)
                    for (int lobe = 0; lobe < 2; ++lobe) {
                        GridCell cell;
                        // The values lie between -1 and 1, so both levels cut many cells; the
                        // winding passed below is reversed for the negative one.
                        cell.level = lobe == 0 ? 0.3 : -0.3;
                        for (int k = 0; k < 8; ++k) {
                            const int p[3] = { l - offsets[k][0], r - offsets[k][1], c - offsets[k][2] };
                            for (int d = 0; d < 3; ++d)
                                cell.position[k][d] = 0.37 * p[d];
                            cell.value[k] = at(p[0], p[1], p[2]);
                        }
                        const int count = TriangulateCell(cell, triangles, lobe == 0 ? -1 : 1);
                        for (int t = 0; t < count; ++t)
                            add(triangles[t], l, r, c, cell.level);
                    }
        // Guards against a comparison of nothing with nothing: more than half of the corners must
        // have been found, so agreement on null alone cannot pass.
        EXPECT_GT(shared, compared / 2) << "cube " << cube;
    }
}

TEST(MeshVertexIndexTest, GivesWayToTheWalkWhenLayersGoBackOrNoCellIsNamed)
{
    MeshVertexIndex index;
    MeshVertex later;
    later.layer = 4;
    index.add(&later, 0);
    // With the newest vertex in layer 4, a triangle of layer 3 is still answered; layer 2 is not,
    // nor is a cell with a negative row.
    EXPECT_TRUE(index.answers(3, 0, 0));
    EXPECT_FALSE(index.answers(2, 0, 0));
    EXPECT_FALSE(index.answers(4, -1, 0));
    MeshVertex earlier;
    earlier.layer = 3;
    index.add(&earlier, 1);
    // A vertex of layer 3 after one of layer 4 breaks the rising order, and then even layer 4 is
    // left to the walk.
    EXPECT_FALSE(index.answers(4, 0, 0));
}
