#ifndef VELORIX_RBUILDER_PERCEPTION_PATHCHIRAL_H
#define VELORIX_RBUILDER_PERCEPTION_PATHCHIRAL_H

#include <vector>

class CAtom;
class CAtomList;

// Breaks a tie between neighbours of a stereogenic centre that the priority
// classification leaves equal: explores the molecule outward from the tied
// neighbours (atList[first..last], highest priority first), one sphere at a
// time, and decides by the geometry where the paths meet, by descriptors
// already assigned along them, by contacts with equivalent centres and by
// spiro rings. True when the tie is decided; the decision may exchange
// entries of atList. Pass is the pass of the R/S assignment (0, 1, 2).
// Runs only while priority numbers are set; leaves its scratch marks on the
// atoms it visited.
bool TestPathChiral(CAtomList& list, CAtom* centre, std::vector<CAtom*>& atList, int first, int last, int pass);

#endif
