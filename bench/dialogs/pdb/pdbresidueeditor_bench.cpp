// The PDB residue editor over 10 000 residues of 10 atoms each: binding,
// a refresh, painting a screen of cells and sorting every row by a text key
// (Residue Name), by a two-group key (Highlight) and by a protonation state
// (R Protonated). Cells and keys read the residues' atoms from one index
// made per refresh, so none of these scans the atom list per residue.

#include "../../benchapp.h"
#include "dialogs/pdb/pdbeditors.h"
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

std::unique_ptr<CMolecule> PDBREBenchMolecule()
{
    static const char* const names[4] = { "LYS", "ALA", "HIS", "ASP" };
    auto molecule = std::make_unique<CMolecule>();
    CAtomList& atoms = *molecule->GetAtomList();
    atoms.Reset(PDBREBenchResidues * PDBREBenchAtomsPerResidue);
    CPDBData data;
    for (int r = 0; r < PDBREBenchResidues; ++r) {
        // Names in no order along the chain.
        const char* name = names[(r * 7) % 4];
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
            atom->SetPDBData(pdb);
        }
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

} // namespace
