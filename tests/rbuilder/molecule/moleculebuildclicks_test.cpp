// The Add Valence and Invert About Atom clicks, with a view that answers
// picks in place of a GL view.

#include "../atomlistsupport.h"

#include "graphics/windows/graphicview.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"

#include <gtest/gtest.h>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

class BuildPickingView : public CGraphicView
{
public:
    CRepAtom PickAtom(int x, int y) override
    {
        lastX = x;
        lastY = y;
        return CRepAtom{ atom, 0, 0 };
    }
    CAtom* atom = nullptr;
    int lastX = -1, lastY = -1;
};

TEST(BuildClicks, PickTruncatesTheWindowPointAndFindsNothingWithoutAView)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 } });
    BuildPickingView view;
    view.atom = molecule.GetAtomList()->AtomAt(0);
    const CRepAtom pick = molecule.PickAtom(10.9, 20.2, 0.5, &view);
    EXPECT_EQ(pick.atom, view.atom);
    EXPECT_EQ(view.lastX, 10);
    EXPECT_EQ(view.lastY, 20);
    EXPECT_EQ(molecule.PickAtom(1, 1, 0, nullptr).atom, nullptr);
    CGraphicView plain;
    EXPECT_EQ(molecule.PickAtom(1, 1, 0, &plain).atom, nullptr);
}

TEST(BuildClicks, AddValenceAddsOneHydrogenToThePickedAtomInItsReadyState)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 } });
    Bond(*molecule.GetAtomList(), 1, 2);
    molecule.SetAction(CMolecule::AddValenceAction, false);
    ASSERT_EQ(molecule.CurrentActionState(), 19);
    BuildPickingView view;

    EXPECT_FALSE(molecule.AddValenceClick(5, 5, 0, 3, &view)); // not a plain left click
    EXPECT_TRUE(molecule.AddValenceClick(5, 5, 0, 1, &view));  // empty space: consumed, nothing done
    EXPECT_EQ(molecule.GetAtomList()->Count(), 2);
    EXPECT_EQ(molecule.UndoCount(), 0);

    view.atom = molecule.GetAtomList()->AtomAt(0);
    EXPECT_TRUE(molecule.AddValenceClick(5, 5, 0, 1, &view));
    ASSERT_EQ(molecule.GetAtomList()->Count(), 3);
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(0)->GetBondList().CountHydrogens(), 2);
    EXPECT_EQ(molecule.UndoCount(), 1);
    EXPECT_TRUE(molecule.IsModified());

    // While a long edit runs: consumed, nothing done.
    {
        CMoleculeBusyGuard busy(&molecule);
        EXPECT_TRUE(molecule.AddValenceClick(5, 5, 0, 1, &view));
        EXPECT_EQ(molecule.GetAtomList()->Count(), 3);
    }

    // Another state of the mode: consumed, nothing done.
    molecule.SetActionState(20);
    EXPECT_TRUE(molecule.AddValenceClick(5, 5, 0, 1, &view));
    EXPECT_EQ(molecule.GetAtomList()->Count(), 3);
}

TEST(BuildClicks, InvertNeedsAPickedAtomAndAPlainClick)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 }, { 1, 1, 0, 0 } });
    Bond(*molecule.GetAtomList(), 1, 2);
    BuildPickingView view;
    const int beeps = BeepCount();
    EXPECT_FALSE(molecule.InvertClick(1, 1, 0, 1, &view));
    EXPECT_EQ(BeepCount(), beeps + 1);

    view.atom = molecule.GetAtomList()->AtomAt(0);
    EXPECT_FALSE(molecule.InvertClick(1, 1, 0, 2, &view));
    EXPECT_EQ(BeepCount(), beeps + 1);
    // A plain click inverts: here it is refused for too few bonds (a beep).
    EXPECT_TRUE(molecule.InvertClick(1, 1, 0, 1, &view));
    EXPECT_EQ(BeepCount(), beeps + 2);
}

} // namespace
