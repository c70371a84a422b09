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

class CleanWidgetTest : public ::testing::Test
{
protected:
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
    EXPECT_DOUBLE_EQ(m_data.record.gradientTolerance, 1e-7);
}

TEST_F(CleanWidgetTest, ClosingAfterOnlyLookingStoresTheValuesAsShown)
{
    m_data.record.bondWeight = 12.34;
    m_data.record.maximumTime = 7.26;
    m_data.record.tolerance = 1.234e-7;
    m_data.record.maximumCycles = 321;
    m_data.record.oneDihedralPerBond = 1;
    m_widget.SetCleanData(&m_data);
    EXPECT_EQ(m_widget.InputField(CCleanWidget::Bond)->text(), QStringLiteral("12.3"));
    EXPECT_TRUE(m_widget.OneDihedralPerBondBox()->isChecked());
    m_widget.ApplyFields();
    EXPECT_DOUBLE_EQ(m_data.record.bondWeight, 12.3);
    EXPECT_DOUBLE_EQ(m_data.record.maximumTime, 7.3);
    EXPECT_DOUBLE_EQ(m_data.record.tolerance, 1.2e-7);
    EXPECT_EQ(m_data.record.maximumCycles, 321);
    EXPECT_EQ(m_data.record.oneDihedralPerBond, 1);
    EXPECT_EQ(m_data.record.doubleLinearAngles, 1);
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
    EXPECT_EQ(m_widget.InputField(CCleanWidget::Bond)->text(), QStringLiteral("30.0"));
    EXPECT_EQ(m_widget.InputField(CCleanWidget::MaxCycles)->text(), QStringLiteral("150"));
}

} // namespace
