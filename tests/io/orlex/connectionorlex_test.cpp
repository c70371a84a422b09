// The second engine's connection base: construction in this configuration,
// its records and the keyword, title and comment blocks.
#include "io/orlex/connectionorlex.h"

#include "orlextestreader.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The character comes first here and the count second, the reverse of the QByteArray constructor.
// Both convert implicitly, so swapped arguments would still compile and give a wrong length.
QByteArray OrlexRepeated(char c, int n)
{
    return QByteArray(n, c);
}

} // namespace

TEST(ConnectionOrlexTest, ConstructionReportsTheSwitchedOffCodeAndGoesOn)
{
    // Must stand before the reader, because the reader's constructor itself raises the message
    // that is counted below.
    testsupport::ScopedModalAnswers answers;
    COrlexTestReader reader(QByteArrayLiteral("PM3\n"));
    // An assertion, not an expectation, since the next line indexes the first entry.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("CConnectionOrlex::CConnectionOrlex() Illegally Called"));
    EXPECT_EQ(reader.GetOrlexResultData(), nullptr);
    QString keywords;
    EXPECT_EQ(reader.ReadOrlexKeywords(&keywords), nullptr);
    EXPECT_EQ(keywords, QStringLiteral("PM3"));
}

TEST(ConnectionOrlexTest, RecordsAreOnePerStructureNumberedAndOwnedByTheConnection)
{
    COrlexTestReader reader;
    reader.MakeRecords(3);
    ASSERT_EQ(reader.RecordCount(), 3);
    for (int i = 0; i < 3; ++i) {
        COrlexResultData* record = reader.GetOrlexResultData(i);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->structureNumber, i + 1);
        EXPECT_EQ(record->Connection(), &reader);
    }
    // An index out of range keeps the current record.
    COrlexResultData* last = reader.GetOrlexResultData(2);
    // With three records the valid indexes are 0 to 2, so 3 is the first one past the end. The
    // call falls back on the record selected just before.
    EXPECT_EQ(reader.GetOrlexResultData(3), last);
    EXPECT_EQ(reader.GetOrlexResultData(-5), last);

    // A new set replaces the old one instead of adding to it: the count goes from 3 to 0, and
    // index 0, valid until now, gives null.
    reader.MakeRecords(0);
    EXPECT_EQ(reader.RecordCount(), 0);
    EXPECT_EQ(reader.GetOrlexResultData(0), nullptr);
}

TEST(ConnectionOrlexTest, ACurrentRecordTakenAndDeletedIsNoLongerHandedOut)
{
    COrlexTestReader reader;
    reader.MakeRecords(2);
    // Fetching the record also makes it the current one, which the check after the deletion
    // depends on.
    COrlexResultData* second = reader.GetOrlexResultData(1);
    // Taking hands ownership to the caller, so the test deletes the record itself.
    ASSERT_TRUE(reader.TakeResultData(second));
    delete second;
    // A negative index asks for the current record. That one is gone, so null must come back and
    // not a dangling pointer, while the first record can still be reached.
    EXPECT_EQ(reader.GetOrlexResultData(-1), nullptr);
    EXPECT_NE(reader.GetOrlexResultData(0), nullptr);
}

// ---- Keyword lines

struct OrlexKeywordCase
{
    // Becomes the suffix of the test name, so it must be unique in the suite and hold only
    // characters GoogleTest accepts there.
    const char* name;
    QByteArray text;
    // Compared in failing cases too, so it must give the text left behind when the error arises.
    QString keywords;
    QString error; // empty: none
    // The number of lines read when the error arises, 0 for an empty file. Ignored when no error
    // is expected.
    int errorLine;
};

class OrlexKeywordTest : public ::testing::TestWithParam<OrlexKeywordCase>
{
};

TEST_P(OrlexKeywordTest, ReadsTheBlock)
{
    const OrlexKeywordCase& c = GetParam();
    COrlexTestReader reader(c.text);
    QString keywords;
    CError* error = reader.ReadOrlexKeywords(&keywords);
    EXPECT_EQ(keywords, c.keywords);
    if (c.error.isEmpty()) {
        // The streamed text is evaluated only if the expectation fails, so a null error is not
        // dereferenced on success.
        EXPECT_EQ(error, nullptr) << qPrintable(error->Text());
        // The title follows the block.
        QString title, comment;
        // Reading on with the same reader shows that the block consumed exactly its own lines.
        // Each passing case therefore needs "Title" right after the block and then a comment line,
        // which may be blank.
        EXPECT_EQ(reader.ReadOrlexTitleAndComment(&title, &comment), nullptr);
        EXPECT_EQ(title, QStringLiteral("Title"));
        return;
    }
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), c.error);
    EXPECT_EQ(error->Severity(), CError::Error);
    EXPECT_EQ(error->LineNumber(), c.errorLine);
    EXPECT_EQ(error->Source(), QStringLiteral("CConnectionOrlex::ReadOrlexKeywords()"));
}

// A continued line that just fills the line buffer (511 characters before
// its line end) and keeps 510 of them; a second line of 1 or 2 characters
// brings the joined text to 511 or 512.
const QByteArray OrlexLong = "PM3 " + OrlexRepeated('A', 505) + " +\n";

INSTANTIATE_TEST_SUITE_P(
    Blocks, OrlexKeywordTest,
    ::testing::Values(
        OrlexKeywordCase{ "BlankFirstLineGivesTheDefaultMethod", "\nTitle\nComment\n", QStringLiteral(" MNDO"), {}, 0 },
        OrlexKeywordCase{ "ContinuedLineJoinsTheNext", "sam1 charge=1 +\nxyz\nTitle\nComment\n",
                          QStringLiteral("SAM1 CHARGE=1 XYZ"), {}, 0 },
        OrlexKeywordCase{ "WhiteSpaceSqueezedOutsideQuotes", "  am1   1scf\tsolvnt='a   b'  \nTitle\n\n",
                          QStringLiteral("AM1 1SCF\tSOLVNT='A   B'"), {}, 0 },
        OrlexKeywordCase{ "MethodInsideAWordIsNoMethod", "xpm3 force\nTitle\n\n", QStringLiteral("XPM3 FORCE MNDO"),
                          {}, 0 },
        OrlexKeywordCase{ "PlusWithoutBlankEndsTheBlock", "am1 x+\nTitle\n\n", QStringLiteral("AM1 X+"), {}, 0 },
        OrlexKeywordCase{ "JoinedLinesOf511Pass", OrlexLong + "B\nTitle\n\n",
                          QString::fromLatin1("PM3 " + OrlexRepeated('A', 505) + " B"), {}, 0 },
        OrlexKeywordCase{ "JoinedLinesOf512Fail", OrlexLong + "BC\nTitle\n\n",
                          QString::fromLatin1("PM3 " + OrlexRepeated('A', 505) + " "),
                          QStringLiteral("Combined Keyword line too long"), 2 },
        OrlexKeywordCase{ "OneLineLongerThanTheBufferIsRefusedNotCut",
                          "PM3 " + OrlexRepeated('B', 600) + "\nTitle\n\n", QStringLiteral(" MNDO"),
                          QStringLiteral("Combined Keyword line too long"), 1 },
        OrlexKeywordCase{ "EndOfFileInsideTheBlock", "PM3 +\n", QStringLiteral("PM3 "),
                          QStringLiteral("Unexpected EOF"), 1 },
        OrlexKeywordCase{ "EmptyFile", "", QStringLiteral(" MNDO"), QStringLiteral("Unexpected EOF"), 0 }),
    [](const ::testing::TestParamInfo<OrlexKeywordCase>& info) { return std::string(info.param.name); });

// ---- Title and comment

struct OrlexTitleCase
{
    const char* name;
    QByteArray text;
    // Title and comment are checked only when no error is expected, so failing cases leave both
    // empty.
    QString title;
    QString comment;
    QString error;
    int errorLine;
};

class OrlexTitleTest : public ::testing::TestWithParam<OrlexTitleCase>
{
};

TEST_P(OrlexTitleTest, ReadsBothLines)
{
    const OrlexTitleCase& c = GetParam();
    COrlexTestReader reader(c.text);
    // Starting from non-empty texts proves that blank lines overwrite the outputs instead of
    // leaving them untouched.
    QString title = QStringLiteral("old"), comment = QStringLiteral("old");
    CError* error = reader.ReadOrlexTitleAndComment(&title, &comment);
    if (c.error.isEmpty()) {
        EXPECT_EQ(error, nullptr) << qPrintable(error->Text());
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(comment, c.comment);
        return;
    }
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), c.error);
    EXPECT_EQ(error->LineNumber(), c.errorLine);
    EXPECT_EQ(error->Source(), QStringLiteral("CConnectionOrlex::ReadOrlexTitleAndComment()"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OrlexTitleTest,
    ::testing::Values(
        OrlexTitleCase{ "TrimmedAndKeptInTheirCase", "  Water dimer \n\tscan  \n", QStringLiteral("Water dimer"),
                        QStringLiteral("scan"), {}, 0 },
        OrlexTitleCase{ "BlankLinesGiveEmptyTexts", "\n\nC\n", QString(), QString(), {}, 0 },
        OrlexTitleCase{ "TitleOf200Passes", "  " + OrlexRepeated('t', 200) + "  \nc\n",
                        QString::fromLatin1(OrlexRepeated('t', 200)), QStringLiteral("c"), {}, 0 },
        OrlexTitleCase{ "TitleOf201Fails", OrlexRepeated('t', 201) + "\nc\n", {}, {},
                        QStringLiteral("Title line too long"), 1 },
        OrlexTitleCase{ "CommentOf201Fails", "t\n" + OrlexRepeated('c', 201) + "\n", {}, {},
                        QStringLiteral("Comment line too long"), 2 },
        OrlexTitleCase{ "TitleLongerThanTheBufferFails", OrlexRepeated('t', 700) + "\nc\n", {}, {},
                        QStringLiteral("Title line too long"), 1 },
        OrlexTitleCase{ "NoCommentLine", "t\n", {}, {}, QStringLiteral("Unexpected EOF"), 1 }),
    [](const ::testing::TestParamInfo<OrlexTitleCase>& info) { return std::string(info.param.name); });
