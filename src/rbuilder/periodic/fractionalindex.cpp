/*
 * Sorts fractional points into a periodic grid of bins and answers searches from the bins around a
 * query. The constructor and FindFirst must number the bins in the same way, first axis most
 * significant. The grid only narrows the choice; ArePointsEqualModuloOne makes the actual match.
 * Coordinates are not copied, so the caller's array must outlive the index and stay unchanged.
 */
#include "rbuilder/periodic/fractionalindex.h"

#include "rbuilder/periodic/symmetryoperation.h"

#include <algorithm>
#include <cmath>

CFractionalIndex::CFractionalIndex(const double* points, int count, int dim, double tolerance)
    : m_dim(std::clamp(dim, 1, 3))
    , m_binsPerAxis(1)
    , m_tolerance(tolerance)
    , m_points(points)
{
    // About one point per bin, but never a bin narrower than the tolerance,
    // so that a match lies in the query's bin or a neighbour.
    const double perAxis = std::ceil(std::pow(std::max(count, 1), 1.0 / m_dim));
    // For 100 points in 3 dimensions perAxis is 5, but a tolerance of 0.3 allows only 3 bins. A
    // tolerance of zero or less gives a single bin, and a search then scans the whole list.
    const double widest = tolerance > 0 ? std::floor(1.0 / tolerance) : 1.0;
    m_binsPerAxis = int(std::max(1.0, std::min({perAxis, widest, 1000.0})));
    size_t binCount = 1;
    for (int k = 0; k < m_dim; ++k)
        binCount *= size_t(m_binsPerAxis);
    m_bins.resize(binCount);
    for (int i = 0; i < count; ++i) {
        size_t bin = 0;
        for (int k = 0; k < m_dim; ++k)
            bin = bin * size_t(m_binsPerAxis) + size_t(BinOf(points[3 * i + k]));
        m_bins[bin].push_back(i);   // ascending, as i grows
    }
}

int CFractionalIndex::BinOf(double x) const
{
    // Wraps into the cell: -0.25 becomes 0.75, which is bin 3 of 4. A tiny negative value can
    // round up to exactly 1, which the clamp below puts in the last bin.
    double wrapped = x - std::floor(x);
    if (!std::isfinite(wrapped))
        wrapped = 0;
    return std::clamp(int(wrapped * m_binsPerAxis), 0, m_binsPerAxis - 1);
}

int CFractionalIndex::FindFirst(const double* query, const std::function<bool(int)>& accept) const
{
    // The query's bin and its neighbours on each axis, around the cell.
    int axisBins[3][3];
    int axisCount[3] = {1, 1, 1};
    for (int k = 0; k < m_dim; ++k) {
        const int centre = BinOf(query[k]);
        int n = 0;
        for (int step = -1; step <= 1; ++step) {
            const int bin = ((centre + step) % m_binsPerAxis + m_binsPerAxis) % m_binsPerAxis;
            // With fewer than three bins the wrapped neighbours coincide: for 2 bins and centre 0
            // the steps give 1, 0, 1, and the second 1 is dropped.
            if (std::find(axisBins[k], axisBins[k] + n, bin) == axisBins[k] + n)
                axisBins[k][n++] = bin;
        }
        axisCount[k] = n;
    }
    for (int k = m_dim; k < 3; ++k)
        axisBins[k][0] = 0;

    int best = -1;
    for (int i = 0; i < axisCount[0]; ++i) {
        for (int j = 0; j < axisCount[1]; ++j) {
            for (int l = 0; l < axisCount[2]; ++l) {
                size_t bin = size_t(axisBins[0][i]);
                if (m_dim > 1)
                    bin = bin * size_t(m_binsPerAxis) + size_t(axisBins[1][j]);
                if (m_dim > 2)
                    bin = bin * size_t(m_binsPerAxis) + size_t(axisBins[2][l]);
                for (int index : m_bins[bin]) {
                    // Indices ascend within a bin, so nothing further on can beat the best found
                    // in an earlier bin.
                    if (best >= 0 && index >= best)
                        break;
                    if (ArePointsEqualModuloOne(m_dim, m_points + 3 * index, query, m_tolerance) && accept(index)) {
                        best = index;
                        break;
                    }
                }
            }
        }
    }
    return best;
}
