#include "rbuilder/atoms/atom.h"

#include "../moleculebuilder.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

// The small-ring search of an atom: the rings it reports, in their order and
// with their atoms in walk order, and the ring marks it leaves. Hand-traced
// fixtures pin the answers; every atom of them and of random bonded systems
// is checked against a plain rendering of the walk, whose order decides
// which rings the fixed work space keeps.

namespace {

using testmolecule::Molecule;

constexpr unsigned Five = CAtom::FiveRingFlag;
constexpr unsigned Six = CAtom::SixRingFlag;
constexpr unsigned Fused = CAtom::FusedRingFlag;
constexpr unsigned RingMarks = Five | Six | Fused;

struct RingAnswer
{
    int result = 0;
    std::vector<std::vector<int>> rings; // tags in walk order
    unsigned flags = 0;
};

bool operator==(const RingAnswer& a, const RingAnswer& b)
{
    return a.result == b.result && a.rings == b.rings && a.flags == b.flags;
}

std::string Describe(const RingAnswer& answer)
{
    std::string text = "result " + std::to_string(answer.result) + ", flags " + std::to_string(answer.flags)
                       + ", rings";
    for (const auto& ring : answer.rings) {
        text += " [";
        for (int tag : ring)
            text += " " + std::to_string(tag);
        text += " ]";
    }
    return text;
}

// The search through its public entry point. The result tables start filled
// with a marker, so that a write past the reported rings shows.
RingAnswer Search(CAtom& atom)
{
    constexpr int Marker = -7;
    int sizes[5];
    int rows[5][7];
    int* rowPointers[5];
    std::fill(sizes, sizes + 5, Marker);
    for (int r = 0; r < 5; ++r) {
        std::fill(rows[r], rows[r] + 7, Marker);
        rowPointers[r] = rows[r];
    }
    RingAnswer answer;
    int count = -1;
    answer.result = atom.FindRings(count, sizes, rowPointers);
    for (int k = 0; k < count; ++k)
        answer.rings.emplace_back(rows[k], rows[k] + sizes[k]);
    for (int k = count; k < 5; ++k) {
        EXPECT_EQ(sizes[k], Marker) << "size written past the rings";
        EXPECT_EQ(rows[k][0], Marker) << "row written past the rings";
    }
    answer.flags = atom.Flags();
    return answer;
}

// The walk written plainly: depth first from each bond partner in bond
// order, through atoms of two or more bonds that are not dummies, by tags,
// up to six atoms a ring and four rings a partner; rings met again with the
// same atoms are dropped, and a fifth distinct ring fails the search.
class ReferenceWalk
{
public:
    static RingAnswer Search(CAtom& start)
    {
        RingAnswer answer;
        answer.flags = start.Flags();
        if (start.IsDummy())
            return answer;
        int smallest = 7;
        const CBondList& bonds = start.GetBondList();
        for (int b = 0; b < bonds.CountBonds(false); ++b) {
            const CAtom* partner = bonds.GetBond(b)->m_SecondAtom;
            if (!partner || partner->IsDummy())
                continue;
            ReferenceWalk walk;
            walk.m_Path = { start.Tag() };
            walk.Extend(*partner);
            for (const std::vector<int>& ring : walk.m_Closed) {
                const bool repeat = std::any_of(answer.rings.begin(), answer.rings.end(), [&](const auto& kept) {
                    return kept.size() == ring.size() && std::all_of(ring.begin(), ring.end(), [&](int tag) {
                               return std::find(kept.begin(), kept.end(), tag) != kept.end();
                           });
                });
                if (repeat)
                    continue;
                answer.rings.push_back(ring);
                if (answer.rings.size() == 5)
                    return { -1, {}, start.Flags() };
                smallest = std::min(smallest, int(ring.size()));
            }
        }
        answer.flags &= ~RingMarks;
        if (smallest < 5 || smallest > 6)
            return answer;
        if (answer.rings.size() > 1)
            answer.flags |= Fused;
        for (const auto& ring : answer.rings)
            answer.flags |= ring.size() == 5 ? Five : ring.size() == 6 ? Six : 0u;
        return answer;
    }

private:
    void Extend(const CAtom& atom)
    {
        const int length = int(m_Path.size()) - 1;
        if (m_Closed.size() + 1 >= 5 || length >= 6 || atom.HasFewerThanTwoBonds() || atom.IsDummy())
            return;
        if (std::find(m_Path.begin() + 1, m_Path.end(), atom.Tag()) != m_Path.end())
            return;
        if (atom.Tag() == m_Path[0]) {
            if (length + 1 >= 3)
                m_Closed.push_back(m_Path);
            return;
        }
        m_Path.push_back(atom.Tag());
        const CBondList& bonds = atom.GetBondList();
        for (int b = 0; b < bonds.CountBonds(false); ++b) {
            const CAtom* partner = bonds.GetBond(b)->m_SecondAtom;
            if (partner && !partner->IsDummy())
                Extend(*partner);
        }
        m_Path.pop_back();
    }

    std::vector<int> m_Path;
    std::vector<std::vector<int>> m_Closed;
};

// Runs the search and the reference from the same marks and compares.
void ExpectSameAsReference(CAtom& atom, unsigned marks)
{
    atom.SetFlag(RingMarks, false);
    atom.SetFlag(marks, true);
    const RingAnswer expected = ReferenceWalk::Search(atom);
    const RingAnswer found = Search(atom);
    EXPECT_TRUE(found == expected) << "atom " << atom.Tag() << "\n  found    " << Describe(found)
                                   << "\n  expected " << Describe(expected);
}

void Ring(Molecule& m, const std::vector<int>& tags)
{
    for (size_t i = 0; i < tags.size(); ++i)
        m.Bond(tags[i], tags[(i + 1) % tags.size()]);
}

void Carbons(Molecule& m, int count)
{
    for (int i = 0; i < count; ++i)
        m.Add(6);
}

struct RingFixture
{
    const char* name;
    std::function<void(Molecule&)> build;
    int probe;
    RingAnswer expected;
};

void PrintTo(const RingFixture& fixture, std::ostream* out)
{
    *out << fixture.name;
}

// Expected rings traced by hand through each atom's bonds in the order they
// were made. Every probe starts with all three marks set, so a mark that
// should go shows.
const RingFixture ringFixtures[] = {
    { "BranchedChain",
      [](Molecule& m) {
          Carbons(m, 6);
          for (int tag = 1; tag < 5; ++tag)
              m.Bond(tag, tag + 1);
          m.Bond(3, 6);
      },
      3, { 0, {}, 0 } },
    { "FusedSixRingsAtTheFusion",
      [](Molecule& m) {
          Carbons(m, 10);
          Ring(m, { 1, 2, 3, 4, 5, 6 });
          Ring(m, { 6, 7, 8, 9, 10, 1 });
      },
      1, { 0, { { 1, 2, 3, 4, 5, 6 }, { 1, 6, 7, 8, 9, 10 } }, Six | Fused } },
    { "SpiroCentreCountsAsFused",
      [](Molecule& m) {
          Carbons(m, 10);
          Ring(m, { 1, 2, 3, 4, 5 });
          Ring(m, { 1, 6, 7, 8, 9, 10 });
      },
      1, { 0, { { 1, 2, 3, 4, 5 }, { 1, 6, 7, 8, 9, 10 } }, Five | Six | Fused } },
    { "SpiroFiveRingAtomWalksThroughTheCentre",
      [](Molecule& m) {
          Carbons(m, 10);
          Ring(m, { 1, 2, 3, 4, 5 });
          Ring(m, { 1, 6, 7, 8, 9, 10 });
      },
      3, { 0, { { 3, 2, 1, 5, 4 } }, Five } },
    { "BicyclooctaneBridgeheadInThreeSixRings",
      [](Molecule& m) {
          Carbons(m, 8);
          for (int bridge : { 3, 5, 7 }) {
              m.Bond(1, bridge);
              m.Bond(bridge, bridge + 1);
              m.Bond(bridge + 1, 2);
          }
      },
      1,
      { 0, { { 1, 3, 4, 2, 6, 5 }, { 1, 3, 4, 2, 8, 7 }, { 1, 5, 6, 2, 8, 7 } }, Six | Fused } },
    { "CompleteGraphOfFiveOverflows",
      [](Molecule& m) {
          Carbons(m, 5);
          for (int a = 1; a <= 5; ++a) {
              for (int b = a + 1; b <= 5; ++b)
                  m.Bond(a, b);
          }
      },
      1, { -1, {}, Five | Six | Fused } },
    { "MacrocycleIsTooLarge",
      [](Molecule& m) {
          Carbons(m, 12);
          Ring(m, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 });
      },
      1, { 0, {}, 0 } },
    { "RingClosedAcrossTheCellBoundary",
      [](Molecule& m) {
          Carbons(m, 5);
          for (int tag = 1; tag < 5; ++tag)
              m.Bond(tag, tag + 1);
          m.Bond(5, 1, CBond::Single, 1);
      },
      1, { 0, { { 1, 2, 3, 4, 5 } }, Five } },
    { "PairBondedInAndAcrossTheCellIsNoRing",
      [](Molecule& m) {
          Carbons(m, 2);
          m.Bond(1, 2);
          m.Bond(1, 2, CBond::Single, 1);
      },
      1, { 0, {}, 0 } },
};

class RingWalkFixtures : public ::testing::TestWithParam<RingFixture>
{
};

TEST_P(RingWalkFixtures, ProbeFindsTheTracedRingsAndEveryAtomMatchesTheWalk)
{
    Molecule m;
    GetParam().build(m);
    CAtom& probe = m[GetParam().probe];
    probe.SetFlag(RingMarks, true);
    RingAnswer found = Search(probe);
    found.flags &= RingMarks;
    EXPECT_TRUE(found == GetParam().expected)
        << "found    " << Describe(found) << "\nexpected " << Describe(GetParam().expected);
    for (int tag = 1; tag <= m.Count(); ++tag)
        ExpectSameAsReference(m[tag], RingMarks);
}

INSTANTIATE_TEST_SUITE_P(Rings, RingWalkFixtures, ::testing::ValuesIn(ringFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// Random bonded systems dense enough that atoms overflow the work space as
// often as they find one ring or none, with dummies, atoms bonded to an
// image of themselves or twice to one partner across the cell, and a few
// repeated tags (the walk tells atoms apart by tag only).
void BuildRandomSystem(Molecule& m, std::mt19937& random)
{
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    const int count = std::uniform_int_distribution<int>(4, 28)(random);
    const double meanDegree = std::uniform_real_distribution<double>(1.5, 4.0)(random);
    for (int i = 0; i < count; ++i)
        m.Add(chance(0.06) ? DummyAtomElement : 6);
    std::uniform_int_distribution<int> anyAtom(1, count);
    const int bonds = int(meanDegree * count / 2);
    for (int i = 0; i < bonds; ++i) {
        const int a = anyAtom(random);
        const int b = anyAtom(random);
        if (a != b)
            m.Bond(a, b);
        if (chance(0.08))
            m.Bond(a, chance(0.3) ? a : b, CBond::Single, 1 << std::uniform_int_distribution<int>(0, 2)(random));
    }
    if (chance(0.2))
        m[anyAtom(random)].SetTag(anyAtom(random));
}

TEST(RingWalkRandom, EveryAtomFindsWhatThePlainWalkFinds)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        Molecule m;
        BuildRandomSystem(m, random);
        for (int tag = 1; tag <= m.Count(); ++tag)
            ExpectSameAsReference(m[tag], unsigned(random()) & RingMarks);
    }
}

// Under a memo (the ring marks and then the force-field types of one
// update) a second search of an atom gives back what the first found and
// sets the marks as the walk would, whatever marks the atom carries by then;
// an overflow leaves them as they are.
TEST(RingWalkRandom, SearchUnderAMemoRepeatsTheFirstOne)
{
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        Molecule m;
        BuildRandomSystem(m, random);
        CRingSearchMemo memo;
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE("pass " + std::to_string(pass));
            for (int tag = 1; tag <= m.Count(); ++tag)
                ExpectSameAsReference(m[tag], unsigned(random()) & RingMarks);
        }
    }
}

} // namespace
