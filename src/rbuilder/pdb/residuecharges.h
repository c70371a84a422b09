#ifndef VELORIX_RBUILDER_PDB_RESIDUECHARGES_H
#define VELORIX_RBUILDER_PDB_RESIDUECHARGES_H

#include <vector>

class CAtom;

// The typing passes behind CAtomList::UpdateMMTypes and
// CAtomList::AssignResidueCharges, over the atoms of a list in list order.

// Runs the UFF, Dreiding and AMBER rules over every atom whose type was not
// set by the user; returns the number of atoms with an AMBER type afterwards
// (user-typed atoms not counted).
int AssignForceFieldTypes(const std::vector<CAtom*>& atoms);

// Recognises amino-acid residues, caps, water, ions and nucleotides from the
// AMBER types and bonds and gives their atoms the residue-template charges,
// codes and backbone roles. User charges are kept.
void AssignResidueTemplateCharges(const std::vector<CAtom*>& atoms);

#endif
