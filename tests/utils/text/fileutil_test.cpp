/*
 * Checks the file helpers against a real file system: unique names, clearing and counting,
 * existence tests, path comparison, copying, committing saves, name and URL checks, and repair of
 * the current directory. Most tests derive from FileUtilTest, which gives each one its own scratch
 * directory and restores the current directory. Fixtures further down add links or parameter
 * tables on top of it. The current directory, environment variables, recent files and temporary
 * job directories are shared by the whole process, so tests that change them must set their
 * starting state and, where it would linger, undo it.
 */
#include "utils/text/fileutil.h"

#include "filesizelimit.h"
#include "main/app/gapp.h"
#include "main/groups/connctrl.h"
#include "testsupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sys/stat.h>

namespace {

// Resolves links, since the scratch directory may itself be reached through one and the current
// directory may then be spelled differently. A path that does not exist gives an empty text, so
// two missing paths would compare equal.
QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Keeps only the nine read, write and execute bits and drops the file type. If stat fails, the
// zeroed structure makes the result 0 and the test is marked failed, but goes on.
mode_t PermissionBits(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << qPrintable(path);
    return info.st_mode & 0777;
}

// A scratch directory of the test's own; the current directory is put back
// afterwards, since several helpers move it.
class FileUtilTest : public ::testing::Test
{
protected:
    void SetUp() override { m_savedCurrent = QDir::currentPath(); }
    // Runs before m_dir is destroyed, so the process has left the scratch directory by the time it
    // is deleted.
    void TearDown() override { QDir::setCurrent(m_savedCurrent); }

    QString Path(const QString& relative) const { return m_dir.filePath(relative); }

    // Makes missing parent directories first, so a test can name a nested file directly. The file
    // is closed, and its content flushed, when the QFile goes out of scope on return.
    QString MakeFile(const QString& relative, const QByteArray& content = "x")
    {
        const QString path = Path(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QString MakeDir(const QString& relative)
    {
        const QString path = Path(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // A file that cannot be opened reads the same as an empty one, so callers compare with content
    // that is not empty.
    static QByteArray Content(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Deletes the directory with everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_savedCurrent;
};

// ---- Paths for command lines

TEST_F(FileUtilTest, ShortPathNameStripsCleansAndQuotesButMakesNoShortFormOrFile)
{
    // Null and empty texts come back empty, without a pair of quotes, even when quoting is asked
    // for.
    EXPECT_EQ(WIN32::GetShortPathName(QString(), true, true), QString());
    EXPECT_EQ(WIN32::GetShortPathName(QString(""), true, false), QString(""));
    // Text already in quotes is returned untouched: the ".." inside stays, and no second pair of
    // quotes is added.
    EXPECT_EQ(WIN32::GetShortPathName(QStringLiteral("\"/a b/../c\""), true, true), QStringLiteral("\"/a b/../c\""));
    // The outer blanks go, "//" becomes one slash, "jobs/.." cancels out and "./" is dropped,
    // which leaves "/data/run/x.com". The second argument decides whether quotes are put round the
    // result.
    EXPECT_EQ(WIN32::GetShortPathName(QStringLiteral("  /data//jobs/../run/./x.com  "), false, false),
              QStringLiteral("/data/run/x.com"));
    EXPECT_EQ(WIN32::GetShortPathName(QStringLiteral("  /data//jobs/../run/./x.com  "), true, false),
              QStringLiteral("\"/data/run/x.com\""));

    const QString missing = Path(QStringLiteral("Long Name Here.chk"));
    // A long name with blanks comes back as it is, and asking for it must not create the file.
    EXPECT_EQ(WIN32::GetShortPathName(missing, false, true), missing);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// ---- Unique names

TEST_F(FileUtilTest, UniqueFileNameIsANewPrivateEmptyFile)
{
    const QString name = GetUniqueFileName(QStringLiteral("job"), QStringLiteral("com"), m_dir.path(), false);
    // The directory is escaped because its path may hold characters with a meaning in a pattern.
    // Anchoring makes the whole name match: "job", five digits or lower-case letters, then ".com".
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(m_dir.path()) + QStringLiteral("/job[0-9a-z]{5}\\.com")));
    EXPECT_TRUE(pattern.match(name).hasMatch()) << qPrintable(name);
    // The file has to exist on return, which keeps the name reserved; the checks below want it
    // empty and open to its owner only.
    ASSERT_TRUE(QFileInfo(name).isFile());
    EXPECT_EQ(QFileInfo(name).size(), 0);
    EXPECT_EQ(PermissionBits(name), 0600u);

    const QString bare = GetUniqueFileName(QStringLiteral("tmp"), QString(), m_dir.path(), false);
    // An empty extension must not leave a dot at the end.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/tmp[0-9a-z]{5}$")).match(bare).hasMatch()) << qPrintable(bare);
}

TEST_F(FileUtilTest, UniqueFileNamesNeverRepeat)
{
    std::set<QString> names;
    for (int i = 0; i < 300; ++i)
        names.insert(GetUniqueFileName(QStringLiteral("p"), QStringLiteral("x"), m_dir.path(), false));
    // The set drops duplicates, so 300 entries mean 300 different names; the directory listing
    // then shows that each one was really created.
    EXPECT_EQ(names.size(), 300u);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 300);
}

TEST_F(FileUtilTest, UniqueFileNameWithoutADirectoryIsInTheCurrentOne)
{
    QDir::setCurrent(m_dir.path());
    const QString name = GetUniqueFileName(QStringLiteral("rel"), QStringLiteral("log"), QString(), false);
    // Without a directory the name stays relative, so it is valid only while the current directory
    // does not change.
    EXPECT_TRUE(QFileInfo(name).isRelative());
    EXPECT_TRUE(QFileInfo::exists(Path(name)));
}

// Month and day are joined without padding, so 5 March gives "t35". Different dates can share a
// stem: 11 January and 1 November both give "t111".
QString DatedStem(const QString& prefix)
{
    const QDate today = QDate::currentDate();
    return prefix + QString::number(today.month()) + QString::number(today.day());
}

TEST_F(FileUtilTest, UniqueFileNameInASubDirectoryMakesAPrivateDatedDirectory)
{
    const QString name = GetUniqueFileName(QStringLiteral("t"), QStringLiteral("com"), m_dir.path(), true);
    // The scratch directory is fresh, so the first free suffix is "a". Inside the dated directory
    // the file name is "t_" with three random characters, where the plain form has five and no
    // underscore.
    const QString subDirectory = Path(DatedStem(QStringLiteral("t")) + QStringLiteral("a"));
    EXPECT_EQ(QFileInfo(name).absolutePath(), subDirectory);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^t_[0-9a-z]{3}\\.com$")).match(QFileInfo(name).fileName()).hasMatch())
        << qPrintable(name);
    EXPECT_TRUE(QFileInfo(name).isFile());
    EXPECT_EQ(PermissionBits(subDirectory), 0700u);

    // The next call takes the next letter.
    const QString second = GetUniqueFileName(QStringLiteral("t"), QStringLiteral("com"), m_dir.path(), true);
    EXPECT_EQ(QFileInfo(second).absolutePath(), Path(DatedStem(QStringLiteral("t")) + QStringLiteral("b")));
}

// One row of the suffix search: which dated directories exist beforehand, and which suffix the
// next call has to pick.
struct SuffixCase
{
    const char* taken; // suffixes already present, blank-separated
    const char* expected;
};

class UniqueSubDirectoryTest : public FileUtilTest, public ::testing::WithParamInterface<SuffixCase>
{
};

TEST_P(UniqueSubDirectoryTest, StepsPastTakenSuffixes)
{
    const QString stem = DatedStem(QStringLiteral("t"));
    // The taken directories must be made before the call, under the same stem the helper builds
    // from today's date.
    for (const QString& suffix : QString::fromLatin1(GetParam().taken).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        MakeDir(stem + suffix);
    // A plain file of a candidate's name is taken as well.
    const QString name = GetUniqueFileName(QStringLiteral("t"), QStringLiteral("log"), m_dir.path(), true);
    EXPECT_EQ(QFileInfo(name).absolutePath(), Path(stem + QLatin1String(GetParam().expected)));
}

// Letters('a', 'c', "b") gives "ba bb bc ". The blank at the end lets results be joined directly,
// and the split in the test skips the empty part it leaves.
QString Letters(char from, char to, const char* prefix = "")
{
    QString letters;
    for (char c = from; c <= to; ++c)
        letters += QLatin1String(prefix) + QLatin1Char(c) + QLatin1Char(' ');
    return letters;
}

// SuffixCase stores bare pointers, so these texts have to live as constants for the whole run; a
// temporary's c_str() would dangle.
const std::string AtoZ = Letters('a', 'z').toStdString();
const std::string AtoZandAAtoAZ = (Letters('a', 'z') + Letters('a', 'z', "a")).toStdString();
// The 26 single letters and all 26 * 26 = 676 pairs, so 702 suffixes are taken and only a
// three-letter one is free.
const std::string AtoZandAllPairs = [] {
    QString all = Letters('a', 'z');
    for (char first = 'a'; first <= 'z'; ++first)
        all += Letters('a', 'z', QByteArray(1, first).constData());
    return all.toStdString();
}();

// Suffixes count like spreadsheet columns: after "z" comes "aa", after "az" comes "ba", and after
// "zz" comes "aaa".
INSTANTIATE_TEST_SUITE_P(Suffixes, UniqueSubDirectoryTest,
                         ::testing::Values(SuffixCase{"a b", "c"}, SuffixCase{AtoZ.c_str(), "aa"},
                                           SuffixCase{AtoZandAAtoAZ.c_str(), "ba"},
                                           SuffixCase{AtoZandAllPairs.c_str(), "aaa"}));

TEST_F(FileUtilTest, UniqueFileNameInAFileOfTheCandidatesNameStepsPastIt)
{
    // A plain file blocks the directory name just as a directory does, so the search has to move
    // on to "b" rather than fail.
    MakeFile(DatedStem(QStringLiteral("t")) + QStringLiteral("a"));
    const QString name = GetUniqueFileName(QStringLiteral("t"), QStringLiteral("log"), m_dir.path(), true);
    EXPECT_EQ(QFileInfo(name).absolutePath(), Path(DatedStem(QStringLiteral("t")) + QStringLiteral("b")));
}

TEST_F(FileUtilTest, UniqueFileNameInAMissingDirectoryIsNotMadeAndDoesNotHang)
{
    testsupport::ScopedMessageCapture quiet;
    // No file can be created here, so the call must give up after a limited effort. It still
    // returns a name, and a caller cannot take the name as proof that the file exists.
    const QString name = GetUniqueFileName(QStringLiteral("p"), QStringLiteral("x"), Path(QStringLiteral("no/such")), false);
    EXPECT_TRUE(name.startsWith(Path(QStringLiteral("no/such/p"))));
    EXPECT_FALSE(QFileInfo::exists(name));
}

// ---- Clearing and counting

TEST_F(FileUtilTest, ClearDirectoryRemovesFilesButNotSubDirectories)
{
    MakeFile(QStringLiteral("a.log"));
    MakeFile(QStringLiteral(".hidden"));
    MakeFile(QStringLiteral("sub/kept.log"));
    QDir dir(m_dir.path());
    ClearDirectory(&dir);
    // A new QDir is used because a QDir object caches its listing and could still show removed
    // files. Hidden files must be gone as well.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("sub/kept.log"))));
    // A null directory is accepted and does nothing.
    ClearDirectory(nullptr);
}

TEST_F(FileUtilTest, ClearDirectoryKeepsToItsNameFilter)
{
    MakeFile(QStringLiteral("a.log"));
    MakeFile(QStringLiteral("b.com"));
    // The filter travels inside the QDir, so what gets deleted depends on how the caller set it
    // up.
    QDir dir(m_dir.path(), QStringLiteral("*.log"));
    ClearDirectory(&dir);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("a.log"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("b.com"))));
}

TEST_F(FileUtilTest, CountFilesCountsMatchingFilesAtEveryDepth)
{
    MakeFile(QStringLiteral("a.log"));
    MakeFile(QStringLiteral("b.com"));
    MakeFile(QStringLiteral("one/c.log"));
    MakeFile(QStringLiteral("one/two/d.log"));
    MakeFile(QStringLiteral("one/two/e.chk"));
    MakeDir(QStringLiteral("x.log")); // a directory is no file
    // At the top only a.log matches. With the last argument true, one/c.log and one/two/d.log join
    // it for 3, and the second pattern after the semicolon adds e.chk for 4. The directory x.log
    // is not counted, even by "*".
    EXPECT_EQ(CountFiles(m_dir.path(), QStringLiteral("*.log"), false), 1);
    EXPECT_EQ(CountFiles(m_dir.path(), QStringLiteral("*.log"), true), 3);
    EXPECT_EQ(CountFiles(m_dir.path(), QStringLiteral("*.log;*.chk"), true), 4);
    EXPECT_EQ(CountFiles(m_dir.path(), QStringLiteral("*"), true), 5);
    EXPECT_EQ(CountFiles(Path(QStringLiteral("missing")), QStringLiteral("*"), true), 0);
}

TEST_F(FileUtilTest, CountFilesEndsOnALinkBackUp)
{
    MakeFile(QStringLiteral("one/c.log"));
    // The link makes an endless path one/up/one/up and so on. A count of 1 shows that the walk
    // ends and that c.log is not counted again through the link.
    ASSERT_TRUE(QFile::link(m_dir.path(), Path(QStringLiteral("one/up"))));
    EXPECT_EQ(CountFiles(m_dir.path(), QStringLiteral("*.log"), true), 1);
}

// ---- Existence tests

TEST_F(FileUtilTest, DirectoryExistsStripsQuotesAndExpandsEnvironmentReferences)
{
    MakeDir(QStringLiteral("sub"));
    // The variable belongs to the whole process, so it is removed again below before other tests
    // can see it.
    qputenv("VX_TEST_BASE", m_dir.path().toLocal8Bit());
    // Blanks, then quotes, then the reference have to be peeled off in turn. Both quote characters
    // and both spellings, $(NAME) and %NAME%, are accepted.
    EXPECT_TRUE(DirectoryExists(QStringLiteral("  \"$(VX_TEST_BASE)/sub\"  "), false));
    EXPECT_TRUE(DirectoryExists(QStringLiteral("'%VX_TEST_BASE%/sub'"), false));
    EXPECT_FALSE(DirectoryExists(QStringLiteral("$(VX_TEST_BASE)/none"), false));
    qunsetenv("VX_TEST_BASE");
    // A path that exists but names a plain file is not a directory.
    EXPECT_FALSE(DirectoryExists(MakeFile(QStringLiteral("plain")), false));
}

TEST_F(FileUtilTest, DirectoryExistsWithFixMovesToTheProgramDirectoryWhenMissing)
{
    // Each case starts by setting the current directory again, because the one before may have
    // moved it.
    QDir::setCurrent(m_dir.path());
    EXPECT_FALSE(DirectoryExists(QStringLiteral("   "), false));
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(m_dir.path()));

    // The result stays false after the move: it tells whether the given directory exists, not
    // whether the fallback worked.
    EXPECT_FALSE(DirectoryExists(QStringLiteral("   "), true));
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(QStringLiteral(VELORIX_RUNTIME_DIR)));

    QDir::setCurrent(m_dir.path());
    EXPECT_FALSE(DirectoryExists(Path(QStringLiteral("missing")), true));
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(QStringLiteral(VELORIX_RUNTIME_DIR)));

    QDir::setCurrent(m_dir.path());
    // With an existing directory the fix flag changes nothing, and the current directory is not
    // moved to it or anywhere else.
    EXPECT_TRUE(DirectoryExists(m_dir.path(), true));
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(m_dir.path()));
}

TEST_F(FileUtilTest, FileExistsStripsQuotesButExpandsNothing)
{
    const QString file = MakeFile(QStringLiteral("a.log"));
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(QStringLiteral(" \"") + file + QStringLiteral("\" ")));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(QStringLiteral("   ")));
    // Quotes round nothing leave an empty name, which must not be taken for the current directory.
    EXPECT_FALSE(FileExists(QStringLiteral("\"\"")));
    EXPECT_FALSE(FileExists(Path(QStringLiteral("b.log"))));
    qputenv("VX_TEST_BASE", m_dir.path().toLocal8Bit());
    // The same kind of reference that DirectoryExists expands is taken literally here, so the file
    // is not found although the variable is set.
    EXPECT_FALSE(FileExists(QStringLiteral("$(VX_TEST_BASE)/a.log")));
    qunsetenv("VX_TEST_BASE");
}

TEST_F(FileUtilTest, FileDirectoryExistsTestsTheDirectoryOnly)
{
    // The file itself may be missing, which suits a check made before writing it. A name without a
    // directory part is looked for in the current directory.
    EXPECT_TRUE(FileDirectoryExists(Path(QStringLiteral("not-yet.log"))));
    EXPECT_FALSE(FileDirectoryExists(Path(QStringLiteral("gone/not-yet.log"))));
    EXPECT_FALSE(FileDirectoryExists(QStringLiteral("  ")));
    QDir::setCurrent(m_dir.path());
    EXPECT_TRUE(FileDirectoryExists(QStringLiteral("relative.log")));
}

TEST_F(FileUtilTest, IsTempFileNeedsAnExistingFileInTheRunsTemporaryDirectory)
{
    const QString temp = GApp::AppTempDir();
    ASSERT_FALSE(temp.isEmpty());
    // A real file is needed, since a path in the right directory is not enough: missing.log there
    // is refused.
    const QString inside = GetUniqueFileName(QStringLiteral("t"), QStringLiteral("log"), temp, false);
    EXPECT_TRUE(IsTempFile(inside));
    EXPECT_FALSE(IsTempFile(temp + QStringLiteral("/missing.log")));
    EXPECT_FALSE(IsTempFile(MakeFile(QStringLiteral("elsewhere.log"))));
    // This file lies outside the scratch directory, so the fixture would not clean it up.
    QFile::remove(inside);
}

// ---- Comparing paths

struct SameCase
{
    // Relative to the scratch directory, which holds Dir/, Dir/f.log, link -> Dir, Other/f.log and
    // Dir/inner -> Other/Deep (so Dir/inner/.. is Other, not Dir).
    const char* first;
    const char* second;
    bool same;
};

class SameDirectoryTest : public FileUtilTest, public ::testing::WithParamInterface<SameCase>
{
protected:
    // The base must run first to save the current directory before it is changed below. The
    // parameter tables use relative paths, which only resolve once the scratch directory is
    // current.
    void SetUp() override
    {
        FileUtilTest::SetUp();
        MakeFile(QStringLiteral("Dir/f.log"));
        MakeFile(QStringLiteral("Dir/g.log"));
        ASSERT_TRUE(QFile::link(Path(QStringLiteral("Dir")), Path(QStringLiteral("link"))));
        ASSERT_TRUE(QFile::link(Path(QStringLiteral("Dir/f.log")), Path(QStringLiteral("Dir/f-link.log"))));
        // Its content differs from the "x" in Dir/f.log, so a test can tell by reading which of
        // the two was copied.
        MakeFile(QStringLiteral("Other/f.log"), "other");
        MakeDir(QStringLiteral("Other/Deep"));
        ASSERT_TRUE(QFile::link(Path(QStringLiteral("Other/Deep")), Path(QStringLiteral("Dir/inner"))));
        QDir::setCurrent(m_dir.path());
    }
};

TEST_P(SameDirectoryTest, ComparesWhatThePathsName)
{
    EXPECT_EQ(SameDirectory(QLatin1String(GetParam().first), QLatin1String(GetParam().second)), GetParam().same)
        << GetParam().first << " / " << GetParam().second;
}

// Cleaning the text alone would turn "Dir/inner/.." into "Dir", but inner leads to Other/Deep,
// whose parent is Other. In the last row both sides climb to the scratch directory: Deep, Other,
// scratch on the left and Dir, scratch on the right.
INSTANTIATE_TEST_SUITE_P(
    Paths, SameDirectoryTest,
    ::testing::Values(SameCase{"Dir/", "Dir", true}, SameCase{" ./Dir//. ", "Dir", true},
                      SameCase{"Dir/../Dir", "Dir", true}, SameCase{"link", "Dir", true},
                      // Letter case counts on this file system.
                      SameCase{"Dir", "dir", false},
                      // Nothing is there: never the same, however alike.
                      SameCase{"missing", "missing", false}, SameCase{"missing", "Dir", false},
                      // ".." after a link leaves the link's target, as the file system goes.
                      SameCase{"Dir/inner/..", "Other", true}, SameCase{"Dir/inner/..", "Dir", false},
                      SameCase{"Dir/inner/../..", "link/..", true}));

TEST_F(SameDirectoryTest, AcceptsAbsoluteAgainstRelative)
{
    EXPECT_TRUE(SameDirectory(Path(QStringLiteral("Dir")), QStringLiteral("Dir")));
    // A blank path stands for the current directory, which is the scratch directory here.
    EXPECT_TRUE(SameDirectory(m_dir.path(), QStringLiteral("  ")));
}

class SameFileTest : public SameDirectoryTest
{
};

TEST_P(SameFileTest, ComparesTheFileAndItsDirectory)
{
    EXPECT_EQ(SameFile(QLatin1String(GetParam().first), QLatin1String(GetParam().second)), GetParam().same)
        << GetParam().first << " / " << GetParam().second;
}

// Existing files are compared by what they resolve to, files not yet there by directory and name.
// "link/new.chk" equals "Dir/new.chk" because link leads to Dir, but a file in a missing directory
// does not even equal itself.
INSTANTIATE_TEST_SUITE_P(
    Paths, SameFileTest,
    ::testing::Values(SameCase{"Dir/f.log", "./Dir//f.log", true}, SameCase{"link/f.log", "Dir/f.log", true},
                      SameCase{"Dir/f-link.log", "Dir/f.log", true}, SameCase{"Dir/f.log", "Dir/F.log", false},
                      SameCase{"Dir/f.log", "Dir/g.log", false},
                      // Files yet to be written: the same name in one directory.
                      SameCase{"Dir/new.chk", "link/new.chk", true}, SameCase{"Dir/new.chk", "Dir/new.log", false},
                      SameCase{"missing/new.chk", "missing/new.chk", false},
                      SameCase{"Dir/inner/../f.log", "Other/f.log", true},
                      SameCase{"Dir/inner/../f.log", "Dir/f.log", false},
                      SameCase{"Dir/inner/../new.chk", "Other/new.chk", true},
                      SameCase{"Dir/inner/../new.chk", "Dir/new.chk", false},
                      // One file there and one not are two files.
                      SameCase{"Dir/inner/../g.log", "Dir/g.log", false}));

TEST_F(SameFileTest, CopyFileIfDifferentCopiesFromBeyondALinkAndDotDot)
{
    // The source is really Other/f.log. Were the path cleaned as text, both arguments would name
    // Dir/f.log, the copy would be skipped as needless, and the content would stay "x".
    EXPECT_TRUE(CopyFileIfDifferent(QStringLiteral("Dir/inner/../f.log"), QStringLiteral("Dir/f.log")));
    EXPECT_EQ(Content(Path(QStringLiteral("Dir/f.log"))), QByteArray("other"));
}

TEST_F(FileUtilTest, CopyFileIfDifferentCopiesOverAnExistingFile)
{
    const QString source = MakeFile(QStringLiteral("a/src.chk"), "new content");
    // The old content has 26 characters and the new one 11, so a copy that did not replace the
    // whole file would leave a tail.
    const QString destination = MakeFile(QStringLiteral("b/dst.chk"), "old content that is longer");
    EXPECT_TRUE(CopyFileIfDifferent(source, destination));
    EXPECT_EQ(Content(destination), QByteArray("new content"));
    EXPECT_TRUE(CopyFileIfDifferent(source, Path(QStringLiteral("b/fresh.chk"))));
    EXPECT_EQ(Content(Path(QStringLiteral("b/fresh.chk"))), QByteArray("new content"));
}

TEST_F(FileUtilTest, CopyFileIfDifferentLeavesOneFileAlone)
{
    const QString file = MakeFile(QStringLiteral("a/same.chk"), "content");
    QDir::setCurrent(Path(QStringLiteral("a")));
    // Two spellings of one file count as success without copying; emptying the destination first
    // would destroy the source.
    EXPECT_TRUE(CopyFileIfDifferent(file, QStringLiteral("./same.chk")));
    EXPECT_EQ(Content(file), QByteArray("content"));
}

TEST_F(FileUtilTest, CopyFileIfDifferentFailsWithoutASourceAndKeepsTheDestination)
{
    const QString destination = MakeFile(QStringLiteral("b/dst.chk"), "keep me");
    // A missing source has to be noticed before the destination is touched, or the old file would
    // be lost for nothing.
    EXPECT_FALSE(CopyFileIfDifferent(Path(QStringLiteral("a/none.chk")), destination));
    EXPECT_EQ(Content(destination), QByteArray("keep me"));
    // Nor is a missing file "already copied" onto itself.
    EXPECT_FALSE(CopyFileIfDifferent(Path(QStringLiteral("b/none.chk")), Path(QStringLiteral("b/none.chk"))));
    EXPECT_FALSE(CopyFileIfDifferent(Path(QStringLiteral("x/none.chk")), Path(QStringLiteral("x/none.chk"))));
    // A destination directory that does not exist.
    const QString source = MakeFile(QStringLiteral("a/src.chk"));
    EXPECT_FALSE(CopyFileIfDifferent(source, Path(QStringLiteral("none/dst.chk"))));
}

// Writes small enough to wait in the file's buffer: the disk fills only when
// the commit flushes them.
TEST_F(FileUtilTest, CommitSaveFileCutShortByAFullDiskKeepsTheOldFile)
{
    const QString path = MakeFile(QStringLiteral("saved.txt"), "old\n");
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // With the newline each write is 100 bytes, 10,000 in all. Every write succeeds, so the
    // failure can only show up in CommitSaveFile.
    const QByteArray line(99, 'x');
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(file.write(line + '\n'), 100);
    {
        // The inner block ends the limit before the checks below, so it covers the commit alone.
        testsupport::ScopedFileSizeLimit fullDisk;
        EXPECT_FALSE(CommitSaveFile(file));
    }
    EXPECT_EQ(Content(path), QByteArray("old\n"));
    // Hidden entries are listed too, so a temporary file left behind by the failed save would be
    // found.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{ QStringLiteral("saved.txt") });
}

// ---- File-name characters

TEST(FileNameCharacters, OnlyPrintableAsciiOutsideTheReservedSetIsValid)
{
    const std::string reserved = "!?*\"'`;/$<>()|{}[]\\:";
    // Covers every byte value. The range is tested on the int, because where char is signed the
    // codes from 128 up turn negative. The slash is among the reserved characters, so whole paths
    // are refused.
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        const bool expected = code >= 32 && code < 127 && reserved.find(c) == std::string::npos;
        EXPECT_EQ(IsValidFileNameChar(c), expected) << code;
    }
}

struct FileNameCase
{
    const char* name; // UTF-8
    bool valid;
};

class FileNameTest : public ::testing::TestWithParam<FileNameCase>
{
};

TEST_P(FileNameTest, ChecksEveryCharacter)
{
    EXPECT_EQ(IsValidFileName(QString::fromUtf8(GetParam().name)), GetParam().valid) << GetParam().name;
}

// A name of blanks only is refused although each blank is a valid character, so checking
// characters one by one is not enough. The escaped bytes are UTF-8 for letters outside ASCII,
// which are refused too.
INSTANTIATE_TEST_SUITE_P(Names, FileNameTest,
                         ::testing::Values(FileNameCase{"my job.v2", true}, FileNameCase{" a-b_c,d ", true},
                                           FileNameCase{"c:job", false}, FileNameCase{"a;b", false},
                                           FileNameCase{"caf\xc3\xa9", false}, FileNameCase{"\xce\xb1", false},
                                           FileNameCase{"a/b", false}, FileNameCase{"", false},
                                           FileNameCase{"   ", false}));

// ---- URLs

struct UrlCase
{
    const char* text;
    bool valid;
};

class UrlTest : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(UrlTest, TellsUrlsFromFilePaths)
{
    EXPECT_EQ(IsValidUrl(QLatin1String(GetParam().text)), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, UrlTest,
                         ::testing::Values(UrlCase{"https://example.org/help/index.html", true},
                                           UrlCase{"file:///usr/share/doc/a.html", true},
                                           UrlCase{"mailto:someone@example.org", true},
                                           UrlCase{"/usr/share/doc/a.html", false}, UrlCase{"help/a.html", false},
                                           UrlCase{"http://exa mple.org/", false}, UrlCase{"", false}));

// ---- The current directory

class CheckCurrentDirectoryTest : public FileUtilTest
{
protected:
    // Registered job directories outlast a single test, so the entry is taken out here. This also
    // runs after tests that never added one, so removing an unknown path has to be harmless.
    void TearDown() override
    {
        GApp::RemoveTempJobDir(m_dir.path());
        FileUtilTest::TearDown();
    }
};

TEST_F(CheckCurrentDirectoryTest, AnOrdinaryDirectoryPasses)
{
    QDir::setCurrent(m_dir.path());
    EXPECT_TRUE(CheckCurrentDirectory(true, false));
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(m_dir.path()));
}

TEST_F(CheckCurrentDirectoryTest, TheRunsTemporaryDirectoryMovesToTheMostRecentFilesDirectory)
{
    const QString recent = MakeFile(QStringLiteral("work/recent.log"));
    GlobalConnCtrl()->AddRecentFile(recent, 6, 0, false);
    QDir::setCurrent(GApp::AppTempDir());

    // With the first argument false the directory is only judged, as the unchanged path below
    // shows; with true it is also left.
    EXPECT_FALSE(CheckCurrentDirectory(false, false));
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(GApp::AppTempDir()));
    // A successful move still returns false, since the result describes the directory found on
    // entry. A caller cannot read it as "the move failed".
    EXPECT_FALSE(CheckCurrentDirectory(true, false));
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(Path(QStringLiteral("work"))));
}

TEST_F(CheckCurrentDirectoryTest, WithoutRecentFilesItMovesToTheProgramDirectory)
{
    // Recent files whose file is gone do not count.
    const QString gone = MakeFile(QStringLiteral("gone/recent.log"));
    // The entry is added while its file exists and the file is removed afterwards, so the list is
    // not empty but holds an entry that must be skipped.
    GlobalConnCtrl()->AddRecentFile(gone, 6, 0, false);
    QFile::remove(gone);
    QDir::setCurrent(GApp::AppTempDir());
    EXPECT_FALSE(CheckCurrentDirectory(true, false));
    EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(QStringLiteral(VELORIX_RUNTIME_DIR)));
}

TEST_F(CheckCurrentDirectoryTest, TemporaryJobDirectoriesAreBadToo)
{
    // Registering the directory is all that makes it bad: the first test of this fixture accepts
    // the same kind of scratch directory.
    GApp::AddTempJobDir(m_dir.path());
    QDir::setCurrent(m_dir.path());
    EXPECT_FALSE(CheckCurrentDirectory(false, false));
    // The skip flag only tests that the directory exists.
    EXPECT_TRUE(CheckCurrentDirectory(false, true));
    EXPECT_FALSE(CheckCurrentDirectory(true, false));
    // Only leaving the directory is checked, not the destination, which depends on the recent
    // files known at that moment.
    EXPECT_NE(Canonical(QDir::currentPath()), Canonical(m_dir.path()));
}

} // namespace
