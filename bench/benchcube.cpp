#include "benchcube.h"

#include <QByteArray>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <cstdlib>

int BenchCubePoints()
{
    const char* size = std::getenv("VELORIX_BENCH_CUBE_POINTS");
    return size ? std::atoi(size) : 200;
}

double Lobes(int n, int i, int j, int k)
{
    const double s = 200.0 / n;
    const double c[2][3] = { { 62, 101, 98 }, { 138, 99, 102 } };
    double value = 0.0;
    for (int lobe = 0; lobe < 2; ++lobe) {
        const double d[3] = { i * s - c[lobe][0], j * s - c[lobe][1], k * s - c[lobe][2] };
        value += (lobe == 0 ? 1.0 : -1.0) * std::exp(-(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / 1200.0);
    }
    return value;
}

bool WriteBenchCube(const QString& path, int n, double (*value)(int n, int i, int j, int k))
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char line[256];
    QByteArray text = "benchmark cube\nMO coefficients\n";
    text.append(line, std::snprintf(line, sizeof line, "%5d %11.6f %11.6f %11.6f\n", 1, -10.0, -10.0, -10.0));
    for (int axis = 0; axis < 3; ++axis)
        text.append(line, std::snprintf(line, sizeof line, "%5d %11.6f %11.6f %11.6f\n", n, axis == 0 ? 0.1 : 0.0,
                                        axis == 1 ? 0.1 : 0.0, axis == 2 ? 0.1 : 0.0));
    text += "    8    8.000000    0.000000    0.000000    0.000000\n";
    out.write(text);
    // Written in blocks of about a megabyte: a 200^3 cube is some 100 MB.
    QByteArray block;
    int onLine = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; ++k) {
                block.append(line, std::snprintf(line, sizeof line, " %12.5E", value(n, i, j, k)));
                if (++onLine == 6) {
                    block.append('\n');
                    onLine = 0;
                }
            }
            if (block.size() > (1 << 20)) {
                out.write(block);
                block.clear();
            }
        }
    block.append('\n');
    out.write(block);
    return true;
}
