#ifndef VELORIX_PLATFORM_USERRUNTIME_H
#define VELORIX_PLATFORM_USERRUNTIME_H

#include <QString>
#include <QtGlobal>

// Our stand-in for the desktop's per-logon objects (named mutexes, message
// services): a folder that only the user can enter, and who is at the other
// end of a local socket.
namespace UserRuntime {

// "velorix" under the user's runtime folder, made with mode 0700 when
// missing. Empty (with a warning) when there is no runtime folder or the
// folder is not a real directory owned by this user and closed to others.
QString PrivateDirectory();

// The user id of the process at the other end of a connected local socket;
// false when the system does not tell.
bool PeerUserId(qintptr socketDescriptor, uint* userId);

// The user id this process runs as.
uint CurrentUserId();

} // namespace UserRuntime

#endif
