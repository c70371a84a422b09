// The clean-up of a molecule: the Clean command from start to status text,
// cancellation, the choice of minimiser, running out of memory, and the
// partial clean-ups after fragment reading and hydrogen addition.

#include "../cellsupport.h"
#include "../cleansupport.h"

#include "dialogs/builder/cleandata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/cleanup/cleanminimiser.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include "testsupport.h"

#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace testclean;

namespace {

std::vector<double> Coordinates(const CAtomList& list)
{
    std::vector<double> xyz;
    for (int i = 0; i < list.Count(); ++i)
        xyz.insert(xyz.end(), list.AtomAt(i)->Position(), list.AtomAt(i)->Position() + 3);
    return xyz;
}

// Every H-C-C-H dihedral within a degree of 60 or 180.
void ExpectStaggeredEthane(const CAtomList& ethane)
{
    for (int a : { 2, 3, 4 }) {
        for (int b : { 5, 6, 7 }) {
            const double phi = EthaneDihedral(ethane, a, b);
            EXPECT_NEAR(std::min(std::fabs(phi - 60.0), std::fabs(phi - 180.0)), 0.0, 1.0) << a << "-" << b << " " << phi;
        }
    }
}

class MoleculeCleanTest : public ::testing::Test
{
protected:
    CAtomList& Atoms() { return *m_molecule.GetAtomList(); }
    // The status texts posted with a time-out.
    QStringList PassingTexts() const
    {
        QStringList texts;
        for (const QList<QVariant>& call : m_passing)
            texts << call.at(0).toString();
        return texts;
    }

    CMolecule m_molecule;
    QSignalSpy m_passing { &m_molecule, qOverload<const QString&, int>(&CMolecule::message) };
};

TEST_F(MoleculeCleanTest, NearlyEclipsedEthaneCleansToStaggered)
{
    // One H-C-C-H dihedral starts near 10 degrees (exactly eclipsed would
    // be a stationary point of the torsion terms).
    Ethane(Atoms(), -50.0);
    ASSERT_NEAR(EthaneDihedral(Atoms(), 2, 5), 10.0, 1e-9);
    m_molecule.SetAction(CMolecule::BuildAction, false);
    const int undoBefore = m_molecule.UndoCount();

    m_molecule.CleanStructure();

    ExpectStaggeredEthane(Atoms());
    EXPECT_EQ(PassingTexts(), QStringList { QStringLiteral("Clean completed") });
    EXPECT_EQ(m_passing.last().at(1).toInt(), 5000);
    EXPECT_EQ(m_molecule.CurrentActionMode(), CMolecule::BuildAction);
    EXPECT_GT(m_molecule.UndoCount(), undoBefore);
    EXPECT_TRUE(m_molecule.IsModified());
    EXPECT_FALSE(m_molecule.IsModifying());
    EXPECT_FALSE(m_molecule.MinimisationRunning());
}

TEST_F(MoleculeCleanTest, CancelRestoresTheGeometryAndTheActionMode)
{
    Ethane(Atoms(), -50.0);
    m_molecule.SetAction(CMolecule::BuildAction, false);
    const std::vector<double> before = Coordinates(Atoms());
    // The Cancel button of a view: handled while the minimiser lets events
    // through; the molecule is busy meanwhile.
    bool busyAtCancel = false;
    int modeAtCancel = -1;
    QTimer::singleShot(0, &m_molecule, [&] {
        busyAtCancel = m_molecule.IsBusy();
        modeAtCancel = m_molecule.CurrentActionMode();
        m_molecule.CancelClean();
    });

    m_molecule.CleanStructure();

    EXPECT_TRUE(busyAtCancel);
    EXPECT_EQ(modeAtCancel, CMolecule::ReadOnlyAction);
    EXPECT_EQ(Coordinates(Atoms()), before);
    EXPECT_EQ(PassingTexts(), QStringList { QStringLiteral("Clean canceled") });
    EXPECT_EQ(m_molecule.CurrentActionMode(), CMolecule::BuildAction);
    EXPECT_FALSE(m_molecule.IsBusy());
}

// A second Clean command, or a quiet clean-up, arriving from the event loop
// of a running clean-up is refused; the running one ends as it would have.
TEST_F(MoleculeCleanTest, CleanUpsStartedDuringARunAreRefused)
{
    Ethane(Atoms(), -50.0);
    int attempts = 0;
    QTimer::singleShot(0, &m_molecule, [&] {
        const std::vector<double> during = Coordinates(Atoms());
        m_molecule.CleanStructure();
        bool failed = true;
        EXPECT_FALSE(m_molecule.Clean(true, false, nullptr, &failed));
        EXPECT_FALSE(failed);
        EXPECT_EQ(Coordinates(Atoms()), during);
        EXPECT_EQ(m_molecule.CurrentActionMode(), CMolecule::ReadOnlyAction);
        ++attempts;
    });

    m_molecule.CleanStructure();

    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(PassingTexts(), QStringList { QStringLiteral("Clean completed") });
    ExpectStaggeredEthane(Atoms());
}

TEST_F(MoleculeCleanTest, WithoutBondsNothingMovesAndTheCleanCompletes)
{
    Fill(Atoms(), { { 6, 0, 0, 0 }, { 8, 0.5, 0, 0 } });
    const std::vector<double> before = Coordinates(Atoms());
    m_molecule.CleanStructure();
    EXPECT_EQ(Coordinates(Atoms()), before);
    EXPECT_EQ(PassingTexts(), QStringList { QStringLiteral("Clean completed") });
}

TEST_F(MoleculeCleanTest, AnAtomBeyondAnyReachLeavesNoAtomUndefined)
{
    // A hydrogen read at 1e200 Angstrom: its bond length overflows, and
    // neither minimiser may spread the undefined gradient over the molecule.
    // Whether a run goes undefined depends on the floating-point code the
    // compiler made; when it does, every atom goes back where it was.
    for (int carbons : { 2, 16 }) { // 8 atoms (quasi-Newton), 50 (conjugate gradients)
        Alkane(Atoms(), carbons);
        CAtom* far = Atoms().AtomAt(Atoms().Count() - 1);
        ASSERT_EQ(far->AtomicNumber(), 1);
        ASSERT_EQ(far->GetBondList().CountBonds(), 1);
        const double away[3] = { 1e200, 0, 0 };
        far->SetPosition(away);
        m_molecule.CleanStructure();
        for (double value : Coordinates(Atoms()))
            ASSERT_TRUE(std::isfinite(value)) << carbons << " carbons";
    }
}

// 49 movable atoms take the quasi-Newton method, whose matrix of 147 x 148
// / 2 doubles does not fit under a cap that the conjugate gradients' vectors
// of 150 doubles easily fit under.
struct SwitchCase
{
    int movable;
    bool fails;
};

class MoleculeCleanSwitch : public MoleculeCleanTest, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(MoleculeCleanSwitch, FortyNineAtomsTakeQuasiNewtonFiftyConjugateGradients)
{
    Alkane(Atoms(), 16); // 50 atoms
    for (int i = 0; i < GetParam().movable; ++i)
        Atoms().AtomAt(i)->SetFlag(CAtom::CleanFixedFlag, true);
    testsupport::ScopedModalAnswers answers;
    SetCleanAllocationCap(40000);
    bool failed = false;
    const bool cancelled = m_molecule.Clean(false, false, m_molecule.GetCleanData(), &failed);
    SetCleanAllocationCap(0);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(failed, GetParam().fails);
    EXPECT_EQ(answers.Asked().size(), GetParam().fails ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Clean, MoleculeCleanSwitch, ::testing::Values(SwitchCase { 49, true }, SwitchCase { 50, false }));

TEST_F(MoleculeCleanTest, OutOfMemoryAbortsWithAMessageAndNoUndoStep)
{
    Ethane(Atoms(), -50.0);
    const std::vector<double> before = Coordinates(Atoms());
    const int undoBefore = m_molecule.UndoCount();
    testsupport::ScopedModalAnswers answers;
    SetCleanAllocationCap(64);
    m_molecule.CleanStructure();
    SetCleanAllocationCap(0);

    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Clean Optimization failed. Not enough memory."));
    EXPECT_EQ(Coordinates(Atoms()), before);
    EXPECT_EQ(m_molecule.UndoCount(), undoBefore);
    EXPECT_FALSE(PassingTexts().contains(QStringLiteral("Clean completed")));
}

TEST_F(MoleculeCleanTest, FragmentCleanMovesOnlyTheTerminalAtomsOnTheSubstitute)
{
    // A substitute carbon with two hydrogens at poor distances and a methyl
    // neighbour: only the two hydrogens move.
    Fill(Atoms(), { { 6, 0, 0, 0 }, { 1, 0.6, 0.7, 0 }, { 1, 0.5, -0.8, 0.3 }, { 6, -1.6, 0, 0 }, { 1, -2, 1, 0 },
                    { 1, -2, -0.5, 0.9 }, { 1, -2, -0.5, -0.9 } });
    Bond(Atoms(), 1, 2);
    Bond(Atoms(), 1, 3);
    Bond(Atoms(), 1, 4);
    for (int h : { 5, 6, 7 })
        Bond(Atoms(), 4, h);
    Atoms().AtomAt(0)->SetAtomicNumber(14); // the one atom of the substitute element
    const std::vector<double> before = Coordinates(Atoms());

    m_molecule.CleanFragment(14);

    const std::vector<double> after = Coordinates(Atoms());
    for (int i = 0; i < Atoms().Count(); ++i) {
        const bool moved = !std::equal(before.begin() + 3 * i, before.begin() + 3 * i + 3, after.begin() + 3 * i);
        EXPECT_EQ(moved, i == 1 || i == 2) << "atom " << i + 1;
        EXPECT_FALSE(Atoms().AtomAt(i)->HasFlag(CAtom::CleanFixedFlag)) << "atom " << i + 1;
    }
    // Bonds and 1-3 distances only: each Si-H reaches its ideal length.
    for (int h : { 1, 2 })
        EXPECT_NEAR(CMathUtil::Distance(Atoms().AtomAt(0)->Position(), Atoms().AtomAt(h)->Position(), 3),
                    Length(14, 1), 1e-3);
}

TEST_F(MoleculeCleanTest, TerminalNeighboursCleanKeepsEveryMark)
{
    Ethane(Atoms(), -50.0);
    Atoms().AtomAt(3)->SetFlag(CAtom::CleanFixedFlag, true);
    Atoms().AtomAt(6)->SetFlag(CAtom::CleanFixedFlag, true);
    std::vector<bool> marks;
    for (int i = 0; i < Atoms().Count(); ++i)
        marks.push_back(Atoms().AtomAt(i)->HasFlag(CAtom::CleanFixedFlag));

    // A hydrogen's only neighbour has further bonds: nothing to clean.
    const std::vector<double> before = Coordinates(Atoms());
    m_molecule.CleanTerminalNeighbours(Atoms().AtomAt(2));
    EXPECT_EQ(Coordinates(Atoms()), before);
    // With one of its hydrogens pulled out, the first carbon's three
    // hydrogens move; the rest stays.
    const double* h = Atoms().AtomAt(2)->Position();
    Atoms().AtomAt(2)->SetPosition(h[0] * 1.3, h[1] * 1.3, h[2] * 1.3);
    const std::vector<double> stretched = Coordinates(Atoms());
    m_molecule.CleanTerminalNeighbours(Atoms().AtomAt(0));
    const std::vector<double> after = Coordinates(Atoms());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 6, after.begin()));
    EXPECT_TRUE(std::equal(before.begin() + 15, before.end(), after.begin() + 15));
    EXPECT_NEAR(CMathUtil::Distance(Atoms().AtomAt(0)->Position(), Atoms().AtomAt(2)->Position(), 3), Length(6, 1), 1e-3);
    EXPECT_NE(stretched, after);

    for (int i = 0; i < Atoms().Count(); ++i)
        EXPECT_EQ(Atoms().AtomAt(i)->HasFlag(CAtom::CleanFixedFlag), marks[size_t(i)]) << "atom " << i + 1;
}

} // namespace

// Carbons in a one-dimensional cell along x, bonded across its +a face: the
// clean-up measures such a bond to the partner's image, so it ends at the
// single-bond length to that image, and the two atoms, apart in the home
// cell, do not close in on each other there.
struct PeriodicCleanCase
{
    const char* name;
    double cellLength;        // in single-bond lengths
    double first[3];          // positions in single-bond lengths
    double second[3];
    bool alsoBondedInTheCell; // a chain: the first bonds the second in the cell too
};

void PrintTo(const PeriodicCleanCase& c, std::ostream* out)
{
    *out << c.name;
}

class MoleculePeriodicClean : public MoleculeCleanTest, public ::testing::WithParamInterface<PeriodicCleanCase>
{
};

TEST_P(MoleculePeriodicClean, BondsAcrossTheCellFaceTakeTheirLengthToTheImage)
{
    const PeriodicCleanCase& c = GetParam();
    const double d = Length(6, 6);
    cellsupport::PlaceCell(*m_molecule.GetPBCData(),
                           { "line", 1, { 0, 0, 0 }, { c.cellLength * d, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } });
    const double* a = m_molecule.GetPBCData()->LatticeVector(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NEAR(a[0], c.cellLength * d, 1e-9);
    Fill(Atoms(), { { 6, c.first[0] * d, c.first[1] * d, c.first[2] * d },
                    { 6, c.second[0] * d, c.second[1] * d, c.second[2] * d } });
    CAtom* first = Atoms().AtomAt(0);
    CAtom* second = Atoms().AtomAt(1);
    // The second's +a image is the first's partner.
    ASSERT_TRUE(m_molecule.SetBond(CBond::Single, first, second, CPBCData::PlusA, CPBCData::MinusA, true));
    if (c.alsoBondedInTheCell) {
        ASSERT_TRUE(m_molecule.SetBond(CBond::Single, first, second, 0, 0, true));
    }
    const auto homeDistance = [&] { return CMathUtil::Distance(first->Position(), second->Position(), 3); };
    const auto imageDistance = [&] {
        const double* p = second->Position();
        const double image[3] = { p[0] + a[0], p[1] + a[1], p[2] + a[2] };
        return CMathUtil::Distance(first->Position(), image, 3);
    };
    const double homeBefore = homeDistance();

    EXPECT_FALSE(m_molecule.Clean(true, false, m_molecule.GetCleanData()));

    EXPECT_NEAR(imageDistance(), d, 1e-3);
    if (c.alsoBondedInTheCell) {
        EXPECT_NEAR(homeDistance(), d, 1e-3);
    }
    EXPECT_GE(homeDistance(), homeBefore - 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Clean, MoleculePeriodicClean,
    ::testing::Values(
        // A pair stretched to 1.2 bonds across the face, 2 bonds apart in the cell.
        PeriodicCleanCase { "pair", 3.2, { 2.6, 0, 0 }, { 0.6, 0, 0 }, false },
        // A chain of two atoms a cell, kinked, whose one straight form puts
        // every bond at its length: the cell is two bonds long.
        PeriodicCleanCase { "chain", 2.0, { 1.7, 0.2, 0 }, { 1.0, 0.0, 0.1 }, true }));

TEST_F(MoleculeCleanTest, StructureInsideACellCleansAsWithoutOne)
{
    // No bond reaches across a face: the cell changes nothing, to the bit.
    CMolecule plain;
    Ethane(*plain.GetAtomList(), -50.0);
    plain.Clean(true, false, plain.GetCleanData());
    cellsupport::PlaceCell(*m_molecule.GetPBCData(),
                           { "box", 3, { -3, -3, -3 }, { 7, 0, 0 }, { 0, 7.5, 0 }, { 0.5, 0, 8 } });
    Ethane(Atoms(), -50.0);
    m_molecule.Clean(true, false, m_molecule.GetCleanData());
    EXPECT_EQ(Coordinates(Atoms()), Coordinates(*plain.GetAtomList()));
    ExpectStaggeredEthane(Atoms());
}
