// Bond repair of standard residues after a PDB structure was read with
// standard bonding. The residue templates' bond tables come with the
// biomolecular editors; until then the bonds found from distances stay.

#include "rbuilder/molecule.h"

void CMolecule::FixAminoAcidBonds()
{
}

void CMolecule::FixNucleotideBonds()
{
}
