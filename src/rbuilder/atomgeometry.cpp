// CAtom: operations that move the atom.

#include "rbuilder/atom.h"

#include "rbuilder/internalcoord.h"
#include "utils/mathutil.h"

void CAtom::ApplyMatrix(const double* matrix, int mode)
{
    if (matrix)
        CMathUtil::TransformPoint(matrix, m_Position, mode);
}

// All three rows must be present, otherwise the position stays as it was.
void CAtom::ApplyMatrix3(double* const* rows, bool transposed)
{
    if (rows && rows[0] && rows[1] && rows[2])
        CMathUtil::MultiplyMatrix3Vector(rows, m_Position, transposed);
}

void CAtom::RotateAboutAxis(double angle, const double* direction, const double* point)
{
    if (!direction || !point || angle == 0.0)
        return;
    double axisEnd[3];
    // The rotation is built from two points on the axis, so the direction is added to the point:
    // (1,0,0) with direction (0,0,1) gives (1,0,1).
    CMathUtil::VectorAdd(point, direction, axisEnd, 3);
    double rotation[16];
    CMathUtil::RotationAboutAxis(angle, axisEnd, point, rotation);
    CMathUtil::TransformPoint(rotation, m_Position, 3);
}

void CAtom::Scale(double factor)
{
    CMathUtil::VectorScale(factor, m_Position, 3);
    // Uniform scaling changes lengths but not angles, so only the bond length follows: 1.5 with
    // factor 2 becomes 3. A length of HUGE_VAL is left alone.
    if (m_InternalCoord && m_InternalCoord->m_BondLength != HUGE_VAL) {
        CInternalCoord row = *m_InternalCoord;
        row.m_BondLength *= factor;
        SetInternalCoord(row);
    }
}
