#ifndef VELORIX_GRAPHICS_SURFACES_PLANEVECTORS_H
#define VELORIX_GRAPHICS_SURFACES_PLANEVECTORS_H

// Small operations on 3-vectors of doubles for the bases of contour planes
// and the plane selector.

// out = a x b; returns out, which may be a or b.
double* CrossVec3(const double* a, double* out, const double* b);
// out = v / |v|, or zero when |v| is exactly 0; returns out.
double* UnitVec3(const double* v, double* out);
// v = v / |v| in place; a zero v stays as it is.
void NormalizeVec3(double* v);
// The two in-plane axes that a plane normal n gives contour grids and the
// plane selector alike: when |n.y| <= |n.x|, s = unit(n.z, 0, -n.x) and
// t = unit(n x s); otherwise t = unit(0, -n.z, n.y) and s = unit(n x t).
void PlaneAxesOfNormal(const double* n, double* s, double* t);

#endif
