// Rebuild and offscreen paint of the result plot kinds at large sizes: a
// vibrational spectrum of 10 000 modes (sticks and Lorentzian band), an
// electronic spectrum of 2 000 states (bell band summing every state) and a
// multi-geometry plot of 15 000 points with the backward-step fix on.
#include "../../benchapp.h"

#include "utils/plots/mgdataplot.h"
#include "utils/plots/uvvisdataplot.h"
#include "utils/plots/vibdataplot.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

struct Spectrum
{
    QVector<double> x;
    QVector<double> y;
    QVector<double> z;
};

Spectrum MakeSpectrumPlot(int count, double first, double spacing)
{
    Spectrum s;
    for (int i = 0; i < count; ++i) {
        s.x.append(first + i * spacing);
        s.y.append(1.0 + std::sin(i * 0.37) * std::sin(i * 0.011));
        s.z.append(2.0 + std::cos(i * 0.23));
    }
    return s;
}

void Paint(CDataPlot& plot, QImage& image)
{
    QPainter painter(&image);
    plot.render(&painter);
}

void BM_VibPlotRebuildAndPaint(benchmark::State& state)
{
    PrepareBenchApplication();
    const Spectrum s = MakeSpectrumPlot(10000, 100.0, 0.4);
    CVibDataPlot plot;
    plot.SetXAxisUnits(QStringLiteral("cm-1;GHz=29.97925;THz=0.02997925"));
    plot.resize(1000, 600);
    QImage image(plot.size(), QImage::Format_ARGB32);
    for (auto _ : state) {
        plot.SetDataXYZ(s.x, s.y, s.z);
        Paint(plot, image);
    }
}
BENCHMARK(BM_VibPlotRebuildAndPaint)->Unit(benchmark::kMillisecond);

void BM_UVVisPlotRebuildAndPaint(benchmark::State& state)
{
    PrepareBenchApplication();
    const Spectrum s = MakeSpectrumPlot(2000, 150.0, 0.2);
    CUVVisDataPlot plot;
    plot.SetXAxisUnits(QStringLiteral("nm;cm-1=&10000000.0;eV=&1239.84185"));
    plot.PlotPropData().SetXUnitIndex(static_cast<int>(state.range(0)));
    plot.resize(1000, 600);
    QImage image(plot.size(), QImage::Format_ARGB32);
    for (auto _ : state) {
        plot.SetDataXYZ(s.x, s.y, s.z);
        Paint(plot, image);
    }
}
BENCHMARK(BM_UVVisPlotRebuildAndPaint)->ArgName("unit")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MGPlotRebuildAndPaint(benchmark::State& state)
{
    PrepareBenchApplication();
    // A trajectory whose abscissa restarts every 1 000 points.
    QVector<double> x;
    QVector<double> y;
    for (int i = 0; i < 15000; ++i) {
        x.append(i % 1000);
        y.append(-100.0 + std::sin(i * 0.01));
    }
    CMGDataPlot plot;
    plot.SetFixDiscontinuity(true);
    plot.resize(1000, 600);
    QImage image(plot.size(), QImage::Format_ARGB32);
    for (auto _ : state) {
        plot.SetDataXY(x, y);
        Paint(plot, image);
    }
}
BENCHMARK(BM_MGPlotRebuildAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
