#include "main/jobs/kmmjob.h"

#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/process.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>
#include <QFileInfo>

CKMMJob::CKMMJob(const QString& inputFile, const QString& workingDirectory, bool waited, bool flag)
    : QObject(nullptr)
    , CJob(QStringLiteral("Starting MM Job..."), waited)
    , m_InputFile(inputFile)
    , m_WorkingDirectory(workingDirectory)
    , m_Flag(flag)
{
}

int CKMMJob::Kind() const
{
    return JobKind::KorvaneMM;
}

QString CKMMJob::OutputFileName(const QString& inputFile)
{
    // Only the file's own extension goes: a dot in a directory name stays.
    QString name = inputFile;
    ChangeFileExtension(name, QStringLiteral(".mmm"));
    return name;
}

bool CKMMJob::Fail(const QString& line)
{
    return FailStart(QStringList(line));
}

bool CKMMJob::Start()
{
    if (!CheckKMMCommand(false))
        return Fail(QStringLiteral("Can't execute MM"));
    const bool script = JobScriptMode(JobKind::KorvaneMM);
    if (!FileExists(m_InputFile))
        return Fail(QStringLiteral("Can't execute MM utility:  input file does not exist"));
    // Both named from where the requester stands, before the change of
    // directory below would make a relative name point elsewhere.
    m_InputFile = QFileInfo(m_InputFile).absoluteFilePath();
    if (!DirectoryExists(m_WorkingDirectory, false))
        m_WorkingDirectory = QFileInfo(m_InputFile).absolutePath();
    else
        m_WorkingDirectory = QFileInfo(m_WorkingDirectory).absoluteFilePath();
    QDir::setCurrent(m_WorkingDirectory);

    m_OutputFile = OutputFileName(m_InputFile);
    // The program would write its output over its own input.
    if (SameFile(m_OutputFile, m_InputFile))
        return Fail(QStringLiteral("MM execution Failed!"));

    QStringList words;
    QStringList separators;
    QStringList messages;
    SplitJobCommand(JobCommandTemplate(JobKind::KorvaneMM), words, separators);
    // The check above is the guard: a word that does not resolve stays.
    MakeKMMCommand(words, messages, true, true);
    QString command = JoinJobCommand(words, separators);
    // File names go in absolute and quoted, as one argument each.
    if (!FillJobVariables(command, {FileVariable(QStringLiteral("@INFILE"), m_InputFile, true),
                                    FileVariable(QStringLiteral("@OUTFILE"), m_OutputFile, true)}))
        return Fail(QStringLiteral("MM execution Failed!"));

    RunArguments arguments;
    arguments.hidden = script;
    return Launch(command, m_WorkingDirectory, QStringLiteral("Executing MM utility =>"),
                  QStringLiteral("MM execution Failed!"), QStringLiteral("MM ") + m_InputFile, arguments);
}

void CKMMJob::Finished(bool killed)
{
    LogEnd(QStringLiteral("MM"), killed);
    const int status = killed ? Killed : (ExitCode() == 0 ? Succeeded : Failed);
    emit Done(this, status);
    Release();
}

// Compiled here, not with the other generated code, where the preferences'
// kind names would meet the job kinds.
#include "moc_kmmjob.cpp"
