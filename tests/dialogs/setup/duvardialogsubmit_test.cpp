// The setup dialog's action buttons on a stand-in engine and editor: Submit
// of the viewed input file or of a newly saved one, the questions before it
// and what each answer commits, Edit with its editor wait, Quick Launch,
// Retain and Defaults, a job that cannot start, and a molecule that goes
// while a question is open.

#include "dialogs/setup/duvardialog.h"

#include "../../rbuilder/resultsupport.h"
#include "dialogs/common/askforinput.h"
#include "dialogs/common/savefilehook.h"
#include "dialogs/common/savemoleculefile.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/jobdialog.h"
#include "dialogs/setup/kddmanager.h"
#include "main/jobs/job.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/core/beep.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/statuswindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::ScopedModalAnswers;

const int Yes = QMessageBox::Yes;
const int Save = QMessageBox::Save;
const int SubmitCancel = QMessageBox::Cancel;
const int SubmitAccepted = QDialog::Accepted;
// Zero is no button's value in QMessageBox and equals QDialog::Rejected: the question goes away
// without a choice.
const int Unanswered = 0;

QString StubScript(const char* name)
{
    // The path is quoted in case it has spaces, and the script runs through sh, so it needs no
    // execute permission. The callers append the placeholders for the files.
    return QStringLiteral("/bin/sh \"%1\"").arg(testsupport::TestDataPath(QStringLiteral("main/") + QLatin1String(name)));
}

// What a shown question looked like while it ran.
struct SubmitShown
{
    QString kind; // "box", "save" or "prompt"
    QString caption;
    QString text;
    // For a prompt the texts of its labels are kept here instead.
    QStringList buttons;
    bool editable = true;
    bool modal = false;
    Qt::WindowFlags flags;
};

// SetUp() points the engine and editor commands at scripts, Answer() queues the replies in the
// order of the expected questions, and Inspect() records each question while it is open. Tests
// then compare Kinds() with the expected sequence and look at the saved description, the files and
// the job list.
class DuvarDialogSubmitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The tests pick relative file names in the save dialog, so the current directory is what
        // puts the files into the temporary one.
        QDir::setCurrent(m_dir.path());
        m_preferences = GlobalPrefData()->record;
        UseEngine(StubScript("stubengine.sh") + QStringLiteral(" @INFILE @OUTFILE"));
        CPrefRecord& preferences = GlobalPrefData()->record;
        preferences.m_ExecutionMode[JobKind::FileEditor] = CustomExecution;
        preferences.m_CustomCommandLine[JobKind::FileEditor] = StubScript("stubeditor.sh") + QStringLiteral(" @INFILE");
        ASSERT_TRUE(CheckEditorCommand(true));
        // The engine stays until the test kills it, so its end offers nothing.
        qputenv("VX_TEST_ENGINE", "stay");
        qputenv("VX_TEST_RECORD", QFile::encodeName(m_dir.filePath(QStringLiteral("editor.txt"))));
        if (!GlobalJobDialog(true)->List())
            GlobalJobDialog(true)->Construct();
        // The status window is shared by the tests. Cleared and hidden, it shows later whether
        // this test wrote to it and brought it up.
        GlobalStatusWindow()->SetText(QString());
        GlobalStatusWindow()->hide();

        testatomlist::Fill(*m_molecule->GetAtomList(), {{8, 0, 0, 0}, {1, 0.96, 0, 0}, {1, -0.24, 0.93, 0}});
        Answer({});
    }

    void TearDown() override
    {
        QListWidget* list = GlobalJobDialog(true)->List();
        for (int i = 0; i < list->count(); ++i)
            static_cast<CJob*>(list->item(i))->Kill();
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->count() == 0; }, 30000));
        // Objects given to deleteLater() normally go when control returns to the event loop; here
        // that is forced before the dialog and the molecule are deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Both are guarded pointers and null if the test already deleted the object; deleting null
        // does nothing.
        delete m_dialog.data();
        delete m_molecule.data();
        testresults::CloseAllConnections();
        qunsetenv("VX_TEST_ENGINE");
        qunsetenv("VX_TEST_RECORD");
        qunsetenv("VX_TEST_STAY");
        // The commands are checked again once the record is back, so that later tests start from
        // the state of the restored preferences.
        GlobalPrefData()->record = m_preferences;
        CheckKorvaneCommand(false, true);
        CheckEditorCommand(true);
        // The directory is left before m_dir removes it, which happens in the destructor after
        // TearDown().
        QDir::setCurrent(m_previous);
    }

    // Replaces the queued answers of the questions to come.
    void Answer(std::deque<int> answers)
    {
        // The old object must be gone before the new one is made. A plain assignment would
        // construct the new one first and destroy the old one after it.
        m_answers.reset();
        m_answers = std::make_unique<ScopedModalAnswers>(std::move(answers));
        m_answers->SetInspector([this](QDialog& dialog) { Inspect(dialog); });
    }

    static void UseEngine(const QString& command)
    {
        CPrefRecord& preferences = GlobalPrefData()->record;
        preferences.m_ExecutionMode[JobKind::Korvane] = CustomExecution;
        preferences.m_CustomCommandLine[JobKind::Korvane] = command;
        CheckKorvaneCommand(false, true);
    }

    // The molecule as read from a file of that type in the test directory.
    QString ReadFrom(const QString& fileName, int type)
    {
        const QString path = m_dir.filePath(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The content is a dummy: the atoms come from the record handed to OpenRecords(). The file
        // still has to exist, because a job does not start on a missing input file.
        file.write("read\n");
        file.close();
        CConnection* connection = testresults::OpenRecords(
            type, 0, {testresults::Record({{8, 0, 0, 0}, {1, 0.96, 0, 0}, {1, -0.24, 0.93, 0}})}, path);
        EXPECT_NE(connection, nullptr);
        if (connection)
            m_molecule->SetResultData(connection->GetResultData(1), false, true);
        // Done after the data is in, so the molecule counts as unchanged since the file was read;
        // otherwise the dialog would ask to save a new file first.
        m_molecule->ClearChangedSinceLoad();
        return m_molecule->ResultData() ? m_molecule->ResultData()->FileName(true) : QString();
    }

    // The dialog, bound and shown as the calculation action shows it.
    void Open()
    {
        m_dialog->SetMolecule(m_molecule);
        m_dialog->ShowDialog(false, false);
        // Made after the dialog is shown, so count() covers what happens from here on.
        m_closing = std::make_unique<QSignalSpy>(m_dialog.data(), &CDuvarDialog::DuvarDialogClosing);
    }

    void Click(const char* button) { QTest::mouseClick(m_dialog->ActionButton(button), Qt::LeftButton); }

    CKDDManager* Manager() { return m_molecule->GetKDDManager(); }
    // The dialog edits the active description, and a commit carries it over to the saved one.
    // Tests compare the two to see whether a commit took place.
    CDuvarDialogData* Active() { return Manager()->ActiveData(); }
    CDuvarDialogData* Saved() { return Manager()->SavedData(); }
    QString SavedTitle() { return Saved()->TitleText(); }
    // A change in the dialog that the saved description does not have: a
    // title, and "Ignore Symmetry" (an empty title equals any other).
    void ChangeSetup(const QString& title)
    {
        m_dialog->findChild<QPlainTextEdit*>(QStringLiteral("title_edit"))->setPlainText(title);
        m_dialog->findChild<QCheckBox*>(QStringLiteral("nosym"))->setChecked(true);
        // Puts the widgets' state into the active description and leaves the saved one as it was,
        // so the two differ until a commit.
        m_dialog->StoreWidgets(Active());
    }
    bool ChangeCommitted() { return Saved()->m_ignoreSymmetry; }

    QStringList Kinds() const
    {
        QStringList kinds;
        for (const SubmitShown& shown : m_shown)
            kinds << shown.kind;
        return kinds;
    }
    QListWidget* Jobs() { return GlobalJobDialog(true)->List(); }

    void Inspect(QDialog& dialog)
    {
        SubmitShown shown;
        shown.caption = dialog.windowTitle();
        shown.modal = dialog.isModal();
        shown.flags = dialog.windowFlags();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            shown.kind = QStringLiteral("box");
            shown.text = box->text();
            for (QAbstractButton* button : box->buttons())
                shown.buttons << button->text();
            m_lastBox = box;
        } else if (auto* save = qobject_cast<CSaveFileHook*>(&dialog)) {
            shown.kind = QStringLiteral("save");
            // The proposed name is read before m_onSave picks another one; value(0) gives an empty
            // string when nothing is selected.
            shown.text = save->selectedFiles().value(0);
            if (m_onSave)
                m_onSave(*save);
        } else if (auto* prompt = qobject_cast<CAskForInput*>(&dialog)) {
            shown.kind = QStringLiteral("prompt");
            shown.text = prompt->GetText();
            shown.editable = prompt->findChild<QLineEdit*>(QStringLiteral("enter_input"))->isEnabled();
            for (QLabel* label : prompt->findChildren<QLabel*>())
                shown.buttons << label->text();
            if (m_onPrompt)
                m_onPrompt();
        }
        // A hook may delete the molecule or the setup dialog while the question is open. The
        // record is a local copy, and the question itself is not touched again after the hook.
        m_shown.push_back(shown);
    }

    testsupport::ScopedMessageCapture m_quiet;
    QTemporaryDir m_dir;
    QString m_previous = QDir::currentPath();
    CPrefRecord m_preferences;
    // Guarded pointers, because some tests delete the molecule or the dialog in the middle of a
    // question.
    QPointer<CMolecule> m_molecule = new CMolecule;
    QPointer<CDuvarDialog> m_dialog = new CDuvarDialog(nullptr, "duvar_dialog");
    std::unique_ptr<QSignalSpy> m_closing;
    std::unique_ptr<ScopedModalAnswers> m_answers;
    std::vector<SubmitShown> m_shown;
    QPointer<QMessageBox> m_lastBox;
    std::function<void(CSaveFileHook&)> m_onSave;
    std::function<void()> m_onPrompt;
};


TEST_F(DuvarDialogSubmitTest, TheViewedInputFileIsSubmittedAsItIs)
{
    const QString name = ReadFrom(QStringLiteral("water.com"), 5);
    Open();
    // One reply per question, in the order asked: Yes is the Submit button, and Accepted confirms
    // the prompt.
    Answer({Yes, SubmitAccepted});
    Click("submit");

    ASSERT_EQ(Kinds(), (QStringList{"box", "prompt"}));
    const SubmitShown& box = m_shown[0];
    EXPECT_EQ(box.caption, QStringLiteral("Korvane Calculation"));
    EXPECT_EQ(box.text, QStringLiteral("Currently Viewing: %1\nWould you like to submit this file or save and submit "
                                       "a new file?").arg(name));
    const SubmitShown& prompt = m_shown[1];
    EXPECT_EQ(prompt.caption, QStringLiteral("Run Korvane"));
    EXPECT_TRUE(prompt.buttons.contains(QStringLiteral("Submit the following file to Korvane?")));
    EXPECT_EQ(prompt.text, name);
    EXPECT_FALSE(prompt.editable);
    EXPECT_TRUE(prompt.modal);
    EXPECT_EQ(prompt.flags, CDuvarDialog::QtWindowFlags());

    ASSERT_EQ(Jobs()->count(), 1);
    EXPECT_TRUE(Jobs()->item(0)->text().endsWith(QStringLiteral("Korvane ") + name));
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 1);
    // Closing hides the dialog without unbinding it; it is still tied to the molecule's manager.
    EXPECT_EQ(m_dialog->Manager(), Manager());
}

// The first question by action and by what the molecule shows; each is
// answered with Cancel, which stops before anything is committed.
struct FirstBoxCase
{
    const char* name;
    bool edit;
    bool viewing;
    const char* text; // %1: the file
    std::vector<const char*> buttons;
};

class DuvarDialogFirstBox : public DuvarDialogSubmitTest, public ::testing::WithParamInterface<FirstBoxCase>
{
};

TEST_P(DuvarDialogFirstBox, ShowsItsTextAndButtonsAndCancelCommitsNothing)
{
    const FirstBoxCase& c = GetParam();
    const QString name = ReadFrom(QStringLiteral("water.com"), 5);
    Open();
    // Without a change the molecule still matches its file, which counts as viewing it; the
    // changed setup makes the file out of date and brings the other question.
    if (!c.viewing)
        ChangeSetup(QStringLiteral("changed"));
    Answer({SubmitCancel});
    Click(c.edit ? "edit" : "submit");

    ASSERT_EQ(Kinds(), QStringList{"box"});
    // Texts without %1 come out of arg() unchanged; Qt just prints a warning.
    EXPECT_EQ(m_shown[0].text, QString::fromLatin1(c.text).arg(name));
    QStringList buttons;
    for (const char* button : c.buttons)
        buttons << QLatin1String(button);
    // Equal size together with each text being contained compares the two as sets; the order,
    // which can depend on the platform's style, is left open.
    EXPECT_EQ(m_shown[0].buttons.size(), buttons.size());
    for (const QString& button : buttons)
        EXPECT_TRUE(m_shown[0].buttons.contains(button)) << qPrintable(button);
    EXPECT_FALSE(ChangeCommitted());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 0);
}

// The viewed rows offer a third button for the existing file, while the changed rows have just
// Save and Cancel. The text is compared literally, including the two spaces after the colon in
// EditViewed.
INSTANTIATE_TEST_SUITE_P(
    Boxes, DuvarDialogFirstBox,
    ::testing::Values(
        FirstBoxCase{"SubmitViewed", false, true,
                     "Currently Viewing: %1\nWould you like to submit this file or save and submit a new file?",
                     {"&Submit", "&Save", "&Cancel"}},
        FirstBoxCase{"EditViewed", true, true,
                     "Currently Viewing:  %1\nWould you like to edit this file or save and edit a new file?",
                     {"&Edit", "&Save", "&Cancel"}},
        FirstBoxCase{"SubmitChanged", false, false,
                     "You must save a Korvane input file before you submit.\nWould you like to save an input file "
                     "now?",
                     {"&Save", "&Cancel"}},
        FirstBoxCase{"EditChanged", true, false,
                     "You must save a Korvane input file before you edit.\nWould you like to save an input file now?",
                     {"&Save", "&Cancel"}}),
    [](const ::testing::TestParamInfo<FirstBoxCase>& info) { return info.param.name; });

TEST_F(DuvarDialogSubmitTest, ABoxClosedWithoutAButtonStopsLikeCancel)
{
    ReadFrom(QStringLiteral("water.com"), 5);
    Open();
    Answer({Unanswered});
    Click("submit");
    EXPECT_EQ(Kinds(), QStringList{"box"});

    // The second box has no Escape button: closing it still stops.
    ChangeSetup(QStringLiteral("changed"));
    Answer({Unanswered});
    // Answer() replaces the replies but keeps m_shown, so without clearing it Kinds() would report
    // the first box as well.
    m_shown.clear();
    Click("submit");
    EXPECT_EQ(Kinds(), QStringList{"box"});
    EXPECT_FALSE(ChangeCommitted());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(Jobs()->count(), 0);
}

// What makes the molecule need a new input file before it is submitted.
enum class Unsaved { AtomEdit, SetupChange, ReadFromLog };

struct UnsavedCase
{
    const char* name;
    Unsaved why;
};

class DuvarDialogMustSave : public DuvarDialogSubmitTest, public ::testing::WithParamInterface<UnsavedCase>
{
};

TEST_P(DuvarDialogMustSave, AsksToSaveAndACancelledSaveStopsAfterTheCommit)
{
    const Unsaved why = GetParam().why;
    // Type 5 goes with the input file and 6 with the log. A log is not an input file, so the
    // molecule needs a new one although nothing was changed.
    const QString name = ReadFrom(why == Unsaved::ReadFromLog ? QStringLiteral("run.log") : QStringLiteral("water.com"),
                                  why == Unsaved::ReadFromLog ? 6 : 5);
    Open();
    if (why == Unsaved::SetupChange)
        ChangeSetup(QStringLiteral("changed"));
    if (why == Unsaved::AtomEdit) {
        m_molecule->GetAtomList()->AtomAt(0)->Set(8, 0.1, 0, 0);
        m_molecule->SetModified(true, false);
    }
    Answer({Save, QDialog::Rejected});
    Click("submit");

    ASSERT_EQ(Kinds(), (QStringList{"box", "save"}));
    EXPECT_TRUE(m_shown[0].text.startsWith(QStringLiteral("You must save a Korvane input file before you submit.")));
    if (why == Unsaved::ReadFromLog) {
        // A molecule read from run.log gets run.kjf in the same directory as the proposed name.
        EXPECT_EQ(m_shown[1].text, m_dir.filePath(QStringLiteral("run.kjf"))) << qPrintable(name);
    }
    // The commit comes before the save dialog, so cancelling that dialog does not undo it.
    EXPECT_FALSE(Manager()->IsModified());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(Jobs()->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Reasons, DuvarDialogMustSave,
                         ::testing::Values(UnsavedCase{"AtomEdit", Unsaved::AtomEdit},
                                           UnsavedCase{"SetupChange", Unsaved::SetupChange},
                                           UnsavedCase{"ReadFromLog", Unsaved::ReadFromLog}),
                         [](const ::testing::TestParamInfo<UnsavedCase>& info) { return info.param.name; });

TEST_F(DuvarDialogSubmitTest, ANewInputFileIsSavedWithTheCommittedSetupAndSubmitted)
{
    Open();
    ChangeSetup(QStringLiteral("water dimer"));
    m_onSave = [](CSaveFileHook& hook) { hook.selectFile(QStringLiteral("dimer.kjf")); };
    // Save answers the box, the first Accepted the save dialog with the name chosen in m_onSave,
    // and the second the prompt.
    Answer({Save, SubmitAccepted, SubmitAccepted});
    Click("submit");

    ASSERT_EQ(Kinds(), (QStringList{"box", "save", "prompt"}));
    EXPECT_EQ(m_shown[1].caption.endsWith(QStringLiteral("Save Korvane Input File")), true)
        << qPrintable(m_shown[1].caption);
    const QString file = m_dir.filePath(QStringLiteral("dimer.kjf"));
    // The prompt may show a relative name; resolved against the current directory, which is the
    // temporary one, it has to be the same file.
    EXPECT_EQ(QFileInfo(m_shown[2].text).absoluteFilePath(), file);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("water dimer"));
    EXPECT_TRUE(ChangeCommitted());
    ASSERT_EQ(Jobs()->count(), 1);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 1);
}

TEST_F(DuvarDialogSubmitTest, SavingAnotherFormatEndsAfterTheCommit)
{
    Open();
    ChangeSetup(QStringLiteral("changed"));
    m_onSave = [](CSaveFileHook& hook) {
        // The chosen filter decides the format, and the name without a suffix gets .pdb.
        hook.selectNameFilter(QStringLiteral("PDB Files (*.pdb *.pdb1)"));
        hook.selectFile(QStringLiteral("water"));
    };
    Answer({Save, SubmitAccepted});
    Click("submit");

    EXPECT_EQ(Kinds(), (QStringList{"box", "save"}));
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("water.pdb"))));
    EXPECT_TRUE(ChangeCommitted());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(Jobs()->count(), 0);
}

TEST_F(DuvarDialogSubmitTest, ACancelledConfirmationCommitsAndStaysOpen)
{
    ReadFrom(QStringLiteral("water.com"), 5);
    Open();
    // Behind the dialog's back: only a commit puts the dialog's setup back.
    m_onPrompt = [this] { Saved()->SetTitleText(QStringLiteral("stale")); };
    Answer({Yes, QDialog::Rejected});
    Click("submit");

    EXPECT_EQ(Kinds(), (QStringList{"box", "prompt"}));
    // The prompt's hook had put "stale" here. The dialog's own title is empty, so an empty one
    // means that the commit ran after the prompt was shown. ChangeSetup() would not do here, as it
    // leads to the save question instead.
    EXPECT_TRUE(SavedTitle().isEmpty());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 0);
    EXPECT_EQ(Jobs()->count(), 0);
}

TEST_F(DuvarDialogSubmitTest, AnInputFileGoneBeforeTheJobStartsLeavesTheDialogOpenAndShowsTheLog)
{
    const QString name = ReadFrom(QStringLiteral("water.com"), 5);
    Open();
    m_onPrompt = [this, name] {
        // Removed while the prompt is open, after the file has been offered and before the job
        // starts.
        QFile::remove(name);
        Saved()->SetTitleText(QStringLiteral("stale"));
    };
    Answer({Yes, SubmitAccepted});
    Click("submit");

    EXPECT_TRUE(GlobalStatusWindow()->TextArea()->toPlainText().endsWith(
        QStringLiteral("Can't execute Korvane:  input file does not exist")));
    EXPECT_TRUE(GlobalStatusWindow()->isVisible());
    EXPECT_TRUE(SavedTitle().isEmpty());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 0);
    EXPECT_EQ(Jobs()->count(), 0);
}

TEST_F(DuvarDialogSubmitTest, AMoleculeClosedDuringTheSaveDialogStartsNoJob)
{
    Open();
    ChangeSetup(QStringLiteral("changed"));
    m_onSave = [this](CSaveFileHook& hook) {
        hook.selectFile(QStringLiteral("gone.kjf"));
        // The save question is still running when its molecule goes; m_molecule turns null, and
        // TearDown() has no molecule left to delete.
        delete m_molecule.data();
    };
    // The third reply would accept a prompt that should not come, so a job started in error would
    // show in Kinds() and in the job list.
    Answer({Save, SubmitAccepted, SubmitAccepted});
    Click("submit");

    EXPECT_EQ(Kinds(), (QStringList{"box", "save"}));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("gone.kjf"))));
    EXPECT_EQ(m_dialog->Molecule(), nullptr);
    EXPECT_EQ(Jobs()->count(), 0);
}

TEST_F(DuvarDialogSubmitTest, EditWithoutAnEngineSavesAndEditsButOffersNoRun)
{
    UseEngine(QStringLiteral("/nowhere/engine @INFILE"));
    ASSERT_FALSE(CheckKorvaneCommand(false, false));
    Open();
    ChangeSetup(QStringLiteral("edited"));
    m_onSave = [](CSaveFileHook& hook) { hook.selectFile(QStringLiteral("edit.kjf")); };
    qputenv("VX_TEST_STAY", "1");
    // While the editor runs, the close box is refused with a beep.
    const int beeps = BeepCount();
    bool editing = false;
    bool visibleAfterClose = false;
    // Set before the click, because Click() returns once the editor is done. The timer fires
    // during that wait and tries to close the dialog from there.
    QTimer::singleShot(300, [this, &editing, &visibleAfterClose] {
        editing = m_dialog->IsEditing();
        m_dialog->close();
        visibleAfterClose = m_dialog->isVisible();
    });
    Answer({Save, SubmitAccepted, SubmitAccepted});
    Click("edit");

    EXPECT_EQ(Kinds(), (QStringList{"box", "save"}));
    EXPECT_TRUE(editing);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_GT(BeepCount(), beeps);
    EXPECT_FALSE(m_dialog->IsEditing());
    const QString file = m_dir.filePath(QStringLiteral("edit.kjf"));
    EXPECT_TRUE(QFileInfo::exists(file));
    QFile record(m_dir.filePath(QStringLiteral("editor.txt")));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QString recorded = QString::fromUtf8(record.readAll());
    EXPECT_TRUE(recorded.contains(QLatin1Char('<') + file + QLatin1Char('>'))) << qPrintable(recorded);
    // The script's last line is in the record by the time Click() returns, so the dialog waited
    // for the editor to finish.
    EXPECT_TRUE(recorded.endsWith(QStringLiteral("end\n")));
    EXPECT_TRUE(ChangeCommitted());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(Jobs()->count(), 0);
}

TEST_F(DuvarDialogSubmitTest, EditOfTheViewedFileOpensItAndThenOffersToSubmitIt)
{
    const QString name = ReadFrom(QStringLiteral("water.com"), 5);
    Open();
    // In this box Yes is the Edit button; Rejected then turns down the offer to submit.
    Answer({Yes, QDialog::Rejected});
    Click("edit");

    EXPECT_EQ(Kinds(), (QStringList{"box", "prompt"}));
    QFile record(m_dir.filePath(QStringLiteral("editor.txt")));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(record.readAll()).contains(QLatin1Char('<') + name + QLatin1Char('>')));
    EXPECT_EQ(m_shown[1].text, name);
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(DuvarDialogSubmitTest, QuickLaunchAsksNothingAndClosesWithoutTheClosingSignal)
{
    ReadFrom(QStringLiteral("water.com"), 5);
    Open();
    ChangeSetup(QStringLiteral("quick"));
    // The stand-in engine's command can be built.
    EXPECT_TRUE(m_dialog->ActionButton("quick_launch")->isEnabled());
    // The slot is called by name; on a single thread that is a direct call, so the lines below see
    // its result.
    QMetaObject::invokeMethod(m_dialog, "quickSlot");

    EXPECT_TRUE(m_shown.empty());
    EXPECT_TRUE(ChangeCommitted());
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    // In contrast to Retain and Submit, which send the signal once when they close the dialog.
    EXPECT_EQ(m_closing->count(), 0);
}

TEST_F(DuvarDialogSubmitTest, RetainOnAnUnchangedSetupCommitsAndCloses)
{
    Open();
    // The user changed nothing, so only a commit made regardless of that can replace this title
    // with the dialog's empty one.
    Saved()->SetTitleText(QStringLiteral("stale"));
    Click("retain");

    EXPECT_TRUE(SavedTitle().isEmpty());
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_closing->count(), 1);
    EXPECT_EQ(m_dialog->ActiveData(), Active());
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(DuvarDialogSubmitTest, TheSaveRoutineCommitsAVisibleSetupBeforeWritingAnInputFile)
{
    Open();
    ChangeSetup(QStringLiteral("from the dialog"));
    m_onSave = [](CSaveFileHook& hook) { hook.selectFile(QStringLiteral("direct.kjf")); };
    // One reply: the routine, called directly, asks for the file name and nothing else.
    Answer({SubmitAccepted});
    int type = 5;
    const QString saved = SaveMoleculeFile(m_dialog, nullptr, QString(), type, QStringLiteral("Save Korvane Input File"),
                                           false, false, false, m_molecule, true, nullptr);
    EXPECT_FALSE(saved.isEmpty());
    // No button was clicked, so the commit comes from the save routine itself, and ahead of the
    // write, as the title in the file shows.
    EXPECT_TRUE(ChangeCommitted());
    QFile written(m_dir.filePath(QStringLiteral("direct.kjf")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("from the dialog"));
}

TEST_F(DuvarDialogSubmitTest, ASetupDialogGoneDuringTheSaveDialogIsLeftAloneByTheEditorWait)
{
    Open();
    m_onSave = [this](CSaveFileHook& hook) {
        hook.selectFile(QStringLiteral("late.kjf"));
        // The dialog was passed in as the window that asked, so the routine has to notice by
        // itself that it is gone.
        delete m_dialog.data();
    };
    Answer({SubmitAccepted});
    int type = 5;
    // The flag after the caption is true here and false in the test above; it adds the editor
    // step.
    const QString saved = SaveMoleculeFile(m_dialog, nullptr, QString(), type, QStringLiteral("Save Korvane Input File"),
                                           true, false, false, m_molecule, true, nullptr);
    // Written and edited, but the window that asked is gone: nothing to
    // hand back to it.
    const QString file = m_dir.filePath(QStringLiteral("late.kjf"));
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(file));
    QFile record(m_dir.filePath(QStringLiteral("editor.txt")));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(record.readAll()).contains(QLatin1Char('<') + file + QLatin1Char('>')));
}

// The stored defaults outlive a test, so they are reset here before the common teardown runs.
class DuvarDialogDefaultsTest : public DuvarDialogSubmitTest
{
protected:
    void TearDown() override
    {
        // Twice, so that the stored and the previously stored descriptions
        // are the factory defaults again.
        CDuvarDialogData().SaveRegData(false);
        CDuvarDialogData().SaveRegData(false);
        DuvarDialogSubmitTest::TearDown();
    }
};

TEST_F(DuvarDialogDefaultsTest, DefaultsShowTheStoredSetupUncommittedAndCancelReturnsToTheSavedOne)
{
    CDuvarDialogData stored;
    stored.SetChargeAndMultiplicity(2, 1);
    ASSERT_TRUE(stored.SaveRegData(true));
    Open();
    // Opening the dialog does not bring in the stored defaults. With 0 here, a 2 after the click
    // can come from the stored setup alone.
    ASSERT_EQ(Active()->Charge(), 0);
    RInputField* charge = m_dialog->LayerControls(0).charge;

    Click("setdef");
    EXPECT_EQ(Active()->Charge(), 2);
    EXPECT_EQ(charge->text(), QStringLiteral("2"));
    // The defaults stay uncommitted: active is 2 and saved is 0, and Cancel below goes back to
    // this 0.
    EXPECT_EQ(Saved()->Charge(), 0);
    EXPECT_TRUE(m_dialog->isVisible());

    Click("cancel");
    EXPECT_EQ(Active()->Charge(), 0);
    EXPECT_EQ(charge->text(), QStringLiteral("0"));
}

} // namespace
