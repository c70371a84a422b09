/*
 * Defines the save as an empty body: calling it does nothing.
 */
#include "dialogs/flexnudge.h"

void SaveFlexnudgeSettings()
{
}
