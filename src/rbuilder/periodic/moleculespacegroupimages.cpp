// Edits under the cell's space group: an atom inserted with images brings
// its images in the home cell, a change of positions is made symmetric
// through the image records, and a bond set or removed acts on every
// equivalent pair the forward cells reach. Each is inert unless the chosen
// group is above the trivial one (and, for the first two, constrains the
// contents).

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/spacegroup.h"
#include "rbuilder/periodic/symmetryoperation.h"
#include "utils/math/vector3.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {
// A fractional displacement counts only beyond this length.
const double CellMoveThreshold = 1e-4;
// Site, image and bond tolerance.
const double CellImageTolerance = 0.01;
const double SiteSnapTolerance = 1e-5;

void FractionalPosition(const CPBCData& cell, const double* p, double* f)
{
    f[0] = f[1] = f[2] = 0;
    cell.CartesianToFractional(p, f, false);
}

// Moves the atom by the Cartesian difference of two fractional points.
void MoveByFractional(const CPBCData& cell, CAtom* atom, const double* to, const double* from)
{
    double a[3] = { 0, 0, 0 }, b[3] = { 0, 0, 0 };
    cell.FractionalToCartesian(to, a, false);
    cell.FractionalToCartesian(from, b, false);
    const double* p = atom->Position();
    atom->SetPosition(p[0] + a[0] - b[0], p[1] + a[1] - b[1], p[2] + a[2] - b[2]);
}

// The part of a fractional displacement d that the site symmetry of site
// allows: the mean of d under the linear parts of the operations keeping
// site. An operation keeps the site when it maps it within tolerance of a
// periodic copy of itself: a site on a cell face is kept by operations that
// map it across the face. The linear part is taken as the difference of the
// images of the moved and the unmoved site, with no cell wrapping, so a
// displacement never gains the operations' translations.
void SymmetrizeDisplacement(const CSpaceGroup& group, int dim, const double* site, double* d)
{
    // A coordinate a rounding away from a special value is first put on it.
    double s[3] = { site[0], site[1], site[2] };
    SnapToSpecialFractions(s, dim, SiteSnapTolerance);
    const double moved[3] = { s[0] + d[0], s[1] + d[1], s[2] + d[2] };
    const int rows = std::min(dim, 3);
    double sum[3] = { 0, 0, 0 };
    int count = 0;
    int operations = group.m_operationCount;
    for (int k = 0; k < rows; ++k)
        operations = std::min(operations, int(group.m_operations[k].size()));
    for (int op = 0; op < operations; ++op) {
        CPosFactors factors[3];
        for (int k = 0; k < rows; ++k)
            factors[k] = group.m_operations[k][size_t(op)];
        double siteImage[3] = { 0, 0, 0 }, movedImage[3] = { 0, 0, 0 };
        ApplyPosFactors(s, factors, siteImage, rows, false);
        double distance = 0;
        for (int k = 0; k < rows; ++k) {
            const double u = siteImage[k] - s[k] - std::round(siteImage[k] - s[k]);
            distance += u * u;
        }
        if (!(std::sqrt(distance) < CellImageTolerance))
            continue;
        ApplyPosFactors(moved, factors, movedImage, rows, false);
        for (int k = 0; k < rows; ++k)
            sum[k] += movedImage[k] - siteImage[k];
        ++count;
    }
    for (int k = 0; k < rows && count > 0; ++k)
        d[k] = sum[k] / count;
}

// A difference of fractional points brought to its nearest lattice
// translate, so that whole cells between a parent outside the home cell (or
// at a face) and a back-mapped image never count as a displacement.
void ReduceToNearestTranslate(double* d, int dim)
{
    for (int k = 0; k < dim; ++k)
        d[k] -= std::round(d[k]);
}
} // namespace

void CMolecule::AddSpaceGroupImages(CAtom* atom, bool connect)
{
    if (!atom || !SpaceGroupInForce() || !m_PBCData->ConstrainsContents() || atom->GetSymmetryOrigin().m_FirstSource)
        return;
    const CPBCData& cell = *m_PBCData;
    const CSpaceGroup& group = *cell.ActivePossibleSpaceGroupRecord(-1);
    double f[3];
    FractionalPosition(cell, atom->Position(), f);
    std::vector<CSpaceGroup::Point> images;
    std::vector<int> operations;
    const int count = group.EquivalentPositions(f, &images, true, &operations, CellImageTolerance, 0);
    for (int i = 1; i < count; ++i) {
        CAtom* image = new CAtom(atom->AtomicNumber(), atom->Position()[0], atom->Position()[1],
                                 atom->Position()[2]);
        MoveByFractional(cell, image, images[size_t(i)].data(), f);
        CSymmetryOrigin origin;
        origin.m_FirstSource = atom;
        origin.m_FirstImage = i;
        origin.m_FirstOperation = operations[size_t(i)];
        image->SetSymmetryOrigin(origin);
        InsertAtom(image, false, connect);
    }
}

void CMolecule::ApplySpaceGroupConstraints()
{
    if (!SpaceGroupInForce() || !m_PBCData->ConstrainsContents())
        return;
    // This step may move any atom, not only those the edit names.
    m_SymmetryReferenceCurrent = false;
    const int count = m_AtomList->Count();
    if (m_SymmetryReferenceList->Count() != count)
        return;
    const CAtomList& reference = *m_SymmetryReferenceList;
    // Site symmetry is judged on the work list while it mirrors the atoms.
    const CAtomList& site = m_WorkAtomList && m_WorkAtomList->Count() == count ? *m_WorkAtomList : reference;
    const CPBCData& cell = *m_PBCData;
    const CSpaceGroup& group = *cell.ActivePossibleSpaceGroupRecord(-1);
    const int dim = cell.LatticeDimension();

    // The images of each parent, in list order, gathered in one pass.
    std::unordered_map<const CAtom*, int> indexOf;
    for (int i = 0; i < count; ++i)
        indexOf[m_AtomList->AtomAt(i)] = i;
    std::vector<std::vector<int>> images(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CAtom* source = m_AtomList->AtomAt(i)->GetSymmetryOrigin().m_FirstSource;
        const auto parent = source ? indexOf.find(source) : indexOf.end();
        if (parent != indexOf.end())
            images[size_t(parent->second)].push_back(i);
    }

    for (int p = 0; p < count; ++p) {
        CAtom* parent = m_AtomList->AtomAt(p);
        if (parent->GetSymmetryOrigin().m_FirstSource)
            continue;
        double pf[3], r[3], s[3];
        FractionalPosition(cell, parent->Position(), pf);
        FractionalPosition(cell, reference.AtomAt(p)->Position(), r);
        FractionalPosition(cell, site.AtomAt(p)->Position(), s);
        double sum[3] = { 0, 0, 0 };
        int k = 0;
        double d[3] = { pf[0] - r[0], pf[1] - r[1], pf[2] - r[2] };
        if (Length3(d) > CellMoveThreshold) {
            SymmetrizeDisplacement(group, dim, s, d);
            for (int c = 0; c < 3; ++c)
                sum[c] = d[c];
            parent->SetPosition(reference.AtomAt(p)->Position());
            k = 1;
        }
        for (int i : images[size_t(p)]) {
            CAtom* image = m_AtomList->AtomAt(i);
            const CAtom* imageReference = reference.AtomAt(i);
            double q[3], q0[3], si[3];
            FractionalPosition(cell, image->Position(), q);
            FractionalPosition(cell, imageReference->Position(), q0);
            double e[3] = { q[0] - q0[0], q[1] - q0[1], q[2] - q0[2] };
            if (Length3(e) <= CellMoveThreshold)
                continue;
            FractionalPosition(cell, site.AtomAt(i)->Position(), si);
            SymmetrizeDisplacement(group, dim, si, e);
            const double moved[3] = { q0[0] + e[0], q0[1] + e[1], q0[2] + e[2] };
            double back[3] = { moved[0], moved[1], moved[2] };
            if (!group.InverseImage(image->GetSymmetryOrigin().m_FirstOperation, moved, back))
                continue;
            double delta[3] = { back[0] - r[0], back[1] - r[1], back[2] - r[2] };
            ReduceToNearestTranslate(delta, dim);
            for (int c = 0; c < 3; ++c)
                sum[c] += delta[c];
            image->SetPosition(imageReference->Position());
            ++k;
        }
        if (k == 0)
            continue;
        const double n[3] = { r[0] + sum[0] / k, r[1] + sum[1] / k, r[2] + sum[2] / k };
        MoveByFractional(cell, parent, n, r);
        // Every image goes to its place in the home cell, moved or not.
        for (int i : images[size_t(p)]) {
            CAtom* image = m_AtomList->AtomAt(i);
            double t[3] = { n[0], n[1], n[2] };
            group.ApplyOperation(image->GetSymmetryOrigin().m_FirstOperation, n, t);
            double now[3];
            FractionalPosition(cell, image->Position(), now);
            MoveByFractional(cell, image, t, now);
        }
    }
}

void CMolecule::SetSpaceGroupImageBonds(int, CAtom* a, CAtom* b, int cellA, int)
{
    // The state of the bond a-b as it now is; the constraint mode is not
    // consulted.
    if (!a || !b || !SpaceGroupInForce())
        return;
    const CPBCData& cell = *m_PBCData;
    const CSpaceGroup& group = *cell.ActivePossibleSpaceGroupRecord(-1);
    const int dim = cell.LatticeDimension();
    const CBond* bond = a->GetBondList().FindBond(b, cellA);
    const int type = bond ? bond->m_Type : CBond::NoBond;

    double shift[3];
    cell.LatticeVectorSum(cellA, shift, false);
    const double* pa = a->Position();
    const double* pb = b->Position();
    const double partner[3] = { pb[0] + shift[0], pb[1] + shift[1], pb[2] + shift[2] };
    const double middle[3] = { (pa[0] + partner[0]) / 2, (pa[1] + partner[1]) / 2, (pa[2] + partner[2]) / 2 };
    const double ab[3] = { partner[0] - pa[0], partner[1] - pa[1], partner[2] - pa[2] };
    const double length = Length3(ab);
    double f[3];
    FractionalPosition(cell, middle, f);
    std::vector<CSpaceGroup::Point> images;
    const int count = group.EquivalentPositions(f, &images, false, nullptr, CellImageTolerance, 0);

    const int atomCount = m_AtomList->Count();
    const int forwardCells = cell.CornerCount();
    for (int j = 0; j < count; ++j) {
        for (int xi = 0; xi < atomCount; ++xi) {
            CAtom* x = m_AtomList->AtomAt(xi);
            const double* px = x->Position();
            for (int i = 0; i < forwardCells; ++i) {
                const int code = cell.ValidCornerIndex(i);
                double t[3];
                cell.LatticeVectorSum(code, t, false);
                for (int yi = 0; yi < atomCount; ++yi) {
                    CAtom* y = m_AtomList->AtomAt(yi);
                    // An atom is never bonded to itself within one cell.
                    if (y == x && code == 0)
                        continue;
                    const double* py = y->Position();
                    const double xy[3] = { py[0] + t[0] - px[0], py[1] + t[1] - px[1], py[2] + t[2] - px[2] };
                    if (std::fabs(Length3(xy) - length) > CellImageTolerance)
                        continue;
                    const double m[3] = { (px[0] + py[0] + t[0]) / 2, (px[1] + py[1] + t[1]) / 2,
                                          (px[2] + py[2] + t[2]) / 2 };
                    double fm[3];
                    FractionalPosition(cell, m, fm);
                    if (ArePointsEqualModuloOne(dim, images[size_t(j)].data(), fm, CellImageTolerance)) {
                        SetBond(type, x, y, code, CPBCData::OppositeFlags(code), true);
                        break;
                    }
                }
            }
        }
    }
}
