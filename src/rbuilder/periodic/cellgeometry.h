#ifndef VELORIX_RBUILDER_PERIODIC_CELLGEOMETRY_H
#define VELORIX_RBUILDER_PERIODIC_CELLGEOMETRY_H

// Free helpers of the cell geometry, used when a lattice system is imposed
// on a cell and when the polygons of the reduced-lattice display are built.
// The coordinate frames and cell tests themselves are members of CPBCData.

// a when only useA, b when only useB, else the mean of the two.
double ConstrainedMean2(double a, double b, bool useA, bool useB);

// The mean of the values whose flag is set; of all three when none is set.
double ConstrainedMean3(double a, double b, double c, bool useA, bool useB, bool useC);

// Reorders n points (x, y, z each) in place into a walk around their
// centroid; nothing when n < 4.
void OrderPolygonCorners(int n, double* points);

#endif
