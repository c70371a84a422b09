// Builder settings: the presets, the hot atoms kept for table fragments
// (saved at once, matched exactly by kind and path), and the settings page's
// mode switch and check boxes.

#include "dialogs/builder/builderdata.h"
#include "dialogs/builder/builderdatawidget.h"
#include "dialogs/preferences/prefdata.h"
#include "main/app/appregistry.h"

#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Each test works on a scoped settings store of its own. The list of fragments is reached through
// a static call, so it is shared by the CBuilderData instances of a test and does not end with
// them; the tear-down has to empty it or one test's entries would show up in the next.
class BuilderDataTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs while m_store is still alive, because members are destroyed after TearDown.
        // SetDefaults gets true, as false would keep the fragment list.
        CBuilderData data;
        data.SetDefaults(true);
        data.SaveRegData(false);
    }

    testsupport::ScopedSettingsStore m_store;
};

// Serves as a lookup key only; no test here creates such a file.
const QString RingPath = QStringLiteral("/data/rings/benzene.frg");

TEST_F(BuilderDataTest, ChosenHotAtomIsStoredAtOnceAndTheDefaultRemovesIt)
{
    CBuilderData data;
    // The arguments are kind, path, hot atom and the default hot atom. Since 4 differs from the
    // default 1, an entry is made and written without any separate save.
    data.StoreFragmentHotAtom(2, RingPath, 4, 1);
    EXPECT_EQ(data.FragmentHotAtom(2, RingPath), 4);
    // One entry takes two values in the group: the entry under its index, and the count.
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Builder/Fragment Data")),
              QStringList({ "Fragment 0", "Number of Fragments" }));
    // An entry is kind, path and atom joined by "_;_". The check on the shared list comes after a
    // load, so it covers the text read back from the store as well.
    CBuilderData reread;
    ASSERT_TRUE(reread.LoadRegData(true, true));
    EXPECT_EQ(CBuilderData::FragmentList(), QStringList({ QStringLiteral("2_;_/data/rings/benzene.frg_;_4") }));

    data.StoreFragmentHotAtom(2, RingPath, 5, 1); // replaced, not added
    EXPECT_EQ(CBuilderData::FragmentList().size(), 1);
    EXPECT_EQ(data.FragmentHotAtom(2, RingPath), 5);
    // Atom 1 equals the default passed as the last argument, so the entry is dropped instead of
    // rewritten. The lookup then gives -1, not 1: the caller has to take -1 as "nothing stored"
    // and use its own default.
    data.StoreFragmentHotAtom(2, RingPath, 1, 1);
    EXPECT_EQ(data.FragmentHotAtom(2, RingPath), -1);
    // The count goes together with the last entry, so an empty list leaves no values in the group.
    EXPECT_TRUE(m_store.ValueNames(QStringLiteral("Builder/Fragment Data")).isEmpty());
}

// Only the entry of the same kind and the same path serves: a path in other
// letter case or one that merely starts with the asked path is another file.
struct LookupCase
{
    int kind;
    const char* path;
    // The stored hot atom, or -1 when no entry fits.
    int expected;
};

// Inherits the store and the tear-down, so each parameter starts with an empty list.
class FragmentLookupTest : public BuilderDataTest, public ::testing::WithParamInterface<LookupCase>
{
};

TEST_P(FragmentLookupTest, MatchesKindAndPathExactly)
{
    CBuilderData data;
    // The near misses go in first on purpose. Asked for "/lib/x.frg", a search by prefix would
    // stop at this entry and give 7, and one that ignores letter case could stop at the next and
    // give 8; only an exact match reaches 3.
    data.StoreFragmentHotAtom(2, QStringLiteral("/lib/x.frg2"), 7, 1);
    data.StoreFragmentHotAtom(2, QStringLiteral("/lib/X.frg"), 8, 1);
    data.StoreFragmentHotAtom(2, QStringLiteral("/lib/x.frg"), 3, 1);
    const LookupCase& c = GetParam();
    EXPECT_EQ(data.FragmentHotAtom(c.kind, QString::fromLatin1(c.path)), c.expected);
}

// Besides the three stored entries, the cases ask for the right path under another kind (3), a
// path cut short by one letter and a bare file name without its folder. These three must give -1.
INSTANTIATE_TEST_SUITE_P(Entries, FragmentLookupTest,
                         ::testing::Values(LookupCase{ 2, "/lib/x.frg", 3 }, LookupCase{ 2, "/lib/X.frg", 8 },
                                           LookupCase{ 2, "/lib/x.frg2", 7 }, LookupCase{ 3, "/lib/x.frg", -1 },
                                           LookupCase{ 2, "/lib/x.fr", -1 }, LookupCase{ 2, "x.frg", -1 }));

// A file name may hold the list's own separator: its entry is still found,
// replaced rather than added again, and removed by the default.
TEST_F(BuilderDataTest, PathHoldingTheSeparatorKeepsOneEntry)
{
    CBuilderData data;
    // Cut at every separator, the entry would fall into five parts: "2", "/lib/odd", "name",
    // ".frg" and the atom. Only the text before the first separator and after the last one can be
    // kind and atom; all between them is the path.
    const QString path = QStringLiteral("/lib/odd_;_name_;_.frg");
    data.StoreFragmentHotAtom(2, path, 4, 1);
    data.StoreFragmentHotAtom(2, path, 6, 1);
    EXPECT_EQ(CBuilderData::FragmentList(), QStringList({ QStringLiteral("2_;_/lib/odd_;_name_;_.frg_;_6") }));
    EXPECT_EQ(data.FragmentHotAtom(2, path), 6);
    // "/lib/odd" is what a plain split would take for the path, so it must not be found.
    EXPECT_EQ(data.FragmentHotAtom(2, QStringLiteral("/lib/odd")), -1);
    // The value equal to the default has to find the same awkward entry in order to remove it.
    data.StoreFragmentHotAtom(2, path, 1, 1);
    EXPECT_TRUE(CBuilderData::FragmentList().isEmpty());
}

// A damaged "Number of Fragments" of two billion: reading and saving take
// the entries that are there at once, in index order, and the save writes a
// whole list again.
TEST_F(BuilderDataTest, HugeStoredFragmentCountReadsOnlyThePresentEntries)
{
    // The entries are written by hand through the registry, past CBuilderData, to get a state that
    // its own save would not produce.
    CAppRegistry* store = GlobalAppRegistry();
    ASSERT_TRUE(store->OpenGroup(QStringLiteral("Builder"), true, QStringLiteral("Fragment Data")));
    // With this count the valid indexes run from 0 to 1999999999. Trying each index in turn would
    // take far too long, so the load has to go by the names that exist.
    store->WriteInt(QStringLiteral("Number of Fragments"), 2000000000, 0);
    // The last index the count allows. The entries are written out of order, so the order expected
    // below can come only from the index in the name.
    store->WriteString(QStringLiteral("Fragment 1999999999"), QStringLiteral("2_;_/c.frg_;_3"), QString());
    // The small "f" is deliberate: the name is matched without regard to letter case.
    store->WriteString(QStringLiteral("fragment 7"), QStringLiteral("2_;_/b.frg_;_2"), QString());
    store->WriteString(QStringLiteral("Fragment 0"), QStringLiteral("2_;_/a.frg_;_1"), QString());
    // One past the last valid index, so it is no part of the list.
    store->WriteString(QStringLiteral("Fragment 2000000000"), QStringLiteral("beyond the count"), QString());
    // The leading zero keeps this name from counting as index 7.
    store->WriteString(QStringLiteral("Fragment 07"), QStringLiteral("not an index of the list"), QString());
    store->CloseAllKeys();

    CBuilderData data;
    ASSERT_TRUE(data.LoadRegData(true, true));
    // Sorted by number the indexes are 0, 7 and 1999999999, which gives a, b and c.
    const QStringList expected = { QStringLiteral("2_;_/a.frg_;_1"), QStringLiteral("2_;_/b.frg_;_2"),
                                   QStringLiteral("2_;_/c.frg_;_3") };
    EXPECT_EQ(CBuilderData::FragmentList(), expected);

    // The save numbers the three entries anew as 0, 1 and 2, and the second load must give the
    // same list from them.
    ASSERT_TRUE(data.SaveRegData(true));
    ASSERT_TRUE(data.LoadRegData(true, true));
    EXPECT_EQ(CBuilderData::FragmentList(), expected);
    // The old names with index 7 and 1999999999 are gone, while "Fragment 07" and "Fragment
    // 2000000000" remain: the save clears only names that it counts as entries of the list.
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Builder/Fragment Data")),
              QStringList({ "Fragment 0", "Fragment 07", "Fragment 1", "Fragment 2", "Fragment 2000000000",
                            "Number of Fragments" }));
}

TEST_F(BuilderDataTest, PresetsAndComparison)
{
    CBuilderData data;
    data.SetOldPreset();
    EXPECT_EQ(data.m_PlacementMode, CBuilderSettings::OldPlacement);
    EXPECT_TRUE(data.m_ExactJoinBondTypeMatch);
    EXPECT_TRUE(data.m_CreateJoinBonds);
    EXPECT_TRUE(data.m_OptimizeDihedralForNewBond);
    EXPECT_TRUE(data.m_AutoSelectHotAtom);
    CBuilderData other;
    // A new instance does not hold the old preset, so this also shows that Compare gives nonzero
    // for a difference before the copy brings it to 0.
    EXPECT_NE(data.Compare(&other), 0);
    other.CopyFrom(&data);
    EXPECT_EQ(data.Compare(&other), 0);
    // Here the default is 0, so atom 2 is stored and the list has one entry for the two resets
    // that follow.
    data.StoreFragmentHotAtom(1, RingPath, 2, 0);
    // With false the settings are reset but the remembered hot atoms stay; only true empties the
    // list as well.
    data.SetDefaults(false);
    EXPECT_EQ(CBuilderData::FragmentList().size(), 1);
    data.SetDefaults(true);
    EXPECT_TRUE(CBuilderData::FragmentList().isEmpty());
}

// Attaches the settings page to a CBuilderData of its own. Members are destroyed in reverse order,
// so the page goes first and the owner, which deletes the data as its child, goes last.
class BuilderDataWidgetTest : public BuilderDataTest
{
protected:
    void SetUp() override
    {
        // Owned by m_owner through the QObject parent, so the fixture has no delete of its own.
        m_data = new CBuilderData(&m_owner, QStringLiteral("builder_data"));
        m_widget.SetData(m_data);
    }

    QObject m_owner;
    CBuilderData* m_data = nullptr;
    CBuilderDataWidget m_widget;
};

TEST_F(BuilderDataWidgetTest, PresetModesDisableTheTabsAndCustomBringsBackTheStoredRules)
{
    // The fields are set directly, which tells the page nothing; NotifyChanged below brings it up
    // to date. What is saved here is what the return to custom mode must find again.
    m_data->m_PlacementMode = CBuilderSettings::CustomPlacement;
    m_data->m_AddHydrogensForValency = true;
    ASSERT_TRUE(m_data->SaveRegData(true));
    // Set after the save, so that the live value and the stored one differ.
    m_data->m_CleanAfterPlacement = true; // shown, never stored
    m_data->NotifyChanged();
    EXPECT_TRUE(m_widget.Tabs()->widget(0)->isEnabled());

    // Choosing a preset overwrites the rules in the data, so the hydrogen option set above is lost
    // there and survives only in the store.
    m_widget.FragmentPlacementModeSlot(CBuilderSettings::OldPlacement);
    EXPECT_TRUE(m_data->m_ExactJoinBondTypeMatch);
    EXPECT_FALSE(m_data->m_AddHydrogensForValency);
    EXPECT_FALSE(m_widget.Tabs()->widget(0)->isEnabled());
    EXPECT_FALSE(m_widget.Tabs()->widget(1)->isEnabled());
    EXPECT_EQ(m_widget.ModeCombo()->currentIndex(), 1);

    // Going back to custom reads the stored rules again: hydrogens return to true, while the
    // unsaved clean option and the preset's exact join both fall back to false.
    m_widget.FragmentPlacementModeSlot(CBuilderSettings::CustomPlacement);
    EXPECT_EQ(m_data->m_PlacementMode, CBuilderSettings::CustomPlacement);
    EXPECT_TRUE(m_data->m_AddHydrogensForValency);
    EXPECT_FALSE(m_data->m_CleanAfterPlacement);
    EXPECT_FALSE(m_data->m_ExactJoinBondTypeMatch);
    EXPECT_TRUE(m_widget.Tabs()->widget(1)->isEnabled());
    EXPECT_TRUE(m_widget.CheckBox(10)->isChecked()); // "Add Hydrogens to Satisfy Valency"
}

TEST_F(BuilderDataWidgetTest, OptionBoxesWriteSilentlyTheHotAtomBoxNotifies)
{
    // In the preset modes the tabs are disabled, and click() does nothing on a disabled box, so
    // custom mode has to come first.
    m_widget.FragmentPlacementModeSlot(CBuilderSettings::CustomPlacement);
    // Created after the mode switch, so that only signals caused by the boxes are counted.
    QSignalSpy changed(m_data, &CBuilderData::dataChanged);
    QCheckBox* cleanWhole = m_widget.CheckBox(13);
    // The boxes are reached by number. Checking the text first makes sure that 13 still stands for
    // the option whose field is tested next.
    EXPECT_EQ(cleanWhole->text(), QStringLiteral("Apply \"Clean\" to Whole Structure"));
    cleanWhole->click();
    EXPECT_TRUE(m_data->m_CleanAfterPlacement);
    EXPECT_EQ(changed.count(), 0);

    QCheckBox* hotAtom = m_widget.CheckBox(CBuilderDataWidget::AutoSelectHotAtomBox);
    EXPECT_EQ(hotAtom->text(), QStringLiteral("Automatically Select Hot Atom"));
    hotAtom->click();
    EXPECT_FALSE(m_data->m_AutoSelectHotAtom);
    EXPECT_EQ(changed.count(), 1);
    // The scope list depends on the hot atom box, so turning the box off has to disable it too.
    EXPECT_FALSE(m_widget.ScopeCombo()->isEnabled());
}

TEST_F(BuilderDataWidgetTest, DestroyedSettingsLeaveTheDefaultsShown)
{
    // Starts from the old preset, at index 1 of the mode list, so that the fall back to index 0 is
    // a real change.
    m_widget.FragmentPlacementModeSlot(CBuilderSettings::OldPlacement);
    // Deleted while still attached: the page has to notice the end of the data by itself. A
    // deleted QObject also leaves its parent's list of children, so m_owner will not delete it
    // again.
    delete m_data;
    m_data = nullptr;
    EXPECT_EQ(m_widget.ModeCombo()->currentIndex(), 0);
    EXPECT_FALSE(m_widget.CheckBox(0)->isChecked());
    m_widget.UpdateDataSlot(); // nothing attached: nothing to write
}

} // namespace
