// Duplicate removal on large random lists against a plain search over all
// pairs: copies planted inside, just inside, on and just outside the
// tolerance, a lattice step away, on the lower and upper cell faces, in
// chains, of another element, and atoms whose coordinates are not finite or
// very large. The same atoms must stay, in the same order.

#include "../atomlistsupport.h"
#include "../cellsupport.h"

#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/symmetryoperation.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using cellsupport::CellShape;
using cellsupport::PlaceCell;
using cellsupport::Vec;

namespace {

enum class Space { Cartesian, Fractional };

struct ListCase
{
    const char* name;
    Space space;
    CellShape cell; // dim 0: no cell is passed
    double tolerance;
    int atoms;
    bool restricted; // compare only every third atom and the planted copies of them
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

const Vec* Vectors(const CellShape& cell, int i)
{
    const Vec* vectors[3] = { &cell.a, &cell.b, &cell.c };
    return vectors[i];
}

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The whole-number translation nearest to q - p along the directions longer
// than the tolerance; true when it carries p to within the tolerance of q.
// The fractions come from the projections on the lattice vectors through the
// inverse Gram matrix, in the same order of operations as the list's own
// search, so that far out, where rounding decides, both agree.
bool ImageNear(const CPBCData& cell, const double* p, const double* q, double tolerance)
{
    int dim = 0;
    while (dim < 3 && cell.LatticeVector(dim))
        ++dim;
    double gram[3][3] = {};
    double* rows[3] = { gram[0], gram[1], gram[2] };
    double unused[3] = { 0, 0, 0 };
    for (int i = 0; i < dim; ++i)
        for (int j = 0; j < dim; ++j)
            gram[i][j] = CMathUtil::DotProduct(cell.LatticeVector(i), cell.LatticeVector(j), 3);
    if (!CMathUtil::SolveLinearSystem(dim, rows, unused, 1e-12))
        return false;
    double d[3];
    CMathUtil::VectorSubtract(q, p, d, 3);
    double projection[3] = { 0, 0, 0 };
    for (int i = 0; i < dim; ++i)
        projection[i] = CMathUtil::DotProduct(cell.LatticeVector(i), d, 3);
    double image[3] = { p[0], p[1], p[2] };
    bool used = false;
    for (int i = 0; i < dim; ++i) {
        const double* v = cell.LatticeVector(i);
        if (!(tolerance < CMathUtil::VectorLength(v, 3)))
            continue;
        used = true;
        double f = 0.0;
        for (int j = 0; j < dim; ++j)
            f += gram[i][j] * projection[j];
        const double n = std::round(f);
        if (!std::isfinite(n))
            return false;
        for (int a = 0; a < 3; ++a)
            image[a] += n * v[a];
    }
    return used && CMathUtil::Distance(image, q, 3) <= tolerance;
}

// The removal as a walk over all pairs in list order: a later copy goes,
// unless it lies on a lower cell face and the earlier one does not.
std::vector<int> ReferenceKept(const CAtomList& list, const ListCase& c, const CPBCData* cell,
                                        const std::vector<bool>& compared)
{
    const int n = list.Count();
    std::vector<bool> boundary(size_t(n), true), marked(size_t(n), false);
    for (int i = 0; cell && i < n; ++i) {
        const double* p = list.AtomAt(i)->Position();
        boundary[size_t(i)] = cell->IsInsideCell(p[0], p[1], p[2]) && cell->IsOnLowerFaceOnly(p[0], p[1], p[2]);
    }
    for (int m = 0; m < n; ++m) {
        if (marked[size_t(m)] || !compared[size_t(m)])
            continue;
        const CAtom* first = list.AtomAt(m);
        const double* p = first->Position();
        for (int t = m + 1; t < n; ++t) {
            const CAtom* second = list.AtomAt(t);
            if (marked[size_t(t)] || !compared[size_t(t)] || second->AtomicNumber() != first->AtomicNumber())
                continue;
            const double* q = second->Position();
            bool duplicate;
            if (c.space == Space::Fractional)
                duplicate = IsEqualModuloOne(p[0], q[0], c.tolerance) && IsEqualModuloOne(p[1], q[1], c.tolerance)
                            && IsEqualModuloOne(p[2], q[2], c.tolerance);
            else
                duplicate = CMathUtil::Distance(p, q, 3) <= c.tolerance
                            || (cell && ImageNear(*cell, p, q, c.tolerance));
            if (!duplicate)
                continue;
            if (boundary[size_t(t)] && !boundary[size_t(m)] && !marked[size_t(m)])
                marked[size_t(m)] = true;
            else
                marked[size_t(t)] = true;
        }
    }
    std::vector<int> kept;
    for (int i = 0; i < n; ++i)
        if (!marked[size_t(i)])
            kept.push_back(i);
    return kept;
}

// A random list: fresh atoms spread over three cells along each direction
// (or an 8 Angstrom box), and as many planted copies of earlier atoms.
class RandomList
{
public:
    RandomList(const ListCase& c, unsigned seed)
        : m_Case(c)
        , m_Random(seed)
    {
    }

    void Fill(CAtomList& list, std::vector<bool>& compared)
    {
        std::vector<testatomlist::AtomRow> rows;
        std::vector<bool> comparedRows;
        const int elements[3] = { 6, 8, 6 };
        while (int(rows.size()) < m_Case.atoms) {
            const bool fresh = rows.empty() || Uniform(0, 1) < 0.45;
            testatomlist::AtomRow row {};
            bool take = true;
            if (fresh) {
                row.element = elements[rows.size() % 3];
                Vec f { Uniform(-1, 2), Uniform(-1, 2), Uniform(-1, 2) };
                if (Uniform(0, 1) < 0.15) // on a cell face
                    f[size_t(Whole(0, 2))] = double(Whole(-1, 2));
                Place(row, f);
                take = !m_Case.restricted || rows.size() % 3 == 0;
            } else {
                const size_t source = size_t(Whole(0, int(rows.size()) - 1));
                row = rows[source];
                take = comparedRows[source] || Uniform(0, 1) < 0.1;
                Shift(row);
                if (Uniform(0, 1) < 0.05)
                    row.element = row.element == 6 ? 8 : 6;
            }
            rows.push_back(row);
            comparedRows.push_back(take);
        }
        list.Reset(int(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            list.AtomAt(int(i))->Set(rows[i].element, rows[i].x, rows[i].y, rows[i].z);
            list.AtomAt(int(i))->SetTag(int(i) + 1);
        }
        list.SetCoordinateSource(m_Case.space == Space::Fractional ? 6 : 4);
        compared = comparedRows;
    }

private:
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_Random); }
    int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }
    bool Periodic() const { return m_Case.space == Space::Fractional || m_Case.cell.dim > 0; }

    void Place(testatomlist::AtomRow& row, const Vec& f)
    {
        Vec p = f;
        if (m_Case.space == Space::Cartesian)
            p = m_Case.cell.dim > 0 ? m_Case.cell.PointAt(f) : Vec { 8 * f[0] / 3, 8 * f[1] / 3, 8 * f[2] / 3 };
        row.x = p[0];
        row.y = p[1];
        row.z = p[2];
    }

    // Moves a copy by one of the planted kinds of offset.
    void Shift(testatomlist::AtomRow& row)
    {
        const double tol = m_Case.tolerance;
        Vec u { Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1) };
        const double length = std::sqrt(Dot(u, u));
        for (double& x : u)
            x /= length > 0 ? length : 1;
        double distance = 0;
        switch (Whole(0, 9)) {
        case 0: // the same place
            break;
        case 1: // well inside
            distance = Uniform(0, 0.9) * tol;
            break;
        case 2: // just inside
            distance = tol * (1 - 1e-7);
            break;
        case 3: // just outside
            distance = tol * (1 + 1e-7);
            break;
        case 4: // exactly the tolerance along one axis
            u = { 0, 0, 0 };
            u[size_t(Whole(0, 2))] = Whole(0, 1) ? 1 : -1;
            distance = tol;
            break;
        case 5: // not finite
            (&row.x)[Whole(0, 2)] = Whole(0, 1) ? std::numeric_limits<double>::quiet_NaN() : HUGE_VAL;
            return;
        case 6: // very far out: a copy there too may or may not match
            for (double* x : { &row.x, &row.y, &row.z })
                *x = *x * 1e12 + (Whole(0, 1) ? 1e13 : 0);
            break;
        default: // a few close steps
            distance = Uniform(0, 1.5) * tol;
            break;
        }
        row.x += distance * u[0];
        row.y += distance * u[1];
        row.z += distance * u[2];
        if (Periodic() && Uniform(0, 1) < 0.5)
            Translate(row);
    }

    // Whole lattice steps, or from a lower face to the upper one.
    void Translate(testatomlist::AtomRow& row)
    {
        const int dim = m_Case.space == Space::Fractional ? 3 : m_Case.cell.dim;
        double* x[3] = { &row.x, &row.y, &row.z };
        for (int i = 0; i < dim; ++i) {
            const int steps = Whole(-2, 2);
            for (int a = 0; a < 3; ++a) {
                if (m_Case.space == Space::Fractional)
                    *x[a] += a == i ? steps : 0;
                else
                    *x[a] += steps * (*Vectors(m_Case.cell, i))[size_t(a)];
            }
        }
    }

    ListCase m_Case;
    std::mt19937 m_Random;
};

// Where two lists of kept positions part, with the atoms there.
std::string FirstDifference(const std::vector<int>& kept, const std::vector<int>& expected,
                            const std::vector<const CAtom*>& atoms)
{
    size_t i = 0;
    while (i < kept.size() && i < expected.size() && kept[i] == expected[i])
        ++i;
    std::ostringstream out;
    out.precision(17);
    for (const std::vector<int>* side : { &kept, &expected }) {
        if (i >= side->size())
            continue;
        const CAtom* atom = atoms[size_t((*side)[i])];
        const double* p = atom->Position();
        out << (side == &kept ? "kept " : "expected ") << (*side)[i] << " (" << atom->AtomicNumber() << ": " << p[0]
            << ", " << p[1] << ", " << p[2] << ")\n";
    }
    return out.str();
}

class AtomListDuplicateSearch : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(AtomListDuplicateSearch, KeepsWhatTheSearchOverAllPairsKeeps)
{
    const ListCase c = GetParam();
    CPBCData cell;
    if (c.cell.dim > 0)
        PlaceCell(cell, c.cell);
    const CPBCData* cellPointer = c.cell.dim > 0 ? &cell : nullptr;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        CAtomList list;
        std::vector<bool> compared;
        RandomList(c, seed).Fill(list, compared);
        CAtomPointerList restrictTo;
        for (int i = 0; i < list.Count(); ++i)
            if (compared[size_t(i)])
                restrictTo.append(list.AtomAt(i));
        if (!c.restricted)
            compared.assign(compared.size(), true);
        const std::vector<int> expected = ReferenceKept(list, c, cellPointer, compared);
        std::vector<const CAtom*> atoms;
        for (int i = 0; i < list.Count(); ++i)
            atoms.push_back(list.AtomAt(i));
        const bool removed = list.RemoveDuplicateAtoms(c.tolerance, cellPointer, c.restricted ? &restrictTo : nullptr,
                                                       false);
        EXPECT_EQ(removed, int(expected.size()) < int(compared.size()));
        // Positions in the list before the removal, of the atoms that stayed.
        std::vector<int> kept;
        for (int i = 0; i < list.Count(); ++i)
            kept.push_back(int(std::find(atoms.begin(), atoms.end(), list.AtomAt(i)) - atoms.begin()));
        EXPECT_EQ(kept, expected) << FirstDifference(kept, expected, atoms);
        // The planted copies must have given the search work to do.
        EXPECT_GT(compared.size() - expected.size(), compared.size() / 20);
    }
}

const Vec Zero { 0, 0, 0 };
const CellShape NoCell { "none", 0, Zero, Zero, Zero, Zero };
const CellShape Cube { "cube", 3, Zero, { 5, 0, 0 }, { 0, 5, 0 }, { 0, 0, 5 } };
const CellShape Oblique { "oblique", 3, { 0.3, -0.2, 0.1 }, { 4, 0, 0 }, { 1, 4.5, 0 }, { 0.5, 0.7, 3.8 } };
const CellShape Slab { "slab", 2, { 0.1, 0.1, 0 }, { 4, 0, 0 }, { -1.5, 5, 0 }, Zero };
const CellShape Rod { "rod", 1, Zero, { 0.6, 0, 3.5 }, Zero, Zero };
// A lattice vector no longer than the tolerance: no translations along it.
const CellShape Thin { "thin", 3, Zero, { 4, 0, 0 }, { 0, 4, 0 }, { 0, 0, 0.005 } };
const CellShape Skewed { "skewed", 3, Zero, { 4, 0, 0 }, { 4, 0.02, 0 }, { 0, 0, 4 } };

INSTANTIATE_TEST_SUITE_P(
    AtomList, AtomListDuplicateSearch,
    ::testing::Values(ListCase { "Cartesian", Space::Cartesian, NoCell, 0.01, 900, false },
                      ListCase { "CartesianZeroTolerance", Space::Cartesian, NoCell, 0.0, 600, false },
                      ListCase { "CartesianWideTolerance", Space::Cartesian, NoCell, 0.3, 600, false },
                      ListCase { "CartesianRestricted", Space::Cartesian, NoCell, 0.01, 900, true },
                      ListCase { "Cube", Space::Cartesian, Cube, 0.01, 900, false },
                      ListCase { "CubeRestricted", Space::Cartesian, Cube, 0.01, 900, true },
                      ListCase { "Oblique", Space::Cartesian, Oblique, 0.01, 900, false },
                      ListCase { "ObliqueWideTolerance", Space::Cartesian, Oblique, 0.4, 600, false },
                      ListCase { "Slab", Space::Cartesian, Slab, 0.01, 900, false },
                      ListCase { "Rod", Space::Cartesian, Rod, 0.01, 900, false },
                      ListCase { "Thin", Space::Cartesian, Thin, 0.01, 900, false },
                      ListCase { "Skewed", Space::Cartesian, Skewed, 0.01, 900, false },
                      ListCase { "Fractional", Space::Fractional, NoCell, 0.01, 900, false },
                      ListCase { "FractionalWithCell", Space::Fractional, Cube, 0.01, 900, false },
                      ListCase { "FractionalRestricted", Space::Fractional, NoCell, 0.01, 900, true },
                      ListCase { "FractionalWideTolerance", Space::Fractional, NoCell, 0.2, 600, false }),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

} // namespace
