/*
 * Opens the program's message boxes without a user and checks what they show, which number they
 * return and what they leave behind. Most tests use ScopedModalAnswers, which records a box and
 * answers it with a scripted standard button, while an inspector copies the box's properties into
 * a SeenBox as it waits. The later tests take that hook out and run the real box, with a timer
 * that closes it, sends Escape or presses a button. ScopedMessageCapture holds the text that the
 * boxes also write to the message output. Tables of cases go through the button sets 1 to 6.
 */
#include "utils/core/messagebox.h"

#include "testsupport.h"
#include "utils/core/modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// What a box looked like while it waited for its answer.
struct SeenBox
{
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QSize iconSize;
    QString noButtonText;
    bool staysOnTop = false;
    bool modal = false;
    bool arrowCursor = false;
    // True at the start: like the other start values it is the opposite of what the tests expect,
    // so a box that was not inspected fails them instead of passing.
    bool hasDefaultButton = true;
};

SeenBox Inspect(QDialog& dialog)
{
    SeenBox seen;
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    if (!box)
        return seen;
    seen.buttons = box->standardButtons();
    seen.icon = box->icon();
    seen.iconSize = box->iconPixmap().size();
    // button() gives null for a set without No, such as 1 and 3; the text then stays empty.
    if (QAbstractButton* no = box->button(QMessageBox::No))
        seen.noButtonText = no->text();
    seen.staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.modal = box->isModal();
    seen.arrowCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::ArrowCursor;
    // A default or an escape button counts alike; false means that neither was set.
    seen.hasDefaultButton = box->defaultButton() != nullptr || box->escapeButton() != nullptr;
    return seen;
}

struct AnswerCase
{
    int buttonSet;
    int answer; // the standard button "pressed", 0 = closed unanswered
    int result;
};

class WarningAnswerTest : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(WarningAnswerTest, TurnsTheButtonPressedIntoItsResultCode)
{
    testsupport::ScopedMessageCapture quiet;
    testsupport::ScopedModalAnswers answers({GetParam().answer});
    EXPECT_EQ(report_warning_mb(QStringLiteral("Caption"), QStringLiteral("Text"), GetParam().buttonSet),
              GetParam().result);
    ASSERT_EQ(answers.Asked().size(), 1u);
}

// OK gives 0, Yes 1, No 2, Cancel 4 and Yes to All 5; in set 6 the No button gives 3 instead.
// Answer 0 takes Cancel's code where the set has Cancel, else No's, else 0: set 5 gives 4, set 4
// gives 2, set 1 gives 0.
INSTANTIATE_TEST_SUITE_P(
    ButtonSets, WarningAnswerTest,
    ::testing::Values(
        AnswerCase{1, QMessageBox::Ok, 0}, AnswerCase{1, 0, 0},
        AnswerCase{2, QMessageBox::Yes, 1}, AnswerCase{2, QMessageBox::No, 2}, AnswerCase{2, 0, 2},
        AnswerCase{3, QMessageBox::Ok, 0}, AnswerCase{3, QMessageBox::Cancel, 4}, AnswerCase{3, 0, 4},
        AnswerCase{4, QMessageBox::Yes, 1}, AnswerCase{4, QMessageBox::YesToAll, 5},
        AnswerCase{4, QMessageBox::No, 2}, AnswerCase{4, 0, 2},
        AnswerCase{5, QMessageBox::Yes, 1}, AnswerCase{5, QMessageBox::No, 2},
        AnswerCase{5, QMessageBox::Cancel, 4}, AnswerCase{5, 0, 4},
        AnswerCase{6, QMessageBox::Ok, 0}, AnswerCase{6, QMessageBox::No, 3},
        AnswerCase{6, QMessageBox::Cancel, 4}, AnswerCase{6, 0, 4},
        // A code that is no button of the set counts as closed: never as OK
        // where the set can say No or Cancel.
        AnswerCase{1, QMessageBox::Cancel, 0}, AnswerCase{2, QMessageBox::Cancel, 2},
        AnswerCase{3, QMessageBox::Yes, 4}, AnswerCase{6, QMessageBox::Yes, 4}));

struct ButtonSetCase
{
    int buttonSet;
    QMessageBox::StandardButtons buttons;
};

class WarningButtonSetTest : public ::testing::TestWithParam<ButtonSetCase>
{
};

TEST_P(WarningButtonSetTest, ShowsTheButtonsOfItsSetWithTheWarningIcon)
{
    testsupport::ScopedMessageCapture quiet;
    testsupport::ScopedModalAnswers answers;
    SeenBox seen;
    // The inspector runs while the box waits. The arrow cursor is in force only during the call,
    // so it has to be looked at here.
    answers.SetInspector([&seen](QDialog& dialog) { seen = Inspect(dialog); });
    report_warning_mb(QStringLiteral("Caption"), QStringLiteral("Text"), GetParam().buttonSet);

    EXPECT_EQ(seen.buttons, GetParam().buttons);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.staysOnTop);
    EXPECT_TRUE(seen.arrowCursor);
    EXPECT_FALSE(seen.hasDefaultButton);
    // Set 6 gives the No button a text of its own, in line with its separate result code 3.
    if (GetParam().buttonSet == 6) {
        EXPECT_EQ(seen.noButtonText, QStringLiteral("&Kill Job"));
    }
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].objectName, QStringLiteral("report_warning_mb"));
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Caption"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Text"));
}

INSTANTIATE_TEST_SUITE_P(
    ButtonSets, WarningButtonSetTest,
    ::testing::Values(ButtonSetCase{1, QMessageBox::Ok},
                      ButtonSetCase{2, QMessageBox::Yes | QMessageBox::No},
                      ButtonSetCase{3, QMessageBox::Ok | QMessageBox::Cancel},
                      ButtonSetCase{4, QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No},
                      ButtonSetCase{5, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
                      ButtonSetCase{6, QMessageBox::Ok | QMessageBox::No | QMessageBox::Cancel}));

TEST(WarningBox, AnUnknownSetShowsNothingButStillWritesTheText)
{
    testsupport::ScopedMessageCapture capture;
    // The scripted Yes must stay unused: 0 is returned without a box, the same number that OK
    // gives in a known set.
    testsupport::ScopedModalAnswers answers({QMessageBox::Yes});
    EXPECT_EQ(report_warning_mb(QStringLiteral("C"), QStringLiteral("seven"), 7), 0);
    EXPECT_EQ(report_warning_mb(QStringLiteral("C"), QStringLiteral("zero"), 0), 0);
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(capture.Messages(), QStringList({QStringLiteral("seven"), QStringLiteral("zero")}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

struct PlainBoxCase
{
    void (*show)(const QString&, const QString&);
    const char* objectName;
};

class PlainBoxTest : public ::testing::TestWithParam<PlainBoxCase>
{
};

TEST_P(PlainBoxTest, HasOneOkButtonAndTheStoresPicture)
{
    testsupport::ScopedMessageCapture capture;
    testsupport::ScopedModalAnswers answers({QMessageBox::Ok});
    SeenBox seen;
    answers.SetInspector([&seen](QDialog& dialog) { seen = Inspect(dialog); });
    // The percent signs would be taken for conversions if the text were used as a printf format.
    GetParam().show(QStringLiteral("Caption"), QStringLiteral("50% done, %s %d"));

    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].objectName, QLatin1String(GetParam().objectName));
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Caption"));
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.iconSize, QSize(32, 32));
    EXPECT_TRUE(seen.staysOnTop);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.arrowCursor);
    // Format characters reach the warning output as written.
    EXPECT_TRUE(capture.Contains(QStringLiteral("50% done, %s %d")));
}

INSTANTIATE_TEST_SUITE_P(Boxes, PlainBoxTest,
                         ::testing::Values(PlainBoxCase{report_error_mb, "report_error_mb"},
                                           PlainBoxCase{report_info_mb, "report_info_mb"}));

TEST(MessageBoxes, PutBackTheCallersBusyCursor)
{
    testsupport::ScopedMessageCapture quiet;
    testsupport::ScopedModalAnswers answers({QMessageBox::Yes});
    // Override cursors form a stack in Qt. The two boxes put their arrow above the wait cursor and
    // remove it, so the wait cursor must be on top again; after the one restore below, null shows
    // that nothing else was left on the stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    report_warning_mb(QStringLiteral("C"), QStringLiteral("T"), 2);
    report_error_mb(QStringLiteral("C"), QStringLiteral("T"));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Runs the box for real and, once it shows, does something to it; a second
// timer makes sure that the test never hangs.
int RunWarningAndThen(int buttonSet, void (*act)(QWidget*))
{
    // Kept alive for the length of the call, while the next line takes the answering hook out so
    // that the box opens and waits for real.
    testsupport::ScopedModalAnswers restoreDefaultHook;
    SetModalAnswerHook(ModalAnswerHook());
    // Queued before the call, since report_warning_mb returns only when the box has ended. A zero
    // timer fires in the event loop that the box runs, when the box is the active modal widget.
    QTimer::singleShot(0, [act] {
        if (QWidget* box = QApplication::activeModalWidget())
            act(box);
    });
    QTimer::singleShot(5000, [] {
        // -1 is the code of no button, so a box ended this way counts as closed unanswered.
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->done(-1);
    });
    return report_warning_mb(QStringLiteral("C"), QStringLiteral("T"), buttonSet);
}

struct ClosedCase
{
    int buttonSet;
    int result; // of a box closed without a button
};

class ClosedUnansweredTest : public ::testing::TestWithParam<ClosedCase>
{
};

TEST_P(ClosedUnansweredTest, ClosingTheWindowGivesTheCautiousAnswer)
{
    testsupport::ScopedMessageCapture quiet;
    EXPECT_EQ(RunWarningAndThen(GetParam().buttonSet, [](QWidget* box) { box->close(); }), GetParam().result);
}

TEST_P(ClosedUnansweredTest, EscapeGivesTheCautiousAnswer)
{
    testsupport::ScopedMessageCapture quiet;
    EXPECT_EQ(RunWarningAndThen(GetParam().buttonSet,
                                [](QWidget* box) {
                                    // sendEvent delivers at once and leaves the event with the
                                    // caller, so it can live on the stack.
                                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                                    QApplication::sendEvent(box, &escape);
                                }),
              GetParam().result);
}

// A question about a window with a running job, closed unanswered, must not
// close the window: Cancel where the set has it, else No; set 1 stays 0.
INSTANTIATE_TEST_SUITE_P(ButtonSets, ClosedUnansweredTest,
                         ::testing::Values(ClosedCase{1, 0}, ClosedCase{2, 2}, ClosedCase{3, 4},
                                           ClosedCase{4, 2}, ClosedCase{5, 4}, ClosedCase{6, 4}));

TEST(MessageBoxes, APressedButtonStillAnswersWhenRunForReal)
{
    testsupport::ScopedMessageCapture quiet;
    EXPECT_EQ(RunWarningAndThen(5,
                                [](QWidget* box) {
                                    // No gives 2 in set 5 while closing gives 4, so the result
                                    // tells a press from a close. The cast relies on the active
                                    // modal widget being the message box.
                                    static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
                                }),
              2);
}

} // namespace
