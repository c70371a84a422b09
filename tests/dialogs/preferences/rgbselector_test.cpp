// The RGB colour selector: refused field entries, the slider path to the
// field, the bars and the swatch, and the original-colour button.

#include "dialogs/preferences/rgbselector.h"
#include "graphics/widgets/glcolorbar.h"
#include "graphics/widgets/glcolorbutton.h"
#include "graphics/widgets/glcolorrect.h"
#include "utils/widgets/inputfield.h"

#include "testsupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Compares red, green and blue as fractions from 0 to 1. Index 3, the alpha, is not looked at, so
// a test that cares about it checks it separately.
void ExpectRGB(const float* actual, float red, float green, float blue)
{
    EXPECT_FLOAT_EQ(actual[0], red);
    EXPECT_FLOAT_EQ(actual[1], green);
    EXPECT_FLOAT_EQ(actual[2], blue);
}

class RGBSelectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The selector is shown and its pending events are handled before each test, since a child
        // of a hidden window cannot take keyboard focus.
        selector.show();
        QApplication::processEvents();
    }

    RGBSelector selector{ nullptr, "rgbSelector" };
};

TEST_F(RGBSelectorTest, TypingOutOfRangeIsRefusedAndTheLastAcceptedValueStays)
{
    selector.SetColor(77, 10, 20);
    RInputField* red = selector.Field(0);
    // Must exist before Return is pressed: the refusal opens a modal dialog, which this object
    // answers and records.
    testsupport::ScopedModalAnswers answers;
    red->setFocus();
    red->selectAll();
    QTest::keyClicks(red, QStringLiteral("300"));
    // Neither the refused text nor the slider's clamp of it reaches the channel.
    EXPECT_NE(selector.Red(), 255);
    QTest::keyClick(red, Qt::Key_Return);
    QApplication::processEvents();

    // Field, channel, slider and swatch all return to 77, not to 3 or 30, the in-range prefixes
    // typed on the way to 300.
    EXPECT_EQ(red->text(), QStringLiteral("77"));
    EXPECT_EQ(selector.Red(), 77);
    EXPECT_EQ(selector.Slider(0)->value(), 77);
    EXPECT_FLOAT_EQ(selector.NewColorRect()->ColorValues()[0], 77.0f / 255.0f);
    // Asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Invalid Field Entry"));
}

TEST_F(RGBSelectorTest, AcceptedTypingMovesTheSliderAndAnnouncesTheColour)
{
    QSignalSpy changed(&selector, &CGLColorSelector::colorChanged);
    RInputField* blue = selector.Field(2);
    blue->selectAll();
    QTest::keyClicks(blue, QStringLiteral("200"));
    QTest::keyClick(blue, Qt::Key_Return);
    EXPECT_EQ(selector.Blue(), 200);
    EXPECT_EQ(selector.Slider(2)->value(), 200);
    EXPECT_GE(changed.count(), 1);
}

TEST_F(RGBSelectorTest, GreenSliderUpdatesFieldSwatchAndTheOtherBars)
{
    selector.SetColor(255, 0, 0);
    QSignalSpy changed(&selector, &CGLColorSelector::colorChanged);
    selector.Slider(1)->setValue(112);
    // One page up from 112.
    QTest::keyClick(selector.Slider(1), Qt::Key_PageUp);
    // The page step is 16, so 112 + 16 = 128. Every later check depends on that value, hence the
    // assert.
    ASSERT_EQ(selector.Slider(1)->value(), 128);

    EXPECT_EQ(selector.Field(1)->text(), QStringLiteral("128"));
    EXPECT_EQ(selector.Green(), 128);
    ExpectRGB(selector.NewColorRect()->ColorValues(), 1.0f, 128.0f / 255.0f, 0.0f);
    EXPECT_FLOAT_EQ(selector.NewColorRect()->ColorValues()[3], 1.0f);
    // A bar runs its own channel from 0 to 1 and holds the other two at the current colour. The
    // red bar therefore starts without red, and both ends carry the new green.
    ExpectRGB(selector.ColorBar(0)->StartColor(), 0.0f, 128.0f / 255.0f, 0.0f);
    ExpectRGB(selector.ColorBar(0)->EndColor(), 1.0f, 128.0f / 255.0f, 0.0f);
    ExpectRGB(selector.ColorBar(2)->StartColor(), 1.0f, 128.0f / 255.0f, 0.0f);
    ExpectRGB(selector.ColorBar(2)->EndColor(), 1.0f, 128.0f / 255.0f, 1.0f);
    EXPECT_GE(changed.count(), 1);
}

TEST_F(RGBSelectorTest, OriginalButtonRestoresTheStartingColour)
{
    // As bytes these fractions are 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153, the values
    // expected after the click.
    selector.SetOriginalColor(0.2f, 0.4f, 0.6f, 1.0f);
    // Moves the colour away from the original, first by call and then by slider. Neither step may
    // replace the stored original.
    selector.SetColor(1, 2, 3);
    selector.Slider(0)->setValue(250);
    CGLColorButton* original = selector.OriginalColorButton();
    // A click on the button's face is a click on the button.
    QTest::mouseClick(original->Swatch(), Qt::LeftButton, Qt::NoModifier, original->Swatch()->rect().center());
    EXPECT_EQ(selector.Red(), 51);
    EXPECT_EQ(selector.Green(), 102);
    EXPECT_EQ(selector.Blue(), 153);
    EXPECT_EQ(selector.Field(2)->text(), QStringLiteral("153"));
}

} // namespace
