// Shared steps of the bond length, bond angle and dihedral changes.

#include "rbuilder/building/geometrychange.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/periodic/pbcdata.h"

#include <cmath>

namespace GeometryChange {

// The shift of the replica cell is added to a copy in out, so the atom itself stays where it is.
void PickPosition(const CPBCData& cell, const CRepAtom& pick, double* out)
{
    double t[3] = { 0.0, 0.0, 0.0 };
    cell.ReplicaTranslation(pick.replica, t, false);
    const double* p = pick.atom->Position();
    for (int i = 0; i < 3; ++i)
        out[i] = p[i] + t[i];
}

bool RestorePositions(CAtomList& list, const CAtomList& reference)
{
    // Only the counts are compared. Beyond that, index i of one list is taken to be the same atom
    // as index i of the other.
    if (list.Count() != reference.Count())
        return false;
    for (int i = 0; i < list.Count(); ++i)
        list.AtomAt(i)->SetPosition(reference.AtomAt(i)->Position());
    return true;
}

void RotatePoint(double* point, double angle, const double* axis, const double* centre)
{
    const double v[3] = { point[0] - centre[0], point[1] - centre[1], point[2] - centre[2] };
    const double c = std::cos(angle), s = std::sin(angle);
    // The axis must have length 1: dot and cross grow with it, and a longer axis would change the
    // point's distance from centre.
    const double dot = axis[0] * v[0] + axis[1] * v[1] + axis[2] * v[2];
    const double cross[3] = { axis[1] * v[2] - axis[2] * v[1], axis[2] * v[0] - axis[0] * v[2],
                              axis[0] * v[1] - axis[1] * v[0] };
    // A quarter turn of (1,0,0) about z through the origin has c = 0, s = 1, cross = (0,1,0) and
    // dot = 0, which gives (0,1,0). v was copied out beforehand, so point can be overwritten in
    // place.
    for (int i = 0; i < 3; ++i)
        point[i] = centre[i] + v[i] * c + cross[i] * s + axis[i] * dot * (1.0 - c);
}

void RotateAtoms(const std::vector<CAtom*>& atoms, double angle, const double* axis, const double* centre,
                 const double* shift)
{
    for (CAtom* atom : atoms) {
        double p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = atom->Position()[i] + shift[i];
        RotatePoint(p, angle, axis, centre);
        atom->SetPosition(p[0] - shift[0], p[1] - shift[1], p[2] - shift[2]);
    }
}

void TranslateAtoms(const std::vector<CAtom*>& atoms, const double* displacement)
{
    for (CAtom* atom : atoms) {
        const double* p = atom->Position();
        atom->SetPosition(p[0] + displacement[0], p[1] + displacement[1], p[2] + displacement[2]);
    }
}

} // namespace GeometryChange
