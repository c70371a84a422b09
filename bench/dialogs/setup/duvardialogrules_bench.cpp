// One pass of the setup dialog's change loop (store, status line, every page
// rule, summaries) on a dialog bound to a large molecule: every update of the
// molecule runs it while the dialog is open, so it must stay linear in the
// atom count. Started by a check box and by the molecule's update signal.
#include "../../benchapp.h"

#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"

#include <QCheckBox>

#include <benchmark/benchmark.h>

namespace {

// A chain of carbon atoms, the last tenth in the Low layer and a counterpoise
// group of its own, so the layer and group rules have work to do.
void FillMolecule(CMolecule& molecule, int count)
{
    CAtomList* atoms = molecule.GetAtomList();
    atoms->Reset(count);
    std::vector<int> lowTags;
    for (int i = 0; i < count; ++i) {
        CAtom* atom = atoms->AtomAt(i);
        atom->Set(6, 1.5 * (i % 100), 1.5 * (i / 100 % 100), 1.5 * (i / 10000));
        atom->SetTag(i + 1);
        if (i >= count - count / 10) {
            CONIOMData oniom = atom->GetONIOMData();
            oniom.m_Layer = CONIOMData::Low;
            atom->SetONIOMData(oniom);
            lowTags.push_back(i + 1);
        }
    }
    CAtomGroupList& groups = atoms->GetGroups();
    const int counterpoise = groups.FindGroupByValue(QStringLiteral("Counterpoise"), 2);
    if (counterpoise >= 0)
        groups[std::size_t(counterpoise)].SetAtomsMember(atoms, lowTags, true);
}

void BM_SetupDialogRulesByCheckBox(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    FillMolecule(molecule, int(state.range(0)));
    CDuvarDialog dialog(nullptr, "duvar_dialog");
    dialog.SetMolecule(&molecule);
    dialog.ShowDialog(false, true);
    dialog.ActiveData()->m_useONIOM = true;
    dialog.ActiveData()->NotifyChanged();
    QCheckBox* tight = dialog.findChild<QCheckBox*>(QStringLiteral("tight"));
    for (auto _ : state)
        tight->click();
    state.SetComplexityN(state.range(0));
    dialog.SetMolecule(nullptr);
}
BENCHMARK(BM_SetupDialogRulesByCheckBox)
    ->Arg(23750)
    ->Arg(47500)
    ->Arg(95000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_SetupDialogRulesByMoleculeUpdate(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    FillMolecule(molecule, int(state.range(0)));
    CDuvarDialog dialog(nullptr, "duvar_dialog");
    dialog.SetMolecule(&molecule);
    dialog.ShowDialog(false, true);
    for (auto _ : state)
        emit molecule.signalUpdate(&molecule);
    state.SetComplexityN(state.range(0));
    dialog.SetMolecule(nullptr);
}
BENCHMARK(BM_SetupDialogRulesByMoleculeUpdate)
    ->Arg(23750)
    ->Arg(47500)
    ->Arg(95000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
