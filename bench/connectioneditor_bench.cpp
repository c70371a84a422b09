// The connection editor's check with autofixing: a branched molecule against
// a random renumbering of itself (the repair steps, the graph matching and
// the atom groups all run), and many geometries already in one order.

#include "dialogs/connectioneditor.h"
#include "main/molgroup.h"
#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/bond.h"
#include "rbuilder/molecule.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

// The atom's own tag is its index in the vector plus 1. A parent stands before its children, so
// parent is smaller than that tag.
struct Atom
{
    int element;
    int parent; // 1-based tag, 0 for the root
};

// Carbons on a randomly branched tree (at most four neighbours each),
// filled up with hydrogens to four bonds, count atoms in all.
std::vector<Atom> BranchedMolecule(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Atom> atoms{ { 6, 0 } };
    std::vector<int> bonds{ 0 };
    const int carbons = count / 3;
    while (int(atoms.size()) < carbons) {
        const int parent = int(random() % atoms.size());
        // A carbon takes at most three carbon neighbours, which leaves each one room for a
        // hydrogen. The loop still ends, since a tree has an end carbon that can take another.
        if (bonds[size_t(parent)] >= 3)
            continue;
        ++bonds[size_t(parent)];
        atoms.push_back({ 6, parent + 1 });
        bonds.push_back(1);
    }
    // A tree of c carbons has room for 2c + 2 hydrogens, enough to reach count: 150 atoms give 50
    // carbons with 102 free places for 100 hydrogens, so the last places stay empty.
    for (int c = 0; c < carbons && int(atoms.size()) < count; ++c) {
        while (bonds[size_t(c)] < 4 && int(atoms.size()) < count) {
            ++bonds[size_t(c)];
            atoms.push_back({ 1, c + 1 });
        }
    }
    return atoms;
}

// Builds the tree in molecule with its atoms listed in the given order: order[i] is the tree tag
// of the atom put at list position i, and order must hold each tag from 1 to count once.
void Fill(CMolecule* molecule, const std::vector<Atom>& atoms, const std::vector<int>& order)
{
    CAtomList* list = molecule->GetAtomList();
    const int count = int(atoms.size());
    list->Reset(count);
    // The inverse of order, with slot 0 unused because tags start at 1: order {3, 1, 2} gives
    // position[3] = 0, position[1] = 1 and position[2] = 2.
    std::vector<int> position(size_t(count) + 1, 0);
    for (int i = 0; i < count; ++i)
        position[size_t(order[size_t(i)])] = i;
    for (int i = 0; i < count; ++i) {
        const int tag = order[size_t(i)];
        // Element and place depend on the tree tag and not on the list position, so a shuffled
        // copy has the same geometry as the reference.
        list->AtomAt(i)->Set(atoms[size_t(tag - 1)].element, 1.5 * std::cos(tag), 1.5 * std::sin(tag), 0.4 * tag);
    }
    list->RenumberTags();
    for (int tag = 1; tag <= count; ++tag) {
        const int parent = atoms[size_t(tag - 1)].parent;
        if (parent == 0)
            continue;
        // Tags here are those of the tree, so the atoms are found through position and not through
        // the tags in the list.
        CAtom* a = list->AtomAt(position[size_t(tag)]);
        CAtom* b = list->AtomAt(position[size_t(parent)]);
        // Each bond is entered in the lists of both its atoms, and an edited list takes effect
        // through SetBondList.
        CBondList first = a->GetBondList();
        first.AddBond(a, b, CBond::Single, 0);
        a->SetBondList(first);
        CBondList second = b->GetBondList();
        second.AddBond(b, a, CBond::Single, 0);
        b->SetBondList(second);
    }
}

// Drops Qt's messages, so that printing them does not count in the timed checks.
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
    const QtMessageHandler previous = qInstallMessageHandler(Silent);
    const int count = int(state.range(0));
    // Fixed seeds here and for the shuffle give every pass and every run the same problem.
    const std::vector<Atom> atoms = BranchedMolecule(count, 80);
    std::mt19937 random(7);
    std::vector<int> shuffled = Identity(count);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The check runs with autofixing and may change the molecules, so each pass starts from a
        // newly built pair.
        auto group = std::make_unique<CMolGroup>(1);
        CMolecule* reference = group->NewMolecule(false, false, nullptr);
        Fill(reference, atoms, Identity(count));
        Fill(group->NewMolecule(false, false, nullptr), atoms, shuffled);
        group->SetCurrentMolecule(reference);
        // Declared after group and so destroyed before it, while the group it was given still
        // exists.
        CConnectionEditor editor;
        editor.SetMolGroup(group.get());
        state.ResumeTiming();
        result = editor.CheckConnections(true);
        benchmark::DoNotOptimize(result);
    }
    qInstallMessageHandler(previous);
    state.counters["verdict"] = result;
}
BENCHMARK(BM_AutofixRandomRenumbering)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_AutofixManyGeometriesInOneOrder(benchmark::State& state)
{
    PrepareBenchApplication();
    const QtMessageHandler previous = qInstallMessageHandler(Silent);
    const int count = int(state.range(0));
    const int geometries = int(state.range(1));
    const std::vector<Atom> atoms = BranchedMolecule(count, 81);
    auto group = std::make_unique<CMolGroup>(1);
    // All geometries have the same atoms, order and coordinates. They are built once, and every
    // pass checks this same group again.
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
    // Puts the earlier handler back, so that benchmarks run later in the process keep their
    // messages.
    qInstallMessageHandler(previous);
    state.counters["verdict"] = result;
}
BENCHMARK(BM_AutofixManyGeometriesInOneOrder)->Args({ 100, 50 })->Unit(benchmark::kMillisecond);

} // namespace
