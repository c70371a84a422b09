/*
 * Checks how CPBCData numbers the cells of a replicated block, classifies them and decides what is
 * displayed. Replicate places a lattice and then sets its plus and minus counts; the tests walk
 * the replica numbers and compare translations, kinds and neighbours with values worked out from
 * those counts. IndicesOf turns a number back into axis indices, which ties the numbering to
 * geometry. The parameterized suites apply the same rules to blocks of different dimension and
 * size, while the remaining tests cover fixed numbers and invalid input.
 */
#include "../cellsupport.h"
#include "rbuilder/periodic/pbcdata.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using cellsupport::Add;
using cellsupport::CellShape;
using cellsupport::PlaceCell;
using cellsupport::Scale;
using cellsupport::Vec;

namespace {

// A skewed cell, so that a translation mixing up the axes shows.
const CellShape ReplicaSkewed3{"skewed", 3, {0.5, -1, 2}, {4, 0, 0}, {1, 3.5, 0}, {-0.5, 0.5, 5}};
const CellShape Skewed2{"skewed plane", 2, {0.5, -1, 2}, {4, 0, 0}, {1, 3.5, 0}, {}};
// Runs along z from z = 3 in steps of 3, so positions on the line can be checked by hand.
const CellShape Line1{"line", 1, {1, 2, 3}, {0, 0, 3}, {}, {}};

// Replication of a block: plus and minus counts per axis (only those of the
// dimension are set).
struct Replication
{
    const char* name;
    CellShape shape;
    // Indices on an axis run from -minus to plus - 1, giving plus + minus cells. With plus 3 and
    // minus 2 these are -2 to 2, of which -1 to 1 are displayed and the two ends form the outer
    // layer.
    int plus[3];
    int minus[3];
};

void PrintTo(const Replication& r, std::ostream* out) { *out << r.name; }

// Returns void because ASSERT_TRUE can be used only in such a function. The lattice is placed
// first, then the counts go in as plus on 0 to 2 and minus on 3 to 5.
void Replicate(CPBCData& cell, const Replication& r)
{
    PlaceCell(cell, r.shape);
    for (int k = 0; k < r.shape.dim; ++k) {
        ASSERT_TRUE(cell.SetReplicationCount(k, r.plus[k]));
        ASSERT_TRUE(cell.SetReplicationCount(k + 3, r.minus[k]));
    }
}

// The axis indices of a replica, 0 beyond the dimension.
Vec IndicesOf(const CPBCData& cell, int replica)
{
    // ReplicaIndices writes just the axes of the lattice and nothing for an invalid replica, so
    // the zeros set here are what remains in those cases.
    int i = 0, j = 0, l = 0;
    cell.ReplicaIndices(replica, &i, &j, &l);
    return {double(i), double(j), double(l)};
}

// With the initial counts of 2 and 1, each axis has the indices -1, 0 and 1. That gives 3^dim
// cells with the home cell in the middle, in space 1 * 9 + 1 * 3 + 1 = 13.
TEST(ReplicaCells, CountsAndHomeCellOfTheInitialReplicationPerDimension)
{
    // dimension, neighbour cells (home included), corners, replicas, home number
    const int table[4][5] = {{0, 1, 1, 1, 0}, {1, 3, 2, 3, 1}, {2, 9, 4, 9, 4}, {3, 27, 8, 27, 13}};
    for (const auto& row : table) {
        CPBCData cell;
        cell.SetLatticeDimension(row[0], false);
        EXPECT_EQ(cell.NeighbourCount(), row[1]) << "dimension " << row[0];
        EXPECT_EQ(cell.CornerCount(), row[2]) << "dimension " << row[0];
        EXPECT_EQ(cell.ReplicaCellCount(), row[3]) << "dimension " << row[0];
        EXPECT_EQ(cell.HomeCellIndex(), row[4]) << "dimension " << row[0];
        // With three cells per axis, everything but the home cell touches an end of some axis and
        // so belongs to the outer layer.
        for (int replica = 0; replica < row[3]; ++replica)
            EXPECT_EQ(cell.ReplicaCellType(replica),
                      replica == row[4] ? CPBCData::HomeCell : CPBCData::OuterLayerCell)
                << "dimension " << row[0] << " replica " << replica;
        // The number just past the end and a negative one name no cell and give kind 0.
        EXPECT_EQ(cell.ReplicaCellType(row[3]), 0);
        EXPECT_EQ(cell.ReplicaCellType(-1), 0);
    }
}

// The axis counts differ where possible, so that a swapped stride shows. One step in a is 15
// numbers, in b 5 and in c 1.
TEST(ReplicaCells, NumberingRunsWithAxisASlowestAndCFastest)
{
    CPBCData cell;
    Replicate(cell, {"uneven", ReplicaSkewed3, {3, 2, 4}, {2, 1, 1}});
    ASSERT_EQ(cell.ReplicaCellCount(), 5 * 3 * 5);
    EXPECT_EQ(cell.ReplicaAxisCount(0), 5);
    EXPECT_EQ(cell.ReplicaAxisCount(1), 3);
    EXPECT_EQ(cell.ReplicaAxisCount(2), 5);
    // Axis 3 does not exist and counts no cells.
    EXPECT_EQ(cell.ReplicaAxisCount(3), 0);

    int replica = 0;
    // The bounds are written out from the counts: -2 to 2, -1 to 1 and -1 to 3. The running number
    // advances in the innermost loop and so states the expected order.
    for (int i = -2; i <= 2; ++i) {
        for (int j = -1; j <= 1; ++j) {
            for (int l = -1; l <= 3; ++l, ++replica) {
                EXPECT_EQ(IndicesOf(cell, replica), (Vec{double(i), double(j), double(l)})) << "replica " << replica;
                // Filled with a value that no correct result leaves everywhere, so a component
                // that is not written shows.
                double t[3] = {9, 9, 9};
                cell.ReplicaTranslation(replica, t, false);
                const Vec expected = Add(Add(Scale(i, ReplicaSkewed3.a), Scale(j, ReplicaSkewed3.b)), Scale(l, ReplicaSkewed3.c));
                for (int x = 0; x < 3; ++x)
                    EXPECT_NEAR(t[x], expected[x], 1e-12) << "replica " << replica << " component " << x;
            }
        }
    }
    // The index 0 sits at position minus on its axis, here 2, 1 and 1, which makes the home cell
    // number 36.
    EXPECT_EQ(cell.HomeCellIndex(), (2 * 3 + 1) * 5 + 1);
}

TEST(ReplicaCells, TranslationsUseTheReferenceVectorsWhenAsked)
{
    CPBCData cell;
    PlaceCell(cell, ReplicaSkewed3);
    // The reference has to be saved before the cube replaces the vectors, or both translations
    // would come from the same cell.
    cell.SaveReferenceCell();
    PlaceCell(cell, CellShape{"cube", 3, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}});

    // Replica 0 of the initial block lies at -a - b - c.
    const Vec old = Scale(-1, Add(Add(ReplicaSkewed3.a, ReplicaSkewed3.b), ReplicaSkewed3.c));
    double t[3];
    cell.ReplicaTranslation(0, t, true);
    for (int x = 0; x < 3; ++x)
        EXPECT_NEAR(t[x], old[x], 1e-12);
    // The same replica in the current cube lies one edge of 2 back on each axis.
    cell.ReplicaTranslation(0, t, false);
    for (int x = 0; x < 3; ++x)
        EXPECT_NEAR(t[x], -2.0, 1e-12);
    // The home cell has zero for all its indices, so its translation is compared exactly.
    cell.ReplicaTranslation(cell.HomeCellIndex(), t, false);
    EXPECT_EQ(Vec({t[0], t[1], t[2]}), Vec({0, 0, 0}));
}

TEST(ReplicaCells, InvalidCellsWriteNothingOrZero)
{
    CPBCData cell;
    PlaceCell(cell, Skewed2);
    // The 7s act as markers: whatever still holds 7 afterwards was not written.
    int i = 7, j = 7, l = 7;
    // A plane with the initial counts has the replicas 0 to 8, so 9 is the first invalid number.
    cell.ReplicaIndices(9, &i, &j, &l);
    cell.ReplicaIndices(-1, &i, &j, &l);
    EXPECT_EQ(std::make_tuple(i, j, l), std::make_tuple(7, 7, 7));
    cell.ReplicaIndices(0, &i, &j, &l);
    EXPECT_EQ(std::make_tuple(i, j, l), std::make_tuple(-1, -1, 7)) << "a plane writes two indices";

    double t[3] = {5, 5, 5};
    // Unlike ReplicaIndices, which leaves its output alone, an invalid replica here sets the
    // translation to zero.
    cell.ReplicaTranslation(9, t, false);
    EXPECT_EQ(Vec({t[0], t[1], t[2]}), Vec({0, 0, 0}));

    CPBCData molecule;
    // The variables still hold -1, -1 and 7 from the plane, and those values must survive.
    molecule.ReplicaIndices(0, &i, &j, &l);
    EXPECT_EQ(std::make_tuple(i, j, l), std::make_tuple(-1, -1, 7)) << "no lattice: nothing written";
    EXPECT_EQ(molecule.CellOffsetFlags(0, 0), -1);
    // Without a lattice, cell 0 is its own neighbour whatever the direction, and any other number
    // gives -1, as checked with 1.
    EXPECT_EQ(molecule.ReplicaNeighbour(0, CPBCData::PlusA), 0);
    EXPECT_EQ(molecule.ReplicaNeighbour(1, 0), -1);
}

// Refused counts must leave the earlier ones in place. The valid slots are 0 to 5, where a plus
// count of 1 and a minus count of 0 are too small.
TEST(ReplicaCells, ReplicationCountsAreValidated)
{
    CPBCData cell;
    PlaceCell(cell, ReplicaSkewed3);
    EXPECT_FALSE(cell.SetReplicationCount(0, 1)) << "the home cell always counts on the plus side";
    EXPECT_FALSE(cell.SetReplicationCount(3, 0));
    EXPECT_FALSE(cell.SetReplicationCount(6, 3));
    EXPECT_FALSE(cell.SetReplicationCount(-1, 3));
    // Still the initial counts: 2 on the plus side and 1 on the minus side.
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(cell.RepCount(i), i < 3 ? 2 : 1);
    EXPECT_EQ(cell.RepCount(6), 0);
    EXPECT_EQ(cell.ReplicaCellCount(), 27);

    EXPECT_TRUE(cell.SetReplicationCount(2, 3));
    EXPECT_EQ(cell.RepCount(2), 3);
    // The c axis now has 3 + 1 = 4 cells, so the block grows from 27 to 3 * 3 * 4.
    EXPECT_EQ(cell.ReplicaCellCount(), 36);
    // The new displayed cell on +c is of the last displayed layer.
    const int plusC = cell.ReplicaNeighbour(cell.HomeCellIndex(), CPBCData::PlusC);
    // With a plus count of 3, index 1 is displayed and index 2 is the outer layer, so one step
    // from home reaches the last displayed cell.
    EXPECT_EQ(cell.ReplicaCellType(plusC), CPBCData::LastDisplayedLayerCell);
}

TEST(ReplicaCells, KindsAlongOneAxis)
{
    CPBCData cell;
    Replicate(cell, {"line", Line1, {4}, {2}});
    // 1 is the outer layer, 2 the last displayed layer, 3 a displayed cell further in and 4 the
    // home cell. The displayed indices are -1 to 2, so the ends of that range get 2.
    const int expected[6] = {1, 2, 4, 3, 2, 1};   // indices -2 .. 3
    ASSERT_EQ(cell.ReplicaCellCount(), 6);
    for (int replica = 0; replica < 6; ++replica)
        EXPECT_EQ(cell.ReplicaCellType(replica), expected[replica]) << "index " << replica - 2;
}

// The kind of a cell is the smallest of the kinds its axes would give. At a = 1, b = 0 the axes
// give 3 and 4, so the cell is 3; at a = 2, b = -1 they give 2 and 3, so it is 2. Index 0 gives 4
// even at the edge of the displayed range.
TEST(ReplicaCells, KindsOfAPlaneTakeTheOutermostKindOfTheirAxes)
{
    CPBCData cell;
    Replicate(cell, {"plane", Skewed2, {4, 2}, {1, 3}});
    // Rows a = -1 .. 3, columns b = -3 .. 1.
    const int expected[5][5] = {
        {1, 1, 1, 1, 1},
        {1, 2, 3, 4, 1},
        {1, 2, 3, 3, 1},
        {1, 2, 2, 2, 1},
        {1, 1, 1, 1, 1},
    };
    ASSERT_EQ(cell.ReplicaCellCount(), 25);
    // The row is a and the column b, since b is the fastest axis of a plane and has five cells.
    for (int replica = 0; replica < 25; ++replica)
        EXPECT_EQ(cell.ReplicaCellType(replica), expected[replica / 5][replica % 5]) << "replica " << replica;
}

// The kinds must match the new block after each change of dimension. Kinds left over from the 27
// cells would show at replica 1 of the molecule or replica 9 of the plane.
TEST(ReplicaCells, KindsFollowDimensionChanges)
{
    CPBCData cell;
    PlaceCell(cell, ReplicaSkewed3);
    cell.SetLatticeDimension(0, false);
    EXPECT_EQ(cell.ReplicaCellCount(), 1);
    EXPECT_EQ(cell.ReplicaCellType(0), CPBCData::HomeCell);
    EXPECT_EQ(cell.ReplicaCellType(1), 0);
    cell.SetLatticeDimension(2, false);
    EXPECT_EQ(cell.ReplicaCellType(8), CPBCData::OuterLayerCell);
    EXPECT_EQ(cell.ReplicaCellType(9), 0);
}

// The displayed indices are -1 to 2, so replica 1 is the last on the minus side and replica 4 the
// last on the plus side. The outer cells 0 and 5 lie beyond that layer and do not count.
TEST(ReplicaCells, LastDisplayedLayerBySide)
{
    CPBCData cell;
    Replicate(cell, {"line", Line1, {4}, {2}});
    // index: -2 -1 0 1 2 3
    const bool lowSide[6] = {false, true, false, false, false, false};
    const bool highSide[6] = {false, false, false, false, true, false};
    for (int replica = 0; replica < 6; ++replica) {
        EXPECT_EQ(cell.IsInLastDisplayedLayer(replica, CPBCData::MinusA), lowSide[replica]) << replica;
        EXPECT_EQ(cell.IsInLastDisplayedLayer(replica, CPBCData::PlusA), highSide[replica]) << replica;
        // Flags joined with | ask for either side, not for both at once.
        EXPECT_EQ(cell.IsInLastDisplayedLayer(replica, CPBCData::PlusA | CPBCData::MinusA),
                  lowSide[replica] || highSide[replica])
            << replica;
        EXPECT_FALSE(cell.IsInLastDisplayedLayer(replica, CPBCData::PlusB | CPBCData::MinusC))
            << "axes beyond the dimension name no side";
    }
    EXPECT_FALSE(cell.IsInLastDisplayedLayer(6, CPBCData::PlusA));
}

// Goes from each replica in each neighbour direction and checks three answers against one another:
// the neighbour's number, the change of translation and the flags between the two cells.
TEST(ReplicaCells, NeighboursAndOffsetsAgree)
{
    CPBCData cell;
    Replicate(cell, {"uneven", ReplicaSkewed3, {3, 2, 4}, {2, 1, 1}});
    const int count = cell.ReplicaCellCount();
    for (int replica = 0; replica < count; ++replica) {
        EXPECT_EQ(cell.ReplicaNeighbour(replica, 0), replica);
        EXPECT_EQ(cell.CellOffsetFlags(replica, replica), 0);
        const Vec from = IndicesOf(cell, replica);
        // NeighbourCount includes the home cell, so the loop starts after entry 0; staying in
        // place was checked above.
        for (int n = 1; n < cell.NeighbourCount(); ++n) {
            const int flags = cell.NeighbourFlagsOfIndex(n);
            double step[3];
            cell.LatticeVectorSum(flags, step, false);
            const int to = cell.ReplicaNeighbour(replica, flags);
            // Stepping inside the block moves the translation by the lattice sum.
            bool inside = to >= 0 && to < count;
            // A number in range is no proof that the step stayed inside: from (-2, -1, 3), number
            // 4, one more c would leave the block although number 5 exists. So the moved index is
            // checked per axis, with bits 0 to 2 of the flags as plus a, b, c and bits 3 to 5 as
            // minus.
            for (int k = 0; k < 3 && inside; ++k) {
                const int moved = int(from[k]) + ((flags >> k) & 1) - ((flags >> (k + 3)) & 1);
                inside = moved >= -cell.RepCount(k + 3) && moved < cell.RepCount(k);
            }
            // What is returned for a step out of the block is left untested here.
            if (!inside)
                continue;
            double t0[3], t1[3];
            cell.ReplicaTranslation(replica, t0, false);
            cell.ReplicaTranslation(to, t1, false);
            for (int x = 0; x < 3; ++x)
                EXPECT_NEAR(t1[x] - t0[x], step[x], 1e-12) << replica << " flags " << flags;
            // The way there must give back the flags used, and the way back their opposite.
            EXPECT_EQ(cell.CellOffsetFlags(replica, to), flags) << replica << " to " << to;
            EXPECT_EQ(cell.CellOffsetFlags(to, replica), CPBCData::OppositeFlags(flags));
        }
    }
    // An invalid start gives -1 even when no step is asked for.
    EXPECT_EQ(cell.ReplicaNeighbour(count, 0), -1);
    EXPECT_EQ(cell.ReplicaNeighbour(-1, CPBCData::PlusA), -1);
    EXPECT_EQ(cell.CellOffsetFlags(0, count), -1);

    // Cells that differ only in b, several steps apart.
    const int low = 0;                 // (-2, -1, -1)
    const int high = low + 2 * 5;      // (-2, 1, -1)
    // The flags tell the direction on each axis and not the distance: two cells along b still give
    // a plain PlusB.
    EXPECT_EQ(cell.CellOffsetFlags(low, high), CPBCData::PlusB);
    EXPECT_EQ(cell.CellOffsetFlags(high, low), CPBCData::MinusB);
}

// A cell, a step code and the cell expected below it. Codes 1, 2 and 3 step down a, b or c alone,
// 4 takes a and b together and 7 all three.
struct LowerNeighbourCase
{
    const char* name;
    int dim;
    Vec indices;   // of the cell, in the block minus 1, plus 3 per axis
    int code;
    // When false, -1 is expected and the expected indices are not read.
    bool exists;
    Vec expected;
};

void PrintTo(const LowerNeighbourCase& c, std::ostream* out) { *out << c.name; }

class LowerNeighbours : public ::testing::TestWithParam<LowerNeighbourCase>
{
};

// A combined code moves those of its axes that are above the bottom index -1 and fails when none
// can move. From (-1, 1, 2) code 4 leaves a alone and reaches (-1, 0, 2).
TEST_P(LowerNeighbours, StepDownWhereTheBlockAllows)
{
    const LowerNeighbourCase& c = GetParam();
    // Indexed by dimension; the empty entry 0 just fills the place, as no case has dimension 0.
    const CellShape shapes[4] = {{}, Line1, Skewed2, ReplicaSkewed3};
    CPBCData cell;
    Replicate(cell, {"block", shapes[c.dim], {3, 3, 3}, {1, 1, 1}});
    // Counts of 3 and 1 give four cells per axis, so the number is read in base 4 from the indices
    // plus 1. (1, 2, 0) becomes 2 * 16 + 3 * 4 + 1 = 45, and one b lower is 41.
    int replica = 0;
    for (int k = 0; k < c.dim; ++k)
        replica = replica * 4 + int(c.indices[k]) + 1;
    const int below = cell.NeighbourBelow(c.code, replica);
    if (!c.exists) {
        EXPECT_EQ(below, -1);
        return;
    }
    // Fatal, because IndicesOf returns zeros for an invalid replica and these would match a case
    // that expects (0, 0, 0).
    ASSERT_GE(below, 0);
    EXPECT_EQ(IndicesOf(cell, below), c.expected);
}

const LowerNeighbourCase LowerNeighbourCases[] = {
    {"single axis steps", 3, {1, 2, 0}, 2, true, {1, 1, 0}},
    {"single axis at the bottom", 3, {-1, 2, 0}, 1, false, {}},
    {"all three step", 3, {0, 1, 2}, 7, true, {-1, 0, 1}},
    {"combined code skips an axis at the bottom", 3, {-1, 1, 2}, 4, true, {-1, 0, 2}},
    {"combined code with no axis to step", 3, {-1, -1, 2}, 4, false, {}},
    {"code 0", 3, {1, 1, 1}, 0, false, {}},
    {"code beyond 7", 3, {1, 1, 1}, 8, false, {}},
    {"plane takes a and b together", 2, {1, 1, 0}, 4, true, {0, 0, 0}},
    {"plane has no c", 2, {1, 1, 0}, 3, false, {}},
    {"plane refuses a and c", 2, {1, 1, 0}, 5, false, {}},
    {"line takes any code as a", 1, {2, 0, 0}, 6, true, {1, 0, 0}},
    {"replica 0 has nothing below", 3, {-1, -1, -1}, 7, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Codes, LowerNeighbours, ::testing::ValuesIn(LowerNeighbourCases));

// Blocks to check the display rules over: per axis the displayed cells run
// from -(minus - 1) to plus - 2.
const Replication Blocks[] = {
    {"line of four displayed cells", Line1, {4, 0, 0}, {2, 0, 0}},
    {"plane, home cell only", Skewed2, {2, 2, 0}, {1, 1, 0}},
    {"plane of two by three", Skewed2, {3, 3, 0}, {1, 2, 0}},
    {"space, home cell only", ReplicaSkewed3, {2, 2, 2}, {1, 1, 1}},
    {"space, uneven block", ReplicaSkewed3, {3, 2, 4}, {2, 1, 1}},
};

// Gives each test a freshly replicated block and its bounds. The helpers take k below Dim(), since
// counts of further axes are not applied to the cell.
class DisplayedBlock : public ::testing::TestWithParam<Replication>
{
protected:
    void SetUp() override { Replicate(cell, GetParam()); }

    int Dim() const { return GetParam().shape.dim; }
    // Lower and upper bound of the displayed block on axis k, in cells.
    int Low(int k) const { return 1 - GetParam().minus[k]; }
    // The upper face of the last displayed cell, one more than that cell's index. Counts of 4 and
    // 2 display the cells -1 to 2, which fill -1 to 3.
    int High(int k) const { return GetParam().plus[k] - 1; }

    CPBCData cell;
};

// An atom image is shown exactly when it lies in the displayed block: the
// half-open block normally, the closed block when the atoms on its faces are
// shown too.
TEST_P(DisplayedBlock, AtomImagesFillTheBlock)
{
    // Atoms in the home cell, on its lower faces, edges and corners too.
    const std::vector<double> steps = {0, 0.25, 0.5, 0.75};
    // Axes beyond the dimension contribute the single fraction 0, so a line is tested with 4
    // atoms, a plane with 16 and space with 64.
    const std::vector<double> none = {0};
    std::vector<Vec> atoms;
    for (double fa : steps)
        for (double fb : Dim() > 1 ? steps : none)
            for (double fc : Dim() > 2 ? steps : none)
                atoms.push_back({fa, fb, fc});

    for (bool boundary : {false, true}) {
        cell.SetShowRepBoundaryAtoms(boundary);
        std::ostringstream wrong;
        int wrongCount = 0;
        // The outer layer is walked too, because the images on the upper faces of the block belong
        // to its cells.
        for (int replica = 0; replica < cell.ReplicaCellCount(); ++replica) {
            const Vec indices = IndicesOf(cell, replica);
            for (const Vec& f : atoms) {
                bool expected = true;
                for (int k = 0; k < Dim(); ++k) {
                    // Quarters and whole indices add up without rounding, so the faces can be
                    // compared exactly. With one displayed cell, an atom at 0 in cell 1 has u = 1
                    // and is expected just when boundary atoms are shown.
                    const double u = f[k] + indices[k];
                    expected = expected && u >= Low(k) && (boundary ? u <= High(k) : u < High(k));
                }
                const Vec p = GetParam().shape.PointAt(f);
                double t[3];
                cell.ReplicaTranslation(replica, t, false);
                // The expression counts every mismatch, while the text describes no more than the
                // first five.
                if (cell.IsReplicaAtomShown(replica, p[0] + t[0], p[1] + t[1], p[2] + t[2]) != expected
                    && wrongCount++ < 5)
                    wrong << " replica " << replica << " atom (" << f[0] << ", " << f[1] << ", " << f[2]
                          << ") expected " << expected << ";";
            }
        }
        EXPECT_EQ(wrongCount, 0) << (boundary ? "with" : "without") << " boundary atoms:" << wrong.str();
    }
}

// Every lattice point of the closed block is drawn once, and nothing else.
TEST_P(DisplayedBlock, VertexImagesMakeEachLatticePointOnce)
{
    // Counts how many cells draw each lattice point. Neighbouring cells share their corners, so a
    // point drawn by two of them would show as 2.
    std::map<std::tuple<int, int, int>, int> made;
    const int vertexCount = cell.VertexCount();
    for (int replica = 0; replica < cell.ReplicaCellCount(); ++replica) {
        const Vec indices = IndicesOf(cell, replica);
        // Types that the dimension lacks are tried as well; IsVertexImageDrawn has to turn them
        // down, including a null vertex.
        for (int type = CPBCVert::O; type <= CPBCVert::ABC; ++type) {
            const CPBCVert* v = cell.VertexOfType(type);
            if (!cell.IsVertexImageDrawn(replica, v))
                continue;
            ASSERT_LT(v->Index(), vertexCount);
            // The cell's index plus the corner's own step on each axis gives one key for a shared
            // point, whichever cell draws it.
            const int point[3] = {int(indices[0]) + v->ContainsA(), int(indices[1]) + v->ContainsB(),
                                  int(indices[2]) + v->ContainsC()};
            ++made[{point[0], point[1], point[2]}];
        }
    }

    // The closed block has one more lattice point than cells on each axis. The uneven block gives
    // 4 * 2 * 4 = 32.
    int expectedCount = 1;
    for (int k = 0; k < Dim(); ++k)
        expectedCount *= High(k) - Low(k) + 1;
    // The right number of distinct points, all within the bounds checked below, means that none is
    // missing.
    EXPECT_EQ(int(made.size()), expectedCount);
    for (const auto& [point, times] : made) {
        const int p[3] = {std::get<0>(point), std::get<1>(point), std::get<2>(point)};
        for (int k = 0; k < Dim(); ++k)
            EXPECT_TRUE(p[k] >= Low(k) && p[k] <= High(k)) << "point outside the block on axis " << k;
        EXPECT_EQ(times, 1) << "point " << p[0] << " " << p[1] << " " << p[2];
    }
}

TEST_P(DisplayedBlock, BoundingRadiusReachesTheFarthestLatticePoint)
{
    const CellShape& shape = GetParam().shape;
    // The vertex size is added in squares, so the radius is the root of distance squared plus size
    // squared.
    const double size = 0.025;   // of every vertex of a new cell
    // The centres are the origin, the point at half of the lattice vectors and one unrelated to
    // the lattice, so the farthest corner is not the same by construction.
    for (const Vec& centre : {Vec{0, 0, 0}, shape.PointAt({0.5, 0.5, 0.5}), Vec{-7, 3, 11}}) {
        double farthest = 0;
        for (int i = Low(0); i <= High(0); ++i)
            for (int j = Dim() > 1 ? Low(1) : 0; j <= (Dim() > 1 ? High(1) : 0); ++j)
                for (int l = Dim() > 2 ? Low(2) : 0; l <= (Dim() > 2 ? High(2) : 0); ++l) {
                    const Vec p = shape.PointAt({double(i), double(j), double(l)});
                    double squared = size * size;
                    for (int x = 0; x < 3; ++x)
                        squared += (p[x] - centre[x]) * (p[x] - centre[x]);
                    farthest = std::max(farthest, squared);
                }
        // A null centre stands for the origin, and passing it here covers that branch.
        const bool atOrigin = centre == Vec{0, 0, 0};
        EXPECT_NEAR(cell.ReplicaBoundingRadius(atOrigin ? nullptr : centre.data()), std::sqrt(farthest), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, DisplayedBlock, ::testing::ValuesIn(Blocks));

TEST(ReplicaCells, VertexImagesOfALine)
{
    CPBCData cell;
    PlaceCell(cell, Line1);
    const CPBCVert* o = cell.VertexOfType(CPBCVert::O);
    const CPBCVert* a = cell.VertexOfType(CPBCVert::A);
    // The cells are 0 to 2 with home as 1. As the one displayed cell, it draws both ends of the
    // line.
    EXPECT_TRUE(cell.IsVertexImageDrawn(1, o));
    EXPECT_TRUE(cell.IsVertexImageDrawn(1, a));
    EXPECT_FALSE(cell.IsVertexImageDrawn(2, a)) << "the outer layer draws nothing";
    cell.SetReplicationCount(0, 3);
    // Cell 2 is now displayed, but its O is the same point as the A of the home cell, so just its
    // A is drawn.
    EXPECT_FALSE(cell.IsVertexImageDrawn(2, o));
    EXPECT_TRUE(cell.IsVertexImageDrawn(2, a));

    EXPECT_FALSE(cell.IsVertexImageDrawn(1, nullptr));
    // After the new count the cells are 0 to 3, so 4 does not exist.
    EXPECT_FALSE(cell.IsVertexImageDrawn(4, a));
    // A vertex that is not taken from the cell, so that index and type can be made invalid one at
    // a time.
    CPBCVert stray;
    stray.SetType(CPBCVert::O);
    stray.SetIndex(2);
    EXPECT_FALSE(cell.IsVertexImageDrawn(1, &stray)) << "index beyond the corners of a line";
    // Back to a valid index, so that the refusals below come from the type alone.
    stray.SetIndex(1);
    stray.SetType(CPBCVert::B);
    EXPECT_FALSE(cell.IsVertexImageDrawn(1, &stray)) << "b is no lattice point of a line";
    stray.SetType(CPBCVert::None);
    EXPECT_FALSE(cell.IsVertexImageDrawn(1, &stray));

    CPBCData molecule;
    EXPECT_EQ(molecule.ReplicaBoundingRadius(nullptr), 0.0);
}

// The last argument says whether cells of the outer layer take part. With one displayed cell, the
// next one is outer and is found just when it is true.
TEST(ReplicaCells, InsideAndFaceTestsPerReplica)
{
    CPBCData cell;
    PlaceCell(cell, Line1);   // cells -1, 0, 1 along z from z = 3 in steps of 3
    const Vec inHome = Line1.PointAt({0.5, 0, 0});
    const Vec inNext = Line1.PointAt({1.5, 0, 0});
    const Vec lowerFaceOfNext = Line1.PointAt({1, 0, 0});
    const int home = cell.HomeCellIndex();
    const int next = 2;

    EXPECT_TRUE(cell.IsInsideReplica(inHome[0], inHome[1], inHome[2], home, false));
    EXPECT_FALSE(cell.IsInsideReplica(inNext[0], inNext[1], inNext[2], home, true));
    EXPECT_TRUE(cell.IsInsideReplica(inNext[0], inNext[1], inNext[2], next, true));
    EXPECT_FALSE(cell.IsInsideReplica(inNext[0], inNext[1], inNext[2], next, false)) << "outer layer";
    EXPECT_FALSE(cell.IsInsideReplica(inHome[0], inHome[1], inHome[2], 3, true)) << "no such cell";
    EXPECT_TRUE(cell.IsInsideAnyReplica(inNext[0], inNext[1], inNext[2], true));
    EXPECT_FALSE(cell.IsInsideAnyReplica(inNext[0], inNext[1], inNext[2], false));

    // At z = 6 the two cells meet: the point is on the lower face of the next cell and on the
    // upper face of home.
    const Vec& p = lowerFaceOfNext;
    EXPECT_TRUE(cell.IsOnLowerFaceOnlyOfReplica(p[0], p[1], p[2], next, true));
    EXPECT_TRUE(cell.IsOnUpperFaceOfReplica(p[0], p[1], p[2], home, false));
    EXPECT_FALSE(cell.IsOnUpperFaceOfReplica(p[0], p[1], p[2], next, true));
    EXPECT_TRUE(cell.IsOnFaceOfReplica(p[0], p[1], p[2], next, true));
    EXPECT_FALSE(cell.IsOnFaceOfReplica(p[0], p[1], p[2], next, false));
    // Found without the outer layer, because the upper face of the home cell holds the point.
    EXPECT_TRUE(cell.IsOnFaceOfAnyReplica(p[0], p[1], p[2], false));
    EXPECT_FALSE(cell.IsOnFaceOfAnyReplica(inHome[0], inHome[1], inHome[2], true));
}

} // namespace
