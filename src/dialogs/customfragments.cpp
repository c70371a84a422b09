/*
 * Defines the save as an empty body: calling it does nothing.
 */
#include "dialogs/customfragments.h"

void SaveCustomFragmentsWindowGeometry()
{
}
