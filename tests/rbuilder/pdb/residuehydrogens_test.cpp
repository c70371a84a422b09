// Recognition of amino-acid residues and nucleotides for the hydrogen
// templates: backbone roles and variants, side-chain order and template
// choice with protonation forms, sugar kinds, the phosphate test and the
// base walk.

#include "rbuilder/pdb/residuehydrogens.h"

#include "../moleculebuilder.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

using testmolecule::Molecule;

// Atoms by name in one molecule, for readable residue skeletons.
class Skeleton
{
public:
    CAtom& Add(const std::string& name, int element)
    {
        CAtom& atom = m_Molecule.Add(element);
        m_Tags[name] = atom.Tag();
        return atom;
    }
    // Uses at(), so a name that was never added throws std::out_of_range instead of quietly
    // creating an entry with tag 0.
    CAtom& operator[](const std::string& name) { return m_Molecule[m_Tags.at(name)]; }
    void Bond(const std::string& a, const std::string& b, int type = CBond::Single)
    {
        m_Molecule.Bond(m_Tags.at(a), m_Tags.at(b), type);
    }
    // Reaches just the atoms that exist at the time of the call, so it has to run after the whole
    // skeleton is built. The loop relies on tags running from 1 to Count().
    void SetResidueName(const char* name)
    {
        for (int tag = 1; tag <= m_Molecule.Count(); ++tag) {
            CPDBAtomData data;
            data.m_ResidueName = QString::fromLatin1(name);
            m_Molecule[tag].SetPDBData(data);
        }
    }
    // Ring membership is stated by hand; the tests do not rely on Bond() to detect a closed ring.
    // FindNucleotide depends on these flags: clearing the one on C1' is enough to make it refuse a
    // sugar.
    void MarkFiveRing(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            (*this)[name].SetFlag(CAtom::FiveRingFlag, true);
    }
    void MarkSixRing(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            (*this)[name].SetFlag(CAtom::SixRingFlag, true);
    }
    // Keeps the order of the input, so a comparison with an expected list checks the walk order as
    // well as the set of atoms. Each pointer is dereferenced, so the list must hold no nulls.
    std::vector<std::string> Names(const std::vector<CAtom*>& atoms)
    {
        std::vector<std::string> names;
        for (const CAtom* atom : atoms) {
            for (const auto& entry : m_Tags) {
                if (entry.second == atom->Tag())
                    names.push_back(entry.first);
            }
        }
        return names;
    }

private:
    Molecule m_Molecule;
    std::map<std::string, int> m_Tags;
};

// The last two values differ at the carbonyl carbon: CTerminalCarboxylate gives it a second
// oxygen, CTerminalOneOxygen neither that oxygen nor a following nitrogen. A residue with both
// ends free has no value here and is built by hand in its test.
enum Ends { Inner, NTerminal, CTerminalCarboxylate, CTerminalOneOxygen };

// A residue backbone N-CA-C(=O) with the neighbours of its ends.
void AddBackbone(Skeleton& s, Ends ends)
{
    s.Add("N", 7);
    s.Add("CA", 6);
    s.Add("C", 6);
    s.Add("O", 8);
    s.Bond("N", "CA");
    s.Bond("CA", "C");
    s.Bond("C", "O", CBond::Double);
    // The double-bonded oxygen makes Cprev a carbonyl carbon, which sets it apart from proline's
    // CD, also a carbon on N.
    if (ends != NTerminal) {
        s.Add("Cprev", 6);
        s.Add("Oprev", 8);
        s.Add("CAprev", 6);
        s.Bond("Cprev", "N");
        s.Bond("Cprev", "Oprev", CBond::Double);
        s.Bond("Cprev", "CAprev");
    }
    // CTerminalOneOxygen takes neither branch, so C keeps CA and O as its only neighbours.
    if (ends == CTerminalCarboxylate) {
        s.Add("OXT", 8);
        s.Bond("C", "OXT");
    } else if (ends == Inner || ends == NTerminal) {
        s.Add("Nnext", 7);
        s.Bond("C", "Nnext");
    }
}

// Atoms go in before bonds, so a bond may name any atom of the list or one added earlier. Every
// bond made here is single: the carboxylates and aromatic rings below carry no bond orders, and
// the templates are still expected to match. The order of the bonds matters, because ties in the
// side-chain sort fall back on it.
void AddChain(Skeleton& s, const std::vector<std::pair<std::string, int>>& atoms,
              const std::vector<std::pair<std::string, std::string>>& bonds)
{
    for (const auto& atom : atoms)
        s.Add(atom.first, atom.second);
    for (const auto& bond : bonds)
        s.Bond(bond.first, bond.second);
}

void AddAlanine(Skeleton& s, Ends ends)
{
    AddBackbone(s, ends);
    AddChain(s, { { "CB", 6 } }, { { "CA", "CB" } });
}

TEST(AminoAcidSite, InnerAlanineHasItsRolesAndTemplate)
{
    Skeleton s;
    AddAlanine(s, Inner);
    CAminoAcidHydrogenSite site;
    ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(&s["CA"], site));
    EXPECT_EQ(site.alphaCarbon, &s["CA"]);
    EXPECT_EQ(site.nitrogen, &s["N"]);
    EXPECT_EQ(site.carbonylCarbon, &s["C"]);
    EXPECT_FALSE(site.needsTerminalOxygen);
    EXPECT_EQ(site.variant, 0);
    EXPECT_EQ(site.templateIndex, 2);
    EXPECT_EQ(s.Names(site.sideChain), (std::vector<std::string>{ "CB" }));

    // Neither the side chain nor the carbonyl carbon is an alpha carbon.
    EXPECT_FALSE(CResidueHydrogenTemplates::FindAminoAcid(&s["CB"], site));
    // C does have a nitrogen neighbour, Nnext, but no carbonyl carbon beside it, so it must not
    // pass as an alpha carbon.
    EXPECT_FALSE(CResidueHydrogenTemplates::FindAminoAcid(&s["C"], site));
    EXPECT_FALSE(CResidueHydrogenTemplates::FindAminoAcid(&s["N"], site));
}

// The variant adds 1 for a free N-terminus and 2 for a C-terminus, which makes 1 + 2 = 3 for the
// lone amino acid at the bottom. Both C-terminal shapes give 2, and needsTerminalOxygen tells them
// apart. The ends must leave the template index alone.
TEST(AminoAcidSite, EndsGiveTheBackboneVariant)
{
    struct Case
    {
        Ends ends;
        int variant;
        bool needsOxygen;
    };
    for (const Case& c : { Case{ Inner, 0, false }, Case{ NTerminal, 1, false }, Case{ CTerminalCarboxylate, 2, false },
                           Case{ CTerminalOneOxygen, 2, true } }) {
        Skeleton s;
        AddAlanine(s, c.ends);
        CAminoAcidHydrogenSite site;
        ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(&s["CA"], site)) << c.ends;
        EXPECT_EQ(site.variant, c.variant) << c.ends;
        EXPECT_EQ(site.needsTerminalOxygen, c.needsOxygen) << c.ends;
        EXPECT_EQ(site.templateIndex, 2) << c.ends;
    }

    // A lone amino acid: both ends.
    Skeleton free;
    // AddChain makes both C-O bonds single, so this carboxyl group has to be recognised by its two
    // oxygens and not by a double bond.
    AddChain(free, { { "N", 7 }, { "CA", 6 }, { "C", 6 }, { "O", 8 }, { "OXT", 8 } },
             { { "N", "CA" }, { "CA", "C" }, { "C", "O" }, { "C", "OXT" } });
    CAminoAcidHydrogenSite site;
    ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(&free["CA"], site));
    EXPECT_EQ(site.templateIndex, 0); // glycine
    EXPECT_EQ(site.variant, 3);
}

// With CTerminalOneOxygen the carbon C has neither a nitrogen nor a second oxygen to identify it,
// so the bond types have to decide.
TEST(AminoAcidSite, AnAldehydeEndNeedsASingleBondToTheAlphaCarbonAndADoubleToOxygen)
{
    Skeleton s;
    AddBackbone(s, CTerminalOneOxygen);
    // C=O but bonded to the alpha carbon by a double bond: a side chain, and
    // without any other carbonyl no alpha carbon.
    s.Bond("CA", "C", CBond::Double);
    CAminoAcidHydrogenSite site;
    EXPECT_FALSE(CResidueHydrogenTemplates::FindAminoAcid(&s["CA"], site));
}

// A count of carbons on N cannot show whether a residue precedes: an N-terminal proline has two
// there, CA and CD, the same number as an inner alanine with CA and Cprev, yet it has to give
// variant 1.
TEST(AminoAcidSite, ProlineClosesOnTheNitrogenAndCountsItsOwnNTerminus)
{
    for (Ends ends : { Inner, NTerminal }) {
        Skeleton s;
        AddBackbone(s, ends);
        AddChain(s, { { "CB", 6 }, { "CG", 6 }, { "CD", 6 } },
                 { { "CA", "CB" }, { "CB", "CG" }, { "CG", "CD" }, { "CD", "N" } });
        CAminoAcidHydrogenSite site;
        ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(&s["CA"], site));
        EXPECT_EQ(site.templateIndex, 1);
        EXPECT_EQ(site.variant, ends == NTerminal ? 1 : 0);
        // CD is a carbon bonded to the nitrogen: never an alpha carbon.
        EXPECT_FALSE(CResidueHydrogenTemplates::FindAminoAcid(&s["CD"], site));
    }

    // Three carbons that do not close on the nitrogen: valine.
    Skeleton valine;
    AddBackbone(valine, Inner);
    AddChain(valine, { { "CB", 6 }, { "CG1", 6 }, { "CG2", 6 } }, { { "CA", "CB" }, { "CB", "CG1" }, { "CB", "CG2" } });
    CAminoAcidHydrogenSite site;
    ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(&valine["CA"], site));
    EXPECT_EQ(site.templateIndex, 3);
}

void AddHistidine(Skeleton& s)
{
    AddBackbone(s, Inner);
    AddChain(s, { { "CB", 6 }, { "CG", 6 }, { "ND1", 7 }, { "CD2", 6 }, { "CE1", 6 }, { "NE2", 7 } },
             { { "CA", "CB" }, { "CB", "CG" }, { "CG", "ND1" }, { "CG", "CD2" }, { "ND1", "CE1" }, { "CD2", "NE2" },
               { "CE1", "NE2" } });
}

TEST(AminoAcidSite, SideChainIsOrderedByElementThenByNeighbourElements)
{
    Skeleton s;
    AddHistidine(s);
    CAminoAcidHydrogenSite site;
    ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(&s["CA"], site));
    // The walk is breadth first: CB, CG, then CG's neighbours with carbon (6) before nitrogen (7),
    // although ND1 was bonded first. CD2 then brings NE2 and ND1 brings CE1. The bond between
    // these two closes the ring, and neither is listed twice.
    EXPECT_EQ(s.Names(site.sideChain), (std::vector<std::string>{ "CB", "CG", "CD2", "ND1", "NE2", "CE1" }));

    // Leucine: the two methyls tie and keep their bond order.
    Skeleton leucine;
    AddBackbone(leucine, Inner);
    // CD2 is bonded ahead of CD1 and both have CG as their only neighbour, so keeping CD2 first
    // needs a stable sort that ignores names.
    AddChain(leucine, { { "CB", 6 }, { "CG", 6 }, { "CD2", 6 }, { "CD1", 6 } },
             { { "CA", "CB" }, { "CB", "CG" }, { "CG", "CD2" }, { "CG", "CD1" } });
    ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(&leucine["CA"], site));
    EXPECT_EQ(site.templateIndex, 9);
    EXPECT_EQ(leucine.Names(site.sideChain), (std::vector<std::string>{ "CB", "CG", "CD2", "CD1" }));

    // Isoleucine: at CB the methyl (neighbour sum 6) comes before CG1 (12).
    Skeleton isoleucine;
    AddBackbone(isoleucine, Inner);
    // CG1 is bonded to CB first, so bond order alone would put it ahead of CG2. Its sum of 12
    // comes from CB and CD1.
    AddChain(isoleucine, { { "CB", 6 }, { "CG1", 6 }, { "CG2", 6 }, { "CD1", 6 } },
             { { "CA", "CB" }, { "CB", "CG1" }, { "CB", "CG2" }, { "CG1", "CD1" } });
    ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(&isoleucine["CA"], site));
    EXPECT_EQ(site.templateIndex, 10);
    EXPECT_EQ(isoleucine.Names(site.sideChain), (std::vector<std::string>{ "CB", "CG2", "CG1", "CD1" }));
}

struct FormCase
{
    const char* residue;
    const char* residueName;
    int record;
};

class ProtonationForms : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(ProtonationForms, TheResidueNameChooses)
{
    const FormCase& c = GetParam();
    Skeleton s;
    // Copied into a std::string so that == compares text; on the bare const char* it would compare
    // addresses.
    const std::string residue = c.residue;
    if (residue == "his") {
        AddHistidine(s);
    } else if (residue == "asp") {
        AddBackbone(s, Inner);
        AddChain(s, { { "CB", 6 }, { "CG", 6 }, { "OD1", 8 }, { "OD2", 8 } },
                 { { "CA", "CB" }, { "CB", "CG" }, { "CG", "OD1" }, { "CG", "OD2" } });
    } else if (residue == "glu") {
        AddBackbone(s, Inner);
        AddChain(s, { { "CB", 6 }, { "CG", 6 }, { "CD", 6 }, { "OE1", 8 }, { "OE2", 8 } },
                 { { "CA", "CB" }, { "CB", "CG" }, { "CG", "CD" }, { "CD", "OE1" }, { "CD", "OE2" } });
    } else {
        // Any key other than his, asp or glu lands here and builds lysine, so a mistyped key in
        // the table gives no warning.
        AddBackbone(s, Inner);
        AddChain(s, { { "CB", 6 }, { "CG", 6 }, { "CD", 6 }, { "CE", 6 }, { "NZ", 7 } },
                 { { "CA", "CB" }, { "CB", "CG" }, { "CG", "CD" }, { "CD", "CE" }, { "CE", "NZ" } });
    }
    s.SetResidueName(c.residueName);
    CAminoAcidHydrogenSite site;
    ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(&s["CA"], site));
    EXPECT_EQ(site.templateIndex, c.record);
}

// The rows of one residue share their heavy atoms, so the name alone picks the form. An empty or
// unknown name gives a default: 15 for his, 6 for asp, 19 for lys. Case does not matter, as glh
// gives 26, and a name from another residue has no effect: ASH on the glu skeleton stays at 11.
INSTANTIATE_TEST_SUITE_P(
    Names, ProtonationForms,
    ::testing::Values(FormCase{ "his", "HIP", 13 }, FormCase{ "his", "HID", 14 }, FormCase{ "his", "HIE", 15 },
                      FormCase{ "his", "HIS", 15 }, FormCase{ "his", "", 15 }, FormCase{ "asp", "ASP", 6 },
                      FormCase{ "asp", "ASH", 24 }, FormCase{ "asp", "XYZ", 6 }, FormCase{ "glu", "glh", 26 },
                      FormCase{ "glu", "GLU", 11 }, FormCase{ "glu", "ASH", 11 }, FormCase{ "lys", "LYN", 27 },
                      FormCase{ "lys", "LYS", 19 }, FormCase{ "lys", "", 19 }));

TEST(AminoAcidSite, DisulfideAndOverlongSideChainsMatchNoTemplate)
{
    Skeleton s;
    AddBackbone(s, Inner);
    AddChain(s, { { "CB", 6 }, { "SG", 16 }, { "SG2", 16 }, { "CB2", 6 } },
             { { "CA", "CB" }, { "CB", "SG" }, { "SG", "SG2" }, { "SG2", "CB2" } });
    CAminoAcidHydrogenSite site;
    // Recognition and template choice are separate results: the call succeeds because the backbone
    // is intact, and a templateIndex of -1 reports that no template fits.
    ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(&s["CA"], site));
    EXPECT_EQ(s.Names(site.sideChain), (std::vector<std::string>{ "CB", "SG" })); // the bridge is not followed
    EXPECT_EQ(site.templateIndex, -1); // SG has two heavy neighbours

    Skeleton chain;
    AddBackbone(chain, Inner);
    chain.Add("C0", 6);
    chain.Bond("CA", "C0");
    for (int i = 1; i < 20; ++i) {
        chain.Add("C" + std::to_string(i), 6);
        chain.Bond("C" + std::to_string(i - 1), "C" + std::to_string(i));
    }
    ASSERT_TRUE(CResidueHydrogenTemplates::FindAminoAcid(&chain["CA"], site));
    EXPECT_EQ(site.templateIndex, -1);
}

// CA still has its nitrogen, carbonyl carbon and CB here. The chlorine makes the call itself fail,
// unlike the disulfide, which is recognised but gets no template.
TEST(AminoAcidSite, AnotherElementBesideTheCarbonEndsTheSearch)
{
    Skeleton s;
    AddAlanine(s, Inner);
    s.Add("Cl", 17);
    s.Bond("CA", "Cl");
    CAminoAcidHydrogenSite site;
    EXPECT_FALSE(CResidueHydrogenTemplates::FindAminoAcid(&s["CA"], site));
}

// A nucleotide: sugar (ribose or deoxyribose) with a free or phosphate-bound
// 3' and 5' oxygen, and adenine or cytosine.
struct NucleotideShape
{
    bool ribose = false;
    bool phosphate3 = true;
    bool phosphate5 = true;
    bool cytosine = false;
};

// No hydrogens are added, so a free hydroxyl is an oxygen with a single neighbour. The base hangs
// on C1' by N9 in adenine and by N1 in cytosine, and the base walk starts at that nitrogen.
void AddNucleotide(Skeleton& s, const NucleotideShape& shape)
{
    AddChain(s, { { "C1'", 6 }, { "C2'", 6 }, { "C3'", 6 }, { "C4'", 6 }, { "O4'", 8 }, { "O3'", 8 }, { "C5'", 6 }, { "O5'", 8 } },
             { { "C1'", "C2'" }, { "C2'", "C3'" }, { "C3'", "C4'" }, { "C4'", "O4'" }, { "O4'", "C1'" },
               { "C3'", "O3'" }, { "C4'", "C5'" }, { "C5'", "O5'" } });
    s.MarkFiveRing({ "C1'", "C2'", "C3'", "C4'", "O4'" });
    if (shape.ribose) {
        s.Add("O2'", 8);
        s.Bond("C2'", "O2'");
    }
    // P3 ends in three oxygens without another neighbour, O5'next among them, and the site is
    // still accepted. The limit tested further down concerns the phosphorus on O5'.
    if (shape.phosphate3) {
        AddChain(s, { { "P3", 15 }, { "OP3a", 8 }, { "OP3b", 8 }, { "O5'next", 8 } },
                 { { "O3'", "P3" }, { "P3", "OP3a" }, { "P3", "OP3b" }, { "P3", "O5'next" } });
    }
    // C3'prev gives O3'prev a second neighbour, so just OP1 and OP2 count as terminal oxygens. A
    // third one would make FindNucleotide refuse the site.
    if (shape.phosphate5) {
        AddChain(s, { { "P", 15 }, { "OP1", 8 }, { "OP2", 8 }, { "O3'prev", 8 }, { "C3'prev", 6 } },
                 { { "O5'", "P" }, { "P", "OP1" }, { "P", "OP2" }, { "P", "O3'prev" }, { "O3'prev", "C3'prev" } });
    }
    if (shape.cytosine) {
        AddChain(s, { { "N1", 7 }, { "C6", 6 }, { "C2", 6 }, { "O2", 8 }, { "N3", 7 }, { "C4", 6 }, { "N4", 7 }, { "C5", 6 } },
                 { { "C1'", "N1" }, { "N1", "C6" }, { "N1", "C2" }, { "C2", "O2" }, { "C2", "N3" }, { "N3", "C4" },
                   { "C4", "N4" }, { "C4", "C5" }, { "C5", "C6" } });
        s.MarkSixRing({ "N1", "C2", "N3", "C4", "C5", "C6" });
    } else {
        // C8 bonded to N9 before C4: the walk order must come from the sort.
        AddChain(s, { { "N9", 7 }, { "C8", 6 }, { "N7", 7 }, { "C5", 6 }, { "C4", 6 }, { "N3", 7 }, { "C2", 6 }, { "N1", 7 },
                      { "C6", 6 }, { "N6", 7 } },
                 { { "C1'", "N9" }, { "N9", "C8" }, { "C8", "N7" }, { "N7", "C5" }, { "C5", "C4" }, { "C4", "N9" },
                   { "C4", "N3" }, { "N3", "C2" }, { "C2", "N1" }, { "N1", "C6" }, { "C6", "C5" }, { "C6", "N6" } });
        s.MarkFiveRing({ "N9", "C8", "N7", "C5", "C4" });
        s.MarkSixRing({ "C4", "N3", "C2", "N1", "C6", "C5" });
    }
}

TEST(NucleotideSite, AdenineWalkAndDeoxySugarInsideAChain)
{
    Skeleton s;
    AddNucleotide(s, NucleotideShape());
    CNucleotideHydrogenSite site;
    ASSERT_TRUE(CResidueHydrogenTemplates::FindNucleotide(&s["C1'"], site));
    // Breadth first from N9: C4 and C8, then C5 and N3 from C4, then N7 from C8. Of two carbons
    // the one with the larger neighbour sum leads: C4 has N9, C5 and N3 (20), C8 has N9 and N7
    // (14). Side chains go the other way, with isoleucine's methyl ahead of CG1.
    EXPECT_EQ(s.Names(site.base),
              (std::vector<std::string>{ "N9", "C4", "C8", "C5", "N3", "N7", "C6", "C2", "N1", "N6" }));
    EXPECT_EQ(site.baseTemplate, 0);
    EXPECT_EQ(site.sugarTemplate, 4); // deoxy, both ends bonded on
    EXPECT_EQ(site.c1, &s["C1'"]);
    EXPECT_EQ(site.c2, &s["C2'"]);
    EXPECT_EQ(site.o2, nullptr);
    EXPECT_EQ(site.c3, &s["C3'"]);
    EXPECT_EQ(site.o3, &s["O3'"]);
    EXPECT_EQ(site.c4, &s["C4'"]);
    EXPECT_EQ(site.o4, &s["O4'"]);
    EXPECT_EQ(site.o5, &s["O5'"]);
    EXPECT_EQ(site.c5, &s["C5'"]);
    EXPECT_EQ(site.phosphorus, &s["P"]);
    EXPECT_EQ(site.terminalOxygens[0], &s["OP1"]);
    EXPECT_EQ(site.terminalOxygens[1], &s["OP2"]);

    // Only C1' starts a match.
    for (const char* other : { "C2'", "C4'", "C8", "C5'" })
        EXPECT_FALSE(CResidueHydrogenTemplates::FindNucleotide(&s[other], site)) << other;
}

TEST(NucleotideSite, CytosineWalk)
{
    Skeleton s;
    NucleotideShape shape;
    shape.cytosine = true;
    AddNucleotide(s, shape);
    CNucleotideHydrogenSite site;
    ASSERT_TRUE(CResidueHydrogenTemplates::FindNucleotide(&s["C1'"], site));
    // C2 precedes C6 by the same rule: N1, O2 and N3 add up to 22, N1 and C5 to 13. Between N3 and
    // O2 the element decides, 7 before 8.
    EXPECT_EQ(s.Names(site.base), (std::vector<std::string>{ "N1", "C2", "C6", "N3", "O2", "C5", "C4", "N4" }));
    EXPECT_EQ(site.baseTemplate, 1);
}

// The template number is 4 for a deoxy sugar, plus 1 for a free 3' end, plus 2 for a free 5' end.
// A deoxy sugar with just its 5' end free gives 4 + 2 = 6. The combination not listed, 4, is
// covered by the adenine test.
TEST(NucleotideSite, SugarKindFromTheFreeHydroxyls)
{
    struct Case
    {
        bool ribose, phosphate3, phosphate5;
        int sugarTemplate;
    };
    for (const Case& c : { Case{ true, true, true, 0 }, Case{ true, false, true, 1 }, Case{ true, true, false, 2 },
                           Case{ true, false, false, 3 }, Case{ false, false, true, 5 }, Case{ false, true, false, 6 },
                           Case{ false, false, false, 7 } }) {
        Skeleton s;
        NucleotideShape shape;
        shape.ribose = c.ribose;
        shape.phosphate3 = c.phosphate3;
        shape.phosphate5 = c.phosphate5;
        AddNucleotide(s, shape);
        CNucleotideHydrogenSite site;
        ASSERT_TRUE(CResidueHydrogenTemplates::FindNucleotide(&s["C1'"], site)) << c.sugarTemplate;
        EXPECT_EQ(site.sugarTemplate, c.sugarTemplate);
        EXPECT_EQ(site.free3Prime, !c.phosphate3);
        EXPECT_EQ(site.free5Prime, !c.phosphate5);
        EXPECT_EQ(site.o2 != nullptr, c.ribose);
    }
}

TEST(NucleotideSite, RejectsAPhosphateWithThreeTerminalOxygensAndOtherSugars)
{
    Skeleton s;
    NucleotideShape shape;
    shape.phosphate5 = false;
    AddNucleotide(s, shape);
    AddChain(s, { { "P", 15 }, { "OP1", 8 }, { "OP2", 8 }, { "OP3", 8 } },
             { { "O5'", "P" }, { "P", "OP1" }, { "P", "OP2" }, { "P", "OP3" } });
    CNucleotideHydrogenSite site;
    EXPECT_FALSE(CResidueHydrogenTemplates::FindNucleotide(&s["C1'"], site));

    // A methylated 2' oxygen is no ribose hydroxyl.
    Skeleton methyl;
    NucleotideShape riboseShape;
    riboseShape.ribose = true;
    AddNucleotide(methyl, riboseShape);
    // The added carbon gives O2' a second neighbour, and the whole nucleotide is refused; it must
    // not fall back to a deoxy template.
    methyl.Add("CM2", 6);
    methyl.Bond("O2'", "CM2");
    EXPECT_FALSE(CResidueHydrogenTemplates::FindNucleotide(&methyl["C1'"], site));

    // Without the ring marks nothing is a sugar.
    Skeleton unmarked;
    AddNucleotide(unmarked, NucleotideShape());
    unmarked["C1'"].SetFlag(CAtom::FiveRingFlag, false);
    EXPECT_FALSE(CResidueHydrogenTemplates::FindNucleotide(&unmarked["C1'"], site));
}

TEST(NucleotideSite, ModifiedBaseMatchesNoBaseTemplate)
{
    Skeleton s;
    AddNucleotide(s, NucleotideShape());
    s.Add("CM", 6);
    s.Bond("N6", "CM"); // N6-methyladenine: eleven base atoms
    CNucleotideHydrogenSite site;
    // An unmatched base leaves the call successful; baseTemplate reports -1 and the walked atoms
    // stay in base.
    ASSERT_TRUE(CResidueHydrogenTemplates::FindNucleotide(&s["C1'"], site));
    EXPECT_EQ(site.base.size(), 11u);
    EXPECT_EQ(site.baseTemplate, -1);
}

} // namespace
