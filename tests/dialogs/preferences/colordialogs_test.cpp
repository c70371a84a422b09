// The bond and element colour dialogs: Cancel discards, OK writes back (for
// elements only what was looked at or reset), Default, the periodic table's
// numbers, and the selector box growing and shrinking the dialog (the
// surface and vibration dialogs' too).

#include "dialogs/plots/vibrationcolordialog.h"
#include "dialogs/preferences/bondcolordialog.h"
#include "dialogs/preferences/elementcolordialog.h"
#include "dialogs/preferences/rgbselector.h"
#include "dialogs/surfaces/glcolorscheme.h"
#include "dialogs/surfaces/surfacecolordialog.h"
#include "graphics/gl/glsphere.h"
#include "graphics/widgets/glcolorbutton.h"
#include "rbuilder/atoms/element.h"
#include "utils/widgets/combobox.h"

#include "testsupport.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void Click(QDialog& dialog, const char* buttonName)
{
    auto* button = dialog.findChild<QPushButton*>(QLatin1String(buttonName));
    // ASSERT_NE returns from this helper alone, so after a missing button the calling test runs
    // on, with the failure recorded. Checks after a Click must therefore hold up without the click
    // having happened.
    ASSERT_NE(button, nullptr) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The built-in material of an element: scheme 0, a white highlight over
// the element's colour, no emission.
CGLMaterial BuiltInElementMaterial(int atomicNumber)
{
    const CElementData& record = ElementRecord(atomicNumber);
    CGLMaterial m;
    m.SetSpecular(1.0f, 1.0f, 1.0f, 1.0f);
    m.SetDiffuse(float(record.red), float(record.green), float(record.blue), 1.0f);
    m.SetAmbient(float(record.red), float(record.green), float(record.blue), 1.0f);
    m.SetEmission(0.0f, 0.0f, 0.0f, 1.0f);
    return m;
}

// Serves as a marker that no built-in bond colour can equal: its red and green differ, while the
// built-in sticks are greys with equal components. Finding it in the defaults later shows that
// nothing wrote there.
CGLMaterial PurpleMaterial()
{
    CGLMaterial m;
    SetMaterialColor(m, 0.5f, 0.0f, 0.5f, 1.0f);
    return m;
}

class ColorDialogs : public ::testing::Test
{
protected:
    void SetUp() override { defs.LoadDefaults(); }

    // The dialogs get a pointer to this object and write to it on OK. As a fixture member it
    // outlives the dialogs, which are locals of the test bodies.
    CGraphicDefs defs;
};

TEST_F(ColorDialogs, CancelAfterChangingTubeLeavesTheDefaultsAndTheNextShowingShowsTheOldMaterial)
{
    // A copy, not a reference: the checks below need the value from before the dialog opened.
    const CGLMaterial tube = defs.bondSticks[2];
    BondColorDialog dialog(nullptr, &defs, "bond color dialog - prefs");
    dialog.show();
    EXPECT_EQ(dialog.StyleList()->currentRow(), 1);
    // The dialog opens on row 1, so going to row 2 is a real change of row, which a list widget
    // needs before it signals one.
    dialog.StyleList()->setCurrentRow(2);
    dialog.Selector()->Slider(0)->setValue(255);
    // Slider 255 is the top of the range and gives 1.0. Without this check the Cancel test could
    // pass merely because the slider had changed nothing.
    ASSERT_FLOAT_EQ(dialog.Material(2).diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(dialog.Sphere()->Material().diffuse[0], 1.0f);

    Click(dialog, "cancel_button");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(defs.bondSticks[2], tube);

    dialog.show();
    // Cancel leaves the same dialog object alive, so showing it again has to reload from the
    // defaults. The working copy, the editor and the sphere are checked separately because each
    // could still hold the discarded red.
    EXPECT_EQ(dialog.Material(2), tube);
    EXPECT_EQ(*dialog.SchemeEditor()->Material(), tube);
    EXPECT_EQ(dialog.Sphere()->Material(), tube);
}

TEST_F(ColorDialogs, BondDefaultThenOkStoresTheBuiltInGreys)
{
    // Overwriting the sticks first makes the result tell: with the defaults still loaded, a
    // Default button that did nothing would pass too.
    for (CGLMaterial& stick : defs.bondSticks)
        stick = PurpleMaterial();
    BondColorDialog dialog(nullptr, &defs, "bond color dialog - prefs");
    dialog.show();
    Click(dialog, "default_button");
    EXPECT_EQ(defs.bondSticks[0], PurpleMaterial()) << "only OK stores";
    Click(dialog, "okay_button");
    // Sized by BondStickCount: one more style without a grey here would expect 0.0 and fail, one
    // fewer would not compile.
    const float greys[CGraphicDefs::BondStickCount] = { 0.4f, 0.8f, 0.4f, 0.8f };
    for (int style = 0; style < CGraphicDefs::BondStickCount; ++style) {
        CGLMaterial expected;
        expected.SetSpecular(1.0f, 1.0f, 1.0f, 1.0f);
        expected.SetDiffuse(greys[style], greys[style], greys[style], 1.0f);
        expected.SetAmbient(greys[style], greys[style], greys[style], 1.0f);
        EXPECT_EQ(defs.bondSticks[style], expected) << style;
    }
}

TEST_F(ColorDialogs, ElementDefaultThenOkStoresTheBuiltInMaterialOfEveryElement)
{
    // Element numbers start at 1 and ElementCount is one past the last, so index 0 is left out
    // here and in the check below.
    for (int n = 1; n < CGraphicDefs::ElementCount; ++n)
        defs.SetElementMaterial(n, PurpleMaterial());
    ElementColorDialog dialog(nullptr, &defs, "element color dialog - prefs");
    dialog.show();
    // No element is chosen in this test, so the stored result shows that Default marks the whole
    // table for writing, not just the element on display.
    Click(dialog, "default_button");
    Click(dialog, "okay_button");
    for (int n = 1; n < CGraphicDefs::ElementCount; ++n) {
        CGLMaterial stored;
        defs.GetElementMaterial(n, stored);
        EXPECT_EQ(stored, BuiltInElementMaterial(n)) << "element " << n;
    }
}

// Materials changed elsewhere while the dialog is open survive OK, unless
// the user looked at that element.
TEST_F(ColorDialogs, ElementOkWritesOnlyTheElementsShownOrChosen)
{
    ElementColorDialog dialog(nullptr, &defs, "element color dialog - prefs");
    dialog.show();
    // List indexes are the element number minus one: hydrogen, 1, is shown at index 0 on opening,
    // and oxygen, 8, lands at index 7 below. Being shown is enough for hydrogen to be written on
    // OK.
    EXPECT_EQ(dialog.ElementList()->currentIndex(), 0);
    dialog.elementSelectedSlot(8);
    EXPECT_EQ(dialog.ElementList()->currentIndex(), 7);
    dialog.Selector()->Slider(1)->setValue(0);
    dialog.Selector()->Slider(2)->setValue(255);
    const CGLMaterial oxygen = dialog.Material(8);
    const CGLMaterial hydrogen = dialog.Material(1);

    // Changes the defaults behind the open dialog. OK must overwrite 1 (shown on opening) and 8
    // (chosen and edited), and must leave 6 and 26 purple, as the dialog never displayed them.
    for (int n : { 1, 6, 8, 26 })
        defs.SetElementMaterial(n, PurpleMaterial());
    Click(dialog, "okay_button");

    CGLMaterial stored;
    defs.GetElementMaterial(8, stored);
    EXPECT_EQ(stored, oxygen);
    defs.GetElementMaterial(1, stored);
    EXPECT_EQ(stored, hydrogen);
    for (int untouched : { 6, 26 }) {
        defs.GetElementMaterial(untouched, stored);
        EXPECT_EQ(stored, PurpleMaterial()) << "element " << untouched;
    }
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from ColorDialogs.
class OutOfRangeElement : public ColorDialogs, public ::testing::WithParamInterface<int>
{
};

// The periodic table also sends the translation vector, 116.
TEST_P(OutOfRangeElement, IsIgnored)
{
    ElementColorDialog dialog(nullptr, &defs, "element color dialog - prefs");
    // The dialog has not been shown yet, so a refused number must neither open it nor move the
    // list.
    dialog.elementSelectedSlot(GetParam());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ElementList()->currentIndex(), 0);
    // 115 is the highest number taken, at index 114. A valid choice also shows the dialog without
    // a call to show().
    dialog.elementSelectedSlot(115);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ElementList()->currentIndex(), 114);
    // Compares addresses: the editor works directly on the dialog's own material, so edits reach
    // it without being copied back.
    EXPECT_EQ(dialog.SchemeEditor()->Material(), &dialog.Material(115));
}

// 0 and 116 lie just outside the valid range 1 to 115; -1 and 1000 lie well beyond it.
INSTANTIATE_TEST_SUITE_P(Numbers, OutOfRangeElement, ::testing::Values(0, 116, -1, 1000));

TEST_F(ColorDialogs, ChoosingAnElementWhileOpenKeepsTheEditsOfOthers)
{
    ElementColorDialog dialog(nullptr, &defs, "element color dialog - prefs");
    dialog.elementSelectedSlot(6);
    dialog.Selector()->Slider(0)->setValue(255);
    const CGLMaterial carbon = dialog.Material(6);
    // Choosing a valid element also shows the dialog. Doing so while it is already open must not
    // reload the working copies, or the edit to element 6 would be lost.
    dialog.elementSelectedSlot(7);
    EXPECT_EQ(dialog.Material(6), carbon);
    Click(dialog, "okay_button");
    CGLMaterial stored;
    defs.GetElementMaterial(6, stored);
    EXPECT_EQ(stored, carbon);
}

// Each dialog: unticking the selector box hides the selector, hands the
// editor none and shrinks the dialog; ticking restores all three.
template <typename Dialog>
void CheckSelectorBox(CGraphicDefs& defs, const char* name)
{
    Dialog dialog(nullptr, &defs, name);
    dialog.show();
    ASSERT_TRUE(dialog.Selector()->isVisible());
    const int height = dialog.height();
    QTest::keyClick(dialog.SelectorBox(), Qt::Key_Space);
    EXPECT_FALSE(dialog.SelectorBox()->isChecked());
    EXPECT_FALSE(dialog.Selector()->isVisible());
    // Half the selector's minimum height leaves room for layout spacing: with a hint of 200 pixels
    // the dialog must shrink by more than 100.
    EXPECT_LT(dialog.height(), height - dialog.Selector()->minimumSizeHint().height() / 2);
    {
        // Without the selector a colour button asks the colour dialog.
        testsupport::ScopedModalAnswers answers;
        QTest::mouseClick(dialog.SchemeEditor()->Button(0), Qt::LeftButton);
        EXPECT_EQ(answers.Asked().size(), 1u);
    }
    QTest::keyClick(dialog.SelectorBox(), Qt::Key_Space);
    EXPECT_TRUE(dialog.Selector()->isVisible());
    // The exact old height must return, so that toggling the box repeatedly does not make the
    // dialog creep larger or smaller.
    EXPECT_EQ(dialog.height(), height);
}

TEST_F(ColorDialogs, SelectorBoxHidesTheSelectorAndShrinksTheDialog)
{
    CheckSelectorBox<BondColorDialog>(defs, "bond color dialog - prefs");
    CheckSelectorBox<ElementColorDialog>(defs, "element color dialog - prefs");
    CheckSelectorBox<SurfaceColorDialog>(defs, "surface color dialog - prefs");
    CheckSelectorBox<VibrationColorDialog>(defs, "vibration color dialog - prefs");
}

TEST_F(ColorDialogs, WithoutGraphicDefaultsTheDialogsEditTheirCopiesOnly)
{
    // The second argument, the defaults, is null, so OK has nowhere to write and Default or reload
    // code must cope without them. The test passes by getting through the clicks.
    BondColorDialog bonds(nullptr, nullptr, "bond color dialog - prefs");
    bonds.show();
    bonds.Selector()->Slider(0)->setValue(255);
    Click(bonds, "okay_button");
    ElementColorDialog elements(nullptr, nullptr, "element color dialog - prefs");
    elements.show();
    // The element names do not depend on the defaults: index 5 is element 6, carbon.
    EXPECT_EQ(elements.ElementList()->itemText(5), QStringLiteral("C"));
    Click(elements, "cancel_button");
}

} // namespace
