// Residue bond repair of a molecule read with standard bonding: recognised
// amino acids and nucleotides get their bond types, consecutive residues
// their peptide, disulfide and phosphodiester links.

#include "../atomlistsupport.h"

#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/residuehydrogens.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

using testatomlist::Bond;

// Appends an atom with its PDB residue; returns its tag.
int AddResidueAtom(CAtomList& list, int element, double x, double y, double z, const char* residue, char chain, int number)
{
    auto atom = new CAtom(element, x, y, z);
    CPDBAtomData pdb;
    pdb.m_ResidueName = residue;
    pdb.m_ChainID = chain;
    pdb.m_ResidueNumber = number;
    atom->SetPDBData(pdb);
    list.AddAtom(atom, false, false);
    return list.Count();
}

int TypeBetween(const CAtomList& list, int tag1, int tag2)
{
    const CBond* bond = list.AtomByTag(tag1)->GetBondList().FindBond(list.AtomByTag(tag2), 0);
    const CBond* back = list.AtomByTag(tag2)->GetBondList().FindBond(list.AtomByTag(tag1), 0);
    if (!bond || !back)
        return -1;
    EXPECT_EQ(bond->m_Type, back->m_Type);
    return bond->m_Type;
}

// Gly (chain A, residue 1): N 1, CA 2, C 3, O 4; Ala (residue 2): N 5, CA 6,
// C 7, O 8, O 9, CB 10. The Gly C and the Ala N lie 1.30 Angstrom apart.
void GlycylAlanine(CAtomList& list, bool peptideBonded, char alanineChain)
{
    AddResidueAtom(list, 7, 0, 0, 0, "GLY", 'A', 1);
    AddResidueAtom(list, 6, 1.45, 0, 0, "GLY", 'A', 1);
    AddResidueAtom(list, 6, 2.0, 1.4, 0, "GLY", 'A', 1);
    AddResidueAtom(list, 8, 1.3, 2.4, 0, "GLY", 'A', 1);
    AddResidueAtom(list, 7, 3.3, 1.5, 0, "ALA", alanineChain, 2);
    AddResidueAtom(list, 6, 4.0, 2.8, 0, "ALA", alanineChain, 2);
    AddResidueAtom(list, 6, 5.5, 2.7, 0, "ALA", alanineChain, 2);
    AddResidueAtom(list, 8, 6.1, 1.6, 0, "ALA", alanineChain, 2);
    AddResidueAtom(list, 8, 6.2, 3.8, 0, "ALA", alanineChain, 2);
    AddResidueAtom(list, 6, 3.6, 3.6, 1.2, "ALA", alanineChain, 2);
    Bond(list, 1, 2, CBond::Double);
    Bond(list, 2, 3);
    Bond(list, 3, 4, CBond::Double);
    Bond(list, 5, 6);
    Bond(list, 6, 7);
    Bond(list, 7, 8, CBond::Aromatic);
    Bond(list, 7, 9, CBond::Aromatic);
    Bond(list, 6, 10, CBond::Double);
    if (peptideBonded)
        Bond(list, 3, 5, CBond::Aromatic);
}

TEST(ResidueBondRepair, GlycylAlanineGetsItsTypesAndOnePeptideBond)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    GlycylAlanine(list, true, 'A');

    // The recognition the repair goes by: Gly N-terminal, Ala C-terminal.
    CAminoAcidHydrogenSite site;
    ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(list.AtomByTag(2), site));
    EXPECT_EQ(site.templateIndex, 0);
    EXPECT_EQ(site.variant, 1);
    ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(list.AtomByTag(6), site));
    EXPECT_EQ(site.templateIndex, 2);
    EXPECT_EQ(site.variant, 2);

    molecule.FixAminoAcidBonds();
    EXPECT_EQ(TypeBetween(list, 1, 2), CBond::Single);
    EXPECT_EQ(TypeBetween(list, 6, 10), CBond::Single);
    EXPECT_EQ(TypeBetween(list, 3, 5), CBond::Single);
    EXPECT_EQ(TypeBetween(list, 3, 4), CBond::Double);   // carbonyls are left alone
    EXPECT_EQ(list.AtomByTag(5)->GetBondList().CountBonds(), 2);
    EXPECT_EQ(list.AtomByTag(3)->GetBondList().CountBonds(), 3);
    EXPECT_EQ(list.AtomByTag(1)->GetBondList().CountBonds(), 1);
}

// Without the bond from distance bonding the residues still link by distance,
// within one chain only.
class PeptideLink : public ::testing::TestWithParam<std::tuple<char, bool>>
{
};

TEST_P(PeptideLink, JoinsCarbonylAndNitrogenOfOneChain)
{
    const char chain = std::get<0>(GetParam());
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    GlycylAlanine(list, false, chain);
    molecule.FixAminoAcidBonds();
    EXPECT_EQ(TypeBetween(list, 3, 5), std::get<1>(GetParam()) ? int(CBond::Single) : -1);
    EXPECT_EQ(TypeBetween(list, 6, 10), CBond::Single);
}

INSTANTIATE_TEST_SUITE_P(Chains, PeptideLink, ::testing::Values(std::make_tuple('A', true), std::make_tuple('B', false)));

TEST(ResidueBondRepair, AlphaCarbonWithAPartnerOfAnotherElementIsSkipped)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    GlycylAlanine(list, true, 'A');
    const int chlorine = AddResidueAtom(list, 17, 4.0, 3.5, -1.5, "ALA", 'A', 2);
    Bond(list, 6, chlorine);
    molecule.FixAminoAcidBonds();
    EXPECT_EQ(TypeBetween(list, 6, 10), CBond::Double);
    EXPECT_EQ(TypeBetween(list, 1, 2), CBond::Single);   // the glycine is still repaired
}

// Histidine: N 1, CA 2, C 3, O 4, O 5, CB 6, CG 7, CD2 8, ND1 9, NE2 10, CE1 11.
class HistidineForm : public ::testing::TestWithParam<std::tuple<const char*, int, int>>
{
};

TEST_P(HistidineForm, ResidueNameChoosesTheRingBonds)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    for (int element : {7, 6, 6, 8, 8, 6, 6, 6, 7, 7, 6})
        AddResidueAtom(list, element, 3.0 * list.Count(), 0, 0, std::get<0>(GetParam()), 'A', 1);
    const std::pair<int, int> bonds[] = {{1, 2}, {2, 3}, {3, 4}, {3, 5},  {2, 6},  {6, 7},
                                         {7, 8}, {7, 9}, {8, 10}, {9, 11}, {11, 10}};
    for (const auto& bond : bonds)
        Bond(list, bond.first, bond.second, CBond::Triple);
    molecule.FixAminoAcidBonds();
    EXPECT_EQ(TypeBetween(list, 9, 11), std::get<1>(GetParam()));
    EXPECT_EQ(TypeBetween(list, 11, 10), std::get<2>(GetParam()));
    EXPECT_EQ(TypeBetween(list, 7, 8), CBond::Double);
}

INSTANTIATE_TEST_SUITE_P(Names, HistidineForm,
                         ::testing::Values(std::make_tuple("HID", int(CBond::Single), int(CBond::Double)),
                                           std::make_tuple("HIS", int(CBond::Double), int(CBond::Single)),
                                           std::make_tuple("hie", int(CBond::Double), int(CBond::Single)),
                                           std::make_tuple("HIP", int(CBond::Aromatic), int(CBond::Aromatic))));

class Disulfide : public ::testing::TestWithParam<std::tuple<const char*, bool>>
{
};

TEST_P(Disulfide, JoinsCysteineSulfursOnly)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    AddResidueAtom(list, 16, 0, 0, 0, std::get<0>(GetParam()), 'A', 1);
    AddResidueAtom(list, 16, 2.05, 0, 0, std::get<0>(GetParam()), 'B', 7);
    AddResidueAtom(list, 16, 12, 0, 0, std::get<0>(GetParam()), 'A', 9);
    molecule.FixAminoAcidBonds();
    EXPECT_EQ(TypeBetween(list, 1, 2), std::get<1>(GetParam()) ? int(CBond::Single) : -1);
    EXPECT_EQ(list.AtomByTag(3)->GetBondList().CountBonds(), 0);
}

INSTANTIATE_TEST_SUITE_P(Residues, Disulfide,
                         ::testing::Values(std::make_tuple("CYS", true), std::make_tuple("MET", false)));

// A deoxyuridine: C1' C2' C3' O3' C4' C5' O4' O5', then P OP1 OP2 when it
// has a phosphate, then the base N1 C2 C6 N3 O2 C5 C4 O4. Every bond starts
// double. Returns the tag of the first atom.
int AddDeoxyuridine(CAtomList& list, int number, bool phosphate, double x)
{
    const int first = list.Count() + 1;
    std::vector<int> elements = {6, 6, 6, 8, 6, 6, 8, 8};
    if (phosphate)
        elements.insert(elements.end(), {15, 8, 8});
    elements.insert(elements.end(), {7, 6, 6, 7, 8, 6, 6, 8});
    for (size_t i = 0; i < elements.size(); ++i)
        AddResidueAtom(list, elements[i], x, 4.0 * double(i), 0, "DU", 'A', number);
    auto tag = [&](int offset) { return first + offset; };
    const int base = phosphate ? 11 : 8;
    const std::pair<int, int> bonds[] = {{0, 6}, {0, 1}, {1, 2}, {2, 3}, {2, 4}, {4, 6}, {4, 5}, {5, 7}};
    for (const auto& bond : bonds)
        Bond(list, tag(bond.first), tag(bond.second), CBond::Double);
    if (phosphate) {
        Bond(list, tag(7), tag(8), CBond::Double);
        Bond(list, tag(8), tag(9), CBond::Single);
        Bond(list, tag(8), tag(10), CBond::Single);
    }
    const std::pair<int, int> ring[] = {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}, {3, 6}, {5, 6}, {6, 7}};
    Bond(list, tag(0), tag(base), CBond::Double);
    for (size_t i = 1; i < sizeof(ring) / sizeof(ring[0]); ++i)
        Bond(list, tag(base + ring[i].first), tag(base + ring[i].second), CBond::Double);
    return first;
}

TEST(ResidueBondRepair, NucleotidesGetTheirTypesAndAPhosphodiesterLink)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    const int first = AddDeoxyuridine(list, 1, false, 0);
    const int second = AddDeoxyuridine(list, 2, true, 20);
    // The O3' of the first 1.6 Angstrom from the phosphorus of the second.
    const int o3 = first + 3;
    const int p = second + 8;
    const double* at = list.AtomByTag(o3)->Position();
    list.AtomByTag(p)->SetPosition(at[0] + 1.6, at[1], at[2]);

    molecule.FixNucleotideBonds();
    EXPECT_EQ(TypeBetween(list, o3, p), CBond::Single);
    EXPECT_EQ(TypeBetween(list, second + 7, p), CBond::Single);        // O5'-P
    EXPECT_EQ(TypeBetween(list, p, second + 9), CBond::Double);         // P-OP1
    EXPECT_EQ(TypeBetween(list, second + 11, second + 12), CBond::Aromatic); // N1-C2
    EXPECT_EQ(TypeBetween(list, first + 0, first + 1), CBond::Single);  // C1'-C2'
    EXPECT_EQ(TypeBetween(list, first + 9, first + 12), CBond::Double); // C2-O2
}

} // namespace
