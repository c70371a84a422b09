/*
 * Checks single bond records (CBond) and the lists of them that an atom holds (CBondList). The
 * first tests cover the static rules that turn types, orders, elements and distances into each
 * other. The list tests then follow records through adding, retyping, removing, sorting and
 * copying. A list tells its records apart by partner and cell code together, and the order stored
 * in a record can drift from its type until a copy brings them back in line. The later tests build
 * small molecules, in which a bond shows up in the lists of both its atoms.
 */
#include "rbuilder/atoms/bond.h"

#include "../moleculebuilder.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using testmolecule::CapturedMessages;
using testmolecule::Molecule;

TEST(BondType, OrdersNamesAndTheTypeOfAnOrder)
{
    // Expected number, standard order and name for the types 0 to 9.
    const struct
    {
        int type;
        double order;
        const char* name;
    } types[] = { { 0, 0.0, "None" },         { 1, 1.0, "Single" },      { 2, 2.0, "Double" },
                  { 3, 3.0, "Triple" },       { 4, 1.5, "Aromatic" },    { 5, 0.5, "Weak Single" },
                  { 6, 1.75, "Weak Double" }, { 7, 2.5, "Weak Triple" }, { 8, 1.25, "Weak Aromatic" },
                  { 9, 1.0, "Any" } };
    for (const auto& t : types) {
        EXPECT_EQ(CBond::BondOrderForType(t.type), t.order) << t.type;
        EXPECT_EQ(CBond::BondTypeName(t.type), QLatin1String(t.name));
    }
    // Numbers just past either end of the types read as no bond instead of indexing outside the
    // names.
    EXPECT_EQ(CBond::BondTypeName(10), QStringLiteral("None"));
    EXPECT_EQ(CBond::BondTypeName(-1), QStringLiteral("None"));

    // Values on either side of the limits between types: 0.49 is still no bond while 0.5 is weak
    // single, and 2.49 is double while 2.5 is triple. This is not the inverse of the table above:
    // 1.75 is the standard order of Weak Double but maps to Double, and 1.25 belongs to Weak
    // Aromatic but maps to Aromatic.
    const struct
    {
        double order;
        int type;
    } orders[] = { { -1.0, 0 }, { 0.49, 0 }, { 0.5, 5 },  { 0.74, 5 }, { 0.75, 1 }, { 1.0, 1 }, { 1.25, 4 },
                   { 1.5, 4 },  { 1.75, 2 }, { 2.49, 2 }, { 2.5, 3 },  { 4.0, 3 } };
    for (const auto& o : orders)
        EXPECT_EQ(CBond::TypeForOrder(o.order), o.type) << o.order;
}

TEST(Bond, ConstructionFromATypeOrAnOrder)
{
    CAtom a(6, 0, 0, 0), b(6, 1.5, 0, 0);
    // The kind of the third argument picks the constructor. A type constant brings that type's
    // standard order, here 1.5, while a floating-point order is stored as given and the type is
    // derived from it, so 1.3 stays 1.3 and becomes Aromatic.
    const CBond byType(&a, &b, CBond::Aromatic, 0);
    EXPECT_EQ(byType.m_Order, 1.5);
    const CBond byOrder(&a, &b, 1.3, 0x4);
    EXPECT_EQ(byOrder.m_Order, 1.3);
    EXPECT_EQ(byOrder.m_Type, CBond::Aromatic);
    EXPECT_EQ(byOrder.m_CellCode, 0x4);
    EXPECT_TRUE(byOrder.IsAromatic());
    EXPECT_TRUE(byOrder.IsMultiple());
    EXPECT_FALSE(CBond(&a, &b, CBond::WeakSingle, 0).IsMultiple());
    EXPECT_DOUBLE_EQ(byType.Length(), 1.5);
    // A default bond has been given no atoms, so its length has to come out as 0 without reading
    // any positions.
    EXPECT_EQ(CBond().Length(), 0.0);
    // Filled with 9 so that a call that writes nothing cannot pass by chance.
    double vector[3] = { 9, 9, 9 };
    // The atoms are swapped against the bonds above: going from b at 1.5 to a at 0 gives 0 - 1.5 =
    // -1.5.
    CBond(&b, &a, CBond::Single, 0).Vector(vector);
    EXPECT_EQ(vector[0], -1.5) << "from the first atom to the second";

    CBond copy(byOrder);
    // The descriptor is set on the source of the assignment, so the 0 found afterwards shows that
    // assignment drops it. The result still equals byOrder.
    copy.m_EZDescriptor = 'E';
    CBond assigned;
    assigned = copy;
    EXPECT_EQ(assigned.m_EZDescriptor, 0) << "descriptors are not copied";
    EXPECT_EQ(assigned, byOrder);
}

// The limit is the sum of the two radii times a factor times the scale. The cases come mostly in
// pairs just below and just above the limit, so a small change to a radius or factor flips at
// least one of them.
TEST(BondedByDistance, UsesTheSumOfBondingRadiiTimesTheCutOff)
{
    const struct
    {
        int z1, z2;
        double distance;
        // Replaces the factor 1.06 by 1.5 and is not applied on top of it: 0.6 x 1.06 x 1.5 would
        // be 0.954, and the case at 0.9001 would then count as bonded.
        bool loose;
        double scale;
        bool bonded;
    } cases[] = {
        // Hydrogen-hydrogen: (0.3 + 0.3) x 1.06 = 0.636.
        { 1, 1, 0.6359, false, 1.0, true },
        { 1, 1, 0.6361, false, 1.0, false },
        // x 1.2 = 0.7632.
        { 1, 1, 0.7631, false, 1.2, true },
        { 1, 1, 0.7633, false, 1.2, false },
        // The loose flag: 0.6 x 1.5 = 0.9.
        { 1, 1, 0.8999, true, 1.0, true },
        { 1, 1, 0.9001, true, 1.0, false },
        // Carbon-oxygen at scale 1.1: 1.43 x 1.06 x 1.1 = 1.66738.
        { 6, 8, 1.667, false, 1.1, true },
        { 6, 8, 1.668, false, 1.1, false },
        // Elements outside the table and translation vectors have radius 0:
        // 0.77 x 1.06 = 0.8162 with carbon.
        { 0, 6, 0.816, false, 1.0, true },
        { 0, 6, 0.817, false, 1.0, false },
        { 117, 117, 0.0, false, 1.0, true },
        { 116, 116, 0.01, true, 1.0, false },
    };
    // Two radii of 0 give a limit of 0, and the case 117-117 at distance 0 still counts as bonded,
    // so the comparison includes the limit itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z1 << "-" << c.z2 << " at " << c.distance);
        const CAtom a(c.z1, 0, 0, 0);
        const CAtom b(c.z2, 0, c.distance, 0);
        EXPECT_EQ(CBond::BondedByDistance(&a, &b, c.loose, c.scale, false), c.bonded);
    }
}

TEST(BondedByDistance, ReportsAFailedTestWhenAsked)
{
    // Nitrogen and carbon 3.0 apart, against a limit of (0.7 + 0.77) x 1.06 x 1.2 = 1.86984. The
    // distance and this limit are the last two numbers of the message.
    CAtom a(7, 0, 0, 0), b(6, 3.0, 0, 0);
    a.SetTag(4);
    b.SetTag(9);
    // Just the first atom gets residue data, which supplies the name, residue and number after the
    // two tags in the message.
    CPDBAtomData pdb;
    pdb.m_AtomName = QStringLiteral("N");
    pdb.m_ResidueName = QStringLiteral("GLY");
    pdb.m_ResidueNumber = 12;
    a.SetPDBData(pdb);
    CapturedMessages messages;
    EXPECT_FALSE(CBond::BondedByDistance(&a, &b, false, 1.2, false));
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_FALSE(CBond::BondedByDistance(&a, &b, false, 1.2, true));
    // Must stop the test on a wrong count, because the next check reads the first message.
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0],
              QStringLiteral("CBond::BondedByDistance() == false:  4 9 N  GLY  12 0 3.000000 1.869840"));
}

TEST(IdealLength, ScalesTheRadiusSumByTheTypesFactor)
{
    EXPECT_DOUBLE_EQ(CBond::IdealLength(6, 6, CBond::Double), (0.77 + 0.77) * 0.88);
    // A weak type shares the factor of its strong counterpart, 0.88 for both double types.
    EXPECT_DOUBLE_EQ(CBond::IdealLength(6, 6, CBond::WeakDouble), (0.77 + 0.77) * 0.88);
    EXPECT_DOUBLE_EQ(CBond::IdealLength(6, 8, CBond::Single), 0.77 + 0.66);
    EXPECT_DOUBLE_EQ(CBond::IdealLength(6, 7, CBond::Triple), (0.77 + 0.7) * 0.78);
    EXPECT_DOUBLE_EQ(CBond::IdealLength(6, 6, CBond::WeakAromatic), (0.77 + 0.77) * 0.91);
    // The weak single factor is the same 1.5 as the loose distance test uses, so two hydrogens get
    // 0.9.
    EXPECT_DOUBLE_EQ(CBond::IdealLength(1, 1, CBond::WeakSingle), 0.6 * 1.5);
    EXPECT_EQ(CBond::IdealLength(1, 112, CBond::Double), 1.0);
    // With an element of bond radius 0 on either side the result is a fixed 2.0, not a scaled sum.
    EXPECT_EQ(CBond::IdealLength(116, 6, CBond::Single), 2.0);
    EXPECT_EQ(CBond::IdealLength(0, 6, CBond::Single), 2.0);
    // Any, no bond and a number outside the types have no factor, so the result is a plain 1.0 and
    // not the radius sum of 1.54.
    EXPECT_EQ(CBond::IdealLength(6, 6, CBond::Any), 1.0);
    EXPECT_EQ(CBond::IdealLength(6, 6, CBond::NoBond), 1.0);
    EXPECT_EQ(CBond::IdealLength(6, 6, 12), 1.0);
}

TEST(BondList, AddingTheSamePartnerChangesTheRecordUnlessTheCellDiffers)
{
    CAtom owner(6, 0, 0, 0), partner(8, 1.2, 0, 0);
    CBondList bonds;
    bonds.AddBond(&owner, &partner, CBond::Single, 0);
    // Same partner and same cell code, so the existing record changes its type in place and no
    // second record appears.
    bonds.AddBond(&owner, &partner, CBond::Double, 0);
    ASSERT_EQ(bonds.CountBonds(), 1);
    EXPECT_EQ(bonds.GetBond(0)->m_Type, CBond::Double);
    EXPECT_EQ(bonds.GetBond(0)->m_Order, 1.0) << "AddBond leaves the order";

    // The stored order 1.0 maps to Single and no longer fits the type Double, so the copy takes
    // the standard order 2.0. An order that fits its type is kept, as
    // CopiesKeepOrdersThatFitTheirType shows.
    const CBondList copied(bonds);
    EXPECT_EQ(copied.GetBond(0)->m_Order, 2.0) << "a copy rebuilds records from their types";

    // Unlike AddBond, adding by order sets both the order and the type of the existing record.
    bonds.AddBondByOrder(&owner, &partner, 2.0, 0);
    EXPECT_EQ(bonds.GetBond(0)->m_Type, CBond::Double);
    EXPECT_EQ(bonds.GetBond(0)->m_Order, 2.0);
    bonds.AddBondByOrder(&owner, &partner, 1.3, 0);
    EXPECT_EQ(bonds.GetBond(0)->m_Type, CBond::Aromatic);
    EXPECT_EQ(bonds.GetBond(0)->m_Order, 1.3);

    // Another cell code makes this a separate record, appended at index 1. FindBond needs the
    // exact code, HasPartner ignores it, and the in-cell count leaves this record out.
    bonds.AddBond(&owner, &partner, CBond::Single, 0x10);
    ASSERT_EQ(bonds.CountBonds(), 2);
    EXPECT_EQ(bonds.IndexOfBond(&partner, 0x10), 1);
    EXPECT_EQ(bonds.FindBond(&partner, 0x8), nullptr);
    EXPECT_TRUE(bonds.HasPartner(&partner));
    EXPECT_EQ(bonds.CountInCellBonds(), 1);

    bonds.AddBond(&owner, nullptr, CBond::Single, 0);
    bonds.AddBond(nullptr, &owner, CBond::Single, 0);
    EXPECT_EQ(bonds.CountBonds(), 2) << "null atoms add nothing";
}

TEST(BondList, EmptinessOwnerAndBondingState)
{
    CAtom a(6, 0, 0, 0), b(6, 0, 0, 0);
    CBondList bonds;
    EXPECT_TRUE(bonds.IsEmpty());
    EXPECT_EQ(bonds.GetBond(0), nullptr);
    // The setter returns the state it replaces, so a new list reports Unbonded here. IsEmpty looks
    // at the state as well as the records: without a single record, state 0 makes it false and
    // Bonded makes it true again.
    EXPECT_EQ(bonds.SetBondingState(0), CBondList::Unbonded);
    EXPECT_FALSE(bonds.IsEmpty());
    bonds.SetBondingState(CBondList::Bonded);
    EXPECT_TRUE(bonds.IsEmpty());

    bonds.AddBond(&a, &b, CBond::Single, 0);
    // The list was built without an owner and takes it from the first atom of the added bond.
    EXPECT_EQ(bonds.Owner(), &a);
    EXPECT_EQ(bonds.SetBondingState(0), CBondList::Bonded);
    // A new owner is also written into the records already held, so their first atom stays equal
    // to the owner.
    bonds.SetOwner(&b);
    EXPECT_EQ(bonds.GetBond(0)->m_FirstAtom, &b);
    // A null owner is ignored and the previous one stays.
    bonds.SetOwner(nullptr);
    EXPECT_EQ(bonds.Owner(), &b);
    EXPECT_EQ(bonds.GetBond(5), nullptr);
}

TEST(BondList, RemovalClosesGapsInOrder)
{
    CAtom owner(6, 0, 0, 0), p1(1, 0, 0, 0), p2(1, 0, 0, 0), p3(1, 0, 0, 0);
    CBondList bonds;
    for (CAtom* partner : { &p1, &p2, &p3 })
        bonds.AddBond(&owner, partner, CBond::Single, 0);
    bonds.RemoveBondAt(1);
    ASSERT_EQ(bonds.CountBonds(), 2);
    EXPECT_EQ(bonds.GetBond(0)->m_SecondAtom, &p1);
    EXPECT_EQ(bonds.GetBond(1)->m_SecondAtom, &p3);
    // Two records are left, so 2 is one past the end. It and -1 must both be ignored.
    bonds.RemoveBondAt(2);
    bonds.RemoveBondAt(-1);
    EXPECT_EQ(bonds.CountBonds(), 2);

    // The atom p1 is now held twice, under the codes 0 and 0x1. RemoveBond takes out the one
    // matching record, while RemovePartner further down removes both at once, from three records
    // to one.
    bonds.AddBond(&owner, &p1, CBond::Single, 0x1);
    bonds.RemoveBond(&p1, 0x1);
    EXPECT_EQ(bonds.CountBonds(), 2);
    EXPECT_TRUE(bonds.HasPartner(&p1));
    bonds.AddBond(&owner, &p1, CBond::Single, 0x1);
    bonds.RemovePartner(&p1);
    ASSERT_EQ(bonds.CountBonds(), 1);
    EXPECT_EQ(bonds.GetBond(0)->m_SecondAtom, &p3);
}

TEST(BondList, AssignmentToItselfAndEquality)
{
    CAtom owner(6, 0, 0, 0), partner(8, 0, 0, 0);
    CBondList bonds(&owner);
    bonds.AddBondByOrder(&owner, &partner, 1.3, 0);
    // A second name for the same list makes it both source and target. An assignment that cleared
    // the target first would lose the record.
    const CBondList& same = bonds;
    bonds = same;
    ASSERT_EQ(bonds.CountBonds(), 1);
    EXPECT_EQ(bonds.GetBond(0)->m_Order, 1.3) << "self-assignment changes nothing";

    CBondList other;
    other = bonds;
    EXPECT_EQ(other, bonds) << "the copy keeps the order set by order";
    // 1.4 is still Aromatic like 1.3, so the lists now differ in the order alone, which shows that
    // equality compares orders and not just types.
    other.AddBondByOrder(&owner, &partner, 1.4, 0);
    EXPECT_NE(other, bonds);
    other.AddBondByOrder(&owner, &partner, 1.3, 0);
    EXPECT_EQ(other, bonds);
    // The bonding state takes part in equality too, even with the same records.
    other.SetBondingState(CBondList::Unbonded);
    EXPECT_NE(other, bonds);

    CBondList kept(&partner);
    // The second argument keeps the target's own owner, and the copied records are rewritten to
    // start at it. With an empty source the records go but the owner stays.
    kept.Assign(bonds, true);
    EXPECT_EQ(kept.Owner(), &partner);
    EXPECT_EQ(kept.GetBond(0)->m_FirstAtom, &partner);
    kept.Assign(CBondList(), true);
    EXPECT_EQ(kept.CountBonds(), 0);
    EXPECT_EQ(kept.Owner(), &partner);
}

// Orders read from a file go through a copy of the atom's list and back
// (GetBondList, AddBondByOrder, SetBondList), and every atom copy copies its
// list: an order that maps to its type survives both; one left behind by a
// change of type becomes the new type's standard order.
TEST(BondList, CopiesKeepOrdersThatFitTheirType)
{
    struct Case
    {
        double order;  // set by AddBondByOrder
        int newType;   // then set by AddBond, or -1
        double copied; // the order after the copies
    };
    // Without a new type the order fits by construction and survives. With one, it must map to
    // that type: 1.1 maps to Single, so Double replaces it by 2.0, while 1.4 maps to Aromatic and
    // stays under that type. No order maps to Weak Aromatic, so 1.6 becomes 1.25.
    const Case cases[] = {
        { 1.4, -1, 1.4 },   { 1.1, -1, 1.1 },  { 0.6, -1, 0.6 },           { 2.2, -1, 2.2 },
        { 4.0, -1, 4.0 },   { 0.3, -1, 0.3 },  { 1.4, CBond::Single, 1.0 }, { 1.1, CBond::Double, 2.0 },
        { 1.4, CBond::Aromatic, 1.4 },         { 1.6, CBond::WeakAromatic, 1.25 },
        { 1.0, CBond::Any, 1.0 },
    };
    for (const Case& c : cases) {
        CAtom owner(6, 0, 0, 0), partner(7, 1.3, 0, 0);
        CBondList bonds = owner.GetBondList();
        bonds.AddBondByOrder(&owner, &partner, c.order, 0);
        if (c.newType >= 0)
            bonds.AddBond(&owner, &partner, c.newType, 0);
        // The first copy is made here and the second by copying the atom below, so an order must
        // survive both.
        owner.SetBondList(bonds);
        const CAtom copy(owner);
        const CBond* bond = copy.GetBondList().FindBond(&partner, 0);
        ASSERT_NE(bond, nullptr) << c.order;
        EXPECT_EQ(bond->m_Order, c.copied) << c.order << " " << c.newType;
        EXPECT_EQ(bond->m_Type, c.newType >= 0 ? c.newType : CBond::TypeForOrder(c.order)) << c.order;
        // The copied atom's records start at the copy, not at the atom it was made from, while the
        // partner is still the original one.
        EXPECT_EQ(bond->m_FirstAtom, &copy);
    }
}

// Copying merges a repeated partner and cell code into the first record, as
// adding would, both for short lists and for long ones.
TEST(BondList, CopyMergesRepeatedPartnersInShortAndLongLists)
{
    for (const int count : { 4, 40 }) {
        CAtom owner(6, 0, 0, 0);
        // Records hold plain pointers to their partners, so the atoms are allocated one by one and
        // keep their addresses when the vector grows.
        std::vector<std::unique_ptr<CAtom>> partners;
        CBondList bonds;
        for (int i = 0; i < count; ++i) {
            partners.push_back(std::make_unique<CAtom>(1, double(i), 1, 0));
            bonds.AddBondByOrder(&owner, partners.back().get(), 1.1, i % 2 ? 0x1 : 0);
        }
        // Rewriting a record in place can repeat a pair; the copy merges it.
        CBond* last = bonds.GetBond(count - 1);
        // Together with the cell code this repeats the pair of record 1, which has the odd index
        // and so the code 0x1. The order stays at 1.1.
        last->m_SecondAtom = partners[1].get();
        last->m_CellCode = 0x1;
        last->m_Type = CBond::Triple;
        const CBondList copy(bonds);
        ASSERT_EQ(copy.CountBonds(), count - 1) << count;
        const CBond* merged = copy.GetBond(1);
        EXPECT_EQ(merged->m_SecondAtom, partners[1].get());
        EXPECT_EQ(merged->m_Type, CBond::Triple) << "the later record's type, as adding would";
        // The merge acts like AddBond on an existing record and leaves the order alone, so 1.1
        // stays under Triple although it maps to Single.
        EXPECT_EQ(merged->m_Order, 1.1) << "the first record's order";
        for (int i = 0; i < count - 1; ++i) {
            EXPECT_EQ(copy.GetBond(i)->m_SecondAtom, partners[size_t(i)].get()) << i;
            EXPECT_EQ(copy.GetBond(i)->m_CellCode, i % 2 ? 0x1 : 0) << i;
        }
    }
}

// Formaldehyde with a dummy atom on the carbon: C(=O)(H)(H)X.
class Formaldehyde : public ::testing::Test
{
protected:
    // Tags count from 1 in the order of adding: carbon 1, oxygen 2, hydrogens 3 and 4, dummy 5.
    // The tests refer to atoms by these tags.
    void SetUp() override
    {
        m.Add(6);
        m.Add(8);
        m.Add(1);
        m.Add(1);
        m.Add(110);
        m.Bond(1, 2, CBond::Double);
        m.Bond(1, 3);
        m.Bond(1, 4);
        m.Bond(1, 5);
    }
    Molecule m;
};

TEST_F(Formaldehyde, CountsPartnersAndBonds)
{
    const CBondList& carbon = m[1].GetBondList();
    EXPECT_EQ(carbon.CountBonds(false), 4);
    // Passing true leaves out the bond to the dummy atom.
    EXPECT_EQ(carbon.CountBonds(true), 3);
    EXPECT_EQ(carbon.CountHydrogens(), 2);
    EXPECT_EQ(carbon.CountOxygens(), 1);
    EXPECT_EQ(carbon.CountCarbons(), 0);
    EXPECT_EQ(carbon.CountNitrogens(), 0);
    EXPECT_EQ(carbon.CountMultipleBonds(), 1);
    EXPECT_EQ(carbon.CountAromaticBonds(), 0);
    EXPECT_EQ(carbon.CountTripleBonds(false), 0);
    // The dummy's bond is included here: 2 + 1 + 1 + 1 = 5.
    EXPECT_DOUBLE_EQ(carbon.TotalBondOrder(), 5.0);
    EXPECT_EQ(carbon.FirstOxygenBond()->m_SecondAtom, &m[2]);
    EXPECT_EQ(carbon.FirstHydrogenBond()->m_SecondAtom, &m[3]);
    EXPECT_EQ(carbon.FirstCarbonBond(), nullptr);
    EXPECT_EQ(m[2].GetBondList().FirstCarbonBond()->m_SecondAtom, &m[1]);
    EXPECT_EQ(m[2].GetBondList().SecondCarbonBond(), nullptr);
    EXPECT_EQ(carbon.CountNonTerminalPartners(false), 0);
    m[2].SetFlag(CAtom::ResonantFlag, true);
    EXPECT_EQ(carbon.CountResonantPartners(), 1);
}

TEST_F(Formaldehyde, PartnersOfADummyCountAsNonTerminalWithOneFurtherBond)
{
    m.Add(6);
    m.Bond(5, 6);
    const CBondList& dummy = m[5].GetBondList();
    EXPECT_EQ(dummy.CountNonTerminalPartners(false), 1) << "only the first carbon has more than one bond";
    EXPECT_EQ(dummy.CountNonTerminalPartners(true), 1) << "a carbon bonded only to the dummy is terminal";
    // Atom 6 now has the oxygen as well as the dummy, so it counts as non-terminal under both
    // settings.
    m.Bond(6, 2);
    EXPECT_EQ(dummy.CountNonTerminalPartners(false), 2);
    EXPECT_EQ(dummy.CountNonTerminalPartners(true), 2) << "one bond besides the dummy makes it non-terminal";
    // The oxygen is the one counted, with bonds to atoms 1 and 6. The dummy has two bonds as well
    // but is left out.
    EXPECT_EQ(m[1].GetBondList().CountNonTerminalPartners(true), 1) << "the dummy partner is skipped";
}

TEST_F(Formaldehyde, SortsByPartnerTagBondCountAndTerminalHydrogens)
{
    // Sorting works on a copy, so the molecule's own list keeps its order and the copy has to be
    // fetched again after a bond is added below.
    CBondList bonds = m[1].GetBondList();
    auto partnerTags = [&bonds]() {
        QList<int> tags;
        for (int i = 0; i < bonds.CountBonds(); ++i)
            tags.append(bonds.GetBond(i)->m_SecondAtom->Tag());
        return tags;
    };
    bonds.SortByPartnerTag(false);
    EXPECT_EQ(partnerTags(), QList<int>({ 5, 4, 3, 2 }));
    bonds.SortByPartnerTag(true);
    EXPECT_EQ(partnerTags(), QList<int>({ 2, 3, 4, 5 }));
    // False puts the terminal hydrogens in front and true puts them at the back.
    bonds.SortTerminalHydrogens(false);
    EXPECT_EQ(partnerTags().mid(0, 2), QList<int>({ 3, 4 }));
    bonds.SortTerminalHydrogens(true);
    QList<int> back = partnerTags().mid(2, 2);
    // Sorted before comparing, so the test does not fix the order of the two hydrogens between
    // themselves.
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, QList<int>({ 3, 4 }));

    m.Add(6);
    m.Bond(2, 6);
    bonds = m[1].GetBondList();
    bonds.SortByPartnerBondCount(false);
    EXPECT_EQ(bonds.GetBond(0)->m_SecondAtom->Tag(), 2) << "the oxygen with two bonds first";
    bonds.SortByPartnerBondCount(true);
    EXPECT_EQ(bonds.GetBond(3)->m_SecondAtom->Tag(), 2);
}

TEST(BondList, SortsByLength)
{
    Molecule m;
    m.Add(6);
    // The partners are added with lengths 1.1, 1.4 and 1.2, so the order of adding is wrong for
    // both directions and a sort that does nothing fails.
    m.Add(1, 1.1, 0, 0);
    m.Add(8, 0, 1.4, 0);
    m.Add(7, 0, 0, 1.2);
    for (int tag = 2; tag <= 4; ++tag)
        m.Bond(1, tag);
    CBondList bonds = m[1].GetBondList();
    bonds.SortByLength(true);
    EXPECT_EQ(bonds.GetBond(0)->m_SecondAtom->Tag(), 2);
    EXPECT_EQ(bonds.GetBond(1)->m_SecondAtom->Tag(), 4);
    EXPECT_EQ(bonds.GetBond(2)->m_SecondAtom->Tag(), 3);
    bonds.SortByLength(false);
    EXPECT_EQ(bonds.GetBond(0)->m_SecondAtom->Tag(), 3);
    EXPECT_EQ(bonds.GetBond(2)->m_SecondAtom->Tag(), 2);
}

} // namespace
