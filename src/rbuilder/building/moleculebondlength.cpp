// Setting the length of a bond between two picked atoms: the split of the
// change between the two ends, the groups that follow them, the lattice
// change for a bond between replica cells, and the symmetry-constrained
// correction.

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
// Displacement codes of a bond end.
constexpr int TranslateGroup = 0;
constexpr int FixedEnd = 2;
// Rounds of the lattice change before an intercell bond is given up.
constexpr int MaxIntercellRounds = 10000;

const char* const InvalidLengthAtomsText = "Invalid atoms for changing bond length";
const char* const SettingsText = "Bond length change is not possible with current settings";
const char* const ConstraintsText = "Bond length change is not possible with current constraints and structure";

std::unique_ptr<CError> Refusal(const char* text)
{
    return CreateError(QString::fromLatin1(text), CError::Error);
}

} // namespace

std::unique_ptr<CError> CMolecule::ChangeBondLength(double length, const CRepAtom& pick1, const CRepAtom& pick2,
                                                    int code1, int code2, bool commit)
{
    if (!(length > 0.0) || !std::isfinite(length))
        return Refusal("Invalid value (<= 0.0) for bond length");
    CPBCData& cell = *m_PBCData;
    const bool fixedCell = cell.InterCellChangeMode() == 2;
    if (!pick1.atom || !pick2.atom || pick1 == pick2 || (fixedCell && pick1.atom == pick2.atom))
        return Refusal(InvalidLengthAtomsText);

    double p1[3], p2[3], d[3];
    GeometryChange::PickPosition(cell, pick1, p1);
    GeometryChange::PickPosition(cell, pick2, p2);
    for (int i = 0; i < 3; ++i)
        d[i] = p2[i] - p1[i];
    const double current = CMathUtil::VectorLength(d, 3);
    // Two picks at one point give no direction to move along.
    if (!(current > 0.0))
        return Refusal(InvalidLengthAtomsText);

    const int dimension = cell.LatticeDimension();
    if (dimension >= 1 && dimension <= 3 && !fixedCell && pick1.replica != pick2.replica)
        return ChangeIntercellBondLength(length, pick1, pick2, commit);

    const double half = (current - length) / 2.0;
    double shift1 = half, shift2 = half;
    if (code1 == FixedEnd) {
        shift1 = 0.0;
        shift2 = 2.0 * half;
    }
    if (code2 == FixedEnd) {
        shift2 = 0.0;
        shift1 = code1 == FixedEnd ? 0.0 : 2.0 * half;
    }
    if (shift1 == 0.0 && shift2 == 0.0) {
        if (commit)
            Update(true);
        return nullptr;
    }

    SaveSymmetryReference(false);
    std::vector<CAtom*> moved;
    const CGroupWalk::AtomSet none;
    if (shift1 != 0.0) {
        double move[3];
        for (int i = 0; i < 3; ++i)
            move[i] = shift1 / current * d[i];
        std::vector<CAtom*> moving{ pick1.atom };
        if (code1 == TranslateGroup) {
            const CGroupWalk::AtomSet forbidden{ pick2.atom };
            CGroupWalk walk(forbidden, none);
            walk.GatherGroups(pick1.atom, moving);
        }
        GeometryChange::TranslateAtoms(moving, move);
        moved.insert(moved.end(), moving.begin(), moving.end());
    }
    if (shift2 != 0.0) {
        double move[3];
        for (int i = 0; i < 3; ++i)
            move[i] = -shift2 / current * d[i];
        std::vector<CAtom*> moving{ pick2.atom };
        if (code2 == TranslateGroup) {
            const CGroupWalk::AtomSet forbidden{ pick1.atom };
            CGroupWalk walk(forbidden, none);
            walk.GatherGroups(pick2.atom, moving);
        }
        GeometryChange::TranslateAtoms(moving, move);
        moved.insert(moved.end(), moving.begin(), moving.end());
    }
    ApplyPointGroupConstraints();
    ApplySpaceGroupConstraints();

    const CAtomList& reference = *m_SymmetryReferenceList;
    const int index1 = m_AtomList->IndexOf(pick1.atom, false);
    const int index2 = m_AtomList->IndexOf(pick2.atom, false);
    if (reference.Count() == m_AtomList->Count() && index1 >= 0 && index2 >= 0
        && std::fabs(ReplicaDistance(pick1, pick2) - length) > 1e-12) {
        // Symmetry moved the ends: scale every displacement from the
        // reference by the t that gives the asked length.
        const CAtom* ref1 = reference.AtomAt(index1);
        const CAtom* ref2 = reference.AtomAt(index2);
        double u[3], v[3], base[3], t1[3] = { 0, 0, 0 }, t2[3] = { 0, 0, 0 };
        cell.ReplicaTranslation(pick1.replica, t1, false);
        cell.ReplicaTranslation(pick2.replica, t2, false);
        for (int i = 0; i < 3; ++i) {
            u[i] = pick1.atom->Position()[i] - ref1->Position()[i];
            v[i] = pick2.atom->Position()[i] - ref2->Position()[i];
            base[i] = (ref2->Position()[i] + t2[i]) - (ref1->Position()[i] + t1[i]);
        }
        double w[3] = { v[0] - u[0], v[1] - u[1], v[2] - u[2] };
        double t = HUGE_VAL;
        if (CMathUtil::VectorLength(u, 3) > 1e-9 || CMathUtil::VectorLength(v, 3) > 1e-9) {
            const double a = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
            const double b = 2.0 * (base[0] * w[0] + base[1] * w[1] + base[2] * w[2]);
            const double c = base[0] * base[0] + base[1] * base[1] + base[2] * base[2] - length * length;
            if (a > 0.0) {
                const double discriminant = b * b - 4.0 * a * c;
                if (discriminant >= 0.0) {
                    const double root = std::sqrt(discriminant);
                    const double tPlus = (-b + root) / (2.0 * a), tMinus = (-b - root) / (2.0 * a);
                    t = std::fabs(tPlus) <= std::fabs(tMinus) ? tPlus : tMinus;
                }
            } else if (b != 0.0) {
                t = -c / b;
            }
        }
        // No displacement, or none that reaches the length (no real root):
        // the change is refused with the atoms as they were.
        if (t == HUGE_VAL || !std::isfinite(t)) {
            GeometryChange::RestorePositions(*m_AtomList, reference);
            ClearSymmetryReference();
            return Refusal(ConstraintsText);
        }
        for (int k = 0; k < m_AtomList->Count(); ++k) {
            CAtom* atom = m_AtomList->AtomAt(k);
            const double* r = reference.AtomAt(k)->Position();
            const double* p = atom->Position();
            atom->SetPosition(r[0] + t * (p[0] - r[0]), r[1] + t * (p[1] - r[1]), r[2] + t * (p[2] - r[2]));
        }
    }

    UpdatePointGroup(m_AlwaysTrackPointGroup, false, true);
    UpdateSpaceGroup(m_AlwaysTrackSpaceGroup, false, true);
    // Scaled from the reference, an atom that did not move stays where it is.
    ClearSymmetryReference(moved);
    if (commit)
        Update(true);
    return nullptr;
}

std::unique_ptr<CError> CMolecule::ChangeIntercellBondLength(double length, const CRepAtom& pick1,
                                                             const CRepAtom& pick2, bool commit)
{
    // The cell and any atom may change here, outside the saves of the
    // symmetry reference: one that a command holds is to be copied afresh.
    ClearSymmetryReference();
    CPBCData& cell = *m_PBCData;
    const bool fractional = cell.InterCellChangeMode() == 1;
    // The cell routine is not trusted to converge: a round that gets no
    // closer, or too many rounds, put cell and atoms back as they were.
    const CPBCData savedCell(cell);
    std::vector<double> savedPositions;
    savedPositions.reserve(size_t(m_AtomList->Count()) * 3);
    for (int i = 0; i < m_AtomList->Count(); ++i)
        savedPositions.insert(savedPositions.end(), m_AtomList->AtomAt(i)->Position(),
                              m_AtomList->AtomAt(i)->Position() + 3);
    const auto giveUp = [&]() {
        cell.CopyFrom(savedCell);
        for (int i = 0; i < m_AtomList->Count(); ++i)
            m_AtomList->AtomAt(i)->SetPosition(&savedPositions[size_t(i) * 3]);
        return Refusal(SettingsText);
    };

    double miss = std::fabs(ReplicaDistance(pick1, pick2) - length);
    int rounds = 0;
    while (miss > 1e-9) {
        if (++rounds > MaxIntercellRounds
            || !cell.SetIntercellDistance(length, pick1.atom, pick2.atom, pick1.replica, pick2.replica, commit))
            return giveUp();
        if (fractional)
            AdjustCellContents(1);
        const double next = std::fabs(ReplicaDistance(pick1, pick2) - length);
        if (!(next < miss))
            return giveUp();
        miss = next;
    }
    Update(commit);
    return nullptr;
}
