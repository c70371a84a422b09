// The PDB residue editor over 10 000 residues of 10 atoms each: binding,
// a refresh, painting a screen of cells and sorting every row by a text key
// (Residue Name), by a two-group key (Highlight) and by a protonation state
// (R Protonated), and deleting half of the residues. Cells and keys read the residues' atoms from one index
// made per refresh, so none of these scans the atom list per residue.
// The same structure holds 1 000 helices of 10 residues each, for the
// secondary-structure editor: binding, sorting by Init Residue ID and by
// Highlight, and deleting 100 helices with their residues and atoms.

#include "../../benchapp.h"
#include "dialogs/pdb/pdbsseditor.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int PDBREBenchResidues = 10000;
constexpr int PDBREBenchAtomsPerResidue = 10;
constexpr int PDBREBenchResiduesPerHelix = 10;

std::unique_ptr<CMolecule> PDBREBenchMolecule()
{
    static const char* const names[4] = { "LYS", "ALA", "HIS", "ASP" };
    auto nameOf = [](int r) { return names[(r * 7) % 4]; };
    auto molecule = std::make_unique<CMolecule>();
    CAtomList& atoms = *molecule->GetAtomList();
    atoms.Reset(PDBREBenchResidues * PDBREBenchAtomsPerResidue);
    CPDBData data;
    for (int r = 0; r < PDBREBenchResidues; ++r) {
        // Names in no order along the chain.
        const char* name = nameOf(r);
        data.AppendResidue(QString::asprintf("%s %c%4d ", name, 'A' + (r / 1000) % 26, r % 1000 + 1));
        for (int k = 0; k < PDBREBenchAtomsPerResidue; ++k) {
            const int i = r * PDBREBenchAtomsPerResidue + k;
            CAtom* atom = atoms.AtomAt(i);
            atom->Set(k == 0 ? 7 : 6, 1.5 * (i % 100), 1.5 * ((i / 100) % 100), 1.5 * (i / 10000));
            CPDBAtomData pdb;
            pdb.m_ResidueIndex = r + 1;
            pdb.m_ResidueName = QLatin1String(name);
            pdb.m_ResidueNumber = r % 1000 + 1;
            pdb.m_AtomName = QStringLiteral(" C%1 ").arg(k);
            pdb.m_ChainID = char('A' + (r / 1000) % 26);
            pdb.AddStructureItem(r / PDBREBenchResiduesPerHelix + 1);
            atom->SetPDBData(pdb);
        }
    }
    // Helices in residue order, each on one chain.
    for (int first = 0; first < PDBREBenchResidues; first += PDBREBenchResiduesPerHelix) {
        const int last = first + PDBREBenchResiduesPerHelix - 1;
        const char chain = char('A' + (first / 1000) % 26);
        data.AddHelixFromPDB(QString::asprintf("HELIX  %3d %3d %s %c %4d  %s %c %4d  1%30s %5d",
                                               first / PDBREBenchResiduesPerHelix % 999 + 1,
                                               first / PDBREBenchResiduesPerHelix % 1000, nameOf(first), chain,
                                               first % 1000 + 1, nameOf(last), chain, last % 1000 + 1, "",
                                               PDBREBenchResiduesPerHelix));
    }
    atoms.RenumberTags();
    atoms.SetPDBData(data);
    return molecule;
}

void BM_PDBResidueEditorBind(benchmark::State& state)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = PDBREBenchMolecule();
    CPDBResidueEditor editor;
    for (auto _ : state) {
        editor.SetMolecule(molecule.get());
        editor.SetMolecule(nullptr);
    }
}
BENCHMARK(BM_PDBResidueEditorBind)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PDBResidueEditorRefresh(benchmark::State& state)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = PDBREBenchMolecule();
    CPDBResidueEditor editor;
    editor.SetMolecule(molecule.get());
    for (auto _ : state)
        editor.MoleculeUpdatedSlot();
}
BENCHMARK(BM_PDBResidueEditorRefresh)->Unit(benchmark::kMillisecond)->Iterations(4);

// A screen of cells after a refresh, so each paint builds the index anew.
void BM_PDBResidueEditorPaintScreen(benchmark::State& state)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = PDBREBenchMolecule();
    CPDBResidueEditor editor;
    editor.SetMolecule(molecule.get());
    editor.resize(1200, 900);
    editor.show();
    for (auto _ : state) {
        editor.MoleculeUpdatedSlot();
        // A grab paints every visible cell now, exposed or not.
        benchmark::DoNotOptimize(editor.Table()->viewport()->grab());
    }
}
BENCHMARK(BM_PDBResidueEditorPaintScreen)->Unit(benchmark::kMillisecond)->Iterations(4);

void PDBREBenchSortAll(benchmark::State& state, int col)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = PDBREBenchMolecule();
    CPDBResidueEditor editor;
    editor.SetMolecule(molecule.get());
    bool ascending = true;
    for (auto _ : state) {
        editor.SortRows(col, ascending, true);
        ascending = !ascending;
    }
    state.SetLabel(std::to_string(editor.RowMap().size()) + " rows");
}

void BM_PDBResidueEditorSortByName(benchmark::State& state)
{
    PDBREBenchSortAll(state, 5);
}
BENCHMARK(BM_PDBResidueEditorSortByName)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PDBResidueEditorSortByHighlight(benchmark::State& state)
{
    PDBREBenchSortAll(state, 1);
}
BENCHMARK(BM_PDBResidueEditorSortByHighlight)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PDBResidueEditorSortBySidechainProtonation(benchmark::State& state)
{
    PDBREBenchSortAll(state, 12);
}
BENCHMARK(BM_PDBResidueEditorSortBySidechainProtonation)->Unit(benchmark::kMillisecond)->Iterations(4);

// ---- the secondary-structure editor over the same structure ----

void BM_PDBSecondaryStructureEditorBind(benchmark::State& state)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = PDBREBenchMolecule();
    CPDBSecondaryStructureEditor editor;
    for (auto _ : state) {
        editor.SetMolecule(molecule.get());
        editor.SetMolecule(nullptr);
    }
    editor.SetMolecule(molecule.get());
    state.SetLabel(std::to_string(editor.RowMap().size()) + " rows");
}
BENCHMARK(BM_PDBSecondaryStructureEditorBind)->Unit(benchmark::kMillisecond)->Iterations(4);

void PDBSSEBenchSortAll(benchmark::State& state, int col)
{
    PrepareBenchApplication();
    std::unique_ptr<CMolecule> molecule = PDBREBenchMolecule();
    CPDBSecondaryStructureEditor editor;
    editor.SetMolecule(molecule.get());
    bool ascending = false;
    for (auto _ : state) {
        editor.SortRows(col, ascending, true);
        ascending = !ascending;
    }
    state.SetLabel(std::to_string(editor.RowMap().size()) + " rows");
}

void BM_PDBSecondaryStructureEditorSortByInitResidue(benchmark::State& state)
{
    PDBSSEBenchSortAll(state, 8);
}
BENCHMARK(BM_PDBSecondaryStructureEditorSortByInitResidue)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PDBSecondaryStructureEditorSortByHighlight(benchmark::State& state)
{
    PDBSSEBenchSortAll(state, 3);
}
BENCHMARK(BM_PDBSecondaryStructureEditorSortByHighlight)->Unit(benchmark::kMillisecond)->Iterations(4);

// 100 helices spread over the chains, their residues and atoms, one undo step.
void BM_PDBSecondaryStructureEditorDelete100(benchmark::State& state)
{
    PrepareBenchApplication();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CMolecule> molecule = PDBREBenchMolecule();
        CPDBSecondaryStructureEditor editor;
        editor.SetMolecule(molecule.get());
        for (int row = 0; row < 1000; row += 10) {
            int first = row, last = row;
            editor.Table()->AddRowRangeSelection(first, last);
        }
        state.ResumeTiming();
        editor.DeleteSelectedSecondaryStructuresSlot();
        state.PauseTiming();
        const int rows = int(editor.RowMap().size());
        editor.SetMolecule(nullptr);
        molecule.reset();
        state.ResumeTiming();
        state.SetLabel(std::to_string(rows) + " rows left");
    }
}
BENCHMARK(BM_PDBSecondaryStructureEditorDelete100)->Unit(benchmark::kMillisecond)->Iterations(2);

// Deleting half of the residues (5 000 of 10 000, 50 000 of 100 000 atoms,
// each of the 1 000 helices losing some): the atoms' residue indexes and item
// lists follow all removals in one pass over the atoms.
void BM_PDBResidueEditorDeleteHalfTheResidues(benchmark::State& state)
{
    PrepareBenchApplication();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CMolecule> molecule = PDBREBenchMolecule();
        CPDBResidueEditor editor;
        editor.SetMolecule(molecule.get());
        // In every 20 residues the last five of the first ten and the first
        // and last four of the second ten.
        for (int row = 0; row < PDBREBenchResidues; ++row) {
            const int k = row % 20;
            if (k < 10 ? k >= 5 : (k == 10 || k >= 16)) {
                int first = row, last = row;
                editor.Table()->AddRowRangeSelection(first, last);
            }
        }
        QAction* remove = CPDBTableEditor::MenuItem(
            CPDBTableEditor::MenuItem(editor.EditMenu(), CPDBTableEditor::DeleteItem)->menu(),
            CPDBTableEditor::DeleteSelectedItem);
        state.ResumeTiming();
        remove->trigger();
        state.PauseTiming();
        state.SetLabel(std::to_string(molecule->GetAtomList()->Count()) + " atoms, "
                       + std::to_string(molecule->GetAtomList()->GetPDBData().SecondaryStructureCount())
                       + " helices left");
        editor.SetMolecule(nullptr);
        molecule.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PDBResidueEditorDeleteHalfTheResidues)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
