// The connection editor's check with autofixing: a branched molecule against
// a random renumbering of itself (the repair steps, the graph matching and
// the atom groups all run), and many geometries already in one order.

#include "dialogs/atomlist/connectioneditor.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"

#include "../../benchapp.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace {

// One atom of the generated tree. Its own tag is its index in the vector plus one, and a parent is
// appended before its children, so a parent's tag is smaller than the child's.
struct Atom
{
    int element;
    int parent; // 1-based tag, 0 for the root
};

// Carbons on a randomly branched tree (at most four neighbours each),
// filled up with hydrogens to four bonds, count atoms in all.
std::vector<Atom> BranchedMolecule(int count, unsigned seed)
{
    // A fixed seed and the plain remainder below give the same tree on each run, so timings stay
    // comparable.
    std::mt19937 random(seed);
    std::vector<Atom> atoms{ { 6, 0 } };
    std::vector<int> bonds{ 0 };
    // A tree of c carbons has c - 1 bonds and so room for 4c - 2(c - 1) = 2c + 2 hydrogens. With c
    // = count / 3 that is enough to reach count: 150 atoms give 50 carbons with room for 102
    // hydrogens, of which 100 are used.
    const int carbons = count / 3;
    while (int(atoms.size()) < carbons) {
        const int parent = int(random() % atoms.size());
        // A carbon with three bonds is passed over, so each keeps a place for a hydrogen. The loop
        // still ends, because the newest carbon has at most one bond and can be drawn as a parent.
        if (bonds[size_t(parent)] >= 3)
            continue;
        ++bonds[size_t(parent)];
        atoms.push_back({ 6, parent + 1 });
        bonds.push_back(1);
    }
    // Carbons are filled in tag order, so when count is reached early the last ones stay short of
    // four bonds.
    for (int c = 0; c < carbons && int(atoms.size()) < count; ++c) {
        while (bonds[size_t(c)] < 4 && int(atoms.size()) < count) {
            ++bonds[size_t(c)];
            atoms.push_back({ 1, c + 1 });
        }
    }
    return atoms;
}

// Builds the molecule with its atoms listed in the given order: order[i] is the tag of the atom
// placed at index i. It must be a permutation of 1 to the number of atoms, since its values index
// both vectors here.
void Fill(CMolecule* molecule, const std::vector<Atom>& atoms, const std::vector<int>& order)
{
    CAtomList* list = molecule->GetAtomList();
    const int count = int(atoms.size());
    list->Reset(count);
    // The inverse of order, indexed by tag with slot 0 unused. Order {3, 1, 2} gives position[3] =
    // 0, position[1] = 1 and position[2] = 2.
    std::vector<int> position(size_t(count) + 1, 0);
    for (int i = 0; i < count; ++i)
        position[size_t(order[size_t(i)])] = i;
    for (int i = 0; i < count; ++i) {
        const int tag = order[size_t(i)];
        // Coordinates follow from the tag, not from the list index, so an atom sits at the same
        // point in every copy and only the numbering differs. The points lie on a helix and do not
        // reflect the bonds, which are set explicitly below.
        list->AtomAt(i)->Set(atoms[size_t(tag - 1)].element, 1.5 * std::cos(tag), 1.5 * std::sin(tag), 0.4 * tag);
    }
    list->RenumberTags();
    for (int tag = 1; tag <= count; ++tag) {
        const int parent = atoms[size_t(tag - 1)].parent;
        if (parent == 0)
            continue;
        CAtom* a = list->AtomAt(position[size_t(tag)]);
        CAtom* b = list->AtomAt(position[size_t(parent)]);
        // The bond is entered in the lists of both atoms, each time with the owner of the list
        // first. The list is changed as a local copy, so it has to be set back on the atom.
        CBondList first = a->GetBondList();
        first.AddBond(a, b, CBond::Single, 0);
        a->SetBondList(first);
        CBondList second = b->GetBondList();
        second.AddBond(b, a, CBond::Single, 0);
        b->SetBondList(second);
    }
}

// Drops Qt messages, so that printing them neither clutters the results nor adds to the measured
// time.
void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

std::vector<int> Identity(int count)
{
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 1);
    return order;
}

void BM_AutofixRandomRenumbering(benchmark::State& state)
{
    PrepareBenchApplication();
    // The handler holds for the whole process, so the previous one is kept and put back after the
    // loop.
    const QtMessageHandler previous = qInstallMessageHandler(Silent);
    const int count = int(state.range(0));
    const std::vector<Atom> atoms = BranchedMolecule(count, 80);
    std::mt19937 random(7);
    std::vector<int> shuffled = Identity(count);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a fresh pair, because the check with autofixing may change the
        // molecules and a later pass would then start from repaired ones. Building the pair is
        // kept out of the timing.
        auto group = std::make_unique<CMolGroup>(1);
        CMolecule* reference = group->NewMolecule(false, false, nullptr);
        Fill(reference, atoms, Identity(count));
        Fill(group->NewMolecule(false, false, nullptr), atoms, shuffled);
        group->SetCurrentMolecule(reference);
        CConnectionEditor editor;
        editor.SetMolGroup(group.get());
        state.ResumeTiming();
        result = editor.CheckConnections(true);
        benchmark::DoNotOptimize(result);
    }
    qInstallMessageHandler(previous);
    state.counters["verdict"] = result;
}
BENCHMARK(BM_AutofixRandomRenumbering)->Arg(150)->Arg(450)->Arg(900)->Unit(benchmark::kMillisecond);

void BM_AutofixManyGeometriesInOneOrder(benchmark::State& state)
{
    PrepareBenchApplication();
    const QtMessageHandler previous = qInstallMessageHandler(Silent);
    const int count = int(state.range(0));
    const int geometries = int(state.range(1));
    const std::vector<Atom> atoms = BranchedMolecule(count, 81);
    // The group is built once and checked again in each iteration; all its molecules have the same
    // order and the same coordinates.
    auto group = std::make_unique<CMolGroup>(1);
    for (int k = 0; k < geometries; ++k)
        Fill(group->NewMolecule(false, false, nullptr), atoms, Identity(count));
    group->SetCurrentMolecule(group->MoleculeAt(0));
    CConnectionEditor editor;
    editor.SetMolGroup(group.get());
    int result = 0;
    for (auto _ : state) {
        result = editor.CheckConnections(true);
        benchmark::DoNotOptimize(result);
    }
    qInstallMessageHandler(previous);
    state.counters["verdict"] = result;
}
BENCHMARK(BM_AutofixManyGeometriesInOneOrder)->Args({ 100, 50 })->Unit(benchmark::kMillisecond);

// Ring systems: every atom of a ring of equal atoms can stand for its
// neighbours, so the graph matching tries many candidates on each level.
struct Graph
{
    std::vector<int> elements;
    std::vector<std::pair<int, int>> bonds; // 1-based tags
};

// Returns the tag of the new atom, which is the element count after the append.
int AddAtom(Graph& graph, int element)
{
    graph.elements.push_back(element);
    return int(graph.elements.size());
}

// Fills each carbon up to the given valence with hydrogens.
void AddHydrogens(Graph& graph, int valence)
{
    std::vector<int> degree(graph.elements.size() + 1, 0);
    for (const auto& bond : graph.bonds) {
        ++degree[size_t(bond.first)];
        ++degree[size_t(bond.second)];
    }
    // Taken before the loop, because AddAtom lengthens elements; a bound read afresh would give
    // the new hydrogens hydrogens of their own and run past the end of degree.
    const int carbons = int(graph.elements.size());
    for (int c = 1; c <= carbons; ++c) {
        for (int k = degree[size_t(c)]; k < valence; ++k)
            graph.bonds.push_back({ c, AddAtom(graph, 1) });
    }
}

// A cycloalkane of n carbons.
Graph Cycloalkane(int n)
{
    Graph graph;
    for (int i = 0; i < n; ++i)
        AddAtom(graph, 6);
    // The remainder closes the ring: for n = 6, atom 5 is bonded to 6 and atom 6 to 1. A ring
    // needs n of at least 3, as n = 2 would list the same bond twice.
    for (int i = 1; i <= n; ++i)
        graph.bonds.push_back({ i, i % n + 1 });
    AddHydrogens(graph, 4);
    return graph;
}

// A tube of fused six-rings: rows of an even number of carbons around, each
// carbon bonded to its two neighbours in the row and to one in the row above
// or below; the open ends carry hydrogens.
Graph Tube(int rows, int around)
{
    Graph graph;
    for (int i = 0; i < rows * around; ++i)
        AddAtom(graph, 6);
    // Columns wrap around the tube: with 6 around, tag(1, 6) is 7, the same as tag(1, 0).
    auto tag = [around](int row, int column) { return row * around + (column + around) % around + 1; };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < around; ++column) {
            graph.bonds.push_back({ tag(row, column), tag(row, column + 1) });
            // Where row + column is even the carbon is bonded to the next row, otherwise to the
            // previous one, whose sum is then even. An even number around keeps this alternation
            // intact across the seam.
            if (row + 1 < rows && (row + column) % 2 == 0)
                graph.bonds.push_back({ tag(row, column), tag(row + 1, column) });
        }
    }
    // Only the end rows have carbons with two bonds, half of each row. A tube of 2 rows of 6 thus
    // gets 6 hydrogens and has 18 atoms.
    AddHydrogens(graph, 3);
    return graph;
}

// Does for a bond list what Fill does for a tree, with the same meaning of order and the same
// coordinates by tag; rings need this form because an atom there has no single parent.
void FillGraph(CMolecule* molecule, const Graph& graph, const std::vector<int>& order)
{
    CAtomList* list = molecule->GetAtomList();
    const int count = int(graph.elements.size());
    list->Reset(count);
    std::vector<int> position(size_t(count) + 1, 0);
    for (int i = 0; i < count; ++i) {
        const int tag = order[size_t(i)];
        position[size_t(tag)] = i;
        list->AtomAt(i)->Set(graph.elements[size_t(tag - 1)], 1.5 * std::cos(tag), 1.5 * std::sin(tag), 0.4 * tag);
    }
    list->RenumberTags();
    for (const auto& bond : graph.bonds) {
        CAtom* a = list->AtomAt(position[size_t(bond.first)]);
        CAtom* b = list->AtomAt(position[size_t(bond.second)]);
        CBondList first = a->GetBondList();
        first.AddBond(a, b, CBond::Single, 0);
        a->SetBondList(first);
        CBondList second = b->GetBondList();
        second.AddBond(b, a, CBond::Single, 0);
        b->SetBondList(second);
    }
}

// Times the check of a graph against its own shuffled copy, with new molecules for each iteration
// as in BM_AutofixRandomRenumbering.
void RunRenumbered(benchmark::State& state, const Graph& graph)
{
    PrepareBenchApplication();
    const QtMessageHandler previous = qInstallMessageHandler(Silent);
    const int count = int(graph.elements.size());
    std::mt19937 random(11);
    std::vector<int> shuffled = Identity(count);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto group = std::make_unique<CMolGroup>(1);
        CMolecule* reference = group->NewMolecule(false, false, nullptr);
        FillGraph(reference, graph, Identity(count));
        FillGraph(group->NewMolecule(false, false, nullptr), graph, shuffled);
        group->SetCurrentMolecule(reference);
        CConnectionEditor editor;
        editor.SetMolGroup(group.get());
        state.ResumeTiming();
        result = editor.CheckConnections(true);
        benchmark::DoNotOptimize(result);
    }
    qInstallMessageHandler(previous);
    // The benchmark arguments give only ring or cube sizes, so the atom count is reported too: a
    // cycloalkane of 50 carbons has 150 atoms.
    state.counters["atoms"] = count;
    state.counters["verdict"] = result;
}

void BM_AutofixCycloalkane(benchmark::State& state)
{
    RunRenumbered(state, Cycloalkane(int(state.range(0))));
}
BENCHMARK(BM_AutofixCycloalkane)->Arg(6)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_AutofixRingTube(benchmark::State& state)
{
    RunRenumbered(state, Tube(int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_AutofixRingTube)->Args({ 2, 6 })->Args({ 4, 6 })->Args({ 6, 6 })->Args({ 8, 6 })->Args({ 4, 10 })->Args({ 10, 10 })->Args({ 20, 10 })->Args({ 30, 10 })
    ->Unit(benchmark::kMillisecond);

// A cube of one element, each atom bonded to its neighbours along the three
// axes (a cluster cut from a simple cubic crystal).
Graph Cluster(int side)
{
    Graph graph;
    for (int i = 0; i < side * side * side; ++i)
        AddAtom(graph, 14);
    // Tags run fastest along z: for side 3, tag(1, 2, 0) = (1 * 3 + 2) * 3 + 0 + 1 = 16.
    auto tag = [side](int x, int y, int z) { return (x * side + y) * side + z + 1; };
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            for (int z = 0; z < side; ++z) {
                // Looking only towards larger coordinates enters each bond once and leaves the
                // surface open. Side 3 gives 54 bonds, with 3 neighbours at a corner and 6 at the
                // centre.
                if (x + 1 < side)
                    graph.bonds.push_back({ tag(x, y, z), tag(x + 1, y, z) });
                if (y + 1 < side)
                    graph.bonds.push_back({ tag(x, y, z), tag(x, y + 1, z) });
                if (z + 1 < side)
                    graph.bonds.push_back({ tag(x, y, z), tag(x, y, z + 1) });
            }
        }
    }
    return graph;
}

void BM_AutofixCluster(benchmark::State& state)
{
    RunRenumbered(state, Cluster(int(state.range(0))));
}
BENCHMARK(BM_AutofixCluster)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
