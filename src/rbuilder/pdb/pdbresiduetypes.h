#ifndef VELORIX_RBUILDER_PDB_PDBRESIDUETYPES_H
#define VELORIX_RBUILDER_PDB_PDBRESIDUETYPES_H

#include <QString>
#include <vector>

// The residue types of PDB residue names: 1-20 the amino acids in
// alphabetical order of their three-letter names (protonation variants map to
// their parent), 21 water, 22-26 the ribonucleotides A, C, G, T, U, 27-31 the
// deoxyribonucleotides, 0 anything else; with the side-chain (or base) atom
// counts and the amino-acid pKa values of each type.
int ResidueTypeFromName(const QString& name);
bool IsStandardResidueName(const QString& name);
bool IsWaterResidueName(const char* name);
bool IsAminoAcidResidueType(int type);
bool IsNucleotideResidueType(int type);
bool IsDeoxyNucleotideResidueType(int type);
// Heavy atoms of the side chain or base, plus the backbone atoms on request.
int ResidueHeavyAtomCount(int type, bool withBackbone);
void ResidueElementCounts(int type, bool withBackbone, int& carbon, int& nitrogen, int& oxygen, int& sulfur,
                          int& phosphorus);
// group 1 the alpha-amino group, 2 the alpha-carboxyl group, 3 the side
// chain; HUGE_VAL where the type has no such value.
double AminoAcidPKa(int type, int group);

// A chain ID not yet in the used list (A-Z, free in either case, then 0-9),
// appended to the list; 0 with ok false when none is left.
char NextFreeChainID(std::vector<char>& used, bool* ok);

#endif
