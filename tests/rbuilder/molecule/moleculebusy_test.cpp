// The guard of long edits: while an edit that lets the event loop run holds
// the molecule, undo and redo are refused and deletion waits; the clean-up's
// Cancel still gets through.

#include "../atomlistsupport.h"

#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using testatomlist::Fill;

namespace {

// A long edit as the clean-up runs one: it holds an atom pointer, processes
// pending events once per step and stops when its run flag is cleared.
// Returns the number of steps it made.
int SyntheticLongEdit(CMolecule& molecule, int steps, const std::function<void(int)>& duringStep)
{
    CMoleculeBusyGuard guard(&molecule);
    molecule.SetMinimisationRunning(true);
    CAtom* held = molecule.GetAtomList()->AtomAt(0);
    int done = 0;
    for (; done < steps && molecule.MinimisationRunning(); ++done) {
        duringStep(done);
        QCoreApplication::processEvents();
        held->SetPosition(held->Position()[0] + 0.1, 0.0, 0.0); // still ours to touch
    }
    molecule.SetMinimisationRunning(false);
    return done;
}

} // namespace

TEST(MoleculeBusy, UndoAndRedoAreRefusedDuringALongEdit)
{
    CMolGroup group(1);
    CMolecule* molecule = group.NewMolecule();
    Fill(*molecule->GetAtomList(), { { 6, 0, 0, 0 } });
    molecule->Update(true);
    ASSERT_TRUE(molecule->CanUndo());

    bool undone = true;
    SyntheticLongEdit(*molecule, 3, [&](int step) {
        if (step == 1) {
            EXPECT_TRUE(molecule->IsBusy());
            EXPECT_FALSE(molecule->CanUndo());
            undone = molecule->Undo();
        }
    });
    EXPECT_FALSE(undone);
    EXPECT_FALSE(molecule->IsBusy());
    EXPECT_EQ(molecule->GetAtomList()->Count(), 1);
    EXPECT_TRUE(molecule->Undo()); // afterwards it works again
    EXPECT_EQ(molecule->GetAtomList()->Count(), 0);
}

TEST(MoleculeBusy, DeletionWaitsForTheEditToEnd)
{
    auto* molecule = new CMolecule();
    Fill(*molecule->GetAtomList(), { { 6, 0, 0, 0 } });
    QPointer<CMolecule> watch(molecule);
    QSignalSpy ended(molecule, &CMolecule::BusyEnded);

    // A close command and a deleteLater() both arrive from the event loop
    // while the edit runs.
    QTimer::singleShot(0, [molecule] { molecule->DeleteWhenIdle(); });
    QTimer::singleShot(0, [molecule] { molecule->deleteLater(); });
    const int steps = SyntheticLongEdit(*molecule, 4, [](int) {});
    EXPECT_EQ(steps, 4);
    ASSERT_FALSE(watch.isNull()); // still whole when the edit returns
    EXPECT_TRUE(molecule->DeletionPending());
    EXPECT_EQ(ended.count(), 1);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// A close that waited for the edit and runs when it hears of its end still
// leaves the molecule whole for the edit's caller.
TEST(MoleculeBusy, ACloseAtTheEndOfAnEditIsDeferredToo)
{
    auto* molecule = new CMolecule();
    Fill(*molecule->GetAtomList(), { { 6, 0, 0, 0 } });
    QPointer<CMolecule> watch(molecule);
    QObject::connect(molecule, &CMolecule::BusyEnded, molecule, [molecule] { molecule->DeleteWhenIdle(); });
    SyntheticLongEdit(*molecule, 2, [](int) {});
    ASSERT_FALSE(watch.isNull());
    EXPECT_EQ(molecule->GetAtomList()->Count(), 1); // the caller's last look
    EXPECT_TRUE(molecule->DeletionPending());

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// Cancel reaches a run that marked the molecule as being modified, as the
// Clean command does; a quiet clean-up after building runs to its end.
TEST(MoleculeBusy, CancelOfAnInteractiveCleanUpGetsThrough)
{
    for (const bool interactive : { true, false }) {
        CMolecule molecule;
        Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 } });
        molecule.SetModifying(interactive, false, false);
        QTimer::singleShot(0, &molecule, [&molecule] { molecule.CancelClean(); });
        const int steps = SyntheticLongEdit(molecule, 20, [](int) {});
        EXPECT_EQ(steps < 20, interactive) << "interactive " << interactive;
    }
}

TEST(MoleculeBusy, NestedGuardsCountAndAnIdleDeletionIsImmediate)
{
    QPointer<CMolecule> watch(new CMolecule());
    {
        CMoleculeBusyGuard outer(watch.data());
        {
            CMoleculeBusyGuard inner(watch.data());
        }
        EXPECT_TRUE(watch->IsBusy());
    }
    EXPECT_FALSE(watch->IsBusy());
    watch->DeleteWhenIdle();
    EXPECT_TRUE(watch.isNull());
}
