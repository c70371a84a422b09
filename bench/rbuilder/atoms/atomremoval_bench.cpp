// Removing a tenth of a large protein as the secondary-structure editor does
// it: one call with the atoms of the chosen residues in list order, then the
// signal. Alanine chains of 100 residues lie side by side, bonded, with rows
// derived from the geometry; the ten residues 41..50 of every chain go, so
// the atoms after each gap lose references and need new ones. The time per
// removed atom should stay about the same from 10 000 to 100 000 atoms.

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

void AtomRemovalBond(CAtom* a, CAtom* b, int type)
{
    CBondList first = a->GetBondList();
    first.AddBond(a, b, type, 0);
    a->SetBondList(first);
    CBondList second = b->GetBondList();
    second.AddBond(b, a, type, 0);
    b->SetBondList(second);
}

// N, CA, C, O, CB per alanine, the peptide bond to the next residue of the
// chain; chains 8 Angstrom apart.
void AtomRemovalProtein(CAtomList& list, int residues)
{
    static const double residue[5][3] = {
        { 0, 0, 0 }, { 1.458, 0, 0 }, { 2.009, 1.420, 0 }, { 1.251, 2.390, 0 }, { 1.988, -0.773, -1.199 }
    };
    static const int elements[5] = { 7, 6, 6, 8, 6 };
    list.Reset(5 * residues);
    for (int r = 0; r < residues; ++r) {
        const int chain = r / 100;
        const int number = r % 100;
        for (int k = 0; k < 5; ++k) {
            CAtom* atom = list.AtomAt(5 * r + k);
            atom->Set(elements[k], residue[k][0] + 3.332 * number, residue[k][1] + 1.536 * number,
                      residue[k][2] + 8.0 * chain);
            atom->SetTag(5 * r + k + 1);
        }
        AtomRemovalBond(list.AtomAt(5 * r), list.AtomAt(5 * r + 1), CBond::Single);
        AtomRemovalBond(list.AtomAt(5 * r + 1), list.AtomAt(5 * r + 2), CBond::Single);
        AtomRemovalBond(list.AtomAt(5 * r + 2), list.AtomAt(5 * r + 3), CBond::Double);
        AtomRemovalBond(list.AtomAt(5 * r + 1), list.AtomAt(5 * r + 4), CBond::Single);
        if (number > 0)
            AtomRemovalBond(list.AtomAt(5 * r - 3), list.AtomAt(5 * r), CBond::Single);
    }
    list.SetCoordinateSource(4);
    list.UpdateInternalCoordinateData(true, 0, -1, list.AngleLimit(), list.UseBonds());
}

// Argument: atoms (a multiple of 500).
void BM_RemoveResiduesOfEveryChain(benchmark::State& state)
{
    const int residues = int(state.range(0)) / 5;
    CAtomList prepared;
    AtomRemovalProtein(prepared, residues);
    int removed = 0;
    int left = 0;
    // The copy is made and deleted outside the measured time.
    std::unique_ptr<CAtomList> list;
    for (auto _ : state) {
        state.PauseTiming();
        list = std::make_unique<CAtomList>(prepared);
        CAtomPointerList doomed;
        for (int i = 0; i < list->Count(); ++i) {
            const int number = (i / 5) % 100 + 1;
            if (number >= 41 && number <= 50)
                doomed.append(list->AtomAt(i));
        }
        removed = doomed.size();
        state.ResumeTiming();
        list->RemoveAtoms(doomed, true, false);
        left = list->Count();
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["removed"] = removed;
    state.counters["left"] = left;
    state.SetItemsProcessed(state.iterations() * removed);
}
BENCHMARK(BM_RemoveResiduesOfEveryChain)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
