// The force-constant partitions of the output-listing reader: the number of
// modes, the column groups of the normal-mode table and their bounds.
#include "io/orlex/connectionolxout.h"

#include "olxoutlisting.h"
#include "rbuilder/atoms/atom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Four atoms with three coordinates each give 12 displacement rows, which is why the cases built
// on this list pass 12 as the row count of a group. The list is static because the cases keep its
// address until they run.
const std::vector<olxout::Atom>& FreqAmmonia()
{
    static const std::vector<olxout::Atom> atoms = { { "N", 0.0, 0.0, 0.0 }, { "H", 0.94, 0.0, -0.38 },
                                                     { "H", -0.47, 0.81, -0.38 }, { "H", -0.47, -0.81, -0.38 } };
    return atoms;
}

// The four atoms lie on the z axis, so the geometry fits the classification that FreqLinear
// announces; it has 12 rows as well.
const std::vector<olxout::Atom>& FreqAcetylene()
{
    static const std::vector<olxout::Atom> atoms = { { "H", 0.0, 0.0, -1.66 }, { "C", 0.0, 0.0, -0.6 },
                                                     { "C", 0.0, 0.0, 0.6 }, { "H", 0.0, 0.0, 1.66 } };
    return atoms;
}

// The dummy stands second, before the hydrogens, so leaving it out shifts the atoms behind it.
// Three of the four entries are real, which gives 9 rows and 9 modes.
const std::vector<olxout::Atom>& FreqWaterAndDummy()
{
    static const std::vector<olxout::Atom> atoms = { { "O", 0.0, 0.0, 0.0 }, { "XX", 0.0, 0.0, 1.0 },
                                                     { "H", 0.95, 0.0, 0.0 }, { "H", -0.24, 0.92, 0.0 } };
    return atoms;
}

const QByteArray FreqLinear = " CONFORMATION IS CLASSIFIED LINEAR\n";

QByteArray FreqLowest(long long m)
{
    return "\n  " + QByteArray::number(m) + " LOWEST EIGENVALUES OF THE HESSIAN HAVE BEEN ACCURATELY CALCULATED.\n";
}

} // namespace

struct FreqCase
{
    const char* name;
    QByteArray keywords;
    const std::vector<olxout::Atom>* atoms;
    QByteArray beforeModes; // lines of the force section before the table
    QByteArray groups;
    // A set can be dropped after some of its modes were counted: ErrorLineOneShort expects 0 here
    // and 6 in modesRead.
    int modes; // of a set that was kept; 0: none kept
    int modesRead; // the record's count
    QString message; // empty: none
    // When set, no timing section follows, so the listing stops right after the last row of the
    // groups.
    bool tableEndsTheFile = false;
};

class OlxOutFreqTest : public ::testing::TestWithParam<FreqCase>
{
};

TEST_P(OlxOutFreqTest, ReadsTheNormalModes)
{
    const FreqCase& c = GetParam();
    // beforeModes goes between the force title and the table title, since the lines there change
    // how many modes are expected of the table.
    COlxOutTestReader reader(olxout::Header(c.keywords) + olxout::MethodLine() + olxout::CartesianGeometry(*c.atoms)
                             + olxout::ForceTitle() + c.beforeModes + olxout::ModesTitle() + c.groups
                             + (c.tableEndsTheFile ? QByteArray() : olxout::Timing()));
    // An empty message demands a silent read. Otherwise the message must merely be present and the
    // severity is left open, since a complaint can go with a set that is kept.
    if (c.message.isEmpty())
        EXPECT_EQ(reader.Severest(), 0) << qPrintable(reader.TakeMessages().join('\n'));
    else
        EXPECT_TRUE(reader.HasMessage(c.message)) << qPrintable(c.message);
    ASSERT_EQ(reader.RecordCount(), 1);
    const COrlexResultData* record = reader.Record(0);
    EXPECT_EQ(record->numVibModes, c.modesRead);
    // Without a set there is no VibData(0) to look at, so the case ends here; the count checked
    // above can still be greater than zero.
    if (c.modes == 0) {
        EXPECT_FALSE(record->HasVibrations());
        EXPECT_EQ(record->VibDataCount(), 0);
        return;
    }
    ASSERT_TRUE(record->HasVibrations());
    const CVibData* set = record->VibData(0);
    const int realAtoms = record->atomList->AtomCount(true);
    EXPECT_EQ(set->name, QStringLiteral("Isotopologue 0"));
    EXPECT_EQ(set->numModes, c.modes);
    // The mode array is sized by the atoms, not by the modes read: AnnealWithFourLowest has
    // numModes 4 but 12 entries. The asserts also keep the indexing below in range.
    ASSERT_EQ(int(set->modes.size()), 3 * realAtoms);
    ASSERT_EQ(int(set->masses.size()), realAtoms);
    EXPECT_DOUBLE_EQ(set->masses[0], record->atomList->AtomAt(0)->massData.GetMass(0, true, false));
    for (int k = 1; k <= c.modes; ++k) {
        const CVibMode& mode = set->modes[std::size_t(k - 1)];
        EXPECT_DOUBLE_EQ(mode.frequency, 100.0 * k) << k;
        // The intensity grows with the square of the dipole total: mode 2 has a total of 0.2, so
        // 42.255 * 0.04 = 1.6902.
        EXPECT_NEAR(mode.irIntensity, 42.255 * 0.01 * k * k, 1e-3) << k;
        EXPECT_NEAR(mode.transitionDipoleTotal, 0.1 * k, 1e-12) << k;
        // Row and mode both enter the value, so swapped or shifted columns show up: row 5 of mode
        // 2 must be 0.05 + 0.0002 = 0.0502.
        for (int r = 1; r <= 3 * realAtoms; ++r)
            EXPECT_NEAR(mode.displacements[std::size_t(r - 1)], r / 100.0 + k / 10000.0, 1e-9) << k << " " << r;
    }
}

// Four atoms need 12 modes unless a lowest-eigenvalue line gives a count m. Then m + 6 are
// expected, or m + 5 if the linear line came before it, or m alone with ANNEAL: for m = 4 that is
// 10, 9 and 4. A group that fails leaves the modes of earlier groups in the count but costs the
// whole set, hence 0 kept and 6 read. With m = 2147483647, where m + 6 does not fit a 32-bit int,
// all 12 modes are still read before mode 13 is reported.
INSTANTIATE_TEST_SUITE_P(
    Tables, OlxOutFreqTest,
    ::testing::Values(
        FreqCase{ "FourAtomsAllModes", "PM3", &FreqAmmonia(), "",
                  olxout::ModeGroup(1, 6, 12) + "\n" + olxout::ModeGroup(7, 6, 12), 12, 12, "" },
        FreqCase{ "FourAtomsSixModesPrinted", "PM3", &FreqAmmonia(), "", olxout::ModeGroup(1, 6, 12), 0, 6,
                  "Invalid Vibration Data", true },
        FreqCase{ "RowsLabelledByAtom", "PM3", &FreqAmmonia(), "",
                  olxout::ModeGroup(1, 6, 12, true, true) + "\n" + olxout::ModeGroup(7, 6, 12, true, true), 12, 12, "" },
        FreqCase{ "LinearWithFourLowest", "PM3", &FreqAcetylene(), FreqLinear + FreqLowest(4),
                  olxout::ModeGroup(1, 5, 12) + "\n" + olxout::ModeGroup(6, 4, 12), 9, 9, "" },
        FreqCase{ "AnnealWithFourLowest", "PM3 ANNEAL", &FreqAcetylene(), FreqLinear + FreqLowest(4),
                  olxout::ModeGroup(1, 4, 12), 4, 4, "" },
        FreqCase{ "LinearAfterTheLowestLineDoesNotCount", "PM3", &FreqAcetylene(), FreqLowest(4) + FreqLinear,
                  olxout::ModeGroup(1, 5, 12) + "\n" + olxout::ModeGroup(6, 5, 12), 10, 10, "" },
        FreqCase{ "DummyAtomsAreLeftOut", "PM3", &FreqWaterAndDummy(), "", olxout::ModeGroup(1, 9, 9), 9, 9, "" },
        FreqCase{ "ErrorLineOneShort", "PM3", &FreqAmmonia(), "",
                  olxout::ModeGroup(1, 6, 12) + "\n"
                      + QByteArray(olxout::ModeGroup(7, 6, 12)).replace(" ERROR  (CM-1) 1.00", " ERROR  (CM-1)"),
                  0, 6, "Bad Vibration = 7" },
        // The line after a group's last row is looked at: it may start the
        // next group, of the same width or of another.
        FreqCase{ "NextGroupRightAfterTheLastRow", "PM3", &FreqAmmonia(), "",
                  olxout::ModeGroup(1, 6, 12) + olxout::ModeGroup(7, 6, 12), 12, 12, "" },
        FreqCase{ "NarrowerGroupRightAfterTheLastRow", "PM3", &FreqAmmonia(), "",
                  olxout::ModeGroup(1, 7, 12) + olxout::ModeGroup(8, 5, 12), 12, 12, "" },
        FreqCase{ "ValuesBeyondTheModes", "PM3", &FreqAmmonia(), "",
                  olxout::ModeGroup(1, 6, 12) + "\n" + olxout::ModeGroup(7, 8, 12), 0, 6, "Bad Vibration = 7" },
        FreqCase{ "LowestCountBeyondTheModes", "PM3", &FreqAmmonia(), FreqLowest(2147483647),
                  olxout::ModeGroup(1, 6, 12) + "\n" + olxout::ModeGroup(7, 6, 12), 0, 12, "Bad Vibration = 13" },
        FreqCase{ "GradientTooLargeStillReadsTheTable", "PM3", &FreqAmmonia(),
                  " ** RMS GRADIENT IS TOO LARGE FOR FORCE MATRIX\n",
                  olxout::ModeGroup(1, 6, 12) + "\n" + olxout::ModeGroup(7, 6, 12), 12, 12,
                  "Frequencies not computed because gradient was too large." },
        FreqCase{ "UnreadableOrientedCoordinates", "PM3", &FreqAmmonia(),
                  "\n          ORIENTATION OF MOLECULE IN FORCE CALCULATION\n    NO.  ATOM   X   Y   Z\n"
                  "     1    N    nothing\n\n",
                  olxout::ModeGroup(1, 6, 12) + "\n" + olxout::ModeGroup(7, 6, 12), 12, 12,
                  "Error Reading Oriented Coordinate" }),
    [](const ::testing::TestParamInfo<FreqCase>& info) { return std::string(info.param.name); });

TEST(ConnectionOlxOutFreqTest, AnUnreadableLowestEigenvalueCountEndsTheRead)
{
    struct Case
    {
        QByteArray line;
        QString message;
    };
    // Zero is a readable number but not a usable count, and the second line has no number at all,
    // so the two fail with different messages.
    for (const Case& c : { Case{ FreqLowest(0), "Failed to read number of lowest non-zero eigenvalues of the Hessian\n"
                                                "for result geometry 1" },
                           Case{ "  LOWEST EIGENVALUES OF THE HESSIAN HAVE BEEN ACCURATELY CALCULATED.\n",
                                 "Unable to read data item" } }) {
        COlxOutTestReader reader(olxout::Header() + olxout::MethodLine() + olxout::CartesianGeometry(FreqAmmonia())
                                 + olxout::ForceTitle() + c.line + olxout::ModesTitle() + olxout::ModeGroup(1, 6, 12)
                                 + olxout::Timing());
        // Both cases must end in an error, not a warning, and a further message must name the
        // method that gave up.
        EXPECT_EQ(reader.Severest(), CError::Error);
        EXPECT_TRUE(reader.HasMessage(c.message)) << qPrintable(c.message);
        EXPECT_TRUE(reader.HasMessage(QStringLiteral("CConnectionOlxOut::Parse_Freq()")));
    }
}

TEST(ConnectionOlxOutFreqTest, OrientedCoordinatesReplaceTheAtomsOfTheStructure)
{
    COlxOutTestReader reader(olxout::Header() + olxout::MethodLine() + olxout::CartesianGeometry(olxout::Water())
                             + olxout::ForceTitle()
                             + olxout::OrientedCoordinates({ { "O", 0.1, 0.0, 0.0 }, { "H", 1.05, 0.0, 0.0 },
                                                             { "H", -0.14, 0.92, 0.0 } })
                             + olxout::ModesTitle() + olxout::ModeGroup(1, 9, 9) + olxout::Timing());
    ASSERT_EQ(reader.Severest(), 0) << qPrintable(reader.TakeMessages().join('\n'));
    const CAtomList* atoms = reader.Record(0)->atomList.get();
    ASSERT_EQ(atoms->Count(), 3);
    // The 1.05 of the first hydrogen comes from the oriented block, which follows the Cartesian
    // geometry in the listing and has to win over it.
    EXPECT_DOUBLE_EQ(atoms->AtomAt(1)->Position()[0], 1.05);
    EXPECT_TRUE(atoms->AllOptFlagsSet(true));
    EXPECT_TRUE(reader.Record(0)->HasVibrations());
}
