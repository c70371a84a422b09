// The second engine's output-listing reader on a generated unrestricted IRC
// run of 1 000 points, each with its geometry (30 atoms), Mulliken charges,
// both spin sets of eigenvectors (60 orbitals) and the bond-order triangle:
// about 100 MB, every structure read with its orbitals and bonds. Goal:
// under 2 s a read. The file is written once into a temporary folder.

#include "../../benchapp.h"
#include "dialogs/orbitals/molist.h"
#include "io/orlex/connectionolxout.h"
#include "io/results/orlexresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr int OlxBenchPoints = 1000;
constexpr int OlxBenchCarbons = 10;
constexpr int OlxBenchAtoms = 30;    // C10H20
// These constants depend on each other: 4 * 10 + 20 = 60 orbitals, and the same 60 valence
// electrons make 30 pairs. Changing the carbons or atoms means changing both.
constexpr int OlxBenchOrbitals = 60; // 4 a carbon, 1 a hydrogen
constexpr int OlxBenchPairs = 30;    // valence electron pairs

// The attribute is put on a separate declaration and lets the compiler check the arguments against
// the format string.
QByteArray OlxBenchFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// vsnprintf returns the length of the whole text even when it is cut, and that length is used for
// the copy. A single call must therefore produce fewer than 512 characters; longer text is built
// by appending pieces.
QByteArray OlxBenchFormat(const char* format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    return QByteArray(line, n);
}

// Takes an index from 0: 0 to 9 are carbons, 10 to 29 hydrogens. Printed atom numbers are one
// higher.
const char* OlxBenchSymbol(int atom)
{
    return atom < OlxBenchCarbons ? "C" : "H";
}

QByteArray OlxBenchEigenvectors(const char* title, int point)
{
    QByteArray text = OlxBenchFormat("\n          %s\n\n", title);
    // Eight roots go side by side, and each block repeats all 60 rows. The blocks start at 1, 9
    // and so on to 57, and the last holds only the four roots 57 to 60.
    for (int first = 1; first <= OlxBenchOrbitals; first += 8) {
        const int last = std::min(OlxBenchOrbitals, first + 7);
        text += " Root No.";
        for (int m = first; m <= last; ++m)
            text += OlxBenchFormat("%10d", m);
        text += "\n         ";
        // Eigenvalues rise by 1 from root to root, starting at -39 in point 0, and shift by 0.0001
        // a point so that the points differ.
        for (int m = first; m <= last; ++m)
            text += OlxBenchFormat(" %9.4f", -40.0 + m + 0.0001 * point);
        text += "\n          ";
        for (int m = first; m <= last; ++m)
            text += OlxBenchFormat("%s%-4s", m == first ? "" : "      ", m % 2 ? "A" : "B");
        text += "\n\n";
        for (int row = 1; row <= OlxBenchOrbitals; ++row) {
            // The first 40 rows belong to the carbons, four each, and the other 20 to the
            // hydrogens, one each. Rows 1 to 4 give atom 0, row 40 gives atom 9, row 41 gives 10 +
            // 41 - 1 - 40 = 10 and row 60 gives atom 29.
            const int atom = row <= 4 * OlxBenchCarbons ? (row - 1) / 4 : OlxBenchCarbons + row - 1 - 4 * OlxBenchCarbons;
            text += OlxBenchFormat("  %-3s %-2s %3d ", row <= 4 * OlxBenchCarbons ? "PX" : "S", OlxBenchSymbol(atom),
                                   atom + 1);
            // The coefficients are filler between -0.5 and 0.499 that varies with row, root and
            // point; they are not normalised. Row 1, root 1 of point 0 is 0.048 - 0.5 = -0.452.
            for (int m = first; m <= last; ++m)
                text += OlxBenchFormat("  %8.5f", 0.001 * ((row * 31 + m * 17 + point) % 1000) - 0.5);
            text += "\n";
        }
        text += "\n";
    }
    return text;
}

QByteArray OlxBenchPoint(int point)
{
    // The forward branch, then the reverse branch from small values again.
    const double length = point < OlxBenchPoints / 2 ? 0.1 * (point + 1) : 0.1 * (point + 1 - OlxBenchPoints / 2);
    // Point 499 ends the forward branch at length 50.0 and point 500 starts again at 0.1. The heat
    // falls with the length, so both branches run down from near -50.
    QByteArray text = OlxBenchFormat("\n   IRC LENGTH=  %8.4f   HEAT OF FORMATION=  %10.4f\n", length, -50.0 - length);
    text += "\n    NO.       ATOM         CARTESIAN X      CARTESIAN Y     CARTESIAN Z\n"
            "                            (ANGSTROMS)     (ANGSTROMS)     (ANGSTROMS)\n";
    // The atoms lie in rows of five, and the whole sheet moves 0.0001 along z with each point, so
    // each point has its own geometry.
    for (int a = 0; a < OlxBenchAtoms; ++a)
        text += OlxBenchFormat("  %4d       %-2s      %12.6f    %12.6f    %12.6f\n", a + 1, OlxBenchSymbol(a),
                               1.5 * (a % 5), 1.4 * (a / 5), 0.0001 * point);
    text += "\n                              PM3 CALCULATION\n\n";
    text += OlxBenchFormat("          NO. OF ALPHA ELECTRONS  =  %d\n          NO. OF BETA  ELECTRONS  =  %d\n",
                           OlxBenchPairs, OlxBenchPairs);
    text += OlxBenchFormat("          FINAL HEAT OF FORMATION =   %10.5f KCAL/MOL\n", -50.0 - length);
    text += OlxBenchEigenvectors("UHF ALPHA EIGENVECTORS", point);
    text += OlxBenchEigenvectors("UHF BETA EIGENVECTORS", point);
    text += "\n          MULLIKEN POPULATIONS AND CHARGES\n\n  ATOM NO.   TYPE          CHARGE      No. of ELECS.\n";
    // The charges cancel, 10 * -0.2 + 20 * 0.1 = 0, and the populations match them: 10 * 4.2 + 20
    // * 0.9 = 60 electrons, the 30 alpha and 30 beta printed above.
    for (int a = 0; a < OlxBenchAtoms; ++a)
        text += OlxBenchFormat("    %d          %-2s         %7.4f        %6.4f\n", a + 1, OlxBenchSymbol(a),
                               a < OlxBenchCarbons ? -0.2 : 0.1, a < OlxBenchCarbons ? 4.2 : 0.9);
    text += "\n\n          BOND ORDERS AND VALENCIES\n";
    // The lower triangle is printed six columns at a time. A block starts at the row of its first
    // column, because the rows above it have no entries there: the block for columns 7 to 12
    // begins with row 7.
    for (int first = 1; first <= OlxBenchAtoms; first += 6) {
        const int last = std::min(OlxBenchAtoms, first + 5);
        text += "           ";
        for (int c = first; c <= last; ++c)
            text += OlxBenchFormat("  (%3d)      ", c);
        text += "\n           ";
        for (int c = first; c <= last; ++c)
            text += " ----------- ";
        text += "\n";
        for (int r = first; r <= OlxBenchAtoms; ++r) {
            text += OlxBenchFormat("  %3d  %-2s  ", r, OlxBenchSymbol(r - 1));
            // A row stops at its diagonal, which holds the valency 3.9. Orders of 0.98 join only
            // consecutive atoms, giving a chain 1-2-3 up to 30, while 0.01 stands for unbonded
            // pairs. Inner atoms of the chain thus have two bonds, which the benchmark checks on
            // the second atom.
            for (int c = first; c <= std::min(last, r); ++c)
                text += OlxBenchFormat("   %8.5f  ", c == r ? 3.9 : (r - c == 1 ? 0.98 : 0.01));
            text += "\n";
        }
    }
    return text + "\n";
}

// The path is remembered only after the file is written, so an empty string means that there is no
// listing yet.
QString OlxBenchListing()
{
    static QTemporaryDir dir;
    static QString made;
    if (!made.isEmpty())
        return made;
    const QString path = dir.filePath(QStringLiteral("irc.out"));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(" *******************************************************************\n"
              "                        PM3 CALCULATION RESULTS\n"
              " *******************************************************************\n"
              " *  UHF        - UNRESTRICTED HARTREE-FOCK\n"
              " *******************************************************************\n"
              " PM3 UHF IRC=1\n Decane path\n generated listing\n\n");
    // Points are written one by one, so the whole listing is never held in memory.
    for (int point = 0; point < OlxBenchPoints; ++point)
        out.write(OlxBenchPoint(point));
    out.write("\n          COMPUTATION TIME =    1.25 SECONDS\n\n FULL COMPUTATION TIME =      12.34 SECONDS\n");
    made = path;
    return made;
}

void BM_ReadOrlexIRCListing100MB(benchmark::State& state)
{
    PrepareBenchApplication();
    const QString path = OlxBenchListing();
    int structures = 0;
    for (auto _ : state) {
        CConnectionOlxOut reader(path, CFileOpenInfo(path, CConnectionOlxOut::FileTypeCode, 0));
        structures = reader.RecordCount();
        // Every structure read whole: its atoms, both spin lists, charges
        // and bonds.
        for (int i = 1; i <= structures; ++i) {
            // Records count from 1, unlike the atoms inside them, so the loop runs up to and
            // including structures.
            const CResultData* record = reader.GetResultData(i);
            const CAtomList* atoms = record->atomList.get();
            // These checks touch each part a record should have. AtomAt(1) is the second atom,
            // whose neighbours in the chain are atoms 1 and 3; finding two bonds shows that the
            // bond orders were read and the 0.01 entries were not made into bonds.
            if (atoms->Count() != OlxBenchAtoms || !record->alphaMOs || !record->betaMOs || !record->hasMullikenCharges
                || atoms->AtomAt(1)->GetBondList().CountBonds() != 2) {
                state.SkipWithError("a structure was not read whole");
                break;
            }
        }
        // A run also counts as failed when the reader logged errors, even if all 1000 points were
        // found.
        if (structures != OlxBenchPoints || reader.ErrorList().CountErrors() != 0)
            state.SkipWithError("not every structure was read");
        benchmark::DoNotOptimize(structures);
    }
    // The size is taken from the finished file after the loop, so it costs no measured time.
    const qint64 bytes = QFile(path).size();
    state.SetBytesProcessed(bytes * qint64(state.iterations()));
    state.counters["structures"] = structures;
    state.counters["MB"] = double(bytes) / 1e6;
}

} // namespace

// The iteration count is fixed at three, so the library does not repeat this long read to settle
// on a count of its own.
BENCHMARK(BM_ReadOrlexIRCListing100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
