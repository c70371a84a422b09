// Reading a 95 000-atom PDB file with residue and CONECT bonding, then the
// distance bonding of the atoms left without bonds (the molecule's bond
// update; the reader's own records are deleted untimed). Users open protein files of this
// size; the read must stay about linear in the atoms (residue keys and
// CONECT serials go through indices, not list searches).

#include "io/connectionpdb.h"
#include "io/resultdata.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/mmtypes.h"
#include "rbuilder/bond.h"
#include "rbuilder/bondperception.h"
#include "utils/modalanswer.h"
#include "utils/numericlocale.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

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

// Chains of 100 alanines (five heavy atoms each, in a bonded backbone
// geometry) side by side, then ligand pairs joined by CONECT records.
QByteArray ProteinFile(int residues, int ligandPairs)
{
    static const double residue[5][3] = {
        { 0, 0, 0 }, { 1.458, 0, 0 }, { 2.009, 1.420, 0 }, { 1.251, 2.390, 0 }, { 1.988, -0.773, -1.199 }
    };
    static const char* const names[5] = { " N  ", " CA ", " C  ", " O  ", " CB " };
    static const char* const elements[5] = { "N", "C", "C", "O", "C" };
    QByteArray text;
    char line[100];
    int serial = 0;
    for (int r = 0; r < residues; ++r) {
        const int chain = r / 100;
        const int number = r % 100 + 1;
        for (int k = 0; k < 5; ++k) {
            std::snprintf(line, sizeof line, "ATOM  %5d %4s ALA %c%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n",
                          ++serial % 100000, names[k], 'A' + chain % 26, number,
                          residue[k][0] + 3.332 * (number - 1), residue[k][1] + 1.536 * (number - 1),
                          residue[k][2] + 8.0 * chain, elements[k]);
            text += line;
        }
    }
    const int firstLigand = serial + 1;
    for (int p = 0; p < ligandPairs; ++p) {
        for (int k = 0; k < 2; ++k) {
            std::snprintf(line, sizeof line, "HETATM%5d  C%d  LIG Z%4d    %8.3f%8.3f%8.3f  1.00  0.00           C\n",
                          ++serial, k + 1, p + 1, -20.0 - 1.5 * k, 3.0 * (p % 100), 3.0 * (p / 100));
            text += line;
        }
    }
    for (int p = 0; p < ligandPairs; ++p) {
        std::snprintf(line, sizeof line, "CONECT%5d%5d\n", firstLigand + 2 * p, firstLigand + 2 * p + 1);
        text += line;
    }
    text += "END\n";
    return text;
}

void BM_ReadProteinAndBond(benchmark::State& state)
{
    PrepareApplication();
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
