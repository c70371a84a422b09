#ifndef VELORIX_DIALOGS_ATOMLISTEDITOR_H
#define VELORIX_DIALOGS_ATOMLISTEDITOR_H

// Stores the atom list editor's recorded highlight options and shown
// columns; nothing to store until the editor exists.
void SaveAtomListEditorSettings();

#endif
