// The desktop's plain-text editor: found through the association lists and
// its desktop entry, with the option that makes it stay; the words of an
// entry's command.

#include "platform/desktopapps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Points the desktop's search directories into a temporary directory, so that the lookup sees only
// what a test writes there and not the associations of the machine it runs on.
class DefaultTextEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                 "XDG_CURRENT_DESKTOP"}) {
            m_saved.emplace_back(name, qgetenv(name));
            // Each variable gets a subdirectory with its own name, so a test that writes to
            // XDG_DATA_HOME/applications puts the file where the lookup will search.
            qputenv(name, QFile::encodeName(m_dir.filePath(QLatin1String(name))));
        }
        // It was in the loop only to have its value saved. Left unset, it keeps association lists
        // meant for one particular desktop out of the search.
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    void TearDown() override
    {
        // qgetenv gives a null array for a variable that was not set and an empty one for a
        // variable set to nothing, so each goes back to exactly its former state.
        for (const auto& saved : m_saved)
            if (saved.second.isNull())
                qunsetenv(saved.first);
            else
                qputenv(saved.first, saved.second);
    }
    void Write(const QString& relative, const QByteArray& text)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failure here leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString Program(const QString& name)
    {
        const QString path = m_dir.filePath(QStringLiteral("bin/") + name);
        Write(QStringLiteral("bin/") + name, "#!/bin/sh\n");
        // The stub needs execute permission to pass for an installed program.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir m_dir;
    // The names are string literals, so keeping bare pointers to them is fine.
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

TEST_F(DefaultTextEditorTest, TheFirstUsableDefaultWithItsStayOption)
{
    const QString gedit = Program(QStringLiteral("gedit"));
    // The default list is tried in order: gone.desktop names a program that does not exist,
    // term.desktop needs a terminal, and ed.desktop is usable. The added association for
    // other.desktop does not come before them.
    Write(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list"),
          "[Added Associations]\ntext/plain=other.desktop\n[Default Applications]\n"
          "text/html=web.desktop\ntext/plain=gone.desktop;term.desktop;ed.desktop;\n");
    Write(QStringLiteral("XDG_DATA_DIRS/applications/gone.desktop"), "[Desktop Entry]\nExec=/no/such/editor %F\n");
    // A terminal editor would have no terminal to show itself in.
    Write(QStringLiteral("XDG_DATA_DIRS/applications/term.desktop"),
          "[Desktop Entry]\nExec=" + QFile::encodeName(Program(QStringLiteral("vi"))) + " %F\nTerminal=true\n");
    // The Exec of the action group comes first in the file and must not be taken; only the one
    // under [Desktop Entry] counts.
    Write(QStringLiteral("XDG_DATA_DIRS/applications/ed.desktop"),
          "[Desktop Action new]\nExec=other\n[Desktop Entry]\nName=Ed\nExec=" + QFile::encodeName(gedit)
              + " --new-window %U\n");
    QString program;
    QStringList arguments;
    ASSERT_TRUE(DesktopApps::DefaultTextEditor(program, arguments));
    EXPECT_EQ(program, gedit);
    // The entry's own option stays, the %U placeholder is dropped, and --wait is added for gedit.
    EXPECT_EQ(arguments, QStringList({QStringLiteral("--new-window"), QStringLiteral("--wait")}));
}

TEST_F(DefaultTextEditorTest, AnEditorThatServesEveryWindowFromOneProcessRunsItsOwn)
{
    // Without its option a second start hands the file to the editor already
    // open and ends at once, so a waited job would not wait.
    const QString editor = Program(QStringLiteral("gnome-text-editor"));
    Write(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list"), "[Default Applications]\ntext/plain=text.desktop\n");
    Write(QStringLiteral("XDG_DATA_HOME/applications/text.desktop"),
          "[Desktop Entry]\nExec=" + QFile::encodeName(editor) + " %U\n");
    QString program;
    QStringList arguments;
    ASSERT_TRUE(DesktopApps::DefaultTextEditor(program, arguments));
    EXPECT_EQ(program, editor);
    // The option depends on the editor: this one gets --standalone where gedit gets --wait.
    EXPECT_EQ(arguments, QStringList{QStringLiteral("--standalone")});
}

TEST_F(DefaultTextEditorTest, AnApplicationThatDeclaresPlainTextServesWithoutADefault)
{
    const QString editor = Program(QStringLiteral("plainedit"));
    // With no mimeapps.list written, the cache of declared types is the only source left.
    Write(QStringLiteral("XDG_DATA_HOME/applications/mimeinfo.cache"), "[MIME Cache]\ntext/plain=plain.desktop;\n");
    Write(QStringLiteral("XDG_DATA_HOME/applications/plain.desktop"),
          "[Desktop Entry]\nExec=\"" + QFile::encodeName(editor) + "\" %f\n");
    QString program;
    QStringList arguments;
    ASSERT_TRUE(DesktopApps::DefaultTextEditor(program, arguments));
    EXPECT_EQ(program, editor);
    // The quotes around the path and the %f are gone, and an editor with no known option gets none
    // added.
    EXPECT_TRUE(arguments.isEmpty());
}

// A backslash in the program's path is written twice for the quotes and
// that twice again for the key file.
TEST_F(DefaultTextEditorTest, TheEntrysEscapesAreUndoneBeforeItsQuotes)
{
    const QString editor = Program(QStringLiteral("back\\slash/plainedit"));
    QString written = editor;
    // One backslash in the path becomes four in the file. Undoing the key file's escapes leaves
    // two, and undoing those of the quotes leaves the one that the real path has.
    written.replace(QLatin1Char('\\'), QStringLiteral("\\\\\\\\"));
    Write(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list"), "[Default Applications]\ntext/plain=text.desktop\n");
    // The file holds --line\s1, and \s is a key file's escape for a space. It separates two
    // arguments only because escapes are undone before the command is split.
    Write(QStringLiteral("XDG_DATA_HOME/applications/text.desktop"),
          "[Desktop Entry]\nExec=\"" + written.toUtf8() + "\" --line\\s1 %f\n");
    QString program;
    QStringList arguments;
    ASSERT_TRUE(DesktopApps::DefaultTextEditor(program, arguments));
    EXPECT_EQ(program, editor);
    EXPECT_EQ(arguments, QStringList({QStringLiteral("--line"), QStringLiteral("1")}));
}

TEST_F(DefaultTextEditorTest, NoneWithoutAnEntryForPlainText)
{
    Write(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list"), "[Default Applications]\ntext/html=web.desktop\n");
    // Both start with old values to show that a failed search clears them instead of leaving them
    // as they were.
    QString program = QStringLiteral("old");
    QStringList arguments{QStringLiteral("old")};
    EXPECT_FALSE(DesktopApps::DefaultTextEditor(program, arguments));
    EXPECT_TRUE(program.isEmpty());
    EXPECT_TRUE(arguments.isEmpty());
}

// The text of an Exec line and the words it should split into.
struct EntryCommandCase
{
    const char* command;
    std::vector<const char*> words;
};

class EntryCommandTest : public ::testing::TestWithParam<EntryCommandCase>
{
};

TEST_P(EntryCommandTest, SplitsLikeTheDesktop)
{
    QStringList expected;
    for (const char* word : GetParam().words)
        expected.append(QString::fromUtf8(word));
    EXPECT_EQ(DesktopApps::SplitEntryCommand(QString::fromUtf8(GetParam().command)), expected);
}

// Placeholders such as %U vanish, quotes keep a path with a space in one word, \" inside quotes
// gives a plain quote, and %% gives a single percent sign. A command of blanks gives no words, not
// an empty one.
INSTANTIATE_TEST_SUITE_P(Commands, EntryCommandTest,
                         ::testing::Values(EntryCommandCase{"ed %U", {"ed"}},
                                           EntryCommandCase{"\"/opt/my ed/ed\" -x %f", {"/opt/my ed/ed", "-x"}},
                                           EntryCommandCase{"ed \"a \\\"b\\\"\" 100%%", {"ed", "a \"b\"", "100%"}},
                                           EntryCommandCase{"  ", {}}));

} // namespace
