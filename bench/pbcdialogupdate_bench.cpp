// The cell editor's central update with a bound 100 000-atom crystal: it
// runs at every molecule update, and its embedded atom list is refilled each
// time, so it must stay linear in the atoms.

#include "benchapp.h"
#include "dialogs/pbcdialog.h"
#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/molecule.h"
#include "rbuilder/pbcdata.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Atoms = 100000;

void BM_PBCDialogUpdateControls(benchmark::State& state)
{
    PrepareBenchApplication();
    auto molecule = std::make_unique<CMolecule>();
    molecule->GetPBCData()->SetLatticeDimension(3, false);
    CAtomList& atoms = *molecule->GetAtomList();
    atoms.Reset(Atoms);
    for (int i = 0; i < Atoms; ++i)
        atoms.AtomAt(i)->Set(6, 0.04 * (i % 100), 0.04 * (i / 100 % 100), 0.4 * (i / 10000));
    CPBCDialog dialog(nullptr, "PBC Dialog");
    dialog.SetMolecule(molecule.get());
    dialog.show();
    for (auto _ : state)
        dialog.UpdateControls();
    dialog.SetMolecule(nullptr);
}
BENCHMARK(BM_PBCDialogUpdateControls)->Unit(benchmark::kMillisecond);

} // namespace
