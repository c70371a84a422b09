// The contour dialog: the grid and plane it reads from its fields, the
// refusals of OK, the value sources the results allow, the plane selector's
// round trip, and the cube it names after the cube has left the molecule.

#include "surfdialogsupport.h"

#include "dialogs/surfaces/askforfunc.h"
#include "dialogs/surfaces/contourdialog.h"
#include "dialogs/surfaces/planeselector.h"
#include "graphics/surfaces/cubegrid.h"
#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

using surfdialogs::SurfDialogTest;
using testsupport::ScopedModalAnswers;

// Works a contour dialog through its own widgets: text goes into the fields by key presses,
// buttons are found by object name and clicked, and the plane and index ranges are read back with
// getGridData(). Open() comes first in a test, since it attaches results, adds the cubes and binds
// before asking m_dialog for the dialog. The dialog stays tied to m_dialog, so removing a cube,
// changing the molecule or closing the window there has to show up here too. A refused OK is seen
// as a caught modal message with the dialog still visible, an accepted or cancelled one as a
// DoneSignal and a result.
class ContourDialogTest : public SurfDialogTest
{
protected:
    // Results of a checkpoint file (engine ones when asked) with the number
    // of generated cubes, and the contour dialog opened by "New Contour".
    CContourDialog* Open(bool engine = false, int cubes = 0)
    {
        // The results and cubes are in place before Bind(), so the dialog opens on a molecule that
        // already has them.
        AttachWithDensities(8, engine);
        for (int i = 0; i < cubes; ++i)
            Generated(QStringLiteral("tmp/cube%1.cub").arg(i));
        Bind();
        // The dialog is fetched only after this action has opened it. The pointer stays good after
        // a close, because a later "New Contour" shows the same dialog again.
        m_dialog->ContourActionSlot(CSurfDialog::NewContourId);
        return m_dialog->ContourDialog();
    }

    static void Type(RInputField* field, const QString& text)
    {
        // Selecting everything makes the typed text replace the field's content. Without it "7"
        // would be added to "5.0" instead of taking its place. Return then ends the edit as a user
        // would.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    static QPushButton* Button(CContourDialog* dialog, const char* name)
    {
        // An unknown name gives a null pointer, and the callers click the result without testing
        // it, so the names must match the dialog's object names exactly.
        return dialog->findChild<QPushButton*>(QLatin1String(name));
    }

    // The position is not checked against the list, so it must be below Cubes().size(). The
    // molecule keeps ownership. After a removal the same position can mean another cube, so a test
    // that needs one particular cube keeps the pointer.
    CCube* Cube(int position) const { return m_molecule->Cubes()[std::size_t(position)].get(); }
};

// One set of typed grid fields and the index ranges they must give. The bounds are in the order
// row first, row last, column first, column last, as the "Points" case shows: "0", "20", "-3", "4"
// gives rows 0 to 20 and columns -3 to 4.
struct GridCase
{
    const char* name;
    // True to type the bounds as grid indices, false to type them in angstroms.
    bool points;
    const char* bounds[4];
    const char* resolution;
    // When false, the six numbers below are never compared and are just filled with zeros.
    bool valid;
    int rowFirst, rowLast, rowStep, columnFirst, columnLast, columnStep;
};

class ContourGridTest : public ContourDialogTest, public ::testing::WithParamInterface<GridCase>
{
};

TEST_P(ContourGridTest, TheBoundsGiveTheIndexRanges)
{
    const GridCase& c = GetParam();
    CContourDialog* dialog = Open();
    // One step down moves from angstroms to points. It has to come before the bounds are typed,
    // because changing the unit rewrites the bound fields.
    if (c.points)
        QTest::keyClick(dialog->UnitCombo(), Qt::Key_Down);
    for (int i = 0; i < 4; ++i)
        Type(dialog->BoundField(i), QLatin1String(c.bounds[i]));
    Type(dialog->ResolutionField(), QLatin1String(c.resolution));

    CGridPlaneDef definition;
    // The return value alone tells whether the grid can be used. The same bad input must then also
    // stop OK, which is why the refused cases go on to click it.
    ASSERT_EQ(dialog->getGridData(&definition), c.valid);
    if (!c.valid) {
        // Set up before the click, because the refusal opens its modal message while the click is
        // still being handled.
        ScopedModalAnswers answers;
        QTest::mouseClick(Button(dialog, "okay_button"), Qt::LeftButton);
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Invalid Grid"));
        EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Grid interval cannot have zero points."));
        // A refusal leaves the dialog open, so the bounds can be corrected.
        EXPECT_TRUE(dialog->isVisible());
        return;
    }
    // Bounds in angstroms are divided by the resolution and moved one index outwards. For
    // "BelowOneSpacing", 0.05 / 0.1 is half a spacing and counts as index 0, so 0 to 0.05 becomes
    // -1 to 1. "Reversed" moves outwards too, from 50 to 51 and from -50 to -51. Bounds typed in
    // points are taken as they stand. In "IndexBeyondInt", 3e8 / 0.1 is 3e9, above the largest
    // 32-bit int, 2147483647.
    EXPECT_EQ(definition.rowFirst, c.rowFirst);
    EXPECT_EQ(definition.rowLast, c.rowLast);
    // The step carries the direction: 1 when the first index is below the last, -1 when it is
    // above.
    EXPECT_EQ(definition.rowStep, c.rowStep);
    EXPECT_EQ(definition.columnFirst, c.columnFirst);
    EXPECT_EQ(definition.columnLast, c.columnLast);
    EXPECT_EQ(definition.columnStep, c.columnStep);
    // The expected value is converted from the very text that was typed, so both sides hold the
    // same nearest double to 0.1. One resolution field serves rows and columns.
    EXPECT_DOUBLE_EQ(definition.rowSpacing, QByteArray(c.resolution).toDouble());
    EXPECT_DOUBLE_EQ(definition.columnSpacing, definition.rowSpacing);
}

// The defaults reach one spacing beyond each bound: 103 x 103 points.
// Bounds whose index at the resolution does not fit an int are refused.
INSTANTIATE_TEST_SUITE_P(
    Grids, ContourGridTest,
    ::testing::Values(GridCase{"Defaults", false, {"-5.0", "5.0", "-5.0", "5.0"}, "0.1", true, -51, 51, 1, -51, 51, 1},
                      GridCase{"EqualBounds", false, {"-5", "-5", "-5.0", "5.0"}, "0.1", false, 0, 0, 0, 0, 0, 0},
                      GridCase{"BelowOneSpacing", false, {"0", "0.05", "0", "0.05"}, "0.1", true, -1, 1, 1, -1, 1, 1},
                      GridCase{"Reversed", false, {"5", "-5", "5", "-5"}, "0.1", true, 51, -51, -1, 51, -51, -1},
                      GridCase{"Points", true, {"0", "20", "-3", "4"}, "0.1", true, 0, 20, 1, -3, 4, 1},
                      GridCase{"EqualPoints", true, {"0", "20", "4", "4"}, "0.1", false, 0, 0, 0, 0, 0, 0},
                      GridCase{"IndexBeyondInt", false, {"-5", "3e8", "-5", "5"}, "0.1", false, 0, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST_F(ContourDialogTest, BackToAngstromsResetsTheBounds)
{
    CContourDialog* dialog = Open();
    QTest::keyClick(dialog->UnitCombo(), Qt::Key_Down);
    // The default -5.0 at a spacing of 0.1 is index -50. The extra spacing is not shown here, as
    // it is added only when angstrom bounds are read.
    EXPECT_EQ(dialog->BoundField(0)->text(), QStringLiteral("-50"));
    Type(dialog->BoundField(1), QStringLiteral("7"));
    // Going back does not convert the typed 7 points into 0.7 angstroms. The default bounds return
    // instead, so what was typed in points is lost.
    QTest::keyClick(dialog->UnitCombo(), Qt::Key_Up);
    EXPECT_EQ(dialog->BoundField(0)->text(), QStringLiteral("-5.0"));
    EXPECT_EQ(dialog->BoundField(1)->text(), QStringLiteral("5.0"));
    CGridPlaneDef definition;
    ASSERT_TRUE(dialog->getGridData(&definition));
    // The reset reaches the grid as well as the texts: 5.0 / 0.1 is 50, plus one spacing is 51.
    EXPECT_EQ(definition.rowLast, 51);
}

TEST_F(ContourDialogTest, ThePlaneIsNormalisedAndAZeroNormalRefused)
{
    CContourDialog* dialog = Open();
    // Counts across the whole test, so the later checks expect running totals: 0 after the
    // refusal, 1 after Cancel, 2 after OK.
    QSignalSpy done(dialog, &CContourDialog::DoneSignal);
    const char* const normal[3] = {"0", "0", "2"};
    for (int axis = 0; axis < 3; ++axis) {
        Type(dialog->NormalField(axis), QLatin1String(normal[axis]));
        Type(dialog->OriginField(axis), QLatin1String(axis == 2 ? "1" : "0"));
    }
    CGridPlaneDef definition;
    ASSERT_TRUE(dialog->getGridData(&definition));
    // The normal (0, 0, 2) is divided by its length 2. The last coefficient then follows from the
    // origin (0, 0, 1) as -(a*x + b*y + c*z) = -1, using the unit normal. With the typed normal it
    // would be -2.
    EXPECT_DOUBLE_EQ(definition.a, 0.0);
    EXPECT_DOUBLE_EQ(definition.b, 0.0);
    EXPECT_DOUBLE_EQ(definition.c, 1.0);
    EXPECT_DOUBLE_EQ(definition.d, -1.0);
    EXPECT_DOUBLE_EQ(definition.origin[2], 1.0);

    // The other two components are already 0, so this makes the whole vector zero, which has no
    // direction to normalise.
    Type(dialog->NormalField(2), QStringLiteral("0"));
    {
        ScopedModalAnswers answers;
        QTest::mouseClick(Button(dialog, "okay_button"), Qt::LeftButton);
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Invalid Plane"));
        EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Normal vector cannot be zero length."));
    }
    EXPECT_TRUE(dialog->isVisible());
    // A refused OK is not an end of the dialog, so listeners hear nothing.
    EXPECT_EQ(done.count(), 0);

    // Cancel does not validate: the zero normal is still in the field, yet the dialog closes and
    // reports once.
    QTest::mouseClick(Button(dialog, "cancel_button"), Qt::LeftButton);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());

    // A usable normal has to be back before OK can succeed. The dialog was only hidden by Cancel,
    // so its fields can still be filled.
    Type(dialog->NormalField(2), QStringLiteral("1"));
    dialog->show();
    QTest::mouseClick(Button(dialog, "okay_button"), Qt::LeftButton);
    ASSERT_EQ(done.count(), 2);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// A normal whose squared length overflows still names a direction.
TEST_F(ContourDialogTest, AHugeNormalIsNormalisedToItsDirection)
{
    // Squaring 1e200 gives 1e400, beyond the range of a double, so a plain sum of squares would be
    // infinite and dividing by its root would give 0. The second case has the length 5e300, hence
    // 3/5 = 0.6 and -4/5 = -0.8.
    CContourDialog* dialog = Open();
    struct
    {
        const char* normal[3];
        double unit[3];
    } const cases[] = {
        {{"1e200", "0", "0"}, {1.0, 0.0, 0.0}},
        {{"3e300", "-4e300", "0"}, {0.6, -0.8, 0.0}},
    };
    for (const auto& c : cases) {
        // All three components are typed in each pass, so nothing of the previous case stays in
        // the fields.
        for (int axis = 0; axis < 3; ++axis) {
            Type(dialog->NormalField(axis), QLatin1String(c.normal[axis]));
            Type(dialog->OriginField(axis), QLatin1String(axis == 0 ? "2" : "0"));
        }
        CGridPlaneDef definition;
        ASSERT_TRUE(dialog->getGridData(&definition)) << c.normal[0];
        EXPECT_DOUBLE_EQ(definition.a, c.unit[0]) << c.normal[0];
        EXPECT_DOUBLE_EQ(definition.b, c.unit[1]) << c.normal[0];
        EXPECT_DOUBLE_EQ(definition.c, c.unit[2]) << c.normal[0];
        // The origin is (2, 0, 0), so only the first component counts: -2.0 for the first case and
        // -1.2 for the second.
        EXPECT_DOUBLE_EQ(definition.d, -2.0 * c.unit[0]) << c.normal[0];
    }
}

TEST_F(ContourDialogTest, WithoutEngineResultsOnlyCubesAreOffered)
{
    CContourDialog* dialog = Open(false, 2);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Generate Contours"));
    EXPECT_TRUE(dialog->ExistingCubeButton()->isChecked());
    EXPECT_FALSE(dialog->GenerateButton()->isEnabled());
    EXPECT_EQ(dialog->SourceStack()->currentWidget(), dialog->CubeList());
    ASSERT_EQ(dialog->CubeList()->count(), 2);
    // The first cube is chosen without a click, so OK has a source from the start.
    EXPECT_EQ(dialog->SelectedCube(), Cube(0));
    dialog->CubeList()->setCurrentRow(1);
    EXPECT_EQ(dialog->SelectedCube(), Cube(1));
    // While a cube is the source there is no function, which is told by -1.
    EXPECT_EQ(dialog->FunctionKind(), -1);
    // These are the levels present without any input: fourteen values, from 0.001 up to 20.
    EXPECT_EQ(dialog->Levels().size(), 14u);
    EXPECT_DOUBLE_EQ(dialog->Levels().front(), 0.001);
    EXPECT_DOUBLE_EQ(dialog->Levels().back(), 20.0);
}

TEST_F(ContourDialogTest, WithEngineResultsAndNoCubeOnlyAFunctionIsOffered)
{
    CContourDialog* dialog = Open(true, 0);
    EXPECT_TRUE(dialog->GenerateButton()->isChecked());
    EXPECT_FALSE(dialog->ExistingCubeButton()->isEnabled());
    EXPECT_EQ(dialog->SourceStack()->currentWidget(), dialog->Chooser());
    // With an empty list the answer is a null pointer, which callers must expect.
    EXPECT_EQ(dialog->SelectedCube(), nullptr);
    EXPECT_EQ(dialog->FunctionKind(), CAskForFunc::ElectrostaticPotential);
    EXPECT_EQ(dialog->FunctionName(), QStringLiteral("ESP"));
}

TEST_F(ContourDialogTest, ARemovedCubeMakesNoContour)
{
    CContourDialog* dialog = Open(false, 1);
    ASSERT_EQ(dialog->SelectedCube(), Cube(0));
    // The removal goes through the surfaces dialog while the contour dialog is open, so the list
    // here must drop its entry at once. From here on Cube(0) must not be called, as the molecule
    // has no cube left.
    m_dialog->CubeActionSlot(CSurfDialog::RemoveCubeId);
    ASSERT_TRUE(m_molecule->Cubes().empty());
    EXPECT_EQ(dialog->CubeList()->count(), 0);
    QSignalSpy done(dialog, &CContourDialog::DoneSignal);
    QTest::mouseClick(Button(dialog, "okay_button"), Qt::LeftButton);
    ASSERT_EQ(done.count(), 1);
    // OK is accepted even with nothing to draw. The missing cube shows only in the null
    // SelectedCube(), and no contour is added to the molecule.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->SelectedCube(), nullptr);
    EXPECT_TRUE(m_molecule->Contours().empty());
}

TEST_F(ContourDialogTest, TheChosenCubeStaysChosenWhileListed)
{
    CContourDialog* dialog = Open(false, 3);
    dialog->CubeList()->setCurrentRow(2);
    // Kept as a pointer, because the removal below moves this cube from position 2 to position 1.
    CCube* chosen = Cube(2);
    // The surfaces dialog removes its own current cube, the first.
    Select(m_dialog->CubeList(), 0);
    m_dialog->CubeActionSlot(CSurfDialog::RemoveCubeId);
    ASSERT_EQ(m_molecule->Cubes().size(), 2u);
    EXPECT_EQ(dialog->CubeList()->count(), 2);
    // The choice follows the cube and not the row number. Keeping row 2 would point past the end
    // of a list of two.
    EXPECT_EQ(dialog->SelectedCube(), chosen);
    EXPECT_EQ(dialog->CubeList()->currentRow(), 1);
}

TEST_F(ContourDialogTest, ThePlaneSelectorStartsFromTheFieldsAndAnswersIntoThem)
{
    CContourDialog* dialog = Open();
    Type(dialog->NormalField(2), QStringLiteral("2"));
    Type(dialog->OriginField(0), QStringLiteral("1"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("define_plane_button")), Qt::LeftButton);
    CPlaneSelector* selector = dialog->PlaneSelector();
    // The selector is asked for only after the button has opened it, and the rest of the test
    // depends on it.
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isVisible());
    EXPECT_EQ(selector->windowTitle(), QStringLiteral("Generate Contours - Define Plane"));
    EXPECT_EQ(selector->Molecule(), m_molecule.data());
    double origin[3];
    double normalPoint[3];
    ASSERT_TRUE(selector->GetNormalVertices(origin, normalPoint));
    EXPECT_DOUBLE_EQ(origin[0], 1.0);
    // The typed normal 2 arrives as 1, so the selector is handed the direction at unit length.
    EXPECT_DOUBLE_EQ(normalPoint[2], 1.0);

    // A plane typed in the dialog reaches the open selector.
    Type(dialog->OriginField(1), QStringLiteral("4"));
    ASSERT_TRUE(selector->GetNormalVertices(origin, normalPoint));
    EXPECT_DOUBLE_EQ(origin[1], 4.0);

    // Every component differs from what the fields held or confirms an overwrite: the normal's
    // third field has to go from 2 to 0.
    const double newOrigin[3] = {1, 1, 1};
    const double newNormal[3] = {0, 2, 0};
    selector->SetOriginAndNormal(newOrigin, newNormal);
    selector->accept();
    // The way back does not normalise: the length 2 is written into the field as given, and
    // scaling is left to getGridData().
    EXPECT_EQ(dialog->NormalField(1)->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog->NormalField(2)->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog->OriginField(2)->text(), QStringLiteral("1"));
    // Once finished, the selector lets go of the molecule, so it does not hold on to one that may
    // go away.
    EXPECT_EQ(selector->Molecule(), nullptr);

    // Cancel leaves the fields; closing the dialog closes the selector.
    dialog->SelectPlaneSlot();
    // The two vectors are swapped on purpose. If Cancel wrote them back, the normal's second field
    // would read 1 instead of 2.
    selector->SetOriginAndNormal(newNormal, newOrigin);
    selector->reject();
    EXPECT_EQ(dialog->NormalField(1)->text(), QStringLiteral("2"));
    dialog->SelectPlaneSlot();
    dialog->reject();
    EXPECT_FALSE(selector->isVisible());
}

// The surfaces window follows its view to another molecule (another step of
// a group, say) while the selector is open: atom tags then name the atoms of
// the molecule shown, not those of the one the selector was opened on.
TEST_F(ContourDialogTest, AnOpenSelectorAveragesTheAtomsOfTheMoleculeNowShown)
{
    CContourDialog* dialog = Open();
    dialog->SelectPlaneSlot();
    CPlaneSelector* selector = dialog->PlaneSelector();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->Molecule(), m_molecule.data());

    // A local object, so the surfaces dialog has to be set back to m_molecule before the test ends
    // and this one is destroyed.
    CMolecule other;
    other.GetAtomList()->AddAtom(new CAtom(6, 7, 8, 9), false, false);
    m_dialog->SetMolecule(&other);
    EXPECT_EQ(selector->Molecule(), &other);
    // Tag 1 is the only atom of the new molecule, at (7, 8, 9). The average over a single atom is
    // its own position, so other numbers would mean the tag was looked up in the old molecule.
    Type(selector->AtomListField(CPlaneSelector::OriginVertex), QStringLiteral("1"));
    double origin[3];
    double normalPoint[3];
    ASSERT_TRUE(selector->GetNormalVertices(origin, normalPoint));
    EXPECT_DOUBLE_EQ(origin[0], 7.0);
    EXPECT_DOUBLE_EQ(origin[1], 8.0);
    EXPECT_DOUBLE_EQ(origin[2], 9.0);

    m_dialog->SetMolecule(m_molecule.data());
    EXPECT_EQ(selector->Molecule(), m_molecule.data());
    dialog->reject();
}

// Coordinates of a million or more come back in exponent form, which the
// fields must still read as the values shown.
TEST_F(ContourDialogTest, ALargePlaneFromTheSelectorIsReadAsShown)
{
    CContourDialog* dialog = Open();
    // Values that the selector's answer must replace. If a field kept its old 1, the origin or the
    // first coefficient below would be wrong.
    Type(dialog->OriginField(0), QStringLiteral("1"));
    Type(dialog->NormalField(0), QStringLiteral("1"));
    dialog->SelectPlaneSlot();
    CPlaneSelector* selector = dialog->PlaneSelector();
    ASSERT_NE(selector, nullptr);
    const double origin[3] = {3e6, 0, 0};
    const double normal[3] = {0, 0, 2e6};
    selector->SetOriginAndNormal(origin, normal);
    selector->accept();

    CGridPlaneDef definition;
    // On failure the field's text is printed, since the form of the number is what this test
    // depends on.
    ASSERT_TRUE(dialog->getGridData(&definition)) << dialog->OriginField(0)->text().toStdString();
    EXPECT_DOUBLE_EQ(definition.origin[0], 3e6);
    EXPECT_DOUBLE_EQ(definition.a, 0.0);
    // The normal (0, 0, 2e6) has length 2e6, so its unit form is (0, 0, 1).
    EXPECT_DOUBLE_EQ(definition.c, 1.0);
}

TEST_F(ContourDialogTest, ClosingTheSurfacesWindowClosesTheContourDialog)
{
    CContourDialog* dialog = Open();
    m_dialog->show();
    QSignalSpy done(dialog, &CContourDialog::DoneSignal);
    QTest::mouseClick(m_dialog->findChild<QPushButton*>(QStringLiteral("close_button")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(done.count(), 1);
    // Closing the parent window counts as Cancel: one DoneSignal and a rejected result.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The next "New Contour" shows the same dialog.
    m_dialog->ContourActionSlot(CSurfDialog::NewContourId);
    EXPECT_EQ(m_dialog->ContourDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ContourDialogTest, AWrittenDefinitionReadsBackInPoints)
{
    CContourDialog* dialog = Open();
    CGridPlaneDef written;
    // (0.6, 0.8, 0) already has length 1, so normalising on the way back leaves it as it is. The
    // last coefficient is not set here, because reading works it out from the origin.
    written.a = 0.6;
    written.b = 0.8;
    written.origin[0] = 1.5;
    written.rowFirst = -7;
    written.rowLast = 9;
    // The columns run downwards, from 4 to -2 with step -1, so the direction has to survive the
    // trip as well.
    written.columnFirst = 4;
    written.columnLast = -2;
    written.columnStep = -1;
    written.rowSpacing = written.columnSpacing = 0.25;
    dialog->setGridData(written);
    // Points keep the indices exact. In angstroms the reading would add a spacing at each end,
    // turning -7 to 9 into -8 to 10.
    EXPECT_EQ(dialog->UnitCombo()->currentIndex(), CContourDialog::PointUnit);
    CGridPlaneDef read;
    ASSERT_TRUE(dialog->getGridData(&read));
    EXPECT_DOUBLE_EQ(read.a, 0.6);
    EXPECT_DOUBLE_EQ(read.b, 0.8);
    // Derived from the fields: -(0.6 * 1.5) = -0.9.
    EXPECT_DOUBLE_EQ(read.d, -0.9);
    EXPECT_EQ(read.rowFirst, -7);
    EXPECT_EQ(read.rowLast, 9);
    EXPECT_EQ(read.columnFirst, 4);
    EXPECT_EQ(read.columnLast, -2);
    EXPECT_EQ(read.columnStep, -1);
    EXPECT_DOUBLE_EQ(read.rowSpacing, 0.25);
}

} // namespace
