// Inserting an atom list: copies of the atoms and their bonds join the
// molecule, the source stays as it was, and a shifted list starts 3 Angstrom
// beyond the molecule along x.

#include "../atomlistsupport.h"

#include "rbuilder/molecule/molecule.h"

#include <gtest/gtest.h>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

// Carbon monoxide along x from 0 to 1.2.
void FillCO(CAtomList& list, double x)
{
    Fill(list, {{6, x, 0.5, 0}, {8, x + 1.2, 0.5, 0}});
    Bond(list, 1, 2, CBond::Triple);
}

struct InsertCase
{
    bool shift;
    double firstX; // where the inserted carbon lands
};

class MoleculeInsert : public ::testing::TestWithParam<InsertCase>
{
};

TEST_P(MoleculeInsert, AddsCopiesOfTheAtomsAndBonds)
{
    const InsertCase& c = GetParam();
    CMolecule molecule;
    FillCO(*molecule.GetAtomList(), -4.0); // extends to x = -2.8
    CAtomList source;
    FillCO(source, 10.0);
    const int undoBefore = molecule.UndoCount();
    molecule.InsertAtomList(&source, c.shift, true);

    const CAtomList& atoms = *molecule.GetAtomList();
    ASSERT_EQ(atoms.Count(), 4);
    EXPECT_EQ(source.Count(), 2); // the source keeps its atoms
    EXPECT_NEAR(atoms.AtomAt(2)->Position()[0], c.firstX, 1e-12);
    EXPECT_NEAR(atoms.AtomAt(3)->Position()[0], c.firstX + 1.2, 1e-12);
    EXPECT_DOUBLE_EQ(atoms.AtomAt(2)->Position()[1], 0.5);
    EXPECT_TRUE(atoms.AreBonded(atoms.AtomAt(2), atoms.AtomAt(3)));
    EXPECT_FALSE(atoms.AreBonded(atoms.AtomAt(1), atoms.AtomAt(2)));
    EXPECT_EQ(atoms.AtomAt(3)->Tag(), 4);
    EXPECT_TRUE(molecule.IsModified());
    EXPECT_EQ(molecule.UndoCount(), undoBefore + 1);
}

// The molecule ends at x = -2.8, so a shifted list starts at 0.2.
INSTANTIATE_TEST_SUITE_P(Shifts, MoleculeInsert, ::testing::Values(InsertCase{false, 10.0}, InsertCase{true, 0.2}));

TEST(MoleculeInsertEmpty, AnEmptyMoleculeTakesACopyOfTheList)
{
    CMolecule molecule;
    CAtomList source;
    FillCO(source, 1.0);
    molecule.InsertAtomList(&source, true, false);
    ASSERT_EQ(molecule.GetAtomList()->Count(), 2);
    EXPECT_DOUBLE_EQ(molecule.GetAtomList()->AtomAt(0)->Position()[0], 1.0);
    EXPECT_EQ(source.Count(), 2);
}

} // namespace
