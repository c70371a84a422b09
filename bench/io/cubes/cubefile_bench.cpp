// Cube files: parsing a 200^3 cube (105 MB of text, six values a line as the
// engine's utilities write them) and converting it into the binary grid
// cache, goal 300 MB/s of text or more; then reading planes back from the
// cache, in order and jumping about. The file is written into a temporary
// folder when a benchmark first needs it; VELORIX_BENCH_CUBE_POINTS sets
// another edge length.

#include "../../benchapp.h"

#include "io/cubes/cubefile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Writes one synthetic cube file as text and times two uses of it: turning the text into the grid
// cache, and reading planes back from that cache. TestCubeFile makes the file on its first call
// and hands both benchmarks the same record, whose byte and point counts feed the reported rates.
// The record is static, so its temporary folder lasts until the process ends.
struct BigCube
{
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;
    int points = 0;
};

const BigCube& TestCubeFile()
{
    static BigCube made;
    static const bool written = [] {
        PrepareBenchApplication();
        const char* size = std::getenv("VELORIX_BENCH_CUBE_POINTS");
        const int n = size ? std::atoi(size) : 200;
        made.points = n;
        made.path = made.dir.filePath(QStringLiteral("big.cube"));
        QFile out(made.path);
        out.open(QIODevice::WriteOnly);
        QByteArray text = "benchmark cube\nTotal SCF Density\n";
        char line[256];
        // Three atoms and the grid's origin, then one line per axis with the point count and a
        // step of 0.1. With 200 points each axis runs from -10 to 9.9.
        int length = std::snprintf(line, sizeof line, "%5d %11.6f %11.6f %11.6f\n", 3, -10.0, -10.0, -10.0);
        text.append(line, length);
        for (int axis = 0; axis < 3; ++axis) {
            length = std::snprintf(line, sizeof line, "%5d %11.6f %11.6f %11.6f\n", n, axis == 0 ? 0.1 : 0.0,
                                   axis == 1 ? 0.1 : 0.0, axis == 2 ? 0.1 : 0.0);
            text.append(line, length);
        }
        text += "    8    8.000000    0.000000    0.000000    0.000000\n"
                "    1    1.000000    1.430000    1.100000    0.000000\n"
                "    1    1.000000   -1.430000    1.100000    0.000000\n";
        out.write(text);
        made.bytes = text.size();
        QByteArray block;
        // Not reset between rows, so lines run on across them: a row of 200 values ends two values
        // into a line, and the next row continues that line.
        int onLine = 0;
        for (int i1 = 0; i1 < n; ++i1) {
            for (int i2 = 0; i2 < n; ++i2) {
                for (int i3 = 0; i3 < n; ++i3) {
                    // Gives 0.5 at the first corner, 0 where the squared indices add up to 100 and
                    // negative values beyond, so both signs get parsed.
                    const double value = 1.0 / (1.0 + 0.01 * (i1 * i1 + i2 * i2 + i3 * i3)) - 0.5;
                    block.append(line, std::snprintf(line, sizeof line, " %12.5E", value));
                    if (++onLine == 6) {
                        block.append('\n');
                        onLine = 0;
                    }
                }
                if (block.size() > (1 << 20)) {
                    out.write(block);
                    made.bytes += block.size();
                    block.clear();
                }
            }
        }
        // Ends the last, partly filled line: 200^3 values leave two over after the full lines of
        // six.
        block.append('\n');
        out.write(block);
        made.bytes += block.size();
        return true;
    }();
    (void)written;
    return made;
}

void BM_CubeParseAndConvert(benchmark::State& state)
{
    const BigCube& cube = TestCubeFile();
    for (auto _ : state) {
        CCubeFile cubeFile(cube.path, false);
        if (!cubeFile.WriteGridCache()) {
            state.SkipWithError("conversion failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * cube.bytes);
}
BENCHMARK(BM_CubeParseAndConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

// Plane order: 0 for every plane in order, 1 for a stride that jumps about.
void BM_CubePlanesFromCache(benchmark::State& state)
{
    const BigCube& cube = TestCubeFile();
    // Converted once, outside the timed loop, and shared by both plane orders and by repeated
    // runs.
    static std::unique_ptr<CCubeFile> cubeFile = [&cube] {
        auto file = std::make_unique<CCubeFile>(cube.path, false);
        file->WriteGridCache();
        return file;
    }();
    CCubeFile::DataStream* stream = nullptr;
    if (!cubeFile->CreateDataStream(stream, true)) {
        state.SkipWithError("no cache stream");
        return;
    }
    const int n = cube.points;
    // With 200 planes the stride gives 0, 37, 74, 111, 148, 185, 22 and so on. It still visits
    // each plane once, because 37 and 200 share no factor; an edge length divisible by 37 would
    // repeat a few planes instead.
    const int stride = state.range(0) == 0 ? 1 : 37;
    std::vector<double> plane;
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            stream->ReadPlane(plane, int((qint64(i) * stride) % n), 0);
            sum += plane[std::size_t(n + 1)];
        }
    }
    benchmark::DoNotOptimize(sum);
    cubeFile->DeleteDataStream(stream);
    // Counts the doubles delivered, not the text: 64 MB a pass for 200 points.
    state.SetBytesProcessed(state.iterations() * qint64(n) * n * n * qint64(sizeof(double)));
}
BENCHMARK(BM_CubePlanesFromCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
