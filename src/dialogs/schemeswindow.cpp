/*
 * Defines a free function that takes no arguments and does nothing.
 */
#include "dialogs/schemeswindow.h"

void SaveSchemesWindowGeometry()
{
}
