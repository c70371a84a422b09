/*
 * Gives command tests a controlled environment and undoes it afterwards. SetUp copies five
 * environment variables, the preference record and the current directory, then narrows the search
 * path to a directory of the test's own. TearDown puts these back and runs the command checks
 * again. The two static helpers write straight into the global preference record, so their changes
 * last until TearDown copies the old record over it.
 */
#include "commandfixture.h"

#include "dialogs/preferences/prefdata.h"
#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"

CommandFixture::CommandFixture() = default;

CommandFixture::~CommandFixture() = default;

void CommandFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    for (const char* name : {"DUVAR_EXEDIR", "PATH", "HOME", "VX_TEST_RECORD", "VX_TEST_STAY"})
        m_saved.emplace_back(name, qgetenv(name));
    m_preferences = std::make_unique<CPrefRecord>(GlobalPrefData()->record);
    m_current = QDir::currentPath();
    // Only the test's own programs are found on the search path.
    qputenv("PATH", QFile::encodeName(Dir(QStringLiteral("path"))));
    qunsetenv("DUVAR_EXEDIR");
    GApp::ForgetDirectories();
}

void CommandFixture::TearDown()
{
    QDir::setCurrent(m_current);
    // TearDown also runs when SetUp stopped at its assertion; the copy was not made then and the
    // pointer is null.
    if (m_preferences)
        GlobalPrefData()->record = *m_preferences;
    // A variable that was not set was kept as a null array, so it is unset again instead of
    // becoming an empty one.
    for (const auto& saved : m_saved)
        if (saved.second.isNull())
            qunsetenv(saved.first);
        else
            qputenv(saved.first, saved.second);
    GApp::ForgetDirectories();
    // The kept answers follow the restored settings, so that no later test
    // finds a program of this one.
    CheckKorvaneCommand(false, true);
    for (bool (*check)(bool) : {CheckVoxmakeCommand, CheckVoxMixCommand, CheckPtxconvCommand, CheckVibscanCommand,
                                CheckKMMCommand, CheckKorvaneHelpCommand, CheckEditorCommand})
        check(true);
}

void CommandFixture::UseCustomCommand(int kind, const QString& command)
{
    GlobalPrefData()->record.m_ExecutionMode[kind] = CustomExecution;
    GlobalPrefData()->record.m_CustomCommandLine[kind] = command;
}

void CommandFixture::SetExecutionMode(int kind, int mode)
{
    GlobalPrefData()->record.m_ExecutionMode[kind] = mode;
}
