#ifndef VELORIX_MAIN_JOBS_UTILITYJOBSETTINGS_H
#define VELORIX_MAIN_JOBS_UTILITYJOBSETTINGS_H

#include <QString>

// What the engine's utility jobs take from the preferences and the program's
// state; kinds are the job kind numbers.

// The kind's execution mode (0 the built-in direct template).
int JobExecutionMode(int kind);
// The memory value for "@MEMORY": the kind's memory in words, "0" without one.
QString UtilityMemoryText(int kind);
// Sets "DUVAR_MEMDEF" for the child about to start, or removes a value the
// program set for an earlier one.
void SetUtilityMemoryEnvironment(int kind);
// The process priority chosen for the kind (0 low, 1 normal, 2 high).
int UtilityJobPriority(int kind);
// The child's directory: the requested one unless it is missing or temporary,
// else the program's current directory after it has left such a place.
QString UtilityWorkingDirectory(const QString& requested);

#endif
