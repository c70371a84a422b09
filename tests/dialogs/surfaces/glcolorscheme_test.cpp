// The colour-scheme editor: conversions between the schemes, re-imposed
// fixed colours, the buttons and tips of one or two sides, the
// colour-dialog path, drops and the selector path.

#include "dialogs/preferences/colordrag.h"
#include "dialogs/preferences/rgbselector.h"
#include "dialogs/surfaces/glcolorscheme.h"
#include "graphics/widgets/glcolorbutton.h"
#include "graphics/widgets/glcolorrect.h"
#include "utils/widgets/combobox.h"

#include "testsupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace {

using Colour = std::array<float, 4>;

// White and Black are the colours that schemes impose: white specular in scheme 0, black emission
// in schemes 0 to 3, and black for everything but emission in scheme 4.
const Colour White{ 1.0f, 1.0f, 1.0f, 1.0f };
const Colour Black{ 0.0f, 0.0f, 0.0f, 1.0f };
// Four distinct colours, so each conversion shows where a colour came from.
const Colour S{ 0.9f, 0.8f, 0.7f, 1.0f };
const Colour D{ 0.1f, 0.2f, 0.3f, 1.0f };
const Colour A{ 0.4f, 0.5f, 0.6f, 1.0f };
const Colour E{ 0.25f, 0.35f, 0.45f, 1.0f };

// Copies the four floats into an array that compares by value; comparing the raw pointers would
// only compare addresses. The comparison is exact, without a tolerance.
Colour Of(const float* c)
{
    return { c[0], c[1], c[2], c[3] };
}

CGLMaterial Distinct(int scheme)
{
    CGLMaterial m;
    m.SetSpecular(S[0], S[1], S[2], S[3]);
    m.SetDiffuse(D[0], D[1], D[2], D[3]);
    m.SetAmbient(A[0], A[1], A[2], A[3]);
    m.SetEmission(E[0], E[1], E[2], E[3]);
    // The scheme is written straight into the field, so the material may hold colours its scheme
    // does not allow, such as specular S under scheme 0. That lets the tests see when the editor
    // or a conversion imposes the fixed ones.
    m.scheme = scheme;
    return m;
}

// One conversion and the four colours expected after it, starting from the material that Distinct
// builds.
struct SchemeConversionCase
{
    int from;
    int to;
    Colour specular, diffuse, ambient, emission;
};

class SchemeConversion : public ::testing::TestWithParam<SchemeConversionCase>
{
};

TEST_P(SchemeConversion, DerivesTheFixedColours)
{
    const SchemeConversionCase& c = GetParam();
    CGLMaterial m = Distinct(c.from);
    CGLColorScheme::ConvertMaterial(m, c.from, c.to);
    EXPECT_EQ(Of(m.specular), c.specular);
    EXPECT_EQ(Of(m.diffuse), c.diffuse);
    EXPECT_EQ(Of(m.ambient), c.ambient);
    EXPECT_EQ(Of(m.emission), c.emission);
}

// The target scheme decides what is fixed and the source decides where the rest comes from. From 2
// to 0, ambient takes the diffuse colour D, while from 1 to 0 it stays A. From 2 to 4 the diffuse
// colour moves into emission, and from 4 to 0 emission E becomes both diffuse and ambient. From 1
// to 3 emission is black, since scheme 1 had none to hand over, but 3 to 3 keeps E.
INSTANTIATE_TEST_SUITE_P(
    Table, SchemeConversion,
    ::testing::Values(SchemeConversionCase{ 0, 0, White, D, A, Black }, SchemeConversionCase{ 1, 0, White, D, A, Black },
                      SchemeConversionCase{ 2, 0, White, D, D, Black }, SchemeConversionCase{ 3, 1, S, D, D, Black },
                      SchemeConversionCase{ 0, 2, White, D, A, Black }, SchemeConversionCase{ 1, 3, S, D, A, Black },
                      SchemeConversionCase{ 3, 2, S, D, A, Black }, SchemeConversionCase{ 3, 3, S, D, A, E },
                      SchemeConversionCase{ 2, 4, Black, Black, Black, D }, SchemeConversionCase{ 4, 4, Black, Black, Black, E },
                      SchemeConversionCase{ 4, 0, White, E, E, Black }, SchemeConversionCase{ 4, 3, White, E, E, Black }));

class ColorSchemeEditor : public ::testing::Test
{
protected:
    // The tests check visibility and send mouse clicks, so the editor is on screen before any
    // material is bound.
    void SetUp() override { editor.show(); }

    // This name gives first-side tips without the word "positive", unlike "Surface Color Scheme";
    // ButtonTips covers both.
    CGLColorScheme editor{ nullptr, "Color Scheme" };
};

TEST_F(ColorSchemeEditor, FlatBackToShadedGivesTheFlatColourAsDiffuseAndAmbient)
{
    CGLMaterial m = Distinct(CGLMaterial::OneColorFlat);
    editor.SetMaterials(&m);
    // The spy starts after the first binding, so the count of 2 below covers the second binding
    // and the scheme change together.
    QSignalSpy changed(&editor, &CGLColorScheme::colorChanged);
    editor.SetMaterials(&m);
    // Binding writes into the caller's material: specular was S and the flat scheme has made it
    // black.
    EXPECT_EQ(Of(m.specular), Black);
    EXPECT_EQ(Of(m.emission), E);

    editor.setColorScheme(CGLMaterial::OneColorShaded);
    EXPECT_EQ(m.scheme, CGLMaterial::OneColorShaded);
    EXPECT_EQ(Of(m.diffuse), E);
    EXPECT_EQ(Of(m.ambient), E);
    EXPECT_EQ(Of(m.specular), White);
    EXPECT_EQ(Of(m.emission), Black);
    EXPECT_EQ(changed.count(), 2);
    // One button, showing the colour it edits.
    EXPECT_FALSE(editor.Button(0)->isHidden());
    EXPECT_TRUE(editor.Button(1)->isHidden());
    // The single button edited emission while flat and now edits diffuse, so its swatch has to
    // show the colour that moved there.
    EXPECT_EQ(Of(editor.Button(0)->Swatch()->ColorValues()), E);
}

TEST_F(ColorSchemeEditor, ChoosingTheCurrentSchemeAgainReimposesItsFixedColours)
{
    CGLMaterial m = Distinct(CGLMaterial::OneColorShaded);
    editor.SetMaterials(&m);
    // Specular is changed behind the editor's back. Choosing the scheme already in force must
    // still do its work, so an early return for an unchanged scheme would break this.
    m.SetSpecular(1.0f, 0.0f, 0.0f, 1.0f);
    editor.setColorScheme(CGLMaterial::OneColorShaded);
    EXPECT_EQ(Of(m.specular), White);
}

TEST_F(ColorSchemeEditor, RestrictedToOneColourOffersOnlyTheFirstScheme)
{
    CGLMaterial m = Distinct(CGLMaterial::OneColorShaded);
    editor.SetMaterials(&m);
    editor.RestrictToOneColor();
    EXPECT_EQ(editor.SchemeSelector()->currentIndex(), 0);
    EXPECT_TRUE(editor.SchemeSelector()->isSelectable(0));
    // The other four rows stay in the list but cannot be chosen.
    for (int scheme = 1; scheme < 5; ++scheme)
        EXPECT_FALSE(editor.SchemeSelector()->isSelectable(scheme)) << scheme;
}

struct DialogCase
{
    int answer;
    bool changes;
};

class ColorDialogPath : public ColorSchemeEditor, public ::testing::WithParamInterface<DialogCase>
{
};

// Without a selector a button asks the standard colour dialog; only an
// accepted choice reaches the button and the material, with alpha 1.
TEST_P(ColorDialogPath, OnlyAnAcceptedChoiceChangesTheColour)
{
    // In this scheme button 1 edits diffuse and ambient together. Their alpha is set to 0.5 so
    // that an accepted colour, which brings alpha 1, differs from the old one in alpha too.
    CGLMaterial m = Distinct(CGLMaterial::TwoColorShaded);
    m.diffuse[3] = 0.5f;
    m.ambient[3] = 0.5f;
    editor.SetMaterials(&m);
    // Copied after binding, so colours imposed by the binding itself do not count as a change.
    const CGLMaterial before = m;
    QSignalSpy changed(&editor, &CGLColorScheme::colorChanged);
    // The answers must be in place before the click, because the click does not return until the
    // modal dialog has closed.
    testsupport::ScopedModalAnswers answers({ GetParam().answer });
    // The colour is set in both cases, so the rejected one proves that a colour already picked in
    // the dialog is discarded.
    answers.SetInspector([](QDialog& dialog) {
        if (auto* colours = qobject_cast<QColorDialog*>(&dialog))
            colours->setCurrentColor(QColor(51, 102, 153));
    });
    QTest::mouseClick(editor.Button(1), Qt::LeftButton);

    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].objectName, QStringLiteral("color_dialog"));
    if (!GetParam().changes) {
        EXPECT_EQ(m, before);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(Of(editor.Button(1)->Swatch()->ColorValues()), Of(before.diffuse));
        return;
    }
    // 51, 102 and 153 divided by 255 give 0.2, 0.4 and 0.6.
    const Colour chosen{ 0.2f, 0.4f, 0.6f, 1.0f };
    EXPECT_EQ(Of(m.diffuse), chosen);
    EXPECT_EQ(Of(m.ambient), chosen);
    EXPECT_EQ(Of(m.specular), S);
    EXPECT_EQ(changed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, ColorDialogPath,
                         ::testing::Values(DialogCase{ QDialog::Rejected, false }, DialogCase{ QDialog::Accepted, true }));

TEST_F(ColorSchemeEditor, DroppedColourKeepsItsAlphaWhileSelectorColoursHaveAlphaOne)
{
    RGBSelector selector(nullptr, "rgbSelector");
    selector.show();
    // The test makes this connection itself; through it the selector's edits reach the chosen
    // button.
    QObject::connect(&selector, &CGLColorSelector::colorChanged, &editor, &CGLColorScheme::updateButtonColor);
    CGLMaterial m = Distinct(CGLMaterial::OneColorShaded);
    editor.SetMaterials(&m);
    editor.SetColorSelector(&selector);
    // The selector starts from the chosen button's colour.
    EXPECT_EQ(selector.Red(), int(D[0] * 255.0f));
    // The conversion truncates: 0.3 * 255 is 76.5 and the selector shows 76.
    EXPECT_EQ(selector.Blue(), int(D[2] * 255.0f));

    KColorDrag data(QColor(51, 102, 153, 102));
    CGLColorRect* face = editor.Button(0)->Swatch();
    // The enter event comes before the drop, in the order of a real drag.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(face, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(face, &drop);
    // Alpha 102 / 255 is 0.4 and survives the drop. Diffuse and ambient both receive the colour
    // because scheme 0 has one button for the two.
    const Colour dropped{ 0.2f, 0.4f, 0.6f, 0.4f };
    EXPECT_EQ(Of(m.diffuse), dropped);
    EXPECT_EQ(Of(m.ambient), dropped);
    // The drop also has to update the selector, otherwise its next edit would combine the new red
    // with the old green and blue.
    EXPECT_EQ(selector.Green(), 102);

    selector.Slider(0)->setValue(255);
    // Only red was moved. Green and blue are the dropped 0.4 and 0.6, and alpha returns to 1.
    const Colour picked{ 1.0f, 0.4f, 0.6f, 1.0f };
    EXPECT_EQ(Of(m.diffuse), picked);
    EXPECT_EQ(Of(m.ambient), picked);
    EXPECT_EQ(Of(editor.Button(0)->Swatch()->ColorValues()), picked);
}

// The colours a second side is given, distinct from the first side's.
const Colour NS{ 0.15f, 0.25f, 0.35f, 1.0f };
const Colour ND{ 0.55f, 0.65f, 0.75f, 1.0f };
const Colour NA{ 0.05f, 0.95f, 0.5f, 1.0f };
const Colour NE{ 0.6f, 0.3f, 0.9f, 1.0f };

// Counterpart of Distinct for the second side. No colour is shared with the first side, so a
// mix-up of sides shows in any comparison.
CGLMaterial DistinctNegative(int scheme)
{
    CGLMaterial m;
    m.SetSpecular(NS[0], NS[1], NS[2], NS[3]);
    m.SetDiffuse(ND[0], ND[1], ND[2], ND[3]);
    m.SetAmbient(NA[0], NA[1], NA[2], NA[3]);
    m.SetEmission(NE[0], NE[1], NE[2], NE[3]);
    m.scheme = scheme;
    return m;
}

// The scheme, whether a second material is bound, and the number of buttons expected on each bound
// side.
struct ButtonsCase
{
    int scheme;
    bool secondSide;
    int shownPerSide;
};

class SchemeButtons : public ::testing::TestWithParam<ButtonsCase>
{
};

// Each side shows one button per colour its scheme lets the user choose;
// the second side's buttons appear only with a second material and show
// its colours.
TEST_P(SchemeButtons, ShowOneButtonPerChosenColourOfEachBoundSide)
{
    const ButtonsCase& c = GetParam();
    CGLColorScheme editor(nullptr, "Surface Color Scheme");
    editor.show();
    CGLMaterial positive = Distinct(c.scheme);
    CGLMaterial negative = DistinctNegative(c.scheme);
    // A null second material means that there is only one side.
    editor.SetMaterials(&positive, c.secondSide ? &negative : nullptr);
    for (int i = 0; i < CGLColorScheme::ButtonCount; ++i) {
        // Buttons 0 to 3 belong to the first side and 4 to 7 to the second. Button 5 is place 1 of
        // the second side: with scheme 1, which shows two per side, it is visible, while button 6
        // at place 2 is hidden.
        const bool second = i >= CGLColorScheme::ButtonsPerSide;
        const int place = i % CGLColorScheme::ButtonsPerSide;
        const bool shown = place < c.shownPerSide && (!second || c.secondSide);
        EXPECT_EQ(editor.Button(i)->isVisible(), shown) << "button " << i;
    }
    // Four colours shaded keeps every colour as bound.
    if (c.scheme == CGLMaterial::FourColorShaded && c.secondSide) {
        // The full comparison is limited to this scheme because the others replace or tie some of
        // the colours.
        const Colour expected[CGLColorScheme::ButtonCount] = { S, D, A, E, NS, ND, NA, NE };
        for (int i = 0; i < CGLColorScheme::ButtonCount; ++i)
            EXPECT_EQ(Of(editor.Button(i)->Swatch()->ColorValues()), expected[i]) << "button " << i;
    }
}

// The count does not follow the scheme number to the end: schemes 0 to 3 show one to four buttons,
// and the flat scheme 4 shows one again.
INSTANTIATE_TEST_SUITE_P(Schemes, SchemeButtons,
                         ::testing::Values(ButtonsCase{ 0, false, 1 }, ButtonsCase{ 0, true, 1 },
                                           ButtonsCase{ 1, true, 2 }, ButtonsCase{ 2, true, 3 },
                                           ButtonsCase{ 3, false, 4 }, ButtonsCase{ 3, true, 4 },
                                           ButtonsCase{ 4, true, 1 }));

TEST(SchemeEditorSides, FourColoursToThreeClearsTheEmissionOfBothSidesAndKeepsTheRest)
{
    CGLColorScheme editor(nullptr, "Surface Color Scheme");
    editor.show();
    CGLMaterial positive = Distinct(CGLMaterial::FourColorShaded);
    // The second side is given another scheme on purpose, to see it overruled when the pair is
    // bound.
    CGLMaterial negative = DistinctNegative(CGLMaterial::ThreeColorShaded);
    editor.SetMaterials(&positive, &negative);
    // The second side follows the first side's scheme.
    EXPECT_EQ(negative.scheme, CGLMaterial::FourColorShaded);
    // The second side takes over the scheme number without being converted; a conversion from
    // three colours to four would have blackened its emission.
    EXPECT_EQ(Of(negative.emission), NE);
    QSignalSpy changed(&editor, &CGLColorScheme::colorChanged);

    // Up from "4-Color Shaded" is "3-Color Shaded".
    QTest::keyClick(editor.SchemeSelector(), Qt::Key_Up);
    ASSERT_EQ(editor.CurrentScheme(), CGLMaterial::ThreeColorShaded);
    // Both sides change but one signal is sent, so a listener updates once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(positive.scheme, CGLMaterial::ThreeColorShaded);
    EXPECT_EQ(negative.scheme, CGLMaterial::ThreeColorShaded);
    EXPECT_EQ(Of(positive.emission), Black);
    EXPECT_EQ(Of(negative.emission), Black);
    EXPECT_EQ(Of(positive.specular), S);
    EXPECT_EQ(Of(positive.diffuse), D);
    EXPECT_EQ(Of(positive.ambient), A);
    EXPECT_EQ(Of(negative.specular), NS);
    EXPECT_EQ(Of(negative.diffuse), ND);
    EXPECT_EQ(Of(negative.ambient), NA);
    // Buttons 3 and 7 are the emission places of the two sides, which the new scheme no longer
    // offers.
    EXPECT_TRUE(editor.Button(3)->isHidden());
    EXPECT_TRUE(editor.Button(7)->isHidden());
}

// The editor's name is part of the case because it decides whether first-side texts say
// "positive".
struct TipCase
{
    const char* editorName;
    int scheme;
    int button;
    const char* tip;
    const char* longText;
};

class ButtonTips : public ::testing::TestWithParam<TipCase>
{
};

// Without a selector each button has its short tip as a pop-up, and its
// long text appears in the panel's status line while the pointer is over it.
TEST_P(ButtonTips, NameTheSideAndTheColourAndFillTheStatusLineWhileHovered)
{
    const TipCase& c = GetParam();
    CGLColorScheme editor(nullptr, c.editorName);
    editor.show();
    CGLMaterial positive = Distinct(c.scheme);
    CGLMaterial negative = DistinctNegative(c.scheme);
    editor.SetMaterials(&positive, &negative);
    CGLColorButton* button = editor.Button(c.button);
    EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.tip));

    // The events are sent directly to the button, so the result does not depend on where the real
    // pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(editor.StatusBar()->currentMessage(), QString::fromLatin1(c.longText));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_TRUE(editor.StatusBar()->currentMessage().isEmpty());
}

// The second side is called negative under either editor name. A button's meaning also depends on
// the scheme: button 0 is specular in scheme 1 but emission in scheme 4, and the second place
// covers diffuse and ambient in scheme 1 but only diffuse in scheme 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, ButtonTips,
    ::testing::Values(
        TipCase{ "Surface Color Scheme", 1, 0, "positive Specular", "Adjust Positive Specular light" },
        TipCase{ "Surface Color Scheme", 1, 4, "negative Specular", "Adjust Negative Specular light" },
        TipCase{ "Surface Color Scheme", 1, 5, "negative Diffuse/Ambient", "Adjust Negative Diffuse and Ambient lights" },
        TipCase{ "Surface Color Scheme", 3, 3, "positive Emission", "Adjust Positive Emission light" },
        TipCase{ "Surface Color Scheme", 2, 6, "negative Ambient", "Adjust Negative Ambient light" },
        TipCase{ "Color Scheme", 1, 0, "Specular", "Adjust Specular light" },
        TipCase{ "Color Scheme", 2, 1, "Diffuse", "Adjust Diffuse light" },
        TipCase{ "Color Scheme", 1, 4, "negative Specular", "Adjust Negative Specular light" },
        TipCase{ "Color Scheme", 4, 0, "Emission", "Adjust Emission light" }));

// With a selector, choosing a second-side button hands the selector that
// side's colour, names it in the status line, and the selector's edits go
// to the second material only.
TEST(SchemeEditorSides, SelectorEditsTheSideOfTheChosenButton)
{
    CGLColorScheme editor(nullptr, "Surface Color Scheme");
    editor.show();
    RGBSelector selector(nullptr, "rgbSelector");
    selector.show();
    QObject::connect(&selector, &CGLColorSelector::colorChanged, &editor, &CGLColorScheme::updateButtonColor);
    CGLMaterial positive = Distinct(CGLMaterial::ThreeColorShaded);
    CGLMaterial negative = DistinctNegative(CGLMaterial::ThreeColorShaded);
    editor.SetMaterials(&positive, &negative);
    editor.SetColorSelector(&selector);
    // Attaching the selector leaves the first button chosen, so there is a colour to edit before
    // any click.
    EXPECT_TRUE(editor.Button(0)->isChecked());
    EXPECT_TRUE(editor.Button(4)->toolTip() == QStringLiteral("negative Specular"));

    // Button 6 is place 2 of the second side, its ambient colour NA.
    QTest::mouseClick(editor.Button(6), Qt::LeftButton);
    EXPECT_TRUE(editor.Button(6)->isChecked());
    EXPECT_EQ(editor.CurrentButton(), 6);
    EXPECT_EQ(editor.StatusBar()->currentMessage(), QStringLiteral("Adjust Negative Ambient light"));
    // Each channel times 255, truncated.
    EXPECT_EQ(selector.Red(), 12);
    // 0.95 * 255 is 242.25 and 0.5 * 255 is 127.5, which give 242 and 127.
    EXPECT_EQ(selector.Green(), 242);
    EXPECT_EQ(selector.Blue(), 127);

    const CGLMaterial positiveBefore = positive;
    selector.Slider(0)->setValue(255);
    EXPECT_EQ(positive, positiveBefore);
    // Green and blue come back from the selector's whole numbers, so 0.95 becomes 242 / 255, about
    // 0.949. Comparing with NA's own values would fail.
    const Colour edited{ 1.0f, 242.0f / 255.0f, 127.0f / 255.0f, 1.0f };
    EXPECT_EQ(Of(negative.ambient), edited);
    // Three colours keep diffuse apart from ambient, so editing one must not touch the other.
    EXPECT_EQ(Of(negative.diffuse), ND);
    EXPECT_EQ(Of(editor.Button(6)->Swatch()->ColorValues()), edited);
}

TEST(SchemeEditorSides, ColourDroppedOnASecondSideButtonReachesTheSecondMaterial)
{
    CGLColorScheme editor(nullptr, "Surface Color Scheme");
    editor.show();
    CGLMaterial positive = Distinct(CGLMaterial::TwoColorShaded);
    // "2-Color Shaded" ties ambient to diffuse; a drop rewrites every shown
    // button's colour, so the untouched side must already agree with them.
    positive.SetAmbient(D[0], D[1], D[2], D[3]);
    CGLMaterial negative = DistinctNegative(CGLMaterial::TwoColorShaded);
    editor.SetMaterials(&positive, &negative);
    const CGLMaterial positiveBefore = positive;

    KColorDrag data(QColor(51, 102, 153, 102));
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Here the drag goes to the button itself, while the earlier drop test sends it to the swatch
    // inside; both have to accept it.
    QApplication::sendEvent(editor.Button(5), &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.Button(5), &drop);

    const Colour dropped{ 0.2f, 0.4f, 0.6f, 0.4f };
    EXPECT_EQ(Of(negative.diffuse), dropped);
    EXPECT_EQ(Of(negative.ambient), dropped);
    // Specular has its own button in this scheme and keeps NS, although the drop rewrites the
    // shown buttons' colours.
    EXPECT_EQ(Of(negative.specular), NS);
    EXPECT_EQ(positive, positiveBefore);
}

} // namespace
