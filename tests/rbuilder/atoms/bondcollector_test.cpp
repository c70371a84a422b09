// The bond collector against storing each record at once (copy the atom's
// list, add the record, store the copy), the way readers kept bonds before:
// every sequence of records, pairs named again from either end and with
// other types or orders, must leave the same lists on every atom.
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bondcollector.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct CollectedRecord
{
    int owner;
    int partner;
    bool byOrder;
    int type; // when !byOrder
    double order; // when byOrder
    int cellCode;
};

struct CollectorCase
{
    const char* name;
    std::vector<CollectedRecord> records;
};

CollectedRecord ByType(int owner, int partner, int type, int cellCode = 0)
{
    return CollectedRecord { owner, partner, false, type, 0.0, cellCode };
}

CollectedRecord ByOrder(int owner, int partner, double order)
{
    return CollectedRecord { owner, partner, true, CBond::NoBond, order, 0 };
}

using CollectorAtoms = std::array<std::unique_ptr<CAtom>, 3>;

CollectorAtoms MakeAtoms()
{
    CollectorAtoms atoms;
    for (int i = 0; i < 3; ++i)
        atoms[std::size_t(i)] = std::make_unique<CAtom>(6, 1.4 * i, 0.0, 0.0);
    // The third atom starts with a bond of its own, which must stay first.
    CBondList start;
    start.AddBond(atoms[2].get(), atoms[0].get(), CBond::Double, 0);
    atoms[2]->SetBondList(start);
    CBondList back;
    back.AddBond(atoms[0].get(), atoms[2].get(), CBond::Double, 0);
    atoms[0]->SetBondList(back);
    return atoms;
}

class BondCollectorTest : public testing::TestWithParam<CollectorCase>
{
};

TEST_P(BondCollectorTest, LeavesTheListsThatStoringEachRecordLeaves)
{
    CollectorAtoms stored = MakeAtoms();
    for (const CollectedRecord& r : GetParam().records) {
        CAtom* owner = stored[std::size_t(r.owner)].get();
        CBondList copy = owner->GetBondList();
        if (r.byOrder)
            copy.AddBondByOrder(owner, stored[std::size_t(r.partner)].get(), r.order, r.cellCode);
        else
            copy.AddBond(owner, stored[std::size_t(r.partner)].get(), r.type, r.cellCode);
        owner->SetBondList(copy);
    }

    CollectorAtoms gathered = MakeAtoms();
    {
        CBondCollector collector;
        for (const CollectedRecord& r : GetParam().records) {
            CAtom* owner = gathered[std::size_t(r.owner)].get();
            if (r.byOrder)
                collector.AddBondByOrder(owner, gathered[std::size_t(r.partner)].get(), r.order, r.cellCode);
            else
                collector.AddBond(owner, gathered[std::size_t(r.partner)].get(), r.type, r.cellCode);
        }
    } // the collector stores when it goes

    for (std::size_t i = 0; i < 3; ++i) {
        const CBondList& expected = stored[i]->GetBondList();
        const CBondList& actual = gathered[i]->GetBondList();
        ASSERT_EQ(actual.CountBonds(false), expected.CountBonds(false)) << "atom " << i;
        EXPECT_EQ(actual.BondingState(), expected.BondingState()) << "atom " << i;
        for (int k = 0; k < expected.CountBonds(false); ++k) {
            const CBond* e = expected.GetBond(k);
            const CBond* a = actual.GetBond(k);
            EXPECT_EQ(a->m_FirstAtom, gathered[i].get()) << "atom " << i << " record " << k;
            EXPECT_EQ(a->m_SecondAtom->Position()[0], e->m_SecondAtom->Position()[0])
                << "atom " << i << " record " << k;
            EXPECT_EQ(a->m_Type, e->m_Type) << "atom " << i << " record " << k;
            EXPECT_DOUBLE_EQ(a->m_Order, e->m_Order) << "atom " << i << " record " << k;
            EXPECT_EQ(a->m_CellCode, e->m_CellCode) << "atom " << i << " record " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, BondCollectorTest,
    testing::Values(CollectorCase { "OnePairBothEnds", { ByOrder(0, 1, 1.0), ByOrder(1, 0, 1.0) } },
        // Named again from the other end with another order: the later wins
        // on the atom it names, the earlier record stays on the other.
        CollectorCase { "PairAgainFromTheOtherEnd",
            { ByOrder(0, 1, 2.0), ByOrder(1, 0, 2.0), ByOrder(1, 0, 1.5), ByOrder(0, 1, 1.5),
                ByOrder(1, 2, 3.0) } },
        // A retyped record keeps its order only while the order maps to the
        // new type: single, weak double (order 1.75) and double leave 1.75.
        CollectorCase { "RetypedThrough",
            { ByType(0, 1, CBond::Single), ByType(0, 1, CBond::WeakDouble), ByType(0, 1, CBond::Double) } },
        CollectorCase { "OrderThenType",
            { ByOrder(1, 2, 1.3), ByType(1, 2, CBond::Single), ByType(1, 2, CBond::Aromatic),
                ByType(1, 2, CBond::Any) } },
        CollectorCase { "ExistingBondRetyped", { ByType(2, 0, CBond::Triple), ByType(2, 1, CBond::Single) } },
        CollectorCase { "CellCodesAreOtherRecords",
            { ByType(0, 1, CBond::Single, 0), ByType(0, 1, CBond::Double, 5),
                ByType(0, 1, CBond::Triple, 0) } }),
    [](const testing::TestParamInfo<CollectorCase>& info) { return std::string(info.param.name); });

TEST(BondCollector, ReadsTheGatheredListBeforeStoring)
{
    CAtom a(6, 0, 0, 0);
    CAtom b(8, 1.2, 0, 0);
    CBondCollector collector;
    collector.AddBond(&a, &b, CBond::Double, 0);
    EXPECT_FALSE(a.HasBondList());
    ASSERT_NE(collector.BondsOf(&a).FindBond(&b, 0), nullptr);
    EXPECT_EQ(collector.BondsOf(&b).CountBonds(false), 0);
    collector.Store();
    ASSERT_EQ(a.GetBondList().CountBonds(false), 1);
    EXPECT_EQ(a.GetBondList().GetBond(0)->m_Type, CBond::Double);
}

} // namespace
