// The vibration colour dialog: edits of both vector types kept while the
// list switches, dropped by Cancel and stored by OK; Default reaching the
// graphic defaults only through OK; the one-colour scheme chooser.

#include "dialogs/plots/vibrationcolordialog.h"
#include "dialogs/preferences/rgbselector.h"
#include "dialogs/surfaces/glcolorscheme.h"
#include "graphics/gl/glsphere.h"
#include "utils/widgets/combobox.h"

#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

// Purple differs from both built-in vector colours in each of red, green and blue, so a stored
// default or an edited channel cannot be mistaken for the untouched start value.
CGLMaterial Purple()
{
    CGLMaterial m;
    SetMaterialColor(m, 0.5f, 0.0f, 0.5f, 1.0f);
    return m;
}

class VibrationColors : public ::testing::Test
{
protected:
    // The dialog is a member and already exists when this runs, so the colours must be in defs
    // before show(). The tests then count on it working from Purple.
    void SetUp() override
    {
        defs.LoadDefaults();
        defs.SetVibVectorColor(Purple());
        defs.SetDipVectorColor(Purple());
        dialog.show();
    }

    // ASSERT_NE returns from this helper alone. A missing button is recorded as a failure, but the
    // calling test goes on to its next line.
    void Click(const char* name)
    {
        auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Red of the chosen type's colour to full through the selector.
    void EditType(int row, int channel)
    {
        // The row must be chosen first, because the selector edits the colour of the current type.
        // Channel 0 ends up in diffuse[0] and channel 1 in diffuse[1], where slider value 255
        // reads as 1.0.
        dialog.TypeList()->setCurrentRow(row);
        dialog.Selector()->Slider(channel)->setValue(255);
    }
    CGLMaterial StoredDisplacement() const
    {
        CGLMaterial m;
        defs.GetVibVectorColor(m);
        return m;
    }
    CGLMaterial StoredDipole() const
    {
        CGLMaterial m;
        defs.GetDipVectorColor(m);
        return m;
    }

    // The dialog holds a pointer to defs, so defs is declared first: it is built before the dialog
    // and destroyed after it.
    CGraphicDefs defs;
    VibrationColorDialog dialog{nullptr, &defs, "vibration color dialog - prefs"};
};

TEST_F(VibrationColors, SwitchingTypesKeepsBothEditsUntilOk)
{
    EditType(VibrationColorDialog::Displacement, 0);
    EditType(VibrationColorDialog::DipoleDerivative, 1);
    // Addresses are compared here: the scheme editor must work on the dialog's own dipole
    // material, since edits made to a copy would be lost at the next switch.
    EXPECT_EQ(dialog.SchemeEditor()->Material(), &dialog.DipoleMaterial());
    EXPECT_EQ(dialog.Sphere()->Material(), dialog.DipoleMaterial());
    // Going back to the first row must not reload its colour from the graphic defaults, which
    // still hold Purple.
    dialog.TypeList()->setCurrentRow(VibrationColorDialog::Displacement);
    EXPECT_FLOAT_EQ(dialog.DisplacementMaterial().diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(dialog.DipoleMaterial().diffuse[1], 1.0f);
    EXPECT_EQ(StoredDisplacement(), Purple()) << "only OK stores";

    Click("okay_button");
    EXPECT_EQ(StoredDisplacement(), dialog.DisplacementMaterial());
    EXPECT_EQ(StoredDipole(), dialog.DipoleMaterial());
    // The comparisons above would also pass if both sides had lost the edit, so the edited
    // channels are checked against full intensity as well.
    EXPECT_FLOAT_EQ(StoredDisplacement().diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(StoredDipole().diffuse[1], 1.0f);
}

TEST_F(VibrationColors, CancelDropsTheEditsOfBothTypes)
{
    EditType(VibrationColorDialog::Displacement, 0);
    EditType(VibrationColorDialog::DipoleDerivative, 1);
    Click("cancel_button");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(StoredDisplacement(), Purple());
    EXPECT_EQ(StoredDipole(), Purple());
    // Cancel also resets the working colours, not just the stored ones, so the dropped edits are
    // gone from the dialog itself.
    EXPECT_EQ(dialog.DisplacementMaterial(), Purple());
    EXPECT_EQ(dialog.DipoleMaterial(), Purple());
}

struct DefaultCase
{
    const char* closing;
    bool stored;
};

// Taking the fixture together with WithParamInterface lets the parameterised test reuse its set-up
// and Click().
class VibrationDefaults : public VibrationColors, public ::testing::WithParamInterface<DefaultCase>
{
};

TEST_P(VibrationDefaults, DefaultReachesTheGraphicDefaultsOnlyThroughOk)
{
    Click("default_button");
    Click(GetParam().closing);
    CGLMaterial displacement, dipole;
    // The first argument receives the displacement colour and the second the dipole colour.
    CGraphicDefs::DefaultVectorColors(displacement, dipole);
    if (GetParam().stored) {
        EXPECT_EQ(StoredDisplacement(), displacement);
        EXPECT_EQ(StoredDipole(), dipole);
        // Row 0 is displacement and row 1 dipole. The literal numbers pin the built-in colours,
        // which a comparison with DefaultVectorColors() alone would let drift unnoticed.
        const float expected[2][3] = {{0.0f, 0.5f, 0.75f}, {0.75f, 0.5f, 0.0f}};
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(StoredDisplacement().diffuse[k], expected[0][k]) << k;
            EXPECT_FLOAT_EQ(StoredDipole().diffuse[k], expected[1][k]) << k;
        }
    } else {
        // After Default and then Cancel the stored colours are still those from SetUp, so the
        // Default button by itself writes nothing to defs.
        EXPECT_EQ(StoredDisplacement(), Purple());
        EXPECT_EQ(StoredDipole(), Purple());
    }
}

INSTANTIATE_TEST_SUITE_P(Closing, VibrationDefaults,
                         ::testing::Values(DefaultCase{"okay_button", true}, DefaultCase{"cancel_button", false}),
                         [](const ::testing::TestParamInfo<DefaultCase>& info) {
                             return std::string(info.param.stored ? "Ok" : "Cancel");
                         });

TEST_F(VibrationColors, OnlyTheOneColourSchemeIsOffered)
{
    TComboBox* schemes = dialog.SchemeEditor()->SchemeSelector();
    QStringList offered;
    // The chooser may list schemes that cannot be picked, so the entries are filtered by
    // isSelectable() rather than counted.
    for (int i = 0; i < schemes->count(); ++i) {
        if (schemes->isSelectable(i))
            offered << schemes->itemText(i);
    }
    EXPECT_EQ(offered, QStringList{"1-Color Shaded"});
    EXPECT_EQ(schemes->currentIndex(), 0);
}

} // namespace
