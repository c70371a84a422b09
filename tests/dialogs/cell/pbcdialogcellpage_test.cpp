// The cell editor's Cell page: which parameters each dimension and each
// constraining lattice lets the user edit, angle locks, scaling a length
// by a picked or typed factor (typed texts judged on Enter), a typed
// length that changes nothing still moving the contents, fitting the cell
// to one atom, centring the contents, the lock icons, switching axes, and
// the Add / Remove Atoms choice that only Cartesian changes offer.

#include "pbcdialogfixture.h"

#include "icons/iconfactory.h"
#include "utils/widgets/inputfield.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

using namespace pbcdialogtest;

// P m -3 m among the space-group settings.
const int PmMinus3m = 517;

// Fixture for the Cell page. Widgets are looked up by object name at each call, and an index of 0,
// 1 or 2 stands for a, b, c or for alpha, beta, gamma.
class PBCCellPageTest : public PBCDialogTest
{
protected:
    RInputField* Length(int i) const { return Child<RInputField>(LengthNames[i]); }
    RInputField* Angle(int i) const { return Child<RInputField>(AngleNames[i]); }
    TComboBox* ScaleBy(int i) const { return Box(ScaleNames[i]); }
    TComboBox* Rotate(int i) const { return Box(RotateNames[i]); }
    QToolButton* Lock(int i) const { return Child<QToolButton>(LockNames[i]); }
    QCheckBox* AddRemove() const { return Check("add_remove_atoms_box"); }

    // A bound molecule with a periodic cell of dimension n (4 Angstrom
    // edges at the origin).
    void BindPeriodic(int n)
    {
        // The dimension is set before the dialog gets the molecule, so the page is first filled
        // from a cell that is already periodic.
        Cell()->SetLatticeDimension(n, false);
        m_dialog.SetMolecule(&m_molecule);
    }
    static void Type(QLineEdit* field, const QString& text)
    {
        // Emptying the field with a real key press makes an empty text count as an edit too: for
        // "" the last call sends no keys and only the Backspace reaches the field.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Return is what commits a text. Tests that call Type alone check the field while the entry is
    // still unconfirmed.
    static void TypeAndEnter(QLineEdit* field, const QString& text)
    {
        Type(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    static constexpr const char* LengthNames[3] = {"Cell Length a", "Cell Length b", "Cell Length c"};
    static constexpr const char* AngleNames[3] = {"Cell Angle Alpha", "Cell Angle Beta", "Cell Angle Gamma"};
    static constexpr const char* ScaleNames[3] = {"scale_by_box_a", "scale_by_box_b", "scale_by_box_c"};
    static constexpr const char* RotateNames[3]
        = {"angle_change_mode_box_0", "angle_change_mode_box_1", "angle_change_mode_box_2"};
    static constexpr const char* LockNames[3] = {"lockangle0_button", "lockangle1_button", "lockangle2_button"};
};

struct EditableCase
{
    // Used as the suffix of the generated test name, so it must be unique in the suite and hold
    // only letters, digits and underscores.
    const char* name;
    int dimension;
    bool lengths[3];
    bool angles[3];   // shown and editable
};

class PBCCellPageEditable : public PBCCellPageTest, public ::testing::WithParamInterface<EditableCase>
{};

TEST_P(PBCCellPageEditable, OnlyTheParametersOfTheDimensionAreShownAndEditable)
{
    const EditableCase& c = GetParam();
    BindPeriodic(c.dimension);
    // A parameter outside the dimension must show an empty text as well as being disabled, so no
    // stale 4 or 90 is left for it. The length flag also governs the scale box, and the angle flag
    // the rotate box and the lock.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Length(i)->isEnabled(), c.lengths[i]) << i;
        EXPECT_EQ(ScaleBy(i)->isEnabled(), c.lengths[i]) << i;
        EXPECT_EQ(Length(i)->text(), c.lengths[i] ? QStringLiteral("4") : QString()) << i;
        EXPECT_EQ(Angle(i)->isEnabled(), c.angles[i]) << i;
        EXPECT_EQ(Rotate(i)->isEnabled(), c.angles[i]) << i;
        EXPECT_EQ(Lock(i)->isEnabled(), c.angles[i]) << i;
        EXPECT_EQ(Angle(i)->text(), c.angles[i] ? QStringLiteral("90") : QString()) << i;
    }
}

// In the plane the one angle lies between a and b. That is gamma, index 2, so the third angle flag
// is set although the third length flag is not.
INSTANTIATE_TEST_SUITE_P(
    Dimensions, PBCCellPageEditable,
    ::testing::Values(EditableCase{"Line", 1, {true, false, false}, {false, false, false}},
                      EditableCase{"ObliquePlane", 2, {true, true, false}, {false, false, true}},
                      EditableCase{"TriclinicSpace", 3, {true, true, true}, {true, true, true}}),
    [](const ::testing::TestParamInfo<EditableCase>& info) { return std::string(info.param.name); });

// A cubic lattice has a = b = c and three right angles, so a is the one free number and must be
// the one field left open.
TEST_F(PBCCellPageTest, ACubicGroupEnforcedForCellChangesLeavesOnlyLengthA)
{
    AddAtom(m_molecule, 6, {0, 0, 0});
    Cell()->SetLatticeDimension(3, false);
    Cell()->SetSymmetryEnabled(true);
    // These are assertions because disabled fields would prove nothing about the constraint if the
    // group had not been taken.
    ASSERT_TRUE(Cell()->SetActiveSpaceGroup(PmMinus3m, false, m_molecule.GetAtomList()));
    ASSERT_TRUE(Cell()->SetActivePossibleSpaceGroupByNumber(PmMinus3m, false, -1));
    m_dialog.SetMolecule(&m_molecule);
    TComboBox* enforcement = Box("constraint_kind_box");
    Choose(enforcement, enforcement->findText(QStringLiteral("Cell Changes")));
    // Confirms that the choice in the box reached the cell before the fields are judged.
    ASSERT_EQ(Cell()->SymmConstraintMode(), 2);
    EXPECT_TRUE(Length(0)->isEnabled());
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            EXPECT_FALSE(Length(i)->isEnabled()) << i;
        }
        EXPECT_FALSE(Angle(i)->isEnabled()) << i;
        EXPECT_FALSE(Rotate(i)->isEnabled()) << i;
        EXPECT_FALSE(Lock(i)->isEnabled()) << i;
    }
}

// The lock closes its own angle field and rotate box, yet its button must stay enabled, or the
// angle could not be released again. The other angles keep their state.
TEST_F(PBCCellPageTest, ALockedAngleCanOnlyBeReleased)
{
    BindPeriodic(3);
    Lock(0)->click();
    EXPECT_TRUE(Cell()->AngleLocked(0));
    EXPECT_FALSE(Angle(0)->isEnabled());
    EXPECT_FALSE(Rotate(0)->isEnabled());
    EXPECT_TRUE(Lock(0)->isEnabled());
    EXPECT_TRUE(Angle(1)->isEnabled());
    Lock(0)->click();
    EXPECT_FALSE(Cell()->AngleLocked(0));
    EXPECT_TRUE(Angle(0)->isEnabled());
}

TEST_F(PBCCellPageTest, LockIconsShowTheLockStateAndAreRebuiltForANewIconSize)
{
    BindPeriodic(3);
    const QIcon icon = Lock(0)->icon();
    ASSERT_FALSE(icon.isNull());
    // Both states are compared at a size the icon itself lists. With no listed size, value(0)
    // gives an invalid size, both images are null and the comparison fails.
    const QSize size = icon.availableSizes().value(0);
    EXPECT_NE(icon.pixmap(size, QIcon::Normal, QIcon::Off).toImage(),
              icon.pixmap(size, QIcon::Normal, QIcon::On).toImage());
    emit GlobalIconFactory()->sizeChanged();
    // Copies of a QIcon share their cache key, so a different key shows that the button was given
    // a new icon after the size signal.
    EXPECT_NE(Lock(0)->icon().cacheKey(), icon.cacheKey());
}

struct ScaleCase
{
    const char* name;
    const char* text;
    bool picked;     // chosen from the list, else typed and confirmed
    double length;   // of a afterwards, from 4
};

class PBCCellPageScale : public PBCCellPageTest, public ::testing::WithParamInterface<ScaleCase>
{};

// Only a may change: b stays at 4. A refused text passes through the same checks with an expected
// length of 4.
TEST_P(PBCCellPageScale, ScalesLengthAByThePickedOrTypedFactor)
{
    const ScaleCase& c = GetParam();
    BindPeriodic(3);
    const QString text = QString::fromLatin1(c.text);
    TComboBox* box = ScaleBy(0);
    if (c.picked) {
        const int item = box->findText(text);
        // findText gives -1 for a missing text. Asking for more than 0 also rules out the first
        // entry.
        ASSERT_GT(item, 0);
        // Setting the index from code does not emit the activated signals a user's pick would, so
        // both are sent by hand.
        box->setCurrentIndex(item);
        emit box->activated(item);
        emit box->textActivated(text);
    } else {
        TypeAndEnter(box->lineEdit(), text);
    }
    EXPECT_DOUBLE_EQ(Cell()->CellLength(0), c.length);
    EXPECT_DOUBLE_EQ(Cell()->CellLength(1), 4);
    // The field shows up to eight significant digits without trailing zeros, so 6 appears as "6"
    // and 0.75 as "0.75".
    EXPECT_EQ(Length(0)->text(), QString::number(c.length, 'g', 8));
    EXPECT_EQ(box->currentText(), QStringLiteral("Scale By"));
    // An editable QComboBox by default adds a text confirmed with Return to its list. The fixed
    // count shows that typed factors are not kept as entries.
    EXPECT_EQ(box->count(), 42);
}

// Expected lengths are 4 times the factor: 3/16 gives 0.75. The typed "1/4" is also a list entry
// and must be applied just once, since twice would give 0.25. Zero, negative and unreadable
// factors leave 4, and "2,5" must not be read as 2.
INSTANTIATE_TEST_SUITE_P(Factors, PBCCellPageScale,
                         ::testing::Values(ScaleCase{"PickedHalf", "1/2", true, 2},
                                           ScaleCase{"TypedDecimal", "1.5", false, 6},
                                           ScaleCase{"TypedListedFraction", "1/4", false, 1},
                                           ScaleCase{"TypedFraction", "3/16", false, 0.75},
                                           ScaleCase{"TypedBelowOne", "0.5", false, 2},
                                           ScaleCase{"TypedZero", "0", false, 4},
                                           ScaleCase{"TypedNegative", "-2", false, 4},
                                           ScaleCase{"TypedWord", "x", false, 4},
                                           ScaleCase{"TypedDecimalComma", "2,5", false, 4}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// Each partial text can still grow into a positive factor, such as "0." into 0.5, "1/" into 1/2 or
// "2e" into 2e1. No continuation of "-" or "x" can, so the caption replaces them at once, without
// waiting for Return.
TEST_F(PBCCellPageTest, WhileTypingAFactorOnlyWhatCanBecomePositiveStays)
{
    BindPeriodic(3);
    QLineEdit* field = ScaleBy(0)->lineEdit();
    for (const char* partial : {"", "0", "0.", "1/", "2e"}) {
        Type(field, QString::fromLatin1(partial));
        EXPECT_EQ(field->text(), QString::fromLatin1(partial));
    }
    for (const char* wrong : {"-", "x"}) {
        Type(field, QString::fromLatin1(wrong));
        EXPECT_EQ(field->text(), QStringLiteral("Scale By")) << wrong;
    }
    // No text was confirmed, so even the readable ones must not have scaled anything.
    EXPECT_DOUBLE_EQ(Cell()->CellLength(0), 4);
}

TEST_F(PBCCellPageTest, AnUnchangedTypedLengthStillMovesTheContentsAndRecordsAStep)
{
    AddAtom(m_molecule, 6, {1, 1, 1});
    // With 4 Angstrom edges from the origin, z = 9 lies outside the cell, so this atom shows
    // whether the contents were processed.
    AddAtom(m_molecule, 6, {1, 1, 9});
    BindPeriodic(3);
    Cell()->SetCellChangeAddRemove(true);
    // Counted after all the preparation, so the difference below belongs to the typed length
    // alone.
    const int steps = m_molecule.UndoCount();

    // "4.0" differs from the shown "4" as text but not as a number, which makes it a confirmed
    // entry with no change in length.
    TypeAndEnter(Length(0), QStringLiteral("4.0"));
    EXPECT_DOUBLE_EQ(Cell()->CellLength(0), 4);
    EXPECT_EQ(m_molecule.UndoCount(), steps + 1);
    // Re-filled from the crystal: nothing is left outside the cell.
    for (int i = 0; i < m_molecule.GetAtomList()->Count(); ++i)
        EXPECT_LT(Position(m_molecule, i)[2], 4) << i;
    EXPECT_EQ(Length(0)->text(), QStringLiteral("4"));
}

TEST_F(PBCCellPageTest, ALengthOrAngleTheCellCannotTakeShowsTheStoredValue)
{
    BindPeriodic(3);
    // Alpha and beta of 130 with gamma at 90 add up to 350 degrees, below the 360 a cell must stay
    // under. A third 130 would make 390.
    TypeAndEnter(Angle(0), QStringLiteral("130"));
    TypeAndEnter(Angle(1), QStringLiteral("130"));
    ASSERT_DOUBLE_EQ(Cell()->CellAngle(1), 130);
    // Kept as numbers from before the refused entries, for the comparison at the end.
    const Vec a = {Cell()->LatticeVector(0)[0], Cell()->LatticeVector(0)[1], Cell()->LatticeVector(0)[2]};
    const int steps = m_molecule.UndoCount();

    // Above zero, but too small for the cell to hold: refused, no step.
    TypeAndEnter(Length(0), QStringLiteral("1e-310"));
    // 1e-310 is a denormal double: it passes a test for being above zero, but its square
    // underflows to zero.
    EXPECT_DOUBLE_EQ(Cell()->CellLength(0), 4);
    EXPECT_EQ(Length(0)->text(), QStringLiteral("4"));
    EXPECT_EQ(m_molecule.UndoCount(), steps);

    // Three angles of 130 degrees span no cell.
    TypeAndEnter(Angle(2), QStringLiteral("130"));
    EXPECT_DOUBLE_EQ(Cell()->CellAngle(2), 90);
    EXPECT_EQ(Angle(2)->text(), QStringLiteral("90"));
    // Comparing the vector and not just its length also catches a refused angle that left the cell
    // turned.
    ExpectNear({Cell()->LatticeVector(0)[0], Cell()->LatticeVector(0)[1], Cell()->LatticeVector(0)[2]}, a);
    EXPECT_EQ(m_molecule.UndoCount(), steps);
}

TEST_F(PBCCellPageTest, ResizeToFitPutsTheCellAroundALoneAtom)
{
    AddAtom(m_molecule, 6, {1, 2, 3});
    BindPeriodic(3);
    const int steps = m_molecule.UndoCount();
    Child<QPushButton>("Resize to Fit Contents")->click();
    // A lone atom has no extent to take edges from, so the cell gets edges of 1.54 with its origin
    // on the atom, all in one undo step.
    ExpectNear(Lengths(*Cell()), {1.54, 1.54, 1.54});
    const double* origin = Cell()->CellOrigin(false);
    ExpectNear({origin[0], origin[1], origin[2]}, {1, 2, 3});
    EXPECT_EQ(m_molecule.UndoCount(), steps + 1);
    EXPECT_EQ(Length(0)->text(), QStringLiteral("1.54"));
}

struct CentreCase
{
    const char* name;
    int elements[2];   // of the atoms at (10, 10, 10) and (14, 10, 10)
    Vec centre;
};

class PBCCellPageCentre : public PBCCellPageTest, public ::testing::WithParamInterface<CentreCase>
{};

// The cell's middle goes to the contents' centre of nuclear charge; dummy
// atoms alone have none and are centred by position, not on the origin.
TEST_P(PBCCellPageCentre, CenterContentsPutsTheCellMiddleOnTheContents)
{
    const CentreCase& c = GetParam();
    AddAtom(m_molecule, c.elements[0], {10, 10, 10});
    AddAtom(m_molecule, c.elements[1], {14, 10, 10});
    BindPeriodic(3);
    Child<QPushButton>("Center Contents")->click();
    Vec centre;
    Cell()->CellCentre(centre.data());
    ExpectNear(centre, c.centre);
}

// The centre along x is weighted by nuclear charge: two carbons give (6*10 + 6*14) / 12 = 12, and
// a carbon with a dummy gives 60 / 6 = 10. Two dummies have a total charge of 0, which cannot be
// divided by, so the plain mean 12 is expected.
INSTANTIATE_TEST_SUITE_P(Contents, PBCCellPageCentre,
                         ::testing::Values(CentreCase{"TwoCarbons", {6, 6}, {12, 10, 10}},
                                           CentreCase{"CarbonAndDummy", {6, 0}, {10, 10, 10}},
                                           CentreCase{"DummiesOnly", {0, 0}, {12, 10, 10}}),
                         [](const ::testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

TEST_F(PBCCellPageTest, FractionalCellChangesHideAddRemoveAtomsWhichKeepsItsState)
{
    BindPeriodic(3);
    AddRemove()->click();
    ASSERT_TRUE(Cell()->CellChangeAddRemove());
    // isHidden reports the box's own flag. isVisible would also be false whenever a parent is not
    // on screen.
    EXPECT_FALSE(AddRemove()->isHidden());
    TComboBox* changes = Box("cell_change_mode_box");
    Choose(changes, 1);
    EXPECT_EQ(Cell()->CellChangeMode(), 1);
    EXPECT_TRUE(AddRemove()->isHidden());
    Choose(changes, 0);
    EXPECT_FALSE(AddRemove()->isHidden());
    // Hiding the box must not clear it: the tick set before the change to fractional mode is still
    // there on return.
    EXPECT_TRUE(AddRemove()->isChecked());
}

TEST_F(PBCCellPageTest, SwitchAxesOffersThePairsOfTheDimension)
{
    BindPeriodic(2);
    // The menu lists three pairs whatever the dimension enables. In the plane only the first, a
    // with b, can be switched.
    const QList<QAction*> pairs = Child<QPushButton>("Switch Axes Button")->menu()->actions();
    ASSERT_EQ(pairs.size(), 3);
    EXPECT_TRUE(pairs[0]->isEnabled());
    EXPECT_FALSE(pairs[1]->isEnabled());
    EXPECT_FALSE(pairs[2]->isEnabled());
    // The edges must differ for the switch to be seen: 3 and 4 become 4 and 3, while two edges of
    // 4 would look the same afterwards.
    Cell()->SetCellLength(0, 3, false, false);
    const int steps = m_molecule.UndoCount();
    pairs[0]->trigger();
    EXPECT_DOUBLE_EQ(Cell()->CellLength(0), 4);
    EXPECT_DOUBLE_EQ(Cell()->CellLength(1), 3);
    EXPECT_EQ(m_molecule.UndoCount(), steps + 1);
}

} // namespace
