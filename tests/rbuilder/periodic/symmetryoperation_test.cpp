/*
 * Checks the arithmetic of symmetry operations: text parsed into four factors per coordinate
 * (multipliers of x, y and z, then a constant), factors written back as text, and points snapped,
 * wrapped, compared and transformed with them. Three such rows form one operation, and
 * translations that differ by whole cells count as equal. These tests work on local values. The
 * last test instead drives the shared database file handle through open, rewind and close, and
 * needs a temporary program directory to do so.
 */
#include "main/app/gapp.h"
#include "rbuilder/periodic/symmetryoperation.h"
#include "spacegroupsupport.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every check carries the source text, so a failure inside the parameterised table names its row.
// The comparison allows a few units in the last place, which lets a parsed 1/3 match 1.0 / 3.
void ExpectFactors(const CPosFactors& f, double fx, double fy, double fz, double t, const std::string& text)
{
    EXPECT_DOUBLE_EQ(f[0], fx) << text;
    EXPECT_DOUBLE_EQ(f[1], fy) << text;
    EXPECT_DOUBLE_EQ(f[2], fz) << text;
    EXPECT_DOUBLE_EQ(f[3], t) << text;
}

// The four factors count only when ok is true; in rows that must fail they are mere filler.
struct ParseCase
{
    const char* text;
    bool ok;
    double fx, fy, fz, t;
};

class ParsePosFactors : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParsePosFactors, GivesTheExpressionOrFails)
{
    const ParseCase& c = GetParam();
    // Starting from nines proves that success writes all four slots: the empty text must turn 9,
    // 9, 9, 9 into 0, 0, 0, 0, not leave them alone. What a failed parse leaves behind is not
    // checked.
    CPosFactors f(9, 9, 9, 9);
    ASSERT_EQ(StrToPosFactors(c.text, &f), c.ok) << c.text;
    if (c.ok)
        ExpectFactors(f, c.fx, c.fy, c.fz, c.t, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParsePosFactors,
    ::testing::Values(
        ParseCase{"x-y", true, 1, -1, 0, 0},
        ParseCase{"2x+1/3", true, 2, 0, 0, 1.0 / 3},
        ParseCase{"-x/2", true, -0.5, 0, 0, 0},
        ParseCase{"x/2", true, 0.5, 0, 0, 0},
        ParseCase{"X+1/2", true, 1, 0, 0, 0.5},
        ParseCase{"x+1/3", true, 1, 0, 0, 1.0 / 3},
        ParseCase{"- x + 1 / 2", true, -1, 0, 0, 0.5},
        ParseCase{"", true, 0, 0, 0, 0},
        ParseCase{"   ", true, 0, 0, 0, 0},
        ParseCase{"0", true, 0, 0, 0, 0},
        ParseCase{"1", true, 0, 0, 0, 1},
        ParseCase{"-1", true, 0, 0, 0, -1},
        ParseCase{"-z", true, 0, 0, -1, 0},
        ParseCase{"z+1/6", true, 0, 0, 1, 1.0 / 6},
        ParseCase{"-y-3/4", true, 0, -1, 0, -0.75},
        ParseCase{"-5/8", true, 0, 0, 0, -0.625},
        ParseCase{"2*x-0.25", true, 2, 0, 0, -0.25},
        ParseCase{"y-x+z", true, -1, 1, 1, 0},
        ParseCase{"x+2x", true, 2, 0, 0, 0},       // a later term of a slot replaces the earlier
        ParseCase{"1/2+x", true, 1, 0, 0, 0.5},
        ParseCase{"xy", false, 0, 0, 0, 0},
        ParseCase{"2xz", false, 0, 0, 0, 0},
        ParseCase{"1/0", false, 0, 0, 0, 0},
        ParseCase{"x/0", false, 0, 0, 0, 0},
        ParseCase{"1/2/3", false, 0, 0, 0, 0},
        ParseCase{"x+q", false, 0, 0, 0, 0},
        ParseCase{"x+1.2.3", false, 0, 0, 0, 0},
        ParseCase{"x/", false, 0, 0, 0, 0},
        ParseCase{"x+nan", false, 0, 0, 0, 0},   // would poison every position it touches
        ParseCase{"inf", false, 0, 0, 0, 0},
        ParseCase{"1e300/1e-300", false, 0, 0, 0, 0},
        ParseCase{"x-1e300/1e-300", false, 0, 0, 0, 0}));

TEST(PosFactorsText, NullTextFails)
{
    CPosFactors f;
    EXPECT_FALSE(StrToPosFactors(nullptr, &f));
    EXPECT_FALSE(StrToPosFactors("x", nullptr));
}

// Every exact short form gives what the general parser gives for the same
// expression; a leading blank sends the text the long way.
TEST(PosFactorsText, ShortFormsAgreeWithTheGeneralParser)
{
    // The loops below add 22 signed fractions and 30 forms for each variable, which with these
    // three makes 115 texts.
    std::vector<std::string> texts = {"0", "1", "-1"};
    const char* const fractions[] = {"1/2", "1/3", "1/4", "1/6", "1/8", "2/3",
                                     "3/4", "3/8", "5/6", "5/8", "7/8"};
    const char* const offsets[] = {"1/2", "1/4", "3/2", "3/4", "5/2", "5/4"};
    for (const char* fraction : fractions) {
        texts.push_back(fraction);
        texts.push_back(std::string("-") + fraction);
    }
    for (char v : {'x', 'y', 'z'}) {
        const std::string var(1, v);
        texts.push_back(var);
        texts.push_back("-" + var);
        for (const char* sign : {"+", "-"}) {
            texts.push_back(var + sign + "1");
            texts.push_back("-" + var + sign + "1");
            for (const char* offset : offsets) {
                texts.push_back(var + sign + offset);
                texts.push_back("-" + var + sign + offset);
            }
        }
    }
    for (const std::string& text : texts) {
        CPosFactors quick;
        CPosFactors general;
        ASSERT_TRUE(StrToPosFactors(text.c_str(), &quick)) << text;
        ASSERT_TRUE(StrToPosFactors((" " + text).c_str(), &general)) << text;
        // Exact equality is meant here: a blank in the text must not change even the last bit of a
        // factor.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(quick[i], general[i]) << text << " component " << i;
    }
}

TEST(PosFactorsText, WrittenInCellLetters)
{
    // Zero terms vanish unless nothing else is left, and a factor of 1 is not written. Simple
    // fractions go around the letter, as 0.75 becomes "3a/4"; other values are rounded to six
    // significant digits, as 0.123456789 becomes "0.123457a".
    const struct
    {
        CPosFactors f;
        const char* text;
    } cases[] = {
        {{-1, 0, 0, 0.5}, "-a+1/2"},
        {{1, -1, 0, 0}, "a-b"},
        {{0, 0, 0, 0}, "0"},
        {{0.123456789, 0, 0, 0}, "0.123457a"},
        {{0, 0, 1, 1.0 / 6}, "c+1/6"},
        {{0, 1, 0, -0.25}, "b-1/4"},
        {{2, 0, 0, 0}, "2a"},
        {{0.5, 0, 0, 0}, "a/2"},
        {{-0.5, 0, 0, 0}, "-a/2"},
        {{0.75, 0, 0, 0}, "3a/4"},
        {{0, -1, 1, 0}, "-b+c"},
        {{0, 0, 0, -1.0 / 3}, "-1/3"},
        {{0, 0, 0, 2}, "2"},
        {{0, 0, 0, 0.123456789}, "0.123457"},
    };
    for (const auto& c : cases) {
        // Old content shows that the result replaces the string instead of being appended to it.
        QString text = QStringLiteral("stale");
        EXPECT_TRUE(PosFactorsToStr(&c.f, &text));
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
}

TEST(FractionalCoordinates, SnapToSpecialFractions)
{
    // With a tolerance of 1e-4, 0.33331 lies about 2.3e-5 from 1/3 and snaps, while 0.3 is near no
    // special fraction and stays. The results are compared exactly because a snapped value must be
    // the fraction itself, not merely closer to it.
    double values[] = {0.33331, 0.99995, 0.3, -0.49999, 1.12501, 0.62495, 2.0 / 3 + 5e-5};
    SnapToSpecialFractions(values, 7, 1e-4);
    EXPECT_EQ(values[0], 1.0 / 3);
    EXPECT_EQ(values[1], 1.0);
    EXPECT_EQ(values[2], 0.3);
    EXPECT_EQ(values[3], -0.5);     // a special fraction minus 1
    EXPECT_EQ(values[4], 1.125);    // and plus 1
    EXPECT_EQ(values[5], 0.625);
    EXPECT_EQ(values[6], 2.0 / 3);

    double untouched[] = {0.49999, 0.49999};
    SnapToSpecialFractions(untouched, 1, 1e-4);
    EXPECT_EQ(untouched[0], 0.5);
    EXPECT_EQ(untouched[1], 0.49999) << "only the first n values";
    // A null array with a positive count must simply return; reaching the end of the test is the
    // check.
    SnapToSpecialFractions(nullptr, 3, 1e-4);
}

TEST(FractionalCoordinates, WrapIntoTheCell)
{
    struct Case
    {
        double value;
        bool keepOne;
        double wrapped;
    };
    // Without keepOne, values within the tolerance below 1 become 0, so 0.99995 does not stay at
    // the far edge. The value -1e-20 is a rounding trap: adding 1 gives exactly 1.0 in a double,
    // which must still end as 0. With keepOne, a value near 1 is left as it is, even 1.00005, and
    // -1.0 goes to 1 instead of 0.
    const Case cases[] = {
        {1.0, false, 0.0},
        {0.99995, false, 0.0},
        {-1e-20, false, 0.0},
        {1.25, false, 0.25},
        {-0.25, false, 0.75},
        {-1.0, false, 0.0},
        {3.5, false, 0.5},
        {0.5, false, 0.5},
        {1.00005, true, 1.00005},
        {1.25, true, 0.25},
        {1.0, true, 1.0},
        {-1.0, true, 1.0},
        {-0.25, true, 0.75},
    };
    for (const Case& c : cases) {
        double f[1] = {c.value};
        WrapFractionalCoordinates(f, 1, c.keepOne, 1e-4);
        EXPECT_DOUBLE_EQ(f[0], c.wrapped) << c.value << (c.keepOne ? " keeping 1" : "");
    }

    double point[4] = {1.5, -0.5, 2.25, 7.5};
    WrapFractionalCoordinates(point, 4, false, 1e-4);
    EXPECT_DOUBLE_EQ(point[0], 0.5);
    EXPECT_DOUBLE_EQ(point[1], 0.5);
    EXPECT_DOUBLE_EQ(point[2], 0.25);
    EXPECT_EQ(point[3], 7.5) << "at most three coordinates";
}

TEST(FractionalCoordinates, EqualModuloOne)
{
    // The difference is 0.9998, only 0.0002 short of a whole number and so within 0.001. A plain
    // comparison would call these far apart.
    EXPECT_TRUE(IsEqualModuloOne(0.0001, 0.9999, 0.001));
    EXPECT_TRUE(IsEqualModuloOne(0.25, 2.25, 1e-4));
    EXPECT_TRUE(IsEqualModuloOne(-0.5, 0.5, 1e-4));
    EXPECT_TRUE(IsEqualModuloOne(0.3, 0.30005, 1e-4));
    EXPECT_FALSE(IsEqualModuloOne(0.5, 0.0, 0.1));
    EXPECT_FALSE(IsEqualModuloOne(0.1, 0.2, 0.01));
    EXPECT_FALSE(IsEqualModuloOne(0.0, 1.5, 0.01));

    // The first two coordinates differ by exactly one cell, -1 and +1, but the third differs by
    // 0.4, so the answer depends on the count. A count of zero gives false even for a point
    // compared with itself.
    const double p[3] = {0.1, 0.2, 0.3};
    const double q[3] = {1.1, -0.8, 0.7};
    EXPECT_TRUE(ArePointsEqualModuloOne(2, p, q, 1e-4));
    EXPECT_FALSE(ArePointsEqualModuloOne(3, p, q, 1e-4));
    EXPECT_FALSE(ArePointsEqualModuloOne(0, p, p, 1e-4));
    EXPECT_FALSE(ArePointsEqualModuloOne(1, p, nullptr, 1e-4));
}

TEST(FractionalCoordinates, ApplyOperation)
{
    // The operation (-y, x-y, z+1/3) of a trigonal group.
    const CPosFactors op[3] = {{0, -1, 0, 0}, {1, -1, 0, 0}, {0, 0, 1, 1.0 / 3}};
    // By hand: x' = -0.3, y' = 0.2 - 0.3 = -0.1, z' = 0.4 + 1/3. Wrapping adds 1 to the first two
    // and leaves the third, which is already inside the cell.
    const double point[3] = {0.2, 0.3, 0.4};

    double out[3];
    ApplyPosFactors(point, op, out, 3, false);
    EXPECT_NEAR(out[0], -0.3, 1e-15);
    EXPECT_NEAR(out[1], -0.1, 1e-15);
    EXPECT_NEAR(out[2], 0.4 + 1.0 / 3, 1e-15);

    ApplyPosFactors(point, op, out, 3, true);
    EXPECT_NEAR(out[0], 0.7, 1e-15);
    EXPECT_NEAR(out[1], 0.9, 1e-15);
    EXPECT_NEAR(out[2], 0.4 + 1.0 / 3, 1e-15);

    // In a plane the z factor and the third row take no part.
    const CPosFactors planeOp[3] = {{0, -1, 100, 0.5}, {1, 0, 100, 0}, {100, 100, 100, 100}};
    // Had the z factor counted, 100 * 0.4 would add 40 to both results. The third slot keeps its 7
    // because two dimensions write two values.
    double planeOut[3] = {7, 7, 7};
    ApplyPosFactors(point, planeOp, planeOut, 2, false);
    EXPECT_NEAR(planeOut[0], 0.2, 1e-15);
    EXPECT_NEAR(planeOut[1], 0.2, 1e-15);
    EXPECT_EQ(planeOut[2], 7);

    // The result may replace the point itself.
    double inPlace[3] = {0.2, 0.3, 0.4};
    // The second row needs the old x. If the new x of -0.3 were stored before that row was
    // computed, y' would come out as -0.6 instead of -0.1.
    ApplyPosFactors(inPlace, op, inPlace, 3, false);
    EXPECT_NEAR(inPlace[0], -0.3, 1e-15);
    EXPECT_NEAR(inPlace[1], -0.1, 1e-15);
}

TEST(FractionalCoordinates, OperationsEqualModuloWholeTranslations)
{
    // Only the constant is compared modulo 1, so 0.5 matches -0.5, 1.5 and 2.5. The multipliers
    // must agree within the tolerance: -1 and 1 also differ by a whole number, yet they are
    // different operations.
    const CPosFactors a(-1, 0, 0, 0.5);
    EXPECT_TRUE(PosFactorsEqual(a, CPosFactors(-1, 0, 0, -0.5), 1e-4));
    EXPECT_TRUE(PosFactorsEqual(a, CPosFactors(-1.00001, 0, 0, 1.5), 1e-4));
    EXPECT_FALSE(PosFactorsEqual(a, CPosFactors(1, 0, 0, 0.5), 1e-4));
    EXPECT_FALSE(PosFactorsEqual(a, CPosFactors(-1, 0, 0, 0.25), 1e-4));
    EXPECT_TRUE(PosFactorsEqual(a, -1, 0, 0, 2.5, 1e-4));
    EXPECT_FALSE(PosFactorsEqual(a, -1, 0, 1, 0.5, 1e-4));
}

} // namespace

// The database handle: one at a time, rewindable, and every call on a closed
// handle fails instead of touching a stale one.
TEST(SpaceGroupFile, OpensOnceRewindsAndCloses)
{
    // A null table creates the data directory without the file, so the first open has nothing to
    // find. The guard also closes the handle and restores the directories when an ASSERT leaves
    // the test early.
    spacegroupsupport::ScopedDataDirectory directory(nullptr);
    const QString path = directory.DataFilePath();

    EXPECT_FALSE(OpenSpaceGroupFile());
    EXPECT_FALSE(RewindSpaceGroupFile());
    EXPECT_FALSE(CloseSpaceGroupFile());

    {
        // The inner scope destroys the QFile, which flushes and closes it, before the database
        // opens the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("P 1\n");
    }
    EXPECT_TRUE(OpenSpaceGroupFile());
    std::FILE* first = SpaceGroupFile();
    // A refused second open must leave the current handle in place, since callers may still be
    // reading through it.
    EXPECT_FALSE(OpenSpaceGroupFile());
    EXPECT_EQ(SpaceGroupFile(), first);

    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, first), nullptr);
    // Rewinding works on the same FILE, so the pointer taken earlier stays usable and yields the
    // first line again. After the close below it is dangling and must not be read.
    EXPECT_TRUE(RewindSpaceGroupFile());
    char again[16] = {};
    ASSERT_NE(std::fgets(again, sizeof again, first), nullptr);
    EXPECT_STREQ(line, again);

    EXPECT_TRUE(CloseSpaceGroupFile());
    EXPECT_EQ(SpaceGroupFile(), nullptr);
    EXPECT_FALSE(CloseSpaceGroupFile());
}
