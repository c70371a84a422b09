/*
 * Checks GApp's directory and environment helpers and the expansion of variable references in
 * text. The directory tests spell one path in several ways and expect the answer to follow what
 * the path names on disk. The expansion tests run a table of texts against variables set once for
 * the suite, then try a value that refers to itself. Environment variables and registered job
 * directories belong to the whole process, so the tests use names of their own.
 */
#include "main/app/gapp.h"

#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Resolves symbolic links and dots, so two spellings of one directory compare equal.
QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

TEST(GApp, TheProgramDirectoryIsTheExecutablesDirectory)
{
    EXPECT_EQ(Canonical(GApp::AppExeDir()), Canonical(QStringLiteral(VELORIX_RUNTIME_DIR)));
    EXPECT_EQ(Canonical(ExecutableDir()), Canonical(QStringLiteral(VELORIX_RUNTIME_DIR)));
}

TEST(GApp, TheRunsTemporaryDirectoryIsPrivateAndStamped)
{
    const QString temp = GApp::AppTempDir();
    ASSERT_FALSE(temp.isEmpty());
    // A second call must return the same path and not make another directory.
    EXPECT_EQ(GApp::AppTempDir(), temp);
    EXPECT_TRUE(QFileInfo(temp).isDir());
    EXPECT_TRUE(QFileInfo(temp).isAbsolute());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(temp).constData(), &info), 0);
    // The mask drops the file type bits; what remains must give the owner full access and everyone
    // else none.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The first two numbers may have one digit, the last three need two, and a tail of lower-case
    // letters or digits is optional.
    const QRegularExpression stamped(QStringLiteral("^vx-\\d{1,2}_\\d{1,2}_\\d{4}_\\d\\d_\\d\\d_\\d\\d[0-9a-z]*$"));
    EXPECT_TRUE(stamped.match(QFileInfo(temp).fileName()).hasMatch()) << qPrintable(temp);
}

TEST(GApp, IsAppTempDirComparesWhatThePathNames)
{
    const QString temp = GApp::AppTempDir();
    EXPECT_TRUE(GApp::IsAppTempDir(temp + QStringLiteral("/")));
    // This goes up to the parent and back down by name, so a plain text comparison would fail.
    EXPECT_TRUE(GApp::IsAppTempDir(temp + QStringLiteral("/./../") + QFileInfo(temp).fileName()));
    // As the file system goes, ".." after a missing directory leads nowhere.
    EXPECT_FALSE(GApp::IsAppTempDir(temp + QStringLiteral("/./sub/..")));
    EXPECT_FALSE(GApp::IsAppTempDir(QFileInfo(temp).absolutePath()));
    EXPECT_FALSE(GApp::IsAppTempDir(temp + QStringLiteral("-other")));
}

TEST(GApp, TemporaryJobDirectoriesAreFoundAndRemovedByWhatTheyName)
{
    QTemporaryDir job;
    const QString other = job.path() + QStringLiteral("/other");
    // The subdirectory has to exist, since the removal below reaches the job directory through its
    // "..".
    QDir().mkdir(other);
    EXPECT_FALSE(GApp::IsTempJobDir(job.path()));
    GApp::AddTempJobDir(job.path());
    GApp::AddTempJobDir(job.path() + QStringLiteral("/")); // twice, written otherwise
    EXPECT_TRUE(GApp::IsTempJobDir(job.path() + QStringLiteral("//")));
    EXPECT_FALSE(GApp::IsTempJobDir(other));
    // One removal must be enough although the directory was added twice, and it works through a
    // third spelling.
    GApp::RemoveTempJobDir(other + QStringLiteral("/.."));
    EXPECT_FALSE(GApp::IsTempJobDir(job.path()));
}

TEST(GApp, EnvironmentVariableIsEmptyWhenUnsetOrEmpty)
{
    qputenv("VX_TEST_SET", "value");
    qputenv("VX_TEST_EMPTY", "");
    qunsetenv("VX_TEST_UNSET");
    EXPECT_EQ(GApp::EnvironmentVariable(QStringLiteral("VX_TEST_SET")), QStringLiteral("value"));
    EXPECT_TRUE(GApp::EnvironmentVariable(QStringLiteral("VX_TEST_EMPTY")).isEmpty());
    EXPECT_TRUE(GApp::EnvironmentVariable(QStringLiteral("VX_TEST_UNSET")).isEmpty());
}

struct ExpandCase
{
    const char* text;
    const char* expected;
};

// VX_A=alpha, VX_B=beta, VX_REF=$(VX_A)/x, VX_NAME=VX_B; VX_UNSET is not set.
class ExpandEnvVarsTest : public ::testing::TestWithParam<ExpandCase>
{
protected:
    // Runs once before the first case; the cases only read these variables, so their order doesn't
    // matter.
    static void SetUpTestSuite()
    {
        qputenv("VX_A", "alpha");
        qputenv("VX_B", "beta");
        qputenv("VX_REF", "$(VX_A)/x");
        qputenv("VX_NAME", "VX_B");
        qunsetenv("VX_UNSET");
    }
};

TEST_P(ExpandEnvVarsTest, ReplacesReferencesByValues)
{
    EXPECT_EQ(ExpandEnvVars(QLatin1String(GetParam().text)), QLatin1String(GetParam().expected)) << GetParam().text;
}

// Variable names are matched by case, so $(vx_a) counts as unset and becomes empty. Text that
// holds no name, such as "%%" or "$()", stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExpandEnvVarsTest,
    ::testing::Values(ExpandCase{"$(VX_A)/dir", "alpha/dir"}, ExpandCase{"%VX_A%\\dir", "alpha\\dir"},
                      ExpandCase{"$(VX_A)%VX_B%$(VX_A)", "alphabetaalpha"},
                      // A value holding a reference is expanded in turn.
                      ExpandCase{"$(VX_REF)", "alpha/x"},
                      // $(...) goes first: here it makes the %...% reference.
                      ExpandCase{"%$(VX_NAME)%", "beta"},
                      ExpandCase{"[$(VX_UNSET)]", "[]"}, ExpandCase{"[%VX_UNSET%]", "[]"},
                      ExpandCase{"100%% sure", "100%% sure"}, ExpandCase{"50% of $()", "50% of $()"},
                      ExpandCase{"case $(vx_a)", "case "}, ExpandCase{"", ""}));

TEST(ExpandEnvVars, AValueThatRefersToItselfStopsAfter52Replacements)
{
    // Each replacement adds one "a" and brings the same reference back, so without a limit this
    // would not end. After 52 rounds the text is 52 times "a" followed by the unexpanded
    // reference.
    qputenv("VX_LOOP", "a$(VX_LOOP)");
    testsupport::ScopedMessageCapture capture;
    const QString expanded = ExpandEnvVars(QStringLiteral("$(VX_LOOP)"));
    EXPECT_EQ(expanded, QString(52, QLatin1Char('a')) + QStringLiteral("$(VX_LOOP)"));
    EXPECT_TRUE(capture.Contains(QStringLiteral("Bad Environment variable: a$(VX_LOOP)")))
        << qPrintable(capture.Messages().join(QLatin1Char('\n')));
    qunsetenv("VX_LOOP");
}

} // namespace
