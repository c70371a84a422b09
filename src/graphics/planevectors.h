#ifndef VELORIX_GRAPHICS_PLANEVECTORS_H
#define VELORIX_GRAPHICS_PLANEVECTORS_H

// Small operations on 3-vectors of doubles for the bases of contour planes
// and the plane selector.

// out = a x b; returns out, which may be a or b.
double* CrossVec3(const double* a, double* out, const double* b);
// out = v / |v|, or zero when |v| is exactly 0; returns out.
double* UnitVec3(const double* v, double* out);
// v = v / |v| in place; a zero v stays as it is.
void NormalizeVec3(double* v);

#endif
