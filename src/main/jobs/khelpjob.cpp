/*
 * Starts the help command as a job: the kept check comes first, then the template is split,
 * resolved, joined, repaired and launched. Finished later logs the end and releases the job.
 */
#include "main/jobs/khelpjob.h"

#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/process.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>

namespace {

// Every "folded" replaced by "whole" unless the whole form occurs already.
void RepairScheme(QString& command, const QString& folded, const QString& whole)
{
    if (command.contains(folded, Qt::CaseInsensitive) && !command.contains(whole, Qt::CaseInsensitive))
        command.replace(folded, whole, Qt::CaseSensitive);
}

} // namespace

QString RepairWebAddresses(const QString& command)
{
    QString repaired = command;
    RepairScheme(repaired, QStringLiteral("http:/"), QStringLiteral("http://"));
    RepairScheme(repaired, QStringLiteral("http:\\"), QStringLiteral("http:\\\\"));
    return repaired;
}

CKHelpJob::CKHelpJob() : CJob(QStringLiteral("Starting Korvane Help Job..."), false)
{
}

int CKHelpJob::Kind() const
{
    return JobKind::KorvaneHelp;
}

bool CKHelpJob::Start()
{
    if (!CheckKorvaneHelpCommand(false)) {
        if (Log())
            Log()->AppendText(QStringLiteral("Can't execute Korvane help"));
        // A job nobody waits for deletes itself here, so its starter must not touch it after
        // false.
        if (!IsWaited())
            delete this;
        return false;
    }
    const bool script = JobScriptMode(JobKind::KorvaneHelp);
    const QString pattern = JobCommandTemplate(JobKind::KorvaneHelp);
    QStringList words;
    QStringList separators;
    QStringList messages;
    SplitJobCommand(pattern, words, separators);
    // Quoted: a browser or page path may hold blanks, and the command line is
    // split into arguments without a shell. A failed word stays as written.
    MakeKorvaneHelpCommand(words, messages, true, true);
    // Repaired after the join, so the test for a whole address covers the entire command line and
    // not one word.
    const QString command = RepairWebAddresses(JoinJobCommand(words, separators));

    CheckCurrentDirectory(true, true);
    RunArguments arguments;
    // A script runs hidden.
    arguments.hidden = script;
    arguments.show = true;
    return Launch(command, QDir::currentPath(), QStringLiteral("Executing Korvane Help =>"),
                  QStringLiteral("Execution Failed!"), QStringLiteral("Korvane Help"), arguments);
}

void CKHelpJob::Finished(bool killed)
{
    LogEnd(QStringLiteral("Korvane Help"), killed, 10);
    Release();
}
