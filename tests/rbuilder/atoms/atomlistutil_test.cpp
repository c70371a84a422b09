// Smaller services of an atom list: the builder's picked atoms, transfers
// of bonds and Z-matrix rows between two geometries, element summaries,
// centring, the hot atom by tag, close contacts (against a plain search over
// all pairs) and selection membership.

#include "../atomlistsupport.h"

#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

// The oxygen gets tag 1 and the hydrogens tags 2 and 3. Bond looks atoms up by tag, so Fill has to
// come first.
void FillWater(CAtomList& list)
{
    Fill(list, { { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 } });
    Bond(list, 1, 2);
    Bond(list, 1, 3);
}

} // namespace

// ---- Picked atoms

TEST(AtomListPicks, EachAtomOncePerReplica)
{
    CAtomList list;
    FillWater(list);
    CAtomList other;
    FillWater(other);
    CAtom* o = list.AtomAt(0);
    list.AddRepAtom(o, 0);
    list.AddRepAtom(o, 0);
    // Atom and replica alone identify a pick, so another extra word does not make it a new one.
    // Only replica 1 below adds a second entry; an atom of another list and null are refused.
    list.AddRepAtom(CRepAtom { o, 0, 7 });
    list.AddRepAtom(o, 1);
    list.AddRepAtom(other.AtomAt(0), 0);
    list.AddRepAtom(nullptr, 0);
    ASSERT_EQ(list.RepAtoms().size(), 2);
    EXPECT_EQ(list.GetRepAtom(1), (CRepAtom { o, 1, 0 }));
    // An index outside the picks gives a default record, so callers need no range check of their
    // own.
    EXPECT_EQ(list.GetRepAtom(2), CRepAtom());
    EXPECT_EQ(list.GetRepAtom(-1), CRepAtom());
    EXPECT_TRUE(list.IsRepAtom(o));
    EXPECT_FALSE(list.IsRepAtom(list.AtomAt(1)));
    EXPECT_FALSE(list.IsRepAtom(nullptr));

    EXPECT_EQ(list.IndexOfRepAtom(o, 1), 1);
    // A negative replica is no wildcard; it simply matches nothing.
    EXPECT_EQ(list.IndexOfRepAtom(o, -1), -1);
    EXPECT_EQ(list.IndexOfRepAtom(nullptr, 0), -1);
    // The record form ignores the extra word.
    EXPECT_EQ(list.IndexOfRepAtom(CRepAtom { o, 1, 9 }), 1);
    EXPECT_EQ(list.IndexOfRepAtom(CRepAtom { list.AtomAt(2), 0, 0 }), -1);
}

TEST(AtomListPicks, RemovalNeedsTheWholeRecord)
{
    CAtomList list;
    FillWater(list);
    CAtom* o = list.AtomAt(0);
    CAtom* h = list.AtomAt(1);
    // Writing to the list directly bypasses the duplicate check of AddRepAtom, so the same record
    // can stand in it twice.
    list.RepAtoms() = { CRepAtom { o, 0, 3 }, CRepAtom { h, 2, 0 }, CRepAtom { o, 0, 3 } };

    // Only the extra word differs, 4 instead of 3, and that is enough to keep both records.
    list.RemoveRepAtom(CRepAtom { o, 0, 4 });
    EXPECT_EQ(list.RepAtoms().size(), 3);
    // Every equal record goes, not just the first one found.
    list.RemoveRepAtom(CRepAtom { o, 0, 3 });
    EXPECT_EQ(list.RepAtoms(), (QList<CRepAtom> { CRepAtom { h, 2, 0 } }));

    list.RepAtoms() = { CRepAtom { o, 0, 3 }, CRepAtom { h, 2, 0 }, CRepAtom { o, 0, 3 } };
    // The form with atom and replica ignores the extra word and so removes both records with the
    // word 3.
    list.RemoveRepAtom(o, 0);
    EXPECT_EQ(list.RepAtoms(), (QList<CRepAtom> { CRepAtom { h, 2, 0 } }));
    // The hydrogen was picked in replica 2, so asking for replica 1 removes nothing, and neither
    // does an index past the end.
    list.RemoveRepAtom(h, 1);
    list.RemoveRepAtomAt(5);
    EXPECT_EQ(list.RepAtoms().size(), 1);
    list.RemoveRepAtomAt(0);
    EXPECT_TRUE(list.RepAtoms().isEmpty());
}

// ---- Transfers

TEST(AtomListTransfers, BondsAndRowsArriveWithThisListsAtoms)
{
    CAtomList source;
    Fill(source, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, 2.2, 1.2, 0 }, { 1, 3.1, 1.3, 0.2 } });
    // The bonds differ in type and cell code so that a copy that falls back to defaults for either
    // would show up below.
    Bond(source, 1, 2, CBond::Double, 0);
    Bond(source, 2, 3, CBond::Single, 9);
    Bond(source, 3, 4);
    source.SetCoordinateSource(4);
    source.UpdateInternalCoordinateData(true, 0, -1, 180.0, false);
    CAtomList outside;
    Fill(outside, { { 17, 9, 9, 9 } });
    // The fourth atom also gets a bond to an atom of a different list. Nothing in the target
    // corresponds to that atom, so the copy has to drop the bond.
    CBondList bonds = source.AtomAt(3)->GetBondList();
    bonds.AddBond(source.AtomAt(3), outside.AtomAt(0), CBond::Single, 0);
    source.AtomAt(3)->SetBondList(bonds);

    CAtomList target;
    Fill(target, { { 6, 0, 0, 0 }, { 6, 1.6, 0, 0 }, { 8, 2.3, 1.2, 0 }, { 1, 3.2, 1.3, 0.2 } });
    // A leftover row on the first atom, with a length of 5, must be overwritten by the source's
    // row and not survive the transfer.
    CInternalCoord stray;
    stray.m_NA = target.AtomAt(1);
    stray.m_BondLength = 5;
    target.AtomAt(0)->SetInternalCoord(stray);
    target.CopyConnectivity(source);
    target.CopyInternalCoordinatesFrom(source);

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CBondList& copied = target.AtomAt(i)->GetBondList();
        const CBondList& original = source.AtomAt(i)->GetBondList();
        ASSERT_EQ(copied.CountBonds(false), i == 3 ? 1 : original.CountBonds(false));
        for (int b = 0; b < copied.CountBonds(false); ++b) {
            EXPECT_EQ(copied.GetBond(b)->m_FirstAtom, target.AtomAt(i));
            // Tags start at 1 and indices at 0, so the partner with tag 3 in the source becomes
            // atom 2 of the target. The copied bond must never point back into the source list.
            EXPECT_EQ(copied.GetBond(b)->m_SecondAtom, target.AtomAt(original.GetBond(b)->m_SecondAtom->Tag() - 1));
            EXPECT_EQ(copied.GetBond(b)->m_Type, original.GetBond(b)->m_Type);
            EXPECT_EQ(copied.GetBond(b)->m_CellCode, original.GetBond(b)->m_CellCode);
        }
        const CInternalCoord& row = target.AtomAt(i)->GetInternalCoord();
        const CInternalCoord& from = source.AtomAt(i)->GetInternalCoord();
        EXPECT_EQ(row.m_Atom, target.AtomAt(i));
        // Each reference of the row is checked through a member pointer; one that is null in the
        // source, as for the first atoms of a Z-matrix, must stay null.
        for (auto slot : { &CInternalCoord::m_NA, &CInternalCoord::m_NB, &CInternalCoord::m_NC })
            EXPECT_EQ(row.*slot, from.*slot ? target.AtomAt((from.*slot)->Tag() - 1) : nullptr);
        EXPECT_EQ(row.m_BondLength, from.m_BondLength);
    }

    // Lists of another length give nothing.
    CAtomList shorter;
    Fill(shorter, { { 6, 0, 0, 0 } });
    target.CopyConnectivity(shorter);
    target.CopyInternalCoordinatesFrom(shorter);
    // The target keeps what it received before: had the shorter list been accepted, this atom
    // would have lost its bond.
    EXPECT_EQ(target.AtomAt(0)->GetBondList().CountBonds(false), 1);
    EXPECT_TRUE(target.AtomAt(1)->HasInternalCoord());
}

// ---- Element summaries and centring

TEST(AtomListSummaries, HistogramAndSymbols)
{
    CAtomList list;
    std::vector<int> counts { 5 };
    list.ElementHistogram(counts);
    // The old count is dropped even though there are no atoms to replace it.
    EXPECT_TRUE(counts.empty());

    FillWater(list);
    list.ElementHistogram(counts);
    // The index is the element number and the length is the highest number plus one: 9 entries,
    // with two hydrogens at 1 and one oxygen at 8.
    EXPECT_EQ(counts, (std::vector<int> { 0, 2, 0, 0, 0, 0, 0, 0, 1 }));

    Fill(list, { { 6, 0, 0, 0 }, { 1, 1, 0, 0 }, { DummyAtomElement, 0, 0, 2 }, { 1, -1, 0, 0 }, { 1, 0, 1, 0 } });
    QStringList symbols { QStringLiteral("old") };
    list.GetElementSymbols(symbols);
    // Each symbol comes once, ordered by element number and not by place in the list: the carbon
    // is listed first but follows H.
    EXPECT_EQ(symbols, (QStringList { QStringLiteral("H"), QStringLiteral("C"), QStringLiteral("X") }));
    list.AtomAt(2)->SetAtomicNumber(0);
    list.GetElementSymbols(symbols);
    // Number 0 has no symbol and becomes a question mark; it sorts before hydrogen.
    EXPECT_EQ(symbols, (QStringList { QStringLiteral("?"), QStringLiteral("H"), QStringLiteral("C") }));
}

TEST(AtomListSummaries, CentreMovesToTheOrigin)
{
    CAtomList list;
    Fill(list, { { 6, 1, 1, 1 }, { 8, 3, 1, 1 } });
    list.MoveCenterToOrigin(3);
    // Weighted by element number: x = (6 * 1 + 8 * 3) / 14.
    EXPECT_NEAR(list.AtomAt(0)->Position()[0], 1 - 30.0 / 14, 1e-12);
    // The whole list moves by the same vector, -30/14 along x, so the distance of 2 between the
    // atoms is kept. Along y both stand at 1, the centre's own value, and end at 0.
    EXPECT_NEAR(list.AtomAt(1)->Position()[0], 3 - 30.0 / 14, 1e-12);
    EXPECT_NEAR(list.AtomAt(1)->Position()[1], 0, 1e-12);
    CAtomList empty;
    empty.MoveCenterToOrigin(3);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(AtomListSummaries, HotAtomByTag)
{
    CAtomList list;
    FillWater(list);
    list.SetHotAtomByTag(0);
    // Valid tags for three atoms are 1 to 3; 0 and 4 are ignored and leave no hot atom behind.
    list.SetHotAtomByTag(4);
    EXPECT_EQ(list.FindHotAtom(), nullptr);
    list.SetHotAtomByTag(2);
    EXPECT_EQ(list.FindHotAtom(), list.AtomAt(1));
}

TEST(AtomListSummaries, SelectionMembership)
{
    CAtomList list;
    const BRUtil_UniqueID key(true);
    // The first argument asks for all atoms or for at least one. For an empty list all is
    // trivially true and one is false.
    EXPECT_TRUE(list.HasSelectionMembers(true, key));
    EXPECT_FALSE(list.HasSelectionMembers(false, key));
    FillWater(list);
    EXPECT_FALSE(list.HasSelectionMembers(false, key));
    CAtomSelectionData data;
    data.insert(key, CAtomSelectionEntry { 1, 0 });
    list.AtomAt(1)->SetSelectionData(data);
    EXPECT_TRUE(list.HasSelectionMembers(false, key));
    EXPECT_FALSE(list.HasSelectionMembers(true, key));
    list.AtomAt(0)->SetSelectionData(data);
    list.AtomAt(2)->SetSelectionData(data);
    EXPECT_TRUE(list.HasSelectionMembers(true, key));
    // A newly made key is in no atom's data, so membership depends on the key and not on having
    // any selection data.
    EXPECT_FALSE(list.HasSelectionMembers(true, BRUtil_UniqueID(true)));
}

// ---- Close contacts

TEST(AtomListContacts, PairsComeAsLaterAndEarlierTag)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 0.5, 0, 0 } });
    std::vector<int> pairs { 99 };
    list.FindCloseContacts(0.75, pairs);
    // The result is a flat list, two tags per contact with the larger first, and it replaces the
    // old content.
    EXPECT_EQ(pairs, (std::vector<int> { 2, 1 }));
    // A ghost atom on a carbon is no contact, whichever comes first.
    for (bool ghostFirst : { false, true }) {
        const int first = ghostFirst ? GhostAtomElement : 6;
        const int second = ghostFirst ? 6 : GhostAtomElement;
        // The dummy is only 0.1 away from both atoms, well inside the limit, and must not appear
        // either.
        Fill(list, { { first, 0, 0, 0 }, { second, 0, 0, 0 }, { DummyAtomElement, 0.1, 0, 0 } });
        list.FindCloseContacts(0.75, pairs);
        EXPECT_TRUE(pairs.empty());
    }
    CAtomList empty;
    empty.FindCloseContacts(0.75, pairs);
    EXPECT_TRUE(pairs.empty());
}

TEST(AtomListContacts, SameAsEveryPairWithinTheDistance)
{
    // Atoms spread over many partition cells, a few far off.
    std::mt19937 random(7u);
    std::uniform_real_distribution<double> inBox(0.0, 40.0);
    CAtomList list;
    list.Reset(1500);
    for (int i = 0; i < list.Count(); ++i) {
        // Every 250th atom, six in all, has its x coordinate stretched to as much as 400, so the
        // occupied space is much longer than the box of 40.
        const double scale = i % 250 == 0 ? 10.0 : 1.0;
        list.AtomAt(i)->Set(6, scale * inBox(random), inBox(random), inBox(random));
        list.AtomAt(i)->SetTag(i + 1);
    }
    for (double distance : { 0.75, 2.5, 5.9 }) {
        // The reference result compares every pair directly, about 1.1 million for 1500 atoms,
        // without any partition. The limit itself counts as a contact, as in the list's own
        // search.
        std::set<std::pair<int, int>> expected;
        for (int q = 0; q < list.Count(); ++q)
            for (int p = 0; p < q; ++p)
                if (CMathUtil::Distance(list.AtomAt(q)->Position(), list.AtomAt(p)->Position(), 3) <= distance)
                    expected.insert({ q + 1, p + 1 });
        std::vector<int> pairs;
        list.FindCloseContacts(distance, pairs);
        ASSERT_EQ(pairs.size() % 2, 0u);
        std::set<std::pair<int, int>> found;
        for (size_t k = 0; k < pairs.size(); k += 2)
            found.insert({ pairs[k], pairs[k + 1] });
        // The set would hide repeated pairs, so equal sizes prove that each contact was reported
        // just once.
        EXPECT_EQ(found.size(), pairs.size() / 2);
        EXPECT_EQ(found, expected) << "distance " << distance;
        // Guards against a test that passes only because both results are empty.
        EXPECT_FALSE(expected.empty());
    }
    // The search must leave the list's partitions empty, so that no cell keeps atoms after the
    // call.
    EXPECT_EQ(list.Partitions().NonEmptyCount(), 0);
}

TEST(AtomListContacts, CrowdedAtomsAreTheAtomsOfEveryCloseEnoughPair)
{
    // Random atoms with ghosts and dummies among them, and a crowd at one
    // point (as a damaged file with equal coordinates gives).
    std::mt19937 random(11u);
    std::uniform_real_distribution<double> inBox(0.0, 40.0);
    CAtomList list;
    list.Reset(1500);
    for (int i = 0; i < list.Count(); ++i) {
        // The ghost test comes first, so an index divisible by both 7 and 11, such as 77, gives a
        // ghost and not a dummy.
        const int element = i % 7 == 0 ? GhostAtomElement : (i % 11 == 0 ? DummyAtomElement : 6);
        // The last 300 atoms share one point and therefore one cell, where every pair is a contact
        // at any distance.
        if (i >= 1200)
            list.AtomAt(i)->Set(element, 20.0, 20.0, 20.0);
        else
            list.AtomAt(i)->Set(element, inBox(random), inBox(random), inBox(random));
        list.AtomAt(i)->SetTag(i + 1);
    }
    auto counts = [](const CAtom* atom) {
        return atom->AtomicNumber() != GhostAtomElement && atom->AtomicNumber() != DummyAtomElement;
    };
    for (double distance : { 0.75, 2.5, 5.9 }) {
        std::vector<int> expected;
        for (int q = 0; q < list.Count(); ++q) {
            const CAtom* a = list.AtomAt(q);
            // An atom that does not count skips the loop altogether; for the others the first
            // partner is enough, so each tag is entered once.
            for (int p = 0; p < list.Count() && counts(a); ++p) {
                const CAtom* b = list.AtomAt(p);
                if (p != q && counts(b) && CMathUtil::Distance(a->Position(), b->Position(), 3) <= distance) {
                    expected.push_back(q + 1);
                    break;
                }
            }
        }
        std::vector<int> tags { 99 };
        list.FindAtomsInCloseContact(distance, tags);
        // Compared as vectors, so the tags must come in ascending order and without repeats.
        EXPECT_EQ(tags, expected) << "distance " << distance;
        // Of the 300 crowded atoms 43 are ghosts and 23 are dummies, which leaves 234. More than
        // 250 therefore needs contacts among the scattered atoms too, even at the smallest
        // distance.
        EXPECT_GT(expected.size(), 250u);
    }
    EXPECT_EQ(list.Partitions().NonEmptyCount(), 0);

    // Ghosts and dummies are nobody's contact; an empty list has none.
    Fill(list, { { GhostAtomElement, 0, 0, 0 }, { 6, 0, 0, 0 }, { DummyAtomElement, 0, 0, 0 },
                 { GhostAtomElement, 0.1, 0, 0 } });
    std::vector<int> tags { 99 };
    list.FindAtomsInCloseContact(0.75, tags);
    // The carbon is the only atom that counts, and its three neighbours are ghosts or a dummy, so
    // it has no partner.
    EXPECT_TRUE(tags.empty());
    CAtomList empty;
    tags = { 99 };
    empty.FindAtomsInCloseContact(0.75, tags);
    EXPECT_TRUE(tags.empty());
}
