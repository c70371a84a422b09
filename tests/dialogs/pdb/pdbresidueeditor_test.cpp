// The PDB residue editor's window over a peptide with two waters: the shared
// column settings and what lasts into the next run, the row map across
// updates, go-to, the sort actions and sorting, and the cell texts.

#include "pdbresupport.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/widgets/action.h"
#include "utils/widgets/spinbox.h"

#include <QStatusBar>
#include <QToolButton>
#include <algorithm>

namespace {

using namespace pdbresupport;

// ---- settings ----

struct PDBREStoredCase
{
    const char* name;
    const char* stored; // null: nothing stored
    // Column indexes, counted from 0, that must be hidden once the stored string has been read.
    std::set<int> hidden;
};

class PDBREStoredColumns : public PDBResidueEditorTest, public ::testing::WithParamInterface<PDBREStoredCase>
{
};

TEST_P(PDBREStoredColumns, EveryEditorOfTheRunShowsTheStoredColumns)
{
    const PDBREStoredCase& c = GetParam();
    // Written before the first editor is made, because an editor must find the string when it
    // reads the settings. A null pointer leaves the store untouched, which is different from
    // storing an empty string.
    if (c.stored)
        GlobalAppRegistry()->WriteGroupString(PDBREGroup, PDBREColumnsKey, QLatin1String(c.stored));
    PDBREPeptide peptide;
    CPDBResidueEditor first;
    first.SetMolecule(&peptide.molecule);
    first.SetColumnView(1);
    // The second editor has no molecule and is made after the column view of the first was set. It
    // must still show the same columns as the first.
    CPDBResidueEditor second;
    for (const CPDBResidueEditor* editor : { &first, &second }) {
        EXPECT_EQ(PDBREHidden(*editor), c.hidden);
        // The menu item, the tool action and the column itself must agree: both are checked
        // exactly when column 2 is not in the hidden set.
        EXPECT_EQ(CPDBTableEditor::MenuItem(editor->ColumnsMenu(), 2)->isChecked(), !c.hidden.count(2));
        EXPECT_EQ(editor->ColumnAction(2)->isChecked(), !c.hidden.count(2));
        EXPECT_FALSE(CPDBTableEditor::MenuItem(editor->ViewMenu(), CPDBTableEditor::ExclusiveItem)->isChecked());
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("PDB Residue Editor"));
    }
    // One row for each residue: four of the peptide and two waters.
    EXPECT_EQ(first.Table()->numRows(), 6);
    // The caption is called by name through the meta-object, so the string and the argument type
    // must match the declaration. It is put in front of the editor's own title and of the tool
    // bar's title.
    QMetaObject::invokeMethod(&first, "setCaption", Q_ARG(QString, QStringLiteral("pep.pdb:1 - ")));
    EXPECT_EQ(first.windowTitle(), QStringLiteral("pep.pdb:1 - PDB Residue Editor"));
    EXPECT_EQ(first.RowViewToolBar()->windowTitle(), QStringLiteral("pep.pdb:1 - PDB Residue Editor - Row View Tools"));
}

// The string has one character per column, 13 in all, and a 0 hides the column at its position:
// "1101111111111" hides column 2. With 12 or 14 characters the same 0 has no effect, because a
// string of the wrong length is ignored as a whole.
INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBREStoredColumns,
    ::testing::Values(PDBREStoredCase{ "FreshStore", nullptr, {} },
                      PDBREStoredCase{ "DisplayHidden", "1101111111111", { 2 } },
                      PDBREStoredCase{ "TwelveCharacters", "110111111111", {} },
                      PDBREStoredCase{ "FourteenCharacters", "11011111111111", {} }),
    [](const auto& info) { return std::string(info.param.name); });

struct PDBREFrameCase
{
    const char* name;
    bool topLevel;
    bool bound;
    const char* storedAfter; // what the run leaves after hiding Tag
};

class PDBREColumnMemory : public PDBResidueEditorTest, public ::testing::WithParamInterface<PDBREFrameCase>
{
};

TEST_P(PDBREColumnMemory, OnlyABoundTopLevelEditorChangesWhatLasts)
{
    const PDBREFrameCase& c = GetParam();
    PDBREPeptide peptide;
    // The parent for the embedded case. It is declared outside the inner block so that it outlives
    // the editor.
    QWidget host;
    {
        CPDBResidueEditor editor(c.topLevel ? nullptr : &host, nullptr, c.topLevel);
        if (c.bound)
            editor.SetMolecule(&peptide.molecule);
        // A window of its own can be closed and resized by its grip. An embedded editor can do
        // neither, but its menu bar can be moved.
        EXPECT_EQ(editor.CloseAction()->isEnabled(), c.topLevel);
        EXPECT_EQ(editor.statusBar()->isSizeGripEnabled(), c.topLevel);
        EXPECT_EQ(editor.MenuBarDock()->isMovable(), !c.topLevel);
        editor.show();
        ClickMenu(editor.ColumnsMenu(), 3);
        EXPECT_FALSE(editor.IsColumnShown(3));
        EXPECT_FALSE(editor.ColumnAction(3)->isChecked());
        // The column's tool action shows it again.
        editor.ColumnAction(3)->toggle();
        EXPECT_TRUE(editor.IsColumnShown(3));
        // Hides the column once more after the tool action has shown it, so that the editor ends
        // with column 3 hidden, the state that may be remembered.
        ClickMenu(editor.ColumnsMenu(), 3);
    }
    // Called after the block has destroyed the editor, so what is written must come from settings
    // that outlast any one editor.
    CPDBResidueEditor::WriteSettings();
    EXPECT_EQ(Stored(PDBREColumnsKey), QLatin1String(c.storedAfter));
    EXPECT_EQ(Stored(PDBREHiliteKey), QStringLiteral("0"));
}

// The editor hides column 3 in each case, but just the bound top-level one leaves a 0 at position
// 3 of the string. The other two must leave all 13 columns shown.
INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBREColumnMemory,
    ::testing::Values(PDBREFrameCase{ "TopLevelBound", true, true, "1110111111111" },
                      PDBREFrameCase{ "TopLevelUnbound", true, false, "1111111111111" },
                      PDBREFrameCase{ "EmbeddedBound", false, true, "1111111111111" }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- rows ----

TEST_F(PDBResidueEditorTest, RowsKeepTheirOrderAcrossUpdatesAndFollowTheResidues)
{
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    ASSERT_EQ(PDBRETags(editor), (std::vector<int>{ 1, 2, 3, 4, 5, 6 }));

    // Rows 1 .. 4 (GLY LYS HIP ALA) sorted descending by name.
    ClickCell(editor, 0, 5);
    // The click with Shift extends the selection from row 0 to row 3, and sorting moves the
    // selected rows alone.
    ClickCell(editor, 3, 5, Qt::ShiftModifier);
    EXPECT_TRUE(editor.DescendingAction()->isEnabled());
    ClickTool(editor, editor.DescendingAction());
    // The tags 1 to 4 stand for GLY, LYS, HIP and ALA. Descending by name gives LYS, HIP, GLY,
    // ALA, hence 2, 3, 1, 4; the waters 5 and 6 were not selected and stay.
    const std::vector<int> sorted{ 2, 3, 1, 4, 5, 6 };
    EXPECT_EQ(PDBRETags(editor), sorted);
    // An update without any change to the residues must not put the rows back into residue order.
    emit peptide.molecule.signalUpdate(&peptide.molecule);
    EXPECT_EQ(PDBRETags(editor), sorted);

    // The residue of highest index goes with its atom: only its row goes.
    CPDBData data = peptide.Atoms()->GetPDBData();
    QVector<int> removedItems;
    // The residue to remove is given by its position from 0, while the atoms hold residue indexes
    // from 1. Position 5 and index 6 are therefore the same water.
    ASSERT_TRUE(data.RemoveResidue(5, removedItems, false));
    // The positions are all gathered before any atom is removed, because a removal shifts the
    // atoms behind it.
    QList<int> lastResidue;
    for (int i = 0; i < peptide.Atoms()->Count(); ++i) {
        if (peptide.Atoms()->AtomAt(i)->GetPDBData().m_ResidueIndex == 6)
            lastResidue.append(i);
    }
    ASSERT_FALSE(lastResidue.isEmpty());
    peptide.Atoms()->RemoveAtomsAt(lastResidue, true, false);
    // The atoms go first, then the shortened residue list is set, and a single update follows. The
    // editor thus sees atoms and residues that agree.
    peptide.Atoms()->SetPDBData(data);
    peptide.molecule.Update(false);
    EXPECT_EQ(PDBRETags(editor), (std::vector<int>{ 2, 3, 1, 4, 5 }));

    // A new residue (without atoms yet) appends a row, which reads "Hide".
    data.AddResidue(QStringLiteral("HOH B   7 "));
    peptide.Atoms()->SetPDBData(data);
    peptide.molecule.Update(false);
    EXPECT_EQ(PDBRETags(editor), (std::vector<int>{ 2, 3, 1, 4, 5, 6 }));
    // Column 2 offers "Hide" for the new residue, which has no atoms, while the residue above it
    // still reads "Show".
    EXPECT_EQ(editor.Table()->CellText(5, 2), QStringLiteral("Hide"));
    EXPECT_EQ(editor.Table()->CellText(4, 2), QStringLiteral("Show"));

    // Go To past the rows goes to the last one.
    editor.GoToBox()->selectAll();
    QTest::keyClicks(editor.GoToBox(), QStringLiteral("999"));
    // Six rows are left, so 999 is beyond the end and the current row becomes the last one, index
    // 5.
    EXPECT_EQ(editor.Table()->currentRow(), 5);
}

struct PDBRESortTitleCase
{
    int col;
    bool enabled;
    const char* ascending;
    const char* ascendingTip;
    const char* descending;
};

class PDBRESortTitles : public PDBResidueEditorTest, public ::testing::WithParamInterface<PDBRESortTitleCase>
{
};

TEST_P(PDBRESortTitles, TheCurrentColumnNamesTheSortActions)
{
    const PDBRESortTitleCase& c = GetParam();
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    // Clicks another column first, so that the next click is a real change of the current column:
    // column 5 before column 0, and column 0 otherwise.
    ClickCell(editor, 2, c.col == 0 ? 5 : 0);
    ClickCell(editor, 2, c.col);
    EXPECT_EQ(editor.AscendingAction()->isEnabled(), c.enabled);
    EXPECT_EQ(editor.DescendingAction()->isEnabled(), c.enabled);
    EXPECT_EQ(editor.AscendingAction()->text(), QLatin1String(c.ascending));
    EXPECT_EQ(editor.AscendingAction()->iconText(), QLatin1String(c.ascendingTip));
    EXPECT_EQ(editor.DescendingAction()->text(), QLatin1String(c.descending));
    // The box counts rows from 1, so the click in row index 2 makes it show 3.
    EXPECT_EQ(editor.GoToBox()->value(), 3);
}

// The Row column cannot be sorted by, so its actions are disabled and keep the dots in place of a
// column name. Residue Name enables them and appears in the texts and the tip.
INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBRESortTitles,
    ::testing::Values(PDBRESortTitleCase{ 0, false, "&Ascending by ...", "Sort Selected Rows - Ascending by ...",
                                          "&Descending by ..." },
                      PDBRESortTitleCase{ 5, true, "&Ascending by Residue Name",
                                          "Sort Selected Rows - Ascending by Residue Name",
                                          "&Descending by Residue Name" }));

// Kinds: GLY amino-terminal (2), ALA carboxyl-terminal (3), LYS and HIP
// central (1), the waters water (9). Equal kinds keep ascending residue
// indexes in both directions; the kind names would put GLY and ALA first.
TEST_F(PDBResidueEditorTest, SortingByTypeFollowsTheKindNumbers)
{
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    // Confirms the kinds the expected orders rest on before anything is sorted.
    ASSERT_EQ(editor.Table()->CellText(0, 9), QStringLiteral("Amino-Terminal AA"));
    ASSERT_EQ(editor.Table()->CellText(3, 9), QStringLiteral("Carboxyl-Terminal AA"));
    ASSERT_EQ(editor.Table()->CellText(1, 9), QStringLiteral("Central AA"));
    ASSERT_EQ(editor.Table()->CellText(5, 9), QStringLiteral("Water"));
    // The kinds of residues 1 to 6 are 2, 1, 1, 3, 9, 9. Ascending gives 2, 3, 1, 4, 5, 6 and
    // descending 5, 6, 4, 1, 2, 3. This is not the plain reverse, as 2 stays before 3 and 5 before
    // 6. The third sort starts from the descending order and must reach the same result as the
    // first.
    const struct
    {
        QAction* action;
        std::vector<int> rows;
    } sorts[] = { { editor.AscendingAction(), { 2, 3, 1, 4, 5, 6 } },
                  { editor.DescendingAction(), { 5, 6, 4, 1, 2, 3 } },
                  { editor.AscendingAction(), { 2, 3, 1, 4, 5, 6 } } };
    for (const auto& sort : sorts) {
        // All six rows are selected anew before each sort, and the click in column 9 makes it the
        // sort key.
        ClickCell(editor, 0, 9);
        ClickCell(editor, 5, 9, Qt::ShiftModifier);
        ClickTool(editor, sort.action);
        EXPECT_EQ(PDBRETags(editor), sort.rows) << sort.action->text().toStdString();
    }
    // The Row column is no key.
    editor.SortRows(0, false, true);
    EXPECT_EQ(PDBRETags(editor), sorts[2].rows);
}

// ---- cells ----

TEST_F(PDBResidueEditorTest, CellsReadTheResiduesAndTheirProtonation)
{
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    TTable* table = editor.Table();
    // Rows are unsorted here, so row 1 is residue 2, the lysine. Its cells 10 and 11 are blank,
    // while those columns have a value in the first and the last residue of the peptide. Column 12
    // reads a single word for lysine, a pair for the histidine in row 2 and nothing for a water.
    const struct
    {
        int row;
        int col;
        const char* text;
    } cells[] = {
        { 1, 0, "2" },     { 1, 1, "No" },     { 1, 2, "Show" },    { 1, 3, "2" },   { 1, 4, "A_2_LYS" },
        { 1, 5, "LYS" },   { 1, 6, "2" },      { 1, 7, "" },        { 1, 8, "A" },   { 1, 9, "Central AA" },
        { 1, 10, "" },     { 1, 11, "" },      { 1, 12, "Yes" },    { 0, 10, "Yes" }, { 3, 11, "No" },
        { 2, 12, "Yes/Yes" }, { 4, 12, "" },
    };
    for (const auto& cell : cells)
        EXPECT_EQ(table->CellText(cell.row, cell.col), QLatin1String(cell.text)) << cell.row << ", " << cell.col;

    // The histidine made HID reads "Yes/No" after the molecule's update.
    ASSERT_TRUE(peptide.Atoms()->GetPDBData().SetProtonationState(&peptide.molecule, 3, 2, 4));
    // The cell is compared after this update, through which the editor learns of the changed
    // protonation.
    peptide.molecule.Update(false);
    EXPECT_EQ(table->CellText(2, 12), QStringLiteral("Yes/No"));
}

} // namespace
