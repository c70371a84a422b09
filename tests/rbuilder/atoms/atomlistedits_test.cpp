// Atom-list bulk edits: coordinate transforms and their saved copy,
// optimisation flags by position, ONIOM layers, MM typing resets, bonds,
// flags, and the references held in Z-matrix rows and other records.

#include "../atomlistsupport.h"

#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/building/internalcoord.h"

#include <cmath>
#include <gtest/gtest.h>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

// Copies the atom's whole record, changes the layer and stores it back, so any other ONIOM value
// the atom holds survives the edit.
void SetLayer(CAtom* atom, int layer)
{
    CONIOMData oniom = atom->GetONIOMData();
    oniom.m_Layer = layer;
    atom->SetONIOMData(oniom);
}

// The margin of 1e-12 absorbs rounding, such as that left by the cosine of 90 degrees in a
// rotation, while still catching a wrong step.
void ExpectAt(const CAtom* atom, double x, double y, double z)
{
    EXPECT_NEAR(atom->Position()[0], x, 1e-12);
    EXPECT_NEAR(atom->Position()[1], y, 1e-12);
    EXPECT_NEAR(atom->Position()[2], z, 1e-12);
}

} // namespace

// The calls build on each other, so each expected position depends on every edit before it. The
// second atom goes from (0, 2, 3) to (1, 3, 4) by the translation and to (-1, 2, 3) by the origin
// shift.
TEST(AtomListEdits, TranslateShiftMirrorAndRotate)
{
    CAtomList list;
    Fill(list, { { 6, 1, 0, 0 }, { 8, 0, 2, 3 } });
    const double v[3] = { 1, 1, 1 };
    list.Translate(v);
    // A null vector must change nothing: the first atom is expected just one step from where it
    // started.
    list.Translate(nullptr);
    ExpectAt(list.AtomAt(0), 2, 1, 1);
    // The new origin is subtracted from each position, so the atom lying on it lands at zero.
    list.ShiftOrigin(2, 1, 1);
    ExpectAt(list.AtomAt(0), 0, 0, 0);
    ExpectAt(list.AtomAt(1), -1, 2, 3);
    list.MirrorZ();
    ExpectAt(list.AtomAt(1), -1, 2, -3);

    // A quarter turn about the z axis through (1, 0, 0).
    const double axis[3] = { 0, 0, 1 };
    const double point[3] = { 1, 0, 0 };
    // Relative to the point, the first atom is at (-1, 0) and the second at (-2, 2) in the xy
    // plane. A quarter turn takes (x, y) to (-y, x), giving (0, -1) and (-2, -2), and adding the
    // point back gives the positions below; z is untouched.
    list.Rotate(90, axis, point);
    ExpectAt(list.AtomAt(0), 1, -1, 0);
    ExpectAt(list.AtomAt(1), -1, -2, -3);
    // A zero angle and a missing axis both leave the atoms alone. Another real quarter turn would
    // have taken the first atom to (2, 0, 0).
    list.Rotate(0, axis, point);
    list.Rotate(90, nullptr, point);
    ExpectAt(list.AtomAt(0), 1, -1, 0);
}

TEST(AtomListEdits, TransformChoosesTheModeFromTheMatrix)
{
    CAtomList list;
    Fill(list, { { 6, 1, 2, 3 } });
    double m[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    // Saved before the first transform, so the restore further down undoes the translation and the
    // projective step together.
    list.SaveCoordinates();
    list.Transform(m);
    ExpectAt(list.AtomAt(0), 1, 2, 3);
    // The translation sits in elements 12 to 14, so this one adds 1 to x only.
    m[12] = 1; // translation
    list.Transform(m);
    ExpectAt(list.AtomAt(0), 2, 2, 3);
    m[15] = 2; // projective: (2 + 1, 2, 3) / 2 after the translation
    list.Transform(m);
    ExpectAt(list.AtomAt(0), 1.5, 1, 1.5);
    list.RestoreCoordinates();
    ExpectAt(list.AtomAt(0), 1, 2, 3);

    // Each new coordinate is the product of one row with the position: (1, 2, 3) gives (-2, 1, 3).
    // Passing true uses the transposed matrix, which for a rotation is the inverse and so brings
    // the atom back.
    double rows[3][3] = { { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } };
    double* r[3] = { rows[0], rows[1], rows[2] };
    list.MultiplyCoordinates(r, false);
    ExpectAt(list.AtomAt(0), -2, 1, 3);
    list.MultiplyCoordinates(r, true);
    ExpectAt(list.AtomAt(0), 1, 2, 3);
}

TEST(AtomListEdits, OptFlagsFollowTheZMatrixPositions)
{
    CAtomList list;
    Fill(list, { { 110, 0, 0, 0 }, { 6, 1, 0, 0 }, { 1, 2, 0, 0 }, { 1, 3, 0, 0 } });
    list.SetAllOptFlags(false);
    // An atom's place in the list decides how many of its three values exist: none for the first,
    // one for the second, two for the third and three from the fourth on.
    const int expected[4][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 1, 1, 1 } };
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(list.AtomAt(i)->GetOptFlag(c), expected[i][c]) << i << "," << c;
    }
    list.SetAllOptFlags(true);
    // The last atom has all three values, so clearing the undefined flags must not touch it, and
    // the -1 must come through without being turned into 0 or 1.
    list.AtomAt(3)->SetOptFlags(-1, 0, 1);
    list.ClearUndefinedOptFlags();
    for (int i = 0; i < 3; ++i) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(list.AtomAt(i)->GetOptFlag(c), expected[i][c]) << i << "," << c;
    }
    EXPECT_EQ(list.AtomAt(3)->GetOptFlag(0), -1);
    list.ClearAllOptFlags();
    EXPECT_EQ(list.AtomAt(3)->GetOptFlag(2), 0);
}

// Layer numbers before and after the call, matched by index, one per atom.
struct TwoLayerCase
{
    std::vector<int> layers;
    std::vector<int> expected;
};

class NormalizeTwoLayers : public ::testing::TestWithParam<TwoLayerCase>
{
};

TEST_P(NormalizeTwoLayers, MediumBecomesTheMissingOuterLayer)
{
    const TwoLayerCase& c = GetParam();
    CAtomList list;
    list.Reset(int(c.layers.size()));
    for (size_t i = 0; i < c.layers.size(); ++i)
        SetLayer(list.AtomAt(int(i)), c.layers[i]);
    list.NormalizeTwoLayers();
    for (size_t i = 0; i < c.layers.size(); ++i)
        EXPECT_EQ(list.AtomAt(int(i))->GetONIOMData().m_Layer, c.expected[i]) << i;
}

// Layer 1 is renumbered only when exactly one of layers 0 and 2 is present beside it, and it takes
// the number of the absent one: { 2, 1, 1 } becomes { 2, 0, 0 } and { 0, 1 } becomes { 0, 2 }. A
// list with layer 1 alone, with all three layers or without layer 1 stays as it is.
INSTANTIATE_TEST_SUITE_P(AtomListEdits, NormalizeTwoLayers,
                         ::testing::Values(TwoLayerCase { { 2, 1, 1 }, { 2, 0, 0 } },
                                           TwoLayerCase { { 0, 1 }, { 0, 2 } },
                                           TwoLayerCase { { 1, 1 }, { 1, 1 } },
                                           TwoLayerCase { { 2, 1, 0 }, { 2, 1, 0 } },
                                           TwoLayerCase { { 2, 0 }, { 2, 0 } }));

TEST(AtomListEdits, SetAllLayersFreesDefaultRecords)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1, 0, 0 } });
    list.SetAllLayers(CONIOMData::Low);
    EXPECT_EQ(list.CountAtomsInLayer(CONIOMData::Low), 2);
    // High is the default layer and these atoms hold no other ONIOM value, so no record is left to
    // report.
    list.SetAllLayers(CONIOMData::High);
    EXPECT_FALSE(list.HasONIOMData());
}

TEST(AtomListEdits, ResettingTypesKeepsChargesUnlessAsked)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 } });
    CAtom* atom = list.AtomAt(0);
    atom->SetMMCharge(-0.3, CAtom::ChargeExplicit, false);
    atom->SetResidueTemplateCode(101);
    // Type 5 goes into slot 2, the slot read back below.
    atom->SetMMType(5, 2, CAtom::TypeByRules);
    CONIOMData oniom;
    oniom.m_Layer = CONIOMData::Low;
    oniom.m_LinkMMTypes[0] = 4;
    oniom.m_LinkMMTypeStates[0] = 1;
    atom->SetONIOMData(oniom);

    // The reset clears the template code, the types with their states and the link types, but the
    // layer in the same ONIOM record must stay, as must the charge with its source.
    list.ResetAtomTypes(false);
    EXPECT_EQ(atom->GetResidueTemplateCode(), -1);
    EXPECT_EQ(atom->GetMMType(2), 0);
    EXPECT_EQ(atom->GetMMTypeState(2), 0);
    EXPECT_EQ(atom->GetONIOMData().m_LinkMMTypes[0], 0);
    EXPECT_EQ(atom->GetONIOMData().m_Layer, CONIOMData::Low);
    EXPECT_EQ(atom->GetMMCharge(), -0.3);
    EXPECT_EQ(atom->GetChargeSource(), CAtom::ChargeExplicit);

    // Null entries in the atom list are skipped. With true the charge goes too, and HUGE_VAL
    // stands for no charge.
    list.ResetAtomTypesOf({ nullptr, atom }, true);
    EXPECT_EQ(atom->GetMMCharge(), HUGE_VAL);
    EXPECT_EQ(atom->GetChargeSource(), CAtom::NoChargeSource);
}

TEST(AtomListEdits, BondRemovalByCellAndFlags)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 3, 0, 0 } });
    Bond(list, 1, 2);
    // The nonzero cell code marks this bond as crossing into another cell, which is what sets it
    // apart from bond 1-2 in the removal.
    Bond(list, 2, 3, CBond::Single, 1);
    EXPECT_TRUE(list.RemoveBonds(false, true, CBondList::Bonded));
    EXPECT_TRUE(list.AreBondedByTags(1, 2));
    // The third atom's own list must lose the bond as well, since both partners keep a record of
    // it.
    EXPECT_EQ(list.AtomAt(2)->GetBondList().CountBonds(false), 0);
    // The result tells whether anything was removed, so repeating the call gives false.
    EXPECT_FALSE(list.RemoveBonds(false, true, CBondList::Bonded));
    list.DeleteAllBondLists();
    EXPECT_FALSE(list.HasBonds());

    list.SetFragmentMoveMarks(true);
    EXPECT_TRUE(list.HasFragmentMoveMarks(true));
    list.SetFragmentMoveMarks(false);
    EXPECT_FALSE(list.HasFragmentMoveMarks(false));
    list.AtomAt(1)->SetFlag(CAtom::PathMarkFlag, true);
    list.ClearPathMarks();
    EXPECT_FALSE(list.AtomAt(1)->HasFlag(CAtom::PathMarkFlag));
}

// One atom refers to another in four ways at once: by a bond, as NB of its row, as second symmetry
// source and as link partner. Each must go without harming the references to other atoms.
TEST(AtomListEdits, RemovingReferencesToAnAtom)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, 2, 1, 0 }, { 1, 3, 1, 0 } });
    Bond(list, 2, 4);
    Bond(list, 3, 4);
    CAtom* gone = list.AtomAt(1);
    CAtom* atom = list.AtomAt(3);
    CInternalCoord row;
    row.m_NA = list.AtomAt(2);
    row.m_NB = gone;
    row.m_NC = list.AtomAt(0);
    row.m_BondLength = 1.0;
    row.m_Angle = 100.0;
    row.m_ThirdValue = 120.0;
    atom->SetInternalCoord(row);
    CSymmetryOrigin origin;
    origin.m_FirstSource = list.AtomAt(0);
    origin.m_SecondSource = gone;
    origin.m_SecondOperation = 4;
    atom->SetSymmetryOrigin(origin);
    CONIOMData oniom;
    oniom.m_LinkPartner = gone;
    oniom.m_LinkElement = 1;
    atom->SetONIOMData(oniom);

    list.RemoveReferencesTo(atom, gone);
    EXPECT_FALSE(atom->GetBondList().HasPartner(gone));
    EXPECT_TRUE(atom->GetBondList().HasPartner(list.AtomAt(2)));
    EXPECT_EQ(atom->GetSymmetryOrigin().m_SecondSource, nullptr);
    // The operation belongs to the second source and is reset along with it, while the first
    // source stays.
    EXPECT_EQ(atom->GetSymmetryOrigin().m_SecondOperation, 0);
    EXPECT_EQ(atom->GetSymmetryOrigin().m_FirstSource, list.AtomAt(0));
    EXPECT_EQ(atom->GetONIOMData().m_LinkPartner, nullptr);
    // Without NB the row keeps only what still places the atom.
    const CInternalCoord& left = atom->GetInternalCoord();
    EXPECT_EQ(left.m_NA, list.AtomAt(2));
    EXPECT_EQ(left.m_NB, nullptr);
    // NC was a different atom, but it is dropped too because it has no use in a row without NB.
    EXPECT_EQ(left.m_NC, nullptr);
    // The test never fills in m_Atom; the stored row names its owner all the same.
    EXPECT_EQ(left.m_Atom, atom);
    // With either argument null the call has to return quietly.
    list.RemoveReferencesTo(nullptr, gone);
    list.RemoveReferencesTo(atom, nullptr);
}

TEST(AtomListEdits, ClearingAndValidatingRows)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, 2, 1, 0 } });
    CInternalCoord row;
    row.m_NA = list.AtomAt(2); // a later atom is no reference
    row.m_BondLength = 1.2;
    list.AtomAt(1)->SetInternalCoord(row);
    list.ValidateInternalCoordinate(list.AtomAt(1));
    EXPECT_EQ(list.AtomAt(1)->GetInternalCoord().m_NA, nullptr);
    EXPECT_EQ(list.AtomAt(1)->GetInternalCoord().m_Atom, list.AtomAt(1));

    row.m_NA = list.AtomAt(0);
    list.AtomAt(1)->SetInternalCoord(row);
    list.AtomAt(2)->SetInternalCoord(row);
    // Clearing from index 2 must spare the row at index 1; the later call with -1 clears from
    // index 1 to the end of the list.
    list.ClearInternalCoordinates(2, 1);
    EXPECT_EQ(list.AtomAt(1)->GetInternalCoord().m_NA, list.AtomAt(0));
    list.ClearInternalCoordinates(1, -1);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(list.AtomAt(i)->GetInternalCoord().m_NA, nullptr);
        EXPECT_EQ(list.AtomAt(i)->GetInternalCoord().m_BondLength, HUGE_VAL);
        // A cleared row loses its references and values but still names the atom it belongs to.
        EXPECT_EQ(list.AtomAt(i)->GetInternalCoord().m_Atom, list.AtomAt(i));
    }
}

TEST(AtomListEdits, ScalingPositionsAndRowValues)
{
    CAtomList list;
    Fill(list, { { 6, 1, 2, 3 } });
    CInternalCoord row;
    row.m_BondLength = 1.5;
    row.m_Angle = 100;
    list.AtomAt(0)->SetInternalCoord(row);
    // Lengths in the row grow with the positions, 1.5 to 3, but angles do not: the 50 expected
    // after halving shows that the angle was still 100.
    list.Scale(2);
    ExpectAt(list.AtomAt(0), 2, 4, 6);
    EXPECT_DOUBLE_EQ(list.AtomAt(0)->GetInternalCoord().m_BondLength, 3.0);
    list.ScaleAngles(0.5);
    EXPECT_DOUBLE_EQ(list.AtomAt(0)->GetInternalCoord().m_Angle, 50.0);
    // A value that was never set must still read as HUGE_VAL after scaling.
    EXPECT_EQ(list.AtomAt(0)->GetInternalCoord().m_ThirdValue, HUGE_VAL);
}
