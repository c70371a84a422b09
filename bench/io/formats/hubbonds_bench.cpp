// Readers of files with connectivity, each reading a damaged file whose bond
// records all name one atom: an MDL molfile (998 bonds: 999 atoms fill its count columns),
// a Mol2 file, an engine input with a connectivity section (listed from the
// other atoms' lines), a PDB file whose CONECT lines name the atom first or
// last, and a formatted checkpoint whose bond table lists the hub's partners.
// A hub of 3000 bonds must cost about three times one of 1000, not nine or
// more. Files are written once into a temporary folder.

#include "../../benchapp.h"
#include "io/engine/connectionkcom.h"
#include "io/engine/connectionkfchk.h"
#include "io/formats/connectionmdlmol.h"
#include "io/formats/connectionpdb.h"
#include "io/formats/connectionsybylmol2.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace {

// A helix of carbons, so that no two atoms share a point.
double HubCoordinate(int atom, int axis)
{
    // Each atom turns one radian and rises 0.4, so neighbours lie about 1.22 apart. The rise also
    // bounds the hub size: atom 3001 has z = 1200.4, and "1200.400" exactly fills the eight
    // columns PDBHub gives a coordinate.
    return axis == 0 ? 1.2 * std::cos(atom) : axis == 1 ? 1.2 * std::sin(atom) : 0.4 * atom;
}

// The name is the cache key, so it has to carry everything that changes the content, both the size
// and the variant. make runs only on the first request for a name; later calls return the path of
// the file already on disk. The static folder keeps the files until the program ends.
QString Written(const QString& name, const std::function<QByteArray()>& make)
{
    static QTemporaryDir dir;
    static std::map<QString, QString> made;
    const auto found = made.find(name);
    if (found != made.end())
        return found->second;
    const QString path = dir.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(make());
    // The file is closed, and so flushed, when out goes out of scope at the return, before a
    // caller can hand the path to a reader.
    made[name] = path;
    return path;
}

// Bond count and atom count each have three columns, so 998 bonds is the largest hub that keeps
// the layout; one more would need a four-digit atom count and shift the fields after it.
QByteArray MDLHub(int bonds)
{
    char line[128];
    QByteArray text = "hub\n  bench\n\n";
    // The fields have no separator between them: 333 bonds give "334333", which only a
    // fixed-column read splits into 334 atoms and 333 bonds.
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", bonds + 1, bonds);
    text += line;
    for (int i = 0; i <= bonds; ++i) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\n",
            HubCoordinate(i, 0), HubCoordinate(i, 1), HubCoordinate(i, 2));
        text += line;
    }
    // Atom 1 is the hub and its partners run from 2 to bonds + 1, the last atom of the block
    // above.
    for (int i = 2; i <= bonds + 1; ++i) {
        std::snprintf(line, sizeof line, "  1%3d  1  0\n", i);
        text += line;
    }
    return text + "M  END\n";
}

QByteArray Mol2Hub(int bonds)
{
    QByteArray text = "@<TRIPOS>MOLECULE\nhub\n" + QByteArray::number(bonds + 1) + ' '
        + QByteArray::number(bonds) + "\nSMALL\nNO_CHARGES\n\n\n@<TRIPOS>ATOM\n";
    char line[128];
    for (int i = 1; i <= bonds + 1; ++i) {
        std::snprintf(line, sizeof line, "%d C%d %.4f %.4f %.4f C.3\n", i, i, HubCoordinate(i, 0),
            HubCoordinate(i, 1), HubCoordinate(i, 2));
        text += line;
    }
    text += "@<TRIPOS>BOND\n";
    // Bond ids start at 1 while partners start at 2, hence i - 1: the first line is "1 1 2 1",
    // bond 1 from atom 1 to atom 2 with order 1.
    for (int i = 2; i <= bonds + 1; ++i)
        text += QByteArray::number(i - 1) + " 1 " + QByteArray::number(i) + " 1\n";
    return text;
}

// The section's lines are short: each other atom's line names the hub.
QByteArray EngineInputHub(int bonds)
{
    QByteArray text = "# opt geom=connect\n\nhub\n\n0 1\n";
    char line[128];
    for (int i = 1; i <= bonds + 1; ++i) {
        std::snprintf(
            line, sizeof line, " C %.4f %.4f %.4f\n", HubCoordinate(i, 0), HubCoordinate(i, 1), HubCoordinate(i, 2));
        text += line;
    }
    // The blank line ends the coordinates. The hub's own line then holds just its number, so its
    // bonds can come only from the lines of the other atoms, such as " 2 1 1.0".
    text += "\n 1\n";
    for (int i = 2; i <= bonds + 1; ++i)
        text += ' ' + QByteArray::number(i) + " 1 1.0\n";
    // The connectivity section is closed by a blank line too.
    return text + '\n';
}

// hubFirst: "CONECT 1 k" lines; else "CONECT k 1", which the read completes
// from the other side.
QByteArray PDBHub(int bonds, bool hubFirst)
{
    QByteArray text;
    char line[128];
    for (int i = 1; i <= bonds + 1; ++i) {
        // The widths follow the fixed PDB columns: serial in 7 to 11, coordinates from column 31
        // in three fields of eight, element right-justified in 77 and 78. All atoms share residue
        // 1 of chain A, so the serial is what tells them apart.
        std::snprintf(line, sizeof line,
            "%-6s%5d %-4s %3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n", "HETATM", i, "C", "LIG",
            'A', 1, HubCoordinate(i, 0), HubCoordinate(i, 1), HubCoordinate(i, 2), "C");
        text += line;
    }
    // Each line names a single partner. With three bonds, hubFirst gives the pairs 1 2, 1 3, 1 4,
    // and otherwise 2 1, 3 1, 4 1; no pair is listed from both sides.
    for (int i = 2; i <= bonds + 1; ++i) {
        std::snprintf(line, sizeof line, "CONECT%5d%5d\n", hubFirst ? 1 : i, hubFirst ? i : 1);
        text += line;
    }
    return text + "END\n";
}

// Both forms put the number in the same twelve columns, after 49 characters. For an array the
// value is the element count, and the caller must write exactly that many elements next.
void HubLabel(QByteArray& out, const char* label, char type, long long value, bool array)
{
    char line[128];
    const int n = array ? std::snprintf(line, sizeof line, "%-40s   %c   N=%12lld\n", label, type, value)
                        : std::snprintf(line, sizeof line, "%-40s   %c     %12lld\n", label, type, value);
    out.append(line, n);
}

// Six values go on a line. The line also ends after the last value, so a count of 7 gives lines of
// 6 and 1, and a count of 6 gives one line with no empty one after it.
void Integers(QByteArray& out, long long count, const std::function<long long(long long)>& value)
{
    char number[32];
    for (long long i = 0; i < count; ++i) {
        out.append(number, std::snprintf(number, sizeof number, "%12lld", value(i)));
        if (i % 6 == 5 || i + 1 == count)
            out.append('\n');
    }
}

// The hub's row of the bond table lists every other atom; each other row
// lists the hub.
QByteArray CheckpointHub(int bonds)
{
    const int atoms = bonds + 1;
    QByteArray text = "hub\nSP        RHF                                                         STO-3G\n";
    HubLabel(text, "Number of atoms", 'I', atoms, false);
    HubLabel(text, "Charge", 'I', 0, false);
    HubLabel(text, "Multiplicity", 'I', 1, false);
    HubLabel(text, "Atomic numbers", 'I', atoms, true);
    Integers(text, atoms, [](long long) { return 6; });
    HubLabel(text, "Current cartesian coordinates", 'R', 3LL * atoms, true);
    char number[32];
    for (long long i = 0; i < 3LL * atoms; ++i) {
        // Index i runs through x, y, z of each atom in turn: i = 7 is atom 2, axis 1. Checkpoints
        // hold coordinates in Bohr, so the Angstrom values are divided by 0.529.
        text.append(number,
            std::snprintf(number, sizeof number, "%16.8E", HubCoordinate(int(i / 3), int(i % 3)) / 0.529));
        if (i % 5 == 4 || i + 1 == 3LL * atoms)
            text.append('\n');
    }
    // MxBond is the row width of the IBond table below, so it has to equal the largest entry of
    // NBond, which is the hub's.
    HubLabel(text, "MxBond", 'I', bonds, false);
    HubLabel(text, "NBond", 'I', atoms, true);
    Integers(text, atoms, [bonds](long long i) { return i == 0 ? bonds : 1; });
    HubLabel(text, "IBond", 'I', 1LL * atoms * bonds, true);
    // Rows shorter than the table's width are filled with zeros, which name no atom. With three
    // bonds the rows are 2 3 4, then 1 0 0 three times.
    Integers(text, 1LL * atoms * bonds, [bonds](long long i) {
        const long long atom = i / bonds;
        const long long slot = i % bonds;
        return atom == 0 ? slot + 2 : slot == 0 ? 1 : 0;
    });
    return text;
}

// Extra carries further constructor arguments for readers that take more than a path and the open
// information. The file must exist before the call, which keeps its writing out of the timing.
template <typename Reader, typename... Extra>
void ReadHub(benchmark::State& state, const QString& path, int code, Extra... extra)
{
    PrepareBenchApplication();
    const int bonds = int(state.range(0));
    for (auto _ : state) {
        auto reader = std::make_unique<Reader>(path, CFileOpenInfo(path, code, 0), extra...);
        CResultData* record = reader->TakeResultMessage() ? nullptr : reader->GetResultData(1);
        // AtomAt counts from 0, so this is atom 1 of the files, the hub. Comparing its bond count
        // keeps a read that dropped or doubled bonds from passing as a fast one.
        if (!record || record->atomList->AtomAt(0)->GetBondList().CountBonds(false) != bonds) {
            state.SkipWithError("the hub's bonds were not read");
            break;
        }
        // Deleting the reader is left out of the timing, so the figure covers construction,
        // parsing and the bond check.
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    // An item is one bond, so a linear reader shows about the same items per second at both hub
    // sizes.
    state.SetItemsProcessed(state.iterations() * bonds);
}

void BM_HubMDLMol(benchmark::State& state)
{
    const int bonds = int(state.range(0));
    const QString path = Written(QStringLiteral("hub%1.mol").arg(bonds), [bonds] { return MDLHub(bonds); });
    ReadHub<CConnectionMDLMol>(state, path, CConnectionMDLMol::FileTypeCode);
}

void BM_HubMol2(benchmark::State& state)
{
    const int bonds = int(state.range(0));
    const QString path = Written(QStringLiteral("hub%1.mol2").arg(bonds), [bonds] { return Mol2Hub(bonds); });
    ReadHub<CConnectionSybylMol2>(state, path, CConnectionSybylMol2::FileTypeCode);
}

void BM_HubEngineInput(benchmark::State& state)
{
    const int bonds = int(state.range(0));
    const QString path
        = Written(QStringLiteral("hub%1.com").arg(bonds), [bonds] { return EngineInputHub(bonds); });
    ReadHub<CConnectionKCOM>(state, path, CConnectionKCOM::FileTypeCode);
}

// The two PDB variants need different file names, since Written would otherwise hand the second
// benchmark the file made for the first.
void BM_HubPDBConectFromHub(benchmark::State& state)
{
    const int bonds = int(state.range(0));
    const QString path
        = Written(QStringLiteral("hubfirst%1.pdb").arg(bonds), [bonds] { return PDBHub(bonds, true); });
    ReadHub<CConnectionPDB_V2>(state, path, CConnectionPDB_V2::FileTypeCode);
}

void BM_HubPDBConectToHub(benchmark::State& state)
{
    const int bonds = int(state.range(0));
    const QString path
        = Written(QStringLiteral("hublast%1.pdb").arg(bonds), [bonds] { return PDBHub(bonds, false); });
    ReadHub<CConnectionPDB_V2>(state, path, CConnectionPDB_V2::FileTypeCode);
}

void BM_HubCheckpoint(benchmark::State& state)
{
    const int bonds = int(state.range(0));
    const QString path
        = Written(QStringLiteral("hub%1.fchk").arg(bonds), [bonds] { return CheckpointHub(bonds); });
    // The trailing false is passed on through Extra to the reader's constructor.
    ReadHub<CConnectionKFCHK>(state, path, CConnectionKFCHK::FileTypeCode, false);
}

} // namespace

// The step from 333 to 998 is about threefold, like the other pairs, within the limit of the
// three-digit counts.
BENCHMARK(BM_HubMDLMol)->Arg(333)->Arg(998)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubMol2)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubEngineInput)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubPDBConectFromHub)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubPDBConectToHub)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
// The bond table holds atoms times bonds entries, 90 300 for 300 bonds and 1 001 000 for 1000. The
// file therefore grows about elevenfold here, and the time has to be judged against that and not
// against the bond count.
BENCHMARK(BM_HubCheckpoint)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
