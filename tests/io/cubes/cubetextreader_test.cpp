// The number conversion of the cube text reader against the C library's.
#include "io/cubes/cubetextreader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// The end pointer is the terminating null, so a number followed by anything else must be refused,
// not read in part.
bool Parse(const char* text, double* value)
{
    return ParseCubeNumber(text, text + std::strlen(text), value);
}

} // namespace

// Every format a cube writer may use gives the double strtod gives (the
// process runs in the C locale).
TEST(CubeTextReaderTest, NumbersEqualTheCLibraryConversion)
{
    // strtod follows the locale: with a decimal comma it would stop at the point and the
    // comparison would mean nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ".");
    // A fixed seed, so that a failing number turns up again on the next run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    const char* const formats[] = { "%.5E", "%.8e", "%.17g", "%f", "%.3f", "%.15g", "%.20e", "%g" };
    // The longest text comes from %f near 1e41: 42 digits, a sign, the point and six decimals,
    // about 50 characters.
    char text[128];
    for (int i = 0; i < 20000; ++i) {
        const double number = mantissa(random) * std::pow(10.0, exponent(random));
        for (const char* format : formats) {
            std::snprintf(text, sizeof text, format, number);
            double parsed = 0;
            ASSERT_TRUE(Parse(text, &parsed)) << text;
            // Exact equality, with no tolerance: the last bit has to agree too.
            ASSERT_EQ(parsed, std::strtod(text, nullptr)) << text;
        }
    }
}

TEST(CubeTextReaderTest, WholeTokenMustBeANumber)
{
    double value = 0;
    // strtod would take "nan", "inf" and "0x10" whole and the start of "1.0x5"; here each is
    // refused.
    for (const char* text : { "", "x", "1.0x5", "1e", "1e+", "--1", "+-1", "nan", "inf", "-inf", ".", "-", "1,5",
                              "0x10", "1.5D+00", "1..2" }) {
        EXPECT_FALSE(Parse(text, &value)) << text;
    }
    struct Case
    {
        const char* text;
        double value;
    };
    // Out of range without an exponent, or with one that points the other way.
    const std::string zeros(400, '0');
    const std::string tinyFraction = "0." + zeros + "1";
    // -1e-401 times 1e5 is -1e-396, still below the smallest double, so zero is due although the
    // exponent is positive.
    const std::string tinyWithExponent = "-0." + zeros + "1E+05";
    // 1e400 times 1e-5 is 1e395, still above the largest double of about 1.8e308.
    const std::string hugeWithExponent = "1" + zeros + "e-05";
    const std::string hugeInteger = "-1" + zeros;
    for (const Case& c : { Case { "+1.5", 1.5 }, Case { "-0.25E+01", -2.5 }, Case { ".5", 0.5 },
                           Case { "7.", 7.0 }, Case { "1e400", HUGE_VAL }, Case { "-1e400", -HUGE_VAL },
                           Case { "1e-400", 0.0 }, Case { "000012", 12.0 }, Case { tinyFraction.c_str(), 0.0 },
                           Case { tinyWithExponent.c_str(), -0.0 }, Case { hugeWithExponent.c_str(), HUGE_VAL },
                           Case { hugeInteger.c_str(), -HUGE_VAL }, Case { "0.0001e-99999999999999999999", 0.0 },
                           Case { "0.0001e+99999999999999999999", HUGE_VAL },
                           Case { "0.000e+99999999999999999999", 0.0 } }) {
        ASSERT_TRUE(Parse(c.text, &value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int integer = 0;
    EXPECT_TRUE(ParseCubeInt("+12", "+12" + 3, &integer));
    EXPECT_EQ(integer, 12);
    // One more than the largest 32-bit int: refused, not wrapped to a negative number.
    const char* tooLarge = "2147483648";
    EXPECT_FALSE(ParseCubeInt(tooLarge, tooLarge + std::strlen(tooLarge), &integer));
    const char* decimal = "5.0";
    EXPECT_FALSE(ParseCubeInt(decimal, decimal + 3, &integer));
}
