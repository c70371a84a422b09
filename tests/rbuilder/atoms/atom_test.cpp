/*
 * Exercises CAtom from its start values through changes of element, charge, flags, bonds and
 * position. Optional records such as MM charges, the ONIOM layer or the Z-matrix row are handed
 * over whole: a test builds one or takes a copy from the getter, changes it and passes it to the
 * setter, and a Has query then tells whether the atom kept it. Without a record the getters return
 * default values. Tests that need neighbours build a small molecule and bond its atoms by tag,
 * while the others use single atoms.
 */
#include "rbuilder/atoms/atom.h"

#include "../moleculebuilder.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using testmolecule::CapturedMessages;
using testmolecule::Molecule;

TEST(Atom, StartsEmptyWithAllOptimisationFlagsSet)
{
    CAtom atom;
    EXPECT_EQ(atom.Tag(), 0);
    EXPECT_EQ(atom.AtomicNumber(), 0);
    EXPECT_EQ(atom.GetResidueTemplateCode(), -1);
    EXPECT_EQ(atom.m_CIPPriority, -1);
    EXPECT_EQ(atom.m_RSDescriptor, 0);
    // Three two-bit optimisation flags, each with the value 1: 0x100 + 0x400 + 0x1000 = 0x1500. No
    // other flag is set at the start.
    EXPECT_EQ(atom.Flags(), 0x1500u);
    for (int coordinate = 0; coordinate < 3; ++coordinate)
        EXPECT_EQ(atom.GetOptFlag(coordinate), 1);
    EXPECT_TRUE(atom.GetBondList().IsEmpty());
    EXPECT_EQ(atom.GetBondList().CountBonds(false), 0);
    // HUGE_VAL stands for a charge that has not been set, as 0 is a valid charge.
    EXPECT_EQ(atom.GetMMCharge(), HUGE_VAL);
    EXPECT_EQ(atom.GetONIOMData().m_Layer, CONIOMData::High);
    EXPECT_TRUE(atom.GetInternalCoord().IsEmpty());
    EXPECT_TRUE(atom.GetPDBData().IsEmpty());
    EXPECT_TRUE(atom.GetMarks().IsEmpty());
    // Comes after the getters on purpose: reading a record that is not there must not create it.
    EXPECT_FALSE(atom.HasBondList() || atom.HasMMData() || atom.HasInternalCoord() || atom.HasMassData()
                 || atom.HasONIOMData() || atom.HasPDBData() || atom.HasSymmetryOrigin() || atom.HasSelectionData()
                 || atom.HasMarks());
    EXPECT_FALSE(atom.HasMMInfo());
}

TEST(Atom, ConstructionWithElementAndPositionSetsTheSavedPositionToo)
{
    const CAtom atom(8, 1.0, -2.0, 3.5);
    EXPECT_EQ(atom.AtomicNumber(), 8);
    // The mass data holds the element number as well, so the constructor has to set it in both
    // places.
    EXPECT_EQ(atom.massData.AtomicNumber(), 8);
    EXPECT_STREQ(atom.GetSymbol(), "O");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(atom.SavedPosition()[i], atom.Position()[i]);
    EXPECT_EQ(atom.Position()[1], -2.0);
}

TEST(Atom, ANewElementResetsTypingChargeAndMassesButTheSameElementKeepsThem)
{
    CAtom atom(6, 0, 0, 0);
    atom.SetMMType(8, 0, CAtom::TypeExplicit);
    atom.SetMMCharge(-0.25, CAtom::ChargeExplicit, false);
    atom.SetResidueTemplateCode(105);
    atom.massData.SetMass(0, 13);
    // A copy is changed here, and the atom sees the new charge only after SetMMData.
    CMMData charges = atom.GetMMData();
    charges.SetCharge(CMMData::Mulliken, 0.1);
    atom.SetMMData(charges);

    // Setting the element the atom already has must leave everything that depends on the element
    // in place.
    atom.SetAtomicNumber(6);
    EXPECT_EQ(atom.GetMMType(0), 8);
    EXPECT_EQ(atom.GetMMCharge(), -0.25);
    EXPECT_EQ(atom.GetResidueTemplateCode(), 105);
    EXPECT_TRUE(atom.HasMassData());

    // A real change drops what was chosen for carbon: the type and its state, the MM charge and
    // its source, the template code and the masses.
    atom.SetAtomicNumber(7);
    EXPECT_EQ(atom.GetMMType(0), 0);
    EXPECT_EQ(atom.GetMMTypeState(0), CAtom::TypeUnassigned);
    EXPECT_EQ(atom.GetMMCharge(), HUGE_VAL);
    EXPECT_EQ(atom.GetChargeSource(), 0);
    EXPECT_EQ(atom.GetResidueTemplateCode(), -1);
    EXPECT_FALSE(atom.HasMassData());
    EXPECT_EQ(atom.massData.AtomicNumber(), 7);
    EXPECT_EQ(atom.GetMMData().Charge(CMMData::Mulliken), 0.1) << "other charge kinds stay";
    EXPECT_FALSE(atom.HasMMInfo());
}

TEST(Atom, AnAutomaticChargeDoesNotReplaceAnExplicitOne)
{
    CAtom atom(6, 0, 0, 0);
    atom.SetMMCharge(0.5, CAtom::ChargeExplicit, false);
    // The last argument protects an explicit charge: with true the 0.5 stays, while the same call
    // with false below replaces it with 0.1 and its source.
    atom.SetMMCharge(0.1, CAtom::ChargeAssigned, true);
    EXPECT_EQ(atom.GetMMCharge(), 0.5);
    EXPECT_EQ(atom.GetChargeSource(), CAtom::ChargeExplicit);
    atom.SetMMCharge(0.1, CAtom::ChargeAssigned, false);
    EXPECT_EQ(atom.GetMMCharge(), 0.1);
    EXPECT_EQ(atom.GetChargeSource(), CAtom::ChargeAssigned);
    EXPECT_TRUE(atom.HasMMInfo());
}

TEST(Atom, EmptyRecordsAreNotKept)
{
    CAtom atom(6, 0, 0, 0);
    CMMData charges;
    charges.SetCharge(CMMData::ESP, -0.3);
    atom.SetMMData(charges);
    EXPECT_TRUE(atom.HasMMData());
    // Storing a default record is the way to remove one.
    atom.SetMMData(CMMData());
    EXPECT_FALSE(atom.HasMMData());

    CONIOMData oniom;
    oniom.m_Layer = CONIOMData::Low;
    atom.SetONIOMData(oniom);
    EXPECT_TRUE(atom.HasONIOMData());
    // The default layer is High, which an atom without a record reports anyway, so nothing is lost
    // by dropping it.
    atom.SetONIOMData(CONIOMData());
    EXPECT_FALSE(atom.HasONIOMData());

    CPDBAtomData pdb;
    pdb.m_AtomRole = 1;
    atom.SetPDBData(pdb);
    EXPECT_FALSE(atom.HasPDBData()) << "a backbone role alone is no PDB record";
    pdb.m_ResidueName = QStringLiteral("ALA");
    atom.SetPDBData(pdb);
    EXPECT_TRUE(atom.HasPDBData());
    EXPECT_EQ(atom.GetPDBData().m_ResidueName, QStringLiteral("ALA"));

    CSymmetryOrigin origin;
    origin.m_SecondOperation = 3;
    // The setter returns the stored record, or null if it kept none.
    EXPECT_NE(atom.SetSymmetryOrigin(origin), nullptr) << "an operation index alone is kept";
    EXPECT_TRUE(atom.HasSymmetryOrigin());
    // Also resets the operation index set above, which leaves the origin empty.
    origin.ClearSecondSource();
    EXPECT_EQ(atom.SetSymmetryOrigin(origin), nullptr);
    EXPECT_FALSE(atom.HasSymmetryOrigin());

    // Creates a map that belongs to the atom and returns it for editing. Whether it counts as data
    // depends on its content, not on its existence.
    CAtomSelectionData& selection = atom.EnsureSelectionData();
    EXPECT_FALSE(atom.HasSelectionData()) << "an own but empty map does not count";
    selection.insert(BRUtil_UniqueID(true), CAtomSelectionEntry{ 1, 2 });
    EXPECT_TRUE(atom.HasSelectionData());
    atom.SetSelectionData(CAtomSelectionData());
    EXPECT_FALSE(atom.HasSelectionData());
    atom.EnsureSelectionData();
    // Drops a map that was created for editing but never filled.
    atom.ReleaseEmptySelectionData();
    EXPECT_TRUE(atom.GetSelectionData().IsEmpty());
}

TEST(Atom, AssignmentMakesTheCopyTheFirstAtomOfItsBondsAndZMatrixRow)
{
    Molecule m;
    // The reference is used after more atoms are added, so the test relies on atoms staying where
    // they are in the molecule.
    CAtom& carbon = m.Add(6, 0, 0, 0);
    CAtom& hydrogen = m.Add(1, 1.09, 0, 0);
    m.Bond(1, 2);
    CInternalCoord row;
    row.m_NA = &carbon;
    row.m_BondLength = 1.09;
    hydrogen.SetInternalCoord(row);

    CAtom copy;
    // Bonds and the Z-matrix row hold pointers to their own atom. Assignment has to turn these to
    // the copy, or the copy's bonds would start at the hydrogen, while pointers to neighbours,
    // here the carbon, stay as they are.
    copy = hydrogen;
    const CBondList& bonds = copy.GetBondList();
    ASSERT_EQ(bonds.CountBonds(false), 1);
    EXPECT_EQ(bonds.Owner(), &copy);
    EXPECT_EQ(bonds.GetBond(0)->m_FirstAtom, &copy);
    EXPECT_EQ(bonds.GetBond(0)->m_SecondAtom, &carbon);
    EXPECT_EQ(copy.GetInternalCoord().m_Atom, &copy);
    EXPECT_EQ(copy.GetInternalCoord().m_NA, &carbon);
    EXPECT_EQ(hydrogen.GetBondList().Owner(), &hydrogen) << "the source keeps its own bonds";
    EXPECT_EQ(copy.Tag(), hydrogen.Tag());

    // The copy constructor must redirect the pointers in the same way as assignment.
    const CAtom constructed(hydrogen);
    EXPECT_EQ(constructed.GetBondList().GetBond(0)->m_FirstAtom, &constructed);
}

TEST(Atom, EqualityIgnoresTheCIPWorkMembers)
{
    CAtom a(6, 1, 2, 3);
    CAtom b(6, 1, 2, 3);
    b.m_CIPPriority = 4;
    b.m_RSDescriptor = 'R';
    b.m_CIPNeighbourPriorities = { 1, 2 };
    EXPECT_TRUE(a == b);
    b.SetFlag(CAtom::HiddenFlag, true);
    EXPECT_TRUE(a != b);
    // Takes the flag back so that the mass is the only difference left for the last check.
    b.SetFlag(CAtom::HiddenFlag, false);
    b.massData.SetMass(1, 13);
    EXPECT_TRUE(a != b);
}

// A bond order read from a file can be any number; the stereo neighbour list
// counts a partner at most six times (a triple bond's halves).
TEST(Atom, CIPNeighbourPrioritiesCapHugeBondOrders)
{
    CAtom centre(6, 0, 0, 0), far(6, 1.5, 0, 0), near(8, 0, 1.2, 0);
    far.m_CIPPriority = 3;
    near.m_CIPPriority = 5;
    CBondList bonds;
    // Without a limit, this order would ask for a list far too long to build.
    bonds.AddBondByOrder(&centre, &far, 1e300, 0);
    bonds.AddBondByOrder(&centre, &near, 2.0, 0);
    centre.SetBondList(bonds);
    centre.BuildCIPNeighbourPriorities(1);
    // A partner is listed twice for each bond order: order 2 gives four entries of 5, and the huge
    // order stops at six entries of 3. The higher priority comes first although its bond was added
    // last.
    EXPECT_EQ(centre.m_CIPNeighbourPriorities, QVector<int>({ 5, 5, 5, 5, 3, 3, 3, 3, 3, 3 }));
}

TEST(Atom, MassDataOfAnotherElementIsReportedAndStoredAnyway)
{
    CAtom atom(6, 0, 0, 0);
    CMassData nitrogenMasses(7);
    nitrogenMasses.SetMass(0, 15);
    // Has to exist before the call below, as it collects the messages issued from then on.
    CapturedMessages messages;
    atom.SetMassData(nitrogenMasses);
    ASSERT_EQ(messages.Messages().size(), 1);
    // The text holds the asserted condition word for word, so renaming a variable in that
    // condition changes the expected message.
    EXPECT_TRUE(messages.Messages()[0].startsWith(
        QStringLiteral("ASSERT: \"massData.AtomicNumber() == m_atomicNumber\" in ")));
    EXPECT_EQ(atom.massData, nitrogenMasses);

    CAtom copy;
    copy = atom;
    EXPECT_EQ(messages.Messages().size(), 2) << "copying such an atom reports it as well";
    EXPECT_EQ(copy.massData, nitrogenMasses);
}

TEST(Atom, OptimisationFlagsUseTwoBitsEach)
{
    CAtom atom;
    // A -1 is stored as 2 in its pair, giving 0x200 for the first coordinate and 0x2000 for the
    // third, and 0 leaves the second pair empty.
    atom.SetOptFlags(-1, 0, -1);
    EXPECT_EQ(atom.GetOptFlag(0), -1);
    EXPECT_EQ(atom.GetOptFlag(1), 0);
    EXPECT_EQ(atom.GetOptFlag(2), -1);
    // There is no fourth coordinate, and asking for it yields 0.
    EXPECT_EQ(atom.GetOptFlag(3), 0);
    EXPECT_EQ(atom.NegativeOptFlagCount(), 2);
    EXPECT_EQ(atom.Flags(), 0x200u | 0x2000u);
    atom.SetAngleOptFlag(7);
    EXPECT_EQ(atom.GetOptFlag(1), 0) << "any other value clears the pair";
    // The pair must be cleared before the new value goes in: 0x200 becomes 0x100, not 0x300, and
    // the third pair keeps its 0x2000.
    atom.SetBondOptFlag(1);
    EXPECT_EQ(atom.Flags(), 0x100u | 0x2000u);
    // The walk mark has a bit of its own above the optimisation pairs.
    atom.SetWalkMark(true);
    EXPECT_TRUE(atom.HasFlag(0x200000));
    atom.SetWalkMark(false);
    EXPECT_FALSE(atom.HasFlag(0x200000));
}

TEST(Atom, ElementQueries)
{
    // Numbers 112 to 115 are open valences, not elements: they have no nuclear charge and read as
    // hydrogen (1) for the real element, yet each has its own highest bond type. 110 has no real
    // element at all, while 109 still behaves as an ordinary one.
    const struct
    {
        int element;
        int maxBondType;
        bool halogen;
        bool halogenWithHydrogen;
        double nuclearCharge;
        int realElement;
    } cases[] = {
        { 6, 3, false, false, 6, 6 },  { 7, 3, false, false, 7, 7 },    { 8, 3, false, false, 8, 8 },
        { 114, 3, false, false, 0, 1 }, { 14, 2, false, false, 14, 14 }, { 16, 2, false, false, 16, 16 },
        { 113, 2, false, false, 0, 1 }, { 115, 4, false, false, 0, 1 },   { 112, 1, false, false, 0, 1 },
        { 1, 1, false, true, 1, 1 },    { 9, 1, true, true, 9, 9 },       { 53, 1, true, true, 53, 53 },
        { 110, 1, false, false, 0, 0 }, { 109, 1, false, false, 109, 109 },
    };
    for (const auto& c : cases) {
        // Adds the element number to a failure message, as all rows share the same checks.
        SCOPED_TRACE(c.element);
        const CAtom atom(c.element, 0, 0, 0);
        EXPECT_EQ(atom.MaxBondType(), c.maxBondType);
        EXPECT_EQ(atom.IsHalogen(false), c.halogen);
        // With true hydrogen counts as a halogen, but 112 does not, although its real element is
        // hydrogen.
        EXPECT_EQ(atom.IsHalogen(true), c.halogenWithHydrogen);
        EXPECT_EQ(atom.NuclearCharge(), c.nuclearCharge);
        EXPECT_EQ(atom.RealElementNumber(), c.realElement);
        EXPECT_EQ(atom.IsOpenValence(), c.element >= 112 && c.element <= 115);
    }
    EXPECT_EQ(CAtom(36, 0, 0, 0).CoreElectronCount(), 30);
}

TEST(Atom, SymbolsOfUnknownElementsReadAsQuestionMark)
{
    // Room for two letters and the closing zero. The x in each place would show if "?" were
    // written without its zero.
    char buffer[3] = { 'x', 'x', 'x' };
    CAtom(117, 0, 0, 0).CopySymbol(buffer);
    EXPECT_STREQ(buffer, "?");
    CAtom(17, 0, 0, 0).CopySymbol(buffer);
    EXPECT_STREQ(buffer, "Cl");
    // A null buffer is accepted and nothing is written.
    CAtom(112, 0, 0, 0).CopySymbol(nullptr);
    EXPECT_STREQ(CAtom(-3, 0, 0, 0).GetSymbol(), "?");
}

TEST(Atom, ONIOMBoundariesAndHigherLayers)
{
    Molecule m;
    CAtom& high = m.Add(6);
    CAtom& medium = m.Add(6);
    CAtom& lonely = m.Add(6);
    m.Bond(1, 2);
    // Only the second atom gets a record; the other two stay in the High layer by default.
    CONIOMData layer;
    layer.m_Layer = CONIOMData::Medium;
    medium.SetONIOMData(layer);

    // The first argument is the atom's own layer and the second that of a bonded neighbour. Both
    // must match, so the reversed pair fails for this atom and holds for the medium one.
    EXPECT_TRUE(high.IsONIOMBoundary(CONIOMData::High, CONIOMData::Medium));
    EXPECT_FALSE(high.IsONIOMBoundary(CONIOMData::High, CONIOMData::High));
    EXPECT_FALSE(high.IsONIOMBoundary(CONIOMData::Medium, CONIOMData::High));
    EXPECT_TRUE(medium.IsONIOMBoundary(CONIOMData::Medium, CONIOMData::High));
    EXPECT_FALSE(lonely.IsONIOMBoundary(CONIOMData::High, CONIOMData::Medium));
    EXPECT_TRUE(medium.BondedToHigherLayer());
    EXPECT_FALSE(high.BondedToHigherLayer());
}

TEST(Atom, TerminalHydrogensCountOnlyBondsInsideTheCell)
{
    Molecule m;
    CAtom& hydrogen = m.Add(1);
    m.Add(6);
    m.Add(6);
    m.Bond(1, 2);
    EXPECT_TRUE(hydrogen.IsHydrogenLikeTerminal());
    EXPECT_TRUE(hydrogen.HasFewerThanTwoBonds());
    // A cell code other than 0 marks a bond that leaves the cell. The terminal test passes over
    // it, but HasFewerThanTwoBonds counts it and now finds two.
    m.Bond(1, 3, CBond::Single, 0x1);
    EXPECT_TRUE(hydrogen.IsHydrogenLikeTerminal()) << "a bond to a periodic image does not count";
    EXPECT_FALSE(hydrogen.HasFewerThanTwoBonds());
    // This carbon has a single bond too, so it is the element that rules it out.
    EXPECT_FALSE(m[2].IsHydrogenLikeTerminal());
}

TEST(Atom, RotationByZeroAndScaling)
{
    CAtom atom(6, 1.0, 2.0, 3.0);
    const double axis[3] = { 0, 0, 1 };
    const double point[3] = { 5, 5, 5 };
    // Compared exactly: turning by zero must not add rounding errors to the coordinates.
    atom.RotateAboutAxis(0.0, axis, point);
    EXPECT_EQ(atom.Position()[0], 1.0);
    EXPECT_EQ(atom.Position()[1], 2.0);
    // Without an axis the atom stays where it is, even for a real angle.
    atom.RotateAboutAxis(90.0, nullptr, point);
    EXPECT_EQ(atom.Position()[0], 1.0);

    CAtom partner(6, 0, 0, 0);
    CInternalCoord row;
    row.m_NA = &partner;
    row.m_BondLength = 1.5;
    atom.SetInternalCoord(row);
    // Scales lengths only: the bond length goes from 1.5 to 3.0, while the angle that was never
    // set keeps its HUGE_VAL mark.
    atom.Scale(2.0);
    EXPECT_EQ(atom.Position()[0], 2.0);
    EXPECT_EQ(atom.Position()[1], 4.0);
    EXPECT_EQ(atom.Position()[2], 6.0);
    EXPECT_EQ(atom.SavedPosition()[0], 1.0) << "the saved position stays";
    EXPECT_EQ(atom.GetInternalCoord().m_BondLength, 3.0);
    EXPECT_EQ(atom.GetInternalCoord().m_Angle, HUGE_VAL);
}

TEST(Atom, RotationTurnsRightHandedAboutTheAxisThroughThePoint)
{
    CAtom atom(6, 2.0, 1.0, 7.0);
    // The axis has length 2, so the result also shows that it need not be a unit vector.
    const double axis[3] = { 0, 0, 2 };
    const double point[3] = { 1, 1, 0 };
    atom.RotateAboutAxis(90.0, axis, point);
    // (1, 0) from the axis turns to (0, 1); z stays.
    EXPECT_NEAR(atom.Position()[0], 1.0, 1e-12);
    EXPECT_NEAR(atom.Position()[1], 2.0, 1e-12);
    EXPECT_NEAR(atom.Position()[2], 7.0, 1e-12);
}

TEST(Atom, MatrixTransformsOfThePosition)
{
    CAtom atom(6, 1.0, 2.0, 3.0);
    double row0[3] = { 0, 1, 0 }, row1[3] = { 0, 0, 1 }, row2[3] = { 1, 0, 0 };
    double* rows[3] = { row0, row1, row2 };
    // Each new coordinate is a row times the old position: (0, 1, 0) picks y = 2 for x, and the
    // whole becomes (2, 3, 1).
    atom.ApplyMatrix3(rows, false);
    EXPECT_EQ(atom.Position()[0], 2.0);
    EXPECT_EQ(atom.Position()[1], 3.0);
    EXPECT_EQ(atom.Position()[2], 1.0);
    // With true the matrix is applied transposed. For this permutation that is the inverse, so the
    // position returns to (1, 2, 3).
    atom.ApplyMatrix3(rows, true);
    EXPECT_EQ(atom.Position()[0], 1.0);
    EXPECT_EQ(atom.Position()[1], 2.0);
    EXPECT_EQ(atom.Position()[2], 3.0);
    // Must do nothing, which the sums after the translation confirm: x is 1 + 10 = 11.
    atom.ApplyMatrix3(nullptr, false);

    // A translation by (10, 20, 30), column-major.
    double matrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1 };
    atom.ApplyMatrix(matrix, 1);
    EXPECT_EQ(atom.Position()[0], 11.0);
    EXPECT_EQ(atom.Position()[2], 33.0);
    atom.ApplyMatrix(nullptr, 1);
    // Still 2 + 20 = 22, so a null matrix has not moved the atom.
    EXPECT_EQ(atom.Position()[1], 22.0);
}

TEST(Atom, RemovingBondsByCell)
{
    Molecule m;
    CAtom& atom = m.Add(6);
    m.Add(6);
    m.Add(6);
    m.Bond(1, 2);
    m.Bond(1, 3, CBond::Single, 0x2);

    // The first flag selects bonds inside the cell and the second those that leave it, so only the
    // bond to the third atom goes.
    EXPECT_TRUE(atom.RemoveBondsByCell(false, true, 0));
    ASSERT_EQ(atom.GetBondList().CountBonds(false), 1);
    EXPECT_EQ(atom.GetBondList().GetBond(0)->m_SecondAtom, &m[2]);
    EXPECT_FALSE(atom.RemoveBondsByCell(false, true, 0)) << "nothing removed, state unchanged";
    // Removing the last bond leaves the list in place with the state Unbonded.
    EXPECT_TRUE(atom.RemoveBondsByCell(true, false, 0));
    EXPECT_EQ(atom.GetBondList().CountBonds(false), 0);
    EXPECT_EQ(atom.GetBondList().BondingState(), CBondList::Unbonded);

    CAtom bare(6, 0, 0, 0);
    // An atom without a list has nothing to remove, and asking for Bonded does not create one.
    EXPECT_FALSE(bare.RemoveBondsByCell(true, true, CBondList::Bonded));
    EXPECT_FALSE(bare.HasBondList());
    // Unbonded has to be remembered somewhere, so a list is created to hold it, though the result
    // is still false because no bond was removed.
    EXPECT_FALSE(bare.RemoveBondsByCell(true, true, CBondList::Unbonded));
    EXPECT_TRUE(bare.HasBondList());
    EXPECT_EQ(bare.GetBondList().BondingState(), CBondList::Unbonded);
    bare.DeleteBondList();
    EXPECT_FALSE(bare.HasBondList());
}

} // namespace
