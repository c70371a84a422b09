#ifndef VELORIX_TESTS_MAIN_COMMANDFIXTURE_H
#define VELORIX_TESTS_MAIN_COMMANDFIXTURE_H

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

struct CPrefRecord;

// Command tests run in a directory of their own with the variables that steer
// the program look-up under their control; the preferences, the variables
// and the current directory come back afterwards.
class CommandFixture : public ::testing::Test
{
protected:
    CommandFixture();
    ~CommandFixture() override;
    void SetUp() override;
    void TearDown() override;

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

    // A kind set to run a custom command line (kinds and modes are the
    // preferences' numbers).
    static void UseCustomCommand(int kind, const QString& command);
    static void SetExecutionMode(int kind, int mode);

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
    std::unique_ptr<CPrefRecord> m_preferences;
    QString m_current;
};

#endif
