// The spatial partition: box and cell layout, the tag map, adjacency, face
// distances, bounded storage for far-away atoms, and the nearest-earlier-atom
// search with and without the partition, also beyond the adjacent cells.

#include "../atomlistsupport.h"

#include "rbuilder/atoms/atompartition.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/math/mathutil.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using testatomlist::Fill;

TEST(AtomPartition, EmptyListGivesEightEmptyCells)
{
    CAtomList list;
    list.RebuildPartitions();
    const CALPartitionVector& partition = list.Partitions();
    EXPECT_EQ(partition.NX(), 2);
    EXPECT_EQ(partition.NY(), 2);
    EXPECT_EQ(partition.NZ(), 2);
    EXPECT_EQ(partition.CellCount(), 8);
    EXPECT_EQ(partition.TagMapCount(), 0);
    EXPECT_EQ(partition.NonEmptyCount(), 0);
    EXPECT_DOUBLE_EQ(partition.Origin()[0], -3.00000000002);
}

TEST(AtomPartition, AtomsFarApartAlongXFallIntoAdjacentCells)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 6.1, 0, 0 } });
    list.RebuildPartitions();
    const CALPartitionVector& partition = list.Partitions();
    EXPECT_EQ(partition.NX(), 3);
    EXPECT_EQ(partition.NY(), 2);
    EXPECT_EQ(partition.NZ(), 2);
    const CALPartition* first = partition.CellOfAtom(list.AtomAt(0));
    const CALPartition* second = partition.CellOfAtom(list.AtomAt(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_IX, 0);
    EXPECT_EQ(second->m_IX, 1);
    EXPECT_EQ(first->m_IY, 0);
    EXPECT_EQ(first->m_IZ, 0);
    // Cell (1, 0, 0) has index (1 * NY + 0) * NZ + 0.
    EXPECT_EQ(partition.CellIndexOfTag(2), 4);
    EXPECT_EQ(partition.NonEmptyCells(), std::vector<qint64>({ 0, 4 }));
    EXPECT_TRUE(CALPartitionVector::AreAdjacent(first, second));
    EXPECT_EQ(first->m_MinTag, 1);
    EXPECT_EQ(second->m_MinTag, 2);
    EXPECT_EQ(partition.CellOfAtom(list.PendingAtom()), nullptr);
    EXPECT_EQ(partition.CellOfAtom(nullptr), nullptr);

    list.ClearPartitions();
    EXPECT_EQ(list.Partitions().NonEmptyCount(), 0);
    EXPECT_EQ(list.Partitions().CellOfAtom(list.AtomAt(0)), nullptr);
}

TEST(AtomPartition, AdjacencyAndFaceDistance)
{
    const double origin[3] = { 0, 0, 0 };
    CALPartition c000(0, 0, 0, origin, 6.0);
    CALPartition c111(1, 1, 1, origin, 6.0);
    CALPartition c200(2, 0, 0, origin, 6.0);
    EXPECT_FALSE(CALPartitionVector::AreAdjacent(&c000, &c000));
    EXPECT_TRUE(CALPartitionVector::AreAdjacent(&c000, &c111));
    EXPECT_FALSE(CALPartitionVector::AreAdjacent(&c000, &c200));
    EXPECT_FALSE(CALPartitionVector::AreAdjacent(&c000, nullptr));

    CAtom centre(6, 3, 3, 3);
    EXPECT_DOUBLE_EQ(c000.FaceDistanceSquared(&centre), 9.0);
    CAtom nearTop(6, 3, 5.5, 2);
    EXPECT_DOUBLE_EQ(c000.FaceDistanceSquared(&nearTop), 0.25);
    EXPECT_EQ(c000.FaceDistanceSquared(nullptr), HUGE_VAL);
}

TEST(AtomPartition, FarAwayAtomsCostOnlyTheirOwnCells)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1e4, 1e4, 1e4 }, { 1, 0.5, 0, 0 } });
    list.RebuildPartitions();
    EXPECT_GT(list.Partitions().CellCount(), qint64(4) * 1000 * 1000 * 1000);
    EXPECT_EQ(list.Partitions().NonEmptyCount(), 2);
    EXPECT_EQ(list.Partitions().CellOfAtom(list.AtomAt(0)), list.Partitions().CellOfAtom(list.AtomAt(2)));

    // Absurd coordinates are clamped into the bounded box, without overflow.
    Fill(list, { { 6, -1e300, 0, 0 }, { 6, 1e300, 0, 0 } });
    list.RebuildPartitions();
    EXPECT_EQ(list.Partitions().NX(), CALPartitionVector::MaxCellsPerAxis);
    EXPECT_EQ(list.Partitions().NonEmptyCount(), 2);
    EXPECT_EQ(list.Partitions().CellOfAtom(list.AtomAt(0))->m_IX, 0);
    EXPECT_EQ(list.Partitions().CellOfAtom(list.AtomAt(1))->m_IX, CALPartitionVector::MaxCellsPerAxis - 1);
}

TEST(AtomPartition, SwitchingThePartitionOnRebuildsIt)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 } });
    list.SetUsePartitions(true);
    EXPECT_TRUE(list.UsePartitions());
    EXPECT_EQ(list.Partitions().NonEmptyCount(), 1);
    list.Reset(1);
    EXPECT_FALSE(list.UsePartitions());
    EXPECT_EQ(list.Partitions().NonEmptyCount(), 0);
}

// The nearest-atom search must give the same answers through the partition
// as through its linear passes on these small cases.
class NearestEarlierAtom : public ::testing::TestWithParam<bool>
{
protected:
    void Prepare()
    {
        if (GetParam())
            list.RebuildPartitions();
    }
    CAtomList list;
};

TEST_P(NearestEarlierAtom, NothingBeforeTheFirstAtom)
{
    Fill(list, { { 6, 0, 0, 0 }, { 8, 1.4, 0, 0 } });
    Prepare();
    double distance = 0;
    EXPECT_EQ(list.NearestEarlierAtom(&distance, list.AtomAt(1), -1, {}), nullptr);
    EXPECT_NEAR(distance, 1.3407807929942596e154, 1e140);
}

TEST_P(NearestEarlierAtom, HeavyAtomsBeforeTerminalOnes)
{
    // O at 1.4 and H at 1.0 before the carbon: the oxygen.
    Fill(list, { { 1, 1.0, 0, 0 }, { 8, 0, 1.4, 0 }, { 17, 0, 0, 1.7 }, { 6, 0, 0, 0 } });
    Prepare();
    double distance = 0;
    EXPECT_EQ(list.NearestEarlierAtom(&distance, list.AtomAt(3), 2, {}), list.AtomAt(1));
    EXPECT_NEAR(distance, 1.4, 1e-12);
    // With the oxygen excluded only hydrogen and chlorine are left.
    EXPECT_EQ(list.NearestEarlierAtom(&distance, list.AtomAt(3), 2, { list.AtomAt(1) }), list.AtomAt(0));
    EXPECT_NEAR(distance, 1.0, 1e-12);
    // Limited to the first atom.
    EXPECT_EQ(list.NearestEarlierAtom(&distance, list.AtomAt(3), 0, {}), list.AtomAt(0));
}

TEST_P(NearestEarlierAtom, OwnFirstReferenceWinsUnlessExcluded)
{
    Fill(list, { { 6, 5, 0, 0 }, { 6, 1, 0, 0 }, { 6, 0, 0, 0 } });
    CInternalCoord row;
    row.m_NA = list.AtomAt(0);
    list.AtomAt(2)->SetInternalCoord(row);
    Prepare();
    double distance = 0;
    EXPECT_EQ(list.NearestEarlierAtom(&distance, list.AtomAt(2), 1, {}), list.AtomAt(0));
    EXPECT_EQ(list.NearestEarlierAtom(&distance, list.AtomAt(2), 1, { list.AtomAt(0) }), list.AtomAt(1));
    EXPECT_NEAR(distance, 1.0, 1e-12);
}

TEST_P(NearestEarlierAtom, EquallyNearCandidatesGoToTheFirstExamined)
{
    Fill(list, { { 6, 1, 0, 0 }, { 6, -1, 0, 0 }, { 6, 0, 0, 0 } });
    Prepare();
    double distance = 0;
    EXPECT_EQ(list.NearestEarlierAtom(&distance, list.AtomAt(2), 1, {}), list.AtomAt(0));
}

// Candidates only beyond the adjacent cells: the answer is that of a scan of
// all earlier atoms by their place in the list.
TEST_P(NearestEarlierAtom, FarCandidatesAsAScanFindsThem)
{
    struct FarCase
    {
        const char* name;
        std::vector<testatomlist::AtomRow> rows; // the last one asks
        std::vector<int> excluded;               // positions
        int staleTagOfFirst;                     // 0: tags are the positions
        int expected;                            // position
    };
    const std::vector<FarCase> cases {
        { "EquallyFarTheEarlierWins", { { 6, 20, 0, 0 }, { 6, -20, 0, 0 }, { 6, 0, 0, 0 } }, {}, 0, 0 },
        { "ExcludedNearestGivesTheNext", { { 6, 20, 0, 0 }, { 6, 0, -30, 0 }, { 6, 0, 0, 0 } }, { 0 }, 0, 1 },
        { "HeavyAtomBeforeANearerHydrogen", { { 1, 0, 15, 0 }, { 8, 0, 0, -30 }, { 6, 0, 0, 0 } }, {}, 0, 1 },
        // The scan goes by place in the list, whatever the tag says.
        { "StaleTagOfAnEarlierAtom", { { 6, 20, 0, 0 }, { 6, 25, 0, 0 }, { 6, 0, 0, 0 } }, {}, 9, 0 },
    };
    for (const FarCase& c : cases) {
        SCOPED_TRACE(c.name);
        list.Reset(int(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            list.AtomAt(int(i))->Set(c.rows[i].element, c.rows[i].x, c.rows[i].y, c.rows[i].z);
            list.AtomAt(int(i))->SetTag(int(i) + 1);
        }
        if (c.staleTagOfFirst)
            list.AtomAt(0)->SetTag(c.staleTagOfFirst);
        Prepare();
        CAtomPointerList excluded;
        for (int position : c.excluded)
            excluded.append(list.AtomAt(position));
        const int last = list.Count() - 2;
        CAtom* atom = list.AtomAt(last + 1);
        double distance = 0;
        CAtom* found = list.NearestEarlierAtom(&distance, atom, last, excluded);
        EXPECT_EQ(found, list.AtomAt(c.expected));
        EXPECT_DOUBLE_EQ(distance, CMathUtil::Distance(atom->Position(), list.AtomAt(c.expected)->Position(), 3));
    }
}

INSTANTIATE_TEST_SUITE_P(AtomPartition, NearestEarlierAtom, ::testing::Bool());
