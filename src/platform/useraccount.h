#ifndef VELORIX_PLATFORM_USERACCOUNT_H
#define VELORIX_PLATFORM_USERACCOUNT_H

// Our stand-in for the desktop's question whether the user may change
// settings of the whole computer: here that is the super-user.
bool IsUserAdministrator();

#endif
