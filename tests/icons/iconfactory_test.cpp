#include "icons/iconfactory.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(IconFactory, IsOneStoreOwnedByTheApplication)
{
    IconFactory* factory = GlobalIconFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(GlobalIconFactory(), factory);
    EXPECT_EQ(factory->objectName(), QStringLiteral("icon_factory"));
    EXPECT_EQ(factory->parent(), QCoreApplication::instance());
}

struct IconCase
{
    int use;
    const char* name;
    int pixels;
};

class IconForUseTest : public ::testing::TestWithParam<IconCase>
{
};

TEST_P(IconForUseTest, GivesTheMessageBoxPicturesAtTheSizeOfTheUse)
{
    const QPixmap pixmap = GlobalIconFactory()->findPixmapForUse(GetParam().use, QLatin1String(GetParam().name), 2);
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), QSize(GetParam().pixels, GetParam().pixels));
}

// Uses 0 and 1 are 16 pixels and use 2 is 32 until the preferences say
// otherwise; use 3 is always 32.
INSTANTIATE_TEST_SUITE_P(Uses, IconForUseTest,
                         ::testing::Values(IconCase{3, "error", 32}, IconCase{3, "question", 32},
                                           IconCase{0, "error", 16}, IconCase{2, "question", 32}));

TEST(IconFactory, AnUnknownIconIsNullWithAWarning)
{
    testsupport::ScopedMessageCapture capture;
    EXPECT_TRUE(GlobalIconFactory()->findPixmapForUse(3, QStringLiteral("nothing"), 2).isNull());
    EXPECT_TRUE(capture.Contains(QStringLiteral("IconDict::findPixmap2( nothing_32 ) icon not found")))
        << qPrintable(capture.Messages().join(QLatin1Char('\n')));
}

} // namespace
