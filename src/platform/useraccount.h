#ifndef VELORIX_PLATFORM_USERACCOUNT_H
#define VELORIX_PLATFORM_USERACCOUNT_H

#include <QString>

// Our stand-in for the desktop's question whether the user may change
// settings of the whole computer: here that is the super-user.
bool IsUserAdministrator();
// Makes IsUserAdministrator answer as for another user (0 or 1); -1 asks the
// system again. For tests, which may run as the super-user.
void OverrideUserAdministrator(int answer);

// "user, host, domain" of the running program (login name, host name and
// network domain as the system gives them), for texts that say who made
// them; a part that cannot be read, and the domain "(none)", is left out with
// its ", ".
QString UserAndComputerName();
// The same text from given parts.
QString JoinUserAndComputerName(const QString& user, const QString& host, const QString& domain);

#endif
