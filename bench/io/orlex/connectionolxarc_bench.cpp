// The second engine's archive reader on generated archives of 30-atom
// structures (summary lines, the final-geometry marker, keywords, title,
// comment and an internal-coordinate block with charges; no data sections).
// The time per structure must stay flat from 1 000 to 5 000 structures; the
// goal is 1 s for 5 000. Files are written once into a temporary folder.

#include "io/orlex/connectionolxarc.h"

#include "../../benchapp.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

constexpr int OlxArcBenchAtoms = 30;

// Files are kept by structure count, so repeated calls for one size reuse the file and the writing
// stays outside the timed loop.
QString OlxArcBenchFile(int structures)
{
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    const auto found = made.find(structures);
    if (found != made.end())
        return found->second;
    const QString path = dir.filePath(QStringLiteral("run%1.arc").arg(structures));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    char line[200];
    for (int s = 1; s <= structures; ++s) {
        QByteArray block;
        // The heat differs from structure to structure: -10.001 for the first, -15.000 for number
        // 5000.
        std::snprintf(line, sizeof line, "          HEAT OF FORMATION =        %.5f KCAL/MOL\n", -10.0 - 0.001 * s);
        block += line;
        block += "          ELECTRONIC ENERGY       =      -8123.45678 EV\n"
                 "          CORE-CORE REPULSION     =       6543.21098 EV\n"
                 "          GRADIENT NORM           =          0.12345\n"
                 "          IONIZATION POTENTIAL    =         10.12345 EV\n"
                 "          NO. OF FILLED LEVELS    =         60\n"
                 "          MOLECULAR WEIGHT        =        360.330\n"
                 "          COMPUTATION TIME        =          1.23 SECONDS\n\n"
                 "      FINAL GEOMETRY OBTAINED                                    CHARGE\n"
                 " AM1 T=AUTO GNORM=0.1\n"
                 " Thirty carbons\n\n";
        for (int i = 1; i <= OlxArcBenchAtoms; ++i) {
            // Each atom is placed from the three before it, and a reference that does not exist
            // yet is 0: atom 1 has 0 0 0, atom 2 has 1 0 0, atom 3 has 2 1 0 and atom 4 has 3 2 1.
            // Length, angle and dihedral are zero under the same conditions.
            const int na = i > 1 ? i - 1 : 0;
            const int nb = i > 2 ? i - 2 : 0;
            const int nc = i > 3 ? i - 3 : 0;
            const double angle = i > 2 ? 112.0 : 0.0;
            // The dihedrals spread over -180 to 179 degrees: atom 4 gets 188 - 180 = 8, atom 8
            // gets 16 - 180 = -164.
            const double dihedral = i > 3 ? double((i * 47) % 360) - 180.0 : 0.0;
            std::snprintf(line, sizeof line, "  C %12.6f %2d %12.6f %2d %12.6f %2d %4d %4d %4d %9.4f\n",
                          i > 1 ? 1.54 : 0.0, i > 1 ? 1 : 0, angle, i > 2 ? 1 : 0, dihedral, i > 3 ? 1 : 0, na, nb,
                          nc, -0.01 * (i % 7));
            block += line;
        }
        // A line with atomic number 0 ends the geometry, so the next structure's summary is not
        // taken for atoms.
        block += "  0    0.000000  0    0.000000  0    0.000000  0    0    0    0\n";
        out.write(block);
    }
    made[structures] = path;
    return path;
}

void BM_ReadOrlexArchive(benchmark::State& state)
{
    PrepareBenchApplication();
    const int structures = int(state.range(0));
    const QString path = OlxArcBenchFile(structures);
    int read = 0;
    for (auto _ : state) {
        // The reader is built and destroyed inside the loop, so both parsing and releasing the
        // records are timed.
        CConnectionOlxArc reader(path, CFileOpenInfo(path, CConnectionOlxArc::FileTypeCode, 0));
        read = reader.RecordCount();
        benchmark::DoNotOptimize(read);
    }
    state.counters["structures"] = read;
    // Complexity fits the time against this number, so the linear coefficient reads as time per
    // structure.
    state.SetComplexityN(structures);
}
BENCHMARK(BM_ReadOrlexArchive)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
