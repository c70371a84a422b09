#ifndef VELORIX_RBUILDER_BUILDING_INTERNALCOORD_H
#define VELORIX_RBUILDER_BUILDING_INTERNALCOORD_H

#include <cmath>

class CAtom;

// An atom's Z-matrix row: up to three earlier reference atoms NA, NB, NC and
// the bond length (Angstrom), angle and third value (degrees) that place the
// atom relative to them. The row owns nothing; the atom list clears every
// reference to an atom before it deletes that atom. HUGE_VAL marks an
// undefined value.
class CInternalCoord
{
public:
    CInternalCoord() = default;

    void Clear() { *this = CInternalCoord(); }
    bool IsEmpty() const;
    bool operator==(const CInternalCoord& other) const;
    bool operator!=(const CInternalCoord& other) const { return !(*this == other); }

    // 0 bond length, 1 angle, 2 third value; any other index HUGE_VAL.
    double Value(unsigned index) const;
    // The value measured from the current positions; HUGE_VAL when a
    // reference that it needs is missing.
    double MeasuredValue(int which) const;
    // Re-measures the three values; false when the references are collinear
    // and the row needs a dihedral.
    bool UpdateFromGeometry();
    // The atom's position in the local frame of its references; 1 when all
    // three are defined, else 0.
    int LocalCoordinates(double& x, double& y, double& z) const;
    // True when a reference triple is collinear or bends outside
    // [180 - limit, limit] degrees; rows without NC are never bad.
    bool HasBadAngles(double limit) const;
    // Whether the row names its atom and all three references; with
    // ordered also that every reference lies earlier (a lower tag).
    bool IsComplete(bool ordered) const;
    // Drops references that are not earlier, distinct atoms (by tag).
    void Validate();
    // 0 when the atom is the row's own atom, 1 NA, 2 NB, 3 NC, else -1.
    int IndexOf(const CAtom* atom) const;

    int m_Kind = 0; // 0 dihedral; +1 or -1 a second bond angle atom-NA-NC
    CAtom* m_Atom = nullptr;
    CAtom* m_NA = nullptr;
    CAtom* m_NB = nullptr;
    CAtom* m_NC = nullptr;
    double m_BondLength = HUGE_VAL;
    double m_Angle = HUGE_VAL;
    double m_ThirdValue = HUGE_VAL;
};

#endif
