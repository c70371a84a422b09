// Merging a fragment into a molecule: the copy into an empty molecule, join
// bonds of ideal length, valence completion and trimming at the joined
// atoms, and the multiplicity for the new electron count.

#include "../atomlistsupport.h"
#include "../cellsupport.h"

#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

void MergeOneAtom(CMolecule& molecule, int element, double x)
{
    CAtomList fragment;
    Fill(fragment, { { element, x, 0, 0 } });
    molecule.MergeFragment(&fragment, true, nullptr, nullptr, nullptr, false, false, false, false, -1.0, nullptr, false);
    EXPECT_EQ(fragment.Count(), 0); // the molecule took the atoms over
}

TEST(MoleculeMerge, IntoAnEmptyMoleculeOnlyCopiesTheAtoms)
{
    CMolecule molecule;
    molecule.GetDuvarDialogData()->SetChargeAndMultiplicity(0, 3);
    CAtomList fragment;
    Fill(fragment, { { 6, 0, 0, 0 }, { 8, 1.2, 0, 0 } });
    Bond(fragment, 1, 2, CBond::Double);
    const int undoBefore = molecule.UndoCount();
    molecule.MergeFragment(&fragment, true, nullptr, nullptr, nullptr, false, false, false, false, -1.0, nullptr, false);
    ASSERT_EQ(molecule.GetAtomList()->Count(), 2);
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(0)->GetBondList().GetBond(0)->m_Type, CBond::Double);
    EXPECT_EQ(molecule.GetDuvarDialogData()->OddMultiplicityIndex(), 1); // still a triplet
    EXPECT_EQ(molecule.UndoCount(), undoBefore + 1);
    EXPECT_TRUE(molecule.IsModified());
}

struct MultiplicityCase
{
    int heavyElement; // with two hydrogens: water (10 electrons) or NH2 (9)
    int before;
    int after; // one hydrogen (one electron) later
};

class MoleculeMergeMultiplicity : public ::testing::TestWithParam<MultiplicityCase>
{
};

// The multiplicity the structure had before the merge steps by one when the
// parity of the electron count no longer fits it.
TEST_P(MoleculeMergeMultiplicity, OneMoreElectronStepsByOne)
{
    const MultiplicityCase c = GetParam();
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { c.heavyElement, 0, 0, 0.1173 }, { 1, 0, 0.7572, -0.4692 }, { 1, 0, -0.7572, -0.4692 } });
    Bond(*molecule.GetAtomList(), 1, 2);
    Bond(*molecule.GetAtomList(), 1, 3);
    molecule.RecountElectrons();
    molecule.GetDuvarDialogData()->SetChargeAndMultiplicity(0, c.before);
    ASSERT_EQ(molecule.GetDuvarDialogData()->Multiplicity(), c.before);
    MergeOneAtom(molecule, 1, 5.0);
    EXPECT_EQ(molecule.GetAtomList()->Count(), 4);
    EXPECT_EQ(molecule.ElectronCount(), c.heavyElement + 3);
    EXPECT_EQ(molecule.GetDuvarDialogData()->Multiplicity(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoleculeMergeMultiplicity,
                         ::testing::Values(MultiplicityCase{ 8, 1, 2 }, MultiplicityCase{ 8, 3, 2 },
                                           MultiplicityCase{ 8, 5, 4 }, MultiplicityCase{ 7, 2, 1 },
                                           MultiplicityCase{ 7, 4, 3 }));

// A methyl radical fragment whose hot carbon is joined to a target carbon.
struct MergePlacement
{
    CAtomList fragment;
    CAtom* hot = nullptr;
};

void MakeMethyl(MergePlacement& p, double x)
{
    Fill(p.fragment, { { 6, x, 0, 0 }, { 1, x + 0.4, 1.0, 0 }, { 1, x + 0.4, -0.5, 0.9 }, { 1, x + 0.4, -0.5, -0.9 } });
    for (int tag : { 2, 3, 4 })
        Bond(p.fragment, 1, tag);
    p.hot = p.fragment.AtomAt(0);
}

TEST(MoleculeMerge, ASingleJoinBondSlidesTheFragmentToTheIdealLength)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 1, -0.4, 1.0, 0 }, { 1, -0.4, -0.5, 0.9 }, { 1, -0.4, -0.5, -0.9 } });
    for (int tag : { 2, 3, 4 })
        Bond(*molecule.GetAtomList(), 1, tag);
    CAtom* target = molecule.GetAtomList()->AtomAt(0);
    MergePlacement p;
    MakeMethyl(p, 2.5);
    const double hydrogenBefore[3] = { 2.9, 1.0, 0 };
    QList<CAtom*> targets = { target };
    QList<CBond::BondType> types = { CBond::Single };
    QList<double> previous = { 4.0 };
    molecule.MergeFragment(&p.fragment, true, p.hot, &targets, &types, false, false, false, false, 4.0, &previous, false);

    const double ideal = CBond::IdealLength(6, 6, CBond::Single);
    EXPECT_NEAR(CMathUtil::Distance(p.hot->Position(), target->Position(), 3), ideal, 1e-9);
    // The whole fragment moved by the same shift along the bond.
    const CAtom* h = p.hot->GetBondList().GetBond(0)->m_SecondAtom;
    EXPECT_NEAR(h->Position()[0], hydrogenBefore[0] + ideal - 2.5, 1e-9);
    EXPECT_NEAR(h->Position()[1], 1.0, 1e-9);
    EXPECT_EQ(molecule.GetAtomList()->Count(), 8);
}

TEST(MoleculeMerge, ADoubleJoinMatchesThePlaneOfBondsAcrossACellFace)
{
    // A methylene carbon of a structure in a cell along y whose hydrogens lie
    // in the xz plane, one of them bonded across the +a face; a methylene
    // fragment joined to it by a double bond with its hydrogens in the xy
    // plane turns into the xz plane, as it would without the cell.
    CMolecule molecule;
    cellsupport::PlaceCell(*molecule.GetPBCData(), { "line", 1, { -3, -3, -3 }, { 0, 9, 0 }, {}, {} });
    CAtomList& list = *molecule.GetAtomList();
    Fill(list, { { 6, 1.3, 0, 0 }, { 1, 1.8, -9.0, 0.9 }, { 1, 1.8, 0, -0.9 } });
    Bond(list, 1, 3);
    CAtom* target = list.AtomAt(0);
    CAtom* acrossTheFace = list.AtomAt(1);
    ASSERT_TRUE(molecule.SetBond(CBond::Single, target, acrossTheFace, CPBCData::PlusA, CPBCData::MinusA, true));
    CAtomList fragment;
    Fill(fragment, { { 6, 0, 0, 0 }, { 1, -0.5, 0.9, 0 }, { 1, -0.5, -0.9, 0 } });
    Bond(fragment, 1, 2);
    Bond(fragment, 1, 3);
    CAtom* hot = fragment.AtomAt(0);
    QList<CAtom*> targets = { target };
    QList<CBond::BondType> types = { CBond::Double };
    molecule.MergeFragment(&fragment, true, hot, &targets, &types, true, false, false, false, -1.0, nullptr, false);

    ASSERT_EQ(hot->GetBondList().CountBonds(false), 3);
    for (int b = 0; b < 3; ++b) {
        const CAtom* partner = hot->GetBondList().GetBond(b)->m_SecondAtom;
        if (partner->AtomicNumber() == 1) {
            EXPECT_NEAR(partner->Position()[1], 0.0, 1e-9);
        }
    }
}

TEST(MoleculeMerge, TwoJoinBondsKeepTheFragmentWhereItWasPlaced)
{
    // An oxygen closing a ring on two carbons of an open chain.
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 2.3, 1.3, 0 }, { 6, 1.5, 2.6, 0 } });
    for (int tag = 1; tag < 4; ++tag)
        Bond(list, tag, tag + 1);
    CAtomList fragment;
    Fill(fragment, { { 8, 0.2, 2.2, 0 } });
    CAtom* hot = fragment.AtomAt(0);
    QList<CAtom*> targets = { list.AtomAt(0), list.AtomAt(3) };
    QList<CBond::BondType> types = { CBond::Single, CBond::Single };
    QList<double> previous = { 1.0, 1.0 };
    molecule.MergeFragment(&fragment, true, hot, &targets, &types, false, false, false, false, 2.0, &previous, false);
    EXPECT_DOUBLE_EQ(hot->Position()[0], 0.2);
    EXPECT_DOUBLE_EQ(hot->Position()[1], 2.2);
    EXPECT_TRUE(list.AreBonded(hot, targets[0]));
    EXPECT_TRUE(list.AreBonded(targets[1], hot));
    EXPECT_EQ(list.Count(), 5);
}

TEST(MoleculeMerge, AGainedOrderIsTrimmedByTerminalAtomsBackToThePreviousOrder)
{
    // The target carbon had order 4 (a terminal chlorine first, then three
    // hydrogens); the join makes it 5. Trimming valence atoms drops one
    // hydrogen and keeps the chlorine; trimming terminals drops the first
    // terminal atom, the chlorine.
    for (bool terminals : { false, true }) {
        CMolecule molecule;
        CAtomList& list = *molecule.GetAtomList();
        Fill(list, { { 6, 0, 0, 0 }, { 17, -1.0, 0, 1.4 }, { 1, -0.4, 1.0, 0 }, { 1, -0.4, -0.5, 0.9 },
                     { 1, -0.4, -0.5, -0.9 } });
        for (int tag : { 2, 3, 4, 5 })
            Bond(list, 1, tag);
        CAtom* target = list.AtomAt(0);
        MergePlacement p;
        MakeMethyl(p, 1.54);
        QList<CAtom*> targets = { target };
        QList<CBond::BondType> types = { CBond::Single };
        QList<double> previous = { 4.0 };
        molecule.MergeFragment(&p.fragment, true, p.hot, &targets, &types, false, true, !terminals, terminals, 4.0,
                               &previous, false);
        EXPECT_DOUBLE_EQ(target->GetBondList().TotalBondOrder(), 4.0) << terminals;
        EXPECT_EQ(target->GetBondList().CountHydrogens(), terminals ? 3 : 2) << terminals;
        EXPECT_EQ(list.CountElement(17), terminals ? 0 : 1) << terminals;
        EXPECT_DOUBLE_EQ(p.hot->GetBondList().TotalBondOrder(), 4.0) << terminals;
        EXPECT_EQ(list.Count(), 8);
    }
}

TEST(MoleculeMerge, TrimmingNeverRemovesTheJoinedAtoms)
{
    // The target's only terminal partner after the join is the one-atom
    // fragment itself: it stays, and so does the target for the hot atom.
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    Fill(list, { { 6, -2.3, 1.3, 0 }, { 6, -1.5, 0, 0 }, { 6, 0, 0, 0 }, { 6, 0.8, 1.3, 0 }, { 6, 2.3, 1.3, 0 } });
    for (int tag = 1; tag < 5; ++tag)
        Bond(list, tag, tag + 1);
    CAtomList fragment;
    Fill(fragment, { { 17, 0.0, -1.8, 0 } });
    CAtom* hot = fragment.AtomAt(0);
    CAtom* target = list.AtomAt(2);
    QList<CAtom*> targets = { target };
    QList<CBond::BondType> types = { CBond::Single };
    QList<double> previous = { 2.0 };
    molecule.MergeFragment(&fragment, true, hot, &targets, &types, false, false, true, true, 0.0, &previous, false);
    ASSERT_EQ(list.Count(), 6);
    EXPECT_TRUE(list.Contains(hot));
    EXPECT_TRUE(list.AreBonded(target, hot));
    EXPECT_EQ(hot->AtomicNumber(), 17);
}

TEST(MoleculeMerge, AJoinThatLeavesTheHotAtomShortAddsAHydrogenOnlyWhenAsked)
{
    for (bool addHydrogens : { false, true }) {
        CMolecule molecule;
        Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 1, -0.4, 1.0, 0 }, { 1, -0.4, -0.5, 0.9 }, { 1, -0.4, -0.5, -0.9 } });
        for (int tag : { 2, 3, 4 })
            Bond(*molecule.GetAtomList(), 1, tag);
        CAtom* target = molecule.GetAtomList()->AtomAt(0);
        // A CH2 fragment whose join atom was double-bonded before: order 3
        // after a single join, 4 before.
        MergePlacement p;
        Fill(p.fragment, { { 6, 1.5, 0, 0 }, { 1, 2.0, 0.9, 0 }, { 1, 2.0, -0.9, 0 } });
        Bond(p.fragment, 1, 2);
        Bond(p.fragment, 1, 3);
        p.hot = p.fragment.AtomAt(0);
        QList<CAtom*> targets = { target };
        QList<CBond::BondType> types = { CBond::Single };
        QList<double> previous = { 4.0 };
        molecule.MergeFragment(&p.fragment, true, p.hot, &targets, &types, false, addHydrogens, false, false, 4.0,
                               &previous, false);
        EXPECT_EQ(p.hot->GetBondList().CountHydrogens(), addHydrogens ? 3 : 2);
    }
}

} // namespace
