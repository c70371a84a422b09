// Atom groups: the default classes and groups, membership rules of the
// default and ONIOM groups, the counters and texts for the engine input,
// electron counts, class management and copying.

#include "../atomlistsupport.h"

#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/oniomdata.h"
#include "utils/core/colortag.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

using testatomlist::Fill;

namespace {

// Each test starts from a fresh list of water and a carbon. AtomAt counts from 0 while tags count
// from 1, so the carbon is AtomAt(3) with tag 4.
class AtomGroups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fill(list, { { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 }, { 6, 3, 0, 0 } });
    }
    CAtomGroupList& groups() { return list.GetGroups(); }
    // Joining and leaving work through this const reference because membership is kept in the
    // atoms, as selection data or as the ONIOM layer, and not in the group. The group is looked up
    // anew on each call, so no position is held across edits of the list.
    const CAtomGroup& group(const char* className, const char* name)
    {
        const int index = groups().FindGroup(className, name);
        EXPECT_GE(index, 0) << name;
        return groups()[size_t(index)];
    }
    int indexOf(const char* className, const char* name) { return groups().FindGroup(className, name); }

    CAtomList list;
};

// One expected group; its row number is also its expected index in a new list.
struct DefaultGroupRow
{
    const char* className;
    const char* name;
    int kind;
    int value;
};

// The order of the rows is part of the expectation. Kinds are written as plain numbers, so
// renumbering the kind constants shows up here. Further groups of a class can share a kind, as
// Freeze (-2) and Freeze (-3) do, and are then told apart by their value.
const DefaultGroupRow DefaultGroupTable[] = {
    { "ONIOM Layer", "ONIOM Layer (High)", 0, 2 },
    { "ONIOM Layer", "ONIOM Layer (Medium)", 1, 1 },
    { "ONIOM Layer", "ONIOM Layer (Low)", 2, 0 },
    { "Freeze", "Freeze (No)", 3, 0 },
    { "Freeze", "Freeze (Yes)", 4, -1 },
    { "Freeze", "Freeze (-2)", 5, -2 },
    { "Freeze", "Freeze (-3)", 5, -3 },
    { "Counterpoise", "Counterpoise (1)", 6, 1 },
    { "Counterpoise", "Counterpoise (2)", 7, 2 },
    { "Counterpoise", "Counterpoise (3)", 7, 3 },
    { "Initial Guess", "Initial Guess (1)", 8, 1 },
    { "Initial Guess", "Initial Guess (2)", 9, 2 },
    { "Initial Guess", "Initial Guess (3)", 9, 3 },
    { "NMR Spin-Spin", "NMR Spin-Spin (Yes)", 10, 1 },
    { "NMR Spin-Spin", "NMR Spin-Spin (No)", 11, 0 },
    { "Select Normal Modes", "Select Normal Modes (No)", 12, 0 },
    { "Select Normal Modes", "Select Normal Modes (Yes)", 13, 1 },
    { "Korvane Fragment", "Korvane Fragment (1)", 14, 1 },
    { "Korvane Fragment", "Korvane Fragment (2)", 15, 2 },
    { "Korvane Fragment", "Korvane Fragment (3)", 15, 3 },
};

} // namespace

TEST_F(AtomGroups, NewListHoldsTheDefaultClassesAndGroups)
{
    const QStringList classes = { "ONIOM Layer",   "Freeze",        "Counterpoise",    "Initial Guess",
                                  "NMR Spin-Spin", "Select Normal Modes", "Korvane Fragment" };
    EXPECT_EQ(groups().GetClassNames(), classes);
    // Stops the test on a wrong count, as the loop below indexes twenty groups.
    ASSERT_EQ(groups().GroupCount(), 20);
    for (size_t i = 0; i < 20; ++i) {
        const CAtomGroup& g = groups()[i];
        SCOPED_TRACE(DefaultGroupTable[i].name);
        EXPECT_EQ(g.m_ClassName, DefaultGroupTable[i].className);
        EXPECT_EQ(g.m_Name, DefaultGroupTable[i].name);
        EXPECT_EQ(g.m_Kind, DefaultGroupTable[i].kind);
        EXPECT_EQ(g.m_Value, DefaultGroupTable[i].value);
        EXPECT_EQ(g.m_DisplayState, 0);
        EXPECT_EQ(g.m_HighlightState, 0);
    }
    // Flags: exclusive, fixed groups, removable, renamable.
    EXPECT_TRUE(groups().HasFixedGroups("ONIOM Layer"));
    // Freeze may gain and lose groups, which the removal test relies on when it takes out Freeze
    // (-2).
    EXPECT_FALSE(groups().HasFixedGroups("Freeze"));
    EXPECT_TRUE(groups().HasFixedGroups("Select Normal Modes"));
    for (const QString& name : classes) {
        EXPECT_TRUE(groups().IsClassExclusive(name));
        EXPECT_FALSE(groups().IsClassRemovable(name));
        EXPECT_FALSE(groups().IsClassRenamable(name));
    }
}

TEST_F(AtomGroups, GroupsTakePaletteColoursByTheirPlaceInTheirClass)
{
    EXPECT_EQ(group("ONIOM Layer", "ONIOM Layer (High)").m_Color, QColor(CColorTag::colortable[0].value));
    EXPECT_EQ(group("Korvane Fragment", "Korvane Fragment (1)").m_Color, QColor(CColorTag::colortable[0].value));
    EXPECT_EQ(group("Freeze", "Freeze (Yes)").m_Color, QColor(CColorTag::colortable[1].value));
    // Freeze (-3) is the fourth group of its class and so takes colour 3, whatever its place in
    // the whole list.
    EXPECT_EQ(group("Freeze", "Freeze (-3)").m_Color, QColor(CColorTag::colortable[3].value));
    // The class has not been added before: adding a group to an unknown class creates it, and
    // unlike the built-in ones it can be removed and renamed.
    const CAtomGroup* added = groups().AddGroup("Mine", "First", UserDefaultKind, 0, 0, 0);
    EXPECT_EQ(added->m_Color, QColor(CColorTag::colortable[0].value));
    EXPECT_TRUE(groups().IsClassRemovable("Mine"));
    EXPECT_TRUE(groups().IsClassRenamable("Mine"));
}

TEST_F(AtomGroups, EveryAtomStartsInTheDefaultGroups)
{
    for (const char* name : { "ONIOM Layer (High)", "Freeze (No)", "Counterpoise (1)", "Initial Guess (1)",
                              "NMR Spin-Spin (Yes)", "Select Normal Modes (No)", "Korvane Fragment (1)" }) {
        // The class name is the part of the group name before the bracket, so "Freeze (No)" is
        // looked up in "Freeze".
        const int index = groups().FindGroup(QString(name).section(" (", 0, 0), name);
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(groups()[size_t(index)].CountAtoms(&list), 4) << name;
    }
    EXPECT_EQ(group("Freeze", "Freeze (Yes)").CountAtoms(&list), 0);
    EXPECT_EQ(groups().CountUsedFragments(&list), 1);
    EXPECT_EQ(groups().CountUsedCounterpoiseGroups(&list, false), 1);
    EXPECT_EQ(groups().CountUsedInitialGuessGroups(&list, false), 1);
    // The default Freeze group is not counted, so nothing frozen gives 0, whereas the counters
    // above give 1 for their default group.
    EXPECT_EQ(groups().CountUsedFreezeGroups(&list), 0);
    EXPECT_FALSE(groups().HasExcludedNMRAtoms(&list));
    EXPECT_EQ(groups().FragmentChargeMultText(&list), "0 1");
}

TEST_F(AtomGroups, FreezingAndThawingAnAtom)
{
    CAtom* atom = list.AtomAt(3);
    group("Freeze", "Freeze (Yes)").SetAtomMember(&list, atom, true);
    EXPECT_EQ(groups().FindGroupOfAtom("Freeze", &list, atom), indexOf("Freeze", "Freeze (Yes)"));
    EXPECT_EQ(groups().GroupValueOfAtom("Freeze", &list, atom), -1);
    EXPECT_EQ(groups().CountUsedFreezeGroups(&list), 1);

    // Exclusive: moving to another frozen group leaves the first.
    group("Freeze", "Freeze (-2)").SetAtomMember(&list, atom, true);
    EXPECT_FALSE(group("Freeze", "Freeze (Yes)").ContainsAtom(&list, atom));
    EXPECT_EQ(groups().GroupValueOfAtom("Freeze", &list, atom), -2);

    group("Freeze", "Freeze (-2)").RemoveAtomMember(&list, atom, true);
    EXPECT_EQ(groups().FindGroupOfAtom("Freeze", &list, atom), indexOf("Freeze", "Freeze (No)"));
    // Being in the default group needs no stored entry, so the atom's selection data has to be
    // gone once its last other group is left.
    EXPECT_FALSE(atom->HasSelectionData());

    // Joining the default group leaves the other group.
    group("Freeze", "Freeze (Yes)").SetAtomMember(&list, atom, true);
    // Nothing is stored for Freeze (No) itself; joining it means dropping the entry for Freeze
    // (Yes), after which the value reads 0.
    group("Freeze", "Freeze (No)").SetAtomMember(&list, atom, true);
    EXPECT_EQ(groups().GroupValueOfAtom("Freeze", &list, atom), 0);
}

TEST_F(AtomGroups, NonExclusiveJoinOfTheDefaultGroupLeavesEveryOtherGroup)
{
    CAtom* atom = list.AtomAt(0);
    group("Freeze", "Freeze (Yes)").SetAtomMember(&list, atom, false);
    // With exclusive off, the atom is in both frozen groups at once.
    group("Freeze", "Freeze (-2)").SetAtomMember(&list, atom, false);
    EXPECT_TRUE(group("Freeze", "Freeze (Yes)").ContainsAtom(&list, atom));
    // An atom belongs to the default group only while it is in no other group of the class, so
    // both memberships have to go. Dropping just the first would keep it out.
    group("Freeze", "Freeze (No)").SetAtomMember(&list, atom, false);
    EXPECT_TRUE(group("Freeze", "Freeze (No)").ContainsAtom(&list, atom));
}

TEST_F(AtomGroups, ONIOMGroupsFollowTheLayers)
{
    CAtom* atom = list.AtomAt(0);
    // High is the default layer, so an atom leaving it needs somewhere to go and gets Medium.
    // Leaving Medium, at the end of this test, leads back to High.
    group("ONIOM Layer", "ONIOM Layer (High)").RemoveAtomMember(&list, atom, true);
    EXPECT_EQ(atom->GetONIOMData().m_Layer, CONIOMData::Medium);
    EXPECT_TRUE(group("ONIOM Layer", "ONIOM Layer (Medium)").ContainsAtom(&list, atom));

    group("ONIOM Layer", "ONIOM Layer (Low)").SetAtomMember(&list, list.AtomAt(1), true);
    group("ONIOM Layer", "ONIOM Layer (Low)").SetAtomMember(&list, list.AtomAt(2), true);
    // Clearing High must not pull in or move the atoms that are in Low.
    group("ONIOM Layer", "ONIOM Layer (High)").ClearAtoms(&list);
    EXPECT_EQ(list.AtomAt(1)->GetONIOMData().m_Layer, CONIOMData::Low);
    // Clearing another layer returns its atoms to High; the Medium atom is not touched.
    group("ONIOM Layer", "ONIOM Layer (Low)").ClearAtoms(&list);
    EXPECT_EQ(list.AtomAt(1)->GetONIOMData().m_Layer, CONIOMData::High);
    EXPECT_EQ(list.AtomAt(2)->GetONIOMData().m_Layer, CONIOMData::High);
    EXPECT_EQ(atom->GetONIOMData().m_Layer, CONIOMData::Medium);

    group("ONIOM Layer", "ONIOM Layer (Medium)").RemoveAtomMember(&list, atom, true);
    EXPECT_EQ(atom->GetONIOMData().m_Layer, CONIOMData::High);
}

TEST_F(AtomGroups, SetAtomsMemberMakesExactlyTheGivenAtomsMembers)
{
    const CAtomGroup& second = group("Korvane Fragment", "Korvane Fragment (2)");
    // Sets the whole membership: atoms not named leave the group. The tags may come in any order,
    // and GetAtomTags lists them in the order of the atoms, here 2 then 4.
    second.SetAtomsMember(&list, { 4, 2 }, true);
    QList<int> tags;
    second.GetAtomTags(&list, tags);
    EXPECT_EQ(tags, QList<int>({ 2, 4 }));
    // The same list is passed again and must hold only the new result, so GetAtomTags replaces
    // what was there.
    group("Korvane Fragment", "Korvane Fragment (1)").GetAtomTags(&list, tags);
    EXPECT_EQ(tags, QList<int>({ 1, 3 }));

    // Atoms 2 and 4 drop out because they are not named.
    second.SetAtomsMember(&list, { 1 }, true);
    second.GetAtomTags(&list, tags);
    EXPECT_EQ(tags, QList<int>({ 1 }));

    group("ONIOM Layer", "ONIOM Layer (Low)").SetAtomsMember(&list, { 3 }, true);
    EXPECT_EQ(list.AtomAt(2)->GetONIOMData().m_Layer, CONIOMData::Low);
    // Leaving the High layer means Medium; a Low atom stays where it is.
    group("ONIOM Layer", "ONIOM Layer (High)").SetAtomsMember(&list, { 1, 2 }, true);
    EXPECT_EQ(list.AtomAt(3)->GetONIOMData().m_Layer, CONIOMData::Medium);
    EXPECT_EQ(list.AtomAt(2)->GetONIOMData().m_Layer, CONIOMData::Low);
    EXPECT_EQ(list.AtomAt(0)->GetONIOMData().m_Layer, CONIOMData::High);
}

TEST_F(AtomGroups, FragmentTextListsChargeAndSignedMultiplicity)
{
    CAtomGroup& second = groups()[size_t(indexOf("Korvane Fragment", "Korvane Fragment (2)"))];
    second.m_Charge = -1;
    second.m_SpinMultiplicity = 2;
    // Turns the sign of the multiplicity in the text, so 2 is written as -2.
    second.m_BetaUnpaired = true;
    second.SetAtomMember(&list, list.AtomAt(3), true);
    EXPECT_EQ(groups().FragmentChargeMultText(&list), "0 1 -1 -2");
    EXPECT_EQ(groups().CountUsedFragments(&list), 2);
    // No atom has left Counterpoise (1), so the second one counted here comes from the used
    // fragments, which the true argument brings in. With false, as for the initial guess below,
    // only the class's own groups count.
    EXPECT_EQ(groups().CountUsedCounterpoiseGroups(&list, true), 2);
    EXPECT_EQ(groups().CountUsedInitialGuessGroups(&list, false), 1);
}

TEST_F(AtomGroups, GroupsSharingAValueCountOncePerValue)
{
    // A second group with value 2: the first of that value is empty, the
    // second holds an atom; then both hold atoms.
    CAtomGroup* twin = groups().AddGroup("Korvane Fragment", "Twin", FragmentKind, 2, 0, 0);
    twin->m_Charge = 1;
    twin->m_SpinMultiplicity = 2;
    groups().back().SetAtomMember(&list, list.AtomAt(3), true);
    // Value 1 holds three atoms and value 2 the carbon. The empty first group of value 2 must not
    // hide the twin, whose charge 1 and multiplicity 2 go into the text.
    EXPECT_EQ(groups().CountUsedFragments(&list), 2);
    EXPECT_EQ(groups().FragmentChargeMultText(&list), "0 1 1 2");

    group("Korvane Fragment", "Korvane Fragment (2)").SetAtomMember(&list, list.AtomAt(1), true);
    EXPECT_EQ(groups().CountUsedFragments(&list), 2);
    // Once both groups of value 2 hold atoms, the first in the list supplies the pair: 0 1 is
    // written and the twin's 1 2 is not.
    EXPECT_EQ(groups().FragmentChargeMultText(&list), "0 1 0 1");
}

// The other counters of the engine input follow the same rule: a value that
// two groups share counts once, whichever of them holds the atoms.
struct SharedValueCase
{
    const char* className;
    // Kind of the added twin, which may differ from that of the group it shares the value with:
    // Freeze (Yes) has kind 4, its twin kind 5.
    int kind;
    int value;                                  // a value the class already has
    // A plain function pointer, so the lambdas in the table below cannot capture anything.
    int (*count)(const CAtomGroupList&, const CAtomList*);
    int countBefore;                            // every atom in the default group
};

// Builds on the common fixture, so every case gets its own fresh list and one case's twin cannot
// affect another.
class SharedValueCounters : public AtomGroups, public ::testing::WithParamInterface<SharedValueCase>
{
};

TEST_P(SharedValueCounters, CountEachValueOnce)
{
    const SharedValueCase& c = GetParam();
    const QString className = QString::fromLatin1(c.className);
    // Taken before the twin is added. It stays valid because new groups are appended and do not
    // shift earlier ones.
    const int first = groups().FindGroupByValue(className, c.value);
    ASSERT_GE(first, 0);
    groups().AddGroup(className, QStringLiteral("Twin"), c.kind, c.value, 0, 0);
    EXPECT_EQ(c.count(groups(), &list), c.countBefore) << "two empty groups of one value";

    // Only the second group of the value holds an atom.
    groups().back().SetAtomMember(&list, list.AtomAt(3), true);
    EXPECT_EQ(c.count(groups(), &list), c.countBefore + 1);

    // Both hold atoms: still one more than before.
    groups()[size_t(first)].SetAtomMember(&list, list.AtomAt(2), true);
    // Makes sure the first group really holds an atom; otherwise the last check would only repeat
    // the one before it.
    ASSERT_GT(groups()[size_t(first)].CountAtoms(&list), 0);
    EXPECT_EQ(c.count(groups(), &list), c.countBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(
    AtomGroups, SharedValueCounters,
    ::testing::Values(
        SharedValueCase{ "Freeze", 5, -1,
                         [](const CAtomGroupList& g, const CAtomList* l) { return g.CountUsedFreezeGroups(l); }, 0 },
        SharedValueCase{ "Counterpoise", 7, 2,
                         [](const CAtomGroupList& g, const CAtomList* l) {
                             return g.CountUsedCounterpoiseGroups(l, false);
                         },
                         1 },
        SharedValueCase{ "Initial Guess", 9, 2,
                         [](const CAtomGroupList& g, const CAtomList* l) {
                             return g.CountUsedInitialGuessGroups(l, false);
                         },
                         1 }),
    [](const ::testing::TestParamInfo<SharedValueCase>& info) {
        // GoogleTest does not accept spaces in a parameter name, so "Initial Guess" becomes
        // "InitialGuess".
        std::string name = info.param.className;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

// The two multiplicities are the one set before counting and the one expected after it.
struct ElectronCase
{
    std::vector<int> elements;
    int charge;
    int multiplicityBefore;
    int electrons;
    int multiplicityAfter;
};

class GroupElectronCount : public ::testing::TestWithParam<ElectronCase>
{
};

// Counting the electrons also corrects the group's multiplicity when the two do not fit, so the
// count has to be called before the multiplicity is read.
TEST_P(GroupElectronCount, CountsElectronsAndFitsTheMultiplicity)
{
    const ElectronCase& c = GetParam();
    CAtomList list;
    list.Reset(int(c.elements.size()));
    std::vector<int> tags;
    for (size_t i = 0; i < c.elements.size(); ++i) {
        list.AtomAt(int(i))->Set(c.elements[i], double(i), 0, 0);
        // SetAtomsMember picks atoms by tag, so tags matching the list in tags must be set before
        // it is called.
        list.AtomAt(int(i))->SetTag(int(i) + 1);
        tags.push_back(int(i) + 1);
    }
    CAtomGroupList& groups = list.GetGroups();
    CAtomGroup& g = groups[size_t(groups.FindGroup("Korvane Fragment", "Korvane Fragment (2)"))];
    g.SetAtomsMember(&list, tags, true);
    g.m_Charge = c.charge;
    g.m_SpinMultiplicity = c.multiplicityBefore;
    EXPECT_EQ(g.ElectronCount(&list), c.electrons);
    EXPECT_EQ(g.m_SpinMultiplicity, c.multiplicityAfter);
}

// Electrons are the sum of the atomic numbers less the charge: 8 + 1 + 1 = 10 for water, and 8 + 1
// - (-1) = 10 for the hydroxide case. An even count needs an odd multiplicity and an odd count an
// even one, so with 9 electrons both 1 and 3 become 2. The negative -3 is left as it is.
INSTANTIATE_TEST_SUITE_P(AtomGroups, GroupElectronCount,
                         ::testing::Values(ElectronCase { { 8, 1, 1 }, 0, 2, 10, 1 },
                                           ElectronCase { { 8, 1 }, 0, 1, 9, 2 },
                                           ElectronCase { { 8, 1 }, 0, 3, 9, 2 },
                                           ElectronCase { { 8, 1 }, -1, 2, 10, 1 },
                                           ElectronCase { { 8, 1 }, 0, -3, 9, -3 },
                                           // Open valences count as hydrogen, dummies not at all.
                                           ElectronCase { { 6, 112, 110 }, 0, 1, 7, 2 }));

// SetClassActive with false takes away the exclusive flag of the fragment class, but has no such
// effect on the five classes in the loop.
TEST_F(AtomGroups, BuiltInClassesKeepTheirExclusiveFlag)
{
    for (const char* name : { "ONIOM Layer", "Freeze", "Counterpoise", "Initial Guess", "NMR Spin-Spin" }) {
        groups().SetClassActive(name, false);
        EXPECT_TRUE(groups().IsClassExclusive(name)) << name;
    }
    groups().SetClassActive("Korvane Fragment", false);
    EXPECT_FALSE(groups().IsClassExclusive("Korvane Fragment"));
}

TEST_F(AtomGroups, RemovingAUserClassLeavesTheOthersAligned)
{
    // The three flags are fixed groups, removable and renamable. Both classes get opposite values,
    // so if removing First shifted the flags by one class, the checks on Second would fail.
    groups().AddClass("First", false, true, false);
    groups().AddClass("Second", true, false, true);
    const CAtomGroup* g = groups().AddGroup("First", "Member", UserKind, 1, 0, 0);
    g->SetAtomMember(&list, list.AtomAt(0), true);
    // The list is passed because the class's groups go too, and their entries have to be removed
    // from the atoms.
    groups().RemoveClass("First", &list);
    EXPECT_FALSE(groups().GetClassNames().contains("First"));
    EXPECT_EQ(groups().GroupCount(), 20);
    EXPECT_FALSE(list.AtomAt(0)->HasSelectionData());
    EXPECT_TRUE(groups().HasFixedGroups("Second"));
    EXPECT_FALSE(groups().IsClassRemovable("Second"));
    EXPECT_TRUE(groups().IsClassRenamable("Second"));
    EXPECT_TRUE(groups().IsClassExclusive("Second"));

    // The class has no groups yet, so its name must be kept apart from them. The second rename
    // below also has to reach the class name stored in a group.
    groups().RenameClass("Second", "Third");
    EXPECT_EQ(groups().GetClassNames().last(), "Third");
    groups().AddGroup("Third", "x", UserKind, 1, 0, 0);
    groups().RenameClass("Third", "Fourth");
    EXPECT_EQ(groups().back().m_ClassName, "Fourth");
}

TEST_F(AtomGroups, OnlyRemovableKindsAreRemoved)
{
    groups().RemoveGroup(&list, indexOf("Freeze", "Freeze (Yes)"));
    // An index past the end is ignored, just as a group that may not be removed is.
    groups().RemoveGroup(&list, 99);
    EXPECT_EQ(groups().GroupCount(), 20);
    const int movable = indexOf("Freeze", "Freeze (-2)");
    group("Freeze", "Freeze (-2)").SetAtomMember(&list, list.AtomAt(1), true);
    groups().RemoveGroup(&list, movable);
    EXPECT_EQ(groups().GroupCount(), 19);
    EXPECT_FALSE(list.AtomAt(1)->HasSelectionData());
    // The following group moves up into the freed index, so indices found before a removal no
    // longer fit the groups behind it.
    EXPECT_EQ(groups()[size_t(movable)].m_Name, "Freeze (-3)");
}

// In these states 0 is off, 1 is set but resting and 2 is active. Activating a class raises its 1
// to 2 and lowers the 2 of other classes to 1, while 0 stays 0.
TEST_F(AtomGroups, VisualsActivateForOneClassOnly)
{
    groups()[size_t(indexOf("Freeze", "Freeze (Yes)"))].m_DisplayState = 1;
    groups()[size_t(indexOf("Counterpoise", "Counterpoise (2)"))].m_HighlightState = 2;
    groups().ActivateClassVisuals("Freeze");
    EXPECT_EQ(group("Freeze", "Freeze (Yes)").m_DisplayState, 2);
    EXPECT_EQ(group("Counterpoise", "Counterpoise (2)").m_HighlightState, 1);
    EXPECT_EQ(group("Freeze", "Freeze (No)").m_DisplayState, 0);
    // No class is named, so every active state goes back to resting.
    groups().ActivateClassVisuals(QString());
    EXPECT_EQ(group("Freeze", "Freeze (Yes)").m_DisplayState, 1);
}

TEST_F(AtomGroups, CopiesShareIdentitiesAndDescriptionsNameUserClasses)
{
    const CAtomGroupList copy(groups());
    EXPECT_TRUE(copy == groups());
    // A copied group keeps the identity of its source, so an atom's stored memberships fit the
    // copy as well.
    EXPECT_EQ(copy[5].Value(), groups()[5].Value());
    CAtomGroupList fresh;
    EXPECT_FALSE(fresh == groups());
    // New lists share the default groups' names, never their identities.
    std::set<int> identities;
    // The loop variable hides the fixture's list of the same name.
    for (const CAtomGroupList* list : { &groups(), &fresh }) {
        for (const CAtomGroup& g : *list)
            identities.insert(g.Value());
    }
    // Twenty groups in each list give 40 different identities, so none repeats within a list or
    // between the two.
    EXPECT_EQ(identities.size(), 2 * fresh.size());

    EXPECT_EQ(group("Freeze", "Freeze (Yes)").GetDescription(),
              "Atoms in this group are frozen for geometry optimizations.");
    const CAtomGroup* user = groups().AddGroup("Mine", "All", UserDefaultKind, 0, 0, 0);
    EXPECT_EQ(user->GetDescription(), "Default atom group of the user-defined \"Mine\" atom group class");
}

TEST_F(AtomGroups, CopyGroupsFromCarriesMembershipsToAGeometryOfTheSameSize)
{
    group("Korvane Fragment", "Korvane Fragment (3)").SetAtomMember(&list, list.AtomAt(2), true);
    CAtomList other;
    Fill(other, { { 8, 0, 0, 0 }, { 1, 1, 0, 0 }, { 1, 0, 1, 0 }, { 6, 3, 0, 0 } });
    // Both lists have four atoms, so groups and memberships carry over even though the coordinates
    // differ.
    other.CopyGroupsFrom(list);
    EXPECT_EQ(other.GetGroups(), list.GetGroups());
    EXPECT_EQ(other.GetGroups().GroupValueOfAtom("Korvane Fragment", &other, other.AtomAt(2)), 3);

    CAtomList smaller;
    Fill(smaller, { { 8, 0, 0, 0 } });
    // With one atom against four the memberships cannot be matched, and the smaller list keeps its
    // own groups.
    smaller.CopyGroupsFrom(list);
    EXPECT_NE(smaller.GetGroups(), list.GetGroups());
}

TEST_F(AtomGroups, TagsByElementSymbol)
{
    std::vector<int> tags;
    // Symbols match regardless of case, unknown ones are passed over, and the tags come in the
    // order of the atoms, not of the symbols.
    list.GetTagsByElement({ "h", "Zz", "C" }, tags);
    EXPECT_EQ(tags, std::vector<int>({ 2, 3, 4 }));
    // An empty symbol list leaves the three tags found before in place.
    list.GetTagsByElement({}, tags);
    EXPECT_EQ(tags.size(), 3u);
}
