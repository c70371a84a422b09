/*
 * Diagonalises a real symmetric matrix by turning two coordinates at a time until the elements off
 * the diagonal are negligible. The lower triangle is first copied into a private work matrix,
 * which frees the caller's rows to collect the eigenvectors: they start as the identity and take
 * the same rotations as the work matrix. Once the off-diagonal sum is below the tolerance, the
 * diagonal is read out as the eigenvalues, and the sort moves values and columns together.
 */
#include "utils/math/eigenvalues.h"

#include "utils/math/arrayutil.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kMaximumSweeps = 50;

// The symmetric work matrix kept as its lower triangle: element (i, j) lives
// in the row of the larger index.
class SymmetricWork
{
public:
    explicit SymmetricWork(int n)
        : m_n(n)
        , m_rows(AllocTriangularMatrix(n, false))
    {
    }
    ~SymmetricWork() { FreeTriangularMatrix(m_rows, m_n); }
    // Copying is barred because two owners of m_rows would free the same rows twice.
    SymmetricWork(const SymmetricWork&) = delete;
    SymmetricWork& operator=(const SymmetricWork&) = delete;

    bool IsAllocated() const { return m_rows != nullptr; }
    double& operator()(int i, int j) { return i >= j ? m_rows[i][j] : m_rows[j][i]; }

    // Adds up the lower triangle alone, so the caller doubles the result to cover both halves.
    double OffDiagonalSum() const
    {
        double sum = 0;
        for (int i = 1; i < m_n; ++i)
            for (int j = 0; j < i; ++j)
                sum += std::fabs(m_rows[i][j]);
        return sum;
    }

private:
    int m_n;
    double** m_rows;
};

} // namespace

int JacobiDiagonalize(int n, double** rows, double* eigenvalues, double tolerance, int sortMode)
{
    if (n < 1)
        return 0;
    if (!rows || !eigenvalues)
        return -1;
    SymmetricWork a(n);
    if (!a.IsAllocated())
        return -1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            a(i, j) = rows[i][j];
    double** v = rows;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            v[i][j] = i == j ? 1.0 : 0.0;

    int rotations = 0;
    for (int sweep = 1;; ++sweep) {
        if (2.0 * a.OffDiagonalSum() < tolerance)
            break;
        for (int p = 1; p < n; ++p) {
            for (int q = 0; q < p; ++q) {
                const double apq = a(p, q);
                if (std::fabs(apq) < tolerance) {
                    // Zeroing takes the element out of the sum; many small leftovers could
                    // otherwise add up to more than tolerance without one being large enough to
                    // rotate.
                    a(p, q) = 0;
                    continue;
                }
                const double h = a(q, q) - a(p, p);
                double t;
                if (std::fabs(h) > tolerance) {
                    t = apq / h;
                } else {
                    // With equal diagonal elements h and theta are 0, t is 1 and the turn is 45
                    // degrees: the matrix with rows 2 1 and 1 2 becomes the diagonal 3, 1 in one
                    // rotation.
                    const double theta = 0.5 * h / apq;
                    t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                    if (theta < 0)
                        t = -t;
                }
                const double c = 1.0 / std::sqrt(1.0 + t * t);
                const double s = t * c;

                for (int r = 0; r < n; ++r) {
                    if (r == p || r == q)
                        continue;
                    const double x = a(p, r);
                    const double y = a(q, r);
                    a(p, r) = c * x - s * y;
                    a(q, r) = s * x + c * y;
                }
                const double app = a(p, p);
                const double aqq = a(q, q);
                a(p, p) = c * c * app + s * s * aqq - 2.0 * s * c * apq;
                a(q, q) = s * s * app + c * c * aqq + 2.0 * s * c * apq;
                // Worked out in full because t = apq / h leaves -s * s * apq here: apq 1 and h 2
                // give t 0.5 and a remainder of -0.2. It needs the old app, aqq and apq, hence the
                // copies.
                a(p, q) = (c * c - s * s) * apq + s * c * (app - aqq);
                for (int i = 0; i < n; ++i) {
                    const double x = v[i][p];
                    const double y = v[i][q];
                    v[i][p] = c * x - s * y;
                    v[i][q] = s * x + c * y;
                }
                ++rotations;
            }
        }
        if (sweep == kMaximumSweeps)
            return -1;
    }

    for (int i = 0; i < n; ++i)
        eigenvalues[i] = a(i, i);
    SortEigenPairs(n, sortMode, eigenvalues, v);
    return rotations;
}

void SortEigenPairs(int n, int mode, double* eigenvalues, double** vectorRows)
{
    if ((mode != 1 && mode != 2) || !eigenvalues || !vectorRows)
        return;
    for (int i = 0; i < n - 1; ++i) {
        int chosen = i;
        for (int j = i + 1; j < n; ++j) {
            const bool better = mode == 1 ? eigenvalues[j] <= eigenvalues[chosen]
                                          : eigenvalues[j] >= eigenvalues[chosen];
            if (better)
                chosen = j;
        }
        if (chosen == i)
            continue;
        std::swap(eigenvalues[i], eigenvalues[chosen]);
        for (int row = 0; row < n; ++row)
            std::swap(vectorRows[row][i], vectorRows[row][chosen]);
    }
}
