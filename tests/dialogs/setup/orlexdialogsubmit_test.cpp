// The second engine's Submit and Edit on a stand-in engine and editor: the
// viewed input data file or a newly saved one, the questions before it and
// what each answer commits, the run prompt whose name can be changed, Edit
// with and without an engine, and a molecule or dialog that goes while a
// question is open.

#include "dialogs/setup/orlexdialog.h"

#include "../../common/keyinput.h"
#include "../../common/testsupport.h"
#include "../../rbuilder/atomlistsupport.h"
#include "dialogs/common/askforinput.h"
#include "dialogs/common/savefilehook.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/jobdialog.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/zddmanager.h"
#include "io/orlex/connectionolxdat.h"
#include "io/results/resultdata.h"
#include "main/app/gapp.h"
#include "main/jobs/job.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::ScopedModalAnswers;

// Clicks the dialog's Submit and Edit buttons and follows the chain of questions they open, with
// shell scripts in place of the engine and the editor. Answer queues the results of the coming
// modal dialogs and installs Inspect, which records each one in m_shown and lets m_onSave or
// m_onPrompt act while it is open. A test then compares the kinds of question shown, the job list,
// the arguments the script wrote down and the saved description. Open must come before Click and
// Answer before the click it is meant for. SetUp changes the global preferences, the environment
// and the current directory, which TearDown undoes.
const int Yes = QMessageBox::Yes;
const int Save = QMessageBox::Save;
const int Cancel = QMessageBox::Cancel;
const int Accepted = QDialog::Accepted;
// Equal to QMessageBox::NoButton, so a box ends with no button chosen. It also fills the queue's
// place for the report a job's class makes.
const int Unanswered = 0;

QString OrlexStub(const char* name)
{
    // Started through the shell, the script needs no execute permission; the quotes keep a path
    // with blanks in one piece.
    return QStringLiteral("/bin/sh \"%1\"").arg(testsupport::TestDataPath(QStringLiteral("main/") + QLatin1String(name)));
}

// Water as the second engine's input data file holds it.
const char OrlexWaterDat[] = " AM1 T=AUTO\n"
                             " water as read\n"
                             "\n"
                             "  O    0.000000  1    0.000000  1    0.000000  1\n"
                             "  H    0.960000  1    0.000000  1    0.000000  1\n"
                             "  H   -0.240000  1    0.930000  1    0.000000  1\n";

// What a shown question looked like while it ran.
struct OrlexShown
{
    QString kind; // "box", "save", "prompt", or "illegal" for a switched-off class's report
    QString caption;
    // Depends on the kind: the text of a box, the first selected file of a save dialog, or the
    // input line of a prompt.
    QString text;
    // For a prompt these are the texts of its labels, not of its buttons.
    QStringList buttons;
    bool editable = false;
    bool modal = false;
    Qt::WindowFlags flags;
};

class OrlexSubmitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Relative names such as "dimer.dat" are meant to land in the temporary directory, where
        // Path looks for them.
        QDir::setCurrent(m_dir.path());
        // A copy of the whole record, so that TearDown can restore every preference with one
        // assignment.
        m_preferences = GlobalPrefData()->record;
        CPrefRecord& preferences = GlobalPrefData()->record;
        // The stand-in "engine" records its arguments and stays until the
        // test kills it, so its end offers nothing.
        UseEngine(OrlexStub("stubeditor.sh") + QStringLiteral(" @INFILE"));
        preferences.m_ExecutionMode[JobKind::FileEditor] = CustomExecution;
        preferences.m_CustomCommandLine[JobKind::FileEditor] = OrlexStub("stubeditor.sh") + QStringLiteral(" @INFILE");
        ASSERT_TRUE(CheckEditorCommand(true));
        // Child processes inherit the environment; this is how the script learns where to write
        // what Recorded reads.
        qputenv("VX_TEST_RECORD", QFile::encodeName(Path("record.txt")));
        qputenv("VX_TEST_STAY", "60");
        // The job dialog is shared by all tests of the process, so its list is built only when an
        // earlier test has not done so.
        if (!GlobalJobDialog(true)->List())
            GlobalJobDialog(true)->Construct();
        // The status window is global too: text or visibility left by an earlier test would blur
        // the check of the log.
        GlobalStatusWindow()->SetText(QString());
        GlobalStatusWindow()->hide();
        // The save dialog's first use looks for the main engine once and
        // may warn of it: that box comes before any test's questions.
        GApp::DuvarExeDir();

        // Each row is the atomic number and x, y, z: the same water, with ten electrons, as in
        // OrlexWaterDat.
        testatomlist::Fill(*m_molecule->GetAtomList(), { { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 } });
        m_molecule->RecountElectrons();
        m_molecule->SetZDDManager(new CZDDManager);
    }

    void TearDown() override
    {
        QListWidget* list = Jobs();
        for (int i = 0; i < list->count(); ++i)
            static_cast<CJob*>(list->item(i))->Kill();
        // A job leaves the list only after its process has ended, and qWaitFor keeps events
        // running meanwhile. A job left over would spoil the next test's count.
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->count() == 0; }, 30000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_answers.reset();
        m_dialog.reset();
        // Some tests have deleted the molecule already; the QPointer is then null and the delete
        // does nothing.
        delete m_molecule.data();
        qunsetenv("VX_TEST_RECORD");
        qunsetenv("VX_TEST_STAY");
        GlobalPrefData()->record = m_preferences;
        CheckOrlexCommand(true);
        CheckEditorCommand(true);
        // Some systems refuse to remove a current directory, so it is left before m_dir is
        // destroyed.
        QDir::setCurrent(m_previous);
    }

    static void UseEngine(const QString& command)
    {
        CPrefRecord& preferences = GlobalPrefData()->record;
        preferences.m_ExecutionMode[JobKind::Orlex] = CustomExecution;
        preferences.m_CustomCommandLine[JobKind::Orlex] = command;
        // Checked again at once, so that the outcome belongs to the command just set.
        CheckOrlexCommand(true);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The molecule as read from an input data file in the test directory.
    QString ReadFromDat(const QString& fileName)
    {
        const QString path = Path(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(OrlexWaterDat);
        file.close();
        m_reader = std::make_unique<CConnectionOlxDat>(path, CFileOpenInfo(path, CConnectionOlxDat::FileTypeCode, 0));
        // Record numbers start at 1, as the next line shows: the file's only record is number 1.
        EXPECT_EQ(m_reader->RecordCount(), 1);
        m_molecule->SetResultData(m_reader->GetResultData(1), false, true);
        // The molecule now counts as unchanged since loading, as it would just after a file is
        // opened.
        m_molecule->ClearChangedSinceLoad();
        // The name is the one the molecule itself reports, since the tests look for it word for
        // word in the questions. It is empty if the molecule took no result data.
        return m_molecule->ResultData() ? m_molecule->ResultData()->FileName(true) : QString();
    }

    // Binds and shows the dialog; the questions asked from here on are seen.
    void Open()
    {
        m_dialog = std::make_unique<COrlexDialog>(nullptr, "orlex_dialog");
        m_dialog->SetMolecule(m_molecule);
        m_dialog->ShowDialog(false, false);
        // Connected after the showing, so the count starts at zero for the action under test.
        m_closing = std::make_unique<QSignalSpy>(m_dialog.get(), &COrlexDialog::OrlexDialogClosing);
        Answer({});
    }

    // Replaces the queued answers of the questions to come.
    void Answer(std::deque<int> answers)
    {
        // The old guard goes before the new one is built. A plain assignment would build the new
        // one first, and the old one's destructor would then run while the new one is in force.
        m_answers.reset();
        m_answers = std::make_unique<ScopedModalAnswers>(std::move(answers));
        // The lambda holds this, which is sound because the fixture owns m_answers and so outlives
        // it.
        m_answers->SetInspector([this](QDialog& dialog) { Inspect(dialog); });
        // Positions in m_shown therefore count from the latest Answer: its first question is
        // m_shown[0].
        m_shown.clear();
    }

    void Click(const char* button) { QTest::mouseClick(m_dialog->ActionButton(button), Qt::LeftButton); }

    CZDDManager* Manager() { return m_molecule->GetZDDManager(); }
    COrlexDialogData* Saved() { return Manager()->SavedData(); }
    // A setting the saved description does not have yet.
    void ChangeSetup()
    {
        // Item 3 differs from the model 0 that the saved description starts with, so the two
        // descriptions are told apart by this one field.
        testsupport::ChooseByKeys(m_dialog->findChild<TComboBox*>(QStringLiteral("model")), 3);
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Manager()->IsModified());
    }
    // Looks at the saved description, not at the one being edited, so it turns true only through a
    // commit.
    bool ChangeCommitted() { return Saved()->m_model == 3; }

    QStringList Kinds() const
    {
        QStringList kinds;
        for (const OrlexShown& shown : m_shown)
            kinds << shown.kind;
        return kinds;
    }
    QListWidget* Jobs() { return GlobalJobDialog(true)->List(); }
    // The arguments the stand-in engine or editor was started with, once it runs.
    QStringList Recorded()
    {
        QFile record(Path(QStringLiteral("record.txt")));
        // The script is a process of its own and writes when it gets to it. After ten seconds
        // without any content the result is an empty list, which fails the caller's comparison.
        if (!QTest::qWaitFor([&record] { return record.exists() && record.size() > 0; }, 10000))
            return {};
        EXPECT_TRUE(record.open(QIODevice::ReadOnly));
        // The script puts each argument on its own line in angle brackets. "<wet water.dat>" is
        // thus one entry, while a name split at its blank would give two.
        QStringList lines = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.mid(1); // the first line is the working directory
    }

    // Called for each modal dialog while it is open. It tells the kinds apart by class, copies
    // what the dialog shows, and only then lets the test's hook change something.
    void Inspect(QDialog& dialog)
    {
        OrlexShown shown;
        shown.caption = dialog.windowTitle();
        shown.modal = dialog.isModal();
        shown.flags = dialog.windowFlags();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            // The report of a switched-off class is a message box as well, and only its caption
            // sets it apart from a real question.
            shown.kind = shown.caption.endsWith(QLatin1String(" Illegally Called")) ? QStringLiteral("illegal")
                                                                                      : QStringLiteral("box");
            shown.text = box->text();
            for (QAbstractButton* button : box->buttons())
                shown.buttons << button->text();
        } else if (auto* save = qobject_cast<CSaveFileHook*>(&dialog)) {
            shown.kind = QStringLiteral("save");
            // Read before the hook runs, so this is the file the dialog offers, not the one the
            // test then selects.
            shown.text = save->selectedFiles().value(0);
            if (m_onSave)
                m_onSave(*save);
        } else if (auto* prompt = qobject_cast<CAskForInput*>(&dialog)) {
            shown.kind = QStringLiteral("prompt");
            // Likewise the offered name: a hook that calls SetText does not change what is
            // recorded here.
            shown.text = prompt->GetText();
            shown.editable = prompt->findChild<QLineEdit*>(QStringLiteral("enter_input"))->isEnabled();
            for (QLabel* label : prompt->findChildren<QLabel*>())
                shown.buttons << label->text();
            if (m_onPrompt)
                m_onPrompt(*prompt);
        }
        // Added after the hook has run: inside a hook m_shown ends with the previous question, and
        // after Inspect its last entry is the current one.
        m_shown.push_back(shown);
    }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    QTemporaryDir m_dir;
    // Taken when the fixture is constructed, which is before SetUp changes the directory.
    QString m_previous = QDir::currentPath();
    CPrefRecord m_preferences;
    std::unique_ptr<CConnectionOlxDat> m_reader; // outlives the molecule's record of it
    // Owned by the fixture through a raw pointer, because tests delete the molecule in the middle
    // of a question; the QPointer then turns null.
    QPointer<CMolecule> m_molecule = new CMolecule;
    std::unique_ptr<COrlexDialog> m_dialog;
    std::unique_ptr<QSignalSpy> m_closing;
    std::unique_ptr<ScopedModalAnswers> m_answers;
    std::vector<OrlexShown> m_shown;
    // Both hooks are optional and stay set across calls of Answer, until a test replaces them.
    std::function<void(CSaveFileHook&)> m_onSave;
    std::function<void(CAskForInput&)> m_onPrompt;
};

TEST_F(OrlexSubmitTest, TheViewedFileIsOfferedAndTheNameThePromptEndsWithIsRun)
{
    const QString name = ReadFromDat(QStringLiteral("water.dat"));
    // Another file beside it, and a name with a blank: it reaches the
    // engine as one argument.
    const QString other = Path(QStringLiteral("wet water.dat"));
    // A real copy is needed, since a job whose input file does not exist is refused.
    ASSERT_TRUE(QFile::copy(name, other));
    Open();
    m_onPrompt = [other](CAskForInput& prompt) { prompt.SetText(other); };
    // One answer for each question in turn: submit the viewed file, accept the prompt, and let the
    // job's report pass.
    Answer({ Yes, Accepted, Unanswered });
    Click("submit");

    ASSERT_EQ(Kinds(), (QStringList { "box", "prompt", "illegal" }));
    EXPECT_EQ(m_shown[0].caption, QStringLiteral("Orlex Calculation"));
    EXPECT_EQ(m_shown[0].text, QStringLiteral("Currently Viewing: %1\nWould you like to submit this file or save and "
                                              "submit a new file?")
                                   .arg(name));
    const OrlexShown& prompt = m_shown[1];
    EXPECT_EQ(prompt.caption, QStringLiteral("Run Orlex"));
    EXPECT_TRUE(prompt.buttons.contains(QStringLiteral("Submit the following file to Orlex?")));
    // The prompt starts with the viewed file although the hook replaces it afterwards.
    EXPECT_EQ(prompt.text, name);
    EXPECT_TRUE(prompt.editable);
    EXPECT_TRUE(prompt.modal);
    EXPECT_EQ(prompt.flags, COrlexDialog::QtWindowFlags());
    EXPECT_EQ(m_shown[2].caption, QStringLiteral("COrlexJob::COrlexJob() Illegally Called"));

    ASSERT_EQ(Jobs()->count(), 1);
    // The job carries the name the prompt ended with, not the one it began with.
    EXPECT_TRUE(Jobs()->item(0)->text().endsWith(QStringLiteral("Orlex ") + other));
    EXPECT_EQ(Recorded(), QStringList { QLatin1Char('<') + other + QLatin1Char('>') });
    // A job that has started closes the dialog, and the closing is signalled exactly once.
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 1);
}

TEST_F(OrlexSubmitTest, AnEmptiedOrCancelledPromptStartsNothingAndCommitsWithTheDialogOpen)
{
    ReadFromDat(QStringLiteral("water.dat"));
    Open();
    for (const bool emptied : { true, false }) {
        // Behind the dialog's back: only a commit puts the dialog's setup back.
        m_onPrompt = [this, emptied](CAskForInput& prompt) {
            Saved()->m_model = 5;
            if (emptied)
                prompt.SetText(QString());
        };
        // In the first round the prompt is accepted with an empty name, in the second it is
        // rejected with its name intact. Both must start nothing.
        Answer({ Yes, emptied ? Accepted : int(QDialog::Rejected) });
        Click("submit");

        EXPECT_EQ(Kinds(), (QStringList { "box", "prompt" })) << emptied;
        // The hook wrote 5 into the saved description while the edited one still held 0. Reading 0
        // again shows that the edited one was committed after the prompt had been opened.
        EXPECT_EQ(Saved()->m_model, 0) << emptied;
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_EQ(m_closing->count(), 0);
        EXPECT_EQ(Jobs()->count(), 0);
    }
}

// The first question by action and by what the molecule shows; each is
// answered with Cancel, which stops before anything is committed.
struct OrlexFirstBoxCase
{
    const char* name;
    bool edit;
    // False makes the test change the setup first, so that the file no longer matches it and the
    // other question appears.
    bool viewing;
    const char* text; // %1: the file
    std::vector<const char*> buttons;
};

class OrlexFirstBox : public OrlexSubmitTest, public ::testing::WithParamInterface<OrlexFirstBoxCase>
{
};

TEST_P(OrlexFirstBox, ShowsItsTextAndButtonsAndCancelCommitsNothing)
{
    const OrlexFirstBoxCase& c = GetParam();
    const QString name = ReadFromDat(QStringLiteral("water.dat"));
    Open();
    if (!c.viewing)
        ChangeSetup();
    // A single answer is enough, since Cancel must end the action with the first box.
    Answer({ Cancel });
    Click(c.edit ? "edit" : "submit");

    ASSERT_EQ(Kinds(), QStringList { "box" });
    EXPECT_EQ(m_shown[0].caption, QStringLiteral("Orlex Calculation"));
    // The texts for a changed setup hold no %1; QString::arg then returns them as they are and
    // only logs a warning.
    EXPECT_EQ(m_shown[0].text, QString::fromLatin1(c.text).arg(name));
    QStringList buttons;
    for (const char* button : c.buttons)
        buttons << QLatin1String(button);
    // Equal size plus the search for each text compares the buttons without regard to their order.
    EXPECT_EQ(m_shown[0].buttons.size(), buttons.size());
    for (const QString& button : buttons)
        EXPECT_TRUE(m_shown[0].buttons.contains(button)) << qPrintable(button);
    if (!c.viewing) {
        EXPECT_FALSE(ChangeCommitted());
    }
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 0);
}

// The texts are compared exactly: the Edit question has two blanks after "Viewing:", the Submit
// question one.
INSTANTIATE_TEST_SUITE_P(OrlexDialog, OrlexFirstBox,
    ::testing::Values(
        OrlexFirstBoxCase { "SubmitViewed", false, true,
            "Currently Viewing: %1\nWould you like to submit this file or save and submit a new file?",
            { "&Submit", "&Save", "&Cancel" } },
        OrlexFirstBoxCase { "EditViewed", true, true,
            "Currently Viewing:  %1\nWould you like to edit this file or save and edit a new file?",
            { "&Edit", "&Save", "&Cancel" } },
        OrlexFirstBoxCase { "SubmitChanged", false, false,
            "You must save an Orlex input file before you submit.\nWould you like to save an input file now?",
            { "&Save", "&Cancel" } },
        OrlexFirstBoxCase { "EditChanged", true, false,
            "You must save an Orlex input file before you edit.\nWould you like to save an input file now?",
            { "&Save", "&Cancel" } }),
    [](const ::testing::TestParamInfo<OrlexFirstBoxCase>& info) { return std::string(info.param.name); });

TEST_F(OrlexSubmitTest, ABoxClosedWithoutAButtonStops)
{
    ReadFromDat(QStringLiteral("water.dat"));
    Open();
    Answer({ Unanswered });
    Click("submit");
    EXPECT_EQ(Kinds(), QStringList { "box" });

    // The second box has no Escape button: closing it still stops.
    ChangeSetup();
    // Answered anew, because the first round has used up its entry and its question must not be
    // counted again.
    Answer({ Unanswered });
    Click("submit");
    EXPECT_EQ(Kinds(), QStringList { "box" });
    EXPECT_FALSE(ChangeCommitted());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(Jobs()->count(), 0);
}

TEST_F(OrlexSubmitTest, SaveCommitsEvenWhenTheSaveDialogIsThenCancelled)
{
    ReadFromDat(QStringLiteral("water.dat"));
    Open();
    ChangeSetup();
    // The setup is saved through the first box, then no file name is given.
    Answer({ Save, QDialog::Rejected });
    Click("submit");

    ASSERT_EQ(Kinds(), (QStringList { "box", "save" }));
    EXPECT_TRUE(m_shown[0].text.startsWith(QStringLiteral("You must save an Orlex input file before you submit.")));
    // The commit belongs to the answer Save, not to a written file, so rejecting the file dialog
    // does not take it back.
    EXPECT_TRUE(ChangeCommitted());
    EXPECT_FALSE(Manager()->IsModified());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(Jobs()->count(), 0);
}

TEST_F(OrlexSubmitTest, TheDialogsOwnMoleculeIsSavedAsInputDataAndSubmittedWithoutBeingReadBack)
{
    Open();
    // Text that can be found in the file later, as proof that the dialog's setup was written and
    // not only the atoms.
    m_dialog->findChild<QLineEdit*>(QStringLiteral("title_edit"))->setText(QStringLiteral("water dimer"));
    m_onSave = [](CSaveFileHook& hook) { hook.selectFile(QStringLiteral("dimer.dat")); };
    // Four answers for the box, the save dialog, the prompt and the job's report.
    Answer({ Save, Accepted, Accepted, Unanswered });
    Click("submit");

    ASSERT_EQ(Kinds(), (QStringList { "box", "save", "prompt", "illegal" }));
    EXPECT_TRUE(m_shown[1].caption.endsWith(QStringLiteral("Save Orlex Input File"))) << qPrintable(m_shown[1].caption);
    const QString file = Path(QStringLiteral("dimer.dat"));
    // The prompt may show a relative name, so both sides are compared as absolute paths.
    EXPECT_EQ(QFileInfo(m_shown[2].text).absoluteFilePath(), file);
    // No view is active: the file holds the dialog's molecule and setup.
    CConnectionOlxDat reader(file, CFileOpenInfo(file, CConnectionOlxDat::FileTypeCode, 0));
    ASSERT_EQ(reader.RecordCount(), 1);
    EXPECT_EQ(reader.GetResultData(1)->atomList->Count(), 3);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("water dimer"));
    // The molecule still has no result data: the written file was submitted but not loaded into
    // it.
    EXPECT_EQ(m_molecule->ResultData(), nullptr);

    EXPECT_FALSE(Manager()->IsModified());
    ASSERT_EQ(Jobs()->count(), 1);
    // Strips the angle brackets the script adds: "<dimer.dat>" becomes "dimer.dat". An empty list
    // gives an empty string and fails the comparison.
    EXPECT_EQ(QFileInfo(Recorded().value(0).mid(1).chopped(1)).absoluteFilePath(), file);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 1);
}

TEST_F(OrlexSubmitTest, AJobThatCannotStartLeavesTheDialogOpenAndShowsTheLog)
{
    const QString name = ReadFromDat(QStringLiteral("water.dat"));
    Open();
    // The file is there when it is offered and gone when the job is to start, so the failure comes
    // from the job and not from an earlier question.
    m_onPrompt = [name](CAskForInput&) { QFile::remove(name); };
    Answer({ Yes, Accepted, Unanswered });
    Click("submit");

    EXPECT_TRUE(GlobalStatusWindow()->TextArea()->toPlainText().endsWith(
        QStringLiteral("Can't execute Orlex:  input file does not exist")));
    EXPECT_TRUE(GlobalStatusWindow()->isVisible());
    // The dialog closes only for a job that has started; here the user can try again with the
    // setup still in place.
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 0);
    EXPECT_EQ(Jobs()->count(), 0);
}

// The molecule goes while a question runs its own event loop.
enum class OrlexGone { MoleculeDuringSave, MoleculeDuringPrompt, MoleculeDuringJobReport };

struct OrlexGoneCase
{
    const char* name;
    OrlexGone what;
};

class OrlexGoneDuringQuestion : public OrlexSubmitTest, public ::testing::WithParamInterface<OrlexGoneCase>
{
};

TEST_P(OrlexGoneDuringQuestion, EndsTheActionAndStartsNoJob)
{
    const OrlexGone what = GetParam().what;
    Open();
    ChangeSetup();
    // By value for what and through this for the fixture: the hook runs later, during Click, when
    // both must still be valid.
    m_onSave = [this, what](CSaveFileHook& hook) {
        // The name is selected before the molecule goes, so a missing file is due to the lost
        // molecule and not to a missing name.
        hook.selectFile(QStringLiteral("gone.dat"));
        if (what == OrlexGone::MoleculeDuringSave)
            delete m_molecule.data();
    };
    m_onPrompt = [this, what](CAskForInput&) {
        if (what == OrlexGone::MoleculeDuringPrompt)
            delete m_molecule.data();
    };
    // Answers for the whole chain in every case. An action that went on after the molecule was
    // gone would find them and be caught by the job count.
    Answer({ Save, Accepted, Accepted, Unanswered });
    // Replaces the inspector that Answer has just installed, so this must come after Answer and
    // call Inspect itself. Only then is the last entry of m_shown the box now open.
    if (what == OrlexGone::MoleculeDuringJobReport)
        m_answers->SetInspector([this](QDialog& dialog) {
            Inspect(dialog);
            if (m_shown.back().kind == QLatin1String("illegal"))
                delete m_molecule.data();
        });
    Click("submit");

    EXPECT_EQ(Jobs()->count(), 0);
    // The prompt and the job's report come after the writing, so in those two cases the file is
    // there; in the first case the molecule goes before anything can be written.
    EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("gone.dat"))), what != OrlexGone::MoleculeDuringSave);
    EXPECT_TRUE(m_molecule.isNull());
    // The dialog outlives its molecule and must have let go of it.
    EXPECT_EQ(m_dialog->Molecule(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(OrlexDialog, OrlexGoneDuringQuestion,
    ::testing::Values(OrlexGoneCase { "MoleculeDuringSave", OrlexGone::MoleculeDuringSave },
        OrlexGoneCase { "MoleculeDuringPrompt", OrlexGone::MoleculeDuringPrompt },
        OrlexGoneCase { "MoleculeDuringJobReport", OrlexGone::MoleculeDuringJobReport }),
    [](const ::testing::TestParamInfo<OrlexGoneCase>& info) { return std::string(info.param.name); });

TEST_F(OrlexSubmitTest, EditWithoutAnEngineSavesAndEditsButOffersNoRunAndTheCloseBoxOnlyBeepsMeanwhile)
{
    UseEngine(QStringLiteral("/nowhere/orlex @INFILE"));
    ASSERT_FALSE(CheckOrlexCommand(false));
    Open();
    ChangeSetup();
    // The counter runs on for the whole process, so only the difference counts.
    const int beeps = BeepCount();
    bool busy = false;
    bool visibleAfterClose = false;
    // The hook looks from inside the open question, the only moment at which the dialog is busy.
    // The locals taken by reference outlive the click.
    m_onSave = [this, &busy, &visibleAfterClose](CSaveFileHook& hook) {
        hook.selectFile(QStringLiteral("edit.dat"));
        busy = m_dialog->IsBusy();
        m_dialog->close();
        visibleAfterClose = m_dialog->isVisible();
    };
    // The third answer is for a run prompt that must not come. If it did, it would be accepted and
    // show up in Kinds.
    Answer({ Save, Accepted, Accepted });
    Click("edit");

    EXPECT_EQ(Kinds(), (QStringList { "box", "save" }));
    EXPECT_TRUE(busy);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_GT(BeepCount(), beeps);
    // The busy state has to end with the action, or the close box would go on refusing.
    EXPECT_FALSE(m_dialog->IsBusy());
    const QString file = Path(QStringLiteral("edit.dat"));
    ASSERT_TRUE(QFileInfo::exists(file));
    // The script stands in for the editor here: the engine's command leads nowhere, so this record
    // cannot be the engine's.
    EXPECT_EQ(Recorded(), QStringList { QLatin1Char('<') + file + QLatin1Char('>') });
    EXPECT_TRUE(ChangeCommitted());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 0);
    EXPECT_EQ(Jobs()->count(), 1); // the editor, not the engine
}

TEST_F(OrlexSubmitTest, EditOfTheViewedFileOpensItAndOffersToRunItWhileTheEditorIsOpen)
{
    const QString name = ReadFromDat(QStringLiteral("water.dat"));
    Open();
    bool editorRunning = false;
    // Counted while the prompt is open: the editor's job is already listed before the question
    // about a run is asked.
    m_onPrompt = [this, &editorRunning](CAskForInput&) { editorRunning = Jobs()->count() == 1; };
    // The prompt is rejected, so the recorded arguments can only come from the editor.
    Answer({ Yes, QDialog::Rejected });
    Click("edit");

    EXPECT_EQ(Kinds(), (QStringList { "box", "prompt" }));
    EXPECT_TRUE(editorRunning);
    EXPECT_EQ(Recorded(), QStringList { QLatin1Char('<') + name + QLatin1Char('>') });
    EXPECT_EQ(m_shown[1].text, name);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 0);
}

TEST_F(OrlexSubmitTest, SubmitAndEditNeedAManager)
{
    Open();
    // Removed after the showing, so the buttons are there and working but have no setup to act on.
    m_molecule->SetZDDManager(nullptr);
    // Queued for a box that must not appear; if it did, Inspect would have recorded it.
    Answer({ Yes });
    Click("submit");
    Click("edit");
    EXPECT_TRUE(Kinds().isEmpty());
}

} // namespace
