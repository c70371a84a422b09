// The standard orientation on which the point-group work rests: the weighted
// centre at the origin, the principal axes along x, y and z, the highest
// rotation axis found along +z, and a reference element (a mirror plane
// through z, a two-fold axis perpendicular to z or a second high-order axis)
// turned to a fixed azimuth. The axes are searched among directions built
// from a few atoms of one shell (atoms of one element at one distance from
// the centre); the point-group data tells the order of each candidate.
//
// A direction is turned onto the y axis by its signed azimuth (atan2 of its
// x over its y component). An unsigned angle, such as the arc cosine of |y|,
// turns a direction whose x and y differ in sign the wrong way, away from y:
// mirror candidates would be tested out of place and a perpendicular
// two-fold or second four-fold axis would end off the table's axes.

#include "dialogs/builder/pointgroupdata.h"
#include "dialogs/builder/pointgroupprobe.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/molecule/pointgroupframes.h"
#include "utils/math/eigenvalues.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace {

enum TopKind { AsymmetricTop = 0, SymmetricTop = 2, SphericalTop = 3 };

// How the main axis was built.
enum AxisSource { FromFrame = 0, FromAtom = 1, FromPair = 2, FromTriangle = 3, FromPentagon = -3 };

// The table's rotation group C7, its axis along z.
constexpr int SevenfoldRotationGroup = 17;

const double Origin[3] = { 0, 0, 0 };
const double ZAxis[3] = { 0, 0, 1 };

struct Vec3
{
    double v[3] = { 0, 0, 0 };
    double& operator[](int i) { return v[i]; }
    double operator[](int i) const { return v[i]; }
};

// The signed angle in degrees that turns the direction (x, y), taken as a
// line through the origin, onto the y axis by a right-handed turn about z:
// in (-90, 90], and 90 for a direction along x.
double LineAzimuthFromY(double x, double y)
{
    if (y < 0 || (y == 0 && x < 0)) {
        x = -x;
        y = -y;
    }
    return std::atan2(x, y) * RadiansToDegrees;
}

// The rotation part of a 4x4 matrix in the column-major order of the
// vector routines.
CPosMatrix RotationPart(const double* m)
{
    CPosMatrix rotation;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation.At(r, c) = m[4 * c + r];
    return rotation;
}

// The top kind of the principal moments lambda (unsorted) with moments
// closer than s taken as equal, and the order of the eigenvectors that puts
// the distinct one of a symmetric top on z (a cyclic order, which keeps the
// frame's handedness). Equal means below s and distinct above s; moments
// that fit no pattern make an asymmetric top.
int PointGroupTightTop(const double* lambda, double s, int* order)
{
    const double d01 = std::fabs(lambda[0] - lambda[1]);
    const double d02 = std::fabs(lambda[0] - lambda[2]);
    const double d12 = std::fabs(lambda[1] - lambda[2]);
    auto equal = [s](double d) { return d < s; };
    auto distinct = [s](double d) { return d > s; };
    order[0] = 0, order[1] = 1, order[2] = 2;
    if (equal(d01) && distinct(d02) && distinct(d12))
        return SymmetricTop;
    if (equal(d02) && distinct(d01) && distinct(d12)) {
        order[0] = 2, order[1] = 0, order[2] = 1;
        return SymmetricTop;
    }
    if (equal(d12) && distinct(d01) && distinct(d02)) {
        order[0] = 1, order[1] = 2, order[2] = 0;
        return SymmetricTop;
    }
    if (equal(d01) && equal(d02) && equal(d12))
        return SphericalTop;
    return AsymmetricTop;
}

// The same for moments that may carry the noise of positions off by up to
// the length tolerance: all three within s make a spherical top; otherwise
// the closer pair of neighbouring moments, when within s, makes a symmetric
// top whose distinct moment is the third one.
int PointGroupLooseTop(const double* lambda, double s, int* order)
{
    order[0] = 0, order[1] = 1, order[2] = 2;
    int sorted[3] = { 0, 1, 2 };
    std::sort(sorted, sorted + 3, [lambda](int a, int b) { return lambda[a] < lambda[b]; });
    const double low = lambda[sorted[1]] - lambda[sorted[0]];
    const double high = lambda[sorted[2]] - lambda[sorted[1]];
    if (low + high < s)
        return SphericalTop;
    if (std::min(low, high) >= s)
        return AsymmetricTop;
    const int distinct = low < high ? sorted[2] : sorted[0];
    if (distinct == 1)
        order[0] = 2, order[1] = 0, order[2] = 1;
    else if (distinct == 0)
        order[0] = 1, order[1] = 2, order[2] = 0;
    return SymmetricTop;
}

// Moving atoms by up to t changes a moment (per unit weight) by up to about
// 2 r t, r the largest distance of an atom from the centre: moments that
// close may belong to a symmetric structure blurred within t.
double PointGroupLooseMomentTolerance(const CAtomList& atoms, const double* centre, double t)
{
    double r = 0;
    for (int i = 0; i < atoms.Count(); ++i)
        r = std::max(r, CMathUtil::Distance(atoms.AtomAt(i)->Position(), centre, 3));
    return std::max(t / 10, 2 * r * t);
}

// The symmetry tests of the search ask the point-group data about the
// molecule turned by a candidate's rotation through a probe made once in the
// principal frame, instead of turning every atom and back for each of the
// hundreds of candidates: the same questions on the same coordinates.
class COrientationSearch
{
public:
    COrientationSearch(CMolecule& molecule, double tolerance, int frame)
        : m_Molecule(molecule)
        , m_Atoms(*molecule.GetAtomList())
        , m_Tolerance(tolerance)
        , m_Frame(frame)
    {
    }

    int Run(int weighting);

private:
    bool Counts(const CAtom* atom) const
    {
        return !(m_Molecule.IgnoreDummiesForPointGroup() && atom->AtomicNumber() == DummyAtomElement);
    }
    Vec3 Position(int shellIndex) const
    {
        Vec3 p;
        CMathUtil::VectorCopy(m_Shell[size_t(shellIndex)]->Position(), p.v, 3);
        return p;
    }
    double ShellDistance(int i, int j) const
    {
        return CMathUtil::Distance(m_Shell[size_t(i)]->Position(), m_Shell[size_t(j)]->Position(), 3);
    }
    bool Within(double a, double b) const { return std::fabs(a - b) <= m_Tolerance; }

    int PrincipalFrame(int weighting);
    void FindShell();
    void TurnAbout(const double* matrix) { m_Atoms.Transform(matrix); }
    void RotateAboutZ(double degrees);

    int AxisTrial(Vec3 u, int minimumOrder);
    void MainAxisTrial(const Vec3& u, int source, std::vector<int> indices);
    bool SecondaryTrial(Vec3 u, double epsilon);
    bool MirrorCandidate(Vec3 q, const CPosMatrix& turn);
    bool IsDefining(int source, std::initializer_list<int> indices) const
    {
        return m_Source == source
            && std::equal(m_Defining.begin(), m_Defining.end(), indices.begin(), indices.end());
    }

    bool SecondaryWanted() const { return m_Found && !m_HasPerpendicularC2 && !m_HasSecondAxis; }
    bool MirrorWanted() const { return m_Found && !m_HasMirror; }
    template <typename Candidates> void MirrorSearch(Candidates candidates);

    void SingleAtomPhases();
    void PairPhases();
    void TrianglePhases();
    void PentagonPhases();
    void SecondFourfoldAxis();
    bool PairPasses(int j) const;
    bool TrianglePasses(int i, int j, int k, bool equilateralOnly) const;
    bool PentagonCentre(int i, int j, int k, Vec3& centre) const;
    Vec3 Centroid(int i, int j, int k) const;
    int FinalAzimuth();

    CMolecule& m_Molecule;
    CAtomList& m_Atoms;
    double m_Tolerance;
    int m_Frame;
    std::unique_ptr<CPointGroupProbe> m_Probe;
    int m_Top = AsymmetricTop;
    std::vector<CAtom*> m_Shell;

    Vec3 m_R;
    int m_Order = 1;
    int m_Source = FromFrame;
    std::vector<int> m_Defining;
    bool m_Found = false;
    bool m_HasPerpendicularC2 = false;
    Vec3 m_X;
    bool m_HasSecondAxis = false;
    Vec3 m_Y;
    bool m_HasMirror = false;
    double m_MirrorAngle = 0;
};

int COrientationSearch::PrincipalFrame(int weighting)
{
    double centre[3];
    m_Atoms.GetCenter(centre, weighting, true);
    double tensor[3][3];
    double* rows[3] = { tensor[0], tensor[1], tensor[2] };
    m_Atoms.GetSecondMoments(rows, weighting, false);
    double lambda[3];
    if (JacobiDiagonalize(3, rows, lambda, 1e-12, 0) < 0) {
        // Without principal axes the molecule is only centred.
        m_Atoms.ShiftOrigin(centre[0], centre[1], centre[2]);
        return AsymmetricTop;
    }
    int order[3] = { 0, 1, 2 };
    const int top = m_Frame == LooseMomentFrame
        ? PointGroupLooseTop(lambda, PointGroupLooseMomentTolerance(m_Atoms, centre, m_Tolerance), order)
        : PointGroupTightTop(lambda, m_Tolerance / 10, order);
    m_Atoms.ShiftOrigin(centre[0], centre[1], centre[2]);
    if (top != SphericalTop) {
        // The axes as rows: new coordinate i = p . axis i. A cyclic order of
        // the eigenvectors keeps the frame's handedness.
        double axes[3][3];
        double* axisRows[3] = { axes[0], axes[1], axes[2] };
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                axes[i][j] = tensor[j][order[i]];
        m_Atoms.MultiplyCoordinates(axisRows, false);
    }
    return top;
}

void COrientationSearch::FindShell()
{
    // Per element, the sorted distances from the centre: each atom's count
    // of same-element atoms at its distance comes from two binary searches.
    const int count = m_Atoms.Count();
    std::vector<double> radius(size_t(count), 0.0);
    std::map<int, std::vector<double>> radiiByElement;
    for (int i = 0; i < count; ++i) {
        const CAtom* atom = m_Atoms.AtomAt(i);
        radius[size_t(i)] = CMathUtil::VectorLength(atom->Position(), 3);
        if (Counts(atom))
            radiiByElement[atom->AtomicNumber()].push_back(radius[size_t(i)]);
    }
    for (auto& entry : radiiByElement)
        std::sort(entry.second.begin(), entry.second.end());
    // Atoms each within t of their places lie up to 2 t apart in distance
    // from the centre.
    const double t = m_Frame == LooseMomentFrame ? 2 * m_Tolerance : m_Tolerance;
    int winner = -1;
    long bestCount = 0;
    for (int i = 0; i < count; ++i) {
        const CAtom* atom = m_Atoms.AtomAt(i);
        if (!Counts(atom))
            continue;
        const std::vector<double>& radii = radiiByElement[atom->AtomicNumber()];
        const double r = radius[size_t(i)];
        const auto low = std::partition_point(
            radii.begin(), radii.end(), [r, t](double k) { return k < r && !(std::fabs(k - r) < t); });
        const auto high = std::partition_point(
            radii.begin(), radii.end(), [r, t](double k) { return k <= r || std::fabs(k - r) < t; });
        const long n = long(high - low);
        if (n > bestCount) {
            bestCount = n;
            winner = i;
        }
    }
    m_Shell.clear();
    if (winner < 0 || bestCount <= 2)
        return;
    const int element = m_Atoms.AtomAt(winner)->AtomicNumber();
    const double r = radius[size_t(winner)];
    for (int i = 0; i < count; ++i) {
        CAtom* atom = m_Atoms.AtomAt(i);
        if (Counts(atom) && atom->AtomicNumber() == element && std::fabs(radius[size_t(i)] - r) < t)
            m_Shell.push_back(atom);
    }
}

void COrientationSearch::RotateAboutZ(double degrees)
{
    double matrix[16];
    CMathUtil::RotationAboutAxis(degrees, ZAxis, Origin, matrix);
    TurnAbout(matrix);
}

int COrientationSearch::AxisTrial(Vec3 u, int minimumOrder)
{
    if (CMathUtil::VectorLength(u.v, 3) < m_Tolerance)
        return 0;
    CMathUtil::VectorNormalize(u.v, 3);
    double matrix[16];
    CMathUtil::RotationBetweenVectors(u.v, Origin, ZAxis, matrix);
    return m_Probe->AxisOrder(RotationPart(matrix), m_Tolerance, minimumOrder);
}

void COrientationSearch::MainAxisTrial(const Vec3& u, int source, std::vector<int> indices)
{
    const int order = AxisTrial(u, m_Order + 1);
    if (order <= m_Order)
        return;
    m_R = u;
    CMathUtil::VectorNormalize(m_R.v, 3);
    m_Order = order;
    m_Source = source;
    m_Defining = std::move(indices);
    m_Found = true;
    // The reference elements belonged to the old axis.
    m_HasPerpendicularC2 = m_HasSecondAxis = m_HasMirror = false;
}

bool COrientationSearch::SecondaryTrial(Vec3 u, double epsilon)
{
    if (!m_Found || CMathUtil::VectorLength(u.v, 3) < m_Tolerance)
        return false;
    CMathUtil::VectorNormalize(u.v, 3);
    const double a = std::fabs(CMathUtil::DotProduct(m_R.v, u.v, 3));
    const bool perpendicular = a < m_Tolerance;
    const int order = AxisTrial(u, perpendicular ? 1 : -m_Order);
    if (perpendicular && order == 2) {
        m_HasPerpendicularC2 = true;
        m_X = u;
    }
    if (order == m_Order && std::fabs(a - 1) > epsilon) {
        m_HasSecondAxis = true;
        m_Y = u;
    }
    return m_HasPerpendicularC2 || m_HasSecondAxis;
}

// q is a point of the molecule turned by turn (main axis on +z); the
// candidate plane holds z and q.
bool COrientationSearch::MirrorCandidate(Vec3 q, const CPosMatrix& turn)
{
    q[2] = 0;
    if (CMathUtil::VectorLength(q.v, 3) < m_Tolerance)
        return false;
    CMathUtil::VectorNormalize(q.v, 3);
    const double theta = std::atan2(q[0], q[1]) * RadiansToDegrees;
    double aboutZ[16];
    CMathUtil::RotationAboutAxis(theta, ZAxis, Origin, aboutZ);
    const bool mirror = m_Probe->HasMirrorPlane(CPosMatrix::Product(RotationPart(aboutZ), turn), m_Tolerance);
    if (mirror) {
        m_HasMirror = true;
        m_MirrorAngle = theta;
    }
    return mirror;
}

// Runs candidates(test) for the mirror planes through the main axis: test(c)
// tries the plane through the axis and the point c and tells whether the
// search may stop. The points are taken with the main axis turned onto +z.
template <typename Candidates> void COrientationSearch::MirrorSearch(Candidates candidates)
{
    double matrix[16];
    CMathUtil::RotationBetweenVectors(m_R.v, Origin, ZAxis, matrix);
    const CPosMatrix turn = RotationPart(matrix);
    candidates([this, &turn](const Vec3& c) {
        Vec3 q;
        turn.Apply(c.v, q.v);
        return MirrorCandidate(q, turn);
    });
}

void COrientationSearch::SingleAtomPhases()
{
    const int count = int(m_Shell.size());
    MainAxisTrial(Position(0), FromAtom, { 0 });
    auto skipped = [this](int i) { return IsDefining(FromAtom, { i }); };
    if (SecondaryWanted())
        for (int i = 0; i < count; ++i)
            if (!skipped(i) && SecondaryTrial(Position(i), 0.01))
                break;
    if (MirrorWanted())
        MirrorSearch([&](auto test) {
            for (int i = 0; i < count; ++i)
                if (!skipped(i) && test(Position(i)))
                    return;
        });
}

bool COrientationSearch::PairPasses(int j) const
{
    if (m_Source != FromPair)
        return true;
    return !IsDefining(FromPair, { 0, j })
        && Within(ShellDistance(0, j), ShellDistance(m_Defining[0], m_Defining[1]));
}

void COrientationSearch::PairPhases()
{
    const int count = int(m_Shell.size());
    auto midpoint = [this](int j) {
        Vec3 m;
        CMathUtil::Midpoint(m_Shell[0]->Position(), m_Shell[size_t(j)]->Position(), m.v, 3);
        return m;
    };
    for (int j = 1; j < count; ++j)
        if (!IsDefining(FromPair, { 0, j }))
            MainAxisTrial(midpoint(j), FromPair, { 0, j });
    if (SecondaryWanted())
        for (int j = 1; j < count; ++j)
            if (PairPasses(j) && SecondaryTrial(midpoint(j), 0.01))
                break;
    if (MirrorWanted())
        MirrorSearch([&](auto test) {
            for (int j = 1; j < count; ++j)
                if (PairPasses(j) && test(midpoint(j)))
                    return;
        });
}

Vec3 COrientationSearch::Centroid(int i, int j, int k) const
{
    Vec3 c;
    CMathUtil::Centroid3(m_Shell[size_t(i)]->Position(), m_Shell[size_t(j)]->Position(),
        m_Shell[size_t(k)]->Position(), c.v, 3);
    return c;
}

bool COrientationSearch::TrianglePasses(int i, int j, int k, bool equilateralOnly) const
{
    const double dij = ShellDistance(i, j), dik = ShellDistance(i, k), djk = ShellDistance(j, k);
    if (equilateralOnly)
        return Within(dik, dij) && Within(djk, dij);
    if (m_Source != FromTriangle)
        return true;
    if (IsDefining(FromTriangle, { i, j, k }))
        return false;
    const double d0 = ShellDistance(m_Defining[0], m_Defining[1]);
    return Within(dij, d0) && Within(dik, dij) && Within(dik, d0) && Within(djk, dij) && Within(djk, d0);
}

// Runs visit(i, j, k) over the triples of shell atoms whose first index is 0
// to 3; visit returns true to stop.
template <typename Visit> void ForEachTriple(int count, Visit visit)
{
    for (int i = 0; i < std::min(4, count); ++i)
        for (int j = i + 1; j < count; ++j)
            for (int k = j + 1; k < count; ++k)
                if (visit(i, j, k))
                    return;
}

void COrientationSearch::TrianglePhases()
{
    const int count = int(m_Shell.size());
    ForEachTriple(count, [this](int i, int j, int k) {
        if (!IsDefining(FromTriangle, { i, j, k }) && TrianglePasses(i, j, k, true))
            MainAxisTrial(Centroid(i, j, k), FromTriangle, { i, j, k });
        return false;
    });
    if (SecondaryWanted())
        ForEachTriple(count, [this](int i, int j, int k) {
            return TrianglePasses(i, j, k, false) && SecondaryTrial(Centroid(i, j, k), 0.01);
        });
    if (MirrorWanted())
        MirrorSearch([&](auto test) {
            ForEachTriple(count, [&](int i, int j, int k) {
                return TrianglePasses(i, j, k, false) && test(Centroid(i, j, k));
            });
        });
}

bool COrientationSearch::PentagonCentre(int i, int j, int k, Vec3& centre) const
{
    const double dij = ShellDistance(i, j), dik = ShellDistance(i, k), djk = ShellDistance(j, k);
    int apex, base1, base2;
    if (Within(dik, dij) && !Within(djk, dij))
        apex = i, base1 = j, base2 = k;
    else if (Within(dij, djk) && !Within(dik, dij))
        apex = j, base1 = i, base2 = k;
    else if (Within(dik, djk) && !Within(dij, dik))
        apex = k, base1 = i, base2 = j;
    else
        return false;
    // The centre of the regular pentagon with the base as one edge, on the
    // side of the apex.
    const double h = ShellDistance(base1, base2) / 2;
    const double apothem = std::sqrt(std::pow(h / std::cos(54.0 * DegreesToRadians), 2) - h * h);
    Vec3 middle, towardsApex;
    CMathUtil::Midpoint(m_Shell[size_t(base1)]->Position(), m_Shell[size_t(base2)]->Position(), middle.v, 3);
    CMathUtil::VectorSubtract(m_Shell[size_t(apex)]->Position(), middle.v, towardsApex.v, 3);
    CMathUtil::VectorNormalize(towardsApex.v, 3);
    CMathUtil::VectorAddScaled(middle.v, apothem, towardsApex.v, centre.v, 3);
    return true;
}

void COrientationSearch::PentagonPhases()
{
    const int count = int(m_Shell.size());
    ForEachTriple(count, [this](int i, int j, int k) {
        Vec3 centre;
        if (!IsDefining(FromPentagon, { i, j, k }) && PentagonCentre(i, j, k, centre))
            MainAxisTrial(centre, FromPentagon, { i, j, k });
        return false;
    });
    if (SecondaryWanted())
        ForEachTriple(count, [this](int i, int j, int k) {
            Vec3 centre;
            return !IsDefining(FromPentagon, { i, j, k }) && PentagonCentre(i, j, k, centre)
                && SecondaryTrial(centre, 0.1);
        });
}

// The four-fold axes of a cubic group stand perpendicular to one another,
// yet the secondary phases stop at the first two-fold axis they meet, which
// in a cube may be a diagonal one, and their distance filter may pass no pair
// that lies across a second four-fold axis: the frame would then keep a
// diagonal element on y and show only the tetragonal subgroup. So a
// spherical top with a four-fold main axis and no second one looks among the
// midpoints of shell atom 0 with every other shell atom: the half-turn about
// a perpendicular four-fold axis takes atom 0 onto a shell atom whose
// midpoint with it lies on that axis. Other tops have no such axis.
void COrientationSearch::SecondFourfoldAxis()
{
    if (m_Top != SphericalTop || !m_Found || m_Order != 4 || m_HasSecondAxis)
        return;
    for (int j = 1; j < int(m_Shell.size()); ++j) {
        Vec3 u;
        CMathUtil::Midpoint(m_Shell[0]->Position(), m_Shell[size_t(j)]->Position(), u.v, 3);
        if (CMathUtil::VectorLength(u.v, 3) < m_Tolerance)
            continue;
        CMathUtil::VectorNormalize(u.v, 3);
        if (std::fabs(CMathUtil::DotProduct(m_R.v, u.v, 3)) < m_Tolerance && AxisTrial(u, -4) == 4) {
            m_HasSecondAxis = true;
            m_Y = u;
            return;
        }
    }
}

int COrientationSearch::FinalAzimuth()
{
    double turn[16];
    CMathUtil::RotationBetweenVectors(m_R.v, Origin, ZAxis, turn);
    TurnAbout(turn);
    CMathUtil::TransformPoint(turn, m_R.v, 1);
    if (m_HasPerpendicularC2)
        CMathUtil::TransformPoint(turn, m_X.v, 1);
    if (m_HasSecondAxis)
        CMathUtil::TransformPoint(turn, m_Y.v, 1);

    double angle = 0;
    if (m_HasMirror && (!m_HasSecondAxis || m_Order == 2)) {
        angle = m_MirrorAngle;
    } else if (m_HasSecondAxis && m_Order == 4) {
        // Ahead of a perpendicular two-fold axis, which may be a diagonal one.
        angle = LineAzimuthFromY(m_Y[0], m_Y[1]);
    } else if (m_HasPerpendicularC2) {
        angle = LineAzimuthFromY(m_X[0], m_X[1]);
    } else if (m_HasSecondAxis && m_Order == 5) {
        if (CMathUtil::DotProduct(m_R.v, m_Y.v, 3) < 0)
            CMathUtil::VectorScale(-1, m_Y.v, 3);
        // The second five-fold axis goes 18 degrees past +y towards -x.
        angle = std::atan2(m_Y[0], m_Y[1]) * RadiansToDegrees + 18;
    } else if (m_HasSecondAxis && m_Order == 3) {
        angle = std::atan2(m_Y[0], m_Y[1]) * RadiansToDegrees;
    } else if (m_HasMirror) {
        angle = m_MirrorAngle;
    }
    if (angle == 0)
        return SymmetricTop;
    RotateAboutZ(angle);
    return AsymmetricTop;
}

int COrientationSearch::Run(int weighting)
{
    m_Top = PrincipalFrame(weighting);
    if (m_Top == AsymmetricTop)
        return AsymmetricTop;
    FindShell();
    if (m_Shell.empty())
        return m_Top;
    // The atoms stay in the principal frame until the final azimuth.
    m_Probe = std::make_unique<CPointGroupProbe>(m_Molecule);
    if (m_Top == SymmetricTop) {
        m_R[2] = 1;
        CPosMatrix identity;
        identity.SetIdentity();
        m_Order = m_Probe->AxisOrder(identity, m_Tolerance, 1);
        // The axis questions go up to order 6 only, so a seven-fold axis
        // would count as none and the first two-fold axis across it would
        // take its place: a heptagonal sandwich would lose its main axis.
        if (m_Order == 1 && m_Probe->TestTurned(SevenfoldRotationGroup, identity, m_Tolerance))
            m_Order = 7;
        m_Found = true;
    }
    SingleAtomPhases();
    PairPhases();
    TrianglePhases();
    PentagonPhases();
    SecondFourfoldAxis();
    if (!m_Found)
        return m_Top;
    return FinalAzimuth();
}

} // namespace

int CMolecule::FindPointGroup(double tolerance, int weighting)
{
    return FindPointGroupInFrame(*this, tolerance, weighting, TightMomentFrame);
}

int FindPointGroupInFrame(CMolecule& molecule, double tolerance, int weighting, int frame)
{
    // Nothing to orient: reported like a single atom.
    if (molecule.GetAtomList()->Count() == 0)
        return SphericalTop;
    return COrientationSearch(molecule, tolerance, frame).Run(weighting);
}

int PointGroupFrameCount(const CMolecule& molecule, double tolerance, int weighting)
{
    const CAtomList& atoms = *molecule.GetAtomList();
    if (atoms.Count() == 0 || qEnvironmentVariableIsSet("VXDEBUG_TIGHT"))
        return 1;
    double centre[3];
    atoms.GetCenter(centre, weighting, true);
    double tensor[3][3];
    double* rows[3] = { tensor[0], tensor[1], tensor[2] };
    atoms.GetSecondMoments(rows, weighting, false);
    double lambda[3];
    if (JacobiDiagonalize(3, rows, lambda, 1e-12, 0) < 0)
        return 1;
    int tight[3], loose[3];
    const int tightTop = PointGroupTightTop(lambda, tolerance / 10, tight);
    const int looseTop
        = PointGroupLooseTop(lambda, PointGroupLooseMomentTolerance(atoms, centre, tolerance), loose);
    return tightTop == looseTop && std::equal(tight, tight + 3, loose) ? 1 : 2;
}

void CMolecule::OrientToPointGroupFrame(double tolerance, int weighting)
{
    if (!m_PointGroupData)
        return;
    FindPointGroupInFrame(*this, tolerance, weighting, m_PointGroupData->OrientationFrame());
    const CPosMatrix orientation = m_PointGroupData->OrientationMatrix();
    double rows[3][3];
    double* rowPointers[3] = { rows[0], rows[1], rows[2] };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rows[i][j] = orientation.At(i, j);
    m_AtomList->MultiplyCoordinates(rowPointers, false);
    m_PointGroupData->ClearOrientation();
}
