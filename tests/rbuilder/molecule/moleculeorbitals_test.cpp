// The calculation setup pushed into a molecule's orbitals: charge, spin,
// open shell and the CAS active space.
#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <gtest/gtest.h>

namespace {

// Water with seven orbitals from the first engine, five doubly occupied.
void MakeOrbitalWater(CMolecule& molecule, int engineCode = 1)
{
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.Reset(3);
    atoms.AtomAt(0)->Set(8, 0.0, 0.0, 0.117);
    atoms.AtomAt(1)->Set(1, 0.0, 0.757, -0.467);
    atoms.AtomAt(2)->Set(1, 0.0, -0.757, -0.467);
    molecule.RecountElectrons();
    CMOList list(7, engineCode);
    for (int i = 0; i < 7; ++i) {
        list.SetEnergy(i, -1.0 + 0.25 * i);
        list.SetOccupation(i, i < 5 ? CMOList::Double : CMOList::Empty);
    }
    const CMOData orbitals(&list, nullptr);
    molecule.SetMOData(&orbitals);
}

TEST(MoleculeOrbitalsTest, ANewChargeAndSpinMoveTheElectronsAndStayInTheSetup)
{
    CMolecule molecule;
    MakeOrbitalWater(molecule);
    CDuvarDialogData* job = molecule.GetDuvarDialogData();
    ASSERT_EQ(molecule.GetMOData()->ElectronCount(true), 10);
    job->m_layer[0].m_scfConstraint = 2; // unrestricted
    job->SetChargeAndMultiplicity(1, 2);

    const CMOData* orbitals = molecule.GetMOData();
    EXPECT_TRUE(orbitals->IsOpenShell());
    EXPECT_EQ(orbitals->ElectronCount(true), 9);
    EXPECT_EQ(orbitals->AlphaElectronCount(true), 5);
    EXPECT_EQ(orbitals->BetaElectronCount(true), 4);
    EXPECT_EQ(job->Charge(), 1);
    EXPECT_EQ(job->Multiplicity(), 2);
    EXPECT_TRUE(job->IsUnrestricted());

    // Back to a closed shell of the neutral molecule.
    job->m_layer[0].m_scfConstraint = 1;
    job->SetChargeAndMultiplicity(0, 1);
    EXPECT_EQ(orbitals->WfnType(), 1);
    EXPECT_EQ(orbitals->AlphaList()->DoublyOccupiedCount(), 5);
    EXPECT_EQ(job->Charge(), 0);
    EXPECT_EQ(job->Multiplicity(), 1);
}

TEST(MoleculeOrbitalsTest, AChargeOrSpinTheOrbitalsCannotHoldLeavesThemAndTheCharge)
{
    struct Case
    {
        int scfConstraint;
        int charge;
        int multiplicity;
    };
    // Six unpaired electrons need three empty alpha orbitals, there are two;
    // fifteen electrons need room for five, there is room for four.
    for (const Case& c : { Case { 2, 0, 7 }, Case { 1, -5, 2 }, Case { 2, -5, 2 } }) {
        CMolecule molecule;
        MakeOrbitalWater(molecule);
        CDuvarDialogData* job = molecule.GetDuvarDialogData();
        job->m_layer[0].m_scfConstraint = c.scfConstraint;
        job->SetChargeAndMultiplicity(c.charge, c.multiplicity);

        const CMOData* orbitals = molecule.GetMOData();
        EXPECT_EQ(orbitals->ElectronCount(true), 10) << c.charge << " " << c.multiplicity;
        EXPECT_EQ(orbitals->AlphaElectronCount(true), 5) << c.charge << " " << c.multiplicity;
        EXPECT_EQ(orbitals->BetaElectronCount(true), 5) << c.charge << " " << c.multiplicity;
        EXPECT_EQ(job->Charge(), 0) << c.charge << " " << c.multiplicity;
    }
}

TEST(MoleculeOrbitalsTest, OrbitalsOfTheSecondEngineOrOfAnotherGeometryAreLeftAlone)
{
    CMolecule second;
    MakeOrbitalWater(second, 2);
    second.GetDuvarDialogData()->SetChargeAndMultiplicity(2, 1);
    EXPECT_EQ(second.GetMOData()->ElectronCount(true), 10);

    CMolecule changed;
    MakeOrbitalWater(changed);
    changed.GetMOData()->SetWfnType(0); // what a geometry change does
    changed.GetDuvarDialogData()->m_layer[0].m_scfConstraint = 2;
    changed.GetDuvarDialogData()->SetChargeAndMultiplicity(1, 2);
    EXPECT_EQ(changed.GetMOData()->WfnType(), 0);
}

TEST(MoleculeOrbitalsTest, TheSetupsActiveSpaceIsSelectedInFreshOrbitals)
{
    CMolecule molecule;
    CDuvarDialogData* job = molecule.GetDuvarDialogData();
    job->SetUseSelectedMOsForCAS(true);
    job->m_layer[0].m_casElectrons = 4;
    job->m_layer[0].m_casOrbitals = 4;
    MakeOrbitalWater(molecule);
    const CMOData* orbitals = molecule.GetMOData();
    EXPECT_EQ(orbitals->SelectedElectronCount(), 4);
    EXPECT_EQ(orbitals->SelectedMOCount(), 4);
    QList<int> selected;
    orbitals->AlphaList()->SelectedIndices(selected);
    EXPECT_EQ(selected, QList<int>({ 3, 4, 5, 6 }));
    EXPECT_EQ(job->m_layer[0].m_casElectrons, 4);

    // A new active space in the setup selects it in the orbitals.
    job->m_layer[0].m_casElectrons = 2;
    job->m_layer[0].m_casOrbitals = 2;
    job->NotifyMOsChanged();
    orbitals->AlphaList()->SelectedIndices(selected);
    EXPECT_EQ(selected, QList<int>({ 4, 5 }));
}

TEST(MoleculeOrbitalsTest, AnUndoGivesBackTheOrbitalsWithTheirSelection)
{
    // A setup that does not take its active space from the orbitals: nothing
    // is selected, and a fresh snapshot's own setup must not select anything
    // either.
    CMolecule molecule;
    molecule.GetDuvarDialogData()->SetUseSelectedMOsForCAS(false);
    MakeOrbitalWater(molecule);
    molecule.SaveUndo(CMolecule::UndoCopyFlags);
    molecule.SaveUndo(CMolecule::UndoCopyFlags);
    ASSERT_TRUE(molecule.Undo());
    EXPECT_EQ(molecule.GetMOData()->SelectedMOCount(), 0);
}

} // namespace
