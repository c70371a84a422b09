#ifndef VELORIX_RBUILDER_PERIODIC_FRACTIONALINDEX_H
#define VELORIX_RBUILDER_PERIODIC_FRACTIONALINDEX_H

#include <functional>
#include <vector>

// A grid over the unit cell of fractional coordinates (1 to 3 of them per
// point) that finds, among the indexed points lying within a tolerance of a
// query modulo whole cells, the first one in index order that a test
// accepts. Built once per structure search, so that a partner search looks
// at a few neighbouring bins instead of every atom.
class CFractionalIndex
{
public:
    // points: dim coordinates per point in rows of 3; the bins are no
    // narrower than tolerance.
    CFractionalIndex(const double* points, int count, int dim, double tolerance);

    // The lowest point index whose coordinates equal query's modulo whole
    // cells within the tolerance and that accept takes; -1 when none.
    int FindFirst(const double* query, const std::function<bool(int)>& accept) const;

private:
    int BinOf(double x) const;

    int m_dim;
    int m_binsPerAxis;
    double m_tolerance;
    const double* m_points;
    std::vector<std::vector<int>> m_bins;
};

#endif
