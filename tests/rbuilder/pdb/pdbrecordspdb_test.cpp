/*
 * Feeds fixed-column helix, sheet, turn and title lines to the PDB record code and checks which
 * lines are accepted, which values their columns give, and what text is written back. The record
 * tests call ReadPDBLine() and PDBLine() directly; the last two go through CPDBData, which stores
 * the lines it is given and builds the output. Meaning depends on column position, so moving one
 * blank in a test string changes the case.
 */
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/pdb/pdbrecords.h"

#include <gtest/gtest.h>

namespace {

// A HELIX record with its fields in their columns; class and serial vary.
QString HelixLine(int serial, int helixClass)
{
    // The parts add up to 76 characters. Counted from 0, the class sits in 38-39, the comment in
    // 40-69, a blank at 70 and the length in 71-75; the tests that cut this line depend on these
    // offsets.
    return QStringLiteral("HELIX  %1   1 ALA A   10  LEU A   20 %2%3 %4")
        .arg(serial, 3)
        .arg(helixClass, 2)
        .arg(QStringLiteral("comment").leftJustified(30))
        .arg(11, 5);
}

struct HelixCase
{
    int serial;
    int helixClass;
    bool valid;
};

class HelixLineTest : public ::testing::TestWithParam<HelixCase>
{
};

TEST_P(HelixLineTest, ValidOnlyWithSerialAndKnownClass)
{
    CPDBHelix helix;
    EXPECT_EQ(helix.ReadPDBLine(HelixLine(GetParam().serial, GetParam().helixClass)), GetParam().valid);
    EXPECT_EQ(helix.valid, GetParam().valid);
}

// Both ends of the class range are tested: 1 and 10 pass, 0 and 11 fail. The last case has a good
// class and fails on serial 0 alone.
INSTANTIATE_TEST_SUITE_P(Cases, HelixLineTest,
                         ::testing::Values(HelixCase{ 1, 1, true }, HelixCase{ 1, 10, true }, HelixCase{ 1, 11, false },
                                           HelixCase{ 1, 0, false }, HelixCase{ 0, 1, false }));

TEST(PDBRecordsTest, HelixFieldsAndRoundTripUpToTheLengthColumn)
{
    const QString line = HelixLine(1, 1);
    CPDBHelix helix;
    ASSERT_TRUE(helix.ReadPDBLine(line));
    EXPECT_EQ(helix.helixID, QLatin1String("  1"));
    EXPECT_EQ(helix.initResName, QLatin1String("ALA"));
    EXPECT_EQ(helix.initChainID, 'A');
    EXPECT_EQ(helix.initSeqNum, 10);
    // A blank insertion code reads as 0 and has to come back as a blank for the round trip below.
    EXPECT_EQ(helix.initICode, 0);
    EXPECT_EQ(helix.endSeqNum, 20);
    EXPECT_EQ(helix.comment.size(), 30);
    EXPECT_EQ(helix.length, 11);
    EXPECT_EQ(helix.PDBLine(), line.left(76));
    // The engine form of the same helix.
    EXPECT_EQ(helix.EngineLine(nullptr), QLatin1String("Helix 1 RHAlpha 10_A 20_A"));
}

TEST(PDBRecordsTest, HelixWithoutLengthColumnIsNotValid)
{
    CPDBHelix helix;
    // Cutting at 70 keeps the whole comment and drops just the blank and the five length columns.
    EXPECT_FALSE(helix.ReadPDBLine(HelixLine(1, 1).left(70)));
}

TEST(PDBRecordsTest, SheetStrandsFirstAndLaterWithAndWithoutRegistration)
{
    const QString first = QStringLiteral("SHEET    1   A 2 ILE A   5  VAL A   9  0");
    const QString antiShort = QStringLiteral("SHEET    2   A 2 LYS A  20  GLU A  24 -1");
    const QString withRegistration =
        QStringLiteral("SHEET    2   A 2 LYS A  20  GLU A  24 -1  N  LYS A  20   O  VAL A   9 ");
    CPDBSheetStrand strand;
    EXPECT_TRUE(strand.ReadPDBLine(first));
    EXPECT_EQ(strand.sense, 0);
    EXPECT_EQ(strand.PDBLine(), first);
    // Offsets 38-39 hold the sense. Strand 1 is accepted with 0 and refused with 1; strand 2 below
    // is refused with 0. replace() edits in place, so it works on a copy.
    EXPECT_FALSE(strand.ReadPDBLine(QString(first).replace(38, 2, QStringLiteral(" 1"))));

    EXPECT_TRUE(strand.ReadPDBLine(antiShort));
    EXPECT_FALSE(strand.hasRegistration);
    EXPECT_EQ(strand.PDBLine(), antiShort);
    EXPECT_FALSE(strand.ReadPDBLine(QString(antiShort).replace(38, 2, QStringLiteral(" 0"))));

    ASSERT_TRUE(strand.ReadPDBLine(withRegistration));
    EXPECT_TRUE(strand.hasRegistration);
    EXPECT_EQ(strand.curAtom, QLatin1String(" N  "));
    EXPECT_EQ(strand.prevResSeq, 9);
    EXPECT_EQ(strand.PDBLine(), withRegistration);
}

TEST(PDBRecordsTest, TurnNeedsItsCommentColumnsAndRoundTrips)
{
    // 36 columns precede the 30 of the comment, 66 in all, so left(65) loses a single comment
    // character and the record is refused.
    const QString line = QStringLiteral("TURN     1 T1  GLY A  30  ASN A  33 ") + QString(30, QLatin1Char('x'));
    CPDBTurn turn;
    ASSERT_TRUE(turn.ReadPDBLine(line));
    EXPECT_EQ(turn.initChainID, 'A');
    EXPECT_EQ(turn.endSeqNum, 33);
    EXPECT_EQ(turn.PDBLine(), line);
    EXPECT_FALSE(turn.ReadPDBLine(line.left(65)));
}

TEST(PDBRecordsTest, OnlyValidRecordsAreWrittenButAllAreKept)
{
    CPDBData data;
    data.AddHelixFromPDB(HelixLine(1, 1));
    data.AddHelixFromPDB(HelixLine(1, 11));
    data.AddTurnFromPDB(QStringLiteral("TURN     1"));
    EXPECT_EQ(data.m_Helices.size(), 2);
    EXPECT_EQ(data.m_Turns.size(), 1);
    EXPECT_EQ(data.SecondaryStructurePDBLines(nullptr), QStringList{ HelixLine(1, 1).left(76) });
}

TEST(PDBRecordsTest, TitleLinesWithAndWithoutRecords)
{
    CPDBData data;
    // A record loses its line ending and its first 10 columns, so "TITLE    2 X" leaves " X" with
    // its blank. Text that is not a full record, even a bare "TITLE", is kept whole.
    data.AddTitleLine(QStringLiteral("TITLE     Lysozyme\r\n"));
    data.AddTitleLine(QStringLiteral("TITLE    2 X"));
    data.AddTitleLine(QStringLiteral("plain text"));
    data.AddTitleLine(QStringLiteral("TITLE"));
    EXPECT_EQ(data.TitleLines(), (QStringList{ QStringLiteral("Lysozyme"), QStringLiteral(" X"),
                                               QStringLiteral("plain text"), QStringLiteral("TITLE") }));
    EXPECT_EQ(data.TitleText(false), QStringLiteral("Lysozyme\n X\nplain text\nTITLE"));
    EXPECT_EQ(data.TitleText(true), QStringLiteral("TITLE      Lysozyme\nTITLE    2  X\nTITLE    3 plain text\n"
                                                   "TITLE    4 TITLE"));
}

} // namespace
