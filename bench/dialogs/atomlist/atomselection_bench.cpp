// The atom selection editor on a generated 95 000-atom chain with PDB
// residues of five atoms: select all, the tag list "1-95000", the growth
// slider from 0 to 10 by bond and by PDB residue, and a click in the view's
// click mode on the whole chain as one fragment. Each must stay linear in the
// atoms (tags, levels and residue members are looked up, not searched).

#include "dialogs/atomlist/atomselectionwidget.h"
#include "graphics/windows/graphicview.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/slider.h"

#include "../../benchapp.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {

const int ChainAtoms = 95000;
const int AtomsPerResidue = 5;

std::unique_ptr<CMolecule> ChainWithResidues(int count)
{
    auto molecule = std::make_unique<CMolecule>();
    CAtomList& atoms = *molecule->GetAtomList();
    atoms.Reset(count);
    CPDBData data;
    for (int residue = 1; residue <= (count + AtomsPerResidue - 1) / AtomsPerResidue; ++residue)
        data.AppendResidue(QStringLiteral("GLY A%1 ").arg(residue, 4));
    atoms.SetPDBData(data);
    for (int i = 0; i < count; ++i) {
        CAtom* atom = atoms.AtomAt(i);
        atom->Set(6, 1.5 * i, 0, 0);
        atom->SetTag(i + 1);
        CPDBAtomData pdb;
        pdb.m_ResidueIndex = i / AtomsPerResidue + 1;
        atom->SetPDBData(pdb);
    }
    for (int i = 1; i < count; ++i) {
        CAtom* a = atoms.AtomAt(i - 1);
        CAtom* b = atoms.AtomAt(i);
        CBondList first = a->GetBondList();
        first.AddBond(a, b, CBond::Single, 0);
        a->SetBondList(first);
        CBondList second = b->GetBondList();
        second.AddBond(b, a, CBond::Single, 0);
        b->SetBondList(second);
    }
    return molecule;
}

struct Editor
{
    Editor()
        : molecule(ChainWithResidues(ChainAtoms))
    {
        editor.SetMolecule(molecule.get());
    }
    std::unique_ptr<CMolecule> molecule;
    CAtomSelectionWidget editor;
};

void BM_SelectAll(benchmark::State& state)
{
    PrepareBenchApplication();
    Editor bench;
    for (auto _ : state) {
        bench.editor.SelectAllAtomsSlot();
        state.PauseTiming();
        bench.editor.DeselectAllAtomsSlot();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ChainAtoms);
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

void BM_FullTagList(benchmark::State& state)
{
    PrepareBenchApplication();
    Editor bench;
    std::vector<int> tags(ChainAtoms);
    std::iota(tags.begin(), tags.end(), 1);
    for (auto _ : state) {
        bench.editor.AtomTagEditorSlot(tags);
        state.PauseTiming();
        bench.editor.DeselectAllAtomsSlot();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ChainAtoms);
}
BENCHMARK(BM_FullTagList)->Unit(benchmark::kMillisecond);

// From the middle atom, the slider one step at a time from 0 to 10.
void BM_Growth(benchmark::State& state)
{
    PrepareBenchApplication();
    Editor bench;
    const int mode = int(state.range(0));
    bench.editor.GrowthModeBox()->setCurrentIndex(mode);
    bench.editor.ExpandSelectionModeSlot();
    CAtom* start = bench.molecule->GetAtomList()->AtomAt(ChainAtoms / 2);
    for (auto _ : state) {
        bench.editor.SelectAtoms({start});
        for (int value = 1; value <= 10; ++value)
            bench.editor.GrowthSlider()->setValue(value);
        state.PauseTiming();
        bench.editor.DeselectAllAtomsSlot();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ChainAtoms);
}
BENCHMARK(BM_Growth)
    ->Arg(CAtomSelectionWidget::BondGrowth)
    ->Arg(CAtomSelectionWidget::ResidueGrowth)
    ->Unit(benchmark::kMillisecond);

// A view whose pick always hits the chain's first atom.
class PickingView : public CGraphicView
{
public:
    CRepAtom PickAtom(int, int) override { return CRepAtom{atom, 0, 0}; }
    CAtom* atom = nullptr;
};

// A click with the whole-fragment key on a chain of the given length: every
// atom of the fragment is selected at once.
void BM_FragmentClick(benchmark::State& state)
{
    PrepareBenchApplication();
    const int count = int(state.range(0));
    std::unique_ptr<CMolecule> molecule = ChainWithResidues(count);
    PickingView view;
    view.CreateAtomSelectionWidget();
    CAtomSelectionWidget* editor = view.AtomSelectionWidget();
    editor->SetMolecule(molecule.get());
    editor->SetMouseSelectionMode(CAtomSelectionWidget::ClickMouseMode);
    view.atom = molecule->GetAtomList()->AtomAt(0);
    for (auto _ : state) {
        molecule->HandleClick(5, 5, 0, 1, &view, true);
        state.PauseTiming();
        editor->DeselectAllAtomsSlot();
        state.ResumeTiming();
    }
    editor->SetMolecule(nullptr);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FragmentClick)->Arg(5000)->Arg(ChainAtoms)->Unit(benchmark::kMillisecond);

} // namespace
