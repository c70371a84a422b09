#ifndef VELORIX_RBUILDER_MOLECULE_SYMMETRIZECOMMAND_H
#define VELORIX_RBUILDER_MOLECULE_SYMMETRIZECOMMAND_H

class CMolecule;

// The Symmetrize command of the Edit menu and the builder palette: the
// point group (for a molecule without a lattice only), then the space group,
// then one undo step whether or not atoms moved; a run that moved no atom
// says so on the status line (moleculesymmetrize.cpp).
void SymmetrizeStructure(CMolecule& molecule);

#endif
