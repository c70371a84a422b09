// The band curve over 10 000 sticks: values across 1000 pixel columns and the
// bounds, with the window of near sticks and summing all of them; then a
// rebuild with the sticks and an offscreen paint of the plot.
#include "../../benchapp.h"

#include "utils/plots/dataplotcurve.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <qwt_plot.h>

#include <cmath>

namespace {

constexpr int Sticks = 10000;

struct StickData
{
    QVector<double> x;
    QVector<double> y;
};

// A vibrational spectrum's worth: sticks 0.4 apart over 4000 with varying
// heights.
const StickData& Data()
{
    static const StickData data = [] {
        StickData d;
        for (int i = 0; i < Sticks; ++i) {
            d.x.append(i * 0.4);
            d.y.append(1.0 + std::sin(i * 0.37) * std::sin(i * 0.011));
        }
        return d;
    }();
    return data;
}

void SetUp(LorentzianPlotCurve& curve, bool exact)
{
    curve.SetHalfWidth(4.0);
    curve.SetExact(exact);
    curve.setRawSamples(Data().x.constData(), Data().y.constData(), Sticks);
}

void BM_BandValueOverPixelColumns(benchmark::State& state)
{
    LorentzianPlotCurve curve;
    SetUp(curve, state.range(0) != 0);
    for (auto _ : state) {
        double sum = 0.0;
        for (int column = 0; column < 1000; ++column)
            sum += curve.Value(column * 4.0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BandValueOverPixelColumns)->ArgName("exact")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BandUpdateBounds(benchmark::State& state)
{
    LorentzianPlotCurve curve;
    SetUp(curve, state.range(0) != 0);
    for (auto _ : state) {
        // New data recompute the bounds.
        curve.setRawSamples(Data().x.constData(), Data().y.constData(), Sticks);
        benchmark::DoNotOptimize(curve.boundingRect());
    }
}
BENCHMARK(BM_BandUpdateBounds)->ArgName("exact")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BandRebuildAndPaint(benchmark::State& state)
{
    PrepareBenchApplication();
    QwtPlot plot;
    plot.resize(1000, 600);
    QImage image(plot.size(), QImage::Format_ARGB32);
    for (auto _ : state) {
        auto* curve = new LorentzianPlotCurve(QStringLiteral("band"));
        SetUp(*curve, false);
        curve->attach(&plot);
        plot.replot();
        QPainter painter(&image);
        plot.render(&painter);
        painter.end();
        delete curve;
    }
}
BENCHMARK(BM_BandRebuildAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
