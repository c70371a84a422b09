// The linear solvers of CMathUtil, kept apart from its vector and geometry
// operations.

#include "utils/math/arrayutil.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The three bookkeeping arrays of full pivoting, given back on every exit.
struct PivotRecord
{
    // The zeroed counts mark the columns as unused. An allocation may fail, so IsAllocated has to
    // be asked before the arrays are touched.
    explicit PivotRecord(int n)
        : useCount(AllocIntArray(n, true))
        , row(AllocIntArray(n, true))
        , column(AllocIntArray(n, true))
    {
    }
    ~PivotRecord()
    {
        FreeIntArray(useCount);
        FreeIntArray(row);
        FreeIntArray(column);
    }
    PivotRecord(const PivotRecord&) = delete;
    PivotRecord& operator=(const PivotRecord&) = delete;
    bool IsAllocated() const { return useCount && row && column; }

    int* useCount;
    int* row;
    int* column;
};

} // namespace

// Gauss-Jordan elimination in place: on success rows holds the inverse and b the solution. When it
// fails after elimination has begun, both are left partly transformed.
bool CMathUtil::SolveLinearSystem(int n, double** rows, double* b, double tolerance)
{
    if (n < 1)
        return true;
    if (!rows || !b)
        return false;
    PivotRecord pivots(n);
    if (!pivots.IsAllocated())
        return false;

    for (int step = 0; step < n; ++step) {
        // The largest remaining element; on equal values the later one.
        double largest = 0;
        int pivotRow = -1;
        int pivotColumn = -1;
        for (int j = 0; j < n; ++j) {
            // A count of 1 means that this index has had its pivot, so its row is finished as a
            // source of pivots.
            if (pivots.useCount[j] == 1)
                continue;
            for (int k = 0; k < n; ++k) {
                if (pivots.useCount[k] == 0) {
                    const double magnitude = std::fabs(rows[j][k]);
                    if (magnitude >= largest) {
                        largest = magnitude;
                        pivotRow = j;
                        pivotColumn = k;
                    }
                } else if (pivots.useCount[k] > 1) {
                    return false;
                }
            }
        }
        // Only elements that are not numbers remain.
        if (pivotRow < 0)
            return false;

        ++pivots.useCount[pivotColumn];
        // Bringing the pivot onto the diagonal ties b[pivotColumn] to the unknown of that number,
        // so b needs no reordering at the end.
        if (pivotRow != pivotColumn) {
            std::swap_ranges(rows[pivotRow], rows[pivotRow] + n, rows[pivotColumn]);
            std::swap(b[pivotRow], b[pivotColumn]);
        }
        pivots.row[step] = pivotRow;
        pivots.column[step] = pivotColumn;

        double* pivotLine = rows[pivotColumn];
        if (std::fabs(pivotLine[pivotColumn]) < tolerance)
            return false;
        const double reciprocal = 1.0 / pivotLine[pivotColumn];
        // The pivot column is reused for the inverse, so a 1 goes in before the scaling. For the
        // single equation 4x = 8 the matrix becomes 0.25 and b becomes 2.
        pivotLine[pivotColumn] = 1.0;
        for (int k = 0; k < n; ++k)
            pivotLine[k] *= reciprocal;
        b[pivotColumn] *= reciprocal;

        for (int j = 0; j < n; ++j) {
            if (j == pivotColumn)
                continue;
            const double factor = rows[j][pivotColumn];
            // Cleared before the subtraction, so that the loop leaves this column's part of the
            // inverse here; factor has to be saved first.
            rows[j][pivotColumn] = 0;
            for (int k = 0; k < n; ++k)
                rows[j][k] -= pivotLine[k] * factor;
            b[j] -= b[pivotColumn] * factor;
        }
    }

    // Row swaps of the matrix are column swaps of its inverse, and they have to be undone last
    // first.
    for (int step = n - 1; step >= 0; --step) {
        const int first = pivots.row[step];
        const int second = pivots.column[step];
        if (first != second)
            for (int j = 0; j < n; ++j)
                std::swap(rows[j][first], rows[j][second]);
    }
    return true;
}

// Factors rows into a lower triangle that keeps the pivots and an upper one with an implied unit
// diagonal, carrying b along. Rows are not exchanged, so the matrix with rows 0 1 and 1 0 is
// refused although it has an inverse. Rows 2 4 and 1 3 with b = 6, 4 give pivots 2 and 1, b = 3, 1
// after the forward pass and the solution 1, 1.
bool CMathUtil::SolveLinearSystemCrout(int n, double** rows, double* b)
{
    if (n < 1)
        return true;
    if (!rows || !b)
        return false;
    double** a = rows;
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            double sum = a[j][i];
            for (int k = 0; k < i; ++k)
                sum -= a[j][k] * a[k][i];
            a[j][i] = sum;
        }
        // Without pivoting a zero (or overflowed) pivot leaves no usable
        // factor: report it instead of handing back infinities as a solution.
        const double pivot = a[i][i];
        if (pivot == 0 || !std::isfinite(pivot))
            return false;
        for (int j = i + 1; j < n; ++j) {
            double sum = a[i][j];
            for (int k = 0; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum / pivot;
        }
        double sum = b[i];
        for (int k = 0; k < i; ++k)
            sum -= a[i][k] * b[k];
        b[i] = sum / pivot;
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int k = i + 1; k < n; ++k)
            sum -= a[i][k] * b[k];
        b[i] = sum;
    }
    return true;
}
