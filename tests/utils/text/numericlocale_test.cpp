/*
 * Checks that printf, scanf, strtod and QLocale read and write a decimal point once
 * UseCLocaleForNumbers has run in a process that began with a decimal comma.
 */
#include "testsupport.h"
#include "utils/text/numericlocale.h"

#include <QLocale>
#include <QString>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using GermanDesktop = testsupport::GermanDesktopTest;

TEST_F(GermanDesktop, NumbersReadAndWriteWithADecimalPointAfterTheSwitch)
{
    // Before the switch 1.5 has to print as "1,50"; otherwise the checks below could pass without
    // the switch changing anything.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    ASSERT_STREQ(text, "1,50") << "the fixture did not reach a decimal-comma locale";

    UseCLocaleForNumbers();

    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
    EXPECT_DOUBLE_EQ(std::strtod("2.25", nullptr), 2.25);
    double scanned = 0;
    ASSERT_EQ(std::sscanf("3.75", "%lf", &scanned), 1);
    EXPECT_DOUBLE_EQ(scanned, 3.75);

    bool ok = false;
    EXPECT_DOUBLE_EQ(QLocale().toDouble(QStringLiteral("4.5"), &ok), 4.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1234.5"));
}

} // namespace
