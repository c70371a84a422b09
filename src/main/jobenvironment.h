#ifndef VELORIX_MAIN_JOBENVIRONMENT_H
#define VELORIX_MAIN_JOBENVIRONMENT_H

// What a job takes from the preferences besides its command template, for
// job code that cannot see the preferences' own kind names.

// The kind's execution mode (0 the built-in direct template).
int JobExecutionMode(int kind);
// Sets, or clears, the memory variable for the kind's next child.
void SetJobMemoryEnvironment(int kind);

#endif
