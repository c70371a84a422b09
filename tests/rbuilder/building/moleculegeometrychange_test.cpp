// Setting a bond length, bond angle or dihedral of picked atoms: which atoms
// move and by how much for each displacement code, ring branches that stay,
// the lattice change of a bond to an atom's own image, the refusals (bad
// values, atoms at one point, a lattice change that never converges, a
// change that point-group symmetry undoes) and the linear-atom warning.

#include "../atomlistsupport.h"
#include "symmetrymolecules.h"
#include "testsupport.h"

#include "dialogs/builder/pointgroupdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/error.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

// Displacement codes.
constexpr int BondTranslateGroup = 0, BondTranslateAtom = 1, BondFixed = 2;
// For angles, code 3 still moves the atom, together with its group; the code that holds an atom is
// 2.
constexpr int AngleRotateGroup = 0, AngleRotateAtom = 1, AngleFixed = 2, AngleTranslateGroup = 3;
// Here the fixed code is 3, not 2 as for bonds and angles, so a code must not be carried over from
// one kind of change to another.
constexpr int DihedralRotateGroups = 0, DihedralRotateGroup = 1, DihedralRotateAtom = 2, DihedralFixed = 3;

// Builds the picked atom that the Change calls take, from an atom tag counted from 1 in the order
// of Fill. The cell matters only to the periodic tests, which pass the index of a replica; the
// others leave it at 0.
CRepAtom Pick(CMolecule& molecule, int tag, int cell = 0)
{
    return CRepAtom{ molecule.GetAtomList()->AtomByTag(tag), cell, 0 };
}

// Copies the coordinates out, since Position() points into atoms that the change will move. Two
// such copies can be compared with ==, which demands exactly equal doubles; this is how the tests
// tell an untouched atom from one that moved slightly.
std::vector<std::array<double, 3>> Positions(const CMolecule& molecule)
{
    std::vector<std::array<double, 3>> out;
    const CAtomList& list = *molecule.GetAtomList();
    for (int i = 0; i < list.Count(); ++i) {
        const double* p = list.AtomAt(i)->Position();
        out.push_back({ p[0], p[1], p[2] });
    }
    return out;
}

// Compares one atom's position per coordinate. A tolerance of 0 asks for the exact values, as used
// where a refused change must restore them.
void ExpectChangedAt(const CMolecule& molecule, int tag, double x, double y, double z, double tolerance = 1e-9)
{
    const double* p = molecule.GetAtomList()->AtomByTag(tag)->Position();
    EXPECT_NEAR(p[0], x, tolerance) << "atom " << tag;
    EXPECT_NEAR(p[1], y, tolerance) << "atom " << tag;
    EXPECT_NEAR(p[2], z, tolerance) << "atom " << tag;
}

double ChangedDistance(const CMolecule& molecule, int a, int b)
{
    const CAtomList& list = *molecule.GetAtomList();
    return CMathUtil::Distance(list.AtomByTag(a)->Position(), list.AtomByTag(b)->Position(), 3);
}

// The angle is taken at b, the middle atom.
double AngleDegrees(const CMolecule& molecule, int a, int b, int c)
{
    const CAtomList& list = *molecule.GetAtomList();
    return CMathUtil::AngleDegrees(list.AtomByTag(a)->Position(), list.AtomByTag(b)->Position(),
                                   list.AtomByTag(c)->Position(), 3);
}

// The result is signed, so an anti arrangement may come out as 180 or as -180.
double DihedralDegrees(const CMolecule& molecule, int a, int b, int c, int d)
{
    const CAtomList& list = *molecule.GetAtomList();
    return CMathUtil::DihedralDegrees(list.AtomByTag(a)->Position(), list.AtomByTag(b)->Position(),
                                      list.AtomByTag(c)->Position(), list.AtomByTag(d)->Position());
}

// ---- Bond length

// A C-H bond along x: 1.09 Angstrom, set to 1.2.
TEST(BondLength, FixedCarbonMovesOnlyTheHydrogenAlongTheBondByTheWholeDifference)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 1, 1.09, 0, 0 }, { 1, -0.36, 1.03, 0 } });
    Bond(*molecule.GetAtomList(), 1, 2);
    Bond(*molecule.GetAtomList(), 1, 3);
    // Atom 1 is fixed, so atom 2 takes the whole 1.2 - 1.09 = 0.11. Atom 3 is bonded to the fixed
    // carbon and must stay as well. A null result means the change was accepted.
    const auto error = molecule.ChangeBondLength(1.2, Pick(molecule, 1), Pick(molecule, 2), BondFixed,
                                                 BondTranslateAtom, false);
    EXPECT_EQ(error, nullptr);
    ExpectChangedAt(molecule, 1, 0, 0, 0);
    ExpectChangedAt(molecule, 2, 1.2, 0, 0);
    ExpectChangedAt(molecule, 3, -0.36, 1.03, 0);
}

// One pair of codes for the ends of bond 2-3, with the shift along x expected for each of the four
// chain atoms.
struct ChainCase
{
    const char* name;
    int code2, code3;
    double shift1, shift2, shift3, shift4; // along x, from (L - x) split as the codes say
};

class BondLengthChain : public ::testing::TestWithParam<ChainCase>
{
};

// A chain 1-2-3-4 along x, 1.5 apart; bond 2-3 set to 2.5 (one longer).
TEST_P(BondLengthChain, EachSideMovesItsShare)
{
    const ChainCase& c = GetParam();
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 3, 0, 0 }, { 6, 4.5, 0, 0 } });
    for (int i = 1; i < 4; ++i)
        Bond(*molecule.GetAtomList(), i, i + 1);
    // The bond has to grow by 1.0. With both ends movable each side takes 0.5 in opposite
    // directions; with one end fixed the other takes all of it. The group code carries the outer
    // atom 1 or 4 along, and the atom code leaves it behind.
    EXPECT_EQ(molecule.ChangeBondLength(2.5, Pick(molecule, 2), Pick(molecule, 3), c.code2, c.code3, false),
              nullptr);
    ExpectChangedAt(molecule, 1, 0 + c.shift1, 0, 0);
    ExpectChangedAt(molecule, 2, 1.5 + c.shift2, 0, 0);
    ExpectChangedAt(molecule, 3, 3 + c.shift3, 0, 0);
    ExpectChangedAt(molecule, 4, 4.5 + c.shift4, 0, 0);
    // With both ends fixed the call still succeeds, but nothing moves and the length stays 1.5.
    EXPECT_NEAR(ChangedDistance(molecule, 2, 3), c.code2 == BondFixed && c.code3 == BondFixed ? 1.5 : 2.5, 1e-9);
}

// The signs follow the direction away from the other end: atoms 1 and 2 shift towards -x, atoms 3
// and 4 towards +x.
INSTANTIATE_TEST_SUITE_P(
    Codes, BondLengthChain,
    ::testing::Values(ChainCase{ "BothGroups", BondTranslateGroup, BondTranslateGroup, -0.5, -0.5, 0.5, 0.5 },
                      ChainCase{ "BothAtoms", BondTranslateAtom, BondTranslateAtom, 0, -0.5, 0.5, 0 },
                      ChainCase{ "FirstFixed", BondFixed, BondTranslateGroup, 0, 0, 1, 1 },
                      ChainCase{ "SecondFixed", BondTranslateGroup, BondFixed, -1, -1, 0, 0 },
                      ChainCase{ "BothFixed", BondFixed, BondFixed, 0, 0, 0, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// A square ring 1-2-3-4 with a hydrogen 5 on atom 1 pointing away; bond 1-2
// (along x) set from 1.5 to 2.5 with both ends Translate group.
TEST(BondLength, InARingTheBranchLeadingRoundStays)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(),
         { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 1.5, 1.5, 0 }, { 6, 0, 1.5, 0 }, { 1, -1, -1, 0 } });
    Bond(*molecule.GetAtomList(), 1, 2);
    Bond(*molecule.GetAtomList(), 2, 3);
    Bond(*molecule.GetAtomList(), 3, 4);
    Bond(*molecule.GetAtomList(), 4, 1);
    Bond(*molecule.GetAtomList(), 1, 5);
    // Each end moves by half of the extra 1.0. Atoms 3 and 4 can be reached from either end round
    // the ring, so they belong to neither group and stay. Hydrogen 5 hangs on atom 1 alone and
    // follows it from x = -1 to -1.5.
    EXPECT_EQ(molecule.ChangeBondLength(2.5, Pick(molecule, 1), Pick(molecule, 2), BondTranslateGroup,
                                        BondTranslateGroup, false),
              nullptr);
    ExpectChangedAt(molecule, 1, -0.5, 0, 0);
    ExpectChangedAt(molecule, 2, 2.0, 0, 0);
    ExpectChangedAt(molecule, 3, 1.5, 1.5, 0);
    ExpectChangedAt(molecule, 4, 0, 1.5, 0);
    ExpectChangedAt(molecule, 5, -1.5, -1, 0);
}

// A length and a pair of picks that must be refused, with the exact error text expected.
struct RefusedBond
{
    const char* name;
    double length;
    int tag1, tag2;
    const char* text;
};

class BondLengthRefusal : public ::testing::TestWithParam<RefusedBond>
{
};

// Atoms 1 and 2 stand 1.5 apart, atom 3 on atom 1.
TEST_P(BondLengthRefusal, RefusedWithTheAtomsAsTheyWere)
{
    const RefusedBond& c = GetParam();
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 0, 0, 0 } });
    const auto before = Positions(molecule);
    // The last argument asks for the change to be committed, so the undo count of 0 below shows
    // that a refusal records no step.
    const auto error = molecule.ChangeBondLength(c.length, Pick(molecule, c.tag1), Pick(molecule, c.tag2),
                                                 BondTranslateAtom, BondTranslateAtom, true);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QString::fromLatin1(c.text));
    EXPECT_EQ(error->Severity(), CError::Error);
    // The comparison is exact, and since NaN never equals itself it would also fail if a
    // coordinate had become NaN.
    EXPECT_EQ(Positions(molecule), before);
    EXPECT_EQ(molecule.UndoCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BondLengthRefusal,
    ::testing::Values(RefusedBond{ "Zero", 0.0, 1, 2, "Invalid value (<= 0.0) for bond length" },
                      RefusedBond{ "Negative", -1.0, 1, 2, "Invalid value (<= 0.0) for bond length" },
                      RefusedBond{ "SamePick", 1.2, 1, 1, "Invalid atoms for changing bond length" },
                      // Dividing by the length 0 would write NaN coordinates.
                      RefusedBond{ "AtomsAtOnePoint", 1.2, 1, 3, "Invalid atoms for changing bond length" }),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the refusals: an accepted change with the commit flag set records a single
// undo step, though it moves two atoms.
TEST(BondLength, CommitRecordsOneUndoStep)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 } });
    EXPECT_EQ(molecule.ChangeBondLength(1.4, Pick(molecule, 1), Pick(molecule, 2), BondTranslateAtom,
                                        BondTranslateAtom, true),
              nullptr);
    EXPECT_EQ(molecule.UndoCount(), 1);
    EXPECT_NEAR(ChangedDistance(molecule, 1, 2), 1.4, 1e-12);
}

// ---- Bond to an atom's own periodic image

class IntercellBond : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fill(*molecule.GetAtomList(), { { 6, 1, 1, 1 } });
        CPBCData& cell = *molecule.GetPBCData();
        cell.SetLatticeDimension(3, false); // a 4 Angstrom cube
        // Three cells along a give room for the neighbour at one cell and the one at two cells
        // from the home cell.
        cell.SetReplicationCount(0, 3);
        home = cell.HomeCellIndex();
        plusA = cell.ReplicaNeighbour(home, CPBCData::PlusA);
        plus2A = cell.ReplicaNeighbour(plusA, CPBCData::PlusA);
    }
    CMolecule molecule;
    // The image indices start at -1, and the tests that need an image to exist assert that its
    // index is not negative.
    int home = 0, plusA = -1, plus2A = -1;
};

// Both picks are the same atom in two cells, so moving the atom moves its image equally and their
// distance can change only through the cell length.
TEST_F(IntercellBond, ChangesTheLatticeInModesZeroAndOne)
{
    for (int mode : { 0, 1 }) {
        SCOPED_TRACE(mode);
        molecule.GetPBCData()->SetInterCellChangeMode(mode);
        ASSERT_GE(plusA, 0);
        // Read afresh in each pass, because the molecule keeps the change from the pass before:
        // mode 0 takes the cell from 4 to 5, and mode 1 then takes it from 5 to 6.
        const double a = molecule.GetPBCData()->CellLength(0);
        EXPECT_NEAR(molecule.ReplicaDistance(Pick(molecule, 1, home), Pick(molecule, 1, plusA)), a, 1e-12);
        EXPECT_EQ(molecule.ChangeBondLength(a + 1, Pick(molecule, 1, home), Pick(molecule, 1, plusA),
                                            BondTranslateAtom, BondTranslateAtom, false),
                  nullptr);
        EXPECT_NEAR(molecule.GetPBCData()->CellLength(0), a + 1, 1e-9);
        EXPECT_NEAR(molecule.ReplicaDistance(Pick(molecule, 1, home), Pick(molecule, 1, plusA)), a + 1, 1e-9);
    }
}

// In mode 2 the cell may not change, and moving the atom cannot alter the distance to its own
// image, so no way is left to reach 5 and the call is refused.
TEST_F(IntercellBond, FixedCellParametersRefuseTheAtomsOwnImage)
{
    molecule.GetPBCData()->SetInterCellChangeMode(2);
    const auto error = molecule.ChangeBondLength(5, Pick(molecule, 1, home), Pick(molecule, 1, plusA),
                                                 BondTranslateAtom, BondTranslateAtom, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), "Invalid atoms for changing bond length");
    // Exact comparison: the cell must not have been touched at all.
    EXPECT_EQ(molecule.GetPBCData()->CellLength(0), 4.0);
}

// The image two cells along a is 8 Angstrom away; a lattice step meant for
// one cell swings it between 8 and 12 for ever, so the change is refused.
TEST_F(IntercellBond, ALatticeChangeThatGetsNoCloserIsRefusedWithCellAndAtomsAsBefore)
{
    ASSERT_GE(plus2A, 0);
    for (int mode : { 0, 1 }) {
        SCOPED_TRACE(mode);
        molecule.GetPBCData()->SetInterCellChangeMode(mode);
        EXPECT_NEAR(molecule.ReplicaDistance(Pick(molecule, 1, home), Pick(molecule, 1, plus2A)), 8, 1e-12);
        // The missing length is 10 - 8 = 2. Adding 2 to the cell length makes it 6 and the
        // distance over two cells 12; taking the excess of 2 off again gives 4 and 8, where it
        // began.
        const auto error = molecule.ChangeBondLength(10, Pick(molecule, 1, home), Pick(molecule, 1, plus2A),
                                                     BondTranslateAtom, BondTranslateAtom, false);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->Text(), "Bond length change is not possible with current settings");
        // The cell has to be back at exactly 4 in all three directions, which also gives the
        // second mode the same starting point as the first.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(molecule.GetPBCData()->CellLength(unsigned(i)), 4.0);
        ExpectChangedAt(molecule, 1, 1, 1, 1, 0);
    }
}

// ---- Point-group symmetry

// Methane held at Td: the carbon sits at the centre, so moving it alone
// towards a fixed hydrogen is undone by the constraint step.
TEST(BondLength, AChangeThatPointGroupSymmetryUndoesIsRefused)
{
    CMolecule molecule;
    symmetrymolecules::Place(molecule, symmetrymolecules::Methane());
    molecule.SymmetrizePointGroup();
    molecule.GetPointGroupData()->SelectSubgroup(0);
    molecule.GetPointGroupData()->SetConstraintMode(1);
    // Confirms that Td is the symmetry being held before the change is tried, since the refusal
    // depends on it.
    ASSERT_EQ(molecule.SymmetryStatusText(), QStringLiteral("Td"));
    // Taken after the symmetrizing, which may shift atoms itself, so that only the refused change
    // is measured.
    const auto before = Positions(molecule);
    // Atom 1 is the carbon and the only atom allowed to move; atom 2 is the fixed hydrogen.
    const auto error = molecule.ChangeBondLength(1.3, Pick(molecule, 1), Pick(molecule, 2), BondTranslateAtom,
                                                 BondFixed, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), "Bond length change is not possible with current constraints and structure");
    const auto after = Positions(molecule);
    // Compared within 1e-12 rather than exactly, unlike the refusals that leave the atoms as they
    // were, because here a change was made and undone.
    for (size_t i = 0; i < before.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(after[i][k], before[i][k], 1e-12);
    EXPECT_EQ(molecule.GetSymmetryReferenceList()->Count(), 0) << "the reference is emptied";
}

// ---- Bond angle

struct AngleCase
{
    const char* name;
    int code1, code2, code3;
    // Whether each of the three atoms must end up somewhere else. The test checks both directions,
    // so an atom marked false must keep its exact coordinates.
    bool end1Moves, vertexMoves, end3Moves;
};

class BondAngleCodes : public ::testing::TestWithParam<AngleCase>
{
};

// A water-like 1-2-3 at 90 degrees, with a hydrogen 4 on atom 1; set to 120.
TEST_P(BondAngleCodes, ReachesTheAngleMovingOnlyTheMovableAtoms)
{
    const AngleCase& c = GetParam();
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 1, 1, 0, 0 }, { 8, 0, 0, 0 }, { 1, 0, 1, 0 }, { 1, 2, 0, 0 } });
    Bond(*molecule.GetAtomList(), 1, 2);
    Bond(*molecule.GetAtomList(), 2, 3);
    Bond(*molecule.GetAtomList(), 1, 4);
    const auto before = Positions(molecule);
    // The null axis is enough here: the three atoms are not in a line, so they define the plane to
    // turn in.
    EXPECT_EQ(molecule.ChangeBondAngle(120, Pick(molecule, 1), Pick(molecule, 2), Pick(molecule, 3), c.code1,
                                       c.code2, c.code3, nullptr, false),
              nullptr);
    const auto after = Positions(molecule);
    // With every atom fixed the call reports no error and the angle stays at its starting 90
    // degrees.
    const bool all3Fixed = !c.end1Moves && !c.vertexMoves && !c.end3Moves;
    EXPECT_NEAR(AngleDegrees(molecule, 1, 2, 3), all3Fixed ? 90.0 : 120.0, 1e-4);
    // Exact comparisons: any difference counts as a move, and an atom that should stay must be
    // identical to the last bit.
    EXPECT_EQ(after[0] != before[0], c.end1Moves);
    EXPECT_EQ(after[1] != before[1], c.vertexMoves);
    EXPECT_EQ(after[2] != before[2], c.end3Moves);
    // Everything stays in the plane of the angle.
    for (const auto& p : after)
        EXPECT_NEAR(p[2], 0.0, 1e-12);
    // Atom 4 goes with atom 1 under both group codes, rotating or translating, so their distance
    // of 1.0 holds. When atom 1 turns alone or is fixed, atom 4 must not move at all.
    if (c.end1Moves && c.code1 != AngleRotateAtom) {
        // The hydrogen on atom 1 kept its bond length.
        EXPECT_NEAR(ChangedDistance(molecule, 1, 4), 1.0, 1e-9);
    } else {
        EXPECT_EQ(after[3], before[3]);
    }
}

// The vertex is given the plain numbers 0 and 1 where it may move, in AllMove and EndsFixed. In
// EndsFixed the whole change has to come from moving the vertex between two resting ends.
INSTANTIATE_TEST_SUITE_P(
    Codes, BondAngleCodes,
    ::testing::Values(AngleCase{ "AllMove", AngleRotateGroup, 0, AngleRotateGroup, true, true, true },
                      AngleCase{ "VertexFixed", AngleRotateGroup, AngleFixed, AngleRotateAtom, true, false, true },
                      AngleCase{ "EndsFixed", AngleFixed, 1, AngleFixed, false, true, false },
                      AngleCase{ "OnlyEnd1", AngleTranslateGroup, AngleFixed, AngleFixed, true, false, false },
                      AngleCase{ "AllFixed", AngleFixed, AngleFixed, AngleFixed, false, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

// Three atoms in a line along (1, 1, 0): 180 degrees set to 120 with the
// vertex fixed.
TEST(BondAngle, CollinearAtomsTurnAboutTheGivenAxisOrTheBuiltPerpendicular)
{
    // Makes both arms exactly one unit long, since s * s + s * s = 1, which is why the lengths are
    // compared with 1.0 below.
    const double s = 1.0 / std::sqrt(2.0);
    const double givenAxis[3] = { 0, 0, 1 };
    // It is at right angles to the line of atoms: (1, 1, 0) times (-s, s, 0) is -s + s = 0.
    const double built[3] = { -s, s, 0 }; // (1, 1, 0) has no strictly largest component: x's rule
    // The cast gives both entries of the list the same type, const double*; a bare nullptr would
    // keep the list's element type from being deduced.
    for (const double* axis : { givenAxis, static_cast<const double*>(nullptr) }) {
        SCOPED_TRACE(axis ? "given axis" : "built axis");
        CMolecule molecule;
        Fill(*molecule.GetAtomList(), { { 6, -s, -s, 0 }, { 6, 0, 0, 0 }, { 6, s, s, 0 } });
        EXPECT_EQ(molecule.ChangeBondAngle(120, Pick(molecule, 1), Pick(molecule, 2), Pick(molecule, 3),
                                           AngleRotateAtom, AngleFixed, AngleRotateAtom, axis, false),
                  nullptr);
        EXPECT_NEAR(AngleDegrees(molecule, 1, 2, 3), 120, 1e-4);
        const double* n = axis ? givenAxis : built;
        for (int tag : { 1, 3 }) {
            const double* p = molecule.GetAtomList()->AtomByTag(tag)->Position();
            // The vertex stays at the origin, so a position is also the arm's direction. An arm at
            // right angles to the axis stays so while turning about it; a product other than 0
            // would mean that another axis was used.
            EXPECT_NEAR(CMathUtil::DotProduct(p, n, 3), 0.0, 1e-9) << "atom " << tag << " turned about n";
            EXPECT_NEAR(CMathUtil::VectorLength(p, 3), 1.0, 1e-9);
        }
    }
}

// Atom 1 lies on the vertex, so that arm has no direction and no angle is defined. The call is
// refused before any atom moves, although all three codes allow movement.
TEST(BondAngle, AnArmOfNoLengthIsRefused)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 6, 0, 0, 0 }, { 6, 1, 0, 0 } });
    const auto before = Positions(molecule);
    const auto error = molecule.ChangeBondAngle(120, Pick(molecule, 1), Pick(molecule, 2), Pick(molecule, 3), 1, 1,
                                                1, nullptr, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), "Invalid atom(s) for bond angle change.");
    EXPECT_EQ(Positions(molecule), before);
}

struct AngleFoldCase
{
    const char* name;
    double requested;
    // The angle measured afterwards, in the range 0 to 180.
    double reached;
};

class BondAngleFold : public ::testing::TestWithParam<AngleFoldCase>
{
};

// A request of any number of turns is folded into 0..180 as the angle it
// names; one beyond a turn is not refused.
TEST_P(BondAngleFold, ARequestOfAnyTurnReachesTheAngleItNames)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 1, 1, 0, 0 }, { 8, 0, 0, 0 }, { 1, 0, 1, 0 } });
    // The atoms start at 90 degrees with the vertex fixed, so the two ends have to bring about the
    // whole change.
    const auto error = molecule.ChangeBondAngle(GetParam().requested, Pick(molecule, 1), Pick(molecule, 2),
        Pick(molecule, 3), AngleRotateAtom, AngleFixed, AngleRotateAtom, nullptr, false);
    EXPECT_EQ(error, nullptr) << (error ? error->Text().toStdString() : std::string());
    EXPECT_NEAR(AngleDegrees(molecule, 1, 2, 3), GetParam().reached, 1e-4);
}

// Whole turns are dropped first and what lies outside 0 to 180 is mirrored: 480 - 360 = 120, 820 -
// 720 = 100, 300 becomes 360 - 300 = 60, and -400 + 360 = -40 becomes 40.
INSTANTIATE_TEST_SUITE_P(Requests, BondAngleFold,
    ::testing::Values(AngleFoldCase { "WithinTheHalfTurn", 120, 120 },
        AngleFoldCase { "Negative", -120, 120 }, AngleFoldCase { "BeyondTheHalfTurn", 300, 60 },
        AngleFoldCase { "BeyondOneTurn", 480, 120 }, AngleFoldCase { "BelowMinusOneTurn", -400, 40 },
        AngleFoldCase { "SeveralTurns", 2 * 360 + 100, 100 }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Dihedral

struct DihedralCase
{
    const char* name;
    int code1, code4;
    bool end1Side, end4Side; // does that side turn
};

class DihedralCodes : public ::testing::TestWithParam<DihedralCase>
{
};

// A chain 5-1-2-3-4-6 (anti, 180 degrees about 2-3), with hydrogen 7 on
// atom 2; dihedral 1-2-3-4 set to 60.
TEST_P(DihedralCodes, ReachesTheDihedralTurningTheSidesAsAsked)
{
    const DihedralCase& c = GetParam();
    CMolecule molecule;
    // Atoms 1 and 4 lie on opposite sides of the x axis, which carries bond 2-3, and this makes
    // the dihedral 180. Atoms 5 and 6 are the outer neighbours of 1 and 4, and hydrogen 7 is a
    // side group on the axis atom 2.
    Fill(*molecule.GetAtomList(), { { 6, -1, 1, 0 },
                                    { 6, 0, 0, 0 },
                                    { 6, 1.5, 0, 0 },
                                    { 6, 2.5, -1, 0 },
                                    { 6, -1, 2.5, 0 },
                                    { 6, 2.5, -2.5, 0 },
                                    { 1, 0, -0.5, 0.9 } });
    for (auto [a, b] : { std::pair{ 5, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 6 }, { 2, 7 } })
        Bond(*molecule.GetAtomList(), a, b);
    // The absolute value is taken because 180 and -180 are the same arrangement and rounding may
    // give either.
    ASSERT_NEAR(std::fabs(DihedralDegrees(molecule, 1, 2, 3, 4)), 180, 1e-9);
    const auto before = Positions(molecule);
    EXPECT_EQ(molecule.ChangeDihedral(60, Pick(molecule, 1), Pick(molecule, 2), Pick(molecule, 3),
                                      Pick(molecule, 4), c.code1, c.code4, false),
              nullptr);
    const auto after = Positions(molecule);
    const bool moves = c.end1Side || c.end4Side;
    // If neither side may turn, the call succeeds and changes nothing. The expected 180 then
    // borrows the sign of the measured value, for the same reason as above.
    EXPECT_NEAR(DihedralDegrees(molecule, 1, 2, 3, 4), moves ? 60.0 : 180.0 * (DihedralDegrees(molecule, 1, 2, 3, 4) < 0 ? -1 : 1), 1e-6);
    EXPECT_EQ(after[1], before[1]) << "the axis stays";
    EXPECT_EQ(after[2], before[2]) << "the axis stays";
    EXPECT_EQ(after[0] != before[0], c.end1Side);
    EXPECT_EQ(after[3] != before[3], c.end4Side);
    // Atom 5 moves only if atom 1 turns under one of the two group codes; a lone atom leaves its
    // neighbours where they are.
    const bool groups1 = c.end1Side && c.code1 != DihedralRotateAtom;
    EXPECT_EQ(after[4] != before[4], groups1) << "atom 5 follows atom 1's group";
    // The same rule at the other end: in GroupAndAtom, atom 4 turns by itself and atom 6 stays
    // behind.
    EXPECT_EQ(after[5] != before[5], c.end4Side && c.code4 != DihedralRotateAtom);
    // Only Rotate groups carries the other substituents of atom 2.
    EXPECT_EQ(after[6] != before[6], c.end1Side && c.code1 == DihedralRotateGroups);
    // Holds in every case listed, because the code for atom 1 is never the one that turns it
    // alone: atoms 1 and 5 either turn together or both stay.
    EXPECT_NEAR(ChangedDistance(molecule, 1, 5), 1.5, 1e-9);
}

// In the cases where both sides turn, the change from 180 to 60 is shared between them; where one
// is fixed, the other makes all of it.
INSTANTIATE_TEST_SUITE_P(
    Codes, DihedralCodes,
    ::testing::Values(DihedralCase{ "BothRotateGroups", DihedralRotateGroups, DihedralRotateGroups, true, true },
                      DihedralCase{ "GroupAndAtom", DihedralRotateGroup, DihedralRotateAtom, true, true },
                      DihedralCase{ "End4Fixed", DihedralRotateGroups, DihedralFixed, true, false },
                      DihedralCase{ "End1Fixed", DihedralFixed, DihedralRotateGroup, false, true },
                      DihedralCase{ "BothFixed", DihedralFixed, DihedralFixed, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

// Atoms 1, 2, 3 in a line: the warning, then the turn of atom 4 as from 180.
TEST(Dihedral, LinearFirstThreeWarnAndTurnAsFromOneEighty)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, -1, 0, 0 }, { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 2.5, 1, 0 } });
    // Catches the message box, so the test runs without a user and can read the caption and text
    // afterwards.
    testsupport::ScopedModalAnswers answers;
    // The linear atoms lead to a warning, not a refusal: the call still returns null and atom 4 is
    // turned.
    EXPECT_EQ(molecule.ChangeDihedral(90, Pick(molecule, 1), Pick(molecule, 2), Pick(molecule, 3),
                                      Pick(molecule, 4), DihedralFixed, DihedralRotateAtom, false),
              nullptr);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, "Modify Dihedral Angle");
    EXPECT_EQ(answers.Asked()[0].text, "Atoms 1, 2 and 3 are linear");
    // Atom 4 turned by 90 - 180 = -90 degrees (right-handed) about 2 -> 3 (+x):
    // (2.5, 1, 0) goes to (2.5, 0, -1).
    ExpectChangedAt(molecule, 4, 2.5, 0, -1);
    ExpectChangedAt(molecule, 1, -1, 0, 0);
}

// Atoms 3 and 4 coincide, so the last arm has no direction. Unlike the linear case this is refused
// with an error, the atoms are left as they were, and no message box appears.
TEST(Dihedral, AnArmOfNoLengthIsRefused)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 1, 0 }, { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 1.5, 0, 0 } });
    const auto before = Positions(molecule);
    testsupport::ScopedModalAnswers answers;
    const auto error = molecule.ChangeDihedral(60, Pick(molecule, 1), Pick(molecule, 2), Pick(molecule, 3),
                                               Pick(molecule, 4), 0, 0, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), "Invalid atom(s) for dihedral angle change.");
    EXPECT_EQ(Positions(molecule), before);
    EXPECT_TRUE(answers.Asked().empty());
}

// A ring through atoms 1 and 2 that avoids 3 and 4 (1-2-8-9-1): under Rotate
// groups both atom 1's side and atom 2's other substituent reach 9; it turns
// once, so the ring's bond lengths hold.
TEST(Dihedral, AnAtomReachedFromTwoSidesTurnsOnce)
{
    CMolecule molecule;
    // The empty entries only use up tags 5 to 7, so that the ring atoms get the tags 8 and 9. None
    // of the three is bonded to anything.
    Fill(*molecule.GetAtomList(), { { 6, 0, 1.5, 0 },
                                    { 6, 0, 0, 0 },
                                    { 6, 1.5, 0, 0 },
                                    { 6, 2.5, 1, 0 },
                                    {},
                                    {},
                                    {},
                                    { 6, -1.5, 0, 0 },
                                    { 6, -1.5, 1.5, 0 } });
    for (auto [a, b] : { std::pair{ 1, 2 }, { 2, 3 }, { 3, 4 }, { 2, 8 }, { 8, 9 }, { 9, 1 } })
        Bond(*molecule.GetAtomList(), a, b);
    // Measured before the turn, as these are the ring bonds at atom 9, the atom reached from both
    // sides.
    const double before19 = ChangedDistance(molecule, 1, 9), before89 = ChangedDistance(molecule, 8, 9);
    // Atoms 1 and 4 start on the same side of the axis, a dihedral of 0. Atom 4 is fixed, so atom
    // 1's side makes the whole turn of 60 degrees.
    EXPECT_EQ(molecule.ChangeDihedral(60, Pick(molecule, 1), Pick(molecule, 2), Pick(molecule, 3),
                                      Pick(molecule, 4), DihedralRotateGroups, DihedralFixed, false),
              nullptr);
    EXPECT_NEAR(DihedralDegrees(molecule, 1, 2, 3, 4), 60, 1e-6);
    // A second turn would show here: atom 9 would stand at 120 degrees with atom 1 at 60, and
    // their distance would grow from 1.5 to about 2.12.
    EXPECT_NEAR(ChangedDistance(molecule, 1, 9), before19, 1e-9);
    EXPECT_NEAR(ChangedDistance(molecule, 8, 9), before89, 1e-9);
    // Atom 8 lies on the line through atoms 2 and 3, so the turn about that line leaves it in
    // place.
    EXPECT_NEAR(ChangedDistance(molecule, 2, 8), 1.5, 1e-9);
}

} // namespace
