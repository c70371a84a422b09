/*
 * Checks the shared picture store through its global accessor: who owns it, that a found pixmap is
 * kept, and what unknown and duplicate names do. The picture added here goes into the same store
 * the other test reads.
 */
#include "icons/artfactory.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(ArtFactory, GivesTheSplashAndKeepsIt)
{
    CArtFactory* factory = GlobalArtFactory();
    EXPECT_EQ(factory->objectName(), QStringLiteral("art_factory"));
    EXPECT_EQ(factory->parent(), QCoreApplication::instance());
    const QPixmap splash = factory->findPixmap(QStringLiteral("vxsplash5"));
    EXPECT_EQ(splash.size(), QSize(360, 246));
    EXPECT_TRUE(splash.hasAlphaChannel());
    // Equal cache keys mean both pixmaps share one set of data, so the second lookup gave back the
    // kept splash.
    EXPECT_EQ(factory->findPixmap(QStringLiteral("vxsplash5")).cacheKey(), splash.cacheKey());
}

TEST(ArtFactory, UnknownNamesWarnAndDuplicatesKeepTheFirst)
{
    testsupport::ScopedMessageCapture capture;
    CArtFactory* factory = GlobalArtFactory();
    EXPECT_TRUE(factory->findImage(QStringLiteral("nothing")).isNull());
    EXPECT_TRUE(capture.Contains(QStringLiteral("CArtFactory::findImage( nothing ) image not found")));
    QImage first(2, 2, QImage::Format_RGB32);
    first.fill(Qt::green);
    QImage second(3, 3, QImage::Format_RGB32);
    // The two sizes differ so that the last lookup can tell which image survived; the pixels of
    // the second do not matter.
    factory->addImage(first, QStringLiteral("picture"));
    factory->addImage(second, QStringLiteral("picture"));
    EXPECT_TRUE(capture.Contains(QStringLiteral("CArtFactory::addImage(picture) duplicate name")));
    EXPECT_EQ(factory->findImage(QStringLiteral("picture")).size(), QSize(2, 2));
}

} // namespace
