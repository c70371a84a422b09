// The banded colour ramp: band colours of the two-channel and rainbow modes
// against the formulas worked by hand, the accepted band counts and
// channels, and what a painted two-channel ramp looks like.

#include "graphics/widgets/glspectrum.h"

#include "testsupport.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Band
{
    int index;
    int count;
    int first;
    int second;
    bool rainbow;
    float red, green, blue;
};

class BandColors : public ::testing::TestWithParam<Band>
{
};

TEST_P(BandColors, FollowTheRamp)
{
    const Band& band = GetParam();
    float rgb[3];
    CGLSpectrum::BandColor(band.index, band.count, band.first, band.second, band.rainbow, rgb);
    EXPECT_NEAR(rgb[0], band.red, 1e-6);
    EXPECT_NEAR(rgb[1], band.green, 1e-6);
    EXPECT_NEAR(rgb[2], band.blue, 1e-6);
}

// Two-channel: step 2/N; below N/2 the first channel falls from 1, above it
// the second rises from 0 to (N-1-N/2)*step.
INSTANTIATE_TEST_SUITE_P(
    Cases, BandColors,
    ::testing::Values(Band{0, 2, 1, 2, false, 1.0f, 0.0f, 0.0f}, Band{1, 2, 1, 2, false, 0.0f, 0.0f, 0.0f},
                      Band{0, 80, 1, 3, false, 1.0f, 0.0f, 0.0f}, Band{20, 80, 1, 3, false, 0.5f, 0.0f, 0.0f},
                      Band{79, 80, 1, 3, false, 0.0f, 0.0f, 0.975f}, Band{79, 80, 3, 2, false, 0.0f, 0.975f, 0.0f},
                      Band{1, 3, 1, 2, false, 0.0f, -1.0f / 3.0f, 0.0f},
                      Band{0, 4, 1, 3, true, 1.0f, 0.0f, 0.0f}, Band{1, 4, 1, 3, true, 1.0f, 1.0f, 0.0f},
                      Band{2, 4, 1, 3, true, 0.0f, 1.0f, 0.0f}, Band{3, 4, 1, 3, true, 0.0f, 1.0f, 1.0f}));

TEST(GLSpectrum, TakesOnlyValidBandCountsAndChannelPairs)
{
    CGLSpectrum spectrum(nullptr, "spectrum", false);
    EXPECT_EQ(spectrum.NumColors(), 0);
    for (int refused : {1, 100, -3})
        spectrum.SetNumColors(refused);
    EXPECT_EQ(spectrum.NumColors(), 0);
    spectrum.SetNumColors(2);
    EXPECT_EQ(spectrum.NumColors(), 2);
    spectrum.SetChannels(1, 3);
    spectrum.SetChannels(2, 2);
    spectrum.SetChannels(0, 1);
    int first = 0, second = 0;
    spectrum.Channels(first, second);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
}

TEST(GLSpectrum, PaintsTheTwoChannelRampFromLeftToRight)
{
    CGLSpectrum spectrum(nullptr, "spectrum", false);
    spectrum.SetNumColors(2);
    spectrum.SetChannels(3, 2);
    spectrum.resize(40, 10);
    spectrum.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spectrum));
    const QImage image = spectrum.grabFrameBuffer();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(0, 0, 255)); // full first channel (blue)
    EXPECT_EQ(QColor(image.pixel(35, 5)), QColor(0, 0, 0));  // the second band is black
}

TEST(GLSpectrum, AnUnsetRampPaintsSixtyRedToGreenBands)
{
    CGLSpectrum spectrum(nullptr, "spectrum", false);
    spectrum.resize(60, 10);
    spectrum.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spectrum));
    const QImage image = spectrum.grabFrameBuffer();
    EXPECT_EQ(spectrum.NumColors(), 60);
    EXPECT_EQ(QColor(image.pixel(0, 5)), QColor(255, 0, 0));
    // Band 59 of 60: green (59 - 30) / 30.
    EXPECT_NEAR(QColor(image.pixel(59, 5)).green(), 29.0 / 30.0 * 255.0, 1.5);
}

struct RainbowRow
{
    int row;
    int red, green, blue;
};

class VerticalRainbow : public ::testing::TestWithParam<RainbowRow>
{
};

// A rainbow never given bands or channels paints sixty bands from red at the
// top through yellow, green and cyan to blue; sixty pixels tall puts band i
// on row i.
TEST_P(VerticalRainbow, RunsFromRedAtTheTopToBlue)
{
    CGLSpectrum spectrum(nullptr, "spectrum", true);
    spectrum.setOrientation(Qt::Vertical);
    spectrum.resize(10, 60);
    spectrum.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spectrum));
    spectrum.updateGL();
    const QImage image = spectrum.grabFrameBuffer();
    EXPECT_EQ(spectrum.NumColors(), 60);
    EXPECT_EQ(spectrum.Orientation(), 1);
    const QColor shown(image.pixel(5, GetParam().row));
    EXPECT_NEAR(shown.red(), GetParam().red, 1) << "row " << GetParam().row;
    EXPECT_NEAR(shown.green(), GetParam().green, 1) << "row " << GetParam().row;
    EXPECT_NEAR(shown.blue(), GetParam().blue, 1) << "row " << GetParam().row;
}

// Band 59: f = 59/60, green 1 - 4 (f - 0.75) = 1/15 of 255.
INSTANTIATE_TEST_SUITE_P(Bands, VerticalRainbow,
                         ::testing::Values(RainbowRow{ 0, 255, 0, 0 }, RainbowRow{ 15, 255, 255, 0 },
                                           RainbowRow{ 30, 0, 255, 0 }, RainbowRow{ 45, 0, 255, 255 },
                                           RainbowRow{ 59, 0, 17, 255 }));

} // namespace
