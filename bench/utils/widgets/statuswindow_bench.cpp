// A job that wrote 11 MB of output ends: the job log takes the queued output
// and the job's closing line. Measured: the longest single pass of the event
// loop while the output goes into the window (how long the program stops
// answering), and the time until all of it is shown. Argument 0 puts the
// whole output into the text area in one append, as one flush did before the
// log took it in slices; argument 1 is the log's own flush. On a shared
// machine the wall time of a pass includes waiting for the processor, so the
// thread's processor time per pass is reported too.

#include "../../benchapp.h"
#include "utils/widgets/statuswindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

qint64 StatusWindowBenchThreadNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void BM_LogTakesAFinishedJobsOutput(benchmark::State& state)
{
    PrepareBenchApplication();
    state.SetLabel(state.range(0) == 0 ? "one append" : "sliced flush");
    QByteArray output;
    for (int i = 0; output.size() < 11 * 1024 * 1024; ++i)
        output += "Step " + QByteArray::number(i) + ": the quick brown fox jumps over the lazy dog, 0123456789\n";
    qint64 longestPassNs = 0;
    qint64 firstPassNs = 0;
    qint64 longestPassCpuNs = 0;
    int passes = 0;
    qint64 shownCharacters = 0;
    for (auto _ : state) {
        CStatusWindow log(nullptr, "bench_log", false, false);
        log.AppendText(QStringLiteral("Job started"));
        const bool sliced = state.range(0) != 0;
        if (sliced)
            log.AppendFromThread(output.constData());
        QElapsedTimer elapsed;
        elapsed.start();
        QElapsedTimer pass;
        pass.start();
        qint64 cpu = StatusWindowBenchThreadNs();
        if (!sliced)
            log.TextArea()->appendPlainText(QString::fromUtf8(output));
        // The job's closing line flushes the log, as a job end does.
        log.AppendText(QStringLiteral("Job finished"));
        firstPassNs = longestPassNs = pass.nsecsElapsed();
        longestPassCpuNs = StatusWindowBenchThreadNs() - cpu;
        passes = 1;
        while (log.HasPendingOutput()) {
            pass.restart();
            cpu = StatusWindowBenchThreadNs();
            QCoreApplication::processEvents();
            longestPassNs = qMax(longestPassNs, pass.nsecsElapsed());
            longestPassCpuNs = qMax(longestPassCpuNs, StatusWindowBenchThreadNs() - cpu);
            ++passes;
        }
        state.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);
        shownCharacters = log.TextArea()->document()->characterCount();
    }
    state.SetBytesProcessed(state.iterations() * output.size());
    state.counters["longest_pass_ms"] = static_cast<double>(longestPassNs) / 1e6;
    state.counters["first_pass_ms"] = static_cast<double>(firstPassNs) / 1e6;
    state.counters["longest_pass_cpu_ms"] = static_cast<double>(longestPassCpuNs) / 1e6;
    state.counters["passes"] = passes;
    state.counters["shown_MB"] = static_cast<double>(shownCharacters) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LogTakesAFinishedJobsOutput)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Arg(0)->Arg(1);

} // namespace
