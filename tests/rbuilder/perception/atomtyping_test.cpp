#include "rbuilder/atoms/atom.h"

#include "../moleculebuilder.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/perception/mmtypes.h"

#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>

// The per-atom force-field rules: AMBER, UFF and Dreiding types of small
// molecules whose types a chemist knows, with the states the rules write.

namespace {

using testmolecule::Molecule;

// Adds count hydrogens around an atom, each a little apart from the others.
void AddHydrogens(Molecule& m, int tag, int count)
{
    const double* p = m[tag].Position();
    static const double directions[4][3] = { { 1, 1, 1 }, { -1, -1, 1 }, { -1, 1, -1 }, { 1, -1, -1 } };
    for (int i = 0; i < count; ++i) {
        const double* d = directions[i];
        m.Add(1, p[0] + 0.63 * d[0], p[1] + 0.63 * d[1], p[2] + 0.63 * d[2]);
        m.Bond(tag, m.Count());
    }
}

// What the molecule's update sets before typing: oxidation number and lone
// electrons from the bonding summary.
void SetElectronCounts(Molecule& m)
{
    for (int tag = 1; tag <= m.Count(); ++tag) {
        CBondSummary summary;
        m[tag].BondSummary(summary);
        m[tag].SetOxidationNumber(summary.oxidationNumber);
        m[tag].SetLoneElectrons(summary.loneElectrons);
    }
}

void SetResonant(Molecule& m, std::initializer_list<int> tags)
{
    for (int tag : tags)
        m[tag].SetFlag(CAtom::ResonantFlag, true);
}

// --- Molecules (tag 1 first) --------------------------------------------------

void TypedMethane(Molecule& m) // C1, H2-5
{
    m.Add(6);
    AddHydrogens(m, 1, 4);
}

void Water(Molecule& m) // O1, H2, H3
{
    m.Add(8);
    AddHydrogens(m, 1, 2);
}

void TypedEthane(Molecule& m) // C1, C2, H3-8
{
    m.Add(6);
    m.Add(6, 1.54, 0, 0);
    m.Bond(1, 2);
    AddHydrogens(m, 1, 3);
    AddHydrogens(m, 2, 3);
}

void TypedMethanol(Molecule& m) // C1, O2, H3 on O, H4-6 on C
{
    m.Add(6);
    m.Add(8, 1.43, 0, 0);
    m.Bond(1, 2);
    AddHydrogens(m, 2, 1);
    AddHydrogens(m, 1, 3);
}

void Benzene(Molecule& m) // C1-6, H7-12
{
    for (int i = 0; i < 6; ++i)
        m.Add(6, 1.39 * std::cos(i * M_PI / 3), 1.39 * std::sin(i * M_PI / 3), 0);
    for (int i = 1; i <= 6; ++i)
        m.Bond(i, i % 6 + 1, CBond::Aromatic);
    for (int i = 0; i < 6; ++i) {
        m.Add(1, 2.47 * std::cos(i * M_PI / 3), 2.47 * std::sin(i * M_PI / 3), 0);
        m.Bond(i + 1, m.Count());
    }
    SetResonant(m, { 1, 2, 3, 4, 5, 6 });
}

void Acetonitrile(Molecule& m) // C1 methyl, C2 nitrile, N3, H4-6
{
    m.Add(6);
    m.Add(6, 1.46, 0, 0);
    m.Add(7, 2.62, 0, 0);
    m.Bond(1, 2);
    m.Bond(2, 3, CBond::Triple);
    AddHydrogens(m, 1, 3);
}

void HydrogenSulfide(Molecule& m) // S1, H2, H3
{
    m.Add(16);
    AddHydrogens(m, 1, 2);
}

void Sulfate(Molecule& m) // S1, O2-5
{
    m.Add(16);
    const double o[4][3] = { { 1, 1, 1 }, { -1, -1, 1 }, { -1, 1, -1 }, { 1, -1, -1 } };
    for (int i = 0; i < 4; ++i) {
        m.Add(8, o[i][0] * 0.85, o[i][1] * 0.85, o[i][2] * 0.85);
        m.Bond(1, m.Count(), i < 2 ? CBond::Double : CBond::Single);
    }
}

void TypedEthene(Molecule& m) // C1, C2, H3-6
{
    m.Add(6);
    m.Add(6, 1.33, 0, 0);
    m.Bond(1, 2, CBond::Double);
    AddHydrogens(m, 1, 2);
    AddHydrogens(m, 2, 2);
}

void Ethyne(Molecule& m) // C1, C2, H3, H4
{
    m.Add(6);
    m.Add(6, 1.20, 0, 0);
    m.Add(1, -1.06, 0, 0);
    m.Add(1, 2.26, 0, 0);
    m.Bond(1, 2, CBond::Triple);
    m.Bond(1, 3);
    m.Bond(2, 4);
}

// A carbonyl carbon C1 with O2 (double) and a third partner made by the
// caller, with a methyl C3 (H on it).
void CarbonylWithMethyl(Molecule& m)
{
    m.Add(6);
    m.Add(8, 0, 1.22, 0);
    m.Bond(1, 2, CBond::Double);
    m.Add(6, -1.3, -0.7, 0);
    m.Bond(1, 3);
    AddHydrogens(m, 3, 3);
}

void Acetone(Molecule& m) // C1 carbonyl, O2, C3 and C8 methyls
{
    CarbonylWithMethyl(m);
    m.Add(6, 1.3, -0.7, 0);
    m.Bond(1, m.Count());
    AddHydrogens(m, m.Count(), 3);
}

void Acetate(Molecule& m) // C1, O2 double, C3 methyl, O7 single
{
    CarbonylWithMethyl(m);
    m.Add(8, 1.2, -0.7, 0);
    m.Bond(1, 7);
}

void MethylAcetate(Molecule& m) // C1, O2 carbonyl, C3, O7 ester, C8 methoxy
{
    CarbonylWithMethyl(m);
    m.Add(8, 1.2, -0.7, 0);
    m.Bond(1, 7);
    m.Add(6, 2.4, 0, 0);
    m.Bond(7, 8);
    AddHydrogens(m, 8, 3);
}

void MethylAcetamide(Molecule& m) // C1, O2, C3, N7, H8 on N, C9 N-methyl
{
    CarbonylWithMethyl(m);
    m.Add(7, 1.2, -0.7, 0);
    m.Bond(1, 7);
    AddHydrogens(m, 7, 1);
    m.Add(6, 2.4, 0, 0);
    m.Bond(7, 9);
    AddHydrogens(m, 9, 3);
}

void Imidazole(Molecule& m) // N1(H), C2, N3, C4, C5; H6 on N1, H7-9 on C2, C4, C5
{
    for (int i = 0; i < 5; ++i)
        m.Add(i == 0 || i == 2 ? 7 : 6, 1.1 * std::cos(i * 2 * M_PI / 5), 1.1 * std::sin(i * 2 * M_PI / 5), 0);
    for (int i = 1; i <= 5; ++i)
        m.Bond(i, i % 5 + 1, CBond::Aromatic);
    for (int ring : { 1, 2, 4, 5 }) {
        const double* p = m[ring].Position();
        m.Add(1, p[0] * 1.9, p[1] * 1.9, 0);
        m.Bond(ring, m.Count());
    }
    SetResonant(m, { 1, 2, 3, 4, 5 });
}

void Lone(Molecule& m, int atomicNumber)
{
    m.Add(atomicNumber);
}

// --- Expected types -------------------------------------------------------------

struct TypingCase
{
    const char* what;
    void (*build)(Molecule&);
    int tag;
    const char* uff;      // nullptr: not checked
    const char* dreiding; // nullptr: not checked
    const char* amber;    // "?" for type 0
};

std::string Name(int index, int forceField)
{
    return MMTypeName(index, forceField).toStdString();
}

class AtomTyping : public testing::TestWithParam<TypingCase>
{
};

TEST_P(AtomTyping, AssignsTheKnownTypes)
{
    const TypingCase& c = GetParam();
    Molecule m;
    c.build(m);
    SetElectronCounts(m);
    CAtom& atom = m[c.tag];
    atom.AssignMMTypes();
    if (c.uff) {
        EXPECT_EQ(Name(atom.GetMMType(UFFForceField), UFFForceField), c.uff);
        EXPECT_EQ(atom.GetMMTypeState(UFFForceField), CAtom::TypeByRules);
    }
    if (c.dreiding) {
        EXPECT_EQ(Name(atom.GetMMType(DreidingForceField), DreidingForceField), c.dreiding);
        EXPECT_EQ(atom.GetMMTypeState(DreidingForceField), CAtom::TypeByRules);
    }
    EXPECT_EQ(Name(atom.GetMMType(AMBERForceField), AMBERForceField), c.amber);
    EXPECT_EQ(atom.GetMMTypeState(AMBERForceField),
              std::string(c.amber) == "?" ? CAtom::TypeUnassigned : CAtom::TypeByRules);
}

const TypingCase TypingCases[] = {
    { "methane carbon", TypedMethane, 1, "C_3", "C_3", "CT" },
    { "methane hydrogen", TypedMethane, 2, "H_", "H_", "HC" },
    { "water oxygen", Water, 1, "O_3", "O_3", "OW" },
    { "water hydrogen", Water, 2, "H_", "H_", "HW" },
    { "ethane carbon", TypedEthane, 2, "C_3", "C_3", "CT" },
    { "ethane hydrogen", TypedEthane, 8, nullptr, nullptr, "HC" },
    { "methanol oxygen", TypedMethanol, 2, "O_3", "O_3", "OH" },
    { "methanol hydroxyl hydrogen", TypedMethanol, 3, nullptr, nullptr, "HO" },
    { "methanol carbon", TypedMethanol, 1, "C_3", "C_3", "CT" },
    { "methanol methyl hydrogen", TypedMethanol, 4, nullptr, nullptr, "H1" },
    { "benzene carbon", Benzene, 3, "C_R", "C_R", "CA" },
    { "benzene hydrogen", Benzene, 9, "H_", "H_", "HA" },
    { "acetonitrile methyl carbon", Acetonitrile, 1, "C_3", "C_3", "CT" },
    { "acetonitrile nitrile carbon", Acetonitrile, 2, "C_1", "C_1", "CY" },
    { "acetonitrile nitrogen", Acetonitrile, 3, "N_1", "N_1", "NY" },
    { "hydrogen sulfide sulfur", HydrogenSulfide, 1, "S_3+2", "S_3", "?" },
    { "hydrogen sulfide hydrogen", HydrogenSulfide, 2, "H_", "H_", "HS" },
    { "sulfate sulfur", Sulfate, 1, "S_3+6", nullptr, "?" },
    { "ethene carbon", TypedEthene, 1, "C_2", "C_2", "CM" },
    { "ethyne carbon", Ethyne, 1, "C_1", "C_1", "CZ" },
    { "acetone carbonyl carbon", Acetone, 1, "C_2", "C_2", "C" },
    { "acetone oxygen", Acetone, 2, "O_2", "O_2", "OM" },
    { "acetate oxygen", Acetate, 2, nullptr, nullptr, "O2" },
    { "ester carbonyl oxygen", MethylAcetate, 2, nullptr, nullptr, "O" },
    { "ester oxygen", MethylAcetate, 7, nullptr, nullptr, "OS" },
    { "amide oxygen", MethylAcetamide, 2, nullptr, nullptr, "O" },
    { "amide nitrogen", MethylAcetamide, 7, nullptr, nullptr, "N" },
    { "amide hydrogen", MethylAcetamide, 8, nullptr, nullptr, "H" },
    { "imidazole carbon between the nitrogens", Imidazole, 2, nullptr, nullptr, "CR" },
    { "imidazole N-H nitrogen", Imidazole, 1, nullptr, nullptr, "NA" },
    { "imidazole two-connected nitrogen", Imidazole, 3, nullptr, nullptr, "NB" },
    { "imidazole carbon beside N-H", Imidazole, 5, nullptr, nullptr, "CW" },
    { "imidazole carbon beside the bare nitrogen", Imidazole, 4, nullptr, nullptr, "CV" },
    { "hydrogen between two ring nitrogens", Imidazole, 7, nullptr, nullptr, "H5" },
    { "hydrogen beside one ring nitrogen", Imidazole, 8, nullptr, nullptr, "H4" },
    { "sodium ion", [](Molecule& m) { Lone(m, 11); }, 1, "Na", "Na", "IP" },
    { "chloride", [](Molecule& m) { Lone(m, 17); }, 1, nullptr, nullptr, "IM" },
    { "helium", [](Molecule& m) { Lone(m, 2); }, 1, nullptr, nullptr, "?" },
    { "boron", [](Molecule& m) { Lone(m, 5); }, 1, nullptr, nullptr, "?" },
    { "silicon", [](Molecule& m) { Lone(m, 14); }, 1, nullptr, nullptr, "?" },
};

INSTANTIATE_TEST_SUITE_P(Molecules, AtomTyping, testing::ValuesIn(TypingCases),
                         [](const testing::TestParamInfo<TypingCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// --- Fused rings, purines, charged amines and sulfur ------------------------------
// Ring atoms are laid out on a line: the typing reads bonds, not distances.

// Adds a hydrogen bonded to the atom at tag.
void AddHydrogen(Molecule& m, int tag)
{
    const double* p = m[tag].Position();
    m.Add(1, p[0], p[1] + 1.0, p[2]);
    m.Bond(tag, m.Count());
}

// 3-Methylindole. N1(H) C2(H) C3(CH3) C3a C4(H) C5(H) C6(H) C7(H) C7a as tags
// 1-9: five-ring N1-C2-C3-C3a-C7a, six-ring C3a-C4-C5-C6-C7-C7a, all ring bonds
// aromatic and every ring atom resonant. Then H10 on N1, H11 on C2, C12 the
// methyl on C3 with H13-15, H16 on C4.
void Methylindole(Molecule& m)
{
    const int elements[9] = { 7, 6, 6, 6, 6, 6, 6, 6, 6 };
    for (int i = 0; i < 9; ++i)
        m.Add(elements[i], 1.4 * i, 0, 0);
    for (auto bond : { std::pair<int, int>{ 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 9 }, { 9, 1 }, { 4, 5 }, { 5, 6 },
                       { 6, 7 }, { 7, 8 }, { 8, 9 } })
        m.Bond(bond.first, bond.second, CBond::Aromatic);
    SetResonant(m, { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    AddHydrogen(m, 1);
    AddHydrogen(m, 2);
    m.Add(6, 2.8, -1.5, 0);
    m.Bond(3, 12);
    AddHydrogens(m, 12, 3);
    AddHydrogen(m, 5);
    for (int ring : { 6, 7, 8 })
        AddHydrogen(m, ring);
}

// 9-Methyladenine. N1 C2(H) N3 C4 C5 C6 N7 C8(H) N9 as tags 1-9: six-ring
// N1-C2-N3-C4-C5-C6, five-ring C4-C5-N7-C8-N9, ring bonds aromatic, ring atoms
// resonant. N10 the amino nitrogen on C6 with H11, H12; H13 on C2, H14 on C8;
// C15 the methyl on N9 with H16-18. The amino bond is single unless drawn
// aromatic, as the resonance of an amidine-like group can be written.
void MethyladenineWithAminoBond(Molecule& m, int aminoBond)
{
    const int elements[9] = { 7, 6, 7, 6, 6, 6, 7, 6, 7 };
    for (int i = 0; i < 9; ++i)
        m.Add(elements[i], 1.4 * i, 0, 0);
    for (auto bond : { std::pair<int, int>{ 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 5, 6 }, { 6, 1 }, { 5, 7 },
                       { 7, 8 }, { 8, 9 }, { 9, 4 } })
        m.Bond(bond.first, bond.second, CBond::Aromatic);
    SetResonant(m, { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    m.Add(7, 7.0, -1.5, 0);
    m.Bond(6, 10, aminoBond);
    AddHydrogen(m, 10);
    AddHydrogen(m, 10);
    AddHydrogen(m, 2);
    AddHydrogen(m, 8);
    m.Add(6, 11.2, -1.5, 0);
    m.Bond(9, 15);
    AddHydrogens(m, 15, 3);
}

void Methyladenine(Molecule& m)
{
    MethyladenineWithAminoBond(m, CBond::Single);
}

void MethyladenineAromaticAmino(Molecule& m)
{
    MethyladenineWithAminoBond(m, CBond::Aromatic);
}

void Methylammonium(Molecule& m) // C1, N2, H3-5 on C, H6-8 on N
{
    m.Add(6);
    m.Add(7, 1.5, 0, 0);
    m.Bond(1, 2);
    AddHydrogens(m, 1, 3);
    AddHydrogens(m, 2, 3);
}

void DimethylSulfide(Molecule& m) // S1, C2, C3, H on the carbons
{
    m.Add(16);
    m.Add(6, 1.8, 0, 0);
    m.Add(6, -0.5, 1.7, 0);
    m.Bond(1, 2);
    m.Bond(1, 3);
    AddHydrogens(m, 2, 3);
    AddHydrogens(m, 3, 3);
}

void Methanethiol(Molecule& m) // S1, C2, H3 on S, H4-6 on C
{
    m.Add(16);
    m.Add(6, 1.8, 0, 0);
    m.Bond(1, 2);
    AddHydrogens(m, 1, 1);
    AddHydrogens(m, 2, 3);
}

void DimethylDisulfide(Molecule& m) // S1, S2, C3 on S1, C4 on S2
{
    m.Add(16);
    m.Add(16, 2.05, 0, 0);
    m.Add(6, -0.5, 1.7, 0);
    m.Add(6, 2.5, 1.7, 0);
    m.Bond(1, 2);
    m.Bond(1, 3);
    m.Bond(2, 4);
    AddHydrogens(m, 3, 3);
    AddHydrogens(m, 4, 3);
}

void Methanethiolate(Molecule& m) // S1, C2, H3-5 on C
{
    m.Add(16);
    m.Add(6, 1.8, 0, 0);
    m.Bond(1, 2);
    AddHydrogens(m, 2, 3);
}

// Each expected type follows the typing rules by hand (the rule that decides
// is named).
const TypingCase FusedRingAndPurineCases[] = {
    // Ring-fusion carbons: CN when a C partner carries H and an N partner carries H.
    { "methylindole C3a fusion carbon beside no N-H", Methylindole, 4, nullptr, nullptr, "CB" },
    { "methylindole C7a fusion carbon beside N-H", Methylindole, 9, nullptr, nullptr, "CN" },
    // Five-ring carbons by their ring neighbours.
    { "methylindole C3 between two carbons", Methylindole, 3, nullptr, nullptr, "C*" },
    { "methylindole C2 beside N-H", Methylindole, 2, nullptr, nullptr, "CW" },
    { "methylindole N1 with hydrogen", Methylindole, 1, nullptr, nullptr, "NA" },
    { "methylindole hydrogen on N1", Methylindole, 10, nullptr, nullptr, "H" },
    { "methylindole hydrogen on C2", Methylindole, 11, nullptr, nullptr, "H4" },
    { "methylindole six-ring carbon", Methylindole, 5, nullptr, nullptr, "CA" },
    { "methylindole six-ring hydrogen", Methylindole, 16, nullptr, nullptr, "HA" },
    { "methylindole methyl carbon", Methylindole, 12, nullptr, nullptr, "CT" },
    { "methylindole methyl hydrogen", Methylindole, 13, nullptr, nullptr, "HC" },
    // Purine: both fusion carbons have no H on their C or N partners.
    { "methyladenine C4 fusion carbon", Methyladenine, 4, nullptr, nullptr, "CB" },
    { "methyladenine C5 fusion carbon", Methyladenine, 5, nullptr, nullptr, "CB" },
    // Between two nitrogens, one of which carries a heavy atom: CK, not CR.
    { "methyladenine C8 between N7 and N9", Methyladenine, 8, nullptr, nullptr, "CK" },
    // Six-ring carbon between two two-connected nitrogens.
    { "methyladenine C2 between N1 and N3", Methyladenine, 2, nullptr, nullptr, "CQ" },
    { "methyladenine C6 with the amino group", Methyladenine, 6, nullptr, nullptr, "CA" },
    { "methyladenine N1 two-connected six-ring nitrogen", Methyladenine, 1, nullptr, nullptr, "NC" },
    { "methyladenine N3 two-connected six-ring nitrogen", Methyladenine, 3, nullptr, nullptr, "NC" },
    { "methyladenine N7 two-connected five-ring nitrogen", Methyladenine, 7, nullptr, nullptr, "NB" },
    // Three partners, no hydrogen, a carbon outside the ring.
    { "methyladenine N9 carrying the methyl", Methyladenine, 9, nullptr, nullptr, "N*" },
    // Single bonds only, three H-or-C partners.
    { "methyladenine amino nitrogen, single bond", Methyladenine, 10, nullptr, nullptr, "N3" },
    // A multiply bonded nitrogen in no ring, on a resonant carbon.
    { "methyladenine amino nitrogen, aromatic bond", MethyladenineAromaticAmino, 10, nullptr, nullptr, "N2" },
    { "methyladenine amino hydrogen", Methyladenine, 11, nullptr, nullptr, "H" },
    { "methyladenine hydrogen on C2 between two nitrogens", Methyladenine, 13, nullptr, nullptr, "H5" },
    { "methyladenine hydrogen on C8 between two nitrogens", Methyladenine, 14, nullptr, nullptr, "H5" },
    { "methyladenine methyl carbon", Methyladenine, 15, nullptr, nullptr, "CT" },
    // A hydrogen on a carbon beside a four-connected nitrogen.
    { "methylammonium carbon hydrogen", Methylammonium, 3, nullptr, nullptr, "HP" },
    { "methylammonium nitrogen", Methylammonium, 2, nullptr, nullptr, "N3" },
    { "methylammonium nitrogen hydrogen", Methylammonium, 6, nullptr, nullptr, "H" },
    // Sulfur by its partners.
    { "dimethyl sulfide sulfur", DimethylSulfide, 1, nullptr, nullptr, "S" },
    { "dimethyl disulfide sulfur", DimethylDisulfide, 1, nullptr, nullptr, "S" },
    { "methanethiol sulfur", Methanethiol, 1, nullptr, nullptr, "SH" },
    { "methanethiol hydrogen on sulfur", Methanethiol, 3, nullptr, nullptr, "HS" },
    { "methanethiolate sulfur, one bond", Methanethiolate, 1, nullptr, nullptr, "SH" },
};

INSTANTIATE_TEST_SUITE_P(FusedRingsAndPurines, AtomTyping, testing::ValuesIn(FusedRingAndPurineCases),
                         [](const testing::TestParamInfo<TypingCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Pseudo-elements get type 0 from every rule, as a full match.
TEST(AtomTypingPseudoElements, DummyGhostAndUnknownGetTypeZeroByRule)
{
    for (int element : { 0, 110, 111 }) {
        SCOPED_TRACE(element);
        CAtom atom(element, 0, 0, 0);
        atom.AssignUFFType();
        atom.AssignDreidingType();
        atom.AssignAmberType();
        for (int forceField : { UFFForceField, DreidingForceField, AMBERForceField }) {
            EXPECT_EQ(atom.GetMMType(forceField), 0);
            EXPECT_EQ(atom.GetMMTypeState(forceField), CAtom::TypeByRules);
        }
    }
}

// Without a row of the right oxidation number the first row of the right
// geometry is taken as a closest match; an element without rows keeps what
// it had.
TEST(AtomTypingRules, ClosestMatchesAndElementsWithoutRows)
{
    Molecule m;
    HydrogenSulfide(m);
    SetElectronCounts(m);
    m[1].SetOxidationNumber(3); // no S_3+3
    m[1].AssignUFFType();
    EXPECT_EQ(Name(m[1].GetMMType(UFFForceField), UFFForceField), "S_3+2");
    EXPECT_EQ(m[1].GetMMTypeState(UFFForceField), CAtom::TypeClosestMatch);

    CAtom rutherfordium(104, 0, 0, 0);
    rutherfordium.SetMMType(7, UFFForceField, CAtom::TypeExplicit);
    rutherfordium.SetMMType(9, DreidingForceField, CAtom::TypeExplicit);
    rutherfordium.AssignUFFType();
    rutherfordium.AssignDreidingType();
    EXPECT_EQ(rutherfordium.GetMMType(UFFForceField), 7);
    EXPECT_EQ(rutherfordium.GetMMTypeState(UFFForceField), CAtom::TypeExplicit);
    EXPECT_EQ(rutherfordium.GetMMType(DreidingForceField), 9);
}

// AssignMMTypes leaves a force field alone whose type is already set.
TEST(AtomTypingRules, AssignMMTypesOnlyFillsMissingTypes)
{
    Molecule m;
    TypedMethane(m);
    SetElectronCounts(m);
    m[1].SetMMType(9, UFFForceField, CAtom::TypeExplicit); // C_2 by hand
    m[1].AssignMMTypes();
    EXPECT_EQ(Name(m[1].GetMMType(UFFForceField), UFFForceField), "C_2");
    EXPECT_EQ(m[1].GetMMTypeState(UFFForceField), CAtom::TypeExplicit);
    EXPECT_EQ(Name(m[1].GetMMType(DreidingForceField), DreidingForceField), "C_3");
    EXPECT_EQ(Name(m[1].GetMMType(AMBERForceField), AMBERForceField), "CT");
}

} // namespace
