#ifndef VELORIX_BENCH_BENCHCUBE_H
#define VELORIX_BENCH_BENCHCUBE_H

#include <QString>

// The generated cubes of the surface benchmarks: n^3 points over one box
// (from -10, 0.1 apart), six values a line as the engine's utilities write
// them.

// The edge length: 200 unless VELORIX_BENCH_CUBE_POINTS sets another.
int BenchCubePoints();

// Two opposite bell-shaped lobes on an n^3 grid (an orbital-like field); at
// 0.05 the isosurface benchmark's two lobes.
double Lobes(int n, int i, int j, int k);

// A gyroid, sin(wi)cos(wj) + sin(wj)cos(wk) + sin(wk)cos(wi) with w = 2 pi / 20
// (a period of 20 points): at 0.5 two interleaved sheets that fill the whole
// cube, the mesh builds' worst case for the number of triangles.
double GyroidField(int n, int i, int j, int k);

// Twelve bell-shaped blobs exp(-r^2 / w^2) summed, spread over the cube and
// partly merged: at 0.5 some 430 000 triangles on a 200^3 grid before
// thinning, more alike a density than the gyroid.
double TwelveBlobsField(int n, int i, int j, int k);

// Writes the cube with values value(n, i, j, k); false when the file cannot
// be opened.
bool WriteBenchCube(const QString& path, int n, double (*value)(int n, int i, int j, int k));

#endif
