// The carboxyl group of a C-terminal carbonyl carbon.

#include "../atomlistsupport.h"
#include "testsupport.h"

#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

// Runs MakeCarboxyl on a carbonyl carbon holding one oxygen and one carbon and checks the atom it
// appends. The two neighbours lie along (-0.5, 0.866) and (-0.5, -0.866) from the carbon; these
// sum to (-1, 0), so the free trigonal position is along +x.
TEST(MoleculeCarboxyl, AddsOxtInThePlaneOfACarbonylEnd)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    // C(=O)-C with the bonds at 120 degrees in the xy plane.
    Fill(list, { { 6, 0, 0, 0 }, { 8, -0.6, 1.039, 0 }, { 6, -0.75, -1.299, 0 } });
    Bond(list, 1, 2, CBond::Double);
    Bond(list, 1, 3);
    CPDBAtomData data;
    data.m_AtomName = QStringLiteral("C");
    data.m_ResidueName = QStringLiteral("ALA");
    // Only the carbon gets PDB data, so the residue name ALA found on the new oxygen must come
    // from the carbon, while the atom name OXT is set by MakeCarboxyl.
    list.AtomAt(0)->SetPDBData(data);

    molecule.MakeCarboxyl(list.AtomAt(0), true);
    ASSERT_EQ(list.Count(), 4);
    const CAtom* oxt = list.AtomAt(3);
    EXPECT_EQ(oxt->AtomicNumber(), 8);
    EXPECT_TRUE(list.AreBonded(list.AtomAt(0), oxt));
    EXPECT_NEAR(oxt->Position()[2], 0.0, 1e-6);
    EXPECT_NEAR(CMathUtil::Distance(oxt->Position(), list.AtomAt(0)->Position(), 3),
                CBond::IdealLength(6, 8, CBond::Single), 0.1);
    EXPECT_GT(oxt->Position()[0], 0.5); // opposite the bisector of the other two bonds
    EXPECT_EQ(oxt->GetPDBData().m_AtomName, QStringLiteral("OXT"));
    EXPECT_EQ(oxt->GetPDBData().m_ResidueName, QStringLiteral("ALA"));
}

TEST(MoleculeCarboxyl, RefusesAnythingButACarbonylCarbonWithOneCarbon)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    // Atom 1 has an oxygen and two carbon neighbours, so the second carbon takes the place the new
    // oxygen would need.
    Fill(list, { { 6, 0, 0, 0 }, { 8, -0.6, 1.039, 0 }, { 6, -0.75, -1.299, 0 }, { 6, 1.5, 0, 0 } });
    for (int tag : { 2, 3, 4 })
        Bond(list, 1, tag);
    testsupport::ScopedModalAnswers answers;
    molecule.MakeCarboxyl(list.AtomAt(0), true);
    // The second call is given the oxygen itself. Each refused call shows one message, hence two
    // in all.
    molecule.MakeCarboxyl(list.AtomAt(1), true);
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Make_Carboxyl"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Central atom is not a carbonyl carbon"));
    EXPECT_EQ(list.Count(), 4);
    // A null atom returns without a message, so the count stays at 2.
    molecule.MakeCarboxyl(nullptr, true);
    EXPECT_EQ(answers.Asked().size(), 2u);
}

} // namespace
