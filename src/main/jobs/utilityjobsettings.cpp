/*
 * Looks up, by job kind, the settings a child run takes from the global preferences. Without
 * preferences each lookup has its own fallback: memory "0", direct execution, normal priority and
 * an untouched environment. The working directory does not depend on the preferences.
 */
#include "main/jobs/utilityjobsettings.h"

#include "dialogs/preferences/prefdata.h"
#include "main/app/gapp.h"
#include "utils/text/fileutil.h"

#include <QDir>

QString UtilityMemoryText(int kind)
{
    const CPrefData* preferences = GlobalPrefData();
    const QString memory = preferences ? preferences->MemoryDefinition(kind) : QString();
    return memory.isEmpty() ? QStringLiteral("0") : memory;
}

int JobExecutionMode(int kind)
{
    const CPrefData* preferences = GlobalPrefData();
    if (!preferences || kind < 0 || kind >= JobKindCount)
        return DirectExecution;
    return preferences->record.m_ExecutionMode[kind];
}

void SetUtilityMemoryEnvironment(int kind)
{
    if (const CPrefData* preferences = GlobalPrefData())
        preferences->SetMemDefEnvironment(kind);
}

// Maps the kind to a slot of m_JobPriority: voxmake 1, voxmix 2, OrlexJobKind to OlxVibTabJobKind
// from 3 on, other kinds 0. Those Orlex kinds must stay consecutive, as their slot is the distance
// from OrlexJobKind.
int UtilityJobPriority(int kind)
{
    // The priorities are kept for the engine, voxmake, voxmix, then the rest.
    int index = kind == VoxmakeJobKind ? 1 : kind == VoxMixJobKind ? 2 : 0;
    // The second engine's three jobs keep theirs after those.
    if (kind >= OrlexJobKind && kind <= OlxVibTabJobKind)
        index = 3 + kind - OrlexJobKind;
    const CPrefData* preferences = GlobalPrefData();
    return preferences ? preferences->record.m_JobPriority[index] : int(NormalPriority);
}

QString UtilityWorkingDirectory(const QString& requested)
{
    if (!requested.isEmpty() && DirectoryExists(requested, false) && !GApp::IsAppTempDir(requested)
        && !GApp::IsTempJobDir(requested))
        return requested;
    // Must come before currentPath is read, as it may move the program to another directory.
    CheckCurrentDirectory(true, true);
    return QDir::currentPath();
}
