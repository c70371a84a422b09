// Orbital lists: display orders and levels, occupation and selection changes,
// permutation texts, and the cubes and surfaces shared between copies.
#include "../../graphics/cubefield.h"

#include "dialogs/orbitals/molist.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/surface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A new list is in natural order, so position and index are the same while it is filled. Energies
// are optional, but when given there must be one for each occupation, as they are read by the same
// index.
CMOList ListOf(const std::vector<int>& occupations, const std::vector<double>& energies = {})
{
    CMOList list(int(occupations.size()), 1);
    for (int i = 0; i < list.Count(); ++i) {
        list.SetOccupation(i, occupations[i]);
        if (!energies.empty())
            list.SetEnergy(i, energies[i]);
    }
    return list;
}

// Occupations and file indices in natural order, whatever the display order.
std::vector<int> NaturalOccupations(const CMOList& list)
{
    // FileIndex turns a display position into the natural index. With the order 1, 2, 3, 0 the
    // occupation at position 0 goes into slot 1, which lets cases compare results without regard
    // to sorting.
    std::vector<int> occupations(list.Count());
    for (int p = 0; p < list.Count(); ++p)
        occupations[list.FileIndex(p)] = list.Occupation(p);
    return occupations;
}

// Entry p is the natural index of the orbital shown at position p, so 1, 2, 3, 0 means that
// orbital 0 is shown last.
std::vector<int> DisplayedIndices(const CMOList& list)
{
    std::vector<int> indices;
    for (int p = 0; p < list.Count(); ++p)
        indices.push_back(list.FileIndex(p));
    return indices;
}

// Objects given up with a deferred delete stay alive until such events are delivered. No event
// loop runs here, so the tests send them at the point where the object should go.
void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MOListTest, ANewListShowsItsOrbitalsInNaturalOrderEachOnItsOwnLevel)
{
    CMOList list(5, 1);
    EXPECT_EQ(DisplayedIndices(list), std::vector<int>({ 0, 1, 2, 3, 4 }));
    EXPECT_EQ(list.OrderMode(), CMOList::NaturalOrder);
    EXPECT_EQ(list.LevelCount(), 5);
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(list.SurfaceMark(p), -1);
        EXPECT_EQ(list.LevelOf(p), p);
    }
    // Positions outside the list are answered and not refused: an infinite energy, and -1 for mark
    // and level.
    EXPECT_TRUE(std::isinf(list.Energy(7)));
    EXPECT_EQ(list.SurfaceMark(5), -1);
    EXPECT_EQ(list.LevelOf(-1), -1);
}

TEST(MOListTest, EnergyOrderKeepsTiesInNaturalOrderAndLevelsGroupNearDegenerateOrbitals)
{
    CMOList list = ListOf({ 0, 0, 0, 0 }, { 0.2, -0.5, -0.5, 0.1 });
    list.OrderByEnergy();
    // Sorted, the energies are -0.5, -0.5, 0.1 and 0.2. Orbitals 1 and 2 tie and keep their
    // natural order, and orbital 0 with 0.2 comes last.
    EXPECT_EQ(DisplayedIndices(list), std::vector<int>({ 1, 2, 3, 0 }));
    EXPECT_EQ(list.OrderMode(), CMOList::EnergyOrder);
    list.UpdateLevels(0.01);
    // Within 0.01 the two orbitals at -0.5 share level 0, while 0.1 and 0.2 get a level each,
    // which makes three.
    EXPECT_EQ(list.LevelCount(), 3);
    EXPECT_EQ(std::vector<int>({ list.LevelOf(0), list.LevelOf(1), list.LevelOf(2), list.LevelOf(3) }),
              std::vector<int>({ 0, 0, 1, 2 }));
    // With a tolerance of zero even equal energies are put on levels of their own, hence four.
    list.UpdateLevels(0.0);
    EXPECT_EQ(list.LevelCount(), 4);
    // Per-orbital access follows the display order.
    list.SetSymmetry(0, QStringLiteral("B2"));
    list.OrderNatural();
    // Position 0 held orbital 1 when the symmetry was set, so in natural order it is found at
    // position 1.
    EXPECT_EQ(list.Symmetry(1), QStringLiteral("B2"));
    // 7 is not an order mode, and the list is still in natural order afterwards.
    list.SetOrderMode(7);
    EXPECT_EQ(list.OrderMode(), CMOList::NaturalOrder);
}

TEST(MOListTest, ActiveSpaceOrderAndThePermutationTexts)
{
    CMOList list = ListOf({ 2, 2, 1, 0, 0 });
    list.SetSelected(1, true);
    list.SetSelected(3, true);
    // Orbitals 2 and 4 are selected. First come the occupied ones outside the selection, 1 and 3,
    // then the selected 2 and 4, then the empty 5. Neighbouring numbers are joined, so the last
    // two read 4-5.
    EXPECT_EQ(list.CIPermutationList(), QStringLiteral("1,3,2,4-5"));
    EXPECT_TRUE(list.IsPermutedForCI());
    // The occupied orbitals already stand before the empty ones, so this text is the plain 1-5 and
    // no permutation is needed.
    EXPECT_EQ(list.OccupancyPermutationList(), QStringLiteral("1-5"));
    EXPECT_FALSE(list.IsPermutedForOccupancy());
    EXPECT_EQ(list.OrderMode(), CMOList::NaturalOrder); // the texts leave the order as it was
    list.OrderByCI();
    EXPECT_EQ(DisplayedIndices(list), std::vector<int>({ 0, 2, 1, 3, 4 }));

    // An empty orbital below an occupied one needs the occupancy permutation.
    const CMOList gap = ListOf({ 2, 0, 2, 0 });
    // Occupied orbitals 1 and 3 go first, then the empty 2 and 4.
    EXPECT_EQ(gap.OccupancyPermutationList(), QStringLiteral("1,3,2,4"));
    EXPECT_TRUE(gap.IsPermutedForOccupancy());
}

// One change of the occupations or the selection, from occupations and
// energies (natural order) to the expected occupations and selected indices.
struct OccupationCase
{
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::vector<int> before;
    std::vector<double> energies;
    // Changes that return nothing are wrapped to return true, so that every case can be checked in
    // the same way.
    std::function<bool(CMOList&)> change;
    bool result;
    std::vector<int> after;
    // Natural indices, counted from zero.
    std::vector<int> selected;
};

class MOListOccupationTest : public ::testing::TestWithParam<OccupationCase>
{
};

TEST_P(MOListOccupationTest, ChangesTheOccupationsAsTheRulesSay)
{
    const OccupationCase& c = GetParam();
    CMOList list = ListOf(c.before, c.energies);
    // A change that is refused returns false, and the next check then expects the occupations it
    // started with.
    EXPECT_EQ(c.change(list), c.result);
    EXPECT_EQ(NaturalOccupations(list), c.after);
    // Only the active space cases expect a selection. Three electrons in four orbitals from 2, 2,
    // 1, 0, 0 takes orbital 2 with one electron and orbital 1 with two, which makes three, and
    // fills up with the empty 3 and 4.
    QList<int> selected;
    list.SelectedIndices(selected);
    EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()), c.selected);
}

// Paired fills an orbital to two before going on, so three electrons added to 2, 2, 0, 0 give 2,
// 2, 2, 1. Unpaired puts one electron into each empty orbital.
bool Electrons(CMOList& list, int change, bool paired)
{
    return list.ChangeElectronCount(change, paired);
}

// A request that cannot be met in full changes nothing: five electrons do not fit where there is
// room for four. Unpairing by an even number keeps the electron count, 2, 2, 0, 0 becoming 2, 1,
// 1, 0. An odd number costs one electron: one more gives 2, 1, 0, 0 and three more give 1, 1, 1,
// 0. Where energies are given, adding starts at the lowest and removing at the highest, whatever
// the position.
INSTANTIATE_TEST_SUITE_P(
    Rules, MOListOccupationTest,
    ::testing::Values(
        OccupationCase { "AddPaired", { 2, 2, 0, 0 }, {}, [](CMOList& l) { return Electrons(l, 3, true); }, true,
                         { 2, 2, 2, 1 }, {} },
        OccupationCase { "RemovePaired", { 2, 2, 2, 1 }, {}, [](CMOList& l) { return Electrons(l, -3, true); }, true,
                         { 2, 2, 0, 0 }, {} },
        OccupationCase { "AddBeyondTheRoom", { 2, 2, 0, 0 }, {}, [](CMOList& l) { return Electrons(l, 5, true); },
                         false, { 2, 2, 0, 0 }, {} },
        OccupationCase { "RemoveMoreThanHeld", { 2, 0, 0 }, {}, [](CMOList& l) { return Electrons(l, -3, true); },
                         false, { 2, 0, 0 }, {} },
        OccupationCase { "ZeroChangesNothing", { 1, 0 }, {}, [](CMOList& l) { return Electrons(l, 0, false); },
                         false, { 1, 0 }, {} },
        OccupationCase { "AddFillsTheLowestEnergiesFirst", { 0, 0, 0, 0 }, { 0.3, -1.0, 0.1, 0.2 },
                         [](CMOList& l) { return Electrons(l, 3, true); }, true, { 0, 2, 1, 0 }, {} },
        OccupationCase { "RemoveEmptiesTheHighestEnergiesFirst", { 2, 2, 2 }, { -1.0, 0.5, -0.5 },
                         [](CMOList& l) { return Electrons(l, -1, true); }, true, { 2, 1, 2 }, {} },
        OccupationCase { "AddUnpairedOnePerOrbital", { 1, 1, 0, 0 }, {},
                         [](CMOList& l) { return Electrons(l, 2, false); }, true, { 1, 1, 1, 1 }, {} },
        OccupationCase { "AddUnpairedBeyondTheEmptyOrbitals", { 1, 1, 0, 0 }, {},
                         [](CMOList& l) { return Electrons(l, 3, false); }, false, { 1, 1, 0, 0 }, {} },
        OccupationCase { "RemoveUnpairedPassesDoublyOccupied", { 1, 2, 0 }, {},
                         [](CMOList& l) { return Electrons(l, -1, false); }, true, { 0, 2, 0 }, {} },
        OccupationCase { "TwoMoreUnpaired", { 2, 2, 0, 0 }, {}, [](CMOList& l) { return l.ChangeUnpairedCount(2); },
                         true, { 2, 1, 1, 0 }, {} },
        OccupationCase { "OneMoreUnpairedRemovesAnElectron", { 2, 2, 0, 0 }, {},
                         [](CMOList& l) { return l.ChangeUnpairedCount(1); }, true, { 2, 1, 0, 0 }, {} },
        OccupationCase { "ThreeMoreUnpaired", { 2, 2, 0, 0 }, {}, [](CMOList& l) { return l.ChangeUnpairedCount(3); },
                         true, { 1, 1, 1, 0 }, {} },
        OccupationCase { "TwoFewerUnpairedPairsThemUp", { 2, 1, 1, 0 }, {},
                         [](CMOList& l) { return l.ChangeUnpairedCount(-2); }, true, { 2, 2, 0, 0 }, {} },
        OccupationCase { "FewerUnpairedThanThereAre", { 2, 2, 0, 0 }, {},
                         [](CMOList& l) { return l.ChangeUnpairedCount(-1); }, false, { 2, 2, 0, 0 }, {} },
        OccupationCase { "MoreUnpairedWithoutEmptyOrbitals", { 2, 2 }, {},
                         [](CMOList& l) { return l.ChangeUnpairedCount(2); }, false, { 2, 2 }, {} },
        OccupationCase { "Aufbau", { 2, 0, 2, 1 }, {}, [](CMOList& l) { l.AufbauOccupations(); return true; },
                         true, { 2, 2, 1, 0 }, {} },
        OccupationCase { "AufbauByEnergy", { 2, 0, 0 }, { 0.0, 0.5, -0.5 },
                         [](CMOList& l) { l.AufbauOccupations(); return true; }, true, { 0, 0, 2 }, {} },
        OccupationCase { "ActiveSpaceTwoInTwo", { 2, 2, 0, 0 }, {},
                         [](CMOList& l) { l.SelectActiveSpace(2, 2); return true; }, true, { 2, 2, 0, 0 }, { 1, 2 } },
        OccupationCase { "ActiveSpaceOfEmptyOrbitalsOnly", { 2, 2, 0, 0 }, {},
                         [](CMOList& l) { l.SelectActiveSpace(0, 2); return true; }, true, { 2, 2, 0, 0 }, { 2, 3 } },
        OccupationCase { "ActiveSpaceTakesSinglyOccupiedFirst", { 2, 2, 1, 0, 0 }, {},
                         [](CMOList& l) { l.SelectActiveSpace(3, 4); return true; }, true, { 2, 2, 1, 0, 0 },
                         { 1, 2, 3, 4 } }),
    [](const ::testing::TestParamInfo<OccupationCase>& info) { return std::string(info.param.name); });

TEST(MOListTest, AListShownByOccupancyIsResortedWhenItGainsAnElectron)
{
    CMOList list = ListOf({ 2, 0, 0 }, { 0.0, 1.0, -1.0 });
    list.OrderByOccupancy();
    // Orbitals 1 and 2 are both empty and stay in natural order, although orbital 2 has the lower
    // energy.
    ASSERT_EQ(DisplayedIndices(list), std::vector<int>({ 0, 1, 2 }));
    ASSERT_TRUE(list.ChangeElectronCount(1, true));
    EXPECT_EQ(list.OrderMode(), CMOList::OccupancyOrder);
    // The electron went to orbital 2 at -1.0, so that one now stands before the empty orbital 1.
    // No second call for the occupancy order was needed.
    EXPECT_EQ(DisplayedIndices(list), std::vector<int>({ 0, 2, 1 }));
}

TEST(MOListTest, ZeroLineSitsAboveTheHighestOrbitalNotAboveZero)
{
    EXPECT_EQ(ListOf({ 0, 0, 0 }, { -1.0, -0.5, 0.3 }).HighestNonPositivePosition(), 1);
    // With no energy at or below zero the answer is 0, the same as for an empty list, so the
    // result alone does not tell these cases apart.
    EXPECT_EQ(ListOf({ 0, 0 }, { 0.3, 0.4 }).HighestNonPositivePosition(), 0);
    EXPECT_EQ(CMOList(0, 1).HighestNonPositivePosition(), 0);
    // The position is the one in the order shown, not in the energy order.
    CMOList shuffled = ListOf({ 0, 0, 0 }, { 0.3, -1.0, -0.5 });
    // Of -1.0 and -0.5 the higher is -0.5, which stands at position 2 here. In energy order it
    // would be at position 1.
    EXPECT_EQ(shuffled.HighestNonPositivePosition(), 2);
    EXPECT_EQ(shuffled.OrderMode(), CMOList::NaturalOrder);
}

TEST(MOListTest, SearchesOverTheOrbitals)
{
    CMOList list = ListOf({ 2, 1, 0, 1, 0 }, { -0.7, -0.2, 0.4, -0.2, 0.1 });
    list.SetSymmetry(1, QStringLiteral("B1"));
    list.SetSymmetry(2, QStringLiteral("A2G"));
    list.SetSymmetry(4, QStringLiteral("SGU"));
    list.SetSelected(2, true);
    list.SetSelected(3, true);
    EXPECT_EQ(list.FirstIndexWithOccupation(1), 1);
    EXPECT_EQ(list.LastIndexWithOccupation(1), 3);
    EXPECT_EQ(list.LastIndexWithOccupation(7), -1);
    EXPECT_EQ(list.HighestOccupiedIndex(), 1); // the first of equal energies
    // Orbitals 2 and 4 are empty, at 0.4 and 0.1. The lower energy decides, not the lower index.
    EXPECT_EQ(list.LowestEmptyIndex(), 4);
    // The first orbital gives its magnitude, a later larger one its signed energy.
    EXPECT_DOUBLE_EQ(list.LargestAbsEnergy(), 0.7);
    EXPECT_DOUBLE_EQ(ListOf({ 0, 0 }, { -0.2, -0.7 }).LargestAbsEnergy(), -0.7);
    // A2G and SGU are equally long, and the first one found stays.
    EXPECT_EQ(list.LongestSymmetry(), QStringLiteral("A2G"));
    // Orbitals 2 and 3 are selected, with occupations 0 and 1: one electron, one occupied orbital
    // and one empty one.
    EXPECT_EQ(list.SelectedElectrons(), 1);
    EXPECT_EQ(list.SelectedOccupiedCount(), 1);
    EXPECT_EQ(list.SelectedEmptyCount(), 1);
    QList<int> indices;
    list.OccupiedIndices(indices);
    EXPECT_EQ(indices, QList<int>({ 0, 1, 3 }));
    // The list still holds the occupied indices from the call before, so this also checks that it
    // is refilled and not added to.
    list.EmptyIndices(indices);
    EXPECT_EQ(indices, QList<int>({ 2, 4 }));
    EXPECT_EQ(CMOList(0, 1).LargestAbsEnergy(), 0.0);
    // Orbitals of a new list are empty, so there is no highest occupied one and the answer is -1.
    EXPECT_EQ(CMOList(2, 1).HighestOccupiedIndex(), -1);
}

TEST(MOListTest, OccupationTransfersPairPositions)
{
    CMOList alpha = ListOf({ 2, 2, 2, 1, 0 });
    alpha.SetFrozenCoreElectrons(10);
    CMOList beta(5, 1);
    // Each pair gives one electron to either spin, and the single electron of orbital 3 stays with
    // alpha. The ten frozen core electrons are halved in the same way.
    alpha.SplitOccupations(&beta);
    EXPECT_EQ(NaturalOccupations(alpha), std::vector<int>({ 1, 1, 1, 1, 0 }));
    EXPECT_EQ(NaturalOccupations(beta), std::vector<int>({ 1, 1, 1, 0, 0 }));
    EXPECT_EQ(alpha.FrozenCoreElectrons(), 5);
    EXPECT_EQ(beta.FrozenCoreElectrons(), 5);

    CMOList spins(5, 1);
    // Beta holds single occupations only, so the copy comes out equal to it, frozen core count
    // included.
    beta.CopySinglesTo(&spins);
    EXPECT_EQ(NaturalOccupations(spins), std::vector<int>({ 1, 1, 1, 0, 0 }));
    EXPECT_EQ(spins.FrozenCoreElectrons(), 5);

    // The reverse of the split: occupations are added position by position, and the frozen core
    // counts add up to 5 + 5 = 10.
    alpha.MergeSpinOccupations(&beta);
    EXPECT_EQ(NaturalOccupations(alpha), std::vector<int>({ 2, 2, 2, 1, 0 }));
    EXPECT_EQ(alpha.FrozenCoreElectrons(), 10);

    CMOList shorter(4, 1);
    alpha.SplitOccupations(&shorter); // another count: nothing happens
    alpha.SplitOccupations(nullptr);
    EXPECT_EQ(NaturalOccupations(alpha), std::vector<int>({ 2, 2, 2, 1, 0 }));
    EXPECT_EQ(shorter.ElectronCount(), 0);
}

TEST(MOListTest, TruncateKeepsTheDisplayedOrbitalsThatRemain)
{
    CMOList list = ListOf({ 0, 0, 0, 0 }, { 0.4, 0.1, 0.3, 0.2 });
    list.OrderByEnergy();
    // Keeps the orbitals with natural index below 2, not the first two shown, which would be 1 and
    // 3.
    list.Truncate(2);
    EXPECT_EQ(list.Count(), 2);
    // The order by energy survives: orbital 1 at 0.1 stands before orbital 0 at 0.4.
    EXPECT_EQ(DisplayedIndices(list), std::vector<int>({ 1, 0 }));
    EXPECT_EQ(list.CIPermutationList(), QStringLiteral("1-2"));
}

// The cubes and surfaces of a list: each list holds one reference per entry;
// run under the address sanitizer, a missed release shows as a leak and an
// early one as a use after free.
TEST(MOListHoldingsTest, CopiesShareCubesAndTheLastHolderFreesThem)
{
    CCube* first = new CCube(QString(), 0);
    CCube* second = new CCube(QString(), 1);
    CCube* third = new CCube(QString(), 2);
    // Cubes are handed over linked through next, and the list takes in the whole chain from the
    // cube it is given.
    first->next = second;
    second->next = third;
    auto list = std::make_unique<CMOList>(2, 1);
    list->AddCubeChain(first);
    list->AddCubeChain(second); // listed already: not taken twice
    EXPECT_EQ(list->Cubes().size(), 3);
    // The list keeps its own entries, so it undoes the links as it takes the cubes.
    EXPECT_EQ(first->next, nullptr);
    // flag counts the lists that hold the cube. It is 1 here, so the second AddCubeChain added
    // neither an entry nor a reference.
    EXPECT_EQ(second->flag, 1);

    auto copy = std::make_unique<CMOList>(*list);
    EXPECT_EQ(second->flag, 2);
    CMOList assigned(1, 1);
    assigned = *copy;
    // A way to assign the list to itself. The count must stay at 3, for the two lists and this
    // one, and the cubes must not be freed in passing.
    const CMOList& same = assigned;
    assigned = same;
    EXPECT_EQ(second->flag, 3);
    list.reset();
    copy.reset();
    // Two of the three holders are gone, and the last one still keeps all the cubes alive.
    EXPECT_EQ(third->flag, 1);
    EXPECT_EQ(assigned.Cubes().size(), 3);

    // Assigning over gives the cubes back: the last holder frees them.
    assigned = CMOList(1, 1);
    EXPECT_TRUE(assigned.Cubes().isEmpty());
}

TEST(MOListHoldingsTest, AssigningAListThatSharesTheEntriesKeepsThem)
{
    CMOList list(1, 1);
    list.AddCubeChain(new CCube(QString(), 0));
    CMOList other(list);
    CCube* shared = list.Cubes().first();
    // Both sides hold the same cube before the assignment, so giving back the old entry and taking
    // the new one must cancel out and leave the count at 2.
    other = list;
    EXPECT_EQ(shared->flag, 2);
    // The same in the other direction, so neither list depends on being the one that took the cube
    // first.
    list = other;
    EXPECT_EQ(shared->flag, 2);
}

TEST(MOListHoldingsTest, ASurfaceGoesWithItsLastHolderAfterTheEventLoop)
{
    // Turns null when the surface is really freed, which is how the test tells freed from merely
    // given up.
    QPointer<CSurface> surface = new CSurface();
    surface->SetMONumber(5);
    surface->SetIsoValue(0.02);
    CMOList list(6, 1);
    list.AddSurface(surface);
    // A surface that is in the list already is not counted again.
    list.AddSurface(surface);
    EXPECT_EQ(surface->flag, 1);
    EXPECT_EQ(list.FindSurface(5, 0.02), surface.data());
    // The isovalue has to match closely: a difference of 0.0000001 already makes it another
    // surface.
    EXPECT_EQ(list.FindSurface(5, 0.0200001), nullptr);
    {
        const CMOList copy(list);
        EXPECT_EQ(surface->flag, 2);
    }
    // The copy gave back its reference, but one holder is left, so running the deletes must not
    // free the surface.
    RunDeferredDeletes();
    ASSERT_FALSE(surface.isNull());
    EXPECT_EQ(surface->flag, 1);

    CMOList holder(list);
    list.RemoveSurface(surface);
    EXPECT_FALSE(list.ContainsSurface(surface));
    RunDeferredDeletes();
    ASSERT_FALSE(surface.isNull()); // the copy still holds it
    // The last reference goes here, and the surface is now due to be freed by the event loop.
    holder.RemoveSurface(surface);
    EXPECT_FALSE(surface.isNull()); // not under a caller that may still use it
    // Taken again before the event loop ran: the new holder keeps it.
    list.AddSurface(surface);
    // The delete asked for before the surface was taken again comes due here and must find that it
    // has a holder once more.
    RunDeferredDeletes();
    ASSERT_FALSE(surface.isNull());
    EXPECT_EQ(surface->flag, 1);
    list.RemoveSurface(surface);
    RunDeferredDeletes();
    EXPECT_TRUE(surface.isNull());
}

TEST(MOListHoldingsTest, CubesAreFoundByTheirOrbitalNumber)
{
    CubeField field;
    // Two points along each direction keep the file small; the test looks at orbital numbers and
    // not at values.
    field.counts[0] = field.counts[1] = field.counts[2] = 2;
    // One file with two orbitals is read as two cubes in a chain, and AddCubeChain takes both.
    field.orbitals = { 4, 7 };
    field.title2 = "MO coefficients";
    CMOList list(8, 1);
    list.AddCubeChain(new CCube(field.Write(), 0));
    ASSERT_EQ(list.Cubes().size(), 2);
    ASSERT_NE(list.CubeForMO(7), nullptr);
    EXPECT_EQ(list.CubeForMO(7)->MONumber(), 7);
    // Orbital 5 lies between the two numbers in the file and exists in the list of eight, but it
    // has no cube, so the answer is null and not the nearest one.
    EXPECT_EQ(list.CubeForMO(5), nullptr);
}

} // namespace
