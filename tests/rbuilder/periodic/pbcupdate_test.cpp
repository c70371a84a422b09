// The cell model's initial state, its copies and the cell update: lengths,
// angles turned by each change mode, cells that cannot exist, axis
// exchange, replication and the handedness of a grown cell.

#include "../cellsupport.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

using cellsupport::CellShape;
using cellsupport::PlaceCell;
using cellsupport::Vec;

namespace {

// Copies the three numbers out of the cell, so a vector taken before an edit keeps its old value;
// the before-and-after comparisons below rely on this.
Vec UpdatedVectorOf(const CPBCData& cell, int i)
{
    const double* v = cell.LatticeVector(i);
    return {v[0], v[1], v[2]};
}

double Length(const Vec& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double UpdateAngleBetween(const Vec& u, const Vec& v)
{
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, so it is
    // clamped to -1..1 first. A zero vector makes 0/0 here, which the clamp turns into 1 and so
    // into 0 degrees.
    const double c = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (Length(u) * Length(v));
    return std::acos(std::max(-1.0, std::min(1.0, c))) * 180 / M_PI;
}

// The tolerance is absolute and per component. A tolerance of 0 demands identical numbers, which
// the tests use to show that vectors were not even recomputed into something close.
void ExpectUpdatedVector(const Vec& v, const Vec& expected, double tol, const char* what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(v[k], expected[k], tol) << what << " component " << k;
}

// Angles alpha, beta, gamma measured from the vectors themselves.
Vec MeasuredAngles(const CPBCData& cell)
{
    // Works from the vectors and not from CellAngle, so the stored angles and the geometry can be
    // checked against each other. Entry i is the angle between the two vectors other than i: alpha
    // lies between b and c.
    const Vec a = UpdatedVectorOf(cell, 0), b = UpdatedVectorOf(cell, 1), c = UpdatedVectorOf(cell, 2);
    return {UpdateAngleBetween(b, c), UpdateAngleBetween(a, c), UpdateAngleBetween(a, b)};
}

TEST(CellModelState, NewCellStartsAsAMoleculeWithGroupOneEverywhere)
{
    CPBCData cell;
    EXPECT_EQ(cell.LatticeDimension(), 0);
    EXPECT_EQ(cell.VertexListSize(), 8);
    for (int dim = 0; dim < 4; ++dim) {
        EXPECT_EQ(cell.ActiveSpaceGroup(dim), 1) << dim;
        EXPECT_EQ(cell.ActivePossibleSpaceGroup(dim), 1) << dim;
        EXPECT_EQ(cell.ActiveApproximateSpaceGroup(dim), 0) << dim;
    }
    // Dimensions outside 0..3 answer with group 1, and an angle index past 2 answers with mode -1.
    EXPECT_EQ(cell.ActiveSpaceGroup(-1), 1);
    EXPECT_EQ(cell.ActiveSpaceGroup(7), 1);
    EXPECT_FALSE(cell.SymmetryEnabled());
    EXPECT_EQ(cell.AngleChangeMode(3), -1);
    // Reading 2 after the refused 3 also shows that 2 is the starting mode, the one that turns
    // both vectors.
    cell.SetAngleChangeMode(0, 3);
    EXPECT_EQ(cell.AngleChangeMode(0), 2) << "a mode above 2 is refused";

    // A first growth to three dimensions gives a cube of edge 4 along the axes. The expected
    // numbers of many tests below start from this cube.
    cell.SetLatticeDimension(3, false);
    ExpectUpdatedVector(UpdatedVectorOf(cell, 0), {4, 0, 0}, 1e-12, "a");
    ExpectUpdatedVector(UpdatedVectorOf(cell, 1), {0, 4, 0}, 1e-12, "b");
    ExpectUpdatedVector(UpdatedVectorOf(cell, 2), {0, 0, 4}, 1e-12, "c");
    EXPECT_EQ(cell.LatticeSystem(3), 15) << "cubic";
}

TEST(CellModelUpdate, LengthEditRescalesOnlyThatVector)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    // Connected after the dimension is set, so the count holds the signals of the length edits
    // alone.
    QSignalSpy spy(&cell, &CPBCData::cellUpdated);
    EXPECT_TRUE(cell.SetCellLength(0, 5.0, true, false));
    EXPECT_EQ(spy.count(), 1);
    ExpectUpdatedVector(UpdatedVectorOf(cell, 0), {5, 0, 0}, 1e-12, "a");
    ExpectUpdatedVector(UpdatedVectorOf(cell, 1), {0, 4, 0}, 1e-12, "b");
    // ABC is the corner reached by adding all three vectors, and its x comes from a alone: 5 + 0 +
    // 0. It shows that the vertices were moved together with the vector.
    EXPECT_NEAR(cell.VertexOfType(CPBCVert::ABC)->Pos()[0], 5, 1e-12);

    // Unchanged, zero, negative and non-finite lengths change nothing.
    EXPECT_TRUE(cell.SetCellLength(0, 5.0, true, false));
    EXPECT_FALSE(cell.SetCellLength(1, 0.0, true, false));
    EXPECT_FALSE(cell.SetCellLength(1, -2.0, true, false));
    EXPECT_FALSE(cell.SetCellLength(1, std::nan(""), true, false));
    // Lengths have the indices 0 to 2, so 3 is refused although 2.0 is a good length.
    EXPECT_FALSE(cell.SetCellLength(3, 2.0, true, false));
    // A length so small that a fractional coordinate along it overflows.
    EXPECT_FALSE(cell.SetCellLength(1, 1e-320, true, false));
    // Still the one signal of the first edit: setting 5.0 again reports success but announces
    // nothing, and the refused values announce nothing either.
    EXPECT_EQ(spy.count(), 1);
    // Compared exactly, since a refused length must not be stored; a later update would build the
    // cell from it.
    EXPECT_EQ(cell.CellLength(1), 4.0);
    const double point[3] = {1, 1, 1};
    double fractional[3] = {0, 0, 0};
    // The conversion divides by the size of the cell, and 1/1e-320 is beyond the largest double,
    // about 1.8e308. Finite results show that the conversion still works from the length 4.
    cell.CartesianToFractional(point, fractional, false);
    for (double f : fractional)
        EXPECT_TRUE(std::isfinite(f));
}

TEST(CellModelUpdate, GammaOf120TurnsAAndBBy15DegreesEach)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    // The expected vectors hold for mode 2, which shares the change between a and b: 120 - 90 =
    // 30, so a goes from 0 to -15 degrees and b from 90 to 105.
    ASSERT_EQ(cell.AngleChangeMode(2), 2);
    EXPECT_TRUE(cell.SetCellAngle(2, 120, false, false));
    const double r = M_PI / 180;
    ExpectUpdatedVector(UpdatedVectorOf(cell, 0), {4 * std::cos(-15 * r), 4 * std::sin(-15 * r), 0}, 1e-9, "a");
    ExpectUpdatedVector(UpdatedVectorOf(cell, 1), {4 * std::cos(105 * r), 4 * std::sin(105 * r), 0}, 1e-9, "b");
    ExpectUpdatedVector(UpdatedVectorOf(cell, 2), {0, 0, 4}, 1e-12, "c");
    // Exact on purpose: a and b turn within the plane that c stands on, so alpha and beta must
    // stay at 90 without rounding noise.
    EXPECT_EQ(cell.CellAngle(0), 90.0);
    EXPECT_EQ(cell.CellAngle(1), 90.0);
    EXPECT_EQ(cell.LatticeSystem(3), 14) << "hexagonal, c unique";
}

// One angle set to 70 degrees on a 3 x 4 x 5 box: which vectors move for
// each change mode; the other angles and every length stay.
struct AngleModeCase
{
    int angle;
    // Mode 0 turns the first of the two vectors that enclose the angle, mode 1 the second, and
    // mode 2 both. For beta, between a and c, these are a, c, and a with c.
    unsigned mode;
    // Indexed by vector. The vector that does not enclose the angle is false in each row: a for
    // alpha, b for beta, c for gamma.
    bool moves[3];
};

class AngleChangeModes : public ::testing::TestWithParam<AngleModeCase>
{};

TEST_P(AngleChangeModes, TurnOnlyTheChosenVectors)
{
    const AngleModeCase& c = GetParam();
    CPBCData cell;
    // The three lengths differ so that exchanged vectors show up as wrong lengths, and the origin
    // is off zero so that the vertex check at the end can tell a vertex from a bare vector.
    PlaceCell(cell, CellShape{"box", 3, {1, 2, 3}, {3, 0, 0}, {0, 4, 0}, {0, 0, 5}});
    const Vec before[3] = {UpdatedVectorOf(cell, 0), UpdatedVectorOf(cell, 1), UpdatedVectorOf(cell, 2)};
    // Has to come before the angle edit, which chooses the vectors to turn by the mode set at that
    // moment.
    cell.SetAngleChangeMode(unsigned(c.angle), c.mode);
    EXPECT_TRUE(cell.SetCellAngle(c.angle, 70, false, false));

    const Vec measured = MeasuredAngles(cell);
    for (int i = 0; i < 3; ++i) {
        // The two other angles stay at 90 only if the turn happens in the plane of the two
        // enclosing vectors, which the third one stands on.
        EXPECT_NEAR(measured[i], i == c.angle ? 70 : 90, 1e-8) << "angle " << i;
        EXPECT_NEAR(Length(UpdatedVectorOf(cell, i)), Length(before[i]), 1e-10) << "length " << i;
        const Vec now = UpdatedVectorOf(cell, i);
        // The sum of the component changes is compared with 1e-9, well above rounding. A real turn
        // is far larger: the shortest vector, length 3, turned by 10 degrees moves its tip by
        // about 0.52.
        const bool moved = std::abs(now[0] - before[i][0]) + std::abs(now[1] - before[i][1])
                           + std::abs(now[2] - before[i][2]) > 1e-9;
        EXPECT_EQ(moved, c.moves[i]) << "vector " << i;
    }
    // The vertices follow the vectors from the unchanged origin.
    ExpectUpdatedVector({cell.VertexOfType(CPBCVert::A)->Pos()[0], cell.VertexOfType(CPBCVert::A)->Pos()[1],
                  cell.VertexOfType(CPBCVert::A)->Pos()[2]},
                 {1 + UpdatedVectorOf(cell, 0)[0], 2 + UpdatedVectorOf(cell, 0)[1], 3 + UpdatedVectorOf(cell, 0)[2]}, 1e-12, "a vertex");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AngleChangeModes,
    ::testing::Values(AngleModeCase{0, 0, {false, true, false}}, AngleModeCase{0, 1, {false, false, true}},
                      AngleModeCase{0, 2, {false, true, true}}, AngleModeCase{1, 0, {true, false, false}},
                      AngleModeCase{1, 1, {false, false, true}}, AngleModeCase{1, 2, {true, false, true}},
                      AngleModeCase{2, 0, {true, false, false}}, AngleModeCase{2, 1, {false, true, false}},
                      AngleModeCase{2, 2, {true, true, false}}));

TEST(CellModelUpdate, InAPlaneOnlyGammaTurnsAndTheCellStaysInItsPlane)
{
    CPBCData cell;
    // A slab in the xz-plane: the stored c of the cube does not stand on it.
    PlaceCell(cell, CellShape{"slab", 2, {0, 0, 0}, {3, 0, 0}, {0, 0, 3}, {}});
    EXPECT_TRUE(cell.SetCellAngle(2, 60, false, false));
    const Vec a = UpdatedVectorOf(cell, 0), b = UpdatedVectorOf(cell, 1);
    EXPECT_NEAR(UpdateAngleBetween(a, b), 60, 1e-8);
    // Both vectors started with y = 0. They keep it only if they turn about the normal of their
    // own plane; a turn about the stored c would lift them out of it.
    EXPECT_NEAR(a[1], 0, 1e-10);
    EXPECT_NEAR(b[1], 0, 1e-10);

    const Vec aBefore = UpdatedVectorOf(cell, 0);
    // Alpha needs a third vector. The call still reports success in a plane, so true here does not
    // mean that something moved.
    EXPECT_TRUE(cell.SetCellAngle(0, 70, false, false));
    ExpectUpdatedVector(UpdatedVectorOf(cell, 0), aBefore, 1e-12, "alpha does not exist in a plane");
}

TEST(CellModelUpdate, AnglesSetOneAtATimeWaitForARealTriple)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    QSignalSpy spy(&cell, &CPBCData::cellUpdated);
    // A reader sets a, alpha, b, beta, c, gamma in turn.
    EXPECT_TRUE(cell.SetCellLength(0, 5, true, false));
    EXPECT_TRUE(cell.SetCellAngle(0, 30, true, false));
    EXPECT_TRUE(cell.SetCellLength(1, 5, true, false));
    const Vec before[3] = {UpdatedVectorOf(cell, 0), UpdatedVectorOf(cell, 1), UpdatedVectorOf(cell, 2)};
    // Taken after the valid edits, so the later comparison counts just the signals sent while the
    // angles make no cell.
    const int signalCount = spy.count();

    // 30, 30, 90 makes no cell: the angle is kept, the vectors wait.
    EXPECT_FALSE(cell.SetCellAngle(1, 30, true, false));
    // The angle is stored although the call returned false. Without that, a reader that sets
    // angles in turn could never reach a triple whose intermediate steps are impossible.
    EXPECT_EQ(cell.CellAngle(1), 30.0);
    // False says that no vectors were made, not that the 5 was dropped: c comes out with length 5
    // below, once gamma is set.
    EXPECT_FALSE(cell.SetCellLength(2, 5, true, false));
    EXPECT_EQ(spy.count(), signalCount);
    for (int i = 0; i < 3; ++i)
        ExpectUpdatedVector(UpdatedVectorOf(cell, i), before[i], 0, "vectors wait");
    double f[3];
    const double p[3] = {1, 1, 1};
    cell.CartesianToFractional(p, f, false);
    for (double x : f)
        EXPECT_TRUE(std::isfinite(x)) << "conversions keep working";

    // Now each angle is smaller than the sum of the other two, 30 < 60, and the waiting lengths
    // and angles can all take effect. Before, gamma was 90 against 30 + 30 = 60.
    EXPECT_TRUE(cell.SetCellAngle(2, 30, true, false));
    EXPECT_TRUE(cell.UpdateCell(4, false));
    const Vec measured = MeasuredAngles(cell);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Length(UpdatedVectorOf(cell, i)), 5, 1e-9) << i;
        EXPECT_NEAR(measured[i], 30, 1e-8) << i;
    }
}

TEST(CellModelUpdate, AnglesOfNoCellKeepTheLastRealVectors)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    // 120, 90, 90 and then 120, 120, 90 are both real cells, so these two edits go through and
    // give the last real vectors.
    EXPECT_TRUE(cell.SetCellAngle(0, 120, false, false));
    EXPECT_TRUE(cell.SetCellAngle(1, 120, false, false));
    const Vec before[3] = {UpdatedVectorOf(cell, 0), UpdatedVectorOf(cell, 1), UpdatedVectorOf(cell, 2)};
    // 120, 120, 120 puts the three vectors in one plane.
    EXPECT_FALSE(cell.SetCellAngle(2, 120, false, false));
    // The squared volume factor is 1 - 3 * 0.25 - 2 * 0.125 = 0 for three angles of 120, so this
    // is the exact border between a cell and none, and it has to count as none.
    EXPECT_FALSE(cell.UpdateCell(4, false));
    for (int i = 0; i < 3; ++i)
        ExpectUpdatedVector(UpdatedVectorOf(cell, i), before[i], 0, "last real vectors");
    // The vectors did not change, so their measured angles are those from before the failed edit.
    // The stored gamma must have gone back to its measured value and not show the 120 that was
    // asked for.
    const Vec measured = MeasuredAngles(cell);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(cell.CellAngle(unsigned(i)), measured[i], 1e-9) << "angles follow the vectors";

    // Angles outside (0, 180) are never stored.
    for (double bad : {0.0, 180.0, -10.0, 200.0, std::nan(""), HUGE_VAL})
        EXPECT_FALSE(cell.SetCellAngle(0, bad, false, false)) << bad;
    EXPECT_NEAR(cell.CellAngle(0), measured[0], 1e-9);
}

TEST(CellModelUpdate, SwitchingAxesExchangesLengthsAndAnglesWithOneSignal)
{
    CPBCData cell;
    cell.SetLatticeDimension(2, false);
    QSignalSpy spy(&cell, &CPBCData::cellUpdated);
    cell.SwitchCellAxes(2, true);
    EXPECT_EQ(spy.count(), 0) << "b and c cannot be exchanged in a plane";

    cell.SetLatticeDimension(3, false);
    cell.SetCellLength(0, 3, false, false);
    cell.SetCellLength(1, 4, false, false);
    cell.SetCellLength(2, 5, false, false);
    cell.SetCellAngle(0, 80, false, false);
    cell.SetCellAngle(1, 85, false, false);
    cell.SetCellAngle(2, 95, false, false);
    // Asserted first because the exchange below is only meaningful on vectors that already carry
    // the lengths 3, 4, 5 and the angles 80, 85, 95.
    ASSERT_TRUE(cell.UpdateCell(4, false));
    // Drops the signals of the set-up edits, so that the exchange is counted alone.
    spy.clear();
    cell.SwitchCellAxes(2, true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_NEAR(cell.CellLength(1), 5, 1e-12);
    EXPECT_NEAR(cell.CellLength(2), 4, 1e-12);
    // With b and c exchanged, alpha stays, since it lies between these two. Beta, between a and c,
    // and gamma, between a and b, trade places: 80, 85, 95 becomes 80, 95, 85.
    const Vec measured = MeasuredAngles(cell);
    EXPECT_NEAR(measured[0], 80, 1e-7);
    EXPECT_NEAR(measured[1], 95, 1e-7);
    EXPECT_NEAR(measured[2], 85, 1e-7);
    EXPECT_NEAR(Length(UpdatedVectorOf(cell, 1)), 5, 1e-9);
}

TEST(CellModelUpdate, ReplicationCountsHaveTheirMinimums)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    EXPECT_FALSE(cell.SetReplicationCount(0, 1));
    EXPECT_FALSE(cell.SetReplicationCount(3, 0));
    // There are six counts, 0 to 5, so 6 is refused even with an acceptable value.
    EXPECT_FALSE(cell.SetReplicationCount(6, 2));
    EXPECT_EQ(cell.RepCount(0), 2);
    EXPECT_EQ(cell.RepCount(3), 1);
    EXPECT_TRUE(cell.SetReplicationCount(0, 3));
    EXPECT_TRUE(cell.SetReplicationCount(3, 2));
    EXPECT_EQ(cell.RepCount(0), 3);
    EXPECT_EQ(cell.RepCount(3), 2);
    // A count n gives 2n - 1 cells along its axis: 3 gives 5, and the untouched 2s give 3 each.
    // Raising count 3 does not enter this product.
    EXPECT_EQ(cell.ReplicaCellCount(), 5 * 3 * 3);
}

TEST(CellModelUpdate, AGrownLeftHandedCellTurnsC)
{
    CPBCData cell;
    PlaceCell(cell, CellShape{"left-handed", 3, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, -4}});
    // a x b points along +z and c along -z, so the triple product is 4 * 4 * -4 = -64. Placing the
    // cell leaves it left-handed.
    EXPECT_FALSE(cell.IsRightHanded());
    // The cell has to lose its third dimension and gain it again, because c is turned when the
    // dimension grows.
    cell.SetLatticeDimension(2, false);
    cell.SetLatticeDimension(3, false);
    ExpectUpdatedVector(UpdatedVectorOf(cell, 2), {0, 0, 4}, 1e-12, "c inverted on growing");
    EXPECT_TRUE(cell.IsRightHanded());
    ExpectUpdatedVector(UpdatedVectorOf(cell, 0), {4, 0, 0}, 1e-12, "a stays");
}

TEST(CellModelCopy, CopyIsMemberCompleteWithItsOwnVertices)
{
    CPBCData source;
    PlaceCell(source, CellShape{"box", 3, {1, 0, 0}, {3, 0, 0}, {0, 4, 0}, {0, 0, 5}});
    // The settings are given values unlike those of a new cell where these are known, such as 3
    // for a count of 2, so that a member left out of the copy shows.
    source.SetReplicationCount(1, 3);
    source.SetSymmetryEnabled(true);
    source.SetSymmTolerance(0.05);
    source.SetAngleLocked(2, true);
    source.SetMillerIndex(0, 1);
    source.SetRepContentsView(1);

    QSignalSpy spy(&source, &CPBCData::cellUpdated);
    const CPBCData copy(source);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(copy.LatticeDimension(), 3);
    EXPECT_EQ(copy.RepCount(1), 3);
    EXPECT_TRUE(copy.SymmetryEnabled());
    EXPECT_EQ(copy.SymmTolerance(), 0.05);
    EXPECT_TRUE(copy.AngleLocked(2));
    EXPECT_EQ(copy.MillerIndex(0), 1);
    EXPECT_EQ(copy.MillerPointCount(), source.MillerPointCount());
    EXPECT_EQ(copy.RepContentsView(), 1);
    EXPECT_EQ(copy.LatticeChoiceNames(3), source.LatticeChoiceNames(3));

    ASSERT_EQ(copy.VertexListSize(), source.VertexListSize());
    for (int i = 0; i < copy.VertexListSize(); ++i) {
        const CPBCVert* v = copy.VertexAt(i);
        // The copy needs vertex objects of its own; shared ones would move with the source.
        EXPECT_NE(v, source.VertexAt(i));
        EXPECT_EQ(v->Type(), source.VertexAt(i)->Type());
        ASSERT_EQ(v->EdgeCount(), source.VertexAt(i)->EdgeCount());
        for (int e = 0; e < v->EdgeCount(); ++e) {
            // An edge must lead to a vertex of the copy. A pointer taken over unchanged would lead
            // into the source and dangle once the source is gone.
            bool inCopy = false;
            for (int k = 0; k < copy.VertexListSize(); ++k)
                inCopy = inCopy || v->EdgeTarget(e) == copy.VertexAt(k);
            EXPECT_TRUE(inCopy) << "vertex " << i << " edge " << e;
            EXPECT_EQ(v->EdgeTarget(e)->Index(), source.VertexAt(i)->EdgeTarget(e)->Index());
        }
    }
}

TEST(CellModelCopy, AssignmentKeepsTheTargetsReplicationAndSettings)
{
    CPBCData source;
    PlaceCell(source, CellShape{"box", 3, {0, 1, 0}, {3, 0, 0}, {0, 4, 0}, {0, 0, 5}});
    // Gives the source a block of 5 * 5 * 5 = 125 cells against the 27 of the target, so that
    // replication taken over by mistake cannot go unseen.
    for (int d = 0; d < 3; ++d)
        source.SetReplicationCount(d, 3);
    source.SetAngleLocked(0, true);
    ASSERT_TRUE(source.SetActiveSpaceGroup(2, false, nullptr));

    CPBCData target;
    target.SetLatticeDimension(3, false);
    target.SetRepContentsView(0);
    // Unlike the copy constructor above, this brings over the geometry and the active space group,
    // while the target keeps its own replication, locks and view setting.
    target.AssignCell(source);

    EXPECT_EQ(target.RepCount(0), 2);
    EXPECT_EQ(target.ReplicaCellCount(), 27);
    // Index 27 is one past the target's last cell, 26, but would be a real cell in the source's
    // block of 125, so a nonzero kind there would betray a copied list.
    EXPECT_EQ(target.ReplicaCellType(target.HomeCellIndex()), CPBCData::HomeCell);
    EXPECT_EQ(target.ReplicaCellType(27), 0) << "the kinds are made for the target's own block";
    EXPECT_FALSE(target.AngleLocked(0));
    EXPECT_EQ(target.RepContentsView(), 0);
    EXPECT_EQ(target.ActiveSpaceGroup(3), 2);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(target.CellLength(i), source.CellLength(i));
    for (int i = 0; i < 8; ++i) {
        ExpectUpdatedVector({target.VertexAt(i)->Pos()[0], target.VertexAt(i)->Pos()[1], target.VertexAt(i)->Pos()[2]},
                     {source.VertexAt(i)->Pos()[0], source.VertexAt(i)->Pos()[1], source.VertexAt(i)->Pos()[2]},
                     1e-12, "vertex");
        // The edges are compared through the vertex index: the target's edge must lead to its own
        // vertex with the number that the source's edge leads to.
        for (int e = 0; e < target.VertexAt(i)->EdgeCount(); ++e)
            EXPECT_EQ(target.VertexAt(i)->EdgeTarget(e),
                      target.VertexAt(source.VertexAt(i)->EdgeTarget(e)->Index()));
    }
}

TEST(CellModelCopy, MoleculeCopyOfTheCellAssignsIt)
{
    CMolecule source;
    PlaceCell(*source.GetPBCData(), CellShape{"box", 3, {0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {0, 0, 5}});
    source.GetPBCData()->SetReplicationCount(0, 4);
    CMolecule target;
    target.CopyFrom(&source, CMolecule::CopyCell);
    EXPECT_EQ(target.GetPBCData()->LatticeDimension(), 3);
    EXPECT_EQ(target.GetPBCData()->CellLength(2), 5.0);
    // The source has 4 here. The starting 2 shows that copying a molecule's cell follows the rules
    // of AssignCell, not those of the copy constructor.
    EXPECT_EQ(target.GetPBCData()->RepCount(0), 2);
}

} // namespace
