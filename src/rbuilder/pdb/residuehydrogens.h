#ifndef VELORIX_RBUILDER_PDB_RESIDUEHYDROGENS_H
#define VELORIX_RBUILDER_PDB_RESIDUEHYDROGENS_H

#include <vector>

class CAtom;

// An amino-acid residue found around an alpha carbon, with the residue
// template that gives its hydrogen counts.
struct CAminoAcidHydrogenSite
{
    CAtom* alphaCarbon = nullptr;
    CAtom* nitrogen = nullptr;
    CAtom* carbonylCarbon = nullptr;
    bool needsTerminalOxygen = false; // a C-terminal carbonyl with one oxygen
    int variant = 0;                  // 0 inner, 1 N-terminal, 2 C-terminal, 3 both ends
    std::vector<CAtom*> sideChain;    // in template order
    int templateIndex = -1;           // record of AminoAcidTemplateTable; -1 none
};

// A nucleotide found from its C1' carbon: the sugar atoms, the free 3' and 5'
// hydroxyls or the phosphate, and the base in walk order with the base
// template it matches.
struct CNucleotideHydrogenSite
{
    CAtom* c1 = nullptr;
    CAtom* c2 = nullptr;
    CAtom* o2 = nullptr; // null for a deoxy sugar
    CAtom* c3 = nullptr;
    CAtom* o3 = nullptr;
    CAtom* c4 = nullptr;
    CAtom* o4 = nullptr;
    CAtom* c5 = nullptr;
    CAtom* o5 = nullptr;
    CAtom* phosphorus = nullptr;               // null for a free 5' hydroxyl
    CAtom* terminalOxygens[2] = { nullptr, nullptr };
    bool free3Prime = false;
    bool free5Prime = false;
    int sugarTemplate = -1; // record of NucleotideBackboneTemplateTable
    std::vector<CAtom*> base; // from the nitrogen bonded to C1'
    int baseTemplate = -1;    // record of NucleotideBaseTemplateTable; -1 none
};

// Recognises the building blocks of proteins and nucleic acids whose
// hydrogens the molecule's hydrogen addition takes from fixed templates
// instead of valence rules. Reads the bonds and ring marks of the atoms and
// the residue names of their PDB data; changes nothing.
class CResidueHydrogenTemplates
{
public:
    // True when carbon is an alpha carbon (a site with templateIndex -1 is a
    // residue that matches no template).
    static bool FindAminoAcid(CAtom* carbon, CAminoAcidHydrogenSite& site);
    // True when c1 is the C1' of a nucleotide sugar whose 5' end is a free
    // hydroxyl or an accepted phosphate (the base may match no template).
    // Reads the ring marks as they are.
    static bool FindNucleotide(CAtom* c1, CNucleotideHydrogenSite& site);

    // The base walk from the nitrogen bonded to C1'; a walk that would take
    // more atoms than a base template holds ends early and returns false.
    static bool WalkBase(CAtom* baseNitrogen, CAtom* c1, std::vector<CAtom*>& base);
};

#endif
