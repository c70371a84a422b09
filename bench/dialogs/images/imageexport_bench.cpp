// Writing a 4000 x 3000 picture in each export type: time per file and the
// file's size (counter "bytes"). The picture is smooth with some detail, as
// a rendered molecule is, so that the coders have realistic work.
#include "../../benchapp.h"

#include "dialogs/images/printdialog.h"
#include "utils/core/error.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Height and width are passed separately, and the TIFF and JPEG writers below take height first.
constexpr int Width = 4000, Height = 3000;

const std::vector<unsigned char>& Pixels()
{
    // Built on the first call and kept until the program ends, so the pointer from data() stays
    // valid for the writers. At 3 bytes per pixel it holds 36,000,000 bytes.
    static const std::vector<unsigned char> pixels = [] {
        std::vector<unsigned char> buffer(size_t(Width) * Height * 3);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                unsigned char* p = &buffer[(size_t(y) * Width + x) * 3];
                // The pattern repeats every 500 pixels both ways, giving 8 x 6 discs of radius
                // 180, each centred in its tile.
                const double r = std::hypot(x % 500 - 250.0, y % 500 - 250.0);
                const bool ball = r < 180.0;
                // Inside a disc r is below 180, so red runs from 255 at the centre to just above
                // 75 at the rim and the cast cannot wrap.
                p[0] = ball ? static_cast<unsigned char>(255 - r) : 20;
                p[1] = ball ? static_cast<unsigned char>(100 + (x % 500) / 5) : 20;
                p[2] = ball ? static_cast<unsigned char>(60 + (y % 500) / 4) : 40;
            }
        return buffer;
    }();
    return pixels;
}

const QImage& Picture()
{
    static const QImage image = [] {
        QImage picture(Width, Height, QImage::Format_RGB32);
        const std::vector<unsigned char>& pixels = Pixels();
        for (int y = 0; y < Height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(Height - 1 - y));
            for (int x = 0; x < Width; ++x) {
                const unsigned char* p = &pixels[(size_t(y) * Width + x) * 3];
                row[x] = qRgb(p[0], p[1], p[2]);
            }
        }
        return picture;
    }();
    return image;
}

void Finish(benchmark::State& state, const QString& name)
{
    // Must run while the caller's temporary directory still exists. Each pass writes the same
    // name, so this is the size after the last one; a missing file gives 0.
    state.counters["bytes"] = double(QFileInfo(name).size());
}

void BM_ExportTIFF(benchmark::State& state)
{
    PrepareBenchApplication();
    QTemporaryDir dir;
    const QString name = QDir(dir.path()).filePath(QStringLiteral("a.tif"));
    for (auto _ : state)
        benchmark::DoNotOptimize(write_TIFF_file(name, true, Pixels().data(), Height, Width));
    Finish(state, name);
}

void BM_ExportJPEG(benchmark::State& state)
{
    PrepareBenchApplication();
    QTemporaryDir dir;
    const QString name = QDir(dir.path()).filePath(QStringLiteral("a.jpg"));
    for (auto _ : state)
        benchmark::DoNotOptimize(CPrintDialog::WriteJPEG(name, 95, true, Pixels().data(), Height, Width));
    Finish(state, name);
}

void BM_ExportImage(benchmark::State& state)
{
    PrepareBenchApplication();
    const int code = int(state.range(0));
    // The code picks the suffix as well as being passed to the writer; 23 falls through to "gif".
    const char* extension = code == 18 ? "png" : code == 22 ? "jp2" : code == 17 ? "bmp" : "gif";
    state.SetLabel(extension);
    QTemporaryDir dir;
    const QString name = QDir(dir.path()).filePath(QStringLiteral("a.") + QLatin1String(extension));
    // Fetched ahead of the loop so that building the image is not timed.
    const QImage& image = Picture();
    for (auto _ : state)
        benchmark::DoNotOptimize(CPrintDialog::WriteImageFile(image, name, code));
    Finish(state, name);
}

} // namespace

// Wall-clock time includes waiting for the disk, which CPU time would leave out.
BENCHMARK(BM_ExportTIFF)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ExportJPEG)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ExportImage)->Arg(18)->Arg(22)->Arg(23)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
