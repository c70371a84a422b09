// The path test that breaks ties between neighbours of a stereogenic centre,
// on small graphs whose priority numbers are handed in as the classification
// would leave them: descriptor pairs (like before unlike, R before S),
// equivalent centres, spiro centres and degenerate paths. Each expected
// outcome is worked out by hand from the rules of the test.

#include "rbuilder/perception/pathchiral.h"

#include "../atomlistsupport.h"
#include "../moleculebuilder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// A graph of carbon atoms, tags 1..priorities.size(), laid out on a line
// (the rules used here read no geometry).
struct Graph
{
    std::vector<int> priorities;             // by tag - 1
    std::vector<std::pair<int, int>> bonds;  // tags
    std::map<int, int> descriptors;          // tag -> 'R' or 'S'
};

class PathTest
{
public:
    explicit PathTest(const Graph& graph)
    {
        const int count = int(graph.priorities.size());
        list.Reset(count);
        for (int i = 0; i < count; ++i) {
            list.AtomAt(i)->Set(6, 1.5 * i, 0.3 * (i % 3), 0.2 * (i % 2));
            list.AtomAt(i)->SetTag(i + 1);
        }
        for (const auto& bond : graph.bonds)
            testatomlist::Bond(list, bond.first, bond.second);
        for (int i = 0; i < count; ++i)
            list.AtomAt(i)->m_CIPPriority = graph.priorities[size_t(i)];
        for (const auto& descriptor : graph.descriptors)
            list.AtomByTag(descriptor.first)->m_RSDescriptor = descriptor.second;
    }

    // Runs the test on centre 1 with the neighbours given by tag; the order
    // it leaves, as tags.
    bool Run(std::vector<int> neighbourTags, int first, int last, int pass)
    {
        atList.clear();
        for (int tag : neighbourTags)
            atList.push_back(list.AtomByTag(tag));
        return TestPathChiral(list, list.AtomByTag(1), atList, first, last, pass);
    }

    std::vector<int> Order() const
    {
        std::vector<int> tags;
        for (const CAtom* atom : atList)
            tags.push_back(atom->Tag());
        return tags;
    }

    CAtomList list;
    std::vector<CAtom*> atList;
};

std::string CaseName(const char* name)
{
    std::string text = name;
    for (char& ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return text;
}

// --- descriptor pairs --------------------------------------------------------------
// Centre 1 with Q2 (highest), the tied branches A3 and B4, and L5 (lowest).
// Each branch is a chain: A3-A6-A7 and B4-B8-B9. The branch atoms at the
// first two positions carry the descriptors of the case.

struct DescriptorCase
{
    const char* name;
    int pass;
    int a, a1, b, b1; // descriptors of A3, A6, B4, B8 (0: none)
    bool decided;
    bool swapped;
};

Graph DescriptorGraph(const DescriptorCase& c)
{
    Graph graph;
    graph.priorities = { 20, 19, 5, 5, 1, 4, 2, 4, 2 };
    graph.bonds = { { 1, 2 }, { 1, 3 }, { 1, 4 }, { 1, 5 }, { 3, 6 }, { 6, 7 }, { 4, 8 }, { 8, 9 } };
    for (auto descriptor : { std::pair<int, int>{ 3, c.a }, { 6, c.a1 }, { 4, c.b }, { 8, c.b1 } })
        if (descriptor.second)
            graph.descriptors[descriptor.first] = descriptor.second;
    return graph;
}

class PathChiralDescriptors : public ::testing::TestWithParam<DescriptorCase>
{
};

TEST_P(PathChiralDescriptors, RankTheBranchesByTheirDescriptors)
{
    const DescriptorCase& c = GetParam();
    PathTest test(DescriptorGraph(c));
    testmolecule::CapturedMessages messages;
    EXPECT_EQ(test.Run({ 2, 3, 4, 5 }, 1, 2, c.pass), c.decided);
    EXPECT_EQ(test.Order(), (c.swapped ? std::vector<int>{ 2, 4, 3, 5 } : std::vector<int>{ 2, 3, 4, 5 }));
    EXPECT_EQ(messages.Messages().contains(QStringLiteral("TestPathChiral - Chiral priority - swap order of AtList")),
              c.swapped);
}

// Pass 1 scores a pair of positions, the second reached through the first:
// R,R 30, S,S 20, R,S or S,R 10. Pass 2 scores single positions: R 2, S 1.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PathChiralDescriptors,
    ::testing::Values(DescriptorCase{ "like RR before like SS", 1, 'R', 'R', 'S', 'S', true, false },
                      DescriptorCase{ "like SS after like RR", 1, 'S', 'S', 'R', 'R', true, true },
                      DescriptorCase{ "like SS before unlike RS", 1, 'R', 'S', 'S', 'S', true, true },
                      DescriptorCase{ "two unlike pairs tie", 1, 'R', 'S', 'S', 'R', false, false },
                      DescriptorCase{ "pass 2 R before S", 2, 'S', 0, 'R', 0, true, true },
                      DescriptorCase{ "pass 2 second position decides", 2, 'R', 'S', 'R', 'R', true, true },
                      DescriptorCase{ "pass 0 reads no descriptors", 0, 'R', 'R', 'S', 'S', false, false }),
    [](const ::testing::TestParamInfo<DescriptorCase>& info) { return CaseName(info.param.name); });

// --- equivalent centres --------------------------------------------------------------
// Centre 1 with Q2, the tied branches A3 and B4, and L5; branches A3-A6-R7
// and B4-B8-R9, where the third atoms (R7, R9) have L5's priority. Atom 10 is
// an equivalent centre (the centre's priority) or not; M11, of L5's priority,
// stands beside L5 in the other path, so that both paths keep one length.

struct EquivalentCase
{
    const char* name;
    std::vector<std::pair<int, int>> extraBonds;
    bool equivalentCentre;
    bool decided;
    bool swapped;
};

class PathChiralEquivalentCentres : public ::testing::TestWithParam<EquivalentCase>
{
};

TEST_P(PathChiralEquivalentCentres, ThePathWithFewerContactsWithTheCentreComesFirst)
{
    const EquivalentCase& c = GetParam();
    Graph graph;
    graph.priorities = { 20, 19, 5, 5, 1, 4, 1, 4, 1, c.equivalentCentre ? 20 : 18, 1 };
    graph.bonds = { { 1, 2 }, { 1, 3 }, { 1, 4 }, { 1, 5 }, { 3, 6 }, { 6, 7 }, { 4, 8 }, { 8, 9 } };
    graph.bonds.insert(graph.bonds.end(), c.extraBonds.begin(), c.extraBonds.end());
    PathTest test(graph);
    testmolecule::CapturedMessages messages;
    EXPECT_EQ(test.Run({ 2, 3, 4, 5 }, 1, 2, 2), c.decided);
    EXPECT_EQ(test.Order(), (c.swapped ? std::vector<int>{ 2, 4, 3, 5 } : std::vector<int>{ 2, 3, 4, 5 }));
    EXPECT_EQ(messages.Messages().contains(
                  QStringLiteral("TestPathChiral - Rule of Equivalent Centers - swap order of AtList")),
              c.swapped);
}

// Contacts of a path: the positions holding the centre plus every bond of a
// path atom to the centre. The centre's L5 bonded to A6 enters path 0 and
// adds a contact (3 against 2); bonded to B8 it adds one to path 1.
INSTANTIATE_TEST_SUITE_P(
    Contacts, PathChiralEquivalentCentres,
    ::testing::Values(
        EquivalentCase{ "ring through the first branch puts the second first", { { 6, 5 }, { 8, 11 } }, true, true,
                        true },
        EquivalentCase{ "ring through the second branch keeps the order", { { 8, 5 }, { 6, 11 } }, true, true,
                        false },
        // L5 in both paths at one position: the paths meet there without a
        // decision and count three contacts each.
        EquivalentCase{ "equal contacts decide nothing", { { 6, 5 }, { 8, 5 } }, true, false, false },
        EquivalentCase{ "without an equivalent centre the rule is not used", { { 6, 5 }, { 8, 11 } }, false, false,
                        false }),
    [](const ::testing::TestParamInfo<EquivalentCase>& info) { return CaseName(info.param.name); });

// --- spiro centres -------------------------------------------------------------------
// Spiro centre 1 with four ring neighbours, the pairs P2, P3 (priority 9) and
// M4, M5 (priority 5 or 6 for M5); two four-membered rings through the centre,
// each closed by a ring atom: ring one 1-x-6-y-1, ring two 1-u-7-v-1, where
// the case names which neighbours share a ring.

struct SpiroCase
{
    const char* name;
    std::vector<std::pair<int, int>> rings; // the two neighbours of each ring
    int first;
    bool otherPairTied;
    bool decided;
    std::vector<int> order;
    bool swapMessage;
};

class PathChiralSpiro : public ::testing::TestWithParam<SpiroCase>
{
};

TEST_P(PathChiralSpiro, RingPartnersEndAtPositionsZeroAndTwo)
{
    const SpiroCase& c = GetParam();
    Graph graph;
    graph.priorities = { 20, 9, 9, 5, c.otherPairTied ? 5 : 6, 3, 3 };
    graph.bonds = { { 1, 2 }, { 1, 3 }, { 1, 4 }, { 1, 5 } };
    int closure = 6;
    for (const auto& ring : c.rings) {
        graph.bonds.push_back({ ring.first, closure });
        graph.bonds.push_back({ ring.second, closure });
        ++closure;
    }
    PathTest test(graph);
    testmolecule::CapturedMessages messages;
    EXPECT_EQ(test.Run({ 2, 3, 4, 5 }, c.first, c.first + 1, 0), c.decided);
    EXPECT_EQ(test.Order(), c.order);
    EXPECT_EQ(messages.Messages().contains(QStringLiteral("TestPathChiral - Spirans")), c.decided);
    EXPECT_EQ(messages.Messages().contains(QStringLiteral("TestPathChiral - Spirans - swap order of AtList")),
              c.swapMessage);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, PathChiralSpiro,
    ::testing::Values(
        // Path 0 meets the first atom of the other pair: the order stands.
        SpiroCase{ "rings P2-M4 and P3-M5, tie at 0", { { 2, 4 }, { 3, 5 } }, 0, true, true, { 2, 3, 4, 5 }, false },
        // Path 0 meets the second atom: entries 2 and 3 change places.
        SpiroCase{ "rings P2-M5 and P3-M4, tie at 0", { { 2, 5 }, { 3, 4 } }, 0, true, true, { 2, 3, 5, 4 }, true },
        SpiroCase{ "rings P2-M4 and P3-M5, tie at 2", { { 2, 4 }, { 3, 5 } }, 2, true, true, { 2, 3, 4, 5 }, false },
        SpiroCase{ "rings P3-M4 and P2-M5, tie at 2", { { 3, 4 }, { 2, 5 } }, 2, true, true, { 2, 3, 5, 4 }, true },
        // The other pair must be tied too.
        SpiroCase{ "other pair not tied", { { 2, 4 }, { 3, 5 } }, 0, false, false, { 2, 3, 4, 5 }, false }),
    [](const ::testing::TestParamInfo<SpiroCase>& info) { return CaseName(info.param.name); });

// --- degenerate paths ----------------------------------------------------------------
// Centre 1 with Q2, the tied branches A3 and B4 and L5; each branch closes a
// four-membered ring (A3-A6-A8-A7-A3, B4-B9-B11-B10-B4), so the far ring atom
// (A8, B11) enters its path twice in one sphere.

struct DegenerateCase
{
    const char* name;
    int farA, farB; // descriptors of A8 and B11
    bool decided;
    bool swapped;
};

class PathChiralDegenerate : public ::testing::TestWithParam<DegenerateCase>
{
};

TEST_P(PathChiralDegenerate, AnAtomReachedTwiceInOneSphereStandsOnce)
{
    const DegenerateCase& c = GetParam();
    Graph graph;
    graph.priorities = { 20, 19, 5, 5, 1, 4, 4, 3, 4, 4, 3 };
    graph.bonds = { { 1, 2 }, { 1, 3 }, { 1, 4 }, { 1, 5 }, { 3, 6 },  { 3, 7 },
                    { 6, 8 }, { 7, 8 }, { 4, 9 }, { 4, 10 }, { 9, 11 }, { 10, 11 } };
    if (c.farA)
        graph.descriptors[8] = c.farA;
    if (c.farB)
        graph.descriptors[11] = c.farB;
    PathTest test(graph);
    testmolecule::CapturedMessages messages;
    EXPECT_EQ(test.Run({ 2, 3, 4, 5 }, 1, 2, 2), c.decided);
    EXPECT_EQ(test.Order(), (c.swapped ? std::vector<int>{ 2, 4, 3, 5 } : std::vector<int>{ 2, 3, 4, 5 }));
    EXPECT_TRUE(messages.Messages().contains(QStringLiteral("Degenerate paths detected - fixing")));
    EXPECT_FALSE(messages.Messages().contains(QStringLiteral("TestPathChiral - Unable to resolve path")));
    EXPECT_FALSE(messages.Messages().contains(
        QStringLiteral("TestPathChiral - Inconsistency in size of PathList or PathSource")));
}

// After the fix each path holds its far atom once, where pass 2 reads it.
INSTANTIATE_TEST_SUITE_P(
    Rings, PathChiralDegenerate,
    ::testing::Values(DegenerateCase{ "identical rings stay tied", 0, 0, false, false },
                      DegenerateCase{ "R far atom first", 'R', 'S', true, false },
                      DegenerateCase{ "S far atom second", 'S', 'R', true, true }),
    [](const ::testing::TestParamInfo<DegenerateCase>& info) { return CaseName(info.param.name); });

// --- symmetric ring systems ----------------------------------------------------------
// The centre of a 9 x 9 square grid (tag 1) with its four neighbours tied;
// atoms alike under the grid's symmetry share a priority. Far atoms are
// reached along many shortest routes, and with distinct atoms of one
// priority in every sphere no group is degenerate: each route would stay a
// copy of its own, their number doubling with the spheres. The test gives up
// once a path holds more entries than the list has atoms.
TEST(PathChiralSymmetric, GridPathsStopAtTheAtomCountInsteadOfMultiplying)
{
    constexpr int half = 4;
    constexpr int side = 2 * half + 1;
    // Tags: the centre first, then the other grid points row by row.
    std::map<std::pair<int, int>, int> tags;
    tags[{ 0, 0 }] = 1;
    for (int y = -half; y <= half; ++y)
        for (int x = -half; x <= half; ++x)
            if (x || y)
                tags[{ x, y }] = int(tags.size()) + 1;
    Graph graph;
    graph.priorities.resize(size_t(side * side));
    for (const auto& point : tags) {
        const int a = std::abs(point.first.first);
        const int b = std::abs(point.first.second);
        graph.priorities[size_t(point.second - 1)] = 100 - 10 * std::min(a, b) - std::max(a, b);
    }
    for (const auto& point : tags) {
        const int x = point.first.first;
        const int y = point.first.second;
        if (x < half)
            graph.bonds.push_back({ point.second, tags[{ x + 1, y }] });
        if (y < half)
            graph.bonds.push_back({ point.second, tags[{ x, y + 1 }] });
    }
    PathTest test(graph);
    testmolecule::CapturedMessages messages;
    const std::vector<int> neighbours = { tags[{ 1, 0 }], tags[{ 0, 1 }], tags[{ -1, 0 }], tags[{ 0, -1 }] };
    EXPECT_FALSE(test.Run(neighbours, 0, 3, 2));
    EXPECT_EQ(test.Order(), neighbours);
    EXPECT_TRUE(messages.Messages().contains(QStringLiteral("TestPathChiral - Paths outgrow the atoms of the list")));
}

} // namespace
