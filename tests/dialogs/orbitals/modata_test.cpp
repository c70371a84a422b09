/*
 * Checks the orbital lists and the data object that holds copies of them, from counting to
 * editing. The type number selects what is visible: 0 nothing, 1 one restricted list, 2 alpha and
 * beta orbitals, 3 alpha orbitals with a separate list of beta occupations. Changing the type
 * between these forms splits or merges the electrons. On top of that the tests set electron count,
 * multiplicity and active space, watch the signals each change sends, and file the orbitals of a
 * cube file with the list of their spin.
 */
#include "../../graphics/cubefield.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "graphics/surfaces/cube.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The occupied orbitals are the first ones in the list, so expected occupations can be read off
// from left to right.
CMOList Orbitals(int count, int occupied, int kind, int engineCode = 1)
{
    CMOList list(count, engineCode);
    for (int i = 0; i < occupied; ++i)
        list.SetOccupation(i, kind);
    return list;
}

TEST(MOListTest, CountsOccupationsAndIgnoresPositionsOutOfRange)
{
    CMOList list = Orbitals(6, 2, CMOList::Double);
    list.SetOccupation(2, CMOList::Single);
    list.SetEnergy(0, -20.5);
    list.SetSymmetry(0, QStringLiteral("A1"));
    list.SetEnergy(6, 1.0);
    list.SetOccupation(-1, CMOList::Double);
    // Two pairs and one single electron: 2 + 2 + 1.
    EXPECT_EQ(list.ElectronCount(), 5);
    EXPECT_EQ(list.OccupiedCount(), 3);
    EXPECT_EQ(list.DoublyOccupiedCount(), 2);
    EXPECT_EQ(list.SinglyOccupiedCount(), 1);
    EXPECT_EQ(list.EmptyCount(), 3);
    EXPECT_DOUBLE_EQ(list.Energy(0), -20.5);
    EXPECT_TRUE(std::isinf(list.Energy(6)));
    EXPECT_EQ(list.Symmetry(0), QStringLiteral("A1"));
    EXPECT_EQ(list.Occupation(9), 0);
    EXPECT_EQ(list.FileIndex(5), 5);
    EXPECT_EQ(list.FileIndex(6), -1);

    // The two doubly occupied orbitals remain and the single one is cut off, so 4 electrons are
    // left.
    list.Truncate(2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ElectronCount(), 4);
    list.Truncate(5);
    EXPECT_EQ(list.Count(), 2);
}

TEST(MODataTest, TwoListsGiveUnrestrictedDataAndOneRestricted)
{
    const CMOList alpha = Orbitals(4, 3, CMOList::Single, 1);
    const CMOList beta = Orbitals(4, 2, CMOList::Single, 1);

    CMOData unrestricted(&alpha, &beta);
    EXPECT_EQ(unrestricted.WfnType(), 2);
    EXPECT_TRUE(unrestricted.IsOpenShell());
    ASSERT_NE(unrestricted.AlphaList(), nullptr);
    ASSERT_NE(unrestricted.BetaList(), nullptr);
    EXPECT_NE(unrestricted.AlphaList(), &alpha); // copies, not the reader's lists
    EXPECT_EQ(unrestricted.BetaList()->OccupiedCount(), 2);
    EXPECT_EQ(unrestricted.SourceType(), 1);

    CMOData restricted(&alpha, nullptr);
    EXPECT_EQ(restricted.WfnType(), 1);
    EXPECT_FALSE(restricted.IsOpenShell());
    EXPECT_EQ(restricted.BetaList(), nullptr);

    // Without an alpha list the beta list is not used, and the data counts as empty.
    CMOData none(nullptr, &beta);
    EXPECT_EQ(none.WfnType(), 0);
    EXPECT_EQ(none.AlphaList(), nullptr);
    EXPECT_EQ(none.SourceType(), 0);
}

TEST(MODataTest, TypeZeroHidesTheListsAndTheirTypeBringsThemBack)
{
    const CMOList alpha = Orbitals(4, 3, CMOList::Single, 2);
    CMOData data(&alpha, nullptr);
    QSignalSpy typeChanged(&data, &CMOData::wfnTypeChanged);
    data.SetWfnType(0);
    EXPECT_EQ(data.AlphaList(), nullptr);
    EXPECT_EQ(data.SourceType(), 2); // the lists are still held
    data.SetWfnType(0);
    EXPECT_EQ(typeChanged.count(), 1); // an unchanged type emits nothing
    data.SetWfnType(3);
    ASSERT_NE(data.SpinOccupationList(), nullptr);
    EXPECT_EQ(data.SpinOccupationList()->OccupiedCount(), 3); // from 0 nothing is converted
    EXPECT_EQ(data.UnrestrictedBetaList(), nullptr);
    // 9 is not a valid type, so 3 stays. The signal count still rises from 1 to 3 over the last
    // two calls, so a refused type is announced too.
    data.SetWfnType(9);
    EXPECT_EQ(data.WfnType(), 3);
    EXPECT_EQ(typeChanged.count(), 3);
}

TEST(MODataTest, AssignmentCopiesTheListsAndDropsThoseTheSourceLacks)
{
    const CMOList alpha = Orbitals(4, 3, CMOList::Single);
    const CMOList beta = Orbitals(4, 1, CMOList::Single);
    CMOData target(&alpha, &beta);
    const CMOList other = Orbitals(5, 2, CMOList::Double, 2);
    CMOData source(&other, nullptr);
    QSignalSpy typeChanged(&target, &CMOData::wfnTypeChanged);

    target = source;
    EXPECT_EQ(typeChanged.count(), 0);
    EXPECT_EQ(target.WfnType(), 1);
    ASSERT_NE(target.AlphaList(), nullptr);
    EXPECT_EQ(target.AlphaList()->Count(), 5);
    EXPECT_NE(target.AlphaList(), source.AlphaList());
    // The beta list is gone, so type 2 cannot be taken and the type falls back to 1. That is why
    // the two objects still compare equal below.
    target.SetWfnType(2);
    EXPECT_EQ(target.BetaList(), nullptr); // the beta orbitals went with the assignment
    EXPECT_TRUE(target == source);
    // The list returned here is the target's own copy, so the selection does not reach the source.
    target.AlphaList()->SetSelected(0, true);
    EXPECT_FALSE(target == source); // the lists are compared, not only the type
}

TEST(MODataTest, ElectronAndSelectionCountsFollowTheWaveFunctionType)
{
    // Restricted: 3 doubly and 1 singly occupied orbitals, 4 frozen-core
    // electrons.
    CMOList restrictedList = Orbitals(6, 3, CMOList::Double);
    restrictedList.SetOccupation(3, CMOList::Single);
    restrictedList.SetFrozenCoreElectrons(4);
    restrictedList.SetSelected(2, true);
    restrictedList.SetSelected(3, true);
    restrictedList.SetSelected(4, true);
    const CMOData restricted(&restrictedList, nullptr);
    // The singly occupied orbital counts as alpha, and with the core included each spin gets half
    // of the 4 frozen electrons.
    EXPECT_EQ(restricted.AlphaElectronCount(false), 4);
    EXPECT_EQ(restricted.BetaElectronCount(false), 3);
    EXPECT_EQ(restricted.ElectronCount(false), 7);
    EXPECT_EQ(restricted.AlphaElectronCount(true), 6);
    EXPECT_EQ(restricted.BetaElectronCount(true), 5);
    EXPECT_EQ(restricted.ElectronCount(true), 11);
    EXPECT_EQ(restricted.SelectedMOCount(), 3);
    EXPECT_EQ(restricted.SelectedElectronCount(), 3);

    // Unrestricted: alpha and beta lists count apart, frozen cores whole.
    CMOList alpha = Orbitals(5, 3, CMOList::Single);
    alpha.SetFrozenCoreElectrons(2);
    alpha.SetSelected(0, true);
    CMOList beta = Orbitals(5, 2, CMOList::Single);
    beta.SetFrozenCoreElectrons(2);
    beta.SetSelected(4, true);
    const CMOData unrestricted(&alpha, &beta);
    EXPECT_EQ(unrestricted.AlphaElectronCount(true), 5);
    EXPECT_EQ(unrestricted.BetaElectronCount(true), 4);
    EXPECT_EQ(unrestricted.ElectronCount(false), 5);
    EXPECT_EQ(unrestricted.ElectronCount(true), 9);
    EXPECT_EQ(unrestricted.SelectedMOCount(), 2);
    EXPECT_EQ(unrestricted.SelectedElectronCount(), 1);

    // Spin 0 is alpha and 1 is beta. The selected alpha orbital is occupied and the beta one is
    // empty, which gives one of each kind below.
    EXPECT_EQ(unrestricted.SelectedMOCountForSpin(0), 1);
    EXPECT_EQ(unrestricted.SelectedMOCountForSpin(1), 1);
    EXPECT_EQ(unrestricted.SelectedOccupiedMOCount(), 1);
    EXPECT_EQ(unrestricted.SelectedEmptyMOCount(), 1);
    // Alpha minus beta electrons plus one: 3 - 2 + 1.
    EXPECT_EQ(unrestricted.Multiplicity(), 2);

    const CMOData none;
    EXPECT_EQ(none.ElectronCount(true), 0);
    EXPECT_EQ(none.SelectedMOCount(), 0);
    // Without lists the answer is 0, not the 1 that the formula would give for no electrons.
    EXPECT_EQ(none.Multiplicity(), 0);
}

// Restricted data with 3 doubly and 1 singly occupied orbitals of 6.
CMOList RestrictedOpenShell()
{
    // The occupations are 2, 2, 2, 1, 0, 0, which makes 7 electrons.
    CMOList list = Orbitals(6, 3, CMOList::Double);
    list.SetOccupation(3, CMOList::Single);
    return list;
}

// A null list gives an empty vector, so a list that should exist but does not shows up as a failed
// comparison.
std::vector<int> OccupationsOf(const CMOList* list)
{
    std::vector<int> occupations;
    for (int p = 0; list && p < list->Count(); ++p)
        occupations.push_back(list->Occupation(p));
    return occupations;
}

TEST(MODataTest, OpenShellSplitsTheRestrictedOccupationsAndClosingMergesThem)
{
    CMOList list = RestrictedOpenShell();
    // Each spin gets 5 of the 10 frozen electrons: 4 + 5 = 9 alpha and 3 + 5 = 8 beta, 17 in
    // total.
    list.SetFrozenCoreElectrons(10);
    CMOData data(&list, nullptr);
    EXPECT_TRUE(data.IsRestrictedOpenShell());
    EXPECT_EQ(data.Multiplicity(), 2);
    EXPECT_EQ(data.AlphaElectronCount(true), 9);
    EXPECT_EQ(data.BetaElectronCount(true), 8);
    EXPECT_EQ(data.ElectronCount(true), 17);
    QSignalSpy typeChanged(&data, &CMOData::wfnTypeChanged);

    // Every pair is split into one electron per spin and the single electron stays with alpha. The
    // frozen core is halved in the same step, so the total stays 17.
    data.SetOpenShell(true);
    EXPECT_EQ(data.WfnType(), 3); // no beta orbitals: the spin occupations take the beta electrons
    EXPECT_EQ(OccupationsOf(data.AlphaList()), std::vector<int>({ 1, 1, 1, 1, 0, 0 }));
    EXPECT_EQ(OccupationsOf(data.BetaList()), std::vector<int>({ 1, 1, 1, 0, 0, 0 }));
    EXPECT_EQ(data.AlphaList()->FrozenCoreElectrons(), 5);
    EXPECT_EQ(data.BetaList()->FrozenCoreElectrons(), 5);
    EXPECT_EQ(data.ElectronCount(true), 17);
    EXPECT_EQ(data.Multiplicity(), 2);
    data.SetOpenShell(true); // open already: nothing
    EXPECT_EQ(typeChanged.count(), 1);

    // Closing adds the two lists position by position, so 1 + 1 becomes 2 and the lone alpha
    // electron stays single. The frozen halves add up to 10 again.
    data.SetOpenShell(false);
    EXPECT_EQ(data.WfnType(), 1);
    EXPECT_EQ(OccupationsOf(data.AlphaList()), OccupationsOf(&list));
    EXPECT_EQ(data.AlphaList()->FrozenCoreElectrons(), 10);
    EXPECT_EQ(typeChanged.count(), 2);

    // With type 0 there is nothing to close, so neither the type nor a signal may come out of it.
    CMOData empty;
    QSignalSpy emptyChanged(&empty, &CMOData::wfnTypeChanged);
    empty.SetOpenShell(false);
    EXPECT_EQ(emptyChanged.count(), 0);
}

TEST(MODataTest, ConversionsBetweenTheTwoOpenShellForms)
{
    // The alpha orbitals are filled in pairs and the beta ones are empty, so the later split has
    // to fill the beta list itself for the check to pass.
    CMOList alpha = Orbitals(4, 3, CMOList::Double);
    CMOList beta = Orbitals(4, 0, CMOList::Single);
    CMOData data(&alpha, &beta);
    // The beta orbitals are hidden by type 1 but still held, which is what allows type 2 on the
    // next line.
    data.SetWfnType(1);
    data.SetWfnType(2); // restricted to unrestricted splits into the beta orbitals
    EXPECT_EQ(OccupationsOf(data.UnrestrictedBetaList()), std::vector<int>({ 1, 1, 1, 0 }));
    // Takes one beta electron away, leaving 3 alpha and 2 beta. The conversion has to carry this
    // change along, and the multiplicity is then 3 - 2 + 1 = 2.
    data.BetaList()->SetOccupation(2, CMOList::Empty);
    data.SetWfnType(3); // the beta occupations move to the spin-occupation list
    EXPECT_EQ(OccupationsOf(data.SpinOccupationList()), std::vector<int>({ 1, 1, 0, 0 }));
    EXPECT_EQ(data.Multiplicity(), 2);
    // Type 3 is open already, so it stays, although beta orbitals exist and type 2 would be
    // possible.
    data.SetOpenShell(true);
    EXPECT_EQ(data.WfnType(), 3);
    int first = 0;
    // Orbitals are numbered from 1 through both spins. With 4 alpha orbitals the first beta one is
    // number 5.
    EXPECT_EQ(data.SpinList(true, &first), data.SpinOccupationList());
    EXPECT_EQ(first, 5);
    EXPECT_EQ(data.SpinList(false, &first), data.AlphaList());
    EXPECT_EQ(first, 1);
    data.SetWfnType(1);
    // A marker value: when there is no beta side, the number passed in has to be left alone.
    first = -1;
    EXPECT_EQ(data.SpinList(true, &first), nullptr);
    EXPECT_EQ(first, -1);
}

TEST(MODataTest, AlphaOnlyDataCannotBecomeUnrestrictedButSaySo)
{
    const CMOList alpha = Orbitals(4, 2, CMOList::Double);
    CMOData data(&alpha, nullptr);
    QSignalSpy typeChanged(&data, &CMOData::wfnTypeChanged);
    // No beta orbitals are held, so the type stays 1 and the pairs are not split. One signal is
    // still sent, so a listener learns that its request had no effect.
    data.SetWfnType(2);
    EXPECT_EQ(data.WfnType(), 1);
    EXPECT_EQ(OccupationsOf(data.AlphaList()), std::vector<int>({ 2, 2, 0, 0 }));
    EXPECT_EQ(typeChanged.count(), 1);
}

// Unrestricted data of 6 orbitals per spin with na alpha and nb beta
// electrons in the lowest orbitals.
CMOData* Unrestricted(int alphaElectrons, int betaElectrons)
{
    // Both lists are locals, which works because CMOData keeps copies. The object returned belongs
    // to the caller.
    const CMOList alpha = Orbitals(6, alphaElectrons, CMOList::Single);
    const CMOList beta = Orbitals(6, betaElectrons, CMOList::Single);
    return new CMOData(&alpha, &beta);
}

// Electrons per spin before the change, the total asked for, and the electrons per spin expected
// after it.
struct ElectronCase
{
    const char* name;
    int alpha;
    int beta;
    int count;
    int alphaAfter;
    int betaAfter;
};

class MODataElectronTest : public ::testing::TestWithParam<ElectronCase>
{
};

TEST_P(MODataElectronTest, ElectronsPairUpTheAlphaExcessOrComeOutOfIt)
{
    const ElectronCase& c = GetParam();
    std::unique_ptr<CMOData> data(Unrestricted(c.alpha, c.beta));
    QSignalSpy occChanged(data.get(), &CMOData::occChanged);
    // With false the frozen core stays out of the number asked for.
    data->SetElectronCount(c.count, false);
    EXPECT_EQ(data->AlphaList()->OccupiedCount(), c.alphaAfter);
    EXPECT_EQ(data->BetaList()->OccupiedCount(), c.betaAfter);
    // A signal goes out whenever the requested total differs from the present one, even if the
    // request cannot be met and the lists stay the same.
    EXPECT_EQ(occChanged.count(), c.count == c.alpha + c.beta ? 0 : 1);
}

// Added electrons first pair up the excess and the rest is shared: 3 and 2 plus three become 3 and
// 3, then 4 and 4. Removed ones first come out of the excess: 3 and 2 minus three become 2 and 2,
// then 1 and 1. Without excess a single removed electron leaves the beta list. The two lists
// together hold 12, so 13 changes nothing, and neither does -1.
INSTANTIATE_TEST_SUITE_P(Rules, MODataElectronTest,
                         ::testing::Values(ElectronCase { "Unchanged", 3, 2, 5, 3, 2 },
                                           ElectronCase { "OneMorePairsTheExcess", 3, 2, 6, 3, 3 },
                                           ElectronCase { "ThreeMore", 3, 2, 8, 4, 4 },
                                           ElectronCase { "TwoMoreWithoutExcess", 2, 2, 6, 3, 3 },
                                           ElectronCase { "OneFewerFromTheExcess", 3, 2, 4, 2, 2 },
                                           ElectronCase { "ThreeFewer", 3, 2, 2, 1, 1 },
                                           ElectronCase { "OneFewerWithoutExcess", 2, 2, 3, 2, 1 },
                                           ElectronCase { "BetaExcessTakesTheAddedOnesToo", 1, 3, 6, 3, 3 },
                                           // The beta list could take its share, the alpha list not: a
                                           // half-made change would leave a spin nobody asked for.
                                           ElectronCase { "MoreThanTheListsCanTake", 3, 2, 13, 3, 2 },
                                           ElectronCase { "MoreRemovedThanHeld", 3, 2, -1, 3, 2 }),
                         [](const ::testing::TestParamInfo<ElectronCase>& info) { return std::string(info.param.name); });

TEST(MODataTest, RestrictedElectronCountCountsTheFrozenCore)
{
    CMOList list = Orbitals(5, 2, CMOList::Double);
    list.SetFrozenCoreElectrons(4);
    CMOData data(&list, nullptr);
    // Of the 11 electrons 4 are in the frozen core. The other 7 fill the list from the bottom as
    // three pairs and one single.
    data.SetElectronCount(11, true);
    EXPECT_EQ(OccupationsOf(data.AlphaList()), std::vector<int>({ 2, 2, 2, 1, 0 }));
    EXPECT_EQ(data.ElectronCount(true), 11);
}

TEST(MODataTest, MultiplicityMovesElectronsBetweenSpinsOrUnpairsThem)
{
    std::unique_ptr<CMOData> data(Unrestricted(3, 3));
    // Both spins get the same rising energies, so the order by energy is the order in the list.
    for (int p = 0; p < 6; ++p) {
        data->AlphaList()->SetEnergy(p, 0.1 * p);
        data->BetaList()->SetEnergy(p, 0.1 * p);
    }
    QSignalSpy occChanged(data.get(), &CMOData::occChanged);
    // The multiplicity goes from 1 to 2, and since moving one electron changes it by 2, none is
    // moved. The signal is sent all the same.
    data->SetMultiplicity(2); // odd change: half of it is 0
    EXPECT_EQ(occChanged.count(), 1);
    EXPECT_EQ(OccupationsOf(data->AlphaList()), std::vector<int>({ 1, 1, 1, 0, 0, 0 }));
    // A change of 2 moves one electron: the highest beta one goes to the lowest empty alpha
    // orbital, which gives 4 - 2 + 1 = 3.
    data->SetMultiplicity(3);
    EXPECT_EQ(OccupationsOf(data->AlphaList()), std::vector<int>({ 1, 1, 1, 1, 0, 0 }));
    EXPECT_EQ(OccupationsOf(data->BetaList()), std::vector<int>({ 1, 1, 0, 0, 0, 0 }));
    EXPECT_EQ(data->Multiplicity(), 3);
    // The value is already 3, so no further signal may come; the count of 2 is from the two calls
    // before.
    data->SetMultiplicity(3);
    EXPECT_EQ(occChanged.count(), 2);

    // No alpha orbital is left for the unpaired electron: the beta list
    // keeps its electron instead of losing it.
    std::unique_ptr<CMOData> full(Unrestricted(6, 5));
    QSignalSpy fullChanged(full.get(), &CMOData::occChanged);
    // The multiplicity is 6 - 5 + 1 = 2, so 4 would take one more alpha orbital, but all 6 are
    // occupied.
    full->SetMultiplicity(4);
    EXPECT_EQ(full->AlphaList()->OccupiedCount(), 6);
    EXPECT_EQ(full->BetaList()->OccupiedCount(), 5);
    EXPECT_EQ(full->ElectronCount(false), 11);
    EXPECT_EQ(fullChanged.count(), 1);

    CMOList list = Orbitals(4, 2, CMOList::Double);
    CMOData restricted(&list, nullptr);
    // In a restricted list a pair is broken instead: one electron of the second orbital moves up
    // to the third, and two single electrons give multiplicity 3.
    restricted.SetMultiplicity(3);
    EXPECT_EQ(OccupationsOf(restricted.AlphaList()), std::vector<int>({ 2, 1, 1, 0 }));
    EXPECT_EQ(restricted.Multiplicity(), 3);
}

TEST(MODataTest, ActiveSpaceIsSharedOutBetweenTheSpins)
{
    std::unique_ptr<CMOData> data(Unrestricted(3, 3));
    QSignalSpy selectedChanged(data.get(), &CMOData::selectedChanged);
    // Four electrons in four orbitals are split evenly, two electrons in two orbitals for each
    // spin.
    data->SelectActiveSpace(4, 4);
    EXPECT_EQ(data->SelectedMOCountForSpin(0), 2);
    EXPECT_EQ(data->SelectedMOCountForSpin(1), 2);
    EXPECT_EQ(data->AlphaList()->SelectedElectrons(), 2);
    EXPECT_EQ(data->BetaList()->SelectedElectrons(), 2);
    data->SelectActiveSpace(4, 4); // the same space: nothing
    EXPECT_EQ(selectedChanged.count(), 1);
    // With odd numbers the extra electron and the extra orbital both go to alpha, so 3 in 3
    // becomes 2 in 2 and 1 in 1.
    data->SelectActiveSpace(3, 3);
    EXPECT_EQ(data->AlphaList()->SelectedElectrons(), 2);
    EXPECT_EQ(data->AlphaList()->SelectedCount(), 2);
    EXPECT_EQ(data->BetaList()->SelectedElectrons(), 1);
    EXPECT_EQ(data->BetaList()->SelectedCount(), 1);
}

TEST(MODataTest, PermutedWhenAListNeedsAnotherOrderThanItsNatural)
{
    CMOList list = Orbitals(4, 2, CMOList::Double);
    CMOData data(&list, nullptr);
    EXPECT_FALSE(data.IsPermuted());
    data.AlphaList()->SetSelected(0, true); // the active space moves orbital 1 behind the inactive ones
    EXPECT_TRUE(data.IsPermuted());
    // Type 0 hides the list, so its changed order no longer counts.
    data.SetWfnType(0);
    EXPECT_FALSE(data.IsPermuted());
}

TEST(MODataTest, CubesAreFiledWithTheListOfTheirSpin)
{
    CubeField field;
    // A grid of two points along each axis keeps the file small; the numbers of the orbitals are
    // what matters here.
    field.counts[0] = field.counts[1] = field.counts[2] = 2;
    field.orbitals = { 3, 6, 20 }; // alpha 3, beta 2 of 4, and one beyond both
    field.title2 = "MO coefficients";
    const QString path = field.Write();
    // Neither list has any electrons, so the cubes have to be assigned by orbital number alone.
    const CMOList alpha(4, 1);
    const CMOList beta(4, 1);
    CMOData data(&alpha, &beta);
    // The numbers run through alpha and then beta: 3 is an alpha orbital, 6 is 6 - 4 = 2 in the
    // beta list, and 20 lies beyond the 8 there are. When true is returned the data has taken over
    // the cube, so the test does not delete it.
    EXPECT_TRUE(data.AddCubes(new CCube(path, 0)));
    ASSERT_EQ(data.AlphaList()->Cubes().size(), 1);
    ASSERT_EQ(data.BetaList()->Cubes().size(), 1);
    EXPECT_EQ(data.AlphaList()->CubeForMO(3)->flag, 1);
    // The beta list is asked with the number used in the file, 6, not with its own position 2.
    EXPECT_EQ(data.BetaList()->CubeForMO(6)->flag, 1);

    // Without lists no orbital can be matched, so the cube is refused and stays with the test.
    CMOData none;
    CCube* kept = new CCube(path, 1);
    EXPECT_FALSE(none.AddCubes(kept)); // the caller keeps what was not taken
    delete kept;
}

} // namespace
