// Charge display settings: built-in defaults, an origin outside 0..3 is not
// read, copies and the difference from the stored settings.

#include "dialogs/preferences/chargedata.h"
#include "main/app/appregistry.h"

#include "testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class ChargeDataTest : public ::testing::Test
{
protected:
    // Saves a fresh object's built-in values over the test's own while m_store still exists.
    void TearDown() override { CChargeData().SaveRegData(false); }

    // Writes straight to the store, past CChargeData, so that a test can plant an origin the class
    // itself would not accept.
    void StoreOrigin(int origin)
    {
        CAppRegistry* store = GlobalAppRegistry();
        ASSERT_TRUE(store->OpenRoot(true, true));
        ASSERT_TRUE(store->CreateKey(QStringLiteral("Charges"), true, true));
        store->WriteInt(QStringLiteral("Origin Type"), origin, -1);
        // The keys are closed again so that the following LoadRegData() opens the group itself.
        store->CloseAllKeys();
    }

    testsupport::ScopedSettingsStore m_store;
};

TEST_F(ChargeDataTest, FreshStoreGivesTheBuiltInDefaults)
{
    CChargeData data;
    const ChargeSettings& s = data.settings;
    EXPECT_TRUE(s.symmetricRange);
    EXPECT_FALSE(s.showNumbers || s.showColors || s.fixedRange || s.showDipole);
    EXPECT_EQ(s.lowerLimit, -1.0);
    EXPECT_EQ(s.upperLimit, 1.0);
    EXPECT_EQ(s.lowColor, 1);
    EXPECT_EQ(s.highColor, 2);
    EXPECT_EQ(s.dipoleScale, 100.0);
    EXPECT_EQ(s.originType, 0);
    EXPECT_FALSE(data.active);
    EXPECT_EQ(data.chargeKind, 0);
}

TEST_F(ChargeDataTest, OriginOutsideTheFourKindsIsNotRead)
{
    // A valid origin other than the built-in 0 is loaded first. If 7 or -1 reset the field instead
    // of being skipped, the result would be 0 and not 2.
    StoreOrigin(2);
    CChargeData data;
    ASSERT_TRUE(data.LoadRegData(true));
    EXPECT_EQ(data.settings.originType, 2);
    StoreOrigin(7);
    // An origin out of range is not a failed load: the call still returns true and just leaves
    // that field alone.
    ASSERT_TRUE(data.LoadRegData(true));
    EXPECT_EQ(data.settings.originType, 2);
    StoreOrigin(-1);
    ASSERT_TRUE(data.LoadRegData(true));
    EXPECT_EQ(data.settings.originType, 2);
}

TEST_F(ChargeDataTest, SavedValuesReadBackAndLocalChangesShow)
{
    CChargeData data;
    data.settings.upperLimit = 0.25;
    data.settings.highColor = 3;
    ASSERT_TRUE(data.SaveRegData(true));
    // Two names are expected because just these two settings differ from the built-in 1.0 and 2.
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Charges")),
              QStringList({ "High Charge Color", "Upper Charge Limit" }));
    CChargeData read;
    read.LoadDefaults();
    // The spy is attached after LoadDefaults(), so the single signal counted below comes from the
    // load.
    QSignalSpy updated(&read, &CChargeData::dataUpdated);
    ASSERT_TRUE(read.LoadRegData(true));
    EXPECT_TRUE(read == data);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_FALSE(read.DiffersFromStored());
    read.settings.showDipole = true;
    EXPECT_TRUE(read.DiffersFromStored());
    // Copying from null must leave the unsaved change in place, not reset the settings.
    read.CopyFrom(nullptr);
    EXPECT_TRUE(read.settings.showDipole);
}

} // namespace
