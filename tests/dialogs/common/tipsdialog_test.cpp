/*
 * Checks which tip files the dialog collects and in what order, how the startup setting is read,
 * and when it is written back. Each test gets a temporary program directory through VX_DIR, fills
 * it with tip files, and then builds a dialog, so the files and stored settings must exist before
 * the constructor runs. Settings pass through the global registry, which the tests write and read
 * directly to see the dialog's side of it.
 */
#include "dialogs/common/tipsdialog.h"

#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program directory of its own, with or without help and tips folders.
class TipsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = qgetenv("VX_DIR");
        qputenv("VX_DIR", QFile::encodeName(m_program.path()));
        // Follows the change of VX_DIR, so that directories worked out from the earlier value are
        // not used again.
        GApp::ForgetDirectories();
    }
    void TearDown() override
    {
        qputenv("VX_DIR", m_previous);
        GApp::ForgetDirectories();
        // Runs before the fixture's members are destroyed, so the registry goes while m_store
        // still exists.
        DeleteAppRegistry();
    }

    // A tip file under the program directory, modified secondsAgo ago.
    QString Tip(const QString& relative, int secondsAgo)
    {
        const QString path = m_program.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("tip");
        // The time can be set only while the file is open, hence before close().
        file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
        file.close();
        // Absolute, so that the result can be compared directly with the strings from Tips().
        return QFileInfo(path).absoluteFilePath();
    }

    static QString Stored(const QString& key)
    {
        QString value;
        GlobalAppRegistry()->ReadGroupString(QStringLiteral("Help"), key, value);
        return value;
    }

    QTemporaryDir m_program;
    QByteArray m_previous;
    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedModalAnswers m_answers;
};

TEST_F(TipsDialogTest, HelpTipsHideProgramTipsAndComeOwnFilesFirstNewestFirst)
{
    Tip(QStringLiteral("tips/program.html"), 0);
    const QString old = Tip(QStringLiteral("help/tips/old.txt"), 300);
    const QString fresh = Tip(QStringLiteral("help/tips/fresh.htm"), 100);
    const QString nested = Tip(QStringLiteral("help/tips/more/nested.html"), 0);
    Tip(QStringLiteral("help/tips/ignored.png"), 0);
    CTipsDialog dialog(nullptr, nullptr, Qt::Window);
    // In help/tips, fresh (100 s old) precedes old (300 s). nested is the newest at 0 s yet comes
    // last, because it lies in a subfolder. The .png is dropped, and program.html is left out
    // although it is just as new.
    EXPECT_EQ(dialog.Tips(), (QStringList{fresh, old, nested}));
}

TEST_F(TipsDialogTest, WithoutAHelpDirectoryTheProgramFolderIsSearchedAndLinksAreNotFollowed)
{
    const QString program = Tip(QStringLiteral("tips/program.txt"), 0);
    QTemporaryDir outside;
    QFile(outside.filePath(QStringLiteral("outside.txt"))).open(QIODevice::WriteOnly);
    // The link points to a directory that holds a .txt file; if links were followed, outside.txt
    // would appear in the list.
    QFile::link(outside.path(), m_program.filePath(QStringLiteral("tips/linked")));
    CTipsDialog dialog(nullptr, nullptr, Qt::Window);
    EXPECT_EQ(dialog.Tips(), QStringList{program});
    // With one tip both directions show it again.
    QMetaObject::invokeMethod(&dialog, "NextTipSlot", Qt::DirectConnection);
    EXPECT_EQ(dialog.CurrentIndex(), 0);
    QMetaObject::invokeMethod(&dialog, "PrevTipSlot", Qt::DirectConnection);
    EXPECT_EQ(dialog.CurrentIndex(), 0);
}

struct StartupCase
{
    // Null means the key is never written, which is a different case from writing an empty string.
    const char* stored;
    int value;
};

class ShowOnStartupTest : public TipsDialogTest, public ::testing::WithParamInterface<StartupCase>
{
};

TEST_P(ShowOnStartupTest, OnlyTwoReadsAsUnticked)
{
    if (GetParam().stored)
        GlobalAppRegistry()->WriteGroupString(QStringLiteral("Help"), QStringLiteral("Show Tips on Startup"),
                                              QString::fromLatin1(GetParam().stored));
    CTipsDialog dialog(nullptr, nullptr, Qt::Window);
    EXPECT_EQ(dialog.ShowOnStartupValue(), GetParam().value);
}

// A missing key, an empty string, a non-number and numbers other than 2 all give 1, so tips are
// shown unless "2" was stored.
INSTANTIATE_TEST_SUITE_P(Values, ShowOnStartupTest,
                         ::testing::Values(StartupCase{nullptr, 1}, StartupCase{"", 1}, StartupCase{"0", 1},
                                           StartupCase{"abc", 1}, StartupCase{"1", 1}, StartupCase{"2", 2}));

TEST_F(TipsDialogTest, ANeverShownWindowStoresNothingAShownOneStoresAtQuit)
{
    auto* unshown = new CTipsDialog(nullptr, nullptr, Qt::Window);
    // Not the global instance: its quit slot leaves it alone.
    QMetaObject::invokeMethod(unshown, "CloseSlot", Qt::DirectConnection);
    // The slot left this instance alive, so the test still owns it.
    delete unshown;
    EXPECT_TRUE(Stored(QStringLiteral("Show Tips on Startup")).isEmpty());

    CTipsDialog* tips = GlobalTipsDialog();
    // On the global instance the slot ends its life: ExistingTipsDialog() gives null afterwards,
    // so the old pointer must not be used and the next step fetches a new one.
    QMetaObject::invokeMethod(tips, "CleanUpSlot", Qt::DirectConnection);
    EXPECT_EQ(ExistingTipsDialog(), nullptr);
    EXPECT_TRUE(Stored(QStringLiteral("Show Tips on Startup")).isEmpty());

    tips = GlobalTipsDialog();
    tips->show();
    // Found by object name, so renaming the check box makes this lookup return null.
    tips->findChild<QCheckBox*>(QStringLiteral("show_on_startup"))->setChecked(false);
    QMetaObject::invokeMethod(tips, "CleanUpSlot", Qt::DirectConnection);
    EXPECT_EQ(ExistingTipsDialog(), nullptr);
    // The unticked box is stored as "2", the one value that the startup cases above read back as
    // unticked.
    EXPECT_EQ(Stored(QStringLiteral("Show Tips on Startup")), QStringLiteral("2"));
    // This test creates no tip files, and the index stored for that state is -1.
    EXPECT_EQ(Stored(QStringLiteral("Current Tip Index")), QStringLiteral("-1"));
}

} // namespace
