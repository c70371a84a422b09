#ifndef VELORIX_RBUILDER_PERCEPTION_STEREOGEOMETRY_H
#define VELORIX_RBUILDER_PERCEPTION_STEREOGEOMETRY_H

class CAtom;

// Stereo descriptors read from 3-D coordinates (signed dihedral angles), for
// neighbours already put in priority order. Each returns a character code:
// the descriptor, '?' when the geometry leaves it undecided, or 0 when an
// angle cannot be measured.

// Atoms of real elements (1 to 109) take part in the priority
// classification; dummies, ghosts, open valences and the rest do not.
bool TakesPartInStereo(const CAtom* atom);

// Centre with its four neighbours, highest priority first: 'R' or 'S'.
int RSFromGeometry(const CAtom* centre, const CAtom* a, const CAtom* b, const CAtom* c, const CAtom* d);
// Axial chirality of a cumulated chain: substituent of the left end, the
// left end, the right end and a substituent of the right end.
int AxialRSFromGeometry(const CAtom* a, const CAtom* left, const CAtom* right, const CAtom* d);
// Double bond b=c with substituent a on b and d on c: 'Z' or 'E'.
int EZFromGeometry(const CAtom* a, const CAtom* b, const CAtom* c, const CAtom* d);

#endif
