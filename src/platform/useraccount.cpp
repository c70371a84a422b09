#include "platform/useraccount.h"

#include <QStringList>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

bool IsUserAdministrator()
{
    return geteuid() == 0;
}

QString UserAndComputerName()
{
    QStringList parts;
    QString login;
    if (const passwd* account = getpwuid(geteuid()))
        login = QString::fromLocal8Bit(account->pw_name);
    if (login.isEmpty())
        login = qEnvironmentVariable("USER");
    parts << login << QSysInfo::machineHostName();
    char domain[256] = {};
    if (getdomainname(domain, sizeof(domain) - 1) == 0)
        parts << QString::fromLocal8Bit(domain);
    parts.removeAll(QString());
    parts.removeAll(QStringLiteral("(none)"));
    return parts.join(QStringLiteral(", "));
}
