// Molecule copies by copy flags and the undo history: entries, index, the
// redo tail, snapshots of atoms, and what an undo restores and leaves alone.

#include "../atomlistsupport.h"
#include "../moleculesupport.h"

#include "dialogs/builder/pointgroupdata.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/setup/duvardialogdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

// An edit as the builder makes it: change the atoms, mark the molecule
// modified, then Update(true).
void MoveFirstAtom(CMolecule& molecule, double x)
{
    molecule.GetAtomList()->AtomAt(0)->SetPosition(x, 0.0, 0.0);
    // With false as the second argument SetModified sends no update of its own, so the
    // Update(true) below is the only one and each edit adds one history entry.
    molecule.SetModified(true, false);
    molecule.Update(true);
}

double FirstAtomX(const CMolecule& molecule)
{
    return molecule.GetAtomList()->AtomAt(0)->Position()[0];
}

// Values are compared exactly, because a copied or restored cell should carry the same numbers and
// not recomputed ones. The dimensions are asserted first so that the vector index is valid for
// both cells. A failed assertion leaves only this helper; the calling test goes on.
void ExpectSameCell(const CPBCData& a, const CPBCData& b)
{
    ASSERT_EQ(a.LatticeDimension(), b.LatticeDimension());
    for (int i = 0; i < a.LatticeDimension(); ++i) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(a.LatticeVector(i)[k], b.LatticeVector(i)[k]);
    }
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(a.CellLength(i), b.CellLength(i));
        EXPECT_EQ(a.CellAngle(i), b.CellAngle(i));
    }
}

// A molecule in a group, as the program makes them: the group takes the
// first snapshot.
struct GroupedMolecule
{
    CMolGroup group{ 1 };
    CMolecule* molecule = nullptr;

    // The atoms go in after NewMolecule and without an Update, so the history holds one entry that
    // predates them. A test that wants to undo to a state with atoms must first call Update(true).
    // The molecule comes from the group, and nothing here deletes the pointer.
    GroupedMolecule()
    {
        molecule = group.NewMolecule();
        Fill(*molecule->GetAtomList(), { { 6, 0, 0, 0 }, { 8, 1.2, 0, 0 } });
        molecule->RecountElectrons();
    }
};

} // namespace

TEST(MoleculeUndo, EditsAppendAndUndoWalksBack)
{
    GroupedMolecule grouped;
    CMolecule& molecule = *grouped.molecule;
    MoveFirstAtom(molecule, 1.0);
    MoveFirstAtom(molecule, 2.0);
    MoveFirstAtom(molecule, 3.0);
    // Entry 0 is the group's snapshot and entries 1 to 3 hold x = 1, 2 and 3, so the index stands
    // on 3, the last entry.
    EXPECT_EQ(molecule.UndoCount(), 4);
    EXPECT_EQ(molecule.UndoIndex(), 3);
    EXPECT_TRUE(molecule.CanUndo());
    EXPECT_FALSE(molecule.CanRedo());

    // Two steps back lead from index 3 to index 1, where x is 1. The entries for 2 and 3 stay in
    // the list as the redo tail.
    EXPECT_TRUE(molecule.Undo());
    EXPECT_TRUE(molecule.Undo());
    EXPECT_EQ(molecule.UndoIndex(), 1);
    EXPECT_EQ(FirstAtomX(molecule), 1.0);
    EXPECT_TRUE(molecule.CanRedo());
    EXPECT_EQ(molecule.UndoCount(), 4); // undo takes no snapshot

    EXPECT_TRUE(molecule.Redo());
    EXPECT_EQ(FirstAtomX(molecule), 2.0);
    // This returns to index 1, so that the next edit has two later entries to cut off.
    EXPECT_TRUE(molecule.Undo());

    // A new edit cuts the redo tail.
    MoveFirstAtom(molecule, 5.0);
    // Entries 0 and 1 remain and the new edit becomes entry 2, which makes three.
    // UndoSnapshotAtoms counts backwards: 0 gives the newest entry with x = 5, and 1 the entry
    // before it with x = 1. The cut values 2 and 3 are gone.
    EXPECT_EQ(molecule.UndoCount(), 3);
    EXPECT_EQ(molecule.UndoIndex(), 2);
    EXPECT_FALSE(molecule.CanRedo());
    EXPECT_EQ(molecule.UndoSnapshotAtoms(0)->AtomAt(0)->Position()[0], 5.0);
    EXPECT_EQ(molecule.UndoSnapshotAtoms(1)->AtomAt(0)->Position()[0], 1.0);
}

TEST(MoleculeUndo, EndsOfTheListDoNothing)
{
    // A molecule made without a group starts with an empty history, so even snapshot 0 is null.
    CMolecule molecule;
    EXPECT_FALSE(molecule.CanUndo());
    EXPECT_FALSE(molecule.CanRedo());
    EXPECT_FALSE(molecule.Undo());
    EXPECT_FALSE(molecule.Redo());
    EXPECT_EQ(molecule.UndoSnapshotAtoms(0), nullptr);

    // One entry is the current state itself. Undo needs an entry before it and Redo one after it,
    // so both still return false. Snapshot numbers outside the list, negative ones included, give
    // null.
    molecule.SaveUndo(CMolecule::UndoCopyFlags);
    EXPECT_FALSE(molecule.Undo()); // never below the first entry
    EXPECT_FALSE(molecule.Redo());
    EXPECT_NE(molecule.UndoSnapshotAtoms(0), nullptr);
    EXPECT_EQ(molecule.UndoSnapshotAtoms(1), nullptr);
    EXPECT_EQ(molecule.UndoSnapshotAtoms(-1), nullptr);
}

TEST(MoleculeUndo, UpdateWithoutUndoKeepsTheHistory)
{
    GroupedMolecule grouped;
    // The history holds one entry after the set-up. Update(false) leaves it at that, while
    // Update(true) appends the second.
    grouped.molecule->Update(false);
    EXPECT_EQ(grouped.molecule->UndoCount(), 1);
    grouped.molecule->Update(true);
    EXPECT_EQ(grouped.molecule->UndoCount(), 2);
}

TEST(MoleculeUndo, SnapshotsCarryNoMarks)
{
    GroupedMolecule grouped;
    CMolecule& molecule = *grouped.molecule;
    CAtomMarkMap marks;
    // The mark is set under the client ID of the molecule's own atom list.
    marks.SetHighlighted(true, molecule.GetAtomList()->ClientID());
    molecule.GetAtomList()->AtomAt(1)->SetMarks(marks);
    molecule.Update(true);
    // Both sides are checked: the live atom keeps its mark after the update, and only the copy in
    // the newest snapshot is without it.
    EXPECT_FALSE(molecule.GetAtomList()->AtomAt(1)->GetMarks().IsEmpty());
    EXPECT_TRUE(molecule.UndoSnapshotAtoms(0)->AtomAt(1)->GetMarks().IsEmpty());
}

TEST(MoleculeUndo, ChargeAndMultiplicityReturnButOtherJobSettingsStay)
{
    GroupedMolecule grouped;
    CMolecule& molecule = *grouped.molecule;
    // This adds an entry with the atoms in it at charge 0 and multiplicity 1. The undo below
    // returns to this entry and not to the group's first one.
    molecule.Update(true); // 14 electrons
    // Charge 1 leaves 13 of the 14 electrons, an odd number, which goes with multiplicity 2. The
    // title changes in the same step, so a single undo shows which of the settings it touches.
    molecule.GetDuvarDialogData()->SetChargeAndMultiplicity(1, 2);
    molecule.GetDuvarDialogData()->SetTitleText(QStringLiteral("later title"));
    molecule.Update(true);
    ASSERT_TRUE(molecule.Undo());
    EXPECT_EQ(molecule.GetDuvarDialogData()->Charge(), 0);
    EXPECT_EQ(molecule.GetDuvarDialogData()->Multiplicity(), 1);
    EXPECT_EQ(molecule.GetDuvarDialogData()->TitleText(), QStringLiteral("later title"));
}

TEST(MoleculeUndo, OrbitalDataFollowTheSnapshot)
{
    GroupedMolecule grouped;
    CMolecule& molecule = *grouped.molecule;
    const CMOList alpha(3, 1);
    const CMOList beta(3, 1);
    const CMOData orbitals(&alpha, &beta);
    molecule.SetMOData(&orbitals);
    // SetModified is left out on purpose of the test: setting the modified flag drops the
    // orbitals, and the snapshot would then have none to bring back on redo.
    molecule.Update(true);
    ASSERT_TRUE(molecule.Undo());
    EXPECT_EQ(molecule.GetMOData(), nullptr); // the first snapshot had none
    ASSERT_TRUE(molecule.Redo());
    ASSERT_NE(molecule.GetMOData(), nullptr);
    EXPECT_EQ(molecule.GetMOData()->WfnType(), 2);
}

TEST(MoleculeUndo, UndoNeverSwitchesPointGroupSymmetry)
{
    GroupedMolecule grouped;
    CMolecule& molecule = *grouped.molecule;
    // Both settings change before the one Update(true), so one undo passes over both. Tracking is
    // part of the snapshot and returns to false; the symmetry switch is not, and stays on.
    molecule.SetAlwaysTrackPointGroup(true);
    molecule.SetPointGroupEnabled(true);
    molecule.Update(true);
    ASSERT_TRUE(molecule.Undo());
    EXPECT_TRUE(molecule.PointGroupEnabled());
    EXPECT_FALSE(molecule.AlwaysTrackPointGroup());
}

TEST(MoleculeCopy, FlagsChooseTheParts)
{
    // Every part of the source is given a value that a new molecule does not have, such as
    // constraint mode 0 where a new one has 1. A part copied by mistake therefore shows up in the
    // checks.
    CMolecule source;
    Fill(*source.GetAtomList(), { { 7, 0, 0, 0 } });
    source.RecountElectrons();
    source.GetPBCData()->CreateVertices();
    source.GetPBCData()->SetLatticeDimension(2, false);
    source.GetPointGroupData()->SetConstraintMode(0);
    source.GetModRedundant()->AddNewCoord(QStringLiteral("X 1"), -1, 1);
    source.GetDuvarDialogData()->SetTitleText(QStringLiteral("source title"));

    CMolecule unchanged;
    unchanged.CopyFrom(&source, 0x80); // a bit without a part
    EXPECT_EQ(unchanged.GetAtomList()->Count(), 0);
    EXPECT_EQ(unchanged.GetPBCData()->LatticeDimension(), 0);
    EXPECT_TRUE(unchanged.GetModRedundant()->IsEmpty());
    EXPECT_EQ(unchanged.GetPointGroupData()->ConstraintMode(), 1);
    EXPECT_FALSE(unchanged.IsModified());

    CMolecule atomsOnly;
    // The electron count comes along with the atoms, 7 for the one nitrogen, without a recount on
    // the copy. The cell stays at dimension 0 although the source has 2.
    atomsOnly.CopyFrom(&source, CMolecule::CopyAtoms);
    EXPECT_EQ(*atomsOnly.GetAtomList(), *source.GetAtomList());
    EXPECT_EQ(atomsOnly.ElectronCount(), 7);
    EXPECT_EQ(atomsOnly.GetPBCData()->LatticeDimension(), 0);

    CMolecule quickJob;
    // This set of flags carries the cell, the point group settings, the redundant coordinates and
    // the job settings together. Unlike an undo, it brings the job title along.
    quickJob.CopyFrom(&source, CMolecule::QuickJobCopyFlags);
    ExpectSameCell(*quickJob.GetPBCData(), *source.GetPBCData());
    EXPECT_EQ(quickJob.GetPointGroupData()->ConstraintMode(), 0);
    EXPECT_EQ(quickJob.GetModRedundant()->ToInputLines(), QStringList{ QStringLiteral("X 1") });
    EXPECT_EQ(quickJob.GetDuvarDialogData()->TitleText(), QStringLiteral("source title"));
}

TEST(MoleculeCopy, CellCopyHasItsOwnVertices)
{
    CMolecule source;
    source.GetPBCData()->CreateVertices();
    source.GetPBCData()->SetLatticeDimension(3, false);
    CMolecule copy;
    copy.CopyFrom(&source, CMolecule::CopyCell);
    ExpectSameCell(*copy.GetPBCData(), *source.GetPBCData());
    const CPBCVert* origin = copy.GetPBCData()->VertexOfType(CPBCVert::O);
    ASSERT_NE(origin, nullptr);
    // Without an edge the loop below would run zero times and the test would pass without checking
    // anything.
    ASSERT_GT(origin->EdgeCount(), 0);
    // The comparison is by address. Each edge of the copied origin must lead to the vertex that
    // the copy itself returns for that type. Edges taken over as bare pointers would lead into the
    // source's cell and dangle once the source is gone.
    for (int e = 0; e < origin->EdgeCount(); ++e) {
        const CPBCVert* target = origin->EdgeTarget(e);
        EXPECT_EQ(copy.GetPBCData()->VertexOfType(target->Type()), target);
    }
}

// Random edits of everything an undo snapshot carries, then undo back to a
// start snapshot: every carried part is as it was; what snapshots do not
// carry (the symmetry switch, the job title) keeps its last value. Groups
// and PDB data change too, so each carried part is put to the test.
TEST(MoleculeUndo, UndoRestoresEverySnapshotPartAfterRandomEdits)
{
    // Fixed seeds make each run repeat the same edits, and the trace names the seed of a failure.
    // An added or removed random draw shifts all the draws after it, so it changes the edits of
    // every seed.
    for (quint32 seed : { 1u, 7u, 42u, 1234u }) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        CMolecule molecule;
        Fill(*molecule.GetAtomList(),
             { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, 2.2, 1.0, 0 }, { 1, -0.5, 0.9, 0 }, { 1, -0.5, -0.9, 0 } });
        Bond(*molecule.GetAtomList(), 1, 2);
        Bond(*molecule.GetAtomList(), 2, 3, CBond::Double);
        molecule.Update(false); // the start state as an edit leaves it: analysed
        // The flag is cleared before the start snapshot is taken, since the last checks expect the
        // molecule to be unmodified once it is back at that entry.
        molecule.SetModified(false, false);
        // The molecule has no group and Update(false) recorded nothing, so this call makes entry
        // 0, the one the undo loop has to end on.
        molecule.SaveUndo(CMolecule::UndoCopyFlags);

        // The reference is a separate molecule filled with the same copy flags as the snapshot, so
        // the comparison does not rely on the history under test.
        CMolecule start;
        start.CopyFrom(&molecule, CMolecule::UndoCopyFlags);
        const int startCharge = molecule.GetDuvarDialogData()->Charge();
        const int startMultiplicity = molecule.GetDuvarDialogData()->Multiplicity();

        // bounded(10) gives 0 to 9, so a run makes 5 to 14 edits.
        const int edits = 5 + int(random.bounded(10));
        for (int e = 0; e < edits; ++e) {
            CAtomList& atoms = *molecule.GetAtomList();
            // The index runs from 0 to the count minus 1. Both atoms are drawn independently and
            // can be the same one.
            CAtom* a = atoms.AtomAt(int(random.bounded(atoms.Count())));
            CAtom* b = atoms.AtomAt(int(random.bounded(atoms.Count())));
            // The draw is 0 to 10. Cases 0 to 9 change something a snapshot carries, and 10 falls
            // to the default, which changes only the title.
            switch (random.bounded(11)) {
            case 0:
                molecule.MoveAtomTo(a, random.generateDouble() * 4, random.generateDouble(), 0.5);
                break;
            case 1:
                molecule.SetElement(a, 1 + int(random.bounded(17)));
                break;
            case 2:
                // A bond needs two different atoms. When both draws hit the same one, the round
                // changes no bond but still ends in an Update(true).
                if (a != b)
                    molecule.SetBond(int(random.bounded(4)), a, b, 0, 0, false);
                break;
            case 3:
                // The charge lies between -2 and 2 and the multiplicity between 1 and 4. The pair
                // need not fit the electron count; the test only asks that the start values
                // return.
                molecule.GetDuvarDialogData()->SetChargeAndMultiplicity(int(random.bounded(5)) - 2,
                                                                        1 + int(random.bounded(4)));
                break;
            case 4:
                molecule.GetPBCData()->CreateVertices();
                molecule.GetPBCData()->SetLatticeDimension(int(random.bounded(4)), false);
                break;
            case 5:
                // This case mixes both kinds of state: the tracking and dummy options, the
                // constraint mode and the tolerance come back on undo, while the switch toggled
                // last keeps its value.
                molecule.SetAlwaysTrackPointGroup(!molecule.AlwaysTrackPointGroup());
                molecule.SetIgnoreDummiesForPointGroup(!molecule.IgnoreDummiesForPointGroup());
                molecule.GetPointGroupData()->SetConstraintMode(int(random.bounded(2)));
                molecule.GetPointGroupData()->SetTolerance(random.generateDouble());
                molecule.SetPointGroupEnabled(!molecule.PointGroupEnabled());
                break;
            case 6: {
                const CMOList alpha(4, 1);
                const CMOList beta(4, 1);
                CMOData orbitals(&alpha, &beta);
                orbitals.SetWfnType(1 + int(random.bounded(3)));
                // Half of the draws set orbitals and the other half remove them.
                molecule.SetMOData(random.bounded(2) ? &orbitals : nullptr);
                break;
            }
            case 7:
                // The second argument ranges from -1 to 1. The coordinate names the atoms by their
                // tags, for example "B 1 3".
                molecule.GetModRedundant()->AddNewCoord(QStringLiteral("B %1 %2").arg(a->Tag()).arg(b->Tag()),
                                                        int(random.bounded(3)) - 1, 1);
                break;
            case 8: {
                CAtomGroupList& groups = atoms.GetGroups();
                // The edit number keeps class and group names distinct within a run.
                const QString className = QStringLiteral("Class %1").arg(e);
                groups.AddClass(className, false, true, true);
                groups.AddGroup(className, QStringLiteral("Group %1").arg(e), UserKind, 1, 0, 0)
                    ->SetAtomMember(&atoms, a, true);
                break;
            }
            case 9: {
                // The data are copied out, changed and set again, here for the list and below for
                // the atom. A change to the local copy alone would not reach the molecule.
                CPDBData pdb = atoms.GetPDBData();
                pdb.AddHeaderLine(QStringLiteral("REMARK"), QStringLiteral("REMARK edit %1").arg(e));
                atoms.SetPDBData(pdb);
                CPDBAtomData residue = a->GetPDBData();
                residue.m_ResidueName = QStringLiteral("R%1").arg(e);
                a->SetPDBData(residue);
                break;
            }
            default:
                molecule.GetDuvarDialogData()->SetTitleText(QStringLiteral("title %1").arg(e));
                break;
            }
            molecule.SetModified(true, false);
            molecule.Update(true);
        }
        // The two values outside the snapshot are read before the first undo, so the checks at the
        // end compare them with their state after the last edit.
        const bool pointGroupSwitch = molecule.PointGroupEnabled();
        const QString title = molecule.GetDuvarDialogData()->TitleText();

        // The loop has no body because Undo does the work: it returns false once there is no
        // earlier entry, which leaves the index at 0.
        while (molecule.Undo()) {
        }
        EXPECT_EQ(molecule.UndoIndex(), 0);
        testmoleculedoc::ExpectSameAtoms(*molecule.GetAtomList(), *start.GetAtomList());
        EXPECT_TRUE(molecule.GetAtomList()->GetGroups() == start.GetAtomList()->GetGroups());
        EXPECT_EQ(molecule.ElectronCount(), start.ElectronCount());
        EXPECT_EQ(molecule.GetDuvarDialogData()->Charge(), startCharge);
        EXPECT_EQ(molecule.GetDuvarDialogData()->Multiplicity(), startMultiplicity);
        ExpectSameCell(*molecule.GetPBCData(), *start.GetPBCData());
        EXPECT_EQ(molecule.AlwaysTrackPointGroup(), start.AlwaysTrackPointGroup());
        EXPECT_EQ(molecule.IgnoreDummiesForPointGroup(), start.IgnoreDummiesForPointGroup());
        EXPECT_EQ(molecule.RebondAfterSymmetrize(), start.RebondAfterSymmetrize());
        // With symmetry left on, the restoring update re-detects the group
        // of the restored atoms; the stored settings still come back.
        if (pointGroupSwitch) {
            EXPECT_EQ(molecule.GetPointGroupData()->Tolerance(), start.GetPointGroupData()->Tolerance());
            EXPECT_EQ(molecule.GetPointGroupData()->ConstraintMode(), start.GetPointGroupData()->ConstraintMode());
        } else {
            EXPECT_EQ(*molecule.GetPointGroupData(), *start.GetPointGroupData());
        }
        // Entry 0 was saved before any orbitals were set, so none may be left, whichever edits
        // came after.
        EXPECT_EQ(molecule.GetMOData(), nullptr);
        EXPECT_EQ(molecule.GetModRedundant()->ToInputLines(), start.GetModRedundant()->ToInputLines());
        EXPECT_FALSE(molecule.IsModified());
        // Outside the snapshot.
        EXPECT_EQ(molecule.PointGroupEnabled(), pointGroupSwitch);
        EXPECT_EQ(molecule.GetDuvarDialogData()->TitleText(), title);
    }
}
