/*
 * Builds the command line that opens the second engine's manual and hands it to Launch. Start
 * checks the command first, then resolves the words of the job's template and repairs web
 * addresses in the joined text. Finished logs the end and releases the job. No input file is
 * involved, and the constructor fixes the job as unwaited.
 */
#include "main/jobs/olxhelpjob.h"

#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/khelpjob.h"
#include "main/jobs/process.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QDir>

COlxHelpJob::COlxHelpJob() : CJob(QStringLiteral("Starting Orlex Help Job..."), false)
{
    ReportIllegalCall(QStringLiteral("COlxHelpJob::COlxHelpJob()"));
}

int COlxHelpJob::Kind() const
{
    return JobKind::OrlexHelp;
}

bool COlxHelpJob::Start()
{
    if (!CheckOrlexHelpCommand(false)) {
        if (Log())
            Log()->AppendText(QStringLiteral("Can't execute Orlex help"));
        // An unwaited job is gone once this has run, so nothing after it may touch a member, and a
        // caller that gets false must drop its pointer.
        if (!IsWaited())
            delete this;
        return false;
    }
    const bool script = JobScriptMode(JobKind::OrlexHelp);
    QStringList words;
    QStringList separators;
    QStringList messages;
    SplitJobCommand(JobCommandTemplate(JobKind::OrlexHelp), words, separators);
    // Quoted, as the engine's help is: a browser or page path may hold
    // blanks, and the command line is split into arguments without a shell.
    MakeOrlexHelpCommand(words, messages, true, true);
    const QString command = RepairWebAddresses(JoinJobCommand(words, separators));

    CheckCurrentDirectory(true, true);
    RunArguments arguments;
    arguments.hidden = script;
    arguments.show = true;
    return Launch(command, QDir::currentPath(), QStringLiteral("Executing Orlex Help =>"),
                  QStringLiteral("Execution Failed!"), QStringLiteral("Orlex Help"), arguments);
}

void COlxHelpJob::Finished(bool killed)
{
    LogEnd(QStringLiteral("Orlex Help"), killed, 10);
    Release();
}
