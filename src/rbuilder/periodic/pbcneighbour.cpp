// Neighbour cells of CPBCData: the direction flags of the cells around the
// home cell, their lattice sums, and the neighbour cell that holds a point.

#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/symmetryoperation.h"
#include "utils/math/mathutil.h"

#include <cmath>

namespace {

// Direction flags of the neighbour cells in their fixed order: a line uses
// the first 3, a plane the first 9, space all 27.
const int NeighbourFlagsInOrder[27] = {
    0,
    CPBCData::PlusA, CPBCData::MinusA,
    CPBCData::PlusB, CPBCData::MinusB,
    CPBCData::PlusA | CPBCData::PlusB, CPBCData::PlusA | CPBCData::MinusB,
    CPBCData::MinusA | CPBCData::PlusB, CPBCData::MinusA | CPBCData::MinusB,
    CPBCData::PlusC, CPBCData::MinusC,
    CPBCData::PlusA | CPBCData::PlusC, CPBCData::PlusA | CPBCData::MinusC,
    CPBCData::MinusA | CPBCData::PlusC, CPBCData::MinusA | CPBCData::MinusC,
    CPBCData::PlusB | CPBCData::PlusC, CPBCData::PlusB | CPBCData::MinusC,
    CPBCData::MinusB | CPBCData::PlusC, CPBCData::MinusB | CPBCData::MinusC,
    CPBCData::PlusA | CPBCData::PlusB | CPBCData::PlusC,
    CPBCData::PlusA | CPBCData::PlusB | CPBCData::MinusC,
    CPBCData::PlusA | CPBCData::MinusB | CPBCData::PlusC,
    CPBCData::PlusA | CPBCData::MinusB | CPBCData::MinusC,
    CPBCData::MinusA | CPBCData::PlusB | CPBCData::PlusC,
    CPBCData::MinusA | CPBCData::PlusB | CPBCData::MinusC,
    CPBCData::MinusA | CPBCData::MinusB | CPBCData::PlusC,
    CPBCData::MinusA | CPBCData::MinusB | CPBCData::MinusC,
};

// A point lies in a neighbour cell when bringing it home moved it by whole
// cells, to within this fraction of a cell, and by at most one on each axis.
constexpr double WholeCellMatch = 1e-11;

} // namespace

int CPBCData::NeighbourCount() const
{
    switch (m_latticeDim) {
    case 1: return 3;
    case 2: return 9;
    case 3: return 27;
    default: return 1;
    }
}

int CPBCData::CornerCount() const
{
    switch (m_latticeDim) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    default: return 1;
    }
}

int CPBCData::ValidCornerIndex(int n) const
{
    if (m_latticeDim == 0)
        return 0;
    if (m_latticeDim < 1 || m_latticeDim > 3)
        return -1;
    return n >= 0 && n < (1 << m_latticeDim) ? n : -1;
}

int CPBCData::NeighbourIndexOfFlags(int flags) const
{
    if (flags < 0 || m_latticeDim < 0 || m_latticeDim > 3)
        return -1;
    const int count = NeighbourCount();
    for (int n = 0; n < count; ++n)
        if (NeighbourFlagsInOrder[n] == flags)
            return n;
    return -1;
}

int CPBCData::NeighbourFlagsOfIndex(int n) const
{
    if (m_latticeDim == 0)
        return 0;
    if (m_latticeDim < 1 || m_latticeDim > 3 || n < 0 || n >= NeighbourCount())
        return -1;
    return NeighbourFlagsInOrder[n];
}

bool CPBCData::IsValidNeighbourFlags(int flags) const
{
    return NeighbourIndexOfFlags(flags) != -1;
}

int CPBCData::OppositeFlags(int flags)
{
    if (flags <= 0)
        return flags;
    const int plus = flags & (PlusA | PlusB | PlusC);
    const int minus = flags & (MinusA | MinusB | MinusC);
    return (plus << 3) | (minus >> 3);
}

void CPBCData::LatticeVectorSum(int flags, double* sum, bool ref) const
{
    if (!sum)
        return;
    sum[0] = sum[1] = sum[2] = 0;
    if (flags <= 0)
        return;
    const double(&vectors)[3][3] = ref ? m_refLatticeVectors : m_latticeVectors;
    for (int k = 0; k < m_latticeDim && k < 3; ++k) {
        for (int x = 0; x < 3; ++x) {
            if (flags & (PlusA << k))
                sum[x] += vectors[k][x];
            if (flags & (MinusA << k))
                sum[x] -= vectors[k][x];
        }
    }
}

int CPBCData::CellOffsetFlags(int cellA, int cellB) const
{
    int a[3], b[3];
    if (!IndicesOfReplica(cellA, a) || !IndicesOfReplica(cellB, b))
        return -1;
    int flags = 0;
    for (int k = 0; k < m_latticeDim; ++k) {
        if (b[k] > a[k])
            flags |= PlusA << k;
        else if (b[k] < a[k])
            flags |= MinusA << k;
    }
    return flags;
}

int CPBCData::CellOfPoint(const double* p, double* shift) const
{
    if (!p || !shift || m_latticeDim < 0 || m_latticeDim > 3)
        return -1;

    double f[3] = {0, 0, 0};
    CartesianToFractional(p, f, false);
    double w[3] = {f[0], f[1], f[2]};
    bool outside = false;
    for (int i = 0; i < m_latticeDim; ++i)
        if (f[i] < 0 || f[i] >= 1)
            outside = true;
    if (outside) {
        WrapFractionalCoordinates(w, m_latticeDim, false, PBCTolerance);
        double wrapped[3], original[3];
        FractionalToCartesian(w, wrapped, false);
        FractionalToCartesian(f, original, false);
        CMathUtil::VectorSubtract(wrapped, original, shift, 3);
    }

    // The cells moved are counted in fractional coordinates, where they are
    // whole numbers up to rounding; the Cartesian shift carries the rounding
    // of the conversions, which grows with the size of the cell.
    int flags = 0;
    for (int k = 0; k < m_latticeDim; ++k) {
        const double moved = w[k] - f[k];
        const double cells = std::round(moved);
        if (std::abs(moved - cells) > WholeCellMatch)
            return -1;
        if (cells == -1)
            flags |= PlusA << k;
        else if (cells == 1)
            flags |= MinusA << k;
        else if (cells != 0)
            return -1;
    }
    return flags;
}
