// The molecule's small edits: bonds set and removed, element and mass
// changes, moves, mirror inversion, atoms assigned and inserted, and replica
// atom numbers with measures across cells.

#include "../atomlistsupport.h"

#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

// Each test builds its own CMolecule, makes one kind of edit or query, and compares the atoms and
// bonds with the modified flag, the signalUpdate count and, where it matters, the undo count.
// Setup goes straight into the atom list through Fill and Bond, so the molecule's own bookkeeping
// starts untouched. Bond takes tags counted from 1, while AtomAt takes positions counted from 0. A
// bond is stored as one record in each partner's list, and BondOf reads only the first atom's
// side, so checking a whole bond takes two lookups. The replica tests at the end do the arithmetic
// of atom numbers across cells and use HUGE_VAL for a measure with a missing atom.
const CBond* BondOf(const CAtom* a, const CAtom* b, int cellCode = 0)
{
    return a->GetBondList().FindBond(b, cellCode);
}

} // namespace

// One row is one SetBond call. ChangeType, for example, starts with Single on both sides, asks for
// Triple, and expects true with Triple on both sides. The after value is not compared in the row
// whose existing is -1.
struct SetBondCase
{
    const char* name;
    int existing; // type held on both sides, 0 none, -1 only on the first atom
    int type;
    int cellA;
    bool result;
    int after; // type held on both sides afterwards, 0 none
};

class MoleculeSetBond : public ::testing::TestWithParam<SetBondCase>
{
};

TEST_P(MoleculeSetBond, ChangesBothSidesOrNothing)
{
    const SetBondCase& c = GetParam();
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    Fill(atoms, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 } });
    CAtom* a = atoms.AtomAt(0);
    CAtom* b = atoms.AtomAt(1);
    if (c.existing > 0) {
        Bond(atoms, 1, 2, c.existing);
    } else if (c.existing < 0) {
        // Bond would write both sides, so the half bond is made by hand: a copy of the first
        // atom's list gets the record and is set back, and the second atom's list stays empty.
        CBondList bonds(a->GetBondList());
        bonds.AddBond(a, b, CBond::Single, 0);
        a->SetBondList(bonds);
    }
    // The spy is attached after the setup, so only signals sent by SetBond itself are counted.
    QSignalSpy updates(&molecule, &CMolecule::signalUpdate);
    EXPECT_EQ(molecule.SetBond(c.type, a, b, c.cellA, 0, false), c.result);
    // The last argument of SetBond is false here, so the rows that return true must also stay
    // silent and leave the modified flag alone; marking and updating are left to the caller.
    EXPECT_EQ(updates.count(), 0);
    EXPECT_FALSE(molecule.IsModified());
    // A single after value cannot describe two sides that differ from the start, so the one-sided
    // row is judged by its return value alone.
    if (c.existing >= 0) {
        const CBond* ab = BondOf(a, b);
        const CBond* ba = BondOf(b, a);
        EXPECT_EQ(ab ? ab->m_Type : 0, c.after);
        EXPECT_EQ(ba ? ba->m_Type : 0, c.after);
    }
}

// The result tells whether anything changed, not whether the wanted state holds: asking for Double
// where Double exists returns false, as does removing a bond that is not there. A cell code of -1
// is refused and leaves both lists empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoleculeSetBond,
    ::testing::Values(SetBondCase{ "AddNew", 0, CBond::Double, 0, true, CBond::Double },
                      SetBondCase{ "ZeroWithoutBond", 0, CBond::NoBond, 0, false, 0 },
                      SetBondCase{ "Remove", CBond::Single, CBond::NoBond, 0, true, 0 },
                      SetBondCase{ "ChangeType", CBond::Single, CBond::Triple, 0, true, CBond::Triple },
                      SetBondCase{ "SameType", CBond::Double, CBond::Double, 0, false, CBond::Double },
                      SetBondCase{ "NegativeCell", 0, CBond::Single, -1, false, 0 },
                      SetBondCase{ "OneSidedBond", -1, CBond::Double, 0, false, 0 }),
    [](const ::testing::TestParamInfo<SetBondCase>& info) { return std::string(info.param.name); });

// Both ends are the same atom, so both records sit in one list and only the cell code tells them
// apart. A lookup by partner alone could not separate the PlusA record from the MinusA one.
TEST(MoleculeEdit, AnAtomBondedToItsOwnImageKeepsBothRecords)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 } });
    CAtom* atom = molecule.GetAtomList()->AtomAt(0);

    ASSERT_TRUE(molecule.SetBond(CBond::Single, atom, atom, CPBCData::PlusA, CPBCData::MinusA, true));
    EXPECT_EQ(atom->GetBondList().CountBonds(), 2);
    ASSERT_NE(atom->GetBondList().FindBond(atom, CPBCData::PlusA), nullptr);
    ASSERT_NE(atom->GetBondList().FindBond(atom, CPBCData::MinusA), nullptr);

    // Changing the type has to reach both records. Updating just the first match would leave PlusA
    // and MinusA with different types.
    ASSERT_TRUE(molecule.SetBond(CBond::Double, atom, atom, CPBCData::PlusA, CPBCData::MinusA, true));
    EXPECT_EQ(atom->GetBondList().FindBond(atom, CPBCData::PlusA)->m_Type, CBond::Double);
    EXPECT_EQ(atom->GetBondList().FindBond(atom, CPBCData::MinusA)->m_Type, CBond::Double);

    // Removal must take out both records too; a count of 1 would mean half a bond is left behind.
    ASSERT_TRUE(molecule.SetBond(CBond::NoBond, atom, atom, CPBCData::PlusA, CPBCData::MinusA, true));
    EXPECT_EQ(atom->GetBondList().CountBonds(), 0);
}

TEST(MoleculeEdit, SetBondRefusesMissingAtoms)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 } });
    EXPECT_FALSE(molecule.SetBond(CBond::Single, molecule.GetAtomList()->AtomAt(0), nullptr, 0, 0, false));
}

TEST(MoleculeEdit, RemoveBondsUpdatesOnlyWhenSomethingWentAway)
{
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    Fill(atoms, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 } });
    QSignalSpy updates(&molecule, &CMolecule::signalUpdate);
    // With no bond to remove, the call must not signal or mark the molecule, even though single
    // bonds or another kind were asked for by the first flag.
    molecule.RemoveBonds(true, false, false);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_FALSE(molecule.IsModified());

    Bond(atoms, 1, 2);
    molecule.RemoveBonds(false, false, true); // neither kind asked for
    EXPECT_NE(BondOf(atoms.AtomAt(0), atoms.AtomAt(1)), nullptr);
    molecule.RemoveBonds(true, false, true);
    EXPECT_EQ(BondOf(atoms.AtomAt(0), atoms.AtomAt(1)), nullptr);
    // The spy has been running since before the first call, so a count of 1 also proves that the
    // two calls which removed nothing sent no signal. The undo count of 1 works the same way.
    EXPECT_EQ(updates.count(), 1);
    EXPECT_TRUE(molecule.IsModified());
    EXPECT_EQ(molecule.UndoCount(), 1);
}

TEST(MoleculeEdit, SetElementAndMassChangeOnlyAtomsOfTheList)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 } });
    CAtom* atom = molecule.GetAtomList()->AtomAt(0);
    // This atom lives on the stack and was never put in the list. Membership of the list decides
    // whether an edit applies, so its element and mass must stay as they are.
    CAtom stranger(6, 0, 0, 0);
    molecule.SetElement(&stranger, 7);
    EXPECT_EQ(stranger.AtomicNumber(), 6);
    // Passing null has no result to compare; the call only has to return without effect.
    molecule.SetElement(nullptr, 7);
    molecule.SetElement(atom, 7);
    EXPECT_EQ(atom->AtomicNumber(), 7);
    EXPECT_FALSE(molecule.IsModified()); // the caller marks and updates

    molecule.SetIsotopeMass(atom, 0, 15.0);
    EXPECT_EQ(atom->massData.GetMass(0, true, false), 15.0);
    molecule.SetIsotopeMass(&stranger, 0, 15.0);
    EXPECT_NE(stranger.massData.GetMass(0, true, false), 15.0);
}

TEST(MoleculeEdit, MoveAtomToMovesWithoutMarkingOrUpdating)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 } });
    QSignalSpy updates(&molecule, &CMolecule::signalUpdate);
    molecule.MoveAtomTo(molecule.GetAtomList()->AtomAt(0), 1.0, 2.0, 3.0);
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(0)->Position()[2], 3.0);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_FALSE(molecule.IsModified());
    // The symmetry frame of the move is closed again.
    EXPECT_EQ(molecule.GetSymmetryReferenceList()->Count(), 0);
}

// Positions from and to count from 0, and to is where the atom ends up. Moving 0 to 2 takes out
// atom 1, closes the gap and puts it back at position 2, which gives 2, 3, 1, 4.
struct MoveAtomCase
{
    const char* name;
    int from;
    int to;
    bool update;
    std::vector<int> order; // former tags in list order afterwards
};

class MoleculeMoveAtom : public ::testing::TestWithParam<MoveAtomCase>
{
};

TEST_P(MoleculeMoveAtom, MovesMarksAndUpdatesOnlyWhenAsked)
{
    const MoveAtomCase& c = GetParam();
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, 2, 1.2, 0 }, { 1, 3, 1.5, 0.8 } });
    CAtomList& atoms = *molecule.GetAtomList();
    std::vector<CAtom*> before;
    for (int i = 0; i < atoms.Count(); ++i)
        before.push_back(atoms.AtomAt(i));
    // The flags are cleared first so that a later value of 1 can only come from the move.
    before[0]->SetOptFlags(0, 0, 0);
    QSignalSpy updates(&molecule, &CMolecule::signalUpdate);
    const int steps = molecule.UndoCount();
    const bool moved = molecule.MoveAtom(c.from, c.to, c.update);

    std::vector<int> order;
    for (int i = 0; i < atoms.Count(); ++i) {
        // Pointers identify the atoms because tags are renumbered by a move. The index in the old
        // order plus 1 is the former tag; an atom not found there would give 5 and fail the
        // comparison.
        order.push_back(int(std::find(before.begin(), before.end(), atoms.AtomAt(i)) - before.begin()) + 1);
        EXPECT_EQ(atoms.AtomAt(i)->Tag(), i + 1);
    }
    EXPECT_EQ(order, c.order);
    // A row that keeps the order 1, 2, 3, 4 stands for a refused move, so the expected return
    // value and modified flag follow from the order and need no fields of their own.
    const bool expectMoved = c.order != std::vector<int>{ 1, 2, 3, 4 };
    EXPECT_EQ(moved, expectMoved);
    EXPECT_EQ(molecule.IsModified(), expectMoved);
    // A refused move sends no signal and adds no undo entry even when an update was requested. A
    // move without update still marks the molecule as modified.
    const bool updated = expectMoved && c.update;
    EXPECT_EQ(updates.count(), updated ? 1 : 0);
    EXPECT_EQ(molecule.UndoCount(), steps + (updated ? 1 : 0));
    // The former first atom now has a bond, an angle and a dihedral to optimise.
    const bool firstLeft = atoms.AtomAt(0) != before[0];
    // In BackwardWithUpdate the former first atom is not moved itself but pushed to second place
    // by atom 4, and its three flags are expected to be set there as well.
    for (int coordinate = 0; coordinate < 3; ++coordinate)
        EXPECT_EQ(before[0]->GetOptFlag(coordinate), firstLeft ? 1 : 0) << coordinate;
}

// With four atoms the last valid position is 3, so a target of 4 is one past the end and is
// refused, not clamped.
INSTANTIATE_TEST_SUITE_P(
    MoleculeEdit, MoleculeMoveAtom,
    ::testing::Values(MoveAtomCase{ "ForwardWithoutUpdate", 0, 2, false, { 2, 3, 1, 4 } },
                      MoveAtomCase{ "BackwardWithUpdate", 3, 0, true, { 4, 1, 2, 3 } },
                      MoveAtomCase{ "SamePlaceRefused", 1, 1, true, { 1, 2, 3, 4 } },
                      MoveAtomCase{ "OutOfRangeRefused", 1, 4, true, { 1, 2, 3, 4 } }),
    [](const ::testing::TestParamInfo<MoveAtomCase>& info) { return std::string(info.param.name); });

TEST(MoleculeEdit, MirrorInvertNegatesZAndRecordsAnEntry)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 1, 2, 3 }, { 8, -1, 0, -0.5 } });
    molecule.MirrorInvert();
    // Negation is exact in floating point, so plain equality is enough. The unchanged x shows that
    // one axis alone is flipped.
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(0)->Position()[2], -3.0);
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(1)->Position()[2], 0.5);
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(0)->Position()[0], 1.0);
    EXPECT_TRUE(molecule.IsModified());
    EXPECT_EQ(molecule.UndoCount(), 1);
}

TEST(MoleculeEdit, AssignAtomListCopiesAndUpdates)
{
    CAtomList source;
    Fill(source, { { 6, 0, 0, 0 }, { 8, 1.2, 0, 0 } });
    Bond(source, 1, 2, CBond::Double);
    CMolecule molecule;
    molecule.AssignAtomList(&source, false);
    const CAtomList& atoms = *molecule.GetAtomList();
    ASSERT_EQ(atoms.Count(), 2);
    EXPECT_EQ(atoms.AtomAt(1)->AtomicNumber(), 8);
    EXPECT_EQ(atoms.AtomAt(1)->Position()[0], 1.2);
    // The lookup uses the molecule's own atoms, so it succeeds only if the copied records point at
    // the copies and not at the atoms of the source list.
    const CBond* bond = BondOf(atoms.AtomAt(0), atoms.AtomAt(1));
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->m_Type, CBond::Double);
    EXPECT_TRUE(molecule.IsModified());
    // The false argument suppresses the undo entry but not the modified flag.
    EXPECT_EQ(molecule.UndoCount(), 0);
    // Carbon and oxygen give 6 + 8 = 14, so the electron count has to follow the newly assigned
    // atoms.
    EXPECT_EQ(molecule.ElectronCount(), 14);
}

TEST(MoleculeEdit, InsertAtomAppendsAndMarksModified)
{
    CMolecule molecule;
    QSignalSpy updates(&molecule, &CMolecule::signalUpdate);
    // The atom is handed over to the molecule and not deleted here. With the last argument false
    // no signal is sent, yet unlike MoveAtomTo the insertion still marks the molecule as modified.
    molecule.InsertAtom(new CAtom(8, 0, 0, 0), true, false);
    molecule.InsertAtom(new CAtom(1, 1, 0, 0), true, false);
    ASSERT_EQ(molecule.GetAtomList()->Count(), 2);
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(1)->AtomicNumber(), 1);
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(1)->Tag(), 2);
    EXPECT_TRUE(molecule.IsModified());
    EXPECT_EQ(updates.count(), 0);
}

TEST(MoleculeReplica, AtomNumbersWithoutALattice)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 6, 1, 0, 0 }, { 6, 2, 0, 0 }, { 6, 3, 0, 0 } });
    // Replica atom numbers start at 1, so 0 and negative numbers belong to no atom and give -1.
    // Without a lattice there is just cell 0, which leaves 1 to 4 as the valid range.
    EXPECT_EQ(molecule.ReplicaCellOfAtomNumber(0), -1);
    EXPECT_EQ(molecule.HomeAtomNumber(-3), -1);
    EXPECT_TRUE(molecule.IsValidReplicaAtomNumber(4));
    EXPECT_FALSE(molecule.IsValidReplicaAtomNumber(5));
    EXPECT_EQ(molecule.ReplicaCellOfAtomNumber(4), 0);
    EXPECT_EQ(molecule.HomeAtomNumber(3), 3);
}

TEST(MoleculeReplica, MeasuresInTheHomeCell)
{
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    Fill(atoms, { { 6, 1, 0, 0 }, { 6, 0, 0, 0 }, { 6, 0, 0, 1 }, { 6, 0, 1, 1 } });
    CAtom* a1 = atoms.AtomAt(0);
    CAtom* a2 = atoms.AtomAt(1);
    CAtom* a3 = atoms.AtomAt(2);
    CAtom* a4 = atoms.AtomAt(3);
    // From (1, 0, 0) to (0, 1, 1) each component differs by 1, hence the square root of 3.
    EXPECT_DOUBLE_EQ(molecule.ReplicaDistance(CRepAtom{ a1, 0, 0 }, CRepAtom{ a4, 0, 0 }), std::sqrt(3.0));
    // A missing atom gives HUGE_VAL, which cannot be mistaken for a real measure, while degenerate
    // geometry with all atoms present gives 0 below.
    EXPECT_EQ(molecule.ReplicaDistance(CRepAtom{ a1, 0, 0 }, CRepAtom{ nullptr, 0, 0 }), HUGE_VAL);
    EXPECT_NEAR(molecule.ReplicaAngle(a1, a2, a3, 0, 0, 0), 90.0, 1e-12);
    EXPECT_EQ(molecule.ReplicaAngle(a1, a2, a2, 0, 0, 0), 0.0); // an arm of zero length
    EXPECT_EQ(molecule.ReplicaAngle(a1, nullptr, a3, 0, 0, 0), HUGE_VAL);
    // Looking down a2 -> a3 (the z axis), a1 lies on x and a4 on y.
    EXPECT_NEAR(std::fabs(molecule.ReplicaDihedral(a1, a2, a3, a4, 0, 0, 0, 0)), 90.0, 1e-12);
    // The axis from an atom to itself has no direction, so the dihedral is defined as 0 instead of
    // dividing by a zero length.
    EXPECT_EQ(molecule.ReplicaDihedral(a1, a2, a2, a4, 0, 0, 0, 0), 0.0);
    EXPECT_EQ(molecule.PairCoordinateValue(a1, nullptr, a3, a4, true, 0, 0, 0, 0), HUGE_VAL);
    // Sum form: angle (a1, a2, a4) + angle (a3, a2, a4) = 90 + 45.
    EXPECT_NEAR(molecule.PairCoordinateValue(a1, a2, a3, a4, true, 0, 0, 0, 0), 135.0, 1e-9);
}

TEST(MoleculeReplica, AtomNumbersAcrossNeighbourCells)
{
    // Four atoms in a two-dimensional lattice: nine neighbour cells, so the
    // replica atom numbers run from 1 to 36.
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 6, 1, 0, 0 }, { 6, 2, 0, 0 }, { 6, 3, 0, 0 } });
    molecule.GetPBCData()->CreateVertices();
    molecule.GetPBCData()->SetLatticeDimension(2, false);
    EXPECT_EQ(molecule.GetPBCData()->NeighbourCount(), 9);
    // Numbers run through all atoms of one cell before the next: with four atoms, (9 - 1) / 4 = 2
    // is the cell and (9 - 1) % 4 + 1 = 1 the home atom. Number 36 is the last atom of cell 8.
    EXPECT_EQ(molecule.ReplicaCellOfAtomNumber(9), 2);
    EXPECT_EQ(molecule.HomeAtomNumber(9), 1);
    EXPECT_EQ(molecule.HomeAtomNumber(36), 4);
    EXPECT_TRUE(molecule.IsValidReplicaAtomNumber(36));
    EXPECT_FALSE(molecule.IsValidReplicaAtomNumber(37));
}

TEST(MoleculeSymmetry, StepsAreInertWithoutAGroupAboveC1)
{
    // Point-group symmetry switched on, but constrained to C1: edits make no
    // images and move nothing back; only the detection reports.
    CMolecule molecule;
    molecule.SetPointGroupEnabled(true);
    molecule.SetAlwaysTrackPointGroup(true);
    molecule.InsertAtom(new CAtom(6, 1, 0, 0), true, true);
    molecule.InsertAtom(new CAtom(8, -1, 0, 0), true, true);
    EXPECT_EQ(molecule.GetAtomList()->Count(), 2);
    CAtom* carbon = molecule.GetAtomList()->AtomAt(0);
    molecule.MoveAtomTo(carbon, 1.5, 0.2, 0.0);
    // The exact coordinates show that the carbon stays where it was put, off the line it shared
    // with the oxygen.
    EXPECT_EQ(carbon->Position()[0], 1.5);
    EXPECT_EQ(carbon->Position()[1], 0.2);
    EXPECT_TRUE(molecule.SetBond(CBond::Single, carbon, molecule.GetAtomList()->AtomAt(1), 0, 0, false));
    molecule.Update(true);
    EXPECT_EQ(molecule.GetAtomList()->Count(), 2);
    // A leftover entry here would mean that one of the edits opened a symmetry reference and did
    // not close it.
    EXPECT_EQ(molecule.GetSymmetryReferenceList()->Count(), 0);
}
