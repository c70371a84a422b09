// The "Surface Colors" dialog: Cancel drops edits of several types, OK writes
// back the pairs shown with their scheme's fixed colours and no others,
// "&Default" reaches the graphic defaults only through OK, and the preview
// shows both sides in the chosen style.

#include "dialogs/preferences/rgbselector.h"
#include "dialogs/surfaces/glcolorscheme.h"
#include "dialogs/surfaces/surfacecolordialog.h"
#include "graphics/widgets/glcolorbutton.h"
#include "graphics/gl/glprimitives.h" // GLU_FILL, GLU_LINE
#include "graphics/gl/glsphere.h"

#include "testsupport.h"

#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A compile-time constant, because it sizes the snapshot arrays and is part of the parameter type
// of ExpectStoredUnchanged().
const int TypeCount = CGraphicDefs::SurfaceTypeCount;

// A failed ASSERT leaves this helper but not the calling test, which runs on with the failure
// recorded. The dialog must be shown first, as a button in a hidden dialog is not visible.
void ClickButton(QDialog& dialog, const char* buttonName)
{
    auto* button = dialog.findChild<QPushButton*>(QLatin1String(buttonName));
    ASSERT_NE(button, nullptr) << buttonName;
    ASSERT_TRUE(button->isVisible()) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
}

// A material of the given scheme whose four colours are all set, so that
// binding shows which of them the scheme fixes.
CGLMaterial AllColours(int scheme, float shade)
{
    // The scheme is written straight into the field and the colours are set after it, so the
    // material can hold colours that its scheme would not allow. The shade sits in a different
    // channel of the specular, diffuse and ambient colours, which makes two shades differ in all
    // four.
    CGLMaterial m;
    m.scheme = scheme;
    m.SetSpecular(shade, 0.1f, 0.2f, 1.0f);
    m.SetDiffuse(0.3f, shade, 0.4f, 1.0f);
    m.SetAmbient(0.5f, 0.6f, shade, 1.0f);
    m.SetEmission(shade, shade, 0.7f, 1.0f);
    return m;
}

// A copy by value of both sides of one surface type. It works as a snapshot that later changes to
// the defaults cannot reach.
struct Pair
{
    CGLMaterial positive;
    CGLMaterial negative;
};

// Gives each test its own freshly loaded graphic defaults, so writes made by one cannot show up in
// another. The dialogs are locals of the test bodies and get the address of defs, which outlives
// them as a fixture member.
class SurfaceColors : public ::testing::Test
{
protected:
    void SetUp() override { defs.LoadDefaults(); }

    Pair Stored(int type) const
    {
        Pair pair;
        defs.GetSurfaceColors(type, pair.positive, pair.negative);
        return pair;
    }

    void ExpectStoredUnchanged(const Pair (&before)[TypeCount]) const
    {
        // Goes through every type and not just the edited ones, so a write to the wrong row is
        // found too.
        for (int type = 0; type < TypeCount; ++type) {
            const Pair now = Stored(type);
            EXPECT_EQ(now.positive, before[type].positive) << "type " << type;
            EXPECT_EQ(now.negative, before[type].negative) << "type " << type;
        }
    }

    CGraphicDefs defs;
};

TEST_F(SurfaceColors, ListsTheNineSurfaceTypesAndTheTwoStyles)
{
    SurfaceColorDialog dialog(nullptr, &defs, "surface color dialog - prefs");
    dialog.show();
    const char* const types[TypeCount] = { "Molecular Orbital", "Total Density", "Alpha Density",
                                           "Beta Density",      "Spin Density",  "ESP",
                                           "Current Density",   "Shielding Density", "Default" };
    // Stops the test on a wrong count, since item(row) is null past the end and is dereferenced in
    // the loop below.
    ASSERT_EQ(dialog.TypeList()->count(), TypeCount);
    for (int row = 0; row < TypeCount; ++row)
        EXPECT_EQ(dialog.TypeList()->item(row)->text(), QString::fromLatin1(types[row])) << row;
    ASSERT_EQ(dialog.StyleList()->count(), 2);
    EXPECT_EQ(dialog.StyleList()->item(1)->text(), QStringLiteral("Wireframe"));
    EXPECT_EQ(dialog.TypeList()->currentRow(), 0);
    EXPECT_EQ(dialog.SchemeEditor()->objectName(), QStringLiteral("Surface Color Scheme"));
    // Compares addresses, not values: the editor must work on the dialog's own copies. If it were
    // bound to other objects, edits would miss what OK writes back.
    EXPECT_EQ(dialog.SchemeEditor()->Material(), &dialog.PositiveMaterial(0));
    EXPECT_EQ(dialog.SchemeEditor()->SecondMaterial(), &dialog.NegativeMaterial(0));
}

TEST_F(SurfaceColors, CancelAfterEditingSeveralTypesKeepsTheDefaultsAndReloadsTheCopies)
{
    // Taken before the dialog exists, so anything it writes while being built or shown would also
    // count as a change.
    Pair before[TypeCount];
    for (int type = 0; type < TypeCount; ++type)
        before[type] = Stored(type);
    SurfaceColorDialog dialog(nullptr, &defs, "surface color dialog - prefs");
    dialog.show();
    // Three types are edited one after another, so Cancel has to drop the edits of rows that are
    // no longer current as well as those of the last one.
    for (int type : { 0, 3, 5 }) {
        dialog.TypeList()->setCurrentRow(type);
        // One colour of each side, through the selector.
        for (int button : { 0, CGLColorScheme::ButtonsPerSide }) {
            // Button 0 is the first of the positive side and ButtonsPerSide the first of the
            // negative one. Clicking a button directs the selector to that colour, and slider 0
            // then changes it.
            QTest::mouseClick(dialog.SchemeEditor()->Button(button), Qt::LeftButton);
            dialog.Selector()->Slider(0)->setValue(3);
        }
        // Proves that the edits arrived in the copies. Without this the checks after Cancel would
        // pass even if nothing had been changed.
        ASSERT_NE(dialog.PositiveMaterial(type), before[type].positive) << type;
        ASSERT_NE(dialog.NegativeMaterial(type), before[type].negative) << type;
    }

    ClickButton(dialog, "cancel_button");
    EXPECT_FALSE(dialog.isVisible());
    ExpectStoredUnchanged(before);
    // The copies must match the defaults again and the edited marks must be gone, so that a dialog
    // opened again starts without the dropped edits.
    for (int type = 0; type < TypeCount; ++type) {
        EXPECT_EQ(dialog.PositiveMaterial(type), before[type].positive) << type;
        EXPECT_EQ(dialog.NegativeMaterial(type), before[type].negative) << type;
        EXPECT_FALSE(dialog.Edited(type)) << type;
    }
}

// Looking at a type binds its pair, which re-imposes the fixed colours of
// its scheme; OK writes that pair back. A pair changed elsewhere while the
// dialog was open survives when the dialog never showed it.
TEST_F(SurfaceColors, OkAfterOnlyLookingWritesThePairShownWithItsFixedColours)
{
    // The emission is set to (0.9, 0.9, 0.7) although the two-colour scheme fixes it. The pair is
    // stored before the dialog is built, so the dialog copies it in that state.
    const CGLMaterial positive = AllColours(CGLMaterial::TwoColorShaded, 0.9f);
    const CGLMaterial negative = AllColours(CGLMaterial::TwoColorShaded, 0.8f);
    defs.SetSurfaceColors(CGraphicDefs::ESPSurface, positive, negative);
    SurfaceColorDialog dialog(nullptr, &defs, "surface color dialog - prefs");
    dialog.show();
    dialog.TypeList()->setCurrentRow(CGraphicDefs::ESPSurface);
    // Selecting the row is enough to mark the pair as edited; no colour has been touched.
    EXPECT_TRUE(dialog.Edited(CGraphicDefs::ESPSurface));

    const Pair elsewhere{ AllColours(CGLMaterial::FourColorShaded, 0.2f),
                          AllColours(CGLMaterial::FourColorShaded, 0.3f) };
    // Changes the defaults behind the dialog's back, after it took its copies. The spin density
    // row is never selected, so its outdated copy must not be written over this pair by OK.
    defs.SetSurfaceColors(CGraphicDefs::SpinDensitySurface, elsewhere.positive, elsewhere.negative);
    ClickButton(dialog, "okay_button");

    // "2-Color Shaded" fixes only the emission, to black.
    CGLMaterial expectedPositive = positive;
    expectedPositive.SetEmission(0.0f, 0.0f, 0.0f, 1.0f);
    CGLMaterial expectedNegative = negative;
    expectedNegative.SetEmission(0.0f, 0.0f, 0.0f, 1.0f);
    const Pair esp = Stored(CGraphicDefs::ESPSurface);
    EXPECT_EQ(esp.positive, expectedPositive);
    EXPECT_EQ(esp.negative, expectedNegative);
    const Pair spin = Stored(CGraphicDefs::SpinDensitySurface);
    EXPECT_EQ(spin.positive, elsewhere.positive);
    EXPECT_EQ(spin.negative, elsewhere.negative);
    EXPECT_FALSE(dialog.Edited(CGraphicDefs::ESPSurface));
}

TEST_F(SurfaceColors, DefaultReachesTheGraphicDefaultsOnlyThroughOk)
{
    // Gives every type the same pair as a starting point, so that a reset to the built-in colours
    // can be told from the stored state.
    const CGLMaterial purple = AllColours(CGLMaterial::FourColorShaded, 0.5f);
    for (int type = 0; type < TypeCount; ++type)
        defs.SetSurfaceColors(type, purple, purple);
    Pair before[TypeCount];
    for (int type = 0; type < TypeCount; ++type)
        before[type] = Stored(type);

    SurfaceColorDialog dialog(nullptr, &defs, "surface color dialog - prefs");
    dialog.show();
    ClickButton(dialog, "default_button");
    // "&Default" changes the dialog's copies and nothing else. The check is made before and after
    // Cancel, so a write at either moment is found.
    ExpectStoredUnchanged(before);
    ClickButton(dialog, "cancel_button");
    ExpectStoredUnchanged(before);

    // The same dialog object is opened again, which also shows that a cancelled reset does not get
    // in the way of the next one.
    dialog.show();
    ClickButton(dialog, "default_button");
    ClickButton(dialog, "okay_button");
    // No row was selected by the test, yet all types must now hold the built-in pair: the reset
    // covers the whole list and marks it for OK, not just the current type. The bool picks the
    // positive or the negative side.
    for (int type = 0; type < TypeCount; ++type) {
        CGLMaterial positive, negative;
        CGraphicDefs::DefaultSurfaceColor(type, true, positive);
        CGraphicDefs::DefaultSurfaceColor(type, false, negative);
        const Pair now = Stored(type);
        EXPECT_EQ(now.positive, positive) << "type " << type;
        EXPECT_EQ(now.negative, negative) << "type " << type;
    }
}

// A row of the style list and the GLU draw style the preview must then use.
struct StyleCase
{
    int row;
    int drawStyle;
};

// Inherits the fixture for its defaults and adds the style as parameter.
class PreviewStyle : public SurfaceColors, public ::testing::WithParamInterface<StyleCase>
{
};

// Both sides on two balls, filled or as lines (how many slices each style
// draws is the preview widget's own test).
TEST_P(PreviewStyle, ShowsBothSidesInTheChosenStyle)
{
    SurfaceColorDialog dialog(nullptr, &defs, "surface color dialog - prefs");
    dialog.show();
    dialog.TypeList()->setCurrentRow(CGraphicDefs::TotalDensitySurface);
    dialog.StyleList()->setCurrentRow(GetParam().row);
    CGLSphere* sphere = dialog.Sphere();
    EXPECT_TRUE(sphere->TwoSpheres());
    EXPECT_EQ(sphere->DrawStyle(), GetParam().drawStyle);
    // Compared by value: the preview has to show the colours of the row selected above, total
    // density, and not those of the row the dialog starts on.
    EXPECT_EQ(sphere->Material(), dialog.PositiveMaterial(CGraphicDefs::TotalDensitySurface));
    EXPECT_EQ(sphere->SecondMaterial(), dialog.NegativeMaterial(CGraphicDefs::TotalDensitySurface));
}

INSTANTIATE_TEST_SUITE_P(Styles, PreviewStyle,
                         ::testing::Values(StyleCase{ 0, GLU_FILL }, StyleCase{ 1, GLU_LINE }));

// With a null pointer for the defaults, editing, "&Default" and OK must all run without reading or
// writing any. The test asks no more than that they get through and that OK still closes the
// dialog.
TEST_F(SurfaceColors, WithoutGraphicDefaultsTheDialogEditsItsCopiesOnly)
{
    SurfaceColorDialog dialog(nullptr, nullptr, "surface color dialog - prefs");
    dialog.show();
    dialog.Selector()->Slider(0)->setValue(7);
    ClickButton(dialog, "default_button");
    ClickButton(dialog, "okay_button");
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
