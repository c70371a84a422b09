// The reaction grid of a second-engine file: the angle window and the order
// and indices of the structures.
#include "io/orlex/connectionorlex.h"

#include "orlextestreader.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/internalcoord.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The references are looked up by tag, and a tag of 0 is passed where the row has no such
// reference. The list must already hold the atom of the given tag, as it is used without a check.
void GridRow(CAtomList* list, int tag, int na, int nb, int nc, double length, double angle, double dihedral)
{
    CInternalCoord row;
    row.m_NA = list->AtomByTag(na);
    row.m_NB = list->AtomByTag(nb);
    row.m_NC = list->AtomByTag(nc);
    row.m_BondLength = length;
    row.m_Angle = angle;
    row.m_ThirdValue = dihedral;
    list->AtomByTag(tag)->SetInternalCoord(row);
}

// Two bonds from atom 1 of lengths s and t, both reaction coordinates (or
// only the first).
void GridLengths(CAtomList* list, double s, double t, bool bothFlagged = true)
{
    list->Reset(3);
    // Zeroed first, so that the flags of -1 set at the end are the only reaction coordinates in
    // the structure.
    for (int i = 0; i < 3; ++i)
        list->AtomAt(i)->SetOptFlags(0, 0, 0);
    list->AtomAt(1)->SetPosition(s, 0, 0);
    list->AtomAt(2)->SetPosition(0, t, 0);
    // HUGE_VAL stands for a value the row does not have: atom 2 has one reference and so just a
    // length.
    GridRow(list, 2, 1, 0, 0, s, HUGE_VAL, HUGE_VAL);
    GridRow(list, 3, 1, 2, 0, t, 90, HUGE_VAL);
    list->AtomAt(1)->SetBondOptFlag(-1);
    // A flag of 1 in place of -1 leaves the structure with a single reaction coordinate, which is
    // too few for a grid.
    list->AtomAt(2)->SetBondOptFlag(bothFlagged ? -1 : 1);
}

// A dihedral s of atom 4 about the bond 3-2, then a bond t of atom 5 to
// atom 1: the two reaction coordinates in this order.
void GridDihedral(CAtomList* list, double s, double t)
{
    list->Reset(5);
    for (int i = 0; i < 5; ++i)
        list->AtomAt(i)->SetOptFlags(0, 0, 0);
    list->AtomAt(0)->SetPosition(1, 0, 1);
    list->AtomAt(1)->SetPosition(0, 0, 1);
    list->AtomAt(2)->SetPosition(0, 0, 0);
    // A provisional position; the row below, with length 1, angle 90 and dihedral s, decides where
    // atom 4 ends up.
    list->AtomAt(3)->SetPosition(0.3, 0.4, -0.5);
    GridRow(list, 4, 3, 2, 1, 1.0, 90.0, s);
    // A failed assertion leaves this helper but not the calling test, which would go on with atom
    // 5 not yet set up.
    ASSERT_FALSE(list->AtomAt(3)->PlaceFromInternalCoord());
    // Atom 1 is at (1, 0, 1), so this point is t away from it along z, at a right angle to the
    // bond 1-2.
    list->AtomAt(4)->SetPosition(1, 0, 1 + t);
    GridRow(list, 5, 1, 2, 0, t, 90.0, HUGE_VAL);
    list->AtomAt(3)->SetDihedralOptFlag(-1);
    list->AtomAt(4)->SetBondOptFlag(-1);
}

// The file order of the structures, and their grid points afterwards.
struct GridPoint
{
    int i;
    int j;
    double s;
    double t;
};

std::vector<GridPoint> GridPoints(COrlexTestReader& reader)
{
    std::vector<GridPoint> points;
    for (int k = 0; k < reader.RecordCount(); ++k) {
        const COrlexResultData* record = reader.GetOrlexResultData(k);
        // The flag and the index must agree: a record without a grid has an index of -1.
        EXPECT_EQ(record->hasRxnGrid, record->gridIndexX >= 0) << k;
        points.push_back({ record->gridIndexX, record->gridIndexY, record->gridValueX, record->gridValueY });
    }
    return points;
}

void ExpectGrid(const std::vector<GridPoint>& points, const std::vector<GridPoint>& expected)
{
    // The sizes are asserted before the loop, which indexes both vectors by the same k.
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(points[k].i, expected[k].i) << k;
        EXPECT_EQ(points[k].j, expected[k].j) << k;
        EXPECT_NEAR(points[k].s, expected[k].s, 1e-9) << k;
        EXPECT_NEAR(points[k].t, expected[k].t, 1e-9) << k;
    }
}

} // namespace

struct GridAngleCase
{
    double angle;
    double low;
    double high;
    double expected;
};

class OrlexGridAngleTest : public ::testing::TestWithParam<GridAngleCase>
{
};

TEST_P(OrlexGridAngleTest, MovedIntoTheWindow)
{
    const GridAngleCase& c = GetParam();
    // Compared exactly: -180 + 1e-12 must become 180 itself, so a value that close to the half
    // turn is snapped and not just shifted by 360.
    EXPECT_EQ(CConnectionOrlex::NormalizeGridAngle(c.angle, c.low, c.high), c.expected)
        << c.angle << " in [" << c.low << ", " << c.high << "]";
}

// An angle moves by whole turns if that brings it into the window: -150 + 360 = 210 and 570 - 360
// = 210 fit 150 to 210, and 200 - 360 = -160 fits -170 to -150. Where no turn helps it stays as
// given: -200 would become 160, still outside -10 to 10. With an infinite window just the half
// turn changes, from -180 to 180.
INSTANTIATE_TEST_SUITE_P(
    Angles, OrlexGridAngleTest,
    ::testing::Values(GridAngleCase{ -180, -HUGE_VAL, HUGE_VAL, 180 },
                      GridAngleCase{ -180 + 1e-12, -HUGE_VAL, HUGE_VAL, 180 },
                      GridAngleCase{ -179, -HUGE_VAL, HUGE_VAL, -179 },
                      GridAngleCase{ -150, 150, 210, 210 }, GridAngleCase{ 150, 150, 210, 150 },
                      GridAngleCase{ 150 - 5e-12, 150, 210, 150 - 5e-12 },
                      GridAngleCase{ 149.9, 150, 210, 149.9 }, GridAngleCase{ -180, 150, 210, 180 },
                      GridAngleCase{ 570, 150, 210, 210 }, GridAngleCase{ 200, -170, -150, -160 },
                      GridAngleCase{ -200, -10, 10, -200 }));

TEST(OrlexGridDataTest, AThreeByThreeGridInAnyOrderComesRowByRow)
{
    // Neither coordinate is sorted in this order, so the rows below can come out right only if the
    // records are rearranged.
    const std::vector<std::pair<double, double>> fileOrder = { { 1.2, 2.5 }, { 1.0, 3.0 }, { 1.1, 2.0 },
                                                               { 1.2, 2.0 }, { 1.0, 2.0 }, { 1.1, 3.0 },
                                                               { 1.0, 2.5 }, { 1.2, 3.0 }, { 1.1, 2.5 } };
    COrlexTestReader reader;
    reader.MakeRecords(int(fileOrder.size()));
    for (std::size_t k = 0; k < fileOrder.size(); ++k)
        GridLengths(reader.Atoms(int(k)), fileOrder[k].first, fileOrder[k].second);
    reader.ReadGridData();
    std::vector<GridPoint> expected;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            expected.push_back({ i, j, 1.0 + 0.1 * i, 2.0 + 0.5 * j });
    }
    ExpectGrid(GridPoints(reader), expected);
    // The records keep their numbers in the file.
    EXPECT_EQ(reader.GetOrlexResultData(0)->structureNumber, 5);
}

TEST(OrlexGridDataTest, ADihedralAcrossHalfATurnStaysInOnePiece)
{
    // Written by the engine as 150, 180 and -150; the first structure at 180.
    const std::vector<std::pair<double, double>> fileOrder = { { 180, 1.0 }, { -150, 1.5 }, { 150, 1.0 },
                                                               { 180, 1.5 }, { -150, 1.0 }, { 150, 1.5 } };
    COrlexTestReader reader;
    reader.MakeRecords(int(fileOrder.size()));
    for (std::size_t k = 0; k < fileOrder.size(); ++k)
        GridDihedral(reader.Atoms(int(k)), fileOrder[k].first, fileOrder[k].second);
    double measured = 0.0;
    // Measured before the grid is read: the geometry itself gives -150, so the 210 expected below
    // comes from the grid code moving the angle by a full turn.
    reader.Atoms(1)->ReactionCoordinateValues(&measured, nullptr);
    ASSERT_NEAR(measured, -150.0, 1e-9);
    testsupport::ScopedMessageCapture messages;
    reader.ReadGridData();
    // Sorted by the plain values, -150 would come ahead of 150 and tear the scan apart. As 210 it
    // follows 180, and the rows run 150, 180, 210.
    ExpectGrid(GridPoints(reader), { { 0, 0, 150, 1.0 }, { 0, 1, 150, 1.5 }, { 1, 0, 180, 1.0 }, { 1, 1, 180, 1.5 },
                                     { 2, 0, 210, 1.0 }, { 2, 1, 210, 1.5 } });
    EXPECT_FALSE(messages.Messages().join(QLatin1Char('\n')).contains(QLatin1String("Inconsistency")));
}

TEST(OrlexGridDataTest, AnIncompleteGridIsReportedAndStillNumbered)
{
    const std::vector<std::pair<double, double>> fileOrder = { { 180, 1.0 }, { 150, 1.0 }, { 150, 1.5 } };
    COrlexTestReader reader;
    reader.MakeRecords(int(fileOrder.size()));
    for (std::size_t k = 0; k < fileOrder.size(); ++k)
        GridDihedral(reader.Atoms(int(k)), fileOrder[k].first, fileOrder[k].second);
    testsupport::ScopedMessageCapture messages;
    reader.ReadGridData();
    // Two dihedral values times one bond value make 2 points, not the 3 structures read, hence the
    // message.
    EXPECT_TRUE(messages.Contains(QStringLiteral("Inconsistency in grid dimensions!  ndim1 2, ndim2 1, ngeom 3")))
        << qPrintable(messages.Messages().join(QLatin1Char('\n')));
    // Numbering restarts with each new dihedral: 150 has the columns 0 and 1, while 180 has column
    // 0 alone.
    ExpectGrid(GridPoints(reader), { { 0, 0, 150, 1.0 }, { 0, 1, 150, 1.5 }, { 1, 0, 180, 1.0 } });
}

TEST(OrlexGridDataTest, StructuresWithoutTwoReactionCoordinatesGetNoIndices)
{
    // With -1 no record matches, so each has one reaction coordinate; with 1 the middle record
    // alone has two, which must not be enough for a grid.
    for (int flaggedRecord : { -1, 1 }) {
        COrlexTestReader reader;
        reader.MakeRecords(3);
        // Out of order on purpose: sorting by length would change the structure numbers checked
        // below.
        const std::vector<double> lengths = { 1.2, 1.0, 1.1 };
        for (int k = 0; k < 3; ++k)
            GridLengths(reader.Atoms(k), lengths[std::size_t(k)], 2.0, k == flaggedRecord);
        reader.ReadGridData();
        for (int k = 0; k < 3; ++k) {
            const COrlexResultData* record = reader.GetOrlexResultData(k);
            EXPECT_FALSE(record->hasRxnGrid) << k;
            EXPECT_EQ(record->gridIndexX, -1) << k;
            EXPECT_EQ(record->structureNumber, k + 1) << k; // order unchanged
        }
    }
}
