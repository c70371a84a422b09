/*
 * A call here returns at once and changes no state.
 */
#include "dialogs/schemes/schemeswindow.h"

void SaveSchemesWindowGeometry()
{
}
