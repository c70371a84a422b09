// The update after an edit and the change notification: the modified and
// modifying flags with their signals, electron counts, ONIOM layer counts and
// the bounding sphere.

#include "../atomlistsupport.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cmath>

using testatomlist::Fill;

TEST(MoleculeUpdate, UpdateEmitsOnceAndClearsTheHeldStatus)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 } });
    // The status text is set first, so that the empty text at the end shows that the update
    // cleared it.
    molecule.PostStatusMessage(QStringLiteral("Adding"), 0);
    QSignalSpy updates(&molecule, &CMolecule::signalUpdate);
    molecule.Update(false);
    ASSERT_EQ(updates.count(), 1);
    // The first at() picks the emission and the second its argument: the signal passes the
    // molecule itself.
    EXPECT_EQ(updates.at(0).at(0).value<CMolecule*>(), &molecule);
    EXPECT_EQ(molecule.StatusText(), QString());
}

TEST(MoleculeUpdate, ModifiedSignalsOnlyOnTheRisingEdge)
{
    CMolecule molecule;
    QSignalSpy modified(&molecule, &CMolecule::SignalModified);
    QSignalSpy updates(&molecule, &CMolecule::signalUpdate);
    // Two calls in a row give one signal, since the second finds the flag already set. Clearing
    // the flag below arms it again, so the next call brings the count to 2. Only that last call
    // asks for an update, hence one update signal.
    molecule.SetModified(true, false);
    molecule.SetModified(true, false);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_TRUE(molecule.IsModified());

    molecule.SetModified(false, false);
    EXPECT_FALSE(molecule.IsModified());
    molecule.SetModified(true, true);
    EXPECT_EQ(modified.count(), 2);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_TRUE(molecule.ChangedSinceLoad());
}

TEST(MoleculeUpdate, ModificationDropsTheOrbitals)
{
    CMolecule molecule;
    const CMOList alpha(3, 1);
    const CMOData orbitals(&alpha, nullptr);
    molecule.SetMOData(&orbitals);
    ASSERT_TRUE(molecule.HasMOs());
    // The data object survives the change but is emptied: its type falls to 0 and HasMOs() turns
    // false. Code that tests only the pointer for null would still take the orbitals to be there.
    molecule.SetModified(true, false);
    ASSERT_NE(molecule.GetMOData(), nullptr);
    EXPECT_EQ(molecule.GetMOData()->WfnType(), 0);
    EXPECT_FALSE(molecule.HasMOs());
}

TEST(MoleculeUpdate, ModifyingSignalsOnChangeOrWhenPassedThrough)
{
    CMolecule molecule;
    QSignalSpy modifying(&molecule, &CMolecule::ModifyingSignal);
    // The first call changes the state and signals; the second repeats it and stays silent.
    molecule.SetModifying(true, false, false);
    molecule.SetModifying(true, false, false);
    EXPECT_EQ(modifying.count(), 1);
    // The state is already true, yet with the further arguments set both calls signal, taking the
    // count from 1 to 3.
    molecule.SetModifying(true, true, true);
    molecule.SetModifying(true, true, true);
    EXPECT_EQ(modifying.count(), 3);
    const QList<QVariant> last = modifying.last();
    EXPECT_TRUE(last.at(0).toBool());
    EXPECT_FALSE(last.at(1).toBool()); // not Read Only
    EXPECT_TRUE(last.at(2).toBool());
    EXPECT_TRUE(last.at(3).toBool());

    // Hiding the tools also ends the modifying state, which is a change and gives the fourth
    // signal.
    molecule.HideTools();
    EXPECT_FALSE(molecule.IsModifying());
    EXPECT_EQ(modifying.count(), 4);
    EXPECT_FALSE(modifying.last().at(0).toBool());
}

TEST(MoleculeUpdate, ElectronCountFollowsTheAtoms)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 1, 1, 0, 0 }, { 1, -1, 0, 0 }, { 1, 0, 1, 0 }, { 1, 0, -1, 0 } });
    molecule.RecountElectrons();
    EXPECT_EQ(molecule.ElectronCount(), 10);
    // SignalModified comes only when the flag goes from false to true. Without clearing it here,
    // the recount below might find it already set and the spy would count nothing.
    molecule.SetModified(false, false);

    QSignalSpy changed(&molecule, &CMolecule::electronCountChanged);
    QSignalSpy modified(&molecule, &CMolecule::SignalModified);
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.SetAtomCount(6);
    // The added sixth atom is a hydrogen, so the count goes from 6 + 4 = 10 to 11. The changed
    // count also marks the molecule as modified.
    atoms.AtomAt(5)->Set(1, 0, 0, 1);
    molecule.RecountElectrons();
    EXPECT_EQ(molecule.ElectronCount(), 11);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(modified.count(), 1);

    molecule.RecountElectrons(); // no change, no signal
    EXPECT_EQ(changed.count(), 1);
}

struct PseudoAtomCase
{
    // Pairs an element number with the electrons it should add to the count.
    int element;
    int electrons;
};

class MoleculePseudoAtomElectrons : public ::testing::TestWithParam<PseudoAtomCase>
{
};

// Open valences stand for a hydrogen; dummy, ghost and translation-vector
// atoms bring none.
TEST_P(MoleculePseudoAtomElectrons, CountOnTopOfCarbon)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { GetParam().element, 1, 0, 0 } });
    molecule.RecountElectrons();
    // The carbon always gives 6, so 112 and 115 lead to 7 in total, and 110, 111 and 116 to 6.
    EXPECT_EQ(molecule.ElectronCount(), 6 + GetParam().electrons);
}

INSTANTIATE_TEST_SUITE_P(Elements, MoleculePseudoAtomElectrons,
                         ::testing::Values(PseudoAtomCase{ 112, 1 }, PseudoAtomCase{ 115, 1 },
                                           PseudoAtomCase{ 110, 0 }, PseudoAtomCase{ 111, 0 },
                                           PseudoAtomCase{ 116, 0 }));

TEST(MoleculeUpdate, LayerElectronsCountLinkAtomsInTheHigherModels)
{
    // Three High atoms (C, O, N) and one Low carbon bonded to the High
    // carbon, whose link atom is a hydrogen.
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    Fill(atoms, { { 6, 0, 0, 0 }, { 8, 1.2, 0, 0 }, { 7, -1.0, 1.0, 0 }, { 6, -1.0, -1.0, 0 } });
    // Only the fourth atom gets layer data; the other three stay in the High layer by default. The
    // link partner is a pointer to an atom, so the list is filled before it is taken.
    CONIOMData low;
    low.m_Layer = CONIOMData::Low;
    low.m_LinkElement = 1;
    low.m_LinkPartner = atoms.AtomAt(0);
    atoms.AtomAt(3)->SetONIOMData(low);

    int all = 0, medium = 0, high = 0;
    molecule.CountLayerElectrons(all, medium, high, false);
    // The whole system has 27 electrons. In the two higher models the Low carbon is replaced by
    // its link hydrogen, giving 21 + 1 = 22. No atom is in the Medium layer, so the medium and
    // high counts agree.
    EXPECT_EQ(all, 6 + 8 + 7 + 6);
    EXPECT_EQ(medium, 6 + 8 + 7 + 1);
    EXPECT_EQ(high, 6 + 8 + 7 + 1);
}

TEST(MoleculeUpdate, BoundingSphereOfAMolecule)
{
    CMolecule molecule;
    // An empty molecule must give a zero sphere at the origin and not divide by a total weight of
    // zero.
    molecule.UpdateViews(false, false);
    EXPECT_EQ(molecule.BoundingRadius(), 0.0);
    EXPECT_EQ(molecule.BoundingCentre()[0], 0.0);

    // Two oxygens: the centre weighted by atomic number lies midway.
    Fill(*molecule.GetAtomList(), { { 8, 0, 0, 0 }, { 8, 2, 0, 0 } });
    molecule.UpdateViews(false, false);
    // The weighted centre is (8 * 0 + 8 * 2) / 16 = 1. Both nuclei are 1.0 away from it, so a
    // larger radius shows that the sphere reaches beyond the nuclei.
    EXPECT_DOUBLE_EQ(molecule.BoundingCentre()[0], 1.0);
    EXPECT_GT(molecule.BoundingRadius(), 1.0);
}

TEST(MoleculeUpdate, UpdateRunsTheAtomListAnalysis)
{
    // Benzene with alternating bonds and its hydrogens: every carbon lies in
    // a six-membered ring and in a conjugated run, and gets force-field
    // types.
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.Reset(12);
    // The atoms sit 60 degrees apart. Carbons take indices 0 to 5, and each hydrogen lies six
    // places after its carbon in the same direction, only further out.
    for (int i = 0; i < 6; ++i) {
        const double angle = i * M_PI / 3.0;
        atoms.AtomAt(i)->Set(6, 1.39 * std::cos(angle), 1.39 * std::sin(angle), 0.0);
        atoms.AtomAt(6 + i)->Set(1, 2.47 * std::cos(angle), 2.47 * std::sin(angle), 0.0);
    }
    atoms.RenumberTags();
    for (int i = 0; i < 6; ++i) {
        // Bond takes numbers that start at 1. For i = 5 the partner is 6 % 6 + 1 = 1, which closes
        // the ring. Even i gives the double bonds, three in all.
        testatomlist::Bond(atoms, i + 1, (i + 1) % 6 + 1, i % 2 == 0 ? CBond::Double : CBond::Single);
        testatomlist::Bond(atoms, i + 1, i + 7);
    }
    molecule.Update(false);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const CAtom* carbon = atoms.AtomAt(i);
        EXPECT_TRUE(carbon->HasFlag(CAtom::SixRingFlag));
        EXPECT_TRUE(carbon->HasFlag(CAtom::ResonantFlag));
        for (int forceField = 0; forceField < 3; ++forceField)
            EXPECT_NE(carbon->GetMMType(forceField), 0);
    }
    // Six carbons and six hydrogens give 6 * 6 + 6 = 42, counted by the update without a separate
    // call to RecountElectrons.
    EXPECT_EQ(molecule.ElectronCount(), 42);
}

TEST(MoleculeUpdate, BoundingCentreAveragesTheShownReplicaCells)
{
    // A chain along a with replica indices -1 .. 2: the outer layer (-1) is
    // left out; the replicas 1 and 2 are shown besides the home cell, so the
    // centre is (C + (C + a) + (C + 2a)) / 3 = C + a.
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 8, 0.5, 0.5, 0.5 } });
    CPBCData& cell = *molecule.GetPBCData();
    cell.CreateVertices();
    cell.SetLatticeDimension(1, false);
    ASSERT_TRUE(cell.SetReplicationCount(0, 4));
    // The centre is worked out by the view update alone, so no full Update is needed after
    // changing the cell.
    molecule.UpdateViews(false, false);
    const double* a = cell.LatticeVector(0);
    ASSERT_NE(a, nullptr);
    // The atom lies at 0.5 on all three axes, so one start value serves for each component. The
    // small tolerance allows for rounding in the average over the three cells.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(molecule.BoundingCentre()[k], 0.5 + a[k], 1e-12);
}
