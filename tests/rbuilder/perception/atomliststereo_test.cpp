// Stereo descriptors of an atom list: tetrahedral centres and their mirror
// images, isotopes, ties decided by ring closures and by the branches'
// own descriptors, double bonds, aromatic bonds and allenes.

#include "../atomlistsupport.h"

#include "rbuilder/atoms/bond.h"

#include "../moleculebuilder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

int EZOnRecord(CAtomList& list, int tag, int partnerTag)
{
    const CBond* bond = list.AtomByTag(tag)->GetBondList().FindBond(list.AtomByTag(partnerTag), 0);
    return bond ? bond->m_EZDescriptor : -1;
}

// CHFClBr: Br, Cl and F at 90, -30 and 210 degrees about z above the
// centre, H below. Seen from +z, with H pointing away, Br -> Cl -> F turns
// clockwise: the (R) enantiomer. Mirroring x gives (S).
void BromochlorofluoromethaneR(CAtomList& list, bool mirror)
{
    const double m = mirror ? -1.0 : 1.0;
    Fill(list, { { 6, 0, 0, 0 },
                 { 35, 0, 1.8, 0.6 },
                 { 17, m * 1.5, -0.87, 0.55 },
                 { 9, m * -1.2, -0.7, 0.45 },
                 { 1, 0, 0, -1.09 } });
    for (int tag = 2; tag <= 5; ++tag)
        Bond(list, 1, tag);
}

TEST(AtomListStereo, EnantiomersOfBromochlorofluoromethane)
{
    CAtomList r;
    BromochlorofluoromethaneR(r, false);
    r.AssignStereochemistry();
    EXPECT_EQ(r.AtomByTag(1)->m_RSDescriptor, 'R');
    CAtomList s;
    BromochlorofluoromethaneR(s, true);
    s.AssignStereochemistry();
    EXPECT_EQ(s.AtomByTag(1)->m_RSDescriptor, 'S');
    // Outside a run no priority is set and no other atom has a descriptor.
    for (int tag = 1; tag <= 5; ++tag) {
        EXPECT_EQ(r.AtomByTag(tag)->m_CIPPriority, -1);
        EXPECT_TRUE(r.AtomByTag(tag)->m_CIPNeighbourPriorities.isEmpty());
        if (tag > 1) {
            EXPECT_EQ(r.AtomByTag(tag)->m_RSDescriptor, 0);
        }
    }
}

// Glyceraldehyde: the formyl carbon (O, O, H through its double bond)
// outranks the hydroxymethyl carbon (O, H, H) only through the duplicated
// oxygen. OH at 90, CHO at -30, CH2OH at 210 degrees about z, H below:
// OH -> CHO -> CH2OH turns clockwise with H away, the (R) form (D-
// glyceraldehyde); exchanging CHO and CH2OH gives (S).
TEST(AtomListStereo, GlyceraldehydeRanksTheFormylGroupByItsDoubleBond)
{
    for (const bool exchanged : { false, true }) {
        SCOPED_TRACE(exchanged);
        const double formyl[3] = { exchanged ? -1.3 : 1.3, -0.75, 0.5 };
        const double methylene[3] = { exchanged ? 1.3 : -1.3, -0.75, 0.5 };
        const double side = exchanged ? -1.0 : 1.0;
        CAtomList list;
        Fill(list, { { 6, 0, 0, 0 },                                        // 1 C2
                     { 8, 0, 1.35, 0.5 },                                   // 2 O2
                     { 6, formyl[0], formyl[1], formyl[2] },                // 3 C1 (CHO)
                     { 6, methylene[0], methylene[1], methylene[2] },       // 4 C3 (CH2OH)
                     { 1, 0, 0, -1.09 },                                    // 5 H2
                     { 1, 0.3, 2.1, 0.0 },                                  // 6 HO2
                     { 8, formyl[0] + side * 0.7, formyl[1] - 1.0, 0.5 },   // 7 O1
                     { 1, formyl[0] + side * 0.9, formyl[1] + 0.5, 1.0 },   // 8 H1
                     { 8, methylene[0] - side * 0.7, methylene[1] - 1.1, 0.6 }, // 9 O3
                     { 1, methylene[0] - side * 0.9, methylene[1] + 0.4, 1.2 }, // 10 H3
                     { 1, methylene[0] - side * 0.6, methylene[1], -0.5 },  // 11 H3'
                     { 1, methylene[0] - side * 0.2, methylene[1] - 1.8, 0.3 } }); // 12 HO3
        for (int tag = 2; tag <= 5; ++tag)
            Bond(list, 1, tag);
        Bond(list, 2, 6);
        Bond(list, 3, 7, CBond::Double);
        Bond(list, 3, 8);
        Bond(list, 4, 9);
        Bond(list, 4, 10);
        Bond(list, 4, 11);
        Bond(list, 9, 12);
        list.AssignStereochemistry();
        EXPECT_EQ(list.AtomByTag(1)->m_RSDescriptor, exchanged ? 'S' : 'R');
    }
}

TEST(AtomListStereo, ListWithoutBondsKeepsOldDescriptors)
{
    CAtomList list;
    BromochlorofluoromethaneR(list, false);
    for (int tag = 1; tag <= 5; ++tag)
        list.AtomByTag(tag)->DeleteBondList();
    list.AtomByTag(1)->m_RSDescriptor = 'S';
    list.AssignStereochemistry();
    EXPECT_EQ(list.AtomByTag(1)->m_RSDescriptor, 'S');
}

// Three equal branches: no descriptor (tert-butyl chloride).
TEST(AtomListStereo, ThreeTiedBranchesGiveNoDescriptor)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 17, 0, 0, 1.8 }, { 6, 1.45, 0, -0.5 }, { 6, -0.72, 1.25, -0.5 },
                 { 6, -0.72, -1.25, -0.5 } });
    for (int tag = 2; tag <= 5; ++tag)
        Bond(list, 1, tag);
    for (int carbon = 3; carbon <= 5; ++carbon) {
        const double* p = list.AtomByTag(carbon)->Position();
        for (int k = 0; k < 3; ++k) {
            const int count = list.Count();
            list.SetAtomCount(count + 1);
            list.AtomAt(count)->Set(1, p[0] * 1.4 + 0.3 * k, p[1] * 1.4 - 0.2 * k, p[2] - 0.6 + 0.5 * k);
            list.AtomAt(count)->SetTag(count + 1);
            Bond(list, carbon, count + 1);
        }
    }
    list.AssignStereochemistry();
    EXPECT_EQ(list.AtomByTag(1)->m_RSDescriptor, 0);
}

// Two equal terminal atoms are never told apart; isotopes are: the heavier
// one ranks higher, as a different element would.
TEST(AtomListStereo, TwoHydrogensTieAndIsotopesDoNot)
{
    CAtomList list;
    BromochlorofluoromethaneR(list, false);
    list.AtomByTag(2)->SetAtomicNumber(1); // Br -> H
    list.AssignStereochemistry();
    EXPECT_EQ(list.AtomByTag(1)->m_RSDescriptor, 0);

    // Deuterium in Br's place ranks above H and below F: Cl (-30 degrees)
    // -> F (210) -> D (90) turns clockwise with H away, (R).
    CMassData deuterium = list.AtomByTag(2)->massData;
    deuterium.SetMass(0, 2);
    list.AtomByTag(2)->SetMassData(deuterium);
    list.AssignStereochemistry();
    EXPECT_EQ(list.AtomByTag(1)->m_RSDescriptor, 'R');
}

// 1-chloro-4-methylcyclohexane drawn flat, Cl above C1: the two ring
// branches of C1 are tied until they meet at C4, whose methyl group above or
// below the ring decides; cis and trans get opposite letters.
int ChloromethylcyclohexaneCentre(bool cis)
{
    CAtomList list;
    std::vector<testatomlist::AtomRow> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({ 6, 1.5 * std::cos(i * M_PI / 3), 1.5 * std::sin(i * M_PI / 3), 0 });
    rows.push_back({ 17, 2.4, 0, 1.2 });               // 7 on C1, above
    rows.push_back({ 1, 1.9, 0, -0.9 });               // 8 on C1, below
    rows.push_back({ 6, -2.4, 0, cis ? 1.0 : -1.0 });  // 9 methyl on C4
    rows.push_back({ 1, -1.9, 0, cis ? -0.9 : 0.9 });  // 10 on C4
    list.Reset(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        list.AtomAt(int(i))->Set(rows[i].element, rows[i].x, rows[i].y, rows[i].z);
        list.AtomAt(int(i))->SetTag(int(i) + 1);
    }
    for (int i = 1; i <= 6; ++i)
        Bond(list, i, i % 6 + 1);
    Bond(list, 1, 7);
    Bond(list, 1, 8);
    Bond(list, 4, 9);
    Bond(list, 4, 10);
    // Hydrogens on the other ring carbons and the methyl group, out of the
    // ring plane on both sides.
    for (int carbon : { 2, 3, 5, 6, 9, 9, 9 }) {
        const double* p = list.AtomByTag(carbon)->Position();
        const int count = list.Count();
        list.SetAtomCount(count + 1);
        const double side = (count % 2) ? 0.9 : -0.9;
        list.AtomAt(count)->Set(1, p[0] * 1.3, p[1] * 1.3 + 0.1 * count, p[2] + side);
        list.AtomAt(count)->SetTag(count + 1);
        Bond(list, carbon, count + 1);
    }
    testmolecule::CapturedMessages messages;
    list.AssignStereochemistry();
    EXPECT_TRUE(messages.Messages().contains(QStringLiteral("TestPathChiral - Path has been resolved successfully")));
    return list.AtomByTag(1)->m_RSDescriptor;
}

TEST(AtomListStereo, RingBranchesMeetingAtASubstitutedAtomDecideTheTie)
{
    const int cis = ChloromethylcyclohexaneCentre(true);
    const int trans = ChloromethylcyclohexaneCentre(false);
    EXPECT_TRUE(cis == 'R' || cis == 'S') << cis;
    EXPECT_TRUE(trans == 'R' || trans == 'S') << trans;
    EXPECT_NE(cis, trans);
}

// A centre with Cl, H and two CHFBr branches of opposite handedness: only
// the third pass, where an R branch ranks above an S branch, decides, and
// the letter is stored in lower case.
TEST(AtomListStereo, BranchesOfOppositeHandednessDecideInTheThirdPass)
{
    for (const bool swapBranches : { false, true }) {
        SCOPED_TRACE(swapBranches);
        CAtomList list;
        // Centre as in BromochlorofluoromethaneR: Cl at 90, branch B1 at
        // -30, branch B2 at 210 degrees, H below.
        const double b1[3] = { 1.3, -0.75, 0.5 };
        const double b2[3] = { -1.3, -0.75, 0.5 };
        Fill(list, { { 6, 0, 0, 0 }, { 17, 0, 1.7, 0.6 }, { 6, b1[0], b1[1], b1[2] }, { 6, b2[0], b2[1], b2[2] },
                     { 1, 0, 0, -1.09 } });
        for (int tag = 2; tag <= 5; ++tag)
            Bond(list, 1, tag);
        // Br, F and H on each branch carbon; B2 has Br and F exchanged,
        // which makes it the mirror image of B1.
        auto addSubstituents = [&](int carbon, const double* p, bool exchanged) {
            const double u[3] = { p[0] / 1.5, p[1] / 1.5, 0 };
            const double w[3] = { -u[1], u[0], 0 };
            const double offsets[3][3] = { { 0.5 * u[0], 0.5 * u[1], 0.9 },
                                           { 0.5 * u[0] + 0.8 * w[0], 0.5 * u[1] + 0.8 * w[1], -0.45 },
                                           { 0.5 * u[0] - 0.8 * w[0], 0.5 * u[1] - 0.8 * w[1], -0.45 } };
            const int elements[3] = { exchanged ? 9 : 35, exchanged ? 35 : 9, 1 };
            for (int k = 0; k < 3; ++k) {
                const int count = list.Count();
                list.SetAtomCount(count + 1);
                list.AtomAt(count)->Set(elements[k], p[0] + offsets[k][0], p[1] + offsets[k][1], p[2] + offsets[k][2]);
                list.AtomAt(count)->SetTag(count + 1);
                Bond(list, carbon, count + 1);
            }
        };
        addSubstituents(3, b1, swapBranches);
        addSubstituents(4, b2, !swapBranches);
        testmolecule::CapturedMessages messages;
        list.AssignStereochemistry();

        const int branch1 = list.AtomByTag(3)->m_RSDescriptor;
        const int branch2 = list.AtomByTag(4)->m_RSDescriptor;
        ASSERT_TRUE((branch1 == 'R' && branch2 == 'S') || (branch1 == 'S' && branch2 == 'R'));
        // Cl -> B1 -> B2 turns clockwise with H away: r when B1 (R) ranks
        // above B2, s when B2 is the R branch.
        EXPECT_EQ(list.AtomByTag(1)->m_RSDescriptor, branch1 == 'R' ? 'r' : 's');
    }
}

// CH3-CH=CH-CH3 with the methyl groups on one side (Z) or opposite (E);
// the descriptor sits on the record of the lower-tagged atom.
TEST(AtomListStereo, ButeneIsomers)
{
    for (const bool cis : { true, false }) {
        CAtomList list;
        Fill(list, { { 6, -0.67, 0, 0 },
                     { 6, 0.67, 0, 0 },
                     { 6, -1.45, 1.25, 0 },
                     { 6, 1.45, cis ? 1.25 : -1.25, 0 },
                     { 1, -1.2, -0.95, 0 },
                     { 1, 1.2, cis ? -0.95 : 0.95, 0 } });
        Bond(list, 1, 2, CBond::Double);
        Bond(list, 1, 3);
        Bond(list, 2, 4);
        Bond(list, 1, 5);
        Bond(list, 2, 6);
        list.AssignStereochemistry();
        EXPECT_EQ(EZOnRecord(list, 1, 2), cis ? 'Z' : 'E');
        EXPECT_EQ(EZOnRecord(list, 2, 1), 0);

        // Two methyl groups on one end tie for good: no descriptor.
        list.AtomByTag(5)->SetAtomicNumber(6);
        for (int carbon : { 3, 5 }) {
            const double* p = list.AtomByTag(carbon)->Position();
            for (int k = 0; k < 3; ++k) {
                const int count = list.Count();
                list.SetAtomCount(count + 1);
                list.AtomAt(count)->Set(1, p[0] - 0.4 - 0.2 * k, p[1] * 1.4, 0.8 * (k - 1));
                list.AtomAt(count)->SetTag(count + 1);
                Bond(list, carbon, count + 1);
            }
        }
        list.AssignStereochemistry();
        EXPECT_EQ(EZOnRecord(list, 1, 2), 0);

        // The same bond drawn aromatic gets no descriptor either.
        Bond(list, 1, 2, CBond::Aromatic);
        list.AssignStereochemistry();
        EXPECT_EQ(EZOnRecord(list, 1, 2), 0);
    }
}

// H(Cl)C=C=C(Cl)H gets an axial descriptor on its central atom; with two
// hydrogens on each end there is none.
TEST(AtomListStereo, Allenes)
{
    for (const bool substituted : { true, false }) {
        SCOPED_TRACE(substituted);
        CAtomList list;
        Fill(list, { { 6, -1.3, 0, 0 },
                     { 6, 0, 0, 0 },
                     { 6, 1.3, 0, 0 },
                     { substituted ? 17 : 1, -2.0, 1.3, 0 },
                     { 1, -1.9, -0.9, 0 },
                     { substituted ? 17 : 1, 2.0, 0, 1.3 },
                     { 1, 1.9, 0, -0.9 } });
        Bond(list, 1, 2, CBond::Double);
        Bond(list, 2, 3, CBond::Double);
        Bond(list, 1, 4);
        Bond(list, 1, 5);
        Bond(list, 3, 6);
        Bond(list, 3, 7);
        list.AssignStereochemistry();
        const int descriptor = list.AtomByTag(2)->m_RSDescriptor;
        if (substituted) {
            // Cl-C1...C3-Cl turns +90 degrees along C1 -> C3: positive, S.
            EXPECT_EQ(descriptor, 'S');
        } else {
            EXPECT_EQ(descriptor, 0);
        }
    }
}

} // namespace
