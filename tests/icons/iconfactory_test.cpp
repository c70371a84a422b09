/*
 * Checks icon lookup from the built-in tables up to the pixmaps and icon sets handed to callers. A
 * size code picks the table: 0 to 3 stand for 16, 24, 32 and 48 pixels, and -1 for pictures stored
 * at their own size. The tests share one factory and one preferences record, so an added picture
 * has a name of its own and changed preferences are put back. Value-driven cases cover stored
 * sizes, lookup keys, colour mixing and the disabled look, which is recomputed here by hand and
 * compared pixel by pixel.
 */
#include "icons/iconfactory.h"

#include "dialogs/preferences/prefdata.h"
#include "testsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <QSignalSpy>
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

// The width and height are written out per case because the code alone does not give them: bond
// icons are twice as wide as high, and code -1 has no common size.
struct IconCase
{
    int sizeCode;
    const char* name;
    int width;
    int height;
};

class StoredIconTest : public ::testing::TestWithParam<IconCase>
{
};

TEST_P(StoredIconTest, HasTheSizeOfItsTable)
{
    // Variant 2 adds no disabled suffix to the key, as the key cases further down show, so this
    // asks for the stored form.
    const QImage image = GlobalIconFactory()->findImage(GetParam().sizeCode, QLatin1String(GetParam().name), 2);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(GetParam().width, GetParam().height));
}

// Sizes of the tables, the bond types twice as wide as high, the one odd
// editor icon, the 48 pixel table and the pictures stored at their own size.
INSTANTIATE_TEST_SUITE_P(
    Tables, StoredIconTest,
    ::testing::Values(IconCase{0, "open", 16, 16}, IconCase{1, "open", 24, 24}, IconCase{2, "open", 32, 32},
                      IconCase{0, "singlebond", 32, 16}, IconCase{1, "doublebond", 48, 24},
                      IconCase{2, "triplebond", 64, 32}, IconCase{2, "aromaticbond", 64, 32},
                      IconCase{0, "weaksinglebond", 32, 16}, IconCase{1, "editor_o", 26, 24},
                      IconCase{0, "editor_o", 16, 16}, IconCase{2, "more", 32, 32}, IconCase{3, "appvx", 48, 48},
                      IconCase{3, "molgroup_g", 48, 48}, IconCase{3, "ogui", 48, 48},
                      IconCase{-1, "ball-aqua_10", 10, 10}, IconCase{-1, "marlune", 32, 32},
                      IconCase{-1, "marlunetile", 78, 61}));

TEST(IconTables, HoldTheirNamesAndEveryEntryLoads)
{
    // The counts fit together: 109 names at 16 pixels, one fewer at 24 because molgroup_g is
    // absent there, and one more at 32 because of "more". Adding an icon to the three sized tables
    // means raising all three numbers.
    const std::pair<int, size_t> counts[] = {{-1, 4}, {0, 109}, {1, 108}, {2, 110}, {3, 5}};
    for (const auto& count : counts)
        EXPECT_EQ(IconTable(count.first).size(), count.second) << "size code " << count.first;
    EXPECT_EQ(ArtTable().size(), 1u);
    EXPECT_EQ(FindTableEntry(IconTable(1), QStringLiteral("molgroup_g_24")), nullptr);
    EXPECT_EQ(FindTableEntry(IconTable(0), QStringLiteral("more_16")), nullptr);
    EXPECT_EQ(FindTableEntry(IconTable(1), QStringLiteral("more_24")), nullptr);
    // The three sized tables list the same names apart from those two.
    for (const IconTableEntry& entry : IconTable(0)) {
        // Cuts the three characters of the size suffix, so "open_16" becomes "open" and can be
        // looked up as "open_24" and "open_32".
        const QString name = entry.name.chopped(3);
        if (name != QLatin1String("molgroup_g")) {
            EXPECT_NE(FindTableEntry(IconTable(1), name + QStringLiteral("_24")), nullptr) << qPrintable(name);
        }
        EXPECT_NE(FindTableEntry(IconTable(2), name + QStringLiteral("_32")), nullptr) << qPrintable(name);
    }
    for (int code = -1; code <= 3; ++code) {
        for (const IconTableEntry& entry : IconTable(code)) {
            // Each picture is decoded and held against the width, height, depth and alpha flag its
            // own entry declares, so an entry that disagrees with its data is reported by name.
            const QImage image = LoadTableImage(entry);
            // A null image ends the test here, since the comparisons after it would only repeat
            // the same failure.
            ASSERT_FALSE(image.isNull()) << qPrintable(entry.name);
            EXPECT_EQ(image.size(), QSize(entry.width, entry.height)) << qPrintable(entry.name);
            EXPECT_EQ(image.depth(), entry.depth) << qPrintable(entry.name);
            EXPECT_EQ(image.hasAlphaChannel(), entry.alpha) << qPrintable(entry.name);
        }
    }
    const QImage splash = LoadTableImage(ArtTable().front());
    EXPECT_EQ(splash.size(), QSize(360, 246));
    EXPECT_TRUE(splash.hasAlphaChannel());
}

TEST(IconFactory, AnInvalidSizeCodeWarnsAndGivesTheSixteenPixelIcon)
{
    testsupport::ScopedMessageCapture capture;
    // Code 7 lies outside the tables; the lookup warns and falls back to code 0, hence 16 pixels
    // and not an empty pixmap.
    const QPixmap pixmap = GlobalIconFactory()->findPixmap(7, QStringLiteral("open"), 0);
    EXPECT_EQ(pixmap.size(), QSize(16, 16));
    EXPECT_TRUE(capture.Contains(QStringLiteral("IconFactory::findPixmap invalid size 7")));
    // 4 is the first code above the 48 pixel table, which pins the upper limit for adding.
    GlobalIconFactory()->addPixmap(4, pixmap, QStringLiteral("extra"));
    EXPECT_TRUE(capture.Contains(QStringLiteral("IconFactory::addPixmap invalid size 4")));
}

TEST(IconFactory, AMissingIconWarnsAndIsEmpty)
{
    testsupport::ScopedMessageCapture capture;
    // molgroup_g has no 24 pixel form. Unlike a bad size code, a missing name has no fallback to
    // another size: the result is null, and both the image search and the pixmap request leave a
    // warning with the full key.
    EXPECT_TRUE(GlobalIconFactory()->findPixmap(1, QStringLiteral("molgroup_g"), 0).isNull());
    EXPECT_TRUE(capture.Contains(QStringLiteral("IconDict::findImage1( molgroup_g_24 ) icon not found")));
    EXPECT_TRUE(capture.Contains(QStringLiteral("IconDict::findPixmap1( molgroup_g_24 ) icon not found")));
}

TEST(IconFactory, UseThreeIsThirtyTwoPixels)
{
    // A use is not a size code: use 3 gives 32 pixels, the size of code 2, while code 3 would mean
    // 48.
    EXPECT_EQ(GlobalIconFactory()->findPixmapForUse(3, QStringLiteral("question"), 2).size(), QSize(32, 32));
}

TEST(IconFactory, ASecondRequestComesFromTheCache)
{
    IconFactory* factory = GlobalIconFactory();
    const QPixmap first = factory->findPixmap(2, QStringLiteral("rings"), 0);
    // The count is read after the first request, so it makes no difference whether an earlier test
    // had already loaded this icon.
    const int searches = factory->Dict(2)->TableSearches();
    const QPixmap second = factory->findPixmap(2, QStringLiteral("rings"), 0);
    EXPECT_EQ(factory->Dict(2)->TableSearches(), searches);
    EXPECT_EQ(second.cacheKey(), first.cacheKey());
}

TEST(IconFactory, AddedPicturesAreFoundAndNotReplaced)
{
    testsupport::ScopedMessageCapture capture;
    IconFactory* factory = GlobalIconFactory();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    // The caller passes the bare name and the store adds the size, as the "added_16" in the
    // warning shows. Red goes in first and must still be there after blue is refused.
    factory->addPixmap(0, red, QStringLiteral("added"));
    factory->addPixmap(0, blue, QStringLiteral("added"));
    EXPECT_TRUE(capture.Contains(QStringLiteral("IconDict::addPixmap0(added_16) duplicate name")));
    // The pixmaps are filled evenly, so one pixel is enough to tell red from blue.
    EXPECT_EQ(factory->findPixmap(0, QStringLiteral("added"), 2).toImage().pixel(3, 3), QColor(Qt::red).rgb());
}

struct KeyCase
{
    int sizeCode;
    int variant;
    bool withStyle;
    const char* key;
};

class IconKeyTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(IconKeyTest, AddsTheSizeAndTheDisabledStyle)
{
    EXPECT_EQ(IconFactory::IconKey(QStringLiteral("open"), GetParam().sizeCode, GetParam().variant,
                                   GetParam().withStyle),
              QLatin1String(GetParam().key));
}

// The size suffix comes before the style suffix, as in "open_32_g_d". Code -1 adds no size, only
// variant 1 adds "_g_d", and without the style flag even variant 1 gives plain "open_48".
INSTANTIATE_TEST_SUITE_P(Keys, IconKeyTest,
                         ::testing::Values(KeyCase{0, 0, true, "open_16"}, KeyCase{1, 2, true, "open_24"},
                                           KeyCase{2, 1, true, "open_32_g_d"}, KeyCase{3, 1, false, "open_48"},
                                           KeyCase{-1, 1, true, "open_g_d"}, KeyCase{-1, 0, false, "open"}));

// The weight is the share of the colour that is kept, the rest coming from the background. Without
// alpha weighting the alpha of the colour passes through unchanged, as the case with alpha 128
// shows; with it, the alpha scales the weight and the result is opaque.
struct BlendCase
{
    QRgb color;
    QRgb background;
    double weight;
    bool alphaWeighting;
    QRgb expected;
};

class BlendTest : public ::testing::TestWithParam<BlendCase>
{
};

TEST_P(BlendTest, MixesTowardsTheBackground)
{
    const BlendCase& c = GetParam();
    EXPECT_EQ(IconFactory::BlendColor(c.color, c.background, c.weight, c.alphaWeighting), c.expected);
}

// 0.25 * 200 + 0.75 * 100 = 125; 0.25 * 0 + 0.75 * 100 = 75; a weight of 2 is
// limited to 1; alpha 51 of 255 weighs 0.2: 0.2 * 250 + 0.8 * 0 = 50, opaque.
INSTANTIATE_TEST_SUITE_P(
    Colors, BlendTest,
    ::testing::Values(BlendCase{qRgba(200, 100, 0, 255), qRgb(100, 100, 100), 0.25, false, qRgba(125, 100, 75, 255)},
                      BlendCase{qRgba(200, 100, 0, 128), qRgb(100, 100, 100), 0.25, false, qRgba(125, 100, 75, 128)},
                      BlendCase{qRgba(10, 20, 30, 255), qRgb(100, 100, 100), 2.0, false, qRgba(10, 20, 30, 255)},
                      BlendCase{qRgba(250, 250, 250, 51), qRgb(0, 0, 0), 1.0, true, qRgba(50, 50, 50, 255)}));

// The disabled form by hand: white becomes the disabled foreground, every
// colour turns grey (11 r + 16 g + 5 b) / 32 and moves three quarters of the
// way to the disabled background.
QRgb ExpectedDisabled(QRgb plain, bool mono)
{
    // The palette is read at the time of the call, so the expected colours follow whatever style
    // the tests run under.
    const QPalette palette = QApplication::palette();
    const QColor foreground = palette.color(QPalette::Disabled, QPalette::WindowText);
    const QColor background = palette.color(QPalette::Disabled, QPalette::Window);
    QColor color = QColor::fromRgba(plain);
    // White is replaced before the grey step, so the foreground colour is itself turned grey and
    // faded like any other colour.
    if (mono && qRed(plain) == 255 && qGreen(plain) == 255 && qBlue(plain) == 255)
        color = foreground;
    // Whole-number division drops the remainder: pure red gives 11 * 255 / 32 = 87. Over a
    // background of 240 the mix is 0.75 * 240 + 0.25 * 87 = 201.75, cut to 201. Rounding instead
    // would put the exact pixel comparison off by one.
    const int level = (11 * color.red() + 16 * color.green() + 5 * color.blue()) / 32;
    auto mix = [level](int back) { return int(0.75 * back + 0.25 * level); };
    return qRgba(mix(background.red()), mix(background.green()), mix(background.blue()), qAlpha(plain));
}

struct DisabledCase
{
    const char* name;
    bool stippled;
};

class DisabledIconTest : public ::testing::TestWithParam<DisabledCase>
{
};

TEST_P(DisabledIconTest, IsGreyFadedAndStippledOnlyForMonoMarks)
{
    // One flag serves both properties: a mono mark has its white replaced and is also stippled,
    // while a coloured icon gets neither.
    const bool mono = GetParam().stippled;
    const QString name = QLatin1String(GetParam().name);
    // The stored picture itself: even the plain form of a mono mark has its
    // white replaced.
    const IconTableEntry* entry = FindTableEntry(IconTable(0), name + QStringLiteral("_16"));
    ASSERT_NE(entry, nullptr);
    // Both images are brought to the same 32 bit format so that pixel values can be compared
    // exactly, whatever depth the table stores.
    const QImage plain = LoadTableImage(*entry).convertToFormat(QImage::Format_ARGB32);
    const QImage disabled = GlobalIconFactory()->findImage(0, name, 1).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(disabled.size(), plain.size());
    int whitePixels = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb source = plain.pixel(x, y);
            // Fully transparent pixels are left out, since their colour cannot be seen.
            if (qAlpha(source) == 0)
                continue;
            if ((source & 0xffffff) == 0xffffff)
                ++whitePixels;
            // Stippling clears the pixels where x + y is odd: (1, 0) and (0, 1) become
            // transparent, (0, 0) and (1, 1) stay.
            if (mono && (x + y) % 2 == 1) {
                EXPECT_EQ(qAlpha(disabled.pixel(x, y)), 0) << x << "," << y;
                continue;
            }
            EXPECT_EQ(disabled.pixel(x, y), ExpectedDisabled(source, mono)) << x << "," << y;
        }
    }
    if (mono) {
        // Without a white pixel in the source, the replacement of white would go untested and the
        // comparison would pass for nothing.
        EXPECT_GT(whitePixels, 0) << "the mark should show white to replace";
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, DisabledIconTest,
                         ::testing::Values(DisabledCase{"x_m", true}, DisabledCase{"open", false},
                                           DisabledCase{"rings", false}));

TEST(IconEffect, StipplesAColourTableThroughANewClearEntry)
{
    // An indexed image has no alpha per pixel, so a hole needs a colour table entry that is
    // transparent. The two colours keep indexes 0 and 1, the clear one is appended as 2, and pixel
    // (1, 0) changes from 0 to 2 while (0, 0) stays 0.
    QImage image(4, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    image.fill(0);
    IconFactory::ApplyIconEffect(image, 1.0, false, true, false, false);
    ASSERT_EQ(image.colorCount(), 3);
    EXPECT_EQ(qAlpha(image.color(2)), 0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixelIndex(x, y), (x + y) % 2 == 1 ? 2 : 0) << x << "," << y;
    }
    EXPECT_EQ(image.color(0), qRgb(255, 0, 0));
}

TEST(IconFactory, UsesFollowThePreferredSizes)
{
    IconFactory* factory = GlobalIconFactory();
    CPrefData* preferences = GlobalPrefData();
    // A copy by value, because the record is changed in place below. The checks in between are
    // EXPECTs, which do not leave the test, so a failed one still lets the restore run.
    const CPrefRecord saved = preferences->record;
    QSignalSpy changed(factory, &IconFactory::sizeChanged);
    preferences->record.m_ToolIconSize = 3;
    preferences->record.m_MenuIconSize = 9; // outside the codes: the smallest
    preferences->NotifyChanged();
    // Two sizes were set but one notification gives one signal. Notifying again with nothing
    // changed adds none.
    EXPECT_EQ(changed.count(), 1);
    // Use 1 follows the tool size and use 0 the menu size; appvx is chosen because the 48 pixel
    // table holds it.
    EXPECT_EQ(factory->findPixmapForUse(1, QStringLiteral("appvx"), 2).size(), QSize(48, 48));
    EXPECT_EQ(factory->SizeCodeForUse(0), 0);
    EXPECT_EQ(factory->LargeIconPixels(), 48);
    preferences->NotifyChanged();
    EXPECT_EQ(changed.count(), 1);
    preferences->record = saved;
    preferences->NotifyChanged();
    EXPECT_EQ(factory->SizeCodeForUse(1), saved.m_ToolIconSize);
}

TEST(IconFactory, IconSetsCarryNormalAndDisabledForms)
{
    // The two codes are two separate sizes and not a range: 0 and 2 give 16 and 32 pixels without
    // 24. The first name fills the Off state and the second the On state, so with only the first
    // there are no On pixmaps.
    const QIcon icon = GlobalIconFactory()->makeIconSet(0, 2, QStringLiteral("save"), QString());
    EXPECT_EQ(icon.availableSizes(QIcon::Normal, QIcon::Off), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    EXPECT_EQ(icon.availableSizes(QIcon::Disabled, QIcon::Off).size(), 2);
    EXPECT_TRUE(icon.availableSizes(QIcon::Normal, QIcon::On).isEmpty());
    // Here only the On name is given. Equal codes give a single size, and the plain set carries no
    // disabled form.
    const QIcon plain = GlobalIconFactory()->makePlainIconSet(0, 0, QString(), QStringLiteral("lock"));
    EXPECT_TRUE(plain.availableSizes(QIcon::Disabled, QIcon::On).isEmpty());
    EXPECT_EQ(plain.availableSizes(QIcon::Normal, QIcon::On).size(), 1);
}

} // namespace
