// A live dihedral change (one slider step, no commit) about the middle bond
// of a long zig-zag chain, with Rotate groups at both ends: half the chain
// turns on each side, so the cost per call must stay about linear in the
// atoms (the group walks, the turn and the reference copy).

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/error.h"

#include "../../benchapp.h"

#include <benchmark/benchmark.h>

namespace {

// Carbons in a planar zig-zag along x, each bonded to the next.
void FillChain(CAtomList& list, int count)
{
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        list.AtomAt(i)->Set(6, 1.25 * i, (i % 2) * 0.9, 0.0);
        list.AtomAt(i)->SetTag(i + 1);
    }
    for (int i = 0; i + 1 < count; ++i) {
        CAtom* a = list.AtomAt(i);
        CAtom* b = list.AtomAt(i + 1);
        CBondList first = a->GetBondList();
        first.AddBond(a, b, CBond::Single, 0);
        a->SetBondList(first);
        CBondList second = b->GetBondList();
        second.AddBond(b, a, CBond::Single, 0);
        b->SetBondList(second);
    }
}

void BM_LiveDihedralChangeOnAChain(benchmark::State& state)
{
    PrepareBenchApplication();
    const int count = int(state.range(0));
    CMolecule molecule;
    FillChain(*molecule.GetAtomList(), count);
    CAtomList& list = *molecule.GetAtomList();
    const int middle = count / 2;
    CRepAtom picks[4];
    for (int k = 0; k < 4; ++k)
        picks[k] = CRepAtom{ list.AtomAt(middle - 2 + k), 0, 0 };
    double value = 180.0;
    for (auto _ : state) {
        // Slider steps back and forth, as a user drags.
        value = value > 0.0 ? -170.0 : 170.0;
        auto error = molecule.ChangeDihedral(value, picks[0], picks[1], picks[2], picks[3], 0, 0, false);
        benchmark::DoNotOptimize(error);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_LiveDihedralChangeOnAChain)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
