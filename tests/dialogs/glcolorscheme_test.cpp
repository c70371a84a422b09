// The colour-scheme editor: conversions between the schemes, re-imposed
// fixed colours, the colour-dialog path, drops and the selector path.

#include "dialogs/colordrag.h"
#include "dialogs/glcolorscheme.h"
#include "dialogs/rgbselector.h"
#include "graphics/glcolorbutton.h"
#include "graphics/glcolorrect.h"
#include "utils/combobox.h"

#include "testsupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace {

using Colour = std::array<float, 4>;

const Colour White{ 1.0f, 1.0f, 1.0f, 1.0f };
const Colour Black{ 0.0f, 0.0f, 0.0f, 1.0f };
// Four distinct colours, so each conversion shows where a colour came from.
const Colour S{ 0.9f, 0.8f, 0.7f, 1.0f };
const Colour D{ 0.1f, 0.2f, 0.3f, 1.0f };
const Colour A{ 0.4f, 0.5f, 0.6f, 1.0f };
const Colour E{ 0.25f, 0.35f, 0.45f, 1.0f };

// Copies the four components into an array, so that EXPECT_EQ compares values; comparing the raw
// float pointers would compare addresses. The pointer must lead to at least four floats.
Colour Of(const float* c)
{
    return { c[0], c[1], c[2], c[3] };
}

// Gives every component a colour that is neither White nor Black, so a fixed colour imposed by a
// scheme cannot be mistaken for one that was kept.
CGLMaterial Distinct(int scheme)
{
    CGLMaterial m;
    m.SetSpecular(S[0], S[1], S[2], S[3]);
    m.SetDiffuse(D[0], D[1], D[2], D[3]);
    m.SetAmbient(A[0], A[1], A[2], A[3]);
    m.SetEmission(E[0], E[1], E[2], E[3]);
    m.scheme = scheme;
    return m;
}

// The two schemes and the four colours expected after converting a Distinct() material between
// them.
struct ConversionCase
{
    int from;
    int to;
    Colour specular, diffuse, ambient, emission;
};

class SchemeConversion : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(SchemeConversion, DerivesTheFixedColours)
{
    const ConversionCase& c = GetParam();
    CGLMaterial m = Distinct(c.from);
    CGLColorScheme::ConvertMaterial(m, c.from, c.to);
    EXPECT_EQ(Of(m.specular), c.specular);
    EXPECT_EQ(Of(m.diffuse), c.diffuse);
    EXPECT_EQ(Of(m.ambient), c.ambient);
    EXPECT_EQ(Of(m.emission), c.emission);
}

// Scheme 4 keeps its one colour in emission and blackens the rest: 2 to 4 moves D there, and 4 to
// 0 moves E back into both diffuse and ambient. Schemes 0 and 2 force specular to White, while 1
// and 3 keep S when coming from each other. Entering 0 from 2, or 1 from 3, copies diffuse over
// ambient. Emission turns Black for targets 0 to 3, except that 3 to 3 leaves the material as it
// was.
INSTANTIATE_TEST_SUITE_P(
    Table, SchemeConversion,
    ::testing::Values(ConversionCase{ 0, 0, White, D, A, Black }, ConversionCase{ 1, 0, White, D, A, Black },
                      ConversionCase{ 2, 0, White, D, D, Black }, ConversionCase{ 3, 1, S, D, D, Black },
                      ConversionCase{ 0, 2, White, D, A, Black }, ConversionCase{ 1, 3, S, D, A, Black },
                      ConversionCase{ 3, 2, S, D, A, Black }, ConversionCase{ 3, 3, S, D, A, E },
                      ConversionCase{ 2, 4, Black, Black, Black, D }, ConversionCase{ 4, 4, Black, Black, Black, E },
                      ConversionCase{ 4, 0, White, E, E, Black }, ConversionCase{ 4, 3, White, E, E, Black }));

// The editor works on the test's own material through the pointer given to SetMaterials(), which
// is why the tests read results from their local variable.
class ColorSchemeEditor : public ::testing::Test
{
protected:
    void SetUp() override { editor.show(); }

    CGLColorScheme editor{ nullptr, "Color Scheme" };
};

TEST_F(ColorSchemeEditor, FlatBackToShadedGivesTheFlatColourAsDiffuseAndAmbient)
{
    CGLMaterial m = Distinct(CGLMaterial::OneColorFlat);
    editor.SetMaterials(&m);
    QSignalSpy changed(&editor, &CGLColorScheme::colorChanged);
    // The spy was created after the first SetMaterials(), so the two signals expected below cover
    // this second call and the scheme change together.
    editor.SetMaterials(&m);
    // Handing over a material already imposes its scheme's fixed colours: specular was S before
    // and is Black now.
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
    EXPECT_EQ(Of(editor.Button(0)->Swatch()->ColorValues()), E);
}

TEST_F(ColorSchemeEditor, ChoosingTheCurrentSchemeAgainReimposesItsFixedColours)
{
    CGLMaterial m = Distinct(CGLMaterial::OneColorShaded);
    editor.SetMaterials(&m);
    // Changes the material without telling the editor. Its scheme has not changed, so the next
    // call must do its work even when the same scheme is chosen.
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
    // Index 0 was checked above; 1 to 4 are the remaining schemes.
    for (int scheme = 1; scheme < 5; ++scheme)
        EXPECT_FALSE(editor.SchemeSelector()->isSelectable(scheme)) << scheme;
}

// The answer given to the colour dialog, and whether the material should change.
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
    CGLMaterial m = Distinct(CGLMaterial::TwoColorShaded);
    // Alpha starts at 0.5 so that the 1 expected after an accepted choice can only come from the
    // dialog path.
    m.diffuse[3] = 0.5f;
    m.ambient[3] = 0.5f;
    editor.SetMaterials(&m);
    // Copied after SetMaterials(), because that call can itself rewrite fixed colours and the
    // comparison is meant to show only what the click did.
    const CGLMaterial before = m;
    QSignalSpy changed(&editor, &CGLColorScheme::colorChanged);
    testsupport::ScopedModalAnswers answers({ GetParam().answer });
    // Picks a colour in both cases, so the rejected one shows that a colour already picked in the
    // dialog is thrown away.
    answers.SetInspector([](QDialog& dialog) {
        if (auto* colours = qobject_cast<QColorDialog*>(&dialog))
            colours->setCurrentColor(QColor(51, 102, 153));
    });
    // In this scheme the second button edits diffuse and ambient together; specular is expected to
    // keep S.
    QTest::mouseClick(editor.Button(1), Qt::LeftButton);

    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].objectName, QStringLiteral("color_dialog"));
    if (!GetParam().changes) {
        EXPECT_EQ(m, before);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(Of(editor.Button(1)->Swatch()->ColorValues()), Of(before.diffuse));
        return;
    }
    // 51/255 = 0.2, 102/255 = 0.4 and 153/255 = 0.6.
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
    // The selector's changes reach the editor only through this connection; SetColorSelector()
    // below sets up the other direction, from button to selector.
    QObject::connect(&selector, &CGLColorSelector::colorChanged, &editor, &CGLColorScheme::updateButtonColor);
    CGLMaterial m = Distinct(CGLMaterial::OneColorShaded);
    editor.SetMaterials(&m);
    editor.SetColorSelector(&selector);
    // The selector starts from the chosen button's colour.
    EXPECT_EQ(selector.Red(), int(D[0] * 255.0f));
    EXPECT_EQ(selector.Blue(), int(D[2] * 255.0f));

    // An alpha of 102 becomes 102/255 = 0.4, which tells a dropped colour from a selected one.
    KColorDrag data(QColor(51, 102, 153, 102));
    CGLColorRect* face = editor.Button(0)->Swatch();
    // A drop is preceded by an enter event, as in a real drag, so that the target can accept the
    // data first.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(face, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(face, &drop);
    const Colour dropped{ 0.2f, 0.4f, 0.6f, 0.4f };
    EXPECT_EQ(Of(m.diffuse), dropped);
    EXPECT_EQ(Of(m.ambient), dropped);
    // The drop also moves the selector, yet alpha was still 0.4 above. If that update came back as
    // a selector colour, alpha would have become 1.
    EXPECT_EQ(selector.Green(), 102);

    // Only red moves, to 255/255 = 1. Green and blue keep the dropped 0.4 and 0.6, and alpha goes
    // from 0.4 to 1 because the colour now comes from the selector.
    selector.Slider(0)->setValue(255);
    const Colour picked{ 1.0f, 0.4f, 0.6f, 1.0f };
    EXPECT_EQ(Of(m.diffuse), picked);
    EXPECT_EQ(Of(m.ambient), picked);
    EXPECT_EQ(Of(editor.Button(0)->Swatch()->ColorValues()), picked);
}

} // namespace
