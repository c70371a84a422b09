/*
 * Tests the routines that split, search, edit and read keyword lines held in char buffers, along
 * with the warnings they write. The edits work in place, so the tests copy their literals into
 * local arrays first. WarningCapture collects Qt warnings during a test, and GuardedBuffer reveals
 * writes beyond the capacity a routine was given. Many routines take a quote character: text
 * between two of them is left alone, and 0 switches quoting off. Routines with a capacity either
 * do the whole edit or leave the text unchanged and report failure.
 */
#include "testsupport.h"
#include "utils/text/numericlocale.h"
#include "utils/text/stringutil.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Collects the warnings written while it lives.
class WarningCapture
{
public:
    // Qt's message handler is a plain function without user data, so Handle finds the object
    // through Current(). The pointer is set before the handler is installed, so that the first
    // message already has a place to go.
    WarningCapture()
    {
        Current() = this;
        m_previous = qInstallMessageHandler(&WarningCapture::Handle);
    }
    // Undoes the constructor in reverse order. One capture may live at a time: an inner one would
    // set Current() to null at its end, and the outer one would collect nothing from then on.
    ~WarningCapture()
    {
        qInstallMessageHandler(m_previous);
        Current() = nullptr;
    }
    const QStringList& Messages() const { return m_messages; }

private:
    // Returns a reference to the one shared pointer, so that the constructor and the destructor
    // can assign to it.
    static WarningCapture*& Current()
    {
        static WarningCapture* current = nullptr;
        return current;
    }
    // Keeps warnings; messages of other types that arrive meanwhile are dropped and not passed on
    // to the previous handler.
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg && Current())
            Current()->m_messages.append(message);
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

// A buffer whose bytes past the capacity handed to a routine are filled with
// a mark, so that any write beyond the room shows.
class GuardedBuffer
{
public:
    // The marks go down first and the text is copied over the front. Text and terminator must fit
    // within capacity, or the guard would be broken from the start, and capacity must be below 256
    // to leave some guard bytes.
    GuardedBuffer(const char* text, std::size_t capacity)
        : m_capacity(capacity)
    {
        std::memset(m_bytes, '#', sizeof m_bytes);
        std::strcpy(m_bytes, text);
    }
    char* Data() { return m_bytes; }
    std::size_t Capacity() const { return m_capacity; }
    // Looks at the bytes from the capacity to the end of the array. Bytes below the capacity
    // belong to the routine and are not judged here.
    bool GuardIntact() const
    {
        for (std::size_t i = m_capacity; i < sizeof m_bytes; ++i)
            if (m_bytes[i] != '#')
                return false;
        return true;
    }

private:
    char m_bytes[256];
    // The room reported to the routine. It is smaller than the real array, so an overrun lands in
    // m_bytes, where it shows, and not in other memory.
    std::size_t m_capacity;
};

// ---- tokens ----

struct TokenCase
{
    const char* source;
    // Room for the token including its terminator; it must not exceed the 32 bytes of the test's
    // buffer.
    std::size_t size;
    char quote;
    const char* token;
    int nextOffset;   // -1: no token
};

class GetNextTokenTest : public ::testing::TestWithParam<TokenCase>
{
};

TEST_P(GetNextTokenTest, CopiesTheTokenAndReturnsThePositionAfterIt)
{
    const TokenCase& c = GetParam();
    char buffer[32];
    // Filled with 'x' so that a buffer the routine did not touch cannot pass for the empty string
    // expected in the rows without a token.
    std::memset(buffer, 'x', sizeof buffer);
    const char* next = GetNextToken(c.source, buffer, c.size, c.quote);
    const char* expected = c.nextOffset < 0 ? nullptr : c.source + c.nextOffset;
    EXPECT_EQ(next, expected);
    EXPECT_STREQ(buffer, c.token);
}

// In the first row two blanks are skipped and three letters copied, giving position 5. With size 3
// two characters would fit, and the position is 2 + 2 = 4, inside the token. Size 1 has no room
// for a character and gives no token at all. Quotes stay part of the token.
INSTANTIATE_TEST_SUITE_P(
    Table, GetNextTokenTest,
    ::testing::Values(TokenCase{"  abc def", 10, 0, "abc", 5},
                      // a token that does not fit: empty buffer, position inside it
                      TokenCase{"  abc def", 3, 0, "", 4},
                      TokenCase{"abc", 4, 0, "abc", 3},     // exactly size - 1 characters
                      TokenCase{"   \t ", 10, 0, "", -1},
                      TokenCase{"abc", 1, 0, "", -1},
                      TokenCase{"'a b' c", 10, '\'', "'a b'", 5},
                      TokenCase{"\"a b\" c", 10, '\'', "\"a", 2},   // another quote is plain text
                      TokenCase{"'a b c", 10, '\'', "'a b c", 6}));   // unclosed quote runs to the end

// Three characters fit, so "abc" is passed over with an empty buffer and "def" follows as the next
// token. An empty buffer is therefore not the end of the line; a null position is, and passing
// null in gives null again.
TEST(GetNextToken, RestOfATooLongTokenIsTheNextToken)
{
    const char* line = "abcdef g";
    char buffer[4];
    const char* p = GetNextToken(line, buffer, sizeof buffer, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(buffer, "");
    p = GetNextToken(p, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "def");
    p = GetNextToken(p, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "g");
    EXPECT_EQ(GetNextToken(p, buffer, sizeof buffer, 0), nullptr);
    EXPECT_EQ(GetNextToken(static_cast<const char*>(nullptr), buffer, sizeof buffer, 0), nullptr);
}

// ---- quotes and parentheses ----

TEST(FindEndQuote, FindsTheSameQuoteOrWarns)
{
    // The first character decides which quote is looked for, so the double quote inside is passed
    // over and the match is at offset 5.
    const char* single = "'ab\"c'";
    EXPECT_EQ(FindEndQuote(single), single + 5);

    WarningCapture warnings;
    EXPECT_EQ(FindEndQuote("abc"), nullptr);
    EXPECT_EQ(FindEndQuote("\"abc'"), nullptr);
    EXPECT_EQ(warnings.Messages(),
              QStringList({"FindEndQuote - String does not begin with a quote",
                           "FindEndQuote - Failure to find ending quote"}));
}

struct ParensCase
{
    const char* text;
    char quote;
    int offset;   // -1: null
    // Independent of the result: "a)b(" finds a parenthesis at 1 and still warns, while "abc"
    // finds none and stays silent.
    bool warns;
};

class FindCloseParensTest : public ::testing::TestWithParam<ParensCase>
{
};

TEST_P(FindCloseParensTest, FindsTheMatchingParenthesis)
{
    const ParensCase& c = GetParam();
    WarningCapture warnings;
    const char* found = FindCloseParens(c.text, c.quote);
    const char* expected = c.offset < 0 ? nullptr : c.text + c.offset;
    EXPECT_EQ(found, expected);
    const QStringList expectedWarnings =
        c.warns ? QStringList{"FindCloseParens - Failure to find matching parentheses"}
                : QStringList{};
    EXPECT_EQ(warnings.Messages(), expectedWarnings);
}

// In "a(b(c)d)e" the ")" at 5 closes the inner pair, so the answer is 7. The last two rows share
// one text: with the quote given, the ")" at 3 is plain text and 7 is found; without it, 3 is.
INSTANTIATE_TEST_SUITE_P(Table, FindCloseParensTest,
                         ::testing::Values(ParensCase{"a(b(c)d)e", 0, 7, false},
                                           ParensCase{"a(b", 0, -1, true},
                                           ParensCase{"a)b(", 0, 1, true},
                                           ParensCase{"abc", 0, -1, false},
                                           ParensCase{"f(')' x)", '\'', 7, false},
                                           ParensCase{"f(')' x)", 0, 3, false}));

TEST(FindOutsideQuotes, SkipsQuotedTextAndStopsAtAnUnclosedQuote)
{
    // The "=" at offset 4 lies inside quotes and the one at 9 outside, so the quote argument
    // decides between them. After a quote that is not closed, the rest of the line counts as
    // quoted and nothing is found.
    const char* line = "a 'b=c' d=e";
    EXPECT_EQ(FindCharOutsideQuotes(line, '=', '\''), line + 9);
    EXPECT_EQ(FindCharOutsideQuotes(line, '=', 0), line + 4);
    EXPECT_EQ(FindAnyOutsideQuotes(line, "/=", '\''), line + 9);
    EXPECT_EQ(FindCharOutsideQuotes("a 'b=c", '=', '\''), nullptr);
    EXPECT_EQ(FindAnyOutsideQuotes("a 'b=c", "=/", '\''), nullptr);
    EXPECT_EQ(FindCharOutsideQuotes("abc", 'x', 0), nullptr);
}

TEST(FindNoCase, PrefersAnExactMatch)
{
    // "AB" at 1 would match in any case, but the exact "ab" at 5 wins although it comes later.
    // "xa" has no exact match and falls back to "xA" at 0.
    const char* text = "xABx abx";
    EXPECT_EQ(FindNoCase(text, "ab"), text + 5);
    EXPECT_EQ(FindNoCase(text, "xa"), text + 0);
    EXPECT_EQ(FindNoCase("xyz", "ab"), nullptr);
}

// Keys are found in any case, but only where the signs in them stand as
// they are: no case turns another character into "=".
TEST(FindNoCase, MatchesLettersInAnyCaseAndOtherCharactersAsTheyAre)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        int at; // -1: none
    };
    // The "=" has to follow the letters directly: "iso13=" and "Iso 13" do not contain "iso=", and
    // "Fragment=" does not contain "frag=". An empty pattern is found at offset 0.
    const Case cases[] = {
        { "C-CT-0.25(ISO=13)", "iso=", 10 }, { "C(Iso=13)", "iso=", 2 },  { "C(Iso 13)", "iso=", -1 },
        { "C(iso13=)", "iso=", -1 },         { "N(FRAG=2)", "frag=", 2 }, { "N(Fragment=2)", "frag=", -1 },
        { "6", "pdbname=", -1 },             { "", "iso=", -1 },          { "Cl", "", 0 },
        { "x1=Y", "1=y", 1 },
    };
    for (const Case& c : cases) {
        const char* found = FindNoCase(c.text, c.pattern);
        // Comparing offsets, with -1 for null, makes a failure print positions and not addresses.
        EXPECT_EQ(found ? int(found - c.text) : -1, c.at) << c.text << " / " << c.pattern;
    }
}

TEST(LineTests, ClassifyTheFirstCharacters)
{
    // A null line counts as blank. Leading white space is skipped by these tests, but a minus must
    // touch its digit and a plus is not accepted, although ReadInts does read "+5".
    EXPECT_TRUE(IsBlank(nullptr));
    EXPECT_TRUE(IsBlank(" \t\r\n"));
    EXPECT_FALSE(IsBlank("  x"));
    EXPECT_TRUE(StartsWithBang("  ! comment"));
    EXPECT_FALSE(StartsWithBang(nullptr));
    EXPECT_TRUE(StartsWithHash("\t#p opt"));
    EXPECT_TRUE(StartsWithInteger("  12"));
    EXPECT_TRUE(StartsWithInteger("-3"));
    EXPECT_FALSE(StartsWithInteger("- 3"));
    EXPECT_FALSE(StartsWithInteger("+3"));
    EXPECT_TRUE(LooksLikeReal("1D5"));
    EXPECT_FALSE(LooksLikeReal("15"));
    EXPECT_EQ(CountChar("a,b,,c", ','), 3);
}

// ---- editing in place ----

struct EditCase
{
    // Selects the routine in ApplyNamedEdit, so it has to be one of the names compared there.
    const char* name;
    const char* input;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditCase. Failures then show the name of the edit and not the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuoteAwareEditTest : public ::testing::TestWithParam<EditCase>
{
};

void ApplyNamedEdit(const char* name, char* s)
{
    // Copied into a std::string so that == compares characters and not pointers. The function has
    // to return void because FAIL() contains a plain return; that return leaves this helper, not
    // the test that called it.
    const std::string edit = name;
    if (edit == "Squeeze")
        SqueezeWhiteSpace(s, '"');
    else if (edit == "Normalize")
        NormalizeKeywordSeparators(s, '\'');
    else if (edit == "RemoveComma")
        RemoveCharOutsideQuotes(s, ',', '\'');
    else if (edit == "CommasToSpaces")
        CommasToSpaces(s, '"');
    else if (edit == "BlankEquals")
        BlankCharOutsideQuotes(s, '=', '\'');
    else if (edit == "SlashToComma")
        ReplaceCharOutsideQuotes(s, '/', ',', '\'');
    else if (edit == "BlankFirstToken")
        BlankFirstToken(s, '\'');
    else if (edit == "RemoveDash")
        RemoveChar(s, '-');
    else if (edit == "DToE")
        DExponentsToE(s);
    else
        FAIL() << "unknown edit " << edit;
}

TEST_P(QuoteAwareEditTest, EditsOnlyWhatTheRuleNames)
{
    const EditCase& c = GetParam();
    char buffer[128];
    std::strcpy(buffer, c.input);
    ApplyNamedEdit(c.name, buffer);
    EXPECT_STREQ(buffer, c.expected);
}

// Normalize puts commas between options inside parentheses and blanks between keywords outside.
// BlankFirstToken keeps the length: the token 'a b'c runs on past its closing quote, so nine
// blanks stand before "d". DToE changes a D just where a number stands before it and an exponent
// after it, so "3d", "D5" and "1.5DX" stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Table, QuoteAwareEditTest,
    ::testing::Values(EditCase{"Squeeze", "a   b \"c   d\"", "a b \"c   d\""},
                      EditCase{"Squeeze", "a\t b  ", "a b "},
                      EditCase{"Normalize", "opt(a b),x", "opt(a,b) x"},
                      EditCase{"Normalize", "opt(a 'b c'),x 'y,z'", "opt(a,'b c') x 'y,z'"},
                      EditCase{"RemoveComma", "a,'b,c',d", "a'b,c'd"},
                      EditCase{"CommasToSpaces", "1,2 \"a,b\"", "1 2 \"a,b\""},
                      EditCase{"BlankEquals", "x=1 'y=2'", "x 1 'y=2'"},
                      EditCase{"SlashToComma", "a/b '/'", "a,b '/'"},
                      EditCase{"BlankFirstToken", "  'a b'c d", "         d"},
                      EditCase{"RemoveDash", "-a-b-", "ab"},
                      EditCase{"DToE", "1.5D-03 2d4", "1.5E-03 2E4"},
                      EditCase{"DToE", "1.D+2 3d", "1.E+2 3d"},
                      EditCase{"DToE", "D5 1.5DX ODE", "D5 1.5DX ODE"}));

TEST(ReplaceCharInRange, StopsAtTheEndAndReturnsIt)
{
    char text[] = "a,b,'c,d',e";
    // The end lies inside the quoted part. The commas at 1 and 3 are replaced; the one at 9 is
    // outside quotes but beyond the end, so it stays.
    char* end = text + 6;
    EXPECT_EQ(ReplaceCharInRange(text, end, ',', ';', '\''), end);
    EXPECT_STREQ(text, "a;b;'c,d',e");
}

TEST(Trimming, RemovesTheRightCharactersAndReportsTheLength)
{
    char a[] = "ab \t\r\n";
    EXPECT_EQ(TrimRight(a), 2);
    EXPECT_STREQ(a, "ab");
    char b[] = "   ";
    EXPECT_EQ(Trim(b), 0);
    EXPECT_STREQ(b, "");
    // The control character at the end is removed along with the blanks, and the result is the new
    // length, 3.
    char c[] = " \t a b \x01";
    EXPECT_EQ(Trim(c), 3);
    EXPECT_STREQ(c, "a b");
    // StripLineEnd removes line ends but not the blank before them. It returns the index of the
    // last character left, not the length: 2 for "ab ", and -1 when nothing remains.
    char d[] = "ab \r\n\n";
    EXPECT_EQ(StripLineEnd(d), 2);
    EXPECT_STREQ(d, "ab ");
    char e[] = "\r\n";
    EXPECT_EQ(StripLineEnd(e), -1);
    EXPECT_STREQ(e, "");
}

// In Latin-1 the two bytes are one letter in both cases, which a conversion that follows the
// locale could turn into each other. They have to come through both calls unchanged.
TEST(CaseConversion, ChangesAsciiLettersOnly)
{
    char text[] = "Opt=Tight \xC4\xE4";
    StrToUpper(text);
    EXPECT_STREQ(text, "OPT=TIGHT \xC4\xE4");
    StrToLower(text);
    EXPECT_STREQ(text, "opt=tight \xC4\xE4");
}

TEST(PrependOrAppend, JoinsWhileTheSizeAllows)
{
    // The last argument is 0 to put the text in front and 1 to put it behind; the result is the
    // new length, or -1 if refused.
    char buffer[8] = "bc";
    EXPECT_EQ(PrependOrAppend(buffer, "a", sizeof buffer, 0), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(PrependOrAppend(buffer, "de", sizeof buffer, 1), 5);
    EXPECT_STREQ(buffer, "abcde");
    // 5 + 2 + 1 reaches the size: refused.
    EXPECT_EQ(PrependOrAppend(buffer, "xy", sizeof buffer, 1), -1);
    EXPECT_EQ(PrependOrAppend(buffer, "xy", sizeof buffer, 0), -1);
    EXPECT_STREQ(buffer, "abcde");
}

// ---- keywords ----

struct KeywordCase
{
    const char* line;
    const char* pattern;
    const char* replacement;
    char quote;
    const char* expected;
};

class RenameKeywordTest : public ::testing::TestWithParam<KeywordCase>
{
};

TEST_P(RenameKeywordTest, RenamesOnlyAnExactKeywordName)
{
    const KeywordCase& c = GetParam();
    char line[512];
    std::strcpy(line, c.line);
    // True is expected even for the rows where no keyword matches and the line stays as it is;
    // false is kept for a result that does not fit.
    EXPECT_TRUE(RenameKeyword(line, c.pattern, c.replacement, c.quote));
    EXPECT_STREQ(line, c.expected);
}

// The name has to end where the pattern ends, so "check" leaves "checkpoint" alone, and the case
// has to agree, so "Check" stays. A quoted name with a blank in it counts as one name.
INSTANTIATE_TEST_SUITE_P(
    Table, RenameKeywordTest,
    ::testing::Values(KeywordCase{"check=5 x", "check", "ncheck", '\'', "ncheck=5 x"},
                      KeywordCase{"checkpoint=5", "check", "ncheck", '\'', "checkpoint=5"},
                      KeywordCase{"opt(tight)", "opt", "optimize", '\'', "optimize(tight)"},
                      KeywordCase{"check", "check", "chk", '\'', "chk"},
                      KeywordCase{"'a b'=c", "'a b'", "x", '\'', "x=c"},
                      KeywordCase{"Check=5", "check", "ncheck", '\'', "Check=5"}));

class ReplaceKeywordTest : public ::testing::TestWithParam<KeywordCase>
{
};

TEST_P(ReplaceKeywordTest, ReplacesTheOccurrenceUpToTheNextSeparator)
{
    const KeywordCase& c = GetParam();
    char line[512];
    std::strcpy(line, c.line);
    EXPECT_TRUE(ReplaceKeyword(line, c.pattern, c.replacement, c.quote));
    EXPECT_STREQ(line, c.expected);
}

// Unlike RenameKeyword, this also matches the beginning of a word: "geom=c" finds "geom=check" and
// replaces it up to the next separator. A pattern with "=" takes a quoted value along, blank
// included. An empty replacement deletes the text but leaves the blanks on both sides.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceKeywordTest,
    ::testing::Values(
        // a keyword given with "=" goes together with its value
        KeywordCase{"opt=tight geom=check freq", "geom=check", "", '\'', "opt=tight  freq"},
        KeywordCase{"geom=check", "geom=c", "geom=allcheck", '\'', "geom=allcheck"},
        // a bare keyword keeps what follows it
        KeywordCase{"cas(6,6) sp", "cas", "casscf", '\'', "casscf(6,6) sp"},
        KeywordCase{"scf=(conver=8)", "conver", "conv", '\'', "scf=(conv=8)"},
        KeywordCase{"mp2-fu", "mp2-fu", "mp2=full", '\'', "mp2=full"},
        KeywordCase{"title='a b' x", "title=", "", '\'', " x"},
        KeywordCase{"freq", "opt", "x", '\'', "freq"},
        KeywordCase{"", "", "x", '\'', ""}));

TEST(BoundedLines, KeywordRewritesThatDoNotFitLeaveTheLineAlone)
{
    WarningCapture warnings;

    // The new line would need 18 characters and a terminator, 19 bytes against a capacity of 12.
    // The edit is refused as a whole, so the old keyword must still be there.
    GuardedBuffer renamed("opt=tight", 12);
    EXPECT_FALSE(RenameKeyword(renamed.Data(), renamed.Capacity(), "opt", "optimization", '\''));
    EXPECT_STREQ(renamed.Data(), "opt=tight");
    EXPECT_TRUE(renamed.GuardIntact());

    GuardedBuffer replaced("cas sp", 10);
    EXPECT_FALSE(
        ReplaceKeyword(replaced.Data(), replaced.Capacity(), "cas", "casscf(10,10)", '\''));
    EXPECT_STREQ(replaced.Data(), "cas sp");
    EXPECT_TRUE(replaced.GuardIntact());

    // One warning for each of the two refused edits.
    EXPECT_EQ(warnings.Messages().size(), 2);

    // "optimization=tight" and its terminator take exactly 19 bytes.
    GuardedBuffer exact("opt=tight", 19);
    EXPECT_TRUE(RenameKeyword(exact.Data(), exact.Capacity(), "opt", "optimization", '\''));
    EXPECT_STREQ(exact.Data(), "optimization=tight");
    EXPECT_TRUE(exact.GuardIntact());
}

TEST(BoundedLines, AppendsThatDoNotFitLeaveTheTextAlone)
{
    GuardedBuffer text("ab", 8);
    EXPECT_TRUE(AppendWord(text.Data(), text.Capacity(), "cdef"));   // 2 + 1 + 4 + 1 = 8
    EXPECT_STREQ(text.Data(), "ab cdef");
    WarningCapture warnings;
    // Seven characters and the terminator fill the 8 bytes, so even one letter or a line end is
    // refused.
    EXPECT_FALSE(AppendWord(text.Data(), text.Capacity(), "g"));
    EXPECT_FALSE(AppendNewLine(text.Data(), text.Capacity()));
    EXPECT_STREQ(text.Data(), "ab cdef");
    EXPECT_TRUE(text.GuardIntact());
    EXPECT_EQ(warnings.Messages().size(), 2);

    // Empty and missing words add nothing, even without room.
    EXPECT_TRUE(AppendWord(text.Data(), text.Capacity(), ""));
    EXPECT_TRUE(AppendWord(text.Data(), text.Capacity(), nullptr));
    EXPECT_STREQ(text.Data(), "ab cdef");

    // " opt" and the line end take five characters, and with the terminator the array is full. The
    // second line end is therefore refused.
    char line[6] = "";
    EXPECT_TRUE(AppendWord(line, "opt"));   // an empty text gets a leading blank
    EXPECT_TRUE(AppendNewLine(line));
    EXPECT_STREQ(line, " opt\n");
    EXPECT_FALSE(AppendNewLine(line));
}

TEST(BoundedLines, LongLinesAreRewrittenWhenTheBufferHoldsThem)
{
    // The value of 1000 characters would expose a small fixed work buffer inside the routines. The
    // pattern "ncheck=" then takes the whole value with it and leaves "c".
    std::vector<char> line(2048, '\0');
    const std::string tail(1000, 'x');
    std::strcpy(line.data(), ("check=" + tail).c_str());
    EXPECT_TRUE(RenameKeyword(line.data(), line.size(), "check", "ncheck", '\''));
    EXPECT_EQ(std::string(line.data()), "ncheck=" + tail);
    EXPECT_TRUE(ReplaceKeyword(line.data(), line.size(), "ncheck=", "c", '\''));
    EXPECT_EQ(std::string(line.data()), "c");
}

// ---- numbers ----

TEST(ReadDoubles, AcceptsDExponentsAndMarksNotANumberAsUnset)
{
    // The 1 passed below skips one field, and "x=" counts as a field that ends after its "=".
    // Reading starts at the number.
    char line[] = "x=1.0D+02 nan 3";
    double values[5] = {};
    // Starts as true to show that ReadDoubles clears it. A "nan" is stored as HUGE_VAL with a
    // warning but does not count as an error.
    bool error = true;
    WarningCapture warnings;
    ASSERT_EQ(ReadDoubles(line, values, 5, 1, &error), 3);
    EXPECT_DOUBLE_EQ(values[0], 100.0);
    EXPECT_EQ(values[1], HUGE_VAL);
    EXPECT_DOUBLE_EQ(values[2], 3.0);
    EXPECT_FALSE(error);
    EXPECT_EQ(warnings.Messages(), QStringList{"NaNq detected during read in"});
    EXPECT_STREQ(line, "x=1.0E+02 nan 3");   // the caller's text carries the E

    // Covers a lower-case d, an E that is already there, a bare ".5" with a plus sign, and a null
    // error pointer.
    char mixed[] = "  1.0D+02  -2.5d-1 3.0E1 +.5 NaN";
    ASSERT_EQ(ReadDoubles(mixed, values, 5, 0, nullptr), 5);
    EXPECT_DOUBLE_EQ(values[0], 100.0);
    EXPECT_DOUBLE_EQ(values[1], -0.25);
    EXPECT_DOUBLE_EQ(values[2], 30.0);
    EXPECT_DOUBLE_EQ(values[3], 0.5);
    EXPECT_EQ(values[4], HUGE_VAL);
}

TEST(ReadDoubles, PassesOverFieldsThatAreNoNumber)
{
    double values[4] = {};
    bool error = false;

    // The skipped field is "x" alone, so the "=" is met as a field that is no number. It sets the
    // error flag, yet reading goes on to 1.0: the flag does not mean that the values are unusable.
    char spaced[] = "x = 1.0";   // the field skip stops before the "="
    ASSERT_EQ(ReadDoubles(spaced, values, 4, 1, &error), 1);
    EXPECT_DOUBLE_EQ(values[0], 1.0);
    EXPECT_TRUE(error);

    char words[] = "1 abc 2";
    ASSERT_EQ(ReadDoubles(words, values, 4, 0, &error), 2);
    EXPECT_DOUBLE_EQ(values[0], 1.0);
    EXPECT_DOUBLE_EQ(values[1], 2.0);
    EXPECT_TRUE(error);

    // The labels are passed over like other words. Reading stops at three values, before the one
    // after "Tot=".
    char dipole[] = "    X=   1.2345    Y=  -0.5000    Z=   0.0010  Tot=   1.3319";
    ASSERT_EQ(ReadDoubles(dipole, values, 3, 0, &error), 3);
    EXPECT_DOUBLE_EQ(values[0], 1.2345);
    EXPECT_DOUBLE_EQ(values[1], -0.5);
    EXPECT_DOUBLE_EQ(values[2], 0.001);
}

TEST(ReadDoubles, StopsAtTheCountAndHandlesValuesBeyondRange)
{
    double values[3] = {-1, -1, -1};
    char many[] = "1 2 3 4";
    EXPECT_EQ(ReadDoubles(many, values, 2, 0, nullptr), 2);
    EXPECT_EQ(values[2], -1);

    // Numbers too large become HUGE_VAL with their sign, and those too small become 0. A positive
    // overflow thus gives the same value as a "nan".
    char extreme[] = "1D+999 -1e999 1e-999";
    ASSERT_EQ(ReadDoubles(extreme, values, 3, 0, nullptr), 3);
    EXPECT_EQ(values[0], HUGE_VAL);
    EXPECT_EQ(values[1], -HUGE_VAL);
    EXPECT_EQ(values[2], 0.0);
}

TEST(ReadInts, ReadsIntegersAfterTheSkippedFields)
{
    // ReadInts accepts string literals because it does not change the text, unlike ReadDoubles,
    // which writes its E into the line.
    int values[5] = {};
    EXPECT_EQ(ReadInts("a=3 4", values, 5, 1), 2);
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(values[1], 4);

    EXPECT_EQ(ReadInts(" CRITICAL POINT NO    7", values, 5, 3), 1);
    EXPECT_EQ(values[0], 7);

    // Words and integers beyond range are passed over; "1.5" reads as 1.
    ASSERT_EQ(ReadInts("+5 x -7 99999999999 1.5", values, 5, 0), 3);
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[1], -7);
    EXPECT_EQ(values[2], 1);

    // Four numbers are there, but no more than the requested two are read.
    EXPECT_EQ(ReadInts("0 1 2 3", values, 2, 0), 2);
}

TEST(RandomAlnumChar, GivesDigitsAndLowerCaseLetters)
{
    // The characters are random, so the test checks the range of many draws and not one fixed
    // result.
    for (int i = 0; i < 200; ++i) {
        const char c = RandomAlnumChar();
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) << c;
    }
}

using LineNumbersOnGermanDesktop = testsupport::GermanDesktopTest;

TEST_F(LineNumbersOnGermanDesktop, NumbersKeepTheirDecimalPoint)
{
    // "2,5" is read as 2 and its ",5" is dropped without an error. Were the rest taken as a field
    // of its own, the third value would be 5 and not -0.325.
    char line[] = "1.5 2,5 -3.25D-1";
    double values[3] = {};
    bool error = true;
    ASSERT_EQ(ReadDoubles(line, values, 3, 0, &error), 3);
    EXPECT_DOUBLE_EQ(values[0], 1.5);
    EXPECT_DOUBLE_EQ(values[1], 2.0);   // the comma ends the number, as in the C locale
    EXPECT_DOUBLE_EQ(values[2], -0.325);
    EXPECT_FALSE(error);
}

} // namespace
