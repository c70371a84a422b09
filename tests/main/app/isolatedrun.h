#ifndef VELORIX_TESTS_MAIN_APP_ISOLATEDRUN_H
#define VELORIX_TESTS_MAIN_APP_ISOLATEDRUN_H

#include "main/app/appregistry.h"
#include "main/app/gapp.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A run that has not started, in a working directory and a runtime folder of
// its own; each test's run is cleaned up and forgotten after it.
class IsolatedRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousDir = QDir::currentPath();
        m_previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        QDir::setCurrent(m_work.path());
        GApp::ForgetRun();
    }
    void TearDown() override
    {
        GApp::CleanUp();
        GApp::ForgetRun();
        GApp::SetDisplayFactsSource(nullptr);
        QDir::setCurrent(m_previousDir);
        qputenv("XDG_RUNTIME_DIR", m_previousRuntime);
    }

    // Runs the start-up as the event loop would; true when it went through
    // (a failure returns early after asking the event loop to end).
    static bool RunStartUp(int depth = 32)
    {
        GApp::SetDisplayFactsSource([depth]() { return GApp::DisplayFacts{true, depth}; });
        GApp::StartUp();
        return GApp::RunState() == GApp::Running;
    }

    // A stored setting's text; empty when there is none.
    static QString StoredText(const QString& group, const QString& key)
    {
        QString text;
        GlobalAppRegistry()->ReadGroupString(group, key, text);
        return text;
    }

    QTemporaryDir m_work;
    QTemporaryDir m_runtime;

private:
    QString m_previousDir;
    QByteArray m_previousRuntime;
};

#endif
