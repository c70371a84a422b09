// A crystal under its space group: the summary text of the cell's groups,
// symmetrising the cell's atoms, atoms inserted with their images, moves
// kept symmetric through the image records (in the home cell and across its
// faces), element changes over the images, and bonds set on every
// equivalent pair. Expected places are worked out by hand from the group's
// operations.

#include "../cellsupport.h"
#include "../crystalsupport.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/molecule/symmetrizecommand.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/spacegroup.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using cellsupport::CellShape;
using cellsupport::PlaceCell;

namespace {

using Vec = std::array<double, 3>;

// Database ids of the groups used here.
const int P1 = 1;
const int PMinus1 = 2;
const int GroupC2OverC = 90;   // C 1 2/c 1, unique axis b

// A triclinic cell for P -1 and a monoclinic one (b normal to a and c) for
// C 1 2/c 1; the origin is off zero so that fractions are not positions.
const CellShape Triclinic = { "triclinic", 3, { 0.5, -0.3, 0.2 }, { 5, 0, 0 }, { 1, 6, 0 }, { 0.5, 1, 7 } };
const CellShape GroupMonoclinic = { "monoclinic", 3, { 0.5, -0.3, 0.2 }, { 6, 0, 0 }, { 0, 7, 0 },
                               { 8 * std::cos(100 * M_PI / 180), 0, 8 * std::sin(100 * M_PI / 180) } };

class CrystalMolecule
{
public:
    CrystalMolecule(const CellShape& shape, int active, int chosen) : m_shape(shape)
    {
        CPBCData& cell = *molecule.GetPBCData();
        PlaceCell(cell, shape);
        cell.SetSymmetryEnabled(true);
        EXPECT_TRUE(cell.SetActiveSpaceGroup(active, false, nullptr));
        EXPECT_TRUE(cell.SetActivePossibleSpaceGroupByNumber(chosen, false, -1));
    }

    CAtom* Add(int element, const Vec& f, bool addImages)
    {
        const Vec p = m_shape.PointAt(f);
        CAtom* atom = new CAtom(element, p[0], p[1], p[2]);
        molecule.InsertAtom(atom, addImages, false);
        return atom;
    }

    Vec Fractional(const CAtom* atom) const
    {
        double f[3] = { 0, 0, 0 };
        molecule.GetPBCData()->CartesianToFractional(atom->Position(), f, false);
        return { f[0], f[1], f[2] };
    }

    void MoveTo(CAtom* atom, const Vec& f)
    {
        const Vec p = m_shape.PointAt(f);
        molecule.MoveAtomTo(atom, p[0], p[1], p[2]);
    }

    CAtom* AtomAt(int i) const { return molecule.GetAtomList()->AtomAt(i); }
    int Count() const { return molecule.GetAtomList()->Count(); }

    CMolecule molecule;

private:
    CellShape m_shape;
};

void ExpectGroupAt(const CrystalMolecule& crystal, const CAtom* atom, const Vec& expected, double tol = 1e-9)
{
    const Vec f = crystal.Fractional(atom);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(f[size_t(k)], expected[size_t(k)], tol) << "coordinate " << k;
}

// ---- The summary of the cell's groups

struct GroupStatusCase
{
    const char* name;
    bool symmetryOn;
    int active;
    int chosen;
    const char* text;
};

void PrintTo(const GroupStatusCase& c, std::ostream* out) { *out << c.name; }

class SpaceGroupStatusText : public ::testing::TestWithParam<GroupStatusCase>
{};

TEST_P(SpaceGroupStatusText, NamesTheActiveAndTheChosenGroup)
{
    const GroupStatusCase& c = GetParam();
    CrystalMolecule crystal(Triclinic, c.active, c.chosen);
    crystal.molecule.GetPBCData()->SetSymmetryEnabled(c.symmetryOn);
    ASSERT_FALSE(crystal.molecule.PointGroupEnabled());
    EXPECT_EQ(crystal.molecule.SymmetryStatusText(), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceGroupStatusText,
    ::testing::Values(GroupStatusCase{ "ActiveChosen", true, PMinus1, PMinus1, "2  [P -1]" },
                      GroupStatusCase{ "TrivialChosen", true, PMinus1, P1, "2  [P -1] / 1  [P 1]" },
                      GroupStatusCase{ "SymmetryOff", false, PMinus1, PMinus1, "" }),
    [](const ::testing::TestParamInfo<GroupStatusCase>& info) { return std::string(info.param.name); });

TEST(SpaceGroupRefresh, ReportsOnlyWhileCellSymmetryIsOn)
{
    CrystalMolecule crystal(Triclinic, PMinus1, PMinus1);
    crystal.Add(6, { 0.1, 0.2, 0.3 }, false);
    crystal.Add(6, { 0.9, 0.8, 0.7 }, false);
    QSignalSpy spy(&crystal.molecule, &CMolecule::symmMessage);
    crystal.molecule.UpdateSpaceGroup(true, true, false);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(crystal.molecule.GetPBCData()->ActiveSpaceGroup(-1), PMinus1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("2  [P -1]"));
    // The pair still has its group: the quick check is silent.
    crystal.molecule.UpdateSpaceGroup(true, true, true);
    EXPECT_EQ(spy.count(), 1);
    crystal.molecule.GetPBCData()->SetSymmetryEnabled(false);
    crystal.molecule.UpdateSpaceGroup(true, true, false);
    EXPECT_EQ(spy.count(), 1);
}

// ---- Symmetrising the cell's atoms

struct LoneAtomCase
{
    const char* name;
    Vec start;
    Vec expected;
};

void PrintTo(const LoneAtomCase& c, std::ostream* out) { *out << c.name; }

class SymmetrizeNearInversionCentre : public ::testing::TestWithParam<LoneAtomCase>
{};

// An atom within the tolerance of an inversion centre goes onto it; one
// exactly on it keeps it; one a cell over stays in its own periodic copy.
TEST_P(SymmetrizeNearInversionCentre, PutsTheAtomOnTheCentreOfItsOwnCell)
{
    const LoneAtomCase& c = GetParam();
    CrystalMolecule crystal(Triclinic, PMinus1, PMinus1);
    CAtom* atom = crystal.Add(6, c.start, false);
    testsupport::ScopedModalAnswers answers;
    crystal.molecule.SymmetrizeCellAtoms(true);
    ExpectGroupAt(crystal, atom, c.expected, 1e-12);
    EXPECT_TRUE(answers.Asked().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymmetrizeNearInversionCentre,
    ::testing::Values(LoneAtomCase{ "ExactlyOnIt", { 0.5, 0.5, 0.5 }, { 0.5, 0.5, 0.5 } },
                      LoneAtomCase{ "Near", { 0.5, 0.5, 0.503 }, { 0.5, 0.5, 0.5 } },
                      LoneAtomCase{ "NearInNextCell", { 1.5, 0.5, 0.497 }, { 1.5, 0.5, 0.5 } },
                      // The centres on the cell faces: the inverse image lies
                      // across the face, and the atom keeps its side of it.
                      LoneAtomCase{ "NearTheFaceAtZero", { 0.003, 0.5, 0.5 }, { 0, 0.5, 0.5 } },
                      LoneAtomCase{ "NearTheFaceAtOne", { 0.997, 0.5, 0.5 }, { 1, 0.5, 0.5 } },
                      LoneAtomCase{ "NearTheCorner", { 0.998, 0.003, 1.002 }, { 1, 0, 1 } }),
    [](const ::testing::TestParamInfo<LoneAtomCase>& info) { return std::string(info.param.name); });

struct GroupPairCase
{
    const char* name;
    Vec parent;
    Vec partner;
};

void PrintTo(const GroupPairCase& c, std::ostream* out) { *out << c.name; }

class SymmetrizeInversionPair : public ::testing::TestWithParam<GroupPairCase>
{};

// The parent stays where it is (a general position), its partner goes to
// the exact inverse in the home cell and is recorded as image 1.
TEST_P(SymmetrizeInversionPair, PlacesThePartnerOnTheImage)
{
    const GroupPairCase& c = GetParam();
    CrystalMolecule crystal(Triclinic, PMinus1, PMinus1);
    CAtom* parent = crystal.Add(6, c.parent, false);
    CAtom* partner = crystal.Add(6, c.partner, false);
    crystal.molecule.SymmetrizeCellAtoms(true);
    ExpectGroupAt(crystal, parent, c.parent);
    ExpectGroupAt(crystal, partner, { 0.9, 0.8, 0.7 });
    EXPECT_EQ(partner->GetSymmetryOrigin().m_FirstSource, parent);
    EXPECT_EQ(partner->GetSymmetryOrigin().m_FirstImage, 1);
    EXPECT_EQ(partner->GetSymmetryOrigin().m_FirstOperation, 1);
    EXPECT_EQ(parent->GetSymmetryOrigin().m_FirstSource, nullptr);
    EXPECT_TRUE(crystal.molecule.GetPBCData()->IsGroupConsistent(PMinus1, crystal.molecule.GetAtomList()));

    crystal.molecule.ClearSpaceGroupSources();
    EXPECT_EQ(partner->GetSymmetryOrigin().m_FirstSource, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymmetrizeInversionPair,
    ::testing::Values(GroupPairCase{ "InHomeCell", { 0.1, 0.2, 0.3 }, { 0.904, 0.797, 0.703 } },
                      GroupPairCase{ "ParentOneCellOver", { 1.1, 0.2, 0.3 }, { 0.904, 0.797, 0.703 } },
                      GroupPairCase{ "PartnerOneCellUnder", { 0.1, 0.2, 0.3 }, { -0.096, 0.797, 0.703 } }),
    [](const ::testing::TestParamInfo<GroupPairCase>& info) { return std::string(info.param.name); });

TEST(SymmetrizeCellAtoms, TheTrivialGroupSymmetrizesNothing)
{
    CrystalMolecule crystal(Triclinic, PMinus1, P1);
    CAtom* parent = crystal.Add(6, { 0.1, 0.2, 0.3 }, false);
    CAtom* partner = crystal.Add(6, { 0.904, 0.797, 0.703 }, false);
    crystal.molecule.SymmetrizeCellAtoms(true);
    ExpectGroupAt(crystal, parent, { 0.1, 0.2, 0.3 });
    ExpectGroupAt(crystal, partner, { 0.904, 0.797, 0.703 });
    EXPECT_TRUE(partner->GetSymmetryOrigin().IsEmpty());
}

TEST(SymmetrizeCellAtoms, AnIncompleteImageSetStopsSilently)
{
    CrystalMolecule crystal(Triclinic, PMinus1, PMinus1);
    CAtom* first = crystal.Add(6, { 0.1, 0.2, 0.3 }, false);
    crystal.Add(6, { 0.904, 0.797, 0.703 }, false);
    // No partner near (0.6, 0.7, 0.8) for this one.
    CAtom* lone = crystal.Add(6, { 0.4, 0.3, 0.2 }, false);
    testsupport::ScopedModalAnswers answers;
    crystal.molecule.SymmetrizeCellAtoms(true);
    EXPECT_TRUE(answers.Asked().empty());
    for (int i = 0; i < crystal.Count(); ++i)
        EXPECT_EQ(crystal.AtomAt(i)->GetSymmetryOrigin().m_FirstSource, nullptr);
    ExpectGroupAt(crystal, first, { 0.1, 0.2, 0.3 });
    ExpectGroupAt(crystal, lone, { 0.4, 0.3, 0.2 });
}

TEST(SymmetrizeSpaceGroup, RecordsThenReleasesTheConstraint)
{
    CrystalMolecule crystal(Triclinic, PMinus1, PMinus1);
    crystal.molecule.GetPBCData()->SetSymmetryEnabled(false);
    crystal.Add(6, { 0.1, 0.2, 0.3 }, false);
    CAtom* partner = crystal.Add(6, { 0.9, 0.8, 0.7 }, false);
    crystal.molecule.SymmetrizeSpaceGroup();
    CPBCData& cell = *crystal.molecule.GetPBCData();
    EXPECT_TRUE(cell.SymmetryEnabled());
    EXPECT_EQ(cell.ActiveSpaceGroup(-1), PMinus1);
    // The constraint goes to the trivial group; the records stay.
    EXPECT_EQ(cell.ActivePossibleSpaceGroup(-1), P1);
    EXPECT_EQ(partner->GetSymmetryOrigin().m_FirstImage, 1);
    EXPECT_TRUE(crystal.molecule.IsModified());
}

// ---- The Symmetrize command on crystals

struct SymmetrizeCrystalCase
{
    const char* name;
    crystalsupport::Crystal crystal;
    int number; // the group the crystal ends in
};

void PrintTo(const SymmetrizeCrystalCase& c, std::ostream* out) { *out << c.name; }

class SymmetrizeCrystal : public ::testing::TestWithParam<SymmetrizeCrystalCase>
{};

// The command leaves the point-group half out for a crystal, and moves the
// atoms of a slightly distorted one onto the approximate group chosen for it
// (the one found within the cell's tolerance), which the crystal then has
// exactly: every atom within the fine tolerance of its ideal place.
TEST_P(SymmetrizeCrystal, EndsInTheGroupWithTheAtomsOnTheirIdealPlaces)
{
    const SymmetrizeCrystalCase& c = GetParam();
    CMolecule molecule;
    CPBCData& cell = *molecule.GetPBCData();
    PlaceCell(cell, c.crystal.shape);
    crystalsupport::FillCrystal(*molecule.GetAtomList(), c.crystal);
    cell.SetSymmetryEnabled(true);
    molecule.Update(false);
    ASSERT_EQ(FindSpaceGroup(cell.ActiveApproximateSpaceGroup(3) > 0 ? cell.ActiveApproximateSpaceGroup(3)
                                                                      : cell.ActiveSpaceGroup(3), 3)->m_number,
              c.number);

    SymmetrizeStructure(molecule);

    EXPECT_EQ(FindSpaceGroup(cell.ActiveSpaceGroup(3), 3)->m_number, c.number);
    EXPECT_TRUE(cell.IsGroupConsistent(cell.ActiveSpaceGroup(3), molecule.GetAtomList()));
    for (int i = 0; i < molecule.GetAtomList()->Count(); ++i) {
        double f[3] = { 0, 0, 0 };
        cell.CartesianToFractional(molecule.GetAtomList()->AtomAt(i)->Position(), f, false);
        for (int k = 0; k < 3; ++k) {
            const double off = f[k] - std::round(f[k] * 1e3) / 1e3;
            EXPECT_NEAR(off, 0, 1e-4) << "atom " << i << " coordinate " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Crystals, SymmetrizeCrystal,
    ::testing::Values(SymmetrizeCrystalCase{ "rock salt", crystalsupport::RockSalt(1), 225 },
                      SymmetrizeCrystalCase{ "rock salt with noise",
                                             crystalsupport::Blurred(crystalsupport::RockSalt(1), 0.0005, 3), 225 }));

// ---- Edits while the group constrains the contents

struct ConstraintModeCase
{
    int mode;
    int images;
};

class InsertWithImagesByMode : public ::testing::TestWithParam<ConstraintModeCase>
{};

// Only "Contents Changes" (1) and "All Changes" (3) constrain the contents:
// an atom inserted with images brings its seven images of a general
// position, and an element change on an image reaches its parent.
TEST_P(InsertWithImagesByMode, AddsAndFollowsImagesOnlyWhenContentsAreConstrained)
{
    const ConstraintModeCase& c = GetParam();
    CrystalMolecule crystal(GroupMonoclinic, GroupC2OverC, GroupC2OverC);
    CPBCData& cell = *crystal.molecule.GetPBCData();
    cell.SetSymmConstraintMode(c.mode);
    crystal.Add(6, { 0.1, 0.2, 0.3 }, true);
    EXPECT_EQ(crystal.Count(), 1 + c.images);

    cell.SetSymmConstraintMode(3);
    CAtom* parent = crystal.Add(6, { 0.3, 0.1, 0.4 }, true);
    ASSERT_EQ(crystal.Count(), 1 + c.images + 8);
    cell.SetSymmConstraintMode(c.mode);
    crystal.molecule.SetElement(crystal.AtomAt(crystal.Count() - 1), 8);
    EXPECT_EQ(parent->AtomicNumber(), c.images ? 8 : 6);
    int oxygens = 0;
    for (int i = 0; i < crystal.Count(); ++i)
        oxygens += crystal.AtomAt(i)->AtomicNumber() == 8 ? 1 : 0;
    EXPECT_EQ(oxygens, c.images ? 8 : 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, InsertWithImagesByMode,
                         ::testing::Values(ConstraintModeCase{ 0, 0 }, ConstraintModeCase{ 1, 7 },
                                           ConstraintModeCase{ 2, 0 }, ConstraintModeCase{ 3, 7 }));

TEST(SpaceGroupInsertWithImages, AnImageItselfGetsNoImages)
{
    CrystalMolecule crystal(GroupMonoclinic, GroupC2OverC, GroupC2OverC);
    CAtom* parent = crystal.Add(6, { 0.1, 0.2, 0.3 }, false);
    const Vec p = GroupMonoclinic.PointAt({ 0.9, 0.2, 0.2 });
    CAtom* image = new CAtom(6, p[0], p[1], p[2]);
    CSymmetryOrigin origin;
    origin.m_FirstSource = parent;
    origin.m_FirstImage = 1;
    origin.m_FirstOperation = 1;
    image->SetSymmetryOrigin(origin);
    crystal.molecule.InsertAtom(image, true, false);
    EXPECT_EQ(crystal.Count(), 2);
}

// The 4e site (0, y, 1/4) of C 1 2/c 1: its site symmetry is the two-fold
// axis along b, so of a move only the part along b remains.
TEST(SpaceGroupMoves, StayOnTheTwoFoldAxisWithoutGainingACellPart)
{
    CrystalMolecule crystal(GroupMonoclinic, GroupC2OverC, GroupC2OverC);
    CAtom* parent = crystal.Add(6, { 0, 0.3, 0.25 }, true);
    ASSERT_EQ(crystal.Count(), 4);
    const std::vector<Vec> images = { { 0, 0.7, 0.75 }, { 0.5, 0.8, 0.25 }, { 0.5, 0.2, 0.75 } };
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(crystal.AtomAt(i)->GetSymmetryOrigin().m_FirstSource, parent);
        EXPECT_EQ(crystal.AtomAt(i)->GetSymmetryOrigin().m_FirstImage, i);
        ExpectGroupAt(crystal, crystal.AtomAt(i), images[size_t(i - 1)]);
    }

    crystal.MoveTo(parent, { 0.01, 0.32, 0.26 });
    ExpectGroupAt(crystal, parent, { 0, 0.32, 0.25 });
    const std::vector<Vec> moved = { { 0, 0.68, 0.75 }, { 0.5, 0.82, 0.25 }, { 0.5, 0.18, 0.75 } };
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectGroupAt(crystal, crystal.AtomAt(i), moved[size_t(i - 1)]);
    }
}

struct SiteMoveCase
{
    const char* name;
    const CellShape* shape;
    int group;
    Vec start;
    Vec target;
    Vec expected;                // the parent after the move
    std::vector<Vec> images;     // its images after the move, in image order
};

void PrintTo(const SiteMoveCase& c, std::ostream* out) { *out << c.name; }

class SpaceGroupSiteMoves : public ::testing::TestWithParam<SiteMoveCase>
{};

// A parent within the tolerance of a special position keeps only the part
// of a move its site symmetry allows, whether the site lies inside the cell
// or on a face (where the operations keeping it map it across the face).
TEST_P(SpaceGroupSiteMoves, KeepOnlyWhatTheSiteAllows)
{
    const SiteMoveCase& c = GetParam();
    CrystalMolecule crystal(*c.shape, c.group, c.group);
    CAtom* parent = crystal.Add(6, c.start, true);
    ASSERT_EQ(crystal.Count(), int(c.images.size()) + 1);
    crystal.MoveTo(parent, c.target);
    ExpectGroupAt(crystal, parent, c.expected, 1e-9);
    for (int i = 1; i < crystal.Count(); ++i) {
        SCOPED_TRACE(i);
        ExpectGroupAt(crystal, crystal.AtomAt(i), c.images[size_t(i - 1)], 1e-9);
    }
}

// C 1 2/c 1's two-fold axes (0, y, 1/4) and (1/2, y, 1/4) allow moves along
// b only; P -1's inversion centres allow none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceGroupSiteMoves,
    ::testing::Values(
        SiteMoveCase{ "TwoFoldAxisInside", &GroupMonoclinic, GroupC2OverC, { 0.503, 0.8, 0.25 }, { 0.513, 0.82, 0.26 },
                      { 0.503, 0.82, 0.25 }, { { 0.497, 0.18, 0.75 }, { 0.003, 0.32, 0.25 }, { 0.997, 0.68, 0.75 } } },
        SiteMoveCase{ "TwoFoldAxisOnTheFace", &GroupMonoclinic, GroupC2OverC, { 0.003, 0.3, 0.25 }, { 0.013, 0.32, 0.26 },
                      { 0.003, 0.32, 0.25 }, { { 0.997, 0.68, 0.75 }, { 0.503, 0.82, 0.25 }, { 0.497, 0.18, 0.75 } } },
        SiteMoveCase{ "InversionCentreInside", &Triclinic, PMinus1, { 0.503, 0.5, 0.5 }, { 0.513, 0.51, 0.51 },
                      { 0.503, 0.5, 0.5 }, {} },
        SiteMoveCase{ "InversionCentreOnTheFace", &Triclinic, PMinus1, { 0.003, 0.5, 0.5 }, { 0.013, 0.51, 0.51 },
                      { 0.003, 0.5, 0.5 }, {} },
        SiteMoveCase{ "InversionCentreAtTheCorner", &Triclinic, PMinus1, { 0.997, 0.002, 0.5 },
                      { 1.007, 0.012, 0.51 }, { 0.997, 0.002, 0.5 }, {} }),
    [](const ::testing::TestParamInfo<SiteMoveCase>& info) { return std::string(info.param.name); });

// In P -1 an atom one cell over along a gets its image in the home cell;
// moving the image moves the parent by the inverse, not by whole cells.
TEST(SpaceGroupMoves, AnImageMovedAcrossFromAParentOutsideTheHomeCell)
{
    CrystalMolecule crystal(Triclinic, PMinus1, PMinus1);
    CAtom* parent = crystal.Add(6, { 1.02, 0.2, 0.3 }, true);
    ASSERT_EQ(crystal.Count(), 2);
    CAtom* image = crystal.AtomAt(1);
    ExpectGroupAt(crystal, image, { 0.98, 0.8, 0.7 });

    crystal.MoveTo(image, { 0.99, 0.8, 0.7 });
    ExpectGroupAt(crystal, parent, { 1.01, 0.2, 0.3 });
    ExpectGroupAt(crystal, image, { 0.99, 0.8, 0.7 });

    // The parent moved in its turn takes the image along.
    crystal.MoveTo(parent, { 1.03, 0.25, 0.3 });
    ExpectGroupAt(crystal, parent, { 1.03, 0.25, 0.3 });
    ExpectGroupAt(crystal, image, { 0.97, 0.75, 0.7 });
}

TEST(SpaceGroupMoves, OutsideAnEditFrameAnUpdateMovesNothing)
{
    CrystalMolecule crystal(Triclinic, PMinus1, PMinus1);
    CAtom* parent = crystal.Add(6, { 0.1, 0.2, 0.3 }, true);
    CAtom* image = crystal.AtomAt(1);
    const Vec p = Triclinic.PointAt({ 0.15, 0.2, 0.3 });
    parent->SetPosition(p.data());
    crystal.molecule.Update(false);
    ExpectGroupAt(crystal, parent, { 0.15, 0.2, 0.3 });
    ExpectGroupAt(crystal, image, { 0.9, 0.8, 0.7 });
}

// ---- Bonds on equivalent pairs

TEST(SpaceGroupImageBonds, ABondAcrossTheAFaceBondsTheInversePairWithOppositeCodes)
{
    CrystalMolecule crystal(Triclinic, PMinus1, PMinus1);
    CAtom* a = crystal.Add(6, { 0.9, 0.2, 0.3 }, true);
    CAtom* b = crystal.Add(8, { 0.05, 0.25, 0.35 }, true);
    ASSERT_EQ(crystal.Count(), 4);
    // The images in list order: a' after a, b' after b.
    CAtom* aImage = crystal.AtomAt(1);
    CAtom* bImage = crystal.AtomAt(3);
    ExpectGroupAt(crystal, aImage, { 0.1, 0.8, 0.7 });
    ExpectGroupAt(crystal, bImage, { 0.95, 0.75, 0.65 });

    ASSERT_TRUE(crystal.molecule.SetBond(CBond::Single, a, b, CPBCData::PlusA, CPBCData::MinusA, false));
    // b' at x = 0.95 reaches a' at x = 0.1 through +a.
    const CBond* forward = bImage->GetBondList().FindBond(aImage, CPBCData::PlusA);
    const CBond* back = aImage->GetBondList().FindBond(bImage, CPBCData::MinusA);
    ASSERT_NE(forward, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(forward->m_Type, CBond::Single);
    EXPECT_EQ(back->m_Type, CBond::Single);
    EXPECT_EQ(aImage->GetBondList().CountBonds(false), 1);
    EXPECT_EQ(bImage->GetBondList().CountBonds(false), 1);

    ASSERT_TRUE(crystal.molecule.SetBond(CBond::NoBond, a, b, CPBCData::PlusA, CPBCData::MinusA, false));
    EXPECT_EQ(aImage->GetBondList().CountBonds(false), 0);
    EXPECT_EQ(bImage->GetBondList().CountBonds(false), 0);
}

TEST(SpaceGroupImageBonds, UnderTheTrivialGroupOnlyThePairIsBonded)
{
    CrystalMolecule crystal(Triclinic, PMinus1, P1);
    CAtom* a = crystal.Add(6, { 0.9, 0.2, 0.3 }, false);
    CAtom* b = crystal.Add(8, { 0.05, 0.25, 0.35 }, false);
    CAtom* aImage = crystal.Add(6, { 0.1, 0.8, 0.7 }, false);
    CAtom* bImage = crystal.Add(8, { 0.95, 0.75, 0.65 }, false);
    ASSERT_TRUE(crystal.molecule.SetBond(CBond::Single, a, b, CPBCData::PlusA, CPBCData::MinusA, false));
    EXPECT_EQ(aImage->GetBondList().CountBonds(false), 0);
    EXPECT_EQ(bImage->GetBondList().CountBonds(false), 0);
}

} // namespace
