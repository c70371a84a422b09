// Bond types of one amino-acid residue or nucleotide set from its role
// atoms: changed types are reported once per direction, missing atoms stop
// the whole residue, missing bonds are skipped.

#include "../moleculebuilder.h"
#include "testsupport.h"

#include "rbuilder/pdb/residuebondtypes.h"

#include <gtest/gtest.h>

namespace {

using testmolecule::Molecule;
using testsupport::ScopedMessageCapture;

int ResidueTypeBetween(CAtom& a, CAtom& b)
{
    const CBond* bond = a.GetBondList().FindBond(&b, 0);
    const CBond* back = b.GetBondList().FindBond(&a, 0);
    if (!bond || !back)
        return -1;
    EXPECT_EQ(bond->m_Type, back->m_Type);
    return bond->m_Type;
}

// Asn: N 1, CA 2, C 3, O 4, CB 5, CG 6, ND2 7, OD1 8; every bond single.
Molecule Asparagine()
{
    Molecule m;
    for (int element : {7, 6, 6, 8, 6, 6, 7, 8})
        m.Add(element);
    for (auto pair : {std::make_pair(1, 2), {2, 3}, {3, 4}, {2, 5}, {5, 6}, {6, 7}, {6, 8}})
        m.Bond(pair.first, pair.second, CBond::Single);
    return m;
}

TEST(ResidueBondTypes, AsparagineGetsItsAmideTypesWithOneLinePerChangedDirection)
{
    Molecule m = Asparagine();
    CAtom* side[10] = {&m[5], &m[6], &m[7], &m[8]};
    ScopedMessageCapture capture;
    FixResidueBonds_AA(7, nullptr, &m[1], &m[2], &m[3], side);
    EXPECT_EQ(ResidueTypeBetween(m[6], m[8]), CBond::Double);
    EXPECT_EQ(ResidueTypeBetween(m[6], m[7]), CBond::Aromatic);
    EXPECT_EQ(ResidueTypeBetween(m[3], m[4]), CBond::Single);   // the carbonyl is not the residue's
    // Two bonds change, each reported from both of its atoms; single bonds that
    // were right already give no line.
    EXPECT_EQ(capture.Messages().count("Changing a bond type in FixResidueBonds_AA()"), 4);
    EXPECT_EQ(capture.Messages().size(), 4);
}

TEST(ResidueBondTypes, GlycineTouchesOnlyTheBackbone)
{
    Molecule m = Asparagine();
    m.Bond(1, 2, CBond::Double);
    m.Bond(2, 3, CBond::Double);
    m.Bond(6, 8, CBond::Triple);
    FixResidueBonds_AA(0, nullptr, &m[1], &m[2], &m[3], nullptr);
    EXPECT_EQ(ResidueTypeBetween(m[1], m[2]), CBond::Single);
    EXPECT_EQ(ResidueTypeBetween(m[2], m[3]), CBond::Single);
    EXPECT_EQ(ResidueTypeBetween(m[6], m[8]), CBond::Triple);
}

TEST(ResidueBondTypes, MissingAtomsChangeNothingAndMissingBondsAreSkipped)
{
    Molecule m = Asparagine();
    m.Bond(1, 2, CBond::Double);
    CAtom* incomplete[10] = {&m[5], &m[6], nullptr, &m[8]};
    {
        ScopedMessageCapture capture;
        FixResidueBonds_AA(7, nullptr, &m[1], &m[2], &m[3], incomplete);
        FixResidueBonds_AA(7, nullptr, nullptr, &m[2], &m[3], incomplete);
        FixResidueBonds_AA(34, nullptr, &m[1], &m[2], &m[3], incomplete);
        EXPECT_EQ(capture.Messages(), QStringList({"A sidechain atom pointer is NULL in FixResidueBonds_AA()",
                                                   "A backbone atom pointer is NULL in FixResidueBonds_AA()"}));
        EXPECT_EQ(ResidueTypeBetween(m[1], m[2]), CBond::Double);
    }

    // CG-OD1 lacks its bond: reported once per direction, the rest is set.
    Molecule open;
    for (int element : {7, 6, 6, 6, 6, 7, 8})
        open.Add(element);
    for (auto pair : {std::make_pair(1, 2), {2, 3}, {2, 4}, {4, 5}, {5, 6}})
        open.Bond(pair.first, pair.second, CBond::Double);
    CAtom* side[10] = {&open[4], &open[5], &open[6], &open[7]};
    ScopedMessageCapture capture;
    FixResidueBonds_AA(7, nullptr, &open[1], &open[2], &open[3], side);
    EXPECT_EQ(capture.Messages().count("A pBond is NULL in FixResidueBonds_AA()"), 2);
    EXPECT_EQ(ResidueTypeBetween(open[5], open[6]), CBond::Aromatic);
    EXPECT_EQ(ResidueTypeBetween(open[1], open[2]), CBond::Single);
}

// A uracil nucleotide: C1' 1, C2' 2, O2' 3, C3' 4, O3' 5, C4' 6, C5' 7,
// O4' 8, O5' 9, P 10, OP1 11, OP2 12, base N1 C2 C6 N3 O2 C5 C4 O4 13-20;
// every bond double, so that each one the residue sets shows.
struct Nucleotide
{
    Molecule m;
    CAtom* base[11] = {};

    Nucleotide()
    {
        for (int element : {6, 6, 8, 6, 8, 6, 6, 8, 8, 15, 8, 8, 7, 6, 6, 7, 8, 6, 6, 8})
            m.Add(element);
        const std::pair<int, int> bonds[] = {{1, 8},   {1, 2},   {2, 3},   {2, 4},   {4, 5},   {4, 6},
                                             {6, 8},   {6, 7},   {7, 9},   {9, 10},  {10, 11}, {10, 12},
                                             {1, 13},  {13, 14}, {13, 15}, {14, 16}, {14, 17}, {15, 18},
                                             {16, 19}, {18, 19}, {19, 20}};
        for (const auto& bond : bonds)
            m.Bond(bond.first, bond.second, CBond::Double);
        for (int slot = 0; slot < 8; ++slot)
            base[slot] = &m[13 + slot];
    }
};

TEST(ResidueBondTypes, RnaNucleotideWithPhosphateGetsSugarPhosphateAndBaseTypes)
{
    Nucleotide n;
    Molecule& m = n.m;
    FixResidueBonds_NS(4, nullptr, &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], &m[10], &m[11],
                       &m[12], n.base);
    EXPECT_EQ(ResidueTypeBetween(m[2], m[3]), CBond::Single);    // C2'-O2'
    EXPECT_EQ(ResidueTypeBetween(m[7], m[9]), CBond::Single);    // C5'-O5'
    // O5' is an ester oxygen between C5' and P: its bond to P is single.
    EXPECT_EQ(ResidueTypeBetween(m[9], m[10]), CBond::Single);
    EXPECT_EQ(ResidueTypeBetween(m[10], m[11]), CBond::Double);
    EXPECT_EQ(ResidueTypeBetween(m[10], m[12]), CBond::Double);
    EXPECT_EQ(ResidueTypeBetween(m[1], m[13]), CBond::Single);   // C1'-N1
    EXPECT_EQ(ResidueTypeBetween(m[13], m[14]), CBond::Aromatic); // N1-C2
    EXPECT_EQ(ResidueTypeBetween(m[14], m[17]), CBond::Double);  // C2-O2
    EXPECT_EQ(ResidueTypeBetween(m[15], m[18]), CBond::Double);  // C6-C5
    EXPECT_EQ(ResidueTypeBetween(m[19], m[20]), CBond::Double);  // C4-O4
}

TEST(ResidueBondTypes, DnaSkipsTheTwoPrimeOxygenAndAFivePrimeEndThePhosphate)
{
    Nucleotide n;
    Molecule& m = n.m;
    ScopedMessageCapture capture;
    FixResidueBonds_NS(4, nullptr, &m[1], &m[2], nullptr, &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], nullptr, nullptr,
                       nullptr, n.base);
    EXPECT_EQ(capture.Messages().count("A pBond is NULL in FixResidueBonds_NS()"), 0);
    EXPECT_EQ(ResidueTypeBetween(m[2], m[3]), CBond::Double);
    EXPECT_EQ(ResidueTypeBetween(m[9], m[10]), CBond::Double);
    EXPECT_EQ(ResidueTypeBetween(m[10], m[11]), CBond::Double);
    EXPECT_EQ(ResidueTypeBetween(m[7], m[9]), CBond::Single);
    EXPECT_EQ(ResidueTypeBetween(m[13], m[14]), CBond::Aromatic);
}

TEST(ResidueBondTypes, NucleotideWithAMissingAtomChangesNothing)
{
    Nucleotide n;
    Molecule& m = n.m;
    ScopedMessageCapture capture;
    // P without its second phosphoryl oxygen, then a base short of a slot.
    FixResidueBonds_NS(4, nullptr, &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], &m[10], &m[11],
                       nullptr, n.base);
    n.base[7] = nullptr;
    FixResidueBonds_NS(4, nullptr, &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], nullptr, nullptr,
                       nullptr, n.base);
    ASSERT_EQ(capture.Messages().size(), 2);
    EXPECT_EQ(capture.Messages()[1], "A base atom pointer is NULL in FixResidueBonds_NS()");
    EXPECT_EQ(ResidueTypeBetween(m[1], m[2]), CBond::Double);
}

} // namespace
