// The atom list editor on 100 000 atoms: binding the molecule, the refresh
// after one appended atom, and painting a screen of cells. Each must stay
// linear in the atoms (or independent of them for the paint).

#include "benchapp.h"
#include "dialogs/atomlisteditor.h"
#include "dialogs/table.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/molecule.h"

#include <QPixmap>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Atoms = 100000;

// Fills a block of 100 by 100 by 10 carbons, 1.4 apart, with x running fastest: atom 12345 gets
// column 45, row 23 and layer 1, so it lies at (63.0, 32.2, 1.4).
std::unique_ptr<CMolecule> BigMolecule()
{
    auto molecule = std::make_unique<CMolecule>();
    CAtomList& atoms = *molecule->GetAtomList();
    atoms.Reset(Atoms);
    for (int i = 0; i < Atoms; ++i)
        atoms.AtomAt(i)->Set(6, 1.4 * (i % 100), 1.4 * (i / 100 % 100), 1.4 * (i / 10000));
    return molecule;
}

void BM_AtomListEditorBind(benchmark::State& state)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = BigMolecule();
    for (auto _ : state) {
        state.PauseTiming();
        // A new editor in each pass makes every timed SetMolecule a first bind. Building and
        // deleting the editor stay outside the timing.
        auto editor = std::make_unique<CAtomListEditor>(nullptr, "atom_list_editor", true);
        state.ResumeTiming();
        editor->SetMolecule(molecule.get());
        benchmark::DoNotOptimize(editor->Table()->numRows());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AtomListEditorBind)->Unit(benchmark::kMillisecond);

void BM_AtomListEditorRefreshAfterAppend(benchmark::State& state)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = BigMolecule();
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    editor.SetMolecule(molecule.get());
    CAtomList& atoms = *molecule->GetAtomList();
    for (auto _ : state) {
        state.PauseTiming();
        // The appended hydrogen is not taken out again, so each pass refreshes a list one atom
        // longer than the last.
        atoms.AddAtom(new CAtom(1, 0, 0, -2), false, false);
        state.ResumeTiming();
        editor.UpdateTable();
    }
    state.SetLabel(std::to_string(editor.Table()->numRows()) + " rows");
}
// The fixed count limits that growth to 20 atoms on 100 000, which keeps the passes comparable.
BENCHMARK(BM_AtomListEditorRefreshAfterAppend)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AtomListEditorPaintScreen(benchmark::State& state)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = BigMolecule();
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    editor.SetMolecule(molecule.get());
    editor.resize(1200, 900);
    // Scrolls to model row 50 000, so the painted cells come from the middle of the table.
    editor.Table()->scrollTo(editor.Table()->model()->index(Atoms / 2, 0));
    for (auto _ : state) {
        // grab() renders the viewport into a pixmap, so the editor need not be shown.
        QPixmap screen = editor.Table()->viewport()->grab();
        benchmark::DoNotOptimize(screen.width());
    }
}
BENCHMARK(BM_AtomListEditorPaintScreen)->Unit(benchmark::kMillisecond);

} // namespace
