// The PDB secondary-structure editor's edits: Highlight clicks with and
// without Exclusive Highlighting, the Display choices and their refusal
// while results show, and the deletion of items or of their hydrogens.

#include "pdbssesupport.h"

#include "dialogs/pdb/selectdialog.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "utils/core/beep.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <set>

namespace {

using namespace pdbssesupport;

// The structure bound to a shown editor.
class PDBSSEEditTest : public PDBSSEEditorTest
{
protected:
    // The members are built in the order of their declaration before this body runs, so the
    // structure is already in the molecule when the editor is bound to it.
    PDBSSEEditTest()
    {
        editor.SetMolecule(&molecule);
        editor.show();
        QApplication::setActiveWindow(&editor);
    }
    // Rows show items in order while unsorted.
    QString Cell(int item, int col) const { return editor.Table()->CellText(item - 1, col); }
    // The message shown now, which the tests compare word for word to learn which action the
    // editor took or refused.
    QString Status() const { return editor.statusBar()->currentMessage(); }
    // Reads the Highlight column back from the table instead of asking the atoms, so it reports
    // what a user sees. It goes through items 1 to 8 and therefore fits only a structure that
    // still has all its items, in unsorted order.
    std::set<int> Highlighted() const
    {
        std::set<int> items;
        for (int item = 1; item <= 8; ++item) {
            if (Cell(item, 3) == QLatin1String("Yes"))
                items.insert(item);
        }
        return items;
    }
    // Does the same for the Display column, with the item count taken from the structure's data.
    std::set<int> Hidden() const
    {
        std::set<int> items;
        for (int item = 1; item <= structure.Data().SecondaryStructureCount(); ++item) {
            if (Cell(item, 4) == QLatin1String("Hide"))
                items.insert(item);
        }
        return items;
    }
    // A click on the menu item flips it, so it is clicked only when its state differs from the one
    // wanted. Calling this twice with the same value changes nothing the second time.
    void SetExclusive(bool on)
    {
        if (CPDBTableEditor::MenuItem(editor.ViewMenu(), CPDBTableEditor::ExclusiveItem)->isChecked() != on)
            ClickMenu(editor.ViewMenu(), CPDBTableEditor::ExclusiveItem);
    }

    // The order of these three matters: the structure is built from the molecule, and the editor,
    // declared last, is destroyed before both.
    CMolecule molecule;
    PDBSSEStructure structure{ molecule };
    CPDBSecondaryStructureEditor editor;
};

// ---- Highlight clicks ----

struct PDBSSEClickCase
{
    const char* name;
    bool exclusive;
    // Items are numbered from 1, as in the status messages.
    std::vector<int> highlightedBefore;
    // Rows are numbered from 0, so { 1, 5 } selects items 2 and 6.
    std::vector<int> selectedRows;
    int clickedItem; // its row clicked with Ctrl when rows are selected
    // Every item whose cell must read "Yes", including those highlighted only because they share
    // atoms with another item.
    std::set<int> highlightedAfter;
    const char* status;
};

class PDBSSEClick : public PDBSSEEditTest, public ::testing::WithParamInterface<PDBSSEClickCase>
{
};

// Sets the mode, the earlier highlights and the selection, in that order, then makes one real
// click and checks both the cells and the message.
TEST_P(PDBSSEClick, AClickOnAHighlightCellSetsTheItemsHighlights)
{
    const PDBSSEClickCase& c = GetParam();
    SetExclusive(c.exclusive);
    for (int item : c.highlightedBefore)
        PDBSSEMark(editor, item, true);
    testsupport::SelectRows(editor.Table(), c.selectedRows);
    // Ctrl is held when rows are selected, so that the click extends the selection instead of
    // replacing it. Without it the case with other selected rows would act on the clicked item
    // alone.
    ClickCell(editor, c.clickedItem - 1, 3, c.selectedRows.empty() ? Qt::NoModifier : Qt::ControlModifier);
    EXPECT_EQ(Highlighted(), c.highlightedAfter);
    EXPECT_EQ(Status(), QLatin1String(c.status));
}

// With rows 1 and 5 selected, a click on item 4 acts on items 2, 4 and 6, and helix 3 follows from
// chain B. In exclusive mode the same selection is passed over and just item 4 is left. A click on
// an item that is already highlighted clears it, and in exclusive mode clears the others too.
INSTANTIATE_TEST_SUITE_P(
    PDBSSEEditor, PDBSSEClick,
    ::testing::Values(
        PDBSSEClickCase{ "Highlights", false, {}, {}, 3, { 3 }, "Highlighting secondary structure 3" },
        PDBSSEClickCase{ "Unhighlights", false, { 3 }, {}, 3, {}, "Unhighlighting secondary structure 3" },
        // Chain B holds helix 3: its atoms are highlighted with the chain's.
        PDBSSEClickCase{ "WithTheSelectedRows", false, {}, { 1, 5 }, 4, { 2, 3, 4, 6 },
                         "Highlighting secondary structure 4 (and other selected secondary structures)" },
        PDBSSEClickCase{ "ExclusiveLeavesOnlyTheClicked", true, { 2, 6 }, { 1, 5 }, 4, { 4 },
                         "Highlighting secondary structure 4" },
        PDBSSEClickCase{ "ExclusiveOnAHighlightedItemLeavesNone", true, { 4, 6 }, {}, 4, {},
                         "Unhighlighting secondary structure 4" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PDBSSEEditTest, ExclusiveHighlightingKeepsEveryHighlightUntilTheNextClick)
{
    PDBSSEMark(editor, 2, true);
    PDBSSEMark(editor, 6, true);
    SetExclusive(true);
    // Only 2 and 6 were marked; 3 is the helix on chain B. Turning the mode on removes none of
    // them.
    EXPECT_EQ(Highlighted(), (std::set<int>{ 2, 3, 6 }));
    // While the mode is on, an edit of the Highlight column must not spread to the other selected
    // rows.
    EXPECT_FALSE(editor.Table()->IsMultiRowEditColumn(3));
    // Row 3 is item 4. The first click leaves it as the only highlight, and the second takes that
    // away as well.
    ClickCell(editor, 3, 3);
    EXPECT_EQ(Highlighted(), std::set<int>{ 4 });
    ClickCell(editor, 3, 3);
    EXPECT_EQ(Highlighted(), std::set<int>{});
    // A right click or a click elsewhere changes nothing.
    QTest::mouseClick(editor.Table()->viewport(), Qt::RightButton, Qt::NoModifier,
                      editor.Table()->visualRect(editor.Table()->model()->index(2, 3)).center());
    ClickCell(editor, 2, 5);
    EXPECT_EQ(Highlighted(), std::set<int>{});
}

// ---- Display ----

struct PDBSSEDisplayCase
{
    const char* name;
    int item;
    const char* choice;
    std::vector<int> selectedRows;
    // The items whose cell must read "Hide" afterwards.
    std::set<int> hidden;
    // Whether the molecule must send signalUpdate at least once; the number of signals is not
    // checked.
    bool updated;
    const char* status;
};

class PDBSSEDisplay : public PDBSSEEditTest, public ::testing::WithParamInterface<PDBSSEDisplayCase>
{
};

// Makes one choice in a Display cell and checks the message, the cells and the update signal. The
// undo count must stay as it was, since a display choice is not an undoable step.
TEST_P(PDBSSEDisplay, ADisplayChoiceHidesOrShowsTheItems)
{
    const PDBSSEDisplayCase& c = GetParam();
    const int undoSteps = molecule.UndoCount();
    // The spy records from here on, so the updates of the fixture's setup are not counted.
    QSignalSpy updates(&molecule, &CMolecule::signalUpdate);
    ChooseDisplay(editor, c.item - 1, QLatin1String(c.choice), c.selectedRows);
    EXPECT_EQ(Status(), QLatin1String(c.status));
    EXPECT_EQ(Hidden(), c.hidden);
    EXPECT_EQ(!updates.isEmpty(), c.updated);
    EXPECT_EQ(molecule.UndoCount(), undoSteps);
}

// Rows 2, 3 and 5 are items 3, 4 and 6. For "Hide Others" the selected rows are the ones kept:
// rows 4 and 6 leave items 5 and 7 shown and hide the other six. Chain A then reads "Hide"
// although strands on it are shown, because a chain's cell follows its first atom.
INSTANTIATE_TEST_SUITE_P(
    PDBSSEEditor, PDBSSEDisplay,
    ::testing::Values(
        // Helix 4 shares its atoms with chain A, whose first atom stays shown.
        PDBSSEDisplayCase{ "HideOne", 4, "Hide", { 3 }, { 4 }, false, "Hiding secondary structure 4" },
        PDBSSEDisplayCase{ "HideThree", 4, "Hide", { 2, 3, 5 }, { 3, 4, 6 }, true,
                           "Hiding secondary structure 4 (and other selected secondary structures)" },
        // Every item but 5 hidden: chain A keeps its first atom, of the turn.
        PDBSSEDisplayCase{ "HideOthers", 5, "Hide Others", { 4 }, { 1, 2, 3, 4, 6, 7, 8 }, true,
                           "\"Show\" secondary structure 5 and \"Hide\" all other secondary structures" },
        PDBSSEDisplayCase{ "HideOthersWithSelected", 5, "Hide Others", { 4, 6 }, { 1, 2, 3, 4, 6, 8 }, true,
                           "\"Show\" secondary structure 5 (and other selected secondary structures) and "
                           "\"Hide\" all other secondary structures" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PDBSSEEditTest, ShowingAgainAfterHiding)
{
    ChooseDisplay(editor, 6, QStringLiteral("Hide"), { 6 });
    // Row 6 is item 7. If it were not hidden at this point, the "Show" below would prove nothing.
    ASSERT_EQ(Hidden(), std::set<int>{ 7 });
    ChooseDisplay(editor, 6, QStringLiteral("Show"), { 6 });
    EXPECT_EQ(Status(), QStringLiteral("Displaying secondary structure 7"));
    EXPECT_EQ(Hidden(), std::set<int>{});
}

// ---- edits and deletions while results show or a tool modifies ----

class PDBSSEWithResults : public PDBSSEEditorTest
{
protected:
    // Builds the state in which edits are refused: a molecule in a group, a view on it, and a
    // results window open in that view. The molecule is marked unmodified after the structure is
    // in and before the window opens.
    void SetUp() override
    {
        CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
        target = group->NewMolecule(false, true, nullptr);
        view = GlobalViewCtrl()->CreateView(target);
        structure = std::make_unique<PDBSSEStructure>(*target);
        target->Update(false);
        editor.SetMolecule(target);
        editor.show();
        target->SetModified(false, false);
        // A bare widget serves as the summary window, since the tests need a results window to be
        // showing and not its contents.
        QWidget* summary = view->OpenToolWindow(
            CGraphicView::SummaryWindow, "stand_in", [](QWidget* parent) { return new QWidget(parent, Qt::Window); },
            nullptr);
        summary->show();
        // The refusals tested below depend on this state, so a test stops here if it was not
        // reached.
        ASSERT_TRUE(GlobalViewCtrl()->ResultsShowing(target));
    }
    // The editor is a member and outlives this method, so it must let go of the molecule before
    // the groups are removed. Views are closed and the active molecule is cleared before that too.
    void TearDown() override
    {
        editor.SetMolecule(nullptr);
        GlobalViewCtrl()->CloseViews(nullptr);
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        // The list shrinks with each removal, so the first group is taken until none is left.
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        // Objects released with deleteLater wait for the event loop. Delivering those events here
        // destroys them before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Made by the group, so the fixture holds a plain pointer and does not delete it.
    CMolecule* target = nullptr;
    CGraphicView* view = nullptr;
    // Held by pointer because it can be built only once SetUp has made the molecule.
    std::unique_ptr<PDBSSEStructure> structure;
    CPDBSecondaryStructureEditor editor;
};

// Tries a display choice, both deletions and a highlight click on helix 4 in row 3. The first
// three must each beep once, show the refusal and change nothing; the highlight must go through.
TEST_F(PDBSSEWithResults, DisplayEditsAndDeletionsAreRefusedHighlightsAreNot)
{
    const QString refusal = QStringLiteral("Molecule cannot be modified because results are currently showing.");
    const int atoms = target->GetAtomList()->Count();
    int beeps = BeepCount();
    ChooseDisplay(editor, 3, QStringLiteral("Hide"), { 3 });
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(editor.statusBar()->currentMessage(), refusal);
    EXPECT_EQ(editor.Table()->CellText(3, 4), QStringLiteral("Show"));

    for (int id : { CPDBTableEditor::DeleteSelectedItem, CPDBTableEditor::DeleteHydrogensItem }) {
        beeps = BeepCount();
        testsupport::SelectRows(editor.Table(), { 3 });
        // Clears the refusal left by the step before, so that the message checked below must come
        // from this one.
        editor.statusBar()->clearMessage();
        // Delete is itself a submenu, and the two deletions are looked up in it by id.
        QMenu* deleting = CPDBTableEditor::MenuItem(editor.EditMenu(), CPDBTableEditor::DeleteItem)->menu();
        CPDBTableEditor::MenuItem(deleting, id)->trigger();
        EXPECT_EQ(BeepCount(), beeps + 1) << id;
        EXPECT_EQ(editor.statusBar()->currentMessage(), refusal) << id;
        EXPECT_EQ(target->GetAtomList()->Count(), atoms) << id;
    }

    ClickCell(editor, 3, 3);
    EXPECT_EQ(editor.Table()->CellText(3, 3), QStringLiteral("Yes"));
    EXPECT_EQ(editor.statusBar()->currentMessage(), QStringLiteral("Highlighting secondary structure 4"));
}

// Runs the same deletion twice, first with the select dialog open and then with it closed. The
// second run succeeds on the same selection, which shows that the open tool was what held back the
// first.
TEST_F(PDBSSEEditTest, DisplayEditsAndDeletionsWaitForARunningTool)
{
    const int atoms = structure.Atoms()->Count();
    molecule.OpenSelectDialog();
    // Opening the dialog is what marks the molecule as being modified; without that the refusals
    // below would not be tested.
    ASSERT_TRUE(molecule.IsModifying());
    ChooseDisplay(editor, 3, QStringLiteral("Hide"), { 3 });
    EXPECT_EQ(Status(), QStringLiteral("Molecule cannot modified here because it is currently being modified elsewhere."));
    EXPECT_EQ(Hidden(), std::set<int>{});
    testsupport::SelectRows(editor.Table(), { 3 });
    editor.DeleteSelectedSecondaryStructuresSlot();
    EXPECT_EQ(structure.Atoms()->Count(), atoms);
    // Closing the dialog ends the modification, and the selection in the table is still there for
    // the second attempt.
    molecule.SelectDialog()->close();
    ASSERT_FALSE(molecule.IsModifying());
    editor.DeleteSelectedSecondaryStructuresSlot();
    EXPECT_LT(structure.Atoms()->Count(), atoms);
}

// ---- deletions ----

// The residue of each atom is the one its own record names.
void PDBSSEExpectResiduesConsistent(const CAtomList* list)
{
    // Residue indexes in the atoms count from 1, while the lookups in the list's data count from
    // 0, hence the - 1 below. The index is checked against both ends first, so that a stale one
    // ends this check instead of reading outside the residue table. Such a failure leaves only
    // this function, and the calling test goes on.
    const CPDBData& data = list->GetPDBData();
    for (int i = 0; i < list->Count(); ++i) {
        const CPDBAtomData& pdb = list->AtomAt(i)->GetPDBData();
        ASSERT_GE(pdb.m_ResidueIndex, 1) << i;
        ASSERT_LE(pdb.m_ResidueIndex, data.ResidueCount()) << i;
        EXPECT_EQ(data.ResidueChainID(pdb.m_ResidueIndex - 1), pdb.m_ChainID) << i;
        EXPECT_EQ(data.ResidueNumber(pdb.m_ResidueIndex - 1), pdb.m_ResidueNumber) << i;
    }
}

TEST_F(PDBSSEEditTest, DeletingALateHelixAndAnEarlyTurnKeepsTheStrandsBetween)
{
    // Deleting an item that lies on a chain takes the chain's records with it, so the chains are
    // dropped first. That leaves six items: helices 1 and 2, strands 3 to 5 and turn 6.
    structure.DropChains();
    const CAtomList* list = structure.Atoms();
    ASSERT_EQ(structure.Data().SecondaryStructureCount(), 6);
    // Kept as atom pointers, to show later that the strand still has the very same atoms.
    const std::vector<CAtom*> strand = PDBSSEAtomsOf(list, 4); // A9
    const int residues = structure.Data().ResidueCount();
    const int undoSteps = molecule.UndoCount();
    // Rows 0 (helix B6-B9) and 5 (turn A1-A2).
    testsupport::SelectRows(editor.Table(), { 0, 5 });
    // One call deletes from both ends of the item list, and the residues removed lie in different
    // chains, so the items and residues between must be renumbered correctly.
    editor.DeleteSelectedSecondaryStructuresSlot();

    const CPDBData& data = structure.Data();
    EXPECT_EQ(data.m_Helices.size(), 1);
    EXPECT_EQ(data.m_SheetStrands.size(), 3);
    EXPECT_EQ(data.m_Turns.size(), 0);
    // Four residues of the helix, B6 to B9, and two of the turn, A1 and A2.
    EXPECT_EQ(data.ResidueCount(), residues - 6);
    EXPECT_EQ(editor.Table()->numRows(), 4);
    for (int i = 0; i < list->Count(); ++i) {
        const CPDBAtomData& pdb = list->AtomAt(i)->GetPDBData();
        EXPECT_FALSE(pdb.m_ChainID == 'A' && pdb.m_ResidueNumber <= 2) << i;
        EXPECT_FALSE(pdb.m_ChainID == 'B' && pdb.m_ResidueNumber >= 6 && pdb.m_ResidueNumber <= 9) << i;
    }
    PDBSSEExpectResiduesConsistent(list);
    // With helix 1 gone, the strand that was item 4 is now item 3 and stands in row 2.
    EXPECT_EQ(PDBSSEAtomsOf(list, 3), strand);
    EXPECT_EQ(editor.Table()->CellText(2, 8), QStringLiteral("A_9_ALA"));
    // Both items go in a single undo step.
    EXPECT_EQ(molecule.UndoCount(), undoSteps + 1);
}

TEST_F(PDBSSEEditTest, DeletingAnItemOfAChainTakesTheChainsRecords)
{
    // The step that Undo goes back to holds the chain records.
    molecule.Update(true);
    const int before = structure.Atoms()->Count();
    // Counted before the deletion, because item 8 no longer exists after it.
    const int turnAtoms = int(PDBSSEAtomsOf(structure.Atoms(), 8).size());
    // Row 7 is item 8, the turn on chain A.
    testsupport::SelectRows(editor.Table(), { 7 });
    editor.DeleteSelectedSecondaryStructuresSlot();
    // Chain A and every item on it go; only the turn's atoms are deleted.
    EXPECT_EQ(PDBSSETags(editor), (std::vector<int>{ 1, 2 }));
    // Chain B and its helix are left and have become items 1 and 2.
    EXPECT_EQ(editor.Table()->CellText(0, 7), QStringLiteral("B"));
    EXPECT_EQ(editor.Table()->CellText(1, 8), QStringLiteral("B_6_ALA"));
    EXPECT_EQ(structure.Atoms()->Count(), before - turnAtoms);
    PDBSSEExpectResiduesConsistent(structure.Atoms());
    // Undo must bring back the atoms and also the records of chain A, which makes eight rows
    // again.
    molecule.Undo();
    EXPECT_EQ(structure.Atoms()->Count(), before);
    EXPECT_EQ(editor.Table()->numRows(), 8);
}

TEST_F(PDBSSEEditTest, DeletingHydrogensTakesThoseOfTheItemsShownInTheSelectedRows)
{
    // Counts by item number and not by row, so it gives the same answer before and after the sort.
    // Each comparison adds 1 for a hydrogen and 0 for another atom.
    auto hydrogens = [this](int item) {
        int count = 0;
        for (const CAtom* atom : PDBSSEAtomsOf(structure.Atoms(), item))
            count += atom->AtomicNumber() == 1;
        return count;
    };
    // Item 6 needs hydrogens of its own, or finding some left at the end would say nothing.
    ASSERT_GT(hydrogens(6), 0);
    const int before = structure.Atoms()->Count();
    const int taken = hydrogens(5) + hydrogens(7);
    ASSERT_GT(taken, 0);
    // Sorting by length moves item 6 to the last row, so rows 4 and 5 now show items 5 and 7.
    // Unsorted they would be 5 and 6, so a deletion that took row numbers for item numbers would
    // strip the wrong strand.
    editor.SortRows(10, false, true);
    ASSERT_EQ(PDBSSETags(editor), (std::vector<int>{ 1, 2, 3, 4, 5, 7, 8, 6 }));
    const int items = structure.Data().SecondaryStructureCount();
    testsupport::SelectRows(editor.Table(), { 4, 5 });
    QMenu* deleting = CPDBTableEditor::MenuItem(editor.EditMenu(), CPDBTableEditor::DeleteItem)->menu();
    CPDBTableEditor::MenuItem(deleting, CPDBTableEditor::DeleteHydrogensItem)->trigger();
    EXPECT_EQ(structure.Atoms()->Count(), before - taken);
    EXPECT_EQ(hydrogens(5) + hydrogens(7), 0);
    EXPECT_GT(hydrogens(6), 0);
    // Taking hydrogens leaves the residues and the items on them in place.
    EXPECT_EQ(structure.Data().SecondaryStructureCount(), items);
}

// The selection covers chains as well as the items on them, so the same atoms are reached through
// more than one row. The list and the table must both end up empty.
TEST_F(PDBSSEEditTest, DeletingEveryItemClearsTheList)
{
    editor.Table()->SelectAllVisibleRows();
    editor.DeleteSelectedSecondaryStructuresSlot();
    EXPECT_EQ(structure.Atoms()->Count(), 0);
    EXPECT_EQ(editor.Table()->numRows(), 0);
}

// ---- the Edit and View menus ----

TEST_F(PDBSSEEditTest, MenusNameSecondaryStructures)
{
    auto text = [](QMenu* menu, int id) { return CPDBTableEditor::MenuItem(menu, id)->text(); };
    // The texts are compared exactly, with the ampersand that marks the shortcut letter.
    EXPECT_EQ(text(editor.ViewMenu(), CPDBTableEditor::DeselectHighlightedItem),
              QStringLiteral("&Deslect Atoms of Hilighted Secondary Structures"));
    EXPECT_EQ(text(editor.ViewMenu(), CPDBTableEditor::CenterItem),
              QStringLiteral("&Center Hilighted Secondary Structures in View"));
    EXPECT_FALSE(CPDBTableEditor::MenuItem(editor.EditMenu(), CPDBTableEditor::AddHydrogensItem)->isVisible());
    // The menu is opened before each reading of the enabled state: Delete must be enabled with the
    // structure's items in the table and disabled for a molecule that has none.
    editor.EditMenu()->popup(QPoint(0, 0));
    EXPECT_TRUE(CPDBTableEditor::MenuItem(editor.EditMenu(), CPDBTableEditor::DeleteItem)->isEnabled());
    editor.EditMenu()->hide();
    CMolecule plain;
    editor.SetMolecule(&plain);
    editor.EditMenu()->popup(QPoint(0, 0));
    EXPECT_FALSE(CPDBTableEditor::MenuItem(editor.EditMenu(), CPDBTableEditor::DeleteItem)->isEnabled());
    editor.EditMenu()->hide();
    // The plain molecule is local and is destroyed when the test returns, before the fixture's
    // editor, so the editor must be released from it here.
    editor.SetMolecule(nullptr);
}

} // namespace
