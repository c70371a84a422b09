// Line reading of the file connections: every reader goes through
// CConnection::ReadLine with 512-byte buffers, so its speed is the floor under
// the log and cube readers. Goal: 500 MB/s or more over a 500 MB file. The
// file (engine-log-like lines) is written into a temporary folder when the
// benchmark first runs and removed at exit; VELORIX_BENCH_READLINE_MB sets
// another size.

#include "io/connection/connection.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

class CLineReader : public CConnection
{
public:
    explicit CLineReader(const QString& path)
        : CConnection(path, CFileOpenInfo(path, 6, 0), true)
    {
        m_FileType = 6;
    }
};

struct BigFile
{
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;
};

const BigFile& LogLikeFile()
{
    static BigFile made;
    static const bool written = [] {
        const char* size = std::getenv("VELORIX_BENCH_READLINE_MB");
        const qint64 target = qint64(size ? std::atoll(size) : 500) * 1000 * 1000;
        made.path = made.dir.filePath(QStringLiteral("big.log"));
        QFile out(made.path);
        out.open(QIODevice::WriteOnly);
        QByteArray block;
        char line[128];
        for (int i = 0; i < 4096; ++i) {
            const int n = std::snprintf(line, sizeof line, "%7d%11d%12d%16.6f%12.6f%12.6f\n", i % 997 + 1,
                                        6 + i % 3, 0, 0.001 * i, -1.5 + 0.002 * i, 2.25 - 0.003 * i);
            block.append(line, n);
        }
        while (made.bytes < target) {
            out.write(block);
            made.bytes += block.size();
        }
        return true;
    }();
    (void)written;
    return made;
}

void ReadLineOverFile(benchmark::State& state)
{
    const BigFile& file = LogLikeFile();
    for (auto _ : state) {
        CLineReader reader(file.path);
        if (reader.OpenFile()) {
            state.SkipWithError("cannot open the file");
            return;
        }
        char line[CConnection::LineBufferSize];
        bool atEnd = false;
        qint64 lines = 0;
        while (reader.ReadLine(CConnection::LineBufferSize, line, &atEnd))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
}
BENCHMARK(ReadLineOverFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
