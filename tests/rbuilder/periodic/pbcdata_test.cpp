/*
 * Checks how a CPBCData turns eight corner vertices into lattice vectors, lengths and angles, and
 * how it behaves at the edges of its ranges. A test sets the dimension or places a CellShape, may
 * then move a vertex and call UpdateCell, and reads the derived values back through the accessors.
 * The dimension decides how many vertices and vectors take part, so the same stored cell answers
 * differently after SetLatticeDimension. Positions live in CPBCVert objects owned by the cell, and
 * moving one has its effect on the vectors through the following UpdateCell.
 */
#include "../cellsupport.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <vector>

using cellsupport::CellShape;
using cellsupport::PlaceCell;
using cellsupport::Vec;

namespace {

// The null check comes first because the accessors under test return null outside the dimension. A
// fatal assertion in a helper leaves only the helper, so the loop is skipped and the calling test
// carries on.
void ExpectVector(const double* v, const Vec& expected, double tol, const char* what)
{
    ASSERT_NE(v, nullptr) << what;
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(v[k], expected[k], tol) << what << " component " << k;
}

TEST(CellModel, NewCellIsAMoleculeWithAFourAngstromCubeBehindIt)
{
    CPBCData cell;
    EXPECT_EQ(cell.LatticeDimension(), 0);
    EXPECT_EQ(cell.VertexCount(), 0);
    // A type lookup goes through the vertices that take part in the current dimension, so a null
    // here means the type is not in use, and callers must test for it.
    EXPECT_EQ(cell.VertexOfType(CPBCVert::O), nullptr) << "no vertex takes part in dimension 0";
    EXPECT_EQ(cell.LatticeVector(0), nullptr);
    // Lengths and angles are held for three axes even in dimension 0, but the longest length is
    // taken over none of them and so stays 0 while each single length is 4.
    EXPECT_EQ(cell.LongestCellLength(), 0.0);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(cell.CellLength(i), 4.0);
        EXPECT_EQ(cell.CellAngle(i), 90.0);
    }

    // Raising the dimension alone exposes the cube: no vertex is placed. The second argument asks
    // for the cellUpdated signal, which is not wanted here.
    cell.SetLatticeDimension(3, false);
    ExpectVector(cell.LatticeVector(0), {4, 0, 0}, 1e-12, "a");
    ExpectVector(cell.LatticeVector(1), {0, 4, 0}, 1e-12, "b");
    ExpectVector(cell.LatticeVector(2), {0, 0, 4}, 1e-12, "c");
    ExpectVector(cell.CellOrigin(false), {0, 0, 0}, 1e-12, "origin");
    // Combined corners are O plus the vectors they name, so ABC is (4, 0, 0) + (0, 4, 0) + (0, 0,
    // 4).
    ExpectVector(cell.VertexOfType(CPBCVert::ABC)->Pos(), {4, 4, 4}, 1e-12, "abc");
    ExpectVector(cell.VertexOfType(CPBCVert::AC)->Pos(), {4, 0, 4}, 1e-12, "ac");
    ExpectVector(cell.VertexOfType(CPBCVert::BC)->Pos(), {0, 4, 4}, 1e-12, "bc");
    EXPECT_EQ(cell.LongestCellLength(), 4.0);
}

TEST(CellModel, OutOfRangeAccessorsGiveNeutralValues)
{
    CPBCData cell;
    cell.SetLatticeDimension(2, false);
    // Lengths and angles are limited by the three axes, not by the dimension, so index 3 is the
    // first bad one and gives 0. Vectors are limited by the dimension, so in a plane index 1 is
    // the last good one.
    EXPECT_EQ(cell.CellLength(3), 0.0);
    EXPECT_EQ(cell.CellAngle(3), 0.0);
    EXPECT_NE(cell.LatticeVector(1), nullptr);
    EXPECT_EQ(cell.LatticeVector(2), nullptr) << "c does not exist in a plane";
    EXPECT_EQ(cell.LatticeVector(-1), nullptr);
    EXPECT_EQ(cell.RefLatticeVector(2), nullptr);
    EXPECT_EQ(cell.VertexOfType(CPBCVert::C), nullptr) << "only the first four vertices take part";
    EXPECT_EQ(cell.VertexOfType(CPBCVert::None), nullptr);
    cell.SetLatticeDimension(4, false);
    EXPECT_EQ(cell.LatticeDimension(), 2) << "a dimension above 3 changes nothing";
    cell.SetLatticeDimension(-1, false);
    EXPECT_EQ(cell.LatticeDimension(), 2);
}

TEST(CellModel, LongestLengthCountsOnlyTheLatticeDirections)
{
    CPBCData cell;
    // Only a is given a length. Had the longest length looked at all three axes, the 4 still held
    // for b would win over 3.
    PlaceCell(cell, CellShape{"line", 1, {1, 1, 1}, {3, 0, 0}, {}, {}});
    EXPECT_DOUBLE_EQ(cell.CellLength(0), 3.0);
    EXPECT_DOUBLE_EQ(cell.CellLength(1), 4.0) << "b keeps its length outside the dimension";
    EXPECT_DOUBLE_EQ(cell.LongestCellLength(), 3.0);
}

TEST(CellModel, VectorsLengthsAndAnglesFollowTheVertices)
{
    CPBCData cell;
    // a along x, b at 60 degrees to it in the xy-plane, c tilted 120 degrees from a.
    const double s = std::sqrt(3.0);
    // The origin is off zero so that a vector read as a bare vertex position, without subtracting
    // O, would fail. The lengths are |b| = sqrt(2.25 + 6.75) = 3 and |c| = sqrt(4 + 12) = 4.
    PlaceCell(cell, CellShape{"tilted", 3, {1, 2, 3}, {2, 0, 0}, {1.5, 1.5 * s, 0}, {-2, 0, 2 * s}});
    ExpectVector(cell.LatticeVector(0), {2, 0, 0}, 1e-12, "a");
    ExpectVector(cell.LatticeVector(1), {1.5, 1.5 * s, 0}, 1e-12, "b");
    ExpectVector(cell.LatticeVector(2), {-2, 0, 2 * s}, 1e-12, "c");
    EXPECT_NEAR(cell.CellLength(0), 2, 1e-12);
    EXPECT_NEAR(cell.CellLength(1), 3, 1e-12);
    EXPECT_NEAR(cell.CellLength(2), 4, 1e-12);
    // Angle i lies between the two vectors other than i. Here a.c / (|a| |c|) = -4 / 8 = -0.5
    // gives 120 degrees, and a.b / (|a| |b|) = 3 / 6 = 0.5 gives 60.
    EXPECT_NEAR(cell.CellAngle(1), 120, 1e-9);   // beta, between a and c
    EXPECT_NEAR(cell.CellAngle(2), 60, 1e-9);    // gamma, between a and b
    // alpha from b.c / (|b| |c|) = (-3 + 0) / 12
    EXPECT_NEAR(cell.CellAngle(0), std::acos(-0.25) * 180 / M_PI, 1e-9);
    // The combined corners are sums from O.
    ExpectVector(cell.VertexOfType(CPBCVert::ABC)->Pos(), {1 + 2 + 1.5 - 2, 2 + 1.5 * s, 3 + 2 * s}, 1e-12, "abc");
}

// The edges of each dimension, from the vertex nearer O: types and axis.
TEST(CellModel, EdgesAreStoredOnceOnTheEndNearerTheOrigin)
{
    using Edge = std::tuple<int, int, int>;
    // Each entry is the near type, the far type and the axis counted from 1, so 3 means the edge
    // runs along c. The row for dimension d stands at d - 1, and the rows hold 1, 4 and 12 edges.
    const std::vector<std::vector<Edge>> edgesOfDimension = {
        {{CPBCVert::O, CPBCVert::A, 1}},
        {{CPBCVert::O, CPBCVert::A, 1}, {CPBCVert::O, CPBCVert::B, 2},
         {CPBCVert::A, CPBCVert::AB, 2}, {CPBCVert::B, CPBCVert::AB, 1}},
        {{CPBCVert::O, CPBCVert::A, 1}, {CPBCVert::O, CPBCVert::B, 2}, {CPBCVert::O, CPBCVert::C, 3},
         {CPBCVert::A, CPBCVert::AB, 2}, {CPBCVert::A, CPBCVert::AC, 3}, {CPBCVert::B, CPBCVert::AB, 1},
         {CPBCVert::B, CPBCVert::BC, 3}, {CPBCVert::C, CPBCVert::AC, 1}, {CPBCVert::C, CPBCVert::BC, 2},
         {CPBCVert::AB, CPBCVert::ABC, 3}, {CPBCVert::AC, CPBCVert::ABC, 2}, {CPBCVert::BC, CPBCVert::ABC, 1}},
    };
    // The place of a type in the list depends on the dimension: AB is at index 3 in a plane but at
    // 4 in three dimensions, where C takes index 3. Code must therefore look vertices up by type,
    // not by a fixed index.
    const std::vector<std::vector<int>> typesOfDimension = {
        {CPBCVert::O, CPBCVert::A},
        {CPBCVert::O, CPBCVert::A, CPBCVert::B, CPBCVert::AB},
        {CPBCVert::O, CPBCVert::A, CPBCVert::B, CPBCVert::C, CPBCVert::AB, CPBCVert::ABC, CPBCVert::AC, CPBCVert::BC},
    };

    // One cell goes through all three dimensions, so indices and edges must be rebuilt at each
    // change. An edge left over from the dimension before would turn up in the found set.
    CPBCData cell;
    for (int dim = 1; dim <= 3; ++dim) {
        cell.SetLatticeDimension(dim, false);
        ASSERT_EQ(cell.VertexCount(), int(typesOfDimension[dim - 1].size()));
        // A set makes the order of edges within a vertex irrelevant. An edge stored at its far end
        // as well would appear with its two types swapped and break the equality.
        std::set<Edge> found;
        int position = 0;
        for (int type : typesOfDimension[dim - 1]) {
            const CPBCVert* vertex = cell.VertexOfType(type);
            ASSERT_NE(vertex, nullptr) << "dimension " << dim << " type " << type;
            EXPECT_EQ(vertex->Index(), position++) << "list order, dimension " << dim;
            for (int i = 0; i < vertex->EdgeCount(); ++i) {
                ASSERT_NE(vertex->EdgeTarget(i), nullptr);
                found.insert({vertex->Type(), vertex->EdgeTarget(i)->Type(), vertex->EdgeAxis(i)});
            }
        }
        const std::set<Edge> expected(edgesOfDimension[dim - 1].begin(), edgesOfDimension[dim - 1].end());
        EXPECT_EQ(found, expected) << "dimension " << dim;
    }
}

TEST(CellModel, VertexSettersRefuseOutOfRangeValues)
{
    CPBCVert vertex;
    EXPECT_EQ(vertex.Size(), 0.025);
    // A refused size leaves the old value. Zero is the lowest size accepted, as the next call
    // shows.
    vertex.SetSize(-1);
    EXPECT_EQ(vertex.Size(), 0.025);
    vertex.SetSize(0);
    EXPECT_EQ(vertex.Size(), 0.0);

    CPBCVert target;
    // The count opens slots 0 and 1. It has to be set before SetEdge, which ignores a slot at or
    // beyond the count.
    vertex.SetEdgeCount(2);
    vertex.SetEdge(1, 3, &target);
    vertex.SetEdge(2, 1, &target);   // beyond the edge count: ignored
    EXPECT_EQ(vertex.EdgeAxis(1), 3);
    EXPECT_EQ(vertex.EdgeTarget(1), &target);
    EXPECT_EQ(vertex.EdgeAxis(2), 0);
    EXPECT_EQ(vertex.EdgeTarget(2), nullptr);
    EXPECT_EQ(vertex.EdgeTarget(-1), nullptr);
    // A count that is too large is dropped whole rather than cut down to the maximum, so the 2 set
    // earlier remains.
    vertex.SetEdgeCount(7);
    EXPECT_EQ(vertex.EdgeCount(), 2);

    vertex.SetIndex(5);
    vertex.SetType(CPBCVert::AC);
    vertex.SetPos(1, 2, 3);
    // Index, type, size and position are copied but the edges are not, since they point at other
    // vertices. Whoever copies a vertex list has to link the copies again.
    const CPBCVert copy(vertex);
    EXPECT_EQ(copy.Index(), 5);
    EXPECT_EQ(copy.Type(), CPBCVert::AC);
    EXPECT_EQ(copy.Size(), 0.0);
    EXPECT_EQ(copy.Pos()[2], 3.0);
    EXPECT_EQ(copy.EdgeCount(), 0) << "a copied vertex starts without edges";
}

TEST(CellModel, VertexLabelsAndContainedVectors)
{
    struct Case
    {
        int type;
        const char* label;
        bool a, b, c, ab, ac, bc;
    };
    // Only O and the three single vectors have label text. A pair column is true exactly when both
    // its letters are: AC contains a and c, so ac holds while ab and bc do not.
    const Case cases[] = {
        {CPBCVert::None, "", false, false, false, false, false, false},
        {CPBCVert::O, "O", false, false, false, false, false, false},
        {CPBCVert::A, "a", true, false, false, false, false, false},
        {CPBCVert::B, "b", false, true, false, false, false, false},
        {CPBCVert::C, "c", false, false, true, false, false, false},
        {CPBCVert::AB, "", true, true, false, true, false, false},
        {CPBCVert::AC, "", true, false, true, false, true, false},
        {CPBCVert::BC, "", false, true, true, false, false, true},
        {CPBCVert::ABC, "", true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        CPBCVert vertex;
        vertex.SetType(c.type);
        EXPECT_EQ(vertex.Label(), QString::fromLatin1(c.label)) << c.type;
        EXPECT_EQ(vertex.ContainsA(), c.a) << c.type;
        EXPECT_EQ(vertex.ContainsB(), c.b) << c.type;
        EXPECT_EQ(vertex.ContainsC(), c.c) << c.type;
        EXPECT_EQ(vertex.ContainsAB(), c.ab) << c.type;
        EXPECT_EQ(vertex.ContainsAC(), c.ac) << c.type;
        EXPECT_EQ(vertex.ContainsBC(), c.bc) << c.type;
    }
}

TEST(CellModel, SignalsOnlyWhenAsked)
{
    CPBCData cell;
    QSignalSpy spy(&cell, &CPBCData::cellUpdated);
    cell.SetLatticeDimension(3, false);
    EXPECT_EQ(spy.count(), 0);
    cell.SetLatticeDimension(2, true);
    EXPECT_EQ(spy.count(), 1);
    // The spy counts from its construction, so the 2 is one signal from the dimension change plus
    // one from this update.
    cell.UpdateCell(0, true);
    EXPECT_EQ(spy.count(), 2);

    // Too few vertices for the dimension: nothing is recomputed, no signal.
    cell.ClearVertices();
    cell.UpdateCell(5, true);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(cell.VertexOfType(CPBCVert::O), nullptr);
}

TEST(CellModel, DegeneratePlacementLeavesTheCellAsItWas)
{
    CPBCData cell;
    const CellShape cube{"cube", 3, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}};
    // Each placement takes the volume to zero in a different way: a vector of no length, two
    // parallel vectors, and three vectors in one plane.
    const struct
    {
        const char* name;
        int type;
        Vec position;
    } placements[] = {
        {"a onto the origin", CPBCVert::A, {0, 0, 0}},
        {"b parallel to a", CPBCVert::B, {2, 0, 0}},
        {"c in the plane of a and b", CPBCVert::C, {3, 3, 0}},
    };
    for (const auto& placement : placements) {
        // Placing the cube anew keeps one case from building on what the last one left behind.
        PlaceCell(cell, cube);
        // SetPos moves the vertex alone. The degenerate shape is noticed in UpdateCell, which puts
        // the vertex back.
        cell.VertexOfType(placement.type)->SetPos(placement.position.data());
        cell.UpdateCell(5, false);
        ExpectVector(cell.LatticeVector(0), cube.a, 1e-12, placement.name);
        ExpectVector(cell.LatticeVector(1), cube.b, 1e-12, placement.name);
        ExpectVector(cell.LatticeVector(2), cube.c, 1e-12, placement.name);
        for (unsigned i = 0; i < 3; ++i) {
            // Dividing by a vector length of zero would leave NaN in an angle, which this check
            // catches.
            EXPECT_TRUE(std::isfinite(cell.CellAngle(i))) << placement.name;
            EXPECT_DOUBLE_EQ(cell.CellLength(i), 4.0) << placement.name;
        }
        // The origin is at zero, so the corner a vertex returns to equals its lattice vector.
        ExpectVector(cell.VertexOfType(placement.type)->Pos(),
                     placement.type == CPBCVert::A ? cube.a : placement.type == CPBCVert::B ? cube.b : cube.c,
                     1e-12, "the vertex goes back to its corner");
    }
}

TEST(CellModel, ReferenceCellKeepsTheCellBeforeTheEdit)
{
    CPBCData cell;
    const CellShape before{"before", 3, {1, 0, 0}, {4, 0, 0}, {0, 5, 0}, {0, 0, 6}};
    PlaceCell(cell, before);
    // The snapshot is taken at this call, so it must come before the edit. Placing the second
    // shape leaves the snapshot alone.
    cell.SaveReferenceCell();
    PlaceCell(cell, CellShape{"after", 3, {0, 0, 0}, {8, 0, 0}, {0, 5, 1}, {0, 0, 6}});

    ExpectVector(cell.RefLatticeVector(0), before.a, 1e-12, "reference a");
    ExpectVector(cell.RefLatticeVector(1), before.b, 1e-12, "reference b");
    ExpectVector(cell.CellOrigin(true), before.origin, 1e-12, "reference origin");
    ExpectVector(cell.LatticeVector(0), {8, 0, 0}, 1e-12, "current a");

    const Vec p = before.PointAt({0.25, 0.5, 0.75});
    double f[3];
    // The last argument picks the cell: true converts with the saved vectors and origin, false
    // with the current ones.
    cell.CartesianToFractional(p.data(), f, true);
    ExpectVector(f, {0.25, 0.5, 0.75}, 1e-12, "fractional in the reference cell");
    double back[3];
    cell.FractionalToCartesian(f, back, true);
    ExpectVector(back, p, 1e-12, "Cartesian from the reference cell");

    cell.CartesianToFractional(p.data(), f, false);
    EXPECT_NEAR(f[0], (p[0] - 0) / 8, 1e-12) << "the current cell is the new one";
}

} // namespace
