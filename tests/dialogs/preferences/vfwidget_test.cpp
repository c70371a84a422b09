// The view-format widget over real display settings: field checks, the
// transparency options, revert to the snapshot, defaults, losing the bound
// settings, and stored fractions that must survive a refill and an edit.

#include "dialogs/preferences/vfwidget.h"
#include "graphics/view/displaydata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include "testsupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture holding real display settings and the widget that edits them. Tests reach the controls
// by object name or text and then compare the settings with what the controls show.
class VFWidgetTest : public ::testing::Test
{
protected:
    // Called by each test rather than in SetUp, because the widget takes its snapshot and fills
    // its controls from the settings as they are at this moment. Values meant to be part of the
    // snapshot must be set first.
    void Bind()
    {
        m_widget = std::make_unique<CVFWidget>(0, m_data.get(), nullptr, "vf_widget");
    }
    template <typename T>
    T* Control(const char* name) const
    {
        // Gives null when no child has that type and name. Callers use the result unchecked, so
        // the name has to match exactly.
        return m_widget->findChild<T*>(QLatin1String(name));
    }
    QCheckBox* Box(const QString& text) const
    {
        for (QCheckBox* box : m_widget->findChildren<QCheckBox*>()) {
            if (box->text() == text)
                return box;
        }
        return nullptr;
    }
    // Selecting everything first makes the typed text replace the old entry, and Return commits
    // it.
    static void Type(RInputField* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Asks isHidden rather than isVisible because the tests never show the widget itself, and a
    // child of an unshown parent is not visible even when nothing has hidden it.
    bool TransparentOptionsShown() const { return !Control<QGroupBox>("transparent_box")->isHidden(); }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    // Declared before the widget, so the widget is destroyed first and the settings outlive it
    // unless a test resets them.
    std::unique_ptr<CDisplayData> m_data = std::make_unique<CDisplayData>();
    std::unique_ptr<CVFWidget> m_widget;
};

TEST_F(VFWidgetTest, AFogRangeOfZeroIsRefusedAndTheFieldShowsTheRange)
{
    // Set before binding so that the fog field starts out enabled.
    m_data->m_UseFog = true;
    Bind();
    RInputField* fog = Control<RInputField>("fog_range");
    ASSERT_TRUE(fog->isEnabled());
    EXPECT_EQ(fog->text(), QStringLiteral("500"));
    Type(fog, QStringLiteral("0"));
    EXPECT_EQ(m_data->m_FogRange, 500.0);
    EXPECT_EQ(fog->text(), QStringLiteral("500"));
    Type(fog, QStringLiteral("120"));
    EXPECT_EQ(m_data->m_FogRange, 120.0);
    // A text that slipped past the field is rewritten by the write itself.
    fog->setText(QStringLiteral("0"));
    // setText does not count as finished editing, so the write is called directly. It keeps the
    // stored 120 and puts it back in the field in place of 0.
    m_widget->setDataSlot();
    EXPECT_EQ(fog->text(), QStringLiteral("120"));
}

TEST_F(VFWidgetTest, TheRadiusScaleIsAPercentage)
{
    Bind();
    RInputField* scale = Control<RInputField>("sphere_scale");
    // The field shows the fraction times 100: the default 0.75 reads 75, and typing 150 stores
    // 1.5. Zero is refused and leaves 1.5 in place.
    EXPECT_EQ(scale->text(), QStringLiteral("75"));
    Type(scale, QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(m_data->m_SphereScale, 1.5);
    Type(scale, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(m_data->m_SphereScale, 1.5);
    EXPECT_EQ(scale->text(), QStringLiteral("150"));
    scale->setText(QStringLiteral("0"));
    m_widget->setDataSlot();
    EXPECT_EQ(scale->text(), QStringLiteral("150"));
}

// The format is both the index chosen in the combo box and the surface style expected in the
// settings afterwards.
struct TransparencyCase
{
    int format;
    bool always;
    bool shown;
};

class TransparentOptions : public VFWidgetTest, public ::testing::WithParamInterface<TransparencyCase>
{
};

TEST_P(TransparentOptions, ShowForTheTransparentFormatOrAlways)
{
    Bind();
    m_widget->alwaysShowTransparent = GetParam().always;
    TComboBox* format = Control<TComboBox>("sstyle");
    format->setCurrentIndex(GetParam().format);
    // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so the test
    // emits it by hand.
    emit format->activated(GetParam().format);
    EXPECT_EQ(TransparentOptionsShown(), GetParam().shown);
    EXPECT_EQ(Control<QGroupBox>("transparent_box")->isEnabled(), GetParam().shown);
    EXPECT_EQ(m_data->m_SurfaceStyle, GetParam().format);
}

// Index 2 shows the options by itself; 0 and 1 show them only when the always flag is set.
INSTANTIATE_TEST_SUITE_P(Formats, TransparentOptions,
                         ::testing::Values(TransparencyCase{0, false, false}, TransparencyCase{1, false, false},
                                           TransparencyCase{2, false, true}, TransparencyCase{0, true, true},
                                           TransparencyCase{1, true, true}));

TEST_F(VFWidgetTest, RevertRestoresEveryValueOfTheSnapshot)
{
    m_data->m_HighStyle = 0;
    m_data->m_BackgroundColor = QColor(10, 20, 30);
    // Copies just the settings part by value, so later edits through the widget cannot alter it.
    const CDisplaySettings before = *m_data;
    Bind();
    Box(QStringLiteral("Show Stereochemistry"))->click();
    Type(Control<RInputField>("animationdelay"), QStringLiteral("250"));
    // Shows that the edits reached the live settings; without this, the revert checks could pass
    // with nothing to undo.
    ASSERT_TRUE(m_data->m_ShowStereochemistry);
    ASSERT_EQ(m_data->m_AnimationDelay, 250);
    m_widget->RevertChanges();
    EXPECT_TRUE(static_cast<const CDisplaySettings&>(*m_data) == before);
    EXPECT_FALSE(Box(QStringLiteral("Show Stereochemistry"))->isChecked());
    EXPECT_EQ(Control<RInputField>("animationdelay")->text(), QStringLiteral("5"));

    // Applying makes the edits the new starting point.
    Box(QStringLiteral("Show Bonds"))->click();
    // Show Bonds starts on, so the click turns it off. Applying moves the snapshot to that state,
    // and the revert that follows leaves it off.
    m_widget->ApplyChanges();
    m_widget->RevertChanges();
    EXPECT_FALSE(m_data->m_ShowBonds);
}

TEST_F(VFWidgetTest, DefaultsTakeEffectAndRevertRestoresTheBackgroundToo)
{
    m_data->m_BackgroundColor = QColor(10, 20, 30);
    m_data->m_ShowHydrogens = false;
    m_data->m_SphereScale = 1.2;
    const CDisplaySettings before = *m_data;
    Bind();
    m_widget->SetDefaults();
    EXPECT_TRUE(static_cast<const CDisplaySettings&>(*m_data) == CDisplaySettings());
    EXPECT_EQ(m_data->m_BackgroundColor, QColor(128, 128, 204));
    // Loading the defaults changes the live settings but not the snapshot, so the three values set
    // before binding come back.
    m_widget->RevertChanges();
    EXPECT_TRUE(static_cast<const CDisplaySettings&>(*m_data) == before);
}

TEST_F(VFWidgetTest, LosingTheBoundSettingsShowsTheSnapshotAndEditsGoNowhere)
{
    m_data->m_ShowStereochemistry = true;
    Bind();
    // Makes the live value differ from the snapshot, which still has it on. The checked box seen
    // after the reset can then only come from the snapshot.
    Box(QStringLiteral("Show Stereochemistry"))->click(); // live: now off
    m_data.reset();
    EXPECT_EQ(m_widget->DisplayData(), nullptr);
    EXPECT_TRUE(Box(QStringLiteral("Show Stereochemistry"))->isChecked());
    // With no settings bound, these edits must not land in the snapshot either: bonds stay on and
    // the scale stays 0.75.
    Box(QStringLiteral("Show Bonds"))->click();
    Type(m_widget->findChild<RInputField*>(QStringLiteral("sphere_scale")), QStringLiteral("120"));
    EXPECT_TRUE(m_widget->Snapshot()->m_ShowBonds);
    EXPECT_DOUBLE_EQ(m_widget->Snapshot()->m_SphereScale, 0.75);
}

TEST_F(VFWidgetTest, TheBackgroundColourComesFromTheColourDialog)
{
    Bind();
    QToolButton* button = nullptr;
    for (QLabel* label : m_widget->findChildren<QLabel*>()) {
        // The button is found through the label it is buddy to. The text must match in full,
        // including the ampersand and both trailing spaces.
        if (label->text() == QStringLiteral("&Background Color:  "))
            button = qobject_cast<QToolButton*>(label->buddy());
    }
    ASSERT_NE(button, nullptr);
    {
        // The inner scope ends this rejecting set of answers before the accepting one below is
        // created.
        testsupport::ScopedModalAnswers answers({QDialog::Rejected});
        button->click();
    }
    EXPECT_EQ(m_data->m_BackgroundColor, QColor(128, 128, 204));
    testsupport::ScopedModalAnswers answers({QDialog::Accepted});
    // Runs on the open dialog: it checks that the current background is preselected, then picks
    // another colour and accepts.
    answers.SetInspector([](QDialog& dialog) {
        auto& colours = static_cast<QColorDialog&>(dialog);
        EXPECT_EQ(colours.currentColor(), QColor(128, 128, 204));
        colours.setCurrentColor(QColor(0, 64, 0));
        colours.accept();
    });
    button->click();
    EXPECT_EQ(m_data->m_BackgroundColor, QColor(0, 64, 0));
    // The first custom colour slot holds the background as it was before the pick.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(128, 128, 204));
}

class StoredFractions : public VFWidgetTest, public ::testing::WithParamInterface<double>
{
};

// The controls show whole percentages; a stored fraction whose percentage
// is not exact in binary must come back unchanged after an unrelated edit.
TEST_P(StoredFractions, SurviveARefillAndAnEditOfAnotherControl)
{
    Bind();
    m_data->m_SphereScale = GetParam();
    // The blend only gets fractions below 1. For larger parameters it gets 0.55, which is not
    // checked afterwards.
    m_data->m_AlphaBlend = GetParam() < 1.0 ? GetParam() : 0.55;
    m_data->NotifyChanged(); // the widget refills
    Box(QStringLiteral("Show Dummies"))->click();
    // Compared exactly. In binary 0.29 * 100 comes out just under 29, so truncating it would give
    // 28 and store 0.28; even a last-digit change from a round trip has to fail here.
    EXPECT_EQ(m_data->m_SphereScale, GetParam());
    if (GetParam() < 1.0) {
        EXPECT_EQ(m_data->m_AlphaBlend, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Percentages, StoredFractions,
                         ::testing::Values(0.29, 0.57, 0.58, 1.13, 1.14, 1.15, 1.16));

} // namespace
