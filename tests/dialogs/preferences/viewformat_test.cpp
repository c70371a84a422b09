// The "Display Format" dialog over real display settings: every way of
// leaving it without "&Ok" brings back the settings of its last showing,
// "&Ok" keeps the edits, "&Default" applies at once, and losing the settings
// object leaves it usable.

#include "dialogs/common/helpdialog.h"
#include "dialogs/preferences/vfwidget.h"
#include "dialogs/preferences/viewformat.h"
#include "graphics/view/displaydata.h"
#include "utils/widgets/showhidegroup.h"

#include "testsupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test gets its own settings object and a dialog bound to it by plain pointer. The dialog
// does not own the object, which is why a test can destroy m_data while the dialog is still open.
class ViewFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts away from the defaults, so that "&Default" shows.
        m_data->m_ShowHydrogens = false;
        m_data->m_ShowBonds = false;
        // Both flags are written before the dialog is bound, so it starts out from them. Later
        // direct writes to a bound object are followed by NotifyChanged().
        m_dialog = std::make_unique<CViewFormat>(0, m_data.get(), nullptr, "view_format");
    }
    QPushButton* Button(const char* name) const { return m_dialog->findChild<QPushButton*>(QLatin1String(name)); }
    // Finds a check box by its exact visible text and returns null when none matches, so a caller
    // that uses the result directly relies on the text being there.
    QCheckBox* Box(const QString& text) const
    {
        for (QCheckBox* box : m_dialog->findChildren<QCheckBox*>()) {
            if (box->text() == text)
                return box;
        }
        return nullptr;
    }
    // A live edit, as the user makes it.
    void ToggleHydrogens() const
    {
        // click() sends the signals of a real click, where setChecked() would not emit clicked().
        // It inverts the current state, so a second call undoes the first.
        QCheckBox* box = Box(QStringLiteral("Show Hydrogens"));
        ASSERT_NE(box, nullptr);
        box->click();
    }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    // Declared before m_dialog and so destroyed after it: the dialog never outlives the settings
    // unless a test resets them itself.
    std::unique_ptr<CDisplayData> m_data = std::make_unique<CDisplayData>();
    std::unique_ptr<CViewFormat> m_dialog;
};

struct LeaveCase
{
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Called with the dialog visible and one live edit made; it must end with the dialog hidden.
    std::function<void(CViewFormat&)> leave;
};

class ViewFormatLeaving : public ViewFormatTest, public ::testing::WithParamInterface<LeaveCase>
{
};

TEST_P(ViewFormatLeaving, BringsBackTheSettingsOfTheLastShowing)
{
    m_dialog->show();
    ToggleHydrogens();
    ASSERT_TRUE(m_data->m_ShowHydrogens); // the edit is live
    GetParam().leave(*m_dialog);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_FALSE(m_data->m_ShowHydrogens);
    // Matters for the way through "&Default", which turns the bonds on before Cancel has to turn
    // them off again.
    EXPECT_FALSE(m_data->m_ShowBonds);
    // The controls must follow the data back, or the next showing would offer a state the settings
    // do not have.
    EXPECT_FALSE(Box(QStringLiteral("Show Hydrogens"))->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ViewFormatLeaving,
    ::testing::Values(
        LeaveCase{"Cancel", [](CViewFormat& d) { d.findChild<QPushButton*>("cancel_button")->click(); }},
        LeaveCase{"TitleBarClose", [](CViewFormat& d) { d.close(); }},
        LeaveCase{"Escape", [](CViewFormat& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        LeaveCase{"DefaultThenCancel",
                  [](CViewFormat& d) {
                      d.findChild<QPushButton*>("default_button")->click();
                      EXPECT_TRUE(d.isVisible());
                      EXPECT_TRUE(d.DisplayData()->m_ShowBonds); // the defaults applied at once
                      // Cancel has to go back past the defaults to the state at show(), with
                      // hydrogens and bonds both off.
                      d.findChild<QPushButton*>("cancel_button")->click();
                  }},
        // Its window went to an icon and came back: still the same showing.
        LeaveCase{"HiddenWithItsWindowThenCancel",
                  [](CViewFormat& d) {
                      CShowHideGroup group;
                      group.AddSlave(&d, true);
                      // If coming back counted as a new showing, the edited state would become the
                      // one to return to, and Cancel would leave the hydrogens on.
                      group.HideSlaves();
                      ASSERT_TRUE(group.ShowSlaves());
                      d.findChild<QPushButton*>("cancel_button")->click();
                  }}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(ViewFormatTest, OkKeepsTheEditsAndALaterCancelReturnsToThem)
{
    m_dialog->show();
    ToggleHydrogens();
    // Ends the showing with hydrogens on. That is the state a later cancel may fall back to, not
    // the one of the first showing.
    Button("okay_button")->click();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_TRUE(m_data->m_ShowHydrogens);

    // Changed elsewhere while the dialog is hidden: the next showing starts
    // from there.
    m_data->m_ShowBonds = true;
    m_data->NotifyChanged();
    m_dialog->show();
    EXPECT_TRUE(Box(QStringLiteral("Show Bonds"))->isChecked());
    ToggleHydrogens();
    Box(QStringLiteral("Show Bonds"))->click();
    // Both boxes were on at this showing and have been clicked off, so closing must turn both
    // flags on again.
    m_dialog->close();
    EXPECT_TRUE(m_data->m_ShowHydrogens);
    EXPECT_TRUE(m_data->m_ShowBonds);
}

// The showing began with hydrogens off and ended with "&Ok". Were its saved state still in force,
// the close() below would switch the hydrogens off again.
TEST_F(ViewFormatTest, ClosingAHiddenDialogTakesNothingBack)
{
    m_dialog->show();
    Button("okay_button")->click();
    m_data->m_ShowHydrogens = true;
    m_data->NotifyChanged();
    m_dialog->close();
    EXPECT_TRUE(m_data->m_ShowHydrogens);
}

TEST_F(ViewFormatTest, LosingTheSettingsWhileOpenLeavesItUsableAndBoundToNothing)
{
    m_dialog->show();
    ToggleHydrogens();
    // Destroys the object the dialog is bound to. Dialog and inner widget must both drop their
    // pointers, since the clicks that follow would otherwise reach freed memory.
    m_data.reset();
    EXPECT_EQ(m_dialog->DisplayData(), nullptr);
    EXPECT_EQ(m_dialog->Widget()->DisplayData(), nullptr);
    ToggleHydrogens();
    Button("default_button")->click();
    Button("cancel_button")->click();
    EXPECT_FALSE(m_dialog->isVisible());
    m_dialog->show();
    Button("okay_button")->click();
    EXPECT_FALSE(m_dialog->isVisible());

    // A new object can be bound afterwards and is edited.
    CDisplayData other;
    other.m_ShowHydrogens = false;
    m_dialog->SetDisplayData(&other);
    EXPECT_EQ(m_dialog->Widget()->DisplayData(), &other);
    m_dialog->show();
    ToggleHydrogens();
    EXPECT_TRUE(other.m_ShowHydrogens);
    Button("okay_button")->click();
    // The local object dies at the end of this body, before the fixture's dialog does, so it is
    // unbound first.
    m_dialog->SetDisplayData(nullptr);
}

TEST_F(ViewFormatTest, CaptionsButtonsAndHelp)
{
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Display Format"));
    // The caption is a prefix: the dialog's own title is appended to it and not replaced.
    m_dialog->setCaption(QStringLiteral("Fragment View - "));
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Fragment View - Display Format"));
    EXPECT_FALSE(m_dialog->isModal());
    const Qt::WindowFlags flags = m_dialog->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const char* names[] = {"okay_button", "cancel_button", "default_button", "help_button"};
    const char* texts[] = {"&Ok", "&Cancel", "&Default", "&Help"};
    // Names and texts are paired by index, and the streamed name tells which button is missing.
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Button(names[i]), nullptr) << names[i];
        EXPECT_EQ(Button(names[i])->text(), QLatin1String(texts[i]));
    }
    EXPECT_EQ(m_dialog->Widget()->objectName(), QStringLiteral("vfw"));
    m_dialog->show();
    Button("help_button")->click();
    // Help does not count as leaving: the dialog stays open while the shared help dialog is asked
    // for the page.
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("dialogs/displayformat"));
    m_dialog->close();
}

} // namespace
