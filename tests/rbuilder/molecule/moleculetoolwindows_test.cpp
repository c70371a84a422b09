// The molecule's orbital editor and redundant-coordinate editor windows:
// one window per molecule, a new one after the old was destroyed, binding,
// the window group, reparenting with the present flags, and the deletion of
// the windows with the molecule.

#include "testsupport.h"

#include "dialogs/common/dialogwindowflags.h"
#include "dialogs/orbitals/modialog.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/modreddialog.h"
#include "rbuilder/building/modcoord.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/showhidegroup.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Sets the preference "Molecule Dialogs on Top" while alive.
class ScopedDialogsOnTop
{
public:
    // m_saved takes the old value in the initialiser list, before the body overwrites the global
    // record. The record outlives the test, so without the write in the destructor the value set
    // here would still hold for the tests that run after it.
    explicit ScopedDialogsOnTop(bool onTop) : m_saved(GlobalPrefData()->record.m_MoleculeDialogsOnTop)
    {
        GlobalPrefData()->record.m_MoleculeDialogsOnTop = onTop;
    }
    ~ScopedDialogsOnTop() { GlobalPrefData()->record.m_MoleculeDialogsOnTop = m_saved; }
    // A copy would write the saved value back a second time, when it is destroyed itself, over
    // whatever the preference holds by then.
    ScopedDialogsOnTop(const ScopedDialogsOnTop&) = delete;
    ScopedDialogsOnTop& operator=(const ScopedDialogsOnTop&) = delete;

private:
    bool m_saved;
};

// googletest builds a new fixture for each test, so no window or binding carries over from one
// test to the next. The molecule is held by pointer so that a test can destroy it halfway and look
// at what is left.
class MoleculeToolWindows : public ::testing::Test
{
protected:
    std::unique_ptr<CMolecule> molecule = std::make_unique<CMolecule>();
};

TEST_F(MoleculeToolWindows, OrbitalEditorOpensOnceBoundInTheGroupAndAgainAfterItWasDestroyed)
{
    molecule->OpenMODialog();
    // A QPointer becomes null when its object is destroyed, so the checks below can tell a closed
    // window from a deleted one.
    QPointer<CMODialog> first = molecule->MODialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "MO Dialog");
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->Molecule(), molecule.get());
    EXPECT_GE(molecule->GetWindowGroup()->FindSlave(first), 0);
    // The group's caption (the molecule has no group yet) followed by "MOs".
    EXPECT_EQ(first->windowTitle(), "???? - MOs");

    // Opening while the window is already visible must not make a second one.
    molecule->OpenMODialog();
    EXPECT_EQ(molecule->MODialog(), first.data());

    // Closing only hides it; the next opening shows the same window.
    first->close();
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    molecule->OpenMODialog();
    EXPECT_EQ(molecule->MODialog(), first.data());
    EXPECT_TRUE(first->isVisible());

    // The window is deleted here behind the molecule's back. MODialog() must then give null rather
    // than the old address, and the next opening has to build a new window.
    delete first.data();
    EXPECT_EQ(molecule->MODialog(), nullptr);
    molecule->OpenMODialog();
    ASSERT_NE(molecule->MODialog(), nullptr);
    EXPECT_TRUE(molecule->MODialog()->isVisible());
}

TEST_F(MoleculeToolWindows, AHiddenWindowTakesANewParentAndTheFlagsOfNowBeforeItShows)
{
    // The guard is held by pointer so that it can be ended and replaced in the middle of the test.
    std::unique_ptr<ScopedDialogsOnTop> onTop = std::make_unique<ScopedDialogsOnTop>(false);
    molecule->OpenMODialog();
    molecule->OpenModRedDialog();
    CMODialog* orbitals = molecule->MODialog();
    CModRedDialog* coordinates = molecule->ModRedDialog();
    ASSERT_NE(orbitals, nullptr);
    ASSERT_NE(coordinates, nullptr);
    EXPECT_FALSE(orbitals->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(coordinates->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QWidget* orbitalsParent = orbitals->parentWidget();
    QWidget* coordinatesParent = coordinates->parentWidget();

    orbitals->hide();
    coordinates->hide();
    // The old guard must end before the new one is made. In a plain assignment the new guard would
    // be built first: it would save false and set true, then the old guard would die and write the
    // original value over that true.
    onTop.reset();
    onTop = std::make_unique<ScopedDialogsOnTop>(true);
    molecule->OpenMODialog();
    molecule->OpenModRedDialog();
    EXPECT_EQ(molecule->MODialog(), orbitals);
    EXPECT_EQ(molecule->ModRedDialog(), coordinates);
    // The windows are the same objects as before, yet their parents must differ from the ones
    // noted while the preference was off. The flag functions are called after the switch, so they
    // give the flags to expect now.
    EXPECT_NE(orbitals->parentWidget(), orbitalsParent);
    EXPECT_NE(coordinates->parentWidget(), coordinatesParent);
    EXPECT_EQ(orbitals->windowFlags(), MODialogWindowFlags());
    EXPECT_EQ(coordinates->windowFlags(), DialogWindowFlags());
    EXPECT_TRUE(orbitals->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(coordinates->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(orbitals->isVisible());
    EXPECT_TRUE(coordinates->isVisible());
}

TEST_F(MoleculeToolWindows, OrbitalEditorOfAnotherMoleculeIsBoundBackOnOpeningOnNewOrbitalsAndOnARenamedResultFile)
{
    CMolecule other;
    molecule->OpenMODialog();
    CMODialog* dialog = molecule->MODialog();
    ASSERT_NE(dialog, nullptr);

    // Each of the three steps first binds the dialog to the other molecule, so that the call after
    // it has something to bring back. Passing null orbital data counts as a change as well.
    dialog->SetMolecule(&other, true);
    molecule->OpenMODialog();
    EXPECT_EQ(dialog->Molecule(), molecule.get());

    dialog->SetMolecule(&other, true);
    molecule->SetMOData(nullptr);
    EXPECT_EQ(dialog->Molecule(), molecule.get());

    dialog->SetMolecule(&other, true);
    molecule->ResultFileRenamedSlot(QStringLiteral("/old/water.log"), QStringLiteral("/new/water.log"));
    EXPECT_EQ(dialog->Molecule(), molecule.get());
}

TEST_F(MoleculeToolWindows, RedundantCoordinateEditorEditsTheMoleculesListAndReportsScans)
{
    molecule->OpenModRedDialog();
    QPointer<CModRedDialog> dialog = molecule->ModRedDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "modred_dialog");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->List(), molecule->GetModRedundant());
    EXPECT_GE(molecule->GetWindowGroup()->FindSlave(dialog), 0);

    // A scan coordinate makes the molecule's job description a scan.
    ASSERT_NE(molecule->GetDuvarDialogData()->m_jobType, 5);
    // The job type was asserted to differ from 5 beforehand, otherwise the check after the signal
    // would pass even if nothing were connected to it. Emitting the signal directly needs no user
    // input.
    emit dialog->scanCoordinateAdded();
    EXPECT_EQ(molecule->GetDuvarDialogData()->m_jobType, 5);

    molecule->OpenModRedDialog();
    EXPECT_EQ(molecule->ModRedDialog(), dialog.data());
    delete dialog.data();
    EXPECT_EQ(molecule->ModRedDialog(), nullptr);
    molecule->OpenModRedDialog();
    ASSERT_NE(molecule->ModRedDialog(), nullptr);
    EXPECT_EQ(molecule->ModRedDialog()->List(), molecule->GetModRedundant());
}

TEST_F(MoleculeToolWindows, OpeningTheRedundantCoordinateEditorAgainKeepsWhatCancelRestores)
{
    CModRedundant* list = molecule->GetModRedundant();
    molecule->OpenModRedDialog();
    CModRedDialog* dialog = molecule->ModRedDialog();
    ASSERT_NE(dialog, nullptr);
    // The coordinate is added after the window was opened, so it belongs to what cancel has to
    // take back.
    ASSERT_NE(list->AddCoord(0, CModCoord::TagNumbering), nullptr);

    // Opened again while still attached, hidden with its group or not.
    molecule->OpenModRedDialog();
    dialog->hide();
    molecule->OpenModRedDialog();
    EXPECT_EQ(dialog->List(), list);
    EXPECT_EQ(list->Count(), 1);

    // Had either reopening taken a new backup, that backup would hold the one added coordinate and
    // cancel would leave a count of 1. A count of 0 shows that the state of the first opening was
    // kept.
    dialog->cancelSlot();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(dialog->List(), nullptr);

    // Once let go, opening attaches it again.
    molecule->OpenModRedDialog();
    EXPECT_EQ(dialog->List(), list);
}

TEST_F(MoleculeToolWindows, TheWindowsGoWithTheMolecule)
{
    molecule->OpenMODialog();
    molecule->OpenModRedDialog();
    QPointer<CMODialog> orbitals = molecule->MODialog();
    QPointer<CModRedDialog> coordinates = molecule->ModRedDialog();
    // No event loop runs between this line and the checks, so the windows must be deleted at once;
    // a deferred deletion would leave both pointers set.
    molecule.reset();
    EXPECT_TRUE(orbitals.isNull());
    EXPECT_TRUE(coordinates.isNull());
}

} // namespace
