/*
 * Computes positions for atoms newly attached to a centre and breaks up arrangements left on a
 * straight line. PlaceHydrogens turns the negated sum of the older bond directions into a
 * reference direction and picks a rule by domain count, older bonds and new hydrogens. Cases
 * without a rule are stacked on that direction and pulled apart by SeparateCollinearTerminals.
 * PlaceHydrogens needs the hydrogens bonded beforehand, behind the older partners in the bond
 * list, because it finds partners by index. The class keeps no state; results go straight into the
 * atoms passed in.
 */
#include "rbuilder/building/hydrogenplacement.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"
#include "utils/math/mathutil.h"

#include <algorithm>

namespace {

// A nudge loop ends after this many steps even when the atoms stay on one
// line, as they do for ever when two of them coincide.
constexpr int MaxNudges = 30;
// All nudges of one separation of terminal atoms together.
constexpr int MaxSeparationNudges = 1000;

CAtom* PartnerAt(const CAtom* atom, int index)
{
    return atom->GetBondList().GetBond(index)->m_SecondAtom;
}

int BondTotal(const CAtom* atom)
{
    return atom->GetBondList().CountBonds(false);
}

// The unit vector from one atom to another; zero when they coincide.
void UnitVector(const CAtom* from, const CAtom* to, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = to->Position()[i] - from->Position()[i];
    CMathUtil::VectorNormalize(out, 3);
}

// The direction must have length 1, or the distance from atom is no longer length.
void PlaceAlong(const CAtom* atom, const double* direction, double length, CAtom* placed)
{
    const double* p = atom->Position();
    placed->SetPosition(p[0] + length * direction[0], p[1] + length * direction[1], p[2] + length * direction[2]);
}

// Normalised a x (a x b): the direction in the plane of a and b that is
// perpendicular to a.
void InPlanePerpendicular(const double* a, const double* b, double* out)
{
    double ab[3];
    CMathUtil::CrossProduct(a, b, ab);
    // The result points away from b: a = (1,0,0) and b = (1,1,0) give ab = (0,0,1) and out =
    // (0,-1,0). Parallel inputs have no such direction, so callers rule them out first.
    CMathUtil::CrossProduct(a, ab, out);
    CMathUtil::VectorNormalize(out, 3);
}

void UnitCross(const double* a, const double* b, double* out)
{
    CMathUtil::CrossProduct(a, b, out);
    CMathUtil::VectorNormalize(out, 3);
}

} // namespace

void CHydrogenPlacement::Nudge(CAtom* atom, int step)
{
    double p[3] = { atom->Position()[0], atom->Position()[1], atom->Position()[2] };
    p[step % 3] += NudgeStep;
    atom->SetPosition(p);
}

void CHydrogenPlacement::TakeLayer(const CAtom* atom, CAtom* newAtom)
{
    if (!atom->HasONIOMData() || newAtom->GetONIOMData().m_Layer == atom->GetONIOMData().m_Layer)
        return;
    // The new atom's own data is copied and only its layer replaced, so its other ONIOM fields
    // survive.
    CONIOMData data = newAtom->GetONIOMData();
    data.m_Layer = atom->GetONIOMData().m_Layer;
    newAtom->SetONIOMData(data);
}

std::unique_ptr<CAtom> CHydrogenPlacement::NewPartnerAtom(const CAtom* atom, int element)
{
    auto created = std::make_unique<CAtom>();
    TakeLayer(atom, created.get());
    created->SetAtomicNumber(element);
    return created;
}

void CHydrogenPlacement::AddSingleBond(CAtom* a, CAtom* b)
{
    // The bond goes into both lists, each time with the list's owner first, because PartnerAt
    // takes m_SecondAtom as the partner. Each list is copied, extended and set back.
    CBondList first = a->GetBondList();
    first.AddBond(a, b, CBond::Single, 0);
    a->SetBondList(first);
    CBondList second = b->GetBondList();
    second.AddBond(b, a, CBond::Single, 0);
    b->SetBondList(second);
}

void CHydrogenPlacement::PlaceValenceAtom(const CAtom* atom, CAtom* newAtom)
{
    if (!atom || !newAtom)
        return;
    const int bondCount = BondTotal(atom);
    double sum[3] = { 0, 0, 0 };
    for (int i = 0; i < bondCount; ++i) {
        double unit[3];
        UnitVector(atom, PartnerAt(atom, i), unit);
        for (int k = 0; k < 3; ++k)
            sum[k] += unit[k];
    }

    double u[3] = { 1, 0, 0 };
    // A partner in the atom's own place gives no direction and draws no bond
    // line: the default direction stays and nothing is nudged.
    bool partnerApart = false;
    // The limit means a sum shorter than 0.1. A single partner that stands apart gives length 1
    // and passes; two opposite bonds or three at 120 degrees in a plane cancel out and go on to
    // the next case.
    if (CMathUtil::DotProduct(sum, sum, 3) > ShortVectorSquared) {
        partnerApart = true;
        for (int k = 0; k < 3; ++k)
            u[k] = -sum[k];
        CMathUtil::VectorNormalize(u, 3);
    } else if (bondCount >= 2) {
        // The bonds cancel, so the new atom goes at right angles to the first two. For a flat
        // centre with three bonds that is the normal of its plane.
        double b0[3], b1[3];
        for (int k = 0; k < 3; ++k) {
            b0[k] = PartnerAt(atom, 0)->Position()[k] - atom->Position()[k];
            b1[k] = PartnerAt(atom, 1)->Position()[k] - atom->Position()[k];
        }
        CMathUtil::CrossProduct(b0, b1, u);
        // Bonds on one line have almost no cross product, and normalising it would only magnify
        // rounding errors, so UnitNormal supplies the direction.
        if (CMathUtil::VectorLength(u, 3) < 0.01)
            CMathUtil::UnitNormal(b0, b1, u);
        else
            CMathUtil::VectorNormalize(u, 3);
    } else if (bondCount == 1) {
        double away[3];
        UnitVector(PartnerAt(atom, 0), atom, away);
        partnerApart = CMathUtil::DotProduct(away, away, 3) > ShortVectorSquared;
        if (partnerApart)
            std::copy(away, away + 3, u);
    }
    PlaceAlong(atom, u, ValenceBondLength, newAtom);

    // A lone pair beside one bond: keep the new atom off the bond's line.
    if (bondCount == 1 && partnerApart && std::abs(atom->LoneElectrons()) >= 2) {
        const CAtom* partner = PartnerAt(atom, 0);
        int step = 0;
        // The first nudge can run along the bond and change nothing. With the partner at
        // (-1.5,0,0) and atom at the origin, the new atom goes from (1,0,0) to (1.2,0,0), still on
        // the line, then to (1.2,0.2,0), off it. The distance is not reset afterwards.
        do {
            Nudge(newAtom, step++);
        } while (step < MaxNudges
                 && CMathUtil::AreCollinear(atom->Position(), partner->Position(), newAtom->Position(), 3));
    }
}

void CHydrogenPlacement::SeparateCollinearTerminals(CAtom* atom)
{
    if (!atom)
        return;
    const int bondCount = BondTotal(atom);
    // The counter is raised before use, so the first nudge has step 3 and moves x. It runs on from
    // pair to pair, so successive nudges keep cycling through the axes.
    int counter = 2;
    int nudges = 0;
    bool restart = true;
    while (restart && nudges < MaxSeparationNudges) {
        restart = false;
        for (int i = 0; i < bondCount && !restart; ++i) {
            CAtom* a = PartnerAt(atom, i);
            for (int j = i + 1; j < bondCount && !restart; ++j) {
                CAtom* b = PartnerAt(atom, j);
                // Only an atom with a single bond may move, since shifting any other would distort
                // its further bonds. When both qualify, a is moved.
                CAtom* moved = BondTotal(a) == 1 ? a : (BondTotal(b) == 1 ? b : nullptr);
                if (!moved)
                    continue;
                double ua[3], ub[3];
                UnitVector(atom, a, ua);
                UnitVector(atom, b, ub);
                // Only partners on the same side count: a cosine above 0.9999 is an angle below
                // about 0.8 degrees. Opposite partners give -1 and stay, and a partner in the
                // atom's own place gives 0.
                if (CMathUtil::DotProduct(ua, ub, 3) <= ParallelCosine)
                    continue;
                do {
                    ++counter;
                    Nudge(moved, counter);
                    ++nudges;
                } while (nudges < MaxSeparationNudges
                         && CMathUtil::AreCollinear(atom->Position(), a->Position(), b->Position(), 3));
                // The moved atom may now line up with a partner checked earlier, so the pairs are
                // scanned from the start. The loop ends after a full pass without a move or when
                // the nudges are used up.
                restart = true;
            }
        }
    }
}

bool CHydrogenPlacement::PlaceHydrogens(CAtom* atom, int previousBondCount, const std::vector<CAtom*>& hydrogens,
                                        int domains, double length)
{
    const int count = int(hydrogens.size());
    if (!atom || count == 0 || domains <= 0)
        return false;
    const int n = previousBondCount;

    // Reference direction: opposite the older bonds, else towards one of them.
    double sum[3] = { 0, 0, 0 };
    // Only the older partners count. The new hydrogens are in the bond list too but have no
    // meaningful position yet.
    for (int i = 0; i < n; ++i) {
        double unit[3];
        UnitVector(atom, PartnerAt(atom, i), unit);
        for (int k = 0; k < 3; ++k)
            sum[k] += unit[k];
    }
    const bool good = CMathUtil::DotProduct(sum, sum, 3) > ShortVectorSquared;
    double v[3];
    if (good) {
        for (int k = 0; k < 3; ++k)
            v[k] = -sum[k];
        CMathUtil::VectorNormalize(v, 3);
    } else {
        // A terminal partner is preferred, and a terminal hydrogen replaces a heavier one found
        // before it. With no older bonds r stays 0 and names a new hydrogen, whose provisional
        // position then sets the direction, so it must already stand apart from atom.
        int r = 0;
        for (int i = 0; i < n; ++i) {
            const CAtom* partner = PartnerAt(atom, i);
            if (BondTotal(partner) == 1 && (partner->AtomicNumber() == 1 || r == 0))
                r = i;
        }
        UnitVector(atom, PartnerAt(atom, r), v);
    }

    CAtom* h0 = hydrogens[0];
    bool stacked = false;
    // One place is left in a linear, trigonal or tetrahedral set, and the direction opposite the
    // older bonds fills it exactly. No clean-up is needed.
    if (count == 1 && good
        && ((domains == 2 && n == 1) || (domains == 3 && n == 2) || (domains == 4 && n == 3))) {
        PlaceAlong(atom, v, length, h0);
        return false;
    }
    if ((count == 1 || count == 2) && good && domains == 4 && n == 2) {
        const CAtom* p0 = PartnerAt(atom, 0);
        const CAtom* p1 = PartnerAt(atom, 1);
        // Two bonds pointing the same way pass the length test on the sum but span no plane, so v
        // x w would vanish. They are stacked instead.
        if (CMathUtil::AreCollinear(p0->Position(), atom->Position(), p1->Position(), 3)) {
            stacked = true;
        } else {
            double w[3], a[3], out[6];
            for (int k = 0; k < 3; ++k)
                w[k] = p0->Position()[k] - atom->Position()[k];
            // a lies in the plane of the two bonds at right angles to v. The new hydrogens
            // therefore come out above and below that plane, not in it.
            InPlanePerpendicular(v, w, a);
            CMathUtil::GetVectorInPlane(v, a, 60.0, out, 2);
            PlaceAlong(atom, out, length, h0);
            if (count == 2)
                PlaceAlong(atom, out + 3, length, hydrogens[1]);
            return false;
        }
    } else if (n == 1 && (domains == 3 || domains == 4)) {
        const CAtom* partner = PartnerAt(atom, 0);
        // The plane of the partner's other substituent, else any plane
        // through the reference direction.
        double a[3] = { 0, 0, 0 };
        bool found = false;
        const int partnerBonds = BondTotal(partner);
        for (int i = 0; i < partnerBonds && !found; ++i) {
            const CAtom* neighbour = PartnerAt(partner, i);
            // A substituent on the line through atom and partner is skipped: v runs along that
            // line, and the cross product with it would be zero.
            if (neighbour == atom
                || CMathUtil::AreCollinear(atom->Position(), partner->Position(), neighbour->Position(), 3))
                continue;
            double d[3];
            for (int k = 0; k < 3; ++k)
                d[k] = neighbour->Position()[k] - partner->Position()[k];
            UnitCross(v, d, a);
            found = true;
        }
        if (!found) {
            double t[3] = { v[0], v[1], v[2] };
            // Tilts a copy of v until the two span a plane. For v = (1,0,0) the x nudge is
            // normalised away; the y nudge gives a cosine of about 0.98, which ends the loop, and
            // the normal becomes (0,0,1).
            for (int step = 0; step < MaxNudges && CMathUtil::DotProduct(t, v, 3) > ParallelCosine; ++step) {
                t[step % 3] += NudgeStep;
                CMathUtil::VectorNormalize(t, 3);
            }
            UnitCross(v, t, a);
        }

        if (domains == 3) {
            double out[6];
            // v points straight away from the partner, so 60 degrees from v is 120 degrees from
            // the bond.
            CMathUtil::GetVectorInPlane(v, a, 60.0, out, 2);
            PlaceAlong(atom, out, length, h0);
            if (count >= 2)
                PlaceAlong(atom, out + 3, length, hydrogens[1]);
        } else {
            double u0[3];
            // 70.5 degrees from v is 109.5 degrees from the bond, the tetrahedral angle.
            CMathUtil::GetVectorInPlane(v, a, 70.5, u0, 1);
            PlaceAlong(atom, u0, length, h0);
            if (count > 1) {
                double w[3], bisector[3], aPrime[3], out[6];
                UnitVector(atom, partner, w);
                // The second and third hydrogens are built around the line halving the angle
                // between the bond and the first hydrogen, 120 degrees from it, in the plane
                // across that angle. This keeps them evenly spaced from both.
                for (int k = 0; k < 3; ++k)
                    bisector[k] = w[k] + u0[k];
                CMathUtil::VectorNormalize(bisector, 3);
                InPlanePerpendicular(bisector, w, aPrime);
                CMathUtil::GetVectorInPlane(bisector, aPrime, 120.0, out, 2);
                PlaceAlong(atom, out, length, hydrogens[1]);
                if (count >= 3)
                    PlaceAlong(atom, out + 3, length, hydrogens[2]);
            }
        }
    } else {
        stacked = true;
    }

    if (stacked) {
        // The hydrogens land on one point at first. Each has a single bond, so the separation
        // below is free to move them.
        for (CAtom* hydrogen : hydrogens)
            PlaceAlong(atom, v, length, hydrogen);
        SeparateCollinearTerminals(atom);
    }

    // Two bonds on one line: bend them unless the atom is meant to be linear.
    if (BondTotal(atom) == 2 && domains != 2) {
        const CAtom* p0 = PartnerAt(atom, 0);
        const CAtom* p1 = PartnerAt(atom, 1);
        int step = 0;
        do {
            Nudge(h0, step++);
        } while (step < MaxNudges
                 && CMathUtil::AreCollinear(p0->Position(), atom->Position(), p1->Position(), 3));
    }
    // Nudged atoms no longer stand at exactly length or at ideal angles, which is why these paths
    // ask for the clean-up.
    return true;
}

QString CHydrogenPlacement::HydrogenName(const QString& atomName, const QString& symbol, int hydrogenTotal,
                                         int count, int index)
{
    QString suffix = atomName;
    // The first match of the symbol is blanked and the rest kept: " CB " with symbol C leaves "B".
    const int at = suffix.indexOf(symbol, 0, Qt::CaseInsensitive);
    if (at >= 0 && !symbol.isEmpty())
        suffix.replace(at, symbol.size(), QString(symbol.size(), QLatin1Char(' ')));
    suffix = suffix.trimmed();
    // Numbers continue after the hydrogens already there: with 3 in all and 2 new, index 0 gets 2
    // and index 1 gets 3. A lone hydrogen gets a blank instead.
    const int number = hydrogenTotal - count + index + 1;
    const QString prefix = hydrogenTotal < 2 ? QStringLiteral(" ") : QString::number(number);
    // Long names are cut at the end: number 2 on CG12 makes 2HG12, stored as 2HG1.
    return (prefix + QLatin1Char('H') + suffix).left(4).leftJustified(4, QLatin1Char(' '));
}
