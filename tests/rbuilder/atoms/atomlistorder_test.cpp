// Atom order of an atom list: moving, swapping and permuting atoms with the
// optimisation flags of the first three places, hydrogens to the end, the
// centre of the largest fragment, and the reorderings along the bond
// network for a Z-matrix.

#include "../atomlistsupport.h"

#include "rbuilder/building/internalcoord.h"
#include "utils/core/error.h"
#include "utils/math/mathutil.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

std::vector<CAtom*> Order(const CAtomList& list)
{
    std::vector<CAtom*> atoms;
    for (int i = 0; i < list.Count(); ++i)
        atoms.push_back(list.AtomAt(i));
    return atoms;
}

void ExpectTagsArePositions(const CAtomList& list)
{
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.AtomAt(i)->Tag(), i + 1);
        EXPECT_EQ(list.AtomByTag(i + 1), list.AtomAt(i));
    }
}

std::vector<int> Flags(const CAtom* atom)
{
    return { atom->GetOptFlag(0), atom->GetOptFlag(1), atom->GetOptFlag(2) };
}

// Five carbons along a zigzag, all optimisation flags 0.
class AtomListOrder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0.8, 0 }, { 8, 3, 0, 0.2 }, { 6, 4.5, 0.8, 0.5 }, { 1, 6, 0, 0.1 } });
        for (int i = 0; i < list.Count(); ++i)
            list.AtomAt(i)->SetOptFlags(0, 0, 0);
        list.SetCoordinateSource(4);
        before = Order(list);
    }

    CAtomList list;
    std::vector<CAtom*> before;
};

} // namespace

TEST_F(AtomListOrder, MovedAtomsLeavingTheFirstPlacesGainTheirFlags)
{
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    EXPECT_TRUE(list.MoveAtom(0, 3, true, true));
    EXPECT_EQ(Order(list), (std::vector<CAtom*> { before[1], before[2], before[3], before[0], before[4] }));
    ExpectTagsArePositions(list);
    EXPECT_EQ(tags.count(), 1);
    // Each atom gains the coordinates that its old place lacked.
    EXPECT_EQ(Flags(before[0]), (std::vector<int> { 1, 1, 1 }));
    EXPECT_EQ(Flags(before[1]), (std::vector<int> { 0, 1, 1 }));
    EXPECT_EQ(Flags(before[2]), (std::vector<int> { 0, 0, 1 }));
    EXPECT_EQ(Flags(before[3]), (std::vector<int> { 0, 0, 0 }));
    EXPECT_NE(before[0]->GetInternalCoord().m_NC, nullptr);
}

TEST_F(AtomListOrder, MoveWithoutRowsLeavesRowsAlone)
{
    EXPECT_TRUE(list.MoveAtom(4, 1, false, false));
    EXPECT_EQ(list.AtomAt(1), before[4]);
    EXPECT_FALSE(before[4]->HasInternalCoord());
    EXPECT_EQ(Flags(before[1]), (std::vector<int> { 0, 1, 1 }));
    EXPECT_EQ(Flags(before[2]), (std::vector<int> { 0, 0, 1 }));
}

TEST_F(AtomListOrder, RefusedChangesDoNothing)
{
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    EXPECT_FALSE(list.MoveAtom(2, 2, true, true));
    EXPECT_FALSE(list.MoveAtom(-1, 2, true, true));
    EXPECT_FALSE(list.MoveAtom(1, 5, true, true));
    EXPECT_FALSE(list.SwapAtoms(3, 3, true));
    EXPECT_FALSE(list.SwapAtoms(0, 5, true));
    EXPECT_FALSE(list.SetAtomOrder({ before[0] }, true));
    // Not a permutation: an atom twice, or one from elsewhere.
    EXPECT_FALSE(list.SetAtomOrder({ before[0], before[0], before[2], before[3], before[4] }, true));
    CAtom stranger(6, 0, 0, 0);
    EXPECT_FALSE(list.SetAtomOrder({ before[0], before[1], &stranger, before[3], before[4] }, true));
    EXPECT_EQ(tags.count(), 0);
    EXPECT_EQ(Order(list), before);
    EXPECT_EQ(Flags(before[0]), (std::vector<int> { 0, 0, 0 }));

    CAtomList empty;
    EXPECT_FALSE(empty.SetAtomOrder({}, true));
    EXPECT_FALSE(empty.MoveHydrogensToEnd(true));
    EXPECT_FALSE(empty.ReorderForZMatrix(-1, true));
}

TEST_F(AtomListOrder, SwapAndPermute)
{
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    EXPECT_TRUE(list.SwapAtoms(3, 1, true));
    EXPECT_EQ(Order(list), (std::vector<CAtom*> { before[0], before[3], before[2], before[1], before[4] }));
    EXPECT_EQ(Flags(before[1]), (std::vector<int> { 0, 0, 0 }));
    ExpectTagsArePositions(list);

    const std::vector<CAtom*> reversed { before[4], before[3], before[2], before[1], before[0] };
    EXPECT_TRUE(list.SetAtomOrder(reversed, false));
    EXPECT_EQ(Order(list), reversed);
    ExpectTagsArePositions(list);
    EXPECT_EQ(before[0]->GetInternalCoord().m_NA, before[1]);
    EXPECT_EQ(tags.count(), 1);
}

TEST_F(AtomListOrder, HydrogensGoLastInTheirOrder)
{
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    // The only hydrogen is last already: still a change.
    EXPECT_TRUE(list.MoveHydrogensToEnd(true));
    EXPECT_EQ(tags.count(), 1);
    EXPECT_EQ(Order(list), before);

    list.AtomAt(0)->SetAtomicNumber(1);
    EXPECT_TRUE(list.MoveHydrogensToEnd(false));
    EXPECT_EQ(Order(list), (std::vector<CAtom*> { before[1], before[2], before[3], before[0], before[4] }));
    ExpectTagsArePositions(list);

    list.AtomAt(3)->SetAtomicNumber(6);
    list.AtomAt(4)->SetAtomicNumber(6);
    EXPECT_FALSE(list.MoveHydrogensToEnd(true));
    EXPECT_EQ(tags.count(), 1);
}

TEST(AtomListOrderFragments, CentreOfTheLargestFragment)
{
    // A two-atom fragment first, then C-O (Z 6 and 8) plus H: the larger.
    CAtomList list;
    Fill(list, { { 6, 50, 0, 0 }, { 6, 51.5, 0, 0 }, { 6, 0, 0, 0 }, { 8, 1.4, 0, 0 }, { 1, -1, 0, 0 } });
    Bond(list, 1, 2);
    Bond(list, 3, 4);
    Bond(list, 3, 5);
    double centre[3];
    EXPECT_EQ(list.LargestFragmentCentre(centre, 3), 3);
    EXPECT_NEAR(centre[0], (8 * 1.4 - 1.0) / 15.0, 1e-12);
    EXPECT_EQ(list.LargestFragmentCentre(centre, 0), 3);
    EXPECT_NEAR(centre[0], 0.4 / 3.0, 1e-12);
    // Equal sizes: the earlier fragment.
    list.RemoveAtom(list.AtomAt(4), false);
    EXPECT_EQ(list.LargestFragmentCentre(centre, 0), 2);
    EXPECT_NEAR(centre[0], 50.75, 1e-12);

    CAtomList empty;
    centre[0] = 7;
    EXPECT_EQ(empty.LargestFragmentCentre(centre, 3), 0);
    EXPECT_EQ(centre[0], 0.0);
}

TEST(AtomListReorder, FirstAtomWithManyNeighboursGivesUpTwoAtFirst)
{
    // C0 with three neighbours N1..N3 (bonds 1.50, 1.52, 1.54), each with
    // two more atoms (1.4 and 1.6 away), listed in a scrambled order. C0,
    // nearest to the centre, goes first; it places N1 and N2, N1's partners
    // follow, then N3, then the rest along the network.
    CAtomList list;
    std::vector<testatomlist::AtomRow> rows;
    rows.push_back(testatomlist::AtomRow { 6, 0, 0, 0 });
    const double armLengths[3] = { 1.50, 1.52, 1.54 };
    for (int k = 0; k < 3; ++k) {
        const double t = k * 2 * Pi / 3;
        const double n[3] = { armLengths[k] * std::cos(t), armLengths[k] * std::sin(t), 0 };
        rows.push_back(testatomlist::AtomRow { 6, n[0], n[1], n[2] });
        rows.push_back(
            testatomlist::AtomRow { 6, n[0] + 1.4 * std::cos(t + Pi / 3), n[1] + 1.4 * std::sin(t + Pi / 3), 0.1 });
        rows.push_back(
            testatomlist::AtomRow { 6, n[0] + 1.6 * std::cos(t - Pi / 3), n[1] + 1.6 * std::sin(t - Pi / 3), -0.1 });
    }
    // Rows: 0 C0; 1 N1, 2 M1+, 3 M1-; 4 N2, 5 M2+, 6 M2-; 7 N3, 8 M3+, 9 M3-.
    const int listed[10] = { 5, 8, 1, 0, 9, 2, 7, 3, 4, 6 };
    list.Reset(10);
    for (int i = 0; i < 10; ++i) {
        const testatomlist::AtomRow& row = rows[size_t(listed[i])];
        list.AtomAt(i)->Set(row.element, row.x, row.y, row.z);
        list.AtomAt(i)->SetTag(i + 1);
    }
    auto atomOfRow = [&](int row) {
        for (int i = 0; i < 10; ++i)
            if (listed[i] == row)
                return list.AtomAt(i);
        return static_cast<CAtom*>(nullptr);
    };
    auto bond = [&](int a, int b) { Bond(list, atomOfRow(a)->Tag(), atomOfRow(b)->Tag()); };
    bond(0, 1);
    bond(0, 4);
    bond(0, 7);
    for (int k = 0; k < 3; ++k) {
        bond(1 + 3 * k, 2 + 3 * k);
        bond(1 + 3 * k, 3 + 3 * k);
    }
    list.SetCoordinateSource(4);
    std::vector<CAtom*> expected;
    for (int row : { 0, 1, 4, 2, 3, 7, 5, 6, 8, 9 })
        expected.push_back(atomOfRow(row));

    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    EXPECT_TRUE(list.ReorderForZMatrix(-1, true));
    EXPECT_EQ(Order(list), expected);
    EXPECT_EQ(tags.count(), 1);
    ExpectTagsArePositions(list);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(list.AtomAt(i)->HasFlag(CAtom::WalkMarkFlag));
    EXPECT_EQ(list.AtomAt(3)->GetInternalCoord().m_NA, list.AtomAt(1));
}

class AtomListReorderFragments : public ::testing::Test
{
protected:
    // Chain A1-A2-A3 and, 1.9 Angstrom beyond A3, chain B1-B2-B3 (each
    // middle atom nearer its first neighbour); listed as A1, B2, A2, B1,
    // A3, B3.
    void SetUp() override
    {
        Fill(list, { { 6, 0, 0, 0 }, { 6, 6.4, 0.6, 0 }, { 6, 1.5, 0.5, 0 }, { 6, 5, 0, 0 }, { 6, 3.1, 0, 0 },
                     { 6, 8, 0, 0 } });
        a1 = list.AtomAt(0);
        b2 = list.AtomAt(1);
        a2 = list.AtomAt(2);
        b1 = list.AtomAt(3);
        a3 = list.AtomAt(4);
        b3 = list.AtomAt(5);
        Bond(list, 1, 3);
        Bond(list, 3, 5);
        Bond(list, 4, 2);
        Bond(list, 2, 6);
        list.SetCoordinateSource(4);
    }

    CAtomList list;
    CAtom *a1, *a2, *a3, *b1, *b2, *b3;
};

TEST_F(AtomListReorderFragments, SecondFragmentIsReachedThroughItsBranchingAtom)
{
    // A2 is nearest the centre of the first of the two equal fragments.
    EXPECT_TRUE(list.ReorderForZMatrix(-1, false));
    EXPECT_EQ(Order(list), (std::vector<CAtom*> { a2, a1, a3, b2, b1, b3 }));
}

TEST_F(AtomListReorderFragments, KeptAtomsStayAndTheNearestAtomFollows)
{
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    EXPECT_TRUE(list.ReorderForZMatrix(1, true));
    EXPECT_EQ(Order(list), (std::vector<CAtom*> { a1, a2, a3, b1, b2, b3 }));
    EXPECT_EQ(tags.count(), 1);
    // Already in that order: nothing moves, no signal, rows derived anew.
    CInternalCoord stale = b3->GetInternalCoord();
    stale.m_BondLength = 42.0;
    b3->SetInternalCoord(stale);
    EXPECT_FALSE(list.ReorderForZMatrix(1, true));
    EXPECT_EQ(tags.count(), 1);
    EXPECT_LT(b3->GetInternalCoord().m_BondLength, 2.0);
    EXPECT_FALSE(list.ReorderForZMatrix(6, true));
}

TEST_F(AtomListReorderFragments, ReorderingByBondingUsesDistancesForTheRows)
{
    EXPECT_TRUE(list.ReorderByBonding(0, false));
    EXPECT_EQ(Order(list), (std::vector<CAtom*> { a1, a2, a3, b1, b2, b3 }));
    EXPECT_EQ(b1->GetInternalCoord().m_NA, a3);
}

TEST(AtomListReorder, SingleAtomOnlyGetsItsRowAgain)
{
    CAtomList list;
    Fill(list, { { 8, 1, 2, 3 } });
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    EXPECT_FALSE(list.ReorderForZMatrix(-1, true));
    EXPECT_EQ(tags.count(), 0);
    EXPECT_EQ(list.AtomAt(0)->GetInternalCoord().m_Atom, list.AtomAt(0));
    EXPECT_EQ(list.PendingAtom()->Tag(), 2);
}

TEST(AtomListReorder, LoneAtomsFollowTheNearestPlacedAtomEarliestPairFirst)
{
    // Atoms without bonds on the x axis, the first one kept: each step takes
    // the unplaced atom nearest to any placed one. On equal distances the
    // pair whose placed atom came first wins (-6 from -2 before 6 from 2),
    // then the earlier unplaced atom (-2 before 2, both 2 from 0).
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 10, 0, 0 }, { 6, -2, 0, 0 }, { 6, 2, 0, 0 }, { 6, 6, 0, 0 }, { 6, -6, 0, 0 } });
    list.SetCoordinateSource(4);
    EXPECT_TRUE(list.ReorderForZMatrix(1, false));
    std::vector<double> xs;
    for (const CAtom* atom : Order(list))
        xs.push_back(atom->Position()[0]);
    EXPECT_EQ(xs, (std::vector<double> { 0, -2, 2, -6, 6, 10 }));
    ExpectTagsArePositions(list);
}
