#ifndef VELORIX_TESTS_MAIN_COMMANDFIXTURE_H
#define VELORIX_TESTS_MAIN_COMMANDFIXTURE_H

#include "dialogs/prefdata.h"
#include "main/gapp.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Command tests run in a directory of their own with the variables that steer
// the program look-up under their control; the preferences, the variables
// and the current directory come back afterwards.
class CommandFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : {"DUVAR_EXEDIR", "PATH", "HOME", "VX_TEST_RECORD", "VX_TEST_STAY"})
            m_saved.emplace_back(name, qgetenv(name));
        m_preferences = GlobalPrefData()->record;
        m_current = QDir::currentPath();
        // Only the test's own programs are found on the search path.
        qputenv("PATH", QFile::encodeName(Dir(QStringLiteral("path"))));
        qunsetenv("DUVAR_EXEDIR");
        GApp::ForgetDirectories();
    }

    void TearDown() override
    {
        QDir::setCurrent(m_current);
        GlobalPrefData()->record = m_preferences;
        for (const auto& saved : m_saved)
            if (saved.second.isNull())
                qunsetenv(saved.first);
            else
                qputenv(saved.first, saved.second);
        GApp::ForgetDirectories();
    }

    // A directory under the test's own, made when missing.
    QString Dir(const QString& relative)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(path);
        return path;
    }

    // An executable program that does nothing, at directory/name.
    static QString Install(const QString& directory, const QString& name)
    {
        QDir().mkpath(directory);
        const QString path = directory + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // A kind set to run a custom command line.
    static void UseCustomCommand(int kind, const QString& command)
    {
        GlobalPrefData()->record.m_ExecutionMode[kind] = CustomExecution;
        GlobalPrefData()->record.m_CustomCommandLine[kind] = command;
    }

    // The stand-in editor and browser, run through the shell so that its mode
    // bits do not matter.
    static QString EditorStubCommand(const QString& arguments)
    {
        return QStringLiteral("/bin/sh \"%1\" %2")
            .arg(testsupport::TestDataPath(QStringLiteral("main/stubeditor.sh")), arguments);
    }

    QTemporaryDir m_dir;

private:
    std::vector<std::pair<const char*, QByteArray>> m_saved;
    CPrefRecord m_preferences;
    QString m_current;
};

#endif
