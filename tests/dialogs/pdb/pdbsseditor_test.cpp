// The PDB secondary-structure editor over two chains with helices, a sheet
// and a turn: its rows and columns, the shared column set, and sorting.

#include "pdbssesupport.h"

#include <algorithm>
#include <set>

namespace {

using namespace pdbssesupport;

// Asks the editor about each column index from 0 to ColumnCount - 1 and gathers those it does not
// show, so an empty set means that every column is shown. The result compares directly with the
// hidden set of a test case.
std::set<int> PDBSSEHidden(const CPDBSecondaryStructureEditor& editor)
{
    std::set<int> hidden;
    for (int col = 0; col < CPDBSSEColumn::ColumnCount; ++col) {
        if (!editor.IsColumnShown(col))
            hidden.insert(col);
    }
    return hidden;
}

// ---- rows ----

TEST_F(PDBSSEEditorTest, ARowPerChainHelixStrandAndTurnInThatOrder)
{
    // The editor is declared last, so it is destroyed first, while the molecule it is bound to
    // still exists.
    CMolecule molecule;
    PDBSSEStructure structure(molecule);
    CPDBSecondaryStructureEditor editor;
    editor.SetMolecule(&molecule);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("PDB Secondary Structure Editor"));

    struct Row
    {
        const char* type;
        const char* subtype; // null: any, not empty
        bool registration;
        const char* init;
    };
    // The order is by kind, then by item within the kind, and not by residue: the helix from B_6
    // stands before the one from A_3. Only the second and third strands carry a registration.
    const Row expected[] = {
        { "Chain", "", false, "A_1_GLY" },       { "Chain", "", false, "B_1_GLY" },
        { "Helix", nullptr, false, "B_6_ALA" },  { "Helix", nullptr, false, "A_3_ALA" },
        { "Sheet Strand", nullptr, false, "A_6_ALA" }, { "Sheet Strand", nullptr, true, "A_9_ALA" },
        { "Sheet Strand", nullptr, true, "A_10_GLY" }, { "Turn", "", false, "A_1_GLY" },
    };
    TTable* table = editor.Table();
    // Stops the test here on a wrong count, as the loop below reads rows 0 to 7.
    ASSERT_EQ(table->numRows(), 8);
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        const Row& want = expected[row];
        EXPECT_EQ(table->CellText(row, 0), QString::number(row + 1));
        EXPECT_EQ(table->CellText(row, 1), QLatin1String(want.type));
        // An empty string must match an empty cell, while null only asks that the cell has some
        // text.
        if (want.subtype)
            EXPECT_EQ(table->CellText(row, 2), QLatin1String(want.subtype));
        else
            EXPECT_FALSE(table->CellText(row, 2).isEmpty());
        // Column 5 is the item's own number and column 0 the row's position. Both are row + 1 here
        // only because nothing has been sorted yet.
        EXPECT_EQ(table->CellText(row, 5), QString::number(row + 1));
        EXPECT_EQ(table->CellText(row, 8), QLatin1String(want.init));
        // The four registration columns are filled or empty together: each must be empty exactly
        // when the row expects no registration.
        for (int col = 11; col <= 14; ++col)
            EXPECT_EQ(table->CellText(row, col).isEmpty(), !want.registration) << col;
        EXPECT_EQ(table->CellText(row, 3), QStringLiteral("No"));
        EXPECT_EQ(table->CellText(row, 4), QStringLiteral("Show"));
    }
    // Row 5 is the strand that starts at A_9, registered on A_8. Row 2 is the helix from B_6,
    // whose length of 4 residues is read from column 10.
    EXPECT_EQ(table->CellText(5, 11).trimmed(), QStringLiteral("N"));
    EXPECT_EQ(table->CellText(5, 14), QStringLiteral("A_8_ALA"));
    EXPECT_EQ(table->CellText(2, 10), QStringLiteral("4"));

    // Without a molecule the table has no rows and no cell.
    editor.SetMolecule(nullptr);
    EXPECT_EQ(table->numRows(), 0);
}

// ---- the column set shared by the editors of a run ----

struct PDBSSEColumnsCase
{
    const char* name;
    const char* stored; // null: none
    // Column indexes, to be compared with what PDBSSEHidden returns.
    std::set<int> hidden;
    // What the store must hold after WriteSettings, one character per column: 1 for shown, 0 for
    // hidden. It can differ from what was stored when that was not accepted.
    const char* written;
};

class PDBSSEColumns : public PDBSSEEditorTest, public ::testing::WithParamInterface<PDBSSEColumnsCase>
{
};

// Stores a column set, opens two editors on one molecule, checks both and their Columns menu
// against the case, then writes the settings and reads the string back.
TEST_P(PDBSSEColumns, TheStoredColumnSetHoldsInEveryEditorAndIsWrittenBack)
{
    const PDBSSEColumnsCase& c = GetParam();
    // Done before either editor is created, so that both start from the stored set. A null leaves
    // the key unwritten, which is the fresh store.
    if (c.stored)
        GlobalAppRegistry()->WriteGroupString(PDBSSEGroup, pdbresupport::PDBREColumnsKey, QLatin1String(c.stored));
    CMolecule molecule;
    PDBSSEStructure structure(molecule);
    CPDBSecondaryStructureEditor first;
    first.SetMolecule(&molecule);
    first.SetColumnView(1);
    CPDBSecondaryStructureEditor second;
    second.SetMolecule(&molecule);
    second.SetColumnView(1);
    EXPECT_EQ(PDBSSEHidden(first), c.hidden);
    EXPECT_EQ(PDBSSEHidden(second), c.hidden);
    // Ids in the Columns menu are the column indexes, and an item is checked when its column is
    // shown, the reverse of being in the hidden set.
    for (int col = 0; col < CPDBSSEColumn::ColumnCount; ++col) {
        EXPECT_EQ(CPDBTableEditor::MenuItem(first.ColumnsMenu(), col)->isChecked(), c.hidden.count(col) == 0)
            << col;
    }
    // The residue editors keep a set of their own.
    CPDBResidueEditor residues;
    // Must be empty even in the case that hides columns 4 and 15 here.
    EXPECT_TRUE(pdbresupport::PDBREHidden(residues).empty());
    CPDBSecondaryStructureEditor::WriteSettings();
    EXPECT_EQ(Stored(pdbresupport::PDBREColumnsKey), QLatin1String(c.written));
    EXPECT_EQ(Stored(pdbresupport::PDBREHiliteKey), QStringLiteral("0"));
}

// In "1111011111111110" the zeros stand at positions 4 and 15, which gives the hidden set { 4, 15
// }. The last case stores 13 characters instead of 16, so the whole string is ignored, its zero at
// position 4 included, and sixteen ones are written back.
INSTANTIATE_TEST_SUITE_P(
    PDBSSEEditor, PDBSSEColumns,
    ::testing::Values(PDBSSEColumnsCase{ "FreshStoreShowsAll", nullptr, {}, "1111111111111111" },
                      PDBSSEColumnsCase{ "DisplayAndCommentHidden", "1111011111111110", { 4, 15 },
                                         "1111011111111110" },
                      PDBSSEColumnsCase{ "ResidueLengthIgnored", "1111011111111", {}, "1111111111111111" }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- sorting ----

struct PDBSSESortCase
{
    const char* name;
    int col;
    bool ascending;
    // Item numbers from the top row down, not row indexes.
    std::vector<int> expected;
};

class PDBSSESort : public PDBSSEEditorTest, public ::testing::WithParamInterface<PDBSSESortCase>
{
};

TEST_P(PDBSSESort, OrdersAllRowsByTheColumnsKey)
{
    const PDBSSESortCase& c = GetParam();
    CMolecule molecule;
    PDBSSEStructure structure(molecule);
    CPDBSecondaryStructureEditor editor;
    editor.SetMolecule(&molecule);
    editor.show();
    // Helix 4 and strand 6 highlighted; strand 7's highlight made inactive.
    PDBSSEMark(editor, 4, true);
    PDBSSEMark(editor, 6, true);
    PDBSSEMark(editor, 7, true, false);
    // The last argument set to true sorts all rows; with false only the selected rows are sorted,
    // as the test further down relies on.
    editor.SortRows(c.col, c.ascending, true);
    EXPECT_EQ(PDBSSETags(editor), c.expected);
    if (c.col == 3) {
        // The inactive highlight still shows in its cell.
        const std::vector<int> tags = PDBSSETags(editor);
        // Sorting has moved item 7, so its row is looked up by its tag.
        const int row = int(std::find(tags.begin(), tags.end(), 7) - tags.begin());
        EXPECT_EQ(editor.Table()->CellText(row, 3), QStringLiteral("Yes"));
    }
}

// Rows with equal keys keep their item order in both directions. Descending by type gives 8, then
// 5, 6, 7, then 3, 4, then 1, 2: the kinds are reversed but the items within a kind are not. Items
// 1 and 8 both start at A_1 and so stay as 1, 8 either way. Item 7, whose highlight is inactive,
// sorts with the rows that are not highlighted.
INSTANTIATE_TEST_SUITE_P(
    PDBSSEEditor, PDBSSESort,
    ::testing::Values(
        // By the residue table: A9 before A10, though "A_10" comes first as text.
        PDBSSESortCase{ "InitResidueAscending", 8, true, { 1, 8, 4, 5, 6, 7, 2, 3 } },
        PDBSSESortCase{ "InitResidueDescending", 8, false, { 3, 2, 7, 6, 5, 4, 1, 8 } },
        PDBSSESortCase{ "TypeAscending", 1, true, { 1, 2, 3, 4, 5, 6, 7, 8 } },
        PDBSSESortCase{ "TypeDescending", 1, false, { 8, 5, 6, 7, 3, 4, 1, 2 } },
        PDBSSESortCase{ "HighlightAscending", 3, true, { 1, 2, 3, 5, 7, 8, 4, 6 } },
        PDBSSESortCase{ "HighlightDescending", 3, false, { 4, 6, 1, 2, 3, 5, 7, 8 } },
        PDBSSESortCase{ "LengthDescending", 10, false, { 1, 2, 3, 4, 5, 7, 8, 6 } },
        PDBSSESortCase{ "RowDoesNothing", 0, true, { 1, 2, 3, 4, 5, 6, 7, 8 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PDBSSEEditorTest, ASortedOrderSurvivesARefreshAndSortsOnlySelectedRows)
{
    CMolecule molecule;
    PDBSSEStructure structure(molecule);
    CPDBSecondaryStructureEditor editor;
    editor.SetMolecule(&molecule);
    editor.show();
    editor.SortRows(1, false, true);
    // A refresh without the kept sort would bring the rows back to 1 to 8.
    molecule.Update(false);
    EXPECT_EQ(PDBSSETags(editor), (std::vector<int>{ 8, 5, 6, 7, 3, 4, 1, 2 }));
    // Rows 0 and 4 selected: the turn and helix 3 change places only.
    testsupport::SelectRows(editor.Table(), { 0, 4 });
    // Rows 0 and 4 hold items 8 and 3. Ascending by item number puts 3 in row 0 and 8 in row 4,
    // and the six other rows stay where they are.
    editor.SortRows(5, true, false);
    EXPECT_EQ(PDBSSETags(editor), (std::vector<int>{ 3, 5, 6, 7, 8, 4, 1, 2 }));
}

} // namespace
