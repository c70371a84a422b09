#ifndef VELORIX_RBUILDER_PDB_RESIDUEBONDTYPES_H
#define VELORIX_RBUILDER_PDB_RESIDUEBONDTYPES_H

class CAtom;

// Bond types of one standard residue: the bonds that distance bonding found
// inside an amino acid or a nucleotide get the types of their residue. No
// bond is made or deleted; a bond the residue should have but lacks is
// reported to the debug output and skipped. The molecule's residue bond
// repair recognises the residues and passes their atoms by role.

// record: the amino-acid template record (0 to 33; above does nothing).
// sideChain holds the side-chain heavy atoms in the record's heavy-atom
// order (up to 10; may be null for records without a side chain).
void FixResidueBonds_AA(int record, CAtom* unused, CAtom* n, CAtom* ca, CAtom* c, CAtom* const* sideChain);

// base: 0 A, 1 C, 2 G, 3 T, 4 U (above does nothing). o2 is null for DNA,
// p (and with it op1, op2) null at a 5' end. baseAtoms holds the base heavy
// atoms in the base record's heavy-atom order (up to 11).
void FixResidueBonds_NS(int base, CAtom* unused, CAtom* c1, CAtom* c2, CAtom* o2, CAtom* c3, CAtom* o3, CAtom* c4,
                        CAtom* c5, CAtom* o4, CAtom* o5, CAtom* p, CAtom* op1, CAtom* op2,
                        CAtom* const* baseAtoms);

#endif
