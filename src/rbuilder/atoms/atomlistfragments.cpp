#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "utils/math/mathutil.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// ---- Walks over the bond network. Both walks keep their own stack, so a
// long chain (a polymer, a protein backbone) cannot exhaust the call stack.

void CAtomList::CollectConnected(CAtom* start, CAtomPointerList& out, bool clear, CAtom* stop) const
{
    if (clear)
        out.clear();
    QSet<const CAtom*> collected(out.begin(), out.end());
    auto enters = [&](CAtom* atom) { return atom && !collected.contains(atom) && IndexOf(atom, false) >= 0; };
    if (!enters(start))
        return;

    // Depth first in pre-order: an atom is collected when first reached,
    // then its bonds are followed in bond-list order.
    std::vector<std::pair<CAtom*, int>> path; // atom, next bond to follow
    collected.insert(start);
    out.append(start);
    path.emplace_back(start, 0);
    while (!path.empty()) {
        auto& [atom, next] = path.back();
        const CBondList& bonds = atom->GetBondList();
        if (next >= bonds.CountBonds(false)) {
            path.pop_back();
            continue;
        }
        CAtom* partner = bonds.GetBond(next++)->m_SecondAtom;
        if (partner == stop || !enters(partner))
            continue;
        collected.insert(partner);
        out.append(partner);
        path.emplace_back(partner, 0);
    }
}

void CAtomList::SetFragmentMoveMarksFrom(bool set, CAtom* start)
{
    CAtomPointerList fragment;
    CollectConnected(start, fragment, true, nullptr);
    for (CAtom* atom : fragment)
        atom->SetFlag(CAtom::FragmentMoveFlag, set);
}

bool CAtomList::HasFragmentMoveMarksFrom(bool all, CAtom* start) const
{
    CAtomPointerList fragment;
    CollectConnected(start, fragment, true, nullptr);
    for (const CAtom* atom : fragment) {
        if (atom->HasFlag(CAtom::FragmentMoveFlag) != all)
            return !all;
    }
    return all;
}

bool CAtomList::BondSideContainsAny(CAtom* a, CAtom* b, const CAtomPointerList& atoms) const
{
    if (!a || !b || atoms.isEmpty() || a->GetBondList().IndexOfBond(b, 0) < 0
        || b->GetBondList().CountBonds(false) == 1)
        return false;
    CAtomPointerList side;
    CollectConnected(b, side, true, a);
    const QSet<const CAtom*> onSide(side.begin(), side.end());
    for (const CAtom* atom : atoms) {
        if (onSide.contains(atom))
            return true;
    }
    return false;
}

bool CAtomList::CollectBranch(CAtom* from, CAtom* atom, const CAtomPointerList& stopAll,
                              const CAtomPointerList& skip, CAtomPointerList& out)
{
    if (!atom)
        return true;
    const QSet<const CAtom*> stops(stopAll.begin(), stopAll.end());
    const QSet<const CAtom*> skipped(skip.begin(), skip.end());
    if (stops.contains(atom)) {
        out.clear();
        return false;
    }
    if (skipped.contains(atom))
        return false;

    // A branch that reaches a stop atom is void as a whole: everything
    // collected, the caller's atoms included, goes.
    QSet<const CAtom*> collected(out.begin(), out.end());
    struct Step
    {
        CAtom* from;
        CAtom* atom;
        int next;
    };
    std::vector<Step> path;
    out.append(atom);
    collected.insert(atom);
    path.push_back({ from, atom, 0 });
    while (!path.empty()) {
        Step& step = path.back();
        const CBondList& bonds = step.atom->GetBondList();
        if (step.next >= bonds.CountBonds(false)) {
            path.pop_back();
            continue;
        }
        CAtom* partner = bonds.GetBond(step.next++)->m_SecondAtom;
        if (partner == step.from || collected.contains(partner))
            continue;
        if (stops.contains(partner)) {
            out.clear();
            return false;
        }
        if (skipped.contains(partner) || !partner)
            continue;
        out.append(partner);
        collected.insert(partner);
        path.push_back({ step.atom, partner, 0 });
    }
    return true;
}

// ---- The fragment atom to join to a target atom

namespace {

// The open valence that stands for one single bond.
constexpr int SingleBondOpenValence = FirstOpenValenceElement;

} // namespace

CAtom* CAtomList::ChooseHotAtom(const CAtomList* target, CAtom* targetAtom, bool pairValences) const
{
    auto hotFirst = [this]() {
        CAtom* hot = FindHotAtom();
        return hot ? hot : FindDefaultHotAtom();
    };
    if (!targetAtom || !target || !target->Contains(targetAtom))
        return hotFirst();
    if (pairValences) {
        const CBondList& targetBonds = targetAtom->GetBondList();
        if (targetAtom->AtomicNumber() != SingleBondOpenValence || targetBonds.CountBonds(false) != 1)
            return hotFirst();
        // Peptide and phosphate links: an open valence on carbon pairs with
        // one on nitrogen, on oxygen with one on phosphorus.
        const CAtom* partner = targetBonds.GetBond(0)->m_SecondAtom;
        const int element = partner ? partner->AtomicNumber() : 0;
        const int sought = element == 6 ? 7 : element == 7 ? 6 : element == 8 ? 15 : element == 15 ? 8 : 0;
        for (const auto& atom : m_Atoms) {
            const CBondList& bonds = atom->GetBondList();
            if (sought == 0 || atom->AtomicNumber() != SingleBondOpenValence || bonds.CountBonds(false) != 1)
                continue;
            CAtom* candidate = bonds.GetBond(0)->m_SecondAtom;
            if (candidate && candidate->AtomicNumber() == sought)
                return candidate;
        }
    }
    CAtom* fallback = FindDefaultHotAtom();
    return fallback ? fallback : FindHotAtom();
}

// ---- Torsion search

namespace {

using Side = std::vector<CAtom*>;

// The side of a pivot atom beyond each of its bonds: the branches that do
// not run into a stop atom (so a ring through the axis belongs to no side),
// without the pivot and without repeats.
Side CollectSide(CAtom* pivot, const CAtomPointerList& stopFirst, const Side& alsoStop)
{
    Side side;
    QSet<const CAtom*> held;
    CAtomPointerList collectedBefore;
    const CBondList& bonds = pivot->GetBondList();
    for (int b = 0; b < bonds.CountBonds(false); ++b) {
        CAtomPointerList stopAll = stopFirst;
        for (CAtom* atom : alsoStop)
            stopAll.append(atom);
        stopAll.append(collectedBefore);
        CAtomPointerList out { pivot };
        CAtomList::CollectBranch(pivot, bonds.GetBond(b)->m_SecondAtom, stopAll, CAtomPointerList(), out);
        out.removeAll(pivot);
        for (CAtom* atom : out) {
            if (held.contains(atom))
                continue;
            held.insert(atom);
            side.push_back(atom);
        }
        collectedBefore.append(out);
    }
    return side;
}

// Crowding of one arrangement: the sum over atom pairs across the two sides
// of Z Z' / r. Abandoned once it exceeds the best score, which then cannot
// be beaten; every term is non-negative.
double Crowding(const Side& first, const Side& second, double best)
{
    double score = 0.0;
    for (const CAtom* x : first) {
        for (const CAtom* y : second)
            score += double(x->AtomicNumber()) * y->AtomicNumber()
                     / CMathUtil::Distance(x->Position(), y->Position(), 3);
        if (score > best)
            return score;
    }
    return score;
}

// Turns the moving side about the axis by an angle, in place.
void Turn(const Side& moving, double angle, const double* axisEnd, const double* axisStart)
{
    double matrix[16];
    CMathUtil::RotationAboutAxis(angle, axisEnd, axisStart, matrix);
    for (CAtom* atom : moving)
        atom->ApplyMatrix(matrix, 3);
}

// The turn of the first side about the axis from axisStart towards axisEnd
// (degrees, 0 to 360) that crowds the two sides least: 2-degree steps, then
// four refinements, each ten times finer. The smaller side is the one
// turned; turning the other one the opposite way about the reversed axis
// gives the same arrangement. Every atom ends where it started, but for
// rounding.
double LeastCrowdedTurn(const Side& first, const Side& second, const double* axisEnd, const double* axisStart)
{
    const double* end = axisEnd;
    const double* start = axisStart;
    const Side* moving = &first;
    if (first.size() > second.size()) {
        moving = &second;
        std::swap(end, start);
    }
    double bestScore = HUGE_VAL;
    double best = 0.0;
    auto consider = [&](double angle) {
        const double score = Crowding(first, second, bestScore);
        if (score < bestScore) {
            bestScore = score;
            best = angle;
        }
    };

    for (int k = 1; k <= 180; ++k) {
        Turn(*moving, 2.0, end, start);
        consider(2.0 * k);
    }
    double previousStep = 2.0;
    for (int pass = 1; pass <= 4; ++pass) {
        const double step = std::pow(10.0, -pass);
        const int count = pass == 1 ? 40 : 20;
        const double from = best - previousStep;
        Turn(*moving, from, end, start);
        for (int j = 1; j <= count + 1; ++j) {
            Turn(*moving, step, end, start);
            consider(from + j * step);
        }
        Turn(*moving, -(from + (count + 1) * step), end, start);
        previousStep = step;
    }
    if (best < 0.0)
        best += 360.0;
    else if (best >= 360.0)
        best -= 360.0;
    return best;
}

// Whether the atom's bond list allows the planar shortcuts: exactly three
// bond records, dummy partners included.
bool HasThreeBonds(const CAtom* atom)
{
    return atom->GetBondList().CountBonds(false) == 3;
}

// The place of the partner across an atom's first multiple bond, at the
// image the bond reaches in a cell; false without such a bond.
bool FirstMultipleBondPartner(const CAtom* atom, const CPBCData* cell, double* place)
{
    const CBondList& bonds = atom->GetBondList();
    for (int b = 0; b < bonds.CountBonds(false); ++b) {
        const CBond* bond = bonds.GetBond(b);
        if (!bond->IsMultiple())
            continue;
        if (!bond->m_SecondAtom)
            return false;
        const double* at = bond->SecondPosition(cell, place);
        if (at != place)
            std::copy(at, at + 3, place);
        return true;
    }
    return false;
}

// Normal of the plane of an atom's two bonds other than the one to the
// excluded partner, in bond-list order; a bond across a cell face points to
// the partner's image.
void PlaneNormalOfOtherBonds(const CAtom* atom, const CAtom* excluded, const CPBCData* cell, double* normal)
{
    double vectors[2][3] = { { 0, 0, 0 }, { 0, 0, 0 } };
    int found = 0;
    const CBondList& bonds = atom->GetBondList();
    for (int b = 0; b < bonds.CountBonds(false) && found < 2; ++b) {
        if (bonds.GetBond(b)->m_SecondAtom != excluded)
            bonds.GetBond(b)->Vector(vectors[found++], cell);
    }
    CMathUtil::CrossProduct(vectors[0], vectors[1], normal);
}

// The planar shortcuts for conjugated joins; false when they do not apply.
bool PlanarTorsion(CAtom* g, CAtom* i, const CPBCData* cell, double* m, double& angle)
{
    if (!HasThreeBonds(g) || !HasThreeBonds(i))
        return false;
    const CBond* join = g->GetBondList().FindBond(i, 0);
    if (join && join->IsMultiple()) {
        // A double bond: bring the planes of the two ends together.
        double u[3];
        double w[3];
        PlaneNormalOfOtherBonds(g, i, cell, u);
        PlaneNormalOfOtherBonds(i, g, cell, w);
        angle = CMathUtil::VectorAngleDegrees(u, w, 3);
        // Ends whose bonds lie in a line have no plane: leave them as they are.
        if (angle == HUGE_VAL) {
            angle = 0.0;
            return true;
        }
        CMathUtil::RotationAboutAxis(angle, i->Position(), g->Position(), m);
        return true;
    }
    auto conjugated = [](const CAtom* atom) {
        const CBondList& bonds = atom->GetBondList();
        return bonds.CountMultipleBonds() == 1 || bonds.CountAromaticBonds() >= 1;
    };
    if (!conjugated(g) || !conjugated(i))
        return false;
    // Two conjugated ends joined by a single bond: trans about the join.
    double gNext[3];
    double iNext[3];
    const double dihedral = FirstMultipleBondPartner(g, cell, gNext) && FirstMultipleBondPartner(i, cell, iNext)
                                ? CMathUtil::DihedralDegrees(iNext, i->Position(), g->Position(), gNext)
                                : HUGE_VAL;
    if (dihedral == HUGE_VAL) {
        angle = 0.0;
        return true;
    }
    angle = dihedral - 180.0;
    CMathUtil::RotationAboutAxis(angle, i->Position(), g->Position(), m);
    return true;
}

} // namespace

double CAtomList::FindBestTorsion(bool usePlanarRules, CAtom* g, CAtom* i, double* m, const CPBCData* cell)
{
    if (!m)
        return 0.0;
    CMathUtil::Identity4x4(m);
    if (!g || !i || g->GetBondList().CountBonds(false) == 0 || i->GetBondList().CountBonds(false) == 0)
        return 0.0;
    double angle = 0.0;
    if (usePlanarRules && PlanarTorsion(g, i, cell, m, angle))
        return angle;

    const Side gSide = CollectSide(g, { i }, {});
    const Side iSide = CollectSide(i, { g }, gSide);
    angle = LeastCrowdedTurn(gSide, iSide, i->Position(), g->Position());
    CMathUtil::RotationAboutAxis(angle, i->Position(), g->Position(), m);
    return angle;
}

double CAtomList::FindBestTwoAnchorRotation(CAtom* a, CAtom* b, CAtom* c, double* m)
{
    if (!m)
        return 0.0;
    CMathUtil::Identity4x4(m);
    for (const CAtom* atom : { a, b, c }) {
        if (!atom || atom->GetBondList().CountBonds(false) == 0)
            return 0.0;
    }
    const Side aSide = CollectSide(a, { b, c }, {});
    Side other = CollectSide(b, { a }, aSide);
    const QSet<const CAtom*> onB(other.begin(), other.end());
    for (CAtom* atom : CollectSide(c, { a }, aSide)) {
        if (!onB.contains(atom))
            other.push_back(atom);
    }
    double midpoint[3];
    CMathUtil::Midpoint(b->Position(), c->Position(), midpoint, 3);
    const double angle = LeastCrowdedTurn(aSide, other, midpoint, a->Position());
    CMathUtil::RotationAboutAxis(angle, midpoint, a->Position(), m);
    return angle;
}
