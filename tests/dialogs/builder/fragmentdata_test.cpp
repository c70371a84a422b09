// The record of a custom fragment: the texts its header line gives, the
// header line rewritten whole, and a file named after the fragment without
// overwriting another.

#include "dialogs/builder/fragmentdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The QFile closes when the function returns, so the bytes are on disk before a record is built on
// the path. An existing file of that name is truncated.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// A file that can't be opened reads as empty, the same as an empty file, so tests that care
// whether a file exists check that separately.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One file name and first line, with the three texts a record must take from them. A missing name
// falls back to the file name up to its first dot, and a missing label to the name: "ab.c.frg"
// with the line "d" gives description "d", name "ab" and label "ab".
struct HeaderCase
{
    const char* fileName;
    const char* firstLine;
    const char* description;
    const char* name;
    const char* label;
};

class FragmentHeaderTest : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(FragmentHeaderTest, HeaderLineGivesTheTexts)
{
    QTemporaryDir dir;
    const HeaderCase& c = GetParam();
    // What follows the first line is the same in each case, a one-atom fragment with a Z-Matrix
    // section, so differences in the result come from the header or the file name.
    const QString path =
        WriteFile(dir, QLatin1String(c.fileName), QByteArray(c.firstLine) + "\n1\n6 0 0 0\n0\nZ-Matrix\n1\n");
    const CFragmentData record(path);
    EXPECT_EQ(record.m_Description, QLatin1String(c.description));
    EXPECT_EQ(record.m_Name, QLatin1String(c.name));
    EXPECT_EQ(record.m_Label, QLatin1String(c.label));
    EXPECT_EQ(record.m_Path, path);
}

// The parts are description, name and label, split at "_;_". A fourth part is ignored, and spaces
// at the start and a carriage return at the end are cut off. An empty line leaves all three texts
// to the file name. ".hidden.frg" has nothing before its first dot, so there the name has to come
// from the header.
INSTANTIATE_TEST_SUITE_P(
    Lines, FragmentHeaderTest,
    ::testing::Values(HeaderCase{"x.frg", "d_;_n", "d", "n", "n"},
                      HeaderCase{"ab.c.frg", "d", "d", "ab", "ab"},
                      // Empty parts are dropped, so the first text is the description.
                      HeaderCase{"x.frg", "_;_d_;_n", "d", "n", "n"},
                      HeaderCase{"x.frg", "  d_;_n_;_l_;_extra\r", "d", "n", "l"},
                      HeaderCase{"ring.frg", "", "ring", "ring", "ring"},
                      HeaderCase{".hidden.frg", "d_;_n", "d", "n", "n"}));

TEST(FragmentDataTest, MissingFileLeavesTheBaseName)
{
    // The name stops at the first dot, so "benz.ene.frg" gives "benz". The group is the name of
    // the folder holding the file, and DisplayName(true) puts it in front with a slash. Neither
    // needs the file to exist.
    const CFragmentData record(QStringLiteral("/nonexistent/dir/benz.ene.frg"));
    EXPECT_EQ(record.m_Name, QStringLiteral("benz"));
    EXPECT_EQ(record.m_Description, QStringLiteral("benz"));
    EXPECT_EQ(record.m_Label, QStringLiteral("benz"));
    EXPECT_EQ(record.GroupName(), QStringLiteral("dir"));
    EXPECT_EQ(record.DisplayName(true), QStringLiteral("dir/benz"));
    EXPECT_EQ(record.DisplayName(false), QStringLiteral("benz"));
}

// A library entry linked to a pipe is listed like a plain file; reading its
// header would wait for a writer for ever.
TEST(FragmentDataTest, LinkToAPipeIsNotReadAndLeavesTheBaseName)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString path = dir.filePath(QStringLiteral("piped.frg"));
    ASSERT_TRUE(QFile::link(pipe, path));
    // The constructor itself reads the header. If it opened the pipe, the test would hang here
    // instead of failing an expectation.
    const CFragmentData record(path);
    // The name comes from the link, "piped.frg", and not from its target, "pipe".
    EXPECT_EQ(record.m_Name, QStringLiteral("piped"));
    EXPECT_EQ(record.m_Description, QStringLiteral("piped"));
}

TEST(FragmentDataTest, WriteHeaderLineReplacesTheWholeFirstLineAndKeepsTheRest)
{
    QTemporaryDir dir;
    // Mixes a HOT mark, one CRLF line end and a last line without a newline, so any tidying of the
    // text after the header would show.
    const QByteArray rest = "2\n6 0 0 0 HOT\n1 1 0 0\r\n1\n1 2 1\nZ-Matrix\n1\n2 1";
    // The old first line is 3001 bytes with its newline and the new one is 10, so the file has to
    // shrink. Text written over the start in place would leave most of the x characters behind.
    const QString path = WriteFile(dir, QStringLiteral("f.frg"), QByteArray(3000, 'x') + "\n" + rest);
    // The constructor takes label, path, name, description, while the header is written as
    // description, name, label. Three different letters make a swap visible.
    CFragmentData record(QStringLiteral("L"), path, QStringLiteral("N"), QStringLiteral("D"));
    ASSERT_TRUE(record.WriteHeaderLine());
    EXPECT_EQ(ReadFile(path), "D_;_N_;_L\n" + rest);
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("f.frg")});

    // With no file to take the remaining lines from, the call must fail and must not create one
    // holding just a header.
    CFragmentData missing(QStringLiteral("L"), dir.filePath(QStringLiteral("none.frg")), QStringLiteral("N"),
                          QStringLiteral("D"));
    EXPECT_FALSE(missing.WriteHeaderLine());
    EXPECT_FALSE(QFileInfo::exists(missing.m_Path));
}

TEST(FragmentDataTest, RenameToATakenNameAddsFiveRandomCharacters)
{
    QTemporaryDir dir;
    const QString taken = WriteFile(dir, QStringLiteral("Benzene.frg"), "other\n");
    const QString path = WriteFile(dir, QStringLiteral("old.frg"), "mine\n");
    CFragmentData record(QStringLiteral("B"), path, QStringLiteral("Benzene"), QStringLiteral("d"));
    // The wanted name, Benzene.frg, belongs to another file, so the record has to find a free one
    // and put the path it used into m_Path.
    ASSERT_TRUE(record.RenameFileToName(CFragmentData::MoveFile));
    const QString fileName = QFileInfo(record.m_Path).fileName();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Benzene[0-9a-z]{5}\\.frg$")).match(fileName).hasMatch())
        << qPrintable(fileName);
    // The content has followed the record to its new path, the file that held the name is
    // unchanged, and the old path is gone because this is a move.
    EXPECT_EQ(ReadFile(record.m_Path), "mine\n");
    EXPECT_EQ(ReadFile(taken), "other\n");
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(FragmentDataTest, RenameToTheUnchangedNameLeavesTheFile)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("Benzene.frg"), "mine\n");
    CFragmentData record(QStringLiteral("B"), path, QStringLiteral("Benzene"), QStringLiteral("d"));
    // The wanted path exists, but it is the record's own file. Counting it as taken would rename
    // the fragment to Benzene plus five characters although nothing had changed.
    ASSERT_TRUE(record.RenameFileToName(CFragmentData::MoveFile));
    EXPECT_EQ(record.m_Path, path);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Benzene.frg")});
}

TEST(FragmentDataTest, RenameReplacesRejectedCharactersAndCopyKeepsTheSource)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("old.frg"), "mine\n");
    // The slash, question mark, e-acute, colon and both brackets each become one underscore, so
    // the three in a row after "c" stand for the accented letter, the colon and the opening
    // bracket. The letter is two bytes in UTF-8 but one character here. Replacing the slash also
    // keeps the file in its folder.
    CFragmentData record(QStringLiteral("B"), path, QString::fromUtf8("a/b?c\xc3\xa9:(d)"), QStringLiteral("d"));
    ASSERT_TRUE(record.RenameFileToName(CFragmentData::CopyFile));
    EXPECT_EQ(record.m_Path, dir.filePath(QStringLiteral("a_b_c___d_.frg")));
    EXPECT_EQ(ReadFile(record.m_Path), "mine\n");
    EXPECT_EQ(ReadFile(path), "mine\n");
}

TEST(FragmentDataTest, CopyIntoADirectoryNeverOverwrites)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("g")));
    const QString target = WriteFile(dir, QStringLiteral("g/x.frg"), "theirs\n");
    const QString path = WriteFile(dir, QStringLiteral("x.frg"), "mine\n");
    CFragmentData record(QStringLiteral("x"), path, QStringLiteral("x"), QStringLiteral("x"));
    // The file keeps its name when it changes folder, so x.frg meets the x.frg already in "g" and
    // must land there under another name.
    ASSERT_TRUE(record.ChangeDirectory(dir.filePath(QStringLiteral("g")), CFragmentData::CopyFile));
    EXPECT_NE(record.m_Path, target);
    EXPECT_EQ(QFileInfo(record.m_Path).absolutePath(), dir.filePath(QStringLiteral("g")));
    EXPECT_EQ(ReadFile(record.m_Path), "mine\n");
    EXPECT_EQ(ReadFile(target), "theirs\n");
    EXPECT_EQ(ReadFile(path), "mine\n");
}

// A link planted under the fragment's name in the target folder (a shared
// library), dangling or not, is never written through: the file lands beside
// it under a free name and whatever the link points at stays as it was.
struct PlantedLinkCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and hold just
    // letters and digits.
    const char* what;
    bool rename; // RenameFileToName, else ChangeDirectory into "g"
    int mode;
    // A dangling link counts as absent for QFileInfo::exists, which follows links, so checking the
    // name that way would wrongly find it free.
    bool dangling;
};

class FragmentPlantedLinkTest : public ::testing::TestWithParam<PlantedLinkCase>
{
};

TEST_P(FragmentPlantedLinkTest, TheLinkIsNeverWrittenThrough)
{
    const PlantedLinkCase& c = GetParam();
    QTemporaryDir dir;
    // The link's target lies in a folder of its own, so a write through the link shows up there
    // and can't be mistaken for the new file.
    QTemporaryDir outside;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("g")));
    const QString victim = outside.filePath(QStringLiteral("victim"));
    if (!c.dangling)
        WriteFile(outside, QStringLiteral("victim"), "theirs\n");
    const QString folder = c.rename ? dir.path() : dir.filePath(QStringLiteral("g"));
    const QString link = folder + QStringLiteral("/x.frg");
    ASSERT_TRUE(QFile::link(victim, link));
    // A rename works inside one folder, where x.frg is the link, so the source starts as old.frg.
    // A folder change keeps the file name, so the source is already x.frg and meets the link in
    // "g".
    const QString path = WriteFile(dir, c.rename ? QStringLiteral("old.frg") : QStringLiteral("x.frg"), "mine\n");
    CFragmentData record(QStringLiteral("x"), path, QStringLiteral("x"), QStringLiteral("x"));

    ASSERT_TRUE(c.rename ? record.RenameFileToName(c.mode) : record.ChangeDirectory(folder, c.mode));
    EXPECT_NE(record.m_Path, link);
    EXPECT_EQ(QFileInfo(record.m_Path).absolutePath(), folder);
    // The new path must be a plain file, as the record could otherwise have ended on another link.
    EXPECT_FALSE(QFileInfo(record.m_Path).isSymLink());
    EXPECT_EQ(ReadFile(record.m_Path), "mine\n");
    // The link must remain a link: replacing it with the fragment's file would also leave the
    // target untouched, but would destroy the entry.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // With a dangling link a write through it would create the target, so the target must still be
    // missing. Otherwise its old text must still be there.
    if (c.dangling)
        EXPECT_FALSE(QFileInfo::exists(victim));
    else
        EXPECT_EQ(ReadFile(victim), "theirs\n");
}

INSTANTIATE_TEST_SUITE_P(
    Links, FragmentPlantedLinkTest,
    ::testing::Values(PlantedLinkCase{ "CopyDangling", false, CFragmentData::CopyFile, true },
                      PlantedLinkCase{ "CopyToAFile", false, CFragmentData::CopyFile, false },
                      PlantedLinkCase{ "MoveDangling", false, CFragmentData::MoveFile, true },
                      PlantedLinkCase{ "RenameCopyDangling", true, CFragmentData::CopyFile, true },
                      PlantedLinkCase{ "RenameMoveDangling", true, CFragmentData::MoveFile, true }),
    [](const ::testing::TestParamInfo<PlantedLinkCase>& info) { return std::string(info.param.what); });

} // namespace
