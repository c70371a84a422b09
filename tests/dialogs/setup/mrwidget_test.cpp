// The redundant-coordinate row editor: the layout a coordinate's type and
// action ask for, atom and number fields written into the coordinate, beeps
// for refused atoms, the condition fields only for wildcard coordinates, and
// pending field texts kept by AcceptAll.
#include "dialogs/setup/mrwidget.h"

#include "../../rbuilder/atomlistsupport.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts with the editor bound to a fresh coordinate in a five-atom molecule. Tests
// drive it either by calling its slots with a list position or by typing into its fields, then
// read back both the coordinate and the widgets, since the two must stay in step.
class RowEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testatomlist::Fill(*molecule.GetAtomList(),
                           {{6, 0, 0, 0}, {6, 1.5, 0, 0}, {8, 2.5, 1, 0}, {1, 3, 1, 1}, {1, -0.5, 1, 0}});
        coord = molecule.GetModRedundant()->AddCoord(-1, CModCoord::TagNumbering);
        editor.SetCoordinate(coord);
    }

    RInputField* Field(int index) const { return editor.Field(index); }
    QLabel* Label(int index) const { return editor.Label(index); }

    // How many of the count fields from first on are not hidden.
    int ShownFrom(int first, int count) const
    {
        // The editor is never shown in these tests, so isVisible would be false for every field.
        // isHidden still tells the fields that were hidden explicitly from the rest.
        int shown = 0;
        for (int i = 0; i < count; ++i)
            shown += Field(first + i)->isHidden() ? 0 : 1;
        return shown;
    }

    // Types a text into a field and confirms it with Return.
    static void Type(RInputField* field, const QString& text)
    {
        // Selecting first makes the typed text replace the old one; otherwise "4" typed into "?"
        // would be added to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The editor is declared after the molecule, so it is destroyed first, while the coordinate it
    // is bound to still exists. The coordinate comes from the molecule's own list and the fixture
    // does not delete it.
    CMolecule molecule;
    CModCoord* coord = nullptr;
    CMRWidget editor{nullptr, "modwidget"};
};

TEST_F(RowEditorTest, NewCoordinateShowsFourUnknownAtomsAndNothingToSet)
{
    EXPECT_TRUE(editor.isEnabled());
    EXPECT_EQ(editor.TypeCombo()->currentText(), "Unidentified");
    EXPECT_EQ(editor.ActionCombo()->currentText(), "Add");
    EXPECT_EQ(ShownFrom(CMRWidget::AtomField0, 4), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Field(CMRWidget::AtomField0 + i)->text(), "?");
    // Even without a type, one value column and one current column stay on view; only the controls
    // that would set something are disabled.
    EXPECT_EQ(ShownFrom(CMRWidget::ValueField0, 3), 1);
    EXPECT_EQ(ShownFrom(CMRWidget::CurrentField0, 3), 1);
    EXPECT_FALSE(editor.ValueModeCombo()->isEnabled());
    EXPECT_FALSE(editor.MinimumCheckBox()->isEnabled());
    EXPECT_FALSE(editor.MaximumCheckBox()->isEnabled());
    for (int label : {CMRWidget::CurrentUnitLabel, CMRWidget::ValueUnitLabel, CMRWidget::MinimumUnitLabel,
                      CMRWidget::MaximumUnitLabel, CMRWidget::ScanUnitLabel})
        EXPECT_TRUE(Label(label)->text().isEmpty()) << label;

    // A null coordinate is a valid argument: it disables the whole editor.
    editor.SetCoordinate(nullptr);
    EXPECT_FALSE(editor.isEnabled());
}

// One row per type: what the editor must show once that type is chosen.
struct MRTypeCase
{
    // Index in the type list, which is also the argument of CoordTBoxSlot.
    int position;
    char letter;
    int atomFields;
    // Holds for the value, current and minimum rows alike, so a type that changes one row's
    // columns has to change all three.
    int valueColumns;
    const char* valueLabel;
    const char* unit;
};

class RowEditorTypeTest : public RowEditorTest, public ::testing::WithParamInterface<MRTypeCase>
{
};

TEST_P(RowEditorTypeTest, TypeSetsAtomFieldsValueColumnsAndUnits)
{
    const MRTypeCase& c = GetParam();
    // The slot is called directly, without moving the list, so the index check below proves that
    // the editor also sets the list from the coordinate.
    editor.CoordTBoxSlot(c.position);
    EXPECT_EQ(coord->Type(), c.letter);
    EXPECT_EQ(editor.TypeCombo()->currentIndex(), c.position);
    EXPECT_EQ(ShownFrom(CMRWidget::AtomField0, 4), c.atomFields);
    EXPECT_EQ(ShownFrom(CMRWidget::ValueField0, 3), c.valueColumns);
    EXPECT_EQ(ShownFrom(CMRWidget::CurrentField0, 3), c.valueColumns);
    EXPECT_EQ(ShownFrom(CMRWidget::MinimumField0, 3), c.valueColumns);
    EXPECT_EQ(Label(CMRWidget::ValueRowLabel)->text(), c.valueLabel);
    for (int label : {CMRWidget::CurrentUnitLabel, CMRWidget::ValueUnitLabel, CMRWidget::MinimumUnitLabel,
                      CMRWidget::MaximumUnitLabel, CMRWidget::ScanUnitLabel})
        EXPECT_EQ(Label(label)->text(), c.unit) << label;
    // A known type may be given a value.
    EXPECT_TRUE(editor.ValueModeCombo()->isEnabled());
}

// For example, position 0 gives 'X' with one atom field and three columns, while position 1 gives
// 'B' with two atom fields and one column. Position 6, the unidentified type, is left out because
// it has no units and allows no value.
INSTANTIATE_TEST_SUITE_P(
    Types, RowEditorTypeTest,
    ::testing::Values(MRTypeCase{0, 'X', 1, 3, "coordinate to", "angstroms."},
                      MRTypeCase{1, 'B', 2, 1, "bond length to", "angstroms."},
                      MRTypeCase{2, 'A', 3, 1, "angle to", "degrees."},
                      MRTypeCase{3, 'D', 4, 1, "dihedral to", "degrees."},
                      MRTypeCase{4, 'L', 4, 1, "coordinate to", "degrees."},
                      MRTypeCase{5, 'O', 4, 1, "coordinate to", "degrees."}));

struct FourthAtomCase
{
    int position; // of the type
    // Whether -1 reaches the coordinate. If not, the old atom must come back in the field with one
    // beep.
    bool stored;
    int valueColumns;
};

class RowEditorFourthAtomTest : public RowEditorTest, public ::testing::WithParamInterface<FourthAtomCase>
{
};

TEST_P(RowEditorFourthAtomTest, MinusOneOnlyForLinearBendOrUnidentified)
{
    const FourthAtomCase& c = GetParam();
    editor.CoordTBoxSlot(c.position);
    RInputField* fourth = Field(CMRWidget::AtomField0 + 3);
    // A real atom goes in first, so that a refused -1 has a known value to return to and an
    // accepted one is a visible change.
    Type(fourth, QStringLiteral("4"));
    ASSERT_EQ(coord->Tag(3), 4);

    // The beep counter keeps running across calls, so only the difference from this point counts.
    const int beeps = BeepCount();
    Type(fourth, QStringLiteral("-1"));
    if (c.stored) {
        EXPECT_EQ(coord->Tag(3), CModCoord::LinearBendTag);
        EXPECT_EQ(fourth->text(), "-1");
        EXPECT_EQ(BeepCount(), beeps);
    } else {
        EXPECT_EQ(coord->Tag(3), 4);
        EXPECT_EQ(fourth->text(), "4");
        EXPECT_EQ(BeepCount(), beeps + 1);
    }
    // For the linear bend this also checks the way back: atom 4 gives it two columns, and -1
    // reduces them to one.
    EXPECT_EQ(ShownFrom(CMRWidget::ValueField0, 3), c.valueColumns);
}

INSTANTIATE_TEST_SUITE_P(Types, RowEditorFourthAtomTest,
                         ::testing::Values(FourthAtomCase{3, false, 1}, // dihedral
                                           FourthAtomCase{5, false, 1}, // out-of-plane bend
                                           FourthAtomCase{4, true, 1},  // linear bend
                                           FourthAtomCase{6, true, 1})); // unidentified

TEST_F(RowEditorTest, LinearBendWithARealFourthAtomHasTwoValueColumns)
{
    editor.CoordTBoxSlot(4);
    // The type alone shows one column, as the table of types checks; naming atom 5 as the fourth
    // atom adds the second.
    Type(Field(CMRWidget::AtomField0 + 3), QStringLiteral("5"));
    EXPECT_EQ(ShownFrom(CMRWidget::ValueField0, 3), 2);
}

TEST_F(RowEditorTest, FirstAtomFieldsRefuseMinusOneAndUnknownAtoms)
{
    editor.CoordTBoxSlot(3);
    RInputField* first = Field(CMRWidget::AtomField0);
    Type(first, QStringLiteral("2"));
    ASSERT_EQ(coord->Tag(0), 2);
    // checkTextCopy asks for the field's verdict on a text without typing it.
    EXPECT_NE(first->checkTextCopy(QStringLiteral("-1")), RInputField::TextAccepted);
    // The fourth field lets -1 through at this stage even for a dihedral. The refusal comes later,
    // when the text is confirmed and the coordinate's type is considered, so the two checks are
    // separate.
    EXPECT_EQ(Field(CMRWidget::AtomField0 + 3)->checkTextCopy(QStringLiteral("-1")), RInputField::TextAccepted);

    const int beeps = BeepCount();
    Type(first, QStringLiteral("6")); // the molecule has five atoms
    EXPECT_EQ(coord->Tag(0), 2);
    EXPECT_EQ(first->text(), "2");
    EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(RowEditorTest, KillAndRemoveTurnTheValueOff)
{
    for (int position : {4, 5}) {
        // Each round sets type, action and value mode again, because the round before left the
        // value off and its list disabled. Without this the second action would have nothing to
        // turn off.
        editor.CoordTBoxSlot(1);
        editor.ActionTBoxSlot(0);
        editor.ValueTBoxSlot(0);
        ASSERT_TRUE(coord->HasValue());
        ASSERT_TRUE(Field(CMRWidget::ValueField0)->isEnabled());
        editor.ActionTBoxSlot(position);
        EXPECT_EQ(coord->Action(), position == 4 ? 'K' : 'R');
        EXPECT_FALSE(coord->HasValue());
        EXPECT_EQ(editor.ValueModeCombo()->currentText(), "Don't Set");
        EXPECT_FALSE(editor.ValueModeCombo()->isEnabled());
        EXPECT_FALSE(Field(CMRWidget::ValueField0)->isEnabled());
    }
}

TEST_F(RowEditorTest, ValueModes)
{
    editor.CoordTBoxSlot(2);
    // Mode 1 changes the value by an amount, mode 0 sets it to an amount and mode 2 sets nothing.
    // The row label follows: "angle by", then "angle to".
    editor.ValueTBoxSlot(1);
    EXPECT_TRUE(coord->HasValue());
    EXPECT_TRUE(coord->IsIncremental());
    EXPECT_EQ(Label(CMRWidget::ValueRowLabel)->text(), "angle by");
    EXPECT_TRUE(Field(CMRWidget::ValueField0)->isEnabled());
    Type(Field(CMRWidget::ValueField0), QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(coord->Value(0), 12.5);

    editor.ValueTBoxSlot(0);
    EXPECT_FALSE(coord->IsIncremental());
    EXPECT_EQ(Label(CMRWidget::ValueRowLabel)->text(), "angle to");

    editor.ValueTBoxSlot(2);
    EXPECT_FALSE(coord->HasValue());
    EXPECT_FALSE(Field(CMRWidget::ValueField0)->isEnabled());
}

TEST_F(RowEditorTest, ScanAndHessianPagesShowTheCoordinatesNumbers)
{
    editor.CoordTBoxSlot(1);
    editor.ActionTBoxSlot(8);
    EXPECT_EQ(coord->Action(), 'S');
    // The stack has its pages in the order of the action list, so position 8 must show page 8.
    // Inserting an action in one of them alone would show the wrong page.
    EXPECT_EQ(editor.ActionStack()->currentIndex(), 8);
    // The fields start from the coordinate's own numbers, which are 1 for a new coordinate.
    EXPECT_EQ(Field(CMRWidget::StepCountField)->text(), "1");
    EXPECT_EQ(Field(CMRWidget::StepSizeField)->text(), "1");
    EXPECT_EQ(Label(CMRWidget::ScanUnitLabel)->text(), "angstroms.");
    Type(Field(CMRWidget::StepCountField), QStringLiteral("10"));
    Type(Field(CMRWidget::StepSizeField), QStringLiteral("0.05"));
    EXPECT_EQ(coord->ScanSteps(), 10);
    EXPECT_DOUBLE_EQ(coord->ScanStepSize(), 0.05);

    editor.ActionTBoxSlot(7);
    EXPECT_EQ(coord->Action(), 'H');
    EXPECT_EQ(editor.ActionStack()->currentIndex(), 7);
    EXPECT_EQ(Field(CMRWidget::HessianField)->text(), "1");
}

TEST_F(RowEditorTest, ConditionsOnlyForAWildcardCoordinate)
{
    editor.CoordTBoxSlot(1);
    // Both atoms are made real first, so the checks below show that a fully known bond gets no
    // conditions, not merely an unfinished one.
    Type(Field(CMRWidget::AtomField0), QStringLiteral("1"));
    Type(Field(CMRWidget::AtomField0 + 1), QStringLiteral("2"));
    EXPECT_FALSE(editor.MinimumCheckBox()->isEnabled());
    EXPECT_FALSE(editor.MaximumCheckBox()->isEnabled());

    Type(Field(CMRWidget::AtomField0 + 1), QStringLiteral("*"));
    ASSERT_EQ(coord->Tag(1), CModCoord::WildcardTag);
    EXPECT_TRUE(editor.MinimumCheckBox()->isEnabled());
    EXPECT_TRUE(editor.MaximumCheckBox()->isEnabled());
    // The wildcard enables only the check boxes; a limit's field stays disabled until its own box
    // is checked.
    EXPECT_FALSE(Field(CMRWidget::MaximumField0)->isEnabled());
    // Checking one box must not affect the other, hence the look at the minimum field at the end.
    editor.MaximumCheckBox()->setChecked(true);
    EXPECT_TRUE(coord->HasMaximum());
    EXPECT_TRUE(Field(CMRWidget::MaximumField0)->isEnabled());
    EXPECT_FALSE(Field(CMRWidget::MinimumField0)->isEnabled());
}

TEST_F(RowEditorTest, AcceptAllTakesEveryPendingTextAndNothingStale)
{
    // A dihedral shown first leaves its atoms in fields a bond does not show.
    CModCoord* dihedral = molecule.GetModRedundant()->AddCoord(-1, CModCoord::TagNumbering);
    dihedral->setType('D');
    for (int i = 0; i < 4; ++i)
        dihedral->setAtom(i, i + 1);
    // Showing the dihedral loads 1, 2, 3 and 4 into the atom fields, so the third and fourth hold
    // leftovers once the bond is shown.
    editor.SetCoordinate(dihedral);

    coord->setType('B');
    coord->setAtom(0, 1);
    coord->setAtom(1, 2);
    coord->setHasValue(true);
    editor.SetCoordinate(coord);

    // Typed but not confirmed: the atom and the value are still pending.
    Field(CMRWidget::AtomField0 + 1)->selectAll();
    // No Return is sent, so the text stays in the field and the coordinate keeps atom 2, as
    // asserted before AcceptAll.
    QTest::keyClicks(Field(CMRWidget::AtomField0 + 1), QStringLiteral("3"));
    Field(CMRWidget::ValueField0)->selectAll();
    QTest::keyClicks(Field(CMRWidget::ValueField0), QStringLiteral("1.25"));
    ASSERT_EQ(coord->Tag(1), 2);

    editor.AcceptAll();
    EXPECT_EQ(coord->Tag(0), 1);
    EXPECT_EQ(coord->Tag(1), 3);
    // Reading the hidden fields too would put 3 and 4 here. Zero shows that AcceptAll takes only
    // the fields that the bond uses.
    EXPECT_EQ(coord->Tag(2), 0);
    EXPECT_EQ(coord->Tag(3), 0);
    EXPECT_DOUBLE_EQ(coord->Value(0), 1.25);
    // The atom went from 2 to 3 and the value from pending text to 1.25, written with six
    // decimals.
    EXPECT_EQ(coord->ToInputLine(), "B 1 3 1.250000");
}

} // namespace
