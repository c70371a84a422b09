/*
 * Small molecules are built atom by atom and bond by bond, then one atom is asked for the electron
 * bookkeeping of its bonds, its remaining valence or its rings. Atoms are addressed by tags that
 * count from 1 in order of addition, so the order of the Add calls decides what each Bond call
 * joins. The nitrogen and ring tests share fixtures whose molecule has to be built before flags
 * are set or rings searched. The ring search also rewrites marks on the atom, so several tests set
 * old marks first and then check both the output and the flags.
 */
#include "rbuilder/atoms/atom.h"

#include "../moleculebuilder.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using testmolecule::Molecule;

// Filled by position in braces, so the field order is part of every expectation below; a field
// inserted in the middle would shift the numbers after it.
struct SummaryExpectation
{
    int single, doubles, triple, aromatic, excessPi, oxidation, sigma, pi, lone;
};

// EXPECT rather than ASSERT lets one run report every field that differs.
void ExpectSummary(const CAtom& atom, const SummaryExpectation& e)
{
    CBondSummary s;
    atom.BondSummary(s);
    EXPECT_EQ(s.singleCount, e.single);
    EXPECT_EQ(s.doubleCount, e.doubles);
    EXPECT_EQ(s.tripleCount, e.triple);
    EXPECT_EQ(s.aromaticCount, e.aromatic);
    EXPECT_EQ(s.excessPi, e.excessPi);
    EXPECT_EQ(s.oxidationNumber, e.oxidation);
    EXPECT_EQ(s.sigmaCount, e.sigma);
    EXPECT_EQ(s.piCount, e.pi);
    EXPECT_EQ(s.loneElectrons, e.lone);
}

TEST(BondSummary, MethaneCarbon)
{
    Molecule m;
    m.Add(6);
    for (int i = 0; i < 4; ++i) {
        m.Add(1);
        // The hydrogen just added has the highest tag, which equals the atom count.
        m.Bond(1, m.Count());
    }
    // Carbon takes both electrons of each bond to the less electronegative
    // hydrogen: 4 - 4 x 2.
    ExpectSummary(m[1], { 4, 0, 0, 0, 0, -4, 4, 0, 0 });
    // Hydrogen gives its electron away: 1 - 0.
    ExpectSummary(m[2], { 1, 0, 0, 0, 0, 1, 1, 0, 0 });
}

TEST(BondSummary, CarbonMonoxideWithATripleBond)
{
    Molecule m;
    m.Add(6);
    m.Add(8);
    m.Bond(1, 2, CBond::Triple);
    // Oxygen takes all six electrons of the bond, leaving carbon at 4 - 0. One sigma and two pi
    // use three electrons of each atom, so the lone electrons are 4 - 3 = 1 here and 6 - 3 = 3 on
    // oxygen.
    ExpectSummary(m[1], { 0, 0, 1, 0, 0, 4, 1, 2, 1 });
    ExpectSummary(m[2], { 0, 0, 1, 0, 0, 6 - 6, 1, 2, 3 });
}

TEST(BondSummary, BenzeneCarbon)
{
    Molecule m;
    m.Add(6);
    m.Add(6);
    m.Add(6);
    m.Add(1);
    m.Bond(1, 2, CBond::Aromatic);
    m.Bond(1, 3, CBond::Aromatic);
    // Two aromatic bonds together make one pi, so sigma 3 and pi 1 use up carbon's four electrons
    // and none stay lone.
    m.Bond(1, 4);
    // 4 - 2 (hydrogen) - 1 - 1 (two aromatic bonds between equals) - 1.
    ExpectSummary(m[1], { 1, 0, 0, 2, 0, -1, 3, 1, 0 });
}

TEST(BondSummary, PiCountsAboveTheCapBecomeExcess)
{
    Molecule m;
    m.Add(6);
    m.Add(8);
    m.Add(8);
    m.Add(7);
    m.Add(7);
    m.Bond(1, 2, CBond::Double);
    m.Bond(1, 3, CBond::Double);
    // Carbon dioxide: two doubles give pi 2, capped at 1.
    ExpectSummary(m[1], { 0, 2, 0, 0, 1, 4, 2, 1, 1 });
    // A triple and a double: pi 4, capped at 2.
    m.Bond(4, 5, CBond::Triple);
    // This carbon gets tag 6 and becomes the partner of the nitrogen's second bond.
    m.Add(6);
    // A weak double bond counts as a double. The lone electrons follow from the capped pi count: 5
    // - 2 sigma - 2 pi = 1.
    m.Bond(4, 6, CBond::WeakDouble);
    // A triple (to an equal) and a double (to the less electronegative carbon):
    // pi 3, capped at 2; 5 - 3 - 4.
    ExpectSummary(m[4], { 0, 1, 1, 0, 1, -2, 2, 2, 1 });
}

TEST(BondSummary, DummyPartnersCountForNothing)
{
    Molecule m;
    m.Add(6);
    m.Add(1);
    // Element 110 is a dummy: its double bond adds neither to the counts nor to sigma or pi. Only
    // the hydrogen matters, giving oxidation 4 - 2 = 2 and 4 - 1 = 3 lone electrons.
    m.Add(110);
    m.Bond(1, 2);
    m.Bond(1, 3, CBond::Double);
    ExpectSummary(m[1], { 1, 0, 0, 0, 0, 2, 1, 0, 3 });
}

TEST(BondSummary, BondsWithoutAKindCountOnlyAsSigma)
{
    Molecule m;
    m.Add(8);
    m.Add(1);
    m.Add(1);
    m.Bond(1, 2, CBond::WeakSingle);
    m.Bond(1, 3, CBond::NoBond);
    // Neither bond assigns electrons, so the oxidation number stays at oxygen's 6, yet both are
    // sigma bonds and leave 6 - 2 = 4 lone electrons.
    ExpectSummary(m[1], { 0, 0, 0, 0, 0, 6, 2, 0, 4 });
}

TEST(RemainingValence, TypicalValencesLessTheBondsUsed)
{
    // The result stops at zero: carbon with five bonds used gives 0, not 4 - 5. Hydrogen, chlorine
    // and element 0 give 0 even with nothing used.
    const struct
    {
        int element;
        int used;
        int remaining;
    } cases[] = { { 6, 3, 1 }, { 6, 5, 0 }, { 8, 3, 0 }, { 8, 1, 1 }, { 16, 0, 2 },
                  { 7, 2, 1 }, { 17, 0, 0 }, { 1, 0, 0 }, { 0, 0, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(CAtom(c.element, 0, 0, 0).RemainingValence(c.used), c.remaining)
            << c.element << " with " << c.used;
}

// A resonant nitrogen in a five-membered ring with two bonds: carbon at 1.38
// and, for the unlike case, at 1.30 Angstrom.
class ResonantNitrogen : public ::testing::Test
{
protected:
    // The nitrogen sits at the origin and each carbon on an axis, so the coordinates are the bond
    // lengths themselves.
    void Build(double secondDistance)
    {
        m.Add(7);
        m.Add(6, 1.38, 0, 0);
        m.Add(6, 0, secondDistance, 0);
        m.Bond(1, 2, CBond::Aromatic);
        m.Bond(1, 3, CBond::Aromatic);
        m[1].SetFlag(CAtom::ResonantFlag, true);
    }
    Molecule m;
};

TEST_F(ResonantNitrogen, InAFiveRingBetweenAlikeBondsCarriesAFourthBond)
{
    Build(1.40);
    m[1].SetFlag(CAtom::FiveRingFlag, true);
    EXPECT_EQ(m[1].RemainingValence(3), 1);
    // Two used bonds leave 3 - 2 = 1 by the ordinary rule; the extra bond must not raise this to
    // 2.
    EXPECT_EQ(m[1].RemainingValence(2), 1) << "only with three bonds used";
}

TEST_F(ResonantNitrogen, InAFiveRingBetweenUnlikeBondsDoesNot)
{
    Build(1.30);
    m[1].SetFlag(CAtom::FiveRingFlag, true);
    // The cap residue would earn the fourth bond outside a five-ring, as the next test shows. Here
    // 1.38 and 1.30 are too unlike, and the residue must not make up for it.
    CPDBAtomData cap;
    cap.m_ResidueName = QStringLiteral("NME");
    m[1].SetPDBData(cap);
    EXPECT_EQ(m[1].RemainingValence(3), 0) << "the residue test is not made for a five-ring nitrogen";
}

TEST_F(ResonantNitrogen, OfAnNMethylCapCarriesAFourthBond)
{
    Build(1.30);
    EXPECT_EQ(m[1].RemainingValence(3), 0);
    CPDBAtomData cap;
    cap.m_ResidueName = QStringLiteral("NMe");
    m[1].SetPDBData(cap);
    EXPECT_EQ(m[1].RemainingValence(3), 1);
    // The residue alone is not enough: without the resonant flag the nitrogen is back to 3 - 3 =
    // 0.
    m[1].SetFlag(CAtom::ResonantFlag, false);
    EXPECT_EQ(m[1].RemainingValence(3), 0);
}

// Ring search: atoms joined by bonds, positions do not matter.
class Rings : public ::testing::Test
{
protected:
    // The modulo joins the last tag to the first, so { 1, 2, 3 } gives the bonds 1-2, 2-3 and 3-1.
    void Ring(const std::vector<int>& tags)
    {
        for (size_t i = 0; i < tags.size(); ++i)
            m.Bond(tags[i], tags[(i + 1) % tags.size()]);
    }
    void AddAtoms(int count, int element = 6)
    {
        for (int i = 0; i < count; ++i)
            m.Add(element);
    }
    // Returns the search's own result, 0 or -1 in these tests. The output goes to count, sizes and
    // rows, which have room for five rings of at most six atoms.
    int Find(int tag)
    {
        for (int r = 0; r < 5; ++r)
            rowPointers[r] = rows[r];
        return m[tag].FindRings(count, sizes, rowPointers);
    }

    Molecule m;
    // Starts at a value no ring count can have, so a search that leaves it unset is noticed.
    int count = -1;
    int sizes[5] = {};
    int rows[5][6] = {};
    int* rowPointers[5];
};

TEST_F(Rings, CyclohexaneCarbonLiesInOneSixRing)
{
    AddAtoms(6);
    Ring({ 1, 2, 3, 4, 5, 6 });
    // Old marks that do not fit a lone six-ring; the search has to replace them, not add to them.
    m[1].SetFlag(CAtom::FiveRingFlag | CAtom::FusedRingFlag, true);
    EXPECT_EQ(Find(1), 0);
    ASSERT_EQ(count, 1) << "found both ways round, stored once";
    EXPECT_EQ(sizes[0], 6);
    EXPECT_EQ(rows[0][0], 1);
    EXPECT_EQ(m[1].Flags() & 0xF, unsigned(CAtom::SixRingFlag));
}

TEST_F(Rings, CyclopentaneCarbonGetsTheFiveRingMark)
{
    AddAtoms(5);
    Ring({ 1, 2, 3, 4, 5 });
    // Not a ring mark, so it must survive the search that rewrites the ring marks.
    m[3].SetFlag(CAtom::ResonantFlag, true);
    EXPECT_EQ(Find(3), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m[3].Flags() & 0xF, unsigned(CAtom::ResonantFlag | CAtom::FiveRingFlag));
}

TEST_F(Rings, NaphthaleneFusionCarbonLiesInTwoSixRings)
{
    // Atoms 1 and 6 are shared by the rings 1-2-3-4-5-6 and 1-6-7-8-9-10.
    AddAtoms(10);
    Ring({ 1, 2, 3, 4, 5, 6 });
    // The closing step joins 1 and 6 once more, and the shared bond must still not produce extra
    // rings.
    Ring({ 6, 7, 8, 9, 10, 1 });
    EXPECT_EQ(Find(1), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(sizes[0], 6);
    EXPECT_EQ(sizes[1], 6);
    EXPECT_EQ(m[1].Flags() & 0xF, unsigned(CAtom::SixRingFlag | CAtom::FusedRingFlag));
    Find(3);
    EXPECT_EQ(count, 1) << "the ten-membered perimeter is too large";
    EXPECT_EQ(m[3].Flags() & 0xF, unsigned(CAtom::SixRingFlag));
}

TEST_F(Rings, FusedRingsAreTwoWhicheverBondComesFirst)
{
    // The shared bond 1-6 is the fusion carbon's last bond here.
    AddAtoms(10);
    m.Bond(1, 2);
    m.Bond(1, 10);
    m.Bond(1, 6);
    // The chain from 2 to 10 closes both rings, 1-2-3-4-5-6 and 1-10-9-8-7-6.
    for (int tag = 2; tag < 10; ++tag)
        m.Bond(tag, tag + 1);
    EXPECT_EQ(Find(1), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(m[1].Flags() & 0xF, unsigned(CAtom::SixRingFlag | CAtom::FusedRingFlag));
}

TEST_F(Rings, SmallestRingOfThreeOrFourLeavesNoMark)
{
    AddAtoms(3);
    Ring({ 1, 2, 3 });
    m[1].SetFlag(CAtom::SixRingFlag, true);
    EXPECT_EQ(Find(1), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(sizes[0], 3);
    EXPECT_EQ(m[1].Flags() & 0xF, 0u);

    // Add the five-ring 1-4-5-6-2 (and with it the six-ring 1-4-5-6-2-3).
    AddAtoms(3);
    m.Bond(1, 4);
    m.Bond(4, 5);
    m.Bond(5, 6);
    m.Bond(6, 2);
    EXPECT_EQ(Find(1), 0);
    // The three rings through atom 1 have three, five and six atoms.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(m[1].Flags() & 0xF, 0u) << "no mark while the smallest ring has three atoms";
    EXPECT_EQ(Find(5), 0);
    EXPECT_EQ(count, 2);
    // Atom 5 is not in the three-ring, so its smallest ring has five atoms and both ring sizes are
    // marked, with the fused mark for having two rings.
    EXPECT_EQ(m[5].Flags() & 0xF, unsigned(CAtom::FiveRingFlag | CAtom::SixRingFlag | CAtom::FusedRingFlag));
}

TEST_F(Rings, AtomsWithoutBondsAndDummiesHaveNoRings)
{
    AddAtoms(1);
    m[1].SetFlag(CAtom::FiveRingFlag, true);
    EXPECT_EQ(Find(1), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m[1].Flags() & 0xE, 0u);

    AddAtoms(3);
    m.Add(110);
    // The four-ring closes only through the dummy, atom 5, so atom 2 has no ring without it.
    Ring({ 2, 3, 4, 5 });
    m[5].SetFlag(CAtom::SixRingFlag, true);
    EXPECT_EQ(Find(5), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(m[5].HasFlag(CAtom::SixRingFlag)) << "a dummy's marks stay";
    EXPECT_EQ(Find(2), 0);
    EXPECT_EQ(count, 0) << "walks do not pass through a dummy atom";
}

TEST_F(Rings, MoreRingsThanTheWorkSpaceHoldsFailAndKeepTheMarks)
{
    // Five atoms all bonded to one another: every atom lies in far more than
    // five rings of three to five atoms.
    AddAtoms(5);
    for (int a = 1; a <= 5; ++a) {
        for (int b = a + 1; b <= 5; ++b)
            m.Bond(a, b);
    }
    m[1].SetFlag(CAtom::FiveRingFlag, true);
    // Rings of three atoms through atom 1 already number 4 x 3 / 2 = 6, more than the five rows
    // can take.
    EXPECT_EQ(Find(1), -1);
    EXPECT_TRUE(m[1].HasFlag(CAtom::FiveRingFlag));
}

} // namespace
