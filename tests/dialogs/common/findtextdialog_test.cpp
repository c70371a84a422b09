/*
 * Checks a text search dialog that stays usable after it is hidden: how its list is filled, what
 * it reports when a search is asked for, and what it keeps when closed. The filling cases go
 * through the constructor and compare the list with the text shown. The others work the real
 * buttons and keys, then read the dialog's state through its getters.
 */
#include "dialogs/common/findtextdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList Entries(const CFindTextDialog& dialog)
{
    QStringList entries;
    auto* combo = dialog.findChild<QComboBox*>();
    // Without a combo the loop does not run and the list stays empty, so the failure appears as a
    // difference in entries.
    for (int i = 0; combo && i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

struct FillCase
{
    QString lastText;
    QStringList history;
    QStringList entries;
    QString shown;
};

class FindTextFilling : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(FindTextFilling, HistoryThenLastTextWithTheFirstEntryShown)
{
    const FillCase c = GetParam();
    CFindTextDialog dialog(nullptr, c.lastText, c.history, false, false, false);
    EXPECT_EQ(Entries(dialog), c.entries);
    EXPECT_EQ(dialog.GetText(), c.shown);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Find Text"));
}

// The last text goes behind the history, and the first history entry is shown. With no history,
// "SCF Done" is still offered in the list but the field stays blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTextFilling,
    ::testing::Values(FillCase{QString(), {}, {}, QString()},
                      FillCase{QStringLiteral("SCF Done"), {}, {QStringLiteral("SCF Done")}, QString()},
                      FillCase{QStringLiteral("last"), {QStringLiteral("Energy"), QStringLiteral("Dipole")},
                               {QStringLiteral("Energy"), QStringLiteral("Dipole"), QStringLiteral("last")},
                               QStringLiteral("Energy")}));

TEST(FindTextDialog, FindReportsTheControlsAsTheyAreNow)
{
    CFindTextDialog dialog(nullptr, QString(), {}, true, false, false);
    EXPECT_TRUE(dialog.MatchCase());
    EXPECT_FALSE(dialog.MatchWholeWord());
    QSignalSpy finds(&dialog, &CFindTextDialog::FindSignal);
    bool wholeWordSeen = false;
    // The getter is called from inside the signal, so it must already give the box's new state at
    // that moment, not the false passed to the constructor.
    QObject::connect(&dialog, &CFindTextDialog::FindSignal, [&] { wholeWordSeen = dialog.MatchWholeWord(); });
    auto boxes = dialog.findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 3);
    // The boxes come in the order they were added to the dialog; the second is the one for whole
    // words.
    boxes[1]->setChecked(true);
    auto* find = dialog.findChild<QPushButton*>(QStringLiteral("find_button"));
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->autoDefault());
    EXPECT_FALSE(find->isDefault());
    find->click();
    EXPECT_EQ(finds.count(), 1) << "an empty field is the owner's matter";
    EXPECT_TRUE(wholeWordSeen);
}

TEST(FindTextDialog, CloseAndTheWindowButtonHideItKeepingTheControls)
{
    CFindTextDialog dialog(nullptr, QString(), {QStringLiteral("a")}, false, false, true);
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    EXPECT_TRUE(dialog.SearchUp());
    EXPECT_EQ(dialog.GetText(), QStringLiteral("a"));
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    // Escape is the third way out tried here. Each way only hides the same object, so it can be
    // shown again with its text in place.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetText(), QStringLiteral("a"));
}

} // namespace
