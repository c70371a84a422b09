/*
 * Tells whether the process runs as the super-user and builds the text that names its user and
 * machine. Both go by the effective user id, so a program started under another identity answers
 * for that identity. The first answer can be replaced through one value shared by the whole
 * process.
 */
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
    // A negative override falls through to the system; of the rest only 0 means no, so 2 answers
    // like 1.
    return answer < 0 ? geteuid() == 0 : answer != 0;
}

void OverrideUserAdministrator(int answer)
{
    UserAdministratorOverride() = answer;
}

QString JoinUserAndComputerName(const QString& user, const QString& host, const QString& domain)
{
    QString text = user;
    // The system calls a machine outside any domain "(none)".
    const QString knownDomain = domain == QLatin1String("(none)") ? QString() : domain;
    // User "ann", host "pc1" and domain "(none)" give "ann, pc1"; with an empty user the text
    // starts at the host, without a leading comma.
    for (const QString& part : { host, knownDomain }) {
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
    // The zeroed buffer is offered one byte short, so a name that fills it still ends in a zero.
    char domain[256] = {};
    const QString domainName = getdomainname(domain, sizeof domain - 1) == 0 ? QString::fromLocal8Bit(domain)
                                                                              : QString();
    return JoinUserAndComputerName(user, QSysInfo::machineHostName(), domainName);
}
