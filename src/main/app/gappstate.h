#ifndef VELORIX_MAIN_APP_GAPPSTATE_H
#define VELORIX_MAIN_APP_GAPPSTATE_H

#include <QStringList>

// What the parts of the application object share inside src/main: the
// command-line state kept by the command-line reader.
namespace GAppState {

// Keeps the arguments given to this process.
void SetCommandLine(const QStringList& arguments);
// Closes the debug file when one is open.
void CloseDebugFile();
// Options and debug output back to their defaults (for tests).
void ForgetCommandLine();

} // namespace GAppState

#endif
