// The cell editor: its frame and fresh state, the controls of each lattice
// dimension, the first fit of a cell that becomes periodic and the
// alignment before a dimension change, typed and stored tolerances
// (numbers not above zero refused), the choice of a constraining group the
// atoms do not fit, undo and redo, the tip line, a bound molecule that
// goes away, and the cell-building commands held back while a clean-up runs.

#include "../../rbuilder/cleansupport.h"
#include "dialogs/cell/pbcdialog.h"
#include "dialogs/common/helpdialog.h"
#include "pbcdialogfixture.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "testsupport.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/groupbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace pbcdialogtest;

// The number of space group P -1 in the standard numbering: the identity and the inversion. The
// trivial group P 1 is number 1.
const int PMinus1 = 2;

// A new editor has no molecule but is fully usable, because it holds a three-dimensional cell of
// its own. This test fixes that starting state, which the editor also returns to when its molecule
// is destroyed.
TEST_F(PBCDialogTest, AFreshEditorEditsItsOwnSpaceCell)
{
    const Qt::WindowFlags flags = m_dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    for (Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(flags & hint);
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("PBC"));
    // The caption goes in front of the fixed title and brings its own separator.
    m_dialog.setCaption(QStringLiteral("water.gjf:1 - "));
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("water.gjf:1 - PBC"));

    EXPECT_EQ(m_dialog.Molecule(), nullptr);
    EXPECT_EQ(m_dialog.CurrentData()->LatticeDimension(), 3);
    // The entries of the dimension list run from none to three, so the index is the dimension
    // itself. Other tests rely on this when they pass a dimension to Choose.
    EXPECT_EQ(Dimensions()->currentIndex(), 3);
    QTabWidget* tabs = m_dialog.TabWidget();
    ASSERT_EQ(tabs->count(), 5);
    const QStringList names = {"Symmetry", "Cell", "View", "Contents", "Reduce"};
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->tabText(i), names[i]);
        EXPECT_TRUE(tabs->isTabEnabled(i)) << i;
    }
    EXPECT_FALSE(m_dialog.UndoButton()->isEnabled());
    EXPECT_FALSE(m_dialog.RedoButton()->isEnabled());
    EXPECT_TRUE(m_dialog.TipLabel()->text().isEmpty());
    // The tip line keeps its height while it is empty, so showing a tip need not push the other
    // controls about.
    EXPECT_GT(m_dialog.TipLabel()->minimumHeight(), 0);
    EXPECT_EQ(Tolerances()->count(), CPBCDialog::PresetToleranceCount);
    EXPECT_EQ(Tolerances()->currentText(), QStringLiteral("Default (0.01)"));

    // Undo and Redo without a molecule do nothing; Help asks for the page,
    // Ok only hides.
    m_dialog.UndoButton()->click();
    EXPECT_EQ(m_dialog.CurrentData()->LatticeDimension(), 3);
    m_dialog.HelpButton()->click();
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("dialogs/pbc"));
    m_dialog.OkayButton()->click();
    EXPECT_FALSE(m_dialog.isVisible());
}

// What the editor has to offer for one lattice dimension. The pages open in two steps: Cell, View
// and Contents from one dimension on, Reduce from two on.
struct DimensionCase
{
    int dimension;
    bool cellPages;   // Cell, View, Contents
    bool reducePage;
    // The word placed before "Group" in the labels. Dimension 0 has no group of its own and uses
    // "Space", the same as dimension 3.
    const char* word;
};

class PBCDialogDimension : public PBCDialogTest, public ::testing::WithParamInterface<DimensionCase>
{};

TEST_P(PBCDialogDimension, EnablesThePagesAndNamesTheSpaceOfTheDimension)
{
    const DimensionCase& c = GetParam();
    // For dimension 3 this chooses what the fresh editor already has, so that case checks the
    // starting state as well.
    Choose(Dimensions(), c.dimension);
    ASSERT_EQ(m_dialog.CurrentData()->LatticeDimension(), c.dimension);
    QTabWidget* tabs = m_dialog.TabWidget();
    EXPECT_TRUE(tabs->isTabEnabled(CPBCDialog::SymmetryPage));
    for (int page : {CPBCDialog::CellPage, CPBCDialog::ViewPage, CPBCDialog::ContentsPage})
        EXPECT_EQ(tabs->isTabEnabled(page), c.cellPages) << page;
    EXPECT_EQ(tabs->isTabEnabled(CPBCDialog::ReducePage), c.reducePage);

    const QString word = QString::fromLatin1(c.word);
    EXPECT_EQ(Check("always_track_box")->text(), QStringLiteral("Always Track %1 Group Symmetry").arg(word));
    EXPECT_EQ(Check("symmetry_enabled_box")->text(), QStringLiteral("Enable %1 Group Symmetry:").arg(word));
    // Without a lattice there is no group to enable, so the box follows the dimension even when no
    // molecule is bound.
    EXPECT_EQ(Check("symmetry_enabled_box")->isEnabled(), c.dimension > 0);
    EXPECT_EQ(Title("current_group_frame"), QStringLiteral("<nobr>Current %1 Group:").arg(word));
    EXPECT_EQ(Title("approximate_groups_frame"), QStringLiteral("<nobr>Approximate %1 Groups:").arg(word));
    // Unbound, nothing can track, and symmetry is off.
    EXPECT_FALSE(Check("always_track_box")->isEnabled());
    EXPECT_EQ(Child<QLabel>("current_group_label")->text(), QStringLiteral("N/A"));
    EXPECT_FALSE(Tolerances()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Dimensions, PBCDialogDimension,
                         ::testing::Values(DimensionCase{0, false, false, "Space"}, DimensionCase{1, true, false, "Line"},
                                           DimensionCase{2, true, true, "Plane"}, DimensionCase{3, true, true, "Space"}),
                         [](const ::testing::TestParamInfo<DimensionCase>& info) {
                             return "Dimension" + std::to_string(info.param.dimension);
                         });

TEST_F(PBCDialogTest, TheFirstPeriodicDimensionFitsCentresAndAlignsTheCellOnce)
{
    AddAtom(m_molecule, 6, {0, 0, 0});
    AddAtom(m_molecule, 6, {3, 0, 0});
    m_dialog.SetMolecule(&m_molecule);
    // Binding switches the editor from its own three-dimensional cell to the molecule's, which is
    // not periodic yet.
    EXPECT_EQ(Dimensions()->currentIndex(), 0);
    EXPECT_FALSE(m_dialog.TabWidget()->isTabEnabled(CPBCDialog::CellPage));

    const int steps = m_molecule.UndoCount();
    Choose(Dimensions(), 3);
    ASSERT_EQ(Cell()->LatticeDimension(), 3);
    // 3 Angstrom of extent along a and none across, with half an Angstrom
    // on each side; the centred cell then moved to the origin.
    ExpectNear(Lengths(*Cell()), {4, 1, 1});
    // The centred cell has its origin vertex half an Angstrom before the first atom on each axis.
    // Moving that vertex to zero carries the atoms along, so (0, 0, 0) becomes (0.5, 0.5, 0.5).
    ExpectNear(Position(m_molecule, 0), {0.5, 0.5, 0.5});
    ExpectNear(Position(m_molecule, 1), {3.5, 0.5, 0.5});
    // Fitting, centring, aligning and the dimension change together make one undo step, so one
    // Undo takes them all back.
    EXPECT_EQ(m_molecule.UndoCount(), steps + 1);

    // Later changes from None keep the cell as it is.
    Choose(Dimensions(), 0);
    // Gives a second fit something to change: the atoms now reach from 0.5 to 10 along a, which
    // would make the length 9.5 + 1 = 10.5 instead of 4.
    AddAtom(m_molecule, 6, {10, 0.5, 0.5});
    Choose(Dimensions(), 3);
    ExpectNear(Lengths(*Cell()), {4, 1, 1});
    ExpectNear(Position(m_molecule, 0), {0.5, 0.5, 0.5});
    // One step for each of the three dimension changes: to 3, to None and to 3 again. Adding the
    // atom directly records none.
    EXPECT_EQ(m_molecule.UndoCount(), steps + 3);
}

TEST_F(PBCDialogTest, AMoleculeBoundPeriodicIsNeverFitted)
{
    AddAtom(m_molecule, 6, {0, 0, 0});
    AddAtom(m_molecule, 6, {2, 0, 0});
    // The cell is periodic before the editor sees it, and that is what rules out a fit later, even
    // after a passage through None.
    Cell()->SetLatticeDimension(1, false);
    m_dialog.SetMolecule(&m_molecule);
    EXPECT_EQ(Dimensions()->currentIndex(), 1);
    Choose(Dimensions(), 0);
    Choose(Dimensions(), 3);
    // These are the lengths the cell had without a fit. Fitting atoms 2 Angstrom apart would have
    // given 3, 1 and 1, and would have moved the second atom to (2.5, 0.5, 0.5).
    ExpectNear(Lengths(*Cell()), {4, 4, 4});
    ExpectNear(Position(m_molecule, 1), {2, 0, 0});
}

TEST_F(PBCDialogTest, ADimensionChangeOfAPeriodicCellAlignsItFirstAndRecordsOneStep)
{
    AddAtom(m_molecule, 6, {1, 2, 3});
    Cell()->SetLatticeDimension(3, false);
    // Puts the cell's origin on the atom at (1, 2, 3), away from zero, so that the alignment has
    // something to do.
    Cell()->TranslateCell(1, 2, 3, true, false);
    m_dialog.SetMolecule(&m_molecule);

    const int steps = m_molecule.UndoCount();
    Choose(Dimensions(), 2);
    EXPECT_EQ(Cell()->LatticeDimension(), 2);
    ExpectNear({Cell()->CellOrigin(false)[0], Cell()->CellOrigin(false)[1], Cell()->CellOrigin(false)[2]}, {0, 0, 0});
    // The atoms move with the cell: taking the origin from (1, 2, 3) to zero takes the atom there
    // too, and its place within the cell stays the same.
    ExpectNear(Position(m_molecule, 0), {0, 0, 0});
    EXPECT_EQ(m_molecule.UndoCount(), steps + 1);
    EXPECT_TRUE(m_dialog.TabWidget()->isTabEnabled(CPBCDialog::ReducePage));

    // The dimension it has already is no change.
    Choose(Dimensions(), 2);
    EXPECT_EQ(m_molecule.UndoCount(), steps + 1);
}

// A lone atom has no extent to fit, so the cell length comes from its element: carbon with a
// bonding radius of 0.77 gets 1.54, and hydrogen with 0.3 gets 0.6.
struct SingleAtomCase
{
    const char* name;
    int element;
    double length;
};

class PBCDialogSingleAtom : public PBCDialogTest, public ::testing::WithParamInterface<SingleAtomCase>
{};

TEST_P(PBCDialogSingleAtom, ALoneAtomGetsACellOfTwiceItsBondingRadiusWithTheOriginOnIt)
{
    const SingleAtomCase& c = GetParam();
    AddAtom(m_molecule, c.element, {1, 1, 1});
    m_dialog.SetMolecule(&m_molecule);
    // With two dimensions the lengths along a and b are the ones in use, and both have to be the
    // doubled radius.
    Choose(Dimensions(), 2);
    EXPECT_DOUBLE_EQ(Cell()->CellLength(0), c.length);
    EXPECT_DOUBLE_EQ(Cell()->CellLength(1), c.length);
    // The origin vertex sat on the atom before the cell was aligned to the
    // origin.
    ExpectNear(Position(m_molecule, 0), {0, 0, 0});
}

// An element without a bonding radius would give a cell of no length; it
// gets the cushions that several atoms get across their extent.
INSTANTIATE_TEST_SUITE_P(Elements, PBCDialogSingleAtom,
                         ::testing::Values(SingleAtomCase{"Carbon", 6, 1.54}, SingleAtomCase{"Hydrogen", 1, 0.6},
                                           SingleAtomCase{"NoRadius", 0, 1.0}),
                         [](const ::testing::TestParamInfo<SingleAtomCase>& info) {
                             return std::string(info.param.name);
                         });

// One typed text and the state it has to lead to. Accepted texts change the tolerance, start a
// group search and record an undo step; refused ones leave all three alone.
struct ToleranceCase
{
    const char* name;
    const char* typed;
    double tolerance;   // what the model holds afterwards
    const char* shown;
    int count;          // entries of the box afterwards
    // Whether a group search has to run. It also decides the undo count, since an accepted
    // tolerance records one step and a refused text none.
    bool searched;
};

class PBCDialogTolerance : public PBCDialogTest, public ::testing::WithParamInterface<ToleranceCase>
{};

TEST_P(PBCDialogTolerance, ATypedToleranceIsReadAsNumberOrFraction)
{
    const ToleranceCase& c = GetParam();
    // The two atoms mirror each other through the origin, so the cell has an inversion centre for
    // the search to find.
    AddAtom(m_molecule, 6, {0.4, 0.8, 1.2});
    AddAtom(m_molecule, 6, {-0.4, -0.8, -1.2});
    Cell()->SetLatticeDimension(3, false);
    Cell()->SetSymmetryEnabled(true);
    m_dialog.SetMolecule(&m_molecule);
    ASSERT_TRUE(Tolerances()->isEnabled());
    // Created after the binding, so signals sent while the editor was being filled do not count as
    // a search.
    QSignalSpy search(Cell(), &CPBCData::activePossibleSpaceGroupChanged);
    const int steps = m_molecule.UndoCount();

    TypeTolerance(QString::fromLatin1(c.typed));
    EXPECT_DOUBLE_EQ(Cell()->SymmTolerance(), c.tolerance);
    // The box keeps the text as typed: "1/40" stays "1/40" although the model holds 0.025. After a
    // refusal the entry of the tolerance in force is shown again.
    EXPECT_EQ(Tolerances()->currentText(), QString::fromLatin1(c.shown));
    EXPECT_EQ(Tolerances()->count(), c.count);
    EXPECT_EQ(search.count() > 0, c.searched);
    EXPECT_EQ(m_molecule.UndoCount(), steps + (c.searched ? 1 : 0));
}

// Seven entries are the presets alone and eight include one added for the typed text. The full
// text of a preset selects it and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Typed, PBCDialogTolerance,
    ::testing::Values(ToleranceCase{"Decimal", "0.025", 0.025, "0.025", 8, true},
                      ToleranceCase{"Fraction", "1/40", 0.025, "1/40", 8, true},
                      ToleranceCase{"PresetText", "Tight (0.001)", 0.001, "Tight (0.001)", 7, true},
                      ToleranceCase{"Zero", "0", 0.01, "Default (0.01)", 7, false},
                      ToleranceCase{"Negative", "-1", 0.01, "Default (0.01)", 7, false},
                      ToleranceCase{"NoNumber", "tight", 0.01, "Default (0.01)", 7, false}),
    [](const ::testing::TestParamInfo<ToleranceCase>& info) { return std::string(info.param.name); });

TEST_F(PBCDialogTest, AStoredToleranceShowsItsPresetOrAnEntryOfItsOwn)
{
    // With symmetry off the tolerance list is disabled, so it is switched on before the stored
    // value is to be shown.
    m_dialog.CurrentData()->SetSymmetryEnabled(true);
    m_dialog.CurrentData()->SetSymmTolerance(0.05);
    // The data is changed behind the editor's back here, so the controls are refreshed by hand.
    m_dialog.UpdateControls();
    EXPECT_EQ(Tolerances()->currentText(), QStringLiteral("Loose (0.05)"));
    m_dialog.CurrentData()->SetSymmTolerance(0.025);
    m_dialog.UpdateControls();
    EXPECT_EQ(Tolerances()->currentText(), QStringLiteral("0.025"));
    EXPECT_EQ(Tolerances()->count(), CPBCDialog::PresetToleranceCount + 1);
    // Shown again, the entry is found rather than added twice, also where
    // its text rounds the tolerance (typed as 1/3 in another view's editor).
    m_dialog.UpdateControls();
    EXPECT_EQ(Tolerances()->count(), CPBCDialog::PresetToleranceCount + 1);
    // The entry's text holds eight digits, so reading "0.33333333" back gives a value about 3e-9
    // below 1/3. An exact comparison would miss the entry and add another at each refresh.
    m_dialog.CurrentData()->SetSymmTolerance(1.0 / 3);
    m_dialog.UpdateControls();
    m_dialog.UpdateControls();
    EXPECT_EQ(Tolerances()->currentText(), QStringLiteral("0.33333333"));
    // The two extra entries are 0.025 and 0.33333333; the earlier one stays when the tolerance
    // moves on.
    EXPECT_EQ(Tolerances()->count(), CPBCDialog::PresetToleranceCount + 2);
}

// Atoms for a cell and whether they allow P -1 as a constraint. A refusal has to be explained in a
// message and must leave both the cell and the history as they were.
struct GroupChoiceCase
{
    const char* name;
    std::vector<Vec> atoms;
    bool accepted;
};

class PBCDialogGroupChoice : public PBCDialogTest, public ::testing::WithParamInterface<GroupChoiceCase>
{};

TEST_P(PBCDialogGroupChoice, AConstrainingGroupMustFitTheAtoms)
{
    const GroupChoiceCase& c = GetParam();
    for (const Vec& p : c.atoms)
        AddAtom(m_molecule, 6, p);
    Cell()->SetLatticeDimension(3, false);
    Cell()->SetSymmetryEnabled(true);
    // P -1 and the groups it allows, the trivial one chosen.
    ASSERT_TRUE(Cell()->SetActiveSpaceGroup(PMinus1, false, nullptr));
    ASSERT_TRUE(Cell()->SetActivePossibleSpaceGroupByNumber(1, false, -1));
    m_dialog.SetMolecule(&m_molecule);
    const QList<int> possible = Cell()->PossibleGroups(3);
    ASSERT_EQ(ConstrainTo()->count(), possible.size());
    // Positions in the list are looked up by group number, so the test does not depend on the
    // order in which the possible groups come.
    const int trivial = Cell()->ActivePossibleIndex();
    ASSERT_EQ(possible.value(trivial), 1);
    const int wanted = possible.indexOf(PMinus1);
    ASSERT_GE(wanted, 0);
    // Read before the choice is made, because the message quotes the entry's text and a refusal
    // moves the list back to another entry.
    const QString label = ConstrainTo()->itemText(wanted);
    const int steps = m_molecule.UndoCount();

    Choose(ConstrainTo(), wanted);
    if (c.accepted) {
        // An accepted group raises no message and records a single undo step.
        EXPECT_TRUE(m_answers.Asked().empty());
        EXPECT_EQ(Cell()->ActivePossibleSpaceGroup(-1), PMinus1);
        EXPECT_EQ(m_molecule.UndoCount(), steps + 1);
    } else {
        ASSERT_EQ(m_answers.Asked().size(), 1u);
        EXPECT_EQ(m_answers.Asked()[0].caption, QStringLiteral("Space Group Selection"));
        EXPECT_EQ(m_answers.Asked()[0].text,
                  QStringLiteral("Requested space group, \"%1\", is inconsistent with current structure").arg(label));
        EXPECT_EQ(Cell()->ActivePossibleIndex(), trivial);
        EXPECT_EQ(m_molecule.UndoCount(), steps);
    }
    // Holds in both cases. After a refusal the list would otherwise still show the entry the user
    // picked while the cell keeps the trivial group.
    EXPECT_EQ(ConstrainTo()->currentIndex(), Cell()->ActivePossibleIndex());
}

// Inversion through the origin takes (0.4, 0.8, 1.2) to (-0.4, -0.8, -1.2). In the pair an atom
// stands there, so P -1 fits; the lone atom has no such partner, so it is refused.
INSTANTIATE_TEST_SUITE_P(
    Atoms, PBCDialogGroupChoice,
    ::testing::Values(GroupChoiceCase{"CentredPair", {{0.4, 0.8, 1.2}, {-0.4, -0.8, -1.2}}, true},
                      GroupChoiceCase{"LoneAtomOffCentre", {{0.4, 0.8, 1.2}}, false}),
    [](const ::testing::TestParamInfo<GroupChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(PBCDialogTest, UndoAndRedoStepThroughTheMoleculesHistory)
{
    AddAtom(m_molecule, 6, {0, 0, 0});
    // Records the starting state as the one to return to. A single saved state leaves nothing to
    // undo, so the button stays disabled until the dimension changes.
    m_molecule.SaveUndo(CMolecule::UndoCopyFlags);
    m_dialog.SetMolecule(&m_molecule);
    EXPECT_FALSE(m_dialog.UndoButton()->isEnabled());
    Choose(Dimensions(), 2);
    EXPECT_TRUE(m_dialog.UndoButton()->isEnabled());
    EXPECT_FALSE(m_dialog.RedoButton()->isEnabled());

    // Undo changes the molecule from outside the dimension list, so the list and both buttons have
    // to follow the restored cell. Back at the first state, only Redo is left.
    m_dialog.UndoButton()->click();
    EXPECT_EQ(Cell()->LatticeDimension(), 0);
    EXPECT_EQ(Dimensions()->currentIndex(), 0);
    EXPECT_FALSE(m_dialog.UndoButton()->isEnabled());
    EXPECT_TRUE(m_dialog.RedoButton()->isEnabled());
    m_dialog.RedoButton()->click();
    EXPECT_EQ(Dimensions()->currentIndex(), 2);
}

TEST_F(PBCDialogTest, TheTipOfTheControlUnderTheMouseShowsInTheTipLine)
{
    // Two buttons and an editable list, so that the tips are not tied to one kind of control.
    QWidget* controls[] = {m_dialog.UndoButton(), m_dialog.WhatsThisButton(), Tolerances()};
    const QString tips[] = {QStringLiteral("Undo the last \"undoable\" change to the system."),
                            QStringLiteral("Click on this button and then any one PBC dialog tool to find out more "
                                           "about that tool."),
                            QStringLiteral("Set the tolerance for approximately belonging to a space group.  List "
                                           "box is editable (e.g., you can type in 0.025).")};
    for (size_t i = 0; i < 3; ++i) {
        // The events are sent straight to the control, so the result does not depend on where the
        // real mouse pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(controls[i], &enter);
        EXPECT_EQ(m_dialog.TipLabel()->text(), tips[i]);
        // With no tooltip of its own the control opens no popup beside the tip line, and the
        // longer help remains available as What's This text.
        EXPECT_TRUE(controls[i]->toolTip().isEmpty());
        EXPECT_FALSE(controls[i]->whatsThis().isEmpty());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(controls[i], &leave);
        // Leaving the control has to clear the line, or the old tip would remain when the mouse is
        // over nothing.
        EXPECT_TRUE(m_dialog.TipLabel()->text().isEmpty());
    }
    // The What's This button enters the toolkit's What's This mode.
    ASSERT_NE(m_dialog.WhatsThisButton()->defaultAction(), nullptr);
}

TEST_F(PBCDialogTest, ADestroyedMoleculeLeavesTheEditorOnItsOwnCell)
{
    auto molecule = std::make_unique<CMolecule>();
    AddAtom(*molecule, 6, {0, 0, 0});
    // Gives the dimension change below a state to go back to, so Undo is enabled and its switching
    // off after the deletion can be seen.
    molecule->SaveUndo(CMolecule::UndoCopyFlags);
    m_dialog.SetMolecule(molecule.get());
    Choose(Dimensions(), 1);
    ASSERT_TRUE(m_dialog.UndoButton()->isEnabled());

    molecule.reset();
    EXPECT_EQ(m_dialog.Molecule(), nullptr);
    // This is the editor's own cell. The molecule's cell had dimension 1, so a value left over
    // from it would show.
    EXPECT_EQ(m_dialog.CurrentData()->LatticeDimension(), 3);
    EXPECT_EQ(Dimensions()->currentIndex(), 3);
    EXPECT_FALSE(m_dialog.UndoButton()->isEnabled());
    EXPECT_FALSE(m_dialog.RedoButton()->isEnabled());
    // The Reduce page was disabled for the molecule's one-dimensional cell, so the pages have been
    // set anew as well.
    EXPECT_TRUE(m_dialog.TabWidget()->isTabEnabled(CPBCDialog::ReducePage));

    // Still usable: the own cell takes the edits.
    Choose(Dimensions(), 2);
    EXPECT_EQ(m_dialog.CurrentData()->LatticeDimension(), 2);
}

// A command that builds a new cell and adds atoms, started through its own button or menu entry so
// that the refusal is tested where the user meets it.
struct LongEditCase
{
    const char* name;
    std::function<void(const CPBCDialog&)> command;
};

class PBCDialogDuringACleanUp : public PBCDialogTest, public ::testing::WithParamInterface<LongEditCase>
{
};

// A clean-up lets clicks through while it holds the atoms, and writes its
// positions back into them as it goes: a supercell or slab built meanwhile
// would end with its atoms moved back out of place (or removed under the
// run).
TEST_P(PBCDialogDuringACleanUp, CellBuildingCommandsAreRefusedUntilItEnds)
{
    testsupport::ScopedFreedMemoryFill freedMemory;
    testclean::Ethane(*m_molecule.GetAtomList(), -50.0);
    const double shift[3] = {1, 1, 1};
    m_molecule.GetAtomList()->Translate(shift);
    Cell()->SetLatticeDimension(3, false);
    // Gives the cell three equal lengths of 3 Angstrom, known values that the later comparison can
    // hold the cell to.
    for (int x = 0; x < 3; ++x)
        Cell()->SetCellLength(x, 3, false, false);
    m_molecule.UpdateBonds(true, true, true, false, false);
    m_molecule.SaveUndo(CMolecule::UndoCopyFlags);
    m_dialog.SetMolecule(&m_molecule);
    // Settings for the commands under test. Replicating along a makes Combine yield more atoms,
    // which the last check needs; the values are entered before the clean-up starts, so during it
    // nothing but the command itself is new.
    Child<QSpinBox>("Miller Index l")->setValue(1);
    Child<QSpinBox>("Cell Replication a")->setValue(2);
    const int atoms = m_molecule.GetAtomList()->Count();
    const Vec lengths = Lengths(*Cell());

    bool ranDuringTheCleanUp = false;
    // A timer of zero fires as soon as events are processed. Nothing processes them between here
    // and CleanStructure, so the command runs from inside the clean-up, like a click made
    // meanwhile.
    QTimer::singleShot(0, &m_molecule, [&] {
        ranDuringTheCleanUp = m_molecule.IsBusy();
        GetParam().command(m_dialog);
    });
    // Returns when the clean-up has ended, so the lambda's references to local variables are still
    // valid while it runs.
    m_molecule.CleanStructure();

    // Without this the test could pass for the wrong reason: had the timer not fired during the
    // clean-up, the cell would be unchanged because no command had been given.
    ASSERT_TRUE(ranDuringTheCleanUp);
    EXPECT_EQ(m_molecule.GetAtomList()->Count(), atoms);
    EXPECT_EQ(Cell()->LatticeDimension(), 3);
    // The atom count and dimension alone would miss a command that changed the cell and then
    // stopped, so the lengths are compared too.
    ExpectNear(Lengths(*Cell()), lengths);

    // Once the clean-up has ended the same command goes through.
    GetParam().command(m_dialog);
    // Shows that the command does add atoms with these settings, so the unchanged count above was
    // a refusal and not a command with nothing to do.
    EXPECT_GT(m_molecule.GetAtomList()->Count(), atoms);
}

// The two commands reach the cell from different pages, one by a push button and one by a menu,
// and each has to check for a running clean-up.
INSTANTIATE_TEST_SUITE_P(
    Commands, PBCDialogDuringACleanUp,
    ::testing::Values(LongEditCase{"Combine",
                                   [](const CPBCDialog& dialog) {
                                       dialog.findChild<QPushButton*>(QStringLiteral("Combine"))->click();
                                   }},
                      LongEditCase{"ReduceFromNeighbourCells",
                                   [](const CPBCDialog& dialog) {
                                       // Triggers the action without opening the menu, which would
                                       // wait for the user. The entry is taken by position, so a
                                       // new first entry in this menu would change what is tested.
                                       dialog.findChild<QMenu*>(QStringLiteral("Reduce Menu"))->actions()[0]->trigger();
                                   }}),
    [](const ::testing::TestParamInfo<LongEditCase>& info) { return std::string(info.param.name); });

} // namespace
