// The help window's full word index over a generated help tree of 1 000 pages
// in 10 folders, 400 words each from a vocabulary of 20 000: the command that
// clears the word table, scans every page and sorts the words.
// Words are looked up by hash, so the scan grows with the words read; a range
// of positions per first letter spans the whole table while pages are read
// (their words of all letters interleave) and made this 50 times slower.

#include "dialogs/common/helpdialog.h"
#include "dialogs/common/helpwordtable.h"
#include "main/app/gapp.h"

#include "../../benchapp.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int HelpIndexBenchPages = 1000;
const int HelpIndexBenchWordsPerPage = 400;

QByteArray HelpIndexBenchWord(unsigned int n)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    QByteArray word;
    do {
        word += letters[n % 26];
        n /= 26;
    } while (n);
    return word + "ium";
}

void HelpIndexBenchWriteTree(const QString& help)
{
    unsigned int seed = 12345;
    for (int page = 0; page < HelpIndexBenchPages; ++page) {
        const QString folder = help + QStringLiteral("/part%1").arg(page % 10);
        QDir().mkpath(folder);
        QByteArray text = "<html><head><title>Page</title></head><body><p>";
        for (int w = 0; w < HelpIndexBenchWordsPerPage; ++w) {
            seed = seed * 1103515245u + 12345u;
            const QByteArray word = HelpIndexBenchWord((seed >> 8) % 20000);
            text += (w % 17 == 0) ? "<b>" + word + "</b>, " : word + ' ';
        }
        text += "</p></body></html>\n";
        QFile file(folder + QStringLiteral("/page%1.htm").arg(page));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    QFile index(help + QStringLiteral("/index.txt"));
    index.open(QIODevice::WriteOnly);
    index.write("introduction _;_ Introduction _;_ part0/page0.htm\n");
}

void BM_HelpFullIndex(benchmark::State& state)
{
    PrepareBenchApplication();
    QTemporaryDir program;
    const QByteArray previous = qgetenv("VX_DIR");
    qputenv("VX_DIR", QFile::encodeName(program.path()));
    GApp::ForgetDirectories();
    HelpIndexBenchWriteTree(program.filePath(QStringLiteral("help")));
    {
        CHelpDialog window(QStringLiteral("introduction"), nullptr);
        for (auto _ : state) {
            window.StartsWith()->setText(QStringLiteral("GenerateFullIndex"));
            window.BBIndexStartsWithReturnPressedSlot();
        }
        state.counters["pages/s"] =
            benchmark::Counter(double(HelpIndexBenchPages) * double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["words/s"] =
            benchmark::Counter(double(HelpIndexBenchPages) * HelpIndexBenchWordsPerPage * double(state.iterations()),
                               benchmark::Counter::kIsRate);
        state.counters["distinct"] = double(GlobalBBIndexWordTable().Count());
    }
    GlobalBBIndexWordTable().Clear();
    ResetHelpWordLists();
    qputenv("VX_DIR", previous);
    GApp::ForgetDirectories();
}
BENCHMARK(BM_HelpFullIndex)->Unit(benchmark::kMillisecond);

} // namespace
