#ifndef VELORIX_DIALOGS_SCHEMES_SCHEMESWINDOW_H
#define VELORIX_DIALOGS_SCHEMES_SCHEMESWINDOW_H

// Stores the schemes window's recorded place and size; nothing to store
// until the window exists.
void SaveSchemesWindowGeometry();

#endif
