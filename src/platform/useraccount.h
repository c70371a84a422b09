#ifndef VELORIX_PLATFORM_USERACCOUNT_H
#define VELORIX_PLATFORM_USERACCOUNT_H

#include <QString>

// Our stand-in for the desktop's question whether the user may change
// settings of the whole computer: here that is the super-user.
bool IsUserAdministrator();

// "login, host, domain" as the system gives them; a part the system does not
// know (a domain of "(none)") is left out.
QString UserAndComputerName();

#endif
