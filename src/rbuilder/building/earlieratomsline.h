#ifndef VELORIX_RBUILDER_BUILDING_EARLIERATOMSLINE_H
#define VELORIX_RBUILDER_BUILDING_EARLIERATOMSLINE_H

class CAtom;
class CAtomList;

// Whether the atoms before an atom (and with withAtom the atom itself) lie so
// nearly on one line that CMathUtil::AreCollinear holds for every three of
// them, whichever is the vertex. The earlier atoms are those a Z-matrix
// reference search for the atom may offer: the list's atoms at positions
// 0..last and those tagged 1..last + 1. False whenever that cannot be shown
// with a wide margin; a structure that is not a line is told apart at the
// first atom off the line.
bool EarlierAtomsOnOneLine(const CAtomList& list, const CAtom* atom, int last, bool withAtom);

#endif
