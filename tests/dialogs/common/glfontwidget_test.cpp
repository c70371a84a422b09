// The font chooser: only loadable fonts are offered, and each setter
// announces a change exactly when its value changes.

#include "dialogs/common/glfontwidget.h"

#include "testsupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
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

// A folder with the font, read-mes spelt three ways and one other text: the
// read-mes are not tried at all, the other text is tried, warned about and
// left out.
TEST(GLFontWidget, ReadMesOfAnySpellingAreNotTriedAsFonts)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIX_TEST_DATA_DIR "/../../data/fonts/profont.ttf"),
                            folder.filePath(QStringLiteral("profont.ttf"))));
    for (const char* name : {"README", "readme.txt", "ReadMe.md", "notes.txt"}) {
        QFile text(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Fonts for the labels of the views.\n");
    }
    testsupport::ScopedMessageCapture messages;
    EXPECT_EQ(GLFontWidget::LoadableFonts(folder.path()), QStringList{QStringLiteral("profont.ttf")});
    QStringList tried;
    for (const QString& message : messages.Messages()) {
        if (message.contains(QLatin1String("not a valid font")))
            tried << message;
    }
    ASSERT_EQ(tried.size(), 1) << tried.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tried.first().contains(QLatin1String("notes.txt")));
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
