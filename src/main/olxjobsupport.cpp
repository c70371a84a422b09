/*
 * Adds a word for the job's priority to a command that runs through a script, and leaves other
 * commands untouched.
 */
#include "main/olxjobsupport.h"

#include "dialogs/prefdata.h"
#include "main/gapp.h"
#include "main/utilityjobsettings.h"

void AppendPriorityWord(QString& command, int kind, bool script)
{
    if (!script || JobExecutionMode(kind) != ScriptExecution)
        return;
    command += QLatin1Char(' ');
    // Other platforms get a fixed word in place of a priority switch, so the script still finds an
    // argument in that position.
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
