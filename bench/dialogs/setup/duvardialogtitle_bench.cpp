// One pass of the setup dialog's change loop with a title of a few words and
// with a pasted one of many thousand letters, which the summary at the top
// cuts to its width on every change.
#include "../../benchapp.h"

#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_SetupDialogChangeWithTitle(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    CAtomList* atoms = molecule.GetAtomList();
    atoms->Reset(3);
    atoms->AtomAt(0)->Set(8, 0.0, 0.0, 0.1);
    atoms->AtomAt(1)->Set(1, 0.96, 0.0, 0.0);
    atoms->AtomAt(2)->Set(1, -0.24, 0.93, 0.0);
    CDuvarDialog dialog(nullptr, "duvar_dialog");
    dialog.SetMolecule(&molecule);
    dialog.ShowDialog(false, true);
    CDuvarDialogData* data = dialog.ActiveData();
    data->m_title = QString(int(state.range(0)), QLatin1Char('x'));
    for (auto _ : state)
        data->NotifyChanged();
    dialog.SetMolecule(nullptr);
}
BENCHMARK(BM_SetupDialogChangeWithTitle)->Arg(40)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
