// Cell edits of a periodic molecule: vertex modes per dimension, vertex
// placement by mouse with the refusal of a left-handed lattice (also with the
// molecule closed while it is reported), the contents after a cell change,
// trimming, alignment and cross-cell bonds after a change of dimension.

#include "../atomlistsupport.h"
#include "../cellsupport.h"
#include "testsupport.h"

#include "graphics/windows/graphicview.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/beep.h"

#include <QPointer>

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

using cellsupport::CellShape;
using cellsupport::PlaceCell;
using testatomlist::Bond;
using testatomlist::Fill;

// With an edge of 4 and the origin at zero, a fraction is the coordinate divided by 4, which the
// expected values below rely on.
const CellShape Cube4 = {"cube", 3, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}};

void ExpectCellNear(const double* p, double x, double y, double z)
{
    EXPECT_NEAR(p[0], x, 1e-9);
    EXPECT_NEAR(p[1], y, 1e-9);
    EXPECT_NEAR(p[2], z, 1e-9);
}

std::vector<double> FirstFractions(const CMolecule& molecule)
{
    std::vector<double> values;
    const CAtomList* atoms = molecule.GetAtomList();
    for (int i = 0; i < atoms->Count(); ++i) {
        // The conversion leaves entries beyond the dimension alone, so the zeros give a defined
        // value even for a cell without a lattice.
        double f[3] = {0, 0, 0};
        molecule.GetPBCData()->CartesianToFractional(atoms->AtomAt(i)->Position(), f, false);
        values.push_back(f[0]);
    }
    // Sorting frees the tests from the order in which atoms are added or kept. The expected lists
    // must therefore be in ascending order.
    std::sort(values.begin(), values.end());
    return values;
}

// ---- Vertex modes per dimension.
class VertexModes : public ::testing::TestWithParam<std::tuple<int, std::set<int>>>
{
};

// Runs past both ends of the valid range 17 to 40, so a mode belonging to some other action must
// be refused in every dimension.
TEST_P(VertexModes, AllowTheVerticesOfTheDimension)
{
    const int dim = std::get<0>(GetParam());
    const std::set<int>& allowed = std::get<1>(GetParam());
    for (int mode = 0; mode <= 53; ++mode)
        EXPECT_EQ(CMolecule::IsCellVertexModeValid(mode, dim), allowed.count(mode) == 1) << "mode " << mode;
}

// The modes form three blocks of eight, starting at 17, 25 and 33. The tests below use one of each
// kind for placing a vertex: 18 on an atom, 26 between atoms, 33 at a point.
std::set<int> AllModes()
{
    std::set<int> modes;
    for (int mode = 17; mode <= 40; ++mode)
        modes.insert(mode);
    return modes;
}

// Each block offers the same vertices: its first two modes with one dimension, its first, second,
// third and fifth with two, all eight with three. Dimensions 0 and 4 allow none.
INSTANTIATE_TEST_SUITE_P(
    Dimensions, VertexModes,
    ::testing::Values(std::make_tuple(0, std::set<int>{}), std::make_tuple(1, std::set<int>{17, 18, 25, 26, 33, 34}),
                      std::make_tuple(2, std::set<int>{17, 18, 19, 21, 25, 26, 27, 29, 33, 34, 35, 37}),
                      std::make_tuple(3, AllModes()), std::make_tuple(4, std::set<int>{})));

// ---- Placement by mouse, with a view that answers picks.
class CellPickingView : public CGraphicView
{
public:
    // The point is ignored: a test decides what lies under the mouse by setting pick before the
    // click.
    CRepAtom PickAtom(int, int) override { return pick; }
    // Left as constructed, it stands for a click that hits nothing, which the first clicks of some
    // tests rely on.
    CRepAtom pick;
};

// A molecule with its cell placed and atoms filled in, plus the view whose picks the test
// controls. Atoms are reached by tag, and the tags count from 1 in the order of the rows.
struct CellMolecule
{
    CMolecule molecule;
    CellPickingView view;

    explicit CellMolecule(const CellShape& shape, std::initializer_list<testatomlist::AtomRow> atoms)
    {
        PlaceCell(*molecule.GetPBCData(), shape);
        Fill(*molecule.GetAtomList(), atoms);
    }
    CAtom* Atom(int tag) const { return molecule.GetAtomList()->AtomByTag(tag); }
    // The atom as picked in its own cell of the displayed block.
    CRepAtom Pick(int tag) const { return CRepAtom{Atom(tag), Cell()->HomeCellIndex(), 0}; }
    // The cell belongs to the molecule, so the pointer is good only as long as the molecule
    // exists.
    CPBCData* Cell() const { return molecule.GetPBCData(); }
};

// Vertex a moves from x = 4 to atom 2 at x = 6. Atom 1 keeps its fraction 0.5 along a and so goes
// from x = 2 to x = 3.
TEST(CellVertexPlacement, OnAtomMovesTheVertexAndFollowsWithTheContents)
{
    CellMolecule m(Cube4, {{6, 2, 2, 2}, {8, 6, 0, 0}});
    m.Cell()->SetCellChangeMode(1);   // the atoms keep their fractional coordinates
    m.molecule.SetAction(18, false);  // vertex a on an atom
    // With 2 as the fourth argument the click isn't taken and false comes back. With 1 it is taken
    // even if nothing lies under the point, but then no undo step may appear.
    EXPECT_FALSE(m.molecule.HandleClick(1, 1, 0, 2, &m.view, false));
    EXPECT_TRUE(m.molecule.HandleClick(1, 1, 0, 1, &m.view, false));   // nothing under the point
    EXPECT_EQ(m.molecule.UndoCount(), 0);

    m.view.pick = m.Pick(2);
    EXPECT_TRUE(m.molecule.HandleClick(1, 1, 0, 1, &m.view, false));
    ExpectCellNear(m.Cell()->VertexOfType(CPBCVert::A)->Pos(), 6, 0, 0);
    ExpectCellNear(m.Atom(1)->Position(), 3, 2, 2);
    // Moving the vertex and moving the atoms after it make up a single undo step.
    EXPECT_EQ(m.molecule.UndoCount(), 1);
}

TEST(CellVertexPlacement, ModeOfAnotherDimensionFallsBackToTheDefaultAction)
{
    CellMolecule m({"line", 1, {0, 0, 0}, {4, 0, 0}, {}, {}}, {{6, 2, 0, 0}});
    // Mode 19 is valid from two dimensions on, and this cell has one. The click is still taken,
    // but it resets the action instead of moving a vertex, although an atom at x = 2 is ready to
    // be picked.
    m.molecule.SetAction(19, false);
    m.view.pick = m.Pick(1);
    EXPECT_TRUE(m.molecule.HandleClick(1, 1, 0, 1, &m.view, false));
    EXPECT_EQ(m.molecule.CurrentActionMode(), CMolecule::DefaultActionMode);
    ExpectCellNear(m.Cell()->VertexOfType(CPBCVert::A)->Pos(), 4, 0, 0);
}

TEST(CellVertexPlacement, LeftHandedLatticeIsRefusedAndTheCellRestored)
{
    // Vertex c on the first atom would make c = (0, 0, -4), and a x b . c would be 16 * -4 = -64.
    CellMolecule m(Cube4, {{6, 0, 0, -4}, {6, 1, 1, 1}});
    m.molecule.SetAction(20, false);   // vertex c on an atom
    m.view.pick = m.Pick(1);
    // Has to exist before the click: the refusal opens a modal box inside HandleClick, which is
    // answered and recorded here.
    testsupport::ScopedModalAnswers answers;
    EXPECT_TRUE(m.molecule.HandleClick(1, 1, 0, 1, &m.view, false));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, "Changing Cell Vertex");
    EXPECT_EQ(answers.Asked()[0].text,
              "The lattice vectors do not correspond to a right-handed system!  Cancelling last change.");
    ExpectCellNear(m.Cell()->VertexOfType(CPBCVert::C)->Pos(), 0, 0, 4);
    // The vertex and the lattice vector are checked separately, since both must be back at their
    // old values. The cancelled change must not leave an undo step either.
    ExpectCellNear(m.Cell()->LatticeVector(2), 0, 0, 4);
    EXPECT_TRUE(m.Cell()->IsRightHanded());
    EXPECT_EQ(m.molecule.UndoCount(), 0);
}

TEST(CellVertexPlacement, BetweenAtomsTakesTwoDifferentPicksAndUsesTheirMidpoint)
{
    CellMolecule m(Cube4, {{6, 5, 0, 0}, {6, 7, 0, 0}});
    m.molecule.SetAction(26, false);   // vertex a between atoms
    // State 38 waits for the first atom and 46 for the second. The test follows the pair of clicks
    // through these two states.
    ASSERT_EQ(m.molecule.CurrentActionState(), 38);
    // The counter runs on across tests, so only differences from this value mean anything.
    const int beeps = BeepCount();
    EXPECT_TRUE(m.molecule.HandleClick(1, 1, 0, 1, &m.view, false));   // nothing picked
    EXPECT_EQ(BeepCount(), beeps + 1);

    m.view.pick = m.Pick(1);
    EXPECT_TRUE(m.molecule.HandleClick(1, 1, 0, 1, &m.view, false));
    EXPECT_EQ(m.molecule.CurrentActionState(), 46);
    // A repeated pick of the same atom beeps and is dropped: one atom stays selected and the
    // action keeps waiting for a second one.
    EXPECT_TRUE(m.molecule.HandleClick(1, 1, 0, 1, &m.view, false));   // the same atom again
    EXPECT_EQ(BeepCount(), beeps + 2);
    EXPECT_EQ(m.molecule.GetAtomList()->RepAtoms().size(), 1);
    EXPECT_EQ(m.molecule.CurrentActionState(), 46);

    m.view.pick = m.Pick(2);
    // The vertex goes to the midpoint, x = (5 + 7) / 2 = 6. The selection is then emptied and the
    // state returns to 38, ready for another pair.
    EXPECT_TRUE(m.molecule.HandleClick(1, 1, 0, 1, &m.view, false));
    ExpectCellNear(m.Cell()->VertexOfType(CPBCVert::A)->Pos(), 6, 0, 0);
    EXPECT_EQ(m.molecule.CurrentActionState(), 38);
    EXPECT_TRUE(m.molecule.GetAtomList()->RepAtoms().isEmpty());
}

// The molecule is closed while the refusal of a left-handed lattice waits
// for its answer: the click ends without touching it or its cell.
class ClosedDuringRefusal : public ::testing::TestWithParam<int>
{
};

TEST_P(ClosedDuringRefusal, TheClickEndsWithTheMoleculeGone)
{
    const int mode = GetParam();
    // Created with new because it is deleted in the middle of a click. In the expected course the
    // inspector below does this, and the test must not delete it again.
    auto* molecule = new CMolecule;
    PlaceCell(*molecule->GetPBCData(), Cube4);
    // Vertex c on the first atom, or midway between both, is left-handed.
    Fill(*molecule->GetAtomList(), {{6, 0, 0, -4}, {6, 0, 0, -4.5}});
    molecule->SetAction(mode, false);
    CellPickingView view;
    // A QPointer turns null when its object is destroyed, so it can be asked about the molecule
    // when the raw pointer can't be used any more.
    const QPointer<CMolecule> watched(molecule);
    testsupport::ScopedModalAnswers answers;
    // Runs while the message box is open, so the molecule vanishes inside its own HandleClick,
    // which must return without touching a member afterwards.
    answers.SetInspector([molecule](QDialog&) { delete molecule; });
    const testsupport::ScopedFreedMemoryFill fill;
    const bool between = mode == 28;
    // Mode 28 needs two picks, atom 2 and then atom 1, whose midpoint (0, 0, -4.25) makes c point
    // down. Mode 20 is done with atom 1 in the first click.
    const int tags[2] = {between ? 2 : 1, 1};
    for (int tag : tags) {
        // In mode 20 the first click already ends the molecule, so the second round must stop
        // before it reads the atom list.
        if (!watched)
            break;
        view.pick = CRepAtom{molecule->GetAtomList()->AtomByTag(tag), molecule->GetPBCData()->HomeCellIndex(), 0};
        EXPECT_TRUE(molecule->HandleClick(1, 1, 0, 1, &view, false));
    }
    // Exactly one message was shown, so the deletion happened during the refusal and the click
    // didn't ask again.
    EXPECT_EQ(answers.Asked().size(), 1u);
    EXPECT_TRUE(watched.isNull());
}

// Vertex c on an atom and between two atoms.
INSTANTIATE_TEST_SUITE_P(Modes, ClosedDuringRefusal, ::testing::Values(20, 28));

// Replaces the real unprojection: the mouse position is taken over as x and y, with a fixed depth.
// A click at (1, 2) gives the point (1, 2, 0.5).
bool UnprojectForTest(CGraphicView*, double x, double y, double* point)
{
    point[0] = x;
    point[1] = y;
    point[2] = 0.5;
    return true;
}

TEST(CellVertexPlacement, GeneralModeTakesTheUnprojectedPointAndThePreservedCellMovesWhole)
{
    CellMolecule m(Cube4, {{6, 1, 1, 1}});
    m.molecule.SetAction(33, false);   // the origin at a point
    EXPECT_TRUE(m.molecule.HandleClick(1, 2, 0, 1, nullptr, false));   // no GL view: nothing
    ExpectCellNear(m.Cell()->VertexOfType(CPBCVert::O)->Pos(), 0, 0, 0);

    // The function is set for the whole class, not for this molecule. The previous one is kept and
    // put back right after the click, before the checks, so that other tests get theirs.
    const auto previous = CMolecule::SetCellPointUnprojector(&UnprojectForTest);
    m.Cell()->SetMoveWholeCell(true);
    EXPECT_TRUE(m.molecule.HandleClick(1, 2, 0, 1, &m.view, false));
    CMolecule::SetCellPointUnprojector(previous);
    ExpectCellNear(m.Cell()->VertexOfType(CPBCVert::O)->Pos(), 1, 2, 0.5);
    // The corner opposite the origin moves by the same (1, 2, 0.5), from (4, 4, 4) to (5, 6, 4.5).
    // The vectors stay as they were, so the cell is shifted and not stretched.
    ExpectCellNear(m.Cell()->VertexOfType(CPBCVert::ABC)->Pos(), 5, 6, 4.5);
    ExpectCellNear(m.Cell()->LatticeVector(0), 4, 0, 0);
}

// ---- Contents after a cell change: one atom at (1/2, 1/2, 1/2), a doubled.
struct DoubledCase
{
    const char* name;
    // 1 keeps the fractions of the atoms when the cell changes, 0 keeps their Cartesian positions.
    int mode;
    bool addRemove;
    // Position along a in Angstrom before the cell is doubled; y and z are fixed at 2.
    double atomX;
    std::vector<double> fractions;
};

// gtest finds this by argument type and prints the name in its messages instead of the bytes of
// the struct.
void PrintTo(const DoubledCase& c, std::ostream* out) { *out << c.name; }

class DoubledCell : public ::testing::TestWithParam<DoubledCase>
{
};

TEST_P(DoubledCell, ContentsFollowTheContentsMode)
{
    const DoubledCase& c = GetParam();
    CellMolecule m(Cube4, {{6, c.atomX, 2, 2}});
    CPBCData* cell = m.Cell();
    cell->SetCellChangeMode(c.mode);
    cell->SetCellChangeAddRemove(c.addRemove);
    // The old cell has to be saved before the length changes, because the contents are adjusted by
    // comparing the new cell with the saved one.
    cell->SaveReferenceCell();
    ASSERT_TRUE(cell->SetCellLength(0, 8, false, false));
    m.molecule.AdjustCellContents(cell->CellChangeContentsMode());
    const std::vector<double> fractions = FirstFractions(m.molecule);
    // Stops the test if the counts differ, as the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(fractions.size(), c.fractions.size());
    for (size_t i = 0; i < fractions.size(); ++i)
        EXPECT_NEAR(fractions[i], c.fractions[i], 1e-9);
    // Only a was changed, so whichever atoms are kept or added must still lie at y = z = 2.
    for (int i = 0; i < m.molecule.GetAtomList()->Count(); ++i) {
        EXPECT_NEAR(m.molecule.GetAtomList()->AtomAt(i)->Position()[1], 2, 1e-9);
        EXPECT_NEAR(m.molecule.GetAtomList()->AtomAt(i)->Position()[2], 2, 1e-9);
    }
}

// In the cell of length 8 an atom at x = 2 has the fraction 0.25, and its old image at x = 6 has
// 0.75. The first case keeps 0.5 instead, which moves the atom to x = 4. The names become parts of
// the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Modes, DoubledCell,
    ::testing::Values(DoubledCase{"fractional", 1, false, 2, {0.5}},
                      DoubledCase{"cartesianAddRemove", 0, true, 2, {0.25, 0.75}},
                      DoubledCase{"cartesianOnly", 0, false, 2, {0.25}},
                      // The image at fraction 1 is not added, its twin at 0 is.
                      DoubledCase{"upperFace", 0, true, 4, {0.0, 0.5}}),
    [](const ::testing::TestParamInfo<DoubledCase>& info) { return std::string(info.param.name); });

TEST(CellContents, SavedDirectionAcrossATurnedPlaneAddsNothing)
{
    CellMolecule m({"plane", 2, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {}}, {{6, 1, 1, 0}});
    CPBCData* cell = m.Cell();
    cell->SaveReferenceCell();
    // b turns out of the old plane: the saved b runs straight across the new one.
    ASSERT_TRUE(cell->PlaceTV(CPBCVert::B, 0, 0, 4, true, false));
    // The saved b = (0, 4, 0) is perpendicular to the new plane of x and z, so a step along it has
    // no part within the plane. The search must cope with that and report no change.
    EXPECT_FALSE(m.molecule.AdjustCellContents(2));
    EXPECT_EQ(m.molecule.GetAtomList()->Count(), 1);
}

// ---- Filling a grown cell from the old crystal: one atom at (1, 1, 1) of a
// 4 Angstrom cube or square, so that the old crystal's atoms lie at
// (1, 1, 1) + 4 (i, j, k).
struct GrownCase
{
    const char* name;
    CellShape before;
    CellShape after;
    // The volume or area of the new cell divided by that of the old one, since the old cell holds
    // one atom.
    int count;   // old lattice points the new cell holds
};

void PrintTo(const GrownCase& c, std::ostream* out) { *out << c.name; }

class GrownCell : public ::testing::TestWithParam<GrownCase>
{
};

// Fills the larger cell and turns each atom's position back into whole steps of the old lattice.
// Atoms off the old lattice, outside the new cell or present twice are each caught by a separate
// check.
TEST_P(GrownCell, HoldsEveryImageOfTheOldCrystalOnce)
{
    const GrownCase& c = GetParam();
    // For the plane cells the atom sits at z = 1, above the plane. The added images must keep this
    // height, which shows as step 0 along z.
    CellMolecule m(c.before, {{6, 1, 1, 1}});
    CPBCData* cell = m.Cell();
    cell->SetCellChangeMode(0);
    cell->SetCellChangeAddRemove(true);
    cell->SaveReferenceCell();
    PlaceCell(*cell, c.after);
    EXPECT_TRUE(m.molecule.AdjustCellContents(cell->CellChangeContentsMode()));

    const CAtomList* atoms = m.molecule.GetAtomList();
    ASSERT_EQ(atoms->Count(), c.count);
    // A set drops duplicates, so its size equals the number of atoms only if no two of them share
    // a lattice point.
    std::set<std::tuple<long, long, long>> points;
    for (int n = 0; n < atoms->Count(); ++n) {
        const double* p = atoms->AtomAt(n)->Position();
        long step[3];
        for (int k = 0; k < 3; ++k) {
            // An atom at x = 9 gives (9 - 1) / 4 = 2 steps. Rounding accepts any position, so the
            // next line checks that the atom really lies on that point.
            step[k] = std::lround((p[k] - 1) / 4);
            EXPECT_NEAR(p[k], 1 + 4.0 * step[k], 1e-9) << "atom " << n;
        }
        points.insert(std::make_tuple(step[0], step[1], step[2]));
        double f[3] = {0, 0, 0};
        cell->CartesianToFractional(p, f, false);
        for (int k = 0; k < c.after.dim; ++k) {
            EXPECT_GT(f[k], -1e-9) << "atom " << n;
            // The upper limit is strict: an atom at fraction 1 would repeat the one at 0 in the
            // next cell.
            EXPECT_LT(f[k], 1 - 1e-9) << "atom " << n;
        }
    }
    EXPECT_EQ(points.size(), size_t(c.count));
}

const CellShape Square4 = {"square", 2, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {}};

// The sheared cell has the same volume as the threefold cube, 12 * 12 * 12 = 1728, and 1728 / 64 =
// 27. The shear along a' therefore changes which points are inside, but not how many.
INSTANTIATE_TEST_SUITE_P(
    Cells, GrownCell,
    ::testing::Values(GrownCase{"threefoldAlongAll", Cube4, {"", 3, {0, 0, 0}, {12, 0, 0}, {0, 12, 0}, {0, 0, 12}}, 27},
                      GrownCase{"threefoldAlongAB", Cube4, {"", 3, {0, 0, 0}, {12, 0, 0}, {0, 12, 0}, {0, 0, 4}}, 9},
                      GrownCase{"planeThreefold", Square4, {"", 2, {0, 0, 0}, {12, 0, 0}, {0, 12, 0}, {}}, 9},
                      // New axes across the old ones: a' = 3a + b.
                      GrownCase{"sheared", Cube4, {"", 3, {0, 0, 0}, {12, 4, 0}, {0, 12, 0}, {0, 0, 12}}, 27},
                      // Single neighbour steps reach every image of a doubling.
                      GrownCase{"doubled", Cube4, {"", 3, {0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {0, 0, 8}}, 8}),
    [](const ::testing::TestParamInfo<GrownCase>& info) { return std::string(info.param.name); });

// ---- Trimming in a 4 Angstrom cube: one atom at fraction f along a.
struct TrimCase
{
    const char* name;
    unsigned mode;
    double fraction;
    // What TrimCellContents returns: true if an atom was deleted or moved.
    bool changed;
    int count;
    // Expected fraction along a afterwards, compared only when both atoms are still there.
    double after;
};

void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.name; }

class Trim : public ::testing::TestWithParam<TrimCase>
{
};

// The second atom lies well inside at (1, 1, 1) and must survive each mode, so a count of 1 means
// that the tested atom was deleted.
TEST_P(Trim, DeletesOrWrapsAtomsOutsideTheCell)
{
    const TrimCase& c = GetParam();
    CellMolecule m(Cube4, {{6, 4 * c.fraction, 2, 2}, {8, 1, 1, 1}});
    EXPECT_EQ(m.molecule.TrimCellContents(c.mode), c.changed);
    ASSERT_EQ(m.molecule.GetAtomList()->Count(), c.count);
    if (c.count == 2) {
        double f[3];
        m.Cell()->CartesianToFractional(m.Atom(1)->Position(), f, false);
        EXPECT_NEAR(f[0], c.after, 1e-12);
    }
}

// The tolerance shows in the near cases: -0.00005 is left alone, -0.0002 is deleted. In mode 2,
// 0.99995 becomes exactly 0 and not -0.00005, which the check to 1e-12 would tell apart. Mode 3 is
// refused and changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, Trim,
                         ::testing::Values(TrimCase{"wrapBeyond", 2, 1.25, true, 2, 0.25},
                                           TrimCase{"wrapNearOne", 2, 0.99995, true, 2, 0.0},
                                           TrimCase{"keepNearZero", 0, -0.00005, false, 2, -0.00005},
                                           TrimCase{"deleteOutside", 0, -0.0002, true, 1, 0},
                                           TrimCase{"wrapAndKeep", 1, -0.25, true, 2, 0.75},
                                           TrimCase{"badMode", 3, 1.25, false, 2, 1.25}),
                         [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

// A molecule without a lattice has nothing to trim, adjust or align, so the calls report no change
// and the atom stays where it is.
TEST(CellContents, NothingWithoutACell)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), {{6, 9, 9, 9}});
    EXPECT_FALSE(molecule.TrimCellContents(0));
    EXPECT_FALSE(molecule.AdjustCellContents(1));
    molecule.AlignCellAxes();
    ExpectCellNear(molecule.GetAtomList()->AtomAt(0)->Position(), 9, 9, 9);
}

// ---- Alignment with the standard axes.
TEST(CellAlignment, MovesTheOriginHomeAndTurnsCellAndAtomsTogether)
{
    // A cube turned 90 degrees about z and moved: a along +y, b along -x.
    const CellShape turned = {"turned", 3, {1, 2, 3}, {0, 4, 0}, {-4, 0, 0}, {0, 0, 4}};
    // The cell comes first and without atoms, because the atom's position is computed from the
    // turned cell and filled in afterwards.
    CellMolecule m(turned, {});
    // (1, 2, 3) + 0.25 a + 0.5 b + 0.75 c = (-1, 3, 6). After the alignment the same fractions
    // give 4 * (0.25, 0.5, 0.75) = (1, 2, 3), which equals the old origin only by chance.
    const cellsupport::Vec p = turned.PointAt({0.25, 0.5, 0.75});
    Fill(*m.molecule.GetAtomList(), {{6, p[0], p[1], p[2]}});
    m.molecule.AlignCellAxes();
    ExpectCellNear(m.Cell()->VertexOfType(CPBCVert::O)->Pos(), 0, 0, 0);
    ExpectCellNear(m.Cell()->LatticeVector(0), 4, 0, 0);
    ExpectCellNear(m.Cell()->LatticeVector(1), 0, 4, 0);
    ExpectCellNear(m.Cell()->LatticeVector(2), 0, 0, 4);
    ExpectCellNear(m.Atom(1)->Position(), 1, 2, 3);
}

// ---- Cross-cell bonds when the dimension changes.
TEST(CellBonds, CrossingBondsBecomeOpenValencesAndComeBack)
{
    CellMolecule m(Cube4, {{6, 2, 2, 0.5}, {6, 2, 2, 3.5}, {6, 1, 1, 1}});
    CAtomList& list = *m.molecule.GetAtomList();
    // Atom 2's image below the cell is atom 1's partner, and the other way round.
    CBondList first = list.AtomByTag(1)->GetBondList();
    // A bond across a face is entered at both atoms with opposite directions, MinusC here and
    // PlusC at atom 2. The list is a copy, so it has to be set back on the atom to take effect.
    first.AddBond(list.AtomByTag(1), list.AtomByTag(2), CBond::Double, CPBCData::MinusC);
    list.AtomByTag(1)->SetBondList(first);
    CBondList second = list.AtomByTag(2)->GetBondList();
    second.AddBond(list.AtomByTag(2), list.AtomByTag(1), CBond::Double, CPBCData::PlusC);
    list.AtomByTag(2)->SetBondList(second);
    // An ordinary bond inside the cell, which both conversions must leave in place.
    Bond(list, 1, 3);

    // A copy of the cell as it was: the conversion needs the old lattice to place the images, and
    // the next line changes the molecule's own cell.
    const CPBCData space(*m.Cell());
    m.Cell()->SetLatticeDimension(2, false);
    m.molecule.ConvertCellBonds(space);
    // Three atoms plus one open valence for each end of the broken bond, since both atoms lose
    // their partner.
    ASSERT_EQ(list.Count(), 5);
    for (int tag : {4, 5}) {
        const CAtom* valence = list.AtomByTag(tag);
        EXPECT_EQ(valence->AtomicNumber(), 113);
        ASSERT_EQ(valence->GetBondList().CountBonds(), 1);
        const CBond* bond = valence->GetBondList().GetBond(0);
        EXPECT_EQ(bond->m_Type, CBond::Double);
        const CAtom* owner = bond->m_SecondAtom;
        ASSERT_NE(owner->GetBondList().FindBond(valence, 0), nullptr);
        // Where the partner's image was.
        ExpectCellNear(valence->Position(), 2, 2, owner == list.AtomByTag(1) ? -0.5 : 4.5);
    }
    EXPECT_EQ(list.AtomByTag(1)->GetBondList().CountBonds(), 2);

    // The same steps in reverse: keep the plane cell, restore the third dimension, then convert.
    // Both valences must vanish and leave the three original atoms.
    const CPBCData plane(*m.Cell());
    m.Cell()->SetLatticeDimension(3, false);
    m.molecule.ConvertCellBonds(plane);
    ASSERT_EQ(list.Count(), 3);
    const CBond* across = list.AtomByTag(1)->GetBondList().FindBond(list.AtomByTag(2), CPBCData::MinusC);
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(across->m_Type, CBond::Double);
    EXPECT_NE(list.AtomByTag(2)->GetBondList().FindBond(list.AtomByTag(1), CPBCData::PlusC), nullptr);
    // Atom 1 is bonded to atoms 2 and 3 again, atom 2 only to atom 1, so no bond to a removed
    // valence is left over.
    EXPECT_EQ(list.AtomByTag(1)->GetBondList().CountBonds(), 2);
    EXPECT_EQ(list.AtomByTag(2)->GetBondList().CountBonds(), 1);
}

} // namespace
