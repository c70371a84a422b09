// The clean-up settings editor: what the fields show, what they write back,
// and what they refuse.

#include "dialogs/builder/cleandata.h"
#include "dialogs/builder/cleanwidget.h"
#include "testsupport.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Hands a settings record to the clean-up widget and checks how its fields and the record agree.
// SetCleanData connects the two, show makes the fields visible, a test may then edit a field, and
// ApplyFields moves accepted values back before the record is inspected. One table-driven suite
// covers values typed or left alone, another covers entries that must be refused. The members are
// destroyed in reverse order, so the widget goes before the record it points to, and the settings
// store and message capture outlast both.
class CleanWidgetTest : public ::testing::Test
{
protected:
    // Replaces the text as a user would: the old text is deleted, the new one typed key by key,
    // and Return confirms it. An empty text types nothing, so the field is confirmed while empty.
    static void Enter(RInputField* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        field->del();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    CCleanData m_data;
    CCleanWidget m_widget;
};

TEST_F(CleanWidgetTest, AToleranceSetsTheMinimisersThreeTolerances)
{
    m_widget.SetCleanData(&m_data);
    m_widget.show();
    Enter(m_widget.InputField(CCleanWidget::Tolerance), QStringLiteral("1e-6"));
    m_widget.ApplyFields();
    EXPECT_DOUBLE_EQ(m_data.record.tolerance, 1e-6);
    EXPECT_DOUBLE_EQ(m_data.record.relativeTolerance, 1e-6);
    // The gradient tolerance follows at a tenth of the typed one, so 1e-6 gives 1e-7, while the
    // relative tolerance equals it.
    EXPECT_DOUBLE_EQ(m_data.record.gradientTolerance, 1e-7);
}

// What the fields show is rounded; only a field the user changed since the
// last refill writes its value back, so looking changes nothing (a weight of
// 0.04 shown as "0.0" would otherwise drop its terms).
struct CleanApplyCase
{
    const char* name;
    int field;
    // A pointer to member lets one test body set, expect and print whichever record value the row
    // is about.
    double CCleanRecord::*value;
    double stored;
    const char* shown;
    const char* typed; // none: only looked at
    double applied;
};

class CleanWidgetApplies : public CleanWidgetTest, public ::testing::WithParamInterface<CleanApplyCase>
{
};

TEST_P(CleanWidgetApplies, WritesOnlyWhatTheUserChanged)
{
    const CleanApplyCase& c = GetParam();
    m_data.record.*c.value = c.stored;
    m_data.record.oneDihedralPerBond = 1;
    m_widget.SetCleanData(&m_data);
    m_widget.show();
    EXPECT_EQ(m_widget.InputField(c.field)->text(), QLatin1String(c.shown));
    if (c.typed)
        Enter(m_widget.InputField(c.field), QLatin1String(c.typed));
    // Copied before ApplyFields with only the tested value replaced, so the comparison also fails
    // if applying one field disturbs another.
    CCleanRecord expected = m_data.record;
    expected.*c.value = c.applied;
    m_widget.ApplyFields();
    EXPECT_TRUE(m_data.record == expected) << m_data.record.*c.value;
}

// Typing "0" over a shown "0.0" must store 0.0, though both texts mean the same number, while the
// untouched field keeps 0.04. An emptied time is no entry at all and leaves 7.26.
INSTANTIATE_TEST_SUITE_P(Fields, CleanWidgetApplies,
    ::testing::Values(CleanApplyCase { "SmallWeightLooked", CCleanWidget::Bond, &CCleanRecord::bondWeight, 0.04, "0.0",
                          nullptr, 0.04 },
        CleanApplyCase { "SmallWeightZeroed", CCleanWidget::Bond, &CCleanRecord::bondWeight, 0.04, "0.0", "0", 0.0 },
        CleanApplyCase { "WeightLooked", CCleanWidget::TwoCentreDihedral, &CCleanRecord::twoCentreDihedralWeight, 12.34, "12.3",
            nullptr, 12.34 },
        CleanApplyCase { "WeightTyped", CCleanWidget::TwoCentreDihedral, &CCleanRecord::twoCentreDihedralWeight, 12.34, "12.3",
            "0.25", 0.25 },
        CleanApplyCase { "TimeLooked", CCleanWidget::MaxTime, &CCleanRecord::maximumTime, 7.26, "7.3", nullptr, 7.26 },
        CleanApplyCase { "TimeEmptied", CCleanWidget::MaxTime, &CCleanRecord::maximumTime, 7.26, "7.3", "", 7.26 }),
    [](const ::testing::TestParamInfo<CleanApplyCase>& info) { return std::string(info.param.name); });

TEST_F(CleanWidgetTest, ALookedAtToleranceKeepsItsDigits)
{
    // The three values keep the ratio an edit would give them, here with more digits than a round
    // tolerance.
    m_data.record.tolerance = m_data.record.relativeTolerance = 1.234e-7;
    m_data.record.gradientTolerance = 1.234e-8;
    m_widget.SetCleanData(&m_data);
    const CCleanRecord before = m_data.record;
    m_widget.ApplyFields();
    EXPECT_TRUE(m_data.record == before);
}

struct RefusedCase
{
    int field;
    const char* text;
};

class CleanWidgetRefuses : public CleanWidgetTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(CleanWidgetRefuses, KeepsTheValueOfARefusedEntry)
{
    m_widget.SetCleanData(&m_data);
    m_widget.show();
    const CCleanRecord before = m_data.record;
    // Put there as a paste would, not yet confirmed: the fields' last
    // accepted texts are what is written.
    m_widget.InputField(GetParam().field)->setText(QString::fromLatin1(GetParam().text));
    m_widget.ApplyFields();
    EXPECT_TRUE(m_data.record == before);
}

// Zero is refused for the tolerance and the time but is a valid weight in the suite above. The
// cycle limit takes no fraction, and text that is no number is refused like a number out of range.
INSTANTIATE_TEST_SUITE_P(Entries, CleanWidgetRefuses,
    ::testing::Values(RefusedCase { CCleanWidget::Bond, "-1" }, RefusedCase { CCleanWidget::Tolerance, "0" },
        RefusedCase { CCleanWidget::MaxTime, "0" }, RefusedCase { CCleanWidget::MaxCycles, "2.5" },
        RefusedCase { CCleanWidget::ViewUpdates, "-3" }, RefusedCase { CCleanWidget::Bond, "abc" }));

TEST_F(CleanWidgetTest, ShowingWithoutDataShowsNothing)
{
    m_widget.show();
    EXPECT_FALSE(m_widget.isVisible());
    m_widget.SetCleanData(&m_data);
    m_widget.show();
    EXPECT_TRUE(m_widget.isVisible());
    // Nothing has changed the record, so these texts also pin its initial bond weight and cycle
    // limit.
    EXPECT_EQ(m_widget.InputField(CCleanWidget::Bond)->text(), QStringLiteral("30.0"));
    EXPECT_EQ(m_widget.InputField(CCleanWidget::MaxCycles)->text(), QStringLiteral("150"));
}

} // namespace
