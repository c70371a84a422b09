// Builder action states: the default mode, switching modes and states with
// their announcements, Hot Atom, tool-active states, and the marks and flags
// every switch resets.

#include "../atomlistsupport.h"

#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/actionstate.h"
#include "rbuilder/molecule/molecule.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using testatomlist::Fill;

namespace {

// Tests that change the application's default action put it back.
class MoleculeActions : public ::testing::Test
{
protected:
    // The default action and the active molecule are shared by the whole process, so a value left
    // behind would change the starting mode of later tests. The active pointer is cleared because
    // the tests' molecules are locals that end with the test body.
    void TearDown() override
    {
        CMolecule::SetDefaultAction(CMolecule::DefaultAction);
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
    }
};

} // namespace

TEST(ActionStateTable, EveryRowCarriesItsOwnNumber)
{
    // Lookup goes by position, so a row out of place would hand back another state's mode and
    // texts.
    for (int state = 0; state < ActionStateCount; ++state)
        EXPECT_EQ(ActionStateAt(state).state, state);
    // Modes 25 to 32 own two separated states.
    EXPECT_EQ(ActionStateAt(37).mode, 25);
    // State 45 lies 8 past state 37 but has the same mode, so the states of a mode need not be
    // adjacent and can't be found by counting on from the first.
    EXPECT_EQ(ActionStateAt(45).mode, 25);
    EXPECT_EQ(FirstStateOfMode(40), 60);
    // An unknown mode finds state 0, the same state that SetAction(41) ends in below.
    EXPECT_EQ(FirstStateOfMode(41), 0);
}

TEST_F(MoleculeActions, DefaultBuildModeAnnouncesItself)
{
    CMolecule molecule;
    // Writing the variable directly switches no molecule, unlike SetDefaultAction. The molecule
    // takes up the new default only when SetAction resolves DefaultAction, after the spies are
    // attached.
    CMolecule::DefaultActionMode = CMolecule::BuildAction;
    QSignalSpy name(&molecule, &CMolecule::actionMessage);
    QSignalSpy prompt(&molecule, &CMolecule::nextStepMessage);
    QSignalSpy changed(&molecule, &CMolecule::currentActionChanged);
    molecule.SetAction(CMolecule::DefaultAction, false);
    EXPECT_EQ(molecule.CurrentActionMode(), 2);
    EXPECT_EQ(molecule.CurrentActionState(), 2);
    ASSERT_EQ(name.count(), 1);
    EXPECT_EQ(name.at(0).at(0).toString(), QStringLiteral("Build"));
    ASSERT_EQ(prompt.count(), 1);
    EXPECT_EQ(prompt.at(0).at(0).toString(), QStringLiteral("Select Placement"));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(MoleculeActions, DefaultModeOneHasEmptyTexts)
{
    CMolecule molecule;
    // Leaves the default first, so that the empty texts come from switching back and not from
    // construction.
    molecule.SetAction(CMolecule::InquireAction, false);
    molecule.SetAction(CMolecule::DefaultAction, false);
    EXPECT_EQ(molecule.CurrentActionMode(), 1);
    EXPECT_EQ(molecule.CurrentActionState(), 1);
    EXPECT_EQ(molecule.ActionModeName(), QString());
    EXPECT_EQ(molecule.ActionPrompt(), QString());
}

TEST_F(MoleculeActions, SettingTheDefaultSwitchesEveryMolecule)
{
    CMolecule first;
    CMolecule second;
    // Reaches molecules that already exist, without a call on either of them. State 15 is where
    // mode 6 begins.
    CMolecule::SetDefaultAction(CMolecule::InquireAction);
    EXPECT_EQ(first.CurrentActionMode(), 6);
    EXPECT_EQ(second.CurrentActionState(), 15);
    // A molecule made later starts in the new default.
    CMolecule third;
    EXPECT_EQ(third.CurrentActionMode(), 6);
}

TEST_F(MoleculeActions, HotAtomModeIsPermanent)
{
    CMolecule molecule;
    molecule.SetAction(CMolecule::HotAtomAction, false);
    // An unforced request for another mode leaves the molecule in mode 14, state 26.
    molecule.SetAction(CMolecule::ModifyBondAction, false);
    EXPECT_EQ(molecule.CurrentActionMode(), 14);
    EXPECT_EQ(molecule.CurrentActionState(), 26);
}

TEST_F(MoleculeActions, StatesStepWithinTheirMode)
{
    CMolecule molecule;
    molecule.SetAction(25, false);
    EXPECT_EQ(molecule.CurrentActionState(), 37);
    EXPECT_EQ(molecule.ActionModeName(), QStringLiteral("TV/O Between Atoms"));
    EXPECT_EQ(molecule.ActionPrompt(), QStringLiteral("Select Atom 1"));
    // Moving from state 37 to 45 changes the prompt but keeps the mode, and both belong to mode
    // 25.
    molecule.SetActionState(45);
    EXPECT_EQ(molecule.CurrentActionMode(), 25);
    EXPECT_EQ(molecule.ActionPrompt(), QStringLiteral("Select Atom 2"));
}

TEST_F(MoleculeActions, InvalidStatesAndModesSelectStateZero)
{
    CMolecule molecule;
    // One number lies above the valid states and one below. Each round first returns to a real
    // mode, so a zero can't be left over from the round before.
    for (int state : { 61, -1 }) {
        molecule.SetAction(CMolecule::InquireAction, false);
        molecule.SetActionState(state);
        EXPECT_EQ(molecule.CurrentActionState(), 0);
        EXPECT_EQ(molecule.CurrentActionMode(), 0);
    }
    molecule.SetAction(41, false);
    EXPECT_EQ(molecule.CurrentActionState(), 0);
    EXPECT_EQ(molecule.ActionModeName(), QString());
}

TEST_F(MoleculeActions, ToolActiveStateIgnoresSwitchesUnlessActiveOrForced)
{
    CMolecule molecule;
    molecule.SetAction(CMolecule::ModifyBondAction, false);
    molecule.SetActionState(5); // "Adjusting..."
    // Attached once state 5 is reached, so it counts only the refused request and the forced one.
    QSignalSpy changed(&molecule, &CMolecule::currentActionChanged);
    molecule.SetAction(CMolecule::DefaultAction, false);
    EXPECT_EQ(molecule.CurrentActionState(), 5);
    EXPECT_EQ(changed.count(), 0);

    // The forced switch leaves the tool-active state and announces itself once, whereas the
    // refused one sent no signal.
    molecule.SetAction(CMolecule::DefaultAction, true);
    EXPECT_EQ(molecule.CurrentActionState(), 1);
    EXPECT_EQ(changed.count(), 1);

    // The active molecule switches without force.
    molecule.SetAction(CMolecule::ModifyBondAction, false);
    molecule.SetActionState(5);
    GlobalViewCtrl()->SetActiveMolecule(&molecule);
    molecule.SetAction(CMolecule::InquireAction, false);
    EXPECT_EQ(molecule.CurrentActionMode(), 6);
}

TEST_F(MoleculeActions, SwitchResetsPicksMarksAndMoveFlags)
{
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    Fill(atoms, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 1, 2, 1, 0 } });
    // Marks are kept per client. The first ID is the atom list's own, whose marks the switch
    // clears; the second plays another client, whose highlight has to survive.
    const BRUtil_UniqueID& own = atoms.ClientID();
    const BRUtil_UniqueID view(true);
    for (int i = 0; i < atoms.Count(); ++i) {
        CAtom* atom = atoms.AtomAt(i);
        // Both flags start opposite to what the reset leaves: the fixed flag goes from true to
        // false, the fragment flag from false to true.
        atom->SetFlag(CAtom::CleanFixedFlag, true);
        atom->SetFlag(CAtom::FragmentMoveFlag, false);
        CAtomMarkMap marks;
        marks.SetPickNumberShown(true, own);
        marks.SetBuilderPick(true, own);
        marks.SetHotAtom(true, own);
        marks.SetHighlighted(true, view);
        atom->SetMarks(marks);
    }
    // Gives the pick list and the work list one entry each, so that finding them empty afterwards
    // proves the switch cleared them.
    atoms.RepAtoms().append(CRepAtom{ atoms.AtomAt(0), 0, 0 });
    Fill(*molecule.GetWorkAtomList(), { { 6, 0, 0, 0 } });

    molecule.SetAction(CMolecule::InquireAction, false);
    // Limits the pick number query to the list's own client, so marks of others can't affect the
    // answer.
    const CAtomMarkMap::ClientList ownOnly{ own };
    EXPECT_TRUE(atoms.RepAtoms().isEmpty());
    EXPECT_EQ(molecule.GetWorkAtomList()->Count(), 0);
    for (int i = 0; i < atoms.Count(); ++i) {
        const CAtom* atom = atoms.AtomAt(i);
        // Adds the atom's index to failure messages, which would otherwise be the same for each
        // pass.
        SCOPED_TRACE(i);
        EXPECT_FALSE(atom->HasFlag(CAtom::CleanFixedFlag));
        EXPECT_TRUE(atom->HasFlag(CAtom::FragmentMoveFlag));
        EXPECT_FALSE(atom->GetMarks().AnyPickNumberShown(&ownOnly));
        EXPECT_FALSE(atom->GetMarks().IsBuilderPick(own));
        EXPECT_FALSE(atom->GetMarks().IsHotAtom(own));
        EXPECT_TRUE(atom->GetMarks().IsHighlighted(view)); // other clients keep theirs
    }
}

TEST_F(MoleculeActions, HotAtomModePicksTheMarkedHotAtomsOnce)
{
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    Fill(atoms, { { 6, 0, 0, 0 }, { 8, 1.2, 0, 0 } });
    // The mark belongs to a client other than the atom list, yet the mode still picks the atom.
    // The mark also outlasts the switch, which resets only the list's own.
    const BRUtil_UniqueID palette(true);
    CAtomMarkMap marks;
    marks.SetHotAtom(true, palette);
    atoms.AtomAt(1)->SetMarks(marks);

    molecule.SetAction(CMolecule::HotAtomAction, false);
    // Entering the mode twice must leave one pick, not two. Only atom 1 is marked, so that pick
    // has to be the oxygen.
    molecule.SetAction(CMolecule::HotAtomAction, false);
    ASSERT_EQ(atoms.RepAtoms().size(), 1);
    EXPECT_EQ(atoms.RepAtoms().at(0).atom, atoms.AtomAt(1));
    EXPECT_TRUE(atoms.AtomAt(1)->GetMarks().IsHotAtom(palette));
}

TEST_F(MoleculeActions, ResultsModeLeavesReadOnlyForInquire)
{
    CMolecule molecule;
    molecule.SetAction(CMolecule::ReadOnlyAction, false);
    // Leaving read-only goes to mode 6, not to the default mode 1.
    molecule.UpdateResultsMode(false);
    EXPECT_EQ(molecule.CurrentActionMode(), 6);

    // The editor's state is tool-active: only the active molecule leaves
    // it without force.
    GlobalViewCtrl()->SetActiveMolecule(&molecule);
    molecule.SetModRedAction(true);
    EXPECT_EQ(molecule.CurrentActionMode(), 10);
    // Switching the editor off returns to the default mode 1, not to mode 6 that was current
    // before it opened.
    molecule.SetModRedAction(false);
    EXPECT_EQ(molecule.CurrentActionMode(), 1);
}
