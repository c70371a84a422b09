// The builder palette: its buttons follow the active molecule's state and
// the builder's mode and fragment, its mode buttons drive the builder, it
// stays beside the main window when its stored place is off the desktop, and
// closing it only hides it.

#include "dialogs/builder/builderdialog.h"

#include "dialogs/builder/fragment.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/actions/builderaction.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/window/appwindow.h"
#include "main/window/windowplacement.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "../../rbuilder/crystalsupport.h"
#include "rbuilder/periodic/spacegroup.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <vector>

namespace {

// Object names of the mode buttons, by which Button finds them. These are enabled and disabled
// together, whereas buttons such as "inquire" and "center" follow rules of their own.
const char* const ModeNames[] = {"element", "custom", "rings", "rgroups", "biologicals", "bond", "angle",
                                 "dihedral", "addvalence", "deleteatom", "angletwist", "generalselection_click",
                                 "generalselection_rubberband"};

// The main window, the builder and the palette are global objects that live on from test to test.
// The set-up therefore brings the builder to a known tool, and the tear-down removes the views and
// molecules a test has made.
class BuilderDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = GlobalAppWindow();
        builder = window->BuilderAction();
        palette = GlobalBuilderDialog();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the palette without checking it again.
        ASSERT_NE(palette, nullptr);
        ASSERT_TRUE(palette->IsBuilt());
        // An earlier test may have left another tool active; this gives each test the element tool
        // and its fragment to start from.
        builder->Elements();
    }
    void TearDown() override
    {
        // The order matters: views are closed and the active molecule is cleared before the groups
        // are removed, so neither is left referring to a molecule that is going away.
        palette->hide();
        GlobalViewCtrl()->CloseViews(nullptr);
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        // Takes the first group again on each pass, because removing one changes the list that an
        // iterator would be walking over.
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        // No event loop runs between tests, so objects waiting on deleteLater are deleted here by
        // hand, before the next test begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The default mode is a static of CMolecule and would otherwise carry over to later tests.
        CMolecule::DefaultActionMode = m_DefaultMode;
    }

    QToolButton* Button(const char* name) const
    {
        // Searches the palette's children by object name and gives null when none fits, so the
        // names used in the tests must be those the palette gives its buttons.
        return palette->findChild<QToolButton*>(QLatin1String(name));
    }

    // An active view of a new molecule with the given number of atoms.
    CGraphicView* ActiveViewOf(int atoms)
    {
        CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
        CMolecule* molecule = group->NewMolecule(false, true, nullptr);
        // Reset sets the number of atoms first; the loop then puts them on the x axis 1.5 apart,
        // so three atoms lie at 0, 1.5 and 3.0.
        molecule->GetAtomList()->Reset(atoms);
        for (int i = 0; i < atoms; ++i)
            molecule->GetAtomList()->AtomAt(i)->Set(6, 1.5 * i, 0, 0);
        CGraphicView* view = GlobalViewCtrl()->CreateView(molecule);
        // The palette goes by the active molecule, so a view that was merely created would not
        // affect its buttons.
        GlobalViewCtrl()->SetActiveView(view, false, true);
        return view;
    }

    testsupport::ScopedSettingsStore m_Settings;
    // Read when the fixture is constructed, before SetUp changes the tool, so it holds the value
    // from before the test.
    int m_DefaultMode = CMolecule::DefaultActionMode;
    // The three pointers refer to global objects which the fixture does not own and must not
    // delete.
    AppWindow* window = nullptr;
    CBuilderAction* builder = nullptr;
    RBuilderDialog* palette = nullptr;
};

TEST_F(BuilderDialogTest, ResultsAndToolsLimitTheButtons)
{
    // Two atoms are enough for every button checked here to start enabled, so each one found
    // disabled later is due to the state set in between.
    CGraphicView* view = ActiveViewOf(2);
    palette->Update();
    for (const char* name : ModeNames)
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
    for (const char* name : {"inquire", "center", "clean", "rebond", "symmetry"})
        EXPECT_TRUE(Button(name)->isEnabled()) << name;

    // A result window shows the molecule: only Inquire and Center stay.
    QWidget* summary = view->OpenToolWindow(
        CGraphicView::SummaryWindow, "stand_in", [](QWidget* parent) { return new QWidget(parent, Qt::Window); },
        nullptr);
    // The window has to be visible to count as a result; opening it is not relied on for that. The
    // check that follows confirms the state before the buttons are judged.
    summary->show();
    ASSERT_TRUE(GlobalViewCtrl()->ResultsShowing(view->Molecule()));
    palette->Update();
    for (const char* name : ModeNames)
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    for (const char* name : {"clean", "rebond", "symmetry"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    EXPECT_TRUE(Button("inquire")->isEnabled());
    EXPECT_TRUE(Button("center")->isEnabled());

    // A tool modifies it: Inquire goes too.
    summary->hide();
    // The summary is hidden by now, so the modifying flag alone accounts for what is disabled.
    view->Molecule()->SetModifying(true, false, false);
    palette->Update();
    EXPECT_FALSE(Button("inquire")->isEnabled());
    EXPECT_FALSE(Button("element")->isEnabled());
    EXPECT_TRUE(Button("center")->isEnabled());
    // Lifts the flag again, so that the tear-down does not close the view of a molecule still
    // marked as being modified.
    view->Molecule()->SetModifying(false, false, false);
}

// Symmetrize reaches the palette while a long edit of the molecule lets the
// event loop run; it waits for the edit to end.
TEST_F(BuilderDialogTest, SymmetrizeLeavesAMoleculeInTheMiddleOfAnEditAlone)
{
    CMolecule* molecule = ActiveViewOf(2)->Molecule();
    palette->show();
    // Makes sure that the click below is not lost merely because the button was disabled from the
    // start.
    ASSERT_TRUE(Button("symmetry")->isEnabled());
    const int undoBefore = molecule->UndoCount();
    {
        // The molecule counts as busy until the closing brace, where the guard's destructor ends
        // it.
        CMoleculeBusyGuard busy(molecule);
        QTest::mouseClick(Button("symmetry"), Qt::LeftButton);
        // No undo step and no point group: the click must be turned away before anything is
        // touched.
        EXPECT_EQ(molecule->UndoCount(), undoBefore);
        EXPECT_FALSE(molecule->PointGroupEnabled());
    }
    // The same click now works and adds exactly one undo step. Two would mean that the refused
    // click had been kept and carried out later.
    QTest::mouseClick(Button("symmetry"), Qt::LeftButton);
    EXPECT_EQ(molecule->UndoCount(), undoBefore + 1);
}

// Symmetrize on a crystal that already has its space group: the atoms stay
// where they are in their cell (the point-group frame would turn them inside
// it), the group stays, and the status line says that nothing changed.
TEST_F(BuilderDialogTest, SymmetrizeLeavesASymmetricCrystalInItsCell)
{
    // Starts without atoms, because the crystal support code fills in the cell and the atoms
    // itself.
    CGraphicView* view = ActiveViewOf(0);
    CMolecule* molecule = view->Molecule();
    const crystalsupport::Crystal rutile = crystalsupport::Rutile();
    cellsupport::PlaceCell(*molecule->GetPBCData(), rutile.shape);
    crystalsupport::FillCrystal(*molecule->GetAtomList(), rutile);
    molecule->GetPBCData()->SetSymmetryEnabled(true);
    molecule->Update(false);
    // This is a handle for FindSpaceGroup, not the number of the group; the number, 136 for
    // rutile, is in the entry it finds.
    const int group = molecule->GetPBCData()->ActiveSpaceGroup(3);
    // The test means something only if the crystal has its space group before the click, so
    // anything else ends it here.
    ASSERT_EQ(FindSpaceGroup(group, 3)->m_number, 136);
    std::vector<double> before;
    // Appends x, y and z of each atom to one flat list: component k of atom i is at 3 * i + k, so
    // y of atom 2 is at 7.
    for (int i = 0; i < molecule->GetAtomList()->Count(); ++i)
        before.insert(before.end(), molecule->GetAtomList()->AtomAt(i)->Position(),
                      molecule->GetAtomList()->AtomAt(i)->Position() + 3);
    // The signal message has more than one form, so the one with a single string has to be picked
    // explicitly.
    QSignalSpy messages(molecule, qOverload<const QString&>(&CMolecule::message));
    const int undoBefore = molecule->UndoCount();
    palette->show();
    // The atoms came after the view was made active, so the palette is told to look at the
    // molecule again before the click.
    palette->Update();
    QTest::mouseClick(Button("symmetry"), Qt::LeftButton);

    for (int i = 0; i < molecule->GetAtomList()->Count(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(molecule->GetAtomList()->AtomAt(i)->Position()[k], before[size_t(3 * i + k)], 1e-9)
                << "atom " << i;
    EXPECT_EQ(molecule->GetPBCData()->ActiveSpaceGroup(3), group);
    // One undo step is recorded even though no atom moves.
    EXPECT_EQ(molecule->UndoCount(), undoBefore + 1);
    // Fatal on purpose, since last() must not be called on an empty list.
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().at(0).toString(), QStringLiteral("Symmetrize changed nothing."));
}

TEST_F(BuilderDialogTest, AnEmptyMoleculeHasNothingToCenterCleanRebondOrSymmetrize)
{
    // Without atoms these four have nothing to work on, but the mode buttons and "new" must stay
    // enabled, as a molecule is built from this state.
    ActiveViewOf(0);
    palette->Update();
    for (const char* name : {"center", "clean", "rebond", "symmetry"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    EXPECT_TRUE(Button("element")->isEnabled());
    EXPECT_TRUE(Button("new")->isEnabled());
}

TEST_F(BuilderDialogTest, TheModeButtonsDriveAndFollowTheBuilder)
{
    // Inquire needs a molecule to look at.
    ActiveViewOf(3);
    palette->show();
    // First direction: a click on the button changes the builder's tool.
    QTest::mouseClick(Button("bond"), Qt::LeftButton);
    EXPECT_EQ(builder->CurrentTool(), CBuilderAction::BondTool);
    EXPECT_TRUE(Button("bond")->isChecked());
    // Other direction: the tool is changed at the builder, and Update carries it over to the
    // buttons, which must also release the one pressed before.
    builder->Inquire();
    palette->Update();
    EXPECT_TRUE(Button("inquire")->isChecked());
    EXPECT_FALSE(Button("bond")->isChecked());

    // A tool without a button here presses none that shows.
    builder->None();
    palette->Update();
    // Visible and checked are tested together, because a hidden button may be checked here.
    for (QToolButton* button : palette->findChildren<QToolButton*>())
        EXPECT_FALSE(button->isVisible() && button->isChecked()) << button->objectName().toStdString();
    // The check has gone to "none". As the loop above found no visible checked button, this one is
    // out of sight.
    EXPECT_TRUE(Button("none")->isChecked());
    EXPECT_FALSE(Button("active_fragment")->isEnabled());
}

TEST_F(BuilderDialogTest, ThePreviewShowsTheFragmentsPictureOrItsLabel)
{
    // There is no molecule in this test; the preview depends on the fragment that the element tool
    // chosen in SetUp has given the builder.
    palette->Update();
    CFragment* fragment = builder->Fragment();
    ASSERT_NE(fragment, nullptr);
    QToolButton* preview = Button("active_fragment");
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_EQ(preview->toolTip(), fragment->GetName());
    // An element fragment comes with its picture (the symbol on a bitmap).
    ASSERT_FALSE(fragment->GetPixmap().isNull());
    // Picture and text exclude each other: with an icon the text must be empty, and without one
    // the label takes its place.
    EXPECT_FALSE(preview->icon().isNull());
    EXPECT_TRUE(preview->text().isEmpty());

    // A null pixmap stands for "no picture" and makes the preview fall back to the label.
    fragment->SetPixmap(QPixmap());
    fragment->SetLabel(QStringLiteral("Ph"));
    // The fragment was changed in place, so the preview has to be refreshed explicitly.
    palette->UpdateFragment();
    EXPECT_TRUE(preview->icon().isNull());
    EXPECT_EQ(preview->text(), QStringLiteral("Ph"));
}

TEST_F(BuilderDialogTest, AStoredPlaceOffTheDesktopPutsItBelowOrLeftOfTheMainWindow)
{
    const QRect area = DesktopAvailableRect();
    // Puts the main window in the middle third, which leaves room to its left and below. On a
    // desktop of 1920 by 1080 at the origin it would get x 640, y 50, width 640 and height 360.
    window->setGeometry(area.left() + area.width() / 3, area.top() + 50, area.width() / 3, area.height() / 3);
    CPrefRecord& record = GlobalPrefData()->record;
    // The record belongs to the global preferences, so the old place is kept for the end of the
    // test.
    const int oldX = record.m_BuilderX, oldY = record.m_BuilderY;
    // 20 pixels past the right edge, so no part of the palette would be on the available desktop.
    record.m_BuilderX = area.right() + 20;
    record.m_BuilderY = 10;
    palette->move(area.right() + 20, 10);
    // Showing the palette is what has to move it; nothing else corrects its place before the
    // check.
    palette->show();
    // frameGeometry includes the window frame, so title bars and borders may not overlap either.
    const QRect placed = palette->frameGeometry();
    const QRect main = window->frameGeometry();
    // Either side will do. With a main window whose frame runs from y 50 over 360 pixels, bottom()
    // is 409, so a palette top of 409 or more passes as below.
    EXPECT_TRUE(placed.top() >= main.bottom() || placed.right() <= main.left())
        << placed.x() << "," << placed.y() << " main " << main.x() << "," << main.y();
    EXPECT_TRUE(palette->ShownOnce());
    // Reached even when a check above fails, since EXPECT lets the test go on.
    record.m_BuilderX = oldX;
    record.m_BuilderY = oldY;
}

TEST_F(BuilderDialogTest, ClosingOnlyHidesTheOnePalette)
{
    palette->show();
    ASSERT_TRUE(palette->isVisible());
    // True means that the close was accepted. The palette must still be the same object
    // afterwards, because the builder's users keep its pointer through both access functions.
    EXPECT_TRUE(palette->close());
    EXPECT_FALSE(palette->isVisible());
    EXPECT_EQ(ExistingBuilderDialog(), palette);
    EXPECT_EQ(GlobalBuilderDialog(), palette);
}

} // namespace
