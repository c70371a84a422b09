// Placing cell vertices, the lattice system and its constraints, and
// changing lengths for an intercell distance.

#include "../cellsupport.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/spacegroup.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

using cellsupport::CellShape;
using cellsupport::PlaceCell;
using cellsupport::Vec;

namespace {

// Copies the components, so the result stays valid as a record after later edits. The index must
// be below the dimension, because LatticeVector returns null otherwise and this reads it
// unchecked.
Vec VectorOf(const CPBCData& cell, int i)
{
    const double* v = cell.LatticeVector(i);
    return {v[0], v[1], v[2]};
}

Vec PlacedPositionOf(const CPBCData& cell, int type)
{
    const double* p = cell.VertexOfType(type)->Pos();
    return {p[0], p[1], p[2]};
}

void ExpectPlacedVector(const Vec& v, const Vec& expected, double tol, const char* what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(v[k], expected[k], tol) << what << " component " << k;
}

// Works from the Cartesian vectors, so a test can tell a vector that really turned from an angle
// value that was merely stored. Neither vector may have zero length.
double AngleBetween(const Vec& u, const Vec& v)
{
    const double uu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double vv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return std::acos((u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (uu * vv)) * 180 / M_PI;
}

// A 3-D cell from lengths and angles, built in the standard orientation.
void SetShape(CPBCData& cell, int dim, const Vec& lengths, const Vec& angles)
{
    cell.SetLatticeDimension(dim, false);
    // The last argument is false so that a lattice system's constraints do not carry one length
    // over to the other axes. The shape is built as a whole by the UpdateCell call at the end.
    for (int i = 0; i < 3; ++i)
        cell.SetCellLength(i, lengths[i], false, false);
    for (int i = 0; i < 3; ++i)
        cell.SetCellAngle(i, angles[i], false, false);
    // The assertion leaves only this helper, so a caller goes on with whatever cell resulted.
    ASSERT_TRUE(cell.UpdateCell(4, false));
}

// The index counts within the list offered for the current shape, so the shape has to be set
// first. A name not on the list becomes index -1, which is why callers assert the result.
bool Choose(CPBCData& cell, const QString& name)
{
    return cell.SetLatticeChoice(cell.LatticeChoiceNames(-1).indexOf(name), -1);
}

struct ClassificationCase
{
    const char* name;
    int dim;
    Vec lengths;
    Vec angles;
    // Codes have meaning only together with the dimension: 2 is the square lattice in a plane but
    // monoclinic with a unique in three dimensions.
    int code;
};

void PrintTo(const ClassificationCase& c, std::ostream* out)
{
    *out << c.name;
}

class LatticeClassification : public ::testing::TestWithParam<ClassificationCase>
{};

TEST_P(LatticeClassification, CodeFollowsLengthsAndAngles)
{
    const ClassificationCase& c = GetParam();
    CPBCData cell;
    SetShape(cell, c.dim, c.lengths, c.angles);
    // Passing -1 makes the cell use its own dimension, which differs from case to case.
    EXPECT_EQ(cell.LatticeSystem(-1), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LatticeClassification,
    ::testing::Values(ClassificationCase{"cubic", 3, {5, 5, 5}, {90, 90, 90}, 15},
                      ClassificationCase{"tetragonal a", 3, {7, 5, 5}, {90, 90, 90}, 7},
                      ClassificationCase{"tetragonal b", 3, {5, 7, 5}, {90, 90, 90}, 8},
                      ClassificationCase{"tetragonal c", 3, {5, 5, 7}, {90, 90, 90}, 9},
                      ClassificationCase{"orthorhombic", 3, {3, 4, 5}, {90, 90, 90}, 5},
                      ClassificationCase{"hexagonal a", 3, {7, 5, 5}, {120, 90, 90}, 12},
                      ClassificationCase{"hexagonal b", 3, {5, 7, 5}, {90, 120, 90}, 13},
                      ClassificationCase{"hexagonal c", 3, {5, 5, 7}, {90, 90, 120}, 14},
                      ClassificationCase{"trigonal", 3, {5, 5, 5}, {60, 60, 60}, 10},
                      ClassificationCase{"nearly trigonal", 3, {5, 5, 5}, {60, 61, 61}, 0},
                      ClassificationCase{"monoclinic a", 3, {3, 4, 5}, {100, 90, 90}, 2},
                      ClassificationCase{"monoclinic b", 3, {3, 4, 5}, {90, 100, 90}, 3},
                      ClassificationCase{"monoclinic c", 3, {3, 4, 5}, {90, 90, 100}, 4},
                      ClassificationCase{"triclinic", 3, {3, 4, 5}, {80, 85, 95}, 0},
                      ClassificationCase{"lengths 0.00005 apart are equal", 3, {3, 3.00005, 7}, {90, 90, 90}, 9},
                      ClassificationCase{"lengths 0.0001 apart are not", 3, {3, 3.0001, 7}, {90, 90, 90}, 5},
                      ClassificationCase{"square", 2, {4, 4, 4}, {90, 90, 90}, 2},
                      ClassificationCase{"hexagonal plane", 2, {4, 4, 4}, {90, 90, 120}, 3},
                      ClassificationCase{"rectangular", 2, {4, 5, 4}, {90, 90, 90}, 1},
                      ClassificationCase{"oblique", 2, {4, 5, 4}, {90, 90, 100}, 0},
                      ClassificationCase{"line", 1, {4, 5, 4}, {90, 90, 90}, 0}));

TEST(LatticeChoices, ShapeOffersLowerSystemsLimitedByTheChosenGroup)
{
    CPBCData cell;
    // With a = b = 5, c = 7 and right angles, the shape also meets the looser conditions of the
    // lower systems, so these are offered. Cubic needs a third equal length and is left out.
    SetShape(cell, 3, {5, 5, 7}, {90, 90, 90});
    EXPECT_EQ(cell.LatticeChoiceNames(3),
              (QStringList{"Triclinic", "Monoclinic, a Unique", "Monoclinic, b Unique", "Monoclinic, c Unique",
                           "Orthorhombic", "Tetragonal, c Unique"}));
    // The codes run parallel to the names and are the ones LatticeSystem returns, so the last
    // entry is the 9 of the shape itself.
    EXPECT_EQ(cell.LatticeChoiceCodes(3), (QList<int>{0, 2, 3, 4, 5, 9}));

    // A cube under an active possible group of the tetragonal P lattice.
    SetShape(cell, 3, {5, 5, 5}, {90, 90, 90});
    const int p4 = cell.SpaceGroupIdForNumber(3, 75);
    ASSERT_TRUE(cell.SetActiveSpaceGroup(p4, false, nullptr));
    // The possible group is chosen under the group made active just before, so the order of these
    // two calls matters.
    ASSERT_TRUE(cell.SetActivePossibleSpaceGroupByNumber(p4, false, -1));
    ASSERT_EQ(cell.ActivePossibleSpaceGroupRecord(-1)->m_latticeType, 12);
    EXPECT_EQ(cell.LatticeChoiceNames(3).size(), 10) << "symmetry off: every system of the cube";
    // The groups are already set at this point. Turning symmetry on is what makes them narrow the
    // list, here from ten systems to two.
    cell.SetSymmetryEnabled(true);
    EXPECT_EQ(cell.LatticeChoiceNames(3), (QStringList{"Tetragonal, c Unique", "Cubic"}));
    EXPECT_EQ(cell.LatticeChoice(3), 0) << "a choice beyond the new list falls back to the first";
}

TEST(LatticeConstraints, ConstrainedLengthEditOnACubicCellSetsAllThree)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    // The default 4 Angstrom cube makes "Cubic" available. Choosing it has to come before the
    // edit, since the constraint is taken from the choice.
    ASSERT_TRUE(Choose(cell, "Cubic"));
    // The last argument turns the constraint on, so the 6 given for a is copied to b and c.
    // SetShape passes false there to set each length by itself.
    EXPECT_TRUE(cell.SetCellLength(0, 6, false, true));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::sqrt(std::pow(VectorOf(cell, i)[0], 2) + std::pow(VectorOf(cell, i)[1], 2)
                              + std::pow(VectorOf(cell, i)[2], 2)),
                    6, 1e-12)
            << i;
}

TEST(VertexPlacement, PlacingAFollowsTheChosenLatticeSystem)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    // No system has been chosen on this cell, so nothing ties b and c to the new length of a.
    EXPECT_TRUE(cell.PlaceTV(CPBCVert::A, 5, 0, 0, true, false));
    EXPECT_DOUBLE_EQ(cell.CellLength(0), 5.0);
    EXPECT_DOUBLE_EQ(cell.CellLength(1), 4.0) << "triclinic choice: b stays";

    CPBCData cubic;
    cubic.SetLatticeDimension(3, false);
    ASSERT_TRUE(Choose(cubic, "Cubic"));
    // Under the cubic choice b and c take the new length 5 but keep their own directions.
    EXPECT_TRUE(cubic.PlaceTV(CPBCVert::A, 5, 0, 0, true, false));
    ExpectPlacedVector(VectorOf(cubic, 0), {5, 0, 0}, 1e-12, "a");
    ExpectPlacedVector(VectorOf(cubic, 1), {0, 5, 0}, 1e-12, "b follows");
    ExpectPlacedVector(VectorOf(cubic, 2), {0, 0, 5}, 1e-12, "c follows");
}

TEST(VertexPlacement, CombinedVertexMovesItsLastComponent)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    // The vertex is a sum, so one vector has to absorb the move. It is the last one named: c = (4,
    // 4, 5) - a - b = (0, 0, 5), with a and b unchanged.
    EXPECT_TRUE(cell.PlaceTV(CPBCVert::ABC, 4, 4, 5, true, false));
    ExpectPlacedVector(VectorOf(cell, 0), {4, 0, 0}, 1e-12, "a");
    ExpectPlacedVector(VectorOf(cell, 1), {0, 4, 0}, 1e-12, "b");
    ExpectPlacedVector(VectorOf(cell, 2), {0, 0, 5}, 1e-12, "c");

    // Continues from the cell just changed. From b = (0, 4, 0), the new c is (1, 4, 5) - b = (1,
    // 0, 5).
    EXPECT_TRUE(cell.PlaceTV(CPBCVert::BC, 1, 4, 5, true, false));
    ExpectPlacedVector(VectorOf(cell, 2), {1, 0, 5}, 1e-12, "bc moves c");

    // The list keeps eight vertices, so ab can be placed in a plane: b moves.
    CPBCData slab;
    slab.SetLatticeDimension(2, false);
    // The last component of ab is b, so b = (4, 6, 0) - (4, 0, 0) = (0, 6, 0).
    EXPECT_TRUE(slab.PlaceTV(CPBCVert::AB, 4, 6, 0, true, false));
    ExpectPlacedVector(VectorOf(slab, 0), {4, 0, 0}, 1e-12, "a");
    ExpectPlacedVector(VectorOf(slab, 1), {0, 6, 0}, 1e-12, "b");
    ExpectPlacedVector(PlacedPositionOf(slab, CPBCVert::AB), {4, 6, 0}, 1e-12, "ab");
}

TEST(VertexPlacement, OriginMovesEveryVector)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    QSignalSpy spy(&cell, &CPBCData::cellUpdated);
    // The vertices A, B and C stay where they are, so each vector loses (1, 1, 1): a becomes (4,
    // 0, 0) - (1, 1, 1). The combined corners are then summed again from the new O, which puts ABC
    // at (2, 2, 2). One placement sends one signal, however many vertices move.
    EXPECT_TRUE(cell.PlaceTV(CPBCVert::O, 1, 1, 1, true, true));
    EXPECT_EQ(spy.count(), 1);
    ExpectPlacedVector(VectorOf(cell, 0), {3, -1, -1}, 1e-12, "a");
    ExpectPlacedVector(VectorOf(cell, 2), {-1, -1, 3}, 1e-12, "c");
    ExpectPlacedVector(PlacedPositionOf(cell, CPBCVert::ABC), {1 + 3 - 1 - 1, 1 - 1 + 3 - 1, 1 - 1 - 1 + 3}, 1e-12, "abc");
}

TEST(VertexPlacement, RefusalsAndLeftHandedResults)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    QSignalSpy spy(&cell, &CPBCData::cellUpdated);

    // A vertex on the origin spans no cell: refused, the vertex goes back.
    EXPECT_FALSE(cell.PlaceTV(CPBCVert::A, 0, 0, 0, true, true));
    EXPECT_EQ(spy.count(), 0);
    ExpectPlacedVector(PlacedPositionOf(cell, CPBCVert::A), {4, 0, 0}, 1e-12, "a back in place");
    // Moving O onto A takes the length from a just as moving A onto O does, and it is O that goes
    // back this time.
    EXPECT_FALSE(cell.PlaceTV(CPBCVert::O, 4, 0, 0, true, true));
    ExpectPlacedVector(PlacedPositionOf(cell, CPBCVert::O), {0, 0, 0}, 1e-12, "O back in place");
    EXPECT_EQ(spy.count(), 0);

    // A type outside 1..8 changes nothing and reports the handedness.
    EXPECT_TRUE(cell.PlaceTV(9, 1, 2, 3, true, true));
    EXPECT_EQ(spy.count(), 0);

    // A left-handed result stays for the caller to restore.
    EXPECT_FALSE(cell.PlaceTV(CPBCVert::C, 0, 0, -4, true, true));
    ExpectPlacedVector(VectorOf(cell, 2), {0, 0, -4}, 1e-12, "left-handed c kept");
}

TEST(PlacementConstraints, TetragonalCellTurnsTheVectorsThatWereNotPlaced)
{
    CPBCData cell;
    // The system is offered only when a and b are already equal and the angles are right, so the
    // shape is set before Choose.
    SetShape(cell, 3, {4, 4, 6}, {90, 90, 90});
    ASSERT_TRUE(Choose(cell, "Tetragonal, c Unique"));
    // Tilting c to (1, 0, 6) would bring its angle with a to about 80.5 degrees. The constraint
    // keeps the placed vector and turns the others, so what the user moved stays put.
    EXPECT_TRUE(cell.PlaceTV(CPBCVert::C, 1, 0, 6, true, false));
    ExpectPlacedVector(VectorOf(cell, 2), {1, 0, 6}, 1e-9, "c stays as placed");
    const Vec a = VectorOf(cell, 0), b = VectorOf(cell, 1), c = VectorOf(cell, 2);
    // Measured on the vectors themselves, because a constraint applied only to the stored angles
    // would leave the cell skewed.
    EXPECT_NEAR(AngleBetween(b, c), 90, 1e-7);
    EXPECT_NEAR(AngleBetween(a, c), 90, 1e-7);
    EXPECT_NEAR(AngleBetween(a, b), 90, 1e-7);
    EXPECT_NEAR(cell.CellLength(0), 4, 1e-9);
    EXPECT_NEAR(cell.CellLength(1), 4, 1e-9);
    EXPECT_EQ(cell.LatticeSystem(3), 9);
}

TEST(PlacementConstraints, LockedGammaIsRestored)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    // Index 2 is gamma, between a and b. The lock holds the angle at its present value, 90 degrees
    // in the default cube.
    cell.SetAngleLocked(2, true);
    // At (4, 1, 0) a would stand about 76 degrees from b. The placed a is kept and b gives way, as
    // in the tetragonal case.
    EXPECT_TRUE(cell.PlaceTV(CPBCVert::A, 4, 1, 0, true, false));
    ExpectPlacedVector(VectorOf(cell, 0), {4, 1, 0}, 1e-9, "a as placed");
    EXPECT_NEAR(AngleBetween(VectorOf(cell, 0), VectorOf(cell, 1)), 90, 1e-7) << "b turned back to 90";
    EXPECT_NEAR(cell.CellAngle(2), 90, 1e-9);
}

TEST(IntercellDistance, OnlyTheCrossedLengthChanges)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    const int home = cell.HomeCellIndex();
    // The neighbour is named by the cell it starts from and a direction flag. The index is checked
    // before use, as it is passed on to the calls below.
    const int plusA = cell.ReplicaNeighbour(home, CPBCData::PlusA);
    ASSERT_GE(plusA, 0);
    CAtom a(6, 1, 0, 0);
    CAtom b(6, 0, 0, 0);   // its image in the +a cell stands at (4, 0, 0), 3 away
    // The gap along x is the length of a minus 1, so a distance of 3.5 needs a = 4.5. Only a is
    // crossed on the way to the +a cell, so b keeps its 4.
    EXPECT_TRUE(cell.SetIntercellDistance(3.5, &a, &b, home, plusA, false));
    EXPECT_NEAR(cell.CellLength(0), 4.5, 1e-12);
    EXPECT_EQ(cell.CellLength(1), 4.0);
    double shift[3];
    // The translation follows the edited length, now 4.5. Atom b's image is at 4.5 and atom a at
    // 1.
    cell.ReplicaTranslation(plusA, shift, false);
    EXPECT_NEAR(shift[0] + 0 - 1, 3.5, 1e-12) << "the images end 3.5 apart";

    EXPECT_TRUE(cell.SetIntercellDistance(2.5, &a, &b, home, plusA, false));
    EXPECT_NEAR(cell.CellLength(0), 3.5, 1e-12) << "shrinking too";

    // Too far off the a axis: no length of a alone reaches 2.5.
    CAtom off(6, 1, 3, 0);
    EXPECT_FALSE(cell.SetIntercellDistance(2.5, &off, &b, home, plusA, false));
    EXPECT_NEAR(cell.CellLength(0), 3.5, 1e-12);

    cell.SetInterCellChangeMode(2);
    EXPECT_FALSE(cell.SetIntercellDistance(3.0, &a, &b, home, plusA, false)) << "cell parameters fixed";
    // Mode 0 is restored so that the refusals below come from their own arguments: two atoms in
    // the same cell, where no length is crossed, a distance of zero, and a missing atom.
    cell.SetInterCellChangeMode(0);
    EXPECT_FALSE(cell.SetIntercellDistance(3.0, &a, &b, home, home, false));
    EXPECT_FALSE(cell.SetIntercellDistance(0.0, &a, &b, home, plusA, false));
    EXPECT_FALSE(cell.SetIntercellDistance(3.0, &a, nullptr, home, plusA, false));
}

} // namespace
