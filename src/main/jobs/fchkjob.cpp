/*
 * Runs the checkpoint-conversion utility on one input file as an external job. The constructor
 * settles the output name, Start checks the utility and both files, turns the command template
 * into a command line and hands it to Launch, and Finished logs the end and releases the job.
 * Program words are resolved first and file names are put in last, so nothing that edits the
 * command can alter a name. Each refusal in Start returns through Fail, after which an unwaited
 * job no longer exists and no member may be touched.
 */
#include "main/jobs/fchkjob.h"

#include "dialogs/setup/jobdialog.h"
#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/jobinputguard.h"
#include "main/jobs/process.h"
#include "main/jobs/utilityjobsettings.h"
#include "utils/core/messagebox.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Claims name for us alone: made new, private, never through a link. False
// when it exists (then it is someone else's and stays untouched).
bool ClaimNewFile(const QString& name)
{
    // O_CREAT with O_EXCL tests and creates in one step, so no other process can take the name
    // between a check and the creation.
    const int fd = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return false;
    ::close(fd);
    // The empty file stays behind as the reservation of the name.
    return true;
}

// The utility of the third engine edition takes its format option as "C".
bool NamesThirdEditionUtility(const QString& command)
{
    // The command may be written with either slash, so each folder name is tried with both.
    for (const char* path : {"kv3/ptxconv", "kv3\\ptxconv", "kv3w/ptxconv", "kv3w\\ptxconv"})
        if (command.contains(QLatin1String(path), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

CFchkJob::CFchkJob(const QString& inputFile, const QString& workingDirectory, bool waited)
    : CJob(QStringLiteral("Starting Ptxverify Job..."), waited), m_InputFile(inputFile),
      m_WorkingDirectory(workingDirectory)
{
    const QString tempDir = GApp::AppTempDir();
    // Without a temporary directory the name stays empty, and Start refuses to run unless the
    // branch below finds one.
    if (!tempDir.isEmpty())
        m_OutputFile = GetUniqueFileName(QString(), QStringLiteral("fch"), tempDir, false);
    const QFileInfo input(inputFile);
    if (input.exists() && (GApp::IsAppTempDir(input.absolutePath()) || GApp::IsTempJobDir(input.absolutePath()))) {
        QString beside = input.absoluteFilePath();
        ChangeFileExtension(beside, QStringLiteral(".fch"));
        if (ClaimNewFile(beside)) {
            // The first choice is given up here, so its file must not be left behind in the
            // temporary directory.
            if (!m_OutputFile.isEmpty())
                QFile::remove(m_OutputFile);
            m_OutputFile = beside;
        }
    }
}

CFchkJob::~CFchkJob() = default;

int CFchkJob::Kind() const
{
    return JobKind::PtxConv;
}

bool CFchkJob::Fail(const QString& line)
{
    return FailStart(QStringList(line));
}

bool CFchkJob::Start()
{
    if (!CheckPtxconvCommand(false))
        return Fail(QStringLiteral("Can't execute Korvane ptxconv utility"));
    const bool script = JobScriptMode(JobKind::PtxConv);
    if (!FileExists(m_InputFile)) {
        report_error_mb(QStringLiteral("Ptxconv Job"), QStringLiteral("%1 does not exist").arg(m_InputFile));
        return Fail(QStringLiteral("Bad Ptxconv input:  input file does not exist"));
    }
    if (m_OutputFile.isEmpty() || !FileDirectoryExists(m_OutputFile)) {
        report_error_mb(QStringLiteral("Ptxconv Job"), QStringLiteral("Cannot create %1").arg(m_OutputFile));
        return Fail(QStringLiteral("Bad Ptxconv input:  output file directory does not exist"));
    }

    QString command = JobCommandTemplate(JobKind::PtxConv);
    QStringList words;
    QStringList separators;
    QStringList messages;
    SplitJobCommand(command, words, separators);
    MakePtxconvCommand(words, messages, true, true);
    command = JoinJobCommand(words, separators);
    // The blanks around the option restrict the change to a separate argument: "ptxconv -3
    // @INFILE" becomes "ptxconv -C @INFILE". This must come before the names are filled in, or a
    // file name containing " -3 " would be changed too.
    if (JobExecutionMode(JobKind::PtxConv) == 0
        && NamesThirdEditionUtility(command)) {
        command.replace(QStringLiteral(" -3 "), QStringLiteral(" -C "));
        command.replace(QStringLiteral(" /3 "), QStringLiteral(" /C "));
    }
    // Names go in as whole arguments, never as text a shell would read.
    if (!FillJobVariables(command, {FileVariable(QStringLiteral("@INFILE"), m_InputFile, true),
                                    FileVariable(QStringLiteral("@OUTFILE"), m_OutputFile, true)})) {
        qWarning("CFchkJob::Start: a file name cannot be passed on a command line: %s",
                 qUtf8Printable(m_InputFile));
        return Fail(QStringLiteral("Execution Failed!"));
    }

    QString directory = m_WorkingDirectory;
    if (!DirectoryExists(directory, false) || GApp::IsAppTempDir(directory) || GApp::IsTempJobDir(directory)) {
        CheckCurrentDirectory(true, true);
        directory = QDir::currentPath();
    }
    SetUtilityMemoryEnvironment(JobKind::PtxConv);

    RunArguments arguments;
    arguments.hidden = script;
    // While the requester waits, only the Job Manager (and a box shown
    // meanwhile) takes input.
    std::unique_ptr<CJobInputGuard> guard;
    // The guard lives until Start returns. For a waited job Launch returns only after Release or a
    // failed start, so the guard covers the whole run.
    if (IsWaited())
        guard = std::make_unique<CJobInputGuard>();
    return Launch(command, directory, QStringLiteral("Executing Ptxconv =>"), QStringLiteral("Execution Failed!"),
                  QStringLiteral("Ptxconv  ") + m_InputFile + QLatin1Char(' ') + m_OutputFile, arguments);
}

void CFchkJob::Finished(bool killed)
{
    // The log line comes first because Release hands the job back and ends the requester's wait.
    LogEnd(QStringLiteral("Ptxconv"), killed);
    Release();
}
