// The user and computer names that exported files carry, and how the text
// joins them.

#include "platform/useraccount.h"

#include <QSysInfo>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

TEST(UserAndComputerNameTest, NamesTheLoginHostAndDomainAsTheSystemGivesThem)
{
    const QString text = UserAndComputerName();
    // Looks up the effective user, which can differ from the real one.
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    // One byte more than the call may fill, so the name ends in a zero even if it is cut off.
    char domain[256] = {};
    ASSERT_EQ(getdomainname(domain, sizeof domain - 1), 0);
    EXPECT_EQ(text, JoinUserAndComputerName(QString::fromLocal8Bit(account->pw_name), QSysInfo::machineHostName(),
                                            QString::fromLocal8Bit(domain)));
    EXPECT_TRUE(text.startsWith(QString::fromLocal8Bit(account->pw_name) + QStringLiteral(", ")))
        << qPrintable(text);
    // Linux reports "(none)" when no domain is set, and that must not reach the text.
    EXPECT_FALSE(text.contains(QLatin1String("(none)"))) << qPrintable(text);
}

TEST(UserAndComputerNameTest, PartsThatAreNotKnownAreLeftOut)
{
    // The separator goes only between parts that are present: an empty user gives "lab7, chem"
    // with no comma in front, and "(none)" counts as an empty domain.
    const struct
    {
        const char* user;
        const char* host;
        const char* domain;
        const char* text;
    } cases[] = {
        { "ann", "lab7.example.org", "chem", "ann, lab7.example.org, chem" },
        { "ann", "lab7", "(none)", "ann, lab7" },
        { "ann", "lab7", "", "ann, lab7" },
        { "", "lab7", "chem", "lab7, chem" },
        { "ann", "", "(none)", "ann" },
    };
    // The inputs are printed on failure, as all rows share one check.
    for (const auto& c : cases)
        EXPECT_EQ(JoinUserAndComputerName(QLatin1String(c.user), QLatin1String(c.host), QLatin1String(c.domain)),
                  QLatin1String(c.text))
            << c.user << "|" << c.host << "|" << c.domain;
}

} // namespace
