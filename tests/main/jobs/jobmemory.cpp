/*
 * Stores a kind's memory amount and units directly in the global preferences.
 */
#include "jobmemory.h"

#include "dialogs/preferences/prefdata.h"

void SetJobMemory(int kind, int value, int units)
{
    GlobalPrefData()->record.m_MemoryValue[kind] = value;
    GlobalPrefData()->record.m_MemoryUnits[kind] = units;
}
