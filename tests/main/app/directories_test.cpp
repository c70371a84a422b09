/*
 * Checks how GApp finds the program, data, help, engine, scratch and temporary directories from
 * environment variables, small text files and a preferred base. The fixture takes the variables
 * away and makes GApp forget earlier answers; a test then builds real directories below one
 * QTemporaryDir, points variables at them and asks GApp. The engine directory is remembered once
 * looked up, so its variable has to be set before the first question, and ForgetDirectories has to
 * come before a second, different answer is expected. Where a lookup is expected to fail,
 * ScopedModalAnswers records the message boxes, and their texts show which step gave up.
 */
#include "main/app/gapp.h"

#include "dialogs/preferences/prefdata.h"
#include "testsupport.h"
#include "utils/text/fileutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

namespace {

// A variable that a lookup starts to read belongs in this list too, or the tester's own
// environment would decide results. TMPDIR is here because QDir::tempPath() reads it on Unix.
const char* const Variables[] = {"VX_DIR", "DUVAR_EXEDIR", "DUVAR_SCRDIR", "TEMP", "TMP", "TMPDIR"};

// Every location looked for afresh, in an environment without the
// variables above, and put back afterwards.
class DirectoriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : Variables) {
            // qgetenv() returns an empty array both for an unset variable and for an empty one, so
            // the flag is kept to tell them apart when restoring.
            m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        // Tests share one process, so a directory found by an earlier one would otherwise still be
        // the answer here.
        GApp::ForgetDirectories();
    }
    void TearDown() override
    {
        for (const Saved& saved : m_saved) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
        // Comes after the variables are back, so that the next lookup starts from the restored
        // environment.
        GApp::ForgetDirectories();
    }

    // Makes missing parents as well and accepts a directory that is already there. The result is
    // absolute and has no trailing slash, the form the expectations compare with.
    QString MakeDir(const QString& relative)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(path);
        return QFileInfo(path).absoluteFilePath();
    }
    void WriteFile(const QString& name, const QByteArray& text)
    {
        // The file is flushed and closed when this local object goes, so the text is on disk
        // before the caller asks GApp. A failed ASSERT leaves just this helper, not the calling
        // test.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    struct Saved
    {
        // Points at a string literal from Variables, so nothing has to be freed.
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> m_saved;
    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    // Destroyed after TearDown has run; by default it then deletes everything the test made below
    // it.
    QTemporaryDir m_dir;
};

TEST_F(DirectoriesTest, TheEngineDirectoryIsTheLastPartOfDuvarExedir)
{
    const QString a = MakeDir(QStringLiteral("a"));
    const QString b = MakeDir(QStringLiteral("b"));
    // The value reads "a:b:", and b is expected: the empty part behind the last colon does not
    // count as the last directory.
    qputenv("DUVAR_EXEDIR", QFile::encodeName(a + QLatin1Char(':') + b + QLatin1Char(':')));
    EXPECT_EQ(GApp::DuvarExeDir(), b);
    GApp::ForgetDirectories();
    qputenv("DUVAR_EXEDIR", QFile::encodeName(a));
    EXPECT_EQ(GApp::DuvarExeDir(), a);
}

TEST_F(DirectoriesTest, AMissingEngineIsReportedOnce)
{
    testsupport::ScopedModalAnswers answers;
    // The program directory exists but holds no data/kpath.txt, so neither this route nor
    // DUVAR_EXEDIR, which is unset, names an engine.
    qputenv("VX_DIR", QFile::encodeName(MakeDir(QStringLiteral("program"))));
    EXPECT_TRUE(GApp::DuvarExeDir().isEmpty());
    // The failure is remembered as well: asking again gives the same empty answer without a second
    // box.
    EXPECT_TRUE(GApp::DuvarExeDir().isEmpty());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Korvane is not installed"));

    // Forgetting also allows a new report. The recorder keeps the first box, so the next one is at
    // index 1.
    GApp::ForgetDirectories();
    qputenv("DUVAR_EXEDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(GApp::DuvarExeDir().isEmpty());
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[1].text, QStringLiteral("Failed to locate main Korvane directory"));
}

TEST_F(DirectoriesTest, TheEngineDirectoryCanComeFromKpathInTheDataDirectory)
{
    const QString program = MakeDir(QStringLiteral("program"));
    const QString engine = MakeDir(QStringLiteral("engine/KV4W"));
    MakeDir(QStringLiteral("program/data"));
    qputenv("VX_TEST_ENGINE", QFile::encodeName(m_dir.path()));
    // Blanks around the path are dropped, $(VX_TEST_ENGINE) is replaced by the variable's value
    // and the second line is ignored, which leaves engine/KV4W below m_dir.
    WriteFile(program + QStringLiteral("/data/kpath.txt"), "  $(VX_TEST_ENGINE)/engine/KV4W  \nsecond line\n");
    qputenv("VX_DIR", QFile::encodeName(program));
    EXPECT_EQ(GApp::DuvarExeDir(), engine);
    // The last part of the engine path, KV4W, is put in lower case and loses its w, giving kv4.
    EXPECT_EQ(GApp::DuvarRoot(), QStringLiteral("kv4"));
    // Not one of the fixture's Variables, so the test has to clear it itself.
    qunsetenv("VX_TEST_ENGINE");
}

TEST_F(DirectoriesTest, TheEditionNameLosesEveryW)
{
    qputenv("DUVAR_EXEDIR", QFile::encodeName(MakeDir(QStringLiteral("WORK"))));
    // WORK begins with its W, so this shows that the letter goes wherever it stands, not just as
    // an ending.
    EXPECT_EQ(GApp::DuvarRoot(), QStringLiteral("ork"));
}

TEST_F(DirectoriesTest, TheFirstScratchLineOfTheIniFileWinsOverDuvarScrdir)
{
    const QString engine = MakeDir(QStringLiteral("kv4w"));
    const QString first = MakeDir(QStringLiteral("scratch one"));
    const QString second = MakeDir(QStringLiteral("scratch2"));
    // The key matches in any case, blanks around the value go, and the part before the comma
    // counts; the blank inside "scratch one" must survive. The second part, the later line and
    // DUVAR_SCRDIR all name the other directory, so a wrong choice shows.
    WriteFile(engine + QStringLiteral("/kv4w.ini"),
              "[Settings]\n  scratchdir_path= " + QFile::encodeName(first) + "," + QFile::encodeName(second)
                  + "  \nScratchDir_Path=" + QFile::encodeName(second) + "\n");
    qputenv("DUVAR_EXEDIR", QFile::encodeName(engine));
    qputenv("DUVAR_SCRDIR", QFile::encodeName(second));
    EXPECT_EQ(GApp::DuvarScrDir(), first);
}

TEST_F(DirectoriesTest, WithoutAnIniFileDuvarScrdirIsUsed)
{
    testsupport::ScopedModalAnswers answers;
    const QString scratch = MakeDir(QStringLiteral("scratch"));
    // The engine directory exists but is empty, so the absent .ini file is reported even though
    // the variable then supplies an answer.
    qputenv("DUVAR_EXEDIR", QFile::encodeName(MakeDir(QStringLiteral("kv4w"))));
    qputenv("DUVAR_SCRDIR", QFile::encodeName(scratch));
    EXPECT_EQ(GApp::DuvarScrDir(), scratch);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Failed to locate .ini file in Korvane directory"));
}

TEST_F(DirectoriesTest, AScratchListWithoutAFirstDirectoryNamesNone)
{
    testsupport::ScopedModalAnswers answers;
    const QString elsewhere = MakeDir(QStringLiteral("elsewhere"));
    const QString scratch = MakeDir(QStringLiteral("scratch"));
    const QString remembered = QDir::currentPath();
    // An empty path made absolute turns into the current directory. Moving to a directory of its
    // own makes such a result recognisable.
    ASSERT_TRUE(QDir::setCurrent(elsewhere));
    qputenv("DUVAR_SCRDIR", "," + QFile::encodeName(scratch));
    const QString found = GApp::DuvarScrDir();
    // Put back before the checks, since a failing ASSERT would leave the test with the wrong
    // current directory.
    QDir::setCurrent(remembered);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found);
    ASSERT_FALSE(answers.Asked().empty());
    // No engine is set up either, so other boxes may come earlier; just the last is compared.
    EXPECT_EQ(answers.Asked().back().text, QStringLiteral("Failed to locate Korvane scratch directory."));
}

TEST_F(DirectoriesTest, TheTemporaryBaseFollowsItsSteps)
{
    const QString temp = MakeDir(QStringLiteral("temp"));
    const QString tmp = MakeDir(QStringLiteral("tmp"));
    const QString preferred = MakeDir(QStringLiteral("preferred"));
    // With no engine directory and DUVAR_SCRDIR unset, no scratch directory can answer ahead of
    // TEMP and TMP.
    qputenv("DUVAR_EXEDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("none"))));
    qputenv("TMP", QFile::encodeName(tmp));
    EXPECT_EQ(GApp::TempBaseDir(QString()), tmp);
    // TEMP wins over TMP, which is still set, and its trailing slash is dropped. No
    // ForgetDirectories is needed in between, so the base is worked out on each call.
    qputenv("TEMP", QFile::encodeName(temp + QLatin1Char('/')));
    EXPECT_EQ(GApp::TempBaseDir(QString()), temp);
    // A preferred base that exists comes before TEMP, once its blanks and slash are trimmed; the
    // missing one on the next line falls back to TEMP.
    EXPECT_EQ(GApp::TempBaseDir(QStringLiteral("  ") + preferred + QStringLiteral("/ ")), preferred);
    EXPECT_EQ(GApp::TempBaseDir(m_dir.filePath(QStringLiteral("missing"))), temp);
    // Everything unset: the system's temporary directory.
    qunsetenv("TEMP");
    qunsetenv("TMP");
    EXPECT_TRUE(SameDirectory(GApp::TempBaseDir(QString()), QDir::tempPath()));
}

TEST_F(DirectoriesTest, AReadOnlyPreferredBaseSkipsTheEngineScratchDirectory)
{
    // Permission bits do not stop the superuser, so the directory below would still count as
    // writable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write everywhere";
    const QString scratch = MakeDir(QStringLiteral("scratch"));
    const QString temp = MakeDir(QStringLiteral("temp"));
    const QString locked = MakeDir(QStringLiteral("locked"));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    qputenv("DUVAR_EXEDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("none"))));
    qputenv("DUVAR_SCRDIR", QFile::encodeName(scratch));
    qputenv("TEMP", QFile::encodeName(temp));
    // The same environment gives two answers: a preferred base that cannot be written leads to
    // TEMP, while an empty preference leads to the engine's scratch directory.
    EXPECT_EQ(GApp::TempBaseDir(locked), temp);
    EXPECT_EQ(GApp::TempBaseDir(QString()), scratch);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DirectoriesTest, TheRunsTemporaryDirectoryIsMadeAnewAndPrivateWhenMoved)
{
    const QString first = MakeDir(QStringLiteral("first"));
    const QString second = MakeDir(QStringLiteral("second"));
    qputenv("DUVAR_EXEDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("none"))));
    qputenv("TEMP", QFile::encodeName(first));
    // The first call makes the directory below TEMP; its name is reused below to provoke a clash
    // in the second base.
    const QString temp = GApp::AppTempDir();
    ASSERT_FALSE(temp.isEmpty());
    EXPECT_EQ(GApp::AppTempParentDir(), first);

    // A directory of the name already there (planted, or a link) is never
    // adopted: the new one gets another name.
    const QString planted = second + QLatin1Char('/') + QFileInfo(temp).fileName();
    QDir().mkdir(planted);
    ASSERT_TRUE(GApp::MoveAppTempDir(second));
    const QString moved = GApp::AppTempDir();
    EXPECT_EQ(QFileInfo(moved).absolutePath(), second);
    EXPECT_NE(moved, planted);
    // The new name is the old one with something added.
    EXPECT_TRUE(moved.startsWith(planted));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(moved).constData(), &info), 0);
    // The mask removes the file type bits from st_mode. What remains must be 0700: full rights for
    // the owner and none for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(GApp::IsAppTempDir(moved));
    // The old directory stays for now.
    EXPECT_TRUE(QFileInfo(temp).isDir());
}

TEST_F(DirectoriesTest, MovingTheTemporaryDirectoryToTheBaseInUseKeepsIt)
{
    const QString first = MakeDir(QStringLiteral("first"));
    qputenv("DUVAR_EXEDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("none"))));
    qputenv("TEMP", QFile::encodeName(first));
    const QString temp = GApp::AppTempDir();
    ASSERT_FALSE(temp.isEmpty());
    WriteFile(temp + QStringLiteral("/job.kjf"), "job");

    // The same base, also spelt another way.
    for (const QString& base : {first, first + QStringLiteral("/./")}) {
        // The second spelling differs as text but is the same directory, so the bases have to be
        // compared as directories. A move here would lose sight of job.kjf.
        EXPECT_TRUE(GApp::MoveAppTempDir(base));
        EXPECT_EQ(GApp::AppTempDir(), temp);
        EXPECT_TRUE(GApp::IsAppTempDir(QFileInfo(temp + QStringLiteral("/job.kjf")).absolutePath()))
            << "files already inside still count as temporary";
    }
    EXPECT_EQ(QDir(first).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1) << "no sibling was made";
}

// Ending the application removes the run's temporary directory with all that
// is in it, sub-directories such as movie frames included; a link inside goes
// as a link, and what it points at stays. The ending happens in a child
// process, so this program keeps its own application object.
using DirectoriesDeathTest = DirectoriesTest;

// The DeathTest ending makes GoogleTest run this suite ahead of the ordinary ones.
TEST_F(DirectoriesDeathTest, AtExitTheRunsTemporaryDirectoryGoesWithoutFollowingLinks)
{
    const QString base = MakeDir(QStringLiteral("base"));
    const QString outside = MakeDir(QStringLiteral("outside"));
    WriteFile(outside + QStringLiteral("/kept.txt"), "kept");
    qputenv("DUVAR_EXEDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("none"))));
    qputenv("TEMP", QFile::encodeName(base));
    // Exit code 2 marks a temporary directory made in the wrong place, so it cannot pass as
    // success. std::_Exit runs no exit handlers or static destructors, so the removal has to come
    // from destroying the application object.
    EXPECT_EXIT(
        {
            testsupport::ScopedModalAnswers answers;
            const QString temp = GApp::AppTempDir();
            if (QFileInfo(temp).absolutePath() != base)
                std::_Exit(2);
            QDir().mkpath(temp + QStringLiteral("/frames/deeper"));
            QFile frame(temp + QStringLiteral("/frames/deeper/frame1.png"));
            frame.open(QIODevice::WriteOnly);
            frame.close();
            QFile::link(outside, temp + QStringLiteral("/linked-dir"));
            QFile::link(outside + QStringLiteral("/kept.txt"), temp + QStringLiteral("/frames/linked-file"));
            // What leaving main does: the application object goes.
            QCoreApplication::instance()->~QCoreApplication();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // System makes the listing include broken links, so a leftover link would be noticed too.
    EXPECT_TRUE(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
        << qPrintable(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' ')));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/kept.txt")));
}

TEST_F(DirectoriesTest, DataAndHelpDirectoriesLieInTheProgramDirectory)
{
    testsupport::ScopedModalAnswers answers;
    const QString program = MakeDir(QStringLiteral("program"));
    const QString data = MakeDir(QStringLiteral("program/data"));
    qputenv("VX_DIR", QFile::encodeName(program));
    EXPECT_EQ(GApp::AppExeDir(), program);
    EXPECT_EQ(GApp::AppDataDir(), data);
    // The bin directory was not made, yet its path is returned and no box is raised for it; the
    // missing help directory gives an empty path and the single box.
    EXPECT_EQ(GApp::AppBinDir(), program + QStringLiteral("/bin"));
    EXPECT_TRUE(GApp::AppHelpDir().isEmpty());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Missing Directory"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Failed to locate Velorix's help directory"));
}

TEST_F(DirectoriesTest, AMissingProgramDirectoryIsAnError)
{
    testsupport::ScopedModalAnswers answers;
    qputenv("VX_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(GApp::AppExeDir().isEmpty());
    EXPECT_TRUE(GApp::AppDataDir().isEmpty());
    // The number of boxes is left open, but the first must be about the program directory, on
    // which the data directory depends.
    ASSERT_GE(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Failed to locate main Velorix directory"));
}

TEST_F(DirectoriesTest, AFileIsInATemporaryJobDirectoryOnlyWhenItExists)
{
    const QString job = MakeDir(QStringLiteral("job"));
    GApp::AddTempJobDir(job);
    EXPECT_FALSE(GApp::IsInTempJobDir(job + QStringLiteral("/missing.log")));
    WriteFile(job + QStringLiteral("/there.log"), "x");
    EXPECT_TRUE(GApp::IsInTempJobDir(job + QStringLiteral("/there.log")));
    GApp::RemoveTempJobDir(job);
    // The file still exists, so the answer changes just because its directory was taken off the
    // list.
    EXPECT_FALSE(GApp::IsInTempJobDir(job + QStringLiteral("/there.log")));
}

TEST_F(DirectoriesTest, TheScratchPreferenceTakesOnlyExistingDirectories)
{
    CPrefData preferences;
    const QString scratch = MakeDir(QStringLiteral("scratch"));
    preferences.SetScratchDirectory(scratch, false);
    EXPECT_EQ(preferences.ScratchDirectory(), scratch);
    // A directory that does not exist is refused and the earlier value stays, whereas the empty
    // string further down is accepted and clears it.
    preferences.SetScratchDirectory(m_dir.filePath(QStringLiteral("missing")), false);
    EXPECT_EQ(preferences.ScratchDirectory(), scratch);
    preferences.SetScratchDirectory(QString(), false);
    EXPECT_TRUE(preferences.ScratchDirectory().isEmpty());
}

} // namespace
