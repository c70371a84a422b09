// Desktop associations as settings: the file-kind texts, the default table,
// the group "Desktop" written without default values, and the tables kept
// beside every object.

#include "utils/core/desktopdata.h"

#include "testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct KindTextCase
{
    int kind;
    const char* name;
    const char* extension;
};

class FileKindTextTest : public ::testing::TestWithParam<KindTextCase>
{
};

TEST_P(FileKindTextTest, NameAndExtensionComeFromTheText)
{
    const KindTextCase& c = GetParam();
    EXPECT_EQ(FileKindText(c.kind, 1), QString::fromLatin1(c.name));
    EXPECT_EQ(FileKindText(c.kind, 2), QString::fromLatin1(c.extension));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileKindTextTest,
                         ::testing::Values(KindTextCase{ 0, "Korvane Input File", ".com" },
                                           KindTextCase{ 5, "Korvane Formatted Checkpoint File", ".fchk" },
                                           KindTextCase{ 8, "Cube File", ".cube" },
                                           KindTextCase{ 10, "Protein Data Bank File", ".pdb1" },
                                           KindTextCase{ 16, "Crystallographic Information File", ".cif" },
                                           KindTextCase{ 17, "", "" }));

TEST(DesktopData, TextsAndScopes)
{
    EXPECT_EQ(FileKindText(14, 0), QStringLiteral("Sybyl MOL2 Files (*.ml2)"));
    EXPECT_TRUE(FileKindText(3, 3).isEmpty());
    EXPECT_EQ(ScopeName(0), QStringLiteral("User"));
    EXPECT_EQ(ScopeName(1), QStringLiteral("Global"));
}

class DesktopDataTest : public ::testing::Test
{
protected:
    void TearDown() override { CDesktopData().SaveRegData(false); }

    testsupport::ScopedSettingsStore m_store;
};

TEST_F(DesktopDataTest, DefaultTableAssociatesTheEngineAndCubeFiles)
{
    CDesktopData data;
    for (int scope = 0; scope < 2; ++scope)
        for (int kind = 0; kind < 17; ++kind)
            EXPECT_EQ(data.TestFlags(scope, kind, 2), kind <= 8) << scope << " " << kind;
    EXPECT_EQ(data.GetTable(CDesktopData::SavedTable), AssociationTable());
}

TEST_F(DesktopDataTest, OnlyChoicesOtherThanTheDefaultsAreStored)
{
    CDesktopData data;
    data.ClearFlags(0, 1, 2, false);
    data.SetFlags(1, 11, 2, false);
    ASSERT_TRUE(data.SaveRegData(true));
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Desktop/File Extension Association - User")),
              QStringList({ "Korvane Input Files (*.kjf)" }));
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Desktop/File Extension Association - Global")),
              QStringList({ "MDL Files (*.mol)" }));
    CDesktopData read;
    read.ResetToDefaults();
    ASSERT_TRUE(read.LoadRegData(true));
    EXPECT_TRUE(read == data);

    ASSERT_TRUE(data.SaveRegData(false));
    EXPECT_TRUE(m_store.ValueNames(QStringLiteral("Desktop/File Extension Association - User")).isEmpty());
    EXPECT_TRUE(m_store.ValueNames(QStringLiteral("Desktop/File Extension Association - Global")).isEmpty());
}

TEST_F(DesktopDataTest, AppliedTableIsWhatTheNextQueryFinds)
{
    CDesktopData data;
    data.SetValue(0, 16, 2, false);
    QSignalSpy updated(&data, &CDesktopData::dataUpdated);
    ASSERT_TRUE(data.ApplyAssociations(true, CDesktopData::OwnTable));
    EXPECT_EQ(data.GetTable(CDesktopData::QueriedTable), data.GetTable(CDesktopData::OwnTable));
    data.ResetToDefaults();
    ASSERT_TRUE(data.QueryRegistry(false, CDesktopData::OwnTable));
    EXPECT_EQ(data.Value(0, 16), 2);
    EXPECT_EQ(updated.count(), 2);
    data.SetTable(7, AssociationTable()); // no such table
    EXPECT_EQ(data.GetTable(9), data.GetTable(CDesktopData::QueriedTable));
    ASSERT_TRUE(data.ApplyAssociations(false, CDesktopData::DefaultTable));
}

// Nothing reads the desktop's registrations yet: a query finds the choices
// stored last, so the preferences show (and save again) what a former
// session chose instead of the defaults.
TEST_F(DesktopDataTest, AQueryFindsTheStoredChoices)
{
    CDesktopData stored;
    stored.ClearFlags(0, 1, 2, false);
    stored.SetFlags(1, 12, 2, false);
    ASSERT_TRUE(stored.SaveRegData(true));

    CDesktopData shown;
    shown.ResetToDefaults();
    ASSERT_TRUE(shown.LoadRegData(false));
    ASSERT_TRUE(shown.QueryRegistry(true, CDesktopData::OwnTable));
    EXPECT_TRUE(shown == stored);
    // Cancel in the preferences goes back to the state found.
    shown.ResetToDefaults();
    ASSERT_TRUE(shown.QueryRegistry(false, CDesktopData::OwnTable));
    EXPECT_TRUE(shown == stored);
}

} // namespace
