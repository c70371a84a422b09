// The atom list editor's Edit and Rows commands on a real editor: what each
// deletion, reorder and Z-matrix command leaves of the atom list and whether
// it records one undo step; the Edit menu's enabled states; the Add button's
// duplicate check; the row selection commands and their exchange with the
// view's atom selection editor; an open cell editor meeting a command; and
// the molecule's busy guard.

#include "../../rbuilder/cellsupport.h"
#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/tables/table.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "tablesupport.h"
#include "testsupport.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>

namespace {

using Item = CAtomListEditor::EditItemId;

int ElementOf(QChar symbol)
{
    // Letters other than H and O count as carbon, so a mistyped element string gives carbon atoms
    // and no error.
    return symbol == QLatin1Char('H') ? 1 : (symbol == QLatin1Char('O') ? 8 : 6);
}

class RowOperations : public ::testing::Test
{
protected:
    // Runs while the settings store and the editor still exist, so what the editor saves goes to
    // the fixture's store.
    ~RowOperations() override { CAtomListEditor::SaveSettings(); }

    // Atoms of the given elements (C, H or O) on a zigzag, tags 1, 2, ...;
    // with duplicateLast the last atom sits on the one before it.
    void Bind(const QString& elements, bool duplicateLast = false)
    {
        CAtomList& atoms = *molecule.GetAtomList();
        atoms.Reset(elements.size());
        for (int i = 0; i < elements.size(); ++i)
            atoms.AtomAt(i)->Set(ElementOf(elements.at(i)), 1.3 * i, (i % 2) * 0.9, (i % 3 == 2) ? 0.7 : 0.0);
        // Copies the position after the loop has placed the atoms: in "CHCC" atom 4 lands on atom
        // 3. A single atom has no neighbour to sit on and is left alone.
        if (duplicateLast && elements.size() > 1)
            atoms.AtomAt(elements.size() - 1)->SetPosition(atoms.AtomAt(elements.size() - 2)->Position());
        atoms.RenumberTags();
        // Coincident atoms may give a warning here; the rows are made all the same.
        atoms.UpdateInternalCoordinateData(true, 0, -1, 180.0, false);
        // Updated before the editor is bound, so the electron count is settled and does not mark
        // the molecule during a command.
        molecule.Update(false);
        editor.SetMolecule(&molecule);
        editor.show();
        molecule.SetModified(false, false);
        // Remembers the atoms in their starting order, because commands renumber the tags. It
        // appends, so a test calls Bind() once.
        for (int i = 0; i < atoms.Count(); ++i)
            original.push_back(atoms.AtomAt(i));
    }
    CAtomList& List() { return *molecule.GetAtomList(); }
    TTable* Table() const { return editor.Table(); }
    void Select(const std::vector<int>& rows) { testsupport::SelectRows(Table(), rows); }
    // Triggers the action without opening the menu. The status text is cleared first, so an empty
    // text afterwards means that the command said nothing.
    void Run(int id)
    {
        editor.statusBar()->clearMessage();
        editor.EditItem(id)->trigger();
    }
    // The enabled states are refreshed when the menu is about to show, so the signal is sent
    // before the state is read.
    bool Enabled(int id)
    {
        emit editor.EditMenu()->aboutToShow();
        return editor.EditItem(id)->isEnabled();
    }
    void Rows(int id) { CAtomListEditor::MenuItem(editor.RowsMenu(), id)->trigger(); }
    // The reverse of ElementOf(), giving the list as a string such as "CHC" that can be compared
    // with a test case.
    QString Elements()
    {
        QString text;
        for (int i = 0; i < List().Count(); ++i) {
            const int z = List().AtomAt(i)->AtomicNumber();
            text += z == 1 ? QLatin1Char('H') : (z == 8 ? QLatin1Char('O') : QLatin1Char('C'));
        }
        return text;
    }
    // The list order as the atoms' tags before the command.
    std::vector<int> OriginalOrder()
    {
        std::vector<int> order;
        // An atom's place in the starting order plus 1 is its former tag. An atom that was not
        // there at the start would come out as the starting count plus 1.
        for (int i = 0; i < List().Count(); ++i)
            order.push_back(int(std::find(original.begin(), original.end(), List().AtomAt(i)) - original.begin()) + 1);
        return order;
    }
    // Includes the add row, which is the last one: with three atoms its number is 3.
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < Table()->numRows(); ++row) {
            if (Table()->IsVisibleRowSelected(row))
                rows.push_back(row);
        }
        return rows;
    }

    // Declared ahead of the editor, so it is in place when the editor is built and goes after it.
    testsupport::ScopedSettingsStore store;
    testsupport::ScopedMessageCapture quiet;
    CMolecule molecule;
    CAtomListEditor editor{ nullptr, "atom_list_editor", true };
    // Pointers are borrowed from the atom list. Once atoms are deleted, just the entries of those
    // that remain may be read.
    std::vector<CAtom*> original;
};

// ---- deleting ----

struct DeleteCase
{
    // Becomes part of the test's name, so it must be unique within the list and made of letters
    // and digits.
    const char* name;
    const char* elements;
    bool duplicateLast;
    std::vector<int> rows; // 4 is the add row with four atoms
    int item;
    const char* remaining;
    // Says whether the command changed the list; the modified mark is expected to agree with it.
    bool undoStep;
    // An empty text stands for a command that turned away before doing anything.
    const char* status;
};

class Deleting : public RowOperations, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(Deleting, LeavesTheAtomsAndOneUndoStep)
{
    const DeleteCase& c = GetParam();
    Bind(QString::fromLatin1(c.elements), c.duplicateLast);
    Select(c.rows);
    // Counted after Bind(), so the steps of setting up the molecule do not enter the comparison.
    const int steps = molecule.UndoCount();
    Run(c.item);
    EXPECT_EQ(Elements(), QString::fromLatin1(c.remaining));
    EXPECT_EQ(molecule.UndoCount(), steps + (c.undoStep ? 1 : 0));
    EXPECT_EQ(molecule.IsModified(), c.undoStep);
    EXPECT_EQ(editor.statusBar()->currentMessage(), QString::fromLatin1(c.status));
    // The table has one row per atom and the add row, also when the list is empty, so its row
    // count shows that the table followed the deletion.
    EXPECT_EQ(Table()->numRows(), List().Count() + 1);
}

// The status text and the undo step are separate matters. For "CHCC" with atom 4 on atom 3,
// selecting rows 0 and 1 finds no redundant pair among them, so the command names itself on the
// status bar but leaves no step. A selection with the add row in it does nothing and says nothing.
INSTANTIATE_TEST_SUITE_P(
    EditMenu, Deleting,
    ::testing::Values(
        DeleteCase{ "EveryRowClearsTheList", "CHCH", false, { 0, 1, 2, 3 }, Item::DeleteSelectedItem, "", true,
                    "Deleting selected atoms" },
        DeleteCase{ "SomeRows", "CHOH", false, { 0, 2 }, Item::DeleteSelectedItem, "HH", true,
                    "Deleting selected atoms" },
        DeleteCase{ "AddRowAmongThemDoesNothing", "CHCH", false, { 0, 4 }, Item::DeleteSelectedItem, "CHCH", false,
                    "" },
        DeleteCase{ "OnlyHydrogensClearTheList", "HH", false, { 0, 1 }, Item::DeleteSelectedHydrogensItem, "", true,
                    "Deleting selected hydrogen atoms" },
        DeleteCase{ "SelectedHydrogensOnly", "CHCH", false, { 0, 1 }, Item::DeleteSelectedHydrogensItem, "CCH", true,
                    "Deleting selected hydrogen atoms" },
        DeleteCase{ "NoSelectedHydrogenDoesNothing", "CHCH", false, { 0, 2 }, Item::DeleteSelectedHydrogensItem,
                    "CHCH", false, "" },
        DeleteCase{ "AllHydrogens", "CHCH", false, {}, Item::DeleteAllHydrogensItem, "CC", true,
                    "Deleting all hydrogen atoms" },
        DeleteCase{ "AllAtoms", "CHC", false, {}, Item::DeleteAllItem, "", true, "Deleting all atoms" },
        DeleteCase{ "AllRedundant", "CHCC", true, {}, Item::DeleteAllRedundantItem, "CHC", true,
                    "Deleting all redundant atoms" },
        DeleteCase{ "NoRedundantAtomsLeaveNoStep", "CHCC", false, {}, Item::DeleteAllRedundantItem, "CHCC", false,
                    "Deleting all redundant atoms" },
        DeleteCase{ "SelectedRedundantOnlyAmongTheSelection", "CHCC", true, { 0, 1 },
                    Item::DeleteSelectedRedundantItem, "CHCC", false, "Deleting selected redundant atoms" },
        DeleteCase{ "SelectedRedundant", "CHCC", true, { 2, 3 }, Item::DeleteSelectedRedundantItem, "CHC", true,
                    "Deleting selected redundant atoms" }),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// ---- enabled states ----

struct StateCase
{
    const char* name;
    const char* elements;
    // Selected rows; with three atoms, row 3 is the add row.
    std::vector<int> rows;
    int item;
    bool enabled;
};

class EditMenuStates : public RowOperations, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(EditMenuStates, FollowTheAtomsAndTheSelection)
{
    const StateCase& c = GetParam();
    Bind(QString::fromLatin1(c.elements));
    Select(c.rows);
    EXPECT_EQ(Enabled(c.item), c.enabled);
}

// The cases sit at the limits: redundancy needs two selected rows to compare, a dihedral needs
// four atoms in the list, and the add row in a selection disables its deletion. Residue order and
// the cell commands depend on data that Bind() does not create.
INSTANTIATE_TEST_SUITE_P(
    EditMenu, EditMenuStates,
    ::testing::Values(StateCase{ "RedundantWithOneRow", "CCC", { 1 }, Item::DeleteSelectedRedundantItem, false },
                      StateCase{ "RedundantWithTwoRows", "CCC", { 0, 2 }, Item::DeleteSelectedRedundantItem, true },
                      StateCase{ "SelectedByBondingNever", "CCC", { 0, 1 }, Item::ReorderSelectedByBondingItem,
                                 false },
                      StateCase{ "SelectedByRowWithTwoRows", "CCC", { 0, 1 }, Item::ReorderSelectedByRowItem, true },
                      StateCase{ "DeleteSelectedWithAddRow", "CCC", { 1, 3 }, Item::DeleteSelectedItem, false },
                      StateCase{ "DeleteSelectedWithoutSelection", "CCC", {}, Item::DeleteSelectedItem, false },
                      StateCase{ "NearlyInvalidDihedralNeedsFourAtoms", "CCC", { 0 },
                                 Item::ReconnectSelectedDihedralItem, false },
                      StateCase{ "NearlyInvalidDihedralWithFourAtoms", "CCCC", { 0 },
                                 Item::ReconnectSelectedDihedralItem, true },
                      StateCase{ "ResidueOrderWithoutPDBData", "CCC", {}, Item::ReorderByResidueItem, false },
                      StateCase{ "PBCWithoutCell", "CCC", {}, Item::PBCItem, false },
                      StateCase{ "UndoWithoutHistory", "CCC", {}, Item::UndoItem, false },
                      StateCase{ "ReorderWithOneAtom", "C", {}, Item::ReorderItem, false }),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// ---- reordering ----

TEST_F(RowOperations, ReorderSelectedByRowInAtomOrderMovesNothing)
{
    Bind(QStringLiteral("CCCC"));
    // Rows 0, 1 and 3 already stand in atom order, so the gap at row 2 is no reason to move
    // anything and no empty step may be recorded.
    Select({ 0, 1, 3 });
    const int steps = molecule.UndoCount();
    Run(Item::ReorderSelectedByRowItem);
    EXPECT_EQ(OriginalOrder(), (std::vector<int>{ 1, 2, 3, 4 }));
    EXPECT_EQ(molecule.UndoCount(), steps);
    EXPECT_FALSE(molecule.IsModified());
}

TEST_F(RowOperations, ReorderSelectedByRowFollowsTheSortedRows)
{
    Bind(QStringLiteral("CCCC"));
    // Rows of atoms 1 and 3 sorted to 3, 2, 1, 4; atom 3 then goes in front
    // of atom 1, and atom 2 stays behind them.
    Select({ 0, 2 });
    // Sorts the two selected rows by tag, highest first. The sort changes the rows and not the
    // atom list, which is what the command is about to do.
    editor.SortRows(3, false, false);
    // Makes sure that the rows really differ from the list order; otherwise the reorder would have
    // nothing to show.
    ASSERT_EQ(editor.RowAtoms()[0], original[2]);
    Select({ 0, 2 });
    const int steps = molecule.UndoCount();
    Run(Item::ReorderSelectedByRowItem);
    // Just the selected atoms trade order, 3 ahead of 1. Atom 2 was not selected and follows them,
    // and atom 4 keeps its place.
    EXPECT_EQ(OriginalOrder(), (std::vector<int>{ 3, 1, 2, 4 }));
    EXPECT_EQ(molecule.UndoCount(), steps + 1);
    // The former first atom gains the coordinates the first place lacks.
    for (int coordinate = 0; coordinate < 3; ++coordinate)
        EXPECT_EQ(original[0]->GetOptFlag(coordinate), 1) << coordinate;
}

TEST_F(RowOperations, ReorderAllByRowTakesTheRowOrder)
{
    Bind(QStringLiteral("CHCO"));
    // Sorts the rows by element, heaviest first: O4, C1, C3, H2. The two carbons keep their order,
    // so the expected list is exact.
    editor.SortRows(4, false, true);
    Run(Item::ReorderAllByRowItem);
    EXPECT_EQ(Elements(), QStringLiteral("OCCH"));
    EXPECT_EQ(OriginalOrder(), (std::vector<int>{ 4, 1, 3, 2 }));
}

struct HydrogensLastCase
{
    const char* name;
    const char* elements;
    bool rowsByElement; // rows sorted by element, hydrogens first
    std::vector<int> rows;
    std::vector<int> expected; // former tags in list order
};

class SelectedHydrogensLast : public RowOperations, public ::testing::WithParamInterface<HydrogensLastCase>
{
};

// Each selected hydrogen ahead of the last selected heavy atom (in row order)
// takes that atom's list place in turn, so later hydrogens land in front of
// earlier ones, and in front of the heavy atom when they stood behind it.
TEST_P(SelectedHydrogensLast, TakeTheLastHeavyAtomsPlaceInTurn)
{
    const HydrogensLastCase& c = GetParam();
    Bind(QString::fromLatin1(c.elements));
    // Sorting by element puts the hydrogens in the first rows, so a hydrogen can come before a
    // heavy atom in the rows while standing behind it in the list.
    if (c.rowsByElement)
        editor.SortRows(4, true, true);
    Select(c.rows);
    const int steps = molecule.UndoCount();
    Run(Item::ReorderSelectedHydrogensLastItem);
    EXPECT_EQ(OriginalOrder(), c.expected);
    EXPECT_EQ(molecule.UndoCount(), steps + 1);
    EXPECT_TRUE(molecule.IsModified());
}

// In "CHHCH" the last selected heavy atom is C4. H2 takes its place, giving 1, 3, 4, 2, 5; C4 is
// now third, and H3 takes that place, giving 1, 4, 3, 2, 5. In the second case C1 is the last
// selected heavy atom: H2 goes in front of it, then H4 does, giving 2, 4, 1, 3.
INSTANTIATE_TEST_SUITE_P(
    EditMenu, SelectedHydrogensLast,
    ::testing::Values(HydrogensLastCase{ "InRowOrder", "CHHCH", false, { 0, 1, 2, 3 }, { 1, 4, 3, 2, 5 } },
                      // Rows H2, H4, C1, C3 with the first three selected.
                      HydrogensLastCase{ "BehindTheHeavyAtomInTheList", "CHCH", true, { 0, 1, 2 },
                                         { 2, 4, 1, 3 } }),
    [](const ::testing::TestParamInfo<HydrogensLastCase>& info) { return std::string(info.param.name); });

TEST_F(RowOperations, SelectedHydrogensAlreadyLastMoveNothing)
{
    Bind(QStringLiteral("CCHHC"));
    // The selected rows are C, C, H, H, so no hydrogen comes before the last selected carbon. Atom
    // 5 is a carbon too, but it is not selected and does not count.
    Select({ 0, 1, 2, 3 });
    const int steps = molecule.UndoCount();
    Run(Item::ReorderSelectedHydrogensLastItem);
    EXPECT_EQ(OriginalOrder(), (std::vector<int>{ 1, 2, 3, 4, 5 }));
    EXPECT_EQ(molecule.UndoCount(), steps);
}

struct ResidueCase
{
    const char* name;
    std::vector<int> residues; // residue number per atom, 0 for no PDB record
    std::vector<int> expected;
};

class ResidueOrder : public RowOperations, public ::testing::WithParamInterface<ResidueCase>
{
};

TEST_P(ResidueOrder, GroupsResiduesByFirstAppearance)
{
    const ResidueCase& c = GetParam();
    Bind(QString(int(c.residues.size()), QLatin1Char('C')));
    for (size_t i = 0; i < c.residues.size(); ++i) {
        // These atoms get no PDB record at all, which is different from a record with residue
        // number 0.
        if (c.residues[i] == 0)
            continue;
        CPDBAtomData pdb;
        // The records share one residue name, so the number alone tells the residues apart.
        pdb.m_ResidueName = QStringLiteral("GLY");
        pdb.m_ResidueNumber = c.residues[i];
        List().AtomAt(int(i))->SetPDBData(pdb);
    }
    const int steps = molecule.UndoCount();
    Run(Item::ReorderByResidueItem);
    EXPECT_EQ(OriginalOrder(), c.expected);
    // Builds 1, 2, 3 and so on up to the atom count, the order of an untouched list. A case that
    // expects this order must not record an undo step.
    std::vector<int> unchanged(c.residues.size());
    std::iota(unchanged.begin(), unchanged.end(), 1);
    EXPECT_EQ(molecule.UndoCount(), steps + (c.expected == unchanged ? 0 : 1));
}

// In the interleaved case residue 7 appears first and brings atoms 1 and 3 together, residue 3
// follows with atoms 2 and 5, and atom 4 without a record goes to the end. Residues are not sorted
// by number.
INSTANTIATE_TEST_SUITE_P(
    EditMenu, ResidueOrder,
    ::testing::Values(ResidueCase{ "WithoutPDBDataOrderStays", { 0, 0, 0, 0 }, { 1, 2, 3, 4 } },
                      ResidueCase{ "Interleaved", { 7, 3, 7, 0, 3 }, { 1, 3, 2, 5, 4 } },
                      ResidueCase{ "AlreadyGrouped", { 7, 7, 3 }, { 1, 2, 3 } }),
    [](const ::testing::TestParamInfo<ResidueCase>& info) { return std::string(info.param.name); });

// ---- Z-matrix ----

struct ReconnectCase
{
    const char* name;
    int atoms;
    int item;
    const char* status; // empty: nothing done
};

class Reconnecting : public RowOperations, public ::testing::WithParamInterface<ReconnectCase>
{
};

TEST_P(Reconnecting, NeedsEnoughAtoms)
{
    const ReconnectCase& c = GetParam();
    Bind(QString(c.atoms, QLatin1Char('C')));
    const int steps = molecule.UndoCount();
    Run(c.item);
    // A non-empty text means that the command is expected to run, and then to record one step.
    const bool done = *c.status != 0;
    EXPECT_EQ(editor.statusBar()->currentMessage(), QString::fromLatin1(c.status));
    EXPECT_EQ(molecule.UndoCount(), steps + (done ? 1 : 0));
}

// Each command is tried just below and at its limit: three atoms for reconnecting by bonding, and
// four for the dihedral command, as a dihedral is defined by four atoms.
INSTANTIATE_TEST_SUITE_P(
    EditMenu, Reconnecting,
    ::testing::Values(
        ReconnectCase{ "ByBondingWithTwoAtoms", 2, Item::ReconnectAllItem, "" },
        ReconnectCase{ "ByBondingWithThreeAtoms", 3, Item::ReconnectAllItem,
                       "Reconnecting Z-Matrix by bonding for all atoms" },
        ReconnectCase{ "NearlyInvalidWithThreeAtoms", 3, Item::ReconnectAllDihedralItem, "" },
        ReconnectCase{ "NearlyInvalidWithFourAtoms", 4, Item::ReconnectAllDihedralItem,
                       "Reconnecting Z-Matrix for all atoms with a nearly invalid dihedral" }),
    [](const ::testing::TestParamInfo<ReconnectCase>& info) { return std::string(info.param.name); });

TEST_F(RowOperations, ReconnectingSelectedAtomsRebuildsTheirRowsOnly)
{
    Bind(QStringLiteral("CCCCC"));
    // Works on a copy and sets it back. Atom 5 now refers to atom 1, 5.2 away, instead of atom 4
    // at about 1.58, so a rebuilt row can be told from an untouched one.
    CInternalCoord row = List().AtomAt(4)->GetInternalCoord();
    row.m_NA = List().AtomAt(0);
    List().AtomAt(4)->SetInternalCoord(row);
    Select({ 4 });
    Run(Item::ReconnectSelectedItem);
    EXPECT_EQ(editor.statusBar()->currentMessage(), QStringLiteral("Reconnecting Z-Matrix by bonding for selected atoms"));
    // The nearest earlier atom becomes the reference again.
    EXPECT_EQ(List().AtomAt(4)->GetInternalCoord().m_NA, List().AtomAt(3));
}

// ---- periodic cell ----

// Trimming to the cell changes the atoms: it is a modification like any edit,
// with its undo step.
TEST_F(RowOperations, TranslatingAtomsIntoTheCellMarksTheMolecule)
{
    Bind(QStringLiteral("CCC"));
    // The cell starts at -0.5 and is 10 long in each direction, so it covers -0.5 to 9.5. The
    // atoms near 0 are then clearly inside and not on a face.
    cellsupport::PlaceCell(*molecule.GetPBCData(), { "cube", 3, { -0.5, -0.5, -0.5 }, { 10, 0, 0 }, { 0, 10, 0 },
                                                     { 0, 0, 10 } });
    // Lies outside along x alone. Two cell lengths bring 20 back to 0, while y and z are inside
    // already.
    List().AtomAt(2)->SetPosition(20.0, 3.0, 3.0);
    // The cell commands are available once a cell exists; the menu states test above shows them
    // disabled without one.
    ASSERT_TRUE(Enabled(Item::PBCItem));
    const int steps = molecule.UndoCount();
    // Moving leaves the electron count, which would mark the molecule itself.
    Run(Item::TranslateInsideCellItem);
    // Moving must not drop or copy atoms, and the checks below need atom 3 to be there.
    ASSERT_EQ(List().Count(), 3);
    EXPECT_NEAR(List().AtomAt(2)->Position()[0], 0.0, 1e-9);
    EXPECT_EQ(molecule.UndoCount(), steps + 1);
    EXPECT_TRUE(molecule.IsModified());
}

// ---- the add row ----

TEST_F(RowOperations, AddRefusesADuplicatePositionAndAddsBesideIt)
{
    Bind(QStringLiteral("CCCC"));
    // Values that can be written exactly, so the message can be compared as text: x = 1.5, y = 0,
    // z = -2.
    List().AtomAt(2)->SetPosition(1.5, 0.0, -2.0);
    CAtom* pending = List().PendingAtom();
    ASSERT_NE(pending, nullptr);
    // The pending atom is given the same place as atom 3 but another element, so the position
    // alone must cause the refusal.
    pending->Set(8, 1.5, 0.0, -2.0);
    // The pending atom was changed directly; the update lets the table and the Add button notice
    // it.
    editor.UpdateTable();
    ASSERT_TRUE(editor.AddButton()->isEnabled());
    {
        // Answers the message box in place of a user, since a modal dialog would otherwise block
        // the test, and records what was asked. The scope ends before the second click, which
        // should ask nothing.
        testsupport::ScopedModalAnswers answers;
        editor.AddButton()->click();
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Error:  Duplicate Atom Position Requested"));
        EXPECT_EQ(answers.Asked()[0].text,
                  QStringLiteral("An atom (Tag = 3) already exists at:  x = 1.5, y = 0, z = -2"));
    }
    // After the refusal the list is unchanged and the pending atom keeps its input, so the user
    // can correct the position and add it again.
    EXPECT_EQ(List().Count(), 4);
    EXPECT_EQ(pending->AtomicNumber(), 8);

    // A shift of 0.000002 along x is already enough for the place to count as a different one.
    pending->SetPosition(1.5 + 2e-6, 0.0, -2.0);
    const int steps = molecule.UndoCount();
    editor.AddButton()->click();
    // The new atom goes to the end of the list with the next tag, 5. ASSERT is used because the
    // lines below read index 4.
    ASSERT_EQ(List().Count(), 5);
    EXPECT_EQ(List().AtomAt(4)->AtomicNumber(), 8);
    EXPECT_EQ(List().AtomAt(4)->Tag(), 5);
    EXPECT_EQ(molecule.UndoCount(), steps + 1);
    // Atomic number 0 marks an empty add row, which turns the Add button off until a new element
    // is given.
    EXPECT_EQ(pending->AtomicNumber(), 0);
    EXPECT_FALSE(editor.AddButton()->isEnabled());
    // Five atoms and the add row. RowAtoms() lists atoms alone, so its last entry is the new atom.
    EXPECT_EQ(Table()->numRows(), 6);
    EXPECT_EQ(editor.RowAtoms().back(), List().AtomAt(4));
}

// ---- selections ----

TEST_F(RowOperations, InvertingEveryRowLeavesNoneAndTheAddRowCurrent)
{
    Bind(QStringLiteral("CCC"));
    Table()->setCurrentCell(1, 17);
    // Takes the atom rows 0 to 2 and leaves out the add row, number 3.
    Rows(CAtomListEditor::SelectAllItem);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{ 0, 1, 2 }));
    Rows(CAtomListEditor::InvertSelectionItem);
    // No atom row; the current add row is selected by the table's own rule.
    EXPECT_EQ(SelectedRows(), std::vector<int>{ 3 });
    EXPECT_EQ(Table()->currentRow(), 3);
    // Inverting nothing selects every atom row, never the add row.
    Rows(CAtomListEditor::InvertSelectionItem);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{ 0, 1, 2 }));
    // The current cell moves back from the add row to the first selected atom row.
    EXPECT_EQ(Table()->currentRow(), 0);
}

class ViewSelection : public RowOperations
{
protected:
    void SetUp() override
    {
        // The molecule is filled before the view gets it, and the selection editor is created
        // after the view has its molecule.
        Bind(QStringLiteral("CCCC"));
        view.SetMolecule(&molecule);
        view.CreateAtomSelectionWidget();
        selection = view.AtomSelectionWidget();
        // The row commands exchange atoms with the active view, so this view has to be made the
        // active one.
        GlobalViewCtrl()->SetActiveView(&view, false, true);
    }
    // The view is a member and is destroyed after this method, so the global controller must let
    // go of it first.
    void TearDown() override { GlobalViewCtrl()->SetActiveView(nullptr, false, true); }

    CGraphicView view;
    // Created by the view and borrowed here, so the fixture does not delete it.
    CAtomSelectionWidget* selection = nullptr;
};

TEST_F(ViewSelection, SelectedAtomsAddTheirRowsToTheSelection)
{
    selection->SelectAtoms({ List().AtomAt(2) });
    Select({ 0 });
    // The command adds to the present selection and does not replace it: row 0 stays and row 2 of
    // the selected atom joins.
    Rows(CAtomListEditor::SelectRowsOfSelectedAtomsItem);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{ 0, 2 }));
}

TEST_F(ViewSelection, HiddenRowsAreNotAdded)
{
    selection->SelectAtoms({ List().AtomAt(2) });
    CAtomListEditor::MenuItem(editor.SublistMenu(), CAtomListEditor::ShowSublistItem)->trigger();
    // The test needs atom 3 selected in the view while its row is hidden; without a hidden row the
    // empty result below would prove nothing.
    ASSERT_TRUE(Table()->isRowHidden(2));
    Rows(CAtomListEditor::SelectRowsOfSelectedAtomsItem);
    EXPECT_TRUE(SelectedRows().empty());
}

TEST_F(ViewSelection, SelectedRowsBecomeSelectedAtoms)
{
    Select({ 1, 3 });
    Rows(CAtomListEditor::SelectAtomsOfSelectedRowsItem);
    EXPECT_EQ(selection->CountSelectedAtoms(true), 2);
    // Selection marks are stored under the molecule's ID, which lets the test with two molecules
    // below tell them apart.
    EXPECT_TRUE(List().AtomAt(1)->GetMarks().IsSelected(molecule.ID()));
}

TEST_F(ViewSelection, AnotherMoleculesViewTakesNoAtomsOfThisOne)
{
    CMolecule other;
    other.GetAtomList()->Reset(2);
    CGraphicView otherView;
    otherView.SetMolecule(&other);
    otherView.CreateAtomSelectionWidget();
    // Commands now meet an active view that shows another molecule than the one in the editor.
    GlobalViewCtrl()->SetActiveView(&otherView, false, true);
    Select({ 1, 3 });
    Rows(CAtomListEditor::SelectAtomsOfSelectedRowsItem);
    // Both IDs are checked, since a wrong transfer could leave its mark under either molecule.
    EXPECT_FALSE(List().AtomAt(1)->GetMarks().IsSelected(other.ID()));
    EXPECT_FALSE(List().AtomAt(1)->GetMarks().IsSelected(molecule.ID()));
    EXPECT_EQ(otherView.AtomSelectionWidget()->CountSelectedAtoms(true), 0);
    // Puts the fixture's view back before the local one is destroyed at the end of the test, so
    // that the controller does not keep a pointer to it.
    GlobalViewCtrl()->SetActiveView(&view, false, true);
}

// ---- an open cell editor meets a command ----

TEST_F(RowOperations, UndoDropsTheOpenCellEditor)
{
    Bind(QStringLiteral("CCC"));
    // Two recorded states are needed: this one with atom 1 at x = 0, and the one below at x =
    // 0.25, so that the undo has a step to go back.
    molecule.Update(true);
    List().AtomAt(0)->SetPosition(0.25, 0.0, 0.0);
    molecule.SetModified(true, false);
    molecule.Update(true);
    Table()->showColumn(17);
    Table()->setCurrentCell(0, 17);
    QTest::keyClick(Table(), Qt::Key_Space);
    auto* line = qobject_cast<QLineEdit*>(Table()->cellWidget(0, 17));
    ASSERT_NE(line, nullptr);
    // The text is set without Return, so the 9 exists just in the open cell editor when the undo
    // comes.
    line->setText(QStringLiteral("9"));
    Run(Item::UndoItem);
    EXPECT_FALSE(Table()->isEditing());
    // Looks at the whole list, because a late commit of the 9 could end up at another atom than
    // the first.
    for (int i = 0; i < List().Count(); ++i)
        EXPECT_NE(List().AtomAt(i)->Position()[0], 9.0) << i;
    // The undo returns to the state before the move to 0.25. The atom is read from the list again
    // and not through a pointer from before.
    EXPECT_EQ(List().AtomAt(0)->Position()[0], 0.0);
}

TEST_F(RowOperations, DeletingCommitsTheOpenCellEditToItsOwnAtom)
{
    Bind(QStringLiteral("CCC"));
    Select({ 0 });
    Table()->showColumn(17);
    // Row 0 stays selected for the deletion while the open cell belongs to atom 3 in row 2, so the
    // command and the edit concern different atoms.
    Table()->setCurrentCell(2, 17);
    QTest::keyClick(Table(), Qt::Key_Space);
    auto* line = qobject_cast<QLineEdit*>(Table()->cellWidget(2, 17));
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("7"));
    // The open text must be committed before the rows shift. Once atom 1 is gone, atom 3 is in row
    // 1 and row 2 is the add row, so a commit by row number after the deletion would miss its
    // atom.
    Run(Item::DeleteSelectedItem);
    ASSERT_EQ(List().Count(), 2);
    EXPECT_EQ(List().AtomAt(1), original[2]);
    EXPECT_DOUBLE_EQ(original[2]->Position()[0], 7.0);
    // Atom 2 moved up to the first row and must not have received the typed 7.
    EXPECT_NE(original[1]->Position()[0], 7.0);
}

// ---- busy molecule ----

TEST_F(RowOperations, ABusyMoleculeIsLeftAlone)
{
    Bind(QStringLiteral("CHC"));
    // A complete pending atom, away from the others, enables the Add button, so the click below is
    // stopped by the busy molecule and not by a disabled button.
    List().PendingAtom()->Set(8, 5.0, 5.0, 5.0);
    editor.UpdateTable();
    ASSERT_TRUE(editor.AddButton()->isEnabled());
    const int steps = molecule.UndoCount();
    {
        // The molecule counts as busy as long as this object lives, so the block sets how long the
        // commands are refused.
        CMoleculeBusyGuard busy(&molecule);
        // Takes commands of several kinds: deleting, reordering, the Z-matrix and atom types.
        // "CHC" has a hydrogen and three atoms, so they would otherwise find something to work on.
        for (int id : { int(Item::DeleteAllItem), int(Item::DeleteAllHydrogensItem), int(Item::ReorderAllByRowItem),
                        int(Item::ReconnectAllItem), int(Item::MMTypesAllItem) })
            Run(id);
        editor.AddButton()->click();
    }
    // Checked after the guard is gone, so a command that was merely put off until its release
    // would not be missed if it ran at that moment.
    EXPECT_EQ(Elements(), QStringLiteral("CHC"));
    EXPECT_EQ(molecule.UndoCount(), steps);
}

} // namespace
