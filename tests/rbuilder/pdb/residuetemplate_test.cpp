/*
 * Checks the residue-template tables against values written out a second time here, so that a
 * changed charge, atom order or hydrogen count makes a test fail. Exact comparisons cover a few
 * records, rules by record number cover whole tables, and sums of charges must reach whole net
 * charges. Records are addressed by bare index, and small helpers turn an index into the expected
 * chemistry, so inserting or moving a record upsets many tests at once. The tests read constant
 * tables and share no changing state, so they can run in any order.
 */
#include "rbuilder/pdb/residuetemplate.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

// The residue-template tables: the printed charge rows, the unset charges of
// each form, whole net charges, atom orders and counts, and index names.

namespace {

using Backbone = CNucleotideBackboneTemplate;
// Marks a table entry that has no charge, which is different from a charge of zero. Unlike a NaN
// it compares equal to itself, so EXPECT_EQ can match an unset entry against an unset expectation.
constexpr double None = HUGE_VAL;

// The AMBER type-name table of the atom model, by index.
const std::vector<std::string> AmberTypeNames = {
    "?",  "H?", "H",  "HW", "HO", "HS", "HA", "HC", "H1", "H2", "H3", "HP", "H4", "H5", "C?", "CT", "C",
    "CA", "CM", "CC", "CV", "CW", "CR", "CB", "C*", "CN", "CK", "CQ", "N?", "N",  "NA", "NB", "NC", "N*",
    "N2", "N3", "O?", "OW", "OH", "OS", "O",  "O2", "OM", "P?", "P",  "S?", "S",  "SH"};

// Returns the position in AmberTypeNames, for example 15 for CT; the match is case-sensitive. An
// unknown name records a failure and yields -1, and the calling test goes on running.
int AmberType(const std::string& name)
{
    for (size_t i = 0; i < AmberTypeNames.size(); ++i)
        if (AmberTypeNames[i] == name)
            return int(i);
    ADD_FAILURE() << "no AMBER type " << name;
    return -1;
}

// Exact comparison is right here because the mark is stored and never computed. It has to be
// filtered out before adding, since a single one would swamp a whole sum.
bool IsUnset(double charge) { return charge == HUGE_VAL; }

// --- Printed rows -----------------------------------------------------------

struct AminoAcidRow
{
    int record;
    double backbone[6][3]; // CA, HA, N, C, H, O x internal, N-terminal, C-terminal
    // One inner list per side-chain atom, hydrogens included, with the same three columns as the
    // backbone.
    std::vector<std::vector<double>> sideChain;
};

// Glycine (record 0) has a single side-chain entry that repeats its HA row: the second hydrogen on
// CA is kept as a side-chain atom. Record 24 has charges for the internal form alone, so its other
// two columns are unset.
const AminoAcidRow PrintedAminoAcidRows[] = {
    {0,
     {{-0.0252, -0.0100, -0.2493},
      {0.0698, 0.0895, 0.1056},
      {-0.4157, 0.2943, -0.3821},
      {0.5973, 0.6163, 0.7231},
      {0.2719, 0.1642, 0.2681},
      {-0.5679, -0.5722, -0.7855}},
     {{0.0698, 0.0895, 0.1056}}},
    {2,
     {{0.0337, 0.0962, -0.1747},
      {0.0823, 0.0889, 0.1067},
      {-0.4157, 0.1414, -0.3821},
      {0.5973, 0.6163, 0.7731},
      {0.2719, 0.1997, 0.2681},
      {-0.5679, -0.5722, -0.8055}},
     {{-0.1825, -0.0597, -0.2093},
      {0.0603, 0.0300, 0.0764},
      {0.0603, 0.0300, 0.0764},
      {0.0603, 0.0300, 0.0764}}},
    {24,
     {{0.0341, None, None},
      {0.0864, None, None},
      {-0.4157, None, None},
      {0.5973, None, None},
      {0.2719, None, None},
      {-0.5679, None, None}},
     {{-0.0316, None, None},
      {0.0488, None, None},
      {0.0488, None, None},
      {0.6462, None, None},
      {-0.5554, None, None},
      {-0.6376, None, None},
      {0.4747, None, None}}},
};

TEST(ResidueTemplate, PrintedAminoAcidRowsHoldExactly)
{
    for (const AminoAcidRow& row : PrintedAminoAcidRows) {
        SCOPED_TRACE("record " + std::to_string(row.record));
        const CAminoAcidTemplate& t = AminoAcidTemplateTable[row.record];
        // There are three charge columns although a fourth variant, with both ends free, exists
        // for the hydrogen counts.
        for (int atom = 0; atom < 6; ++atom)
            for (int variant = 0; variant < 3; ++variant)
                EXPECT_EQ(t.backboneCharge[atom][variant], row.backbone[atom][variant])
                    << "backbone atom " << atom << ", variant " << variant;
        // Has to be fatal: the loop below indexes row.sideChain up to atomCount and would run past
        // its end if the table held more atoms.
        ASSERT_EQ(t.atomCount, int(row.sideChain.size()));
        for (int atom = 0; atom < t.atomCount; ++atom)
            for (int variant = 0; variant < 3; ++variant)
                EXPECT_EQ(t.sideChainCharge[atom][variant], row.sideChain[atom][variant])
                    << "side-chain atom " << atom << ", variant " << variant;
    }
}

TEST(ResidueTemplate, PrintedAdenineRowHoldsExactly)
{
    const CNucleotideBaseTemplate& a = NucleotideBaseTemplateTable[0];
    // C1' and H1' for RNA, then the same pair for DNA. They sit with the base because their
    // charges depend on it.
    const double sugar[4] = {0.0394, 0.2007, 0.0431, 0.1838};
    const double rna[] = {-0.0251, 0.3053, 0.2006,  0.0515,  -0.6997, 0.1553, -0.6073,
                          0.7009,  0.5875, -0.7615, -0.9019, 0.0473,  0.4115, 0.4115};
    const double dna[] = {-0.0268, 0.3800, 0.1607,  0.0725,  -0.7417, 0.1877, -0.6175,
                          0.6897,  0.5716, -0.7624, -0.9123, 0.0598,  0.4167, 0.4167};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.c1H1Charge[i], sugar[i]) << i;
    ASSERT_EQ(a.atomCount, 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(a.rnaCharge[i], rna[i]) << "RNA atom " << i;
        EXPECT_EQ(a.dnaCharge[i], dna[i]) << "DNA atom " << i;
    }
}

// The whole backbone table as printed, slots C1' ... O4'.
TEST(ResidueTemplate, PrintedBackboneTableHoldsExactly)
{
    // C1' and H1' are unset here because the base table supplies them. HO3' and HO5' are unset
    // because both oxygens are bonded onward inside a chain; the DNA row also lacks O2' and HO2'.
    const double rnaInternal[Backbone::SlotCount] = {None,    None,    0.0670, 0.0972, -0.6139, 0.4186, 0.2022,
                                                     0.0615,  -0.5246, None,   0.1065, 0.1174,  0.0558, 0.0679,
                                                     -0.4989, None,    1.1662, -0.7760, -0.3548};
    const double dnaInternal[Backbone::SlotCount] = {None,    None,    -0.0854, 0.0718, None,    None,   0.0713,
                                                     0.0985,  -0.5232, None,    0.1629, 0.1176,  -0.0069, 0.0754,
                                                     -0.4954, None,    1.1659,  -0.7761, -0.3691};
    struct End { double o3, ho3, o5, ho5; };
    const End rnaEnds = {-0.6541, 0.4376, -0.6223, 0.4295};
    const End dnaEnds = {-0.6549, 0.4396, -0.6318, 0.4422};

    // Records 0 to 3 are RNA and 4 to 7 DNA. Within each four, the remainder is 0 for internal, 1
    // for a free 3' end, 2 for a free 5' end and 3 for both, so record 6 is DNA with a free 5'
    // end.
    for (int record = 0; record < NucleotideBackboneTemplateCount; ++record) {
        SCOPED_TRACE("record " + std::to_string(record));
        const bool dna = record >= 4;
        const bool threeEnd = record % 4 == 1 || record % 4 == 3;
        const bool fiveEnd = record % 4 == 2 || record % 4 == 3;
        const double* internal = dna ? dnaInternal : rnaInternal;
        // A fresh copy per record, so that the end values written below do not carry over into the
        // next one.
        std::vector<double> expected(internal, internal + Backbone::SlotCount);
        const End& ends = dna ? dnaEnds : rnaEnds;
        if (threeEnd) {
            expected[Backbone::O3] = ends.o3;
            expected[Backbone::HO3] = ends.ho3;
        }
        // A residue holds the phosphate on its 5' side, so a free 5' end loses P and OP as well as
        // changing O5'. A free 3' end leaves them in place.
        if (fiveEnd) {
            expected[Backbone::O5] = ends.o5;
            expected[Backbone::HO5] = ends.ho5;
            expected[Backbone::P] = None;
            expected[Backbone::OP] = None;
        }
        for (int slot = 0; slot < Backbone::SlotCount; ++slot)
            EXPECT_EQ(NucleotideBackboneTemplateTable[record].charge[slot], expected[slot]) << "slot " << slot;
    }
}

TEST(ResidueTemplate, BackboneSlotsCountTheirHydrogens)
{
    for (int record = 0; record < NucleotideBackboneTemplateCount; ++record) {
        SCOPED_TRACE("record " + std::to_string(record));
        const bool dna = record >= 4;
        const bool threeEnd = record % 4 == 1 || record % 4 == 3;
        const bool fiveEnd = record % 4 == 2 || record % 4 == 3;
        std::vector<int> hydrogens(Backbone::SlotCount, 0);
        hydrogens[Backbone::C1] = 1;
        hydrogens[Backbone::C2] = dna ? 2 : 1;
        hydrogens[Backbone::O2] = dna ? 0 : 1;
        hydrogens[Backbone::C3] = 1;
        hydrogens[Backbone::O3] = threeEnd ? 1 : 0;
        hydrogens[Backbone::C4] = 1;
        hydrogens[Backbone::C5] = 2;
        hydrogens[Backbone::O5] = fiveEnd ? 1 : 0;
        // Every slot outside this list is expected to have coordination 4, even the oxygens, and
        // the O2' slot that DNA does not use. Slots given no count above, such as P and O4', must
        // have no hydrogens.
        const std::vector<int> hydrogenSlots = {Backbone::H1, Backbone::H2, Backbone::HO2, Backbone::H3,
                                                Backbone::HO3, Backbone::H4, Backbone::H5, Backbone::HO5};
        for (int slot = 0; slot < Backbone::SlotCount; ++slot) {
            const bool hydrogenSlot =
                std::find(hydrogenSlots.begin(), hydrogenSlots.end(), slot) != hydrogenSlots.end();
            EXPECT_EQ(NucleotideBackboneTemplateTable[record].hydrogenCount[slot], hydrogens[slot]) << slot;
            EXPECT_EQ(NucleotideBackboneTemplateTable[record].coordination[slot], hydrogenSlot ? 1 : 4) << slot;
        }
    }
}

// --- Which forms carry charges ------------------------------------------------

enum class Charges { All, InternalOnly, None, AllZero };

// Records 23 and 28 have no charges at all, 24 to 27 have them for the internal form alone, and
// from 29 on the records carry a name but no atoms, with real zeros instead of unset marks.
// Everything else is fully charged.
Charges ChargesOfRecord(int record)
{
    if (record == 23 || record == 28)
        return Charges::None;
    if (record >= 24 && record <= 27)
        return Charges::InternalOnly;
    if (record >= 29)
        return Charges::AllZero;
    return Charges::All;
}

TEST(ResidueTemplate, UnsetChargesLieExactlyInTheFormsWithoutLibraryCharges)
{
    for (int record = 0; record < AminoAcidTemplateCount; ++record) {
        const CAminoAcidTemplate& t = AminoAcidTemplateTable[record];
        SCOPED_TRACE(t.name[0]);
        const Charges kind = ChargesOfRecord(record);
        for (int variant = 0; variant < 3; ++variant) {
            const bool unset = kind == Charges::None || (kind == Charges::InternalOnly && variant > 0);
            for (int atom = 0; atom < CAminoAcidTemplate::BackboneAtomCount; ++atom) {
                const double charge = t.backboneCharge[atom][variant];
                EXPECT_EQ(IsUnset(charge), unset) << "backbone atom " << atom << ", variant " << variant;
                // IsUnset() being false would accept any number, so the zeros need a check of
                // their own. The side-chain loop has nothing to do for these records, as their
                // atomCount is 0.
                if (kind == Charges::AllZero) {
                    EXPECT_EQ(charge, 0.0);
                }
            }
            for (int atom = 0; atom < t.atomCount; ++atom)
                EXPECT_EQ(IsUnset(t.sideChainCharge[atom][variant]), unset)
                    << "side-chain atom " << atom << ", variant " << variant;
        }
    }
}

TEST(ResidueTemplate, ThymineHasNoRnaAndUracilNoDnaCharges)
{
    // Base 3 is thymine and base 4 uracil. The comparison works both ways: a charge that should be
    // unset fails just like one that is absent from another base.
    for (int base = 0; base < NucleotideBaseTemplateCount; ++base) {
        const CNucleotideBaseTemplate& t = NucleotideBaseTemplateTable[base];
        SCOPED_TRACE(t.name[0]);
        const bool rnaUnset = base == 3;
        const bool dnaUnset = base == 4;
        EXPECT_EQ(IsUnset(t.c1H1Charge[CNucleotideBaseTemplate::RnaC1]), rnaUnset);
        EXPECT_EQ(IsUnset(t.c1H1Charge[CNucleotideBaseTemplate::RnaH1]), rnaUnset);
        EXPECT_EQ(IsUnset(t.c1H1Charge[CNucleotideBaseTemplate::DnaC1]), dnaUnset);
        EXPECT_EQ(IsUnset(t.c1H1Charge[CNucleotideBaseTemplate::DnaH1]), dnaUnset);
        for (int atom = 0; atom < t.atomCount; ++atom) {
            EXPECT_EQ(IsUnset(t.rnaCharge[atom]), rnaUnset) << atom;
            EXPECT_EQ(IsUnset(t.dnaCharge[atom]), dnaUnset) << atom;
        }
    }
}

// --- Net charges ---------------------------------------------------------------

// Net charge of each record's internal form, by its chemistry.
int InternalNetCharge(int record)
{
    switch (record) {
    case 5:  // Arg_R+
    case 13: // Hip
    case 19: // Lys_R+
        return 1;
    case 6:  // Asp_R-
    case 11: // Glu_R-
    case 25: // Cys_R-
        return -1;
    // Neutral forms of ionisable residues land here too, such as 14 and 15 for histidine, 23 for
    // arginine and 24 for aspartic acid.
    default:
        return 0;
    }
}

TEST(ResidueTemplate, EveryChargedAminoAcidFormAddsUpToItsNetCharge)
{
    for (int record = 0; record < AminoAcidTemplateCount; ++record) {
        const CAminoAcidTemplate& t = AminoAcidTemplateTable[record];
        for (int variant = 0; variant < 3; ++variant) {
            // CA can stand for the whole column because the unset-charge test above requires the
            // atoms of one variant to be all set or all unset.
            if (IsUnset(t.backboneCharge[CAminoAcidTemplate::CA][variant]))
                continue;
            SCOPED_TRACE(t.name[variant]);
            // The H entry once per hydrogen on N, the C-terminal O entry for both oxygens.
            const int hydrogensOnN = t.backboneHydrogens[CAminoAcidTemplate::HydrogensOnN][variant];
            const int oxygens = variant == CAminoAcidTemplate::CTerminal ? 2 : 1;
            double sum = 0;
            for (int atom = 0; atom < CAminoAcidTemplate::BackboneAtomCount; ++atom) {
                const double charge = t.backboneCharge[atom][variant];
                // N-terminal alanine has three hydrogens on N, so its H entry counts as 3 * 0.1997
                // = 0.5991. The other backbone entries add 0.3709 and the side chain 0.0300, which
                // makes exactly 1. HA counts once even in glycine, whose second one is in the side
                // chain.
                sum += charge * (atom == CAminoAcidTemplate::H ? hydrogensOnN
                                 : atom == CAminoAcidTemplate::O ? oxygens
                                                                 : 1);
            }
            for (int atom = 0; atom < t.atomCount; ++atom)
                sum += t.sideChainCharge[atom][variant];
            // Each terminus shifts the internal charge by one: Asp (record 6) is -1 inside a
            // chain, 0 at the N-terminus and -2 at the C-terminus. The name-only records are all
            // zeros and must not get this shift.
            const int net = record >= 29 ? 0
                            : InternalNetCharge(record) + (variant == CAminoAcidTemplate::NTerminal ? 1 : 0)
                                  - (variant == CAminoAcidTemplate::CTerminal ? 1 : 0);
            // The tolerance absorbs binary rounding only. The printed charges have four decimals,
            // so a slip in the last digit is 0.0001 and still fails.
            EXPECT_NEAR(sum, net, 1e-9);
        }
    }
}

// One base in one sugar and form: base, C1'/H1' and backbone, with one H2'
// slot per H2' hydrogen and the H5' and OP slots twice.
double NucleotideCharge(int base, int variant)
{
    const CNucleotideBaseTemplate& b = NucleotideBaseTemplateTable[base];
    const Backbone& backbone = NucleotideBackboneTemplateTable[variant];
    const bool dna = variant >= 4;
    double sum = dna ? b.c1H1Charge[CNucleotideBaseTemplate::DnaC1] + b.c1H1Charge[CNucleotideBaseTemplate::DnaH1]
                     : b.c1H1Charge[CNucleotideBaseTemplate::RnaC1] + b.c1H1Charge[CNucleotideBaseTemplate::RnaH1];
    for (int atom = 0; atom < b.atomCount; ++atom)
        sum += dna ? b.dnaCharge[atom] : b.rnaCharge[atom];
    // Starts at C2' because C1' and H1' were already added from the base record. Unset slots
    // belong to atoms that this form lacks, and are skipped.
    for (int slot = Backbone::C2; slot < Backbone::SlotCount; ++slot) {
        if (IsUnset(backbone.charge[slot]))
            continue;
        // A slot holds the charge of one atom, so paired atoms count twice. H2' is a pair in DNA
        // but a single hydrogen in RNA, where the other place is taken by O2'.
        const int times = slot == Backbone::H5 || slot == Backbone::OP ? 2 : slot == Backbone::H2 && dna ? 2 : 1;
        sum += times * backbone.charge[slot];
    }
    return sum;
}

// For RNA adenine inside a chain, C1' and H1' give 0.2401, the base -0.1241 and the backbone
// -1.1160, together -1. At the chain ends the values are not whole: -0.3081 with a free 5' end and
// -0.6919 with a free 3' end, so just their sum can be tested.
TEST(ResidueTemplate, NucleotidesAddUpToTheirPhosphateCharges)
{
    // Bases that carry charges with each sugar: RNA A, C, G, U; DNA A, C, G, T.
    const std::vector<std::pair<int, std::vector<int>>> sugars = {{0, {0, 1, 2, 4}}, {4, {0, 1, 2, 3}}};
    for (const auto& [first, bases] : sugars) {
        for (int base : bases) {
            SCOPED_TRACE(NucleotideBaseTemplateTable[base].name[first]);
            EXPECT_NEAR(NucleotideCharge(base, first), -1.0, 1e-9) << "internal: one phosphate";
            EXPECT_NEAR(NucleotideCharge(base, first + 3), 0.0, 1e-9) << "free nucleoside";
            // The library spreads the missing phosphate over both chain ends:
            // a 5'-end and a 3'-end residue together carry the one phosphate between them.
            EXPECT_NEAR(NucleotideCharge(base, first + 2) + NucleotideCharge(base, first + 1), -1.0, 1e-9);
        }
    }
}

// --- Atom order and counts ------------------------------------------------------

int ElementOf(const std::string& atomName)
{
    // Reads the first letter alone, which is enough because the heavy atoms in the lists are C, N,
    // O or S. A hydrogen name would record a failure and give 0.
    switch (atomName[0]) {
    case 'C': return 6;
    case 'N': return 7;
    case 'O': return 8;
    case 'S': return 16;
    }
    ADD_FAILURE() << "no heavy atom " << atomName;
    return 0;
}

struct AtomOrder
{
    bool base;
    int record;
    // Lists all atoms with hydrogens in their places, while heavy repeats the non-hydrogen atoms
    // in the same relative order.
    const char* atoms; // NAME(TYPE) ...
    const char* heavy; // NAME hydrogens/heavy neighbours/coordination, ...
};

// The order is a breadth-first walk with hydrogen first, then carbon, nitrogen and oxygen among
// the neighbours of one atom. For histidine, CG brings CD2 and ND1, CD2 brings HD2 and NE2, and
// ND1 brings HD1 and CE1. Without the hydrogens this is the order in which FindAminoAcid and
// FindNucleotide are expected to collect atoms, so a record can be compared position by position.
const AtomOrder PrintedOrders[] = {
    {false, 1, "CB(CT) HB2(HC) HB3(HC) CG(CT) HG2(HC) HG3(HC) CD(CT) HD2(H1) HD3(H1)",
     "CB 2/2/4, CG 2/2/4, CD 2/2/4"},
    {false, 5,
     "CB(CT) HB2(HC) HB3(HC) CG(CT) HG2(HC) HG3(HC) CD(CT) HD2(H1) HD3(H1) NE(N2) HE(H) CZ(CA) NH1(N2) NH2(N2) "
     "HH11(H) HH12(H) HH21(H) HH22(H)",
     "CB 2/2/4, CG 2/2/4, CD 2/2/4, NE 1/2/3, CZ 0/3/3, NH1 2/1/3, NH2 2/1/3"},
    {false, 10,
     "CB(CT) HB(HC) CG2(CT) CG1(CT) HG21(HC) HG22(HC) HG23(HC) HG12(HC) HG13(HC) CD1(CT) HD11(HC) HD12(HC) "
     "HD13(HC)",
     "CB 1/3/4, CG2 3/1/4, CG1 2/2/4, CD1 3/1/4"},
    {false, 13,
     "CB(CT) HB2(HC) HB3(HC) CG(CC) CD2(CW) ND1(NA) HD2(H4) NE2(NA) HD1(H) CE1(CR) HE2(H) HE1(H5)",
     "CB 2/2/4, CG 0/3/3, CD2 1/2/3, ND1 1/2/3, NE2 1/2/3, CE1 1/2/3"},
    {false, 22,
     "CB(CT) HB2(HC) HB3(HC) CG(C*) CD1(CW) CD2(CB) HD1(H4) NE1(NA) CE3(CA) CE2(CN) HE1(H) HE3(HA) CZ3(CA) "
     "CZ2(CA) HZ3(HA) CH2(CA) HZ2(HA) HH2(HA)",
     "CB 2/2/4, CG 0/3/3, CD1 1/2/3, CD2 0/3/3, NE1 1/2/4, CE3 1/2/3, CE2 0/3/3, CZ3 1/2/3, CZ2 1/2/3, "
     "CH2 1/2/3"},
    {false, 28,
     "CB(CT) HB2(HC) HB3(HC) CG(CA) CD1(CA) CD2(CA) HD1(HA) CE1(CA) HD2(HA) CE2(CA) HE1(HA) CZ(C) HE2(HA) OH(OM)",
     "CB 2/2/4, CG 0/3/3, CD1 1/2/3, CD2 1/2/3, CE1 1/2/3, CE2 1/2/3, CZ 0/3/3, OH 0/1/4"},
    {true, 0,
     "N9(N*) C4(CB) C8(CK) C5(CB) N3(NC) H8(H5) N7(NB) C6(CA) C2(CQ) N1(NC) N6(N2) H2(H5) H61(H) H62(H)",
     "N9 0/3/3, C4 0/3/3, C8 1/2/3, C5 0/3/3, N3 0/2/2, N7 0/2/2, C6 0/3/3, C2 1/2/3, N1 0/2/2, N6 2/1/3"},
    {true, 2,
     "N9(N*) C4(CB) C8(CK) C5(CB) N3(NC) H8(H5) N7(NB) C6(C) C2(CA) N1(NA) O6(O) N2(N2) H1(H) H21(H) H22(H)",
     "N9 0/3/3, C4 0/3/3, C8 1/2/3, C5 0/3/3, N3 0/2/2, N7 0/2/2, C6 0/3/3, C2 0/3/3, N1 1/2/3, O6 0/1/1, "
     "N2 2/1/3"},
    {true, 3,
     "N1(N*) C2(C) C6(CM) N3(NA) O2(O) H6(H4) C5(CM) H3(H) C4(C) C7(CT) O4(O) H71(HC) H72(HC) H73(HC)",
     "N1 0/3/3, C2 0/3/3, C6 1/2/3, N3 1/2/3, O2 0/1/1, C5 0/3/3, C4 0/3/3, C7 3/1/4, O4 0/1/1"},
};

template <class Template>
void ExpectOrder(const Template& t, const AtomOrder& order)
{
    std::vector<int> types;
    std::istringstream atoms(order.atoms);
    // Takes the text between the brackets: for CB(CT), of length 6 with the bracket at 2, it is
    // substr(3, 2), which gives CT. The atom names serve as a reading aid and are not compared.
    for (std::string item; atoms >> item;)
        types.push_back(AmberType(item.substr(item.find('(') + 1, item.size() - item.find('(') - 2)));
    // Leaves this function alone when it fails, so the remaining records are still checked by the
    // caller.
    ASSERT_EQ(t.atomCount, int(types.size()));
    for (size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(t.atomType[i], types[i]) << "atom " << i << " of " << order.atoms;

    std::istringstream heavy(order.heavy);
    int count = 0;
    // Each pass reads a name and a group such as 2/2/4, with the digits at positions 0, 2 and 4; a
    // trailing comma does no harm. Every count must be a single digit.
    for (std::string name, counts; heavy >> name >> counts; ++count) {
        SCOPED_TRACE(name);
        EXPECT_EQ(t.element[count], ElementOf(name));
        EXPECT_EQ(t.hydrogenCount[count], counts[0] - '0');
        // The neighbour on the backbone or sugar side is counted too: CB of proline has CA and CG,
        // its CD has CG and N, and N9 of a purine has C1' besides C4 and C8.
        EXPECT_EQ(t.heavyNeighbours[count], counts[2] - '0');
        EXPECT_EQ(t.coordination[count], counts[4] - '0');
    }
    // Catches heavy atoms in the table beyond those listed, which the loop above never looks at.
    EXPECT_EQ(t.heavyAtomCount, count);
}

TEST(ResidueTemplate, RecordsKeepTheirAtomsInCollectionOrder)
{
    for (const AtomOrder& order : PrintedOrders) {
        SCOPED_TRACE(std::string(order.base ? "base " : "amino acid ") + std::to_string(order.record));
        if (order.base)
            ExpectOrder(NucleotideBaseTemplateTable[order.record], order);
        else
            ExpectOrder(AminoAcidTemplateTable[order.record], order);
    }
}

TEST(ResidueTemplate, NeutralArginineDropsOneTerminalHydrogen)
{
    const CAminoAcidTemplate& charged = AminoAcidTemplateTable[5];
    const CAminoAcidTemplate& neutral = AminoAcidTemplateTable[23];
    ASSERT_EQ(neutral.atomCount, 17);
    // The charged form has 18 atoms and ends in four hydrogens of the same type, so removing any
    // one of them leaves the first 17 types unchanged.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(neutral.atomType[i], charged.atomType[i]) << i;
    ASSERT_EQ(neutral.heavyAtomCount, 7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(neutral.hydrogenCount[i], charged.hydrogenCount[i]) << i;
    // Only the total is fixed, so the single hydrogen may sit on either NH1 or NH2.
    EXPECT_EQ(neutral.hydrogenCount[5] + neutral.hydrogenCount[6], 3) << "NH1 and NH2";
    for (int i = 5; i < 7; ++i) {
        EXPECT_EQ(neutral.heavyNeighbours[i], 1);
        EXPECT_EQ(neutral.coordination[i], 3);
    }
}

TEST(ResidueTemplate, BackboneHydrogenBlockIsTheSameInEveryResidue)
{
    for (int record = 0; record < AminoAcidTemplateCount; ++record) {
        const CAminoAcidTemplate& t = AminoAcidTemplateTable[record];
        SCOPED_TRACE(t.name[0]);
        // The fourth variant, with both ends free, has hydrogen counts but no name.
        EXPECT_STREQ(t.name[3], "");
        const bool names = record >= 29;
        const int onN[4] = {1, 3, 1, 3};
        // Proline's ring carbon takes the place of one hydrogen on N, so it has one fewer than the
        // others in every variant: none inside a chain and two at a free N-terminus.
        const int onProlineN[4] = {0, 2, 0, 2};
        for (int variant = 0; variant < 4; ++variant) {
            EXPECT_EQ(t.backboneHydrogens[CAminoAcidTemplate::HydrogensOnCA][variant],
                      names ? 0 : record == 0 ? 2 : 1);
            EXPECT_EQ(t.backboneHydrogens[CAminoAcidTemplate::HydrogensOnN][variant],
                      names ? 0 : record == 1 ? onProlineN[variant] : onN[variant]);
            EXPECT_EQ(t.backboneHydrogens[CAminoAcidTemplate::CoordinationOfCA][variant], names ? 0 : 4);
            EXPECT_EQ(t.backboneHydrogens[CAminoAcidTemplate::CoordinationOfN][variant], names ? 0 : 4);
        }
        if (names) {
            EXPECT_EQ(t.atomCount, 0);
            EXPECT_EQ(t.heavyAtomCount, 0);
            EXPECT_STREQ(t.name[1], t.name[0]);
            EXPECT_STREQ(t.name[2], t.name[0]);
        }
    }
}

// --- Index names -------------------------------------------------------------

TEST(ResidueTemplate, IndexNames)
{
    // An index is 100 * record + variant: 2401 is record 24, variant 1. Amino acids take records 0
    // to 33 and the bases follow from 34, with the sugar form as variant, so 3602 is base 2
    // (guanine) as RNA with a free 5' end, and 3807 is base 4 (uracil) as DNA with both ends free.
    // Index 3 is a valid record whose fourth name is empty.
    const std::pair<int, const char*> cases[] = {
        {-1, ""},       {0, "Gly"},    {2401, "Asp_Nt_R0"}, {3, ""},      {522, ""} /* no variant 22 */,
        {3300, "CIM"},  {3400, "RA"},  {3602, "RG5"},       {3804, "DU"}, {3807, "DUN"},
        {3408, ""} /* no variant 8 */, {3900, ""} /* no base record 5 */,
    };
    // Compares text, and a null pointer does not equal an empty string, so an index out of range
    // has to return "" and not null.
    for (const auto& [index, name] : cases)
        EXPECT_STREQ(ResidueTemplateName(index), name) << index;
}

} // namespace
