/*
 * Runs the frequency utility on a visualisation file by way of two files in the temporary
 * directory. The constructor settles their names, SetItems stores the texts, and Start writes
 * those into the input file just before the launch, so the items must be set before Start is
 * called. Finished turns the exit code into a status, tells the receivers of an unwaited job and
 * then releases it.
 */
#include "main/jobs/olxvibtabjob.h"

#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/olxjobsupport.h"
#include "main/jobs/process.h"
#include "main/jobs/utilityjobsettings.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QtDebug>

COlxVibtabJob::COlxVibtabJob(const QString& visualisationFile, const QString& workingDirectory, bool waited)
    : QObject(nullptr)
    , CJob(QStringLiteral("Starting OlxVibtab Job..."), waited)
    , m_VisualisationFile(visualisationFile)
    , m_WorkingDirectory(workingDirectory)
{
    // Made now, private to us: no other program can put its own file there.
    const QString tempDir = GApp::AppTempDir();
    // Without a temporary directory both names stay empty. The constructor cannot report that;
    // Start refuses the job when it tests the names.
    if (!tempDir.isEmpty()) {
        m_InputFile = GetUniqueFileName(QStringLiteral("olxvibtab"), QStringLiteral("iso"), tempDir, false);
        m_FrequencyFile = GetUniqueFileName(QString(), QStringLiteral("frq"), tempDir, false);
    }
}

COlxVibtabJob::~COlxVibtabJob()
{
    m_Values.clear();
    m_Items.clear();
}

int COlxVibtabJob::Kind() const
{
    return JobKind::OlxVibTab;
}

// The line break takes the place of the ", " after index 20, 40 and so on. As counting starts at
// zero, the first full line holds 21 items and later ones 20: of 25 items, 21 stand on the first
// line and 4 on the second.
QByteArray COlxVibtabJob::InputText(const QStringList& items)
{
    QString text;
    for (int i = 0; i < items.size(); ++i) {
        text += items.at(i);
        if (i >= 1 && i % 20 == 0)
            text += QLatin1Char('\n');
        else if (i < items.size() - 1)
            text += QStringLiteral(", ");
    }
    // One byte per character; a character outside Latin-1 is lost in this step.
    return text.toLatin1();
}

bool COlxVibtabJob::Fail(const QString& line, const QString& text)
{
    return FailStart(QStringList(line), QStringLiteral("COlxVibtab Job"), text);
}

bool COlxVibtabJob::Start()
{
    if (!CheckOlxVibtabCommand(false))
        return Fail(QStringLiteral("Can't execute Orlex olxvibtab utility"));
    const bool script = JobScriptMode(JobKind::OlxVibTab);
    if (!FileExists(m_VisualisationFile))
        return Fail(QStringLiteral("Bad OlxVibtab input:  Orlex vis file does not exist"),
                    QStringLiteral("%1 does not exist").arg(m_VisualisationFile));
    // The empty name is the trace of a missing temporary directory. These tests come before the
    // command is built and before the input file is written, so a refused job leaves that file's
    // content alone.
    if (m_FrequencyFile.isEmpty() || !FileDirectoryExists(m_FrequencyFile))
        return Fail(QStringLiteral("Bad OlxVibtab input:  output file directory does not exist"),
                    QStringLiteral("Cannot create %1").arg(m_FrequencyFile));
    if (m_InputFile.isEmpty() || !FileDirectoryExists(m_InputFile))
        return Fail(QStringLiteral("Bad OlxVibtab input:  input file directory does not exist"),
                    QStringLiteral("Cannot create %1").arg(m_InputFile));

    QStringList words;
    QStringList separators;
    QStringList messages;
    SplitJobCommand(JobCommandTemplate(JobKind::OlxVibTab), words, separators);
    // The check above is the guard: a word that does not resolve stays.
    MakeOlxVibtabCommand(words, messages, true, true);
    QString command = JoinJobCommand(words, separators);
    // Every file, the input file too, goes in absolute and quoted, as one
    // argument each.
    if (!FillJobVariables(command, {FileVariable(QStringLiteral("@INFILE"), m_InputFile, true),
                                    FileVariable(QStringLiteral("@VISFILE"), m_VisualisationFile, true),
                                    FileVariable(QStringLiteral("@FREQFILE"), m_FrequencyFile, true)}))
        return Fail(QStringLiteral("Execution Failed!"));

    // Written over the file made for it, never through a link put in its place.
    if (!WriteMadeFile(m_InputFile, InputText(m_Items)))
        return Fail(QStringLiteral("Input file for OlxVibtab cannot be written"),
                    QStringLiteral("Cannot open %1").arg(m_InputFile));

    // Added only after the variables are filled, so the word stands behind whatever the template
    // puts last.
    AppendPriorityWord(command, JobKind::OlxVibTab, script);
    qCDebug(VelorixTrace, "COlxVibtabJob::Start: %s", qUtf8Printable(command));

    RunArguments arguments;
    arguments.hidden = script;
    // The process gets the priority here as well, so the setting is passed on even when the line
    // carries no priority word.
    arguments.priority = UtilityJobPriority(JobKind::OlxVibTab);
    return Launch(command, UtilityWorkingDirectory(m_WorkingDirectory), QStringLiteral("Executing OlxVibtab =>"),
                  QStringLiteral("Execution Failed!"),
                  QStringLiteral("OlxVibtab  ") + m_InputFile + QLatin1Char(' ') + m_FrequencyFile + QLatin1Char(' ')
                      + m_VisualisationFile,
                  arguments);
}

void COlxVibtabJob::Finished(bool killed)
{
    LogEnd(QStringLiteral("OlxVibtab"), killed);
    // The kill is asked about first, so the exit code of a killed run never counts. Otherwise 0
    // gives status 1, and 3, say, gives status 0.
    const int status = killed ? Killed : (ExitCode() == 0 ? Succeeded : Failed);
    // A waited job's requester reads the result itself.
    if (!IsWaited())
        emit Done(this, status);
    // Must stay behind Done, which hands out a pointer to this job.
    Release();
}

// Compiled here, not with the other generated code, where the preferences'
// kind names would meet the job kinds.
#include "moc_olxvibtabjob.cpp"
