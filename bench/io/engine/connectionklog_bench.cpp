// The engine log reader on generated optimisation logs: every step read
// (the intermediate-geometry option), behind the progress hook that a
// dialog's Cancel would answer, with 30 atoms a step and the SCF iteration
// text a real step prints between its markers. Goal: the 464 MB log of
// 15 000 steps at 450 MB/s or faster (rate_MB; bytes_per_second is the same
// rate in MiB/s); the 31 MB one of 1 000 steps. The sizes are
// VELORIX_BENCH_KLOG_STEPS (steps of the large log) and IterationLines
// (lines of SCF text a step, which make a step about 30.9 kB); files are
// written once into a temporary folder.

#include "io/connection/readprogress.h"
#include "io/engine/connectionklog.h"
#include "utils/core/modalanswer.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr int IterationLines = 344;

QTemporaryDir& LogFolder()
{
    static QTemporaryDir dir;
    return dir;
}

QString OptimisationLog(int steps)
{
    static std::map<int, QString> made;
    auto found = made.find(steps);
    if (found != made.end())
        return found->second;
    const QString path = LogFolder().filePath(QStringLiteral("opt%1.log").arg(steps));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    QByteArray head = " Entering Link 1 = l1\n ------\n #p opt=maxcycles=20000 hf/sto-3g\n ------\n\n title\n\n";
    out.write(head);
    char line[160];
    for (int step = 1; step <= steps; ++step) {
        QByteArray block = "                          Input orientation:\n"
                           " ---------------------------------------------------------------------\n"
                           " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
                           " Number     Number       Type             X           Y           Z\n"
                           " ---------------------------------------------------------------------\n";
        for (int i = 1; i <= 30; ++i) {
            const int n = std::snprintf(line, sizeof line, " %6d %10d %11d %15.6f %11.6f %11.6f\n", i, 6, 0,
                                        1.5 * (i % 5), 1.4 * (i / 5), 0.001 * step);
            block.append(line, n);
        }
        block += " ---------------------------------------------------------------------\n";
        for (int k = 0; k < IterationLines; ++k) {
            const int n = std::snprintf(line, sizeof line,
                                        " Cycle %4d  Pass 1  IDiag  1:  E= -1139.%09d  Delta-E= -0.000000%03d Rises=F\n",
                                        k, step * 7 + k, k);
            block.append(line, n);
        }
        const int n = std::snprintf(line, sizeof line, " SCF Done:  E(RHF) =  -1139.%06d     A.U. after   12 cycles\n",
                                    step);
        block.append(line, n);
        block += " GradGradGradGradGradGradGradGradGradGradGradGradGradGradGradGrad\n";
        std::snprintf(line, sizeof line, " Step number %5d out of a maximum of 20000\n", step);
        block += line;
        block += " GradGradGradGradGradGradGradGradGradGradGradGradGradGradGradGrad\n";
        out.write(block);
    }
    out.write(" Normal termination of Korvane\n");
    made[steps] = path;
    return path;
}

void ReadLog(benchmark::State& state, int steps)
{
    // The large-file question is a message box, which needs the GUI.
    static int argc = 1;
    static char name[] = "velorix_bench";
    static char* argv[] = { name, nullptr };
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication application(argc, argv);
    }
    const QString path = OptimisationLog(steps);
    SetModalAnswerHook([](QDialog&) { return int(QMessageBox::Yes); });
    qint64 updates = 0;
    CReadProgress::SetHook([&updates](qint64, qint64) {
        ++updates;
        return false;
    });
    int structures = 0;
    for (auto _ : state) {
        CConnectionKLOG reader(path, CFileOpenInfo(path, CConnectionKLOG::FileTypeCode, 1));
        structures = reader.StructureCount();
        benchmark::DoNotOptimize(structures);
    }
    CReadProgress::SetHook(nullptr);
    SetModalAnswerHook(nullptr);
    const qint64 bytes = QFile(path).size();
    state.SetBytesProcessed(bytes * qint64(state.iterations()));
    state.counters["structures"] = structures;
    state.counters["MB"] = double(bytes) / 1e6;
    // The reading rate in decimal megabytes: rate_MB=450/s is the goal.
    state.counters["rate_MB"] = benchmark::Counter(double(bytes) / 1e6 * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["progress_updates"] = double(updates) / double(state.iterations());
}

int LargeSteps()
{
    const char* steps = std::getenv("VELORIX_BENCH_KLOG_STEPS");
    return steps ? std::atoi(steps) : 15000;
}

void BM_ReadOptimisationLog31MB(benchmark::State& state)
{
    ReadLog(state, 1000);
}

void BM_ReadOptimisationLog464MB(benchmark::State& state)
{
    ReadLog(state, LargeSteps());
}

} // namespace

BENCHMARK(BM_ReadOptimisationLog31MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOptimisationLog464MB)->Unit(benchmark::kMillisecond)->Iterations(1);
