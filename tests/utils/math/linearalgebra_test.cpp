// Linear solvers of CMathUtil and the Jacobi eigenvalue routines.

#include "utils/math/eigenvalues.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

// A square matrix handed out as row pointers, as the routines take it.
class Matrix
{
public:
    // Nothing checks the shape, so the caller must give as many values in each row as there are
    // rows.
    Matrix(std::initializer_list<std::initializer_list<double>> rows)
    {
        for (const auto& row : rows)
            m_data.emplace_back(row);
        Point();
    }
    explicit Matrix(int n)
        : m_data(n, std::vector<double>(n, 0.0))
    {
        Point();
    }
    // A memberwise copy would take over the other matrix's row pointers, and a routine working on
    // the copy would then overwrite the original. The pointers are therefore rebuilt onto the
    // copied rows.
    Matrix(const Matrix& other)
        : m_data(other.m_data)
    {
        Point();
    }
    Matrix& operator=(const Matrix&) = delete;

    int Size() const { return static_cast<int>(m_data.size()); }
    double** Rows() { return m_rows.data(); }
    double& operator()(int i, int j) { return m_data[i][j]; }
    double operator()(int i, int j) const { return m_data[i][j]; }

private:
    // Entry i of m_rows is the address of row i's own buffer. The pointers hold only while no row
    // is resized, so every constructor calls this last and nothing changes the row sizes
    // afterwards.
    void Point()
    {
        m_rows.clear();
        for (auto& row : m_data)
            m_rows.push_back(row.data());
    }
    std::vector<std::vector<double>> m_data;
    std::vector<double*> m_rows;
};

// Draws the lower triangle and mirrors it, so the matrix is exactly symmetric. The same seed
// repeats the same matrix.
Matrix RandomSymmetric(int n, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    Matrix m(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            m(i, j) = m(j, i) = value(generator);
    // The declared copy constructor suppresses an implicit move, so a return that is not elided
    // still gets row pointers of its own.
    return m;
}

// --- full-pivoting solver

TEST(SolveLinearSystem, SolvesAndInvertsAMatrixThatNeedsPivoting)
{
    // Zero first pivot: only a pivoting solver gets through.
    const Matrix original{{0, 2, 1}, {1, -1, 3}, {4, 1, 0}};
    // The solver overwrites its matrix, so it works on a copy and the original stays available for
    // the product check below.
    Matrix m(original);
    // x = (1, 2, 3) gives b = A x.
    std::vector<double> b{7, 8, 6};
    ASSERT_TRUE(CMathUtil::SolveLinearSystem(3, m.Rows(), b.data(), 1e-12));
    EXPECT_NEAR(b[0], 1.0, 1e-12);
    EXPECT_NEAR(b[1], 2.0, 1e-12);
    EXPECT_NEAR(b[2], 3.0, 1e-12);
    // On success the matrix holds the inverse, so original times m must give the identity, with
    // the columns back in their proper order after pivoting.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double product = 0;
            for (int k = 0; k < 3; ++k)
                product += original(i, k) * m(k, j);
            EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
        }
}

TEST(SolveLinearSystem, IdentityLeavesTheRightHandSide)
{
    Matrix m{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<double> b{3, -4, 5};
    ASSERT_TRUE(CMathUtil::SolveLinearSystem(3, m.Rows(), b.data(), 1e-12));
    EXPECT_EQ(b, (std::vector<double>{3, -4, 5}));
}

TEST(SolveLinearSystem, SingularOrEmptySystems)
{
    Matrix equalRows{{1, 2, 3}, {1, 2, 3}, {0, 1, 5}};
    std::vector<double> b{1, 2, 3};
    EXPECT_FALSE(CMathUtil::SolveLinearSystem(3, equalRows.Rows(), b.data(), 1e-12));

    // This matrix is invertible, but its largest entry, 1e-14, lies below the limit of 1e-12
    // passed in, so it counts as singular.
    Matrix tiny{{1e-14, 0}, {0, 1e-14}};
    std::vector<double> c{1, 1};
    EXPECT_FALSE(CMathUtil::SolveLinearSystem(2, tiny.Rows(), c.data(), 1e-12));

    // Comparisons with NaN are false, so a pivot test that merely asks "is it too small?" would
    // let this matrix through.
    Matrix withNan{{std::nan(""), std::nan("")}, {std::nan(""), std::nan("")}};
    EXPECT_FALSE(CMathUtil::SolveLinearSystem(2, withNan.Rows(), c.data(), 1e-12));

    // With no unknowns there is nothing to solve: the call succeeds and the null pointers are
    // accepted.
    EXPECT_TRUE(CMathUtil::SolveLinearSystem(0, nullptr, nullptr, 1e-12));
}

// --- Crout solver

TEST(SolveLinearSystemCrout, SolvesAWellConditionedSystem)
{
    Matrix m{{4, 1, 2}, {1, 5, 1}, {2, 1, 6}};
    // x = (1, -1, 2): b = A x.
    std::vector<double> b{7, -2, 13};
    ASSERT_TRUE(CMathUtil::SolveLinearSystemCrout(3, m.Rows(), b.data()));
    EXPECT_NEAR(b[0], 1.0, 1e-12);
    EXPECT_NEAR(b[1], -1.0, 1e-12);
    EXPECT_NEAR(b[2], 2.0, 1e-12);
}

TEST(SolveLinearSystemCrout, ZeroPivotIsReportedNotReturnedAsInfinities)
{
    // The system has the solution (3, 2), but its first pivot is 0 and this solver reports that as
    // a failure.
    Matrix swapped{{0, 1}, {1, 0}};
    std::vector<double> b{2, 3};
    EXPECT_FALSE(CMathUtil::SolveLinearSystemCrout(2, swapped.Rows(), b.data()));

    // The second pivot is 4 - 2 * 2 = 0. The right-hand side is consistent with the matrix, yet
    // the call must still fail, as no single solution exists.
    Matrix singular{{1, 2}, {2, 4}};
    std::vector<double> c{1, 2};
    EXPECT_FALSE(CMathUtil::SolveLinearSystemCrout(2, singular.Rows(), c.data()));
}

// --- Jacobi eigenvalues

TEST(JacobiDiagonalize, TwoByTwoSortedAscending)
{
    Matrix m{{2, 1}, {1, 2}};
    double values[2];
    // A result of 0 or more means success. The last argument selects the order: 1 ascending, 2
    // descending, 0 unsorted.
    ASSERT_GE(JacobiDiagonalize(2, m.Rows(), values, 1e-12, 1), 0);
    EXPECT_NEAR(values[0], 1.0, 1e-12);
    EXPECT_NEAR(values[1], 3.0, 1e-12);
    // First eigenvector (column 0) along (1, -1).
    EXPECT_NEAR(m(0, 0) + m(1, 0), 0.0, 1e-12);
    // An eigenvector is fixed only up to its sign, so the size of the component is checked and not
    // the sign.
    EXPECT_NEAR(std::fabs(m(0, 0)), 1.0 / std::sqrt(2.0), 1e-12);
}

TEST(JacobiDiagonalize, DiagonalMatrixNeedsNoRotation)
{
    Matrix m{{5, 0, 0}, {0, -1, 0}, {0, 0, 2}};
    double values[3];
    EXPECT_EQ(JacobiDiagonalize(3, m.Rows(), values, 1e-12, 1), 0);
    EXPECT_EQ((std::vector<double>{values[0], values[1], values[2]}), (std::vector<double>{-1, 2, 5}));
    // Matching unit vectors: -1 was on axis 1, 2 on axis 2, 5 on axis 0.
    EXPECT_EQ(m(1, 0), 1.0);
    EXPECT_EQ(m(2, 1), 1.0);
    EXPECT_EQ(m(0, 2), 1.0);

    // With order 0 the values stay where they stood on the diagonal.
    Matrix same{{5, 0, 0}, {0, -1, 0}, {0, 0, 2}};
    EXPECT_EQ(JacobiDiagonalize(3, same.Rows(), values, 1e-12, 0), 0);
    EXPECT_EQ((std::vector<double>{values[0], values[1], values[2]}), (std::vector<double>{5, -1, 2}));
}

TEST(JacobiDiagonalize, ReadsOnlyTheLowerTriangle)
{
    const double nan = std::nan("");
    // The NaN above the diagonal would spread into the results if it were read; the 1 below it
    // stands for both entries.
    Matrix m{{2, nan}, {1, 2}};
    double values[2];
    ASSERT_GE(JacobiDiagonalize(2, m.Rows(), values, 1e-12, 2), 0);
    EXPECT_NEAR(values[0], 3.0, 1e-12);
    EXPECT_NEAR(values[1], 1.0, 1e-12);
}

// A V = V diag(values), V orthonormal, for matrices of several sizes.
TEST(JacobiDiagonalize, EigenpairsReproduceRandomSymmetricMatrices)
{
    for (int n : {3, 6, 20}) {
        const Matrix original = RandomSymmetric(n, 11u + static_cast<unsigned>(n));
        // The routine replaces its input by the eigenvectors, one per column, so the original is
        // kept for the product A V.
        Matrix v(original);
        std::vector<double> values(n);
        ASSERT_GE(JacobiDiagonalize(n, v.Rows(), values.data(), 1e-12, 2), 0) << n;
        for (int k = 1; k < n; ++k)
            EXPECT_GE(values[k - 1], values[k]) << n;
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k) {
                double av = 0, vv = 0;
                for (int j = 0; j < n; ++j) {
                    // av is element (i, k) of A V, while vv is the dot product of columns i and k
                    // of V, which must be 1 for i = k and 0 otherwise.
                    av += original(i, j) * v(j, k);
                    vv += v(j, i) * v(j, k);
                }
                EXPECT_NEAR(av, values[k] * v(i, k), 1e-10) << n << ": " << i << "," << k;
                EXPECT_NEAR(vv, i == k ? 1.0 : 0.0, 1e-12) << n << ": " << i << "," << k;
            }
    }
}

TEST(JacobiDiagonalize, GivesUpOnAMatrixThatCannotConverge)
{
    Matrix m{{1, std::nan("")}, {std::nan(""), 1}};
    // The -7 markers show that a failed call leaves the output values alone.
    double values[2] = {-7, -7};
    EXPECT_EQ(JacobiDiagonalize(2, m.Rows(), values, 1e-12, 1), -1);
    EXPECT_EQ(values[0], -7);
    EXPECT_EQ(values[1], -7);
}

TEST(SortEigenPairs, LastOfEqualValuesComesFirst)
{
    Matrix vectors{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // The pairs end up in the order 2, 1, 0, so the first row {1, 2, 3} becomes {3, 2, 1}.
    double values[3] = {2, 1, 1};
    SortEigenPairs(3, 1, values, vectors.Rows());
    EXPECT_EQ((std::vector<double>{values[0], values[1], values[2]}), (std::vector<double>{1, 1, 2}));
    // Column 2 (the third pair) moved to the front.
    EXPECT_EQ(vectors(0, 0), 3);
    EXPECT_EQ(vectors(2, 0), 9);
    EXPECT_EQ(vectors(0, 2), 1);

    double descending[3] = {1, 3, 2};
    // All rows are alike, so any one of them shows how the columns moved: the values 3, 2, 1 came
    // from the second, third and first column.
    Matrix columns{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    SortEigenPairs(3, 2, descending, columns.Rows());
    EXPECT_EQ((std::vector<double>{descending[0], descending[1], descending[2]}),
              (std::vector<double>{3, 2, 1}));
    EXPECT_EQ((std::vector<double>{columns(1, 0), columns(1, 1), columns(1, 2)}),
              (std::vector<double>{2, 3, 1}));

    double unsorted[3] = {1, 3, 2};
    SortEigenPairs(3, 0, unsorted, columns.Rows());
    EXPECT_EQ((std::vector<double>{unsorted[0], unsorted[1], unsorted[2]}), (std::vector<double>{1, 3, 2}));
}

} // namespace
