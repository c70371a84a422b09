/*
 * Builds small molecules atom by atom, runs the typing pipeline on them with Update(), and checks
 * the template code, charge and, in one test, the backbone role each atom ends up with. Atoms are
 * addressed by tags that count up from 1 in the order of adding, so a residue built in one go is a
 * closed tag range that ExpectCodes() and ChargeSum() can cover. Structure, PDB records and user
 * charges have to be in place before Update(). Two tests then change an atom's type and run
 * AssignResidueTemplateCharges() alone. Nucleotide typing also writes to a global table, which a
 * fixture restores.
 */
#include "rbuilder/pdb/residuecharges.h"

#include "../typingpipeline.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/residuetemplate.h"
#include "rbuilder/perception/ambertypes.h"
#include "rbuilder/perception/mmtypes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <gtest/gtest.h>

// Residue recognition over whole molecules: peptides with caps and terminal
// forms, side chains that need care (disulfides, neutral carboxyl groups,
// aromatic rings, overlong chains), water and ions, user charges, and
// nucleosides of DNA and RNA.

namespace {

using testmolecule::Builder;

int Amber(Builder& b, int tag)
{
    return b.m[tag].GetMMType(AMBERForceField);
}

// CH3-C(=O)-: returns the carbonyl carbon.
int AddAcetyl(Builder& b)
{
    // Adds six atoms in a fixed order: methyl carbon, its three hydrogens, carbonyl carbon,
    // oxygen. In an empty builder these are tags 1-6, the returned carbon is 5, and its oxygen is
    // always the returned tag + 1.
    const int methyl = b.Add(6);
    b.Hydrogens(methyl, 3);
    const int carbon = b.AddTo(methyl, 6);
    b.AddTo(carbon, 8, CBond::Double);
    return carbon;
}

// -NH-CH3 on a carbonyl carbon.
void AddMethylAmide(Builder& b, int carbonyl)
{
    // The order is nitrogen, its hydrogen, methyl carbon, three hydrogens, so the methyl carbon is
    // the third atom added. The alanine test finds it that way, as lastAlanine + 3.
    const int n = b.AddTo(carbonyl, 7);
    b.Hydrogens(n, 1);
    const int methyl = b.AddTo(n, 6);
    b.Hydrogens(methyl, 3);
}

// Tags of the atoms that the tests look up later. Because the carbonyl oxygen is added last, first
// to o spans the whole residue, side chain included, but not a cap or a second terminal oxygen.
struct Residue
{
    int first = 0; // first atom of the residue
    // sideChain is whatever tag the side-chain callback returns: the beta carbon in most tests, a
    // hydrogen for glycine.
    int n = 0, ca = 0, ha = 0, c = 0, o = 0, sideChain = 0;
};

// Sets the hydrogens on the nitrogen: one for Peptide, three for Charged, two for Neutral.
enum class NTerminus { Peptide, Charged, Neutral };

// An amino acid after a carbonyl carbon (or a free N terminus) whose side
// chain the caller adds to the alpha carbon; the carbonyl group closes it.
template <typename SideChain>
Residue AddAminoAcid(Builder& b, int previousCarbonyl, NTerminus terminus, SideChain sideChain)
{
    Residue r;
    // Tag 0 means no previous residue, which works because tags start at 1. The nitrogen then
    // starts a new chain instead of bonding to a carbonyl carbon.
    r.n = previousCarbonyl ? b.AddTo(previousCarbonyl, 7) : b.Add(7);
    r.first = r.n;
    b.Hydrogens(r.n, terminus == NTerminus::Peptide ? 1 : terminus == NTerminus::Charged ? 3 : 2);
    r.ca = b.AddTo(r.n, 6);
    // Hydrogens() returns the tag of the first hydrogen it adds; any others follow directly, which
    // is why tests can write tag + 1.
    r.ha = b.Hydrogens(r.ca, 1);
    // The callback runs before the carbonyl group is added, which keeps the side chain's tags
    // inside first to o. It must bond its atoms to the alpha carbon and return a tag.
    r.sideChain = sideChain(r.ca);
    // This carbon is left with an open valence. The caller has to finish it with a methyl amide or
    // a terminal oxygen before Update().
    r.c = b.AddTo(r.ca, 6);
    r.o = b.AddTo(r.c, 8, CBond::Double);
    return r;
}

int AlanineSideChain(Builder& b, int ca)
{
    const int cb = b.AddTo(ca, 6);
    b.Hydrogens(cb, 3);
    return cb;
}

// Both ends of the range are included. The check goes on after a mismatch, so a failing run names
// each wrong atom.
void ExpectCodes(Builder& b, int first, int last, int code)
{
    for (int tag = first; tag <= last; ++tag)
        EXPECT_EQ(b.m[tag].GetResidueTemplateCode(), code) << "atom " << tag;
}

TEST(ResidueCharges, CappedAlanineTakesTemplateChargesAndBackboneRoles)
{
    Builder b;
    const int acetyl = AddAcetyl(b); // atoms 1-6
    const Residue ala = AddAminoAcid(b, acetyl, NTerminus::Peptide, [&](int ca) { return AlanineSideChain(b, ca); });
    // Has to be read before the cap is added. Here the acetyl group takes tags 1-6 and alanine
    // 7-16, so this is 16 and the methyl amide gets 17-22.
    const int lastAlanine = b.m.Count();
    AddMethylAmide(b, ala.c);
    // Roles are kept by atoms that have a PDB record of their own.
    CPDBAtomData pdb;
    pdb.m_ResidueName = QStringLiteral("ALA");
    for (int tag : { ala.n, ala.ca, ala.c, ala.sideChain })
        b.m[tag].SetPDBData(pdb);
    b.Update();

    // In the amino-acid codes the hundreds give the template's table entry and the last two digits
    // its variant: 200 is entry 2, variant 0. The caps have codes of their own, 2900 and 3000.
    ExpectCodes(b, 1, acetyl + 1, 2900);
    ExpectCodes(b, ala.first, lastAlanine, 200);
    ExpectCodes(b, lastAlanine + 1, b.m.Count(), 3000);
    // The sum needs a tolerance because decimal charges do not add up exactly in binary. Alanine
    // alone already cancels: -0.4157 + 0.2719 + 0.0337 + 0.0823 - 0.1825 + 3 * 0.0603 + 0.5973 -
    // 0.5679 = 0.
    EXPECT_NEAR(b.ChargeSum(1, b.m.Count()), 0.0, 1e-4);

    EXPECT_EQ(b.m[1].GetMMCharge(), -0.3662);
    EXPECT_EQ(b.m[2].GetMMCharge(), 0.1123);
    EXPECT_EQ(b.m[acetyl].GetMMCharge(), 0.5972);
    EXPECT_EQ(b.m[ala.ca].GetMMCharge(), 0.0337);
    EXPECT_EQ(b.m[ala.ha].GetMMCharge(), 0.0823);
    EXPECT_EQ(b.m[ala.n].GetMMCharge(), -0.4157);
    EXPECT_EQ(b.m[ala.n + 1].GetMMCharge(), 0.2719);
    EXPECT_EQ(b.m[ala.sideChain].GetMMCharge(), -0.1825);
    EXPECT_EQ(b.m[ala.sideChain + 1].GetMMCharge(), 0.0603);
    EXPECT_EQ(b.m[ala.c].GetMMCharge(), 0.5973);
    EXPECT_EQ(b.m[ala.o].GetMMCharge(), -0.5679);
    EXPECT_EQ(b.m[lastAlanine + 3].GetMMCharge(), -0.149); // N-methyl carbon
    EXPECT_EQ(b.m[ala.ca].GetChargeSource(), CAtom::ChargeAssigned);

    // The alpha carbon, nitrogen and carbonyl carbon get roles 1, 2 and 3. The beta carbon has a
    // PDB record too but keeps 0, as it is not a backbone atom.
    EXPECT_EQ(b.m[ala.ca].GetPDBData().m_AtomRole, 1);
    EXPECT_EQ(b.m[ala.n].GetPDBData().m_AtomRole, 2);
    EXPECT_EQ(b.m[ala.c].GetPDBData().m_AtomRole, 3);
    EXPECT_EQ(b.m[ala.sideChain].GetPDBData().m_AtomRole, 0);
}

// Terminal forms of alanine, capped at the other end: the code's variant,
// and whether the residue's charges add up to the form's net charge or stay
// unset.
struct TerminalCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* what;
    NTerminus nTerminus;
    int cTerminalOxygens; // 0 amide cap, 1 carboxylate, 2 carboxylic acid
    int code;             // -1: not recognised
    bool charged;
    // Read only when charged is true; the other rows just fill it with 0.
    double netCharge;
};

class TerminalForms : public testing::TestWithParam<TerminalCase>
{
};

TEST_P(TerminalForms, VariantAndCharges)
{
    const TerminalCase& t = GetParam();
    Builder b;
    const int acetyl = t.nTerminus == NTerminus::Peptide ? AddAcetyl(b) : 0;
    const Residue ala = AddAminoAcid(b, acetyl, t.nTerminus, [&](int ca) { return AlanineSideChain(b, ca); });
    if (t.cTerminalOxygens == 0) {
        AddMethylAmide(b, ala.c);
    } else {
        // Both acid forms add a single oxygen next to the carbonyl one. The value 2 does not add
        // another; it puts a hydrogen on this one.
        const int oxygen = b.AddTo(ala.c, 8);
        if (t.cTerminalOxygens == 2)
            b.Hydrogens(oxygen, 1);
    }
    // The hydroxyl group of an acid terminus belongs to no template atom.
    const int lastOfResidue = t.cTerminalOxygens == 1 ? b.m.Count() : ala.o;
    b.Update();

    ExpectCodes(b, ala.first, lastOfResidue, t.code);
    if (t.charged) {
        EXPECT_NEAR(b.ChargeSum(ala.first, lastOfResidue), t.netCharge, 1e-4);
    } else {
        // HUGE_VAL marks an atom without a charge. A residue can be recognised and still end up
        // here, as the neutral amine and the carboxylic acid do.
        for (int tag = ala.first; tag <= lastOfResidue; ++tag)
            EXPECT_EQ(b.m[tag].GetMMCharge(), HUGE_VAL) << "atom " << tag;
    }
}

// Variant 01 stands for the N-terminal and 02 for the C-terminal form, whatever the protonation;
// only the ionic forms receive charges. With both ends free no variant fits, and the code is -1.
const TerminalCase TerminalCases[] = {
    { "charged_N_terminus", NTerminus::Charged, 0, 201, true, 1.0 },
    { "carboxylate_C_terminus", NTerminus::Peptide, 1, 202, true, -1.0 },
    { "neutral_N_terminus", NTerminus::Neutral, 0, 201, false, 0 },
    { "carboxylic_acid_C_terminus", NTerminus::Peptide, 2, 202, false, 0 },
    { "free_amino_acid", NTerminus::Charged, 1, -1, false, 0 },
};

INSTANTIATE_TEST_SUITE_P(Alanine, TerminalForms, testing::ValuesIn(TerminalCases),
                         [](const testing::TestParamInfo<TerminalCase>& info) { return info.param.what; });

// Glycine: the second alpha hydrogen is its whole side chain.
TEST(ResidueCharges, CappedGlycine)
{
    Builder b;
    const int acetyl = AddAcetyl(b);
    // The alpha carbon gets its hydrogens in two calls, so ha and sideChain are different atoms
    // that must carry equal charges.
    const Residue gly = AddAminoAcid(b, acetyl, NTerminus::Peptide, [&](int ca) { return b.Hydrogens(ca, 1); });
    AddMethylAmide(b, gly.c);
    b.Update();
    // Code 0 is a real result, entry 0 in variant 0. An unrecognised atom has -1.
    ExpectCodes(b, gly.first, gly.o, 0);
    EXPECT_EQ(b.m[gly.ca].GetMMCharge(), -0.0252);
    EXPECT_EQ(b.m[gly.ha].GetMMCharge(), 0.0698);
    EXPECT_EQ(b.m[gly.sideChain].GetMMCharge(), 0.0698);
    EXPECT_NEAR(b.ChargeSum(1, b.m.Count()), 0.0, 1e-4);
}

TEST(ResidueCharges, UserChargeSurvivesWhileNeighboursAreCharged)
{
    Builder b;
    const int acetyl = AddAcetyl(b);
    const Residue ala = AddAminoAcid(b, acetyl, NTerminus::Peptide, [&](int ca) { return AlanineSideChain(b, ca); });
    AddMethylAmide(b, ala.c);
    // The explicit source is what protects the value: it must survive the pipeline, while the atom
    // still takes part in recognition and gets code 200.
    b.m[ala.sideChain].SetMMCharge(0.5, CAtom::ChargeExplicit, false);
    b.Update();
    EXPECT_EQ(b.m[ala.sideChain].GetMMCharge(), 0.5);
    EXPECT_EQ(b.m[ala.sideChain].GetChargeSource(), CAtom::ChargeExplicit);
    EXPECT_EQ(b.m[ala.sideChain].GetResidueTemplateCode(), 200);
    EXPECT_EQ(b.m[ala.sideChain + 1].GetMMCharge(), 0.0603);
}

TEST(ResidueCharges, DisulfideBridgedCysteinesAreCystines)
{
    Builder b;
    int sulfur[2] = {};
    Residue cys[2];
    for (int k = 0; k < 2; ++k) {
        const int acetyl = AddAcetyl(b);
        cys[k] = AddAminoAcid(b, acetyl, NTerminus::Peptide, [&](int ca) {
            const int cb = b.AddTo(ca, 6);
            b.Hydrogens(cb, 2);
            sulfur[k] = b.AddTo(cb, 16);
            return cb;
        });
        AddMethylAmide(b, cys[k].c);
    }
    // The bridge can only be made once both residues exist, and it must be there before Update(),
    // since neither sulfur has a hydrogen.
    b.Bond(sulfur[0], sulfur[1]);
    b.Update();
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(Amber(b, sulfur[k]), AmberS);
        EXPECT_EQ(b.m[sulfur[k]].GetResidueTemplateCode(), 1600);
        EXPECT_EQ(b.m[cys[k].ca].GetResidueTemplateCode(), 1600);
        // The expected charge is read from entry 16 of the table, the same entry that code 1600
        // names.
        EXPECT_EQ(b.m[sulfur[k]].GetMMCharge(), AminoAcidTemplateTable[16].sideChainCharge[3][0]);
    }
}

// Neutral aspartic acid: the hydroxyl oxygen sorts before the carbonyl
// oxygen, and each still receives the charge of its own kind.
TEST(ResidueCharges, NeutralAsparticAcidKeepsEachOxygensCharge)
{
    Builder b;
    const int acetyl = AddAcetyl(b);
    int carbonylOxygen = 0;
    int hydroxylOxygen = 0;
    const Residue asp = AddAminoAcid(b, acetyl, NTerminus::Peptide, [&](int ca) {
        const int cb = b.AddTo(ca, 6);
        b.Hydrogens(cb, 2);
        const int cg = b.AddTo(cb, 6);
        carbonylOxygen = b.AddTo(cg, 8, CBond::Double);
        hydroxylOxygen = b.AddTo(cg, 8);
        b.Hydrogens(hydroxylOxygen, 1);
        return cb;
    });
    AddMethylAmide(b, asp.c);
    b.Update();
    EXPECT_EQ(b.m[asp.ca].GetResidueTemplateCode(), 2400);
    EXPECT_EQ(b.m[carbonylOxygen].GetMMCharge(), -0.5554);
    EXPECT_EQ(b.m[hydroxylOxygen].GetMMCharge(), -0.6376);
    EXPECT_EQ(b.m[hydroxylOxygen + 1].GetMMCharge(), 0.4747);
    EXPECT_NEAR(b.ChargeSum(asp.first, asp.o), 0.0, 1e-4);
}

// Fills ring, which must have room for six tags. ring[0] is the carbon bonded to the beta carbon.
int AddPhenylalanineSideChain(Builder& b, int ca, int* ring)
{
    const int cb = b.AddTo(ca, 6);
    b.Hydrogens(cb, 2);
    ring[0] = b.AddTo(cb, 6);
    for (int i = 1; i < 6; ++i)
        ring[i] = b.AddTo(ring[i - 1], 6, CBond::Aromatic);
    // The loop makes five of the six ring bonds; this one closes the ring.
    b.Bond(ring[5], ring[0], CBond::Aromatic);
    // Starts at 1 because ring[0] already carries the beta carbon in place of a hydrogen.
    for (int i = 1; i < 6; ++i)
        b.Hydrogens(ring[i], 1);
    return cb;
}

TEST(ResidueCharges, AromaticCarbonTypedCMIsRetypedCA)
{
    Builder b;
    const int acetyl = AddAcetyl(b);
    int ring[6] = {};
    const Residue phe = AddAminoAcid(b, acetyl, NTerminus::Peptide,
                                     [&](int ca) { return AddPhenylalanineSideChain(b, ca, ring); });
    AddMethylAmide(b, phe.c);
    b.Update();
    ASSERT_EQ(b.m[phe.ca].GetResidueTemplateCode(), 2000);

    // Puts a wrong type on one ring carbon after a good first run. The charge step alone must then
    // correct it and match phenylalanine again, and the type's state becomes TypeByRules although
    // it was set as explicit.
    b.m[ring[2]].SetMMType(AmberCM, AMBERForceField, CAtom::TypeExplicit);
    AssignResidueTemplateCharges(b.Atoms());
    EXPECT_EQ(Amber(b, ring[2]), AmberCA);
    EXPECT_EQ(b.m[ring[2]].GetMMTypeState(AMBERForceField), CAtom::TypeByRules);
    EXPECT_EQ(b.m[phe.ca].GetResidueTemplateCode(), 2000);
    EXPECT_NEAR(b.ChargeSum(phe.first, phe.o), 0.0, 1e-4);
}

TEST(ResidueCharges, SideChainLongerThanAnyTemplateIsNotCharged)
{
    Builder b;
    const int acetyl = AddAcetyl(b);
    // One CH2 group and six more from the loop, the last a CH3, give an unbranched chain of seven
    // carbons and 15 hydrogens.
    const Residue r = AddAminoAcid(b, acetyl, NTerminus::Peptide, [&](int ca) {
        int carbon = b.AddTo(ca, 6);
        const int first = carbon;
        b.Hydrogens(carbon, 2);
        for (int i = 0; i < 6; ++i) { // seven CH2/CH3 groups: 21 atoms
            carbon = b.AddTo(carbon, 6);
            b.Hydrogens(carbon, i == 5 ? 3 : 2);
        }
        return first;
    });
    AddMethylAmide(b, r.c);
    b.Update();
    EXPECT_EQ(b.m[r.ca].GetResidueTemplateCode(), -1);
    EXPECT_EQ(b.m[r.ca].GetMMCharge(), HUGE_VAL);
    EXPECT_EQ(b.m[r.ca].GetPDBData().m_AtomRole, 0);
}

TEST(ResidueCharges, WaterAndIons)
{
    Builder b;
    const int oxygen = b.Add(8);
    b.Hydrogens(oxygen, 2);
    const int sodium = b.Add(11);
    const int chlorine = b.Add(17);
    b.Update();
    // The three water charges cancel: -0.834 + 2 * 0.417 = 0.
    EXPECT_EQ(b.m[oxygen].GetMMCharge(), -0.834);
    EXPECT_EQ(b.m[oxygen + 1].GetMMCharge(), 0.417);
    EXPECT_EQ(b.m[oxygen + 2].GetMMCharge(), 0.417);
    ExpectCodes(b, oxygen, oxygen + 2, 3100);
    EXPECT_EQ(b.m[sodium].GetMMCharge(), 1.0);
    EXPECT_EQ(b.m[sodium].GetResidueTemplateCode(), 3200);
    EXPECT_EQ(b.m[chlorine].GetMMCharge(), -1.0);
    EXPECT_EQ(b.m[chlorine].GetResidueTemplateCode(), 3300);

    // A water hydrogen is charged by its own type, whatever its oxygen's.
    b.m[oxygen].SetMMType(AmberOH, AMBERForceField, CAtom::TypeExplicit);
    // A second run does not keep old results: the oxygen, no longer typed as water, loses the
    // charge and code it had, while its hydrogen is charged again.
    AssignResidueTemplateCharges(b.Atoms());
    EXPECT_EQ(b.m[oxygen].GetMMCharge(), HUGE_VAL);
    EXPECT_EQ(b.m[oxygen].GetResidueTemplateCode(), -1);
    EXPECT_EQ(b.m[oxygen + 1].GetMMCharge(), 0.417);
}

// Thymidine with free 5'- and 3'-hydroxyl groups, on deoxyribose or ribose.
struct Nucleoside
{
    // c1, h1, c2 and h2 belong to the sugar and n1 to the base. On deoxyribose h2 is the first of
    // two hydrogens, on ribose the only one.
    int c1 = 0, h1 = 0, c2 = 0, h2 = 0, n1 = 0;
};

Nucleoside AddThymidine(Builder& b, bool ribose)
{
    Nucleoside n;
    n.c1 = b.Add(6);
    n.h1 = b.Hydrogens(n.c1, 1);
    const int o4 = b.AddTo(n.c1, 8);
    n.c2 = b.AddTo(n.c1, 6);
    // Ribose has one hydrogen here and a hydroxyl group in place of the second.
    n.h2 = b.Hydrogens(n.c2, ribose ? 1 : 2);
    if (ribose)
        b.Hydrogens(b.AddTo(n.c2, 8), 1);
    const int c3 = b.AddTo(n.c2, 6);
    b.Hydrogens(c3, 1);
    b.Hydrogens(b.AddTo(c3, 8), 1);
    const int c4 = b.AddTo(c3, 6);
    // Closes the five-membered sugar ring through the oxygen bonded to C1' above.
    b.Bond(c4, o4);
    b.Hydrogens(c4, 1);
    const int c5 = b.AddTo(c4, 6);
    b.Hydrogens(c5, 2);
    b.Hydrogens(b.AddTo(c5, 8), 1);

    n.n1 = b.AddTo(n.c1, 7);
    // This c2 is the base's carbon, not the sugar carbon kept in n.c2.
    const int c2 = b.AddTo(n.n1, 6);
    b.AddTo(c2, 8, CBond::Double);
    const int n3 = b.AddTo(c2, 7);
    b.Hydrogens(n3, 1);
    const int c4b = b.AddTo(n3, 6);
    b.AddTo(c4b, 8, CBond::Double);
    const int c5b = b.AddTo(c4b, 6);
    b.Hydrogens(b.AddTo(c5b, 6), 3);
    const int c6 = b.AddTo(c5b, 6, CBond::Double);
    // Closes the six-membered base ring back to the nitrogen that holds the sugar.
    b.Bond(c6, n.n1);
    b.Hydrogens(c6, 1);
    return n;
}

// Typing a nucleotide writes the base's C1'/H1' pair into the backbone
// record of its variant; the fixture gives the table back as it was.
class NucleotideCharges : public testing::Test
{
protected:
    // The table is global, so without the restore a typed nucleotide would leave its values for
    // later tests. TearDown() also runs after a failed assertion. New tests that type nucleotides
    // belong in this fixture.
    void SetUp() override { std::copy(std::begin(NucleotideBackboneTemplateTable), std::end(NucleotideBackboneTemplateTable), m_saved); }
    void TearDown() override { std::copy(std::begin(m_saved), std::end(m_saved), NucleotideBackboneTemplateTable); }

    CNucleotideBackboneTemplate m_saved[NucleotideBackboneTemplateCount];
};

TEST_F(NucleotideCharges, DeoxythymidineTakesTheDnaCharges)
{
    Builder b;
    const Nucleoside n = AddThymidine(b, false);
    b.Update();
    // The last two digits select the backbone variant, so 3707 goes with entry 7 of the backbone
    // table, the one checked at the end.
    ExpectCodes(b, 1, b.m.Count(), 3707); // "DTN": DNA, both ends free
    EXPECT_STREQ(ResidueTemplateName(3707), "DTN");
    const CNucleotideBaseTemplate& thymine = NucleotideBaseTemplateTable[3];
    EXPECT_EQ(b.m[n.c1].GetMMCharge(), thymine.c1H1Charge[CNucleotideBaseTemplate::DnaC1]);
    EXPECT_EQ(b.m[n.h1].GetMMCharge(), thymine.c1H1Charge[CNucleotideBaseTemplate::DnaH1]);
    EXPECT_EQ(b.m[n.n1].GetMMCharge(), thymine.dnaCharge[0]);
    // The glycosidic nitrogen is typed N3 by the rule and takes the base's N*.
    EXPECT_EQ(Amber(b, n.n1), AmberNStar);
    // One H2' slot serves both hydrogens on C2'.
    EXPECT_EQ(b.m[n.h2].GetMMCharge(), 0.0718);
    EXPECT_EQ(b.m[n.h2 + 1].GetMMCharge(), 0.0718);
    EXPECT_NEAR(b.ChargeSum(1, b.m.Count()), 0.0, 1e-4);
    // Shows the side effect itself: typing has copied the base's C1' charge into the shared
    // backbone entry.
    EXPECT_EQ(NucleotideBackboneTemplateTable[7].charge[CNucleotideBackboneTemplate::C1],
              thymine.c1H1Charge[CNucleotideBaseTemplate::DnaC1]);
}

TEST_F(NucleotideCharges, RiboseThymidineMatchesWithoutBaseCharges)
{
    Builder b;
    const Nucleoside n = AddThymidine(b, true);
    b.Update();
    ExpectCodes(b, 1, b.m.Count(), 3703); // "RTN"
    // Recognition and charging are separate here. The whole molecule gets its code and the sugar's
    // C2' its charges, but C1' and the base nitrogen stay unset.
    EXPECT_EQ(b.m[n.c1].GetMMCharge(), HUGE_VAL);
    EXPECT_EQ(b.m[n.n1].GetMMCharge(), HUGE_VAL);
    EXPECT_EQ(b.m[n.c2].GetMMCharge(), 0.0670);
    EXPECT_EQ(b.m[n.h2].GetMMCharge(), 0.0972);
}

} // namespace
