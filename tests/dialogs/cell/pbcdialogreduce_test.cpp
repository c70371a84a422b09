// The cell editor's Reduce page: the controls each dimension allows, and the
// reduction of a crystal to a slab and of a slab to a chain, with the cell
// it leaves, the images it gathers, the symmetry switch and one undo step.

#include "pbcdialogfixture.h"

#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <vector>

namespace {

using namespace pbcdialogtest;

class PBCReduceTest : public PBCDialogTest
{
protected:
    QSpinBox* Index(int i) const { return Child<QSpinBox>(IndexNames[i]); }
    QSpinBox* Multiple(int i) const { return Child<QSpinBox>(MultipleNames[i]); }
    QPushButton* ReduceButton() const { return Child<QPushButton>("Reduce Lattice"); }

    // A bound molecule with one atom in a 4 Angstrom cell of dimension n
    // and the given Miller indices typed into the page.
    void BindWithIndices(int n, const std::array<int, 3>& hkl)
    {
        Cell()->SetLatticeDimension(n, false);
        AddAtom(m_molecule, 6, { 1, 1, 1 });
        m_dialog.SetMolecule(&m_molecule);
        for (int i = 0; i < n; ++i)
            Index(i)->setValue(hkl[i]);
    }
    static Vec Vector(const double* v) { return { v[0], v[1], v[2] }; }

    static constexpr const char* IndexNames[3] = { "Miller Index h", "Miller Index k", "Miller Index l" };
    static constexpr const char* MultipleNames[3]
        = { "Miller Multiple - h", "Miller Multiple - k", "Miller Multiple - l" };
};

struct ControlsCase
{
    int dimension;
    const char* highlightText;
    bool multipleEnabled[3];
};

class PBCReduceControls : public PBCReduceTest, public ::testing::WithParamInterface<ControlsCase>
{
};

TEST_P(PBCReduceControls, TheDimensionNamesTheHighlightAndEnablesItsDirections)
{
    const ControlsCase& c = GetParam();
    Cell()->SetLatticeDimension(c.dimension, false);
    m_dialog.SetMolecule(&m_molecule);
    EXPECT_EQ(Check("Highlight Reduced Lattice Plane")->text(), QLatin1String(c.highlightText));
    // In 1-D the whole page is disabled; the boxes still follow the dimension.
    auto* page = Child<QWidget>("reduce_page");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Multiple(i)->isEnabledTo(page), c.multipleEnabled[i]) << i;
        EXPECT_EQ(Index(i)->isEnabledTo(page), c.multipleEnabled[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Dimensions, PBCReduceControls,
    ::testing::Values(ControlsCase { 3, "Highlight Reduced Lattice Plane", { true, true, true } },
        ControlsCase { 2, "Highlight Reduced Lattice Line", { true, true, false } },
        ControlsCase { 1, "Highlight Reduced Lattice Point", { true, false, false } }));

TEST_F(PBCReduceTest, ReduceNeedsAPlane)
{
    BindWithIndices(3, { 0, 0, 0 });
    EXPECT_FALSE(ReduceButton()->isEnabled());
    Index(2)->setValue(1);
    EXPECT_EQ(Cell()->MillerIndex(2), 1);
    EXPECT_TRUE(ReduceButton()->isEnabled());
}

TEST_F(PBCReduceTest, ACrystalBecomesASlabOnThePlaneInOneUndoStep)
{
    BindWithIndices(3, { 0, 0, 1 });
    Cell()->SetReplicationCount(0, 3);
    const int steps = m_molecule.UndoCount();
    m_dialog.ReduceSlot(2);

    EXPECT_EQ(Cell()->LatticeDimension(), 2);
    ExpectNear(Vector(Cell()->CellOrigin(false)), { 0, 0, 4 });
    ExpectNear(Vector(Cell()->LatticeVector(0)), { 4, 0, 0 });
    ExpectNear(Vector(Cell()->LatticeVector(1)), { 4, 4, 0 });
    for (int direction = 0; direction < 6; ++direction)
        EXPECT_EQ(Cell()->RepCount(direction), direction < 3 ? 2 : 1) << direction;
    EXPECT_EQ(m_molecule.UndoCount(), steps + 1);
}

TEST_F(PBCReduceTest, ASlabBecomesAChainAlongTheLine)
{
    BindWithIndices(2, { 1, 1, 0 });
    m_dialog.ReduceSlot(2);

    EXPECT_EQ(Cell()->LatticeDimension(), 1);
    ExpectNear(Vector(Cell()->CellOrigin(false)), { 4, 0, 0 });
    ExpectNear(Vector(Cell()->LatticeVector(0)), { -4, 4, 0 });
}

// The same site reached from several neighbour cells is gathered once: the
// images along c stay apart from the slab, those along a and b fold back
// onto the one atom.
TEST_F(PBCReduceTest, NeighbourCellsAddEachSiteOnce)
{
    BindWithIndices(3, { 0, 0, 1 });
    m_dialog.ReduceSlot(0);
    EXPECT_EQ(m_molecule.GetAtomList()->Count(), 3);
}

// Every image goes in before the trim, so a wide replication is refused up
// front: 99 x 99 x 99 cells on show of 11 atoms would gather 10 673 289.
TEST_F(PBCReduceTest, AGatherPastTheAtomLimitIsRefusedWithNothingChanged)
{
    Cell()->SetLatticeDimension(3, false);
    for (int i = 0; i < 11; ++i)
        AddAtom(m_molecule, 6, { 0.1 * i + 1, 1, 1 });
    m_dialog.SetMolecule(&m_molecule);
    Index(2)->setValue(1);
    for (int k = 0; k < 3; ++k)
        Cell()->SetReplicationCount(k, 100);
    const int steps = m_molecule.UndoCount();

    m_dialog.ReduceSlot(1);

    ASSERT_EQ(m_answers.Asked().size(), 1u);
    EXPECT_TRUE(m_answers.Asked()[0].text.contains(QLatin1String("10673289")))
        << m_answers.Asked()[0].text.toStdString();
    EXPECT_EQ(m_molecule.GetAtomList()->Count(), 11);
    EXPECT_EQ(Cell()->LatticeDimension(), 3);
    EXPECT_EQ(m_molecule.UndoCount(), steps);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Cell()->RepCount(k), 100) << k;
}

// An atom far outside the cell is gathered as one nearby is: its images'
// look-up keys stay within range however far it lies.
class PBCReduceFarAtom : public PBCReduceTest, public ::testing::WithParamInterface<double>
{
};

TEST_P(PBCReduceFarAtom, IsGatheredLikeANearOne)
{
    BindWithIndices(3, { 0, 0, 1 });
    AddAtom(m_molecule, 8, { GetParam(), 2, 2 });
    m_dialog.SetMolecule(&m_molecule);
    m_dialog.ReduceSlot(0);
    EXPECT_EQ(m_molecule.GetAtomList()->Count(), 6);
}

INSTANTIATE_TEST_SUITE_P(Distances, PBCReduceFarAtom, ::testing::Values(2.0, 1e9, 1e18));

TEST_F(PBCReduceTest, SymmetryIsSwitchedBackOnlyWhenItWasOn)
{
    for (bool enabled : { true, false }) {
        SCOPED_TRACE(enabled);
        CMolecule molecule;
        m_dialog.SetMolecule(&molecule);
        molecule.GetPBCData()->SetLatticeDimension(3, false);
        AddAtom(molecule, 6, { 1, 1, 1 });
        molecule.GetPBCData()->SetSymmetryEnabled(enabled);
        molecule.GetPBCData()->SetMillerIndex(2, 1);
        m_dialog.ReduceSlot(2);
        EXPECT_EQ(molecule.GetPBCData()->SymmetryEnabled(), enabled);
        m_dialog.SetMolecule(nullptr);
    }
}

// Which images a reduction gathers: source 1 takes them from the replica
// cells on show, source 2 from none; a site on a lower face gets its image on
// the far face first, which folds back onto it within the new plane and
// stays apart across it.
struct SourceCase
{
    const char* name;
    int source;
    std::array<int, 6> stored; // replication counts +a .. -c
    Vec atom;
    std::vector<Vec> expected;
};

class PBCReduceSources : public PBCReduceTest, public ::testing::WithParamInterface<SourceCase>
{
};

TEST_P(PBCReduceSources, GathersTheImagesOfItsSource)
{
    const SourceCase& c = GetParam();
    Cell()->SetLatticeDimension(3, false);
    AddAtom(m_molecule, 6, c.atom);
    for (int k = 0; k < 6; ++k)
        Cell()->SetReplicationCount(k, c.stored[k]);
    m_dialog.SetMolecule(&m_molecule);
    Index(2)->setValue(1);

    m_dialog.ReduceSlot(c.source);

    ASSERT_EQ(m_molecule.GetAtomList()->Count(), int(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(Position(m_molecule, int(i)), c.expected[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, PBCReduceSources,
    ::testing::Values(
        SourceCase { "VisibleWithOneCellShown", 1, { 2, 2, 2, 1, 1, 1 }, { 1, 1, 1 }, { { 1, 1, 1 } } },
        SourceCase {
            "VisibleAlongPlusC", 1, { 2, 2, 3, 1, 1, 1 }, { 1, 1, 1 }, { { 1, 1, 1 }, { 1, 1, 5 } } },
        SourceCase { "VisibleAlongBothC", 1, { 2, 2, 3, 1, 1, 2 }, { 1, 1, 1 },
            { { 1, 1, 1 }, { 1, 1, -3 }, { 1, 1, 5 } } },
        // Images inside the new plane fold back onto the site.
        SourceCase { "VisibleAlongA", 1, { 3, 2, 2, 1, 1, 1 }, { 1, 1, 1 }, { { 1, 1, 1 } } },
        SourceCase { "NoneDespiteShownCells", 2, { 2, 2, 3, 1, 1, 2 }, { 1, 1, 1 }, { { 1, 1, 1 } } },
        SourceCase { "NoneLeavesALowerFaceSiteOnce", 2, { 2, 2, 2, 1, 1, 1 }, { 0, 1, 1 }, { { 4, 1, 1 } } },
        // c leaves the lattice, so the image on the far c face stays a
        // second site of the slab.
        SourceCase {
            "NoneCompletesTheFarFaceOfTheCutAxis", 2, { 2, 2, 2, 1, 1, 1 }, { 1, 1, 0 }, { { 1, 1, 0 }, { 1, 1, 4 } } }),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

} // namespace
