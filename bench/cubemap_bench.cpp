// Value mapping from a second cube: the vertices of the isosurface benchmark's
// mesh (two lobes of a 200^3 cube at 0.05) given the values of a second 200^3
// cube. The counter planes_read must not exceed the planes of the cube: every
// plane is read at most once. VELORIX_BENCH_CUBE_POINTS sets another edge.

#include "benchapp.h"

#include "graphics/cubemap.h"
#include "graphics/cubemesh.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A cube of n^3 points over the same box as the isosurface benchmark's
// (from -10 Angstrom-like units, 0.1 apart), values from value(i, j, k).
QString WriteCube(const QTemporaryDir& dir, const char* name, int n, double (*value)(int, int, int, int))
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    char line[256];
    QByteArray text = "benchmark cube\nMO coefficients\n";
    text.append(line, std::snprintf(line, sizeof line, "%5d %11.6f %11.6f %11.6f\n", 1, -10.0, -10.0, -10.0));
    for (int axis = 0; axis < 3; ++axis)
        text.append(line, std::snprintf(line, sizeof line, "%5d %11.6f %11.6f %11.6f\n", n, axis == 0 ? 0.1 : 0.0,
                                        axis == 1 ? 0.1 : 0.0, axis == 2 ? 0.1 : 0.0));
    text += "    8    8.000000    0.000000    0.000000    0.000000\n";
    out.write(text);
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
    return path;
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

// A smooth potential-like field, the property mapped onto the surface.
double Potential(int n, int i, int j, int k)
{
    const double s = 1.0 / n;
    return std::sin(6.0 * i * s) * std::cos(4.0 * j * s) + 0.5 * k * s;
}

struct MappedMesh
{
    QTemporaryDir dir;
    QString second;
    CCubeMesh mesh;
    int points = 0;
    bool built = false;
};

MappedMesh& Fixture()
{
    static MappedMesh made;
    static const bool ready = [] {
        PrepareBenchApplication();
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const char* size = std::getenv("VELORIX_BENCH_CUBE_POINTS");
        made.points = size ? std::atoi(size) : 200;
        const QString first = WriteCube(made.dir, "lobes.cube", made.points, Lobes);
        made.second = WriteCube(made.dir, "potential.cube", made.points, Potential);
        made.built = made.mesh.BuildFromCube(first, 0.05, 0);
        return true;
    }();
    (void)ready;
    return made;
}

void BM_CubeMapFromCube(benchmark::State& state)
{
    MappedMesh& fixture = Fixture();
    if (!fixture.built) {
        state.SkipWithError("the mesh build failed");
        return;
    }
    const CTriMesh& mesh = fixture.mesh.Mesh();
    int planes = 0;
    for (auto _ : state) {
        CCubeMap map;
        if (!map.MapFromCube(fixture.second, mesh.positions(), mesh.vertexCount(), 0))
            state.SkipWithError("the mapping failed");
        planes = map.PlanesRead();
        benchmark::DoNotOptimize(map.Values().data());
    }
    state.counters["vertices"] = mesh.vertexCount();
    state.counters["planes_read"] = planes;
    state.counters["planes_in_cube"] = fixture.points;
    if (planes > fixture.points)
        state.SkipWithError("a plane was read more than once");
}
BENCHMARK(BM_CubeMapFromCube)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
