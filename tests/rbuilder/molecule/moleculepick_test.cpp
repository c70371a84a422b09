// Finding atoms without a GL view: the ray pick and its radius, the rubber
// band, the Inquire measurements with their pick numbers, the click
// dispatch by builder mode, and the placement of a dropped atom list.

#include "../atomlistsupport.h"

#include "graphics/windows/graphicview.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/beep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

// Answers each pick with the atom stood at the window x, none elsewhere.
class PickPickingView : public CGraphicView
{
public:
    CRepAtom PickAtom(int x, int) override
    {
        const auto found = atoms.find(x);
        if (found == atoms.end())
            return CRepAtom();
        const auto cell = cells.find(x);
        return CRepAtom{found->second, cell == cells.end() ? 0 : cell->second, 0};
    }
    std::map<int, CAtom*> atoms;
    std::map<int, int> cells; // replica cell by window x, 0 when absent
};

// ---- Ray pick

struct RayCase
{
    const char* name;
    double offset; // distance of a lone hydrogen from the ray
    bool picked;
};

class HydrogenReach : public ::testing::TestWithParam<RayCase>
{
};

// Half of hydrogen's bonding radius would be 0.15 Angstrom; the floor of
// 0.3 Angstrom keeps it in reach.
TEST_P(HydrogenReach, HydrogenIsPickedWithinItsBondingRadius)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), {{1, GetParam().offset, 0, 0}});
    const double origin[3] = {0, 0, 10}, direction[3] = {0, 0, -1};
    const CRepAtom pick = molecule.PickAtomOnRay(nullptr, origin, direction);
    EXPECT_EQ(pick.atom != nullptr, GetParam().picked);
}

INSTANTIATE_TEST_SUITE_P(Table, HydrogenReach,
                         ::testing::Values(RayCase{"OnTheRay", 0.0, true}, RayCase{"Inside", 0.29, true},
                                           RayCase{"Outside", 0.31, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RayPick, NearerAtomAlongTheRayWinsEvenWhenTheRayPassesCloserToTheOther)
{
    // The far carbon sits on the ray; the near one 0.2 Angstrom beside it,
    // within half its bonding radius. Listed far first, so list order does
    // not decide.
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), {{6, 0, 0, -2}, {6, 0.2, 0, 1}});
    const double origin[3] = {0, 0, 10}, direction[3] = {0, 0, -1};
    const CRepAtom pick = molecule.PickAtomOnRay(nullptr, origin, direction);
    EXPECT_EQ(pick.atom, molecule.GetAtomList()->AtomAt(1));
    EXPECT_EQ(pick.replica, 0);
    EXPECT_EQ(pick.extra, 0);
}

TEST(RubberBand, TakesAtomsWhoseSphereReachesIntoTheRectangleAtAnyDepth)
{
    CMolecule molecule;
    // Inside; beyond the right edge by less than its reach (0.385 for C);
    // beyond by more; inside but far behind the near plane.
    Fill(*molecule.GetAtomList(), {{6, 0.5, 0.5, 0}, {6, 1.3, 0.5, 0}, {6, 1.5, 0.5, 0}, {6, 0.5, 0.5, -30}});
    const double c1[3] = {0, 1, 5}, c2[3] = {1, 1, 5}, c3[3] = {1, 0, 5}, c4[3] = {0, 0, 5};
    const double direction[3] = {0, 0, -1};
    const QList<CRepAtom> inside = molecule.AtomsInRubberBand(nullptr, c1, c2, c3, c4, direction);
    CAtomList* atoms = molecule.GetAtomList();
    ASSERT_EQ(inside.size(), 3);
    EXPECT_EQ(inside[0].atom, atoms->AtomAt(0));
    EXPECT_EQ(inside[1].atom, atoms->AtomAt(1));
    EXPECT_EQ(inside[2].atom, atoms->AtomAt(3));
}

// ---- Inquire

class InquireClicks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // a N1, b C2, c O3, d C4, e H5 at window x = 10 .. 50.
        Fill(*molecule.GetAtomList(), {{7, 1, 0, 0}, {6, 0, 0, 0}, {8, 0, 2, 0}, {6, 0, 2, 1}, {1, 1, 2, 1}});
        for (int i = 0; i < 5; ++i)
            view.atoms[10 * (i + 1)] = molecule.GetAtomList()->AtomAt(i);
        molecule.SetAction(CMolecule::InquireAction, false);
    }
    bool Click(int x, int kind = 1) { return molecule.HandleClick(x, 0, 0, kind, &view, false); }
    int PickNumber(int tag) const
    {
        const CAtom* atom = molecule.GetAtomList()->AtomByTag(tag);
        const CAtomMarkMap::ClientList own{molecule.GetAtomList()->ClientID()};
        if (!atom->HasMarks() || !atom->GetMarks().AnyPickNumberShown(&own))
            return 0;
        return atom->GetMarks().PickNumberOf(&own);
    }

    CMolecule molecule;
    PickPickingView view;
};

TEST_F(InquireClicks, FiveClicksPostLabelDistanceAngleAndTheDihedralsOfTheLastFour)
{
    // Expected values by hand: |ab| = 1, angle a-b-c = 90; looking along
    // b->c the bond c->d lies 90 degrees anticlockwise of b->a (-90), and
    // along c->d the bond d->e lies 90 degrees clockwise of c->b (+90).
    const char* const expected[] = {"N1", "B = 1.00000 (N1 C2)", "A = 90.000 (N1 C2 O3)",
                                    "D = -90.000 (N1 C2 O3 C4)", "D = 90.000 (C2 O3 C4 H5)"};
    const int states[] = {16, 17, 18, 18, 18};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Click(10 * (i + 1)));
        EXPECT_EQ(molecule.StatusText(), QLatin1String(expected[i]));
        EXPECT_EQ(molecule.CurrentActionState(), states[i]);
    }
    EXPECT_EQ(PickNumber(1), 0);
    for (int tag = 2; tag <= 5; ++tag)
        EXPECT_EQ(PickNumber(tag), tag - 1) << tag;
    EXPECT_EQ(molecule.GetAtomList()->RepAtoms().size(), 4);
    EXPECT_FALSE(molecule.IsModified());
    EXPECT_EQ(molecule.UndoCount(), 0);
}

TEST_F(InquireClicks, EmptySpaceARepeatedAtomOrTheOldestOfFourBeepsAndRestarts)
{
    struct Case
    {
        std::vector<int> clicks;
        int refused;
    };
    const Case cases[] = {{{10, 20}, 5}, {{10}, 10}, {{10, 20, 30, 40}, 10}, {{10, 20, 30}, 30}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.refused);
        molecule.SetAction(CMolecule::InquireAction, false);
        for (int x : each.clicks)
            ASSERT_TRUE(Click(x));
        const int beeps = BeepCount();
        EXPECT_TRUE(Click(each.refused));
        EXPECT_EQ(BeepCount(), beeps + 1);
        EXPECT_EQ(molecule.CurrentActionState(), 15);
        EXPECT_TRUE(molecule.GetAtomList()->RepAtoms().isEmpty());
        for (int tag = 1; tag <= 5; ++tag)
            EXPECT_EQ(PickNumber(tag), 0);
    }
}

TEST_F(InquireClicks, OnlyAPlainLeftClickIsUsed)
{
    ASSERT_TRUE(Click(10));
    // A shift-right click (4) is used by the dispatch itself, never by Inquire.
    for (int kind : {0, 2, 3, 4}) {
        EXPECT_EQ(Click(20, kind), kind == 4) << kind;
        EXPECT_EQ(molecule.CurrentActionState(), 16);
    }
    EXPECT_EQ(molecule.StatusText(), QStringLiteral("N1"));
}

TEST(InquireImages, AnAtomAndItsImageOneCellOverAreTwoPicksOneTranslationApart)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), {{6, 0.5, 0.5, 0.5}});
    CPBCData& cell = *molecule.GetPBCData();
    cell.CreateVertices();
    cell.SetLatticeDimension(1, false);
    ASSERT_TRUE(cell.SetReplicationCount(0, 4));
    // The cells at axis index 0 (home) and 1 (one lattice vector over).
    auto cellAt = [&cell](int index) {
        for (int c = 0; c < cell.ReplicaCellCount(); ++c) {
            int i = 0, j = 0, l = 0;
            cell.ReplicaIndices(c, &i, &j, &l);
            if (i == index)
                return c;
        }
        return -1;
    };
    PickPickingView view;
    CAtom* carbon = molecule.GetAtomList()->AtomAt(0);
    view.atoms = {{10, carbon}, {20, carbon}};
    view.cells = {{10, cellAt(0)}, {20, cellAt(1)}};
    ASSERT_GE(view.cells[10], 0);
    ASSERT_GE(view.cells[20], 0);
    molecule.SetAction(CMolecule::InquireAction, false);

    ASSERT_TRUE(molecule.HandleClick(10, 0, 0, 1, &view, false));
    ASSERT_TRUE(molecule.HandleClick(20, 0, 0, 1, &view, false));
    const double* a = cell.LatticeVector(0);
    const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    EXPECT_EQ(molecule.StatusText(), QString::asprintf("B = %7.5f (C1 C1)", length));
    EXPECT_EQ(molecule.CurrentActionState(), 17);
    EXPECT_EQ(molecule.GetAtomList()->RepAtoms().size(), 2);
}

// ---- Click dispatch

struct DispatchCase
{
    int mode;
    bool used;
};

class ClickDispatch : public ::testing::TestWithParam<DispatchCase>
{
};

TEST_P(ClickDispatch, ModesWithHandlersUseALeftClickOnAnAtomAndOthersDoNot)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), {{6, 0, 0, 0}, {1, 1.09, 0, 0}});
    Bond(*molecule.GetAtomList(), 1, 2);
    PickPickingView view;
    view.atoms[5] = molecule.GetAtomList()->AtomAt(0);
    molecule.SetAction(GetParam().mode, false);
    EXPECT_EQ(molecule.HandleClick(5, 5, 0, 1, &view, false), GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Table, ClickDispatch,
                         ::testing::Values(DispatchCase{CMolecule::InquireAction, true},
                                           DispatchCase{CMolecule::AddValenceAction, true},
                                           DispatchCase{CMolecule::InvertAction, true},
                                           DispatchCase{CMolecule::BuildAction, false},
                                           DispatchCase{CMolecule::DeleteAtomAction, true},
                                           DispatchCase{CMolecule::ClickSelectionAction, false}));

// ---- Placement of a dropped atom list

TEST(PlaceDropped, ListGoesToThePointByItsHotAtomInOneUndoStep)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), {{6, 0, 0, 0}});
    molecule.SaveUndo(CMolecule::UndoCopyFlags);
    const int undoBefore = molecule.UndoCount();
    CAtomList water;
    Fill(water, {{8, 1, 1, 1}, {1, 1.96, 1, 1}, {1, 0.76, 1.93, 1}});
    water.SetHotAtom(water.AtomAt(1));

    EXPECT_TRUE(molecule.PlaceFragment(5, 0, 0, 1, nullptr, &water));
    const CAtomList* atoms = molecule.GetAtomList();
    ASSERT_EQ(atoms->Count(), 4);
    // The hot hydrogen lands on the point; the rest keeps its shape.
    double hydrogen[3] = {0, 0, 0}, oxygen[3] = {0, 0, 0};
    for (int i = 1; i < 4; ++i) {
        const CAtom* atom = atoms->AtomAt(i);
        if (std::abs(atom->Position()[0] - 5.0) < 1e-9 && std::abs(atom->Position()[1]) < 1e-9)
            std::copy(atom->Position(), atom->Position() + 3, hydrogen);
        if (atom->AtomicNumber() == 8)
            std::copy(atom->Position(), atom->Position() + 3, oxygen);
    }
    EXPECT_DOUBLE_EQ(hydrogen[0], 5.0);
    EXPECT_NEAR(oxygen[0], 5.0 - 0.96, 1e-9);
    EXPECT_NEAR(oxygen[2], 0.0, 1e-9);
    EXPECT_EQ(molecule.UndoCount(), undoBefore + 1);
    EXPECT_TRUE(molecule.IsModified());
    // The source list is untouched.
    EXPECT_EQ(water.Count(), 3);
    EXPECT_DOUBLE_EQ(water.AtomAt(1)->Position()[0], 1.96);
}

TEST(PlaceDropped, OtherClickKindsAndEmptyListsPlaceNothing)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), {{6, 0, 0, 0}});
    molecule.SetAction(CMolecule::InquireAction, false);
    CAtomList water;
    Fill(water, {{8, 0, 0, 0}});
    EXPECT_FALSE(molecule.PlaceFragment(1, 1, 1, 3, nullptr, &water));
    EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::DefaultActionMode);
    CAtomList empty;
    EXPECT_TRUE(molecule.PlaceFragment(1, 1, 1, 1, nullptr, &empty));
    // Without a list the builder's fragment is needed, outside its state
    // only the default mode returns.
    EXPECT_TRUE(molecule.PlaceFragment(1, 1, 1, 1, nullptr, nullptr));
    molecule.SetAction(CMolecule::BuildAction, false);
    EXPECT_FALSE(molecule.PlaceFragment(1, 1, 1, 1, nullptr, nullptr));
    EXPECT_EQ(molecule.GetAtomList()->Count(), 1);
    EXPECT_EQ(molecule.UndoCount(), 0);
}

} // namespace
