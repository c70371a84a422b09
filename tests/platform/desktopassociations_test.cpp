// File-type registrations in the desktop's freedesktop files: the package,
// the entry and the user's mimeapps.list written and read back, another
// copy's entry left alone, nothing rewritten or re-cached when nothing
// changes, and the entry's command quoting; the user and computer text.

#include "platform/desktopassociations.h"
#include "platform/useraccount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using DesktopAssociations::FileKind;

class AssociationFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS" }) {
            m_saved.emplace_back(name, qgetenv(name));
            qputenv(name, QFile::encodeName(m_dir.filePath(QLatin1String(name))));
        }
        DesktopAssociations::SetToolRunner(
            [this](const QString& tool, const QStringList& arguments) { m_tools.append(tool + ' ' + arguments.join(' ')); });
        m_program.name = QStringLiteral("Velorix 5.0");
        m_program.version = QStringLiteral("5.0");
        m_program.path = m_dir.filePath(QStringLiteral("bin/velorix"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("bin")));
        QFile program(m_program.path);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        m_kinds = { Kind("Korvane Input File", ".com", true), Kind("Korvane Input File", ".kjf", true),
                    Kind("Korvane Checkpoint File", ".chk", false) };
    }
    void TearDown() override
    {
        DesktopAssociations::SetToolRunner(nullptr);
        for (const auto& saved : m_saved)
            if (saved.second.isNull())
                qunsetenv(saved.first);
            else
                qputenv(saved.first, saved.second);
    }
    static FileKind Kind(const char* name, const char* extension, bool text)
    {
        FileKind kind;
        kind.kindName = QLatin1String(name);
        kind.extension = QLatin1String(extension);
        kind.icon = text ? 1 : 2;
        kind.plainText = text;
        return kind;
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool Apply(int scope, std::vector<bool> wanted)
    {
        return DesktopAssociations::Apply(scope, m_kinds, wanted, m_program, QByteArray("png1"), QByteArray("png2"));
    }
    std::vector<bool> Query(int scope) { return DesktopAssociations::Query(scope, m_kinds, m_program); }

    QTemporaryDir m_dir;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
    QStringList m_tools;
    DesktopAssociations::Program m_program;
    std::vector<FileKind> m_kinds;
};

TEST_F(AssociationFilesTest, OneKindOfASharedTypeKeepsTheTypeWithItsGlobOnly)
{
    ASSERT_TRUE(Apply(0, { true, false, false }));
    const QByteArray package = Read(DesktopAssociations::PackageFile(0, m_program));
    EXPECT_EQ(package.count("<mime-type "), 1);
    EXPECT_TRUE(package.contains("type=\"application/x-velorix-korvane-input-file\""));
    EXPECT_TRUE(package.contains("<comment>Korvane Input File</comment>"));
    EXPECT_TRUE(package.contains("pattern=\"*.com\" weight=\"60\""));
    EXPECT_FALSE(package.contains("*.kjf"));
    EXPECT_TRUE(package.contains("<sub-class-of type=\"text/plain\"/>"));
    const QByteArray entry = Read(DesktopAssociations::EntryFile(0, m_program));
    EXPECT_TRUE(entry.contains("\nName=Velorix 5.0\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-velorix-korvane-input-file;\n"));
    EXPECT_EQ(Query(0), (std::vector<bool>{ true, false, false }));
    EXPECT_EQ(m_tools.size(), 2);

    // The checkpoint kind is no kind of text and has the second icon.
    ASSERT_TRUE(Apply(0, { false, false, true }));
    const QByteArray binary = Read(DesktopAssociations::PackageFile(0, m_program));
    EXPECT_FALSE(binary.contains("sub-class-of"));
    EXPECT_TRUE(binary.contains("<icon name=\"velorix-icon-2\"/>"));
    EXPECT_EQ(Query(0), (std::vector<bool>{ false, false, true }));

    ASSERT_TRUE(Apply(0, { false, false, false }));
    EXPECT_FALSE(QFileInfo::exists(DesktopAssociations::PackageFile(0, m_program)));
    EXPECT_FALSE(QFileInfo::exists(DesktopAssociations::EntryFile(0, m_program)));
    EXPECT_FALSE(Read(DesktopAssociations::MimeAppsFile()).contains("velorix"));
    EXPECT_EQ(Query(0), (std::vector<bool>{ false, false, false }));
}

TEST_F(AssociationFilesTest, TheUsersChoiceNeedsBothListsAndKeepsOtherLines)
{
    QDir().mkpath(QFileInfo(DesktopAssociations::MimeAppsFile()).path());
    QFile list(DesktopAssociations::MimeAppsFile());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\ntext/plain=editor.desktop;\n# a note\n\n[Added Associations]\n"
               "application/x-velorix-korvane-input-file=other.desktop;\n");
    list.close();

    ASSERT_TRUE(Apply(0, { true, true, false }));
    const QByteArray written = Read(DesktopAssociations::MimeAppsFile());
    EXPECT_TRUE(written.contains("text/plain=editor.desktop;\n# a note\n"));
    EXPECT_TRUE(written.contains("application/x-velorix-korvane-input-file=velorix-5.0.desktop;other.desktop;"));
    EXPECT_EQ(written.count("application/x-velorix-korvane-input-file=velorix-5.0.desktop;"), 2);
    EXPECT_EQ(Query(0), (std::vector<bool>{ true, true, false }));

    // Another program made the default: the user's scope no longer counts.
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write("[Default Applications]\napplication/x-velorix-korvane-input-file=other.desktop;velorix-5.0.desktop;\n"
               "[Added Associations]\napplication/x-velorix-korvane-input-file=velorix-5.0.desktop;\n");
    list.close();
    EXPECT_EQ(Query(0), (std::vector<bool>{ false, false, false }));

    // The computer's scope has no lists to consult.
    ASSERT_TRUE(Apply(1, { false, true, false }));
    EXPECT_EQ(Query(1), (std::vector<bool>{ false, true, false }));
}

TEST_F(AssociationFilesTest, AnotherCopysEntryReadsUnassociatedAndIsLeftByAnAllOffApply)
{
    ASSERT_TRUE(Apply(1, { true, true, true }));
    DesktopAssociations::Program other = m_program;
    other.path = m_dir.filePath(QStringLiteral("elsewhere/velorix"));
    EXPECT_EQ(DesktopAssociations::Query(1, m_kinds, other), (std::vector<bool>{ false, false, false }));
    const QByteArray entry = Read(DesktopAssociations::EntryFile(1, m_program));
    ASSERT_TRUE(DesktopAssociations::Apply(1, m_kinds, { false, false, false }, other, QByteArray(), QByteArray()));
    EXPECT_EQ(Read(DesktopAssociations::EntryFile(1, m_program)), entry);
    EXPECT_EQ(Query(1), (std::vector<bool>{ true, true, true }));
}

TEST_F(AssociationFilesTest, ApplyingWhatIsThereWritesNothingAndRunsNoTool)
{
    ASSERT_TRUE(Apply(0, { true, false, true }));
    ASSERT_EQ(m_tools, (QStringList{ "update-mime-database " + DesktopAssociations::DataFolder(0) + "/mime",
                                     "update-desktop-database " + DesktopAssociations::DataFolder(0) + "/applications" }));
    const QFileInfo package(DesktopAssociations::PackageFile(0, m_program));
    m_tools.clear();
    QFile::setPermissions(package.filePath(), QFile::ReadOwner); // a rewrite would replace it
    const QByteArray list = Read(DesktopAssociations::MimeAppsFile());
    ASSERT_TRUE(Apply(0, Query(0)));
    EXPECT_EQ(Read(DesktopAssociations::MimeAppsFile()), list);
    EXPECT_TRUE(m_tools.isEmpty());
    EXPECT_EQ(QFileInfo(package.filePath()).permissions() & QFile::WriteOwner, 0);
}

TEST(AssociationEntryCommand, AProgramPathReadsBackUnchanged)
{
    for (const char* path : { "/opt/my apps/velorix", "/opt/100% \"pure\"/velorix", "/opt/$HOME/`x`/a\\b/velorix" }) {
        const QString program = QString::fromUtf8(path);
        const QString exec = DesktopAssociations::EntryExec(program);
        EXPECT_TRUE(exec.endsWith(QLatin1String(" %f"))) << path;
        EXPECT_EQ(DesktopAssociations::ExecProgram(exec), program) << qPrintable(exec);
    }
    EXPECT_EQ(DesktopAssociations::EntryExec(QStringLiteral("/opt/100%/v")), QStringLiteral("\"/opt/100%%/v\" %f"));
}

TEST(UserAndComputer, EmptyPartsAreLeftOutWithTheirSeparator)
{
    EXPECT_EQ(JoinUserAndComputerName("ann", "lab7", "example.org"), QStringLiteral("ann, lab7, example.org"));
    EXPECT_EQ(JoinUserAndComputerName("ann", "", "example.org"), QStringLiteral("ann, example.org"));
    EXPECT_EQ(JoinUserAndComputerName("", "lab7", ""), QStringLiteral("lab7"));
    EXPECT_FALSE(UserAndComputerName().isEmpty());
}

} // namespace
