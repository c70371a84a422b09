/*
 * Checks how orbital lists count electrons and how the data object built from them presents them.
 * The lists are filled by hand and copied into the data object, whose type number decides which
 * list is visible as alpha and which as beta: 1 shows one list, 2 shows two, 3 takes the beta side
 * from spin occupations, and 0 shows none. Hiding a list does not discard it, while assignment
 * replaces the lists with those of the source.
 */
#include "dialogs/modata.h"
#include "dialogs/molist.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fills the first occupied positions with the given kind and leaves the rest empty.
CMOList Orbitals(int count, int occupied, int kind, int engineCode = 1)
{
    CMOList list(count, engineCode);
    for (int i = 0; i < occupied; ++i)
        list.SetOccupation(i, kind);
    return list;
}

TEST(MOListTest, CountsOccupationsAndIgnoresPositionsOutOfRange)
{
    // Two doubly and one singly occupied orbital make 2 * 2 + 1 = 5 electrons in 3 orbitals, which
    // leaves 3 of the 6 empty.
    CMOList list = Orbitals(6, 2, CMOList::Double);
    list.SetOccupation(2, CMOList::Single);
    list.SetEnergy(0, -20.5);
    list.SetSymmetry(0, QStringLiteral("A1"));
    // Position 6 is one past the end and -1 lies before the start. Both writes have to be ignored,
    // or the counts below would change.
    list.SetEnergy(6, 1.0);
    list.SetOccupation(-1, CMOList::Double);
    EXPECT_EQ(list.ElectronCount(), 5);
    EXPECT_EQ(list.OccupiedCount(), 3);
    EXPECT_EQ(list.DoublyOccupiedCount(), 2);
    EXPECT_EQ(list.SinglyOccupiedCount(), 1);
    EXPECT_EQ(list.EmptyCount(), 3);
    EXPECT_DOUBLE_EQ(list.Energy(0), -20.5);
    // Reading out of range gives infinity, an energy that cannot be taken for a real one.
    EXPECT_TRUE(std::isinf(list.Energy(6)));
    EXPECT_EQ(list.Symmetry(0), QStringLiteral("A1"));
    EXPECT_EQ(list.Occupation(9), 0);
    EXPECT_EQ(list.FileIndex(5), 5);
    EXPECT_EQ(list.FileIndex(6), -1);

    list.Truncate(2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ElectronCount(), 4);
    // Truncate can shorten a list but does not lengthen it again.
    list.Truncate(5);
    EXPECT_EQ(list.Count(), 2);
}

TEST(MODataTest, TwoListsGiveUnrestrictedDataAndOneRestricted)
{
    const CMOList alpha = Orbitals(4, 3, CMOList::Single, 1);
    const CMOList beta = Orbitals(4, 2, CMOList::Single, 1);

    CMOData unrestricted(&alpha, &beta);
    EXPECT_EQ(unrestricted.WfnType(), 2);
    EXPECT_TRUE(unrestricted.IsOpenShell());
    ASSERT_NE(unrestricted.AlphaList(), nullptr);
    ASSERT_NE(unrestricted.BetaList(), nullptr);
    EXPECT_NE(unrestricted.AlphaList(), &alpha); // copies, not the reader's lists
    EXPECT_EQ(unrestricted.BetaList()->OccupiedCount(), 2);
    EXPECT_EQ(unrestricted.SourceType(), 1);

    CMOData restricted(&alpha, nullptr);
    EXPECT_EQ(restricted.WfnType(), 1);
    EXPECT_FALSE(restricted.IsOpenShell());
    EXPECT_EQ(restricted.BetaList(), nullptr);

    // Beta orbitals without alpha ones count as no data at all, so the type is 0.
    CMOData none(nullptr, &beta);
    EXPECT_EQ(none.WfnType(), 0);
    EXPECT_EQ(none.AlphaList(), nullptr);
    EXPECT_EQ(none.SourceType(), 0);
}

TEST(MODataTest, TypeThreeReadsTheBetaElectronsFromTheSpinOccupations)
{
    const CMOList alpha = Orbitals(4, 3, CMOList::Single, 2);
    CMOData data(&alpha, nullptr);
    // Type 3 needs no second set of orbitals: the beta side becomes a separate list object made
    // for the occupations.
    data.SetWfnType(3);
    ASSERT_NE(data.BetaList(), nullptr);
    EXPECT_NE(data.BetaList(), data.AlphaList());
    EXPECT_EQ(data.BetaList()->OccupiedCount(), 3);
    EXPECT_EQ(data.SourceType(), 2);
    data.SetWfnType(0);
    EXPECT_EQ(data.AlphaList(), nullptr);
    EXPECT_EQ(data.SourceType(), 2); // the lists are still held
}

TEST(MODataTest, AssignmentCopiesTheListsAndDropsThoseTheSourceLacks)
{
    const CMOList alpha = Orbitals(4, 3, CMOList::Single);
    const CMOList beta = Orbitals(4, 1, CMOList::Single);
    CMOData target(&alpha, &beta);
    const CMOList other = Orbitals(5, 2, CMOList::Double, 2);
    CMOData source(&other, nullptr);
    // Installed after construction, so it would catch a signal sent by the assignment, which has
    // to change the type from 2 to 1 silently.
    QSignalSpy typeChanged(&target, &CMOData::wfnTypeChanged);

    target = source;
    EXPECT_EQ(typeChanged.count(), 0);
    EXPECT_EQ(target.WfnType(), 1);
    ASSERT_NE(target.AlphaList(), nullptr);
    EXPECT_EQ(target.AlphaList()->Count(), 5);
    EXPECT_NE(target.AlphaList(), source.AlphaList());
    // Asking for the two-list type shows whether the old beta list is still held somewhere.
    target.SetWfnType(2);
    EXPECT_EQ(target.BetaList(), nullptr); // the beta orbitals went with the assignment
}

TEST(MODataTest, ElectronAndSelectionCountsFollowTheWaveFunctionType)
{
    // Restricted: 3 doubly and 1 singly occupied orbitals, 4 frozen-core
    // electrons.
    CMOList restrictedList = Orbitals(6, 3, CMOList::Double);
    restrictedList.SetOccupation(3, CMOList::Single);
    restrictedList.SetFrozenCoreElectrons(4);
    restrictedList.SetSelected(2, true);
    restrictedList.SetSelected(3, true);
    restrictedList.SetSelected(4, true);
    const CMOData restricted(&restrictedList, nullptr);
    // Each doubly occupied orbital gives one electron to either spin, and the single one goes to
    // alpha: 3 + 1 = 4 and 3. The 4 frozen electrons are shared evenly, which gives 6 and 5.
    EXPECT_EQ(restricted.AlphaElectronCount(false), 4);
    EXPECT_EQ(restricted.BetaElectronCount(false), 3);
    EXPECT_EQ(restricted.ElectronCount(false), 7);
    EXPECT_EQ(restricted.AlphaElectronCount(true), 6);
    EXPECT_EQ(restricted.BetaElectronCount(true), 5);
    EXPECT_EQ(restricted.ElectronCount(true), 11);
    EXPECT_EQ(restricted.SelectedMOCount(), 3);
    // The selected orbitals hold 2, 1 and 0 electrons.
    EXPECT_EQ(restricted.SelectedElectronCount(), 3);

    // Unrestricted: alpha and beta lists count apart, frozen cores whole.
    CMOList alpha = Orbitals(5, 3, CMOList::Single);
    alpha.SetFrozenCoreElectrons(2);
    alpha.SetSelected(0, true);
    CMOList beta = Orbitals(5, 2, CMOList::Single);
    beta.SetFrozenCoreElectrons(2);
    beta.SetSelected(4, true);
    const CMOData unrestricted(&alpha, &beta);
    // Here each list's 2 frozen electrons belong wholly to its spin: 3 + 2 = 5 and 2 + 2 = 4.
    EXPECT_EQ(unrestricted.AlphaElectronCount(true), 5);
    EXPECT_EQ(unrestricted.BetaElectronCount(true), 4);
    EXPECT_EQ(unrestricted.ElectronCount(false), 5);
    EXPECT_EQ(unrestricted.ElectronCount(true), 9);
    EXPECT_EQ(unrestricted.SelectedMOCount(), 2);
    // The selected alpha orbital is occupied and the selected beta one is empty.
    EXPECT_EQ(unrestricted.SelectedElectronCount(), 1);

    const CMOData none;
    EXPECT_EQ(none.ElectronCount(true), 0);
    EXPECT_EQ(none.SelectedMOCount(), 0);
}

} // namespace
