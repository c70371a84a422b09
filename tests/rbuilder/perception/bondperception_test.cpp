// Bond perception from positions: distance classes against the sum of the
// bonding radii, capping by the elements' highest bond types, open
// valences, atoms that keep their bonds, residue bonds, and the spatial
// partition's pair search.

#include "../atomlistsupport.h"

#include "rbuilder/atoms/element.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/perception/bondperception.h"

#include <gtest/gtest.h>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

double RadiusSum(int z1, int z2)
{
    return ElementBondRadius(z1) + ElementBondRadius(z2);
}

int PerceivedTypeBetween(const CAtom* a, const CAtom* b)
{
    const CBond* bond = a->GetBondList().FindBond(b, 0);
    return bond ? bond->m_Type : CBond::NoBond;
}

struct PairCase
{
    int first;
    int second;
    double fraction; // of the sum of the bonding radii
    int expected;
};

class BondPerceptionPairs : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(BondPerceptionPairs, ClassifyByDistanceAndCap)
{
    const PairCase c = GetParam();
    CAtomList list;
    Fill(list, { { c.first, 0, 0, 0 }, { c.second, c.fraction * RadiusSum(c.first, c.second), 0, 0 } });
    CBondPerception(list, GlobalBondDistanceFactors()).FindBonds(true, false);
    EXPECT_EQ(PerceivedTypeBetween(list.AtomAt(0), list.AtomAt(1)), c.expected);
    EXPECT_EQ(PerceivedTypeBetween(list.AtomAt(1), list.AtomAt(0)), c.expected);
}

// Bands (fractions of the radius sum): single (0.94, 1.06], aromatic
// (0.90, 0.94], double (0.81, 0.90], triple up to 0.81. Hydrogen carries at
// most single bonds, silicon at most double bonds; an aromatic distance
// under a single-bond cap gives a single bond.
INSTANTIATE_TEST_SUITE_P(
    Clean, BondPerceptionPairs,
    ::testing::Values(PairCase { 6, 6, 0.85, CBond::Double }, PairCase { 6, 1, 0.85, CBond::Single },
                      PairCase { 1, 6, 0.85, CBond::Single }, PairCase { 14, 14, 0.75, CBond::Double },
                      PairCase { 6, 8, 0.92, CBond::Aromatic }, PairCase { 1, 8, 0.92, CBond::Single },
                      PairCase { 6, 6, 1.00, CBond::Single }, PairCase { 6, 6, 1.07, CBond::NoBond },
                      PairCase { 6, 7, 0.70, CBond::Triple }, PairCase { 113, 6, 1.0, CBond::Double },
                      PairCase { 6, 114, 0.95, CBond::Triple }, PairCase { 112, 113, 0.9, CBond::NoBond }));

TEST(BondPerception, OpenValenceBondsToTheFirstPartnerMet)
{
    // Both carbons lie within single-bond reach of the open valence; it
    // bonds only the first in the scan order.
    CAtomList list;
    const double d = 1.0 * RadiusSum(6, 113);
    Fill(list, { { 6, -d, 0, 0 }, { 6, d, 0, 0 }, { 113, 0, 0, 0 } });
    CBondPerception(list, GlobalBondDistanceFactors()).FindBonds(true, false);
    const CAtom* valence = list.AtomAt(2);
    EXPECT_EQ(valence->GetBondList().CountBonds(), 1);
    EXPECT_EQ(PerceivedTypeBetween(valence, list.AtomAt(0)), CBond::Double);
}

TEST(BondPerception, WithoutReplaceOnlyWaitingAtomsAreSearched)
{
    // Atoms 1 and 2 are bonded (state Bonded) though too far apart; atom 3,
    // near atom 2, still waits for its bonds; atom 4 is bonded, near atom 1,
    // and not searched.
    CAtomList list;
    const double cc = RadiusSum(6, 6);
    Fill(list, { { 6, 0, 0, 0 }, { 6, 3.0, 0, 0 }, { 6, 3.0 + cc, 0, 0 }, { 6, -cc, 0, 0 } });
    Bond(list, 1, 2);
    CBondList waiting = list.AtomAt(2)->GetBondList();
    waiting.SetOwner(list.AtomAt(2));
    waiting.SetBondingState(CBondList::Unbonded);
    list.AtomAt(2)->SetBondList(waiting);

    EXPECT_TRUE(CBondPerception(list, GlobalBondDistanceFactors()).FindBonds(false, false));
    EXPECT_EQ(PerceivedTypeBetween(list.AtomAt(0), list.AtomAt(1)), CBond::Single); // kept beyond the limits
    EXPECT_EQ(PerceivedTypeBetween(list.AtomAt(1), list.AtomAt(2)), CBond::Single); // the waiting atom found its partner
    EXPECT_EQ(PerceivedTypeBetween(list.AtomAt(0), list.AtomAt(3)), CBond::NoBond); // neither searched
}

TEST(BondPerception, NothingToFindChangesNothing)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 } });
    Bond(list, 1, 2);
    EXPECT_FALSE(CBondPerception(list, GlobalBondDistanceFactors()).FindBonds(false, false));
}

TEST(BondPerception, ResidueBondsReachATenthFartherInsideOneResidue)
{
    const double d = 1.08 * RadiusSum(6, 7);
    for (bool sameResidue : { true, false }) {
        CAtomList list;
        Fill(list, { { 6, 0, 0, 0 }, { 7, d, 0, 0 } });
        for (int i = 0; i < 2; ++i) {
            CPDBAtomData pdb;
            pdb.m_ResidueName = QStringLiteral("GLY");
            pdb.m_ResidueNumber = i == 1 && !sameResidue ? 2 : 1;
            list.AtomAt(i)->SetPDBData(pdb);
        }
        ASSERT_FALSE(list.AtomAt(0)->GetPDBData().ResidueLabel(false).isEmpty());
        CBondPerception(list, GlobalBondDistanceFactors()).FindBonds(true, false);
        EXPECT_EQ(PerceivedTypeBetween(list.AtomAt(0), list.AtomAt(1)), CBond::NoBond);
        CBondPerception(list, GlobalBondDistanceFactors()).FindBonds(true, true);
        EXPECT_EQ(PerceivedTypeBetween(list.AtomAt(0), list.AtomAt(1)), sameResidue ? CBond::Single : CBond::NoBond);
    }
}

TEST(BondPerception, AtomsOnOnePointBondEachOtherOnce)
{
    // A damaged file with zeroed coordinates: every pair lies within triple
    // reach, carbons take a triple bond, the hydrogen a single one; each
    // pair is one record on each side, also when searched again.
    const int carbons = 40;
    CAtomList list;
    list.Reset(carbons + 1);
    for (int i = 0; i <= carbons; ++i) {
        list.AtomAt(i)->Set(i < carbons ? 6 : 1, 0, 0, 0);
        list.AtomAt(i)->SetTag(i + 1);
    }
    for (bool replace : { true, false, true }) {
        if (!replace) {
            // The first atom has lost its records and waits for its bonds.
            CBondList waiting(list.AtomAt(0));
            waiting.SetBondingState(CBondList::Unbonded);
            list.AtomAt(0)->SetBondList(waiting);
        }
        CBondPerception(list, GlobalBondDistanceFactors()).FindBonds(replace, false);
        for (int i = 0; i <= carbons; ++i) {
            const CAtom* atom = list.AtomAt(i);
            ASSERT_EQ(atom->GetBondList().CountBonds(), carbons) << "atom " << i + 1 << " replace " << replace;
            for (int j = 0; j <= carbons; ++j) {
                if (j == i)
                    continue;
                const bool single = i == carbons || j == carbons;
                EXPECT_EQ(PerceivedTypeBetween(atom, list.AtomAt(j)), single ? CBond::Single : CBond::Triple);
            }
        }
    }
}

TEST(BondPerception, PartitionSearchFindsEveryBondOfALongChainOnce)
{
    // 40 carbons 1.5 Angstrom apart span ten partition cells; only
    // neighbours in the chain are within reach (3.0 is far beyond 1.06 x 1.54).
    CAtomList list;
    list.Reset(40);
    for (int i = 0; i < 40; ++i) {
        list.AtomAt(i)->Set(6, 1.5 * i, 0.1 * (i % 3), 0);
        list.AtomAt(i)->SetTag(i + 1);
    }
    CBondPerception(list, GlobalBondDistanceFactors()).FindBonds(true, false);
    for (int i = 0; i < 40; ++i) {
        const int expected = (i == 0 || i == 39) ? 1 : 2;
        EXPECT_EQ(list.AtomAt(i)->GetBondList().CountBonds(), expected) << "atom " << i + 1;
        if (i > 0) {
            EXPECT_EQ(PerceivedTypeBetween(list.AtomAt(i), list.AtomAt(i - 1)), CBond::Single);
        }
    }
    EXPECT_EQ(list.Partitions().NonEmptyCount(), 0); // cleared again
}

} // namespace
