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

// Writes the cube with values value(n, i, j, k); false when the file cannot
// be opened.
bool WriteBenchCube(const QString& path, int n, double (*value)(int n, int i, int j, int k));

#endif
