// The result block of the output-listing reader: charges, orbitals, bond
// orders, excited states and the short sections read in place. Every
// listing agrees with the charge and multiplicity check of the read, so
// orbitals that are read stay.
#include "io/orlex/connectionolxout.h"

#include "dialogs/orbitals/molist.h"
#include "olxoutlisting.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/mmdata.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// H2CN: 11 valence electrons.
const std::vector<olxout::Atom>& ResultMethyleneAmidogen()
{
    // The 11 electrons match SpinElectrons(6, 5), six of one spin and five of the other, so one
    // electron stays unpaired.
    static const std::vector<olxout::Atom> atoms = { { "H", 0.0, 0.94, -0.6 }, { "C", 0.0, 0.0, 0.0 },
                                                     { "N", 0.0, 0.0, 1.25 }, { "H", 0.0, -0.94, -0.6 } };
    return atoms;
}

// A structure's results: electron counts, geometry, then the body.
QByteArray ResultListing(const QByteArray& electrons, const QByteArray& body, const QByteArray& keywords = "PM3",
                         const std::vector<olxout::Atom>& atoms = olxout::Water())
{
    // The electron counts have to fit the atoms: water goes with FilledLevels(4) for its 8 valence
    // electrons, hydrogen cyanide with FilledLevels(5) for its 10.
    return olxout::Header(keywords) + olxout::MethodLine() + electrons + olxout::CartesianGeometry(atoms) + body
        + olxout::Timing();
}

double ResultEnergy(int orbital, double shift)
{
    // Orbital numbers start at 1: orbital 1 lies at -35 and orbital 8 at 0. The shift moves a
    // whole set, so a test can tell which of two blocks a list came from.
    return -40.0 + 5.0 * orbital + shift;
}

// An eigenvector block: column groups of orbital numbers, energies,
// symmetry labels and two coefficient rows.
QByteArray ResultEigenvectors(const QByteArray& title, int orbitals, int perGroup, double shift = 0.0,
                              const char* separator = "   ")
{
    QByteArray text = "\n          " + title + "\n\n";
    // Twelve orbitals at five per group give 1 to 5, 6 to 10 and 11 to 12; std::min cuts the last
    // group short.
    for (int first = 1; first <= orbitals; first += perGroup) {
        const int last = std::min(orbitals, first + perGroup - 1);
        text += " Root No.";
        for (int m = first; m <= last; ++m)
            text += olxout::Format("%10.0f", m);
        text += "\n         ";
        for (int m = first; m <= last; ++m)
            text += olxout::Format(" %9.4f", ResultEnergy(m, shift));
        text += "\n          ";
        // The separator goes between labels only, so the first label keeps its place. With a
        // single blank the labels read "A1 A2 A3", the spacing that LabelsOneBlankApart expects to
        // be refused.
        for (int m = first; m <= last; ++m)
            text += (m == first ? "" : separator) + QByteArray("A") + QByteArray::number(m);
        text += "\n\n";
        // Two rows do for any number of orbitals, because the tests check energies and
        // occupations, not coefficients.
        for (int row = 1; row <= 2; ++row) {
            text += olxout::Format("   S   H  %.0f  ", row);
            for (int m = first; m <= last; ++m)
                text += "   0.1000";
            text += "\n";
        }
        text += "\n";
    }
    return text;
}

QByteArray ResultEigenvalues(const QByteArray& title, int orbitals, double shift)
{
    QByteArray text = "\n          " + title + "\n\n";
    // Eight values go on a line, so ten orbitals fill one line and put two on the next. After an
    // exact multiple of eight the line break is already there, and the two added at the end then
    // give two blank lines instead of one.
    for (int m = 1; m <= orbitals; ++m)
        text += olxout::Format(" %9.4f", ResultEnergy(m, shift)) + (m % 8 == 0 ? "\n" : "");
    return text + "\n\n";
}

// numbers holds the atom numbers to print, one per row, so that a case can print a wrong one.
// linesBeforeTitles puts blank lines between the section title and the column titles, to probe how
// far the reader looks for them.
QByteArray ResultCharges(const QByteArray& title, const std::vector<int>& numbers, int linesBeforeTitles = 1)
{
    QByteArray text = "\n          " + title + "\n";
    for (int i = 0; i < linesBeforeTitles; ++i)
        text += "\n";
    text += "  ATOM NO.   TYPE          CHARGE      No. of ELECS.\n";
    // The charge follows the row, not the printed number: rows 1 to 3 hold -0.1, -0.2 and -0.3,
    // even when the third row is numbered 4.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += olxout::Format("    %.0f          X          %7.4f        6.0000\n", numbers[i], -0.1 * (i + 1));
    return text + "\n";
}

// Only the two boxes of the switched-off reader were raised.
void ExpectNoBoxButTheSwitchedOffReader(const testsupport::ScopedModalAnswers& answers)
{
    EXPECT_EQ(answers.Asked().size(), 2u);
    for (const testsupport::AskedQuestion& asked : answers.Asked())
        EXPECT_TRUE(asked.caption.endsWith(QStringLiteral("Illegally Called"))) << qPrintable(asked.caption);
}

// A point of an unrestricted IRC run: its geometry, then the results with
// both spin sets.
QByteArray ResultUnrestrictedIRCPoint(double length)
{
    // Here the electron counts come after the geometry, unlike in ResultListing. The timing
    // section is left to the caller, which joins several points into one listing.
    return olxout::Format("\n   IRC LENGTH=  %8.4f   HEAT OF FORMATION=  %10.4f\n", length, -50.0)
        + olxout::CartesianGeometry(ResultMethyleneAmidogen()) + olxout::MethodLine() + olxout::SpinElectrons(6, 5)
        + ResultEigenvectors("UHF ALPHA EIGENVECTORS", 8, 5) + ResultEigenvectors("UHF BETA EIGENVECTORS", 8, 5);
}

} // namespace

// ---- Charges

struct ResultChargeCase
{
    const char* name;
    QByteArray body;
    // One value for each of the three water atoms. HUGE_VAL is what Charge gives back for an atom
    // that was assigned no charge.
    std::vector<double> mulliken; // HUGE_VAL: none
    bool hasMulliken;
    bool hasESP;
    QString warning; // empty: none
};

class OlxOutChargeTest : public ::testing::TestWithParam<ResultChargeCase>
{
};

TEST_P(OlxOutChargeTest, ReadsTheTableIntoTheAtoms)
{
    const ResultChargeCase& c = GetParam();
    COlxOutTestReader reader(ResultListing(olxout::FilledLevels(4), c.body));
    const COrlexResultData* record = reader.Record(0);
    ASSERT_EQ(record->atomList->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        // The Mulliken value is looked at in the electrostatic cases too, to show that their
        // numbers do not land in that slot.
        const double charge = record->atomList->AtomAt(i)->GetMMData().Charge(CMMData::Mulliken);
        // HUGE_VAL is compared exactly, since the difference of two infinities is not a number and
        // gives no distance to test.
        if (c.mulliken[std::size_t(i)] == HUGE_VAL)
            EXPECT_EQ(charge, HUGE_VAL) << i;
        else
            EXPECT_NEAR(charge, c.mulliken[std::size_t(i)], 1e-12) << i;
    }
    // The flag stands for a complete table: after a wrong number in the third row two atoms have
    // charges, but the flag stays false.
    EXPECT_EQ(record->hasMullikenCharges, c.hasMulliken);
    EXPECT_EQ(record->hasESPCharges, c.hasESP);
    if (c.warning.isEmpty()) {
        EXPECT_EQ(reader.Severest(), 0) << qPrintable(reader.TakeMessages().join('\n'));
    } else {
        EXPECT_EQ(reader.Severest(), CError::Warning);
        EXPECT_TRUE(reader.HasMessage(c.warning));
        EXPECT_TRUE(reader.HasMessage(QStringLiteral("CConnectionOlxOut::GetOrlexCharges()")));
    }
}

// The limit for the column titles lies between the two electrostatic cases: nine blank lines after
// the section title are accepted, ten are not. The title with AVERAGED behind it must be passed
// over without a warning, although it starts with the text of a section that is read. Atom number
// 4 in the third row fits neither the order of the rows nor the three atoms of water.
INSTANTIATE_TEST_SUITE_P(
    Tables, OlxOutChargeTest,
    ::testing::Values(
        ResultChargeCase{ "Mulliken", ResultCharges("MULLIKEN POPULATIONS AND CHARGES", { 1, 2, 3 }),
                          { -0.1, -0.2, -0.3 }, true, false, "" },
        ResultChargeCase{ "AWrongAtomNumberKeepsTheChargesBeforeIt",
                          ResultCharges("MULLIKEN POPULATIONS AND CHARGES", { 1, 2, 4 }), { -0.1, -0.2, HUGE_VAL },
                          false, false, "Error reading Mulliken atomic charge data" },
        ResultChargeCase{ "TitlesTooFarAway", ResultCharges("ELECTROSTATIC POTENTIAL CHARGES", { 1, 2, 3 }, 10),
                          { HUGE_VAL, HUGE_VAL, HUGE_VAL }, false, false, "Error reading ESP atomic charge data" },
        ResultChargeCase{ "ElectrostaticCharges", ResultCharges("ELECTROSTATIC POTENTIAL CHARGES", { 1, 2, 3 }, 9),
                          { HUGE_VAL, HUGE_VAL, HUGE_VAL }, false, true, "" },
        ResultChargeCase{ "AveragedChargesAreNoSection",
                          ResultCharges("ELECTROSTATIC POTENTIAL CHARGES AVERAGED", { 1, 2, 3 }),
                          { HUGE_VAL, HUGE_VAL, HUGE_VAL }, false, false, "" }),
    [](const ::testing::TestParamInfo<ResultChargeCase>& info) { return std::string(info.param.name); });

TEST(ConnectionOlxOutResultTest, CoulsonChargesGoToTheirOwnKind)
{
    COlxOutTestReader reader(ResultListing(olxout::FilledLevels(4), ResultCharges("NET ATOMIC CHARGES", { 1, 2, 3 })));
    ASSERT_EQ(reader.Severest(), 0);
    const COrlexResultData* record = reader.Record(0);
    EXPECT_TRUE(record->hasCoulsonCharges);
    EXPECT_NEAR(record->atomList->AtomAt(2)->GetMMData().Charge(CMMData::Coulson), -0.3, 1e-12);
}

// ---- Orbitals

struct ResultOrbitalCase
{
    const char* name;
    QByteArray text;
    // The length is also the expected number of orbitals. An empty vector demands a null list, not
    // a list without entries.
    std::vector<int> alpha; // occupations; empty: no list
    std::vector<int> beta;
    QString warning; // empty: none
};

class OlxOutOrbitalTest : public ::testing::TestWithParam<ResultOrbitalCase>
{
};

TEST_P(OlxOutOrbitalTest, ReadsTheListsAndOccupations)
{
    const ResultOrbitalCase& c = GetParam();
    // This has to exist before the reader, since the boxes are raised before the reader's
    // constructor returns.
    testsupport::ScopedModalAnswers answers;
    COlxOutTestReader reader(c.text);
    ExpectNoBoxButTheSwitchedOffReader(answers);
    // A failed ASSERT inside the lambda leaves only the lambda, so the other list and the other
    // records are still checked.
    const auto expectList = [](const CMOList* list, const std::vector<int>& occupations, const char* spin) {
        if (occupations.empty()) {
            EXPECT_EQ(list, nullptr) << spin;
            return;
        }
        ASSERT_NE(list, nullptr) << spin;
        ASSERT_EQ(list->Count(), int(occupations.size())) << spin;
        EXPECT_EQ(list->EngineCode(), 2);
        for (int i = 0; i < list->Count(); ++i) {
            EXPECT_EQ(list->Occupation(i), occupations[std::size_t(i)]) << spin << " " << i;
            // i counts from 0 and orbitals from 1, hence i + 1. The shift of 0 matters: in
            // EigenvaluesAfterEigenvectorsAreNotRead the later block is shifted by 1, so its first
            // energy would be -34 instead of -35.
            EXPECT_DOUBLE_EQ(list->Energy(i), ResultEnergy(i + 1, 0.0)) << spin << " " << i;
        }
    };
    ASSERT_GE(reader.RecordCount(), 1);
    // Every record has to give the same lists, so in the series no point may lose its orbitals or
    // take over those of the next.
    for (int i = 0; i < reader.RecordCount(); ++i) {
        const COrlexResultData* record = reader.Record(i);
        expectList(record->alphaMOs.get(), c.alpha, "alpha");
        expectList(record->betaMOs.get(), c.beta, "beta");
    }
    if (c.warning.isEmpty()) {
        EXPECT_EQ(reader.Severest(), 0) << qPrintable(reader.TakeMessages().join('\n'));
    } else {
        EXPECT_TRUE(reader.HasMessage(c.warning));
    }
}

// With 6 and 5 electrons a single set gets five 2s and one 1, while two spin sets get six and five
// 1s; orbitals beyond the electrons get 0. Four electron pairs do not fit into three orbitals, so
// that list is refused as a whole. The failing cases expect both lists to be null: a missing beta
// title also costs the alpha set that came before it. In ClosedShell, 12 orbitals at five per
// group also cover a last group of two.
INSTANTIATE_TEST_SUITE_P(
    Listings, OlxOutOrbitalTest,
    ::testing::Values(
        ResultOrbitalCase{ "ClosedShell",
                           ResultListing(olxout::FilledLevels(5), ResultEigenvectors("RHF EIGENVECTORS", 12, 5), "PM3",
                                         olxout::HydrogenCyanide()),
                           { 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0 }, {}, "" },
        ResultOrbitalCase{ "OneSetWithAnUnpairedElectron",
                           ResultListing(olxout::SpinElectrons(6, 5), ResultEigenvectors("RHF EIGENVECTORS", 8, 8),
                                         "PM3 DOUBLET", ResultMethyleneAmidogen()),
                           { 2, 2, 2, 2, 2, 1, 0, 0 }, {}, "" },
        ResultOrbitalCase{ "TwoSpinSets",
                           ResultListing(olxout::SpinElectrons(6, 5),
                                         ResultEigenvectors("UHF ALPHA EIGENVECTORS", 8, 5)
                                             + ResultEigenvectors("UHF BETA EIGENVECTORS", 8, 5),
                                         "PM3 UHF DOUBLET", ResultMethyleneAmidogen()),
                           { 1, 1, 1, 1, 1, 1, 0, 0 }, { 1, 1, 1, 1, 1, 0, 0, 0 }, "" },
        // Each structure's beta set ends where the next structure's orbital
        // numbers start again.
        ResultOrbitalCase{ "TwoSpinSetsInEveryStructureOfASeries",
                           olxout::Header("PM3 UHF DOUBLET IRC=1") + ResultUnrestrictedIRCPoint(0.1)
                               + ResultUnrestrictedIRCPoint(0.2) + ResultUnrestrictedIRCPoint(0.3) + olxout::Timing(),
                           { 1, 1, 1, 1, 1, 1, 0, 0 }, { 1, 1, 1, 1, 1, 0, 0, 0 }, "" },
        ResultOrbitalCase{ "LabelsOneBlankApart",
                           ResultListing(olxout::FilledLevels(4), ResultEigenvectors("RHF EIGENVECTORS", 6, 6, 0.0, " ")),
                           {}, {}, "Inconsistency reading MO data" },
        ResultOrbitalCase{ "EigenvaluesAfterEigenvectorsAreNotRead",
                           ResultListing(olxout::FilledLevels(4), ResultEigenvectors("RHF EIGENVECTORS", 6, 4)
                                                                      + ResultEigenvalues("RHF EIGENVALUES", 6, 1.0)),
                           { 2, 2, 2, 2, 0, 0 }, {}, "" },
        ResultOrbitalCase{ "EigenvaluesAlone",
                           ResultListing(olxout::FilledLevels(4), ResultEigenvalues("RHF EIGENVALUES", 10, 0.0)),
                           { 2, 2, 2, 2, 0, 0, 0, 0, 0, 0 }, {}, "" },
        ResultOrbitalCase{ "FewerOrbitalsThanElectronPairs",
                           ResultListing(olxout::FilledLevels(4), ResultEigenvectors("RHF EIGENVECTORS", 3, 3)), {}, {},
                           "Inconsistency reading MO data" },
        ResultOrbitalCase{ "NoBetaTitleAfterTheAlphaSet",
                           ResultListing(olxout::SpinElectrons(6, 5), ResultEigenvectors("UHF ALPHA EIGENVECTORS", 8, 8),
                                         "PM3 UHF DOUBLET", ResultMethyleneAmidogen()),
                           {}, {}, "Inconsistency reading MO data" }),
    [](const ::testing::TestParamInfo<ResultOrbitalCase>& info) { return std::string(info.param.name); });

// ---- Bond orders

struct ResultBondCase
{
    const char* name;
    QByteArray table;
    std::vector<std::pair<int, int>> bonds; // 1-based atoms
    bool invalid;
};

class OlxOutBondOrderTest : public ::testing::TestWithParam<ResultBondCase>
{
};

TEST_P(OlxOutBondOrderTest, BondsOfOrderOneHalfOrMore)
{
    const ResultBondCase& c = GetParam();
    COlxOutTestReader reader(ResultListing(olxout::FilledLevels(4), "\n          BOND ORDERS AND VALENCIES\n" + c.table));
    const CAtomList* atoms = reader.Record(0)->atomList.get();
    int bondCount = 0;
    for (int i = 0; i < atoms->Count(); ++i)
        bondCount += atoms->AtomAt(i)->GetBondList().CountBonds();
    // Each bond hangs in the lists of both of its atoms, so the sum over the atoms counts it
    // twice. Comparing the total also catches bonds that the case does not name.
    EXPECT_EQ(bondCount, 2 * int(c.bonds.size()));
    for (const auto& [a, b] : c.bonds) {
        // Tags count from 1, as the numbers in the listing do, while AtomAt counts from 0. The
        // bond has to be found from both ends.
        const CBond* bond = atoms->AtomByTag(a)->GetBondList().FindBond(atoms->AtomByTag(b), 0);
        ASSERT_NE(bond, nullptr) << a << "-" << b;
        EXPECT_NE(atoms->AtomByTag(b)->GetBondList().FindBond(atoms->AtomByTag(a), 0), nullptr);
    }
    EXPECT_EQ(reader.Severest(), c.invalid ? CError::Warning : 0);
    EXPECT_EQ(reader.HasMessage(QStringLiteral("Invalid bond order data.")), c.invalid);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, OlxOutBondOrderTest,
    ::testing::Values(
        ResultBondCase{ "Triangle",
                        "              (  1)        (  2)        (  3)\n"
                        "           -----------  -----------  -----------\n"
                        "   1  O     1.900\n"
                        "   2  H     0.500        0.950\n"
                        "   3  H     0.490        0.010        0.950\n\n",
                        { { 2, 1 } }, false },
        ResultBondCase{ "TriangleShort",
                        "              (  1)        (  2)        (  3)\n"
                        "           -----------  -----------  -----------\n"
                        "   1  O     1.900\n"
                        "   2  H     0.500        0.950\n\n",
                        {}, true },
        ResultBondCase{ "TriangleColumnBeyondTheAtoms",
                        "              (  1)        (  2)        (  3)\n"
                        "           -----------  -----------  -----------\n"
                        "   1  O     1.900        0.700        0.700        0.700\n"
                        "   2  H     0.500        0.950\n\n",
                        {}, true },
        ResultBondCase{ "Rows",
                        "\n        |    1\n   1  O |  1.9000\n\n"
                        "        |    1         2\n   2  H |  0.5000    0.9500\n\n"
                        "        |    1         2         3\n   3  H |  0.4900    0.0100    0.9500\n\n",
                        { { 2, 1 } }, false },
        ResultBondCase{ "RowsWithAColumnAboveTheRow",
                        "\n        |    1\n   1  O |  1.9000\n\n"
                        "        |    1         2         3\n   2  H |  0.9000    0.9500    0.8000\n\n"
                        "        |    1         2         3\n   3  H |  0.9000    0.0100    0.9500\n\n",
                        {}, true }),
    [](const ::testing::TestParamInfo<ResultBondCase>& info) { return std::string(info.param.name); });

// ---- Excited states

namespace {

// fromState goes into the title alone; the rows are numbered from 2 in every block. Each row holds
// energy, wavelength and strength, in that order.
QByteArray ResultExcitedStates(int fromState, const std::vector<std::array<double, 3>>& rows)
{
    QByteArray text = olxout::Format("\n    TRANSITION DIPOLE (A.U.) AND OSC. STRENGTHS FROM STATE  %.0f\n", fromState)
        + "  STATE   ENERGY (eV)   (NM)      X        Y        Z      STRENGTH\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += olxout::Format("    %.0f    %8.4f  %8.2f   0.1000   0.2000   0.0000", i + 2, rows[i][0], rows[i][1])
            + olxout::Format("   %8.4f\n", rows[i][2]);
    return text + "   SUM OF STRENGTHS =   0.5\n";
}

} // namespace

TEST(ConnectionOlxOutResultTest, ExcitedStateBlocksOfAStructureShareTheFirstBlocksTable)
{
    const QByteArray blocks = ResultExcitedStates(1, { { { 3.0, 400.0, 0.1 } }, { { 4.0, 300.0, 0.2 } } })
        + ResultExcitedStates(2, { { { 3.5, 350.0, 0.01 } }, { { 4.5, 275.0, 0.02 } }, { { 5.0, 250.0, 0.5 } } });
    COlxOutTestReader reader(ResultListing(olxout::FilledLevels(4), blocks));
    ASSERT_EQ(reader.Severest(), 0) << qPrintable(reader.TakeMessages().join('\n'));
    const COrlexResultData* record = reader.Record(0);
    ASSERT_TRUE(record->HasUVVis());
    const CUVVisTable* table = record->UVVisData();
    // The second block's third row has no place.
    ASSERT_EQ(table->Count(), 2);
    EXPECT_TRUE(table->flags & CUVVisTable::OscillatorStrengths);
    // Energy and wavelength come from the later block, 3.5 in place of 3.0, while the strengths
    // add up: 0.1 + 0.01 = 0.11 and 0.2 + 0.02 = 0.22.
    EXPECT_DOUBLE_EQ(table->states[0].energy, 3.5);
    EXPECT_DOUBLE_EQ(table->states[0].wavelength, 350.0);
    EXPECT_DOUBLE_EQ(table->states[0].oscillatorStrength, 0.11);
    EXPECT_DOUBLE_EQ(table->states[1].energy, 4.5);
    EXPECT_DOUBLE_EQ(table->states[1].oscillatorStrength, 0.22);
}

TEST(ConnectionOlxOutResultTest, AnUnreadableExcitedStateRowCostsTheTable)
{
    QByteArray block = ResultExcitedStates(1, { { { 3.0, 400.0, 0.1 } } });
    // The bad row goes in after a good one and before the closing line, so the failure comes when
    // one state has already been listed. It keeps a readable state number and breaks at the
    // energy.
    block.replace("   SUM OF", "    2   garbage\n   SUM OF");
    COlxOutTestReader reader(ResultListing(olxout::FilledLevels(4), block));
    EXPECT_EQ(reader.Severest(), CError::Warning);
    EXPECT_TRUE(reader.HasMessage(QStringLiteral("Unable to read data item.")));
    EXPECT_TRUE(reader.HasMessage(QStringLiteral("Failure reading UV-VIS spectra information.")));
    // The good first row does not save the table; the record must look as if there had been no
    // block.
    EXPECT_FALSE(reader.Record(0)->HasUVVis());
    EXPECT_EQ(reader.Record(0)->UVVisData(), nullptr);
}

// ---- Sections read in place

TEST(ConnectionOlxOutResultTest, DipoleCIOrbitalsEigenstateAndPointGroup)
{
    // The sections end in different ways. The dipole is taken from the SUM line below the two
    // partial lines, the orbital list runs over two lines up to the blank one, and the eigenstate
    // and the point group stand on the line of their own title. Of the point group only four
    // characters are kept, so D2HXYZ becomes D2HX.
    const QByteArray body = "\n DIPOLE (DEBYE)        X         Y         Z       TOTAL\n"
                            " POINT-CHG.         0.100     0.200     0.300     0.374\n"
                            " HYBRID             0.000     0.000     0.000     0.000\n"
                            " SUM                0.500    -0.200     1.000     1.136\n"
                            "\n CI-ACTIVE MOS SPECIFIED BY \"RECLAS\"\n  3 4 5  \n 6 7\n\n"
                            " THE EIGENSTATE SELECTED IS NO.   2\n"
                            "  MOLECULAR POINT GROUP   :   D2HXYZ\n";
    COlxOutTestReader reader(ResultListing(olxout::FilledLevels(4), body));
    ASSERT_EQ(reader.Severest(), 0) << qPrintable(reader.TakeMessages().join('\n'));
    const COrlexResultData* record = reader.Record(0);
    // The dipole is compared exactly: a decimal read as a double equals the literal, whereas a
    // detour through float would change -0.2 and 1.136.
    EXPECT_EQ(record->dipole[0], 0.5);
    EXPECT_EQ(record->dipole[1], -0.2);
    EXPECT_EQ(record->dipole[2], 1.0);
    EXPECT_EQ(record->dipoleMagnitude, 1.136);
    // The orbital lines lose their outer blanks and are wrapped between the $$ lines, under the
    // name quoted in the section title.
    EXPECT_EQ(record->additionalInput, QStringLiteral("$$ RECLAS\n3 4 5\n6 7\n$$ END"));
    EXPECT_EQ(record->selectedEigenstate, 2);
    EXPECT_EQ(record->pointGroup, QStringLiteral("D2HX"));
}

struct ResultSectionFailureCase
{
    const char* name;
    QByteArray body;
    QString message;
    // Compared exactly, so a warning that turns into an error, or the reverse, fails the case.
    int severity;
};

class OlxOutSectionFailureTest : public ::testing::TestWithParam<ResultSectionFailureCase>
{
};

TEST_P(OlxOutSectionFailureTest, ReportsTheSection)
{
    const ResultSectionFailureCase& c = GetParam();
    COlxOutTestReader reader(ResultListing(olxout::FilledLevels(4), c.body));
    EXPECT_EQ(reader.Severest(), c.severity);
    EXPECT_TRUE(reader.HasMessage(c.message));
    EXPECT_TRUE(reader.HasMessage(QStringLiteral("CConnectionOlxOut::Parse_Result()")));
}

// The severity depends on how a section fails. A line without the SUM label where the total is
// expected gives a warning, but a line that was recognised and then lacks a value gives an error:
// DipoleSumShort holds two of the four numbers, and the last two cases have a title with nothing
// behind it.
INSTANTIATE_TEST_SUITE_P(
    Sections, OlxOutSectionFailureTest,
    ::testing::Values(
        ResultSectionFailureCase{ "DipoleWithoutSum",
                                  "\n DIPOLE (DEBYE)  X  Y  Z  TOTAL\n POINT-CHG.  0 0 0 0\n HYBRID 0 0 0 0\n"
                                  " TOTAL   0.5  0.5  0.5  0.8\n",
                                  "Error reading dipole moment", CError::Warning },
        ResultSectionFailureCase{ "DipoleSumShort",
                                  "\n DIPOLE (DEBYE)  X  Y  Z  TOTAL\n POINT-CHG.  0 0 0 0\n HYBRID 0 0 0 0\n"
                                  " SUM   0.5  0.5\n",
                                  "Unable to read data item", CError::Error },
        ResultSectionFailureCase{ "EigenstateWithoutNumber", " THE EIGENSTATE SELECTED IS NO.\n",
                                  "Unable to read data item", CError::Error },
        ResultSectionFailureCase{ "PointGroupWithoutName", "  MOLECULAR POINT GROUP   :\n", "Unable to read data item",
                                  CError::Error }),
    [](const ::testing::TestParamInfo<ResultSectionFailureCase>& info) { return std::string(info.param.name); });
