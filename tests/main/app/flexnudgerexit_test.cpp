// The program's exit writes the slider window's displacement choices when a
// slider was made during the run, and leaves the stored ones alone otherwise.

#include "dialogs/builder/flexnudgerdialog.h"
#include "isolatedrun.h"
#include "testsupport.h"
#include "utils/widgets/combobox.h"

#include <gtest/gtest.h>

namespace {

const QString NudgerExitGroup = QStringLiteral("Brintova Flexnudge");

class FlexnudgerExitTest : public IsolatedRunTest
{
protected:
    void SetUp() override
    {
        IsolatedRunTest::SetUp();
        // The displacement table is static and outlives each dialog, so an earlier test's choices
        // would otherwise leak into this one.
        CFlexnudgerDialog::ResetDisplacementTable();
    }
    void TearDown() override
    {
        // The base class runs GApp::CleanUp(), the exit step under test, so the table is reset
        // after it and not before.
        IsolatedRunTest::TearDown();
        CFlexnudgerDialog::ResetDisplacementTable();
    }

    static QString Stored(const QString& key) { return StoredText(NudgerExitGroup, key); }

    // Members outlive TearDown(), so the clean-up there still runs with this store in place.
    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedModalAnswers m_answers;
    testsupport::ScopedMessageCapture m_quiet;
};

TEST_F(FlexnudgerExitTest, ChoicesConfirmedDuringTheRunAreWritten)
{
    // The text holds one digit per atom: picking index 0 for atom 2 below turns the second digit
    // of "12" into 0, so the exit writes "10".
    ASSERT_TRUE(GlobalAppRegistry()->WriteGroupString(
        NudgerExitGroup, QStringLiteral("Bond Displacement"), QStringLiteral("12")));
    ASSERT_TRUE(RunStartUp());
    {
        CFlexnudgerDialog dialog(nullptr, "Slider Dialog");
        ASSERT_TRUE(dialog.CreateControls(CFlexnudgerDialog::BondSlide, 0.77, 3.5, 0.1, 1.5));
        dialog.SetMode(CFlexnudgerDialog::BondSlide);
        ASSERT_TRUE(dialog.Initialize(CFlexnudgerDialog::BondSlide, 0, 1, 0.77, 3.5, 0.1, 1.5));
        auto* atom2 = dialog.findChild<TComboBox*>(QStringLiteral("bond atom 2"));
        ASSERT_NE(atom2, nullptr);
        atom2->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
        // test emits it by hand.
        emit atom2->activated(0);
        dialog.slotOk();
    }
    GApp::CleanUp();
    EXPECT_EQ(Stored(QStringLiteral("Bond Displacement")), QStringLiteral("10"));
    // Nothing was stored for angles or dihedrals beforehand; the exit writes texts for them too.
    EXPECT_EQ(Stored(QStringLiteral("Angle Displacement")), QStringLiteral("020"));
    EXPECT_EQ(Stored(QStringLiteral("Dihedral Displacement")), QStringLiteral("0000"));
}

TEST_F(FlexnudgerExitTest, ARunWithoutASliderLeavesTheStoredChoices)
{
    // Finding this odd text unchanged after the exit shows that the group was not rewritten from
    // the table.
    ASSERT_TRUE(GlobalAppRegistry()->WriteGroupString(
        NudgerExitGroup, QStringLiteral("Angle Displacement"), QStringLiteral("3x")));
    ASSERT_TRUE(RunStartUp());
    GApp::CleanUp();
    EXPECT_EQ(Stored(QStringLiteral("Angle Displacement")), QStringLiteral("3x"));
    EXPECT_TRUE(Stored(QStringLiteral("Bond Displacement")).isEmpty());
    EXPECT_TRUE(Stored(QStringLiteral("Dihedral Displacement")).isEmpty());
}

} // namespace
