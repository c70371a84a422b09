// The cell editor's vertex placement frame: the molecule's placement mode
// for each vertex and location, the mode given back when the user leaves
// the Cell tab, the toggle following the molecule, and placement at typed
// fractional coordinates (a refused left-handed cell, also with the
// molecule closed while the refusal waits, whole-cell moves, unreadable
// texts).

#include "pbcdialogfixture.h"

#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

using namespace pbcdialogtest;

// Fixture for the placement frame. It starts with one carbon inside the 4 Angstrom cell, whose
// position shows whether a placement moved the contents.
class PBCPlacementTest : public PBCDialogTest
{
protected:
    void SetUp() override
    {
        PBCDialogTest::SetUp();
        AddAtom(m_molecule, 6, {1, 1, 1});
    }
    void BindPeriodic(int n)
    {
        Cell()->SetLatticeDimension(n, false);
        m_dialog.SetMolecule(&m_molecule);
        // Leaving this page ends placement, so the tests start on it.
        m_dialog.TabWidget()->setCurrentIndex(CPBCDialog::CellPage);
    }
    QPushButton* Place() const { return Child<QPushButton>("place_tv_button"); }
    QPushButton* Apply() const { return Child<QPushButton>("place_tv_apply_button"); }
    TComboBox* Vertex() const { return Box("TV Component"); }
    TComboBox* Location() const { return Box("place_tv_location_box"); }
    TComboBox* Coordinate(int i) const { return Box(CoordinateNames[i]); }
    QStringList Coordinates() const
    {
        return {Coordinate(0)->currentText(), Coordinate(1)->currentText(), Coordinate(2)->currentText()};
    }
    // Placement on, by coordinates, with the texts typed in the boxes.
    void UseCoordinates(const QStringList& texts = {})
    {
        // Place is a toggle: a second click would switch placement off, and some tests call this
        // more than once.
        if (!Place()->isChecked())
            Place()->click();
        Choose(Box("place_tv_method_box"), 1);
        // Boxes beyond the given texts keep what they show, so an empty list applies the presets
        // and two texts leave c alone.
        for (int i = 0; i < texts.size(); ++i)
            Coordinate(i)->setEditText(texts[i]);
    }
    static Vec VertexPosition(const CPBCData& cell, int type)
    {
        const double* p = cell.VertexOfType(type)->Pos();
        return {p[0], p[1], p[2]};
    }

    static constexpr const char* CoordinateNames[3]
        = {"place_tv_coordinate_box_a", "place_tv_coordinate_box_b", "place_tv_coordinate_box_c"};
};

struct PlaceModeCase
{
    const char* name;
    int dimension;
    // The item's meaning depends on the dimension: item 3 is c in space but ab in the plane.
    int vertex;     // item of the vertex box
    int location;   // item of the location box
    int mode;
};

class PBCPlacementMode : public PBCPlacementTest, public ::testing::WithParamInterface<PlaceModeCase>
{};

TEST_P(PBCPlacementMode, PlaceSetsTheMoleculesModeForVertexAndLocation)
{
    const PlaceModeCase& c = GetParam();
    BindPeriodic(c.dimension);
    // Both boxes are set before placement is on, so the click on Place has to read them to find
    // the mode.
    Vertex()->setCurrentIndex(c.vertex);
    Location()->setCurrentIndex(c.location);
    Place()->click();
    EXPECT_EQ(m_molecule.CurrentActionMode(), c.mode);
    EXPECT_TRUE(Place()->isChecked());
    EXPECT_TRUE(Vertex()->isEnabled());
}

// For b, going from on an atom to between atoms raises the mode from 19 to 27. The plane case
// guards against working out the mode from the item alone: item 2 gives 19 in space, so counting
// on would give 20 for item 3, but ab needs 21.
INSTANTIATE_TEST_SUITE_P(Modes, PBCPlacementMode,
                         ::testing::Values(PlaceModeCase{"SpaceBOnAtom", 3, 2, 0, 19},
                                           PlaceModeCase{"SpaceBBetweenAtoms", 3, 2, 1, 27},
                                           PlaceModeCase{"SpaceAbcAtAnyPoint", 3, 7, 2, 40},
                                           PlaceModeCase{"PlaneAbOnAtom", 2, 3, 0, 21}),
                         [](const ::testing::TestParamInfo<PlaceModeCase>& info) { return std::string(info.param.name); });

TEST_F(PBCPlacementTest, ChangingTheLocationChangesTheModeAtOnce)
{
    BindPeriodic(3);
    Vertex()->setCurrentIndex(2);
    Place()->click();
    // Placement is already on, so the mode must go from 19 to 27 without another click on Place.
    Choose(Location(), 1);
    EXPECT_EQ(m_molecule.CurrentActionMode(), 27);
}

TEST_F(PBCPlacementTest, LeavingTheCellTabEndsPlacementButNoOtherMode)
{
    BindPeriodic(3);
    Place()->click();
    // Without this check the test could pass with placement never having started.
    ASSERT_TRUE(CPBCDialog::IsPlacementMode(m_molecule.CurrentActionMode()));
    m_dialog.TabWidget()->setCurrentIndex(CPBCDialog::ViewPage);
    EXPECT_FALSE(Place()->isChecked());
    EXPECT_EQ(m_molecule.CurrentActionMode(), CMolecule::DefaultActionMode);
    EXPECT_FALSE(Vertex()->isEnabled());

    m_dialog.TabWidget()->setCurrentIndex(CPBCDialog::CellPage);
    // A mode that is not a placement mode belongs to the user's other work, so leaving the tab
    // must not reset it to the default.
    m_molecule.SetAction(CMolecule::BuildAction, false);
    m_dialog.TabWidget()->setCurrentIndex(CPBCDialog::ViewPage);
    EXPECT_EQ(m_molecule.CurrentActionMode(), int(CMolecule::BuildAction));
}

TEST_F(PBCPlacementTest, TheToggleFollowsTheMoleculesMode)
{
    BindPeriodic(3);
    m_molecule.SetAction(CPBCDialog::PlaceOnAtomMode, false);
    EXPECT_TRUE(Place()->isChecked());
    // The toggle goes off because the molecule changed its mode. It must not answer by setting the
    // default mode, which would throw away the build mode just chosen.
    m_molecule.SetAction(CMolecule::BuildAction, false);
    EXPECT_FALSE(Place()->isChecked());
    EXPECT_EQ(m_molecule.CurrentActionMode(), int(CMolecule::BuildAction));
}

TEST_F(PBCPlacementTest, ChoosingAnAxisVertexPresetsItsCoordinates)
{
    BindPeriodic(3);
    // The preset is the vertex's own place in fractional coordinates, so applying it unedited
    // leaves the cell as it is.
    Choose(Vertex(), 1);
    EXPECT_EQ(Coordinates(), QStringList({"1", "0", "0"}));
    Choose(Vertex(), 3);
    EXPECT_EQ(Coordinates(), QStringList({"0", "0", "1"}));
    // A combined vertex keeps what the boxes show.
    Choose(Vertex(), 4);
    EXPECT_EQ(Coordinates(), QStringList({"0", "0", "1"}));
}

TEST_F(PBCPlacementTest, VertexAAtItsOwnCoordinatesLeavesTheCell)
{
    BindPeriodic(3);
    Choose(Vertex(), 1);
    UseCoordinates();
    EXPECT_EQ(Child<QStackedWidget>("place_tv_stack")->currentIndex(), 1);
    const int steps = m_molecule.UndoCount();
    Apply()->click();
    // A fraction of 1 along an edge of 4 gives x = 4, where a already was. The placement still
    // counts as one undo step and asks nothing.
    ExpectNear(VertexPosition(*Cell(), CPBCVert::A), {4, 0, 0});
    ExpectNear(Lengths(*Cell()), {4, 4, 4});
    EXPECT_TRUE(m_answers.Asked().empty());
    EXPECT_EQ(m_molecule.UndoCount(), steps + 1);
}

TEST_F(PBCPlacementTest, ALeftHandedPlacementIsReportedAndUndone)
{
    BindPeriodic(3);
    Choose(Vertex(), 1);
    // A fraction of -1 puts a at (-4, 0, 0). The triple product of a, b and c then turns from 64
    // to -64, which makes the system left-handed.
    UseCoordinates({"-1", "0", "0"});
    const int steps = m_molecule.UndoCount();
    Apply()->click();
    ASSERT_EQ(m_answers.Asked().size(), 1u);
    EXPECT_EQ(m_answers.Asked()[0].caption, QStringLiteral("Changing Cell Vertex"));
    EXPECT_EQ(m_answers.Asked()[0].text, QStringLiteral("The lattice vectors do not correspond to a right-handed "
                                                        "system!  Cancelling last change."));
    ExpectNear(VertexPosition(*Cell(), CPBCVert::A), {4, 0, 0});
    ExpectNear(Lengths(*Cell()), {4, 4, 4});
    // The cancelled change must leave no undo step behind, and the boxes return to the coordinates
    // of the restored vertex.
    EXPECT_EQ(m_molecule.UndoCount(), steps);
    EXPECT_EQ(Coordinates(), QStringList({"1", "0", "0"}));
}

TEST_F(PBCPlacementTest, ClosingTheMoleculeWhileARefusedPlacementIsReportedLeavesTheEditorOnItsOwnCell)
{
    // Allocated on the heap because it is deleted in the middle of the test, while the message box
    // is open inside the click on Apply.
    auto* molecule = new CMolecule;
    AddAtom(*molecule, 6, {1, 1, 1});
    molecule->GetPBCData()->SetLatticeDimension(3, false);
    m_dialog.SetMolecule(molecule);
    m_dialog.TabWidget()->setCurrentIndex(CPBCDialog::CellPage);
    Choose(Vertex(), 1);
    UseCoordinates({"-1", "0", "0"});
    // A QPointer becomes null when its object is destroyed, which proves below that the deletion
    // really took place.
    const QPointer<CMolecule> watched(molecule);
    // The molecule closes while the refusal waits for its answer.
    m_answers.SetInspector([molecule](QDialog&) { delete molecule; });
    const testsupport::ScopedFreedMemoryFill fill;
    Apply()->click();
    ASSERT_EQ(m_answers.Asked().size(), 1u);
    EXPECT_TRUE(watched.isNull());
    // After the message returns the dialog must have let go of the molecule and work on its own
    // cell, which has to be readable and three-dimensional.
    EXPECT_EQ(m_dialog.Molecule(), nullptr);
    EXPECT_EQ(m_dialog.CurrentData()->LatticeDimension(), 3);
}

TEST_F(PBCPlacementTest, UnboundTheEditorPlacesOnItsOwnCell)
{
    // No molecule is bound in this test, so this is the editor's own cell.
    CPBCData* own = m_dialog.CurrentData();
    m_dialog.TabWidget()->setCurrentIndex(CPBCDialog::CellPage);
    Choose(Vertex(), 1);
    UseCoordinates({"2", "0", "0"});
    Apply()->click();
    // Twice the edge of 4 gives 8. The later refusal must go back to this 8 and not to the edge
    // the cell started with.
    EXPECT_DOUBLE_EQ(own->CellLength(0), 8);
    UseCoordinates({"-1", "0", "0"});
    Apply()->click();
    ASSERT_EQ(m_answers.Asked().size(), 1u);
    EXPECT_EQ(m_answers.Asked()[0].caption, QStringLiteral("Changing Cell Vertex"));
    ExpectNear(VertexPosition(*own, CPBCVert::A), {8, 0, 0});
}

TEST_F(PBCPlacementTest, TheWholeCellMovesSoThatTheVertexLandsOnTheCoordinates)
{
    BindPeriodic(3);
    // Item 1 moves the whole cell instead of the one vertex, so the edges must stay at 4.
    Choose(Box("place_tv_moving_box"), 1);
    ASSERT_TRUE(Cell()->MoveWholeCell());
    UseCoordinates({"1/2", "1/2", "0.5"});
    const int steps = m_molecule.UndoCount();
    Apply()->click();
    // The vertex is left at the origin corner. Half of 4 along each axis takes it to (2, 2, 2),
    // and the opposite corner shifts by the same amount from (4, 4, 4) to (6, 6, 6). Fractions and
    // decimals may be mixed.
    ExpectNear(VertexPosition(*Cell(), CPBCVert::O), {2, 2, 2});
    ExpectNear(VertexPosition(*Cell(), CPBCVert::ABC), {6, 6, 6});
    ExpectNear(Lengths(*Cell()), {4, 4, 4});
    EXPECT_EQ(m_molecule.UndoCount(), steps + 1);
}

TEST_F(PBCPlacementTest, AnUnreadableCoordinateStaysWhileTypedAndPlacesNothing)
{
    // Focus events reach a widget only in an active window, and this test depends on the box
    // losing the focus.
    m_dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    BindPeriodic(3);
    Choose(Vertex(), 1);
    UseCoordinates();
    // The box's own entry "2" would stretch a to twice its length.
    Choose(Coordinate(0), Coordinate(0)->findText(QStringLiteral("2")));
    QLineEdit* field = Coordinate(0)->lineEdit();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("x"));
    // Unlike the scale boxes, a coordinate box leaves an unreadable text in place until the focus
    // goes or Return is pressed.
    EXPECT_EQ(field->text(), QStringLiteral("x"));
    const int steps = m_molecule.UndoCount();
    // The click takes the focus from the box before Apply runs.
    QTest::mouseClick(Apply(), Qt::LeftButton);
    // Neither the "x" nor the "2" picked before it may be applied: the latter would make a 8 long.
    ExpectNear(Lengths(*Cell()), {4, 4, 4});
    EXPECT_EQ(m_molecule.UndoCount(), steps);
    // The box falls back to the vertex's present coordinate, 1, and not to the last pick.
    EXPECT_EQ(Coordinates(), QStringList({"1", "0", "0"}));

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("x"));
    // Return is the second way to end the entry and must restore the same text, without adding "x"
    // to the list.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("1"));
    EXPECT_EQ(Coordinate(0)->count(), 42);
}

// Texts that name no real coordinate: numbers beyond every real coordinate,
// which would send the cell, and with fractional cell changes its atoms, to
// infinity, and a number with more text after it ("2,5" is no 2).
class PBCPlacementOutOfRange : public PBCPlacementTest, public ::testing::WithParamInterface<const char*>
{};

TEST_P(PBCPlacementOutOfRange, ACoordinateWithoutAFinitePointMovesNothing)
{
    BindPeriodic(3);
    // Fractional changes carry the atoms along with the cell, so a bad coordinate would show in
    // the atom's position too.
    Cell()->SetCellChangeMode(1);
    Choose(Box("place_tv_moving_box"), 1);
    // The other two coordinates are valid, so only the text under test can stop the move.
    UseCoordinates({QString::fromLatin1(GetParam()), "0", "0"});
    const int steps = m_molecule.UndoCount();
    Apply()->click();
    ExpectNear(VertexPosition(*Cell(), CPBCVert::O), {0, 0, 0});
    ExpectNear(Position(m_molecule, 0), {1, 1, 1});
    EXPECT_EQ(m_molecule.UndoCount(), steps);
}

// "1e308" is itself a finite double, but times the edge of 4 it exceeds the largest double, about
// 1.8e308, and becomes infinite. The cases are numbered because a text such as "2,5" cannot be
// part of a test name.
INSTANTIATE_TEST_SUITE_P(Texts, PBCPlacementOutOfRange, ::testing::Values("inf", "1e308", "2,5"));

TEST_F(PBCPlacementTest, ThePlaneOffersItsFourVerticesAndNoCoordinateC)
{
    BindPeriodic(2);
    UseCoordinates();
    // The plane has the origin, a, b and ab. Vertices that involve c must not be offered.
    ASSERT_EQ(Vertex()->count(), 4);
    EXPECT_EQ(Vertex()->itemText(3), QStringLiteral("ab (1,1)"));
    EXPECT_TRUE(Coordinate(1)->isEnabled());
    EXPECT_FALSE(Coordinate(2)->isEnabled());
    // ab placed at (1, 2) stretches b to twice its length.
    Choose(Vertex(), 3);
    UseCoordinates({"1", "2"});
    Apply()->click();
    // With a fixed at (4, 0, 0), ab at the fractions (1, 2) lies at (4, 8, 0), which leaves b = ab
    // - a = (0, 8, 0).
    ExpectNear(VertexPosition(*Cell(), CPBCVert::AB), {4, 8, 0});
}

} // namespace
