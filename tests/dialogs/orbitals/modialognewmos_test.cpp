// The orbital editor's New MOs tab on real widgets: checkpoint names typed,
// proposed and refused, the Load choice and its controls, loading a formatted
// checkpoint file (and Cancel afterwards), the overwrite question, the
// guess-only input as the input reader reads it back, and guess jobs on the
// stand-in engine that succeed, fail or do not start. The window holds the
// GL surface preview, so these tests run on the X display and skip under the
// offscreen platform.

#include "../../main/jobrunfixture.h"
#include "../../rbuilder/resultsupport.h"
#include "moviewfixture.h"

#include "dialogs/orbitals/modialog.h"
#include "dialogs/setup/basiswidget.h"
#include "dialogs/setup/duvardialogdata.h"
#include "io/connection/connectionfactory.h"
#include "io/engine/connectionkcom.h"
#include "io/results/resultdata.h"
#include "main/jobs/duvarjob.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "qtprinters.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Positions of the two entries in NewMOsSourceChoice. Pick steps to them with the arrow keys and
// the tests compare currentIndex() with them, so both numbers have to follow the order of the
// entries in the window.
const int Generate = 0;
const int Load = 1;

// Shared ground of the New MOs tests: a water molecule in a temporary directory that is also the
// current one, a stub script as the engine command, and scripted answers for modal boxes. A test
// calls Open, works the tab with Enter, Pick and Click, and then reads the window and the
// molecule. RunJobsWithoutEngine replaces the engine where a test reports the end of the job
// itself or expects no job.
class MODialogNewMOs : public JobRunFixture
{
protected:
    void SetUp() override
    {
        // Comes before the base SetUp, so a skipped test has set up nothing. TearDown checks
        // IsSkipped() for the same reason.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs an X display with OpenGL";
        JobRunFixture::SetUp();
        // An ASSERT that fails inside the base SetUp returns from that function alone, so it has
        // to be asked about here before going on.
        if (HasFatalFailure())
            return;
        UseEngineDirectory();
        // The script is run through /bin/sh, with its path in quotes so that blanks in it do not
        // split the argument. arg() fills in %1 and leaves @INFILE and @OUTFILE in the command as
        // they stand.
        UseCustomCommand(JobKind::Korvane,
                         QStringLiteral("/bin/sh \"%1\" @INFILE @OUTFILE")
                             .arg(testsupport::TestDataPath(QStringLiteral("main/stubengine.sh"))));
        // The Generate button depends on an accepted engine command, so a refusal here would make
        // later button checks fail for the wrong reason.
        ASSERT_TRUE(CheckKorvaneCommand(false, true));
        // Saved before either variable is changed. VX_TEST_ENGINE is on the list although it is
        // not set here, because the engine runs set it in their own test body. The names kept are
        // string literals, so the stored pointers stay valid until TearDown.
        for (const char* name : {"VX_TEST_ENGINE", "VX_TEST_CHECKPOINT"})
            m_savedVariables.emplace_back(name, qgetenv(name));
        qputenv("VX_TEST_CHECKPOINT", QFile::encodeName(WaterCheckpoint()));
        // Typed names such as "water" are relative, and the expected ones are built with File()
        // from m_dir. The two agree because the test's directory is the current one.
        QDir::setCurrent(m_dir.path());
        // Oxygen and two hydrogens have 10 electrons when neutral. That fits the ladder {2, 2, 2,
        // 2, 2, 0, 0} used below and decides which multiplicities a typed charge allows.
        testatomlist::Fill(*m_molecule->GetAtomList(), {{8, 0.0, 0.0, 0.0}, {1, 0.96, 0.0, 0.0}, {1, -0.24, 0.93, 0.0}});
        // Starts each test from an unmodified molecule, so that IsModified() after a load shows
        // what the load did and not the filling above.
        m_molecule->SetModified(false, false);
    }

    void TearDown() override
    {
        if (IsSkipped())
            return;
        // The runner set by RunJobsWithoutEngine captures the fixture, so it must be gone before
        // the fixture is.
        CDuvarJob::SetRunner(nullptr);
        // A kept job was never run by an engine and may still be alive. If it was deleted already,
        // the QPointer holds null and the delete does nothing.
        delete m_job.data();
        // A test may have given the molecule a record from a connection opened through
        // testresults, so the molecule goes before those connections are closed.
        m_molecule.reset();
        testresults::CloseAllConnections();
        for (const auto& saved : m_savedVariables)
            qputenv(saved.first, saved.second);
        JobRunFixture::TearDown();
    }

    // The first alpha energy in this file is -19.1, while the ladder made by Open starts at -1.0.
    // Tests tell loaded orbitals from the earlier ones by that number.
    static QString WaterCheckpoint() { return testsupport::TestDataPath(QStringLiteral("io/kfchk/water.fchk")); }

    // Gives the molecule restricted orbitals of the electrons per level
    // (none: no orbitals) and opens its window on the New MOs tab.
    CMODialog* Open(const std::vector<int>& electrons = {})
    {
        // The orbitals are set before the window opens, so it starts with them. The null second
        // list stands for no separate beta orbitals.
        if (!electrons.empty()) {
            const CMOList alpha = moviewtest::Ladder(electrons);
            m_molecule->SetMODataFromSource(&alpha, nullptr);
        }
        m_molecule->OpenMODialog();
        CMODialog* dialog = m_molecule->MODialog();
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. The test
        // goes on with the dialog even if the wait fails.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->Tabs()->setCurrentIndex(CMODialog::NewMOsTab);
        return dialog;
    }

    // Types the text over the field's and confirms it with Enter. Text that
    // no key gives (a line feed) arrives as a drop or paste would put it.
    static void Enter(RInputField* field, const QString& text)
    {
        // The focus comes first, since the final Enter key is what makes the field take its text.
        // Text put in by insert() is confirmed by that same key.
        field->setFocus();
        field->clear();
        if (text.contains(QLatin1Char('\n')))
            field->insert(text);
        else
            QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Enter);
    }

    // Steps the closed choice to the position with the arrow keys.
    static void Pick(TComboBox* choice, int position)
    {
        // One key press is sent for each step: from position 0 to 3 the first loop sends three
        // Down keys and the second loop none. The loops count the steps without looking at the
        // choice again, so the check at the end finds a choice that did not follow. That ASSERT
        // leaves Pick but not the calling test.
        choice->setFocus();
        for (int at = choice->currentIndex(); at < position; ++at)
            QTest::keyClick(choice, Qt::Key_Down);
        for (int at = choice->currentIndex(); at > position; --at)
            QTest::keyClick(choice, Qt::Key_Up);
        ASSERT_EQ(choice->currentIndex(), position);
    }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A file of the test's directory, made with the content when given.
    QString File(const QString& relative, const QByteArray* content = nullptr)
    {
        // A null pointer gives just the path and makes nothing. A pointer to an empty array does
        // make a file, of zero bytes, which is how the tests put an existing checkpoint in place.
        return content ? MakeFile(relative, *content) : m_dir.filePath(relative);
    }

    // Guess jobs start without an engine; the last one is kept.
    void RunJobsWithoutEngine()
    {
        // Returning true tells the caller that the job has started, so the window stays in its
        // waiting state until a test emits Done. The job is kept in a QPointer, which turns null
        // if the job is deleted elsewhere.
        CDuvarJob::SetRunner([this](CDuvarJob& job) {
            m_job = &job;
            return true;
        });
    }

    // Needs a molecule that has orbitals, as the MO data is used without a check. Tests of a load
    // assert HasMOs() first.
    double FirstEnergy() const { return m_molecule->GetMOData()->AlphaList()->Energy(0); }

    // No answers are listed, and the overwrite question then ends as if cancelled. Tests that need
    // Ok or an accepted file dialog put their own ScopedModalAnswers in a narrower scope.
    testsupport::ScopedModalAnswers m_answers;
    // Held by pointer so that a test can close the molecule, and its window with it, in the middle
    // of a click.
    std::unique_ptr<CMolecule> m_molecule = std::make_unique<CMolecule>();
    // Null also serves as the sign that no job was started, in the tests that expect a click to
    // end before that point.
    QPointer<CDuvarJob> m_job;
    std::vector<std::pair<const char*, QByteArray>> m_savedVariables;
};

// ---- Checkpoint names

struct TypedNameCase
{
    const char* typed;
    const char* shown; // relative to the test's directory; empty: cleared
    bool refused;      // beep and "Invalid directory path."
};

class MODialogNewMOsTypedName : public MODialogNewMOs, public ::testing::WithParamInterface<TypedNameCase>
{
};

TEST_P(MODialogNewMOsTypedName, AGenerateNameBecomesAbsoluteWithTheCheckpointExtension)
{
    // Makes "sub" a directory that exists, so that "sub/guess" can be accepted while
    // "missing/guess" is refused for its directory.
    Dir(QStringLiteral("sub"));
    CMODialog* dialog = Open();
    // The counter is read before and after, since it may already hold beeps from earlier tests in
    // the same process.
    const int beeps = BeepCount();
    Enter(dialog->CheckpointField(), QLatin1String(GetParam().typed));

    const QString shown = QLatin1String(GetParam().shown);
    // The empty case is compared as it is, because File("") would give the path of the test's
    // directory and not an empty text.
    EXPECT_EQ(dialog->CheckpointField()->text(), shown.isEmpty() ? shown : File(shown));
    EXPECT_EQ(BeepCount() - beeps, GetParam().refused ? 1 : 0);
    if (GetParam().refused) {
        EXPECT_EQ(dialog->StatusLine()->currentMessage(), "Invalid directory path.");
    }
    EXPECT_EQ(dialog->GetButton()->text(), "Generate");
    // The engine command is valid here, so the button follows the name alone: enabled with one,
    // disabled once a refusal has cleared the field.
    EXPECT_EQ(dialog->GetButton()->isEnabled(), !shown.isEmpty());
}

// The second case is trimmed, reduced from sub/../sub/guess to sub/guess, and given .chk because
// it has no extension. An .fchk extension is kept. The last case is refused for its line feed
// although its directory exists.
INSTANTIATE_TEST_SUITE_P(Names, MODialogNewMOsTypedName,
                         ::testing::Values(TypedNameCase{"water", "water.chk", false},
                                           TypedNameCase{"  sub/../sub/guess  ", "sub/guess.chk", false},
                                           TypedNameCase{"sub/guess.fchk", "sub/guess.fchk", false},
                                           TypedNameCase{"missing/guess", "", true},
                                           TypedNameCase{"sub/gu\ness", "", true}));

struct ProposedNameCase
{
    const char* given; // relative to the test's directory
    bool exists;       // the proposed checkpoint file is there
    const char* shown; // relative; empty: none
};

class MODialogNewMOsProposedName : public MODialogNewMOs, public ::testing::WithParamInterface<ProposedNameCase>
{
};

TEST_P(MODialogNewMOsProposedName, TheNameGetsTheCheckpointExtensionAndExistingFilesAreLoaded)
{
    const QByteArray empty;
    // Makes the checkpoint and not the given log file. In the case of calc/water.log the name
    // looked for on disk is calc/water.chk.
    if (GetParam().exists)
        File(QStringLiteral("calc/water.chk"), &empty);
    // The directory is there in both variants, so a refusal of a calc/ name comes from its
    // characters and not from a missing directory.
    Dir(QStringLiteral("calc"));
    CMODialog* dialog = Open();
    dialog->SetCheckpointFile(File(QString::fromUtf8(GetParam().given)));

    const QString shown = QLatin1String(GetParam().shown);
    EXPECT_EQ(dialog->CheckpointField()->text(), shown.isEmpty() ? shown : File(shown));
    // A proposed name also moves the source choice: to Load when the checkpoint exists, otherwise
    // it is Generate. A typed name does not do this; see the overwrite test, where the choice
    // stays at Generate for an existing file.
    EXPECT_EQ(dialog->NewMOsSourceChoice()->currentIndex(), GetParam().exists ? Load : Generate);
    EXPECT_EQ(dialog->GetButton()->text(), GetParam().exists ? "Load" : "Generate");
}

INSTANTIATE_TEST_SUITE_P(
    Names, MODialogNewMOsProposedName,
    ::testing::Values(ProposedNameCase{"calc/water.log", false, "calc/water.chk"},
                      ProposedNameCase{"calc/water.log", true, "calc/water.chk"},
                      ProposedNameCase{"calc/water", false, "calc/water.chk"},
                      ProposedNameCase{"missing/water.log", false, ""},
                      // A name read from a file must not add lines to the
                      // engine input.
                      ProposedNameCase{"calc/wa\nter.log", false, ""},
                      ProposedNameCase{"calc/wa\rter.log", false, ""},
                      ProposedNameCase{"calc/wa\u2028ter.log", false, ""}));

struct LogFileCase
{
    bool checkpointExists;
};

class MODialogNewMOsLogFile : public MODialogNewMOs, public ::testing::WithParamInterface<LogFileCase>
{
};

TEST_P(MODialogNewMOsLogFile, AMoleculeReadFromALogProposesTheCheckpointBesideIt)
{
    const QByteArray empty;
    const QString log = File(QStringLiteral("calc/x.log"), &empty);
    if (GetParam().checkpointExists)
        File(QStringLiteral("calc/x.chk"), &empty);
    CResultData* record = testresults::Record({{8, 0, 0, 0}, {1, 0.96, 0, 0}, {1, -0.24, 0.93, 0}});
    // Ties the record to the path of the log, from which the window derives its proposal:
    // calc/x.log leads to calc/x.chk.
    ASSERT_NE(testresults::OpenRecords(6, 0, {record}, log), nullptr);
    m_molecule->SetResultData(record, false, true);
    m_molecule->SetModified(false, false);

    CMODialog* dialog = Open();
    // The proposed name is the same in both cases. Whether the file exists shows in the source
    // choice alone.
    EXPECT_EQ(dialog->CheckpointField()->text(), File(QStringLiteral("calc/x.chk")));
    EXPECT_EQ(dialog->NewMOsSourceChoice()->currentText(), GetParam().checkpointExists
                                                               ? "Load Existing Chk or FChk File"
                                                               : "Generate New Chk File");
}

INSTANTIATE_TEST_SUITE_P(Files, MODialogNewMOsLogFile, ::testing::Values(LogFileCase{false}, LogFileCase{true}));

struct BrowseCase
{
    int source;
    const char* chosen; // relative to the test's directory
    const char* shown;  // relative; empty: cleared
};

class MODialogNewMOsBrowse : public MODialogNewMOs, public ::testing::WithParamInterface<BrowseCase>
{
};

TEST_P(MODialogNewMOsBrowse, TheChosenFileIsTakenWhereItsDirectoryExists)
{
    const QByteArray empty;
    // Creates the directory "sub" along with the file, so the Generate case has a directory to put
    // its new name in.
    File(QStringLiteral("sub/have.fchk"), &empty);
    CMODialog* dialog = Open();
    Pick(dialog->NewMOsSourceChoice(), GetParam().source);
    const QString chosen = File(QLatin1String(GetParam().chosen));
    // Chooses the file in the dialog and accepts it.
    testsupport::ScopedModalAnswers accept({QDialog::Accepted});
    // Runs while the file dialog is up, before it is answered with Accepted. The cast leaves other
    // kinds of dialog alone, and the path is captured by reference, which holds because it
    // outlives the click.
    accept.SetInspector([&chosen](QDialog& asked) {
        if (auto* files = qobject_cast<QFileDialog*>(&asked))
            files->selectFile(chosen);
    });
    Click(dialog->CheckpointBrowseButton());

    ASSERT_EQ(accept.Asked().size(), 1u);
    EXPECT_EQ(accept.Asked()[0].caption, "Specify New or Existing Korvane Checkpoint File");
    const QString shown = QLatin1String(GetParam().shown);
    EXPECT_EQ(dialog->CheckpointField()->text(), shown.isEmpty() ? shown : File(shown));
    EXPECT_EQ(dialog->GetButton()->isEnabled(), !shown.isEmpty());
    if (!shown.isEmpty()) {
        // Accepting a file also moves the current directory to the file's, so names typed
        // afterwards are relative to that place.
        EXPECT_EQ(QDir::currentPath(), QFileInfo(File(shown)).absolutePath());
    }
}

// Load needs the file itself, so sub/none.fchk is cleared although its directory exists. Generate
// needs just the directory: sub/picked is taken and gets .chk, while missing/picked is cleared.
INSTANTIATE_TEST_SUITE_P(Choices, MODialogNewMOsBrowse,
                         ::testing::Values(BrowseCase{Generate, "sub/picked", "sub/picked.chk"},
                                           BrowseCase{Load, "sub/have.fchk", "sub/have.fchk"},
                                           BrowseCase{Load, "sub/none.fchk", ""},
                                           BrowseCase{Generate, "missing/picked", ""}));

TEST_F(MODialogNewMOs, WithoutTheEngineNothingCanBeGeneratedButFilesStillLoad)
{
    // Undoes the usable engine of SetUp before the window is opened. The ASSERT below confirms
    // that the command is now refused.
    SetExecutionMode(JobKind::Korvane, 1);
    ASSERT_FALSE(CheckKorvaneCommand(false, true));
    const QByteArray empty;
    const QString existing = File(QStringLiteral("have.fchk"), &empty);
    CMODialog* dialog = Open();
    // The name itself is fine, so the disabled button is due to the engine. The same button is
    // enabled for Load below, which reads a file and starts nothing.
    Enter(dialog->CheckpointField(), QStringLiteral("new"));
    EXPECT_EQ(dialog->GetButton()->text(), "Generate");
    EXPECT_FALSE(dialog->GetButton()->isEnabled());

    Pick(dialog->NewMOsSourceChoice(), Load);
    Enter(dialog->CheckpointField(), existing);
    EXPECT_EQ(dialog->GetButton()->text(), "Load");
    EXPECT_TRUE(dialog->GetButton()->isEnabled());
}

// ---- Loading

struct LoadChoiceCase
{
    bool orbitals;
};

class MODialogNewMOsLoadChoice : public MODialogNewMOs, public ::testing::WithParamInterface<LoadChoiceCase>
{
};

TEST_P(MODialogNewMOsLoadChoice, LoadTakesTheModelFromTheFileAndChargeAndSpinUnlessOrbitalsAreEdited)
{
    CMODialog* dialog = Open(GetParam().orbitals ? std::vector<int>{2, 2, 2, 2, 2, 0, 0} : std::vector<int>{});
    // These controls describe the calculation. In Load mode the file decides it, so they are
    // disabled whether or not the molecule has orbitals.
    QWidget* const model[] = {dialog->GuessMethodChoice(), dialog->OrbitalKindChoice(), dialog->WavefunctionChoice(),
                              dialog->BasisChooser()->findChild<TComboBox*>(QStringLiteral("base"))};
    for (QWidget* control : model)
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(dialog->ChargeField()->isEnabled());

    Pick(dialog->NewMOsSourceChoice(), Load);
    for (QWidget* control : model)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // Charge and spin differ from the controls above: they stay usable in Load mode when the
    // molecule already has orbitals, and are locked when it has none.
    EXPECT_EQ(dialog->ChargeField()->isEnabled(), GetParam().orbitals);
    EXPECT_EQ(dialog->SpinStack()->isEnabled(), GetParam().orbitals);
    EXPECT_EQ(dialog->GetButton()->text(), "Load");

    // Going back must release what Load locked; a control left disabled would block the next
    // guess.
    Pick(dialog->NewMOsSourceChoice(), Generate);
    EXPECT_TRUE(dialog->WavefunctionChoice()->isEnabled());
    EXPECT_TRUE(dialog->ChargeField()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Molecules, MODialogNewMOsLoadChoice,
                         ::testing::Values(LoadChoiceCase{false}, LoadChoiceCase{true}));

TEST_F(MODialogNewMOs, LoadingAFileThatWentMeanwhileSaysItDoesNotExist)
{
    const QByteArray empty;
    const QString name = File(QStringLiteral("gone.chk"), &empty);
    CMODialog* dialog = Open();
    dialog->SetCheckpointFile(name);
    ASSERT_TRUE(dialog->GetButton()->isEnabled());
    // Removed after the name was accepted and the button enabled, so the click itself has to look
    // for the file again.
    QFile::remove(name);

    Click(dialog->GetButton());
    ASSERT_EQ(m_answers.Asked().size(), 1u);
    EXPECT_EQ(m_answers.Asked()[0].caption, "Loading MOs From Existing Checkpoint File");
    EXPECT_EQ(m_answers.Asked()[0].text, "Specified Korvane checkpoint file does not exist.");
    EXPECT_FALSE(m_molecule->HasMOs());
}

TEST_F(MODialogNewMOs, ATypedFormattedCheckpointLoadsAndCancelGoesBackToTheOrbitalsBefore)
{
    const QString name = File(QStringLiteral("water.fchk"));
    ASSERT_TRUE(QFile::copy(WaterCheckpoint(), name));
    CMODialog* dialog = Open({2, 2, 2, 2, 2, 0, 0});
    Pick(dialog->NewMOsSourceChoice(), Load);
    Enter(dialog->CheckpointField(), QStringLiteral("water.fchk"));
    ASSERT_EQ(dialog->CheckpointField()->text(), name);

    Click(dialog->GetButton());
    // A load that works asks nothing, so even one recorded box means that an error or a question
    // came up.
    EXPECT_TRUE(m_answers.Asked().empty());
    ASSERT_TRUE(m_molecule->HasMOs());
    EXPECT_DOUBLE_EQ(FirstEnergy(), -19.1);
    // Compares pointers: the diagram has to show the molecule's present orbital object. Equal
    // values in a stale one would not do.
    EXPECT_EQ(dialog->Diagram()->MOData(), m_molecule->GetMOData());
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), "MOs updated.");
    ASSERT_NE(m_molecule->OrbitalSource(), nullptr);
    EXPECT_EQ(m_molecule->OrbitalSource()->FileType(), 8);
    // After a load the window keeps two sets: the loaded one, starting at -19.1, and the one to go
    // back to, starting at -1.0. Cancel below puts the second back into the molecule.
    EXPECT_DOUBLE_EQ(dialog->LoadedCopy()->AlphaList()->Energy(0), -19.1);
    // The file's geometry came with it and did not drop the new orbitals.
    EXPECT_TRUE(m_molecule->IsModified());
    EXPECT_DOUBLE_EQ(dialog->RestoreCopy()->AlphaList()->Energy(0), -1.0);

    Click(dialog->findChild<QPushButton*>(QStringLiteral("cancel_button")));
    EXPECT_DOUBLE_EQ(FirstEnergy(), -1.0);
    // The file holds none of the orbitals put back: cubes made from it would
    // show other orbitals than those listed.
    EXPECT_EQ(m_molecule->OrbitalSource(), nullptr);
}

TEST_F(MODialogNewMOs, AFileOfOtherElementsAfterALoadIsWhereTheOrbitalsComeFromNow)
{
    const QString water = File(QStringLiteral("water.fchk"));
    ASSERT_TRUE(QFile::copy(WaterCheckpoint(), water));
    // The same orbitals on fluorine in place of oxygen, told apart by the
    // first energy.
    QFile source(WaterCheckpoint());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    // Both replacements keep the length of the text, so the fixed columns of the file stay in
    // place. If a pattern were not found the text would stay as it was, and the checks for -24.0
    // and atomic number 9 below would fail.
    text.replace("           8           1           1", "           9           1           1");
    text.replace("-1.91000000E+01", "-2.40000000E+01");
    const QString fluoride = File(QStringLiteral("fluoride.fchk"), &text);
    CMODialog* dialog = Open({2, 2, 2, 2, 2, 0, 0});
    Pick(dialog->NewMOsSourceChoice(), Load);
    Enter(dialog->CheckpointField(), QStringLiteral("water.fchk"));
    Click(dialog->GetButton());
    ASSERT_NE(m_molecule->OrbitalSource(), nullptr);

    // The first load may have changed the choice and the proposed name, so both are set again.
    // Pick works from whichever position it finds.
    Pick(dialog->NewMOsSourceChoice(), Load);
    Enter(dialog->CheckpointField(), QStringLiteral("fluoride.fchk"));
    ASSERT_EQ(dialog->CheckpointField()->text(), fluoride);
    Click(dialog->GetButton());
    ASSERT_TRUE(m_molecule->HasMOs());
    ASSERT_DOUBLE_EQ(FirstEnergy(), -24.0);
    EXPECT_EQ(m_molecule->GetAtomList()->AtomAt(0)->AtomicNumber(), 9);
    // Cubes, the status line and the proposed checkpoint name all follow
    // this record: the water file would draw other orbitals than those listed.
    const CResultData* record = m_molecule->OrbitalSource() ? m_molecule->OrbitalSource() : m_molecule->ResultData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->FileName(true), fluoride);
    // The loaded file was an .fchk, but the proposal made from its record has the .chk extension,
    // as with names derived from a log.
    EXPECT_EQ(dialog->CheckpointField()->text(), File(QStringLiteral("fluoride.chk")));
}

// ---- Generating

TEST_F(MODialogNewMOs, GeneratingOverAnExistingFileAsksAndCancelOnlyClearsTheName)
{
    // With this runner a job started by mistake would be caught in m_job, which is what makes the
    // isNull() check below meaningful.
    RunJobsWithoutEngine();
    const QByteArray old("old checkpoint");
    const QString name = File(QStringLiteral("old.fchk"), &old);
    CMODialog* dialog = Open();
    Enter(dialog->CheckpointField(), name);
    ASSERT_EQ(dialog->NewMOsSourceChoice()->currentIndex(), Generate);
    // Puts a known text in the status line, so that the check at the end shows the cancelled click
    // wrote no message of its own.
    dialog->StatusLine()->showMessage(QStringLiteral("before"));

    Click(dialog->GetButton());
    ASSERT_EQ(m_answers.Asked().size(), 1u);
    EXPECT_EQ(m_answers.Asked()[0].caption, "Korvane Checkpoint File");
    EXPECT_EQ(m_answers.Asked()[0].text, "File already exists and generating new MOs will overwrite it.");
    EXPECT_EQ(dialog->CheckpointField()->text(), "");
    EXPECT_FALSE(dialog->GetButton()->isEnabled());
    EXPECT_TRUE(m_job.isNull());
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), "before");
    EXPECT_TRUE(dialog->Tabs()->isEnabled());
}

TEST_F(MODialogNewMOs, AnOverwriteAnswerCoversOnlyTheFileItWasAskedAbout)
{
    RunJobsWithoutEngine();
    const QByteArray kept("kept checkpoint");
    const QString asked = File(QStringLiteral("asked.chk"), &kept);
    const QString other = File(QStringLiteral("other.chk"), &kept);
    CMODialog* dialog = Open();
    Enter(dialog->CheckpointField(), asked);
    ASSERT_EQ(dialog->CheckpointField()->text(), asked);

    // While the box waits, the window rebinds and proposes the setup's
    // checkpoint, another existing file.
    testsupport::ScopedModalAnswers answers({QMessageBox::Ok});
    // The setup's name is changed first, because SetModified makes the window rebind and propose
    // whatever the setup holds at that moment. In the other order the field would not yet show the
    // second file.
    answers.SetInspector([this, &other](QDialog&) {
        ASSERT_TRUE(m_molecule->GetDuvarDialogData()->SetCheckpointFileName(other));
        m_molecule->SetModified(true, true);
    });
    Click(dialog->GetButton());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, "File already exists and generating new MOs will overwrite it.");
    // Confirms that the field really changed while the box was up. Without that, the absence of a
    // job below would say nothing about which file the Ok applied to.
    ASSERT_EQ(dialog->CheckpointField()->text(), other);

    // Nobody agreed to overwrite the other file.
    EXPECT_TRUE(m_job.isNull()) << m_job->ChkFile().toStdString();
    EXPECT_TRUE(dialog->Tabs()->isEnabled());
}

struct GuessInputCase
{
    // The first five fields are what the test chooses in the window, the first three as positions
    // in their choices. From guessType on, the fields are what the setup must hold once the
    // written input has been read back.
    int method;
    int kind;
    int wavefunction;
    const char* charge;
    int tripletOrHigher; // odd spin choice position
    int guessType;
    const char* keywords;
    bool local;
    int population;
    int saving;
    int constraint;
    int multiplicity;
};

class MODialogNewMOsInput : public MODialogNewMOs, public ::testing::WithParamInterface<GuessInputCase>
{
};

TEST_P(MODialogNewMOsInput, TheWrittenInputAsksForAGuessOnlyIntoTheNamedFile)
{
    RunJobsWithoutEngine();
    const GuessInputCase& c = GetParam();
    CMODialog* dialog = Open();
    Pick(dialog->GuessMethodChoice(), c.method);
    Pick(dialog->OrbitalKindChoice(), c.kind);
    Pick(dialog->WavefunctionChoice(), c.wavefunction);
    // The charge goes in before the spin, since it decides which spin choice applies. Water with
    // charge 0 has 10 electrons and offers odd multiplicities, where position 0 is 1 and position
    // 1 is 3. With charge 1 there are 9 electrons, and the odd choice is left alone.
    Enter(dialog->ChargeField(), QLatin1String(c.charge));
    if (dialog->SpinParity() == 0)
        Pick(dialog->OddSpinChoice(), c.tripletOrHigher);
    Enter(dialog->CheckpointField(), QStringLiteral("guess"));
    Click(dialog->GetButton());

    ASSERT_FALSE(m_job.isNull());
    const QString checkpoint = File(QStringLiteral("guess.chk"));
    EXPECT_EQ(m_job->ChkFile(), checkpoint);
    EXPECT_EQ(QFileInfo(m_job->InputFile()).suffix(), "kjf");
    // The input goes to the application's temporary directory, while the checkpoint goes where the
    // user named it.
    EXPECT_EQ(QFileInfo(m_job->InputFile()).absolutePath(), QFileInfo(GApp::AppTempDir()).absoluteFilePath());
    // Tabs and charge stay locked from the start of the job until it reports its end, which the
    // test does by hand further down.
    EXPECT_FALSE(dialog->Tabs()->isEnabled());
    EXPECT_FALSE(dialog->ChargeField()->isEnabled());
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), "Generating new Korvane MOs, please wait ...");

    CConnectionKCOM reader(m_job->InputFile(), CFileOpenInfo(m_job->InputFile(), 5, 0));
    ASSERT_FALSE(reader.TakeResultMessage());
    const CDuvarResultData* record = reader.GetResultData(1)->AsDuvarResultData();
    ASSERT_NE(record, nullptr);
    // A second molecule with a setup of its own, so that the checks see what the input text says
    // and not what the window still holds.
    CMolecule readBack;
    readBack.AssignAtomList(record->atomList.get(), false);
    CDuvarDialogData& setup = *readBack.GetDuvarDialogData();
    // The four sections of the input are passed one by one. The temporary Latin-1 arrays live
    // until the end of the whole call, so their constData() pointers are valid while it runs.
    setup.LoadFromInput(record->link0.toLatin1().constData(), record->route.toLatin1().constData(),
                        record->title.toLatin1().constData(), record->chargeAndMultiplicity.toLatin1().constData(),
                        nullptr, false, true, true);
    EXPECT_EQ(setup.TitleText().trimmed(), "Get New MOs");
    EXPECT_EQ(setup.CheckpointFileName(false, false), checkpoint);
    EXPECT_TRUE(setup.m_guessOnly);
    EXPECT_TRUE(setup.m_guessSave);
    EXPECT_FALSE(setup.m_guessPermute);
    EXPECT_EQ(setup.m_guessType, c.guessType);
    // Some guess methods have no guess type and travel as a plain keyword. Method 1 is read back
    // as type 0 with "guess=harris".
    EXPECT_EQ(setup.m_additionalKeywords, QLatin1String(c.keywords));
    EXPECT_EQ(setup.m_guessLocal, c.local);
    EXPECT_EQ(setup.m_nboType, c.population);
    EXPECT_EQ(setup.m_nboSave, c.saving);
    EXPECT_EQ(setup.m_layer[0].m_scfConstraint, c.constraint);
    EXPECT_EQ(setup.Charge(), QByteArray(c.charge).toInt());
    EXPECT_EQ(setup.Multiplicity(), c.multiplicity);

    // A killed job gives the controls back and changes nothing.
    emit m_job->Done(m_job.data(), CDuvarJob::Killed);
    EXPECT_TRUE(dialog->Tabs()->isEnabled());
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), "Generation of MOs was canceled.");
    EXPECT_FALSE(m_molecule->HasMOs());
}

// Kind 1 sets local, while kinds 2, 3 and 4 give population 1 with saving 1, 2 and 3. Wavefunction
// 1 depends on the spin as well: constraint 1 at multiplicity 1 (second case), but 3 at
// multiplicity 3 or 2 (third and fifth cases). Wavefunction 2 gives constraint 2.
INSTANTIATE_TEST_SUITE_P(
    Choices, MODialogNewMOsInput,
    ::testing::Values(
        // method, kind, wavefunction, charge, odd spin; guess, keywords, local, population, saving,
        // constraint, multiplicity
        GuessInputCase{0, 0, 0, "0", 0, 0, "", false, 0, 0, 0, 1},
        GuessInputCase{2, 1, 1, "0", 0, 2, "", true, 0, 0, 1, 1},
        GuessInputCase{1, 3, 1, "0", 1, 0, "guess=harris", false, 1, 2, 3, 3},
        GuessInputCase{5, 4, 2, "0", 0, 1, "", false, 1, 3, 2, 1},
        GuessInputCase{4, 2, 1, "1", 0, 0, "guess=am1", false, 1, 1, 3, 2},
        GuessInputCase{3, 0, 0, "-2", 0, 0, "guess=indo", false, 0, 0, 0, 1}));

TEST_F(MODialogNewMOs, AJobThatDoesNotStartGivesTheControlsBack)
{
    // The job is still in use by the caller when the runner returns, so it is handed to
    // deleteLater() and goes once the event loop runs. Returning false reports that nothing was
    // started.
    CDuvarJob::SetRunner([](CDuvarJob& job) {
        job.deleteLater();
        return false;
    });
    CMODialog* dialog = Open();
    Enter(dialog->CheckpointField(), QStringLiteral("guess"));
    Click(dialog->GetButton());

    EXPECT_TRUE(dialog->Tabs()->isEnabled());
    EXPECT_TRUE(dialog->Diagram()->isEnabled());
    EXPECT_TRUE(dialog->ChargeField()->isEnabled());
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), "Generation of MOs failed.");
}

TEST_F(MODialogNewMOs, AFinishedJobLoadsItsOwnCheckpointAfterAnEditResetTheField)
{
    RunJobsWithoutEngine();
    CMODialog* dialog = Open({2, 2, 2, 2, 2, 0, 0});
    Enter(dialog->CheckpointField(), QStringLiteral("new.fchk"));
    Click(dialog->GetButton());
    ASSERT_FALSE(m_job.isNull());
    // Copied after the click, in place of the engine's output. Had the file been there earlier,
    // the click would have raised the overwrite question.
    ASSERT_TRUE(QFile::copy(WaterCheckpoint(), File(QStringLiteral("new.fchk"))));

    // An edit of the molecule while the engine runs rebinds the window,
    // which proposes another checkpoint name.
    m_molecule->SetModified(true, true);
    // The field must name another file by now. Otherwise a load that took its name from the field
    // would pass as well as one that took it from the job.
    ASSERT_NE(dialog->CheckpointField()->text(), File(QStringLiteral("new.fchk")));

    emit m_job->Done(m_job.data(), CDuvarJob::Succeeded);
    EXPECT_TRUE(m_answers.Asked().empty());
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), "MOs updated.");
    ASSERT_TRUE(m_molecule->HasMOs());
    EXPECT_DOUBLE_EQ(FirstEnergy(), -19.1);
}

struct EngineRunCase
{
    const char* mode;
    double firstEnergy; // the molecule's lowest orbital afterwards
    const char* message;
};

class MODialogNewMOsEngine : public MODialogNewMOs, public ::testing::WithParamInterface<EngineRunCase>
{
};

TEST_P(MODialogNewMOsEngine, TheEnginesCheckpointIsLoadedOnlyWhenItCompleted)
{
    // Set before the click, because the engine process takes over the environment as it is when it
    // starts.
    qputenv("VX_TEST_ENGINE", GetParam().mode);
    CMODialog* dialog = Open({2, 2, 2, 2, 2, 0, 0});
    Enter(dialog->CheckpointField(), QStringLiteral("new.fchk"));
    const QString name = File(QStringLiteral("new.fchk"));
    ASSERT_EQ(dialog->CheckpointField()->text(), name);
    Click(dialog->GetButton());
    ASSERT_FALSE(dialog->Tabs()->isEnabled());

    // The real process ends later, and its result arrives through the event loop, so the test
    // waits for the controls to be released before looking at anything else.
    EXPECT_TRUE(WaitUntil([dialog] { return dialog->Tabs()->isEnabled(); }));
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), QLatin1String(GetParam().message));
    EXPECT_DOUBLE_EQ(FirstEnergy(), GetParam().firstEnergy);
    // Ties the two outcomes together: with a checkpoint on disk the molecule must have an orbital
    // source, and after the failed run, which leaves none, it must not.
    EXPECT_EQ(m_molecule->OrbitalSource() != nullptr, QFileInfo::exists(name));
}

// The failed run keeps the first energy at -1.0, so the orbitals from before the click are
// untouched.
INSTANTIATE_TEST_SUITE_P(Runs, MODialogNewMOsEngine,
                         ::testing::Values(EngineRunCase{"checkpoint", -19.1, "MOs updated."},
                                           // The question about the log is answered No.
                                           EngineRunCase{"error", -1.0, "Generation of MOs failed."}));

// ---- The molecule closed while the tab waits

enum class ClosedDuring { OverwriteQuestion, Reading, FileChoice };

class MODialogNewMOsClosed : public MODialogNewMOs, public ::testing::WithParamInterface<ClosedDuring>
{
};

TEST_P(MODialogNewMOsClosed, ClosingTheMoleculeMeanwhileEndsTheClickWithItsWindow)
{
    RunJobsWithoutEngine();
    const bool generating = GetParam() == ClosedDuring::OverwriteQuestion;
    // The overwrite case needs an existing file with the choice left at Generate; the other two
    // put the choice on Load.
    const QString name = File(generating ? QStringLiteral("old.chk") : QStringLiteral("water.fchk"));
    ASSERT_TRUE(QFile::copy(WaterCheckpoint(), name));
    CMODialog* dialog = Open({2, 2, 2, 2, 2, 0, 0});
    if (!generating)
        Pick(dialog->NewMOsSourceChoice(), Load);
    Enter(dialog->CheckpointField(), name);
    ASSERT_EQ(dialog->CheckpointField()->text(), name);
    // Turns null when the window is deleted, so the test can ask about it after the click without
    // touching the dialog pointer.
    const QPointer<CMODialog> window(dialog);

    // Events run while the box or the file dialog waits, or a reader
    // converts the file: the molecule closes, and its window goes with it.
    testsupport::ScopedModalAnswers answers({QMessageBox::Ok});
    // Closes the molecule while the box or file dialog is up. The answer Ok comes after that, so
    // the click goes on in the direction that would use the window and the molecule.
    answers.SetInspector([this](QDialog&) { m_molecule.reset(); });
    // Covers the Reading case, where no box appears: the molecule goes first, and then the real
    // connection is made, so the load returns with a result that has no window left to go to.
    testresults::ScopedReaders readers(
        [this](int type, const QString& path, const CFileOpenInfo& info, bool warnIncomplete) {
            m_molecule.reset();
            return NewConnection(type, path, info, warnIncomplete);
        });
    // Has to be in place before the click, since the window is freed during it.
    const testsupport::ScopedFreedMemoryFill fill;
    const bool choosing = GetParam() == ClosedDuring::FileChoice;
    Click(choosing ? dialog->CheckpointBrowseButton() : dialog->GetButton());
    EXPECT_TRUE(window.isNull());
    // The overwrite question and the file choice each ask once. Reading asks nothing, so the
    // closing must have come from the reader.
    EXPECT_EQ(answers.Asked().size(), generating || choosing ? 1u : 0u);
    EXPECT_TRUE(m_job.isNull());
}

INSTANTIATE_TEST_SUITE_P(Waits, MODialogNewMOsClosed,
                         ::testing::Values(ClosedDuring::OverwriteQuestion, ClosedDuring::Reading,
                                           ClosedDuring::FileChoice));

} // namespace
