#ifndef VELORIX_RBUILDER_ATOMS_ATOMREORDER_H
#define VELORIX_RBUILDER_ATOMS_ATOMREORDER_H

#include <vector>

class CAtom;
class CAtomList;

// Gives the list a new order (every one of its atoms once) in one pass,
// without a signal; atoms that leave one of the first three places get the
// optimisation flags of the coordinates they gain. False when nothing moved
// or the order is not a permutation of the list's atoms.
bool ReorderAtomList(CAtomList& list, const std::vector<CAtom*>& order);

#endif
