// Reading the last molecule of a large SD file: the molecules are counted in
// one pass over large blocks and only the chosen one is parsed, so the time
// grows with the file's size, not with the molecules parsed. Files of 12 500
// to 100 000 small molecules are written into a temporary folder when first
// needed; the reported complexity should be linear.

#include "dialogs/common/selectfromlist.h"
#include "io/formats/connectionmdlmol.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atomlist.h"

#include "../../benchapp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

void PrepareSelection()
{
    PrepareBenchApplication();
    // The last molecule is chosen, so the whole file is passed over.
    SetSelectFromListAnswerHook([](CSelectFromList& window) {
        QTreeWidget* list = window.listView();
        list->clearSelection();
        list->topLevelItem(list->topLevelItemCount() - 1)->setSelected(true);
        return int(CSelectFromList::Okay);
    });
}

// An SD file of count molecules of five atoms and four bonds, each with a
// data item, as drawing programs write them.
QString SDFile(int count)
{
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    auto found = made.find(count);
    if (found != made.end())
        return found->second;
    const QString path = dir.filePath(QStringLiteral("molecules-%1.sdf").arg(count));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    char line[128];
    for (int m = 0; m < count; ++m) {
        QByteArray block = QByteArray("Molecule ") + QByteArray::number(m + 1) + "\n  bench\n\n";
        block += "  5  4  0  0  0  0  0  0  0  0999 V2000\n";
        for (int i = 0; i < 5; ++i) {
            const int n = std::snprintf(line, sizeof line,
                "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n", 0.6 * i, 0.01 * (m % 100),
                -0.3 * i, i == 0 ? "C" : "H");
            block.append(line, n);
        }
        for (int i = 2; i <= 5; ++i)
            block += "  1" + QByteArray::number(i).rightJustified(3) + "  1  0\n";
        block += "M  END\n> <ID>\n" + QByteArray::number(m + 1) + "\n\n$$$$\n";
        out.write(block);
    }
    made[count] = path;
    return path;
}

void ReadLastMoleculeOfSDFile(benchmark::State& state)
{
    PrepareSelection();
    const int count = int(state.range(0));
    const QString path = SDFile(count);
    for (auto _ : state) {
        CConnectionMDLMol reader(path, CFileOpenInfo(path, CConnectionMDLMol::FileTypeCode, 0));
        if (reader.TakeResultMessage() || reader.StructureCount() != 1
            || reader.GetResultData(1)->title != QStringLiteral("Molecule %1").arg(count)) {
            state.SkipWithError("the last molecule was not read");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
    state.SetComplexityN(count);
}
BENCHMARK(ReadLastMoleculeOfSDFile)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

} // namespace
