// The bond, angle and dihedral slider window, driven like a user would: the
// range of a bond slide, dragging, arrow keys and typed values, the rule
// that one atom must move, the displacement choices kept for the run and in
// the settings, invalid ranges, the caption and help per mode, and the ends
// of a slide by Ok, Cancel, Escape, the close button and another tool.

#include "dialogs/builder/flexnudgerdialog.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "main/app/appregistry.h"
#include "testsupport.h"
#include "utils/core/beep.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/showhidegroup.h"
#include "utils/widgets/slider.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The settings group the dialog keeps its displacement strings in. Store fills it before a dialog
// is made, and Stored reads it back after WriteRegData.
const QString NudgerGroup = QStringLiteral("Brintova Flexnudge");

// What a molecule hears from its dialog.
struct Heard
{
    // One entry per signalSliderAdjusted, in order, so a test can check both how often the dialog
    // spoke and what it said last.
    std::vector<double> values;
    // Kept as plain ints, which the CBond::BondType values of the signal convert to.
    std::vector<int> bondTypes;
    int oks = 0;
    int cancels = 0;
};

// The displacement choices live in a static table shared by the dialogs of a process, so one
// test's Ok would leak into the next. Resetting it before and after each test makes the first
// dialog of a test read the settings again.
class FlexnudgerDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { CFlexnudgerDialog::ResetDisplacementTable(); }
    void TearDown() override { CFlexnudgerDialog::ResetDisplacementTable(); }

    // A dialog as the molecule makes it, listened to.
    std::unique_ptr<CFlexnudgerDialog> MakeDialog(Heard& heard)
    {
        // The lambdas hold a reference to heard, so it must outlive the dialog. The tests declare
        // their Heard first, which makes it the last of the two to be destroyed.
        auto dialog = std::make_unique<CFlexnudgerDialog>(nullptr, "Slider Dialog");
        QObject::connect(dialog.get(), &CFlexnudgerDialog::signalSliderAdjusted,
            [&heard](double value) { heard.values.push_back(value); });
        QObject::connect(dialog.get(), &CFlexnudgerDialog::signalBondTypeChanged,
            [&heard](CBond::BondType type) { heard.bondTypes.push_back(type); });
        QObject::connect(dialog.get(), &CFlexnudgerDialog::signalOk, [&heard] { ++heard.oks; });
        QObject::connect(dialog.get(), &CFlexnudgerDialog::signalCancel, [&heard] { ++heard.cancels; });
        return dialog;
    }

    // A slide started the way the molecule starts one.
    static bool Start(
        CFlexnudgerDialog& dialog, int mode, double minimum, double maximum, double value, int bondType = 1)
    {
        // Controls are built once per dialog. A second slide on the same dialog finds the slider
        // and goes straight to SetMode and Initialize, which is how the tests check what is
        // carried over from one slide to the next.
        if (!dialog.findChild<TSlider*>(QStringLiteral("slider"))
            && !dialog.CreateControls(mode, minimum, maximum, 0.1, value))
            return false;
        dialog.SetMode(mode);
        // Initialize takes the range again, although CreateControls had it, because a later slide
        // on existing controls brings its own limits, value and bond type.
        return dialog.Initialize(mode, 0, bondType, minimum, maximum, 0.1, value);
    }

    template <typename Widget> static Widget* Child(const CFlexnudgerDialog& dialog, const char* name)
    {
        // EXPECT is used because an ASSERT returns without a value and does not compile in a
        // function that returns a pointer. The widget's name is printed so that a failure tells
        // which child was not found.
        auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static void Type(CFlexnudgerDialog& dialog, const char* text)
    {
        // Selecting the old text first makes the typed characters replace it instead of being
        // inserted into it. Return then commits the entry, and pending events are processed before
        // the caller looks at the result.
        auto* field = Child<RInputField>(dialog, "value field");
        field->selectAll();
        QTest::keyClicks(field, QLatin1String(text));
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // A drag with the left button held; the toolkit's own mouse move only
    // moves the cursor, which no offscreen window follows.
    static void Drag(QWidget* widget, const QPoint& from, const QPoint& to)
    {
        // A move event carries NoButton as its own button and tells that the left one is held
        // through the set of pressed buttons. sendEvent delivers it at once, so the slider sees
        // press, move and release in that order. The target may lie outside the widget, as a real
        // drag past the edge would.
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(
            QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    }

    // The user picks an item of a displacement combo box.
    static void Choose(CFlexnudgerDialog& dialog, const char* combo, int index)
    {
        // Changing the index from code does not emit activated, which Qt keeps for user action, so
        // it is emitted by hand. The index is set first so that a slot asking the box for its
        // current item gets the new one.
        auto* box = Child<TComboBox>(dialog, combo);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    static int Current(const CFlexnudgerDialog& dialog, const char* combo)
    {
        return Child<TComboBox>(dialog, combo)->currentIndex();
    }

    static void Store(const QString& key, const QString& text)
    {
        // A failed ASSERT here leaves only this helper. The test is marked as failed but goes on.
        ASSERT_TRUE(GlobalAppRegistry()->WriteGroupString(NudgerGroup, key, text));
    }

    static QString Stored(const QString& key)
    {
        QString text;
        GlobalAppRegistry()->ReadGroupString(NudgerGroup, key, text);
        return text;
    }

    // Fixture members are built before SetUp and destroyed after TearDown, so both resets of the
    // displacement table happen while this store is in place.
    testsupport::ScopedSettingsStore m_store;
    // Answers and records the modal questions raised during a test. The invalid range test reads
    // the recorded captions and texts from it.
    testsupport::ScopedModalAnswers m_answers;
};

// ---- The bond slider's range

struct NudgerRangeCase
{
    // Two elements and the current bond length go in; the two ends of the slider range are
    // expected back.
    int atomicNumber1;
    int atomicNumber2;
    double length;
    double minimum;
    double maximum;
};

// BondSliderRange is static and works on its arguments alone, so this suite needs no dialog,
// settings or table reset and does not use the dialog fixture.
class BondSliderRangeTest : public ::testing::TestWithParam<NudgerRangeCase>
{
};

// For two carbons the radii sum is 1.54, giving a minimum of 0.77 and a maximum of at least 3.08.
// A length of 1.54 keeps 3.08. Longer bonds need room to be stretched: 2.5 gives 3.5, one more
// than the length, while 3.0 and 3.2 give 5.0 and 5.2, two more.
TEST_P(BondSliderRangeTest, HalfTheRadiiSumUpToTwiceItOrBeyondTheBond)
{
    const NudgerRangeCase& c = GetParam();
    // The outputs start at zero, which no case expects, so a limit that is not written fails the
    // comparison.
    double minimum = 0;
    double maximum = 0;
    CFlexnudgerDialog::BondSliderRange(c.atomicNumber1, c.atomicNumber2, c.length, &minimum, &maximum);
    EXPECT_DOUBLE_EQ(minimum, c.minimum);
    EXPECT_DOUBLE_EQ(maximum, c.maximum);
}

// Carbon's bonding radius is 0.77; elements outside 1 to 115 count 1.0 for
// the pair.
INSTANTIATE_TEST_SUITE_P(Pairs, BondSliderRangeTest,
    ::testing::Values(NudgerRangeCase { 6, 6, 2.5, 0.77, 3.5 }, NudgerRangeCase { 6, 6, 3.2, 0.77, 5.2 },
        NudgerRangeCase { 6, 6, 1.54, 0.77, 3.08 }, NudgerRangeCase { 6, 6, 3.0, 0.77, 5.0 },
        NudgerRangeCase { 0, 6, 0.5, 0.5, 2.0 }, NudgerRangeCase { 6, 116, 2.5, 0.5, 3.5 }));

// The slider works in whole hundredths of the shown unit: 0.77 becomes position 77, 3.5 becomes
// 350 and 2.5 becomes 250. A page of 10 positions is therefore 0.1, the step passed to Initialize.
// Labels show three decimals, the value field five.
TEST_F(FlexnudgerDialogTest, BondSlideShowsItsRangeOnLabelsAndSlider)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    double minimum = 0;
    double maximum = 0;
    CFlexnudgerDialog::BondSliderRange(6, 6, 2.5, &minimum, &maximum);
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::BondSlide, minimum, maximum, 2.5));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Child<QLabel>(*dialog, "minimum label")->text(), QStringLiteral("0.770"));
    EXPECT_EQ(Child<QLabel>(*dialog, "maximum label")->text(), QStringLiteral("3.500"));
    auto* slider = Child<TSlider>(*dialog, "slider");
    EXPECT_EQ(slider->minimum(), 77);
    EXPECT_EQ(slider->maximum(), 350);
    EXPECT_EQ(slider->value(), 250);
    EXPECT_EQ(slider->pageStep(), 10);
    EXPECT_EQ(Child<RInputField>(*dialog, "value field")->text(), QStringLiteral("2.50000"));
    // Setting up the slider moves it to the start value, but the molecule must not take that for
    // an adjustment.
    EXPECT_TRUE(heard.values.empty());
}

// A bond already outside the usual range starts a slide with the range
// widened to it, and that widened range is what the dialog shows.
TEST_F(FlexnudgerDialogTest, BondOutsideTheRangeWidensIt)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    // The bond of 4.25 lies above the requested maximum of 3.5, so the maximum becomes 4.25 and
    // the slider ends at 425. The minimum is not affected.
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::BondSlide, 0.77, 3.5, 4.25));
    EXPECT_EQ(Child<QLabel>(*dialog, "maximum label")->text(), QStringLiteral("4.250"));
    EXPECT_EQ(Child<TSlider>(*dialog, "slider")->maximum(), 425);
    // The first slide is ended before the next begins on the same dialog. The second slide then
    // shows 3.500 as its maximum again, so the widening to 4.25 belonged to the first slide only.
    dialog->slotCancel();
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::BondSlide, 0.77, 3.5, 0.5));
    EXPECT_EQ(Child<QLabel>(*dialog, "minimum label")->text(), QStringLiteral("0.500"));
    EXPECT_EQ(Child<QLabel>(*dialog, "maximum label")->text(), QStringLiteral("3.500"));
    EXPECT_EQ(Child<TSlider>(*dialog, "slider")->minimum(), 50);
}

// ---- Invalid ranges

struct InvalidCase
{
    // 0 is a bond, 1 an angle and 2 a dihedral slide, as in the other case tables.
    int mode;
    double minimum;
    double maximum;
    double value;
    const char* text;
};

// The parameter comes from WithParamInterface because TestWithParam is itself derived from
// ::testing::Test, which the dialog fixture already brings in; using it here would give the class
// two such bases.
class FlexnudgerInvalidTest : public FlexnudgerDialogTest, public ::testing::WithParamInterface<InvalidCase>
{
};

TEST_P(FlexnudgerInvalidTest, ShowsTheErrorAndStartsNothing)
{
    const InvalidCase& c = GetParam();
    Heard heard;
    auto dialog = MakeDialog(heard);
    // The first half of the test: a bad range must be refused before a control is built, so no
    // slider may exist afterwards.
    EXPECT_FALSE(dialog->CreateControls(c.mode, c.minimum, c.maximum, 0.1, c.value));
    EXPECT_EQ(dialog->findChild<TSlider*>(), nullptr);
    // The second half needs existing controls so that Initialize does its own checking. The range
    // 0.5 to 90 with value 1 is valid for a bond, an angle and a dihedral alike, so one call
    // serves the three modes.
    ASSERT_TRUE(dialog->CreateControls(c.mode, 0.5, 90, 0.1, 1));

    EXPECT_FALSE(dialog->Initialize(c.mode, 0, 1, c.minimum, c.maximum, 0.1, c.value));
    EXPECT_FALSE(dialog->isVisible());
    // One message comes from the refused CreateControls and one from the refused Initialize. The
    // successful call between them asks nothing.
    ASSERT_EQ(m_answers.Asked().size(), 2u);
    for (const testsupport::AskedQuestion& asked : m_answers.Asked()) {
        EXPECT_EQ(asked.caption, QStringLiteral("Initializing Flexnudger"));
        EXPECT_EQ(asked.text, QLatin1String(c.text));
    }
    // No slide has begun, so neither ending may reach the molecule, which would otherwise accept
    // or undo a change it never started.
    dialog->slotOk();
    dialog->slotCancel();
    EXPECT_EQ(heard.oks + heard.cancels, 0);
}

// A bond needs a minimum above zero, a positive value and some room: 1.0 to 1.05 is narrower than
// the step of 0.1. Angles must stay within 0 to 180 and dihedrals within -180 to 180. An angle of
// 120 in a range up to 90 is an error, whereas a bond longer than its range merely widens it.
INSTANTIATE_TEST_SUITE_P(Ranges, FlexnudgerInvalidTest,
    ::testing::Values(InvalidCase { 0, 0.0, 3.0, 1.0, "Invalid bond slider paramater(s)" },
        InvalidCase { 0, 1.0, 1.05, 1.0, "Invalid bond slider paramater(s)" },
        InvalidCase { 0, 0.5, 3.0, -1.0, "Invalid bond slider paramater(s)" },
        InvalidCase { 1, -1.0, 180.0, 90.0, "Invalid angle slider paramater(s)" },
        InvalidCase { 1, 0.0, 200.0, 90.0, "Invalid angle slider paramater(s)" },
        InvalidCase { 1, 0.0, 90.0, 120.0, "Invalid angle slider paramater(s)" },
        InvalidCase { 2, -200.0, 180.0, 0.0, "Invalid dihedral slider paramater(s)" },
        InvalidCase { 2, -180.0, 180.0, 190.0, "Invalid dihedral slider paramater(s)" }));

// ---- Typed values

struct TypedCase
{
    int mode;
    double minimum;
    double maximum;
    double value;
    const char* typed;
    // Whether Return is expected to send a value. If false, the dialog must keep the value the
    // slide started with.
    bool emitted;
    // Read only when emitted is true; the refused entry leaves 0 here.
    double emittedValue;
    // The text expected after Return, which need not be what was typed: a refused or wrapped entry
    // is replaced by the value the dialog really holds.
    const char* field;
    const char* minimumLabel;
    const char* maximumLabel;
    int sliderMinimum;
    int sliderMaximum;
};

class FlexnudgerTypedTest : public FlexnudgerDialogTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(FlexnudgerTypedTest, ReturnAppliesTheValue)
{
    const TypedCase& c = GetParam();
    Heard heard;
    auto dialog = MakeDialog(heard);
    ASSERT_TRUE(Start(*dialog, c.mode, c.minimum, c.maximum, c.value));
    Type(*dialog, c.typed);
    if (c.emitted) {
        // Exactly one signal is allowed. Applying a typed value also moves the slider, and that
        // move must not report the same value a second time.
        ASSERT_EQ(heard.values.size(), 1u);
        EXPECT_DOUBLE_EQ(heard.values[0], c.emittedValue);
        EXPECT_DOUBLE_EQ(dialog->Value(), c.emittedValue);
    } else {
        // A refused entry leaves no trace: nothing is sent, the value stays, and the field below
        // goes back to its former text.
        EXPECT_TRUE(heard.values.empty());
        EXPECT_DOUBLE_EQ(dialog->Value(), c.value);
    }
    EXPECT_EQ(Child<RInputField>(*dialog, "value field")->text(), QLatin1String(c.field));
    EXPECT_EQ(Child<QLabel>(*dialog, "minimum label")->text(), QLatin1String(c.minimumLabel));
    EXPECT_EQ(Child<QLabel>(*dialog, "maximum label")->text(), QLatin1String(c.maximumLabel));
    auto* slider = Child<TSlider>(*dialog, "slider");
    EXPECT_EQ(slider->minimum(), c.sliderMinimum);
    EXPECT_EQ(slider->maximum(), c.sliderMaximum);
    // The cast cuts towards zero, so half a position is added away from zero to round to the
    // nearest one. For -170 this gives -17000.5 and then -17000; adding 0.5 instead would give
    // -16999.5 and end at -16999.
    EXPECT_EQ(slider->value(), static_cast<int>(dialog->Value() * 100 + (dialog->Value() < 0 ? -0.5 : 0.5)));
}

// The three modes treat an entry outside the range differently. A bond of 4.0 moves the maximum
// from 3.5 to 4.0, an angle of 200 is refused, and a dihedral of 190 becomes 190 - 360 = -170 with
// its range unchanged.
INSTANTIATE_TEST_SUITE_P(Entries, FlexnudgerTypedTest,
    ::testing::Values(
        // A bond can be pulled beyond either end; the range follows.
        TypedCase { 0, 0.77, 3.5, 2.5, "4.0", true, 4.0, "4.00000", "0.770", "4.000", 77, 400 },
        TypedCase { 0, 0.77, 3.5, 2.5, "0.5", true, 0.5, "0.50000", "0.500", "3.500", 50, 350 },
        TypedCase { 0, 0.77, 3.5, 2.5, "1.25", true, 1.25, "1.25000", "0.770", "3.500", 77, 350 },
        // The angle field refuses what lies beyond the slide.
        TypedCase { 1, 0, 180, 109.5, "200", false, 0, "109.50000", "0.000", "180.000", 0, 18000 },
        TypedCase { 1, 0, 180, 109.5, "90", true, 90, "90.00000", "0.000", "180.000", 0, 18000 },
        // A dihedral wraps into -180 to 180.
        TypedCase { 2, -180, 180, 60, "190", true, -170, "-170.00000", "-180.000", "180.000", -18000, 18000 },
        TypedCase { 2, -180, 180, 60, "-45", true, -45, "-45.00000", "-180.000", "180.000", -18000, 18000 }));

// ---- The slider

TEST_F(FlexnudgerDialogTest, ArrowKeysStepOneHundredthAndPagesATenth)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::BondSlide, 0.77, 3.5, 2.5));
    auto* slider = Child<TSlider>(*dialog, "slider");
    // One position to the right takes the slider from 250 to 251, which the molecule hears as
    // 2.51.
    QTest::keyClick(slider, Qt::Key_Right);
    ASSERT_EQ(heard.values.size(), 1u);
    EXPECT_DOUBLE_EQ(heard.values.back(), 2.51);
    EXPECT_EQ(Child<RInputField>(*dialog, "value field")->text(), QStringLiteral("2.51000"));
    // Page Down lowers the value by the page step of 10 positions, from 251 to 241. The arrow key
    // below then takes it to 240.
    QTest::keyClick(slider, Qt::Key_PageDown);
    ASSERT_EQ(heard.values.size(), 2u);
    EXPECT_DOUBLE_EQ(heard.values.back(), 2.41);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(heard.values.back(), 2.40);
    EXPECT_EQ(Child<RInputField>(*dialog, "value field")->text(), QStringLiteral("2.40000"));
}

TEST_F(FlexnudgerDialogTest, DraggingPastTheEndsGivesTheRangeEnds)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    // 0.775 lies between two slider positions: the left end is clamped back
    // up to it.
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::BondSlide, 0.775, 3.5, 2.5));
    auto* slider = Child<TSlider>(*dialog, "slider");
    // The style computes where the handle lies from these fields. They are filled by hand because
    // QSlider's own function for it is protected. Pressing beside the handle would page the slider
    // or jump instead of starting a drag.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    const QPoint handle = slider->style()
                              ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
                              .center();

    // The release point is 50 pixels beyond the right edge, so the slider stops at its last
    // position, 350, and the value is exactly the maximum.
    Drag(slider, handle, QPoint(slider->width() + 50, handle.y()));
    ASSERT_FALSE(heard.values.empty());
    EXPECT_DOUBLE_EQ(heard.values.back(), 3.5);
    EXPECT_EQ(Child<RInputField>(*dialog, "value field")->text(), QStringLiteral("3.50000"));

    // The handle now rests at the right end, so the next drag is started two pixels inside that
    // edge.
    const QPoint right(slider->width() - 2, handle.y());
    Drag(slider, right, QPoint(-50, handle.y()));
    // The slider's left end is position 77, which would mean 0.77 and lie below the allowed 0.775.
    // The value sent, kept and shown is therefore 0.775, while the slider itself stays at 77.
    EXPECT_DOUBLE_EQ(heard.values.back(), 0.775);
    EXPECT_DOUBLE_EQ(dialog->Value(), 0.775);
    EXPECT_EQ(Child<RInputField>(*dialog, "value field")->text(), QStringLiteral("0.77500"));
    EXPECT_EQ(slider->value(), 77);
}

TEST_F(FlexnudgerDialogTest, SliderAtTheCurrentValueEmitsNothingAndThenRespondsAgain)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::AngleSlide, 0, 180, 120));
    auto* slider = Child<TSlider>(*dialog, "slider");
    // With its signals blocked the slider moves to 9000 without the dialog noticing, so the dialog
    // still holds 120. Without this detour the following setValue(12000) would change nothing in
    // the slider, and Qt would send no signal to test.
    slider->blockSignals(true);
    slider->setValue(9000);
    slider->blockSignals(false);
    // The slider does signal this change, but 12000 stands for the 120 the dialog already holds,
    // so the molecule is not told.
    slider->setValue(12000);
    EXPECT_TRUE(heard.values.empty());
    // A real change straight afterwards must get through, which shows that the ignored one did not
    // leave the dialog deaf.
    slider->setValue(12100);
    ASSERT_EQ(heard.values.size(), 1u);
    EXPECT_DOUBLE_EQ(heard.values[0], 121.0);
    EXPECT_EQ(Child<RInputField>(*dialog, "value field")->text(), QStringLiteral("121.00000"));
}

TEST_F(FlexnudgerDialogTest, ValueSetByTheMoleculeIsShownSilently)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::DihedralSlide, -180, 180, 10));
    // The molecule is the caller here, so sending the value back to it would make it answer its
    // own change. Slider and field follow, to -3550 and -35.50000, without a signal.
    dialog->SetValue(-35.5);
    EXPECT_DOUBLE_EQ(dialog->Value(), -35.5);
    EXPECT_EQ(Child<TSlider>(*dialog, "slider")->value(), -3550);
    EXPECT_EQ(Child<RInputField>(*dialog, "value field")->text(), QStringLiteral("-35.50000"));
    EXPECT_TRUE(heard.values.empty());

    // The beeps are counted for the whole process, so only the difference to this starting number
    // says what the message caused.
    const int beeps = BeepCount();
    dialog->ShowStatusMessage(QStringLiteral("Atoms would overlap"));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(
        Child<QStatusBar>(*dialog, "status bar")->currentMessage(), QStringLiteral("Atoms would overlap"));
}

// ---- Bond type and reference normal

TEST_F(FlexnudgerDialogTest, BondTypeButtonsSelectAndReport)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::BondSlide, 0.77, 3.5, 1.34, 2));
    EXPECT_EQ(dialog->SelectedBondType(), 2);
    // The number in a button's name is its bond type, here 4 for CBond::Aromatic. The click both
    // changes the selection and reports it once; the type 2 given at the start was not reported.
    QTest::mouseClick(Child<QAbstractButton>(*dialog, "bond type 4"), Qt::LeftButton);
    EXPECT_EQ(dialog->SelectedBondType(), 4);
    ASSERT_EQ(heard.bondTypes.size(), 1u);
    EXPECT_EQ(heard.bondTypes[0], CBond::Aromatic);
    EXPECT_EQ(Child<QAbstractButton>(*dialog, "bond type 0")->text(), QStringLiteral("None"));
    EXPECT_FALSE(Child<QAbstractButton>(*dialog, "bond type 1")->icon().isNull());
    dialog->slotCancel();

    // There is no selection for type 7, so the slide starts with 0, the button labelled None,
    // instead of keeping the 4 chosen in the slide before.
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::BondSlide, 0.77, 3.5, 1.34, 7));
    EXPECT_EQ(dialog->SelectedBondType(), 0);
}

TEST_F(FlexnudgerDialogTest, ReferenceNormalIsUnsetByNullAndBySlideStart)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    EXPECT_EQ(dialog->ReferenceNormal(), nullptr);
    const double normal[3] = { 0, 0.6, 0.8 };
    dialog->SetReferenceNormal(normal);
    ASSERT_NE(dialog->ReferenceNormal(), nullptr);
    EXPECT_EQ(dialog->ReferenceNormal()[1], 0.6);
    EXPECT_EQ(dialog->ReferenceNormal()[2], 0.8);
    dialog->SetReferenceNormal(nullptr);
    EXPECT_EQ(dialog->ReferenceNormal(), nullptr);
    // The normal is set once more so that the null seen after the start is the work of the slide
    // start and not left over from the call above.
    dialog->SetReferenceNormal(normal);
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::AngleSlide, 0, 180, 100));
    EXPECT_EQ(dialog->ReferenceNormal(), nullptr);
}

// ---- Per mode: pages, caption, help

struct ModeCase
{
    // What a mode must bring up: the name of its page, the window title without prefix, and the
    // help page.
    int mode;
    const char* page;
    const char* title;
    const char* help;
};

class FlexnudgerModeTest : public FlexnudgerDialogTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(FlexnudgerModeTest, ShowsItsPageCaptionAndHelp)
{
    const ModeCase& c = GetParam();
    Heard heard;
    auto dialog = MakeDialog(heard);
    // As in the invalid range test, 0.5 to 90 with value 1 suits the three modes. Initialize also
    // shows the dialog, without which isVisible would be false for its children whatever the page.
    ASSERT_TRUE(Start(*dialog, c.mode, 0.5, 90, 1));
    for (const char* page : { "bond page", "angle page", "dihedral page" })
        EXPECT_EQ(Child<QFrame>(*dialog, page)->isVisible(), qstrcmp(page, c.page) == 0) << page;
    auto* viewAlong = Child<QPushButton>(*dialog, "view along");
    EXPECT_EQ(viewAlong->isVisible(), c.mode == CFlexnudgerDialog::DihedralSlide);
    EXPECT_EQ(viewAlong->isEnabled(), c.mode == CFlexnudgerDialog::DihedralSlide);

    // The molecule's window set gives the dialog its caption as a prefix.
    QWidget master;
    CShowHideGroup group(&master, static_cast<QObject*>(nullptr));
    group.setCaption(QStringLiteral("water.mol: "));
    group.AddSlave(dialog.get());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("water.mol: ") + QLatin1String(c.title));
    // The group and its master are declared after the dialog and so are destroyed before it. The
    // dialog leaves the group while both sides still exist.
    group.Remove(dialog.get(), false);

    QTest::mouseClick(Child<QPushButton>(*dialog, "help"), Qt::LeftButton);
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QLatin1String(c.help));

    testsupport::ScopedMessageCapture messages;
    // An unknown mode is reported and otherwise ignored: the page of the running mode stays
    // visible.
    dialog->SetMode(5);
    EXPECT_TRUE(messages.Contains(QStringLiteral("Unrecognized value in CFlexnudgerDialog::SetMode")));
    EXPECT_TRUE(Child<QFrame>(*dialog, c.page)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Modes, FlexnudgerModeTest,
    ::testing::Values(ModeCase { 0, "bond page", "Bond Brintova Flexnudge (tm)", "builder/bond" },
        ModeCase { 1, "angle page", "Angle Brintova Flexnudge (tm)", "builder/angle" },
        ModeCase { 2, "dihedral page", "Dihedral Brintova Flexnudge (tm)", "builder/dihedral" }));

// A slide started on a dialog whose first set-up failed builds the controls
// itself and still shows only the page of its mode.
TEST_F(FlexnudgerDialogTest, SlideBuildingTheControlsShowsOnlyItsPage)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    // An upper limit of 200 is no valid angle, so this call fails and leaves the dialog without
    // controls.
    EXPECT_FALSE(dialog->CreateControls(CFlexnudgerDialog::AngleSlide, 0, 200, 0.1, 100));
    // The mode is set while there are no pages to show or hide yet. Initialize has to apply it to
    // the pages it builds; otherwise the frames of the other modes would be visible too.
    dialog->SetMode(CFlexnudgerDialog::AngleSlide);
    ASSERT_TRUE(dialog->Initialize(CFlexnudgerDialog::AngleSlide, 0, 1, 0, 180, 0.1, 100));
    EXPECT_FALSE(Child<QFrame>(*dialog, "bond page")->isVisible());
    EXPECT_TRUE(Child<QFrame>(*dialog, "angle page")->isVisible());
    EXPECT_FALSE(Child<QFrame>(*dialog, "dihedral page")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(*dialog, "view along")->isVisible());
}

TEST_F(FlexnudgerDialogTest, NewDialogIsABondCaptionedDialogOnTopWhenAsked)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("Slider Dialog"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Bond Brintova Flexnudge (tm)"));
    EXPECT_FALSE(dialog->isModal());
    EXPECT_FALSE(dialog->windowIcon().isNull());
    // A new dialog is only a window with a caption. Its controls wait for CreateControls or
    // Initialize.
    EXPECT_EQ(dialog->findChild<TSlider*>(), nullptr);

    // The preference is global to the process, so its value is saved here and put back at the end.
    // The checks between are EXPECTs, which do not return early and so cannot skip the restoring.
    bool& onTop = GlobalPrefData()->record.m_MoleculeDialogsOnTop;
    const bool previous = onTop;
    onTop = false;
    EXPECT_FALSE(CFlexnudgerDialog::WindowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(CFlexnudgerDialog::WindowFlags() & Qt::WindowSystemMenuHint);
    // The mask separates the window type from the hint bits, which share the same flags.
    EXPECT_EQ(CFlexnudgerDialog::WindowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    onTop = true;
    EXPECT_TRUE(CFlexnudgerDialog::WindowFlags() & Qt::WindowStaysOnTopHint);
    onTop = previous;
}

// ---- The rule that one atom must move

struct FixedCase
{
    int mode;
    // Combo box names with the item to pick, applied in this order; a later entry for the same box
    // replaces the earlier one.
    std::vector<std::pair<const char*, int>> choices;
    // For each box named, whether Fixed may still be picked there after the choices.
    std::vector<std::pair<const char*, bool>> fixedSelectable;
};

class FlexnudgerFixedRuleTest : public FlexnudgerDialogTest, public ::testing::WithParamInterface<FixedCase>
{
};

TEST_P(FlexnudgerFixedRuleTest, FixedIsOfferedOnlyWhileAnotherAtomMoves)
{
    const FixedCase& c = GetParam();
    Heard heard;
    auto dialog = MakeDialog(heard);
    ASSERT_TRUE(Start(*dialog, c.mode, 0.5, 90, 1));
    for (const auto& choice : c.choices)
        Choose(*dialog, choice.first, choice.second);
    // Fixed has code 3 in the dihedral boxes and code 2 in the bond and angle boxes.
    const int fixedCode = c.mode == CFlexnudgerDialog::DihedralSlide ? 3 : 2;
    for (const auto& expected : c.fixedSelectable)
        EXPECT_EQ(Child<TComboBox>(*dialog, expected.first)->isSelectable(fixedCode), expected.second)
            << expected.first;
}

// Fixed is withheld from a box only when the remaining atoms of the mode are Fixed already. With
// an angle's vertex Fixed from the start, fixing atom 1 closes it for atom 3. Once the vertex
// moves, atoms 1 and 3 can both be Fixed, and then the vertex is the one that must not be. A box
// that is Fixed itself keeps offering it.
INSTANTIATE_TEST_SUITE_P(Modes, FlexnudgerFixedRuleTest,
    ::testing::Values(
        FixedCase { 0, { { "bond atom 1", 2 } }, { { "bond atom 1", true }, { "bond atom 2", false } } },
        FixedCase { 0, { { "bond atom 1", 2 }, { "bond atom 1", 1 } },
            { { "bond atom 1", true }, { "bond atom 2", true } } },
        FixedCase { 0, { { "bond atom 2", 2 } }, { { "bond atom 1", false }, { "bond atom 2", true } } },
        // The vertex starts Fixed.
        FixedCase { 1, {}, { { "angle atom 1", true }, { "angle atom 2", true }, { "angle atom 3", true } } },
        FixedCase { 1, { { "angle atom 1", 2 } },
            { { "angle atom 1", true }, { "angle atom 2", true }, { "angle atom 3", false } } },
        FixedCase { 1, { { "angle atom 2", 0 }, { "angle atom 1", 2 }, { "angle atom 3", 2 } },
            { { "angle atom 1", true }, { "angle atom 2", false }, { "angle atom 3", true } } },
        FixedCase {
            2, { { "dihedral atom 1", 3 } }, { { "dihedral atom 1", true }, { "dihedral atom 4", false } } },
        FixedCase { 2, { { "dihedral atom 4", 3 } },
            { { "dihedral atom 1", false }, { "dihedral atom 4", true } } }));

// ---- Displacement choices in the settings

struct StoredCase
{
    const char* bond; // null: nothing stored
    const char* angle;
    const char* dihedral;
    // The codes expected from DisplacementType, one per character of the stored string for bonds
    // and angles. A dihedral string has four characters, of which only the first and last are
    // used.
    std::vector<int> bondCodes; // positions 0, 1
    std::vector<int> angleCodes; // positions 0, 1, 2
    std::vector<int> dihedralCodes; // positions 0, 3
};

class FlexnudgerStoredTest : public FlexnudgerDialogTest, public ::testing::WithParamInterface<StoredCase>
{
};

TEST_P(FlexnudgerStoredTest, FirstDialogReadsTheChoices)
{
    const StoredCase& c = GetParam();
    // The strings must be in the store before the dialog is made, since the choices are read from
    // the settings once and then served from the shared table.
    if (c.bond)
        Store(QStringLiteral("Bond Displacement"), QLatin1String(c.bond));
    if (c.angle)
        Store(QStringLiteral("Angle Displacement"), QLatin1String(c.angle));
    if (c.dihedral)
        Store(QStringLiteral("Dihedral Displacement"), QLatin1String(c.dihedral));
    Heard heard;
    auto dialog = MakeDialog(heard);

    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::BondSlide, 0.77, 3.5, 1.5));
    EXPECT_EQ(std::vector<int>({ dialog->DisplacementType(0), dialog->DisplacementType(1) }), c.bondCodes);
    // A position that has no choice in the current mode gives -1. This includes negative ones and,
    // for a dihedral, the two middle atoms.
    EXPECT_EQ(dialog->DisplacementType(2), -1);
    EXPECT_EQ(dialog->DisplacementType(-1), -1);
    // Each slide is ended before the next mode starts. Cancelling leaves the choices that were
    // read as they are.
    dialog->slotCancel();

    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::AngleSlide, 0, 180, 100));
    EXPECT_EQ(std::vector<int>(
                  { dialog->DisplacementType(0), dialog->DisplacementType(1), dialog->DisplacementType(2) }),
        c.angleCodes);
    EXPECT_EQ(dialog->DisplacementType(3), -1);
    dialog->slotCancel();

    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::DihedralSlide, -180, 180, 10));
    EXPECT_EQ(
        std::vector<int>({ dialog->DisplacementType(0), dialog->DisplacementType(3) }), c.dihedralCodes);
    EXPECT_EQ(dialog->DisplacementType(1), -1);
    EXPECT_EQ(dialog->DisplacementType(2), -1);
}

// For example, "311" gives the angle atoms 3, 1 and 1, and "2xy3" gives 2 and 3 because the middle
// characters are not looked at. In "4x-" the outer characters fall back to 0 but the vertex to 2,
// the same codes as with nothing stored. "123" is one character short for a dihedral and is
// dropped as a whole.
INSTANTIATE_TEST_SUITE_P(Values, FlexnudgerStoredTest,
    ::testing::Values(StoredCase { nullptr, nullptr, nullptr, { 0, 0 }, { 0, 2, 0 }, { 0, 0 } },
        StoredCase { "12", "311", "2xy3", { 1, 2 }, { 3, 1, 1 }, { 2, 3 } },
        StoredCase { "21", "103", "3001", { 2, 1 }, { 1, 0, 3 }, { 3, 1 } },
        // Unknown characters give the first choice, the
        // vertex's unknowns Fixed.
        StoredCase { "9a", "4x-", "9009", { 0, 0 }, { 0, 2, 0 }, { 0, 0 } },
        // Another length counts as nothing stored.
        StoredCase { "1", "1111", "123", { 0, 0 }, { 0, 2, 0 }, { 0, 0 } }));

TEST_F(FlexnudgerDialogTest, CancelRestoresTheChoicesOfTheSlideStart)
{
    Store(QStringLiteral("Angle Displacement"), QStringLiteral("120"));
    Heard heard;
    auto dialog = MakeDialog(heard);
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::AngleSlide, 0, 180, 100));
    // The stored "120" starts the slide with codes 1, 2 and 0. The three picks change every one of
    // them, so a box that is not restored shows up below.
    Choose(*dialog, "angle atom 1", 3);
    Choose(*dialog, "angle atom 2", 1);
    Choose(*dialog, "angle atom 3", 2);
    QTest::mouseClick(Child<QPushButton>(*dialog, "cancel"), Qt::LeftButton);
    EXPECT_EQ(heard.cancels, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Current(*dialog, "angle atom 1"), 1);
    EXPECT_EQ(Current(*dialog, "angle atom 2"), 2);
    EXPECT_EQ(Current(*dialog, "angle atom 3"), 0);
    // With the vertex Fixed again, the rule holds for the restored choices.
    EXPECT_TRUE(Child<TComboBox>(*dialog, "angle atom 3")->isSelectable(2));

    // Writing the shared table gives "120" again, so the cancelled picks never got into it.
    CFlexnudgerDialog::WriteRegData();
    EXPECT_EQ(Stored(QStringLiteral("Angle Displacement")), QStringLiteral("120"));
}

TEST_F(FlexnudgerDialogTest, OkKeepsTheChoicesForLaterSlidesAndTheNextRun)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::DihedralSlide, -180, 180, 10));
    Choose(*dialog, "dihedral atom 1", 2);
    Choose(*dialog, "dihedral atom 4", 3);
    QTest::mouseClick(Child<QPushButton>(*dialog, "ok"), Qt::LeftButton);
    EXPECT_EQ(heard.oks, 1);
    EXPECT_FALSE(dialog->isVisible());

    // The first dialog stays alive. The second has confirmed nothing itself, so it starts from
    // what the first one's Ok left in the shared table.
    Heard otherHeard;
    auto other = MakeDialog(otherHeard);
    ASSERT_TRUE(Start(*other, CFlexnudgerDialog::DihedralSlide, -180, 180, 10));
    EXPECT_EQ(other->DisplacementType(0), 2);
    EXPECT_EQ(other->DisplacementType(3), 3);
    // A dialog that confirmed a mode keeps its own choices for it, whatever
    // another dialog confirms meanwhile.
    Choose(*other, "dihedral atom 1", 1);
    // With atom 1 on 1 and atom 4 on 0, the shared table now differs from the first dialog's own 2
    // and 3, which makes the next slide tell the two sources apart.
    Choose(*other, "dihedral atom 4", 0);
    other->slotOk();
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::DihedralSlide, -180, 180, 10));
    EXPECT_EQ(dialog->DisplacementType(0), 2);
    EXPECT_EQ(dialog->DisplacementType(3), 3);
    dialog->slotCancel();

    CFlexnudgerDialog::WriteRegData();
    // The last Ok decides what is written: 1 for atom 1, 0 for atom 4 and zeros between. Bond and
    // angle were not confirmed in this run, so they are written with their starting choices, the
    // Fixed vertex included.
    EXPECT_EQ(Stored(QStringLiteral("Dihedral Displacement")), QStringLiteral("1000"));
    EXPECT_EQ(Stored(QStringLiteral("Bond Displacement")), QStringLiteral("00"));
    EXPECT_EQ(Stored(QStringLiteral("Angle Displacement")), QStringLiteral("020"));

    // The next run reads what this one wrote.
    CFlexnudgerDialog::ResetDisplacementTable();
    // With the table reset just above, the next dialog has to go back to the settings. Otherwise
    // it would find 1 and 0 in memory, and the test would pass without anything having been
    // written.
    Heard nextHeard;
    auto next = MakeDialog(nextHeard);
    ASSERT_TRUE(Start(*next, CFlexnudgerDialog::DihedralSlide, -180, 180, 10));
    EXPECT_EQ(next->DisplacementType(0), 1);
    EXPECT_EQ(next->DisplacementType(3), 0);
}

TEST_F(FlexnudgerDialogTest, RunWithoutADialogLeavesTheStoredChoices)
{
    Store(QStringLiteral("Bond Displacement"), QStringLiteral("12"));
    Store(QStringLiteral("Angle Displacement"), QStringLiteral("x"));
    // The table is filled when a dialog is made, and here none was. Writing must then do nothing:
    // starting choices would replace the "12", and even the unusable "x" is left alone.
    CFlexnudgerDialog::WriteRegData();
    EXPECT_EQ(Stored(QStringLiteral("Bond Displacement")), QStringLiteral("12"));
    EXPECT_EQ(Stored(QStringLiteral("Angle Displacement")), QStringLiteral("x"));
    // The absent entry is looked up by name, since reading it could not tell a missing entry from
    // an empty one.
    EXPECT_FALSE(m_store.ValueNames(NudgerGroup).contains(QStringLiteral("Dihedral Displacement")));
}

// ---- Ending a slide

TEST_F(FlexnudgerDialogTest, EscapeAndTheCloseButtonCancelOnce)
{
    Heard heard;
    auto dialog = MakeDialog(heard);
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::BondSlide, 0.77, 3.5, 1.5));
    // A choice other than the starting one, so that the check for 0 below shows that Escape undoes
    // choices as the Cancel button does.
    Choose(*dialog, "bond atom 1", 1);
    // The key goes to the slider, which has no use for it, and travels up to the dialog.
    QTest::keyClick(Child<TSlider>(*dialog, "slider"), Qt::Key_Escape);
    EXPECT_EQ(heard.cancels, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Current(*dialog, "bond atom 1"), 0);

    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::BondSlide, 0.77, 3.5, 1.5));
    // Closing the window is a different path from Escape but must end in the same single cancel.
    // The count goes from 1 to 2 and not further.
    dialog->close();
    EXPECT_EQ(heard.cancels, 2);
    EXPECT_FALSE(dialog->isVisible());

    // An ended slide ignores further endings.
    dialog->slotOk();
    dialog->slotCancel();
    dialog->reject();
    EXPECT_EQ(heard.oks, 0);
    EXPECT_EQ(heard.cancels, 2);
}

struct OtherToolCase
{
    bool modify;
    // The message box button given as the answer. It plays no part in the case where no question
    // is expected.
    int answer;
    bool asked;
    int oks;
    int cancels;
};

class FlexnudgerOtherToolTest : public FlexnudgerDialogTest,
                                public ::testing::WithParamInterface<OtherToolCase>
{
};

TEST_P(FlexnudgerOtherToolTest, AsksOnlyAboutAModifiedSlide)
{
    const OtherToolCase& c = GetParam();
    Heard heard;
    auto dialog = MakeDialog(heard);
    ASSERT_TRUE(Start(*dialog, CFlexnudgerDialog::AngleSlide, 0, 180, 100));
    dialog->setCaption(QStringLiteral("benzene: "));
    // Typing 105 over the starting 100 is what makes the slide count as modified.
    if (c.modify)
        Type(*dialog, "105");
    // This second recorder takes over from the fixture's for the rest of the test, with the answer
    // of the case ready and a list of questions of its own.
    testsupport::ScopedModalAnswers answers({ c.answer });
    dialog->CloseForOtherTool();
    // Yes ends the slide like Ok and No ends it like Cancel. An unmodified slide has nothing to
    // save, so it is cancelled without asking.
    EXPECT_EQ(heard.oks, c.oks);
    EXPECT_EQ(heard.cancels, c.cancels);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(answers.Asked().size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("benzene: Angle Brintova Flexnudge (tm)"));
        EXPECT_EQ(answers.Asked()[0].text,
            QStringLiteral("This tool is closing because another atom selection tool has been activated.\n\n"
                           "Would you like to save your changes before closing?"));
    }
    // The slide is over, so closing again must add neither an Ok nor a Cancel to the one ending
    // already counted.
    dialog->CloseForOtherTool();
    EXPECT_EQ(heard.oks + heard.cancels, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, FlexnudgerOtherToolTest,
    ::testing::Values(OtherToolCase { true, QMessageBox::Yes, true, 1, 0 },
        OtherToolCase { true, QMessageBox::No, true, 0, 1 },
        OtherToolCase { false, QMessageBox::Yes, false, 0, 1 }));

// ---- View Along

struct AxisCase
{
    // The menu item: 0 looks from the second atom's side, 1 from the third's. Another number gives
    // no axis.
    int item;
    double second[3];
    double third[3];
    bool found;
    double direction[3];
    // Which of the two atoms is expected as the centre; not read when no axis is expected.
    bool centredOnSecond;
};

class FlexnudgerViewAlongTest : public ::testing::TestWithParam<AxisCase>
{
};

TEST_P(FlexnudgerViewAlongTest, LooksAlongTheMiddleBond)
{
    const AxisCase& c = GetParam();
    double direction[3] = { 0, 0, 0 };
    const double* centre = nullptr;
    ASSERT_EQ(CFlexnudgerDialog::ViewAlongAxis(c.second, c.third, c.item, direction, &centre), c.found);
    // Without an axis the direction and centre have no meaning, so nothing more is compared.
    if (!c.found)
        return;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(direction[i], c.direction[i], 1e-12) << i;
    // Addresses are compared, not coordinates: the centre must point to one of the two arrays
    // passed in, so it is usable only as long as they are.
    EXPECT_EQ(centre, c.centredOnSecond ? c.second : c.third);
}

// The direction for item 0 is the second atom minus the third, scaled to length one. From 1, 3, 4
// and 1, 0, 0 comes 0, 3, 4 with length 5, hence 0, 0.6, 0.8. Item 1 turns the sign. Two atoms at
// the same place have no direction between them, so no axis is found.
INSTANTIATE_TEST_SUITE_P(Items, FlexnudgerViewAlongTest,
    ::testing::Values(AxisCase { 0, { 1, 0, 0 }, { 0, 0, 0 }, true, { 1, 0, 0 }, true },
        AxisCase { 1, { 1, 0, 0 }, { 0, 0, 0 }, true, { -1, 0, 0 }, false },
        AxisCase { 0, { 1, 3, 4 }, { 1, 0, 0 }, true, { 0, 0.6, 0.8 }, true },
        AxisCase { 1, { 2, 2, 2 }, { 2, 2, 2 }, false, { 0, 0, 0 }, false },
        AxisCase { 2, { 1, 0, 0 }, { 0, 0, 0 }, false, { 0, 0, 0 }, false }));

} // namespace
