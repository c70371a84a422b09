// The redundant-coordinate editor window: the list and its buttons, atoms
// clicked in a view into the active coordinate (periodic images too), OK with
// its undo step, its question about invalid coordinates and the switch to a
// scan job, and Cancel or closing putting back the list as it was attached.
#include "dialogs/setup/modreddialog.h"

#include "../../rbuilder/atomlistsupport.h"
#include "dialogs/common/dialogwindowflags.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/modredtableview.h"
#include "dialogs/setup/mrwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/periodic/pbcdata.h"
#include "testsupport.h"
#include "utils/core/beep.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/showhidegroup.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::ScopedModalAnswers;

// A view that answers every pick with the atom and replica cell it is given.
class ModRedPickingView : public CGraphicView
{
public:
    // The point is ignored, so a test decides what is hit without drawing anything or working out
    // screen positions.
    CRepAtom PickAtom(int, int) override { return CRepAtom{atom, replica, 0}; }
    CAtom* atom = nullptr;
    int replica = 0;
};

// A test fills the list first and calls Attach afterwards, because Cancel goes back to the list as
// it was when attached. Lines added later would count as edits.
class ModRedDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ten atoms are enough for the highest tag clicked, 9, and leave some that no coordinate
        // uses.
        testatomlist::Fill(*molecule.GetAtomList(), {{6, 0, 0, 0}, {6, 1.5, 0, 0}, {6, 2, 1.4, 0}, {6, 3.5, 1.4, 0},
                                                    {6, 4, 2.8, 0}, {6, 5.5, 2.8, 0}, {6, 6, 4.2, 0},
                                                    {6, 7.5, 4.2, 0}, {6, 8, 5.6, 0}, {6, 9.5, 5.6, 0}});
    }

    // Leaving the editor's mode is refused to a molecule that is not the
    // active one.
    void TearDown() override { GlobalViewCtrl()->SetActiveMolecule(nullptr); }

    void Attach()
    {
        // The molecule is made the active one before the editor takes its list, since attaching
        // switches the molecule into the editor's action mode.
        GlobalViewCtrl()->SetActiveMolecule(&molecule);
        dialog = new CModRedDialog(nullptr, "modred_dialog");
        // From here on the molecule owns the dialog, so no test deletes it.
        molecule.SetModRedDialog(dialog);
        dialog->SetMolecule(List());
    }

    void AddLines(const QStringList& lines)
    {
        // Position -1 appends, so the rows keep the order of the lines given.
        for (const QString& line : lines)
            ASSERT_TRUE(List()->AddNewCoord(line, -1, CModCoord::TagNumbering)) << line.toStdString();
    }

    CModRedundant* List() { return molecule.GetModRedundant(); }

    template <typename T> T* Child(const char* name) { return dialog->findChild<T*>(QLatin1String(name)); }

    void Press(const char* name) { Child<QAbstractButton>(name)->click(); }

    // A plain left click on the atom with the tag, as the view reports it.
    bool ClickAtom(int tag, int replica = 0, int clickKind = 1)
    {
        // Tag 0 belongs to no atom, which is how a test clicks on empty space.
        view.atom = molecule.GetAtomList()->AtomByTag(tag);
        view.replica = replica;
        return molecule.HandleClick(10, 10, 0, clickKind, &view, false);
    }

    int PickNumber(int tag)
    {
        // Marks are looked up for this dialog alone. The result is the one-based slot of the atom
        // in the active coordinate, or 0 without a mark: after clicks on 3, 7 and 9, atom 7 gives
        // 2.
        const CAtomMarkMap::ClientList clients{dialog->ClientID()};
        return molecule.GetAtomList()->AtomByTag(tag)->GetMarks().PickNumberOf(&clients);
    }

    bool HeaderShows(int row, const QPixmap& ball)
    {
        const QIcon icon = dialog->Table()->verticalHeaderItem(row)->icon();
        // Pixmaps have no comparison by content, so both are turned into images. Asking the icon
        // for the ball's own size avoids a scaled copy that would differ.
        return icon.pixmap(ball.size()).toImage() == ball.toImage();
    }

    CMolecule molecule;
    ModRedPickingView view;
    CModRedDialog* dialog = nullptr; // kept and deleted by the molecule
};

TEST_F(ModRedDialogTest, CaptionFlagsAndHelp)
{
    Attach();
    EXPECT_EQ(dialog->windowTitle(), "Redundant Coordinate Editor");
    dialog->setCaption(QStringLiteral("benzene: "));
    // The caption given is a prefix, and the editor appends its own name to it.
    EXPECT_EQ(dialog->windowTitle(), "benzene: Redundant Coordinate Editor");
    // The molecule's window group hands its caption to the editor, which
    // keeps its own name after it.
    molecule.GetWindowGroup()->setCaption(QStringLiteral("toluene: "));
    molecule.GetWindowGroup()->AddSlave(dialog, true);
    EXPECT_EQ(dialog->windowTitle(), "toluene: Redundant Coordinate Editor");
    dialog->hide();

    // A reference to the program-wide preference: the loop changes the real setting, so the saved
    // value has to be put back after it.
    bool& onTop = GlobalPrefData()->record.m_MoleculeDialogsOnTop;
    const bool saved = onTop;
    for (bool preference : {false, true}) {
        onTop = preference;
        const Qt::WindowFlags flags = DialogWindowFlags();
        EXPECT_EQ(flags.testFlag(Qt::WindowStaysOnTopHint), preference);
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        // The mask strips the hints, leaving the window type to be compared on its own.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    }
    onTop = saved;

    Press("help");
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), "dialogs/redundantcoordinateeditor");
}

TEST_F(ModRedDialogTest, TheListAndItsToolsShowInsideTheEditor)
{
    Attach();
    dialog->show();
    // A table that had become a window of its own would return itself here. The dialog is shown
    // first because a child is not visible before its parent is.
    EXPECT_EQ(dialog->Table()->window(), dialog);
    EXPECT_TRUE(dialog->Table()->isVisible());
    EXPECT_TRUE(Child<QAbstractButton>("new")->isVisible());
    EXPECT_GE(dialog->Table()->height(), dialog->Table()->minimumSizeHint().height());
    dialog->hide();
}

TEST_F(ModRedDialogTest, EmptyListThenAddInsertAndDelete)
{
    Attach();
    EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::RedundantCoordinateAction);
    EXPECT_TRUE(molecule.IsModifying());
    CModRedTableView* table = dialog->Table();
    // The table has one row more than the list, for the Add button. So there is 1 row for an empty
    // list, 2 after the first coordinate and 4 for three.
    ASSERT_EQ(table->rowCount(), 1);
    auto* add = qobject_cast<QPushButton*>(table->cellWidget(0, 0));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), "Add");
    EXPECT_EQ(dialog->StatusLabel()->text(), "Add new coordinate (button in upper left corner)");
    EXPECT_FALSE(dialog->RowEditor()->isEnabled());
    for (const char* name : {"delete", "move_up", "move_down"})
        EXPECT_FALSE(Child<QToolButton>(name)->isEnabled()) << name;

    add->click();
    ASSERT_EQ(List()->Count(), 1);
    EXPECT_EQ(dialog->ActiveRow(), 0);
    EXPECT_EQ(dialog->ActiveCoordinate(), List()->CoordAt(0));
    EXPECT_TRUE(dialog->RowEditor()->isEnabled());
    EXPECT_EQ(dialog->StatusLabel()->text(), "Status:  Coordinate type not specified");
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), List()->CoordAt(0)->Description());

    Press("new");
    Press("new");
    ASSERT_EQ(List()->Count(), 3);
    // Kept to follow this one coordinate by address: inserting below row 0 has to move it from
    // index 2 to 3, not replace it.
    CModCoord* last = List()->CoordAt(2);
    dialog->setActiveRowSlot(0);
    Press("new"); // below the active row
    ASSERT_EQ(List()->Count(), 4);
    EXPECT_EQ(dialog->ActiveRow(), 1);
    EXPECT_EQ(List()->CoordAt(3), last);
    EXPECT_TRUE(Child<QToolButton>("move_up")->isEnabled());
    EXPECT_TRUE(Child<QToolButton>("move_down")->isEnabled());

    dialog->setActiveRowSlot(3);
    // There is nothing below the last coordinate to change places with; the Add row does not
    // count.
    EXPECT_FALSE(Child<QToolButton>("move_down")->isEnabled());
    Press("delete");
    ASSERT_EQ(List()->Count(), 3);
    // Row 3 is gone, so the activity passes to the new last coordinate, which is row 2.
    EXPECT_EQ(dialog->ActiveRow(), 2);
    EXPECT_EQ(dialog->ActiveCoordinate(), List()->CoordAt(2));
    EXPECT_EQ(table->rowCount(), 4);
}

TEST_F(ModRedDialogTest, ClickedAtomsFillTheSlotsAndOkMakesAnAngle)
{
    Attach();
    Press("new");
    const int undoBefore = molecule.UndoCount();
    // No type has been chosen. The clicks fill slots 0, 1 and 2, and OK settles the type from the
    // number of atoms: three make an "A" line.
    for (int tag : {3, 7, 9})
        EXPECT_TRUE(ClickAtom(tag));
    CModCoord* coord = List()->CoordAt(0);
    EXPECT_EQ(coord->Tag(0), 3);
    EXPECT_EQ(coord->Tag(1), 7);
    EXPECT_EQ(coord->Tag(2), 9);
    EXPECT_EQ(PickNumber(3), 1);
    EXPECT_EQ(PickNumber(7), 2);
    EXPECT_EQ(PickNumber(9), 3);
    EXPECT_EQ(PickNumber(1), 0);
    EXPECT_EQ(dialog->RowEditor()->Field(CMRWidget::AtomField0 + 2)->text(), "9");

    EXPECT_FALSE(ClickAtom(5, 0, 2)); // only a plain left click counts
    EXPECT_EQ(coord->Tag(3), 0);

    Press("okay");
    EXPECT_EQ(List()->ToInputLines(), QStringList{"A 3 7 9"});
    // The whole editing session is one undo step, however many atoms were clicked.
    EXPECT_EQ(molecule.UndoCount(), undoBefore + 1);
    // After OK the editor has let go of the list, but the dialog itself still exists and can be
    // given a list again.
    EXPECT_EQ(dialog->List(), nullptr);
    EXPECT_FALSE(molecule.IsModifying());
    EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::DefaultActionMode);
    EXPECT_EQ(PickNumber(3), 0);
}

TEST_F(ModRedDialogTest, ClickOnNothingOrWithAllSlotsFullBeeps)
{
    Attach();
    Press("new");
    // With the type fixed to 'B' there are two slots, so the third click has no place to go.
    List()->CoordAt(0)->setType('B');
    int beeps = BeepCount();
    EXPECT_FALSE(ClickAtom(0)); // no atom under the point
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_TRUE(ClickAtom(1));
    EXPECT_TRUE(ClickAtom(2));
    beeps = BeepCount();
    // The click still counts as handled, since an atom was hit; the beep and the unchanged
    // coordinate show that it had no effect. A click on nothing beeps as well but returns false.
    EXPECT_TRUE(ClickAtom(3));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(List()->CoordAt(0)->ToInputLine(), "B 1 2");
}

struct InvalidAnswerCase
{
    int answer;
    bool keepsEditing;
};

class ModRedDialogInvalidTest : public ModRedDialogTest, public ::testing::WithParamInterface<InvalidAnswerCase>
{
};

TEST_P(ModRedDialogInvalidTest, OkWithAnInvalidCoordinateAsks)
{
    Attach();
    Press("new");
    // The second click on atom 7 takes it out again. Slots 0 and 2 stay filled with a gap at slot
    // 1, which makes the coordinate invalid.
    for (int tag : {3, 7, 9, 7})
        ClickAtom(tag);
    EXPECT_EQ(List()->CoordAt(0)->Tag(1), 0);

    // Queued before OK is pressed, because the question is modal.
    ScopedModalAnswers answers({GetParam().answer});
    Press("okay");
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, "Invalid Coordinate(s)");
    EXPECT_EQ(answers.Asked()[0].text,
              "Invalid coordinate(s) detected.  Exiting will delete these coordinate(s).  Continue editing?");
    if (GetParam().keepsEditing) {
        EXPECT_EQ(dialog->List(), List());
        EXPECT_EQ(List()->Count(), 1);
        // Positions in the message count from one, so slot 1 is reported as position 2.
        EXPECT_EQ(dialog->StatusLabel()->text(), "Status:  Invalid coordinate tag in position 2");
        EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::RedundantCoordinateAction);
    } else {
        EXPECT_EQ(dialog->List(), nullptr);
        // Going on without editing deletes the invalid coordinate, the sole one in this list.
        EXPECT_EQ(List()->Count(), 0);
        EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::DefaultActionMode);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ModRedDialogInvalidTest,
                         ::testing::Values(InvalidAnswerCase{QMessageBox::Yes, true},
                                           InvalidAnswerCase{QMessageBox::No, false}));

TEST_F(ModRedDialogTest, AtomOfAPeriodicImageIsNumberedAfterItsNeighbourCell)
{
    // Four atoms replace the ten of SetUp, which keeps the tag of an image easy to work out below.
    testatomlist::Fill(*molecule.GetAtomList(), {{6, 0, 0, 0}, {6, 1.5, 0, 0}, {6, 2, 1.4, 0}, {6, 3.5, 1.4, 0}});
    CPBCData* cell = molecule.GetPBCData();
    cell->SetLatticeDimension(1, false);
    // The replica cell one step down a; neighbour cells are numbered home, +a, -a.
    int minusA = -1;
    // The order of the replica cells is not that of the neighbour cells, so the cell is searched
    // by its index along a; -1 remains if there is none.
    for (int n = 0; n < cell->ReplicaCellCount(); ++n) {
        int i = 0;
        cell->ReplicaIndices(n, &i, nullptr, nullptr);
        if (i == -1)
            minusA = n;
    }
    ASSERT_GE(minusA, 0);
    Attach();
    Press("new");
    EXPECT_TRUE(ClickAtom(2, minusA));
    // A full set of four atoms lies between neighbouring cells, and -a is number 2 after home and
    // +a: atom 2 there has tag 2 + 4 * 2 = 10.
    EXPECT_EQ(List()->CoordAt(0)->Tag(0), 2 + 4 * 2);
    EXPECT_TRUE(ClickAtom(2, cell->HomeCellIndex()));
    // The same atom in the home cell has its plain tag. It is a different entry from its image, so
    // it fills the next slot and does not clear the first.
    EXPECT_EQ(List()->CoordAt(0)->Tag(1), 2);
}

TEST_F(ModRedDialogTest, ClickingTheActiveRowTogglesMarksAndClicks)
{
    AddLines({"B 1 2", "A 1 2 3"});
    Attach();
    ASSERT_EQ(dialog->ActiveRow(), 0);
    EXPECT_EQ(PickNumber(2), 2);
    CModRedTableView* table = dialog->Table();
    // If the two balls looked alike, the header checks below would pass whatever was shown.
    ASSERT_NE(SharedModRedPixmaps()->aqua.toImage(), SharedModRedPixmaps()->gray.toImage());
    EXPECT_TRUE(HeaderShows(0, SharedModRedPixmaps()->aqua));

    table->tableClickedSlot(0, 1, 2); // not the left button
    EXPECT_TRUE(dialog->Highlight());
    // A left click on the row that is already active switches the marks off and leaves the row
    // active.
    table->tableClickedSlot(0, 1, 1);
    EXPECT_FALSE(dialog->Highlight());
    EXPECT_EQ(PickNumber(2), 0);
    EXPECT_TRUE(HeaderShows(0, SharedModRedPixmaps()->gray));
    // With the marks off, clicked atoms are ignored.
    EXPECT_TRUE(ClickAtom(5));
    EXPECT_EQ(List()->CoordAt(0)->ToInputLine(), "B 1 2");

    // Choosing another row switches the marks on again, now for its atoms: 3 is third in "A 1 2
    // 3", and row 0 keeps its gray ball.
    table->verticalHeaderClickedSlot(1);
    EXPECT_EQ(dialog->ActiveRow(), 1);
    EXPECT_TRUE(dialog->Highlight());
    EXPECT_EQ(PickNumber(3), 3);
    EXPECT_EQ(PickNumber(2), 2);
    EXPECT_TRUE(HeaderShows(0, SharedModRedPixmaps()->gray));
    EXPECT_TRUE(HeaderShows(1, SharedModRedPixmaps()->aqua));
}

struct ScanCase
{
    const char* initial; // a coordinate the list has when attached, or none
    // Counts the coordinates that were there when attached as well as the one the test adds.
    int scansAfter;
    bool becomesScanJob;
};

class ModRedDialogScanTest : public ModRedDialogTest, public ::testing::WithParamInterface<ScanCase>
{
};

TEST_P(ModRedDialogScanTest, FirstScanCoordinateMakesAScanJob)
{
    if (GetParam().initial)
        AddLines({QString::fromLatin1(GetParam().initial)});
    Attach();
    CDuvarDialogData* job = molecule.GetDuvarDialogData();
    // Known starting values, so that a job left alone can be told from one that was switched.
    job->m_jobType = 1;
    job->m_scanMethod = 0;
    Press("new");
    CModCoord* coord = dialog->ActiveCoordinate();
    coord->setType('B');
    coord->setAtom(0, 3);
    coord->setAtom(1, 4);
    coord->setAction('S');
    Press("okay");
    ASSERT_EQ(List()->ScanCount(), GetParam().scansAfter);
    EXPECT_EQ(job->m_jobType, GetParam().becomesScanJob ? 5 : 1);
    EXPECT_EQ(job->m_scanMethod, GetParam().becomesScanJob ? 2 : 0);
}

// The switch depends on the scan coordinates there were before. With none, or just the "F" line,
// the new one is the first and the job changes; where a scan already exists the count goes to 2
// and the job stays as the user left it.
INSTANTIATE_TEST_SUITE_P(Lists, ModRedDialogScanTest,
                         ::testing::Values(ScanCase{nullptr, 1, true}, ScanCase{"B 1 2 S 3 0.1", 2, false},
                                           ScanCase{"B 1 2 F", 1, true}));

struct ModRedCancelCase
{
    const char* name;
    // Gets both the dialog and the list, since some edits go through the buttons and others
    // straight to a coordinate.
    std::function<void(CModRedDialog&, CModRedundant&)> edit;
    bool byClosing;
};

class ModRedDialogCancelTest : public ModRedDialogTest, public ::testing::WithParamInterface<ModRedCancelCase>
{
};

TEST_P(ModRedDialogCancelTest, CancelPutsBackTheAttachedList)
{
    AddLines({"B 1 2", "A 1 2 3 F", "D 1 2 3 4 60.0 A"});
    // Text lines are independent copies, so they hold the old state even when the coordinates are
    // changed, moved or deleted.
    const QStringList attached = List()->ToInputLines();
    Attach();
    const int undoBefore = molecule.UndoCount();
    GetParam().edit(*dialog, *List());
    // An edit that changed nothing would let the check after Cancel pass without proving anything.
    ASSERT_NE(List()->ToInputLines(), attached);
    if (GetParam().byClosing) {
        dialog->show();
        dialog->close();
    } else {
        dialog->cancelSlot();
    }
    EXPECT_EQ(List()->ToInputLines(), attached);
    // A cancelled session must not leave an undo step.
    EXPECT_EQ(molecule.UndoCount(), undoBefore);
    EXPECT_EQ(dialog->List(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::DefaultActionMode);
    // No slot numbers are left beside the atoms once the editor has let go.
    for (int tag = 1; tag <= 4; ++tag)
        EXPECT_EQ(PickNumber(tag), 0) << tag;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ModRedDialogCancelTest,
    ::testing::Values(
        ModRedCancelCase{"Move", [](CModRedDialog& d, CModRedundant&) { d.findChild<QToolButton*>("move_down")->click(); },
                   false},
        ModRedCancelCase{"EditOfAnInactiveCoordinate",
                   [](CModRedDialog& d, CModRedundant& list) {
                       // The active row is moved away first, so Cancel has to restore the whole
                       // list and not just the coordinate being edited.
                       d.setActiveRowSlot(2);
                       list.CoordAt(0)->setAtom(1, 5);
                   },
                   false},
        ModRedCancelCase{"EditOfTheActiveCoordinate",
                   [](CModRedDialog& d, CModRedundant&) { d.ActiveCoordinate()->setAction('F'); }, false},
        ModRedCancelCase{"Add", [](CModRedDialog& d, CModRedundant&) { d.findChild<QToolButton*>("new")->click(); },
                   true},
        ModRedCancelCase{"Delete", [](CModRedDialog& d, CModRedundant&) { d.findChild<QToolButton*>("delete")->click(); },
                   true}),
    [](const ::testing::TestParamInfo<ModRedCancelCase>& info) { return std::string(info.param.name); });

TEST_F(ModRedDialogTest, OkCountsAnyEditAsOneUndoStepAndNoEditAsNone)
{
    AddLines({"B 1 2", "A 1 2 3"});
    Attach();
    int undo = molecule.UndoCount();
    Press("okay");
    EXPECT_EQ(molecule.UndoCount(), undo);

    // OK has detached the list, so the same dialog must be given it again for a second session.
    dialog->SetMolecule(List());
    dialog->setActiveRowSlot(1);
    List()->CoordAt(0)->setAction('F'); // a coordinate no longer active
    // The active row goes to the changed coordinate and away again; the edit must still be noticed
    // when OK compares the list.
    dialog->setActiveRowSlot(0);
    dialog->setActiveRowSlot(1);
    Press("okay");
    EXPECT_EQ(molecule.UndoCount(), undo + 1);
    EXPECT_EQ(List()->ToInputLines(), (QStringList{"B 1 2 F", "A 1 2 3"}));
}

TEST_F(ModRedDialogTest, TheEditorGoesWithItsMolecule)
{
    // Made on the heap, and apart from the fixture's molecule, so that the test can decide when it
    // dies.
    auto* owner = new CMolecule;
    testatomlist::Fill(*owner->GetAtomList(), {{6, 0, 0, 0}, {8, 1.2, 0, 0}});
    // A QPointer turns null when its object is destroyed, so it can be checked after the molecule
    // has deleted the editor, where a plain pointer would dangle.
    QPointer<CModRedDialog> editor = new CModRedDialog(nullptr, "modred_dialog");
    owner->SetModRedDialog(editor);
    editor->SetMolecule(owner->GetModRedundant());
    editor->findChild<QToolButton*>("new")->click();
    delete owner;
    EXPECT_TRUE(editor.isNull());
}

} // namespace
