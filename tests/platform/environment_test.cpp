// The program's own environment: a variable set or removed here is what a
// child process started afterwards sees.

#include "platform/environment.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Prints the variable as a new shell sees it. The form ${NAME-unset} falls back to "unset" only if
// the variable is missing, so one that is set but empty gives an empty string.
QString ChildSees(const char* name)
{
    QProcess child;
    child.start(QStringLiteral("/bin/sh"),
                { QStringLiteral("-c"), QStringLiteral("printf '%s' \"${%1-unset}\"").arg(QLatin1String(name)) });
    child.waitForFinished(10000);
    return QString::fromLocal8Bit(child.readAllStandardOutput());
}

// Each check starts a new child, as a running one keeps the environment it was given.
TEST(Environment, ChildrenInheritSetAndRemovedVariables)
{
    ASSERT_TRUE(Environment::SetVariable(QStringLiteral("VX_TEST_VARIABLE"), QStringLiteral("50000000")));
    EXPECT_EQ(ChildSees("VX_TEST_VARIABLE"), QStringLiteral("50000000"));
    ASSERT_TRUE(Environment::UnsetVariable(QStringLiteral("VX_TEST_VARIABLE")));
    EXPECT_EQ(ChildSees("VX_TEST_VARIABLE"), QStringLiteral("unset"));
}

TEST(Environment, NamesThatCannotBeVariablesAreRefused)
{
    EXPECT_FALSE(Environment::SetVariable(QString(), QStringLiteral("1")));
    // An equals sign ends the name in an environment entry, so "A=B" would otherwise define A.
    EXPECT_FALSE(Environment::SetVariable(QStringLiteral("A=B"), QStringLiteral("1")));
    EXPECT_FALSE(Environment::UnsetVariable(QStringLiteral("A=B")));
    EXPECT_FALSE(qEnvironmentVariableIsSet("A"));
}

} // namespace
