#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/nearpointbuckets.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/symmetryoperation.h"
#include "utils/math/mathutil.h"
#include "utils/math/vector3.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

// Removal of coincident atoms. Every atom is compared with the atoms filed
// near it instead of with every later atom; the pairs are still taken in list
// order and decided one by one as before, so the atoms kept, the order of the
// removals and the result do not depend on the filing.

namespace {

// The lattice translations that may carry one atom onto a copy of another:
// the cell's directions that are longer than the tolerance.
class LatticeImages
{
public:
    LatticeImages(const CPBCData* cell, double tolerance)
    {
        if (!cell)
            return;
        for (int k = 0; k < 3; ++k) {
            const double* vector = cell->LatticeVector(k);
            if (!vector)
                break;
            CMathUtil::VectorCopy(vector, m_Vectors[k], 3);
            m_Used[k] = tolerance < CMathUtil::VectorLength(vector, 3);
            ++m_Dimension;
        }
        if (m_Dimension == 0 || (!m_Used[0] && !m_Used[1] && !m_Used[2]))
            return;
        // The inverse Gram matrix turns the projections of a difference on
        // the lattice vectors into its fractional coordinates.
        double gram[3][3];
        double* rows[3] = { gram[0], gram[1], gram[2] };
        double unused[3] = { 0, 0, 0 };
        for (int i = 0; i < m_Dimension; ++i)
            for (int j = 0; j < m_Dimension; ++j)
                gram[i][j] = CMathUtil::DotProduct(m_Vectors[i], m_Vectors[j], 3);
        if (!CMathUtil::SolveLinearSystem(m_Dimension, rows, unused, 1e-12))
            return;
        for (int i = 0; i < m_Dimension; ++i)
            for (int j = 0; j < m_Dimension; ++j)
                m_InverseGram[i][j] = gram[i][j];
        m_Usable = true;
    }

    // True when some translation along the used directions carries p to
    // within the tolerance of q. The translation tried is the nearest image:
    // the whole numbers nearest to the fractional coordinates of q - p. When
    // the tolerance is small against the cell, no other translation can come
    // that close.
    bool IsImageNear(const double* p, const double* q, double tolerance) const
    {
        if (!m_Usable)
            return false;
        double difference[3];
        CMathUtil::VectorSubtract(q, p, difference, 3);
        double projection[3] = { 0, 0, 0 };
        for (int i = 0; i < m_Dimension; ++i)
            projection[i] = CMathUtil::DotProduct(m_Vectors[i], difference, 3);
        double image[3] = { p[0], p[1], p[2] };
        for (int i = 0; i < m_Dimension; ++i) {
            if (!m_Used[i])
                continue;
            double fraction = 0.0;
            for (int j = 0; j < m_Dimension; ++j)
                fraction += m_InverseGram[i][j] * projection[j];
            const double whole = std::round(fraction);
            if (!std::isfinite(whole))
                return false;
            for (int a = 0; a < 3; ++a)
                image[a] += whole * m_Vectors[i][a];
        }
        return CMathUtil::Distance(image, q, 3) <= tolerance;
    }

    bool IsUsable() const { return m_Usable; }
    int Dimension() const { return m_Dimension; }
    bool IsUsed(int i) const { return m_Used[size_t(i)]; }
    const double* Vector(int i) const { return m_Vectors[i]; }

    // The reciprocal vector of direction i (its dot product with lattice
    // vector j is 1 for j = i, else 0), as the inverse Gram matrix gives it.
    void Reciprocal(int i, double* out) const
    {
        for (int a = 0; a < 3; ++a) {
            out[a] = 0.0;
            for (int j = 0; j < m_Dimension; ++j)
                out[a] += m_InverseGram[i][j] * m_Vectors[j][a];
        }
    }

private:
    int m_Dimension = 0;
    bool m_Usable = false;
    std::array<bool, 3> m_Used { { false, false, false } };
    double m_Vectors[3][3] = { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } };
    double m_InverseGram[3][3] = { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } };
};

using Axis = CNearPointBuckets::Axis;

constexpr double Two20 = 1048576.0;

double LargestCoordinate(const double* p)
{
    return std::max({ std::abs(p[0]), std::abs(p[1]), std::abs(p[2]) });
}

// How the atoms are filed for a search; no axes means every atom is compared
// with every later one, as a cell too skewed to file reliably needs.
struct Filing
{
    std::vector<Axis> axes;
    double farthest = HUGE_VAL; // atoms with a larger coordinate are compared with all
};

// Fractional positions: a pair passes IsEqualModuloOne on each axis only
// when the two values lie within the tolerance around the unit circle, give
// or take the rounding of values up to 2^20.
Filing FractionalFiling(double tolerance)
{
    Filing filing;
    const double reach = tolerance + 1.0 / Two20;
    filing.axes = { Axis { { 1, 0, 0 }, reach, true }, Axis { { 0, 1, 0 }, reach, true },
                    Axis { { 0, 0, 1 }, reach, true } };
    filing.farthest = Two20;
    return filing;
}

// Cartesian positions without lattice translations: a pair within the
// tolerance differs by at most that much on each axis (the floor of 1e-4
// covers a zero tolerance, where squares that underflow still match).
Filing CartesianFiling(double tolerance)
{
    Filing filing;
    const double reach = std::max(tolerance, 1e-4) * (1 + 1e-9);
    filing.axes = { Axis { { 1, 0, 0 }, reach, false }, Axis { { 0, 1, 0 }, reach, false },
                    Axis { { 0, 0, 1 }, reach, false } };
    return filing;
}

// Cartesian positions with lattice translations: along each lattice
// direction the fractional coordinates (through the reciprocal vectors) of a
// pair within the tolerance of some image differ from a whole number by at
// most the tolerance times the reciprocal vector's length; across a slab or
// a rod the plain distance bounds the difference. The margins cover the
// rounding of positions up to 2^20 cell lengths away and of the
// translations the image test tries.
Filing PeriodicFiling(const LatticeImages& images, double tolerance)
{
    Filing filing;
    const int dimension = images.Dimension();
    double reciprocal[3][3];
    double longest = 0.0;
    for (int i = 0; i < dimension; ++i) {
        images.Reciprocal(i, reciprocal[i]);
        longest = std::max(longest, CMathUtil::VectorLength(images.Vector(i), 3));
    }
    double skew = 0.0;   // the reciprocal lengths in cell lengths
    double residue = 0.0; // how far the reciprocal vectors miss being exact
    for (int i = 0; i < dimension; ++i) {
        skew = std::max(skew, CMathUtil::VectorLength(reciprocal[i], 3) * longest);
        for (int j = 0; j < dimension; ++j)
            residue = std::max(residue, std::abs(CMathUtil::DotProduct(reciprocal[i], images.Vector(j), 3)
                                                 - (i == j ? 1.0 : 0.0)));
    }
    if (!(skew <= 1e6) || !(residue <= 1e-6) || !(longest > 0) || !std::isfinite(longest))
        return filing;

    double normals[2][3];
    int normalCount = 0;
    double normalResidue = 0.0;
    if (dimension == 2) {
        normalCount = CMathUtil::UnitCrossProduct(images.Vector(0), images.Vector(1), normals[0]) ? 1 : -1;
    } else if (dimension == 1) {
        const double* a = images.Vector(0);
        double axis[3] = { 0, 0, 0 };
        const int k = int(std::min_element(a, a + 3, [](double x, double y) { return std::abs(x) < std::abs(y); })
                          - a);
        axis[k] = 1.0;
        normalCount = CMathUtil::UnitCrossProduct(a, axis, normals[0])
                              && CMathUtil::UnitCrossProduct(a, normals[0], normals[1])
                          ? 2
                          : -1;
    }
    if (normalCount < 0)
        return filing;
    for (int n = 0; n < normalCount; ++n) {
        if (std::abs(CMathUtil::VectorLength(normals[n], 3) - 1.0) > 1e-9)
            return filing;
        for (int j = 0; j < dimension; ++j)
            normalResidue = std::max(normalResidue, std::abs(CMathUtil::DotProduct(normals[n], images.Vector(j), 3)));
    }

    const double stepCount = 16777216.0 * skew; // 2^24: bounds 4x the whole numbers a match can use
    const double distance = std::max(tolerance, 1e-4) * (1 + 1e-9) + skew * longest / 33554432.0; // 2^-25
    for (int i = 0; i < dimension; ++i) {
        Axis axis { { reciprocal[i][0], reciprocal[i][1], reciprocal[i][2] }, 0.0, images.IsUsed(i) };
        axis.reach = CMathUtil::VectorLength(reciprocal[i], 3) * distance + stepCount * residue
                     + skew / 268435456.0; // 2^-28
        filing.axes.push_back(axis);
    }
    for (int n = 0; n < normalCount; ++n) {
        Axis axis { { normals[n][0], normals[n][1], normals[n][2] }, 0.0, false };
        axis.reach = distance * (1 + 1e-9) + stepCount * normalResidue + longest / 268435456.0;
        filing.axes.push_back(axis);
    }
    filing.farthest = Two20 * longest;
    return filing;
}

} // namespace

bool CAtomList::RemoveDuplicateAtoms(double tolerance, const CPBCData* cell, const CAtomPointerList* restrictTo,
                                     bool emitTagsChanged)
{
    const int count = Count();
    if (count < 2 || tolerance < 0)
        return false;

    // An atom on a lower face of the cell is the copy that stays.
    std::vector<char> onBoundary(size_t(count), 1);
    if (cell) {
        for (int i = 0; i < count; ++i) {
            const double* p = AtomAt(i)->Position();
            onBoundary[size_t(i)] = cell->IsInsideCell(p[0], p[1], p[2]) && cell->IsOnLowerFaceOnly(p[0], p[1], p[2]);
        }
    }
    const LatticeImages images(cell, tolerance);
    const bool fractional = m_CoordinateSource == 6;
    QSet<const CAtom*> restricted;
    if (restrictTo)
        restricted = QSet<const CAtom*>(restrictTo->begin(), restrictTo->end());

    Filing filing;
    if (std::isfinite(tolerance))
        filing = fractional            ? FractionalFiling(tolerance)
                 : images.IsUsable() ? PeriodicFiling(images, tolerance)
                                     : CartesianFiling(tolerance);
    std::vector<const double*> points(static_cast<size_t>(count));
    std::vector<int> elements(static_cast<size_t>(count));
    std::vector<CNearPointBuckets::Filing> taking(size_t(count), CNearPointBuckets::Skip);
    for (int i = 0; i < count; ++i) {
        const CAtom* atom = AtomAt(i);
        const double* p = atom->Position();
        points[size_t(i)] = p;
        elements[size_t(i)] = atom->AtomicNumber();
        if (restrictTo && !restricted.contains(atom))
            continue;
        // With a finite tolerance a position that is not finite matches
        // nothing: its differences and image fractions are not finite.
        if (filing.axes.empty())
            taking[size_t(i)] = CNearPointBuckets::Apart;
        else if (IsFinite3(p))
            taking[size_t(i)] = LargestCoordinate(p) <= filing.farthest ? CNearPointBuckets::File
                                                                         : CNearPointBuckets::Apart;
    }
    const CNearPointBuckets buckets(points, elements, taking, filing.axes);

    std::vector<char> marked(size_t(count), 0);
    CAtomPointerList removed;
    std::vector<int> candidates;
    for (int m = 0; m < count; ++m) {
        CAtom* first = AtomAt(m);
        if (marked[size_t(m)] || taking[size_t(m)] == CNearPointBuckets::Skip)
            continue;
        const double* p = first->Position();
        buckets.Candidates(m, candidates);
        for (int t : candidates) {
            CAtom* second = AtomAt(t);
            if (marked[size_t(t)] || second->AtomicNumber() != first->AtomicNumber())
                continue;
            const double* q = second->Position();
            bool duplicate = false;
            if (fractional)
                duplicate = IsEqualModuloOne(p[0], q[0], tolerance) && IsEqualModuloOne(p[1], q[1], tolerance)
                            && IsEqualModuloOne(p[2], q[2], tolerance);
            else
                duplicate = CMathUtil::Distance(p, q, 3) <= tolerance || images.IsImageNear(p, q, tolerance);
            if (!duplicate)
                continue;
            if (onBoundary[size_t(t)] && !onBoundary[size_t(m)] && !marked[size_t(m)]) {
                marked[size_t(m)] = 1;
                removed.append(first);
            } else {
                marked[size_t(t)] = 1;
                removed.append(second);
            }
        }
    }
    if (removed.isEmpty())
        return false;
    RemoveAtoms(removed, emitTagsChanged, false);
    return true;
}
