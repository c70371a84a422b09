#include "platform/useraccount.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

int& UserAdministratorOverride()
{
    static int answer = -1;
    return answer;
}

} // namespace

bool IsUserAdministrator()
{
    const int answer = UserAdministratorOverride();
    return answer < 0 ? geteuid() == 0 : answer != 0;
}

void OverrideUserAdministrator(int answer)
{
    UserAdministratorOverride() = answer;
}

QString JoinUserAndComputerName(const QString& user, const QString& host, const QString& domain)
{
    QString text = user;
    for (const QString& part : { host, domain }) {
        if (part.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += part;
    }
    return text;
}

QString UserAndComputerName()
{
    QString user;
    if (const passwd* account = getpwuid(geteuid()))
        user = QString::fromLocal8Bit(account->pw_name);
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    // The host's name is its first label; the rest of a dotted name is the
    // domain.
    const QString name = QSysInfo::machineHostName();
    const int dot = name.indexOf(QLatin1Char('.'));
    return JoinUserAndComputerName(user, dot < 0 ? name : name.left(dot), dot < 0 ? QString() : name.mid(dot + 1));
}
