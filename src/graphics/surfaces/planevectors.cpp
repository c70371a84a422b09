/*
 * The cross product and the length are complete before out is written, so a result may replace its
 * input, as NormalizeVec3 needs.
 */
#include "graphics/surfaces/planevectors.h"

#include <cmath>

double* CrossVec3(const double* a, double* out, const double* b)
{
    const double x = a[1] * b[2] - b[1] * a[2];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = b[1] * a[0] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
    return out;
}

double* UnitVec3(const double* v, double* out)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        out[i] = length == 0.0 ? 0.0 : v[i] / length;
    return out;
}

void NormalizeVec3(double* v)
{
    UnitVec3(v, v);
}

void PlaneAxesOfNormal(const double* n, double* s, double* t)
{
    // For n = (0, 0, 1) both sides are 0, so s = (1, 0, 0) and t = n x s = (0, 1, 0).
    if (std::fabs(n[1]) <= std::fabs(n[0])) {
        const double along[3] = { n[2], 0.0, -n[0] };
        UnitVec3(along, s);
        CrossVec3(n, t, s);
        NormalizeVec3(t);
    } else {
        const double along[3] = { 0.0, -n[2], n[1] };
        UnitVec3(along, t);
        CrossVec3(n, s, t);
        NormalizeVec3(s);
    }
}
