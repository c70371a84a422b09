/*
 * Pins down the text helpers that turn numbers into text and back, split and join command lines,
 * sort, wrap and strip text. Many checks are table-driven: a case struct holds input and expected
 * result, a parameterized fixture hands one row at a time to a single test body, and the table
 * after it supplies the rows. Output arguments are often filled with stale values first, so a
 * helper that forgets to clear them fails. The tests share no mutable state and can run in any
 * order. The last fixture repeats the number conversions under German settings.
 */
#include "testsupport.h"
#include "utils/text/numericlocale.h"
#include "utils/text/textlist.h"

#include <QLocale>
#include <clocale>
#include <vector>
#include <gtest/gtest.h>

namespace {

TEST(ListSeparators, HoldTheNineSeparatorsBlankFirst)
{
    // The comparison covers the order too. The blank has to stay first because the list readers
    // map the other separators to the first entry before they split.
    EXPECT_EQ(ListSeparators, QStringList({" ", ",", ";", "\n", "\t", "\r", "\v", "\f", ":"}));
    EXPECT_EQ(CommaSeparator, QStringLiteral(","));
}

// ---- numbers to text ----

struct IntListCase
{
    QList<int> values;
    // True folds a run rising by one into "first-last"; false writes each value on its own.
    bool ranges;
    const char* text;
};

// The fixture is empty because it only carries the parameter type. TEST_P and
// INSTANTIATE_TEST_SUITE_P must both name it, or the rows do not reach the test body.
class IntListToStringTest : public ::testing::TestWithParam<IntListCase>
{
};

TEST_P(IntListToStringTest, WritesRunsThatRiseByOneAsRanges)
{
    const IntListCase& c = GetParam();
    EXPECT_EQ(IntListToString(c.values, CommaSeparator, c.ranges), QString::fromLatin1(c.text));
    // The vector is built from the same row, so the two container versions are held to one
    // expected text and cannot drift apart.
    const std::vector<int> vector(c.values.begin(), c.values.end());
    EXPECT_EQ(IntVectorToString(vector, CommaSeparator, c.ranges), QString::fromLatin1(c.text));
}

// Only a step of exactly +1 continues a run: 3,2,1 stays single values, and in 1,1,2 the repeated
// 1 ends the first run, which gives "1,1-2". Two values are enough for a range. The last row ends
// at the largest int, where testing for "value + 1" in int would overflow.
INSTANTIATE_TEST_SUITE_P(Table, IntListToStringTest,
                         ::testing::Values(IntListCase{{1, 2, 3, 5}, true, "1-3,5"},
                                           IntListCase{{1, 2, 3, 5}, false, "1,2,3,5"},
                                           IntListCase{{}, true, ""},
                                           IntListCase{{3, 2, 1}, true, "3,2,1"},
                                           IntListCase{{1, 2}, true, "1-2"},
                                           IntListCase{{1, 1, 2}, true, "1,1-2"},
                                           IntListCase{{-2, -1, 0, 7}, true, "-2-0,7"},
                                           IntListCase{{2147483646, 2147483647}, true,
                                                       "2147483646-2147483647"}));

TEST(IntListToString, UsesTheGivenSeparator)
{
    // The separator goes between items only and may be longer than one character; the hyphen
    // inside a range does not change.
    EXPECT_EQ(IntListToString({4, 5, 6, 9}, QStringLiteral("; "), true), QStringLiteral("4-6; 9"));
}

// ---- text to numbers ----

struct IntTextCase
{
    const char* text;
    bool ok;
    // Expected result in text order; it must be empty where ok is false, as a failed read leaves
    // no partial list.
    std::vector<int> values;
};

class StringToIntsTest : public ::testing::TestWithParam<IntTextCase>
{
};

TEST_P(StringToIntsTest, ReadsIntegersAndRangesOrFailsWithNothing)
{
    const IntTextCase& c = GetParam();
    // The stale 99 shows whether the list is cleared, on failure as well as on success.
    QList<int> list{99};
    EXPECT_EQ(StringToIntList(QString::fromLatin1(c.text), list, ListSeparators), c.ok);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), c.values);

    std::vector<int> vector{99};
    EXPECT_EQ(StringToIntVector(QString::fromLatin1(c.text), vector, ListSeparators), c.ok);
    EXPECT_EQ(vector, c.values);
}

// In "5-2, 7" the comma and blank leave the fields "5-2" and "7"; the reversed range is read
// upwards as 2,3,4,5, then 7 follows. A hyphen is a range mark and not a sign, so "-5" fails, and
// "1 - 3" fails because the blanks make the hyphen a field of its own. Text with nothing but
// separators is a valid empty list.
INSTANTIATE_TEST_SUITE_P(
    Table, StringToIntsTest,
    ::testing::Values(IntTextCase{"5-2, 7", true, {2, 3, 4, 5, 7}},
                      IntTextCase{"1;2:3\t4\n5", true, {1, 2, 3, 4, 5}},
                      IntTextCase{"  ", true, {}},
                      IntTextCase{"1,x", false, {}},
                      IntTextCase{"-5", false, {}},
                      IntTextCase{"1 - 3", false, {}},
                      IntTextCase{"3-", false, {}},
                      IntTextCase{"1-3-9", true, {1, 2, 3}}));   // the first two parts count

struct ExtentCase
{
    const char* text;
    bool ok;
    // Wider than int because the range 0-2147483647 alone holds 2147483648 values.
    long long count;
    // First and last follow the order of the text, not the size of the values: "10 1-3" gives 10
    // and 3. A reversed range is turned round first, so "5-2, 7" starts at 2.
    int first;
    int last;
};

class IntListExtentTest : public ::testing::TestWithParam<ExtentCase>
{
};

TEST_P(IntListExtentTest, CountsAndEndsWithoutExpanding)
{
    const ExtentCase& c = GetParam();
    IntListExtent extent;
    extent.count = 99;
    EXPECT_EQ(ReadIntListExtent(QString::fromLatin1(c.text), ListSeparators, extent), c.ok);
    EXPECT_EQ(extent.count, c.count);
    EXPECT_EQ(extent.first, c.first);
    EXPECT_EQ(extent.last, c.last);
}

// For "1-2000000000,4" the count is 2000000000 + 1, worked out from the range ends. Building the
// list to count it would take gigabytes.
INSTANTIATE_TEST_SUITE_P(Table, IntListExtentTest,
                         ::testing::Values(ExtentCase{"5-2, 7", true, 5, 2, 7},
                                           ExtentCase{"10 1-3", true, 4, 10, 3},
                                           ExtentCase{"  ", true, 0, 0, 0},
                                           ExtentCase{"1-2000000000,4", true, 2000000001LL, 1, 4},
                                           ExtentCase{"0-2147483647", true, 2147483648LL, 0, 2147483647},
                                           ExtentCase{"1,x", false, 0, 0, 0}));

struct BoundedListCase
{
    const char* text;
    // Largest value allowed, itself included: 8 passes with a bound of 8 and fails with 7.
    int high;
    // Largest number of values allowed, itself included, with repeated values counted each time.
    long long maxCount;
    bool ok;
    QList<int> values;
};

class BoundedIntListTest : public ::testing::TestWithParam<BoundedListCase>
{
};

TEST_P(BoundedIntListTest, RefusesValuesAboveTheBoundOrTooManyBeforeExpanding)
{
    const BoundedListCase& c = GetParam();
    QList<int> values{99};
    EXPECT_EQ(ReadBoundedIntList(QString::fromLatin1(c.text), ListSeparators, c.high, c.maxCount, values), c.ok);
    EXPECT_EQ(values, c.values);
}

// "1-3 1-2" makes 3 + 2 = 5 values and just fits a limit of 5, while "1-3 1-3" makes 6 and is
// refused. In "2 1-2147483647" each value is within the bound, so only the count can stop it, and
// that has to happen before some two billion ints are stored.
INSTANTIATE_TEST_SUITE_P(
    Table, BoundedIntListTest,
    ::testing::Values(BoundedListCase{"8, 5-3", 8, 10, true, {8, 3, 4, 5}},
                      BoundedListCase{"8, 3-5", 7, 10, false, {}},
                      BoundedListCase{"1-2000000000", 10, 10, false, {}},
                      BoundedListCase{"2 1-2147483647", 2147483647, 1000, false, {}},
                      BoundedListCase{"1-3 1-3", 3, 5, false, {}},
                      BoundedListCase{"1-3 1-2", 3, 5, true, {1, 2, 3, 1, 2}},
                      BoundedListCase{"", 3, 5, true, {}},
                      BoundedListCase{"1 x", 3, 5, false, {}}));

TEST(StringToIntList, NeedsAtLeastOneSeparator)
{
    QList<int> list{1};
    // Without a separator there is nothing to split at, so the call fails and still empties the
    // list.
    EXPECT_FALSE(StringToIntList(QStringLiteral("1 2"), list, QStringList()));
    EXPECT_TRUE(list.isEmpty());
}

TEST(StringToIntList, MapsEveryOtherSeparatorToTheFirstCaseSensitively)
{
    const QStringList separators{QStringLiteral("/"), QStringLiteral("and")};
    QList<int> list;
    // A separator may be a whole word. "1and2/3" becomes "1/2/3" and is then split at the slash.
    ASSERT_TRUE(StringToIntList(QStringLiteral("1and2/3"), list, separators));
    EXPECT_EQ(list, QList<int>({1, 2, 3}));
    // "AND" differs in case and is not replaced, so the field "3AND4" remains and is not an
    // integer.
    EXPECT_FALSE(StringToIntList(QStringLiteral("1and2/3AND4"), list, separators));
}

TEST(StringToDoubleList, ReadsNumbersInTheCNotation)
{
    QList<double> values{9.0};
    // Unlike in the integer lists, a leading minus is a sign here, so -2e3 reads as -2000.
    ASSERT_TRUE(StringToDoubleList(QStringLiteral("1.5;-2e3 4\t0.25"), values, ListSeparators));
    EXPECT_EQ(values, QList<double>({1.5, -2000.0, 4.0, 0.25}));

    EXPECT_FALSE(StringToDoubleList(QStringLiteral("1.5 x"), values, ListSeparators));
    EXPECT_TRUE(values.isEmpty());

    // Qt's own text-to-double conversion accepts "nan" and "inf", so the list reader has to turn
    // them down itself.
    for (const char* notANumber : {"1 nan", "inf 2", "-inf"}) {
        // Refilled in each round, because the previous failure emptied the list and the check
        // below would then prove nothing.
        values = {9.0};
        EXPECT_FALSE(StringToDoubleList(QString::fromLatin1(notANumber), values, ListSeparators))
            << notANumber;
        EXPECT_TRUE(values.isEmpty());
    }
}

TEST(ParseIntsAndNames, SendsEveryOtherFieldToTheNames)
{
    QStringList names{QStringLiteral("old")};
    std::vector<int> values{42};
    // Fields that are no unsigned integer or range are not errors here: "C-H" and "-4" go to the
    // names. Both outputs keep the order of the text.
    ParseIntsAndNames(QStringLiteral("1-3 C H 5, C-H -4"), names, values, ListSeparators);
    EXPECT_EQ(values, std::vector<int>({1, 2, 3, 5}));
    EXPECT_EQ(names, QStringList({"C", "H", "C-H", "-4"}));

    // With no separators both outputs are emptied and the text is not taken as one single field.
    ParseIntsAndNames(QStringLiteral("1 C"), names, values, QStringList());
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(values.empty());
}

TEST(SplitAtSeparators, DropsEmptyFields)
{
    QStringList fields{QStringLiteral("old")};
    // Leading, doubled and trailing separators leave empty fields behind, and these are dropped
    // without failing the call.
    ASSERT_TRUE(SplitAtSeparators(QStringLiteral(",a,,b; c:"), fields, ListSeparators));
    EXPECT_EQ(fields, QStringList({"a", "b", "c"}));
    EXPECT_FALSE(SplitAtSeparators(QStringLiteral("a b"), fields, QStringList()));
    EXPECT_TRUE(fields.isEmpty());
}

struct FractionCase
{
    const char* text;
    double value;
    bool ok;
};

class ParseFractionTest : public ::testing::TestWithParam<FractionCase>
{
};

TEST_P(ParseFractionTest, ReadsANumberOrAQuotient)
{
    const FractionCase& c = GetParam();
    // The flag starts as the opposite of the expected result, so a call that never sets it fails
    // in either direction.
    bool ok = !c.ok;
    EXPECT_DOUBLE_EQ(ParseFraction(QString::fromLatin1(c.text), &ok), c.value);
    EXPECT_EQ(ok, c.ok);
}

// Checking only the quotient would not do: 1/1e400 would turn into a plausible 0 if the divisor
// became infinity. Checking only the parts would not do either, since 1e300 and 1e-300 are both
// finite but their quotient is about 1e600.
INSTANTIATE_TEST_SUITE_P(Table, ParseFractionTest,
                         ::testing::Values(FractionCase{"1/3", 1.0 / 3.0, true},
                                           FractionCase{"3", 3.0, true},
                                           FractionCase{" -1 / 4 ", -0.25, true},
                                           FractionCase{"0.5/2", 0.25, true},
                                           FractionCase{"1 2", 12.0, true},   // blanks go first
                                           FractionCase{"1/0", 0.0, false},
                                           FractionCase{"", 0.0, false},
                                           FractionCase{"   ", 0.0, false},
                                           FractionCase{"abc", 0.0, false},
                                           // beyond a double: no value, not infinity or NaN
                                           FractionCase{"1e400", 0.0, false},
                                           FractionCase{"1e400/1e400", 0.0, false},
                                           FractionCase{"1/1e400", 0.0, false},
                                           FractionCase{"1e300/1e-300", 0.0, false},
                                           // a number with more text after it is no number
                                           FractionCase{"2,5", 0.0, false},
                                           FractionCase{"0.5x", 0.0, false},
                                           FractionCase{"1.2.3", 0.0, false},
                                           FractionCase{"1/x", 0.0, false},
                                           FractionCase{"1/2/3", 0.0, false},
                                           FractionCase{"1/2\t", 0.5, true}));

TEST(ParseFraction, AcceptsANullTextAndNoFlag)
{
    // The flag pointer is optional, and a null text gives 0.0 like an empty one.
    EXPECT_EQ(ParseFraction(QString()), 0.0);
    EXPECT_DOUBLE_EQ(ParseFraction(QStringLiteral("2/8")), 0.25);
    EXPECT_TRUE(AcceptAnyText(QStringLiteral("anything at all")));
}

// ---- numbers in mantissa-exponent form ----

struct ScientificCase
{
    double x;
    int width;
    // Digits after the decimal point; -1 gives six of them, as in "6.022140e+023".
    int precision;
    // Least number of exponent digits, padded with zeros and always signed. With 0 the exponent is
    // written bare, without plus sign or leading zeros: e4, e-3.
    int exponentDigits;
    const char* text;
};

class FormatScientificTest : public ::testing::TestWithParam<ScientificCase>
{
};

TEST_P(FormatScientificTest, WritesMantissaAndExponent)
{
    const ScientificCase& c = GetParam();
    EXPECT_EQ(FormatScientific(c.x, c.width, c.precision, c.exponentDigits),
              QString::fromLatin1(c.text));
}

// Exact powers of ten such as 1000 and 0.001 are listed because a rounded logarithm can land one
// exponent off there. With bare exponents the two padded rows come out 11 characters long for a
// width of 10, so callers cannot rely on the width as an exact length in that form.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatScientificTest,
    ::testing::Values(ScientificCase{12345.678, 0, 3, 2, "1.235e+04"},
                      ScientificCase{-0.00123, 0, 2, 0, "-1.23e-3"},
                      ScientificCase{0.0, 0, 2, 2, "0.00e+00"},
                      ScientificCase{0.5, 0, 1, 0, "5.0e-1"},
                      ScientificCase{1500.0, 0, 2, 0, "1.50e3"},
                      ScientificCase{-12345.678, 0, 3, 2, "-1.235e+04"},
                      ScientificCase{6.02214e23, 0, -1, 3, "6.022140e+023"},
                      ScientificCase{1e-100, 0, 1, 0, "1.0e-100"},
                      // a width makes the first form that long, the second one longer
                      ScientificCase{12345.678, 12, 3, 2, "   1.235e+04"},
                      ScientificCase{12345.678, 10, 3, 0, "    1.235e4"},
                      ScientificCase{1000.0, 0, 1, 0, "1.0e3"},
                      ScientificCase{0.001, 0, 1, 0, "1.0e-3"},
                      // a mantissa that rounds up to 10 moves to the next power
                      ScientificCase{9.9996, 0, 3, 0, "1.000e1"},
                      ScientificCase{99999.9, 0, 2, 2, "1.00e+05"},
                      ScientificCase{-0.99999, 0, 3, 0, "-1.000e0"},
                      ScientificCase{9.9996e9, 10, 3, 0, "   1.000e10"}));

// ---- command lines and word lists ----

TEST(SplitCommandLine, KeepsTheWhiteSpaceBeforeEachWord)
{
    QStringList words;
    QStringList spaces;
    // With false as the last argument the quotes are removed, though they still hold "a b"
    // together. Entry i of the spaces is the white space before word i.
    SplitCommandLine(QStringLiteral("prog \"a b\" c"), words, spaces, false);
    EXPECT_EQ(words, QStringList({"prog", "a b", "c"}));
    EXPECT_EQ(spaces, QStringList({"", " ", " "}));

    const QString command = QStringLiteral("  @VIBSCAN @INFILE\n'x y'\ty\n");
    SplitCommandLine(command, words, spaces, true);
    EXPECT_EQ(words, QStringList({"@VIBSCAN", "@INFILE", "'x y'", "y"}));
    // Four words but five runs: white space after the last word gets an extra entry. Together with
    // the kept quotes this lets the join below give back the command character for character.
    EXPECT_EQ(spaces, QStringList({"  ", " ", "\n", "\t", "\n"}));
    EXPECT_EQ(JoinCommandLine(words, spaces), command);

    SplitCommandLine(QString(), words, spaces, false);
    EXPECT_TRUE(words.isEmpty());
    EXPECT_TRUE(spaces.isEmpty());
}

TEST(JoinCommandLine, PutsEachRunBeforeItsWord)
{
    // The empty word adds nothing but its run still counts, hence two blanks between a and c. The
    // run left over after the last word goes to the end.
    EXPECT_EQ(JoinCommandLine({"a", "", "c"}, {"", " ", " ", "\n"}), QStringLiteral("a  c\n"));
}

TEST(SplitQuoted, SplitsAtWhiteSpaceOutsideQuotes)
{
    EXPECT_EQ(SplitQuoted(QStringLiteral("a 'b c' d "), false), QStringList({"a", "'b c'", "d"}));
    // The flag works the other way round from SplitCommandLine: here true removes the quotes and
    // false keeps them.
    EXPECT_EQ(SplitQuoted(QStringLiteral("a 'b c' \"d e\""), true),
              QStringList({"a", "b c", "d e"}));
    EXPECT_TRUE(SplitQuoted(QStringLiteral(" \t\n "), false).isEmpty());
}

TEST(SortWords, SortsQuotedWordsByCharacterCode)
{
    QString text = QStringLiteral("  b 'z a'  A c");
    SortWords(text);
    // The quotes stay on the word and take part in the sorting: ' is 39, A is 65 and b is 98, so
    // capitals come before small letters. Words are joined again with single blanks.
    EXPECT_EQ(text, QStringLiteral("'z a' A b c"));
}

TEST(StripQuotes, RemovesWhiteSpaceAndOneQuoteAtEachEnd)
{
    // The two quotes need not match; each end is looked at by itself.
    EXPECT_EQ(StripQuotes(QStringLiteral(" \"abc'")), QStringLiteral("abc"));
    EXPECT_EQ(StripQuotes(QStringLiteral("''a''")), QStringLiteral("'a'"));
    // A single quote character is both first and last, and must be removed only once.
    EXPECT_EQ(StripQuotes(QStringLiteral("\"")), QString());
    EXPECT_EQ(StripQuotes(QStringLiteral("a b")), QStringLiteral("a b"));
}

struct WrapCase
{
    const char* text;
    int width;
    const char* wrapped;
    // Text between two of these characters is kept in one piece. The default lets rows without
    // quoting leave the field out.
    char quote = 0; // 0: no quoting
};

class WrapTextTest : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P(WrapTextTest, BreaksAtTheBestPlaceInEachWindow)
{
    const WrapCase& c = GetParam();
    QString text = QString::fromLatin1(c.text);
    WrapText(text, c.width, c.quote);
    EXPECT_EQ(text, QString::fromLatin1(c.wrapped));
}

// A blank at the break is replaced by the newline, while a comma or "(" stays at the end of its
// line. Line breaks already present are kept and restart the count. Text that fits is left alone,
// outer blanks included: "  short  " has 9 characters, but "   trimmed   " has 13 and loses them.
// A width of 0 turns wrapping off.
INSTANTIATE_TEST_SUITE_P(
    Table, WrapTextTest,
    ::testing::Values(WrapCase{"aaaa bbbb cccc dddd", 10, "aaaa bbbb\ncccc dddd"},
                      // A word without a break place is never cut: it stays
                      // whole on a line of its own.
                      WrapCase{"abcdefghijklmno", 10, "abcdefghijklmno"},
                      WrapCase{"aaaa,bbbbbbbbbb", 10, "aaaa,\nbbbbbbbbbb"},
                      WrapCase{"aa bbbbbbbbbbbbbbbb cc", 10, "aa\nbbbbbbbbbbbbbbbb\ncc"},
                      WrapCase{"ab(cdefghijk", 10, "ab(\ncdefghijk"},
                      WrapCase{"ab\ncdefghijklmno", 10, "ab\ncdefghijklmno"},
                      // Quoted text is never broken, at blanks, commas or "(".
                      WrapCase{"x=\"a b,c(d e\" y z", 10, "x=\"a b,c(d e\"\ny z", '"'},
                      WrapCase{"p q=\"a b c d e\" r", 10, "p\nq=\"a b c d e\"\nr", '"'},
                      WrapCase{"\"a\nb c\" d e f g h", 6, "\"a\nb c\"\nd e f\ng h", '"'},
                      WrapCase{"  short  ", 10, "  short  "},
                      WrapCase{"   trimmed   ", 10, "trimmed"},
                      WrapCase{"aaaa bbbb", 0, "aaaa bbbb"},
                      WrapCase{"abc", 1, "abc"}));

TEST(WrapText, KeepsEveryLineOfALongRouteWithinTheWidth)
{
    // Each option has at most 24 characters, so a break place always lies within 75 and no line
    // has an excuse to be longer.
    QString route = QStringLiteral("#p ");
    for (int i = 0; i < 40; ++i)
        route += QStringLiteral("opt=(tight,maxcycles=%1) ").arg(i);
    WrapText(route, 75);
    for (const QString& line : route.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 75) << line.toStdString();
    // Finding all 40 words again shows that wrapping neither lost an option nor broke a line
    // inside that word.
    EXPECT_EQ(route.count(QStringLiteral("maxcycles")), 40);
}

TEST(LongestString, GivesTheFirstOfTheGreatestLength)
{
    // On equal length the earlier entry wins, so "cd" does not replace "ab".
    EXPECT_EQ(LongestString({"ab", "cd", "a"}), QStringLiteral("ab"));
    EXPECT_EQ(LongestString({}), QString());
    EXPECT_EQ(LongestString({"", ""}), QString());
}

TEST(RemoveSupSubTags, RemovesTheTagsInAnyCase)
{
    // Only the tags go, their content stays, and other markup such as <b> is left as it is.
    EXPECT_EQ(RemoveSupSubTags(QStringLiteral("cm<SUP>-1</sup> H<sub>2</Sub>O <b>x</b>")),
              QStringLiteral("cm-1 H2O <b>x</b>"));
}

using NumberTextsOnGermanDesktop = testsupport::GermanDesktopTest;

// German notation uses a decimal comma. A conversion that followed the desktop settings would
// write "1,235e+04" or misread "1.5", so these calls must behave as they do elsewhere.
TEST_F(NumberTextsOnGermanDesktop, NumbersKeepTheirDecimalPoint)
{
    EXPECT_EQ(FormatScientific(12345.678, 0, 3, 2), QStringLiteral("1.235e+04"));
    EXPECT_EQ(FormatScientific(-0.00123, 0, 2, 0), QStringLiteral("-1.23e-3"));

    bool ok = false;
    EXPECT_DOUBLE_EQ(ParseFraction(QStringLiteral("1.5/3"), &ok), 0.5);
    EXPECT_TRUE(ok);

    QList<double> values;
    ASSERT_TRUE(StringToDoubleList(QStringLiteral("1.5 2.25"), values, ListSeparators));
    EXPECT_EQ(values, QList<double>({1.5, 2.25}));
    // Only the blank is passed as separator on purpose. With ListSeparators the comma would split
    // the text into 1 and 5 and the call would succeed; here "1,5" stays one field and must not be
    // read as one and a half.
    EXPECT_FALSE(StringToDoubleList(QStringLiteral("1,5"), values, QStringList{" "}));
}

} // namespace
