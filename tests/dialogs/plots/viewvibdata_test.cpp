// Vibration display settings: the built-in values, copies, and the group
// "Vibrations" written without default values.

#include "dialogs/plots/viewvibdata.h"

#include "testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class ViewVibDataTest : public ::testing::Test
{
protected:
    // Saves the values of a fresh object over whatever the test stored. TearDown runs before the
    // members are destroyed, so m_store is still in place.
    void TearDown() override { CViewVibData().SaveRegData(false); }

    testsupport::ScopedSettingsStore m_store;
};

TEST_F(ViewVibDataTest, EmptyGroupGivesTheBuiltInValues)
{
    CViewVibData data;
    EXPECT_FALSE(data.m_showDisplacementVectors);
    EXPECT_FALSE(data.m_showDipoleDerivativeVector);
    EXPECT_EQ(data.m_framesPerCycle, 50);
    EXPECT_EQ(data.m_displacement, 50);
    EXPECT_EQ(data.m_displacementVectorScale, 15);
    EXPECT_EQ(data.m_dipoleDerivativeVectorScale, 15);
    EXPECT_FALSE(data.m_active);
}

TEST_F(ViewVibDataTest, OnlyChangedValuesAreStoredAndReadBack)
{
    CViewVibData data;
    // 50 is the built-in value, set on purpose: assigning it must not make it count as changed, so
    // it is missing from the names expected below.
    data.m_framesPerCycle = 50;
    data.m_dipoleDerivativeVectorScale = 40;
    data.m_showDisplacementVectors = true;
    ASSERT_TRUE(data.SaveRegData(true));
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Vibrations")),
              QStringList({ "Dipole Derivative Vector Scale", "Show Displacement Vectors" }));
    CViewVibData read;
    // Values equal to the defaults are not in the store, so the reader must start from the
    // defaults to end up equal to the saved data.
    read.LoadDefaultData();
    ASSERT_TRUE(read.LoadRegData(true));
    EXPECT_TRUE(read == data);
}

TEST_F(ViewVibDataTest, CopiesTakeTheSettingsButNotTheActiveFlag)
{
    CViewVibData source;
    source.m_displacement = 80;
    source.m_active = true;
    CViewVibData target;
    QSignalSpy changed(&target, &CViewVibData::dataChanged);
    // A null source is ignored without a signal, so listeners do not react to a copy that changed
    // nothing.
    target.CopyFrom(nullptr);
    EXPECT_EQ(changed.count(), 0);
    target.CopyFrom(&source);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(target.m_displacement, 80);
    // The source was active, but the flag belongs to each object and is not one of the copied
    // settings.
    EXPECT_FALSE(target.m_active);
}

} // namespace
