// The cube generation dialog on stand-in utilities: the grid presets and the
// custom point count, the utility's kind texts, the cube arithmetic's files
// and what starts without engine results.

#include "surfdialogsupport.h"

#include "dialogs/surfaces/askforfunc.h"
#include "dialogs/surfaces/gencubedialog.h"
#include "io/results/duvarresultdata.h"
#include "main/app/gapp.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace {

// Open prepares a molecule and both utilities and brings the dialog up, RunOk presses OK and
// returns what the stub was called with, and FedLines returns what it was given on standard input.
// The two readers share m_record, so they describe only the latest run.
class GenCubeTest : public surfdialogs::SurfDialogTest
{
protected:
    // Engine results with every density, the shielding densities and ten
    // basis functions; the cube utilities ready.
    CGenCubeDialog* Open(bool engine = true)
    {
        CResultData* record = Attach(8, engine);
        // The engine fields are filled only when the record yields a CDuvarResultData; otherwise
        // the block is skipped and the dialog has no densities to offer.
        if (CDuvarResultData* results = record->AsDuvarResultData()) {
            results->numAlphaElectrons = results->numBetaElectrons = 5;
            results->numBasisFunctions = 10;
            results->moCoefficientFlags = 3;
            // 0xF sets the four lowest bits of both masks. KindTextTest later picks density rows
            // 0, 1 and 3.
            results->totalDensities = results->spinDensities = 0xF;
            results->hasGIAODensity = true;
        }
        UseVoxmake(true);
        // The lines after the command become the utility's input, one per line, with the @ words
        // replaced. For an operation on one file the second input and its "y" drop out, so the
        // output path moves up to the fourth line.
        UseCustomCommand(JobKind::VoxMix,
                         Stub("stubvoxutility.sh") + QStringLiteral("\n@KIND\n@INFILE1\ny\n@INFILE2\ny\n@OUTFILE\ny\n@SCALE\n"));
        EXPECT_TRUE(CheckVoxMixCommand(true));
        Bind()->NewCube();
        return m_dialog->CubeDialog();
    }
    void Choose(TComboBox* combo, const QString& text)
    {
        // Qt does not emit textActivated for an index set by code, so the signal is sent by hand
        // to imitate a user's choice.
        combo->setCurrentIndex(combo->findText(text));
        emit combo->textActivated(text);
    }
    // Presses OK and waits for the job to end; the stand-in's arguments.
    QStringList RunOk(CGenCubeDialog* dialog)
    {
        // A record left by an earlier run would satisfy the wait below before the new job had
        // written anything.
        QFile::remove(m_record);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okay_button")), Qt::LeftButton);
        // An empty list makes value(4) in the callers return an empty string, so a job that never
        // ran fails the comparison instead of reading out of range.
        if (!WaitForRecord())
            return {};
        // The job list has to empty first, so that the next run in the same test does not overlap
        // this one.
        EXPECT_TRUE(WaitUntil([this] { return m_list->count() == 0; }));
        QStringList arguments;
        // The stub writes each argument between angle brackets, which are cut off here: "<-2>" has
        // four characters, and mid(1, 2) leaves "-2".
        for (const QString& line : Recorded())
            if (line.startsWith(QLatin1Char('<')))
                arguments << line.mid(1, line.size() - 2);
        return arguments;
    }
    QStringList FedLines() const
    {
        QFile file(m_record + QStringLiteral(".in"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }
};

TEST_F(GenCubeTest, TheGridPresetsAndTheCustomCountReachTheUtility)
{
    CGenCubeDialog* dialog = Open();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GridSpecCombo()->currentText(), QStringLiteral("Points"));
    EXPECT_FALSE(dialog->GridSpecCombo()->isEnabled());
    dialog->Chooser()->SetKind(CAskForFunc::TotalDensity);
    QStringList arguments = RunOk(dialog);
    // The tests rely on these positions: 1 is the kind text, 2 the results file, 3 the output cube
    // and 4 the grid.
    ASSERT_EQ(arguments.size(), 6);
    EXPECT_EQ(arguments[1], QStringLiteral("density=scf"));
    EXPECT_EQ(arguments[2], m_dir.filePath(QStringLiteral("calc/result.fchk")));
    EXPECT_TRUE(GApp::IsAppTempDir(QFileInfo(arguments[3]).absolutePath()));
    // Presets are passed as negative codes, -2 for Coarse and -3 for Medium, while a custom grid
    // passes its point count as a positive number.
    EXPECT_EQ(arguments[4], QStringLiteral("-2"));
    EXPECT_FALSE(dialog->isVisible());
    // The finished job's cube joins the molecule as a temporary one.
    ASSERT_TRUE(WaitUntil([this] { return m_molecule->Cubes().size() == 1; }));
    EXPECT_TRUE(m_molecule->Cubes().front()->CubeFile()->IsTemporary());

    m_dialog->NewCube();
    RInputField* value = dialog->GridValueField();
    Choose(dialog->GridCombo(), QStringLiteral("Fine"));
    // Custom starts from the point count of the preset chosen before it: 80 after Fine here, 60
    // after Medium further down.
    Choose(dialog->GridCombo(), QStringLiteral("Custom"));
    EXPECT_EQ(value->text(), QStringLiteral("80"));
    EXPECT_TRUE(value->isEnabled());
    // Typing replaces the selected 80; without the selection the new digits would join the old
    // ones.
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("55"));
    EXPECT_EQ(RunOk(dialog).value(4), QStringLiteral("55"));
    m_dialog->NewCube();
    Choose(dialog->GridCombo(), QStringLiteral("Medium"));
    EXPECT_FALSE(value->isEnabled());
    EXPECT_EQ(RunOk(dialog).value(4), QStringLiteral("-3"));
    m_dialog->NewCube();
    Choose(dialog->GridCombo(), QStringLiteral("Custom"));
    EXPECT_EQ(value->text(), QStringLiteral("60"));
    // An emptied field is set back at once.
    value->clear();
    EXPECT_EQ(value->text(), QStringLiteral("60"));
}

TEST_F(GenCubeTest, TheGridShownAfterAMoleculeWithoutEngineResultsIsTheGridPassed)
{
    CGenCubeDialog* dialog = Open(false);
    dialog->CancelSlot();
    // The second call returns the same dialog object, so whatever the session without engine
    // results left in its grid controls is still there to go wrong.
    ASSERT_EQ(Open(true), dialog);
    dialog->Chooser()->SetKind(CAskForFunc::TotalDensity);
    ASSERT_EQ(dialog->GridCombo()->currentText(), QStringLiteral("Coarse"));
    // -2 is the code for Coarse, so the preset on display and the argument agree.
    EXPECT_EQ(RunOk(dialog).value(4), QStringLiteral("-2"));
}

struct CubeKindCase
{
    int kind;
    int densityMatrix;
    bool fullMatrix;
    const char* expected;
};

class KindTextTest : public GenCubeTest, public ::testing::WithParamInterface<CubeKindCase>
{
};

TEST_P(KindTextTest, TheChooserBecomesTheUtilitysKindText)
{
    CAskForFunc* chooser = Open()->Chooser();
    chooser->SetKind(GetParam().kind);
    ASSERT_EQ(chooser->Kind(), GetParam().kind);
    chooser->DensityCombo()->setCurrentIndex(GetParam().densityMatrix);
    // In the expected texts the full matrix puts an "f" before "spin" and "alpha", but leaves the
    // potential and the shielding density unchanged.
    chooser->FullDensityCheck()->setChecked(GetParam().fullMatrix);
    // Component row 2 and atom 3 are set for every kind, yet only the shielding density may use
    // them, as "ZZ3".
    chooser->findChild<TComboBox*>(QStringLiteral("tensor_component"))->setCurrentIndex(2);
    chooser->ShieldingAtomField()->setText(QStringLiteral("3"));
    EXPECT_EQ(m_dialog->CubeDialog()->KindText(), QLatin1String(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindTextTest,
                         ::testing::Values(CubeKindCase{CAskForFunc::TotalDensity, 0, false, "density=scf"},
                                           CubeKindCase{CAskForFunc::SpinDensity, 1, true, "fspin=mp2"},
                                           CubeKindCase{CAskForFunc::ElectrostaticPotential, 0, true, "potential=scf"},
                                           CubeKindCase{CAskForFunc::ShieldingDensity, 0, true, "ShieldingDensity=ZZ3"},
                                           CubeKindCase{CAskForFunc::AlphaDensity, 3, true, "falpha=qci"}));

TEST_F(GenCubeTest, CubeArithmeticNeedsANumberToScaleAndSquaresOneFile)
{
    CGenCubeDialog* dialog = Open();
    // Arithmetic works on existing cubes, so two are made before the dialog is opened again.
    Generated(QStringLiteral("tmp/first.cub"));
    Generated(QStringLiteral("tmp/second.cub"));
    m_dialog->NewCube();
    CAskForFunc* chooser = dialog->Chooser();
    chooser->SetKind(CAskForFunc::ScaleCube);
    ASSERT_EQ(chooser->Kind(), CAskForFunc::ScaleCube);
    EXPECT_FALSE(dialog->GridRow()->isVisibleTo(dialog));
    chooser->ScaleField()->setText(QStringLiteral("abc"));
    // With the last accepted text emptied, the field has no earlier number to fall back on in
    // place of "abc".
    chooser->ScaleField()->setLastAcceptedText(QString());
    // The slot is called directly because RunOk would wait for a record that no job is going to
    // write.
    dialog->OkaySlot();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_list->count(), 0);

    chooser->SetKind(CAskForFunc::SquareCube);
    // Row 1 is the second cube, which shows that the chosen file is passed and not simply the
    // first.
    chooser->Cube1Combo()->setCurrentIndex(1);
    RunOk(dialog);
    const QStringList fed = FedLines();
    ASSERT_GE(fed.size(), 5);
    EXPECT_EQ(fed[0], QStringLiteral("square"));
    EXPECT_EQ(fed[1], m_dir.filePath(QStringLiteral("tmp/second.cub")));
    EXPECT_EQ(fed[2], QStringLiteral("y"));
    EXPECT_TRUE(GApp::IsAppTempDir(QFileInfo(fed[3]).absolutePath())) << qPrintable(fed.join(QLatin1Char('|')));
}

TEST_F(GenCubeTest, WithoutEngineResultsOnlyArithmeticStarts)
{
    CGenCubeDialog* dialog = Open(false);
    Generated(QStringLiteral("tmp/first.cub"));
    m_dialog->NewCube();
    EXPECT_EQ(dialog->GridSpecCombo()->currentText(), QStringLiteral("Resolution"));
    EXPECT_TRUE(dialog->GridSpecCombo()->isEnabled());
    // A density needs engine results, so OK must leave the dialog open and start no job.
    dialog->Chooser()->TypeCombo()->setCurrentIndex(CAskForFunc::TotalDensity);
    dialog->OkaySlot();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_list->count(), 0);
    // The same open dialog then accepts arithmetic, which needs only the cube generated above.
    dialog->Chooser()->SetKind(CAskForFunc::SquareCube);
    ASSERT_EQ(dialog->Chooser()->Kind(), CAskForFunc::SquareCube);
    RunOk(dialog);
    EXPECT_EQ(FedLines().value(0), QStringLiteral("square"));
}

} // namespace
