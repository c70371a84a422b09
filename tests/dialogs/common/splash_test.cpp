/*
 * Drives the splash window through its life by hand, without waiting for real time. Each test
 * shows the fixture's window, then delivers timer expiries through Tick() or a mouse press, and
 * reads visibility and elapsed time back. The version label is checked on a window that was never
 * shown.
 */
#include "dialogs/common/splash.h"

#include "main/app/product.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class SplashTest : public ::testing::Test
{
protected:
    // Calls the slot by name and synchronously, so its effect is complete when Tick() returns and
    // no event loop has to run.
    void Tick() { QMetaObject::invokeMethod(&m_splash, "Done", Qt::DirectConnection); }

    testsupport::ScopedMessageCapture m_quiet; // the picture may be missing
    CSplash m_splash{nullptr, "splash", false, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint};
};

TEST_F(SplashTest, HidesAtTheTwentyFourthTickAfterShowing)
{
    // 200 ms ticks up to 5000 ms: showing is the first tick, 4.8 s later the
    // 24th timer expiry hides it.
    m_splash.show();
    ASSERT_TRUE(m_splash.isVisible());
    // Showing accounts for 200 ms, so 23 expiries reach 200 + 23 x 200 = 4800 ms, still visible;
    // the 24th reaches 5000.
    for (int expiry = 1; expiry < 24; ++expiry) {
        Tick();
        ASSERT_TRUE(m_splash.isVisible()) << expiry;
    }
    Tick();
    EXPECT_FALSE(m_splash.isVisible());
    // Showing again counts from zero.
    m_splash.show();
    EXPECT_EQ(m_splash.Elapsed(), 200);
    EXPECT_TRUE(m_splash.isVisible());
}

TEST_F(SplashTest, AClickHidesAtOnceAndThePendingTickDoesNotShowItAgain)
{
    m_splash.show();
    auto* frame = m_splash.findChild<QFrame*>(QStringLiteral("splash_frame"));
    ASSERT_NE(frame, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &press);
    EXPECT_FALSE(m_splash.isVisible());
    // Stands for an expiry that was already due when the click hid the window.
    Tick();
    EXPECT_FALSE(m_splash.isVisible());
}

TEST_F(SplashTest, TheVersionLabelIsAsWideAsItsTextUnwrapped)
{
    auto* version = m_splash.findChild<QLabel*>(QStringLiteral("splash_version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), ProductFullVersionString());
    EXPECT_LE(version->font().pointSize(), 8);
    EXPECT_EQ(version->width(), QFontMetrics(version->font()).horizontalAdvance(ProductFullVersionString()));
}

} // namespace
