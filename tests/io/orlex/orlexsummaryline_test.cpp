// Lines of the second engine's result summary into a result record.
#include "io/orlex/orlexsummaryline.h"

#include "io/results/orlexresultdata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds the lines in order to one record, so a later line meets what the earlier ones stored. The
// loop variable is a copy on purpose: the parser writes into the text it is given, and the case
// tables must stay as they are.
void OrlexParseLines(COrlexResultData* record, const std::vector<std::string>& lines)
{
    for (std::string line : lines)
        ParseOrlexSummaryLine(&line[0], record);
}

} // namespace

struct OrlexSummaryValueCase
{
    // Becomes part of the test's name through the generator at the end of the table, so it must be
    // unique there and hold only characters GoogleTest accepts in a name.
    const char* name;
    std::vector<std::string> lines;
    // A pointer to member picks the field to check, so one test body serves all the fields of type
    // double.
    double COrlexResultData::*field;
    double value;
};

class OrlexSummaryValueTest : public ::testing::TestWithParam<OrlexSummaryValueCase>
{
};

TEST_P(OrlexSummaryValueTest, StoresTheValue)
{
    const OrlexSummaryValueCase& c = GetParam();
    COrlexResultData record;
    OrlexParseLines(&record, c.lines);
    // The comparison is exact, without a tolerance. It also works for HUGE_VAL, the mark of a
    // field that was not set, which the cases of unread lines expect.
    EXPECT_EQ(record.*c.field, c.value);
}

// The two cases with both norms show that the RMS value is kept whichever comes first. Words
// before a key are not treated alike: FINAL before the heat of formation is accepted, while FULL
// before the computation time and PERMANENT before the dipole keep the line from being read. A key
// without a readable number leaves the heat unset.
INSTANTIATE_TEST_SUITE_P(
    Lines, OrlexSummaryValueTest,
    ::testing::Values(
        OrlexSummaryValueCase{ "HeatWithBlankBeforeEquals", { "          HEAT OF FORMATION = -12.5 KCAL/MOL" },
                               &COrlexResultData::heatOfFormation, -12.5 },
        OrlexSummaryValueCase{ "HeatWithoutBlank", { "heat of formation= -12.5" }, &COrlexResultData::heatOfFormation,
                               -12.5 },
        OrlexSummaryValueCase{ "HeatAfterAWordMore", { "FINAL HEAT OF FORMATION =   -7.25 KCAL/MOL" },
                               &COrlexResultData::heatOfFormation, -7.25 },
        OrlexSummaryValueCase{ "HeatWithoutNumberStaysUnset", { "HEAT OF FORMATION = ?" },
                               &COrlexResultData::heatOfFormation, HUGE_VAL },
        OrlexSummaryValueCase{ "GradientNorm", { "GRADIENT NORM = 0.75" }, &COrlexResultData::gradientNorm, 0.75 },
        OrlexSummaryValueCase{ "PlainNormAfterRMSKeepsTheRMSValue",
                               { "RMS GRADIENT NORM = 0.25", "GRADIENT NORM = 0.75" }, &COrlexResultData::gradientNorm,
                               0.25 },
        OrlexSummaryValueCase{ "RMSNormAfterThePlainOne", { "GRADIENT NORM = 0.75", "RMS GRADIENT NORM = 0.25" },
                               &COrlexResultData::gradientNorm, 0.25 },
        OrlexSummaryValueCase{ "ReactionCoordinate", { "FOR REACTION COORDINATE =   1.5 ANGSTROMS" },
                               &COrlexResultData::reactionCoordinate, 1.5 },
        OrlexSummaryValueCase{ "ReactionGradient", { "REACTION GRADIENT = 0.125" },
                               &COrlexResultData::reactionGradient, 0.125 },
        OrlexSummaryValueCase{ "ElectronicEnergy", { "ELECTRONIC ENERGY = -1234.5 EV" },
                               &COrlexResultData::electronicEnergy, -1234.5 },
        OrlexSummaryValueCase{ "CoreCoreRepulsion", { "CORE-CORE REPULSION = 987.5 EV" },
                               &COrlexResultData::coreCoreRepulsion, 987.5 },
        OrlexSummaryValueCase{ "SolventSurface", { "COSMO TOTAL SURFACE AREA = 55.5" },
                               &COrlexResultData::solventSurfaceArea, 55.5 },
        OrlexSummaryValueCase{ "PolarizationEnergy", { "SM5.2 POLARIZATION ENERGY = -0.25 EV" },
                               &COrlexResultData::solventPolarizationEnergy, -0.25 },
        OrlexSummaryValueCase{ "CDSEnergy", { "G-CDS ENERGY = 0.0625" }, &COrlexResultData::solventCDSFreeEnergy,
                               0.0625 },
        OrlexSummaryValueCase{ "DielectricConstant", { "DIELECTRIC CONSTANT = 78.5" },
                               &COrlexResultData::dielectricConstant, 78.5 },
        OrlexSummaryValueCase{ "IonisationPotential", { "IONISATION POTENTIAL = 9.5 EV" },
                               &COrlexResultData::ionizationPotential, 9.5 },
        OrlexSummaryValueCase{ "IonizationPotential", { "IONIZATION POTENTIAL = 10.5 EV" },
                               &COrlexResultData::ionizationPotential, 10.5 },
        OrlexSummaryValueCase{ "MolecularWeight", { "MOLECULAR WEIGHT = 18.015" }, &COrlexResultData::molecularWeight,
                               18.015 },
        OrlexSummaryValueCase{ "ComputationTime", { "COMPUTATION TIME = 1.25 SECONDS" },
                               &COrlexResultData::computationTime, 1.25 },
        OrlexSummaryValueCase{ "FullComputationTimeIsNotTheComputationTime", { "FULL COMPUTATION TIME = 99.0" },
                               &COrlexResultData::computationTime, HUGE_VAL },
        OrlexSummaryValueCase{ "Dipole", { "DIPOLE           =     1.85 DEBYE" }, &COrlexResultData::dipoleMagnitude,
                               1.85 },
        OrlexSummaryValueCase{ "PermanentDipoleIsNotRead", { "PERMANENT DIPOLE = 1.85 DEBYE" },
                               &COrlexResultData::dipoleMagnitude, HUGE_VAL }),
    [](const ::testing::TestParamInfo<OrlexSummaryValueCase>& info) { return std::string(info.param.name); });

// The flag has to describe the stored norm and not the last line seen. On the same record the
// plain norm gives false, the RMS norm then replaces it and gives true, and the plain norm after
// that changes neither value nor flag.
TEST(OrlexSummaryLineTest, RMSFlagFollowsTheNormThatWasKept)
{
    COrlexResultData record;
    OrlexParseLines(&record, { "GRADIENT NORM = 0.75" });
    EXPECT_FALSE(record.gradientIsRMS);
    OrlexParseLines(&record, { "RMS GRADIENT NORM = 0.25", "GRADIENT NORM = 0.75" });
    EXPECT_TRUE(record.gradientIsRMS);
}

struct OrlexElectronCase
{
    const char* name;
    std::vector<std::string> lines;
    int alpha;
    int beta;
};

class OrlexSummaryElectronTest : public ::testing::TestWithParam<OrlexElectronCase>
{
};

TEST_P(OrlexSummaryElectronTest, Counts)
{
    COrlexResultData record;
    // No case expects 99, so a count that the lines should have set or reset but left alone shows
    // up as a failure.
    record.numAlphaElectrons = record.numBetaElectrons = 99;
    OrlexParseLines(&record, GetParam().lines);
    EXPECT_EQ(record.numAlphaElectrons, GetParam().alpha);
    EXPECT_EQ(record.numBetaElectrons, GetParam().beta);
}

// Electrons in open levels are levels times occupation, one each when no OCC is given, and are
// shared between the spins with the odd one going to alpha. Three levels on 10 filled ones add 2
// and 1, giving 12 and 11; two at 0.5 hold one electron, giving 11 and 10; two groups of two hold
// four, giving 12 and 12. An occupation too large for int is ignored and the levels are counted,
// and sums stop at the largest int. An unreadable count clears both spins, even those an earlier
// line had set.
INSTANTIATE_TEST_SUITE_P(
    Lines, OrlexSummaryElectronTest,
    ::testing::Values(
        OrlexElectronCase{ "FilledLevels", { "NO. OF FILLED LEVELS    =         10" }, 10, 10 },
        OrlexElectronCase{ "UnreadableFilledLevels", { "NO. OF FILLED LEVELS = ?" }, 0, 0 },
        OrlexElectronCase{ "ThreeOpenLevelsAddTwoAlphaAndOneBeta",
                           { "NO. OF FILLED LEVELS = 10", "AND NO. OF OPEN LEVELS  =  3" }, 12, 11 },
        OrlexElectronCase{ "HalfOccupiedOpenLevels",
                           { "NO. OF FILLED LEVELS = 10", "AND NO. OF OPEN LEVELS  =  2   OCC = 0.5" }, 11, 10 },
        OrlexElectronCase{ "TwoGroupsOfOpenLevels",
                           { "NO. OF FILLED LEVELS = 10",
                             "AND NO. OF OPEN LEVELS  =  2   OCC =   1.000000,  2   OCC =   1.000000" },
                           12, 12 },
        OrlexElectronCase{ "AnOccupationBeyondIntCountsTheLevels",
                           { "NO. OF FILLED LEVELS = 10", "AND NO. OF OPEN LEVELS  =  2   OCC = 1e300" }, 11, 11 },
        OrlexElectronCase{ "OpenLevelsAddedNearTheLimitStayInRange",
                           { "NO. OF ALPHA ELECTRONS = 2147483647", "AND NO. OF OPEN LEVELS  =  2147483647" },
                           2147483647, 2147483647 },
        OrlexElectronCase{ "UnreadableOpenLevels", { "NO. OF FILLED LEVELS = 10", "AND NO. OF OPEN LEVELS = x" }, 0,
                           0 },
        OrlexElectronCase{ "AlphaThenBeta", { "NO. OF ALPHA ELECTRONS = 5", "NO. OF BETA ELECTRONS = 4" }, 5, 4 },
        OrlexElectronCase{ "BetaWithTwoBlanks", { "NO. OF ALPHA ELECTRONS = 5", "NO. OF BETA  ELECTRONS = 3" }, 5,
                           3 },
        OrlexElectronCase{ "UnreadableBeta", { "NO. OF ALPHA ELECTRONS = 5", "NO. OF BETA ELECTRONS = ?" }, 0, 0 }),
    [](const ::testing::TestParamInfo<OrlexElectronCase>& info) { return std::string(info.param.name); });

TEST(OrlexSummaryLineTest, CountsKindsAndTexts)
{
    COrlexResultData record;
    // The method is stored as its code, 4 for PM3, and the word ACCURATE gives mode kind 3. The
    // point group is upper-cased and loses its trailing blanks.
    OrlexParseLines(&record, { " SUMMARY OF PM3 CALCULATION", "SCF CALCULATIONS = 12",
                               "UNSTABLE MODE(S) = 1 ACCURATE", "molecular point group = c2v  " });
    EXPECT_EQ(record.orlexMethod, 4);
    EXPECT_EQ(record.scfCount, 12);
    EXPECT_EQ(record.unstableModes, 1);
    EXPECT_EQ(record.unstableModeKind, 3);
    EXPECT_EQ(record.pointGroup, QStringLiteral("C2V"));

    // The record is used again on purpose: an unreadable count must replace the earlier 12 with
    // -1, and an empty point group must clear the old one, so that no stale value survives.
    OrlexParseLines(&record, { "SCF CALCULATIONS = many", "UNSTABLE MODE(S) = 2 ESTIMATE AMBIGUOUS",
                               "MOLECULAR POINT GROUP =" });
    EXPECT_EQ(record.scfCount, -1);
    EXPECT_EQ(record.unstableModes, 2);
    EXPECT_EQ(record.unstableModeKind, 1);
    EXPECT_TRUE(record.pointGroup.isEmpty());

    // The first line leaves a valid count of 3 for the second to wipe out. Without a readable
    // count the kind is reset as well, although ACCURATE stands on the line.
    OrlexParseLines(&record, { "UNSTABLE MODE(S) = 3", "UNSTABLE MODE(S) = none ACCURATE" });
    EXPECT_EQ(record.unstableModes, -1);
    EXPECT_EQ(record.unstableModeKind, -1);

    // A line with only the magnitude makes the stored components out of date, so the parser sets
    // all three back to HUGE_VAL.
    record.dipole = { { 1.0, 2.0, 3.0 } };
    OrlexParseLines(&record, { "DIPOLE = 0.5 DEBYE" });
    EXPECT_EQ(record.dipole, (std::array<double, 3>{ { HUGE_VAL, HUGE_VAL, HUGE_VAL } }));
}

TEST(OrlexSummaryLineTest, TheLineIsTrimmedAndUpperCasedBlankOrNullDoNothing)
{
    COrlexResultData record;
    // The caller's buffer itself is changed: the trailing blank, tab, carriage return and newline
    // are cut off and the letters upper-cased, while the leading blanks stay. Callers that need
    // the original text must keep a copy.
    char line[] = "  heat of formation = -1.5 kcal/mol \t\r\n";
    ParseOrlexSummaryLine(line, &record);
    EXPECT_STREQ(line, "  HEAT OF FORMATION = -1.5 KCAL/MOL");
    EXPECT_EQ(record.heatOfFormation, -1.5);

    // A blank line, a null line and a null record must each return without effect. The heat of
    // -1.5 read above serves as the witness, since it must still be there after all three calls.
    char blank[] = "   \n";
    ParseOrlexSummaryLine(blank, &record);
    ParseOrlexSummaryLine(nullptr, &record);
    char other[] = "HEAT OF FORMATION = 3";
    ParseOrlexSummaryLine(other, nullptr);
    EXPECT_EQ(record.heatOfFormation, -1.5);
}
