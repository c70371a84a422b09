// Display settings of a view: the factory defaults, the per-view values that
// copies, comparisons and defaults leave alone, label exclusion, the
// background colour handed to OpenGL, and the group "View Format".

#include "graphics/view/displaydata.h"
#include "main/app/appregistry.h"

#include "testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class DisplayDataTest : public ::testing::Test
{
protected:
    // Runs before m_store is destroyed, so this save still happens within the life of the scoped
    // store.
    void TearDown() override { CDisplayData().SaveRegData(false); }

    testsupport::ScopedSettingsStore m_store;
};

TEST_F(DisplayDataTest, FreshStoreGivesTheFactoryDefaults)
{
    CDisplayData data;
    EXPECT_EQ(data.m_SphereScale, 0.75);
    // Compared exactly: the default has to be the very double that the literal 0.55 gives, not a
    // computed value near it.
    EXPECT_EQ(data.m_AlphaBlend, 0.55);
    EXPECT_EQ(data.m_FogRange, 500.0);
    EXPECT_EQ(data.m_HighStyle, 1);
    EXPECT_EQ(data.m_MediumStyle, 2);
    EXPECT_EQ(data.m_LowStyle, 3);
    EXPECT_EQ(data.FontFilename(), QStringLiteral("profont.ttf"));
    EXPECT_EQ(data.m_FontStyle, 5);
    EXPECT_EQ(data.m_FontSize, 18);
    EXPECT_EQ(data.m_AnimationDelay, 5);
    EXPECT_TRUE(data.m_ShowHydrogens);
    EXPECT_FALSE(data.m_UseFog);
    EXPECT_EQ(data.m_BackgroundColor, QColor(128, 128, 204));
}

TEST_F(DisplayDataTest, PerViewValuesStayThroughDefaultsCopiesAndComparison)
{
    CDisplayData view;
    view.m_SurfacesShown = true;
    view.m_MapRangeMin = -0.2;
    view.m_MapRangeMax = 0.2;
    view.m_ShowTags = true;
    view.LoadDefaultData();
    // The tag setting is the counter-check: it returns to its default, so the load did take effect
    // while the per-view values stayed.
    EXPECT_FALSE(view.m_ShowTags);
    EXPECT_TRUE(view.m_SurfacesShown);
    EXPECT_EQ(view.m_MapRangeMax, 0.2);

    CDisplayData other;
    other.m_CullBackfaces = true;
    EXPECT_FALSE(view == other);
    // Created after the direct edits, so it counts the copies alone: one signal for the real copy
    // and none for the null one.
    QSignalSpy updated(&view, &CDisplayData::dataUpdated);
    view.CopyFrom(&other);
    view.CopyFrom(nullptr);
    EXPECT_EQ(updated.count(), 1);
    // Equal although the view keeps its own map range, since the comparison passes over per-view
    // values.
    EXPECT_TRUE(view == other);
    EXPECT_EQ(view.m_MapRangeMin, -0.2);
}

struct MaskCase
{
    // A choice and not a set of bits: 1 hides hydrogen, 2 hides carbon and hydrogen, but 3 hides
    // neither, as the last case shows for hydrogen.
    int mask;
    int atomicNumber;
    bool excluded;
};

class LabelMaskTest : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(LabelMaskTest, HidesHydrogensOrCarbonsAndHydrogens)
{
    const MaskCase& c = GetParam();
    CDisplayData data;
    data.m_TagMask = c.mask;
    data.m_SymbolMask = c.mask;
    EXPECT_EQ(data.TagExcluded(c.atomicNumber), c.excluded);
    EXPECT_EQ(data.SymbolExcluded(c.atomicNumber), c.excluded);
}

INSTANTIATE_TEST_SUITE_P(Masks, LabelMaskTest,
                         ::testing::Values(MaskCase{ 0, 1, false }, MaskCase{ 1, 1, true }, MaskCase{ 1, 6, false },
                                           MaskCase{ 2, 1, true }, MaskCase{ 2, 6, true }, MaskCase{ 2, 8, false },
                                           MaskCase{ 3, 1, false }));

TEST_F(DisplayDataTest, BackgroundIsWhiteOnlyWhileCapturingAWhiteImage)
{
    CDisplayData data;
    // 51 / 255 gives the 0.2 expected for blue. Green is 0 here, so it alone can rise from 0 to 1
    // when white is asked for, while red is 1 either way.
    data.m_BackgroundColor = QColor(255, 0, 51);
    float colour[4] = {};
    data.GetBackgroundColor(colour, false, true);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.0f);
    EXPECT_FLOAT_EQ(colour[2], 0.2f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
    data.GetBackgroundColor(colour, true, true);
    EXPECT_FLOAT_EQ(colour[1], 1.0f);
    data.ResetBackgroundColor();
    EXPECT_EQ(data.m_BackgroundColor, QColor(128, 128, 204));
}

TEST_F(DisplayDataTest, SavedValuesReadBackAndMissingFontNameIsTheFactoryOne)
{
    CDisplayData data;
    data.m_FontFilename = QStringLiteral("DejaVuSansMono.ttf");
    data.m_FontColor = 0x102030;
    data.m_BackgroundColor = QColor(0, 0, 0);
    data.m_SphereScale = 1.5;
    data.m_ShowStereochemistry = true;
    ASSERT_TRUE(data.SaveRegData(true));
    // Five members were changed and five names are stored, so settings still at their defaults are
    // not written.
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("View Format")).size(), 5);

    CDisplayData read;
    // Puts the factory values in first, so the equality below can only come from what the store
    // held.
    read.LoadDefaultData();
    ASSERT_TRUE(read.LoadRegData(true));
    EXPECT_TRUE(read == data);
    EXPECT_FALSE(read.DiffersFromRegistry());

    // With one value gone the load still succeeds. The font name must fall back to the factory one
    // instead of keeping the name read before, and the stored colour must still arrive.
    GlobalAppRegistry()->DeleteGroupValue(QStringLiteral("View Format"), QStringLiteral("Font Filename"));
    ASSERT_TRUE(read.LoadRegData(true));
    EXPECT_EQ(read.FontFilename(), QStringLiteral("profont.ttf"));
    EXPECT_EQ(read.m_FontColor, 0x102030u);
}

} // namespace
