// Reading a CIF file whose atom rows sit in a space group of 192 operations
// (F m -3 m): every row is expanded by every operation and the copies that
// coincide are removed afterwards, so a file of 10 000 rows makes about two
// million atoms to sort out. Half the rows repeat an earlier row (shifted by
// less than the tolerance), as a crafted or carelessly merged file would.
// The removal re-derives the Z-matrix rows while the positions are still
// fractional, so the whole crystal lies in one cell of the nearest-atom
// partition; that cell's finer grid keeps the re-derivation about linear.
// Before the grid (a scan of the cell per question) 50 / 200 / 500 rows took
// about 0.1 / 3.3 / 23 s; with it about 0.04 / 0.13 / 0.6 s, and 2000 rows
// (about 170 000 atoms kept) about 3 s.

#include "io/formats/connectioncif.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/periodic/pbcdata.h"

#include "../../benchapp.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

namespace {

QByteArray RowsInCubicGroup(int rows)
{
    QByteArray text("data_crafted\n"
                    "_symmetry_space_group_name_H-M   'F m -3 m'\n"
                    "_cell_length_a   24.0\n_cell_length_b   24.0\n_cell_length_c   24.0\n"
                    "_cell_angle_alpha   90\n_cell_angle_beta    90\n_cell_angle_gamma   90\n"
                    "loop_\n_atom_site_label\n_atom_site_type_symbol\n"
                    "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n");
    std::mt19937 random(11u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> shift(-0.003, 0.003);
    const char* symbols[3] = { "C", "N", "O" };
    std::vector<std::array<double, 3>> made;
    char line[128];
    for (int i = 0; i < rows; ++i) {
        std::array<double, 3> f;
        if (i % 2 == 0 || made.empty()) {
            f = { unit(random), unit(random), unit(random) };
        } else {
            f = made[size_t(unit(random) * double(made.size()))];
            for (double& x : f)
                x += shift(random);
        }
        made.push_back(f);
        const int n = std::snprintf(line, sizeof line, "X%d %s %.6f %.6f %.6f\n", i + 1, symbols[i % 3], f[0],
                                    f[1], f[2]);
        text.append(line, n);
    }
    return text;
}

// Reads the text, written once to a file of the name given, in every
// iteration; a record that does not read, or that accepted() refuses, ends
// the run with the error text.
void ReadCifBench(benchmark::State& state, const char* fileName, const QByteArray& text,
                  const std::function<bool(const CResultData&)>& accepted, const char* error)
{
    PrepareBenchApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(fileName));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    int atoms = 0;
    for (auto _ : state) {
        auto reader = std::make_unique<CConnectionCIF>(
            path, CFileOpenInfo(path, CConnectionCIF::FileTypeCode, 0), false);
        CResultData* record = reader->GetResultData(1);
        if (reader->TakeResultMessage() || !record || !accepted(*record)) {
            state.SkipWithError(error);
            break;
        }
        atoms = record->atomList->Count();
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadCIFInCubicGroup(benchmark::State& state)
{
    ReadCifBench(
        state, "crafted.cif", RowsInCubicGroup(int(state.range(0))), [](const CResultData&) { return true; },
        "the file did not read");
}
BENCHMARK(BM_ReadCIFInCubicGroup)->Arg(50)->Arg(200)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// Operators that no group of the database matches: the cell stays P1 and
// every operator's image of every row is added unless an atom of its element
// already lies within 0.01 of it. The 96 operators are F m -3 with its origin
// moved to (1/10, 1/5, 3/10), as a program that writes a non-standard setting
// gives them. Of the 115 200 images of 1 200 random rows about 97 000 are
// kept: the clean-up takes images that agree within 0.01 on every axis for
// one. Each image used to be compared with every atom placed before it:
// 300 / 1 200 rows took about 2.0 / 33 s (best of two runs on one core of a
// loaded machine); a grid over the fractional positions compares it with its
// neighbours only, and the same rows take about 0.45 / 2.5 s, as much per
// atom as the space-group path above, whose removal of duplicates and
// re-derivation of the Z-matrix rows now take most of the time.
QByteArray CifRowsWithUnmatchedOperators(int rows)
{
    QByteArray text("data_shifted\n"
                    "_cell_length_a   60.0\n_cell_length_b   60.0\n_cell_length_c   60.0\n"
                    "_cell_angle_alpha   90\n_cell_angle_beta    90\n_cell_angle_gamma   90\n"
                    "loop_\n_symmetry_equiv_pos_as_xyz\n");
    const int shift[3] = { 1, 2, 3 }; // tenths
    const int permutations[3][3] = { { 0, 1, 2 }, { 2, 0, 1 }, { 1, 2, 0 } };
    const int signs[4][3] = { { 1, 1, 1 }, { 1, -1, -1 }, { -1, 1, -1 }, { -1, -1, 1 } };
    const int centring[4][3] = { { 0, 0, 0 }, { 0, 5, 5 }, { 5, 0, 5 }, { 5, 5, 0 } }; // tenths
    const char letters[3] = { 'x', 'y', 'z' };
    for (const auto& permutation : permutations)
        for (const auto& sign : signs)
            for (int inversion : { 1, -1 })
                for (const auto& centre : centring) {
                    // x' = R (x - p) + t + p for the rotation R of this operator.
                    QByteArray op("'");
                    for (int i = 0; i < 3; ++i) {
                        const int factor = sign[i] * inversion;
                        const int j = permutation[i];
                        const int tenths = ((centre[i] + shift[i] - factor * shift[j]) % 10 + 10) % 10;
                        op += (factor < 0 ? "-" : "") + QByteArray(1, letters[j]);
                        if (tenths != 0)
                            op += "+" + QByteArray::number(tenths) + "/10";
                        op += i < 2 ? ", " : "'\n";
                    }
                    text += op;
                }
    text += "loop_\n_atom_site_label\n_atom_site_type_symbol\n"
            "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";
    std::mt19937 random(5u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const char* symbols[3] = { "C", "N", "O" };
    char line[128];
    for (int i = 0; i < rows; ++i) {
        const int n = std::snprintf(line, sizeof line, "X%d %s %.6f %.6f %.6f\n", i + 1, symbols[i % 3],
                                    unit(random), unit(random), unit(random));
        text.append(line, n);
    }
    return text;
}

void BM_ReadCIFWithUnmatchedOperators(benchmark::State& state)
{
    ReadCifBench(
        state, "shifted.cif", CifRowsWithUnmatchedOperators(int(state.range(0))),
        [](const CResultData& record) { return record.pbcData && record.pbcData->ActiveSpaceGroup(3) == 1; },
        "the file did not read, or its operators matched a group");
}
BENCHMARK(BM_ReadCIFWithUnmatchedOperators)->Arg(300)->Arg(1200)->Unit(benchmark::kMillisecond);

} // namespace
