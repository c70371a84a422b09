// The engine job description in the settings store: only deviations from the
// factory defaults are kept, reading takes the values (and ignores those of
// the wrong kind), and a save that cannot reach the store says so.

#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "main/app/appregistry.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Sub-groups are addressed below this group by name. Layer H holds the values of m_layer[1] and
// Layer L those of m_layer[3].
const QString RegistryGroup = QStringLiteral("Korvane Dialog");
const QString LayerH = QStringLiteral("Model Data - Layer H");
const QString LayerL = QStringLiteral("Model Data - Layer L");

// Fixture that works on a scoped settings store and looks at it from outside through CAppRegistry,
// so that SaveRegData and LoadRegData are not checked only against each other. The stored,
// previous and default descriptions are static members of CDuvarDialogData and outlive each test,
// which is why they have to be reset after every one.
class DuvarStore : public ::testing::Test
{
protected:
    // Runs before m_store is destroyed, so these saves still go to the test's own store. Passing
    // false saves the factory defaults instead of the object's values.
    void TearDown() override
    {
        // Twice, so that the stored and the previously stored descriptions
        // are the factory defaults again for the tests that follow.
        CDuvarDialogData().SaveRegData(false);
        CDuvarDialogData().SaveRegData(false);
    }

    static CDuvarDialogData& Defaults() { return *CDuvarDialogData::s_defaults; }

    // An empty sub-group stands for the main group itself. Otherwise the path is joined with a
    // slash, as in "Korvane Dialog/Model Data - Layer H".
    QStringList Names(const QString& subGroup = QString()) const
    {
        return m_store.ValueNames(subGroup.isEmpty() ? RegistryGroup : RegistryGroup + QLatin1Char('/') + subGroup);
    }

    // Whether the group (or a layer's sub-group) exists in the store.
    static bool GroupExists(const QString& subGroup)
    {
        CAppRegistry* store = GlobalAppRegistry();
        // The keys are opened from the root downwards, and the first failure ends the chain.
        // CloseAllKeys follows in either case, so a partly opened path does not stay open for the
        // next access.
        const bool exists = store->OpenRoot(true, false) && store->OpenKey(RegistryGroup, true, false)
                            && store->OpenKey(subGroup, true, false);
        store->CloseAllKeys();
        return exists;
    }

    static int StoredInt(const QString& subGroup, const QString& name)
    {
        // Returned when the group cannot be opened. No test expects -999, so a missing group
        // cannot pass for a stored value.
        int value = -999;
        CAppRegistry* store = GlobalAppRegistry();
        if (store->OpenGroup(RegistryGroup, false, subGroup))
            store->ReadInt(name, &value, nullptr);
        store->CloseAllKeys();
        return value;
    }

    // Writes values by hand into the group (or sub-group), as another run
    // would have left them.
    template <typename Write>
    static void WriteByHand(const QString& subGroup, Write write)
    {
        CAppRegistry* store = GlobalAppRegistry();
        // A failed ASSERT only leaves this helper, not the calling test, and it needs a function
        // that returns void. The write callback is then skipped.
        ASSERT_TRUE(store->OpenGroup(RegistryGroup, true, subGroup));
        write(store);
        store->CloseAllKeys();
    }

    // Makes the four layer groups without any values, since opening a group for writing is enough
    // to create it. LoadRegData returns false when the layer groups are missing, even if the main
    // group is there.
    static void MakeLayerGroups()
    {
        for (const char* layer : { "Model Data - Layer 0", "Model Data - Layer H", "Model Data - Layer M",
                                   "Model Data - Layer L" })
            WriteByHand(QLatin1String(layer), [](CAppRegistry*) {});
    }

    // Declared as a member so that it lasts through the test body and TearDown.
    testsupport::ScopedSettingsStore m_store;
};

// Two values are changed, one in the main group and one in the High layer, and exactly those two
// names may appear in the store.
TEST_F(DuvarStore, OnlyTheDeviationsFromTheFactoryDefaultsAreStored)
{
    CDuvarDialogData data;
    data.InitDefaults();
    data.m_jobType = 2;
    data.m_layer[1].m_dftMethod = 5;
    ASSERT_TRUE(data.SaveRegData(true));

    EXPECT_EQ(Names(), QStringList{ QStringLiteral("Job Type") });
    EXPECT_EQ(Names(LayerH), QStringList{ QStringLiteral("DFT Method") });
    // Layers without deviations still get their empty groups, because a later load fails if a
    // layer group is missing.
    for (const char* layer : { "Model Data - Layer 0", "Model Data - Layer M", "Model Data - Layer L" }) {
        EXPECT_TRUE(GroupExists(QLatin1String(layer))) << layer;
        EXPECT_TRUE(Names(QLatin1String(layer)).isEmpty()) << layer;
    }
    EXPECT_EQ(StoredInt(QString(), QStringLiteral("Job Type")), 2);
    EXPECT_EQ(StoredInt(LayerH, QStringLiteral("DFT Method")), 5);
    EXPECT_TRUE(CDuvarDialogData::s_stored->IsEqual(data));

    // Saving the factory defaults empties the groups but keeps them.
    ASSERT_TRUE(data.SaveRegData(false));
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_TRUE(Names(LayerH).isEmpty());
    EXPECT_TRUE(GroupExists(LayerH));

    CDuvarDialogData later;
    // A value that is neither stored nor the default, so the check for 0 below proves that the
    // load really replaced it.
    later.m_jobType = 7;
    ASSERT_TRUE(later.LoadRegData(false));
    EXPECT_TRUE(later.IsEqual(Defaults()));
    EXPECT_EQ(later.m_jobType, 0);
}

// The second save has to delete what the first one wrote. With 25 left in the store, the next load
// would bring it back although the user had returned to the default of 10.
TEST_F(DuvarStore, AValueSetBackToItsDefaultLeavesTheStore)
{
    CDuvarDialogData data;
    data.InitDefaults();
    data.m_ircPointCount = 25;
    data.m_additionalInput = QStringLiteral("B 1 2 F\n");
    ASSERT_TRUE(data.SaveRegData(true));
    EXPECT_TRUE(Names().contains(QStringLiteral("Number of IRC Points")));
    EXPECT_EQ(StoredInt(QString(), QStringLiteral("Number of IRC Points")), 25);
    EXPECT_TRUE(Names().contains(QStringLiteral("Additional Input")));

    data.m_ircPointCount = 10;
    data.m_additionalInput.clear();
    ASSERT_TRUE(data.SaveRegData(true));
    EXPECT_TRUE(Names().isEmpty());
}

TEST_F(DuvarStore, ReadingTakesTheStoredValuesOfTheRightKind)
{
    // The last argument of each write is the default. Each value differs from it, as a stored
    // deviation would.
    WriteByHand(QString(), [](CAppRegistry* store) {
        store->WriteBool(QStringLiteral("Use ONIOM"), true, false);
        store->WriteInt(QStringLiteral("Job Type"), 4, 0);
        store->WriteString(QStringLiteral("Title String"), QStringLiteral("stored title"), QString());
        store->WriteInt(QStringLiteral("Memory Limit Options"), 1, 0);
        store->WriteString(QStringLiteral("Memory Limit"), QStringLiteral("2GB"), QString());
        store->WriteString(QStringLiteral("Additional Keyword String"), QStringLiteral("int=ultrafine"), QString());
        // Of the wrong kind: ignored.
        store->WriteString(QStringLiteral("PES Scan Method"), QStringLiteral("1"), QString());
        store->WriteInt(QStringLiteral("Ignore Symmetry"), 1, 0);
    });
    // Must come before the load, which would otherwise stop at the first missing layer group.
    // Layer L gets its values afterwards.
    MakeLayerGroups();
    WriteByHand(LayerL, [](CAppRegistry* store) {
        store->WriteInt(QStringLiteral("Charge"), -1, 0);
        store->WriteInt(QStringLiteral("Basis Set - Base"), 3, 1);
        store->WriteString(QStringLiteral("User Specified External Job"), QStringLiteral("ext.sh"), QString());
    });

    CDuvarDialogData data;
    QSignalSpy changed(&data, &CDuvarDialogData::dataChanged);
    ASSERT_TRUE(data.LoadRegData(true));
    EXPECT_TRUE(data.m_useONIOM);
    EXPECT_EQ(data.m_jobType, 4);
    EXPECT_EQ(data.m_title, QStringLiteral("stored title"));
    EXPECT_EQ(data.m_link0.memoryOption, 1);
    EXPECT_EQ(data.m_link0.memoryLimit, QStringLiteral("2GB"));
    EXPECT_EQ(data.m_additionalKeywords, QStringLiteral("int=ultrafine"));
    // The text "1" is not converted to a number, so the scan method stays at 2. In the same way
    // the integer 1 stored for Ignore Symmetry is not taken as true.
    EXPECT_EQ(data.m_scanMethod, 2);
    EXPECT_FALSE(data.m_ignoreSymmetry);
    EXPECT_EQ(data.m_layer[3].m_charge, -1);
    EXPECT_EQ(data.m_layer[3].m_basis.m_baseSet, 3);
    EXPECT_EQ(data.m_layer[3].m_externalJob, QStringLiteral("ext.sh"));
    // The Medium layer's group exists but is empty, so the layer keeps its placeholder instead of
    // picking up the command stored for the Low layer.
    EXPECT_EQ(data.m_layer[2].m_externalJob, QStringLiteral("{Unspecified}"));
    EXPECT_EQ(data.m_maxDiskValue, QStringLiteral("2GB"));
    // A completed load brings both shared descriptions in line with the object, so nothing counts
    // as changed against the store afterwards.
    EXPECT_TRUE(CDuvarDialogData::s_stored->IsEqual(data));
    EXPECT_TRUE(CDuvarDialogData::s_previousStored->IsEqual(data));
    // One successful load announces the change twice. Code connected to dataChanged must cope with
    // being called again for the same load.
    EXPECT_EQ(changed.count(), 2);
}

// Covers the two ways a load can fail: no main group at all, and a main group without its layer
// groups.
TEST_F(DuvarStore, AMissingGroupStopsReadingAndAMissingLayerLeavesTheDescription)
{
    CDuvarDialogData data;
    data.InitDefaults();
    EXPECT_FALSE(data.LoadRegData(true)); // nothing stored yet

    WriteByHand(QString(), [](CAppRegistry* store) { store->WriteInt(QStringLiteral("Job Type"), 6, 0); });
    QSignalSpy changed(&data, &CDuvarDialogData::dataChanged);
    // The main group is read into the shared stored description before the missing layer is
    // noticed. The object itself is only filled after everything was read, so it keeps job type 0
    // and sends no signal, while the stored description already holds 6.
    EXPECT_FALSE(data.LoadRegData(true));
    // The group's values reached the stored description, not this one.
    EXPECT_EQ(CDuvarDialogData::s_stored->m_jobType, 6);
    EXPECT_EQ(CDuvarDialogData::s_previousStored->m_jobType, 0);
    EXPECT_EQ(data.m_jobType, 0);
    EXPECT_EQ(changed.count(), 0);
}

// Sets values of several kinds, in the main group, the Link 0 settings and two layers, so that a
// field left out of either saving or loading shows up as a difference.
TEST_F(DuvarStore, SavedThenReadBackGivesTheSameDescription)
{
    CDuvarDialogData data;
    data.InitDefaults();
    data.m_useONIOM = true;
    data.m_tsMethod = 2;
    data.m_title = QStringLiteral("round trip");
    // The text is split into separate settings, and the 4 of %nprocshared must come back as a
    // number after the load.
    data.m_link0.SetLink0String(QStringLiteral("%mem=1GB\n%nprocshared=4\n%chk=run.chk"));
    data.m_layer[2].m_groundStateModel = 0;
    data.m_layer[2].m_mmModel = 1;
    data.m_layer[2].m_basis.m_baseSet = 4;
    data.m_layer[0].m_useSelectedMOsForCAS = false;
    ASSERT_TRUE(data.SaveRegData(true));
    // Another run's stored description: what the store holds, nothing else.
    CDuvarDialogData::s_stored->InitDefaults();

    CDuvarDialogData read;
    ASSERT_TRUE(read.LoadRegData(true));
    EXPECT_TRUE(read.IsEqual(data));
    EXPECT_EQ(read.m_link0.sharedProcCount, 4);
    EXPECT_EQ(read.m_layer[2].m_basis.m_baseSet, 4);
    EXPECT_FALSE(read.m_layer[0].m_useSelectedMOsForCAS);
}

TEST_F(DuvarStore, ASaveThatCannotReachTheStoreFailsAndNamesTheValue)
{
    // A config folder that nobody, not even the superuser, can write.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/proc/velorix-unwritable");
    // Created after the folder was switched, so the manager works with the unwritable path from
    // the start.
    CKDDManager preferences(nullptr, QStringLiteral("pref_korvadialogdata_manager"));
    preferences.ActiveData()->m_jobType = 2;
    preferences.ActiveData()->m_layer[1].m_dftMethod = 5;
    // Starts as true, so the false expected below can only come from the commit itself.
    bool committed = true;
    testsupport::ScopedMessageCapture messages;
    {
        // The signal is sent once even though the save fails. The inner block ends the spy's life
        // before the manager commits again.
        QSignalSpy announced(preferences.ActiveData(), &CDuvarDialogData::regUpdated);
        committed = preferences.CommitToRegistry(true);
        EXPECT_EQ(announced.count(), 1);
    }
    // Restored before the checks, so that the second commit and the saves in TearDown do not run
    // against the unwritable folder.
    qputenv("XDG_CONFIG_HOME", previous);

    EXPECT_FALSE(committed);
    // One value is from the main group and one from a layer. Both must be named, so the first
    // failed write may not end the save.
    for (const char* key : { "Job Type", "DFT Method" }) {
        EXPECT_TRUE(messages.Contains(
            QStringLiteral("CDuvarDialogData::SaveRegData - \"%1\" could not be stored").arg(QLatin1String(key))))
            << key;
    }
    // The run's stored description and the saved one took it all the same.
    EXPECT_EQ(CDuvarDialogData::s_stored->m_jobType, 2);
    // A failed commit still clears the modified state. Callers have to go by the return value, not
    // by IsModified, to learn that nothing reached the store.
    EXPECT_FALSE(preferences.IsModified());
    // A save whose every value equals the default writes nothing and succeeds.
    EXPECT_TRUE(preferences.CommitToRegistry(false));
}

} // namespace
