// The Help menu: program help and tips are enabled only with a help folder
// and at least one tip; Ctrl+H asks the help window for "introduction" from a
// view window and from the builder palette; About shows the splash again;
// the what's-new and second-engine slots do nothing.

#include "main/actions/helpaction.h"

#include "../../graphics/viewsupport.h"
#include "dialogs/builder/builderdialog.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/common/splash.h"
#include "dialogs/common/tipsdialog.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "main/window/appwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A program folder of its own, with or without a help folder and tips.
class HelpActionTest : public testviews::ViewWindows
{
protected:
    void SetUp() override
    {
        // A live program: an earlier test may have destroyed a main window,
        // which marks the program as shutting down for good.
        m_WasShuttingDown = AppShuttingDown();
        ForgetAppShuttingDown();
        GlobalAppWindow();
        m_Previous = qgetenv("VX_DIR");
        qputenv("VX_DIR", QFile::encodeName(m_Program.path()));
        Reset();
    }
    void TearDown() override
    {
        ForgetAppShuttingDown();
        qputenv("VX_DIR", m_Previous);
        Reset();
        ViewWindows::TearDown();
        if (m_WasShuttingDown)
            SetAppShuttingDown();
    }
    // The folders are looked up again and the tips window made anew.
    static void Reset()
    {
        GApp::ForgetDirectories();
        if (CTipsDialog* tips = ExistingTipsDialog())
            QMetaObject::invokeMethod(tips, "CleanUpSlot", Qt::DirectConnection);
    }
    void MakeHelp(bool withTip)
    {
        QDir(m_Program.path()).mkpath(QStringLiteral("help/tips"));
        if (withTip) {
            QFile tip(m_Program.filePath(QStringLiteral("help/tips/first.html")));
            ASSERT_TRUE(tip.open(QIODevice::WriteOnly));
            tip.write("A tip");
        }
        Reset();
    }
    static CHelpAction* Actions() { return GlobalAppWindow()->HelpAction(); }
    static QAction* Entry(const char* name) { return Actions()->Action(name); }

    QTemporaryDir m_Program;
    QByteArray m_Previous;
    bool m_WasShuttingDown = false;
    testsupport::ScopedSettingsStore m_Store;
    testsupport::ScopedModalAnswers m_Answers; // the missing help folder is reported
};

struct HelpCase
{
    const char* name;
    bool helpFolder;
    bool tip;
};

void PrintTo(const HelpCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpEntriesEnabled : public HelpActionTest, public ::testing::WithParamInterface<HelpCase>
{
};

TEST_P(HelpEntriesEnabled, HelpNeedsItsFolderAndTipsAtLeastOneTip)
{
    const HelpCase& c = GetParam();
    if (c.helpFolder)
        MakeHelp(c.tip);
    Actions()->Update();
    EXPECT_EQ(Entry("help_apphelp_action")->isEnabled(), c.helpFolder);
    EXPECT_EQ(Entry("help_tips_action")->isEnabled(), c.tip);
    EXPECT_TRUE(Entry("help_about_action")->isEnabled());
    // A disabled entry does nothing when called.
    const QString before = GlobalHelpDialog()->RequestedPage();
    if (!c.helpFolder) {
        Actions()->AppHelpSlot();
        EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), before);
    }
    if (!c.tip) {
        Actions()->Tips();
        EXPECT_FALSE(GlobalTipsDialog()->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HelpEntriesEnabled,
                         ::testing::Values(HelpCase{"NoHelpFolder", false, false},
                                           HelpCase{"EmptyTipsFolder", true, false},
                                           HelpCase{"OneTip", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpActionTest, TheMenuHoldsTheEntriesInOrder)
{
    QMenu menu;
    Actions()->AddToMenu(&menu);
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, QStringList({"&Velorix Help...", "&Korvane Help...", "-", "A&bout Velorix...", "-",
                                  "Velorix &Tips..."}));
    EXPECT_EQ(Entry("help_apphelp_action")->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    EXPECT_FALSE(Entry("help_tips_action")->icon().isNull());
}

TEST_F(HelpActionTest, AboutShowsTheSplashAndTheInertSlotsShowNothing)
{
    MakeHelp(true);
    Actions()->Update();
    GlobalHelpDialog()->ShowPage(QStringLiteral("unchanged"), true, true);
    const QWidgetList before = QApplication::topLevelWidgets();
    QList<QWidget*> shownBefore;
    for (QWidget* widget : before)
        if (widget->isVisible())
            shownBefore << widget;
    Actions()->NewInAppSlot();
    Actions()->NewInOrlexSlot();
    Actions()->Orlex();
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("unchanged"));
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(widget->isVisible(), shownBefore.contains(widget)) << widget->objectName().toStdString();

    Entry("help_about_action")->trigger();
    ASSERT_NE(GApp::Splash(), nullptr);
    EXPECT_TRUE(GApp::Splash()->isVisible());
    GApp::Splash()->hide();
}

// The tips window goes when the program quits; a refresh of the menus after
// that (closing windows touches the molecules) must not make a new one that
// nothing deletes.
TEST_F(HelpActionTest, NoTipsWindowIsMadeWhileTheProgramShutsDown)
{
    MakeHelp(true);
    Actions()->Update();
    ASSERT_TRUE(Entry("help_tips_action")->isEnabled());
    QMetaObject::invokeMethod(ExistingTipsDialog(), "CleanUpSlot", Qt::DirectConnection);
    SetAppShuttingDown();
    GlobalAppWindow()->UpdateActions();
    EXPECT_EQ(ExistingTipsDialog(), nullptr);
    EXPECT_FALSE(Entry("help_tips_action")->isEnabled());
}

// Shortcuts need an active window of a real display.
class HelpActionOnScreenTest : public HelpActionTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs an X display";
        HelpActionTest::SetUp();
    }
};

TEST_F(HelpActionOnScreenTest, CtrlHAsksForTheIntroductionFromAViewOrThePalette)
{
    MakeHelp(false);
    CGraphicView* window = Open(Group(1));
    GlobalViewCtrl()->SetActiveView(window, false, false);
    Actions()->Update();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    GlobalHelpDialog()->ShowPage(QStringLiteral("other"), true, true);
    QTest::keyClick(window, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("introduction"));

    GlobalHelpDialog()->ShowPage(QStringLiteral("other"), true, true);
    RBuilderDialog* palette = GlobalBuilderDialog();
    palette->show();
    palette->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(palette));
    QTest::keyClick(palette, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("introduction"));
    palette->hide();
}

} // namespace
