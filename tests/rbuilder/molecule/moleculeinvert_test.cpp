// Inversion about an atom and the carboxyl group of a chain end.

#include "../atomlistsupport.h"
#include "../moleculesupport.h"

#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"
#include "utils/math/mathutil.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <array>
#include <cmath>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

// Unit direction from one atom to another.
std::array<double, 3> Direction(const CAtom* from, const CAtom* to)
{
    std::array<double, 3> d;
    for (int k = 0; k < 3; ++k)
        d[k] = to->Position()[k] - from->Position()[k];
    CMathUtil::VectorNormalize(d.data(), 3);
    return d;
}

void ExpectSameDirection(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], 1e-9);
}

// A tetrahedral carbon with H, F, OH and CH3 on it; H and F at one
// distance, so that half a turn about the sum of their bond vectors swaps
// them exactly.
void FillStereoCentre(CAtomList& list)
{
    const double c = std::sqrt(8.0 / 9.0), s = 1.0 / 3.0, t = std::sqrt(2.0 / 3.0);
    Fill(list, { { 6, 0, 0, 0 }, { 1, 0, 0, 1.2 }, { 9, 1.2 * c, 0, -1.2 * s }, { 8, -1.43 * c / 2, 1.43 * t, -1.43 * s },
                 { 6, -1.53 * c / 2, -1.53 * t, -1.53 * s }, { 1, -0.9, 2.0, -0.2 }, { 1, -1.3, -1.9, 0.4 },
                 { 1, -0.2, -2.0, -1.0 }, { 1, -1.5, -0.9, -1.0 } });
    for (int tag : { 2, 3, 4, 5 })
        Bond(list, 1, tag);
    Bond(list, 4, 6);
    for (int tag : { 7, 8, 9 })
        Bond(list, 5, tag);
}

TEST(MoleculeInvert, TheTwoSmallestBranchesSwapPlaces)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    FillStereoCentre(list);
    const CAtom* centre = list.AtomAt(0);
    const auto toH = Direction(centre, list.AtomAt(1));
    const auto toF = Direction(centre, list.AtomAt(2));
    const auto toO = Direction(centre, list.AtomAt(3));
    const auto toC = Direction(centre, list.AtomAt(4));
    const double hydroxylH[3] = { list.AtomAt(5)->Position()[0], list.AtomAt(5)->Position()[1],
                                  list.AtomAt(5)->Position()[2] };
    const int undoBefore = molecule.UndoCount();

    molecule.InvertAboutAtom(list.AtomAt(0));
    // H and F (one atom each, H first) exchange directions.
    ExpectSameDirection(Direction(centre, list.AtomAt(1)), toF);
    ExpectSameDirection(Direction(centre, list.AtomAt(2)), toH);
    ExpectSameDirection(Direction(centre, list.AtomAt(3)), toO);
    ExpectSameDirection(Direction(centre, list.AtomAt(4)), toC);
    EXPECT_NEAR(CMathUtil::Distance(centre->Position(), list.AtomAt(1)->Position(), 3), 1.2, 1e-9);
    EXPECT_EQ(CMathUtil::Distance(list.AtomAt(5)->Position(), hydroxylH, 3), 0.0);
    EXPECT_EQ(molecule.UndoCount(), undoBefore + 1);
    EXPECT_TRUE(molecule.IsModified());
}

TEST(MoleculeInvert, ARingAtomWithOneExocyclicSubstituentTurnsTheRing)
{
    // Cyclopropane carbon 1 with a fluorine: the fluorine is the only free
    // branch, so the ring (2, 3) turns about the bisector of 1-2 and 1-3.
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    const double y3 = 1.5 * std::sqrt(3.0) / 2; // C3 as far from C1 as C2
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0.3 }, { 6, 0.75, y3, 0.3 }, { 9, -0.6, -0.5, 1.0 } });
    Bond(list, 1, 2);
    Bond(list, 1, 3);
    Bond(list, 2, 3);
    Bond(list, 1, 4);
    const double fluorine[3] = { -0.6, -0.5, 1.0 };
    molecule.InvertAboutAtom(list.AtomAt(0));
    // 180 degrees about the bisector: 2 and 3 change places.
    EXPECT_NEAR(list.AtomAt(1)->Position()[0], 0.75, 1e-9);
    EXPECT_NEAR(list.AtomAt(1)->Position()[1], y3, 1e-9);
    EXPECT_NEAR(list.AtomAt(1)->Position()[2], 0.3, 1e-9);
    EXPECT_NEAR(list.AtomAt(2)->Position()[0], 1.5, 1e-9);
    EXPECT_NEAR(list.AtomAt(2)->Position()[1], 0.0, 1e-9);
    EXPECT_NEAR(list.AtomAt(2)->Position()[2], 0.3, 1e-9);
    EXPECT_EQ(CMathUtil::Distance(list.AtomAt(3)->Position(), fluorine, 3), 0.0);
}

TEST(MoleculeInvert, ARingAtomWithTwoExocyclicSubstituentsSwapsThemAndKeepsTheRing)
{
    // Cyclopropane carbon 1 with F and Cl: both are free branches, so they
    // swap; the ring would only be turned when fewer than two were free.
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 0.75, 1.3, 0 }, { 9, -0.6, -0.5, 1.0 }, { 17, -0.6, -0.5, -1.0 } });
    Bond(list, 1, 2);
    Bond(list, 1, 3);
    Bond(list, 2, 3);
    Bond(list, 1, 4);
    Bond(list, 1, 5);
    const CAtomList before(list);
    molecule.InvertAboutAtom(list.AtomAt(0));
    for (int i : { 1, 2 })
        EXPECT_EQ(CMathUtil::Distance(list.AtomAt(i)->Position(), before.AtomAt(i)->Position(), 3), 0.0) << i;
    EXPECT_NEAR(CMathUtil::Distance(list.AtomAt(3)->Position(), before.AtomAt(4)->Position(), 3), 0.0, 1e-9);
    EXPECT_NEAR(CMathUtil::Distance(list.AtomAt(4)->Position(), before.AtomAt(3)->Position(), 3), 0.0, 1e-9);
}

TEST(MoleculeInvert, OppositeBranchesWithoutABisectorStillSwap)
{
    // Square-planar centre: the two fluorines (the smallest branches) lie
    // opposite each other, so the sum of their bond vectors is zero.
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    Fill(list, { { 78, 0, 0, 0 }, { 9, 2.0, 0, 0 }, { 9, -2.0, 0, 0 }, { 7, 0, 2.1, 0 }, { 7, 0, -2.1, 0 },
                 { 1, 0.9, 2.5, 0 }, { 1, 0.9, -2.5, 0 } });
    for (int tag : { 2, 3, 4, 5 })
        Bond(list, 1, tag);
    Bond(list, 4, 6);
    Bond(list, 5, 7);
    molecule.InvertAboutAtom(list.AtomAt(0));
    EXPECT_NEAR(list.AtomAt(1)->Position()[0], -2.0, 1e-9);
    EXPECT_NEAR(list.AtomAt(2)->Position()[0], 2.0, 1e-9);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(list.AtomAt(i)->Position()[1]));
        EXPECT_NEAR(std::fabs(list.AtomAt(i)->Position()[1]) + std::fabs(list.AtomAt(i)->Position()[2]), 0.0, 1e-9);
    }
    EXPECT_DOUBLE_EQ(list.AtomAt(3)->Position()[1], 2.1);
}

TEST(MoleculeInvert, RefusalsBeepPostTheirTextAndChangeNothing)
{
    auto check = [](CMolecule& molecule, CAtom* centre, const char* text) {
        const CAtomList before(*molecule.GetAtomList());
        QSignalSpy passing(&molecule, qOverload<const QString&, int>(&CMolecule::message));
        const int beeps = BeepCount();
        molecule.InvertAboutAtom(centre);
        EXPECT_EQ(BeepCount(), beeps + 1) << text;
        ASSERT_EQ(passing.count(), 1) << text;
        EXPECT_EQ(passing.at(0).at(0).toString(), QString::fromLatin1(text));
        EXPECT_EQ(passing.at(0).at(1).toInt(), 2000);
        testmoleculedoc::ExpectSameAtoms(*molecule.GetAtomList(), before);
        EXPECT_FALSE(molecule.IsModified());
    };

    CMolecule dummy;
    Fill(*dummy.GetAtomList(), { { 110, 0, 0, 0 }, { 6, 1, 0, 0 }, { 6, 0, 1, 0 }, { 6, 0, 0, 1 } });
    for (int tag : { 2, 3, 4 })
        Bond(*dummy.GetAtomList(), 1, tag);
    check(dummy, dummy.GetAtomList()->AtomAt(0), "Not a real atom.  Cannot invert.");

    // Two real partners and a ghost: too few.
    CMolecule few;
    Fill(*few.GetAtomList(), { { 6, 0, 0, 0 }, { 1, 1, 0, 0 }, { 1, 0, 1, 0 }, { 111, 0, 0, 1 } });
    for (int tag : { 2, 3, 4 })
        Bond(*few.GetAtomList(), 1, tag);
    check(few, few.GetAtomList()->AtomAt(0), "Not enough bonds.  Cannot invert about atom center.");

    // A cage: every substituent reaches both others.
    CMolecule cage;
    Fill(*cage.GetAtomList(), { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, -0.7, 1.3, 0 }, { 6, -0.7, -1.3, 0 },
                                { 6, 0, 0, 2.5 } });
    for (int tag : { 2, 3, 4 }) {
        Bond(*cage.GetAtomList(), 1, tag);
        Bond(*cage.GetAtomList(), 5, tag);
    }
    check(cage, cage.GetAtomList()->AtomAt(0), "Unable to invert about atom.");
}

} // namespace
