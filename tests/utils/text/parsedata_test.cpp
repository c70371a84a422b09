/*
 * Exercises CParseData, which matches registered groups of keywords against the words of a line
 * and stores a value for each complete group. A typical test registers entries with pointers to
 * local variables, offers words through MarkEntries, mostly by way of OfferLine, and then lets
 * ProcessEntries or MatchEntries apply the complete groups. GetFoundKeywords gives back the words
 * whose groups stayed incomplete. Marks live in the parser, so tests that offer a second line call
 * UnmarkEntries first; that call leaves the registrations and the target variables as they are.
 */
#include "utils/text/parsedata.h"

#include "dialogs/setup/keywordline.h"
#include "testsupport.h"
#include "utils/text/stringutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using testsupport::ScopedMessageCapture;

namespace {

// Offers the words of text to the parser the way a job description reads a
// route: split like the registered texts, then word by word. Returns the
// words that no entry took.
std::vector<std::string> OfferLine(CParseData& parser, const char* text)
{
    // SplitKeywords rewrites the buffer and can lengthen it, since "scf=tight" becomes two words,
    // so it works on a copy with spare room. snprintf cuts a longer text at 511 characters.
    char line[512];
    std::snprintf(line, sizeof line, "%s", text);
    SplitKeywords(line, sizeof line, parser.Quote());
    std::vector<std::string> untaken;
    char word[512];
    const char* position = line;
    // The returned position feeds the next call; null means that no token is left and ends the
    // loop.
    while ((position = GetNextToken(position, word, sizeof word, parser.Quote()))) {
        TrimRight(word);
        // A word that is empty after trimming is neither offered nor counted as untaken.
        if (*word && !parser.MarkEntries(word))
            untaken.push_back(word);
    }
    return untaken;
}

// GetFoundKeywords appends to the text already in the buffer, so the line has to start as an empty
// string. Each word is added behind a blank, which is why the expected texts in these tests begin
// with one.
std::string FoundKeywords(const CParseData& parser)
{
    char line[512] = "";
    parser.GetFoundKeywords(line);
    return line;
}

// ---- groups: complete ones apply, the words of incomplete ones come back ----

struct ParseGroupCase
{
    const char* line;
    bool applied;
    // What GetFoundKeywords gives after processing: empty if the group applied, otherwise the
    // marked words in the order of registration.
    const char* found;
};

class TwoWordGroupTest : public ::testing::TestWithParam<ParseGroupCase>
{
};

TEST_P(TwoWordGroupTest, AppliesOnlyWhenEveryWordIsOnTheLine)
{
    CParseData parser;
    parser.Reset("route", '"');
    bool both = false;
    parser.AddBoolEntry("scf=tight xqc", &both, true);

    // Clearing the marks of a fresh parser must not lose the registration made just before.
    parser.UnmarkEntries();
    // The words are taken even in the rows where the group stays incomplete: taking a word and
    // applying its group are separate steps.
    EXPECT_TRUE(OfferLine(parser, GetParam().line).empty());
    parser.ProcessEntries();

    EXPECT_EQ(both, GetParam().applied);
    EXPECT_EQ(FoundKeywords(parser), GetParam().found);
}

// "scf=tight" is split into the words "scf" and "scf=tight" on both sides.
INSTANTIATE_TEST_SUITE_P(Lines, TwoWordGroupTest,
                         ::testing::Values(ParseGroupCase{"scf=tight xqc", true, ""},
                                           ParseGroupCase{"xqc scf=tight", true, ""},
                                           ParseGroupCase{"SCF=Tight XQC", true, ""},
                                           ParseGroupCase{"scf=tight", false, " scf scf=tight"},
                                           ParseGroupCase{"xqc", false, " xqc"}));

// Two groups share "nosymm" and differ in their second word, so a line with "nosymm" alone marks
// an entry in both and completes neither.
class SharedKeywordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parser.Reset("route", '"');
        parser.AddBoolEntry("nosymm tight", &tight, true);
        parser.AddBoolEntry("nosymm loose", &loose, true);
    }

    CParseData parser;
    bool tight = false;
    bool loose = false;
    // SetUp registers nothing for this target; the test that needs a group of the single word
    // "nosymm" adds it itself.
    bool alone = false;
};

// Both groups hold a marked "nosymm" entry, yet ProcessEntries leaves one of them to be reported,
// or the word would be handed on twice.
TEST_F(SharedKeywordTest, AWordOfTwoIncompleteGroupsComesBackOnce)
{
    OfferLine(parser, "nosymm");
    parser.ProcessEntries();
    EXPECT_FALSE(tight);
    EXPECT_FALSE(loose);
    EXPECT_EQ(FoundKeywords(parser), " nosymm");
}

// One complete group is enough to use a word up. "nosymm" completes the one-word group, so its
// marks in the two incomplete groups no longer bring it back.
TEST_F(SharedKeywordTest, AWordThatACompleteGroupUsedDoesNotComeBack)
{
    parser.AddBoolEntry("nosymm", &alone, true);
    OfferLine(parser, "nosymm");
    parser.ProcessEntries();
    EXPECT_TRUE(alone);
    EXPECT_FALSE(tight);
    EXPECT_EQ(FoundKeywords(parser), "");

    // The second line is to be judged by its own words. The flag is set back by hand because
    // UnmarkEntries does not undo stored values.
    parser.UnmarkEntries();
    alone = false;
    // These two words complete both "nosymm tight" and "nosymm"; the "loose" group has one of its
    // two words and must not apply.
    OfferLine(parser, "tight nosymm");
    parser.ProcessEntries();
    EXPECT_TRUE(alone);
    EXPECT_TRUE(tight);
    EXPECT_FALSE(loose);
    EXPECT_EQ(FoundKeywords(parser), "");
}

// MatchEntries stores the values but, unlike ProcessEntries, neither drops used words nor merges
// duplicates. "nosymm" is therefore listed twice, once for the "tight" group and once for the
// "loose" one, followed by "loose".
TEST_F(SharedKeywordTest, MatchEntriesAppliesAndKeepsTheMarks)
{
    OfferLine(parser, "loose nosymm");
    parser.MatchEntries();
    EXPECT_TRUE(loose);
    EXPECT_FALSE(tight);
    EXPECT_EQ(FoundKeywords(parser), " nosymm nosymm loose");
}

// Both int entries write to the same variable and the line satisfies both: "opt" stores 1 and then
// "opt=ts" stores 2. The general keyword therefore has to be registered before the more specific
// one.
TEST(ParseDataTest, LaterGroupsOverrideEarlierOnesOnTheSameTarget)
{
    CParseData parser;
    parser.Reset("route", '"');
    int optimisation = 0;
    parser.AddIntEntry("opt", &optimisation, 1);
    parser.AddIntEntry("opt=ts", &optimisation, 2);
    bool calcfc = false;
    parser.AddBoolEntry("opt=calcfc", &calcfc, true);

    // An option list on the line meets options registered one by one.
    EXPECT_TRUE(OfferLine(parser, "OPT=(TS,CalcFC)").empty());
    parser.ProcessEntries();
    EXPECT_EQ(optimisation, 2);
    EXPECT_TRUE(calcfc);
    EXPECT_EQ(FoundKeywords(parser), "");
}

// ---- value fields ----

struct ReadIntCase
{
    const char* line;
    bool applied;
    // Read just for rows with applied set; the others expect the starting value -1, and their 0
    // here is not used.
    int value;
};

class ReadIntEntryTest : public ::testing::TestWithParam<ReadIntCase>
{
};

TEST_P(ReadIntEntryTest, ReadsTheNumberAfterTheLiteralText)
{
    CParseData parser;
    parser.Reset("route", '"');
    // -1 marks an untouched target, and no row that applies expects it.
    int cycles = -1;
    parser.AddReadIntEntry("maxcycles=%d", &cycles);

    OfferLine(parser, GetParam().line);
    parser.ProcessEntries();
    EXPECT_EQ(cycles, GetParam().applied ? GetParam().value : -1);
}

// The literal text matches in any case and characters after the digits are ignored, so
// "maxcycles=12x" gives 12. Without a digit after the "=" there is no value and the target stays
// as it was.
INSTANTIATE_TEST_SUITE_P(Words, ReadIntEntryTest,
                         ::testing::Values(ReadIntCase{"maxcycles=12", true, 12},
                                           ReadIntCase{"MaxCycles=12", true, 12},
                                           ReadIntCase{"maxcycles=12x", true, 12},
                                           ReadIntCase{"maxcycles=-3", true, -3},
                                           ReadIntCase{"maxcycles=", false, 0},
                                           ReadIntCase{"maxcycles=x", false, 0},
                                           ReadIntCase{"maxcycle=12", false, 0},
                                           // beyond an int: no number, not a wrapped one
                                           ReadIntCase{"maxcycles=99999999999", false, 0}));

// "extra" is missing from the line, so the group stays incomplete and its words come back. The
// field entry returns with the number that was read, "maxcycles=40", not with its pattern. No
// target is needed because an incomplete group stores nothing.
TEST(ParseDataTest, ReadIntTextWritesTheValueIntoTheKeyword)
{
    CParseData parser;
    parser.Reset("route", '"');
    parser.AddReadIntEntry("maxcycles=%d extra", nullptr);
    OfferLine(parser, "maxcycles=40");
    parser.ProcessEntries();
    EXPECT_EQ(FoundKeywords(parser), " maxcycles maxcycles=40");
}

// The split turns the registration into "scale" and "scale=%g", hence two entries with the field
// in Entry(1). Its text is rewritten with %g after reading, so 0.00001 comes back as "1e-05".
TEST(ParseDataTest, ReadDoubleReadsAnyRealAndWritesItAsG)
{
    CParseData parser;
    parser.Reset("route", '"');
    double scale = 0;
    parser.AddReadDoubleEntry("scale=%g", &scale);
    ASSERT_EQ(parser.EntryCount(), 2);

    OfferLine(parser, "scale=0.00001");
    parser.ProcessEntries();
    EXPECT_DOUBLE_EQ(scale, 1e-5);
    EXPECT_STREQ(parser.Entry(1)->Text(), "scale=1e-05");

    // A second line has to match the registered pattern again, not the text "scale=1e-05" that the
    // first value left in the entry.
    parser.UnmarkEntries();
    OfferLine(parser, "scale=0.9806");
    parser.ProcessEntries();
    EXPECT_DOUBLE_EQ(scale, 0.9806);
    EXPECT_STREQ(parser.Entry(1)->Text(), "scale=0.9806");
}

class ParseDataGermanDesktopTest : public testsupport::GermanDesktopTest
{
};

// UseCLocaleForNumbers is not called here, so the parser itself must not depend on the locale.
// With a decimal comma, strtod would stop at the point and read 0, and %g would print "0,5".
TEST_F(ParseDataGermanDesktopTest, RealsAreReadAndWrittenWithAPoint)
{
    CParseData parser;
    parser.Reset("route", '"');
    double scale = 0;
    parser.AddReadDoubleEntry("scale=%g", &scale);
    OfferLine(parser, "scale=0.5");
    parser.ProcessEntries();
    EXPECT_DOUBLE_EQ(scale, 0.5);
    EXPECT_STREQ(parser.Entry(1)->Text(), "scale=0.5");
}

// The quotes hold the blank inside one word but are no part of the value: neither the target nor
// the text of the entry contains them.
TEST(ParseDataTest, ReadStringTakesTheQuotedRestOfTheWord)
{
    CParseData parser;
    parser.Reset("route", '"');
    QString title;
    parser.AddReadQStrEntry("title=%s", &title);

    EXPECT_TRUE(OfferLine(parser, "title=\"a b\"").empty());
    parser.ProcessEntries();
    EXPECT_EQ(title, QStringLiteral("a b"));
    EXPECT_STREQ(parser.Entry(1)->Text(), "title=a b");
}

// A bare "%s" has no keyword in front to split off, so it stays one entry. The word goes straight
// to MarkEntries with its quotes on, and the value loses them because they are the quote character
// given to Reset.
TEST(ParseDataTest, ReadStringWithoutPrefixTakesEveryWord)
{
    CParseData parser;
    parser.Reset("model", '\'');
    QString model;
    parser.AddReadQStrEntry("%s", &model);
    ASSERT_EQ(parser.EntryCount(), 1);

    EXPECT_TRUE(parser.MarkEntries("'amber=hardfirst'"));
    parser.MatchEntries();
    EXPECT_EQ(model, QStringLiteral("amber=hardfirst"));
}

// Values go to the fields by position, not by size: the first value, 7, goes to low and the
// second, 3, to high.
TEST(ParseDataTest, TwoIntFieldsAreFilledInLineOrder)
{
    CParseData parser;
    parser.Reset("ci", '\'');
    int low = 0;
    int high = 0;
    parser.AddReadTwoIntEntry("cisd(%d,%d)", &low, &high);

    OfferLine(parser, "cisd(7,3)");
    parser.ProcessEntries();
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 3);

    // One value alone does not complete the group, and comes back whole:
    // the unfilled second field must not swallow it.
    low = high = 0;
    parser.UnmarkEntries();
    OfferLine(parser, "cisd=5");
    parser.ProcessEntries();
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    // A list in parentheses and an option after "=" are split into the same kind of word, so
    // "cisd=5" meets the entries registered as "cisd(%d,%d)".
    EXPECT_EQ(FoundKeywords(parser), " cisd cisd=5");
}

// An empty result from OfferLine shows that each of the four values found a field of its own. The
// fourth is a real, so the order of the targets has to follow the order of the fields.
TEST(ParseDataTest, FourFieldsReadThreeIntsAndAReal)
{
    CParseData parser;
    parser.Reset("ci", '\'');
    int electrons = 0;
    int occupied = 0;
    int virtuals = 0;
    double ratio = 0;
    parser.AddReadEntry_IIID("scfci(%d,%d,%d,%g)", &electrons, &occupied, &virtuals, &ratio);

    EXPECT_TRUE(OfferLine(parser, "SCFCI(2,3,4,0.25)").empty());
    parser.ProcessEntries();
    EXPECT_EQ(electrons, 2);
    EXPECT_EQ(occupied, 3);
    EXPECT_EQ(virtuals, 4);
    EXPECT_DOUBLE_EQ(ratio, 0.25);
}

// "root=%d" has one field for two targets. The message names the count that was found, 1, and the
// entries "root" and "root=%d" are registered all the same.
TEST(ParseDataTest, AWrongNumberOfFieldsWarnsAndStillRegisters)
{
    ScopedMessageCapture messages;
    CParseData parser;
    parser.Reset("ci", '\'');
    int first = 0;
    int second = 0;
    parser.AddReadTwoIntEntry("root=%d", &first, &second);
    EXPECT_TRUE(messages.Contains(QStringLiteral("AddReadTwoIntEntry - wrong number of variables 1")));
    EXPECT_EQ(parser.EntryCount(), 2);

    double d = 0;
    // A null text counts as zero fields: it warns as well but adds no entry, so the count stays at
    // 2.
    parser.AddReadEntry_IIID(nullptr, &first, &second, &second, &d);
    EXPECT_TRUE(messages.Contains(QStringLiteral("AddReadEntry_IIID - wrong number of variables 0")));
    EXPECT_EQ(parser.EntryCount(), 2);
}

// ---- tables ----

TEST(ParseDataTest, TableRegistrationsStoreTheTextsIds)
{
    // The number stored is the position in Methods, whichever prefix matched: "UB3LYP" is "u" with
    // Methods[2] and stores 2, "rhf" stores 1. A null prefix is passed over and does not mean "no
    // prefix", so plain "hf" stays untaken.
    static const char* const Prefixes[] = {"r", nullptr, "u"};
    static const char* const Methods[] = {"", "hf", "b3lyp"};
    static const char* const Scales[] = {"scale=%g", "", "shift=%g"};

    CParseData parser;
    parser.Reset("route", '"');
    int method = -1;
    parser.AddIntEntries(CKeywordTable(Prefixes), CKeywordTable(Methods), &method);
    double values[3] = {0, 0, 0};
    // The empty text in the middle keeps its position, so "shift" fills values[2] and not
    // values[1].
    parser.AddReadDoubleEntries(CKeywordTable(Scales), values);

    const std::vector<std::string> untaken = OfferLine(parser, "UB3LYP shift=2.5 scale=0.5 hf");
    parser.ProcessEntries();
    EXPECT_EQ(method, 2);
    EXPECT_EQ(untaken, std::vector<std::string>{"hf"});
    EXPECT_DOUBLE_EQ(values[0], 0.5);
    EXPECT_DOUBLE_EQ(values[2], 2.5);

    parser.UnmarkEntries();
    OfferLine(parser, "rhf");
    parser.ProcessEntries();
    EXPECT_EQ(method, 1);
}

TEST(ParseDataTest, EvenAndOddIdsStoreHalfTheirIdInTwoTargets)
{
    // Pairs of keywords that set the same number on one of two settings.
    static const char* const Levels[] = {"lowa", "lowb", "", "midb", "higha", "highb"};
    CParseData parser;
    int a = -1;
    int b = -1;
    // Position n stores n / 2, in a if n is even and in b if it is odd: "higha" at 4 gives a = 2,
    // "midb" at 3 gives b = 1. The empty text at 2 adds no entry but still counts as a position,
    // hence five entries from six texts.
    parser.AddIntEntries(CKeywordTable(Levels), &a, &b);
    EXPECT_EQ(parser.EntryCount(), 5);

    OfferLine(parser, "higha midb");
    parser.ProcessEntries();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);

    parser.UnmarkEntries();
    OfferLine(parser, "lowb");
    parser.ProcessEntries();
    // The second line names no keyword for a, which keeps the 2 from the first line.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
}

// Keyword and suffix are joined as they stand, so the leading blank of " step=%g" is what makes
// "step" a word of its own. Both parts still form one group, whose words may come in either order.
TEST(ParseDataTest, ReadDoubleWithASuffixNeedsBothWords)
{
    CParseData parser;
    double step = 0;
    parser.AddReadDoubleEntry("tight", " step=%g", &step);
    EXPECT_EQ(parser.EntryCount(), 3) << "tight, step and step=%g, as the split writes an option";

    OfferLine(parser, "step=0.25");
    parser.ProcessEntries();
    EXPECT_EQ(step, 0.0) << "one word of the group is not enough";
    EXPECT_EQ(FoundKeywords(parser), " step step=0.25");

    parser.UnmarkEntries();
    OfferLine(parser, "Step=0.25 TIGHT");
    parser.ProcessEntries();
    EXPECT_DOUBLE_EQ(step, 0.25);
    EXPECT_EQ(FoundKeywords(parser), "");
}

// ---- state ----

TEST(ParseDataTest, EmptyParserTakesNothingAndAddsNothing)
{
    // An unnamed parser starts with the single quote, no entries and no built mark; matching and
    // processing must do nothing then.
    CParseData parser;
    EXPECT_EQ(parser.Quote(), '\'');
    EXPECT_FALSE(parser.IsBuilt());
    EXPECT_FALSE(parser.MarkEntries("opt"));
    parser.MatchEntries();
    parser.ProcessEntries();
    EXPECT_EQ(FoundKeywords(parser), "");
}

// Entries hold pointers to the caller's variables, so an entry that survived Reset could still be
// marked and write to a variable that is gone.
TEST(ParseDataTest, ResetDropsEntriesAndTheBuiltMark)
{
    CParseData parser;
    bool x = false;
    parser.AddBoolEntry("nosymm", &x, true);
    parser.SetBuilt(true);
    parser.Reset(QStringLiteral("Korvane Parse Data"), '"');
    EXPECT_EQ(parser.EntryCount(), 0);
    EXPECT_FALSE(parser.IsBuilt());
    EXPECT_EQ(parser.Name(), QStringLiteral("Korvane Parse Data"));
    EXPECT_EQ(parser.Quote(), '"');
    EXPECT_FALSE(parser.MarkEntries("nosymm"));
}

// Reset without arguments drops the entries and the built mark but keeps name and quote; the form
// with arguments replaces those too. Reading the quoted title first shows that the quote from the
// constructor is in use without any Reset.
TEST(ParseDataTest, NameAndQuoteFromTheConstructorSurviveThePlainReset)
{
    CParseData parser(QStringLiteral("ci options"), '"');
    EXPECT_EQ(parser.Name(), QStringLiteral("ci options"));
    QString title;
    parser.AddReadQStrEntry("title=%s", &title);
    OfferLine(parser, "title=\"a b\"");
    parser.ProcessEntries();
    EXPECT_EQ(title, QStringLiteral("a b"));

    parser.SetBuilt(true);
    parser.Reset();
    EXPECT_EQ(parser.EntryCount(), 0);
    EXPECT_FALSE(parser.IsBuilt());
    EXPECT_EQ(parser.Name(), QStringLiteral("ci options"));
    EXPECT_EQ(parser.Quote(), '"');
}

// ---- hostile and oversized texts ----

class UnusableFieldTest : public ::testing::TestWithParam<const char*>
{
};

// Fields other than the entry's own conversion, or more than one field,
// would make a C library scan or print reach for arguments that are not
// there; such an entry never matches and reads nothing.
TEST_P(UnusableFieldTest, NeverMatches)
{
    ScopedMessageCapture messages;
    CParseData parser;
    parser.Reset("route", '"');
    int number = -1;
    QString text = QStringLiteral("unchanged");
    // The same text is registered once as an integer and once as a string, and neither target may
    // change.
    const std::string keyword = std::string("x=") + GetParam();
    parser.AddReadIntEntry(keyword.c_str(), &number);
    parser.AddReadQStrEntry(keyword.c_str(), &text);
    EXPECT_FALSE(messages.Messages().isEmpty());

    OfferLine(parser, "x=12");
    parser.ProcessEntries();
    EXPECT_EQ(number, -1);
    EXPECT_EQ(text, QStringLiteral("unchanged"));
}

// Plain variants of a conversion are refused too. Had "%5d" or "%x" been scanned, "x=12" would
// have given 12 or 18 instead of leaving -1.
INSTANTIATE_TEST_SUITE_P(Keywords, UnusableFieldTest,
                         ::testing::Values("%n", "%d%s", "%s%d", "%d%n", "%5d", "%x", "%", "%p%s"));

// "%%" stands for one literal percent sign and is no field, so the entry has a single conversion.
// Writing the value back gives "mix=30%" with one sign.
TEST(ParseDataTest, APercentSignCanBeLiteral)
{
    CParseData parser;
    parser.Reset("route", '"');
    int percent = 0;
    parser.AddReadIntEntry("mix=%d%%", &percent);
    OfferLine(parser, "mix=30%");
    parser.ProcessEntries();
    EXPECT_EQ(percent, 30);
    EXPECT_STREQ(parser.Entry(1)->Text(), "mix=30%");
}

TEST(ParseDataTest, ALongValueIsKeptWholeAndNeverOverrunsTheLine)
{
    CParseData parser;
    parser.Reset("route", '"');
    QString title;
    parser.AddReadQStrEntry("title=%s extra", &title);
    // 300 characters still fit the 512-byte buffers of OfferLine and FoundKeywords, so the value
    // has to come back uncut.
    const std::string value(300, 'a');
    const std::string line = "title=\"" + value + "\"";
    OfferLine(parser, line.c_str());
    parser.ProcessEntries();
    EXPECT_EQ(FoundKeywords(parser), " title title=" + value);

    // A small line takes what fits, in order, and nothing beyond its end.
    ScopedMessageCapture messages;
    char small[80];
    std::memset(small, '#', sizeof small);
    std::strcpy(small, "route");
    // The parser is told of 64 of the 80 bytes. " title" fits behind "route"; the next word,
    // "title=" with 300 letters, does not and is left out whole, with a message, instead of being
    // cut.
    parser.GetFoundKeywords(small, 64);
    EXPECT_STREQ(small, "route title");
    for (std::size_t i = 64; i < sizeof small; ++i)
        EXPECT_EQ(small[i], '#') << "byte " << i;
    EXPECT_FALSE(messages.Messages().isEmpty());
}

// A text of 600 characters is refused with no entry left behind, while 200 characters joined to
// the suffix "x" are accepted. Without a blank before the suffix the two make one word, hence one
// entry.
TEST(ParseDataTest, ATooLongRegisteredTextAddsNothing)
{
    ScopedMessageCapture messages;
    CParseData parser;
    bool x = false;
    const std::string text(600, 'k');
    parser.AddBoolEntry(text.c_str(), &x, true);
    parser.AddBoolEntry(text.substr(0, 200).c_str(), "x", &x, true);
    EXPECT_EQ(parser.EntryCount(), 1);
    EXPECT_STREQ(parser.Entry(0)->Keyword(), (text.substr(0, 200) + "x").c_str());
}

} // namespace
