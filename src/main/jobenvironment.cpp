/*
 * Looks up per-kind job settings in the global preferences object.
 */
#include "main/jobenvironment.h"

#include "dialogs/prefdata.h"

int JobExecutionMode(int kind)
{
    // Keeps the array index in range: -1 or JobKindCount gives DirectExecution.
    if (kind < 0 || kind >= JobKindCount)
        return DirectExecution;
    return GlobalPrefData()->record.m_ExecutionMode[kind];
}

void SetJobMemoryEnvironment(int kind)
{
    GlobalPrefData()->SetMemDefEnvironment(kind);
}
