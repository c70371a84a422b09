// The reaction-coordinate editor with real widgets: labels of the bound
// coordinate, the fields refusing values the coordinate cannot take, the
// typed list taken on Return and on leaving it, and the grid editor that
// edits only steps and step size.
#include "dialogs/setup/rcwidget.h"

#include "../../common/testsupport.h"
#include "rcdatasupport.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Drives a CRCWidget through key events and checks two things after an entry: the CRCData the
// editor holds and the text its fields show. Bind flags a coordinate of the fixture's atom, builds
// fresh data from it and hands that to the editor. Type and TypeList then enter text as a user
// would, the former finishing with Return, the latter leaving that to the test. An entry that is
// taken changes the data and the dependent fields; a refused one leaves the data alone and brings
// the stored text back.
class RCWidgetTest : public ::testing::Test
{
protected:
    // The editor bound to the atom's coordinate of the given flags.
    void Bind(int bond, int angle, int dihedral, bool centred = false)
    {
        // A flag of -1 selects a coordinate. The flags come before SetCoordinate, which looks for
        // the first flagged one; with none flagged the data stays unbound.
        atoms.atom.SetOptFlags(bond, angle, dihedral);
        CRCData data;
        data.SetCentred(centred, false);
        data.SetCoordinate(&atoms.atom, -1, false);
        editor.SetData(data);
    }

    static void Type(RInputField* field, const QString& text)
    {
        field->setFocus();
        // The typed text replaces the old one instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void ChooseSpecify()
    {
        // One step down reaches item 1 only from item 0, so the editor must have been given data
        // with equal spacing before. A failed assertion here leaves this helper, not the calling
        // test.
        QTest::keyClick(editor.StepMethodCombo(), Qt::Key_Down);
        ASSERT_EQ(editor.StepMethodCombo()->currentIndex(), 1);
    }

    // Replaces the text without committing it, so that a test can choose between Return and moving
    // the focus away.
    void TypeList(const QString& text)
    {
        QTextEdit* values = editor.ValuesEditor();
        values->setFocus();
        values->selectAll();
        QTest::keyClicks(values, text);
    }

    // Declared before the editor and so destroyed after it, because the editor's data points to an
    // atom in here.
    testrcdata::RCDataAtoms atoms;
    CRCWidget editor{QStringLiteral("Reaction Path Coordinate"), nullptr, "rxn_path"};
};

TEST_F(RCWidgetTest, LabelsDescribeTheBoundCoordinate)
{
    EXPECT_EQ(editor.title(), QStringLiteral("Reaction Path Coordinate"));
    for (QLabel* label : {editor.TypeLabel(), editor.AtomsLabel(), editor.ValueLabel()})
        EXPECT_EQ(label->text(), QStringLiteral("None"));
    // Without a coordinate the parameters keep their defaults, 10 steps from 1 to 2.
    EXPECT_EQ(editor.NumStepsField()->text(), QStringLiteral("10"));
    EXPECT_EQ(editor.StartValueField()->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.EndValueField()->text(), QStringLiteral("2"));
    // The title prefixes the field names, which tells this editor's fields apart in messages.
    EXPECT_EQ(editor.NumStepsField()->label(), QStringLiteral("Reaction Path Coordinate, # of Steps"));
    EXPECT_EQ(editor.StepSizeField()->objectName(), QStringLiteral("Reaction Path Coordinate, Step Size"));

    atoms.Place(1.54, 120.0);
    Bind(0, -1, 0);
    EXPECT_EQ(editor.TypeLabel()->text(), QStringLiteral("Angle"));
    // Tags run from the atom itself along its Z-matrix references: NA for a bond, then NB for an
    // angle, then NC for a dihedral.
    EXPECT_EQ(editor.AtomsLabel()->text(), QStringLiteral("4,1,2"));
    EXPECT_EQ(editor.ValueLabel()->text(), QStringLiteral("120 Degrees"));
    Bind(-1, 0, 0);
    EXPECT_EQ(editor.TypeLabel()->text(), QStringLiteral("Bond"));
    EXPECT_EQ(editor.AtomsLabel()->text(), QStringLiteral("4,1"));
    EXPECT_EQ(editor.ValueLabel()->text(), QStringLiteral("1.54 Angstroms"));
    EXPECT_EQ(editor.StartValueField()->text(), QStringLiteral("1.54"));
    // Ten steps of 0.1 from 1.54.
    EXPECT_EQ(editor.EndValueField()->text(), QStringLiteral("2.54"));
    Bind(0, 0, -1);
    EXPECT_EQ(editor.TypeLabel()->text(), QStringLiteral("Dihedral"));
    EXPECT_EQ(editor.AtomsLabel()->text(), QStringLiteral("4,1,2,3"));
}

struct RCFieldCase
{
    const char* name;
    int flag;        // 0 none, 1 bond, 2 angle: which coordinate is flagged
    int field;       // 0 end, 1 start, 2 step size
    const char* text;
    // Whether the entry is stored; otherwise data and field must be as before.
    bool taken;
};

class RCWidgetFields : public RCWidgetTest, public ::testing::WithParamInterface<RCFieldCase>
{
};

TEST_P(RCWidgetFields, RefusedEntriesShowTheStoredValueAgain)
{
    const RCFieldCase& c = GetParam();
    atoms.Place(1.0, 120.0);
    Bind(c.flag == 1 ? -1 : 0, c.flag == 2 ? -1 : 0, 0);
    // The typed -10 has to differ from the step already there, or taking it would not show.
    if (c.flag == 2) {
        // From 120 degrees down in 10 steps of 5.
        CRCData data = editor.Data();
        data.SetStepSize(-5.0, false);
        editor.SetData(data);
    }
    // Copied after the step was changed above, so that it is the state a refused entry must leave.
    const CRCData before = editor.Data();
    RInputField* fields[] = {editor.EndValueField(), editor.StartValueField(), editor.StepSizeField()};
    RInputField* field = fields[c.field];
    const QString shown = field->text();

    Type(field, QString::fromLatin1(c.text));
    // Used for taken entries alone; words and digit groups do not get past the return below.
    const double typed = QString::fromLatin1(c.text).toDouble();
    if (!c.taken) {
        EXPECT_EQ(field->text(), shown);
        EXPECT_TRUE(editor.Data() == before);
        return;
    }
    EXPECT_EQ(field->text(), QString::number(typed, 'g', 7));
    switch (c.field) {
    case 0:
        // The end is the last of the regenerated values.
        EXPECT_NEAR(editor.Data().EndValue(), typed, 1e-12);
        break;
    case 1:
        EXPECT_DOUBLE_EQ(editor.Data().StartValue(), typed);
        break;
    // A new step size keeps the start and the ten steps and moves the end: 120 + 10 * -10 = 20.
    default:
        EXPECT_DOUBLE_EQ(editor.Data().StepSize(), typed);
        EXPECT_DOUBLE_EQ(editor.Data().EndValue(), editor.Data().StartValue() + 10 * typed);
        EXPECT_EQ(editor.EndValueField()->text(),
                  QString::number(editor.Data().StartValue() + 10 * typed, 'g', 7));
    }
}

// An end equal to the start would make a step of zero and is refused even without a coordinate.
// The end of 0.05 is too short for a bond but fine when nothing is bound. From 120 degrees, ten
// steps of 10 would reach 220 and are refused, while -10 ends at 20.
INSTANTIATE_TEST_SUITE_P(
    Entries, RCWidgetFields,
    ::testing::Values(RCFieldCase{"BondEndTooShort", 1, 0, "0.05", false},
                      RCFieldCase{"BondEndAtStart", 1, 0, "1", false},
                      RCFieldCase{"BondEndLonger", 1, 0, "1.8", true},
                      RCFieldCase{"BondStartTooShort", 1, 1, "0.09", false},
                      RCFieldCase{"EndNotANumber", 1, 0, "nan", false},
                      RCFieldCase{"StartInfinite", 1, 1, "inf", false},
                      RCFieldCase{"EndNoWord", 1, 0, "long", false},
                      // Digit groups would read a decimal comma as a thousand.
                      RCFieldCase{"EndDigitGroups", 1, 0, "1,500", false},
                      RCFieldCase{"AngleStepBeyond180", 2, 2, "10", false},
                      RCFieldCase{"AngleStepDown", 2, 2, "-10", true},
                      RCFieldCase{"ZeroStep", 2, 2, "0", false},
                      RCFieldCase{"AngleStartBeyond180", 2, 1, "181", false},
                      RCFieldCase{"UnboundShortEnd", 0, 0, "0.05", true},
                      RCFieldCase{"UnboundEndAtStart", 0, 0, "1", false}),
    [](const ::testing::TestParamInfo<RCFieldCase>& info) { return std::string(info.param.name); });

TEST_F(RCWidgetTest, StepCountsGoThroughTheFieldsCheck)
{
    // Has to exist before the entry, so that the message box is answered and recorded instead of
    // waiting for a user.
    testsupport::ScopedModalAnswers answers;
    Type(editor.NumStepsField(), QStringLiteral("0"));
    // Lets a box that is raised through the event loop appear before the count.
    QApplication::processEvents();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Invalid Field Entry"));
    EXPECT_TRUE(answers.Asked()[0].text.contains(QStringLiteral("Reaction Path Coordinate, # of Steps")));
    EXPECT_EQ(editor.NumStepsField()->text(), QStringLiteral("10"));
    EXPECT_EQ(editor.Data().NumSteps(), 10);

    // Changing the count keeps start and end, so the step becomes (2 - 1) / 4 = 0.25.
    Type(editor.NumStepsField(), QStringLiteral("4"));
    EXPECT_EQ(editor.Data().NumSteps(), 4);
    EXPECT_EQ(editor.StepSizeField()->text(), QStringLiteral("0.25"));
    EXPECT_EQ(editor.EndValueField()->text(), QStringLiteral("2"));
}

TEST_F(RCWidgetTest, TypedListIsTakenOnReturnAndOnLeavingIt)
{
    editor.show();
    // Leaving the list is noticed through a focus change, which needs an active window.
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));

    EXPECT_TRUE(editor.ValuesEditor()->isReadOnly());
    EXPECT_FALSE(editor.ParameterPanel()->isHidden());
    ChooseSpecify();
    EXPECT_TRUE(editor.ParameterPanel()->isHidden());
    EXPECT_FALSE(editor.ValuesEditor()->isReadOnly());
    EXPECT_EQ(editor.Data().StepMethod(), 1);
    // The list starts out as a copy of the equally spaced values, two spaces apart.
    EXPECT_EQ(editor.ValuesEditor()->toPlainText(),
              QStringLiteral("1  1.1  1.2  1.3  1.4  1.5  1.6  1.7  1.8  1.9  2"));

    // Commas, semicolons and blanks all separate values, and a list that is taken keeps the text
    // as typed.
    TypeList(QStringLiteral("1.0, 1.5; 2.0"));
    QTest::keyClick(editor.ValuesEditor(), Qt::Key_Return);
    EXPECT_EQ(editor.Data().Values(1), QList<double>({1.0, 1.5, 2.0}));
    EXPECT_EQ(editor.ValuesEditor()->toPlainText(), QStringLiteral("1.0, 1.5; 2.0"));

    // A colon is one more separator, not a range: two values result.
    TypeList(QStringLiteral("1.1:1.3"));
    editor.StepMethodCombo()->setFocus();
    EXPECT_FALSE(editor.ValuesEditor()->hasFocus());
    EXPECT_EQ(editor.Data().Values(1), QList<double>({1.1, 1.3}));

    // One bad word refuses the whole list; 1.2 is not stored either, and the text is written anew
    // from the stored values.
    TypeList(QStringLiteral("1.2 nan"));
    QTest::keyClick(editor.ValuesEditor(), Qt::Key_Return);
    EXPECT_EQ(editor.Data().Values(1), QList<double>({1.1, 1.3}));
    EXPECT_EQ(editor.ValuesEditor()->toPlainText(), QStringLiteral("1.1  1.3"));

    // Emptying the editor and leaving it keeps the values.
    TypeList(QStringLiteral("  "));
    editor.StepMethodCombo()->setFocus();
    EXPECT_EQ(editor.Data().Values(1), QList<double>({1.1, 1.3}));
    EXPECT_EQ(editor.ValuesEditor()->toPlainText(), QStringLiteral("1.1  1.3"));
}

TEST_F(RCWidgetTest, ListsOutsideTheCoordinatesRangeAreRefused)
{
    struct ListCase
    {
        int bond, angle, dihedral;
        const char* text;
        bool taken;
    };
    // An angle may reach 180 but not 190, a bond of 0.05 is too short, and a dihedral may pass
    // 180. With nothing bound, even -5 is taken.
    const ListCase cases[] = {{0, -1, 0, "90 190", false}, {0, -1, 0, "90 180", true},
                              {-1, 0, 0, "1.0 0.05", false}, {0, 0, -1, "-170 190", true},
                              {0, 0, 0, "-5 0.01", true}};
    atoms.Place(1.0, 120.0);
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh data for each case also puts the step method back to equal spacing, which
        // ChooseSpecify relies on.
        Bind(c.bond, c.angle, c.dihedral);
        ChooseSpecify();
        const QList<double> stored = editor.Data().Values(1);
        const QString shown = editor.ValuesEditor()->toPlainText();
        TypeList(QString::fromLatin1(c.text));
        QTest::keyClick(editor.ValuesEditor(), Qt::Key_Return);
        if (c.taken) {
            EXPECT_NE(editor.Data().Values(1), stored);
        } else {
            EXPECT_EQ(editor.Data().Values(1), stored);
            EXPECT_EQ(editor.ValuesEditor()->toPlainText(), shown);
        }
    }
}

TEST_F(RCWidgetTest, GridEditorEditsOnlyStepsAndStepSize)
{
    // The bond is 1.0 here, so a centred grid of ten steps of 0.1 starts at 0.5.
    Bind(-1, 0, 0, true);
    EXPECT_DOUBLE_EQ(editor.Data().StartValue(), 0.5);
    // The casts give the list one common element type, which the loop needs.
    for (QWidget* locked : {static_cast<QWidget*>(editor.StartValueField()),
                            static_cast<QWidget*>(editor.EndValueField()),
                            static_cast<QWidget*>(editor.StepMethodCombo()),
                            static_cast<QWidget*>(editor.ValuesEditor())})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    EXPECT_TRUE(editor.NumStepsField()->isEnabled());
    EXPECT_TRUE(editor.StepSizeField()->isEnabled());

    // The centre stays at 1.0 and the start moves: 1.0 - 5 * 0.05 = 0.75.
    Type(editor.StepSizeField(), QStringLiteral("0.05"));
    EXPECT_DOUBLE_EQ(editor.Data().StepSize(), 0.05);
    EXPECT_EQ(editor.StartValueField()->text(), QStringLiteral("0.75"));
    // Two steps on either side of 1.0 now: 1.0 - 2 * 0.05 = 0.9 and 1.0 + 2 * 0.05 = 1.1.
    Type(editor.NumStepsField(), QStringLiteral("4"));
    EXPECT_EQ(editor.StartValueField()->text(), QStringLiteral("0.9"));
    EXPECT_EQ(editor.EndValueField()->text(), QStringLiteral("1.1"));
}

} // namespace
