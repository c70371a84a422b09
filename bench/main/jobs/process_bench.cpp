// A child writing 200 MB of lines through the process runner into the job
// log, whose queued output is flushed into the window ten times a second (as
// the job lines of a busy program would; argument 1) or once at the end (a
// hidden log that no job line flushes; argument 0): the throughput, the time
// until the child's end was found, and the longest pass of the event loop
// meanwhile, which says whether the program stays responsive while a chatty
// child runs.

#include "../../benchapp.h"
#include "main/jobs/process.h"
#include "utils/widgets/statuswindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 OutputBytes = 200LL * 1024 * 1024;

void BM_ChildOutputIntoTheLog(benchmark::State& state)
{
    PrepareBenchApplication();
    // 80-character lines, cut at exactly the byte count.
    const QString command = QStringLiteral(
                                "/bin/sh -c \"yes 'Step %1: the quick brown fox jumps over the lazy dog, "
                                "0123456789 abcdefghij' | head -c %2\"")
                                .arg(1)
                                .arg(OutputBytes);
    const bool flushOften = state.range(0) != 0;
    state.SetLabel(flushOften ? "flush every 100 ms" : "one flush at the end");
    qint64 longestPassMs = 0;
    double endFoundSeconds = 0;
    qint64 shownCharacters = 0;
    for (auto _ : state) {
        CStatusWindow log(nullptr, "bench_log", false, false);
        CProcess process(command, QString(), nullptr, &log);
        QEventLoop loop;
        QObject::connect(&process, &CProcess::runFinished, &loop, &QEventLoop::quit);

        QElapsedTimer sinceLastPass;
        QTimer pass;
        QObject::connect(&pass, &QTimer::timeout, [&] {
            longestPassMs = qMax(longestPassMs, sinceLastPass.restart());
        });
        QTimer flush;
        flush.setInterval(100);
        QObject::connect(&flush, &QTimer::timeout, &log, &CStatusWindow::Flush);

        QElapsedTimer elapsed;
        elapsed.start();
        if (!process.run(false, false, 1, nullptr, nullptr, false)) {
            state.SkipWithError("the child did not start");
            break;
        }
        sinceLastPass.start();
        pass.start(0);
        if (flushOften)
            flush.start();
        loop.exec();
        endFoundSeconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
        pass.stop();
        flush.stop();
        log.Flush();
        while (log.HasPendingOutput())
            QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);
        shownCharacters = log.TextArea()->document()->characterCount();
    }
    state.SetBytesProcessed(state.iterations() * OutputBytes);
    state.counters["end_found_s"] = endFoundSeconds;
    state.counters["longest_pass_ms"] = static_cast<double>(longestPassMs);
    state.counters["shown_MB"] = static_cast<double>(shownCharacters) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ChildOutputIntoTheLog)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Arg(0)->Arg(1);

} // namespace
