/*
 * Defines the editor's settings function, which returns without storing anything.
 */
#include "dialogs/atomlisteditor.h"

void SaveAtomListEditorSettings()
{
}
