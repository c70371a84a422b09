// The molecule document: a new molecule, its summary text, status messages,
// captions within a group, and what its destruction tells its followers.

#include "../atomlistsupport.h"

#include "dialogs/builder/pointgroupdata.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "main/groups/molgroup.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/widgets/showhidegroup.h"

#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using testatomlist::Fill;

namespace {

// Places one oxygen and two hydrogens, so the nuclear charges sum to 8 + 1 + 1 = 10. The summary
// cases start from that total, and the destruction test counts the three atoms.
void MakeWater(CMolecule& molecule)
{
    Fill(*molecule.GetAtomList(), { { 8, 0, 0, 0.1173 }, { 1, 0, 0.7572, -0.4692 }, { 1, 0, -0.7572, -0.4692 } });
    molecule.RecountElectrons();
}

} // namespace

TEST(Molecule, NewMoleculeStartsEmptyInTheDefaultAction)
{
    CMolecule molecule;
    EXPECT_EQ(molecule.GetAtomList()->Count(), 0);
    EXPECT_EQ(molecule.GetWorkAtomList()->Count(), 0);
    EXPECT_EQ(molecule.GetSymmetryReferenceList()->Count(), 0);
    EXPECT_EQ(molecule.UndoCount(), 0);
    // With no snapshot stored there is no current one, hence -1. The first snapshot moves the
    // index to 0, as the group test below shows.
    EXPECT_EQ(molecule.UndoIndex(), -1);
    EXPECT_EQ(molecule.CurrentActionMode(), 1);
    EXPECT_EQ(molecule.CurrentActionState(), 1);
    // The question marks stand in for group and position while the molecule belongs to no group.
    EXPECT_EQ(molecule.CaptionPrefix(), QStringLiteral("???? - "));
    EXPECT_FALSE(molecule.IsModified());
    // A new molecule is unmodified and yet changed since load, so the two flags are separate and
    // one can't be derived from the other.
    EXPECT_TRUE(molecule.ChangedSinceLoad());
    EXPECT_FALSE(molecule.HasMOs());
    EXPECT_EQ(molecule.GetMOData(), nullptr);
    EXPECT_EQ(molecule.StatusText(), QString());

    EXPECT_EQ(molecule.GetModRedundant()->objectName(), QStringLiteral("mod_redundant"));
    EXPECT_EQ(molecule.GetKDDManager()->objectName(), QStringLiteral("mol_kddmanager"));
    // The helpers refer back to this very molecule, which the address comparison checks.
    EXPECT_EQ(molecule.GetKDDManager()->Molecule(), &molecule);
    EXPECT_EQ(molecule.GetDuvarDialogData()->Molecule(), &molecule);
    EXPECT_EQ(molecule.GetPBCData()->LatticeDimension(), 0);
    EXPECT_EQ(molecule.GetPointGroupData()->GroupNumber(), 1);
    EXPECT_FALSE(molecule.PointGroupEnabled());
    EXPECT_FALSE(molecule.AlwaysTrackPointGroup());
    EXPECT_TRUE(molecule.AlwaysTrackPBCSymmetry());
    // Unlike the helpers above, these two are null on a new molecule, so callers have to test the
    // pointer first.
    EXPECT_EQ(molecule.GetZDDManager(), nullptr);
    EXPECT_EQ(molecule.GetOrlexDialogData(), nullptr);
}

TEST(Molecule, MoleculesHaveDistinctIdentities)
{
    // Both molecules are alive at once, so the comparison covers identities in use at the same
    // time.
    CMolecule first;
    CMolecule second;
    EXPECT_NE(first.ID(), second.ID());
}

// Charge and multiplicity must fit each other: an even electron count goes with a singlet, an odd
// one with a doublet.
struct SummaryCase
{
    int charge;
    int multiplicity;
    const char* expected;
};

class MoleculeSummary : public ::testing::TestWithParam<SummaryCase>
{
};

// Water has 10 electrons as neutral atoms; the charge comes off them.
TEST_P(MoleculeSummary, WaterWithChargeAndMultiplicity)
{
    CMolecule molecule;
    MakeWater(molecule);
    molecule.GetDuvarDialogData()->SetChargeAndMultiplicity(GetParam().charge, GetParam().multiplicity);
    EXPECT_EQ(molecule.SummaryText(), QString::fromLatin1(GetParam().expected));
}

// From 10 electrons, charge +1 leaves 10 - 1 = 9 and charge -1 gives 10 + 1 = 11. Both are odd,
// hence the doublets. A positive charge is written with its sign, and zero as a word.
INSTANTIATE_TEST_SUITE_P(Charges, MoleculeSummary,
                         ::testing::Values(SummaryCase{ 0, 1, "3 atoms, 10 electrons, neutral, singlet" },
                                           SummaryCase{ 1, 2, "3 atoms, 9 electrons, +1 charge, doublet" },
                                           SummaryCase{ -1, 2, "3 atoms, 11 electrons, -1 charge, doublet" }));

TEST(Molecule, SummaryCountsOnlyRealNuclei)
{
    CMolecule molecule;
    // A dummy atom, a ghost atom and an open valence carry no nuclear charge.
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 110, 1, 0, 0 }, { 111, 2, 0, 0 }, { 112, 3, 0, 0 } });
    // The atom count takes in all four entries, but the electrons come from carbon alone: 6 + 0 +
    // 0 + 0. No charge or multiplicity was set, so neutral and singlet are the defaults.
    EXPECT_EQ(molecule.SummaryText(), QStringLiteral("4 atoms, 6 electrons, neutral, singlet"));
}

TEST(Molecule, HeldAndPassingStatusMessages)
{
    CMolecule molecule;
    // The signal has two overloads, so each spy must name its signature. A message posted with
    // time 0 goes out through the one without a time and is held; one with a positive time uses
    // the other.
    QSignalSpy held(&molecule, qOverload<const QString&>(&CMolecule::message));
    QSignalSpy passing(&molecule, qOverload<const QString&, int>(&CMolecule::message));

    molecule.PostStatusMessage(QStringLiteral("Working"), 0);
    EXPECT_EQ(molecule.StatusText(), QStringLiteral("Working"));
    ASSERT_EQ(held.count(), 1);
    EXPECT_EQ(held.at(0).at(0).toString(), QStringLiteral("Working"));

    // A passing message clears the held text, so the next empty message
    // brings the summary back.
    molecule.PostStatusMessage(QStringLiteral("x"), 5000);
    EXPECT_EQ(molecule.StatusText(), QString());
    ASSERT_EQ(passing.count(), 1);
    EXPECT_EQ(passing.at(0).at(1).toInt(), 5000);
}

TEST(Molecule, NoStatusMessageWhileTheCleanUpRuns)
{
    CMolecule molecule;
    molecule.PostStatusMessage(QStringLiteral("before"), 0);
    molecule.SetMinimisationRunning(true);
    // Attached after the first message, so the count starts at zero and an emission during the run
    // would show up. The blocked message must not replace the held text either.
    QSignalSpy held(&molecule, qOverload<const QString&>(&CMolecule::message));
    molecule.PostStatusMessage(QStringLiteral("x"), 0);
    EXPECT_EQ(held.count(), 0);
    EXPECT_EQ(molecule.StatusText(), QStringLiteral("before"));
    molecule.SetMinimisationRunning(false);
}

TEST(Molecule, CaptionPrefixNamesGroupAndPosition)
{
    CMolGroup group(3);
    // The group hands out plain pointers that the test does not delete. Positions count from 1 in
    // the order of creation.
    CMolecule* first = group.NewMolecule();
    CMolecule* second = group.NewMolecule();
    EXPECT_EQ(first->CaptionPrefix(), QStringLiteral("G3:M1 - "));
    EXPECT_EQ(second->CaptionPrefix(), QStringLiteral("G3:M2 - "));
    // The group takes the first snapshot of each molecule it makes.
    EXPECT_EQ(first->UndoCount(), 1);
    EXPECT_EQ(first->UndoIndex(), 0);
    // One snapshot at index 0 has nothing before it to go back to.
    EXPECT_FALSE(first->CanUndo());
}

TEST(Molecule, JobDescriptionChangeRefreshesTheSummaryLine)
{
    CMolecule molecule;
    QSignalSpy held(&molecule, qOverload<const QString&>(&CMolecule::message));
    molecule.GetDuvarDialogData()->SetChargeAndMultiplicity(1, 2);
    // A single change may emit more than once, so only the last message is examined. Its empty
    // text is what asks for the summary.
    ASSERT_GE(held.count(), 1);
    EXPECT_EQ(held.last().at(0).toString(), QString());
    EXPECT_TRUE(molecule.DuvarDialogDataChanged());

    // While a status text is held the line keeps it.
    molecule.PostStatusMessage(QStringLiteral("busy"), 0);
    // Drops the emission caused by posting the busy text, so that the count below belongs to the
    // charge change alone.
    held.clear();
    molecule.GetDuvarDialogData()->SetChargeAndMultiplicity(0, 1);
    EXPECT_EQ(held.count(), 0);
}

TEST(Molecule, DestructionTellsFollowersWhileTheMoleculeIsWhole)
{
    // Held by pointer so that the test decides when destruction happens and can look at the result
    // afterwards.
    auto molecule = std::make_unique<CMolecule>();
    MakeWater(*molecule);
    // No list can have -1 atoms, so a handler that never ran is told apart from one that saw an
    // empty list.
    int atomsSeen = -1;
    // The cast and the list access need the signal to arrive while the CMolecule part still
    // exists. QObject's own destructor emits destroyed only after the derived parts are gone, so
    // the molecule has to announce its end earlier.
    QObject::connect(molecule.get(), &QObject::destroyed, [&](QObject* object) {
        atomsSeen = static_cast<CMolecule*>(object)->GetAtomList()->Count();
    });
    molecule.reset();
    EXPECT_EQ(atomsSeen, 3);
}

TEST(Molecule, OrbitalDataAreCopiedAndDropped)
{
    CMolecule molecule;
    const CMOList alpha(3, 1);
    const CMOData orbitals(&alpha, nullptr);
    molecule.SetMOData(&orbitals);
    ASSERT_NE(molecule.GetMOData(), nullptr);
    // A different address shows that the molecule keeps an object of its own. The caller's
    // orbitals are a local variable and must not be taken over.
    EXPECT_NE(molecule.GetMOData(), &orbitals);
    EXPECT_TRUE(molecule.HasMOs());

    // Null is the way to drop the data, and HasMOs follows the pointer.
    molecule.SetMOData(nullptr);
    EXPECT_EQ(molecule.GetMOData(), nullptr);
    EXPECT_FALSE(molecule.HasMOs());
}

TEST(Molecule, ToolWindowsHideShowAndFollowTheCaption)
{
    CMolGroup group(2);
    CMolecule* molecule = group.NewMolecule();
    CShowHideGroup* windows = molecule->GetWindowGroup();
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(windows->objectName(), QStringLiteral("molecule_showhidegroup"));

    // Declared after the group and so destroyed before it, which means the window goes while the
    // group still exists.
    QWidget tool;
    // Adding the window is enough to show it and to set its title, as nothing here calls show() on
    // it. The window has no title of its own, so only the prefix appears.
    windows->AddSlave(&tool, true);
    EXPECT_EQ(tool.windowTitle(), QStringLiteral("G2:M1 - "));
    EXPECT_TRUE(tool.isVisible());

    // Set beforehand so that the check below can tell that HideTools also ends the modifying
    // state.
    molecule->SetModifying(true, false, false);
    molecule->HideTools();
    EXPECT_FALSE(tool.isVisible());
    EXPECT_FALSE(molecule->IsModifying());
    molecule->ShowTools();
    EXPECT_TRUE(tool.isVisible());

    // Leaving the group renews the caption.
    molecule->SetGroup(nullptr);
    EXPECT_EQ(tool.windowTitle(), QStringLiteral("???? - "));
    // Puts the molecule back into the group that made it before both go out of scope.
    molecule->SetGroup(&group);
}
