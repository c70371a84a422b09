// Neighbour searches of an atom list on large structures: the Z-matrix row
// update after an edit and the close-contact list of the atom list editor.
// Both visit only the partition cells next to each atom, so the atoms per
// second should stay about the same from 10 000 to 100 000 atoms; so should
// putting every atom of the structure into an atom group at once; so should
// the removal of duplicate atoms (a copy per atom and its neighbours, also
// through a periodic cell and in fractional coordinates). Rows of
// atoms on one line or in one plane make most reference candidates fail the
// angle test, so those updates try many candidates per atom; the collinear
// and planar cases show how that cost grows with the size. Reading an engine
// input whose atoms carry fragment numbers puts each atom into the groups of
// three classes and grows those classes to the largest number; the time per
// atom should not grow with the number of fragments, up to one per atom.

#include "io/engine/connectionkcom.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/error.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// Carbons on a slightly shaken cubic grid of 1.5 Angstrom, listed row by
// row as a reader would list a large structure; tags 1, 2, ...
void FillGrid(CAtomList& list, int count)
{
    const int side = int(std::ceil(std::cbrt(double(count))));
    std::mt19937 random(2026u);
    std::uniform_real_distribution<double> shake(-0.1, 0.1);
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        const int x = i % side;
        const int y = (i / side) % side;
        const int z = i / (side * side);
        list.AtomAt(i)->Set(6, 1.5 * x + shake(random), 1.5 * y + shake(random), 1.5 * z + shake(random));
        list.AtomAt(i)->SetTag(i + 1);
    }
    list.SetCoordinateSource(4);
}

// Argon atoms on the x axis, 4 Angstrom apart: no atom has an earlier atom
// off the line, so every reference search runs through all candidates.
void FillLine(CAtomList& list, int count)
{
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        list.AtomAt(i)->Set(18, 4.0 * i, 0.0, 0.0);
        list.AtomAt(i)->SetTag(i + 1);
    }
    list.SetCoordinateSource(4);
}

// Carbons on a square grid of 1.4 Angstrom in the xy plane, listed row by
// row: many candidates are collinear with an atom and its first reference.
void FillSheet(CAtomList& list, int count)
{
    const int side = int(std::ceil(std::sqrt(double(count))));
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        list.AtomAt(i)->Set(6, 1.4 * (i % side), 1.4 * (i / side), 0.0);
        list.AtomAt(i)->SetTag(i + 1);
    }
    list.SetCoordinateSource(4);
}

void RunZMatrixUpdate(benchmark::State& state, void (*fill)(CAtomList&, int))
{
    CAtomList list;
    const int count = int(state.range(0));
    fill(list, count);
    for (auto _ : state) {
        const std::unique_ptr<CError> warning = list.UpdateInternalCoordinateData(true, 0, -1, 180.0, false);
        benchmark::DoNotOptimize(warning.get());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ZMatrixUpdate(benchmark::State& state)
{
    RunZMatrixUpdate(state, FillGrid);
}
BENCHMARK(BM_ZMatrixUpdate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ZMatrixUpdateLine(benchmark::State& state)
{
    RunZMatrixUpdate(state, FillLine);
}
BENCHMARK(BM_ZMatrixUpdateLine)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ZMatrixUpdateSheet(benchmark::State& state)
{
    RunZMatrixUpdate(state, FillSheet);
}
BENCHMARK(BM_ZMatrixUpdateSheet)->Arg(400)->Arg(1600)->Arg(6400)->Unit(benchmark::kMillisecond);

void BM_CloseContacts(benchmark::State& state)
{
    CAtomList list;
    const int count = int(state.range(0));
    FillGrid(list, count);
    std::vector<int> pairs;
    for (auto _ : state) {
        list.FindCloseContacts(1.6, pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CloseContacts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A damaged file with every atom at one point: the crowded atoms are found
// without a list of all their pairs.
void BM_CrowdedAtomsAtOnePoint(benchmark::State& state)
{
    CAtomList list;
    const int count = int(state.range(0));
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        list.AtomAt(i)->Set(6, 0.0, 0.0, 0.0);
        list.AtomAt(i)->SetTag(i + 1);
    }
    std::vector<int> tags;
    for (auto _ : state) {
        list.FindAtomsInCloseContact(0.75, tags);
        benchmark::DoNotOptimize(tags.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CrowdedAtomsAtOnePoint)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An input file that selects every atom of a large structure for a group.
void BM_GroupMembershipOfAllAtoms(benchmark::State& state)
{
    CAtomList list;
    const int count = int(state.range(0));
    FillGrid(list, count);
    std::vector<int> tags(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        tags[size_t(i)] = count - i;
    CAtomGroupList& groups = list.GetGroups();
    const CAtomGroup& yes = groups[size_t(groups.FindGroup("Select Normal Modes", "Select Normal Modes (Yes)"))];
    for (auto _ : state)
        yes.SetAtomsMember(&list, tags, true);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GroupMembershipOfAllAtoms)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A box of water molecules, 3.1 Angstrom apart, bonded O-H: every molecule
// after the first is reached through the nearest-atom step of the reordering
// for a Z-matrix, so that step sets the cost.
void FillWaterBox(CAtomList& list, int molecules)
{
    const int side = int(std::ceil(std::cbrt(double(molecules))));
    list.Reset(3 * molecules);
    for (int w = 0; w < molecules; ++w) {
        const double x = 3.1 * (w % side);
        const double y = 3.1 * ((w / side) % side);
        const double z = 3.1 * (w / (side * side));
        list.AtomAt(3 * w)->Set(8, x, y, z);
        list.AtomAt(3 * w + 1)->Set(1, x + 0.96, y, z);
        list.AtomAt(3 * w + 2)->Set(1, x - 0.24, y + 0.93, z);
    }
    for (int i = 0; i < list.Count(); ++i)
        list.AtomAt(i)->SetTag(i + 1);
    for (int w = 0; w < molecules; ++w) {
        for (int h = 1; h <= 2; ++h) {
            CAtom* o = list.AtomAt(3 * w);
            CAtom* hydrogen = list.AtomAt(3 * w + h);
            CBondList first = o->GetBondList();
            first.AddBond(o, hydrogen, CBond::Single, 0);
            o->SetBondList(first);
            CBondList second = hydrogen->GetBondList();
            second.AddBond(hydrogen, o, CBond::Single, 0);
            hydrogen->SetBondList(second);
        }
    }
    list.SetCoordinateSource(4);
}

void BM_ReorderWaterBox(benchmark::State& state)
{
    const int molecules = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CAtomList list;
        FillWaterBox(list, molecules);
        state.ResumeTiming();
        benchmark::DoNotOptimize(list.ReorderForZMatrix(-1, false));
    }
    state.SetItemsProcessed(state.iterations() * 3 * molecules);
}
BENCHMARK(BM_ReorderWaterBox)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// An engine input of count carbons on a 1.5 Angstrom grid, "C(Fragment=k)",
// the fragments in consecutive blocks of equal size numbered 1 .. fragments.
QString WriteFragmentInput(const QTemporaryDir& dir, int count, int fragments)
{
    const QString path = dir.filePath(QStringLiteral("fragments-%1-%2.com").arg(count).arg(fragments));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write("# sp\n\nFragment numbers on every atom\n\n0 1\n");
    const int side = int(std::ceil(std::cbrt(double(count))));
    char line[128];
    for (int i = 0; i < count; ++i) {
        const int fragment = int((long long)i * fragments / count) + 1;
        const int n = std::snprintf(line, sizeof line, " C(Fragment=%d) %10.4f %10.4f %10.4f\n", fragment,
                                    1.5 * (i % side), 1.5 * ((i / side) % side), 1.5 * (i / (side * side)));
        out.write(line, n);
    }
    out.write("\n");
    return path;
}

// Arguments: atoms, fragments. 20 000 fragments of 20 000 atoms puts every
// atom into a group of its own.
void BM_ReadEngineInputWithFragments(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int fragments = int(state.range(1));
    QTemporaryDir dir;
    const QString path = WriteFragmentInput(dir, count, fragments);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the input");
        return;
    }
    for (auto _ : state) {
        CConnectionKCOM reader(path, CFileOpenInfo(path, CConnectionKCOM::FileTypeCode, 0));
        const std::unique_ptr<CError> message = reader.TakeResultMessage();
        const CResultData* record = reader.RecordCount() > 0 ? reader.GetResultData(1) : nullptr;
        if (message || !record || record->atomList->Count() != count
            || record->atomList->GetGroups().CountGroupsOfClass(QStringLiteral("Korvane Fragment"))
                   != std::max(fragments, 3)) {
            state.SkipWithError("the input was not read as written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadEngineInputWithFragments)
    ->Args({ 20000, 1 })
    ->Args({ 20000, 100 })
    ->Args({ 2000, 2000 })
    ->Args({ 5000, 5000 })
    ->Args({ 20000, 20000 })
    ->Unit(benchmark::kMillisecond);

// Atoms of three elements scattered through a box of 2.2 cubic Angstrom per
// atom; every second atom is a copy of a random earlier one moved by less
// than the tolerance, as a structure expanded by symmetry lists them. With a cell the box is its unit cell and the
// copies may also sit a lattice step away; fractional lists hold fractions of
// that box.
enum class DuplicateLayout { Cartesian, Periodic, Fractional };

void FillWithCopies(CAtomList& list, int count, DuplicateLayout layout, double edge)
{
    std::mt19937 random(7u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> shift(-0.004, 0.004);
    std::uniform_int_distribution<int> step(-1, 1);
    const double scale = layout == DuplicateLayout::Fractional ? 1.0 : edge;
    const double lattice = layout == DuplicateLayout::Periodic ? edge : 0.0;
    const int elements[3] = { 6, 7, 8 };
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        CAtom* atom = list.AtomAt(i);
        if (i % 2 == 0 || i < 2) {
            atom->Set(elements[i % 3], scale * unit(random), scale * unit(random), scale * unit(random));
        } else {
            const CAtom* source = list.AtomAt(int(unit(random) * (i - 1)));
            const double* p = source->Position();
            atom->Set(source->AtomicNumber(), p[0] + shift(random) + lattice * step(random),
                      p[1] + shift(random) + lattice * step(random), p[2] + shift(random));
        }
    }
    for (int i = 0; i < count; ++i)
        list.AtomAt(i)->SetTag(i + 1);
    list.SetCoordinateSource(layout == DuplicateLayout::Fractional ? 6 : 4);
}

void RunRemoveDuplicates(benchmark::State& state, DuplicateLayout layout)
{
    const int count = int(state.range(0));
    const double edge = 1.3 * std::cbrt(double(count));
    CPBCData cell;
    if (layout == DuplicateLayout::Periodic) {
        cell.SetLatticeDimension(3, false);
        const double origin[3] = { 0, 0, 0 };
        const double corners[3][3] = { { edge, 0, 0 }, { 0, edge, 0 }, { 0, 0, edge } };
        cell.VertexOfType(CPBCVert::O)->SetPos(origin);
        cell.VertexOfType(CPBCVert::A)->SetPos(corners[0]);
        cell.VertexOfType(CPBCVert::B)->SetPos(corners[1]);
        cell.VertexOfType(CPBCVert::C)->SetPos(corners[2]);
        cell.UpdateCell(5, false);
    }
    int left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CAtomList list;
        FillWithCopies(list, count, layout, edge);
        state.ResumeTiming();
        list.RemoveDuplicateAtoms(0.01, layout == DuplicateLayout::Periodic ? &cell : nullptr, nullptr, false);
        left = list.Count();
    }
    state.counters["left"] = left;
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_RemoveDuplicates(benchmark::State& state)
{
    RunRemoveDuplicates(state, DuplicateLayout::Cartesian);
}
BENCHMARK(BM_RemoveDuplicates)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_RemoveDuplicatesPeriodic(benchmark::State& state)
{
    RunRemoveDuplicates(state, DuplicateLayout::Periodic);
}
BENCHMARK(BM_RemoveDuplicatesPeriodic)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_RemoveDuplicatesFractional(benchmark::State& state)
{
    RunRemoveDuplicates(state, DuplicateLayout::Fractional);
}
// Only up to 20 000 atoms: the search is as fast as in Cartesian space, but
// the removal then re-derives the Z-matrix rows, and with fractional positions
// every atom falls into one cell of that search, which makes the rows
// quadratic in the atom count (about 90 s for 200 000 atoms).
BENCHMARK(BM_RemoveDuplicatesFractional)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
