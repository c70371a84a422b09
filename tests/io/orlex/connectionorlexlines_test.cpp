// The second engine's atom lines in its four layouts, the hooks of the
// coordinate block and whole input-data structures read through them.
#include "io/orlex/connectionorlex.h"

#include "orlextestreader.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/building/internalcoord.h"
#include "testsupport.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace {

// Marks a value that was not given. Being infinite it equals itself, but the difference of two
// such values is not a number, so it can be compared with EXPECT_EQ and not with EXPECT_NEAR.
constexpr double OrlexUnset = HUGE_VAL;

// The 1-based tag of a reference atom, 0 for none.
int OrlexTagOf(const CAtom* atom)
{
    return atom ? atom->Tag() : 0;
}

// The reference pointers are turned into tags, so that the cases can state them as plain numbers
// and a missing reference as 0.
std::array<int, 3> OrlexReferences(const CAtom* atom)
{
    const CInternalCoord& row = atom->GetInternalCoord();
    return { { OrlexTagOf(row.m_NA), OrlexTagOf(row.m_NB), OrlexTagOf(row.m_NC) } };
}

// The order is bond, angle, dihedral for an internal row and x, y, z for a Cartesian line.
std::array<int, 3> OrlexFlags(const CAtom* atom)
{
    return { { atom->GetOptFlag(0), atom->GetOptFlag(1), atom->GetOptFlag(2) } };
}

std::array<double, 3> OrlexValues(const CAtom* atom)
{
    const CInternalCoord& row = atom->GetInternalCoord();
    return { { row.m_BondLength, row.m_Angle, row.m_ThirdValue } };
}

std::array<double, 3> OrlexPosition(const CAtom* atom)
{
    return { { atom->Position()[0], atom->Position()[1], atom->Position()[2] } };
}

// A line of blanks with the texts written at their offsets.
std::string OrlexColumns(std::initializer_list<std::pair<int, const char*>> texts)
{
    std::string line(80, ' ');
    // Each text replaces as many blanks as it has characters, so the offsets of the later texts do
    // not shift.
    for (const auto& text : texts)
        line.replace(std::size_t(text.first), std::strlen(text.second), text.second);
    return line;
}

} // namespace

// ---- Input-data internal-coordinate lines

struct OrlexInternalCase
{
    const char* name;
    std::string line;
    // One-based, and it matters to the result: the number of fields wanted and the default
    // references depend on the atom's place in the list.
    int tag;
    bool bohr;
    bool radians;
    // For a malformed line the fields below are left empty and are not compared.
    bool bad;
    // Holds length, angle and dihedral as read, after the unit conversion, with 0 for a missing
    // one; it is not yet a point in space.
    std::array<double, 3> position;
    std::array<int, 3> references;
    std::array<int, 3> flags;
    std::array<double, 3> values;
    // Charge from the eleventh field, or OrlexUnset when the line ends before it.
    double coulson;
};

class OrlexInternalLineTest : public ::testing::TestWithParam<OrlexInternalCase>
{
};

TEST_P(OrlexInternalLineTest, FillsTheAtom)
{
    const OrlexInternalCase& c = GetParam();
    COrlexTestReader reader;
    CAtomList list;
    list.Reset(5);
    CAtom* atom = list.AtomAt(c.tag - 1);
    CMMData charges;
    // Set before the read, to show that filling in the Coulson charge leaves the other kinds
    // alone.
    charges.SetCharge(CMMData::Mulliken, 0.5);
    atom->SetMMData(charges);
    // The reader takes a writable pointer, so it gets a copy and the parameter stays intact for
    // the error text.
    std::string line = c.line;
    CError* error = reader.ReadGeoLine_OLXDAT_INT(&line[0], atom, &list, c.bohr, c.radians);
    if (c.bad) {
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->Text(), QStringLiteral("Bad atomic data line:  ") + QString::fromStdString(c.line));
        // A refused line must not leave the atom with half of its references.
        EXPECT_EQ(OrlexReferences(atom), (std::array<int, 3>{ { 0, 0, 0 } }));
        return;
    }
    ASSERT_EQ(error, nullptr);
    EXPECT_EQ(OrlexPosition(atom), c.position);
    EXPECT_EQ(OrlexReferences(atom), c.references);
    EXPECT_EQ(OrlexFlags(atom), c.flags);
    for (std::size_t i = 0; i < 3; ++i) {
        // The unset value is tested apart, because EXPECT_NEAR would fail on two infinities.
        if (c.values[i] == OrlexUnset)
            EXPECT_EQ(OrlexValues(atom)[i], OrlexUnset) << i;
        else
            EXPECT_NEAR(OrlexValues(atom)[i], c.values[i], 1e-12) << i;
    }
    EXPECT_EQ(atom->GetMMData().Charge(CMMData::Coulson), c.coulson);
    EXPECT_EQ(atom->GetMMData().Charge(CMMData::Mulliken), 0.5); // other charges stay
}

// A full line has ten fields: the symbol, three pairs of value and flag, and three references.
// Nine fields are refused for atom 4 but accepted for atom 3, which has two references at most.
// Without references, atom 2 refers to 1 and atom 3 to 2 and 1. A reference to the atom itself or
// a later one is dropped: 4 5 1 on atom 4 becomes 0 0 1. With both unit switches on, 2 becomes
// 1.058354498 and 1.5 about 85.94 degrees.
INSTANTIATE_TEST_SUITE_P(
    Lines, OrlexInternalLineTest,
    ::testing::Values(
        OrlexInternalCase{ "SymbolOnly", "C", 1, false, false, false, { { 0, 0, 0 } }, { { 0, 0, 0 } },
                           { { 0, 0, 0 } }, { { OrlexUnset, OrlexUnset, OrlexUnset } }, OrlexUnset },
        OrlexInternalCase{ "LengthAndFlagReferToAtomOne", "H 1.09 1", 2, false, false, false, { { 1.09, 0, 0 } },
                           { { 1, 0, 0 } }, { { 1, 0, 0 } }, { { 1.09, OrlexUnset, OrlexUnset } }, OrlexUnset },
        OrlexInternalCase{ "LengthAndAngleReferToAtomsTwoAndOne", "H 1.09 1 109.5 -1", 3, false, false, false,
                           { { 1.09, 109.5, 0 } }, { { 2, 1, 0 } }, { { 1, -1, 0 } },
                           { { 1.09, 109.5, OrlexUnset } }, OrlexUnset },
        OrlexInternalCase{ "TenFieldsOfAFourthAtom", "H 1.09 1 109.5 0 120 -1 1 2 3", 4, false, false, false,
                           { { 1.09, 109.5, 120 } }, { { 1, 2, 3 } }, { { 1, 0, -1 } }, { { 1.09, 109.5, 120 } },
                           OrlexUnset },
        OrlexInternalCase{ "EleventhFieldIsTheCoulsonCharge", "H 1.09 1 109.5 0 120 -1 1 2 3 -0.25", 4, false, false,
                           false, { { 1.09, 109.5, 120 } }, { { 1, 2, 3 } }, { { 1, 0, -1 } },
                           { { 1.09, 109.5, 120 } }, -0.25 },
        OrlexInternalCase{ "NineFieldsOfAFourthAtomAreMalformed", "H 1.09 1 109.5 0 120 -1 1 2", 4, false, false,
                           true, {}, {}, {}, {}, 0 },
        OrlexInternalCase{ "NineFieldsOfAThirdAtomAreTakenAsRead", "H 1.09 1 109.5 0 120 -1 2 1", 3, false, false,
                           false, { { 1.09, 109.5, 120 } }, { { 2, 1, 0 } }, { { 1, 0, -1 } },
                           { { 1.09, 109.5, 120 } }, OrlexUnset },
        OrlexInternalCase{ "ReferencesOnlyToEarlierAtoms", "H 1.09 1 109.5 0 120 0 4 5 1", 4, false, false, false,
                           { { 1.09, 109.5, 120 } }, { { 0, 0, 1 } }, { { 1, 0, 0 } }, { { 1.09, 109.5, 120 } },
                           OrlexUnset },
        OrlexInternalCase{ "BohrAndRadiansConvertTheSetValues", "H 2 1 1.5 1", 3, true, true, false,
                           { { 2 * 0.529177249, 1.5 * 180.0 / M_PI, 0 } }, { { 2, 1, 0 } }, { { 1, 1, 0 } },
                           { { 2 * 0.529177249, 1.5 * 180.0 / M_PI, OrlexUnset } }, OrlexUnset }),
    [](const ::testing::TestParamInfo<OrlexInternalCase>& info) { return std::string(info.param.name); });

// ---- Output-listing internal-coordinate lines

struct OrlexListingCase
{
    const char* name;
    std::string line;
    int tag;
    std::array<int, 3> flags;
    std::array<int, 3> references;
    // The three coordinates if cartesian is set, otherwise length, angle and dihedral.
    std::array<double, 3> values;
    // Set for a line whose three numbers are a position, after which the atom must have no
    // internal row.
    bool cartesian;
};

class OrlexListingLineTest : public ::testing::TestWithParam<OrlexListingCase>
{
};

TEST_P(OrlexListingLineTest, MarksAndValues)
{
    const OrlexListingCase& c = GetParam();
    COrlexTestReader reader;
    CAtomList list;
    list.Reset(4);
    CAtom* atom = list.AtomAt(c.tag - 1);
    // A recognisable position: it must survive an internal line and be replaced by a Cartesian
    // one.
    atom->SetPosition(7, 7, 7);
    std::string line = c.line;
    ASSERT_EQ(reader.ReadGeoLine_OLXOUT_INT(&line[0], atom, &list, false, false), nullptr);
    EXPECT_EQ(OrlexFlags(atom), c.flags);
    if (c.cartesian) {
        // Three values go straight into the position, and the test ends here because there are no
        // references or row values to compare.
        EXPECT_EQ(OrlexPosition(atom), c.values);
        EXPECT_FALSE(atom->HasInternalCoord());
        return;
    }
    EXPECT_EQ(OrlexPosition(atom), (std::array<double, 3>{ { 7, 7, 7 } })); // left for the conversion
    EXPECT_EQ(OrlexReferences(atom), c.references);
    EXPECT_EQ(OrlexValues(atom), c.values);
}

// A star after a value gives the flag 1 and a plus gives -1. The mark belongs to the value before
// it, so the star at 45 is the angle's although the dihedral at 50 is nearer. The number of values
// picks the layout: two are length and reference, three a position, four length, angle and two
// references, six the full row. A reference of 1e300 does not fit an int and gives no atom.
INSTANTIATE_TEST_SUITE_P(
    Lines, OrlexListingLineTest,
    ::testing::Values(
        OrlexListingCase{ "StarAt45MarksTheAnglePlusAt60TheDihedral",
                          OrlexColumns({ { 5, "4" }, { 8, "H" }, { 16, "1.1" }, { 30, "109.5" }, { 45, "*" },
                                         { 50, "120.0" }, { 60, "+" }, { 65, "1  2  3" } }),
                          4, { { 0, 1, -1 } }, { { 1, 2, 3 } }, { { 1.1, 109.5, 120.0 } }, false },
        OrlexListingCase{ "StarsOfBondAndDihedral",
                          OrlexColumns({ { 5, "4" }, { 8, "H" }, { 16, "1.1" }, { 22, "*" }, { 30, "109.5" },
                                         { 50, "120.0" }, { 56, "*" }, { 65, "3  2  1" } }),
                          4, { { 1, 0, 1 } }, { { 3, 2, 1 } }, { { 1.1, 109.5, 120.0 } }, false },
        OrlexListingCase{ "PlusOfTheLabelIsNoMark",
                          OrlexColumns({ { 5, "4" }, { 8, "H+" }, { 16, "1.1" }, { 30, "109.5" }, { 50, "120.0" },
                                         { 65, "1  2  3" } }),
                          4, { { 0, 0, 0 } }, { { 1, 2, 3 } }, { { 1.1, 109.5, 120.0 } }, false },
        OrlexListingCase{ "TwoValuesAreLengthAndFirstReference", "  2  H   1.1  1", 2, { { 0, 0, 0 } },
                          { { 1, 0, 0 } }, { { 1.1, OrlexUnset, OrlexUnset } }, false },
        OrlexListingCase{ "FourValuesAreLengthAngleAndTwoReferences", "  3  H   1.1 * 109.5  1  2", 3,
                          { { 1, 0, 0 } }, { { 1, 2, 0 } }, { { 1.1, 109.5, OrlexUnset } }, false },
        OrlexListingCase{ "AReferenceBeyondIntNamesNoAtom", "  2  H   1.1  1e300", 2, { { 0, 0, 0 } },
                          { { 0, 0, 0 } }, { { 1.1, OrlexUnset, OrlexUnset } }, false },
        OrlexListingCase{ "ThreeValuesAreCartesian", "  1  C   0.1  -0.2  0.3", 1, { { 0, 0, 0 } }, {},
                          { { 0.1, -0.2, 0.3 } }, true }),
    [](const ::testing::TestParamInfo<OrlexListingCase>& info) { return std::string(info.param.name); });

TEST(OrlexListingLineTest, TheLabelKeepsItsPlus)
{
    COrlexTestReader reader;
    CAtomList list;
    list.Reset(1);
    char line[] = "  1  C+  0.1  0.2  0.3";
    reader.ReadGeoLine_OLXOUT_INT(line, list.AtomAt(0), &list, false, false);
    // The buffer is checked after the call, since the reader is free to write into it while it
    // looks for marks.
    EXPECT_STREQ(line, "  1  C+  0.1  0.2  0.3");
}

// ---- Cartesian lines

TEST(OrlexCartesianLineTest, InputAndListingLines)
{
    COrlexTestReader reader;
    CAtomList list;
    list.Reset(1);
    CAtom* atom = list.AtomAt(0);

    // Values and flags alternate, so 0.5, -1.0 and 2.0 are the position and 1, 0 and -1 its flags.
    char input[] = "C 0.5 1 -1.0 0 2.0 -1";
    ASSERT_EQ(reader.ReadGeoLine_OLXDAT_CART(input, atom, false, false), nullptr);
    EXPECT_EQ(OrlexPosition(atom), (std::array<double, 3>{ { 0.5, -1.0, 2.0 } }));
    EXPECT_EQ(OrlexFlags(atom), (std::array<int, 3>{ { 1, 0, -1 } }));
    EXPECT_FALSE(atom->HasInternalCoord());

    char bohr[] = "C 1 1 2 1 3 1";
    ASSERT_EQ(reader.ReadGeoLine_OLXDAT_CART(bohr, atom, true, false), nullptr);
    // The factor applies to the coordinates and not to the flags between them: 3 becomes
    // 1.587531747.
    EXPECT_DOUBLE_EQ(atom->Position()[2], 3 * 0.529177249);

    char listing[] = "  7  O   0.25  0.5  -0.75";
    ASSERT_EQ(reader.ReadGeoLine_OLXOUT_CART(listing, atom, false, false), nullptr);
    EXPECT_EQ(OrlexPosition(atom), (std::array<double, 3>{ { 0.25, 0.5, -0.75 } }));
    // A listing line has no flags. The same atom had three flags of 1 from the line before, so the
    // zeros show that the reader clears them.
    EXPECT_EQ(OrlexFlags(atom), (std::array<int, 3>{ { 0, 0, 0 } }));

    // One field short in each layout: six instead of seven for the input, four instead of five for
    // the listing.
    char shortInput[] = "C 0.5 1 -1.0 0 2.0";
    char shortListing[] = "  7  O   0.25  0.5";
    for (char* line : { shortInput, shortListing }) {
        // Taken before the call, so the message is compared with the line as it was passed in.
        const QString text = QString::fromLatin1(line);
        // The address of the buffer tells which of the two readers the line belongs to.
        CError* error = line == shortInput ? reader.ReadGeoLine_OLXDAT_CART(line, atom, false, false)
                                           : reader.ReadGeoLine_OLXOUT_CART(line, atom, false, false);
        ASSERT_NE(error, nullptr) << qPrintable(text);
        EXPECT_EQ(error->Text(), QStringLiteral("Bad atomic data line:  ") + text);
        // These are the values of the last good listing line: a refused line changes no
        // coordinate.
        EXPECT_EQ(OrlexPosition(atom), (std::array<double, 3>{ { 0.25, 0.5, -0.75 } })); // unchanged
    }
}

// ---- Hooks

struct OrlexEndCase
{
    const char* line;
    bool ends;
};

class OrlexEndOfGeometryTest : public ::testing::TestWithParam<OrlexEndCase>
{
};

TEST_P(OrlexEndOfGeometryTest, EndsTheBlock)
{
    COrlexTestReader reader;
    EXPECT_EQ(reader.IsEndOfGeometry(QString::fromLatin1(GetParam().line)), GetParam().ends) << GetParam().line;
}

// The first field decides about zeros: a lone 0 ends the block, while 10 and 0.5 merely contain
// one. Two dollar signs end it and a single one does not. A line of blanks and tabs counts as
// empty.
INSTANTIATE_TEST_SUITE_P(Lines, OrlexEndOfGeometryTest,
                         ::testing::Values(OrlexEndCase{ "", true }, OrlexEndCase{ "  \t ", true },
                                           OrlexEndCase{ "  $$ rxnpath", true },
                                           OrlexEndCase{ "   cartesian Internal Coordinates", true },
                                           OrlexEndCase{ "0 0.0 0 0.0 0 0.0 0 0 0 0", true },
                                           OrlexEndCase{ "  0", true }, OrlexEndCase{ "C 0.0 1", false },
                                           OrlexEndCase{ "  10  C  1.5  1", false },
                                           OrlexEndCase{ "0.5 1 2", false }, OrlexEndCase{ "$ x", false }));

struct OrlexClassifyCase
{
    const char* line;
    // One of the layout constants of CConnection, or Undetermined when the line fits none of them.
    int kind;
};

class OrlexClassifyTest : public ::testing::TestWithParam<OrlexClassifyCase>
{
};

TEST_P(OrlexClassifyTest, KindOfTheFirstLine)
{
    COrlexTestReader reader;
    EXPECT_EQ(reader.ClassifyGeoLine(GetParam().line), GetParam().kind) << GetParam().line;
}

// The number of fields alone separates these cases: 1, 3, 5, 10 and 11 are internal coordinates, 7
// is Cartesian, and 0, 2 and 6 fit neither. The seven-field line looks just like an internal row
// without references, which is why such a row needs its references written out.
INSTANTIATE_TEST_SUITE_P(
    Lines, OrlexClassifyTest,
    ::testing::Values(OrlexClassifyCase{ "C", CConnection::OLXDAT_INT },
                      OrlexClassifyCase{ "H 1.1 1", CConnection::OLXDAT_INT },
                      OrlexClassifyCase{ "H 1.1 1 109 1", CConnection::OLXDAT_INT },
                      OrlexClassifyCase{ "H 1.1 1 109 1 120 1 1 2 3", CConnection::OLXDAT_INT },
                      OrlexClassifyCase{ "H 1.1 1 109 1 120 1 1 2 3 0.1", CConnection::OLXDAT_INT },
                      OrlexClassifyCase{ "H 1.1 1 0.2 1 0.3 1", CConnection::OLXDAT_CART },
                      OrlexClassifyCase{ "H 1.1", CConnection::Undetermined },
                      OrlexClassifyCase{ "H 1.1 1 109 1 120", CConnection::Undetermined },
                      OrlexClassifyCase{ "   ", CConnection::Undetermined }));

TEST(OrlexAtomFieldTest, DummySymbolAndIsotopeMass)
{
    COrlexTestReader reader;
    struct SymbolCase
    {
        const char* in;
        const char* out;
    };
    for (const SymbolCase& c : { SymbolCase{ "X", "XX" }, SymbolCase{ "XX", "XX" }, SymbolCase{ "Xe", "Xe" } }) {
        // The symbol is changed in place and X grows by a character, so the buffer must be larger
        // than the text put into it.
        char symbol[8];
        std::strcpy(symbol, c.in);
        reader.FixAtomSymbol(symbol);
        EXPECT_STREQ(symbol, c.out);
    }
    // Zero and negative numbers pass through unchanged.
    EXPECT_EQ(reader.MapAtomicNumber(0), 0);
    EXPECT_EQ(reader.MapAtomicNumber(-1), -1);

    struct MassCase
    {
        const char* field;
        double mass;
        bool success;
    };
    // The mass is the number after the leading letters, so Cl37 gives 37 and H.5 gives 0.5. A
    // field without such a number, as C or 13C, is no error and gives the unset value, but a point
    // without digits, as in C., fails.
    for (const MassCase& c : { MassCase{ "C13.003", 13.003, true }, MassCase{ "Cl37", 37.0, true },
                               MassCase{ "H.5", 0.5, true }, MassCase{ "C", OrlexUnset, true },
                               MassCase{ "13C", OrlexUnset, true }, MassCase{ "C.", OrlexUnset, false } }) {
        // Starts as the opposite of the expected result, so the check fails if the call does not
        // write it.
        bool success = !c.success;
        bool hasPDB = false;
        int fragment = -1;
        EXPECT_EQ(reader.ParseAtomParameters(c.field, 1, nullptr, nullptr, &hasPDB, &fragment, &success), c.mass)
            << c.field;
        EXPECT_EQ(success, c.success) << c.field;
    }
}

// ---- Whole structures

TEST(OrlexInputStructureTest, ZMatrixWithIsotopeAndCharges)
{
    // Keywords, title and comment take the first three lines, the atoms follow, and the line with
    // 0 ends them.
    COrlexTestReader reader(QByteArrayLiteral("AM1\n"
                                              "Methanol fragment\n"
                                              "\n"
                                              "C13.003\n"
                                              "O 1.43 1\n"
                                              "H 0.96 1 109.0 1\n"
                                              "H 1.09 0 109.5 0 180.0 -1 1 2 3 0.125\n"
                                              "0\n"));
    CError* error = reader.ReadInputStructure();
    ASSERT_EQ(error, nullptr) << qPrintable(error->GetFullText());
    CAtomList* atoms = reader.Atoms();
    ASSERT_EQ(atoms->Count(), 4);
    EXPECT_EQ(reader.GetOrlexResultData()->route, QStringLiteral("AM1"));
    EXPECT_EQ(reader.GetOrlexResultData()->title, QStringLiteral("Methanol fragment"));
    const CAtom* carbon = atoms->AtomAt(0);
    EXPECT_EQ(carbon->AtomicNumber(), 6);
    // A mass with a decimal point is kept as an explicit mass.
    EXPECT_DOUBLE_EQ(carbon->massData.GetMass(0, true, false), -13.003);
    // The read has turned the rows into positions by now, so the lengths can be measured between
    // the atoms.
    EXPECT_NEAR(CMathUtil::Distance(atoms->AtomAt(0)->Position(), atoms->AtomAt(1)->Position(), 3), 1.43, 1e-9);
    // Atom 4 names 1 2 3 as its references, so its length of 1.09 runs to atom 1 and not to the
    // atom before it.
    EXPECT_NEAR(CMathUtil::Distance(atoms->AtomAt(3)->Position(), atoms->AtomAt(0)->Position(), 3), 1.09, 1e-9);
    EXPECT_EQ(OrlexFlags(atoms->AtomAt(3)), (std::array<int, 3>{ { 0, 0, -1 } }));
    EXPECT_EQ(atoms->AtomAt(3)->GetMMData().Charge(CMMData::Coulson), 0.125);
}

TEST(OrlexInputStructureTest, NineFieldsOfAFourthAtomStopTheRead)
{
    COrlexTestReader reader(QByteArrayLiteral("PM3\nt\nc\nC\nO 1.43 1\nH 0.96 1 109.0 1\n"
                                              "H 1.09 0 109.5 0 180.0 -1 1 2\n\n"));
    CError* error = reader.ReadInputStructure();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QStringLiteral("Bad atomic data line:  H 1.09 0 109.5 0 180.0 -1 1 2"));
    // Counted from the start of the data: three heading lines, three good atoms, then the bad
    // line.
    EXPECT_EQ(error->LineNumber(), 7);
    EXPECT_EQ(error->Severity(), CError::Error);
}

TEST(OrlexInputStructureTest, OneAtomAndCartesianBlocks)
{
    {
        // No end line follows the atom; the end of the data closes the block as well.
        COrlexTestReader reader(QByteArrayLiteral("PM3\nt\nc\nC\n"));
        ASSERT_EQ(reader.ReadInputStructure(), nullptr);
        ASSERT_EQ(reader.Atoms()->Count(), 1);
        EXPECT_EQ(OrlexPosition(reader.Atoms()->AtomAt(0)), (std::array<double, 3>{ { 0, 0, 0 } }));
        EXPECT_EQ(OrlexReferences(reader.Atoms()->AtomAt(0)), (std::array<int, 3>{ { 0, 0, 0 } }));
    }
    {
        // Seven fields in the first atom line make this block Cartesian. The symbol X is the dummy
        // atom, which has the number 110 in this program.
        COrlexTestReader reader(QByteArrayLiteral("PM3\nt\nc\nX 0 0 0 0 0 0\nH 0 1 0 1 0.74 1\n$$ end\n"));
        ASSERT_EQ(reader.ReadInputStructure(), nullptr);
        ASSERT_EQ(reader.Atoms()->Count(), 2);
        EXPECT_EQ(reader.Atoms()->AtomAt(0)->AtomicNumber(), 110);
        EXPECT_EQ(OrlexPosition(reader.Atoms()->AtomAt(1)), (std::array<double, 3>{ { 0, 0, 0.74 } }));
        EXPECT_EQ(reader.Atoms()->CoordinateSource(), 4);
    }
}

TEST(OrlexInputStructureTest, ARereadRestoresChargesBondsAndFlags)
{
    // The coordinates are read directly here, without the heading lines, so the data starts with
    // the first atom and a record has to be made for it beforehand.
    COrlexTestReader reader(QByteArrayLiteral("C 0 1 0 1 0 1\nO 1.2 1 0 1 0 1\n\n"));
    reader.MakeRecords(1);
    ASSERT_EQ(reader.ReadOrlexCoordinates(CConnection::Undetermined, false), nullptr);
    CAtomList* first = reader.Atoms();
    CMMData charges;
    charges.SetCharge(CMMData::Mulliken, 0.3);
    charges.SetCharge(CMMData::ESP, 0.2);
    charges.SetCharge(CMMData::Coulson, 0.1);
    charges.SetCharge(CMMData::APT, 0.4);
    first->AtomAt(0)->SetMMData(charges);
    CBondList bonds;
    bonds.AddBondByOrder(first->AtomAt(0), first->AtomAt(1), 2.0, 0);
    first->AtomAt(0)->SetBondList(bonds);
    // The file gives this atom the flags 1 1 1, so -1 0 0 can be found after the second read only
    // if it was carried over.
    first->AtomAt(1)->SetOptFlags(-1, 0, 0);

    // The first read has used up the lines, and without this the second would find no atoms.
    reader.Rewind();
    ASSERT_EQ(reader.ReadOrlexCoordinates(CConnection::Undetermined, true), nullptr);
    CAtomList* again = reader.Atoms();
    // The second read builds a new list, so what is found in it below has been copied there.
    ASSERT_NE(again, first);
    const CMMData& restored = again->AtomAt(0)->GetMMData();
    EXPECT_EQ(restored.Charge(CMMData::Mulliken), 0.3);
    EXPECT_EQ(restored.Charge(CMMData::ESP), 0.2);
    EXPECT_EQ(restored.Charge(CMMData::Coulson), 0.1);
    EXPECT_EQ(restored.Charge(CMMData::APT), OrlexUnset); // not one of the restored kinds
    ASSERT_EQ(again->AtomAt(0)->GetBondList().CountBonds(false), 1);
    // The restored bond must end at an atom of the new list; a plain copy would still point into
    // the earlier one.
    EXPECT_EQ(again->AtomAt(0)->GetBondList().GetBond(0)->m_SecondAtom, again->AtomAt(1));
    EXPECT_EQ(OrlexFlags(again->AtomAt(1)), (std::array<int, 3>{ { -1, 0, 0 } }));
}

TEST(OrlexInputStructureTest, ListsOfDifferentSizesRestoreNothing)
{
    COrlexTestReader reader;
    CAtomList one;
    one.Reset(1);
    CAtomList two;
    two.Reset(2);
    // The two first atoms get different flags, so a copy that began before comparing the sizes
    // would show in the shorter list.
    one.AtomAt(0)->SetOptFlags(0, 1, 0);
    two.AtomAt(0)->SetOptFlags(-1, -1, -1);
    testsupport::ScopedMessageCapture messages;
    reader.CopyAtomListData(&one, &two);
    EXPECT_EQ(OrlexFlags(one.AtomAt(0)), (std::array<int, 3>{ { 0, 1, 0 } }));
    EXPECT_TRUE(messages.Contains(QStringLiteral("CConnectionOrlex::CopyAtomListData:  Unable to restore saved information")))
        << qPrintable(messages.Messages().join(QLatin1Char('\n')));
}
