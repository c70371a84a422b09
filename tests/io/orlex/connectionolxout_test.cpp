// The output-listing reader: partitions and structures, the header, job
// types, the series runs (anneal, IRC, reaction grid) and the end of a job.
#include "io/orlex/connectionolxout.h"

#include "dialogs/setup/orlexdialogdata.h"
#include "olxoutlisting.h"
#include "rbuilder/atoms/atom.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The force title makes this a frequency job: with the default PM3 PRECISE the reader ends at
// OrlexJobOptFreq, with PM3 1SCF at OrlexJobFreq. The partition and dump tests also count on its
// five partitions, from the header to the end.
QByteArray OlxOutSinglePoint(const QByteArray& keywords = "PM3 PRECISE")
{
    return olxout::Header(keywords) + olxout::MethodLine() + olxout::Heat(-53.4) + olxout::FilledLevels(4)
        + olxout::ForceTitle() + olxout::OrientedCoordinates(olxout::Water()) + olxout::ModesTitle()
        + olxout::ModeGroup(1, 9, 9) + olxout::Timing();
}

// The heat is derived from the length, 0.1 giving -50.1, so after the points are reordered a
// record still shows which printed point it came from.
QByteArray OlxOutIRCPoint(double length)
{
    return olxout::Format("\n   IRC LENGTH=  %8.4f   HEAT OF FORMATION=  %10.4f\n", length, -50.0 - length)
        + olxout::CartesianGeometry(olxout::Water());
}

// Only the number and the heat change between points: point 1 gets -51 and point 2 gets -52. The
// time of 1.5 seconds differs from the one at the end of the run, which lets a test tell the two
// apart.
QByteArray OlxOutCriticalPoint(int number)
{
    return olxout::Format("\n CRITICAL POINT NO   %.0f\n", number)
        + olxout::Format("   HEAT OF FORMATION       =  %8.3f KCAL/MOL\n", -50.0 - number)
        + "   RMS GRADIENT NORM       =    0.500\n   CRITICAL POINT INDEX    =    1  (ACCURATE)\n"
          "   MOLECULAR POINT GROUP   =   C2V\n   COMPUTATION TIME        =    1.5 SECONDS\n"
        + olxout::CartesianGeometry(olxout::Water());
}

// Writes each table entry as its kind's name and structure number, such as "IRC 2", so that a
// whole table can be compared as one list and a mismatch prints readable names.
QStringList OlxOutPartitionNames(const CConnectionOlxOut& reader)
{
    QStringList names;
    for (const olxout_partition& partition : reader.Partitions())
        names << QStringLiteral("%1 %2").arg(CConnectionOlxOut::PartitionKindName(partition.kind)).arg(partition.geom);
    return names;
}

} // namespace

// ---- Partitions

struct OlxOutPartitionCase
{
    const char* name;
    QByteArray text;
    QStringList partitions;
    int structures;
    bool tiles; // every partition ends where the next begins
};

class OlxOutPartitionTest : public ::testing::TestWithParam<OlxOutPartitionCase>
{
};

// The names show which sections were found and to which structure each belongs; the offsets show
// that neighbouring sections neither overlap nor leave text out.
TEST_P(OlxOutPartitionTest, CutsTheListingAndNumbersTheStructures)
{
    const OlxOutPartitionCase& c = GetParam();
    COlxOutTestReader reader(c.text);
    EXPECT_EQ(OlxOutPartitionNames(reader), c.partitions);
    EXPECT_EQ(reader.StructureCount(), c.structures);
    const std::vector<olxout_partition>& table = reader.Partitions();
    // Skipped for the listings where a section is taken away or a marker stands before the header,
    // since their neighbouring entries need not meet.
    if (c.tiles) {
        for (std::size_t i = 0; i + 1 < table.size(); ++i)
            EXPECT_EQ(table[i].end.offset, table[i + 1].start.offset) << i;
    }
}

// RELAXATION NO changes nothing without a number, but with 2 after it the Force entry vanishes. A
// geometry title gets an Unidentified entry only the first time, so a second one in the same
// listing adds none. After IRC 1 the next method line still opens Geom 1, because the structure
// number rises at the following series point, IRC 2, and not at each geometry. The grid listing
// stops without a timing block and still gets its End entry.
INSTANTIATE_TEST_SUITE_P(
    Listings, OlxOutPartitionTest,
    ::testing::Values(
        OlxOutPartitionCase{ "SinglePointWithForce", OlxOutSinglePoint(),
                             { "Header 1", "Geom 1", "Force 1", "Full Comp. Time 1", "End 1" }, 1, true },
        OlxOutPartitionCase{ "RelaxationWithoutNumber",
                             olxout::Header() + olxout::MethodLine() + " RELAXATION NO\n" + olxout::Timing(),
                             { "Header 1", "Geom 1", "Full Comp. Time 1", "End 1" }, 1, true },
        OlxOutPartitionCase{ "RelaxationTakesTheForceSectionAway",
                             olxout::Header() + olxout::MethodLine() + " RELAXATION NO    2\n" + olxout::ForceTitle()
                                 + olxout::Timing(),
                             { "Header 1", "Geom 1", "Full Comp. Time 1", "End 1" }, 1, false },
        OlxOutPartitionCase{ "LowestFrequenciesSpanTheForceSection",
                             olxout::Header() + olxout::MethodLine() + " LOWEST IR FREQUENCIES CALCULATION\n"
                                 + olxout::ForceTitle() + olxout::Timing(),
                             { "Header 1", "Geom 1", "LForce 1", "Full Comp. Time 1", "End 1" }, 1, true },
        OlxOutPartitionCase{ "OnlyTheFirstGeometryTitleIsUnidentified",
                             olxout::Header() + olxout::CartesianGeometry(olxout::Water()) + olxout::MethodLine()
                                 + olxout::CartesianGeometry(olxout::Water()) + olxout::Timing(),
                             { "Header 1", "Unidentified 1", "Geom 1", "Full Comp. Time 1", "End 1" }, 1, true },
        OlxOutPartitionCase{ "AMarkerBeforeTheResultsTitleComesAfterTheHeader",
                             " FULL COMPUTATION TIME =  1.0\n" + olxout::Header() + olxout::MethodLine()
                                 + olxout::Timing(),
                             { "Header 1", "Full Comp. Time 1", "Geom 1", "Full Comp. Time 1", "End 1" }, 1, false },
        OlxOutPartitionCase{ "GeometriesAfterAnIRCPointBelongToIt",
                             olxout::Header() + olxout::MethodLine() + OlxOutIRCPoint(0.1) + olxout::MethodLine()
                                 + OlxOutIRCPoint(0.2) + olxout::MethodLine() + olxout::Timing(),
                             { "Header 1", "Geom 1", "IRC 1", "Unidentified 1", "Geom 1", "IRC 2", "Geom 2",
                               "Full Comp. Time 2", "End 2" },
                             2, true },
        OlxOutPartitionCase{ "CriticalPointsOfAnAnneal",
                             olxout::Header("PM3 ANNEAL") + OlxOutCriticalPoint(1) + OlxOutCriticalPoint(2)
                                 + olxout::Timing(),
                             { "Header 1", "Anneal Geom 1", "Unidentified 1", "Anneal Geom 2", "Full Comp. Time 2",
                               "End 2" },
                             2, true },
        OlxOutPartitionCase{ "GridCentreAndStationaryPoint",
                             olxout::Header() + " \"GRID\" PROCEDURE TO BUILD A REACTION GRID\n"
                                 + " MINIMUM    HEAT OF FORMATION=   -52.000\n",
                             { "Header 1", "Rxn Grid Center Point 1", "Rxn Grid Stationary Point 2", "End 2" }, 2,
                             true }),
    [](const ::testing::TestParamInfo<OlxOutPartitionCase>& info) { return std::string(info.param.name); });

TEST(ConnectionOlxOutTest, PartitionKindNamesCoverTheKindsOnly)
{
    EXPECT_EQ(CConnectionOlxOut::PartitionKindName(OlxOutRestart), QStringLiteral("Restart"));
    EXPECT_EQ(CConnectionOlxOut::PartitionKindName(OlxOutEnd), QStringLiteral("End"));
    EXPECT_EQ(CConnectionOlxOut::PartitionKindName(13), QStringLiteral("???"));
    EXPECT_EQ(CConnectionOlxOut::PartitionKindName(-1), QStringLiteral("???"));
}

TEST(ConnectionOlxOutTest, DumpPartitionsWritesOneLinePerPartition)
{
    COlxOutTestReader reader(OlxOutSinglePoint());
    // Started after the reader is built, so messages from the read itself are not in the count.
    testsupport::ScopedMessageCapture capture;
    reader.DumpPartitions(7);
    // One heading with the number passed in, then the five partitions of the single point.
    ASSERT_EQ(capture.Messages().size(), 6);
    EXPECT_EQ(capture.Messages()[0], QStringLiteral("m_OutFilePartition 7"));
    EXPECT_TRUE(capture.Messages()[5].endsWith(QStringLiteral("geom =   1, End"))) << qPrintable(capture.Messages()[5]);
}

TEST(ConnectionOlxOutTest, AListingWithoutAResultsTitleYieldsNoRecords)
{
    // The first text names a method but has no results title; the second has the title, but with a
    // method the reader does not know. Both must stop at the count, before any record exists.
    for (const QByteArray& text : { QByteArray(" NOTHING TO SEE\n PM3 CALCULATION\n"),
                                    QByteArray(" XYZ CALCULATION RESULTS\n PM3 CALCULATION\n") }) {
        COlxOutTestReader reader(text);
        EXPECT_EQ(reader.Severest(), CError::Error);
        EXPECT_TRUE(reader.HasMessage(QStringLiteral("Unable to identify computational model.")));
        EXPECT_TRUE(reader.HasMessage(QStringLiteral("CConnectionOlxOut::CountGeometries()")));
        EXPECT_EQ(reader.RecordCount(), 0);
        EXPECT_TRUE(reader.Records().empty());
    }
}

// ---- Construction and the end of the read

TEST(ConnectionOlxOutTest, ConstructionReportsTheSwitchedOffReaderAndReadsTheLastStructureAsCurrent)
{
    // The messages come from the constructors, so the answers have to be in place before the
    // reader is built.
    testsupport::ScopedModalAnswers answers;
    COlxOutTestReader reader(olxout::Header("PM3 IRC=1") + OlxOutIRCPoint(0.1) + OlxOutIRCPoint(0.2)
                             + olxout::Timing());
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("CConnectionOrlex::CConnectionOrlex() Illegally Called"));
    EXPECT_EQ(answers.Asked()[1].caption, QStringLiteral("CConnectionOlxOut::CConnectionOlxOut() Illegally Called"));
    EXPECT_EQ(reader.FileType(), 3);
    EXPECT_EQ(reader.Severest(), 0) << qPrintable(reader.TakeMessages().join('\n'));
    ASSERT_EQ(reader.RecordCount(), 2);
    EXPECT_EQ(reader.GetResultData(-1), reader.Records()[1]);
    // The file is closed once the read is over, so whoever wants to parse again has to open it
    // first.
    EXPECT_FALSE(reader.File()->isOpen());
}

TEST(ConnectionOlxOutTest, AnUnfinishedJobIsReportedOncePerConnection)
{
    // The listing breaks off after a geometry, without the timing block of a finished job.
    const QByteArray unfinished = olxout::Header() + olxout::MethodLine() + olxout::CartesianGeometry(olxout::Water());
    const QString text = QStringLiteral("Orlex job may still be running or did not terminate normally.");
    {
        COlxOutTestReader reader(unfinished);
        EXPECT_EQ(reader.Severest(), CError::Warning);
        EXPECT_TRUE(reader.HasMessage(text));
        // The warning was already given during construction, so asking again has to answer false.
        EXPECT_FALSE(reader.WarnUnfinished());
        // A second read of the same connection stays quiet.
        ASSERT_EQ(reader.OpenFile(), nullptr);
        // A null return means that the second read had nothing to report, neither an error nor the
        // warning again.
        EXPECT_EQ(reader.Parse_OLXOUT_Multigeom(), nullptr);
    }
    {
        // With false as the second argument, the same unfinished listing passes without a message.
        COlxOutTestReader reader(unfinished, false);
        EXPECT_EQ(reader.Severest(), 0);
    }
    {
        // The line about the termination makes this a failed job although the timing block is
        // there. The failure message takes the place of the unfinished one; the two are not given
        // together.
        COlxOutTestReader reader(olxout::Header() + olxout::MethodLine() + olxout::CartesianGeometry(olxout::Water())
                                 + " CALCULATION TERMINATED AT THIS POINT\n" + olxout::Timing());
        EXPECT_TRUE(reader.HasMessage(QStringLiteral("\nOrlex job was reports an error or failure.\nPease examine "
                                                     "the output file to determine the problem")));
        EXPECT_FALSE(reader.HasMessage(text));
    }
}

// ---- Header

struct OlxOutHeaderCase
{
    const char* name;
    QByteArray text;
    QString route; // empty: the read fails
    QString title;
    int jobType;
};

class OlxOutHeaderTest : public ::testing::TestWithParam<OlxOutHeaderCase>
{
};

// A case with an empty route expects the header search to fail, and then only the messages count.
// Otherwise the first record must carry the keywords, title, method and job type, and warnings are
// let through.
TEST_P(OlxOutHeaderTest, FindsTheKeywordsTitleAndComment)
{
    const OlxOutHeaderCase& c = GetParam();
    COlxOutTestReader reader(c.text);
    if (c.route.isEmpty()) {
        EXPECT_EQ(reader.Severest(), CError::Error);
        EXPECT_TRUE(reader.HasMessage(QStringLiteral("Unable to find keyword/title/comment.")));
        EXPECT_TRUE(reader.HasMessage(QStringLiteral("CConnectionOlxOut::Parse_Header()")));
        return;
    }
    ASSERT_NE(reader.Severest(), CError::Error) << qPrintable(reader.TakeMessages().join('\n'));
    const COrlexResultData* record = reader.Record(0);
    // The keywords as read, expanded.
    QString route = c.route;
    // The table holds the keywords as printed; expanding the expected text here keeps the cases
    // free of the long names.
    COrlexDialogData::ExpandAbbreviations(route);
    EXPECT_EQ(record->route, route);
    EXPECT_EQ(record->title, c.title);
    EXPECT_EQ(record->orlexMethod, 4); // PM3
    EXPECT_EQ(record->orlexJobType, c.jobType);
}

// A + at the end of a keyword line joins the next line and is itself dropped, so two lines give
// PM3 1SCF PRECISE and the title is the line after both. In the third case replace() puts a blank
// line and two notes starting with numbers ahead of the keywords, and these must be passed over.
// The last case has a proper keyword block, but before the results title, where the search does
// not look, so the read fails.
INSTANTIATE_TEST_SUITE_P(
    Headers, OlxOutHeaderTest,
    ::testing::Values(
        OlxOutHeaderCase{ "AfterTheLastStarLine", OlxOutSinglePoint(), "PM3 PRECISE", "Water molecule",
                          OrlexJobOptFreq },
        OlxOutHeaderCase{ "ContinuedKeywordLine",
                          QByteArrayLiteral("                        PM3 CALCULATION RESULTS\n"
                                            "  PM3 1SCF +\n  PRECISE\n Continued\n comment\n")
                              + olxout::MethodLine() + olxout::CartesianGeometry(olxout::Water()) + olxout::Timing(),
                          "PM3 1SCF PRECISE", "Continued", OrlexJobEnergy },
        OlxOutHeaderCase{ "NotesAndNumbersAreNoKeywords",
                          olxout::Header("PM3 1SCF", "") .replace(" PM3 1SCF\n",
                                                                 "\n  3 POINTS ON REACTION COORDINATE\n"
                                                                 " 12 SCF CYCLES\n PM3 1SCF\n")
                              + olxout::MethodLine() + olxout::CartesianGeometry(olxout::Water()) + olxout::Timing(),
                          "PM3 1SCF", "Water molecule", OrlexJobEnergy },
        OlxOutHeaderCase{ "KeywordsBeforeTheResultsTitleAreNotSeen",
                          QByteArrayLiteral(" *****\n  PM3 1SCF +\n  PRECISE\n t\n c\n"
                                            "                        PM3 CALCULATION RESULTS\n")
                              + olxout::MethodLine() + olxout::Timing(),
                          "", "", 0 }),
    [](const ::testing::TestParamInfo<OlxOutHeaderCase>& info) { return std::string(info.param.name); });

TEST(ConnectionOlxOutTest, HeaderIsotopeRequestsSetTheMassesOfEveryStructure)
{
    // The first line gives atom 2 the mass 2, and the second gives atom 3 a mass chosen by the
    // user. The third names an isotope without a mass, atom 9 lies beyond the three atoms of
    // water, and x is no number.
    const QByteArray isotopes = " FOR ATOM    2  USE MASS FOR ISOTOPE(H2):   2\n"
                                " FOR ATOM    3 (H) USE USER-SPECIFIED MASS:   3.0160\n"
                                " FOR ATOM    1  USE MASS FOR ISOTOPE(O18):\n"
                                " FOR ATOM    9  USE MASS FOR ISOTOPE(C13):   13\n"
                                " FOR ATOM    x  USE MASS FOR ISOTOPE(C13):   13\n";
    COlxOutTestReader reader(olxout::Header("PM3 IRC=1", isotopes) + OlxOutIRCPoint(0.1) + OlxOutIRCPoint(0.2)
                             + olxout::Timing());
    ASSERT_EQ(reader.Severest(), 0) << qPrintable(reader.TakeMessages().join('\n'));
    // The line with eight words reads as a request without a mass, the one
    // with a bad atom number as none.
    ASSERT_EQ(reader.Isotopes().size(), 4u);
    // The third request is kept as an entry for atom 0, which matches no atom, so atom 1 ends
    // without a mass below.
    EXPECT_EQ(reader.Isotopes()[2].atom, 0);
    ASSERT_EQ(reader.RecordCount(), 2);
    // The requests stand once in the header but have to reach the atoms of each structure.
    for (int i = 0; i < 2; ++i) {
        const CAtomList* atoms = reader.Record(i)->atomList.get();
        EXPECT_FALSE(atoms->AtomAt(0)->massData.HasMass(0));
        EXPECT_EQ(atoms->AtomAt(1)->massData.GetMass(0, true, false), 2.0);
        // A mass given by the user is stored with a minus sign, which sets 3.016 apart from the
        // mass of a named isotope, stored as plus 2.0 above.
        EXPECT_EQ(atoms->AtomAt(2)->massData.GetMass(0, true, false), -3.016);
    }
}

// ---- Job types and completion

struct OlxOutJobTypeCase
{
    const char* name;
    QByteArray text;
    int jobType;
};

class OlxOutJobTypeTest : public ::testing::TestWithParam<OlxOutJobTypeCase>
{
};

// The type can depend on sections that come late in the listing, so each record is checked and not
// just the last: one left with an earlier type would fail.
TEST_P(OlxOutJobTypeTest, EndsTheSameInEveryRecord)
{
    const OlxOutJobTypeCase& c = GetParam();
    COlxOutTestReader reader(c.text);
    ASSERT_NE(reader.Severest(), CError::Error) << qPrintable(reader.TakeMessages().join('\n'));
    ASSERT_GE(reader.RecordCount(), 1);
    for (int i = 0; i < reader.RecordCount(); ++i) {
        EXPECT_EQ(reader.Record(i)->orlexJobType, c.jobType) << i;
        EXPECT_EQ(reader.Record(i)->route, reader.Record(0)->route);
        EXPECT_EQ(reader.Record(i)->totalComputationTime, 12.34);
    }
}

// A force section turns an optimisation into OrlexJobOptFreq and a 1SCF energy into OrlexJobFreq,
// but an IRC run stays OrlexJobIRC. Critical points make the job an anneal although the header is
// the same one that gives OrlexJobOpt in the case of the optimisation alone.
INSTANTIATE_TEST_SUITE_P(
    Listings, OlxOutJobTypeTest,
    ::testing::Values(
        OlxOutJobTypeCase{ "OptimisationWithForceSection", OlxOutSinglePoint("PM3 PRECISE"), OrlexJobOptFreq },
        OlxOutJobTypeCase{ "EnergyWithForceSection", OlxOutSinglePoint("PM3 1SCF"), OrlexJobFreq },
        OlxOutJobTypeCase{ "OptimisationAlone",
                           olxout::Header() + olxout::MethodLine() + olxout::CartesianGeometry(olxout::Water())
                               + olxout::Timing(),
                           OrlexJobOpt },
        OlxOutJobTypeCase{ "IRCKeepsItsTypeThroughAForceSection",
                           olxout::Header("PM3 IRC=1") + OlxOutIRCPoint(0.1) + OlxOutIRCPoint(0.2)
                               + olxout::ForceTitle() + olxout::ModesTitle() + olxout::ModeGroup(1, 9, 9)
                               + olxout::Timing(),
                           OrlexJobIRC },
        OlxOutJobTypeCase{ "AnOptimisationWithCriticalPointsIsAnAnneal",
                           olxout::Header() + OlxOutCriticalPoint(1) + OlxOutCriticalPoint(2) + olxout::Timing(),
                           OrlexJobAnneal }),
    [](const ::testing::TestParamInfo<OlxOutJobTypeCase>& info) { return std::string(info.param.name); });

// ---- Series runs

struct OlxOutIRCOrderCase
{
    const char* name;
    std::vector<double> printed;
    std::vector<double> ordered;
    // Place of each expected record in the listing, counted from 1, before the reordering.
    std::vector<int> structureNumbers;
};

class OlxOutIRCOrderTest : public ::testing::TestWithParam<OlxOutIRCOrderCase>
{
};

// Both branches are printed with positive lengths, and a fall in length marks the start of the
// second. That branch gets negative values and is turned round, so that the coordinate does not
// fall anywhere in the records.
TEST_P(OlxOutIRCOrderTest, PutsTheReverseBranchFirst)
{
    const OlxOutIRCOrderCase& c = GetParam();
    QByteArray text = olxout::Header("PM3 IRC=1");
    for (double value : c.printed)
        text += OlxOutIRCPoint(value);
    COlxOutTestReader reader(text + olxout::Timing());
    ASSERT_EQ(reader.Severest(), 0) << qPrintable(reader.TakeMessages().join('\n'));
    ASSERT_EQ(reader.RecordCount(), int(c.ordered.size()));
    for (std::size_t i = 0; i < c.ordered.size(); ++i) {
        EXPECT_NEAR(reader.Record(int(i))->reactionCoordinate, c.ordered[i], 1e-12) << i;
        EXPECT_EQ(reader.Record(int(i))->structureNumber, c.structureNumbers[i]) << i;
        // The heat was printed from the unsigned length, so -0.2 must come with -50.2. This shows
        // that whole records moved, not just their coordinates.
        EXPECT_NEAR(reader.Record(int(i))->heatOfFormation, -50.0 - std::fabs(c.ordered[i]), 1e-9) << i;
        EXPECT_TRUE(reader.Record(int(i))->hasIRCPath);
    }
}

// In the first run the length falls from 0.3 to 0.1, so points 4 and 5 become -0.1 and -0.2 and
// move to the front as 5, 4. Two equal lengths are not a fall: 0.1, 0.1, 0.3 stays one branch in
// printed order.
INSTANTIATE_TEST_SUITE_P(
    Runs, OlxOutIRCOrderTest,
    ::testing::Values(OlxOutIRCOrderCase{ "TwoBranches", { 0.1, 0.2, 0.3, 0.1, 0.2 }, { -0.2, -0.1, 0.1, 0.2, 0.3 },
                                          { 5, 4, 1, 2, 3 } },
                      OlxOutIRCOrderCase{ "NeverDecreasing", { 0.1, 0.1, 0.3 }, { 0.1, 0.1, 0.3 }, { 1, 2, 3 } }),
    [](const ::testing::TestParamInfo<OlxOutIRCOrderCase>& info) { return std::string(info.param.name); });

TEST(ConnectionOlxOutTest, AnnealCriticalPointsFillTheirRecords)
{
    COlxOutTestReader reader(olxout::Header("PM3 ANNEAL") + OlxOutCriticalPoint(1) + OlxOutCriticalPoint(2)
                             + olxout::Timing());
    ASSERT_EQ(reader.Severest(), 0) << qPrintable(reader.TakeMessages().join('\n'));
    ASSERT_EQ(reader.RecordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const COrlexResultData* record = reader.Record(i);
        // The number of the critical point, 1 or 2, doubles as its reaction coordinate.
        EXPECT_EQ(record->reactionCoordinate, i + 1.0);
        EXPECT_EQ(record->heatOfFormation, -51.0 - i);
        EXPECT_EQ(record->gradientNorm, 0.5);
        EXPECT_TRUE(record->gradientIsRMS);
        EXPECT_EQ(record->unstableModes, 1);
        EXPECT_EQ(record->unstableModeKind, 3);
        EXPECT_EQ(record->pointGroup, QStringLiteral("C2V"));
        // The last point's time is the one printed at the end of the run.
        EXPECT_EQ(record->computationTime, i == 0 ? 1.5 : 1.25);
        EXPECT_TRUE(record->hasAnnealing);
        EXPECT_EQ(record->atomList->Count(), 3);
    }
}

TEST(ConnectionOlxOutTest, AnUnreadableSeriesValueEndsTheRead)
{
    // One point has no number after IRC LENGTH=, the other has a word where the number of the
    // critical point belongs. Without its value a point has no place in the series, so the read
    // must fail instead of going on.
    for (const QByteArray& point :
         { QByteArray("\n   IRC LENGTH=   HEAT OF FORMATION=\n"), QByteArray("\n CRITICAL POINT NO   none\n") }) {
        COlxOutTestReader reader(olxout::Header("PM3 IRC=1") + point + olxout::CartesianGeometry(olxout::Water())
                                 + olxout::Timing());
        EXPECT_EQ(reader.Severest(), CError::Error);
        EXPECT_TRUE(reader.HasMessage(QStringLiteral("Unable to read data item")));
    }
}

TEST(ConnectionOlxOutTest, ReactionGridPointsGiveTheirValues)
{
    // The row labelled (0,0) gives X, Y, heat, gradient and time in that order; the last three are
    // checked below. The lines a to d come between the title and the atoms and have to be skipped,
    // and the blank line closes the atoms.
    const QByteArray centre = " \"GRID\" PROCEDURE TO BUILD A REACTION GRID\n"
                              "   CENTRAL POINT IS LABELED (0,0)\n"
                              "   POINT      X         Y         HEAT      GRADIENT    TIME\n"
                              "  (0,0)    1.500   120.000   -50.250     0.310     2.500\n"
                              "   OPTIMIZED GEOMETRY OF CENTRAL POINT FOLLOWS\n a\n b\n c\n d\n"
                              "    1   O     0.000000  0.000000  0.000000\n"
                              "    2   H     0.950000  0.000000  0.000000\n"
                              "    3   H    -0.240000  0.920000  0.000000\n\n";
    // A stationary point has its heat on the title line, and three lines, not four, stand before
    // its atoms, so the two kinds of block need different skips.
    const QByteArray minimum = " MINIMUM    HEAT OF FORMATION=   -52.000\n a\n b\n c\n"
                               "    1   O     0.000000  0.000000  0.000000\n"
                               "    2   H     0.960000  0.000000  0.000000\n"
                               "    3   H    -0.240000  0.930000  0.000000\n\n";
    COlxOutTestReader reader(olxout::Header() + centre + minimum + olxout::Timing());
    ASSERT_EQ(reader.Severest(), 0) << qPrintable(reader.TakeMessages().join('\n'));
    ASSERT_EQ(reader.RecordCount(), 2);
    EXPECT_EQ(reader.Record(0)->heatOfFormation, -50.25);
    EXPECT_EQ(reader.Record(0)->gradientNorm, 0.31);
    EXPECT_EQ(reader.Record(0)->computationTime, 2.5);
    EXPECT_EQ(reader.Record(1)->heatOfFormation, -52.0);
    EXPECT_EQ(reader.Record(1)->atomList->Count(), 3);
    // The grid title in the text decides the type, since the default header by itself leads to
    // OrlexJobOpt.
    EXPECT_EQ(reader.Record(1)->orlexJobType, OrlexJobRxnGrid);
}
