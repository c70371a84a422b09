// The second engine's archive reader: structures counted by their marker
// lines, job types from keywords and reaction-coordinate flags, the data
// sections of each structure, Coulson charges, and a real-shaped archive.
#include "io/orlex/connectionolxarc.h"

#include "orlexfilereading.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using OlxArcRead = OrlexFileRead<CConnectionOlxArc>;

// Opened without QIODevice::Text, so the line ends reach the reader as they are stored in the
// file.
QByteArray OlxArcFixture(const char* name)
{
    QFile file(QStringLiteral(VELORIX_TEST_DATA_DIR "/io/orlex/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Three Cartesian atoms, all coordinates optimised.
const char* const OlxArcPlainAtoms = "  C  0.000000  1  0.000000  1  0.000000  1\n"
                                     "  O  1.200000  1  0.000000  1  0.000000  1\n"
                                     "  H -0.500000  1  0.900000  1  0.000000  1\n";

// One structure: summary lines, the marker, the input-data blocks, the
// terminator and what follows it.
QByteArray OlxArcStructure(const char* keywords, const char* atoms = OlxArcPlainAtoms, const char* after = "")
{
    // Each result carries exactly one FINAL GEOMETRY OBTAINED line, the marker the reader counts,
    // so joining three results makes an archive of three records. The keywords go on the line
    // after the marker; the row with atom 0 ends the atoms, and the text in after follows it,
    // ahead of any structure joined on.
    return QByteArray("          HEAT OF FORMATION =        -12.50000 KCAL/MOL\n\n"
                      "      FINAL GEOMETRY OBTAINED                                    CHARGE\n ")
        + keywords + "\n Title line\n Comment line\n" + atoms
        + "  0  0.000000  0  0.000000  0  0.000000  0\n" + after;
}

// Counts the path flags that are set, so a test can see not only that the wanted flag is there but
// also that no second one is.
int OlxArcFlagsSet(const COrlexResultData* record)
{
    return int(record->hasRxnPath) + int(record->hasAnnealing) + int(record->hasChainCoordinate)
        + int(record->hasIRCPath) + int(record->hasSDPath);
}

} // namespace

// The text has keywords, a title and an atom row, so the failure can only come from the missing
// marker. The source names the counting step, where the read has to stop.
TEST(ConnectionOlxArcTest, AnArchiveWithoutAMarkerLineHasNoGeometryAndNoRecord)
{
    OlxArcRead read(QByteArray(" AM1\n Title\n\n  C 0.0 1 0.0 1 0.0 1\n"), QStringLiteral("run.arc"));
    EXPECT_EQ(read.records, 0);
    QString source;
    EXPECT_EQ(read.Failure(&source), QStringLiteral("Unable to find any geometries."));
    EXPECT_EQ(source, QStringLiteral("CConnectionOlxArc::ReadNumberGeometries()"));
}

// ---- Job types

struct OlxArcJobCase
{
    const char* name;
    const char* keywords;
    const char* atoms;
    int jobType;
    bool COrlexResultData::*flag; // null: none of the path flags
};

class OlxArcJobTypeTest : public ::testing::TestWithParam<OlxArcJobCase>
{
};

// Each archive holds a single structure, and both marks of its job are checked, the number and the
// path flag. The flags in the atom rows take precedence: a -1 there decides the type, whatever the
// keywords ask for.
TEST_P(OlxArcJobTypeTest, ComesFromTheFlagsBeforeTheKeywords)
{
    const OlxArcJobCase& c = GetParam();
    OlxArcRead read(OlxArcStructure(c.keywords, c.atoms), QStringLiteral("run.arc"));
    ASSERT_EQ(read.records, 1);
    const COrlexResultData* record = read.Record(1);
    EXPECT_EQ(record->orlexJobType, c.jobType);
    if (c.flag) {
        EXPECT_TRUE(record->*c.flag);
    }
    // Together with the check above, a count of 1 rules out a wrong flag beside the right one; a
    // null member pointer expects no flag at all.
    EXPECT_EQ(OlxArcFlagsSet(record), c.flag ? 1 : 0);
    EXPECT_TRUE(read.Failure().isEmpty());
}

// The -1 after 1.200000 makes the oxygen's first coordinate the reaction coordinate.
const char* const OlxArcOneRxnAtoms = "  C  0.000000  1  0.000000  1  0.000000  1\n"
                                      "  O  1.200000 -1  0.000000  1  0.000000  1\n"
                                      "  H -0.500000  1  0.900000  1  0.000000  1\n";
// Two coordinates carry -1 here, the oxygen's first and the hydrogen's second, which makes the run
// a grid and not a path.
const char* const OlxArcTwoRxnAtoms = "  C  0.000000  1  0.000000  1  0.000000  1\n"
                                      "  O  1.200000 -1  0.000000  1  0.000000  1\n"
                                      "  H -0.500000  1  0.900000 -1  0.000000  1\n";

// The two Rxn cases carry keywords that do not match their type: AM1 IRC with one -1 flag yields
// 5, though PM3 IRC on plain atoms yields 7. CHAI shows that a shortened keyword is enough to
// select type 9.
INSTANTIATE_TEST_SUITE_P(
    Archives, OlxArcJobTypeTest,
    ::testing::Values(
        OlxArcJobCase{ "PlainKeywordsOptimise", "AM1 T=AUTO", OlxArcPlainAtoms, 2, nullptr },
        OlxArcJobCase{ "OneRxnFlagIsAPathWhateverTheKeywords", "AM1 IRC", OlxArcOneRxnAtoms, 5,
                       &COrlexResultData::hasRxnPath },
        OlxArcJobCase{ "TwoRxnFlagsAreAGridWhateverTheKeywords", "AM1 1SCF", OlxArcTwoRxnAtoms, 11, nullptr },
        OlxArcJobCase{ "IRC", "PM3 IRC", OlxArcPlainAtoms, 7, &COrlexResultData::hasIRCPath },
        OlxArcJobCase{ "AbbreviatedChain", "PM3 CHAI", OlxArcPlainAtoms, 9, &COrlexResultData::hasChainCoordinate },
        OlxArcJobCase{ "Anneal", "AM1 ANNEAL", OlxArcPlainAtoms, 6, &COrlexResultData::hasAnnealing }),
    [](const ::testing::TestParamInfo<OlxArcJobCase>& info) { return info.param.name; });

TEST(ConnectionOlxArcTest, AnnealStructuresArePlottedByTheirNumberAndTheLastIsCurrent)
{
    // The three structures are identical, so only their place in the archive can give them the
    // values 1 to 3.
    OlxArcRead read(OlxArcStructure("AM1 ANNE") + OlxArcStructure("AM1 ANNE") + OlxArcStructure("AM1 ANNE"),
                    QStringLiteral("run.arc"));
    ASSERT_EQ(read.records, 3);
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(read.Record(s)->reactionCoordinate, double(s));
        EXPECT_EQ(read.Record(s)->structureNumber, s);
    }
    // The job's final structure is the one shown.
    EXPECT_EQ(read.current, read.Record(3));
}

// ---- Data sections

struct OlxArcSectionCase
{
    const char* name;
    QByteArray file;
    QString first;  // sections of structure 1
    QString second; // of structure 2, when there is one
};

class OlxArcSectionTest : public ::testing::TestWithParam<OlxArcSectionCase>
{
};

// The search for a section starts after the atoms and must stop at the next structure, or
// structure 1 would pick up text that belongs to structure 2.
TEST_P(OlxArcSectionTest, AreTheStructuresOwn)
{
    const OlxArcSectionCase& c = GetParam();
    OlxArcRead read(c.file, QStringLiteral("run.arc"));
    ASSERT_GE(read.records, 1);
    EXPECT_EQ(read.Record(1)->additionalInput, c.first);
    if (read.records > 1) {
        EXPECT_EQ(read.Record(2)->additionalInput, c.second);
    }
    EXPECT_TRUE(read.Failure().isEmpty());
}

// Sections come back in capitals, with runs of blanks cut to one, blank lines dropped and no line
// break at the end: "$$ rxnpath   data" becomes "$$ RXNPATH DATA". A timestamp stops the reading
// in either place, but inside a section its line is kept as the last one, so "more" is left out.
// In the last case no zero row follows the atoms; the $$ line ends them and still opens the
// section.
INSTANTIATE_TEST_SUITE_P(
    Archives, OlxArcSectionTest,
    ::testing::Values(
        OlxArcSectionCase{ "KeepTheirEndLine",
                           OlxArcStructure("AM1", OlxArcPlainAtoms,
                                           "$$ rxnpath   data\n  1.0   1.1\n\n$$   end of data\n stray text\n"),
                           QStringLiteral("$$ RXNPATH DATA\n1.0 1.1\n$$ END OF DATA"), {} },
        OlxArcSectionCase{ "TimestampBeforeAnySectionEndsAnEmptySearch",
                           OlxArcStructure("AM1", OlxArcPlainAtoms, "Timestamp: 12:00\n$$ late\n$$ end\n"), {}, {} },
        OlxArcSectionCase{ "TimestampInsideASectionBelongsToIt",
                           OlxArcStructure("AM1", OlxArcPlainAtoms, "$$ reclas\n 3 4\ntimestamp: 12:00\nmore\n"),
                           QStringLiteral("$$ RECLAS\n3 4\nTIMESTAMP: 12:00"), {} },
        OlxArcSectionCase{ "ASearchEndsAtTheNextStructure",
                           OlxArcStructure("AM1") + OlxArcStructure("AM1", OlxArcPlainAtoms, "$$ second\n$$end\n"),
                           {}, QStringLiteral("$$ SECOND\n$$END") },
        OlxArcSectionCase{ "ASectionMayEndTheAtoms",
                           QByteArray("      FINAL GEOMETRY OBTAINED\n AM1\n Title\n\n")
                               + OlxArcPlainAtoms + "$$ rxnpath\n 1.5\n$$ end\n",
                           QStringLiteral("$$ RXNPATH\n1.5\n$$ END"), {} }),
    [](const ::testing::TestParamInfo<OlxArcSectionCase>& info) { return info.param.name; });

// ---- Coulson charges

TEST(ConnectionOlxArcTest, CoulsonChargesAreAnnouncedOnlyWhenEveryAtomHasOne)
{
    // Each row has the symbol, three pairs of value and flag, three reference atoms and then the
    // charge, which makes the charge the eleventh word.
    const char* charged = "  O  0.000000  0    0.000000  0  0.000000  0  0  0  0  -0.3800\n"
                          "  H  0.960000  1    0.000000  0  0.000000  0  1  0  0   0.1900\n"
                          "  H  0.960000  1  104.500000  1  0.000000  0  1  2  0   0.1900\n";
    // The second row stops after its reference atoms, which leaves ten words and no charge for the
    // middle atom.
    const char* oneMissing = "  O  0.000000  0    0.000000  0  0.000000  0  0  0  0  -0.3800\n"
                             "  H  0.960000  1    0.000000  0  0.000000  0  1  0  0\n"
                             "  H  0.960000  1  104.500000  1  0.000000  0  1  2  0   0.1900\n";
    for (const bool all : { true, false }) {
        OlxArcRead read(OlxArcStructure("AM1", all ? charged : oneMissing), QStringLiteral("run.arc"));
        ASSERT_EQ(read.records, 1);
        const COrlexResultData* record = read.Record(1);
        EXPECT_EQ(record->hasCoulsonCharges, all);
        // Either way the charges read stay with the atoms.
        EXPECT_DOUBLE_EQ(record->atomList->AtomAt(0)->GetMMData().Charge(CMMData::Coulson), -0.38);
        // The third atom stands after the gap, so finding 0.19 here shows that a missing charge
        // does not shift the later ones.
        EXPECT_DOUBLE_EQ(record->atomList->AtomAt(2)->GetMMData().Charge(CMMData::Coulson), 0.19);
    }
}

// ---- A real-shaped archive

TEST(ConnectionOlxArcTest, ReadsEveryStructureOfAnOptimisationArchive)
{
    OlxArcRead read(OlxArcFixture("water.arc"), QStringLiteral("water.arc"));
    ASSERT_EQ(read.records, 2);
    for (int s = 1; s <= 2; ++s) {
        const COrlexResultData* record = read.Record(s);
        SCOPED_TRACE(s);
        EXPECT_EQ(record->title, QStringLiteral("Water, UHF in a continuum"));
        EXPECT_EQ(record->comment, QStringLiteral("two steps"));
        // The keywords as the engine names them in full.
        EXPECT_TRUE(record->route.contains(QLatin1String("singlet"))) << qPrintable(record->route);
        EXPECT_TRUE(record->route.contains(QLatin1String("cosmo"))) << qPrintable(record->route);
        EXPECT_EQ(record->orlexSolvation, 1);    // COSMO
        EXPECT_EQ(record->orlexWaveFunction, 2); // UHF
        EXPECT_EQ(record->orlexJobType, 2);
        EXPECT_TRUE(record->hasCoulsonCharges);
        // Internal coordinates made Cartesian.
        const CAtomList& atoms = *record->atomList;
        ASSERT_EQ(atoms.Count(), 3);
        EXPECT_EQ(atoms.AtomAt(0)->AtomicNumber(), 8);
        // The geometry differs between the steps, 0.97 with 105.0 degrees and then 0.96 with
        // 104.5, so a record filled from the wrong structure fails here.
        const double bond = s == 1 ? 0.97 : 0.96;
        EXPECT_NEAR(CMathUtil::Distance(atoms.AtomAt(0)->Position(), atoms.AtomAt(1)->Position(), 3), bond, 1e-5);
        EXPECT_NEAR(CMathUtil::Distance(atoms.AtomAt(0)->Position(), atoms.AtomAt(2)->Position(), 3), bond, 1e-5);
        // The oxygen is passed second, as the vertex between the two bonds.
        EXPECT_NEAR(CMathUtil::AngleDegrees(atoms.AtomAt(1)->Position(), atoms.AtomAt(0)->Position(),
                                            atoms.AtomAt(2)->Position(), 3),
                    s == 1 ? 105.0 : 104.5, 1e-4);
    }
    EXPECT_DOUBLE_EQ(read.Record(1)->heatOfFormation, -57.1);
    EXPECT_DOUBLE_EQ(read.Record(2)->heatOfFormation, -57.2);
    EXPECT_EQ(read.Record(1)->additionalInput, QString());
    // The section belongs to the second structure and must not show up in the first.
    EXPECT_EQ(read.Record(2)->additionalInput, QStringLiteral("$$ RECLAS\n4 5\n$$ END OF EXTRA DATA"));
    EXPECT_EQ(read.current, read.Record(2));
    EXPECT_TRUE(read.Failure().isEmpty());
}
