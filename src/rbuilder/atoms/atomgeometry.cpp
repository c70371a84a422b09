// CAtom: operations that move the atom.

#include "rbuilder/atoms/atom.h"

#include "rbuilder/building/internalcoord.h"
#include "utils/core/error.h"
#include "utils/math/mathutil.h"

void CAtom::ApplyMatrix(const double* matrix, int mode)
{
    if (matrix)
        CMathUtil::TransformPoint(matrix, m_Position, mode);
}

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
    CMathUtil::VectorAdd(point, direction, axisEnd, 3);
    double rotation[16];
    CMathUtil::RotationAboutAxis(angle, axisEnd, point, rotation);
    CMathUtil::TransformPoint(rotation, m_Position, 3);
}

void CAtom::Scale(double factor)
{
    CMathUtil::VectorScale(factor, m_Position, 3);
    if (m_InternalCoord && m_InternalCoord->m_BondLength != HUGE_VAL) {
        CInternalCoord row = *m_InternalCoord;
        row.m_BondLength *= factor;
        SetInternalCoord(row);
    }
}

std::unique_ptr<CError> CAtom::PlaceFromInternalCoord()
{
    // The row is read afresh at each step: each step starts from where the
    // step before left the atom.
    const CInternalCoord& row = GetInternalCoord();
    if (!row.m_Atom || !row.m_NA)
        return nullptr;

    // Bond: keep the direction from NA, take the bond length.
    double direction[3];
    CMathUtil::VectorSubtract(m_Position, row.m_NA->Position(), direction, 3);
    CMathUtil::VectorNormalize(direction, 3);
    CMathUtil::VectorScale(row.m_BondLength, direction, 3);
    CMathUtil::VectorAdd(row.m_NA->Position(), direction, m_Position, 3);

    if (!row.m_NB)
        return nullptr;
    // Angle: turn in the plane atom-NA-NB about NA. Coinciding references
    // leave no angle to measure and no plane to turn in.
    const double angle = CMathUtil::AngleDegrees(m_Position, row.m_NA->Position(), row.m_NB->Position(), 3);
    if (angle != HUGE_VAL) {
        double normal[3];
        CMathUtil::PlaneNormal(m_Position, row.m_NA->Position(), row.m_NB->Position(), normal);
        RotateAboutAxis(angle - row.m_Angle, normal, row.m_NA->Position());
    }

    if (!row.m_NC)
        return nullptr;
    if (CMathUtil::AreCollinear(m_Position, row.m_NA->Position(), row.m_NB->Position(), 3))
        return CreateError(QString::asprintf("Bad dihedral angle:  atoms %d, %d and %d are linear", m_Tag,
                                             row.m_NA->Tag(), row.m_NB->Tag()),
                           CError::Error);
    if (CMathUtil::AreCollinear(row.m_NA->Position(), row.m_NB->Position(), row.m_NC->Position(), 3))
        return CreateError(QString::asprintf("Bad dihedral angle:  atoms %d, %d and %d are linear",
                                             row.m_NA->Tag(), row.m_NB->Tag(), row.m_NC->Tag()),
                           CError::Error);

    // Dihedral: a right-handed turn about the axis from NB towards NA raises
    // the dihedral by the turn, so turning by (wanted - current) lands on the
    // row's value.
    const double dihedral = CMathUtil::DihedralDegrees(m_Position, row.m_NA->Position(), row.m_NB->Position(),
                                                       row.m_NC->Position());
    double axis[3];
    CMathUtil::VectorSubtract(row.m_NA->Position(), row.m_NB->Position(), axis, 3);
    RotateAboutAxis(row.m_ThirdValue - dihedral, axis, row.m_NB->Position());
    return nullptr;
}
