// Setting the dihedral of four picked atoms: each movable end turns about
// the middle bond with the groups asked for, while ring partners stay.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/building/geometrychange.h"
#include "rbuilder/building/groupwalk.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/error.h"
#include "utils/core/messagebox.h"
#include "utils/math/mathutil.h"

#include <cmath>

namespace {
// Displacement codes of a dihedral end.
constexpr int RotateGroups = 0;
constexpr int DihedralRotateGroup = 1;
constexpr int DihedralFixedEnd = 3;

const char* const InvalidDihedralAtomsText = "Invalid atom(s) for dihedral angle change.";
const char* const LinearCaption = "Modify Dihedral Angle";

void UnitVectorBetween(const double* to, const double* from, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = to[i] - from[i];
    CMathUtil::VectorNormalize(out, 3);
}

// The dihedral (degrees) of four points by the sign rule of the change;
// linear12 and linear34 tell which end lies on the middle line, and the
// value is then 180 with the sign of the request.
double MeasureDihedral(const double* const p[4], double request, bool* linear123, bool* linear234)
{
    double e1[3], e2[3], e3[3], e4[3], pn[3], qn[3];
    UnitVectorBetween(p[0], p[1], e1);
    UnitVectorBetween(p[2], p[1], e2);
    UnitVectorBetween(p[1], p[2], e3);
    UnitVectorBetween(p[3], p[2], e4);
    CMathUtil::CrossProduct(e1, e2, pn);
    CMathUtil::CrossProduct(e3, e4, qn);
    *linear123 = CMathUtil::VectorLength(pn, 3) < 1e-11;
    *linear234 = CMathUtil::VectorLength(qn, 3) < 1e-11;
    if (*linear123 || *linear234)
        return request < 0.0 ? -180.0 : 180.0;
    CMathUtil::VectorNormalize(pn, 3);
    CMathUtil::VectorNormalize(qn, 3);
    double value = std::acos(CMathUtil::Clamp(CMathUtil::DotProduct(pn, qn, 3), -1.0, 1.0)) * 180.0 / M_PI;
    double m[3];
    CMathUtil::CrossProduct(qn, e2, m);
    CMathUtil::VectorNormalize(m, 3);
    const double side = CMathUtil::DotProduct(m, pn, 3);
    if (side < 0.0 || (std::fabs(side) < 1e-10 && value * request < 0.0))
        value = -value;
    return value;
}

// Adds the bond a-b for the length of the change when they are not bonded;
// the destructor takes it away again.
class TemporaryBond
{
public:
    TemporaryBond(CAtom* a, CAtom* b, int code)
    {
        if (a == b || a->GetBondList().FindBond(b, code))
            return;
        m_A = a;
        m_B = b;
        m_Code = code;
        Set(a, b, code, true);
        Set(b, a, CPBCData::OppositeFlags(code), true);
    }
    ~TemporaryBond()
    {
        if (!m_A)
            return;
        Set(m_A, m_B, m_Code, false);
        Set(m_B, m_A, CPBCData::OppositeFlags(m_Code), false);
    }
    TemporaryBond(const TemporaryBond&) = delete;
    TemporaryBond& operator=(const TemporaryBond&) = delete;

private:
    static void Set(CAtom* owner, CAtom* partner, int code, bool add)
    {
        CBondList bonds = owner->GetBondList();
        if (add)
            bonds.AddBond(owner, partner, CBond::Single, code);
        else
            bonds.RemoveBond(partner, code);
        owner->SetBondList(bonds);
    }
    CAtom* m_A = nullptr;
    CAtom* m_B = nullptr;
    int m_Code = 0;
};

// The atoms that turn with one end: end is atom 1 (or 4), inner atom 2 (or
// 3), and far the other two atoms, which bound the ring checks.
std::vector<CAtom*> TurningAtoms(CAtom* end, CAtom* inner, CAtom* far1, CAtom* far2, int code)
{
    std::vector<CAtom*> moving{ end };
    if (code != RotateGroups && code != DihedralRotateGroup)
        return moving;
    const CGroupWalk::AtomSet farAtoms{ far1, far2 };
    // Substituents of the inner atom whose branch leads round to the far
    // side are ring partners and stay.
    CGroupWalk::AtomSet ringPartners;
    std::vector<CAtom*> otherSubstituents;
    const CBondList& innerBonds = inner->GetBondList();
    for (int i = 0; i < innerBonds.CountBonds(false); ++i) {
        CAtom* substituent = innerBonds.GetBond(i)->m_SecondAtom;
        if (!substituent || substituent == far1 || substituent == far2 || substituent == inner || substituent == end)
            continue;
        if (CGroupWalk::BranchReaches(inner, substituent, farAtoms))
            ringPartners.insert(substituent);
        else
            otherSubstituents.push_back(substituent);
    }
    // So do neighbours of the end whose branch leads round to the far side
    // other than through the axis.
    CGroupWalk::AtomSet boundary;
    const CBondList& endBonds = end->GetBondList();
    for (int i = 0; i < endBonds.CountBonds(false); ++i) {
        CAtom* neighbour = endBonds.GetBond(i)->m_SecondAtom;
        if (neighbour && neighbour != inner && CGroupWalk::BranchReaches(end, neighbour, farAtoms, inner))
            boundary.insert(neighbour);
    }

    CGroupWalk::AtomSet forbidden = farAtoms;
    forbidden.insert(ringPartners.begin(), ringPartners.end());
    if (code == DihedralRotateGroup) {
        forbidden.insert(inner);
        CGroupWalk walk(forbidden, boundary);
        walk.MarkCollected(end);
        walk.GatherGroups(end, moving);
        return moving;
    }
    // Rotate groups: the inner atom is only not crossed, and the other
    // substituents of the inner atom turn too. One walk gathers them all,
    // so an atom reached from two sides turns once.
    boundary.insert(inner);
    CGroupWalk walk(forbidden, boundary);
    walk.MarkCollected(end);
    walk.GatherGroups(end, moving);
    for (CAtom* substituent : otherSubstituents) {
        if (walk.IsCollected(substituent) || boundary.count(substituent))
            continue;
        moving.push_back(substituent);
        walk.MarkCollected(substituent);
        walk.GatherGroups(substituent, moving);
    }
    return moving;
}
} // namespace

std::unique_ptr<CError> CMolecule::ChangeDihedral(double degrees, const CRepAtom& pick1, const CRepAtom& pick2,
                                                  const CRepAtom& pick3, const CRepAtom& pick4, int code1,
                                                  int code4, bool commit)
{
    const auto invalid = [] { return CreateError(QString::fromLatin1(InvalidDihedralAtomsText), CError::Error); };
    if (!pick1.atom || !pick2.atom || !pick3.atom || !pick4.atom || !std::isfinite(degrees))
        return invalid();
    double p[4][3];
    const CRepAtom* picks[4] = { &pick1, &pick2, &pick3, &pick4 };
    const auto measure = [&]() {
        for (int k = 0; k < 4; ++k)
            GeometryChange::PickPosition(*m_PBCData, *picks[k], p[k]);
    };
    measure();
    // An arm of no length has no direction to turn about or to measure.
    if (!(CMathUtil::Distance(p[0], p[1], 3) > 0.0) || !(CMathUtil::Distance(p[2], p[1], 3) > 0.0)
        || !(CMathUtil::Distance(p[3], p[2], 3) > 0.0))
        return invalid();

    const double* const points[4] = { p[0], p[1], p[2], p[3] };
    bool linear123 = false, linear234 = false;
    const double current = MeasureDihedral(points, degrees, &linear123, &linear234);
    if (linear123)
        report_warning_mb(QString::fromLatin1(LinearCaption), QStringLiteral("Atoms 1, 2 and 3 are linear"), 1);
    if (linear234)
        report_warning_mb(QString::fromLatin1(LinearCaption), QStringLiteral("Atoms 2, 3 and 4 are linear"), 1);
    const double delta = degrees - current;

    double s1 = delta / 2.0, s4 = delta / 2.0;
    if (code4 == DihedralFixedEnd) {
        s1 = delta;
        s4 = 0.0;
    }
    if (code1 == DihedralFixedEnd) {
        s4 = code4 == DihedralFixedEnd ? 0.0 : delta;
        s1 = 0.0;
    }
    if (s1 == 0.0 && s4 == 0.0) {
        if (commit)
            Update(true);
        return nullptr;
    }

    SaveSymmetryReference(true);
    std::vector<CAtom*> moved;
    {
        double axis[3];
        UnitVectorBetween(p[2], p[1], axis);
        const int code12 = m_PBCData->CellOffsetFlags(pick1.replica, pick2.replica);
        const int code43 = m_PBCData->CellOffsetFlags(pick4.replica, pick3.replica);
        std::unique_ptr<TemporaryBond> bond12, bond43;
        if (s1 != 0.0) {
            if (code1 == RotateGroups || code1 == DihedralRotateGroup)
                bond12 = std::make_unique<TemporaryBond>(pick1.atom, pick2.atom, code12 < 0 ? 0 : code12);
            const std::vector<CAtom*> moving = TurningAtoms(pick1.atom, pick2.atom, pick3.atom, pick4.atom, code1);
            double shift[3] = { 0, 0, 0 };
            m_PBCData->ReplicaTranslation(pick1.replica, shift, false);
            // Turning end 1 backwards about 2->3 raises the dihedral.
            GeometryChange::RotateAtoms(moving, -s1 * M_PI / 180.0, axis, p[1], shift);
            moved.insert(moved.end(), moving.begin(), moving.end());
        }
        if (s4 != 0.0) {
            if (code4 == RotateGroups || code4 == DihedralRotateGroup)
                bond43 = std::make_unique<TemporaryBond>(pick4.atom, pick3.atom, code43 < 0 ? 0 : code43);
            const std::vector<CAtom*> moving = TurningAtoms(pick4.atom, pick3.atom, pick2.atom, pick1.atom, code4);
            double shift[3] = { 0, 0, 0 };
            m_PBCData->ReplicaTranslation(pick4.replica, shift, false);
            GeometryChange::RotateAtoms(moving, s4 * M_PI / 180.0, axis, p[2], shift);
            moved.insert(moved.end(), moving.begin(), moving.end());
        }
    }

    ApplyPointGroupConstraints();
    ApplySpaceGroupConstraints();
    measure();
    const double reached = MeasureDihedral(points, degrees, &linear123, &linear234);
    // Compared modulo a full turn: 200 degrees asked is -160 reached.
    const double miss = std::remainder(reached - degrees, 360.0) * M_PI / 180.0;
    // With three atoms in a line the dihedral has no value to check: the
    // ends were turned as from 180 degrees, as the warning said.
    const bool measurable = !linear123 && !linear234;
    if (measurable && std::fabs(miss) > 1e-4 && std::fabs(delta) > 1e-10) {
        GeometryChange::RestorePositions(*m_AtomList, *m_SymmetryReferenceList);
        ClearSymmetryReference();
        return CreateError(
            QStringLiteral("Dihedral angle change is not possible with current constraints and structure"),
            CError::Error);
    }
    UpdatePointGroup(m_AlwaysTrackPointGroup, false, true);
    UpdateSpaceGroup(m_AlwaysTrackSpaceGroup, false, true);
    ClearSymmetryReference(moved);
    if (commit)
        Update(true);
    return nullptr;
}
