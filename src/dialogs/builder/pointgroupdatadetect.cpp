// Detection of a molecule's point group: the atoms of a framed scratch copy
// are tested against the table's groups in each standard orientation, from
// the highest group number down.
//
// Matching an image to an atom looks only at the atoms in the grid cells
// around it, so a test costs about n log n instead of n squared on large
// molecules; it still picks the lowest-numbered free atom of the same element
// within the tolerance, as a plain scan of all atoms would.

#include "dialogs/builder/pointgroupdata.h"
#include "dialogs/builder/pointgroupprobe.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/molecule/pointgroupframes.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The strict tolerance of DetectGroup.
constexpr double StrictTolerance = 0.0001;

} // namespace

// Finds the atom that an image lands on. The atoms are sorted by the cell
// of a grid (edge twice the tolerance) that holds them, so an image looks at
// the atoms of the at most eight cells around it only; the sort is made on
// first use and kept while the coordinates and the tolerance stay.
class CImageMatcher
{
public:
    CImageMatcher(int count, const int* elements, const double* coordinates)
        : m_Count(count)
        , m_Elements(elements)
        , m_Coordinates(coordinates)
    {
    }

    // The lowest-numbered atom other than exclude, of the element, not yet
    // matched, within tol of the image (x difference below tol, squared
    // distance at most tol squared); -1 when there is none.
    int Find(const double* image, int element, int exclude, const bool* matched, double tol)
    {
        if (!(tol > 0) || !std::isfinite(tol))
            return -1;
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(image[k]))
                return -1;
        if (m_Cells.empty() || tol != m_Tolerance)
            SortIntoCells(tol);
        // The cells that the cube of half-edge tol around the image touches.
        long long low[3], high[3];
        for (int k = 0; k < 3; ++k) {
            low[k] = Cell(image[k] - tol);
            high[k] = Cell(image[k] + tol);
        }
        int best = -1;
        for (long long i = low[0]; i <= high[0]; ++i)
            for (long long j = low[1]; j <= high[1]; ++j)
                for (long long k = low[2]; k <= high[2]; ++k) {
                    const auto range
                        = std::equal_range(m_Cells.begin(), m_Cells.end(), std::make_pair(Key(i, j, k), -1),
                            [](const auto& a, const auto& b) { return a.first < b.first; });
                    for (auto it = range.first; it != range.second; ++it) {
                        const int m = it->second;
                        if (m == exclude || (best >= 0 && m > best) || m_Elements[m] != element || matched[m])
                            continue;
                        const double* p = m_Coordinates + 3 * m;
                        const double dx = p[0] - image[0], dy = p[1] - image[1], dz = p[2] - image[2];
                        if (std::fabs(dx) < tol && dx * dx + dy * dy + dz * dz <= tol * tol)
                            best = m;
                    }
                }
        return best;
    }

    // The coordinates changed: the cells are sorted again when next needed.
    void Invalidate() { m_Cells.clear(); }

private:
    long long Cell(double x) const
    {
        // Far-away or huge coordinates share the outermost cells; the exact
        // test decides.
        const double cell = std::floor(x / m_Edge);
        return static_cast<long long>(std::max(-1e15, std::min(cell, 1e15)));
    }

    // Different cells may share a key: their atoms are only looked at in vain.
    static unsigned long long Key(long long i, long long j, long long k)
    {
        return static_cast<unsigned long long>(i) * 0x9E3779B97F4A7C15ull
            ^ static_cast<unsigned long long>(j) * 0xC2B2AE3D27D4EB4Full
            ^ static_cast<unsigned long long>(k) * 0x165667B19E3779F9ull;
    }

    void SortIntoCells(double tol)
    {
        m_Tolerance = tol;
        m_Edge = 2 * tol;
        m_Cells.clear();
        m_Cells.reserve(size_t(m_Count));
        for (int m = 0; m < m_Count; ++m) {
            const double* p = m_Coordinates + 3 * m;
            m_Cells.emplace_back(Key(Cell(p[0]), Cell(p[1]), Cell(p[2])), m);
        }
        std::sort(m_Cells.begin(), m_Cells.end());
    }

    int m_Count;
    const int* m_Elements;
    const double* m_Coordinates;
    double m_Tolerance = 0;
    double m_Edge = 1;
    std::vector<std::pair<unsigned long long, int>> m_Cells;
};

// The test of TestGroup with the operations of group. matched holds one
// false flag per atom on entry and again on return.
static bool RunGroupTest(const CPointGroup& group, int count, const int* elements, const int* elementCounts,
    const double* coordinates, double* images, bool* matched, double tol, CImageMatcher& matcher)
{
    std::vector<int> flagged;
    auto clearFlags = [&]() {
        for (int m : flagged)
            matched[m] = false;
        flagged.clear();
    };
    for (int c = 0; c < count; ++c) {
        const int k
            = group.Orbit(coordinates + 3 * c, images, nullptr, tol, elementCounts ? elementCounts[c] : 0);
        if (k == 0) {
            clearFlags();
            return false;
        }
        if (k == 1)
            continue;
        // Each atom's images must land on distinct atoms: the flags of the
        // previous atom are cleared first.
        clearFlags();
        for (int j = 1; j < k; ++j) {
            const int m = matcher.Find(images + 3 * j, elements[c], c, matched, tol);
            if (m < 0) {
                clearFlags();
                return false;
            }
            matched[m] = true;
            flagged.push_back(m);
        }
    }
    clearFlags();
    return true;
}

// The atoms of a molecule as the group tests take them: dummy atoms left out
// when the molecule ignores them, each atom with its element and the number
// of atoms of that element.
struct CAtomSites
{
    explicit CAtomSites(const CMolecule& molecule)
    {
        const CAtomList* atoms = molecule.GetAtomList();
        const bool skipDummies = molecule.IgnoreDummiesForPointGroup();
        QMap<int, int> counts;
        atoms->CountElements(counts);
        for (int i = 0; i < atoms->Count(); ++i) {
            const CAtom* atom = atoms->AtomAt(i);
            if (skipDummies && atom->AtomicNumber() == DummyAtomElement)
                continue;
            elements.push_back(atom->AtomicNumber());
            elementCounts.push_back(counts.value(atom->AtomicNumber()));
            coordinates.insert(coordinates.end(), atom->Position(), atom->Position() + 3);
        }
        images.resize(3 * CPointGroup::MaxOperationCount);
        matched = std::make_unique<bool[]>(elements.size() + 1); // all false
    }

    int Count() const { return int(elements.size()); }

    bool Test(const CPointGroup* group, const double* points, double tol, CImageMatcher& matcher)
    {
        return group && group->IsValid() && Count() > 0
            && RunGroupTest(*group, Count(), elements.data(), elementCounts.data(), points, images.data(),
                matched.get(), tol, matcher);
    }

    bool Test(int n, const double* points, double tol, CImageMatcher& matcher)
    {
        return Test(CPointGroupData::TableRecord(n), points, tol, matcher);
    }

    std::vector<int> elements;
    std::vector<int> elementCounts;
    std::vector<double> coordinates;
    std::vector<double> images;
    std::unique_ptr<bool[]> matched;
};

namespace {

// The sites of a scratch copy of the molecule in a principal-axes frame.
std::unique_ptr<CAtomSites> FramedSites(const CMolecule& molecule, double tol, int frame)
{
    CMolecule copy;
    // Only the atoms matter here: the copy skips the analysis of a full
    // update, which would cost more than the detection on large molecules.
    copy.GetAtomList()->CopyFrom(*molecule.GetAtomList());
    copy.SetIgnoreDummiesForPointGroup(molecule.IgnoreDummiesForPointGroup());
    FindPointGroupInFrame(copy, tol, 3, frame);
    return std::make_unique<CAtomSites>(copy);
}

// The sites turned into each standard orientation in turn.
class COrientedSites
{
public:
    explicit COrientedSites(CAtomSites& sites)
        : m_Sites(sites)
        , m_Points(sites.coordinates)
        , m_Matcher(sites.Count(), sites.elements.data(), m_Points.data())
    {
    }

    void Turn(int orientation)
    {
        m_Points = m_Sites.coordinates;
        CPointGroupData::RotateByOrientation(orientation, m_Sites.Count(), m_Points.data());
        m_Matcher.Invalidate();
    }

    bool Test(int n, double tol) { return m_Sites.Test(n, m_Points.data(), tol, m_Matcher); }

private:
    CAtomSites& m_Sites;
    std::vector<double> m_Points;
    CImageMatcher m_Matcher;
};

// The highest group number that passes in some orientation (1 when none
// does) and the first orientation where it passes.
int BestGroup(CAtomSites& sites, double tol, int& bestOrientation)
{
    int best = 1;
    bestOrientation = 0;
    COrientedSites oriented(sites);
    for (int i = 0; i < CPointGroupData::OrientationCount(); ++i) {
        oriented.Turn(i);
        for (int g = CPointGroup::GroupCount; g > best; --g) {
            if (oriented.Test(g, tol)) {
                best = g;
                bestOrientation = i;
                break;
            }
        }
    }
    return best;
}

// BestGroup over the principal frames of the molecule: moments that lie
// closer than positions off by tol can explain, yet further apart than a
// tenth of tol, may come from a symmetric top blurred within tol or from an
// asymmetric top whose moments happen to lie close. Both frames are tried
// and the higher group kept (the tight frame's on a tie).
int BestFramedGroup(const CMolecule& molecule, double tol, int& bestOrientation, int& bestFrame)
{
    int best = 0;
    bestOrientation = bestFrame = 0;
    const int frames = PointGroupFrameCount(molecule, tol, 3);
    for (int frame = 0; frame < frames; ++frame) {
        std::unique_ptr<CAtomSites> sites = FramedSites(molecule, tol, frame);
        int orientation = 0;
        const int group = BestGroup(*sites, tol, orientation);
        if (group > best) {
            best = group;
            bestOrientation = orientation;
            bestFrame = frame;
        }
    }
    return best;
}

bool HasAtoms(const CMolecule* molecule)
{
    return molecule && molecule->GetAtomList()->Count() > 0;
}

} // namespace

bool CPointGroupData::TestGroup(int n, int atomCount, const int* elements, const int* elementCounts,
    const double* coordinates, double* images, bool* matched, double tol)
{
    const CPointGroup* group = TableRecord(n);
    if (!group || !group->IsValid() || atomCount < 1 || !elements || !coordinates)
        return false;
    std::vector<double> ownImages;
    if (!images) {
        ownImages.resize(3 * CPointGroup::MaxOperationCount);
        images = ownImages.data();
    }
    std::unique_ptr<bool[]> ownFlags;
    if (!matched) {
        ownFlags = std::make_unique<bool[]>(size_t(atomCount));
        matched = ownFlags.get();
    }
    std::fill(matched, matched + atomCount, false);
    CImageMatcher matcher(atomCount, elements, coordinates);
    return RunGroupTest(
        *group, atomCount, elements, elementCounts, coordinates, images, matched, tol, matcher);
}

void CPointGroupData::DetectGroup(const CMolecule* molecule)
{
    int best = 1;
    int bestOrientation = 0;
    int bestFrame = 0;
    if (HasAtoms(molecule))
        best = BestFramedGroup(*molecule, StrictTolerance, bestOrientation, bestFrame);
    m_Orientation = bestOrientation;
    m_Frame = bestFrame;
    SetGroup(best);
}

void CPointGroupData::DetectCandidates(const CMolecule* molecule)
{
    int best = 1;
    int bestOrientation = 0;
    int bestFrame = 0;
    if (molecule && molecule->GetAtomList()->AtomCount(molecule->IgnoreDummiesForPointGroup()) > 0)
        best = BestFramedGroup(*molecule, m_Tolerance, bestOrientation, bestFrame);
    m_DetectedOrientation = bestOrientation;
    m_DetectedFrame = bestFrame;
    if (best != m_DetectedGroupNumber) {
        m_DetectedGroupNumber = best;
        m_CandidateIndex = 0;
    }
}

bool CPointGroupData::HasGroup(int n, const CMolecule* molecule, double tol) const
{
    if (n < 1 || n > CPointGroup::GroupCount)
        return false;
    // Every structure has C1: an edit's quick check under it must not frame
    // all the atoms each time.
    if (n == 1 || !HasAtoms(molecule))
        return n == 1;
    for (int frame = 0; frame < PointGroupFrameCount(*molecule, tol, 3); ++frame) {
        std::unique_ptr<CAtomSites> sites = FramedSites(*molecule, tol, frame);
        COrientedSites oriented(*sites);
        for (int i = 0; i < OrientationCount(); ++i) {
            oriented.Turn(i);
            if (oriented.Test(n, tol))
                return true;
        }
    }
    return false;
}

int CPointGroupData::FindAxisOrder(const CMolecule* molecule, double tol, int k)
{
    if (std::abs(k) > 6 || !HasAtoms(molecule))
        return 1;
    CAtomSites sites(*molecule);
    CImageMatcher matcher(sites.Count(), sites.elements.data(), sites.coordinates.data());
    // The rotation groups about z of orders 6 down to 2.
    static const int axisGroups[][2] = { { 6, 16 }, { 5, 11 }, { 4, 10 }, { 3, 5 }, { 2, 4 } };
    for (const auto& axis : axisGroups) {
        const int order = axis[0];
        if ((k == -order || (k >= 1 && k <= order))
            && sites.Test(axis[1], sites.coordinates.data(), tol, matcher))
            return order;
    }
    return 1;
}

bool CPointGroupData::HasMirrorPlane(const CMolecule* molecule, double tol)
{
    if (!HasAtoms(molecule))
        return false;
    CAtomSites sites(*molecule);
    // Cs mirrors z: with (x, y, z) taken as (-z, y, x) its plane is x = 0.
    for (int i = 0; i < sites.Count(); ++i) {
        double* p = sites.coordinates.data() + 3 * i;
        const double x = p[0];
        p[0] = -p[2];
        p[2] = x;
    }
    CImageMatcher matcher(sites.Count(), sites.elements.data(), sites.coordinates.data());
    return sites.Test(2, sites.coordinates.data(), tol, matcher);
}

// The probe asks the questions of FindAxisOrder and HasMirrorPlane about the
// molecule turned by a rotation T without turning its atoms: an operation M
// about the turned axes is T^t M T about the molecule's own, so the table's
// group is turned instead, and the grid of the atoms is made once for all
// questions. A question that fails at the first atoms costs only those.
CPointGroupProbe::CPointGroupProbe(const CMolecule& molecule)
    : m_Sites(std::make_unique<CAtomSites>(molecule))
    , m_Matcher(std::make_unique<CImageMatcher>(
          m_Sites->Count(), m_Sites->elements.data(), m_Sites->coordinates.data()))
{
}

CPointGroupProbe::~CPointGroupProbe() = default;

bool CPointGroupProbe::TestTurned(int n, const CPosMatrix& turn, double tol)
{
    const CPointGroup* record = CPointGroupData::TableRecord(n);
    if (!record || !record->IsValid())
        return false;
    CPosMatrix back;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            back.At(r, c) = turn.At(c, r);
    CPointGroup group = *record;
    for (CPosMatrix& operation : group.operations)
        operation = CPosMatrix::Product(CPosMatrix::Product(back, operation), turn);
    return m_Sites->Test(&group, m_Sites->coordinates.data(), tol, *m_Matcher);
}

int CPointGroupProbe::AxisOrder(const CPosMatrix& turn, double tol, int k)
{
    if (std::abs(k) > 6 || m_Sites->Count() == 0)
        return 1;
    static const int axisGroups[][2] = { { 6, 16 }, { 5, 11 }, { 4, 10 }, { 3, 5 }, { 2, 4 } };
    for (const auto& axis : axisGroups) {
        const int order = axis[0];
        if ((k == -order || (k >= 1 && k <= order)) && TestTurned(axis[1], turn, tol))
            return order;
    }
    return 1;
}

bool CPointGroupProbe::HasMirrorPlane(const CPosMatrix& turn, double tol)
{
    // The plane x = 0 of the turned molecule: Cs with its mirror made sigma x.
    if (m_Sites->Count() == 0)
        return false;
    CPosMatrix sigmaX;
    sigmaX.Set(-1, 0, 0, 0, 1, 0, 0, 0, 1);
    CPosMatrix back;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            back.At(r, c) = turn.At(c, r);
    CPointGroup group = *CPointGroupData::TableRecord(2);
    group.operations[1] = CPosMatrix::Product(CPosMatrix::Product(back, sigmaX), turn);
    return m_Sites->Test(&group, m_Sites->coordinates.data(), tol, *m_Matcher);
}
