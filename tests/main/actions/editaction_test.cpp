// The Edit menu: which entries are enabled for which molecule; Copy, Cut and
// Delete of a selection or a whole molecule; the three pastes and what they
// paste; the structure commands' undo steps; the editor entries and their
// guards; Image Capture and the shortcuts on a real display.

#include "main/actions/editaction.h"

#include "../../graphics/viewsupport.h"
#include "../../rbuilder/resultsupport.h"
#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/builder/builderdialog.h"
#include "dialogs/builder/customfragmentdialog.h"
#include "dialogs/builder/fragment.h"
#include "dialogs/cell/pbcdialog.h"
#include "dialogs/pdb/pdbsseditor.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/glviewwidget.h"
#include "main/actions/builderaction.h"
#include "main/actions/fileaction.h"
#include "main/groups/connctrl.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/core/messagebox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

using testsupport::ScopedModalAnswers;

// SetUp puts this on the system clipboard. Tests that find it there afterwards show that Copy, Cut
// and the pastes work on the program's own clipboard molecule.
const char ClipboardSentinel[] = "what the user copied elsewhere";

// Gives the molecule's atom list a PDB header record.
void GivePDBData(CMolecule* molecule)
{
    // One header line is enough to make the molecule count as PDB data: the PDBAtoms case expects
    // pdbresidue_action to be on after this call.
    CPDBData pdb;
    pdb.AddHeaderLine(QStringLiteral("HEADER"), QStringLiteral("HEADER    TEST"));
    molecule->GetAtomList()->SetPDBData(pdb);
}

// Base of the tests below. Window() and Select() end with an Update() of the Edit actions, so the
// entries fit the molecule when a test goes on. SetAtoms() does not, so a test that calls it
// directly has to update the entries itself before it runs a slot.
class EditActionTest : public testviews::ViewWindows
{
protected:
    void SetUp() override
    {
        // The palette gives the builder its current fragment when it is
        // made: made now, so that the fragment can be taken away.
        GlobalAppWindow()->UpdateActions();
        // Paste2 prefers a builder fragment to the clipboard molecule, so a fragment left in place
        // would change what the paste tests get.
        Builder()->Fragment()->SetFileName(QString());
        QApplication::clipboard()->setText(QLatin1String(ClipboardSentinel));
    }
    void TearDown() override
    {
        ViewWindows::TearDown();
        testresults::CloseAllConnections();
        // Copy makes the custom-fragment window; it goes before the
        // application does.
        delete Builder()->CustomFragmentDialog();
    }

    static CEditAction* Actions() { return GlobalAppWindow()->EditAction(); }
    static CBuilderAction* Builder() { return GlobalAppWindow()->BuilderAction(); }
    static QAction* Entry(const char* name) { return Actions()->Action(name); }

    // Gives the molecule atoms of these elements in a row, unmodified.
    static void SetAtoms(CMolecule* molecule, const std::vector<int>& elements)
    {
        // Atom i lies at x = 1.5 i, with y switching between 0 and 0.3: {6, 8, 1} gives (0, 0, 0),
        // (1.5, 0.3, 0) and (3, 0, 0). Three or more atoms therefore do not lie on one line.
        CAtomList list;
        for (size_t i = 0; i < elements.size(); ++i)
            list.AddAtom(new CAtom(elements[i], 1.5 * double(i), 0.3 * double(i % 2), 0.0), false, false);
        // With true the assignment records an undo step, which is why undo_action is on in the
        // EmptyMolecule case too. UndoAfterBusyEdit passes false to start without a step.
        molecule->AssignAtomList(&list, true);
        molecule->UpdateBonds(true, true, false, false, false);
        // Delete asks before it removes a modified molecule. The flag is cleared last, so that a
        // molecule is modified only where a test says so.
        molecule->SetModified(false, false);
    }
    // A window on the first molecule of a new group of that many molecules,
    // which holds the elements; made the active one.
    static CGraphicView* Window(const std::vector<int>& elements, int molecules = 1)
    {
        // Only the molecule the window shows gets atoms; the others in the group are given none
        // here. A test that moves to another one with SetMolNum() or Cut fills it with SetAtoms().
        CGraphicView* window = Open(Group(molecules));
        SetAtoms(window->Molecule(), elements);
        Activate(window);
        return window;
    }
    static void Activate(CGraphicView* window)
    {
        // The commands act on the active view, so the view has to be active before Update() works
        // out the enabled states.
        GlobalViewCtrl()->SetActiveView(window, false, true);
        Actions()->Update();
    }
    static std::vector<int> Elements(const CMolecule* molecule)
    {
        std::vector<int> elements;
        // Atomic numbers in list order, so that a comparison checks the order of the atoms as well
        // as their elements: {6, 8} differs from {8, 6}.
        const CAtomList* atoms = molecule->GetAtomList();
        for (int i = 0; i < atoms->Count(); ++i)
            elements.push_back(atoms->AtomAt(i)->AtomicNumber());
        return elements;
    }
    // Generally selects the atoms at these positions in the window's
    // selection editor.
    static CAtomSelectionWidget* Select(CGraphicView* window, const std::vector<int>& positions,
                                       bool clearAfterUse = false)
    {
        // The window's selection editor is created before it is asked for. Positions count from 0
        // and must lie inside the atom list, since nothing here checks them.
        window->CreateAtomSelectionWidget();
        CAtomSelectionWidget* selection = window->AtomSelectionWidget();
        std::vector<CAtom*> atoms;
        for (int position : positions)
            atoms.push_back(window->Molecule()->GetAtomList()->AtomAt(position));
        selection->SelectAtoms(atoms);
        // Set in both directions, so that the state of the box from earlier use does not matter.
        selection->ClearAfterUseBox()->setChecked(clearAfterUse);
        Actions()->Update();
        return selection;
    }
    static QString SystemClipboardText() { return QApplication::clipboard()->text(); }
};

// The enabled states of a representative entry of each condition.
struct EnabledCase
{
    const char* name;
    // The struct comes before EditEntriesEnabled, so the function takes the base fixture and the
    // table casts it back. The cast holds because the test passes its own this, which is an
    // EditEntriesEnabled.
    std::function<void(EditActionTest*)> setUp;
    // A probed entry that is missing from this list must be off, so each case checks both
    // directions. A name that is not in Probed would have no effect, so a new entry has to be
    // added there as well.
    std::vector<const char*> enabled;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// bytes of the struct.
void PrintTo(const EnabledCase& c, std::ostream* os)
{
    *os << c.name;
}

const char* const Probed[] = {"atomlist_action", "clean_action",      "copy_action",       "delete_action",
                              "mo_action",       "pbc_action",
                              "pdbresidue_action", "comparemolecules_action", "undo_action", "redo_action"};

// Window is protected in EditActionTest. It is made public here because WithHistory and the
// table's lambdas call it from outside the class, through a pointer to this type.
class EditEntriesEnabled : public EditActionTest, public ::testing::WithParamInterface<EnabledCase>
{
public:
    using EditActionTest::Window;
    using EditActionTest::Activate;
};

TEST_P(EditEntriesEnabled, FollowTheActiveMolecule)
{
    const EnabledCase& c = GetParam();
    // Some cases change the molecule after Window() has updated the entries, for example by adding
    // PDB data, so the states are refreshed once more before they are read.
    c.setUp(this);
    Actions()->Update();
    for (const char* name : Probed) {
        const bool expected = std::find_if(c.enabled.begin(), c.enabled.end(), [name](const char* entry) {
                                  // Compared as text, because equal string literals in two places
                                  // need not share one address.
                                  return qstrcmp(entry, name) == 0;
                              }) != c.enabled.end();
        EXPECT_EQ(Entry(name)->isEnabled(), expected) << name;
    }
}

// A molecule with atoms and one undone edit, so that both Undo and Redo
// have a snapshot to go to.
CGraphicView* WithHistory(EditEntriesEnabled* test)
{
    CGraphicView* window = test->Window({6, 8});
    CMolecule* molecule = window->Molecule();
    // The two snapshots stand on either side of the edit. Undo() goes back to the one before it
    // and leaves the later one for Redo, while the step from SetAtoms() still lies further back
    // for Undo.
    molecule->SaveUndo(CMolecule::UndoCopyFlags);
    molecule->GetAtomList()->AtomAt(0)->SetPosition(0.0, 0.2, 0.0);
    molecule->SetModified(true, false);
    molecule->SaveUndo(CMolecule::UndoCopyFlags);
    molecule->Undo();
    return window;
}

// Read together, the lists give the conditions: Copy, Clean and MOs need atoms, the residue editor
// needs PDB data, Compare Molecules needs a second molecule in the group, and Redo needs an undone
// step. Delete is on even for a molecule without atoms.
INSTANTIATE_TEST_SUITE_P(
    Table, EditEntriesEnabled,
    ::testing::Values(
        EnabledCase{"NoWindow", [](EditActionTest*) {}, {}},
        EnabledCase{"EmptyMolecule",
                    [](EditActionTest* t) { static_cast<EditEntriesEnabled*>(t)->Window({}); },
                    {"atomlist_action", "delete_action", "pbc_action", "undo_action"}},
        EnabledCase{"AtomsWithHistory", [](EditActionTest* t) { WithHistory(static_cast<EditEntriesEnabled*>(t)); },
                    {"atomlist_action", "clean_action", "copy_action", "delete_action", "mo_action", "pbc_action",
                     "undo_action", "redo_action"}},
        // A tool at work keeps Undo and Redo off, snapshots or not.
        EnabledCase{"ToolModifying",
                    [](EditActionTest* t) {
                        // Of the eight entries that AtomsWithHistory expects, only the atom list
                        // and Copy stay on while the molecule is being modified.
                        WithHistory(static_cast<EditEntriesEnabled*>(t))->Molecule()->SetModifying(true, false, false);
                    },
                    {"atomlist_action", "copy_action"}},
        EnabledCase{"PDBAtoms",
                    [](EditActionTest* t) {
                        GivePDBData(static_cast<EditEntriesEnabled*>(t)->Window({6, 7})->Molecule());
                    },
                    {"atomlist_action", "clean_action", "copy_action", "delete_action", "mo_action", "pbc_action",
                     "pdbresidue_action", "undo_action"}},
        EnabledCase{"GroupOfTwo",
                    [](EditActionTest* t) { static_cast<EditEntriesEnabled*>(t)->Window({6}, 2); },
                    {"atomlist_action", "clean_action", "copy_action", "delete_action", "mo_action", "pbc_action",
                     "comparemolecules_action", "undo_action"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditActionTest, MenuToolBarsAndContextMenuHoldTheEntriesInOrder)
{
    QMenu* edit = GlobalAppWindow()->menuBar()->findChild<QMenu*>(QStringLiteral("edit_menu"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GlobalAppWindow()->menuBar()->actions().at(1), edit->menuAction());
    QStringList texts;
    // Separators become a dash, so the comparison fixes the grouping of the entries as well as
    // their order.
    for (QAction* action : edit->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, QStringList({"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "&Image Capture",
                                  "-", "&Atom List...", "R&edundant Coordinates...", "Co&nnection...",
                                  "Select La&yer...", "-", "Atom &Groups...", "Atom &Selection...", "-",
                                  "P&DB Residues...", "PDB &Secondary Structure...", "-", "Point &Group...", "P&BC...",
                                  "&MOs...", "-", "&Symmetrize", "Reorie&nt", "Reb&ond", "C&lean",
                                  "&Mirror Invert"}));
    QStringList pastes;
    // Paste is at index 5, counted from 0 with the separator: Undo, Redo, separator, Cut, Copy,
    // Paste. Text and shortcut are joined by a blank, so Replace, which has no shortcut, ends in
    // one.
    for (QAction* action : edit->actions().at(5)->menu()->actions())
        pastes << action->text() + QLatin1Char(' ') + action->shortcut().toString();
    EXPECT_EQ(pastes, QStringList({"&Add to Molecule Group Ctrl+V", "&Replace Molecule ",
                                   "A&ppend Molecule Ctrl+Shift+V"}));

    const auto barNames = [](const char* name) {
        QStringList names;
        for (QAction* action : GlobalAppWindow()->findChild<QToolBar*>(QLatin1String(name))->actions())
            names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return names;
    };
    EXPECT_EQ(barNames("edit_molecule_toolbar"),
              QStringList({"cut_action", "copy_action", "", "delete_action", "-", "undo_action", "redo_action", "-",
                           "rebond_action", "clean_action", "symmetrize_action"}));
    // Paste sits in the tool bar as a button with a menu, so it is looked up as a widget and not
    // as an action.
    auto* paste = GlobalAppWindow()->findChild<QToolButton*>(QStringLiteral("paste_action"));
    ASSERT_NE(paste, nullptr);
    // With InstantPopup a press opens the menu at once and does not trigger the button's own
    // action, so the user has to pick one of the pastes.
    EXPECT_EQ(paste->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(paste->defaultAction()->menu()->actions(), Actions()->PasteGroup()->actions());
    EXPECT_EQ(barNames("edit_coordinate_toolbar"),
              QStringList({"atomlist_action", "redundant_coord_action", "con_editor_action", "select_layer_action",
                           "-", "pbc_action", "mo_action"}));

    // Compare Molecules is in none of the fills.
    CGraphicView* window = Window({6});
    QMenu* context = window->CurrentGLView()->BuildContextMenu();
    QMenu* contextEdit = context->actions().at(3)->menu();
    ASSERT_NE(contextEdit, nullptr);
    EXPECT_EQ(contextEdit->actions().size(), edit->actions().size());
    EXPECT_FALSE(edit->actions().contains(Entry("comparemolecules_action")));
}

struct CopyCase
{
    const char* name;
    // Positions in {6, 7, 8, 9}, counted from 0. With none, the test makes no selection editor and
    // Copy takes the whole molecule.
    std::vector<int> selected;
    // Atomic numbers expected in the clipboard. Positions 3 and 1 hold 9 and 7, and the copy has
    // them as {7, 9}.
    std::vector<int> copied;
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CopyTakes : public EditActionTest, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(CopyTakes, TheMoleculeOrItsSelectionInMoleculeOrderAndLeavesTheSystemClipboard)
{
    CGraphicView* window = Window({6, 7, 8, 9});
    if (!GetParam().selected.empty())
        Select(window, GetParam().selected);
    // Created just before the copy, so that it counts the signals of this one call.
    QSignalSpy changed(Actions(), &CEditAction::ClipboardMolChangedSignal);
    Actions()->CopySlot();
    CMolecule* clipboard = Actions()->ClipboardMolecule();
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(Elements(clipboard), GetParam().copied);
    // The clipboard molecule belongs to no group, and the source in the window must still have its
    // four atoms.
    EXPECT_EQ(clipboard->Group(), nullptr);
    EXPECT_EQ(Elements(window->Molecule()), (std::vector<int>{6, 7, 8, 9}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().value<CMolecule*>(), clipboard);
    EXPECT_EQ(SystemClipboardText(), QLatin1String(ClipboardSentinel));
}

INSTANTIATE_TEST_SUITE_P(Table, CopyTakes,
                         ::testing::Values(CopyCase{"NoSelection", {}, {6, 7, 8, 9}},
                                           // Selected last first: the molecule's order counts.
                                           CopyCase{"TwoSelected", {3, 1}, {7, 9}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the state of the clear-after-use box. It decides what Copy leaves selected, but
// not what Cut leaves: the cut atoms are gone from the molecule, so the count is 0 either way.
class SelectionUse : public EditActionTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SelectionUse, CopyClearsTheSelectionOnlyWithClearSelectionsAfterUse)
{
    const bool clearAfterUse = GetParam();
    CGraphicView* window = Window({6, 7, 8});
    CAtomSelectionWidget* selection = Select(window, {0, 2}, clearAfterUse);
    Actions()->CopySlot();
    EXPECT_EQ(Elements(Actions()->ClipboardMolecule()), (std::vector<int>{6, 8}));
    EXPECT_EQ(selection->CountSelectedAtoms(true), clearAfterUse ? 0 : 2);
}

TEST_P(SelectionUse, CutMovesTheSelectionWithOneUndoStep)
{
    CGraphicView* window = Window({6, 7, 8});
    CMolecule* molecule = window->Molecule();
    CAtomSelectionWidget* selection = Select(window, {0, 2}, GetParam());
    // Filling the window has recorded a step already, so the test looks at the growth and not at
    // the total.
    const int snapshots = molecule->UndoCount();
    Actions()->Cut();
    EXPECT_EQ(Elements(Actions()->ClipboardMolecule()), (std::vector<int>{6, 8}));
    EXPECT_EQ(Elements(molecule), std::vector<int>{7});
    EXPECT_EQ(molecule->UndoCount(), snapshots + 1);
    EXPECT_EQ(selection->CountSelectedAtoms(true), 0);
    EXPECT_EQ(SystemClipboardText(), QLatin1String(ClipboardSentinel));
    // A single Undo() has to bring back both atoms, at their old places in the list.
    molecule->Undo();
    EXPECT_EQ(Elements(molecule), (std::vector<int>{6, 7, 8}));
}

INSTANTIATE_TEST_SUITE_P(ClearAfterUse, SelectionUse, ::testing::Bool());

struct WholeCase
{
    const char* name;
    bool cut;
};

void PrintTo(const WholeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Taking out the only molecule must not leave a group without one. The group object stays, and a
// new molecule without atoms takes the old one's place in the group and in the window, for Delete
// and Cut alike.
class OnlyMolecule : public EditActionTest, public ::testing::WithParamInterface<WholeCase>
{
};

TEST_P(OnlyMolecule, LeavesTheGroupWithOneNewEmptyMolecule)
{
    CGraphicView* window = Window({6, 8});
    CMolecule* molecule = window->Molecule();
    CMolGroup* group = molecule->Group();
    // No answer is queued, because the molecule is unmodified and no question is expected; Asked()
    // would list one that came up.
    ScopedModalAnswers answers;
    if (GetParam().cut)
        Actions()->Cut();
    else
        Actions()->Delete();
    EXPECT_TRUE(answers.Asked().empty());
    ASSERT_TRUE(GlobalMolGroupCtrl()->Groups().contains(group));
    ASSERT_EQ(group->MoleculeCount(), 1);
    CMolecule* left = group->MoleculeAt(0);
    // After Delete the old pointer is only compared, since its molecule may no longer exist. The
    // test follows it only in the Cut branch, where the clipboard holds the object.
    EXPECT_NE(left, molecule);
    EXPECT_EQ(left->GetAtomList()->Count(), 0);
    EXPECT_EQ(window->Molecule(), left);
    if (GetParam().cut) {
        // The molecule object itself moved into the clipboard.
        EXPECT_EQ(Actions()->ClipboardMolecule(), molecule);
        EXPECT_EQ(molecule->Group(), nullptr);
        EXPECT_EQ(Elements(molecule), (std::vector<int>{6, 8}));
        EXPECT_EQ(SystemClipboardText(), QLatin1String(ClipboardSentinel));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OnlyMolecule, ::testing::Values(WholeCase{"Delete", false}, WholeCase{"Cut", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditActionTest, ACutMoleculeLetsGoOfItsFileWhenTheClipboardMovesOn)
{
    CGraphicView* window = Window({6}, 2);
    CConnection* connection
        = testresults::OpenRecords(11, 0, {testresults::Record({{6, 0.0, 0.0, 0.0}, {8, 1.2, 0.0, 0.0}})});
    ASSERT_NE(connection, nullptr);
    // Ties the molecule to the connection, which then counts one molecule that refers to it. The
    // assert makes sure of that reference before Cut moves the molecule away.
    window->Molecule()->SetResultData(connection->GetResultData(1), false, true);
    ASSERT_EQ(GlobalConnCtrl()->MoleculeReferenceCount(connection), 1);
    Actions()->Update();
    Actions()->Cut();
    // The clipboard still shows the file's structure.
    EXPECT_TRUE(GlobalConnCtrl()->Contains(connection));
    // The window now shows the group's other molecule, which has no atoms yet, and Copy is off
    // without them. Copying it replaces the cut molecule in the clipboard; the last reference goes
    // with that one, and the connection closes.
    SetAtoms(window->Molecule(), {7});
    Actions()->Update();
    Actions()->CopySlot();
    EXPECT_FALSE(GlobalConnCtrl()->Contains(connection));
}

TEST_F(EditActionTest, DeletingAModifiedMoleculeAsksFirstAndNoChangesNothing)
{
    CGraphicView* window = Window({6}, 3);
    CMolGroup* group = window->MolGroup();
    // Molecule numbers count from 1 and MoleculeAt() from 0, so number 2 is MoleculeAt(1) and
    // appears as M2 in the caption.
    window->SetMolNum(2);
    Activate(window);
    CMolecule* second = window->Molecule();
    SetAtoms(second, {7, 7});
    second->SetModified(true, false);
    {
        // The inner block ends this object before the next one is made, so the No cannot answer
        // the second question.
        ScopedModalAnswers answers({QMessageBox::No});
        Actions()->Delete();
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Deleting Molecule G%1:M2").arg(group->GroupNumber()));
        EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Are you sure you want to delete this molecule?\n"));
    }
    EXPECT_EQ(group->MoleculeCount(), 3);
    EXPECT_EQ(group->MoleculeAt(1), second);
    EXPECT_EQ(window->Molecule(), second);
    EXPECT_EQ(Elements(second), (std::vector<int>{7, 7}));

    // Lives to the end of the test, so the final count of one question also covers the deletion of
    // the unmodified molecule.
    ScopedModalAnswers yes({QMessageBox::Yes});
    Actions()->Delete();
    EXPECT_EQ(group->MoleculeCount(), 2);
    EXPECT_FALSE(group->Contains(second));
    // The window shows the molecule before the deleted one.
    EXPECT_EQ(window->Molecule(), group->MoleculeAt(0));

    // An unmodified molecule goes unasked.
    Actions()->Update();
    Actions()->Delete();
    EXPECT_EQ(yes.Asked().size(), 1u);
    EXPECT_EQ(group->MoleculeCount(), 1);
}

// A job of another molecule that ends while the question is open deletes the
// rest of its group, the asked-about molecule too; Yes then has nothing left
// to delete.
TEST_F(EditActionTest, AMoleculeGoneWhileDeleteAsksIsLeftAlone)
{
    CGraphicView* window = Window({6}, 2);
    CMolGroup* group = window->MolGroup();
    CMolecule* first = window->Molecule();
    window->SetMolNum(2);
    Activate(window);
    CMolecule* second = window->Molecule();
    SetAtoms(second, {7, 7});
    second->SetModified(true, false);

    ScopedModalAnswers answers({QMessageBox::Yes});
    // Runs while the question is open and deletes the molecule it asks about. Delete has to notice
    // on its return that the target is gone, or it would work on a dead pointer or remove the
    // wrong molecule. The test itself does not use second after this.
    answers.SetInspector([group, second](QDialog&) { group->DeleteMolecule(second); });
    Actions()->Delete();
    ASSERT_EQ(answers.Asked().size(), 1u);
    ASSERT_EQ(group->MoleculeCount(), 1);
    EXPECT_EQ(group->MoleculeAt(0), first);
    EXPECT_EQ(Elements(first), std::vector<int>{6});
    EXPECT_EQ(window->Molecule(), first);
}

TEST_F(EditActionTest, DeleteOfASelectionRemovesItWithOneUndoStep)
{
    CGraphicView* window = Window({6, 7, 8});
    CMolecule* molecule = window->Molecule();
    // Position 1 is the 7, so {6, 8} must stay in the same molecule object. With a selection,
    // Delete removes atoms and not the molecule.
    Select(window, {1});
    const int snapshots = molecule->UndoCount();
    Actions()->Delete();
    EXPECT_EQ(Elements(molecule), (std::vector<int>{6, 8}));
    EXPECT_EQ(molecule->UndoCount(), snapshots + 1);
    EXPECT_TRUE(molecule->IsModified());
}

// The slot numbers do not follow the menu order of Add, Replace and Append: Paste2 adds to the
// group, Paste1 appends to the active molecule and Paste0 replaces it.
TEST_F(EditActionTest, PastingOnAnEmptyMoleculeReplacesItElseAddsOrAppends)
{
    CGraphicView* source = Window({6, 8});
    Actions()->CopySlot();
    // No Update() stands between the copy and this check, so CopySlot() itself has to turn the
    // paste entries on.
    EXPECT_TRUE(Entry("paste_action")->isEnabled());
    EXPECT_TRUE(Entry("paste1_action")->isEnabled());

    // An empty molecule (no atoms, results or cell) gives way.
    CGraphicView* window = Window({});
    CMolGroup* group = window->MolGroup();
    CMolecule* empty = window->Molecule();
    Actions()->Paste2();
    ASSERT_EQ(group->MoleculeCount(), 1);
    CMolecule* pasted = group->MoleculeAt(0);
    EXPECT_NE(pasted, empty);
    EXPECT_EQ(window->Molecule(), pasted);
    // The pasted structure survives the generic record it gets.
    EXPECT_EQ(Elements(pasted), (std::vector<int>{6, 8}));
    EXPECT_EQ(pasted->CurrentActionMode(), int(CMolecule::BuildAction));

    // One with atoms stays, and the paste comes after it.
    Actions()->Update();
    Actions()->Paste2();
    ASSERT_EQ(group->MoleculeCount(), 2);
    EXPECT_EQ(group->MoleculeAt(0), pasted);
    EXPECT_EQ(Elements(group->MoleculeAt(1)), (std::vector<int>{6, 8}));

    // Append puts the atoms into the active molecule with one undo step.
    CMolecule* target = source->Molecule();
    // This window still shows the molecule that was copied, so its atoms are appended to
    // themselves and {6, 8} becomes {6, 8, 6, 8}.
    Activate(source);
    const int snapshots = target->UndoCount();
    Actions()->Paste1();
    EXPECT_EQ(Elements(target), (std::vector<int>{6, 8, 6, 8}));
    EXPECT_EQ(target->UndoCount(), snapshots + 1);
    // Atom 2 is the copy of atom 0. Equal x values show that Append does not shift the pasted
    // atoms sideways.
    EXPECT_EQ(target->GetAtomList()->AtomAt(2)->Position()[0], target->GetAtomList()->AtomAt(0)->Position()[0]);

    // Replace takes the active molecule's place.
    Actions()->Update();
    Actions()->Paste0();
    // The molecule is asked for again because Replace has put another one into the window; target
    // is not used from here on.
    EXPECT_EQ(Elements(source->Molecule()), (std::vector<int>{6, 8}));
    EXPECT_EQ(source->MolGroup()->MoleculeCount(), 1);
    EXPECT_EQ(SystemClipboardText(), QLatin1String(ClipboardSentinel));
}

// Every paste made a file connection that no molecule used and nothing
// closed; the pasted molecules and their groups come and go, and the open
// connections stay as they were.
TEST_F(EditActionTest, PastesLeaveNoFileConnectionBehind)
{
    Window({6, 8});
    Actions()->CopySlot();
    // Counted after the copy, so that the baseline holds whatever was open before the first paste.
    const int open = GlobalConnCtrl()->ConnectionCount();
    // The rounds make a leak add up: one connection left behind by each call of one slot would
    // show as 5 more, by both slots as 10 more.
    for (int i = 0; i < 5; ++i) {
        Actions()->Update();
        Actions()->Paste2();
        Actions()->Update();
        Actions()->Paste1();
    }
    EXPECT_EQ(GlobalConnCtrl()->ConnectionCount(), open);
    GlobalViewCtrl()->CloseViews(nullptr);
    // Tested for equality, so closing a connection that was open before the pastes fails as well.
    EXPECT_EQ(GlobalConnCtrl()->ConnectionCount(), open);
}

TEST_F(EditActionTest, ABuilderFragmentIsPastedBeforeTheClipboard)
{
    // The clipboard gets three atoms of element 7, which cannot be mistaken for the fragment with
    // its six carbon atoms if the paste takes the wrong source.
    Window({7, 7, 7});
    Actions()->CopySlot();
    // A copy: the fragment writes its state back to its file when let go.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("benzene.frg"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIX_TEST_DATA_DIR "/../../data/rings/fragments/benzene.frg"), file));
    Builder()->Fragment()->SetFileName(file);
    ASSERT_NE(Builder()->Fragment()->GetMolecule(), nullptr);
    CGraphicView* window = Window({});
    Actions()->Paste2();
    const std::vector<int> pasted = Elements(window->Molecule());
    EXPECT_EQ(pasted, Elements(Builder()->Fragment()->GetMolecule()));
    EXPECT_EQ(std::count(pasted.begin(), pasted.end(), 6), 6);
    // The fragment writes to its file when it is let go, so this has to happen before dir goes out
    // of scope and removes the folder.
    Builder()->Fragment()->SetFileName(QString());
}

TEST_F(EditActionTest, SymmetrizeRecordsOneUndoStepChangedOrNot)
{
    // Each pass opens a window on a group of its own: first a lone atom, then a zigzag row of
    // five. The size in the message, 1 or 5, tells which of them failed.
    for (const std::vector<int>& elements : {std::vector<int>{6}, std::vector<int>{6, 1, 1, 1, 1}}) {
        CMolecule* molecule = Window(elements)->Molecule();
        const int snapshots = molecule->UndoCount();
        Actions()->Symmetrize();
        EXPECT_EQ(molecule->UndoCount(), snapshots + 1) << elements.size();
    }
}

TEST_F(EditActionTest, ReorientRecordsAnUndoStep)
{
    CMolecule* molecule = Window({6, 8, 1})->Molecule();
    const int snapshots = molecule->UndoCount();
    Actions()->Reorient();
    EXPECT_EQ(molecule->UndoCount(), snapshots + 1);
}


TEST_F(EditActionTest, ThePalettesRebondAndCleanButtonsRunTheEditCommands)
{
    CMolecule* molecule = Window({6, 6, 8})->Molecule();
    // Drops the bonds that SetAtoms() found, so that the bonds after the click can only come from
    // Rebond.
    molecule->GetAtomList()->DeleteAllBondLists();
    ASSERT_FALSE(molecule->GetAtomList()->HasBonds());
    RBuilderDialog* palette = GlobalBuilderDialog();
    // Brings the buttons in line with the new active molecule. The lambda below asserts that they
    // are enabled, because click() does nothing on a disabled button.
    palette->Update();
    // An ASSERT inside the lambda returns from the lambda only: the test is marked as failed but
    // carries on with the next click.
    const auto click = [palette](const char* name) {
        QToolButton* button = palette->findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    };
    click("rebond");
    EXPECT_TRUE(molecule->GetAtomList()->HasBonds());
    // Cleared between the two commands, so that the flag at the end comes from Clean and not from
    // Rebond.
    molecule->SetModified(false, false);
    click("clean");
    EXPECT_TRUE(molecule->IsModified());
}

// Rebond and Clean record their undo step while the molecule is busy, when
// no undo is allowed: the Edit menu follows the step as soon as the command
// returns, with no other refresh, and Undo takes it back.
class UndoAfterBusyEdit : public EditActionTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(UndoAfterBusyEdit, TurnsUndoOnAtOnce)
{
    // Atoms without an undo step of their own: nothing to undo yet.
    CGraphicView* window = Open(Group(1));
    CMolecule* molecule = window->Molecule();
    // Filled by hand and not through Window(), which would record an undo step. Count() is read
    // before each atom is added, so the x values are 0, 1.5 and 3.
    CAtomList atoms;
    for (int element : {6, 6, 8})
        atoms.AddAtom(new CAtom(element, 1.5 * atoms.Count(), 0.0, 0.0), false, false);
    molecule->AssignAtomList(&atoms, false);
    // Clean needs bonds to work on; Rebond has them to find again.
    molecule->UpdateBonds(true, true, false, false, false);
    if (QLatin1String(GetParam()) == QLatin1String("rebond"))
        molecule->GetAtomList()->DeleteAllBondLists();
    Activate(window);
    // Undo must be off before the click; otherwise the checks after it would pass even if the
    // command had recorded nothing.
    ASSERT_FALSE(molecule->CanUndo());
    ASSERT_FALSE(Entry("undo_action")->isEnabled());
    RBuilderDialog* palette = GlobalBuilderDialog();
    palette->Update();
    QToolButton* button = palette->findChild<QToolButton*>(QLatin1String(GetParam()));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(molecule->CanUndo()) << "the edit recorded its step";
    EXPECT_TRUE(Entry("undo_action")->isEnabled());
    // Goes through the menu entry and not through molecule->Undo(), so that the entry's own slot
    // is tested along with the refresh of Redo.
    Entry("undo_action")->trigger();
    EXPECT_TRUE(molecule->CanRedo()) << "the step was taken back";
    EXPECT_TRUE(Entry("redo_action")->isEnabled());
}

// Each string serves twice, as the object name of the palette button and as the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(PaletteButtons, UndoAfterBusyEdit, ::testing::Values("rebond", "clean"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(EditActionTest, ConnectionDoesNothingForAMoleculeOfNoGroup)
{
    CGraphicView* window = Window({6, 8});
    CMolecule* molecule = window->Molecule();
    CMolGroup* group = window->MolGroup();
    // The molecule outlives its removal and is added back below. In between it has no group that
    // could hold a connection editor, and the slot has to return without opening one.
    ASSERT_TRUE(group->RemoveMolecule(molecule));
    Actions()->Update();
    Actions()->ConnectionEditor();
    EXPECT_EQ(group->ConnectionEditor(), nullptr);
    // With its group the editor opens.
    ASSERT_TRUE(group->AddMolecule(molecule, false));
    Activate(window);
    Actions()->ConnectionEditor();
    EXPECT_NE(group->ConnectionEditor(), nullptr);
}

TEST_F(EditActionTest, EditorEntriesOpenTheViewsWindowsBoundToItsMolecule)
{
    CGraphicView* window = Window({6, 7}, 2);
    // The PDB data must be there before Update(), because the residue entry is off without it and
    // a slot does nothing while its entry is off.
    GivePDBData(window->Molecule());
    Actions()->Update();
    Actions()->PBC();
    Actions()->PDBResidueEditorSlot();
    Actions()->PDBSecondaryStructureEditorSlot();
    // qobject_cast gives null for a missing window and for one of another class alike, so the
    // single assert on the three pointers covers both.
    auto* cell = qobject_cast<CPBCDialog*>(window->ToolWindow(CGraphicView::PBCWindow));
    auto* residues = qobject_cast<CPDBResidueEditor*>(window->ToolWindow(CGraphicView::PDBResidueWindow));
    auto* structure
        = qobject_cast<CPDBSecondaryStructureEditor*>(window->ToolWindow(CGraphicView::PDBSecondaryStructureWindow));
    ASSERT_TRUE(cell && residues && structure);
    EXPECT_EQ(cell->objectName(), QStringLiteral("PBC Dialog"));
    // The list type is spelled out because the three pointers have different types, from which the
    // loop could not deduce a common one.
    for (QWidget* editor : std::initializer_list<QWidget*>{cell, residues, structure}) {
        EXPECT_TRUE(editor->isVisible());
        // Their frames offer the close control, which only hides them.
        EXPECT_TRUE(editor->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << editor->windowTitle().toStdString();
    }
    EXPECT_TRUE(cell->windowTitle().endsWith(QStringLiteral("PBC")));
    EXPECT_TRUE(residues->windowTitle().endsWith(QStringLiteral("PDB Residue Editor")));
    EXPECT_TRUE(structure->windowTitle().endsWith(QStringLiteral("PDB Secondary Structure Editor")));
    EXPECT_EQ(residues->ColumnViewMode(), 1);
    EXPECT_EQ(cell->Molecule(), window->Molecule());
    EXPECT_EQ(residues->Molecule(), window->Molecule());

    // They follow the window to another molecule.
    window->SetMolNum(2);
    EXPECT_EQ(cell->Molecule(), window->Molecule());
    EXPECT_EQ(residues->Molecule(), window->Molecule());
    EXPECT_EQ(structure->Molecule(), window->Molecule());
    // The views draw the marks of both PDB editors, the residue editor's first.
    QList<BRUtil_UniqueID> keys;
    EXPECT_TRUE(window->CollectViewKeys(keys));
    ASSERT_GE(keys.size(), 2);
    // Takes the last two keys, for instance entries 3 and 4 out of five. The assert on the size
    // keeps the start index from going below 0, and keys that come earlier in the list are not
    // checked.
    EXPECT_EQ(keys.mid(keys.size() - 2), (QList<BRUtil_UniqueID>{residues->EditorID(), structure->EditorID()}));

    cell->OkayButton()->click();
    EXPECT_FALSE(cell->isVisible());
}

// Catches the first showing of the cell editor and asks for it again then.
class ReentryProbe : public QObject
{
public:
    // Number of times the cell editor was shown. It stays at 1 if the request made during the
    // first showing is dropped.
    int shows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the application and sees the events of other objects too, so the
        // object name picks out the cell editor.
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("PBC Dialog")) {
            ++shows;
            // Acts on the first showing only. If the nested request did show the editor, calling
            // PBC() on each showing would go round without end.
            if (shows == 1) {
                // Hidden first, because a widget that is already visible gets no further Show
                // event; a nested request that was not dropped would then go uncounted.
                static_cast<QWidget*>(watched)->hide();
                GlobalAppWindow()->EditAction()->PBC();
            }
        }
        // Passes the event on, so that the editor still handles its own showing.
        return false;
    }
};

TEST_F(EditActionTest, APBCRequestWhileTheCellEditorOpensIsDropped)
{
    CGraphicView* window = Window({6});
    ReentryProbe probe;
    qApp->installEventFilter(&probe);
    Actions()->PBC();
    // Taken off before the second request, so that shows counts the first one alone.
    qApp->removeEventFilter(&probe);
    EXPECT_EQ(probe.shows, 1);
    ASSERT_NE(window->ToolWindow(CGraphicView::PBCWindow), nullptr);
    // Once open, a later request shows it again.
    Actions()->PBC();
    EXPECT_TRUE(window->ToolWindow(CGraphicView::PBCWindow)->isVisible());
}

TEST_F(EditActionTest, SlotsDoNothingWithoutAWindowOrWhenTheirEntryIsOff)
{
    Actions()->Update();
    // Pointers to member functions let one loop call the slots in turn. No view is open, so each
    // slot has to return before it uses a window or molecule; getting through the loop is most of
    // the test.
    for (void (CEditAction::*slot)() : {&CEditAction::CopySlot, &CEditAction::Cut, &CEditAction::Delete,
                                        &CEditAction::Paste0, &CEditAction::Paste1, &CEditAction::Paste2,
                                        &CEditAction::Undo, &CEditAction::Redo, &CEditAction::ImageCaptureSlot,
                                        &CEditAction::PBC, &CEditAction::Symmetrize, &CEditAction::Clean})
        (Actions()->*slot)();
    EXPECT_EQ(GlobalViewCtrl()->ViewCount(), 0);
    // A tool at work: Delete stays off for the whole molecule.
    CGraphicView* window = Window({6});
    window->Molecule()->SetModifying(true, false, false);
    Actions()->Update();
    Actions()->Delete();
    EXPECT_EQ(Elements(window->Molecule()), std::vector<int>{6});
    // Ends the busy state, so that the tear-down does not meet a molecule that still counts as
    // being modified.
    window->Molecule()->SetModifying(false, false, false);
}

// Image Capture and the keys need a real display with OpenGL.
class EditOnScreenTest : public EditActionTest
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp at once, so neither the base set-up nor the copy of the
        // preferences takes place.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs an X display with OpenGL";
        EditActionTest::SetUp();
        m_saved = GlobalPrefData()->record;
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown after a skipped SetUp too. Without this condition, m_saved
        // would overwrite the preferences although nothing had been saved in it.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            GlobalPrefData()->record = m_saved;
            // An X clipboard still owned at exit is handed over while the
            // application is torn down.
            QApplication::clipboard()->clear();
        }
        EditActionTest::TearDown();
    }
    static CGraphicView* ShownWindow(const std::vector<int>& elements)
    {
        CGraphicView* window = Window(elements);
        window->resize(300, 220);
        window->show();
        // Shortcuts reach the active window only, so the key clicks have to wait for this. It is
        // an EXPECT because ASSERT can be used only in a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        Activate(window);
        // The capture test compares the image with the size of the view, which must have stopped
        // changing by then.
        testviews::WaitForSteadyViewSize(window->CurrentGLView());
        return window;
    }

    CPrefRecord m_saved;
};

struct CaptureCase
{
    const char* name;
    // Factor for both sides of the view: at 2, a view of 300 by 200 must give an image of 600 by
    // 400.
    int resolution;
    bool grey;
};

void PrintTo(const CaptureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageCaptureEditOnScreenTest : public EditOnScreenTest, public ::testing::WithParamInterface<CaptureCase>
{
};

TEST_P(ImageCaptureEditOnScreenTest, PutsTheScaledViewOnTheSystemClipboard)
{
    // A reference to the live record, changed before the key press so that the capture uses the
    // values. The tear-down puts the whole record back.
    CPrefRecord& prefs = GlobalPrefData()->record;
    prefs.m_ImageCaptureResolution = GetParam().resolution;
    prefs.m_ImageCaptureGrayScale = GetParam().grey;
    CGraphicView* window = ShownWindow({6, 8, 7});
    CGLViewWidget* view = window->CurrentGLView();
    // Sent as a key to the window, so that the shortcut is tested together with the capture.
    QTest::keyClick(window, Qt::Key_I, Qt::ControlModifier);
    const QImage image = QApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(view->width(), view->height()) * GetParam().resolution);
    EXPECT_EQ(image.allGray(), GetParam().grey);
    EXPECT_EQ(view->CaptureKindValue(), int(RGLWidget::NoCapture));
}

INSTANTIATE_TEST_SUITE_P(Table, ImageCaptureEditOnScreenTest,
                         ::testing::Values(CaptureCase{"ColourAtOne", 1, false}, CaptureCase{"GreyAtTwo", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditOnScreenTest, KeysOfTheViewWindowCopyPasteAndUndo)
{
    CGraphicView* window = ShownWindow({6, 8});
    CMolGroup* group = window->MolGroup();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(Actions()->ClipboardMolecule(), nullptr);
    // A disabled action does not answer to its shortcut, so the entries are refreshed before each
    // key that depends on what the one before it did.
    Actions()->Update();
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(group->MoleculeCount(), 2);
    Activate(window);
    // Read again after the paste, because the window may show another molecule by now.
    CMolecule* molecule = window->Molecule();
    // The clipboard holds two atoms. If the molecule has 2 before the append, the counts after
    // append, undo and redo are 4, 2 and 4.
    const int before = molecule->GetAtomList()->Count();
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(molecule->GetAtomList()->Count(), before + 2);
    Actions()->Update();
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(molecule->GetAtomList()->Count(), before);
    Actions()->Update();
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(molecule->GetAtomList()->Count(), before + 2);
}

// A fragment placed by a click in the view turns Undo on at once, and
// Ctrl+Z in the view window takes it away again.
TEST_F(EditOnScreenTest, AFragmentPlacedByAClickIsTakenBackByCtrlZ)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("benzene.frg"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VELORIX_TEST_DATA_DIR "/../../data/rings/fragments/benzene.frg"), file));
    Builder()->Fragment()->SetFileName(file);
    CGraphicView* window = ShownWindow({});
    CMolecule* molecule = window->Molecule();
    // Puts the molecule into build mode, in which a click in the view places the builder's
    // fragment.
    molecule->SetAction(CMolecule::BuildAction, false);
    // Undo() returns false when no earlier step is left. The loop uses up the steps from the
    // set-up, so that Undo is off and the click adds the only one.
    while (molecule->Undo()) {
    }
    Actions()->Update();
    ASSERT_FALSE(Entry("undo_action")->isEnabled());
    CGLViewWidget* view = window->CurrentGLView();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->rect().center());
    ASSERT_GT(molecule->GetAtomList()->Count(), 0);
    EXPECT_TRUE(Entry("undo_action")->isEnabled());
    // No Update() comes between the click and this key, so the shortcut works only if placing the
    // fragment has turned Undo on by itself.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(molecule->GetAtomList()->Count(), 0);
    // Let go while dir still exists, as in the paste test.
    Builder()->Fragment()->SetFileName(QString());
}

} // namespace
