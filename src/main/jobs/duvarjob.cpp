/*
 * Starts one engine run and records what its end will need. Start checks the command and the input
 * file, makes the paths absolute, changes the current directory, builds the command line from the
 * preferences' template and hands it to the job's process. A runner set beforehand replaces the
 * command check and the child, but still finds the paths and the start time settled. Start
 * failures go through Fail, after which the job may no longer exist.
 */
#include "main/jobs/duvarjob.h"

#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/jobdialog.h"
#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/process.h"
#include "utils/core/trace.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace {

CDuvarJob::Runner& CurrentRunner()
{
    // One runner shared by every job, empty until SetRunner fills it; an empty one means the real
    // engine is started.
    static CDuvarJob::Runner runner;
    return runner;
}

QString SubmissionFile(const QString& inputFile)
{
    return QStringLiteral("  File: %1").arg(inputFile);
}

} // namespace

CDuvarJob::CDuvarJob(const QString& inputFile, const QString& workingDirectory, bool waited, bool quiet,
                     QObject* molecule, const QString& label)
    : QObject(nullptr)
    , CJob(QStringLiteral("Starting Korvane Job..."), waited)
    , m_InputFile(inputFile)
    , m_WorkingDirectory(workingDirectory)
    , m_Quiet(quiet)
    , m_Molecule(molecule)
    , m_Label(label)
{
    if (molecule)
        connect(molecule, &QObject::destroyed, this, &CDuvarJob::MoleculeDestroyedSlot);
}

CDuvarJob::~CDuvarJob() = default;

int CDuvarJob::Kind() const
{
    return JobKind::Korvane;
}

void CDuvarJob::MoleculeDestroyedSlot()
{
    m_Molecule = nullptr;
}

void CDuvarJob::SetRunner(Runner runner)
{
    CurrentRunner() = std::move(runner);
}

QString CDuvarJob::LogFileName(const QString& inputFile)
{
    // Only the file's own extension goes: a dot in a directory name stays.
    QString name = inputFile;
    ChangeFileExtension(name, QStringLiteral(".log"));
    return name;
}

void CDuvarJob::PutEngineDirectoryInPath()
{
    if (GApp::DuvarExeDir().isEmpty() || GApp::DuvarRoot().isEmpty())
        return;
    const QByteArray path = qgetenv("PATH");
    // An empty entry would add the current directory to the search.
    if (path.isEmpty())
        return;
    const QByteArray directory = QFile::encodeName(QDir::toNativeSeparators(GApp::DuvarExeDir()));
    // Keeps repeated starts from lengthening the path. With /opt/k as engine directory, /usr/bin
    // becomes /opt/k:/usr/bin on the first call, and the next call returns here.
    if (path.startsWith(directory + ':'))
        return;
    qputenv("PATH", directory + ':' + path);
}

bool CDuvarJob::Fail(const QStringList& lines)
{
    return FailStart(lines);
}

bool CDuvarJob::Start()
{
    // A copy, so that a runner which calls SetRunner does not destroy the function being executed.
    const Runner runner = CurrentRunner();
    if (!runner && !CheckKorvaneCommand(false, false))
        return Fail({ QStringLiteral("Can't execute Korvane") });
    const bool script = JobScriptMode(JobKind::Korvane);
    if (!FileExists(m_InputFile))
        return Fail({ QStringLiteral("Can't execute Korvane:  input file does not exist") });
    // Both named from where the requester stands, before the change of
    // directory below would make a relative name point elsewhere.
    m_InputFile = QFileInfo(m_InputFile).absoluteFilePath();
    // Without a usable directory the run takes place beside its input: run/a.inp, requested from
    // /home/u, gives /home/u/run.
    if (!DirectoryExists(m_WorkingDirectory, false))
        m_WorkingDirectory = QFileInfo(m_InputFile).absolutePath();
    else
        m_WorkingDirectory = QFileInfo(m_WorkingDirectory).absoluteFilePath();
    // The current directory belongs to the whole process, so the old one is kept for the way back
    // after a quiet start.
    const QString remembered = QDir::currentPath();
    QDir::setCurrent(m_WorkingDirectory);

    if (m_OutputFile.isEmpty())
        m_OutputFile = LogFileName(m_InputFile);
    // The engine would write its log over its own input.
    if (SameFile(m_OutputFile, m_InputFile))
        return Fail({ QStringLiteral("Korvane Submission Failed!"), SubmissionFile(m_InputFile) });
    const QFileInfo log(m_OutputFile);
    // This is the old log's modification time, not the clock, and null when there is no log yet.
    // Finished compares the log with it afterwards, so it must be read before the child can write.
    m_StartTime = log.exists() ? log.lastModified() : QDateTime();
    qCDebug(VelorixTrace, "Start time <%s>",
           m_StartTime.isNull() ? "undefined" : qUtf8Printable(m_StartTime.toString()));
    if (runner)
        return runner(*this);

    QString command = JobCommandTemplate(JobKind::Korvane);
    QStringList words;
    QStringList separators;
    QStringList messages;
    // Words and separators are held apart so that the words can be reworked and then joined again
    // with the separators.
    SplitJobCommand(command, words, separators);
    MakeKorvaneCommand(words, messages, true, true);
    command = JoinJobCommand(words, separators);
    PutEngineDirectoryInPath();
    // The names are filled in after the splitting above, so a blank in a file name is not taken
    // there for a word break.
    if (!FillJobVariables(command, {FileVariable(QStringLiteral("@INFILE"), m_InputFile, true),
                                    FileVariable(QStringLiteral("@OUTFILE"), m_OutputFile, true)})) {
        qWarning("CDuvarJob::Start: the file names cannot be passed on a command line: %s",
                 qUtf8Printable(m_InputFile));
        return Fail({ QStringLiteral("Korvane Submission Failed!"), SubmissionFile(m_InputFile) });
    }

    if (Log()) {
        Log()->AppendText(QStringLiteral("Executing Korvane =>"));
        Log()->AppendText(command);
    }
    Process()->SetCommandLine(command);
    Process()->SetWorkingDirectory(m_WorkingDirectory);
    const int priority = GlobalPrefData()->record.m_JobPriority[0];
    // The result is tested only after the directory has been put back: a failed start needs that
    // too, and Fail may delete the job whose members the step reads.
    const bool started = Process()->run(false, script, priority, nullptr, nullptr, true);

    // A quiet requester's temporary directory is about to go: leave it.
    if (m_Quiet && (GApp::IsAppTempDir(m_WorkingDirectory) || GApp::IsTempJobDir(m_WorkingDirectory))
        && QFileInfo(remembered).isDir())
        QDir::setCurrent(remembered);

    if (!started)
        return Fail({ QStringLiteral("Korvane Submission Failed!"), SubmissionFile(m_InputFile) });
    setText(RunningText(Process()->ProcessId(), QStringLiteral("Korvane ") + m_InputFile));
    if (Log()) {
        Log()->AppendText(QStringLiteral("Korvane Submission Complete."));
        Log()->AppendText(SubmissionFile(m_InputFile));
    }
    // Added before the wait below, so that a waited job is also listed in the manager while it
    // runs.
    if (Manager())
        Manager()->addJob(this);
    if (IsWaited())
        Wait();
    return true;
}
