/*
 * Checks the plain records for chains, helices, sheet strands and turns, and the functions that
 * turn helix classes and strand senses into names and back. For each record type a filled example
 * is changed one field at a time, and the changed copy must differ from the original under both
 * comparison operators. The test of Clear builds on this: because equality covers each listed
 * field, comparing a cleared record with a new one checks them together. The name functions are
 * tested in both directions, with values outside their range and names they must not accept.
 */
#include "rbuilder/pdb/pdbrecords.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs each change on a copy of a record and checks that the copy then
// differs from the original: a field left out of the comparison shows up as
// a change that still compares equal.
template <typename Record>
void ExpectEveryFieldCompared(const Record& original,
                              const std::vector<std::pair<const char*, std::function<void(Record&)>>>& changes)
{
    // Each change starts from a fresh copy, so differences cannot add up and hide a field that is
    // not compared. If a copy does not equal its original, the inequality checks would prove
    // nothing, so the assertion ends the run for this record type. Both operators are checked
    // because one could be wrong without the other.
    for (const auto& change : changes) {
        Record copy = original;
        ASSERT_TRUE(copy == original);
        change.second(copy);
        EXPECT_FALSE(copy == original) << "field " << change.first << " is not compared";
        EXPECT_TRUE(copy != original) << "field " << change.first;
    }
}

TEST(PdbRecords, ChainComparesEveryField)
{
    CPDBChain chain;
    chain.chainID = 'A';
    chain.firstResName = QStringLiteral("MET");
    chain.firstSeqNum = 1;
    chain.lastResName = QStringLiteral("LYS");
    chain.lastSeqNum = 120;
    chain.residueCount = 120;
    // Each entry changes one field, and its name serves only the failure message. Nothing lists
    // the fields automatically, so a new field of the record needs an entry here. "MET " and "lys"
    // are close to the original values on purpose: names are compared exactly, with blanks and
    // case.
    ExpectEveryFieldCompared<CPDBChain>(chain, {
        {"chainID", [](CPDBChain& r) { r.chainID = 'B'; }},
        {"firstResName", [](CPDBChain& r) { r.firstResName = QStringLiteral("MET "); }},
        {"firstSeqNum", [](CPDBChain& r) { r.firstSeqNum = 2; }},
        {"firstICode", [](CPDBChain& r) { r.firstICode = 'A'; }},
        {"lastResName", [](CPDBChain& r) { r.lastResName = QStringLiteral("lys"); }},
        {"lastSeqNum", [](CPDBChain& r) { r.lastSeqNum = 121; }},
        {"lastICode", [](CPDBChain& r) { r.lastICode = 'B'; }},
        {"comment", [](CPDBChain& r) { r.comment = QStringLiteral("x"); }},
        {"residueCount", [](CPDBChain& r) { r.residueCount = 119; }},
    });
}

TEST(PdbRecords, HelixComparesEveryField)
{
    CPDBHelix helix;
    helix.valid = true;
    helix.serNum = 1;
    helix.helixID = QStringLiteral("  1");
    helix.initResName = QStringLiteral("ALA");
    helix.initChainID = 'A';
    helix.initSeqNum = 10;
    helix.endResName = QStringLiteral("GLY");
    helix.endChainID = 'A';
    helix.endSeqNum = 20;
    helix.helixClass = 1;
    // Thirty blanks against twenty-nine in the change below: a comment's length counts even if it
    // holds nothing but blanks.
    helix.comment = QString(30, QLatin1Char(' '));
    helix.length = 11;
    // The insertion codes are not set above, so their changes start from the default. Setting
    // initChainID to 0 compares a chain with no chain, and the ID "1" differs from "  1" by its
    // padding alone.
    ExpectEveryFieldCompared<CPDBHelix>(helix, {
        {"valid", [](CPDBHelix& r) { r.valid = false; }},
        {"serNum", [](CPDBHelix& r) { r.serNum = 2; }},
        {"helixID", [](CPDBHelix& r) { r.helixID = QStringLiteral("1"); }},
        {"initResName", [](CPDBHelix& r) { r.initResName = QStringLiteral("ALA "); }},
        {"initChainID", [](CPDBHelix& r) { r.initChainID = 0; }},
        {"initSeqNum", [](CPDBHelix& r) { r.initSeqNum = 11; }},
        {"initICode", [](CPDBHelix& r) { r.initICode = 'A'; }},
        {"endResName", [](CPDBHelix& r) { r.endResName = QStringLiteral("gly"); }},
        {"endChainID", [](CPDBHelix& r) { r.endChainID = 'B'; }},
        {"endSeqNum", [](CPDBHelix& r) { r.endSeqNum = 21; }},
        {"endICode", [](CPDBHelix& r) { r.endICode = 'Z'; }},
        {"helixClass", [](CPDBHelix& r) { r.helixClass = 5; }},
        {"comment", [](CPDBHelix& r) { r.comment = QString(29, QLatin1Char(' ')); }},
        {"length", [](CPDBHelix& r) { r.length = 10; }},
    });
}

// Besides its range, a strand carries two registration residues, cur and prev, and each of their
// fields must count in the comparison by itself. The changes to them are made with hasRegistration
// true.
TEST(PdbRecords, SheetStrandComparesEveryField)
{
    CPDBSheetStrand strand;
    strand.valid = true;
    strand.strand = 2;
    strand.sheetID = QStringLiteral("  A");
    strand.numStrands = 3;
    strand.hasRegistration = true;
    strand.initResName = QStringLiteral("VAL");
    strand.initChainID = 'A';
    strand.initSeqNum = 30;
    strand.endResName = QStringLiteral("ILE");
    strand.endChainID = 'A';
    strand.endSeqNum = 36;
    strand.sense = -1;
    strand.curAtom = QStringLiteral(" N  ");
    strand.curResName = QStringLiteral("THR");
    strand.curChainID = 'A';
    strand.curResSeq = 32;
    strand.prevAtom = QStringLiteral(" O  ");
    strand.prevResName = QStringLiteral("SER");
    strand.prevChainID = 'A';
    strand.prevResSeq = 14;
    // Matches the range, 30 to 36 inclusive; the record stores the length as a field of its own,
    // so it is changed and compared separately.
    strand.length = 7;
    ExpectEveryFieldCompared<CPDBSheetStrand>(strand, {
        {"valid", [](CPDBSheetStrand& r) { r.valid = false; }},
        {"strand", [](CPDBSheetStrand& r) { r.strand = 3; }},
        {"sheetID", [](CPDBSheetStrand& r) { r.sheetID = QStringLiteral("  B"); }},
        {"numStrands", [](CPDBSheetStrand& r) { r.numStrands = 4; }},
        {"hasRegistration", [](CPDBSheetStrand& r) { r.hasRegistration = false; }},
        {"initResName", [](CPDBSheetStrand& r) { r.initResName = QStringLiteral("LEU"); }},
        {"initChainID", [](CPDBSheetStrand& r) { r.initChainID = 'B'; }},
        {"initSeqNum", [](CPDBSheetStrand& r) { r.initSeqNum = 31; }},
        {"initICode", [](CPDBSheetStrand& r) { r.initICode = 'A'; }},
        {"endResName", [](CPDBSheetStrand& r) { r.endResName = QStringLiteral("LEU"); }},
        {"endChainID", [](CPDBSheetStrand& r) { r.endChainID = 'B'; }},
        {"endSeqNum", [](CPDBSheetStrand& r) { r.endSeqNum = 37; }},
        {"endICode", [](CPDBSheetStrand& r) { r.endICode = 'A'; }},
        {"sense", [](CPDBSheetStrand& r) { r.sense = 1; }},
        {"curAtom", [](CPDBSheetStrand& r) { r.curAtom = QStringLiteral(" CA "); }},
        {"curResName", [](CPDBSheetStrand& r) { r.curResName = QStringLiteral("SER"); }},
        {"curChainID", [](CPDBSheetStrand& r) { r.curChainID = 'B'; }},
        {"curResSeq", [](CPDBSheetStrand& r) { r.curResSeq = 33; }},
        {"curICode", [](CPDBSheetStrand& r) { r.curICode = 'A'; }},
        {"prevAtom", [](CPDBSheetStrand& r) { r.prevAtom = QStringLiteral(" N  "); }},
        {"prevResName", [](CPDBSheetStrand& r) { r.prevResName = QStringLiteral("THR"); }},
        {"prevChainID", [](CPDBSheetStrand& r) { r.prevChainID = 'B'; }},
        {"prevResSeq", [](CPDBSheetStrand& r) { r.prevResSeq = 15; }},
        {"prevICode", [](CPDBSheetStrand& r) { r.prevICode = 'A'; }},
        {"length", [](CPDBSheetStrand& r) { r.length = 6; }},
    });
}

// The turn has the same range fields as a helix, with seq and turnID in place of serNum and
// helixID, and no class.
TEST(PdbRecords, TurnComparesEveryField)
{
    CPDBTurn turn;
    turn.valid = true;
    turn.seq = 1;
    turn.turnID = QStringLiteral("T1 ");
    turn.initResName = QStringLiteral("PRO");
    turn.initChainID = 'A';
    turn.initSeqNum = 40;
    turn.endResName = QStringLiteral("GLY");
    turn.endChainID = 'A';
    turn.endSeqNum = 43;
    turn.comment = QString(30, QLatin1Char(' '));
    turn.length = 4;
    ExpectEveryFieldCompared<CPDBTurn>(turn, {
        {"valid", [](CPDBTurn& r) { r.valid = false; }},
        {"seq", [](CPDBTurn& r) { r.seq = 2; }},
        {"turnID", [](CPDBTurn& r) { r.turnID = QStringLiteral("T2 "); }},
        {"initResName", [](CPDBTurn& r) { r.initResName = QStringLiteral("ALA"); }},
        {"initChainID", [](CPDBTurn& r) { r.initChainID = 'B'; }},
        {"initSeqNum", [](CPDBTurn& r) { r.initSeqNum = 41; }},
        {"initICode", [](CPDBTurn& r) { r.initICode = 'A'; }},
        {"endResName", [](CPDBTurn& r) { r.endResName = QStringLiteral("ALA"); }},
        {"endChainID", [](CPDBTurn& r) { r.endChainID = 'B'; }},
        {"endSeqNum", [](CPDBTurn& r) { r.endSeqNum = 44; }},
        {"endICode", [](CPDBTurn& r) { r.endICode = 'A'; }},
        {"comment", [](CPDBTurn& r) { r.comment = QStringLiteral("type I"); }},
        {"length", [](CPDBTurn& r) { r.length = 3; }},
    });
}

TEST(PdbRecords, ClearGivesTheClearedRecord)
{
    CPDBSheetStrand strand;
    // 0 cannot stand for unset, because it is the sense of a first strand; -2 lies outside the
    // three valid senses.
    EXPECT_EQ(strand.sense, -2) << "a new strand's sense is unset, not 'first strand'";
    EXPECT_FALSE(strand.valid);
    EXPECT_FALSE(strand.hasRegistration);
    // No chain is the value 0 here, not a blank character.
    EXPECT_EQ(strand.initChainID, 0);
    EXPECT_TRUE(strand.sheetID.isEmpty());

    strand.valid = true;
    strand.sense = 0;
    strand.sheetID = QStringLiteral("  A");
    strand.prevResSeq = 9;
    // Clear must bring sense back to -2, not to 0, and empty the registration fields as well. A
    // field puts Clear to the test only if it was given another value first, so set new fields
    // before this call.
    strand.Clear();
    EXPECT_TRUE(strand == CPDBSheetStrand());

    CPDBHelix helix;
    helix.valid = true;
    helix.helixClass = 3;
    helix.comment = QStringLiteral("abc");
    helix.Clear();
    EXPECT_TRUE(helix == CPDBHelix());

    CPDBTurn turn;
    turn.seq = 4;
    turn.Clear();
    EXPECT_TRUE(turn == CPDBTurn());

    CPDBChain chain;
    chain.residueCount = 3;
    chain.Clear();
    EXPECT_TRUE(chain == CPDBChain());
}

// Class codes run from 1 to 10 while the array counts from 0, hence code - 1: code 5 is names[4],
// RH310.
TEST(PdbRecords, HelixClassNamesAndCodes)
{
    const char* const names[] = {"RHAlpha", "RHOmega", "RHPi", "RHGamma", "RH310",
                                 "LHAlpha", "LHOmega", "LHGamma", "Ribbon27", "Polyproline"};
    for (int code = 1; code <= 10; ++code) {
        const QString name = QString::fromLatin1(names[code - 1]);
        EXPECT_EQ(HelixClassName(code), name);
        EXPECT_EQ(HelixClassFromName(name), code);
        EXPECT_EQ(HelixClassFromName(name.toUpper()), code) << "names match without regard to case";
        EXPECT_EQ(HelixClassFromName(name.toLower()), code);
    }
    // 0 and 11 are the nearest codes outside the range; they give an empty name rather than that
    // of a neighbour.
    for (int code : {0, 11, -1})
        EXPECT_TRUE(HelixClassName(code).isEmpty()) << code;
    // The whole name must match, apart from case: a part of it, a trailing blank or an added
    // hyphen gives 0, which is no class code and so cannot be mistaken for one.
    for (const char* unknown : {"", "alpha", "RHAlpha ", "RH3-10"})
        EXPECT_EQ(HelixClassFromName(QString::fromLatin1(unknown)), 0) << unknown;
}

// The sense takes the values 0, 1 and -1, so the result for an unknown name has to be a different
// value, -2, where the helix classes can use 0.
TEST(PdbRecords, SheetSenseNamesAndCodes)
{
    const struct
    {
        int sense;
        const char* name;
    } senses[] = {{0, "First"}, {1, "Parallel"}, {-1, "AntiParallel"}};
    for (const auto& s : senses) {
        EXPECT_EQ(SheetSenseName(s.sense), QString::fromLatin1(s.name));
        EXPECT_EQ(SheetSenseFromName(QString::fromLatin1(s.name)), s.sense);
        EXPECT_EQ(SheetSenseFromName(QString::fromLatin1(s.name).toUpper()), s.sense);
    }
    // -2 has no name and the empty name gives -2, so an unset sense stays unset when it is turned
    // into text and back.
    EXPECT_TRUE(SheetSenseName(-2).isEmpty());
    EXPECT_TRUE(SheetSenseName(2).isEmpty());
    // The text "0" is not read as a number: it gives -2, not the sense of a first strand.
    for (const char* unknown : {"", "anti", "anti-parallel", "0"})
        EXPECT_EQ(SheetSenseFromName(QString::fromLatin1(unknown)), -2) << unknown;
}

} // namespace
