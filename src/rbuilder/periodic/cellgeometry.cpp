#include "rbuilder/periodic/cellgeometry.h"

#include "rbuilder/periodic/pbcdata.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

// Applies one 4x4 homogeneous matrix, with division by the fourth component.
void ApplyTransform(const double* matrix, double* point)
{
    CMathUtil::TransformPoint(matrix, point, 3);
}

// A signed angle that could not be measured turns nothing.
double FiniteAngle(double degrees)
{
    return std::isfinite(degrees) ? degrees : 0.0;
}

// Every fractional coordinate in [-tolerance, 1 + tolerance].
bool AllWithinCell(const double* f, int dim)
{
    for (int i = 0; i < dim; ++i)
        if (!(f[i] >= -CPBCData::PBCTolerance && f[i] <= 1 + CPBCData::PBCTolerance))
            return false;
    return true;
}

bool Near(double x, double y, double tol)
{
    return std::abs(x - y) < tol;
}

// Whole steps along each lattice axis beyond this many from the nearest
// image are not searched; no sound cell needs more, and a degenerate one
// (axes almost parallel) would otherwise search without end.
constexpr double MaxImageSteps = 64;

// The whole steps i, j, k along the taking-part axes for which p + i a + j b
// + k c may lie within tol of q, at most floor(d / length + 1) each way. With
// w the dual vectors of the taking-part axes (w_i . axis_j = 1 for i = j, else
// 0), such an image has |step_i - w_i . (q - p)| <= |w_i| tol, so only the few
// steps in that window (widened by one against rounding) can qualify, however
// far apart the points are. False when no step can (points not finite or too
// far apart for any image to be told from its neighbours).
bool ImageSteps(const double* p, const double* q, double tol, double d, const double* const* axis,
                const double* lengths, const bool* takesPart, qint64* from, qint64* to)
{
    int used[3] = {0, 0, 0};
    int m = 0;
    for (int i = 0; i < 3; ++i)
        if (takesPart[i])
            used[m++] = i;

    // The cosines between the unit axes, inverted: its pivots measure how far
    // the axes are from lying in a plane (or a line).
    double norms[3] = {0, 0, 0};
    bool dual = true;
    for (int a = 0; a < m; ++a) {
        norms[a] = CMathUtil::VectorLength(axis[used[a]], 3);
        dual = dual && norms[a] > 0 && std::isfinite(norms[a]);
    }
    double cosines[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    double* rows[3] = {cosines[0], cosines[1], cosines[2]};
    double unused[3] = {0, 0, 0};
    if (dual) {
        for (int a = 0; a < m; ++a)
            for (int b = 0; b < m; ++b)
                cosines[a][b] = CMathUtil::DotProduct(axis[used[a]], axis[used[b]], 3) / (norms[a] * norms[b]);
        dual = CMathUtil::SolveLinearSystem(m, rows, unused, 1e-6);
    }

    double difference[3];
    CMathUtil::VectorSubtract(q, p, difference, 3);
    for (int a = 0; a < m; ++a) {
        const int i = used[a];
        const double limit = std::floor(d / lengths[i] + 1);
        if (!std::isfinite(limit))
            return false;
        double low = -limit;
        double high = limit;
        if (dual) {
            double centre = 0;
            for (int b = 0; b < m; ++b)
                centre += cosines[a][b] * CMathUtil::DotProduct(axis[used[b]], difference, 3) / norms[b];
            centre /= norms[a];
            const double reach = std::sqrt(std::max(0.0, cosines[a][a])) / norms[a] * tol + 1;
            low = std::max(low, std::floor(centre - reach));
            high = std::min(high, std::ceil(centre + reach));
        } else {
            low = std::max(low, -MaxImageSteps);
            high = std::min(high, MaxImageSteps);
        }
        // Beyond 2^52 whole steps are no longer told apart.
        if (!(low <= high) || std::abs(low) > 4.5e15 || std::abs(high) > 4.5e15)
            return false;
        from[i] = qint64(low);
        to[i] = qint64(high);
    }
    return true;
}

} // namespace

const CPBCData::Fractionalization& CPBCData::FractionalizationOf(bool ref) const
{
    const int dim = m_latticeDim;
    const double* lengths = ref ? m_refLengths : m_cellLengths;
    const double* angles = ref ? m_refAngles : m_cellAngles;
    // While stored angles wait for the rest of a real triple, the vectors
    // keep the last real cell, and the conversions go with the vectors.
    double measuredLengths[3], measuredAngles[3];
    if (!ref && m_anglesPending) {
        for (int i = 0; i < 3; ++i)
            measuredLengths[i] = CMathUtil::VectorLength(m_latticeVectors[i], 3);
        measuredAngles[0] = CMathUtil::VectorAngleDegrees(m_latticeVectors[1], m_latticeVectors[2], 3);
        measuredAngles[1] = CMathUtil::VectorAngleDegrees(m_latticeVectors[0], m_latticeVectors[2], 3);
        measuredAngles[2] = CMathUtil::VectorAngleDegrees(m_latticeVectors[0], m_latticeVectors[1], 3);
        lengths = measuredLengths;
        angles = measuredAngles;
    }
    Fractionalization& f = m_fractionalization[ref ? 1 : 0];
    if (f.dim == dim && std::equal(lengths, lengths + 3, f.lengths) && std::equal(angles, angles + 3, f.angles))
        return f;

    f = Fractionalization();
    f.dim = dim;
    std::copy(lengths, lengths + 3, f.lengths);
    std::copy(angles, angles + 3, f.angles);
    const double la = lengths[0];
    f.m[0][0] = 1 / la;
    if (dim < 2)
        return f;

    // a along x and b in the xy-plane.
    const double lb = lengths[1];
    const double gamma = angles[2] * DegreesToRadians;
    const double cosGamma = std::cos(gamma);
    const double sinGamma = std::sin(gamma);
    f.m[0][1] = -cosGamma / (la * sinGamma);
    f.m[1][1] = 1 / (lb * sinGamma);
    if (dim < 3)
        return f;

    // The usual fractionalization matrix; sin beta sin gamma sin alpha* is
    // the cell's volume factor.
    const double lc = lengths[2];
    const double alpha = angles[0] * DegreesToRadians;
    const double beta = angles[1] * DegreesToRadians;
    const double cosAlpha = std::cos(alpha);
    const double cosBeta = std::cos(beta);
    const double sinBeta = std::sin(beta);
    const double cosAlphaStar = (cosBeta * cosGamma - cosAlpha) / (sinBeta * sinGamma);
    const double sinAlphaStar = std::sqrt(std::max(0.0, 1 - cosAlphaStar * cosAlphaStar));
    f.m[0][2] = -(cosGamma * sinBeta * cosAlphaStar + sinGamma * cosBeta)
              / (la * sinGamma * sinBeta * sinAlphaStar);
    f.m[1][2] = cosAlphaStar / (lb * sinGamma * sinAlphaStar);
    f.m[2][2] = 1 / (lc * sinBeta * sinAlphaStar);
    return f;
}

void CPBCData::BuildCellTransforms()
{
    const int dim = m_latticeDim;
    if (dim < 1 || dim > 3)
        return;

    double ra[3], rb[3], rc[3];
    std::copy(m_latticeVectors[0], m_latticeVectors[0] + 3, ra);
    std::copy(m_latticeVectors[1], m_latticeVectors[1] + 3, rb);
    std::copy(m_latticeVectors[2], m_latticeVectors[2] + 3, rc);

    // The aligned vectors: a along +x, b in the xy-plane with positive y, c
    // on the side its angles give.
    const double la = m_cellLengths[0], lb = m_cellLengths[1], lc = m_cellLengths[2];
    const double alpha = m_cellAngles[0] * DegreesToRadians;
    const double beta = m_cellAngles[1] * DegreesToRadians;
    const double gamma = m_cellAngles[2] * DegreesToRadians;
    const double sa[3] = {la, 0, 0};
    const double sb[3] = {lb * std::cos(gamma), lb * std::sin(gamma), 0};
    double sc[3] = {lc * std::cos(beta), 0, 0};
    if (dim == 3) {
        sc[1] = (lb * lc * std::cos(alpha) - sc[0] * sb[0]) / sb[1];
        sc[2] = std::sqrt(std::max(0.0, lc * lc - sc[0] * sc[0] - sc[1] * sc[1]));
    }
    const double o[3] = {0, 0, 0};

    CMathUtil::RotationBetweenVectors(ra, o, sa, m_toCell[0]);
    CMathUtil::RotationBetweenVectors(sa, o, ra, m_fromCell[0]);
    if (dim == 1)
        return;

    ApplyTransform(m_toCell[0], rb);
    if (dim == 3)
        ApplyTransform(m_toCell[0], rc);

    // With a on the x axis, b (and then c) turn about it into place. The
    // dihedral is signed in the right-handed sense about +a, so the turn is
    // about the axis from the origin towards a.
    const double t = FiniteAngle(CMathUtil::DihedralOfVectorsDegrees(rb, sa, sb));
    CMathUtil::RotationAboutAxis(t, sa, o, m_toCell[1]);
    CMathUtil::RotationAboutAxis(-t, sa, o, m_fromCell[1]);
    if (dim == 2)
        return;

    ApplyTransform(m_toCell[1], rc);
    const double u = FiniteAngle(CMathUtil::DihedralOfVectorsDegrees(rc, sa, sc));
    CMathUtil::RotationAboutAxis(u, sa, o, m_toCell[2]);
    CMathUtil::RotationAboutAxis(-u, sa, o, m_fromCell[2]);
}

void CPBCData::CartesianToFractional(const double* p, double* f, bool ref) const
{
    const int dim = m_latticeDim;
    if (!p || !f || dim < 1 || dim > 3)
        return;
    const double* origin = CellOrigin(ref);
    const CellTransformBlock& toCell = ToCellTransforms(ref);

    double d[3];
    CMathUtil::VectorSubtract(p, origin, d, 3);
    for (int k = 0; k < dim; ++k)
        ApplyTransform(toCell[k], d);

    const Fractionalization& m = FractionalizationOf(ref);
    for (int i = 0; i < dim; ++i) {
        double value = 0;
        for (int k = i; k < dim; ++k)
            value += m.m[i][k] * d[k];
        f[i] = value;
    }
}

void CPBCData::FractionalToCartesian(const double* f, double* p, bool ref) const
{
    const int dim = m_latticeDim;
    if (!f || !p || dim < 1 || dim > 3)
        return;
    const Fractionalization& m = FractionalizationOf(ref);

    // Back substitution through the triangular matrix; the aligned frame has
    // no components beyond the dimension.
    double d[3] = {0, 0, 0};
    for (int i = dim - 1; i >= 0; --i) {
        double rest = f[i];
        for (int k = i + 1; k < dim; ++k)
            rest -= m.m[i][k] * d[k];
        d[i] = rest / m.m[i][i];
    }

    const CellTransformBlock& fromCell = FromCellTransforms(ref);
    for (int k = dim - 1; k >= 0; --k)
        ApplyTransform(fromCell[k], d);
    CMathUtil::VectorAdd(d, CellOrigin(ref), p, 3);
}

bool CPBCData::FractionalOf(double x, double y, double z, double* f) const
{
    if (m_latticeDim < 1 || m_latticeDim > 3)
        return false;
    const double p[3] = {x, y, z};
    f[0] = f[1] = f[2] = 0;
    CartesianToFractional(p, f, false);
    return true;
}

bool CPBCData::IsInsideCell(double x, double y, double z) const
{
    if (m_latticeDim == 0)
        return true;
    double f[3];
    return FractionalOf(x, y, z, f) && AllWithinCell(f, m_latticeDim);
}

bool CPBCData::IsOnLowerFaceOnly(double x, double y, double z) const
{
    double f[3];
    if (!FractionalOf(x, y, z, f) || !AllWithinCell(f, m_latticeDim))
        return false;
    bool onLower = false;
    for (int i = 0; i < m_latticeDim; ++i) {
        if (std::abs(f[i] - 1) <= PBCTolerance)
            return false;
        if (std::abs(f[i]) <= PBCTolerance)
            onLower = true;
    }
    return onLower;
}

bool CPBCData::IsOnUpperFace(double x, double y, double z) const
{
    double f[3];
    if (!FractionalOf(x, y, z, f) || !AllWithinCell(f, m_latticeDim))
        return false;
    for (int i = 0; i < m_latticeDim; ++i)
        if (std::abs(f[i] - 1) <= PBCTolerance)
            return true;
    return false;
}

void CPBCData::CellCentre(double* p) const
{
    if (!p || m_latticeDim == 0)
        return;
    const double centre[3] = {0.5, 0.5, 0.5};
    FractionalToCartesian(centre, p, false);
}

bool CPBCData::IsRightHanded() const
{
    if (m_latticeDim < 3)
        return true;
    const double* a = m_latticeVectors[0];
    const double* b = m_latticeVectors[1];
    const double* c = m_latticeVectors[2];
    double cross[3];
    CMathUtil::CrossProduct(a, b, cross);
    if (CMathUtil::DotProduct(cross, c, 3) < 0)
        return false;
    CMathUtil::CrossProduct(b, c, cross);
    if (CMathUtil::DotProduct(cross, a, 3) < 0)
        return false;
    CMathUtil::CrossProduct(c, a, cross);
    return CMathUtil::DotProduct(cross, b, 3) >= 0;
}

bool CPBCData::IsPeriodicImageNear(const double* p, const double* q, double tol) const
{
    if (!p || !q || tol < 0)
        return false;
    if (Near(p[0], q[0], tol) && Near(p[1], q[1], tol) && Near(p[2], q[2], tol))
        return true;

    // Only the lattice directions longer than the tolerance take part.
    const double zero[3] = {0, 0, 0};
    const double* axis[3] = {zero, zero, zero};
    bool takesPart[3] = {false, false, false};
    bool anyAxis = false;
    for (int i = 0; i < m_latticeDim; ++i) {
        axis[i] = m_latticeVectors[i];
        takesPart[i] = tol < m_cellLengths[i];
        anyAxis = anyAxis || takesPart[i];
    }

    const double d = CMathUtil::Distance(p, q, 3);
    if (tol >= d)
        return true;
    if (!anyAxis)
        return false;

    qint64 from[3] = {0, 0, 0};
    qint64 to[3] = {0, 0, 0};
    if (!ImageSteps(p, q, tol, d, axis, m_cellLengths, takesPart, from, to))
        return false;
    for (qint64 i = from[0]; i <= to[0]; ++i) {
        for (qint64 j = from[1]; j <= to[1]; ++j) {
            for (qint64 k = from[2]; k <= to[2]; ++k) {
                double r[3];
                for (int x = 0; x < 3; ++x)
                    r[x] = p[x] + double(i) * axis[0][x] + double(j) * axis[1][x] + double(k) * axis[2][x];
                if (CMathUtil::Distance(r, q, 3) <= tol)
                    return true;
            }
        }
    }
    return false;
}

bool CPBCData::CellFitsLatticeType(int latticeType, int uniqueAxis, double tol) const
{
    const double alpha = m_cellAngles[0], beta = m_cellAngles[1], gamma = m_cellAngles[2];
    const double la = m_cellLengths[0], lb = m_cellLengths[1], lc = m_cellLengths[2];

    switch (m_latticeDim) {
    case 0:
    case 1:
        return latticeType == 0;
    case 2:
        switch (latticeType) {
        case 0: return true;
        case 1:
        case 2: return Near(gamma, 90, tol);
        case 3: return Near(gamma, 90, tol) && Near(la, lb, tol);
        case 4: return Near(gamma, 120, tol) && Near(la, lb, tol);
        default: return false;
        }
    case 3:
        break;
    default:
        return false;
    }

    const bool rightAngles = Near(alpha, 90, tol) && Near(beta, 90, tol) && Near(gamma, 90, tol);
    if (latticeType == 0)
        return true;
    if (latticeType >= 1 && latticeType <= 5) {
        // Monoclinic: the two angles at the unique axis are right.
        switch (uniqueAxis) {
        case 1:
        case 4: return Near(beta, 90, tol) && Near(gamma, 90, tol);
        case 2:
        case 5: return Near(alpha, 90, tol) && Near(gamma, 90, tol);
        case 3:
        case 6: return Near(alpha, 90, tol) && Near(beta, 90, tol);
        default: return false;
        }
    }
    if (latticeType >= 6 && latticeType <= 11)
        return rightAngles;
    if (latticeType == 12 || latticeType == 13)
        return rightAngles && Near(la, lb, tol);
    if (latticeType == 14 || latticeType == 15)
        return Near(alpha, beta, tol) && Near(alpha, gamma, tol) && Near(beta, gamma, tol)
            && alpha < 120 + tol && Near(la, lb, tol) && Near(la, lc, tol) && Near(lb, lc, tol);
    if (latticeType == 16 || latticeType == 17)
        return Near(alpha, 90, tol) && Near(beta, 90, tol) && Near(gamma, 120, tol) && Near(la, lb, tol);
    if (latticeType >= 18 && latticeType <= 20)
        return rightAngles && Near(la, lb, tol) && Near(la, lc, tol) && Near(lb, lc, tol);
    return false;
}

double ConstrainedMean2(double a, double b, bool useA, bool useB)
{
    if (useA && !useB)
        return a;
    if (useB && !useA)
        return b;
    return (a + b) / 2;
}

double ConstrainedMean3(double a, double b, double c, bool useA, bool useB, bool useC)
{
    if (!useA && !useB && !useC)
        return (a + b + c) / 3;
    double sum = 0;
    int count = 0;
    if (useA) {
        sum += a;
        ++count;
    }
    if (useB) {
        sum += b;
        ++count;
    }
    if (useC) {
        sum += c;
        ++count;
    }
    return sum / count;
}

void OrderPolygonCorners(int n, double* points)
{
    if (!points || n < 4)
        return;
    double centre[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            centre[k] += points[3 * i + k];
    for (int k = 0; k < 3; ++k)
        centre[k] /= n;

    auto unitFromCentre = [&](int i, double* out) {
        CMathUtil::VectorSubtract(points + 3 * i, centre, out, 3);
        CMathUtil::VectorNormalize(out, 3);
    };

    for (int j = 0; j < n - 1; ++j) {
        double u[3];
        double w[3] = {0, 0, 0};
        unitFromCentre(j, u);
        if (j > 0)
            unitFromCentre(j - 1, w);
        double best = -1;
        for (int k = j + 1; k < n; ++k) {
            double v[3];
            unitFromCentre(k, v);
            const double s = CMathUtil::DotProduct(u, v, 3);
            // The next corner is the one nearest in angle to P[j] that lies
            // closer to P[j] than to the corner before it.
            if (s > best && (j == 0 || s > CMathUtil::DotProduct(w, v, 3))) {
                CMathUtil::VectorSwap(points + 3 * k, points + 3 * (j + 1), 3);
                best = s;
            }
        }
    }
}
