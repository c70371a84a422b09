// The cube file: its header, the kinds of its titles, the values read through
// both streams, its failures and its files on disk.
#include "io/cubes/cubefile.h"

#include "../textfile.h"
#include "cubetext.h"
#include "main/app/gapp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

// Expected lengths are the file's numbers times this factor. A step of 0.5 becomes 0.2645886245,
// which Description() prints as 0.264589.
constexpr double FileBohrToAngstrom = 0.529177249;

// A failed header still yields an object. The tests read ErrorText() right after this call to
// learn whether the header was accepted. Only the path is handed on, so the TextFile has to stay
// in scope for as long as streams read from the disk.
std::unique_ptr<CCubeFile> OpenCubeFile(const TextFile& file, bool startGridThread = false)
{
    return std::make_unique<CCubeFile>(file.Path(), startGridThread);
}

// A data stream that goes back to its cube file when done.
struct Stream
{
    // The result is kept in made because a fatal gtest assertion cannot be used in a constructor.
    // Each test checks made itself, and one test expects it to be false.
    Stream(CCubeFile& cubeFile, bool useGridCache)
        : file(cubeFile)
    {
        made = file.CreateDataStream(stream, useGridCache);
    }
    // This also runs when creation failed and stream is still null, as with the grid cache in the
    // bad value test.
    ~Stream() { file.DeleteDataStream(stream); }
    // The cube file has to outlive this object. Tests declare the Stream after the cube file, and
    // locals are destroyed in reverse order, so the stream goes back first.
    CCubeFile& file;
    CCubeFile::DataStream* stream = nullptr;
    bool made = false;
};

// QDir sorts the names by default, so two lists taken at different times can be compared directly
// to see whether a cache file was left behind.
QStringList CacheFiles()
{
    return QDir(GApp::AppTempDir()).entryList({ QStringLiteral("*.bcub") }, QDir::Files);
}

} // namespace

TEST(CubeFileTest, HeaderGivesGridAtomsAndAngstromGeometry)
{
    CubeText cube;
    cube.elements = { 8, 1, 1, 6, 7 };
    const TextFile file(cube.Text(), QStringLiteral("water.cube"));
    const auto cubeFile = OpenCubeFile(file);

    EXPECT_TRUE(cubeFile->ErrorText().isEmpty());
    EXPECT_EQ(cubeFile->FileName(), file.Path());
    EXPECT_EQ(cubeFile->Title1(), QStringLiteral("Test cube"));
    EXPECT_EQ(cubeFile->PointCount1(), 4);
    EXPECT_EQ(cubeFile->PointCount2(), 3);
    EXPECT_EQ(cubeFile->PointCount3(), 2);
    EXPECT_EQ(cubeFile->ValuesPerPoint(), 1);
    // A row is one run along the third axis: 2 points with 1 value each. A plane is 3 such rows,
    // hence 6.
    EXPECT_EQ(cubeFile->ValuesPerRow(), 2);
    EXPECT_EQ(cubeFile->ValuesPerPlane(), 6);
    EXPECT_TRUE(cubeFile->OrbitalNumbers().empty());
    ASSERT_EQ(cubeFile->AtomCount(), 5);
    for (int a = 0; a < 5; ++a) {
        EXPECT_EQ(cubeFile->AtomicNumber(a), cube.elements[std::size_t(a)]);
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(cubeFile->AtomPosition(a)[std::size_t(c)],
                             CubeText::AtomCoordinate(a, c) * FileBohrToAngstrom);
    }
    // One past the last atom and -1 both have to give zeros instead of a read outside the atom
    // list.
    EXPECT_EQ(cubeFile->AtomicNumber(5), 0);
    EXPECT_EQ(cubeFile->AtomicNumber(-1), 0);
    EXPECT_EQ(cubeFile->AtomPosition(5), (CCubeFile::Vector3 { 0, 0, 0 }));
    EXPECT_DOUBLE_EQ(cubeFile->Origin()[0], -1.0 * FileBohrToAngstrom);
    EXPECT_DOUBLE_EQ(cubeFile->Origin()[1], 2.0 * FileBohrToAngstrom);
    EXPECT_DOUBLE_EQ(cubeFile->AxisLength(0), 0.5 * FileBohrToAngstrom);
    EXPECT_DOUBLE_EQ(cubeFile->AxisLength(1), 0.25 * FileBohrToAngstrom);
    EXPECT_DOUBLE_EQ(cubeFile->AxisVector(2)[2], FileBohrToAngstrom);
    // Value (i1, i2, i3, k) at i1*6 + i2*2 + i3.
    EXPECT_EQ(cubeFile->ValueIndex(3, 2, 1, 0), 18 + 4 + 1);
    // Index 23 is the last of the 4 * 3 * 2 values, and 23 / 6 gives plane 3.
    EXPECT_EQ(cubeFile->PlaneOfIndex(23), 3);
}

// Fixed-width atom fields touch when a negative coordinate fills its width.
TEST(CubeFileTest, AtomLineWithTouchingNegativeFieldsReads)
{
    // The atom line has a field of 5 characters and then four of 12. "-1234.500000" fills its 12,
    // so splitting at blanks would find three pieces where five numbers are needed. The origin and
    // axis lines use different spacing in the same file, so both layouts have to be read.
    const TextFile file("t1\nt2\n    1    0.000000    0.000000    0.000000\n2 1 0 0\n2 0 1 0\n2 0 0 1\n"
                        "    8    8.000000-1234.500000-1234.250000    0.500000\n1 2 3 4 5 6 7 8\n");
    const auto cubeFile = OpenCubeFile(file);
    ASSERT_TRUE(cubeFile->ErrorText().isEmpty()) << qPrintable(cubeFile->ErrorText());
    ASSERT_EQ(cubeFile->AtomCount(), 1);
    EXPECT_EQ(cubeFile->AtomicNumber(0), 8);
    EXPECT_DOUBLE_EQ(cubeFile->AtomPosition(0)[0], -1234.5 * FileBohrToAngstrom);
    EXPECT_DOUBLE_EQ(cubeFile->AtomPosition(0)[1], -1234.25 * FileBohrToAngstrom);
    EXPECT_DOUBLE_EQ(cubeFile->AtomPosition(0)[2], 0.5 * FileBohrToAngstrom);
}

TEST(CubeFileTest, NegativeAtomCountReadsTheOrbitalList)
{
    CubeText cube;
    cube.title2 = "MO coefficients";
    cube.elements = { 6, 1, 1 };
    // Two listed orbitals put two values at each grid point. They vary fastest, so every stride
    // below doubles compared with a file without a list.
    cube.orbitals = { 5, 6 };
    const TextFile file(cube.Text());
    const auto cubeFile = OpenCubeFile(file);

    EXPECT_TRUE(cubeFile->ErrorText().isEmpty());
    EXPECT_EQ(cubeFile->AtomCount(), 3);
    EXPECT_EQ(cubeFile->ValuesPerPoint(), 2);
    EXPECT_EQ(cubeFile->OrbitalNumbers(), (std::vector<int> { 5, 6 }));
    EXPECT_EQ(cubeFile->ValuesPerPlane(), 2 * 3 * 2);
    EXPECT_EQ(cubeFile->ValuesPerRow(), 2 * 2);
    // The strides are 12 for a plane, 4 for a row, 2 for a point and 1 for an orbital. This is the
    // last value of plane 1, number 23.
    EXPECT_EQ(cubeFile->ValueIndex(1, 2, 1, 1), 12 + 8 + 2 + 1);
}

TEST(CubeFileTest, FixedColumnFileWithAnOrbitalList)
{
    // Three atoms, orbitals 5 and 6 on a 3 x 3 x 2 grid, values as CubeText's.
    CCubeFile cubeFile(QStringLiteral(VELORIX_TEST_DATA_DIR "/io/cube/orbitals.cube"), false);
    ASSERT_TRUE(cubeFile.ErrorText().isEmpty());
    EXPECT_EQ(cubeFile.AtomCount(), 3);
    EXPECT_EQ(cubeFile.OrbitalNumbers(), (std::vector<int> { 5, 6 }));
    EXPECT_EQ(cubeFile.ValuesPerPlane(), 2 * 3 * 2);
    EXPECT_EQ(cubeFile.Kind(), 12);
    // Both kinds of stream are taken from one object in turn. The first goes back at the end of
    // its pass, before the second is created.
    for (bool useCache : { false, true }) {
        Stream s(cubeFile, useCache);
        ASSERT_TRUE(s.made);
        double value = 0;
        // All four indices are nonzero, so a wrong stride in any of them moves the read. The value
        // is number 2 * 12 + 4 + 2 + 1 = 31 of 36.
        ASSERT_TRUE(s.stream->ReadValue(value, 2, 1, 1, 1));
        EXPECT_EQ(value, CubeText::Value(2, 1, 1, 1));
    }
}

// ---- Header failures

namespace {

struct HeaderFailure
{
    // Becomes the suffix of the test's name, so it has to be unique in the list and hold only
    // characters gtest accepts there.
    const char* name;
    QByteArray text;
    const char* expected; // the whole error text
};

class CubeHeaderFailureTest : public ::testing::TestWithParam<HeaderFailure>
{
};

} // namespace

// Each case breaks one part of a small file and compares the whole error text, so the order of the
// context lines and the line number count too. The grid thread is requested on purpose: a failed
// header has to keep it from being there.
TEST_P(CubeHeaderFailureTest, FailsWithTheLineAndAllocatesNoGrid)
{
    const TextFile file(GetParam().text);
    const auto cubeFile = OpenCubeFile(file, true);
    EXPECT_EQ(cubeFile->ErrorText(), QString::fromLatin1(GetParam().expected));
    // How far the reading got decides which counts were filled in, so the test only asks that at
    // least one of the two is zero. A grid size worked out from them is then zero.
    EXPECT_TRUE(cubeFile->PointCount1() == 0 || cubeFile->ValuesPerPlane() == 0);
    EXPECT_FALSE(cubeFile->HasGridThread());
    EXPECT_EQ(cubeFile->ValueIndex(0, 0, 0, 0), 0);
}

namespace {

const QByteArray Titles = "t1\nt2\n";
// A grid of 2 * 2 * 2 points, which needs exactly the eight values below when there is one value
// per point.
const QByteArray Axes = "2 1 0 0\n2 0 1 0\n2 0 0 1\n";
const QByteArray OneAtom = "1 0 0 0 0\n";
const QByteArray EightValues = "1 2 3 4 5 6 7 8\n";

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, CubeHeaderFailureTest,
    ::testing::Values(
        HeaderFailure { "Empty", "", "Reading Cube Header\nReading Title 1\nLine Number 1\n" },
        HeaderFailure { "OneLine", "title\n", "Reading Cube Header\nReading Title 2\nLine Number 2\n" },
        HeaderFailure { "AtomCountZero", Titles + "0 0 0 0\n" + Axes + OneAtom + EightValues,
                        "Reading Cube Header\nReading Origin\nLine Number 3\n" },
        HeaderFailure { "OriginShort", Titles + "1 0 0\n" + Axes + OneAtom + EightValues,
                        "Reading Cube Header\nReading Origin\nLine Number 3\n" },
        HeaderFailure { "AtomCountLowestInt", Titles + "-2147483648 0 0 0\n" + Axes + OneAtom + EightValues,
                        "Reading Cube Header\nReading Origin\nLine Number 3\n" },
        HeaderFailure { "AxisShort", Titles + "1 0 0 0\n2 1 0 0\n2 0 1\n2 0 0 1\n" + OneAtom + EightValues,
                        "Reading Cube Header\nReading Direction Vector 2\nLine Number 5\n" },
        HeaderFailure { "PointCountZero", Titles + "1 0 0 0\n0 1 0 0\n2 0 1 0\n2 0 0 1\n" + OneAtom + EightValues,
                        "Reading Cube Header\nReading Direction Vector 1\nLine Number 4\n" },
        HeaderFailure { "PointCountNegative",
                        Titles + "1 0 0 0\n2 1 0 0\n2 0 1 0\n-2 0 0 1\n" + OneAtom + EightValues,
                        "Reading Cube Header\nReading Direction Vector 3\nLine Number 6\n" },
        // 2^31-1 cubed overflows 64 bits; the counts are checked one by one.
        HeaderFailure { "PointCountsHuge",
                        Titles + "1 0 0 0\n2147483647 1 0 0\n2147483647 0 1 0\n2147483647 0 0 1\n" + OneAtom
                            + EightValues,
                        "Reading Cube Header\nReading Direction Vector 1\nLine Number 4\n" },
        HeaderFailure { "GridLargerThanTheData", Titles + "1 0 0 0\n2 1 0 0\n2 0 1 0\n40 0 0 1\n" + OneAtom
                            + EightValues,
                        "Reading Cube Header\nReading Direction Vector 3\nLine Number 6\n" },
        HeaderFailure { "NoDataAtAll", Titles + "1 0 0 0\n" + Axes + OneAtom,
                        "Reading Cube Header\nReading Direction Vector 3\nLine Number 6\n" },
        HeaderFailure { "AtomLineShort", Titles + "2 0 0 0\n" + Axes + OneAtom + "1 0 0 0\n" + EightValues,
                        "Reading Cube Header\nReading Atom List\nLine Number 8\n" },
        HeaderFailure { "AtomicNumberTooHigh", Titles + "1 0 0 0\n" + Axes + "117 0 0 0 0\n" + EightValues,
                        "Reading Cube Header\nReading Atom List\nLine Number 7\n" },
        HeaderFailure { "AtomicNumberNegative", Titles + "1 0 0 0\n" + Axes + "-1 0 0 0 0\n" + EightValues,
                        "Reading Cube Header\nReading Atom List\nLine Number 7\n" },
        // Three atoms declared, none written: the grid's first line is no
        // atom (its leading "1", "9", "1" would give H, F, H near the origin).
        HeaderFailure { "GridLinesInPlaceOfAtoms",
                        Titles + "3 0 0 0\n2 1 0 0\n2 0 1 0\n6 0 0 1\n"
                            + "  1.23456E-04  2.50000E-03  3.75000E-02  4.00000E-01  5.25000E+00  6.50000E+01\n"
                              "  9.35518E-05  8.10000E-04  7.20000E-03  6.30000E-02  5.40000E-01  4.50000E+00\n"
                              "  1.00000E-03  2.00000E-03  3.00000E-03  4.00000E-03  5.00000E-03  6.00000E-03\n"
                              "  7.00000E-03  8.00000E-03  9.00000E-03  1.00000E-02  1.10000E-02  1.20000E-02\n",
                        "Reading Cube Header\nReading Atom List\nLine Number 7\n" },
        HeaderFailure { "AtomicNumberNotWhole", Titles + "2 0 0 0\n" + Axes + OneAtom + "6.5 0 0 0 0\n" + EightValues,
                        "Reading Cube Header\nReading Atom List\nLine Number 8\n" },
        HeaderFailure { "AtomCountLargerThanTheFile", Titles + "1000000 0 0 0\n" + Axes + OneAtom + EightValues,
                        "Reading Cube Header\nReading Atom List\nLine Number 7\n" },
        HeaderFailure { "OrbitalCountZero", Titles + "-1 0 0 0\n" + Axes + OneAtom + "0\n" + EightValues,
                        "Reading Cube Header\nReading MO Count\nLine Number 8\n" },
        HeaderFailure { "OrbitalCountText", Titles + "-1 0 0 0\n" + Axes + OneAtom + "two 5 6\n" + EightValues,
                        "Reading Cube Header\nReading MO Count\nLine Number 8\n" },
        HeaderFailure { "OrbitalCountLargerThanTheFile",
                        Titles + "-1 0 0 0\n" + Axes + OneAtom + "900000000 1\n" + EightValues,
                        "Reading Cube Header\nReading MO Count\nLine Number 8\n" },
        HeaderFailure { "OrbitalListText", Titles + "-1 0 0 0\n" + Axes + OneAtom + "2 5 six\n" + EightValues,
                        "Reading Cube Header\nReading MO List\nLine Number 8\n" },
        // Two orbitals need sixteen values.
        HeaderFailure { "OrbitalGridLargerThanTheData",
                        Titles + "-1 0 0 0\n" + Axes + OneAtom + "2 5 6\n" + EightValues,
                        "Reading Cube Header\nReading MO Count\nLine Number 8\n" }),
    [](const ::testing::TestParamInfo<HeaderFailure>& info) { return std::string(info.param.name); });

TEST(CubeFileTest, MissingFileCannotBeOpened)
{
    const CCubeFile cubeFile(QStringLiteral("/nonexistent/dir/none.cube"), true);
    // No line was read, so the text ends without a line number, unlike the failures above.
    EXPECT_EQ(cubeFile.ErrorText(), QStringLiteral("Reading Cube Header\nOpening cube file\n"));
    EXPECT_FALSE(cubeFile.HasGridThread());
}

TEST(CubeFileTest, ClearErrorTextEmptiesIt)
{
    const TextFile file("");
    const auto cubeFile = OpenCubeFile(file);
    ASSERT_FALSE(cubeFile->ErrorText().isEmpty());
    cubeFile->ClearErrorText();
    // isNull() is stricter than isEmpty(): a string that is empty but not null would fail here.
    EXPECT_TRUE(cubeFile->ErrorText().isNull());
}

// ---- Kinds and labels

namespace {

// One second title and what has to be derived from it. Kind and short name come from words found
// in the title. The label is the title with some words taken out.
struct KindCase
{
    const char* title;
    int kind;
    // Also opens the text of Description(). It is empty for kind 12, which is what titles without
    // a known word get.
    const char* shortName;
    // "Lowdin", "Slater" and "coefficients" are dropped in any letter case and the blanks around
    // the rest are trimmed, so "  Slater LOWDIN values coefficients  " leaves "values".
    const char* label;
};

class CubeKindTest : public ::testing::TestWithParam<KindCase>
{
};

} // namespace

TEST_P(CubeKindTest, SecondTitleGivesKindAndLabel)
{
    CubeText cube;
    cube.title2 = GetParam().title;
    const TextFile file(cube.Text());
    const auto cubeFile = OpenCubeFile(file);
    ASSERT_TRUE(cubeFile->ErrorText().isEmpty());
    EXPECT_EQ(cubeFile->Kind(), GetParam().kind);
    EXPECT_EQ(cubeFile->KindName(), QString::fromLatin1(GetParam().shortName));
    EXPECT_EQ(cubeFile->PropertyLabel(), QString::fromLatin1(GetParam().label));
}

// Several titles hold more than one known word, so the order of the tests decides. "Alpha SCF
// Density" has to give 2 although "density" alone gives 1, "Squared orbital" gives 11 and not 0,
// and "density a + density b" gives 9. Moving a general word ahead of a special one would change
// these kinds.
INSTANTIATE_TEST_SUITE_P(
    Titles, CubeKindTest,
    ::testing::Values(KindCase { "Total SCF Density", 1, "den", "Total SCF Density" },
                      KindCase { "Lowdin Orbital Coefficients", 0, "mo", "Orbital" },
                      // " - " is tested before "alpha" and "density".
                      KindCase { "Alpha - Beta density", 8, "sub", "Alpha - Beta density" },
                      // " mo " needs a blank on both sides.
                      KindCase { "MO coefficients", 12, "", "MO" },
                      KindCase { "values of MO 12 here", 0, "mo", "values of MO 12 here" },
                      KindCase { "density a + density b", 9, "add", "density a + density b" },
                      KindCase { "Scaled density", 10, "scal", "Scaled density" },
                      KindCase { "Squared orbital", 11, "sqrd", "Squared orbital" },
                      KindCase { "Electrostatic Potential", 5, "esp", "Electrostatic Potential" },
                      KindCase { "Alpha SCF Density", 2, "aden", "Alpha SCF Density" },
                      KindCase { "Beta SCF Density", 3, "bden", "Beta SCF Density" },
                      KindCase { "SCF Spin Density", 4, "sden", "SCF Spin Density" },
                      KindCase { "Current density", 6, "cur", "Current density" },
                      KindCase { "Magnetic Shielding", 7, "shld", "Magnetic Shielding" },
                      KindCase { "  Slater LOWDIN values coefficients  ", 12, "", "values" },
                      KindCase { "", 12, "", "" }));

TEST(CubeFileTest, DescriptionNamesTheOrbitalOnlyWhenListed)
{
    // Axis lengths 0.5, 0.25 and 1 bohr in Angstrom, to six places.
    CubeText cube;
    cube.title2 = "Orbital";
    cube.orbitals = { 7 };
    const TextFile orbitalFile(cube.Text());
    const auto orbital = OpenCubeFile(orbitalFile);
    // 7 is in the file's orbital list, so it is named. 8 is not, and the text then leaves the
    // orbital part out instead of reporting an error.
    EXPECT_EQ(orbital->Description(7),
              QStringLiteral("mo (mo = 7 ; npts = 4,3,2 ; res (A) = 0.264589,0.132294,0.529177)"));
    EXPECT_EQ(orbital->Description(8), QStringLiteral("mo (npts = 4,3,2 ; res (A) = 0.264589,0.132294,0.529177)"));

    cube.title2 = "Total SCF Density";
    // The same CubeText is used again, so the list has to be emptied, or the density file would be
    // written with orbital 7 as well.
    cube.orbitals.clear();
    const TextFile densityFile(cube.Text());
    EXPECT_EQ(OpenCubeFile(densityFile)->Description(7),
              QStringLiteral("den (npts = 4,3,2 ; res (A) = 0.264589,0.132294,0.529177)"));
}

// ---- Values through both streams

namespace {

// The parameter picks the stream: false reads the text of the cube file, true reads the binary
// grid cache. Each test below runs once with each, so both have to give the same values and the
// same refusals.
class CubeStreamTest : public ::testing::TestWithParam<bool>
{
protected:
    bool UseCache() const { return GetParam(); }
};

} // namespace

TEST_P(CubeStreamTest, EveryValueInAnyOrderAndEveryPlane)
{
    CubeText cube;
    cube.orbitals = { 3, 4 };
    // With two values per point, the first line holds numbers 0 to 4 and so ends between the two
    // values of the third point.
    cube.valuesPerLine = 5; // lines end inside points and planes
    const TextFile file(cube.Text());
    const auto cubeFile = OpenCubeFile(file);
    Stream s(*cubeFile, UseCache());
    ASSERT_TRUE(s.made) << qPrintable(cubeFile->ErrorText());

    // Forwards, backwards and jumping between planes.
    std::vector<std::array<int, 4>> order;
    for (int i1 = 0; i1 < 4; ++i1)
        for (int i2 = 0; i2 < 3; ++i2)
            for (int i3 = 0; i3 < 2; ++i3)
                for (int k = 0; k < 2; ++k)
                    order.push_back({ i1, i2, i3, k });
    // 48 reads forwards, the same 48 backwards and four jumps make 100 reads. Going backwards,
    // each read after the first asks for a value just before the last one, which a reader that
    // only moves on could not deliver.
    std::vector<std::array<int, 4>> backwards(order.rbegin(), order.rend());
    order.insert(order.end(), backwards.begin(), backwards.end());
    // The jumps go to numbers 31, 8, 39 and 13, so each one crosses into another plane, in both
    // directions.
    order.push_back({ 2, 1, 1, 1 });
    order.push_back({ 0, 2, 0, 0 });
    order.push_back({ 3, 0, 1, 1 });
    order.push_back({ 1, 0, 0, 1 });
    for (const auto& p : order) {
        double value = -1;
        ASSERT_TRUE(s.stream->ReadValue(value, p[0], p[1], p[2], p[3]));
        EXPECT_EQ(value, CubeText::Value(p[0], p[1], p[2], p[3])) << p[0] << p[1] << p[2] << p[3];
    }

    // The planes come backwards, forwards, twice in a row and backwards again. Asking for orbital
    // 1 before 0 makes the second read of each plane start before the end of the first.
    for (int i1 : { 2, 0, 3, 3, 1 }) {
        for (int k : { 1, 0 }) {
            // The vector starts with the wrong size and an old value. ReadPlane has to resize it
            // to 3 * 2 values and leave nothing of the 99.
            std::vector<double> plane { 99 };
            ASSERT_TRUE(s.stream->ReadPlane(plane, i1, k));
            ASSERT_EQ(plane.size(), 6u);
            for (int i2 = 0; i2 < 3; ++i2)
                for (int i3 = 0; i3 < 2; ++i3)
                    EXPECT_EQ(plane[std::size_t(i2 * 2 + i3)], CubeText::Value(i1, i2, i3, k));
        }
    }
    // Going back in the grid is normal use and must not leave an error text.
    EXPECT_TRUE(cubeFile->ErrorText().isEmpty());
}

TEST_P(CubeStreamTest, FirstValueAfterALaterPlaneRestarts)
{
    const CubeText cube;
    const TextFile file(cube.Text());
    const auto cubeFile = OpenCubeFile(file);
    Stream s(*cubeFile, UseCache());
    ASSERT_TRUE(s.made);
    double value = 0;
    // This moves the stream to number 18, the start of the last plane. The next read wants number
    // 0, so the stream has to return to the very start of the data.
    ASSERT_TRUE(s.stream->ReadValue(value, 3, 0, 0, 0));
    EXPECT_EQ(value, CubeText::Value(3, 0, 0, 0));
    ASSERT_TRUE(s.stream->ReadValue(value, 0, 0, 0, 0));
    // Written as a plain number, so this check does not depend on CubeText::Value.
    EXPECT_EQ(value, 0.25);
}

TEST_P(CubeStreamTest, IndicesOutsideTheGridAreRefused)
{
    const CubeText cube;
    const TextFile file(cube.Text());
    const auto cubeFile = OpenCubeFile(file);
    Stream s(*cubeFile, UseCache());
    ASSERT_TRUE(s.made);
    // The two streams put a different first line before the same message, so the expected text
    // depends on the parameter.
    const QString context = UseCache() ? QStringLiteral("Reading Grid Data\n")
                                       : QStringLiteral("Reading Cube Grid Data\n");
    // Each index is wrong by itself while the combined number can still lie inside the grid: (0,
    // 3, 0, 0) would be number 6, which is the valid point (1, 0, 0). A check of the combined
    // number alone would let it through. Index k = 1 is refused because this file has one value
    // per point.
    for (const std::array<int, 4>& p : std::vector<std::array<int, 4>> {
             { 4, 0, 0, 0 }, { -1, 0, 0, 0 }, { 0, 3, 0, 0 }, { 0, 0, 2, 0 }, { 0, 0, 0, 1 }, { 0, 0, -1, 0 } }) {
        // Cleared for each case, so the text compared below comes from this refusal alone.
        cubeFile->ClearErrorText();
        // Starts at 5 to show that a refused read sets the value to zero and does not leave it as
        // it was.
        double value = 5;
        EXPECT_FALSE(s.stream->ReadValue(value, p[0], p[1], p[2], p[3]));
        EXPECT_EQ(value, 0.0);
        EXPECT_EQ(cubeFile->ErrorText(), context + QStringLiteral("Grid index is out of range\n"));
    }
    std::vector<double> plane;
    EXPECT_FALSE(s.stream->ReadPlane(plane, 4, 0));
    // A refused plane still has its full 6 entries, all zero, so a caller that goes on to index it
    // stays inside the vector.
    EXPECT_EQ(plane, std::vector<double>(6, 0.0));
    EXPECT_FALSE(s.stream->ReadPlane(plane, 0, 1));
    // Still reading after the refusals.
    double value = 0;
    ASSERT_TRUE(s.stream->ReadValue(value, 1, 1, 1, 0));
    EXPECT_EQ(value, CubeText::Value(1, 1, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(Streams, CubeStreamTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // gtest would otherwise number the two runs 0 and 1. The names tell
                             // which stream failed.
                             return std::string(info.param ? "GridCache" : "Text");
                         });

TEST(CubeFileTest, BadValueNamesItsLineInTheTextStreamAndTheConversion)
{
    CubeText cube;
    QByteArray data = cube.Data();
    // Value 14 (line 3 of the data) becomes a word.
    const QByteArray wanted = ' ' + CubeText::ValueText(CubeText::Value(2, 1, 0, 0));
    // replace() does nothing when the text is not found, so without this check the file could stay
    // valid and the failures below would mislead.
    ASSERT_TRUE(data.contains(wanted));
    // The word begins like a number. A conversion that stops at the "x" and accepts 1.0 would miss
    // the error.
    data.replace(wanted, " 1.0x5");
    const TextFile file(cube.Header() + data);
    const QString line = QString::number(cube.LineOfValue(14));
    // Taken before the cube file is opened, so any cache left by this test shows up as a
    // difference at the end.
    const QStringList cachesBefore = CacheFiles();

    const auto cubeFile = OpenCubeFile(file);
    {
        // The inner block returns the text stream before the cache stream is requested. Creating a
        // text stream succeeds because the bad value is met only when it is read.
        Stream text(*cubeFile, false);
        ASSERT_TRUE(text.made);
        double value = 1;
        // Number 13, directly before the bad one. It has to read although the next value on the
        // way is broken.
        EXPECT_TRUE(text.stream->ReadValue(value, 2, 0, 1, 0));
        EXPECT_FALSE(text.stream->ReadValue(value, 2, 1, 0, 0));
        EXPECT_EQ(value, 0.0);
        EXPECT_EQ(cubeFile->ErrorText(),
                  QStringLiteral("Reading Cube Grid Data\nReading Grid Point\nLine Number ") + line + '\n');
        // Values before it still read.
        EXPECT_TRUE(text.stream->ReadValue(value, 1, 2, 1, 0));
        EXPECT_EQ(value, CubeText::Value(1, 2, 1, 0));
    }
    // The text stream's error has to go first, because the whole text is compared again below.
    cubeFile->ClearErrorText();
    // Creating this stream converts the whole grid first, so one bad value anywhere makes the
    // creation itself fail and the stream stays null.
    Stream cache(*cubeFile, true);
    EXPECT_FALSE(cache.made);
    EXPECT_EQ(cache.stream, nullptr);
    EXPECT_EQ(cubeFile->ErrorText(),
              QStringLiteral("Writing Grid Data\nReading Grid Point\nLine Number ") + line
                  + QStringLiteral("\nCreating cube data stream\nSaving binary grid file\n"));
    // The path stays empty after a failed conversion, so it does not name a file that holds only
    // part of the grid.
    EXPECT_TRUE(cubeFile->GridCachePath().isEmpty());
    // The half-written cache is gone.
    EXPECT_EQ(CacheFiles(), cachesBefore);
}

TEST(CubeFileTest, MissingValuesAtTheEndFailTheRead)
{
    CubeText cube;
    QByteArray data = cube.Data();
    // The last value of the file is gone; the header check still passes.
    data.chop(data.size() - data.lastIndexOf(' '));
    const TextFile file(cube.Header() + data);
    const auto cubeFile = OpenCubeFile(file);
    // 23 of 24 values are left. The header check looks at the amount of data and does not count
    // the values, so the gap shows only when the last plane is read.
    ASSERT_TRUE(cubeFile->ErrorText().isEmpty());
    Stream s(*cubeFile, false);
    std::vector<double> plane;
    // Plane 2 holds numbers 12 to 17 and is complete. Plane 3 needs 18 to 23, and 23 is missing.
    EXPECT_TRUE(s.stream->ReadPlane(plane, 2, 0));
    EXPECT_FALSE(s.stream->ReadPlane(plane, 3, 0));
    EXPECT_TRUE(cubeFile->ErrorText().startsWith(QStringLiteral("Reading Cube Grid Data\nReading Grid Point\n")));
}

// The text is read through a buffer of a megabyte; values and line numbers
// stay right across its refills.
TEST(CubeFileTest, LargeFileReadsWholeAcrossBufferRefills)
{
    CubeText cube;
    cube.counts[0] = 40;
    cube.counts[1] = 50;
    cube.counts[2] = 60;
    cube.valuesPerLine = 7;
    QByteArray data = cube.Data();
    // Value (39, 49, 58, 0), the last but one, becomes a word.
    const QByteArray wanted = ' ' + CubeText::ValueText(CubeText::Value(39, 49, 58, 0));
    // The search runs from the end and the replacement below goes by position, because the same
    // text could occur earlier and only this one value may change.
    const int at = data.lastIndexOf(wanted);
    // Makes sure the bad value lies beyond the first megabyte. In a smaller file it would be
    // reached without a refill and the test would prove nothing about them.
    ASSERT_GT(at, 1 << 20);
    data.replace(at, wanted.size(), " word");
    const TextFile file(cube.Header() + data);
    const auto cubeFile = OpenCubeFile(file);
    Stream s(*cubeFile, false);
    ASSERT_TRUE(s.made);
    std::vector<double> plane;
    for (int i1 = 0; i1 < 39; ++i1) {
        // Every plane is read whole, 3000 values each, but only a sample of 8 * 6 is compared to
        // keep the test quick. A value lost or doubled at a refill would shift all later ones, so
        // the sample still shows it.
        ASSERT_TRUE(s.stream->ReadPlane(plane, i1, 0));
        for (int i2 = 0; i2 < 50; i2 += 7)
            for (int i3 = 0; i3 < 60; i3 += 11)
                ASSERT_EQ(plane[std::size_t(i2 * 60 + i3)], CubeText::Value(i1, i2, i3, 0));
    }
    EXPECT_FALSE(s.stream->ReadPlane(plane, 39, 0));
    // 117000 + 2940 + 58 = 119998, in a grid of 120000 values.
    const long index = 39L * 3000 + 49 * 60 + 58;
    EXPECT_EQ(cubeFile->ErrorText(), QStringLiteral("Reading Cube Grid Data\nReading Grid Point\nLine Number ")
                                         + QString::number(cube.LineOfValue(index)) + '\n');
}

// ---- Files on disk

TEST(CubeFileTest, CacheHoldsBigEndianDoublesInThePrivateTemporaryDirectory)
{
    CubeText cube;
    cube.orbitals = { 1, 2 };
    const TextFile file(cube.Text());
    auto cubeFile = OpenCubeFile(file);
    // The cache can be written without a stream. The path is read only after this, since it comes
    // from the finished cache.
    ASSERT_TRUE(cubeFile->WriteGridCache());
    const QString path = cubeFile->GridCachePath();
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath(), QFileInfo(GApp::AppTempDir()).absoluteFilePath());
    EXPECT_EQ(info.suffix(), QStringLiteral("bcub"));
    // The mask keeps only the bits for group and others, and none may be set. The owner's bits are
    // left out of the comparison.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    QFile cache(path);
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    const QByteArray bytes = cache.readAll();
    // 48 values of 8 bytes make 384. The exact size shows that the file holds nothing but the
    // values.
    ASSERT_EQ(bytes.size(), 4 * 3 * 2 * 2 * 8);
    // Value (1, 2, 0, 1) is number 12 + 8 + 0 + 1; the bytes read most
    // significant first.
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.constData()) + 21 * 8;
    // Shifting the bytes in one by one gives the same number on any machine, whatever its own byte
    // order.
    quint64 bits = 0;
    for (int b = 0; b < 8; ++b)
        bits = (bits << 8) | raw[b];
    double value = 0;
    // The bits are copied into the double, since reading them through a cast pointer would break
    // the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    EXPECT_EQ(value, CubeText::Value(1, 2, 0, 1));

    // A second request keeps the one cache.
    EXPECT_TRUE(cubeFile->WriteGridCache());
    EXPECT_EQ(cubeFile->GridCachePath(), path);
    // Destroying the object has to remove the cache. The path was copied above because the object
    // can no longer be asked for it.
    cubeFile.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(CubeFileTest, TemporaryFileGoesWithItsObjectAndAPermanentOneStays)
{
    const CubeText cube;
    for (bool temporary : { true, false }) {
        const TextFile file(cube.Text());
        // The grid thread is requested, so the object may be destroyed while the conversion is
        // still running. Its destructor has to cope with that in both cases.
        auto cubeFile = OpenCubeFile(file, true);
        cubeFile->SetTemporary(temporary);
        EXPECT_EQ(cubeFile->IsTemporary(), temporary);
        cubeFile.reset();
        EXPECT_EQ(QFile::exists(file.Path()), !temporary);
    }
}

TEST(CubeFileTest, RenameMovesTheFileAndKeepsItReadable)
{
    const CubeText cube;
    const TextFile file(cube.Text(), QStringLiteral("job.cube"));
    const QString newPath = QFileInfo(file.Path()).absolutePath() + QStringLiteral("/saved.cube");
    const auto cubeFile = OpenCubeFile(file);
    ASSERT_TRUE(cubeFile->Rename(newPath));
    EXPECT_EQ(cubeFile->FileName(), newPath);
    EXPECT_FALSE(QFile::exists(file.Path()));
    EXPECT_TRUE(QFile::exists(newPath));
    // A new text stream has to open the file under its new name, as nothing is left at the old
    // path.
    Stream s(*cubeFile, false);
    ASSERT_TRUE(s.made);
    double value = 0;
    EXPECT_TRUE(s.stream->ReadValue(value, 1, 1, 1, 0));
    EXPECT_EQ(value, CubeText::Value(1, 1, 1, 0));

    // The target directory does not exist, so the move fails. The object then has to keep the name
    // under which the file can still be found.
    EXPECT_FALSE(cubeFile->Rename(QStringLiteral("/nonexistent/dir/x.cube")));
    EXPECT_EQ(cubeFile->ErrorText(), QStringLiteral("Renaming cube file\n"));
    EXPECT_EQ(cubeFile->FileName(), newPath);
}

// The user saves the file under another spelling of its own path: the only
// copy must not be removed as "the old file".
TEST(CubeFileTest, RenameOntoItsOwnFileKeepsIt)
{
    const CubeText cube;
    const TextFile file(cube.Text(), QStringLiteral("job.cube"));
    const QFileInfo info(file.Path());
    // The "/./" makes a different string that leads to the same file, so comparing the two paths
    // as text would take them for two files.
    const QString samePath = info.absolutePath() + QStringLiteral("/./") + info.fileName();
    const auto cubeFile = OpenCubeFile(file);
    ASSERT_TRUE(cubeFile->Rename(samePath));
    EXPECT_TRUE(QFile::exists(file.Path()));
    // The new spelling is kept as it was given, even though no file had to move.
    EXPECT_EQ(cubeFile->FileName(), samePath);
    EXPECT_TRUE(cubeFile->ErrorText().isEmpty());
    Stream s(*cubeFile, false);
    ASSERT_TRUE(s.made);
    double value = 0;
    EXPECT_TRUE(s.stream->ReadValue(value, 1, 1, 1, 0));
    EXPECT_EQ(value, CubeText::Value(1, 1, 1, 0));
}

// ---- Grid geometry

TEST(CubeFileTest, CartesianToGridInvertsGridPointOnSkewedAxes)
{
    CubeText cube;
    // Each row is the step along one axis in bohr. With no row along x, y or z, swapping rows and
    // columns in the inverse would give wrong numbers.
    const double skewed[3][3] = { { 0.4, 0.1, -0.05 }, { 0.2, 0.3, 0.1 }, { -0.1, 0.15, 0.5 } };
    std::memcpy(cube.steps, skewed, sizeof skewed);
    const TextFile file(cube.Text());
    const auto cubeFile = OpenCubeFile(file);
    // The grid has 4, 3 and 2 points, so 3 and 4 lie outside it on the second and third axes. The
    // geometry still answers, unlike the reading of values, which refuses such indices.
    const CCubeFile::Vector3 point = cubeFile->GridPoint(2, 3, 4);
    // origin + 2 a1 + 3 a2 + 4 a3, in Angstrom.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(point[std::size_t(c)],
                    (cube.origin[c] + 2 * skewed[0][c] + 3 * skewed[1][c] + 4 * skewed[2][c]) * FileBohrToAngstrom,
                    1e-12);
    // The second pass has to give the same answer, so a call may not leave anything behind that
    // changes the next one.
    for (int repeat = 0; repeat < 2; ++repeat) {
        const CCubeFile::Vector3 g = cubeFile->CartesianToGrid(point);
        EXPECT_NEAR(g[0], 2.0, 1e-12);
        EXPECT_NEAR(g[1], 3.0, 1e-12);
        EXPECT_NEAR(g[2], 4.0, 1e-12);
    }
    // Fractions and negative steps count as well: the mapping is not rounded to grid points or
    // clipped to the grid.
    const CCubeFile::Vector3 half = cubeFile->GridToCartesian({ 0.5, 1.25, -1 });
    const CCubeFile::Vector3 back = cubeFile->CartesianToGrid(half);
    EXPECT_NEAR(back[0], 0.5, 1e-12);
    EXPECT_NEAR(back[1], 1.25, 1e-12);
    EXPECT_NEAR(back[2], -1.0, 1e-12);
    EXPECT_EQ(cubeFile->AxisVector(0)[1], skewed[0][1] * FileBohrToAngstrom);
}

TEST(CubeFileTest, CartesianToGridOfDependentAxesIsZero)
{
    CubeText cube;
    // The third axis is the sum of the first two, so the determinant is 0 and no inverse exists.
    // The answer has to be three zeros, not infinities from a division by zero.
    const double flat[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } };
    std::memcpy(cube.steps, flat, sizeof flat);
    const TextFile file(cube.Text());
    const auto cubeFile = OpenCubeFile(file);
    EXPECT_EQ(cubeFile->CartesianToGrid({ 1, 2, 3 }), (CCubeFile::Vector3 { 0, 0, 0 }));
}
