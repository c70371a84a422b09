/*
 * Computes three analytic test fields and writes any function of their signature as a text cube
 * file. The writer calls the field once per grid point, k running fastest, and holds only the
 * current block of text in memory. The lobes and the blobs are laid out on a 200-point scale and
 * keep their shape at any n, while the gyroid's period is fixed in points.
 */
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
    // Maps an index to the 200-point scale: with n = 100, s is 2, so i = 31 falls on 62, the x
    // centre of the first lobe.
    const double s = 200.0 / n;
    const double c[2][3] = { { 62, 101, 98 }, { 138, 99, 102 } };
    double value = 0.0;
    for (int lobe = 0; lobe < 2; ++lobe) {
        const double d[3] = { i * s - c[lobe][0], j * s - c[lobe][1], k * s - c[lobe][2] };
        value += (lobe == 0 ? 1.0 : -1.0) * std::exp(-(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / 1200.0);
    }
    return value;
}

double GyroidField(int, int i, int j, int k)
{
    // Not scaled by the edge length: 200 points span ten periods, and a longer edge adds sheets
    // instead of stretching them.
    const double w = 2.0 * 3.14159265358979323846 / 20.0;
    return std::sin(w * i) * std::cos(w * j) + std::sin(w * j) * std::cos(w * k) + std::sin(w * k) * std::cos(w * i);
}

double TwelveBlobsField(int n, int i, int j, int k)
{
    // Centres and widths on the 200-point scale.
    static const double blobs[12][4] = {
        { 45, 45, 45, 39 },   { 155, 45, 45, 33 },  { 45, 155, 45, 36 },  { 155, 155, 45, 41 },
        { 45, 45, 155, 35 },  { 155, 45, 155, 40 }, { 45, 155, 155, 37 }, { 155, 155, 155, 32 },
        { 100, 100, 100, 43 }, { 100, 30, 100, 30 }, { 30, 100, 100, 33 }, { 100, 100, 170, 36 },
    };
    const double s = 200.0 / n;
    double value = 0.0;
    for (const double* b : blobs) {
        const double d[3] = { i * s - b[0], j * s - b[1], k * s - b[2] };
        value += std::exp(-(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / (b[3] * b[3]));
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
    // Runs on across the rows of k: with n = 200 the first row ends two values into a line, and
    // the next row supplies the other four.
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
            // Tested once per row of k, so a block exceeds the limit by less than one row.
            if (block.size() > (1 << 20)) {
                out.write(block);
                block.clear();
            }
        }
    block.append('\n');
    out.write(block);
    return true;
}
