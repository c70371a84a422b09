// File-type registrations in the desktop's freedesktop files: the package,
// the entry and the user's mimeapps.list written and read back, another
// copy's entry and another version's icons left alone, nothing rewritten or
// re-cached when nothing changes, a failed write taken back, the folders and
// the entry's command quoting.

#include "platform/desktopassociations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using DesktopAssociations::FileKind;

// Fixture that confines a test to a temporary folder: the three XDG variables point below it, so
// scope 0 (the user's files) and scope 1 (the computer's) both resolve there. Apply and Query pass
// the same m_kinds and m_program, so their flag vectors are in the order .com, .kjf, .chk. Cache
// tools are recorded in m_tools instead of being run, unless a test sets the runner back to null.
class AssociationFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS" }) {
            // The old value must be read before the next line overwrites it. The stored name
            // pointers are string literals, so they are still valid in TearDown.
            m_saved.emplace_back(name, qgetenv(name));
            // The folder is named after its variable, which keeps the configuration, the user's
            // data and the computer's data apart.
            qputenv(name, QFile::encodeName(m_dir.filePath(QLatin1String(name))));
        }
        // A call is recorded as one string, the tool and its arguments joined by spaces. The
        // lambda captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        DesktopAssociations::SetToolRunner(
            [this](const QString& tool, const QStringList& arguments) { m_tools.append(tool + ' ' + arguments.join(' ')); });
        m_program.name = QStringLiteral("Velorix 5.0");
        m_program.version = QStringLiteral("5.0");
        m_program.path = m_dir.filePath(QStringLiteral("bin/velorix"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("bin")));
        QFile program(m_program.path);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        // The first two kinds have the same name and so share one MIME type with two globs, while
        // the third has a type of its own. Tests tick the first two separately to see that shared
        // type kept or dropped.
        m_kinds = { Kind("Korvane Input File", ".com", true), Kind("Korvane Input File", ".kjf", true),
                    Kind("Korvane Checkpoint File", ".chk", false) };
    }
    // Undoes SetUp for whatever test runs next in the same process.
    void TearDown() override
    {
        // Null brings back the real tools and drops the lambda that points to this fixture.
        DesktopAssociations::SetToolRunner(nullptr);
        // A null array means the variable was not set and has to be removed again. One that was
        // set but empty is not null and is put back as empty.
        for (const auto& saved : m_saved)
            if (saved.second.isNull())
                qunsetenv(saved.first);
            else
                qputenv(saved.first, saved.second);
    }
    // The extension includes its dot. Text kinds take icon 1 and the others icon 2, the numbers
    // that IconFile puts in the file name.
    static FileKind Kind(const char* name, const char* extension, bool text)
    {
        FileKind kind;
        kind.kindName = QLatin1String(name);
        kind.extension = QLatin1String(extension);
        kind.icon = text ? 1 : 2;
        kind.plainText = text;
        return kind;
    }
    // A file that is missing or cannot be opened reads as empty, so a check that some text is
    // absent also passes when the file is gone.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Creates the parent folders first, as QFile does not. A failed ASSERT here leaves only this
    // helper, not the test that called it, though the test is still marked as failed.
    static void Write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    static QString IconFile(int scope, int icon)
    {
        return DesktopAssociations::DataFolder(scope)
               + QStringLiteral("/icons/hicolor/32x32/mimetypes/velorix-icon-%1.png").arg(icon);
    }
    // The wanted flags describe the whole selection, not a change to it: a kind that is false is
    // removed if an earlier call had registered it. The two byte arrays stand for the images of
    // icons 1 and 2, so a test can tell which one was written.
    bool Apply(int scope, std::vector<bool> wanted)
    {
        return DesktopAssociations::Apply(scope, m_kinds, wanted, m_program, QByteArray("png1"), QByteArray("png2"));
    }
    // Reads the state back from the files, one flag for each kind.
    std::vector<bool> Query(int scope) { return DesktopAssociations::Query(scope, m_kinds, m_program); }

    // Deletes the folder and all files below it when the fixture is destroyed.
    QTemporaryDir m_dir;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
    QStringList m_tools;
    DesktopAssociations::Program m_program;
    std::vector<FileKind> m_kinds;
};

// Ticks .com alone, then .chk alone, then nothing, to show that the package follows the selection
// of the moment.
TEST_F(AssociationFilesTest, OneKindOfASharedTypeKeepsTheTypeWithItsGlobOnly)
{
    ASSERT_TRUE(Apply(0, { true, false, false }));
    const QByteArray package = Read(DesktopAssociations::PackageFile(0, m_program));
    EXPECT_EQ(package.count("<mime-type "), 1);
    // The type is derived from the kind's name: "Korvane Input File" becomes korvane-input-file,
    // in lower case with hyphens.
    EXPECT_TRUE(package.contains("type=\"application/x-velorix-korvane-input-file\""));
    EXPECT_TRUE(package.contains("<comment>Korvane Input File</comment>"));
    // A glob without a weight counts as 50 in the shared MIME database, so 60 puts this one ahead
    // of another package's plain *.com.
    EXPECT_TRUE(package.contains("pattern=\"*.com\" weight=\"60\""));
    EXPECT_FALSE(package.contains("*.kjf"));
    EXPECT_TRUE(package.contains("<sub-class-of type=\"text/plain\"/>"));
    const QByteArray entry = Read(DesktopAssociations::EntryFile(0, m_program));
    EXPECT_TRUE(entry.contains("\nName=Velorix 5.0\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-velorix-korvane-input-file;\n"));
    EXPECT_EQ(Query(0), (std::vector<bool>{ true, false, false }));
    // One run for the MIME database and one for the desktop entries.
    EXPECT_EQ(m_tools.size(), 2);

    // The checkpoint kind is no kind of text and has the second icon.
    ASSERT_TRUE(Apply(0, { false, false, true }));
    const QByteArray binary = Read(DesktopAssociations::PackageFile(0, m_program));
    EXPECT_FALSE(binary.contains("sub-class-of"));
    EXPECT_TRUE(binary.contains("<icon name=\"velorix-icon-2\"/>"));
    EXPECT_EQ(Query(0), (std::vector<bool>{ false, false, true }));

    // The bytes show that the second image went to the second icon's file.
    EXPECT_EQ(Read(IconFile(0, 2)), QByteArray("png2"));

    // With nothing ticked the files go too, and the icons with them, since no other package here
    // uses them.
    ASSERT_TRUE(Apply(0, { false, false, false }));
    EXPECT_FALSE(QFileInfo::exists(DesktopAssociations::PackageFile(0, m_program)));
    EXPECT_FALSE(QFileInfo::exists(DesktopAssociations::EntryFile(0, m_program)));
    EXPECT_FALSE(QFileInfo::exists(IconFile(0, 1)));
    EXPECT_FALSE(QFileInfo::exists(IconFile(0, 2)));
    EXPECT_FALSE(Read(DesktopAssociations::MimeAppsFile()).contains("velorix"));
    EXPECT_EQ(Query(0), (std::vector<bool>{ false, false, false }));
}

TEST_F(AssociationFilesTest, TheUsersChoiceKeepsEveryOtherLine)
{
    // The list starts with a foreign default, a comment, an empty line and another program already
    // added for our type.
    Write(DesktopAssociations::MimeAppsFile(),
          "[Default Applications]\ntext/plain=editor.desktop;\n# a note\n\n[Added Associations]\n"
          "application/x-velorix-korvane-input-file=other.desktop;\n");
    ASSERT_TRUE(Apply(0, { true, true, false }));
    const QByteArray written = Read(DesktopAssociations::MimeAppsFile());
    EXPECT_TRUE(written.contains("text/plain=editor.desktop;\n# a note\n"));
    // Our entry goes in front of the program that was there, which keeps its place behind it.
    EXPECT_TRUE(written.contains("application/x-velorix-korvane-input-file=velorix-5.0.desktop;other.desktop;"));
    // Both ticked kinds share the type, so there is one line in the default group and one in the
    // added group, not one for each extension.
    EXPECT_EQ(written.count("application/x-velorix-korvane-input-file=velorix-5.0.desktop;"), 2);
    EXPECT_EQ(Query(0), (std::vector<bool>{ true, true, false }));

    // Unticking takes out our name only: the other program stays added.
    ASSERT_TRUE(Apply(0, { false, false, false }));
    // Compared byte for byte: the default line that held only our name is gone, and the rest is as
    // it was before the first Apply.
    EXPECT_EQ(Read(DesktopAssociations::MimeAppsFile()),
              QByteArray("[Default Applications]\ntext/plain=editor.desktop;\n# a note\n\n[Added Associations]\n"
                         "application/x-velorix-korvane-input-file=other.desktop;\n"));
}

// The user's mimeapps.list as the user or another program left it, after our
// files were written for both kinds of a type; whether the user's scope
// still counts them. The computer's scope has no lists to consult.
struct UserChoiceCase
{
    // Also becomes the end of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // The whole content of mimeapps.list for this case.
    const char* list;
    // Expected for both .com and .kjf, as they share the type that the list names.
    bool user;
};

// Adds the parameter to the fixture, so each case gets a temporary folder of its own.
class UserChoiceTest : public AssociationFilesTest, public ::testing::WithParamInterface<UserChoiceCase>
{
};

TEST_P(UserChoiceTest, TheUserNeedsBothEntriesTheComputerNone)
{
    ASSERT_TRUE(Apply(0, { true, true, false }));
    ASSERT_TRUE(Apply(1, { true, true, false }));
    // Has to follow both Apply calls, as applying the user's scope writes this file itself.
    Write(DesktopAssociations::MimeAppsFile(), GetParam().list);
    const bool user = GetParam().user;
    // The .chk kind was never applied, so it reads false whatever the list says.
    EXPECT_EQ(Query(0), (std::vector<bool>{ user, user, false }));
    EXPECT_EQ(Query(1), (std::vector<bool>{ true, true, false }));
}

// In the default group our entry must come first, since the first one is what opens the file:
// "b;velorix-5.0.desktop;" does not count. In the added group any place will do, and the closing
// semicolon may be missing, as "a;velorix-5.0.desktop" shows. A mention in another group does not
// replace the default.
INSTANTIATE_TEST_SUITE_P(
    Lists, UserChoiceTest,
    ::testing::Values(
        UserChoiceCase{ "Both", "[Default Applications]\napplication/x-velorix-korvane-input-file=velorix-5.0.desktop;\n"
                                "[Added Associations]\napplication/x-velorix-korvane-input-file=a;velorix-5.0.desktop\n",
                        true },
        UserChoiceCase{ "DefaultOnly",
                        "[Default Applications]\napplication/x-velorix-korvane-input-file=velorix-5.0.desktop;\n",
                        false },
        UserChoiceCase{ "AddedOnly",
                        "[Added Associations]\napplication/x-velorix-korvane-input-file=velorix-5.0.desktop;\n", false },
        UserChoiceCase{ "AnotherDefaultFirst",
                        "[Default Applications]\napplication/x-velorix-korvane-input-file=b;velorix-5.0.desktop;\n"
                        "[Added Associations]\napplication/x-velorix-korvane-input-file=velorix-5.0.desktop;\n",
                        false },
        UserChoiceCase{ "InAnotherGroup",
                        "[Removed Associations]\napplication/x-velorix-korvane-input-file=velorix-5.0.desktop;\n"
                        "[Added Associations]\napplication/x-velorix-korvane-input-file=velorix-5.0.desktop;\n",
                        false },
        UserChoiceCase{ "NoList", "", false }),
    [](const ::testing::TestParamInfo<UserChoiceCase>& info) { return std::string(info.param.name); });

// A file that cannot be written: what was written before it is taken back,
// and the user's choices do not name an entry that is not there.
TEST_F(AssociationFilesTest, AFailedWriteLeavesNoPartOfTheRegistration)
{
    // A folder cannot be opened as a file for writing, so Apply fails at the entry.
    ASSERT_TRUE(QDir().mkpath(DesktopAssociations::EntryFile(0, m_program))); // a folder in the entry's place
    EXPECT_FALSE(Apply(0, { true, false, true }));
    EXPECT_FALSE(QFileInfo::exists(DesktopAssociations::PackageFile(0, m_program)));
    EXPECT_FALSE(Read(DesktopAssociations::MimeAppsFile()).contains("velorix"));
    EXPECT_FALSE(QFileInfo::exists(IconFile(0, 1)));
    EXPECT_EQ(Query(0), (std::vector<bool>{ false, false, false }));
}

// Each version has its own package and entry but all show the same icons.
TEST_F(AssociationFilesTest, AnotherVersionsPackageKeepsTheIcons)
{
    ASSERT_TRUE(Apply(1, { true, false, false }));
    // Only the version differs, and that alone must lead to another package and entry.
    DesktopAssociations::Program older = m_program;
    older.version = QStringLiteral("4.0");
    ASSERT_TRUE(DesktopAssociations::Apply(1, m_kinds, { false, false, true }, older, QByteArray("png1"),
                                           QByteArray("png2")));
    // Removes what 5.0 registered while the package of 4.0 is still there.
    ASSERT_TRUE(Apply(1, { false, false, false }));
    EXPECT_FALSE(QFileInfo::exists(DesktopAssociations::PackageFile(1, m_program)));
    // The older package ticks only .chk, which uses icon 2, yet icon 1 stays as well: the icons
    // are kept or removed together.
    EXPECT_TRUE(QFileInfo::exists(IconFile(1, 1)));
    EXPECT_TRUE(QFileInfo::exists(IconFile(1, 2)));
    EXPECT_EQ(DesktopAssociations::Query(1, m_kinds, older), (std::vector<bool>{ false, false, true }));
}

// The desktop reads an entry of the user's folder in place of the
// computer's entry of the same name, with the user's types only.
TEST_F(AssociationFilesTest, TheComputersEntryHasANameOfItsOwn)
{
    // The two scopes get different kinds, so one that hid or overwrote the other would show in the
    // queries below.
    ASSERT_TRUE(Apply(0, { true, false, false }));
    ASSERT_TRUE(Apply(1, { false, false, true }));
    // With equal names the user's entry, which lists only the input file type, would hide the
    // computer's entry and its checkpoint type.
    EXPECT_NE(QFileInfo(DesktopAssociations::EntryFile(0, m_program)).fileName(),
              QFileInfo(DesktopAssociations::EntryFile(1, m_program)).fileName());
    EXPECT_EQ(Query(0), (std::vector<bool>{ true, false, false }));
    EXPECT_EQ(Query(1), (std::vector<bool>{ false, false, true }));
}

// The desktop's own tools build their caches from what was written.
TEST_F(AssociationFilesTest, TheCacheToolsReadTheFiles)
{
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
        GTEST_SKIP() << "shared-mime-info or desktop-file-utils not installed (scripts/setup)";
    // Replaces the recorder with the real tools. They still work below the temporary folder, as
    // DataFolder follows the variables from SetUp.
    DesktopAssociations::SetToolRunner(nullptr);
    ASSERT_TRUE(Apply(0, { false, true, true }));
    const QString folder = DesktopAssociations::DataFolder(0);
    // Lines in globs2 read weight:type:glob, so the 60 here comes from the package's weight
    // attribute.
    const QByteArray globs = Read(folder + QStringLiteral("/mime/globs2"));
    EXPECT_TRUE(globs.contains("60:application/x-velorix-korvane-input-file:*.kjf")) << globs.constData();
    EXPECT_TRUE(globs.contains("60:application/x-velorix-korvane-checkpoint-file:*.chk")) << globs.constData();
    EXPECT_FALSE(globs.contains("*.com"));
    EXPECT_TRUE(Read(folder + QStringLiteral("/mime/subclasses"))
                    .contains("application/x-velorix-korvane-input-file text/plain"));
    // This cache maps a type to the entries that list it in their MimeType line.
    EXPECT_TRUE(Read(folder + QStringLiteral("/applications/mimeinfo.cache"))
                    .contains("application/x-velorix-korvane-checkpoint-file=velorix-5.0.desktop;"));

    // The caches lose the types only if the tools run again after the files are removed, so
    // removal must start them as well.
    ASSERT_TRUE(Apply(0, { false, false, false }));
    EXPECT_FALSE(Read(folder + QStringLiteral("/mime/globs2")).contains("velorix"));
    EXPECT_FALSE(Read(folder + QStringLiteral("/applications/mimeinfo.cache")).contains("velorix"));
}

// Relative folders in the environment are no folders: nothing is written
// below wherever the program was started.
TEST_F(AssociationFilesTest, RelativeFoldersAreIgnored)
{
    // These replace the values from SetUp, and TearDown still restores the ones saved there. The
    // test only asks for paths and applies nothing, so the real home folder is not touched.
    qputenv("XDG_DATA_HOME", "data");
    qputenv("XDG_CONFIG_HOME", "config");
    // The relative "share" is passed over and the first absolute folder is taken, so /usr/share is
    // not reached.
    qputenv("XDG_DATA_DIRS", "share:" + QFile::encodeName(m_dir.filePath(QStringLiteral("system"))) + ":/usr/share");
    EXPECT_EQ(DesktopAssociations::DataFolder(0), QDir::homePath() + QStringLiteral("/.local/share"));
    EXPECT_EQ(DesktopAssociations::MimeAppsFile(), QDir::homePath() + QStringLiteral("/.config/mimeapps.list"));
    EXPECT_EQ(DesktopAssociations::DataFolder(1), m_dir.filePath(QStringLiteral("system")));
}

TEST_F(AssociationFilesTest, AnotherCopysEntryReadsUnassociatedAndIsLeftByAnAllOffApply)
{
    ASSERT_TRUE(Apply(1, { true, true, true }));
    DesktopAssociations::Program other = m_program;
    // Same version but another path: the registration found belongs to the program that the entry
    // starts, not to this one.
    other.path = m_dir.filePath(QStringLiteral("elsewhere/velorix"));
    EXPECT_EQ(DesktopAssociations::Query(1, m_kinds, other), (std::vector<bool>{ false, false, false }));
    const QByteArray entry = Read(DesktopAssociations::EntryFile(1, m_program));
    // No images are needed when nothing is ticked.
    ASSERT_TRUE(DesktopAssociations::Apply(1, m_kinds, { false, false, false }, other, QByteArray(), QByteArray()));
    EXPECT_EQ(Read(DesktopAssociations::EntryFile(1, m_program)), entry);
    // Seen from the copy that wrote it, the registration is still complete.
    EXPECT_EQ(Query(1), (std::vector<bool>{ true, true, true }));
}

TEST_F(AssociationFilesTest, ApplyingWhatIsThereWritesNothingAndRunsNoTool)
{
    ASSERT_TRUE(Apply(0, { true, false, true }));
    // The order counts too: the MIME database is updated before the desktop entries.
    ASSERT_EQ(m_tools, (QStringList{ "update-mime-database " + DesktopAssociations::DataFolder(0) + "/mime",
                                     "update-desktop-database " + DesktopAssociations::DataFolder(0) + "/applications" }));
    const QFileInfo package(DesktopAssociations::PackageFile(0, m_program));
    // Cleared so that the check below sees only the tools started by the second Apply.
    m_tools.clear();
    QFile::setPermissions(package.filePath(), QFile::ReadOwner); // a rewrite would replace it
    const QByteArray list = Read(DesktopAssociations::MimeAppsFile());
    // Feeding the queried state back is the case of a user who confirms without changing anything.
    ASSERT_TRUE(Apply(0, Query(0)));
    EXPECT_EQ(Read(DesktopAssociations::MimeAppsFile()), list);
    EXPECT_TRUE(m_tools.isEmpty());
    // Had the package been replaced, the new file would be writable by its owner again.
    EXPECT_EQ(QFileInfo(package.filePath()).permissions() & QFile::WriteOwner, 0);
}

// The entry starts the program wherever it lives: the path goes through the
// command's quoting and the key file's escapes and back.
TEST_F(AssociationFilesTest, AProgramPathReadsBackFromTheEntryUnchanged)
{
    // A space, percent sign, quotes, dollar, backticks and a single backslash, all of which need
    // quoting or escaping in an Exec line.
    const QString folder = m_dir.filePath(QString::fromUtf8("opt/my 100% \"pure\" $HOME `x` a\\b"));
    ASSERT_TRUE(QDir().mkpath(folder));
    m_program.path = folder + QStringLiteral("/velorix");
    QFile program(m_program.path);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();

    ASSERT_TRUE(Apply(0, { true, false, false }));
    EXPECT_EQ(Query(0), (std::vector<bool>{ true, false, false }));
    const QString entry = DesktopAssociations::EntryFile(0, m_program);
    // Takes what follows the first "Exec=" at the start of a line, up to the end of that line,
    // with the file's escapes still in it.
    const QString exec = QString::fromUtf8(Read(entry)).section(QStringLiteral("\nExec="), 1).section('\n', 0, 0);
    EXPECT_TRUE(exec.endsWith(QLatin1String(" %f"))) << qPrintable(exec);
    EXPECT_EQ(DesktopAssociations::ExecProgram(exec), m_program.path) << qPrintable(exec);
    // A percent sign starts a field code in an Exec line, so one in the path is doubled. The %f
    // stays outside the quotes, where it is replaced by the file to open.
    EXPECT_EQ(DesktopAssociations::EntryExec(QStringLiteral("/opt/100%/v")), QStringLiteral("\"/opt/100%%/v\" %f"));

    // The desktop's own checker agrees that the entry is well formed.
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The checker is optional: without it this part is left out and the test can still pass.
    if (!validate.isEmpty()) {
        QProcess check;
        check.start(validate, { entry });
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().constData();
    }
}

} // namespace
