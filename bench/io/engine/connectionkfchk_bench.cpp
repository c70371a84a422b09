// The formatted-checkpoint reader on generated files, read whole: a
// single-point checkpoint of 30 atoms that is mostly orbital coefficients
// (50 MB and 200 MB; the value lines are skipped by the line reader) and an
// optimisation whose every geometry is read into a structure of its own
// (1 000 and 4 000 geometries of 30 atoms). Throughput is reported in bytes
// per second; the two sizes of each kind show that the time grows linearly.
// Files are written once into a temporary folder.

#include "io/engine/connectionkfchk.h"

#include "../../benchapp.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Generates checkpoint text and times a reader over it. Head writes the start that both kinds of
// file share, and OrbitalFile or OptimisationFile adds its own sections. Array sections are a
// Label line followed by their values, so the count given to both has to agree. Each generator
// remembers its paths by size, so repeated runs reuse the file, and Read does the timing for both
// kinds.
constexpr int CheckpointAtoms = 30;

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Pads the label to 40 characters and puts the number in the same columns in both forms. With
// array set, the number is a count and the values must follow on their own lines; otherwise it is
// the value itself.
void Label(QFile& out, const char* label, char type, long long value, bool array)
{
    char line[128];
    const int n = array ? std::snprintf(line, sizeof line, "%-40s   %c   N=%12lld\n", label, type, value)
                        : std::snprintf(line, sizeof line, "%-40s   %c     %12lld\n", label, type, value);
    out.write(line, n);
}

void Reals(QFile& out, long long count, double (*value)(long long))
{
    QByteArray block;
    char number[32];
    for (long long i = 0; i < count; ++i) {
        const int n = std::snprintf(number, sizeof number, "%16.8E", value(i));
        block.append(number, n);
        // Breaks the line after every fifth value and after the last one. Seven values make lines
        // of five and two, and ten make two lines with no empty one after them.
        if (i % 5 == 4 || i + 1 == count)
            block.append('\n');
        if (block.size() > (1 << 20)) {
            out.write(block);
            block.clear();
        }
    }
    out.write(block);
}

double Coordinate(long long i)
{
    return 1.5 * double((i / 3) % 6) + (i % 3 == 2 ? 0.1 * double(i / 18) : 0.0);
}

void Head(QFile& out, const char* title, const char* jobLine)
{
    out.write(title);
    out.write("\n");
    out.write(jobLine);
    out.write("\n");
    Label(out, "Number of atoms", 'I', CheckpointAtoms, false);
    Label(out, "Charge", 'I', 0, false);
    Label(out, "Multiplicity", 'I', 1, false);
    Label(out, "Atomic numbers", 'I', CheckpointAtoms, true);
    QByteArray numbers;
    // Six numbers a line, with the break after the sixth. The atom count has to stay a multiple of
    // six, or the next label would be joined to the last line of numbers.
    for (int i = 0; i < CheckpointAtoms; ++i)
        numbers += i % 6 == 5 ? "           6\n" : "           6";
    out.write(numbers);
    Label(out, "Current cartesian coordinates", 'R', 3 * CheckpointAtoms, true);
    Reals(out, 3 * CheckpointAtoms, Coordinate);
}

// A single point whose orbital coefficients fill about megabytes MB.
QString OrbitalFile(int megabytes)
{
    static std::map<int, QString> made;
    if (made.count(megabytes))
        return made[megabytes];
    const QString path = Folder().filePath(QStringLiteral("orbitals%1.fchk").arg(megabytes));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    Head(out, "Orbitals", "SP        RHF                                                         6-31G(d)");
    // A value takes 16 characters plus a fifth of a line break, 16.2 bytes, and the coefficients
    // form a square of this size. For 50 MB that gives 1757 functions, whose 3 087 049 values fill
    // 50.01 MB.
    const long long functions = std::llround(std::sqrt(double(megabytes) * 1e6 / 16.2));
    Label(out, "Number of basis functions", 'I', functions, false);
    // Thirty atoms of atomic number 6 have 180 electrons, so 90 of each spin agree with the charge
    // of 0 and multiplicity of 1 in Head.
    Label(out, "Number of alpha electrons", 'I', 90, false);
    Label(out, "Number of beta electrons", 'I', 90, false);
    Label(out, "Total Energy", 'R', -1000, false);
    Label(out, "Alpha Orbital Energies", 'R', functions, true);
    Reals(out, functions, [](long long i) { return -20.0 + 0.01 * double(i); });
    Label(out, "Alpha MO coefficients", 'R', functions * functions, true);
    Reals(out, functions * functions, [](long long i) { return std::sin(double(i)); });
    Label(out, "Mulliken Charges", 'R', CheckpointAtoms, true);
    Reals(out, CheckpointAtoms, [](long long) { return 0.0; });
    made[megabytes] = path;
    return path;
}

// An optimisation of geometries steps, each read into a structure.
QString OptimisationFile(int geometries)
{
    static std::map<int, QString> made;
    if (made.count(geometries))
        return made[geometries];
    const QString path = Folder().filePath(QStringLiteral("opt%1.fchk").arg(geometries));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    Head(out, "Optimisation", "FOPT      RHF                                                         6-31G(d)");
    Label(out, "Optimization Num results per geometry", 'I', 1, false);
    Label(out, "Optimization Num geometry variables", 'I', 3 * CheckpointAtoms, false);
    // Written as an array of one, so the number of geometries goes on a line of its own below.
    Label(out, "Optimization Number of geometries", 'I', 1, true);
    out.write(QByteArray::number(geometries).rightJustified(12) + "\n");
    Label(out, "Optimization Results for each geome", 'R', geometries, true);
    // Falls by 1e-4 a geometry. Eight decimals on a value near 1000 resolve 1e-5, so neighbouring
    // energies stay distinct in the text.
    Reals(out, geometries, [](long long i) { return -1000.0 - 1e-4 * double(i); });
    Label(out, "Optimization Geometries", 'R', 3LL * CheckpointAtoms * geometries, true);
    Reals(out, 3LL * CheckpointAtoms * geometries, Coordinate);
    Label(out, "Optimization Gradient at each geome", 'R', 3LL * CheckpointAtoms * geometries, true);
    Reals(out, 3LL * CheckpointAtoms * geometries, [](long long i) { return 1e-3 * double(i % 7); });
    made[geometries] = path;
    return path;
}

void Read(benchmark::State& state, const QString& path)
{
    PrepareBenchApplication();
    int structures = 0;
    for (auto _ : state) {
        // A new reader in each iteration takes the file from the start. A result message left
        // behind by the construction counts as a failed read and ends the run.
        CConnectionKFCHK reader(path, CFileOpenInfo(path, CConnectionKFCHK::FileTypeCode, 1), false);
        if (reader.TakeResultMessage()) {
            state.SkipWithError("the file did not read");
            break;
        }
        structures = reader.StructureCount();
        benchmark::DoNotOptimize(structures);
    }
    const qint64 bytes = QFile(path).size();
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["structures"] = structures;
}

void BM_ReadCheckpointOfOrbitals(benchmark::State& state)
{
    // The path is an argument, so the file is generated before Read starts its timed loop.
    Read(state, OrbitalFile(int(state.range(0))));
}

void BM_ReadOptimisationCheckpoint(benchmark::State& state)
{
    Read(state, OptimisationFile(int(state.range(0))));
}

} // namespace

BENCHMARK(BM_ReadCheckpointOfOrbitals)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadOptimisationCheckpoint)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
