// The atom group editor on 10 000 and 95 000 atoms: the Atom Tags cell of a
// fragment group set to the full range ("1-95000") and then to "1", each with
// the molecule's refresh it causes.
// Membership is looked up per atom, so each edit stays linear in the atoms.

#include "dialogs/atomlist/atomgroupswidget.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"

#include "../../benchapp.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void BM_TypedAtomTags(benchmark::State& state)
{
    PrepareBenchApplication();
    const int count = int(state.range(0));
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.Reset(count);
    // Carbons on a cubic grid, 5 Angstrom apart: nothing bonds.
    const int side = int(std::ceil(std::cbrt(double(count))));
    for (int i = 0; i < count; ++i) {
        atoms.AtomAt(i)->Set(6, 5.0 * (i % side), 5.0 * ((i / side) % side), 5.0 * (i / (side * side)));
        atoms.AtomAt(i)->SetTag(i + 1);
    }
    molecule.SaveUndo(CMolecule::UndoCopyFlags);
    CAtomGroupsWidget editor;
    editor.SetMolecule(&molecule);
    editor.ClassCombo()->setCurrentIndex(CAtomGroupsWidget::FragmentClass);
    editor.AtomGroupClassSlot();
    TTable* table = editor.Table();
    table->setCurrentCell(1, CAtomGroupsWidget::GroupIdColumn);
    for (auto _ : state) {
        for (const QString& text : {QStringLiteral("1-%1").arg(count), QStringLiteral("1")}) {
            table->setText(1, CAtomGroupsWidget::AtomTagsColumn, text);
            editor.Table_CellEditedSlot(1, CAtomGroupsWidget::AtomTagsColumn);
        }
    }
    state.SetItemsProcessed(state.iterations() * 2 * count);
}
BENCHMARK(BM_TypedAtomTags)->Arg(10000)->Arg(95000)->Unit(benchmark::kMillisecond);

} // namespace
