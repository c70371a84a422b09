// Setting the bond angle of three picked atoms: the split of the change
// between the two ends and the vertex, the turns of the ends about the
// plane's normal, and the stepwise search that slides the vertex.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/geometrychange.h"
#include "rbuilder/building/groupwalk.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/error.h"
#include "utils/math/mathutil.h"

#include <cmath>

namespace {
// Displacement codes of the ends and of the vertex.
constexpr int AngleRotateGroup = 0;
// A code not named here, 1 for example, moves the picked atom alone and leaves its group behind.
constexpr int FixedAtom = 2;
constexpr int TranslateEndGroup = 3;
// The value 0 means a turn for an end but a shift for the vertex, so a code has to be read
// together with the pick it belongs to.
constexpr int TranslateVertexGroup = 0;

const char* const InvalidAngleAtomsText = "Invalid atom(s) for bond angle change.";

// The angle is in radians, 0 to pi. An arm of no length gives 0, and the clamp keeps a cosine
// rounded past 1 from turning acos into NaN.
double ArmAngle(const double* u, const double* w)
{
    const double lengths = CMathUtil::VectorLength(u, 3) * CMathUtil::VectorLength(w, 3);
    if (!(lengths > 0.0))
        return 0.0;
    return std::acos(CMathUtil::Clamp(CMathUtil::DotProduct(u, w, 3) / lengths, -1.0, 1.0));
}

// A vector perpendicular to u, by the rule of its largest component; of
// several equal largest ones the first is taken.
void PerpendicularOf(const double* u, double* n)
{
    int largest = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(u[i]) > std::fabs(u[largest]))
            largest = i;
    // The largest component is the divisor, so it is non-zero for a non-zero u. For u = (1, 2, 0)
    // the second is largest and n = (1, -0.5, 1), whose product with u is 1 - 1 + 0 = 0.
    const double x = u[0], y = u[1], z = u[2];
    if (largest == 0) {
        n[0] = (-y - z) / x;
        n[1] = 1.0;
        n[2] = z != 0.0 ? 1.0 : 0.0;
    } else if (largest == 1) {
        n[0] = x != 0.0 ? 1.0 : 0.0;
        n[1] = (-x - z) / y;
        n[2] = 1.0;
    } else {
        n[0] = 1.0;
        n[1] = y != 0.0 ? 1.0 : 0.0;
        n[2] = (-x - y) / z;
    }
}

// These are copies of the picked positions, so they go stale with every move and must be measured
// again before the arms are used. Both arms point away from the vertex.
struct AnglePicks
{
    double p1[3], p2[3], p3[3];
    void Arms(double* u, double* w) const
    {
        for (int i = 0; i < 3; ++i) {
            u[i] = p1[i] - p2[i];
            w[i] = p3[i] - p2[i];
        }
    }
};
} // namespace

// Turns one end about an axis through the vertex and appends what it moved to moved. With
// AngleRotateGroup the group turns along with the end; with TranslateEndGroup it follows by the
// end's displacement and keeps its orientation.
void CMolecule::RotateAngleEnd(const CRepAtom& end, const CRepAtom& vertex, const CRepAtom& other, int code,
                               double angle, const double* axis, std::vector<CAtom*>& moved)
{
    double centre[3], endPosition[3], shift[3] = { 0, 0, 0 };
    GeometryChange::PickPosition(*m_PBCData, vertex, centre);
    GeometryChange::PickPosition(*m_PBCData, end, endPosition);
    m_PBCData->ReplicaTranslation(end.replica, shift, false);
    std::vector<CAtom*> group;
    if (code == AngleRotateGroup || code == TranslateEndGroup) {
        // Barring the vertex and the other end keeps the walk from running through the angle and
        // taking the far side along.
        const CGroupWalk::AtomSet forbidden{ vertex.atom, other.atom }, none;
        CGroupWalk walk(forbidden, none);
        walk.GatherGroups(end.atom, group);
    }
    GeometryChange::RotateAtoms({ end.atom }, angle, axis, centre, shift);
    moved.push_back(end.atom);
    if (code == AngleRotateGroup || code == TranslateEndGroup)
        moved.insert(moved.end(), group.begin(), group.end());
    if (code == AngleRotateGroup) {
        GeometryChange::RotateAtoms(group, angle, axis, centre, shift);
    } else if (code == TranslateEndGroup) {
        // This local array hides the parameter of the same name, which has already been filled by
        // now.
        double moved[3], displacement[3];
        GeometryChange::PickPosition(*m_PBCData, end, moved);
        for (int i = 0; i < 3; ++i)
            displacement[i] = moved[i] - endPosition[i];
        GeometryChange::TranslateAtoms(group, displacement);
    }
}

std::unique_ptr<CError> CMolecule::ChangeBondAngle(double degrees, const CRepAtom& pick1, const CRepAtom& pick2,
                                                   const CRepAtom& pick3, int code1, int code2, int code3,
                                                   const double* axis, bool commit)
{
    if (!pick1.atom || !pick2.atom || !pick3.atom || !std::isfinite(degrees))
        return CreateError(QString::fromLatin1(InvalidAngleAtomsText), CError::Error);
    AnglePicks picks;
    const auto measure = [&]() {
        GeometryChange::PickPosition(*m_PBCData, pick1, picks.p1);
        GeometryChange::PickPosition(*m_PBCData, pick2, picks.p2);
        GeometryChange::PickPosition(*m_PBCData, pick3, picks.p3);
    };
    measure();
    double u[3], w[3];
    picks.Arms(u, w);
    // An end at the vertex has no direction to turn about.
    if (!(CMathUtil::VectorLength(u, 3) > 0.0) || !(CMathUtil::VectorLength(w, 3) > 0.0))
        return CreateError(QString::fromLatin1(InvalidAngleAtomsText), CError::Error);

    // Folded into 0..pi from any number of turns, as a dihedral is taken
    // modulo a full turn: 480 degrees is 120, -400 is 40.
    double target = std::fmod(degrees, 360.0) * M_PI / 180.0;
    // fmod keeps the sign: -400 leaves -40 degrees, which becomes 320 here and 40 after the next
    // fold.
    if (target < 0.0)
        target += 2.0 * M_PI;
    if (target > M_PI)
        target = 2.0 * M_PI - target;
    const double delta = target - ArmAngle(u, w);

    double n[3];
    CMathUtil::CrossProduct(u, w, n);
    const bool collinear = CMathUtil::VectorLength(n, 3) < 1e-11;
    // Arms in line, at 0 or 180 degrees, span no plane. The caller's axis then decides the plane
    // of the bend, or else a perpendicular of u does; for bent arms the axis is ignored.
    if (collinear) {
        if (axis && CMathUtil::VectorLength(axis, 3) > 0.0)
            CMathUtil::VectorCopy(axis, n, 3);
        else
            PerpendicularOf(u, n);
    }
    CMathUtil::VectorNormalize(n, 3);

    const bool fixed1 = code1 == FixedAtom, fixedVertex = code2 == FixedAtom, fixed3 = code3 == FixedAtom;
    const int movable = int(!fixed1) + int(!fixedVertex) + int(!fixed3);
    // With all three atoms fixed the call succeeds without moving anything, even when the angle
    // differs from the one asked for.
    if (movable == 0) {
        if (commit)
            Update(true);
        return nullptr;
    }
    // Going from 109.5 to 120 degrees with everything movable gives each atom 3.5 degrees; with
    // the vertex fixed each end takes 5.25.
    const double share = delta / movable;
    const double r1 = fixed1 ? 0.0 : share, rv = fixedVertex ? 0.0 : share, r3 = fixed3 ? 0.0 : share;

    // The reference must be saved before the first move, because a refused change is undone from
    // it.
    SaveSymmetryReference(true);
    std::vector<CAtom*> moved;
    // The ends get opposite signs about the same normal, so their shares add up instead of
    // cancelling.
    if (r1 != 0.0)
        RotateAngleEnd(pick1, pick2, pick3, code1, -r1, n, moved);
    if (r3 != 0.0)
        RotateAngleEnd(pick3, pick2, pick1, code3, r3, n, moved);

    // The vertex goes last and closes whatever gap the turned ends leave, so the arms are measured
    // afresh.
    if (rv != 0.0) {
        measure();
        picks.Arms(u, w);
        double b[3];
        if (collinear) {
            CMathUtil::CrossProduct(u, n, b);
        } else {
            // The in-plane bisector: b.u = cos(t/2)|u|, b.w = cos(t/2)|w|, b.n = 0.
            const double half = std::cos(ArmAngle(u, w) / 2.0);
            double row0[3] = { u[0], u[1], u[2] }, row1[3] = { w[0], w[1], w[2] }, row2[3] = { n[0], n[1], n[2] };
            double* rows[3] = { row0, row1, row2 };
            b[0] = half * CMathUtil::VectorLength(u, 3);
            b[1] = half * CMathUtil::VectorLength(w, 3);
            b[2] = 0.0;
            // b goes in as the right-hand side and comes out as the direction. If the rows are too
            // nearly dependent to solve, a perpendicular of u in the plane serves instead.
            if (!CMathUtil::SolveLinearSystem(3, rows, b, 1e-14))
                CMathUtil::CrossProduct(u, n, b);
        }
        CMathUtil::VectorNormalize(b, 3);
        // The bisector points towards the ends, and sliding that way widens the angle; narrowing
        // it needs the opposite direction.
        if (rv < 0.0)
            CMathUtil::VectorScale(-1.0, b, 3);

        // The angle with the vertex slid s along b.
        const auto angleAt = [&](double s) {
            double a[3], c[3];
            for (int i = 0; i < 3; ++i) {
                const double vertex = picks.p2[i] + s * b[i];
                a[i] = picks.p1[i] - vertex;
                c[i] = picks.p3[i] - vertex;
            }
            return ArmAngle(a, c);
        };
        double start = 0.0, kept = 0.0;
        double step = 0.1;
        // A decimal search with steps from 0.1 down to 1e-11. If the target lies at s = 0.234, the
        // first pass keeps 0.2, the second 0.23 and the third 0.234.
        for (int pass = 0; pass < 11; ++pass, step /= 10.0) {
            kept = start;
            double keptMiss = std::fabs(angleAt(start) - target);
            int taken = 0;
            for (int k = 1; k < 100; ++k) {
                const double s = start + k * step;
                const double angle = angleAt(s);
                if (rv > 0.0 ? angle > target : angle < target)
                    break;
                const double miss = std::fabs(angle - target);
                // A step that gets no closer also ends the pass, so the slide stops at the best
                // point found when the target is out of reach.
                if (!(miss < keptMiss))
                    break;
                kept = s;
                keptMiss = miss;
                taken = k;
            }
            // The next pass starts up to two steps back, as the best point may lie just before the
            // kept one. After keeping 0.2 it starts again from 0.
            start = kept - std::min(2, taken) * step;
        }
        double displacement[3];
        for (int i = 0; i < 3; ++i)
            displacement[i] = kept * b[i];
        std::vector<CAtom*> moving{ pick2.atom };
        if (code2 == TranslateVertexGroup) {
            const CGroupWalk::AtomSet forbidden{ pick1.atom, pick3.atom }, none;
            CGroupWalk walk(forbidden, none);
            walk.GatherGroups(pick2.atom, moving);
        }
        GeometryChange::TranslateAtoms(moving, displacement);
        moved.insert(moved.end(), moving.begin(), moving.end());
    }

    // The constraints may move atoms again, so the angle is judged only after them.
    ApplyPointGroupConstraints();
    ApplySpaceGroupConstraints();
    measure();
    picks.Arms(u, w);
    // The tolerance is in radians, about 0.006 degrees. A request that asked for practically no
    // change is not refused here.
    if (std::fabs(ArmAngle(u, w) - target) > 1e-4 && std::fabs(delta) > 1e-10) {
        // Positions must be restored before the reference they come from is cleared.
        GeometryChange::RestorePositions(*m_AtomList, *m_SymmetryReferenceList);
        ClearSymmetryReference();
        return CreateError(
            QStringLiteral("Bond angle change is not possible with current constraints and structure"), CError::Error);
    }
    UpdatePointGroup(m_AlwaysTrackPointGroup, false, true);
    UpdateSpaceGroup(m_AlwaysTrackSpaceGroup, false, true);
    ClearSymmetryReference(moved);
    if (commit)
        Update(true);
    return nullptr;
}
