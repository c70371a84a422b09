#ifndef VELORIX_RBUILDER_ATOMS_SPINMULTIPLICITY_H
#define VELORIX_RBUILDER_ATOMS_SPINMULTIPLICITY_H

// The spin multiplicity that fits a structure whose electron count (less the
// charge) has changed: a multiplicity whose parity no longer fits steps by
// one (a singlet becomes a doublet, a doublet a singlet, a triplet a
// doublet); 0, a multiplicity not given, stays 0.
int AdjustMultiplicity(int multiplicity, int electronCount);

#endif
