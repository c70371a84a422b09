/*
 * Checks how the list of recent files, the version markers and the final directory are kept in the
 * settings store. Some tests write through CAppRegistry and look at the raw text, others plant raw
 * text and read the entries back, so both directions of the format are pinned down. The later
 * tests use real files and move the current directory, because the final directory and the pruning
 * of the list depend on what exists on disk. There the open file list and the registry work on the
 * same stored entries.
 */
#include "main/app/appregistry.h"

#include "dialogs/common/fileopeninfo.h"
#include "main/app/gapp.h"
#include "main/groups/connctrl.h"
#include "testsupport.h"
#include "utils/text/fileutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tests read and plant the raw value under this path, so it has to agree with the path
// CAppRegistry uses for the list.
const char RecentKey[] = "Software\\Korvane, Inc.\\Velorix\\5\\General Preferences";

class RecentFilesStoreTest : public ::testing::Test
{
protected:
    QString StoredText() { return m_registry.ReadKeyString(QLatin1String(RecentKey), QStringLiteral("Recent Files"), false); }
    void Store(const QString& text)
    {
        m_registry.WriteKeyString(QLatin1String(RecentKey), QStringLiteral("Recent Files"), text, false);
    }

    // Declared before the registry, so it is constructed first and destroyed last.
    testsupport::ScopedSettingsStore m_store;
    CAppRegistry m_registry;
};

TEST_F(RecentFilesStoreTest, EachEntryIsStoredAsNameTypeAndFlags)
{
    m_registry.WriteRecentFiles({CFileOpenInfo(QStringLiteral("/d/a.log"), 6, 0),
                                 CFileOpenInfo(QStringLiteral("/d/b.pdb"), 11, 0x24)});
    // Parts are joined by "_;_", and each name is followed by its type and its flags. Numbers are
    // written in decimal, so the flags 0x24 appear as 36.
    EXPECT_EQ(StoredText(), QStringLiteral("/d/a.log_;_FT=6_;_FO=0_;_/d/b.pdb_;_FT=11_;_FO=36"));
    const std::vector<CFileOpenInfo> read = m_registry.ReadRecentFiles();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], CFileOpenInfo(QStringLiteral("/d/a.log"), 6, 0));
    EXPECT_EQ(read[1], CFileOpenInfo(QStringLiteral("/d/b.pdb"), 11, 0x24));
    // Writing an empty list removes the value altogether and does not leave an empty text behind.
    m_registry.WriteRecentFiles({});
    EXPECT_FALSE(m_registry.KeyValueExists(QLatin1String(RecentKey), QStringLiteral("Recent Files"), false));
}

struct StoredListCase
{
    const char* stored;
    std::vector<CFileOpenInfo> expected;
};

class RecentFilesReading : public RecentFilesStoreTest, public ::testing::WithParamInterface<StoredListCase>
{
};

TEST_P(RecentFilesReading, RebuildsTheEntries)
{
    Store(QLatin1String(GetParam().stored));
    const std::vector<CFileOpenInfo> read = m_registry.ReadRecentFiles();
    // Asserted, because the loop below indexes the expected entries by the positions of those
    // read.
    ASSERT_EQ(read.size(), GetParam().expected.size()) << GetParam().stored;
    for (std::size_t i = 0; i < read.size(); ++i) {
        // The fields are compared one by one, so a failure tells which of them was read wrongly.
        EXPECT_EQ(read[i].Name(), GetParam().expected[i].Name()) << GetParam().stored;
        EXPECT_EQ(read[i].Type(), GetParam().expected[i].Type()) << GetParam().stored;
        EXPECT_EQ(read[i].Flags(), GetParam().expected[i].Flags()) << GetParam().stored;
    }
}

CFileOpenInfo Entry(const char* name, int type, int flags)
{
    return CFileOpenInfo(QLatin1String(name), type, flags);
}

// A code part belongs to the name before it, and a missing one counts as 0. In the second case
// FT=6 has no name to go with and is dropped, while FO=1 gives "/a.log" the flags 1. In the
// fourth, "FT=x" has no number and so becomes a name itself, which then takes the FO=2 that
// follows.
INSTANTIATE_TEST_SUITE_P(
    StoredLists, RecentFilesReading,
    ::testing::Values(
        // Written by an older version: names only.
        StoredListCase{"/a.log_;_/b.com", {Entry("/a.log", 0, 0), Entry("/b.com", 0, 0)}},
        // A code part before the first name is ignored; blanks around parts go.
        StoredListCase{"FT=6_;_ /a.log _;_ FO=1 ", {Entry("/a.log", 0, 1)}},
        // A name holding "FT=" or "FO=" stays a name and keeps its codes.
        StoredListCase{"/x/FT=1.log_;_FT=6_;_FO=0_;_/y/FO=scan.log_;_FT=5_;_FO=1",
                       {Entry("/x/FT=1.log", 6, 0), Entry("/y/FO=scan.log", 5, 1)}},
        // Only a marker with a decimal integer is a code part.
        StoredListCase{"/a.log_;_FT=x_;_FO=2", {Entry("/a.log", 0, 0), Entry("FT=x", 0, 2)}},
        StoredListCase{"", {}}));

TEST_F(RecentFilesStoreTest, ANameThatWouldNotReadBackIsNotRemembered)
{
    testsupport::ScopedMessageCapture quiet;
    // Three of the four names would come back changed. The first contains the separator.
    // "/d/ends_;" followed by "_;_" would be split too early, after "/d/ends". The blank at the
    // end of the last one would be trimmed, making it a second "/d/a.log". The flags 1 below show
    // which entry was kept.
    m_registry.WriteRecentFiles({CFileOpenInfo(QStringLiteral("/d/odd_;_name.log"), 6, 0),
                                 CFileOpenInfo(QStringLiteral("/d/a.log"), 6, 1),
                                 CFileOpenInfo(QStringLiteral("/d/ends_;"), 6, 0),
                                 CFileOpenInfo(QStringLiteral("/d/a.log "), 6, 2)});
    const std::vector<CFileOpenInfo> read = m_registry.ReadRecentFiles();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], CFileOpenInfo(QStringLiteral("/d/a.log"), 6, 1));
}

TEST_F(RecentFilesStoreTest, VersionMarkers)
{
    EXPECT_TRUE(m_registry.WriteLastVersion());
    EXPECT_TRUE(m_registry.MarkVersionUsed());
    EXPECT_EQ(m_registry.ReadKeyString(m_registry.ProductKeyPath(), QStringLiteral("Last"), false),
              QStringLiteral("5.0.9"));
    EXPECT_EQ(m_registry.ReadKeyString(m_registry.UserSettingsKeyPath(), QString(), false), QStringLiteral("Used"));
    EXPECT_EQ(m_registry.ProductKeyPath(), QStringLiteral("Software\\Korvane, Inc.\\Velorix"));
}

// The current directory moves during these cases and comes back after.
class FinalDirectoryTest : public RecentFilesStoreTest
{
protected:
    void SetUp() override { m_previous = QDir::currentPath(); }
    // Runs before m_dir is destroyed, so the process has left the temporary directory by the time
    // it is removed.
    void TearDown() override { QDir::setCurrent(m_previous); }

    QString m_previous;
    QTemporaryDir m_dir;
};

TEST_F(FinalDirectoryTest, IsTheCurrentDirectoryUnlessItIsTemporary)
{
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    m_registry.WriteFinalDirectory();
    // Compared as directories and not as text, since the current directory may be spelled
    // differently from the path that was set.
    EXPECT_TRUE(SameDirectory(m_registry.ReadFinalDirectory(), m_dir.path()));

    // In a temporary job directory, the newest recent file's directory.
    const QString job = m_dir.filePath(QStringLiteral("job"));
    const QString results = m_dir.filePath(QStringLiteral("results"));
    QDir().mkpath(job);
    QDir().mkpath(results);
    QFile log(results + QStringLiteral("/r.log"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    // The fallback needs a recent file that exists, so the entry names the file just created in
    // results.
    GlobalConnCtrl()->AddRecentFile(log.fileName(), 6, 0, false);
    // Registering the directory is what makes it count as temporary; its place on disk alone does
    // not.
    GApp::AddTempJobDir(job);
    ASSERT_TRUE(QDir::setCurrent(job));
    m_registry.WriteFinalDirectory();
    EXPECT_TRUE(SameDirectory(m_registry.ReadFinalDirectory(), results));

    // Without a recent file that exists, the previous value stays.
    log.remove();
    // The log was the list's file in results. With it gone there is nothing to fall back on, and
    // the value written before must survive.
    m_registry.WriteFinalDirectory();
    EXPECT_TRUE(SameDirectory(m_registry.ReadFinalDirectory(), results));
    // The register of job directories is static and would otherwise carry this entry into later
    // tests.
    GApp::RemoveTempJobDir(job);
}

TEST_F(FinalDirectoryTest, TheOpenFileListReadsItsRecentFilesFromTheStoreAndPrunesThem)
{
    const QString a = m_dir.filePath(QStringLiteral("a.log"));
    const QString b = m_dir.filePath(QStringLiteral("b.log"));
    for (const QString& name : {a, b}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // b twice (the more recent of the two goes), a gone file, then a.
    m_registry.WriteRecentFiles({CFileOpenInfo(b, 6, 0), CFileOpenInfo(m_dir.filePath(QStringLiteral("gone.log")), 6, 0),
                                 CFileOpenInfo(a, 5, 2),
                                 CFileOpenInfo(m_dir.path() + QStringLiteral("/./b.log"), 8, 1)});
    // Made after the store was filled, so that it finds these entries when it reads its recent
    // files.
    CConnCtrl list;
    const std::vector<CFileOpenInfo> recent = list.RecentFiles();
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0], CFileOpenInfo(a, 5, 2));
    // The list runs from newest to oldest. Of the two entries for b the older one stays, with its
    // type 8 and flags 1, and it is recognised although its path was written with "/./".
    EXPECT_EQ(recent[1], CFileOpenInfo(b, 8, 1));
    // Adding b again moves it to the front and replaces its type and flags, so the stored list
    // still has two entries.
    list.AddRecentFile(b, 6, 4, false);
    list.WriteRecentFiles();
    const std::vector<CFileOpenInfo> stored = m_registry.ReadRecentFiles();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], CFileOpenInfo(b, 6, 4));
    EXPECT_EQ(stored[1], CFileOpenInfo(a, 5, 2));
}

} // namespace
