// UpdateBonds of a molecule: bonds across the faces of a periodic cell with
// their mirrored cell codes, which kinds of bond each call recomputes, the
// status text of large updates, and updates that find nothing.

#include "../atomlistsupport.h"

#include "main/window/appwindow.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QSignalSpy>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <cmath>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

const CBond* FindBond(const CAtom* atom, const CAtom* partner, int cellCode)
{
    return atom->GetBondList().FindBond(partner, cellCode);
}

// Two carbons on the a axis of a one-dimensional cell: the first 0.3 from
// the origin, the second 1.5 short of the first one's +a image, so that
// only that image is within bonding reach; a third carbon 1.5 from the
// first inside the cell, and a fourth far from everything but bonded to the
// first.
class PeriodicBonds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPBCData* cell = m_molecule.GetPBCData();
        cell->SetLatticeDimension(1, false);
        const double* a = cell->LatticeVector(0);
        ASSERT_NE(a, nullptr);
        const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        ASSERT_GT(length, 3.5);
        auto along = [&](double t, double side) {
            return testatomlist::AtomRow { 6, a[0] / length * t, a[1] / length * t + side, a[2] / length * t };
        };
        Fill(Atoms(), { along(0.3, 0), along(length - 1.2, 0), along(0.3, 1.5), along(0.3, -6.0) });
        Bond(Atoms(), 1, 4);
    }

    CAtomList& Atoms() { return *m_molecule.GetAtomList(); }
    CAtom* At(int tag) { return Atoms().AtomByTag(tag); }

    CMolecule m_molecule;
};

TEST_F(PeriodicBonds, BondAcrossTheFaceCarriesMirroredCodes)
{
    m_molecule.UpdateBonds(true, true, true, false, false);
    // The second atom, near the +a face, bonds the +a image of the first.
    EXPECT_NE(FindBond(At(2), At(1), CPBCData::PlusA), nullptr);
    EXPECT_NE(FindBond(At(1), At(2), CPBCData::MinusA), nullptr);
    EXPECT_EQ(FindBond(At(1), At(2), 0), nullptr);
    EXPECT_NE(FindBond(At(1), At(3), 0), nullptr);
    EXPECT_EQ(FindBond(At(1), At(4), 0), nullptr); // replaced: too far apart
}

TEST_F(PeriodicBonds, InterCellOnlyLeavesInCellBondsAlone)
{
    m_molecule.UpdateBonds(true, false, true, false, false);
    EXPECT_NE(FindBond(At(1), At(2), CPBCData::MinusA), nullptr);
    EXPECT_NE(FindBond(At(1), At(4), 0), nullptr); // not removed
    EXPECT_EQ(FindBond(At(1), At(3), 0), nullptr); // not computed
}

TEST_F(PeriodicBonds, InCellOnlySearchesWithoutImagesAndKeepsInterCellBonds)
{
    m_molecule.UpdateBonds(true, true, true, false, false);
    m_molecule.UpdateBonds(true, true, false, false, false);
    EXPECT_NE(FindBond(At(1), At(2), CPBCData::MinusA), nullptr);
    EXPECT_NE(FindBond(At(1), At(3), 0), nullptr);
}

TEST(MoleculeBonds, NothingFoundLeavesTheMoleculeUnmodified)
{
    // Every atom already bonded and none waiting: nothing is searched, so
    // nothing changes, and no undo step is made even when asked for.
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 6, 1.54, 0, 0 }, { 8, 0, 1.43, 0 } });
    Bond(*molecule.GetAtomList(), 1, 2);
    const int undo = molecule.UndoCount();
    molecule.SetModified(false, false);
    molecule.UpdateBonds(false, true, true, true, false);
    EXPECT_FALSE(molecule.IsModified());
    EXPECT_EQ(molecule.UndoCount(), undo);
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(2)->GetBondList().CountBonds(), 0);

    molecule.UpdateBonds(true, true, true, true, false);
    EXPECT_TRUE(molecule.IsModified());
    EXPECT_EQ(molecule.UndoCount(), undo + 1);
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(2)->GetBondList().CountBonds(), 1);
}

class MoleculeBondsStatus : public ::testing::TestWithParam<int>
{
};

TEST_P(MoleculeBondsStatus, LargeUpdatesSayWhatTheyDo)
{
    const int count = GetParam();
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        list.AtomAt(i)->Set(1, 3.0 * (i % 10), 3.0 * (i / 10 % 10), 3.0 * (i / 100));
        list.AtomAt(i)->SetTag(i + 1);
    }
    // A message an earlier test left behind is not this update's.
    GlobalAppWindow()->statusBar()->clearMessage();
    QSignalSpy shown(GlobalAppWindow()->statusBar(), &QStatusBar::messageChanged);
    molecule.UpdateBonds(true, true, true, false, false);
    QStringList texts;
    for (const QList<QVariant>& call : shown)
        texts << call.at(0).toString();
    if (count > 500)
        EXPECT_EQ(texts, (QStringList { QStringLiteral("Updating Bonds ..."), QString() }));
    else
        EXPECT_TRUE(texts.isEmpty());
    EXPECT_TRUE(GlobalAppWindow()->statusBar()->currentMessage().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Clean, MoleculeBondsStatus, ::testing::Values(500, 501));

} // namespace
