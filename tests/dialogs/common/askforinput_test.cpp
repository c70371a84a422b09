// The input prompt: Return accepts and Escape rejects with the field's text
// read either way; a field that cannot be edited still confirms; texts set
// after construction show.

#include "dialogs/common/askforinput.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct KeyCase
{
    Qt::Key key;
    int result;
};

class AskForInputKeyTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(AskForInputKeyTest, ReturnAcceptsEscapeRejectsAndTheTextStaysReadable)
{
    // The dialog starts with "1" in the field, so the "2" read back at the end can only come from
    // the typing below.
    CAskForInput dialog(QStringLiteral("Trajectory"), QStringLiteral("1 to 3"), QStringLiteral("1"));
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("enter_input"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // With the old text selected, the typed "2" replaces "1" instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("2"));
    // The key goes to the field and not to the dialog, as it does for a user who has just typed,
    // so the way from the field to accept or reject is covered too.
    QTest::keyClick(field, GetParam().key);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), GetParam().result);
    EXPECT_EQ(dialog.GetText(), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Keys, AskForInputKeyTest,
                         ::testing::Values(KeyCase{Qt::Key_Return, QDialog::Accepted},
                                           KeyCase{Qt::Key_Enter, QDialog::Accepted},
                                           KeyCase{Qt::Key_Escape, QDialog::Rejected}));

TEST(AskForInput, NotEditableShowsTheValueAndOkStillAccepts)
{
    CAskForInput dialog(QStringLiteral("Submit"), QStringLiteral("Submit this file?"), QStringLiteral("/tmp/a.kjf"));
    dialog.SetEditable(false);
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("enter_input"));
    // The field is disabled but still holds its text, which GetText goes on returning after Ok.
    EXPECT_FALSE(field->isEnabled());
    dialog.findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetText(), QStringLiteral("/tmp/a.kjf"));
    dialog.SetEditable(true);
    EXPECT_TRUE(field->isEnabled());
}

TEST(AskForInput, TextAndPromptSetLaterAreShown)
{
    CAskForInput dialog(QStringLiteral("Caption"), QStringLiteral("old prompt"), QStringLiteral("old"));
    dialog.SetText(QStringLiteral("7"));
    dialog.SetPrompt(QStringLiteral("Trajectory (1-9)"));
    EXPECT_EQ(dialog.GetText(), QStringLiteral("7"));
    bool promptShown = false;
    // The prompt is looked for by its text among all labels of the dialog, so the check does not
    // depend on the label's object name.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        promptShown = promptShown || label->text() == QStringLiteral("Trajectory (1-9)");
    EXPECT_TRUE(promptShown);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Caption"));
}

// QObject itself emits destroyed from its own destructor, when the derived parts are already gone
// and a cast to the dialog type would give null. The cast must succeed here, so the signal has to
// come while the dialog part still exists, and it must come only once.
TEST(AskForInput, DestroyedIsToldWhileTheDialogIsWhole)
{
    bool wasDialog = false;
    int told = 0;
    {
        // The inner scope ends the dialog's life before the checks. The counters stand outside it
        // because the lambda writes to them during destruction.
        CAskForInput dialog{QString(), QString(), QString()};
        QObject::connect(&dialog, &QObject::destroyed, [&](QObject* object) {
            ++told;
            wasDialog = qobject_cast<CAskForInput*>(object) != nullptr;
        });
    }
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(wasDialog);
}

} // namespace
