// Placing the structures of one large file (the shape of a long optimisation
// log) with target 1 into one group and one view window, then closing that
// group: structures per second at 1 500, 5 000 and 15 000 structures. The
// time per structure should stay flat as the count grows.
//   ./bin/velorix_bench --benchmark_filter=FileActionLoad

#include "graphics/windows/viewctrl.h"
#include "io/connection/connection.h"
#include "io/results/resultdata.h"
#include "main/actions/fileaction.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

#include "../../benchapp.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A reader that offers count structures of a three-atom molecule.
class ManyStructures : public CConnection
{
public:
    ManyStructures(const QString& path, const CFileOpenInfo& info, int count)
        : CConnection(path, info, true)
    {
        m_FileType = 6;
        m_Records.resize(std::size_t(count), nullptr);
        for (int i = 0; i < count; ++i) {
            auto* record = new CResultData();
            record->atomList->Reset(3);
            record->atomList->AtomAt(0)->Set(8, 0.0, 0.0, 0.01 * i);
            record->atomList->AtomAt(1)->Set(1, 0.96, 0.0, 0.0);
            record->atomList->AtomAt(2)->Set(1, -0.24, 0.93, 0.0);
            for (int a = 0; a < 3; ++a)
                record->atomList->AtomAt(a)->SetTag(a + 1);
            InstallRecord(std::size_t(i), record);
        }
        m_RecordCount = m_StructureCount = count;
    }
};

void BM_FileActionLoadAndClose(benchmark::State& state)
{
    PrepareBenchApplication();
    const int count = int(state.range(0));
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("long.log"));
    QFile(name).open(QIODevice::WriteOnly);
    GlobalConnCtrl()->SetReaderFactory([count](int, const QString& path, const CFileOpenInfo& info, bool) {
        return std::unique_ptr<CConnection>(new ManyStructures(path, info, count));
    });
    CFileAction files(nullptr, "bench_file_action");
    for (auto _ : state) {
        if (!files.LoadFile(name, CFileOpenInfo(), 6, 1, true)) {
            state.SkipWithError("the load failed");
            break;
        }
        GlobalViewCtrl()->CloseViews(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    GlobalConnCtrl()->SetReaderFactory(nullptr);
    state.counters["structures/s"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_FileActionLoadAndClose)->Arg(1500)->Arg(5000)->Arg(15000)->Unit(benchmark::kMillisecond)->Iterations(1);
