// The second engine's name tables: job type from keywords, lookups by text
// and by code.
#include "io/orlex/orlexnames.h"

#include <gtest/gtest.h>

#include <string>

struct OrlexJobTypeCase
{
    const char* keywords;
    int jobType;
};

class OrlexJobTypeTest : public ::testing::TestWithParam<OrlexJobTypeCase>
{
};

// The keywords are printed on failure because the enumerators compare as bare integers.
TEST_P(OrlexJobTypeTest, FromKeywords)
{
    EXPECT_EQ(OrlexJobTypeFromKeywords(QString::fromLatin1(GetParam().keywords)), GetParam().jobType)
        << GetParam().keywords;
}

// The rows fix which keyword wins when several are present: 1SCF beats IRC, an anneal word beats
// PATH, and PATH beats CHAIN. TS or NEWTON with a force word gives the combined job, a force word
// alone gives frequencies, and a line with none of the job words falls back to optimisation. Lower
// case is accepted.
INSTANTIATE_TEST_SUITE_P(
    Keywords, OrlexJobTypeTest,
    ::testing::Values(OrlexJobTypeCase{ "PM3 TS FORCE", OrlexJobOptFreq }, OrlexJobTypeCase{ "PM3 FORCE", OrlexJobFreq },
                      OrlexJobTypeCase{ "PM3", OrlexJobOpt }, OrlexJobTypeCase{ "am1 1scf irc", OrlexJobEnergy },
                      OrlexJobTypeCase{ "AM1 IRC=1", OrlexJobIRC }, OrlexJobTypeCase{ "TSANNEAL", OrlexJobAnneal },
                      OrlexJobTypeCase{ "AM1 GANNEAL PATH", OrlexJobAnneal },
                      OrlexJobTypeCase{ "AM1 PATH CHAIN", OrlexJobPath }, OrlexJobTypeCase{ "CHAIN", OrlexJobChain },
                      OrlexJobTypeCase{ "AM1 FULLCHN(8)", OrlexJobCHN },
                      OrlexJobTypeCase{ "am1 newton lforce", OrlexJobOptFreq },
                      OrlexJobTypeCase{ "AM1 LTRD", OrlexJobOpt },
                      // The optimiser and force words count only at a word start.
                      OrlexJobTypeCase{ "AM1 GEOTS XFORCE", OrlexJobOpt }));

TEST(OrlexNameTest, MethodLookupPrefersTheEarlierAndLongerNames)
{
    struct Case
    {
        const char* text;
        int method;
    };
    // Where one name begins another, the longer must win: SAM1D gives 1 and not the 2 of SAM1, and
    // MNDOC gives 7 and not the 9 of MNDO. Code 8 is reached with or without the slash. A name
    // inside a longer word does not count, so XAM1 gives 0, as does empty text.
    for (const Case& c : { Case{ "AM1 MNDO/D", 3 }, Case{ "SAM1D", 1 }, Case{ "sam1 charge=1", 2 },
                           Case{ "MNDO/d", 8 }, Case{ "mndod", 8 }, Case{ "MNDOC", 7 }, Case{ "MNDO", 9 },
                           Case{ "MINDO/3 1SCF", 10 }, Case{ "XAM1", 0 }, Case{ "'X MNDO/D'", 9 },
                           Case{ "", 0 } }) {
        EXPECT_EQ(OrlexMethodIndex(c.text), c.method) << c.text;
    }
    EXPECT_EQ(OrlexMethodIndex(nullptr), 0);
}

TEST(OrlexNameTest, SolvationWaveFunctionAndJobTypeLookups)
{
    struct Case
    {
        // A function pointer lets the three lookups share one table of cases.
        int (*lookup)(const char*);
        const char* text;
        int index;
    };
    // SM5.2R and SM5CR must not be taken for their shorter forms SM5.2 and SM5C, and NONE wins
    // over a COSMO that follows it. The solvation and wave function lookups ignore case, but the
    // job type lookup does not: "RXN GRID" gives 11 while "rxn grid" gives 0.
    for (const Case& c : {
             Case{ OrlexSolvationIndex, "pm3 sm5.2r", 2 }, Case{ OrlexSolvationIndex, "PM3 SM5.2", 3 },
             Case{ OrlexSolvationIndex, "SM5CR", 4 }, Case{ OrlexSolvationIndex, "SM5C", 5 },
             Case{ OrlexSolvationIndex, "COSMO", 1 }, Case{ OrlexSolvationIndex, "NONE COSMO", 0 },
             Case{ OrlexSolvationIndex, "AM1", 0 }, Case{ OrlexWaveFunctionIndex, "AM1 UHF", 2 },
             Case{ OrlexWaveFunctionIndex, "am1 sdc.i.=4", 5 }, Case{ OrlexWaveFunctionIndex, "AM1 C.I.", 3 },
             Case{ OrlexWaveFunctionIndex, "AM1 XRHF", 0 }, Case{ OrlexJobTypeIndex, "OPT+FREQ", 2 },
             Case{ OrlexJobTypeIndex, "RXN GRID", 11 }, Case{ OrlexJobTypeIndex, "rxn grid", 0 } }) {
        EXPECT_EQ(c.lookup(c.text), c.index) << c.text;
        // Null must give 0 from each of the three lookups, the same answer as text without a known
        // name.
        EXPECT_EQ(c.lookup(nullptr), 0);
    }
}

TEST(OrlexNameTest, NamesOfCodes)
{
    EXPECT_EQ(OrlexMethodName(8), QStringLiteral("MNDO/d"));
    EXPECT_EQ(OrlexMethodName(10), QStringLiteral("MINDO/3"));
    EXPECT_EQ(OrlexSolvationName(0), QStringLiteral("NONE"));
    EXPECT_EQ(OrlexSolvationName(5), QStringLiteral("SM5C"));
    EXPECT_EQ(OrlexJobTypeName(4), QStringLiteral("OPT+FREQ"));
    EXPECT_EQ(OrlexJobTypeName(11), QStringLiteral("RXN GRID"));
    EXPECT_EQ(OrlexWaveFunctionName(6), QStringLiteral("SDTC.I."));
    // Codes just outside a table give an empty name instead of reading past its end; 10 is the
    // last method code, and the checks below step one past the last code of the other tables.
    for (int index : { -1, 11 })
        EXPECT_TRUE(OrlexMethodName(index).isEmpty()) << index;
    EXPECT_TRUE(OrlexSolvationName(6).isEmpty());
    EXPECT_TRUE(OrlexJobTypeName(12).isEmpty());
    EXPECT_TRUE(OrlexWaveFunctionName(7).isEmpty());
}
