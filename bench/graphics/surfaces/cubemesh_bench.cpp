// Isosurface builds: a generated 200^3 cube of two lobes (an orbital-like
// field of two opposite bell-shaped lobes) at 0.05, its binary cache written beforehand,
// meshed by the cube build (goal well under a second, aim 0.5 s); then the
// depth orders of the result, exact and in buckets. The counters split the
// build into planes, marching, sharing and processing by timing the same
// steps one by one; VELORIX_BENCH_CUBE_POINTS sets another edge length.
// Two builds whose time must grow with the triangles alone, thinning
// included, cache present, run on one core: a 140^3 gyroid at 0.5 (2.56
// million triangles before thinning, goal 3 s) and a 200^3 cube of twelve
// blobs at 0.5 (some 430 000 triangles before thinning, goal 0.6 s). Their
// checksum counter is a digest of the mesh: work on speed must keep it.

#include "../../benchapp.h"
#include "../../benchcube.h"

#include "graphics/surfaces/cubemesh.h"
#include "graphics/surfaces/marchingcubes.h"
#include "graphics/surfaces/triindexarray.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct LobeCube
{
    QTemporaryDir dir;
    QString path;
    int points = 0;
    CCubeFile* file = nullptr; // held so the cache stays written
};

LobeCube& TestCube()
{
    static LobeCube made;
    static const bool written = [] {
        PrepareBenchApplication();
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        made.points = BenchCubePoints();
        made.path = made.dir.filePath(QStringLiteral("lobes.cube"));
        WriteBenchCube(made.path, made.points, Lobes);
        made.file = CCubeFileFactory::Get(made.path);
        CCubeFile::DataStream* stream = nullptr;
        if (made.file && made.file->CreateDataStream(stream, true))
            made.file->DeleteDataStream(stream);
        return true;
    }();
    (void)written;
    return made;
}

// The first count of the mesh's "Total triangles removed" report.
int& CubeMeshBenchBeforeThinning()
{
    static int count = 0;
    return count;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The steps of one build timed one by one: reading the planes alone, the
// marching alone (triangles counted, not stored), then a full build whose
// time less the two is sharing plus processing, split by a build with
// processing cut short by a cancel.
void BM_CubeMeshBuildFromCube(benchmark::State& state)
{
    LobeCube& cube = TestCube();
    const int n = cube.points;
    int before = 0;
    int after = 0;
    double planes = 0.0;
    double marching = 0.0;
    double total = 0.0;
    for (auto _ : state) {
        CCubeMesh mesh;
        const auto start = std::chrono::steady_clock::now();
        if (!mesh.BuildFromCube(cube.path, 0.05, 0))
            state.SkipWithError("the build failed");
        total += Seconds(start);
        after = mesh.Mesh().triangleCount();
        benchmark::DoNotOptimize(after);
    }
    {
        CCubeFile::DataStream* stream = nullptr;
        cube.file->CreateDataStream(stream, true);
        std::vector<double> plane[2];
        auto start = std::chrono::steady_clock::now();
        for (int l = 0; l < n; ++l)
            stream->ReadPlane(plane[l % 2], l, 0);
        planes = Seconds(start);
        start = std::chrono::steady_clock::now();
        const int offsets[8][2] = { { 1, 1 }, { 0, 1 }, { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 }, { 0, 0 }, { 1, 0 } };
        GridCell cell;
        CellTriangle triangles[5];
        for (int l = 1; l < n; ++l) {
            stream->ReadPlane(plane[l % 2], l, 0);
            const std::vector<double>& current = plane[l % 2];
            const std::vector<double>& previous = plane[(l + 1) % 2];
            for (int i = 1; i < n; ++i)
                for (int j = 1; j < n; ++j)
                    for (double level : { 0.05, -0.05 }) {
                        cell.level = level;
                        for (int k = 0; k < 8; ++k) {
                            const std::size_t at = std::size_t(i - offsets[k][0]) * std::size_t(n) + std::size_t(j - offsets[k][1]);
                            cell.value[k] = k < 4 ? previous[at] : current[at];
                            for (int c = 0; c < 3; ++c)
                                cell.position[k][c] = c == 0 ? l - (k < 4) : c == 1 ? i - offsets[k][0] : j - offsets[k][1];
                        }
                        const int index = CellCaseIndex(cell);
                        if (index > 0 && index < 255)
                            before += TriangulateCell(cell, triangles, level > 0 ? -1 : 1);
                    }
        }
        marching = Seconds(start) - planes;
        cube.file->DeleteDataStream(stream);
    }
    const double perBuild = total / double(state.iterations());
    state.counters["planes_s"] = planes;
    state.counters["marching_s"] = marching;
    state.counters["sharing_and_processing_s"] = perBuild - planes - marching;
    state.counters["triangles_before"] = before;
    state.counters["triangles_after"] = after;
}
BENCHMARK(BM_CubeMeshBuildFromCube)->Unit(benchmark::kMillisecond)->Iterations(3);

// A cube written once per process with its binary cache, kept open.
struct CubeMeshBenchField
{
    QTemporaryDir dir;
    QString path;
    CCubeFile* file = nullptr;
};

CubeMeshBenchField& CubeMeshBenchCube(const char* name, int points, double (*value)(int, int, int, int))
{
    static std::map<std::string, std::unique_ptr<CubeMeshBenchField>> written;
    std::unique_ptr<CubeMeshBenchField>& field = written[name];
    if (!field) {
        PrepareBenchApplication();
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        field = std::make_unique<CubeMeshBenchField>();
        field->path = field->dir.filePath(QString::fromLatin1(name) + QStringLiteral(".cube"));
        WriteBenchCube(field->path, points, value);
        field->file = CCubeFileFactory::Get(field->path);
        CCubeFile::DataStream* stream = nullptr;
        if (field->file && field->file->CreateDataStream(stream, true))
            field->file->DeleteDataStream(stream);
    }
    return *field;
}

// A 32-bit digest of the mesh's arrays, bit for bit: a change of speed must
// leave it as it was.
double CubeMeshBenchChecksum(const CTriMesh& mesh)
{
    std::uint32_t hash = 2166136261u;
    const auto feed = [&hash](const void* data, std::size_t bytes) {
        const auto* byte = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i)
            hash = (hash ^ byte[i]) * 16777619u;
    };
    feed(mesh.positions(), 3 * std::size_t(mesh.vertexCount()) * sizeof(float));
    feed(mesh.normals(), 3 * std::size_t(mesh.vertexCount()) * sizeof(float));
    feed(mesh.values(), std::size_t(mesh.vertexCount()) * sizeof(float));
    feed(mesh.triangles(), 3 * std::size_t(mesh.triangleCount()) * sizeof(int));
    return double(hash);
}

// The whole build as a surface runs it: planes from the cache, marching,
// sharing, thinning, normals and the final arrays. The counters give the
// triangles before thinning (from the mesh's report) and after, and the
// digest of the result. The first build of a process also pays for every
// page of memory it is the first to touch (some 30 us a page on a loaded
// virtual machine, a second for the gyroid); it runs before the timed ones
// and is reported on its own as first_build_ms.
void CubeMeshBenchBuild(benchmark::State& state, const char* name, int points, double (*value)(int, int, int, int),
                        double isovalue)
{
    CubeMeshBenchField& cube = CubeMeshBenchCube(name, points, value);
    int before = 0;
    int after = 0;
    double checksum = 0.0;
    const auto build = [&] {
        CCubeMesh mesh;
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            int removed = 0;
            int total = 0;
            if (std::sscanf(qPrintable(message), "Total triangles removed = %d of %d", &removed, &total) == 2)
                CubeMeshBenchBeforeThinning() = total;
        });
        if (!mesh.BuildFromCube(cube.path, isovalue, 0))
            state.SkipWithError("the build failed");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        before = CubeMeshBenchBeforeThinning();
        after = mesh.Mesh().triangleCount();
        checksum = CubeMeshBenchChecksum(mesh.Mesh());
    };
    static std::map<std::string, double> first;
    if (!first.count(name)) {
        const auto start = std::chrono::steady_clock::now();
        build();
        first[name] = 1000.0 * Seconds(start);
    }
    for (auto _ : state)
        build();
    state.counters["first_build_ms"] = first[name];
    state.counters["triangles_before"] = before;
    state.counters["triangles_after"] = after;
    state.counters["checksum"] = checksum;
}

void BM_CubeMeshBuildGyroid140_Goal3s(benchmark::State& state)
{
    CubeMeshBenchBuild(state, "gyroid", 140, GyroidField, 0.5);
}
BENCHMARK(BM_CubeMeshBuildGyroid140_Goal3s)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CubeMeshBuildTwelveBlobs200_Goal600ms(benchmark::State& state)
{
    CubeMeshBenchBuild(state, "blobs", 200, TwelveBlobsField, 0.5);
}
BENCHMARK(BM_CubeMeshBuildTwelveBlobs200_Goal600ms)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TriIndexArraySort(benchmark::State& state)
{
    LobeCube& cube = TestCube();
    static CCubeMesh mesh;
    static const bool built = mesh.BuildFromCube(cube.path, 0.05, 0);
    if (!built) {
        state.SkipWithError("the build failed");
        return;
    }
    const bool exact = state.range(0) != 0;
    CTriIndexArray array;
    int turn = 0;
    for (auto _ : state) {
        // A new direction each time, so every call sorts.
        const double angle = 0.01 * ++turn;
        const double direction[3] = { std::cos(angle), std::sin(angle), 0.3 };
        array.sort(mesh.Mesh(), direction, 400, exact);
        benchmark::DoNotOptimize(array.order());
    }
    state.counters["triangles"] = mesh.Mesh().triangleCount();
}
BENCHMARK(BM_TriIndexArraySort)->Arg(1)->Arg(0)->ArgNames({ "exact" })->Unit(benchmark::kMillisecond);

} // namespace
