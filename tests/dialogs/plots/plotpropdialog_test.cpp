// The Plot Properties window on a record it edits live: unit changes that
// keep the origin, current point and IR width physical, the two coupled
// UV-VIS widths, unreadable and refused entries, Current, Default, and the
// ways of closing that keep or restore the record.

#include "dialogs/plots/plotpropdialog.h"

#include "testsupport.h"
#include "utils/plots/dataplotprop.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the property window through its child widgets and checks a record that the window edits
// in place. Bind gives the record its unit lists, builds the window and hands it the record's
// address; Type, Choose and Click then act on widgets found by object name or button text, and the
// tests compare the record, the field texts and the DialogChanged signal. A unit list starts with
// its base unit: "=f" after a later name multiplies the base value by f, while "=&f" divides f by
// it, so 500 nm becomes 1239.84185 / 500 = 2.47968 eV.
const QString kElectronic = QStringLiteral("nm;cm-1=&10000000.0;eV=&1239.84185");
const QString kVibration = QStringLiteral("cm-1;GHz=29.97925;THz=0.02997925");
const QString kEnergy = QStringLiteral("Hartree;KCal/Mol=627.5095;eV=27.2116");

class PlotPropDialogTest : public ::testing::Test
{
protected:
    // The unit lists must be in the record before SetPlotPropData, since the choosers are filled
    // from them. An empty string leaves that axis without a list.
    void Bind(const QString& xUnits, const QString& yUnits)
    {
        record.SetUnitInfoXAxis(xUnits);
        record.SetUnitInfoYAxis(yUnits);
        dialog = std::make_unique<JPlotPropDialog>(nullptr, "plot_property_dialog", false);
        dialog->SetPlotPropData(&record);
    }

    // Looks a widget up by type and object name. A miss is reported with the name but still
    // returns null, which the callers dereference, so the names here must match those the dialog
    // gives its widgets.
    template <typename T>
    T* Child(const char* name) const
    {
        T* widget = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString Text(const char* field) const { return Child<RInputField>(field)->text(); }

    // Replaces a field's text as a user would: the selection makes the first key overwrite the old
    // text, Return confirms the entry, and the event loop runs once so that queued work is done
    // before the caller reads the result.
    void Type(const char* field, const char* text)
    {
        auto* edit = Child<RInputField>(field);
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(text));
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Setting the index from code does not make a combo box emit activated(), which Qt keeps for
    // user choices, so the signal is sent by hand.
    void Choose(const char* chooser, int index)
    {
        auto* combo = Child<TComboBox>(chooser);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Presses the first button with exactly this text, mnemonic "&" included. Where two buttons
    // share a text, as the two "Current" ones do, the second cannot be reached this way.
    void Click(const char* text)
    {
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String(text)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << text;
    }

    // Declared before the dialog, which holds its address, so that the dialog is destroyed first.
    JPlotPropData record;
    std::unique_ptr<JPlotPropDialog> dialog;
    testsupport::ScopedModalAnswers answers;
};

TEST_F(PlotPropDialogTest, ChangingUnitKeepsOriginAndCurrentPointPhysical)
{
    Bind(kElectronic, QString());
    Type("origin_xaxis", "500");
    EXPECT_DOUBLE_EQ(record.XOrigin(), 500.0);
    // A click on the plotted point 0 is the origin itself.
    dialog->CurrentPointSlot(0.0, 0.0);
    // The current point is the clicked value plus the origin: 0 + 500.
    EXPECT_DOUBLE_EQ(dialog->CurrentX(), 500.0);

    Choose("scale_units_xaxis", 2);
    // The field shows six digits while the record keeps the full quotient. Converting back from
    // the shown 2.47968 would give 500.001, so the return to "500" below proves that the
    // conversion starts from the record.
    EXPECT_EQ(Text("origin_xaxis"), QStringLiteral("2.47968"));
    EXPECT_NEAR(record.XOrigin(), 1239.84185 / 500.0, 1e-12);
    EXPECT_NEAR(dialog->CurrentX(), 1239.84185 / 500.0, 1e-12);
    Choose("scale_units_xaxis", 0);
    EXPECT_EQ(Text("origin_xaxis"), QStringLiteral("500"));
    EXPECT_NEAR(dialog->CurrentX(), 500.0, 1e-9);
}

TEST_F(PlotPropDialogTest, IRWidthFollowsTheXUnit)
{
    Bind(kVibration, QString());
    dialog->ShowIRHalfWidth(true);
    Choose("scale_units_xaxis", 1);
    EXPECT_EQ(Text("get_ir_peak_width"), QStringLiteral("119.917"));
    // The width is held twice: in the chosen unit, 4 * 29.97925 = 119.917 GHz, and as a base value
    // that stays at 4 cm-1.
    EXPECT_NEAR(record.IRHalfWidth(), 4.0 * 29.97925, 1e-9);
    EXPECT_NEAR(record.IRHalfWidthBase(), 4.0, 1e-12);
    QLabel* unit = nullptr;
    // The unit chooser or other rows may also carry the text GHz, so the label must be a direct
    // child of the dialog. isVisibleTo works here although the dialog itself is not shown.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == QLatin1String("GHz") && label->isVisibleTo(dialog.get()) &&
            label->parentWidget() == dialog.get())
            unit = label;
    }
    EXPECT_NE(unit, nullptr) << "the IR row shows the unit GHz";
}

TEST_F(PlotPropDialogTest, UVWidthsAreKeptInStep)
{
    Bind(kElectronic, QString());
    dialog->ShowUVHalfWidth(true);
    // Confirming either field writes both widths, using 8065.54 cm-1 per eV: 0.5 eV gives 4032.77,
    // and 5000 cm-1 gives 5000 / 8065.54 = 0.619921 eV.
    Type("get_uv_peak_width_ev", "0.5");
    EXPECT_EQ(Text("get_uv_peak_width_cm"), QStringLiteral("4032.77"));
    EXPECT_DOUBLE_EQ(record.UVHalfWidthEV(), 0.5);
    EXPECT_DOUBLE_EQ(record.UVHalfWidthCM(), 4032.77);
    Type("get_uv_peak_width_cm", "5000");
    EXPECT_EQ(Text("get_uv_peak_width_ev"), QStringLiteral("0.619921"));
    EXPECT_DOUBLE_EQ(record.UVHalfWidthCM(), 5000.0);
}

TEST_F(PlotPropDialogTest, UnreadableOriginSetsZeroAndRefusedEntriesWarn)
{
    Bind(kEnergy, QString());
    Type("origin_yaxis", "3");
    EXPECT_DOUBLE_EQ(record.YOrigin(), 3.0);
    Type("origin_yaxis", "abc");
    // Text that is no number counts as 0, which is a legal origin, so it is taken without a
    // message box.
    EXPECT_DOUBLE_EQ(record.YOrigin(), 0.0);
    EXPECT_TRUE(answers.Asked().empty());

    // A scale must be positive: 0 is refused and the last value stays.
    Choose("scale_units_xaxis", 3);
    Type("scale_xaxis", "0");
    EXPECT_EQ(Text("scale_xaxis"), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(record.XScaleFactor(), 1.0);
    // Stops the test here if no message came, because the next lines index the first one.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Invalid Field Entry"));
    EXPECT_TRUE(answers.Asked()[0].text.contains(QStringLiteral("Get X-Axis Scale")));
}

TEST_F(PlotPropDialogTest, ScaleEntryShowsTheScaleField)
{
    Bind(kEnergy, kEnergy);
    auto* scale = Child<RInputField>("scale_xaxis");
    // The scale field stays hidden until "Scale by..." is chosen; that entry follows the three
    // units, hence the count of 4 and the index 3.
    EXPECT_FALSE(scale->isVisibleTo(dialog.get()));
    auto* chooser = Child<TComboBox>("scale_units_xaxis");
    ASSERT_EQ(chooser->count(), 4);
    EXPECT_EQ(chooser->itemText(3), QStringLiteral("Scale by..."));
    Choose("scale_units_xaxis", 3);
    EXPECT_TRUE(scale->isVisibleTo(dialog.get()));
    EXPECT_TRUE(record.IsXScaleEntry());
    // The label follows the factor. The initial factor 1 matches the base unit Hartree, and typing
    // 27.2116, the factor listed for eV, turns the label into eV.
    EXPECT_EQ(record.XUnitLabel(), QStringLiteral("Hartree"));
    Type("scale_xaxis", "27.2116");
    EXPECT_EQ(record.XUnitLabel(), QStringLiteral("eV"));
    EXPECT_FALSE(Child<RInputField>("scale_yaxis")->isVisibleTo(dialog.get()));
}

TEST_F(PlotPropDialogTest, CurrentMakesTheClickedPointTheOrigin)
{
    Bind(kVibration, kEnergy);
    Type("origin_xaxis", "100");
    Type("origin_yaxis", "1");
    // The spy starts after the two origins are typed, so their signals are not counted. Recording
    // a clicked point sends none; each press of "Current" sends one, which makes two at the end.
    QSignalSpy changed(dialog.get(), &JPlotPropDialog::DialogChanged);
    dialog->CurrentPointSlot(20.0, 2.0);
    EXPECT_EQ(changed.count(), 0);
    Click("Current"); // the y row comes first
    // The new origin is the old one plus the clicked point: 1 + 2 = 3 here, and 100 + 20 = 120 for
    // x.
    EXPECT_DOUBLE_EQ(record.YOrigin(), 3.0);
    // Click would find the y button again, so the x button is picked by the name of the group it
    // sits in.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("Current") && button->parentWidget()->objectName() ==
                                                              QLatin1String("properties_xaxis"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_DOUBLE_EQ(record.XOrigin(), 120.0);
    EXPECT_EQ(changed.count(), 2);
}

// How the window is left after edits of every kind.
struct PropCloseCase
{
    // Selects the way of closing in the test body; a name that matches none of the three compared
    // there ends in "&Ok".
    const char* name;
    bool restores;
    // An entry is still being typed, not yet confirmed, when the window goes.
    bool typing = false;
};

class PlotPropDialogCloseTest : public PlotPropDialogTest, public ::testing::WithParamInterface<PropCloseCase>
{
};

TEST_P(PlotPropDialogCloseTest, CancelAndCloseRestoreOkKeeps)
{
    // None of the edits below touches this value, so a restore must bring the record back with
    // 2000 still in it.
    record.SetXReference(2000.0);
    Bind(kVibration, kEnergy);
    dialog->ShowIRHalfWidth(true);
    dialog->ShowUVHalfWidth(true);
    dialog->show();
    const JPlotPropData opened = record;

    Choose("scale_units_xaxis", 2);
    Choose("scale_units_yaxis", 3);
    // Needs the "Scale by..." choice made just above, which brings up this field.
    Type("scale_yaxis", "2.5");
    Type("origin_yaxis", "1.5");
    Child<QCheckBox>("invert_xaxis")->click();
    Type("get_ir_peak_width", "7");
    Type("get_uv_peak_width_ev", "0.5");
    // Proves that the edits reached the record; without this, the restore checks could pass
    // because nothing had changed.
    ASSERT_EQ(record.XUnitIndex(), 2);
    ASSERT_TRUE(record.XInvert());
    ASSERT_DOUBLE_EQ(record.YScaleFactor(), 2.5);
    if (GetParam().typing) {
        // Focus can be lost only by a field that has it, which needs an active window. The "3" is
        // left without Return, so it is pending when the window closes.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        auto* edit = Child<RInputField>("origin_xaxis");
        edit->setFocus();
        QTest::keyClicks(edit, QLatin1String("3"));
    }

    // Created after the edits, so it counts just the signals that closing sends.
    QSignalSpy changed(dialog.get(), &JPlotPropDialog::DialogChanged);
    const QString how = QLatin1String(GetParam().name);
    if (how == QLatin1String("cancel"))
        Click("&Cancel");
    else if (how == QLatin1String("close button"))
        dialog->close();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else
        Click("&Ok");
    // Leaving the window takes the focus from the field being typed in.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());

    if (GetParam().restores) {
        // One signal tells the plot to redraw from the restored record. In the typing case a late
        // commit of the "3" must neither add a second signal nor move the x origin away from 0.
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(record.XUnitIndex(), opened.XUnitIndex());
        EXPECT_EQ(record.YUnitIndex(), opened.YUnitIndex());
        EXPECT_DOUBLE_EQ(record.YScaleFactor(), 1.0);
        EXPECT_DOUBLE_EQ(record.YOrigin(), 0.0);
        EXPECT_DOUBLE_EQ(record.XOrigin(), 0.0);
        EXPECT_FALSE(record.XInvert());
        EXPECT_DOUBLE_EQ(record.IRHalfWidth(), 4.0);
        EXPECT_DOUBLE_EQ(record.UVHalfWidthEV(), 0.333);
        // The saved pair is restored as it was. Recomputing this width from 0.333 eV would give
        // 2685.82, not 2685.83.
        EXPECT_DOUBLE_EQ(record.UVHalfWidthCM(), 2685.83);
        EXPECT_DOUBLE_EQ(record.XReference(), 2000.0);
        EXPECT_EQ(record.XUnitLabels(true), opened.XUnitLabels(true));
        // Reopening shows the restored values.
        dialog->SetPlotPropData(&record);
        EXPECT_EQ(Child<TComboBox>("scale_units_xaxis")->currentIndex(), 0);
        EXPECT_EQ(Text("get_ir_peak_width"), QStringLiteral("4"));
    } else {
        // Ok has nothing left to announce, as each edit was written to the record when it was
        // made.
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(record.XUnitIndex(), 2);
        EXPECT_TRUE(record.XInvert());
        EXPECT_DOUBLE_EQ(record.YOrigin(), 1.5);
        EXPECT_DOUBLE_EQ(record.IRHalfWidth(), 7.0);
    }
}

// The last case repeats "close button" with an entry still being typed. No name generator is
// given, so the instances are numbered and the repeated name does no harm.
INSTANTIATE_TEST_SUITE_P(Ways, PlotPropDialogCloseTest,
                         ::testing::Values(PropCloseCase{"cancel", true}, PropCloseCase{"close button", true},
                                           PropCloseCase{"escape", true}, PropCloseCase{"ok", false},
                                           PropCloseCase{"close button", true, true}));

TEST_F(PlotPropDialogTest, DefaultKeepsTheUnitLists)
{
    Bind(kElectronic, kEnergy);
    Choose("scale_units_xaxis", 1);
    Choose("scale_units_yaxis", 2);
    Type("origin_yaxis", "4");
    Child<QCheckBox>("invert_yaxis")->click();
    Type("get_degen_tol", "0.2");
    Click("&Default");
    EXPECT_EQ(record.XUnitIndex(), 0);
    EXPECT_EQ(record.YUnitIndex(), 0);
    EXPECT_DOUBLE_EQ(record.YOrigin(), 0.0);
    EXPECT_FALSE(record.YInvert());
    EXPECT_DOUBLE_EQ(record.NMRTolerance(), 0.05);
    EXPECT_EQ(record.XUnitCount(), 3);
    // Builds the expected labels by cutting each entry at its "=", which leaves Hartree, KCal/Mol
    // and eV: Default resets the choice but not the list.
    EXPECT_EQ(record.YUnitLabels(true), kEnergy.split(QLatin1Char(';')).replaceInStrings(QRegExp("=.*"), QString()));
    EXPECT_EQ(Child<TComboBox>("scale_units_yaxis")->count(), 4);
    EXPECT_EQ(Text("origin_yaxis"), QStringLiteral("0"));
    EXPECT_FALSE(Child<QCheckBox>("invert_yaxis")->isChecked());
}

TEST_F(PlotPropDialogTest, WithoutARecordNothingChanges)
{
    // SetPlotPropData is not called, so the button, the field and Cancel have no record to work on
    // and must neither crash nor signal.
    dialog = std::make_unique<JPlotPropDialog>();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Plot Properties"));
    QSignalSpy changed(dialog.get(), &JPlotPropDialog::DialogChanged);
    Click("&Default");
    Type("origin_xaxis", "5");
    dialog->CancelSlot();
    EXPECT_EQ(changed.count(), 0);
    dialog->CurrentPointSlot(1.0, 2.0);
    // With no record there is no origin to add, and the clicked value stands as it is.
    EXPECT_DOUBLE_EQ(dialog->CurrentX(), 1.0);
    dialog->SetSubtitle(QStringLiteral("IR Spectrum"));
    dialog->setCaption(QStringLiteral("water - "));
    // The caption is a prefix to the fixed title, and the subtitle set above does not appear in
    // it.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("water - Plot Properties"));
}

} // namespace
