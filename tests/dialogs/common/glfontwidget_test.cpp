// The font chooser: only loadable fonts are offered, and each setter
// announces a change exactly when its value changes.

#include "dialogs/common/glfontwidget.h"

#include "testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(GLFontWidget, OffersTheLoadableFontsOfTheDataFolder)
{
    testsupport::ScopedMessageCapture quiet;
    GLFontWidget chooser(nullptr, "font_widget");
    EXPECT_EQ(GLFontWidget::FontList(), QStringList{QStringLiteral("profont.ttf")}); // README is skipped
    QSignalSpy changed(&chooser, &GLFontWidget::Changed);
    chooser.SetFontFile(QStringLiteral("/some/where/profont.ttf"));
    chooser.SetFontFile(QStringLiteral("missing.ttf")); // falls back to the first font, already chosen
    EXPECT_EQ(chooser.GetFontFile(), QStringLiteral("profont.ttf"));
    EXPECT_EQ(changed.count(), 0);
}

TEST(GLFontWidget, SettersAnnounceOnlyRealChanges)
{
    testsupport::ScopedMessageCapture quiet;
    GLFontWidget chooser(nullptr, "font_widget");
    QSignalSpy changed(&chooser, &GLFontWidget::Changed);
    chooser.SetFontSize(3);
    EXPECT_EQ(chooser.GetFontSize(), 6);
    EXPECT_EQ(changed.count(), 1);
    chooser.SetFontSize(6);
    EXPECT_EQ(changed.count(), 1);
    chooser.SetRenderMode(GLFontWidget::Extruded); // never offered
    EXPECT_EQ(chooser.GetRenderMode(), int(GLFontWidget::Texture));
    EXPECT_EQ(changed.count(), 1);
    chooser.SetRenderMode(GLFontWidget::Outline);
    EXPECT_EQ(changed.count(), 2);
    chooser.SetColor(QColor()); // invalid: ignored
    chooser.SetColor(Qt::black);
    EXPECT_EQ(changed.count(), 2);
    chooser.SetColor(Qt::red);
    EXPECT_EQ(chooser.GetColor(), QColor(Qt::red));
    EXPECT_EQ(changed.count(), 3);
}

} // namespace
