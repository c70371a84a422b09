#ifndef VELORIX_DIALOGS_COMMON_DIALOGWINDOWFLAGS_H
#define VELORIX_DIALOGS_COMMON_DIALOGWINDOWFLAGS_H

#include <Qt>

// The window flags of a molecule's tool window: a dialog with title bar,
// system menu and close button, kept above other windows while the
// preference "Molecule Dialogs on Top" is set.
Qt::WindowFlags DialogWindowFlags();

#endif
