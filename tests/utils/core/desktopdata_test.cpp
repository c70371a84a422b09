// Desktop associations as settings: the file-kind texts, the default table,
// the group "Desktop" written without default values, the tables kept
// beside every object, and the desktop's files written and read back.

#include "utils/core/desktopdata.h"

#include "platform/desktopassociations.h"
#include "platform/useraccount.h"

#include "testsupport.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// One row per kind number, with the name and extension that FileKindText has to give as parts 1
// and 2; part 0 is the whole text.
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

// Kinds run from 0 to 16, so 17 is the first number past the end and must give two empty texts.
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
    // Saving with false empties both groups, as the storing test below checks. It happens before
    // m_store goes, since gtest destroys the fixture's members after TearDown.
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
    // One change against the defaults per scope: kind 1 is on by default and goes off for the
    // user, kind 11 is off and goes on for the computer. The other 32 of the 34 values must not
    // appear in the store.
    data.ClearFlags(0, 1, 2, false);
    data.SetFlags(1, 11, 2, false);
    ASSERT_TRUE(data.SaveRegData(true));
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Desktop/File Extension Association - User")),
              QStringList({ "Korvane Input Files (*.kjf)" }));
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Desktop/File Extension Association - Global")),
              QStringList({ "MDL Files (*.mol)" }));
    CDesktopData read;
    // The store holds just the two differences, so the remaining values have to come from the
    // defaults before the load puts the differences on top.
    read.ResetToDefaults();
    ASSERT_TRUE(read.LoadRegData(true));
    EXPECT_TRUE(read == data);

    ASSERT_TRUE(data.SaveRegData(false));
    EXPECT_TRUE(m_store.ValueNames(QStringLiteral("Desktop/File Extension Association - User")).isEmpty());
    EXPECT_TRUE(m_store.ValueNames(QStringLiteral("Desktop/File Extension Association - Global")).isEmpty());
}

// The desktop's files in folders of the test's own, with the cache tools
// recorded instead of run.
class DesktopDataFilesTest : public DesktopDataTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        for (const char* name : { "XDG_DATA_HOME", "XDG_DATA_DIRS" }) {
            m_saved.emplace_back(name, qgetenv(name));
            // Each variable gets a folder of its own name below m_data, which is how a later test
            // finds the computer's files under XDG_DATA_DIRS.
            qputenv(name, QFile::encodeName(m_data.filePath(QLatin1String(name))));
        }
        // The lambda holds this, so TearDown has to take the runner away before the fixture is
        // destroyed.
        DesktopAssociations::SetToolRunner([this](const QString& tool, const QStringList&) { m_tools.append(tool); });
    }
    void TearDown() override
    {
        OverrideUserAdministrator(-1);
        DesktopAssociations::SetToolRunner(nullptr);
        DesktopDataTest::TearDown();
        for (const auto& saved : m_saved)
            qputenv(saved.first, saved.second);
    }

    QTemporaryDir m_data;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
    QStringList m_tools;
};

TEST_F(DesktopDataFilesTest, AppliedTableIsWhatTheNextQueryFinds)
{
    OverrideUserAdministrator(1);
    CDesktopData data;
    // Both changes go against the defaults: kind 16 is switched on for the user and kind 4 off for
    // the computer. A query that merely fell back to the defaults would miss them.
    data.SetValue(0, 16, 2, false);
    data.ClearFlags(1, 4, 2, false);
    QSignalSpy updated(&data, &CDesktopData::dataUpdated);
    ASSERT_TRUE(data.ApplyAssociations(true, CDesktopData::OwnTable));
    EXPECT_EQ(data.GetTable(CDesktopData::QueriedTable), data.GetTable(CDesktopData::OwnTable));
    EXPECT_FALSE(m_tools.isEmpty());
    const AssociationTable applied = data.GetTable(CDesktopData::OwnTable);

    // Wipes the own table, so that the equality below has to come from the query and not from
    // values left over.
    data.ResetToDefaults();
    ASSERT_TRUE(data.QueryRegistry(true, CDesktopData::OwnTable));
    EXPECT_EQ(data.GetTable(CDesktopData::OwnTable), applied);
    EXPECT_EQ(updated.count(), 2);

    // Applying what was found writes nothing and runs no tool.
    m_tools.clear();
    ASSERT_TRUE(data.ApplyAssociations(true, CDesktopData::QueriedTable));
    EXPECT_TRUE(m_tools.isEmpty());
    data.SetTable(7, AssociationTable()); // no such table
    EXPECT_EQ(data.GetTable(9), data.GetTable(CDesktopData::QueriedTable));
}

// Every file below a folder with its content.
std::map<QString, QByteArray> FolderFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // The key is the full path, which keeps files of the same name in different subfolders
        // apart. A file that cannot be opened gets a marker text, so it does not look like an
        // empty one.
        files[file.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    return files;
}

TEST_F(DesktopDataFilesTest, OnlyTheSuperUserChangesTheComputersAssociations)
{
    // Starts from nothing associated rather than from the defaults, where kinds 0 to 8 would be on
    // and hide which apply set a kind.
    AssociationTable none;
    for (auto& scope : none.values)
        for (int& value : scope)
            value = 0;
    OverrideUserAdministrator(1);
    CDesktopData data;
    data.SetTable(CDesktopData::OwnTable, none);
    data.SetValue(1, 7, 2, false);
    ASSERT_TRUE(data.ApplyAssociations(true, CDesktopData::OwnTable));
    const QString computer = m_data.filePath(QStringLiteral("XDG_DATA_DIRS"));
    const auto before = FolderFiles(computer);
    // With an empty map the comparison after the second apply would hold without proving anything.
    ASSERT_FALSE(before.empty());

    // Now without the rights: the change for the computer, kind 2, must not reach the files, while
    // kind 3 for the user is written.
    OverrideUserAdministrator(0);
    data.SetTable(CDesktopData::OwnTable, none);
    data.SetValue(1, 2, 2, false);
    data.SetValue(0, 3, 2, false);
    ASSERT_TRUE(data.ApplyAssociations(true, CDesktopData::OwnTable));
    // The queried table becomes the applied one all the same.
    EXPECT_EQ(data.GetTable(CDesktopData::QueriedTable), data.GetTable(CDesktopData::OwnTable));
    EXPECT_EQ(FolderFiles(computer), before);

    ASSERT_TRUE(data.QueryRegistry(true, CDesktopData::OwnTable));
    // The user's scope shows kind 3 from the second apply. The computer's scope still shows kind 7
    // from the first one and not kind 2.
    for (int kind = 0; kind < 17; ++kind) {
        EXPECT_EQ(data.Value(0, kind), kind == 3 ? 2 : 0) << kind;
        EXPECT_EQ(data.Value(1, kind), kind == 7 ? 2 : 0) << kind;
    }
    // Cancel in the preferences goes back to the state found.
    data.ResetToDefaults();
    ASSERT_TRUE(data.QueryRegistry(false, CDesktopData::OwnTable));
    EXPECT_EQ(data.Value(0, 3), 2);
    // Kind 0 is on in the defaults and off in the state found, so this is the value that shows the
    // reset was undone; kind 3 is on in both.
    EXPECT_EQ(data.Value(0, 0), 0);
}

} // namespace
