// The atom list editor on 100 000 atoms: binding the molecule, the refresh
// after one appended atom, and painting a screen of cells. Each must stay
// linear in the atoms (or independent of them for the paint).

#include "../../benchapp.h"
#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Atoms = 100000;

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
        atoms.AddAtom(new CAtom(1, 0, 0, -2), false, false);
        state.ResumeTiming();
        editor.UpdateTable();
    }
    state.SetLabel(std::to_string(editor.Table()->numRows()) + " rows");
}
BENCHMARK(BM_AtomListEditorRefreshAfterAppend)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AtomListEditorPaintScreen(benchmark::State& state)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = BigMolecule();
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    editor.SetMolecule(molecule.get());
    editor.resize(1200, 900);
    editor.Table()->scrollTo(editor.Table()->model()->index(Atoms / 2, 0));
    for (auto _ : state) {
        QPixmap screen = editor.Table()->viewport()->grab();
        benchmark::DoNotOptimize(screen.width());
    }
}
BENCHMARK(BM_AtomListEditorPaintScreen)->Unit(benchmark::kMillisecond);

// Every atom highlighted and referring to the three atoms before it: the
// View menu's Z-matrix and exclusive options then run both highlight passes
// over all atoms, and Highlight Crowded Atoms runs on the whole list.
void BM_AtomListEditorHighlightPasses(benchmark::State& state)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = BigMolecule();
    CAtomList& atoms = *molecule->GetAtomList();
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    editor.SetMolecule(molecule.get());
    for (int i = 3; i < Atoms; ++i) {
        CInternalCoord row;
        row.m_Atom = atoms.AtomAt(i);
        row.m_NA = atoms.AtomAt(i - 1);
        row.m_NB = atoms.AtomAt(i - 2);
        row.m_NC = atoms.AtomAt(i - 3);
        atoms.AtomAt(i)->SetInternalCoord(row);
    }
    auto choose = [&editor](int id) { CAtomListEditor::MenuItem(editor.ViewMenu(), id)->trigger(); };
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < Atoms; ++i) {
            CAtomMarkMap marks = atoms.AtomAt(i)->GetMarks();
            marks.SetHighlighted(true, editor.MarksClient());
            marks.SetZMatrixHighlight(true, editor.MarksClient());
            atoms.AtomAt(i)->SetMarks(marks);
        }
        state.ResumeTiming();
        choose(CAtomListEditor::ZMatrixLinksItem);
        choose(CAtomListEditor::CrowdedItem);
        choose(CAtomListEditor::ExclusiveItem);
        state.PauseTiming();
        choose(CAtomListEditor::ExclusiveItem);
        choose(CAtomListEditor::ZMatrixLinksItem);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AtomListEditorHighlightPasses)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
