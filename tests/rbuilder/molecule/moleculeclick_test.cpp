// The click table of a molecule: each builder mode's click reaches its
// handler, the point-at-atom click runs none, the Delete Atom click and the
// atom selection editor's click mode.

#include "../atomlistsupport.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/setup/modreddialog.h"
#include "graphics/windows/graphicview.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

// Click kinds as HandleClick and DeleteAtomClick take them in their fourth argument. The Delete
// Atom test also passes 0, a kind with no name here, which must be refused like the middle and
// right clicks.
const int LeftClick = 1;
const int MiddleClick = 2;
const int RightClick = 3;
// With a view, HandleClick reports this kind as used in the modes tried below and leaves the
// mode's handler out; without a view the kind goes on to the mode.
const int PointAtAtomClick = 4;

// Picks without a drawn scene: the point is ignored, so the 5, 5 passed throughout is arbitrary
// and the atom field alone decides the hit. Null stands for empty space.
class ClickPickingView : public CGraphicView
{
public:
    CRepAtom PickAtom(int, int) override { return CRepAtom{ atom, 0, 0 }; }
    CAtom* atom = nullptr;
};

// Places every window point at the origin and reports success, so a handler that asks for a cell
// point gets one without a real projection. The signature has to match WindowPointUnprojector.
bool UnprojectToOrigin(CGraphicView*, double, double, double* point)
{
    point[0] = point[1] = point[2] = 0;
    return true;
}

// A carbon with one hydrogen and a nitrogen (tags 1-3), and a lone oxygen
// (tag 4) of its own fragment.
class ClickMolecule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fill(atoms(), { { 6, 0, 0, 0 }, { 1, 1.09, 0, 0 }, { 7, -1.47, 0, 0 }, { 8, 5, 5, 5 } });
        Bond(atoms(), 1, 2);
        Bond(atoms(), 1, 3);
        // The unprojector is set for the whole class, not for this molecule. The setter returns
        // the previous one, which TearDown puts back; otherwise later tests in the same process
        // would keep getting the origin.
        m_previousUnprojector = CMolecule::SetCellPointUnprojector(&UnprojectToOrigin);
    }
    void TearDown() override { CMolecule::SetCellPointUnprojector(m_previousUnprojector); }

    CAtomList& atoms() { return *molecule.GetAtomList(); }
    CAtom* Atom(int tag) { return atoms().AtomByTag(tag); }

    CMolecule molecule;
    ClickPickingView view;

private:
    CMolecule::WindowPointUnprojector m_previousUnprojector = nullptr;
};

// ---- Each mode reaches its handler

// What a handler leaves behind that no other does.
enum class Effect { Nothing, ModeReset, StatusPosted, AtomAdded, AtomsRemoved, Beeped, LayerMarked };

// One row of the table: a click of clickKind in the given mode, on the carbon if onAtom is set and
// on empty space if not. The used field is the return value expected of HandleClick, and effect is
// the one trace the click may leave.
struct ModeCase
{
    int mode;
    int clickKind;
    bool onAtom;
    bool used;
    Effect effect;
};

// Google Test wants unique names within a suite. The name holds only mode and kind, so a second
// row with the same pair would need something more in it.
std::string ModeCaseName(const ::testing::TestParamInfo<ModeCase>& info)
{
    return "Mode" + std::to_string(info.param.mode) + "Kind" + std::to_string(info.param.clickKind);
}

class ModeTable : public ClickMolecule, public ::testing::WithParamInterface<ModeCase>
{};

// Each trace is compared with whether the row expects it, so a click that reaches the wrong
// handler fails both for the trace it lacks and for the one it should not have left.
TEST_P(ModeTable, TheClickReachesTheModesHandler)
{
    const ModeCase& c = GetParam();
    // Filled only for the redundant coordinate mode. In the other rows it stays null, and the
    // delete at the end then does nothing.
    QPointer<CModRedDialog> editor;
    if (c.mode == CMolecule::RedundantCoordinateAction) {
        editor = new CModRedDialog(nullptr, "modred_dialog");
        molecule.SetModRedDialog(editor);
        editor->SetMolecule(molecule.GetModRedundant());
    }
    molecule.SetAction(c.mode, false);
    // The mode must still stand here, or the check after the click could not show that the click
    // caused the fallback. Modes 17 to 40 are accepted without a cell and dropped only when
    // clicked.
    ASSERT_EQ(molecule.CurrentActionMode(), c.mode);
    view.atom = c.onAtom ? Atom(1) : nullptr;
    const int beeps = BeepCount();

    EXPECT_EQ(molecule.HandleClick(5, 5, 0, c.clickKind, &view, false), c.used);

    EXPECT_EQ(molecule.CurrentActionMode() != c.mode, c.effect == Effect::ModeReset);
    EXPECT_EQ(!molecule.StatusText().isEmpty(), c.effect == Effect::StatusPosted);
    // The fixture starts with four atoms. Deleting the carbon also takes its hydrogen and adds one
    // atom for the nitrogen's open valence, so 4 - 2 + 1 = 3 counts as removed.
    EXPECT_EQ(atoms().Count() > 4, c.effect == Effect::AtomAdded);
    EXPECT_EQ(atoms().Count() < 4, c.effect == Effect::AtomsRemoved);
    EXPECT_EQ(BeepCount() != beeps, c.effect == Effect::Beeped);
    // After a deletion tag 1 may name no atom or another one, so null and the element are checked
    // before the mark.
    const CAtom* carbon = Atom(1);
    EXPECT_EQ(carbon && carbon->AtomicNumber() == 6 && carbon->m_LayerMark == 1, c.effect == Effect::LayerMarked);
    delete editor.data();
}

std::vector<ModeCase> ModeCases()
{
    std::vector<ModeCase> cases = {
        { CMolecule::BuildAction, RightClick, true, false, Effect::ModeReset },
        { CMolecule::ModifyBondAction, LeftClick, false, true, Effect::Beeped },
        { CMolecule::ModifyAngleAction, LeftClick, false, true, Effect::Beeped },
        { CMolecule::ModifyDihedralAction, LeftClick, false, true, Effect::Beeped },
        { CMolecule::InquireAction, LeftClick, true, true, Effect::StatusPosted },
        { CMolecule::AddValenceAction, LeftClick, true, true, Effect::AtomAdded },
        { CMolecule::DeleteAtomAction, LeftClick, true, true, Effect::AtomsRemoved },
        { CMolecule::RedundantCoordinateAction, LeftClick, false, false, Effect::Beeped },
        { CMolecule::InvertAction, LeftClick, true, true, Effect::Beeped },   // too few bonds
        { CMolecule::SetLayerAction, LeftClick, true, true, Effect::LayerMarked },
        // No handler (yet): not used, nothing happens.
        { CMolecule::ConnectionEditorAction, LeftClick, true, false, Effect::Nothing },
        { CMolecule::ReadOnlyAction, LeftClick, true, false, Effect::Nothing },
        { CMolecule::HotAtomAction, LeftClick, true, false, Effect::Nothing },
        { CMolecule::RubberBandSelectionAction, LeftClick, true, false, Effect::Nothing },
        { CMolecule::NoAction, LeftClick, true, false, Effect::Nothing },
    };
    // Without a cell every translation-vector mode falls back to the default.
    for (int mode = 17; mode <= 40; ++mode)
        cases.push_back({ mode, LeftClick, true, true, Effect::ModeReset });
    // The fixed rows are 15 and the loop adds one for each mode from 17 to 40, which is 24, so the
    // suite runs 39 cases.
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTable, ::testing::ValuesIn(ModeCases()), ModeCaseName);

// ---- The point-at-atom click

class PointAtAtom : public ClickMolecule, public ::testing::WithParamInterface<int>
{};

TEST_P(PointAtAtom, IsUsedInEveryModeAndRunsNoHandler)
{
    molecule.SetAction(GetParam(), false);
    view.atom = Atom(1);
    const int beeps = BeepCount();
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, PointAtAtomClick, &view, false));
    EXPECT_EQ(atoms().Count(), 4);
    // Modes 18, 26 and 34 matter most here: without a cell a left click resets them, as the mode
    // table shows, while this kind must leave them set.
    EXPECT_EQ(molecule.CurrentActionMode(), GetParam());
    EXPECT_TRUE(molecule.StatusText().isEmpty());
    EXPECT_EQ(BeepCount(), beeps);
    // Also on nothing.
    view.atom = nullptr;
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, PointAtAtomClick, &view, false));
    EXPECT_EQ(BeepCount(), beeps);
}

INSTANTIATE_TEST_SUITE_P(Modes, PointAtAtom,
                         ::testing::Values(CMolecule::BuildAction, CMolecule::InquireAction,
                                           CMolecule::AddValenceAction, CMolecule::DeleteAtomAction,
                                           CMolecule::InvertAction, CMolecule::ClickSelectionAction, 18, 26,
                                           34));

TEST_F(ClickMolecule, WithoutAViewThePointAtAtomKindGoesToTheMode)
{
    molecule.SetAction(CMolecule::DeleteAtomAction, false);
    // The Delete Atom handler receives kind 4 and turns it down because it takes only a left
    // click. With a view the same call returns true.
    EXPECT_FALSE(molecule.HandleClick(5, 5, 0, PointAtAtomClick, nullptr, false));
}

// ---- Delete Atom

TEST_F(ClickMolecule, DeleteAtomTakesOnlyALeftClickAndBeepsOnNothing)
{
    molecule.SetAction(CMolecule::DeleteAtomAction, false);
    view.atom = Atom(1);
    for (int kind : { 0, MiddleClick, RightClick })
        EXPECT_FALSE(molecule.DeleteAtomClick(5, 5, 0, kind, &view)) << kind;
    EXPECT_EQ(atoms().Count(), 4);

    view.atom = nullptr;
    // A miss counts as used, and the beep is its only trace: no undo step is recorded and the
    // modified flag stays clear.
    const int beeps = BeepCount();
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, LeftClick, &view, false));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(atoms().Count(), 4);
    EXPECT_EQ(molecule.UndoCount(), 0);
    EXPECT_FALSE(molecule.IsModified());
}

TEST_F(ClickMolecule, DeleteAtomHitRecordsOneUndoStepAndPromptsAgain)
{
    // Called in another state: used, nothing happens.
    molecule.SetAction(CMolecule::InquireAction, false);
    view.atom = Atom(1);
    EXPECT_TRUE(molecule.DeleteAtomClick(5, 5, 0, LeftClick, &view));
    EXPECT_EQ(atoms().Count(), 4);

    molecule.SetAction(CMolecule::DeleteAtomAction, false);
    {
        // While a long edit holds atom pointers: used, nothing happens.
        CMoleculeBusyGuard busy(&molecule);
        EXPECT_TRUE(molecule.HandleClick(5, 5, 0, LeftClick, &view, false));
        EXPECT_EQ(atoms().Count(), 4);
    }

    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, LeftClick, &view, false));
    // The carbon with its hydrogen; the nitrogen keeps an open valence.
    ASSERT_EQ(atoms().Count(), 3);
    // The remaining atoms close up: the nitrogen moves from index 2 to 0 and the oxygen from 3 to
    // 1. The atom of number 112 for the open valence is appended at index 2.
    EXPECT_EQ(atoms().AtomAt(0)->AtomicNumber(), 7);
    EXPECT_EQ(atoms().AtomAt(2)->AtomicNumber(), 112);
    // One step covers the whole click, which removes two atoms and adds one. The two clicks before
    // it that changed nothing recorded none.
    EXPECT_EQ(molecule.UndoCount(), 1);
    EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::DeleteAtomAction);
    // State 20 with its prompt waits for the next pick, so another atom can be deleted without
    // choosing the mode again.
    EXPECT_EQ(molecule.CurrentActionState(), 20);
    EXPECT_EQ(molecule.ActionPrompt(), QStringLiteral("Select Atom"));
}

// ---- The atom selection editor's click mode

class ClickSelection : public ClickMolecule
{
protected:
    void SetUp() override
    {
        // The order counts: the base fixture fills the molecule, the view then creates its editor,
        // and the editor is bound before its mouse mode is set, because it is the bound molecule
        // that the editor switches to click selection.
        ClickMolecule::SetUp();
        view.CreateAtomSelectionWidget();
        editor = view.AtomSelectionWidget();
        ASSERT_NE(editor, nullptr);
        editor->SetMolecule(&molecule);
        editor->SetMouseSelectionMode(1);
        ASSERT_EQ(molecule.CurrentActionMode(), CMolecule::ClickSelectionAction);
    }

    // Marks are kept per molecule, under its ID. HasMarks is asked first so that GetMarks is read
    // only on an atom that has some.
    bool Selected(int tag) { return Atom(tag)->HasMarks() && Atom(tag)->GetMarks().IsSelected(molecule.ID()); }
    CAtomSelectionEntry Entry(int tag) { return Atom(tag)->GetSelectionData().value(molecule.ID()); }
    // Tag 0 means a click on empty space, since the tags of the atoms begin at 1.
    bool Click(int tag, int kind, bool fragment)
    {
        view.atom = tag ? Atom(tag) : nullptr;
        return molecule.HandleClick(5, 5, 0, kind, &view, fragment);
    }

    // Borrowed from the view that created it; the fixture does not delete it.
    CAtomSelectionWidget* editor = nullptr;
};

TEST_F(ClickSelection, ALeftClickTogglesTheAtomAndARightClickIsNotUsed)
{
    EXPECT_FALSE(Click(1, RightClick, false));
    EXPECT_FALSE(Selected(1));

    EXPECT_TRUE(Click(1, LeftClick, false));
    EXPECT_TRUE(Selected(1));
    EXPECT_EQ(editor->CountSelectedAtoms(true), 1);
    // The first number says whether the atom is selected, the second whether growth starts from
    // it. A fresh pick sets both to 1.
    EXPECT_EQ(Entry(1), (CAtomSelectionEntry{ 1, 1 }));

    // A new pick: the earlier one stays selected but is no growth start.
    EXPECT_TRUE(Click(4, MiddleClick, false));
    EXPECT_EQ(Entry(1), (CAtomSelectionEntry{ 1, 0 }));
    EXPECT_EQ(Entry(4), (CAtomSelectionEntry{ 1, 1 }));

    // Clicking a selected atom deselects it (click deselection is allowed).
    EXPECT_TRUE(Click(4, LeftClick, false));
    EXPECT_FALSE(Selected(4));
    EXPECT_EQ(Entry(4), (CAtomSelectionEntry{ 0, 0 }));
    EXPECT_EQ(editor->CountSelectedAtoms(true), 1);

    // Nothing under the point: used, nothing changes.
    EXPECT_TRUE(Click(0, LeftClick, false));
    EXPECT_EQ(editor->CountSelectedAtoms(true), 1);
}

TEST_F(ClickSelection, WithTheFragmentFlagTheWholeFragmentIsToggled)
{
    // The click is on the hydrogen. Its bond leads to the carbon and from there to the nitrogen,
    // so tags 1 to 3 are selected; the oxygen has no bond to them and stays out.
    EXPECT_TRUE(Click(2, LeftClick, true));
    EXPECT_TRUE(Selected(1));
    EXPECT_TRUE(Selected(2));
    EXPECT_TRUE(Selected(3));
    EXPECT_FALSE(Selected(4));
}

TEST_F(ClickSelection, OutsideTheEditorsClickModeTheClickIsNotUsed)
{
    // A bound editor follows the molecule into click mode, so the editor
    // here is one bound to no molecule.
    editor->SetMouseSelectionMode(0);
    // The editor is unbound before the action is set, so it cannot follow the molecule into click
    // mode. The molecule is then in click selection while the editor is not, and the click must be
    // turned down.
    editor->SetMolecule(nullptr);
    molecule.SetAction(CMolecule::ClickSelectionAction, false);
    EXPECT_FALSE(Click(1, LeftClick, false));
    EXPECT_FALSE(Selected(1));
    // And without the editor.
    ClickPickingView bare;
    // This view never had CreateAtomSelectionWidget called on it, so the click finds no editor
    // although the molecule is still in click selection mode.
    bare.atom = Atom(1);
    EXPECT_FALSE(molecule.HandleClick(5, 5, 0, LeftClick, &bare, false));
}

} // namespace
