// The editor and engine-help jobs on a stand-in program: the missing file,
// the listed job and its directory, safe file arguments, the waited job, the
// help page and the repair of folded web addresses.

#include "main/jobs/editorjob.h"

#include "../childstub.h"
#include "../commandfixture.h"
#include "dialogs/setup/jobdialog.h"
#include "main/app/gapp.h"
#include "main/jobs/helppages.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/khelpjob.h"
#include "main/jobs/process.h"
#include "utils/widgets/statuswindow.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextStream>

namespace {

using testsupport::ScopedModalAnswers;

class ProgramJobTest : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        GlobalStatusWindow()->SetText(QString());
        m_list = GlobalJobDialog(true)->List();
        // The list exists only once the dialog has been constructed. The first test to run
        // constructs it and then has to fetch the pointer again.
        if (!m_list) {
            GlobalJobDialog(true)->Construct();
            m_list = GlobalJobDialog(true)->List();
        }
        // A job left over from an earlier test would upset the counts below, so this stops the
        // test at once.
        ASSERT_EQ(m_list->count(), 0);
        m_record = m_dir.filePath(QStringLiteral("record.txt"));
        qputenv("VX_TEST_RECORD", QFile::encodeName(m_record));
        UseCustomCommand(JobKind::FileEditor, EditorStubCommand(QStringLiteral("@INFILE")));
        ASSERT_TRUE(CheckEditorCommand(true));
    }

    void TearDown() override
    {
        // Jobs leave the list only while events run, so the wait also lets the last one finish
        // before the base takes its directory and settings away. EXPECT rather than ASSERT, so
        // that the base TearDown runs even when the wait fails.
        EXPECT_TRUE(WaitUntil([this] { return m_list->count() == 0; }));
        CommandFixture::TearDown();
    }

    static QString Logged() { return GlobalStatusWindow()->TextArea()->toPlainText(); }

    // The stand-in's lines: its directory, then "<argument>" each, then
    // "end" once it has stayed its time.
    QStringList Recorded() const
    {
        QFile file(m_record);
        // No file yet means that the program has not written anything, which counts as no lines
        // and lets the callers simply poll.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Dropping empty parts removes the one after the last line break, so a run with one
        // argument gives exactly three entries.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    bool WaitForStubEnd()
    {
        // The record is read anew on every try. A test that runs several jobs has to remove the
        // old record first, or the old "end" would satisfy the wait at once.
        return WaitUntil([this] { return Recorded().contains(QStringLiteral("end")); });
    }

    QString MakeFile(const QString& relative)
    {
        const QString path = m_dir.filePath(relative);
        // The names may contain directories, which opening a file for writing would not create.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Opening for writing creates the file, or empties one already there; it is closed when
        // the local object goes.
        file.open(QIODevice::WriteOnly);
        return path;
    }

    QListWidget* m_list = nullptr;
    QString m_record;
};

using EditorJobTest = ProgramJobTest;

TEST_F(EditorJobTest, AMissingFileIsReportedAndNothingRuns)
{
    ScopedModalAnswers answers;
    // An unwaited job deletes itself when its start fails, so the test does not touch it again
    // after Start.
    auto* editor = new CEditorJob(QStringLiteral("/w/none.log"), QString(), false);
    EXPECT_FALSE(editor->Start());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("File Editor"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("/w/none.log does not exist"));
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("File Editor Job Failed!")));
    EXPECT_EQ(m_list->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(m_record));
}

TEST_F(EditorJobTest, AStartedEditorIsListedRunsInTheFilesDirectoryAndLogsItsEnd)
{
    const QString file = MakeFile(QStringLiteral("w/a.log"));
    const QString directory = QFileInfo(file).absolutePath();
    qputenv("VX_TEST_STAY", "1");
    auto* job = new CEditorJob(file, QString(), false);
    ASSERT_TRUE(job->Start());
    ASSERT_EQ(m_list->count(), 1);
    const quint32 processId = job->Process()->ProcessId();
    // The list shows the process id in hexadecimal but the closing log line below in decimal:
    // process 2748 would be listed as abc and logged as 2748.
    EXPECT_EQ(m_list->item(0)->text(), QStringLiteral("  %1  File Editor   %2").arg(processId, 0, 16).arg(file));
    // Without a working directory the job goes to the directory of the file, and the whole program
    // goes with it.
    EXPECT_EQ(QDir::currentPath(), directory);
    ASSERT_TRUE(WaitForStubEnd());
    EXPECT_EQ(Recorded(), QStringList({directory, QLatin1Char('<') + file + QLatin1Char('>'), QStringLiteral("end")}));
    ASSERT_TRUE(WaitUntil([this] { return m_list->count() == 0; }));
    EXPECT_TRUE(Logged().contains(QStringLiteral("Executing File Editor =>")));
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("File Editor Job Completed (PID = %1, status = 0)").arg(processId)))
        << qPrintable(Logged());
}

TEST_F(EditorJobTest, AFileNameReachesTheEditorAsOneAbsoluteArgument)
{
    // A name that reads as an option, with a blank, given relative to the
    // directory the editor job leaves behind.
    const QString file = MakeFile(QStringLiteral("-n $x.log"));
    QDir::setCurrent(m_dir.path());
    auto* job = new CEditorJob(QStringLiteral("-n $x.log"), m_dir.filePath(QStringLiteral("elsewhere")), false);
    ASSERT_TRUE(job->Start());
    ASSERT_TRUE(WaitForStubEnd());
    const QStringList recorded = Recorded();
    // Directory, one argument, "end". Split at its blank, the name would give a fourth entry.
    ASSERT_EQ(recorded.size(), 3);
    // The first and last characters are the angle brackets of the record. Both paths are resolved
    // so that a symbolic link in the temporary directory makes no difference.
    EXPECT_EQ(QFileInfo(recorded[1].mid(1, recorded[1].size() - 2)).canonicalFilePath(),
              QFileInfo(file).canonicalFilePath());
}

TEST_F(EditorJobTest, RelativeNamesAreTakenFromWhereTheRequesterStands)
{
    // The job changes directory before it starts the editor: a relative file
    // or working directory must still name what the requester meant.
    const QString file = QFileInfo(MakeFile(QStringLiteral("w/a.log"))).canonicalFilePath();
    const QString other = QDir(Dir(QStringLiteral("other"))).canonicalPath();
    struct Case
    {
        QString workingDirectory;
        QString expectedDirectory;
    };
    // An empty working directory stands for the directory of the file, here w; a given one is used
    // as it is meant from the requester's place.
    for (const Case& c : {Case{QString(), QFileInfo(file).absolutePath()}, Case{QStringLiteral("other"), other}}) {
        SCOPED_TRACE(qPrintable(c.workingDirectory));
        // The job of the round before has changed the current directory, so each round has to
        // return to the requester's place.
        QDir::setCurrent(m_dir.path());
        // Otherwise the "end" of the round before would end the wait below too early.
        QFile::remove(m_record);
        auto* job = new CEditorJob(QStringLiteral("w/a.log"), c.workingDirectory, false);
        ASSERT_TRUE(job->Start());
        ASSERT_TRUE(WaitForStubEnd());
        const QStringList recorded = Recorded();
        ASSERT_EQ(recorded.size(), 3);
        EXPECT_EQ(QDir(recorded[0]).canonicalPath(), c.expectedDirectory);
        EXPECT_EQ(QFileInfo(recorded[1].mid(1, recorded[1].size() - 2)).canonicalFilePath(), file);
        ASSERT_TRUE(WaitUntil([this] { return m_list->count() == 0; }));
    }
}

// A double quote in the name would close the quoting around the argument, so the start is refused
// instead of passing on a name that has come apart.
TEST_F(EditorJobTest, ANameThatCannotBeOneArgumentFailsTheStart)
{
    MakeFile(QStringLiteral("a\"b.log"));
    ScopedModalAnswers answers;
    auto* job = new CEditorJob(m_dir.filePath(QStringLiteral("a\"b.log")), QString(), true);
    EXPECT_FALSE(job->Start());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Execution Failed!")));
    EXPECT_EQ(m_list->count(), 0);
    delete job; // a waited job belongs to its requester
    EXPECT_FALSE(QFileInfo::exists(m_record));
}

TEST_F(EditorJobTest, AWaitedEditorReturnsOnlyWhenTheEditorHasEnded)
{
    const QString file = MakeFile(QStringLiteral("input.kjf"));
    qputenv("VX_TEST_STAY", "1");
    ScopedModalAnswers answers;
    // A waited job is left to its requester and is not deleted by its own end, so it may live on
    // the stack.
    CEditorJob job(file, QString(), true);
    ASSERT_TRUE(job.Start());
    EXPECT_TRUE(Recorded().contains(QStringLiteral("end")));
    EXPECT_TRUE(answers.Asked().empty()) << "an editor that stays needs no box";
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("status = 0)")));
}

// Without an editor that can start, the file is shown in the program's own
// read-only viewer, and the user reads which editor was tried and where one
// is set; nothing is listed as running.
struct NoEditorCase
{
    // Becomes part of the test name, so it holds letters only.
    const char* name;
    bool checkFails;     // else the program goes between the check and the start
    // How the job log has to end; it differs with the moment at which the editor turns out to be
    // missing.
    const char* logEnd;
};

// Found by GoogleTest through the type of its argument. Without it a failing case would be printed
// as raw bytes.
void PrintTo(const NoEditorCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorJobWithoutEditor : public EditorJobTest, public ::testing::WithParamInterface<NoEditorCase>
{
};

TEST_P(EditorJobWithoutEditor, ShowsTheFileInTheViewerAndNamesTheEditorTried)
{
    const NoEditorCase& c = GetParam();
    const QString file = MakeFile(QStringLiteral("input.kjf"));
    {
        QFile text(file);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("%chk=water\n# hf/sto-3g\n");
    }
    // The name expected in the message to the user: the bare command word in one case, the full
    // path of the installed program in the other.
    QString tried;
    if (c.checkFails) {
        tried = QStringLiteral("no-such-editor");
        UseCustomCommand(JobKind::FileEditor, tried + QStringLiteral(" @INFILE"));
        ASSERT_FALSE(CheckEditorCommand(true));
    } else {
        // The program is there for the check and removed after it, so the check passes and the
        // start itself is what fails.
        tried = Install(m_dir.filePath(QStringLiteral("bin")), QStringLiteral("editor"));
        UseCustomCommand(JobKind::FileEditor, tried + QStringLiteral(" @INFILE"));
        ASSERT_TRUE(CheckEditorCommand(true));
        QFile(tried).remove();
    }
    testsupport::ScopedMessageCapture messages;
    // Ownership differs between the two rounds, but the user has to get the same viewer and the
    // same message in both.
    for (bool waited : {true, false}) {
        SCOPED_TRACE(waited ? "waited" : "not waited");
        auto* job = new CEditorJob(file, QString(), waited);
        // Start reports success although no editor ran, because the file has been shown to the
        // user in another way.
        EXPECT_TRUE(job->Start());
        if (waited)
            delete job; // a waited job belongs to its requester
        EXPECT_TRUE(Logged().endsWith(QLatin1String(c.logEnd))) << qPrintable(Logged());
        EXPECT_EQ(m_list->count(), 0);
        QPlainTextEdit* viewer = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Hidden widgets are passed over, so a viewer closed in the first round cannot be
            // taken for that of the second.
            if (widget->objectName() == QLatin1String("file_editor_fallback_viewer") && widget->isVisible())
                viewer = qobject_cast<QPlainTextEdit*>(widget);
        }
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->windowTitle().endsWith(file));
        EXPECT_EQ(viewer->toPlainText(), QStringLiteral("%chk=water\n# hf/sto-3g\n"));
        EXPECT_TRUE(viewer->isReadOnly());
        viewer->close();
        // No event loop runs between the rounds, so deletions put off by the close are carried out
        // here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList told;
    for (const QString& message : messages.Messages()) {
        if (message.startsWith(QLatin1String("No text editor found")))
            told << message;
    }
    // One message for each round. Other captured messages are filtered out above, so they do not
    // disturb the count.
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told.first().contains(QStringLiteral("(tried %1)").arg(tried))) << qPrintable(told.first());
    EXPECT_TRUE(told.first().contains(QLatin1String("Preferences")));
    EXPECT_FALSE(QFileInfo::exists(m_record)) << "no editor ran";
}

// The last argument names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorJobWithoutEditor,
    ::testing::Values(NoEditorCase{"CheckFails", true, "Can't execute file editor"},
                      NoEditorCase{"ProgramGoneAfterTheCheck", false,
                                   "No file editor to execute: shown in the file viewer"}),
    [](const auto& info) { return std::string(info.param.name); });

using HelpJobTest = ProgramJobTest;

TEST_F(HelpJobTest, WithoutAnEngineDirectoryTheFirstOnlineAddressIsOpened)
{
    ScopedModalAnswers answers; // the missing engine is reported once
    UseCustomCommand(JobKind::KorvaneHelp, EditorStubCommand(QStringLiteral("@KORVANEHELP_URL")));
    ASSERT_TRUE(CheckKorvaneHelpCommand(true));
    auto* job = new CKHelpJob;
    ASSERT_TRUE(job->Start());
    ASSERT_EQ(m_list->count(), 1);
    EXPECT_TRUE(m_list->item(0)->text().endsWith(QStringLiteral("  Korvane Help")));
    ASSERT_TRUE(WaitForStubEnd());
    const QStringList recorded = Recorded();
    // Directory, address, "end": the address has to arrive whole, as a single argument.
    ASSERT_EQ(recorded.size(), 3);
    EXPECT_EQ(recorded[1], QStringLiteral("<https://help.example.com/korvane/manual/index.html>"));
    ASSERT_TRUE(WaitUntil([this] { return m_list->count() == 0; }));
    EXPECT_TRUE(Logged().contains(QStringLiteral("Korvane Help Job Completed (PID = ")));
}

// Both pages are looked for under the engine's help directory, and kv3help.html wins over
// index.html. The second call gives the new page although the first had found the other, so the
// answer is not kept between calls.
TEST_F(HelpJobTest, AnInstalledHelpPageIsTakenInItsOrder)
{
    const QString engine = Dir(QStringLiteral("kv4w"));
    qputenv("DUVAR_EXEDIR", QFile::encodeName(engine));
    // The directory lookup has to start afresh to take notice of the variable just set.
    GApp::ForgetDirectories();
    MakeFile(QStringLiteral("kv4w/help/index.html"));
    EXPECT_EQ(EngineHelpPage(), engine + QStringLiteral("/help/index.html"));
    MakeFile(QStringLiteral("kv4w/help/kv3help.html"));
    EXPECT_EQ(EngineHelpPage(), engine + QStringLiteral("/help/kv3help.html"));
}

TEST_F(HelpJobTest, AFailedHelpCheckIsLogged)
{
    UseCustomCommand(JobKind::KorvaneHelp, QStringLiteral("no-such-browser @KORVANEHELP_URL"));
    // The check is made and fails first; the job then relies on that result and logs the failure
    // without starting anything.
    ASSERT_FALSE(CheckKorvaneHelpCommand(true));
    auto* job = new CKHelpJob;
    EXPECT_FALSE(job->Start());
    EXPECT_TRUE(Logged().endsWith(QStringLiteral("Can't execute Korvane help")));
}

// A command line before and after the repair. Cases that need no repair carry the same text twice.
struct RepairCase
{
    const char* command;
    const char* repaired;
};

class WebAddressRepair : public ::testing::TestWithParam<RepairCase>
{
};

TEST_P(WebAddressRepair, RestoresFoldedSlashesOnlyWhereNoWholeFormExists)
{
    EXPECT_EQ(RepairWebAddresses(QLatin1String(GetParam().command)), QLatin1String(GetParam().repaired));
}

// A single slash after http: is doubled, at every place in the command, but not once any whole
// address with two slashes is present: the third case leaves its second address folded.
// Backslashes follow the same rule among themselves; in the source each is written twice, so the
// fifth case turns one into two. The match is case-sensitive, and an https address that is already
// whole stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Commands, WebAddressRepair,
    ::testing::Values(RepairCase{"b http:/x/y", "b http://x/y"},
                      RepairCase{"b http:/x http:/y", "b http://x http://y"},
                      RepairCase{"b http://x http:/y", "b http://x http:/y"},
                      RepairCase{"b HTTP:/x", "b HTTP:/x"},
                      RepairCase{"b http:\\x", "b http:\\\\x"},
                      RepairCase{"b http:\\\\x http:\\y", "b http:\\\\x http:\\y"},
                      RepairCase{"b https://x", "b https://x"}));

} // namespace
