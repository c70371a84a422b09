// Atom order of a molecule: the size question before reordering, the repair
// of optimisation flags, swaps, the standard Z-matrix parameters and the
// reference atom.

#include "../atomlistsupport.h"
#include "../moleculesupport.h"
#include "testsupport.h"

#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"

#include <gtest/gtest.h>

namespace {

// A zig-zag chain of count carbons.
void FillChain(CAtomList& list, int count)
{
    // A count of 0 gives an empty list and leaves both loops below without work, so the same
    // helper also builds the empty case.
    list.Reset(count);
    // Neighbours lie 1.25 apart in x and 0.8 in y, a distance of about 1.48, while second
    // neighbours are 2.5 apart.
    for (int i = 0; i < count; ++i)
        list.AtomAt(i)->Set(6, 1.25 * i, 0.8 * (i % 2), 0);
    // Bond finds atoms by tag, so the tags 1 to count must be in place before the bonds are made.
    list.RenumberTags();
    for (int tag = 1; tag < count; ++tag)
        testatomlist::Bond(list, tag, tag + 1);
}

TEST(MoleculeOrder, LargeMoleculesAskBeforeAFullReorder)
{
    struct Case
    {
        int atoms;
        int keep;
        bool asks;
    };
    // The rows fix the limit between 1000 and 1001 atoms. At 1001 atoms a keep of 5 suppresses the
    // question, while -1 asks just as 0 does.
    for (const Case& c : { Case{ 1001, 0, true }, Case{ 1001, 5, false }, Case{ 1000, 0, false }, Case{ 1001, -1, true } }) {
        CMolecule molecule;
        FillChain(*molecule.GetAtomList(), c.atoms);
        // The answer has to be in place before the call that may raise the dialog. In the rows
        // that do not ask it stays unused.
        testsupport::ScopedModalAnswers answers({ 2 }); // No
        const bool reordered = molecule.ReorderAtomsByBonding(c.keep);
        // This stops the test on a wrong count, so Asked()[0] below is not read from an empty
        // list.
        ASSERT_EQ(answers.Asked().size(), c.asks ? 1u : 0u) << c.atoms << " " << c.keep;
        if (c.asks) {
            EXPECT_FALSE(reordered);
            EXPECT_FALSE(molecule.IsModified());
            EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Reorder Atoms By Bonding"));
            EXPECT_EQ(answers.Asked()[0].text,
                      QStringLiteral("Reordering the atoms by bonding may take a long time to complete\nfor a molecule "
                                     "of this size (1001 atoms).\n\nDo you wish to continue?"));
        }
    }
}

TEST(MoleculeOrder, HydrogensLastRepairsTheFlagsOfTheFormerFirstAtom)
{
    // Methanol written hydrogen first.
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    testatomlist::Fill(list, { { 1, -0.36, 1.03, 0 }, { 6, 0, 0, 0 }, { 8, 1.43, 0, 0 }, { 1, -0.36, -0.51, 0.89 },
                               { 1, -0.36, -0.51, -0.89 }, { 1, 1.75, 0, 0.9 } });
    // Tag 2 is the carbon. It takes three hydrogens and the oxygen, and the last hydrogen, tag 6,
    // goes on the oxygen.
    for (int tag : { 1, 3, 4, 5 })
        testatomlist::Bond(list, 2, tag);
    testatomlist::Bond(list, 3, 6);
    // The pointer follows the atom itself through the reorder, whereas index 0 afterwards names
    // the carbon.
    CAtom* firstHydrogen = list.AtomAt(0);
    // These flags are set while the atom is first in the list. Once another atom takes that place,
    // all three must read 1.
    firstHydrogen->SetOptFlags(-1, 0, -1);
    const int undoBefore = molecule.UndoCount();

    ASSERT_TRUE(molecule.ReorderHydrogensLast());
    EXPECT_EQ(list.AtomAt(0)->AtomicNumber(), 6);
    EXPECT_NE(list.AtomAt(0), firstHydrogen);
    EXPECT_EQ(firstHydrogen->GetOptFlag(0), 1);
    EXPECT_EQ(firstHydrogen->GetOptFlag(1), 1);
    EXPECT_EQ(firstHydrogen->GetOptFlag(2), 1);
    EXPECT_TRUE(molecule.IsModified());
    EXPECT_EQ(molecule.UndoCount(), undoBefore + 1);
}

TEST(MoleculeOrder, SwapOfAnAtomWithItselfChangesNothing)
{
    CMolecule molecule;
    testatomlist::Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 8, 1.2, 0, 0 }, { 1, -1, 0, 0 } });
    const CAtomList before(*molecule.GetAtomList());
    // With three atoms the valid indices are 0 to 2, so the three calls cover equal indices, one
    // below the range and one just past it.
    molecule.SwapAtoms(2, 2, true);
    molecule.SwapAtoms(-1, 1, true);
    molecule.SwapAtoms(0, 3, true);
    testmoleculedoc::ExpectSameAtoms(*molecule.GetAtomList(), before);
    EXPECT_FALSE(molecule.IsModified());

    CAtom* second = molecule.GetAtomList()->AtomAt(1);
    // Only flag 0 is set to 1 at index 1. After the move to index 2, flags 1 and 2 must have
    // turned from -1 to 1.
    second->SetOptFlags(1, -1, -1);
    molecule.SwapAtoms(1, 2, false);
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(2), second);
    EXPECT_EQ(second->GetOptFlag(1), 1);
    EXPECT_EQ(second->GetOptFlag(2), 1);
    EXPECT_TRUE(molecule.IsModified());
}

TEST(MoleculeOrder, StandardZMatrixRestoresTheListParameters)
{
    // The empty list checks that the parameters also survive when there is nothing to standardize.
    for (int atoms : { 0, 6 }) {
        CMolecule molecule;
        FillChain(*molecule.GetAtomList(), atoms);
        molecule.GetAtomList()->SetAngleLimit(175.0);
        molecule.GetAtomList()->SetUseBonds(false);
        molecule.StandardizeZMatrix();
        EXPECT_DOUBLE_EQ(molecule.GetAtomList()->AngleLimit(), 175.0) << atoms;
        EXPECT_FALSE(molecule.GetAtomList()->UseBonds()) << atoms;
    }

    // One atom above the limit, the question appears here too, and the answer No must leave the
    // molecule unmodified.
    CMolecule large;
    FillChain(*large.GetAtomList(), 1001);
    testsupport::ScopedModalAnswers answers({ 2 });
    large.StandardizeZMatrix();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Standardize Z-Matrix"));
    EXPECT_FALSE(large.IsModified());
}

TEST(MoleculeOrder, ReferenceAtomCarriesTheHighlight)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    testatomlist::Fill(list, { { 6, 0, 0, 0 }, { 8, 1.2, 0, 0 }, { 1, -1, 0, 0 } });
    // The reference atom is given by tag, counted from 1, so tag 2 is the atom at index 1.
    molecule.SetRefAtom(2);
    EXPECT_EQ(molecule.ReferenceAtom(), 2);
    EXPECT_TRUE(list.AtomAt(1)->GetMarks().IsHighlighted(list.ClientID()));
    molecule.SetRefAtom(3);
    EXPECT_FALSE(list.AtomAt(1)->GetMarks().IsHighlighted(list.ClientID()));
    EXPECT_TRUE(list.AtomAt(2)->GetMarks().IsHighlighted(list.ClientID()));
    // Tag 0 means no reference atom and takes the highlight off the previous one.
    molecule.SetRefAtom(0);
    EXPECT_EQ(molecule.ReferenceAtom(), 0);
    EXPECT_FALSE(list.AtomAt(2)->GetMarks().IsHighlighted(list.ClientID()));
    // Tag 4 is past the three atoms, so the reference stays at 0.
    molecule.SetRefAtom(4);
    EXPECT_EQ(molecule.ReferenceAtom(), 0);
}

} // namespace
