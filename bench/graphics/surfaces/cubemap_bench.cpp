// Value mapping from a second cube: the vertices of the isosurface benchmark's
// mesh (two lobes of a 200^3 cube at 0.05) given the values of a second 200^3
// cube. The counter planes_read must not exceed the planes of the cube: every
// plane is read at most once. VELORIX_BENCH_CUBE_POINTS sets another edge.

#include "../../benchapp.h"
#include "../../benchcube.h"

#include "graphics/surfaces/cubemap.h"
#include "graphics/surfaces/cubemesh.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// The cube in the temporary folder; a write failure shows as a failed build
// or mapping.
QString WriteCube(const QTemporaryDir& dir, const char* name, int n, double (*value)(int, int, int, int))
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    WriteBenchCube(path, n, value);
    return path;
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
        made.points = BenchCubePoints();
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
