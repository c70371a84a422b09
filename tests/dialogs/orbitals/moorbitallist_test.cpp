// The orbital number lists: which texts name existing orbitals, the numbers
// they give in each set (also across the sets), and the texts of index lists.

#include "dialogs/orbitals/moorbitallist.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// Table tests that turn orbital texts into numbers and back. Each parse case goes through
// IsValidOrbitalList and ParseOrbitalList with the same COrbitalSets, so the check and the parser
// must agree. The writing tests go the other way: OrbitalSetText makes the text of one set and
// JoinOrbitalTexts puts two together. Parsed numbers count from 1, written indices from 0.
struct ParseCase
{
    const char* text;
    bool unrestricted;
    // When set, beta numbers continue after the alpha ones: with ten per set, 2b gives 12.
    // Otherwise beta counts from 1 as well.
    bool moNumbers;
    bool valid;
    QList<int> alpha;
    QList<int> beta;
};

class OrbitalListParse : public ::testing::TestWithParam<ParseCase>
{
};

// Ten orbitals per set; beta orbitals can be named only for unrestricted data.
TEST_P(OrbitalListParse, GivesTheNumbersOfEachSetOrNothing)
{
    const ParseCase& c = GetParam();
    COrbitalSets sets;
    sets.alphaCount = 10;
    sets.betaCount = 10;
    sets.betaNamed = c.unrestricted;
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(IsValidOrbitalList(text, sets), c.valid);
    // The 99s play leftovers of an earlier call. The parser must replace them, and a rejected text
    // must leave both lists empty, not partly filled.
    QList<int> alpha = {99};
    QList<int> beta = {99};
    EXPECT_EQ(ParseOrbitalList(text, sets, c.moNumbers, alpha, beta), c.valid);
    EXPECT_EQ(alpha, c.alpha);
    EXPECT_EQ(beta, c.beta);
}

// A range may run backwards, repeats collapse and the numbers come out rising, so " +4A ,,1 "
// gives 1, 4. The empty text is valid and names nothing, while 0 and 11 lie outside 1 to 10.
INSTANTIATE_TEST_SUITE_P(
    Texts, OrbitalListParse,
    ::testing::Values(ParseCase{"3-1", false, false, true, {1, 2, 3}, {}},
                      ParseCase{"2, 2, 3a", false, false, true, {2, 3}, {}},
                      ParseCase{"3--5", false, false, true, {3, 4, 5}, {}},
                      ParseCase{" +4A ,,1 ", false, false, true, {1, 4}, {}},
                      ParseCase{"", false, false, true, {}, {}},
                      ParseCase{"4b", false, false, false, {}, {}},
                      ParseCase{"0", false, false, false, {}, {}},
                      ParseCase{"11", false, false, false, {}, {}},
                      ParseCase{"1-2-3", false, false, false, {}, {}},
                      ParseCase{"-3", false, false, false, {}, {}},
                      ParseCase{"1x", false, false, false, {}, {}},
                      ParseCase{"5,2b-1B", true, false, true, {5}, {1, 2}},
                      ParseCase{"2b", true, true, true, {}, {12}},
                      ParseCase{"1a,10b", true, true, true, {1}, {20}},
                      // A range cannot run from one set into the other.
                      ParseCase{"2a-3b", true, false, false, {}, {}},
                      ParseCase{"11b", true, false, false, {}, {}}));

struct SetTextCase
{
    QList<int> indices;
    char letter;
    const char* text;
};

class OrbitalSetTexts : public ::testing::TestWithParam<SetTextCase>
{
};

TEST_P(OrbitalSetTexts, WriteRunsOfOrbitalNumbersWithTheSetLetter)
{
    const SetTextCase& c = GetParam();
    EXPECT_EQ(OrbitalSetText(c.indices, QLatin1Char(c.letter)), QLatin1String(c.text));
}

// Indices join into a run only where they rise by one, so 5, 4 stays 6a,5a in the given order.
INSTANTIATE_TEST_SUITE_P(Lists, OrbitalSetTexts,
                         ::testing::Values(SetTextCase{{0, 1, 2, 4}, 'a', "1a-3a,5a"},
                                           SetTextCase{{3}, 'b', "4b"}, SetTextCase{{}, 'a', ""},
                                           SetTextCase{{5, 4}, 'a', "6a,5a"}));

TEST(OrbitalTexts, JoinLeavesOutEmptyParts)
{
    EXPECT_EQ(JoinOrbitalTexts(QStringLiteral("1a"), QStringLiteral("2b")), QStringLiteral("1a,2b"));
    EXPECT_EQ(JoinOrbitalTexts(QString(), QStringLiteral("2b")), QStringLiteral("2b"));
    EXPECT_EQ(JoinOrbitalTexts(QStringLiteral("1a"), QString()), QStringLiteral("1a"));
}

} // namespace
