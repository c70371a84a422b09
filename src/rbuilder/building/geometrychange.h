#ifndef VELORIX_RBUILDER_BUILDING_GEOMETRYCHANGE_H
#define VELORIX_RBUILDER_BUILDING_GEOMETRYCHANGE_H

#include <vector>

class CAtom;
class CAtomList;
class CPBCData;
struct CRepAtom;

// Small steps shared by the molecule's bond length, bond angle and dihedral
// changes.
namespace GeometryChange {

// The atom's position in the replica cell of its pick.
void PickPosition(const CPBCData& cell, const CRepAtom& pick, double* out);
// Puts every atom of list back where the same atom of reference stands
// (the lists hold the same atoms in the same order); false when they do not
// match, with nothing moved.
bool RestorePositions(CAtomList& list, const CAtomList& reference);
// Right-handed turn of the atoms by angle (radians) about the unit axis
// through centre. shift is the replica translation of the frame in which
// centre is given (added before the turn, taken off after).
void RotateAtoms(const std::vector<CAtom*>& atoms, double angle, const double* axis, const double* centre,
                 const double* shift);
void TranslateAtoms(const std::vector<CAtom*>& atoms, const double* displacement);
// Rodrigues' turn of a point about the unit axis through centre.
void RotatePoint(double* point, double angle, const double* axis, const double* centre);

} // namespace GeometryChange

#endif
