/*
 * Arithmetic on 3x3 matrices held as nine values row by row: filling, multiplying, applying to a
 * point and comparing.
 */
#include "dialogs/builder/posmatrix.h"

#include <cmath>

void CPosMatrix::SetIdentity()
{
    Set(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

void CPosMatrix::Set(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
    double m21, double m22)
{
    const double values[9] = { m00, m01, m02, m10, m11, m12, m20, m21, m22 };
    for (int i = 0; i < 9; ++i)
        m_Values[i] = values[i];
}

// Applied to a point, the product acts with b first and then with a.
CPosMatrix CPosMatrix::Product(const CPosMatrix& a, const CPosMatrix& b)
{
    CPosMatrix result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.At(r, c) = a.At(r, 0) * b.At(0, c) + a.At(r, 1) * b.At(1, c) + a.At(r, 2) * b.At(2, c);
    return result;
}

void CPosMatrix::Apply(double* p) const
{
    Apply(p, p);
}

void CPosMatrix::Apply(const double* p, double* out) const
{
    if (!p || !out)
        return;
    // Copied before anything is written: when p and out are the same, row 1 would otherwise read
    // the new x.
    const double x = p[0], y = p[1], z = p[2];
    for (int r = 0; r < 3; ++r)
        out[r] = At(r, 0) * x + At(r, 1) * y + At(r, 2) * z;
}

bool CPosMatrix::Equals(const CPosMatrix& other, double tolerance) const
{
    // The negated test makes a NaN element count as unequal; a difference of exactly the tolerance
    // still passes.
    for (int i = 0; i < 9; ++i)
        if (!(std::fabs(m_Values[i] - other.m_Values[i]) <= tolerance))
            return false;
    return true;
}
