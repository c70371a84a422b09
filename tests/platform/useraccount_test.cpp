// The user and computer names that exported files carry, and how the text
// joins them.

#include "platform/useraccount.h"

#include <QSysInfo>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

TEST(UserAndComputerNameTest, NamesTheLoginAndTheHostButNoUnknownDomain)
{
    const QString text = UserAndComputerName();
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_TRUE(text.startsWith(QString::fromLocal8Bit(account->pw_name) + QStringLiteral(", ")))
        << qPrintable(text);
    // The host's first label; the rest of a dotted name is the domain.
    EXPECT_TRUE(text.contains(QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QLatin1String("(none)"))) << qPrintable(text);
}

TEST(UserAndComputerNameTest, EmptyPartsAreLeftOutWithTheirSeparator)
{
    EXPECT_EQ(JoinUserAndComputerName("ann", "lab7", "example.org"), QStringLiteral("ann, lab7, example.org"));
    EXPECT_EQ(JoinUserAndComputerName("ann", "", "example.org"), QStringLiteral("ann, example.org"));
    EXPECT_EQ(JoinUserAndComputerName("", "lab7", ""), QStringLiteral("lab7"));
}

} // namespace
