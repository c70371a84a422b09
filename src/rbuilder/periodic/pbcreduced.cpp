// The reduced-lattice geometry of a CPBCData cell: where the lattice plane
// (h k l), line (h k) or point (h) chosen by the Miller indices and
// multiples meets the displayed block of cells.

#include "rbuilder/periodic/pbcdata.h"

#include "rbuilder/periodic/cellgeometry.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double StepEpsilon = 1e-11;
constexpr double SectionTolerance = 1e-6;
// A cell whose section has more corners than this adds none.
constexpr int MaxSectionCorners = 7;

bool NearZeroOrOne(double x)
{
    return std::abs(x) < SectionTolerance || std::abs(x - 1) < SectionTolerance;
}

// The largest whole s >= 0 with ti (s + 1) <= highI + eps and
// tj s <= -lowJ + eps, from the bounds themselves rather than by counting.
double StepCount(double ti, double highI, double tj, double lowJ)
{
    auto holds = [&](double s) { return ti * (s + 1) <= highI + StepEpsilon && tj * s <= -lowJ + StepEpsilon; };
    const double bound = std::min((highI + StepEpsilon) / ti - 1, (-lowJ + StepEpsilon) / tj);
    if (!(bound >= 1))
        return 0;
    double s = std::floor(std::min(bound, 1e12));
    // The division may round the bound across a whole number.
    while (s > 0 && !holds(s))
        s -= 1;
    while (holds(s + 1))
        s += 1;
    return s;
}

} // namespace

const double* CPBCData::MillerPoint(int i) const
{
    return i >= 0 && i < m_millerPointCount ? m_millerPoints[size_t(i)].data() : nullptr;
}

int CPBCData::MillerCornerCount(int i) const
{
    return i >= 0 && i < m_millerPointCount ? m_millerCornerCounts[size_t(i)] : 0;
}

void CPBCData::SetMillerIndex(int axis, int value)
{
    if (axis >= 0 && axis <= 2 && m_millerIndex[axis] != value)
        m_millerIndex[axis] = value;
    UpdateReducedCell();
}

void CPBCData::SetMillerMultiple(int axis, int value)
{
    if (axis >= 0 && axis <= 2 && value >= 1)
        m_millerMultiple[axis] = value;
    UpdateReducedCell();
}

void CPBCData::UpdateReducedCell()
{
    m_millerPoints.clear();
    m_millerCornerCounts.clear();
    m_millerPointCount = 0;
    const int d = m_latticeDim;
    if (d < 1 || d > 3 || int(m_vertList.size()) < d + 1)
        return;

    const double* origin = m_vertList[0]->Pos();
    double edge[3][3] = {};   // V_i - O
    double t[3] = {0, 0, 0};
    double intercept[3][3] = {};
    int low[3] = {0, 0, 0}, high[3] = {0, 0, 0}, span[3] = {0, 0, 0};
    bool used[3] = {false, false, false};
    for (int i = 0; i < d; ++i) {
        CMathUtil::VectorSubtract(m_vertList[size_t(i) + 1]->Pos(), origin, edge[i], 3);
        low[i] = -(m_repMinus[i] - 1);
        high[i] = m_repPlus[i] - 1;
        span[i] = m_repPlus[i] + m_repMinus[i] - 2;
        if (m_millerIndex[i] == 0)
            continue;
        used[i] = true;
        t[i] = double(m_millerMultiple[i]) / m_millerIndex[i];
        // A fraction that is not positive (a negative index) has no
        // intercept inside the block's walk; it gives no corners.
        if (!(t[i] > 0) || !std::isfinite(t[i]))
            return;
        CMathUtil::VectorAddScaled(origin, t[i], edge[i], intercept[i], 3);
    }
    auto vector = [&](int i) { return m_latticeVectors[i]; };

    auto append = [&](const double* p, int corners) {
        m_millerPoints.push_back({p[0], p[1], p[2]});
        m_millerCornerCounts.push_back(corners);
    };
    // E(i, j): the intercept on i moved along the line towards j as far as
    // the block allows.
    auto stepEnd = [&](int i, int j, double* out) {
        const double s = StepCount(t[i], high[i], t[j], low[j]);
        for (int k = 0; k < 3; ++k)
            out[k] = intercept[i][k] + s * (t[i] * vector(i)[k] - t[j] * vector(j)[k]);
    };

    const int usedCount = int(used[0]) + int(used[1]) + int(used[2]);
    if (usedCount == 0)
        return;

    if (d == 1) {
        append(intercept[0], 1);
    } else if (d == 2) {
        double p0[3], p1[3];
        if (used[0] && used[1]) {
            stepEnd(0, 1, p0);
            stepEnd(1, 0, p1);
        } else {
            const int i = used[0] ? 0 : 1;
            const int j = 1 - i;
            CMathUtil::VectorAddScaled(intercept[i], low[j], vector(j), p0, 3);
            CMathUtil::VectorAddScaled(p0, span[j], edge[j], p1, 3);
        }
        append(p0, 2);
        append(p1, 2);
    } else if (usedCount == 1) {
        const int i = used[0] ? 0 : used[1] ? 1 : 2;
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        double w[4][3];
        for (int x = 0; x < 3; ++x) {
            w[0][x] = intercept[i][x] + low[j] * vector(j)[x] + low[k] * vector(k)[x];
            w[1][x] = w[0][x] + span[j] * edge[j][x];
            w[2][x] = w[1][x] + span[k] * edge[k][x];
            w[3][x] = w[0][x] + span[k] * edge[k][x];
        }
        for (const auto& corner : w)
            append(corner, 4);
    } else if (usedCount == 2) {
        const int k = !used[0] ? 0 : !used[1] ? 1 : 2;
        const int i = k == 0 ? 1 : 0;
        const int j = k == 2 ? 1 : 2;
        double eij[3], eji[3], w[4][3];
        stepEnd(i, j, eij);
        stepEnd(j, i, eji);
        for (int x = 0; x < 3; ++x) {
            w[0][x] = eij[x] + low[k] * vector(k)[x];
            w[1][x] = w[0][x] + span[k] * edge[k][x];
            w[2][x] = eji[x] + high[k] * vector(k)[x];
            w[3][x] = w[2][x] - span[k] * edge[k][x];
        }
        for (const auto& corner : w)
            append(corner, 4);
    } else {
        for (const auto& corner : intercept)
            append(corner, 3);
        double normal[3], centre[3];
        CMathUtil::PlaneNormal(intercept[0], intercept[1], intercept[2], normal);
        CMathUtil::Centroid3(intercept[0], intercept[1], intercept[2], centre, 3);

        // Candidate fractions per axis: the intercept, its mirror about the
        // middle and the cell faces, each once.
        double candidates[3][4];
        int candidateCount[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            double* c = candidates[i];
            int& n = candidateCount[i];
            c[n++] = t[i];
            if (std::abs(t[i] - 0.5) >= SectionTolerance)
                c[n++] = 1 - t[i];
            if (!NearZeroOrOne(t[i])) {
                c[n++] = 0;
                c[n++] = 1;
            }
        }

        double section[MaxSectionCorners][3];
        for (int cell = 0; cell < ReplicaCellCount(); ++cell) {
            const int kind = ReplicaCellType(cell);
            if (kind == HomeCell || kind == OuterLayerCell)
                continue;
            double base[3];
            ReplicaTranslation(cell, base, false);
            CMathUtil::VectorAdd(base, origin, base, 3);
            int found = 0;
            bool tooMany = false;
            for (int ia = 0; ia < candidateCount[0] && !tooMany; ++ia) {
                for (int ib = 0; ib < candidateCount[1] && !tooMany; ++ib) {
                    for (int ic = 0; ic < candidateCount[2] && !tooMany; ++ic) {
                        const double x = candidates[0][ia], y = candidates[1][ib], z = candidates[2][ic];
                        if (int(NearZeroOrOne(x)) + int(NearZeroOrOne(y)) + int(NearZeroOrOne(z)) < 2)
                            continue;
                        double p[3];
                        for (int k = 0; k < 3; ++k)
                            p[k] = base[k] + x * edge[0][k] + y * edge[1][k] + z * edge[2][k];
                        double offset[3];
                        CMathUtil::VectorSubtract(p, centre, offset, 3);
                        if (std::abs(CMathUtil::DotProduct(offset, normal, 3)) >= SectionTolerance)
                            continue;
                        if (found == MaxSectionCorners) {
                            tooMany = true;
                            break;
                        }
                        std::copy(p, p + 3, section[found++]);
                    }
                }
            }
            if (tooMany || found < 3)
                continue;
            OrderPolygonCorners(found, &section[0][0]);
            for (int n = 0; n < found; ++n)
                append(section[n], found);
        }
    }
    m_millerPointCount = int(m_millerPoints.size());
}

void CPBCData::ReducedCellCorners(std::vector<double>& corners)
{
    int plus[3], minus[3];
    std::copy(m_repPlus, m_repPlus + 3, plus);
    std::copy(m_repMinus, m_repMinus + 3, minus);
    std::fill(m_repPlus, m_repPlus + 3, 2);
    std::fill(m_repMinus, m_repMinus + 3, 1);
    // The replica kinds are made for the home block too, so that no section
    // of the larger block's cells is taken for the home cell's.
    ComputeRepCellTypes();
    UpdateReducedCell();
    corners.clear();
    for (const Point& p : m_millerPoints)
        corners.insert(corners.end(), p.begin(), p.end());
    std::copy(plus, plus + 3, m_repPlus);
    std::copy(minus, minus + 3, m_repMinus);
    ComputeRepCellTypes();
    UpdateReducedCell();
}
