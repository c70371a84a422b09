// The cell update of CPBCData, which every change of a cell ends in, and the
// small edits that end in it: dimension, lengths, angles, translation, axis
// exchange, saved lengths and replication.

#include "rbuilder/periodic/pbcdata.h"

#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

// The most refinement rounds of an angle change. A converging turn settles
// within a handful; one that does not would otherwise hang the editor.
constexpr int MaxRefinementRounds = 100;
constexpr double RefinementTolerance = 1e-12;

// Angles alpha, beta, gamma inside (0, 180) whose cosines give a positive
// cell volume (beyond rounding: 120, 120, 120 is flat); in a plane only
// gamma counts.
bool IsRealAngleTriple(int dim, const double* angles)
{
    if (dim < 2)
        return true;
    for (int i = 0; i < 3; ++i) {
        if (dim == 2 && i != 2)
            continue;
        if (!(angles[i] > 0 && angles[i] < 180))
            return false;
    }
    if (dim == 2)
        return true;
    const double ca = std::cos(angles[0] * DegreesToRadians);
    const double cb = std::cos(angles[1] * DegreesToRadians);
    const double cg = std::cos(angles[2] * DegreesToRadians);
    return 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg > 1e-12;
}

// A cell the conversions can work with: every length and angle usable and,
// in three dimensions, the vectors not in one plane.
bool IsUsableCellShape(int dim, const double* lengths, const double* angles)
{
    const double tol = CPBCData::PBCTolerance;
    for (int i = 0; i < dim; ++i)
        if (!(lengths[i] > tol) || !std::isfinite(lengths[i]))
            return false;
    if (dim < 2)
        return true;
    for (int i = 0; i < 3; ++i) {
        if (dim == 2 && i != 2)
            continue;   // only gamma exists in a plane
        if (!(angles[i] > tol && angles[i] < 180 - tol))
            return false;
    }
    if (dim == 3) {
        const double ca = std::cos(angles[0] * DegreesToRadians);
        const double cb = std::cos(angles[1] * DegreesToRadians);
        const double cg = std::cos(angles[2] * DegreesToRadians);
        const double volumeSquared = 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg;
        if (!(volumeSquared > 1e-12))
            return false;
    }
    return true;
}

// One row of the angle-change table: the angle set, the vector that turns,
// its partner across the angle, the third vector, the angle between mover
// and third that stays, and for the symmetric modes the angle that stays
// for the partner.
struct AngleTurn
{
    int angle;
    int mover;
    int partner;
    int third;
    int fixedForMover;
    bool symmetric;
    int fixedForPartner;
};

// Modes 7 to 15; axes 0 a, 1 b, 2 c; angles 0 alpha, 1 beta, 2 gamma.
const AngleTurn AngleTurns[9] = {
    {0, 1, 2, 0, 2, false, -1}, {0, 2, 1, 0, 1, false, -1}, {0, 1, 2, 0, 2, true, 1},
    {1, 0, 2, 1, 2, false, -1}, {1, 2, 0, 1, 0, false, -1}, {1, 0, 2, 1, 2, true, 0},
    {2, 0, 1, 2, 1, false, -1}, {2, 1, 0, 2, 0, false, -1}, {2, 0, 1, 2, 1, true, 0},
};

// Solves rows . x = rhs (3 x 3) and normalises x; false when singular or
// not finite.
bool SolveUnitDirection(const double* r0, const double* r1, const double* r2, const double* rhs, double* x)
{
    double m[3][3];
    std::copy(r0, r0 + 3, m[0]);
    std::copy(r1, r1 + 3, m[1]);
    std::copy(r2, r2 + 3, m[2]);
    double* rows[3] = {m[0], m[1], m[2]};
    double b[3] = {rhs[0], rhs[1], rhs[2]};
    if (!CMathUtil::SolveLinearSystem(3, rows, b, 1e-12))
        return false;
    if (!std::isfinite(b[0]) || !std::isfinite(b[1]) || !std::isfinite(b[2]) || CMathUtil::IsZeroVector(b, 3))
        return false;
    CMathUtil::VectorNormalize(b, 3);
    std::copy(b, b + 3, x);
    return true;
}

// The first solve with rows h, partner, third, then rounds with the last
// solution in place of h and 1 as its value, until two agree.
bool SolveTurnedDirection(const double* h, const double* partner, const double* third, const double* rhs,
                          double* x)
{
    if (!SolveUnitDirection(h, partner, third, rhs, x))
        return false;
    const double refineRhs[3] = {1, rhs[1], rhs[2]};
    for (int round = 0; round < MaxRefinementRounds; ++round) {
        double previous[3] = {x[0], x[1], x[2]};
        if (!SolveUnitDirection(previous, partner, third, refineRhs, x))
            return false;
        if (CMathUtil::Distance(x, previous, 3) <= RefinementTolerance)
            return true;
    }
    return false;
}

} // namespace

bool CPBCData::AnglesMakeRealCell() const
{
    return IsRealAngleTriple(m_latticeDim, m_cellAngles);
}

bool CPBCData::VerticesSpanCell()
{
    return CellFromVertices(false);
}

// Vectors, lengths and angles from the positions of O, a, b, c. A degenerate
// placement (a vertex on the origin, parallel or coplanar vectors) stores
// nothing; neither does a check (store false).
bool CPBCData::CellFromVertices(bool store)
{
    if (m_latticeDim == 0)
        return true;
    if (int(m_vertList.size()) < m_latticeDim + 1)
        return false;

    double vectors[3][3];
    double lengths[3];
    double angles[3];
    std::copy(&m_latticeVectors[0][0], &m_latticeVectors[0][0] + 9, &vectors[0][0]);
    std::copy(m_cellLengths, m_cellLengths + 3, lengths);
    std::copy(m_cellAngles, m_cellAngles + 3, angles);

    const double* o = m_vertList[0]->Pos();
    for (int i = 0; i < m_latticeDim; ++i) {
        CMathUtil::VectorSubtract(m_vertList[size_t(i) + 1]->Pos(), o, vectors[i], 3);
        lengths[i] = CMathUtil::VectorLength(vectors[i], 3);
    }
    if (m_latticeDim >= 2)
        angles[2] = CMathUtil::VectorAngleDegrees(vectors[0], vectors[1], 3);
    if (m_latticeDim == 3) {
        angles[0] = CMathUtil::VectorAngleDegrees(vectors[1], vectors[2], 3);
        angles[1] = CMathUtil::VectorAngleDegrees(vectors[0], vectors[2], 3);
    }
    if (!IsUsableCellShape(m_latticeDim, lengths, angles))
        return false;
    if (!store)
        return true;

    std::copy(&vectors[0][0], &vectors[0][0] + 9, &m_latticeVectors[0][0]);
    std::copy(lengths, lengths + 3, m_cellLengths);
    std::copy(angles, angles + 3, m_cellAngles);
    return true;
}

void CPBCData::ShapeFromVectors()
{
    double lengths[3];
    double angles[3];
    std::copy(m_cellLengths, m_cellLengths + 3, lengths);
    std::copy(m_cellAngles, m_cellAngles + 3, angles);
    for (int i = 0; i < m_latticeDim; ++i)
        lengths[i] = CMathUtil::VectorLength(m_latticeVectors[i], 3);
    if (m_latticeDim >= 2)
        angles[2] = CMathUtil::VectorAngleDegrees(m_latticeVectors[0], m_latticeVectors[1], 3);
    if (m_latticeDim == 3) {
        angles[0] = CMathUtil::VectorAngleDegrees(m_latticeVectors[1], m_latticeVectors[2], 3);
        angles[1] = CMathUtil::VectorAngleDegrees(m_latticeVectors[0], m_latticeVectors[2], 3);
    }
    if (!IsUsableCellShape(m_latticeDim, lengths, angles))
        return;
    std::copy(lengths, lengths + 3, m_cellLengths);
    std::copy(angles, angles + 3, m_cellAngles);
}

bool CPBCData::BuildStandardVectors()
{
    if (m_latticeDim == 0)
        return true;
    if (!AnglesMakeRealCell())
        return false;
    const double la = m_cellLengths[0], lb = m_cellLengths[1], lc = m_cellLengths[2];
    const double alpha = m_cellAngles[0] * DegreesToRadians;
    const double beta = m_cellAngles[1] * DegreesToRadians;
    const double gamma = m_cellAngles[2] * DegreesToRadians;

    double vectors[3][3];
    std::copy(&m_latticeVectors[0][0], &m_latticeVectors[0][0] + 9, &vectors[0][0]);
    vectors[0][0] = la;
    vectors[0][1] = vectors[0][2] = 0;
    if (m_latticeDim >= 2) {
        vectors[1][0] = lb * std::cos(gamma);
        vectors[1][1] = lb * std::sin(gamma);
        vectors[1][2] = 0;
    }
    if (m_latticeDim == 3) {
        const double cx = lc * std::cos(beta);
        const double cy = (lc * lb * std::cos(alpha) - cx * vectors[1][0]) / vectors[1][1];
        const double zz = lc * lc - cx * cx - cy * cy;
        if (!(zz > 0) || !std::isfinite(cy))
            return false;
        vectors[2][0] = cx;
        vectors[2][1] = cy;
        vectors[2][2] = std::sqrt(zz);
    }
    std::copy(&vectors[0][0], &vectors[0][0] + 9, &m_latticeVectors[0][0]);
    return true;
}

bool CPBCData::TurnVectorsForAngle(int mode)
{
    if (m_latticeDim < 2 || (m_latticeDim == 2 && mode < 13))
        return true;
    const AngleTurn& turn = AngleTurns[mode - 7];
    const double t = m_cellAngles[turn.angle];

    double unit[3][3];
    for (int i = 0; i < 3; ++i)
        CMathUtil::VectorScaleCopy(1.0 / m_cellLengths[i], m_latticeVectors[i], unit[i], 3);
    double* uM = unit[turn.mover];
    double* uP = unit[turn.partner];
    const double* uT = unit[turn.third];
    double fixedForMover = m_cellAngles[turn.fixedForMover];
    // In a plane the stored c need not stand on it; the plane's normal is
    // the third vector that keeps both turned vectors in the plane.
    double normal[3];
    if (m_latticeDim == 2) {
        if (!CMathUtil::UnitCrossProduct(unit[0], unit[1], normal))
            return false;
        uT = normal;
        fixedForMover = 90;
    }

    const double current = CMathUtil::VectorAngleDegrees(uM, uP, 3);
    if (!std::isfinite(current))
        return false;
    if (std::abs(t - current) == 0)
        return true;

    double h[3];
    CMathUtil::VectorAdd(uM, uP, h, 3);
    if (CMathUtil::IsZeroVector(h, 3))
        return false;
    CMathUtil::VectorNormalize(h, 3);

    const double cosK = std::cos(fixedForMover * DegreesToRadians);
    double rhs[3];
    if (turn.symmetric) {
        rhs[0] = std::cos(t / 2 * DegreesToRadians);
        rhs[1] = std::cos((t + current) / 2 * DegreesToRadians);
    } else {
        rhs[0] = std::cos((t - current / 2) * DegreesToRadians);
        rhs[1] = std::cos(t * DegreesToRadians);
    }
    rhs[2] = cosK;

    double x[3];
    if (!SolveTurnedDirection(h, uP, uT, rhs, x))
        return false;

    double y[3] = {uP[0], uP[1], uP[2]};
    if (turn.symmetric) {
        const double fixedForPartner = m_latticeDim == 2 ? 90 : m_cellAngles[turn.fixedForPartner];
        const double partnerRhs[3] = {std::cos(t / 2 * DegreesToRadians), std::cos(t * DegreesToRadians),
                                      std::cos(fixedForPartner * DegreesToRadians)};
        if (!SolveTurnedDirection(h, x, uT, partnerRhs, y))
            return false;
    }
    CMathUtil::VectorScaleCopy(m_cellLengths[turn.mover], x, m_latticeVectors[turn.mover], 3);
    if (turn.symmetric)
        CMathUtil::VectorScaleCopy(m_cellLengths[turn.partner], y, m_latticeVectors[turn.partner], 3);
    return true;
}

bool CPBCData::UpdateCell(int mode, bool emitSignal)
{
    bool built = true;
    if (mode == 3 || mode == 5) {
        // The vertices are the geometry here; a stored angle still waiting
        // for its triple gives way to them.
        if (int(m_vertList.size()) < m_latticeDim + 1)
            return false;
        if (!CellFromVertices(true)) {
            // The placed vertex goes back to where the unchanged cell has it.
            UpdateVertexGeometry();
            return false;
        }
        m_anglesPending = false;
    } else if (mode == 4) {
        if (!BuildStandardVectors()) {
            // The last real vectors stay; lengths and angles follow them.
            ShapeFromVectors();
            m_anglesPending = false;
            return false;
        }
        m_anglesPending = false;
    } else {
        if (!AnglesMakeRealCell()) {
            m_anglesPending = true;
            return false;
        }
        if (m_anglesPending) {
            built = BuildStandardVectors();
            m_anglesPending = !built;
        } else if (mode == 1) {
            // Directions that join the lattice bring the shape they have.
            ShapeFromVectors();
        } else if (mode == 6) {
            for (int i = 0; i < m_latticeDim; ++i) {
                const double length = CMathUtil::VectorLength(m_latticeVectors[i], 3);
                if (length > 0 && std::isfinite(length))
                    CMathUtil::VectorScale(m_cellLengths[i] / length, m_latticeVectors[i], 3);
            }
        } else if (mode >= 7 && mode <= 15) {
            built = TurnVectorsForAngle(mode);
            if (!built)
                ShapeFromVectors();
        }
    }

    UpdateVertexGeometry();
    ComputeRepCellTypes();
    UpdateReducedCell();
    BuildCellTransforms();
    UpdateSpecialPositions();
    ClassifyLattice();

    if (emitSignal)
        emit cellUpdated();
    return built;
}

int CPBCData::AngleUpdateMode(int angle) const
{
    return 7 + 3 * angle + std::clamp(m_angleChangeMode[angle], 0, 2);
}

void CPBCData::SetLatticeDimension(int dim, bool emitSignal)
{
    if (dim < 0 || dim > 3)
        return;
    const bool grown = dim > m_latticeDim;
    // Each dimension has a group of its own: an operation chosen among the
    // old one's would name another operation, or none, in the new one.
    if (dim != m_latticeDim)
        m_asymUnitMode = 0;
    m_latticeDim = dim;
    UpdateCell(1, emitSignal);
    if (grown && !IsRightHanded() && m_vertList.size() >= 4) {
        const double* o = m_vertList[0]->Pos();
        const double* c = m_latticeVectors[2];
        m_vertList[3]->SetPos(o[0] - c[0], o[1] - c[1], o[2] - c[2]);
        ConstrainCellAfterMove(false, false, true);
        UpdateCell(5, emitSignal);
    }
}

bool CPBCData::IsUsableCellLength(double length)
{
    return length > 0 && std::isnormal(length);
}

bool CPBCData::SetCellLength(int axis, double length, bool emitSignal, bool constrain)
{
    if (axis < 0 || axis > 2 || !IsUsableCellLength(length))
        return false;
    if (m_cellLengths[axis] == length)
        return true;
    m_cellLengths[axis] = length;
    if (constrain)
        ConstrainCellValues();
    return UpdateCell(6, emitSignal);
}

bool CPBCData::SetCellAngle(int angle, double degrees, bool emitSignal, bool constrain)
{
    if (angle < 0 || angle > 2 || !(degrees > 0 && degrees < 180))
        return false;
    if (m_cellAngles[angle] == degrees)
        return true;
    m_cellAngles[angle] = degrees;
    double before[3];
    std::copy(m_cellAngles, m_cellAngles + 3, before);
    if (constrain)
        ConstrainCellValues();
    bool built = true;
    for (int i = 0; i < 3; ++i)
        if (i == angle || m_cellAngles[i] != before[i])
            built = UpdateCell(AngleUpdateMode(i), false) && built;
    if (built && emitSignal)
        emit cellUpdated();
    return built;
}

void CPBCData::TranslateCell(double dx, double dy, double dz, bool update, bool emitSignal)
{
    if (m_vertList.empty())
        return;
    CPBCVert* origin = m_vertList[0].get();
    const double* p = origin->Pos();
    origin->SetPos(p[0] + dx, p[1] + dy, p[2] + dz);
    if (update)
        UpdateCell(2, emitSignal);
}

void CPBCData::SwitchCellAxes(int pair, bool emitSignal)
{
    if (pair < 0 || pair > 2 || m_latticeDim < 2 || (pair == 2 && m_latticeDim < 3))
        return;
    // Lengths exchanged, then angles, in the order each pair names them.
    static const int lengthPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    static const int anglePairs[3][2] = {{0, 1}, {2, 0}, {2, 1}};
    const double lengths[2] = {m_cellLengths[lengthPairs[pair][1]], m_cellLengths[lengthPairs[pair][0]]};
    const double angles[2] = {m_cellAngles[anglePairs[pair][1]], m_cellAngles[anglePairs[pair][0]]};

    for (int k = 0; k < 2; ++k) {
        const int axis = lengthPairs[pair][k];
        if (m_cellLengths[axis] == lengths[k])
            continue;
        m_cellLengths[axis] = lengths[k];
        ConstrainCellValues();
        UpdateCell(6, false);
    }
    for (int k = 0; k < 2; ++k) {
        const int angle = anglePairs[pair][k];
        if (m_cellAngles[angle] == angles[k])
            continue;
        double before[3];
        std::copy(m_cellAngles, m_cellAngles + 3, before);
        m_cellAngles[angle] = angles[k];
        ConstrainCellValues();
        for (int i = 0; i < 3; ++i)
            if (i == angle || m_cellAngles[i] != before[i])
                UpdateCell(AngleUpdateMode(i), false);
    }
    if (emitSignal)
        emit cellUpdated();
}

void CPBCData::RestoreCellLengths()
{
    for (int i = 0; i < m_latticeDim; ++i) {
        if (m_cellLengths[i] == m_savedLengths[i])
            continue;
        m_cellLengths[i] = m_savedLengths[i];
        ConstrainCellValues();
        UpdateCell(6, false);
    }
    emit cellUpdated();
}

bool CPBCData::SetReplicationCount(int direction, int count)
{
    if (direction < 0 || direction > 5)
        return false;
    const bool plus = direction <= 2;
    if (count < (plus ? 2 : 1))
        return false;
    int& stored = plus ? m_repPlus[direction] : m_repMinus[direction - 3];
    if (stored == count)
        return true;
    stored = count;
    ComputeRepCellTypes();
    UpdateReducedCell();
    return true;
}
