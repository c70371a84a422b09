// Value maps: trilinear values from a second cube in file order, the plane
// pair, the failures and their texts; and values from the cube utility on a
// stand-in, with its kind texts and the removal of its temporary files.
#include "../cubefield.h"

#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/jobdialog.h"
#include "graphics/surfaces/cubegrid.h"
#include "graphics/surfaces/cubemap.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"
#include "main/app/gapp.h"
#include "main/jobs/job.h"
#include "main/jobs/jobcommandcheck.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The cube is laid out in bohr but the mapper takes its points in angstrom, so each test point is
// scaled by this before it is stored as a float.
const double MapBohrToAngstrom = 0.529177249;

// 5 planes per axis, 0.5 bohr apart, from -2 bohr: the last plane of every
// axis lies at 0, where a float point sits on it exactly.
struct LinearCube
{
    LinearCube()
    {
        field.counts[0] = field.counts[1] = field.counts[2] = 5;
        field.step = 0.5;
        field.origin[0] = field.origin[1] = field.origin[2] = -2.0;
        // The callback gets grid indices, not positions, so the stored values do not depend on the
        // origin or the step.
        field.value = [](int i, int j, int k, int) { return Value(i, j, k); };
        path = field.Write();
    }
    // Takes fractional coordinates as well as indices. Trilinear interpolation reproduces a linear
    // function exactly, so this is also the expected value between grid points: {1.25, 2.5, 0.75}
    // gives 10 + 2.5 + 7.5 - 0.75 = 19.25.
    static double Value(double i, double j, double k) { return 10.0 + 2.0 * i + 3.0 * j - k; }
    // The point of grid coordinates g as floats.
    static void Add(std::vector<float>& points, double g1, double g2, double g3)
    {
        // Grid coordinate 1.25 becomes -2 + 0.625 = -1.375 bohr, which is stored as about -0.7276
        // angstrom.
        for (double g : { g1, g2, g3 })
            points.push_back(float((-2.0 + 0.5 * g) * MapBohrToAngstrom));
    }

    CubeField field;
    QString path;
};

} // namespace

TEST(CubeMapTest, ALinearFieldMapsExactlyAlsoOnTheLastPlanesAndOutsideGivesZero)
{
    LinearCube cube;
    struct Probe
    {
        // In grid coordinates, where 0 to 4 is inside on each axis, both ends included.
        double g[3];
        bool inside;
    };
    // One negative coordinate and one above 4 are the two outside probes. Three probes sit on the
    // last plane of a single axis and one on the last corner, where the cell above the point does
    // not exist and the value has to come from the cell below.
    const Probe probes[] = { { { 1.25, 2.5, 0.75 }, true }, { { 3.9, 0.1, 2.2 }, true },
                             { { -0.5, 2.0, 2.0 }, false }, { { 4.0, 1.5, 2.5 }, true },
                             { { 1.5, 4.0, 2.5 }, true },   { { 1.5, 2.5, 4.0 }, true },
                             { { 4.0, 4.0, 4.0 }, true },   { { 2.0, 4.5, 1.0 }, false },
                             { { 0.0, 0.0, 0.0 }, true } };
    std::vector<float> points;
    for (const Probe& p : probes)
        LinearCube::Add(points, p.g[0], p.g[1], p.g[2]);
    CCubeMap map;
    ASSERT_TRUE(map.MapFromCube(cube.path, points.data(), int(points.size() / 3), 0)) << map.ErrorText().toStdString();
    EXPECT_EQ(map.State(), CCubeMap::Done);
    ASSERT_EQ(map.Values().size(), std::size(probes));
    // Starts beyond the expected values, so the first inside probe replaces both limits. They end
    // at 10 for {0, 0, 0} and 26 for {4, 4, 4}; an outside zero counted as data would pull the
    // minimum down to 0.
    double low = 1e30;
    double high = -1e30;
    for (std::size_t i = 0; i < std::size(probes); ++i) {
        const double* g = probes[i].g;
        const double expected = probes[i].inside ? LinearCube::Value(g[0], g[1], g[2]) : 0.0;
        EXPECT_NEAR(map.Values()[i], expected, 1e-4) << i;
        if (probes[i].inside) {
            low = std::min(low, expected);
            high = std::max(high, expected);
        }
    }
    // The range spans the inside values: the outside zeros are no data.
    EXPECT_NEAR(map.Minimum(), low, 1e-4);
    EXPECT_NEAR(map.Maximum(), high, 1e-4);
    EXPECT_TRUE(map.ErrorText().isEmpty());
}

TEST(CubeMapTest, PointsOnTheFacesOfTheCubeKeepTheirValuesAsFloats)
{
    // Planes whose positions no float holds: a point on a face, stored as a
    // float, lies a rounding error inside or outside it.
    CubeField field;
    field.counts[0] = field.counts[1] = field.counts[2] = 7;
    field.step = 0.23;
    field.origin[0] = 0.1;
    field.origin[1] = -3.37;
    field.origin[2] = 12.23;
    // Stays positive over the whole grid, so a face point wrongly taken as outside shows up as a 0
    // that cannot be mistaken for its value.
    field.value = [](int i, int j, int k, int) { return 1.0 + i + 2.0 * j + 3.0 * k; };
    const QString path = field.Write();
    std::vector<float> points;
    std::vector<double> expected;
    // Appends a point and its expected value together, which keeps the two lists in step: three
    // floats in points for one entry in expected.
    auto add = [&](const double g[3], bool inside) {
        for (int k = 0; k < 3; ++k)
            points.push_back(float((field.origin[k] + g[k] * field.step) * MapBohrToAngstrom));
        expected.push_back(inside ? 1.0 + g[0] + 2.0 * g[1] + 3.0 * g[2] : 0.0);
    };
    // Covers both faces of the three axes with 9 x 7 points each, 378 in all. The samples a and b
    // stay between the outer planes, so just one coordinate of a point lies on a face.
    for (int axis = 0; axis < 3; ++axis)
        for (double plane : { 0.0, 6.0 })
            for (double a = 0.3; a < 6.0; a += 0.7)
                for (double b = 0.2; b < 6.0; b += 0.9) {
                    double g[3];
                    g[axis] = plane;
                    // The remainder wraps the other two axes around: for axis 2 the samples a and
                    // b go to axes 0 and 1.
                    g[(axis + 1) % 3] = a;
                    g[(axis + 2) % 3] = b;
                    add(g, true);
                }
    // A hundredth of a step outside is outside.
    for (double outside : { -0.01, 6.01 }) {
        // A hundredth of a step is 0.0023 bohr, about 0.0012 angstrom. That is thousands of times
        // the rounding error of these floats, so a tolerance wide enough for the face points still
        // has to reject this one.
        const double g[3] = { 2.5, outside, 3.5 };
        add(g, false);
    }
    CCubeMap map;
    ASSERT_TRUE(map.MapFromCube(path, points.data(), int(expected.size()), 0)) << map.ErrorText().toStdString();
    ASSERT_EQ(map.Values().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(map.Values()[i], expected[i], 1e-3) << i;
    // The outside zeros are the last two and no data.
    const auto inside = std::minmax_element(expected.begin(), expected.end() - 2);
    // The inside values run from 1.7, at {0.3, 0.2, 0}, to 36.3, at {5.6, 6, 5.9}.
    EXPECT_NEAR(map.Minimum(), *inside.first, 1e-3);
    EXPECT_NEAR(map.Maximum(), *inside.second, 1e-3);
}

TEST(CubeMapTest, ThePlanePairReadsOnlyWhatItLacks)
{
    std::vector<int> reads;
    // The reader notes the index it is asked for and fills the plane with that number, so the
    // first element of Lower() and Upper() tells which plane is held.
    MapPlanePair pair([&reads](std::vector<double>& plane, int index) {
        reads.push_back(index);
        plane.assign(4, double(index));
        return true;
    });
    // Each step starts from the pair the one before it left. From 3 and 4, a load of 4 moves the
    // upper plane down and reads just 5. From 5 and 6, a load of 2 finds nothing to reuse and
    // reads both planes.
    const std::vector<std::pair<int, std::vector<int>>> steps
        = { { 3, { 3, 4 } }, { 3, {} }, { 4, { 5 } }, { 5, { 6 } }, { 2, { 2, 3 } } };
    for (const auto& step : steps) {
        reads.clear();
        ASSERT_TRUE(pair.Load(step.first));
        EXPECT_EQ(reads, step.second) << "lower " << step.first;
        EXPECT_EQ(pair.Lower()[0], step.first);
        EXPECT_EQ(pair.Upper()[0], step.first + 1);
    }
    // A failed read leaves no pair: the next load reads both again.
    MapPlanePair failing([&reads](std::vector<double>&, int index) {
        // Just plane 4 fails, so Load(3) gets its lower plane and then breaks off at the upper
        // one.
        reads.push_back(index);
        return index != 4;
    });
    reads.clear();
    EXPECT_FALSE(failing.Load(3));
    EXPECT_TRUE(failing.Load(1));
    EXPECT_EQ(reads, std::vector<int>({ 3, 4, 1, 2 }));
}

TEST(CubeMapTest, PointsInAnyOrderReadEachPlaneOnce)
{
    CubeField field;
    field.counts[0] = 10;
    field.counts[1] = field.counts[2] = 4;
    const QString path = field.Write();
    const double step = field.step * MapBohrToAngstrom;
    // Over the cells of planes 5, 3 and 4, given out of file order.
    std::vector<float> points;
    // The first coordinates fall in cells 5, 3, 4, 3 and 5, which together need planes 3 to 6.
    // Serving them in the given order would read 5, 6, 3 and 4 and then 5 again, so a count of 4
    // shows that the points are visited by plane.
    for (double g : { 5.5, 3.2, 4.5, 3.7, 5.1 })
        for (double c : { g * step, 1.5 * step, 1.5 * step })
            points.push_back(float(c));
    CCubeMap map;
    ASSERT_TRUE(map.MapFromCube(path, points.data(), 5, 0));
    EXPECT_EQ(map.PlanesRead(), 4);
}

struct MapFailureCase
{
    const char* name;
    // The flags each spoil one input and leave the rest good, so the expected text can be tied to
    // one stage of the mapping.
    bool noName;
    bool noFile;
    bool noPoints;
    int index;
    // The beginning of the error text, with its line break; whatever follows it is not compared.
    const char* text;
};

class CubeMapFailureTest : public ::testing::TestWithParam<MapFailureCase>
{
};

TEST_P(CubeMapFailureTest, EndsWithItsText)
{
    const MapFailureCase& c = GetParam();
    LinearCube cube;
    // A missing name takes precedence over a missing file. The path to none.cube lies in the
    // directory of the cube just written, so the directory exists and just the file does not.
    const QString name = c.noName ? QString() : c.noFile ? cube.field.dir.filePath(QStringLiteral("none.cube")) : cube.path;
    std::vector<float> points;
    // Grid point {1, 1, 1} is well inside the cube, so the position of the point cannot be what
    // fails.
    LinearCube::Add(points, 1, 1, 1);
    CCubeMap map;
    EXPECT_FALSE(map.MapFromCube(name, c.noPoints ? nullptr : points.data(), c.noPoints ? 0 : 1, c.index));
    EXPECT_TRUE(map.ErrorText().startsWith(QString::fromLatin1(c.text))) << map.ErrorText().toStdString();
    EXPECT_NE(map.State(), CCubeMap::Done);
    // The file goes back to the cache.
    if (!c.noName && !c.noFile) {
        // Get takes a use for the test itself, so a count of 1 means that the failed mapping holds
        // none. A count of 2 would show an error path that returned without releasing the file.
        CCubeFile* file = CCubeFileFactory::Get(cube.path);
        EXPECT_EQ(CCubeFileFactory::UseCount(file), 1);
        CCubeFileFactory::Release(file);
    }
}

// The cases follow the stages of a mapping: the check of the points, the cube object, the reading
// of the file and the reading of a layer. The last one has a good file and fails on the data set
// index.
INSTANTIATE_TEST_SUITE_P(
    Cases, CubeMapFailureTest,
    ::testing::Values(MapFailureCase { "noPoints", false, false, true, 0, "No data to generate map\n" },
                      MapFailureCase { "noFileName", true, false, false, 0, "Creating map cube object\n" },
                      MapFailureCase { "noSuchFile", false, true, false, 0, "Reading map cube file\n" },
                      MapFailureCase { "noSuchDataSet", false, false, false, 3, "Reading map cube layer\n" }),
    [](const ::testing::TestParamInfo<MapFailureCase>& info) { return std::string(info.param.name); });

// ---- Through the cube utility

struct KindCase
{
    int kind;
    int orbital;
    // With 1 the names of the density kinds get a leading f, as in falpha and fspin; with 0 they
    // stay plain, as in density=scf.
    int fullDensity;
    // Picks the word after the equals sign: 0 scf, 1 mp2, 2 ci, 3 qci. A number without a word,
    // such as 9, leaves that place empty.
    int densityType;
    int direction;
    // Used with the atom by the shielding kind: component 5 and atom 3 give YX3.
    int component;
    int atom;
    const char* text;
};

class VoxmakeKindTest : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(VoxmakeKindTest, NamesTheFunction)
{
    const KindCase& c = GetParam();
    CCubeFuncDef function;
    function.m_Kind = c.kind;
    function.m_Orbital = c.orbital;
    function.m_FullDensity = c.fullDensity;
    function.m_DensityType = c.densityType;
    function.m_FieldDirection = c.direction;
    function.m_TensorComponent = c.component;
    function.m_ShieldingAtom = c.atom;
    EXPECT_EQ(CCubeMap::VoxmakeKindText(function), QString::fromLatin1(c.text));
}

// Orbital is -1 in the rows whose text has no orbital number, so a wrong branch would show it.
INSTANTIATE_TEST_SUITE_P(Kinds, VoxmakeKindTest,
                         ::testing::Values(KindCase { 0, 27, 1, 0, 0, 0, 1, "mo=27" },
                                           KindCase { 2, -1, 1, 1, 0, 0, 1, "falpha=mp2" },
                                           KindCase { 7, -1, 1, 0, 0, 5, 3, "ShieldingDensity=YX3" },
                                           KindCase { 1, -1, 0, 0, 0, 0, 1, "density=scf" },
                                           KindCase { 4, -1, 1, 3, 0, 0, 1, "fspin=qci" },
                                           KindCase { 3, -1, 0, 9, 0, 0, 1, "beta=" },
                                           // The full-density letter is for densities only.
                                           KindCase { 5, -1, 1, 2, 0, 0, 1, "potential=ci" },
                                           KindCase { 6, -1, 1, 0, 2, 0, 1, "CurrentDensity=Z" }));

namespace {

// The cube utility is the stand-in of tests/data/graphics, run through a
// custom command; the preferences and variables come back afterwards.
class VoxmakeMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Copied before the lines below change the record, since TearDown writes this copy back.
        m_preferences = GlobalPrefData()->record;
        // The dialog is shared by the whole process, so a list that is already there is kept and
        // not constructed a second time.
        if (!GlobalJobDialog(true)->List())
            GlobalJobDialog(true)->Construct();
        GlobalPrefData()->record.m_ExecutionMode[JobKind::Voxmake] = CustomExecution;
        // The arg call fills in %1 alone; the @ words stay in the command for the run to replace.
        // The quotes keep a script path with spaces in one piece, and starting it through /bin/sh
        // means the script needs no execute permission.
        GlobalPrefData()->record.m_CustomCommandLine[JobKind::Voxmake]
            = QStringLiteral("/bin/sh \"%1\" @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER")
                  .arg(testsupport::TestDataPath(QStringLiteral("graphics/stubvoxarray.sh")));
        // Has to come after the two assignments above, so that the check sees the custom command.
        ASSERT_TRUE(CheckVoxmakeCommand(true));
        m_record = m_dir.filePath(QStringLiteral("record.txt"));
        // Names the file in which the script notes the kind it was given. If that file does not
        // exist after a call, the script was not run.
        qputenv("VX_TEST_RECORD", QFile::encodeName(m_record));
        qunsetenv("VX_TEST_DROP_LAST");
        // The file closes when this local object goes out of scope at the end of SetUp, so its
        // text is on disk before a test body uses the name.
        QFile source(m_dir.filePath(QStringLiteral("result.fchk")));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("checkpoint\n");
        m_function.m_SourceFile = source.fileName();
        m_function.m_Valid = 1;
        m_function.m_Kind = 0;
        m_function.m_Orbital = 27;
        // Files that were there before the test are part of this list, so comparing with it later
        // finds just what the run left behind.
        m_arrayFiles = ArrayFiles();
    }
    void TearDown() override
    {
        GlobalPrefData()->record = m_preferences;
        qunsetenv("VX_TEST_RECORD");
        qunsetenv("VX_TEST_DROP_LAST");
        // Repeats the check on the restored record, so that its result no longer stems from the
        // script command.
        CheckVoxmakeCommand(true);
    }

    static QStringList ArrayFiles()
    {
        // Without a sort argument QDir lists by name, so two calls over the same files give equal
        // lists.
        return QDir(GApp::AppTempDir()).entryList({ QStringLiteral("array*") }, QDir::Files);
    }
    QString RecordedKind() const
    {
        QFile file(m_record);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).trimmed();
    }

    QTemporaryDir m_dir;
    CPrefRecord m_preferences;
    QString m_record;
    CCubeFuncDef m_function;
    QStringList m_arrayFiles;
};

} // namespace

TEST_F(VoxmakeMapTest, EveryPointGetsTheFourthNumberOfItsAnswerLine)
{
    const std::vector<float> points = { 0.5f, -1.25f, 2.0f, 1.0f, 1.0f, 1.0f, -3.0f, 0.0f, 0.25f };
    CCubeMap map;
    ASSERT_TRUE(map.MapFunction(&m_function, points.data(), 3)) << map.ErrorText().toStdString();
    EXPECT_EQ(map.State(), CCubeMap::Done);
    EXPECT_EQ(RecordedKind(), QStringLiteral("mo=27"));
    // The script answers x + 2y + 3z for a point, here 4, 6 and -2.25, which also fixes the range
    // checked below.
    const std::vector<float> expected = { 0.5f - 2.5f + 6.0f, 6.0f, -3.0f + 0.75f };
    ASSERT_EQ(map.Values().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(map.Values()[i], expected[i], 1e-5) << i;
    EXPECT_FLOAT_EQ(map.Minimum(), -2.25f);
    EXPECT_FLOAT_EQ(map.Maximum(), 6.0f);
    EXPECT_EQ(ArrayFiles(), m_arrayFiles);
}

TEST_F(VoxmakeMapTest, AnAnswerOneLineShortFailsAndLeavesNoTemporaryFile)
{
    const std::vector<float> points = { 0, 0, 0, 1, 1, 1 };
    // Also on a map that an earlier run finished: its state 2 is no success
    // of this run, whichever way the run is entered.
    for (bool mappedBefore : { false, true }) {
        for (bool direct : { false, true }) {
            CCubeMap map;
            // The variable may still be set from the previous pass of the loop, and the first run
            // needs a complete answer to finish.
            qunsetenv("VX_TEST_DROP_LAST");
            if (mappedBefore) {
                ASSERT_TRUE(map.MapFunction(&m_function, points.data(), 2)) << map.ErrorText().toStdString();
            }
            // From here the script leaves out its last line: one answer for two points.
            qputenv("VX_TEST_DROP_LAST", "1");
            EXPECT_FALSE(direct ? map.MapThroughVoxmake(&m_function, points.data(), 2)
                                : map.MapFunction(&m_function, points.data(), 2))
                << mappedBefore << direct;
            // The whole text is compared, so a line left over from the earlier run would fail here
            // too.
            EXPECT_EQ(map.ErrorText(), QStringLiteral("Reading Korvane voxmake array outfile\n"));
            EXPECT_EQ(map.State(), CCubeMap::MappingFunction);
            EXPECT_EQ(ArrayFiles(), m_arrayFiles);
        }
    }
}

TEST_F(VoxmakeMapTest, RecordsTheUtilityDoesNotTakeAreRefusedWithoutARun)
{
    // One good point, so that the function record is the reason for the refusal. The records below
    // are copies of a usable one with a single field changed.
    const std::vector<float> points = { 0, 0, 0 };
    CCubeFuncDef invalid = m_function;
    invalid.m_Valid = 0;
    CCubeFuncDef secondEngine = m_function;
    secondEngine.m_SourceFileType = 4;
    CCubeFuncDef otherType = m_function;
    otherType.m_SourceFileType = 2;
    const std::vector<const CCubeFuncDef*> refused = { nullptr, &invalid, &secondEngine, &otherType };
    for (const CCubeFuncDef* function : refused) {
        CCubeMap map;
        EXPECT_FALSE(map.MapFunction(function, points.data(), 1));
        EXPECT_NE(map.State(), CCubeMap::Done);
    }
    // The script writes this file when it runs, so its absence proves that the refusals came
    // first.
    EXPECT_FALSE(QFile::exists(m_record));
    CCubeMap empty;
    EXPECT_FALSE(empty.MapFunction(&m_function, nullptr, 0));
    EXPECT_EQ(empty.ErrorText(), QStringLiteral("No data to generate map\n"));
}

TEST_F(VoxmakeMapTest, AFunctionContourFollowsTheLevelsOfTheMappedValues)
{
    // In the plane z = 0 the stand-in's x + 2y + 3z is x + 2y.
    CGridPlaneDef def;
    def.c = 1.0;
    // Indices -10 to 10 at a spacing of 0.1 give 21 x 21 points from -1 to 1, over which x + 2y
    // runs from -3 to 3 and so crosses the level.
    def.rowFirst = def.columnFirst = -10;
    def.rowLast = def.columnLast = 10;
    def.rowSpacing = def.columnSpacing = 0.1;
    CCubeGrid grid;
    grid.SetDefinition(def);
    ASSERT_TRUE(grid.MapFromFunction(&m_function)) << grid.ErrorText().toStdString();
    ASSERT_TRUE(grid.BuildContours({ 1.0 }));
    const CLineArray& lines = grid.Lines();
    ASSERT_GT(lines.lineCount(), 0);
    for (int i = 0; i < lines.vertexCount(); ++i) {
        const float* p = lines.positions() + 3 * i;
        // The function is linear, so a crossing interpolated along a grid edge lies on the true
        // contour and only float rounding remains.
        EXPECT_NEAR(p[0] + 2 * p[1], lines.values()[i], 1e-5) << i;
        // The absolute value lets lines at level -1 pass as well as those at 1.
        EXPECT_EQ(std::fabs(lines.values()[i]), 1.0f);
    }
    EXPECT_EQ(ArrayFiles(), m_arrayFiles);
}

TEST(CubeMapArrayOutputTest, LinesWithoutAFourthNumberAreParsingFailures)
{
    // Too few numbers, an unreadable third one before a good fourth, a blank line and a word in
    // fourth place: the first three fields have to be numbers too, although their values are not
    // kept.
    for (const char* text : { "1 2 3\n", "1 2 x 4\n", "\n", "1 2 3 four\n" }) {
        QByteArray bytes(text);
        // QBuffer works on the byte array it is given and does not own it, so bytes has to outlive
        // the buffer.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CCubeMap map;
        EXPECT_FALSE(map.ReadArrayOutput(buffer, 1)) << text;
        EXPECT_EQ(map.ErrorText(), QStringLiteral("Parsing Korvane voxmake array outfile\n")) << text;
    }
    // Text after the fourth number is ignored, spaces and tabs both separate, and exponents are
    // read: -2e-1 gives -0.2.
    QByteArray bytes("1 2 3 4.5 extra\n  -1\t0 0 -2e-1\n");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CCubeMap map;
    ASSERT_TRUE(map.ReadArrayOutput(buffer, 2));
    EXPECT_EQ(map.Values(), std::vector<float>({ 4.5f, -0.2f }));
}
