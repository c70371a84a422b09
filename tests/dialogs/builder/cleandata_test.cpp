// The clean-up settings: the record's built-in defaults, copies and
// equality; the group "Clean" written without default values and read back,
// the tolerance's companions, and how a save of the preferences' settings
// reaches the other instances.

#include "dialogs/builder/cleandata.h"
#include "dialogs/preferences/prefdata.h"
#include "main/app/appregistry.h"
#include "rbuilder/molecule/molecule.h"

#include "testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// A new instance starts from a record shared by the class, so these values hold only while that
// record is at its defaults. The fixture further down restores it after each of its tests for this
// reason.
TEST(CleanData, NewInstanceHoldsTheBuiltInDefaults)
{
    CMolecule molecule;
    const CCleanRecord& r = molecule.GetCleanData()->record;
    // The settings are a child of the molecule and are deleted with it.
    EXPECT_EQ(molecule.GetCleanData()->parent(), &molecule);
    EXPECT_EQ(r.bondWeight, 30.0);
    EXPECT_EQ(r.nonBondWeight, 30.0);
    EXPECT_EQ(r.hardAngleWeight, 10.0);
    EXPECT_EQ(r.softAngleWeight, 5.0);
    EXPECT_EQ(r.oneCentreDihedralWeight, 3.0);
    EXPECT_EQ(r.twoCentreDihedralWeight, 1.0);
    EXPECT_EQ(r.doubleLinearAngles, 1);
    EXPECT_EQ(r.oneDihedralPerBond, 0);
    EXPECT_EQ(r.relativeTolerance, 1e-8);
    EXPECT_EQ(r.tolerance, 1e-8);
    EXPECT_EQ(r.sufficientDecrease, 1e-4);
    // A tenth of the tolerance, 1e-8 / 10; the same ratio is applied when a stored tolerance is
    // read.
    EXPECT_EQ(r.gradientTolerance, 1e-9);
    EXPECT_EQ(r.expectedMinimumEnergy, 0.0);
    EXPECT_EQ(r.initialHessianScale, 1.0);
    EXPECT_EQ(r.maximumTime, 60.0);
    EXPECT_EQ(r.maximumCycles, 150);
    EXPECT_EQ(r.viewUpdates, 15);
}

TEST(CleanData, CopyAndDefaultsSignalAndCompareWholeRecords)
{
    CCleanData source;
    source.record.maximumCycles = 40;
    CCleanData target;
    EXPECT_FALSE(target == source);
    QSignalSpy changed(&target, &CCleanData::dataChanged);
    QSignalSpy updated(&target, &CCleanData::dataUpdated);
    target.CopyFrom(&source);
    EXPECT_TRUE(target == source);
    // Copying from null must leave the record alone and send no signal, so the count stays at 1.
    target.CopyFrom(nullptr);
    EXPECT_EQ(changed.count(), 1);
    target.LoadDefaultData();
    EXPECT_EQ(target.record, CCleanData::DefaultRecord());
    // One signal from the copy and one from loading the defaults; both signals are sent each time.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(updated.count(), 2);

    // Must be declared before the two instances below. They are its children but live on the
    // stack, so they have to be destroyed first; the other way round the owner would try to delete
    // them.
    QObject owner;
    CCleanData named(&owner, QStringLiteral("clean_copy"));
    named.record.maximumCycles = 7;
    // The copy constructor takes over the parent and the object name as well as the record.
    const CCleanData copy(named);
    EXPECT_EQ(copy.parent(), &owner);
    EXPECT_EQ(copy.objectName(), QStringLiteral("clean_copy"));
    EXPECT_TRUE(copy == named);
}

namespace {

// Gives each test a settings store of its own and looks into it directly, so that the tests can
// tell a value that was left out from one stored at its default.
class CleanDataTest : public ::testing::Test
{
protected:
    bool Stored(const char* key)
    {
        // Asks the registry itself rather than a CCleanData, which would report the default for a
        // missing value and so hide the difference.
        CAppRegistry* store = GlobalAppRegistry();
        return store->KeyValueExists(CAppRegistry::KeyPath(store->UserSettingsKeyPath(), QStringLiteral("Clean")),
                                     QString::fromLatin1(key), false);
    }

    // The shared record outlives the store: leave it at the defaults.
    void TearDown() override { CCleanData().SaveRegData(false); }

    testsupport::ScopedSettingsStore m_store;
};

TEST_F(CleanDataTest, SavingTheDefaultsEmptiesTheGroup)
{
    CCleanData data;
    data.record.bondWeight = 12.0;
    data.record.viewUpdates = 3;
    // Saving with true writes the record as it stands, but only the values that differ from the
    // defaults get a key.
    ASSERT_TRUE(data.SaveRegData(true));
    EXPECT_TRUE(Stored("Bond"));
    EXPECT_TRUE(Stored("View Updates"));
    EXPECT_FALSE(Stored("NonBond")); // still at its default

    // Saving with false goes back to the defaults, and for that the two keys written above have to
    // be removed, not just left alone.
    ASSERT_TRUE(data.SaveRegData(false));
    for (const char* key : { "Bond", "NonBond", "Hard Angle", "Soft Angle", "1-Centre Dihedral", "2-Centre Dihedral",
                             "Double the weight for linear angles", "Use one 2-centre dihedral per bond", "Tolerance",
                             "Max. Time", "View Updates", "Max. Cycles" })
        EXPECT_FALSE(Stored(key)) << key;
    CCleanData later;
    // An odd value is put in first, so that the load has to replace it with the default although
    // the group holds nothing.
    later.record.bondWeight = 99.0;
    later.LoadRegData(true);
    EXPECT_EQ(later.record, CCleanData::DefaultRecord());
}

TEST_F(CleanDataTest, ReadingSetsTheToleranceCompanionsAndKeepsUnreadableValues)
{
    CCleanData data;
    data.record.tolerance = 1e-6;
    data.record.maximumCycles = 40;
    ASSERT_TRUE(data.SaveRegData(true));
    // Replaces the stored number with text that cannot be read as one, behind the back of
    // CCleanData.
    GlobalAppRegistry()->WriteGroupString(QStringLiteral("Clean"), QStringLiteral("Bond"), QStringLiteral("heavy"));

    CCleanData read;
    // A new instance would already start from the values just saved. Going back to the defaults
    // first makes sure that what is checked below comes from the read.
    read.record = CCleanData::DefaultRecord();
    QSignalSpy updated(&read, &CCleanData::dataUpdated);
    ASSERT_TRUE(read.LoadRegData(true));
    // Only the tolerance itself is stored. On reading, the relative tolerance takes the same 1e-6
    // and the gradient tolerance a tenth of it, 1e-7.
    EXPECT_EQ(read.record.tolerance, 1e-6);
    EXPECT_EQ(read.record.relativeTolerance, 1e-6);
    EXPECT_DOUBLE_EQ(read.record.gradientTolerance, 1e-7);
    EXPECT_EQ(read.record.maximumCycles, 40);
    EXPECT_EQ(read.record.bondWeight, 30.0); // the text is no number: the value held stays
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(CleanDataTest, SavedPreferencesReachOnlyUnchangedInstances)
{
    // A group to read makes the first load succeed, after which instances
    // follow the preferences' saves.
    CCleanData seed;
    seed.record.softAngleWeight = 6.0;
    ASSERT_TRUE(seed.SaveRegData(true));
    // Not used again; it is there for what making an instance does once the group can be read.
    CCleanData first;

    CCleanData untouched;
    // Differs from the shared record in one value, which is enough for it to count as changed.
    CCleanData edited;
    edited.record.bondWeight = 50.0;
    CCleanData* preferences = GlobalPrefData()->GetCleanData();
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(preferences->objectName(), QStringLiteral("pref_clean_data"));
    // Takes over the untouched values, so that the hard angle weight is the only thing the save
    // below changes.
    preferences->record = untouched.record;
    preferences->record.hardAngleWeight = 12.0;
    // The save itself hands the new record to the other live instances; none of them is told to
    // load.
    ASSERT_TRUE(preferences->SaveRegData(true));

    EXPECT_EQ(untouched.record, preferences->record);
    EXPECT_EQ(edited.record.bondWeight, 50.0);
    // The whole record decides, not the single value: the hard angle weight was never edited here,
    // yet it keeps its 10 because the bond weight was.
    EXPECT_EQ(edited.record.hardAngleWeight, 10.0);
    // And every new instance starts from the saved values.
    EXPECT_EQ(CCleanData().record, preferences->record);
}

} // namespace
