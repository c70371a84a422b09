/*
 * Starts the second engine on an input file, driving the process itself instead of going through
 * Launch. Start makes the names absolute, moves to the working directory, derives the output name,
 * notes the time of an earlier output and fills the command line. After the run has begun, the job
 * is added to the manager and, if waited, Start stays until the wait is over. Failures leave
 * through Fail, with the lines for the log.
 */
#include "main/jobs/orlexjob.h"

#include "dialogs/setup/jobdialog.h"
#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/olxjobsupport.h"
#include "main/jobs/process.h"
#include "main/jobs/utilityjobsettings.h"
#include "utils/core/trace.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace {

QString SubmissionFileLine(const QString& inputFile)
{
    return QStringLiteral("  File: %1").arg(inputFile);
}

} // namespace

COrlexJob::COrlexJob(const QString& inputFile, const QString& workingDirectory, bool waited, int submissionMode,
                     QObject* molecule, const QString& text)
    : QObject(nullptr)
    , CJob(QStringLiteral("Starting Orlex Job..."), waited)
    , m_InputFile(inputFile)
    , m_WorkingDirectory(workingDirectory)
    , m_SubmissionMode(submissionMode)
    , m_Molecule(molecule)
    , m_Text(text)
{
    ReportIllegalCall(QStringLiteral("COrlexJob::COrlexJob()"));
    // A null molecule is allowed and simply leaves nothing to connect. Qt drops the connection
    // when either side is destroyed, so the molecule may also outlive the job.
    if (molecule)
        connect(molecule, &QObject::destroyed, this, &COrlexJob::MoleculeDestroyedSlot);
}

COrlexJob::~COrlexJob() = default;

int COrlexJob::Kind() const
{
    return JobKind::Orlex;
}

void COrlexJob::MoleculeDestroyedSlot()
{
    m_Molecule = nullptr;
}

// "data.v2/run.inp" gives "data.v2/run.out", and "run" gives "run.out". An input already ending in
// ".out" maps to itself, and Start refuses that case.
QString COrlexJob::OutputFileName(const QString& inputFile)
{
    // Only the file's own extension goes: a dot in a directory name stays.
    QString name = inputFile;
    ChangeFileExtension(name, QStringLiteral(".out"));
    return name;
}

bool COrlexJob::Fail(const QStringList& lines)
{
    return FailStart(lines);
}

bool COrlexJob::Start()
{
    if (!CheckOrlexCommand(false))
        return Fail({ QStringLiteral("Can't execute Orlex") });
    const bool script = JobScriptMode(JobKind::Orlex);
    if (!FileExists(m_InputFile))
        return Fail({ QStringLiteral("Can't execute Orlex:  input file does not exist") });
    // Both named from where the requester stands, before the change of
    // directory below would make a relative name point elsewhere.
    m_InputFile = QFileInfo(m_InputFile).absoluteFilePath();
    // A working directory that does not exist is no error: the input file's own directory takes
    // its place. This relies on the input name having been made absolute just above.
    if (!DirectoryExists(m_WorkingDirectory, false))
        m_WorkingDirectory = QFileInfo(m_InputFile).absolutePath();
    else
        m_WorkingDirectory = QFileInfo(m_WorkingDirectory).absoluteFilePath();
    // Has to be read before the change of directory, as it is the place to go back to after the
    // launch.
    const QString remembered = QDir::currentPath();
    QDir::setCurrent(m_WorkingDirectory);

    m_OutputFile = OutputFileName(m_InputFile);
    // Built after the name was made absolute, so the failure lines show the full path.
    const QStringList failed{ QStringLiteral("Orlex Submission Failed!"), SubmissionFileLine(m_InputFile) };
    // The engine would write its output over its own input.
    if (SameFile(m_OutputFile, m_InputFile))
        return Fail(failed);
    const QFileInfo output(m_OutputFile);
    // Taken before the run, which may overwrite the file and with it the old time. A null time
    // means that no output was there beforehand.
    m_StartTime = output.exists() ? output.lastModified() : QDateTime();
    qCDebug(VelorixTrace, "Start time <%s>",
        m_StartTime.isNull() ? "undefined" : qUtf8Printable(m_StartTime.toString()));

    QStringList words;
    QStringList separators;
    QStringList messages;
    SplitJobCommand(JobCommandTemplate(JobKind::Orlex), words, separators);
    // The check above is the guard: a word that does not resolve stays.
    MakeOrlexCommand(words, messages, true, true);
    QString command = JoinJobCommand(words, separators);
    if (!FillJobVariables(command, {FileVariable(QStringLiteral("@INFILE"), m_InputFile, true),
                                    FileVariable(QStringLiteral("@OUTFILE"), m_OutputFile, true)}))
        return Fail(failed);
    AppendPriorityWord(command, JobKind::Orlex, script);

    // Logged ahead of the run, so the command can be read in the log even when the process does
    // not start.
    if (Log()) {
        Log()->AppendText(QStringLiteral("Executing Orlex =>"));
        Log()->AppendText(command);
    }
    Process()->SetCommandLine(command);
    Process()->SetWorkingDirectory(m_WorkingDirectory);
    QDir::setCurrent(m_WorkingDirectory);
    const bool started =
        Process()->run(false, script, UtilityJobPriority(JobKind::Orlex), nullptr, nullptr, false);

    // A requester's temporary directory is about to go: leave it.
    if (m_SubmissionMode != OrdinarySubmission
        && (GApp::IsAppTempDir(m_WorkingDirectory) || GApp::IsTempJobDir(m_WorkingDirectory))
        && QFileInfo(remembered).isDir())
        QDir::setCurrent(remembered);

    // Tested only now, so that a failed start has gone through the step back out of a temporary
    // directory too.
    if (!started)
        return Fail(failed);
    // The process id can be asked for only here, once the start is known to have worked.
    setText(RunningText(Process()->ProcessId(), QStringLiteral("Orlex ") + m_InputFile));
    if (Log()) {
        Log()->AppendText(QStringLiteral("Orlex Submission Complete."));
        Log()->AppendText(SubmissionFileLine(m_InputFile));
    }
    // Comes before the wait; the other way round, the manager would hear of a waited job only when
    // its run was over.
    if (Manager())
        Manager()->addJob(this);
    if (IsWaited())
        Wait();
    // True speaks for the start alone: the exit code is not looked at here, even after a wait.
    return true;
}

// Compiled here, not with the other generated code, where the preferences'
// kind names would meet the job kinds.
#include "moc_orlexjob.cpp"
