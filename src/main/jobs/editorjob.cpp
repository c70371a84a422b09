#include "main/jobs/editorjob.h"

#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/process.h"
#include "main/window/appwindow.h"
#include "platform/desktopapps.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/text/textlist.h"
#include "utils/widgets/filestreamviewer.h"
#include "utils/widgets/statuswindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The program a command line starts, when it can be started: a path to an
// executable file, or a name found on the search path.
bool EditorJobProgramRunnable(const QString& command)
{
    const QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty())
        return false;
    const QString& program = words.first();
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The program's own read-only viewer shows the file; the status bar says
// which editor was missing and where one is set.
bool ShowInEditorJobFallbackViewer(const QString& file, const QString& command)
{
    const QStringList words = QProcess::splitCommand(command);
    const QString tried = words.isEmpty() ? QString() : words.first();
    auto* viewer = new CFileStreamViewer(QApplication::activeWindow(), file,
        QStringLiteral("File Viewer:  ") + QDir::toNativeSeparators(file), 0);
    viewer->setObjectName(QStringLiteral("file_editor_fallback_viewer"));
    if (!viewer->OpenAndShow()) {
        delete viewer;
        return false;
    }
    viewer->EndStreamSlot(); // the whole file is read; nothing follows it
    const QString text = QStringLiteral("No text editor found (tried %1). A text editor can be set in "
                                        "File > Preferences, Job Setup, \"File Editor\".")
                             .arg(QDir::toNativeSeparators(tried));
    qWarning("%s", qUtf8Printable(text));
    if (AppWindow* window = ExistingAppWindow())
        window->StatusMessage(text, 10000);
    return true;
}

} // namespace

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
    if (!CheckEditorCommand(false)) {
        // The file is still shown when it exists, with the editor named.
        QString command = JobCommandTemplate(JobKind::FileEditor);
        QStringList words, separators, messages;
        SplitJobCommand(command, words, separators);
        MakeEditorCommand(words, messages, true, true);
        command = JoinJobCommand(words, separators);
        const bool shown = FileExists(m_File)
            && ShowInEditorJobFallbackViewer(QFileInfo(m_File).absoluteFilePath(), command);
        FailStart(QStringList(QStringLiteral("Can't execute file editor")));
        return shown;
    }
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

    // Without an editor to start the file is still shown, read-only, and the
    // user learns how to name an editor.
    if (!EditorJobProgramRunnable(command)) {
        const bool shown = ShowInEditorJobFallbackViewer(absoluteFile, command);
        FailStart(QStringList(shown ? QStringLiteral("No file editor to execute: shown in the file viewer")
                                    : QStringLiteral("Execution Failed!")));
        return shown;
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
