// Reading a 95 000-atom PDB file with residue and CONECT bonding, then the
// distance bonding of the atoms left without bonds (the molecule's bond
// update; the reader's own records are deleted untimed). Users open protein files of this
// size; the read must stay about linear in the atoms (residue keys and
// CONECT serials go through indices, not list searches).

#include "io/formats/connectionpdb.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/perception/bondperception.h"

#include "../../proteinfile.h"

#include "../../benchapp.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ReadProteinAndBond(benchmark::State& state)
{
    PrepareBenchApplication();
    const int residues = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("protein.pdb"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(ProteinFile(residues, 2500));
    }
    for (auto _ : state) {
        auto reader = std::make_unique<CConnectionPDB_V2>(
            path, CFileOpenInfo(path, CConnectionPDB_V2::FileTypeCode, CConnectionPDB_V2::StandardBonding));
        CResultData* record = reader->GetResultData(1);
        if (reader->TakeResultMessage() || !record) {
            state.SkipWithError("the file did not read");
            break;
        }
        // The distance bonding of the atoms the file left without bonds,
        // as the molecule's bond update runs it.
        CBondPerception perception(*record->atomList, GlobalBondDistanceFactors());
        perception.FindBonds(false, true);
        benchmark::DoNotOptimize(record->atomList->BondCount(false));
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (5 * residues + 5000));
}
// 18 000 residues and 2 500 ligand pairs: 95 000 atoms.
BENCHMARK(BM_ReadProteinAndBond)->Arg(2000)->Arg(18000)->Unit(benchmark::kMillisecond);

} // namespace
