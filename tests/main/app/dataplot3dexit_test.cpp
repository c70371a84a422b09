// The program's exit writes the size the 3-D plot windows last had, and
// writes nothing when no such window was made during the run. The window
// case draws with OpenGL, so it runs on the X display.

#include "dialogs/surfaces/dataplot3ddialog.h"
#include "isolatedrun.h"
#include "testsupport.h"

#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Group = QStringLiteral("3D Plot");

class DataPlot3dExit : public IsolatedRunTest
{
protected:
    void SetUp() override
    {
        IsolatedRunTest::SetUp();
        CDataPlot3dDialog::ForgetGeometry();
    }
    void TearDown() override
    {
        IsolatedRunTest::TearDown();
        CDataPlot3dDialog::ForgetGeometry();
    }

    static QString Stored(const QString& key) { return StoredText(Group, key); }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedModalAnswers m_answers;
    testsupport::ScopedMessageCapture m_quiet;
};

TEST_F(DataPlot3dExit, TheLastClosedSizeIsWritten)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs an X display with OpenGL";
    ASSERT_TRUE(RunStartUp());
    {
        CDuvarScanGridDialog dialog(nullptr, "m_pDuvarScanGridPlot");
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(640, 480);
        QTest::qWait(20);
        ASSERT_TRUE(dialog.close());
    }
    GApp::CleanUp();
    EXPECT_EQ(Stored(QStringLiteral("Width")), QStringLiteral("640"));
    EXPECT_EQ(Stored(QStringLiteral("Height")), QStringLiteral("480"));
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
