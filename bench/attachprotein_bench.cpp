// Attaching a read protein file to a new molecule, as opening the file does
// (CMolecule::SetResultData on the reader's record, residue bonding asked
// for): the bond update, the residue bond fixes, the hydrogens added with
// their local clean-ups, typing and the final update. Users open proteins
// of 95 000 atoms; the attach must grow about linearly with the atoms. The
// file is read untimed.

#include "io/connectionpdb.h"
#include "io/resultdata.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/mmtypes.h"
#include "rbuilder/molecule.h"
#include "utils/modalanswer.h"
#include "utils/numericlocale.h"

#include "proteinfile.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The application, its number locale and type tables, and settings kept in
// a directory of their own so that no run touches the user's; the
// application stays to the end of the process.
void PrepareApplication()
{
    static QTemporaryDir settings;
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path() + QStringLiteral("/user")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(settings.path() + QStringLiteral("/machine")));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "velorix_bench";
    static char* argv[] = { name, nullptr };
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    UseCLocaleForNumbers();
    BuildMMTypeIndex();
    SetModalAnswerHook([](QDialog&) { return 0; });
}

// Arguments: alanine residues, ligand pairs.
void BM_AttachProtein(benchmark::State& state)
{
    PrepareApplication();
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
