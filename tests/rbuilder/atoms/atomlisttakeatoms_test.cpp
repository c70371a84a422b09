// Handing the atoms of a list over to another owner.

#include "../atomlistsupport.h"
#include "rbuilder/atoms/atomlist.h"

#include <gtest/gtest.h>

namespace {

TEST(AtomListTakeAtoms, HandsOverTheAtomsWithTheirBondsAndLeavesTheListEmpty)
{
    CAtomList list;
    testatomlist::Fill(list, { { 6, 0, 0, 0 }, { 8, 1.2, 0, 0 }, { 1, -1, 0, 0 } });
    testatomlist::Bond(list, 1, 2, CBond::Double);
    testatomlist::Bond(list, 1, 3);
    // A pick refers to its atom by pointer, so it has to go when the atom leaves, or the list
    // would keep picks of atoms it no longer owns.
    list.RepAtoms().append(CRepAtom{ list.AtomAt(0), 0, 0 });
    // Plain pointers taken before the transfer show that the same objects move. Their bonds point
    // at each other, so copies would break them.
    CAtom* carbon = list.AtomAt(0);
    CAtom* oxygen = list.AtomAt(1);

    std::vector<std::unique_ptr<CAtom>> atoms = list.TakeAtoms();
    ASSERT_EQ(atoms.size(), 3u);
    EXPECT_EQ(atoms[0].get(), carbon);
    EXPECT_EQ(atoms[0]->GetBondList().GetBond(0)->m_SecondAtom, oxygen);
    EXPECT_EQ(atoms[1]->GetBondList().GetBond(0)->m_SecondAtom, carbon);
    EXPECT_EQ(list.Count(), 0);
    // An index past the end gives null.
    EXPECT_EQ(list.AtomAt(0), nullptr);
    EXPECT_TRUE(list.RepAtoms().isEmpty());
    EXPECT_FALSE(list.Contains(carbon));

    // The emptied list works as before.
    testatomlist::Fill(list, { { 7, 0, 0, 0 } });
    EXPECT_EQ(list.AtomAt(0)->AtomicNumber(), 7);
}

} // namespace
