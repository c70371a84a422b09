// The preferences dialog's Display Format, Colors, Icons, Window Behavior,
// Building, Charge Distribution, Clean Controls, Desktop, Korvane Setup and
// Vibrations pages: what each page loads, what OK stores, what Cancel and the
// page's restore put back, and the windows the pages open.

#include "dialogs/builder/builderdata.h"
#include "dialogs/builder/builderdatawidget.h"
#include "dialogs/builder/cleandata.h"
#include "dialogs/plots/vibrationcolordialog.h"
#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/bondcolordialog.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/elementcolordialog.h"
#include "dialogs/preferences/prefdialog.h"
#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/duvardialogfactory.h"
#include "dialogs/setup/kddmanager.h"
#include "dialogs/surfaces/surfacecolordialog.h"
#include "graphics/view/displaydata.h"
#include "graphics/widgets/glperiodicdialog.h"
#include "graphics/widgets/glperiodictable.h"
#include "icons/iconfactory.h"
#include "platform/useraccount.h"
#include "testsupport.h"
#include "utils/core/desktopdata.h"
#include "utils/core/desktopdatawidget.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture for the page tests. A test first changes the global preferences, then calls Open, which
// loads them into the dialog's working copy, and ends with Ok, Cancel or RestorePage. What it
// checks is which of the three holds the change afterwards: the widgets, the working copy or the
// global data.
class PrefPagesTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dialog = std::make_unique<CPrefDialog>(GlobalPrefData()); }

    // The process-wide records outlive the store: leave them at the defaults.
    void TearDown() override
    {
        m_dialog.reset();
        // The fragment list is static and belongs to no record, so loading the defaults alone is
        // not relied on to empty it.
        CBuilderData::SetFragmentList(QStringList());
        GlobalPrefData()->LoadDefaultData();
        GlobalPrefData()->SaveRegData(true);
    }

    // Shows the dialog on the global values, on the given page.
    void Open(int page)
    {
        // Loads again at every Open, so values a test put into the global record after SetUp are
        // the ones the page shows.
        m_dialog->SetData(GlobalPrefData());
        m_dialog->show();
        m_dialog->findChild<QListWidget*>(QStringLiteral("list"))->setCurrentRow(page);
    }
    // Searches all pages at once, so it suits names that a single widget carries; for others a
    // test goes through PageFrame. A miss records a failure and returns null.
    template <typename T> T* Find(const char* name) const
    {
        T* found = m_dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Clicks near the left edge, where a check box or radio button has its
    // indicator.
    void Click(const char* name)
    {
        // The common base class lets one helper press push, tool, check and radio buttons.
        QAbstractButton* button = Find<QAbstractButton>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    void Ok() { Click("okay_button"); }
    void Cancel() { Click("cancel_button"); }
    // The Default box's first button: restores the current page only.
    void RestorePage()
    {
        // Yes restores the page on show, so the page must have been raised by Open before this is
        // called.
        testsupport::ScopedModalAnswers answers({ QMessageBox::Yes });
        Click("default_button");
    }
    static void Enter(RInputField* field, const QString& text)
    {
        // The field needs the focus first, as a user's click would give it, so that Return ends an
        // edit in progress.
        field->setFocus();
        field->selectAll();
        field->del();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The calculation setup dialog the preferences hold.
    static CDuvarDialog* SetupDialog()
    {
        // The setup dialog comes from a pool and need not be a child of the preferences, so all
        // widgets are searched. Once "&Calculation..." has bound it to the working copy's manager,
        // it no longer matches the global one and is found by being visible.
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* dialog = qobject_cast<CDuvarDialog*>(widget))
                if (dialog->Manager() == GlobalPrefData()->GetKDDManager() || dialog->isVisible())
                    return dialog;
        return nullptr;
    }

    // The store comes first and the dialog last, because destruction runs the other way and the
    // dialog must not outlive its settings.
    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    std::unique_ptr<CPrefDialog> m_dialog;
};

// ---- Icons ----

struct IconCase
{
    // The part before the first underscore names the row of radio buttons to check, so it has to
    // be "menu", "tool" or "palette".
    const char* name;
    // A pointer to the member lets one test body read and write whichever of the three sizes the
    // case names.
    int CPrefRecord::*field;
    int stored;
    const char* shownChecked; // none when null
    const char* clicked; // none when null
    int storedAfterOk;
};

class PrefIcons : public PrefPagesTest, public ::testing::WithParamInterface<IconCase>
{
};

TEST_P(PrefIcons, LoadSelectsTheStoredSizeAndOkStoresTheChosenOne)
{
    const IconCase& c = GetParam();
    // Member access binds tighter than the pointer-to-member operator, so this reads as
    // record.*(c.field).
    GlobalPrefData()->record.*c.field = c.stored;
    Open(CPrefDialog::IconsPage);
    const char* all[] = { "menu32", "menu24", "menu16", "tool32", "tool24", "tool16", "palette32",
        "palette24", "palette16" };
    const QString prefix = QString::fromLatin1(c.name).section(QLatin1Char('_'), 0, 0);
    for (const char* name : all) {
        // Only the three buttons of the case's own row are checked: "menu_code1_shows_menu24"
        // looks at menu32, menu24 and menu16 and skips the other six.
        if (!QString::fromLatin1(name).startsWith(prefix))
            continue;
        // With no expected name this is false for every button, which is how a case asks for a row
        // with nothing checked.
        const bool expected = c.shownChecked && qstrcmp(name, c.shownChecked) == 0;
        EXPECT_EQ(Find<QRadioButton>(name)->isChecked(), expected) << name;
    }
    if (c.clicked)
        Click(c.clicked);
    Ok();
    EXPECT_EQ(GlobalPrefData()->record.*c.field, c.storedAfterOk);
    // Read back from the store, so that a size applied just in memory does not pass.
    CPrefData reread;
    reread.LoadRegData(true);
    EXPECT_EQ(reread.record.*c.field, c.storedAfterOk);
}

// The codes are 0 for 16, 1 for 24 and 2 for 32 pixels. Code 3 checks no button and survives OK
// unless the user picks a size, while 9 shows as 16 and is stored as 0.
const IconCase IconCases[] = {
    { "menu_code1_shows_menu24", &CPrefRecord::m_MenuIconSize, 1, "menu24", nullptr, 1 },
    { "tool_code0_tool32_stores2", &CPrefRecord::m_ToolIconSize, 0, "tool16", "tool32", 2 },
    { "palette_code3_shows_none_and_keeps3", &CPrefRecord::m_PaletteIconSize, 3, nullptr, nullptr, 3 },
    { "menu_code3_menu16_stores0", &CPrefRecord::m_MenuIconSize, 3, nullptr, "menu16", 0 },
    // A code the icon store draws at 16 pixels.
    { "tool_code9_shows_tool16_stores0", &CPrefRecord::m_ToolIconSize, 9, "tool16", nullptr, 0 },
};

INSTANTIATE_TEST_SUITE_P(Sizes, PrefIcons, ::testing::ValuesIn(IconCases),
    [](const ::testing::TestParamInfo<IconCase>& info) { return info.param.name; });

TEST_F(PrefPagesTest, ANewToolIconSizeReloadsTheIconStoreAndTheHelpButton)
{
    Open(CPrefDialog::IconsPage);
    const int before = GlobalIconFactory()->SizeCodeForUse(IconFactory::ToolUse);
    // Code 2 is the one the click below chooses. Were it in use already, there would be no change
    // and no signal to count.
    ASSERT_NE(before, 2);
    // Connected before the click, since the reload happens within OK.
    QSignalSpy reloaded(GlobalIconFactory(), &IconFactory::sizeChanged);
    Click("tool32");
    Ok();
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(GlobalIconFactory()->SizeCodeForUse(IconFactory::ToolUse), 2);
    // Asks whether the button was hidden on its own account. isVisible() would be false in any
    // case, as the dialog has closed by now.
    EXPECT_FALSE(Find<QToolButton>("color_help")->isHidden());
}

// ---- Window Behavior ----

struct WindowCase
{
    const char* name;
    const char* box;
    // True when OK must tell the user that the change waits for the next launch.
    bool warns;
};

class PrefWindow : public PrefPagesTest, public ::testing::WithParamInterface<WindowCase>
{
};

TEST_P(PrefWindow, OnlyStayOnTopChangesWarnOfARestart)
{
    Open(CPrefDialog::WindowPage);
    Click(GetParam().box);
    // Ready before OK, because the warning is modal and appears while the click is still being
    // handled.
    testsupport::ScopedModalAnswers answers({ QMessageBox::Ok });
    Ok();
    // For a change that takes effect at once, no box at all may appear; the other cases need
    // exactly one.
    if (!GetParam().warns) {
        EXPECT_TRUE(answers.Asked().empty());
        return;
    }
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Preferences Changes"));
    EXPECT_EQ(answers.Asked()[0].text,
        QStringLiteral(
            "Some Preferences changes will not take effect until\nthe next time Velorix is launched."));
    // Applied and saved all the same.
    EXPECT_FALSE(m_dialog->isVisible());
}

// The three on-top options warn and the startup option does not, which shows that the warning
// depends on what changed and not on the page.
const WindowCase WindowCases[] = {
    { "NewWindowOnStartup", "open_new_window_on_startup", false },
    { "ViewDialogsOnTop", "viewdialogs_on_top", true },
    { "MoleculeDialogsOnTop", "moleculedialogs_on_top", true },
    { "BuilderOnTop", "builder_on_top", true },
};

INSTANTIATE_TEST_SUITE_P(Boxes, PrefWindow, ::testing::ValuesIn(WindowCases),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

TEST_F(PrefPagesTest, TheHiddenWindowBoxesKeepTheirStoredValuesThroughOk)
{
    CPrefRecord& r = GlobalPrefData()->record;
    // These two options have boxes that are never shown. Storing true for them makes it visible if
    // OK wrote an unchecked hidden box back over them.
    r.m_AppOnTop = true;
    r.m_FragmentDialogsOnTop = true;
    ASSERT_TRUE(GlobalPrefData()->SaveRegData(true));
    Open(CPrefDialog::WindowPage);
    EXPECT_FALSE(Find<QCheckBox>("app_on_top")->isVisible());
    EXPECT_FALSE(Find<QCheckBox>("fragmentdialogs_on_top")->isVisible());
    // The control for the two checks above: this box is visible, so the others are hidden
    // themselves and not just on a page that is out of sight.
    EXPECT_TRUE(Find<QCheckBox>("viewdialogs_on_top")->isVisible());
    // A real change, so that OK has something to apply and the untouched options go through the
    // same write.
    Click("open_new_window_on_startup");
    testsupport::ScopedModalAnswers answers;
    Ok();
    EXPECT_TRUE(answers.Asked().empty());
    // r refers to the global record itself, so these lines read the values as OK left them.
    EXPECT_TRUE(r.m_AppOnTop);
    EXPECT_TRUE(r.m_FragmentDialogsOnTop);
    EXPECT_FALSE(r.m_NewWindowOnStartup);
}

// ---- Colors ----

// Answers the colour dialog with a colour.
void ChooseColour(testsupport::ScopedModalAnswers& answers, const QColor& colour)
{
    // The colour is captured by value because the inspector runs later, when the dialog opens. It
    // just sets the colour; whether it is taken depends on the answer given to ScopedModalAnswers.
    answers.SetInspector([colour](QDialog& dialog) {
        if (auto* colours = qobject_cast<QColorDialog*>(&dialog))
            colours->setCurrentColor(colour);
    });
}

TEST_F(PrefPagesTest, AChosenBackgroundIsUndoneByCancel)
{
    Open(CPrefDialog::ColorsPage);
    // A copy, since Cancel is compared with it after the working copy has changed.
    const QColor before = GlobalPrefData()->GetDisplayData()->m_BackgroundColor;
    {
        testsupport::ScopedModalAnswers answers({ QDialog::Accepted });
        ChooseColour(answers, QColor(10, 20, 30));
        Click("color_button");
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].objectName, QStringLiteral("color_dialog"));
    }
    EXPECT_EQ(m_dialog->WorkingCopy()->GetDisplayData()->m_BackgroundColor, QColor(10, 20, 30));
    // The first custom colour offers the default background, so the user can find it again after
    // choosing another.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(128, 128, 204));
    Cancel();
    EXPECT_EQ(GlobalPrefData()->GetDisplayData()->m_BackgroundColor, before);
    // Cancel also has to reset the working copy, or the discarded colour would return the next
    // time the dialog is used.
    EXPECT_EQ(m_dialog->WorkingCopy()->GetDisplayData()->m_BackgroundColor, before);
}

TEST_F(PrefPagesTest, AChosenBackgroundReachesTheGlobalSettingsOnOk)
{
    Open(CPrefDialog::ColorsPage);
    {
        // A colour is set in the dialog but the dialog is rejected, so the working copy must stay
        // at the default 128, 128, 204.
        testsupport::ScopedModalAnswers answers({ QDialog::Rejected });
        ChooseColour(answers, QColor(1, 2, 3));
        Click("color_button");
    }
    EXPECT_EQ(m_dialog->WorkingCopy()->GetDisplayData()->m_BackgroundColor, QColor(128, 128, 204));
    {
        testsupport::ScopedModalAnswers answers({ QDialog::Accepted });
        ChooseColour(answers, QColor(10, 20, 30));
        Click("color_button");
    }
    Ok();
    EXPECT_EQ(GlobalPrefData()->GetDisplayData()->m_BackgroundColor, QColor(10, 20, 30));
}

// Compares the full text with its "&" for the shortcut. It returns the first match, or records a
// failure and returns null.
QPushButton* ButtonByText(QWidget* scope, const QString& text)
{
    for (QPushButton* button : scope->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

TEST_F(PrefPagesTest, RestoreColorsResetsBackgroundAndMaterialsOnly)
{
    CPrefData* global = GlobalPrefData();
    global->GetDisplayData()->m_BackgroundColor = QColor(0, 0, 0);
    // The style sits in the same display data as the background but is no colour, so the restore
    // has to reset one field and leave its neighbour alone.
    global->GetDisplayData()->m_HighStyle = 3;
    CGLMaterial sticks[CGraphicDefs::BondStickCount];
    // The materials are read and written as a whole array, so one is changed by reading all,
    // altering it and writing all back.
    global->GetGraphicDefs()->GetBondColors(sticks);
    sticks[0].diffuse[0] = 0.123f;
    global->GetGraphicDefs()->SetBondColors(sticks);
    Open(CPrefDialog::ColorsPage);
    QWidget* page = m_dialog->PageFrame(CPrefDialog::ColorsPage);
    QTest::mouseClick(ButtonByText(page, QStringLiteral("&Bond Colors")), Qt::LeftButton);
    auto* bonds = m_dialog->findChild<BondColorDialog*>(QStringLiteral("bond color dialog - prefs"));
    ASSERT_NE(bonds, nullptr);
    EXPECT_TRUE(bonds->isVisible());
    EXPECT_EQ(bonds->windowTitle(), QStringLiteral("Bond Colors"));
    // The recognisable 0.123 went from the global materials through SetData into the working copy,
    // and from there into the dialog.
    EXPECT_FLOAT_EQ(bonds->Material(0).diffuse[0], 0.123f);

    testsupport::ScopedModalAnswers answers({ QMessageBox::Yes });
    answers.SetInspector([](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral(" Restore Colors "));
    });
    Click("default_button");
    const CPrefData* working = m_dialog->WorkingCopy();
    EXPECT_EQ(working->GetDisplayData()->m_BackgroundColor, QColor(128, 128, 204));
    EXPECT_EQ(working->GetDisplayData()->m_HighStyle, 3);
    // Taken from the same source as a fresh record, so the check does not depend on the actual
    // colour numbers.
    CGLMaterial defaults[CGraphicDefs::BondStickCount];
    CGraphicDefs::DefaultBondColors(defaults);
    working->GetGraphicDefs()->GetBondColors(sticks);
    for (int i = 0; i < CGraphicDefs::BondStickCount; ++i)
        EXPECT_TRUE(sticks[i] == defaults[i]) << i;
    // The open dialog shows the restored materials.
    EXPECT_TRUE(bonds->Material(0) == defaults[0]);

    // A second click must raise the dialog that exists already; the count below would be 2 if
    // another were made.
    QTest::mouseClick(ButtonByText(page, QStringLiteral("&Bond Colors")), Qt::LeftButton);
    EXPECT_EQ(m_dialog->findChildren<BondColorDialog*>().size(), 1);
}

TEST_F(PrefPagesTest, ThePickedElementOpensItsColoursAndThePickerClosesWithThePreferences)
{
    // Chosen so that the parts come out even as fractions of 255: 51 is 0.2, 102 is 0.4 and 255 is
    // 1.0.
    GlobalPrefData()->GetDisplayData()->m_BackgroundColor = QColor(51, 102, 255);
    Open(CPrefDialog::ColorsPage);
    QWidget* page = m_dialog->PageFrame(CPrefDialog::ColorsPage);
    QTest::mouseClick(ButtonByText(page, QStringLiteral("&Element Colors")), Qt::LeftButton);
    auto* picker = m_dialog->findChild<CGLPeriodicDialog*>(QStringLiteral("element selector"));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Color PeriodicTable"));
    // The table is bound to the working copy's colours; its own picking is
    // checked on a GL display, so here it announces carbon as a click does.
    CGLPeriodicTable* table = picker->Table();
    // The same object and not an equal one: colours changed in the working copy are then what the
    // table draws.
    EXPECT_EQ(table->GraphicDefs(), m_dialog->WorkingCopy()->GetGraphicDefs());
    const float background[4] = { 0.2f, 0.4f, 1.0f, 1.0f };
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(table->BackgroundColor()[i], background[i]) << i;
    // Carbon has atomic number 6 and the list starts at index 0 with hydrogen, hence index 5
    // below.
    emit table->elementSelected(6);
    auto* elements = m_dialog->findChild<ElementColorDialog*>(QStringLiteral("element color dialog - prefs"));
    ASSERT_NE(elements, nullptr);
    EXPECT_TRUE(elements->isVisible());
    EXPECT_EQ(elements->ElementList()->currentIndex(), 5);
    // The picker is a window of its own and would stay on the screen if the preferences did not
    // close it.
    Cancel();
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(PrefPagesTest, SurfaceAndVibrationColoursOpenOnTheWorkingMaterialsAndTheViewBackground)
{
    GlobalPrefData()->GetDisplayData()->m_BackgroundColor = QColor(51, 102, 255);
    Open(CPrefDialog::ColorsPage);
    QWidget* page = m_dialog->PageFrame(CPrefDialog::ColorsPage);
    // The working copy's materials are the reference, since the colour dialogs must edit these and
    // leave the global ones until OK.
    CGraphicDefs* materials = m_dialog->WorkingCopy()->GetGraphicDefs();

    QTest::mouseClick(ButtonByText(page, QStringLiteral("&Surface Colors")), Qt::LeftButton);
    auto* surfaces = m_dialog->findChild<SurfaceColorDialog*>(QStringLiteral("surface color dialog - prefs"));
    ASSERT_NE(surfaces, nullptr);
    EXPECT_TRUE(surfaces->isVisible());
    EXPECT_EQ(surfaces->windowTitle(), QStringLiteral("Surface Colors"));
    // Keeps the colour window from disappearing behind the preferences that opened it.
    EXPECT_TRUE(surfaces->windowFlags() & Qt::WindowStaysOnTopHint);
    const float expected[4] = { 0.2f, 0.4f, 1.0f, 1.0f };
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(surfaces->BackgroundColor()[i], expected[i]) << i;
    CGLMaterial positive, negative;
    materials->GetSurfaceColors(CGraphicDefs::ESPSurface, positive, negative);
    EXPECT_TRUE(surfaces->PositiveMaterial(CGraphicDefs::ESPSurface) == positive);
    EXPECT_TRUE(surfaces->NegativeMaterial(CGraphicDefs::ESPSurface) == negative);
    // Closed before the next dialog is opened, so the visibility checks concern one window at a
    // time.
    QTest::mouseClick(surfaces->findChild<QPushButton*>(QStringLiteral("okay_button")), Qt::LeftButton);
    EXPECT_FALSE(surfaces->isVisible());

    QTest::mouseClick(ButtonByText(page, QStringLiteral("&Vibration Colors")), Qt::LeftButton);
    auto* vectors
        = m_dialog->findChild<VibrationColorDialog*>(QStringLiteral("vibration color dialog - prefs"));
    ASSERT_NE(vectors, nullptr);
    EXPECT_EQ(vectors->windowTitle(), QStringLiteral("Vibration Colors"));
    CGLMaterial displacement, dipole;
    materials->GetVibVectorColor(displacement);
    materials->GetDipVectorColor(dipole);
    EXPECT_TRUE(vectors->DisplacementMaterial() == displacement);
    EXPECT_TRUE(vectors->DipoleMaterial() == dipole);
    // Blue is enough here: 255 becomes 1.0 by the same conversion that was checked in full for the
    // surface dialog.
    EXPECT_FLOAT_EQ(vectors->BackgroundColor()[2], 1.0f);
    QTest::mouseClick(vectors->findChild<QPushButton*>(QStringLiteral("cancel_button")), Qt::LeftButton);
    EXPECT_FALSE(vectors->isVisible());
}

// ---- Charge Distribution and Vibrations ----

struct PageScaleCase
{
    int slider;
    const char* label;
};

class PrefDipoleScale : public PrefPagesTest, public ::testing::WithParamInterface<PageScaleCase>
{
};

TEST_P(PrefDipoleScale, TheLabelFollowsTheSlider)
{
    Open(CPrefDialog::ChargePage);
    auto* slider = Find<QSlider>("dipole_scale");
    // A slider sends no signal when it is set to the value it already has. The detour, 101 for the
    // case of 100 and 100 otherwise, makes the next line a real change that updates the label.
    slider->setValue(GetParam().slider == 100 ? 101 : 100);
    slider->setValue(GetParam().slider);
    EXPECT_EQ(Find<QLabel>("dipole_scale_label")->text(), QLatin1String(GetParam().label));
}

// The label shows the slider's value divided by 100 without trailing zeros: 250 gives "x 2.5" and
// 300 gives "x 3".
INSTANTIATE_TEST_SUITE_P(Values, PrefDipoleScale,
    ::testing::Values(PageScaleCase { 1, "x 0.01" }, PageScaleCase { 300, "x 3" }, PageScaleCase { 100, "x 1" },
        PageScaleCase { 250, "x 2.5" }));

struct StoredScaleCase
{
    double stored;
    int slider;
    const char* label; // not checked when null
};

class PrefStoredDipoleScale : public PrefPagesTest, public ::testing::WithParamInterface<StoredScaleCase>
{
};

// A damaged settings file may hold any number: the slider takes the nearest
// end of its range, and OK stores that.
TEST_P(PrefStoredDipoleScale, LoadsIntoSliderAndLabel)
{
    const StoredScaleCase& c = GetParam();
    GlobalPrefData()->GetChargeData()->settings.dipoleScale = c.stored;
    Open(CPrefDialog::ChargePage);
    // The slider runs from 1 to 300, so 1e300 ends at 300 and -1e300 at 1, while 150 is taken as
    // it is. The number must be limited before it becomes an int, which cannot hold such values.
    EXPECT_EQ(Find<QSlider>("dipole_scale")->value(), c.slider);
    if (c.label) {
        EXPECT_EQ(Find<QLabel>("dipole_scale_label")->text(), QLatin1String(c.label));
    }
    Ok();
    // The stored scale is in slider units, not in the hundredths that the label shows.
    EXPECT_EQ(GlobalPrefData()->GetChargeData()->settings.dipoleScale, double(c.slider));
}

// One value inside the range and one far beyond either end; the label is left out where the slider
// has been limited.
INSTANTIATE_TEST_SUITE_P(Scales, PrefStoredDipoleScale,
    ::testing::Values(StoredScaleCase { 150.0, 150, "x 1.5" }, StoredScaleCase { 1e300, 300, nullptr },
        StoredScaleCase { -1e300, 1, nullptr }));

TEST_F(PrefPagesTest, ChargeControlsReachTheSettingsOnOkAndARefusedLimitKeepsTheStoredOne)
{
    GlobalPrefData()->GetChargeData()->settings.lowerLimit = -0.5;
    Open(CPrefDialog::ChargePage);
    QWidget* page = m_dialog->PageFrame(CPrefDialog::ChargePage);
    QList<RInputField*> limits = page->findChildren<RInputField*>();
    ASSERT_EQ(limits.size(), 2);
    // The order in which the fields are found is not relied on; the label decides which is the
    // lower limit.
    RInputField* lower = limits[0]->label().contains(QStringLiteral("Lower")) ? limits[0] : limits[1];
    RInputField* upper = lower == limits[0] ? limits[1] : limits[0];
    EXPECT_EQ(lower->text(), QStringLiteral("-0.5"));
    {
        // Answers the message box that refusing the text may open, so the run does not wait for a
        // user.
        testsupport::ScopedModalAnswers answers({ QMessageBox::Ok });
        Enter(lower, QStringLiteral("abc"));
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(lower->text().contains(QStringLiteral("abc")));
    Enter(upper, QStringLiteral("2.25"));
    // The boxes are told apart by their text. Each is off by default, so one click switches it on.
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("Show Numbers") || box->text() == QStringLiteral("Show Vector"))
            box->click();
    Find<QSlider>("dipole_scale")->setValue(42);
    Ok();
    const ChargeSettings& s = GlobalPrefData()->GetChargeData()->settings;
    // The refused "abc" must leave the stored -0.5, not a zero or a default.
    EXPECT_DOUBLE_EQ(s.lowerLimit, -0.5);
    EXPECT_DOUBLE_EQ(s.upperLimit, 2.25);
    EXPECT_TRUE(s.showNumbers);
    EXPECT_TRUE(s.showDipole);
    EXPECT_DOUBLE_EQ(s.dipoleScale, 42.0);
}

TEST_F(PrefPagesTest, RestoreVibrationsPutsTheSlidersAtTheirDefaults)
{
    // This points into the global data. The values are read through it again after OK, which
    // therefore has to write into this object and not replace it.
    CViewVibData* stored = GlobalPrefData()->GetViewVibData();
    stored->m_framesPerCycle = 10;
    stored->m_displacement = 90;
    stored->m_displacementVectorScale = 120;
    stored->m_dipoleDerivativeVectorScale = 3;
    Open(CPrefDialog::VibrationsPage);
    EXPECT_EQ(Find<QSlider>("vib_frames")->value(), 10);
    // Puts the defaults into the working copy and the sliders: 50 frames, a displacement of 50 and
    // both vector scales at 15.
    RestorePage();
    EXPECT_EQ(Find<QSlider>("vib_frames")->value(), 50);
    EXPECT_EQ(Find<QSlider>("vib_displace")->value(), 50);
    EXPECT_EQ(Find<QSlider>("vib_vectors_scale")->value(), 15);
    EXPECT_EQ(Find<QSlider>("vib_dipvec_scale")->value(), 15);
    // An edit after the restore, to show that OK stores both together: 77 from here and the
    // restored 50 frames in place of the 10.
    Find<QSlider>("vib_displace")->setValue(77);
    Click("vib_vectors");
    Ok();
    EXPECT_EQ(stored->m_displacement, 77);
    EXPECT_EQ(stored->m_framesPerCycle, 50);
    EXPECT_TRUE(stored->m_showDisplacementVectors);
}

// ---- Building, Clean Controls, Desktop ----

TEST_F(PrefPagesTest, ABuilderChangeThenCancelLeavesTheBuilderSettings)
{
    CBuilderData* global = GlobalPrefData()->GetBuilderData();
    // Copies just the settings part of the builder data, which is also what the casts below
    // compare.
    const CBuilderSettings before = *global;
    Open(CPrefDialog::BuildingPage);
    auto* widget = m_dialog->PageFrame(CPrefDialog::BuildingPage)->findChild<CBuilderDataWidget*>();
    ASSERT_NE(widget, nullptr);
    QComboBox* mode = widget->ModeCombo();
    // Picks the next entry and wraps from the last to the first; with 3 entries, index 2 gives 0.
    // It differs from the current one as long as there are two or more.
    const int other = (mode->currentIndex() + 1) % mode->count();
    mode->setCurrentIndex(other);
    // The signal is sent by hand because setting the index from code does not count as the user's
    // choice.
    emit mode->activated(other);
    EXPECT_NE(static_cast<const CBuilderSettings&>(*m_dialog->WorkingCopy()->GetBuilderData()), before);
    EXPECT_EQ(static_cast<const CBuilderSettings&>(*global), before);
    Cancel();
    EXPECT_EQ(static_cast<const CBuilderSettings&>(*global), before);
    EXPECT_EQ(static_cast<const CBuilderSettings&>(*m_dialog->WorkingCopy()->GetBuilderData()), before);
    // The page has to go back too, otherwise it would show a mode that the working copy no longer
    // holds.
    EXPECT_NE(mode->currentIndex(), other);
}

TEST_F(PrefPagesTest, CleanControlsAreWrittenOnOkAndSaved)
{
    Open(CPrefDialog::CleanPage);
    auto* bond = Find<RInputField>("bond");
    EXPECT_EQ(bond->text(), QStringLiteral("30.0"));
    Enter(bond, QStringLiteral("12.5"));
    // Return confirms the field but does not commit: the global weight stays 30.0 until OK.
    EXPECT_DOUBLE_EQ(GlobalPrefData()->GetCleanData()->record.bondWeight, 30.0);
    Ok();
    EXPECT_DOUBLE_EQ(GlobalPrefData()->GetCleanData()->record.bondWeight, 12.5);
    EXPECT_TRUE(m_store.ValueNames(QStringLiteral("Clean")).contains(QStringLiteral("Bond")));
}

// ---- Korvane Setup ----

TEST_F(PrefPagesTest, CalculationOpensTheSetupInDefaultsModeAndOkCommitsAndSaves)
{
    Open(CPrefDialog::KorvanePage);
    Click("duvar_calc");
    CDuvarDialog* setup = SetupDialog();
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->isVisible());
    EXPECT_TRUE(setup->IsDefaultsMode());
    // In defaults mode the dialog describes settings and no job, so neither way of starting a
    // calculation may be open.
    EXPECT_FALSE(setup->ActionButton("submit")->isEnabled());
    EXPECT_FALSE(setup->ActionButton("quick_launch")->isEnabled());
    CKDDManager* working = m_dialog->WorkingCopy()->GetKDDManager();
    // The dialog must be bound to the working copy's manager. Bound to the global one, its edits
    // would take effect without OK.
    ASSERT_EQ(setup->Manager(), working);
    // What the dialog's controls write while the user edits.
    working->ActiveData()->m_writeConnectivity = false;
    Ok();
    // OK commits the active data of the working copy as the saved data of the global manager, and
    // the line below checks the store as well.
    EXPECT_FALSE(GlobalPrefData()->GetKDDManager()->SavedData()->m_writeConnectivity);
    EXPECT_TRUE(
        m_store.ValueNames(QStringLiteral("Korvane Dialog")).contains(QStringLiteral("Write Connectivity")));
    // The setup dialog closed with the preferences instead of staying unbound.
    EXPECT_FALSE(setup->isVisible());
}

// A view that keeps its setup dialog on top makes the dialog its child and
// gives it back to the pool when it closes; the preferences may take that
// dialog. The view going later must neither cost OK its save nor leave
// "&Calculation..." without a window.
TEST_F(PrefPagesTest, TheSetupDialogOutlivesTheViewThatHeldItBefore)
{
    auto view = std::make_unique<QWidget>();
    CDuvarDialog* pooled = GlobalDuvarDialogFactory()->GetDialog();
    // Passes the window flags along, because setParent without them would turn the dialog into a
    // plain child widget inside the view.
    pooled->setParent(view.get(), CDuvarDialog::QtWindowFlags());
    // Released while still a child of the view, which is the state the pool hands on.
    GlobalDuvarDialogFactory()->ReleaseDialog(pooled);
    // Made after the release, so that this dialog can be given the pooled one; the dialog from
    // SetUp is replaced.
    m_dialog = std::make_unique<CPrefDialog>(GlobalPrefData());
    // Destroying a widget deletes its children, so the setup dialog survives this only if it was
    // taken away from the view before.
    view.reset();

    Open(CPrefDialog::WindowPage);
    Click("open_new_window_on_startup");
    Ok();
    EXPECT_FALSE(GlobalPrefData()->record.m_NewWindowOnStartup);
    // An OK on an unrelated page must still reach the store after the view has gone.
    CPrefData reread;
    reread.LoadRegData(true);
    EXPECT_FALSE(reread.record.m_NewWindowOnStartup);

    // The second half: the button must still find a living dialog and bind it to the current
    // working copy.
    Open(CPrefDialog::KorvanePage);
    Click("duvar_calc");
    CDuvarDialog* setup = SetupDialog();
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->isVisible());
    EXPECT_EQ(setup->Manager(), m_dialog->WorkingCopy()->GetKDDManager());
}

using CloseAction = std::function<void(CPrefDialog&)>;

// The parameter is the closing action itself, so the cases have no names and are numbered.
class PrefSetupClose : public PrefPagesTest, public ::testing::WithParamInterface<CloseAction>
{
};

TEST_P(PrefSetupClose, HidesTheSetupDialog)
{
    Open(CPrefDialog::KorvanePage);
    Click("duvar_calc");
    CDuvarDialog* setup = SetupDialog();
    ASSERT_NE(setup, nullptr);
    // Must be visible at this point, or the check after closing would pass without anything having
    // been hidden.
    ASSERT_TRUE(setup->isVisible());
    GetParam()(*m_dialog);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_FALSE(setup->isVisible());
}

// OK, Cancel and closing the window each take a different way out, and the setup dialog has to go
// with all of them.
INSTANTIATE_TEST_SUITE_P(Closes, PrefSetupClose,
    ::testing::Values(
        [](CPrefDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("okay_button"), Qt::LeftButton); },
        [](CPrefDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("cancel_button"), Qt::LeftButton); },
        [](CPrefDialog& d) { d.close(); }));

TEST_F(PrefPagesTest, SetupEditsThenCancelAreThrownAway)
{
    Open(CPrefDialog::KorvanePage);
    Click("duvar_calc");
    CKDDManager* working = m_dialog->WorkingCopy()->GetKDDManager();
    // Written into the active data directly, in place of a click on a control of the setup dialog.
    working->ActiveData()->m_writeConnectivity = false;
    Cancel();
    // Cancel resets the active data of the same manager, so reopening the setup would show the old
    // choice again.
    EXPECT_TRUE(working->ActiveData()->m_writeConnectivity);
    EXPECT_TRUE(GlobalPrefData()->GetKDDManager()->SavedData()->m_writeConnectivity);
    EXPECT_FALSE(
        m_store.ValueNames(QStringLiteral("Korvane Dialog")).contains(QStringLiteral("Write Connectivity")));
}

// ---- Desktop ----

// The associations made in an earlier session: the page shows what the
// desktop holds, Cancel goes back to it and OK keeps the choice stored.
TEST_F(PrefPagesTest, DesktopAssociationsSurviveARestartCancelAndOk)
{
    // Fixes the answer to the administrator question, so the result does not depend on the account
    // that runs the tests. The last line puts the override back for the tests that follow.
    OverrideUserAdministrator(1);
    CDesktopData chosen;
    // Takes the association away from kind 1 and leaves kind 0, so the page must show one box
    // checked and one unchecked.
    chosen.ClearFlags(0, 1, AssociationTable::AssociatedFlag, false);
    ASSERT_TRUE(chosen.SaveRegData(true));
    ASSERT_TRUE(chosen.ApplyAssociations(true, CDesktopData::OwnTable));
    const QString userKey = QStringLiteral("Desktop/File Extension Association - User");
    const QStringList stored = { QStringLiteral("Korvane Input Files (*.kjf)") };
    ASSERT_EQ(m_store.ValueNames(userKey), stored);

    // A fresh record stands for a new start of the program: no load is called here, so the
    // associations must come in with its construction.
    CPrefData restarted(nullptr, QStringLiteral("restarted_preferences"));
    EXPECT_TRUE(*restarted.GetDesktopData() == chosen);
    m_dialog->SetData(&restarted);
    m_dialog->show();
    auto* page = m_dialog->PageFrame(CPrefDialog::DesktopPage)->findChild<CDesktopDataWidget*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->KindBox(0)->isChecked());
    EXPECT_FALSE(page->KindBox(1)->isChecked());

    page->KindBox(0)->click();
    // The click has reached the working copy, so the Cancel that follows really has something to
    // undo.
    EXPECT_FALSE(m_dialog->WorkingCopy()->GetDesktopData()->TestFlags(0, 0, AssociationTable::AssociatedFlag));
    Cancel();
    EXPECT_TRUE(*m_dialog->WorkingCopy()->GetDesktopData() == chosen);
    EXPECT_TRUE(page->KindBox(0)->isChecked());

    m_dialog->SetData(&restarted);
    m_dialog->show();
    // OK without any edit must leave the stored associations as they are, neither dropping nor
    // adding an entry.
    Ok();
    EXPECT_EQ(m_store.ValueNames(userKey), stored);
    OverrideUserAdministrator(-1);
}

} // namespace
