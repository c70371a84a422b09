// The atom group editor on 95 000 atoms: the Atom Tags cell of a fragment
// group set to "1-95000" and then to "1", each with the refresh it causes.
// Membership is looked up per atom, so each edit stays linear in the atoms.

#include "dialogs/atomgroupswidget.h"
#include "dialogs/table.h"
#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/molecule.h"
#include "utils/combobox.h"

#include "benchapp.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

const int AtomCount = 95000;

void BM_TypedAtomTags(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.Reset(AtomCount);
    for (int i = 0; i < AtomCount; ++i) {
        atoms.AtomAt(i)->Set(6, 1.5 * i, 0, 0);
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
        for (const char* text : {"1-95000", "1"}) {
            table->setText(1, CAtomGroupsWidget::AtomTagsColumn, QString::fromLatin1(text));
            editor.Table_CellEditedSlot(1, CAtomGroupsWidget::AtomTagsColumn);
        }
    }
    state.SetItemsProcessed(state.iterations() * 2 * AtomCount);
}
BENCHMARK(BM_TypedAtomTags)->Unit(benchmark::kMillisecond);

} // namespace
