// The user and computer names that exported files carry.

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
    EXPECT_TRUE(text.contains(QSysInfo::machineHostName())) << qPrintable(text);
    EXPECT_FALSE(text.contains(QLatin1String("(none)"))) << qPrintable(text);
}

} // namespace
