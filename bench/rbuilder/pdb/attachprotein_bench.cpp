// Attaching a read protein file to a new molecule, as opening the file does
// (CMolecule::SetResultData on the reader's record, residue bonding asked
// for): the bond update, the residue bond fixes, the hydrogens added with
// their local clean-ups, typing and the final update. Users open proteins
// of 95 000 atoms; the attach must grow about linearly with the atoms. The
// file is read untimed.

#include "io/formats/connectionpdb.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include "../../proteinfile.h"

#include "../../benchapp.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Arguments: alanine residues, ligand pairs.
void BM_AttachProtein(benchmark::State& state)
{
    PrepareBenchApplication();
    const int residues = int(state.range(0));
    const int ligandPairs = int(state.range(1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("protein.pdb"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(ProteinFile(residues, ligandPairs));
    }
    int atoms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto reader = std::make_unique<CConnectionPDB_V2>(
            path, CFileOpenInfo(path, CConnectionPDB_V2::FileTypeCode, CConnectionPDB_V2::StandardBonding));
        CResultData* record = reader->GetResultData(1);
        if (reader->TakeResultMessage() || !record) {
            state.SkipWithError("the file did not read");
            break;
        }
        auto molecule = std::make_unique<CMolecule>();
        state.ResumeTiming();

        molecule->SetResultData(record, false, true);

        state.PauseTiming();
        atoms = molecule->GetAtomList()->Count();
        molecule.reset();
        reader.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms; // with the added hydrogens
    state.SetItemsProcessed(state.iterations() * (5 * residues + 2 * ligandPairs));
}
// 1 000, 4 000, 15 000 and 95 000 heavy atoms.
BENCHMARK(BM_AttachProtein)
    ->Args({ 140, 150 })
    ->Args({ 560, 600 })
    ->Args({ 2000, 2500 })
    ->Args({ 18000, 2500 })
    ->Unit(benchmark::kMillisecond);

} // namespace
