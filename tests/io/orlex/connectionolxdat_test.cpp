// The second engine's input-data reader: one structure, the chain blocks of
// CHN and CHAIN with their checks and the old CHAIN order, and the
// additional input every record shares.
#include "io/orlex/connectionolxdat.h"

#include "orlexfilereading.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

#include <gtest/gtest.h>

namespace {

using OlxDatRead = OrlexFileRead<CConnectionOlxDat>;

// A block of n Cartesian atoms, told apart by the x of the first, and its
// end line.
QByteArray OlxDatBlock(int n, double x, const char* end = "  0  0.0  0  0.0  0  0.0  0\n")
{
    // Only the first atom uses x; the others stand at 1.5 times their index, so OlxDatBlock(3,
    // 0.1) has the values 0.100, 1.500 and 3.000. Passing another end, such as a blank line or a
    // $$ line, lets a test choose how the block is closed.
    QByteArray block;
    for (int i = 0; i < n; ++i)
        block += QByteArray("  C ") + QByteArray::number(i == 0 ? x : 1.5 * i, 'f', 3) + "  1  0.0  1  0.0  1\n";
    return block + end;
}

} // namespace

// ---- How many structures

struct OlxDatCountCase
{
    const char* name;
    QByteArray file;
    // Compared only when failure is empty; the failing cases put 0 here.
    int records;         // when it reads
    QString failure;     // else
    QString source;
};

class OlxDatCountTest : public ::testing::TestWithParam<OlxDatCountCase>
{
};

TEST_P(OlxDatCountTest, FollowsTheKeywordsAndTheBlocks)
{
    const OlxDatCountCase& c = GetParam();
    OlxDatRead read(c.file, QStringLiteral("job.dat"));
    QString source;
    // Compared for good files too, where the empty expectation proves that nothing was reported.
    // The source is looked at only for failing files.
    EXPECT_EQ(read.Failure(&source), c.failure);
    if (c.failure.isEmpty()) {
        EXPECT_EQ(read.records, c.records);
    } else {
        EXPECT_EQ(source, c.source);
    }
}

const QByteArray OlxDatChnHead = " AM1 CHN\n Chain\n\n";
const QByteArray OlxDatChainHead = " AM1 CHAIN\n Chain\n\n";

// CHN takes blocks until a blank line, a $$ line or a second end line in a row, so "  0" directly
// after a finished block adds no third structure. It needs at least two blocks of equal size: 5, 5
// and 4 atoms fail, as does a block cut off by the end of the file. CHAIN wants three blocks, and
// a missing third one is reported from ReadFile() instead of from the count.
INSTANTIATE_TEST_SUITE_P(
    Files, OlxDatCountTest,
    ::testing::Values(
        OlxDatCountCase{ "PlainFileIsOneStructure", " AM1\n T\n\n" + OlxDatBlock(3, 0.0), 1, {}, {} },
        OlxDatCountCase{ "ChnBlocksEndedByABlankLine",
                         OlxDatChnHead + OlxDatBlock(5, 0.0) + OlxDatBlock(5, 1.0, "\n") + " tail\n", 2, {}, {} },
        OlxDatCountCase{ "ChnBlocksEndedByASection",
                         OlxDatChnHead + OlxDatBlock(2, 0.0) + OlxDatBlock(2, 1.0) + OlxDatBlock(2, 2.0, "$$ end\n"),
                         3, {}, {} },
        OlxDatCountCase{ "ChnBlocksEndedByTwoEndLines",
                         OlxDatChnHead + OlxDatBlock(2, 0.0) + OlxDatBlock(2, 1.0) + "  0\n", 2, {}, {} },
        OlxDatCountCase{ "ChnBlocksOfUnequalSize",
                         OlxDatChnHead + OlxDatBlock(5, 0.0) + OlxDatBlock(5, 1.0) + OlxDatBlock(4, 2.0, "\n"), 0,
                         QStringLiteral("Error reading chain geometry input"),
                         QStringLiteral("CConnectionOlxDat::ReadNumberGeometries()") },
        OlxDatCountCase{ "ChnOfOneBlock", OlxDatChnHead + OlxDatBlock(3, 0.0, "\n"), 0,
                         QStringLiteral("Error reading chain geometry input"),
                         QStringLiteral("CConnectionOlxDat::ReadNumberGeometries()") },
        OlxDatCountCase{ "ChnEndingInsideABlock",
                         OlxDatChnHead + OlxDatBlock(2, 0.0) + OlxDatBlock(2, 1.0) + "  C 0 1 0 1 0 1\n", 0,
                         QStringLiteral("Error reading chain geometry input"),
                         QStringLiteral("CConnectionOlxDat::ReadNumberGeometries()") },
        OlxDatCountCase{ "ChainOfThree",
                         OlxDatChainHead + OlxDatBlock(3, 0.0) + OlxDatBlock(3, 1.0) + OlxDatBlock(3, 2.0), 3, {}, {} },
        OlxDatCountCase{ "ChainEndingAfterTheSecondBlock",
                         OlxDatChainHead + OlxDatBlock(3, 0.0) + OlxDatBlock(3, 1.0), 0,
                         QStringLiteral("Error reading a chain input structure"),
                         QStringLiteral("CConnectionOlxDat::ReadFile()") }),
    [](const ::testing::TestParamInfo<OlxDatCountCase>& info) { return info.param.name; });

// ---- What the records hold

TEST(ConnectionOlxDatTest, APlainFileKeepsTheTextAfterItsBlockAsAdditionalInput)
{
    // Blanks around the title go, sing is written out as singlet, and the two blank lines before
    // the section are skipped. In the additional input only trailing blanks are cut: the two
    // before 1.0 stay, the case is kept and a blank line closes it, unlike the sections of the
    // archive reader.
    OlxDatRead read(" am1 sing\n  A title  \n a comment\n" + OlxDatBlock(2, 0.25) + "\n\n$$ rxnpath   \n  1.0 1.1\n",
                    QStringLiteral("job.dat"));
    ASSERT_EQ(read.records, 1);
    const COrlexResultData* record = read.Record(1);
    EXPECT_EQ(record->route.trimmed(), QStringLiteral("am1 singlet"));
    EXPECT_EQ(record->title, QStringLiteral("A title"));
    EXPECT_EQ(record->comment, QStringLiteral("a comment"));
    EXPECT_EQ(record->additionalInput, QStringLiteral("$$ rxnpath\n  1.0 1.1\n\n"));
    ASSERT_EQ(record->atomList->Count(), 2);
    EXPECT_DOUBLE_EQ(record->atomList->AtomAt(0)->Position()[0], 0.25);
    // The input-data reader leaves the job type to the archive and listing.
    EXPECT_EQ(record->orlexJobType, 0);
    EXPECT_TRUE(read.Failure().isEmpty());
}

TEST(ConnectionOlxDatTest, AChnFileGivesEveryBlockTheSameTextsAndAdditionalInput)
{
    QFile fixture(QStringLiteral(VELORIX_TEST_DATA_DIR "/io/orlex/chain.dat"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    OlxDatRead read(fixture.readAll(), QStringLiteral("chain.dat"));
    ASSERT_EQ(read.records, 3);
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        const COrlexResultData* record = read.Record(s);
        EXPECT_EQ(record->structureNumber, s);
        EXPECT_EQ(record->title, QStringLiteral("Ethane along a chain"));
        EXPECT_EQ(record->additionalInput, QStringLiteral("$$ rxnpath\n   1.0  1.1  1.2\n$$ end of extra data\n\n"));
        ASSERT_EQ(record->atomList->Count(), 3);
        // The second atom moves by 0.01 from block to block, to 1.54, 1.55 and 1.56, which tells
        // the records apart while their texts are the same.
        EXPECT_DOUBLE_EQ(record->atomList->AtomAt(1)->Position()[0], 1.53 + 0.01 * s);
    }
    // A chain input shows its first structure, where an archive shows its last.
    EXPECT_EQ(read.current, read.Record(1));
}

TEST(ConnectionOlxDatTest, AChainInputInTheOldOrderIsConvertedAfterSayingSo)
{
    // Must exist before the read, since the conversion notice is raised while the file is read and
    // is recorded here.
    testsupport::ScopedModalAnswers answers;
    OlxDatRead read(OlxDatChainHead + OlxDatBlock(3, 0.1) + OlxDatBlock(3, 0.2) + OlxDatBlock(3, 0.3),
                    QStringLiteral("job.dat"));
    ASSERT_EQ(read.records, 3);
    // The first two blocks change places and keep their numbers in order.
    const double firstX[] = { 0.2, 0.1, 0.3 };
    // The blocks were written with 0.1, 0.2 and 0.3. The numbers are given after the exchange, so
    // record 1 is the block that stood second in the file.
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(read.Record(s)->structureNumber, s);
        EXPECT_DOUBLE_EQ(read.Record(s)->atomList->AtomAt(0)->Position()[0], firstX[s - 1]);
    }
    EXPECT_EQ(read.current, read.Record(1));
    ASSERT_FALSE(answers.Asked().empty());
    // The notice is looked for at the end of the list, so messages raised earlier do not matter.
    EXPECT_EQ(answers.Asked().back().caption, QStringLiteral("Chain"));
    EXPECT_EQ(answers.Asked().back().text, QStringLiteral("Old chain molecule ordering will be converted to new"));
}

// ---- End lines

struct OlxDatEndLineCase
{
    const char* line;
    bool ends;
};

class OlxDatEndLineTest : public ::testing::TestWithParam<OlxDatEndLineCase>
{
};

// The scans ask the byte form of the test; it must answer as the text form.
TEST_P(OlxDatEndLineTest, TheBytesAnswerAsTheText)
{
    // The file only serves to give a working reader; the lines under test go straight to its two
    // methods.
    OlxDatRead read(" AM1\n T\n\n" + OlxDatBlock(1, 0.0), QStringLiteral("job.dat"));
    const OlxDatEndLineCase& c = GetParam();
    EXPECT_EQ(read.reader->IsEndOfGeometry(QString::fromLatin1(c.line)), c.ends);
    EXPECT_EQ(read.reader->IsEndOfGeometryLine(c.line), c.ends);
}

// A line ends the block when it is blank, when its first word is a single-valued zero such as 0,
// -0 or +00, when it starts with $$, or when it holds "Internal Coordinates". The words 0.0, 01
// and 10 do not count, nor does a sign without digits or a single $.
INSTANTIATE_TEST_SUITE_P(Lines, OlxDatEndLineTest,
                         ::testing::Values(OlxDatEndLineCase{ "  0  0.000000  0  0.000000  0\n", true },
                                           OlxDatEndLineCase{ "0", true }, OlxDatEndLineCase{ "\t+00 x\n", true },
                                           OlxDatEndLineCase{ "-0\n", true }, OlxDatEndLineCase{ "", true },
                                           OlxDatEndLineCase{ "  \t \n", true },
                                           OlxDatEndLineCase{ "   $$ rxnpath\n", true },
                                           OlxDatEndLineCase{ " C 1 2 Internal Coordinates\n", true },
                                           OlxDatEndLineCase{ "0.0 0 0\n", false }, OlxDatEndLineCase{ "+\n", false },
                                           OlxDatEndLineCase{ "01\n", false }, OlxDatEndLineCase{ "10\n", false },
                                           OlxDatEndLineCase{ " $ 0\n", false },
                                           OlxDatEndLineCase{ "  C  0.0  1  0.0  1  0.0  1\n", false }));
