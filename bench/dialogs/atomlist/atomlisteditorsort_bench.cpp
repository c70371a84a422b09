// The atom list editor's orders: sorting 100 000 rows by X and by PDB atom
// name, and moving the hydrogens of a selection behind its heavy atoms. The
// editor's own work must stay near n log n, never one move per atom; a
// reorder then lets the atom list repair the Z-matrix rows it broke, which
// searches for nearest earlier atoms and so is timed on fewer atoms.

#include "../../benchapp.h"
#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include <QAction>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int SortedAtoms = 100000;

// Heavy atoms and hydrogens alternating, x falling with the tag, PDB atom
// names in no order.
std::unique_ptr<CMolecule> MixedMolecule(int count = SortedAtoms)
{
    auto molecule = std::make_unique<CMolecule>();
    CAtomList& atoms = *molecule->GetAtomList();
    atoms.Reset(count);
    for (int i = 0; i < count; ++i) {
        CAtom* atom = atoms.AtomAt(i);
        atom->Set(i % 2 ? 1 : 6, -1.1 * i, 1.4 * (i % 7), 1.4 * (i % 13));
        CPDBAtomData pdb;
        pdb.m_AtomName = QStringLiteral("A%1").arg((i * 7919) % count);
        pdb.m_ResidueName = QStringLiteral("GLY");
        pdb.m_ResidueNumber = i / 10;
        atom->SetPDBData(pdb);
    }
    atoms.RenumberTags();
    return molecule;
}

void SortAllRows(benchmark::State& state, int column)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = MixedMolecule();
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    editor.SetMolecule(molecule.get());
    bool ascending = true;
    for (auto _ : state) {
        editor.SortRows(column, ascending, true);
        ascending = !ascending;
    }
    state.SetLabel(std::to_string(editor.RowAtoms().size()) + " rows");
}

void BM_AtomListEditorSortByX(benchmark::State& state)
{
    SortAllRows(state, 17);
}
BENCHMARK(BM_AtomListEditorSortByX)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_AtomListEditorSortByPDBAtomName(benchmark::State& state)
{
    SortAllRows(state, 37);
}
BENCHMARK(BM_AtomListEditorSortByPDBAtomName)->Unit(benchmark::kMillisecond)->Iterations(4);

// All rows but the last selected: half of them hydrogens to move.
void BM_AtomListEditorSelectedHydrogensLast(benchmark::State& state)
{
    PrepareBenchApplication();
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CMolecule> molecule = MixedMolecule(count);
        auto editor = std::make_unique<CAtomListEditor>(nullptr, "atom_list_editor", true);
        editor->SetMolecule(molecule.get());
        int first = 0, last = count - 2;
        editor->Table()->AddRowRangeSelection(first, last);
        state.ResumeTiming();
        editor->EditItem(CAtomListEditor::ReorderSelectedHydrogensLastItem)->trigger();
        state.PauseTiming();
        editor.reset();
        molecule.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AtomListEditorSelectedHydrogensLast)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(2500)->Arg(5000);

} // namespace
