// The atom list editor on 100 000 atoms: binding the molecule, the refresh
// after one appended atom, and painting a screen of cells. Each must stay
// linear in the atoms (or independent of them for the paint).
// Then one value typed over 8 000 selected rows, each row's atom moved on
// its own: a dihedral and an angle (symmetry off) and an X coordinate with
// point-group symmetry on in C1. Goal for each: 0.2 s an edit, its own work
// and its one update; a save of the symmetry reference per row that copied
// the whole list made them grow with the square of the rows.

#include "../../benchapp.h"
#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QStatusBar>
#include <benchmark/benchmark.h>
#include <cmath>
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

constexpr int AtomListEditorBenchRows = 8000;

// Three atoms on an axis frame and every other atom around them, its
// Z-matrix row on those three (so a typed angle or dihedral turns that atom
// alone, and the structure stays as it was made), bound to an editor with
// every row selected; point-group symmetry on (it finds C1) or off.
struct AtomListEditorBenchAtoms
{
    explicit AtomListEditorBenchAtoms(bool pointGroup)
    {
        CAtomList& atoms = *molecule.GetAtomList();
        atoms.Reset(AtomListEditorBenchRows);
        atoms.AtomAt(0)->Set(6, 0.0, 0.0, 0.0);
        atoms.AtomAt(1)->Set(6, 0.0, 0.0, 1.5);
        atoms.AtomAt(2)->Set(6, 1.4, 0.0, 2.0);
        for (int i = 3; i < AtomListEditorBenchRows; ++i) {
            const double r = 1.5 + 0.1 * (i % 7);
            const double turn = 0.7 * i;
            atoms.AtomAt(i)->Set(1, r * std::cos(turn), r * std::sin(turn), -3.0 + 6.0 * i / AtomListEditorBenchRows);
        }
        atoms.RenumberTags();
        atoms.UpdateInternalCoordinateData(true, 0, -1, 180.0, false);
        for (int i = 3; i < AtomListEditorBenchRows; ++i) {
            CInternalCoord row;
            row.m_Atom = atoms.AtomAt(i);
            row.m_NA = atoms.AtomAt(0);
            row.m_NB = atoms.AtomAt(1);
            row.m_NC = atoms.AtomAt(2);
            row.UpdateFromGeometry();
            atoms.AtomAt(i)->SetInternalCoord(row);
        }
        if (pointGroup)
            molecule.SetPointGroupSymmetry(true);
        molecule.Update(false);
        editor.SetMolecule(&molecule);
        editor.Table()->selectAll();
    }

    // Types text into the cell of the last row, as the table reports an
    // ended edit.
    void Type(int col, const QString& text)
    {
        const int row = AtomListEditorBenchRows - 1;
        editor.Table()->setText(row, col, text);
        emit editor.Table()->cellUpdated(row, col);
    }

    CMolecule molecule;
    CAtomListEditor editor { nullptr, "atom_list_editor", true };
};

// Values typed in turn. The first edit runs before the timing: the X
// column then puts every atom into one plane, and the update that follows
// perceives that new structure once.
void AtomListEditorBenchTyped(benchmark::State& state, bool pointGroup, int col, double first, double second)
{
    PrepareBenchApplication();
    AtomListEditorBenchAtoms bench(pointGroup);
    bench.Type(col, QString::number(second));
    bool turn = false;
    for (auto _ : state) {
        turn = !turn;
        bench.Type(col, QString::number(turn ? first : second));
    }
    state.SetLabel(bench.editor.statusBar()->currentMessage().toStdString());
}

void BM_AtomListEditorTypedDihedralOver8000Rows_Goal200ms(benchmark::State& state)
{
    AtomListEditorBenchTyped(state, false, 16, 150.0, 170.0);
}
BENCHMARK(BM_AtomListEditorTypedDihedralOver8000Rows_Goal200ms)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_AtomListEditorTypedAngleOver8000Rows_Goal200ms(benchmark::State& state)
{
    AtomListEditorBenchTyped(state, false, 15, 100.0, 120.0);
}
BENCHMARK(BM_AtomListEditorTypedAngleOver8000Rows_Goal200ms)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_AtomListEditorTypedXOver8000RowsInC1_Goal200ms(benchmark::State& state)
{
    AtomListEditorBenchTyped(state, true, 17, 1.0, 2.0);
}
BENCHMARK(BM_AtomListEditorTypedXOver8000RowsInC1_Goal200ms)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
