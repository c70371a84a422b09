/*
 * Types text at the validators and checks what comes back. Rows of four tables run through one
 * parameterised body, which compares the verdict, the rewritten text, the cursor and the beeps. A
 * row holds a factory rather than a validator, so a test builds its own object when it runs. Unit
 * conversions, messages, element fixups and dates have bodies of their own. BeepCount is a running
 * total shared by these tests, so they compare it before and after a call. Date expectations are
 * worked out from the current day.
 */
#include "utils/core/beep.h"
#include "utils/validators/datevalidator.h"
#include "utils/validators/doublevalidator.h"
#include "utils/validators/elementvalidator.h"
#include "utils/validators/intlistvalidator.h"
#include "utils/validators/intvalidator.h"

#include "testsupport.h"

#include <functional>
#include <limits>
#include <memory>
#include <gtest/gtest.h>

namespace {

using State = QValidator::State;
using Factory = std::function<std::unique_ptr<QValidator>()>;

// The arguments are taken by value and captured by copy, so the factory can be called long after
// its table row was built, and more than once. The leading nullptr leaves the validator without a
// parent, which makes the unique_ptr its sole owner. Make without arguments, as in
// Make<RIntValidator>(), leaves the validator on its default bounds.
template <typename V, typename... Args>
Factory Make(Args... args)
{
    return [=] { return std::unique_ptr<QValidator>(new V(nullptr, args...)); };
}

// typed and cursor go in; state, shown, shownCursor and beeps are what must come out. A row where
// shown equals typed also proves that validate left the text alone.
struct ValidateCase
{
    // A label for whoever reads the table; the test body does not use it.
    const char* what;
    Factory make;
    QString typed;
    int cursor;
    State state;
    QString shown;   // the text after validate's rewrites
    int shownCursor; // -1: not checked
    // True asks for exactly one beep, false for none. It is kept apart from state because an
    // Invalid verdict may be silent, as in the Lists rows.
    bool beeps;
};

// Has no state of its own; it gives the tables below one shared body, told apart by their
// prefixes.
class ValidateTest : public ::testing::TestWithParam<ValidateCase>
{
};

TEST_P(ValidateTest, JudgesAndRewritesTheTypedText)
{
    const ValidateCase& c = GetParam();
    const std::unique_ptr<QValidator> validator = c.make();
    // validate takes text and cursor by reference and may change both, so it works on copies and
    // the row stays as written.
    QString text = c.typed;
    int cursor = c.cursor;
    // Read after the validator is made, so that nothing but the validate call counts towards the
    // difference.
    const int beepsBefore = BeepCount();
    EXPECT_EQ(validator->validate(text, cursor), c.state);
    EXPECT_EQ(text, c.shown);
    if (c.shownCursor >= 0) {
        EXPECT_EQ(cursor, c.shownCursor);
    }
    EXPECT_EQ(BeepCount() - beepsBefore, c.beeps ? 1 : 0);
}

// The ends of int serve as "no bound on this side": in the message test a top of IntMax or a
// bottom of IntMin adds no line to the text.
const int IntMin = std::numeric_limits<int>::min();
const int IntMax = std::numeric_limits<int>::max();
// The largest finite double. The lower end is written -Huge, because numeric_limits<double>::min()
// is the smallest positive normal value and not the most negative one.
const double Huge = std::numeric_limits<double>::max();

// Short names for the table rows. In Qt's terms Intermediate text may still become valid and can
// stay in a field, while Invalid text is refused as it is typed.
const State Invalid = QValidator::Invalid;
const State Intermediate = QValidator::Intermediate;
const State Acceptable = QValidator::Acceptable;

// Arguments are bottom, top, bottom inclusive, top inclusive. The flags shift the limits by one:
// from -1 exclusive the least value is 0, so even a lone minus is Invalid; below 0 exclusive the
// greatest is -1, so "5" becomes "-5" and the cursor moves from 1 to 2. A number out of range is
// Intermediate, not Invalid. Units are applied before the range check: 2kw is 2 * 8 * 1000 = 16000
// bytes, one above 15999, and 2h is 7200 seconds, one above 7199. 3gb and 30000d exceed
// 2147483647, so even the default bounds do not accept them.
INSTANTIATE_TEST_SUITE_P(
    Integers, ValidateTest,
    ::testing::Values(
        ValidateCase{"no minus when nothing negative passes", Make<RIntValidator>(0, IntMax, true, true), "-", 1,
                     Invalid, "-", -1, true},
        ValidateCase{"empty text", Make<RIntValidator>(0, IntMax, true, true), "", 0, Intermediate, "", 0, false},
        ValidateCase{"trimmed and cut at inner space", Make<RIntValidator>(0, IntMax, true, true), " 12 34", 6,
                     Acceptable, "12", 2, false},
        ValidateCase{"leading space moves the cursor", Make<RIntValidator>(0, IntMax, true, true), "  7", 1,
                     Acceptable, "7", 0, false},
        ValidateCase{"automatic minus below zero", Make<RIntValidator>(IntMin, -1, true, true), "5", 1,
                     Acceptable, "-5", 2, false},
        ValidateCase{"automatic minus below an exclusive zero", Make<RIntValidator>(IntMin, 0, true, false), "5",
                     1, Acceptable, "-5", 2, false},
        ValidateCase{"exclusive bottom refuses it", Make<RIntValidator>(0, IntMax, false, true), "0", 1,
                     Intermediate, "0", -1, false},
        ValidateCase{"just above an exclusive bottom", Make<RIntValidator>(0, IntMax, false, true), "1", 1,
                     Acceptable, "1", -1, false},
        ValidateCase{"lone minus still being typed", Make<RIntValidator>(), "-", 1, Intermediate, "-", -1, false},
        ValidateCase{"letters", Make<RIntValidator>(), "1a", 2, Invalid, "1a", -1, true},
        ValidateCase{"above an inclusive top", Make<RIntValidator>(1, 10, true, true), "11", 2, Intermediate, "11",
                     -1, false},
        ValidateCase{"minus allowed from -1 inclusive", Make<RIntValidator>(-1, 10, true, true), "-1", 2,
                     Acceptable, "-1", -1, false},
        ValidateCase{"no minus from -1 exclusive", Make<RIntValidator>(-1, 10, false, true), "-", 1, Invalid, "-",
                     -1, true},
        ValidateCase{"star", Make<RIntStarValidator>(), "*", 1, Acceptable, "*", -1, false},
        ValidateCase{"question mark", Make<RIntStarValidator>(), "?", 1, Acceptable, "?", -1, false},
        ValidateCase{"single blank", Make<RIntStarValidator>(), " ", 1, Acceptable, " ", -1, false},
        ValidateCase{"empty star text", Make<RIntStarValidator>(), "", 0, Acceptable, "", -1, false},
        ValidateCase{"two stars", Make<RIntStarValidator>(), "**", 2, Invalid, "**", -1, true},
        ValidateCase{"star field takes numbers", Make<RIntStarValidator>(), "12", 2, Acceptable, "12", -1, false},
        ValidateCase{"memory needs a unit", Make<RMemValidator>(), "100", 3, Invalid, "100", -1, true},
        ValidateCase{"memory in kilowords", Make<RMemValidator>(), "2kw", 3, Acceptable, "2kw", -1, false},
        ValidateCase{"memory range counts bytes", Make<RMemValidator>(0, 15999, true, true), "2kw", 3,
                     Intermediate, "2kw", -1, false},
        ValidateCase{"memory past 32 bits is never accepted", Make<RMemValidator>(), "3gb", 3, Intermediate, "3gb",
                     -1, false},
        ValidateCase{"words past 32 bits", Make<RMemValidator>(), "1gw", 3, Intermediate, "1gw", -1, false},
        ValidateCase{"time without unit", Make<RTimeValidator>(), "90", 2, Acceptable, "90", -1, false},
        ValidateCase{"time range counts seconds", Make<RTimeValidator>(0, 7199, true, true), "2h", 2,
                     Intermediate, "2h", -1, false},
        ValidateCase{"time with a foreign unit", Make<RTimeValidator>(), "2x", 2, Invalid, "2x", -1, true},
        ValidateCase{"days past 32 bits", Make<RTimeValidator>(), "30000d", 6, Intermediate, "30000d", -1,
                     false}));

// Arguments are bottom, top, number of decimals, bottom inclusive, top inclusive. A count of 0
// sets no limit: "2.5" passes with it once the automatic minus is in front. Exponent digits are
// not counted as decimals, so "1.5e-3" passes a limit of 3. "E2" gets a 1 in front, which moves
// the cursor from 2 to 3. "1.5D3" may be typed but gives no number, hence Intermediate, whereas a
// plus in the exponent is refused at once. A minus is refused outright when the bottom is zero.
INSTANTIATE_TEST_SUITE_P(
    Reals, ValidateTest,
    ::testing::Values(
        ValidateCase{"three decimals allowed", Make<RDoubleValidator>(-Huge, Huge, 3, true, true), "1.234", 5,
                     Acceptable, "1.234", -1, false},
        ValidateCase{"four decimals too many", Make<RDoubleValidator>(-Huge, Huge, 3, true, true), "1.2345", 6,
                     Invalid, "1.2345", -1, true},
        ValidateCase{"negative exponent", Make<RDoubleValidator>(-Huge, Huge, 3, true, true), "1.5e-3", 6,
                     Acceptable, "1.5e-3", -1, false},
        ValidateCase{"exponent with plus", Make<RDoubleValidator>(-Huge, Huge, 3, true, true), "1.5e+3", 6,
                     Invalid, "1.5e+3", -1, true},
        ValidateCase{"D exponent does not convert", Make<RDoubleValidator>(-Huge, Huge, 3, true, true), "1.5D3",
                     5, Intermediate, "1.5D3", -1, false},
        ValidateCase{"exponent typed first", Make<RDoubleValidator>(), "E2", 2, Acceptable, "1E2", 3, false},
        ValidateCase{"negative below a zero bottom", Make<RDoubleValidator>(0.0, Huge, 0, true, true), "-1", 2,
                     Invalid, "-1", -1, true},
        ValidateCase{"zero at an inclusive bottom", Make<RDoubleValidator>(0.0, Huge, 0, true, true), "0", 1,
                     Acceptable, "0", -1, false},
        ValidateCase{"zero at an exclusive bottom", Make<RDoubleValidator>(0.0, Huge, 0, false, true), "0", 1,
                     Intermediate, "0", -1, false},
        ValidateCase{"lone point", Make<RDoubleValidator>(), ".", 1, Intermediate, ".", -1, false},
        ValidateCase{"automatic minus", Make<RDoubleValidator>(-Huge, -1.0, 0, true, true), "2.5", 3, Acceptable,
                     "-2.5", 4, false},
        ValidateCase{"trimmed", Make<RDoubleValidator>(), " 2.5 x", 6, Acceptable, "2.5", 3, false}));

// Refusals here make no sound, unlike those in the two tables above. Both ends of a range must lie
// within the bounds, in whichever order they are written: "8-5" fits 5 to 8, but "5-8" fails when
// 8 is an exclusive top, since 7 is then the greatest value. "0,3" fails with the default bounds,
// so these start above 0.
INSTANTIATE_TEST_SUITE_P(
    Lists, ValidateTest,
    ::testing::Values(
        ValidateCase{"numbers and a range", Make<TIntListValidator>(), "1,3,5-8", 0, Acceptable, "1,3,5-8", -1,
                     false},
        ValidateCase{"first below the bottom", Make<TIntListValidator>(), "0,3", 0, Invalid, "0,3", -1, false},
        ValidateCase{"reversed range reads upwards", Make<TIntListValidator>(5, 8, true, true), "8-5", 0,
                     Acceptable, "8-5", -1, false},
        ValidateCase{"range end at an exclusive top", Make<TIntListValidator>(1, 8, true, false), "5-8", 0,
                     Invalid, "5-8", -1, false},
        ValidateCase{"letters", Make<TIntListValidator>(), "abc", 0, Invalid, "abc", -1, false},
        ValidateCase{"empty list", Make<TIntListValidator>(), "", 0, Acceptable, "", -1, false},
        // Checked by its ends: a range of two billion numbers is never expanded.
        ValidateCase{"huge range", Make<TIntListValidator>(1, 100, true, true), "1-2000000000", 0, Invalid,
                     "1-2000000000", -1, false},
        ValidateCase{"huge range within the bounds", Make<TIntListValidator>(), "2000000000-1", 0, Acceptable,
                     "2000000000-1", -1, false}));

// Case matters: "C" is accepted while "c" is Intermediate. An element number is not accepted by
// validate itself; "6" stays Intermediate until fixup turns it into "C". Three letters are refused
// silently, but two letters that form no symbol are refused with a beep.
INSTANTIATE_TEST_SUITE_P(
    Elements, ValidateTest,
    ::testing::Values(
        ValidateCase{"carbon", Make<RElementValidator>(), "C", 1, Acceptable, "C", -1, false},
        ValidateCase{"ghost atom", Make<RElementValidator>(), "Bq", 2, Acceptable, "Bq", -1, false},
        ValidateCase{"open valence", Make<RElementValidator>(), "?s", 2, Acceptable, "?s", -1, false},
        ValidateCase{"element number waits for fixup", Make<RElementValidator>(), "6", 1, Intermediate, "6", -1,
                     false},
        ValidateCase{"translation vector", Make<RElementValidator>(), "116", 3, Invalid, "116", -1, true},
        ValidateCase{"zero", Make<RElementValidator>(), "0", 1, Invalid, "0", -1, true},
        ValidateCase{"long text", Make<RElementValidator>(), "Xyz", 3, Invalid, "Xyz", -1, false},
        ValidateCase{"lower-case letter being typed", Make<RElementValidator>(), "c", 1, Intermediate, "c", -1,
                     false},
        ValidateCase{"two letters that are no symbol", Make<RElementValidator>(), "Cx", 2, Invalid, "Cx", -1,
                     true},
        ValidateCase{"symbol is not the translation vector", Make<RElementValidator>(), "Tv", 2, Invalid, "Tv", -1,
                     true}));

// fixup works in place and reports nothing, so a text it cannot turn into a symbol shows by
// staying as it was: "116" and "Cx" come back unchanged.
TEST(ElementValidatorTest, FixupTurnsNumbersIntoSymbolsAndTakesExtraTexts)
{
    RElementValidator validator;
    const std::pair<QString, QString> fixes[] = {
        {"6", "C"}, {"110", "X"}, {"111", "Bq"}, {"116", "116"}, {"Cx", "Cx"}};
    for (const auto& fix : fixes) {
        QString text = fix.first;
        validator.fixup(text);
        // The input is added to the failure message because fixup has already overwritten text.
        EXPECT_EQ(text, fix.second) << qPrintable(fix.first);
    }
    // The list is looked up when validate runs, so entries may be added after construction.
    // Without this one "All" would be refused for its length, as "Xyz" is in the table above.
    validator.extraTexts << QStringLiteral("All");
    QString all = QStringLiteral("All");
    int cursor = 3;
    EXPECT_EQ(validator.validate(all, cursor), QValidator::Acceptable);
}

// Multipliers are decimal and a word has 8 bytes: 2kb is 2000, 3MB is 3000000 whatever the case of
// the letters, and 2kw is 2 * 8 * 1000 = 16000. Results are int, so 2gb = 2000000000 still fits,
// while 3gb, 1gw and 30000d (2592000000 seconds) must report failure instead of wrapping round.
TEST(MemAndTimeTextTest, ConvertToBytesAndSeconds)
{
    struct Conversion
    {
        const char* text;
        // Chooses the converter: true for MemStringToBytes, false for TimeStringToSeconds.
        bool memory;
        // Just a filler where ok is false.
        int value;
        bool ok;
    };
    const Conversion conversions[] = {
        {"2kb", true, 2000, true},        {"2kw", true, 16000, true},      {"2k", true, 2, true},
        {"3MB", true, 3000000, true},     {"2gb", true, 2000000000, true}, {"3gb", true, 0, false},
        {"1gw", true, 0, false},          {"kb", true, 0, false},          {"90", false, 90, true},
        {"2h", false, 7200, true},        {"3m", false, 180, true},        {"1d", false, 86400, true},
        {"30000d", false, 0, false},      {"45s", false, 45, true},
    };
    for (const Conversion& c : conversions) {
        // Starts as the opposite of the expected answer, so a converter that forgets to set ok
        // fails in both directions.
        bool ok = !c.ok;
        const int value = c.memory ? MemStringToBytes(QString::fromLatin1(c.text), ok)
                                   : TimeStringToSeconds(QString::fromLatin1(c.text), ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        // The number returned along with a failure is left open; callers have to look at ok first.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The texts are compared whole, line breaks included, so any change of wording in a validator has
// to be repeated here.
TEST(ValidatorMessageTest, ExplainsWhatIsAccepted)
{
    struct MessageCase
    {
        Factory make;
        QString message;
    };
    // A bound gets its own line if it really limits something, and the flag picks "Greater than"
    // or "Greater than or Equal to". The star, memory and time validators extend the integer text,
    // the star one without a new line. Doubles are shown with six significant digits, so 1234567.0
    // reads 1.23457e+06, and the precision line is missing when no decimals are set.
    const MessageCase cases[] = {
        {Make<RIntValidator>(0, IntMax, false, true), "Text must be a Valid Integer\nGreater than 0"},
        {Make<RIntValidator>(1, 10, true, true),
         "Text must be a Valid Integer\nGreater than or Equal to 1\nLess than or Equal to 10"},
        {Make<RIntValidator>(), "Text must be a Valid Integer"},
        {Make<RIntStarValidator>(0, IntMax, true, true),
         "Text must be a Valid Integer\nGreater than or Equal to 0 or a *, ?, or space."},
        {Make<RMemValidator>(), "Text must be a Valid Integer\nFollowed by 'kb', 'mb', 'gb', 'kw', 'mw', or 'gw'."},
        {Make<RTimeValidator>(IntMin, 100, true, false),
         "Text must be a Valid Integer\nLess than 100\nFollowed by 's', 'm', 'h', or 'd'."},
        {Make<RDoubleValidator>(0.001, 1234567.0, 4, true, false),
         "Text must be a Valid Number\nGreater than or Equal to 0.001\nLess than 1.23457e+06\n"
         "With no more than 4 digits of precision"},
        {Make<RDoubleValidator>(), "Text must be a Valid Number"},
        {Make<TIntListValidator>(),
         "Comma-separated and/or space-separated list of integers and/or integer ranges.  "
         "For example:  1,3,5-8,11,13-20"},
        {Make<RElementValidator>(), "Text must be a Valid Element\n(Atomic Symbol or Number)"},
    };
    // The factory hands out a QValidator, which has no Message, hence the cast; it holds as long
    // as the classes in the table derive from RValidator. The temporary unique_ptr lives until the
    // end of the full expression, so the validator still exists while Message runs.
    for (const MessageCase& c : cases)
        EXPECT_EQ(static_cast<RValidator*>(c.make().get())->Message(), c.message);
}

// Dates: the default date is the day the validator is made, so expectations
// are worked out from today.
TEST(DateValidatorTest, ReadsDatesInTheDefaultFormat)
{
    RDateValidator validator;
    const QDate today = QDate::currentDate();
    EXPECT_EQ(validator.displayFormat(), QStringLiteral("mm/dd/yyyy"));

    QString text;
    int cursor = 0;
    // An empty text is accepted because validate fills in the default date, with no leading zeros:
    // 7 March gives "3/7/" and the year.
    EXPECT_EQ(validator.validate(text, cursor), QValidator::Acceptable);
    EXPECT_EQ(text, QStringLiteral("%1/%2/%3").arg(today.month()).arg(today.day()).arg(today.year()));

    // Month 13 cannot be completed into a date, so it is refused with one beep.
    const int beeps = BeepCount();
    text = QStringLiteral("13/1/2020");
    EXPECT_EQ(validator.validate(text, cursor), QValidator::Invalid);
    EXPECT_EQ(BeepCount(), beeps + 1);

    // 2021 has no 29 February, yet the verdict depends on the default date's year: Intermediate if
    // that is a leap year, Invalid if not. A fixed expectation would break when the year changes.
    text = QStringLiteral("2/29/2021");
    EXPECT_EQ(validator.validate(text, cursor),
              QDate::isLeapYear(today.year()) ? QValidator::Intermediate : QValidator::Invalid);

    text = QStringLiteral("3/7/2024");
    EXPECT_EQ(validator.validate(text, cursor), QValidator::Acceptable);

    // Two digits may be the start of a longer year, so validate waits. fixup then adds the current
    // century; integer division drops the last two digits, so in 2031 the sum is 2031 / 100 * 100
    // + 24 = 2024.
    text = QStringLiteral("3/7/24");
    EXPECT_EQ(validator.validate(text, cursor), QValidator::Intermediate);
    validator.fixup(text);
    EXPECT_EQ(text, QStringLiteral("3/7/%1").arg(today.year() / 100 * 100 + 24));

    text = QStringLiteral("3/7/2024x");
    validator.fixup(text); // not acceptable: left as it is
    EXPECT_EQ(text, QStringLiteral("3/7/2024x"));

    bool ok = false;
    EXPECT_EQ(validator.dateFromText(QStringLiteral("12/31/1999"), ok), QDate(1999, 12, 31));
    EXPECT_TRUE(ok);
    // dateFromText does not add a century as fixup does: a two-digit year yields a null date and
    // clears ok.
    EXPECT_TRUE(validator.dateFromText(QStringLiteral("12/31/99"), ok).isNull());
    EXPECT_FALSE(ok);

    EXPECT_EQ(validator.Message(), QStringLiteral("Text must be a Valid Date\nFormat:  \"mm/dd/yyyy\"\nExample:  ")
                                       + validator.formatDate(today));
}

// %d, %m and %y mark the fields and other characters are literals, which return in the display
// format, the pattern and the formatted date alike.
TEST(DateValidatorTest, OtherFormatsOrderTheFieldsAsWritten)
{
    RDateValidator validator(nullptr, QStringLiteral("[%d.%m.%y]"));
    EXPECT_EQ(validator.displayFormat(), QStringLiteral("[dd.mm.yyyy]"));
    // Brackets and points are escaped and required, but the digits are optional, so a half-filled
    // "[3..]" still matches while it is being typed.
    EXPECT_EQ(validator.pattern(), QStringLiteral("^\\[\\d?\\d?\\.\\d?\\d?\\.\\d?\\d?\\d?\\d?\\]$"));
    EXPECT_EQ(validator.formatDate(QDate(2024, 3, 7)), QStringLiteral("[7.3.2024]"));
    bool ok = false;
    EXPECT_EQ(validator.dateFromText(QStringLiteral("[31.12.1999]"), ok), QDate(1999, 12, 31));
    EXPECT_TRUE(ok);
}

// "%y" lacks day and month, "%m%d/%y" has two fields with nothing between them, and "%d/%d"
// repeats the day and names no month or year.
TEST(DateValidatorTest, BadFormatsFallBackToTheDefault)
{
    for (const char* format : {"%y", "%m%d/%y", "%d/%d", ""}) {
        // Must come before the validator, whose constructor already writes the message. A new
        // capture in each round keeps the message for one format from satisfying the check for the
        // next.
        testsupport::ScopedMessageCapture capture;
        RDateValidator validator(nullptr, QString::fromLatin1(format), "date_check");
        EXPECT_EQ(validator.displayFormat(), QStringLiteral("mm/dd/yyyy")) << format;
        EXPECT_TRUE(capture.Contains(QStringLiteral("[date_check] RDateValidator::setFormat(%1) bad format. "
                                                    "Using default.")
                                         .arg(QString::fromLatin1(format))))
            << format;
    }
}

} // namespace
