#ifndef VELORIX_RBUILDER_PDB_RESIDUETEMPLATE_H
#define VELORIX_RBUILDER_PDB_RESIDUETEMPLATE_H

// The AMBER residue templates of proteins and nucleic acids: atom types, hydrogen
// and neighbour counts and the AMBER94 partial charges of every standard residue
// in each terminal form. The AMBER typing of an atom list matches residues
// against them and keeps in every atom a residue-template index (record x 100 +
// variant) that points back here; hydrogen addition reads the counts. The data
// lives in residuetemplatedata.cpp, generated from a public residue library.
//
// A charge that a variant does not define holds HUGE_VAL, which an atom's MM
// charge reads as "unset". Atom types are indices into the AMBER type-name
// table of the atom model ("CT" = 15, "HC" = 7, ...).

// One standard amino acid (with its protonation form) or a cap, water or ion.
struct CAminoAcidTemplate
{
    // Rows of the backbone charges.
    enum BackboneAtom { CA = 0, HA, N, C, H, O, BackboneAtomCount };
    // Charge variants; the backbone-hydrogen block also has BothTerminal.
    enum Variant { Internal = 0, NTerminal, CTerminal, BothTerminal };
    // Rows of the backbone-hydrogen block.
    enum BackboneHydrogenRow { HydrogensOnCA = 0, HydrogensOnN, CoordinationOfCA, CoordinationOfN };
    static constexpr int MaxSideChainAtoms = 20;

    // Internal, N-terminal and C-terminal names; the fourth (both terminal) is "".
    const char* name[4];
    // Charges of CA, HA, N, C, H, O for the internal, N-terminal and C-terminal
    // variants. The N-terminal H entry is the charge of each amino hydrogen, the
    // C-terminal O entry that of each carboxylate oxygen. Proline has no amide
    // hydrogen: its H entry is 0 and counts for no atom.
    double backboneCharge[BackboneAtomCount][3];
    // Rows HydrogensOnCA .. CoordinationOfN; columns the four variants.
    int backboneHydrogens[4][4];
    int atomCount;      // side-chain atoms, hydrogens included
    int heavyAtomCount; // side-chain heavy atoms
    int atomType[MaxSideChainAtoms]; // AMBER type of each side-chain atom, in collection order
    // Per heavy atom, in the order the heavy atoms appear among the atoms:
    int element[MaxSideChainAtoms];
    int hydrogenCount[MaxSideChainAtoms];
    int heavyNeighbours[MaxSideChainAtoms]; // CA included
    int coordination[MaxSideChainAtoms];    // 4 tetrahedral, 3 trigonal
    double sideChainCharge[MaxSideChainAtoms][3];
};

// One nucleic-acid base with its RNA and DNA charges.
struct CNucleotideBaseTemplate
{
    // Entries of the C1'/H1' charges.
    enum SugarCharge { RnaC1 = 0, RnaH1, DnaC1, DnaH1 };
    static constexpr int MaxBaseAtoms = 15;

    // RNA internal, 3'-end, 5'-end, both ends, then the same four for DNA.
    const char* name[8];
    double c1H1Charge[4];
    int atomCount;      // base atoms, hydrogens included
    int heavyAtomCount; // base heavy atoms
    int atomType[MaxBaseAtoms]; // breadth-first from the glycosidic nitrogen
    // Per heavy atom; the glycosidic nitrogen counts C1' as a neighbour, a ring
    // nitrogen without hydrogen has coordination 2, a carbonyl oxygen 1.
    int element[MaxBaseAtoms];
    int hydrogenCount[MaxBaseAtoms];
    int heavyNeighbours[MaxBaseAtoms];
    int coordination[MaxBaseAtoms];
    double rnaCharge[MaxBaseAtoms];
    double dnaCharge[MaxBaseAtoms];
};

// The sugar and phosphate of one nucleotide variant. One H2' slot stands for
// every H2' hydrogen, one H5' slot for both H5' hydrogens and one OP slot for
// both phosphate oxygens.
struct CNucleotideBackboneTemplate
{
    enum Slot {
        C1 = 0, H1, C2, H2, O2, HO2, C3, H3, O3, HO3, C4, H4, C5, H5, O5, HO5, P, OP, O4,
        SlotCount
    };

    double charge[SlotCount];
    int hydrogenCount[SlotCount]; // hydrogens on the slot's atom
    int coordination[SlotCount];  // 4 for heavy slots, 1 for hydrogen slots
};

constexpr int AminoAcidTemplateCount = 34;
constexpr int NucleotideBaseTemplateCount = 5;
constexpr int NucleotideBackboneTemplateCount = 8;
// Residue-template indices of nucleotides count their base records from here:
// (34 + base record) x 100 + variant.
constexpr int FirstNucleotideTemplateRecord = AminoAcidTemplateCount;

extern const CAminoAcidTemplate AminoAcidTemplateTable[AminoAcidTemplateCount];
extern const CNucleotideBaseTemplate NucleotideBaseTemplateTable[NucleotideBaseTemplateCount];
// Writable: the typing copies the matched base's C1'/H1' pair into the record of
// the variant before reading it, so those two slots hold the base typed last.
extern CNucleotideBackboneTemplate NucleotideBackboneTemplateTable[NucleotideBackboneTemplateCount];

// The name of a residue-template index as the atom list editor shows it:
// "" for a negative index or one that names no record or variant.
const char* ResidueTemplateName(int index);

#endif
