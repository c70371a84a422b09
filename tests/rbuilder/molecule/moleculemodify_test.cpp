// The Modify Bond, Angle and Dihedral modes driven by clicks, with the real
// slider window (offscreen): picks and states, intercell picks, the linear
// dihedral, live values, a refused value, the bond type, OK with one undo
// step, Cancel back to the saved atoms and lattice, and a slider whose
// set-up fails.

#include "../atomlistsupport.h"
#include "testsupport.h"

#include "dialogs/builder/flexnudgerdialog.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/beep.h"
#include "utils/widgets/inputfield.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QSignalSpy>
#include <QTest>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

// Answers each pick with the atom stood at the window x, in the replica
// cell given for that x (0 when none).
class ModifyPickingView : public CGraphicView
{
public:
    // An x with no entry in atoms gives a default CRepAtom, which the click handler takes as a
    // click on empty space. An x with an atom but no entry in cells reports cell 0.
    CRepAtom PickAtom(int x, int) override
    {
        const auto found = atoms.find(x);
        if (found == atoms.end())
            return CRepAtom();
        const auto cell = cells.find(x);
        return CRepAtom{ found->second, cell == cells.end() ? 0 : cell->second, 0 };
    }
    // Keyed by window x, not by atom, so two keys may hold the same atom with different cells.
    // That is how a test picks an atom and its own periodic image.
    std::map<int, CAtom*> atoms;
    std::map<int, int> cells;
};

// Each test drives one molecule through HandleClick, with the window x standing for the atom to
// pick. The slider reads and moves that same molecule, so a test clicks its picks, types a value
// and then checks positions, action state and prompt. The action states run on across the modes:
// bond starts at 3 and has its slider open at 5, angle starts at 6, dihedral at 10.
class ModifyModes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The displacement table is static and outlives any one dialog, so it is reset before and
        // after each test to keep one test's settings out of the next.
        CFlexnudgerDialog::ResetDisplacementTable();
        // A chain 1-2-3-4 bent so that every angle and dihedral is defined.
        Fill(*molecule.GetAtomList(), { { 6, 0, 1, 0 }, { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 1.5, 0, 1.5 } });
        for (int i = 1; i < 4; ++i)
            Bond(*molecule.GetAtomList(), i, i + 1);
        // Keys 1 to 4 equal the atom tags, so Click(2) picks the atom with tag 2. A key outside
        // the map, such as 9, hits nothing.
        for (int tag = 1; tag <= 4; ++tag)
            view.atoms[tag] = molecule.GetAtomList()->AtomByTag(tag);
        GlobalViewCtrl()->SetActiveMolecule(&molecule);
    }
    void TearDown() override
    {
        // The fixture's molecule is destroyed only after TearDown returns, so the global view
        // control has to let go of it here or it would keep a dangling pointer.
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        CFlexnudgerDialog::ResetDisplacementTable();
    }
    bool Click(int x, int kind = 1) { return molecule.HandleClick(x, 0, 0, kind, &view, false); }
    // Types a value into the slider's field, as a user would with Return.
    void Type(double value)
    {
        // Looks the dialog up on each call, since a new slide may have built another. The asserts
        // only leave this helper, not the calling test. The text carries five decimals, so a value
        // with more digits would be rounded before the slider sees it.
        CFlexnudgerDialog* dialog = molecule.Flexnudger();
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<RInputField*>();
        ASSERT_NE(field, nullptr);
        field->setText(QString::number(value, 'f', 5));
        dialog->slotSliderLabelChanged();
    }
    double Distance(int a, int b)
    {
        return molecule.ReplicaDistance(CRepAtom{ molecule.GetAtomList()->AtomByTag(a), 0, 0 },
                                        CRepAtom{ molecule.GetAtomList()->AtomByTag(b), 0, 0 });
    }
    CMolecule molecule;
    ModifyPickingView view;
};

TEST_F(ModifyModes, ARightClickIsNotUsedInAnyOfTheThreeModes)
{
    // Modes 3, 4 and 5 are bond, angle and dihedral. Kind 3 is the right button: HandleClick must
    // return false and leave both the state and the pick list as they were.
    for (int mode : { 3, 4, 5 }) {
        molecule.SetAction(mode, false);
        const int state = molecule.CurrentActionState();
        EXPECT_FALSE(Click(1, 3)) << mode;
        EXPECT_EQ(molecule.CurrentActionState(), state);
        EXPECT_TRUE(molecule.GetAtomList()->RepAtoms().isEmpty());
    }
}

TEST_F(ModifyModes, BondSlideFollowsTypedValuesAndOkKeepsThemAsOneUndoStep)
{
    molecule.SetAction(CMolecule::ModifyBondAction, false);
    EXPECT_EQ(molecule.ActionPrompt(), "Select Atom 1");
    const int beeps = BeepCount();
    // A click that hits no atom is still used up by the mode: it returns true, beeps once and
    // leaves the wait for the first atom in place.
    EXPECT_TRUE(Click(9)); // nothing there
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_TRUE(Click(2));
    // Picking the first atom again must not count as the second pick, or the slide would start on
    // a bond from an atom to itself.
    EXPECT_TRUE(Click(2)); // the same pick again
    EXPECT_EQ(molecule.ActionPrompt(), "Select Atom 2");
    EXPECT_TRUE(Click(3));
    EXPECT_EQ(molecule.CurrentActionState(), 5);
    EXPECT_TRUE(molecule.IsModifying());
    CFlexnudgerDialog* dialog = molecule.Flexnudger();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->objectName(), "Slider Dialog");
    EXPECT_NEAR(dialog->Value(), 1.5, 1e-12);

    Type(1.7);
    EXPECT_NEAR(Distance(2, 3), 1.7, 1e-9);
    // Typed values are absolute lengths, not steps: after 1.7 the value 1.9 gives 1.9, whatever
    // the earlier move was.
    Type(1.9);
    EXPECT_NEAR(Distance(2, 3), 1.9, 1e-9);
    // Read after both moves, so the check below counts just the step that Ok itself adds.
    const int undo = molecule.UndoCount();
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == "Ok")
            ok = button;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(molecule.UndoCount(), undo + 1);
    EXPECT_NEAR(Distance(2, 3), 1.9, 1e-9);
    EXPECT_EQ(molecule.CurrentActionState(), 3);
    EXPECT_FALSE(molecule.IsModifying());
    EXPECT_EQ(molecule.GetWorkAtomList()->Count(), 0);
}

// The user has moved on to another molecule's window before pressing the
// slider's button: the slide still ends with its mode back at the start.
TEST_F(ModifyModes, OkOrCancelRestartsTheModeWhenAnotherMoleculeIsActive)
{
    // Both passes share the molecule, and Ok keeps its change. The first pass takes the bond from
    // 1.5 to 1.8, the second starts at 1.8, types 2.1 and must come back to 1.8.
    for (const char* text : { "Ok", "Cancel" }) {
        SCOPED_TRACE(text);
        GlobalViewCtrl()->SetActiveMolecule(&molecule);
        molecule.SetAction(CMolecule::ModifyBondAction, false);
        Click(2);
        Click(3);
        CFlexnudgerDialog* dialog = molecule.Flexnudger();
        ASSERT_NE(dialog, nullptr);
        const double before = Distance(2, 3);
        Type(before + 0.3);
        CMolecule other;
        GlobalViewCtrl()->SetActiveMolecule(&other);
        QAbstractButton* button = nullptr;
        for (QAbstractButton* candidate : dialog->findChildren<QAbstractButton*>())
            if (candidate->text() == text)
                button = candidate;
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // The std::string makes this a comparison of characters; two const char pointers would be
        // compared by address.
        EXPECT_NEAR(Distance(2, 3), text == std::string("Ok") ? before + 0.3 : before, 1e-9);
        EXPECT_EQ(molecule.CurrentActionState(), 3);
        EXPECT_EQ(molecule.ActionPrompt(), "Select Atom 1");
        EXPECT_TRUE(molecule.GetAtomList()->RepAtoms().isEmpty());
        EXPECT_FALSE(molecule.GetAtomList()->AtomByTag(2)->GetMarks().AnyPickNumberShown());
        // A change of mode from the tool bar reaches it again.
        molecule.SetAction(CMolecule::ModifyAngleAction, false);
        EXPECT_EQ(molecule.CurrentActionState(), 6);
        // Must come before the end of the pass, where the other molecule is destroyed while it
        // would still be the active one.
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
    }
}

TEST_F(ModifyModes, CancelAfterSeveralMovesRestoresEveryAtomAndTheFirstState)
{
    // Each cancelled mode has to leave the chain as it found it, since the next pass starts from
    // the same atoms.
    for (int mode : { 3, 4, 5 }) {
        SCOPED_TRACE(mode);
        std::vector<std::array<double, 3>> before;
        for (int i = 0; i < 4; ++i) {
            const double* p = molecule.GetAtomList()->AtomAt(i)->Position();
            before.push_back({ p[0], p[1], p[2] });
        }
        molecule.SetAction(mode, false);
        const int first = molecule.CurrentActionState();
        // A bond needs two picks, an angle three and a dihedral four; the last one opens the
        // slider.
        const int picks = mode == 3 ? 2 : mode == 4 ? 3 : 4;
        for (int tag = 1; tag <= picks; ++tag)
            Click(tag);
        ASSERT_NE(molecule.Flexnudger(), nullptr);
        ASSERT_TRUE(molecule.Flexnudger()->isVisible());
        Type(mode == 3 ? 2.0 : mode == 4 ? 120.0 : 30.0);
        // The second value makes sure that Cancel returns to the atoms from before the first move,
        // not merely to the previous value.
        Type(mode == 3 ? 2.2 : mode == 4 ? 130.0 : 60.0);
        const int undo = molecule.UndoCount();
        molecule.Flexnudger()->reject(); // Escape
        EXPECT_EQ(molecule.UndoCount(), undo);
        EXPECT_EQ(molecule.CurrentActionState(), first);
        EXPECT_FALSE(molecule.IsModifying());
        for (int i = 0; i < 4; ++i) {
            const double* p = molecule.GetAtomList()->AtomAt(i)->Position();
            // Compared exactly, without a tolerance: the saved coordinates have to be put back,
            // because turning the atoms back by calculation could leave rounding errors.
            EXPECT_EQ((std::array<double, 3>{ p[0], p[1], p[2] }), before[size_t(i)]) << "atom " << i + 1;
        }
    }
}

TEST_F(ModifyModes, ABondTypeClickChangesOnlyTheType)
{
    molecule.SetAction(CMolecule::ModifyBondAction, false);
    Click(2);
    Click(3);
    CFlexnudgerDialog* dialog = molecule.Flexnudger();
    ASSERT_NE(dialog, nullptr);
    // If type 2 were already selected, the click would change nothing and the checks below would
    // prove nothing.
    ASSERT_NE(dialog->SelectedBondType(), 2);
    // The user clicks the double bond's button.
    QAbstractButton* button = dialog->findChild<QButtonGroup*>()->button(2);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(dialog->SelectedBondType(), 2);
    const CAtom* a = molecule.GetAtomList()->AtomByTag(2);
    const CAtom* b = molecule.GetAtomList()->AtomByTag(3);
    ASSERT_NE(a->GetBondList().FindBond(b, 0), nullptr);
    EXPECT_EQ(a->GetBondList().FindBond(b, 0)->m_Type, dialog->SelectedBondType());
    // Each of the two atoms has its own bond entry for the other, so the new type must reach both
    // sides.
    EXPECT_EQ(b->GetBondList().FindBond(a, 0)->m_Type, dialog->SelectedBondType());
    EXPECT_NEAR(Distance(2, 3), 1.5, 1e-12);
    dialog->slotCancel();
}

TEST_F(ModifyModes, AngleRefusesASecondAtomInANeighbourCellWhileBondAcceptsIt)
{
    CPBCData& cell = *molecule.GetPBCData();
    cell.SetLatticeDimension(3, false);
    const int plusA = cell.ReplicaNeighbour(cell.HomeCellIndex(), CPBCData::PlusA);
    const int home = cell.HomeCellIndex();
    // With a lattice the home cell has its own index, so the picks name it instead of relying on
    // the view's default of 0.
    for (int x = 1; x <= 4; ++x)
        view.cells[x] = home;
    // Key 5 is atom 1 again, seen one cell along +a.
    view.atoms[5] = molecule.GetAtomList()->AtomByTag(1);
    view.cells[5] = plusA;

    testsupport::ScopedModalAnswers answers;
    molecule.SetAction(CMolecule::ModifyAngleAction, false);
    Click(2);
    Click(5);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, "Modify Bond Angle");
    EXPECT_EQ(answers.Asked()[0].text, "Direct modification of intercell bond angles is currently disabled");
    EXPECT_EQ(molecule.ActionPrompt(), "Select Atom 2");
    // The refusal costs only the second pick: the state stays one past the angle mode's first
    // state, 6, and the prompt still asks for atom 2.
    EXPECT_EQ(molecule.CurrentActionState(), 7);

    molecule.SetAction(CMolecule::ModifyBondAction, false);
    Click(2);
    Click(5);
    EXPECT_EQ(molecule.CurrentActionState(), 5);
    // Still the one box from the angle mode, so the bond mode took the intercell pick without
    // asking.
    EXPECT_EQ(answers.Asked().size(), 1u);
    molecule.Flexnudger()->slotCancel();
}

TEST_F(ModifyModes, ARefusedValueLeavesTheMoleculeSetsTheSliderBackAndSaysWhy)
{
    // An atom and its image two cells along a (8 Angstrom in a 4 Angstrom
    // cube): no lattice change reaches 10.
    Fill(*molecule.GetAtomList(), { { 6, 1, 1, 1 } });
    CPBCData& cell = *molecule.GetPBCData();
    cell.SetLatticeDimension(3, false);
    // Three cells along a are set up so that a cell two steps from home can be picked; the assert
    // below stops the test if that step has no cell.
    cell.SetReplicationCount(0, 3);
    const int home = cell.HomeCellIndex();
    const int plus2A = cell.ReplicaNeighbour(cell.ReplicaNeighbour(home, CPBCData::PlusA), CPBCData::PlusA);
    ASSERT_GE(plus2A, 0);
    // Replaces the whole map, because its entries from SetUp point to atoms of the chain that Fill
    // has just replaced.
    view.atoms = { { 1, molecule.GetAtomList()->AtomAt(0) }, { 2, molecule.GetAtomList()->AtomAt(0) } };
    view.cells = { { 1, home }, { 2, plus2A } };
    molecule.SetAction(CMolecule::ModifyBondAction, false);
    Click(1);
    Click(2);
    CFlexnudgerDialog* dialog = molecule.Flexnudger();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NEAR(dialog->Value(), 8, 1e-12);
    const int beeps = BeepCount();
    Type(10);
    EXPECT_NEAR(dialog->Value(), 8, 1e-12) << "the slider is set back";
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(dialog->findChild<QStatusBar*>()->currentMessage(),
              "Bond length change is not possible with current settings");
    EXPECT_EQ(cell.CellLength(0), 4.0);
    const double* p = molecule.GetAtomList()->AtomAt(0)->Position();
    EXPECT_EQ(p[0], 1.0);
    dialog->slotCancel();
}

TEST_F(ModifyModes, CancelRestoresTheLatticeLengthsAnIntercellBondChanged)
{
    Fill(*molecule.GetAtomList(), { { 6, 1, 1, 1 } });
    CPBCData& cell = *molecule.GetPBCData();
    cell.SetLatticeDimension(3, false);
    const int home = cell.HomeCellIndex();
    view.atoms = { { 1, molecule.GetAtomList()->AtomAt(0) }, { 2, molecule.GetAtomList()->AtomAt(0) } };
    view.cells = { { 1, home }, { 2, cell.ReplicaNeighbour(home, CPBCData::PlusA) } };
    molecule.SetAction(CMolecule::ModifyBondAction, false);
    Click(1);
    Click(2);
    // The atom and its image one cell along a are exactly one cell length apart, so a bond of 4.5
    // can only come from stretching a from 4 to 4.5.
    Type(4.5);
    EXPECT_NEAR(cell.CellLength(0), 4.5, 1e-9);
    Type(5.0);
    EXPECT_NEAR(cell.CellLength(0), 5.0, 1e-9);
    molecule.Flexnudger()->slotCancel();
    // Back to the length before the first move, not to the 4.5 in between.
    EXPECT_NEAR(cell.CellLength(0), 4.0, 1e-12);
    EXPECT_EQ(molecule.CurrentActionState(), 3);
}

TEST_F(ModifyModes, DihedralOnThreeAtomsInALinePostsTheReasonBeepsAndStartsAgain)
{
    // Puts atoms 1, 2 and 3 on the x axis at -1, 0 and 1.5. They then span no plane, and the
    // dihedral has no defined value.
    molecule.GetAtomList()->AtomByTag(1)->SetPosition(-1, 0, 0);
    QSignalSpy posted(&molecule, qOverload<const QString&, int>(&CMolecule::message));
    molecule.SetAction(CMolecule::ModifyDihedralAction, false);
    for (int tag = 1; tag <= 3; ++tag)
        Click(tag);
    // Read after three picks, so the beep is tied to the fourth: the line is reported only when
    // the dihedral is about to be measured.
    const int beeps = BeepCount();
    Click(4);
    EXPECT_EQ(BeepCount(), beeps + 1);
    ASSERT_FALSE(posted.isEmpty());
    EXPECT_EQ(posted.last().at(0).toString(), "Atoms 1, 2, and 3 are linear");
    EXPECT_EQ(posted.last().at(1).toInt(), 2000);
    EXPECT_EQ(molecule.ActionPrompt(), "Select Atom 1");
    EXPECT_EQ(molecule.CurrentActionState(), 10);
    EXPECT_TRUE(molecule.GetAtomList()->RepAtoms().isEmpty());
    EXPECT_EQ(molecule.Flexnudger(), nullptr);
}

TEST_F(ModifyModes, ASliderWhoseFirstSetUpFailsIsDeletedAndTheSlideCancelled)
{
    molecule.SetAction(CMolecule::ModifyAngleAction, false);
    testsupport::ScopedModalAnswers answers;
    // Stands in for the three picks and puts the mode in its sliding state, so that OpenFlexnudger
    // can be called directly with a range it must refuse.
    molecule.SetActionState(9);
    molecule.OpenFlexnudger(4, 0, 0, 0.0, 200.0, 90.0, &view); // beyond 180: no valid range
    // The pointer has to be null, not lead to a hidden dialog, so that the next slide builds a new
    // slider instead of reusing one that was never set up.
    EXPECT_EQ(molecule.Flexnudger(), nullptr);
    EXPECT_EQ(molecule.CurrentActionState(), 6);
    EXPECT_FALSE(molecule.IsModifying());
    // The next slide builds a working slider.
    Click(1);
    Click(2);
    Click(3);
    ASSERT_NE(molecule.Flexnudger(), nullptr);
    EXPECT_TRUE(molecule.Flexnudger()->isVisible());
    Type(100);
    EXPECT_NEAR(molecule.ReplicaAngle(molecule.GetAtomList()->AtomByTag(1), molecule.GetAtomList()->AtomByTag(2),
                                      molecule.GetAtomList()->AtomByTag(3), 0, 0, 0),
                100, 1e-3);
    molecule.Flexnudger()->slotCancel();
}

} // namespace
