/*
 * Checks which files enter the recent-file list, how they are ordered and when they drop out, all
 * through the directory the list reports. Each file has a directory of its own, so the answer
 * tells which entry stands in front, and deleting that file brings the next one forward. The files
 * are real because the list looks at the disk. A last test checks that the global list is a single
 * object.
 */
#include "main/groups/connctrl.h"

#include "main/app/gapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Resolves links and ".." parts, so that two spellings of one directory compare equal. A path that
// does not exist gives an empty string.
QString CanonicalPath(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Files f1 ... f6, each in a directory d1 ... d6 of its own.
class RecentFilesTest : public ::testing::Test
{
protected:
    QString Dir(int i) const { return m_dir.filePath(QStringLiteral("d%1").arg(i)); }
    QString File(int i) const { return Dir(i) + QStringLiteral("/f%1.log").arg(i); }

    void SetUp() override
    {
        for (int i = 1; i <= 6; ++i) {
            QDir().mkpath(Dir(i));
            QFile file(File(i));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    QString Recent() { return m_list.RecentDirectory(); }

    QTemporaryDir m_dir;
    CConnCtrl m_list;
};

TEST_F(RecentFilesTest, GivesTheDirectoryOfTheMostRecentFileThatStillExists)
{
    EXPECT_TRUE(Recent().isEmpty());
    m_list.AddRecentFile(File(1), 6, 0, false);
    m_list.AddRecentFile(File(2), 6, 0, false);
    EXPECT_EQ(CanonicalPath(Recent()), CanonicalPath(Dir(2)));
    QFile::remove(File(2));
    EXPECT_EQ(CanonicalPath(Recent()), CanonicalPath(Dir(1)));
    QDir(Dir(1)).removeRecursively();
    EXPECT_TRUE(Recent().isEmpty());
    // Gone entries stay gone when the file comes back.
    QDir().mkpath(Dir(2));
    QFile(File(2)).open(QIODevice::WriteOnly);
    EXPECT_TRUE(Recent().isEmpty());
}

TEST_F(RecentFilesTest, AReopenedFileMovesToTheFrontAndAFullListDropsItsOldest)
{
    for (int i = 1; i <= 5; ++i)
        m_list.AddRecentFile(File(i), 6, 0, false);
    // The detour through ../d1 spells f1 differently, yet it must count as the same entry and move
    // to the front: f1 f5 f4 f3 f2.
    m_list.AddRecentFile(QDir(Dir(1)).filePath(QStringLiteral("../d1/f1.log")), 6, 0, false);
    EXPECT_EQ(CanonicalPath(Recent()), CanonicalPath(Dir(1)));
    m_list.AddRecentFile(File(6), 6, 0, false); // drops f2, the oldest now
    // Order now f6 f1 f5 f4 f3.
    for (int i : {6, 1, 5, 4}) {
        EXPECT_EQ(CanonicalPath(Recent()), CanonicalPath(Dir(i)));
        QFile::remove(File(i));
    }
    EXPECT_EQ(CanonicalPath(Recent()), CanonicalPath(Dir(3)));
    // f2 is still on the disk, so an empty answer after f3 goes shows that f2 was dropped from the
    // list and not just passed over.
    QFile::remove(File(3));
    EXPECT_TRUE(Recent().isEmpty());
}

TEST_F(RecentFilesTest, MissingAndTemporaryFilesDoNotEnter)
{
    m_list.AddRecentFile(m_dir.filePath(QStringLiteral("missing.log")), 6, 0, false);
    m_list.AddRecentFile(QString(), 6, 0, false);
    QFile temp(GApp::AppTempDir() + QStringLiteral("/recent-test.log"));
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    // This file exists and the last argument is true, but its place in the program's temporary
    // directory still keeps it out.
    m_list.AddRecentFile(temp.fileName(), 6, 0, true);
    EXPECT_TRUE(Recent().isEmpty());
    temp.remove();

    // In a registered job directory the last argument decides: false keeps the file out, true lets
    // it in. The registration is global and has to be removed at the end.
    GApp::AddTempJobDir(Dir(1));
    m_list.AddRecentFile(File(1), 6, 0, false);
    EXPECT_TRUE(Recent().isEmpty());
    m_list.AddRecentFile(File(1), 6, 0, true);
    EXPECT_EQ(CanonicalPath(Recent()), CanonicalPath(Dir(1)));
    GApp::RemoveTempJobDir(Dir(1));
}

TEST(GlobalConnCtrl, IsOneListOwnedByTheApplication)
{
    CConnCtrl* list = GlobalConnCtrl();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GlobalConnCtrl(), list);
    EXPECT_EQ(list->objectName(), QStringLiteral("global_connection_control"));
    // Having the application as parent means the list is deleted together with it.
    EXPECT_EQ(list->parent(), QCoreApplication::instance());
}

} // namespace
