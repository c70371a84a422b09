// Sorting the atom list editor's rows by a column: which rows take part, the
// rows' order afterwards, the molecule's own order left alone, the refusals,
// and rows that keep their place when atoms are added later.

#include "utils/atoms/alecolumn.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "tablesupport.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

class RowSorting : public ::testing::Test
{
protected:
    ~RowSorting() override { CAtomListEditor::SaveSettings(); }

    // Atoms with x rising with the tag.
    void Bind(int count)
    {
        CAtomList& atoms = *molecule.GetAtomList();
        atoms.Reset(count);
        for (int i = 0; i < count; ++i)
            atoms.AtomAt(i)->Set(6, 1.3 * i, (i % 2) * 0.9, 0.0);
        atoms.RenumberTags();
        molecule.Update(false);
        editor.SetMolecule(&molecule);
        editor.show();
    }
    void Select(const std::vector<int>& rows) { testsupport::SelectRows(editor.Table(), rows); }
    std::vector<int> RowTags() const
    {
        std::vector<int> tags;
        for (const CAtom* atom : editor.RowAtoms())
            tags.push_back(atom->Tag());
        return tags;
    }
    std::vector<CAtom*> ListOrder() const
    {
        std::vector<CAtom*> atoms;
        for (int i = 0; i < molecule.GetAtomList()->Count(); ++i)
            atoms.push_back(molecule.GetAtomList()->AtomAt(i));
        return atoms;
    }
    bool SortBy(int kind, bool ascending, bool allRows)
    {
        std::vector<CAtom*> rows = editor.RowAtoms();
        const bool sorted = CALEColumn(kind).Sort(ascending, allRows, &editor, rows);
        if (rows != editor.RowAtoms())
            sortedRows = rows;
        return sorted;
    }

    testsupport::ScopedSettingsStore store;
    testsupport::ScopedMessageCapture quiet;
    CMolecule molecule;
    CAtomListEditor editor{ nullptr, "atom_list_editor", true };
    std::vector<CAtom*> sortedRows;
};

TEST_F(RowSorting, OnlyTheSelectedRowsExchangeTheirAtoms)
{
    Bind(10);
    const std::vector<CAtom*> order = ListOrder();
    Select({ 2, 5, 9 });
    editor.SortRows(17, false, false);
    EXPECT_EQ(RowTags(), (std::vector<int>{ 1, 2, 10, 4, 5, 6, 7, 8, 9, 3 }));
    EXPECT_EQ(ListOrder(), order) << "sorting rows leaves the atom order";
    // Each row still shows its own atom.
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(editor.AtomOfRow(row), editor.RowAtoms()[size_t(row)]) << row;
}

TEST_F(RowSorting, OneSelectedRowChangesNothing)
{
    Bind(4);
    Select({ 2 });
    EXPECT_FALSE(SortBy(17, false, false));
    EXPECT_TRUE(sortedRows.empty());
}

TEST_F(RowSorting, AllRowsAndAlreadySortedRows)
{
    Bind(4);
    EXPECT_TRUE(SortBy(3, false, true));
    EXPECT_EQ(sortedRows.front()->Tag(), 4);
    EXPECT_FALSE(SortBy(3, true, true)) << "rows already in tag order";
}

TEST_F(RowSorting, ColumnsThatCannotSort)
{
    Bind(4);
    EXPECT_FALSE(SortBy(0, false, true)) << "Row";
    EXPECT_FALSE(SortBy(37, false, true)) << "PDB Atom Name without PDB data";
    EXPECT_FALSE(SortBy(21, false, true)) << "a without a cell";
    EXPECT_TRUE(sortedRows.empty());
}

TEST_F(RowSorting, FewerThanTwoAtomsShowNoMessage)
{
    Bind(1);
    QSignalSpy messages(editor.statusBar(), &QStatusBar::messageChanged);
    editor.SortRows(17, true, true);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(RowSorting, AtomsAddedAfterASortComeLast)
{
    Bind(3);
    editor.SortRows(3, false, true);
    ASSERT_EQ(RowTags(), (std::vector<int>{ 3, 2, 1 }));
    molecule.GetAtomList()->AddAtom(new CAtom(8, 9.0, 9.0, 9.0), false, false);
    molecule.Update(true);
    EXPECT_EQ(RowTags(), (std::vector<int>{ 3, 2, 1, 4 }));
}

// A row whose atom has left the list (before the editor heard of it) is
// never read and keeps its place, while the rows before it, whose atoms are
// where they were, still sort. The removed atom had the largest x: had its
// row taken part, it would have come first.
TEST_F(RowSorting, RowsOfRemovedAtomsTakeNoPart)
{
    Bind(4);
    CAtomList& atoms = *molecule.GetAtomList();
    const CAtom* removed = atoms.AtomAt(3);
    atoms.RemoveAtoms(CAtomPointerList{ atoms.AtomAt(3) }, false, false);
    ASSERT_TRUE(SortBy(17, false, true));
    ASSERT_EQ(sortedRows.size(), 4u);
    EXPECT_EQ(sortedRows[3], removed);
    std::vector<int> tags;
    for (size_t row = 0; row < 3; ++row)
        tags.push_back(sortedRows[row]->Tag());
    EXPECT_EQ(tags, (std::vector<int>{ 3, 2, 1 }));
}

} // namespace
