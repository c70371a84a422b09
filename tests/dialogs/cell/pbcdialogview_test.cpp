// The cell editor's View page: replication entries, combining the shown cells
// into a supercell (and refusing one too large) and the special-position
// display.

#include "pbcdialogfixture.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/periodic/spacegroup.h"
#include "rbuilder/periodic/symmetryoperation.h"

#include <QPushButton>
#include <QSpinBox>
#include <vector>

namespace {

using namespace pbcdialogtest;

// P m -3 m among the space-group settings.
const int ViewPmMinus3m = 517;

class PBCViewTest : public PBCDialogTest
{
protected:
    QSpinBox* Rep(int k) const { return Child<QSpinBox>(RepNames[k]); }
    void Combine() const { Child<QPushButton>("Combine")->click(); }

    // A bound molecule with one atom inside a 3-D cell with distinct edges.
    void BindOneAtom()
    {
        AddAtom(m_molecule, 6, { 0.5, 0.5, 0.5 });
        Cell()->SetLatticeDimension(3, false);
        Cell()->SetCellLength(0, 3, false, false);
        Cell()->SetCellLength(1, 4, false, false);
        Cell()->SetCellLength(2, 5, false, false);
        m_dialog.SetMolecule(&m_molecule);
    }
    // The atoms so far in a 4 A cube with symmetry on and P m -3 m chosen.
    void ChoosePmMinus3mCube()
    {
        Cell()->SetLatticeDimension(3, false);
        for (int x = 0; x < 3; ++x)
            Cell()->SetCellLength(x, 4, false, false);
        Cell()->SetSymmetryEnabled(true);
        ASSERT_TRUE(Cell()->SetActiveSpaceGroup(ViewPmMinus3m, false, m_molecule.GetAtomList()));
        ASSERT_TRUE(Cell()->SetActivePossibleSpaceGroupByNumber(ViewPmMinus3m, false, -1));
    }
    // The user types text into box k and confirms it.
    void Type(int k, const QString& text) const
    {
        auto* field = Rep(k)->findChild<QLineEdit*>();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    Vec LatticePoint(const Vec& steps) const
    {
        Vec p { 0.5, 0.5, 0.5 };
        // The reference cell is the one before the combine.
        for (int x = 0; x < 3; ++x) {
            const double* v = Cell()->RefLatticeVector(x);
            for (int i = 0; i < 3; ++i)
                p[i] += steps[x] * v[i];
        }
        return p;
    }

    static constexpr const char* RepNames[6] = { "Cell Replication a", "Cell Replication b",
        "Cell Replication c", "Cell Replication -a", "Cell Replication -b", "Cell Replication -c" };
};

struct CombineCase
{
    const char* name;
    std::array<int, 6> shown; // what the user enters in +a .. -c
    std::vector<Vec> expectedSteps; // the atoms' positions in reference-cell steps
    Vec lengthFactors;
    int undoSteps;
};

class PBCCombine : public PBCViewTest, public ::testing::WithParamInterface<CombineCase>
{
};

TEST_P(PBCCombine, CopiesGoAlongThePositiveAxesAndTheCellGrows)
{
    const CombineCase& c = GetParam();
    BindOneAtom();
    for (int k = 0; k < 6; ++k)
        Rep(k)->setValue(c.shown[k]);
    const Vec before = Lengths(*Cell());
    const int undoBefore = m_molecule.UndoCount();

    Combine();

    ASSERT_EQ(m_molecule.GetAtomList()->Count(), int(c.expectedSteps.size()));
    for (size_t i = 0; i < c.expectedSteps.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(Position(m_molecule, int(i)), LatticePoint(c.expectedSteps[i]));
    }
    const Vec after = Lengths(*Cell());
    for (int x = 0; x < 3; ++x)
        EXPECT_NEAR(after[x], before[x] * c.lengthFactors[x], 1e-9) << x;
    EXPECT_EQ(m_molecule.UndoCount() - undoBefore, c.undoSteps);
    // Every combined axis is shown as one cell again.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Rep(k)->value(), c.undoSteps ? (k < 3 ? 1 : 0) : c.shown[k]) << k;
}

INSTANTIATE_TEST_SUITE_P(Replications, PBCCombine,
    ::testing::Values(CombineCase { "Defaults", { 1, 1, 1, 0, 0, 0 }, { { 0, 0, 0 } }, { 1, 1, 1 }, 0 },
        CombineCase { "TwoAlongA", { 2, 1, 1, 0, 0, 0 }, { { 0, 0, 0 }, { 1, 0, 0 } }, { 2, 1, 1 }, 1 },
        CombineCase { "MinusCountsGrowThePositiveSide", { 2, 1, 1, 1, 0, 0 },
            { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }, { 3, 1, 1 }, 1 },
        CombineCase { "EarlierCopiesAreCopiedAgain", { 2, 2, 1, 0, 0, 0 },
            { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } }, { 2, 2, 1 }, 1 }),
    [](const ::testing::TestParamInfo<CombineCase>& info) { return std::string(info.param.name); });

TEST_F(PBCViewTest, EveryCopyOfABondedCellIsBondedAgain)
{
    AddAtom(m_molecule, 6, { 4, 5, 5 });
    AddAtom(m_molecule, 6, { 5.5, 5, 5 });
    Cell()->SetLatticeDimension(3, false);
    for (int x = 0; x < 3; ++x)
        Cell()->SetCellLength(x, 10, false, false);
    m_molecule.UpdateBonds(true, true, true, false, false);
    ASSERT_EQ(m_molecule.GetAtomList()->BondCount(false), 1);
    m_dialog.SetMolecule(&m_molecule);

    Rep(1)->setValue(2);
    Rep(2)->setValue(2);
    Combine();

    ASSERT_EQ(m_molecule.GetAtomList()->Count(), 8);
    EXPECT_EQ(m_molecule.GetAtomList()->BondCount(false), 4);
}

struct LinkCase
{
    const char* name;
    std::array<int, 3> shown; // what the user enters in +a, +b, +c
};

class PBCCombineLinks : public PBCViewTest, public ::testing::WithParamInterface<LinkCase>
{
};

// The symmetry constraints move every image to its source's image under the
// linked operation; a link left from the smaller cell throws the copies onto
// each other at the next edit.
TEST_P(PBCCombineLinks, EveryImageIsItsSourcesImageInTheCombinedCell)
{
    // A 4 A cube in P m -3 m with one atom at (x, 0, 0) and its five images.
    const Vec sites[6] = { { 1, 0, 0 }, { 3, 0, 0 }, { 0, 1, 0 }, { 0, 3, 0 }, { 0, 0, 1 }, { 0, 0, 3 } };
    for (const Vec& site : sites)
        AddAtom(m_molecule, 6, site);
    ChoosePmMinus3mCube();
    m_molecule.SymmetrizeCellAtoms(true);
    ASSERT_NE(m_molecule.GetAtomList()->AtomAt(5)->GetSymmetryOrigin().m_FirstSource, nullptr);
    m_dialog.SetMolecule(&m_molecule);

    for (int k = 0; k < 3; ++k)
        Rep(k)->setValue(GetParam().shown[size_t(k)]);
    Combine();

    const CAtomList* atoms = m_molecule.GetAtomList();
    ASSERT_EQ(atoms->Count(), 6 * GetParam().shown[0] * GetParam().shown[1] * GetParam().shown[2]);
    ASSERT_TRUE(m_molecule.SpaceGroupInForce());
    const CSpaceGroup* group = Cell()->ActivePossibleSpaceGroupRecord(-1);
    int linked = 0;
    for (int i = 0; i < atoms->Count(); ++i) {
        SCOPED_TRACE(i);
        const CAtom* atom = atoms->AtomAt(i);
        const CSymmetryOrigin& origin = atom->GetSymmetryOrigin();
        if (!origin.m_FirstSource)
            continue;
        ++linked;
        double f[3], source[3], image[3];
        Cell()->CartesianToFractional(atom->Position(), f, false);
        Cell()->CartesianToFractional(origin.m_FirstSource->Position(), source, false);
        ASSERT_TRUE(group->ApplyOperation(origin.m_FirstOperation, source, image));
        EXPECT_TRUE(ArePointsEqualModuloOne(3, f, image, 1e-6))
            << f[0] << " " << f[1] << " " << f[2] << " vs " << image[0] << " " << image[1] << " " << image[2];
    }
    // Linked again in the new cell, not merely cut loose.
    EXPECT_GT(linked, 0);
}

INSTANTIATE_TEST_SUITE_P(Replications, PBCCombineLinks,
    ::testing::Values(LinkCase { "TwoAlongA", { 2, 1, 1 } }, LinkCase { "TwoAlongEachAxis", { 2, 2, 2 } }),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(PBCViewTest, ASupercellPastTheAtomLimitIsRefusedWithNothingChanged)
{
    // 99 x 99 x 99 cells of 11 atoms: 10 673 289 atoms.
    for (int i = 0; i < 11; ++i)
        AddAtom(m_molecule, 6, { 0.1 * i, 0.5, 0.5 });
    Cell()->SetLatticeDimension(3, false);
    m_dialog.SetMolecule(&m_molecule);
    for (int k = 0; k < 3; ++k)
        Cell()->SetReplicationCount(k, 100);
    const Vec before = Lengths(*Cell());

    Combine();

    ASSERT_EQ(m_answers.Asked().size(), 1u);
    EXPECT_TRUE(m_answers.Asked()[0].text.contains(QLatin1String("10673289")))
        << m_answers.Asked()[0].text.toStdString();
    EXPECT_EQ(m_molecule.GetAtomList()->Count(), 11);
    ExpectNear(Lengths(*Cell()), before);
    EXPECT_EQ(m_molecule.UndoCount(), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Cell()->RepCount(k), 100) << k;
}

// A length near the largest number cannot be multiplied: the copies would go
// in at lattice images of their originals while the cell stayed as it was.
TEST_F(PBCViewTest, ASupercellWhoseLengthOverflowsIsRefusedWithNothingChanged)
{
    BindOneAtom();
    ASSERT_TRUE(Cell()->SetCellLength(0, 1e308, false, false));
    m_dialog.UpdateControls();
    Rep(0)->setValue(2);
    const Vec before = Lengths(*Cell());

    Combine();

    ASSERT_EQ(m_answers.Asked().size(), 1u);
    EXPECT_TRUE(m_answers.Asked()[0].text.contains(QLatin1String("Nothing was changed.")))
        << m_answers.Asked()[0].text.toStdString();
    EXPECT_EQ(m_molecule.GetAtomList()->Count(), 1);
    ExpectNear(Lengths(*Cell()), before);
    EXPECT_EQ(m_molecule.UndoCount(), 0);
    EXPECT_EQ(Cell()->RepCount(0), 3);
}

struct EntryCase
{
    int box;
    int preset; // stored count before the entry
    const char* typed;
    int stored;
    int shown;
};

class PBCReplicationEntry : public PBCViewTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(PBCReplicationEntry, StoresTheEntryPlusOneOrKeepsTheCount)
{
    const EntryCase& c = GetParam();
    BindOneAtom();
    Cell()->SetReplicationCount(c.box, c.preset);
    m_dialog.UpdateControls();
    Type(c.box, QLatin1String(c.typed));
    EXPECT_EQ(Cell()->RepCount(c.box), c.stored);
    EXPECT_EQ(Rep(c.box)->value(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Entries, PBCReplicationEntry,
    ::testing::Values(EntryCase { 0, 3, "0", 3, 2 }, // below a + box's minimum
        EntryCase { 4, 3, "0", 1, 0 }, // -b from 2 to 0
        EntryCase { 2, 2, "4", 5, 4 })); // + box accepted

TEST_F(PBCViewTest, BoxesOfMissingDirectionsShowTheirMinimumAndAreDisabled)
{
    Cell()->SetLatticeDimension(1, false);
    m_dialog.SetMolecule(&m_molecule);
    for (int k = 0; k < 6; ++k) {
        const bool used = k % 3 == 0;
        EXPECT_EQ(Rep(k)->isEnabled(), used) << k;
        if (!used) {
            EXPECT_EQ(Rep(k)->value(), k < 3 ? 1 : 0) << k;
        }
    }
}

// With symmetry off nothing relinks the atoms when the dimension changes, and
// the new dimension has a group of its own: an operation chosen in the old
// one would leave "Show Current" with no atom while the list shows another.
enum class DimensionChange { CellPage, Reduce };

class PBCOperationAcrossDimensions : public PBCViewTest, public ::testing::WithParamInterface<DimensionChange>
{
};

TEST_P(PBCOperationAcrossDimensions, TheChosenOperationIsTheOneTheListShows)
{
    const Vec sites[6] = { { 1, 0, 0 }, { 3, 0, 0 }, { 0, 1, 0 }, { 0, 3, 0 }, { 0, 0, 1 }, { 0, 0, 3 } };
    for (const Vec& site : sites)
        AddAtom(m_molecule, 6, site);
    ChoosePmMinus3mCube();
    m_molecule.SymmetrizeCellAtoms(true);
    m_dialog.SetMolecule(&m_molecule);
    Choose(Box("General Positions"), 5);
    Choose(Box("General Positions Display"), 1); // "Show Current"
    ASSERT_EQ(Cell()->AsymUnitMode(), 5);
    Check("symmetry_enabled_box")->click();
    ASSERT_FALSE(Cell()->SymmetryEnabled());

    if (GetParam() == DimensionChange::CellPage) {
        Choose(Dimensions(), 2);
    } else {
        Cell()->SetMillerIndex(2, 1);
        m_dialog.ReduceSlot(2);
    }

    ASSERT_EQ(Cell()->LatticeDimension(), 2);
    EXPECT_EQ(Cell()->AsymUnitMode(), Box("General Positions")->currentIndex());
    const CAtomList* atoms = m_molecule.GetAtomList();
    int shown = 0;
    for (int i = 0; i < atoms->Count(); ++i)
        shown += atoms->IsFromSymmetryOperation(atoms->AtomAt(i), Cell()->AsymUnitMode()) ? 1 : 0;
    EXPECT_GT(shown, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, PBCOperationAcrossDimensions,
    ::testing::Values(DimensionChange::CellPage, DimensionChange::Reduce),
    [](const ::testing::TestParamInfo<DimensionChange>& info) {
        return std::string(info.param == DimensionChange::CellPage ? "CellPage" : "Reduce");
    });

TEST_F(PBCViewTest, ChoosingASpecialPositionPlacesItsSitePoint)
{
    AddAtom(m_molecule, 6, { 0, 0, 0 });
    ChoosePmMinus3mCube();
    m_dialog.SetMolecule(&m_molecule);

    TComboBox* display = Box("Special Positions Display");
    ASSERT_TRUE(display->isEnabled());
    Choose(display, 1);
    TComboBox* special = Box("Special Positions");
    const int origin = special->findText(QStringLiteral("0,0,0"));
    ASSERT_GE(origin, 0) << special->stringList().join(QLatin1Char(' ')).toStdString();
    Choose(special, origin);

    EXPECT_EQ(Cell()->SpecialPosEntry(), origin);
    ASSERT_EQ(Cell()->SitePointCount(), 1);
    const double* o = Cell()->CellOrigin(false);
    ExpectNear(Cell()->SitePoint(0), { o[0], o[1], o[2] });
    EXPECT_EQ(Cell()->SitePointTag(0), 1);
    EXPECT_EQ(special->currentIndex(), origin);
}

} // namespace
