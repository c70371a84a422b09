// The energy and exact gradient of the clean-up force field. Every term is
// a weighted square of the deviation of one distance or angle from its
// target; degenerate geometry gives no energy or no gradient, never a
// failure. An evaluation allocates nothing.

#include "rbuilder/cleanup/cleanforcefield.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

struct ForceVector
{
    double v[3] = { 0, 0, 0 };
    double operator[](int i) const { return v[i]; }
};

ForceVector Difference(const CAtom* to, const CAtom* from)
{
    const double* p = to->Position();
    const double* q = from->Position();
    return { { p[0] - q[0], p[1] - q[1], p[2] - q[2] } };
}

const CleanImage Home {};

// From one atom's image to another's; an image moves with its atom, so the
// gradient with respect to an image is the one with respect to the atom.
ForceVector Difference(const CAtom* to, const CleanImage& toImage, const CAtom* from, const CleanImage& fromImage)
{
    ForceVector d = Difference(to, from);
    for (int k = 0; toImage.away && k < 3; ++k)
        d.v[k] += toImage.shift[k];
    for (int k = 0; fromImage.away && k < 3; ++k)
        d.v[k] -= fromImage.shift[k];
    return d;
}

double ScalarProduct(const ForceVector& a, const ForceVector& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

ForceVector Cross(const ForceVector& a, const ForceVector& b)
{
    return { { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] } };
}

ForceVector Combined(double s, const ForceVector& a, double t, const ForceVector& b)
{
    return { { s * a[0] + t * b[0], s * a[1] + t * b[1], s * a[2] + t * b[2] } };
}

// gradient[3 index ..] += scale g; nothing for a fixed atom.
void AddGradient(double* gradient, int index, double scale, const ForceVector& g)
{
    if (!gradient || index < 0)
        return;
    for (int k = 0; k < 3; ++k)
        gradient[3 * index + k] += scale * g[k];
}

// The gradient of the cosine of the angle between u and v, with respect to
// u and to v.
struct CosineGradient
{
    double cosine = 1.0;
    ForceVector du;
    ForceVector dv;
};

CosineGradient CosineBetween(const ForceVector& u, const ForceVector& v, double lengthU, double lengthV)
{
    CosineGradient c;
    c.cosine = CMathUtil::Clamp(ScalarProduct(u, v) / (lengthU * lengthV), -1.0, 1.0);
    c.du = Combined(1.0 / (lengthU * lengthV), v, -c.cosine / (lengthU * lengthU), u);
    c.dv = Combined(1.0 / (lengthU * lengthV), u, -c.cosine / (lengthV * lengthV), v);
    return c;
}

// The angle phi in [0, pi] between the planes through axis a that hold b1
// and b2, that is between the normals a x b1 and a x b2, with d phi / d a,
// d phi / d b1 and d phi / d b2.
struct PlaneAngle
{
    bool defined = false;      // both normals have a length
    bool hasGradient = false;  // and the angle is away from 0 and pi
    double phi = 0.0;
    ForceVector da;
    ForceVector db1;
    ForceVector db2;
};

PlaneAngle AngleBetweenPlanes(const ForceVector& a, const ForceVector& b1, const ForceVector& b2, bool withGradient)
{
    PlaneAngle result;
    const ForceVector n1 = Cross(a, b1);
    const ForceVector n2 = Cross(a, b2);
    const double l1 = std::sqrt(ScalarProduct(n1, n1));
    const double l2 = std::sqrt(ScalarProduct(n2, n2));
    if (!(l1 > 0.0) || !(l2 > 0.0))
        return result;
    result.defined = true;
    const CosineGradient c = CosineBetween(n1, n2, l1, l2);
    result.phi = CMathUtil::ArcCos(c.cosine);
    if (!withGradient || c.cosine * c.cosine >= 1.0)
        return result;
    result.hasGradient = true;
    // (a x b) . g = a . (b x g) = b . (g x a)
    const double s = -1.0 / std::sqrt(1.0 - c.cosine * c.cosine);
    const ForceVector viaB1 = Cross(b1, c.du);
    const ForceVector viaB2 = Cross(b2, c.dv);
    result.da = Combined(s, viaB1, s, viaB2);
    result.db1 = Combined(s, Cross(c.du, a), 0.0, a);
    result.db2 = Combined(s, Cross(c.dv, a), 0.0, a);
    return result;
}

// Energy k (r - r0)^2 of the distance between two atoms and its gradient;
// only below r0 when oneSided.
double DistanceTerm(double weight, double ideal, CAtom* p, const CleanImage& imageP, int indexP, CAtom* q,
                    const CleanImage& imageQ, int indexQ, bool oneSided, double* gradient)
{
    const ForceVector d = Difference(p, imageP, q, imageQ);
    const double squared = ScalarProduct(d, d);
    const double r = squared > 0.0 ? std::sqrt(squared) : 0.0;
    if (oneSided && r >= ideal)
        return 0.0;
    const double deviation = r - ideal;
    if (gradient && r > 0.0) {
        const double f = 2.0 * weight * deviation / r;
        AddGradient(gradient, indexP, f, d);
        AddGradient(gradient, indexQ, -f, d);
    }
    return weight * deviation * deviation;
}

int BondDegree(const CAtom* atom)
{
    return atom->GetBondList().CountBonds();
}

bool ImagesCollinear(const CAtom* p, const CleanImage& imageP, const CAtom* q, const CleanImage& imageQ, const CAtom* r,
                     const CleanImage& imageR)
{
    double atP[3], atQ[3], atR[3];
    return CMathUtil::AreCollinear(imageP.Place(p, atP), imageQ.Place(q, atQ), imageR.Place(r, atR), 3);
}

// Neighbours of centre other than axisEnd that lie on the line centre-axisEnd,
// with the images of both ends.
int CountCollinearNeighbours(const CleanInfo& info, const CAtom* centre, const CleanImage& imageCentre,
                             const CAtom* axisEnd, const CleanImage& imageAxisEnd)
{
    const CBondList& bonds = centre->GetBondList();
    int count = 0;
    for (int i = 0; i < bonds.CountBonds(); ++i) {
        const CAtom* n = bonds.GetBond(i)->m_SecondAtom;
        const CleanImage imageN = info.ImageAcross(bonds.GetBond(i), imageCentre);
        if (!(n == axisEnd && imageN.SameAs(imageAxisEnd))
            && ImagesCollinear(n, imageN, centre, imageCentre, axisEnd, imageAxisEnd))
            ++count;
    }
    return count;
}

} // namespace

void CleanInfo::MoveAtoms(const double* x)
{
    for (int i = 0; i < MovableCount(); ++i)
        movableAtoms[std::size_t(i)]->SetPosition(x + 3 * i);
}

double CleanInfo::Energy(const double* x, double* gradient)
{
    MoveAtoms(x);
    if (gradient)
        std::fill(gradient, gradient + 3 * MovableCount(), 0.0);

    double energy = BondEnergy(gradient) + NonBondEnergy(gradient) + AngleEnergy(gradient);
    PairOneCentreNeighbours();
    energy += OneCentreEnergy(gradient);
    RefreshTwoCentreTerms();
    energy += TwoCentreEnergy(gradient);
    return energy;
}

double CleanInfo::BondEnergy(double* gradient) const
{
    double energy = 0.0;
    for (const CleanBondTerm& t : bondTerms)
        energy += DistanceTerm(t.weight, t.idealLength, t.x, Home, t.indexX, t.y, t.imageY, t.indexY, false, gradient);
    return energy;
}

double CleanInfo::NonBondEnergy(double* gradient) const
{
    double energy = 0.0;
    for (const CleanNonBondTerm& t : nonBondTerms)
        energy += DistanceTerm(t.weight, t.minimumDistance, t.a, t.imageA, t.indexA, t.b, t.imageB, t.indexB, true,
                               gradient);
    return energy;
}

double CleanInfo::AngleEnergy(double* gradient) const
{
    double energy = 0.0;
    for (const CleanAngleTerm& t : angleTerms) {
        const ForceVector u = Difference(t.y, t.imageY, t.x, Home);
        const ForceVector v = Difference(t.w, t.imageW, t.x, Home);
        const double lu = std::sqrt(ScalarProduct(u, u));
        const double lv = std::sqrt(ScalarProduct(v, v));
        if (!(lu > 0.0) || !(lv > 0.0))
            continue;
        const CosineGradient c = CosineBetween(u, v, lu, lv);
        const double deviation = CMathUtil::ArcCos(c.cosine) - t.idealAngle;
        energy += t.weight * deviation * deviation;
        if (!gradient || c.cosine * c.cosine >= 1.0)
            continue;
        const double f = -2.0 * t.weight * deviation / std::sqrt(1.0 - c.cosine * c.cosine);
        AddGradient(gradient, t.indexY, f, c.du);
        AddGradient(gradient, t.indexW, f, c.dv);
        AddGradient(gradient, t.indexX, -f, Combined(1.0, c.du, 1.0, c.dv));
    }
    return energy;
}

void CleanInfo::PairOneCentreNeighbours()
{
    std::size_t start = 0;
    while (start < oneCentreTerms.size()) {
        CAtom* x = oneCentreTerms[start].x;
        CAtom* y = oneCentreTerms[start].y;
        const CleanImage imageY = oneCentreTerms[start].imageY;
        std::size_t end = start;
        while (end < oneCentreTerms.size() && oneCentreTerms[end].x == x && oneCentreTerms[end].y == y
               && oneCentreTerms[end].imageY.SameAs(imageY))
            ++end;

        // The neighbours of X off the axis X-Y, in bond-list order.
        int count = 0;
        const CBondList& bonds = x->GetBondList();
        for (int i = 0; i < bonds.CountBonds(); ++i) {
            CAtom* n = bonds.GetBond(i)->m_SecondAtom;
            const CleanImage imageN = ImageAcross(bonds.GetBond(i));
            if (!(n == y && imageN.SameAs(imageY)) && !ImagesCollinear(n, imageN, x, Home, y, imageY)
                && count < int(neighbourScratch.size())) {
                imageScratch[std::size_t(count)] = imageN;
                neighbourScratch[std::size_t(count++)] = n;
            }
        }

        std::size_t slot = start;
        if (BondDegree(x) >= 3 && count >= 2) {
            // Chain them around the axis: each next member is the remaining
            // one nearest in angle to the previous (a later one on a tie).
            const ForceVector axis = Difference(y, imageY, x, Home);
            for (int position = 1; position < count; ++position) {
                const std::size_t last = std::size_t(position - 1);
                const ForceVector previous = Difference(neighbourScratch[last], imageScratch[last], x, Home);
                int nearest = position;
                double nearestAngle = HUGE_VAL;
                for (int j = position; j < count; ++j) {
                    const std::size_t at = std::size_t(j);
                    const ForceVector next = Difference(neighbourScratch[at], imageScratch[at], x, Home);
                    const PlaneAngle a = AngleBetweenPlanes(axis, previous, next, false);
                    if (a.phi <= nearestAngle) {
                        nearest = j;
                        nearestAngle = a.phi;
                    }
                }
                std::swap(neighbourScratch[std::size_t(position)], neighbourScratch[std::size_t(nearest)]);
                std::swap(imageScratch[std::size_t(position)], imageScratch[std::size_t(nearest)]);
            }
            // Consecutive members of the closed chain, spread evenly over
            // the full turn that the lone pairs share.
            const double ideal = 2.0 * Pi / (x->LoneElectrons() / 2 + count);
            for (int j = 0; j < count && slot < end; ++j) {
                const std::size_t first = std::size_t(j);
                const std::size_t second = std::size_t((j + 1) % count);
                CAtom* n1 = neighbourScratch[first];
                CAtom* n2 = neighbourScratch[second];
                if (!allAtoms && !IsMovable(x) && !IsMovable(y) && !IsMovable(n1) && !IsMovable(n2))
                    continue;
                CleanOneCentreTerm& term = oneCentreTerms[slot++];
                term.idealAngle = ideal;
                term.n1 = n1;
                term.n2 = n2;
                term.imageN1 = imageScratch[first];
                term.imageN2 = imageScratch[second];
                term.indexN1 = IndexOf(n1);
                term.indexN2 = IndexOf(n2);
            }
        }
        for (; slot < end; ++slot) {
            oneCentreTerms[slot].n1 = nullptr;
            oneCentreTerms[slot].n2 = nullptr;
        }
        start = end;
    }
}

double CleanInfo::OneCentreEnergy(double* gradient) const
{
    double energy = 0.0;
    for (const CleanOneCentreTerm& t : oneCentreTerms) {
        if (!t.n1)
            continue;
        const PlaneAngle a = AngleBetweenPlanes(Difference(t.y, t.imageY, t.x, Home),
                                                Difference(t.n1, t.imageN1, t.x, Home),
                                                Difference(t.n2, t.imageN2, t.x, Home), gradient != nullptr);
        if (!a.defined)
            continue;
        const double deviation = a.phi - t.idealAngle;
        energy += t.weight * deviation * deviation;
        if (!a.hasGradient)
            continue;
        // a = Y - X, b1 = N1 - X, b2 = N2 - X
        const double f = 2.0 * t.weight * deviation;
        AddGradient(gradient, t.indexY, f, a.da);
        AddGradient(gradient, t.indexN1, f, a.db1);
        AddGradient(gradient, t.indexN2, f, a.db2);
        AddGradient(gradient, t.indexX, -f, Combined(1.0, a.da, 1.0, Combined(1.0, a.db1, 1.0, a.db2)));
    }
    return energy;
}

void CleanInfo::RefreshTwoCentreTerms()
{
    std::size_t start = 0;
    while (start < twoCentreTerms.size()) {
        const int bond = twoCentreTerms[start].bondTerm;
        const CAtom* x = bondTerms[std::size_t(bond)].x;
        const CAtom* y = bondTerms[std::size_t(bond)].y;
        const CleanImage& imageY = bondTerms[std::size_t(bond)].imageY;
        // Electron domains on each side, less the neighbours on the axis,
        // which have no torsion.
        const int domainsX =
            x->LoneElectrons() / 2 + BondDegree(x) - 1 - CountCollinearNeighbours(*this, x, Home, y, imageY);
        const int domainsY =
            y->LoneElectrons() / 2 + BondDegree(y) - 1 - CountCollinearNeighbours(*this, y, imageY, x, Home);
        std::size_t end = start;
        for (; end < twoCentreTerms.size() && twoCentreTerms[end].bondTerm == bond; ++end) {
            CleanTwoCentreTerm& t = twoCentreTerms[end];
            t.domainsX = domainsX;
            t.domainsY = domainsY;
            t.skip = ImagesCollinear(t.n1, t.imageN1, x, Home, y, imageY)
                     || ImagesCollinear(t.n2, t.imageN2, y, imageY, x, Home);
        }
        start = end;
    }
}

double CleanInfo::TwoCentreEnergy(double* gradient) const
{
    double energy = 0.0;
    for (const CleanTwoCentreTerm& t : twoCentreTerms) {
        const int n = t.domainsX == t.domainsY ? t.domainsX : t.domainsX * t.domainsY;
        if (t.skip || n <= 0)
            continue;
        const CleanBondTerm& bond = bondTerms[std::size_t(t.bondTerm)];
        const PlaneAngle a = AngleBetweenPlanes(Difference(bond.y, bond.imageY, bond.x, Home),
                                                Difference(t.n1, t.imageN1, bond.x, Home),
                                                Difference(t.n2, t.imageN2, bond.y, bond.imageY), gradient != nullptr);
        if (!a.defined)
            continue;
        const double period = 2.0 * Pi / n;
        // About a multiple bond the nearest multiple of the period (eclipsed
        // or anti); else the middle of the period that holds phi (staggered).
        const double target = t.multipleBond ? period * std::floor((a.phi + period / 2.0) / period)
                                             : period / 2.0 + period * std::floor(a.phi / period);
        const double deviation = a.phi - target;
        energy += t.weight * deviation * deviation;
        if (!a.hasGradient)
            continue;
        // a = Y - X, b1 = N1 - X, b2 = N2 - Y
        const double f = 2.0 * t.weight * deviation;
        AddGradient(gradient, t.indexN1, f, a.db1);
        AddGradient(gradient, t.indexN2, f, a.db2);
        AddGradient(gradient, bond.indexY, f, Combined(1.0, a.da, -1.0, a.db2));
        AddGradient(gradient, bond.indexX, -f, Combined(1.0, a.da, 1.0, a.db1));
    }
    return energy;
}
