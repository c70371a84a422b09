/*
 * Drives text fields in an active dialog with key presses and focus changes, and checks when an
 * edit is accepted, reverted or announced. An edit ends on Return or when the focus leaves:
 * acceptable text becomes the last accepted text and is signalled, while rejected text is replaced
 * by the last accepted one and a warning follows later from the event loop. Tests therefore look
 * at the text at once but run the events before they look for a warning. Scoped helpers catch the
 * modal messages, so no test waits for a user.
 */
#include "utils/widgets/inputfield.h"

#include "utils/validators/elementvalidator.h"
#include "utils/validators/intvalidator.h"

#include "testsupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>
#include <gtest/gtest.h>

namespace {

using testsupport::ScopedModalAnswers;

// A dialog with a default button and two fields, the first of which accepts
// whole numbers above 0 and shows '5'.
class InputFieldTest : public ::testing::Test
{
protected:
    // The order matters: focus events reach a field only in an active window, so the dialog is
    // shown, activated and waited for before the focus is set. Without this the tests on leaving a
    // field would have nothing to observe.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&dialog);
        field = new RInputField(QStringLiteral("5"), &dialog, 10, "Bond Weight", "bond_weight");
        field->setValidator(new RIntValidator(field, 0, std::numeric_limits<int>::max(), false, true));
        other = new RInputField(&dialog);
        okButton = new QPushButton(QStringLiteral("OK"), &dialog);
        // A Return that escapes from a field would click this button, which is how the tests
        // notice a key press that was not kept.
        okButton->setDefault(true);
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addWidget(okButton);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
    }

    void type(RInputField* target, const QString& text)
    {
        // Real key presses replace the selection and mark the text as modified. Calling setText
        // would clear that mark and would not count as an edit by the user.
        target->selectAll();
        QTest::keyClicks(target, text);
    }

    // Owns the widgets below as their parent. A test may still delete a field itself, since a
    // deleted child drops out of its parent and is not deleted again.
    QDialog dialog;
    RInputField* field = nullptr;
    RInputField* other = nullptr;
    QPushButton* okButton = nullptr;
};

TEST_F(InputFieldTest, RejectedEntryRevertsAndWarnsAfterTheEvent)
{
    // The empty label covers the message without its heading line; the rest of the message stays
    // the same.
    for (const char* label : {"Bond Weight", ""}) {
        // Made anew for both labels, so the record of messages starts empty in either round.
        ScopedModalAnswers answers;
        field->setLabel(label);
        QSignalSpy updated(field, &RInputField::textUpdated);
        QSignalSpy pressed(okButton, &QPushButton::clicked);
        type(field, QStringLiteral("0"));
        // Typing alone does not reject the 0; the check that reverts it comes with Return.
        EXPECT_EQ(field->text(), QStringLiteral("0"));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->text(), QStringLiteral("5"));
        EXPECT_TRUE(answers.Asked().empty()); // not while the key is handled
        QApplication::processEvents();
        ASSERT_EQ(answers.Asked().size(), 1u) << label;
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Invalid Field Entry"));
        const QString heading = *label ? QStringLiteral("Error modifying \"Bond Weight\"!\n\n") : QString();
        EXPECT_EQ(answers.Asked()[0].text, heading + QStringLiteral("Text must be a Valid Integer\nGreater than 0"));
        EXPECT_EQ(updated.count(), 0);
        EXPECT_EQ(pressed.count(), 0);
        EXPECT_FALSE(field->isModified());
    }
}

TEST_F(InputFieldTest, AcceptedEntryIsAnnouncedOnceAndKeepsReturnFromTheDialog)
{
    QSignalSpy updated(field, &RInputField::textUpdated);
    QSignalSpy pressed(okButton, &QPushButton::clicked);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    type(field, QStringLiteral("7"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    EXPECT_EQ(field->lastAcceptedText(), QStringLiteral("7"));
    EXPECT_EQ(updated.count(), 1);
    // The text has not changed since it was accepted, so a second confirmation sends no signal,
    // yet the key must still be kept from the default button.
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(accepted.count(), 0);
}

TEST_F(InputFieldTest, EscapePutsTheLastAcceptedTextBackAndKeepsTheDialogOpen)
{
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    type(field, QStringLiteral("42"));
    // A dialog closes on Escape by default, so the field has to consume the key as well as restore
    // its text.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QStringLiteral("5"));
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(InputFieldTest, LeavingAfterAnInvalidEditRevertsAndWarns)
{
    ScopedModalAnswers answers;
    type(field, QStringLiteral("0"));
    // The focus change is handled within this call, so the revert can be checked straight away,
    // while the warning needs the events below.
    other->setFocus();
    EXPECT_EQ(field->text(), QStringLiteral("5"));
    QApplication::processEvents();
    EXPECT_EQ(answers.Asked().size(), 1u);
}

TEST_F(InputFieldTest, WarningIsDroppedWhenTheFieldGoesFirst)
{
    ScopedModalAnswers answers;
    type(field, QStringLiteral("0"));
    QTest::keyClick(field, Qt::Key_Return);
    // The warning is still pending here. It must not outlive its field, or it would run on a
    // deleted object.
    delete field;
    QApplication::processEvents();
    EXPECT_TRUE(answers.Asked().empty());
}

TEST_F(InputFieldTest, OwnContextMenuDoesNotEndTheEdit)
{
    ScopedModalAnswers answers;
    type(field, QStringLiteral("1"));
    // If opening the menu counted as leaving the field, this unacceptable empty text would be put
    // back to 5 and a warning would follow.
    QTest::keyClick(field, Qt::Key_Backspace); // empty: not yet a number
    // The menu takes the focus for as long as it is open; close it unused.
    QTimer::singleShot(0, [] {
        // Queued before the menu is requested, so it can run while the menu is open. The check
        // covers the case that no popup is up.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2));
    QApplication::sendEvent(field, &menu);
    // Checked as the menu has closed: the headless platform then also moves
    // the window activation, which a desktop does not.
    EXPECT_EQ(field->text(), QString());
    EXPECT_TRUE(field->isModified());
    QApplication::processEvents(); // anything posted meanwhile meets the answers above
}

TEST_F(InputFieldTest, ReceiverMayDeleteTheFieldOnAnAcceptedEdit)
{
    // The field is deleted inside its own signal, so after emitting it must not touch its members
    // without checking that it still exists. Setting the pointer to null shows that the slot ran
    // and keeps the test from using the old address.
    QObject::connect(field, &RInputField::textUpdated, [this] {
        delete field;
        field = nullptr;
    });
    type(field, QStringLiteral("7"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field, nullptr);

    QObject::connect(other, &RInputField::textUpdated, [this] {
        delete other;
        other = nullptr;
    });
    other->setFocus();
    type(other, QStringLiteral("x"));
    // Repeats the deletion on the other way an edit can end, from within the handling of the focus
    // change.
    okButton->setFocus(); // leaving the field accepts the edit
    EXPECT_EQ(other, nullptr);
}

TEST_F(InputFieldTest, FixupCanMakeTheEntryAcceptable)
{
    other->setValidator(new RElementValidator(other));
    // Set before the field gets the focus, so H is the accepted text that a rejected entry would
    // fall back to.
    other->setText(QStringLiteral("H"));
    other->setFocus();
    QSignalSpy updated(other, &RInputField::textUpdated);
    type(other, QStringLiteral("6"));
    // The 6 is turned into C, the element with atomic number 6, before the entry is judged. It is
    // therefore announced once and not reverted to H.
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(other->text(), QStringLiteral("C"));
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(InputFieldTest, FieldWithoutValidatorAcceptsEveryChangedEdit)
{
    other->setFocus();
    QSignalSpy updated(other, &RInputField::textUpdated);
    type(other, QStringLiteral("anything"));
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(other->text(), QStringLiteral("anything"));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(other->validText(), QStringLiteral("anything"));
}

TEST_F(InputFieldTest, InvalidTextSetByTheProgramStaysUntilEdited)
{
    ScopedModalAnswers answers;
    testsupport::ScopedMessageCapture capture;
    // Text set by the program is kept even when invalid; the only reaction is a logged line with
    // the object name and the text.
    field->setText(QStringLiteral("0"));
    EXPECT_TRUE(capture.Contains(QStringLiteral("[bond_weight] RInputField::setText(0): text is invalid")));
    field->setLastAcceptedText(QStringLiteral("5"));
    // No key was pressed, so leaving the field finds no edit to judge: the 0 stays and no warning
    // is posted. Coming back then makes 0 the last accepted text in place of 5.
    other->setFocus();
    field->setFocus();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    EXPECT_TRUE(answers.Asked().empty());
    // Focus-in recorded the program's text as accepted: nothing valid is left.
    EXPECT_TRUE(field->validText().isNull());
    // validText falls back to the last accepted text when the shown text is invalid. The field
    // still shows 0, so the result is 12.
    field->setLastAcceptedText(QStringLiteral("12"));
    EXPECT_EQ(field->validText(), QStringLiteral("12"));
}

TEST(InputFieldFormatTest, ScientificTextAndWidthInCharacters)
{
    RInputField field;
    // Three significant digits keep the trailing zero of 1.50, and the exponent is written without
    // a plus sign or padding.
    field.setScientificText(1500, 3);
    EXPECT_EQ(field.text(), QStringLiteral("1.50e3"));
    field.setScientificText(1500, 1); // at least two significant digits
    EXPECT_EQ(field.text(), QStringLiteral("1.5e3"));

    const int digit = field.fontMetrics().horizontalAdvance(QLatin1Char('0'));
    field.setWidthInChars(10);
    const int ten = field.sizeHint().width();
    field.setWidthInChars(20);
    // Taking the difference of two hints cancels frame and margins. With digits 8 pixels wide, ten
    // more characters add 80 pixels.
    EXPECT_EQ(field.sizeHint().width() - ten, 10 * digit);
    // Zero removes the fixed width, so the hint equals that of a plain line edit again.
    field.setWidthInChars(0);
    EXPECT_EQ(field.sizeHint(), QLineEdit().sizeHint());
}

} // namespace
