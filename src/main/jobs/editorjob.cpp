#include "main/jobs/editorjob.h"

#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/process.h"
#include "platform/desktopapps.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/text/textlist.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>
#include <QFileInfo>

CEditorJob::CEditorJob(const QString& file, const QString& workingDirectory, bool waited)
    : CJob(QStringLiteral("Starting Editor Job..."), waited), m_File(file), m_WorkingDirectory(workingDirectory)
{
}

int CEditorJob::Kind() const
{
    return JobKind::FileEditor;
}

bool CEditorJob::Fail(const QString& line)
{
    return FailStart(QStringList(line));
}

bool CEditorJob::Start()
{
    if (!CheckEditorCommand(false))
        return Fail(QStringLiteral("Can't execute file editor"));
    const bool script = JobScriptMode(JobKind::FileEditor);
    if (!FileExists(m_File)) {
        report_error_mb(QStringLiteral("File Editor"), QStringLiteral("%1 does not exist").arg(m_File));
        return Fail(QStringLiteral("File Editor Job Failed!"));
    }
    // Both named from where the requester stands, before the change of
    // directory below would make a relative name point elsewhere.
    const QString absoluteFile = QFileInfo(m_File).absoluteFilePath();
    if (!DirectoryExists(m_WorkingDirectory, false))
        m_WorkingDirectory = QFileInfo(m_File).absolutePath();
    else
        m_WorkingDirectory = QFileInfo(m_WorkingDirectory).absoluteFilePath();
    QDir::setCurrent(m_WorkingDirectory);

    QString command = JobCommandTemplate(JobKind::FileEditor);
    QStringList words;
    QStringList separators;
    QStringList messages;
    SplitJobCommand(command, words, separators);
    MakeEditorCommand(words, messages, true, true);
    command = JoinJobCommand(words, separators);
    if (!FillJobVariables(command, {FileVariable(QStringLiteral("@INFILE"), absoluteFile, true)})) {
        qWarning("CEditorJob::Start: the file name cannot be passed on a command line: %s", qUtf8Printable(m_File));
        return Fail(QStringLiteral("Execution Failed!"));
    }

    // The desktop's opener returns as soon as it has handed the file over:
    // a requester that waits for the user is told to close a box instead.
    const bool askWhenDone =
        IsWaited() && !words.isEmpty() && StripQuotes(words.first()) == DesktopApps::Opener();
    const QString file = m_File;
    RunArguments arguments;
    arguments.hidden = script;
    arguments.show = true;
    if (!Launch(command, m_WorkingDirectory, QStringLiteral("Executing File Editor =>"),
                QStringLiteral("Execution Failed!"), QStringLiteral("File Editor   ") + m_File, arguments))
        return false;
    if (askWhenDone)
        report_info_mb(QStringLiteral("File Editor"),
                       QStringLiteral("Close this box when you have finished editing %1.").arg(file));
    return true;
}

void CEditorJob::Finished(bool killed)
{
    LogEnd(QStringLiteral("File Editor"), killed, 10);
    Release();
}
