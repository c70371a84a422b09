#ifndef VELORIX_GRAPHICS_SURFACES_MESHGEOMETRY_H
#define VELORIX_GRAPHICS_SURFACES_MESHGEOMETRY_H

#include <algorithm>
#include <cmath>

// The vector steps of mesh building on 3-vectors, inline: the thinning
// passes run them millions of times. Each does its sums in the order of the
// general routines of CMathUtil, so that a mesh comes out the same to the
// last bit whichever is used.
namespace MeshGeometry {

// Shorter than this counts as no length.
constexpr double Tiny = 1e-11;

inline void Subtract(const double* a, const double* b, double* out)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline double Dot(const double* a, const double* b)
{
    double sum = 0;
    sum += a[0] * b[0];
    sum += a[1] * b[1];
    sum += a[2] * b[2];
    return sum;
}

inline double Length(const double* v)
{
    const double sum = Dot(v, v);
    if (sum < 0 || std::isinf(sum))
        return HUGE_VAL;
    return std::sqrt(sum);
}

inline double DistanceSquared(const double* a, const double* b)
{
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        const double d = a[i] - b[i];
        sum += d * d;
    }
    return sum;
}

// Scaled to unit length; shorter than Tiny becomes the zero vector.
inline void Normalize(double* v)
{
    const double length = Length(v);
    if (length < Tiny) {
        std::fill_n(v, 3, 0.0);
        return;
    }
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

inline void Midpoint(const double* a, const double* b, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = (a[i] + b[i]) * 0.5;
}

// (q - p) x (r - p), not normalised.
inline void Normal(const double* p, const double* q, const double* r, double* normal)
{
    double u[3];
    double w[3];
    Subtract(q, p, u);
    Subtract(r, p, w);
    normal[0] = u[1] * w[2] - u[2] * w[1];
    normal[1] = u[2] * w[0] - u[0] * w[2];
    normal[2] = u[0] * w[1] - u[1] * w[0];
}

// Squared distance of p from the line through a and b (0 when a and b are
// closer than Tiny squared).
inline double SquaredHeight(const double* p, const double* a, const double* b)
{
    double v[3];
    double w[3];
    Subtract(p, a, v);
    Subtract(b, a, w);
    const double ww = Dot(w, w);
    if (!(ww > Tiny))
        return 0.0;
    const double factor = Dot(v, w) / ww;
    double orthogonal[3];
    for (int i = 0; i < 3; ++i)
        orthogonal[i] = v[i] - factor * w[i];
    return Dot(orthogonal, orthogonal);
}

} // namespace MeshGeometry

#endif
