/*
 * Derives stereo descriptors from atom positions alone, without keeping any state. The caller
 * supplies the neighbours in priority order, since swapping two of them can change the answer. The
 * four-neighbour case compares two dihedrals about one axis; the axial and double-bond cases first
 * check that both ends are bent enough, then read a single dihedral.
 */
#include "rbuilder/perception/stereogeometry.h"

#include "rbuilder/atoms/atom.h"
#include "utils/math/mathutil.h"

#include <cmath>

namespace {

constexpr double SignTolerance = 0.00001;
constexpr double LargestSubstituentAngle = 170.0; // nearer to linear, the sense is not trusted

// HUGE_VAL marks an angle that could not be measured; it is refused like one that is too wide, and
// both callers then answer '?'.
bool SubstituentAngleUsable(const CAtom* p, const CAtom* q, const CAtom* r)
{
    const double angle = CMathUtil::AngleDegrees(p->Position(), q->Position(), r->Position(), 3);
    return angle != HUGE_VAL && angle <= LargestSubstituentAngle;
}

double Dihedral(const CAtom* p, const CAtom* q, const CAtom* r, const CAtom* s)
{
    return CMathUtil::DihedralDegrees(p->Position(), q->Position(), r->Position(), s->Position());
}

} // namespace

bool TakesPartInStereo(const CAtom* atom)
{
    return atom && atom->AtomicNumber() >= 1 && atom->AtomicNumber() <= 109;
}

int RSFromGeometry(const CAtom* centre, const CAtom* a, const CAtom* b, const CAtom* c, const CAtom* d)
{
    if (!centre || !a || !b || !c || !d)
        return 0;
    // Seen along the lowest neighbour towards the centre, the turn from a
    // to b against the turn from a to c.
    double first = Dihedral(a, d, centre, b);
    double second = Dihedral(a, d, centre, c);
    if (first == HUGE_VAL || second == HUGE_VAL)
        return 0;
    // Both turns are brought into the range from 0 to 360 so that their difference has a
    // meaningful sign. With first = -120 and second = 120, first becomes 240 and the difference of
    // 120 gives 'R'.
    if (first < 0)
        first += 360.0;
    if (second < 0)
        second += 360.0;
    const double difference = first - second;
    if (difference > SignTolerance)
        return 'R';
    if (difference < -SignTolerance)
        return 'S';
    return '?';
}

int AxialRSFromGeometry(const CAtom* a, const CAtom* left, const CAtom* right, const CAtom* d)
{
    if (!a || !left || !right || !d)
        return 0;
    if (!SubstituentAngleUsable(a, left, right) || !SubstituentAngleUsable(d, right, left))
        return '?';
    const double dihedral = Dihedral(a, left, right, d);
    if (dihedral == HUGE_VAL)
        return 0;
    if (dihedral > SignTolerance)
        return 'S';
    if (dihedral < -SignTolerance)
        return 'R';
    return '?';
}

int EZFromGeometry(const CAtom* a, const CAtom* b, const CAtom* c, const CAtom* d)
{
    if (!a || !b || !c || !d)
        return 0;
    if (!SubstituentAngleUsable(a, b, c) || !SubstituentAngleUsable(d, c, b))
        return '?';
    const double dihedral = Dihedral(a, b, c, d);
    if (dihedral == HUGE_VAL)
        return 0;
    // The side of the turn does not matter here, only its size: -30 gives 'Z', 170 gives 'E', and
    // the degree around 90 stays undecided.
    const double turn = std::fabs(dihedral);
    if (turn < 89.5)
        return 'Z';
    if (turn > 90.5)
        return 'E';
    return '?';
}
