/*
 * Puts values, simulated keys and clicks into small input widgets and compares the text shown, the
 * values stored and the number of change signals. Texts that must be refused are tried next to
 * good ones, to show that the old state survives. Objects that capture messages or answer dialogs
 * work for their scope only, so they are created before the step that may cause the message or
 * dialog.
 */
#include "utils/validators/doublevalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/doublelistwidget.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/meminputwidget.h"
#include "utils/widgets/spinbox.h"

#include "testsupport.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// For a text that is refused, value and unitItem are not compared, so the last case may leave them
// at 0 and empty.
struct MemStringCase
{
    const char* text;
    bool reads;
    int value;
    // The unit as the combo box spells it, not as it was typed: "2gw" selects "GW", and "512"
    // without a unit selects "words".
    QString unitItem;
};

class MemStringTest : public ::testing::TestWithParam<MemStringCase>
{
};

TEST_P(MemStringTest, ShowsNumberAndUnitOrChangesNothing)
{
    const MemStringCase& c = GetParam();
    CMemInputWidget widget;
    // A known start that no case uses. After the refused "12 XB" the widget must still show 7 and
    // KB, so a number taken over before the unit was checked would be noticed.
    widget.setMemString(QStringLiteral("7KB"));
    EXPECT_EQ(widget.setMemString(QString::fromLatin1(c.text)), c.reads);
    // The free function has to accept exactly the texts that the widget accepts.
    EXPECT_EQ(IsValidMemString(QString::fromLatin1(c.text)), c.reads);
    EXPECT_EQ(widget.value(), c.reads ? c.value : 7);
    EXPECT_EQ(widget.unitCombo()->currentText(), c.reads ? c.unitItem : QStringLiteral("KB"));
}

INSTANTIATE_TEST_SUITE_P(Texts, MemStringTest,
                         ::testing::Values(MemStringCase{"2000MB", true, 2000, "MB"},
                                           MemStringCase{"2gw", true, 2, "GW"},
                                           MemStringCase{"512", true, 512, "words"},
                                           MemStringCase{"64mw", true, 64, "MW"},
                                           MemStringCase{"12 XB", false, 0, ""}));

TEST(MemInputWidgetTest, WritesTheMemoryTextOrNothingForBadData)
{
    CMemInputWidget widget;
    // A new widget stands at 100 words, and words are written without a unit.
    EXPECT_EQ(widget.memString(), QStringLiteral("100"));
    widget.setValue(2000);
    widget.setUnit(3);
    EXPECT_EQ(widget.memString(), QStringLiteral("2000MB"));

    testsupport::ScopedMessageCapture capture;
    // The widget takes the 0, but memString() refuses it with a null string and a message that
    // names the number and the unit index, 0 and 3.
    widget.setValue(0);
    EXPECT_TRUE(widget.memString().isNull());
    EXPECT_TRUE(capture.Contains(QStringLiteral("Invalid data detected in MemString 0, 3")));
    // Here the number is positive and the unit index 7 is what is refused.
    EXPECT_TRUE(MemString(5, 7).isNull());
}

TEST(MemInputWidgetTest, UnitChoiceAndAcceptedNumberEachAnnounceOneChange)
{
    CMemInputWidget widget;
    widget.show();
    QSignalSpy changed(&widget, &CMemInputWidget::inputmem_changed);
    QTest::keyClick(widget.unitCombo(), Qt::Key_Down);
    EXPECT_EQ(changed.count(), 1);

    // The count goes from 1 to 2 for the three typed digits and Return together, so the single key
    // strokes must not announce a change.
    RInputField* number = widget.numberField();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("250"));
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 2);

    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("0")); // not above 0: reverted, no change
    // Must exist before Return is sent: refusing the 0 may open a modal dialog, which would hold
    // up the test.
    testsupport::ScopedModalAnswers answers;
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(number->text(), QStringLiteral("250"));
    EXPECT_EQ(changed.count(), 2);
}

// Reads the texts of the rows, not values(), so the tests also see how numbers are formatted and
// in which order they are listed.
QStringList Entries(const RDoubleListWidget& widget)
{
    QStringList entries;
    for (int row = 0; row < widget.listBox()->count(); ++row)
        entries << widget.listBox()->item(row)->text();
    return entries;
}

TEST(DoubleListWidgetTest, KeepsValuesSortedAndDistinct)
{
    RDoubleListWidget widget;
    EXPECT_EQ(widget.objectName(), QStringLiteral("double_list"));
    testsupport::ScopedMessageCapture quiet; // the field reports the invalid texts set here
    // The second "2" is a duplicate, and "abc" and the empty text are not numbers, so five tries
    // leave two rows, sorted although 2 came first.
    for (const char* typed : {"2", "1", "2", "abc", ""}) {
        widget.entryField()->setText(QString::fromLatin1(typed));
        widget.AddSlot();
    }
    EXPECT_EQ(Entries(widget), (QStringList{"1", "2"}));

    widget.setValues({0.5, 0.25, 0.5});
    EXPECT_EQ(Entries(widget), (QStringList{"0.25", "0.5"}));
    // addValues merges into the present list while setValues and setValue replace it. The row for
    // 1/3 shows six digits.
    widget.addValues({1.0 / 3.0});
    EXPECT_EQ(Entries(widget), (QStringList{"0.25", "0.333333", "0.5"}));
    widget.setValue(7);
    EXPECT_EQ(widget.values(), std::vector<double>{7});
}

TEST(DoubleListWidgetTest, DeleteKeyRemovesTheSelectedValues)
{
    RDoubleListWidget widget;
    widget.setValues({1, 2, 3});
    widget.show();
    QListWidget* list = widget.listBox();
    // Making a row current copies its value into the entry field. It may also select the row, so
    // the selection is cleared before rows 0 and 2 are picked.
    list->setCurrentRow(2);
    EXPECT_EQ(widget.entryField()->text(), QStringLiteral("3"));
    list->clearSelection();
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    // Only a release is sent, so the removal hangs on the release of the key. Rows 0 and 2 go in
    // one step, and the values must lose the same entries although the rows move up.
    QTest::keyRelease(list, Qt::Key_Delete);
    EXPECT_EQ(Entries(widget), QStringList{"2"});
    EXPECT_EQ(widget.values(), std::vector<double>{2});

    list->selectAll();
    QTest::keyRelease(list, Qt::Key_Delete);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(widget.entryField()->text(), QStringLiteral("0"));
}

TEST(DoubleListWidgetTest, DeleteTypedInTheFieldKeepsTheValues)
{
    RDoubleListWidget widget;
    widget.setValues({1, 2, 3});
    widget.show();
    widget.listBox()->setCurrentRow(1);
    widget.listBox()->item(1)->setSelected(true);
    RInputField* field = widget.entryField();
    field->setFocus();
    field->setText(QStringLiteral("12.5"));
    field->setCursorPosition(0);
    // A click is a press and a release, and Qt passes a key event that the field does not accept
    // on to its parent. Row 1 is selected, so a release taken for the list's own would remove the
    // 2.
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), QStringLiteral("2.5"));
    EXPECT_EQ(widget.values(), (std::vector<double>{1, 2, 3}));
}

TEST(DoubleListWidgetTest, AddButtonKeepsTheFieldsBounds)
{
    RDoubleListWidget widget;
    // The button must respect the range of 0 to 1: the typed 5 is not added, the 0.5 is.
    widget.validator()->setRange(0, 1, 0, true, true);
    widget.show();
    RInputField* field = widget.entryField();
    field->setFocus();
    for (const char* typed : {"5", "0.5"}) {
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(typed));
        QTest::mouseClick(widget.addButton(), Qt::LeftButton);
    }
    EXPECT_EQ(widget.values(), std::vector<double>{0.5});
}

TEST(DoubleListWidgetTest, ReturnInTheFieldAddsTheValue)
{
    RDoubleListWidget widget;
    widget.show();
    widget.entryField()->setFocus();
    QTest::keyClicks(widget.entryField(), QStringLiteral("1.5"));
    QTest::keyClick(widget.entryField(), Qt::Key_Return);
    EXPECT_EQ(Entries(widget), QStringList{"1.5"});
}

TEST(TSpinBoxTest, ReturnAnnouncesTheUnchangedValue)
{
    TSpinBox spin(0, 10, 1, nullptr, "count");
    spin.setValue(4);
    spin.show();
    // Created after setValue(4), so the signal of that call is not counted. A plain QSpinBox stays
    // silent on Return when the value is unchanged.
    QSignalSpy changed(&spin, QOverload<int>::of(&QSpinBox::valueChanged));
    QTest::keyClick(&spin, Qt::Key_Return);
    // Has to be an assertion, as last() on an empty list is not allowed.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.last().first().toInt(), 4);
}

} // namespace
