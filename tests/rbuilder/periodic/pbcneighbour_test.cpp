/*
 * Checks the numbering of the cells around the home cell, the direction flags that name them, and
 * the search for the cell holding a point. FlagsOfDirections and SumOf give expected values worked
 * out from text and from the shape's own vectors, so the results of CPBCData are compared with a
 * separate calculation. A neighbour is passed around as a set of direction flags, which converts
 * to a number, to a lattice vector sum, or to its opposite. The value -1 stands for no neighbour
 * throughout.
 */
#include "../cellsupport.h"
#include "rbuilder/periodic/pbcdata.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

using cellsupport::Add;
using cellsupport::CellShape;
using cellsupport::PlaceCell;
using cellsupport::Scale;
using cellsupport::Vec;

namespace {

// Every vector but a leans off its coordinate axis and the origin is off zero, so mixed-up axes or
// a forgotten origin change the results.
const CellShape Skewed3{"skewed", 3, {0.5, -1, 2}, {4, 0, 0}, {1, 3.5, 0}, {-0.5, 0.5, 5}};

// The neighbour cells in their fixed order, as the directions they contain:
// +a, +b, +c, -a, -b, -c.
const char* const NeighbourDirections[27] = {
    "",      "+a",     "-a",     "+b",     "-b",     "+a+b",   "+a-b",   "-a+b",   "-a-b",
    "+c",    "-c",     "+a+c",   "+a-c",   "-a+c",   "-a-c",   "+b+c",   "+b-c",   "-b+c",
    "-b-c",  "+a+b+c", "+a+b-c", "+a-b+c", "+a-b-c", "-a+b+c", "-a+b-c", "-a-b+c", "-a-b-c",
};

// Reads pairs of a sign and a letter. The shift relies on the plus flags for a, b and c being
// consecutive bits, and the minus flags likewise: "+a-c" gives PlusA | (MinusA << 2), which is
// PlusA | MinusC.
int FlagsOfDirections(const std::string& text)
{
    int flags = 0;
    // Writing the bound as i + 1 < size keeps the unsigned arithmetic from wrapping, so the empty
    // text of the home cell gives flags 0.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int axis = text[i + 1] - 'a';
        flags |= (text[i] == '+' ? CPBCData::PlusA : CPBCData::MinusA) << axis;
    }
    return flags;
}

// The lattice sum of direction flags worked out from the shape's vectors.
Vec SumOf(const CellShape& shape, int flags)
{
    const Vec* vectors[3] = {&shape.a, &shape.b, &shape.c};
    Vec sum = {0, 0, 0};
    // Axes at or above the dimension are skipped even when their flags are set, and opposite flags
    // on one axis would cancel out.
    for (int k = 0; k < shape.dim; ++k) {
        if (flags & (CPBCData::PlusA << k))
            sum = Add(sum, *vectors[k]);
        if (flags & (CPBCData::MinusA << k))
            sum = Add(sum, Scale(-1, *vectors[k]));
    }
    return sum;
}

TEST(NeighbourCells, NumbersAndFlagsPerDimension)
{
    for (int dim = 1; dim <= 3; ++dim) {
        CPBCData cell;
        cell.SetLatticeDimension(dim, false);
        // The table lists the entries with only a first, then those that add b, then those with c.
        // A lower dimension thus uses the front of the same numbering, and a number keeps its
        // meaning when the dimension grows.
        const int count = cell.NeighbourCount();
        for (int n = 0; n < 27; ++n) {
            const int flags = FlagsOfDirections(NeighbourDirections[n]);
            if (n < count) {
                EXPECT_EQ(cell.NeighbourFlagsOfIndex(n), flags) << "dimension " << dim << " number " << n;
                EXPECT_EQ(cell.NeighbourIndexOfFlags(flags), n) << "dimension " << dim << " number " << n;
                EXPECT_TRUE(cell.IsValidNeighbourFlags(flags));
            } else {
                // Past the count both lookups fail the same way: in a plane, "+c" has neither a
                // number nor valid flags.
                EXPECT_EQ(cell.NeighbourFlagsOfIndex(n), -1) << "dimension " << dim << " number " << n;
                EXPECT_EQ(cell.NeighbourIndexOfFlags(flags), -1) << "dimension " << dim << " flags " << flags;
            }
        }
        EXPECT_EQ(cell.NeighbourFlagsOfIndex(-1), -1);
        EXPECT_EQ(cell.NeighbourIndexOfFlags(-1), -1);
        EXPECT_FALSE(cell.IsValidNeighbourFlags(CPBCData::PlusA | CPBCData::MinusA)) << "both ways on one axis";
        EXPECT_FALSE(cell.IsValidNeighbourFlags(64));
    }

    // Without a lattice the number lookup is lenient: 0 and 5 both give the home flags instead of
    // -1. The reverse lookup still rejects a direction.
    CPBCData molecule;
    EXPECT_EQ(molecule.NeighbourFlagsOfIndex(0), 0);
    EXPECT_EQ(molecule.NeighbourFlagsOfIndex(5), 0);
    EXPECT_EQ(molecule.NeighbourIndexOfFlags(0), 0);
    EXPECT_EQ(molecule.NeighbourIndexOfFlags(CPBCData::PlusA), -1);
}

TEST(NeighbourCells, CornerIndices)
{
    // dimension, first invalid corner
    for (const auto& [dim, corners] : {std::pair{1, 2}, std::pair{2, 4}, std::pair{3, 8}}) {
        CPBCData cell;
        cell.SetLatticeDimension(dim, false);
        // A valid corner comes back unchanged and a bad one as -1. The number of corners doubles
        // with each dimension: 2, 4, 8.
        EXPECT_EQ(cell.ValidCornerIndex(corners - 1), corners - 1);
        EXPECT_EQ(cell.ValidCornerIndex(corners), -1);
        EXPECT_EQ(cell.ValidCornerIndex(-1), -1);
    }
    CPBCData molecule;
    EXPECT_EQ(molecule.ValidCornerIndex(0), 0);
}

TEST(NeighbourCells, OppositeFlagsReverseEveryDirection)
{
    EXPECT_EQ(CPBCData::OppositeFlags(CPBCData::PlusA | CPBCData::MinusC), CPBCData::MinusA | CPBCData::PlusC);
    EXPECT_EQ(CPBCData::OppositeFlags(0), 0);
    // The -1 passes through, so a failed lookup can be reversed without a check in between and
    // still reads as failed.
    EXPECT_EQ(CPBCData::OppositeFlags(-1), -1);

    CPBCData cell;
    PlaceCell(cell, Skewed3);
    for (int n = 0; n < 27; ++n) {
        const int flags = cell.NeighbourFlagsOfIndex(n);
        const int opposite = CPBCData::OppositeFlags(flags);
        EXPECT_TRUE(cell.IsValidNeighbourFlags(opposite));
        double sum[3], back[3];
        // Reversing the flags must negate the sum for all 27 cells. The home cell is its own
        // opposite, with a zero sum both ways.
        cell.LatticeVectorSum(flags, sum, false);
        cell.LatticeVectorSum(opposite, back, false);
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(sum[x], -back[x], 1e-12) << "flags " << flags;
    }
}

TEST(NeighbourCells, LatticeSumsCountOnlyTheAxesOfTheDimension)
{
    CPBCData cell;
    PlaceCell(cell, Skewed3);
    cell.SaveReferenceCell();
    const int flags = CPBCData::PlusA | CPBCData::MinusB | CPBCData::MinusC;
    double sum[3];
    cell.LatticeVectorSum(flags, sum, false);
    // Exact comparison works because the components are halves and whole numbers, which doubles
    // hold exactly. The sum is a - b - c = (4 - 1 + 0.5, -3.5 - 0.5, -5) = (3.5, -4, -5).
    EXPECT_EQ(Vec({sum[0], sum[1], sum[2]}), SumOf(Skewed3, flags));

    const CellShape plane{"plane", 2, {0, 0, 0}, {3, 0, 0}, {0, 2, 0}, {}};
    PlaceCell(cell, plane);
    cell.LatticeVectorSum(flags, sum, false);
    EXPECT_EQ(Vec({sum[0], sum[1], sum[2]}), Vec({3, -2, 0})) << "c plays no part in a plane";
    cell.LatticeVectorSum(CPBCData::PlusA, sum, true);
    EXPECT_EQ(Vec({sum[0], sum[1], sum[2]}), Skewed3.a) << "the reference cell keeps the vectors before the edit";

    for (int none : {0, -1}) {
        // Filling with 7 shows that the output is overwritten with zeros, both for the home cell
        // and for invalid flags.
        double zero[3] = {7, 7, 7};
        cell.LatticeVectorSum(none, zero, false);
        EXPECT_EQ(Vec({zero[0], zero[1], zero[2]}), Vec({0, 0, 0}));
    }
}

struct PointCase
{
    const char* name;
    int dim;
    Vec fractional;
    int flags;   // the neighbour cell holding the point, -1 for none
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of raw
// bytes.
void PrintTo(const PointCase& c, std::ostream* out) { *out << c.name; }

class CellOfPoint : public ::testing::TestWithParam<PointCase>
{
};

TEST_P(CellOfPoint, FindsTheNeighbourAndTheShiftHome)
{
    const PointCase& c = GetParam();
    CellShape shape = Skewed3;
    // Cutting the dimension reuses the same a and b, so the plane and line cases are oblique too.
    shape.dim = c.dim;
    CPBCData cell;
    PlaceCell(cell, shape);

    const Vec p = shape.PointAt(c.fractional);
    double shift[3] = {0, 0, 0};
    EXPECT_EQ(cell.CellOfPoint(p.data(), shift), c.flags);
    if (c.flags < 0)
        return;
    // The shift undoes the neighbour's lattice sum.
    const Vec expected = SumOf(shape, CPBCData::OppositeFlags(c.flags));
    for (int x = 0; x < 3; ++x)
        EXPECT_NEAR(shift[x], expected[x], 1e-12) << "component " << x;
}

// The whole part of each fraction gives the direction: 1.2 lies one cell up in a, and -0.1 lies
// one cell down in c. A fraction of 0 belongs to the home cell. 2.5 and -1.5 are two cells off,
// beyond the neighbours, so the answer is -1.
const PointCase PointCases[] = {
    {"home cell", 3, {0.5, 0.25, 0.75}, 0},
    {"lower corner of the home cell", 3, {0, 0, 0}, 0},
    {"a up, c down", 3, {1.2, 0.5, -0.1}, CPBCData::PlusA | CPBCData::MinusC},
    {"three directions", 3, {-0.5, -0.5, 1.5}, CPBCData::MinusA | CPBCData::MinusB | CPBCData::PlusC},
    {"two cells away", 3, {2.5, 0.5, 0.5}, -1},
    {"two cells below", 3, {0.5, -1.5, 0.5}, -1},
    {"plane", 2, {0.5, 1.5, 0}, CPBCData::PlusB},
    {"line", 1, {-0.3, 0, 0}, CPBCData::MinusA},
};

INSTANTIATE_TEST_SUITE_P(Points, CellOfPoint, ::testing::ValuesIn(PointCases));

// A large oblique cell, whose conversions round to about 1e-4 Angstrom:
// the neighbour is still found.
TEST(NeighbourCells, CellOfPointInALargeObliqueCell)
{
    const CellShape large{"large", 3, {12, -30, 7}, {61.5, -10.25, 15.25}, {-18.75, 45.75, -5.5}, {15.25, -19.5, 50}};
    CPBCData cell;
    PlaceCell(cell, large);
    int wrong = 0;
    for (int n = 0; n < cell.NeighbourCount(); ++n) {
        const int flags = cell.NeighbourFlagsOfIndex(n);
        const Vec step = SumOf(large, flags);
        // The fractions run 0.05, 0.35, 0.65, 0.95, close to the faces but further from them than
        // rounding can reach. That makes 64 points in each neighbour.
        for (double fa = 0.05; fa < 1; fa += 0.3)
            for (double fb = 0.05; fb < 1; fb += 0.3)
                for (double fc = 0.05; fc < 1; fc += 0.3) {
                    const Vec p = Add(large.PointAt({fa, fb, fc}), step);
                    double shift[3] = {0, 0, 0};
                    // The increment stands behind the comparison, so it counts mismatches only.
                    // The first five are reported one by one and the rest only add to the total.
                    if (cell.CellOfPoint(p.data(), shift) != flags && wrong++ < 5)
                        ADD_FAILURE() << "flags " << flags << " fractional " << fa << " " << fb << " " << fc;
                }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(NeighbourCells, CellOfPointRefusesMissingArguments)
{
    CPBCData cell;
    PlaceCell(cell, Skewed3);
    const double p[3] = {1, 1, 1};
    double shift[3] = {0, 0, 0};
    // Both pointers are required, even from a caller that wants only the flags.
    EXPECT_EQ(cell.CellOfPoint(nullptr, shift), -1);
    EXPECT_EQ(cell.CellOfPoint(p, nullptr), -1);

    CPBCData molecule;
    EXPECT_EQ(molecule.CellOfPoint(p, shift), 0) << "without a lattice every point is at home";
}

} // namespace
