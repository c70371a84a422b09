// The vibration dialog's mode list for 998 atoms (2 994 modes) with every
// value column: binding the molecule (filling the list and loading a mode)
// and sorting a value column both ways.
#include "../../benchapp.h"

#include "dialogs/plots/vibdialog.h"
#include "io/results/resultdata.h"
#include "io/results/vibdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Three modes per atom make 2994 list rows.
const int VibratingAtoms = 998;

// Frequencies and values of both signs, in no order, so sorting has work.
void GiveAllColumns(CMolecule& molecule)
{
    auto* result = new CResultData;
    result->atomList = std::make_unique<CAtomList>();
    // The atoms fill a 10 x 10 grid layer by layer, 1.5 apart; the last, 997, lands at (10.5,
    // 13.5, 13.5).
    for (int i = 0; i < VibratingAtoms; ++i)
        result->atomList->AddAtomCopy(CAtom(6, 1.5 * (i % 10), 1.5 * ((i / 10) % 10), 1.5 * (i / 100)), false, false);
    // Has to come before VibData(0), whose set is filled below; the loop indexes its modes up to
    // numModes without resizing them.
    result->ResetVibData(VibratingAtoms, 0);
    CVibData* set = result->VibData(0);
    set->flags = 0x7F;
    set->numModes = 3 * VibratingAtoms;
    for (int m = 0; m < set->numModes; ++m) {
        CVibMode& mode = set->modes[size_t(m)];
        mode.modeNumber = m + 1;
        // Stepping the sine by 0.7 radians scatters the values yet repeats them in every run: mode
        // index 0 gives 0, index 1 about 2577 and index 5 about -1403.
        mode.frequency = 4000.0 * std::sin(m * 0.7);
        mode.irIntensity = 100.0 * std::fabs(std::cos(m * 0.3));
        mode.rotationalStrength = 10.0 * std::sin(m * 1.3);
        mode.ramanActivity = 50.0 * std::fabs(std::sin(m * 0.9));
        for (int k = 0; k < 3; ++k) {
            mode.raman[size_t(k)] = std::fabs(std::cos(m * 0.1 * (k + 1)));
            mode.roa[size_t(k)] = std::sin(m * 0.2 * (k + 1));
        }
        // The absolute value keeps this ratio within 0 to 0.75, and the next within 0 to 0.86.
        mode.depolarizationP = 0.75 * std::fabs(std::sin(m * 0.05));
        mode.depolarizationU = 0.86 * std::fabs(std::cos(m * 0.05));
        for (size_t d = 0; d < mode.displacements.size(); ++d)
            mode.displacements[d] = std::sin(double(d + size_t(m)));
    }
    result->vibState = 1;
    molecule.SetResultData(result, false, true);
}

void BM_VibDialogFillModeList(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    GiveAllColumns(molecule);
    CVibDialog dialog(nullptr);
    // From the second pass on, the dialog is handed the molecule it already has, without being
    // unbound in between.
    for (auto _ : state)
        dialog.SetMolecule(&molecule, false);
    // Unbinds the dialog while the molecule is still alive.
    dialog.SetMolecule(nullptr, false);
}
BENCHMARK(BM_VibDialogFillModeList)->Unit(benchmark::kMillisecond);

void BM_VibDialogSortValueColumn(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    GiveAllColumns(molecule);
    CVibDialog dialog(nullptr);
    dialog.SetMolecule(&molecule, false);
    // Looked up by object name, which must match the one the dialog gives its list: findChild
    // returns null otherwise, and the loop uses the pointer unchecked.
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("vib_listview"));
    bool ascending = true;
    for (auto _ : state) {
        // Columns count from 0, so this is the fifth. Flipping the direction each pass means the
        // rows are never already in the requested order.
        list->sortByColumn(4, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    dialog.SetMolecule(nullptr, false);
}
BENCHMARK(BM_VibDialogSortValueColumn)->Unit(benchmark::kMillisecond);

} // namespace
