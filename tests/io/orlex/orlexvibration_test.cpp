// Vibration sets of the second engine: intensities from transition dipoles
// and the frequency utility's output table.
#include "io/orlex/orlexvibration.h"

#include "../textfile.h"
#include "io/results/resultdata.h"
#include "io/results/vibdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The values the table below writes for mode j (1-based), atom a (1-based)
// and component c (0 x, 1 y, 2 z): each tells where it belongs.
double VibtabFrequency(int j)
{
    // Mode 1 gets -50 and mode 2 gets 50, so the table also carries a frequency below zero whose
    // sign must survive the read.
    return 100.0 * j - 150.0;
}

// Each digit names one index: mode 4, atom 2, z gives 4 + 0.2 + 0.02 = 4.22. A value stored under
// the wrong mode, atom or component therefore can't match by chance for the small indices used
// here.
double VibtabDisplacement(int j, int a, int c)
{
    return j + a / 10.0 + c / 100.0;
}

// The defaults describe a well-formed group of modes 1 to 3 for two atoms. The failure cases
// change one field at a time, so that the label lines, the error line and the rows can disagree
// about how many values they hold.
struct VibtabGroupText
{
    int firstMode = 1;
    int columns = 3;
    int atoms = 2;
    int errorValues = -1; // -1: as many as the columns
    bool dipoleTotal = true;
    bool intensities = true;
    int rowValues = -1; // -1: as many as the columns
    int rows = -1;      // -1: all 3 n
};

// Writes value(first) up to value(first + count - 1) on one line. A first of 1 and a count of 3
// with VibtabFrequency give -50, 50 and 150. std::to_string prints six decimals, enough to carry
// the one- and two-decimal values of these tables without loss.
std::string VibtabNumbers(int first, int count, double (*value)(int))
{
    std::string text;
    for (int j = first; j < first + count; ++j)
        text += "  " + std::to_string(value(j));
    return text + "\n";
}

// One column group of the utility's table.
std::string VibtabGroup(const VibtabGroupText& g)
{
    const int c = g.columns;
    std::string text = "\n FREQ(CM-1):" + VibtabNumbers(g.firstMode, c, VibtabFrequency);
    // This line alone among the labelled ones has its own count, so a case can shorten it while
    // the frequency line still announces the full number of columns.
    text += " ESTIMATED ERROR:" + VibtabNumbers(g.firstMode, g.errorValues < 0 ? c : g.errorValues,
                                                [](int j) { return j * 0.5; });
    text += " F-CST (MDYN/A):" + VibtabNumbers(g.firstMode, c, [](int j) { return double(j); });
    text += " DIP(X):" + VibtabNumbers(g.firstMode, c, [](int j) { return 0.1 * j; });
    text += " DIP(Y):" + VibtabNumbers(g.firstMode, c, [](int j) { return 0.2 * j; });
    text += " DIP(Z):" + VibtabNumbers(g.firstMode, c, [](int j) { return 0.3 * j; });
    if (g.dipoleTotal)
        text += " DIP TOT:" + VibtabNumbers(g.firstMode, c, [](int j) { return 0.5 * j; });
    if (g.intensities)
        text += " IR ITEN:" + VibtabNumbers(g.firstMode, c, [](int j) { return 2.0 * j; });
    text += "\n";
    const int rows = g.rows < 0 ? 3 * g.atoms : g.rows;
    for (int r = 1; r <= rows; ++r) {
        // Rows run x, y, z for one atom before the next atom starts: row 5 gives atom 4 / 3 + 1 =
        // 2 and component 4 % 3 = 1, which is Y. The atom numbers count table rows only, so dummy
        // atoms of the list have no number here.
        const int atom = (r - 1) / 3 + 1;
        const int component = (r - 1) % 3;
        text += "   " + std::to_string(atom) + "  " + "XYZ"[component];
        const int values = g.rowValues < 0 ? c : g.rowValues;
        // With rowValues above the column count the extra value is that of the next mode: four
        // values in a group starting at mode 1 end with mode 4.
        for (int w = 0; w < values; ++w)
            text += "  " + std::to_string(VibtabDisplacement(g.firstMode + w, atom, component));
        text += "\n";
    }
    return text;
}

// The eigenvalue count fixes how many modes the table has to hold: the tests expect 5 + lowest for
// a linear molecule and 6 + lowest otherwise. A negative lowest leaves the line out, whereas 0
// still writes it, which the zero-count case relies on.
std::string VibtabHeader(int lowest, bool linear)
{
    std::string text = " ORLEX FREQUENCY ANALYSIS\n";
    if (linear)
        text += " THE MOLECULAR CONFORMATION IS CLASSIFIED LINEAR\n";
    if (lowest >= 0)
        text += "   " + std::to_string(lowest) + " LOWEST EIGENVALUES OF THE HESSIAN HAVE BEEN ACCURATELY CALCULATED.\n";
    return text + "\n          Frequencies and Normal Modes\n";
}

// A list of atoms of the given elements.
std::unique_ptr<CAtomList> VibtabAtoms(std::initializer_list<int> elements)
{
    auto list = std::make_unique<CAtomList>();
    list->Reset(int(elements.size()));
    int i = 0;
    for (int element : elements)
        list->AtomAt(i++)->SetAtomicNumber(element);
    return list;
}

// Holds both results of one read. The tests expect a set without an error or an error without a
// set.
struct VibtabRead
{
    std::unique_ptr<CError> error;
    std::unique_ptr<CVibData> set;
};

// The temporary file only has to last for the call, as the error and the set are handed back
// through owning pointers.
VibtabRead VibtabReadText(const CAtomList* list, const std::string& text)
{
    TextFile file(QByteArray::fromStdString(text), QStringLiteral("vibtab.out"));
    VibtabRead read;
    read.error = ReadOlxVibtabOutput(list, file.Path(), &read.set);
    return read;
}

// Two atoms, linear: the table must hold all six modes.
std::string VibtabTwoAtomTable()
{
    VibtabGroupText first;
    VibtabGroupText second;
    // Modes 4 to 6 follow the default group's 1 to 3, which makes the six that the header
    // announces with 5 + 1.
    second.firstMode = 4;
    return VibtabHeader(1, true) + VibtabGroup(first) + VibtabGroup(second);
}

} // namespace

TEST(OlxVibtabTest, ReadsEveryValueOfEveryGroup)
{
    // A dummy atom between the two takes no rows and no mass.
    auto atoms = VibtabAtoms({ 6, 110, 8 });
    // The oxygen is at index 2 of the list but index 1 of the set, because the dummy is passed
    // over. Its mass is entered with a minus sign and expected back as the positive 17.9992.
    atoms->AtomAt(2)->massData.SetMass(0, -17.9992);
    VibtabRead read = VibtabReadText(atoms.get(), VibtabTwoAtomTable());
    ASSERT_FALSE(read.error) << qPrintable(read.error->Text());
    ASSERT_TRUE(read.set);
    const CVibData& set = *read.set;
    EXPECT_EQ(set.numAtoms, 2);
    EXPECT_EQ(set.numModes, 6);
    EXPECT_EQ(set.sourceCode, 0);
    ASSERT_EQ(set.masses.size(), 2u);
    EXPECT_NEAR(set.masses[0], 12.011, 0.001);
    EXPECT_DOUBLE_EQ(set.masses[1], 17.9992);
    for (int j = 1; j <= 6; ++j) {
        const CVibMode& mode = set.modes[std::size_t(j - 1)];
        EXPECT_DOUBLE_EQ(mode.frequency, VibtabFrequency(j)) << j;
        EXPECT_DOUBLE_EQ(mode.frequencyError, j * 0.5) << j;
        EXPECT_DOUBLE_EQ(mode.forceConstant, j) << j;
        EXPECT_DOUBLE_EQ(mode.transitionDipole[0], 0.1 * j) << j;
        EXPECT_DOUBLE_EQ(mode.transitionDipole[1], 0.2 * j) << j;
        EXPECT_DOUBLE_EQ(mode.transitionDipole[2], 0.3 * j) << j;
        EXPECT_DOUBLE_EQ(mode.transitionDipoleTotal, 0.5 * j) << j;
        // From the total dipole, not the intensity line.
        EXPECT_NEAR(mode.irIntensity, 0.25 * j * j * 42.255, 1e-9) << j;
        ASSERT_EQ(mode.displacements.size(), 6u);
        for (int a = 1; a <= 2; ++a) {
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(mode.displacements[std::size_t(3 * (a - 1) + c)], VibtabDisplacement(j, a, c), 1e-6)
                    << j << " " << a << " " << c;
        }
    }
    EXPECT_TRUE(set.flags & CVibData::IRIntensities);
}

TEST(OlxVibtabTest, ALinearMoleculeAnnouncingFourEigenvaluesNeedsNineModes)
{
    auto atoms = VibtabAtoms({ 8, 6, 8 });
    std::string groups;
    for (int first : { 1, 4, 7 }) {
        VibtabGroupText g;
        g.firstMode = first;
        g.atoms = 3;
        groups += VibtabGroup(g);
    }
    VibtabRead linear = VibtabReadText(atoms.get(), VibtabHeader(4, true) + groups);
    ASSERT_FALSE(linear.error) << qPrintable(linear.error->Text());
    EXPECT_EQ(linear.set->numModes, 9);
    // Bent, the same count would announce ten.
    VibtabRead bent = VibtabReadText(atoms.get(), VibtabHeader(4, false) + groups);
    ASSERT_TRUE(bent.error);
    EXPECT_EQ(bent.error->Text(), QStringLiteral("Invalid Vibration Data"));
    EXPECT_FALSE(bent.set);
}

// The name becomes the suffix of the generated test's name, so it must be unique in the table and
// made of letters and digits only.
struct VibtabFailureCase
{
    const char* name;
    std::string text;
    const char* message;
};

class OlxVibtabFailureTest : public ::testing::TestWithParam<VibtabFailureCase>
{
};

// The atoms stay the same for all cases, two real ones and thus six modes at most, so that the
// outcome depends on the text alone.
TEST_P(OlxVibtabFailureTest, ReportsOneMessageAndNoSet)
{
    auto atoms = VibtabAtoms({ 6, 8 });
    VibtabRead read = VibtabReadText(atoms.get(), GetParam().text);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->Text(), QLatin1String(GetParam().message));
    EXPECT_EQ(read.error->Severity(), CError::Error);
    EXPECT_FALSE(read.set);
}

namespace {

VibtabGroupText VibtabSecondGroup()
{
    VibtabGroupText g;
    g.firstMode = 4;
    return g;
}

// The group is taken by value, so the caller's stays as it was and the changed copy can go
// straight into VibtabGroup. The member pointer reaches the int fields only.
VibtabGroupText VibtabWith(VibtabGroupText g, int VibtabGroupText::*field, int value)
{
    g.*field = value;
    return g;
}

} // namespace

// The number in a "Bad Vibration" message is the first mode of the group being read, not the
// column at fault: a short error line in the second group reports 4, though its missing value
// belongs to mode 6. A table that merely stops early gives "Invalid Vibration Data" instead. In
// "NoTable" the cut at 60 characters falls inside the line about the linear conformation, so
// neither the eigenvalue line nor the modes heading is left.
INSTANTIATE_TEST_SUITE_P(
    Tables, OlxVibtabFailureTest,
    ::testing::Values(
        VibtabFailureCase{ "ErrorLineOneValueShort",
                           VibtabHeader(1, true) + VibtabGroup(VibtabWith({}, &VibtabGroupText::errorValues, 2))
                               + VibtabGroup(VibtabSecondGroup()),
                           "Bad Vibration = 1" },
        VibtabFailureCase{ "ErrorLineShortInTheSecondGroup",
                           VibtabHeader(1, true) + VibtabGroup({})
                               + VibtabGroup(VibtabWith(VibtabSecondGroup(), &VibtabGroupText::errorValues, 2)),
                           "Bad Vibration = 4" },
        VibtabFailureCase{ "FewerModesThanAnnounced", VibtabHeader(1, true) + VibtabGroup({}),
                           "Invalid Vibration Data" },
        VibtabFailureCase{ "RowWithAValueTooMany",
                           VibtabHeader(1, true) + VibtabGroup(VibtabWith({}, &VibtabGroupText::rowValues, 4)),
                           "Bad Vibration = 1" },
        VibtabFailureCase{ "FileEndsInsideTheRows",
                           VibtabHeader(1, true) + VibtabGroup(VibtabWith({}, &VibtabGroupText::rows, 5)),
                           "Bad Vibration = 1" },
        VibtabFailureCase{ "LabelLineBeyondTheModes",
                           VibtabHeader(1, true) + VibtabGroup({})
                               + VibtabGroup(VibtabWith(VibtabSecondGroup(), &VibtabGroupText::columns, 4)),
                           "Bad Vibration = 4" },
        // Seven modes announced for a set of six: rows of a third group
        // would go beyond them.
        VibtabFailureCase{ "RowsBeyondTheModes",
                           VibtabHeader(1, false) + VibtabGroup({}) + VibtabGroup(VibtabSecondGroup())
                               + "   1  X  0.1 0.2 0.3\n",
                           "Bad Vibration = 7" },
        VibtabFailureCase{ "LargestAnnouncedCountDoesNotWrap",
                           VibtabHeader(2147483647, false) + VibtabGroup({}) + VibtabGroup(VibtabSecondGroup()),
                           "Invalid Vibration Data" },
        VibtabFailureCase{ "NoTable", VibtabHeader(1, true).substr(0, 60), "Can't Find Vibration Data" },
        VibtabFailureCase{ "EigenvalueLineWithoutCount",
                           " LOWEST EIGENVALUES OF THE HESSIAN HAVE BEEN ACCURATELY CALCULATED.\n AND NORMAL MODES\n",
                           "Failed to read number of lowest non-zero eigenvalues of the Hessian" },
        VibtabFailureCase{ "EigenvalueCountZero", VibtabHeader(0, false),
                           "Failed to read number of lowest non-zero eigenvalues of the Hessian" }),
    [](const ::testing::TestParamInfo<VibtabFailureCase>& info) { return std::string(info.param.name); });

TEST(OlxVibtabTest, MissingFileAndNoAtoms)
{
    auto atoms = VibtabAtoms({ 6, 8 });
    // The pointer starts out filled to show that a failed read empties it, rather than leaving an
    // older set that could pass for the result.
    std::unique_ptr<CVibData> set = std::make_unique<CVibData>(1, QString(), QString(), 0);
    std::unique_ptr<CError> error = ReadOlxVibtabOutput(atoms.get(), QStringLiteral("/nonexistent/vibtab.out"), &set);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Text(), QStringLiteral("The OlxVibtab output file cannot be opened for reading"));
    EXPECT_FALSE(set);

    const auto empty = VibtabAtoms({});
    const auto dummies = VibtabAtoms({ 110, 110 });
    // The table is the one that reads well for two atoms, so only the list can cause the error.
    // The cast gives the null the same type as the other two entries, without which the braced
    // list has no single element type.
    for (const CAtomList* list : { empty.get(), dummies.get(), static_cast<CAtomList*>(nullptr) }) {
        VibtabRead read = VibtabReadText(list, VibtabTwoAtomTable());
        ASSERT_TRUE(read.error);
        EXPECT_EQ(read.error->Text(), QStringLiteral("No atoms"));
    }
}

// ---- Intensities from dipoles

TEST(OrlexIRIntensityTest, DipoleSquaredScaledAndTheFlagForAllModes)
{
    // HUGE_VAL marks a value that was not read. The three cases are a dipole that wins over a
    // given intensity (7.0 is replaced by 0.25 * 42.255), an intensity of 3.0 that is scaled by
    // the same factor when there is no dipole, and a mode with neither, which stays unset and
    // takes the flag away from the whole set.
    struct Case
    {
        double dipoles[2];
        double intensities[2];
        double expected[2];
        bool flag;
    };
    const double u = HUGE_VAL;
    for (const Case& c : { Case{ { 2.0, 0.5 }, { u, 7.0 }, { 4.0 * 42.255, 0.25 * 42.255 }, true },
                           Case{ { u, 0.5 }, { 3.0, u }, { 3.0 * 42.255, 0.25 * 42.255 }, true },
                           Case{ { u, 0.5 }, { u, u }, { u, 0.25 * 42.255 }, false } }) {
        CVibData set(1, QString(), QString(), 0);
        // The flag starts as the opposite of what is expected, so the call has to set it as well
        // as clear it; leaving it alone would fail.
        set.flags = c.flag ? 0 : CVibData::IRIntensities;
        for (int i = 0; i < 2; ++i) {
            set.modes[std::size_t(i)].transitionDipoleTotal = c.dipoles[i];
            set.modes[std::size_t(i)].irIntensity = c.intensities[i];
        }
        IRIntensitiesFromDipoles(&set, 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_DOUBLE_EQ(set.modes[std::size_t(i)].irIntensity, c.expected[i]) << i;
        EXPECT_EQ(bool(set.flags & CVibData::IRIntensities), c.flag);
    }
    // Only the given modes are looked at, and never more than the set has.
    CVibData set(1, QString(), QString(), 0);
    // With everything unset but the first dipole, looking at one mode finds all it needs and sets
    // the flag. The later call with 1000 also meets the second mode, which has neither value, and
    // must clear the flag again.
    UnsetOrlexModeValues(&set);
    set.modes[0].transitionDipoleTotal = 1.0;
    IRIntensitiesFromDipoles(&set, 1);
    EXPECT_TRUE(set.flags & CVibData::IRIntensities);
    EXPECT_EQ(set.modes[1].irIntensity, HUGE_VAL);
    IRIntensitiesFromDipoles(&set, 1000);
    EXPECT_FALSE(set.flags & CVibData::IRIntensities);
}

// The record keeps the set and the returned pointer only refers to it. Two atoms give 3 * 2 = 6
// modes, whose optional values start as HUGE_VAL, so that a missing value differs from a true
// zero; the frequency starts at 0.
TEST(OrlexIRIntensityTest, NewOrlexSetsStartUnset)
{
    CResultData record;
    CVibData* set = InitOrlexVibData(&record, 2);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(record.VibData(0), set);
    EXPECT_EQ(set->name, QStringLiteral("Isotopologue 0"));
    EXPECT_EQ(set->sourceCode, 0);
    ASSERT_EQ(set->modes.size(), 6u);
    for (const CVibMode& mode : set->modes) {
        EXPECT_EQ(mode.irIntensity, HUGE_VAL);
        EXPECT_EQ(mode.frequencyError, HUGE_VAL);
        EXPECT_EQ(mode.transitionDipoleTotal, HUGE_VAL);
        EXPECT_EQ(mode.transitionDipole[2], HUGE_VAL);
        EXPECT_EQ(mode.frequency, 0.0);
    }
    // A count of zero atoms yields null and also leaves the record without the set made above, so
    // that pointer is not used after this call.
    EXPECT_EQ(InitOrlexVibData(&record, 0), nullptr);
    EXPECT_EQ(record.VibDataCount(), 0);
}
