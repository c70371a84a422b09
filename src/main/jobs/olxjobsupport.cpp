/*
 * Ends a job's command line with a priority word for the script that runs it, and leaves the line
 * untouched outside script mode.
 */
#include "main/jobs/olxjobsupport.h"

#include "dialogs/preferences/prefdata.h"
#include "main/app/gapp.h"
#include "main/jobs/utilityjobsettings.h"

void AppendPriorityWord(QString& command, int kind, bool script)
{
    if (!script || JobExecutionMode(kind) != ScriptExecution)
        return;
    command += QLatin1Char(' ');
    // Off NT the kind's priority is not looked at: "run" becomes "run priority_na" whatever the
    // setting.
    if (!GApp::IsNTPlatform()) {
        command += QStringLiteral("priority_na");
        return;
    }
    switch (UtilityJobPriority(kind)) {
    case LowPriority:
        command += QStringLiteral("/low");
        break;
    case NormalPriority:
        command += QStringLiteral("/normal");
        break;
    case HighPriority:
        command += QStringLiteral("/high");
        break;
    default:
        break;
    }
}
