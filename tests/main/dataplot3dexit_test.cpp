// The program's exit writes the size the 3-D plot windows last had, and
// writes nothing when no such window was made during the run. The window
// case draws with OpenGL, so it runs on the X display.

#include "dialogs/dataplot3ddialog.h"
#include "main/appregistry.h"
#include "main/gapp.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Group = QStringLiteral("3D Plot");

class DataPlot3dExit : public ::testing::Test
{
protected:
    // The run state and the remembered geometry belong to the process, not to the fixture. Both
    // are cleared here, or a size left by an earlier window would be written by the case that
    // expects nothing.
    void SetUp() override
    {
        m_previousDir = QDir::currentPath();
        m_previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        QDir::setCurrent(m_work.path());
        GApp::ForgetRun();
        CDataPlot3dDialog::ForgetGeometry();
    }
    void TearDown() override
    {
        // Runs even after a test has called CleanUp itself, so that a test stopped by a failed
        // assertion still ends its run before the directory and the variable change back.
        GApp::CleanUp();
        GApp::ForgetRun();
        GApp::SetDisplayFactsSource(nullptr);
        QDir::setCurrent(m_previousDir);
        qputenv("XDG_RUNTIME_DIR", m_previousRuntime);
        CDataPlot3dDialog::ForgetGeometry();
    }

    // The fixed display facts keep the start independent of the real display. They stay installed
    // until TearDown resets the source.
    static bool RunStartUp()
    {
        GApp::SetDisplayFactsSource([]() { return GApp::DisplayFacts { true, 32 }; });
        GApp::StartUp();
        return GApp::RunState() == GApp::Running;
    }

    static QString Stored(const QString& key)
    {
        QString text;
        GlobalAppRegistry()->ReadGroupString(Group, key, text);
        return text;
    }

    // Members are destroyed after TearDown, so the CleanUp there still finds this store in place.
    testsupport::ScopedSettingsStore m_store;
    QTemporaryDir m_work;
    QTemporaryDir m_runtime;
    QString m_previousDir;
    QByteArray m_previousRuntime;
    testsupport::ScopedModalAnswers m_answers;
    testsupport::ScopedMessageCapture m_quiet;
};

TEST_F(DataPlot3dExit, TheLastClosedSizeIsWritten)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs an X display with OpenGL";
    ASSERT_TRUE(RunStartUp());
    {
        // The block destroys the dialog before CleanUp runs, so the size written at exit has to be
        // remembered outside the window.
        CDuvarScanGridDialog dialog(nullptr, "m_pDuvarScanGridPlot");
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(640, 480);
        // Lets the resize event arrive before the window closes.
        QTest::qWait(20);
        ASSERT_TRUE(dialog.close());
    }
    GApp::CleanUp();
    EXPECT_EQ(Stored(QStringLiteral("Width")), QStringLiteral("640"));
    EXPECT_EQ(Stored(QStringLiteral("Height")), QStringLiteral("480"));
    // The window manager may choose the position, so only its presence is checked.
    EXPECT_FALSE(Stored(QStringLiteral("X")).isEmpty());
    EXPECT_FALSE(Stored(QStringLiteral("Y")).isEmpty());
}

TEST_F(DataPlot3dExit, NothingIsWrittenWithoutAWindow)
{
    ASSERT_TRUE(RunStartUp());
    GApp::CleanUp();
    EXPECT_TRUE(m_store.ValueNames(Group).isEmpty());
}

} // namespace
