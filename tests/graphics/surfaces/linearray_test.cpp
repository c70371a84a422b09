// Contour line arrays: vertex sharing between neighbouring squares, the
// initial check, thinning by edge collapse and the packed arrays.
#include "graphics/surfaces/linearray.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Point = std::array<double, 3>;

// One line as a square of the grid delivers it: row and column tell which square, and they matter
// because an end is shared just with ends from the same or a neighbouring square at the same
// level.
struct Segment
{
    Point from;
    Point to;
    double level;
    int row;
    int column;
};

struct LineArrayCase
{
    const char* name;
    std::vector<Segment> segments;
    double tolerance;
    // What process returns. It is false for an array to which nothing was added, and the state
    // then stays Collecting instead of becoming Done.
    bool processed;
    int vertices;
    int lines;
    std::vector<Point> present; // final vertex positions that must be there
    std::vector<Point> absent;  // and those that must not
    const char* message;        // a debug line the processing must report
};

// Walks the packed positions, three floats per vertex. The margin of 1e-6 is needed because the
// expected points are doubles: 0.025 has no exact float, so an equality test would miss the vertex
// moved there.
bool HasVertex(const CLineArray& array, const Point& p)
{
    for (int i = 0; i < array.vertexCount(); ++i) {
        const float* at = array.positions() + 3 * i;
        if (std::fabs(at[0] - p[0]) < 1e-6 && std::fabs(at[1] - p[1]) < 1e-6 && std::fabs(at[2] - p[2]) < 1e-6)
            return true;
    }
    return false;
}

class LineArrayTest : public ::testing::TestWithParam<LineArrayCase>
{
};

const Point A { 0, 0, 0 };
// 0.05 from A, so the line between them is shorter than the tolerance of 0.1 and a candidate for
// collapse. In the case with the border end, A ends a single line and both points must stay.
const Point B { 0.05, 0, 0 };

} // namespace

TEST_P(LineArrayTest, SharesThinsAndPacks)
{
    const LineArrayCase& c = GetParam();
    CLineArray array;
    for (const Segment& s : c.segments)
        array.addSegment(s.from.data(), s.to.data(), s.level, -1, s.row, s.column);
    testsupport::ScopedMessageCapture capture;
    ASSERT_EQ(array.process(c.tolerance), c.processed);
    EXPECT_EQ(array.state(), c.processed ? CLineArray::Done : CLineArray::Collecting);
    EXPECT_EQ(array.vertexCount(), c.vertices);
    EXPECT_EQ(array.lineCount(), c.lines);
    for (const Point& p : c.present)
        EXPECT_TRUE(HasVertex(array, p)) << p[0] << ' ' << p[1] << ' ' << p[2];
    for (const Point& p : c.absent)
        EXPECT_FALSE(HasVertex(array, p)) << p[0] << ' ' << p[1] << ' ' << p[2];
    if (c.message) {
        EXPECT_TRUE(capture.Contains(QString::fromLatin1(c.message))) << capture.Messages().join('\n').toStdString();
    }
    // Every line names two distinct final vertices; the levels come in
    // ascending order.
    for (int l = 0; l < array.lineCount(); ++l) {
        const int first = array.lines()[2 * l];
        const int second = array.lines()[2 * l + 1];
        EXPECT_NE(first, second);
        EXPECT_TRUE(first >= 0 && first < array.vertexCount() && second >= 0 && second < array.vertexCount());
    }
    // The order comes from the processing and not from the input: NotSharedAtAnotherLevel adds
    // level 1 before level -1, and its four vertices must still read -1, -1, 1, 1.
    EXPECT_TRUE(std::is_sorted(array.values(), array.values() + array.vertexCount()));
    EXPECT_EQ(array.buildData(), nullptr);
}

// Counts follow from the ends: two segments have four, and a shared one at (1, 0, 0) leaves 3
// vertices, while another level or a distance of two rows leaves 4. In TheEndWithFewerLinesGoes
// five points and four lines become 4 and 3 when the line from B to A collapses.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineArrayTest,
    ::testing::Values(
        LineArrayCase { "SharedWithinOneRowAndColumn",
                        { { A, { 1, 0, 0 }, 1, 1, 1 }, { { 1, 0, 0 }, { 2, 0, 0 }, 1, 2, 2 } },
                        0.0, true, 3, 2, { A, { 1, 0, 0 }, { 2, 0, 0 } }, {}, nullptr },
        LineArrayCase { "NotSharedAtAnotherLevel",
                        { { A, { 1, 0, 0 }, 1, 1, 1 }, { { 1, 0, 0 }, { 2, 0, 0 }, -1, 1, 2 } },
                        0.0, true, 4, 2, {}, {}, nullptr },
        LineArrayCase { "NotSharedTwoRowsAway",
                        { { A, { 1, 0, 0 }, 1, 1, 1 }, { { 1, 0, 0 }, { 2, 0, 0 }, 1, 3, 1 } },
                        0.0, true, 4, 2, {}, {}, nullptr },
        LineArrayCase { "BorderEndKeptThroughAllPasses",
                        { { A, B, 1, 1, 1 }, { B, { 1, 0, 0 }, 1, 1, 2 }, { { 1, 0, 0 }, { 2, 0, 0 }, 1, 1, 3 } },
                        0.1, true, 4, 3, { A, B }, {}, nullptr },
        // B to A, so that removing the second end (A, three lines) would be
        // wrong: B, with two, goes and A moves half-way.
        LineArrayCase { "TheEndWithFewerLinesGoes",
                        { { A, { 0, 1, 0 }, 1, 1, 1 },
                          { A, { 0, -1, 0 }, 1, 1, 1 },
                          { B, A, 1, 1, 1 },
                          { B, { 1, 0, 0 }, 1, 1, 1 } },
                        0.1, true, 4, 3, { { 0.025, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 1, 0, 0 } }, { A, B },
                        "decimate = 1" },
        LineArrayCase { "TwoEqualPointsAreRemovedAtTheInitialCheck",
                        { { { 1, 1, 1 }, { 1, 1, 1 }, 1, 1, 1 } },
                        0.1, true, 0, 0, {}, {}, "Line is Initially Collapsed!" },
        LineArrayCase { "NothingAddedIsNotProcessed", {}, 0.1, false, 0, 0, {}, {}, nullptr }),
    [](const ::testing::TestParamInfo<LineArrayCase>& info) { return std::string(info.param.name); });

TEST(LineArrayTest, ClearEmptiesAFinishedArray)
{
    CLineArray array;
    // A 3-4-5 triangle: the one line is 5 long and its far end is 5 from the centre, so both
    // measures have an exact expected value.
    const Point far { 3, 4, 0 };
    array.addSegment(A.data(), far.data(), 1.0, -1, 1, 1);
    ASSERT_TRUE(array.process(0.0));
    const double centre[3] = { 0, 0, 0 };
    EXPECT_DOUBLE_EQ(array.boundingRadius(centre), 5.0);
    EXPECT_DOUBLE_EQ(array.shortestLine(), 5.0);
    array.clear();
    EXPECT_EQ(array.vertexCount(), 0);
    EXPECT_EQ(array.lineCount(), 0);
    EXPECT_EQ(array.memorySize(), 0);
    // After clear the array answers as one that was never filled, so the lines of the earlier run
    // cannot come back.
    EXPECT_FALSE(array.process(0.0));
}
