#ifndef VELORIX_TESTS_MAIN_JOBS_JOBMEMORY_H
#define VELORIX_TESTS_MAIN_JOBS_JOBMEMORY_H

// A kind's memory preference, set apart from the job headers, whose kind
// names the preferences' own would meet. Units 4 are megabytes.
void SetJobMemory(int kind, int value, int units);

#endif
