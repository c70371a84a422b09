/*
 * Checks the functions that rewrite a keyword line in place, mostly through tables of input and
 * expected text. Two helpers copy a literal into a work buffer, run the function on it and return
 * the result as a string. Splitting writes one word per keyword and option, combining groups such
 * words again, and a third suite chains the two. The tests after the tables call functions
 * directly, to look at return values, buffers that are too small and captured messages.
 */
#include "dialogs/setup/keywordline.h"

#include "dialogs/setup/dialogdata.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// SplitKeywords edits its argument, so the literal is copied to a writable array first. The text
// must be shorter than 512 characters, because strcpy checks nothing.
std::string Split(const char* text)
{
    char line[512];
    std::strcpy(line, text);
    SplitKeywords(line, sizeof line, '"');
    return line;
}

// The returned count is dropped here. A failed call leaves an empty line, so it shows up as a
// mismatch against a non-empty expected text.
std::string Combine(const char* text)
{
    char line[512];
    std::strcpy(line, text);
    CombineKeywords(line, sizeof line, '"');
    return line;
}

struct LineCase
{
    const char* input;
    const char* expected;
};

class SplitKeywordsTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(SplitKeywordsTest, GivesOneWordPerKeywordAndOption)
{
    // The input is streamed so that a failure names its line; gtest by itself can print a LineCase
    // just as raw bytes.
    EXPECT_EQ(Split(GetParam().input), GetParam().expected) << GetParam().input;
}

// The option's class decides how it is written: "ts" becomes "opt(ts)", "d" after "t" becomes
// "t=d", and "a:b" keeps both signs as "scan=(a:b)". Equal options are not dropped: casscf(6,6)
// gives casscf(6) twice, which combining needs to get back to (6,6).
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitKeywordsTest,
    ::testing::Values(LineCase{"opt=(TS, CalcFC) B3LYP/6-31G(d,p)", " opt opt(ts) opt=calcfc b3lyp 6-31g 6-31g(d) 6-31g(p)"},
                      LineCase{"oniom(b3lyp/6-31g(d):uff)=embed", " oniom oniom(b3lyp/6-31g(d):uff) oniom=embed"},
                      LineCase{"casscf(6,6)", " casscf casscf(6) casscf(6)"},
                      LineCase{"iop(3/33=1)", " iop iop(3/33=1)"},
                      LineCase{"opt = ( tight , calcfc )", " opt opt=tight opt=calcfc"},
                      // "t" as keyword, and options with ":" or "/".
                      LineCase{"t=(d) scan=(a:b)", " t t=d scan scan=(a:b)"},
                      LineCase{"field=x+100 vdw=(a,b) gvb(2)", " field=x+100 vdw=(a,b) gvb(2)"},
                      // Quoted text keeps its case, blanks and slashes.
                      LineCase{"scrf=(solvent=\"My Water\")", " scrf scrf=solvent=\"My Water\""},
                      LineCase{"External=\"/usr/Local/irc/RunMe.sh -x\"", " external external=\"/usr/Local/irc/RunMe.sh -x\""},
                      LineCase{"", ""}));

class CombineKeywordsTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(CombineKeywordsTest, WritesEachKeywordOnceWithItsOptions)
{
    EXPECT_EQ(Combine(GetParam().input), GetParam().expected) << GetParam().input;
}

// A bare keyword disappears once it has an option, wherever it stands: " opt=tight opt=calcfc opt"
// gives " opt=(tight,calcfc)". A single option needs no parentheses. Slashes outside parentheses
// stay, since separating them is left to the split.
INSTANTIATE_TEST_SUITE_P(
    Lines, CombineKeywordsTest,
    ::testing::Values(LineCase{" opt opt(ts) opt=calcfc b3lyp 6-31g 6-31g(d) 6-31g(p)", " opt=(ts,calcfc) b3lyp 6-31g(d,p)"},
                      LineCase{" td td=nstates=6", " td=nstates=6"},
                      LineCase{" scrf scrf=solvent=water", " scrf=solvent=water"},
                      LineCase{" opt=tight opt=calcfc opt", " opt=(tight,calcfc)"},
                      LineCase{" freq freq", " freq"},
                      LineCase{" grid=(a,b)", " grid(a,b)"},
                      LineCase{" grid=a", " grid=a"},
                      LineCase{" b3lyp/6-31g(d) freq", " b3lyp/6-31g(d) freq"},
                      // A keyword inside another word is not an occurrence.
                      LineCase{" opt gopt=x", " opt gopt=x"},
                      LineCase{" field=(a,b)", " field=(a,b)"},
                      LineCase{"", ""}));

class SplitThenCombine : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(SplitThenCombine, Regroups)
{
    // The temporary string from Split lives until the end of the full expression, so the pointer
    // is still valid while Combine copies it.
    EXPECT_EQ(Combine(Split(GetParam().input).c_str()), GetParam().expected) << GetParam().input;
}

// The round trip does not restore the input exactly: letters outside quotes become lower case,
// "b3lyp/6-31g" becomes two words, and "irc=(maxpoints=20)" loses its parentheses. In the last
// case two irc words merge into the place of the first, and the blank inside the quotes does not
// end the word.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitThenCombine,
    ::testing::Values(LineCase{"opt=(TS,CalcFC) freq b3lyp/6-31g(d,p)", " opt=(ts,calcfc) freq b3lyp 6-31g(d,p)"},
                      LineCase{"iop(3/33=1)", " iop(3/33=1)"},
                      LineCase{"irc=(maxpoints=20)", " irc=maxpoints=20"},
                      LineCase{"oniom(b3lyp/6-31g(d):uff)=embed", " oniom(b3lyp/6-31g(d):uff)=embed"},
                      LineCase{"casscf(6,6)", " casscf(6,6)"},
                      LineCase{"vdw=(a,b) GVB(2)", " vdw=(a,b) gvb(2)"},
                      // Keywords inside a quoted command are no keywords.
                      LineCase{"opt freq external=\"/opt/extprog/bin/wrapper\"",
                               " opt freq external=\"/opt/extprog/bin/wrapper\""},
                      LineCase{"opt freq oniom(b3lyp/6-31g(d):external=\"/opt/Freq/oniom prog\")",
                               " opt freq oniom(b3lyp/6-31g(d):external=\"/opt/Freq/oniom prog\")"},
                      LineCase{"irc=(calcfc) irc=(external=\"my prog -x\":uff)", " irc=(calcfc,external=\"my prog -x\":uff)"}));

// The keyword can outweigh the characters of the option: "3/33=1" has a slash like "a/b", but
// gives 1 after "iop" and not 2. Within quotes the slash does not count, so the quoted "a/b" falls
// from 2 to 0.
TEST(KeywordLine, ClassifiesOptions)
{
    EXPECT_EQ(ClassifyKeywordOption("opt", "ts", '"'), 1);
    EXPECT_EQ(ClassifyKeywordOption("6-31g", "3df", '"'), 1);
    EXPECT_EQ(ClassifyKeywordOption("opt", "123", '"'), 0);
    EXPECT_EQ(ClassifyKeywordOption("t", "d", '"'), 0);
    EXPECT_EQ(ClassifyKeywordOption("opt", "a/b", '"'), 2);
    EXPECT_EQ(ClassifyKeywordOption("opt", "\"a/b\"", '"'), 0);
    EXPECT_EQ(ClassifyKeywordOption("iop", "3/33=1", '"'), 1);
    EXPECT_EQ(ClassifyKeywordOption("thermo", "x", '"'), 1);
}

// A slash is replaced by one blank, so the line keeps its length and the text its position.
TEST(KeywordLine, CleanExceptionKeepsSlashesInsideProtectedOptions)
{
    char line[512] = "b3lyp/6-31g iop(3/33=1) irc=(a/b) x/y";
    CleanException(line, '"');
    EXPECT_STREQ(line, "b3lyp 6-31g iop(3/33=1) irc=(a/b) x y");
    // Unmatched parenthesis: the rest keeps its slashes.
    char open[512] = "a/b iop(3/33 c/d";
    // The capture has to exist before the call whose message it is to hold.
    testsupport::ScopedMessageCapture capture;
    CleanException(open, '"');
    EXPECT_STREQ(open, "a b iop(3/33 c/d");
    EXPECT_TRUE(capture.Contains(QStringLiteral("CleanException - bad pointers")));
}

TEST(KeywordLine, ALineThatWouldBeTooLongFailsAsAWhole)
{
    testsupport::ScopedMessageCapture capture;
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += " k" + std::to_string(100000 + i);
    // 60 words of 8 characters make 480. The check must stop the test, because the copy below has
    // no bound.
    ASSERT_LT(text.size(), 512u);
    char line[512];
    std::strcpy(line, text.c_str());
    // Fits the 512-byte work limit, but not a smaller buffer.
    EXPECT_EQ(CombineKeywords(line, 100, '"'), 0);
    // A line that does not fit is emptied, not cut off, so half a route cannot be mistaken for a
    // whole one.
    EXPECT_STREQ(line, "");
    EXPECT_TRUE(capture.Contains(QStringLiteral("CombineKeywords:  line to long")));

    // Splitting an option list can grow a line past 511 characters.
    std::string options = "opt=(";
    for (int i = 0; i < 40; ++i)
        options += "abcdefgh,";
    // The list itself is 367 characters long. Split, its 40 long options take at least 13
    // characters apiece, " opt=abcdefgh", which is 520 before the other words are added.
    options += "x)";
    std::strcpy(line, options.c_str());
    EXPECT_EQ(SplitKeywords(line, sizeof line, '"'), 0);
    EXPECT_STREQ(line, "");
    EXPECT_TRUE(capture.Contains(QStringLiteral("ERROR: SplitKeywords failed")));
}

TEST(KeywordLine, MergeTakesEveryOccurrenceAndBlanksIt)
{
    char line[512] = " opt=tight freq opt(calcfc)";
    char word[512];
    ASSERT_TRUE(MergeKeywordOptions(line, "opt", word, sizeof word, '"'));
    EXPECT_STREQ(word, "opt=(tight,calcfc)");
    // Blanking keeps the length: " opt=tight " becomes 11 blanks, and " opt(calcfc)" becomes 12.
    EXPECT_EQ(std::string(line), std::string(11, ' ') + "freq" + std::string(12, ' '));
    EXPECT_FALSE(MergeKeywordOptions(line, "", word, sizeof word, '"'));
    EXPECT_STREQ(word, "");
    // A keyword that does not occur gives the keyword alone.
    ASSERT_TRUE(MergeKeywordOptions(line, "sp", word, sizeof word, '"'));
    EXPECT_STREQ(word, "sp");
    // The merged text needs 18 characters, and the size passed below is 8 although the array is
    // larger. The result is then cleared, as it is for an empty keyword.
    char small[512] = " opt=(tight,calcfc)";
    testsupport::ScopedMessageCapture capture;
    EXPECT_FALSE(MergeKeywordOptions(small, "opt", word, 8, '"'));
    EXPECT_STREQ(word, "");
    EXPECT_TRUE(capture.Contains(QStringLiteral("MergeKeywordOptions: keyword options too long")));
}

// Missing closing parentheses are appended and surplus ones removed. The one inside the quotes is
// not counted, so in the third case the final ")" has no partner and goes.
TEST(KeywordLine, BalanceParentheses)
{
    EXPECT_EQ(BalanceParentheses(QStringLiteral("opt=(ts"), '"'), QStringLiteral("opt=(ts)"));
    EXPECT_EQ(BalanceParentheses(QStringLiteral("freq)"), '"'), QStringLiteral("freq"));
    EXPECT_EQ(BalanceParentheses(QStringLiteral("a=\"(\" b)"), '"'), QStringLiteral("a=\"(\" b"));
    EXPECT_EQ(BalanceParentheses(QString(), '"'), QString());
}

TEST(KeywordLine, MultiplicityNames)
{
    EXPECT_EQ(MultiplicityName(0), QStringLiteral("Unspecified"));
    EXPECT_EQ(MultiplicityName(3), QStringLiteral("Triplet"));
    EXPECT_EQ(MultiplicityName(10), QStringLiteral("Dectet"));
    // A number without a name of its own is written out with "-et".
    EXPECT_EQ(MultiplicityName(12), QStringLiteral("12-et"));
}

TEST(DialogData, MessageChoosesItsSignalByTheNumber)
{
    CDialogData data;
    EXPECT_EQ(data.SchemeIndex(), -1);
    EXPECT_EQ(data.Molecule(), nullptr);
    // The signal is overloaded, so QOverload has to pick the signature. Both spies run over both
    // calls; a count of one in each shows that a message goes out through one signal and not
    // through both.
    QSignalSpy numbered(&data, QOverload<const QString&, int>::of(&CDialogData::message));
    QSignalSpy plain(&data, QOverload<const QString&>::of(&CDialogData::message));
    data.Message(QStringLiteral("a"), 2);
    data.Message(QStringLiteral("b"), 0);
    ASSERT_EQ(numbered.count(), 1);
    EXPECT_EQ(numbered.at(0).at(1).toInt(), 2);
    ASSERT_EQ(plain.count(), 1);
    EXPECT_EQ(plain.at(0).at(0).toString(), QStringLiteral("b"));
}

} // namespace
