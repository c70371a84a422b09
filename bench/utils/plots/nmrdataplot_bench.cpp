// The NMR plot at protein size: 10 000 nuclei of carbon and hydrogen sorted
// by shielding, with many near-degenerate runs. Grouping with labels shown,
// the summary, and the per-atom values the views ask for on every redraw.
#include "../../benchapp.h"

#include "rbuilder/atoms/atom.h"
#include "utils/plots/nmrdataplot.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QMenu>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

// Three parallel arrays: one index gives one nucleus in all of them, with the shieldings in
// ascending order.
struct Nuclei
{
    QVector<double> shieldings;
    QVector<int> elements;
    QVector<int> atoms;
};

// Nothing here is random, so every run measures the same data. Atom numbers go from 1 to count,
// and the arrays are filled after the sort so that each number stays with its shielding.
Nuclei Make(int count)
{
    Nuclei n;
    std::vector<std::pair<double, int>> values;
    // The floor term holds for two or three successive i and the sine adds at most 0.001 either
    // way, which makes the near-equal runs: i = 1 and i = 2 give about 30.00084 and 30.00091.
    for (int i = 0; i < count; ++i)
        values.emplace_back((i % 3 ? 30.0 : 170.0) + 0.02 * std::floor(i * 0.37) + 0.001 * std::sin(i), i + 1);
    std::sort(values.begin(), values.end());
    for (const auto& value : values) {
        n.shieldings.append(value.first);
        n.atoms.append(value.second);
        n.elements.append(value.second % 3 ? 1 : 6);
    }
    return n;
}

void BM_NMRPlotGroupsAndLabels(benchmark::State& state)
{
    PrepareBenchApplication();
    const Nuclei n = Make(10000);
    CNMRDataPlot plot;
    plot.resize(1000, 600);
    for (auto _ : state)
        plot.SetShieldingData(n.shieldings, n.elements, n.atoms);
}
BENCHMARK(BM_NMRPlotGroupsAndLabels)->Unit(benchmark::kMillisecond);

void BM_NMRSummary(benchmark::State& state)
{
    PrepareBenchApplication();
    const Nuclei n = Make(10000);
    CNMRDataPlot plot;
    plot.SetShieldingData(n.shieldings, n.elements, n.atoms);
    for (auto _ : state) {
        // A new buffer on each pass keeps the summaries from piling up, so the size is that of one
        // summary.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        plot.WriteNmrSummary(&buffer);
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_NMRSummary)->Unit(benchmark::kMillisecond);

void BM_NMRValuesForEveryAtom(benchmark::State& state)
{
    PrepareBenchApplication();
    const Nuclei n = Make(10000);
    CNMRDataPlot plot;
    plot.SetShieldingData(n.shieldings, n.elements, n.atoms);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(&plot, &event);
    // sendEvent returns only after the event is handled, so the menu is asked for after that;
    // hiding it keeps a popup from staying open while the loop is timed.
    plot.ContextMenu()->hide();
    plot.SetShieldingsInView(true);
    CAtom atom(6, 0.0, 0.0, 0.0);
    for (auto _ : state) {
        double sum = 0.0;
        // The tags run over the same 1 to 10000 that Make gave out as atom numbers.
        for (int tag = 1; tag <= 10000; ++tag) {
            atom.SetTag(tag);
            sum += plot.ShieldingOfAtom(&atom);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NMRValuesForEveryAtom)->Unit(benchmark::kMillisecond);

} // namespace
