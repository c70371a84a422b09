// The "Split Across" dialog: its empty list of five rows with their check
// boxes, its buttons and its help page.

#include "dialogs/common/helpdialog.h"
#include "dialogs/schemes/splitwidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The dialog is never shown here, so every check rests on what the constructor sets up. The ASSERT
// lines stop the test before a wrong table or size could lead the loops below to cells that are
// not there.
TEST(SplitWidget, AnEmptyListOfFiveRowsToKeep)
{
    CSplitWidget dialog(nullptr, "split_widget", false, Qt::Dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Split Across"));
    QTableWidget* table = dialog.findChild<QTableWidget*>(QStringLiteral("split_table"));
    ASSERT_EQ(table, dialog.Table());
    ASSERT_EQ(table->columnCount(), 6);
    ASSERT_EQ(table->rowCount(), 5);
    QStringList headings;
    // A column without a header item reads as an empty text, so the two blank headings pass with
    // or without an item.
    for (int column = 0; column < 6; ++column)
        headings << (table->horizontalHeaderItem(column) ? table->horizontalHeaderItem(column)->text()
                                                         : QString());
    EXPECT_EQ(headings, (QStringList { "Keep", "File/Directory", "", "", "Disk Space", "Units" }));
    for (int row = 0; row < 5; ++row) {
        // The check box belongs to the item, so column 0 needs one in each row. The other columns
        // must have no item at all, not just a blank one.
        const QTableWidgetItem* keep = table->item(row, 0);
        ASSERT_NE(keep, nullptr) << row;
        EXPECT_TRUE(keep->flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(keep->checkState(), Qt::Unchecked);
        EXPECT_TRUE(keep->text().isEmpty());
        for (int column = 1; column < 6; ++column)
            EXPECT_EQ(table->item(row, column), nullptr);
    }
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QStringList buttons;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons << button->objectName() + QLatin1Char('=') + button->text();
    // Sorting makes the comparison independent of the order in which the buttons were created; an
    // extra button at any depth would still fail it.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList { "cancel_button=&Cancel", "help_button=&Help", "okay_button=&Ok" }));
}

// Each column keeps the width its heading needs; a wider window gives every
// column the same share of the extra width.
TEST(SplitWidget, TheColumnsShowTheirHeadingsAndShareTheSpareWidth)
{
    CSplitWidget dialog(nullptr, "split_widget", false, Qt::Dialog);
    dialog.show();
    // Widths are read only after the window is exposed and its pending events are handled, since
    // the layout may resize the table until then.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();
    const QTableWidget& table = *dialog.Table();
    // The table is captured by reference and read afresh on each call, so the same lambda measures
    // before and after the resize.
    const auto widths = [&table] {
        std::vector<int> w;
        for (int column = 0; column < table.columnCount(); ++column)
            w.push_back(table.columnWidth(column));
        return w;
    };
    const std::vector<int> first = widths();
    int total = 0;
    for (int column = 0; column < 6; ++column) {
        EXPECT_GE(first[std::size_t(column)], table.horizontalHeader()->sectionSizeHint(column)) << column;
        total += first[std::size_t(column)];
    }
    EXPECT_LE(total, table.viewport()->width());

    dialog.resize(dialog.width() + 120, dialog.height());
    QApplication::processEvents();
    const std::vector<int> wider = widths();
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(wider[std::size_t(column)] - first[std::size_t(column)], wider[0] - first[0]) << column;
    // 120 extra pixels over six columns are 20 for each; the tolerance of 1 covers rounding.
    EXPECT_NEAR(wider[0] - first[0], 20, 1);
}

// One dialog goes through two rounds: after Ok has hidden it, it is shown again, and Cancel must
// replace the Accepted result with Rejected.
TEST(SplitWidget, OkCancelAndHelp)
{
    CSplitWidget dialog(nullptr, "split_widget", false, Qt::Dialog);
    dialog.show();
    QTest::mouseClick(dialog.HelpButton(), Qt::LeftButton);
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("dialogs/splitacross"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Run modally, its help window is its own.
    CSplitWidget modal(nullptr, "split_widget", true, Qt::Dialog);
    // Shown with show() and not exec(), so no nested event loop holds up the clicks that follow.
    modal.show();
    QTest::mouseClick(modal.HelpButton(), Qt::LeftButton);
    // The search covers only children of this dialog, so the shared help window used above cannot
    // satisfy it.
    auto* help = modal.findChild<CHelpDialog*>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->RequestedPage(), QStringLiteral("dialogs/splitacross"));
    modal.reject();
}

} // namespace
