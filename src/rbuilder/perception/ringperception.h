#ifndef VELORIX_RBUILDER_PERCEPTION_RINGPERCEPTION_H
#define VELORIX_RBUILDER_PERCEPTION_RINGPERCEPTION_H

#include <vector>

class CAtom;

// The perception passes behind CAtomList::PerceiveConjugation,
// CAtomList::PerceiveRings and CAtomList::HasFreeValence, over the atoms of
// a list in list order.

// Marks conjugation candidates (flag 0x10) and atoms of conjugated runs of
// at least three atoms (flag 0x1).
void MarkConjugation(const std::vector<CAtom*>& atoms);
// Sets the five-ring, six-ring and fused-ring marks of every atom. An atom
// in more rings than the search holds loses its ring marks; the atoms after
// it are still searched.
void MarkSmallRings(const std::vector<CAtom*>& atoms);
// True when some atom could still form a bond.
bool AnyFreeValence(const std::vector<CAtom*>& atoms);

#endif
